#pragma once
// The administered server that the console reaches through its own communication stack (a local server over a
// pipe, a remote one over TCP). It keeps asking its connector to start (at creation, then every 4 s), follows the
// server's interlocutor (role 256) as it appears and disappears, and computes the server's 7-byte state.

#include "Communication/I_Interlocuteur.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <functional>

// What the connection needs of the transport: the connector's start (it does nothing while its channel runs).
struct IDemarrageConnecteurServeur : IInterface {
  ORQ_INTERFACE(IDemarrageConnecteurServeur, IInterface, "{5B0E7C3A-8D14-4E9F-A2B6-C37F1D08E4A5}")
  virtual void Demarrer() = 0;
};

class TGestionServeurAdministreSignale;

// Calls the connector's start whenever 4 s have passed since the previous attempt.
class TServiceReconnexionServeurAdministre : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TServiceReconnexionServeurAdministre, TServiceTalmeoNonReentrant)

 public:
  static constexpr int64_t PeriodeMs = 4000;
  explicit TServiceReconnexionServeurAdministre(const IPtr<IDemarrageConnecteurServeur>& AConnecteur);
  bool Executer() override;
  int64_t ProchaineTentative() const { return FProchaineTentative; }

 private:
  IPtr<IDemarrageConnecteurServeur> FConnecteur;
  int64_t FProchaineTentative;
};

class TGestionServeurAdministreSignale : public TGestionServeurAdministre {
  ORQ_CLASSE(TGestionServeurAdministreSignale, TGestionServeurAdministre)

 public:
  // Without a connector the server is remote and has no address: nothing connects, nothing is tried.
  TGestionServeurAdministreSignale(const IPtr<IDemarrageConnecteurServeur>& AConnecteur, bool AEstLocal,
                                   const IPtr<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                   const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                   const IPtr<IInformationApplication>& AInformationApplicationConsole,
                                   const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj,
                                   bool ADemanderCreationSuperAdministrateur, const QString& ANomImage,
                                   const QString& ANomImageGrande, TypeGenreApplicationTalmeo AGenreApplication);
  ~TGestionServeurAdministreSignale() override;

  // The first connection attempt (after the displays exist).
  void AfterConstruction() override;

  uint8_t GetGenre() override { return EstLocal() ? geServeurLocal : geServeurDistant; }
  QString GetInfoBulle() override;
  QString GetLibelle() override;
  bool EstAccessible() override { return GetEtat()[0] != 0; }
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
  // A remote server's information is read from its identity and checked: an incompatible one raises the silent
  // "Serveur incompatible" and stays disconnected.
  void SurConnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexionInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  bool ProxyRecense(const TGUID& AService);
  bool TryGetServiceDeGuid(const TGUID& AService, IPtr<IInterface>& AResultat);

  bool EstConnecte() const { return FConnecte; }
  const QString& IdentifiantServiceWindows() const { return FIdentifiantServiceWindows; }
  void SetIdentifiantServiceWindows(const QString& AIdentifiant) { FIdentifiantServiceWindows = AIdentifiant; }
  const QString& AdresseServeur() const { return FAdresseServeur; }
  void SetAdresseServeur(const QString& AAdresse) { FAdresseServeur = AAdresse; }
  uint8_t ModeDeverrouillageSpecialHebergement() const { return FModeDeverrouillageSpecialHebergement; }
  void SetModeDeverrouillageSpecialHebergement(uint8_t AMode) { FModeDeverrouillageSpecialHebergement = AMode; }
  IPtr<TServiceReconnexionServeurAdministre> ServiceReconnexion() const { return FServiceReconnexion; }
  // Whether the Windows service of a local server is installed (the service manager answers; none: not installed).
  void SetServiceWindowsInstalle(std::function<bool(const QString&)> AInstalle) { FServiceInstalle = std::move(AInstalle); }

 private:
  TypeEtatServeur CalculerEtat();
  // The connection changed: the state is stored and the subscribers told once.
  void NotifierConnexion();

  IPtr<IDemarrageConnecteurServeur> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  IPtr<IInterlocuteur> FInterlocuteurServeur;
  IPtr<IClientSvcMajSecondaire> FClientSvcMaj;
  IPtr<TServiceReconnexionServeurAdministre> FServiceReconnexion;
  QString FIdentifiantServiceWindows;
  QString FAdresseServeur;
  uint8_t FModeDeverrouillageSpecialHebergement = 0;
  bool FConnecte = false;
  std::function<bool(const QString&)> FServiceInstalle;
};
