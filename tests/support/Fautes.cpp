/*
 * Construction swaps in a handler that appends each message; destruction reinstates the previous
 * one.
 */
#include "support/Fautes.h"

TEnregistreurFautes::TEnregistreurFautes()
    : FPrecedent(DefinirGestionnaireFautes([this](const Exception& e) { FMessages.append(e.Message()); })) {}

TEnregistreurFautes::~TEnregistreurFautes() { DefinirGestionnaireFautes(std::move(FPrecedent)); }
