#pragma once
// Editing of a telephone number typed in a field: the digits are laid out from the right in a template of digit
// places and literal separators ("99 99 99 99 99 99" gives 01 23 45 67 89), and the caret stays after the same
// digit whatever separators come and go. Digits of other scripts count as digits and are turned into 0-9.

#include <QString>
#include <cstdint>

// "0" to "9", or beyond the first 256 code points a decimal digit of another script.
bool EstChiffreTelephone(QChar c);
// The digit 0-9 of a digit of any script.
QChar ChiffreAscii(QChar c);

// The template of a mask: its first field without "!"; its number of digit places (AMax unchanged when none).
QString ModeleTelephone(const QString& AMasque, int32_t& AMax);

int32_t NombreChiffres(const QString& ATexte, int32_t ALongueur);
// The caret position just after the ANombre-th digit and the separators that follow it.
int32_t PositionApresChiffres(const QString& ATexte, int32_t ANombre);

// The digits of the text (0-9) laid out in the template from the right; digits beyond AMax follow at the end.
QString DisposerTelephone(const QString& ATexte, const QString& AModele, int32_t AMax);

enum class TResultatSaisieTelephone : uint8_t { Accepte, Ignore, CaractereInterdit, LongueurMax };

// A typed character at the caret, the selection [ADebutSelection, +ALongueurSelection) deleted first: a digit
// is inserted when the limit allows; a space or punctuation is dropped silently.
TResultatSaisieTelephone SaisirTelephone(QString& ATexte, int32_t& ACurseur, int32_t ADebutSelection,
                                         int32_t ALongueurSelection, QChar ACaractere, const QString& AModele,
                                         int32_t AMax);

// Backspace (AVersLaGauche) or Delete at the caret: one digit and the separators up to it, the whole group with
// ACtrl, or the selection. The text is laid out again and the caret placed after the same digits.
void EffacerTelephone(QString& ATexte, int32_t& ACurseur, int32_t ADebutSelection, int32_t ALongueurSelection,
                      bool AVersLaGauche, bool ACtrl, const QString& AModele, int32_t AMax);

// A pasted text in place of the selection: only its digits, while the total stays within AMax.
struct TCollageTelephone {
  bool CaractereInterdit = false;
  bool LongueurMax = false;
};
TCollageTelephone CollerTelephone(QString& ATexte, int32_t& ACurseur, int32_t ADebutSelection,
                                  int32_t ALongueurSelection, const QString& AColle, const QString& AModele,
                                  int32_t AMax);
