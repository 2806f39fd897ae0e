#pragma once
// The console's own options, one program-wide record set to its defaults at start-up.

#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(OptionsAdminServeur_RS_NomOptions, "Options Admin Serveur")
ORQ_TEXTE(OptionsAdminServeur_RS_Debug, "active le mode de debug")
ORQ_TEXTE(OptionsAdminServeur_RS_ForcerVisibiliteBarre, "Force la visibilité de la barre de contrôle")

struct TypeOptionsAdminServeur {
  bool debug = false;
  bool ForcerVisibiliteBarre = false;
};

inline constexpr TypeOptionsAdminServeur OptionsAdminServeurParDefaut{};

// The program-wide record, read directly by any code.
TypeOptionsAdminServeur& OptionsAdminServeur();
