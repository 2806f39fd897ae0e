/*
 * Holds two function pointers, null until installed, through which lower layers question the
 * windows without depending on them. The queries copy the pointer and answer false when it is
 * null; installing again replaces the former function.
 */
#include "Application/FenetresSecondaires.h"

namespace {

TSortieSaisieEtFermetureFenetres& FermetureFenetresInstallee() {
  static TSortieSaisieEtFermetureFenetres fermeture = nullptr;
  return fermeture;
}

TTestListeDeroulanteOuverte& TestListeDeroulanteInstalle() {
  static TTestListeDeroulanteOuverte test = nullptr;
  return test;
}

}  // namespace

void DefinirFermetureFenetresSecondaires(TSortieSaisieEtFermetureFenetres AFermeture) {
  FermetureFenetresInstallee() = AFermeture;
}

bool SortirSaisieEtFermerFenetresSecondaires(QObject* AControleAGarder) {
  const TSortieSaisieEtFermetureFenetres fermeture = FermetureFenetresInstallee();
  // The && stops at a null pointer, so nothing is called through it.
  return fermeture && fermeture(AControleAGarder);
}

void DefinirTestListeDeroulanteOuverte(TTestListeDeroulanteOuverte ATest) { TestListeDeroulanteInstalle() = ATest; }

bool ListeDeroulanteOuverte() {
  const TTestListeDeroulanteOuverte test = TestListeDeroulanteInstalle();
  return test && test();
}
