#pragma once
// The low-level client of the machine's update service. It connects to the service's local pipe (message mode,
// protocol 3), publishes the two services the update service calls back (INotifClientSvcMaj, IServiceClientSvcMaj)
// and calls the service's own; it describes the running program in a TypeInfoMajSvcMaj, keeps the user's update
// settings in the settings file given (config.xcfg), keeps the connection alive with an idle-time reconnection
// service, tells the service when the HTTP configuration changes, and feeds the scheduled-update notifier whose
// warnings reach the program's subscribers.
//
// Any local user could serve the pipe's name first: only a server run by the accepted user (a setting, root by
// default) is taken for the service; any other peer counts as no service, and nothing is sent to it.
//
// Every operation that needs the service raises the silent EAbort "La connexion avec le service de mise à jour
// n'est pas établie." while the service has not said it is ready. Main thread only.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Application/ServicesApplication.h"
#include "Communication/ConnecteurServiceCommunication.h"
#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Systeme/ParametresServiceNT.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "ServeursAdministres/MisesAJour/ClientBasNiveauSvcMaj.h"
#include "ServeursAdministres/MisesAJour/IntfSvcMaj.h"
#include "ServeursAdministres/MisesAJour/NotificateurMajProgrammee.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <sys/types.h>

ORQ_TEXTE(ImplClientBasNiveauSvcMaj_RS_SvcMajNonConnecte, "La connexion avec le service de mise à jour n'est pas établie.")
ORQ_TEXTE(ImplClientBasNiveauSvcMaj_RS_SvcMajSansCapaciteMiseAJourMajeure,
          "Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.")
ORQ_TEXTE(ImplClientBasNiveauSvcMaj_RS_DossierInaccessible_S,
          "Le service de mise à jour ne parvient pas à écrire dans le dossier %s.")

// The pipe of the update service and the only user accepted to serve it. The environment variables
// ORQ_TUBE_SERVICE_MAJ and ORQ_UTILISATEUR_SERVICE_MAJ (a user number) give other values, so that a test runs its
// own substitute service.
inline constexpr char16_t NomTubeSvcMajParDefaut[] = u"\\\\.\\pipe\\Talmeo\\ServiceMiseAJour\\v1.0";
inline constexpr uid_t UtilisateurSvcMajParDefaut = 0;
struct TReglagesClientSvcMaj {
  QString NomTube = QString::fromUtf16(NomTubeSvcMajParDefaut);
  uid_t UtilisateurService = UtilisateurSvcMajParDefaut;
  // The defaults, replaced by the environment's values when they read.
  static TReglagesClientSvcMaj DepuisEnvironnement();
};

// How long Demarrer waits for the service's readiness, and the period of the reconnection attempts.
inline constexpr int64_t DelaiAttentePretAServirMs = 3000;
inline constexpr int64_t PeriodeReconnexionSvcMajMs = 30000;

class TNotifClientSvcMaj;
class TServiceClientSvcMaj;

class TClientBasNiveauSvcMaj : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORQ_INTERFACES(TClientBasNiveauSvcMaj, TObjetInterfacable, IClientBasNiveauSvcMaj)

 public:
  // Loads the settings (written at once when the file has none), describes the program, builds the connection
  // without opening it and publishes the two services. AParametresServiceNT may be none.
  TClientBasNiveauSvcMaj(const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IAttente>& AAttente,
                         const IPtr<IPersistanceParametresApplicatif>& AStockageParametres,
                         const IPtr<IConfigClientsHttp>& AConfigClientsHttp, const TypeParamClientSvcMaj& AParamDefaut,
                         const IPtr<IGestionAttenteMaxInterlocuteur>& AGestionAttente,
                         const IPtr<IParametresServicesNT>& AParametresServiceNT,
                         const TReglagesClientSvcMaj& AReglages = TReglagesClientSvcMaj::DepuisEnvironnement());
  ~TClientBasNiveauSvcMaj() override;

  IPtr<IInformationApplication> GetInformationApplication() override { return FInformationApplication; }
  TypeParamClientSvcMaj GetParam() override { return FParam; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  bool GetPretAServir() override { return FPretAServir; }
  bool GetModeMaj() override { return FModeMaj; }
  TypeVersion GetMeilleureVersion() override { return FMeilleureVersion; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  bool GetNotifierMajProgrammee() override { return FNotifierMajProgrammee; }
  void SetNotifierMajProgrammee(bool AValeur) override;
  bool GetArretPourMajDemande() override { return FArretPourMajDemande; }
  void ChercherDerniereVersion(TypeVersion& AVersion, bool AForcerInterrogation) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& ACheminUnc) override;
  QString GetJournal(const QStringList& ACategories, int32_t AIndiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) override;
  QString LaVersionEstInstallee(const TypeVersion& AVersion) override;
  QString InstallerVersionMajeure(const TypeVersion& AVersion) override;
  bool ArretPossiblePourMaj(QString& ARaisonRefus) override;
  void Demarrer() override;
  void Arreter() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override;
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override;

  // What ends the main loop when the service asks the program to stop (run at the next idle pass); by default the Qt
  // loop's quit.
  void SetTerminaisonApplication(std::function<void()> ATerminaison) { FTerminaison = std::move(ATerminaison); }

  // What the service is told, the options computed first.
  TypeInfoMajSvcMaj InfoMaj();
  // The service's calls, as the published services receive them.
  void SurPretAServir() { FPretAServir = true; }
  virtual void SurNouvelleVersionDisponible(const TypeVersion& AVersion);
  virtual void SurProgressionTelechargement(int32_t, int32_t) {}
  bool SurArretPossiblePourMaj(QString& ARaisonRefus);
  void SurArretPourMaj(bool& ARelancer);
  void SurChangementConfigHttp();
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexion();

  bool GetMeilleureVersionDisponible() const { return FMeilleureVersionDisponible; }
  const IPtr<IInterlocuteur>& Interlocuteur() const { return FInterlocuteur; }
  TNotificateurMajProgrammee* Notificateur() const { return FNotificateur.get(); }
  const QStringList& IDsProduit() const { return FIDsProduit; }
  const QString& MeilleurIDProduit() const { return FMeilleurIDProduit; }
  IServiceTalmeo* ServiceReconnexion() const { return FServiceReconnexion.get(); }

 protected:
  // Whether the program may stop now for an update; the reason when not. Here always.
  virtual bool ArretPossible(bool AAvecConfirmation, QString& ARaisonRefus);

 private:
  void ChargerParametres(const TypeParamClientSvcMaj& AParamDefaut);
  void EcrireParametres();
  // The effective options and hour into FInfoMaj; true when either changed.
  bool CalculerOptionsEffectives();
  void ReprogrammerNotificateur();
  void VerifierConnecte() const;
  void VerifierMajeure() const;

  TypeParamClientSvcMaj FParam;
  uint32_t FIdProcessus = 0;
  bool FModeMaj = false;
  TypeInfoMajSvcMaj FInfoMaj;
  QStringList FIDsProduit;
  QString FMeilleurIDProduit;
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  IPtr<IServiceSvcMaj> FServiceSvcMaj;
  IPtr<IServiceSvcMajMajeure> FServiceSvcMajMajeure;
  bool FPretAServir = false;
  bool FArretPourMajDemande = false;
  IPtr<IAbonneChangementConfigClientsHttp> FAbonneConfigHttp;
  TypeVersion FMeilleureVersion;
  bool FMeilleureVersionDisponible = false;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAttente> FAttente;
  IPtr<IPersistanceParametresApplicatif> FStockageParametres;
  IPtr<IConfigClientsHttp> FConfigClientsHttp;
  IPtr<IParametresServicesNT> FParametresServiceNT;
  IPtr<IInvocateurMultiple<IAbonneClientSvcMaj>> FInvocateurAbonnes;
  IPtr<IServiceTalmeo> FServiceReconnexion;
  std::unique_ptr<TNotificateurMajProgrammee> FNotificateur;
  bool FNotifierMajProgrammee = false;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  // The objects behind the two published services, told to forget the client when it stops.
  QList<IPtr<IInterface>> FServicesPublies;
  std::function<void()> FTerminaison;
  // Runs the termination at the next idle pass, once the service's call has its answer.
  IPtr<IServiceTalmeo> FServiceTerminaison;
};

// The update mode's client: the program never objects to a stop; calls wait for the service at most the default
// limit of the interlocutors.
class TClientBasNiveauSvcMajNonGraphique : public TClientBasNiveauSvcMaj {
 public:
  TClientBasNiveauSvcMajNonGraphique(const IPtr<IInformationApplication>& AInformationApplication,
                                     const IPtr<IAttente>& AAttente,
                                     const IPtr<IPersistanceParametresApplicatif>& AStockageParametres,
                                     const IPtr<IConfigClientsHttp>& AConfigClientsHttp,
                                     const TypeParamClientSvcMaj& AParamDefaut,
                                     const IPtr<IParametresServicesNT>& AParametresServiceNT,
                                     const TReglagesClientSvcMaj& AReglages = TReglagesClientSvcMaj::DepuisEnvironnement());
};
