// The Orq server as the console makes it through its instanciator: its product answers, its tabs, and its
// "Mettre en service" action following the base state, against the Orq test server over TCP and a local pipe.

#include "AdministrationEssai.h"
#include "Application/Parametres/OptionsWrappers.h"
#include "FichierBaseEssai.h"
#include "ServeurEssai/ServicesFichierBaseEssai.h"
#include "ServeursAdministres/Administration/GestionASConfCommunication.h"
#include "ServeursAdministres/Hebergement/GestionASPublicationData.h"
#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"
#include "ServeursAdministres/MoteurAffichageAS.h"

#include <QAction>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using login_essai::TConsoleLoginEssai;

// A product server whose test server serves its administration and its base files.
struct TConsoleProduitEssai {
  // The three states are declared before Console, so they are destroyed after it. The console and
  // its test server work on their addresses, which must stay valid until Console is gone.
  serveur_essai::TEtatLoginServeurEssai Login;
  serveur_essai::TEtatAdministrationEssai Administration;
  serveur_essai::TEtatFichierBaseEssai Fichiers;
  std::unique_ptr<TConsoleLoginEssai> Console;

  // ATcp and its negation are passed side by side, so true gives the case the tests trace as TCP
  // or distant and false gives the pipe or local one. ABaseChargee sets whether the server starts
  // with its base loaded.
  explicit TConsoleProduitEssai(bool ATcp, bool ABaseChargee = true) {
    serveur_essai::TUtilisateurServeurEssai admin;
    // The login and password are repeated in ConnecterEtDeverrouiller, so change both places
    // together or the unlock fails.
    admin.Login = QStringLiteral("admin");
    admin.MotDePasse = QStringLiteral("Secret 1");
    admin.Ident = 42;
    Login.Utilisateurs << admin;
    Fichiers.Base.NomFichier = QStringLiteral("D:\\Bases\\college.orq");
    Fichiers.Base.BaseChargee = ABaseChargee;
    Console = std::make_unique<TConsoleLoginEssai>(
        &Login, ATcp, !ATcp, 0, false,
        [this](serveur_essai::TServeurOrqEssai& AServeur) {
          // The services receive the states by address, so a test can change Administration after
          // construction and the next read by the console sees the new values. Because the lambda
          // captures this, the object must stay where it was built; the tests keep it as a local
          // and do not move it.
          serveur_essai::ServirAdministrationEssai(AServeur, &Administration);
          serveur_essai::ServirFichierBaseEssai(AServeur, &Fichiers);
        },
        true);
  }
  TGestionServeurAdministreProduit& Serveur() const { return *Console->Serveur; }
  bool ConnecterEtDeverrouiller() {
    return login_essai::ConnecterEtDeverrouillerEssai(*Console, QStringLiteral("admin"), QStringLiteral("Secret 1"));
  }
  // The action as the banner shows it after the managers read the server.
  QAction* Action() {
    // Tests write directly into the server's state, so the managers have to read it again before
    // the action is checked. Without these refreshes the action would still reflect the previous
    // read.
    Serveur().GestionConfCommunication()->Actualiser();
    Serveur().GestionPublication()->Actualiser();
    // The assistant is looked up by type and may be absent, hence the test before refreshing it.
    if (auto* fichier = Serveur().Assistant<TGestionASFichierBase>()) fichier->Actualiser();
    return Serveur().ActionMiseEnService();
  }
};

const QString MettreEnService = QStringLiteral("Mettre en service");
const QString ArreterMiseEnService = QStringLiteral("Arrêter la mise en service");

TEST(ServeurProduitOrq, LesReponsesDuProduit) {
  TConsoleProduitEssai essai(true);
  auto* serveur = dynamic_cast<TGestionServeurAdministreServeurOrq*>(&essai.Serveur());
  ASSERT_NE(serveur, nullptr);
  EXPECT_EQ(serveur->GetOptionsPageSauvegardes(), 25);
  // The security page's data-server panel: the server's own IP settings, never hidden behind the relay's.
  EXPECT_EQ(serveur->GetOptionsPageSecurite(), 1 << GAT_ServeurDonnees);
  const auto wrappers = serveur->GetOptionsWrappers();
  // The size is asserted first because index 4 is read just below. Position matters as well: the
  // product's own wrapper is expected last, at index 5.
  ASSERT_EQ(wrappers.size(), 6u);
  EXPECT_NE(dynamic_cast<TOptionsWrapperServeurBravikAS*>(wrappers[4].get()), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperORQAS*>(wrappers.back().get()), nullptr);
  const auto fournisseur = serveur->GetFournisseurInfosFichier();
  ASSERT_TRUE(fournisseur);
  EXPECT_EQ(fournisseur->GetExtensionBase(), ".orq");
  // The string alternates label and pattern, separated by bars, so the four extensions give eight
  // parts. The comparison is exact, which fixes the order of the extensions too.
  EXPECT_EQ(fournisseur->GetFiltresBases(false).ConstruireChaineFiltre(),
            "Bases (*.orq)|*.orq|Bases (*.bak)|*.bak|Bases (*.sauv)|*.sauv|Bases (*.arch)|*.arch");
  EXPECT_EQ(fournisseur->GetFiltresBases(true).ConstruireChaineFiltre(), "");
  // The product's file provider gives the server its base-file manager.
  EXPECT_NE(serveur->Assistant<TGestionASFichierBase>(), nullptr);
  // The genre doubles as the index into the expected list: 0 installs, 1 starts, 2 stops, and 3
  // has no command, so its label is empty.
  for (const uint8_t genre : {0, 1, 2, 3})
    EXPECT_EQ(serveur->GetLibelleCommandeServiceWindows(genre),
              (QStringList{"Installer le service système du serveur", "Démarrer le service système du serveur",
                           "Arrêter le service système du serveur", ""}[genre]));
}

// No test server listens here. The test checks what Creer deduces from the kind of factory it is
// given, before any connection: sockets make a distant server, named pipes a local one.
TEST(ServeurProduitOrq, LInstanciateurFaitUnServeurDistantOuLocalSelonSaFabrique) {
  // Declared first, so it is destroyed after the wait service, the manager and the instanciator.
  const communication_essai::TFinServices fin;
  const IPtr<IAttente> attente = CreerInterface<TAttenteApplicationConsole>();
  const auto gestion = CreerInterface<TGestionTraitementDiffere>();
  const auto verrou = CreerInterface<login_essai::TVerrouLoginEssai>();
  const IPtr<IInstanciateurGestionServeurAdministre> instanciateur(
      CreerInterface<TInstanciateurGestionServeurAdministreServeurOrq>(
          attente, IPtr<IGestionTraitementDiffere>(gestion.get()), login_essai::InformationConsoleEssai(), nullptr,
          IPtr<IVerrouillageAdministrationAuthentification>(verrou.get())));
  // Nothing here waits for a connection, so a zeroed address is enough to build the socket
  // factory.
  sockaddr_storage nulle{};
  {
    // The inner block releases this server before the deferred-treatment manager is stopped at the
    // end of the test.
    const auto distant = instanciateur->Creer(
        IPtr<IFabriqueConnecteursServicesCommunication>(CreerInterface<TFabriqueConnecteursClientsSockets>(nulle)),
        QString());
    ASSERT_NE(dynamic_cast<TGestionServeurAdministreServeurOrq*>(distant.get()), nullptr);
    EXPECT_FALSE(distant->EstLocal());
    EXPECT_EQ(distant->GetGenre(), geServeurDistant);
    EXPECT_TRUE(distant->IdentifiantUnique().isEmpty());
  }
  {
    const QString guid = QStringLiteral("{97D1E095-4633-4C89-A165-C0C1B1ED5401}");
    const auto local = instanciateur->Creer(IPtr<IFabriqueConnecteursServicesCommunication>(
                                                CreerInterface<TFabriqueConnecteursClientsTubesNommes>(
                                                    communication_essai::NomTubeEssai())),
                                            guid);
    ASSERT_NE(dynamic_cast<TGestionServeurAdministreServeurOrq*>(local.get()), nullptr);
    EXPECT_TRUE(local->EstLocal());
    EXPECT_EQ(local->GetGenre(), geServeurLocal);
    // The string given to Creer comes back unchanged as the identifier; the distant server above
    // was given an empty one and reports an empty one.
    EXPECT_EQ(local->IdentifiantUnique(), guid);
  }
  gestion->Arreter();
}

// Runs the case over TCP, then over a pipe, each with its wait service and its deferred-treatment manager.
template <class F>
void PourTcpEtTubeProduitEssai(F ACas) {
  // By default, writing to a socket or pipe whose other end has closed kills the process. Ignoring
  // the signal turns that into an ordinary write error. The setting is process-wide and is not
  // restored here, so it also holds for tests run afterwards.
  std::signal(SIGPIPE, SIG_IGN);
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    const communication_essai::TFinServices fin;
    const IPtr<IAttente> attente = CreerInterface<TAttenteApplicationConsole>();
    const auto gestion = CreerInterface<TGestionTraitementDiffere>();
    // Whatever the case built locally is destroyed when it returns, before the manager is stopped.
    // A failed ASSERT inside the case leaves the case alone, so Arreter still runs and the second
    // transport is still tried.
    ACas(tcp, attente, gestion);
    gestion->Arreter();
  }
}

TEST(ServeurProduitOrq, UnServeurDeLInstanciateurSeConnecteEnTcpEtSurLeTube) {
  PourTcpEtTubeProduitEssai([](bool tcp, const IPtr<IAttente>& attente, const auto& gestion) {
    {
      serveur_essai::TServeurOrqEssai serveurEssai(attente, serveur_essai::TEtatServeurOrqEssai());
      IPtr<IFabriqueConnecteursServicesCommunication> fabrique;
      if (tcp) {
        const uint16_t port = serveurEssai.EcouterTcp(0);
        fabrique = IPtr<IFabriqueConnecteursServicesCommunication>(CreerInterface<TFabriqueConnecteursClientsSockets>(
            ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(port))));
      } else {
        const QString tube = communication_essai::NomTubeEssai();
        serveurEssai.EcouterTube(tube);
        fabrique = IPtr<IFabriqueConnecteursServicesCommunication>(
            CreerInterface<TFabriqueConnecteursClientsTubesNommes>(tube));
      }
      // The last argument, the lock service in the previous test, is null here: connecting must
      // work without it.
      const auto instanciateur = CreerInterface<TInstanciateurGestionServeurAdministreServeurOrq>(
          attente, IPtr<IGestionTraitementDiffere>(gestion.get()), login_essai::InformationConsoleEssai(), nullptr,
          nullptr);
      const auto serveur = instanciateur->Creer(fabrique, QString());
      // The TCP server is on this same machine, yet it is not local: the transport decides, not
      // the address.
      EXPECT_EQ(serveur->EstLocal(), !tcp);
      QElapsedTimer chrono;
      chrono.start();
      // No call asks for the connection; the server made by Creer must establish it by itself
      // while the wait runs. The 15 s limit is part of the condition, so the wait also ends on a
      // timeout, and the state has to be checked again afterwards.
      communication_essai::AttendreQue(attente, [&] { return serveur->EstConnecte() || chrono.elapsed() > 15000; });
      EXPECT_TRUE(serveur->EstConnecte());
    }
  });
}

// The set of servers makes the connectors itself, without an invoker factory: the server made over one still reaches
// the services of its server (its login among them), over TCP and over a pipe; a connector's own factory stays.
TEST(ServeurProduitOrq, UnConnecteurDeLEnsembleRecoitLaFabriqueDAppelsDuServeur) {
  PourTcpEtTubeProduitEssai([](bool tcp, const IPtr<IAttente>& attente, const auto& gestion) {
    {
      // Declared before the test server, which keeps its address through ServirLoginEssai, so that
      // it outlives that server.
      serveur_essai::TEtatLoginServeurEssai login = serveur_essai::EtatLoginParDefautEssai();
      serveur_essai::TServeurOrqEssai serveurEssai(attente, serveur_essai::TEtatServeurOrqEssai());
      serveur_essai::ServirLoginEssai(serveurEssai, &login);
      IPtr<IConnecteurServiceCommunication> connecteur;
      if (tcp) {
        // The null in third place is the invoker factory, left out on purpose; the pipe connector
        // below leaves it out too.
        const auto socket = CreerInterface<TConnecteurClientSocket>(
            attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(serveurEssai.EcouterTcp(0))),
            nullptr, 17);
        connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
      } else {
        const QString tube = communication_essai::NomTubeEssai();
        serveurEssai.EcouterTube(tube);
        connecteur = IPtr<IConnecteurServiceCommunication>(
            CreerInterface<TConnecteurClientTubeNomme>(attente, tube, nullptr, 17, AccesClientTube, 0));
      }
      const auto instanciateur = CreerInterface<TInstanciateurGestionServeurAdministreServeurOrq>(
          attente, IPtr<IGestionTraitementDiffere>(gestion.get()), login_essai::InformationConsoleEssai(), nullptr,
          nullptr);
      const IPtr<IFabriqueConnecteursServicesCommunication> existant(
          CreerInterface<TFabriqueConnecteurExistant>(connecteur, !tcp));
      const auto serveur = instanciateur->Creer(existant, QString());
      // The connector was built without a factory, so finding one here shows that Creer supplied
      // it, before any wait for the connection.
      EXPECT_TRUE(connecteur->GetFabriqueInvocateurs());
      QElapsedTimer chrono;
      chrono.start();
      communication_essai::AttendreQue(attente, [&] { return serveur->EstConnecte() || chrono.elapsed() > 15000; });
      ASSERT_TRUE(serveur->EstConnecte());
      IPtr<IInterface> service;
      EXPECT_TRUE(serveur->TryGetServiceDeGuid(IServiceASAuthentification::IID, service));
      EXPECT_TRUE(service);
    }
  });
  // The opposite case: a connector that already has its own factory. No server is needed, since
  // only the factory kept is compared.
  const communication_essai::TFinServices fin;
  {
    const IPtr<IAttente> attente = CreerInterface<TAttenteApplicationConsole>();
    const auto propre = CreerInterface<TFabriqueInvocateursInterlocuteurs>(128, attente, nullptr);
    const IPtr<IConnecteurServiceCommunication> connecteur(CreerInterface<TConnecteurClientTubeNomme>(
        attente, communication_essai::NomTubeEssai(), propre, 17, AccesClientTube, 0));
    // A second factory, built with the same arguments, is offered to the connector. Only the
    // identity of the object tells them apart, hence the pointer comparison below.
    CreerInterface<TFabriqueConnecteurExistant>(connecteur, true)
        ->CreerConnecteur(attente, CreerInterface<TFabriqueInvocateursInterlocuteurs>(128, attente, nullptr));
    EXPECT_EQ(connecteur->GetFabriqueInvocateurs().get(),
              static_cast<IFabriqueInvocateursInterlocuteurs*>(propre.get()));
  }
}

TEST(ServeurProduitOrq, HuitOngletsADistanceNeufEnLocalLePremierCourant) {
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "distant" : "local");
    TConsoleProduitEssai essai(tcp);
    ASSERT_TRUE(essai.ConnecterEtDeverrouiller());
    TCollectionAffichage collection;
    RemplirOngletsServeur(&collection, &essai.Serveur(), nullptr);
    // The comparison is ordered: eight identifiers for a distant server, and a ninth appended at
    // the end for a local one.
    QStringList attendus{"UTILISATEURSCONNECTES", "SAUVEGARDEETARCHIVAGE", "PARAMETRESCONNEXION",
                         "DELEGUERAUTHENTIFICATION", "PARAMETRESSECURITE", "EMAILSSERVEUR", "MISEAJOUR",
                         "JOURNALADMIN"};
    if (!tcp) attendus << "ADMINISTRATIONDISTANCE";
    QStringList ids;
    for (TObjetAffichage* o : collection.Elements()) ids << o->ID;
    EXPECT_EQ(ids, attendus);
    ASSERT_NE(collection.ObjetAffichageCourant(), nullptr);
    EXPECT_EQ(collection.ObjetAffichageCourant()->ID, "UTILISATEURSCONNECTES");
  }
}

// One console goes through successive states: not connected, ready, published, withdrawn,
// published without TCP, then listening again. Each step starts from what the previous one left,
// so their order matters.
TEST(ServeurProduitOrq, LActionSuitLaBaseLaPublicationTcpEtLaMiseEnService) {
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "tube");
    TConsoleProduitEssai essai(tcp);
    // Nothing read yet.
    QAction* action = essai.Serveur().ActionMiseEnService();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->text(), MettreEnService);
    // Greyed, its hint says why.
    EXPECT_EQ(action->toolTip(), u"La base ne peut être mise en service que lorsque la console est connectée au "
                                 u"serveur."_s);

    // Needed in the pipe case as well: the action depends on the server listening on its TCP port,
    // not on the transport this console uses.
    essai.Administration.EtatCommunication.ActifTcp = true;
    ASSERT_TRUE(essai.ConnecterEtDeverrouiller());
    action = essai.Action();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text(), MettreEnService);

    action->trigger();
    // Read straight after trigger, with no wait, so the call must have reached the server by the
    // time trigger returns.
    EXPECT_EQ(essai.Administration.Publications.size(), 1);
    action = essai.Action();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text(), ArreterMiseEnService);
    EXPECT_EQ(essai.Serveur().GetEtat()[6], 1);

    // The same action now withdraws the base: what it does follows the state last read, as its
    // text does.
    action->trigger();
    EXPECT_EQ(essai.Administration.Depublications.size(), 1);
    action = essai.Action();
    EXPECT_EQ(action->text(), MettreEnService);

    // Published but no longer listening on TCP: disabled, whatever is published.
    essai.Administration.EstPublie = true;
    essai.Administration.EtatCommunication.ActifTcp = false;
    action = essai.Action();
    EXPECT_FALSE(action->isEnabled());
    // EstPublie is true, yet the text is not the one for stopping: without TCP, a published base
    // does not count as in service.
    EXPECT_EQ(action->text(), MettreEnService);
    EXPECT_EQ(action->toolTip(), u"La base ne peut être mise en service que lorsque le serveur écoute sur son port TCP "
                                 u"(voir « Paramètres de publication »)."_s);
    // The server's reason when it could not listen.
    essai.Administration.Communication.ErreurActivationTCP = u"Accès refusé au port 443."_s;
    action = essai.Action();
    // The server's sentence is inserted after a colon and loses its final full stop: "Accès refusé
    // au port 443." becomes ": Accès refusé au port 443 (voir ...".
    EXPECT_EQ(action->toolTip(), u"La base ne peut être mise en service que lorsque le serveur écoute sur son port TCP "
                                 u": Accès refusé au port 443 (voir « Paramètres de publication »)."_s);
    // Usable again, no hint of a reason.
    essai.Administration.EtatCommunication.ActifTcp = true;
    // ErreurActivationTCP is still set at this point, so this also checks that an old error is
    // ignored once the port is listening.
    action = essai.Action();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->toolTip(), action->text());
  }
}

TEST(ServeurProduitOrq, SansBaseChargeeLActionResteInactive) {
  // TCP is made active below and the login succeeds, which leaves the unloaded base as the one
  // condition not met.
  TConsoleProduitEssai essai(true, false);
  essai.Administration.EtatCommunication.ActifTcp = true;
  ASSERT_TRUE(essai.ConnecterEtDeverrouiller());
  QAction* action = essai.Action();
  EXPECT_FALSE(action->isEnabled());
  EXPECT_EQ(action->text(), MettreEnService);
  EXPECT_EQ(action->toolTip(), u"La base ne peut être mise en service qu'une fois chargée : ouvrez-la avec « Ouvrir "
                               u"une base » dans le bandeau."_s);
}

TEST(ServeurProduitOrq, UnLoginRefuseNeMetRienEnService) {
  TConsoleProduitEssai essai(true);
  essai.Administration.EtatCommunication.ActifTcp = true;
  ASSERT_TRUE(essai.ConnecterEtDeverrouiller());
  QAction* action = essai.Action();
  // Qt ignores trigger on a disabled action, so without this check the test could pass with
  // nothing having been attempted.
  ASSERT_TRUE(action->isEnabled());
  // Locked again, and no identifiers given: the login dialog is cancelled.
  essai.Serveur().SetVerrouille(true);
  action->trigger();
  EXPECT_TRUE(essai.Administration.Publications.isEmpty());
  // Read without refreshing the managers: the cancelled login must have left the action as it was.
  EXPECT_EQ(essai.Serveur().ActionMiseEnService()->text(), MettreEnService);
}

}  // namespace
