// The watch of a silent peer over a real communication thread: the peer's bytes, read by the communication
// thread and handed to the main thread, keep the waiting calls from counting as silence; the peer that stops
// writing is found silent past the delay (on a clock of the watch's own), its next bytes end that, and dropping
// the connection closes its channel.

#include "Communication/CommunicationEssai.h"

#include "Communication/SurveillanceSilence.h"
#include "Communication/TramesCommunication.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace communication_essai;

namespace {

// Time for the watch moves only when the test adds to Tick, so a 20 s silence is crossed at once.
// The waits for real socket traffic use a separate QElapsedTimer.
class THorlogeSilenceReelle final : public IHorloge {
 public:
  int64_t TickCount() override { return Tick; }
  TDateTime Maintenant() override { return 0; }
  // Never blocks and leaves Tick alone: it only reports whether the condition holds now, so a wait
  // on this clock cannot count as time passed.
  bool Attendre(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t,
                const std::function<bool()>& pret) override {
    return pret();
  }
  int64_t Tick = 1000000;  // read and moved on the main thread only
};

// One channel over a socket pair whose other end (Pair) the peer thread holds.
class TPointDAttachePaireSilence : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttachePaireSilence, TObjetInterfacable, IPointDAttacheCanauxCommunication)

 public:
  TPointDAttachePaireSilence() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Closes only the peer's end of the pair. The other end went out through OuvrirCanal and is
  // closed by FermerCanal. Pair is still -1 if no channel was opened, and then there is nothing to
  // close.
  ~TPointDAttachePaireSilence() override {
    if (Pair >= 0) ::close(Pair);
  }
  bool GetVerrouille() override { return false; }
  void SetVerrouille(bool) override {}
  bool NecessiteAttente() override { return false; }
  // The port is kept as a plain pointer, not owned, because FermerCanal goes through it.
  // Initialiser therefore has to run before any channel is closed.
  int32_t Initialiser(uint64_t port) override {
    FPort = TPortTerminaison::PortDepuisHandle(port);
    return 0;
  }
  int32_t Finaliser() override { return 0; }
  // Gives out one channel in its whole life: a later call returns 0 and leaves the canal argument
  // untouched. The peer thread starts working as soon as Pair stops being negative, so Pair is
  // stored last, once both ends exist.
  int32_t OuvrirCanal(uint64_t, TOverlapped*, void*, THandleCanal& canal) override {
    if (FOuvert) return 0;
    FOuvert = true;
    int paire[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) return CodeDepuisErrno(errno);
    canal = static_cast<THandleCanal>(paire[0]);
    Pair = paire[1];
    return 0;
  }
  bool DecrireCanal(THandleCanal, QString& description) override {
    description = QStringLiteral("paire");
    return true;
  }
  int32_t FermerCanal(THandleCanal canal) override { return FPort->Fermer(canal); }
  bool EstEnModeMessage() override { return false; }
  void CompleterMessageErreur(QString&, int32_t) override {}
  bool EstErreurFatale(int32_t) override { return true; }

  std::atomic<int> Pair{-1};

 private:
  bool FOuvert = false;
  TPortTerminaison* FPort = nullptr;
};

class TAbonneSilenceReel : public TObjetInterfacable, public IAbonneSurveillanceSilence {
  ORQ_INTERFACES(TAbonneSilenceReel, TObjetInterfacable, IAbonneSurveillanceSilence)

 public:
  TAbonneSilenceReel() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Keeps every change in order, so the test can compare the whole sequence and would notice a
  // repeated or extra notification.
  void SurChangementSilence(bool ASilencieux) override { Changements << ASilencieux; }
  QList<bool> Changements;
};

// Counts the messages received on the main thread.
class TAbonneReceptionsReelles : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneReceptionsReelles, TObjetInterfacable, IAbonneCommunication)

 public:
  TAbonneReceptionsReelles() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t, const QString&) override {}
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, QByteArray&) override { ++Receptions; }
  void TraiterErreur(uint64_t, const QString&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const QString&) override {}
  int Receptions = 0;
};

TEST(Concurrence, UnPairQuiSeTaitEstVuSilencieuxEtSesOctetsLeRamenent) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  const auto point = CreerInterface<TPointDAttachePaireSilence>();
  const auto connecteur = CreerInterface<TConnecteurPointDAttacheEssai>(
      attente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr);
  THorlogeSilenceReelle horloge;
  const auto surveillance = CreerInterface<TSurveillanceSilence>(&horloge, 20000);
  const auto abonne = CreerInterface<TAbonneSilenceReel>();
  surveillance->GetAbonnes()->AjouterAbonne(abonne.get());
  surveillance->Suivre(IPtr<IConnecteurServiceCommunication>(connecteur));
  const auto receptions = CreerInterface<TAbonneReceptionsReelles>();
  connecteur->GetInvocateurAbonnes()->AjouterAbonne(receptions.get());
  // The peer writes one message at each step the main thread asks, and reads until its channel closes.
  std::atomic<int> aEcrire{0};
  std::atomic<bool> ferme{false};
  // The thread works on the test's locals by reference, so it has to be joined before they go out
  // of scope.
  std::thread pair([&] {
    while (point->Pair.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int s = point->Pair.load();
    int ecrits = 0;
    while (!ferme.load()) {
      // aEcrire is a running total, not a number per step: going from 1 to 2 makes the peer write
      // one more message.
      if (ecrits < aEcrire.load()) {
        QByteArray message("progression");
        EncapsulerMessage(message);
        if (::write(s, message.constData(), static_cast<size_t>(message.size())) != message.size()) break;
        ++ecrits;
        continue;
      }
      char tampon[64];
      // With MSG_DONTWAIT, recv gives -1 when there is nothing to read yet and 0 once the other
      // end is closed. Only 0 ends the loop.
      if (::recv(s, tampon, sizeof tampon, MSG_DONTWAIT) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  connecteur->ChangerActivation(true);
  AttendreQue(attente, [&] { return surveillance->Canal() != 0; });

  // The wait starts at tick 1000000 and the bytes arrive at 1015000. At 1030000 the wait is 30 s
  // old but the last bytes only 15 s, so the peer is not silent. At 1035000 exactly 20 s have
  // passed since the bytes, and that already counts as silence.
  surveillance->DebutAttente();
  horloge.Tick += 15000;
  aEcrire = 1;
  QElapsedTimer ecoule;
  ecoule.start();
  // The limit of 10 s is real time: if the message never comes, the wait ends and the assertion
  // below fails instead of the test hanging.
  AttendreQue(attente, [&] { return receptions->Receptions >= 1 || ecoule.elapsed() > 10000; });
  ASSERT_EQ(receptions->Receptions, 1);
  horloge.Tick += 15000;
  surveillance->Verifier();
  EXPECT_FALSE(surveillance->Silencieux()) << "its bytes came 15 s ago";
  horloge.Tick += 5000;
  surveillance->Verifier();
  EXPECT_TRUE(surveillance->Silencieux());

  aEcrire = 2;
  ecoule.restart();
  // Verifier is not called here: the arrival of the bytes must end the silence by itself.
  AttendreQue(attente, [&] { return !surveillance->Silencieux() || ecoule.elapsed() > 10000; });
  EXPECT_FALSE(surveillance->Silencieux());
  EXPECT_EQ(abonne->Changements, (QList<bool>{true, false}));

  surveillance->AbandonnerConnexion(QStringLiteral("abandon"));
  ecoule.restart();
  AttendreQue(attente, [&] { return surveillance->Canal() == 0 || ecoule.elapsed() > 10000; });
  EXPECT_EQ(surveillance->Canal(), 0u);
  // The flag ends the peer's loop even if it has not seen the channel close, so the join below
  // returns.
  ferme = true;
  connecteur->ChangerActivation(false);
  pair.join();
  surveillance->Suivre(nullptr);
  connecteur->Detacher();
}

}  // namespace
