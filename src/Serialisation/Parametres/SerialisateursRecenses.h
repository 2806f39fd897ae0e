#pragma once
// Interface types whose parameters do not travel as serialised objects (callbacks): each is recorded, once, with
// the maker of its parameter serialiser, and SerialisateurDeType asks here before it falls back on
// TSerialisateurParametreInterface. The layer that knows how such a parameter crosses records the interfaces it
// marks, from their declaration, when the program starts.

#include "Plateforme/Guid.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TypeInfo.h"

struct ISerialisateurParametre;

using TFabriqueSerialisateurInterface = IPtr<ISerialisateurParametre> (*)(PTypeInfo info);

// False when the interface was already recorded: the first maker stays.
bool RecenserSerialisateurInterface(const TGUID& guidInterface, TFabriqueSerialisateurInterface fabrique);
// The maker recorded for the interface; none.
TFabriqueSerialisateurInterface SerialisateurInterfaceRecense(const TGUID& guidInterface);
