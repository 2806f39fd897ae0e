#pragma once
// The options of a duration entry field.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <cstdint>

enum TypeOptionSaisieDuree : uint8_t {
  SD_EnCentieme,               // a decimal number of hours
  SD_TraitementHeure,
  SD_AutoriserValeurVide,
  SD_AutoriserValeurIndefinie,
  SD_EnSequence                // a decimal number of sequences
};
ORQ_ENUM(TypeOptionSaisieDuree, SD_EnCentieme, SD_TraitementHeure, SD_AutoriserValeurVide,
         SD_AutoriserValeurIndefinie, SD_EnSequence)

using TypeOptionsSaisieDuree = EnumSet<TypeOptionSaisieDuree>;
ORQ_ENSEMBLE(TypeOptionsSaisieDuree)
static_assert(sizeof(TypeOptionsSaisieDuree) == 1);
