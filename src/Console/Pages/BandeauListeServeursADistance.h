#pragma once
// The banner of the remote-server list entity: its title in large letters, and the About command of the
// Configuration menu routed to the application's About box.

#include "CommunProduits/Affichage/QzFrame.h"
#include "Console/FormePrincipaleAdminServeur.h"

#include <QPointer>
#include <functional>

class TQzLabel;
class TQzSkinPanel;
class TEntiteAdministrableListeServeursADistance;

ORQ_TEXTE(FrameBandeauListeServeursADistance_RS_Titre, "Gestion des serveurs administrés à distance")

class TFrameBandeauListeServeursADistance : public TQzSkinFrame {
 public:
  // ATitre empty: "Gestion des serveurs administrés à distance".
  TFrameBandeauListeServeursADistance(QWidget* AOwner, TColor ACouleur, const QString& ATitre);

  TQzSkinPanel* PanelEtat = nullptr;
  TQzLabel* LabelGestionDesPlannings = nullptr;
  void SetEntite(TEntiteAdministrableListeServeursADistance* AEntite, QMenuBar* AMenuPrincipal);
  TEntiteAdministrableListeServeursADistance* Entite() const { return FEntite; }

 private:
  TEntiteAdministrableListeServeursADistance* FEntite = nullptr;
  QPointer<QMenuBar> FMenuPrincipal;  // kept for the menus of later versions
};

class TInstanciateurFrameBandeauListeServeursADistance : public TObjetInterfacable,
                                                          public IInstanciateurFrameAdminServeur {
  ORQ_INTERFACES(TInstanciateurFrameBandeauListeServeursADistance, TObjetInterfacable,
                 IInstanciateurFrameAdminServeur)

 public:
  // AAPropos: the application's About box.
  TInstanciateurFrameBandeauListeServeursADistance(std::function<void()> AAPropos, const QString& ATitre)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FAPropos(std::move(AAPropos)), FTitre(ATitre) {}
  // None for another entity than the list's.
  QWidget* CreerFrameBandeau(QWidget* AOwner, QMenuBar* AMainMenu, TEntiteAdministrable* AEntite, TColor ACouleurFond,
                             QList<TypeInfosMenus>& AMenus, TGestionMenuConfiguration* AMenuConfiguration) override;

 private:
  std::function<void()> FAPropos;
  QString FTitre;
};
