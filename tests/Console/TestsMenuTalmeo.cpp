// The developers' menu: the machine-wide value that shows it, read once per process, and what Configurer puts in it.

#include "Application/ExceptionApplication.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Version.h"
#include "Console/Menus/MenuTalmeo.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// Points the registry store at two files of a temporary folder, so that tests neither read nor
// change the real settings. The option, the remembered answer and the file paths are shared by the
// whole process, which is why they are set back around each test.
class MenuTalmeo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRegistre.isValid());
    TMagasinRegistre::DefinirFichiers(FRegistre.filePath("machine.json"), FRegistre.filePath("utilisateur.json"));
    TMenuTalmeo::OublierVerification();
  }
  // Googletest runs this even after a failed ASSERT, so a test that switched the check off does
  // not leave it off for the next one.
  void TearDown() override {
    ModifierVerification(true);
    TMenuTalmeo::OublierVerification();
    TMagasinRegistre::DefinirFichiers(QString(), QString());
  }
  // Changes this one field of the published options and leaves the others as they are.
  static void ModifierVerification(bool AVerifier) {
    PublicationOptionsCommunProduits().Modifier(
        [AVerifier](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = AVerifier; });
  }
  // ASSERT_TRUE returns from this helper only: after a failed write the calling test goes on,
  // already marked as failed.
  static void EcrireValeur(const QString& AValeur) {
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, TMenuTalmeo::CleRegistre(),
                                               TMenuTalmeo::NomValeur(), AValeur));
  }
  static QStringList Textes(TItemMenu& AMenu) {
    QStringList textes;
    for (QAction* item : AMenu.Enfants()) textes << (EstSeparateur(item) ? QStringLiteral("-") : item->text());
    return textes;
  }
  QTemporaryDir FRegistre;
};

TEST_F(MenuTalmeo, SansVerificationIlSAfficheSansLireLeMagasin) {
  // A machine hive that cannot be read at all: the menu does not even look at it.
  QFile illisible(FRegistre.filePath("machine.json"));
  ASSERT_TRUE(illisible.open(QIODevice::WriteOnly));
  // Broken JSON, so that reading the file cannot yield a value.
  illisible.write("{ pas du json");
  illisible.close();
  ModifierVerification(false);
  EXPECT_TRUE(TMenuTalmeo::EstVisible());
  // Switching the check on afterwards reads the store at that call.
  ModifierVerification(true);
  // The earlier true came from the option and was not remembered, otherwise it would be returned
  // here; a hive that cannot be read counts as a missing value.
  EXPECT_FALSE(TMenuTalmeo::EstVisible());
}

TEST_F(MenuTalmeo, SansLaValeurIlEstCacheEtLeResteJusquAuRedemarrage) {
  EXPECT_FALSE(TMenuTalmeo::EstVisible());
  // The value is now right, but the false answer of the first call still holds until
  // OublierVerification.
  EcrireValeur(TMenuTalmeo::ValeurPourAutoriser());
  EXPECT_FALSE(TMenuTalmeo::EstVisible());
  TItemMenu menu(nullptr, QStringLiteral("Talmeo"));
  // Configurer follows the same answer: it returns false and leaves the menu empty.
  EXPECT_FALSE(TMenuTalmeo::Configurer(&menu, {}, {}));
  EXPECT_TRUE(menu.Enfants().isEmpty());
  // The next process reads it.
  TMenuTalmeo::OublierVerification();
  EXPECT_TRUE(TMenuTalmeo::EstVisible());
}

// Each refused value departs from the accepted form in its own way: nothing after the marker,
// another marker, bytes left plain, or text that is not base 64.
TEST_F(MenuTalmeo, SeuleLaValeurDeLOutilOuvreLeMenu) {
  const struct {
    QString Valeur;
    bool Visible;
  } cas[] = {
      {TMenuTalmeo::ValeurPourAutoriser(), true},
      {QString::fromLatin1(OffusquerOctets("MT").toBase64()), false},  // the marker alone
      {QString::fromLatin1(OffusquerOctets("XXUsageInterne").toBase64()), false},
      {QString::fromLatin1(QByteArray("MTUsageInterne").toBase64()), false},  // not obfuscated
      {QStringLiteral("pas de la base 64 !"), false},
      {QString(), false},
  };
  for (const auto& c : cas) {
    EcrireValeur(c.Valeur);
    // Without this, the true of the first case would be returned for all the following ones.
    TMenuTalmeo::OublierVerification();
    EXPECT_EQ(TMenuTalmeo::EstVisible(), c.Visible) << c.Valeur.toStdString();
  }
}

TEST_F(MenuTalmeo, DeuxActionsSurUnMenuVideDonnentUnSeparateurPuisLesActionsDansLeurOrdre) {
  ModifierVerification(false);
  auto menu = std::make_unique<TItemMenu>(nullptr, QStringLiteral("Talmeo"));
  // The actions are not deleted here: they go with the menu, as the guards below check.
  auto* a = new TActionMenuTalmeo(menu.get(), QStringLiteral("Action A"));
  auto* b = new TActionMenuTalmeo(menu.get(), QStringLiteral("Action B"));
  ASSERT_TRUE(TMenuTalmeo::Configurer(menu.get(), {}, {a, b}));
  EXPECT_EQ(Textes(*menu), (QStringList{"-", "Action A", "Action B"}));
  // The items free their actions with the menu.
  const QPointer<TActionMenuTalmeo> gardeA(a), gardeB(b);
  menu.reset();
  EXPECT_TRUE(gardeA.isNull());
  EXPECT_TRUE(gardeB.isNull());
}

TEST_F(MenuTalmeo, LesEnvironnementsVontEnTeteEtSeulLeCourantEstCoche) {
  ModifierVerification(false);
  // The variable must be set before the identity is created, which takes its environment from it:
  // "staging" gives ED_PreProduction. It is removed at once so that later tests do not inherit it,
  // and the identity keeps what it read.
  qputenv("QZ_ENVIRONNEMENT", "staging");
  const IPtr<IInformationApplication> identite(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, VersionExecutable(), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedVariableEnvironnement));
  qunsetenv("QZ_ENVIRONNEMENT");
  ASSERT_EQ(identite->GetEnvironnementDeploiement(), ED_PreProduction);
  TItemMenu menu(nullptr, QStringLiteral("Talmeo"));
  // An item already in the menu, to show that the environments and their separator are inserted
  // before it rather than added at the end.
  menu.SousMenu()->addAction(new TItemMenu(&menu, QStringLiteral("Options debug AdminServeur")));
  ASSERT_TRUE(TMenuTalmeo::Configurer(&menu, identite, {}));
  EXPECT_EQ(Textes(menu), (QStringList{"Environnement Développement", "Environnement PréProduction",
                                       "Environnement Production", "-", "Options debug AdminServeur"}));
  const auto coches = [&menu] {
    // Brings the items up to date first, since the check marks are read from the items and not
    // from the identity.
    MettreAJourActionsMenu(menu.SousMenu());
    QStringList textes;
    for (QAction* item : menu.Enfants())
      if (item->isChecked()) textes << item->text();
    return textes;
  };
  EXPECT_EQ(coches(), QStringList{"Environnement PréProduction"});
  // Index 2 is "Environnement Production", after development at 0 and pre-production at 1;
  // triggering it changes the identity itself.
  menu.Enfants().at(2)->trigger();
  EXPECT_EQ(identite->GetEnvironnementDeploiement(), ED_Production);
  EXPECT_EQ(coches(), QStringList{"Environnement Production"});
}

// An identity whose environment the user cannot choose gives no environment item.
TEST_F(MenuTalmeo, UneIdentiteAEnvironnementFixeNeDonneRien) {
  ModifierVerification(false);
  const IPtr<IInformationApplication> identite(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, VersionExecutable(), TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  TItemMenu menu(nullptr, QStringLiteral("Talmeo"));
  // True means that the menu may be shown, not that something was added; with no items, there is
  // no separator either.
  ASSERT_TRUE(TMenuTalmeo::Configurer(&menu, identite, {}));
  EXPECT_TRUE(menu.Enfants().isEmpty());
}

// "Déclencher une exception" raises from its item: the item hands the error to the application's exception event
// itself, and nothing crosses the toolkit's frames to whoever triggered it.
TEST(ItemMenu, CeQueLActionLeveVaAuGestionnaireDeLApplication) {
  QStringList recues;
  // The previous handler is kept to be put back: this one holds a reference to the local recues.
  const TGestionnaireExceptionApplication precedent = DefinirGestionnaireExceptionApplication(
      [&recues](QObject* AEmetteur, const Exception& AErreur) {
        recues << QStringLiteral("%1 : %2").arg(AEmetteur ? AEmetteur->objectName() : QString(), AErreur.Message());
      });
  TItemMenu item(nullptr, QStringLiteral("Déclencher une exception"));
  item.setObjectName(QStringLiteral("item"));
  TActionMenu action(nullptr, QStringLiteral("Déclencher une exception"));
  action.OnExecute = [](TActionMenu*) { throw Exception(QStringLiteral("Exception de test")); };
  item.SetAction(&action);
  EXPECT_NO_THROW(item.trigger());
  // The item looks up OnExecute when triggered, so replacing it needs no new SetAction.
  action.OnExecute = [](TActionMenu*) { throw std::runtime_error("bad"); };
  EXPECT_NO_THROW(item.trigger());
  // Restored before the ASSERT below, which could leave the test early with the handler still
  // installed.
  DefinirGestionnaireExceptionApplication(precedent);
  ASSERT_EQ(recues.size(), 2);
  EXPECT_EQ(recues[0], QStringLiteral("item : Exception de test"));
  EXPECT_TRUE(recues[1].startsWith(QStringLiteral("item : "))) << recues[1].toStdString();
  // An Exception's message is passed on as it is, but the text of another std::exception is not:
  // "bad" must not appear, while the item's name still comes first.
  EXPECT_FALSE(recues[1].contains(QStringLiteral("bad"))) << recues[1].toStdString();
}

}  // namespace
