/*
 * Connects a program to the update service over a named pipe, exchanges update information with
 * it, and passes its news on to local subscribers. Demarrer opens the connection and waits for
 * readiness, while an idle service retries later. Calls out go through the proxies taken in
 * SurConnexion, and calls in reach small published objects that forward to the client. FParam
 * holds the user's settings and FInfoMaj what the service is told, so changes go through
 * CalculerOptionsEffectives. The helper objects hold a bare pointer to the client, so Arreter must
 * cut those pointers before the client goes, and the destructor calls it.
 */
#include "ServeursAdministres/MisesAJour/ImplClientBasNiveauSvcMaj.h"

#include "Application/LigneDeCommande.h"
#include "Application/Fichiers/QzFile.h"
#include "Communication/Interlocuteurs/AbonneInterlocuteurVide.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/FichiersADistance/LancementADistance.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/ServiceCommPointDAttache.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <unistd.h>

// Each variable replaces its field only when it holds a usable value, so an unset environment
// leaves the defaults of the structure in place.
TReglagesClientSvcMaj TReglagesClientSvcMaj::DepuisEnvironnement() {
  TReglagesClientSvcMaj reglages;
  const QString tube = qEnvironmentVariable("ORQ_TUBE_SERVICE_MAJ");
  if (!tube.isEmpty()) reglages.NomTube = tube;
  int32_t utilisateur = 0;
  // Text that does not parse and negative numbers are both refused. The sign test matters because
  // uid_t is normally unsigned: -1 would otherwise turn into a very large user number. Zero is
  // accepted.
  if (TryStrToInt(qEnvironmentVariable("ORQ_UTILISATEUR_SERVICE_MAJ"), utilisateur) && utilisateur >= 0)
    reglages.UtilisateurService = static_cast<uid_t>(utilisateur);
  return reglages;
}

namespace {

// The client end of the update service's pipe, which accepts only a server run by the service's user.
class TConnecteurClientTubeSvcMaj : public TConnecteurServiceCommunication {
 public:
  TConnecteurClientTubeSvcMaj(const IPtr<IAttente>& AAttente, const TReglagesClientSvcMaj& AReglages,
                              const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs)
      : TConnecteurServiceCommunication(AFabriqueInvocateurs, VersionProtocoleSvcMaj) {
    const auto point = CreerInterface<TPointDAttacheClientTubeNomme>(AReglages.NomTube, AccesClientTube,
                                                                     ModeLectureTubeSvcMaj);
    // The required user is set before the point is handed to the communication service, so the
    // connector is never built around a point without that requirement.
    point->ExigerUtilisateurServeur(AReglages.UtilisateurService);
    SetService(CreerServiceCommPointDAttache(IPtr<IPointDAttacheCanauxCommunication>(point.get()), AAttente, true));
  }
};

// The connection's events, for the client.
class TAbonneSvcMaj : public TAbonneInterlocuteurVide {
 public:
  explicit TAbonneSvcMaj(TClientBasNiveauSvcMaj* AClient) : FClient(AClient) {}
  // The subscriber is reference counted and may still be held elsewhere when the client goes.
  // After this call its events are dropped instead of reaching a destroyed client.
  void Oublier() { FClient = nullptr; }
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (FClient) FClient->SurConnexion(AInterlocuteur);
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {
    if (FClient) FClient->SurDeconnexion();
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// The end of the readiness wait: the client ready, the deadline passed, the connection lost or in error, or the
// application stopping. Once met, it stays met.
class TConditionAttenteSvcMajPretAServir : public TAbonneInterlocuteurVide, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionAttenteSvcMajPretAServir, TAbonneInterlocuteurVide, IConditionFinDAttente)

 public:
  // AEcheance is an absolute tick count, not a duration. The client pointer is not owned and has
  // no Oublier, so the condition must stay unused once the wait that created it is over.
  TConditionAttenteSvcMajPretAServir(TClientBasNiveauSvcMaj* AClient, int64_t AEcheance)
      : FClient(AClient), FEcheance(AEcheance) {}
  bool AttenteTerminee(bool AArretApplication, bool) override {
    // The deadline itself still counts as waiting: with a deadline of 1000, tick 1000 goes on and
    // tick 1001 ends the wait. The result is latched because readiness can be lost again before
    // the waiter looks.
    if (AArretApplication || FClient->GetPretAServir() || FEcheance < Horloge().TickCount()) FTerminee = true;
    return FTerminee;
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override { FTerminee = true; }
  // An error ends the wait at once, since there is no use in holding the program until the
  // deadline for a connection that has failed.
  void SurErreur(const IPtr<IInterlocuteur>&, const QString&, TypeGenresErreurInterlocuteur) override {
    FTerminee = true;
  }

 private:
  bool FTerminee = false;
  TClientBasNiveauSvcMaj* FClient;
  int64_t FEcheance;
};

// Receives the service's notifications and forwards them to the client. The client keeps a
// reference to it in FServicesPublies so that Arreter can find it and cut the link.
class TNotifClientSvcMajImpl : public TObjetInterfacable, public INotifClientSvcMaj {
  ORQ_INTERFACES(TNotifClientSvcMajImpl, TObjetInterfacable, INotifClientSvcMaj)

 public:
  explicit TNotifClientSvcMajImpl(TClientBasNiveauSvcMaj* AClient)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FClient(AClient) {}
  void Oublier() { FClient = nullptr; }
  void PretAServir() override {
    if (FClient) FClient->SurPretAServir();
  }
  void NouvelleVersionDisponible(const TypeVersionV1& AVersion) override {
    // Versions travel in their byte form and are turned into TypeVersion here, so the client's own
    // methods compare only TypeVersion values.
    if (FClient) FClient->SurNouvelleVersionDisponible(TypeVersion::DepuisOctets(AVersion));
  }
  void ProgressionTelechargement(int32_t ATelecharge, int32_t ATailleTotale) override {
    if (FClient) FClient->SurProgressionTelechargement(ATelecharge, ATailleTotale);
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// Answers the questions the service asks of the program. Each answer has a fallback for the time
// after Oublier, because a remote call still needs a reply when the client is gone.
class TServiceClientSvcMajImpl : public TObjetInterfacable, public IServiceClientSvcMaj {
  ORQ_INTERFACES(TServiceClientSvcMajImpl, TObjetInterfacable, IServiceClientSvcMaj)

 public:
  explicit TServiceClientSvcMajImpl(TClientBasNiveauSvcMaj* AClient)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FClient(AClient) {}
  void Oublier() { FClient = nullptr; }
  TypeInfoMajSvcMaj GetInfoMaj() override { return FClient ? FClient->InfoMaj() : TypeInfoMajSvcMaj(); }
  bool ArretPossiblePourMaj(QString& ARaisonRefus) override {
    // A forgotten client answers false, which refuses the stop, and leaves the reason as it was
    // received.
    return FClient && FClient->SurArretPossiblePourMaj(ARaisonRefus);
  }
  void ArretPourMaj(bool& ARelancer) override {
    // The output is set before the test, so a forgotten client gives a definite answer: do not
    // start the program again.
    ARelancer = false;
    if (FClient) FClient->SurArretPourMaj(ARelancer);
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

// Starts the connection again, every 30 s at most, while it is down (a no-op while it runs).
class TServiceReconnexionServeurSvcMaj : public TServiceTalmeoNonReentrant {
 public:
  explicit TServiceReconnexionServeurSvcMaj(const IPtr<IConnecteurServiceCommunication>& AConnecteur)
      : FConnecteur(AConnecteur), FProchainEssai(Horloge().TickCount() + PeriodeReconnexionSvcMajMs) {}
  bool Executer() override {
    const int64_t maintenant = Horloge().TickCount();
    if (maintenant < FProchainEssai) return true;
    // The next date is set before the attempt, so a failure waits a full period like a success. It
    // counts from now and not from the missed date: with a period of 30 s, an attempt due at 30000
    // but run at 47000 puts the next at 77000, with no burst to catch up.
    FProchainEssai = maintenant + PeriodeReconnexionSvcMajMs;
    // A failure to connect is the service's absence: the next attempt comes in 30 s.
    try {
      if (FConnecteur) FConnecteur->Demarrer();
    } catch (const Exception&) {
    }
    return true;
  }

 private:
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  int64_t FProchainEssai;
};

// One action at the next idle pass, then nothing.
class TServiceActionDiffereeSvcMaj : public TServiceTalmeoNonReentrant {
 public:
  explicit TServiceActionDiffereeSvcMaj(std::function<void()> AAction) : FAction(std::move(AAction)) {}
  bool Executer() override {
    // The action is taken out of the field before it runs. If it runs the main loop again, or
    // throws before SetActif, a later pass finds an empty function and does nothing.
    if (const std::function<void()> action = std::exchange(FAction, nullptr)) action();
    SetActif(false);
    return true;
  }

 private:
  std::function<void()> FAction;
};

// Passes on changes of the HTTP configuration. The configuration object comes from outside and can
// outlive the client, hence both the Oublier and the unsubscription in Arreter.
class TAbonneChangementConfigHttpClientSvcMaj : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
  ORQ_INTERFACES(TAbonneChangementConfigHttpClientSvcMaj, TObjetInterfacable, IAbonneChangementConfigClientsHttp)

 public:
  explicit TAbonneChangementConfigHttpClientSvcMaj(TClientBasNiveauSvcMaj* AClient)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FClient(AClient) {}
  void Oublier() { FClient = nullptr; }
  void SurChangementConfig() override {
    if (FClient) FClient->SurChangementConfigHttp();
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
};

template <class I, class TService>
IPtr<IInterface> PublierServiceSvcMaj(TInterlocuteur* AInterlocuteur, TClientBasNiveauSvcMaj* AClient) {
  const auto service = CreerInterface<TService>(AClient);
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      DescriptionPublieeSvcMaj(I::IID).get(), TypesDeClientSvcMaj, AsynchronePossibleSvcMaj(I::IID));
  proxy->SetObjetServi(static_cast<I*>(service.get()));
  AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
  return IPtr<IInterface>(static_cast<I*>(service.get()));
}

// Returns the folder with its final separator, whichever of the two kinds comes last. For
// "/opt/app/prog" the last one is at index 8, so 9 characters are kept: "/opt/app/". A bare file
// name has none (-1) and gives an empty string.
QString DossierExecutableSvcMaj(const QString& AChemin) {
  const int barre = std::max(AChemin.lastIndexOf(u'\\'), AChemin.lastIndexOf(u'/'));
  return barre < 0 ? QString() : AChemin.left(barre + 1);
}

}  // namespace

// Prepares everything but opens no connection: that is left to Demarrer. The two services are
// published on the connection object here, so they are already in place when the service's first
// calls arrive.
TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj(const IPtr<IInformationApplication>& AInformationApplication,
                                               const IPtr<IAttente>& AAttente,
                                               const IPtr<IPersistanceParametresApplicatif>& AStockageParametres,
                                               const IPtr<IConfigClientsHttp>& AConfigClientsHttp,
                                               const TypeParamClientSvcMaj& AParamDefaut,
                                               const IPtr<IGestionAttenteMaxInterlocuteur>& AGestionAttente,
                                               const IPtr<IParametresServicesNT>& AParametresServiceNT,
                                               const TReglagesClientSvcMaj& AReglages)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FStockageParametres(AStockageParametres),
      FConfigClientsHttp(AConfigClientsHttp),
      FParametresServiceNT(AParametresServiceNT) {
  ChargerParametres(AParamDefaut);
  FIdProcessus = static_cast<uint32_t>(::getpid());
  FModeMaj = TLigneDeCommande::ParametrePresent(QStringLiteral("maj"));

  const QString code = FInformationApplication ? FInformationApplication->GetCodeProduit() : QString();
  const uint8_t plateforme =
      FInformationApplication ? static_cast<uint8_t>(FInformationApplication->GetPlateforme()) : 0;
  // Most of FInfoMaj is fixed here for the life of the client. The options and the hour are not:
  // InfoMaj computes them from FParam each time the service asks.
  FInfoMaj.IdProcessus = FIdProcessus;
  FInfoMaj.NomProduit = code + SuffixePlateformeSvcMaj(plateforme);
  if (FInformationApplication) {
    FInfoMaj.NomComposant = NomComposantSvcMaj(FInformationApplication->GetGenreApplication());
    FInfoMaj.PaysDistrib = CodePaysDistribution(FInformationApplication->GetPaysDistribution());
    FInfoMaj.NomCommercial = FInformationApplication->GetLibelleVersion(4, TypeOptionsLibelleVersion{olvAvecGenre});
    FInfoMaj.Version = FInformationApplication->GetVersion().EnOctets();
  }
  // For a program started from a remote disk, the original path and command line are reported
  // instead of those of the running process. InstallerVersion later takes the folder to check from
  // this same path.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant()) {
    FInfoMaj.NomExecutable = QFileInfo(TSingletonLancementADistance::ExeOriginalDistant()).absoluteFilePath();
    FInfoMaj.LigneDeCommande = TSingletonLancementADistance::LigneDeCommandeOriginale();
  } else {
    FInfoMaj.NomExecutable = QCoreApplication::applicationFilePath();
    FInfoMaj.LigneDeCommande = TLigneDeCommande::LigneComplete();
  }
  FInfoMaj.CheminDemarrage = QDir::currentPath();
  // The service identifier is given only when the "svc" parameter is present, so the same program
  // run by hand does not pass for a service.
  if (FParametresServiceNT && TLigneDeCommande::ParametrePresent(QStringLiteral("svc")))
    FInfoMaj.NomServiceNT = FParametresServiceNT->GetIdentifiant();
  // The identifiers under which an installed version is looked up by LaVersionEstInstallee. A code
  // "ABC" gives "ABC", "ABC_win64" and "ABC_osx64", while the preferred one carries the suffix of
  // the current platform.
  FIDsProduit = {code, code + QStringLiteral("_win64"), code + QStringLiteral("_osx64")};
  FMeilleurIDProduit = FInfoMaj.NomProduit;

  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(TypeDeClientInvocateursSvcMaj, FAttente,
                                                                           AGestionAttente);
  FConnecteur = IPtr<IConnecteurServiceCommunication>(CreerInterface<TConnecteurClientTubeSvcMaj>(
      FAttente, AReglages, IPtr<IFabriqueInvocateursInterlocuteurs>(fabrique.get())).get());
  const auto interlocuteur = CreerInterface<TInterlocuteurServiceCommunication>(
      0, FConnecteur, nullptr, false, nullptr, nullptr);
  FInterlocuteur = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(interlocuteur.get()));
  // The subscriber gets a bare pointer to this client. The client keeps a reference to it so that
  // Arreter can make it forget that pointer and then remove it.
  FAbonneInterlocuteur = IPtr<IAbonneInterlocuteur>(CreerInterface<TAbonneSvcMaj>(this).get());
  FInterlocuteur->GetAbonnes()->AjouterAbonne(FAbonneInterlocuteur.get());
  FServicesPublies << PublierServiceSvcMaj<INotifClientSvcMaj, TNotifClientSvcMajImpl>(interlocuteur.get(), this)
                   << PublierServiceSvcMaj<IServiceClientSvcMaj, TServiceClientSvcMajImpl>(interlocuteur.get(), this);

  if (FConfigClientsHttp) {
    FAbonneConfigHttp =
        IPtr<IAbonneChangementConfigClientsHttp>(CreerInterface<TAbonneChangementConfigHttpClientSvcMaj>(this).get());
    FConfigClientsHttp->Abonner(FAbonneConfigHttp);
  }
  FInvocateurAbonnes = CreerInvocateurMultiple<IAbonneClientSvcMaj>(geiPoursuivre);
  // The notifier speaks through the same broadcaster that AjouterAbonne fills, so subscribers
  // added later also hear its warnings. It is created last, and ReprogrammerNotificateur does
  // nothing while it is absent.
  FNotificateur = std::make_unique<TNotificateurMajProgrammee>(
      IPtr<IAbonneClientSvcMaj>(FInvocateurAbonnes->Diffuseur<IAbonneClientSvcMaj>()));
}

// Calling Arreter here is harmless after an explicit stop, since each of its blocks tests a
// pointer that the first run has cleared.
TClientBasNiveauSvcMaj::~TClientBasNiveauSvcMaj() { Arreter(); }

// Starts from the defaults and lets the stored settings replace them. Without storage the defaults
// are simply kept. When the read returns false, the defaults, reduced if need be for a read-only
// folder, are written out for the next start.
void TClientBasNiveauSvcMaj::ChargerParametres(const TypeParamClientSvcMaj& AParamDefaut) {
  FParam = AParamDefaut;
  if (!FStockageParametres) return;
  const TNoeudXml racine = FStockageParametres->GetNodeRoot();
  // A hand-edited value that does not read stays at its default, the others as the user set them; the file is left
  // as it is.
  if (FParam.DeserialiserDepuisXml(racine)) return;
  // A program started from a read-only network folder cannot be updated in place.
  if (TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() &&
      !DossierAccessibleEnEcriture(DossierExecutableSvcMaj(TSingletonLancementADistance::ExeOriginalDistant()))) {
    // Only the automatic bit is cleared. The other options keep their default, ready for a user
    // who turns automatic updating on later.
    FParam.OptionsMaj &= ~osmMajAutomatique;
    FParam.MajDemarrage = false;
  }
  EcrireParametres();
}

void TClientBasNiveauSvcMaj::EcrireParametres() {
  if (!FStockageParametres) return;
  FParam.SerialiserDansXml(FStockageParametres->GetNodeRoot());
  FStockageParametres->EcrireFichier();
}

// Copies the settings into FInfoMaj as the service must see them and tells whether they changed.
// Without the automatic bit both values go out as 0, while FParam keeps the user's choice. With
// automatic on and an hour of 120, clearing the bit takes the pair from (options, 120) to (0, 0)
// and returns true; a second call returns false.
bool TClientBasNiveauSvcMaj::CalculerOptionsEffectives() {
  const bool automatique = FParam.OptionsMaj & osmMajAutomatique;
  const TypeOptionsSvcMaj options = automatique ? FParam.OptionsMaj : 0;
  const int32_t heure = automatique ? FParam.HeureMaj : 0;
  const bool change = options != FInfoMaj.OptionsMaj || heure != FInfoMaj.HeureMaj;
  FInfoMaj.OptionsMaj = options;
  FInfoMaj.HeureMaj = heure;
  return change;
}

TypeInfoMajSvcMaj TClientBasNiveauSvcMaj::InfoMaj() {
  // The result can be ignored here: the caller receives the fresh values in the answer itself, so
  // no separate notice of the change is needed.
  CalculerOptionsEffectives();
  return FInfoMaj;
}

// The settings are saved first, whatever follows, so a choice made while the service is absent is
// not lost.
void TClientBasNiveauSvcMaj::SetParam(const TypeParamClientSvcMaj& AParam) {
  FParam = AParam;
  EcrireParametres();
  // A change that does not alter what the service sees stops here. Editing the hour while
  // automatic updating is off, for instance, leaves the pair at (0, 0).
  if (!CalculerOptionsEffectives()) return;
  // When the client is not ready nothing is sent: the service gets the current values through
  // InfoMaj when it asks for them.
  if (FPretAServir && FServiceSvcMaj) FServiceSvcMaj->ChangerOptionsMaj(FIdProcessus, FInfoMaj.OptionsMaj, FInfoMaj.HeureMaj);
  ReprogrammerNotificateur();
}

void TClientBasNiveauSvcMaj::SetMeilleureVersion(const TypeVersion& AVersion) {
  if (TypeVersion::Comparer(AVersion, FMeilleureVersion) == 0) return;
  FMeilleureVersion = AVersion;
  // Availability belongs to one version only, so it is lost with the old one. Setting the same
  // version again returns earlier and keeps it.
  FMeilleureVersionDisponible = false;
}

void TClientBasNiveauSvcMaj::SetNotifierMajProgrammee(bool AValeur) {
  FNotifierMajProgrammee = AValeur;
  ReprogrammerNotificateur();
}

// Brings the notifier into line with the present state, either setting or cancelling the planned
// update. It can be called after any change, since it works from the fields and not from what has
// changed.
void TClientBasNiveauSvcMaj::ReprogrammerNotificateur() {
  if (!FNotificateur) return;
  const TypeOptionsSvcMaj fixe = osmMajAutomatique | osmMajHeureFixe;
  // The debug option makes as if the best version were downloaded, to see the warnings without an update.
  const bool disponible = FMeilleureVersionDisponible || OptionsCommunProduits()->SimulerMajDisponible;
  // Both bits are required, hence the comparison with the whole mask: automatic without a fixed
  // hour leaves one bit missing, and there is then no time to announce.
  if (FNotifierMajProgrammee && disponible && (FParam.OptionsMaj & fixe) == fixe && FInformationApplication)
    FNotificateur->SetProchaineMaj(FInformationApplication->GetProduit(), FInformationApplication->GetGenreApplication(),
                                   FMeilleureVersion, FParam.HeureMaj);
  else
    FNotificateur->AnnulerMaj();
}

// The two conditions differ: the proxy is obtained as soon as the connection opens, while
// readiness comes later. Calls to the service are refused until both hold, with an EAbort.
void TClientBasNiveauSvcMaj::VerifierConnecte() const {
  if (!FPretAServir || !FServiceSvcMaj) throw EAbort(ImplClientBasNiveauSvcMaj_RS_SvcMajNonConnecte.Texte());
}

// The major update interface is optional on the service's side, so being connected does not imply
// having it.
void TClientBasNiveauSvcMaj::VerifierMajeure() const {
  if (!FServiceSvcMajMajeure) throw EAbort(ImplClientBasNiveauSvcMaj_RS_SvcMajSansCapaciteMiseAJourMajeure.Texte());
}

void TClientBasNiveauSvcMaj::ChercherDerniereVersion(TypeVersion& AVersion, bool AForcerInterrogation) {
  VerifierConnecte();
  TypeVersionV1 version;
  // The answer goes into a local variable first, so AVersion keeps its value if the call throws.
  FServiceSvcMaj->ChercherDerniereVersionEx(FIdProcessus, AForcerInterrogation, version);
  AVersion = TypeVersion::DepuisOctets(version);
}

bool TClientBasNiveauSvcMaj::VersionDisponible(const TypeVersion& AVersion) {
  VerifierConnecte();
  const bool disponible = FServiceSvcMaj->VersionDisponible(FIdProcessus, AVersion.EnOctets());
  // The cached flag speaks of FMeilleureVersion alone. An answer about another version is returned
  // to the caller but must not change it.
  if (TypeVersion::Comparer(AVersion, FMeilleureVersion) == 0) FMeilleureVersionDisponible = disponible;
  return disponible;
}

void TClientBasNiveauSvcMaj::TelechargerVersion(const TypeVersion& AVersion) {
  VerifierConnecte();
  FServiceSvcMaj->TelechargerVersion(FIdProcessus, AVersion.EnOctets());
}

int32_t TClientBasNiveauSvcMaj::NombreAutresClientsDeMemeExecutable() {
  VerifierConnecte();
  return FServiceSvcMaj->NombreAutresClientsDeMemeExecutable(FIdProcessus);
}

void TClientBasNiveauSvcMaj::InstallerVersion(const TypeVersion& AVersion) {
  VerifierConnecte();
  const QString dossier = DossierExecutableSvcMaj(FInfoMaj.NomExecutable);
  // The service is asked about the folder because it is the one asked to install. Checking first
  // gives the user an error that names the folder before any installation is requested.
  if (!FServiceSvcMaj->DroitDEcrireDans(dossier))
    throw Exception(Format(ImplClientBasNiveauSvcMaj_RS_DossierInaccessible_S, {dossier}));
  FServiceSvcMaj->InstallerVersion(FIdProcessus, AVersion.EnOctets());
}

bool TClientBasNiveauSvcMaj::ServiceTelechargementAccessible() {
  VerifierConnecte();
  return FServiceSvcMaj->ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMaj::DroitDEcrireDans(const QString& ACheminUnc) {
  VerifierConnecte();
  return FServiceSvcMaj->DroitDEcrireDans(ACheminUnc);
}

QString TClientBasNiveauSvcMaj::GetJournal(const QStringList& ACategories, int32_t AIndiceJournal) {
  VerifierConnecte();
  return FServiceSvcMaj->GetJournal(TTableauOuvert<QString>(ACategories.constData(), ACategories.size()),
                                    AIndiceJournal);
}

bool TClientBasNiveauSvcMaj::InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) {
  VerifierConnecte();
  return FServiceSvcMaj->InstallerVersionAEchoue(FIdProcessus, AVersion.EnOctets(), AIntervalle);
}

QString TClientBasNiveauSvcMaj::LaVersionEstInstallee(const TypeVersion& AVersion) {
  VerifierConnecte();
  VerifierMajeure();
  return FServiceSvcMajMajeure->LaVersionEstInstallee(TTableauOuvert<QString>(FIDsProduit.constData(), FIDsProduit.size()),
                                                      FMeilleurIDProduit, FInfoMaj.NomComposant, FInfoMaj.PaysDistrib,
                                                      AVersion);
}

// The readable name is made here because the label comes from the application's information.
// Without that information the service receives an empty name.
QString TClientBasNiveauSvcMaj::InstallerVersionMajeure(const TypeVersion& AVersion) {
  VerifierConnecte();
  VerifierMajeure();
  const QString nom = FInformationApplication
                          ? FInformationApplication->GetLibelleVersionDe(AVersion, 4, TypeOptionsLibelleVersion{olvAvecGenre})
                          : QString();
  return FServiceSvcMajMajeure->InstallerVersionMajeure(FIdProcessus, FMeilleurIDProduit, nom, AVersion);
}

// The answer given here is to agree, with an empty reason. The flag is true when the service asks
// for an update and false when the question comes from ArretPossiblePourMaj.
bool TClientBasNiveauSvcMaj::ArretPossible(bool, QString& ARaisonRefus) {
  ARaisonRefus.clear();
  return true;
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourMaj(QString& ARaisonRefus) { return ArretPossible(false, ARaisonRefus); }

// The service's form of the question. Unlike ArretPossiblePourMaj, a refusal has an effect: the
// announced update is cancelled, so the user is no longer warned of one that will not take place.
bool TClientBasNiveauSvcMaj::SurArretPossiblePourMaj(QString& ARaisonRefus) {
  if (ArretPossible(true, ARaisonRefus)) return true;
  if (FNotificateur) FNotificateur->AnnulerMaj();
  return false;
}

void TClientBasNiveauSvcMaj::SurArretPourMaj(bool& ARelancer) {
  // The service starts the program again after installing, except in update mode.
  ARelancer = !FModeMaj;
  // Cleared at once, so calls made while the program is closing fail in VerifierConnecte and do
  // not reach a service that is about to install.
  FPretAServir = false;
  FArretPourMajDemande = true;
  // The answer leaves before the main loop ends.
  if (!FServiceTerminaison) {
    FServiceTerminaison = IPtr<IServiceTalmeo>(CreerInterface<TServiceActionDiffereeSvcMaj>(
        FTerminaison ? FTerminaison : std::function<void()>([] { QCoreApplication::quit(); })).get());
    TServicesApplication::Ajouter(FServiceTerminaison, dsiIdle, psiIndifferent, true);
  }
  // Subscribers are told after the ending has been queued, so it does not depend on what they do
  // with the news.
  FInvocateurAbonnes->Diffuseur<IAbonneClientSvcMaj>()->SurArretPourMaj();
}

// With 4.2 as best version, news of 4.2 marks it available, 4.3 replaces it only if
// osmDerniereVersion is set, and 4.1 changes nothing. The notifier is brought up to date in each
// case.
void TClientBasNiveauSvcMaj::SurNouvelleVersionDisponible(const TypeVersion& AVersion) {
  const int32_t comparaison = TypeVersion::Comparer(AVersion, FMeilleureVersion);
  if (comparaison == 0) {
    FMeilleureVersionDisponible = true;
  } else if (comparaison > 0 && (FParam.OptionsMaj & osmDerniereVersion)) {
    FMeilleureVersion = AVersion;
    FMeilleureVersionDisponible = true;
  }
  ReprogrammerNotificateur();
}

void TClientBasNiveauSvcMaj::SurChangementConfigHttp() {
  // The service is asked to check its HTTP parameters again. If it is not ready the event is
  // dropped, not queued.
  if (FPretAServir && FServiceSvcMaj) FServiceSvcMaj->ValiderParametresWinhttp();
}

// Takes the proxies of the new connection. FPretAServir is deliberately untouched: an open pipe
// does not yet mean a service ready to answer, and its PretAServir notification arrives
// separately.
void TClientBasNiveauSvcMaj::SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  try {
    AInterlocuteur->PreparerProxies(nullptr);
    FServiceSvcMaj = AInterlocuteur->GetListeProxies()->GetService<IServiceSvcMaj>();
    IPtr<IInterface> majeure;
    // The major interface is only tried for, so a service without it still connects and
    // FServiceSvcMajMajeure stays null.
    FServiceSvcMajMajeure =
        AInterlocuteur->GetListeProxies()->TryGetServiceDeGuid(IServiceSvcMajMajeure::IID, majeure) && majeure
            ? IPtr<IServiceSvcMajMajeure>(static_cast<IServiceSvcMajMajeure*>(majeure.get()))
            : nullptr;
  } catch (const Exception&) {
    // A peer that does not serve the update service: the client never becomes ready.
  }
}

// The proxies belong to the lost connection and must not be used again. SurConnexion takes new
// ones if a later attempt succeeds.
void TClientBasNiveauSvcMaj::SurDeconnexion() {
  FPretAServir = false;
  FServiceSvcMaj = nullptr;
  FServiceSvcMajMajeure = nullptr;
}

void TClientBasNiveauSvcMaj::Demarrer() {
  // The reconnection service doubles as the mark of a started client, so a second call neither
  // adds another one nor waits again.
  if (FServiceReconnexion) return;
  FServiceReconnexion = IPtr<IServiceTalmeo>(CreerInterface<TServiceReconnexionServeurSvcMaj>(FConnecteur).get());
  // Added before the first wait, so a service that is absent now is still retried once the program
  // runs.
  TServicesApplication::Ajouter(FServiceReconnexion, dsiIdle, psiIndifferent, true);
  AttendreConnexionServiceMaj();
}

// Blocks the caller until the condition ends, and returns without saying how. Success shows only
// in FPretAServir.
void TClientBasNiveauSvcMaj::AttendreConnexionServiceMaj() {
  if (FPretAServir || !FInterlocuteur) return;
  const auto condition =
      CreerInterface<TConditionAttenteSvcMajPretAServir>(this, Horloge().TickCount() + DelaiAttentePretAServirMs);
  const IPtr<IAbonneInterlocuteur> abonne(static_cast<IAbonneInterlocuteur*>(condition.get()));
  // The condition subscribes before the connection starts, so that a loss or error during the
  // attempt itself already ends the wait.
  FInterlocuteur->GetAbonnes()->AjouterAbonne(abonne.get());
  try {
    FConnecteur->Demarrer();
    FAttente->Attendre(IPtr<IConditionFinDAttente>(static_cast<IConditionFinDAttente*>(condition.get())), 50);
  } catch (const Exception&) {
    // No service on the pipe: the client stays not ready.
  }
  // Reached after a caught failure too. The condition holds a bare pointer to the client and must
  // not remain among the subscribers.
  FInterlocuteur->GetAbonnes()->RetirerAbonne(abonne.get());
}

bool TClientBasNiveauSvcMaj::MajProgrammee(TypeProduitTalmeo& AProduit, TypeGenreApplicationTalmeo& AGenreApp,
                                           TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& ANatureDelai) {
  // Without a notifier, as after Arreter, the answer is false and the output parameters are not
  // written.
  return FNotificateur && FNotificateur->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}

void TClientBasNiveauSvcMaj::AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) {
  FInvocateurAbonnes->AjouterAbonne(AAbonne.get());
}

void TClientBasNiveauSvcMaj::EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) {
  FInvocateurAbonnes->RetirerAbonne(AAbonne.get());
}

// Takes the client apart, cutting the ways back to it first and releasing the objects after.
void TClientBasNiveauSvcMaj::Arreter() {
  if (FInterlocuteur) {
    // Forgetting comes before Liberer, so events raised while the connection closes no longer
    // enter the client. That is also why the proxies and the ready flag are cleared by hand below
    // instead of by SurDeconnexion.
    if (auto* abonne = dynamic_cast<TAbonneSvcMaj*>(FAbonneInterlocuteur.get())) abonne->Oublier();
    // The published services must not reach a client that goes.
    for (const IPtr<IInterface>& service : std::exchange(FServicesPublies, {})) {
      if (auto* notif = dynamic_cast<TNotifClientSvcMajImpl*>(service.get())) notif->Oublier();
      if (auto* questions = dynamic_cast<TServiceClientSvcMajImpl*>(service.get())) questions->Oublier();
    }
    FInterlocuteur->GetAbonnes()->RetirerAbonne(FAbonneInterlocuteur.get());
    FAbonneInterlocuteur = nullptr;
    FInterlocuteur->Liberer();
    FInterlocuteur = nullptr;
    FServiceSvcMaj = nullptr;
    FServiceSvcMajMajeure = nullptr;
    FPretAServir = false;
  }
  if (FServiceReconnexion) {
    // Made inactive before removal, so the service is already marked as not to run when it leaves
    // the list.
    FServiceReconnexion->SetActif(false);
    TServicesApplication::Enlever(FServiceReconnexion);
    FServiceReconnexion = nullptr;
  }
  if (FServiceTerminaison) {
    // An ending that has been queued but not yet run is dropped with the client.
    FServiceTerminaison->SetActif(false);
    TServicesApplication::Enlever(FServiceTerminaison);
    FServiceTerminaison = nullptr;
  }
  if (FNotificateur) {
    // The wish to be notified is cleared with the notifier, so the field does not claim a plan
    // that has been cancelled.
    FNotifierMajProgrammee = false;
    FNotificateur->AnnulerMaj();
    FNotificateur.reset();
  }
  if (FAbonneConfigHttp) {
    if (auto* abonne = dynamic_cast<TAbonneChangementConfigHttpClientSvcMaj*>(FAbonneConfigHttp.get())) abonne->Oublier();
    if (FConfigClientsHttp) FConfigClientsHttp->Desabonner(FAbonneConfigHttp);
    FAbonneConfigHttp = nullptr;
  }
}

// Differs from its base only in the wait manager, supplying a TTimeoutInterlocuteur so that a
// program without a graphical interface need not provide one.
TClientBasNiveauSvcMajNonGraphique::TClientBasNiveauSvcMajNonGraphique(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IAttente>& AAttente,
    const IPtr<IPersistanceParametresApplicatif>& AStockageParametres, const IPtr<IConfigClientsHttp>& AConfigClientsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, const IPtr<IParametresServicesNT>& AParametresServiceNT,
    const TReglagesClientSvcMaj& AReglages)
    : TClientBasNiveauSvcMaj(AInformationApplication, AAttente, AStockageParametres, AConfigClientsHttp, AParamDefaut,
                             IPtr<IGestionAttenteMaxInterlocuteur>(CreerInterface<TTimeoutInterlocuteur>().get()),
                             AParametresServiceNT, AReglages) {}
