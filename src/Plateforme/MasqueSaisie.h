#pragma once
// Edit masks of the form toolkit, for formatting stored values for display (FormatMaskText).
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

QString FormatMaskText(const QString& masque, const QString& valeur);
