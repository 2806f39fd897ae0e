// Remote calls to a peer program started by the test, over TCP on 127.0.0.1 and over a local channel: keyed on
// both ends, and the peer killed in the middle of a call.

#include "Communication/CommunicationEssai.h"

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Interlocuteurs/UtilitaireInterlocuteursDistants.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "support/MessageLeve.h"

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
  IPtr<IAttente> Attente;
  QProcess Processus;
  QString Annonce;
  TPairEssai(const IPtr<IAttente>& attente, const QStringList& arguments) : Attente(attente) {
    Processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Processus.start(QStringLiteral(ORQ_PAIR_COMMUNICATION), arguments);
    Annonce = LireLigne();
  }
  ~TPairEssai() {
    Processus.kill();
    Processus.waitForFinished(30000);
  }
  // Waits in the wait service, as every wait of this side does: it runs the communication service's processing
  // steps, which send what this side still owes the peer (its own routes' announcement may leave at the step after
  // the one in which the peer's arrived) and serve the peer's calls.
  QString LireLigne() {
    QElapsedTimer ecoule;
    ecoule.start();
    AttendreQue(Attente, [&] {
      if (!Processus.canReadLine()) Processus.waitForReadyRead(0);
      return Processus.canReadLine() || ecoule.elapsed() > 30000;
    }, 20);
    return Processus.canReadLine() ? QString::fromUtf8(Processus.readLine()).trimmed() : QString();
  }
};

TEST(CommunicationEntreProcessus, AppelsDistantsEtMortDuPair) {
  TFinServices fin;
  const IPtr<IAttente> attente(CreerInterface<TAttenteApplicationConsole>());
  const QByteArray secret("secret de session");
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    const QString nom = NomTubeEssai();
    TPairEssai pair(attente, tcp ? QStringList{QStringLiteral("tcp"), QString::fromUtf8(secret)}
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
