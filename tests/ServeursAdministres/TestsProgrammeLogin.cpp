// The test server run as a program asks for a login as a real server does, also without a scenario: its default
// user logs in over TCP and over a local pipe, and the calls that carry the console's user session then pass.

#include "LoginEssai.h"
#include "support/MessageLeve.h"

#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace login_essai;

namespace {

const QString EchecProgrammeLogin = QStringLiteral("|Identifiant ou mot de passe incorrect");

// The program on that pipe, with that scenario (none: its defaults); true once it says it is ready.
bool LancerProgrammeTubeEssai(QProcess& AProgramme, const QString& ATube, const QString& AScenario = QString()) {
  AProgramme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList arguments{QStringLiteral("--tube"), ATube};
  if (!AScenario.isEmpty()) arguments << QStringLiteral("--scenario") << AScenario;
  AProgramme.start(QStringLiteral(ORQ_SERVEUR_ESSAI), arguments);
  while (!AProgramme.canReadLine())
    if (!AProgramme.waitForReadyRead(30000)) return false;
  return AProgramme.readLine().trimmed() == "pret";
}

// A call that carries the caller's user session.
QString FluxOptionsProgrammeEssai(TConsoleLoginEssai& AConsole) {
  IPtr<IInterface> service;
  if (!AConsole.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, service) || !service)
    throw Exception(QStringLiteral("service des options absent"));
  return static_cast<IServiceASOptionsDynamiquesServeur*>(service.get())->GetFluxXML();
}

struct TProgrammeLoginEssai {
  QProcess Processus;
  uint16_t Port = 0;
  QString Tube;
  bool Pret = false;
  TProgrammeLoginEssai(bool ATcp, const QString& AScenario) {
    if (ATcp) {
      Port = LancerProgrammeServeurEssai(Processus, QStringLiteral(ORQ_SERVEUR_ESSAI), AScenario);
      Pret = Port != 0;
    } else {
      Tube = communication_essai::NomTubeEssai();
      Pret = LancerProgrammeTubeEssai(Processus, Tube, AScenario);
    }
  }
  ~TProgrammeLoginEssai() {
    Processus.kill();
    Processus.waitForFinished(30000);
  }
};

class ProgrammeLogin : public ::testing::TestWithParam<bool> {};

TEST_P(ProgrammeLogin, SansScenarioSonUtilisateurParDefautOuvreLaSession) {
  communication_essai::TFinServices fin;
  TProgrammeLoginEssai programme(GetParam(), QString());
  ASSERT_TRUE(programme.Pret);
  // Over a pipe, as a server of this machine.
  TConsoleLoginEssai console(nullptr, GetParam(), !GetParam(), programme.Port, false, {}, true, programme.Tube);
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  // Locked, the console has no user session: a call that carries one does not leave.
  EXPECT_THROW(FluxOptionsProgrammeEssai(console), Exception);
  console.Fenetres.Dialogues->Identifiants
      << qMakePair(QStringLiteral("admin"), QStringLiteral("faux"))
      << qMakePair(QString::fromLatin1(serveur_essai::LoginParDefautEssai),
                   QString::fromLatin1(serveur_essai::MotDePasseParDefautEssai));
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 2);
  EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{EchecProgrammeLogin});
  EXPECT_EQ(console.Abonne->Lignes, (QStringList{"réussite admin 1", "mémorisation admin"}));
  // The session of the login: the calls pass, over the channel keyed on both sides.
  EXPECT_NO_THROW(EXPECT_TRUE(FluxOptionsProgrammeEssai(console).isEmpty()));
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, ProgrammeLogin, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return std::string(AInfo.param ? "Tcp" : "Tube");
                         });

// The program on that TCP port, without a scenario: the port it listens on, 0 when it told none.
uint16_t LancerProgrammePortEssai(QProcess& AProgramme, uint16_t APort) {
  return LancerProgrammeServeurEssai(AProgramme, QStringLiteral(ORQ_SERVEUR_ESSAI), QString(), APort);
}

// Both locks: the shell's alone, and the console's, which locks the server again when its connection comes back
// (the lost server's logout must not cost the new connection).
class ProgrammeLoginReconnexion : public ::testing::TestWithParam<bool> {};

TEST_P(ProgrammeLoginReconnexion, UnServeurRedemarreApresLeLoginSeReconnecte) {
  communication_essai::TFinServices fin;
  QProcess premier;
  const uint16_t port = LancerProgrammePortEssai(premier, 0);
  ASSERT_NE(port, 0);
  TConsoleLoginEssai console(nullptr, true, false, port, false, {}, true);
  console.Verrou->SuitConnexions = GetParam();
  ASSERT_TRUE(ConnecterEtDeverrouillerEssai(console, QStringLiteral("admin"), QStringLiteral("admin")));
  // A service obtained before the loss, kept by its holder.
  IPtr<IInterface> ancien;
  ASSERT_TRUE(console.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, ancien) && ancien);
  premier.kill();
  premier.waitForFinished(30000);
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(console.Attente,
                                   [&] { return !console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
  ASSERT_FALSE(console.Serveur->EstConnecte());
  QProcess second;
  ASSERT_EQ(LancerProgrammePortEssai(second, port), port);
  EXPECT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  // The service of the lost connection says so, not that nobody is logged in.
  EXPECT_EQ(MessageLeve<Exception>([&] { static_cast<IServiceASOptionsDynamiquesServeur*>(ancien.get())->GetFluxXML(); }),
            QStringLiteral("La connexion au serveur a été perdue."));
  // The new server knows nothing of the former login: whatever the lock, the user logs in again, over the new
  // channel, and the services come from the new connection.
  EXPECT_TRUE(console.Serveur->Verrouille());
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_NO_THROW(EXPECT_TRUE(FluxOptionsProgrammeEssai(console).isEmpty()));
  second.kill();
  second.waitForFinished(30000);
}

INSTANTIATE_TEST_SUITE_P(Verrous, ProgrammeLoginReconnexion, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return std::string(AInfo.param ? "VerrouConsole" : "VerrouShell");
                         });

// Without any lock service the server still asks its login again after a reconnection: the model never shows a
// server unlocked that holds no session.
TEST(ProgrammeLoginReconnexion, SansVerrouLeLoginEstRedemandeApresUneReconnexion) {
  communication_essai::TFinServices fin;
  QProcess premier;
  const uint16_t port = LancerProgrammePortEssai(premier, 0);
  ASSERT_NE(port, 0);
  TConsoleLoginEssai console(nullptr, true, false, port, true, {}, true);
  ASSERT_TRUE(ConnecterEtDeverrouillerEssai(console, QStringLiteral("admin"), QStringLiteral("admin")));
  EXPECT_FALSE(console.Serveur->Verrouille());
  premier.kill();
  premier.waitForFinished(30000);
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(console.Attente,
                                   [&] { return !console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
  ASSERT_FALSE(console.Serveur->EstConnecte());
  QProcess second;
  ASSERT_EQ(LancerProgrammePortEssai(second, port), port);
  EXPECT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  EXPECT_TRUE(console.Serveur->Verrouille());
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_NO_THROW(EXPECT_TRUE(FluxOptionsProgrammeEssai(console).isEmpty()));
  second.kill();
  second.waitForFinished(30000);
}

TEST(ProgrammeLogin, LoginFauxNeDemandeAucunLogin) {
  communication_essai::TFinServices fin;
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"login": false})");
  scenario.flush();
  TProgrammeLoginEssai programme(true, scenario.fileName());
  ASSERT_TRUE(programme.Pret);
  TConsoleLoginEssai console(nullptr, true, false, programme.Port);
  ASSERT_TRUE(console.Connecter());
  // A server without authentication unlocks at once.
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 0);
}

// A server without a login service that stops and comes back: the console connects again and its user's session
// opens again, over TCP as over a pipe (the session of the first connection, under the null token, is gone).
class ProgrammeSansLoginReconnexion : public ::testing::TestWithParam<bool> {};

TEST_P(ProgrammeSansLoginReconnexion, LaSessionSeRouvreQuandLeServeurRevient) {
  communication_essai::TFinServices fin;
  const bool tcp = GetParam();
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"login": false})");
  scenario.flush();
  const QString tube = tcp ? QString() : communication_essai::NomTubeEssai();
  uint16_t port = 0;
  // The same port or pipe each time; true once the program listens.
  const auto lancer = [&](QProcess& AProgramme) {
    if (!tcp) return LancerProgrammeTubeEssai(AProgramme, tube, scenario.fileName());
    port = LancerProgrammeServeurEssai(AProgramme, QStringLiteral(ORQ_SERVEUR_ESSAI), scenario.fileName(), port);
    return port != 0;
  };
  QProcess premier;
  ASSERT_TRUE(lancer(premier));
  TConsoleLoginEssai console(nullptr, tcp, !tcp, port, false, {}, true, tube);
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  ASSERT_TRUE(console.Serveur->Deverrouiller());
  ViderTraitementsEssai(console);
  EXPECT_FALSE(console.Serveur->Verrouille());
  premier.kill();
  premier.waitForFinished(30000);
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(console.Attente,
                                   [&] { return !console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
  ASSERT_FALSE(console.Serveur->EstConnecte());
  QProcess second;
  ASSERT_TRUE(lancer(second));
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  ViderTraitementsEssai(console);
  EXPECT_TRUE(console.Fenetres.Messages->Messages.isEmpty())
      << console.Fenetres.Messages->Messages.join(u';').toStdString();
  EXPECT_FALSE(console.Serveur->Verrouille());
  // The user's session of the new connection is the current one.
  const IPtr<ISessionUtilisateur> session =
      console.Serveur->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->GetGenreSession(), ClientExecutable);
  second.kill();
  second.waitForFinished(30000);
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, ProgrammeSansLoginReconnexion, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return std::string(AInfo.param ? "Tcp" : "Tube");
                         });

// The user validates the login at the moment the server closes the connection that waited for it (its delay for a
// login cut to 1 s): the login waits for the console's new connection and opens the session over it, with no box,
// over TCP as over a pipe.
class ProgrammeLoginLent : public ::testing::TestWithParam<bool> {};

TEST_P(ProgrammeLoginLent, UnLoginValideQuandLeServeurFermeLaConnexionOuvreLaSession) {
  communication_essai::TFinServices fin;
  const bool tcp = GetParam();
  QProcess programme;
  programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const QString tube = tcp ? QString() : communication_essai::NomTubeEssai();
  programme.start(QStringLiteral(ORQ_SERVEUR_ESSAI),
                  {tcp ? QStringLiteral("--tcp") : QStringLiteral("--tube"), tcp ? QStringLiteral("0") : tube,
                   QStringLiteral("--delai-sans-login"), QStringLiteral("1000")});
  while (!programme.canReadLine()) ASSERT_TRUE(programme.waitForReadyRead(30000));
  const QString pret = QString::fromUtf8(programme.readLine()).trimmed();
  const uint16_t port = tcp ? static_cast<uint16_t>(pret.mid(5).toUInt()) : 0;
  ASSERT_TRUE(tcp ? port != 0 : pret == QStringLiteral("pret")) << pret.toStdString();
  TConsoleLoginEssai console(nullptr, tcp, !tcp, port, false, {}, true, tube);
  // The wait of the console's start-up, which the login waits through.
  TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, IPtr<IInterface>(console.Attente.get()));
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  bool perdue = false;
  console.Fenetres.Dialogues->AvantValidation = [&] {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(console.Attente,
                                     [&] { return !console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
    perdue = !console.Serveur->EstConnecte();
  };
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
  EXPECT_TRUE(perdue);
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  EXPECT_TRUE(console.Fenetres.Messages->Messages.isEmpty())
      << console.Fenetres.Messages->Messages.join(u';').toStdString();
  EXPECT_EQ(console.Abonne->Lignes, (QStringList{"réussite admin 1", "mémorisation admin"}));
  EXPECT_NO_THROW(EXPECT_TRUE(FluxOptionsProgrammeEssai(console).isEmpty()));
  programme.kill();
  programme.waitForFinished(30000);
}

// The connection goes while the login's calls are under way: the login goes once more over the console's new
// connection, with the same credentials, and the session opens without a box nor a second dialog.
TEST(ProgrammeLoginLent, UneConnexionPerdueEnPleinLoginRepartSurLaNouvelle) {
  serveur_essai::TEtatLoginServeurEssai etat = serveur_essai::EtatLoginParDefautEssai();
  TConsoleLoginEssai console(&etat, true);
  TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, IPtr<IInterface>(console.Attente.get()));
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  etat.SurInitialiserLogin = [&console] { console.Serveur->AbandonnerConnexion(); };
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  EXPECT_TRUE(console.Fenetres.Messages->Messages.isEmpty())
      << console.Fenetres.Messages->Messages.join(u';').toStdString();
  EXPECT_EQ(etat.Authentifications, 1);
  EXPECT_FALSE(console.Serveur->Verrouille());
}

// The application stops while the box of a failed login shows (a stop signal closes the modal windows): the
// login asks nothing more, so that nothing holds the stop.
TEST(ProgrammeLogin, UneDemandeDArretPendantLaBoiteNeRouvrePasLeDialogue) {
  communication_essai::TFinServices fin;
  TProgrammeLoginEssai programme(true, QString());
  ASSERT_TRUE(programme.Pret);
  TConsoleLoginEssai console(nullptr, true, false, programme.Port, false, {}, true);
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("faux"))
                                           << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  console.Fenetres.Messages->PendantMessage = [] { DemanderArretApplication(true); };
  EXPECT_FALSE(console.Serveur->Deverrouiller());
  DemanderArretApplication(false);
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1);
  EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{EchecProgrammeLogin});
  EXPECT_TRUE(console.Serveur->Verrouille());
}

// A server of another process refuses a login start for lack of rights: the console reads its refusal back as
// such, says it in the server's words, and the try does not count.
TEST(ProgrammeLogin, UnRefusDeDroitsDuServeurEstDitAvecSesMots) {
  communication_essai::TFinServices fin;
  QTemporaryFile scenario;
  ASSERT_TRUE(scenario.open());
  scenario.write(R"({"login": {"utilisateurs": [{"login": "admin", "motDePasse": "admin"}], "nonAutorises": 1}})");
  scenario.flush();
  TProgrammeLoginEssai programme(true, scenario.fileName());
  ASSERT_TRUE(programme.Pret);
  TConsoleLoginEssai console(nullptr, true, false, programme.Port, false, {}, true);
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"))
                                           << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 2);
  EXPECT_EQ(console.Fenetres.Messages->Messages, QStringList{QStringLiteral("|Vos droits sont insuffisants.")});
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, ProgrammeLoginLent, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return std::string(AInfo.param ? "Tcp" : "Tube");
                         });

TEST(ProgrammeLogin, UnMembreLoginIllisibleArreteLeProgramme) {
  for (const char* contenu : {R"({"login": "admin"})", R"({"login": true})", R"({"login": [1]})"}) {
    const auto [code, erreur] = ExecuterProgrammeScenarioEssai(QStringLiteral(ORQ_SERVEUR_ESSAI), contenu);
    EXPECT_EQ(code, 1) << contenu;
    EXPECT_TRUE(erreur.contains(QStringLiteral("« login »"))) << contenu;
  }
}

}  // namespace
