/*
 * Runs one-off and periodic tasks from two application services, one for each trigger. A task
 * registers a delegate with the service of its trigger when built and removes it when destroyed.
 * On each round the service calls the delegates, and each task compares the clock with its next
 * due date, does its work if late enough, then reschedules or deactivates itself. The pair of
 * services is created by the first registration and deleted by Finaliser.
 */
#include "Application/Systeme/TachesPlanifiees.h"

#include "Plateforme/Horloge.h"

#include <array>
#include <cmath>

namespace {

// Forwards to its task, which it does not keep alive: the task removes it before it goes.
class TDelegueTachePlanifieeMin : public TObjetInterfacable, public ITachePlanifieeMin {
  ORQ_INTERFACES(TDelegueTachePlanifieeMin, TObjetInterfacable, ITachePlanifieeMin)

 public:
  explicit TDelegueTachePlanifieeMin(TTachePlanifiee* tache)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FTache(tache) {}
  void Verifier() override { FTache->Verifier(); }

 private:
  TTachePlanifiee* FTache;
};

struct TServicesTachesPlanifiees {
  std::array<IPtr<IServiceTachesPlanifiees>, 2> Services;

  TServicesTachesPlanifiees() {
    for (TypeDeclenchementServiceInterne declenchement : {dsiBouclePrincApp, dsiIdle}) {
      // The trigger's value is also the index in the array, so the two triggers must stay 0 and 1.
      Services[declenchement] = CreerInterface<TServiceTachesPlanifiees>();
      TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(Services[declenchement]), declenchement, psiIndifferent,
                                    true);
    }
  }
  ~TServicesTachesPlanifiees() {
    for (const IPtr<IServiceTachesPlanifiees>& service : Services)
      TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service));
  }
};

TServicesTachesPlanifiees*& Partages() {
  static TServicesTachesPlanifiees* services = nullptr;
  return services;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

TTachePlanifiee::TTachePlanifiee(TypeDeclenchementServiceInterne declenchement)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FDeclenchement(declenchement) {
  // The service refers to the delegate and not to the task, so registration does not stop the task
  // from being released and its destructor from unregistering it.
  FDelegue = CreerInterface<TDelegueTachePlanifieeMin>(this);
  TSingletonTachesPlanifiees::Ajouter(FDelegue, FDeclenchement);
}

TTachePlanifiee::~TTachePlanifiee() { TSingletonTachesPlanifiees::Enlever(FDelegue, FDeclenchement); }

void TTachePlanifiee::SetDateDebut(TDateTime date) {
  FDateDebut = date;
  // Replaces the due date outright, so an earlier start also brings the next run forward, which
  // the maximum taken in Verifier could not do.
  FDateProchaine = date;
}

void TTachePlanifiee::SetExecutionImmediate(bool valeur) {
  FExecutionImmediate = valeur;
  if (!valeur) return;
  SetActive(true);
  SetExecutionUnique(true);
  // The work does not run here: it waits for the first check that finds the clock more than
  // ToleranceEcheanceTache past this date.
  SetDateDebut(Horloge().Maintenant());
}

void TTachePlanifiee::SetExecutionUnique(bool valeur) {
  FExecutionUnique = valeur;
  if (!valeur) return;
  // A zero period is what marks a one-off task for Verifier, so the earlier period is lost.
  FPeriode = 0;
  SetActive(true);
}

void TTachePlanifiee::SurErreur(const Exception&) {}

void TTachePlanifiee::Verifier() {
  if (!FActive) return;
  // The work may release the last outside reference to the task.
  const IPtr<ITachePlanifiee> garde(static_cast<ITachePlanifiee*>(this));
  const TDateTime maintenant = Horloge().Maintenant();
  FDateProchaine = std::max(FDateProchaine, FDateDebut);
  if (!(maintenant - FDateProchaine > ToleranceEcheanceTache)) return;
  try {
    Executer();
  } catch (const Exception& e) {
    // The error stops here, so a task whose work failed is still rescheduled or deactivated below.
    SurErreur(e);
  }
  if (FPeriode == 0) {
    SetActive(false);
    return;
  }
  // Moves to the first multiple of the period after the time read before the work, so missed runs
  // are skipped and the rhythm is kept. With a due date of 10.0, a period of 0.25 and a clock at
  // 10.6, trunc(2.4) + 1 gives 3 periods, hence 10.75.
  FDateProchaine += (std::trunc((maintenant - FDateProchaine) / FPeriode) + 1) * FPeriode;
}

// ---------------------------------------------------------------------------------------------------------------

bool TServiceTachesPlanifiees::Executer() {
  if (FTaches.isEmpty()) return true;
  // The round walks a copy because a task's work may add or remove tasks; one added meanwhile
  // waits for the next round.
  const QList<IPtr<ITachePlanifieeMin>> taches = FTaches;
  for (const IPtr<ITachePlanifieeMin>& tache : taches) {
    // A task removed by an earlier one in this round is not checked: it may have been destroyed, and its
    // delegate would then reach freed memory.
    if (!FTaches.contains(tache)) continue;
    // Whatever a task lets out (an error of another kind than the program's own included) stops only that task.
    try {
      tache->Verifier();
    } catch (...) {
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------

void TSingletonTachesPlanifiees::Ajouter(const IPtr<ITachePlanifieeMin>& tache,
                                         TypeDeclenchementServiceInterne declenchement) {
  TServicesTachesPlanifiees*& services = Partages();
  if (!services) {
    services = new TServicesTachesPlanifiees;
    Enregistrer(Classe(), cfFinalisationPrecoce);
  }
  services->Services[declenchement]->Ajouter(tache);
}

void TSingletonTachesPlanifiees::Enlever(const IPtr<ITachePlanifieeMin>& tache,
                                         TypeDeclenchementServiceInterne declenchement) {
  // A task destroyed after Finaliser finds no services, and there is nothing left to remove it
  // from.
  if (TServicesTachesPlanifiees* services = Partages()) services->Services[declenchement]->Enlever(tache);
}

IPtr<IServiceTachesPlanifiees> TSingletonTachesPlanifiees::Service(TypeDeclenchementServiceInterne declenchement) {
  TServicesTachesPlanifiees* services = Partages();
  return services ? services->Services[declenchement] : nullptr;
}

// The shared pointer is cleared before the deletion starts, so a call to Enlever or Service made
// during it sees null and not a half-destroyed pair.
void TSingletonTachesPlanifiees::Finaliser() { delete std::exchange(Partages(), nullptr); }
