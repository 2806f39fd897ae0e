/*
 * Checks the links to the online documentation, built as a redirector address with the product,
 * page, version, country and language as parameters. The lowest level takes each value as an
 * argument; the forms above it take them from an application description, and the "current" forms
 * fetch that description from the extension dictionary. The host has a default that a machine
 * setting can replace, so the tests that touch the setting or the dictionary use a fixture that
 * restores both.
 */
#include "Application/LiensDocumentation.h"

#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Objets/DictionnaireExtensions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Product, version and country vary because they end up in the link; the other values are fixed.
IPtr<IInformationApplication> InformationLiens(TypeProduitTalmeo AProduit, const TypeVersion& AVersion,
                                               TypePaysDistribution APays) {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      u"ORQ"_s, AProduit, GAT_AdminServeurDonnees, AVersion, TypePlateforme::win64, APays, sedAucune));
}

}  // namespace

TEST(LiensDocumentation, LienDeRedirection) {
  const QString hote = QString::fromUtf16(HoteRedirecteurDocumentationParDefaut);
  // The page is inserted as it stands: the space and the "&" in "p a&b" aren't encoded, so a
  // caller has to pass text that is already fit for a link. An empty last argument leaves out the
  // flag parameter altogether.
  EXPECT_EQ(ConstruireLienRedirection(ZKV_ORQ, TypeVersion{2025, 0, 1}, TypePaysDistribution::FRANCE, u"p a&b"_s,
                                      u"fr"_s, {}),
            hote + u"/redirect.php?produit=orq&page=p a&b&version=2025.0.1&distrib=FR&lg=fr"_s);
  // A product without a redirection code becomes "inconnu" and still gives a link. The version is
  // written with the numbers it has, here just "1".
  EXPECT_EQ(ConstruireLienRedirection(static_cast<TypeProduitTalmeo>(ZKV_OUTIL), TypeVersion{1}, TypePaysDistribution::USA,
                                      u"x"_s, u"en"_s, u"F"_s),
            hote + u"/redirect.php?produit=inconnu&page=x&version=1&distrib=US&lg=en&flag=F"_s);
  // The codes don't follow the names throughout: ZKV_RESERVE17 shares "consolehq" with the HQ
  // console, while the MERLUNEPRIM console has no code of its own.
  for (const auto& [produit, code] : {std::pair{ZKV_MERLUNE, "qm"}, std::pair{ZKV_MERLUNEPRIM, "qmprim"},
                                      std::pair{ZKV_HQ, "hq"}, std::pair{ZKV_NONASSIGNE, "inconnu"},
                                      std::pair{ZKV_CONSOLEORQ, "consoleorq"},
                                      std::pair{ZKV_CONSOLEMERLUNE, "consoleqm"},
                                      std::pair{ZKV_CONSOLEHQ, "consolehq"}, std::pair{ZKV_RESERVE17, "consolehq"},
                                      std::pair{ZKV_CONSOLEMERLUNEPRIM, "inconnu"}})
    EXPECT_EQ(CodeProduitRedirection(produit), QString::fromLatin1(code));
}

TEST(LiensDocumentation, LienDeLApplicationSurQuatreNumeros) {
  // Links made from a description carry exactly four version numbers: 2025.0.1 is padded to
  // 2025.0.1.0, and further down 2025.1.2.3.4 is cut to 2025.1.2.3.
  const auto info = InformationLiens(ZKV_ORQ, TypeVersion{2025, 0, 1}, TypePaysDistribution::BELGIQUE);
  const QString hote = QString::fromUtf16(HoteRedirecteurDocumentationParDefaut);
  EXPECT_EQ(LienRedirectionApplication(info, u"AssistanceAideEnLigne"_s, u"fr"_s, u"ServiceAssistance"_s),
            hote + u"/redirect.php?produit=orq&page=AssistanceAideEnLigne&version=2025.0.1.0&distrib=BE&lg=fr"
                   "&flag=ServiceAssistance"_s);
  // This form is the application link with a type parameter added at the end, after the flag.
  EXPECT_EQ(LienDocProduit(InformationLiens(ZKV_ORQ, TypeVersion{2025, 1, 2, 3, 4}, TypePaysDistribution::FRANCE),
                           u"configuration_oauth"_s, u"fr"_s, u"TFicheConfigOAuthSmtp"_s),
            hote + u"/redirect.php?produit=orq&page=configuration_oauth&version=2025.1.2.3&distrib=FR&lg=fr"
                   "&flag=TFicheConfigOAuthSmtp&type=LienDocProduit"_s);
}

namespace {

// The machine's settings in a temporary folder for one test.
class LiensDocumentationReglages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"machine.json"_s), FDossier.filePath(u"utilisateur.json"_s));
  }
  void TearDown() override {
    // The dictionary is shared by the whole process. An application left in it would break the
    // test that expects empty links when none is registered.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TMagasinRegistre::DefinirFichiers(QString(), QString());
  }
  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(LiensDocumentationReglages, LHoteEstUnReglageDeLaMachine) {
  const auto info = InformationLiens(ZKV_ORQ, TypeVersion{2025, 0, 1}, TypePaysDistribution::FRANCE);
  EXPECT_TRUE(LienAideSecurite(info, u"fr"_s, u"clientlourd"_s)
                  .startsWith(QString::fromUtf16(HoteRedirecteurDocumentationParDefaut) + u"/redirect.php?"_s));
  // These steps are fatal on failure, since the links below would otherwise use the default host
  // and fail for a misleading reason.
  ASSERT_TRUE(TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance)));
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, QString::fromUtf16(CleReglagesAssistance),
                                             QString::fromUtf16(ReglageHoteRedirecteurDocumentation),
                                             u"https://127.0.0.1:8443/"_s));
  // The setting ends with a slash and the path begins with one, yet the link holds just one
  // between them. The description is the same object as before the change, so the host is looked
  // up when a link is built and isn't kept in it.
  EXPECT_EQ(LienAideSecurite(info, u"fr"_s, u"clientlourd"_s),
            u"https://127.0.0.1:8443/redirect.php?produit=orq&page=comment-renforcer-securite&version=2025.0.1.0"
            "&distrib=FR&lg=fr&flag=clientlourd&type=LienDocProduit"_s);
  // The update link uses the plain application form, without the type parameter.
  EXPECT_EQ(LienTelechargementMiseAJour(info, u"ServiceAssistance"_s),
            u"https://127.0.0.1:8443/redirect.php?produit=orq&page=TelechMAJ&version=2025.0.1.0&distrib=FR&lg=fr"
            "&flag=ServiceAssistance"_s);
}

// Without an application registered the current forms give nothing but the suffix's absence of a link.
TEST_F(LiensDocumentationReglages, LesFormesCourantesPrennentLApplicationDuDictionnaire) {
  // This check has to come before the registration below, while the dictionary still holds no
  // application.
  EXPECT_TRUE(LienRedirectionApplicationCourante(u"p"_s, u"fr"_s, {}).isEmpty());
  const auto info = InformationLiens(ZKV_ORQ, TypeVersion{2025, 0, 1}, TypePaysDistribution::ITALIE);
  // The dictionary files extensions under their interface identifier as plain IInterface pointers,
  // hence the conversion. From here on the current forms must match those given the description
  // explicitly.
  TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, IPtr<IInterface>(info.get()));
  EXPECT_EQ(LienRedirectionApplicationCourante(u"p"_s, u"fr"_s, {}),
            LienRedirectionApplication(info, u"p"_s, u"fr"_s, {}));
  EXPECT_EQ(LienDocProduitCourant(u"consentement-cbc"_s, u"fr"_s, {}),
            LienDocProduit(info, u"consentement-cbc"_s, u"fr"_s, {}));
  // An empty flag adds no parameter, not even one without a value.
  EXPECT_FALSE(LienDocProduitCourant(u"p"_s, u"fr"_s, {}).contains(u"&flag="_s));
}
