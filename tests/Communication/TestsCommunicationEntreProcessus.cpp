// Remote calls to a peer program started by the test, over TCP on 127.0.0.1 and over a local channel: keyed on
// both ends, and the peer killed in the middle of a call.

#include "Communication/CommunicationEssai.h"

#include "Application/ServicesApplication.h"
#include "Communication/InvocateurInterlocuteur.h"
#include "Communication/UtilitaireInterlocuteursDistants.h"
#include "Reseau/PointDAttacheSockets.h"
#include "support/MessageLeve.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using namespace communication_essai;

namespace {

// The peer program, started on a TCP end point or a local channel; the first line it prints says it is ready.
struct TPairEssai {
  QProcess Processus;
  QString Annonce;
  explicit TPairEssai(const QStringList& arguments) {
    Processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Processus.start(QStringLiteral(ORQ_PAIR_COMMUNICATION), arguments);
    Annonce = LireLigne();
  }
  ~TPairEssai() {
    Processus.kill();
    Processus.waitForFinished(30000);
  }
  // The peer may call this side while it answers (keying the channel does): the wait keeps serving this side's
  // events, or the two would wait for each other.
  QString LireLigne() {
    QElapsedTimer ecoule;
    ecoule.start();
    while (!Processus.canReadLine()) {
      if (ecoule.elapsed() > 30000) return QString();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      Processus.waitForReadyRead(20);
    }
    return QString::fromUtf8(Processus.readLine()).trimmed();
  }
};

TEST(CommunicationEntreProcessus, AppelsDistantsEtMortDuPair) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  const QByteArray secret("secret de session");
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    const QString nom = NomTubeEssai();
    TPairEssai pair(tcp ? QStringList{QStringLiteral("tcp"), QString::fromUtf8(secret)}
                        : QStringList{QStringLiteral("tube"), nom, QString::fromUtf8(secret)});
    IPtr<IConnecteurServiceCommunication> connecteur;
    if (tcp) {
      ASSERT_TRUE(pair.Annonce.startsWith(QStringLiteral("port "))) << pair.Annonce.toStdString();
      const auto socket = CreerInterface<TConnecteurClientSocket>(
          attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:") + pair.Annonce.mid(5)), nullptr, 17);
      connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    } else {
      ASSERT_EQ(pair.Annonce, QStringLiteral("pret"));
      connecteur = CreerInterface<TConnecteurClientTubeNomme>(attente, nom, nullptr, 17, AccesClientTube, 0);
    }
    TBout client(attente, connecteur, RoleClientEssai);
    client.Connecteur->ChangerActivation(true);
    TListeProxiesServicesInvocables liste;
    const IPtr<IServiceCalculEssai> distant = ServiceDistant(client, RoleServeurEssai, liste);
    ExigerSecretChiffrement(InterlocuteurDeRole(client.I(), RoleServeurEssai), secret);
    ASSERT_EQ(pair.LireLigne(), QStringLiteral("chiffre"));
    EXPECT_EQ(distant->Doubler(21), 42);
    const QByteArray gros(100000, 'q');
    EXPECT_EQ(distant->Renvoyer(gros), gros);
    // The peer dies in the middle of a call: the caller is told the channel closed.
    const qint64 pid = pair.Processus.processId();
    std::thread tueur([pid] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ::kill(static_cast<pid_t>(pid), SIGKILL);
    });
    EXPECT_EQ(MessageLeve<Exception>([&] { distant->Bloquer(); }), QStringLiteral("Le canal de communication a été fermé."));
    tueur.join();
    liste.Vider();
  }
}

}  // namespace
