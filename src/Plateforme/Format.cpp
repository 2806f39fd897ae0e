#include "Plateforme/Format.h"

#include "Plateforme/Exceptions.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int PrecisionMaximaleDouble = 17;

[[noreturn]] void LeverFormatIncorrect(QStringView format) {
  throw EConvertError(QStringLiteral("Format '%1' incorrect ou incompatible avec l'argument").arg(format));
}

[[noreturn]] void LeverArgumentManquant(QStringView format) {
  throw EConvertError(QStringLiteral("Aucun argument pour le format '%1'").arg(format));
}

// Adds one unit at the last digit of a run of decimal digits; answers True on a carry out of the first digit.
bool IncrementerChiffres(QByteArray& chiffres) {
  for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
    if (chiffres[i] < '9') {
      ++chiffres[i];
      return false;
    }
    chiffres[i] = '0';
  }
  return true;
}

QString ChiffresExposant(int exposant, int minimum, bool plusExplicite) {
  QString s;
  if (exposant < 0)
    s += u'-';
  else if (plusExplicite)
    s += u'+';
  QString n = QString::number(std::abs(exposant));
  while (n.size() < minimum) n.prepend(u'0');
  return s + n;
}

QString TexteSpecial(const TDecimalFlottant& d) {
  if (d.Exposant == 0x7FFF && !d.Chiffres.isEmpty()) return QStringLiteral("NAN");
  return d.Negatif ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString FormatExposant(const TDecimalFlottant& d, int precision, int minimumChiffres, bool completerZeros,
                       bool plusExplicite, QChar separateur) {
  QByteArray chiffres = d.Chiffres.isEmpty() ? QByteArray("0") : d.Chiffres;
  if (completerZeros)
    while (chiffres.size() < precision) chiffres.append('0');
  QString s;
  if (d.Negatif) s += u'-';
  s += QChar(chiffres[0]);
  if (chiffres.size() > 1) {
    s += separateur;
    s += QString::fromLatin1(chiffres.mid(1));
  }
  s += u'E';
  s += ChiffresExposant(d.Chiffres.isEmpty() ? 0 : d.Exposant - 1, minimumChiffres, plusExplicite);
  return s;
}

QString PartieEntiere(const TDecimalFlottant& d, QChar separateurMilliers) {
  QString entier;
  if (d.Exposant <= 0) {
    entier = QStringLiteral("0");
  } else {
    for (int i = 0; i < d.Exposant; ++i) entier += i < d.Chiffres.size() ? QChar(d.Chiffres[i]) : QChar(u'0');
  }
  if (separateurMilliers.isNull()) return entier;
  QString groupe;
  for (qsizetype i = 0; i < entier.size(); ++i) {
    if (i > 0 && (entier.size() - i) % 3 == 0) groupe += separateurMilliers;
    groupe += entier[i];
  }
  return groupe;
}

QString PartieDecimale(const TDecimalFlottant& d, int decimales) {
  QString s;
  for (int i = 0; i < decimales; ++i) {
    const qsizetype position = d.Exposant + i;
    s += (position >= 0 && position < d.Chiffres.size()) ? QChar(d.Chiffres[position]) : QChar(u'0');
  }
  return s;
}

QString FormatFixe(double valeur, int precision, int decimales, QChar separateurMilliers,
                   const TFormatSettings& reglages, bool& negatif) {
  const TDecimalFlottant d = FloatToDecimal(valeur, precision, decimales);
  negatif = d.Negatif;
  QString s = PartieEntiere(d, separateurMilliers);
  if (decimales > 0) s += reglages.DecimalSeparator + PartieDecimale(d, decimales);
  return s;
}

QString AppliquerMonnaie(const QString& nombre, bool negatif, const TFormatSettings& r) {
  const QString& m = r.CurrencyString;
  if (!negatif) {
    switch (r.CurrencyFormat) {
      case 0: return m + nombre;
      case 1: return nombre + m;
      case 2: return m + u' ' + nombre;
      default: return nombre + u' ' + m;
    }
  }
  switch (r.NegCurrFormat) {
    case 0: return u'(' + m + nombre + u')';
    case 1: return u'-' + m + nombre;
    case 2: return m + u'-' + nombre;
    case 3: return m + nombre + u'-';
    case 4: return u'(' + nombre + m + u')';
    case 5: return u'-' + nombre + m;
    case 6: return nombre + u'-' + m;
    case 7: return nombre + m + u'-';
    case 9: return u'-' + m + u' ' + nombre;
    case 10: return nombre + u' ' + m + u'-';
    case 11: return m + u' ' + nombre + u'-';
    case 12: return m + u' ' + u'-' + nombre;
    case 13: return nombre + u'-' + u' ' + m;
    case 14: return u'(' + m + u' ' + nombre + u')';
    case 15: return u'(' + nombre + u' ' + m + u')';
    default: return u'-' + nombre + u' ' + m;
  }
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings reglages;
  return reglages;
}

TDecimalFlottant FloatToDecimal(double valeur, int precision, int decimales) {
  TDecimalFlottant d;
  if (std::isnan(valeur)) {
    d.Special = true;
    d.Exposant = 0x7FFF;
    d.Chiffres = "NAN";
    return d;
  }
  if (std::isinf(valeur)) {
    d.Special = true;
    d.Exposant = 0x7FFF;
    d.Negatif = valeur < 0;
    return d;
  }
  if (valeur == 0) return d;

  char tampon[40];
  std::snprintf(tampon, sizeof tampon, "%.16e", std::fabs(valeur));
  QByteArray chiffres;
  chiffres.append(tampon[0]);
  chiffres.append(tampon + 2, PrecisionMaximaleDouble - 1);
  d.Exposant = std::atoi(tampon + 19) + 1;
  d.Negatif = valeur < 0;

  if (precision > PrecisionMaximaleDouble) precision = PrecisionMaximaleDouble;
  const long long limite = decimales >= 9999 ? precision : std::min<long long>(precision, 0LL + d.Exposant + decimales);
  if (limite < 0) return TDecimalFlottant{};
  const int n = static_cast<int>(limite);
  if (n < chiffres.size()) {
    const bool arrondirAuDessus = chiffres[n] >= '5';
    chiffres.truncate(n);
    if (arrondirAuDessus && (chiffres.isEmpty() || IncrementerChiffres(chiffres))) {
      chiffres = "1";
      ++d.Exposant;
    }
  }
  while (!chiffres.isEmpty() && chiffres.back() == '0') chiffres.chop(1);
  if (chiffres.isEmpty()) return TDecimalFlottant{};
  d.Chiffres = chiffres;
  return d;
}

QString FloatToStrF(double valeur, TFloatFormat format, int precision, int chiffres, const TFormatSettings& r) {
  if (precision > PrecisionMaximaleDouble + 1) precision = PrecisionMaximaleDouble + 1;
  if (precision < 1) precision = 1;
  if (format == TFloatFormat::ffGeneral || format == TFloatFormat::ffExponent) {
    const TDecimalFlottant d = FloatToDecimal(valeur, precision);
    if (d.Special) return TexteSpecial(d);
    if (format == TFloatFormat::ffExponent)
      return FormatExposant(d, precision, std::clamp(chiffres, 0, 4), true, true, r.DecimalSeparator);
    if (d.Chiffres.isEmpty()) return QStringLiteral("0");
    if (d.Exposant > precision || d.Exposant < -3)
      return FormatExposant(d, precision, std::clamp(chiffres, 0, 4), false, false, r.DecimalSeparator);
    QString s = d.Negatif ? QStringLiteral("-") : QString();
    s += PartieEntiere(d, QChar());
    const qsizetype decimales = d.Chiffres.size() - d.Exposant;
    if (decimales > 0) s += r.DecimalSeparator + PartieDecimale(d, static_cast<int>(decimales));
    return s;
  }
  const TDecimalFlottant essai = FloatToDecimal(valeur, precision, std::clamp(chiffres, 0, 18));
  if (essai.Special) return TexteSpecial(essai);
  if (essai.Exposant > precision) return FloatToStrF(valeur, TFloatFormat::ffGeneral, precision, 0, r);
  const int decimales = std::clamp(chiffres, 0, 18);
  bool negatif = false;
  const QChar milliers = format == TFloatFormat::ffFixed ? QChar() : r.ThousandSeparator;
  const QString nombre = FormatFixe(valeur, precision, decimales, milliers, r, negatif);
  if (format == TFloatFormat::ffCurrency) return AppliquerMonnaie(nombre, negatif, r);
  return negatif ? u'-' + nombre : nombre;
}

QString FloatToStr(double valeur, const TFormatSettings& r) {
  return FloatToStrF(valeur, TFloatFormat::ffGeneral, 15, 0, r);
}

QString Format(QStringView format, std::initializer_list<TVarRec> arguments) {
  return Format(format, arguments, FormatSettings());
}

QString Format(QStringView format, std::initializer_list<TVarRec> arguments, const TFormatSettings& r) {
  const TVarRec* args = arguments.begin();
  const qsizetype nbArgs = static_cast<qsizetype>(arguments.size());
  qsizetype prochain = 0;
  QString resultat;
  resultat.reserve(format.size() + 16);

  auto argument = [&](qsizetype index) -> const TVarRec& {
    if (index < 0 || index >= nbArgs) LeverArgumentManquant(format);
    return args[index];
  };
  auto entierEtoile = [&]() -> int {
    const TVarRec& a = argument(prochain++);
    if (a.GetGenre() != TVarRec::Genre::Entier) LeverFormatIncorrect(format);
    return static_cast<int>(a.Entier());
  };

  const qsizetype n = format.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = format[i];
    if (c != u'%') {
      resultat += c;
      ++i;
      continue;
    }
    ++i;
    if (i >= n) LeverFormatIncorrect(format);
    if (format[i] == u'%') {
      resultat += u'%';
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] type
    auto lireNombre = [&](int& valeur) -> bool {
      if (i < n && format[i] == u'*') {
        ++i;
        valeur = entierEtoile();
        return true;
      }
      if (i >= n || !format[i].isDigit()) return false;
      long long v = 0;
      while (i < n && format[i].isDigit()) {
        v = v * 10 + (format[i].unicode() - u'0');
        if (v > 0x7FFFFFFF) LeverFormatIncorrect(format);
        ++i;
      }
      valeur = static_cast<int>(v);
      return true;
    };
    int largeur = -1, precision = -1, valeur = 0;
    bool aGauche = false;
    const qsizetype debut = i;
    if (lireNombre(valeur)) {
      if (i < n && format[i] == u':') {
        ++i;
        prochain = valeur;
      } else {
        largeur = valeur;
      }
    }
    if (largeur < 0 || i == debut) {
      if (i < n && format[i] == u'-') {
        aGauche = true;
        ++i;
      }
      if (lireNombre(valeur)) largeur = valeur;
    }
    if (i < n && format[i] == u'.') {
      ++i;
      if (!lireNombre(precision)) precision = 0;
    }
    if (i >= n) LeverFormatIncorrect(format);
    const char16_t type = format[i].toUpper().unicode();
    ++i;
    const TVarRec& a = argument(prochain++);
    const TVarRec::Genre g = a.GetGenre();
    const bool entier = g == TVarRec::Genre::Entier || g == TVarRec::Genre::Entier64;
    QString texte;
    switch (type) {
      case u'D':
      case u'U': {
        if (!entier) LeverFormatIncorrect(format);
        bool negatif = false;
        uint64_t absolu = 0;
        if (type == u'U' || a.NonSigne()) {
          absolu = g == TVarRec::Genre::Entier ? static_cast<uint32_t>(a.Entier()) : static_cast<uint64_t>(a.Entier());
        } else {
          negatif = a.Entier() < 0;
          absolu = negatif ? 0 - static_cast<uint64_t>(a.Entier()) : static_cast<uint64_t>(a.Entier());
        }
        texte = QString::number(absolu);
        while (texte.size() < precision) texte.prepend(u'0');
        if (negatif) texte.prepend(u'-');
        break;
      }
      case u'X': {
        if (!entier) LeverFormatIncorrect(format);
        const uint64_t bits = g == TVarRec::Genre::Entier ? static_cast<uint32_t>(a.Entier())
                                                          : static_cast<uint64_t>(a.Entier());
        texte = QString::number(bits, 16).toUpper();
        while (texte.size() < precision) texte.prepend(u'0');
        break;
      }
      case u'P': {
        if (g != TVarRec::Genre::Pointeur) LeverFormatIncorrect(format);
        texte = QString::number(static_cast<uint64_t>(a.Entier()), 16).toUpper().rightJustified(16, u'0');
        break;
      }
      case u'S': {
        if (g != TVarRec::Genre::Chaine && g != TVarRec::Genre::Caractere) LeverFormatIncorrect(format);
        texte = precision >= 0 ? a.Chaine().left(precision) : a.Chaine();
        break;
      }
      case u'E':
      case u'F':
      case u'G':
      case u'N':
      case u'M': {
        if (g != TVarRec::Genre::Flottant) LeverFormatIncorrect(format);
        const double v = a.Flottant();
        switch (type) {
          case u'E':
            texte = FloatToStrF(v, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3, r);
            break;
          case u'F':
            texte = FloatToStrF(v, TFloatFormat::ffFixed, 18, precision < 0 ? 2 : precision, r);
            break;
          case u'G':
            texte = FloatToStrF(v, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 3, r);
            break;
          case u'N':
            texte = FloatToStrF(v, TFloatFormat::ffNumber, 18, precision < 0 ? 2 : precision, r);
            break;
          default:
            texte = FloatToStrF(v, TFloatFormat::ffCurrency, 18, precision < 0 ? r.CurrencyDecimals : precision, r);
            break;
        }
        break;
      }
      default:
        LeverFormatIncorrect(format);
    }
    if (largeur > texte.size()) texte = aGauche ? texte.leftJustified(largeur) : texte.rightJustified(largeur);
    resultat += texte;
  }
  return resultat;
}

namespace {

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
    const TDecimalFlottant d = FloatToDecimal(valeur, PrecisionMaximaleDouble, a.ChiffresDecimaux);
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

const TFormatSettings& TFormatSettings::PointDecimal() {
  static const TFormatSettings reglages = [] {
    TFormatSettings r;
    r.DecimalSeparator = u'.';
    r.ThousandSeparator = QChar();
    return r;
  }();
  return reglages;
}
