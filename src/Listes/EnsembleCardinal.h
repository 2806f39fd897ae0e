#pragma once
// The row-number containers of the lists: the selections (sorted sets of row numbers) and the selection
// manager's list of row-number arrays, instances of the generic value containers.

#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"

#include <QList>
#include <cstdint>

// A sorted set of unique row numbers.
using TypeEnsembleCardinal = TypeEnsemble<uint32_t>;
// A list of row-number arrays, compared element by element.
using TypeListeTableauxCardinal = TypeListe<QList<uint32_t>>;
