/*
 * Publishes interlocutors by role and finds them again, through a manager that is looked up among
 * the application's extensions. The free functions build on one another: the manager, then a
 * direct search, then a search through a relay, then the variant that raises when nothing is
 * found.
 */
#include "Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"

#include "Objets/DictionnaireExtensions.h"

#include <exception>
#include <utility>

TGestionnaireInterlocuteurs::~TGestionnaireInterlocuteurs() {
  try {
    LibererTout();
  } catch (...) {
    // A destructor does not raise: every interlocutor was released, the first failure is lost.
  }
}

void TGestionnaireInterlocuteurs::Publier(const IPtr<IInterlocuteur>& AInterlocuteur) {
  const int32_t roles = AInterlocuteur->GetRoles();
  // Roles are bits, and one in common is enough to refuse: with 3 published, 2 is rejected (3 & 2
  // = 2) and 4 is accepted.
  for (const IPtr<IInterlocuteur>& publie : FInterlocuteurs)
    if ((publie->GetRoles() & roles) != 0) throw Exception(GestionnaireInterlocuteurs_RS_RoleDejaPublie.Texte());
  FInterlocuteurs.append(AInterlocuteur);
}

IPtr<IInterlocuteur> TGestionnaireInterlocuteurs::GetInterlocuteur(int32_t ARoles) {
  for (const IPtr<IInterlocuteur>& publie : FInterlocuteurs)
    if ((publie->GetRoles() & ARoles) != 0) return publie;
  return nullptr;
}

void TGestionnaireInterlocuteurs::LibererTout() {
  // The list is emptied first, so a search made while an interlocutor is being released finds none
  // of them.
  const QList<IPtr<IInterlocuteur>> interlocuteurs = std::exchange(FInterlocuteurs, {});
  std::exception_ptr premiere;
  for (const IPtr<IInterlocuteur>& interlocuteur : interlocuteurs) {
    try {
      interlocuteur->Liberer();
    } catch (...) {
      // Only the first failure is kept, and it is raised after the loop so that the remaining
      // interlocutors are still released.
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

QPair<TGUID, IPtr<IInterface>> CreerGestionnaireInterlocuteursApplication() {
  const IPtr<TGestionnaireInterlocuteurs> gestionnaire = CreerInterface<TGestionnaireInterlocuteurs>();
  // The identifier is the key under which GetGestionnaireInterlocuteurs looks the manager up.
  return {IGestionnaireInterlocuteurs::IID, IPtr<IInterface>(gestionnaire->CommeIInterface())};
}

IPtr<IGestionnaireInterlocuteurs> GetGestionnaireInterlocuteurs() {
  IPtr<IInterface> extension;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGetNonType(IGestionnaireInterlocuteurs::IID, extension))
    return nullptr;
  return Supports<IGestionnaireInterlocuteurs>(extension);
}

IPtr<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles) {
  const IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs();
  return gestionnaire ? gestionnaire->GetInterlocuteur(ARoles) : nullptr;
}

IPtr<IInterlocuteur> GetInterlocuteurParRole(int32_t ARoles, int32_t ARolesRelais) {
  // An interlocutor published here wins, and the relay is asked only without one.
  if (IPtr<IInterlocuteur> interlocuteur = GetInterlocuteurDeRole(ARoles)) return interlocuteur;
  return InterlocuteurDeRole(GetInterlocuteurDeRole(ARolesRelais), ARoles);
}

IPtr<IInterlocuteur> ExigerInterlocuteurParRole(int32_t ARoles, int32_t ARolesRelais) {
  IPtr<IInterlocuteur> interlocuteur = GetInterlocuteurParRole(ARoles, ARolesRelais);
  if (!interlocuteur) throw ExceptionInterlocuteurNonTrouve();
  return interlocuteur;
}
