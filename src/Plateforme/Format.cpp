/*
 * Writes numbers and format strings as text, with configurable separators and currency layouts. A
 * double is first reduced by FloatToDecimal to a sign, a decimal exponent and rounded digits
 * without trailing zeros; FormatFixe or FormatExposant then lays those digits out, and FloatToStrF
 * chooses between them and adds the currency. Format scans its string once, taking arguments in
 * order unless an index moves the cursor, and sends floating values through FloatToStrF. A
 * malformed string, a missing argument or one of the wrong kind raises EConvertError.
 */
#include "Plateforme/Format.h"

#include "Plateforme/Exceptions.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Seventeen significant digits tell any two doubles apart; the offsets and copy sizes in
// FloatToDecimal rest on this count.
constexpr int PrecisionMaximaleDouble = 17;

[[noreturn]] void LeverFormatIncorrect(QStringView format) {
  throw EConvertError(QStringLiteral("Format '%1' incorrect ou incompatible avec l'argument").arg(format));
}

[[noreturn]] void LeverArgumentManquant(QStringView format) {
  throw EConvertError(QStringLiteral("Aucun argument pour le format '%1'").arg(format));
}

// Adds one unit at the last digit of a run of decimal digits; answers True on a carry out of the first digit.
bool IncrementerChiffres(char* chiffres, int nombre) {
  // 129 becomes 130 and answers False; 999 becomes 000 and answers True, leaving the caller to
  // write the leading 1 and raise the exponent.
  for (int i = nombre - 1; i >= 0; --i) {
    if (chiffres[i] < '9') {
      ++chiffres[i];
      return false;
    }
    chiffres[i] = '0';
  }
  return true;
}

// The sign is not counted in minimum: 5 with a minimum of 3 and an explicit plus gives +005, and
// -12 gives -012.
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
  // NaN and infinity share this exponent; only NaN carries digits.
  if (d.Exposant == 0x7FFF && !d.Chiffres.isEmpty()) return QStringLiteral("NAN");
  return d.Negatif ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString FormatExposant(const TDecimalFlottant& d, int precision, int minimumChiffres, bool completerZeros,
                       bool plusExplicite, QChar separateur) {
  QByteArray chiffres = d.Chiffres.isEmpty() ? QByteArray("0") : d.Chiffres;
  // FloatToDecimal strips trailing zeros, so they are put back here: 1.5 at precision 4 has digits
  // 15 and is written from 1500.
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
  // The digits stand for 0.ddd times a power of ten, while this notation puts one digit before the
  // separator, hence the minus 1.
  s += ChiffresExposant(d.Chiffres.isEmpty() ? 0 : d.Exposant - 1, minimumChiffres, plusExplicite);
  return s;
}

// The digit at position of the digits, a zero beyond them.
QChar ChiffreA(const TDecimalFlottant& d, qsizetype position) {
  // A negative position is a zero between the separator and the first digit: 0.05 has exponent -1,
  // so its first decimal asks for position -1 and its second for position 0, the 5.
  return position >= 0 && position < d.Chiffres.size() ? QChar(d.Chiffres[position]) : QChar(u'0');
}

// The digits already rounded to the decimals, written with its sign when avecSigne. Each character goes in place
// into the string's room, made once to the longest the number can be: appended one by one, each cost a call.
QString FormatFixe(const TDecimalFlottant& d, int decimales, QChar separateurMilliers, QChar separateurDecimal,
                   bool avecSigne) {
  const int entiers = std::max(d.Exposant, 1);
  decimales = std::max(decimales, 0);
  // Sign, integer digits, thousands separators, decimal separator, decimals: 1234567.5 with two
  // decimals gets 1 + 7 + 2 + 1 + 2 = 13 characters. A new character in the layout needs its room
  // here, since the writes below are unchecked.
  QString s(1 + entiers + (entiers - 1) / 3 + 1 + decimales, Qt::Uninitialized);
  QChar* p = s.data();
  if (avecSigne && d.Negatif) *p++ = u'-';
  if (d.Exposant <= 0) *p++ = u'0';
  for (int i = 0; i < d.Exposant; ++i) {
    // A separator goes where a multiple of three digits remains: with seven digits, before
    // positions 1 and 4.
    if (i > 0 && !separateurMilliers.isNull() && (d.Exposant - i) % 3 == 0) *p++ = separateurMilliers;
    *p++ = ChiffreA(d, i);
  }
  if (decimales > 0) {
    *p++ = separateurDecimal;
    for (int i = 0; i < decimales; ++i) *p++ = ChiffreA(d, d.Exposant + i);
  }
  s.truncate(p - s.constData());
  return s;
}

// Expects nombre without its sign, since each negative layout places the minus or the parentheses
// itself.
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
    // Layout 8 and any value outside the list end here.
    default: return u'-' + nombre + u' ' + m;
  }
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings reglages;
  return reglages;
}

// A nonzero finite value comes back as 0.Chiffres times ten to Exposant: 1234.5 gives 12345 and 4.
// Rounding is half up on the 17 decimal digits, not on the binary value: 2.675 reads
// 2.6749999999999998 and gives 2.67 at two decimals, while 0.125 gives 0.13.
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
  // Negative zero also compares equal to 0, so its sign is not looked at.
  if (valeur == 0) return d;

  // "d.dddddddddddddddde±XX": the digits printf's "%.16e" gives, without its locale and stream machinery.
  char tampon[40];
  // The absolute value and the fixed precision keep each part at a known offset: first digit at 0,
  // sixteen more from 2, the exponent's sign at 19 and its digits from 20.
  const char* fin =
      std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific, 16).ptr;
  char chiffres[PrecisionMaximaleDouble];
  chiffres[0] = tampon[0];
  std::memcpy(chiffres + 1, tampon + 2, PrecisionMaximaleDouble - 1);
  int exposant = 0;
  std::from_chars(tampon + 20, fin, exposant);
  d.Exposant = (tampon[19] == '-' ? -exposant : exposant) + 1;
  d.Negatif = valeur < 0;

  if (precision > PrecisionMaximaleDouble) precision = PrecisionMaximaleDouble;
  // The tighter of the two bounds wins: 1234.5 has exponent 4, so two decimals allow 6 digits at
  // most. A decimales of 9999 or more lifts the second bound, and the long long sum cannot
  // overflow.
  const long long limite = decimales >= 9999 ? precision : std::min<long long>(precision, 0LL + d.Exposant + decimales);
  // The first digit lies too far right to round up into the last decimal: 0.004 at one decimal has
  // exponent -2 and limit -1.
  if (limite < 0) return TDecimalFlottant{};
  int nombre = PrecisionMaximaleDouble;
  if (limite < nombre) {
    nombre = static_cast<int>(limite);
    // At limit 0 the first digit alone decides: 0.06 at one decimal becomes digit 1 with the
    // exponent raised from -1 to 0, that is 0.1. A full carry ends the same way: 9.99 at one
    // decimal becomes digit 1 with exponent 2, that is 10.
    if (chiffres[nombre] >= '5' && (nombre == 0 || IncrementerChiffres(chiffres, nombre))) {
      chiffres[0] = '1';
      nombre = 1;
      ++d.Exposant;
    }
  }
  while (nombre > 0 && chiffres[nombre - 1] == '0') --nombre;
  // A value rounded away comes back as zero does, so the minus of -0.001 at two decimals is not
  // carried over.
  if (nombre == 0) return TDecimalFlottant{};
  d.Chiffres = QByteArray(chiffres, nombre);
  return d;
}

namespace {

// FloatToDecimal caps its digits at 17, but the 18 let through here still counts where callers
// compare the exponent with the precision: integer parts of 18 digits stay in fixed form.
int PrecisionFloatToStrF(int precision) { return std::clamp(precision, 1, PrecisionMaximaleDouble + 1); }

QString FormeGeneraleOuExposant(double valeur, bool exposant, int precision, int chiffres, QChar separateur) {
  const TDecimalFlottant d = FloatToDecimal(valeur, precision);
  if (d.Special) return TexteSpecial(d);
  if (exposant) return FormatExposant(d, precision, std::clamp(chiffres, 0, 4), true, true, separateur);
  if (d.Chiffres.isEmpty()) return QStringLiteral("0");
  // Up to three zeros may follow the separator: 0.0001 has exponent -3 and stays fixed, 0.00001
  // has -4 and becomes 1E-5 when chiffres is 0.
  if (d.Exposant > precision || d.Exposant < -3)
    return FormatExposant(d, precision, std::clamp(chiffres, 0, 4), false, false, separateur);
  // Just the decimals that exist are written: 12.5 has three digits and exponent 2, hence one
  // decimal; 1200 has two digits and exponent 4, hence none.
  return FormatFixe(d, static_cast<int>(std::max<qsizetype>(0, d.Chiffres.size() - d.Exposant)), QChar(), separateur,
                    true);
}

}  // namespace

QString FloatToStrFixe(double valeur, int precision, int chiffres, QChar separateurDecimal, QChar separateurMilliers) {
  precision = PrecisionFloatToStrF(precision);
  const int decimales = std::clamp(chiffres, 0, 18);
  const TDecimalFlottant d = FloatToDecimal(valeur, precision, decimales);
  if (d.Special) return TexteSpecial(d);
  // An integer part longer than the precision ends in exponent notation, without thousands
  // separators: 1e18 at precision 18 gives 1E18.
  if (d.Exposant > precision) return FormeGeneraleOuExposant(valeur, false, precision, 0, separateurDecimal);
  return FormatFixe(d, decimales, separateurMilliers, separateurDecimal, true);
}

QString FloatToStrF(double valeur, TFloatFormat format, int precision, int chiffres, const TFormatSettings& r) {
  precision = PrecisionFloatToStrF(precision);
  switch (format) {
    case TFloatFormat::ffGeneral:
    case TFloatFormat::ffExponent:
      return FormeGeneraleOuExposant(valeur, format == TFloatFormat::ffExponent, precision, chiffres,
                                     r.DecimalSeparator);
    case TFloatFormat::ffFixed: return FloatToStrFixe(valeur, precision, chiffres, r.DecimalSeparator, QChar());
    case TFloatFormat::ffNumber:
      return FloatToStrFixe(valeur, precision, chiffres, r.DecimalSeparator, r.ThousandSeparator);
    case TFloatFormat::ffCurrency: break;
  }
  const int decimales = std::clamp(chiffres, 0, 18);
  const TDecimalFlottant d = FloatToDecimal(valeur, precision, decimales);
  // Special values and those too large for the precision are written without the currency.
  if (d.Special || d.Exposant > precision)
    return FloatToStrFixe(valeur, precision, chiffres, r.DecimalSeparator, QChar());
  return AppliquerMonnaie(FormatFixe(d, decimales, r.ThousandSeparator, r.DecimalSeparator, false), d.Negatif, r);
}

QString FloatToStr(double valeur, const TFormatSettings& r) {
  // Fifteen digits hide the binary residue: 0.1 + 0.2 shows as 0.3, where seventeen would show
  // 0.30000000000000004.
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
    // A star takes its number from the arguments before the value itself: "%*d" with 5 and 42
    // writes 42 in a width of 5.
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
        // Tested at each digit, so v cannot overflow however long the number is, and the cast to
        // int keeps its value.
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
        // The index also moves the cursor for what follows: "%1:s %s" takes arguments 1 and 2, not
        // 1 and 0.
        prochain = valeur;
      } else {
        largeur = valeur;
      }
    }
    // After an index, or when nothing was read, the minus and the width are still to come:
    // "%0:-8d" gets its left alignment and its 8 here.
    if (largeur < 0 || i == debut) {
      if (i < n && format[i] == u'-') {
        aGauche = true;
        ++i;
      }
      if (lireNombre(valeur)) largeur = valeur;
    }
    if (i < n && format[i] == u'.') {
      ++i;
      // A point with no number means precision 0, not the default: "%.f" writes no decimals.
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
          // Narrowed to 32 bits first, so that a plain integer -1 gives 4294967295 and not the
          // 64-bit maximum.
          absolu = g == TVarRec::Genre::Entier ? static_cast<uint32_t>(a.Entier()) : static_cast<uint64_t>(a.Entier());
        } else {
          negatif = a.Entier() < 0;
          // Negated as unsigned, because the smallest 64-bit integer has no positive counterpart.
          absolu = negatif ? 0 - static_cast<uint64_t>(a.Entier()) : static_cast<uint64_t>(a.Entier());
        }
        texte = QString::number(absolu);
        while (texte.size() < precision) texte.prepend(u'0');
        // Added after the zeros, so the minus is not counted in the precision: "%.3d" with -5
        // gives -005.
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
        // For text the precision is a maximum length: "%.3s" keeps the first three characters.
        texte = precision >= 0 ? a.Chaine().left(precision) : a.Chaine();
        break;
      }
      case u'E':
      case u'F':
      case u'G':
      case u'N':
      case u'M': {
        // Integers are not converted: "%f" with an integer argument raises.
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
    // The width is a minimum; longer text is not cut.
    if (largeur > texte.size()) texte = aGauche ? texte.leftJustified(largeur) : texte.rightJustified(largeur);
    resultat += texte;
  }
  return resultat;
}

const TFormatSettings& TFormatSettings::PointDecimal() {
  static const TFormatSettings reglages = [] {
    TFormatSettings r;
    r.DecimalSeparator = u'.';
    // A null separator makes FormatFixe leave out the grouping, so 1234.5 under "%n" reads
    // 1234.50.
    r.ThousandSeparator = QChar();
    return r;
  }();
  return reglages;
}
