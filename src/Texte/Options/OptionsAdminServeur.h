#pragma once
// The console's own options: one program-wide record of developer switches.
// Each field carries its description and the record its display name (Texte/Options/DeclOption.h).

#include "Texte/Options/DeclOption.h"

#include "Plateforme/TypeInfo.h"

struct TypeOptionsAdminServeur {
  bool debug = false;
  bool ForcerVisibiliteBarre = false;
};
ORQ_RECORD(TypeOptionsAdminServeur,
           ORQ_ATTRIBUT_TYPE(DeclNomOptions, u"Options Admin Serveur"),
           ORQ_CHAMP(debug, ORQ_ATTRIBUT(DeclOption, u"active le mode de debug")),
           ORQ_CHAMP(ForcerVisibiliteBarre, ORQ_ATTRIBUT(DeclOption, u"Force la visibilité de la barre de contrôle")))

// The program-wide record, read directly by any code from any thread.
ORQ_OPTIONS_PROGRAMME(TypeOptionsAdminServeur, OptionsAdminServeur)
