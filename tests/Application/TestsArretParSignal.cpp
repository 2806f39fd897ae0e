// The stop signals reach the program's event loop, never run its code inside the handler, and get their previous
// handling back once the object is gone.

#include "Application/Systeme/ArretParSignal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

namespace {

struct sigaction TraitementDe(int ASignal) {
  struct sigaction actuel = {};
  ::sigaction(ASignal, nullptr, &actuel);
  return actuel;
}

TEST(ArretParSignal, ChaqueSignalDArretArriveParLaBoucleEtLaFinRendLeTraitementPrecedent) {
  // Ignored before: the object's end must leave them ignored, not to the default that would end the tests.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction avant[3];
  const int signaux[] = {SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 3; ++i) ::sigaction(signaux[i], &ignore, &avant[i]);
  {
    QList<int> recus;
    TArretParSignal arret([&recus](int ASignal) { recus << ASignal; });
    ASSERT_TRUE(arret.Actif());
    for (int signal : signaux) ASSERT_EQ(::raise(signal), 0);
    // The handler has only written: the action waits for the event loop.
    EXPECT_TRUE(recus.isEmpty());
    QElapsedTimer chrono;
    chrono.start();
    while (recus.size() < 3 && chrono.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(recus, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
    // One object at a time: a second one leaves the signals to the first.
    TArretParSignal second([](int) {});
    EXPECT_FALSE(second.Actif());
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TraitementDe(signaux[i]).sa_handler, SIG_IGN) << signaux[i];
    ::sigaction(signaux[i], &avant[i], nullptr);
  }
}

}  // namespace
