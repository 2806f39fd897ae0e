#pragma once
// What the login tests share: the console's server connected to the Orq test server with its login services,
// scripted dialogs and message boxes in place of the windows, the console lock, and a recorder of the login
// events.

#include "Application/ImplInformationApplication.h"
#include "CommunProduits/Affichage/Onglets/I_ControleCollectionAffichage.h"
#include "Communication/CommunicationEssai.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeurEssai/ServicesLoginEssai.h"
#include "ServeursAdministres/DeclarationsServeursAdministres.h"
#include "ServeursAdministres/Sessions/GestionCreationSessionUtilisateur.h"
#include "ServeursAdministres/Sessions/GestionDonneesAnnexesSession.h"
#include "ServeursAdministres/GestionServeurAdministreServeurOrq.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "ServeursAdministres/Sessions/LoginServeurAdministre.h"
#include "ServeursAdministres/Messages/NotificationsServeurAdministre.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "SessionsEssai.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <csignal>
#include <functional>

namespace login_essai {

// The connection dialog answers the pairs in turn, then Cancel; the first super-administrator dialog the same.
class TDialoguesLoginEssai : public TObjetInterfacable, public IDialoguesLoginServeur {
  ORQ_INTERFACES(TDialoguesLoginEssai, TObjetInterfacable, IDialoguesLoginServeur)

 public:
  struct TSuperAdministrateur {
    QString Nom, Prenom, Login, MotDePasse;
  };
  TDialoguesLoginEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool DemanderIdentifiantEtMotDePasse(const QString&, const QString& AMessage, const QString& ALoginPropose,
                                       QString& ALogin, QString& AMotDePasse) override {
    ++Demandes;
    Messages << AMessage;
    LoginsProposes << ALoginPropose;
    if (Identifiants.isEmpty()) return false;
    if (AvantValidation) AvantValidation();
    const auto [login, motDePasse] = Identifiants.takeFirst();
    ALogin = login;
    AMotDePasse = motDePasse;
    return true;
  }
  bool DemanderPremierSuperAdministrateur(const QString& ATitre, const QString& ATexte,
                                          const TypeOptionsGenerationMotDePasse&, int32_t ATailleMin,
                                          const IPtr<IInformationApplication>&, QString& ANom, QString& APrenom,
                                          TypeLoginOffusque& ALogin, TypeMotDePasseOffusque& AMotDePasse) override {
    ++DemandesSuperAdministrateur;
    Titres << ATitre;
    Textes << ATexte;
    TaillesMin << ATailleMin;
    NomsPrecedents << ANom;
    if (SuperAdministrateurs.isEmpty()) return false;
    const TSuperAdministrateur s = SuperAdministrateurs.takeFirst();
    ANom = s.Nom;
    APrenom = s.Prenom;
    ALogin = TypeLoginOffusque::Create(s.Login);
    AMotDePasse = TypeMotDePasseOffusque::Create(s.MotDePasse);
    return true;
  }

  QList<QPair<QString, QString>> Identifiants;
  // Run while the dialog is open, before it answers the next pair (the user taking their time).
  std::function<void()> AvantValidation;
  QList<TSuperAdministrateur> SuperAdministrateurs;
  int Demandes = 0;
  int DemandesSuperAdministrateur = 0;
  QStringList LoginsProposes, Messages, Titres, Textes, NomsPrecedents;
  QList<int32_t> TaillesMin;
};

// "titre|message" for every box, and how many were asked as HTML; the boxes answer Reponses in turn, then OK.
class TMessagesLoginEssai : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesLoginEssai, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesLoginEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t,
                        TypeOptionsMessageSimple AOptions) override {
    Messages << ATitre + QLatin1Char('|') + AMessage;
    if (PendantMessage) PendantMessage();
    if (AOptions.Contient(TypeOptionMessageSimple::omsHTML)) ++MessagesHTML;
    return Reponses.isEmpty() ? mrOk : Reponses.takeFirst();
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                 TypeGenreMessageSimple, TypeBoutonsMessageSimple, bool, uint8_t,
                                 TypeOptionsMessageSimple) override {
    Messages << ATitre + QLatin1Char('|') + AMessage;
    Delais << ADelai;
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QStringList Messages;
  QList<int32_t> Reponses;
  QList<int32_t> Delais;  // of the boxes that close by themselves, in order
  // Run while a box shows (a stop asked meanwhile, say).
  std::function<void()> PendantMessage;
  int MessagesHTML = 0;
};

// The console lock: it unlocks and locks its server as the shell's lock does. With SuitConnexions, it also locks
// the server when its connection is made and unlocks it when it is lost, as the console's lock does.
class TVerrouLoginEssai : public TObjetInterfacable,
                          public IVerrouillageAdministrationAuthentification,
                          public IVerrouillageAdminAS {
  ORQ_INTERFACES(TVerrouLoginEssai, TObjetInterfacable, IVerrouillageAdministrationAuthentification,
                 IVerrouillageAdminAS)

 public:
  TVerrouLoginEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SetVerrouille(bool AVerrouille) override {
    Lignes << QStringLiteral("verrou %1").arg(AVerrouille);
    if (Serveur) Serveur->SetVerrouille(AVerrouille);
  }
  void ForcerVerrouille(bool AVerrouille) override {
    Lignes << QStringLiteral("forcé %1").arg(AVerrouille);
    if (Serveur) Serveur->SetVerrouille(AVerrouille);
  }
  bool Deverrouiller(TEntiteAdministrable*, bool) override { return false; }
  void ActiverSurveillanceActivite(bool AActiver) override { Surveillance << AActiver; }
  void DefinirVerrouillageServeur(TGestionServeurAdministre* AServeur, bool AVerrou) override {
    if (SuitConnexions && AServeur) AServeur->SetVerrouille(AVerrou);
  }
  bool SuitConnexions = false;
  TEntiteAdministrable* Serveur = nullptr;
  QStringList Lignes;
  // The user-activity watch switched off (false) and on (true), in turn.
  QList<bool> Surveillance;
};

class TAbonneLoginEssai : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
  ORQ_INTERFACES(TAbonneLoginEssai, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)

 public:
  TAbonneLoginEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  static QString Clair(const TypeLoginOffusque& ALogin) { return ALogin.EstVide() ? QString() : ALogin.EnClair(); }
  void SurMemorisationLogin(const TypeLoginOffusque& ALogin) override { Lignes << "mémorisation " + Clair(ALogin); }
  void SurReussiteLogin(const TypeLoginOffusque& ALogin, const TypeJetonLogin& AIdSession,
                        uint32_t AIdentUtilisateur) override {
    Lignes << QStringLiteral("réussite %1 %2").arg(Clair(ALogin)).arg(AIdentUtilisateur);
    Jetons << AIdSession;
  }
  void SurServeurBaseUtilisateursPret() override { Lignes << QStringLiteral("base prête"); }
  void SurDeLogin(bool ASurVerrouillage) override { Lignes << QStringLiteral("délogué %1").arg(ASurVerrouillage); }
  QStringList Lignes;
  QList<TypeJetonLogin> Jetons;
};

// The dialogs and the boxes in the extension dictionary while it lives.
struct TFenetresLoginEssai {
  IPtr<TDialoguesLoginEssai> Dialogues = CreerInterface<TDialoguesLoginEssai>();
  IPtr<TMessagesLoginEssai> Messages = CreerInterface<TMessagesLoginEssai>();
  TFenetresLoginEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(IDialoguesLoginServeur::IID,
                                                       IPtr<IInterface>(Dialogues->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(Messages.get())).get()));
  }
  ~TFenetresLoginEssai() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesLoginServeur::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  TFenetresLoginEssai(const TFenetresLoginEssai&) = delete;
  TFenetresLoginEssai& operator=(const TFenetresLoginEssai&) = delete;
};

inline IPtr<IInformationApplication> InformationConsoleEssai() {
  // The version of the test server: the programs built from the same tree.
  return CreerInterface<TInformationApplication>(QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees,
                                                 VersionExecutable(), TypePlateforme::win64,
                                                 TypePaysDistribution::FRANCE, sedAucune);
}

// One pass of the main-loop treatments, as the main loop runs it: a treatment that waits for a call is not run
// again from inside its wait.
inline void PasserTraitementsEssai(TGestionTraitementDiffere* AGestion, bool ABouclePrincipale = true) {
  const IPtr<IServiceTalmeo> service = AGestion->Service(ABouclePrincipale);
  if (!service->Entrer()) return;
  service->Executer();
  service->Sortir();
}

// The console's server, connected over TCP or a pipe to a test server of this process that serves the login
// services over Etat (none: a server without them). As the product's server does, it records its client session
// in the server's sessions at each login, so that the calls after the login carry it.
struct TConsoleLoginEssai {
  communication_essai::TFinServices Fin;
  TFenetresLoginEssai Fenetres;
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> Gestion = CreerInterface<TGestionTraitementDiffere>();
  IPtr<TVerrouLoginEssai> Verrou = CreerInterface<TVerrouLoginEssai>();
  IPtr<TAbonneLoginEssai> Abonne = CreerInterface<TAbonneLoginEssai>();
  // The calls to the server wait through the server's wait handler.
  IPtr<TPatienceInterlocuteurAS> Patience = CreerInterface<TPatienceInterlocuteurAS>(nullptr);
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(
      1024, Attente, IPtr<IGestionAttenteMaxInterlocuteur>(Patience.get()));
  std::unique_ptr<serveur_essai::TServeurOrqEssai> ServeurEssai;
  std::unique_ptr<TGestionServeurAdministreProduit> Serveur;
  // Accepts the console's sessions in the server's sessions manager.
  IPtr<sessions_essai::TInstanciateurQuiEssai> Instanciateur = CreerInterface<sessions_essai::TInstanciateurQuiEssai>();
  IPtr<TGestionCreationSessionUtilisateur> Creation;

  // APortExterne: the port of a test server run as a program, in place of one of this process.
  // ASansVerrou: a console whose shell has no lock. APreparer adds services to the server before it listens.
  // AServeurFamille: the family's server, which makes its session and its rights itself.
  TConsoleLoginEssai(serveur_essai::TEtatLoginServeurEssai* AEtat, bool ATcp = true, bool AEstLocal = false,
                     uint16_t APortExterne = 0, bool ASansVerrou = false,
                     const std::function<void(serveur_essai::TServeurOrqEssai&)>& APreparer = {},
                     bool AServeurFamille = false, const QString& ATubeExterne = QString()) {
    // Both ends live in this process: a write racing the server's stop must fail, not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    // As the console at start-up: the server's annex-data manager comes with its proxies, also from another process.
    DeclarerMetaInfoServeursAdministres();
    if (!APortExterne && ATubeExterne.isEmpty()) {
      ServeurEssai =
          std::make_unique<serveur_essai::TServeurOrqEssai>(Attente, serveur_essai::TEtatServeurOrqEssai());
      if (AEtat) serveur_essai::ServirLoginEssai(*ServeurEssai, AEtat);
      if (APreparer) APreparer(*ServeurEssai);
    }
    IPtr<IConnecteurServiceCommunication> connecteur;
    if (ATcp) {
      const uint16_t port = APortExterne ? APortExterne : ServeurEssai->EcouterTcp(0);
      const auto socket = CreerInterface<TConnecteurClientSocket>(
          Attente, ChaineVersAdresseSocket(AF_INET, QStringLiteral("127.0.0.1:%1").arg(port)), Fabrique, 17);
      connecteur = Supports<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(socket.get()));
    } else {
      const QString tube = ATubeExterne.isEmpty() ? communication_essai::NomTubeEssai() : ATubeExterne;
      if (ATubeExterne.isEmpty()) ServeurEssai->EcouterTube(tube);
      connecteur = CreerInterface<TConnecteurClientTubeNomme>(Attente, tube, Fabrique, 17, AccesClientTube, 0);
    }
    const IPtr<IVerrouillageAdministrationAuthentification> verrou =
        ASansVerrou ? nullptr : IPtr<IVerrouillageAdministrationAuthentification>(Verrou.get());
    if (AServeurFamille)
      Serveur = CreerUnique<TGestionServeurAdministreServeurOrq>(
          connecteur, AEstLocal, verrou, Gestion, InformationConsoleEssai(), nullptr, true,
          QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
    else
      Serveur = CreerUnique<TGestionServeurAdministreProduit>(
          connecteur, AEstLocal, verrou, Gestion, InformationConsoleEssai(), nullptr, true,
          QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"), GAT_ServeurDonnees);
    Verrou->Serveur = Serveur.get();
    Serveur->Notifications().AttacherPatience(Patience);
    Serveur->Login().AbonnerLogin(IPtr<IAbonneEvenementLoginServeurAdministre>(Abonne.get()));
    if (AServeurFamille) return;
    Serveur->GestionSessions()->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Instanciateur.get()));
    Creation = CreerInterface<TGestionCreationSessionUtilisateur>(
        Serveur.get(), Serveur->GestionSessions(), IPtr<IGestionTraitementDiffere>(Gestion.get()));
  }
  ~TConsoleLoginEssai() {
    // A test may have let its server go already.
    if (Serveur && Creation) Creation->Detacher();
    Verrou->Serveur = nullptr;
    Serveur.reset();
    Gestion->Arreter();
    ServeurEssai.reset();
  }
  // Connected, and the treatments its connection queued have run.
  bool Connecter() {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(Attente, [&] { return Serveur->EstConnecte() || chrono.elapsed() > 15000; });
    for (int i = 0; i < 20 && Gestion->ContientTraitements(); ++i) PasserTraitementsEssai(Gestion.get());
    return Serveur->EstConnecte();
  }
};

// The queued treatments run as the main loop runs them (at most 20 passes).
inline void ViderTraitementsEssai(TConsoleLoginEssai& AConsole) {
  for (int i = 0; i < 20 && AConsole.Gestion->ContientTraitements(); ++i) PasserTraitementsEssai(AConsole.Gestion.get());
}
// Connected, logged in as that user, and the treatments of the connection run.
inline bool ConnecterEtDeverrouillerEssai(TConsoleLoginEssai& AConsole, const QString& ALogin,
                                          const QString& AMotDePasse) {
  if (!AConsole.Connecter()) return false;
  AConsole.Fenetres.Dialogues->Identifiants << qMakePair(ALogin, AMotDePasse);
  if (!AConsole.Serveur->Deverrouiller()) return false;
  ViderTraitementsEssai(AConsole);
  return true;
}

// Starts the test server program (at that path) on that TCP port (0: a free one) with that scenario file: the
// port it listens on, 0 when it told none.
inline uint16_t LancerProgrammeServeurEssai(QProcess& AProgramme, const QString& AExecutable,
                                            const QString& AScenario, uint16_t APort = 0) {
  AProgramme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList arguments{QStringLiteral("--tcp"), QString::number(APort)};
  // No scenario: the program's own defaults, as when run by hand.
  if (!AScenario.isEmpty()) arguments << QStringLiteral("--scenario") << AScenario;
  AProgramme.start(AExecutable, arguments);
  while (!AProgramme.canReadLine())
    if (!AProgramme.waitForReadyRead(30000)) break;
  const QString ligne = QString::fromUtf8(AProgramme.readLine()).trimmed();
  return ligne.startsWith(QStringLiteral("port ")) ? static_cast<uint16_t>(ligne.mid(5).toUInt()) : 0;
}

// The program (at that path) run with a scenario of that text, as it ends within 30 s: its exit code (-1 when it
// runs on) and its error output.
inline QPair<int, QString> ExecuterProgrammeScenarioEssai(const QString& AExecutable, const QByteArray& AScenario) {
  QTemporaryFile scenario;
  if (!scenario.open()) return {-1, QStringLiteral("scénario non écrit")};
  scenario.write(AScenario);
  scenario.flush();
  QProcess programme;
  programme.setProcessChannelMode(QProcess::SeparateChannels);
  programme.start(AExecutable,
                  {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--scenario"), scenario.fileName()});
  if (!programme.waitForFinished(30000)) {
    programme.kill();
    programme.waitForFinished(30000);
    return {-1, QString()};
  }
  return {programme.exitCode(), QString::fromUtf8(programme.readAllStandardError())};
}

// The tab strip of a server shown in the main window.
class TControleAffichageLoginEssai : public IControleCollectionAffichage {
 public:
  TCollectionAffichage* Collection() const override { return nullptr; }
  void SetCollection(TCollectionAffichage*) override {}
  void Actualiser(bool) override {}
  TObjetAffichage* AfficherAdresseObjet(const QString&, bool) override { return nullptr; }
  bool EstActif() const override { return true; }
  void SetActif(bool) override {}
};

}  // namespace login_essai
