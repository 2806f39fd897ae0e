/*
 * Runs test applications built on the console, windowed and common layers, and checks what each
 * layer adds: the services it registers and withdraws, the messages and exit codes of its
 * failures, the order in which its main loop ends, and its refusal to start on an unfit system.
 * The subclasses send messages to a journal list instead of a console or a window, and some carry
 * function hooks which a test fills before Execute, so that the state can be looked at from inside
 * the run. The services, triggers, deferred initialisations and date format are global, and the
 * fixture puts them back after each test.
 */
#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/ApplicationCommuneTalmeo.h"
#include "Application/ApplicationTalmeoConsole.h"
#include "Application/Attente.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Journal/JournalEvenements.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Application/ServicesApplication.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Texte/Dates/DateFormat.h"
#include "Texte/GestionIcu.h"
#include "support/SortieEvenementsEnregistreuse.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <stdexcept>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

ORQ_EXCEPTION(EEchecCouche, Exception)

enum EchecCouche { CoucheSansEchec = 0, CoucheEnInitialisation = 1, CoucheEnExecution = 2, CoucheEnTerminaison = 4 };

IPtr<IInformationApplication> Information(const TypeVersion& version = {2025}) {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, version, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

class CouchesApplication : public ::testing::Test {
 protected:
  void TearDown() override {
    TSingletonDictionnaireExtensions::Finaliser();
    OublierRestrictionsApiWindows();
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    OublierInitialisationsDifferees();
    FormatSettings().ShortDateFormat = FFormatDate;
  }
  // Read when the fixture is built, before the test body and the application can change it, so
  // that TearDown can put it back.
  QString FFormatDate = FormatSettings().ShortDateFormat;
  QStringList FJournal;
};

// ---- The console layer ----------------------------------------------------------------------------------------

class TConsoleEssai : public TApplicationTalmeoConsole {
 public:
  TConsoleEssai(int echecs, QStringList& journal, const IPtr<IInformationApplication>& information = nullptr)
      : TApplicationTalmeoConsole(information, nullptr, false), FEchecs(echecs), FJournal(journal) {}
  std::function<void()> PendantExecution;

 protected:
  void Initialiser() override {
    TApplicationTalmeoConsole::Initialiser();
    if (FEchecs & CoucheEnInitialisation) throw EEchecCouche(QStringLiteral("Initialisation impossible."));
  }
  void Executer() override {
    FJournal << "Executer";
    if (PendantExecution) PendantExecution();
    if (FEchecs & CoucheEnExecution) throw EEchecCouche(QStringLiteral("Exécution impossible."));
  }
  void Terminer() override {
    // Noted before the throw, so the journal shows that the step was reached. In that case the
    // base class's Terminer is not called, and the fixture clears what is left.
    FJournal << "Terminer";
    if (FEchecs & CoucheEnTerminaison) throw EEchecCouche(QStringLiteral("Terminaison impossible."));
    TApplicationTalmeoConsole::Terminer();
  }
  void EcrireLigne(const QString& ligne) override { FJournal << ligne; }

 private:
  int FEchecs;
  QStringList& FJournal;
};

struct CasConsole {
  int Echecs;
  QStringList Journal;
  int Code;
};

class CouchesApplicationConsole : public CouchesApplication, public ::testing::WithParamInterface<CasConsole> {};

TEST_P(CouchesApplicationConsole, ChaqueEchecEcritUneLigneEtFixeLeCodeDeSortie) {
  TConsoleEssai application(GetParam().Echecs, FJournal);
  application.Execute();
  EXPECT_EQ(FJournal, GetParam().Journal);
  EXPECT_EQ(application.CodeSortie(), GetParam().Code);
}

// The exit code names the step that failed: 1 for initialisation, 2 for execution, 3 for
// termination, 0 for none. A failed initialisation skips Executer, but Terminer still runs, after
// the error line. In the termination case the line follows Terminer, since the step is noted
// before it throws.
INSTANTIATE_TEST_SUITE_P(
    Cas, CouchesApplicationConsole,
    ::testing::Values(
        CasConsole{CoucheSansEchec, {"Executer", "Terminer"}, 0},
        CasConsole{CoucheEnInitialisation,
                   {"Échec à l'initialisation - [EEchecCouche] Initialisation impossible.", "Terminer"},
                   1},
        CasConsole{CoucheEnExecution, {"Executer", "Échec - [EEchecCouche] Exécution impossible.", "Terminer"}, 2},
        CasConsole{CoucheEnTerminaison,
                   {"Executer", "Terminer", "Échec à la finalisation - [EEchecCouche] Terminaison impossible."},
                   3}));

// ---- The base layer's services ---------------------------------------------------------------------------------

TEST_F(CouchesApplication, LaCoucheDeBaseEnregistreSesServicesPuisLesRetire) {
  QStringList ordre;
  // Registered before the application exists; they are expected to run once during Execute, in the
  // order of registration.
  AjouterInitialisationDifferee([&ordre] { ordre << "differee 1"; });
  AjouterInitialisationDifferee([&ordre] { ordre << "differee 2"; });
  TConsoleEssai application(CoucheSansEchec, FJournal, Information());
  // Already there after construction, before Execute: the Initialiser overrides further down pass
  // it to the special folder they create.
  EXPECT_TRUE(application.GetSurchargeRepertoiresWindows(false));
  auto surFermeture = [&] {
    // Called once, while the global events are still there and the special folders already gone.
    ordre << "fermeture";
    EXPECT_TRUE(application.GetGestionGlobaleEvenements(true));
    EXPECT_FALSE(application.GetDossierSpecial(true));
  };
  application.PendantExecution = [&] {
    EXPECT_TRUE(application.GetExtension<IGestionIcu>(false));
    EXPECT_TRUE(application.GetGestionGlobaleEvenements(false));
    EXPECT_TRUE(application.GetDossierSpecial(false));
    EXPECT_TRUE(application.GetExtension<IListePersistanceParametresApplicatif>(false));
    EXPECT_TRUE(application.GetAttente(false));
    // Subscribed during the execution step, through the global events service which the
    // initialisation has registered. The closing notification comes later, from the termination.
    application.GetGestionGlobaleEvenements(false)
        ->GetGestionnaireInvocateurs()
        .Invocateur<TNotifFermetureApplication>()
        ->AjouterAbonne(TNotifFermetureApplication::De(surFermeture));
  };
  application.Execute();
  EXPECT_EQ(ordre, (QStringList{"differee 1", "differee 2", "fermeture"}));
  EXPECT_FALSE(application.GetExtension<IGestionIcu>(true));
  EXPECT_FALSE(application.GetGestionGlobaleEvenements(true));
  EXPECT_FALSE(application.GetExtension<IListePersistanceParametresApplicatif>(true));
  EXPECT_FALSE(application.GetAttente(true));
  // The deferred initialisations ran once: the list is empty now.
  ExecuterInitialisationsDifferees();
  EXPECT_EQ(ordre.size(), 3);
}

TEST_F(CouchesApplication, UnAbonneALaFermetureQuiLeveFaitEchouerLaTerminaison) {
  TConsoleEssai application(CoucheSansEchec, FJournal);
  // The subscriber throws while the application terminates, so its exception takes the route of a
  // failed Terminer: the finalisation line, then code 3.
  auto refus = [] { throw EEchecCouche(QStringLiteral("Refus.")); };
  application.PendantExecution = [&] {
    application.GetGestionGlobaleEvenements(false)
        ->GetGestionnaireInvocateurs()
        .Invocateur<TNotifFermetureApplication>()
        ->AjouterAbonne(TNotifFermetureApplication::De(refus));
  };
  application.Execute();
  EXPECT_EQ(FJournal.last(), "Échec à la finalisation - [EEchecCouche] Refus.");
  EXPECT_EQ(application.CodeSortie(), 3);
}

TEST_F(CouchesApplication, SansInformationNiDossierSpecialNiEchec) {
  TConsoleEssai application(CoucheSansEchec, FJournal);
  application.PendantExecution = [&] { EXPECT_FALSE(application.GetDossierSpecial(true)); };
  application.Execute();
  EXPECT_EQ(application.CodeSortie(), 0);
}

TEST_F(CouchesApplication, UnDossierSpecialDejaEnregistreNEstPasRemplace) {
  struct TConsoleAvecDossier : TConsoleEssai {
    using TConsoleEssai::TConsoleEssai;
    IPtr<TDossierSpecial> Dossier;
    void Initialiser() override {
      // Does what the base layer would do, but first: the base initialisation must find the folder
      // registered and leave it there. Called the other way round, it would have registered its
      // own already.
      Dossier = CreerInterface<TDossierSpecial>(GetInformationApplication(false), nullptr,
                                                GetSurchargeRepertoiresWindows(false));
      AjouterExtension(IDossierSpecial::IID, IPtr<IInterface>(Dossier->CommeIInterface()));
      TConsoleEssai::Initialiser();
    }
  };
  TConsoleAvecDossier application(CoucheSansEchec, FJournal, Information());
  application.PendantExecution = [&] {
    // Compares addresses as IDossierSpecial*, so that equality means the very object registered
    // above and not one like it.
    EXPECT_EQ(application.GetDossierSpecial(false).get(), static_cast<IDossierSpecial*>(application.Dossier.get()));
  };
  application.Execute();
  EXPECT_EQ(application.CodeSortie(), 0);
}

// ---- The windowed layer ----------------------------------------------------------------------------------------

class TFenetreeEssai : public TApplicationTalmeoVcl {
 public:
  TFenetreeEssai(QStringList& journal, const IPtr<IInformationApplication>& information = nullptr)
      : TApplicationTalmeoVcl(information, nullptr, false), FJournal(journal) {}
  // Runs before the loop is entered; whatever must happen inside the loop has to be posted from
  // here, for example with a zero timer.
  std::function<void()> Avant;
  std::function<void()> Apres;
  bool EchecInitialisation = false;

 protected:
  void Initialiser() override {
    TApplicationTalmeoVcl::Initialiser();
    if (EchecInitialisation) throw EEchecCouche(QStringLiteral("Démarrage impossible."));
  }
  void AvantBouclePrincipale() override {
    FJournal << "Avant";
    if (Avant) Avant();
  }
  void ApresBouclePrincipale() override {
    FJournal << "Apres";
    if (Apres) Apres();
  }
  void SurQuitter() override { FJournal << "SurQuitter"; }
  void AfficherInformation(const QString& message) override { FJournal << "Information " + message; }
  void AfficherAlerte(const QString& message) override { FJournal << "Alerte " + message; }

 private:
  QStringList& FJournal;
};

// Counts its runs; done at once.
class TServiceCompte : public TServiceTalmeoNonReentrant {
 public:
  int Executions = 0;
  bool Executer() override {
    ++Executions;
    return true;
  }
};

TEST_F(CouchesApplication, LaBouclePrincipaleTourneJusquATerminate) {
  TFenetreeEssai application(FJournal);
  const auto service = CreerInterface<TServiceCompte>();
  application.Avant = [&] {
    EXPECT_TRUE(BouclePrincipaleActive());
    TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiBouclePrincApp, psiIndifferent, true);
    // Asked from an event of the loop itself.
    QTimer::singleShot(0, [&] {
      FJournal << "Terminate";
      application.Terminate();
    });
  };
  application.Execute();
  // SurQuitter comes between the request and the after-loop step. The lists of the failing starts
  // further down lack it, since there the loop is not entered.
  EXPECT_EQ(FJournal, (QStringList{"Avant", "Terminate", "SurQuitter", "Apres"}));
  EXPECT_GE(service->Executions, 1);
  EXPECT_FALSE(BouclePrincipaleActive());
  EXPECT_FALSE(application.GetAttente(true));
  // The triggers stopped with the loop.
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiBouclePrincApp));
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
}

// A main-loop service whose step fails with something that is no Exception: it ends the loop.
class TServiceEnPanne : public TServiceTalmeoNonReentrant {
 public:
  bool Executer() override { throw std::runtime_error("panne"); }
};

// Whether the loop ends by Terminate or by a failure, the main-loop services stop before the after-loop step, which
// runs with no main loop left, and the idle services only after it.
class FinBouclePrincipale : public CouchesApplication, public ::testing::WithParamInterface<bool> {};

TEST_P(FinBouclePrincipale, LaBoucleSArreteAvantLApresBoucleEtLInactiviteApres) {
  const bool parPanne = GetParam();
  TFenetreeEssai application(FJournal);
  const auto panne = CreerInterface<TServiceEnPanne>();
  application.Avant = [&] {
    if (parPanne)
      TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(panne), dsiBouclePrincApp, psiIndifferent, true);
    else
      QTimer::singleShot(0, [&] { application.Terminate(); });
  };
  QStringList etats;
  const auto oui = [](bool b) { return b ? QStringLiteral("oui") : QStringLiteral("non"); };
  // Noted from inside the after-loop step: once Execute is over, both triggers are stopped, and
  // the order could no longer be seen.
  application.Apres = [&] {
    etats << u"boucle arrêtée "_s + oui(TServicesApplication::GetArretEnCours(dsiBouclePrincApp))
          << u"boucle active "_s + oui(BouclePrincipaleActive())
          << u"inactivité arrêtée "_s + oui(TServicesApplication::GetArretEnCours(dsiIdle));
  };
  bool panneRemontee = false;
  // The failure of the service passes through the loop and out of Execute, but the after-loop step
  // runs first. It is caught here so that the checks below hold for both ends.
  try {
    application.Execute();
  } catch (const std::runtime_error&) {
    panneRemontee = true;
  }
  EXPECT_EQ(panneRemontee, parPanne);
  EXPECT_EQ(etats, (QStringList{u"boucle arrêtée oui"_s, u"boucle active non"_s, u"inactivité arrêtée non"_s}));
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
}

INSTANTIATE_TEST_SUITE_P(TerminateOuPanne, FinBouclePrincipale, ::testing::Bool());

// Ends when the application stops; after 20 s without it, a broken stop fails the test instead of hanging it.
class TConditionJusquALArret : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionJusquALArret, TObjetInterfacable, IConditionFinDAttente)

 public:
  TConditionJusquALArret() : TObjetInterfacable(TLiberation::AuDernierRelease) { FChrono.start(); }
  bool AttenteTerminee(bool arretApplication, bool) override {
    // Keeps a stop once seen: a later call with false does not clear it. On expiry Arret stays
    // false, which lets the test tell the two endings apart.
    Arret = Arret || arretApplication;
    return Arret || FChrono.hasExpired(20000);
  }
  bool Arret = false;

 private:
  QElapsedTimer FChrono;
};

TEST_F(CouchesApplication, UnSignalDArretFinitLAttenteEnCoursEtLaFinAttendDeNouveau) {
  TFenetreeEssai application(FJournal);
  const auto condition = CreerInterface<TConditionJusquALArret>();
  application.Avant = [&] {
    // A request waits in an event of the main loop when the stop signal comes.
    QTimer::singleShot(0, [&] {
      // Posted from within an event, so it runs once the wait below handles events: the signal
      // then arrives in the middle of the wait, not before it.
      QTimer::singleShot(0, [&] {
        struct sigaction actuel = {};
        ::sigaction(SIGTERM, nullptr, &actuel);
        // Checked before raising: with the default action SIGTERM would kill the test program, and
        // ignored it would do nothing. Terminate then ends the loop so that the failure is
        // reported.
        if (actuel.sa_handler == SIG_DFL || actuel.sa_handler == SIG_IGN) {
          ADD_FAILURE() << "l'application n'a pas pris le signal d'arrêt";
          application.Terminate();
        } else {
          ::raise(SIGTERM);
        }
      });
      // Nested in an event of the main loop, with no period: the stop has to wake this wait, and
      // then end the main loop as well.
      application.GetAttente(false)->Attendre(IPtr<IConditionFinDAttente>(condition), 0);
      FJournal << (condition->Arret ? "attente finie par l'arrêt" : "attente finie sans l'arrêt");
    });
  };
  // By the after-loop step the request has been withdrawn, so the closing code can wait again: a
  // condition would no longer be given a stop.
  application.Apres = [&] { FJournal << (ArretApplicationDemande() ? "arrêt encore demandé" : "fin sans arrêt"); };
  application.Execute();
  EXPECT_EQ(FJournal,
            (QStringList{"Avant", "attente finie par l'arrêt", "SurQuitter", "Apres", "fin sans arrêt"}));
  EXPECT_FALSE(ArretApplicationDemande());
}

struct CasAvant {
  bool Silencieuse;
  QStringList Journal;
};

class CouchesApplicationAvant : public CouchesApplication, public ::testing::WithParamInterface<CasAvant> {};

TEST_P(CouchesApplicationAvant, UnEchecAvantLaBoucleNEntrePasDansLaBoucleMaisFinitProprement) {
  TFenetreeEssai application(FJournal);
  application.Avant = [&] {
    // EAbort ends the start without a message; the other exception is shown as an alert. In both
    // cases the after-loop step runs and the exit code stays 0, unlike the console layer's.
    if (GetParam().Silencieuse) throw EAbort();
    throw EEchecCouche(QStringLiteral("Fenêtre impossible."));
  };
  application.Execute();
  EXPECT_EQ(FJournal, GetParam().Journal);
  EXPECT_EQ(application.CodeSortie(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, CouchesApplicationAvant,
                         ::testing::Values(CasAvant{true, {"Avant", "Apres"}},
                                           CasAvant{false, {"Avant", "Alerte Fenêtre impossible.", "Apres"}}));

TEST_F(CouchesApplication, UnEchecDInitialisationFenetreeSAfficheSansCodeDeSortie) {
  TFenetreeEssai application(FJournal);
  application.EchecInitialisation = true;
  application.Execute();
  // A failure: an alert (an error box in the console), not an information.
  EXPECT_EQ(FJournal, QStringList{"Alerte Démarrage impossible."});
  // Avant and Apres are absent from the journal: a failed initialisation skips the loop and both
  // steps around it. The console layer would have given 1 here.
  EXPECT_EQ(application.CodeSortie(), 0);
}

TEST_F(CouchesApplication, UnChangementDeLocaleMetAJourLeFormatDeDate) {
  TFenetreeEssai application(FJournal);
  application.Avant = [&] {
    // The initialisation has already set the format from the settings; the next line spoils it, so
    // that the second check succeeds through the handling of the event.
    EXPECT_EQ(FormatSettings().ShortDateFormat, GetFormatsDate(FormatSettings()).Affichage);
    FormatSettings().ShortDateFormat = QStringLiteral("d/M/yy");
    QEvent changement(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so the format can be checked at once, without the loop
    // turning.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
    EXPECT_EQ(FormatSettings().ShortDateFormat, GetFormatsDate(FormatSettings()).Affichage);
    application.Terminate();
  };
  application.Execute();
}

// ---- The common layer ------------------------------------------------------------------------------------------

class TMoteurSansPrefixes : public TMoteurXmlEssai {
  // Takes the prefix truc: out of each query before the sound engine sees it. The start check must
  // then fail with Code = 2.
  bool Selectionner(const QString& xpath, QString& valeur) override {
    return TMoteurXmlEssai::Selectionner(QString(xpath).remove(QStringLiteral("truc:")), valeur);
  }
};

class TMoteurSansDeclaration : public TMoteurXmlEssai {
  // Keeps what follows the first ?>, that is, the document without its XML declaration. It counts
  // on the parent writing one: otherwise indexOf gives -1 and the cut falls after the first byte.
  // The start check must fail with Code = 1.
  QByteArray CreerDocument(const QString& uri) override {
    const QByteArray octets = TMoteurXmlEssai::CreerDocument(uri);
    return octets.mid(octets.indexOf("?>") + 2).trimmed();
  }
};

class TMoteurEnPanne : public TMoteurXmlEssai {
  // Fails before any document exists: Code = 0, the lowest of the three.
  QByteArray CreerDocument(const QString&) override { throw EErreurXml(QStringLiteral("panne")); }
};

struct CasDemarrage {
  TypeEtatDemarrage Etat;
  int Moteur;  // 0 sound, 1 without prefixes, 2 without declaration, 3 broken
  // Empty when the start must be accepted; otherwise the whole text of the exception.
  const char* Message;
};

class CouchesApplicationDemarrage : public ::testing::TestWithParam<CasDemarrage> {};

TEST_P(CouchesApplicationDemarrage, LesVerificationsRefusentCeQuiManque) {
  std::unique_ptr<TMoteurXmlEssai> moteur;
  switch (GetParam().Moteur) {
    case 1: moteur = std::make_unique<TMoteurSansPrefixes>(); break;
    case 2: moteur = std::make_unique<TMoteurSansDeclaration>(); break;
    case 3: moteur = std::make_unique<TMoteurEnPanne>(); break;
    default: moteur = std::make_unique<TMoteurXmlEssai>();
  }
  const QString attendu = QString::fromUtf8(GetParam().Message);
  try {
    VerifierConditionsDemarrage(GetParam().Etat, *moteur);
    // Reached only when the check has thrown nothing, so a message expected in vain fails here; an
    // unexpected exception fails in the handler, where its text is compared with the empty one.
    EXPECT_TRUE(attendu.isEmpty());
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), attendu);
  }
}

// Versions are compared number by number: Wine 9.22 is refused against 10.0, though as text 9
// comes after 1, and Linux 5.3.18 falls short of 5.4 at the second number, while 5.4.0 passes. An
// empty or unreadable Wine version is let through. The first boolean tells whether ICU is loaded:
// its absence is refused for version 2025.0.1, but accepted for 2025, as in the first row. The
// second makes the start fail as an incorrect installation; with an empty file name the message
// stops there.
INSTANTIATE_TEST_SUITE_P(
    Cas, CouchesApplicationDemarrage,
    ::testing::Values(
        CasDemarrage{{"", "6.1.0", {2025}, false, false, {}}, 0, ""},
        CasDemarrage{{"9.22", "6.1.0", {2025}, true, false, {}}, 0,
                     "Ce programme nécessite au minimum Wine 10.0 (Version détectée : 9.22)."},
        CasDemarrage{{"10.0", "6.1.0", {2025}, true, false, {}}, 0, ""},
        CasDemarrage{{"wine-inconnu", "6.1.0", {2025}, true, false, {}}, 0, ""},
        CasDemarrage{{"", "5.3.18", {2025}, true, false, {}}, 0,
                     "Ce programme nécessite au minimum Linux 5.4 (Version détectée : 5.3.18)."},
        CasDemarrage{{"", "5.4.0", {2025}, true, false, {}}, 0, ""},
        CasDemarrage{{"", "6.1.0", {2025}, true, false, {}}, 1,
                     "Le moteur XML (libxml2) est introuvable ou trop ancien.\r\n"
                     "Veuillez installer les mises à jour du système, y compris les mises à jour "
                     "facultatives.\r\nCode = 2"},
        CasDemarrage{{"", "6.1.0", {2025}, true, false, {}}, 2,
                     "Le moteur XML (libxml2) est introuvable ou trop ancien.\r\n"
                     "Veuillez installer les mises à jour du système, y compris les mises à jour "
                     "facultatives.\r\nCode = 1"},
        CasDemarrage{{"", "6.1.0", {2025}, true, false, {}}, 3,
                     "Le moteur XML (libxml2) est introuvable ou trop ancien.\r\n"
                     "Veuillez installer les mises à jour du système, y compris les mises à jour "
                     "facultatives.\r\nCode = 0"},
        CasDemarrage{{"", "6.1.0", {2025, 0, 1}, false, false, {}}, 0,
                     "La bibliothèque ICU (International Components for Unicode) n'est pas chargée."},
        CasDemarrage{{"", "6.1.0", {2025, 0, 1}, true, false, {}}, 0, ""},
        CasDemarrage{{"", "6.1.0", {2025}, true, true, {}}, 0, "Installation incorrecte."}));

// "Installation incorrecte." says which distribution file is at fault and what is wrong with it.
TEST(CouchesApplicationPaysDistribution, LeMessageNommeLeFichierEtCeQuiNeVaPas) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("AdminServeurOrq.distrib"));
  TypeEtatDemarrage etat{"", "6.1.0", {2025}, true, true, fichier};
  TMoteurXmlEssai moteur;
  // Runs the check again on the same state and gives the text of its refusal, or an empty string
  // if it passes. Only the file on disk changes between the calls.
  const auto message = [&] {
    try {
      VerifierConditionsDemarrage(etat, moteur);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  const QString debut = QString::fromUtf8("Installation incorrecte. Le fichier du pays de distribution « ") + fichier;
  EXPECT_EQ(message(), debut + QString::fromUtf8(" » est absent."));
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PAYSDISTRIBUTION=ATLANTIDE");
  }
  EXPECT_EQ(message(), debut + QString::fromUtf8(" » ne contient pas « PAYSDISTRIBUTION= » suivi du nom d'un pays "
                                                 "connu."));
  QFile::remove(fichier);
  // A pipe in place of the file, created after the removal since mkfifo fails on an existing path.
  // Nobody writes to it, so opening it for an ordinary read would block: the check has to look at
  // the kind of file first.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fichier).constData(), 0600), 0);
  EXPECT_EQ(message(), debut + QString::fromUtf8(" » ne peut pas être lu (ce n'est pas un fichier ordinaire mais un "
                                                 "périphérique ou un tube)."));
}

class TCommuneEssai : public TApplicationCommuneTalmeo {
 public:
  TCommuneEssai(QStringList& journal, const QString& dossier, const IPtr<ISortieEvenementsSysteme>& sortie)
      : TApplicationCommuneTalmeo(Information(), nullptr, false), FJournal(journal), FDossier(dossier), FSortie(sortie) {}
  // Returned by VersionSysteme; a test has to change it before Execute, since the start checks
  // read it.
  QString Systeme = QStringLiteral("6.1.0");

 protected:
  void Initialiser() override {
    // Registers a special folder set on the test's temporary directory before the base
    // initialisation, which keeps a folder it finds. The journals are then written there and not
    // in the real data folder.
    const auto dossier = CreerInterface<TDossierSpecial>(GetInformationApplication(false), nullptr,
                                                         GetSurchargeRepertoiresWindows(false));
    dossier->SetDossierDonnees(FDossier);
    AjouterExtension(IDossierSpecial::IID, IPtr<IInterface>(dossier->CommeIInterface()));
    TApplicationCommuneTalmeo::Initialiser();
  }
  void AvantBouclePrincipale() override {
    GetExtension<IJournalEvenements>(false)->Ecrire(QStringLiteral("Application"), QStringLiteral("Informations"),
                                                   QStringLiteral("t1"), QStringLiteral("t2"));
    GetExtension<IAdminJournalEvenement>(false)->AjouterEvenement({QStringLiteral("HIST")}, 0, QStringLiteral("m"));
    Terminate();
  }
  QString VersionSysteme() override { return Systeme; }
  // The layer asks for its event output here, so the entries reach the test's recorder instead of
  // the system.
  IPtr<ISortieEvenementsSysteme> CreerSortieEvenements() override { return FSortie; }
  void AfficherInformation(const QString& message) override { FJournal << message; }

 private:
  QStringList& FJournal;
  QString FDossier;
  IPtr<ISortieEvenementsSysteme> FSortie;
};

TEST_F(CouchesApplication, LaCoucheCommuneEnregistreLesJournaux) {
  QTemporaryDir dossier;
  const auto sortie = CreerInterface<TSortieEnregistreuse>();
  TCommuneEssai application(FJournal, dossier.path(), IPtr<ISortieEvenementsSysteme>(sortie));
  application.Execute();
  EXPECT_TRUE(FJournal.isEmpty()) << FJournal.join('\n').toStdString();
  // Two entries were made but one reached the system output: that of Ecrire, with its first
  // argument and both texts on lines ended by \r\n. The entry of AjouterEvenement is not sent
  // there.
  ASSERT_EQ(sortie->Evenements.size(), 1);
  EXPECT_EQ(sortie->Evenements.first().Message, "Application\r\nt1\r\nt2\r\n");
  EXPECT_EQ(sortie->Evenements.first().Id, 10u);
  EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("Journaux/JournalOperations/JournalOperations.xml"))));
  EXPECT_FALSE(application.GetExtension<IJournalEvenements>(true));
  EXPECT_FALSE(application.GetExtension<IAdminJournalEvenement>(true));
}

TEST_F(CouchesApplication, UnSystemeTropAncienArreteLeDemarrageDeLaCoucheCommune) {
  QTemporaryDir dossier;
  TCommuneEssai application(FJournal, dossier.path(), nullptr);
  // 4.19.0 is refused against 5.4 on its first number, although 19 exceeds 4. The refusal is shown
  // by AfficherInformation, which this subclass records, and the journals are not registered
  // afterwards.
  application.Systeme = QStringLiteral("4.19.0");
  application.Execute();
  EXPECT_EQ(FJournal, QStringList{"Ce programme nécessite au minimum Linux 5.4 (Version détectée : 4.19.0)."});
  EXPECT_FALSE(application.GetExtension<IJournalEvenements>(true));
}

}  // namespace
