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
    TClasseFinalisable::Enregistrer(TServicesApplication::Classe(), cfFinalisationTardive);
  }
  return *etat;
}

bool& Boucle() {
  static bool active = false;
  return active;
}

}  // namespace

void TServicesApplication::Ajouter(const IPtr<IServiceTalmeo>& service, TypeDeclenchementServiceInterne declenchement,
                                   TypePrioriteServiceInterne priorite, bool activer) {
  if (!service) return;
  if (declenchement == dsiBouclePrincApp && !BouclePrincipaleActive()) declenchement = dsiIdle;
  TEtatServices& etat = EtatCree();
  if (etat.Arretes[declenchement]) throw Exception(ServicesApplication_RS_DeclenchementArrete.Texte());
  Enlever(service);
  etat.Listes[declenchement][priorite].append(service);
  if (activer) service->SetActif(true);
}

bool TServicesApplication::Enlever(const IPtr<IServiceTalmeo>& service) {
  TEtatServices* etat = EtatServices();
  if (!etat || !service) return false;
  bool trouve = false;
  for (auto& listes : etat->Listes)
    for (auto& liste : listes) trouve = liste.removeAll(service) > 0 || trouve;
  return trouve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceInterne declenchement) {
  TEtatServices* etat = EtatServices();
  if (!etat) return true;
  bool tousFinis = true;
  for (int priorite = 0; priorite < NbPriorites; ++priorite) {
    // A copy: a service may add or remove services while it runs.
    const QList<IPtr<IServiceTalmeo>> services = etat->Listes[declenchement][priorite];
    for (const IPtr<IServiceTalmeo>& service : services) {
      if (!service->GetActif() || !service->Entrer()) continue;
      try {
        if (!service->Executer()) tousFinis = false;
      } catch (const Exception&) {
      }
      service->Sortir();
    }
  }
  return tousFinis;
}

bool TServicesApplication::Arrete(TypeDeclenchementServiceInterne declenchement) {
  TEtatServices* etat = EtatServices();
  return etat && etat->Arretes[declenchement];
}

void TServicesApplication::Arreter(TypeDeclenchementServiceInterne declenchement) {
  TEtatServices& etat = EtatCree();
  etat.Arretes[declenchement] = true;
  for (auto& liste : etat.Listes[declenchement]) {
    const QList<IPtr<IServiceTalmeo>> services = std::exchange(liste, {});
    for (const IPtr<IServiceTalmeo>& service : services) service->SetActif(false);
  }
}

void TServicesApplication::Finaliser() {
  TEtatServices* etat = std::exchange(EtatServices(), nullptr);
  delete etat;
}

bool BouclePrincipaleActive() { return Boucle(); }
void DefinirBouclePrincipaleActive(bool active) { Boucle() = active; }

bool TConditionAttenteBouclePrincipale::AttenteTerminee(bool, bool avantSommeil) {
  return avantSommeil && !TServicesApplication::Invoquer(dsiBouclePrincApp);
}
