/*
 * Keeps the registered services in one list per trigger and priority, in a state created on first
 * use and freed by Finaliser. Ajouter and Enlever edit the lists, Invoquer runs a step of the
 * active services, and Arreter closes a trigger to additions. Invoquer and Arreter walk copies,
 * since a step or a stop can call back into these methods.
 */
#include "Application/ServicesApplication.h"

#include <QList>
#include <array>

namespace {

constexpr int NbDeclenchements = 2;
constexpr int NbPriorites = 3;

struct TEtatServices {
  std::array<std::array<QList<IPtr<IServiceTalmeo>>, NbPriorites>, NbDeclenchements> Listes;
  std::array<bool, NbDeclenchements> Arretes{};
};

TEtatServices*& EtatServices() {
  static TEtatServices* etat = nullptr;
  return etat;
}

TEtatServices& EtatCree() {
  TEtatServices*& etat = EtatServices();
  if (!etat) {
    etat = new TEtatServices;
    // Registered along with the creation, so that the state gets freed; a use after Finaliser
    // creates and registers a new one.
    TClasseFinalisable::Enregistrer(TServicesApplication::Classe(), cfFinalisationTardive);
  }
  return *etat;
}

bool& Boucle() {
  static bool active = false;
  return active;
}

// The main-loop trigger stands for the idle one while no main loop runs.
TypeDeclenchementServiceInterne DeclenchementEffectif(TypeDeclenchementServiceInterne declenchement) {
  return declenchement == dsiBouclePrincApp && !Boucle() ? dsiIdle : declenchement;
}

}  // namespace

bool TServicesApplication::Ajouter(const IPtr<IServiceTalmeo>& service, TypeDeclenchementServiceInterne declenchement,
                                   TypePrioriteServiceInterne priorite, bool activer) {
  if (!service) return false;
  TEtatServices& etat = EtatCree();
  // Checked before Enlever, so that a refused service keeps the place it had.
  if (etat.Arretes[declenchement]) throw Exception(ServicesApplication_RS_ArretApplicationEnCours.Texte());
  const bool nouveau = !Enlever(service);
  etat.Listes[DeclenchementEffectif(declenchement)][priorite].append(service);
  if (activer) service->SetActif(true);
  return nouveau;
}

bool TServicesApplication::Enlever(const IPtr<IServiceTalmeo>& service) {
  TEtatServices* etat = EtatServices();
  if (!etat || !service) return false;
  bool trouve = false;
  for (auto& listes : etat->Listes) {
    for (auto& liste : listes) {
      if (liste.removeOne(service)) {
        // Leaves the priorities of this trigger only; the other trigger's lists are still
        // searched.
        trouve = true;
        break;
      }
    }
  }
  return trouve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceInterne declenchement) {
  TEtatServices& etat = EtatCree();
  bool tousFinis = true;
  for (const QList<IPtr<IServiceTalmeo>>& liste : etat.Listes[DeclenchementEffectif(declenchement)]) {
    // A copy: a service may add or remove services while it runs.
    const QList<IPtr<IServiceTalmeo>> services = liste;
    for (const IPtr<IServiceTalmeo>& service : services) {
      // Read at the service's own turn: one switched off by an earlier step is skipped, and
      // without Sortir, since Entrer was not called.
      if (!service->GetActif() || !service->Entrer()) continue;
      try {
        const bool fini = service->Executer();
        service->Sortir();
        tousFinis = tousFinis && fini;
      } catch (const Exception&) {
        // tousFinis stays as it was: a step that raised counts as done and does not keep the
        // thread awake.
        service->Sortir();
      } catch (...) {
        service->Sortir();
        throw;
      }
    }
  }
  return tousFinis;
}

bool TServicesApplication::GetArretEnCours(TypeDeclenchementServiceInterne declenchement) {
  TEtatServices* etat = EtatServices();
  return etat && etat->Arretes[declenchement];
}

void TServicesApplication::Arreter(TypeDeclenchementServiceInterne declenchement) {
  TEtatServices& etat = EtatCree();
  // Set before the services stop: an Ajouter called during a stop raises instead of filling a list
  // about to be cleared.
  etat.Arretes[declenchement] = true;
  for (auto& liste : etat.Listes[declenchement]) {
    // Each service stays listed while it stops: a stop that waits for the service's own events (a communication
    // service's end) is served by the idle passes of that wait.
    const QList<IPtr<IServiceTalmeo>> services = liste;
    for (const IPtr<IServiceTalmeo>& service : services) service->SetActif(false);
    liste.clear();
  }
}

void TServicesApplication::Finaliser() {
  // The pointer is emptied first: a service destroyed with the lists that calls Enlever finds no
  // state and gets false.
  TEtatServices* etat = std::exchange(EtatServices(), nullptr);
  delete etat;
}

bool BouclePrincipaleActive() { return Boucle(); }
void DefinirBouclePrincipaleActive(bool active) { Boucle() = active; }

bool TConditionAttenteBouclePrincipale::AttenteTerminee(bool, bool avantSommeil) {
  return avantSommeil && !TServicesApplication::Invoquer(dsiBouclePrincApp);
}
