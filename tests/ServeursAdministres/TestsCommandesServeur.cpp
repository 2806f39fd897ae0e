// The commands of a server against the Orq test server over real channels: stopping the server application with
// the stop right (checked by the console and again by the server), the Windows-service command by the state of
// the service, the labels, and the file choosers that fit the server.

#include "AdministrationEssai.h"
#include "AdministrationWindowsEssai.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "Reseau/GestionnaireServicesFactice.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Hebergement/GestionASPublicationData.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"
#include "support/MessageLeve.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace administration_essai;

namespace {

// The tests give this one identifier both to the fake service manager and to the server; the
// expected labels and requests depend on the two matching.
const QString IdentifiantServiceEssai = QStringLiteral("orq-essai");
// Expected messages are compared whole: nothing before the bar, the text after it.
const QString DroitsInsuffisants = QStringLiteral("|Droits insuffisants");

// The labels dialog: answers with those labels, or cancels.
class TDialogueLibellesEssai : public TObjetInterfacable, public ISaisieLibellesServeurAdministre {
  ORQ_INTERFACES(TDialogueLibellesEssai, TObjetInterfacable, ISaisieLibellesServeurAdministre)

 public:
  TDialogueLibellesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Both parameters go in and out. The proposal is recorded before the answer, so a cancelled
  // dialog still leaves its line in Proposes, and the labels are replaced only on acceptance.
  bool SaisirLibelles(QString& ANom, QString& ADescriptif) override {
    Proposes << ANom + QLatin1Char('|') + ADescriptif;
    if (!Accepter) return false;
    ANom = QStringLiteral("Serveur du lycée");
    ADescriptif = QStringLiteral("Salle 12");
    return true;
  }
  bool Accepter = true;
  QStringList Proposes;
};

// One class stands for both the file and the folder chooser. Its choices all fail without touching
// a disk; what a test reads from it is Genre, which tells which factory method built it.
class TChoixFichierEssai : public TObjetInterfacable, public IGUIChoixFichier, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TChoixFichierEssai, TObjetInterfacable, IGUIChoixFichier, IGUIChoixRepertoire)

 public:
  explicit TChoixFichierEssai(const QString& AGenre) : TObjetInterfacable(TLiberation::AuDernierRelease), Genre(AGenre) {}
  bool ChoisirFichier(QString&, bool, const QString&, const QString&, const QString&, const QString&,
                      const TypeDefinitionsFiltre&, bool) override {
    return false;
  }
  bool TesterAcces(const QString&, bool) override { return false; }
  bool RecupererContenu(const QString&, QByteArray&) override { return false; }
  bool ChoisirFichierPourSauvegarde(QString&, bool, const QString&, const QString&, const QString&, const QString&,
                                    const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool EnregistrerContenu(const QString&, const QByteArray&) override { return false; }
  bool ChoisirRepertoire(QString&, bool, const QString&, const QString&) override { return false; }
  void Explorer(const QString&) override {}
  QString Genre;
};

// One object implements the local and the remote factory, but each interface is registered
// separately. A test can therefore run with the local one alone and see what happens when the
// remote one is absent.
class TInstanciateursChoixEssai : public TObjetInterfacable,
                                  public IInstanciateurChoixSystemeFichiersLocal,
                                  public IInstanciateurChoixSystemeFichiersADistance {
  ORQ_INTERFACES(TInstanciateursChoixEssai, TObjetInterfacable, IInstanciateurChoixSystemeFichiersLocal,
                 IInstanciateurChoixSystemeFichiersADistance)

 public:
  TInstanciateursChoixEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The chooser is created as its concrete class and handed back as an interface pointer. The
  // temporary that owns it lives until the end of the full expression, so the object is still
  // there when the returned pointer is built.
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(TOpenOptions) override {
    return IPtr<IGUIChoixFichier>(CreerInterface<TChoixFichierEssai>(QStringLiteral("local")).get());
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(bool) override {
    return IPtr<IGUIChoixRepertoire>(CreerInterface<TChoixFichierEssai>(QStringLiteral("local")).get());
  }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                    const IPtr<IAttente>&) override {
    return IPtr<IGUIChoixFichier>(CreerInterface<TChoixFichierEssai>(QStringLiteral("distant")).get());
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                          const IPtr<IAttente>&) override {
    return IPtr<IGUIChoixRepertoire>(CreerInterface<TChoixFichierEssai>(QStringLiteral("distant")).get());
  }
};

// Searches the lock's journal for a locking line. It tells that the console was locked at some
// moment, not that it still is: a later unlocking would not change the answer.
bool Verrouillee(const TConsoleAdministrationEssai& AEssai) {
  return AEssai.Console->Verrou->Lignes.contains(QStringLiteral("verrou 1"));
}

TEST(CommandesServeur, ArreterLApplicationLocaleAvecLeDroit) {
  // The pair (false, true) makes a local server; the tables further down build theirs from !Local
  // and Local.
  TConsoleAdministrationEssai essai(false, true);
  ASSERT_TRUE(essai.Connecter());
  QAction* action = essai.Serveur().ActionArreterApplication();
  EXPECT_EQ(action->text(), QStringLiteral("Arrêter l'application ") +
                                essai.Serveur().InformationApplication()->GetNomApplication());
  // The result is dropped: the call is made for its effect, before the action's visibility and
  // enabling are read.
  essai.Serveur().GetEtat();
  ASSERT_TRUE(action->isVisible());
  ASSERT_TRUE(action->isEnabled());
  TControleAffichageEssai controle;
  // The server receives the address of a local object that is destroyed before the console, so it
  // is detached again right after the trigger.
  essai.Serveur().SetControleAffichage(&controle);
  // The stop first lets the console's wait run until a deferred treatment waits: one already does.
  const TExtensionEssai<IAttente> attente(essai.Console->Attente.get());
  // Must come before the trigger, which runs the whole stop before returning: queued afterwards,
  // it could not end the wait.
  essai.Serveur().ForcerActualisation(true, 0, 0);
  action->trigger();
  essai.Serveur().SetControleAffichage(nullptr);
  EXPECT_EQ(essai.Etat.Arrets, 1);
  EXPECT_TRUE(Verrouillee(essai));
  // The display control is not left active once the stop is over, and the whole command costs a
  // single rebuild.
  EXPECT_FALSE(controle.Actif);
  EXPECT_EQ(controle.Reconstructions, 1);
  EXPECT_TRUE(essai.Messages().isEmpty());
}

TEST(CommandesServeur, SansLeDroitDArretRienNEstDemande) {
  TConsoleAdministrationEssai essai(false, true);
  // Bits 0 to 2 only.
  ASSERT_TRUE(essai.Connecter(7));
  essai.Serveur().GetEtat();
  // Qt ignores a trigger on a disabled action, so the message expected below also shows that the
  // action stays enabled without the right: the check is made when the command runs.
  essai.Serveur().ActionArreterApplication()->trigger();
  EXPECT_EQ(essai.Messages(), QStringList{DroitsInsuffisants});
  // Neither accepted nor refused stops are counted, so the request never reached the server.
  EXPECT_EQ(essai.Etat.Arrets + essai.Etat.ArretsRefuses, 0);
  EXPECT_FALSE(Verrouillee(essai));
}

TEST(CommandesServeur, LeServeurRefuseLArretSansLeDroitDeLaSession) {
  TConsoleAdministrationEssai essai(false, true);
  // The server's mask lacks the stop right, while Connecter without an argument leaves the console
  // believing it has it. This disagreement is what carries the request past the first check to the
  // second.
  essai.Etat.MasqueDroit = 7;
  ASSERT_TRUE(essai.Connecter());
  // The console's own check passes; the server refuses: the refusal is said, the console stays unlocked and the
  // server's refresh goes on.
  essai.Serveur().Commandes().ArreterApplication();
  EXPECT_EQ(essai.Etat.ArretsRefuses, 1);
  EXPECT_EQ(essai.Etat.Arrets, 0);
  EXPECT_FALSE(Verrouillee(essai));
  EXPECT_EQ(essai.Messages(), QStringList{QStringLiteral("|Vos droits sont insuffisants.")});
  EXPECT_TRUE(essai.Serveur().ServiceActualisation()->GetActif());
  EXPECT_TRUE(essai.Serveur().EstConnecte());
  // Called directly, the refusal is the server's.
  const auto service = ServiceServeur<IServiceAdministrationApplicatifServeur>(&essai.Serveur());
  EXPECT_EQ(MessageLeve<ESANonAutorise>([&] { service->StopperApplication(); }), "Vos droits sont insuffisants.");
}

TEST(CommandesServeur, LArretDeLApplicationNEstOffertQuAUnServeurLocalHorsServiceWindows) {
  struct TCas {
    const char* Nom;
    bool Local;
    // Zero is free to mean this because the Windows states used here are not zero: SERVICE_STOPPED
    // is 1 and SERVICE_RUNNING is 4.
    uint32_t EtatService;  // 0: no service
    bool Visible;
  };
  // A stopped service counts like no service: the application is then running on its own and can
  // be stopped directly. With a running service the command disappears, and stopping goes through
  // the service command instead.
  const TCas cas[] = {
      {"distant", false, 0, false},
      {"local", true, 0, true},
      {"local, service arrêté", true, SERVICE_STOPPED, true},
      {"local, service démarré", true, SERVICE_RUNNING, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Declared before the console, so the fake manager is in place when the console is built and
    // outlives it.
    TServicesSystemeEssai services;
    if (c.EtatService) services.Gestionnaire->Ajouter(IdentifiantServiceEssai, QStringLiteral("Orq"), QString(), c.EtatService);
    TConsoleAdministrationEssai essai(!c.Local, c.Local);
    essai.Serveur().SetIdentifiantServiceWindows(IdentifiantServiceEssai);
    ASSERT_TRUE(essai.Connecter());
    essai.Serveur().GetEtat();
    QAction* action = essai.Serveur().ActionArreterApplication();
    EXPECT_EQ(action->isVisible(), c.Visible);
    // This command is enabled exactly when it is visible, unlike the service command below, which
    // can be shown disabled.
    EXPECT_EQ(action->isEnabled(), c.Visible);
  }
}

TEST(CommandesServeur, LaCommandeDuServiceWindowsSuitSonEtat) {
  struct TCas {
    const char* Nom;
    bool Local;
    uint32_t EtatService;  // 0: not installed
    bool Publie;
    QString Libelle;
    bool Actif;
    // What is asked of the Windows administration when the command is called directly, even in the
    // rows where the action is disabled.
    QStringList Demandes;
  };
  // The state picks the verb: 0 gives install, stopped gives start, running gives stop. In these
  // rows only stopping is enabled, and being published removes even that. The remote row has
  // neither label nor request.
  const TCas cas[] = {
      {"distant", false, 0, false, {}, false, {}},
      {"à installer", true, 0, false, "Installer le service système du serveur", false, {"action 1 orq-essai 0 1"}},
      {"à démarrer", true, SERVICE_STOPPED, false, "Démarrer le service système du serveur", false,
       {"démarrer orq-essai"}},
      {"à arrêter", true, SERVICE_RUNNING, false, "Arrêter le service système du serveur", true, {"arrêter orq-essai"}},
      // Published: not while the base is in service.
      {"publié", true, SERVICE_RUNNING, true, "Arrêter le service système du serveur", false, {"arrêter orq-essai"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServicesSystemeEssai services;
    if (c.EtatService) services.Gestionnaire->Ajouter(IdentifiantServiceEssai, QStringLiteral("Orq"), QString(), c.EtatService);
    const auto administration = CreerInterface<TAdministrationWindowsEssai>();
    const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
    TConsoleAdministrationEssai essai(!c.Local, c.Local);
    essai.Etat.EstPublie = c.Publie;
    essai.Serveur().SetIdentifiantServiceWindows(IdentifiantServiceEssai);
    // The question goes to the service manager, so the answer follows the row: with state 0
    // nothing was added above, and the label becomes the installing one.
    essai.Serveur().SetServiceWindowsInstalle([&](const QString& AId) { return TServiceControlManager::ServiceNTEstInstalle(AId); });
    ASSERT_TRUE(essai.Connecter());
    // Brings the published state set above into the console before the action is read. Without it
    // the last row could not be told from the one before, and its action would be enabled.
    essai.Serveur().GestionPublication()->Actualiser();
    essai.Serveur().GetEtat();
    QAction* action = essai.Serveur().ActionServiceWindows();
    EXPECT_EQ(action->isVisible(), c.Local);
    // The remote server's action is hidden, so its text and enabling are left unchecked.
    if (c.Local) {
      EXPECT_EQ(action->text(), c.Libelle);
      EXPECT_EQ(action->isEnabled(), c.Actif);
    }
    // What the command does in that state (a disabled action is not triggered).
    essai.Serveur().Commandes().ExecuterActionServiceWindows();
    EXPECT_EQ(administration->Lignes, c.Demandes);
    // Stopping the service locks the console first.
    EXPECT_EQ(Verrouillee(essai), c.EtatService == SERVICE_RUNNING);
    // A refresh is requested in each row, even for the remote server, where nothing was asked of
    // Windows.
    EXPECT_TRUE(essai.ActualisationDemandee());
  }
}

TEST(CommandesServeur, ArreterLeServiceWindowsDemandeLeDroit) {
  TServicesSystemeEssai services;
  services.Gestionnaire->Ajouter(IdentifiantServiceEssai, QStringLiteral("Orq"), QString(), SERVICE_RUNNING);
  const auto administration = CreerInterface<TAdministrationWindowsEssai>();
  const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
  TConsoleAdministrationEssai essai(false, true);
  essai.Serveur().SetIdentifiantServiceWindows(IdentifiantServiceEssai);
  // Always installed, whatever the identifier, so only the missing right can stop the command.
  essai.Serveur().SetServiceWindowsInstalle([](const QString&) { return true; });
  ASSERT_TRUE(essai.Connecter(7));
  essai.Serveur().GetEtat();
  essai.Serveur().ActionServiceWindows()->trigger();
  EXPECT_EQ(essai.Messages(), QStringList{DroitsInsuffisants});
  EXPECT_TRUE(administration->Lignes.isEmpty());
  EXPECT_FALSE(Verrouillee(essai));
  // The refusal comes before everything else: no request, no lock, and not even the refresh that
  // the command asks for in the table above.
  EXPECT_FALSE(essai.ActualisationDemandee());
}

TEST(CommandesServeur, LesLibellesPassentParLeServeur) {
  const auto dialogue = CreerInterface<TDialogueLibellesEssai>();
  const TExtensionEssai<ISaisieLibellesServeurAdministre> extension(dialogue.get());
  TConsoleAdministrationEssai essai;
  ASSERT_TRUE(essai.Connecter());
  // Gives the console known labels, which the dialog must then propose.
  essai.Serveur().MettreAJourLibelles(QStringLiteral("Ancien"), QStringLiteral("Ancienne salle"));

  essai.Serveur().Commandes().SaisirLibelles();
  EXPECT_EQ(dialogue->Proposes, QStringList{"Ancien|Ancienne salle"});
  // Asserted rather than expected, because the next line reads the first element.
  ASSERT_EQ(essai.Etat.Libelles.size(), 1);
  EXPECT_EQ(essai.Etat.Libelles[0], qMakePair(QStringLiteral("Serveur du lycée"), QStringLiteral("Salle 12")));
  // The console's own labels wait for the server's notification.
  EXPECT_EQ(essai.Serveur().Nom(), "Ancien");
  EXPECT_TRUE(essai.ActualisationDemandee());
  // Empties the queue, so that the check after the refusal speaks only of that second attempt.
  essai.ViderTraitements();

  // Refused: told, nothing changes.
  essai.Etat.RefusLibelles = QStringLiteral("Nom déjà pris");
  essai.Serveur().Commandes().SaisirLibelles();
  EXPECT_EQ(essai.Messages(), QStringList{"|Nom déjà pris"});
  EXPECT_EQ(essai.Etat.Libelles.size(), 1);
  EXPECT_EQ(essai.Serveur().Nom(), "Ancien");
  EXPECT_FALSE(essai.ActualisationDemandee());

  // Cancelled: nothing sent.
  dialogue->Accepter = false;
  essai.Serveur().Commandes().SaisirLibelles();
  EXPECT_EQ(essai.Etat.Libelles.size(), 1);
  EXPECT_EQ(essai.Messages().size(), 1);
}

TEST(CommandesServeur, LesChoixDeFichiersSuiventLeServeur) {
  const auto instanciateurs = CreerInterface<TInstanciateursChoixEssai>();
  // The cast is unchecked: it holds only because the choosers passed here come from the test's own
  // factory.
  const auto genre = [](const IPtr<IGUIChoixFichier>& AChoix) {
    return static_cast<TChoixFichierEssai*>(AChoix.get())->Genre;
  };
  const TExtensionEssai<IInstanciateurChoixSystemeFichiersLocal> locaux(instanciateurs.get());
  {
    TConsoleAdministrationEssai locale(false, true);
    ASSERT_TRUE(locale.Connecter());
    // The first argument asks for this machine's disk. A local server gives the local chooser even
    // with false, since its disk is this one; the remote server below needs true to get it.
    EXPECT_EQ(genre(locale.Serveur().Commandes().CreerChoixFichier(false, {})), "local");
  }
  TConsoleAdministrationEssai distante;
  ASSERT_TRUE(distante.Connecter());
  EXPECT_EQ(genre(distante.Serveur().Commandes().CreerChoixFichier(true, {})), "local");
  // No chooser of the server's disk in this console.
  EXPECT_EQ(MessageLeve<Exception>([&] { distante.Serveur().Commandes().CreerChoixRepertoire(false, false); }),
            "Le parcours des fichiers du serveur n'est pas disponible.");
  // Registered only now, because the check just above needs the remote factory to be absent.
  const TExtensionEssai<IInstanciateurChoixSystemeFichiersADistance> distants(instanciateurs.get());
  // The test server does not serve its disk.
  EXPECT_EQ(MessageLeve<EProxyNonRecense_GraveNePasIgnorer>(
                [&] { distante.Serveur().Commandes().CreerChoixFichier(false, {}); }),
            EProxyNonRecense_GraveNePasIgnorer(IServiceSystemeFichiersADistance::IID).Message());
}

}  // namespace

// The developers' exception on the server's service comes back as the server's own error, in its words; the
// session stays open.
TEST(CommandesServeur, LExceptionDemandeeAuServiceRevientAvecLeMessageDuServeur) {
  TConsoleAdministrationEssai essai(false, true);
  ASSERT_TRUE(essai.Connecter());
  // The text is compared whole, so anything added to it on its way back through the channel would
  // fail here.
  EXPECT_EQ(MessageLeve<Exception>([&] { essai.Serveur().Commandes().DeclencherExceptionServeur(); }),
            "Exception générée à la demande.");
  EXPECT_TRUE(essai.Serveur().EstConnecte());
}

// A local server's internal files lie in its program's internal folder; a remote one's, or one whose program is
// not known, are not reachable from here.
TEST(CommandesServeur, LeDossierDesFichiersInternesEstCeluiDuProgrammeDUnServeurLocal) {
  struct TCas {
    const char* Nom;
    bool Local;
    const char* Programme;
    bool Dossier;
  };
  const TCas cas[] = {
      {"local", true, "/opt/orq/bin/orq-serveur", true},
      {"local, programme inconnu", true, "", false},
      {"distant", false, "/opt/orq/bin/orq-serveur", false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TConsoleAdministrationEssai essai(!c.Local, c.Local);
    // The path is set directly and no connection is made: the folder is worked out from what the
    // console already holds.
    essai.Serveur().SetCheminCompletExe(QString::fromUtf8(c.Programme));
    // An empty result is the way to say that the folder cannot be reached; no exception is raised.
    const QString dossier = essai.Serveur().Commandes().DossierFichiersInternes();
    if (c.Dossier)
      EXPECT_EQ(dossier, DossierApplicationsInternes(QString::fromUtf8(c.Programme)));
    else
      EXPECT_TRUE(dossier.isEmpty()) << dossier.toStdString();
  }
  // Each program its own folder.
  TConsoleAdministrationEssai essai(false, true);
  essai.Serveur().SetCheminCompletExe(QStringLiteral("/opt/orq/bin/orq-serveur"));
  const QString premier = essai.Serveur().Commandes().DossierFichiersInternes();
  // Both programs lie in the same directory and differ only by file name, so the internal folder
  // must depend on the program's name and not just on where it is.
  essai.Serveur().SetCheminCompletExe(QStringLiteral("/opt/orq/bin/orq-autre"));
  EXPECT_NE(essai.Serveur().Commandes().DossierFichiersInternes(), premier);
}
