/*
 * Plays the update service's side of a conversation over a named pipe: it answers a program's
 * calls from a shared state and calls the program back. AppliquerScriptServiceMajEssai fills that
 * state first, then Ecouter publishes the service object and opens the pipe. A connection queues
 * JouerScript and an installation queues JouerArret, both through Differer, so that neither runs
 * inside the event or call that caused it. The state is held by raw pointer and has to outlive the
 * objects that use it. Arreter cuts the callbacks to the TServiceMajEssai object before releasing
 * the connection.
 */
#include "ServiceMajEssai/ServiceMajEssai.h"

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/AbonneInterlocuteurVide.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"
#include "ServeursAdministres/MisesAJour/ErreursSvcMaj.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace service_maj_essai {

namespace {

QString TexteVersion(const TypeVersionV1& AVersion) { return TypeVersion::DepuisOctets(AVersion).EnChaine(); }

// A missing member keeps the default, whereas one that is present but unreadable raises, so a
// typing error in a script does not pass for an omission.
TypeVersion VersionScript(const QJsonObject& AScript, const QString& AMembre, const TypeVersion& ADefaut) {
  if (!AScript.contains(AMembre)) return ADefaut;
  TypeVersion version;
  if (!TypeVersion::TryDepuisChaine(AScript.value(AMembre).toString(), version))
    throw Exception(QStringLiteral("Version du script illisible : ") + AScript.value(AMembre).toString());
  return version;
}

// One object answers for both interfaces, in one of two modes fixed at construction: with a folder
// address the versions, packages and journal come from TDepotMajEssai, without one from the
// scripted fields. Calls are written down before they are carried out, so a call that raises still
// leaves its line.
class TServiceSvcMajEssai : public TObjetInterfacable, public IServiceSvcMaj, public IServiceSvcMajMajeure {
  ORQ_INTERFACES(TServiceSvcMajEssai, TObjetInterfacable, IServiceSvcMaj, IServiceSvcMajMajeure)

 public:
  TServiceSvcMajEssai(TEtatServiceMajEssai* AEtat, std::function<void()> ASurInstallation)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat), FSurInstallation(std::move(ASurInstallation)) {
    // The depot receives its own copy of the settings, so changing FEtat->Depot later has no
    // effect on this object.
    if (!AEtat->Depot.Url.isEmpty()) FDepot = std::make_unique<TDepotMajEssai>(AEtat->Depot);
  }

  void ChangerOptionsMaj(uint32_t AIdProcessus, const TypeOptionsSvcMaj& AOptionsMaj, int32_t AHeureMaj) override {
    FEtat->Noter(QStringLiteral("ChangerOptionsMaj %1 %2 %3").arg(AIdProcessus).arg(AOptionsMaj).arg(AHeureMaj));
  }
  // The result is always 0: a failed lookup leaves as an exception from DerniereVersion, before
  // AVersion is assigned.
  int32_t ChercherDerniereVersion(uint32_t, bool, TypeVersionV1& AVersion) override {
    FEtat->Noter(QStringLiteral("ChercherDerniereVersion"));
    AVersion = DerniereVersion().EnOctets();
    return 0;
  }
  bool VersionDisponible(uint32_t, const TypeVersionV1& AVersion) override {
    FEtat->Noter(QStringLiteral("VersionDisponible ") + TexteVersion(AVersion));
    // With a folder, true means that this object has already downloaded the package, not merely
    // that the catalogue lists it. Without one, the scripted answer holds for whichever version is
    // asked.
    return FDepot ? FDepot->Disponible(TypeVersion::DepuisOctets(AVersion)) : FEtat->Disponible;
  }
  void TelechargerVersion(uint32_t, const TypeVersionV1& AVersion) override {
    FEtat->Noter(QStringLiteral("TelechargerVersion ") + TexteVersion(AVersion));
    if (FDepot) Suivre([&] { FDepot->Telecharger(TypeVersion::DepuisOctets(AVersion)); });
  }
  int32_t NombreAutresClientsDeMemeExecutable(uint32_t) override {
    FEtat->Noter(QStringLiteral("NombreAutresClientsDeMemeExecutable"));
    return FEtat->AutresClients;
  }
  // If the installation raises, Suivre rethrows: Installe keeps its previous path and no stop is
  // requested. Without a folder the call is only recorded, and no stop follows either.
  void InstallerVersion(uint32_t, const TypeVersionV1& AVersion) override {
    FEtat->Noter(QStringLiteral("InstallerVersion ") + TexteVersion(AVersion));
    if (!FDepot) return;
    Suivre([&] { FEtat->Installe = FDepot->Installer(TypeVersion::DepuisOctets(AVersion)); });
    FEtat->Noter(QStringLiteral("Installe ") + FEtat->Installe);
    // As the service does: the program stops for its installation, once its call has its answer.
    if (FSurInstallation) FSurInstallation();
  }
  void ValiderParametresWinhttp() override { FEtat->Noter(QStringLiteral("ValiderParametresWinhttp")); }
  bool ServiceTelechargementAccessible() override {
    FEtat->Noter(QStringLiteral("ServiceTelechargementAccessible"));
    return FEtat->TelechargementAccessible;
  }
  bool DroitDEcrireDans(const QString& ACheminUnc) override {
    FEtat->Noter(QStringLiteral("DroitDEcrireDans ") + ACheminUnc);
    return FEtat->DroitEcriture;
  }
  // The categories and the index are recorded but do not filter the answer, which is the whole
  // journal.
  QString GetJournal(TTableauOuvert<QString> ACategories, int32_t AIndiceJournal) override {
    QStringList categories;
    for (const QString& categorie : ACategories) categories << categorie;
    FEtat->Noter(QStringLiteral("GetJournal %1 %2").arg(categories.join(u','), QString::number(AIndiceJournal)));
    return FDepot ? FDepot->Journal(FEtat->Journal) : FEtat->Journal;
  }
  bool InstallerVersionAEchoue(uint32_t, const TypeVersionV1& AVersion, int32_t AIntervalle) override {
    FEtat->Noter(QStringLiteral("InstallerVersionAEchoue %1 %2").arg(TexteVersion(AVersion)).arg(AIntervalle));
    return false;
  }
  void ChercherDerniereVersionEx(uint32_t, bool AForcerInterrogation, TypeVersionV1& AVersion) override {
    FEtat->Noter(QStringLiteral("ChercherDerniereVersionEx %1").arg(AForcerInterrogation));
    // AForcerInterrogation changes only the recorded line: with a folder, the catalogue is read at
    // each call whatever its value.
    AVersion = DerniereVersion().EnOctets();
  }

  QString LaVersionEstInstallee(TTableauOuvert<QString> AIDsProduit, const QString& AMeilleurIDProduit,
                                const QString& AIDComposante, const QString& AIDPaysDistribution,
                                const TypeVersion& AVersion) override {
    QStringList produits;
    for (const QString& produit : AIDsProduit) produits << produit;
    // The five texts are substituted in one pass, so a "%2" inside a product identifier is left as
    // it stands.
    FEtat->Noter(QStringLiteral("LaVersionEstInstallee %1 %2 %3 %4 %5")
                     .arg(produits.join(u','), AMeilleurIDProduit, AIDComposante, AIDPaysDistribution,
                          AVersion.EnChaine()));
    return FEtat->ExecutableMajeur;
  }
  QString InstallerVersionMajeure(uint32_t, const QString& AMeilleurIDProduit, const QString& ANomCommercial,
                                  const TypeVersion& AVersion) override {
    FEtat->Noter(QStringLiteral("InstallerVersionMajeure %1 %2 %3").arg(AMeilleurIDProduit, ANomCommercial, AVersion.EnChaine()));
    return FEtat->ExecutableMajeur;
  }

 private:
  // With a folder, the version found replaces the scripted one in the state, where a test can read
  // it. If the lookup raises, the previous value stays.
  TypeVersion DerniereVersion() {
    if (FDepot) Suivre([&] { FEtat->DerniereVersion = FDepot->DerniereVersion(); });
    return FEtat->DerniereVersion;
  }
  // Runs a step of the download side; its error goes back to the program, written down first.
  void Suivre(const std::function<void()>& AEtape) {
    // Set again before each step because the name arrives only with GetInfoMaj, after the depot
    // has been built. Callers must have checked FDepot first.
    FDepot->SetProduit(FEtat->InfoMaj.NomProduit);
    try {
      AEtape();
    } catch (const Exception& erreur) {
      FEtat->Noter(QStringLiteral("Erreur ") + erreur.Message());
      // A bare throw keeps the error's actual class, which a copy thrown as Exception would lose.
      throw;
    }
  }

  // Not owned: the caller's state has to live as long as this service.
  TEtatServiceMajEssai* FEtat;
  std::function<void()> FSurInstallation;
  std::unique_ptr<TDepotMajEssai> FDepot;
};

// Passes connection events on to a callback. The callback captures the TServiceMajEssai object, so
// Oublier must be called before that object goes, in case something still holds this subscriber.
class TAbonneServiceMajEssai : public TAbonneInterlocuteurVide {
 public:
  explicit TAbonneServiceMajEssai(std::function<void(const IPtr<IInterlocuteur>&)> ASurConnexion)
      : FSurConnexion(std::move(ASurConnexion)) {}
  void Oublier() { FSurConnexion = nullptr; }
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (FSurConnexion) FSurConnexion(AInterlocuteur);
  }

 private:
  std::function<void(const IPtr<IInterlocuteur>&)> FSurConnexion;
};

// A step of the script, at the next idle pass.
class TServiceScriptEssai : public TServiceTalmeoNonReentrant {
 public:
  TServiceScriptEssai(TServiceMajEssai* AService, void (TServiceMajEssai::*AEtape)())
      : FService(AService), FEtape(AEtape) {}
  void Oublier() { FService = nullptr; }
  // Made inactive before the step runs, so the step plays once. After Oublier the pass still ends
  // normally but touches nothing.
  bool Executer() override {
    SetActif(false);
    if (FService) (FService->*FEtape)();
    return true;
  }

 private:
  TServiceMajEssai* FService;
  void (TServiceMajEssai::*FEtape)();
};

// Publishes one interface of the service through a proxy of its own; Ecouter calls it once for
// each interface served.
template <class I>
void Servir(TInterlocuteur* AInterlocuteur, const IPtr<TServiceSvcMajEssai>& AService) {
  // As the programs' published services: their callers' proxies carry the special authorisations 256.
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<I>(AutorisationsSpecialesSvcMaj).get(), TousTypesDeClient, false);
  proxy->SetObjetServi(static_cast<I*>(AService.get()));
  AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
}

}  // namespace

// Each field's present value serves as its default, so a script changes only what it names and can
// be applied over an earlier one. A value of the wrong JSON type is ignored in the same way:
// "autresClients": "2", a string, leaves the number as it was. Versions and the folder's address
// are stricter and raise.
void AppliquerScriptServiceMajEssai(const QJsonObject& AScript, TEtatServiceMajEssai& AEtat) {
  AEtat.Majeure = AScript.value(QStringLiteral("majeure")).toBool(AEtat.Majeure);
  AEtat.DerniereVersion = VersionScript(AScript, QStringLiteral("derniereVersion"), AEtat.DerniereVersion);
  AEtat.Disponible = AScript.value(QStringLiteral("disponible")).toBool(AEtat.Disponible);
  AEtat.AutresClients = AScript.value(QStringLiteral("autresClients")).toInt(AEtat.AutresClients);
  AEtat.DroitEcriture = AScript.value(QStringLiteral("droitEcriture")).toBool(AEtat.DroitEcriture);
  AEtat.Journal = AScript.value(QStringLiteral("journal")).toString(AEtat.Journal);
  AEtat.ExecutableMajeur = AScript.value(QStringLiteral("executableMajeur")).toString(AEtat.ExecutableMajeur);
  AEtat.NouvelleVersion = VersionScript(AScript, QStringLiteral("nouvelleVersion"), AEtat.NouvelleVersion);
  AEtat.DemanderArret = AScript.value(QStringLiteral("demanderArret")).toBool(AEtat.DemanderArret);
  AEtat.Depot.Url = AScript.value(QStringLiteral("depot")).toString(AEtat.Depot.Url);
  // The comparison is case sensitive, so the scheme has to be written in lower case.
  if (!AEtat.Depot.Url.isEmpty() && !AEtat.Depot.Url.startsWith(QStringLiteral("https://")))
    throw Exception(QStringLiteral("Le dossier de téléchargement doit être en HTTPS : ") + AEtat.Depot.Url);
  if (!AEtat.Depot.Url.isEmpty() && !AEtat.Depot.Url.endsWith(u'/')) AEtat.Depot.Url += u'/';
  AEtat.Depot.Autorite = AScript.value(QStringLiteral("autorite")).toString(AEtat.Depot.Autorite);
  AEtat.Depot.ClePublique = AScript.value(QStringLiteral("clePublique")).toString(AEtat.Depot.ClePublique);
  AEtat.Depot.DossierInstallation =
      AScript.value(QStringLiteral("dossierInstallation")).toString(AEtat.Depot.DossierInstallation);
}

TServiceMajEssai::TServiceMajEssai(const IPtr<IAttente>& AAttente, TEtatServiceMajEssai* AEtat)
    : FAttente(AAttente), FEtat(AEtat) {
  // Its errors travel by their class names.
  DeclarerMetaInfoErreursSvcMaj();
}

// The subscriber's callback, the installation callback and a queued step all hold a pointer to
// this object, so they are cut off before it disappears.
TServiceMajEssai::~TServiceMajEssai() { Arreter(); }

// The script has to be applied before this call: Majeure and the folder's address are read here
// once, and later changes to them do not alter what is served.
void TServiceMajEssai::Ecouter(const QString& ATube) {
  // Its calls to the program wait as long as the program's user takes to answer.
  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      TypesDeClientSvcMaj, FAttente, IPtr<IGestionAttenteMaxInterlocuteur>(CreerInterface<TTimeoutInterlocuteur>(0).get()));
  FConnecteur = IPtr<IConnecteurServiceCommunication>(
      CreerInterface<TConnecteurServeurTubesNommes>(FAttente, ATube, IPtr<IFabriqueInvocateursInterlocuteurs>(fabrique.get()),
                                                    VersionProtocoleSvcMaj, ModeOuvertureServeurTube,
                                                    ModeTubeMessage | ModeLectureMessage)
          .get());
  FInterlocuteur = CreerInterface<TInterlocuteurServiceCommunication>(RoleServiceMajEssai, FConnecteur, nullptr, false,
                                                                      nullptr, nullptr);
  // The installation callback only queues JouerArret, so InstallerVersion can return to the
  // program before the program is asked to stop.
  const auto service =
      CreerInterface<TServiceSvcMajEssai>(FEtat, [this] { Differer(&TServiceMajEssai::JouerArret); });
  Servir<IServiceSvcMaj>(FInterlocuteur.get(), service);
  if (FEtat->Majeure) Servir<IServiceSvcMajMajeure>(FInterlocuteur.get(), service);
  // Kept in a field because Arreter needs this same object, both to silence it and to unsubscribe
  // it.
  FAbonne = IPtr<IAbonneInterlocuteur>(
      CreerInterface<TAbonneServiceMajEssai>([this](const IPtr<IInterlocuteur>& AProgramme) { SurConnexion(AProgramme); })
          .get());
  FInterlocuteur->GetAbonnes()->AjouterAbonne(FAbonne.get());
  // Comes last: a program connecting earlier could find services not yet published, or its
  // connection could go unseen by the subscriber.
  FConnecteur->ChangerActivation(true);
}

// Withdraws the queued step first, then the subscriber, then the connection, so that nothing calls
// back into this object while it is being taken down.
void TServiceMajEssai::Arreter() {
  if (FScript) {
    static_cast<TServiceScriptEssai*>(FScript.get())->Oublier();
    TServicesApplication::Enlever(FScript);
    FScript = nullptr;
  }
  // A second call, or one without Ecouter, ends here; the destructor can therefore follow an
  // explicit Arreter.
  if (!FInterlocuteur) return;
  // Silenced before it is unsubscribed and before Liberer, so an event raised during the release
  // finds no callback.
  static_cast<TAbonneServiceMajEssai*>(FAbonne.get())->Oublier();
  FInterlocuteur->GetAbonnes()->RetirerAbonne(FAbonne.get());
  FProgramme = nullptr;
  FInterlocuteur->Liberer();
  FInterlocuteur = nullptr;
  FConnecteur = nullptr;
}

void TServiceMajEssai::SurConnexion(const IPtr<IInterlocuteur>& AProgramme) {
  // Only the latest connection is kept: when a second program connects, the steps that follow
  // address that one.
  FProgramme = AProgramme;
  FEtat->Noter(QStringLiteral("Connexion"));
  // Out of the connection's own event.
  Differer(&TServiceMajEssai::JouerScript);
}

// At most one step waits at a time. A new request replaces the one still queued: a connection
// arriving while JouerArret waits leaves only JouerScript to run. FScript also keeps a step that
// has already run, which is removed here in the same way.
void TServiceMajEssai::Differer(void (TServiceMajEssai::*AEtape)()) {
  if (FScript) {
    static_cast<TServiceScriptEssai*>(FScript.get())->Oublier();
    TServicesApplication::Enlever(FScript);
  }
  FScript = IPtr<IServiceTalmeo>(CreerInterface<TServiceScriptEssai>(this, AEtape).get());
  TServicesApplication::Ajouter(FScript, dsiIdle, psiIndifferent, true);
}

void TServiceMajEssai::JouerScript() {
  // A local copy, so that a new connection or Arreter changing FProgramme during the calls does
  // not alter the pointer in use.
  const IPtr<IInterlocuteur> programme = FProgramme;
  if (!programme) return;
  try {
    programme->PreparerProxies(nullptr);
    const auto questions = programme->GetListeProxies()->GetService<IServiceClientSvcMaj>();
    const auto notifications = programme->GetListeProxies()->GetService<INotifClientSvcMaj>();
    // Read before PretAServir so that the product's name is already known when a program, once
    // told the service is ready, asks for a version or a download.
    FEtat->InfoMaj = questions->GetInfoMaj();
    // Set only after the call has returned, so it stays false when GetInfoMaj raises on a first
    // connection.
    FEtat->InfoMajRecue = true;
    FEtat->Noter(QStringLiteral("GetInfoMaj %1 %2 %3").arg(FEtat->InfoMaj.NomComposant, FEtat->InfoMaj.PaysDistrib,
                                                            FEtat->InfoMaj.NomProduit));
    notifications->PretAServir();
    FEtat->Noter(QStringLiteral("PretAServir"));
    if (!FEtat->NouvelleVersion.EstVide()) {
      notifications->NouvelleVersionDisponible(FEtat->NouvelleVersion.EnOctets());
      FEtat->Noter(QStringLiteral("NouvelleVersionDisponible ") + FEtat->NouvelleVersion.EnChaine());
    }
  } catch (const Exception& erreur) {
    FEtat->Noter(QStringLiteral("Erreur ") + erreur.Message());
    // An error ends the whole script: the stop question below is not asked, even with
    // DemanderArret set.
    return;
  }
  // Outside the try block because JouerArret catches and records its own errors.
  if (FEtat->DemanderArret) JouerArret();
}

void TServiceMajEssai::JouerArret() {
  const IPtr<IInterlocuteur> programme = FProgramme;
  if (!programme) return;
  try {
    programme->PreparerProxies(nullptr);
    const auto questions = programme->GetListeProxies()->GetService<IServiceClientSvcMaj>();
    // The program fills RaisonRefus while answering. On a refusal the step ends below without
    // ArretPourMaj, leaving ARelancer and ArretRecu untouched.
    FEtat->ArretAccepte = questions->ArretPossiblePourMaj(FEtat->RaisonRefus);
    FEtat->Noter(QStringLiteral("ArretPossiblePourMaj %1 %2").arg(FEtat->ArretAccepte).arg(FEtat->RaisonRefus));
    if (!FEtat->ArretAccepte) return;
    questions->ArretPourMaj(FEtat->ARelancer);
    // Set only once ArretPourMaj has returned. If that call raises on a first attempt, the state
    // shows ArretAccepte true with ArretRecu false, which tells a failed stop from a refused one.
    FEtat->ArretRecu = true;
    FEtat->Noter(QStringLiteral("ArretPourMaj %1").arg(FEtat->ARelancer));
  } catch (const Exception& erreur) {
    FEtat->Noter(QStringLiteral("Erreur ") + erreur.Message());
  }
}

}  // namespace service_maj_essai
