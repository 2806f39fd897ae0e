#pragma once
// What the page tests share: the console's server logged in to an Orq test server (of this process or run as a
// program), with scripted login dialogs and message boxes, and a test server program started on a scenario.

#include "Communication/CommunicationEssai.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/DeclarationsServeursAdministres.h"
#include "ServeursAdministres/LoginEssai.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The texts compared are shown as text.
static void PrintTo(const QString& ATexte, std::ostream* ASortie) { *ASortie << ATexte.toStdString(); }

namespace pages_essai {

using namespace serveur_essai;
using namespace Qt::StringLiterals;

// The console's server over a connector of this process's attente, logged in as the administrator of the test
// server, with scripted login dialogs and message boxes (they answer Reponses in turn, then OK).
struct TConsolePagesEssai {
  communication_essai::TFinServices Fin;
  login_essai::TFenetresLoginEssai Fenetres;
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> Gestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<login_essai::TVerrouLoginEssai> Verrou = CreerInterface<login_essai::TVerrouLoginEssai>();
  IPtr<TPatienceInterlocuteurAS> Patience = CreerInterface<TPatienceInterlocuteurAS>(nullptr);
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      1024, Attente, IPtr<IGestionAttenteMaxInterlocuteur>(Patience.get()));
  IPtr<sessions_essai::TInstanciateurQuiEssai> Instanciateur = CreerInterface<sessions_essai::TInstanciateurQuiEssai>();
  IPtr<TGestionCreationSessionUtilisateur> Creation;
  std::unique_ptr<TGestionServeurAdministreProduit> Serveur;

  TConsolePagesEssai() {
    std::signal(SIGPIPE, SIG_IGN);
    // As the console at start-up: what the servers send is read back by name.
    DeclarerMetaInfoServeursAdministres();
  }
  ~TConsolePagesEssai() {
    if (Serveur) Creation->Detacher();
    Verrou->Serveur = nullptr;
    Serveur.reset();
    Gestion->Arreter();
  }
  IPtr<IConnecteurServiceCommunication> ConnecteurTcp(uint16_t APort) {
    const auto socket = CreerInterface<TConnecteurClientSocket>(
        Attente, ChaineVersAdresseSocket(AF_INET, u"127.0.0.1:%1"_s.arg(APort)), Fabrique, 17);
    return Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
  }
  IPtr<IConnecteurServiceCommunication> ConnecteurTube(const QString& ATube) {
    return CreerInterface<TConnecteurClientTubeNomme>(Attente, ATube, Fabrique, 17, AccesClientTube, 0);
  }
  // Connected and logged in as admin; false with the reason otherwise.
  // AEstLocal: the server is on this machine (reached through its pipe).
  // AMotDePasse: the administrator's (the program's default user is admin/admin).
  ::testing::AssertionResult ConnecterEtSeLoguer(const IPtr<IConnecteurServiceCommunication>& AConnecteur,
                                                 bool AEstLocal = false, const QString& AMotDePasse = u"Secret 1"_s) {
    Serveur = CreerUnique<TGestionServeurAdministreProduit>(
        AConnecteur, AEstLocal, IPtr<IVerrouillageAdministrationAuthentification>(Verrou.get()), Gestion,
        login_essai::InformationConsoleEssai(), nullptr, true, u"IconeServeur"_s, u"IconeServeur64"_s,
        GAT_ServeurDonnees);
    Verrou->Serveur = Serveur.get();
    Serveur->Notifications().AttacherPatience(Patience);
    Serveur->GestionSessions()->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Instanciateur.get()));
    Creation = CreerInterface<TGestionCreationSessionUtilisateur>(Serveur.get(), Serveur->GestionSessions(),
                                                                 IPtr<IGestionTraitementDiffere>(Gestion.get()));
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(Attente, [&] { return Serveur->EstConnecte() || chrono.elapsed() > 15000; });
    for (int i = 0; i < 20 && Gestion->ContientTraitements(); ++i) login_essai::PasserTraitementsEssai(Gestion.get());
    if (!Serveur->EstConnecte()) return ::testing::AssertionFailure() << Serveur->DerniereErreur().toStdString();
    Fenetres.Dialogues->Identifiants << qMakePair(u"admin"_s, AMotDePasse);
    if (!Serveur->Deverrouiller())
      return ::testing::AssertionFailure() << Fenetres.Messages->Messages.join(u';').toStdString();
    return ::testing::AssertionSuccess();
  }
  QStringList& Messages() { return Fenetres.Messages->Messages; }
  QList<int32_t>& Reponses() { return Fenetres.Messages->Reponses; }
};

inline TEtatLoginServeurEssai LoginPagesEssai() {
  TEtatLoginServeurEssai etat;
  TUtilisateurServeurEssai admin;
  admin.Login = u"admin"_s;
  admin.MotDePasse = u"Secret 1"_s;
  admin.Ident = 42;
  etat.Utilisateurs << admin;
  return etat;
}

// The example scenario of the README, which fills every page (tests/fixtures/scenario-complet.json); empty when the
// fixtures' folder is not known.
inline QByteArray ScenarioCompletEssai() {
  QFile fichier(qEnvironmentVariable("ORQ_FIXTURES") + u"/scenario-complet.json"_s);
  return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// The test server program on a port of its choice, with that scenario (JSON text).
struct TProgrammePagesEssai {
  QTemporaryDir Dossier;
  QProcess Processus;
  uint16_t Port = 0;
  // ATube: the program serves that pipe too.
  explicit TProgrammePagesEssai(const QByteArray& AScenario, const QString& ATube = {}) {
    const QString scenario = Dossier.filePath(u"scenario.json"_s);
    QFile fichier(scenario);
    if (!fichier.open(QIODevice::WriteOnly)) return;
    fichier.write(AScenario);
    fichier.close();
    Processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{u"--tcp"_s, u"0"_s, u"--scenario"_s, scenario};
    if (!ATube.isEmpty()) arguments << u"--tube"_s << ATube;
    Processus.start(QStringLiteral(ORQ_SERVEUR_ESSAI), arguments);
    while (!Processus.canReadLine())
      if (!Processus.waitForReadyRead(30000)) return;
    const QString ligne = QString::fromUtf8(Processus.readLine()).trimmed();
    if (ligne.startsWith(u"port "_s)) Port = static_cast<uint16_t>(ligne.mid(5).toUInt());
  }
  // Stopped by its signal, the server removes the journal folder it made (killed, it left one in the temporary
  // folder at every test).
  ~TProgrammePagesEssai() {
    Processus.terminate();
    if (!Processus.waitForFinished(30000)) Processus.kill();
    Processus.waitForFinished(30000);
  }
};

}  // namespace pages_essai
