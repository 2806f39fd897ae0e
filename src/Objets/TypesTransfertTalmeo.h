#pragma once
// Requests of the transfer lists (two lists, rows moved from one to the other).

#include <cstdint>

enum class TypeListeSelection : uint8_t { Origine, Destination };
enum class TypeRequete : uint8_t { SelecVersOrig, SelecVersDest, ToutVersOrig, ToutVersDest };

// The requests that move only the selected rows.
inline bool EstRequeteSelection(TypeRequete requete) {
  return requete == TypeRequete::SelecVersOrig || requete == TypeRequete::SelecVersDest;
}
