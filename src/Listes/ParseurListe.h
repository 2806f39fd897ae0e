#pragma once
// The list parser: given what the user typed in a list and the cells of the column the list is sorted on (in
// display order), chooses the row to move to. It reads numbers, times, durations, values with a unit text,
// dates and texts, and falls back to the nearest row before the typed value when nothing matches.

#include "Listes/Grille/TypesListeTalmeo.h"

#include <QList>
#include <QString>
#include <cstdint>

// How a row matched.
enum class TypeMethodeParseur : uint8_t {
  apValeur,              // equal value
  apValeurPresque,       // first greater value
  apValeurTexte,
  apValeurTextePresque,  // first greater value of a value-with-text column
  apStartsWith,          // the row's text starts with the typed text
  apOrd,                 // nearest text at the first differing character
  apPire                 // no match: the nearest row before
};

struct TMatchParse {
  TypeMethodeParseur Methode = TypeMethodeParseur::apPire;
  // 4 exact or prefix, 3 approximate value, 1 fallback, 0 none.
  uint8_t Ponderation = 0;
  // The grid row of the matched cell, -1 for none.
  int32_t Index = -1;
  double Distance = 0;
  // For apOrd: the position (from 1) of the first differing character.
  int32_t Profondeur = 0;
  // The typed text sorts before the matched row.
  bool Avant = true;
  TypeDrawCell TypeCell = TypeDrawCell::dwDefault;
};

// Only the first characters of the typed text count.
inline constexpr int32_t cLongueurMaxRechercheListe = 20;

// ACellules: the column's cells in display order, each with its grid position; ATypeCell: the column's kind.
TMatchParse ParserListe(const QString& ARecherche, QList<TypeInfosCell>& ACellules, TypeDrawCell ATypeCell);
