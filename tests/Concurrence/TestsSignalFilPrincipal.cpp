// A connection's answer handed to the main thread while the main thread frees that connection, its wait having run
// out: the update mode's collection of the servers' versions frees a connection whose server has not answered in
// time, and the server may answer at that very moment. ThreadSanitizer runs these tests (scripts/tester-tsan.sh).

#include "Communication/Interlocuteurs/SignalFilPrincipal.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int ToursSignal = 300;

// The connections the main thread has freed, by number; main thread only.
struct TSuivi {
  std::set<int> Liberees;
  std::vector<int> Reponses;
};

// A connection awaited by the main thread. Its subscriber (the signal) is shared with the connection's thread, as an
// interlocutor's subscriber is: the connection lets go of it when it goes, the thread may still be answering.
class TConnexionAttendue {
 public:
  TConnexionAttendue(TSuivi& ASuivi, int ANumero)
      : FSuivi(ASuivi),
        FNumero(ANumero),
        Abonne(std::make_shared<TSignalFilPrincipal<int>>([&ASuivi, ANumero](const int& AVersion) {
          EXPECT_FALSE(ASuivi.Liberees.contains(ANumero)) << "an answer reached connection " << ANumero
                                                          << " after it was freed";
          ASuivi.Reponses.push_back(AVersion);
        })) {}
  ~TConnexionAttendue() {
    Abonne->Oublier();
    FSuivi.Liberees.insert(FNumero);
  }
  TSuivi& FSuivi;
  const int FNumero;
  std::shared_ptr<TSignalFilPrincipal<int>> Abonne;
};

}  // namespace

TEST(Concurrence, UneReponseArriveeQuandSonAttenteExpireNeTouchePasLaConnexionLiberee) {
  TSuivi suivi;
  int signalees = 0;
  for (int tour = 0; tour < ToursSignal; ++tour) {
    auto connexion = std::make_unique<TConnexionAttendue>(suivi, tour);
    std::atomic<bool> depart{false};
    std::atomic<bool> enRoute{false};
    std::atomic<bool> envoyee{false};
    // The connection's thread answers, twice: only the first answer counts.
    std::thread fil([&depart, &enRoute, &envoyee, abonne = connexion->Abonne, tour] {
      while (!depart.load(std::memory_order_acquire)) std::this_thread::yield();
      enRoute.store(true, std::memory_order_release);
      envoyee.store(abonne->Signaler(tour), std::memory_order_release);
      abonne->Signaler(-1);
    });
    // Meanwhile the main thread's wait runs out and the connection goes: at once, or just as the answer leaves.
    depart.store(true, std::memory_order_release);
    if (tour % 2 == 0)
      while (!enRoute.load(std::memory_order_acquire)) std::this_thread::yield();
    connexion.reset();
    fil.join();
    if (envoyee.load(std::memory_order_acquire)) ++signalees;
    // The answers queued for the connections gone run nothing.
    QCoreApplication::processEvents();
  }
  EXPECT_GT(signalees, 0);
  EXPECT_TRUE(suivi.Reponses.empty()) << "every connection was freed before the main thread ran its queued calls";

  // A connection that lives until the main thread runs its queue gets its answer, once.
  TConnexionAttendue vivante(suivi, ToursSignal);
  std::thread fil([abonne = vivante.Abonne] {
    abonne->Signaler(7);
    abonne->Signaler(8);
  });
  fil.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(suivi.Reponses, std::vector<int>{7});
}
