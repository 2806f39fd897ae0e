#pragma once
// Test peers for the SMTP client, on a free loopback port: aiosmtpd ("clair", "starttls", "implicite", "utf8")
// or a scripted asyncio server for hostile cases ("muet", "partiel", "ligne1mo", "coupure-data"). Each mail the
// server accepts is one JSON line of its journal. The peer stops when the object goes.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class TServeurSmtpEssai {
 public:
  // False when python3 or aiosmtpd is missing (the test is then skipped). APort: the port of an aiosmtpd mode, else a
  // free one.
  bool Demarrer(const QString& AMode, const QByteArray& ACertificatPem = {}, const QByteArray& ACle = {},
                const QString& AMecanismesExclus = {}, uint16_t APort = 0) {
    if (!FDossier.isValid()) return false;
    QStringList arguments{qEnvironmentVariable("ORQ_FIXTURES") + QStringLiteral("/smtp/serveur-smtp-essai.py"), AMode,
                          FDossier.filePath(QStringLiteral("journal.jsonl"))};
    if (!ACertificatPem.isEmpty()) {
      Ecrire(QStringLiteral("certificat.pem"), ACertificatPem);
      Ecrire(QStringLiteral("cle.pem"), ACle);
      arguments << FDossier.filePath(QStringLiteral("certificat.pem")) << FDossier.filePath(QStringLiteral("cle.pem"))
                << AMecanismesExclus;
    }
    if (APort != 0) {
      QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
      environnement.insert(QStringLiteral("ORQ_PORT_SMTP_ESSAI"), QString::number(APort));
      FProcessus.setProcessEnvironment(environnement);
    }
    FProcessus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcessus.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!FProcessus.waitForStarted(10000)) return false;
    while (!FProcessus.canReadLine())
      if (!FProcessus.waitForReadyRead(20000)) return false;
    const QByteArray ligne = FProcessus.readLine().trimmed();
    if (!ligne.startsWith("PORT ")) return false;
    FPort = static_cast<uint16_t>(ligne.mid(5).toUInt());
    return FPort != 0;
  }
  ~TServeurSmtpEssai() {
    if (FProcessus.state() != QProcess::NotRunning) {
      FProcessus.closeWriteChannel();
      if (!FProcessus.waitForFinished(10000)) FProcessus.kill();
      FProcessus.waitForFinished(5000);
    }
  }
  uint16_t Port() const { return FPort; }
  QList<QJsonObject> Journal() const {
    QList<QJsonObject> lignes;
    QFile fichier(FDossier.filePath(QStringLiteral("journal.jsonl")));
    if (!fichier.open(QIODevice::ReadOnly)) return lignes;
    for (const QByteArray& l : fichier.readAll().split('\n'))
      if (!l.trimmed().isEmpty()) lignes << QJsonDocument::fromJson(l).object();
    return lignes;
  }

 private:
  void Ecrire(const QString& ANom, const QByteArray& AContenu) {
    QFile f(FDossier.filePath(ANom));
    if (f.open(QIODevice::WriteOnly)) f.write(AContenu);
  }
  QTemporaryDir FDossier;
  QProcess FProcessus;
  uint16_t FPort = 0;
};
