// The journal page of a server against the Orq test server's operations journal, several files deep: over TCP
// and a local pipe with the server in this process, and over TCP with the server as a program.

#include "LoginEssai.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "Listes/QzSkinListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeurEssai/JournalServeurEssai.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/DeclarationsServeursAdministres.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// The console's server, logged in on the test server (a new server: its automatic authentication is granted),
// over TCP or a pipe; the calls after the login carry its session.
struct TConsoleJournalEssai {
  // Fields initialise in declaration order: Fabrique is built from Attente and Patience, so both
  // must stay above it.
  login_essai::TFenetresLoginEssai Fenetres;
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> Gestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<login_essai::TVerrouLoginEssai> Verrou = CreerInterface<login_essai::TVerrouLoginEssai>();
  // One object serves twice: Fabrique takes it as its maximum-wait manager, and Connecter attaches
  // it to the server's notifications.
  IPtr<TPatienceInterlocuteurAS> Patience = CreerInterface<TPatienceInterlocuteurAS>(nullptr);
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      1024, Attente, IPtr<IGestionAttenteMaxInterlocuteur>(Patience.get()));
  IPtr<sessions_essai::TInstanciateurQuiEssai> Instanciateur = CreerInterface<sessions_essai::TInstanciateurQuiEssai>();
  IPtr<TGestionCreationSessionUtilisateur> Creation;
  std::unique_ptr<TGestionServeurAdministreProduit> Serveur;

  // APort: the server's TCP port; otherwise its pipe ATube.
  void Connecter(uint16_t APort, const QString& ATube = {}) {
    // A write to a socket or pipe whose other end has closed raises SIGPIPE, whose default action
    // ends the process; ignored, the write fails with an error instead and the test can report it.
    std::signal(SIGPIPE, SIG_IGN);
    // As the console at start-up: what the servers send is read back by name.
    DeclarerMetaInfoServeursAdministres();
    IPtr<IConnecteurServiceCommunication> connecteur;
    // Port 0 selects the pipe, so a TCP caller has to pass the real listening port, as returned by
    // EcouterTcp or printed by the program.
    if (APort) {
      const auto socket = CreerInterface<TConnecteurClientSocket>(
          Attente, ChaineVersAdresseSocket(AF_INET, u"127.0.0.1:%1"_s.arg(APort)), Fabrique, 17);
      connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    } else {
      connecteur = CreerInterface<TConnecteurClientTubeNomme>(Attente, ATube, Fabrique, 17, AccesClientTube, 0);
    }
    Serveur = CreerUnique<TGestionServeurAdministreProduit>(
        connecteur, false, IPtr<IVerrouillageAdministrationAuthentification>(Verrou.get()), Gestion,
        login_essai::InformationConsoleEssai(), nullptr, true, u"IconeServeur"_s, u"IconeServeur64"_s,
        GAT_ServeurDonnees);
    // Verrou keeps a plain pointer to a server owned by the unique_ptr, so it can only be set once
    // the server exists, and the destructor clears it before the server goes.
    Verrou->Serveur = Serveur.get();
    Serveur->Notifications().AttacherPatience(Patience);
    Serveur->GestionSessions()->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Instanciateur.get()));
    Creation = CreerInterface<TGestionCreationSessionUtilisateur>(
        Serveur.get(), Serveur->GestionSessions(), IPtr<IGestionTraitementDiffere>(Gestion.get()));
  }
  ~TConsoleJournalEssai() {
    // Without a call to Connecter both Serveur and Creation are null, hence the test. Creation was
    // built on the raw server pointer, so it is detached while the server still exists.
    if (Serveur) Creation->Detacher();
    Verrou->Serveur = nullptr;
    Serveur.reset();
    // Stopped last, because the server and Creation were both given this manager for their
    // deferred work.
    Gestion->Arreter();
  }
  // Connected and, when asked, logged in as the scenario's user.
  bool AttendreConnexion(bool ALogin = true) {
    // Queued before the wait, so that the scripted dialog already has an answer when a login is
    // requested. The pair must match the user declared by EtatLoginJournalEssai, or by the JSON
    // scenario for the program.
    Fenetres.Dialogues->Identifiants << qMakePair(u"admin"_s, u"mot de passe"_s);
    QElapsedTimer chrono;
    chrono.start();
    // The wait ends on connection or after 15 seconds, so its end proves nothing by itself; the
    // return statement tests the connection again.
    communication_essai::AttendreQue(Attente, [&] { return Serveur->EstConnecte() || chrono.elapsed() > 15000; });
    // Treatments may queue others, so the queue is run until it is empty, with 20 passes at most
    // to keep a treatment that requeues itself from hanging the test.
    for (int i = 0; i < 20 && Gestion->ContientTraitements(); ++i) login_essai::PasserTraitementsEssai(Gestion.get());
    // Deverrouiller runs only when connected and ALogin is true; with false the connection is left
    // without a session, which the refusal test relies on.
    return Serveur->EstConnecte() && (!ALogin || Serveur->Deverrouiller());
  }
};

TEtatLoginServeurEssai EtatLoginJournalEssai() {
  TEtatLoginServeurEssai etat;
  etat.Utilisateurs << TUtilisateurServeurEssai{u"admin"_s, u"mot de passe"_s, 7};
  return etat;
}

// 230 events at 50 per file need five files, the last holding 30. The two categories alternate
// from HIST, so HIST gets the even numbers 0 to 228, which is 115 events: the figures checked by
// VerifierPageJournal depend on this.
const QJsonObject ScenarioJournal{{u"evenements"_s, 230}, {u"parFichier"_s, 50},
                                  {u"categories"_s, QJsonArray{u"HIST"_s, u"SECURITE"_s}}};

// The page read from the server: its first display, then the whole journal asked by a start date.
void VerifierPageJournal(TFrameJournalDesEvenementsAS& APage) {
  TTableAffEvenement& table = *APage.Table();
  // Pages are numbered from 0, so a last page of 1 means two were read.
  EXPECT_EQ(table.DernierePage(), 1) << "two pages at the first display";
  EXPECT_FALSE(table.ToutEstCharge());
  EXPECT_EQ(APage.ListeEvenements()->Grille()->GetInfoColonneParNom(u"colCategorie"_s), nullptr);
  const int32_t premiers = table.NombreEvenementsAffiches();
  EXPECT_GT(premiers, 0);
  EXPECT_LT(premiers, 115);
  // Row 1 is the newest event shown. Event 229 is the newest of the journal but belongs to
  // SECURITE, so the HIST list starts at 228.
  EXPECT_EQ(table.Article(table.NumeroArticleLigne(1)).Msg, u"Evénement 228"_s);
  // The table reports the category's display name, while requests use its code, HIST.
  EXPECT_EQ(table.CategoriesRencontrees(), QStringList{u"Historique"_s});

  // The start date is a month before the oldest event, which forces the reading of every remaining
  // page. The start shown then becomes 1 March, the day of event 0, and not the 1 February asked
  // for.
  table.AfficherLesEvements(EncodeDate(2024, 2, 1), table.FinAffiche());
  EXPECT_TRUE(table.ToutEstCharge());
  EXPECT_EQ(table.NombreEvenementsAffiches(), 115);
  EXPECT_EQ(table.DebutAffiche(), EncodeDate(2024, 3, 1));
  const TypeAffEvenement plusAncien = table.Article(table.NumeroArticleLigne(table.NombreLignesAffichees()));
  EXPECT_EQ(plusAncien.Msg, u"Evénement 0"_s);
  EXPECT_EQ(plusAncien.Niveau, neInformation);
  EXPECT_EQ(plusAncien.Date, EncodeDateTime(2024, 3, 1, 0, 30, 0, 0));
}

TEST(JournalServeurEssai, LaPageLitLeJournalDuServeurEnTcpEtParTube) {
  std::signal(SIGPIPE, SIG_IGN);
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    communication_essai::TFinServices fin;
    TConsoleJournalEssai console;
    // The login service keeps the address of this state. Declared before the server, it is
    // destroyed after it.
    TEtatLoginServeurEssai etat = EtatLoginJournalEssai();
    TServeurOrqEssai serveur(console.Attente, TEtatServeurOrqEssai());
    ServirLoginEssai(serveur, &etat);
    QTemporaryDir dossier;
    // Kept in a variable because the test later writes an event straight into the journal being
    // served.
    const IPtr<TAdminServeurJournalEvenement> journal = CreerJournalEssai(ScenarioJournal, dossier.path());
    ServirJournalEssai(serveur, journal);
    const QString tube = communication_essai::NomTubeEssai();
    if (tcp) {
      // Listening on port 0 lets the system choose a free port, which EcouterTcp returns for the
      // client.
      console.Connecter(serveur.EcouterTcp(0));
    } else {
      serveur.EcouterTube(tube);
      console.Connecter(0, tube);
    }
    ASSERT_TRUE(console.AttendreConnexion()) << console.Fenetres.Messages->Messages.join(u';').toStdString();

    // The console's factory makes the page of the tab, with the console's wait service.
    QList<TypeDemandeAssistanceJournal> demandes;
    // The launcher is static and captures a local list by reference, so it is emptied again after
    // the click, before that list goes out of scope.
    TFrameJournalDesEvenements::SetLanceurAssistance(
        [&](const TypeDemandeAssistanceJournal& ADemande) { demandes << ADemande; });
    // The registration is global and needed only while the factory builds the page; it is removed
    // right after the creation.
    TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, IPtr<IInterface>(console.Attente.get()));
    const TCreateurPageConsole creer = TFabriqueInstanciateursPagesConsole::CreateurPage(u"JOURNALADMIN"_s);
    ASSERT_TRUE(creer);
    // Created without a parent, the widget belongs to this unique_ptr; page below is only a typed
    // view of it.
    std::unique_ptr<QWidget> widget(creer(nullptr, console.Serveur.get()));
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    auto* page = dynamic_cast<TFrameJournalDesEvenementsAS*>(widget.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Table()->CategoriesDemandees(), QStringList{u"HIST"_s});
    VerifierPageJournal(*page);
    // Its support request waits through it.
    page->BtnAssistance()->click();
    TFrameJournalDesEvenements::SetLanceurAssistance({});
    ASSERT_EQ(demandes.size(), 1);
    EXPECT_EQ(demandes.first().Attente.get(), console.Attente.get());

    // A refresh adds the event written since, reading the newest page only.
    journal->AjouterEvenement({u"HIST"_s}, 2, u"Nouveau"_s);
    const int32_t avant = page->Table()->NombreLignesAffichees();
    page->Actualiser();
    EXPECT_EQ(page->Table()->NombreLignesAffichees(), avant + 1);
    // Nothing was written since the previous refresh, so the count must not move: the newest page
    // is read again without duplicating its events.
    page->Actualiser();
    EXPECT_EQ(page->Table()->NombreLignesAffichees(), avant + 1);
    EXPECT_TRUE(page->Table()->ToutEstCharge());
  }
}

TEST(JournalServeurEssai, SansServiceDeJournalLaListeEstVide) {
  communication_essai::TFinServices fin;
  TConsoleJournalEssai console;
  TEtatLoginServeurEssai etat = EtatLoginJournalEssai();
  TServeurOrqEssai serveur(console.Attente, TEtatServeurOrqEssai());
  ServirLoginEssai(serveur, &etat);
  console.Connecter(serveur.EcouterTcp(0));
  ASSERT_TRUE(console.AttendreConnexion()) << console.Fenetres.Messages->Messages.join(u';').toStdString();
  // No journal service was registered on this server, yet building the page must succeed and leave
  // it empty.
  TFrameJournalDesEvenementsAS page(nullptr, console.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees, {});
  EXPECT_EQ(page.Table()->NombreLignesAffichees(), 0);
  // The one remaining row is not an event: the table has no lines.
  EXPECT_EQ(page.ListeEvenements()->RowCount(), 1);
}

TEST(JournalServeurEssai, SansSessionLeRefusDuServeurEstDitUneFois) {
  communication_essai::TFinServices fin;
  TConsoleJournalEssai console;
  TEtatLoginServeurEssai etat = EtatLoginJournalEssai();
  TServeurOrqEssai serveur(console.Attente, TEtatServeurOrqEssai());
  ServirLoginEssai(serveur, &etat);
  QTemporaryDir dossier;
  ServirJournalEssai(serveur, CreerJournalEssai(ScenarioJournal, dossier.path()));
  console.Connecter(serveur.EcouterTcp(0));
  ASSERT_TRUE(console.AttendreConnexion(false));
  TFrameJournalDesEvenementsAS page(nullptr, console.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees, {});
  // With the read made by the constructor, this makes three refused attempts for a single message.
  // The text before the bar is the message's title, empty here.
  page.Actualiser();
  page.Actualiser();
  EXPECT_EQ(console.Fenetres.Messages->Messages,
            QStringList{u"|L'accès est interdit aux utilisateurs non authentifiés."_s});
  EXPECT_EQ(page.Table()->NombreLignesAffichees(), 0);
}

TEST(JournalServeurEssai, LeProgrammeServeurDonneSonJournal) {
  communication_essai::TFinServices fin;
  QTemporaryDir dossier;
  const QString scenario = dossier.filePath(u"scenario.json"_s);
  {
    // The inner block closes the file, and so flushes it, before the program is started on it.
    QFile fichier(scenario);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QJsonDocument(QJsonObject{{u"journal"_s, ScenarioJournal}, {u"login"_s, QJsonObject{{u"utilisateurs"_s, QJsonArray{QJsonObject{{u"login"_s, u"admin"_s}, {u"motDePasse"_s, u"mot de passe"_s}, {u"ident"_s, 7}}}}}}}).toJson());
  }
  QProcess programme;
  // Only the error output is forwarded; the standard output stays readable here, since the program
  // announces its port on it.
  programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  programme.start(QStringLiteral(ORQ_SERVEUR_ESSAI), {u"--tcp"_s, u"0"_s, u"--scenario"_s, scenario});
  while (!programme.canReadLine()) ASSERT_TRUE(programme.waitForReadyRead(30000));
  const QString ligne = QString::fromUtf8(programme.readLine()).trimmed();
  ASSERT_TRUE(ligne.startsWith(u"port "_s)) << ligne.toStdString();
  {
    TConsoleJournalEssai console;
    // The announced line is "port " followed by the number, so the number starts at index 5: "port
    // 4000" gives 4000.
    console.Connecter(static_cast<uint16_t>(ligne.mid(5).toUInt()));
    ASSERT_TRUE(console.AttendreConnexion()) << console.Fenetres.Messages->Messages.join(u';').toStdString();
    // The category is given by hand because the page is built directly, without the factory that
    // asks for HIST in the other test.
    TFrameJournalDesEvenementsAS page(nullptr, console.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees,
                                      {u"HIST"_s});
    VerifierPageJournal(page);
  }
  // Stopped by its signal, the server removes its journal's folder (killed, it left it in the temporary folder).
  programme.terminate();
  // The console's block has ended by now, so the client is gone before the server is asked to
  // stop. After 30 seconds without an exit it is killed, and the second wait collects it; that
  // wait returns at once if the program has already finished.
  if (!programme.waitForFinished(30000)) programme.kill();
  programme.waitForFinished(30000);
}

}  // namespace
