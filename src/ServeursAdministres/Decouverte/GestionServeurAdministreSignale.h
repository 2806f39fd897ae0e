#pragma once
// The administered server that the console reaches through its own communication stack (a local server over a
// pipe, a remote one over TCP). It keeps asking its connector to start (at creation, then every 4 s), follows the
// server's interlocutor (role 256) as it appears and disappears, and computes the server's 7-byte state.

#include "Communication/ConnecteurServiceCommunication.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Application/Systeme/ContexteExecution.h"
#include "Communication/SurveillanceSilence.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <functional>
#include <memory>
#include <optional>

class TCommandesServeurAdministre;
class TGestionServeurAdministreSignale;
class TLoginServeurAdministre;
struct IParametresServicesNT;
class TNotificationsServeurAdministre;

ORQ_TEXTE(GestionServeurAdministreSignale_RS_ArreterApplication_S, "Arrêter l'application %s")
ORQ_TEXTE(GestionServeurAdministreSignale_RS_ConnexionPerdue, "La connexion au serveur a été perdue.")
ORQ_TEXTE(GestionServeurAdministreSignale_RS_ConnexionAbandonnee, "Connexion abandonnée : le serveur ne répond pas.")

// How a server is reached: the factory makes its client connector and says whether the server is on this machine.
struct IFabriqueConnecteursServicesCommunication : IInterface {
  ORQ_INTERFACE(IFabriqueConnecteursServicesCommunication, IInterface, "{68C680FA-C504-40AF-B5DD-3844A22E9DF0}")
  virtual IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>& AAttente, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) = 0;
  // Points an existing connector at the factory's target.
  virtual void ConfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>& AConnecteur) = 0;
  virtual bool EstLocal() = 0;
};

// A local server, over its named pipe (a Unix socket here).
class TFabriqueConnecteursClientsTubesNommes : public TObjetInterfacable,
                                               public IFabriqueConnecteursServicesCommunication {
  ORQ_INTERFACES(TFabriqueConnecteursClientsTubesNommes, TObjetInterfacable, IFabriqueConnecteursServicesCommunication)

 public:
  explicit TFabriqueConnecteursClientsTubesNommes(const QString& ANomTube);
  IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>& AAttente, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) override;
  void ConfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>&) override {}
  bool EstLocal() override { return true; }

 private:
  QString FNomTube;
};

// A remote server, over TCP; an address of family 0 (a name that did not resolve) connects nowhere.
class TFabriqueConnecteursClientsSockets : public TObjetInterfacable, public IFabriqueConnecteursServicesCommunication {
  ORQ_INTERFACES(TFabriqueConnecteursClientsSockets, TObjetInterfacable, IFabriqueConnecteursServicesCommunication)

 public:
  explicit TFabriqueConnecteursClientsSockets(const sockaddr_storage& AAdresse);
  IPtr<IConnecteurServiceCommunication> CreerConnecteur(
      const IPtr<IAttente>& AAttente, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) override;
  void ConfigurerConnecteur(const IPtr<IConnecteurServiceCommunication>& AConnecteur) override;
  bool EstLocal() override { return false; }

 private:
  sockaddr_storage FAdresse;
};

// Calls the connector's start whenever 4 s have passed since the previous attempt (the connector does nothing
// while its channel runs).
class TServiceReconnexionServeurAdministre : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TServiceReconnexionServeurAdministre, TServiceTalmeoNonReentrant)

 public:
  static constexpr int64_t PeriodeMs = 4000;
  explicit TServiceReconnexionServeurAdministre(const IPtr<IConnecteurServiceCommunication>& AConnecteur);
  bool Executer() override;
  int64_t ProchaineTentative() const { return FProchaineTentative; }

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  int64_t FProchaineTentative;
};

class TGestionServeurAdministreSignale : public TGestionServeurAdministre {
  ORQ_CLASSE(TGestionServeurAdministreSignale, TGestionServeurAdministre)

 public:
  // Without a connector the server is remote and has no address: nothing connects. The console's interlocutor
  // (role 1024) runs over the connector.
  TGestionServeurAdministreSignale(const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal,
                                   const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                   const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                   const IPtr<IInformationApplication>& AInformationApplicationConsole,
                                   const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj,
                                   bool ADemanderCreationSuperAdministrateur, const QString& ANomImage,
                                   const QString& ANomImageGrande, TypeGenreApplicationTalmeo AGenreApplication);
  ~TGestionServeurAdministreSignale() override;

  // The first connection attempt (after the displays exist).
  void AfterConstruction() override;

  // Locked while connected, the channel to the server requires a secret again (the next login gives it); raises
  // UtilitaireInterlocuteursDistants_RS_CanalNonIdentifie when that channel cannot be found, the server locked.
  void SetVerrouille(bool AVerrouille) override;
  uint8_t GetGenre() override { return EstLocal() ? geServeurLocal : geServeurDistant; }
  QString GetInfoBulle() override;
  QString GetLibelle() override;
  bool EstAccessible() override { return GetEtat()[0] != 0; }
  // The console's channel to the server is up.
  bool CanalActif() override { return FInterlocuteur && FInterlocuteur->ConnecteurActif(); }
  TypeEtatServeur GetEtat() override;

  // The server's interlocutor became reachable with its application information (none for a local server, which
  // is not checked). False, with the reason in DerniereErreur, when the remote server is incompatible.
  bool SurConnexionServeur(const IPtr<IInformationApplication>& AInformationServeur);
  // The server's interlocutor is gone.
  void SurDeconnexionServeur();
  bool VerifierCompatibilite(const IPtr<IInformationApplication>& AInformationServeur);

  // The console's interlocutor of this connection (role 1024); its subscriber follows the server's interlocutor.
  IPtr<IInterlocuteur> Interlocuteur() const { return FInterlocuteur; }
  // The server application's interlocutor (role 256) while connected; none otherwise.
  IPtr<IInterlocuteur> InterlocuteurServeur() const { return FInterlocuteurServeur; }
  // A remote server's information (roles 256 and 512) is read from its identity and checked: an incompatible one
  // raises the silent "Serveur incompatible" and stays disconnected. The server application (role 256) connects
  // the server; its users' base (8) and its annex (2) only get their proxies, failures ignored.
  void SurConnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  bool ProxyRecense(const TGUID& AService);
  // While connected, the server's interlocutor that has one of these roles (the application's first); none
  // otherwise.
  IPtr<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles);
  bool TryGetServiceDeGuid(const TGUID& AService, IPtr<IInterface>& AResultat);
  // The server's dynamic options over the wrappers of its option records; none for a server that has none.
  virtual std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques();

  // Also renames the stop action after the server application.
  void AffecterInformationApplication(const IPtr<IInformationApplication>& AInformation) override;
  // The commands "Arrêter l'application %s" (action group 40) and of the Windows service (41), owned by the server
  // and made when first asked for; they follow the server's state (CommandesServeurAdministre.h).
  QAction* ActionArreterApplication();
  QAction* ActionServiceWindows();
  TCommandesServeurAdministre& Commandes() const { return *FCommandes; }
  // The caption of the Windows-service command: kind 0 install, 1 start, 2 stop; the product gives them.
  virtual QString GetLibelleCommandeServiceWindows(uint8_t) { return {}; }
  // What installing the server's Windows service needs: its name, and the rest as the product knows it.
  virtual IPtr<IParametresServicesNT> GetParametresInstallationServiceWindows();
  // The GUID of a local server's instance: it names its execution context "Serveur", which its service's command
  // line hands to the program it runs. Empty (a remote server): no context.
  void SetGUIDServeur(const QString& AGUID);
  IPtr<IContexteExecution> ContexteExecution() const { return FContexteExecution; }
  // The server application's special folders, its data folder that of its execution context (the folder of its
  // GUID among the servers' folders) once it has one. Made at the first call, from the server's information and
  // context then, and made again after a change of GUID: making it creates the data folder, which the console
  // does only for a server whose folders are asked for (a folder it may not write would otherwise stop the
  // building of every server object).
  IPtr<IDossierSpecial> DossierSpecial() override;

  bool EstConnecte() const { return FConnecte; }
  // Connected, and its calls have waited longer than the silence delay without a byte from it.
  bool NeRepondPas() override;
  // The watch of the server's silence (SurveillanceSilence.h); none for a server without connector.
  TSurveillanceSilence* Surveillance() const { return FSurveillance.get(); }
  // Judges the silence of a server whose calls wait (the wait handler of its calls asks at each idle turn).
  void VerifierSilence();
  // The user drops the connection of a server that does not answer: its channel is closed, its calls end with
  // "La connexion au serveur a été perdue." and the server connects again as after a lost one.
  void AbandonnerConnexion();
  // The watch found the server silent, or its bytes back: the subscribers hear it as a change of state.
  void SurChangementSilence();
  const QString& IdentifiantServiceWindows() const { return FIdentifiantServiceWindows; }
  // The server program of a local server (the one its service runs).
  const QString& CheminCompletExe() const { return FCheminCompletExe; }
  void SetCheminCompletExe(const QString& AChemin) { FCheminCompletExe = AChemin; }
  void SetIdentifiantServiceWindows(const QString& AIdentifiant) {
    FIdentifiantServiceWindows = AIdentifiant;
    OublierEtatServiceWindows();
  }
  const QString& AdresseServeur() const { return FAdresseServeur; }
  void SetAdresseServeur(const QString& AAdresse) { FAdresseServeur = AAdresse; }
  // A remote server's TCP port (0 for a local one).
  uint16_t PortServeur() const { return FPortServeur; }
  void SetPortServeur(uint16_t APort) { FPortServeur = APort; }
  IPtr<IConnecteurServiceCommunication> Connecteur() const { return FConnecteur; }
  uint8_t ModeDeverrouillageSpecialHebergement() const { return FModeDeverrouillageSpecialHebergement; }
  void SetModeDeverrouillageSpecialHebergement(uint8_t AMode) { FModeDeverrouillageSpecialHebergement = AMode; }
  IPtr<TServiceReconnexionServeurAdministre> ServiceReconnexion() const { return FServiceReconnexion; }
  // Whether the Windows service of a local server is installed (the service manager answers; none: not installed).
  void SetServiceWindowsInstalle(std::function<bool(const QString&)> AInstalle) {
    FServiceInstalle = std::move(AInstalle);
    OublierEtatServiceWindows();
  }
  // Whether its Windows service is installed, and whether it runs. The state is computed at each turn of the
  // interface and each question to the service manager runs systemctl: the manager is asked at most once every
  // PeriodeSondageServiceWindowsMs, and again at once after a command on the service (OublierEtatServiceWindows).
  static constexpr int64_t PeriodeSondageServiceWindowsMs = 1000;
  // An answer of the service manager, with the tick it was read at.
  struct TSondageServiceWindows {
    int64_t Instant = 0;
    bool Reponse = false;
  };
  bool ServiceWindowsInstalle();
  bool ServiceWindowsDemarre();
  void OublierEtatServiceWindows() {
    FSondageInstalle.reset();
    FSondageDemarre.reset();
  }

  // The login on the server (LoginServeurAdministre.h) and its notifications (NotificationsServeurAdministre.h).
  bool Deverrouiller() override;
  void SurVerrouillage() override;
  TLoginServeurAdministre& Login() const { return *FLogin; }
  TNotificationsServeurAdministre& Notifications() const { return *FNotifications; }

 private:
  TypeEtatServeur CalculerEtat();
  // What the interlocutor reads from the server finds this server's sessions.
  void DonnerContexteSessions(const IPtr<IInterlocuteur>& AInterlocuteur);
  // The connection changed: the state is stored and the subscribers told once.
  void NotifierConnexion();
  // The commands follow the last state.
  void MettreAJourCommandes();

  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TSurveillanceSilence> FSurveillance;
  IPtr<IAbonneSurveillanceSilence> FAbonneSilence;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  IPtr<IInterlocuteur> FInterlocuteurServeur;
  IPtr<IClientSvcMajSecondaire> FClientSvcMaj;
  IPtr<TServiceReconnexionServeurAdministre> FServiceReconnexion;
  QString FIdentifiantServiceWindows;
  QString FCheminCompletExe;
  IPtr<IContexteExecution> FContexteExecution;
  IPtr<IDossierSpecial> FDossierSpecial;
  // Its special folders can be made: true once constructed.
  bool FDossierSpecialPret = false;
  QString FAdresseServeur;
  uint16_t FPortServeur = 0;
  uint8_t FModeDeverrouillageSpecialHebergement = 0;
  bool FConnecte = false;
  std::function<bool(const QString&)> FServiceInstalle;
  std::optional<TSondageServiceWindows> FSondageInstalle, FSondageDemarre;
  std::unique_ptr<QAction> FActionArreterApplication;
  std::unique_ptr<QAction> FActionServiceWindows;
  std::unique_ptr<TCommandesServeurAdministre> FCommandes;
  std::unique_ptr<TLoginServeurAdministre> FLogin;
  std::unique_ptr<TNotificationsServeurAdministre> FNotifications;
};
