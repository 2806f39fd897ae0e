// The remote services of a server's delegations: their operation numbers, and the calls through the real proxies
// against the Orq test server, whose state each change call changes. The direct-login address.
#include "SecuriteEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/ServicesASDelegationsAuthentification.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeursAdministres/LoginEssai.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"

#include <QJsonDocument>

using namespace securite_essai;
using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// Calls the remote delegation services through their proxies and compares the answers with the
// state held by a test server in the same process. VerifierNumeros pins the position of each
// operation, which both sides must share. TConsoleDelegationsEssai owns the login state, the
// delegation state and the console: a test builds it, connects, asks for a service, then reads
// Etat directly to see what the call did on the server side. The parameterized tests run once over
// each transport. The last test fills the same state from a JSON scenario, without any connection.
template <class I>
void VerifierNumeros(const QStringList& ANoms) {
  const IPtr<IInfoServiceInvocable> description = DescriptionLocale<I>();
  // Three entries come before the service's own, so its first operation has number 3. With the 19
  // names of the management service the count must be 22, and GetFederationMetadata gets number
  // 21. An operation inserted in the middle would shift all those after it.
  ASSERT_EQ(description->GetNombreMethodes(), 3 + ANoms.size());
  for (int i = 0; i < ANoms.size(); ++i) EXPECT_EQ(description->GetMethodes(3 + i)->Nom, ANoms[i]) << i;
}

// The console's server logged in to a test server of this process that serves the delegations of Etat.
struct TConsoleDelegationsEssai {
  TEtatLoginServeurEssai Login;
  TEtatDelegationsEssai Etat = EtatDelegationsParDefautEssai();
  // Declared last so that it is destroyed first: the console and its server hold the addresses of
  // Login and Etat. For the same reason the object must stay where it was built.
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;

  explicit TConsoleDelegationsEssai(bool ATcp) {
    DeclarerMetaInfoParametresDelegation();
    TUtilisateurServeurEssai admin;
    admin.Login = u"admin"_s;
    admin.MotDePasse = u"Secret 1"_s;
    admin.Ident = 42;
    Login.Utilisateurs << admin;
    // ATcp and its negation choose exactly one transport. The callback receives the test server
    // and attaches the delegation services to Etat by address, so a change made by a test after
    // construction is seen by the next call.
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        &Login, ATcp, !ATcp, 0, false, [this](TServeurOrqEssai& AServeur) { ServirDelegationsEssai(AServeur, &Etat); });
  }
  // The login and password must be those of the user added in the constructor.
  bool Connecter() { return login_essai::ConnecterEtDeverrouillerEssai(*Console, u"admin"_s, u"Secret 1"_s); }
  // Gives a proxy bound to the console's server; the tests ask for it after Connecter has
  // succeeded.
  IPtr<IServiceASGestionDelegationsAuthentifications> Gestion() {
    return ServiceServeur<IServiceASGestionDelegationsAuthentifications>(Console->Serveur.get());
  }
  IPtr<IServiceASModelesDelegations> Modeles() {
    return ServiceServeur<IServiceASModelesDelegations>(Console->Serveur.get());
  }
};

}  // namespace

TEST(ServicesDelegations, NumerosDesOperations) {
  VerifierNumeros<IServiceASGestionDelegationsAuthentifications>(
      {u"GetInfos"_s, u"RecupererParametresCas"_s, u"RecupererParametresWsFed"_s, u"RecupererParametresSaml"_s,
       u"RecupererParametresEduConnect"_s, u"RecupererParametresOidc"_s, u"CreerParametresCas"_s,
       u"ModifierParametresCas"_s, u"CreerParametresWsFed"_s, u"ModifierParametresWsFed"_s,
       u"CreerParametresSaml"_s, u"ModifierParametresSaml"_s, u"CreerParametresOidc"_s, u"ModifierParametresOidc"_s,
       u"AffecterEmpreinteCertificat"_s, u"AffecterActif"_s, u"AffecterModesDeLoginOuEspaces"_s,
       u"SupprimerConfiguration"_s, u"GetFederationMetadata"_s});
  VerifierNumeros<IServiceASModelesDelegations>({u"GetTypeInfosModelesConfiguration"_s,
                                                 u"MettreAJourModelesConfiguration"_s, u"GetModeleConfigurationCas"_s,
                                                 u"GetModeleConfigurationOidc"_s, u"EstUnModeleCasPersonnalise"_s});
  VerifierNumeros<INotifASIntegrationWsFed>({u"SurErreurVerificationMetadata"_s, u"SurReussiteVerificationMetadata"_s});
  // The identifiers are pinned along with the numbers, as they name the interface on the wire: a
  // changed one would no longer match a server that knows the old one.
  EXPECT_EQ(IServiceASGestionDelegationsAuthentifications::IID,
            TGUID::Litteral("{05EECDF0-2C02-4F37-8679-E54776E8E939}"));
  EXPECT_EQ(IServiceASModelesDelegations::IID, TGUID::Litteral("{3A451FB5-3BC2-4BD4-8CE4-A628DD1F3B69}"));
  EXPECT_EQ(INotifASIntegrationWsFed::IID, TGUID::Litteral("{61D1EE21-CB38-4689-A431-11E093D66C9B}"));
}

TEST(ServicesDelegations, AdresseDeLoginDirect) {
  // With or without a final slash in the base address, the result has exactly one before the
  // query.
  EXPECT_EQ(UrlLoginDirect(u"https://h/s"_s), u"https://h/s/?login=true"_s);
  EXPECT_EQ(UrlLoginDirect(u"https://h/s/"_s), u"https://h/s/?login=true"_s);
}

// The parameter is the ATcp of the console: true for TCP, false for the pipe.
class ServicesDelegationsServeur : public ::testing::TestWithParam<bool> {};

TEST_P(ServicesDelegationsServeur, GetInfosRameneLesDescriptions) {
  TConsoleDelegationsEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  QByteArray empreinte;
  bool gereEntityId = false;
  TypeListeDelegationsAuthentificationAS delegations;
  // The three results come back through the arguments. They start empty or false, so that what is
  // checked below must have been filled in by the call.
  essai.Gestion()->GetInfos(empreinte, gereEntityId, delegations);
  EXPECT_EQ(empreinte, essai.Etat.EmpreinteCertificat);
  EXPECT_TRUE(gereEntityId);
  ASSERT_EQ(delegations.size(), 5);
  // This order is that of Etat.Protocoles, and the tests below use it by index: 0 for CAS, 1 for
  // WS-Federation, 2 for EduConnect, 3 for SAML, 4 for OIDC.
  const TypeDelegationAuthentification protocoles[] = {daCAS, daWsFed, daEduConnect, daSAML, daOidc};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const TProtocoleDelegationEssai& attendu = essai.Etat.Protocoles[i];
    ASSERT_TRUE(delegations[i]);
    EXPECT_EQ(delegations[i]->GetProtocole(), protocoles[i]);
    EXPECT_EQ(delegations[i]->GetModesDeLogin(), attendu.Affectations.ModesDeLogin);
    EXPECT_EQ(delegations[i]->GetEspaces(), attendu.Affectations.Espaces);
    // The two indicators have neutral names: the first says whether a configuration can be added,
    // the second whether the protocol handles a forced entity id.
    EXPECT_EQ(delegations[i]->GetPremierIndicateur(), attendu.AjoutPossible);
    EXPECT_EQ(delegations[i]->GetSecondIndicateur(), attendu.GereEntityIdForce);
    ASSERT_EQ(delegations[i]->GetParametres().size(), 1);
    EXPECT_EQ(delegations[i]->GetParametres().first(), attendu.Configurations.first().Description);
  }
  // Beyond the common interface, each object must also offer the one of its protocol, since the
  // console finds the protocol's own members that way.
  EXPECT_TRUE(Supports<IDelegationEduConnectAS>(delegations[2]));
  EXPECT_TRUE(Supports<IDelegationOidcAS>(delegations[4]));
  EXPECT_EQ(Supports<IDelegationCASAS>(delegations[0])->GetTexteProtocole(), u"CAS"_s);
}

TEST_P(ServicesDelegationsServeur, ParametresCasLusCreesEtModifies) {
  TConsoleDelegationsEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  const auto gestion = essai.Gestion();
  const TGUID id = essai.Etat.Protocoles[0].Configurations[0].Description.IdParametres;
  TypeParamAuthCas param;
  TypePremiereReconnaissance reconnaissance;
  QString url;
  ASSERT_TRUE(gestion->RecupererParametresCas(id, param, reconnaissance, url));
  EXPECT_EQ(param.UrlServeurCas, u"https://cas.ent.fr/cas"_s);
  EXPECT_EQ(reconnaissance.NomsAttributs, NomsAttributsParDefaut());
  EXPECT_EQ(url, u"https://orq.college.fr/orq"_s);
  // An id that the server does not know gives false and no exception. The variables are reused
  // below, which is harmless to the test because the server's state is compared with param exactly
  // as it was sent.
  EXPECT_FALSE(gestion->RecupererParametresCas(TGUID::Nouveau(), param, reconnaissance, url));

  param.UrlServeurCas = u"https://cas.nouveau.fr"_s;
  param.ErreursAEnvoyer = {eCAS_Conf_RNE};
  reconnaissance.ModePremiereConnexion = mpcDoubleAuth;
  // The server chooses the id and returns it; the configuration is then looked up in its state by
  // that id.
  const TGUID cree = gestion->CreerParametresCas(u"Deuxième ENT"_s, u"https://orq/"_s, param, reconnaissance);
  const TConfigurationDelegationEssai* configuration = essai.Etat.Configuration(cree);
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->Description.Nom, u"Deuxième ENT"_s);
  EXPECT_EQ(configuration->Cas, param);
  EXPECT_EQ(configuration->Reconnaissance.ModePremiereConnexion, mpcDoubleAuth);

  param.LoginDirect = true;
  gestion->ModifierParametresCas(cree, u"Renommé"_s, u"https://orq2/"_s, param, reconnaissance);
  // Looked up again after the call instead of using the earlier pointer, which points into a state
  // that the server may have rearranged.
  EXPECT_EQ(essai.Etat.Configuration(cree)->Description.Nom, u"Renommé"_s);
  EXPECT_TRUE(essai.Etat.Configuration(cree)->Cas.LoginDirect);
  EXPECT_EQ(essai.Etat.Configuration(cree)->UrlDeService, u"https://orq2/"_s);
}

TEST_P(ServicesDelegationsServeur, ChaqueAppelDeModificationChangeLEtat) {
  TConsoleDelegationsEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  const auto gestion = essai.Gestion();
  // The ids are taken before any change, while each protocol still has its default configuration
  // in first place.
  const TGUID cas = essai.Etat.Protocoles[0].Configurations[0].Description.IdParametres;
  const TGUID wsFed = essai.Etat.Protocoles[1].Configurations[0].Description.IdParametres;
  const TGUID saml = essai.Etat.Protocoles[3].Configurations[0].Description.IdParametres;
  const TGUID oidc = essai.Etat.Protocoles[4].Configurations[0].Description.IdParametres;

  gestion->AffecterActif(daCAS, cas, false);
  EXPECT_FALSE(essai.Etat.Configuration(cas)->Description.Actif);
  gestion->AffecterEmpreinteCertificat(QByteArray(20, '\x5A'));
  EXPECT_EQ(essai.Etat.EmpreinteCertificat, QByteArray(20, '\x5A'));
  TypeAffectationsProtocole affectations{daOidc, {ML_VieScolaire}, {}};
  affectations.Espaces.Inclure(200);
  gestion->AffecterModesDeLoginOuEspaces({affectations});
  const TypeParametresASDelegation& oidcAffecte = essai.Etat.Protocole(daOidc)->Configurations[0].Description;
  // The modes and spaces reach the configuration's description, while the protocol's own
  // assignments keep ML_ModeEnseignant: the two levels are separate.
  EXPECT_EQ(oidcAffecte.ModesDeLogin, TypeModesDeLogin{ML_VieScolaire});
  EXPECT_TRUE(oidcAffecte.Espaces.Contient(200));
  EXPECT_EQ(essai.Etat.Protocole(daOidc)->Affectations.ModesDeLogin, TypeModesDeLogin{ML_ModeEnseignant});

  TypeParamAuthWsFed paramWsFed;
  QString url;
  TypeStatutContactServeur contacte = scs_Inconnu;
  ASSERT_TRUE(gestion->RecupererParametresWsFed(wsFed, paramWsFed, url, contacte));
  // Starts at scs_Inconnu above, so scs_Contacte can only come from the server's answer.
  EXPECT_EQ(contacte, scs_Contacte);
  paramWsFed.FiltresGroupes[puProfesseurs].Valeurs = {u"Profs"_s};
  paramWsFed.Claims = {{u"urn:claim"_s, u"Claim"_s}};
  gestion->ModifierParametresWsFed(wsFed, u"ADFS"_s, url, paramWsFed, false);
  // The whole structure is compared, with the group filter and the claims added just above, so a
  // field lost on the way in either direction would show. The last argument of the call, false, is
  // found again as EstEntityIdForce.
  EXPECT_EQ(essai.Etat.Configuration(wsFed)->WsFed, paramWsFed);
  EXPECT_FALSE(essai.Etat.Configuration(wsFed)->Description.EstEntityIdForce);
  const TGUID wsFedCree = gestion->CreerParametresWsFed(u"ADFS 2"_s, url, paramWsFed);
  EXPECT_NE(essai.Etat.Configuration(wsFedCree), nullptr);

  TypeParametresSaml paramSaml;
  ASSERT_TRUE(gestion->RecupererParametresSaml(saml, paramSaml));
  EXPECT_EQ(paramSaml.URLMetadataServeur, u"https://idp.academie.fr/metadata"_s);
  paramSaml.IdentifiantUnique = u"uid"_s;
  // No id is passed, unlike for CAS and WS-Federation: the SAML structure read from the server
  // carries its own, and the server uses it to find the configuration to change.
  gestion->ModifierParametresSaml(paramSaml);
  EXPECT_EQ(essai.Etat.Configuration(saml)->Saml.IdentifiantUnique, u"uid"_s);
  paramSaml.Nom = u"SAML 2"_s;
  EXPECT_NE(essai.Etat.Configuration(gestion->CreerParametresSaml(paramSaml)), nullptr);

  TypeParametresOidc paramOidc;
  ASSERT_TRUE(gestion->RecupererParametresOidc(oidc, paramOidc));
  // Above 2147483647, the largest signed 32-bit value, and below 4294967296: the number comes back
  // intact only if it is carried as unsigned all the way.
  paramOidc.IDModeleConfig = 4000000000u;
  gestion->ModifierParametresOidc(paramOidc);
  EXPECT_EQ(essai.Etat.Configuration(oidc)->Oidc.IDModeleConfig, 4000000000u);
  EXPECT_NE(essai.Etat.Configuration(gestion->CreerParametresOidc(paramOidc)), nullptr);

  TypeParametresEduconnect paramEduConnect;
  ASSERT_TRUE(gestion->RecupererParametresEduConnect(
      essai.Etat.Protocoles[2].Configurations[0].Description.IdParametres, paramEduConnect));
  EXPECT_EQ(paramEduConnect.UrlsDeServicesDeclarees.size(), 1);
  // EduConnect takes no new configuration: the server refuses and the console shows its text.
  try {
    essai.Etat.Protocole(daEduConnect)->AjoutPossible = false;
    gestion->CreerParametresCas(u"x"_s, {}, {}, {});
    // The permission belongs to each protocol and is read at the time of the call, so CAS has to
    // be closed here before its creation can be refused.
    essai.Etat.Protocole(daCAS)->AjoutPossible = false;
    gestion->CreerParametresCas(u"y"_s, {}, {}, {});
    // Reached only if neither creation raises. Unlike FAIL, ADD_FAILURE does not leave the test,
    // so the deletion below is still checked.
    ADD_FAILURE() << "pas de refus";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Ce serveur n'accepte pas de nouvelle configuration pour ce protocole."_s);
  }

  // Comes last because the id is needed by the calls above. Deleting still works although
  // additions to CAS have just been closed.
  gestion->SupprimerConfiguration(daCAS, cas);
  EXPECT_EQ(essai.Etat.Configuration(cas), nullptr);
  EXPECT_EQ(gestion->GetFederationMetadata(), essai.Etat.FederationMetadata);
  // The server also logs each call with its arguments as text. This proves that the protocol, the
  // id and the flag arrived as sent, which the final state no longer shows once the configuration
  // is deleted.
  EXPECT_TRUE(essai.Etat.Appels.contains(u"AffecterActif daCAS %1 false"_s.arg(cas.EnChaine())));
  EXPECT_TRUE(essai.Etat.Appels.contains(u"SupprimerConfiguration daCAS %1"_s.arg(cas.EnChaine())));
}

TEST_P(ServicesDelegationsServeur, ModelesDeConfiguration) {
  TConsoleDelegationsEssai essai(GetParam());
  ASSERT_TRUE(essai.Connecter());
  const auto modeles = essai.Modeles();
  const TypeInfosModelesConfiguration infos = modeles->GetTypeInfosModelesConfiguration(daCAS);
  ASSERT_EQ(infos.Modeles.size(), 2);
  EXPECT_EQ(infos.Modeles[0].Libelle, u"ENT régional"_s);
  EXPECT_FALSE(infos.EstAJour);
  // The proxy returns nothing here, so the effect is read in the server's state: EstAJour goes
  // from false to true.
  modeles->MettreAJourModelesConfiguration(false);
  EXPECT_TRUE(essai.Etat.Modeles.EstAJour);
  const TypeParametresCas modele = modeles->GetModeleConfigurationCas(2);
  EXPECT_EQ(modele.ParamAuthCas.UrlServeurCas, u"https://cas.ent.dep.fr/cas"_s);
  // A model compared with itself is not customized; changing the address alone in a copy is enough
  // to make it so. The number 2 tells the server which model to compare with.
  EXPECT_FALSE(modeles->EstUnModeleCasPersonnalise(modele, 2));
  TypeParametresCas change = modele;
  change.ParamAuthCas.UrlServeurCas = u"https://ailleurs"_s;
  EXPECT_TRUE(modeles->EstUnModeleCasPersonnalise(change, 2));
  EXPECT_EQ(modeles->GetModeleConfigurationOidc(1).Nom, u"ENT régional"_s);
  // An unknown model raises on the console side, whereas an unknown id in RecupererParametresCas
  // gives false.
  EXPECT_ANY_THROW(modeles->GetModeleConfigurationCas(9));
}

TEST_P(ServicesDelegationsServeur, UnRefusDuServeurArriveEnFrancais) {
  TConsoleDelegationsEssai essai(GetParam());
  // Set before connecting, and the connection still succeeds: the refusal concerns the delegation
  // calls and not the login.
  essai.Etat.Refus = u"Modification refusée par le serveur."_s;
  ASSERT_TRUE(essai.Connecter());
  const TGUID cas = essai.Etat.Protocoles[0].Configurations[0].Description.IdParametres;
  try {
    essai.Gestion()->AffecterActif(daCAS, cas, false);
    FAIL() << "pas de refus";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Modification refusée par le serveur."_s);
  }
  // The configuration is still active, so the server refused before touching its state and not
  // after.
  EXPECT_TRUE(essai.Etat.Configuration(cas)->Description.Actif);
}

// Bool() gives false then true, so each test of the suite runs over the pipe first and over TCP
// second.
INSTANTIATE_TEST_SUITE_P(TcpEtTube, ServicesDelegationsServeur, ::testing::Bool());

TEST(ServicesDelegations, ScenarioDuServeurDEssai) {
  TEtatDelegationsEssai etat;
  // Without the delegations key the function answers false, which tells the caller that the
  // scenario says nothing about them.
  EXPECT_FALSE(AppliquerScenarioDelegations(QJsonObject(), etat));
  // The plain value true asks for the default state, with its five protocols; an object, as below,
  // describes the state in detail.
  ASSERT_TRUE(AppliquerScenarioDelegations(QJsonObject{{u"delegations"_s, true}}, etat));
  EXPECT_EQ(etat.Protocoles.size(), 5);
  const QJsonObject scenario = QJsonDocument::fromJson(R"({"delegations": {"empreinte": "00ff", "refus": "Non.",
      "protocoles": [{"protocole": "daSAML", "modes": ["ML_VieScolaire"], "espaces": [7], "ajout": true,
                      "configurations": [{"nom": "IdP", "actif": true, "espaces": [7]}]}]}})")
                                   .object();
  // Applied to the state that already holds five protocols: the list is replaced and not extended,
  // hence the single one expected below.
  ASSERT_TRUE(AppliquerScenarioDelegations(scenario, etat));
  // The fingerprint is written in hexadecimal: "00ff" becomes two bytes, 0 and 255, and the
  // leading zero byte must not be lost.
  EXPECT_EQ(etat.EmpreinteCertificat, QByteArray::fromHex("00ff"));
  EXPECT_EQ(etat.Refus, u"Non."_s);
  ASSERT_EQ(etat.Protocoles.size(), 1);
  EXPECT_EQ(etat.Protocoles[0].Affectations.Protocole, daSAML);
  EXPECT_EQ(etat.Protocoles[0].Affectations.ModesDeLogin, TypeModesDeLogin{ML_VieScolaire});
  ASSERT_EQ(etat.Protocoles[0].Configurations.size(), 1);
  EXPECT_TRUE(etat.Protocoles[0].Configurations[0].Description.Actif);
  try {
    // An unknown protocol name raises and is quoted in the message, so a typing error in a
    // scenario does not pass as a shorter list.
    AppliquerScenarioDelegations(QJsonDocument::fromJson(R"({"delegations": {"protocoles": [{"protocole": "daX"}]}})")
                                     .object(),
                                 etat);
    FAIL() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Protocole du scénario inconnu : daX"_s);
  }
}
