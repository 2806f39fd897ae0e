/*
 * Exercises the administration console from the outside: how the command line picks a mode and a
 * remote target, which services a run registers and removes, and how the main window behaves. Most
 * console tests build a recording console around a callback, call Execute, let the callback copy
 * what it sees into local variables, and compare those after the run, when the services are gone.
 * The journal held by the fixture collects the start-up steps and the messages, so both order and
 * wording can be compared. Command line arguments, the default locale, environment variables and
 * registered services belong to the whole process, so arguments must be set before Execute and
 * altered settings put back afterwards. Later tests drive the windows directly, with an injected
 * clock, a fake instance service or a display model filled by hand.
 */
#include "Listes/InstanciateursServicesListe.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"
#include "AdminServeurOrq/FabriqueApplication.h"
#include "Application/GestionInstancesApplication.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "CommunProduits/Affichage/Themes/QzSkinData.h"
#include "CommunProduits/Affichage/Themes/TuningEcranPrincipaux2022.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "ServeursAdministres/Messages/I_GestionMessagesEvenementsReseau.h"
#include "Console/ConfigAdmin/ApplicationImportCertificat.h"
#include "Console/ControleServeurAdministrable.h"
#include "Console/DialoguesLoginServeur.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/I_GestionRapportErreur.h"
#include "Application/ExceptionApplication.h"
#include "Application/ServicesApplication.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Dialogues/Saisies/SaisirMemo.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "../Reseau/ServeurHttpEssai.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Listes/I_FicheCPColonne.h"
#include "Objets/MetaInfo.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Reseau/Chiffrement/SceauSecrets.h"
#include "Reseau/Http/ConfigClientsHttp.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Http/ThreadConfigClientsHttp.h"
#include "Serialisation/Formateurs/OutilDuree.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"
#include "ServeursAdministres/I_SaisieLibellesServeur.h"
#include "Console/GestionServeursAdministresEnsemble.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursAdministres/Messagerie/StrategieMethodeEnvoiCA.h"

#include "support/BoitesEnregistrees.h"
#include "ConsoleEnregistreuse.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

namespace essai_console {

// ---- Modes and switches ----------------------------------------------------------------------------------------

struct CasMode {
  QStringList Arguments;
  TypeModeApplication Mode;
};

// Runs each row through ModeApplication after installing its arguments as the process's command
// line.
class ModesConsole : public ::testing::TestWithParam<CasMode> {
 protected:
  // The arguments are process-wide, and TearDown also runs after a failed assertion, so one row's
  // switches cannot leak into the next test.
  void TearDown() override { TLigneDeCommande::OublierArguments(); }
};

TEST_P(ModesConsole, LePremierMotEtLesCommutateursChoisissentLeMode) {
  TLigneDeCommande::DefinirArguments(Arguments(GetParam().Arguments));
  // The joined arguments are printed on failure, because the generated test name gives just the
  // row's index.
  EXPECT_EQ(ModeApplication(), GetParam().Mode) << GetParam().Arguments.join(' ').toStdString();
}

// The rows fix the precedence. A recognised first word wins over the update switch, as with
// "IMPORT_CERTIFICAT /maj", except FERMETUREAPPSOEURS, which gives way to it. The switch is found
// at any position ("x y /maj") and with either prefix, but its case matters: "-MAJ" falls back to
// the console, as does the lower-case "config_admin_windows". An empty command line also means the
// console.
INSTANTIATE_TEST_SUITE_P(
    Cas, ModesConsole,
    ::testing::Values(CasMode{{"CONFIG_ADMIN_WINDOWS"}, maConfigAdminWindows},
                      CasMode{{"config_admin_windows"}, maConsole},
                      CasMode{{"CONFIG_ADMIN_WINDOWS", "-maj"}, maConfigAdminWindows},
                      CasMode{{"IMPORT_CERTIFICAT", "/maj"}, maImportCertificat},
                      CasMode{{"FERMETUREAPPSOEURS", "/maj"}, maMiseAJour},
                      CasMode{{"-maj"}, maMiseAJour}, CasMode{{"x", "y", "/maj"}, maMiseAJour},
                      CasMode{{"-MAJ"}, maConsole}, CasMode{{"FERMETUREAPPSOEURS"}, maFermetureApplicationsSoeurs},
                      CasMode{{"Install"}, maInstallation}, CasMode{{"UNINSTALL"}, maInstallation},
                      CasMode{{}, maConsole}, CasMode{{"-AdminDistance"}, maConsole}));

TEST(FabriqueConsole, PortsInterditsDansLOrdre) {
  // List equality compares element by element, so a port moved to another place fails as surely as
  // a missing one.
  EXPECT_EQ(PortsInterditsConsole(), (QList<uint16_t>{49300, 49400, 49500, 49600}));
}

struct CasDistance {
  QStringList Arguments;
  bool Active;
  // Rows that expect no remote administration carry 0 here, so the test also checks that a partly
  // read command line leaves no port behind.
  uint16_t Port;
  // Null means that reading must succeed. Otherwise this is the exact message of the expected
  // exception, in UTF-8 because it holds accented letters.
  const char* Erreur;
};

class DistanceConsole : public ::testing::TestWithParam<CasDistance> {
 protected:
  // As for the modes, the arguments must not survive the row, even when an assertion has cut it
  // short.
  void TearDown() override { TLigneDeCommande::OublierArguments(); }
};

TEST_P(DistanceConsole, LesTroisCommutateursEnsembleOuRien) {
  TLigneDeCommande::DefinirArguments(Arguments(GetParam().Arguments));
  // Rows with an error text take this branch and return, since no result exists to compare once
  // the read has thrown.
  if (GetParam().Erreur) {
    try {
      LireInfosAdministrationADistance();
      // FAIL records a fatal failure and returns from the test without throwing an Exception, so
      // the handler below cannot mistake it for the expected error.
      FAIL() << "aucune erreur";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().Erreur));
    }
    return;
  }
  const auto infos = LireInfosAdministrationADistance();
  EXPECT_EQ(infos.Active_MonoServeur, GetParam().Active);
  EXPECT_EQ(infos.PortServeur, GetParam().Port);
  // The address is compared just for active rows, and as a constant: the table has no column for
  // it, and both active rows use 127.0.0.1.
  if (infos.Active_MonoServeur) {
    EXPECT_EQ(infos.AdresseServeur, QStringLiteral("127.0.0.1"));
  }
}

// A missing switch or value quietly leaves remote administration off, while a port that is present
// but unusable raises an error. The switches may come in any order and with either prefix. A value
// that starts like a switch ("-x", "/5") counts as missing, and so does an empty address. Port 1
// is accepted; 0, 70000 (above the 16-bit limit of 65535) and "douze" are refused with the text as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Cas, DistanceConsole,
    ::testing::Values(
        CasDistance{{"-AdminDistance", "-AdresseServeur", "127.0.0.1", "-PortServeur", "49700"}, true, 49700, nullptr},
        CasDistance{{"/PortServeur", "1", "/AdresseServeur", "127.0.0.1", "/AdminDistance"}, true, 1, nullptr},
        CasDistance{{"-AdminDistance"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "127.0.0.1"}, false, 0, nullptr},
        CasDistance{{"-AdresseServeur", "127.0.0.1", "-PortServeur", "49700"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "-x", "-PortServeur", "49700"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "h", "-PortServeur", "/5"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-PortServeur", "49700", "-AdresseServeur"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "", "-PortServeur", "49700"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "127.0.0.1", "-PortServeur"}, false, 0, nullptr},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "h", "-PortServeur", "70000"}, false, 0,
                    "70000 n'est pas un numéro de port valide."},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "h", "-PortServeur", "0"}, false, 0,
                    "0 n'est pas un numéro de port valide."},
        CasDistance{{"-AdminDistance", "-AdresseServeur", "h", "-PortServeur", "douze"}, false, 0,
                    "douze n'est pas un numéro de port valide."}));

// ---- The application object -----------------------------------------------------------------------------------

TEST_F(ApplicationConsole, LesServicesEntrentDansLOrdreEtSortentTous) {
  // Filled by the callback while the console runs and compared after it, because the services
  // themselves no longer exist by then.
  QList<bool> presents;
  QString suffixe;
  int strategie = -1;
  // Clears the process-wide calculator first, so a strategy found in the callback was installed by
  // this start and not left by an earlier test. Without a calculator the value stays at -1 and the
  // comparison fails.
  DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      // One entry per identifier, in the order of Services(), so the position of a false value in
      // the failure output tells which service was absent.
      for (const TGUID& guid : Services()) presents << TSingletonDictionnaireExtensions::Connait(guid);
      // The lists' factories come from their holder, the toasts' from the components' holder.
      const IPtr<IInstanciateursServicesListe> liste = InstanciateursServicesListe();
      // The holder is tested before it is used: a null one makes the entry false instead of
      // crashing the test.
      presents << (liste && liste->InstanciateurFicheChoixColonne() && liste->InstanciateurVisuTableAff() &&
                   liste->InstanciateurStatistiquesListe());
      presents << (InstanciateursServicesComposants() && InstanciateursServicesComposants()->InstanciateurToast());
      // Seven characters is the length of "FRLOCAL"; what stands before the suffix is left out of
      // the comparison.
      suffixe = TSingletonDictionnaireExtensions::Get<IGestionInstancesApplication>()->GetNomInstance().right(7);
      if (const auto calculateur = CalculateurStrategieMethodeEnvoiCA()) strategie = calculateur->GetStrategie();
    });
    application.Execute();
    EXPECT_EQ(application.CodeSortie(), 0);
    // These checks run while the application object is still alive, which shows that Execute
    // itself takes the services out and does not leave that to the destructor.
    for (const TGUID& guid : Services()) EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(guid));
    EXPECT_FALSE(InstanciateursServicesListe());
    EXPECT_FALSE(InstanciateursServicesComposants());
  }
  // One true per service plus one for each of the two holders. Comparing the whole list also
  // catches a callback that did not run, since the list would then be empty.
  EXPECT_EQ(presents, QList<bool>(Services().size() + 2, true));
  EXPECT_EQ(suffixe, QStringLiteral("FRLOCAL"));
  // Support requests always go through the web service.
  EXPECT_EQ(strategie, SME_ForcerEnvoiHttp);
  // The full journal is compared, so adding, dropping or moving a start-up step requires changing
  // this list as well. The order is part of what is checked, not just the presence of the names.
  EXPECT_EQ(FJournal, (QStringList{"VornFont", "IPileGestionMessageSimple", "InstanciateurChoixSystemeFichiers",
                                   "IGestionSkin", "IGestionCacheImages", "THintManager", "TraductionQt", "TSpellTalmeo", "GestionnaireAssertion",
                                   "IServicesPatienceInterlocuteur", "FermetureFenetresSecondaires", "EspionStructureF11",
                                   "StrategieMethodeEnvoiCA", "FichierParametresModule", "FichierParametresConfig", "IGestionTraitementDiffere",
                                   "ISessionsClientsHttp", "IListeServeursAdministresADistance", "AdministrationADistance",
                                   "IMonsieurFiche", "IGestionInstancesApplication",
                                   "IVerrouillageAdministrationAuthentification", "IGestionRapportErreur",
                                   "IDialoguesLoginServeur", "IGestionServeursAdministres", "IGestionMessagesEvenementsReseau",
                                   "IFabriqueInstanciateursPagesAS", "IAdministrationServicesWindows",
                                   "ISaisieLibellesServeurAdministre", "IInstanciateurChoixSystemeFichiersADistance",
                                   "IDialogueParametrageOptions", "DeclarerMetaInfo",
                                   "IOutilDuree"}));
}

// A console whose message boxes, from its step before the main loop on, are recorded instead of shown.
class TConsoleBoitesEnregistrees : public TConsoleEnregistreuse {
 public:
  using TConsoleEnregistreuse::TConsoleEnregistreuse;
  // Kept as a member so that the test can still read the recorded boxes after Execute has
  // returned.
  IPtr<boites_essai::TBoitesEnregistrees> Boites = CreerInterface<boites_essai::TBoitesEnregistrees>();

 protected:
  // The recorder is pushed before the inherited step runs, so a box raised by that step is already
  // caught. The message stack service must be registered by then, which the start-up order
  // provides.
  void AvantBouclePrincipale() override {
    TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>()->Empiler(
        IPtr<IGestionMessageSimple>(Boites.get()));
    TConsoleEnregistreuse::AvantBouclePrincipale();
  }
};

// Started for one server whose name does not resolve, the console says why and stops before its window opens.
TEST_F(ApplicationConsole, UnServeurDeLaLigneDeCommandeSansAdresseArreteLaConsole) {
  // A label longer than 63 characters cannot be asked of any name server: the failure stays on this machine.
  const QString nom = QString(64, u'x') + QStringLiteral(".invalid");
  TLigneDeCommande::DefinirArguments(Arguments({"-AdminDistance", "-AdresseServeur", nom, "-PortServeur", "49700"}));
  bool boucle = false;
  QStringList messages;
  {
    // The flag can turn true just through the callback, so finding it false afterwards shows that
    // the start stopped earlier.
    TConsoleBoitesEnregistrees application(FJournal, [&] { boucle = true; });
    application.JusquA = [] { return true; };
    application.Execute();
    EXPECT_EQ(application.FormePrincipale(), nullptr);
    // The texts are copied out while the console object, which owns the recorder, still exists.
    for (const boites_essai::TBoite& boite : application.Boites->Boites) messages << boite.Message;
  }
  EXPECT_FALSE(boucle);
  // Fatal on purpose: the next line reads element 0, which would be out of range on an empty list.
  // It also rejects a second message.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Échec de la résolution DNS du nom \"") + nom)) << qPrintable(messages[0]);
}

// The console's window opens 720 pixels high at 96 dpi, and may not be made lower.
TEST_F(ApplicationConsole, LaFenetreSOuvreAHauteurMinimaleDe720) {
  QSize taille, minimum;
  {
    // The callback and the condition need to reach the console they are handed to, so they go
    // through this pointer. It is null until set below, and must be set before Execute runs them.
    TConsoleEnregistreuse* console = nullptr;
    TConsoleEnregistreuse application(FJournal, [&] {
      taille = console->FormePrincipale()->size();
      minimum = console->FormePrincipale()->minimumSize();
    });
    console = &application;
    // The window does not exist at the beginning of the run, so the pointer is tested before
    // isVisible. Waiting for visibility makes the size read that of the window as shown.
    application.JusquA = [&] { return console->FormePrincipale() && console->FormePrincipale()->isVisible(); };
    application.Execute();
  }
  EXPECT_EQ(taille.height(), 720);
  EXPECT_EQ(minimum.height(), 720);
  EXPECT_EQ(taille.width(), 1024);
}

// From its start, the console's Qt dialogs speak French too: the toolkit's own catalogue is loaded (the file list's
// columns, the standard buttons).
TEST_F(ApplicationConsole, LesDialoguesDeQtParlentFrancaisDesLeDemarrage) {
  QString nom, annuler;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      // translate returns the source text when no catalogue knows it, so without Qt's French
      // catalogue this would yield "Name" and the comparison would fail. The contexts are those
      // used inside Qt itself.
      nom = QCoreApplication::translate("QFileSystemModel", "Name");
      annuler = QCoreApplication::translate("QPlatformTheme", "Cancel");
    });
    application.Execute();
  }
  EXPECT_EQ(nom, QStringLiteral("Nom"));
  EXPECT_EQ(annuler, QStringLiteral("Annuler"));
}

// An error report that the user sends from the error box goes out through the HTTP configuration in force: here
// the custom proxy set in the console's sessions service gets the request for the report's address.
TEST_F(ApplicationConsole, UnRapportDErreurPasseParLaConfigurationHttpEnVigueur) {
  TServeurHttpEssai proxy([](const TRequeteRecueEssai&, TReponseEssai& reponse) { reponse.Corps = "merci"; });
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) {
    o.RapportErreurTest.urlactive = true;
    // Names under ".invalid" do not resolve, so the request can reach the test server through the
    // proxy setting but not by a direct connection.
    o.RapportErreurTest.url = QStringLiteral("http://rapports.orq.invalid/rapport-erreur.php");
  });
  // The options are published for the whole process. The guard resets them on every way out,
  // including the early return of a failed ASSERT.
  const auto oublier = qScopeGuard(
      [] { PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.RapportErreurTest = {}; }); });
  QList<TRequeteRecueEssai> requetes;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      const auto sessions = TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true);
      // Inside the callback, a failed ASSERT leaves just the lambda. The request list then stays
      // empty and the size check after the run fails too.
      ASSERT_TRUE(sessions);
      const QString adresse = QStringLiteral("127.0.0.1:%1").arg(proxy.Port());
      sessions->SetGenreConfigProxy(gcpConfigTalmeo);
      sessions->SetProxyHttpTalmeo(adresse);
      sessions->SetProxyHttpsTalmeo(adresse);
      // The user sends the report from the error's box and writes the circumstances in the memo.
      QTimer::singleShot(0, [] {
        auto* boite = dynamic_cast<TQzInformationNCheckBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(boite);
        // Same technique one level down: pressing the report button opens the memo and waits for
        // it, so the code that fills the memo must be queued before the press.
        QTimer::singleShot(0, [] {
          TFicheMemo* memo = nullptr;
          // Looked up among the visible top-level windows, so a hidden memo left in the process is
          // not taken for the open one.
          for (QWidget* fenetre : QApplication::topLevelWidgets())
            if (auto* fiche = dynamic_cast<TFicheMemo*>(fenetre); fiche && fiche->isVisible()) memo = fiche;
          ASSERT_TRUE(memo);
          memo->SetTexte(QStringLiteral("En ouvrant la base"));
          memo->BtnValider->click();
        });
        boite->PresserBouton(TQzBDBouton::QzBRappErr);
      });
      TraiterExceptionApplication(nullptr, std::make_exception_ptr(Exception(QStringLiteral("Fichier introuvable"))));
      // The report is still on its way when the box closes, so the loop keeps the application
      // turning, with 5 ms pauses, until the proxy has received something. The monotonic clock
      // limits the wait to 60 seconds even if the system time changes; on expiry the list is empty
      // and the check below fails.
      const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (proxy.Requetes().isEmpty() && std::chrono::steady_clock::now() < limite) {
        TServicesApplication::Invoquer(dsiIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      requetes = proxy.Requetes();
    });
    application.Execute();
  }
  ASSERT_EQ(requetes.size(), 1);
  EXPECT_EQ(requetes[0].Methode, "POST");
  // The full address in the request line is the form HTTP uses towards a proxy. A direct request
  // would carry just "/rapport-erreur.php".
  EXPECT_EQ(requetes[0].Chemin, "http://rapports.orq.invalid/rapport-erreur.php");
}

// The workstation's mail settings store (its interface's identifier) is there from the start and leaves with the
// other services; what it writes is checked with the mail tests.
TEST_F(ApplicationConsole, LeStockageDesParametresDeMessagerieEstEnregistre) {
  constexpr TGUID StockageParametresInternet = TGUID::Litteral("{4A80024A-ABBA-407A-A938-2A403943EBA9}");
  bool present = false;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      // Asked during the run and again after it: the first answer proves the registration, the
      // second its removal.
      present = TSingletonDictionnaireExtensions::Connait(StockageParametresInternet);
    });
    application.Execute();
    EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(StockageParametresInternet));
  }
  EXPECT_TRUE(present);
}

// An older "ConfigClientsHttp.xcfg" kept the proxy passwords, in a form anyone who reads that shared file undoes:
// once the console has started, the password is sealed in the user's store and the file holds it no longer.
TEST_F(ApplicationConsole, UnAncienMotDePasseDeProxyEstScelleEtQuitteLeFichierAuDemarrage) {
  // The old value is kept to be put back. A null array means the variable was not set, which
  // differs from one set to an empty text.
  const QByteArray racineAvant = qgetenv("ORQ_RACINE_MACHINE");
  // Moves the machine-wide root under the fixture's own folder before the console starts, so that
  // the test prepares and reads its own shared file and not the workstation's.
  qputenv("ORQ_RACINE_MACHINE", (FMaison.path() + "/machine").toLocal8Bit());
  const auto restaurer = qScopeGuard([&] {
    // Restoring an unset variable as an empty one would change what later tests see, hence the two
    // cases.
    racineAvant.isNull() ? qunsetenv("ORQ_RACINE_MACHINE") : qputenv("ORQ_RACINE_MACHINE", racineAvant);
  });
  const QString dossier = FMaison.path() + "/machine/Talmeo/Commun";
  // Opening a file for writing does not create its folders, so the path must exist first.
  ASSERT_TRUE(QDir().mkpath(dossier));
  const QString fichier = dossier + QLatin1Char('/') + QString::fromUtf16(NomFichierConfigClientsHttp);
  // Kept in its stored form, because the test later searches the rewritten file for exactly this
  // text.
  const QString ancien = TypeMotDePasseOffusque::Create(QStringLiteral("secret du proxy")).VersChaineStockage();
  {
    // The block closes the file, and so flushes it, before the console starts and reads it.
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // %1 takes the stored login and %2 the stored password. Passing both to one arg call replaces
    // them in a single pass, so a percent sign in the first value cannot be taken for a
    // placeholder.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\"><Version1>"
                           "<GenreConfigProxy>gcpConfigTalmeo</GenreConfigProxy>"
                           "<ProxyHttpTalmeo>proxy.college.fr:3128</ProxyHttpTalmeo><InfoAuthProxies>"
                           "<InfoAuthProxy Proxy=\"proxy.college.fr:3128\"><Schema>1</Schema><Identifiant>%1"
                           "</Identifiant><MotDePasse>%2</MotDePasse></InfoAuthProxy></InfoAuthProxies></Version1>"
                           "</ROOT>\n")
                .arg(TypeLoginOffusque::Create(QStringLiteral("vie.scolaire")).VersChaineStockage(), ancien)
                .toUtf8());
  }
  QByteArray contenu;
  QString scelle;
  TypeMotDePasseOffusque lu;
  TypeLoginOffusque login;
  bool luDuMagasin = false;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      QFile f(fichier);
      // Read while the console is running, which shows that the file is rewritten during the start
      // and not at closing.
      if (f.open(QIODevice::ReadOnly)) contenu = f.readAll();
      // The raw stored value is fetched next to the decoded one: the first shows that it is
      // sealed, the second that it still opens to the original password.
      TMagasinRegistre::LireValeur(TypeRucheRegistre::Utilisateur, QStringLiteral("ClientsHttp\\MotsDePasseProxies"),
                                   QStringLiteral("proxy.college.fr:3128"), scelle);
      luDuMagasin = TMotsDePasseProxiesUtilisateur::Lire(QStringLiteral("proxy.college.fr:3128"), lu);
      TMotsDePasseProxiesUtilisateur::LireIdentifiant(QStringLiteral("proxy.college.fr:3128"), login);
    });
    application.Execute();
  }
  // This positive check gives the following ones their meaning: an empty or unreadable file would
  // also contain no password. It shows too that the proxy's entry itself is kept.
  EXPECT_TRUE(contenu.contains("<InfoAuthProxy Proxy=\"proxy.college.fr:3128\"")) << contenu.toStdString();
  EXPECT_FALSE(contenu.contains("MotDePasse")) << contenu.toStdString();
  // Looks for the value as well as the element name, so a password moved under another tag would
  // still be found.
  EXPECT_FALSE(contenu.contains(ancien.toLatin1()));
  // The login name leaves the shared file too, sealed beside the password.
  EXPECT_FALSE(contenu.contains("Identifiant")) << contenu.toStdString();
  EXPECT_EQ(login.EnClair(), QStringLiteral("vie.scolaire"));
  EXPECT_TRUE(TSceauSecrets::EstScelle(scelle)) << scelle.toStdString();
  ASSERT_TRUE(luDuMagasin);
  EXPECT_EQ(lu.EnClair(), QStringLiteral("secret du proxy"));
}

// On a system set to another language the day and month names of the calendars and date fields are French, as the
// texts are.
TEST_F(ApplicationConsole, LesNomsDesJoursEtDesMoisSontCeuxDesTextes) {
  // A default-constructed QLocale copies the current default, which is process-wide and is put
  // back after the run.
  const QLocale avant;
  // Set before the console is built, so the French names can come just from the console's own
  // start and not from the machine's language.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QString jour, mois;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      // Qt numbers days from 1 for Monday and months from 1 for January, so 1 and 3 give "lundi"
      // and "mars".
      jour = QLocale().dayName(1);
      mois = QLocale().standaloneMonthName(3);
    });
    application.Execute();
  }
  QLocale::setDefault(avant);
  EXPECT_EQ(jour, QStringLiteral("lundi"));
  EXPECT_EQ(mois, QStringLiteral("mars"));
}

// The console's own file beside its data, named after the program, and the shared "config.xcfg" of the
// versioned application folder; the waits take the administration's animation.
TEST_F(ApplicationConsole, LesDeuxFichiersDeParametresSontDansLaListe) {
  QString module;
  QString config;
  bool animationAdmin = false;
  TConsoleEnregistreuse application(FJournal, [&] {
    const auto liste = TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>();
    const auto dossierDonnees = TSingletonDictionnaireExtensions::Get<IDossierSpecial>()->GetDossierDonnees();
    // The path is available on the concrete class, hence the cast. Taken relative to the data
    // folder, it equals the bare file name just when the file lies directly in that folder; one
    // level higher it would begin with "../".
    if (auto* p = dynamic_cast<TPersistanceParametresApplicatif*>(liste->GetPersistance(NDS_Application).get()))
      module = QDir(dossierDonnees).relativeFilePath(p->Fichier());
    // If the entry is absent or of another class, config stays empty and the check on its ending
    // fails.
    if (auto* p = dynamic_cast<TPersistanceParametresApplicatif*>(liste->GetPersistance(NDS_AppliVersionnee).get()))
      config = p->Fichier();
    const auto skin = TSingletonDictionnaireExtensions::Get<IGestionSkin>();
    // Both the skin service and its first data set must give this animation; either one differing
    // leaves the flag false.
    animationAdmin = skin->GetAnimationJauge() == TProgressionAnimation::at3CarresAdmin &&
                     skin->GetSkinData(0)->AnimationJauge() == TProgressionAnimation::at3CarresAdmin;
  });
  application.Execute();
  EXPECT_EQ(module, TPersistanceParametresApplicatif::NomFichierModule());
  EXPECT_TRUE(config.endsWith(QStringLiteral("/config.xcfg"))) << config.toStdString();
  EXPECT_TRUE(animationAdmin);
}

// The suffix of the console's settings file comes from the command line: one that leaves the data folder ends the
// start with its reason, and what was registered goes.
TEST_F(ApplicationConsole, UnSuffixeDeFichierDeParametresHorsDuDossierArreteLeDemarrage) {
  // The two "../" would lead out of the data folder once the suffix was joined to a file name.
  TLigneDeCommande::DefinirArguments(Arguments({"-ForcerSuffixeXFCGApp", "../../ailleurs"}));
  bool bouclee = false;
  {
    TConsoleEnregistreuse application(FJournal, [&] { bouclee = true; });
    // The refusal must come back as a message in the journal, not as an exception crossing
    // Execute.
    EXPECT_NO_THROW(application.Execute());
  }
  EXPECT_FALSE(bouclee);
  // Being the last entry, the message also shows that no further step was journaled after the
  // refusal.
  EXPECT_EQ(FJournal.last(), QStringLiteral("Information Le suffixe du fichier de paramètres donné par "
                                            "-ForcerSuffixeXFCGApp n'est pas un nom de fichier : « ../../ailleurs »."));
  for (const TGUID& guid : Services()) EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(guid));
}

TEST_F(ApplicationConsole, LesDonneesAnnexesDeSessionSontRecevables) {
  TConsoleEnregistreuse application(FJournal, [] {});
  application.Execute();
  // Looked up after the run has ended: unlike the services, the class description can still be
  // found by name, and it must offer a way to create an instance.
  const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TGestionDonneesAnnexesSession"));
  EXPECT_TRUE(Supports<IInstanciateur>(metaInfo));
}

TEST_F(ApplicationConsole, LesParametresDeDelegationSontRecevables) {
  TConsoleEnregistreuse application(FJournal, [] {});
  application.Execute();
  // The class name is added to the failure output, since the four checks share one line.
  for (const char* classe : {"TParametresDelegationCas", "TParametresDelegationEduConnect", "TDelegationCASAS",
                             "TDelegationEduConnectAS"})
    EXPECT_TRUE(Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(classe)))) << classe;
}

// Started for one remote server, the console's instance is the remote one, and its set of servers holds that one
// server alone under the key "tcp", with no name and no description, aimed at the address and port asked for.
TEST_F(ApplicationConsole, UneConsoleADistanceChangeDeNomDInstance) {
  TLigneDeCommande::DefinirArguments(
      Arguments({"-AdminDistance", "-AdresseServeur", "127.0.0.1", "-PortServeur", "49700"}));
  QString nom;
  TypeModeGestionServeurs mode = TypeModeGestionServeurs::Local;
  QStringList serveurs;
  TConsoleEnregistreuse application(FJournal, [&] {
    nom = TSingletonDictionnaireExtensions::Get<IGestionInstancesApplication>()->GetNomInstance();
    // If the service is of another class, the callback returns early; mode stays Local and the
    // server list empty, so the checks below fail instead of the test crashing.
    auto* gestion = dynamic_cast<TGestionServeursAdministresEnsemble*>(
        TSingletonDictionnaireExtensions::Get<IGestionServeursAdministres>().get());
    if (!gestion) return;
    mode = gestion->Ensemble()->Mode();
    for (TGestionServeurAdministreSignale* serveur : gestion->Ensemble()->GetServeurs())
      serveurs << QStringList{serveur->IdentifiantUnique(), serveur->Nom(), serveur->Descriptif(),
                              serveur->AdresseServeur(), QString::number(serveur->PortServeur())}
                      .join(u'|');
  });
  application.JusquA = [] { return true; };
  application.Execute();
  EXPECT_TRUE(nom.endsWith(QStringLiteral("FRDISTANT"))) << nom.toStdString();
  EXPECT_EQ(mode, TypeModeGestionServeurs::MonoServeur);
  EXPECT_EQ(serveurs, QStringList{QStringLiteral("tcp|||127.0.0.1|49700")});
}

TEST_F(ApplicationConsole, UnEchecDInitialisationNeLaisseRienEtNeLevePasEnTerminant) {
  // All three switches are present, so the port is really read, and 70000 exceeds 65535. The error
  // raised during initialisation must end as a message, with the services registered so far taken
  // out again.
  TLigneDeCommande::DefinirArguments(Arguments({"-AdminDistance", "-AdresseServeur", "h", "-PortServeur", "70000"}));
  bool bouclee = false;
  {
    TConsoleEnregistreuse application(FJournal, [&] { bouclee = true; });
    EXPECT_NO_THROW(application.Execute());
  }
  EXPECT_FALSE(bouclee);
  EXPECT_EQ(FJournal.last(), QStringLiteral("Information 70000 n'est pas un numéro de port valide."));
  for (const TGUID& guid : Services()) EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(guid));
}

TEST_F(ApplicationConsole, UnDossierDeDonneesEnLectureSeuleArreteLeDemarrage) {
  bool bouclee = false;
  {
    TConsoleEnregistreuse application(FJournal, [&] { bouclee = true; });
    // Makes the data folder answer as not writable, which leads to the question, the attempt to
    // correct the rights and the final refusal checked below.
    application.DossierEnEcritureRepond = false;
    application.Execute();
  }
  EXPECT_FALSE(bouclee);
  // Guards the indexes counted back from the end: with fewer than three entries, size() - 3 would
  // be negative.
  ASSERT_GE(FJournal.size(), 3);
  // The folder's path varies from run to run, so the text before it and the text after it are
  // compared separately.
  EXPECT_TRUE(FJournal.at(FJournal.size() - 3).startsWith(QStringLiteral("Question Vous devez avoir les droits en écriture sur le dossier \"")));
  EXPECT_TRUE(FJournal.at(FJournal.size() - 3).endsWith(QStringLiteral("\" pour continuer.\r\nVoulez-vous corriger les droits sur ce dossier en tant qu'administrateur du système ?")));
  EXPECT_EQ(FJournal.at(FJournal.size() - 2), QStringLiteral("Administration Attribution des droits"));
  EXPECT_EQ(FJournal.last(), QStringLiteral("Information Droits insuffisants"));
  for (const TGUID& guid : Services()) EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(guid));
}

// ---- The main window's base -----------------------------------------------------------------------------------

class TGestionInstancesFactice : public TObjetInterfacable, public IGestionInstancesApplication {
  ORQ_INTERFACES(TGestionInstancesFactice, TObjetInterfacable, IGestionInstancesApplication)

 public:
  // The object counts its references and goes with the last one, so the dictionary that receives
  // it can hold it without the test keeping a pointer.
  TGestionInstancesFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetNomInstance() override { return QStringLiteral("essai"); }
  // The same number that the window test passes to TraiterMessage; the two must stay equal for the
  // window to recognise the message.
  uint32_t GetMessageInstance() override { return 0xC123; }
  bool AcquerirInstance(int32_t) override { return true; }
  bool VerifierInstanceUnique(int32_t, QString&, bool) override { return true; }
  bool AutreInstanceEnCours(int32_t) override { return false; }
};

class TFenetreComptee : public TQzFenetrePrincipaleCommune {
 public:
  // The clock is injected so that the test sets the time itself and can check the refresh interval
  // without waiting.
  explicit TFenetreComptee(std::function<int64_t()> horloge) : TQzFenetrePrincipaleCommune(nullptr, std::move(horloge)) {}
  int MisesAJour = 0;
  int PremierPlan = 0;

 protected:
  void MettreAJourAffichages() override { ++MisesAJour; }
  void RamenerAuPremierPlan() override { ++PremierPlan; }
};

TEST_F(ApplicationConsole, LaFenetreRafraichitAuPlusToutesLes500msEtIgnoreLesAutresSessions) {
  // Registered before the window is built, so the window finds the fake whenever it asks for the
  // instance message number.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IGestionInstancesApplication::IID, IPtr<IInterface>(CreerInterface<TGestionInstancesFactice>()->CommeIInterface()));
  // Captured by reference by the clock: changing this variable is how time passes for the window.
  int64_t maintenant = 1000;
  TFenetreComptee fenetre([&] { return maintenant; });
  fenetre.ServiceAffichage()->Executer();
  maintenant = 1499;
  fenetre.ServiceAffichage()->Executer();
  // The call at 1000 refreshes and the one at 1499, 499 ms later, is dropped, which leaves the
  // count at 1. At 1500 exactly 500 ms have passed and the next refresh goes through, so the limit
  // is inclusive.
  EXPECT_EQ(fenetre.MisesAJour, 1);
  maintenant = 1500;
  fenetre.ServiceAffichage()->Executer();
  EXPECT_EQ(fenetre.MisesAJour, 2);

  // The second argument carries the sender's session. With another session's number the window
  // must stay where it is; with its own it comes to the front.
  fenetre.TraiterMessage(0xC123, IdentifiantSessionCourante() + 1);
  EXPECT_EQ(fenetre.PremierPlan, 0);
  fenetre.TraiterMessage(0xC123, IdentifiantSessionCourante());
  EXPECT_EQ(fenetre.PremierPlan, 1);
  int arrets = 0;
  fenetre.SetSurArretDemande([&] { ++arrets; });
  fenetre.TraiterMessage(fenetre.MessageArretDemande(), 0);
  EXPECT_EQ(arrets, 1);
}

// A key typed in an edit is the edit's, even one that the derived window allows as a shortcut.
class TFenetreRaccourcisPermis : public TQzFenetrePrincipaleCommune {
 protected:
  // Allows every combination, so the focused widget alone decides the outcome in the test below.
  bool RaccourciAutorise(QKeyCombination) override { return true; }
};

TEST_F(ApplicationConsole, UnRaccourciPermisNePrendPasLaToucheDUneSaisie) {
  TFenetreRaccourcisPermis fenetre;
  auto* edit = new QLineEdit(&fenetre);
  auto* bouton = new QPushButton(&fenetre);
  // Child widgets start at the same corner; moving the button keeps it from covering the edit.
  bouton->move(0, 40);
  int declenchements = 0;
  auto* raccourci = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q), &fenetre);
  QObject::connect(raccourci, &QShortcut::activated, [&declenchements] { ++declenchements; });
  fenetre.show();
  fenetre.activateWindow();
  // Focus and shortcuts need an active window, and activation can take a moment. Going on without
  // it would make the zero count below meaningless.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(declenchements, 0);
  bouton->setFocus();
  QTest::keyClick(bouton, Qt::Key_Q, Qt::ControlModifier);
  // The counterpart of the zero above: the same key on a button does fire the shortcut, so it was
  // the edit that held it back and not a shortcut that failed to work.
  EXPECT_EQ(declenchements, 1);
}

// The servers of the display model become tiles with their name and state text, each new one selected.
TEST_F(ApplicationConsole, LesTuilesSuiventLesServeursDuModele) {
  const auto modele = CreerInterface<TServeursAffichesModele>();
  const auto serveurs = CreerInterface<TGestionServeursAdministresAffiches>(IPtr<IServeursAffiches>(modele));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(serveurs), QStringLiteral("Console"));
  forme.show();
  // Builds a server whose name doubles as its identifier, then moves it into the model, which
  // becomes its owner. Labels and identifier are set before the move, so the window already has
  // them when it learns of the new server.
  const auto ajouter = [&](const QString& nom) {
    auto serveur = CreerUnique<TGestionServeurAdministreProduit>(
        nullptr, false, nullptr, nullptr, InformationConsoleEssai(), nullptr, false, QStringLiteral("IconeServeur"),
        QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
    serveur->MettreAJourLibelles(nom, QString());
    serveur->SetIdentifiantUnique(nom);
    modele->Ajouter(std::move(serveur));
  };
  ajouter(QStringLiteral("Serveur 2"));
  // A single server needs no list to choose from, so the panel stays hidden until the second one
  // arrives.
  EXPECT_TRUE(forme.PanelListeServeurs()->isHidden());
  ajouter(QStringLiteral("Serveur 1"));
  EXPECT_FALSE(forme.PanelListeServeurs()->isHidden());
  QStringList lignes;
  for (auto* tuile : forme.BarreServeurs()->TuilesTriees()) lignes << tuile->Libelle() + " : " + tuile->LibelleEtat();
  // "Serveur 1" comes first although it was added second, so the order of the tiles comes from
  // sorting and not from insertion.
  EXPECT_EQ(lignes, (QStringList{"Serveur 1 : Inaccessible", "Serveur 2 : Inaccessible"}));
  // Index 1 is the server added last, which shows that the selection moved on from the first one.
  EXPECT_EQ(forme.EntiteActive(), modele->Serveur(1));
}

// The window's title names the server shown, with its address: a new address in its connection settings shows at
// once, not at the next start.
TEST_F(ApplicationConsole, LeTitreSuitLAdresseDuServeurAffiche) {
  const auto modele = CreerInterface<TServeursAffichesModele>();
  const auto serveurs = CreerInterface<TGestionServeursAdministresAffiches>(IPtr<IServeursAffiches>(modele));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(serveurs), QStringLiteral("Console"));
  forme.show();
  auto serveur = CreerUnique<TGestionServeurAdministreProduit>(
      nullptr, false, nullptr, nullptr, InformationConsoleEssai(), nullptr, false, QStringLiteral("IconeServeur"),
      QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
  // Taken before the unique pointer is moved away. It stays usable because the model then owns the
  // same object.
  TGestionServeurAdministreProduit* affiche = serveur.get();
  affiche->SetAdresseServeur(QStringLiteral("localhost"));
  affiche->MettreAJourLibelles(QStringLiteral("Lycée"), QString());
  affiche->SetIdentifiantUnique(QStringLiteral("Lycée"));
  modele->Ajouter(std::move(serveur));
  ASSERT_EQ(forme.EntiteActive(), affiche);
  EXPECT_TRUE(forme.windowTitle().contains(QStringLiteral(" / localhost - "))) << forme.windowTitle().toStdString();
  // The server is not added again or reselected, so the new title must come from the change of
  // address itself.
  ChangerAdresseServeurADistance(*affiche, QStringLiteral("127.0.0.1"), 49700);
  // Matching the separators on both sides makes sure the whole address is compared, not a part of
  // a longer one.
  EXPECT_TRUE(forme.windowTitle().contains(QStringLiteral(" / 127.0.0.1 - "))) << forme.windowTitle().toStdString();
}

TEST_F(ApplicationConsole, LaBarreSombreDuHautSuitLActivationDeLaFenetre) {
  // Built without a server service: the window must cope with a null one, since the bar's colours
  // do not depend on it.
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(), QStringLiteral("Console"));
  ASSERT_NE(forme.BarreOutils(), nullptr);
  const TColor sombre = JeuCouleursNeutre().CouleurSombre;
  EXPECT_EQ(forme.BarreOutils()->CouleurFond, sombre);
  EXPECT_EQ(forme.PanneauOutils()->Color(), sombre);
  QEvent activation(QEvent::ActivationChange);
  // sendEvent delivers the event before it returns, so the text colour can be read on the next
  // line without turning the event loop.
  QApplication::sendEvent(&forme, &activation);  // never shown: inactive
  EXPECT_EQ(forme.BarreOutils()->CouleurTexte, CouleurRGB(0xC5C5C5));

  // The navigation strip shows the pages an entity gives it.
  TCollectionAffichage pages;
  Creer<TGroupeDeTravail>(&pages, QStringLiteral("BASE"))->Libelle = QStringLiteral("Base");
  forme.ControleAffichage()->SetCollection(&pages);
  // The test does not select a page; with one group in the collection, that group is current.
  EXPECT_EQ(pages.ObjetAffichageCourant()->ID, QStringLiteral("BASE"));
  // The collection is declared after the window and so is destroyed before it. Detaching it here
  // keeps the strip from holding a pointer to a dead object.
  forme.ControleAffichage()->SetCollection(nullptr);
}

}  // namespace essai_console

namespace essai_console {

// Replaces the rights test with a chosen answer and the import with a counter, so both outcomes
// can be run without touching the machine's certificates.
class TImportCertificatEssai : public TApplicationImportCertificat {
  ORQ_CLASSE(TImportCertificatEssai, TApplicationImportCertificat)

 public:
  TImportCertificatEssai(bool administrateur, int& imports)
      : TApplicationImportCertificat(InformationConsoleEssai()), FAdministrateur(administrateur), FImports(imports) {}

 protected:
  bool EstAdministrateur() override { return FAdministrateur; }
  void ImporterCertificats() override { ++FImports; }

 private:
  bool FAdministrateur;
  // A reference to the caller's counter, so the count outlives the application object; the
  // caller's variable must exist for as long as that object does.
  int& FImports;
};

TEST_F(ApplicationConsole, LImportDeCertificatsRefuseHorsAdministrateurAvecUnCodeNonNul) {
  for (const bool administrateur : {false, true}) {
    int imports = 0;
    // Starts at -1, which is neither of the expected codes, so an exit code that was not read
    // cannot pass.
    int code = -1;
    {
      TImportCertificatEssai application(administrateur, imports);
      application.Execute();
      code = application.CodeSortie();
    }
    // Without administrator rights the code is 1 and nothing is imported; with them it is 0 and
    // the import runs exactly once.
    EXPECT_EQ(code, administrateur ? 0 : 1);
    EXPECT_EQ(imports, administrateur ? 1 : 0);
    // Both calls reset state shared by the whole process, so the second round and later tests do
    // not start from what this run left.
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
  }
}

}  // namespace essai_console
