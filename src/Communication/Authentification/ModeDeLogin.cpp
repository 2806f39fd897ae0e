/*
 * Maps a login mode to its label; without a default case, a compiler can flag an unhandled
 * enumerator.
 */
#include "Communication/Authentification/ModeDeLogin.h"

QString LibelleModeDeLogin(TypeModeDeLogin AMode) {
  switch (AMode) {
    case ML_ModeAdministratif: return Type_ModeDeLogin_RS_Administratif;
    case ML_ModeEnseignant: return Type_ModeDeLogin_RS_Enseignant;
    case ML_VieScolaire: return Type_ModeDeLogin_RS_VieScolaire;
  }
  return Type_ModeDeLogin_RS_Inconnu;
}
