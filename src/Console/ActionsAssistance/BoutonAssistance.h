#pragma once
// The "Assistance" button of the main window's title panel: a text button in the skin's colours (its parent's
// height less 4, as every button of the main screens).

#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "CommunProduits/Affichage/Themes/TuningEcranPrincipaux2022.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(TuningBoutonAssistance2022_RS_Assistance, "Assistance")

class TBoutonAssistance : public TBoutonSansImageEcranPrincipaux {
 public:
  // Docked in the title panel's right-hand group, 5 pixels from its neighbour. Without a skin, the neutral colours.
  TBoutonAssistance(TQzPanelTitre* APanelTitre, const IPtr<IGestionSkin>& ASkin);
  IPtr<IGestionSkin> Skin() const { return FSkin; }

 private:
  IPtr<IGestionSkin> FSkin;
};
