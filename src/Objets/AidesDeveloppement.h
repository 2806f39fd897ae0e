#pragma once
// Development aids.

#include <QString>

// Receives the texts some units pass at their initialisation; nothing is done with them.
inline void TraceInitialisationModule(const QString&) {}
// Stops in the attached debugger; call it only when one is attached.
void ArretDebogueur();
// Called at the end of every remote service invocation, where a break-point can be set; does nothing.
void FinInvocationService();
