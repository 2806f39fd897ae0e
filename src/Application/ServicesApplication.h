#pragma once
// Application services: small units of work that the main thread runs on a trigger, at each turn of the main
// loop or at idle time (the scheduled tasks, the watchers' results, the deferred treatments). Main thread only.

#include "Application/Attente.h"
#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <cstdint>

ORQ_TEXTE(ServicesApplication_RS_ArretApplicationEnCours, "Arrêt de l'application en cours...")

// When a service runs: at each turn of the main loop, or when the thread has nothing else to do.
enum TypeDeclenchementServiceInterne : uint8_t { dsiBouclePrincApp, dsiIdle };
enum TypePrioriteServiceInterne : uint8_t { psiEnPremier, psiIndifferent, psiEnDernier };

struct IServiceTalmeo : IInterface {
  ORQ_INTERFACE(IServiceTalmeo, IInterface, "{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}")
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  // Runs one step; true when the service has nothing more to do (the thread may sleep).
  virtual bool Executer() = 0;
  // False while a step of the same service is under way (a service that must not re-enter).
  virtual bool Entrer() = 0;
  virtual void Sortir() = 0;
};

// A service whose step never re-enters: a step that waits, and so runs the services again, skips this one.
class TServiceTalmeoNonReentrant : public TObjetInterfacable, public IServiceTalmeo {
  ORQ_INTERFACES(TServiceTalmeoNonReentrant, TObjetInterfacable, IServiceTalmeo)

 public:
  TServiceTalmeoNonReentrant() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  bool GetActif() override { return FActif; }
  void SetActif(bool actif) override { FActif = actif; }
  bool Entrer() override {
    if (FEntrees > 0) return false;
    ++FEntrees;
    return true;
  }
  void Sortir() override { --FEntrees; }

 private:
  bool FActif = false;
  int FEntrees = 0;
};

class TServicesApplication : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TServicesApplication)

 public:
  // Moves the service to the end of the list of that trigger and priority; true when it was registered nowhere
  // before. Raises when the trigger given has been stopped; then, while no main loop runs, the main-loop trigger
  // is replaced by the idle one.
  static bool Ajouter(const IPtr<IServiceTalmeo>& service, TypeDeclenchementServiceInterne declenchement,
                      TypePrioriteServiceInterne priorite, bool activer);
  // Removes the service once from each trigger's lists; true when it was registered.
  static bool Enlever(const IPtr<IServiceTalmeo>& service);
  // Runs every active service of the trigger that may enter, first priority first (the main-loop trigger is the
  // idle one while no main loop runs). A service's guard is released whatever its step raised; its Exception is
  // swallowed, anything else goes to the caller. True when every service that ran reported done.
  static bool Invoquer(TypeDeclenchementServiceInterne declenchement);
  // Stops the trigger as given: its services are made inactive, each still listed while it stops, then its lists
  // are emptied; later additions raise.
  static void Arreter(TypeDeclenchementServiceInterne declenchement);
  static bool GetArretEnCours(TypeDeclenchementServiceInterne declenchement);
  // Frees the lists and forgets the stopped triggers.
  static void Finaliser();
};

// Whether a main message loop runs (set by the windowed application layer).
bool BouclePrincipaleActive();
void DefinirBouclePrincipaleActive(bool active);

// The end condition of the main loop: it never ends the loop; its check before sleeping runs the main-loop
// services and answers true (do not sleep) while some of them have more to do.
class TConditionAttenteBouclePrincipale : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionAttenteBouclePrincipale, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionAttenteBouclePrincipale() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;
};
