#pragma once
// TJeuxCouleurs: one colour set of a skin, copied by value.

#include "Dessin/Couleur.h"

#include <QString>

enum class TypeEnumFlagCouleurs : uint8_t { fcClaire, fcMoyen, fcFoncee };

struct TJeuxCouleurs {
  TColor CouleurClaire = 0;  // light tint
  TColor CouleurMoyen = 0;   // main colour
  TColor CouleurFoncee = 0;  // dark
  TColor CouleurSombre = 0;  // darkest
  QString Nom;               // display name

  TColor GetCouleur(TypeEnumFlagCouleurs AFlag) const {
    switch (AFlag) {
      case TypeEnumFlagCouleurs::fcClaire: return CouleurClaire;
      case TypeEnumFlagCouleurs::fcMoyen: return CouleurMoyen;
      case TypeEnumFlagCouleurs::fcFoncee: return CouleurFoncee;
    }
    return CouleurMoyen;
  }
};
