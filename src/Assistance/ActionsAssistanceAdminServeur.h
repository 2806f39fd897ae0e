#pragma once
// The support actions of an administered server: the discussion forum and the support request by mail, both
// shown only while the server is connected and both run only once the console's user has authenticated on it;
// and the provider the server banner hands to the assistance window (the knowledge base and the forum as answers,
// the mail and the update download as services, the customer area).

#include "Assistance/CourrierAssistanceUtile.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"

#include <functional>

class TEntiteAdministrable;

struct TypeDonneesActionAssistanceAdminServeur {
  TEntiteAdministrable* EntiteAdministrable = nullptr;  // not owned; may be none
};

// What the server actions start, replaceable by the tests: the support request (TCourrierAssistanceUtile::Lancer
// with one empty free-attachments object and no base option) and the forum sign-in (TServiceDemandeAccesForum).
struct TLancementsAssistanceAdminServeur {
  std::function<bool(const TypeDonneesActionAssistanceCP&, const IPtr<IInfoBasePourEnvoiAssistance>&)> Courrier;
  std::function<void(const TypeDonneesActionAssistanceCP&, const QString& ANumeroClient, const QString& ACodePays,
                     const QString& AIdentifiantProduit, const TypeVersion& AVersion, bool AEstAdmin)>
      Forum;
  // The launches in use; SetLancements with empty members brings the standard ones back.
  static const TLancementsAssistanceAdminServeur& Actuels();
  static void SetLancements(const TLancementsAssistanceAdminServeur& ALancements);
};

class TAAS_AccederForumDiscussionAdminServeur : public TAAS_AccederForumDiscussionCP {
 public:
  TAAS_AccederForumDiscussionAdminServeur(const TypeDonneesActionAssistanceCP& ADonneesCP,
                                          const TypeDonneesActionAssistanceAdminServeur& ADonneesAdminServeur)
      : TAAS_AccederForumDiscussionCP(ADonneesCP), FDonneesAdminServeur(ADonneesAdminServeur) {}
  // Visible when the shared forum action is and the server is connected.
  TypeGenreVisibiliteActionAssistance Visibilite() const override;
  // After the authentication on the server: the forum sign-in with the installation's identification, the
  // distribution country's code, the product, its version, as an administrator. Nothing when refused.
  void Execute() override;

 protected:
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_AccederForumDiscussionAdminServeurBvk : public TAAS_AccederForumDiscussionAdminServeur {
 public:
  using TAAS_AccederForumDiscussionAdminServeur::TAAS_AccederForumDiscussionAdminServeur;
};

class TAAS_ContacterParMailAdminServeur : public TAAS_ContacterParMailCP {
 public:
  TAAS_ContacterParMailAdminServeur(const TypeDonneesActionAssistanceCP& ADonneesCP,
                                    const TypeDonneesActionAssistanceAdminServeur& ADonneesAdminServeur)
      : TAAS_ContacterParMailCP(ADonneesCP), FDonneesAdminServeur(ADonneesAdminServeur) {}
  // Visible while the server is connected.
  TypeGenreVisibiliteActionAssistance Visibilite() const override;
  // The support request, with no base information.
  void Execute() override;

 protected:
  // True when the server is there and the user authenticated on it.
  bool Authentifier() const;
  void Lancer(const IPtr<IInfoBasePourEnvoiAssistance>& AInfoBase) const;
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_ContacterParMailAdminServeurBvk : public TAAS_ContacterParMailAdminServeur {
 public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  // The request, only after the authentication on the server.
  void Execute() override;
};

class TAAS_ContacterParMailAdminServeurBvkAvecBase : public TAAS_ContacterParMailAdminServeur {
 public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  // After the authentication: a family server's request carries what its base is (TInfosBasePourAssistanceAS),
  // any other entity's none.
  void Execute() override;
};

class TFournisseurActionsAssistanceAdminServeurBvk : public TObjetInterfacable, public IFournisseurActionsAssistance {
  ORQ_INTERFACES(TFournisseurActionsAssistanceAdminServeurBvk, TObjetInterfacable, IFournisseurActionsAssistance)

 public:
  // AEntite may be none: the provider still answers, its server actions invisible.
  TFournisseurActionsAssistanceAdminServeurBvk(TEntiteAdministrable* AEntite, const QString& ATitre);

  QString Titre() const { return FTitre; }
  const TypeDonneesActionAssistanceCP& DonneesCP() const { return FDonneesCP; }

  // The title is the banner's support context: the picture of the window's header.
  QString NomImageEntete() override { return FTitre; }
  TListeActionsAssistance<TActionQuestion> ActionsQuestions() override { return {}; }
  // The knowledge base, then the forum.
  TListeActionsAssistance<TActionReponse> ActionsReponses() override;
  // The mail, then the update download.
  TListeActionsAssistance<TActionService> ActionsServices() override;
  TListeActionsAssistance<TActionFooter> ActionsFooter() override { return {}; }
  TypeErreurAccesAssistance DemanderInfosAssistance(const ICatalogueGlyphes& ACatalogue,
                                                    QList<TypeInfoImportante>& AInfos, QString& AMessage) override;
  std::unique_ptr<TActionService> ActionAccesEspaceClient() override;
  std::unique_ptr<TActionAssistance> ActionComplementaire1() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionComplementaire2() override { return nullptr; }

 protected:
  virtual std::unique_ptr<TActionService> CreerActionCourrier();
  TypeDonneesActionAssistanceCP FDonneesCP;
  TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
  QString FTitre;
};

// The banner's provider: the mail carries the server's base.
class TFournisseurActionsAssistanceAdminServeurBvkAvecBase : public TFournisseurActionsAssistanceAdminServeurBvk {
 public:
  using TFournisseurActionsAssistanceAdminServeurBvk::TFournisseurActionsAssistanceAdminServeurBvk;

 protected:
  std::unique_ptr<TActionService> CreerActionCourrier() override;
};

// The banner's provider for a server, registered at start-up.
class TFabriqueFournisseurAssistanceServeur : public TObjetInterfacable, public IFabriqueFournisseurAssistanceServeur {
  ORQ_INTERFACES(TFabriqueFournisseurAssistanceServeur, TObjetInterfacable, IFabriqueFournisseurAssistanceServeur)

 public:
  TFabriqueFournisseurAssistanceServeur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IFournisseurActionsAssistance> CreerFournisseur(TEntiteAdministrable* AEntite, const QString& ATitre) override;
};
