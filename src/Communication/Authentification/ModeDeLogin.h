#pragma once
// The login modes of a server's users, which the delegation settings and the sessions share.

#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(Type_ModeDeLogin_RS_Administratif, "Administratif")
ORQ_TEXTE(Type_ModeDeLogin_RS_Enseignant, "Enseignant")
ORQ_TEXTE(Type_ModeDeLogin_RS_VieScolaire, "Vie Scolaire")
ORQ_TEXTE(Type_ModeDeLogin_RS_Inconnu, "???")

enum TypeModeDeLogin : uint8_t { ML_ModeAdministratif, ML_ModeEnseignant, ML_VieScolaire };
ORQ_ENUM(TypeModeDeLogin, ML_ModeAdministratif, ML_ModeEnseignant, ML_VieScolaire)
// One byte.
using TypeModesDeLogin = EnumSet<TypeModeDeLogin>;

// "???" for a value outside the enumeration.
QString LibelleModeDeLogin(TypeModeDeLogin AMode);
