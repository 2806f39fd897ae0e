#pragma once
// What the layers below the widgets ask of the console's windows, answered by the dialogs, which install the
// answers at start: leaving the input in progress and closing the secondary windows (for the deferred treatments
// that must not run under an open dialog), and whether a combo box's list is dropped down (the refresh of the
// screens skips its turn then, since refreshing would close or disturb the list). Without the answers installed
// nothing is open. Main thread only.

class QObject;

using TSortieSaisieEtFermetureFenetres = bool (*)(QObject* AControleAGarder);
using TTestListeDeroulanteOuverte = bool (*)();

// None removes the answer.
void DefinirFermetureFenetresSecondaires(TSortieSaisieEtFermetureFenetres AFermeture);
// Whether an input was left or a window had to be closed.
bool SortirSaisieEtFermerFenetresSecondaires(QObject* AControleAGarder);
// None removes the test.
void DefinirTestListeDeroulanteOuverte(TTestListeDeroulanteOuverte ATest);
bool ListeDeroulanteOuverte();
