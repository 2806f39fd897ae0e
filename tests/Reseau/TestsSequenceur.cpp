#include "Reseau/Sockets/SequenceurOperationsOverlapped.h"

#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

struct TJournal {
  QStringList Evenements;
  int Liberees = 0;
};

class TOperationTest : public TParamOperationOverlapped {
 public:
  TOperationTest(TJournal& journal, QString nom, int32_t codeDebut = CodeEnAttente,
                 std::function<void(int32_t, uint32_t)> suite = {})
      : FJournal(journal), FNom(std::move(nom)), FSuite(std::move(suite)) {
    SetCodeDebut(codeDebut);
  }
  ~TOperationTest() override { ++FJournal.Liberees; }
  void TraiterFinOperation(int32_t code, uint32_t nbOctets) override {
    FJournal.Evenements.append(QStringLiteral("%1:%2:%3").arg(FNom).arg(code).arg(nbOctets));
    if (FSuite) FSuite(code, nbOctets);
  }

 private:
  TJournal& FJournal;
  QString FNom;
  std::function<void(int32_t, uint32_t)> FSuite;
};

class TSequenceurTest : public TSequenceurOperationsOverlapped {
 public:
  QList<TOverlapped*> Inconnus;

 protected:
  void TraiterSignalementInconnu(TOverlapped* overlapped, int32_t, uint32_t) override { Inconnus.append(overlapped); }
};

}  // namespace

TEST(Sequenceur, SansOperationEnCoursLaBoucleRevientAussitot) {
  THorlogeFactice horloge;
  TJournal journal;
  TSequenceurTest sequenceur;
  sequenceur.SetParamCommandes(new TOperationTest(journal, QStringLiteral("cmd")));
  sequenceur.SetAttenteMax(1000);
  sequenceur.Boucler();
  EXPECT_TRUE(journal.Evenements.isEmpty());
  EXPECT_TRUE(horloge.Sommeils().isEmpty());
  sequenceur.DetruireParamCommandes();
  EXPECT_EQ(journal.Liberees, 1);
}

TEST(Sequenceur, UneOperationFinieASonDebutEstCompleteeAuTourSuivantApresLesPaquetsDejaLa) {
  THorlogeFactice horloge;
  TJournal journal;
  TSequenceurTest sequenceur;
  auto* enAttente = new TOperationTest(journal, QStringLiteral("lecture"));
  sequenceur.AjouterParamOperation(enAttente);
  sequenceur.SignalerPtrOverlapped(enAttente->PtrOverlapped());
  sequenceur.AjouterParamOperation(new TOperationTest(journal, QStringLiteral("rompue"), CodeTubeRompu));
  sequenceur.Boucler();
  EXPECT_EQ(journal.Evenements, (QStringList{"lecture:0:0", "rompue:109:0"}));
  EXPECT_EQ(journal.Liberees, 2);
  EXPECT_TRUE(horloge.Sommeils().isEmpty());  // zero waits only
}

TEST(Sequenceur, LaCommandeVenueDUnAutreFilNeTerminePasLaBoucle) {
  TJournal journal;
  TSequenceurTest sequenceur;
  auto* lecture = new TOperationTest(journal, QStringLiteral("lecture"));
  sequenceur.SetParamCommandes(new TOperationTest(journal, QStringLiteral("cmd"), CodeEnAttente,
                                                  [&](int32_t, uint32_t) { sequenceur.SignalerParamOperation(lecture); }));
  sequenceur.AjouterParamOperation(lecture);
  std::thread autre([&] { sequenceur.SignalerCommandes(); });
  sequenceur.Boucler();
  autre.join();
  EXPECT_EQ(journal.Evenements, (QStringList{"cmd:0:0", "lecture:0:0"}));
  sequenceur.DetruireParamCommandes();
  EXPECT_EQ(journal.Liberees, 2);
}

TEST(Sequenceur, UnPaquetInconnuEstSignaleEtLaBoucleContinue) {
  TJournal journal;
  TSequenceurTest sequenceur;
  TOverlapped etranger;
  auto* lecture = new TOperationTest(journal, QStringLiteral("lecture"));
  sequenceur.AjouterParamOperation(lecture);
  sequenceur.SignalerPtrOverlapped(&etranger);
  sequenceur.SignalerParamOperation(lecture);
  sequenceur.Boucler();
  EXPECT_EQ(sequenceur.Inconnus, QList<TOverlapped*>{&etranger});
  EXPECT_EQ(journal.Evenements, QStringList{"lecture:0:0"});
}

TEST(Sequenceur, AttenteMaxReveilleLaCommandeAvecLeCode258) {
  THorlogeFactice horloge;
  TJournal journal;
  TSequenceurTest sequenceur;
  auto* lecture = new TOperationTest(journal, QStringLiteral("lecture"));
  int reveils = 0;
  sequenceur.SetParamCommandes(new TOperationTest(journal, QStringLiteral("cmd"), CodeEnAttente, [&](int32_t, uint32_t) {
    if (++reveils == 3) sequenceur.SignalerParamOperation(lecture);
  }));
  sequenceur.SetAttenteMax(1000);
  sequenceur.AjouterParamOperation(lecture);
  sequenceur.Boucler();
  EXPECT_EQ(journal.Evenements, (QStringList{"cmd:258:0", "cmd:258:0", "cmd:258:0", "lecture:0:0"}));
  EXPECT_EQ(horloge.Sommeils(), (QList<uint32_t>{1000, 1000, 1000}));
  sequenceur.DetruireParamCommandes();
}

TEST(Sequenceur, UneOperationAnnuleeEstLibereeSansSaFin) {
  TJournal journal;
  TSequenceurTest sequenceur;
  auto* lecture = new TOperationTest(journal, QStringLiteral("lecture"));
  lecture->SetOperationAnnulee(true);
  sequenceur.AjouterParamOperation(lecture);
  sequenceur.Port().Poster(lecture->PtrOverlapped(), CodeOperationAnnulee, 0);
  sequenceur.Boucler();
  EXPECT_TRUE(journal.Evenements.isEmpty());
  EXPECT_EQ(journal.Liberees, 1);
}

TEST(Sequenceur, UneFinQuiLeveSortDeLaBoucleApresAvoirLibereLOperation) {
  TJournal journal;
  TSequenceurTest sequenceur;
  auto* suivante = new TOperationTest(journal, QStringLiteral("suivante"));
  sequenceur.AjouterParamOperation(new TOperationTest(journal, QStringLiteral("fautive"), CodeSucces,
                                                      [](int32_t, uint32_t) { throw Exception(QStringLiteral("panne")); }));
  sequenceur.AjouterParamOperation(suivante);
  EXPECT_THROW(sequenceur.Boucler(), Exception);
  EXPECT_EQ(journal.Liberees, 1);
  EXPECT_EQ(sequenceur.NombreOperations(), 1);
  EXPECT_THROW(sequenceur.AjouterParamOperation(suivante), EListError);
  sequenceur.EnleverParamOperation(suivante);
  delete suivante;
}

namespace {

bool FilESVivant() {
  for (const auto& tache : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream fichier(tache.path() / "comm");
    std::string nom;
    if (std::getline(fichier, nom) && nom == "PortES") return true;
  }
  return false;
}

// Whether the I/O thread is (vivant) or is not there, once it has named itself or its end has been seen by the
// system (a thread joined may still be listed for a moment); false after 10 s, which only a fault waits.
bool FilESDevient(bool vivant) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (FilESVivant() != vivant)
    if (std::chrono::steady_clock::now() > fin) return false;
  return true;
}

// Registered before the first port, it runs after what the ports register for the end of the program.
void SortirSelonFilES() { std::_Exit(FilESDevient(false) ? 0 : 3); }

}  // namespace

// The program ends through exit() while a read waits on a channel (its window system gone, say): the port's I/O
// thread has stopped before the static objects its handlers use go with the program.
TEST(PortTerminaisonMort, LaSortieParExitArreteLeFilESAvantLesObjetsStatiques) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit(SortirSelonFilES);
        int paire[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) std::_Exit(2);
        // Left to the end of the program, as a session's port is when the program ends that way.
        auto* port = new TPortTerminaison;
        static TOverlapped overlapped;
        static char tampon[16];
        if (port->Lire(paire[0], &overlapped, tampon, sizeof tampon) != CodeEnAttente) std::_Exit(4);
        if (!FilESDevient(true)) std::_Exit(5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

namespace {

// A port whose stream reads wait first on the calling thread, and the two ends of a local stream.
struct TPortLecturesSurFilAppelant {
  TPortLecturesSurFilAppelant() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Paire), 0);
    Port.SetLecturesSurFilAppelant(true);
  }
  ~TPortLecturesSurFilAppelant() { ::close(Paire[1]); }
  // The packet of the read, waited for by zero waits only (which never try a read themselves); false after 10 s,
  // which only a fault waits.
  bool PaquetSansEssai(int32_t& code, uint32_t& octets) {
    TOverlapped* recu = nullptr;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Port.Attendre(0, recu, code, octets))
      if (std::chrono::steady_clock::now() > fin) return false;
    return recu == &Overlapped;
  }
  TPortTerminaison Port;
  int Paire[2] = {-1, -1};
  TOverlapped Overlapped;
  char Tampon[16] = {};
};

}  // namespace

TEST(PortTerminaison, UneLectureGardeeSurLeFilAppelantPrendLesOctetsVenusPendantLAttente) {
  TPortLecturesSurFilAppelant p;
  ASSERT_EQ(p.Port.Lire(p.Paire[0], &p.Overlapped, p.Tampon, sizeof p.Tampon), CodeEnAttente);
  ASSERT_EQ(::send(p.Paire[1], "250 OK\r\n", 8, 0), 8);
  TOverlapped* recu = nullptr;
  int32_t code = -1;
  uint32_t octets = 0;
  ASSERT_TRUE(p.Port.Attendre(5000, recu, code, octets));
  EXPECT_EQ(recu, &p.Overlapped);
  EXPECT_EQ(code, CodeSucces);
  EXPECT_EQ(QByteArray(p.Tampon, static_cast<qsizetype>(octets)), "250 OK\r\n");
  p.Port.Fermer(p.Paire[0]);
}

// A wait that goes to sleep hands the read to the I/O thread: bytes that come during the sleep still end it.
TEST(PortTerminaison, UneLectureGardeeVaAuFilESQuandLAttenteSEndort) {
  THorlogeFactice horloge;
  TPortLecturesSurFilAppelant p;
  ASSERT_EQ(p.Port.Lire(p.Paire[0], &p.Overlapped, p.Tampon, sizeof p.Tampon), CodeEnAttente);
  TOverlapped* recu = nullptr;
  int32_t code = -1;
  uint32_t octets = 0;
  EXPECT_FALSE(p.Port.Attendre(1000, recu, code, octets));
  ASSERT_EQ(::send(p.Paire[1], "354 ", 4, 0), 4);
  ASSERT_TRUE(p.PaquetSansEssai(code, octets));
  EXPECT_EQ(code, CodeSucces);
  EXPECT_EQ(QByteArray(p.Tampon, static_cast<qsizetype>(octets)), "354 ");
  p.Port.Fermer(p.Paire[0]);
}

// Closed before its bytes come, the channel ends the read kept on the calling thread as cancelled, as it ends one
// under way on the I/O thread.
TEST(PortTerminaison, UneLectureGardeeFinitAnnuleeALaFermetureDeSonCanal) {
  TPortLecturesSurFilAppelant p;
  ASSERT_EQ(p.Port.Lire(p.Paire[0], &p.Overlapped, p.Tampon, sizeof p.Tampon), CodeEnAttente);
  EXPECT_EQ(p.Port.Fermer(p.Paire[0]), CodeSucces);
  int32_t code = -1;
  uint32_t octets = 1;
  ASSERT_TRUE(p.PaquetSansEssai(code, octets));
  EXPECT_EQ(code, CodeOperationAnnulee);
  EXPECT_EQ(octets, 0u);
}

namespace {

// A write of two pieces, each with its own pattern.
struct TEcritureEnDeuxMorceaux {
  QByteArray Tete;
  QByteArray Suite;
  QByteArray Attendu() const { return Tete + Suite; }
};

TEcritureEnDeuxMorceaux DeuxMorceaux(qsizetype tete, qsizetype suite) {
  TEcritureEnDeuxMorceaux e{QByteArray(tete, Qt::Uninitialized), QByteArray(suite, Qt::Uninitialized)};
  for (qsizetype i = 0; i < tete; ++i) e.Tete[i] = static_cast<char>('a' + i % 23);
  for (qsizetype i = 0; i < suite; ++i) e.Suite[i] = static_cast<char>('0' + i % 7);
  return e;
}

// The packet of the write; false after 10 s, which only a fault waits.
bool FinEcriture(TPortTerminaison& port, TOverlapped& overlapped, int32_t& code, uint32_t& octets) {
  TOverlapped* recu = nullptr;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!port.Attendre(100, recu, code, octets) || recu != &overlapped)
    if (std::chrono::steady_clock::now() > fin) return false;
  return true;
}

}  // namespace

// A byte stream's large write goes out in several calls: the bytes come in their order across both pieces, whether
// a call's end falls in the first piece, across the two, or in the second; written from the I/O thread, or first
// on the calling thread in a dialogue.
TEST(PortTerminaison, UneGrandeEcritureDUnFluxArriveEntiereEtDansSonOrdre) {
  const std::pair<qsizetype, qsizetype> tailles[] = {{16, 200'000}, {70'000, 70'000}, {131'072, 5}};
  for (const bool dialogue : {false, true})
    for (const auto& [tete, suite] : tailles) {
      SCOPED_TRACE(QStringLiteral("%1 + %2, dialogue %3").arg(tete).arg(suite).arg(dialogue).toStdString());
      int paire[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire), 0);
      TPortTerminaison port;
      port.SetLecturesSurFilAppelant(dialogue);
      const TEcritureEnDeuxMorceaux e = DeuxMorceaux(tete, suite);
      TOverlapped overlapped;
      ASSERT_EQ(port.Ecrire(paire[0], &overlapped, e.Tete.constData(), static_cast<uint32_t>(tete),
                            e.Suite.constData(), static_cast<uint32_t>(suite)),
                CodeEnAttente);
      QByteArray recu;
      std::thread lecteur([&] {
        char tampon[32768];
        ssize_t n;
        while (recu.size() < tete + suite && (n = ::recv(paire[1], tampon, sizeof tampon, 0)) > 0)
          recu.append(tampon, n);
      });
      int32_t code = -1;
      uint32_t octets = 0;
      const bool finie = FinEcriture(port, overlapped, code, octets);
      lecteur.join();
      ASSERT_TRUE(finie);
      EXPECT_EQ(code, CodeSucces);
      EXPECT_EQ(octets, static_cast<uint32_t>(tete + suite));
      EXPECT_TRUE(recu == e.Attendu());
      port.Fermer(paire[0]);
      ::close(paire[1]);
    }
}

// A channel that keeps message boundaries gets a large message in one call: its reader gets it as one message,
// not cut where a stream's calls end.
TEST(PortTerminaison, UnGrandMessageDUnCanalEnModeMessageResteUnSeulMessage) {
  int paire[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, paire), 0);
  TPortTerminaison port;
  const TEcritureEnDeuxMorceaux e = DeuxMorceaux(16, 100'000);
  TOverlapped overlapped;
  ASSERT_EQ(port.Ecrire(paire[0], &overlapped, e.Tete.constData(), 16, e.Suite.constData(), 100'000), CodeEnAttente);
  int32_t code = -1;
  uint32_t octets = 0;
  ASSERT_TRUE(FinEcriture(port, overlapped, code, octets));
  EXPECT_EQ(code, CodeSucces);
  EXPECT_EQ(octets, 100'016u);
  QByteArray message(200'000, Qt::Uninitialized);
  const ssize_t n = ::recv(paire[1], message.data(), static_cast<size_t>(message.size()), MSG_DONTWAIT);
  ASSERT_EQ(n, 100'016);
  message.truncate(n);
  EXPECT_TRUE(message == e.Attendu());
  port.Fermer(paire[0]);
  ::close(paire[1]);
}
