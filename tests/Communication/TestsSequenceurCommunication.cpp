#include "Communication/PileActionsAbonneCommunication.h"
#include "Communication/PileActionsSequenceurCommunication.h"
#include "Communication/SequenceurCommunication.h"
#include "Communication/TramesCommunication.h"
#include "CommunicationEssai.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "support/HorlogeFactice.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An end point whose one channel is a socket pair: the test holds the other end as the peer. In message mode the
// pair keeps message boundaries, as a local channel in message mode does.
class TPointDAttacheFactice : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttacheFactice, TObjetInterfacable, IPointDAttacheCanauxCommunication)
 public:
  TPointDAttacheFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  ~TPointDAttacheFactice() override {
    if (Pair >= 0) ::close(Pair);
  }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return false; }
  int32_t Initialiser(uint64_t port) override {
    FPort = TPortTerminaison::PortDepuisHandle(port);
    return CodeInitialiser;
  }
  int32_t Finaliser() override { return CodeFinaliser; }
  int32_t OuvrirCanal(uint64_t, TOverlapped*, void*, THandleCanal& canal) override {
    if (FOuvert) return 0;
    FOuvert = true;
    int paire[2];
    if (TubeEnLecture) {
      // The channel is the read end of a pipe, the peer its write end.
      if (::pipe2(paire, O_CLOEXEC) != 0) return CodeDepuisErrno(errno);
      Pair = paire[1];
      canal = static_cast<THandleCanal>(paire[0]);
      return CodeOuverture;
    }
    if (Tcp ? !PaireTcp(paire)
            : socketpair(AF_UNIX, (ModeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_CLOEXEC, 0, paire) != 0)
      return CodeDepuisErrno(errno);
    Pair = paire[1];
    canal = static_cast<THandleCanal>(paire[0]);
    if (TamponEmission > 0) setsockopt(paire[0], SOL_SOCKET, SO_SNDBUF, &TamponEmission, sizeof TamponEmission);
    return CodeOuverture;
  }
  bool DecrireCanal(THandleCanal, QString& description) override {
    description = QStringLiteral("{\"type\":\"factice\"}");
    return Descriptible;
  }
  int32_t FermerCanal(THandleCanal canal) override {
    ++Fermetures;
    const int32_t code = FPort->Fermer(canal);
    return CodeFermeture != 0 ? CodeFermeture : code;
  }
  bool EstEnModeMessage() override { return ModeMessage; }
  bool EstCoteServeur() override { return CoteServeur; }
  bool PairsSAuthentifient() override { return !SansLogin; }
  void CompleterMessageErreur(QString&, int32_t) override {}
  bool EstErreurFatale(int32_t) override { return true; }

  bool ModeMessage = false;
  bool Tcp = false;  // the channel and its peer are the two ends of a loopback TCP connection
  bool CoteServeur = false;
  bool SansLogin = false;  // an end whose peers do not log in
  bool Descriptible = true;  // false: the channel opened cannot be described
  bool TubeEnLecture = false;  // the channel reads but cannot be written
  int32_t CodeOuverture = 0;  // what the opening of the channel answers
  int TamponEmission = 0;  // the channel's send buffer when set
  int32_t CodeInitialiser = 0;
  int32_t CodeFinaliser = 0;
  int32_t CodeFermeture = 0;  // what closing a channel answers when set
  int Pair = -1;
  int Fermetures = 0;

 private:
  // Both ends of a connection on the loopback address, the channel's non-blocking as an end point's are.
  static bool PaireTcp(int (&paire)[2]) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    const int ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    paire[0] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool ok = ::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), longueur) == 0 && ::listen(ecoute, 1) == 0 &&
                    ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0 &&
                    (::connect(paire[0], reinterpret_cast<sockaddr*>(&adresse), longueur) == 0 || errno == EINPROGRESS) &&
                    (paire[1] = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;
    ::close(ecoute);
    return ok;
  }

  bool FVerrouille = false;
  bool FOuvert = false;
  TPortTerminaison* FPort = nullptr;
};

// Writes down every event as a line, and lets the test act on some.
class TAbonneSequenceurEssai : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneSequenceurEssai, TObjetInterfacable, IAbonneCommunication)
 public:
  TAbonneSequenceurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void TraiterActivation() override { Evenements << "activation"; }
  void TraiterDesactivation() override { Evenements << "désactivation"; }
  void TraiterOuvertureCanal(uint64_t canal, const QString& nom) override {
    Canal = canal;
    Evenements << "ouverture " + nom;
    if (SurOuverture) SurOuverture(canal);
  }
  void TraiterFermetureCanal(uint64_t canal) override {
    Evenements << "fermeture";
    if (SurFermeture) SurFermeture(canal);
  }
  void TraiterEnvoiDonnees(uint64_t canal, int32_t idEchange) override {
    Evenements << QStringLiteral("envoi %1").arg(idEchange);
    if (SurEnvoi) SurEnvoi(canal, idEchange);
  }
  void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) override {
    Recus << donnees;
    Evenements << QStringLiteral("réception %1").arg(donnees.size());
    if (SurReception) SurReception(canal, donnees);
  }
  void TraiterErreur(uint64_t canal, const QString& message, TypeGraviteErreurCommunication gravite) override {
    Evenements << QStringLiteral("erreur %1 %2").arg(gravite).arg(message);
    if (SurErreur) SurErreur(canal);
  }
  void TraiterTrace(const QString& trace) override { Evenements << "trace " + trace; }

  QStringList Evenements;
  QList<QByteArray> Recus;
  uint64_t Canal = CanalInvalide;
  std::function<void(uint64_t)> SurOuverture;
  std::function<void(uint64_t)> SurFermeture;
  std::function<void(uint64_t, int32_t)> SurEnvoi;
  std::function<void(uint64_t, QByteArray&)> SurReception;
  std::function<void(uint64_t)> SurErreur;
};

void EcrireTout(int s, const QByteArray& octets) {
  qsizetype ecrits = 0;
  while (ecrits < octets.size()) {
    const ssize_t n = ::write(s, octets.constData() + ecrits, static_cast<size_t>(octets.size() - ecrits));
    if (n <= 0) return;
    ecrits += n;
  }
}

QByteArray LireTout(int s) {
  QByteArray tout;
  char tampon[4096];
  ssize_t n;
  while ((n = ::read(s, tampon, sizeof tampon)) > 0) tout.append(tampon, n);
  return tout;
}

QByteArray Encapsule(QByteArray message) {
  EncapsulerMessage(message);
  return message;
}

struct FixtureSequenceur : ::testing::Test {
  IPtr<TPointDAttacheFactice> Point = CreerInterface<TPointDAttacheFactice>();
  IPtr<TAbonneSequenceurEssai> Abonne = CreerInterface<TAbonneSequenceurEssai>();

  TSequenceurCommunication* Sequenceur = nullptr;

  std::unique_ptr<TSequenceurCommunication> Creer(bool encapsuler = true) {
    return std::make_unique<TSequenceurCommunication>(Point, Abonne, encapsuler);
  }
};

TEST_F(FixtureSequenceur, LePairFermeApresDeuxMessagesDUneLecture) {
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  ASSERT_GE(Point->Pair, 0);
  const QByteArray grand(100000, 'g');
  // Two messages in one write, an empty one and a large one cut into pieces, then the end of the stream.
  EcrireTout(Point->Pair, Encapsule("un") + Encapsule(QByteArray()) + Encapsule("trois"));
  std::thread pair([&] {
    const QByteArray flux = Encapsule(grand);
    for (qsizetype i = 0; i < flux.size(); i += 7000) {
      EcrireTout(Point->Pair, flux.mid(i, 7000));
      std::this_thread::yield();
    }
    ::shutdown(Point->Pair, SHUT_WR);
  });
  sequenceur->Boucler();
  pair.join();
  ASSERT_EQ(Abonne->Recus.size(), 4);
  EXPECT_EQ(Abonne->Recus[0], "un");
  EXPECT_TRUE(Abonne->Recus[1].isEmpty());
  EXPECT_EQ(Abonne->Recus[2], "trois");
  EXPECT_EQ(Abonne->Recus[3], grand);
  EXPECT_EQ(Abonne->Evenements.count("fermeture"), 1);
  EXPECT_TRUE(Abonne->Evenements.filter("erreur").isEmpty()) << Abonne->Evenements.join('\n').toStdString();
  EXPECT_TRUE(sequenceur->Canaux().isEmpty());
  sequenceur->Finaliser();
  EXPECT_EQ(Abonne->Evenements.first(), "activation");
  EXPECT_EQ(Abonne->Evenements.at(1), "ouverture {\"type\":\"factice\"}");
  EXPECT_EQ(Abonne->Evenements.last(), "désactivation");
}

// Messages of every size around the one from which a message leaves in the read buffer itself, each followed by
// the next one's first bytes or not, arrive whole and in order; a subscriber that keeps one does not see it change
// when the next reads come.
TEST_F(FixtureSequenceur, GrandsMessagesRemisDansLeTamponDeLecture) {
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  ASSERT_GE(Point->Pair, 0);
  QList<QByteArray> messages;
  for (const qsizetype taille : {4095, 4096, 4097, 16384, 16385, 65536, 3, 70000, 100, 1 << 20, 5000})
    messages << QByteArray(taille, static_cast<char>('a' + messages.size()));
  QByteArray flux;
  for (const QByteArray& m : messages) flux += Encapsule(m);
  std::thread pair([&] {
    // Pieces of several sizes, so that messages end a read, or do not, in every way.
    const qsizetype pas[] = {1000, 70001, 16384, 333, 200000};
    qsizetype i = 0;
    for (int k = 0; i < flux.size(); ++k) {
      const qsizetype n = qMin(pas[k % 5], flux.size() - i);
      EcrireTout(Point->Pair, flux.mid(i, n));
      i += n;
      std::this_thread::yield();
    }
    ::shutdown(Point->Pair, SHUT_WR);
  });
  sequenceur->Boucler();
  pair.join();
  ASSERT_EQ(Abonne->Recus.size(), messages.size());
  for (qsizetype i = 0; i < messages.size(); ++i) EXPECT_TRUE(Abonne->Recus[i] == messages[i]) << i;
  EXPECT_TRUE(Abonne->Evenements.filter("erreur").isEmpty()) << Abonne->Evenements.join('\n').toStdString();
  sequenceur->Finaliser();
}

// A stream in an open session over TCP and over the local pair: the window of large messages kept full, each one
// echoed by the peer, which reads in pieces and pauses now and then, so that the channel's writes and reads go out
// at once, in part, or wait on the I/O thread, and the channel leaves its watch and comes back to it. Every
// message comes back whole and in order.
class FluxEnSession : public FixtureSequenceur, public ::testing::WithParamInterface<bool> {};

TEST_P(FluxEnSession, ChaqueMessageRevientEntierEtDansLOrdre) {
  Point->Tcp = GetParam();
  Point->TamponEmission = 16384;
  auto sequenceur = Creer();
  QList<QByteArray> messages;
  for (int i = 0; i < 40; ++i) messages << QByteArray(i % 3 == 0 ? 300000 : 65536 + i, static_cast<char>('a' + i));
  qsizetype envoyes = 0;
  Abonne->SurOuverture = [&](uint64_t canal) {
    sequenceur->DemanderTailleMaxMessages(canal, TReglagesProtocole::TailleMaxMessage());
    for (; envoyes < 8; ++envoyes) sequenceur->DemanderEnvoiDonnees(canal, messages[envoyes], 0);
  };
  Abonne->SurReception = [&](uint64_t canal, QByteArray&) {
    if (Abonne->Recus.size() == messages.size())
      sequenceur->DemanderArret(true);
    else if (envoyes < messages.size())
      sequenceur->DemanderEnvoiDonnees(canal, messages[envoyes++], 0);
  };
  sequenceur->Initialiser();
  ASSERT_GE(Point->Pair, 0);
  std::thread pair([&] {
    std::vector<char> tampon(50000);
    ssize_t n;
    for (int k = 0; (n = ::read(Point->Pair, tampon.data(), tampon.size())) > 0; ++k) {
      EcrireTout(Point->Pair, QByteArray(tampon.data(), n));
      if (k % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the channel's reads find nothing
    }
  });
  sequenceur->Boucler();
  ::shutdown(Point->Pair, SHUT_RDWR);
  pair.join();
  ASSERT_EQ(Abonne->Recus.size(), messages.size()) << Abonne->Evenements.join('\n').toStdString();
  for (qsizetype i = 0; i < messages.size(); ++i) EXPECT_TRUE(Abonne->Recus[i] == messages[i]) << i;
  EXPECT_TRUE(Abonne->Evenements.filter("erreur").isEmpty()) << Abonne->Evenements.join('\n').toStdString();
  sequenceur->Finaliser();
}

INSTANTIATE_TEST_SUITE_P(Cas, FluxEnSession, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& cas) { return cas.param ? "Tcp" : "Tube"; });

// A message longer than the 16384-byte read comes in three reads (two of them "more data") and is delivered once,
// whole; in message mode nothing carries a stream header, either way.
TEST_F(FixtureSequenceur, EnModeMessageChaqueMessageArriveEntierEtSansEnTete) {
  Point->ModeMessage = true;
  QByteArray long40000(40000, Qt::Uninitialized);
  for (qsizetype i = 0; i < long40000.size(); ++i) long40000[i] = static_cast<char>(i * 7);
  QByteArray envoye;
  Abonne->SurOuverture = [&](uint64_t canal) {
    ASSERT_EQ(::send(Point->Pair, long40000.constData(), long40000.size(), 0), long40000.size());
    ASSERT_EQ(::send(Point->Pair, "court", 5, 0), 5);
    Sequenceur->DemanderEnvoiDonnees(canal, "réponse", 5);
  };
  // The subscriber takes what it is given, as the interlocutor does.
  Abonne->SurReception = [](uint64_t, QByteArray& donnees) { donnees.clear(); };
  Abonne->SurEnvoi = [&](uint64_t, int32_t) {
    char tampon[65536];
    const ssize_t n = ::recv(Point->Pair, tampon, sizeof tampon, MSG_DONTWAIT);
    if (n > 0) envoye = QByteArray(tampon, n);
    ::shutdown(Point->Pair, SHUT_WR);
  };
  auto sequenceur = Creer();
  Sequenceur = sequenceur.get();
  sequenceur->Initialiser();
  sequenceur->Boucler();
  sequenceur->Finaliser();
  ASSERT_EQ(Abonne->Recus.size(), 2) << Abonne->Evenements.join('\n').toStdString();
  EXPECT_EQ(Abonne->Recus[0], long40000);
  EXPECT_EQ(Abonne->Recus[1], "court");
  EXPECT_EQ(envoye, QByteArray("réponse"));
  EXPECT_EQ(Abonne->Evenements.count("fermeture"), 1);
  EXPECT_TRUE(Abonne->Evenements.filter("erreur").isEmpty()) << Abonne->Evenements.join('\n').toStdString();
}

// The server end of a local channel made in message mode, its peer a Unix socket that keeps message boundaries as
// a pipe in message mode does: each message is echoed back as one message, whole.
TEST(SequenceurTubeEnModeMessage, LeServeurRenvoieChaqueMessageEntier) {
  const QString nom = QStringLiteral("\\\\.\\pipe\\OrqMessages_%1").arg(::getpid());
  const auto point = CreerInterface<TPointDAttacheServeurTubesNommes>(nom, ModeOuverturePremiereInstance | 0x3u,
                                                                      ModeTubeMessage, 4u, 65536u, 65536u, 50u, QString());
  const auto abonne = CreerInterface<TAbonneSequenceurEssai>();
  std::atomic<bool> pret{false};
  std::thread fil([&] {
    TSequenceurCommunication sequenceur(point, abonne, true);
    abonne->SurReception = [&](uint64_t canal, QByteArray& donnees) {
      sequenceur.DemanderEnvoiDonnees(canal, donnees, 0);
      donnees.clear();
    };
    abonne->SurFermeture = [&](uint64_t) { sequenceur.DemanderArret(true); };
    sequenceur.Initialiser();
    pret = true;
    sequenceur.Boucler();
    sequenceur.Finaliser();
  });
  while (!pret) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sockaddr_storage adresse{};
  socklen_t longueur = 0;
  ASSERT_TRUE(AdresseSocketTube(nom, adresse, longueur));
  const int pair = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  const timeval delai{10, 0};
  ::setsockopt(pair, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  ASSERT_EQ(::connect(pair, reinterpret_cast<sockaddr*>(&adresse), longueur), 0) << errno;
  QByteArray long40000(40000, Qt::Uninitialized);
  for (qsizetype i = 0; i < long40000.size(); ++i) long40000[i] = static_cast<char>(i * 13);
  ASSERT_EQ(::send(pair, long40000.constData(), long40000.size(), 0), long40000.size());
  ASSERT_EQ(::send(pair, "court", 5, 0), 5);
  QList<QByteArray> renvoyes;
  QByteArray tampon(65536, '\0');
  for (int i = 0; i < 2; ++i) {
    const ssize_t n = ::recv(pair, tampon.data(), tampon.size(), 0);
    if (n <= 0) break;
    renvoyes << tampon.left(n);
  }
  ::close(pair);
  fil.join();
  ASSERT_EQ(renvoyes.size(), 2) << abonne->Evenements.join('\n').toStdString();
  EXPECT_EQ(renvoyes[0], long40000);
  EXPECT_EQ(renvoyes[1], "court");
  EXPECT_EQ(abonne->Recus.size(), 2);
  EXPECT_TRUE(abonne->Evenements.filter("erreur").isEmpty()) << abonne->Evenements.join('\n').toStdString();
}

TEST_F(FixtureSequenceur, UnPairDUnAutreProtocoleEstRefuseEtLeCanalFerme) {
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  EcrireTout(Point->Pair, "GET / HTTP/1.1\r\nHost: orq\r\n\r\n");
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2), QStringList({"erreur 2 Tentative de connexion à une application inconnue "
                                                    "(474554202f20485454502f312e310d0a).",
                                                    "fermeture"}));
  EXPECT_TRUE(Abonne->Recus.isEmpty());
}

TEST_F(FixtureSequenceur, UnEnteteAuDelaDuPlafondFermeLeCanalSansRienAllouer) {
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  // A peer announcing 1 GiB before the session: refused on the header alone.
  EcrireTout(Point->Pair, EnteteFlux(1 << 30) + "x");
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2), QStringList({"erreur 2 En-tête de message incorrect.", "fermeture"}));
}

TEST_F(FixtureSequenceur, LePlafondDuCanalSeLeveUneFoisLaSessionOuverte) {
  TReglagesProtocole::DefinirTaillesMaxMessages(1000, 5000);
  auto sequenceur = Creer();
  Abonne->SurReception = [&](uint64_t canal, QByteArray& donnees) {
    if (donnees == "session") sequenceur->DemanderTailleMaxMessages(canal, 1 << 30);  // held to the cap after
  };
  sequenceur->Initialiser();
  EcrireTout(Point->Pair, Encapsule("session") + Encapsule(QByteArray(5000, 'a')) + Encapsule(QByteArray(5001, 'b')));
  sequenceur->Boucler();
  TReglagesProtocole::DefinirTaillesMaxMessages(0, 0);
  ASSERT_EQ(Abonne->Recus.size(), 2);
  EXPECT_EQ(Abonne->Recus[1].size(), 5000);
  EXPECT_EQ(Abonne->Evenements.mid(4), QStringList({"erreur 2 En-tête de message incorrect.", "fermeture"}));
}

// On a server end, the delay for an unauthenticated peer runs from the channel's opening until the peer
// authenticates (the session raises its channel's cap), whatever valid messages it completes meanwhile; on an end
// that serves no login, until its first whole message.
struct TCasDelaiNonAuthentifie {
  const char* Nom;
  QByteArray Envoi;       // what the peer writes once connected
  int MessagesAttendus;   // the delay is looked at once these are received (0: at the opening)
  bool FermeAuDelai;
  bool SansLogin = false;
};

class DelaiNonAuthentifie : public FixtureSequenceur, public ::testing::WithParamInterface<TCasDelaiNonAuthentifie> {};

TEST_P(DelaiNonAuthentifie, LeCanalFermeAuDelaiDeSonOuvertureSaufSessionOuverte) {
  const TCasDelaiNonAuthentifie& cas = GetParam();
  THorlogeFactice horloge;
  // The loop's own timed waits must not move the clock: the test alone does.
  horloge.AvancerPendantLesAttentes(false);
  Point->CoteServeur = true;
  Point->SansLogin = cas.SansLogin;
  auto sequenceur = Creer();
  const int64_t delai = TReglagesProtocole::DelaiTrameNonAuthentifiee();
  bool ouvertJusquAuDelai = false, ouvertApresDelai = false;
  const auto verifier = [&](uint64_t canal) {
    horloge.Avancer(delai - 1);
    sequenceur->VerifierDelais();
    ouvertJusquAuDelai = sequenceur->Canaux().contains(canal);
    horloge.Avancer(1);
    sequenceur->VerifierDelais();
    ouvertApresDelai = sequenceur->Canaux().contains(canal);
    if (ouvertApresDelai) sequenceur->DemanderArret(true);
  };
  Abonne->SurOuverture = [&](uint64_t canal) {
    if (cas.MessagesAttendus == 0) verifier(canal);
  };
  Abonne->SurReception = [&](uint64_t canal, QByteArray& donnees) {
    if (donnees == "session") sequenceur->DemanderTailleMaxMessages(canal, TReglagesProtocole::TailleMaxMessage());
    if (Abonne->Recus.size() == cas.MessagesAttendus) verifier(canal);
  };
  sequenceur->Initialiser();
  ASSERT_GE(Point->Pair, 0);
  EcrireTout(Point->Pair, cas.Envoi);
  sequenceur->Boucler();
  EXPECT_TRUE(ouvertJusquAuDelai);
  EXPECT_EQ(ouvertApresDelai, !cas.FermeAuDelai);
  const QStringList erreurs = Abonne->Evenements.filter(QStringLiteral("erreur"));
  if (cas.FermeAuDelai)
    EXPECT_EQ(erreurs, QStringList{QStringLiteral("erreur 0 ") + SequenceurCommunication_RS_DelaiTrameDepasse.Texte()});
  else
    EXPECT_TRUE(erreurs.isEmpty()) << erreurs.join('\n').toStdString();
  EXPECT_EQ(Abonne->Evenements.count("fermeture"), 1);
  sequenceur->Finaliser();
}

INSTANTIATE_TEST_SUITE_P(
    Cas, DelaiNonAuthentifie,
    ::testing::Values(TCasDelaiNonAuthentifie{"Silencieux", QByteArray(), 0, true},
                      TCasDelaiNonAuthentifie{"UnMessageAcheveSansSession", Encapsule("bonjour"), 1, true},
                      TCasDelaiNonAuthentifie{"TroisMessagesSansSession",
                                              Encapsule("un") + Encapsule("deux") + Encapsule("trois"), 3, true},
                      TCasDelaiNonAuthentifie{"UnMessageAchevePuisUnEntame", Encapsule("un") + EnteteFlux(100) + "ab",
                                              1, true},
                      TCasDelaiNonAuthentifie{"SessionOuverteParLePremierMessage", Encapsule("session"), 1, false},
                      TCasDelaiNonAuthentifie{"SessionOuverteApresUnMessage", Encapsule("un") + Encapsule("session"),
                                              2, false},
                      TCasDelaiNonAuthentifie{"SansLoginSilencieux", QByteArray(), 0, true, true},
                      TCasDelaiNonAuthentifie{"SansLoginUnMessageAcheve", Encapsule("bonjour"), 1, false, true}),
    [](const ::testing::TestParamInfo<TCasDelaiNonAuthentifie>& parametre) { return std::string(parametre.param.Nom); });

// Runs a function on the loop's thread at each of its wakes: a server end wakes at least every 250 ms.
class TParamCommandeEssai : public TParamOperationOverlapped {
 public:
  explicit TParamCommandeEssai(std::function<void()> fonction) : FFonction(std::move(fonction)) {}
  void TraiterFinOperation(int32_t, uint32_t) override { FFonction(); }

 private:
  std::function<void()> FFonction;
};

struct TCasReserveLecture {
  const char* Nom;
  bool Tube;     // the local pipe's server end, else a TCP one
  bool Session;  // the peer's first message opens its session
};

class ReserveLecture : public ::testing::TestWithParam<TCasReserveLecture> {};

// A peer announces a 32 MiB message (under the cap before the session) and sends 200 KiB of it. Before its
// session is open, the server end's read buffer grows with what has arrived (at most about twice it), not with
// the length claimed; once the session is open, the rest of the message is read in one piece.
TEST_P(ReserveLecture, AvantLaSessionLeTamponSuitCeQuiEstArrive) {
  const TCasReserveLecture& cas = GetParam();
  constexpr qsizetype annonce = 32 << 20, envoyes = 200 * 1024;
  const QString nom = QStringLiteral("\\\\.\\pipe\\OrqReserve_%1").arg(::getpid());
  IPtr<IPointDAttacheCanauxCommunication> point;
  uint16_t port = 0;
  if (cas.Tube) {
    point = CreerInterface<TPointDAttacheServeurTubesNommes>(nom, ModeOuverturePremiereInstance | 0x3u, 0u, 4u, 65536u,
                                                             65536u, 50u, QString());
  } else {
    const auto tcp = CreerInterface<communication_essai::TPointDAttacheServeurSocketEssai>();
    port = tcp->PortEcoute();
    point = tcp;
  }
  const auto abonne = CreerInterface<TAbonneSequenceurEssai>();
  TSequenceurCommunication sequenceur(point, abonne, true);
  abonne->SurReception = [&](uint64_t canal, QByteArray& donnees) {
    if (donnees == "session") sequenceur.DemanderTailleMaxMessages(canal, TReglagesProtocole::TailleMaxMessage());
  };
  TSequenceurCommunication::TEtatLecture vu;
  int reveils = 0;
  sequenceur.SetParamCommandes(new TParamCommandeEssai([&] {
    const TSequenceurCommunication::TEtatLecture etat = sequenceur.EtatLecture(abonne->Canal);
    // Once every byte sent has arrived, or after a hundred seconds without them.
    if ((abonne->Canal == CanalInvalide || etat.Recus < TailleEnteteFlux + envoyes) && ++reveils < 400) return;
    if (vu.Tampon == 0) vu = etat;
    sequenceur.DemanderArret(true);
  }));
  sequenceur.Initialiser();
  std::atomic<bool> fini{false};
  std::thread pair([&] {
    sockaddr_storage adresse{};
    socklen_t longueur = sizeof(sockaddr_in);
    if (cas.Tube) {
      AdresseSocketTube(nom, adresse, longueur);
    } else {
      auto& v4 = reinterpret_cast<sockaddr_in&>(adresse);
      v4.sin_family = AF_INET;
      v4.sin_port = htons(port);
      v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    const int s = ::socket(adresse.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(s, reinterpret_cast<sockaddr*>(&adresse), longueur) == 0) {
      EcrireTout(s, (cas.Session ? Encapsule("session") : QByteArray()) + EnteteFlux(annonce) +
                        QByteArray(envoyes, 'x'));
      sequenceur.SignalerCommandes();
    }
    while (!fini) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(s);
  });
  sequenceur.Boucler();
  fini = true;
  pair.join();
  sequenceur.Finaliser();
  sequenceur.DetruireParamCommandes();
  ASSERT_EQ(vu.Recus, TailleEnteteFlux + envoyes) << abonne->Evenements.join('\n').toStdString();
  if (cas.Session) {
    EXPECT_GE(vu.Tampon, TailleEnteteFlux + annonce);
  } else {
    EXPECT_LE(vu.Tampon, 2 * vu.Recus + 2 * qsizetype(TailleLectureFlux));
  }
  EXPECT_TRUE(abonne->Evenements.filter("erreur").isEmpty()) << abonne->Evenements.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cas, ReserveLecture,
                         ::testing::Values(TCasReserveLecture{"TcpSansSession", false, false},
                                           TCasReserveLecture{"TcpSessionOuverte", false, true},
                                           TCasReserveLecture{"TubeSansSession", true, false},
                                           TCasReserveLecture{"TubeSessionOuverte", true, true}),
                         [](const ::testing::TestParamInfo<TCasReserveLecture>& parametre) {
                           return std::string(parametre.param.Nom);
                         });

TEST_F(FixtureSequenceur, UneFinDOperationInconnueDevientUneTrace) {
  auto sequenceur = Creer();
  TOverlapped inconnu;
  Abonne->SurOuverture = [&](uint64_t) { sequenceur->SignalerPtrOverlapped(&inconnu); };
  Abonne->SurReception = [&](uint64_t, QByteArray&) { sequenceur->DemanderArret(true); };
  sequenceur->Initialiser();
  EcrireTout(Point->Pair, Encapsule("stop"));
  sequenceur->Boucler();
  EXPECT_TRUE(Abonne->Evenements.contains(
      "trace {\"Event\":\"Com_Erreur\",\"Message\":\"Signalement inattendu de fin d'opération overlapped\"}"))
      << Abonne->Evenements.join('\n').toStdString();
}

TEST_F(FixtureSequenceur, EnvoisAvecEtSansNumeroDEchange) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) {
    sequenceur->DemanderEnvoiDonnees(canal, "zéro", 0);
    sequenceur->DemanderEnvoiDonnees(canal, "sept", 7);
    sequenceur->DemanderEnvoiDonnees(canal, "moins un", -1);
  };
  Abonne->SurEnvoi = [&](uint64_t, int32_t id) {
    if (id == -1) sequenceur->DemanderArret(true);
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2), QStringList({"envoi 7", "envoi -1", "fermeture"}));
  EXPECT_EQ(LireTout(Point->Pair), Encapsule("zéro") + Encapsule("sept") + Encapsule("moins un"));
}

// Larger than what the socket holds, each write goes out in pieces: the writes of a channel must not mix them.
TEST_F(FixtureSequenceur, DesEcrituresLonguesSimultaneesNeSeMelangentPas) {
  auto sequenceur = Creer();
  QList<QByteArray> messages;
  for (char c = 'a'; c < 'a' + 6; ++c) messages << QByteArray(1 << 20, c);
  int envois = 0;
  Abonne->SurOuverture = [&](uint64_t canal) {
    for (int i = 0; i < messages.size(); ++i) sequenceur->DemanderEnvoiDonnees(canal, messages[i], i + 1);
  };
  Abonne->SurEnvoi = [&](uint64_t, int32_t) {
    if (++envois == messages.size()) sequenceur->DemanderArret(false);
  };
  sequenceur->Initialiser();
  QByteArray recu;
  std::thread pair([&] { recu = LireTout(Point->Pair); });
  sequenceur->Boucler();
  pair.join();
  QByteArray attendu;
  for (const QByteArray& m : messages) attendu += Encapsule(m);
  EXPECT_TRUE(recu == attendu) << recu.size();
  EXPECT_EQ(envois, messages.size());
}

// Small writes go out at once while none of their channel is still on the I/O thread. Larger than the channel's
// small send buffer, one is taken only in part: its rest goes to the I/O thread, the next ones follow it there,
// and once their ends are known a write goes out at once again; a large write always goes there. The bytes come
// in the order asked.
TEST_F(FixtureSequenceur, EcrituresImmediatesEtSurLeFilDEntreesSortiesDansLOrdre) {
  Point->TamponEmission = 2048;
  auto sequenceur = Creer();
  QList<QByteArray> messages;
  for (int i = 0; i < 60; ++i) messages << QByteArray(16000, static_cast<char>('A' + i % 50));
  messages << QByteArray(1 << 20, 'g') << "après";
  Abonne->SurOuverture = [&](uint64_t canal) {
    for (int i = 0; i < 61; ++i) sequenceur->DemanderEnvoiDonnees(canal, messages[i], i + 1);
  };
  Abonne->SurEnvoi = [&](uint64_t canal, int32_t id) {
    if (id == 61) sequenceur->DemanderEnvoiDonnees(canal, messages[61], 62);
    if (id == 62) sequenceur->DemanderArret(false);
  };
  sequenceur->Initialiser();
  QByteArray recu;
  std::thread pair([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the socket fills up meanwhile
    recu = LireTout(Point->Pair);
  });
  sequenceur->Boucler();
  pair.join();
  QStringList envois;
  for (int i = 1; i <= 62; ++i) envois << QStringLiteral("envoi %1").arg(i);
  EXPECT_EQ(Abonne->Evenements.mid(2), envois + QStringList{"fermeture"});
  QByteArray attendu;
  for (const QByteArray& m : messages) attendu += Encapsule(m);
  EXPECT_TRUE(recu == attendu) << recu.size();
}

// A peer gone: the write at once fails with the broken channel, reported and closed, without a signal that would
// end the process.
TEST_F(FixtureSequenceur, UneEcritureVersUnPairPartiEstUneErreurSansSignal) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) {
    ::close(Point->Pair);
    Point->Pair = -1;
    sequenceur->DemanderEnvoiDonnees(canal, "perdu", 4);
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  const QStringList evenements = Abonne->Evenements.mid(2);
  ASSERT_EQ(evenements.size(), 2) << Abonne->Evenements.join('\n').toStdString();
  // The meaning, neither the system's call nor its code.
  EXPECT_EQ(evenements[0], QStringLiteral("erreur 1 Erreur d'écriture : Tube rompu"));
  EXPECT_EQ(evenements[1], "fermeture");
}

// A channel that opens but that its end point cannot describe is released at once, without any event: nobody
// heard of it.
TEST_F(FixtureSequenceur, UnCanalQuiNeSeDecritPasEstLibereSansEvenement) {
  Point->Descriptible = false;
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_TRUE(sequenceur->Canaux().isEmpty());
  EXPECT_EQ(Point->Fermetures, 1);
  EXPECT_EQ(Abonne->Evenements, QStringList({"activation"}));
  sequenceur->Finaliser();
  EXPECT_EQ(Abonne->Evenements, QStringList({"activation", "désactivation"}));
}

// A read that fails for another reason than the end of the stream is an error of the end point's severity, and
// the channel is closed once.
TEST_F(FixtureSequenceur, UneLectureEnEchecEstUneErreurEtFermeLeCanal) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) { sequenceur->DemanderEnvoiDonnees(canal, "jamais lu", 3); };
  Abonne->SurEnvoi = [&](uint64_t, int32_t) {
    // The peer goes with bytes it never read: the channel is reset, its stream does not end.
    ::close(Point->Pair);
    Point->Pair = -1;
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2),
            QStringList({"envoi 3", "erreur 1 Erreur de lecture : " + TexteErreurSysteme(ECONNRESET), "fermeture"}));
}

// An opening that fails is said with its meaning and its channel closed; no other opening replaces it.
TEST_F(FixtureSequenceur, UneOuvertureEnEchecEstSigneeEtSonCanalFerme) {
  Point->CodeOuverture = CodeAccesRefuse;
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements,
            QStringList({"activation", "erreur 0 Erreur de connexion : " + TexteErreurSysteme(EACCES), "fermeture"}));
  EXPECT_TRUE(sequenceur->Canaux().isEmpty());
  EXPECT_EQ(Point->Fermetures, 1);
}

// A read that says it got more bytes than its buffer holds is not believed: a fatal error, and the channel closed
// before anything is delivered.
TEST_F(FixtureSequenceur, UneLectureDePlusQueSonTamponFermeLeCanal) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) { sequenceur->DemanderEnvoiDonnees(canal, "réveil", 1); };
  Abonne->SurEnvoi = [&](uint64_t canal, int32_t) {
    const TSequenceurCommunication::TEtatLecture lecture = sequenceur->EtatLecture(canal);
    ASSERT_NE(lecture.Bloc, nullptr);
    sequenceur->Port().Poster(lecture.Bloc, CodeSucces, static_cast<uint32_t>(lecture.Tampon) + 1);
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  Abonne->Evenements.removeIf([](const QString& e) { return e.startsWith("trace "); });
  EXPECT_EQ(Abonne->Evenements.mid(2),
            QStringList({"envoi 1", "erreur 1 Le nombre d'octets reçus n'est pas correct.", "fermeture"}));
  EXPECT_TRUE(Abonne->Recus.isEmpty());
}

// A write on a channel that cannot take it (its handle no longer good for writing) is an error, but the channel is
// not closed for it: it goes on reading what its peer sends.
TEST_F(FixtureSequenceur, UneEcritureSurUnCanalInvalideLaisseLeCanalOuvert) {
  Point->TubeEnLecture = true;
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) { sequenceur->DemanderEnvoiDonnees(canal, "refusé", 1); };
  Abonne->SurErreur = [&](uint64_t) { EcrireTout(Point->Pair, Encapsule("encore là")); };
  Abonne->SurReception = [&](uint64_t, QByteArray&) { sequenceur->DemanderArret(true); };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2),
            QStringList({"erreur 1 Erreur d'écriture : " + TexteErreurSysteme(EBADF), "réception 10", "fermeture"}));
}

// A channel that its end point fails to release is still closed; the failure is said after the closing.
TEST_F(FixtureSequenceur, UneDeconnexionEnEchecEstSignaleeApresLaFermeture) {
  auto sequenceur = Creer();
  Point->CodeFermeture = CodeAccesRefuse;
  Abonne->SurOuverture = [&](uint64_t canal) { sequenceur->DemanderFermetureCanal(canal, QString(), gecFatale); };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2),
            QStringList({"fermeture", "erreur 0 Erreur de déconnexion : " + TexteErreurSysteme(EACCES)}));
  EXPECT_TRUE(sequenceur->Canaux().isEmpty());
}

TEST_F(FixtureSequenceur, ArretSansForcerAttendLaFinDeLEcriture) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) {
    sequenceur->DemanderEnvoiDonnees(canal, "en cours", 5);
    sequenceur->DemanderArret(false);
    EXPECT_EQ(sequenceur->Canaux().size(), 1);
  };
  Abonne->SurEnvoi = [&](uint64_t, int32_t) {
    sequenceur->DemanderArret(false);  // nothing pending any more: closes
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2), QStringList({"envoi 5", "fermeture"}));
}

TEST_F(FixtureSequenceur, ArretForceAnnuleLEcritureEtFermerDeuxFoisSignaleUneFois) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) {
    sequenceur->DemanderEnvoiDonnees(canal, "annulé", 5);
    sequenceur->DemanderArret(true);
    sequenceur->DemanderFermetureCanal(canal, QString(), gecPonctuelle);
    sequenceur->DemanderEnvoiDonnees(canal, "trop tard", 6);
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2),
            QStringList({"fermeture", "erreur 0 Impossible d'accéder à un canal de communication fermé.",
                         "erreur 0 Impossible d'accéder à un canal de communication fermé."}));
  EXPECT_EQ(Point->Fermetures, 1);
}

TEST_F(FixtureSequenceur, UneRaisonDeFermetureEstSignaleeAvantLaFermeture) {
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) {
    sequenceur->DemanderFermetureCanal(canal, "assez", gecIncompatibilite);
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  EXPECT_EQ(Abonne->Evenements.mid(2), QStringList({"erreur 2 assez", "fermeture"}));
}

TEST_F(FixtureSequenceur, UnSecondSequenceurSurLeMemePointEstRefuse) {
  auto premier = Creer();
  try {
    Creer();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
  }
  EXPECT_TRUE(Point->GetVerrouille());
  premier.reset();
  EXPECT_FALSE(Point->GetVerrouille());
}

TEST_F(FixtureSequenceur, EchecDInitialisationSansActivation) {
  Point->CodeInitialiser = CodeAccesRefuse;
  Point->CodeFinaliser = CodeAccesRefuse;
  auto sequenceur = Creer();
  sequenceur->Initialiser();
  sequenceur->Boucler();
  sequenceur->Finaliser();
  ASSERT_EQ(Abonne->Evenements.size(), 3);
  EXPECT_EQ(Abonne->Evenements[0], "erreur 0 Communication impossible : Permission refusée");
  EXPECT_EQ(Abonne->Evenements[1], "erreur 0 La communication ne s'est pas terminée correctement : Permission refusée");
  EXPECT_EQ(Abonne->Evenements[2], "désactivation");
}

TEST_F(FixtureSequenceur, SansEncapsulationCeQueLAbonneLaisseResteAuxDonnees) {
  auto sequenceur = Creer(false);
  EXPECT_FALSE(sequenceur->EncapsulerMessages());
  QByteArray tout;
  Abonne->SurReception = [&](uint64_t, QByteArray& donnees) {
    // Consumes whole lines only.
    const qsizetype fin = donnees.lastIndexOf('\n');
    tout += donnees.left(fin + 1);
    donnees.remove(0, fin + 1);
    if (tout.endsWith("fin\n")) sequenceur->DemanderArret(true);
  };
  sequenceur->Initialiser();
  std::thread pair([&] {
    for (const char* morceau : {"ligne 1\nlig", "ne 2\n", "fi", "n\n"}) {
      EcrireTout(Point->Pair, morceau);
      std::this_thread::yield();
    }
  });
  sequenceur->Boucler();
  pair.join();
  EXPECT_EQ(tout, "ligne 1\nligne 2\nfin\n");
}

// The actions queued by the proxies, run the way the two threads run them.
class TPileEssai : public TObjetInterfacable,
                   public IAvecPileActionsSequenceurCommunication,
                   public IAvecPileActionsAbonneCommunication {
  ORQ_INTERFACES(TPileEssai, TObjetInterfacable, IAvecPileActionsSequenceurCommunication,
                 IAvecPileActionsAbonneCommunication)
 public:
  TPileEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  ~TPileEssai() override {
    Demandes.Vider(true);
    Evenements.Vider(true);
  }
  void EmpilerAction(TActionSequenceurCommunication* action) override { Demandes.Empiler(action); }
  void EmpilerAction(TActionAbonneCommunication* action) override { Evenements.Empiler(action); }

  TPileObjetsEmpilables Demandes;
  TPileObjetsEmpilables Evenements;
};

void ExecuterDemandes(TPileEssai& pile, TSequenceurCommunication& sequenceur) {
  TObjetEmpilable* objet = nullptr;
  while (pile.Demandes.TryDepiler(objet)) {
    std::unique_ptr<TActionSequenceurCommunication> action(static_cast<TActionSequenceurCommunication*>(objet));
    action->Executer(sequenceur);
  }
}

TEST_F(FixtureSequenceur, LesDemandesEnFilePassentDansLOrdreEtCopientLeursOctets) {
  IPtr<TPileEssai> pile = CreerInterface<TPileEssai>();
  TProxySequenceurCommunication proxy(IPtr<IAvecPileActionsSequenceurCommunication>(pile.get()));
  auto sequenceur = Creer();
  Abonne->SurOuverture = [&](uint64_t canal) {
    QByteArray octets("original");
    QString raison("fin demandée");
    proxy.DemanderEnvoiDonnees(canal, octets, 0);
    proxy.DemanderFermetureCanal(canal, raison, gecPonctuelle);
    octets[0] = 'X';
    raison[0] = 'X';
    ExecuterDemandes(*pile, *sequenceur);
  };
  sequenceur->Initialiser();
  sequenceur->Boucler();
  // The send was started, then the close cancelled it.
  EXPECT_EQ(Abonne->Evenements.mid(2), QStringList({"erreur 0 fin demandée", "fermeture"}));
  const QByteArray recu = LireTout(Point->Pair);
  EXPECT_TRUE(recu.isEmpty() || recu == Encapsule("original")) << recu.constData();
}

TEST(PilesActionsCommunication, DemandesAnnuleesAvantLeurExecution) {
  IPtr<TPileEssai> pile = CreerInterface<TPileEssai>();
  TProxySequenceurCommunication proxy(IPtr<IAvecPileActionsSequenceurCommunication>(pile.get()));
  QByteArray octets("abc");
  // Bytes over the caller's own memory are copied: changing that memory after the request changes nothing.
  char brut[] = "abc";
  const QByteArray autourDuBrut = QByteArray::fromRawData(brut, 3);
  proxy.DemanderEnvoiDonnees(3, octets, 12);
  proxy.DemanderEnvoiDonnees(4, octets, 0);
  proxy.DemanderEnvoiDonnees(5, autourDuBrut, 0);
  proxy.DemanderFermetureCanal(3, "raison", gecFatale);
  proxy.DemanderArret(true);
  octets[0] = 'z';
  brut[0] = 'z';
  IPtr<TAbonneSequenceurEssai> abonne = CreerInterface<TAbonneSequenceurEssai>();
  int nombre = 0;
  TObjetEmpilable* objet = nullptr;
  while (pile->Demandes.TryDepiler(objet)) {
    std::unique_ptr<TActionSequenceurCommunication> action(static_cast<TActionSequenceurCommunication*>(objet));
    if (auto* envoi = dynamic_cast<TActionDemanderEnvoiDonnees*>(action.get())) {
      EXPECT_EQ(envoi->FDonnees, "abc");
    }
    action->Annuler(abonne.get());
    ++nombre;
  }
  EXPECT_EQ(nombre, 5);
  EXPECT_EQ(abonne->Evenements, QStringList({"erreur 0 La communication a dû être interrompue."}));
}

TEST(PilesActionsCommunication, EvenementsRejouesDansLOrdreAvecLeursCopies) {
  IPtr<TPileEssai> pile = CreerInterface<TPileEssai>();
  IPtr<IAbonneCommunication> proxy =
      CreerProxyAbonneCommunication(IPtr<IAvecPileActionsAbonneCommunication>(pile.get()));
  QString nom = QStringLiteral("canal");
  QString message = QStringLiteral("erreur");
  QByteArray donnees("octets reçus");
  proxy->TraiterActivation();
  proxy->TraiterOuvertureCanal(8, nom);
  proxy->TraiterReceptionDonnees(8, donnees);
  EXPECT_TRUE(donnees.isEmpty());
  donnees = "encore";
  proxy->TraiterReceptionDonnees(8, donnees);
  EXPECT_TRUE(donnees.isEmpty());
  proxy->TraiterErreur(8, message, gecFatale);
  proxy->TraiterEnvoiDonnees(8, 3);
  proxy->TraiterTrace(message);
  proxy->TraiterFermetureCanal(8);
  proxy->TraiterDesactivation();
  // The strings are the actions' own: they share nothing with the ones given.
  auto* ouverture = static_cast<TActionTraiterOuvertureCanal*>(pile->Evenements.Premier()->Suivant());
  EXPECT_NE(ouverture->FNomCanal.constData(), nom.constData());
  nom[0] = 'X';
  message.clear();
  IPtr<TAbonneSequenceurEssai> abonne = CreerInterface<TAbonneSequenceurEssai>();
  TObjetEmpilable* objet = nullptr;
  while (pile->Evenements.TryDepiler(objet)) {
    std::unique_ptr<TActionAbonneCommunication> action(static_cast<TActionAbonneCommunication*>(objet));
    action->Executer(abonne.get());
  }
  EXPECT_EQ(abonne->Evenements,
            QStringList({"activation", "ouverture canal", "réception 13", "réception 6", "erreur 1 erreur",
                         "envoi 3", "trace erreur", "fermeture", "désactivation"}));
}

}  // namespace
