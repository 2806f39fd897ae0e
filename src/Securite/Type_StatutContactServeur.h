#pragma once
// The outcome of reading or checking an identity provider's published document.

#include "Plateforme/TypeInfo.h"

#include <cstdint>

enum TypeStatutContactServeur : uint8_t { scs_Inconnu, scs_Contacte, scs_EnCours, scs_Erreur };
ORQ_ENUM(TypeStatutContactServeur, scs_Inconnu, scs_Contacte, scs_EnCours, scs_Erreur)
