/*
 * Holds the calling thread until a condition reports its end, either blocked on a condition
 * variable or turning a Qt event loop. Both ways repeat one cycle: ask the condition, do the idle
 * work and the queued calls, and sleep only when nothing is left. A sleep is bounded by a check
 * period that nested waits share, and a wake-up hook cuts it short. A process-wide flag carries
 * the stop request to the Qt waits and, through the hook, wakes a sleeping one.
 */
#include "Application/Attente.h"

#include "Application/ServicesApplication.h"
#include "Plateforme/ClasseThread.h"
#include "Plateforme/Horloge.h"
#include "Plateforme/TickCount.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <utility>
#include <algorithm>
#include <atomic>

namespace {

// Atomic so that one thread can set it while another reads it in its wait loop.
std::atomic<bool> ArretDemande{false};

// Lowers the shared check period for the time of one wait and counts the wait; both restored however it ends.
class TNiveauAttente {
 public:
  TNiveauAttente(int64_t& delai, int& compteur, int64_t delaiDemande) : FDelai(delai), FCompteur(compteur) {
    FDelaiSauve = delai;
    // 0 means no period, so any requested one replaces it; otherwise a nested wait can only
    // shorten the period. With 500 in force, a request for 200 gives 200 and one for 1000 keeps
    // 500; the destructor puts 500 back.
    if (delaiDemande != 0 && (delai == 0 || delaiDemande < delai)) delai = delaiDemande;
    ++compteur;
  }
  ~TNiveauAttente() {
    FDelai = FDelaiSauve;
    --FCompteur;
  }
  TNiveauAttente(const TNiveauAttente&) = delete;
  TNiveauAttente& operator=(const TNiveauAttente&) = delete;

 private:
  int64_t& FDelai;
  int& FCompteur;
  int64_t FDelaiSauve;
};

}  // namespace

TConditionAttenteDelai::TConditionAttenteDelai(int64_t delaiMs)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FEcheance(Horloge().TickCount() + delaiMs) {}

bool TConditionAttenteDelai::AttenteTerminee(bool arretApplication, bool) {
  // The end is latched: once the delay has passed or a stop was seen, later calls return true
  // without reading the clock.
  if (arretApplication || FAtteinte) {
    FAtteinte = true;
    return true;
  }
  // The comparison is strict: with a deadline at tick 1500, the wait goes on at 1500 and ends from
  // 1501.
  FAtteinte = FEcheance < Horloge().TickCount();
  return FAtteinte;
}

void AttendreDelai(const IPtr<IAttente>& attente, int64_t delaiMs, int64_t periodeVerifMs) {
  if (delaiMs == 0) return;
  // A period of 0 would put no bound on the sleep, and nothing would wake it at the deadline. The
  // delay itself then serves as the period: 2000 ms with period 0 checks at least every 2000 ms.
  attente->Attendre(CreerInterface<TConditionAttenteDelai>(delaiMs), periodeVerifMs != 0 ? periodeVerifMs : delaiMs);
}

EAbort ExceptionArretApplication() { return EAbort(I_Attente_RS_ArretApplication.Texte()); }

bool ArretApplicationDemande() { return ArretDemande.load(); }
void DemanderArretApplication(bool arret) {
  // Stored before the hook is called, so that the thread it wakes already reads the new value.
  ArretDemande.store(arret);
  // A main thread asleep in a wait checks its condition again, now told that the application stops.
  if (arret) AppelerCrochetReveil();
}

// ---------------------------------------------------------------------------------------------------------------

TAttenteBloquante::TAttenteBloquante() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

void TAttenteBloquante::Reveiller(TObject*) {
  {
    std::lock_guard verrou(FVerrou);
    // The flag remembers a wake-up that arrives between the waiter's check and its sleep; a
    // notification alone would be lost there.
    FSignale = true;
  }
  FSignal.notify_one();
}

// With no idle work of its own, this version goes straight to sleep and asks for no second check.
void TAttenteBloquante::AvantSommeil(bool& attendre, bool& verifier) {
  attendre = true;
  verifier = false;
}

void TAttenteBloquante::Attendre(const IPtr<IConditionFinDAttente>& condition, int64_t delaiMaxAvantVerif) {
  TNiveauAttente niveau(FDelaiMaxAvantVerif, FAttentesEnCours, delaiMaxAvantVerif);
  for (;;) {
    if (condition->AttenteTerminee(false, false)) return;
    bool attendre = true;
    bool verifier = false;
    AvantSommeil(attendre, verifier);
    // The work done in AvantSommeil may have fulfilled the condition; sleeping without asking
    // again could last a whole period, or forever without one.
    if (verifier && condition->AttenteTerminee(false, true)) return;
    if (!attendre) continue;
    int64_t sommeil = FDelaiMaxAvantVerif;
    if (FActivationsReveilInactiviteLongue > 0)
      sommeil = sommeil == 0 ? DelaiReveilInactiviteLongue : std::min(sommeil, DelaiReveilInactiviteLongue);
    std::unique_lock verrou(FVerrou);
    Horloge().Attendre(FSignal, verrou, sommeil == 0 ? INFINITE : DelaiEnTimeoutWin32(sommeil),
                       [this] { return FSignale; });
    // Consumed under the lock. Several wake-ups received during one turn therefore cause a single
    // new check.
    FSignale = false;
  }
}

// ---------------------------------------------------------------------------------------------------------------

TAttenteApplicationConsole::TAttenteApplicationConsole() {
  // The hook holds no reference: it is removed before the object goes.
  DefinirCrochetReveil([this] { Reveiller(nullptr); });
}

TAttenteApplicationConsole::~TAttenteApplicationConsole() {
  TServicesApplication::Arreter(dsiIdle);
  DefinirCrochetReveil(nullptr);
}

void TAttenteApplicationConsole::AvantSommeil(bool& attendre, bool& verifier) {
  bool fini = TServicesApplication::Invoquer(dsiIdle);
  // Called even when idle services have more to do, so that queued calls are not held back by
  // them. Either kind of work makes the loop turn again instead of sleeping.
  if (TThread::CheckSynchronize()) fini = false;
  attendre = fini;
  verifier = fini;
}

// ---------------------------------------------------------------------------------------------------------------

TAttenteApplicationQt::TAttenteApplicationQt()
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FMinuterie(std::make_unique<QTimer>()),
      FRepartiteur(QAbstractEventDispatcher::instance()) {
  // Its ticks do nothing: they only make the loop turn and the conditions be checked.
  FMinuterie->setTimerType(Qt::CoarseTimer);
  // A local copy lets the hook capture the dispatcher rather than this object. The dispatcher is
  // that of the constructing thread, so the object must be built in the thread that will wait.
  QAbstractEventDispatcher* repartiteur = FRepartiteur;
  DefinirCrochetReveil([repartiteur] {
    if (repartiteur) repartiteur->wakeUp();
  });
}

TAttenteApplicationQt::~TAttenteApplicationQt() { DefinirCrochetReveil(nullptr); }

void TAttenteApplicationQt::Reveiller(TObject*) { AppelerCrochetReveil(); }

void TAttenteApplicationQt::ActiverReveilInactiviteLongue() {
  if (FActivationsReveilInactiviteLongue++ == 0) RecalculerMinuterie();
}

void TAttenteApplicationQt::DesactiverReveilInactiviteLongue() {
  // Post-decrement: the value 1 before it means the last activation has just gone. Only the
  // changes 0 to 1 and 1 to 0 touch the timer.
  if (FActivationsReveilInactiviteLongue-- == 1) RecalculerMinuterie();
}

int TAttenteApplicationQt::IntervalleMinuterie() const { return FMinuterie->isActive() ? FMinuterie->interval() : 0; }

void TAttenteApplicationQt::RecalculerMinuterie() {
  int64_t intervalle;
  // After a stop request no tick is needed, since Attendre no longer sleeps. Otherwise the shorter
  // of the check period and the long-inactivity delay wins, the latter only while activated and a
  // period of 0 counting as none.
  if (ArretApplicationDemande())
    intervalle = 0;
  else if (FActivationsReveilInactiviteLongue <= 0 ||
           (FDelaiMaxAvantVerif != 0 && FDelaiMaxAvantVerif <= DelaiReveilInactiviteLongue))
    intervalle = FDelaiMaxAvantVerif;
  else
    intervalle = DelaiReveilInactiviteLongue;
  if (intervalle <= 0) {
    FMinuterie->stop();
    return;
  }
  // QTimer takes an int: a period of 3000000000 ms is cut to 2147483647 instead of overflowing.
  FMinuterie->start(static_cast<int>(std::min<int64_t>(intervalle, INT32_MAX)));
}

void TAttenteApplicationQt::AttendreBouclePrincipale(const IPtr<IConditionFinDAttente>& condition) {
  // The +1 is the level Attendre will have once it has counted itself: 1 when no wait is running,
  // 3 inside two others. The previous level comes back even if the wait raises.
  const int precedent = std::exchange(FNiveauBouclePrincipale, FAttentesEnCours + 1);
  struct TRetour {
    int& niveau;
    int precedent;
    ~TRetour() { niveau = precedent; }
  } retour{FNiveauBouclePrincipale, precedent};
  Attendre(condition, 0);
}

void TAttenteApplicationQt::Attendre(const IPtr<IConditionFinDAttente>& condition, int64_t delaiMaxAvantVerif) {
  struct TRecalcul {
    TAttenteApplicationQt* attente;
    ~TRecalcul() { attente->RecalculerMinuterie(); }
  };
  // Declared first so that it runs last, once the level has given the period back.
  TRecalcul recalcul{this};
  TNiveauAttente niveau(FDelaiMaxAvantVerif, FAttentesEnCours, delaiMaxAvantVerif);
  // The level has just changed the period; without a timer set to it, the sleep below would last
  // until some other event came.
  RecalculerMinuterie();
  QEventLoop boucle;
  while (!condition->AttenteTerminee(ArretApplicationDemande(), false)) {
    // One turn: the pending events first; else the idle work; sleep only when nothing is left to do.
    if (boucle.processEvents(QEventLoop::AllEvents)) continue;
    bool fini = TServicesApplication::Invoquer(dsiIdle);
    if (TThread::CheckSynchronize()) fini = false;
    // The condition is asked last, only when a sleep is really due. A true answer here merely
    // skips the sleep, and the while test decides the end: the main loop's condition uses this to
    // stay awake while its services have work.
    if (fini && !ArretApplicationDemande() && !condition->AttenteTerminee(false, true))
      boucle.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}
