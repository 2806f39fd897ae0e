/*
 * Converts durations to text and back in several forms: hours with minutes and possibly seconds,
 * decimal hours, hundredths, multiples of a given length, and a debugging form. The hours readers
 * share one scanner, which cuts the text into number-and-unit components and hands each to a
 * lambda that fills local totals; the signed total then becomes the duration. The hundredths
 * formatter builds on the decimal one, and the places formatter on the sequences one. The readers
 * return an empty pointer on success; on failure they return an error object and set the duration
 * to DureeIndefinie.
 */
#include "Serialisation/Formateurs/FormateurDuree.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Format.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Serves both as the characters a number may contain and as those kept from it, which is how a
// thousands separator is read over but dropped.
const QString Chiffres = QStringLiteral("0123456789");

// Masque admits both cases of each letter, so units must be compared without case: "7H30" reads
// like "7h30".
bool EgalSansCasse(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// The lowest 64-bit value has no positive counterpart and llabs would overflow on it, so it gives
// the highest value, one less than its true magnitude.
int64_t Magnitude(int64_t valeur) {
  return valeur == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : std::llabs(valeur);
}

// One component read: its number, its unit, and the position of the first thousands separator in the number
// (0 when none). Answers the error that ends the reading, or none.
using TTraiterComposante = std::function<IPtr<IErreur>(int64_t nombre, const QString& unite, int positionSeparateur)>;

// The grammar shared by the hours formatters: an optional sign inside blanks and opening parentheses, then
// components "number blanks unit blanks-and-closing-parentheses" up to the end of the text. A text without any
// component, a doubled sign, a number too large for 32 bits or text after a closing parenthesis is refused:
// reading "--7h" as 7 hours, or an overlong number as 0, would take a value the user did not type without a word.
IPtr<IErreur> LireComposantes(const QString& chaine, const QString& masqueSeparateur, const QString& masqueUnites,
                              const TTraiterComposante& traiter, bool& negatif) {
  const int longueur = static_cast<int>(chaine.size());
  // Positions count from 1 here and in LireCaracteres, which leaves 0 free to mean "none"; a
  // character is therefore fetched at position - 1.
  int p = 1;
  // Blanks and opening parentheses are skipped on both sides of the sign, so "(-7h)" and "- (7h)"
  // both read as negative.
  TCustomFormateurDuree::LireCaracteres(chaine, p, QStringLiteral(" ("));
  const QString signe = TCustomFormateurDuree::LireCaracteres(chaine, p, QStringLiteral("+-"));
  TCustomFormateurDuree::LireCaracteres(chaine, p, QStringLiteral(" ("));
  if (signe.size() > 1) return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_SigneIncorrect_S, {signe});
  int composantes = 0;
  // An iteration may consume nothing when it meets a character outside the masks. The loop still
  // ends because the handler refuses a repeat: in hours and minutes, "x" first counts as 0
  // minutes, then as a second minutes component, which Affecter rejects. A new handler must keep
  // refusing repeats.
  while (p <= longueur) {
    ++composantes;
    int positionSeparateur;
    // The separators are accepted but not kept, and the position of the first one is reported:
    // with a comma as separator, "1,234h" gives "1234" and position 2.
    const QString chiffres =
        TCustomFormateurDuree::LireCaracteres(chaine, p, Chiffres + masqueSeparateur, Chiffres, positionSeparateur);
    int64_t nombre = 0;
    // Without digits the number stays 0, so "h30" is 0 hours 30. The 32-bit bound also keeps the
    // callers' 64-bit totals from overflowing.
    if (!chiffres.isEmpty() && (!TryStrToInt64(chiffres, nombre) || nombre > std::numeric_limits<int32_t>::max()))
      return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_NombreTropGrand_S, {chiffres});
    TCustomFormateurDuree::LireCaracteres(chaine, p, QStringLiteral(" "));
    // The unit is the longest run of letters found in the units, not a match on whole words: with
    // units "h" and "m", "7hm" yields the unit "hm", which the handler then refuses.
    const QString unite = TCustomFormateurDuree::LireCaracteres(chaine, p, masqueUnites);
    int positionParenthese;
    TCustomFormateurDuree::LireCaracteres(chaine, p, QStringLiteral(" )"), QStringLiteral(" "), positionParenthese);
    // A closing parenthesis may only be followed by blanks and more closing parentheses. In "(7h)
    // 30" it stands at position 4 with text left over, and the error quotes "(7h" as what came
    // before it.
    if (positionParenthese != 0 && p <= longueur)
      return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_CaractereInattendu_SS,
                                         {QStringLiteral(")"), chaine.left(positionParenthese - 1)});
    // The handler decides what the component means and whether its place in the sequence is
    // allowed; its first error stops the scan.
    if (IPtr<IErreur> erreur = traiter(nombre, unite, positionSeparateur)) return erreur;
  }
  if (composantes == 0) return TErreurChaineEnDuree::Creer(chaine);
  // Set only on success. The sign applies to the whole duration, so "-7h30" is minus 450 minutes,
  // not minus 7 hours plus 30 minutes.
  negatif = signe == u"-";
  return {};
}

// A component that may stand once; with a message, its number must be below 60.
IPtr<IErreur> Affecter(const QString& chaine, int64_t nombre, bool& lue, int64_t& valeur,
                       const TTexteUtilisateur* messageSoixante) {
  // Repeats are refused rather than added up, which also guarantees that the loop of
  // LireComposantes ends.
  if (lue) return TErreurChaineEnDuree::Creer(chaine);
  // Hours pass no message and so have no upper bound here, while 60 minutes or 60 seconds is
  // refused instead of being carried over.
  if (messageSoixante && nombre >= 60) return TErreurChaineEnDuree::Creer(chaine, *messageSoixante, {nombre});
  valeur = nombre;
  lue = true;
  return {};
}

// Expects a position counted from 1 and never 0. For "1,234" and position 2, the error names ","
// and quotes "1" as the text before it.
IPtr<IErreur> SeparateurInattendu(const QString& chaine, int positionSeparateur) {
  return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_CaractereInattendu_SS,
                                     {QString(chaine[positionSeparateur - 1]), chaine.left(positionSeparateur - 1)});
}

QString SansSeparateur(const QString& chaine, const QString& separateur) {
  QString texte = chaine;
  if (!separateur.isEmpty()) texte.remove(separateur);
  return texte;
}

// Each part brings its own leading blank and a zero part gives nothing, so the parts can be
// appended one after the other without leaving gaps.
QString Partie(int64_t valeur, const char16_t* singulier, const char16_t* pluriel) {
  if (valeur == 0) return {};
  if (valeur == 1) return QStringLiteral(" 1 ") + QString::fromUtf16(singulier);
  return u' ' + QString::number(valeur) + u' ' + QString::fromUtf16(pluriel);
}

}  // namespace

// Error

TErreurChaineEnDuree::TErreurChaineEnDuree(const QString& chaine, const QString& detail)
    : TErreur(detail.isEmpty() ? Format(FormateurDuree_RS_ErreurChaineEnDuree_S, {chaine})
                               : Format(FormateurDuree_RS_ErreurChaineEnDuree_S, {chaine}) + u' ' + detail) {}

TErreurChaineEnDuree::TErreurChaineEnDuree(const QString& chaine, const TTexteUtilisateur& format,
                                           std::initializer_list<TVarRec> arguments)
    : TErreurChaineEnDuree(chaine, Format(format, arguments)) {}

IPtr<IErreur> TErreurChaineEnDuree::Creer(const QString& chaine, const QString& detail) {
  // The leading :: reaches the global factory; without it the name would find this class's own
  // Creer functions.
  return IPtr<IErreur>(static_cast<IErreur*>(::Creer<TErreurChaineEnDuree>(chaine, detail)));
}

IPtr<IErreur> TErreurChaineEnDuree::Creer(const QString& chaine, const TTexteUtilisateur& format,
                                          std::initializer_list<TVarRec> arguments) {
  return Creer(chaine, Format(format, arguments));
}

void DeclarerMetaInfoFormateurDuree() {
  // Static, so that repeated calls all go through the same record.
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    DeclarerMetaInfoResultats();
    TErreurChaineEnDuree::DeclarerMetaInfoClasse();
  });
}

// Helpers

QString TCustomFormateurDuree::GrouperChiffres(const QString& nombre, const QString& separateur) {
  // Only the integer digits are grouped: the decimal part and the sign are set aside and put back
  // at the end.
  if (separateur.isEmpty()) return nombre;
  const qsizetype decimale = nombre.indexOf(FormatSettings().DecimalSeparator);
  QString entier = decimale < 0 ? nombre : nombre.left(decimale);
  const QString reste = decimale < 0 ? QString() : nombre.mid(decimale);
  const bool negatif = entier.startsWith(u'-');
  // With the sign left in, "-123" would count as four characters and become "-,123".
  if (negatif) entier.remove(0, 1);
  if (entier.size() < 4) return nombre;
  // Going from right to left keeps the remaining insertion points valid: "1234567" becomes
  // "1234,567", then "1,234,567". Stopping before 0 avoids a leading separator on "123456".
  for (qsizetype i = entier.size() - 3; i > 0; i -= 3) entier.insert(i, separateur);
  return (negatif ? QStringLiteral("-") : QString()) + entier + reste;
}

// Expects a value that is not negative, which the callers ensure by taking remainders of a
// magnitude: 5 gives "05", 30 gives "30".
QString TCustomFormateurDuree::DeuxChiffres(int64_t valeur) {
  return valeur <= 9 ? u'0' + QString::number(valeur) : QString::number(valeur);
}

// Advances position past the run of allowed characters and returns those of the run that are in
// gardes. premierNonGarde receives the position of the first one left out, or 0. When nothing
// matches, the result is empty and position does not move.
QString TCustomFormateurDuree::LireCaracteres(const QString& texte, int& position, const QString& permis,
                                              const QString& gardes, int& premierNonGarde) {
  premierNonGarde = 0;
  QString lus;
  while (position >= 1 && position <= texte.size() && permis.contains(texte[position - 1])) {
    const QChar c = texte[position - 1];
    if (gardes.contains(c))
      lus += c;
    else if (premierNonGarde == 0)
      premierNonGarde = position;
    ++position;
  }
  return lus;
}

// Every allowed character is also kept here, so there is no dropped position to report.
QString TCustomFormateurDuree::LireCaracteres(const QString& texte, int& position, const QString& ensemble) {
  int premierNonGarde;
  return LireCaracteres(texte, position, ensemble, ensemble, premierNonGarde);
}

// Builds a set of characters, not a list of words: "min" gives "MINmin". Both cases are needed
// because LireCaracteres compares exactly. An empty word adds nothing, so without a thousands
// separator numbers hold digits only.
QString TCustomFormateurDuree::Masque(std::initializer_list<QString> mots) {
  QString masque;
  for (const QString& mot : mots) masque += mot.toUpper() + mot.toLower();
  return masque;
}

// Hours and minutes

TFormateurDureeEnHeuresEtMinutes::TFormateurDureeEnHeuresEtMinutes(const QString& uniteHeures,
                                                                   const QString& uniteMinutes,
                                                                   const QString& separateurMilliers)
    : FUniteHeures(uniteHeures),
      FUniteMinutes(uniteMinutes),
      FSeparateurMilliers(separateurMilliers),
      FMasqueUnites(Masque({uniteHeures, uniteMinutes})),
      FMasqueSeparateurMilliers(Masque({separateurMilliers})) {}

QString TFormateurDureeEnHeuresEtMinutes::DureeEnChaine(TypeDuree duree) {
  if (EstDureeIndefinie(duree) || EstDureeInfinie(duree)) return {};
  // Splitting the magnitude keeps the sign out of both parts: -450 minutes gives 7 and 30, and the
  // negative format is applied to the finished text.
  const int64_t m = Magnitude(DureeEnUnites(duree, MinutesParJour));
  const QString texte = GrouperChiffres(QString::number(m / 60), FSeparateurMilliers) + FUniteHeures +
                        DeuxChiffres(m % 60) + FUniteMinutes;
  return EstDureeNegative(duree) ? Format(FormateurDuree_RS_FormatDureeNegative_S, {texte}) : texte;
}

IPtr<IErreur> TFormateurDureeEnHeuresEtMinutes::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  bool heuresLues = false, minutesLues = false;
  int64_t heures = 0, minutes = 0;
  auto traiter = [&](int64_t nombre, const QString& unite, int positionSeparateur) -> IPtr<IErreur> {
    // Hours are tested before the separator check because only their number may hold thousands
    // separators.
    if (EgalSansCasse(unite, FUniteHeures)) {
      // Hours come first.
      if (minutesLues) return TErreurChaineEnDuree::Creer(chaine);
      return Affecter(chaine, nombre, heuresLues, heures, nullptr);
    } else if (positionSeparateur != 0) {
      return SeparateurInattendu(chaine, positionSeparateur);
    } else if (unite.isEmpty() || EgalSansCasse(unite, FUniteMinutes)) {
      // A number without a unit counts as minutes, so "7h30" gives 7 * 60 + 30 = 450 minutes and
      // "45" alone gives 45 minutes.
      return Affecter(chaine, nombre, minutesLues, minutes, &FormateurDuree_RS_NombreDeMinutesIncorrect_D);
    } else if (!FUniteMinutes.isEmpty()) {
      return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_UniteInconnue_SSS, {unite, FUniteHeures, FUniteMinutes});
    } else {
      // With no minutes unit configured, the message can name only the hours unit.
      return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_UniteInconnue_SS, {unite, FUniteHeures});
    }
  };
  bool negatif = false;
  if (IPtr<IErreur> erreur = LireComposantes(chaine, FMasqueSeparateurMilliers, FMasqueUnites, traiter, negatif)) {
    duree = DureeIndefinie;
    return erreur;
  }
  // In 64 bits: 2147483647 hours are more minutes than 32 bits hold.
  const int64_t total = heures * 60 + minutes;
  UnitesEnDuree(duree, MinutesParJour, negatif ? -total : total);
  return {};
}

// Hours, minutes and seconds

TFormateurDureeEnHeuresEtMinutesEtSecondes::TFormateurDureeEnHeuresEtMinutesEtSecondes(
    const QString& uniteHeures, const QString& uniteMinutes, const QString& uniteSecondes,
    const QString& separateurMilliers)
    : FUniteHeures(uniteHeures),
      FUniteMinutes(uniteMinutes),
      FUniteSecondes(uniteSecondes),
      FSeparateurMilliers(separateurMilliers),
      FMasqueUnites(Masque({uniteHeures, uniteMinutes, uniteSecondes})),
      FMasqueSeparateurMilliers(Masque({separateurMilliers})) {}

QString TFormateurDureeEnHeuresEtMinutesEtSecondes::DureeEnChaine(TypeDuree duree) {
  if (EstDureeIndefinie(duree) || EstDureeInfinie(duree)) return {};
  const int64_t s = Magnitude(DureeEnUnites(duree, SecondesParJour));
  // Only the hours are unbounded and grouped: 3725 seconds split into 1, 02 and 05.
  const QString texte = GrouperChiffres(QString::number(s / 3600), FSeparateurMilliers) + FUniteHeures + u' ' +
                        DeuxChiffres(s / 60 % 60) + FUniteMinutes + u' ' + DeuxChiffres(s % 60) + FUniteSecondes;
  return EstDureeNegative(duree) ? Format(FormateurDuree_RS_FormatDureeNegative_S, {texte}) : texte;
}

IPtr<IErreur> TFormateurDureeEnHeuresEtMinutesEtSecondes::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  bool heuresLues = false, minutesLues = false, secondesLues = false;
  int64_t heures = 0, minutes = 0, secondes = 0;
  auto traiter = [&](int64_t nombre, const QString& unite, int positionSeparateur) -> IPtr<IErreur> {
    // Nothing follows the seconds; hours come first.
    if (secondesLues) return TErreurChaineEnDuree::Creer(chaine);
    if (EgalSansCasse(unite, FUniteHeures)) {
      if (minutesLues) return TErreurChaineEnDuree::Creer(chaine);
      return Affecter(chaine, nombre, heuresLues, heures, nullptr);
    } else if (positionSeparateur != 0) {
      return SeparateurInattendu(chaine, positionSeparateur);
    } else if (EgalSansCasse(unite, FUniteMinutes)) {
      // Tested before the empty unit, so a formatter with an empty minutes unit takes a bare
      // number as minutes.
      return Affecter(chaine, nombre, minutesLues, minutes, &FormateurDuree_RS_NombreDeMinutesIncorrect_D);
    } else if (unite.isEmpty() || EgalSansCasse(unite, FUniteSecondes)) {
      return Affecter(chaine, nombre, secondesLues, secondes, &FormateurDuree_RS_NombreDeSecondesIncorrect_D);
    } else {
      return TErreurChaineEnDuree::Creer(chaine, FormateurDuree_RS_UniteInconnue_SSSS,
                                         {unite, FUniteHeures, FUniteMinutes, FUniteSecondes});
    }
  };
  bool negatif = false;
  if (IPtr<IErreur> erreur = LireComposantes(chaine, FMasqueSeparateurMilliers, FMasqueUnites, traiter, negatif)) {
    duree = DureeIndefinie;
    return erreur;
  }
  const int64_t total = (heures * 60 + minutes) * 60 + secondes;
  UnitesEnDuree(duree, SecondesParJour, negatif ? -total : total);
  return {};
}

// Decimal hours

TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures(const QString& separateurMilliers)
    : FSeparateurMilliers(separateurMilliers), FMasqueSeparateurMilliers(Masque({separateurMilliers})) {}

QString TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(TypeDuree duree) {
  if (EstDureeIndefinie(duree) || EstDureeInfinie(duree)) return {};
  return GrouperChiffres(FormatFloat(FormateurDuree_RS_FormatNombreDecimalDHeures.Texte(), duree * HeuresParJourDuree),
                         FSeparateurMilliers);
}

IPtr<IErreur> TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  double valeur;
  // The separators inserted by GrouperChiffres are removed first, so that a grouped text can be
  // read back.
  if (!TryStrToFloat(SansSeparateur(chaine, FSeparateurMilliers), valeur)) {
    duree = DureeIndefinie;
    return TErreurChaineEnDuree::Creer(chaine);
  }
  UnitesReellesEnDuree(duree, HeuresParJourDuree, valeur);
  return {};
}

// Hours and hundredths

QString TFormateurDureeEnHeuresEtCentiemes::DureeEnChaine(TypeDuree duree) {
  // The value is converted before writing, and TryChaineEnDuree applies the opposite conversion
  // after reading; the two must stay paired.
  return TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(DureeMinutesEnDureeCentiemes(duree));
}

IPtr<IErreur> TFormateurDureeEnHeuresEtCentiemes::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  IPtr<IErreur> erreur = TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(chaine, duree);
  // Skipped on failure, which leaves the DureeIndefinie set by the inherited reader untouched.
  if (!erreur) duree = DureeCentiemesEnDureeMinutes(duree);
  return erreur;
}

QString TFormateurDureeEnHeuresEtCentiemesMinimise::DureeEnChaine(TypeDuree duree) {
  if (EstDureeIndefinie(duree) || EstDureeInfinie(duree)) return {};
  // Dividing as a double keeps the fraction: 750 hundredths give 7.5. Unlike the decimal
  // formatter, this one groups no thousands.
  return FloatToStr(static_cast<double>(DureeEnCentiemesDHeure(duree)) / 100);
}

// Sequences and places

QString TFormateurDureeEnSequences::UnitesEnChaine(TypeDuree duree, int64_t longueur) {
  // The zero length is refused before it is used as a divisor.
  if (longueur == 0 || EstDureeIndefinie(duree) || EstDureeInfinie(duree)) return {};
  return Format(u"%n", {duree * MinutesParJour / static_cast<double>(longueur)});
}

IPtr<IErreur> TFormateurDureeEnSequences::ChaineEnUnites(const QString& chaine, int64_t longueur, TypeDuree& duree) {
  // The thousands separator that the writing puts is taken out before reading, so that its own text reads back.
  double valeur;
  // With a zero length any number would read as a duration of 0, so it is an error here, although
  // the writer merely gives an empty text.
  if (longueur == 0 || !TryStrToFloat(SansSeparateur(chaine, QString(FormatSettings().ThousandSeparator)), valeur)) {
    duree = DureeIndefinie;
    return TErreurChaineEnDuree::Creer(chaine);
  }
  // Rounding to whole minutes recovers what the shortened text lost: 60 minutes at a length of 45
  // is 1.333..., and reading "1.33" gives 59.85, rounded back to 60.
  duree = std::nearbyint(valeur * static_cast<double>(longueur)) / MinutesParJour;
  return {};
}

QString TFormateurDureeEnSequences::DureeEnChaine(TypeDuree duree) { return UnitesEnChaine(duree, FDureeSequence); }

IPtr<IErreur> TFormateurDureeEnSequences::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  return ChaineEnUnites(chaine, FDureeSequence, duree);
}

QString TFormateurDureeEnPlaces::DureeEnChaine(TypeDuree duree) {
  // The length is asked for at each call, both here and in the reading, rather than taken from a
  // field as in the sequences formatter.
  return TFormateurDureeEnSequences::UnitesEnChaine(duree, Longueur());
}

IPtr<IErreur> TFormateurDureeEnPlaces::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  return TFormateurDureeEnSequences::ChaineEnUnites(chaine, Longueur(), duree);
}

// Debugging

QString TFormateurDureePourDebogage::DureeEnChaine(TypeDuree duree) {
  // These three spellings are matched exactly by TryChaineEnDuree, so both sides must change
  // together.
  if (EstDureeIndefinie(duree)) return QStringLiteral("NAN");
  if (EstDureePlusInfinie(duree)) return QStringLiteral("+ infini");
  if (EstDureeMoinsInfinie(duree)) return QStringLiteral("- infini");
  TFormatSettings point;
  // A fixed decimal point makes the text independent of the regional settings; the reader sets the
  // same one.
  point.DecimalSeparator = u'.';
  QString texte = FloatToStr(duree, point);
  // Beyond 2^53 milliseconds the reading in units would no longer be exact.
  if (std::fabs(duree) > 104249991.37431702) return texte + QStringLiteral(" jours");
  texte += QStringLiteral(" soit");
  const int64_t ms = DureeEnUnites(duree, MillisecondesParJour);
  if (ms == 0) return texte + QStringLiteral(" 0 milliseconde");
  // " soit - 1 minute": the sign between the two blanks, never glued to "soit" or doubling the blank after it.
  if (EstDureeNegative(duree)) texte += QStringLiteral(" -");
  const int64_t v = Magnitude(ms);
  // Days take the whole quotient, while the smaller units are reduced by the size of the next one
  // up. For 0.0625 days, 5400000 ms give 0 days, 1 hour and 30 minutes, hence "0.0625 soit 1 heure
  // 30 minutes".
  texte += Partie(v / 86400000, u"jour", u"jours");
  texte += Partie(v / 3600000 % 24, u"heure", u"heures");
  texte += Partie(v / 60000 % 60, u"minute", u"minutes");
  texte += Partie(v / 1000 % 60, u"seconde", u"secondes");
  texte += Partie(v % 1000, u"milliseconde", u"millisecondes");
  return texte;
}

IPtr<IErreur> TFormateurDureePourDebogage::TryChaineEnDuree(const QString& chaine, TypeDuree& duree) {
  if (chaine == u"NAN") {
    duree = DureeIndefinie;
    return {};
  }
  // The infinities must be recognised before the number is cut at the first blank, which would
  // leave only the sign.
  if (chaine == u"+ infini") {
    duree = std::numeric_limits<double>::infinity();
    return {};
  }
  if (chaine == u"- infini") {
    duree = -std::numeric_limits<double>::infinity();
    return {};
  }
  TFormatSettings point;
  point.DecimalSeparator = u'.';
  const qsizetype espace = chaine.indexOf(u' ');
  double valeur;
  // Only the text before the first blank is read: "0.0625 soit 1 heure 30 minutes" gives 0.0625,
  // and the words after it are neither used nor checked. Without a blank the whole text is the
  // number.
  if (!TryStrToFloat(espace < 0 ? QStringView(chaine) : QStringView(chaine).left(espace), valeur, point)) {
    duree = DureeIndefinie;
    return TErreurChaineEnDuree::Creer(chaine);
  }
  duree = valeur;
  return {};
}
