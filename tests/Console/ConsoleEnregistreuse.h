#pragma once
// The console's application object run in the test's process up to its main loop, in a home of the test's own:
// the fixture of the tests that look at what the start-up registers.

#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"
#include "AdminServeurOrq/FabriqueApplication.h"
#include "Application/GestionInstancesApplication.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/ServicesApplication.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Console/DialoguesLoginServeur.h"
#include "Console/Pages/FabriquePagesConsole.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/I_FicheCPColonne.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/InitialisationDifferee.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Serialisation/Formateurs/OutilDuree.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"
#include "ServeursAdministres/I_SaisieLibellesServeur.h"
#include "ServeursAdministres/Messages/I_GestionMessagesEvenementsReseau.h"
#include "ServeursAdministres/ServeursAffichesModele.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace essai_console {

inline QStringList Arguments(const QStringList& suite) { return QStringList{"/opt/orq/AdminServeurOrq"} + suite; }

inline IPtr<IInformationApplication> InformationConsoleEssai() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// The longest a console of the tests runs its main loop waiting for what a test expects.
constexpr int DelaiMaxBoucleEssaiMs = 10000;

// Records the services in their order, checks the registry before the main loop and stops there; or, given
// JusquA, runs the main loop until JusquA answers true (asked at each turn, for at most DelaiMaxBoucleEssaiMs),
// then checks and stops.
class TConsoleEnregistreuse : public TApplicationAdminServeurOrq {
  ORQ_CLASSE(TConsoleEnregistreuse, TApplicationAdminServeurOrq)

 public:
  TConsoleEnregistreuse(QStringList& journal, std::function<void()> avantBoucle)
      : TApplicationAdminServeurOrq(InformationConsoleEssai(), nullptr, PortsInterditsConsole()),
        FJournal(journal), FAvantBoucle(std::move(avantBoucle)) {}
  bool DossierEnEcritureRepond = true;
  // With it, the console's step before its main loop and the loop itself run (what follows the window's first
  // exposure among them).
  std::function<bool()> JusquA;
  // How often JusquA is asked: at each turn by default; a test that waits for the idle work (a connection) asks
  // less often, since a loop that always has a timer due never reaches its idle work.
  int IntervalleJusquAMs = 0;

 protected:
  void EtapeInitialisation(const QString& nom) override { FJournal << nom; }
  void AvantBouclePrincipale() override {
    if (JusquA) {
      TApplicationAdminServeurOrq::AvantBouclePrincipale();
      AttendreDansLaBoucle();
      return;
    }
    FAvantBoucle();
    throw EAbort(QString());
  }
  void AttendreDansLaBoucle() {
    auto* tour = new QTimer(FormePrincipale());
    QElapsedTimer depart;
    depart.start();
    QObject::connect(tour, &QTimer::timeout, tour, [this, tour, depart] {
      if (!JusquA() && depart.elapsed() < DelaiMaxBoucleEssaiMs) return;
      tour->stop();
      FAvantBoucle();
      Terminate();
    });
    tour->start(IntervalleJusquAMs);
  }
  void AfficherInformation(const QString& message) override { FJournal << "Information " + message; }
  bool DossierEnEcriture(const QString& dossier) override {
    return DossierEnEcritureRepond && TApplicationAdminServeurOrq::DossierEnEcriture(dossier);
  }
  bool ConfirmerCorrectionDroits(const QString& message) override {
    FJournal << "Question " + message;
    return true;
  }
  bool LancerConfigAdminWindows(const TypeParamConfigAdminWindows& parametres) override {
    FJournal << "Administration " + parametres.Titre;
    return true;
  }

 private:
  QStringList& FJournal;
  std::function<void()> FAvantBoucle;
};

class ApplicationConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FMaison.isValid());
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
      FAnciennes.append({variable, qgetenv(variable)});
    qputenv("HOME", FMaison.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (FMaison.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (FMaison.path() + "/config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (FMaison.path() + "/cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", FMaison.path().toLocal8Bit());
    TLigneDeCommande::DefinirArguments(Arguments({}));
  }
  void TearDown() override {
    TLigneDeCommande::OublierArguments();
    TSingletonDictionnaireExtensions::Finaliser();
    OublierRestrictionsApiWindows();
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    OublierInitialisationsDifferees();
    for (const auto& [variable, valeur] : FAnciennes) qputenv(variable, valeur);
  }
  static QList<TGUID> Services() {
    return {IPileGestionMessageSimple::IID, IGestionSkin::IID,          IGestionCacheImages::IID,
            IGestionTraitementDiffere::IID, ISessionsClientsHttp::IID, IGestionInstancesApplication::IID,
            IGestionServeursAdministres::IID, IOutilDuree::IID,          IMonsieurFiche::IID,
            IServicesPatienceInterlocuteur::IID, IDialoguesLoginServeur::IID, IFabriqueInstanciateursPagesAS::IID,
            IGestionMessagesEvenementsReseau::IID, IAdministrationServicesWindows::IID,
            ISaisieLibellesServeurAdministre::IID, IInstanciateurChoixSystemeFichiersADistance::IID,
            IDialogueParametrageOptions::IID,
            IDialoguesFichierBaseAS::IID,
            IAfficheurListeSauvegardesArchives::IID};
  }
  QTemporaryDir FMaison;
  QList<QPair<const char*, QByteArray>> FAnciennes;
  QStringList FJournal;
};

}  // namespace essai_console
