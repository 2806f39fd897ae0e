#pragma once
// The rules of the number field, without a window: a value of one of four kinds (integer, decimal, hours and
// minutes coded as hundredths, time of day), its bounds, the text that shows it, the text rewritten after each
// keystroke (with the caret and the refused input to explain), the keys that are not digits, and the steps of the
// arrow, page and wheel keys. The field (QzNumericEdit.h) shows what this answers.
//
// No value is NaN. Caret positions count the characters before the caret (0 at the start).

#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <limits>

class QLocale;

ORQ_TEXTE(QzComCtrls_RS_IntegerCharMinus, "Seuls les chiffres et le signe - sont autorisés")
ORQ_TEXTE(QzComCtrls_RS_IntegerChar, "Seuls les chiffres sont autorisés")
ORQ_TEXTE(QzComCtrls_RS_NumbersAndChars, "Seuls les chiffres et les caractères \"%s\" sont autorisés")
ORQ_TEXTE(QzComCtrls_RS_HoursValue, "Les valeurs saisies ne doivent pas dépasser %d%s%d")
ORQ_TEXTE(QzComCtrls_RS_BadRangeValue, "Les valeurs saisies doivent être comprises entre %s et %s")
ORQ_TEXTE(QzComCtrls_RS_TimePrecision, "Le nombre de minutes est limité à 59")
ORQ_TEXTE(QzComCtrls_RS_ValuePrecision, "La partie fractionnaire est limitée à %d chiffres")

enum class TInputError : uint8_t { ieBadChar, ieBadRange, ieDoublePrecision, ieLimitLength };
ORQ_ENUM(TInputError, ieBadChar, ieBadRange, ieDoublePrecision, ieLimitLength)
using TInputErrors = EnumSet<TInputError>;

enum class TypeValueType : uint8_t { vtInteger, vtFloat, vtHours, vtTime };

// The separators of the user's locale.
struct TSeparateursLocale {
  QChar Decimal = u',';
  QChar Heure = u':';
  static TSeparateursLocale De(const QLocale& ALocale);
};

// The text after a change, where the caret goes, how many characters after it are selected, what was refused.
struct TSaisieNormalisee {
  QString Texte;
  int32_t Curseur = 0;
  int32_t LongueurSelection = 0;
  TInputErrors Erreurs;
};

// What a typed character that is not a digit does.
struct TToucheNumerique {
  enum class Action : uint8_t { Laisser, Consommer, Remplacer };
  Action Effet = Action::Laisser;
  // Consommer: the new text when it changes, and the caret.
  bool TexteModifie = false;
  QString Texte;
  int32_t Curseur = -1;  // -1: the caret stays
  // Remplacer: the character typed instead.
  QChar Caractere;
  bool Signaler = false;
  TInputErrors Erreurs;
};

class TModeleNumerique {
 public:
  static constexpr double LimiteValeur = 9999999999.0;
  static constexpr double SansValeur = std::numeric_limits<double>::quiet_NaN();

  explicit TModeleNumerique(const TSeparateursLocale& ALocale);

  const TSeparateursLocale& Locale() const { return FLocale; }
  double MinValue() const { return FMin; }
  double MaxValue() const { return FMax; }
  // Stored within ±LimiteValeur, the digits of the whole part counted again; the caller applies the value again.
  void SetMinValue(double AValeur);
  void SetMaxValue(double AValeur);
  TypeValueType ValueType() const { return FType; }
  // Hours and times take the locale's time separator, two decimals shown, and 23:59 as maximum for a time.
  void SetValueType(TypeValueType AType);
  int32_t Decimal() const { return FDecimal; }
  void SetDecimal(int32_t ADecimal);
  bool ShowDigits() const { return FShowDigits; }
  void SetShowDigits(bool AValeur) { FShowDigits = AValeur; }
  QChar CustomSeparator() const { return FCustomSeparator; }
  // False, and nothing stored, for a character that cannot be the separator.
  bool SetCustomSeparator(QChar ASeparateur);
  double Increment = 1.0;
  double LargeIncrement = 10.0;  // kept for the settings; no key uses it
  int32_t NbChiffresEntiers() const { return FNbChiffresEntiers; }

  bool SansBornes() const { return FMin == 0 && FMax == 0; }
  // MaxValue when it bounds anything (above MinValue), else the largest value.
  double Plafond() const { return FMax > FMin ? FMax : LimiteValeur; }
  bool NegatifAutorise() const { return SansBornes() || FMin < 0; }
  QChar Separateur() const;
  bool EstSeparateur(QChar c) const;
  bool EstHoraire() const { return FType == TypeValueType::vtHours || FType == TypeValueType::vtTime; }

  // The value kept (NaN for none), and the one answered: within the bounds, 0 or MinValue for none.
  double Valeur() const { return FValeur; }
  void SetValeurSeule(double AValeur) { FValeur = AValeur; }
  double Value() const;
  int32_t Hours() const;
  int32_t Minutes() const;

  QString FormaterValeur(double AValeur) const;
  bool EssayerLireValeur(const QString& ATexte, double& AValeur) const;
  // The text of no value: "00:00" for a time, "0:0" or "0:00" for hours, empty otherwise.
  QString TexteSansValeur() const;

  // A value brought to the kind's rules and bounds, kept, and its text; AErreurs gets what was changed.
  QString AppliquerValeur(double AValeur, TInputErrors& AErreurs);
  // The text rewritten after a change; the value is read from it (NaN when it does not convert).
  TSaisieNormalisee Normaliser(const QString& ATexte, int32_t ACurseur);
  // A typed character other than a digit, with the selection's start and the caret.
  TToucheNumerique Touche(const QString& ATexte, int32_t ADebutSelection, int32_t ACurseur, QChar ACaractere) const;

  void CalculerNbChiffres();

  // The step of the keys: a unit of the last decimal when the caret stands after the separator.
  double Pas(const QString& ATexte, int32_t ACurseur) const;
  double Monter(double AValeur, double APas) const;
  double Descendre(double AValeur, double APas) const;
  // A stepped value within the bounds (±LimiteValeur without bounds).
  double Borner(double AValeur) const;

  QString MessageCaracteres() const;
  QString MessagePlage() const;
  QString MessagePrecision() const;
  // The messages of the errors, each followed by a line break.
  QString MessageErreurs(TInputErrors AErreurs) const;
  // The widest text of the field, for its automatic width.
  QString ModeleLargeur() const;

 private:
  TSeparateursLocale FLocale;
  double FMin = 0;
  double FMax = 0;
  double FValeur = 0;
  TypeValueType FType = TypeValueType::vtInteger;
  int32_t FDecimal = 2;
  bool FShowDigits = false;
  QChar FCustomSeparator;
  int32_t FNbChiffresEntiers = 0;
};
