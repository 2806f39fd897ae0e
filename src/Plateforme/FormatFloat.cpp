// FormatFloat: numbers written through a pattern of sections ("#,##0.00;-#,##0.00;zéro"), as the run-time
// library does.

#include "Plateforme/Format.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace {

// The significant digits that tell every double apart.
constexpr int ChiffresMaximauxDouble = 17;

// What a section of a FormatFloat pattern asks for.
struct TAnalyseSection {
  int ChiffresEntiers = 0;      // placeholders before the decimal point
  int ZerosEntiers = 0;         // placeholders from the first "0" before the point: the minimum integer digits
  int ChiffresDecimaux = 0;     // placeholders after the point
  int ZerosDecimaux = 0;        // placeholders up to the last "0" after the point: the minimum decimal digits
  bool Milliers = false;
  bool Scientifique = false;
};

bool EstGuillemet(QChar c) { return c == u'\'' || c == u'"'; }

// The sections of a pattern, cut at the ";" outside quotes.
QList<QStringView> SectionsFormat(QStringView format) {
  QList<QStringView> sections;
  qsizetype debut = 0;
  QChar guillemet;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (!guillemet.isNull()) {
      if (c == guillemet) guillemet = QChar();
    } else if (EstGuillemet(c)) {
      guillemet = c;
    } else if (c == u';') {
      sections.append(format.mid(debut, i - debut));
      debut = i + 1;
    }
  }
  sections.append(format.mid(debut));
  return sections;
}

// Position of the exponent marker at i ("E+", "e-"…), or false.
bool EstMarqueExposant(QStringView s, qsizetype i) {
  return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

TAnalyseSection AnalyserSection(QStringView s) {
  TAnalyseSection a;
  bool point = false;
  int premierZero = -1;
  QChar guillemet;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (!guillemet.isNull()) {
      if (c == guillemet) guillemet = QChar();
      continue;
    }
    if (EstGuillemet(c)) {
      guillemet = c;
    } else if (c == u'0' || c == u'#') {
      if (point) {
        ++a.ChiffresDecimaux;
        if (c == u'0') a.ZerosDecimaux = a.ChiffresDecimaux;
      } else {
        if (c == u'0' && premierZero < 0) premierZero = a.ChiffresEntiers;
        ++a.ChiffresEntiers;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      if (!point) a.Milliers = true;
    } else if (EstMarqueExposant(s, i)) {
      a.Scientifique = true;
      break;
    }
  }
  a.ZerosEntiers = premierZero < 0 ? 0 : a.ChiffresEntiers - premierZero;
  return a;
}

QString GrouperMilliers(const QString& entier, QChar separateur) {
  QString s;
  for (qsizetype i = 0; i < entier.size(); ++i) {
    if (i > 0 && (entier.size() - i) % 3 == 0) s += separateur;
    s += entier[i];
  }
  return s;
}

// Writes one section for the absolute value; `negatif` says whether the value, once rounded, is below zero.
QString AppliquerSection(QStringView s, double valeur, const TFormatSettings& r, bool& negatif, bool& nul) {
  const TAnalyseSection a = AnalyserSection(s);
  QString entier, decimales, exposant;
  if (a.Scientifique) {
    const int significatifs = std::max(1, a.ChiffresEntiers + a.ChiffresDecimaux);
    const TDecimalFlottant d = FloatToDecimal(valeur, significatifs);
    negatif = d.Negatif;
    nul = d.Chiffres.isEmpty();
    const int chiffresEntiers = std::max(1, a.ChiffresEntiers);
    for (int i = 0; i < chiffresEntiers; ++i)
      entier += i < d.Chiffres.size() ? QChar(d.Chiffres[i]) : QChar(u'0');
    for (int i = 0; i < a.ChiffresDecimaux; ++i) {
      const qsizetype position = chiffresEntiers + i;
      decimales += position < d.Chiffres.size() ? QChar(d.Chiffres[position]) : QChar(u'0');
    }
    const int e = nul ? 0 : d.Exposant - chiffresEntiers;
    for (qsizetype i = 0; i < s.size(); ++i)
      if (EstMarqueExposant(s, i)) {
        int minimum = 0;
        for (qsizetype j = i + 2; j < s.size() && s[j] == u'0'; ++j) ++minimum;
        const QString signe = e < 0 ? QStringLiteral("-") : s[i + 1] == u'+' ? QStringLiteral("+") : QString();
        exposant = s[i] + signe + QString::number(std::abs(e)).rightJustified(minimum, u'0');
        break;
      }
  } else {
    const TDecimalFlottant d = FloatToDecimal(valeur, ChiffresMaximauxDouble, a.ChiffresDecimaux);
    negatif = d.Negatif;
    nul = d.Chiffres.isEmpty();
    for (int i = 0; i < d.Exposant; ++i) entier += i < d.Chiffres.size() ? QChar(d.Chiffres[i]) : QChar(u'0');
    for (int i = 0; i < a.ChiffresDecimaux; ++i) {
      const qsizetype position = d.Exposant + i;
      decimales += (position >= 0 && position < d.Chiffres.size()) ? QChar(d.Chiffres[position]) : QChar(u'0');
    }
  }
  while (entier.size() < a.ZerosEntiers) entier.prepend(u'0');
  while (decimales.size() > a.ZerosDecimaux && decimales.endsWith(u'0')) decimales.chop(1);
  if (a.Milliers) entier = GrouperMilliers(entier, r.ThousandSeparator);

  // The integer digits go at the first placeholder (or at the point), the decimals after the point.
  QString resultat;
  bool entierEcrit = false, point = false;
  auto ecrireEntier = [&] {
    if (!entierEcrit) resultat += entier;
    entierEcrit = true;
  };
  QChar guillemet;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (!guillemet.isNull()) {
      if (c == guillemet)
        guillemet = QChar();
      else
        resultat += c;
      continue;
    }
    if (EstGuillemet(c)) {
      guillemet = c;
    } else if (c == u'0' || c == u'#') {
      if (!point) ecrireEntier();
    } else if (c == u'.') {
      if (!point) {
        ecrireEntier();
        point = true;
        if (!decimales.isEmpty()) resultat += r.DecimalSeparator + decimales;
      }
    } else if (c == u',') {
    } else if (a.Scientifique && EstMarqueExposant(s, i)) {
      ecrireEntier();
      if (!point && !decimales.isEmpty()) resultat += r.DecimalSeparator + decimales;
      point = true;
      resultat += exposant;
      for (i += 2; i < s.size() && s[i] == u'0'; ++i) {}
      --i;
    } else {
      resultat += c;
    }
  }
  ecrireEntier();
  return resultat;
}

}  // namespace

QString FormatFloat(QStringView format, double valeur, const TFormatSettings& r) {
  if (format.isEmpty() || std::isnan(valeur) || std::isinf(valeur)) return FloatToStr(valeur, r);
  const QList<QStringView> sections = SectionsFormat(format);
  const bool sectionNegative = sections.size() > 1 && !sections[1].isEmpty();
  const bool sectionZero = sections.size() > 2 && !sections[2].isEmpty();
  const QStringView section = valeur < 0 && sectionNegative ? sections[1] : sections[0];
  bool negatif = false, nul = false;
  // An empty positive section asks for the general format, zero keeping its own section.
  if (section.isEmpty())
    return valeur == 0 && sectionZero ? AppliquerSection(sections[2], 0.0, r, negatif, nul) : FloatToStr(valeur, r);
  QString texte = AppliquerSection(section, valeur, r, negatif, nul);
  if (nul && sectionZero) return AppliquerSection(sections[2], 0.0, r, negatif, nul);
  if (negatif && !(valeur < 0 && sectionNegative)) texte.prepend(u'-');
  return texte;
}
