// The administration of the machine's settings: the service actions and their messages, the launcher that starts
// the elevated mode (a process double in place of pkexec), and the elevated mode itself, run in process as the
// current user against temporary folders and the service manager's double.
#include "../Reseau/ConfigClientsHttpEssai.h"
#include "../Reseau/GestionnaireServicesFactice.h"

#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Application/ImplInformationApplication.h"
#include "Application/ServicesApplication.h"
#include "Console/ConfigAdmin/ActionsServicesWindows.h"
#include "Console/ConfigAdmin/ApplicationConfigAdminWindows.h"
#include "Console/ConfigAdmin/ExecutionConfigAdminWindows.h"
#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"
#include "Dialogues/Internet/FicheConfigClientsHttp.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "Dessin/GestionCacheImages.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Systeme/AdminConfigHttp.h"
#include "ServeursAdministres/MisesAJour/ImplClientSvcMaj.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

namespace essai_administration_windows {

// Stands in for the message windows: each text is appended to Messages in the order it was asked
// for, and the call returns at once. Tests compare the whole list, so a message too many, one
// missing or two swapped all fail.
class TMessagesAdministration : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesAdministration, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesAdministration() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Only the text is kept; title, kind and buttons are ignored. The answer is Reponse, which lets
  // a test play the user who confirms or declines a question.
  int32_t MessageSimple(bool, const QString& AMessage, const QString&, TypeGenreMessageSimple, TypeBoutonsMessageSimple,
                        QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    return Reponse;
  }
  // The delayed form does not wait and ignores Reponse: it returns mrOk whatever the test has
  // chosen.
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString&, int32_t, TypeGenreMessageSimple,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Messages << AMessage;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Messages;
  int32_t Reponse = mrOk;
};

// Records what would have gone through pkexec and answers a given status.
class TExecuteurElevationFactice : public TObjetInterfacable, public IExecuteurElevation {
  ORQ_INTERFACES(TExecuteurElevationFactice, TObjetInterfacable, IExecuteurElevation)

 public:
  TExecuteurElevationFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Adds one entry to each of the three lists per call, so the same index in Programmes, Arguments
  // and Entrees describes the same launch. No process is started; the status returned is Code,
  // which holds for every later launch until a test changes it.
  int Executer(const QString& AProgramme, const QStringList& AArguments, const QByteArray& AEntree,
               const IPtr<IAttente>&) override {
    Programmes << AProgramme;
    Arguments << AArguments;
    Entrees << AEntree;
    return Code;
  }
  QStringList Programmes;
  QList<QStringList> Arguments;
  QList<QByteArray> Entrees;
  int Code = 0;
};

// Gives each test its own service manager, message recorder, elevation recorder and temporary
// folder. GoogleTest builds a new fixture object per test, so lists and services start empty; what
// is process-wide is put in place by SetUp and taken back by TearDown.
class AdministrationWindows : public ::testing::Test {
 protected:
  // Replaces three things the code under test reaches through process-wide state rather than
  // parameters: the service manager, the message stack and the HTTP configuration file. A test
  // that skipped this would act on the real ones.
  void SetUp() override {
    TServiceControlManager::DefinirGestionnaire(IPtr<IGestionnaireServicesSysteme>(FGestionnaire));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FMessages.get())).get()));
    // The next path is built from this folder, so a folder that could not be created must stop the
    // test here. A fatal failure in SetUp skips the test body, but TearDown still runs.
    ASSERT_TRUE(FDossier.isValid());
    TAdminConfigHttp::DefinirFichierConfiguration(FDossier.filePath(QStringLiteral("http.cfg")));
  }
  // Undoes SetUp in reverse order. It also runs after a failed test, so the next one does not
  // inherit this one's doubles.
  void TearDown() override {
    TAdminConfigHttp::DefinirFichierConfiguration(QString());
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TServiceControlManager::Finaliser();
  }

  // Builds a launcher whose surroundings are all chosen by the test: the executor double, a fixed
  // program path, the rights and the keyboard. The rights are copied into the lambda, while the
  // modifiers are read from FModificateurs at each call, so a test may change them after the
  // launcher is made. That lambda holds the fixture's address, so the launcher must not be used
  // once the test has ended.
  IPtr<TLanceurConfigAdminWindows> Lanceur(bool administrateur) {
    auto lanceur = CreerInterface<TLanceurConfigAdminWindows>(IPtr<IExecuteurElevation>(FExecuteur));
    lanceur->Programme = QStringLiteral("/opt/orq/AdminServeurOrq");
    lanceur->EstAdministrateur = [administrateur] { return administrateur; };
    lanceur->Modificateurs = [this] { return FModificateurs; };
    return lanceur;
  }
  // Fills only the action and the identifier. NomApplication stays empty, and messages then name
  // the service by its registered title, as the refused start below shows; tests that expect
  // another name set it themselves.
  static TypeParamGestionServiceWindows Demarrage(const QString& identifiant) {
    TypeParamGestionServiceWindows p;
    p.Action = GASW_Demarrage;
    p.Identifiant = identifiant;
    return p;
  }

  IPtr<TGestionnaireServicesFactice> FGestionnaire = CreerInterface<TGestionnaireServicesFactice>();
  IPtr<TMessagesAdministration> FMessages = CreerInterface<TMessagesAdministration>();
  IPtr<TExecuteurElevationFactice> FExecuteur = CreerInterface<TExecuteurElevationFactice>();
  Qt::KeyboardModifiers FModificateurs;
  // Declared before FAttente, so the fake clock exists before the wait that it drives and is
  // destroyed after it. The tests can go through waiting loops without spending real time.
  THorlogeFactice FHorloge;
  IPtr<IAttente> FAttente = IPtr<IAttente>(CreerInterface<TAttenteBloquante>());
  QTemporaryDir FDossier;
};

TEST(ServicesWindows, CouleursEtTextesDesEtats) {
  struct Cas {
    uint32_t Etat;
    QColor Couleur;
    const char* Texte;
  };
  const QColor rouge(Qt::red), vert(0x00, 0x80, 0x00), orange(0xFF, 0x80, 0x00);
  // States 1 to 7 follow the numbering of Windows services: 1 stopped, 4 running, 7 paused, the
  // others in transition. 0 and 8 lie just outside that range and must give an invalid colour and
  // an empty text.
  const Cas cas[] = {{1, rouge, "Arrêté"},           {2, vert, "Démarrage en cours"},
                     {3, orange, "Arrêt en cours"},  {4, vert, "Démarré"},
                     {5, orange, "Redémarrage en cours"}, {6, orange, "Va être suspendu"},
                     {7, rouge, "Suspendu"},         {0, QColor(), ""},
                     {8, QColor(), ""}};
  for (const Cas& c : cas) {
    EXPECT_EQ(CouleurEtatService(c.Etat), c.Couleur) << c.Etat;
    TypeInfosServiceNT service;
    service.Etat = c.Etat;
    EXPECT_EQ(service.EtatEnChaine(), QString::fromUtf8(c.Texte)) << c.Etat;
  }
  // The position in the array is the start mode: 0, 1 and 2 all read as automatic, 3 as manual, 4
  // as disabled. Mode 5 is one past the last known value and gives an empty text.
  const char* const modes[] = {"Automatique", "Automatique", "Automatique", "Manuel", "Désactivé", ""};
  for (uint32_t mode = 0; mode < 6; ++mode) {
    TypeInfosServiceNT service;
    service.ModeDemarrage = mode;
    EXPECT_EQ(service.ModeDemarrageEnChaine(), QString::fromUtf8(modes[mode])) << mode;
  }
}

TEST(ServicesWindows, MessagesDEchecDUnChangementDEtat) {
  struct Cas {
    uint32_t Demande, Obtenu, Code;
    const char* Message;
  };
  // The state reached is what first decides the text. Asked for 4 (running) and left at 2
  // (starting), or asked for 1 (stopped) and left at 3 (stopping), the operation is merely late.
  // Asked for 4 but back at 1, the exit code is looked at: 1000, 1001 and 1002 each have their own
  // explanation, and another code such as 1 gives the general failure.
  const Cas cas[] = {
      {4, 2, 0,
       "L'opération sur le service Orq tarde à être effectuée.\n"
       "Peut-être s'agit-il d'un message bloquant sur le service dans l'attente d'une réponse ?"},
      {1, 3, 0,
       "L'opération sur le service Orq tarde à être effectuée.\n"
       "Peut-être s'agit-il d'un message bloquant sur le service dans l'attente d'une réponse ?"},
      {4, 1, 1000, "L'application associée au service Orq est en cours de mise à jour.\n\nVeuillez patienter"},
      {4, 1, 1001, "Le nombre maximum d'instances de cette application est atteint sur ce poste"},
      {4, 1, 1002, "Impossible de lancer 2 serveurs avec la même ligne de commande."},
      {4, 1, 1, "L'opération sur le service Orq n'a pas pu être effectuée !"},
      // The servers' exit codes explain a start only.
      {1, 4, 1000, "L'opération sur le service Orq n'a pas pu être effectuée !"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(MessageEchecChangementEtatService(QStringLiteral("Orq"), false, c.Demande, c.Obtenu, c.Code),
              QString::fromUtf8(c.Message));
  // The second argument says that the operation succeeded, and a success has no message at all.
  EXPECT_TRUE(MessageEchecChangementEtatService(QStringLiteral("Orq"), true, 4, 4, 0).isEmpty());
}

TEST_F(AdministrationWindows, InstallerPuisDemarrerUnService) {
  TypeParamGestionServiceWindows p;
  // One action covers both steps: the service is installed first, then started.
  p.Action = GASW_CreationDemarrage;
  p.NomApplication = QStringLiteral("Serveur Orq");
  p.Identifiant = QStringLiteral("ServeurORQ");
  p.Titre = QStringLiteral("Serveur");
  p.Executable = QStringLiteral("/opt/orq/ServeurOrq");
  EXPECT_TRUE(ExecuterActionService(p, false, false, FAttente));
  // The title given was only "Serveur": the installation adds the prefix shared by the product's
  // services.
  EXPECT_EQ((*FGestionnaire)[QStringLiteral("ServeurORQ")].Definition.Titre, QStringLiteral("Talmeo - Serveur"));
  EXPECT_EQ((*FGestionnaire)[QStringLiteral("ServeurORQ")].Statut.Etat, SERVICE_RUNNING);
  // The start leaves no message of its own when it succeeds, so only the installation's is
  // expected, although the service is already running by then.
  EXPECT_EQ(FMessages->Messages,
            QStringList{QStringLiteral("Le service système Serveur Orq a bien été installé. Vous pouvez le démarrer.")});
}

TEST_F(AdministrationWindows, UnDemarrageRefuseParLeServeurEnDitLaRaison) {
  FGestionnaire->Ajouter(QStringLiteral("ServeurORQ"), QStringLiteral("Talmeo - Orq"), QStringLiteral("x"),
                         SERVICE_STOPPED);
  // Both statuses say stopped; only the specific exit code tells them apart. 1000 is the code that
  // the message table above explains as an update in progress.
  TypeStatutServiceSysteme arrete, miseAJour;
  arrete.Etat = miseAJour.Etat = SERVICE_STOPPED;
  miseAJour.CodeSortieSpecifique = 1000;
  (*FGestionnaire)[QStringLiteral("ServeurORQ")].Suite = {arrete, arrete, miseAJour, miseAJour, miseAJour};
  for (const bool silencieux : {false, true}) {
    // The messages are cleared and the sequence of statuses set again, so that the silent pass
    // starts from the same point as the first one. In that sequence the service never leaves the
    // stopped state: two plain readings come first, then the ones that carry code 1000.
    FMessages->Messages.clear();
    (*FGestionnaire)[QStringLiteral("ServeurORQ")].Suite = {arrete, arrete, miseAJour, miseAJour, miseAJour};
    EXPECT_FALSE(ExecuterActionService(Demarrage(QStringLiteral("ServeurORQ")), silencieux, false, FAttente));
    QStringList attendu{QStringLiteral(
        "L'application associée au service Talmeo - Orq est en cours de mise à jour.\n\nVeuillez patienter")};
    // The reason is told even in silent mode; the "try later" only when not silent.
    if (!silencieux) attendu << QStringLiteral("Veuillez renouveler l'opération plus tard.");
    // Two messages are expected when not silent, the reason and then the advice to try later; in
    // silent mode only the reason remains.
    EXPECT_EQ(FMessages->Messages, attendu);
  }
}

// An installation the service manager refuses says why and what to do, never only "try later"; the start is not
// tried.
TEST_F(AdministrationWindows, UneInstallationRefuseeDitPourquoiEtQuoiFaire) {
  struct TCas {
    int Code;
    const char* Debut;
  };
  // Each error number returned by the installation is paired with the start of its message. ENOMEM
  // has no explanation of its own and falls back on the general text, which shows what the four
  // others replace.
  const TCas cas[] = {
      {ENOSYS, "Le service système Serveur Orq ne peut pas être installé : ce poste n'a pas de gestionnaire des "
               "services systemd en fonction."},
      {EACCES, "Le service système Serveur Orq ne peut pas être installé : les droits d'administrateur ont été "
               "refusés."},
      {EIO, "Le gestionnaire des services systemd a refusé le service système Serveur Orq : son unité n'a pu être "
            "ni chargée ni activée."},
      {EEXIST, "Le service système Serveur Orq est déjà installé sur ce poste"},
      {ENOMEM, "Veuillez renouveler l'opération plus tard."},
  };
  // Both actions must fail in the same way: adding the start to the creation changes neither the
  // message nor the number of messages.
  for (const TCas& c : cas)
    for (const TypeGenreActionServiceWindows action : {GASW_Creation, GASW_CreationDemarrage}) {
      FMessages->Messages.clear();
      // The error stays set in the double, so the silent run further down meets the same refusal.
      FGestionnaire->ErreurInstallation = c.Code;
      TypeParamGestionServiceWindows p;
      p.Action = action;
      p.NomApplication = QStringLiteral("Serveur Orq");
      p.Identifiant = QStringLiteral("ServeurORQ");
      p.Executable = QStringLiteral("/opt/orq/ServeurOrq");
      EXPECT_FALSE(ExecuterActionService(p, false, false, FAttente)) << c.Code;
      // Fatal, because the first message is read just after. Exactly one is allowed: the refused
      // installation must not be followed by a second message about a start.
      ASSERT_EQ(FMessages->Messages.size(), 1) << c.Code << " " << FMessages->Messages.join(" | ").toStdString();
      // Only the beginning is compared, which leaves room for the advice that may follow the
      // reason.
      EXPECT_TRUE(FMessages->Messages[0].startsWith(QString::fromUtf8(c.Debut)))
          << FMessages->Messages[0].toStdString();
      // The journal is never cleared in this test, so the empty filter covers every pass made so
      // far, not just the current one.
      EXPECT_EQ(FGestionnaire->Journal().filter(QStringLiteral("Demarrer")), QStringList()) << c.Code;
      // Silent: nothing is shown.
      FMessages->Messages.clear();
      EXPECT_FALSE(ExecuterActionService(p, true, false, FAttente));
      EXPECT_TRUE(FMessages->Messages.isEmpty());
    }
}

// A server whose service is not installed: its start says why and what to do, never only "try later"; silent, it
// says nothing.
TEST_F(AdministrationWindows, DemarrerOuArreterUnServiceNonInstalleDitPourquoiEtQuoiFaire) {
  // Nothing has been added to the service manager, so the identifier used below is unknown to it.
  // Starting and stopping must both stop there with the same message.
  for (const TypeGenreActionServiceWindows action : {GASW_Demarrage, GASW_Arret}) {
    FMessages->Messages.clear();
    // The helper prepares a start; the action is then replaced by the one under test.
    TypeParamGestionServiceWindows p = Demarrage(QStringLiteral("ServeurAbsent"));
    p.Action = action;
    p.NomApplication = QStringLiteral("Serveur Orq");
    EXPECT_FALSE(ExecuterActionService(p, false, false, FAttente));
    // The message names the application, not the identifier "ServeurAbsent", because
    // NomApplication is filled in here.
    EXPECT_EQ(FMessages->Messages,
              QStringList{QStringLiteral("Le service système Serveur Orq n'est pas installé sur ce poste. Installez-le "
                                         "d'abord (« Installer le service système du serveur »), ou lancez le "
                                         "serveur vous-même.")});
    // Silent: nothing is shown.
    FMessages->Messages.clear();
    EXPECT_FALSE(ExecuterActionService(p, true, false, FAttente));
    EXPECT_TRUE(FMessages->Messages.isEmpty()) << FMessages->Messages.join(u'|').toStdString();
  }
}

TEST_F(AdministrationWindows, LesActionsDeLaListeSuiventLEtatDesServices) {
  QList<TypeInfosServiceNT> selection;
  // One service per state, in a single selection: stopped, running, paused and starting. Each
  // action must keep only the services whose state allows it.
  for (const uint32_t etat : {SERVICE_STOPPED, SERVICE_RUNNING, SERVICE_PAUSED, SERVICE_START_PENDING}) {
    TypeInfosServiceNT service;
    service.Etat = etat;
    selection << service;
  }
  // Of the four, two can be started, two removed and one stopped. The sizes need not add up to
  // four, since one service may qualify for several actions.
  EXPECT_EQ(ServicesQualifies(alsLancer, selection).size(), 2);
  EXPECT_EQ(ServicesQualifies(alsSupprimer, selection).size(), 2);
  EXPECT_EQ(ServicesQualifies(alsArreter, selection).size(), 1);
  // The number passed chooses between singular and plural: 1 gives "le service", 2 gives "les
  // services".
  EXPECT_EQ(LibelleActionListeServices(alsLancer, 1), QStringLiteral("Lancer le service"));
  EXPECT_EQ(LibelleActionListeServices(alsLancer, 2), QStringLiteral("Lancer les services"));
  EXPECT_EQ(LibelleActionListeServices(alsArreter, 2), QStringLiteral("Arrêter les services"));
  EXPECT_EQ(LibelleActionListeServices(alsSupprimer, 1), QStringLiteral("Supprimer le service"));
}

TEST_F(AdministrationWindows, TroisALancerDontLeDeuxiemeEchoueLeTroisiemeNEstPasTente) {
  QList<TypeInfosServiceNT> selection;
  // Each service is entered twice, in the manager that will act on it and in the selection that
  // the user would have made. Ident links the two; Titre is what the messages show.
  for (const char* nom : {"A", "B", "C"}) {
    FGestionnaire->Ajouter(QString::fromLatin1(nom), QStringLiteral("Talmeo - ") + QString::fromLatin1(nom),
                           QStringLiteral("x"), SERVICE_STOPPED);
    TypeInfosServiceNT service;
    service.Ident = QString::fromLatin1(nom);
    service.Titre = QStringLiteral("Talmeo - ") + service.Ident;
    service.Etat = SERVICE_STOPPED;
    selection << service;
  }
  // B alone gets a scripted sequence, in which it is still stopped at each reading, so its start
  // is seen to fail. A and C follow the double's ordinary behaviour.
  TypeStatutServiceSysteme arrete;
  arrete.Etat = SERVICE_STOPPED;
  (*FGestionnaire)[QStringLiteral("B")].Suite = {arrete, arrete};
  // This answers the confirmation question, which goes through the same double as the plain
  // messages.
  FMessages->Reponse = mrYes;
  EXPECT_FALSE(ExecuterActionListeServices(alsLancer, selection, FAttente));
  // First the question, in the plural for three services, then the failure of B. The successful
  // start of A is not announced.
  EXPECT_EQ(FMessages->Messages,
            (QStringList{QStringLiteral("Voulez-vous vraiment démarrer les services ?"),
                         QStringLiteral("L'opération sur le service Talmeo - B n'a pas pu être effectuée !")}));
  // The journal gives the attempts in order. No entry for C means that the loop ended at the first
  // failure instead of going on with the rest.
  EXPECT_EQ(FGestionnaire->Journal().filter(QStringLiteral("Demarrer")),
            (QStringList{QStringLiteral("Demarrer A"), QStringLiteral("Demarrer B")}));
  // The presence of C is asked first, so its state is read only from an entry that exists.
  EXPECT_FALSE(FGestionnaire->Contient(QStringLiteral("C")) &&
               (*FGestionnaire)[QStringLiteral("C")].Statut.Etat == SERVICE_RUNNING);

  // No: nothing changes.
  FMessages->Reponse = mrNo;
  FMessages->Messages.clear();
  // mid(2) leaves C alone in the selection, so the question turns singular and names it. A refusal
  // returns false, like a failure, but adds no message after the question.
  EXPECT_FALSE(ExecuterActionListeServices(alsSupprimer, selection.mid(2), FAttente));
  EXPECT_EQ(FMessages->Messages, QStringList{QStringLiteral("Voulez-vous vraiment supprimer le service Talmeo - C ?")});
  EXPECT_TRUE(FGestionnaire->Contient(QStringLiteral("C")));
}

TEST_F(AdministrationWindows, SansDroitsRienNeChangeEtUnSeulMessage) {
  // Three demands are gathered in one record: open a folder, reserve a URL prefix and start a
  // service. The checks at the end look at each of them, so none may slip through without the
  // rights.
  TypeParamConfigAdminWindows p;
  p.DossierConfig = FDossier.filePath(QStringLiteral("config"));
  p.UrlAReserver = QStringLiteral("http://+:8080/orq/");
  p.ServiceWindows = Demarrage(QStringLiteral("ServeurORQ"));
  FGestionnaire->Ajouter(QStringLiteral("ServeurORQ"), QStringLiteral("Talmeo - Orq"), QStringLiteral("x"),
                         SERVICE_STOPPED);
  // The second argument tells whether the process has administrator rights. Without them the
  // refusal is told once for the whole record, not once per demand.
  EXPECT_FALSE(ExecuterConfigAdminWindows(p, false, FAttente));
  EXPECT_EQ(FMessages->Messages, QStringList{QStringLiteral("Il faut être administrateur du système pour modifier ces "
                                                            "paramètres, vous ne pourrez que les consulter.")});
  // The folder must not even be created: its absence shows that the refusal comes before the first
  // change.
  EXPECT_FALSE(QFileInfo::exists(p.DossierConfig));
  EXPECT_TRUE(TAdminConfigHttp().ListerReservationsUrl().isEmpty());
  EXPECT_EQ((*FGestionnaire)[QStringLiteral("ServeurORQ")].Statut.Etat, SERVICE_STOPPED);
}

TEST_F(AdministrationWindows, UnAdministrateurOuvreLeDossierEtReserveLePrefixePourLeGroupeDesServices) {
  TypeParamConfigAdminWindows p;
  // Two levels deep, and neither level exists yet: the administration has to create the whole path
  // before it sets the rights.
  p.DossierConfig = FDossier.filePath(QStringLiteral("config/orq"));
  p.UrlAReserver = QStringLiteral("http://+:8080/orq/");
  EXPECT_TRUE(ExecuterConfigAdminWindows(p, true, FAttente));
  // Every message is shown, in order.
  EXPECT_EQ(FMessages->Messages,
            (QStringList{QStringLiteral("Les droits sur le dossier \"%1\" ont été modifiés avec succès").arg(p.DossierConfig),
                         QStringLiteral("Le préfixe d'URL http://+:8080/orq/ est maintenant réservé")}));
  struct stat etat {};
  // A zero result also proves that the folder now exists. It is fatal because the mode read below
  // means nothing if the call failed.
  ASSERT_EQ(::stat(QFile::encodeName(p.DossierConfig).constData(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0002, 0u);  // no other user may write
  const auto reservations = TAdminConfigHttp().ListerReservationsUrl();
  ASSERT_EQ(reservations.size(), 1);
  // In SDDL this is a single allow entry: GX, generic execute, granted to SU, the group of
  // accounts logged on as a service.
  EXPECT_EQ(reservations[0].Sddl, QStringLiteral("D:(A;;GX;;;SU)"));

  FMessages->Messages.clear();
  // The second run asks for the prefix alone. Finding it already reserved counts as success, with
  // its own message, and the list still holds one entry: the operation can be repeated without
  // creating duplicates.
  p.DossierConfig.clear();
  EXPECT_TRUE(ExecuterConfigAdminWindows(p, true, FAttente));
  EXPECT_EQ(FMessages->Messages, QStringList{QStringLiteral("Le préfixe d'URL http://+:8080/orq/ est déjà réservé.")});
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().size(), 1);
}

TEST(ReservationsUrl, LeSddlEditeNeGardeNiGXGWNiDARDeTete) {
  // Towards the editor, the full right GA is written out as the pair GXGW, while an entry that
  // holds GX alone is left as it is.
  EXPECT_EQ(SddlVersEditeur(QStringLiteral("D:(A;;GA;;;BA)(A;;GX;;;SU)")), QStringLiteral("D:(A;;GXGW;;;BA)(A;;GX;;;SU)"));
  // On the way back, the pair GXGW becomes GA again and the AR flags at the head of the list are
  // dropped.
  EXPECT_EQ(SddlDepuisEditeur(QStringLiteral("D:AR(A;;GXGW;;;BA)(A;;GX;;;SU)")),
            QStringLiteral("D:(A;;GA;;;BA)(A;;GX;;;SU)"));
  // GW without GX is not the pair and must stay GW; turning it into GA would grant more than the
  // user chose.
  EXPECT_EQ(SddlDepuisEditeur(QStringLiteral("D:(A;;GW;;;SU)")), QStringLiteral("D:(A;;GW;;;SU)"));
}

TEST_F(AdministrationWindows, UnSddlRefuseApresLaSuppressionRemetLaReservation) {
  TAdminConfigHttp admin;
  TypeReservationUrl reservation;
  reservation.PrefixeUrl = QStringLiteral("http://+:8080/orq/");
  reservation.Sddl = QStringLiteral("D:(A;;GX;;;SU)");
  admin.CreerReservation(reservation);
  // Changing the SDDL removes the reservation and then creates it again with the new text. When
  // that text is refused, the old reservation has to be put back before the exception leaves, or
  // the prefix would be lost.
  EXPECT_THROW(ModifierSddlReservation(admin, reservation, QStringLiteral("pas un SDDL")), Exception);
  // Listed through a new object, so the result does not depend on anything that admin might hold.
  auto reservations = TAdminConfigHttp().ListerReservationsUrl();
  ASSERT_EQ(reservations.size(), 1);
  EXPECT_EQ(reservations[0].Sddl, reservation.Sddl);
  // The same call with a valid text, applied to the reservation as it was listed: the restored
  // entry can still be changed. The new text replaces the old one whole, and the list keeps a
  // single entry.
  ModifierSddlReservation(admin, reservations[0], QStringLiteral("D:(A;;GX;;;SU)(A;;GW;;;BA)"));
  reservations = TAdminConfigHttp().ListerReservationsUrl();
  ASSERT_EQ(reservations.size(), 1);
  EXPECT_EQ(reservations[0].Sddl, QStringLiteral("D:(A;;GX;;;SU)(A;;GW;;;BA)"));
}

TEST_F(AdministrationWindows, LeLanceurDemandeLElevationAvecLaLigneSurLEntree) {
  TypeParamConfigAdminWindows p;
  p.Titre = QStringLiteral("Administration des paramètres système");
  p.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp};
  Lanceur(false)->LancerConfigAdminWindows(nullptr, p);
  ASSERT_EQ(FExecuteur->Programmes, QStringList{QStringLiteral("/opt/orq/AdminServeurOrq")});
  // The command line carries the mode's name and nothing else; the parameters travel on the
  // standard input of the elevated process.
  EXPECT_EQ(FExecuteur->Arguments[0], QStringList{QStringLiteral("CONFIG_ADMIN_WINDOWS")});
  // Decoded with the reader that the elevated mode relies on, the input must give back a record
  // equal to the one sent, which checks writer and reader together.
  EXPECT_EQ(LireEntreeConfigAdminWindows(FExecuteur->Entrees[0]), p);
  EXPECT_TRUE(FMessages->Messages.isEmpty());

  // Exactly Shift and Ctrl: both groups of pages; with Alt too, what the caller asked.
  for (const auto modificateurs : {Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier),
                                   Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)}) {
    // The modifiers are set before the launch because the launcher asks for them when it is
    // called.
    FModificateurs = modificateurs;
    Lanceur(false)->LancerConfigAdminWindows(nullptr, p);
    // An exact comparison, not a test of the two bits: Shift, Ctrl and Alt together also contain
    // Shift and Ctrl, yet must leave the caller's choice of pages alone.
    const bool deux = modificateurs == (Qt::ShiftModifier | Qt::ControlModifier);
    const TypeAffichagesConfigAdminWindows attendus =
        deux ? TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices} : p.Affichages;
    // The double keeps the earlier launches too, so the entry for this pass is the last one, not
    // the first.
    EXPECT_EQ(LireEntreeConfigAdminWindows(FExecuteur->Entrees.last()).Affichages, attendus);
  }
}

// An update-service client that only tells when it is started and stopped.
class TClientSvcMajEspion : public TClientSvcMajGraphique {
 public:
  // Keeps a reference to the caller's list, not a copy: the list must outlive the client. The two
  // overrides do not call the base class, so nothing is really started or stopped.
  explicit TClientSvcMajEspion(QStringList& AJournal) : TClientSvcMajGraphique(nullptr), FJournal(AJournal) {}
  void Demarrer() override { FJournal << QStringLiteral("Demarrer"); }
  void Arreter() override { FJournal << QStringLiteral("Arreter"); }

 private:
  QStringList& FJournal;
};

TEST_F(AdministrationWindows, LeLanceurDitAuModeEleveSiLeProcessusAUnClientDeMiseAJour) {
  TypeParamConfigAdminWindows p;
  p.Titre = QStringLiteral("Administration des paramètres système");
  // Launched twice with the same parameters, before and after a client is registered: only that
  // registration can explain a difference between the two inputs.
  Lanceur(false)->LancerConfigAdminWindows(nullptr, p);
  QStringList journal;
  TSingletonDictionnaireExtensions::AjouterExtension(
      IClientSvcMaj::IID, IPtr<IClientSvcMaj>(static_cast<IClientSvcMajSecondaire*>(
                              CreerInterface<TClientSvcMajEspion>(journal).get())));
  Lanceur(false)->LancerConfigAdminWindows(nullptr, p);
  // Withdrawn before the checks, so a fatal failure below cannot leave the client registered for
  // the next tests, with a reference to a journal that no longer exists.
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
  ASSERT_EQ(FExecuteur->Entrees.size(), 2);
  // The caller never sets this field in p: the launcher fills it in from what it finds registered.
  EXPECT_FALSE(LireEntreeConfigAdminWindows(FExecuteur->Entrees[0]).SignalementSvcMiseAJour);
  EXPECT_TRUE(LireEntreeConfigAdminWindows(FExecuteur->Entrees[1]).SignalementSvcMiseAJour);
  // The launcher never starts nor stops the console's client.
  EXPECT_TRUE(journal.isEmpty());
}

TEST_F(AdministrationWindows, LeLanceurRapporteLeStatutDuModeEleve) {
  TypeParamConfigAdminWindows p;
  // A real demand, so that the launcher has something to pass on and the last check has something
  // to look for.
  p.DossierConfig = FDossier.filePath(QStringLiteral("config"));
  struct Cas {
    int Code;
    QStringList Messages;
  };
  const QString consultation = QStringLiteral(
      "Il faut être administrateur du système pour modifier ces paramètres, vous ne pourrez que les consulter.");
  // The outcomes fall into three groups. Status 0 says nothing. When the rights could not be
  // obtained, two messages come in order: the cause, then the notice that the settings can only be
  // consulted. When the elevated copy did start but failed or was interrupted, only that is told,
  // since going on without the rights would not explain it. pkexec itself returns 126 and 127 when
  // authorisation is not given.
  const Cas cas[] = {
      {0, {}},
      {1, {QStringLiteral("La modification des paramètres système n'a pas abouti (code de sortie 1).")}},
      // Refused: said first, then the console goes on without the rights.
      {126, {QStringLiteral("L'élévation des droits a été refusée : les paramètres système ne pourront qu'être "
                            "consultés."),
             consultation}},
      {127, {QStringLiteral("L'élévation des droits a été refusée : les paramètres système ne pourront qu'être "
                            "consultés."),
             consultation}},
      // pkexec missing, or no authentication agent: said with what to do, then the console does what it can.
      {CodeElevationImpossible,
       {QStringLiteral("Les droits d'administrateur ne peuvent pas être demandés : pkexec n'est pas installé sur ce "
                       "poste. Installez le paquet pkexec, ou lancez la console en tant qu'administrateur, puis "
                       "renouvelez l'opération."),
        consultation}},
      {CodeElevationSansAgent,
       {QStringLiteral("Les droits d'administrateur ne peuvent pas être demandés : aucun agent d'authentification "
                       "polkit ne fonctionne dans cette session. Démarrez celui de votre bureau, ou lancez la console "
                       "en tant qu'administrateur, puis renouvelez l'opération."),
        consultation}},
      // The elevated copy killed: nothing is known of what it did.
      {CodeElevationInterrompue,
       {QStringLiteral("La modification des paramètres système s'est interrompue avant sa fin : renouvelez "
                       "l'opération.")}},
  };
  for (const Cas& c : cas) {
    FMessages->Messages.clear();
    // The status is read by the double at the moment of the launch, so it has to be in place
    // before the call.
    FExecuteur->Code = c.Code;
    Lanceur(false)->LancerConfigAdminWindows(nullptr, p);
    EXPECT_EQ(FMessages->Messages, c.Messages) << c.Code;
  }
  // Across all the cases the folder is never created: the double does no work, and the console
  // without rights must not do it instead.
  EXPECT_FALSE(QFileInfo::exists(p.DossierConfig));
}

TEST_F(AdministrationWindows, UnAdministrateurAgitEnProcessusSansFicheNiElevation) {
  FGestionnaire->Ajouter(QStringLiteral("ServeurORQ"), QStringLiteral("Talmeo - Orq"), QStringLiteral("x"),
                         SERVICE_STOPPED);
  // DemarrerServiceWindows receives no launcher as a parameter, so the one for this test is made
  // available through the extension dictionary.
  TSingletonDictionnaireExtensions::AjouterExtension(
      ILanceurConfigAdminWindows::IID, IPtr<ILanceurConfigAdminWindows>(Lanceur(true).get()));
  DemarrerServiceWindows(QStringLiteral("ServeurORQ"), false, false);
  TSingletonDictionnaireExtensions::SupprimerExtension(ILanceurConfigAdminWindows::IID);
  // With the rights already held there is nothing to ask pkexec for: the start must have gone
  // straight to the service manager, which the running state below confirms.
  EXPECT_TRUE(FExecuteur->Programmes.isEmpty());
  EXPECT_EQ((*FGestionnaire)[QStringLiteral("ServeurORQ")].Statut.Etat, SERVICE_RUNNING);
  EXPECT_TRUE(FMessages->Messages.isEmpty());
}

// "Copier ces paramètres vers ceux par défaut du système" of the HTTP configuration dialog: a console without the
// rights starts the administration mode elevated for that copy alone; an administrator's copies in process.
TEST_F(AdministrationWindows, LaCopieDuProxyPersonnaliseVersLeSystemePasseParLAdministration) {
  const auto service = CreerInterface<TSessionsClientsHttpEssai>();
  // Starts from the personalised configuration, so that a switch to the system one can be seen
  // afterwards.
  service->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  TSingletonDictionnaireExtensions::AjouterExtension(ISessionsClientsHttp::IID,
                                                     IPtr<ISessionsClientsHttp>(service.get()));
  // Plays one whole use of the dialog: registers a launcher with or without rights, opens the
  // dialog, clicks the copy button and withdraws the launcher. The result tells whether the dialog
  // then shows the system configuration as selected.
  const auto copier = [&](bool administrateur) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        ILanceurConfigAdminWindows::IID, IPtr<ILanceurConfigAdminWindows>(Lanceur(administrateur).get()));
    TFicheConfigClientsHttp fiche(nullptr, IPtr<IConfigClientsHttp>(service.get()), FAttente, false);
    // The button is found by its object name; findChild returns null for an unknown name, so
    // renaming the widget in the dialog means changing it here too.
    fiche.findChild<QPushButton*>(QStringLiteral("btnCopierConfigTalmeoVersConfigSysteme"))->click();
    TSingletonDictionnaireExtensions::SupprimerExtension(ILanceurConfigAdminWindows::IID);
    return fiche.findChild<QRadioButton*>(QStringLiteral("rbConfigSysteme"))->isChecked();
  };

  // Without rights the copy is left to the elevated process, so the dialog does not move to the
  // system choice by itself.
  EXPECT_FALSE(copier(false));
  ASSERT_EQ(FExecuteur->Arguments.size(), 1);
  EXPECT_EQ(FExecuteur->Arguments[0], QStringList{QStringLiteral("CONFIG_ADMIN_WINDOWS")});
  // The whole record is compared, with the other fields at their defaults: the elevated process is
  // asked for this copy and for nothing else.
  TypeParamConfigAdminWindows attendus;
  attendus.ChangerConfigHttpSysteme = true;
  EXPECT_EQ(LireEntreeConfigAdminWindows(FExecuteur->Entrees[0]), attendus);
  EXPECT_EQ(service->Config.GenreConfigProxy(), gcpConfigTalmeo);  // the elevated copy did it, not this one

  // With rights the same click acts in this process: the dialog changes its selection, and the
  // number of launches stays at the one made before.
  EXPECT_TRUE(copier(true));
  EXPECT_EQ(FExecuteur->Arguments.size(), 1);
  EXPECT_EQ(service->Config.GenreConfigProxy(), gcpConfigSysteme);
  EXPECT_TRUE(FMessages->Messages.isEmpty()) << qPrintable(FMessages->Messages.join(u'|'));
  TSingletonDictionnaireExtensions::SupprimerExtension(ISessionsClientsHttp::IID);
}

// Shown in process (both tabs asked with Shift and Ctrl), the administration works on the HTTP-client sessions of
// the dialog that asked for it.
TEST_F(AdministrationWindows, LaFicheEnProcessusPrendLesSessionsDuDialogueQuiLaDemande) {
  const auto service = CreerInterface<TSessionsClientsHttpEssai>();
  service->Config.SetGenreConfigProxy(gcpConfigTalmeo);
  const auto lanceur = Lanceur(true);
  int appels = 0;
  IPtr<IInterface> recues;
  // Takes the place of the administration window: it counts the calls and keeps the sessions it
  // was handed, then returns true. It captures local variables by reference, so the launcher must
  // not call it after this test has ended.
  lanceur->AfficherFiche = [&](QWidget*, const TypeParamConfigAdminWindows& AParametres,
                               const IPtr<IInterface>& ASessionsHttp) {
    ++appels;
    EXPECT_TRUE(AParametres.Affichages.Contient(cawServeurHttp));
    recues = ASessionsHttp;
    return true;
  };
  TSingletonDictionnaireExtensions::AjouterExtension(ILanceurConfigAdminWindows::IID,
                                                     IPtr<ILanceurConfigAdminWindows>(lanceur.get()));
  // With this combination the window is shown even though the process has the rights; the previous
  // test, without it, had the copy done directly.
  FModificateurs = Qt::ShiftModifier | Qt::ControlModifier;
  {
    TFicheConfigClientsHttp fiche(nullptr, IPtr<IConfigClientsHttp>(service.get()), FAttente, false);
    fiche.findChild<QPushButton*>(QStringLiteral("btnCopierConfigTalmeoVersConfigSysteme"))->click();
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(ILanceurConfigAdminWindows::IID);
  // Fatal, since recues holds nothing if the window was never asked for.
  ASSERT_EQ(appels, 1);
  // An object with several interfaces can have a different address for each, so both sides are
  // brought to ISessionsClientsHttp before the pointers are compared.
  EXPECT_EQ(Supports<ISessionsClientsHttp>(recues).get(), static_cast<ISessionsClientsHttp*>(service.get()));
}

TEST_F(AdministrationWindows, UneInstallationSansExecutableEchoueAvantToutLancement) {
  TSingletonDictionnaireExtensions::AjouterExtension(
      ILanceurConfigAdminWindows::IID, IPtr<ILanceurConfigAdminWindows>(Lanceur(false).get()));
  // Only the identifier is given. The path of the executable stays unset, which is the fault the
  // installation has to notice.
  const auto service = IPtr<IParametresServicesNT>(CreerInterface<TParametresServiceNTStd>(QStringLiteral("S")));
  // The check must not depend on whether a start is asked for along with the installation.
  for (const bool demarrer : {false, true}) {
    try {
      InstallerServiceWindows(service, QStringLiteral("Orq"), false, false, demarrer);
      // Reached only if no exception was thrown. A try block is used rather than EXPECT_THROW
      // because the message has to be compared as well.
      ADD_FAILURE() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Chemin de l'exécutable du service système non renseigné"));
    }
  }
  // A removal needs no executable: with the same identifier it does go through to the elevated
  // process.
  SupprimerServiceWindows(QStringLiteral("S"), true, false);
  TSingletonDictionnaireExtensions::SupprimerExtension(ILanceurConfigAdminWindows::IID);
  // A single launch in all: the two refused installations stopped before the executor was reached,
  // so this entry is the removal's.
  ASSERT_EQ(FExecuteur->Entrees.size(), 1);
  const TypeParamConfigAdminWindows suppression = LireEntreeConfigAdminWindows(FExecuteur->Entrees[0]);
  EXPECT_EQ(suppression.ServiceWindows.Action, GASW_Suppression);
  EXPECT_TRUE(suppression.ServiceWindows.NomApplication.isEmpty());
  EXPECT_TRUE(suppression.ModeSilencieux);
  // The caller gives no title; the removal supplies this one.
  EXPECT_EQ(suppression.Titre, QStringLiteral("Gestion des services système"));
}

// The elevated mode run in process: its input read strictly, its exit code telling the outcome.
class TConfigAdminWindowsEssai : public TApplicationConfigAdminWindows {
  ORQ_CLASSE(TConfigAdminWindowsEssai, TApplicationConfigAdminWindows)

 public:
  // Fixes the identity of the application and keeps the bytes that LireEntree will hand over, so
  // each case of a test is simply a different input.
  explicit TConfigAdminWindowsEssai(const QByteArray& entree)
      : TApplicationConfigAdminWindows(IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
            QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3},
            TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune))),
        FEntree(entree) {}

 protected:
  // Replaces the reading of the standard input, which in a test belongs to the test program
  // itself.
  QByteArray LireEntree() override { return FEntree; }
  // Claims the rights without having them, so that the work is really done, as the current user
  // and on the fixture's doubles.
  bool EstAdministrateur() override { return true; }
  // A window would wait for someone to close it, and an unattended test would never end.
  bool MessagesEnFenetres() override { return false; }
  // A wait that the fake clock drives.
  IPtr<IInterface> CreerAttente() override { return IPtr<IInterface>(static_cast<IAttente*>(CreerInterface<TAttenteBloquante>().get())); }

 private:
  QByteArray FEntree;
};

TEST_F(AdministrationWindows, LeModeEleveRendUnCodeSelonLIssue) {
  // The elevated mode writes the machine's HTTP settings under their lock, which the fake clock gives up at once
  // while another test program of this machine holds it: a machine of the test's own.
  const QByteArray racine = qgetenv("ORQ_RACINE_MACHINE");
  qputenv("ORQ_RACINE_MACHINE", QFile::encodeName(FDossier.filePath(QStringLiteral("machine"))));
  // Used as a scope guard. The deleter frees nothing, since racine is a local variable: it puts
  // the environment variable back as it was, unset if it did not exist before. It runs however the
  // test is left, and before racine is destroyed because it was declared after it.
  const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> remise(&racine, [](const QByteArray* r) {
    if (r->isNull())
      qunsetenv("ORQ_RACINE_MACHINE");
    else
      qputenv("ORQ_RACINE_MACHINE", *r);
  });
  FGestionnaire->Ajouter(QStringLiteral("ServeurORQ"), QStringLiteral("Talmeo - Orq"), QStringLiteral("x"),
                         SERVICE_STOPPED);
  TypeParamConfigAdminWindows demarrage;
  demarrage.ServiceWindows = Demarrage(QStringLiteral("ServeurORQ"));
  TypeParamConfigAdminWindows inconnu;
  inconnu.ServiceWindows = Demarrage(QStringLiteral("Inconnu"));
  struct Cas {
    QByteArray Entree;
    int Code;
  };
  // Three outcomes, three codes: 0 when the work is done, 1 when the input is well read but the
  // service is unknown, 2 when the input cannot be read as a record.
  const Cas cas[] = {{EcrireEntreeConfigAdminWindows(demarrage), 0},
                     {EcrireEntreeConfigAdminWindows(inconnu), 1},
                     {QByteArrayLiteral("CAW3;rien\n"), 2}};
  for (const Cas& c : cas) {
    // Starts at a value that none of the cases expects, so a code that was never assigned cannot
    // pass for a success.
    int code = -1;
    {
      TConfigAdminWindowsEssai application(c.Entree);
      application.Execute();
      // Read while the application still exists; the block ends just after and destroys it.
      code = application.CodeSortie();
    }
    // Several applications follow one another in this one process. The shared services and the
    // main-loop flag are reset after each of them, once it has been destroyed, so the next starts
    // as the first did.
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    EXPECT_EQ(code, c.Code) << c.Entree.toStdString();
  }
  // The first case started the service, and the two failing cases that followed must not have
  // touched it.
  EXPECT_EQ((*FGestionnaire)[QStringLiteral("ServeurORQ")].Statut.Etat, SERVICE_RUNNING);
}

// The elevated mode's own services: the skin, the image cache and the HTTP sessions from its initialisation to
// its end, then withdrawn.
class TConfigAdminWindowsServicesEssai : public TConfigAdminWindowsEssai {
 public:
  using TConfigAdminWindowsEssai::TConfigAdminWindowsEssai;
  // One value per service, in the order of the loop below; it is empty if the step before the main
  // loop is never reached.
  QList<bool> Presents;

 protected:
  // Looks before calling the base class: the services must already be there when the application's
  // own work begins.
  void AvantBouclePrincipale() override {
    for (const TGUID& guid : {IGestionSkin::IID, IGestionCacheImages::IID, ISessionsClientsHttp::IID})
      Presents << TSingletonDictionnaireExtensions::Connait(guid);
    TConfigAdminWindowsEssai::AvantBouclePrincipale();
  }
};

TEST_F(AdministrationWindows, LeModeEleveEnregistreSonApparenceSesImagesEtSesSessionsHttp) {
  // A record that asks for nothing: the services must be registered for their own sake, not
  // because some work needed them.
  TypeParamConfigAdminWindows rien;
  {
    TConfigAdminWindowsServicesEssai application(EcrireEntreeConfigAdminWindows(rien));
    application.Execute();
    EXPECT_EQ(application.Presents, (QList<bool>{true, true, true}));
  }
  TServicesApplication::Finaliser();
  DefinirBouclePrincipaleActive(false);
  // Checked after the application has been destroyed: a service still registered here would be
  // found by whatever runs next in the process.
  for (const TGUID& guid : {IGestionSkin::IID, IGestionCacheImages::IID, ISessionsClientsHttp::IID})
    EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(guid));
}

// The elevated mode with the update-service client its record may ask for: registered from its initialisation,
// started before its work, stopped and withdrawn at its end.
class TConfigAdminWindowsSvcMajEssai : public TConfigAdminWindowsEssai {
 public:
  using TConfigAdminWindowsEssai::TConfigAdminWindowsEssai;
  // The spy writes here through a reference, so what the client records and what
  // AvantBouclePrincipale records end up in a single sequence.
  QStringList Journal;
  int32_t Creations = 0;

 protected:
  // Counts the calls, so a client created needlessly is noticed even if it is never started, and
  // supplies the spy in place of the real client.
  IPtr<IClientSvcMaj> CreerClientSvcMaj() override {
    ++Creations;
    return IPtr<IClientSvcMaj>(static_cast<IClientSvcMajSecondaire*>(CreerInterface<TClientSvcMajEspion>(Journal).get()));
  }
  void AvantBouclePrincipale() override {
    // Noted before the base class goes on, so "enregistre" ahead of "Demarrer" in the journal
    // proves that registration comes before the start.
    Journal << (GetExtension<IClientSvcMaj>(true) ? QStringLiteral("enregistre") : QStringLiteral("absent"));
    TConfigAdminWindowsEssai::AvantBouclePrincipale();
  }
};

TEST_F(AdministrationWindows, LeModeEleveAUnClientDeMiseAJourQuandSonEnregistrementLeDemande) {
  TypeParamConfigAdminWindows sans;
  TypeParamConfigAdminWindows avec;
  avec.SignalementSvcMiseAJour = true;
  struct Cas {
    QByteArray Entree;
    int32_t Creations;
    QStringList Journal;
    int Code;
  };
  // With the flag, one client is created, found registered, started, then stopped. Without it the
  // journal holds only "absent". The unreadable input behaves like a record without the flag and
  // differs only by its exit code, 2.
  const Cas cas[] = {
      {EcrireEntreeConfigAdminWindows(avec), 1, {"enregistre", "Demarrer", "Arreter"}, 0},
      {EcrireEntreeConfigAdminWindows(sans), 0, {"absent"}, 0},
      // A record that does not read asks for nothing.
      {QByteArrayLiteral("CAW3;rien\n"), 0, {"absent"}, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Entree.toStdString());
    // Copies are kept outside the block because the counters belong to the application and
    // disappear with it.
    int32_t creations = -1;
    QStringList journal;
    int code = -1;
    {
      TConfigAdminWindowsSvcMajEssai application(c.Entree);
      application.Execute();
      creations = application.Creations;
      // Taken before the application is destroyed: "Arreter" must therefore already be in the
      // journal when Execute returns, and not be left to the destructor.
      journal = application.Journal;
      code = application.CodeSortie();
    }
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    EXPECT_EQ(creations, c.Creations);
    EXPECT_EQ(journal, c.Journal);
    EXPECT_EQ(code, c.Code);
    // Whatever the case, no client may remain registered after the end.
    EXPECT_FALSE(TSingletonDictionnaireExtensions::Get<IClientSvcMaj>(true));
  }
}

TEST(PolitiquePolkit, ValideSelonLaDtdDePolkit) {
  const QString dtd = QStringLiteral("/usr/share/polkit-1/policyconfig-1.dtd");
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  // Validation needs both the DTD and the xmllint tool, which a machine may lack: the test is then
  // skipped, not failed.
  if (!QFileInfo::exists(dtd) || xmllint.isEmpty()) GTEST_SKIP() << "polkitd ou xmllint absent";
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("action.policy"));
  // The path holds spaces and an ampersand on purpose: & cannot stand as it is in XML and has to
  // be written &amp;, as checked further down.
  const QByteArray texte = TexteActionPolkitConfigAdminWindows(QStringLiteral("/opt/orq & co/AdminServeurOrq"));
  {
    // The block closes the file, which writes out Qt's buffer, before xmllint opens it from
    // another process.
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
  }
  QProcess processus;
  // --dtdvalid checks the file against the given DTD, and --noout keeps the document itself out of
  // the output; the exit code is zero only if it is valid.
  processus.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), dtd, fichier});
  // The limit is in milliseconds, so 30 seconds. It is fatal because a process that has not
  // finished has no exit code to look at.
  ASSERT_TRUE(processus.waitForFinished(30000));
  EXPECT_EQ(processus.exitCode(), 0) << processus.readAllStandardError().toStdString();
  // The DTD cannot tell whether the right policy was chosen, so the values are checked apart.
  // auth_admin_keep asks for an administrator's authentication and keeps it for a short while.
  EXPECT_TRUE(texte.contains("<allow_active>auth_admin_keep</allow_active>"));
  EXPECT_TRUE(texte.contains("exec.path\">/opt/orq &amp; co/AdminServeurOrq<"));
  EXPECT_TRUE(texte.contains("exec.allow_gui\">true<"));
}

}  // namespace essai_administration_windows
