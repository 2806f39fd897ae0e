#pragma once
// The banner of the remote-server list entity: its title in large letters, and the About command of the
// Configuration menu routed to the application's About box.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"

#include <QPointer>
#include <functional>

class TQzLabel;
class TQzSkinPanel;
class TEntiteAdministrableListeServeursADistance;

ORQ_TEXTE(FrameBandeauListeServeursADistance_RS_Titre, "Gestion des serveurs administrés à distance")

class TFrameBandeauListeServeursADistance : public TQzSkinFrame, public IPorteurActionsAssistance {
 public:
  // ATitre empty: "Gestion des serveurs administrés à distance".
  TFrameBandeauListeServeursADistance(QWidget* AOwner, TColor ACouleur, const QString& ATitre);

  TQzSkinPanel* PanelEtat = nullptr;
  TQzLabel* LabelGestionDesPlannings = nullptr;
  void SetEntite(TEntiteAdministrableListeServeursADistance* AEntite, QMenuBar* AMenuPrincipal);
  TEntiteAdministrableListeServeursADistance* Entite() const { return FEntite; }
  // The support window's actions while the list entity is active.
  IPtr<IFournisseurActionsAssistance> FournisseurActionsAssistance() const override {
    return FFournisseurActionsAssistance;
  }
  void SetFournisseurActionsAssistance(const IPtr<IFournisseurActionsAssistance>& AFournisseur) {
    FFournisseurActionsAssistance = AFournisseur;
  }

 private:
  TEntiteAdministrableListeServeursADistance* FEntite = nullptr;
  QPointer<QMenuBar> FMenuPrincipal;  // kept for the menus of later versions
  IPtr<IFournisseurActionsAssistance> FFournisseurActionsAssistance;
};

// The support of the list entity: the online knowledge base only.
class TFournisseurActionsAssistanceListeServeursADistance : public TObjetInterfacable,
                                                            public IFournisseurActionsAssistance {
  ORQ_INTERFACES(TFournisseurActionsAssistanceListeServeursADistance, TObjetInterfacable,
                 IFournisseurActionsAssistance)

 public:
  // The actions' services: the entity's application information, the program's wait service and HTTP sessions.
  TFournisseurActionsAssistanceListeServeursADistance(TEntiteAdministrableListeServeursADistance* AEntite,
                                                      const QString& ATitre);

  const TypeDonneesActionAssistanceCP& DonneesCP() const { return FDonneesCP; }

  QString Titre() const { return FTitre; }
  // The console has no header picture of its own.
  QString NomImageEntete() override { return {}; }
  TListeActionsAssistance<TActionQuestion> ActionsQuestions() override { return {}; }
  TListeActionsAssistance<TActionReponse> ActionsReponses() override;
  TListeActionsAssistance<TActionService> ActionsServices() override { return {}; }
  TListeActionsAssistance<TActionFooter> ActionsFooter() override { return {}; }
  TypeErreurAccesAssistance DemanderInfosAssistance(const ICatalogueGlyphes& ACatalogue,
                                                    QList<TypeInfoImportante>& AInfos, QString& AMessage) override {
    return FDonneesCP.DemanderInfosAssistance(ACatalogue, AInfos, AMessage);
  }
  // The list knows no customer number: no customer area.
  std::unique_ptr<TActionService> ActionAccesEspaceClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire1() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire2() override { return nullptr; }

 private:
  QString FTitre;
  TypeDonneesActionAssistanceCP FDonneesCP;
  TEntiteAdministrableListeServeursADistance* FEntite;
};

class TInstanciateurFrameBandeauListeServeursADistance : public TObjetInterfacable,
                                                          public IInstanciateurFrameAdminServeur {
  ORQ_INTERFACES(TInstanciateurFrameBandeauListeServeursADistance, TObjetInterfacable,
                 IInstanciateurFrameAdminServeur)

 public:
  // AAPropos: the application's About box; ATitreAssistance: the title of the support window.
  TInstanciateurFrameBandeauListeServeursADistance(std::function<void()> AAPropos, const QString& ATitre,
                                                   const QString& ATitreAssistance = QString())
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FAPropos(std::move(AAPropos)),
        FTitre(ATitre),
        FTitreAssistance(ATitreAssistance) {}
  // None for another entity than the list's.
  // The list's support window has its own title: the main window's support context is not read.
  QWidget* CreerFrameBandeau(QWidget* AOwner, QMenuBar* AMainMenu, TEntiteAdministrable* AEntite, TColor ACouleurFond,
                             QList<TypeInfosMenus>& AMenus, TGestionMenuConfiguration* AMenuConfiguration,
                             const QString& AContexteAssistance) override;

 private:
  std::function<void()> FAPropos;
  QString FTitre;
  QString FTitreAssistance;
};
