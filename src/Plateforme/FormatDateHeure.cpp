/*
 * Turns a date-time value into text by walking a pattern once from left to right. FormatDateTime
 * first splits the value into calendar and clock fields, then Formater appends to a single output
 * string, so nothing is decoded twice. Specifiers that stand for a whole pattern of the settings
 * call Formater again on that pattern with the same fields, one level deeper.
 */
#include "Plateforme/FormatDateHeure.h"

#include <algorithm>
#include <iterator>

namespace {

// JourSemaine counts from 1 for Sunday, so the day name tables are read at JourSemaine - 1.
struct TDecompose {
  int Annee = 0, Mois = 0, Jour = 0, JourSemaine = 0;
  int Heure = 0, Minute = 0, Seconde = 0, Ms = 0;
};

// Appends valeur padded with zeros to at least chiffres digits; a longer number is never cut. With
// 7 and 2, the loop stores "7" at the end of the buffer, then the padding puts "0" before it.
void AjouterNombre(QString& texte, int valeur, int chiffres) {
  if (valeur < 0) {
    texte += QString::number(valeur).rightJustified(chiffres, u'0');
    return;
  }
  // Written in place from the last digit: a date writes several numbers, each once a text and its padded copy.
  char16_t tampon[24];
  qsizetype debut = std::size(tampon);
  // The body runs once even for zero, which therefore gives "0" and not an empty text.
  do {
    tampon[--debut] = static_cast<char16_t>(u'0' + valeur % 10);
    valeur /= 10;
  } while (valeur > 0);
  const qsizetype largeur = std::min<qsizetype>(chiffres, std::size(tampon));
  while (std::ssize(tampon) - debut < largeur) tampon[--debut] = u'0';
  texte.append(QStringView(tampon + debut, std::ssize(tampon) - debut));
}

// The upper case the specifiers are read in: the letters of a pattern are mostly ASCII, answered here without
// the library's call; any other character keeps the full mapping (some map onto an ASCII letter).
QChar Majuscule(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return u >= u'a' && u <= u'z' ? QChar(static_cast<char16_t>(u - (u'a' - u'A'))) : c;
  return c.toUpper();
}

// The level starts at 0 and grows with each nested pattern. Each call has its own last specifier,
// so an hour inside a nested pattern does not turn a later outer "m" into minutes.
void Formater(QString& texte, QStringView format, const TDecompose& d, const TFormatSettings& r, int niveau) {
  // Past two levels a pattern that names itself is cut short.
  if (niveau > 2) return;
  QChar dernier;  // the last specifier letter met, upper case
  qsizetype i = 0;
  const qsizetype n = format.size();
  while (i < n) {
    const QChar c = format[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype fin = format.indexOf(c, i + 1);
      // An unclosed quote takes the rest of the pattern as literal text.
      const qsizetype bout = fin < 0 ? n : fin;
      texte += format.mid(i + 1, bout - i - 1);
      i = fin < 0 ? n : fin + 1;
      continue;
    }
    QChar lettre = Majuscule(c);
    // The run is counted on the letter as read: in "hh:mm" the second "m" must still match after
    // the first became N.
    const QChar lettreLue = lettre;
    const bool estLettre = lettre >= u'A' && lettre <= u'Z';
    if (estLettre) {
      // Separators and quoted texts leave dernier alone, so "hh:mm" gives minutes; N then replaces
      // H, and a further "mm" is the month again.
      if (lettre == u'M' && dernier == u'H') lettre = u'N';
      dernier = lettre;
    }
    int compte = 1;
    if (estLettre) {
      while (i + compte < n && Majuscule(format[i + compte]) == lettreLue) ++compte;
    }
    switch (lettre.unicode()) {
      case u'Y':
        if (compte <= 2)
          AjouterNombre(texte, d.Annee % 100, 2);
        else
          AjouterNombre(texte, d.Annee, 4);
        break;
      case u'M':
        if (compte <= 2)
          AjouterNombre(texte, d.Mois, compte);
        else if (d.Mois >= 1 && d.Mois <= 12)
          texte += compte == 3 ? r.ShortMonthNames[d.Mois - 1] : r.LongMonthNames[d.Mois - 1];
        break;
      case u'D':
        if (compte <= 2)
          AjouterNombre(texte, d.Jour, compte);
        else if (compte == 3)
          texte += r.ShortDayNames[d.JourSemaine - 1];
        else if (compte == 4)
          texte += r.LongDayNames[d.JourSemaine - 1];
        else
          Formater(texte, compte == 5 ? r.ShortDateFormat : r.LongDateFormat, d, r, niveau + 1);
        break;
      case u'H':
        AjouterNombre(texte, d.Heure, std::min(compte, 2));
        break;
      case u'N':
        AjouterNombre(texte, d.Minute, std::min(compte, 2));
        break;
      case u'S':
        AjouterNombre(texte, d.Seconde, std::min(compte, 2));
        break;
      case u'Z':
        // 5 ms gives "5" for "z" and "005" for longer runs.
        AjouterNombre(texte, d.Ms, compte == 1 ? 1 : 3);
        break;
      case u'T':
        Formater(texte, compte == 1 ? r.ShortTimeFormat : r.LongTimeFormat, d, r, niveau + 1);
        break;
      case u'C':
        for (int k = 0; k < compte; ++k) {
          Formater(texte, r.ShortDateFormat, d, r, niveau + 1);
          if (d.Heure != 0 || d.Minute != 0 || d.Seconde != 0 || d.Ms != 0) {
            texte += u' ';
            Formater(texte, r.LongTimeFormat, d, r, niveau + 1);
          }
        }
        break;
      case u'/':
        if (!r.DateSeparator.isNull()) texte += r.DateSeparator;
        break;
      case u':':
        if (!r.TimeSeparator.isNull()) texte += r.TimeSeparator;
        break;
      default:
        // Copied from the pattern itself, which keeps the original case.
        texte += format.mid(i, compte);
        break;
    }
    i += compte;
  }
}

}  // namespace

QString FormatDateTime(QStringView format, TDateTime valeur, const TFormatSettings& reglages) {
  TDecompose d;
  DecodeDate(valeur, d.Annee, d.Mois, d.Jour);
  DecodeTime(valeur, d.Heure, d.Minute, d.Seconde, d.Ms);
  d.JourSemaine = DayOfWeek(valeur);
  QString texte;
  texte.reserve(format.size() + 16);
  Formater(texte, format, d, reglages, 0);
  return texte;
}
