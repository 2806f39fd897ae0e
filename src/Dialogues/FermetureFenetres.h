#pragma once
// Closing every secondary window of the console before something that must not happen under an open dialog
// (locking, showing a server as switched off): its forms, message and dialog boxes, pop-up menus, drop-down
// lists, tool tips and the hint window, and, on X11, the windows of other programs made transient for one of
// them. The main form and the form named by the caller stay. Modal boxes end with Cancel (2); forms that would
// ask before closing close without asking; other programs' windows get the close request of their title bar,
// nothing that answers a question of theirs. Closing is asked, not waited for: a caller that must see the windows
// gone asks again later. Main thread only.

#include <QWidget>

// Whether there was a window to close.
bool FermerFenetresSecondaires(QWidget* AControleAGarder);
// FermerFenetresSecondaires, then the input in progress abandoned; whether either found something. Both always
// run, in that order.
bool SortirSaisieEtFermerFenetres(QWidget* AControleAGarder);

// Whether a combo box's list is dropped down (a Qt combo box's or one of the drawn lists of the grids), which a
// refresh would disturb.
bool ListeDeroulanteComboOuverte();

// The two answers above given to the layers below (Application/FenetresSecondaires.h), or taken back.
void InstallerReponsesFenetresSecondaires();
void RetirerReponsesFenetresSecondaires();
