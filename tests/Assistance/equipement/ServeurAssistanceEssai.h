/*
 * Runs a Python HTTPS service as a child process and reads back the requests it logged. Demarrer
 * writes the certificate and key into a temporary folder, starts the script and learns the port
 * from the first line it prints, so Port and Url mean something only once it has returned true.
 * The journal file is the channel for what was received: Journal reads it afresh at each call.
 */
#pragma once
// The support-contact web service of the tests (service-assistance-essai.py, its journal in a file): HTTPS on
// 127.0.0.1 with the test authority's server certificate, a journal of every request it received. It stops when the
// object goes.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

class TServeurAssistanceEssai {
 public:
  // False when python3 cannot start the service here.
  bool Demarrer(const QByteArray& ACertificatPem, const QByteArray& ACle, const QString& ACleApi,
                const QString& AReponseMail) {
    if (!FDossier.isValid()) return false;
    Ecrire(QStringLiteral("s.pem"), ACertificatPem);
    Ecrire(QStringLiteral("s.key"), ACle);
    const QString script =
        qEnvironmentVariable("ORQ_FIXTURES") + QStringLiteral("/../Assistance/equipement/service-assistance-essai.py");
    // The script's error output goes to the test's own, while its standard output stays readable
    // here for the port line.
    FProcessus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcessus.start(QStringLiteral("/usr/bin/python3"),
                     {script, FDossier.filePath(QStringLiteral("s.pem")), FDossier.filePath(QStringLiteral("s.key")),
                      FDossier.filePath(QStringLiteral("journal.jsonl")), ACleApi, AReponseMail});
    if (!FProcessus.waitForStarted(10000)) return false;
    while (!FProcessus.canReadLine())
      if (!FProcessus.waitForReadyRead(20000)) return false;
    // Text that is not a number converts to 0, which the next line reports as a failed start.
    FPort = static_cast<uint16_t>(FProcessus.readLine().trimmed().toUInt());
    return FPort != 0;
  }
  ~TServeurAssistanceEssai() {
    if (FProcessus.state() != QProcess::NotRunning) {
      FProcessus.kill();
      FProcessus.waitForFinished(5000);
    }
  }
  uint16_t Port() const { return FPort; }
  QString Url() const { return QStringLiteral("https://localhost:%1/assistance/v1/").arg(FPort); }
  QList<QJsonObject> Journal() const {
    QList<QJsonObject> lignes;
    QFile fichier(FDossier.filePath(QStringLiteral("journal.jsonl")));
    if (!fichier.open(QIODevice::ReadOnly)) return lignes;
    // There is one JSON object per line; the empty piece after the last line break is skipped.
    for (const QByteArray& l : fichier.readAll().split('\n'))
      if (!l.trimmed().isEmpty()) lignes << QJsonDocument::fromJson(l).object();
    return lignes;
  }

 private:
  void Ecrire(const QString& ANom, const QByteArray& AContenu) {
    QFile f(FDossier.filePath(ANom));
    if (f.open(QIODevice::WriteOnly)) f.write(AContenu);
  }
  // Declared before the process, so destroyed after it: the files outlive their reader.
  QTemporaryDir FDossier;
  QProcess FProcessus;
  uint16_t FPort = 0;
};
