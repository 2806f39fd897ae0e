#pragma once
// The free half-days of the school week: the days (0 for Monday, as TypeNomJoursSemaine) whose morning
// (element 0) or afternoon (element 1) is free.

#include "Objets/TypeEnsemble.h"

#include <array>
#include <cstdint>

struct TypeDemiJoursLibres {
  static constexpr int Matin = 0;
  static constexpr int ApresMidi = 1;

  std::array<TypeEnsemble<int32_t>, 2> FValeur;

  // Empties both sets.
  void Initialiser() {
    FValeur[Matin].Vider();
    FValeur[ApresMidi].Vider();
  }
  bool EstLibre(int demiJournee, int32_t jour) const { return FValeur[demiJournee].Contient(jour); }
  void Ajouter(int demiJournee, int32_t jour) { FValeur[demiJournee].Ajouter(jour); }
};
