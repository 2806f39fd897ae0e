/*
 * Builds the title panel's assistance button, which takes its colours from the skin and docks
 * itself while it is being constructed.
 */
#include "Console/ActionsAssistance/BoutonAssistance.h"

#include "Dessin/JeuxCouleurs.h"


namespace {

TJeuxCouleurs JeuCouleursBouton(const IPtr<IGestionSkin>& ASkin) {
  // A null skin gives the neutral set, so the constructor reads its colours without testing ASkin.
  return ASkin ? ASkin->GetJeuCouleurSkin(1) : JeuCouleursNeutre();
}

}  // namespace

TBoutonAssistance::TBoutonAssistance(TQzPanelTitre* APanelTitre, const IPtr<IGestionSkin>& ASkin)
    : TBoutonSansImageEcranPrincipaux(APanelTitre, TuningBoutonAssistance2022_RS_Assistance,
                                      JeuCouleursBouton(ASkin).CouleurSombre, JeuCouleursBouton(ASkin).CouleurMoyen,
                                      JeuCouleursBouton(ASkin).CouleurSombre),
      FSkin(ASkin) {
  setObjectName(QStringLiteral("BtnAssistanceAdminConnexionSrvEcranPri"));
  // Painted, not a text: named for the screen readers.
  setAccessibleName(TuningBoutonAssistance2022_RS_Assistance);
  // Without a panel, the button is built but docked nowhere.
  if (APanelTitre) APanelTitre->AjouterControle(this, 1, 5);
}
