#pragma once
// Coefficients of grades: doubles, valid when finite.

#include "Objets/ComparaisonReels.h"

using TypeCoefficient = double;

inline bool EstCoefficientValide(TypeCoefficient coefficient) { return ClasseReel(ReelEnBits(coefficient)) == 2; }
