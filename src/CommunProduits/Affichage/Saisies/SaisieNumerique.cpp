/*
 * Holds the logic of a numeric input field without any widget: it turns text into a value, a value
 * into text, and keystrokes into decisions. Touche judges a key before it is inserted, Normaliser
 * corrects the resulting text with its caret and stores the value read, and AppliquerValeur takes
 * the opposite path but ends in Normaliser too, so that text and value agree. Hours and times are
 * stored as a decimal number whose two decimals are the minutes: 14.30 is 14 hours 30, not 14 and
 * three tenths. An absent value is a NaN in FValeur, which the readers test before computing. The
 * type and the bounds determine how many whole digits are accepted, so their setters recompute
 * that count.
 */
#include "CommunProduits/Affichage/Saisies/SaisieNumerique.h"

#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Format.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Floating sums such as 0.58 + 0.01 must not pass a limit they only reach.
constexpr double Tolerance = 1e-9;

bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// The fraction keeps the sign of x: -2.5 gives -0.5.
double Frac(double x) { return x - std::trunc(x); }

// Adding 0.0 turns a negative zero into a plain one, so -0.4 is written "0" and not "-0".
QString PartieEntiere(double x) { return QString::number(std::trunc(x) + 0.0, 'f', 0); }

int32_t NbChiffresPartieEntiere(double x) { return static_cast<int32_t>(PartieEntiere(std::fabs(x)).size()); }

}  // namespace

TSeparateursLocale TSeparateursLocale::De(const QLocale& ALocale) {
  TSeparateursLocale s;
  const QString decimal = ALocale.decimalPoint();
  if (!decimal.isEmpty()) s.Decimal = decimal[0];
  // The first character of the short time format that is not a letter, a space or a quote is
  // taken: "HH:mm" gives the colon. If there is none, the default separator stays.
  for (const QChar c : ALocale.timeFormat(QLocale::ShortFormat))
    if (!c.isLetter() && !c.isSpace() && c != u'\'') {
      s.Heure = c;
      break;
    }
  return s;
}

TModeleNumerique::TModeleNumerique(const TSeparateursLocale& ALocale) : FLocale(ALocale) {}

void TModeleNumerique::SetMinValue(double AValeur) {
  FMin = std::max(AValeur, -LimiteValeur);
  CalculerNbChiffres();
}

void TModeleNumerique::SetMaxValue(double AValeur) {
  FMax = std::min(AValeur, LimiteValeur);
  CalculerNbChiffres();
}

// Choosing hours or time overwrites the decimals, the display of decimals and the upper bound, so
// a caller's own bound must be set after the type. The 23.59 means 23 hours 59.
void TModeleNumerique::SetValueType(TypeValueType AType) {
  FType = AType;
  if (AType == TypeValueType::vtFloat) {
    FCustomSeparator = QChar();
  } else if (EstHoraire()) {
    SetCustomSeparator(FLocale.Heure);
    FShowDigits = true;
    FDecimal = 2;
    FMax = AType == TypeValueType::vtTime ? 23.59 : 0;
  }
  CalculerNbChiffres();
}

// Minutes are always two decimals.
void TModeleNumerique::SetDecimal(int32_t ADecimal) { FDecimal = EstHoraire() ? 2 : std::clamp(ADecimal, 0, 15); }

bool TModeleNumerique::SetCustomSeparator(QChar ASeparateur) {
  // A sign or a digit as separator would make the text unreadable.
  if (ASeparateur == u',' || ASeparateur == u'.' || ASeparateur == u';' || ASeparateur == u'-' ||
      ASeparateur.isDigit() || ASeparateur == FLocale.Decimal)
    return false;
  // A null character gets this far and removes the custom separator, which brings back the one
  // belonging to the type.
  FCustomSeparator = ASeparateur;
  return true;
}

QChar TModeleNumerique::Separateur() const {
  if (!FCustomSeparator.isNull()) return FCustomSeparator;
  switch (FType) {
    case TypeValueType::vtFloat: return FLocale.Decimal;
    case TypeValueType::vtHours:
    case TypeValueType::vtTime: return FLocale.Heure;
    default: return QChar();
  }
}

// Wider than Separateur() on purpose of input: several characters are understood as a separator,
// regardless of case, and Normaliser then writes the expected one in their place.
bool TModeleNumerique::EstSeparateur(QChar c) const {
  if (c == u',' || c == u';' || c == u'.' || c == FLocale.Decimal) return true;
  const QChar sep = Separateur();
  if (!sep.isNull() && c.toLower() == sep.toLower()) return true;
  return EstHoraire() && c.toLower() == FLocale.Heure.toLower();
}

// FValeur may lie outside the bounds while the user types; the limit is applied here, on reading.
// With bounds 10 to 50, a typed 7 stays 7 in the field but is returned as 10. With no value, hours
// and times give 0 and the other types start from FMin.
double TModeleNumerique::Value() const {
  const double valeur = std::isnan(FValeur) ? (EstHoraire() ? 0 : FMin) : FValeur;
  if (SansBornes()) return valeur;
  return std::clamp(valeur, FMin, Plafond());
}

int32_t TModeleNumerique::Hours() const {
  if (!EstHoraire() || std::isnan(FValeur)) return 0;
  // Limited before the cast, because converting a double that does not fit in the integer type is
  // undefined.
  return static_cast<int32_t>(std::clamp(std::trunc(FValeur), -2147483648.0, 2147483647.0));
}

int32_t TModeleNumerique::Minutes() const {
  if (!EstHoraire() || std::isnan(FValeur)) return 0;
  // Rounded, not truncated: the fraction of 14.29 times 100 falls just under 29 in floating point
  // and would lose a minute.
  return static_cast<int32_t>(std::lround(Frac(FValeur) * 100));
}

QString TModeleNumerique::TexteSansValeur() const {
  const QString sep(Separateur());
  switch (FType) {
    case TypeValueType::vtTime: return QStringLiteral("00") + sep + QStringLiteral("00");
    case TypeValueType::vtHours: return QStringLiteral("0") + sep + (FShowDigits ? QStringLiteral("00") : QStringLiteral("0"));
    default: return QString();
  }
}

QString TModeleNumerique::FormaterValeur(double AValeur) const {
  if (std::isnan(AValeur)) return TexteSansValeur();
  AValeur = std::clamp(AValeur, -LimiteValeur, LimiteValeur);
  if (FType == TypeValueType::vtInteger) return PartieEntiere(AValeur);
  const QChar sep = Separateur();
  if (FType == TypeValueType::vtTime) {
    const auto heures = static_cast<long long>(std::trunc(AValeur));  // within ±LimiteValeur
    const auto minutes = static_cast<int32_t>(std::lround(Frac(AValeur) * 100));
    return Format(u"%.2d%s%.2d", {heures, QString(sep), minutes});
  }
  if (!FShowDigits && Frac(AValeur) == 0) return PartieEntiere(AValeur);
  TFormatSettings reglages;
  reglages.DecimalSeparator = sep;
  QString texte = Format(QStringLiteral("%.") + QString::number(FDecimal) + u'f', {AValeur}, reglages);
  // Trailing zeros are removed only behind a separator: 2.50 becomes 2.5, but 9.6 shown with no
  // decimals is "10" and must keep its zero.
  if (!FShowDigits && texte.contains(sep))
    while (texte.endsWith(u'0')) texte.chop(1);
  return texte;
}

// The first display separator is replaced by the locale's decimal one, the only one the conversion
// is told about. That is how "14:30" is read as 14.30.
bool TModeleNumerique::EssayerLireValeur(const QString& ATexte, double& AValeur) const {
  QString texte = ATexte;
  const QChar sep = Separateur();
  if (!sep.isNull()) {
    const qsizetype i = texte.indexOf(sep);
    if (i >= 0) texte[i] = FLocale.Decimal;
  }
  TFormatSettings reglages;
  reglages.DecimalSeparator = FLocale.Decimal;
  return TryStrToFloat(texte, AValeur, reglages);
}

// Corrects a value set by the program, where Normaliser would only report a range error. A NaN
// clears the value and leaves AErreurs untouched.
QString TModeleNumerique::AppliquerValeur(double AValeur, TInputErrors& AErreurs) {
  if (std::isnan(AValeur)) {
    FValeur = SansValeur;
    return TexteSansValeur();
  }
  double c = AValeur;
  if (EstHoraire()) {
    // Minutes beyond 59 become 59.
    const double facteur = std::pow(10.0, std::min(FDecimal, 2));
    // copysign keeps the direction of a negative duration: 1.75 becomes 1.59 and -1.75 becomes
    // -1.59.
    if (std::fabs(Frac(c)) * facteur > 59 + Tolerance) c = std::trunc(c) + std::copysign(0.59, c);
    // Only the hours are brought back and the minutes are kept: with a maximum of 23.59, 25.10
    // becomes 23.10.
    if (FMax != 0 && std::trunc(c) >= FMax) c = std::trunc(FMax) + Frac(c);
  } else if (!SansBornes()) {
    // A minimum of 0 cuts nothing by itself; it counts once the maximum is above it. With 0 to
    // 100, -5 becomes 0 and 150 becomes 100.
    if (FMin != 0 && c < FMin) c = FMin;
    if (FMax > FMin) {
      if (FMin == 0 && c < 0) c = 0;
      if (c > FMax) c = FMax;
    }
  }
  c = std::clamp(c, -LimiteValeur, LimiteValeur);
  FValeur = c;
  // The text shown is normalised as any change is; the value is what it reads.
  const QString texte = FormaterValeur(c);
  const TSaisieNormalisee n = Normaliser(texte, static_cast<int32_t>(texte.size()));
  AErreurs = n.Erreurs;
  return n.Texte;
}

// Works in an order the later steps depend on: leading zeros, signs, foreign characters and
// separators, decimals, then whole digits. The caret is carried through each cut. What is left is
// read into FValeur, and the errors met are returned for the caller to report.
TSaisieNormalisee TModeleNumerique::Normaliser(const QString& ATexte, int32_t ACurseur) {
  TSaisieNormalisee r;
  QString s = ATexte;
  int32_t c = std::clamp(ACurseur, 0, static_cast<int32_t>(s.size()));
  int32_t l = 0;
  TInputErrors e;
  if (s.isEmpty()) {
    FValeur = SansValeur;
    r.Texte = TexteSansValeur();
    r.Curseur = 0;
    return r;
  }
  const auto retirer = [&](qsizetype i) {
    s.remove(i, 1);
    if (i < c) --c;
  };
  // "007" becomes "7" with the caret moved back by as many places; a time keeps its zeros since it
  // is written on two digits. "0.5" is cut to ".5" here and gets its zero back further down.
  if (FType != TypeValueType::vtTime) {
    qsizetype k = 0;
    while (k < s.size() && s[k] == u'0') ++k;
    s.remove(0, k);
    if (s.isEmpty()) {
      s = QStringLiteral("0");
      c = 1;
    } else if (c > 0) {
      c = std::max<int32_t>(0, c - static_cast<int32_t>(k));
    }
  }
  // Runs backwards so that a removal does not shift the positions still to be examined. A sign
  // survives only in first place, where negatives are allowed and something follows it.
  for (qsizetype i = s.size() - 1; i >= 0; --i)
    if (s[i] == u'-' && (i > 0 || !NegatifAutorise() || s.size() == 1)) {
      retirer(i);
      e += TInputError::ieBadRange;
    }
  const int32_t n = FNbChiffresEntiers;
  if (FType == TypeValueType::vtInteger) {
    for (qsizetype i = s.size() - 1; i >= 0; --i)
      if (s[i] != u'-' && !EstChiffre(s[i])) {
        retirer(i);
        e += TInputError::ieBadChar;
      }
    if (n > 0) {
      const bool negatif = s.startsWith(u'-');
      if (s.size() > n + (negatif ? 1 : 0)) {
        s.truncate(n + (negatif ? 1 : 0));
        e += TInputError::ieBadRange;
      }
    }
  } else {
    const QChar sep = Separateur();
    qsizetype dernier = -1;
    // The last separator is the one that counts; earlier ones are dropped without an error, so a
    // pasted "1.234,5" is understood as 1234 and 5 tenths.
    for (qsizetype i = s.size() - 1; i >= 0 && dernier < 0; --i)
      if (EstSeparateur(s[i])) dernier = i;
    // p: the separator's position counted from 1, 0 for none.
    int32_t p = 0;
    QString t;
    // The original caret is kept for the comparison, because i runs over the original text while c
    // already moves with each dropped character.
    const int32_t curseur = c;
    for (qsizetype i = 0; i < s.size(); ++i) {
      const QChar ch = s[i];
      if (i == dernier) {
        t += sep;
        p = static_cast<int32_t>(t.size());
      } else if (EstChiffre(ch) || ch == u'-') {
        t += ch;
      } else {
        if (!EstSeparateur(ch)) e += TInputError::ieBadChar;
        if (i < curseur) --c;
      }
    }
    s = t;
    if (p > 0 && FDecimal == 0 && !EstHoraire()) {
      // No decimal allowed: the separator goes with what follows it.
      s.truncate(p - 1);
      c = std::min(c, p - 1);
      p = 0;
      e += TInputError::ieDoublePrecision;
    }
    if (p > 0) {
      if (p == 1) {
        // The caret stays after what was typed.
        s.prepend(u'0');
        p = 2;
        c = c > 0 ? c + 1 : 2;
      }
      // A separator just typed at the end gets a zero that is selected: "12." becomes "12.0" with
      // the 0 highlighted, and the next digit replaces it.
      if (p == s.size()) {
        s += u'0';
        p = static_cast<int32_t>(s.size()) - 1;
        c = p;
        l = 1;
      }
      const qsizetype apres = s.size() - p;
      // Digits beyond two minutes are cut without an error. Exactly two digits above 59, as in
      // "1:75", are reported but left in the text.
      if (EstHoraire() && apres >= 2) {
        if (apres > 2) {
          s.truncate(p + 2);
        } else {
          bool ok = false;
          const int32_t minutes = s.mid(p, 2).toInt(&ok);
          if (!ok || minutes > 59 || !EstChiffre(s[p]) || !EstChiffre(s[p + 1])) e += TInputError::ieDoublePrecision;
        }
      } else if (apres > FDecimal) {
        s.truncate(p + FDecimal);
        c = static_cast<int32_t>(s.size());
        e += TInputError::ieDoublePrecision;
      }
    }
    if (n > 0) {
      const bool negatif = s.startsWith(u'-');
      if (p > 0) {
        const QString entiers = negatif ? s.mid(1, p - 2) : s.left(p - 1);
        const QString suite = s.mid(p - 1);  // the separator and the decimals
        if (negatif && entiers.size() > n) {
          s = u'-' + entiers.left(n) + suite;
          p = n + 2;
          c = std::min(c, p - 1);
          e += TInputError::ieBadRange;
        } else if (!negatif && entiers.size() > n) {
          // With three whole digits, typing 4 after the 3 of "123.56" gives "1234.56" with the
          // caret at 4, which becomes "123.46": the digit overwrites the first decimal. With the
          // caret elsewhere, the surplus whole digits are cut.
          if (c == n + 1) {
            // The digit typed after the last whole place goes to the first decimal.
            s = entiers.left(n) + sep + entiers[n] + suite.mid(2);
            p = n + 1;
            c = n + 2;
          } else {
            s = entiers.left(n) + suite;
            if (!EstHoraire()) {
              p = n + 1;
              c = std::min(c, n);
              e += TInputError::ieBadRange;
            }
          }
        }
      } else if (negatif) {
        if (s.size() > n + 1) {
          s.truncate(n + 1);
          e += TInputError::ieBadRange;
        }
      } else if (s.size() > n) {
        // Lets a number be typed without its separator: in a time, "143" becomes 14, the separator
        // and 3, ready for the last digit. Only the first surplus digit is kept.
        if (FDecimal > 0 || EstHoraire()) {
          s = s.left(n) + sep + s[n];
          c = static_cast<int32_t>(s.size());
        } else {
          s.truncate(n);
          e += TInputError::ieBadRange;
        }
      }
    }
  }
  // Reached when filtering leaves nothing but the sign, as with "-a"; a "-" typed alone was
  // already removed above.
  if (s == u"-") {
    s.clear();
    e += TInputError::ieBadRange;
  }
  if (s.isEmpty()) {
    // Nothing left (a lone sign): the kind's text of no value, as for an emptied field.
    FValeur = SansValeur;
    r.Texte = TexteSansValeur();
    r.Erreurs = e;
    return r;
  }
  double v = 0;
  const bool lu = EssayerLireValeur(s, v);
  // Out of range is reported but not corrected: with a minimum of 10, the "1" that begins "15" has
  // to stay in the field.
  if (!e.Contient(TInputError::ieBadRange) && !SansBornes() && lu && (v < FMin || v > Plafond()))
    e += TInputError::ieBadRange;
  FValeur = lu ? v : SansValeur;
  r.Texte = s;
  r.Curseur = std::clamp(c, 0, static_cast<int32_t>(s.size()));
  r.LongueurSelection = std::clamp(l, 0, static_cast<int32_t>(s.size()) - r.Curseur);
  r.Erreurs = e;
  return r;
}

TToucheNumerique TModeleNumerique::Touche(const QString& ATexte, int32_t ADebutSelection, int32_t ACurseur,
                                          QChar ACaractere) const {
  TToucheNumerique r;
  const char16_t code = ACaractere.unicode();
  // Digits and the control keys Escape, Enter and Tab keep the default effect; too many digits are
  // dealt with by Normaliser once inserted.
  if (EstChiffre(ACaractere) || code == 0 || code == 27 || code == 13 || code == 9) return r;
  const QString& s = ATexte;
  const QChar sep = Separateur();
  if (code == 8) {
    if (s.isEmpty()) return r;
    // The deletion is tried on a copy. Erasing the 5 of "12.5" would leave "12.", which Normaliser
    // would complete to "12.0"; the separator is therefore removed too, giving "12".
    QString copie = s;
    copie.remove(std::clamp(ADebutSelection, 1, static_cast<int32_t>(s.size())) - 1, 1);
    // A separator left at the end goes with the digit before it.
    if (copie.isEmpty() || !EstSeparateur(copie.back())) return r;
    copie.chop(1);
    r.Effet = TToucheNumerique::Action::Consommer;
    r.TexteModifie = true;
    r.Texte = copie;
    r.Curseur = static_cast<int32_t>(copie.size());
    return r;
  }
  r.Effet = TToucheNumerique::Action::Consommer;
  // The minus key toggles the sign wherever the caret is: "5" becomes "-5" and "-5" becomes "5",
  // with the caret following its digit.
  if (code == u'-') {
    if (!NegatifAutorise()) {
      r.Signaler = true;
      r.Erreurs += TInputError::ieBadRange;
    } else if (!s.contains(u'-')) {
      r.TexteModifie = true;
      r.Texte = u'-' + s;
      r.Curseur = ACurseur + 1;
    } else if (s.startsWith(u'-')) {
      r.TexteModifie = true;
      r.Texte = s.mid(1);
      r.Curseur = std::max(0, ACurseur - 1);
    }
    return r;
  }
  if (EstSeparateur(ACaractere)) {
    if (FType == TypeValueType::vtInteger) {
      r.Signaler = true;
      r.Erreurs += TInputError::ieBadChar;
      return r;
    }
    // A second separator is not inserted: in "12.5" the caret just jumps behind the existing one,
    // to position 3.
    const qsizetype a = s.lastIndexOf(sep);
    if (a >= 0) {
      r.Curseur = static_cast<int32_t>(a) + 1;
      return r;
    }
    r.Effet = TToucheNumerique::Action::Remplacer;
    r.Caractere = sep;
    return r;
  }
  r.Signaler = true;
  r.Erreurs += TInputError::ieBadChar;
  return r;
}

void TModeleNumerique::CalculerNbChiffres() {
  // Counted from the bounds alone, so that the limit does not depend on the order they were set in; without an
  // upper bound, as many digits as the largest value has.
  if (FType == TypeValueType::vtTime && !SansBornes())
    FNbChiffresEntiers = 2;
  else if (SansBornes() || FMax <= FMin)
    FNbChiffresEntiers = NbChiffresPartieEntiere(LimiteValeur);
  else
    FNbChiffresEntiers = std::max(FMin != 0 ? NbChiffresPartieEntiere(FMin) : 0,
                                  FMax != 0 ? NbChiffresPartieEntiere(FMax) : 0);
}

// The caret chooses what is stepped. Behind the separator, with two decimals and an increment of
// 1, the step is 0.01, which is one minute for hours; before it, the step is the whole increment.
double TModeleNumerique::Pas(const QString& ATexte, int32_t ACurseur) const {
  const QChar sep = Separateur();
  const qsizetype i = sep.isNull() ? -1 : ATexte.indexOf(sep);
  if (i < 0 || ACurseur <= i) return Increment;
  return std::pow(10.0, -FDecimal) * Increment;
}

// Carries into the next whole number: 1.59 hours plus 0.01 gives 2.00, and not 1.60. The fraction
// is taken from FValeur, so the carry is right only if AValeur is that same value.
double TModeleNumerique::Monter(double AValeur, double APas) const {
  if (APas < 1 && FType != TypeValueType::vtInteger) {
    const double f = std::isnan(FValeur) ? 0 : Frac(FValeur);
    const double limite = EstHoraire() ? 0.59 : 0.99;
    if (APas + f > limite + Tolerance) return std::trunc(AValeur) + 1;
  }
  return AValeur + APas;
}

double TModeleNumerique::Descendre(double AValeur, double APas) const {
  // Below a whole hour the minutes start again from 59.
  if (EstHoraire() && APas < 1) {
    const double f = std::isnan(FValeur) ? 0 : Frac(FValeur);
    // From 2.00, one minute less gives 2 - 1 + 0.59 = 1.59. The tolerance keeps a fraction that
    // lands on zero, such as 0.01 - 0.01, from borrowing an hour.
    if (f >= 0 && f - APas < -Tolerance) return std::trunc(AValeur) - 1 + 0.59;
  }
  return AValeur - APas;
}

double TModeleNumerique::Borner(double AValeur) const {
  if (SansBornes()) return std::clamp(AValeur, -LimiteValeur, LimiteValeur);
  return std::clamp(AValeur, FMin, Plafond());
}

QString TModeleNumerique::MessageCaracteres() const {
  if (FType == TypeValueType::vtInteger)
    return NegatifAutorise() ? QzComCtrls_RS_IntegerCharMinus.Texte() : QzComCtrls_RS_IntegerChar.Texte();
  QString liste = NegatifAutorise() ? QStringLiteral(", ; . -") : QStringLiteral(", ; . ");
  // Adds the hour separators the user may type, skipping those already in the list so that none
  // appears twice.
  if (EstHoraire())
    for (const QChar c : {Separateur(), FLocale.Heure, QChar(u':')})
      if (!liste.contains(c)) liste += u' ' + QString(c);
  return Format(QzComCtrls_RS_NumbersAndChars, {liste});
}

QString TModeleNumerique::MessagePlage() const {
  if (FType == TypeValueType::vtTime) return Format(QzComCtrls_RS_HoursValue, {23, QString(Separateur()), 59});
  if (SansBornes()) return QString();
  return Format(QzComCtrls_RS_BadRangeValue, {FormaterValeur(FMin), FormaterValeur(FMax)});
}

QString TModeleNumerique::MessagePrecision() const {
  if (EstHoraire()) return QzComCtrls_RS_TimePrecision.Texte();
  return Format(QzComCtrls_RS_ValuePrecision, {FDecimal});
}

QString TModeleNumerique::MessageErreurs(TInputErrors AErreurs) const {
  QString message;
  if (AErreurs.Contient(TInputError::ieBadChar)) message += MessageCaracteres() + QStringLiteral("\r\n");
  if (AErreurs.Contient(TInputError::ieBadRange)) message += MessagePlage() + QStringLiteral("\r\n");
  if (AErreurs.Contient(TInputError::ieDoublePrecision)) message += MessagePrecision() + QStringLiteral("\r\n");
  return message;
}

// Builds a sample text as long as the longest expected entry: three whole digits and two decimals
// give 999, the separator and 99. The final "999" serves an integer type whose digit count is
// still zero.
QString TModeleNumerique::ModeleLargeur() const {
  const QString sep(Separateur());
  const QString entiers(FNbChiffresEntiers, u'9');
  QString modele;
  switch (FType) {
    case TypeValueType::vtInteger: modele = entiers; break;
    case TypeValueType::vtFloat: modele = entiers + sep + QString(FDecimal, u'9'); break;
    case TypeValueType::vtHours: modele = entiers + sep + QStringLiteral("59"); break;
    case TypeValueType::vtTime: modele = QStringLiteral("23") + sep + QStringLiteral("59"); break;
  }
  return modele.isEmpty() ? QStringLiteral("999") : modele;
}
