#pragma once
// Week days as whole numbers 0 to 6 (one byte) and their sets (one byte).

#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <cstdint>

// A day of the week, 0 to 6: written TypeJourSemaine(n).
enum class TypeJourSemaine : uint8_t {};
constexpr TBornesOrdinal BornesOrdinal(TTypeTag<TypeJourSemaine>) { return {0, 6}; }

using TypeJoursSemaine = EnumSet<TypeJourSemaine>;
static_assert(sizeof(TypeJoursSemaine) == 1);
