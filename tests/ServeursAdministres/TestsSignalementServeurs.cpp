// The consoles of this machine in local mode, in this process: the first console serves both signalling pipes, the
// second listens to the first one's diffusion pipe, a start signalled by a test server makes both read the local
// list file again, and the second serves the pipes once the first is gone; adding a local server through its
// service, and removing one with its service.

#include "AdministrationWindowsEssai.h"
#include "Application/ImplInformationApplication.h"
#include "BoitesMessagesEssai.h"
#include "ConsoleEnsembleEssai.h"
#include "Reseau/GestionnaireServicesFactice.h"
#include "Communication/CommunicationEssai.h"
#include "ServeurEssai/DeclarationServeurEssai.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/Decouverte/GestionSignalementServeursAdministrables.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

class ConsolesLocales : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto& console : FConsoles) console.reset();
    FGestion->Arreter();
  }
  IPtr<IInformationApplication> Console() const { return InformationConsoleEnsembleEssai(); }
  QString FichierLocal() const { return FDossier.Fichier(u"ListeServeursAdministrables.xml"_s); }
  // A console in local mode over the shared list file, signalling on the test's pipes.
  TGestionServeursAdministres& NouvelleConsole(const QString& ANomBase) {
    const IPtr<IInformationApplication> console = Console();
    const IPtr<IGestionTraitementDiffere> gestion(FGestion);
    auto fabrique = [console, gestion](const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal) {
      return std::unique_ptr<TGestionServeurAdministreSignale>(CreerUnique<TGestionServeurAdministreProduit>(
          AConnecteur, AEstLocal, nullptr, gestion, console, nullptr, false, u"IconeServeur"_s, u"IconeServeur64"_s,
          GAT_ServeurDonnees));
    };
    FConsoles.push_back(std::make_unique<TGestionServeursAdministres>(
        fabrique, false, QString(), 0, nullptr,
        std::make_unique<TPersistanceInfosServeursAdministres>(console, FichierLocal(), u"ADMINSERVEUR"_s),
        gestion, console, FAttente, 4));
    TGestionServeursAdministres& ensemble = *FConsoles.back();
    ensemble.SetNomBaseTubesSignalement(ANomBase);
    EXPECT_TRUE(ensemble.Charger());
    return ensemble;
  }
  // The idle and main-loop queues run until both are empty, or the condition holds.
  bool Attendre(const std::function<bool()>& ACondition, int ADelaiMs = 15000) {
    QElapsedTimer chrono;
    chrono.start();
    communication_essai::AttendreQue(FAttente, [&] {
      FGestion->Traiter(false);
      FGestion->Traiter(true);
      return ACondition() || chrono.elapsed() > ADelaiMs;
    });
    return ACondition();
  }

  communication_essai::TFinServices FFin;
  TDossierEnsembleEssai FDossier;
  IPtr<IAttente> FAttente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> FGestion = CreerInterface<TGestionTraitementDiffere>();
  std::vector<std::unique_ptr<TGestionServeursAdministres>> FConsoles;
};

TEST_F(ConsolesLocales, LaPremiereConsoleSertLaSecondeEcouteEtToutesDeuxRelisentLaListe) {
  const QString base = communication_essai::NomTubeEssai();
  TGestionServeursAdministres& premiere = NouvelleConsole(base);
  ASSERT_NE(premiere.Signalement(), nullptr);
  EXPECT_EQ(premiere.Signalement()->NomTubeDeclaration(), base + u"\\Declaration"_s);
  EXPECT_EQ(premiere.Signalement()->NomTubeDiffusion(), base + u"\\Diffusion"_s);
  ASSERT_TRUE(Attendre([&] { return premiere.Signalement()->Sert(); }));
  TGestionServeursAdministres& seconde = NouvelleConsole(base);
  ASSERT_TRUE(Attendre([&] { return seconde.Signalement()->Ecoute(); }));
  EXPECT_FALSE(seconde.Signalement()->Sert());
  EXPECT_TRUE(premiere.GetServeurs().isEmpty());

  // A server declares itself, then signals its start.
  const QString tube = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleEnsembleEssai;
  TServeurOrqEssai serveur(FAttente, etat);
  serveur.EcouterTube(tube);
  DeclarerServeurEssai(FichierLocal(), etat, tube);
  // A call with other options is refused and reads nothing.
  EXPECT_FALSE(SignalerDemarrageServeurEssai(FAttente, premiere.Signalement()->NomTubeDeclaration(), 0));
  EXPECT_FALSE(Attendre([&] { return !premiere.GetServeurs().isEmpty(); }, 300));
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, premiere.Signalement()->NomTubeDeclaration()));
  ASSERT_TRUE(Attendre([&] { return premiere.GetServeurs().size() == 1 && seconde.GetServeurs().size() == 1; }));
  EXPECT_EQ(premiere.GetServeurs().first()->Nom(), u"Serveur d'essai"_s);

  // The first console goes: the second serves the pipes on its next idle pass.
  FConsoles.front().reset();
  ASSERT_TRUE(Attendre([&] { return seconde.Signalement()->Sert(); }));
  EXPECT_FALSE(seconde.Signalement()->Ecoute());
}

class TAbonneAnnonceEssai : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TAbonneAnnonceEssai, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  TAbonneAnnonceEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurSignalement(TGestionServeurAdministre* AGestion) override { Annonces.append(AGestion->Nom()); }
  void SurChangementEtat(TGestionServeurAdministre*) override {}
  void SurModificationLibelles(TGestionServeurAdministre*) override { ++Libelles; }
  QStringList Annonces;
  int Libelles = 0;
};

// A server of the set that signals its start again with other texts in its declaration: it takes them, its
// subscribers hear of the announcement (with the new name already there) rather than of a label change.
TEST_F(ConsolesLocales, UnServeurQuiSeSignaleDeNouveauPrendSesTextesEtLeFaitSavoir) {
  const QString base = communication_essai::NomTubeEssai();
  TGestionServeursAdministres& console = NouvelleConsole(base);
  ASSERT_TRUE(Attendre([&] { return console.Signalement()->Sert(); }));
  const QString tube = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleEnsembleEssai;
  TServeurOrqEssai serveur(FAttente, etat);
  serveur.EcouterTube(tube);
  DeclarerServeurEssai(FichierLocal(), etat, tube);
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, console.Signalement()->NomTubeDeclaration()));
  ASSERT_TRUE(Attendre([&] { return console.GetServeurs().size() == 1; }));
  TGestionServeurAdministreSignale* signale = console.GetServeurs().first();
  const auto abonne = CreerInterface<TAbonneAnnonceEssai>();
  signale->Abonner(IPtr<IAbonneGestionServeurAdministre>(abonne.get()));

  TPersistanceInfosServeursAdministres liste(Console(), FichierLocal(), u"ADMINSERVEUR"_s);
  TypeInfosServeurAdministre declaration = liste.GetInfosServeursAdministres().InfosServeursSignales.first();
  declaration.Nom = u"Serveur renommé"_s;
  declaration.Descriptif = u"Salle 12"_s;
  liste.DeclarerServeur(declaration);
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, console.Signalement()->NomTubeDeclaration()));
  ASSERT_TRUE(Attendre([&] { return !abonne->Annonces.isEmpty(); }));
  EXPECT_EQ(abonne->Annonces, QStringList{u"Serveur renommé"_s});
  EXPECT_EQ(signale->Descriptif(), u"Salle 12"_s);
  EXPECT_EQ(abonne->Libelles, 0);
  EXPECT_EQ(console.GetServeurs().size(), 1);
  signale->Desabonner(IPtr<IAbonneGestionServeurAdministre>(abonne.get()));
}

// A server that stopped and signals its start again is connected again at once, without waiting for the next
// periodic attempt: the connection comes before the reconnection service's next attempt, which stays where it was
// (a wait bounded by a fixed delay instead would fail on a loaded machine).
TEST_F(ConsolesLocales, UnServeurQuiSeSignaleDeNouveauSeReconnecteAussitot) {
  TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
  ASSERT_TRUE(Attendre([&] { return console.Signalement()->Sert(); }));
  const QString tube = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleEnsembleEssai;
  auto serveur = std::make_unique<TServeurOrqEssai>(FAttente, etat);
  serveur->EcouterTube(tube);
  DeclarerServeurEssai(FichierLocal(), etat, tube);
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, console.Signalement()->NomTubeDeclaration()));
  ASSERT_TRUE(Attendre([&] { return console.GetServeurs().size() == 1; }));
  TGestionServeurAdministreSignale* signale = console.GetServeurs().first();
  ASSERT_TRUE(Attendre([signale] { return signale->EstConnecte(); }));
  serveur.reset();
  ASSERT_TRUE(Attendre([signale] { return !signale->EstConnecte(); }));

  serveur = std::make_unique<TServeurOrqEssai>(FAttente, etat);
  serveur->EcouterTube(tube);
  const int64_t prochaineTentative = signale->ServiceReconnexion()->ProchaineTentative();
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, console.Signalement()->NomTubeDeclaration()));
  EXPECT_TRUE(Attendre([signale] { return signale->EstConnecte(); }));
  EXPECT_EQ(signale->ServiceReconnexion()->ProchaineTentative(), prochaineTentative);
}

// The pipe is still held by a console that is going, and its diffusion pipe is already gone: neither serving nor
// listening works, and the console keeps trying until it serves.
TEST_F(ConsolesLocales, UneConsoleQuiNePeutNiServirNiEcouterReessaieJusquAServir) {
  const QString base = communication_essai::NomTubeEssai();
  TEtatServeurOrqEssai etat;
  auto occupant = std::make_unique<TServeurOrqEssai>(FAttente, etat);
  occupant->EcouterTube(base + u"\\Declaration"_s);
  TGestionServeursAdministres& console = NouvelleConsole(base);
  EXPECT_FALSE(Attendre([&] { return console.Signalement()->Sert(); }, 1000));
  occupant.reset();
  ASSERT_TRUE(Attendre([&] { return console.Signalement()->Sert(); }));
}

TEST_F(ConsolesLocales, UneConsoleDUneAutreVersionNEntendRien) {
  const QString base = communication_essai::NomTubeEssai();
  TGestionServeursAdministres& console = NouvelleConsole(base);
  TGestionServeursAdministres& autre = NouvelleConsole(base + u".1"_s);
  ASSERT_TRUE(Attendre([&] { return console.Signalement()->Sert() && autre.Signalement()->Sert(); }));
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleEnsembleEssai;
  DeclarerServeurEssai(FichierLocal(), etat, communication_essai::NomTubeEssai());
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, console.Signalement()->NomTubeDeclaration()));
  ASSERT_TRUE(Attendre([&] { return console.GetServeurs().size() == 1; }));
  EXPECT_TRUE(autre.GetServeurs().isEmpty());
}

// A server of this machine that the console knows: declared in the local list with that executable.
void DeclarerServeurLocal(const QString& AFichier, const QString& ATube, const QString& AService,
                          const QString& AGUID = {}) {
  TPersistanceInfosServeursAdministres locale(InformationConsoleEnsembleEssai(), AFichier, u"ADMINSERVEUR"_s);
  TypeInfosServeurAdministre infos;
  infos.CheminCompletExe = u"/bin/sh"_s;
  infos.NomTubeNomme = ATube;
  infos.Nom = u"Serveur local"_s;
  infos.IdentifiantServiceWindows = AService;
  infos.GUID = AGUID;
  infos.Version = VersionConsoleEnsembleEssai;
  infos.Plateforme = static_cast<uint8_t>(TypePlateforme::win64);
  infos.PaysDistribution = static_cast<uint8_t>(TypePaysDistribution::FRANCE);
  locale.DeclarerServeur(infos);
}

TEST_F(ConsolesLocales, LaSuppressionDemandeEtSupprimeLeServiceQuandIlEstInstalle) {
  for (const bool installe : {true, false}) {
    SCOPED_TRACE(installe);
    TServicesSystemeEssai services;
    if (installe) services.Gestionnaire->Ajouter(u"orq-a"_s, u"Orq"_s, QString(), SERVICE_STOPPED);
    const auto administration = CreerInterface<TAdministrationWindowsEssai>();
    const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
    DeclarerServeurLocal(FichierLocal(), communication_essai::NomTubeEssai(), u"orq-a"_s);
    TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
    TServiceBoitesMessagesEssai boites;
    const QStringList& questions = boites.Boites->Questions;
    ASSERT_EQ(console.GetServeurs().size(), 1);
    ASSERT_TRUE(console.SupprimerServeur(console.GetServeurs().first(), true));
    EXPECT_EQ(questions, QStringList({installe ? u"Confirmez-vous la suppression de ce serveur ainsi que le service "
                                                  u"système associé ?"_s
                                               : u"Confirmez-vous la suppression de ce serveur ?"_s}));
    EXPECT_EQ(administration->Lignes, installe ? QStringList({u"supprimer orq-a"_s}) : QStringList());
    EXPECT_TRUE(console.GetServeurs().isEmpty());
  }
}

// A server of the machine that does not answer offers the command its system service calls for: the set asks the
// service manager for each server it reads from the list.
TEST_F(ConsolesLocales, LaCommandeDUnServeurLocalSuitLEtatDeSonServiceSysteme) {
  struct TCas {
    const char* Nom;
    uint32_t EtatService;  // 0: no such unit
    uint8_t Octet;
    QString Libelle;
    // What its page area says instead of its pages.
    QString Conseil;
  };
  const TCas cas[] = {
      {"absent", 0, 1, u"Installer le service système du serveur"_s,
       u"Son service système n'est pas installé : cliquez sur « Installer le service système du serveur » dans le "
       "bandeau ci-dessus pour l'installer, puis démarrez-le."_s},
      {"arrêté", SERVICE_STOPPED, 2, u"Démarrer le service système du serveur"_s,
       u"Son service système est arrêté : cliquez sur « Démarrer le service système du serveur » dans le bandeau "
       "ci-dessus pour le démarrer. Ses pages s'afficheront dès qu'il répondra."_s},
      {"démarré", SERVICE_RUNNING, 2, u"Arrêter le service système du serveur"_s,
       u"Son service système est démarré mais le serveur ne répond pas encore : patientez quelques instants. S'il "
       "reste éteint, cliquez sur « Arrêter le service système du serveur » dans le bandeau ci-dessus, puis "
       "démarrez-le de nouveau."_s},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TServicesSystemeEssai services;
    // Another unit, installed: the server's own is the one asked for.
    services.Gestionnaire->Ajouter(u"orq-autre"_s, u"Orq"_s, QString(), SERVICE_RUNNING);
    if (c.EtatService) services.Gestionnaire->Ajouter(u"orq-a"_s, u"Orq"_s, QString(), c.EtatService);
    DeclarerServeurLocal(FichierLocal(), communication_essai::NomTubeEssai(), u"orq-a"_s);
    TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
    ASSERT_EQ(console.GetServeurs().size(), 1);
    TGestionServeurAdministreSignale* serveur = console.GetServeurs().first();
    EXPECT_EQ(serveur->GetEtat()[1], c.Octet);
    QAction* action = serveur->ActionServiceWindows();
    EXPECT_TRUE(action->isVisible());
    EXPECT_EQ(action->text(), c.Libelle);
    // Off, the server's page area says so and what to do, never nothing.
    const QString message = serveur->GetMessageInaccessible();
    EXPECT_TRUE(message.contains(u"Le serveur est éteint."_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(EchapperXml(c.Conseil, false))) << message.toStdString();
    FConsoles.clear();
  }
}

TEST_F(ConsolesLocales, UnServeurAjouteRejointLaConsoleQuandSonServiceDemarre) {
  const auto administration = CreerInterface<TAdministrationWindowsEssai>();
  const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleEnsembleEssai;
  TServeurOrqEssai existant(FAttente, etat);
  const QString tubeExistant = communication_essai::NomTubeEssai();
  existant.EcouterTube(tubeExistant);
  DeclarerServeurLocal(FichierLocal(), tubeExistant, u"orq-existant"_s);
  TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
  TServiceBoitesMessagesEssai boites;
  const QStringList& questions = boites.Boites->Questions;
  const QStringList& messages = boites.Boites->Messages;
  console.SetTextesAjoutServeur(u"Ajouter un serveur ..."_s, u"Confirmez-vous l'ajout de ce nouveau serveur ?"_s);
  // The executable chosen shares the console's folder.
  console.SetCheminExecutableConsole(u"/bin/bash"_s);
  console.SetSurAjoutServeur([](TGestionServeurAdministre* AServeur) { AServeur->AfterConstruction(); });
  TGestionServeurAdministreSignale* labellise = nullptr;
  console.SetSurServeurLocalAjoute([&](TGestionServeurAdministreSignale* AServeur) { labellise = AServeur; });

  // The service, once created and started, runs a server that declares itself with the GUID its command line
  // names.
  const QString guid = u"{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}"_s;
  TServeurOrqEssai nouveau(FAttente, etat);
  const QString tubeNouveau = communication_essai::NomTubeEssai();
  QString ligne;
  administration->SurAction = [&](TypeGenreActionServiceWindows, const IPtr<IParametresServicesNT>& AService) {
    ligne = AService->GetParametresLigneDeCommande();
    nouveau.EcouterTube(tubeNouveau);
    const QString prefixe = u" -Serveur \""_s;
    const QString instance = ligne.startsWith(prefixe) ? ligne.mid(prefixe.size()).chopped(1) : QString();
    DeclarerServeurLocal(FichierLocal(), tubeNouveau, AService->GetIdentifiant(), instance);
  };
  TGestionServeurAdministreSignale* ajoute = console.AjouterServeurLocal(guid);
  ASSERT_NE(ajoute, nullptr);
  EXPECT_EQ(labellise, ajoute);
  EXPECT_EQ(questions, QStringList({u"Confirmez-vous l'ajout de ce nouveau serveur ?"_s}));
  EXPECT_EQ(administration->Lignes,
            QStringList({u"action %1 orq-serveur-0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d 0 1"_s.arg(GASW_CreationDemarrage)}));
  EXPECT_EQ(ligne, u" -Serveur \"{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\""_s);
  EXPECT_EQ(ajoute->IdentifiantUnique(), u"orq-serveur-0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"_s);
  ASSERT_NE(ajoute->ContexteExecution(), nullptr);
  EXPECT_EQ(ajoute->ContexteExecution()->GetIdentifiant(), guid);
  EXPECT_EQ(console.GetServeurs().size(), 2);
  EXPECT_TRUE(messages.isEmpty());
}

// The service command of a listed server whose service is missing installs it under the list's unit name, with
// the product's title and description and a command line that names the instance by its GUID.
TEST_F(ConsolesLocales, LeServiceInstalleNommeLInstanceParSonGUID) {
  TServicesSystemeEssai services;
  const auto administration = CreerInterface<TAdministrationWindowsEssai>();
  const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
  IPtr<IParametresServicesNT> parametres;
  administration->SurAction = [&](TypeGenreActionServiceWindows, const IPtr<IParametresServicesNT>& AService) {
    parametres = AService;
  };
  const QString guid = u"{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}"_s;
  DeclarerServeurLocal(FichierLocal(), communication_essai::NomTubeEssai(), u"orq-a"_s, guid);
  TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
  ASSERT_EQ(console.GetServeurs().size(), 1);
  TGestionServeurAdministreSignale* serveur = console.GetServeurs().first();
  ASSERT_NE(serveur->ContexteExecution(), nullptr);
  EXPECT_EQ(serveur->ContexteExecution()->GetIdentifiant(), guid);
  EXPECT_EQ(serveur->GetEtat()[1], 1);
  serveur->ActionServiceWindows()->trigger();
  EXPECT_EQ(administration->Lignes, QStringList({u"action %1 orq-a 0 1"_s.arg(GASW_Creation)}));
  ASSERT_NE(parametres, nullptr);
  EXPECT_EQ(parametres->GetParametresLigneDeCommande(), u" -Serveur \"{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\""_s);
  EXPECT_EQ(parametres->GetExecutable(), u"/bin/sh"_s);
  EXPECT_TRUE(parametres->GetTitre().startsWith(u"ORQ Serveur "_s)) << parametres->GetTitre().toStdString();
  EXPECT_FALSE(parametres->GetDescription().isEmpty());
  FConsoles.clear();
}

TEST_F(ConsolesLocales, SansAdministrationSystemeLAjoutNAttendRien) {
  DeclarerServeurLocal(FichierLocal(), communication_essai::NomTubeEssai(), u"orq-existant"_s);
  TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
  console.SetCheminExecutableConsole(u"/bin/bash"_s);
  TServiceBoitesMessagesEssai boites;
  const QStringList& messages = boites.Boites->Messages;
  QElapsedTimer chrono;
  chrono.start();
  EXPECT_EQ(console.AjouterServeurLocal(QString()), nullptr);
  EXPECT_LT(chrono.elapsed(), PeriodeAjoutServeurLocalMs);
  EXPECT_TRUE(messages.isEmpty());
}

// A service that could not be installed brings no server: the console does not wait for one behind its wait box.
TEST_F(ConsolesLocales, UnServiceNonInstalleNeFaitPasAttendre) {
  const auto administration = CreerInterface<TAdministrationWindowsEssai>();
  administration->Reussite = false;
  const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
  DeclarerServeurLocal(FichierLocal(), communication_essai::NomTubeEssai(), u"orq-existant"_s);
  TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
  console.SetCheminExecutableConsole(u"/bin/bash"_s);
  TServiceBoitesMessagesEssai boites;
  QElapsedTimer chrono;
  chrono.start();
  EXPECT_EQ(console.AjouterServeurLocal(QString()), nullptr);
  EXPECT_LT(chrono.elapsed(), PeriodeAjoutServeurLocalMs);
  EXPECT_EQ(administration->Lignes.size(), 1);
  EXPECT_EQ(console.GetServeurs().size(), 1);
}

TEST_F(ConsolesLocales, SansExecutableCompatibleRienNEstDemande) {
  const auto administration = CreerInterface<TAdministrationWindowsEssai>();
  const TExtensionEssai<IAdministrationServicesWindows> extension(administration.get());
  TGestionServeursAdministres& console = NouvelleConsole(communication_essai::NomTubeEssai());
  TServiceBoitesMessagesEssai boites;
  const QStringList& messages = boites.Boites->Messages;
  EXPECT_EQ(console.AjouterServeurLocal(QString()), nullptr);
  // The box's two lines, then what was looked for and where: a server is installed apart from the console.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith(
      u"Impossible de trouver un exécutable compatible.\r\nVeuillez réinstaller l'applicatif\r\n\r\nUn nouveau serveur"_s))
      << messages.first().toStdString();
  EXPECT_TRUE(messages.first().contains(u"installez le serveur Orq de cette version"_s)) << messages.first().toStdString();
  EXPECT_TRUE(administration->Lignes.isEmpty());
}

}  // namespace
