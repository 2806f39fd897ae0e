#pragma once
// Scheduled tasks: objects that run their work at a start date and then every period, or once. Tasks own no timer:
// one shared task service per trigger of the application services checks them on the main thread, at each turn of
// the main loop or at idle time. The service's list holds a delegate of each task, never the task, so that it
// keeps no task alive; a task removes its delegate when it is destroyed. Dates are local TDateTime values read
// from the clock in force.

#include "Application/ServicesApplication.h"
#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Exceptions.h"

#include <QList>

// A duration in days.
using TypeDuree = double;

struct ITachePlanifieeMin : IInterface {
  ORQ_INTERFACE(ITachePlanifieeMin, IInterface, "{A2E56D21-0192-4793-B357-58230ADDFFC4}")
  // Runs the task when it is due.
  virtual void Verifier() = 0;
};

struct IServiceTachesPlanifiees : IServiceTalmeo {
  ORQ_INTERFACE(IServiceTachesPlanifiees, IServiceTalmeo, "{B3FFF876-E5D9-4C67-AA59-A0776049C605}")
  virtual void Ajouter(const IPtr<ITachePlanifieeMin>& tache) = 0;
  virtual void Enlever(const IPtr<ITachePlanifieeMin>& tache) = 0;
};

struct ITachePlanifiee : ITachePlanifieeMin {
  ORQ_INTERFACE(ITachePlanifiee, ITachePlanifieeMin, "{F1DF3CB4-DF40-464E-8101-F9A0A39EEBBA}")
  virtual TDateTime GetDateDebut() = 0;
  // Sets the start and the next date.
  virtual void SetDateDebut(TDateTime date) = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool active) = 0;
  virtual bool GetExecutionImmediate() = 0;
  // True: active, run once, starting now.
  virtual void SetExecutionImmediate(bool valeur) = 0;
  virtual bool GetExecutionUnique() = 0;
  // True: no period, active.
  virtual void SetExecutionUnique(bool valeur) = 0;
  virtual TypeDuree GetPeriode() = 0;
  virtual void SetPeriode(TypeDuree periode) = 0;
  // The task's work.
  virtual void Executer() = 0;
};

// How far past its date a task must be to be due: 1e-6 day, 86.4 ms.
inline constexpr double ToleranceEcheanceTache = 1e-6;

class TTachePlanifiee : public TObjetInterfacable, public ITachePlanifiee {
  ORQ_INTERFACES(TTachePlanifiee, TObjetInterfacable, ITachePlanifiee)

 public:
  // Registers the task with the shared service of the trigger; the task starts inactive: its owner sets the
  // period and the start, then activates it.
  explicit TTachePlanifiee(TypeDeclenchementServiceInterne declenchement);
  ~TTachePlanifiee() override;

  // When due: runs the work (its errors go to SurErreur), then ends a one-time task or moves the next date to the
  // first date of the period grid after now, without catching up the runs missed meanwhile.
  void Verifier() override;
  TDateTime GetDateDebut() override { return FDateDebut; }
  void SetDateDebut(TDateTime date) override;
  bool GetActive() override { return FActive; }
  void SetActive(bool active) override { FActive = active; }
  bool GetExecutionImmediate() override { return FExecutionImmediate; }
  void SetExecutionImmediate(bool valeur) override;
  bool GetExecutionUnique() override { return FExecutionUnique; }
  void SetExecutionUnique(bool valeur) override;
  TypeDuree GetPeriode() override { return FPeriode; }
  void SetPeriode(TypeDuree periode) override { FPeriode = periode; }

  TDateTime DateProchaine() const { return FDateProchaine; }

 protected:
  virtual void SurErreur(const Exception& exception);

 private:
  TypeDeclenchementServiceInterne FDeclenchement;
  IPtr<ITachePlanifieeMin> FDelegue;
  TDateTime FDateDebut = 0;
  TDateTime FDateProchaine = 0;
  bool FActive = false;
  bool FExecutionImmediate = false;
  bool FExecutionUnique = false;
  TypeDuree FPeriode = 0;
};

// The task service of one trigger: the delegates in the order of addition.
class TServiceTachesPlanifiees : public TServiceTalmeoNonReentrant, public IServiceTachesPlanifiees {
  ORQ_INTERFACES(TServiceTachesPlanifiees, TServiceTalmeoNonReentrant, IServiceTachesPlanifiees)

 public:
  TServiceTachesPlanifiees() = default;

  bool GetActif() override { return TServiceTalmeoNonReentrant::GetActif(); }
  void SetActif(bool actif) override { TServiceTalmeoNonReentrant::SetActif(actif); }
  bool Entrer() override { return TServiceTalmeoNonReentrant::Entrer(); }
  void Sortir() override { TServiceTalmeoNonReentrant::Sortir(); }
  // Checks every task of a snapshot of the list; an error of one does not stop the others. Always done.
  bool Executer() override;
  void Ajouter(const IPtr<ITachePlanifieeMin>& tache) override { FTaches.append(tache); }
  void Enlever(const IPtr<ITachePlanifieeMin>& tache) override { FTaches.removeAll(tache); }

  int NombreTaches() const { return static_cast<int>(FTaches.size()); }

 private:
  QList<IPtr<ITachePlanifieeMin>> FTaches;
};

// The process's shared task services, one per trigger, registered as application services while they live.
class TSingletonTachesPlanifiees : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonTachesPlanifiees)

 public:
  // Creates the shared services on first use (freed by the early finalisation).
  static void Ajouter(const IPtr<ITachePlanifieeMin>& tache, TypeDeclenchementServiceInterne declenchement);
  // Nothing when the shared services were never created.
  static void Enlever(const IPtr<ITachePlanifieeMin>& tache, TypeDeclenchementServiceInterne declenchement);
  // The service of a trigger, none before the first task.
  static IPtr<IServiceTachesPlanifiees> Service(TypeDeclenchementServiceInterne declenchement);
  static void Finaliser();
};
