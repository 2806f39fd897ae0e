/*
 * Builds the banner of the remote-server list and connects it to the console's menus.
 * CreerFrameBandeau checks the entity, creates the frame, gives it the entity and the support
 * provider, then adjusts the Configuration menu. The frame itself only lays out the title and
 * keeps what it was given.
 */
#include "Console/Pages/BandeauListeServeursADistance.h"

#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/Pages/EntiteListeServeursADistance.h"
#include "Console/Pages/FrameConfigMaj.h"

#include <QVBoxLayout>

TFrameBandeauListeServeursADistance::TFrameBandeauListeServeursADistance(QWidget* AOwner, TColor, const QString& ATitre)
    : TQzSkinFrame(AOwner) {
  PanelEtat = new TQzSkinPanel(this);
  PanelEtat->setObjectName(QStringLiteral("PanelEtat"));
  LabelGestionDesPlannings = new TQzLabel(PanelEtat);
  LabelGestionDesPlannings->setObjectName(QStringLiteral("LabelGestionDesPlannings"));
  LabelGestionDesPlannings->SetCaption(ATitre.isEmpty() ? QString(FrameBandeauListeServeursADistance_RS_Titre)
                                                        : ATitre);
  QFont police = LabelGestionDesPlannings->font();
  police.setPointSize(18);
  police.setBold(true);
  LabelGestionDesPlannings->setFont(police);
  auto* dispositionPanel = new QVBoxLayout(PanelEtat);
  dispositionPanel->addWidget(LabelGestionDesPlannings);
  auto* disposition = new QVBoxLayout(this);
  // Without margins the panel covers the whole frame.
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(PanelEtat);
}

void TFrameBandeauListeServeursADistance::SetEntite(TEntiteAdministrableListeServeursADistance* AEntite,
                                                     QMenuBar* AMenuPrincipal) {
  // The entity is kept as a plain pointer, whereas the menu bar's QPointer becomes null when that
  // bar is destroyed.
  FEntite = AEntite;
  FMenuPrincipal = AMenuPrincipal;
}

QWidget* TInstanciateurFrameBandeauListeServeursADistance::CreerFrameBandeau(
    QWidget* AOwner, QMenuBar* AMainMenu, TEntiteAdministrable* AEntite, TColor ACouleurFond,
    QList<TypeInfosMenus>& AMenus, TGestionMenuConfiguration* AMenuConfiguration, const QString& /*AContexteAssistance*/) {
  // Tested before anything is created, so a foreign entity leaves AMenus and the Configuration
  // menu untouched.
  auto* entite = dynamic_cast<TEntiteAdministrableListeServeursADistance*>(AEntite);
  if (!entite) return nullptr;
  auto* frame = new TFrameBandeauListeServeursADistance(AOwner, ACouleurFond, FTitre);
  frame->SetEntite(entite, AMainMenu);
  frame->SetFournisseurActionsAssistance(IPtr<IFournisseurActionsAssistance>(
      CreerInterface<TFournisseurActionsAssistanceListeServeursADistance>(entite, FTitreAssistance).get()));
  // The caller gets an empty list back, whatever it held before.
  AMenus.clear();
  // The console's own update settings: one action for the menu, whichever banner shows, laid out at once in a
  // menu already attached.
  if (AMenuConfiguration && !AMenuConfiguration->findChild<QAction*>(QStringLiteral("Action_MiseAJour")))
    AMenuConfiguration->AjouterAction(QString::fromLatin1(SecteurAPropos), new TAction_MiseAJour(AMenuConfiguration),
                                      TypePositionDansSecteur::aLaSuite);
  // Each banner created replaces the About handler set before it.
  if (AMenuConfiguration && AMenuConfiguration->Action_APropos) {
    AMenuConfiguration->Action_APropos->setEnabled(static_cast<bool>(FAPropos));
    // The lambda holds its own copy of the callback, so the command does not depend on this object
    // staying alive.
    AMenuConfiguration->Action_APropos->OnExecute = [APropos = FAPropos](TActionMenu*) {
      if (APropos) APropos();
    };
  }
  return frame;
}
