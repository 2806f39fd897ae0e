// The EduConnect settings: their XML and binary forms, and the CAS settings they keep pointed at the hub when a
// factory gives them some.
#include "SecuriteEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/ImplParametresDelegationEduConnect.h"
#include "Texte/Options/OptionsCommunProduits.h"

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// Builds EduConnect settings with a fixed id and source, so that just the environment varies, and
// checks what survives each written form. The CAS settings behind them exist only while an
// instanciator for daCAS is registered in the process-wide factory. A test that needs them
// therefore holds a TFabriqueCasEssai for its whole scope, and the one that expects none runs
// without it. The hub address also depends on the published common options, which are global too
// and are put back when that guard goes.
IPtr<TParametresDelegationEduConnect> EduConnect(TypeEnvironnementDeploiement AEnvironnement = ED_Production) {
  return CreerInterface<TParametresDelegationEduConnect>(IdEssai, u"EduConnect"_s, SourceEssai, nullptr, AEnvironnement);
}

// The CAS instanciator registered in the factory for the time of a test, and the common options put back.
struct TFabriqueCasEssai {
  TFabriqueCasEssai() {
    TFabriqueDelegationAuthentification::EnregistrerInstanciateurParametres(
        daCAS, IPtr<IInstanciateurParametresDelegationAuthentification>(
                   CreerInterface<TInstanciateurParametresDelegationCas>(TParametresDelegationCas::StaticClass()).get()));
  }
  // Both changes reach beyond the test, so both are undone here. A registration left behind would
  // give CAS settings to SansParametresCasDansLaConsole, and leftover hub options would replace
  // the production address in a later test.
  ~TFabriqueCasEssai() {
    TFabriqueDelegationAuthentification::EnregistrerInstanciateurParametres(daCAS, nullptr);
    PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& AOptions) {
      AOptions.HubDelegationAuthentification = TypeOptionsCommunProduits_HubDelegationAuthentification();
    });
  }
};

}  // namespace

TEST(ParametresDelegationEduConnect, AdressesDeclareesEtPilote) {
  const auto document = TXmlEssai::Lire(
      u"<D Protocole=\"daEduConnect\" Id=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\" Nom=\"EduConnect\">"
      "<UrlServiceDeclaree>https://a/</UrlServiceDeclaree><UrlServiceDeclaree>https://b/</UrlServiceDeclaree></D>"_s);
  const auto lu = EduConnect();
  // Set to true before reading, so that the false found afterwards proves LireXml resets a flag
  // whose element is absent instead of leaving the old value.
  lu->SetPilote(true);
  lu->LireXml(document->Racine(), 3);
  EXPECT_FALSE(lu->GetPilote());
  EXPECT_EQ(lu->GetUrlsDeServicesDeclarees(), (QStringList{u"https://a/"_s, u"https://b/"_s}));
  TXmlEssai xml;
  lu->EcrireXml(xml.Racine(), false);
  // A false flag is written as no element at all, which matches how an absent element is read.
  EXPECT_FALSE(NoeudExiste(xml.Racine(), u"Pilote"));
  QStringList ecrites;
  for (const TNoeudXml& n : xml.Racine().ElementsFils(u"UrlServiceDeclaree")) ecrites << n.Texte();
  EXPECT_EQ(ecrites, lu->GetUrlsDeServicesDeclarees());
  lu->SetPilote(true);
  lu->AjouterUrlDeServiceDeclaree(u"https://c/"_s);
  TXmlEssai pilote;
  lu->EcrireXml(pilote.Racine(), true);
  EXPECT_EQ(TXMLUtils::ValeurTexte(pilote.Racine(), u"Pilote", {}), u"true"_s);
  EXPECT_EQ(pilote.Racine().ElementsFils(u"UrlServiceDeclaree").size(), 3);
  EXPECT_FALSE(lu->GetIndicateur());
}

// The binary form is shared with the servers: it keeps the environment only.
TEST(ParametresDelegationEduConnect, LaFormeBinaireGardeLEnvironnement) {
  const auto source = EduConnect(ED_PreProduction);
  source->SetPilote(true);
  source->AjouterUrlDeServiceDeclaree(u"https://a/"_s);
  TFluxEssai ecriture;
  source->Serialiser(ecriture.Interface(), nullptr);
  TFluxEssai lecture(ecriture.Octets());
  // Every value starts out different from the source: empty id, name and identifier source, and
  // production. What matches after Deserialiser can only have come from the stream.
  const auto lu = CreerInterface<TParametresDelegationEduConnect>(TGUID(), QString(), TGUID(), nullptr, ED_Production);
  lu->Deserialiser(lecture.Interface(), nullptr);
  EXPECT_EQ(lu->GetEnvironnement(), ED_PreProduction);
  EXPECT_EQ(lu->GetNom(), u"EduConnect"_s);
  EXPECT_EQ(lu->GetIdSourceIdentifiant(), SourceEssai);
  EXPECT_FALSE(lu->GetPilote());
  EXPECT_TRUE(lu->GetUrlsDeServicesDeclarees().isEmpty());
}

TEST(ParametresDelegationEduConnect, SansParametresCasDansLaConsole) {
  DeclarerMetaInfoParametresDelegation();
  EXPECT_FALSE(EduConnect()->GetParametresCas());
}

TEST(ParametresDelegationEduConnect, LesParametresCasPointentLeHub) {
  const TFabriqueCasEssai fabrique;
  const auto production = EduConnect(ED_Production);
  const auto cas = production->GetParametresCas();
  ASSERT_TRUE(cas);
  EXPECT_TRUE(cas->GetParamAuthCas().UrlServeurCas.startsWith(u"https://"_s));
  EXPECT_TRUE(cas->GetParamAuthCas().UrlServeurCas.endsWith(u"/EduConnect/cas"_s));
  EXPECT_TRUE(cas->GetParamAuthCas().LoginDirect);
  // The address follows the environment: development must not be sent to the production hub.
  EXPECT_NE(EduConnect(ED_Developpement)->GetParametresCas()->GetParamAuthCas().UrlServeurCas,
            cas->GetParamAuthCas().UrlServeurCas);
  // A number cast to the enumeration, beside the three environments used below, gets an empty
  // address and no default hub.
  EXPECT_TRUE(UrlHubEduConnect(static_cast<TypeEnvironnementDeploiement>(3)).isEmpty());
  // cas was obtained before this call. Its source changes with that of its owner, so the owner
  // passes Initialiser on to the CAS object it has already handed out.
  production->Initialiser(IdEssai, u"x"_s, TGUID::Litteral("{22222222-2222-3333-4444-555555555555}"));
  EXPECT_EQ(cas->GetIdSourceIdentifiant(), TGUID::Litteral("{22222222-2222-3333-4444-555555555555}"));
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& AOptions) {
    // The flag and the address are set together. The settings are built after the change, one new
    // object for each environment, and the test address wins over all three normal ones.
    AOptions.HubDelegationAuthentification.urlTestsActives = true;
    AOptions.HubDelegationAuthentification.urlTestHub = u"https://hub.essai/cas"_s;
  });
  for (const TypeEnvironnementDeploiement environnement : {ED_Production, ED_PreProduction, ED_Developpement})
    EXPECT_EQ(EduConnect(environnement)->GetParametresCas()->GetParamAuthCas().UrlServeurCas, u"https://hub.essai/cas"_s);
}
