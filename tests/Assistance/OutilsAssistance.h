/*
 * Lets assistance code run without windows or an outside server, while keeping what it showed and
 * sent. One guard object registers a recording message handler in the extension dictionary;
 * another sets up temporary certificate stores, starts a local HTTPS process and collects the
 * requests it prints. Both change state shared by the process and undo it in their destructors, so
 * they belong on the stack of a test, one of each kind at a time.
 */
#pragma once
// What the support tests share: the boxes shown, recorded in place of the windows; the loopback assistance web
// service over HTTPS (tests/Assistance/equipement), trusted through a certificate store of the test's own.

#include "Application/ServicesApplication.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Certificats/Certificat.h"
#include "../Reseau/GenerateurCertificats.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace outils_assistance {

struct TBoiteAssistance {
  QString Message;
  QString Titre;
  TypeGenreMessageSimple Genre;
};

class TBoitesAssistance : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesAssistance, TObjetInterfacable, IGestionMessageSimple)
 public:
  TBoitesAssistance() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Answers at once as if the user had pressed OK, so the calling code never waits; the arguments
  // left unnamed are not recorded.
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.append({AMessage, ATitre, AGenre});
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple AGenre,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.append({AMessage, ATitre, AGenre});
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QList<TBoiteAssistance> Boites;
};

// The boxes shown while it lives.
class TEnregistrementBoitesAssistance {
 public:
  // Keeps its own reference to the recorder, so the boxes stay readable whatever the registered
  // pile does with its own.
  TEnregistrementBoitesAssistance() : FBoites(CreerInterface<TBoitesAssistance>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FBoites.get())).get()));
  }
  ~TEnregistrementBoitesAssistance() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // A copy's destructor would withdraw the handler while the first object still counted on it.
  TEnregistrementBoitesAssistance(const TEnregistrementBoitesAssistance&) = delete;
  TEnregistrementBoitesAssistance& operator=(const TEnregistrementBoitesAssistance&) = delete;
  // "title|message" of each box.
  QStringList Textes() const {
    QStringList textes;
    for (const TBoiteAssistance& b : FBoites->Boites) textes.append(b.Titre + u'|' + b.Message);
    return textes;
  }

 private:
  IPtr<TBoitesAssistance> FBoites;
};

// The loopback assistance web service while it lives; Pret() false when python3 cannot start it.
class TServiceAssistanceEssai {
 public:
  TServiceAssistanceEssai() {
    // The roots must move before the authority is added, so that it goes into the temporary stores
    // and not into those of the machine.
    DefinirRacinesMagasinsCertificats(FTemp.filePath(QStringLiteral("utilisateur")), FTemp.filePath(QStringLiteral("machine")));
    OuvrirMagasinCertificats(QStringLiteral("ROOT"), false)->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
    const TypeCertificatTest& c = JeuCommun().Serveur;
    const QString cert = FTemp.filePath(QStringLiteral("s.pem"));
    const QString cle = FTemp.filePath(QStringLiteral("s.key"));
    // Each early return leaves FPort at 0, which is what Pret() tests.
    if (!c.Ecrire(cert, c.Pem()) || !c.Ecrire(cle, c.PemCle())) return;
    FServeur.start(QStringLiteral("/usr/bin/python3"),
                   {QString::fromLocal8Bit(qgetenv("ORQ_FIXTURES")) +
                        QStringLiteral("/../Assistance/equipement/service-assistance-essai.py"),
                    cert, cle});
    if (!FServeur.waitForStarted(5000)) return;
    // The script's first output line is its port. The loop waits for a whole line, as a read may
    // bring only part of one.
    while (!FServeur.canReadLine())
      if (!FServeur.waitForReadyRead(10000)) return;
    FPort = static_cast<uint16_t>(FServeur.readLine().trimmed().toUInt());
  }
  // The process is stopped first, then the empty paths withdraw the temporary roots before FTemp
  // deletes their folder.
  ~TServiceAssistanceEssai() {
    FServeur.kill();
    FServeur.waitForFinished(5000);
    DefinirRacinesMagasinsCertificats(QString(), QString());
  }
  bool Pret() const { return FPort != 0; }
  QString Url(const QString& AChemin) const { return QStringLiteral("https://localhost:%1%2").arg(FPort).arg(AChemin); }
  // The requests received so far, one JSON object each (chemin, type, jeton, corps).
  QList<QJsonObject> Requetes() {
    // Waits up to 100 ms for new output, then adds the complete lines to those of earlier calls:
    // the result is cumulative, not just what is new.
    FServeur.waitForReadyRead(100);
    while (FServeur.canReadLine()) FRequetes.append(QJsonDocument::fromJson(FServeur.readLine()).object());
    return FRequetes;
  }

 private:
  // Declared first, hence destroyed last: the certificate and key files outlive the process that
  // was given them.
  QTemporaryDir FTemp;
  QProcess FServeur;
  uint16_t FPort = 0;
  QList<QJsonObject> FRequetes;
};

}  // namespace outils_assistance
