// The communication service with its real thread, and remote calls between interlocutors over real sockets on
// 127.0.0.1 and local channels, in this process (two services, two communication threads). The calls to another
// process are in the Communication suite: ThreadSanitizer does not follow a process that forks while its threads
// run.

#include "Communication/CommunicationEssai.h"

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/SequenceurCommunication.h"
#include "Communication/TramesCommunication.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "support/MessageLeve.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <poll.h>
#include <thread>

using namespace communication_essai;

namespace {

class TAbonneReel : public TObjetInterfacable, public IAbonneCommunication {
  ORQ_INTERFACES(TAbonneReel, TObjetInterfacable, IAbonneCommunication)

 public:
  TAbonneReel() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void TraiterActivation() override { Lignes << QStringLiteral("activation"); }
  void TraiterDesactivation() override { Lignes << QStringLiteral("désactivation"); }
  void TraiterOuvertureCanal(uint64_t, const QString&) override { Lignes << QStringLiteral("ouverture"); }
  void TraiterFermetureCanal(uint64_t) override { Lignes << QStringLiteral("fermeture"); }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t canal, QByteArray& donnees) override {
    if (SurReception) SurReception(canal, donnees);
  }
  void TraiterErreur(uint64_t canal, const QString& message, TypeGraviteErreurCommunication gravite) override {
    Lignes << QStringLiteral("erreur %1 %2 %3").arg(static_cast<int64_t>(canal)).arg(gravite).arg(message);
  }
  void TraiterTrace(const QString&) override {}
  QStringList Lignes;
  std::function<void(uint64_t, QByteArray&)> SurReception;
};

// A channel over a socket pair, whose other end (Pair) the test holds as the peer. With enPanne, the description
// of the channel fails: the exception ends the communication thread.
class TPointDAttachePaire : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttachePaire, TObjetInterfacable, IPointDAttacheCanauxCommunication)

 public:
  explicit TPointDAttachePaire(bool enPanne) : TObjetInterfacable(TLiberation::AuDernierRelease), FEnPanne(enPanne) {}
  ~TPointDAttachePaire() override {
    if (Pair >= 0) ::close(Pair);
  }
  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return false; }
  int32_t Initialiser(uint64_t port) override {
    FPort = TPortTerminaison::PortDepuisHandle(port);
    return 0;
  }
  int32_t Finaliser() override { return 0; }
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
    if (FEnPanne) throw Exception(QStringLiteral("panne de description"));
    description = QStringLiteral("paire");
    return true;
  }
  int32_t FermerCanal(THandleCanal canal) override { return FPort->Fermer(canal); }
  bool EstEnModeMessage() override { return false; }
  void CompleterMessageErreur(QString&, int32_t) override {}
  bool EstErreurFatale(int32_t) override { return true; }

  std::atomic<int> Pair{-1};

 private:
  bool FEnPanne;
  bool FVerrouille = false;
  bool FOuvert = false;
  TPortTerminaison* FPort = nullptr;
};

TEST(Concurrence, UnThreadDeCommunicationMortDUneExceptionLeSignale) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  {
    const auto connecteur = CreerInterface<TConnecteurPointDAttacheEssai>(
        attente, IPtr<IPointDAttacheCanauxCommunication>(CreerInterface<TPointDAttachePaire>(true)), nullptr);
    const auto abonne = CreerInterface<TAbonneReel>();
    connecteur->GetInvocateurAbonnes()->AjouterAbonne(abonne.get());
    connecteur->ChangerActivation(true);
    AttendreQue(attente, [&] { return abonne->Lignes.contains(QStringLiteral("désactivation")); });
    EXPECT_EQ(abonne->Lignes, (QStringList{"activation", "erreur -1 0 panne de description", "désactivation"}));
    EXPECT_FALSE(connecteur->GetActif());
    EXPECT_FALSE(connecteur->Service()->GetActif());
  }
}

// The answers a subscriber sends while a batch of received messages is replayed leave together after it, in
// order; one that waits inside an event for the echo of what it sent earlier in the batch gets it: the wait sends
// what was held.
TEST(Concurrence, LesEnvoisDUnLotDeMessagesPartentDansLOrdreMemeSiUnAbonneAttendDedans) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  const auto point = CreerInterface<TPointDAttachePaire>(false);
  const auto connecteur = CreerInterface<TConnecteurPointDAttacheEssai>(
      attente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr);
  const auto abonne = CreerInterface<TAbonneReel>();
  connecteur->GetInvocateurAbonnes()->AjouterAbonne(abonne.get());
  QList<QByteArray> recus;
  bool echoAttendu = false;
  abonne->SurReception = [&](uint64_t canal, QByteArray& donnees) {
    recus << donnees;
    if (donnees.startsWith("r-")) return;
    QByteArray reponse = "r-" + donnees;
    connecteur->DemanderEnvoiDonnees(canal, reponse, 0);
    if (donnees == "deux") {
      QElapsedTimer ecoule;
      ecoule.start();
      AttendreQue(attente, [&] { return recus.contains("r-un") || ecoule.elapsed() > 10000; });
      echoAttendu = recus.contains("r-un");
    }
  };
  connecteur->ChangerActivation(true);
  // The peer sends three messages in one write, then echoes whatever comes until the channel closes.
  std::thread pair([&] {
    while (point->Pair.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int s = point->Pair.load();
    QByteArray messages;
    for (const char* m : {"un", "deux", "trois"}) {
      QByteArray message(m);
      EncapsulerMessage(message);
      messages += message;
    }
    if (::write(s, messages.constData(), static_cast<size_t>(messages.size())) != messages.size()) return;
    char tampon[4096];
    ssize_t n;
    while ((n = ::read(s, tampon, sizeof tampon)) > 0)
      if (::write(s, tampon, static_cast<size_t>(n)) != n) return;
  });
  QElapsedTimer ecoule;
  ecoule.start();
  AttendreQue(attente, [&] { return recus.size() == 6 || ecoule.elapsed() > 10000; });
  connecteur->ChangerActivation(false);
  pair.join();
  EXPECT_TRUE(echoAttendu);
  EXPECT_EQ(recus, (QList<QByteArray>{"un", "deux", "trois", "r-un", "r-deux", "r-trois"}));
  connecteur->Detacher();
}

TEST(Concurrence, AppelsDistantsSurTubeLocalEtSurTcp) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    IPtr<IConnecteurServiceCommunication> cServeur;
    IPtr<IConnecteurServiceCommunication> cClient;
    IPtr<TConnecteurClientSocket> socket;
    if (tcp) {
      const auto point = CreerInterface<TPointDAttacheServeurSocketEssai>();
      cServeur = CreerInterface<TConnecteurPointDAttacheEssai>(
          attente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr);
      const sockaddr_storage adresse =
          ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(point->PortEcoute()));
      socket = CreerInterface<TConnecteurClientSocket>(attente, adresse, nullptr, 17);
      cClient = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    } else {
      const QString nom = NomTubeEssai();
      cServeur = CreerInterface<TConnecteurServeurTubesNommes>(attente, nom, nullptr, 17, ModeOuvertureServeurTube, 0);
      cClient = CreerInterface<TConnecteurClientTubeNomme>(attente, nom, nullptr, 17, AccesClientTube, 0);
    }
    {
      TBout serveur(attente, cServeur, RoleServeurEssai);
      const auto service = CreerInterface<TServiceCalculEssai>(serveur.X.get());
      TBout client(attente, cClient, RoleClientEssai);
      serveur.Connecteur->ChangerActivation(true);
      client.Connecteur->ChangerActivation(true);
      TListeProxiesServicesInvocables liste;
      const IPtr<IServiceCalculEssai> distant = ServiceDistant(client, RoleServeurEssai, liste);
      // Calls go under the session key: none yet, none leaves; then both ends key their channel with one secret.
      EXPECT_EQ(MessageLeve<Exception>([&] { distant->Doubler(1); }), QStringLiteral("Clé de chiffrement non définie."));
      const IPtr<IInterlocuteur> imageServeur = InterlocuteurDeRole(client.I(), RoleServeurEssai);
      IPtr<IInterlocuteur> imageClient;
      AttendreQue(attente, [&] { return bool(imageClient = InterlocuteurDeRole(serveur.I(), RoleClientEssai)); });
      ASSERT_TRUE(imageServeur && imageClient);
      ExigerSecretChiffrement(imageServeur, QByteArray("secret partagé"));
      ExigerSecretChiffrement(imageClient, QByteArray("secret partagé"));
      EXPECT_EQ(distant->Doubler(21), 42);
      const QByteArray gros(300000, 'z');  // several reads, and compressed
      EXPECT_EQ(distant->Renvoyer(gros), gros);
      if (socket) {
        // A new address on a connected connector: the old connection is stopped before the new service comes.
        const IPtr<IServiceCommunication> ancien = socket->Service();
        socket->SetAdresse(socket->GetAdresse());
        EXPECT_FALSE(ancien->GetActif());
        EXPECT_NE(socket->Service().get(), ancien.get());
        EXPECT_FALSE(socket->Service()->EstActif());
      }
      liste.Vider();
      client.X->Liberer();
      client.X = nullptr;
      serveur.X->Liberer();
      serveur.X = nullptr;
    }
    EXPECT_FALSE(cServeur->GetActif());
    EXPECT_FALSE(cClient->GetActif());
  }
}

TEST(Concurrence, UnSecondServeurSurUnTubeServiNeSActivePas) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  const QString nom = NomTubeEssai();
  const auto premier = CreerInterface<TConnecteurServeurTubesNommes>(attente, nom, nullptr, 17, ModeOuvertureServeurTube, 0);
  const auto second = CreerInterface<TConnecteurServeurTubesNommes>(attente, nom, nullptr, 17, ModeOuvertureServeurTube, 0);
  premier->ChangerActivation(true);
  EXPECT_TRUE(premier->GetActif());
  // The name is taken when the end point starts: the second activation itself fails, with the reason.
  const auto abonne = CreerInterface<TAbonneReel>();
  second->GetInvocateurAbonnes()->AjouterAbonne(abonne.get());
  QString raison;
  try {
    second->ChangerActivation(true);
  } catch (const Exception& erreur) {
    raison = erreur.Message();
  }
  EXPECT_TRUE(raison.contains(QStringLiteral("Communication impossible"))) << raison.toStdString();
  EXPECT_FALSE(second->GetActif());
  EXPECT_FALSE(abonne->Lignes.contains(QStringLiteral("activation"))) << abonne->Lignes.join('|').toStdString();
  EXPECT_TRUE(premier->GetActif());
  premier->Detacher();
  second->Detacher();
}

// A listening socket on 127.0.0.1 whose queue of connections is full: a further connection stays pending.
struct TEcouteSatureeEssai {
  int Ecoute = -1;
  QList<int> Remplissage;
  uint16_t Port = 0;
  TEcouteSatureeEssai() {
    Ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    if (::bind(Ecoute, reinterpret_cast<sockaddr*>(&adresse), longueur) != 0 || ::listen(Ecoute, 0) != 0 ||
        ::getsockname(Ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
      return;
    Port = ntohs(adresse.sin_port);
    for (int i = 0; i < 4; ++i) {
      const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      (void)::connect(s, reinterpret_cast<sockaddr*>(&adresse), longueur);
      Remplissage.append(s);
    }
  }
  ~TEcouteSatureeEssai() {
    for (const int s : std::as_const(Remplissage)) ::close(s);
    if (Ecoute >= 0) ::close(Ecoute);
  }
};

TEST(Concurrence, UnConnecteurArreteSansAttendreSaConnexionEnCours) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  TEcouteSatureeEssai ecoute;
  ASSERT_NE(ecoute.Port, 0);
  const auto socket = CreerInterface<TConnecteurClientSocket>(
      attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(ecoute.Port)), nullptr, 17);
  const auto connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
  const auto abonne = CreerInterface<TAbonneReel>();
  connecteur->GetInvocateurAbonnes()->AjouterAbonne(abonne.get());
  connecteur->ChangerActivation(true);
  AttendreDelai(attente, 200, 20);
  // Still connecting: neither opened nor refused.
  EXPECT_EQ(abonne->Lignes, QStringList{QStringLiteral("activation")});
  QElapsedTimer ecoule;
  ecoule.start();
  connecteur->ChangerActivation(false);
  EXPECT_LT(ecoule.elapsed(), 5000);
  EXPECT_FALSE(connecteur->GetActif());
  // The attempt given up never opened: it is neither reported closed nor reported as a failure.
  EXPECT_EQ(abonne->Lignes, (QStringList{"activation", "désactivation"}));
  connecteur->Detacher();
}

}  // namespace

namespace {

// The system's tick count moved forward on demand: waits stay real, the delays of the server end are crossed at once.
class THorlogeDecalee final : public IHorloge {
 public:
  THorlogeDecalee() : FSysteme(Horloge()), FPrecedente(DefinirHorloge(this)) {}
  ~THorlogeDecalee() override { DefinirHorloge(FPrecedente); }
  int64_t TickCount() override { return FSysteme.TickCount() + FDecalage.load(); }
  TDateTime Maintenant() override { return FSysteme.Maintenant(); }
  bool Attendre(std::condition_variable& cv, std::unique_lock<std::mutex>& verrou, uint32_t delaiMs,
                const std::function<bool()>& pret) override {
    return FSysteme.Attendre(cv, verrou, delaiMs, pret);
  }
  void Avancer(int64_t ms) { FDecalage += ms; }

 private:
  IHorloge& FSysteme;  // the clock in force before
  IHorloge* FPrecedente;
  std::atomic<int64_t> FDecalage{0};
};

// The process's virtual size in KiB, from /proc/self/status.
int64_t TailleVirtuelleKo() {
  QFile statut(QStringLiteral("/proc/self/status"));
  if (!statut.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& ligne : statut.readAll().split('\n'))
    if (ligne.startsWith("VmSize:")) return ligne.mid(7).trimmed().split(' ').first().toLongLong();
  return -1;
}

// A client socket connected to 127.0.0.1:port, or -1.
int ConnecterEssai(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s < 0 || ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  return s;
}

// True once the server has closed the connection (end of stream; what it sent before is read and dropped).
bool FermeeParLeServeur(int s) {
  char tampon[4096];
  for (;;) {
    const ssize_t lus = ::recv(s, tampon, sizeof tampon, MSG_DONTWAIT);
    if (lus == 0) return true;
    if (lus < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

// The server tells its subscribers of a close before the peer's end of the socket sees it: wait for the end of the
// stream (up to 10 s) before reading it.
bool FermeeParLeServeurSousPeu(int s) {
  pollfd attendu{s, POLLIN | POLLRDHUP, 0};
  ::poll(&attendu, 1, 10000);
  return FermeeParLeServeur(s);
}

}  // namespace

// A server end bounds what an unauthenticated peer costs: 50 connections that hold a stream header claiming 64 MiB
// cost a read buffer each, not the claimed length, and they are closed, with a silent one and a console that
// completed its first messages but never logged in, once the delay has passed since their opening.
TEST(Concurrence, UnServeurFermeLesConnexionsNonAuthentifieesEtNeReserveRienPourUnEnteteSeul) {
  TFinServices fin;
  THorlogeDecalee horloge;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  const auto point = CreerInterface<TPointDAttacheServeurSocketEssai>();
  const IPtr<IConnecteurServiceCommunication> connecteur = CreerInterface<TConnecteurPointDAttacheEssai>(
      attente, IPtr<IPointDAttacheCanauxCommunication>(point.get()), nullptr);
  const auto abonne = CreerInterface<TAbonneReel>();
  connecteur->GetInvocateurAbonnes()->AjouterAbonne(abonne.get());
  {
    TBout serveur(attente, connecteur, RoleServeurEssai);
    connecteur->ChangerActivation(true);
    const auto compter = [&](const QString& debut) {
      return std::count_if(abonne->Lignes.cbegin(), abonne->Lignes.cend(),
                           [&](const QString& l) { return l.startsWith(debut); });
    };
    // A console that announces its routes and then stays idle, not logged in. It connects before the measure:
    // its threads' stacks and allocation arenas are not what the headers cost.
    const auto socket = CreerInterface<TConnecteurClientSocket>(
        attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(point->PortEcoute())), nullptr, 17);
    TBout sage(attente, Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get())),
               RoleClientEssai);
    sage.Connecteur->ChangerActivation(true);
    AttendreQue(attente, [&] { return bool(InterlocuteurDeRole(serveur.I(), RoleClientEssai)); }, 20);
    const int64_t avant = TailleVirtuelleKo();
    ASSERT_GT(avant, 0);
    constexpr int NombreEntetes = 50;
    QList<int> entetes;
    const QByteArray entete = EnteteFlux(64 << 20) + "x";
    for (int i = 0; i < NombreEntetes; ++i) {
      const int s = ConnecterEssai(point->PortEcoute());
      ASSERT_GE(s, 0);
      ASSERT_EQ(::send(s, entete.constData(), static_cast<size_t>(entete.size()), MSG_NOSIGNAL), entete.size());
      entetes.append(s);
    }
    const int silencieux = ConnecterEssai(point->PortEcoute());
    ASSERT_GE(silencieux, 0);
    AttendreQue(attente, [&] { return compter(QStringLiteral("ouverture")) == NombreEntetes + 2; }, 20);
    // Every header has been read by now: each asked for at most one read's worth.
    AttendreDelai(attente, 300, 20);
    const int64_t apres = TailleVirtuelleKo();
    EXPECT_LT(apres - avant, 100 * 1024) << avant << " -> " << apres << " Kio";
    EXPECT_EQ(compter(QStringLiteral("fermeture")), 0) << abonne->Lignes.join('|').toStdString();
    for (const int s : std::as_const(entetes)) EXPECT_FALSE(FermeeParLeServeur(s));

    horloge.Avancer(TReglagesProtocole::DelaiTrameNonAuthentifiee());
    AttendreQue(attente, [&] { return compter(QStringLiteral("fermeture")) >= NombreEntetes + 2; }, 20);
    for (const int s : std::as_const(entetes)) EXPECT_TRUE(FermeeParLeServeurSousPeu(s));
    EXPECT_TRUE(FermeeParLeServeurSousPeu(silencieux));
    // The server's interlocutor forgets the console whose channel went.
    AttendreQue(attente, [&] { return !InterlocuteurDeRole(serveur.I(), RoleClientEssai); }, 20);
    EXPECT_EQ(compter(QStringLiteral("fermeture")), NombreEntetes + 2) << abonne->Lignes.filter(QStringLiteral("erreur")).join('|').toStdString();
    EXPECT_EQ(compter(QStringLiteral("erreur")), NombreEntetes + 2);
    for (const QString& ligne : std::as_const(abonne->Lignes))
      if (ligne.startsWith(QStringLiteral("erreur"))) {
        EXPECT_TRUE(ligne.endsWith(SequenceurCommunication_RS_DelaiTrameDepasse.Texte())) << ligne.toStdString();
      }
    for (const int s : std::as_const(entetes)) ::close(s);
    ::close(silencieux);
    sage.X->Liberer();
    sage.X = nullptr;
    sage.Connecteur->ChangerActivation(false);
    sage.Connecteur->Detacher();
    serveur.X->Liberer();
    serveur.X = nullptr;
  }
  connecteur->ChangerActivation(false);
  connecteur->Detacher();
}

namespace {

// One console and its server over TCP in this process: a server end, a client connector, their interlocutors and
// a remote service, each with its own wait.
struct TConsoleEssai {
  IPtr<IAttente> Attente = IPtr<IAttente>(CreerInterface<TAttenteApplicationConsole>());
  IPtr<TPointDAttacheServeurSocketEssai> Point = CreerInterface<TPointDAttacheServeurSocketEssai>();
  IPtr<IConnecteurServiceCommunication> CServeur = CreerInterface<TConnecteurPointDAttacheEssai>(
      Attente, IPtr<IPointDAttacheCanauxCommunication>(Point.get()), nullptr);
  IPtr<TConnecteurClientSocket> Socket = CreerInterface<TConnecteurClientSocket>(
      Attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(Point->PortEcoute())), nullptr, 17);
  IPtr<IConnecteurServiceCommunication> CClient =
      Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(Socket.get()));
  std::unique_ptr<TBout> Serveur = std::make_unique<TBout>(Attente, CServeur, RoleServeurEssai);
  IPtr<TServiceCalculEssai> Service = CreerInterface<TServiceCalculEssai>(Serveur->X.get());
  std::unique_ptr<TBout> Client = std::make_unique<TBout>(Attente, CClient, RoleClientEssai);
  TListeProxiesServicesInvocables Liste;
  IPtr<IServiceCalculEssai> Distant;

  void Demarrer() {
    CServeur->ChangerActivation(true);
    CClient->ChangerActivation(true);
    Distant = ServiceDistant(*Client, RoleServeurEssai, Liste);
    IPtr<IInterlocuteur> imageClient;
    AttendreQue(Attente, [&] { return bool(imageClient = InterlocuteurDeRole(Serveur->I(), RoleClientEssai)); });
    ExigerSecretChiffrement(InterlocuteurDeRole(Client->I(), RoleServeurEssai), QByteArray("secret"));
    ExigerSecretChiffrement(imageClient, QByteArray("secret"));
  }
  // Stops the client then the server, as a console that closes; true when both stopped in a bounded time.
  bool Arreter() {
    QElapsedTimer ecoule;
    ecoule.start();
    Distant = nullptr;
    Liste.Vider();
    CClient->ChangerActivation(false);
    CServeur->ChangerActivation(false);
    Client.reset();
    Serveur.reset();
    Service = nullptr;
    CClient->Detacher();
    CServeur->Detacher();
    return ecoule.elapsed() < 2 * DelaiArretServiceCommunication && !CClient->GetActif() && !CServeur->GetActif();
  }
};

}  // namespace

// Two consoles alive in one process, each with its connections and its own wait, start, call and stop cleanly,
// one after the other and each within its bound.
TEST(Concurrence, DeuxConsolesDansUnProcessusDemarrentEtSArretentProprement) {
  TFinServices fin;
  auto premiere = std::make_unique<TConsoleEssai>();
  auto seconde = std::make_unique<TConsoleEssai>();
  premiere->Demarrer();
  seconde->Demarrer();
  EXPECT_EQ(premiere->Distant->Doubler(4), 8);
  EXPECT_EQ(seconde->Distant->Doubler(5), 10);
  EXPECT_TRUE(premiere->Arreter());
  // The second still works once the first has gone.
  EXPECT_EQ(seconde->Distant->Doubler(6), 12);
  EXPECT_TRUE(seconde->Arreter());
  premiere.reset();
  seconde.reset();
}
