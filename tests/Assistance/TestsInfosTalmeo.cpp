/*
 * Checks that InfosTalmeoPays builds the support addresses for a distribution country from
 * built-in defaults, which settings in the machine hive of the registry store can replace. The
 * fixture first points that store at JSON files in a temporary folder. The first test then reads
 * the defaults country by country, and the second writes the settings and reads the result back.
 */
#include "Assistance/InfosTalmeo.h"

#include "Application/LiensDocumentation.h"
#include "Application/Systeme/MagasinRegistre.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace infos_talmeo_essai {

class InfosTalmeoReglages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // The store keeps its paths statically, so they must be set before the first read; otherwise
    // the defaults checked here could be hidden by settings found elsewhere.
    TMagasinRegistre::DefinirFichiers(FDossier.filePath(u"m.json"_s), FDossier.filePath(u"u.json"_s));
  }
  // The static paths outlive the fixture, so they are cleared before FDossier deletes the folder
  // they point into.
  void TearDown() override { TMagasinRegistre::DefinirFichiers(QString(), QString()); }
  QTemporaryDir FDossier;
};

TEST_F(InfosTalmeoReglages, RangeeSelonLePays) {
  using P = TypePaysDistribution;
  for (const P pays : {P::BELGIQUE, P::PAYSBAS, P::CANADA}) {
    const TypeInfosTalmeo infos = InfosTalmeoPays(pays);
    EXPECT_TRUE(infos.UrlAssistance.isEmpty());
    EXPECT_TRUE(infos.UrlServiceWebRGPD.isEmpty());
    for (const TypeProduitTalmeo produit :
         {ZKV_ORQ, ZKV_MERLUNE, ZKV_HQ, ZKV_CONSOLEORQ, ZKV_CONSOLEMERLUNE, ZKV_CONSOLEHQ})
      EXPECT_FALSE(infos.AdresseMailSAV[produit].isEmpty()) << produit;
    // The loop above leaves this product out because it has no mail address in these three
    // countries, while the other six have one.
    EXPECT_TRUE(infos.AdresseMailSAV[ZKV_MERLUNEPRIM].isEmpty());
  }
  const TypeInfosTalmeo france = InfosTalmeoPays(P::FRANCE);
  EXPECT_EQ(france.UrlAssistance, QString::fromUtf16(UrlAssistanceParDefaut));
  EXPECT_TRUE(france.UrlServiceWebRGPD.endsWith(u"/FR/InterventionSAVClient.asmx"_s));
  EXPECT_FALSE(france.AdresseMailSAV[ZKV_MERLUNEPRIM].isEmpty());
  EXPECT_TRUE(InfosTalmeoPays(P::SUISSE).AdresseMailSAV[ZKV_MERLUNEPRIM].isEmpty());
  const TypeInfosTalmeo italie = InfosTalmeoPays(P::ITALIE);
  EXPECT_EQ(italie.UrlAssistance, QString::fromUtf16(UrlAssistanceItalieParDefaut));
  EXPECT_TRUE(italie.UrlServiceWebRGPD.endsWith(u"/IT/InterventionSAVClient.asmx"_s));
  // The folder in the path is not simply the country's own: USA is served by /FR/, and only Italy,
  // of the countries checked here, has another.
  EXPECT_TRUE(UrlServiceWebRGPDPays(P::USA).endsWith(u"/FR/InterventionSAVClient.asmx"_s));
}

TEST_F(InfosTalmeoReglages, LesHotesSontDesReglages) {
  const QString cle = QString::fromUtf16(CleReglagesAssistance);
  ASSERT_TRUE(TMagasinRegistre::CreerCle(TypeRucheRegistre::Machine, cle));
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(ReglageUrlAssistance),
                                 u"https://127.0.0.1:9/assistance/v1/"_s);
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(ReglageHoteInterventionSAV),
                                 u"https://127.0.0.1:10"_s);
  // The two settings are used differently: the help URL is taken whole, while the host gets the
  // country path appended, so the value ending in :10 becomes one ending in
  // :10/FR/InterventionSAVClient.asmx.
  const TypeInfosTalmeo france = InfosTalmeoPays(TypePaysDistribution::FRANCE);
  EXPECT_EQ(france.UrlAssistance, u"https://127.0.0.1:9/assistance/v1/"_s);
  EXPECT_EQ(france.UrlServiceWebRGPD, u"https://127.0.0.1:10/FR/InterventionSAVClient.asmx"_s);
  // A blank setting keeps the default.
  TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle, QString::fromUtf16(ReglageUrlAssistance), u"  "_s);
  // Two spaces count as blank, so a plain test for emptiness would not be enough. The new answer
  // also shows that settings are read again at each call, not kept from the first one.
  EXPECT_EQ(InfosTalmeoPays(TypePaysDistribution::FRANCE).UrlAssistance, QString::fromUtf16(UrlAssistanceParDefaut));
}

}  // namespace infos_talmeo_essai
