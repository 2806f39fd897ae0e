/*
 * Builds the assistance button of a title panel, coloured from the skin or, without one, from the
 * neutral set.
 */
#include "Console/BoutonAssistance.h"

#include "Dessin/JeuxCouleurs.h"

#include <QEvent>

namespace {

TJeuxCouleurs JeuCouleursBouton(const IPtr<IGestionSkin>& ASkin) {
  return ASkin ? ASkin->GetJeuCouleurSkin(1) : JeuCouleursNeutre();
}

}  // namespace

TBoutonAssistance::TBoutonAssistance(TQzPanelTitre* APanelTitre, const IPtr<IGestionSkin>& ASkin)
    : TBoutonSansImageEcranPrincipaux(APanelTitre, TuningBoutonAssistance2022_RS_Assistance,
                                      JeuCouleursBouton(ASkin).CouleurSombre, JeuCouleursBouton(ASkin).CouleurMoyen,
                                      JeuCouleursBouton(ASkin).CouleurSombre),
      FSkin(ASkin) {
  setObjectName(QStringLiteral("BtnAssistanceAdminConnexionSrvEcranPri"));
  if (APanelTitre) APanelTitre->AjouterControle(this, 1, 5);
}

void TBoutonAssistance::changeEvent(QEvent* AEvenement) {
  TBoutonSansImageEcranPrincipaux::changeEvent(AEvenement);
  // The new parent is already in place when this event arrives, or null on detachment. A parent 30
  // pixels high gives a height of 26; the width is kept.
  if (AEvenement->type() == QEvent::ParentChange && parentWidget())
    resize(width(), parentWidget()->height() - 4);
}
