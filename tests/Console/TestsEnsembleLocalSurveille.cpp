// The local mode of the console follows the local list file while it runs: a server of this machine that declares
// itself there shows at once.

#include "../ServeursAdministres/ConsoleEnsembleEssai.h"
#include "Application/Attente.h"
#include "Application/ServicesApplication.h"
#include "Console/GestionServeursAdministresEnsemble.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

TypeInfosServeurAdministre InfosServeurLocal(const QString& AIdentifiant, const QString& AExe) {
  TypeInfosServeurAdministre infos;
  infos.CheminCompletExe = AExe;
  infos.NomTubeNomme = u"orq-tube-"_s + AIdentifiant;
  infos.Nom = u"Serveur "_s + AIdentifiant;
  infos.IdentifiantServiceWindows = AIdentifiant;
  infos.Version = VersionConsoleEnsembleEssai;
  infos.Plateforme = static_cast<uint8_t>(TypePlateforme::win64);
  infos.PaysDistribution = static_cast<uint8_t>(TypePaysDistribution::FRANCE);
  return infos;
}

// The application's services end last, once everything that uses them has gone: the console's wait, whose end
// stops the idle services, goes before them, so that the tests after this one find them as they expect.
struct TFinServicesEnsemble {
  ~TFinServicesEnsemble() { TServicesApplication::Finaliser(); }
};

TEST(EnsembleLocalSurveille, UnServeurQuiSeDeclarePendantLExecutionApparaitAussitot) {
  TFinServicesEnsemble fin;
  TDossierEnsembleEssai dossier;
  const IPtr<IInformationApplication> console = InformationConsoleEnsembleEssai();
  const auto gestion = CreerInterface<TGestionTraitementDiffere>();
  const IPtr<IAttente> attente = CreerInterface<TAttenteApplicationConsole>();
  const QString fichier = dossier.Fichier(u"ListeServeursAdministrables.xml"_s);
  const QString exe = dossier.Fichier(u"serveur-orq"_s);
  QFile(exe).open(QIODevice::WriteOnly);
  TPersistanceInfosServeursAdministres(console, fichier, u"ADMINSERVEUR"_s).DeclarerServeur(InfosServeurLocal(u"un"_s, exe));
  const IPtr<IGestionTraitementDiffere> differes(gestion);
  auto fabrique = [console, differes](const IPtr<IConnecteurServiceCommunication>& AConnecteur, bool AEstLocal) {
    return std::unique_ptr<TGestionServeurAdministreSignale>(CreerUnique<TGestionServeurAdministreProduit>(
        AConnecteur, AEstLocal, nullptr, differes, console, nullptr, false, u"IconeServeur"_s, u"IconeServeur64"_s,
        GAT_ServeurDonnees));
  };
  {
    auto ensemble = CreerInterface<TGestionServeursAdministresEnsemble>(std::make_unique<TGestionServeursAdministres>(
        fabrique, false, QString(), 0, nullptr,
        std::make_unique<TPersistanceInfosServeursAdministres>(console, fichier, u"ADMINSERVEUR"_s), differes, console,
        attente, 2));
    ASSERT_EQ(ensemble->Ensemble()->Mode(), TypeModeGestionServeurs::Local);
    ASSERT_TRUE(ensemble->Ensemble()->Charger());
    ASSERT_EQ(ensemble->Serveurs().size(), 1);
    ensemble->SurveillerFichierLocal(fichier, 0);
    EXPECT_EQ(ensemble->FichierSurveille(), fichier);
    // A second server of the machine declares itself.
    TPersistanceInfosServeursAdministres(console, fichier, u"ADMINSERVEUR"_s)
        .DeclarerServeur(InfosServeurLocal(u"deux"_s, exe));
    const QDeadlineTimer limite(10000);
    while (ensemble->Serveurs().size() < 2 && !limite.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_EQ(ensemble->Serveurs().size(), 2);
    QStringList noms;
    for (TGestionServeurAdministre* serveur : ensemble->Serveurs()) noms << serveur->Nom();
    noms.sort();
    EXPECT_EQ(noms, (QStringList{u"Serveur deux"_s, u"Serveur un"_s}));
    // Each knows the program it runs, as declared: its commands on this machine name it.
    for (TGestionServeurAdministre* serveur : ensemble->Serveurs()) {
      auto* signale = dynamic_cast<TGestionServeurAdministreSignale*>(serveur);
      ASSERT_NE(signale, nullptr);
      EXPECT_EQ(signale->CheminCompletExe(), exe);
    }
  }
  gestion->Arreter();
}

}  // namespace
