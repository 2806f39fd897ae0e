/*
 * Keeps a pointer to the active server, fed by a subscriber placed on the set of servers, and
 * applies lock states to that server, to a given one or to the whole set. Locking and watch
 * decisions in the base class reach the servers through AffecterVerrouillage and TousVerrouilles.
 * The subscriber holds a plain pointer back to the lock, so it has to be unsubscribed before the
 * lock goes.
 */
#include "Console/ImplVerrouillageAdminAS.h"

#include <exception>

void TAbonneGestionServeursAdministres::SurSuppressionServeur(TGestionServeurAdministre* AGestion) {
  // A removed server never stays the active one behind the lock's back.
  if (FVerrouillage->FServeurActif == AGestion) FVerrouillage->FServeurActif = nullptr;
}

void TAbonneGestionServeursAdministres::SurChangementServeurActif(TEntiteAdministrable*,
                                                                  TEntiteAdministrable* ANouvelleGestion, bool) {
  FVerrouillage->FServeurActif = ANouvelleGestion;
}

TVerrouillageAdminAS::TVerrouillageAdminAS(const IPtr<IGestionServeursAdministres>& AGestionServeurs,
                                           const IPtr<IPersistanceParametresApplicatif>& AParametres,
                                           const IPtr<IControleurActiviteUtilisateur>& AControleur)
    : TCustomVerrouillageAdmin(AParametres, AControleur),
      FAbonne(CreerInterface<TAbonneGestionServeursAdministres>(this)) {
  SetGestionServeurs(AGestionServeurs);
}

// The subscriber is reference-counted and could outlive this object in the set's list, so it is
// withdrawn here.
TVerrouillageAdminAS::~TVerrouillageAdminAS() { SetGestionServeurs(nullptr); }

void TVerrouillageAdminAS::SetGestionServeurs(const IPtr<IGestionServeursAdministres>& AGestionServeurs) {
  if (FGestionServeurs) FGestionServeurs->Desabonner(IPtr<IAbonneGestionServeursAdministres>(FAbonne));
  // Cleared between the two subscriptions, so that no server of the former set stays active under
  // the new one.
  FServeurActif = nullptr;
  FGestionServeurs = AGestionServeurs;
  if (FGestionServeurs) FGestionServeurs->Abonner(IPtr<IAbonneGestionServeursAdministres>(FAbonne));
}

// With no active server the answer is false, whereas TousVerrouilles answers true when there is no
// set.
bool TVerrouillageAdminAS::EstVerrouille() { return FServeurActif && FServeurActif->Verrouille(); }

void TVerrouillageAdminAS::DefinirVerrouillageServeur(TGestionServeurAdministre* AServeur, bool AVerrou) {
  if (AServeur) AServeur->SetVerrouille(AVerrou);
  std::exception_ptr erreur;
  try {
    // An error from the watch is held until the subscribers have been told, since the server's
    // state has already changed.
    if (!AVerrou && !TousVerrouilles()) Controleur()->Activer(nullptr);
  } catch (...) {
    erreur = std::current_exception();
  }
  Notifier(AVerrou);
  if (erreur) std::rethrow_exception(erreur);
}

void TVerrouillageAdminAS::AffecterVerrouillage(bool AVerrou, bool ATous) {
  if (!ATous) {
    if (FServeurActif) FServeurActif->SetVerrouille(AVerrou);
    return;
  }
  if (!FGestionServeurs) return;
  // One server that fails to lock (its channel not found) leaves none of the others open: the first error comes
  // after all of them.
  std::exception_ptr erreur;
  // With three servers where the second throws, the first, the third and the entity held apart are
  // still treated, then the second's error is raised.
  const auto affecter = [&](TEntiteAdministrable* AEntite) {
    try {
      AEntite->SetVerrouille(AVerrou);
    } catch (...) {
      if (!erreur) erreur = std::current_exception();
    }
  };
  for (TGestionServeurAdministre* serveur : FGestionServeurs->Serveurs()) affecter(serveur);
  if (TEntiteAdministrable* aPart = FGestionServeurs->EntiteAPart()) affecter(aPart);
  if (erreur) std::rethrow_exception(erreur);
}

bool TVerrouillageAdminAS::TousVerrouilles() {
  if (!FGestionServeurs) return true;
  for (TGestionServeurAdministre* serveur : FGestionServeurs->Serveurs())
    if (!serveur->Verrouille()) return false;
  const TEntiteAdministrable* aPart = FGestionServeurs->EntiteAPart();
  return !aPart || aPart->Verrouille();
}
