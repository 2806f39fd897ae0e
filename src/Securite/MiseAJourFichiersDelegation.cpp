/*
 * Guards two shared references with one mutex: a fill replaces both together, a read hands out its
 * own reference, and a release empties both. The first fill also enters the finalisation list, and
 * a release lets the next fill enter it again.
 */
#include "Securite/MiseAJourFichiersDelegation.h"

void TEmplacementsMiseAJourFichiers::Definir(const IPtr<ISourceMetadataDelegation>& ASource,
                                             const IPtr<IGestionnaireMiseAjourFichiers>& AGestionnaire,
                                             TypeClasseFinalisable AFinalisation) {
  bool enregistrer = false;
  {
    const std::lock_guard verrou(FVerrou);
    FSource = ASource;
    FGestionnaire = AGestionnaire;
    enregistrer = !FEnregistre;
    FEnregistre = true;
  }
  // Runs once the lock is dropped; FEnregistre was already set under it, so of two concurrent
  // fills only one registers.
  if (enregistrer) TClasseFinalisable::Enregistrer(AFinalisation, cfFinalisationPrecoce);
}

IPtr<ISourceMetadataDelegation> TEmplacementsMiseAJourFichiers::Source() {
  const std::lock_guard verrou(FVerrou);
  return FSource;
}

IPtr<IGestionnaireMiseAjourFichiers> TEmplacementsMiseAJourFichiers::Gestionnaire() {
  const std::lock_guard verrou(FVerrou);
  return FGestionnaire;
}

void TEmplacementsMiseAJourFichiers::Liberer() {
  IPtr<ISourceMetadataDelegation> source;
  IPtr<IGestionnaireMiseAjourFichiers> gestionnaire;
  {
    const std::lock_guard verrou(FVerrou);
    source = std::move(FSource);
    gestionnaire = std::move(FGestionnaire);
    FEnregistre = false;
  }
  // Released outside the lock: a collaborator going may reach the slots.
}
