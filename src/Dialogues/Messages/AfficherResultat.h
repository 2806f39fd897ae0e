#pragma once
// Shows the outcome of an operation to the user: the result's compact text in an information box with OK alone.

#include "Serialisation/Services/Resultat.h"

#include <QString>
#include <cstdint>

// A cancellation with ASilencieuxSiAnnulation shows nothing and answers 1; otherwise the box's modal result.
// AAjusterLargeur fits the box's width to the text.
int32_t AfficherResultat(const IPtr<IResultat>& AResultat, const QString& ATitre, bool ASilencieuxSiAnnulation = false,
                         bool AAjusterLargeur = false);
