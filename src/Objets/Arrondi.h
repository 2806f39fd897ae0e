#pragma once
// The rounding rule of grades, as the servers store it.

#include <cstdint>

enum TypeArrondi : uint8_t {
  PasDArrondi,
  DixiemePointSuperieur,
  QuartPointSuperieur,
  DemiPointSuperieur,
  PointSuperieur,
  DixiemePointLePlusProche,
  QuartPointLePlusProche,
  DemiPointLePlusProche,
  PointLePlusProche
};
