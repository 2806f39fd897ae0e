#pragma once
// Development aids.

#include <QString>

// Receives the texts some modules pass when they start ("Initialisation du module Times."); nothing is done with
// them, unless a receiver is in place.
void TraceInitialisationModule(const QString& texte);
// Puts a receiver of those texts in place (none: they are dropped) and answers the previous one.
using TRecepteurTraceInitialisation = void (*)(const QString& texte);
TRecepteurTraceInitialisation DefinirRecepteurTraceInitialisation(TRecepteurTraceInitialisation recepteur);
// Stops in the attached debugger; call it only when one is attached.
void ArretDebogueur();
// Called at the end of every remote service invocation, where a break-point can be set; does nothing.
void FinInvocationService();
