#pragma once
// The key that validated an in-place edit; hosts use it to move to the next cell.

#include <cstdint>

enum class TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite
};
