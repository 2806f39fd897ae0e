#pragma once
// The loop of a modal window. A bare Qt loop would leave the idle services and the calls queued for the main thread
// waiting until the window closes: a peer's call made meanwhile (the update service asking the console to stop for
// its installation, while the update frame is open) would get no answer. This loop runs them between the window's
// events, as the main loop's wait does; without a main loop (a test, an early error) it runs the events only.

#include <QEventLoop>
#include <functional>

// Runs ABoucle's events until AFini holds, or until the program's end is asked (the windows then open give way, as
// cancelled, so that the main loop can end: the update service's stop for its installation comes while the update
// frame is open).
void ExecuterBoucleModale(QEventLoop& ABoucle, const std::function<bool()>& AFini);
// Ends the modal loops running now; those started afterwards (a question while the program ends) run normally.
void TerminerBouclesModales();
