#pragma once
// Telephone numbers: a country dialling code and a national number, digits only.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <array>
#include <cstdint>

enum TypeGenreTelephone : uint8_t { TGTFixe, TGTMobile, TGTBureau, TGTFax };
ORQ_ENUM(TypeGenreTelephone, TGTFixe, TGTMobile, TGTBureau, TGTFax)

using TypeGenresTelephones = EnumSet<TypeGenreTelephone>;
ORQ_ENSEMBLE(TypeGenresTelephones)

struct TypeInfoTelephone {
  QString Numero;
  QString Indicatif;
  TypeGenreTelephone Genre = TGTFixe;
};

class TypeTelephone {
 public:
  // At most this many digits of a national number are kept: the last ones.
  static constexpr int NombreMaxChiffresNumero = 12;

  TypeTelephone() = default;
  TypeTelephone(const QString& indicatif, const QString& numero);

  QString GetIndicatif() const;
  void SetIndicatif(const QString& texte);
  QString GetNumero() const;
  void SetNumero(const QString& texte);

  // A number neither empty nor made of zeros only, and a dialling code.
  bool EstValide() const;
  // In groups of two from the right: "01 23 45 67 89", "6 12 34 56 78".
  QString NumeroFormate() const;
  // "(+  33)": the code right-aligned in three positions.
  QString IndicatifFormate() const;

 private:
  QString FIndicatif;
  QString FNumero;
};

// The characters "0" to "9" of a text, in order.
QString ChiffresSeulement(const QString& texte);
// The display mask of national numbers.
QString MasqueNumeroTelephone();

// The dialling codes offered by default, in the order of the countries of distribution.
inline constexpr std::array<const char16_t*, 31> IndicatifsTelephoniquesParDefaut = {
    u"33",  u"44",  u"39",  u"32",  u"41",  u"49",  u"31",  u"352", u"34",  u"351", u"377",
    u"45",  u"594", u"590", u"262", u"596", u"689", u"687", u"681", u"509", u"241", u"253",
    u"225", u"212", u"269", u"230", u"213", u"216", u"221", u"1",   u"1"};
