#pragma once
// What the administration tests share: the console's product server logged in on the Orq test server that serves
// its administration services, with the right the console's session holds, and a tab strip that records what it
// is asked.

#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Communication/Authentification/Qui.h"
#include "LoginEssai.h"
#include "ServeurEssai/ServicesAdministrationEssai.h"

namespace administration_essai {

// The right of the console's own session: that mask.
class TRemplisseurDroitConsoleEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurDroitConsoleEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  explicit TRemplisseurDroitConsoleEssai(uint32_t AMasque)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FMasque(AMasque) {}
  bool Concerne(ISessionUtilisateur* ASession) override { return ASession->GetQui() != nullptr; }
  bool EstPret(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override {
    ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                               IPtr<IDroitAdministrationServeur>(CreerInterface<TDroitAdministrationServeur>(FMasque)));
  }

 private:
  uint32_t FMasque;
};

class TControleAffichageEssai : public IControleCollectionAffichage {
 public:
  TCollectionAffichage* Collection() const override { return nullptr; }
  void SetCollection(TCollectionAffichage*) override {}
  void Actualiser(bool) override { ++Reconstructions; }
  TObjetAffichage* AfficherAdresseObjet(const QString& AAdresse, bool) override {
    Adresses << AAdresse;
    return nullptr;
  }
  bool EstActif() const override { return Actif; }
  void SetActif(bool AActif) override { Actif = AActif; }
  QStringList Adresses;
  int Reconstructions = 0;
  bool Actif = true;
};

struct TConsoleAdministrationEssai {
  serveur_essai::TEtatLoginServeurEssai Login;
  serveur_essai::TEtatAdministrationEssai Etat;
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;

  // ASansAdministration: a server without the administration services. AServeurFamille: the family's server, whose
  // session and rights are its own.
  explicit TConsoleAdministrationEssai(bool ATcp = true, bool AEstLocal = false, bool ASansAdministration = false,
                                       bool AServeurFamille = false) {
    serveur_essai::TUtilisateurServeurEssai admin;
    admin.Login = QStringLiteral("admin");
    admin.MotDePasse = QStringLiteral("Secret 1");
    admin.Ident = 42;
    Login.Utilisateurs << admin;
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        &Login, ATcp, AEstLocal, 0, false, [this, ASansAdministration](serveur_essai::TServeurOrqEssai& AServeur) {
          if (!ASansAdministration) serveur_essai::ServirAdministrationEssai(AServeur, &Etat);
        },
        AServeurFamille);
  }

  TGestionServeurAdministreProduit& Serveur() const { return *Console->Serveur; }
  QStringList& Messages() const { return Console->Fenetres.Messages->Messages; }
  QList<int32_t>& Reponses() const { return Console->Fenetres.Messages->Reponses; }
  QList<int32_t>& Delais() const { return Console->Fenetres.Messages->Delais; }

  // Connected, logged in with that right in the console's session, the treatments of the connection run.
  bool Connecter(uint32_t AMasqueConsole = TDroitAdministrationServeurSuperAdministrateur::MasqueSuperAdministrateur) {
    Serveur().GestionSessions()->AjouterRemplisseur(
        IPtr<IRemplisseurSessionUtilisateur>(CreerInterface<TRemplisseurDroitConsoleEssai>(AMasqueConsole)));
    return ConnecterSansDroitAjoute();
  }
  // Connected and logged in, the console's session holding only what the server's own fillers give it.
  bool ConnecterSansDroitAjoute() {
    return login_essai::ConnecterEtDeverrouillerEssai(*Console, QStringLiteral("admin"), QStringLiteral("Secret 1"));
  }
  void ViderTraitements() { login_essai::ViderTraitementsEssai(*Console); }
  // A forced refresh is waiting.
  bool ActualisationDemandee() const { return Console->Gestion->ContientTraitements(); }
};

}  // namespace administration_essai
