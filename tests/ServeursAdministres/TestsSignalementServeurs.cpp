// The local servers' start signals between consoles of this process: the first console serves both pipes, the
// second listens to the first one's diffusion pipe, a start signalled by a test server makes both read the local
// list file again, and the second serves the pipes once the first is gone.

#include "Application/ImplInformationApplication.h"
#include "Communication/CommunicationEssai.h"
#include "ServeurEssai/DeclarationServeurEssai.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/GestionSignalementServeursAdministrables.h"
#include "ServeursAdministres/ImplGestionServeursAdministres.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

const TypeVersion VersionConsoleSignalement{2025, 1, 0, 0};

class SignalementEntreConsoles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    QDir().mkpath(FDossier.filePath(u"verrous"_s));
    TVerrouNomme::DefinirDossier(FDossier.filePath(u"verrous"_s));
  }
  void TearDown() override {
    for (auto& console : FConsoles) console.reset();
    FGestion->Arreter();
    TVerrouNomme::DefinirDossier({});
  }
  IPtr<IInformationApplication> Console() const {
    return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, VersionConsoleSignalement, TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune));
  }
  QString FichierLocal() const { return FDossier.filePath(u"ListeServeursAdministrables.xml"_s); }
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
  QTemporaryDir FDossier;
  IPtr<IAttente> FAttente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TGestionTraitementDiffere> FGestion = CreerInterface<TGestionTraitementDiffere>();
  std::vector<std::unique_ptr<TGestionServeursAdministres>> FConsoles;
};

TEST_F(SignalementEntreConsoles, LaPremiereConsoleSertLaSecondeEcouteEtToutesDeuxRelisentLaListe) {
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
  etat.Version = VersionConsoleSignalement;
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

TEST_F(SignalementEntreConsoles, UneConsoleDUneAutreVersionNEntendRien) {
  const QString base = communication_essai::NomTubeEssai();
  TGestionServeursAdministres& console = NouvelleConsole(base);
  TGestionServeursAdministres& autre = NouvelleConsole(base + u".1"_s);
  ASSERT_TRUE(Attendre([&] { return console.Signalement()->Sert() && autre.Signalement()->Sert(); }));
  TEtatServeurOrqEssai etat;
  etat.Version = VersionConsoleSignalement;
  DeclarerServeurEssai(FichierLocal(), etat, communication_essai::NomTubeEssai());
  ASSERT_TRUE(SignalerDemarrageServeurEssai(FAttente, console.Signalement()->NomTubeDeclaration()));
  ASSERT_TRUE(Attendre([&] { return console.GetServeurs().size() == 1; }));
  EXPECT_TRUE(autre.GetServeurs().isEmpty());
}

}  // namespace
