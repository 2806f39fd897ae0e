/*
 * Keeps a console either serving both pipes or listening to the console that serves them, moving
 * between the two by queued attempts rather than a loop. A failed serving attempt queues a
 * listening one, and a failed or ended connection queues a serving one. Start signals go through
 * the same queue: the service on the declaration pipe only queues a treatment, which refreshes the
 * server set, then broadcasts to the listening consoles. Queued work holds a counted reference to
 * the manager, whereas the pipe service and the client's subscriber hold bare pointers, so
 * Detacher has to be called before the server set goes away.
 */
#include "ServeursAdministres/Decouverte/GestionSignalementServeursAdministrables.h"

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/AbonneInterlocuteurVide.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Plateforme/Horloge.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"

namespace {

constexpr int32_t RoleSignalementConsole = 1024;
constexpr int32_t RoleDiffusionEcoute = 2048;
constexpr uint32_t VersionProtocoleSignalement = 17;
// Between a failed attempt and the next one: the console that served may still be closing its pipes.
constexpr int64_t PauseApresEchecSignalementMs = 250;

bool ApplicationSeTermine() { return TServicesApplication::GetArretEnCours(dsiIdle); }

// A start signal: queued for the main loop so that the server's call returns at once.
class TTraitementDiffereSignalementDemarrageServeur : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereSignalementDemarrageServeur, TTraitementDiffere)

 public:
  explicit TTraitementDiffereSignalementDemarrageServeur(const IPtr<TGestionSignalementServeursAdministrables>& AGestion)
      : FGestion(AGestion) {}
  bool Executer() override {
    FGestion->TraiterSignalementDemarrage();
    return true;
  }

 private:
  IPtr<TGestionSignalementServeursAdministrables> FGestion;
};

// One attempt to serve the pipes (true) or to listen to the serving console (false), not before its instant when
// it follows a failure; its failure is dropped (each failing path queues the next attempt).
class TTraitementDiffereGestionSignalementServeur : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereGestionSignalementServeur, TTraitementDiffere)

 public:
  TTraitementDiffereGestionSignalementServeur(const IPtr<TGestionSignalementServeursAdministrables>& AGestion,
                                              bool AServir, int64_t APauseMs)
      : FGestion(AGestion), FServir(AServir), FInstant(APauseMs > 0 ? Horloge().TickCount() + APauseMs : 0) {}
  // Shutdown abandons the attempt instead of running it. Otherwise an instant of 0 means no wait;
  // with a pause of 250 ms queued at tick 10000, the attempt is held back at 10249 and may run
  // from 10250 on.
  uint8_t PeutEtreExecute(bool terminaison) override {
    if (terminaison) return tdAbandonner;
    return FInstant != 0 && Horloge().TickCount() < FInstant ? tdPasEncore : tdExecuterMaintenant;
  }
  bool Executer() override {
    if (ApplicationSeTermine()) return true;
    try {
      if (FServir)
        FGestion->ServirTubes();
      else
        FGestion->EcouterDiffusion();
    } catch (const Exception&) {
    }
    return true;
  }

 private:
  IPtr<TGestionSignalementServeursAdministrables> FGestion;
  bool FServir;
  int64_t FInstant;
};

class TServiceSignalerServeurAdministrable : public TServiceInvocable, public IServiceSignalerServeurAdministrable {
  ORQ_INTERFACES(TServiceSignalerServeurAdministrable, TServiceInvocable, IServiceSignalerServeurAdministrable)

 public:
  TServiceSignalerServeurAdministrable(TListeProxiesServicesInvocables* AListeProxies,
                                       TGestionSignalementServeursAdministrables* AGestion,
                                       const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere)
      : TServiceInvocable(AListeProxies), FGestion(AGestion), FGestionTraitementDiffere(AGestionTraitementDiffere) {}
  void SignalerDemarrageServeur() override {
    // The bare pointer is wrapped in a counted one, so the manager outlives the queued treatment
    // even if the pipe that received the call closes first.
    FGestionTraitementDiffere->Ajouter(
        IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereSignalementDemarrageServeur>(
            IPtr<TGestionSignalementServeursAdministrables>(FGestion))),
        true);
  }

 protected:
  void DeclarerProxies() override {
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
        DescriptionServiceSignalerServeurAdministrable().get(), TypeClientSignalementServeur, false);
    Publier(proxy.get());
  }

 private:
  TGestionSignalementServeursAdministrables* FGestion;  // not counted: it owns the pipe
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
};

class TImplNotifieurSignalementServeurAdministrable : public TDeclProxyNotification {
  ORQ_CLASSE(TImplNotifieurSignalementServeurAdministrable, TDeclProxyNotification)

 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override {
    // The options match those of the Declaration service, and the proxy is declared for the client
    // kind with which EcouterDiffusion connects.
    const IPtr<IInfoServiceInvocable> description(TInfoServiceInvocableAuto::De<INotifieurSignalementServeurAdministrable>(
        OptionsAppelSignalementServeur));
    DeclarerProxy(
        CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), TypeClientDiffusionSignalement, true).get());
  }
};

// The events of the connection to the serving console: its proxies on connection, a new attempt to serve when
// it goes away.
class TAbonneInterlocuteurRoleClient : public TAbonneInterlocuteurVide {
  ORQ_CLASSE(TAbonneInterlocuteurRoleClient, TAbonneInterlocuteurVide)

 public:
  TAbonneInterlocuteurRoleClient(TGestionSignalementServeursAdministrables* AGestion, IInterlocuteur* AClient)
      : FGestion(AGestion), FClient(AClient) {}
  // After this call, late events of the connection no longer reach the manager, which may have
  // moved on to another client or be gone.
  void Oublier() { FGestion = nullptr; }

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    FConnecte = true;
    if (FGestion) AInterlocuteur->PreparerProxies(FClient->GetGestionnaireInvocateursMultiples());
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (!FGestion) return;
    if (auto* gestionnaire = AInterlocuteur->GetGestionnaireInvocateursMultiples())
      FClient->GetGestionnaireInvocateursMultiples()->DesabonnerProxies(*gestionnaire);
    // Kept last: this ends in DesabonnerClient, which drops the manager's reference to this
    // subscriber, so no field should be touched afterwards.
    FGestion->AbandonnerDiffusion();
  }
  // A connection that could not be made (the serving console has just gone) is given up too, or the console
  // would neither serve nor listen any more.
  void SurErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const QString&, TypeGenresErreurInterlocuteur) override {
    // An error on an established connection is left to SurDeconnexion, while a null interlocutor
    // counts as a failed connection whatever FConnecte says. The pause keeps serving and listening
    // attempts from chasing each other without rest.
    if (FGestion && (!AInterlocuteur || !FConnecte)) FGestion->AbandonnerDiffusion(PauseApresEchecSignalementMs);
  }

 private:
  TGestionSignalementServeursAdministrables* FGestion;
  IInterlocuteur* FClient;  // the subscriber lives on its subscribers' list
  bool FConnecte = false;
};

IPtr<IFabriqueInvocateursInterlocuteurs> FabriqueSignalement(uint32_t ATypeClient, const IPtr<IAttente>& AAttente) {
  return CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      ATypeClient, AAttente, IPtr<IGestionAttenteMaxInterlocuteur>(CreerInterface<TTimeoutInterlocuteur>()));
}

}  // namespace

TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables(
    TGestionServeursAdministres* AGestionServeurs, const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const QString& ANomBase, const IPtr<IAttente>& AAttente, const IPtr<IRefJsonObject>& AIdentite)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FAttente(AAttente),
      FNomTubeDeclaration(NomTubeSignalement(ANomBase, ::NomTubeDeclaration)),
      FNomTubeDiffusion(NomTubeSignalement(ANomBase, ::NomTubeDiffusion)),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FGestionServeurs(AGestionServeurs),
      FIdentite(AIdentite) {
  AjouterTentative(true, 0);
}

TGestionSignalementServeursAdministrables::~TGestionSignalementServeursAdministrables() {
  LibererInterlocuteursServeurs();
  LibererClient();
}

// The queued attempt holds a counted reference, so this object stays alive until the attempt has
// run or been abandoned, even if its owner lets go earlier. Without a queue no attempt is made,
// and the console neither serves nor listens.
void TGestionSignalementServeursAdministrables::AjouterTentative(bool AServir, int64_t APauseMs) {
  if (!FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(
      IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereGestionSignalementServeur>(
          IPtr<TGestionSignalementServeursAdministrables>(this), AServir, APauseMs)),
      false);
}

// Nothing is activated here: the caller first attaches its service or notifier, then activates the
// connector, so that a client connecting at once finds them in place.
IPtr<IInterlocuteur> TGestionSignalementServeursAdministrables::CreerInterlocuteurServeur(
    const QString& ANomTube, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabrique) {
  // Servers and consoles of this machine signal and listen without logging in.
  const auto connecteur = CreerInterface<TConnecteurServeurTubesNommes>(
      FAttente, ANomTube, AFabrique, VersionProtocoleSignalement, ModeOuvertureServeurTube, 0, false);
  return IPtr<IInterlocuteur>(CreerInterface<TInterlocuteurServiceCommunication>(
      RoleSignalementConsole, IPtr<IConnecteurServiceCommunication>(connecteur.get()), FIdentite, true, nullptr,
      nullptr));
}

void TGestionSignalementServeursAdministrables::Detacher() {
  // Cleared first because ServirTubes, EcouterDiffusion and AbandonnerDiffusion test this pointer:
  // an event raised while the pipes close then cannot queue or start anything new.
  FGestionServeurs = nullptr;
  LibererInterlocuteursServeurs();
  LibererClient();
}

// Either both pipes end up served or neither does. FInterlocuteurDeclaration is filled first and
// reset on failure, so a repeated attempt that finds it set returns without opening the names
// twice.
void TGestionSignalementServeursAdministrables::ServirTubes() {
  // Done before the tests, so that a client set aside by AbandonnerDiffusion is closed even when
  // nothing is going to be served.
  FermerClientAbandonne();
  if (ApplicationSeTermine() || !FGestionServeurs || FInterlocuteurDeclaration) return;
  const auto fabrique = FabriqueSignalement(1024, FAttente);
  try {
    FInterlocuteurDeclaration = CreerInterlocuteurServeur(FNomTubeDeclaration, fabrique);
    CreerInterface<TServiceSignalerServeurAdministrable>(FInterlocuteurDeclaration->GetListeProxies(), this,
                                                         FGestionTraitementDiffere);
    // Raises when another console serves the name.
    FInterlocuteurDeclaration->SetConnecteurActif(true);

    FInterlocuteurDiffusion = CreerInterlocuteurServeur(FNomTubeDiffusion, fabrique);
    TDeclProxyNotification::Declarer<TImplNotifieurSignalementServeurAdministrable>(
        FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples(),
        CreerInvocateurNotification(FInterlocuteurDiffusion.get(), TypeClientDiffusionSignalement).get());
    FInterlocuteurDiffusion->SetConnecteurActif(true);
  } catch (const Exception&) {
    // If Declaration opened but Diffusion raised, Declaration is closed as well; otherwise this
    // console would hold the name and receive signals that it could not pass on. Listening is
    // tried without a pause, since a name already taken means that there is a console to listen
    // to.
    LibererInterlocuteursServeurs();
    AjouterTentative(false, 0);
  }
}

// Subscribes to the connection events and to the start notification before starting the connector,
// so that neither an immediate connection nor an early failure is missed. A repeated attempt
// returns at once while a client exists.
void TGestionSignalementServeursAdministrables::EcouterDiffusion() {
  if (!FGestionServeurs || FInterlocuteurClient) return;
  const auto connecteur = CreerInterface<TConnecteurClientTubeNomme>(
      FAttente, FNomTubeDiffusion, FabriqueSignalement(TypeClientDiffusionSignalement, FAttente),
      VersionProtocoleSignalement, AccesClientTube, 0);
  FInterlocuteurClient = IPtr<IInterlocuteur>(CreerInterface<TInterlocuteurServiceCommunication>(
      RoleDiffusionEcoute, IPtr<IConnecteurServiceCommunication>(connecteur.get()), FIdentite, false, nullptr,
      nullptr));
  FAbonneClient = IPtr<IAbonneInterlocuteur>(
      CreerInterface<TAbonneInterlocuteurRoleClient>(this, FInterlocuteurClient.get()));
  FInterlocuteurClient->GetAbonnes()->AjouterAbonne(FAbonneClient.get());
  FInterlocuteurClient->GetGestionnaireInvocateursMultiples()
      ->Invocateur<INotifieurSignalementServeurAdministrable>()
      ->AjouterAbonne(static_cast<INotifieurSignalementServeurAdministrable*>(this));
  try {
    connecteur->Demarrer();
  } catch (...) {
    // Nothing is left half made, and serving is tried again: the serving console may have just gone.
    LibererClient();
    AjouterTentative(true, PauseApresEchecSignalementMs);
    // The deferred treatment swallows an Exception, while a direct caller still learns of the
    // failure.
    throw;
  }
}

void TGestionSignalementServeursAdministrables::AbandonnerDiffusion(int64_t APauseMs) {
  // A second event for the same client finds the field already null and queues nothing more; after
  // Detacher no attempt is queued either.
  if (!FInterlocuteurClient || !FGestionServeurs) return;
  // Called from the connection's own events: the interlocutor is only unhooked here, and closed by the next
  // attempt, once those events are over.
  DesabonnerClient();
  // The reference is moved, not released, because the interlocutor whose event is running has to
  // outlive that event.
  FClientAbandonne = std::exchange(FInterlocuteurClient, nullptr);
  AjouterTentative(true, APauseMs);
}

// Needs a client in place, which both callers test first. The cast holds because only
// EcouterDiffusion fills FAbonneClient, and with this type.
void TGestionSignalementServeursAdministrables::DesabonnerClient() {
  // The local reference keeps the subscriber alive until it has been taken off the list by its
  // pointer at the end.
  const IPtr<IAbonneInterlocuteur> abonne = std::exchange(FAbonneClient, nullptr);
  static_cast<TAbonneInterlocuteurRoleClient*>(abonne.get())->Oublier();
  FInterlocuteurClient->GetGestionnaireInvocateursMultiples()
      ->Invocateur<INotifieurSignalementServeurAdministrable>()
      ->RetirerAbonne(static_cast<INotifieurSignalementServeurAdministrable*>(this));
  FInterlocuteurClient->GetAbonnes()->RetirerAbonne(abonne.get());
}

void TGestionSignalementServeursAdministrables::FermerClientAbandonne() {
  // The field is emptied before closing, so a call coming back during Activer or Liberer finds
  // nothing left to close.
  if (const IPtr<IInterlocuteur> client = std::exchange(FClientAbandonne, nullptr)) {
    client->Activer(false);
    client->Liberer();
  }
}

// Accepts a half-built pair: when Declaration could not be opened, the Diffusion field is still
// null and is skipped. Nulling the fields makes Sert() false and lets a later ServirTubes start
// again.
void TGestionSignalementServeursAdministrables::LibererInterlocuteursServeurs() {
  for (IPtr<IInterlocuteur>* interlocuteur : {&FInterlocuteurDeclaration, &FInterlocuteurDiffusion}) {
    if (!*interlocuteur) continue;
    (*interlocuteur)->Activer(false);
    (*interlocuteur)->Liberer();
    *interlocuteur = nullptr;
  }
}

// Handles a client that is still listening, by unhooking it and setting it aside, as well as one
// that AbandonnerDiffusion had already set aside. It closes at once, unlike AbandonnerDiffusion,
// so it does not suit a call from the connection's own events.
void TGestionSignalementServeursAdministrables::LibererClient() {
  if (FInterlocuteurClient) {
    DesabonnerClient();
    FClientAbandonne = std::exchange(FInterlocuteurClient, nullptr);
  }
  FermerClientAbandonne();
}

// Reached on a listening console through the subscription made in EcouterDiffusion. The signal is
// not passed on, since the serving console broadcasts it itself.
void TGestionSignalementServeursAdministrables::SignalerDemarrageServeur() {
  if (FGestionServeurs) FGestionServeurs->ActualiserServeursSignales(false);
}

// The pipes may have closed or the set been detached between the signal and this call, hence the
// two separate tests. Signals are not merged here: three treatments run while serving give three
// refreshes and three broadcasts.
void TGestionSignalementServeursAdministrables::TraiterSignalementDemarrage() {
  if (FGestionServeurs) FGestionServeurs->ActualiserServeursSignales(false);
  if (FInterlocuteurDiffusion)
    FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples()
        ->Invocateur<INotifieurSignalementServeurAdministrable>()
        ->Diffuseur<INotifieurSignalementServeurAdministrable>()
        ->SignalerDemarrageServeur();
}
