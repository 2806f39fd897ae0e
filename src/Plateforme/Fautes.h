#pragma once
// Faults that cannot be raised: a lifetime fault found while an object is destroyed (destructors never throw)
// goes to the fault handler. The default handler writes the message to the program's error output; tests
// install a recorder.

#include "Plateforme/Exceptions.h"

#include <functional>

using TGestionnaireFautes = std::function<void(const Exception&)>;

// Hands the fault to the handler in force; never throws.
void SignalerFaute(const Exception& faute) noexcept;

// Installs a handler (none restores the default) and answers the previous one.
TGestionnaireFautes DefinirGestionnaireFautes(TGestionnaireFautes gestionnaire);
