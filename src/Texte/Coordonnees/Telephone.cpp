/*
 * Stores a dialling code and a national number as bare digits and builds their display forms on
 * demand. The setters pass their text through ChiffresSeulement, so the masks and the validity
 * test work on "0" to "9" alone.
 */
#include "Texte/Coordonnees/Telephone.h"

#include "Plateforme/Format.h"
#include "Plateforme/MasqueSaisie.h"
#include "Plateforme/Rognage.h"

#include <algorithm>

namespace {

const QString& MasqueIndicatif() {
  static const QString masque = QStringLiteral("!\\+\\ 999;0;–");
  return masque;
}

}  // namespace

QString ChiffresSeulement(const QString& texte) {
  QString chiffres;
  for (QChar c : texte)
    if (c >= u'0' && c <= u'9') chiffres += c;
  return chiffres;
}

QString MasqueNumeroTelephone() { return QStringLiteral("!99 99 99 99 99 99;0;–"); }

TypeTelephone::TypeTelephone(const QString& indicatif, const QString& numero) {
  SetIndicatif(indicatif);
  SetNumero(numero);
}

QString TypeTelephone::GetIndicatif() const { return ChiffresSeulement(FIndicatif); }

void TypeTelephone::SetIndicatif(const QString& texte) { FIndicatif = ChiffresSeulement(texte); }

QString TypeTelephone::GetNumero() const { return ChiffresSeulement(FNumero); }

void TypeTelephone::SetNumero(const QString& texte) {
  // The cut follows the filter, so separators do not count towards the limit; fourteen digits lose
  // their first two.
  FNumero = ChiffresSeulement(texte).right(NombreMaxChiffresNumero);
}

bool TypeTelephone::EstValide() const {
  // all_of is true on an empty range, so an empty number also counts as nul here.
  const bool numeroNul = std::all_of(FNumero.begin(), FNumero.end(), [](QChar c) { return c == u'0'; });
  return !FNumero.isEmpty() && !numeroNul && !FIndicatif.isEmpty();
}

// Trim takes off the blanks of the unfilled places on the left.
QString TypeTelephone::NumeroFormate() const { return Trim(FormatMaskText(MasqueNumeroTelephone(), GetNumero())); }

QString TypeTelephone::IndicatifFormate() const {
  return Format(u"(%s)", {FormatMaskText(MasqueIndicatif(), GetIndicatif())});
}
