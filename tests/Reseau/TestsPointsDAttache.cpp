/*
 * Exercises the pipe and TCP end points through the overlapped sequencer, with real sockets
 * underneath, and the address helpers they rest on. The usual path is to open a channel with an
 * operation's overlapped block, store the start code in the operation, hand it to the sequencer,
 * then call Boucler, which runs the completion callbacks. Callbacks write to locals of the test,
 * so those must outlive the loop. Where a real peer is needed, a forked child plays it with raw
 * system calls and reports through its exit code.
 */
#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Reseau/Sockets/SequenceurOperationsOverlapped.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <netdb.h>
#include <pwd.h>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Turns a callback into an operation the sequencer can complete. The tests create these with new,
// hand them to AjouterParamOperation and do not delete them afterwards. The start code defaults to
// pending, so a test that has already checked that an opening is pending may skip SetCodeDebut.
class TOperation : public TParamOperationOverlapped {
 public:
  explicit TOperation(std::function<void(int32_t, uint32_t)> fin, int32_t codeDebut = CodeEnAttente)
      : FFin(std::move(fin)) {
    SetCodeDebut(codeDebut);
  }
  void TraiterFinOperation(int32_t code, uint32_t nbOctets) override { FFin(code, nbOctets); }

 private:
  std::function<void(int32_t, uint32_t)> FFin;
};

// The process number keeps runs side by side from meeting on one name: "double" in process 1234
// gives \\.\pipe\OrqTest_double_1234.
QString NomTubeUnique(const char* base) {
  return QStringLiteral("\\\\.\\pipe\\OrqTest_%1_%2").arg(QString::fromLatin1(base)).arg(getpid());
}

// A child process that runs the function (raw system calls only) once the parent writes a byte on the pipe it
// gets, and exits with its result.
struct TProcessusFils {
  // Stays at -1 when the pipe or the fork fails, which is why the tests check that it is above 0
  // before going on.
  pid_t Pid = -1;
  int Go = -1;

  // The child works on a copy of memory taken at the fork: whatever corps captures by reference
  // must be ready before construction, and what it changes there is not seen by the parent.
  explicit TProcessusFils(const std::function<int()>& corps) {
    int tube[2];
    if (pipe(tube) != 0) return;
    Pid = fork();
    // The child drops its copy of the write end; while it held one, its read could not see the end
    // of the pipe if the parent went away.
    if (Pid == 0) {
      ::close(tube[1]);
      char c;
      // _exit skips the exit handlers and stream flushing of the test program the child was copied
      // from. Code 90 means the pipe closed before the starting byte came.
      _exit(read(tube[0], &c, 1) == 1 ? corps() : 90);
    }
    ::close(tube[0]);
    Go = tube[1];
  }
  void Demarrer() const { (void)!write(Go, "g", 1); }
  // To be called once, as it closes Go and reaps the child. Closing comes first: a child that was
  // not started then reads the end of the pipe and leaves with 90 instead of blocking waitpid. 99
  // stands for a child that did not exit by itself, such as one killed by a signal.
  int Attendre() const {
    ::close(Go);
    int statut = 0;
    waitpid(Pid, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 99;
  }
};

// A write may take only part of the bytes, so the pointer moves on by what was accepted until
// nothing is left.
bool EcrireTout(int s, const char* donnees, size_t taille) {
  while (taille > 0) {
    const ssize_t n = ::write(s, donnees, taille);
    if (n <= 0) return false;
    donnees += n;
    taille -= static_cast<size_t>(n);
  }
  return true;
}

// A stream does not keep message bounds: 4 bytes may arrive as 1 then 3. An end of stream before
// the full size counts as a failure.
bool LireTout(int s, char* tampon, size_t taille) {
  while (taille > 0) {
    const ssize_t n = ::read(s, tampon, taille);
    if (n <= 0) return false;
    tampon += n;
    taille -= static_cast<size_t>(n);
  }
  return true;
}

// On a connected channel: writes "ping", then reads 4 bytes, through the sequencer.
QByteArray PingPong(TSequenceurOperationsOverlapped& sequenceur, THandleCanal canal) {
  static const char ping[] = "ping";
  char tampon[4] = {};
  QByteArray recu;
  auto* ecriture = new TOperation([&](int32_t code, uint32_t n) {
    EXPECT_EQ(code, 0);
    EXPECT_EQ(n, 4u);
    auto* lecture = new TOperation([&](int32_t codeLecture, uint32_t nLu) {
      EXPECT_EQ(codeLecture, 0);
      // tampon has no terminating zero, so the count given at completion bounds the copy.
      recu.append(tampon, nLu);
    });
    lecture->SetCodeDebut(sequenceur.Port().Lire(canal, lecture->PtrOverlapped(), tampon, sizeof tampon));
    sequenceur.AjouterParamOperation(lecture);
  });
  ecriture->SetCodeDebut(sequenceur.Port().Ecrire(canal, ecriture->PtrOverlapped(), ping, 4));
  sequenceur.AjouterParamOperation(ecriture);
  sequenceur.Boucler();
  return recu;
}

}  // namespace

TEST(PointDAttacheTubes, DescriptionsAvecLesBarresDoublees) {
  auto serveur = CreerInterface<TPointDAttacheServeurTubesNommes>(QStringLiteral("\\\\.\\pipe\\Orq"), 0x40080003u, 0u,
                                                                  255u, 65536u, 65536u, 50u, QString());
  QString texte;
  // No channel is open in this test: 12 is just a number that reappears in the id as CN_12.
  ASSERT_TRUE(serveur->DecrireCanal(12, texte));
  // In the raw literal each backslash stands for itself, so this shows the JSON escaping: the name
  // \\.\pipe\Orq comes out with every backslash doubled.
  EXPECT_EQ(texte, QStringLiteral(R"({"type":"namedpipe","role":"server","name":"\\\\.\\pipe\\Orq","id":"CN_12"})"));
  auto client = CreerInterface<TPointDAttacheClientTubeNomme>(QStringLiteral("\\\\.\\pipe\\Orq"), 0xC0000000u, 2u);
  ASSERT_TRUE(client->DecrireCanal(7, texte));
  EXPECT_EQ(texte, QStringLiteral(R"({"type":"namedpipe","role":"client","name":"\\\\.\\pipe\\Orq","id":"CN_7"})"));
  EXPECT_TRUE(client->EstEnModeMessage());
  EXPECT_FALSE(serveur->EstEnModeMessage());
  // Closing a channel that was not opened succeeds, so cleanup code need not test for it.
  EXPECT_EQ(serveur->FermerCanal(CanalInvalide), 0);
  EXPECT_EQ(client->FermerCanal(CanalInvalide), 0);
  EXPECT_TRUE(serveur->EstErreurFatale(CodeSocketReinitialisee));
}

TEST(PointDAttacheTubes, UnTubeOuvertATousNAdmetQueLeMemeUtilisateurOuLeGroupeDuService) {
  // The descriptor denies network logons and grants everyone full access. Even so, a peer must
  // share the server's user or the service group.
  auto ouvert = CreerInterface<TPointDAttacheServeurTubesNommes>(
      QStringLiteral("\\\\.\\pipe\\OrqDroits"), 0x40080003u, 0u, 255u, 65536u, 65536u, 50u,
      QStringLiteral("D:(D;;GA;;;NU)(A;;GA;;;WD)"));
  const gid_t groupe = GroupeService();
  EXPECT_TRUE(ouvert->PairAutorise(getuid(), getgid()));
  // A different user gets in through its group alone; with the group changed as well, the next
  // line is refused.
  EXPECT_TRUE(ouvert->PairAutorise(getuid() + 1, groupe));
  EXPECT_FALSE(ouvert->PairAutorise(getuid() + 1, groupe + 1));
  // With no descriptor the group no longer helps: the same pair of user and group that the open
  // pipe accepted is refused.
  auto prive = CreerInterface<TPointDAttacheServeurTubesNommes>(QStringLiteral("\\\\.\\pipe\\OrqPrive"), 0u, 0u, 1u,
                                                                0u, 0u, 0u, QString());
  EXPECT_TRUE(prive->PairAutorise(getuid(), getgid()));
  EXPECT_FALSE(prive->PairAutorise(getuid() + 1, groupe));
  // A text that is not a descriptor is refused at construction, before any channel exists.
  EXPECT_THROW(CreerInterface<TPointDAttacheServeurTubesNommes>(QStringLiteral("x"), 0u, 0u, 1u, 0u, 0u, 0u,
                                                                QStringLiteral("pas du SDDL")),
               Exception);
}

TEST(PointDAttacheTubes, ServeurEtClientEchangentDesOctets) {
  const QString nom = NomTubeUnique("echange");
  TSequenceurOperationsOverlapped sequenceur;
  auto serveur =
      CreerInterface<TPointDAttacheServeurTubesNommes>(nom, 0x40080003u, 0u, 255u, 65536u, 65536u, 50u, QString());
  auto client = CreerInterface<TPointDAttacheClientTubeNomme>(nom, 0xC0000000u, 0u);
  ASSERT_EQ(serveur->Initialiser(sequenceur.PortTerminaison()), 0);
  THandleCanal canalServeur[2] = {CanalInvalide, CanalInvalide};
  QList<int32_t> ouvertures[2];
  // Two instances of the same pipe wait at once, and one client comes. Each OuvrirCanal fills its
  // channel straight away, although the opening itself is still pending.
  for (int i = 0; i < 2; ++i) {
    // i is captured by value, because the callbacks run after the loop variable is gone. The rest
    // is by reference to locals that live until the end of the test.
    auto* ouverture = new TOperation([&, i](int32_t code, uint32_t) {
      ouvertures[i].append(code);
      // Once one instance has its client, the other is closed, which ends its wait.
      if (code == 0) serveur->FermerCanal(canalServeur[1 - i]);
    });
    ouverture->SetCodeDebut(serveur->OuvrirCanal(sequenceur.PortTerminaison(), ouverture->PtrOverlapped(), nullptr,
                                                 canalServeur[i]));
    EXPECT_EQ(ouverture->CodeDebut(), CodeEnAttente);
    EXPECT_NE(canalServeur[i], CanalInvalide);
    sequenceur.AjouterParamOperation(ouverture);
  }
  // Once an instance has been opened the flag is gone from the mode, as a second instance could
  // not also be the first.
  EXPECT_EQ(serveur->ModeOuverture() & ModeOuverturePremiereInstance, 0u);

  ASSERT_EQ(client->Initialiser(sequenceur.PortTerminaison()), 0);
  THandleCanal canalClient = CanalInvalide;
  // No overlapped block is given: the client's connection is settled within the call, and 0 means
  // connected.
  ASSERT_EQ(client->OuvrirCanal(sequenceur.PortTerminaison(), nullptr, nullptr, canalClient), 0);
  THandleCanal second = CanalInvalide;
  // A client end point has one channel. Asking again is not an error, but it yields no handle, so
  // a caller must look at the channel as well as at the code.
  EXPECT_EQ(client->OuvrirCanal(sequenceur.PortTerminaison(), nullptr, nullptr, second), 0);
  EXPECT_EQ(second, CanalInvalide);

  sequenceur.Boucler();
  EXPECT_EQ(ouvertures[0], QList<int32_t>{0});
  EXPECT_EQ(ouvertures[1], QList<int32_t>{CodeOperationAnnulee});

  // The channel value is the descriptor itself, which lets the test play the client with plain
  // reads and writes.
  const int fdClient = static_cast<int>(canalClient);
  // Sent before PingPong so that the server's read finds it waiting; everything runs in one
  // thread, and nobody could send it while the loop runs.
  ASSERT_TRUE(EcrireTout(fdClient, "pong", 4));
  EXPECT_EQ(PingPong(sequenceur, canalServeur[0]), QByteArray("pong"));
  char recu[4];
  ASSERT_TRUE(LireTout(fdClient, recu, 4));
  EXPECT_EQ(QByteArray(recu, 4), QByteArray("ping"));

  // The peer's end: a read completes with 109.
  EXPECT_EQ(client->FermerCanal(canalClient), 0);
  int32_t codeFin = -1;
  char tampon[4];
  auto* lecture = new TOperation([&](int32_t code, uint32_t) { codeFin = code; });
  lecture->SetCodeDebut(sequenceur.Port().Lire(canalServeur[0], lecture->PtrOverlapped(), tampon, 4));
  sequenceur.AjouterParamOperation(lecture);
  sequenceur.Boucler();
  EXPECT_EQ(codeFin, CodeTubeRompu);
  // Only the first instance is left to close, since the callback closed the second.
  EXPECT_EQ(serveur->FermerCanal(canalServeur[0]), 0);
  EXPECT_EQ(serveur->Finaliser(), 0);

  // After Initialiser, the client end point opens its channel again (here refused: nobody serves any more).
  client->Initialiser(sequenceur.PortTerminaison());
  THandleCanal encore = CanalInvalide;
  EXPECT_NE(client->OuvrirCanal(sequenceur.PortTerminaison(), nullptr, nullptr, encore), 0);
  // A refused connection still leaves a channel behind, which has to be closed like any other.
  EXPECT_NE(encore, CanalInvalide);
  client->FermerCanal(encore);
}

TEST(PointDAttacheTubes, UnNomDejaServiParUnAutreEstRefuse) {
  const QString nom = NomTubeUnique("double");
  TSequenceurOperationsOverlapped sequenceur;
  // Two separate end points, unlike the two instances of one end point in the test above, which
  // may share a name.
  auto premier = CreerInterface<TPointDAttacheServeurTubesNommes>(nom, 0x40080003u, 0u, 255u, 0u, 0u, 50u, QString());
  auto second = CreerInterface<TPointDAttacheServeurTubesNommes>(nom, 0x40080003u, 0u, 255u, 0u, 0u, 50u, QString());
  QList<int32_t> codes;
  auto* ouverture = new TOperation([&](int32_t code, uint32_t) { codes.append(code); });
  THandleCanal canal = CanalInvalide;
  // The operation keeps its default pending start code, which this check confirms before it is
  // handed over.
  ASSERT_EQ(premier->OuvrirCanal(sequenceur.PortTerminaison(), ouverture->PtrOverlapped(), nullptr, canal),
            CodeEnAttente);
  sequenceur.AjouterParamOperation(ouverture);
  THandleCanal autre = CanalInvalide;
  // A local block is enough: the opening is refused within the call and no operation is queued on
  // it.
  TOverlapped bloc;
  EXPECT_EQ(second->OuvrirCanal(sequenceur.PortTerminaison(), &bloc, nullptr, autre), CodeAccesRefuse);
  EXPECT_EQ(second->ModeOuverture() & ModeOuverturePremiereInstance, 0u);
  // Ends the pending wait with a cancelled code; otherwise the loop below would wait for a client
  // that does not come.
  premier->FermerCanal(canal);
  sequenceur.Boucler();
  EXPECT_EQ(codes, QList<int32_t>{CodeOperationAnnulee});
  premier->Finaliser();
}

// Two runs side by side, each with a machine of its own (ORQ_RACINE_MACHINE, as the walks and the smoke tests give
// them), both serve a pipe of the same fixed name (the consoles' "Declaration"): neither refuses the other, and each
// reaches only its own; the usual machine keeps the plain name.
TEST(PointDAttacheTubes, DeuxMachinesDeTestNePartagentPasUnTubeDeNomFixe) {
  // A null value means the variable was not set, an empty one that it was set to nothing; the end
  // of the test restores each case differently.
  const QByteArray sauve = qgetenv("ORQ_RACINE_MACHINE");
  const QString nom = QStringLiteral("\\\\.\\pipe\\Talmeo\\ORQ\\ESSAI\\Declaration");
  // Gives a new end point at each call, always with the same name: only the environment differs
  // between them.
  const auto serveur = [&nom] {
    return CreerInterface<TPointDAttacheServeurTubesNommes>(nom, 0x40080003u, 0u, 255u, 0u, 0u, 50u, QString());
  };
  qunsetenv("ORQ_RACINE_MACHINE");
  EXPECT_TRUE(EspaceTubesMachine().isEmpty());
  qputenv("ORQ_RACINE_MACHINE", QByteArray("/tmp/essai-") + QByteArray::number(getpid()) + "/machine-a");
  const QByteArray espaceA = EspaceTubesMachine();
  const auto premier = serveur();
  ASSERT_EQ(premier->Initialiser(0), CodeSucces);
  // The counter-check: within one machine the fixed name does collide. premier must still be
  // initialised here, and also below, where the second machine accepts the same name.
  EXPECT_EQ(serveur()->Initialiser(0), CodeAccesRefuse);
  qputenv("ORQ_RACINE_MACHINE", QByteArray("/tmp/essai-") + QByteArray::number(getpid()) + "/machine-b");
  EXPECT_NE(EspaceTubesMachine(), espaceA);
  const auto second = serveur();
  EXPECT_EQ(second->Initialiser(0), CodeSucces);
  second->Finaliser();
  premier->Finaliser();
  if (sauve.isNull())
    qunsetenv("ORQ_RACINE_MACHINE");
  else
    qputenv("ORQ_RACINE_MACHINE", sauve);
}

TEST(PointDAttacheTubes, DeuxProcessusEchangentParLeTube) {
  const QString nom = NomTubeUnique("processus");
  sockaddr_storage adresse;
  socklen_t longueur = 0;
  // Worked out before the fork, as the child makes only raw calls and uses the copy of the address
  // it inherits.
  ASSERT_TRUE(AdresseSocketTube(nom, adresse, longueur));
  // Exit codes tell the failing step: 1 for the connection, 2 for the exchange, 3 for a wrong
  // text.
  TProcessusFils fils([&] {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0) return 1;
    char recu[4];
    if (!EcrireTout(s, "pong", 4) || !LireTout(s, recu, 4)) return 2;
    return std::memcmp(recu, "ping", 4) == 0 ? 0 : 3;
  });
  ASSERT_GT(fils.Pid, 0);
  TSequenceurOperationsOverlapped sequenceur;
  auto serveur = CreerInterface<TPointDAttacheServeurTubesNommes>(nom, 0x40080003u, 0u, 255u, 65536u, 65536u, 50u,
                                                                  QStringLiteral("D:(D;;GA;;;NU)(A;;GA;;;WD)"));
  THandleCanal canal = CanalInvalide;
  int32_t codeOuverture = -1;
  auto* ouverture = new TOperation([&](int32_t code, uint32_t) { codeOuverture = code; });
  ASSERT_EQ(serveur->OuvrirCanal(sequenceur.PortTerminaison(), ouverture->PtrOverlapped(), nullptr, canal), CodeEnAttente);
  sequenceur.AjouterParamOperation(ouverture);
  // The child is released once the opening is pending, so its connect finds the pipe already
  // served.
  fils.Demarrer();
  sequenceur.Boucler();
  ASSERT_EQ(codeOuverture, 0);
  // Both sides write before they read. The 4 bytes fit in the socket buffers, so neither waits for
  // the other.
  EXPECT_EQ(PingPong(sequenceur, canal), QByteArray("pong"));
  EXPECT_EQ(fils.Attendre(), 0);
  serveur->FermerCanal(canal);
  serveur->Finaliser();
}

namespace {

// A user other than the test's, neither in its group nor in the service group: the usual unprivileged account, or
// one made for the tests. False when the test cannot act as another user.
bool AutreUtilisateur(uid_t& uid, gid_t& gid) {
  // Only root can take another user's identity.
  if (geteuid() != 0) return false;
  const passwd* compte = getpwnam("nobody");
  if (compte == nullptr && std::system("useradd --system --no-create-home orq-essai >/dev/null 2>&1") == 0)
    compte = getpwnam("orq-essai");
  // An account with the test's own user or the service group would be accepted by the client, and
  // the refusal could not be seen.
  if (compte == nullptr || compte->pw_uid == getuid() || compte->pw_gid == GroupeService()) return false;
  uid = compte->pw_uid;
  gid = compte->pw_gid;
  return true;
}

}  // namespace

TEST(PointDAttacheTubes, LeClientRefuseUnServeurDUnAutreUtilisateurSansLuiEnvoyerUnOctet) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (!AutreUtilisateur(uid, gid)) GTEST_SKIP() << "aucun autre utilisateur ne peut être pris ici";
  const QString nom = NomTubeUnique("usurpe");
  sockaddr_storage adresse;
  socklen_t longueur = 0;
  ASSERT_TRUE(AdresseSocketTube(nom, adresse, longueur));
  // This pipe runs from child to parent, the reverse of Go: the child uses it to say that it is
  // listening.
  int pret[2];
  ASSERT_EQ(pipe(pret), 0);
  // The other user takes the name first, then counts what it receives.
  TProcessusFils fils([&] {
    // If the client does not come, or keeps its channel open, the signal ends the child and
    // Attendre returns 99 instead of hanging.
    alarm(20);
    // The user is given up last: after that the process no longer has the right to change its
    // groups.
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) return 10;
    const int ecoute = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(ecoute, reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0 || ::listen(ecoute, 1) != 0) return 11;
    if (::write(pret[1], "p", 1) != 1) return 12;
    const int s = ::accept(ecoute, nullptr, nullptr);
    char tampon[16];
    // The exit code is the number of bytes read. A client that closes without sending gives an end
    // of stream, hence 0; one that sent 4 bytes would give 4.
    return s < 0 ? 13 : static_cast<int>(::read(s, tampon, sizeof tampon));
  });
  ASSERT_GT(fils.Pid, 0);
  ::close(pret[1]);
  fils.Demarrer();
  char c;
  // Waits until the other user holds the name. The parent has closed its own write end, so a child
  // that failed early gives 0 here and not an endless wait.
  ASSERT_EQ(::read(pret[0], &c, 1), 1);
  ::close(pret[0]);

  TSequenceurOperationsOverlapped sequenceur;
  auto client = CreerInterface<TPointDAttacheClientTubeNomme>(nom, 0xC0000000u, 0u);
  THandleCanal canal = CanalInvalide;
  EXPECT_EQ(client->OuvrirCanal(sequenceur.PortTerminaison(), nullptr, nullptr, canal), CodeAccesRefuse);
  // This close is what gives the child its end of stream, so it has to come before Attendre.
  client->FermerCanal(canal);
  EXPECT_EQ(fils.Attendre(), 0);
}

TEST(AdressesSocket, TextesEtAccesseurs) {
  // Leading zeros are dropped and the parts read as decimal: 010 is 10, not the 8 that an octal
  // reading would give.
  EXPECT_EQ(AdresseSocketVersChaine(ChaineVersAdresseSocket(AF_INET, QStringLiteral("192.168.001.010"))),
            QStringLiteral("192.168.1.10"));
  EXPECT_EQ(AdresseSocketVersChaine(ChaineVersAdresseSocket(AF_INET, QStringLiteral("00.0.0.00"))),
            QStringLiteral("0.0.0.0"));
  EXPECT_EQ(AdresseSocketVersChaine(ChaineVersAdresseSocket(AF_INET, QStringLiteral("192.0.2.1:8080"))),
            QStringLiteral("192.0.2.1:8080"));
  // The brackets separate the port from the address's own colons; without a port, the next text
  // has none.
  EXPECT_EQ(AdresseSocketVersChaine(ChaineVersAdresseSocket(AF_INET6, QStringLiteral("[2001:db8::1]:443"))),
            QStringLiteral("[2001:db8::1]:443"));
  EXPECT_EQ(AdresseSocketVersChaine(ChaineVersAdresseSocket(AF_INET6, QStringLiteral("2001:db8::1"))),
            QStringLiteral("2001:db8::1"));
  sockaddr_storage ignore;
  // Refused in turn: a signed port, a hexadecimal port, a port one above 65535, three parts only,
  // a hexadecimal part and a leading blank.
  for (const char* mauvais : {"1.2.3.4:+80", "1.2.3.4:0x50", "1.2.3.4:65536", "1.2.3", "0x1.2.3.4", " 1.2.3.4"})
    EXPECT_FALSE(EssayerChaineVersAdresseSocket(AF_INET, QString::fromLatin1(mauvais), ignore)) << mauvais;
  // The text is named; neither the system's call nor its code.
  EXPECT_EQ(MessageLeve<Exception>([] { ChaineVersAdresseSocket(AF_INET, QStringLiteral("1.2.3")); }),
            QStringLiteral("Adresse invalide : \"1.2.3\" n'est pas une adresse IP valide."));

  sockaddr_storage v6 = ChaineVersAdresseSocket(AF_INET6, QStringLiteral("::1"));
  try {
    // The accessors check the family: reading an IPv4 port from an IPv6 address raises an error.
    // FAIL is reached only if it does not.
    TypeAdresseSocket::GetPortIPv4(v6);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("L'adresse n'est pas une adresse valide pour ce protocole."));
  }
  TypeAdresseSocket::SetPortIPv6(v6, 443);
  EXPECT_EQ(TypeAdresseSocket::GetPortIPv6(v6), 443);
  sockaddr_storage v4 = ChaineVersAdresseSocket(AF_INET, QStringLiteral("0.0.0.0"));
  // The length is given because the literal contains zeros; without it the array would stop after
  // the first byte. The bytes are in the order in which the address is written.
  TypeAdresseSocket::SetAdresseIPv4(v4, QByteArray("\x7f\x00\x00\x01", 4));
  TypeAdresseSocket::SetPortIPv4(v4, 80);
  EXPECT_EQ(AdresseSocketVersChaine(v4), QStringLiteral("127.0.0.1:80"));
  try {
    // An IPv4 address takes exactly four bytes; five are refused and not cut.
    TypeAdresseSocket::SetAdresseIPv4(v4, QByteArray(5, '\0'));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Adresse IP invalide."));
  }
}

TEST(AdressesSocket, ResolutionEtChoixDeLAdresse) {
  const TypeAdressesSocket locales = ResoudreNomDns(QStringLiteral("127.0.0.1"), QStringLiteral("8080"), AI_PASSIVE,
                                                    AF_UNSPEC, SOCK_STREAM, 0);
  ASSERT_FALSE(locales.isEmpty());
  EXPECT_EQ(AdresseSocketVersChaine(locales.first()), QStringLiteral("127.0.0.1:8080"));
  const sockaddr_storage v6 = ChaineVersAdresseSocket(AF_INET6, QStringLiteral("[::1]:80"));
  const sockaddr_storage v4 = ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:80"));
  // IPv4 is preferred even when it comes second in the list; with IPv6 alone, that one is returned
  // and not an error.
  EXPECT_EQ(ChoisirAdresseIPv4({v6, v4}).ss_family, AF_INET);
  EXPECT_EQ(ChoisirAdresseIPv4({v6}).ss_family, AF_INET6);
  const TypeAdressesSocket ordre = OrdonnerAdressesIPv4({v6, v4});
  EXPECT_EQ(ordre[0].ss_family, AF_INET);
  EXPECT_EQ(ordre[1].ss_family, AF_INET6);
}

// A name that does not resolve is told by its meaning, in French; the resolver's call, code and English text go to
// the detail, for a trace, and never to the message.
TEST(AdressesSocket, UnNomQuiNeSeResoutPasEstDitEnFrancais) {
  struct Cas {
    const char* Nom;
    const char* Service;
    int Options;
    const char* Message;
  };
  // Numeric only, or a service unknown: the resolver answers at once without asking any server.
  for (const Cas& c : {Cas{"smtp.lycee.fr", "25", AI_NUMERICHOST,
                           "Échec de la résolution DNS du nom \"smtp.lycee.fr\" : hôte inconnu.\r\n"
                           "Veuillez vérifier que l'adresse saisie \"smtp.lycee.fr\" est correcte."},
                       Cas{"127.0.0.1", "service-inconnu", 0,
                           "Échec de la résolution DNS du nom \"127.0.0.1\" : le port \"service-inconnu\" n'est pas "
                           "valide.\r\nVeuillez vérifier que l'adresse saisie \"127.0.0.1\" est correcte."}}) {
    SCOPED_TRACE(c.Nom);
    try {
      ResoudreNomDns(QString::fromLatin1(c.Nom), QString::fromLatin1(c.Service), c.Options, AF_UNSPEC, SOCK_STREAM, 0);
      // Notes the failure without leaving the test, so the other case still runs.
      ADD_FAILURE() << "resolved";
    } catch (const EResolutionNom& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
      // Fragments of the resolver's call, codes and English texts, looked for whatever their case;
      // finding one means the detail leaked into the message.
      for (const char* technique : {"GetAddrInfo", "getaddrinfo", "0x", "Name or service", "Servname"})
        EXPECT_FALSE(e.Message().contains(QString::fromLatin1(technique), Qt::CaseInsensitive)) << technique;
      EXPECT_TRUE(e.Detail().startsWith(QStringLiteral("getaddrinfo(\"") + QString::fromLatin1(c.Nom)))
          << qPrintable(e.Detail());
      EXPECT_NE(e.CodeErreur(), 0);
    }
  }
}

TEST(PointDAttacheTcp, ErreursPonctuellesEtFatales) {
  // No address is needed, as the answers below depend on the code alone.
  auto point = CreerInterface<TPointDAttacheClientSocket>(TypeAdressesSocket{});
  for (int32_t code : {64, 121, 1236, 10053, 10054}) EXPECT_FALSE(point->EstErreurFatale(code)) << code;
  for (int32_t code : {10013, 5, 109}) EXPECT_TRUE(point->EstErreurFatale(code)) << code;
  EXPECT_TRUE(point->NecessiteAttente());
  EXPECT_FALSE(point->EstEnModeMessage());
}

// Where a client's channel leads completes an error text after its last word: one blank before the parenthesis,
// none doubled after a text that ended with blanks or a line end, a final full stop kept at the end.
TEST(PointDAttacheTcp, LeServeurNommeSuitLeDernierMotDuMessage) {
  auto tcp = CreerInterface<TPointDAttacheClientSocket>(
      TypeAdressesSocket{ChaineVersAdresseSocket(AF_INET, QStringLiteral("192.0.2.1:49700"))});
  auto tube = CreerInterface<TPointDAttacheClientTubeNomme>(QStringLiteral("OrqEssai"), 0, 0);
  // Two rows carry the rule: in "refusée.\r\n" the line end goes and the full stop moves behind
  // the parenthesis, whereas the three dots of "patienter..." stay where they are. An empty
  // message gives the parenthesis alone, without a blank before it.
  const struct {
    const char* Message;
    const char* Tcp;
    const char* Tube;
  } cas[] = {
      {"Erreur de connexion : Connexion refusée", "Erreur de connexion : Connexion refusée (serveur 192.0.2.1:49700)",
       "Erreur de connexion : Connexion refusée (tube local \"OrqEssai\")"},
      {"Connexion refusée.\r\n", "Connexion refusée (serveur 192.0.2.1:49700).",
       "Connexion refusée (tube local \"OrqEssai\")."},
      {"Connexion refusée ", "Connexion refusée (serveur 192.0.2.1:49700)",
       "Connexion refusée (tube local \"OrqEssai\")"},
      {"Veuillez patienter...", "Veuillez patienter... (serveur 192.0.2.1:49700)",
       "Veuillez patienter... (tube local \"OrqEssai\")"},
      {"", "(serveur 192.0.2.1:49700)", "(tube local \"OrqEssai\")"},
  };
  for (const auto& c : cas) {
    QString message = QString::fromUtf8(c.Message);
    tcp->CompleterMessageErreur(message, CodeSocketRefusee);
    EXPECT_EQ(message, QString::fromUtf8(c.Tcp));
    // The text is completed in place, so it is set again before the pipe's turn; otherwise it
    // would carry both parentheses.
    message = QString::fromUtf8(c.Message);
    tube->CompleterMessageErreur(message, CodeDelaiSemaphore);
    EXPECT_EQ(message, QString::fromUtf8(c.Tube));
  }
}

TEST(PointDAttacheTcp, DeuxProcessusEchangentSurLaBoucleLocaleApresUneAdresseQuiRefuse) {
  // A port nobody listens on: bound, then closed.
  const int ferme = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at 0, so the system picks a free one at bind and getsockname reads it back.
  // Once the socket is closed, a connection to that port is refused.
  sockaddr_in adresseFermee{};
  adresseFermee.sin_family = AF_INET;
  adresseFermee.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresseFermee;
  ASSERT_EQ(::bind(ferme, reinterpret_cast<sockaddr*>(&adresseFermee), sizeof adresseFermee), 0);
  ASSERT_EQ(getsockname(ferme, reinterpret_cast<sockaddr*>(&adresseFermee), &taille), 0);
  ::close(ferme);

  const int ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresseEcoute{};
  adresseEcoute.sin_family = AF_INET;
  adresseEcoute.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // getsockname writes the length back into taille, so it is set again before its second use.
  taille = sizeof adresseEcoute;
  ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresseEcoute), sizeof adresseEcoute), 0);
  // Listening starts before the fork: the system queues a connection even if the child has not
  // reached accept yet.
  ASSERT_EQ(::listen(ecoute, 4), 0);
  ASSERT_EQ(getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresseEcoute), &taille), 0);
  TProcessusFils fils([&] {
    const int s = ::accept(ecoute, nullptr, nullptr);
    char recu[4];
    if (s < 0 || !EcrireTout(s, "pong", 4) || !LireTout(s, recu, 4)) return 2;
    return std::memcmp(recu, "ping", 4) == 0 ? 0 : 3;
  });
  ASSERT_GT(fils.Pid, 0);
  ::close(ecoute);
  // The parent has closed its copy of the listening socket; the child's inherited copy keeps the
  // port open.
  fils.Demarrer();

  // The address that refuses comes first, so success proves that the end point went on to the next
  // one.
  TypeAdressesSocket adresses(2);
  std::memcpy(&adresses[0], &adresseFermee, sizeof adresseFermee);
  std::memcpy(&adresses[1], &adresseEcoute, sizeof adresseEcoute);
  TSequenceurOperationsOverlapped sequenceur;
  auto point = CreerInterface<TPointDAttacheClientSocket>(adresses);
  ASSERT_EQ(point->Initialiser(sequenceur.PortTerminaison()), 0);
  THandleCanal canal = CanalInvalide;
  int32_t codeConnexion = -1;
  auto* connexion = new TOperation([&](int32_t code, uint32_t) { codeConnexion = code; });
  connexion->SetCodeDebut(point->OuvrirCanal(sequenceur.PortTerminaison(), connexion->PtrOverlapped(), nullptr, canal));
  EXPECT_EQ(connexion->CodeDebut(), CodeEnAttente);
  sequenceur.AjouterParamOperation(connexion);
  THandleCanal second = CanalInvalide;
  // The single channel is already taken while the connection is still pending: the call succeeds
  // but gives no handle.
  EXPECT_EQ(point->OuvrirCanal(sequenceur.PortTerminaison(), nullptr, nullptr, second), 0);
  EXPECT_EQ(second, CanalInvalide);
  sequenceur.Boucler();
  ASSERT_EQ(codeConnexion, 0);

  QString description;
  ASSERT_TRUE(point->DecrireCanal(canal, description));
  const QString distante = QStringLiteral("127.0.0.1:%1").arg(ntohs(adresseEcoute.sin_port));
  // The local port is chosen by the system and unknown here, so the description is checked on both
  // sides of it: the start up to that port, then the end from the quote that follows it.
  EXPECT_TRUE(description.startsWith(QStringLiteral(R"({"type":"tcp","role":"client","localaddress":"127.0.0.1:)")))
      << description.toStdString();
  EXPECT_TRUE(description.endsWith(QStringLiteral(R"(","remoteaddress":"%1","id":"CN_%2"})").arg(distante).arg(canal)))
      << description.toStdString();
  EXPECT_EQ(PingPong(sequenceur, canal), QByteArray("pong"));
  EXPECT_EQ(fils.Attendre(), 0);
  EXPECT_EQ(point->FermerCanal(canal), 0);
}

TEST(PointDAttacheTcp, SansReponseLaConnexionEchoueAvecLeCodeDuRefus) {
  const int ferme = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  ASSERT_EQ(::bind(ferme, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(getsockname(ferme, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
  ::close(ferme);
  // With the refusing address alone there is nothing to fall back on, and its refusal becomes the
  // result of the opening.
  TypeAdressesSocket adresses(1);
  std::memcpy(&adresses[0], &adresse, sizeof adresse);
  TSequenceurOperationsOverlapped sequenceur;
  auto point = CreerInterface<TPointDAttacheClientSocket>(adresses);
  THandleCanal canal = CanalInvalide;
  // -1 is a starting value that shows whether the callback ran at all.
  int32_t code = -1;
  auto* connexion = new TOperation([&](int32_t c, uint32_t) { code = c; });
  connexion->SetCodeDebut(point->OuvrirCanal(sequenceur.PortTerminaison(), connexion->PtrOverlapped(), nullptr, canal));
  sequenceur.AjouterParamOperation(connexion);
  sequenceur.Boucler();
  EXPECT_EQ(code, CodeSocketRefusee);
  point->FermerCanal(canal);
}
