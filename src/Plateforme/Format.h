#pragma once
// Delphi's Format and the number texts that messages depend on, with the run-time library's rules:
// "%" [index ":"] ["-"] [width] ["." precision] type, types d u e f g n m p s x (either case), "*" taking a width,
// precision or index from the arguments, and "%%". %x is upper case; %.Nd pads with zeros; floating types use the
// decimal separator of the format settings and round half away from zero on the decimal digits.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <initializer_list>

// One argument of Format (Delphi's TVarRec): it keeps the kind of the value, which decides what a type accepts.
class TVarRec {
 public:
  enum class Genre : uint8_t { Entier, Entier64, Flottant, Chaine, Caractere, Pointeur, Booleen };

  TVarRec(bool b) : FGenre(Genre::Booleen), FEntier(b) {}
  TVarRec(short i) : FGenre(Genre::Entier), FEntier(i) {}
  TVarRec(unsigned short i) : FGenre(Genre::Entier), FEntier(i) {}
  TVarRec(int i) : FGenre(Genre::Entier), FEntier(i) {}
  TVarRec(unsigned int i) : FGenre(Genre::Entier64), FEntier(i) {}
  TVarRec(long i) : FGenre(Genre::Entier64), FEntier(i) {}
  TVarRec(unsigned long i) : FGenre(Genre::Entier64), FEntier(static_cast<int64_t>(i)), FNonSigne(true) {}
  TVarRec(long long i) : FGenre(Genre::Entier64), FEntier(i) {}
  TVarRec(unsigned long long i) : FGenre(Genre::Entier64), FEntier(static_cast<int64_t>(i)), FNonSigne(true) {}
  TVarRec(double d) : FGenre(Genre::Flottant), FFlottant(d) {}
  TVarRec(float d) : FGenre(Genre::Flottant), FFlottant(d) {}
  TVarRec(const QString& s) : FGenre(Genre::Chaine), FChaine(s) {}
  TVarRec(QStringView s) : FGenre(Genre::Chaine), FChaine(s.toString()) {}
  TVarRec(const char* s) : FGenre(Genre::Chaine), FChaine(QString::fromUtf8(s)) {}
  TVarRec(const char16_t* s) : FGenre(Genre::Chaine), FChaine(QString::fromUtf16(s)) {}
  TVarRec(QChar c) : FGenre(Genre::Caractere), FChaine(c) {}
  TVarRec(char16_t c) : FGenre(Genre::Caractere), FChaine(QChar(c)) {}
  TVarRec(const void* p) : FGenre(Genre::Pointeur), FEntier(static_cast<int64_t>(reinterpret_cast<uintptr_t>(p))) {}

  Genre GetGenre() const { return FGenre; }
  int64_t Entier() const { return FEntier; }
  bool NonSigne() const { return FNonSigne; }
  double Flottant() const { return FFlottant; }
  const QString& Chaine() const { return FChaine; }

 private:
  Genre FGenre;
  int64_t FEntier = 0;
  bool FNonSigne = false;
  double FFlottant = 0;
  QString FChaine;
};

// The locale settings that number, currency and date texts use. The defaults are those of a French workstation.
struct TFormatSettings {
  QChar DecimalSeparator = u',';
  QChar ThousandSeparator = QChar(0x00A0);
  QString CurrencyString = QStringLiteral("€");
  uint8_t CurrencyFormat = 3;     // 0 "€1", 1 "1€", 2 "€ 1", 3 "1 €"
  uint8_t NegCurrFormat = 8;      // 8 "-1 €"
  uint8_t CurrencyDecimals = 2;
  QChar DateSeparator = u'/';
  QChar TimeSeparator = u':';
  QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");
  QString LongDateFormat = QStringLiteral("dddd d MMMM yyyy");
  QString ShortTimeFormat = QStringLiteral("hh:mm");
  QString LongTimeFormat = QStringLiteral("hh:mm:ss");
  QString TimeAMString;
  QString TimePMString;
  // Day names from Sunday (index 0) to Saturday; month names from January.
  std::array<QString, 7> ShortDayNames = {QStringLiteral("dim."), QStringLiteral("lun."), QStringLiteral("mar."),
                                          QStringLiteral("mer."), QStringLiteral("jeu."), QStringLiteral("ven."),
                                          QStringLiteral("sam.")};
  std::array<QString, 7> LongDayNames = {QStringLiteral("dimanche"), QStringLiteral("lundi"),
                                         QStringLiteral("mardi"),    QStringLiteral("mercredi"),
                                         QStringLiteral("jeudi"),    QStringLiteral("vendredi"),
                                         QStringLiteral("samedi")};
  std::array<QString, 12> ShortMonthNames = {
      QStringLiteral("janv."), QStringLiteral("févr."), QStringLiteral("mars"), QStringLiteral("avr."),
      QStringLiteral("mai"),   QStringLiteral("juin"),  QStringLiteral("juil."), QStringLiteral("août"),
      QStringLiteral("sept."), QStringLiteral("oct."),  QStringLiteral("nov."), QStringLiteral("déc.")};
  std::array<QString, 12> LongMonthNames = {
      QStringLiteral("janvier"), QStringLiteral("février"),  QStringLiteral("mars"),     QStringLiteral("avril"),
      QStringLiteral("mai"),     QStringLiteral("juin"),     QStringLiteral("juillet"),  QStringLiteral("août"),
      QStringLiteral("septembre"), QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};

  static TFormatSettings Francais() { return {}; }
  // The settings of the numbers that files and streams carry: "." as decimal separator, no thousands separator.
  static const TFormatSettings& PointDecimal();
};

// The program-wide settings (Delphi's global FormatSettings).
TFormatSettings& FormatSettings();

QString Format(QStringView format, std::initializer_list<TVarRec> arguments);
QString Format(QStringView format, std::initializer_list<TVarRec> arguments, const TFormatSettings& reglages);

// A floating value as decimal digits (Delphi's TFloatRec): Value = 0.Chiffres × 10^Exposant.
struct TDecimalFlottant {
  int Exposant = 0;       // for NaN 0x7FFF with Special, for infinities 0x7FFF and Negatif
  bool Negatif = false;
  bool Special = false;   // NaN or infinity
  QByteArray Chiffres;    // '0'..'9', at most 17, no trailing zeros; empty for zero
};

// Rounds Value to at most APrecision significant digits (capped at 17) and at most ADecimales digits after the
// decimal point, halves away from zero.
TDecimalFlottant FloatToDecimal(double valeur, int precision, int decimales = 9999);

enum class TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Delphi's FloatToStrF: APrecision significant digits, ADigits as each format reads it.
QString FloatToStrF(double valeur, TFloatFormat format, int precision, int chiffres,
                    const TFormatSettings& reglages = FormatSettings());
// FloatToStrF's fixed form, grouped by separateurMilliers unless null, with separators given apart from the
// settings: for callers that would otherwise copy the settings to change one of them.
QString FloatToStrFixe(double valeur, int precision, int chiffres, QChar separateurDecimal, QChar separateurMilliers);
// Delphi's FloatToStr: general format, 15 significant digits.
QString FloatToStr(double valeur, const TFormatSettings& reglages = FormatSettings());
// Delphi's FormatFloat: up to three sections "positive;negative;zero"; placeholders "0" (always written) and "#"
// (written when significant); "." the decimal separator (written only before a decimal digit); "," anywhere before
// it groups thousands; "E+", "E-", "e+", "e-" followed by "0"s the exponent; texts between quotes and any other
// character as they stand. Halves round away from zero. An empty format, or an empty positive section for the
// value, gives FloatToStr.
QString FormatFloat(QStringView format, double valeur, const TFormatSettings& reglages = FormatSettings());
