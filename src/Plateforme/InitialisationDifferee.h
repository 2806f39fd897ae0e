#pragma once
// Unit initialisations that need the whole program loaded (registry reads, option files) are appended to a list
// when their unit loads; the application object runs the list once as it initialises, then clears it, so that a
// later initialisation never runs the chain again. Main thread only.

#include <functional>

void AjouterInitialisationDifferee(std::function<void()> initialisation);
// Runs the list in the order of addition and clears it; nothing the second time. An exception leaves it (the
// initialisations not run yet are dropped).
void ExecuterInitialisationsDifferees();
// Clears the list without running it (tests).
void OublierInitialisationsDifferees();
