#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Rognage.h"
#include "Texte/Hexa.h"

namespace {

// These bits belong to the stored format and are mapped one by one to the platform's options, so
// they must keep their values.
constexpr uint32_t kStockeIgnorerCasse = 1;
constexpr uint32_t kStockeIgnorerAccents = 2;

}  // namespace

namespace identifiants_detail {

// Ignoring case alone ends the text with "01000000", ignoring case and accents with "03000000".
// Other options are not stored.
QString VersChaineStockage(const QByteArray& valeur, TCompareOptions options) {
  uint32_t stockees = 0;
  if (options & EnsembleOption(coIgnoreCase)) stockees |= kStockeIgnorerCasse;
  if (options & EnsembleOption(coIgnoreNonSpace)) stockees |= kStockeIgnorerAccents;
  const uint8_t octets[4] = {static_cast<uint8_t>(stockees), static_cast<uint8_t>(stockees >> 8),
                             static_cast<uint8_t>(stockees >> 16), static_cast<uint8_t>(stockees >> 24)};
  return TBytesEnHexa(valeur, true) + OctetsEnHexa(octets, 4, true);
}

// The last eight characters are the options, the rest the value: 48 characters give 20 bytes and
// the options. Both outputs are assigned only after the whole text has been decoded, so a
// malformed text leaves them unchanged.
void DepuisChaineStockage(QStringView texte, QByteArray& valeur, TCompareOptions& options) {
  if (texte.size() < 8) throw EConvertError(Hexa_RS_ValeurHexaIncorrecte.Texte());
  uint8_t octets[4];
  HexaEnOctetsVerifie(texte.right(8), octets, 4);
  const QStringView partieValeur = texte.left(texte.size() - 8);
  if (partieValeur.size() % 2 != 0) throw EConvertError(Hexa_RS_ValeurHexaIncorrecte.Texte());
  QByteArray lue(partieValeur.size() / 2, '\0');
  HexaEnOctetsVerifie(partieValeur, lue.data(), static_cast<int>(lue.size()));
  const uint32_t stockees = octets[0] | (uint32_t(octets[1]) << 8) | (uint32_t(octets[2]) << 16) |
                            (uint32_t(octets[3]) << 24);
  options = 0;
  if (stockees & kStockeIgnorerCasse) options |= EnsembleOption(coIgnoreCase);
  if (stockees & kStockeIgnorerAccents) options |= EnsembleOption(coIgnoreNonSpace);
  EffacerOctets(valeur);
  valeur = std::move(lue);
}

}  // namespace identifiants_detail

void TypeLoginOffusque::AffecterEnClair(const QString& valeur) {
  QString rognee = Trim(valeur);
  QByteArray offusquee = OffusquerChaine(rognee);
  EffacerTexte(rognee);
  EffacerOctets(ValeurOffusquee);
  ValeurOffusquee = std::move(offusquee);
  ModeComparaison = EnsembleOption(coIgnoreCase);
}

void TypeMotDePasseOffusque::AffecterEnClair(const QString& valeur) {
  QByteArray offusquee = OffusquerChaine(valeur);
  EffacerOctets(ValeurOffusquee);
  ValeurOffusquee = std::move(offusquee);
  ModeComparaison = 0;
}
