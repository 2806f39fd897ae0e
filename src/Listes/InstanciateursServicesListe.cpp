/*
 * Supplies the list's window factories and keeps their holder in one process-wide variable. The
 * variable is a bare pointer that owns one counted reference, so Get takes a further reference for
 * its caller, while Set and Finaliser give the stored one back.
 */
#include "Listes/InstanciateursServicesListe.h"

#include "Dialogues/Debogage/QzXiOverview.h"
#include "Listes/FicheCPChoixColonne.h"
#include "Listes/GenerationStatistiquesListe.h"

#include <utility>

namespace {

// The variable's reference, taken by Set and given back by Set or Finaliser.
IInstanciateursServicesListe*& Variable() {
  static IInstanciateursServicesListe* variable = nullptr;
  return variable;
}

}  // namespace

IPtr<IInstanciateurFicheChoixColonne> TInstanciateursServicesListe::InstanciateurFicheChoixColonne() {
  return IPtr<IInstanciateurFicheChoixColonne>(CreerInterface<TInstanciateurFicheCPColonne>().get());
}

IPtr<IInstanciateurVisuTableAff> TInstanciateursServicesListe::InstanciateurVisuTableAff() {
  return IPtr<IInstanciateurVisuTableAff>(CreerInterface<TInstanciateurVisualisateurTableAffXi>().get());
}

IPtr<IInstanciateurStatistiquesListe> TInstanciateursServicesListe::InstanciateurStatistiquesListe() {
  return IPtr<IInstanciateurStatistiquesListe>(CreerInterface<TInstanciateurStatistiquesListe>().get());
}

IPtr<IInstanciateursServicesListe> TVariableInstanciateursServicesListe::Get() {
  return IPtr<IInstanciateursServicesListe>(Variable());
}

void TVariableInstanciateursServicesListe::Set(const IPtr<IInstanciateursServicesListe>& AInstanciateurs) {
  // Registers for finalisation on the passage from none to a holder: replacing one holder by
  // another does not register again.
  if (!Variable() && AInstanciateurs) Enregistrer(Classe(), cfFinalisationPrecoce);
  // The new reference is taken before the former one goes, in case they are the same object.
  IPtr<IInstanciateursServicesListe> nouveau = AInstanciateurs;
  // Detacher moves the new reference into the variable without releasing it; Adopter takes the old
  // one without adding to its count, and releases it on leaving.
  IPtr<IInstanciateursServicesListe> ancien =
      IPtr<IInstanciateursServicesListe>::Adopter(std::exchange(Variable(), nouveau.Detacher()));
}

void TVariableInstanciateursServicesListe::Finaliser() {
  // The variable is already null when the temporary releases the holder, so a Get made during that
  // release returns none.
  IPtr<IInstanciateursServicesListe>::Adopter(std::exchange(Variable(), nullptr));
}
