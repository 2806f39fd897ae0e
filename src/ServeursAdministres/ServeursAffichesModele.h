#pragma once
// The servers the console's window lists, fed by the administered-server model: each server's name and state
// text ("Inaccessible", "En service"…), with a notification when a state or a caption changes. It owns the
// servers it is given.

#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/I_ServeurProduitAdministre.h"
#include "ServeursAdministres/ServeursAffiches.h"

#include <memory>
#include <vector>

ORQ_TEXTE(ServeursAffichesModele_RS_InstallerServiceWindows, "Installer le service système du serveur")
ORQ_TEXTE(ServeursAffichesModele_RS_DemarrerServiceWindows, "Démarrer le service système du serveur")
ORQ_TEXTE(ServeursAffichesModele_RS_ArreterServiceWindows, "Arrêter le service système du serveur")
ORQ_TEXTE(ServeursAffichesModele_RS_ServeurEteint, "Le serveur est éteint.")
ORQ_TEXTE(ServeursAffichesModele_RS_EteintInstaller_S,
          "Son service système n'est pas installé : cliquez sur « %s » dans le bandeau ci-dessus pour l'installer, "
          "puis démarrez-le.")
ORQ_TEXTE(ServeursAffichesModele_RS_EteintDemarrer_S,
          "Son service système est arrêté : cliquez sur « %s » dans le bandeau ci-dessus pour le démarrer. Ses pages "
          "s'afficheront dès qu'il répondra.")
ORQ_TEXTE(ServeursAffichesModele_RS_EteintDemarre_S,
          "Son service système est démarré mais le serveur ne répond pas encore : patientez quelques instants. S'il "
          "reste éteint, cliquez sur « %s » dans le bandeau ci-dessus, puis démarrez-le de nouveau.")
ORQ_TEXTE(ServeursAffichesModele_RS_EteintSansService,
          "Démarrez le serveur sur ce poste : ses pages s'afficheront dès qu'il répondra.")
ORQ_TEXTE(ServeursAffichesModele_RS_MettreEnService, "Mettre en service")
ORQ_TEXTE(ServeursAffichesModele_RS_ArreterMiseEnService, "Arrêter la mise en service")
// Why "Mettre en service" is greyed, in its hint.
ORQ_TEXTE(ServeursAffichesModele_RS_MiseEnServiceSansConnexion,
          "La base ne peut être mise en service que lorsque la console est connectée au serveur.")
ORQ_TEXTE(ServeursAffichesModele_RS_MiseEnServiceSansTCP,
          "La base ne peut être mise en service que lorsque le serveur écoute sur son port TCP (voir « Paramètres de "
          "publication »).")
ORQ_TEXTE(ServeursAffichesModele_RS_MiseEnServiceErreurTCP_S,
          "La base ne peut être mise en service que lorsque le serveur écoute sur son port TCP : %s (voir "
          "« Paramètres de publication »).")

class TGestionASConfCommunication;
class TGestionASPublicationData;

// A server of the product as far as the console knows it before its pages exist: reached or not, with its
// publication, communication, remote-administration and security managers, its commands, and no base-file
// manager yet (the base never shows as open).
class TGestionServeurAdministreProduit : public TGestionServeurAdministreSignale, public IServeurProduitAdministre {
  ORQ_INTERFACES(TGestionServeurAdministreProduit, TGestionServeurAdministreSignale, IServeurProduitAdministre)

 public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  ~TGestionServeurAdministreProduit() override;
  // Its auxiliary managers, then the connection.
  void AfterConstruction() override;
  TCollectionAffichage* CreerCollectionAffichage() override;
  // The communication is active, the base open, the base published.
  void GetEtatBase(bool& AEtat1, bool& AEtat2, bool& AEtat3) override;
  uint8_t GetGenreProbleme() override { return EstConnecte() ? gpAucun : gpInaccessible; }
  uint8_t GetEtatProduit() override { return 0; }
  // The family has no command of its own: its product action stays as made.
  void MettreAJourActionProduit() override {}
  void ExecuterActionProduit() override {}
  QString GetTexteProbleme() override { return {}; }
  // A server of this machine that does not answer: that it is off, and the banner's command that starts it.
  QString GetTexteProblemeLocal() override;
  QString GetLibelleCommandeServiceWindows(uint8_t AGenre) override;

  TGestionASPublicationData* GestionPublication() const;
  TGestionASConfCommunication* GestionConfCommunication() const;

  // IServeurProduitAdministre
  // "Mettre en service" or "Arrêter la mise en service" (published), enabled while the base can be put in service;
  // a disabled action always reads "Mettre en service".
  QAction* ActionMiseEnService() override;
  QAction* ActionArretApplication() override { return ActionArreterApplication(); }
  QAction* ActionServiceWindows() override { return TGestionServeurAdministreSignale::ActionServiceWindows(); }
  bool VerifierAuthentification() override { return Deverrouiller(); }
  QString ErreurActivationTCP() override;
  IPtr<IGestionASFichierBase> GestionFichierBase() override { return nullptr; }

 protected:
  // Why the base cannot be put in service (or stopped) now, told to the user; empty when it can: here while the
  // server listens on its TCP port.
  virtual QString RaisonMiseEnServiceImpossible();
  bool MiseEnServicePossible() { return RaisonMiseEnServiceImpossible().isEmpty(); }

 private:
  void CreerAuxiliaires();
  void MettreAJourActionMiseEnService();
  void ExecuterActionMiseEnService();

  std::unique_ptr<QAction> FActionMiseEnService;
};

class TServeursAffichesModele : public TObjetInterfacable, public IServeursAffiches {
  ORQ_INTERFACES(TServeursAffichesModele, TObjetInterfacable, IServeursAffiches)

 public:
  TServeursAffichesModele();
  ~TServeursAffichesModele() override;

  void Ajouter(std::unique_ptr<TGestionServeurAdministre> AServeur);
  TGestionServeurAdministre* Serveur(int AIndice) const { return FServeurs.at(static_cast<size_t>(AIndice)).get(); }

  QList<TypeServeurAffiche> Serveurs() override;
  void SetSurChangement(std::function<void()> surChangement) override { FSurChangement = std::move(surChangement); }

  // Told by the servers (through a relay: they must not keep this list alive).
  void Notifier() {
    if (FSurChangement) FSurChangement();
  }

 private:
  IPtr<IAbonneGestionServeurAdministre> FRelais;

  std::vector<std::unique_ptr<TGestionServeurAdministre>> FServeurs;
  std::function<void()> FSurChangement;
};
