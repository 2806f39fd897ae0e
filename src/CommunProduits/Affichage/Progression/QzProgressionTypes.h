#pragma once
// The animation kinds of the infinite progress gauge of wait forms.

#include "Plateforme/EnumSet.h"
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

// The captions of the gauge: a percentage, the elapsed and estimated time, the value over the maximum.
enum class TProgressCaption : uint8_t { pcPerCent, pcElapsed, pcMinMax };
ORQ_ENUM(TProgressCaption, pcPerCent, pcElapsed, pcMinMax)
using TProgressCaptions = EnumSet<TProgressCaption>;
