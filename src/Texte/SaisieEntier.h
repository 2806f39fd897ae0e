#pragma once
// The rules of a whole-number field: which keystrokes it takes and which texts it shows. The field holds a
// number within 32 bits (optionally bounded, optionally negative), an empty text when allowed, or the marker
// of an undefined value. A keystroke that would leave something else is refused; a text that arrives otherwise
// (a paste) and is not a number the field may show gives way to the digits of the last good value.

#include <QString>
#include <cstdint>
#include <optional>

class TReglesSaisieEntier {
 public:
  int32_t Min = 0;
  int32_t Max = 0;
  bool NegatifAutorise = false;
  QString TexteIndefini = QStringLiteral("XXX");
  // An empty text is accepted and means 0.
  bool VideAutorise = false;

  // A lower bound of at least 0 that differs from the upper one forbids the minus sign.
  void SetBornes(bool ANegatif, int32_t AMin, int32_t AMax);
  // Equal bounds accept every value.
  bool AvecBornes() const { return Min != Max; }
  bool DansBornes(int32_t AValeur) const { return !AvecBornes() || (Min <= AValeur && AValeur <= Max); }
  // The marker, ignoring case.
  bool EstIndefini(const QString& ATexte) const;

  // A minus sign only once and only first.
  static bool SigneValide(const QString& ATexte);
  // Not empty, digits and "-" only, the sign valid.
  static bool TexteNumerique(const QString& ATexte);
  // The value of a numeric text; none for a lone "-" and beyond 32 bits.
  static std::optional<int32_t> Valeur(const QString& ATexte);
  // With active bounds, a number no longer than the bound of its side written out (the upper one for a
  // positive value when it is positive, the lower one otherwise when it is negative).
  bool LongueurValide(const QString& ATexte) const;

  // AKey typed over the selection [ADebut, ADebut + ALongueur) of ATexte.
  static QString TexteApresFrappe(const QString& ATexte, QChar AKey, int32_t ADebut, int32_t ALongueur);
  // A digit, or "-" when allowed and not already outside the selection.
  bool CaractereAutorise(QChar AKey, const QString& ATexte, int32_t ADebut, int32_t ALongueur) const;
  // The text after the keystroke keeps a valid sign, a valid length and a 32-bit value.
  bool InsertionValide(QChar AKey, const QString& ATexte, int32_t ADebut, int32_t ALongueur) const;
  // The keystroke is taken; the marker is always typed over whole.
  bool FrappeAcceptee(QChar AKey, const QString& ATexte, int32_t ADebut, int32_t ALongueur) const;

  // After a change of the text: the text to show instead when it is not one the field may show (the digits of
  // AValeur), none to keep it; AValeur takes the new number, or 0 for an allowed empty text.
  std::optional<QString> Corriger(const QString& ATexte, int32_t& AValeur) const;
};
