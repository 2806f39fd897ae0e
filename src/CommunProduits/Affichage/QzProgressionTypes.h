#pragma once
// The animation kinds of the infinite progress gauge of wait forms.

#include "Plateforme/TypeInfo.h"

#include <cstdint>

enum class TProgressionAnimation : uint8_t {
  at3CarresAdmin,
  atRotate,
  atAlternate,
  atSpeedVariation,
  atComboPapillon,
  atComboAbeille,
  atCarreTalmeo
};
ORQ_ENUM(TProgressionAnimation, at3CarresAdmin, atRotate, atAlternate, atSpeedVariation, atComboPapillon,
         atComboAbeille, atCarreTalmeo)
