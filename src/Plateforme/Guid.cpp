/*
 * Converts identifiers between braced text, the 16-byte memory layout and the struct's fields, and
 * draws random ones. Both text parsers share one path: the throwing one calls the non-throwing one
 * and turns a refusal into an exception. Ordering goes through the byte form, while hashing works
 * on the fields directly.
 */
#include "Plateforme/Guid.h"

#include "Plateforme/Exceptions.h"

#include <QRandomGenerator>

namespace {

int ValeurHexa(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

// Accumulates digits from the left, so "1F" gives 1 * 16 + 15 = 31. The caller must have checked
// that the range lies inside the text.
bool LireHexa(const QString& t, int debut, int longueur, uint64_t& v) {
  v = 0;
  for (int i = debut; i < debut + longueur; ++i) {
    const int n = ValeurHexa(t[i]);
    if (n < 0) return false;
    v = v * 16 + static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace

bool TGUID::EssayerDepuisChaine(const QString& texte, TGUID& resultat) {
  // The length is tested first, which makes the fixed indexes here and below valid.
  if (texte.size() != 38 || texte[0] != u'{' || texte[37] != u'}' || texte[9] != u'-' || texte[14] != u'-' ||
      texte[19] != u'-' || texte[24] != u'-')
    return false;
  TGUID g;
  uint64_t v = 0;
  if (!LireHexa(texte, 1, 8, v)) return false;
  g.D1 = static_cast<uint32_t>(v);
  if (!LireHexa(texte, 10, 4, v)) return false;
  g.D2 = static_cast<uint16_t>(v);
  if (!LireHexa(texte, 15, 4, v)) return false;
  g.D3 = static_cast<uint16_t>(v);
  // Pairs start two apart except across the dash at 24, hence 22 then 25.
  const int positions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!LireHexa(texte, positions[i], 2, v)) return false;
    g.D4[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  }
  resultat = g;
  return true;
}

TGUID TGUID::DepuisChaine(const QString& texte) {
  TGUID g;
  if (!EssayerDepuisChaine(texte, g))
    throw EConvertError(QStringLiteral("'%1' n'est pas un GUID correct").arg(texte));
  return g;
}

TGUID TGUID::Nouveau() {
  TGUID g;
  QRandomGenerator* alea = QRandomGenerator::system();
  g.D1 = alea->generate();
  const uint32_t milieu = alea->generate();
  g.D2 = static_cast<uint16_t>(milieu);
  // Keeps 12 random bits and forces the top digit to 4: 0xABCD becomes 0x4BCD.
  g.D3 = static_cast<uint16_t>((milieu >> 16) & 0x0FFF) | 0x4000;
  const uint64_t fin = alea->generate64();
  std::memcpy(g.D4.data(), &fin, 8);
  // Forces the two top bits to 10, the RFC variant: 0xFF becomes 0xBF.
  g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);
  return g;
}

QString TGUID::EnChaine() const {
  return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3, D4[0], D4[1], D4[2],
                           D4[3], D4[4], D4[5], D4[6], D4[7]);
}

QByteArray TGUID::EnOctets() const {
  QByteArray o(16, '\0');
  char* p = o.data();
  // Shifting fixes the byte order whatever the processor: 0x11223344 is written 44 33 22 11.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) p[4 + i] = static_cast<char>(D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) p[6 + i] = static_cast<char>(D3 >> (8 * i));
  std::memcpy(p + 8, D4.data(), 8);
  return o;
}

// Reads exactly 16 bytes, which the caller must provide; no alignment is needed.
TGUID TGUID::DepuisOctets(const char* seize) {
  const auto* p = reinterpret_cast<const uint8_t*>(seize);
  TGUID g;
  g.D1 = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  g.D2 = static_cast<uint16_t>(p[4] | p[5] << 8);
  g.D3 = static_cast<uint16_t>(p[6] | p[7] << 8);
  std::memcpy(g.D4.data(), p + 8, 8);
  return g;
}

// Differs from numeric order: D1 = 0x100 (bytes 00 01 00 00) sorts before D1 = 1 (01 00 00 00).
std::strong_ordering operator<=>(const TGUID& a, const TGUID& b) {
  const QByteArray oa = a.EnOctets(), ob = b.EnOctets();
  const int c = std::memcmp(oa.constData(), ob.constData(), 16);
  return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

size_t qHash(const TGUID& g, size_t seed) noexcept {
  uint64_t bas = 0;
  std::memcpy(&bas, g.D4.data(), 8);
  const uint64_t haut = uint64_t(g.D1) << 32 | uint64_t(g.D2) << 16 | g.D3;
  return qHashMulti(seed, haut, bas);
}
