#pragma once
// Globally unique identifiers in the Windows memory layout: Data1, Data2 and Data3 little-endian, Data4 raw.
// That layout is what travels on the wire and in files; RFC 4122 byte order is never used.

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  // Compile-time parse of a literal "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed literal fails to compile.
  static consteval TGUID Litteral(const char (&texte)[39]) {
    TGUID g;
    if (texte[0] != '{' || texte[37] != '}' || texte[9] != '-' || texte[14] != '-' || texte[19] != '-' ||
        texte[24] != '-')
      throw "GUID mal formé";
    g.D1 = static_cast<uint32_t>(HexaConst(texte, 1, 8));
    g.D2 = static_cast<uint16_t>(HexaConst(texte, 10, 4));
    g.D3 = static_cast<uint16_t>(HexaConst(texte, 15, 4));
    g.D4[0] = static_cast<uint8_t>(HexaConst(texte, 20, 2));
    g.D4[1] = static_cast<uint8_t>(HexaConst(texte, 22, 2));
    for (int i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<uint8_t>(HexaConst(texte, 25 + 2 * i, 2));
    return g;
  }

  // Parses the 38-character braced form (either case); raises EConvertError on anything else.
  static TGUID DepuisChaine(const QString& texte);
  // Same, without raising: False and the out value untouched on a malformed text.
  static bool EssayerDepuisChaine(const QString& texte, TGUID& resultat);
  // A new random identifier (version 4 bits set in the Windows layout).
  static TGUID Nouveau();
  static constexpr TGUID Vide() { return TGUID{}; }

  // 38 characters, braced, upper case.
  QString EnChaine() const;
  // The 16 bytes of the memory layout.
  QByteArray EnOctets() const;
  static TGUID DepuisOctets(const char* seize);
  bool EstVide() const { return *this == TGUID{}; }

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
  // Order of the memory bytes, as a byte comparison of two records would give.
  friend std::strong_ordering operator<=>(const TGUID& a, const TGUID& b);

 private:
  static consteval uint64_t HexaConst(const char* t, int debut, int longueur) {
    uint64_t v = 0;
    for (int i = debut; i < debut + longueur; ++i) {
      const char c = t[i];
      int n = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (n < 0) throw "chiffre hexadécimal attendu";
      v = v * 16 + static_cast<uint64_t>(n);
    }
    return v;
  }
};

size_t qHash(const TGUID& g, size_t seed = 0) noexcept;

template <>
struct std::hash<TGUID> {
  size_t operator()(const TGUID& g) const noexcept { return qHash(g); }
};
