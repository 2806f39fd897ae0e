#pragma once
// Waits that keep their thread alive. Code that must wait for an outcome describes it as an end condition and
// hands it to a wait service (IAttente), which checks it again whenever the thread is woken, at the latest every
// check period, and meanwhile runs the idle services (and, on the main thread, the Qt events). Other threads wake
// a waiting thread through IReveilThread. Waits nest: each level keeps its condition, the smallest check period
// holds while an inner wait runs and the outer one gets its own back afterwards.
//
// - TAttenteBloquante: the condition-variable form, for a thread without an event loop;
// - TAttenteApplicationConsole: the same on the main thread of a program without windows: it runs the idle
//   services and the calls queued for the main thread, and worker threads wake it through the wake hook;
// - TAttenteApplicationQt: the main thread of a program with an event loop: each wait is a nested Qt event loop.
// Time is read from the clock in force (Plateforme/Horloge.h).

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class QTimer;
class QAbstractEventDispatcher;

ORQ_TEXTE(I_Attente_RS_ArretApplication, "Arrêt de l'application en cours...")

// With one long-inactivity request active, a waiting thread checks its condition at least this often.
inline constexpr int64_t DelaiReveilInactiviteLongue = 60000;

struct IReveilThread : IInterface {
  ORQ_INTERFACE(IReveilThread, IInterface, "{7A54F219-AD74-47D7-8DFD-568CED38C47A}")
  // Wakes the waiting thread; callable from any thread.
  virtual void Reveiller(TObject* emetteur) = 0;
  virtual void ActiverReveilInactiviteLongue() = 0;
  virtual void DesactiverReveilInactiviteLongue() = 0;
};

struct IConditionFinDAttente : IInterface {
  ORQ_INTERFACE(IConditionFinDAttente, IInterface, "{3A396640-40FE-44EA-BF9E-1BBC07562A9B}")
  // True when the wait is over. arretApplication: the application is stopping; avantSommeil: the last check before
  // the thread goes to sleep (a condition may do work there).
  virtual bool AttenteTerminee(bool arretApplication, bool avantSommeil) = 0;
};

// The windows a modal wait disabled, to give back to ReactiverFenetres.
class TListeFenetresDesactivees {
 public:
  virtual ~TListeFenetresDesactivees() = default;
};

struct IAttente : IReveilThread {
  ORQ_INTERFACE(IAttente, IReveilThread, "{6D833844-7B19-415A-8A8E-41181CDF1B18}")
  // Returns when the condition reports the end; it is checked again at the latest every delaiMaxAvantVerif ms
  // (0: only when woken).
  virtual void Attendre(const IPtr<IConditionFinDAttente>& condition, int64_t delaiMaxAvantVerif) = 0;
  virtual bool AttenteEnCours() = 0;
  virtual std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() = 0;
  virtual void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees> liste) = 0;
};

// Ends once a delay has passed on the clock in force, or when the application stops; latched.
class TConditionAttenteDelai : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionAttenteDelai, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionAttenteDelai(int64_t delaiMs);
  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;

 private:
  int64_t FEcheance;
  bool FAtteinte = false;
};

// Waits delaiMs through the wait service, checking every periodeVerifMs (the delay itself when 0). Nothing for 0.
void AttendreDelai(const IPtr<IAttente>& attente, int64_t delaiMs, int64_t periodeVerifMs);
// The silent exception of a waiter whose wait ended because the application is stopping.
EAbort ExceptionArretApplication();

// The application's stop, as the waits see it: set when the program begins to stop, which wakes the main thread.
bool ArretApplicationDemande();
void DemanderArretApplication(bool arret);

class TAttenteBloquante : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteBloquante, TObjetInterfacable, IAttente)

 public:
  TAttenteBloquante();

  void Reveiller(TObject* emetteur) override;
  void ActiverReveilInactiviteLongue() override { ++FActivationsReveilInactiviteLongue; }
  void DesactiverReveilInactiviteLongue() override { --FActivationsReveilInactiviteLongue; }
  void Attendre(const IPtr<IConditionFinDAttente>& condition, int64_t delaiMaxAvantVerif) override;
  bool AttenteEnCours() override { return FAttentesEnCours > 0; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}

  int64_t DelaiMaxAvantVerif() const { return FDelaiMaxAvantVerif; }

 protected:
  // Asked before each sleep: whether to sleep now, and whether to check the condition once more first.
  virtual void AvantSommeil(bool& attendre, bool& verifier);

 private:
  int FAttentesEnCours = 0;
  int FActivationsReveilInactiviteLongue = 0;
  int64_t FDelaiMaxAvantVerif = 0;
  // The auto-reset event.
  std::mutex FVerrou;
  std::condition_variable FSignal;
  bool FSignale = false;
};

class TAttenteApplicationConsole : public TAttenteBloquante {
  ORQ_CLASSE(TAttenteApplicationConsole, TAttenteBloquante)

 public:
  // Installs its Reveiller as the process-wide wake hook.
  TAttenteApplicationConsole();
  // Stops the idle trigger of the application services and removes the wake hook.
  ~TAttenteApplicationConsole() override;

 protected:
  // Runs the idle services and the calls queued for the main thread; sleeps only when they are all done.
  void AvantSommeil(bool& attendre, bool& verifier) override;
};

// The wait of the main thread of a program with an event loop. Created on the main thread.
class TAttenteApplicationQt : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteApplicationQt, TObjetInterfacable, IAttente)

 public:
  TAttenteApplicationQt();
  ~TAttenteApplicationQt() override;

  // Wakes the event loop of the main thread.
  void Reveiller(TObject* emetteur) override;
  void ActiverReveilInactiviteLongue() override;
  void DesactiverReveilInactiviteLongue() override;
  void Attendre(const IPtr<IConditionFinDAttente>& condition, int64_t delaiMaxAvantVerif) override;
  // The program's main loop, a wait of this object that is no wait in progress: only the waits opened inside it
  // count (the inactivity lock waits for them, never for the main loop).
  void AttendreBouclePrincipale(const IPtr<IConditionFinDAttente>& condition);
  bool AttenteEnCours() override { return FAttentesEnCours > FNiveauBouclePrincipale; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}

  // The interval of the timer that makes the loop turn, 0 when it is stopped.
  int IntervalleMinuterie() const;
  int64_t DelaiMaxAvantVerif() const { return FDelaiMaxAvantVerif; }

 private:
  void RecalculerMinuterie();

  int FAttentesEnCours = 0;
  // The level of the main loop while it runs, else 0.
  int FNiveauBouclePrincipale = 0;
  int FActivationsReveilInactiviteLongue = 0;
  int64_t FDelaiMaxAvantVerif = 0;
  std::unique_ptr<QTimer> FMinuterie;
  QAbstractEventDispatcher* FRepartiteur;
};
