#include "ServeursAdministres/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include "Application/FenetresSecondaires.h"

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    QObject* AFicheAConserver)
    : FFicheAConserver(AFicheAConserver) {
  if (AFicheAConserver) SortirSaisieEtFermerFenetresSecondaires(AFicheAConserver);
}

uint8_t TTraitementDiffereApresSortieSaisieEtFermetureFiches::PeutEtreExecute(bool ATerminaison) {
  if (ATerminaison) return tdAbandonner;
  // A window that still had to be asked may refuse or take a turn to go: not yet.
  if (FFicheAConserver && SortirSaisieEtFermerFenetresSecondaires(FFicheAConserver.data())) return tdPasEncore;
  return tdExecuterMaintenant;
}
