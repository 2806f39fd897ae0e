#pragma once
// Shows the outcome of an operation to the user: the result's compact text with OK alone, in an error box when the
// result is a failure, else (a success, a cancellation) in an information box.

#include "Serialisation/Services/Resultat.h"

#include <QString>
#include <cstdint>

// A cancellation with ASilencieuxSiAnnulation shows nothing and answers 1; otherwise the box's modal result.
// AModeCheckBox shows the box at once, outside the queue of pending boxes; AAjusterLargeur fits its width to the text.
int32_t AfficherResultat(const IPtr<IResultat>& AResultat, const QString& ATitre, bool ASilencieuxSiAnnulation = false,
                         bool AModeCheckBox = false, bool AAjusterLargeur = false);
