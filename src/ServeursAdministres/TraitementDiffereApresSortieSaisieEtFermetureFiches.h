#pragma once
// The base of the deferred treatments that must not run under an input in progress or an open secondary window:
// made, it leaves the input and asks every secondary window to close at once (all but the main form and the form
// to keep); examined, it waits as long as it had to ask again. Without a form to keep it is ready at once.

#include "ServeursAdministres/I_GestionTraitementDiffere.h"

#include <QPointer>

// The two steps, for the treatments that have another base: leave the input and ask the windows to close (when
// made), and the readiness answer (at each examination).
void SortirSaisieEtFermerFichesSauf(QObject* AFicheAConserver);
uint8_t PretApresSortieSaisieEtFermetureFiches(QObject* AFicheAConserver, bool ATerminaison);

class TTraitementDiffereApresSortieSaisieEtFermetureFiches : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereApresSortieSaisieEtFermetureFiches, TTraitementDiffere)

 public:
  // ADemanderALaCreation false: the windows are asked at the examinations only, not when the treatment is made.
  explicit TTraitementDiffereApresSortieSaisieEtFermetureFiches(QObject* AFicheAConserver,
                                                                bool ADemanderALaCreation = true);
  uint8_t PeutEtreExecute(bool ATerminaison) override;

 protected:
  QObject* FicheAConserver() const { return FFicheAConserver.data(); }

 private:
  QPointer<QObject> FFicheAConserver;
};
