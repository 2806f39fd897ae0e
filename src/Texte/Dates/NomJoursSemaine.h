#pragma once
// The days of the week by name, from Monday, and their sets (one byte).

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <cstdint>

enum TypeNomJoursSemaine : uint8_t { tjs_Lundi, tjs_Mardi, tjs_Mercredi, tjs_Jeudi, tjs_Vendredi, tjs_Samedi, tjs_Dimanche };
ORQ_ENUM(TypeNomJoursSemaine, tjs_Lundi, tjs_Mardi, tjs_Mercredi, tjs_Jeudi, tjs_Vendredi, tjs_Samedi, tjs_Dimanche)

using TypesNomJoursSemaine = EnumSet<TypeNomJoursSemaine>;
ORQ_ENSEMBLE(TypesNomJoursSemaine)
static_assert(sizeof(TypesNomJoursSemaine) == 1);
