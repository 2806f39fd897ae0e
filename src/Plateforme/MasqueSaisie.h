#pragma once
// Edit masks of the form toolkit, for formatting stored values for display (FormatMaskText) and for editing a
// value position by position (TEditeurMasque).
//
// A mask has up to three fields separated by ";": the format, whether the value carries the literal characters
// ("0": it does not) and the blank character of an edit control. In the format:
//   "!"             the value fills the positions from the right: missing leading positions become spaces;
//   ">" "<" "<>"    upper case, lower case, case unchanged for the characters that follow;
//   "L" "l" "A" "a" "C" "c" "0" "9" "#"  one position of the value (required or optional alike here);
//   "\"             the next character is a literal;
//   ":" "/"         the time and date separators of the format settings;
//   "_"             a space;
//   anything else   a literal, copied as it stands.
// Missing positions are spaces (not the edit control's blank). Characters of the value beyond the positions
// are kept: in front of the text when filling from the right, at its end otherwise.

#include <QString>
#include <vector>

QString FormatMaskText(const QString& masque, const QString& valeur);

// The text of a masked field while it is edited: literals stand in place, each position holds a character or the
// blank character. What a position accepts: "0" a digit (required), "9" a digit or a space, "#" a digit, a sign or
// a space, "L" a letter (required), "l" a letter, "A" a letter or a digit (required), "a" a letter or a digit, "C"
// any character (required), "c" any character. The caret is a position in the text; typing skips literals.
class TEditeurMasque {
 public:
  explicit TEditeurMasque(const QString& masque);

  // The text shown: literals, characters typed and blanks.
  const QString& Texte() const { return FTexte; }
  QChar Blanc() const { return FBlanc; }
  // The value: with or without the literals as the mask says, the positions left blank as spaces, trimmed at
  // both ends; empty when no position is filled. A blank character that a position accepts is still a blank.
  QString Valeur() const;
  void SetValeur(const QString& valeur);
  // The text with its literals, the positions left blank as spaces, untrimmed: each character stays in place.
  QString TexteBlancsEnEspaces() const;
  // Every required position holds a character.
  bool EstComplet() const { return PremierePositionManquante() < 0; }
  // The first required position still blank, or -1.
  int32_t PremierePositionManquante() const;
  // The first position at or after ACurseur, or the text's length when none.
  int32_t PositionSuivante(int32_t ACurseur) const;

  // Types ACaractere at the first position at or after ACurseur; answers false (nothing changed) when the
  // position does not accept it or there is none. The caret then stands at the next position.
  bool Saisir(QChar ACaractere, int32_t& ACurseur);
  // Backspace: blanks the position before the caret and moves the caret there.
  void EffacerAvant(int32_t& ACurseur);
  // Delete: blanks the position at or after the caret; the caret stays.
  void EffacerApres(int32_t ACurseur);
  // Pastes a text from the caret, character by character; refused characters are skipped.
  void Coller(const QString& ATexte, int32_t& ACurseur);

 private:
  struct Element {
    QChar Genre;  // the position's character in the format, or null for a literal
    QChar Litteral;
    int8_t Casse;  // 0 unchanged, 1 upper, -1 lower
  };
  bool Accepte(const Element& AElement, QChar ACaractere) const;

  std::vector<Element> FElements;
  QString FTexte;
  std::vector<bool> FRempli;
  QChar FBlanc = u'_';
  bool FParLaDroite = false;
  bool FAvecLitteraux = true;
};
