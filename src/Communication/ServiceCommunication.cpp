/*
 * Relays the events of a communication transport to subscribers on the main thread, and starts and
 * stops that transport with waits that keep its events flowing. An event enters through the push
 * delegate, is queued by the derived service, and is replayed by Executer through the subscriber
 * delegate onto the Traiter methods, which update the state and then tell the subscribers. FActif
 * and FCanauxOuverts follow those events, so a stop can report closed whatever is still open. A
 * stop goes from a plain request to a forced one, and then to giving the transport up, each wait
 * having its own deadline.
 */
#include "Communication/ServiceCommunication.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Horloge.h"

#include <QScopeGuard>

#include <limits>

namespace {

// The events replayed on the main thread reach the service through this face; it does not hold the service.
class TDelegueAbonneServiceCommunication : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TDelegueAbonneServiceCommunication, TObjetInterfacable, IAbonneCommunication)

 public:
  explicit TDelegueAbonneServiceCommunication(TServiceCommunication* AService)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FService(AService) {}
  void TraiterActivation() override { FService->TraiterActivation(); }
  // The call is virtual: in TServiceCommPointDAttache it reaches the override that first awaits
  // the end of the thread, then the base method.
  void TraiterDesactivation() override { FService->TraiterDesactivation(); }
  void TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal) override {
    FService->TraiterOuvertureCanal(ACanal, ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override { FService->TraiterFermetureCanal(ACanal); }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    FService->TraiterEnvoiDonnees(ACanal, AIdEchange);
  }
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) override {
    FService->TraiterReceptionDonnees(ACanal, ADonnees);
  }
  void TraiterErreur(uint64_t ACanal, const QString& AMessage, TypeGraviteErreurCommunication AGravite) override {
    FService->TraiterErreur(ACanal, AMessage, AGravite);
  }
  void TraiterTrace(const QString& ATrace) override { FService->TraiterTrace(ATrace); }

 private:
  TServiceCommunication* FService;  // not counted: the service holds this delegate
};

// The transport's side of the link. It shares the link, not the service, so an abandoned thread
// that outlives the service still finds a valid mutex and a null Service.
class TDelegueAvecPileActionsService : public TObjetInterfacable, public IAvecPileActionsAbonneCommunication {
  ORQ_INTERFACES(TDelegueAvecPileActionsService, TObjetInterfacable, IAvecPileActionsAbonneCommunication)

 public:
  explicit TDelegueAvecPileActionsService(std::shared_ptr<TServiceCommunication::TLienThread> ALien)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FLien(std::move(ALien)) {}
  // Takes ownership of AAction: it is queued by the service, or deleted once the link is cut. The
  // link's lock is held during the whole push, so OublierLienThread cannot return while a push is
  // still using the service. The locks are taken in the order link, then queue; code holding the
  // queue's lock must not cut the link.
  void EmpilerAction(TActionAbonneCommunication* AAction) override {
    std::lock_guard verrou(FLien->Verrou);
    if (FLien->Service)
      FLien->Service->EmpilerAction(AAction);
    else
      delete AAction;
  }

 private:
  std::shared_ptr<TServiceCommunication::TLienThread> FLien;
};

constexpr int64_t EcheanceAucune = std::numeric_limits<int64_t>::max();

}  // namespace

// --- Service ---

TServiceCommunication::TServiceCommunication(const IPtr<IAttente>& AAttente, bool AReveilSurInactiviteLongue)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FAttente(AAttente),
      FReveilSurInactiviteLongue(AReveilSurInactiviteLongue),
      FDelegueAbonne(CreerInterface<TDelegueAbonneServiceCommunication>(this)) {
  NouveauLienThread();
}

// A derived class whose EmpilerAction uses its own members must cut the link in its own
// destructor, as TServiceCommPointDAttache does: here those members are already destroyed. Cutting
// it twice is harmless.
TServiceCommunication::~TServiceCommunication() { OublierLienThread(); }

// Gives the next transport a fresh link. The delegate held by an abandoned thread keeps the old
// one, whose Service stays null, so its late events cannot mix with those of a new start. Call
// OublierLienThread first, since this does not cut the old link.
void TServiceCommunication::NouveauLienThread() {
  FLienThread = std::make_shared<TLienThread>();
  FLienThread->Service = this;
  FDelegueAvecPileActions = CreerInterface<TDelegueAvecPileActionsService>(FLienThread);
}

void TServiceCommunication::OublierLienThread() {
  std::lock_guard verrou(FLienThread->Verrou);
  FLienThread->Service = nullptr;
}

// Null as long as there is no subscriber list, so callers test the result before they notify.
IPtr<IAbonneCommunication> TServiceCommunication::Abonnes() {
  if (!FInvocateurAbonnes) return nullptr;
  return FInvocateurAbonnes->Diffuseur<IAbonneCommunication>();
}

void TServiceCommunication::SetActif(bool AActiver) {
  ChangerActivation(AActiver);
  if (AActiver || !TravailEnAttente()) return;
  // Events or deferred requests left after the stop are delivered before the service is let go, for a bounded
  // time: what is still there then is dropped, and the channels still open are reported closed.
  if (FAttente) {
    const auto condition = CreerInterface<TConditionAttenteArretServiceCommunication>(
        IPtr<IServiceCommunication>(static_cast<IServiceCommunication*>(this)), DelaiArretServiceCommunication);
    AttendreEvenements(IPtr<IConditionFinDAttente>(condition), DelaiArretServiceCommunication);
  }
  // Checked again because subscribers ran during the wait: one of them may have restarted the
  // service, and the work pending then belongs to the new run.
  if (TravailEnAttente() && !FActif) AbandonnerTravail();
}

void TServiceCommunication::AbandonnerTravail() {
  FDemandesDifferees[0] = false;
  FDemandesDifferees[1] = false;
  SignalerCanauxFermes();
}

void TServiceCommunication::SignalerCanauxFermes() {
  // The list is emptied before anyone is told. A subscriber that calls back finds no open channel,
  // and a later TraiterFermetureCanal for one of these channels is ignored instead of reporting it
  // twice.
  const QList<uint64_t> canaux = std::exchange(FCanauxOuverts, {});
  const IPtr<IAbonneCommunication> abonnes = Abonnes();
  if (!abonnes) return;
  for (const uint64_t canal : canaux) abonnes->TraiterFermetureCanal(canal);
}

void TServiceCommunication::AbandonnerTransport() {
  SignalerCanauxFermes();
  // Qualified on purpose: a virtual call would run the derived override, which deals with the
  // thread being given up. Closures are reported first, so subscribers see their channels end
  // before the service does.
  TServiceCommunication::TraiterDesactivation();
}

namespace {

// A wait's end condition that first runs the step of a service no idle pass runs any more.
class TConditionServiceCommunicationServi : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionServiceCommunicationServi, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionServiceCommunicationServi(IServiceCommunication* AService, const IPtr<IConditionFinDAttente>& AFin)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FService(AService), FFin(AFin) {}
  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override {
    // When Entrer refuses, the step is skipped but the end condition is still checked. The step
    // comes first so that an event it delivers can end the wait at this same check.
    if (FService->Entrer()) {
      const auto sortir = qScopeGuard([this] { FService->Sortir(); });
      try {
        FService->Executer();
      } catch (const Exception&) {
        // As in an idle pass: the step's own failure does not end the wait.
      }
    }
    return FFin->AttenteTerminee(AArretApplication, AAvantSommeil);
  }

 private:
  IServiceCommunication* FService;
  IPtr<IConditionFinDAttente> FFin;
};

}  // namespace

void TServiceCommunication::AttendreEvenements(const IPtr<IConditionFinDAttente>& AFin, int64_t ADelaiMaxAvantVerif) {
  // Whether or not the wait runs the idle services (a wait of another console, a modal wait, the idle services
  // stopped), the service's own step runs at each check, so that its thread's events arrive.
  FAttente->Attendre(IPtr<IConditionFinDAttente>(CreerInterface<TConditionServiceCommunicationServi>(
                         static_cast<IServiceCommunication*>(this), AFin)),
                     ADelaiMaxAvantVerif);
}

// Requests deferred to "before" run ahead of the queued events, and those deferred to "after" see
// their effects. Returns true when nothing is left to do, false to ask for another pass.
bool TServiceCommunication::Executer() {
  if (FPileInvocationsMultiples) FPileInvocationsMultiples->Traiter();
  ExecuterDemandesDifferees(oedExecuterAvantTraitements);
  TraiterActions();
  ExecuterDemandesDifferees(oedExecuterApresTraitements);
  if (FReveilSurInactiviteLongue && FInvocateurDemandesDifferees)
    FInvocateurDemandesDifferees->Diffuseur<IAbonneServiceAvecDemandesDifferees>()->VerifierInactivite();
  return !TravailEnAttente();
}

void TServiceCommunication::ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) {
  if (!FDemandesDifferees[AOption]) return;
  // Cleared before the subscribers run: a request deferred again during the call sets the flag
  // anew and is served later instead of being lost.
  FDemandesDifferees[AOption] = false;
  if (FInvocateurDemandesDifferees)
    FInvocateurDemandesDifferees->Diffuseur<IAbonneServiceAvecDemandesDifferees>()->ExecuterDemandesDifferees(AOption);
}

void TServiceCommunication::ChangerActivation(bool AActiver) {
  if (AActiver == FActif) return;
  const auto condition = CreerInterface<TConditionAttenteActivationServiceCommunication>(AActiver);
  const IPtr<IInvocateurMultipleInterface> abonnes = FInvocateurAbonnes;
  // The condition is also a subscriber: it learns of the activation, the errors and the
  // deactivation from the same broadcast as the others. The guard below removes it even when
  // Demarrer or LeverSiEchec throws.
  if (abonnes) abonnes->AjouterAbonne(static_cast<IAbonneCommunication*>(condition.get()));
  const auto desabonner = qScopeGuard([&] {
    if (abonnes) abonnes->RetirerAbonne(static_cast<IAbonneCommunication*>(condition.get()));
  });
  const IPtr<IConditionFinDAttente> fin(static_cast<IConditionAttenteActivationServiceCommunication*>(condition.get()));
  if (AActiver) {
    Demarrer();
    AttendreEvenements(fin, 0);
    condition->LeverSiEchec();
    return;
  }
  DemanderArret(false);
  condition->FixerDelai(DelaiArretServiceCommunication);
  AttendreEvenements(fin, DelaiArretServiceCommunication);
  if (!FActif) return;
  DemanderArret(true);
  // Rearms the condition: the first wait's expiry left it finished, and without this the forced
  // stop would get no time at all. A stop can thus last about twice DelaiArretServiceCommunication
  // before the transport is given up.
  condition->FixerDelai(DelaiArretServiceCommunication);
  AttendreEvenements(fin, DelaiArretServiceCommunication);
  // A transport that does not report its end in time is given up: its channels are reported closed, which ends
  // the calls waiting on them, and the service is inactive.
  if (FActif) AbandonnerTransport();
}

// Refuses to start while the application is stopping. An override calls this first, so that
// nothing is created when it throws.
void TServiceCommunication::Demarrer() {
  if (TServicesApplication::GetArretEnCours(dsiIdle)) throw Exception(I_Attente_RS_ArretApplication.Texte());
}

int32_t TServiceCommunication::NouvelIdEchange() {
  // Restarts before the increment, which would overflow a signed integer: after 2147483647 the
  // counter goes to 0 and the next identifier is 1.
  if (FDernierIdEchange == std::numeric_limits<int32_t>::max()) FDernierIdEchange = 0;
  return ++FDernierIdEchange;
}

void TServiceCommunication::TraiterActivation() {
  // Set before the broadcast, so that subscribers already see the service active.
  FActif = true;
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterActivation();
  if (FReveilSurInactiviteLongue && FAttente) FAttente->ActiverReveilInactiviteLongue();
}

void TServiceCommunication::TraiterDesactivation() {
  if (FActif) {
    if (FReveilSurInactiviteLongue && FAttente) FAttente->DesactiverReveilInactiviteLongue();
    FActif = false;
  }
  // Sent even when the service never became active: this is how a failed start ends the wait in
  // ChangerActivation.
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterDesactivation();
}

void TServiceCommunication::TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal) {
  // Recorded before the broadcast, so a subscriber that closes or stops from its handler finds the
  // channel listed. A repeated opening is not listed twice, since a closure removes one entry
  // only.
  if (!FCanauxOuverts.contains(ACanal)) FCanauxOuverts.append(ACanal);
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterOuvertureCanal(ACanal, ANomCanal);
}

void TServiceCommunication::TraiterFermetureCanal(uint64_t ACanal) {
  // Only a channel that was reported open is reported closed: an attempt given up never opened.
  if (!FCanauxOuverts.removeOne(ACanal)) return;
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterFermetureCanal(ACanal);
}

void TServiceCommunication::TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) {
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

void TServiceCommunication::TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees) {
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterReceptionDonnees(ACanal, ADonnees);
}

void TServiceCommunication::TraiterErreur(uint64_t ACanal, const QString& AMessage,
                                          TypeGraviteErreurCommunication AGravite) {
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterErreur(ACanal, AMessage, AGravite);
}

void TServiceCommunication::TraiterTrace(const QString& ATrace) {
  if (const IPtr<IAbonneCommunication> abonnes = Abonnes()) abonnes->TraiterTrace(ATrace);
}

// --- Activation condition ---

void TConditionAttenteActivationServiceCommunication::Noter(const QString& AMessage) {
  // Messages add up, one per line: "A" then "B" gives "A\r\nB". The separate flag keeps a failure
  // whose message is empty.
  if (FEchec)
    FMessage += QStringLiteral("\r\n") + AMessage;
  else
    FMessage = AMessage;
  FEchec = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterActivation() {
  if (FActivation) FTerminee = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterDesactivation() {
  // The first outcome stands. For a start, a deactivation is a failure, and the general text is
  // used only when no error has already given a more precise reason.
  if (FTerminee) return;
  if (FActivation && !FEchec) Noter(ServiceCommunication_RS_EchecOuverture.Texte());
  FTerminee = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterErreur(uint64_t, const QString& AMessage,
                                                                     TypeGraviteErreurCommunication) {
  if (FActivation && !FTerminee) Noter(AMessage);
}

bool TConditionAttenteActivationServiceCommunication::AttenteTerminee(bool AArretApplication, bool) {
  if (FTerminee) return true;
  // An application shutdown ends only the wait for a start; a stop goes on until it is reported or
  // its deadline passes.
  if (AArretApplication && FActivation) {
    Noter(I_Attente_RS_ArretApplication.Texte());
    FTerminee = true;
  } else if (FEcheance != EcheanceAucune && Horloge().TickCount() > FEcheance) {
    Noter(ServiceCommunication_RS_DelaiOuvertureDepasse.Texte());
    FTerminee = true;
  }
  return FTerminee;
}

// Zero means no deadline. With a tick count of 1000 and a delay of 500 the deadline is 1500, and
// the wait expires at the first check from 1501 on.
void TConditionAttenteActivationServiceCommunication::FixerDelai(int64_t ADelaiMs) {
  FTerminee = false;
  FEcheance = ADelaiMs == 0 ? EcheanceAucune : Horloge().TickCount() + ADelaiMs;
}

void TConditionAttenteActivationServiceCommunication::LeverSiEchec() {
  if (FEchec) throw Exception(FMessage);
}

// --- Stop condition ---

TConditionAttenteArretServiceCommunication::TConditionAttenteArretServiceCommunication(
    const IPtr<IServiceCommunication>& AService, int64_t ADelaiMs)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FService(AService),
      FEcheance(ADelaiMs == 0 ? EcheanceAucune : Horloge().TickCount() + ADelaiMs) {}

bool TConditionAttenteArretServiceCommunication::AttenteTerminee(bool, bool) {
  // The wait goes on only while GetActif is true and EstActif is false. The result is latched:
  // once finished, it stays so whatever the service does next.
  if (!FTerminee && !(FService->GetActif() && !FService->EstActif())) FTerminee = true;
  // Expiry is not noted as a failure: SetActif looks at the remaining work itself and drops it.
  if (!FTerminee && FEcheance != EcheanceAucune && Horloge().TickCount() > FEcheance) FTerminee = true;
  return FTerminee;
}
