/*
 * Holds a deferred treatment back until no secondary window has to be asked to close any more; the
 * free functions do the work and the class adds only the tracked form.
 */
#include "ServeursAdministres/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include "Application/FenetresSecondaires.h"

void SortirSaisieEtFermerFichesSauf(QObject* AFicheAConserver) {
  if (AFicheAConserver) SortirSaisieEtFermerFenetresSecondaires(AFicheAConserver);
}

uint8_t PretApresSortieSaisieEtFermetureFiches(QObject* AFicheAConserver, bool ATerminaison) {
  // Tested first: at termination the treatment is given up without asking any window.
  if (ATerminaison) return tdAbandonner;
  // A window that still had to be asked may refuse or take a turn to go: not yet.
  if (AFicheAConserver && SortirSaisieEtFermerFenetresSecondaires(AFicheAConserver)) return tdPasEncore;
  return tdExecuterMaintenant;
}

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    QObject* AFicheAConserver, bool ADemanderALaCreation)
    : FFicheAConserver(AFicheAConserver) {
  if (ADemanderALaCreation) SortirSaisieEtFermerFichesSauf(AFicheAConserver);
}

uint8_t TTraitementDiffereApresSortieSaisieEtFermetureFiches::PeutEtreExecute(bool ATerminaison) {
  // data() is null once the form is destroyed, so the treatment then stops waiting and becomes
  // ready at once.
  return PretApresSortieSaisieEtFermetureFiches(FFicheAConserver.data(), ATerminaison);
}
