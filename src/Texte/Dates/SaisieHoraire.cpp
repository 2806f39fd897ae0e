/*
 * Parses a typed duration in one pass from left to right, then checks it against the limits. After
 * blanks and a sign, the leading digits are read; the options then choose between a decimal number
 * and hours with minutes. Both branches produce an unsigned duration in days, to which the sign is
 * applied before the limits are tested.
 */
#include "Texte/Dates/SaisieHoraire.h"

#include "Plateforme/ConversionsNombres.h"

namespace {

// Past this a number of hours or minutes is too large: hours × 60 + minutes would no longer fit 32 bits.
constexpr int64_t LimiteNombre = 35204649;

bool EstBlanc(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a run of digits; False as soon as the value passes the limit.
bool LireChiffres(const QString& texte, qsizetype& i, int64_t& valeur) {
  valeur = 0;
  for (; i < texte.size() && EstChiffre(texte[i]); ++i) {
    valeur = valeur * 10 + (texte[i].unicode() - u'0');
    // Tested after each digit, so a long run stops well before the 64-bit value could overflow.
    if (valeur > LimiteNombre) return false;
  }
  return true;
}

}  // namespace

TSaisieHoraire::TypeErreurSaisieHoraire TSaisieHoraire::ValiderSaisie(
    const QString& chaine, TypeOptionsSaisieDuree options, TypeDuree dureeMin, TypeDuree dureeMax,
    TypeDuree dureeSequence, TypeDuree& dureeSaisie, const TFormatSettings& reglages) {
  // Set first, so that the early refusals below leave 0.
  dureeSaisie = 0;
  const qsizetype n = chaine.size();
  qsizetype i = 0;
  while (i < n && EstBlanc(chaine[i])) ++i;
  if (i >= n || !(chaine[i] == u'+' || chaine[i] == u'-' || EstChiffre(chaine[i]))) return esFormatInvalide;
  bool negatif = false;
  if (chaine[i] == u'+' || chaine[i] == u'-') {
    negatif = chaine[i] == u'-';
    ++i;
    while (i < n && EstBlanc(chaine[i])) ++i;
    if (i >= n) return esFormatInvalide;
  }

  const qsizetype debutNombre = i;
  const QChar premier = chaine[i];
  int64_t entier;
  if (!LireChiffres(chaine, i, entier)) return esDureeHorsLimite;

  TypeDuree duree;
  if (options.Contient(SD_EnSequence) || options.Contient(SD_EnCentieme)) {
    TFormatSettings reglagesDecimaux = reglages;
    // The separator actually typed is put into a copy of the settings, and the number is then
    // reread from its first digit.
    if (i < n && (chaine[i] == u',' || chaine[i] == u'.' || chaine[i] == reglages.DecimalSeparator))
      reglagesDecimaux.DecimalSeparator = chaine[i];
    double valeur;
    if (!TryStrToFloat(QStringView(chaine).mid(debutNombre), valeur, reglagesDecimaux)) return esFormatInvalide;
    if (options.Contient(SD_EnCentieme))
      UnitesReellesEnDuree(duree, HeuresParJourDuree, valeur);
    else
      duree = valeur * dureeSequence;
  } else {
    while (i < n && !EstChiffre(chaine[i])) ++i;
    int64_t heures, minutes;
    if (i >= n) {
      // With a 24-hour maximum, «45» is 45 hours and «130» is 1h30; with a 200-hour maximum, «130»
      // is 130 hours. A leading zero forces the packed reading, so «07» is 7 minutes.
      if (premier != u'0' && (entier < DureeEnUnites(dureeMax, HeuresParJourDuree) || entier < 100)) {
        heures = entier;
        minutes = 0;
      } else {
        heures = entier / 100;
        minutes = entier % 100;
      }
    } else {
      if (!LireChiffres(chaine, i, minutes)) return esDureeHorsLimite;
      while (i < n && !EstChiffre(chaine[i])) ++i;
      // A third number is refused: «7:30:15» is not a valid entry.
      if (i < n) return esFormatInvalide;
      heures = entier;
    }
    if (minutes >= 60) return esFormatInvalide;
    UnitesEnDuree(duree, MinutesParJour, heures * 60 + minutes);
  }
  if (negatif) duree = -duree;
  // Stored before the limits are tested, so the caller also gets a value that is out of range.
  dureeSaisie = duree;
  if (duree >= dureeMax || duree < dureeMin) return esDureeHorsLimite;
  return esAucune;
}
