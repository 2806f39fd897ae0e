// A file shown in the file manager: the desktop's file manager is asked over the session bus, played here by a
// private bus and an object that notes what it is asked.
#include "Application/Systeme/ProcessusExterne.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace essai_gestionnaire_fichiers {

// A virtual object receives the calls made on its path without declaring an interface. The calls
// arrive on FFil while the test reads from its own thread, hence the mutex around the list.
class TGestionnaireFichiersFactice : public QDBusVirtualObject {
 public:
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override {
    // Returning false tells Qt that the call was not handled, and the caller gets an error.
    if (message.member() != QLatin1String("ShowItems")) return false;
    {
      // The request is noted before the reply goes out, so a caller that has its answer is sure to
      // find it in Demandes(). The lock is released before sending.
      QMutexLocker verrou(&FVerrou);
      FDemandes << message.arguments().value(0).toStringList().join(QLatin1Char(';')) + QLatin1Char('|') +
                       message.arguments().value(1).toString();
    }
    connexion.send(message.createReply());
    return true;
  }
  QString introspect(const QString&) const override { return {}; }
  QStringList Demandes() {
    QMutexLocker verrou(&FVerrou);
    return FDemandes;
  }

 private:
  QMutex FVerrou;
  QStringList FDemandes;
};

class GestionnaireFichiers : public ::testing::Test {
 protected:
  // googletest runs TearDown even after a skip or a failed assertion here, so TearDown must cope
  // with a daemon, a thread or a manager that was never started.
  void SetUp() override {
    const QString demon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (demon.isEmpty()) GTEST_SKIP() << "dbus-daemon absent";
    ASSERT_TRUE(FDossier.isValid());
    // With --nofork the daemon stays our direct child, so kill() reaches it; --print-address makes
    // it write its address on standard output.
    FDemon.start(demon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                         QStringLiteral("--address=unix:path=") + FDossier.filePath(QStringLiteral("bus"))});
    ASSERT_TRUE(FDemon.waitForStarted(5000));
    // Ends with a full line, or when 5 seconds pass without output; the address is then empty and
    // the assertion fails.
    while (!FDemon.canReadLine() && FDemon.waitForReadyRead(5000)) {
    }
    FAdresse = QString::fromUtf8(FDemon.readLine()).trimmed();
    ASSERT_FALSE(FAdresse.isEmpty());
  }
  void TearDown() override {
    QDBusConnection::disconnectFromBus(QStringLiteral("essai-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("essai-gestionnaire"));
    // The thread is stopped before the manager is deleted, because the object belongs to that
    // thread and could still be handling a call.
    if (FFil.isRunning()) {
      FFil.quit();
      FFil.wait();
    }
    delete FGestionnaire;
    FDemon.kill();
    FDemon.waitForFinished();
  }
  // The file manager answers from a thread of its own, as another program would while the caller blocks.
  void DemarrerGestionnaire() {
    QDBusConnection connexion = QDBusConnection::connectToBus(FAdresse, QStringLiteral("essai-gestionnaire"));
    ASSERT_TRUE(connexion.isConnected());
    FGestionnaire = new TGestionnaireFichiersFactice;
    FFil.start();
    FGestionnaire->moveToThread(&FFil);
    ASSERT_TRUE(connexion.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), FGestionnaire));
    // The name is claimed last: a caller that finds the service on the bus also finds the object
    // behind it.
    ASSERT_TRUE(connexion.registerService(QStringLiteral("org.freedesktop.FileManager1")));
  }
  // Qt returns the existing connection when the name is already in use, so repeated calls share
  // one.
  QDBusConnection Client() { return QDBusConnection::connectToBus(FAdresse, QStringLiteral("essai-client")); }

  // The bus's socket in a short folder of its own: its path must fit a socket's address whatever TMPDIR is.
  QTemporaryDir FDossier{QStringLiteral("/tmp/orq-bus-XXXXXX")};
  QProcess FDemon;
  QString FAdresse;
  QThread FFil;
  TGestionnaireFichiersFactice* FGestionnaire = nullptr;
};

TEST_F(GestionnaireFichiers, LeFichierEstDemandeParSonAdresseEncodee) {
  DemarrerGestionnaire();
  const QString fichier = FDossier.filePath(QStringLiteral("été 2026.orq"));
  QFile(fichier).open(QIODevice::WriteOnly);
  EXPECT_TRUE(MontrerFichierDansGestionnaire(fichier, Client()));
  ASSERT_EQ(FGestionnaire->Demandes().size(), 1);
  // "é" is the bytes C3 A9 in UTF-8 and becomes %C3%A9, the space becomes %20, and slashes stay.
  // Nothing after "|" means that the second argument was empty.
  EXPECT_EQ(FGestionnaire->Demandes().first(),
            QStringLiteral("file://") + QString::fromUtf8(QUrl::toPercentEncoding(FDossier.path(), "/")) +
                QStringLiteral("/%C3%A9t%C3%A9%202026.orq|"));
}

// First a working bus on which nobody owns the service name, then a connection name that was never
// opened: both must give false.
TEST_F(GestionnaireFichiers, SansGestionnaireSurLeBusLaDemandeEchoue) {
  EXPECT_FALSE(MontrerFichierDansGestionnaire(FDossier.filePath(QStringLiteral("a.orq")), Client()));
  EXPECT_FALSE(MontrerFichierDansGestionnaire(QStringLiteral("/tmp/a.orq"), QDBusConnection(QStringLiteral("absent"))));
}

}  // namespace essai_gestionnaire_fichiers
