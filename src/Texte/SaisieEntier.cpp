/*
 * Judges input in two ways. FrappeAcceptee works before a keystroke, building the text it would
 * give and testing that; Corriger works on a text already in the field and returns a replacement
 * if needed. Both use the bounds only to limit the length: with 0 to 50, "99" passes, and
 * DansBornes is the separate test of the value.
 */
#include "Texte/SaisieEntier.h"

#include <algorithm>

void TReglesSaisieEntier::SetBornes(bool ANegatif, int32_t AMin, int32_t AMax) {
  Min = AMin;
  Max = AMax;
  // Bounds 0 to 10 forbid the sign even if ANegatif is true; 0 and 0 leave the choice to ANegatif,
  // since equal bounds mean no bounds.
  NegatifAutorise = ANegatif && !(AMin >= 0 && AMin != AMax);
}

bool TReglesSaisieEntier::EstIndefini(const QString& ATexte) const {
  return ATexte.compare(TexteIndefini, Qt::CaseInsensitive) == 0;
}

bool TReglesSaisieEntier::SigneValide(const QString& ATexte) {
  const qsizetype signe = ATexte.lastIndexOf(u'-');
  // The last sign is at -1 when there is none and at 0 when it is the only one and first; "--5"
  // gives 1 and fails.
  return signe <= 0;
}

bool TReglesSaisieEntier::TexteNumerique(const QString& ATexte) {
  if (ATexte.isEmpty()) return false;
  for (const QChar c : ATexte)
    if (c != u'-' && (c < u'0' || c > u'9')) return false;
  return SigneValide(ATexte);
}

std::optional<int32_t> TReglesSaisieEntier::Valeur(const QString& ATexte) {
  if (!TexteNumerique(ATexte)) return std::nullopt;
  bool ok = false;
  const int32_t valeur = ATexte.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return valeur;
}

bool TReglesSaisieEntier::LongueurValide(const QString& ATexte) const {
  if (!AvecBornes()) return true;
  const std::optional<int32_t> valeur = Valeur(ATexte);
  // A text without a value, such as a lone "-", is left to the other tests.
  if (!valeur) return true;
  // With bounds -5 to 100, "-12" is measured against "-5" and is too long, while "250" is measured
  // against "100" and fits.
  const int32_t reference = Min >= 0 || (Max > 0 && *valeur >= 0) ? Max : Min;
  return ATexte.size() <= QString::number(reference).size();
}

QString TReglesSaisieEntier::TexteApresFrappe(const QString& ATexte, QChar AKey, int32_t ADebut, int32_t ALongueur) {
  const qsizetype debut = std::clamp<qsizetype>(ADebut, 0, ATexte.size());
  const qsizetype longueur = std::clamp<qsizetype>(ALongueur, 0, ATexte.size() - debut);
  QString texte = ATexte;
  texte.remove(debut, longueur);
  texte.insert(debut, AKey);
  return texte;
}

bool TReglesSaisieEntier::CaractereAutorise(QChar AKey, const QString& ATexte, int32_t ADebut,
                                            int32_t ALongueur) const {
  if (AKey >= u'0' && AKey <= u'9') return true;
  if (AKey != u'-' || !NegatifAutorise) return false;
  QString reste = ATexte;
  reste.remove(std::clamp<qsizetype>(ADebut, 0, ATexte.size()), std::max(0, ALongueur));
  // The position is not tested here: "-" typed after "12" passes and is then refused by
  // InsertionValide.
  return !reste.contains(u'-');
}

bool TReglesSaisieEntier::InsertionValide(QChar AKey, const QString& ATexte, int32_t ADebut, int32_t ALongueur) const {
  const QString texte = TexteApresFrappe(ATexte, AKey, ADebut, ALongueur);
  if (!SigneValide(texte) || !LongueurValide(texte)) return false;
  // Beyond 32 bits the field would show a number other than its value.
  return texte == u"-" || !TexteNumerique(texte) || Valeur(texte).has_value();
}

bool TReglesSaisieEntier::FrappeAcceptee(QChar AKey, const QString& ATexte, int32_t ADebut, int32_t ALongueur) const {
  if (EstIndefini(ATexte)) {
    ADebut = 0;
    ALongueur = static_cast<int32_t>(ATexte.size());
  }
  return CaractereAutorise(AKey, ATexte, ADebut, ALongueur) && InsertionValide(AKey, ATexte, ADebut, ALongueur);
}

std::optional<QString> TReglesSaisieEntier::Corriger(const QString& ATexte, int32_t& AValeur) const {
  // An empty text or a lone "-" stays in the field, so that typing can go on.
  if (ATexte.isEmpty()) {
    if (VideAutorise) AValeur = 0;
    return std::nullopt;
  }
  if (ATexte == u"-") return std::nullopt;
  const std::optional<int32_t> valeur = Valeur(ATexte);
  // AValeur still holds the last good number: after 42, a pasted "4a" gives way to "42".
  if (!valeur || !LongueurValide(ATexte)) return QString::number(AValeur);
  AValeur = *valeur;
  return std::nullopt;
}
