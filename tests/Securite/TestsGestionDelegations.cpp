// The delegations model of a server and the CAS providers against the Orq test server (over TCP and a local pipe),
// the page "Déléguer l'authentification", the CAS settings window and the users' identification frame.
#include "SecuriteEssai.h"
#include "support/ArretsLecteurEcran.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/FabriqueDelegationsServeurOrq.h"
#include "Securite/FicheParametresClientCas.h"
#include "Securite/FicheParametresClientSaml.h"
#include "Securite/FrameAS_ParametresClientWsFed.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Securite/FichesConfigClientDelegation.h"
#include "Dialogues/ImplMonsieurFiche.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"
#include "Securite/FrameAS_DelegationAuthentification.h"
#include "Securite/GestionASDelegationsAuthentification.h"
#include "Securite/ImplFournisseurInformationsCas.h"
#include "Securite/ImplFournisseurInformationsSaml.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeursAdministres/BoitesMessagesEssai.h"
#include "ServeursAdministres/LoginEssai.h"
#include "ServeursAdministres/ServicesServeurAdministre.h"


#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Reseau/Certificats/Certificat.h"
#include "Dialogues/Messages/QzMerePatience.h"

#include <QDirIterator>
#include <memory>
#include <QProcess>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"

using namespace serveur_essai;
using namespace Qt::StringLiterals;

namespace {

// A wait that returns at once and notes each delay asked.
class TAttenteNoteeEssai : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteNoteeEssai, TObjetInterfacable, IAttente)

 public:
  TAttenteNoteeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}
  void Attendre(const IPtr<IConditionFinDAttente>&, int64_t ADelai) override { Delais << ADelai; }
  bool AttenteEnCours() override { return false; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}
  QList<int64_t> Delais;
};

// A WS-Federation provider whose metadata check answers the scripted statuses, one per reading.
class TFournisseurWsFedEssai : public TFournisseurInformationsDelegation, public IFournisseurInformationWsFed {
  ORQ_INTERFACES(TFournisseurWsFedEssai, TFournisseurInformationsDelegation, IFournisseurInformationWsFed)
  ORQ_RELAIS_FOURNISSEUR_DELEGATION

 public:
  explicit TFournisseurWsFedEssai(QList<TypeStatutContactServeur> AStatuts)
      : TFournisseurInformationsDelegation({}, nullptr, nullptr, 0, {}), FStatuts(std::move(AStatuts)) {
    FProtocole = daWsFed;
  }
  void VerifierCertificat(const IPtr<ICertificat>&) override {}
  TypeParametresWsFed GetParametres() override {
    TypeParametresWsFed parametres;
    parametres.Nom = u"ADFS essai"_s;
    parametres.ServeurContacte = FStatuts.size() > 1 ? FStatuts.takeFirst() : FStatuts.first();
    ++Lectures;
    return parametres;
  }
  int Lectures = 0;

 private:
  QList<TypeStatutContactServeur> FStatuts;
};

// An OpenID Connect provider of the caller's: the server object gives none.
class TFournisseurOidcEssai : public TFournisseurInformationsDelegation, public IFournisseurInformationOidc {
  ORQ_INTERFACES(TFournisseurOidcEssai, TFournisseurInformationsDelegation, IFournisseurInformationOidc)
  ORQ_RELAIS_FOURNISSEUR_DELEGATION

 public:
  explicit TFournisseurOidcEssai(TypeParametresOidc AParametres)
      : TFournisseurInformationsDelegation({}, nullptr, nullptr, 0, {}), FParametres(std::move(AParametres)) {
    FProtocole = daOidc;
  }
  void VerifierCertificat(const IPtr<ICertificat>&) override {}
  TypeParametresOidc GetParametres() override { return FParametres; }

 private:
  TypeParametresOidc FParametres;
};

// The console's server logged in to a test server of this process that serves the delegations of Etat. AFamille:
// the product's server, which makes its model through the registered maker.
struct TConsoleModeleEssai {
  TEtatLoginServeurEssai Login;
  TEtatDelegationsEssai Etat = EtatDelegationsParDefautEssai();
  IPtr<TAttenteNoteeEssai> Attente = CreerInterface<TAttenteNoteeEssai>();
  std::unique_ptr<login_essai::TConsoleLoginEssai> Console;
  // Pushed on the message stack of the console's windows.
  std::unique_ptr<TServiceBoitesMessagesEssai> Boites;
  bool Famille;

  // AServiceDelegations false: a server that does not offer the delegation services.
  TConsoleModeleEssai(bool ATcp, bool AFamille, bool AServiceDelegations = true) : Famille(AFamille) {
    DeclarerMetaInfoParametresDelegation();
    TUtilisateurServeurEssai admin;
    admin.Login = u"admin"_s;
    admin.MotDePasse = u"Secret 1"_s;
    admin.Ident = 42;
    Login.Utilisateurs << admin;
    if (AFamille) {
      const auto fabrique = CreerInterface<TFabriqueDelegationsServeurOrq>(IPtr<IAttente>(Attente.get()));
      TSingletonDictionnaireExtensions::AjouterExtension(IFabriqueDelegationsServeurAS::IID,
                                                         IPtr<IFabriqueDelegationsServeurAS>(fabrique.get()));
    }
    Console = std::make_unique<login_essai::TConsoleLoginEssai>(
        &Login, ATcp, !ATcp, 0, false,
        [this, AServiceDelegations](TServeurOrqEssai& AServeur) {
          if (AServiceDelegations) ServirDelegationsEssai(AServeur, &Etat);
        },
        AFamille);
    Boites = std::make_unique<TServiceBoitesMessagesEssai>();
  }
  ~TConsoleModeleEssai() {
    Boites.reset();
    Console.reset();
    if (Famille) TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDelegationsServeurAS::IID);
  }
  bool Connecter() { return login_essai::ConnecterEtDeverrouillerEssai(*Console, u"admin"_s, u"Secret 1"_s); }
  TGestionServeurAdministreSignale* Serveur() { return Console->Serveur.get(); }
  // A model with the CAS provider and plain providers for WS-Federation and SAML.
  TGestionASDelegationsAuthentification* CreerModele(bool AAvecAttente = true) {
    TGestionASDelegationsAuthentification::TypeInstanciateurs instanciateurs{};
    instanciateurs[daCAS] = IPtr<IInstanciateurFournisseurInformationDelegation>(
        CreerInterface<TInstanciateurFournisseurInformationsCasBvkSimple>(Serveur(), nullptr).get());
    const auto simple = IPtr<IInstanciateurFournisseurInformationDelegation>(
        CreerInterface<TInstanciateurFournisseurInformationsIdentite>(Serveur()).get());
    instanciateurs[daWsFed] = simple;
    instanciateurs[daSAML] = simple;
    return Creer<TGestionASDelegationsAuthentification>(Serveur(), instanciateurs,
                                                        AAvecAttente ? IPtr<IAttente>(Attente.get()) : nullptr);
  }
  TGUID Id(int AProtocole) const { return Etat.Protocoles[AProtocole].Configurations[0].Description.IdParametres; }
};

class GestionDelegations : public ::testing::TestWithParam<bool> {};

TEST_P(GestionDelegations, LeModeleNeGardeQueLesProtocolesQuilConfigure) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  TGestionASDelegationsAuthentification* modele = essai.CreerModele();
  modele->Actualiser();
  QList<TypeDelegationAuthentification> protocoles;
  for (const auto& configuration : modele->Configurations()) protocoles << configuration.Protocole;
  // EduConnect and OpenID Connect have no provider: no row.
  EXPECT_EQ(protocoles, (QList<TypeDelegationAuthentification>{daCAS, daWsFed, daSAML}));
  EXPECT_EQ(modele->Empreinte(), essai.Etat.EmpreinteCertificat);
  EXPECT_TRUE(modele->ExisteConfigurationActive(daCAS));
  EXPECT_FALSE(modele->ExisteConfigurationActive(daWsFed));
  EXPECT_EQ(modele->GetModesDeLoginConfiguration(daCAS), TypeModesDeLogin{ML_ModeEnseignant});
  EXPECT_TRUE(modele->GetModesDeLoginConfiguration(daOidc).EstVide());
  EXPECT_TRUE(modele->EstAjoutPossible(daCAS));
  EXPECT_FALSE(modele->EstAjoutPossible(daEduConnect));

  // A protocol missing from the next answer keeps what it accepted.
  const TypeModesDeLogin modesWsFed = modele->GetModesDeLoginAcceptes(daWsFed);
  essai.Etat.Protocoles.removeAt(1);
  modele->Actualiser();
  EXPECT_EQ(modele->GetModesDeLoginAcceptes(daWsFed), modesWsFed);
  EXPECT_EQ(modele->Configurations().size(), 2);
}

TEST_P(GestionDelegations, LesAffectationsPartentPourCinqProtocoles) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  TGestionASDelegationsAuthentification* modele = essai.CreerModele();
  modele->Actualiser();
  std::array<TypeModesDeLogin, 6> modes{};
  std::array<TypeOrdinauxEspaces, 6> espaces{};
  modes[daSAML] = {ML_ModeAdministratif};
  modele->AffecterModesDeLoginOuEspaces(modes, espaces);
  EXPECT_EQ(essai.Etat.Appels.last(), u"AffecterModesDeLoginOuEspaces 5"_s);
  EXPECT_EQ(essai.Etat.Protocole(daSAML)->Configurations[0].Description.ModesDeLogin,
            TypeModesDeLogin{ML_ModeAdministratif});
  EXPECT_TRUE(essai.Etat.Protocole(daCAS)->Configurations[0].Description.ModesDeLogin.EstVide());
  EXPECT_EQ(modele->GetModesDeLoginConfiguration(daSAML), TypeModesDeLogin{ML_ModeAdministratif});
  modele->AffecterActif(daWsFed, essai.Id(1), true);
  EXPECT_TRUE(modele->ExisteConfigurationActive(daWsFed));
  modele->SupprimerConfiguration(daSAML, essai.Id(3));
  EXPECT_EQ(modele->Configurations().size(), 2);
}

TEST_P(GestionDelegations, LaCreationWsFedAttendLaVerificationDesMetadonnees) {
  const struct {
    QList<TypeStatutContactServeur> Statuts;
    int Attentes;
  } cas[] = {// The first status is the one read for the creation itself.
             {{scs_Contacte}, 1}, {{scs_EnCours, scs_EnCours, scs_EnCours, scs_Erreur}, 3}, {{scs_EnCours}, 16}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Attentes);
    TConsoleModeleEssai essai(GetParam(), false);
    ASSERT_TRUE(essai.Connecter());
    TGestionASDelegationsAuthentification* modele = essai.CreerModele();
    modele->Actualiser();
    const auto fournisseur = CreerInterface<TFournisseurWsFedEssai>(c.Statuts);
    modele->CreerConfiguration(IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationWsFed*>(fournisseur.get())));
    EXPECT_EQ(essai.Attente->Delais, QList<int64_t>(c.Attentes, 1000));
    EXPECT_EQ(essai.Etat.Appels.first(), u"CreerParametresWsFed ADFS essai"_s);
  }
}

// A model made without a wait service reads the result once instead of dereferencing a missing wait.
TEST_P(GestionDelegations, SansServiceDAttenteLaCreationWsFedLitUneFois) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  TGestionASDelegationsAuthentification* modele = essai.CreerModele(false);
  modele->Actualiser();
  const auto fournisseur = CreerInterface<TFournisseurWsFedEssai>(QList<TypeStatutContactServeur>{scs_EnCours});
  modele->CreerConfiguration(
      IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationWsFed*>(fournisseur.get())));
  EXPECT_EQ(essai.Etat.Appels.first(), u"CreerParametresWsFed ADFS essai"_s);
  EXPECT_TRUE(essai.Attente->Delais.isEmpty());
}

// An OpenID Connect set is created and changed with its whole record, as the server's service asks it.
TEST_P(GestionDelegations, UneConfigurationOidcSeCreeEtSeModifieParSonEnregistrement) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  TGestionASDelegationsAuthentification* modele = essai.CreerModele();
  modele->Actualiser();
  TypeParametresOidc parametres;
  parametres.Nom = u"Fournisseur OIDC"_s;
  parametres.UrlDeService = u"https://oidc.exemple.fr/"_s;
  modele->CreerConfiguration(IPtr<IFournisseurInformationDelegation>(
      static_cast<IFournisseurInformationOidc*>(CreerInterface<TFournisseurOidcEssai>(parametres).get())));
  ASSERT_FALSE(essai.Etat.Appels.isEmpty());
  EXPECT_TRUE(essai.Etat.Appels.contains(u"CreerParametresOidc Fournisseur OIDC"_s)) << essai.Etat.Appels.join(u'\n').toStdString();
  ASSERT_NE(essai.Etat.Protocole(daOidc), nullptr);
  ASSERT_FALSE(essai.Etat.Protocole(daOidc)->Configurations.isEmpty());
  const TGUID id = essai.Etat.Protocole(daOidc)->Configurations.last().Description.IdParametres;
  parametres.IdParametres = id;
  parametres.Nom = u"Fournisseur OIDC renommé"_s;
  modele->ModifierConfiguration(IPtr<IFournisseurInformationDelegation>(
      static_cast<IFournisseurInformationOidc*>(CreerInterface<TFournisseurOidcEssai>(parametres).get())));
  EXPECT_TRUE(essai.Etat.Appels.contains(u"ModifierParametresOidc "_s + id.EnChaine())) << essai.Etat.Appels.join(u'\n').toStdString();
  EXPECT_EQ(essai.Etat.Protocole(daOidc)->Configurations.last().Oidc.Nom, u"Fournisseur OIDC renommé");
}

TEST_P(GestionDelegations, UnRefusDeCreationEstMontreEtLeModeleSeRecharge) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  TGestionASDelegationsAuthentification* modele = essai.CreerModele();
  modele->Actualiser();
  const IPtr<IFournisseurInformationDelegation> nouveau = modele->InstancierFournisseurNouvelleConfiguration(daCAS);
  ASSERT_TRUE(nouveau);
  nouveau->SetNom(u"Nouvel ENT"_s);
  essai.Etat.Refus = u"Création refusée."_s;
  essai.Etat.Protocoles[0].Configurations[0].Description.Nom = u"ENT renommé"_s;
  modele->CreerConfiguration(nouveau);
  EXPECT_EQ(essai.Boites->Boites->Messages, QStringList{u"Création refusée."_s});
  EXPECT_EQ(modele->Configurations().first().Nom, u"ENT renommé"_s);
  modele->ModifierConfiguration(modele->Configurations().first().FournisseurInformation);
  EXPECT_EQ(essai.Boites->Boites->Messages.size(), 2);
  // The calls that raise leave the model as it was.
  EXPECT_THROW(modele->AffecterActif(daCAS, essai.Id(0), false), Exception);
  EXPECT_TRUE(modele->Configurations().first().Actif);
}

TEST_P(GestionDelegations, LesParametresCasSontDemandesJusquauPremierSucces) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  TGestionASDelegationsAuthentification* modele = essai.CreerModele();
  modele->Actualiser();
  const auto cas = Supports<IFournisseurInformationCas>(modele->Configurations().first().FournisseurInformation);
  ASSERT_TRUE(cas);
  cas->SetNom(u"Nom changé"_s);
  TypeParametresCas parametres = cas->GetParametres();
  EXPECT_EQ(parametres.Nom, u"Nom changé"_s);
  EXPECT_EQ(parametres.UrlDeService, u"https://orq.college.fr/orq"_s);
  // Loaded: the server is not asked again.
  essai.Etat.Protocoles[0].Configurations[0].UrlDeService = u"https://ailleurs.fr"_s;
  EXPECT_EQ(cas->GetParametres().UrlDeService, u"https://orq.college.fr/orq"_s);

  // A new set: the server answers false, the next reading asks again.
  const auto nouveau = Supports<IFournisseurInformationCas>(modele->InstancierFournisseurNouvelleConfiguration(daCAS));
  ASSERT_TRUE(nouveau);
  EXPECT_EQ(nouveau->GetParametres(), TypeParametresCas());
  essai.Etat.Protocoles[0].Configurations[0].Description.IdParametres = TGUID();
  EXPECT_EQ(nouveau->GetParametres().UrlDeService, u"https://ailleurs.fr"_s);

  // An address in http is refused before any exchange.
  TypeParametresCas http = parametres;
  http.UrlDeService = u"http://orq.college.fr/orq"_s;
  cas->SetParametres(http);
  try {
    cas->VerifierCertificat(nullptr);
    FAIL() << "pas de refus";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"L'URL doit commencer par https://"_s);
  }
}

TEST_P(GestionDelegations, LeFournisseurSamlDuServeurDuProduit) {
  TConsoleModeleEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  auto* modele = essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>();
  ASSERT_NE(modele, nullptr);
  modele->Actualiser();
  IPtr<IFournisseurInformationSamlEdition> saml;
  for (const auto& configuration : modele->Configurations())
    if (configuration.Protocole == daSAML)
      saml = Supports<IFournisseurInformationSamlEdition>(configuration.FournisseurInformation);
  ASSERT_TRUE(saml);
  TConfigurationDelegationEssai* jeu = essai.Etat.Configuration(essai.Id(3));
  ASSERT_NE(jeu, nullptr);
  jeu->Saml.URLMetadataServeur = u"https://idp.academie.fr/metadata.xml"_s;
  TypeParametresSaml parametres = saml->GetParametres();
  EXPECT_EQ(parametres.URLMetadataServeur, u"https://idp.academie.fr/metadata.xml"_s);
  EXPECT_EQ(parametres.IdParametres, essai.Id(3));
  // Loaded: the server is not asked again; a record given stays.
  jeu->Saml.URLMetadataServeur = u"https://ailleurs/metadata.xml"_s;
  EXPECT_EQ(saml->GetParametres().URLMetadataServeur, u"https://idp.academie.fr/metadata.xml"_s);
  parametres.IdentifiantUnique = u"urn:uid"_s;
  saml->SetParametres(parametres);
  EXPECT_EQ(saml->GetParametres(), parametres);
  EXPECT_TRUE(saml->GetUrlLogin().isEmpty());
  EXPECT_FALSE(saml->GetIndicateur());
  EXPECT_EQ(saml->GetFederationMetadata(), essai.Etat.FederationMetadata);
  // A new set: false from the server, asked again next time.
  const auto nouveau = Supports<IFournisseurInformationSamlEdition>(modele->InstancierFournisseurNouvelleConfiguration(daSAML));
  ASSERT_TRUE(nouveau);
  EXPECT_EQ(nouveau->GetParametres(), TypeParametresSaml());
  jeu->Description.IdParametres = TGUID();
  EXPECT_EQ(nouveau->GetParametres().URLMetadataServeur, u"https://ailleurs/metadata.xml"_s);
  // An address in http is refused before any exchange.
  parametres.UrlDeService = u"http://orq.college.fr/orq"_s;
  saml->SetParametres(parametres);
  try {
    saml->VerifierCertificat(nullptr);
    FAIL() << "pas de refus";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"L'URL doit commencer par https://"_s);
  }
  // The test server checks metadata addresses: the request is sent (its answer comes later).
  EXPECT_TRUE(saml->VerifierUrlMetadata(TGUID::Nouveau(), u"https://127.0.0.1:1/metadata"_s));
  EXPECT_EQ(essai.Etat.Appels.last(), u"VerifierUrlMetadata https://127.0.0.1:1/metadata"_s);
}

// The record the settings window hands back stays, even on a provider that never read the server's.
TEST_P(GestionDelegations, LeJeuSamlDonneNEstPasRemplaceParCeluiDuServeur) {
  TConsoleModeleEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  auto* modele = essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>();
  ASSERT_NE(modele, nullptr);
  modele->Actualiser();
  IPtr<IFournisseurInformationSamlEdition> saml;
  for (const auto& configuration : modele->Configurations())
    if (configuration.Protocole == daSAML)
      saml = Supports<IFournisseurInformationSamlEdition>(configuration.FournisseurInformation);
  ASSERT_TRUE(saml);
  essai.Etat.Configuration(essai.Id(3))->Saml.URLMetadataServeur = u"https://idp.academie.fr/metadata.xml"_s;
  TypeParametresSaml donne;
  donne.IdParametres = essai.Id(3);
  donne.URLMetadataServeur = u"https://idp.autre.fr/metadata.xml"_s;
  donne.IdentifiantUnique = u"urn:uid"_s;
  saml->SetParametres(donne);
  EXPECT_EQ(saml->GetParametres(), donne);
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, GestionDelegations, ::testing::Bool());

// ---- The page ----

class PageDelegations : public ::testing::TestWithParam<bool> {};

TEST_P(PageDelegations, LignesColonnesEtActions) {
  TConsoleModeleEssai essai(GetParam(), true);
  // EduConnect accepts nothing: no row, no column. SAML takes a single set.
  essai.Etat.Protocole(daEduConnect)->Affectations = {daEduConnect, {}, {}};
  essai.Etat.Protocole(daSAML)->AjoutPossible = false;
  ASSERT_TRUE(essai.Connecter());
  auto* modele = essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>();
  ASSERT_NE(modele, nullptr);
  modele->Actualiser();
  TFrameDelegationAuthentificationBvk page(nullptr, essai.Console->Serveur.get(), nullptr, nullptr, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(),
                                           InstanciateurFrameASDelegationAuthentificationBravik_RS_Explication.Texte());
  EXPECT_EQ(page.ColonnesProtocoles(),
            (QList<TypeDelegationAuthentification>{daCAS, daWsFed, daSAML, daAucune}));
  QStringList noms;
  QList<bool> ajouts;
  for (const auto& ligne : page.Table().LignesAffichees()) {
    noms << ligne.FNom;
    ajouts << ligne.FAjoutPossible;
  }
  EXPECT_EQ(noms, (QStringList{u"Protocole CAS"_s, u"ENT du collège"_s, u"Protocole Ws-Federation"_s,
                               u"Annuaire de l'académie"_s, u"Protocole SAML2"_s, u"Fournisseur SAML"_s}));
  EXPECT_EQ(ajouts[4], false);
  EXPECT_EQ(ajouts[0], true);
  EXPECT_EQ(page.TexteLigneAffectation(0), u"Mode administratif"_s);
  EXPECT_EQ(page.Affectations()[1].TypeDelegation, daCAS);

  // Only CAS has an active set: its mode cells and "Aucune" can be chosen.
  EXPECT_TRUE(page.EstCelluleAffectationEditable(1, daCAS));
  EXPECT_FALSE(page.EstCelluleAffectationEditable(0, daCAS));
  EXPECT_FALSE(page.EstCelluleAffectationEditable(0, daWsFed));
  EXPECT_TRUE(page.EstCelluleAffectationEditable(0, daAucune));
  EXPECT_EQ(page.AffichageCelluleAffectation(1, daCAS), TypeAffichageCellule::caa_Standard);
  EXPECT_EQ(page.AffichageCelluleAffectation(0, daWsFed), TypeAffichageCellule::caa_Deactivated);
  EXPECT_TRUE(page.btnGestionCertificat->isEnabled());
  page.ChoisirDelegation(1, daAucune);
  EXPECT_EQ(essai.Etat.Appels.last(), u"AffecterModesDeLoginOuEspaces 5"_s);
  EXPECT_TRUE(essai.Etat.Protocole(daCAS)->Configurations[0].Description.ModesDeLogin.EstVide());
  EXPECT_EQ(page.Affectations()[1].TypeDelegation, daAucune);

  // A click in "Actif" switches the set off; then no set is active.
  const uint32_t articleCas = page.Table().LignesAffichees()[1].FNumero;
  page.BasculerActif(articleCas);
  EXPECT_FALSE(essai.Etat.Protocole(daCAS)->Configurations[0].Description.Actif);
  EXPECT_FALSE(page.btnGestionCertificat->isEnabled());
  EXPECT_FALSE(page.btnImporterCertificat->isEnabled());
  EXPECT_FALSE(page.EstCelluleAffectationEditable(1, daCAS));
  EXPECT_EQ(page.AffichageCelluleAffectation(1, daCAS), TypeAffichageCellule::caa_Deactivated);
  EXPECT_EQ(page.AffichageCelluleAffectation(1, daAucune), TypeAffichageCellule::caa_Standard);

  // A protocol row deletes nothing; a set row asks, then deletes that set by its identifier.
  page.SupprimerArticle(page.Table().LignesAffichees()[0].FNumero);
  EXPECT_TRUE(essai.Boites->Boites->Questions.isEmpty());
  const TGUID idSaml = essai.Id(3);
  page.SupprimerArticle(page.Table().LignesAffichees()[5].FNumero);
  EXPECT_EQ(essai.Boites->Boites->Questions,
            QStringList{u"Confirmez-vous la suppression des paramètres de délégation \"Fournisseur SAML\"?"_s});
  EXPECT_EQ(essai.Etat.Configuration(idSaml), nullptr);
  EXPECT_NE(essai.Etat.Configuration(essai.Id(0)), nullptr);
}

TEST_P(PageDelegations, LAjoutCasPasseParLaFenetreEtCreeLeJeu) {
  TConsoleModeleEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>()->Actualiser();
  TFrameDelegationAuthentificationBvk page(nullptr, essai.Console->Serveur.get(), nullptr, nullptr, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(), QString());
  QString titre;
  page.ExecuterFiche = [&](const IPtr<IFournisseurInformationDelegation>& AFournisseur, const QString& ATitre) {
    titre = ATitre;
    const auto cas = Supports<IFournisseurInformationCas>(AFournisseur);
    TypeParametresCas parametres = cas->GetParametres();
    parametres.UrlDeService = u"https://orq.lycee.fr"_s;
    AFournisseur->SetNom(u"ENT du lycée"_s);
    cas->SetParametres(parametres);
    return true;
  };
  page.AjouterConfiguration(daCAS);
  EXPECT_EQ(titre, u"Définir une délégation Protocole CAS"_s);
  ASSERT_EQ(essai.Etat.Protocole(daCAS)->Configurations.size(), 2);
  EXPECT_EQ(essai.Etat.Protocole(daCAS)->Configurations[1].UrlDeService, u"https://orq.lycee.fr"_s);
  EXPECT_EQ(page.Table().LignesAffichees()[2].FNom, u"ENT du lycée"_s);
}

TEST_P(PageDelegations, UnCertificatRefuseParUnJeuCasActifNeChangeRien) {
  TConsoleModeleEssai essai(GetParam(), true);
  essai.Etat.Protocole(daCAS)->Configurations[0].UrlDeService = u"http://orq.college.fr"_s;
  ASSERT_TRUE(essai.Connecter());
  essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>()->Actualiser();
  TFrameDelegationAuthentificationBvk page(nullptr, essai.Console->Serveur.get(), nullptr, nullptr, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(), QString());
  page.EditObjetCertificat->setText(u"CN=ancien"_s);
  const QByteArray empreinte = essai.Etat.EmpreinteCertificat;
  // The provider's check comes after the TLS checks, which a null certificate does not pass.
  page.ChoisirCertificat = [] { return IPtr<ICertificat>(); };
  page.btnGestionCertificatClick();
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty());
  EXPECT_EQ(page.EditObjetCertificat->text(), u"CN=ancien"_s);
  EXPECT_EQ(essai.Etat.EmpreinteCertificat, empreinte);
}

// The information sheets of the page's help button: those it has, and what it showed.
class TFichesCertificat : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TFichesCertificat, TObjetInterfacable, IMonsieurFiche)

 public:
  explicit TFichesCertificat(QStringList AFiches)
      : TObjetInterfacable(TLiberation::AuDernierRelease), Fiches(std::move(AFiches)) {}
  int32_t AfficherFiche(const QString& AFiche) override {
    Montrees << AFiche;
    return 1;
  }
  QString GetTitreFiche(const QString& AFiche) override {
    return Fiches.contains(AFiche) ? u"Le certificat de délégation"_s : QString();
  }
  QStringList Fiches;
  QStringList Montrees;
};

// The certificate's help button opens the sheet of its server's kind: a server of this machine (over the pipe), whose
// page chooses and imports the certificate, or a remote one, whose page hides those buttons. Without the sheet (or
// the service of sheets) it is not offered, rather than a button that opens nothing. The sheet names a certificate
// button only when the page shows it.
TEST_P(PageDelegations, LAideDuCertificatNEstOfferteQuAvecSaFiche) {
  TConsoleModeleEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  const bool local = !GetParam();
  ASSERT_EQ(essai.Serveur()->EstLocal(), local);
  const QString nomFiche =
      QString::fromLatin1(local ? FicheAideCertificatDelegation : FicheAideCertificatDelegationDistant);
  const auto page = [&essai](const IPtr<IMonsieurFiche>& AFiches) {
    return std::make_unique<TFrameDelegationAuthentificationBvk>(
        nullptr, essai.Console->Serveur.get(), nullptr, AFiches, nullptr,
        QList<TypeModeDeLogin>{ML_ModeAdministratif, ML_ModeEnseignant}, QList<TypeOrdinalEspace>{}, QString(),
        InstanciateurFrameASDelegationAuthentificationBravik_RS_Explication.Texte());
  };
  EXPECT_TRUE(page(nullptr)->btnAideCertificat->isHidden());
  const IPtr<TFichesCertificat> sans = CreerInterface<TFichesCertificat>(QStringList{});
  EXPECT_TRUE(page(IPtr<IMonsieurFiche>(sans.get()))->btnAideCertificat->isHidden());
  const IPtr<TFichesCertificat> avec = CreerInterface<TFichesCertificat>(QStringList{nomFiche});
  const auto offerte = page(IPtr<IMonsieurFiche>(avec.get()));
  ASSERT_FALSE(offerte->btnAideCertificat->isHidden());
  EXPECT_EQ(offerte->btnAideCertificat->Hint(), u"Le certificat de délégation"_s);
  offerte->btnAideCertificat->Click();
  EXPECT_EQ(avec->Montrees, QStringList{nomFiche});

  QByteArray octets;
  ASSERT_TRUE(TrouverFicheInformation(nomFiche, octets));
  const QString texte = LireFicheInformation(TexteFicheInformation(octets)).Html;
  for (TQzButton* bouton : {offerte->btnGestionCertificat, offerte->btnImporterCertificat})
    EXPECT_EQ(texte.contains(bouton->text()), bouton->isVisibleTo(offerte.get())) << bouton->text().toStdString();
}

// The signing certificate of a SAML set's metadata, kept by the server with the set: the page says the metadata is
// not authenticated while none is trusted, and the administrator approves one from a file after a question that
// gives its subject and SHA-256 thumbprint; a file without a certificate is refused in French, nothing sent.
TEST_P(PageDelegations, LeCertificatDeSignatureDesMetadonneesSeVoitEtSApprouve) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QProcess openssl;
  openssl.setWorkingDirectory(dossier.path());
  openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"idp.key"_s,
                               u"-out"_s, u"idp.pem"_s, u"-days"_s, u"3"_s, u"-subj"_s, u"/CN=idp.essai"_s});
  if (!openssl.waitForFinished(-1) || openssl.exitCode() != 0) GTEST_SKIP() << "outil openssl absent";
  QFile pem(dossier.filePath(u"idp.pem"_s));
  ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
  const IPtr<ICertificat> certificat = ChargerCertificatPem(pem.readAll());

  TConsoleModeleEssai essai(GetParam(), true);
  ASSERT_TRUE(essai.Connecter());
  essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>()->Actualiser();
  TFrameDelegationAuthentificationBvk page(nullptr, essai.Console->Serveur.get(), nullptr, nullptr, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(), QString());
  const QList<TypeAffParametreDelegation> lignes = page.Table().LignesAffichees();
  int32_t ligneSaml = -1;
  for (int32_t i = 0; i < lignes.size(); ++i)
    if (!lignes[i].EstProtocole() && lignes[i].FProtocole == daSAML) ligneSaml = i;
  ASSERT_GE(ligneSaml, 0);
  const uint32_t articleSaml = lignes[ligneSaml].FNumero;
  const TGUID idSaml = lignes[ligneSaml].FIdParametres;
  EXPECT_EQ(page.TexteConfianceMetadata(lignes[1].FNumero),
            u"Sélectionnez une délégation SAML ou WS-Federation pour voir le certificat qui signe ses métadonnées."_s);
  EXPECT_EQ(page.TexteConfianceMetadata(articleSaml),
            u"\"Fournisseur SAML\" : aucun certificat de confiance. Ses métadonnées ne sont pas authentifiées."_s);
  // The row chosen as a click chooses it: the list tells the page.
  page.ListeParametresDelegations->SetLignesCochees(std::vector<int32_t>{ligneSaml});
  EXPECT_TRUE(page.btnApprouverCertificatMetadata->isEnabled());
  EXPECT_EQ(page.LabelConfianceMetadata->Caption(), page.TexteConfianceMetadata(articleSaml));

  const QString description = u"\"CN=idp.essai\" (empreinte SHA-256 %1)"_s.arg(
      QString::fromLatin1(certificat->Empreinte(phSha256).toHex(':').toUpper()));
  // Answered no: nothing leaves.
  page.ChoisirFichierCertificatMetadata = [&] { return pem.fileName(); };
  essai.Boites->Boites->ReponseOui = false;
  page.btnApprouverCertificatMetadataClick();
  EXPECT_EQ(essai.Boites->Boites->Questions.last(),
            u"Approuvez-vous le certificat %1 pour signer les métadonnées de la délégation \"Fournisseur SAML\" ? "
            "Seuls les documents signés par ce certificat seront acceptés."_s.arg(description));
  EXPECT_TRUE(essai.Etat.Configuration(idSaml)->Confiance.Certificats.isEmpty());

  essai.Boites->Boites->ReponseOui = true;
  page.btnApprouverCertificatMetadataClick();
  EXPECT_EQ(essai.Etat.Appels.last(), u"ApprouverCertificatMetadata "_s + idSaml.EnChaine());
  const TypeConfianceMetadataDelegation& confiance = essai.Etat.Configuration(idSaml)->Confiance;
  EXPECT_EQ(confiance.Certificats, QList<TypeCertificatMetadata>{{certificat->Encodage()}});
  EXPECT_TRUE(confiance.SignatureAttendue);
  EXPECT_EQ(page.LabelConfianceMetadata->Caption(),
            u"\"Fournisseur SAML\" : certificat de confiance %1."_s.arg(description));

  // A file without a certificate.
  QFile texte(dossier.filePath(u"pas-un-certificat.pem"_s));
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.write("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
  texte.close();
  page.ChoisirFichierCertificatMetadata = [&] { return texte.fileName(); };
  const qsizetype appels = essai.Etat.Appels.size();
  page.btnApprouverCertificatMetadataClick();
  EXPECT_EQ(essai.Boites->Boites->Messages.last(), u"Ce fichier ne contient pas de certificat lisible (PEM ou DER)."_s);
  EXPECT_EQ(essai.Etat.Appels.size(), appels);
}

INSTANTIATE_TEST_SUITE_P(TcpEtTube, PageDelegations, ::testing::Bool());

// The console's start-up declarations of the delegations in the registry while it lives.
struct TDelegationsConsoleDeclarees {
  TDelegationsConsoleDeclarees() {
    DeclarerDelegationsConsole([](const TGUID& AGuid, const IPtr<IInterface>& AService) {
      TSingletonDictionnaireExtensions::AjouterExtension(AGuid, AService);
    });
  }
  ~TDelegationsConsoleDeclarees() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriquePageDelegationsAS::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDelegationsServeurAS::IID);
  }
};

// The page "Déléguer l'authentification" as the console makes it for that server.
std::unique_ptr<QWidget> PageDeLaConsole(TGestionServeurAdministreSignale* AServeur) {
  const auto pages = TSingletonDictionnaireExtensions::Get<IFabriquePageDelegationsAS>(true);
  const IPtr<IInstanciateurFrameAS> instanciateur = pages ? pages->Instanciateur(AServeur) : nullptr;
  return std::unique_ptr<QWidget>(instanciateur ? instanciateur->CreerFrame(nullptr) : nullptr);
}

// What a protocol's settings window shows: its title, the set's name, service address and identity provider's
// address.
struct TypeFenetreJeuLue {
  QString Titre, Nom, UrlService, UrlFournisseur, LoginDirect;
};
std::optional<TypeFenetreJeuLue> LireFenetreJeu(QWidget* AFenetre) {
  if (!AFenetre) return std::nullopt;
  const auto lue = [AFenetre](auto* AFiche, TQzEdit* AFournisseur) {
    return TypeFenetreJeuLue{AFenetre->windowTitle(), AFiche->EditNomDelegation->text(),
                             AFiche->EditUrlService->text(), AFournisseur->text(), AFiche->chkLoginDirect->Caption()};
  };
  if (auto* cas = dynamic_cast<TFrameParametresClientCas*>(AFenetre)) return lue(cas, cas->EditUrlServeurCas);
  if (auto* saml = dynamic_cast<TFrameParametresClientSaml*>(AFenetre)) return lue(saml, saml->EditUrlServeurSaml);
  if (auto* wsFed = dynamic_cast<TFrameParametresClientWsFed*>(AFenetre)) return lue(wsFed, wsFed->EditUrlServeurWsFed);
  return std::nullopt;
}

// Where the page's list draws the gear of each set: the points of its grid whose click falls on an in-cell button,
// by the button's name (the set row's article), each the centre of its button.
QHash<QString, QPoint> EngrenagesDessines(TListeSelec* AListe) {
  QWidget* grille = AListe->ListeChoix->Grille();
  QHash<QString, QList<QPoint>> points;
  for (int y = 0; y < grille->height(); y += 2)
    for (int x = 0; x < grille->width(); x += 2) {
      TListeSelec::TypeCelluleSouris cellule;
      if (!AListe->CelluleSousSouris({x, y}, cellule)) continue;
      // The protocols' "+", all of one name, are left to PlusEtTitreDessines.
      if (const auto bouton = AListe->BoutonCelluleSousPoint(cellule, {x, y});
          bouton && bouton->OnClick && bouton->Nom != u"+"_s)
        points[bouton->Nom] << QPoint(x, y);
    }
  QHash<QString, QPoint> centres;
  for (auto it = points.cbegin(); it != points.cend(); ++it) {
    QPoint somme;
    for (const QPoint& p : it.value()) somme += p;
    centres.insert(it.key(), somme / static_cast<int>(it.value().size()));
  }
  return centres;
}

// On the content row ALigne of the page's list (a protocol's title row): the centre of its drawn "+", and a point of
// its name cell away from it, on the title's text.
std::pair<QPoint, QPoint> PlusEtTitreDessines(TListeSelec* AListe, int32_t ALigne) {
  QWidget* grille = AListe->ListeChoix->Grille();
  QList<QPoint> plus;
  int32_t colonne = -1;
  for (int y = 0; y < grille->height(); y += 2)
    for (int x = 0; x < grille->width(); x += 2) {
      TListeSelec::TypeCelluleSouris cellule;
      if (!AListe->CelluleSousSouris({x, y}, cellule) || cellule.Titre || cellule.Ligne != ALigne) continue;
      if (const auto bouton = AListe->BoutonCelluleSousPoint(cellule, {x, y}); bouton && bouton->Nom == u"+"_s) {
        plus << QPoint(x, y);
        colonne = cellule.Colonne;
      }
    }
  if (plus.isEmpty()) return {QPoint(-1, -1), QPoint(-1, -1)};
  QPoint somme;
  for (const QPoint& p : plus) somme += p;
  const QPoint centre = somme / static_cast<int>(plus.size());
  // The first point of the "+"'s cell on its row, a little inside: the title's text.
  for (int x = 0; x < centre.x(); x += 2) {
    TListeSelec::TypeCelluleSouris cellule;
    if (AListe->CelluleSousSouris({x, centre.y()}, cellule) && cellule.Colonne == colonne)
      return {centre, QPoint(x + 20, centre.y())};
  }
  return {centre, QPoint(-1, -1)};
}

// The window a click on the grid at that point opens, read (and given to AVisiter, from its own loop) and closed by
// Escape; none within 10 s.
std::optional<TypeFenetreJeuLue> FenetreOuverteParClic(QWidget* AGrille, const QPoint& APoint,
                                                       const std::function<void(QWidget*)>& AVisiter = {}) {
  std::optional<TypeFenetreJeuLue> lue;
  QTimer lecteur;
  QObject::connect(&lecteur, &QTimer::timeout, [&] {
    if (lue) return;
    QWidget* fenetre = QApplication::activeModalWidget();
    lue = LireFenetreJeu(fenetre);
    if (lue && AVisiter) AVisiter(fenetre);
    if (lue)
      QMetaObject::invokeMethod(fenetre, [fenetre] { QTest::keyClick(fenetre, Qt::Key_Escape); },
                                Qt::QueuedConnection);
  });
  lecteur.start(20);
  QTest::mouseClick(AGrille, Qt::LeftButton, {}, APoint);
  QElapsedTimer chrono;
  chrono.start();
  while ((!lue || QApplication::activeModalWidget()) && chrono.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return lue;
}

// The bin under the sets' list, clicked by the mouse: on a set's row it asks before deleting that set; on a
// protocol's row, which holds no set, an error box says that the selection cannot be deleted.
TEST_P(PageDelegations, LaCorbeilleDUneLigneDeProtocoleDitQuElleNeSupprimeRien) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(1200, 700);
  page->show();
  QCoreApplication::processEvents();
  TListeSelec* liste = frame->ListeParametresDelegations;
  QWidget* corbeille = liste->ListeChoix->GetBoutonInterne(TypeBoutonInterne::bPoubelle);
  ASSERT_NE(corbeille, nullptr);
  essai.Boites->Boites->ReponseOui = false;
  const struct {
    int32_t Ligne;
    QStringList Questions;
    QStringList Messages;
  } cas[] = {
      {0, {}, {QzListeSelec_RS_MessageParDefautSuppressionArticleNonSupprimable.Texte()}},
      {1, {u"Confirmez-vous la suppression des paramètres de délégation \"ENT du collège\"?"_s}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Ligne);
    essai.Boites->Boites->Questions.clear();
    essai.Boites->Boites->Messages.clear();
    const int32_t lignes[] = {c.Ligne};
    liste->SetLignesCochees(lignes);
    QCoreApplication::processEvents();
    ASSERT_TRUE(corbeille->isEnabled());
    QTest::mouseClick(corbeille, Qt::LeftButton, {}, corbeille->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(essai.Boites->Boites->Questions, c.Questions);
    EXPECT_EQ(essai.Boites->Boites->Messages, c.Messages);
  }
  EXPECT_NE(essai.Etat.Configuration(essai.Id(0)), nullptr);
}

// A screen reader names the page's two lists as a sighted user reads them: the sets by their group's caption, the
// assignments by the text above them.
TEST_P(PageDelegations, LesListesSeLisentSousLeurGroupeEtLeurLibelle) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  const auto nom = [](TListeSelec* AListe) {
    QAccessibleInterface* lecture = QAccessible::queryAccessibleInterface(AListe->ListeChoix->Grille());
    return lecture && lecture->role() == QAccessible::Table ? lecture->text(QAccessible::Name) : QString();
  };
  EXPECT_EQ(nom(frame->ListeParametresDelegations), FrameAS_DelegationAuthentification_RS_GestionDelegations.Texte());
  EXPECT_EQ(nom(frame->ListeAffectations), FrameAS_DelegationAuthentification_RS_ModeLoginEspaces.Texte());
}

// The gear of each set, clicked where the page draws it, opens its protocol's window with that set's settings, on
// the page that the console's start-up declarations make for a server holding a set of each kind; Escape closes it
// and sends nothing.
TEST_P(PageDelegations, LEngrenageDeChaqueJeuOuvreSaFenetreAvecSesParametres) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(1200, 700);
  page->show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame->LabelServiceNonPropose->isVisible());
  const QHash<QString, QPoint> engrenages = EngrenagesDessines(frame->ListeParametresDelegations);
  QWidget* grille = frame->ListeParametresDelegations->ListeChoix->Grille();
  const QImage image = grille->grab().toImage();

  const struct {
    const char16_t* Nom;
    const char16_t* Titre;
    QString UrlFournisseur;
    const char16_t* LoginDirect;
  } cas[] = {
      {u"ENT du collège", u"Définir une délégation Protocole CAS", u"https://cas.ent.fr/cas"_s,
       u"Autoriser l'authentification par le serveur ORQ, sans interroger le serveur CAS"},
      {u"Annuaire de l'académie", u"Définir une délégation Protocole Ws-Federation",
       essai.Etat.Protocole(daWsFed)->Configurations[0].WsFed.URLMetadataServeur,
       u"Autoriser l'authentification par le Serveur ORQ, sans interroger le serveur Ws-Federation"},
      {u"Fournisseur SAML", u"Définir une délégation Protocole SAML2", u"https://idp.academie.fr/metadata"_s,
       u"Autoriser l'authentification par le Serveur ORQ, sans interroger le serveur Saml"},
  };
  ASSERT_EQ(engrenages.size(), std::size(cas));
  for (const auto& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.Nom).toStdString());
    uint32_t article = 0;
    for (const auto& ligne : frame->Table().Articles())
      if (ligne.FNom == QString::fromUtf16(c.Nom)) article = ligne.FNumero;
    ASSERT_NE(article, 0u);
    ASSERT_TRUE(engrenages.contains(QString::number(article)));
    const QPoint point = engrenages.value(QString::number(article));
    // The glyph is drawn there: not the cell's plain background.
    QSet<QRgb> couleurs;
    for (int dx = -4; dx <= 4; ++dx)
      for (int dy = -4; dy <= 4; ++dy) couleurs << image.pixel(point + QPoint(dx, dy));
    EXPECT_GT(couleurs.size(), 1);

    // Escape closes it, as "Annuler" would.
    const std::optional<TypeFenetreJeuLue> lue = FenetreOuverteParClic(grille, point);
    ASSERT_TRUE(lue) << "pas de fenêtre";
    EXPECT_EQ(lue->Titre, QString::fromUtf16(c.Titre));
    EXPECT_EQ(lue->Nom, QString::fromUtf16(c.Nom));
    EXPECT_EQ(lue->UrlService, u"https://orq.college.fr/orq"_s);
    EXPECT_EQ(lue->UrlFournisseur, c.UrlFournisseur);
    // The SAML and WS-Federation windows name the server's application, not its bare product code.
    EXPECT_EQ(lue->LoginDirect, QString::fromUtf16(c.LoginDirect));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Échap ne ferme pas la fenêtre";
  }
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty()) << essai.Boites->Boites->Messages.join(u'\n').toStdString();
  // Closed without validation, nothing went to the server.
  for (const QString& appel : essai.Etat.Appels) EXPECT_FALSE(appel.startsWith(u"Modifier"_s)) << appel.toStdString();
}

// Each Tab stop of each set's window, opened by its gear, is named for a screen reader by what the window shows beside
// it and read as its kind; the read-only links stay stops, for copying, and read as read-only fields.
TEST_P(PageDelegations, ChaqueArretDesFenetresDesJeuxSeLitNommeEtDeSonGenre) {
  TDelegationsConsoleDeclarees declarees;
  // The sheets' service, as the console registers it at its start: a "?" reads the title of its sheet.
  const bool fichesDeclarees = TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID);
  if (!fichesDeclarees)
    TSingletonDictionnaireExtensions::AjouterExtension(
        IMonsieurFiche::IID, IPtr<IInterface>(CreerInterface<TMonsieurFiche>()->CommeIInterface()));
  const std::shared_ptr<void> retrait(nullptr, [fichesDeclarees](void*) {
    if (!fichesDeclarees) TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  });
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(1200, 700);
  page->show();
  QCoreApplication::processEvents();
  const QHash<QString, QPoint> engrenages = EngrenagesDessines(frame->ListeParametresDelegations);
  QWidget* grille = frame->ListeParametresDelegations->ListeChoix->Grille();
  struct TArretAttendu {
    const char16_t* Objet;
    const char16_t* Nom;
    QAccessible::Role Role;
    bool LectureSeule;
  };
  const struct {
    const char16_t* Jeu;
    std::vector<TArretAttendu> Arrets;
  } fenetres[] = {
      {u"ENT du collège",
       {{u"EditNomDelegation", u"Nom de la délégation :", QAccessible::EditableText, false},
        {u"EditUrlServeurCas", u"URL du serveur CAS", QAccessible::EditableText, false},
        {u"EditUrlAuthServeurCas", u"Lien d'authentification :", QAccessible::EditableText, true},
        {u"EditUrlValidServeurCas", u"Lien de validation :", QAccessible::EditableText, true},
        {u"chkLoginDirect", u"Autoriser l'authentification par le serveur ORQ, sans interroger le serveur CAS",
         QAccessible::CheckBox, false}}},
      {u"Annuaire de l'académie",
       {{u"EditNomDelegation", u"Nom de la délégation :", QAccessible::EditableText, false},
        {u"EditUrlServeurWsFed", u"Url du serveur Ws-Federation", QAccessible::EditableText, false}}},
      {u"Fournisseur SAML",
       {{u"EditNomDelegation", u"Nom de la délégation :", QAccessible::EditableText, false},
        {u"EditUrlServeurSaml", u"Url du serveur Saml", QAccessible::EditableText, false}}},
  };
  for (const auto& f : fenetres) {
    SCOPED_TRACE(QString::fromUtf16(f.Jeu).toStdString());
    uint32_t article = 0;
    for (const auto& ligne : frame->Table().Articles())
      if (ligne.FNom == QString::fromUtf16(f.Jeu)) article = ligne.FNumero;
    ASSERT_TRUE(engrenages.contains(QString::number(article)));
    // Read while the window is open: it goes with its stops once closed.
    QStringList defauts;
    QHash<QString, lecteur_ecran_essai::TArretLu> arrets;
    const auto lue = FenetreOuverteParClic(grille, engrenages.value(QString::number(article)), [&](QWidget* AFenetre) {
      for (lecteur_ecran_essai::TArretLu arret : lecteur_ecran_essai::ArretsTabulation(AFenetre)) {
        const QString objet = arret.Widget->objectName();
        arret.Widget = nullptr;
        arrets.insert(objet, arret);
      }
      defauts = lecteur_ecran_essai::DefautsLecteurEcran(AFenetre);
    });
    ASSERT_TRUE(lue) << "pas de fenêtre";
    EXPECT_GT(arrets.size(), 4);
    EXPECT_EQ(defauts.join(u'\n').toStdString(), "");
    for (const TArretAttendu& attendu : f.Arrets) {
      SCOPED_TRACE(QString::fromUtf16(attendu.Objet).toStdString());
      ASSERT_TRUE(arrets.contains(QString::fromUtf16(attendu.Objet))) << "pas un arrêt de la tabulation";
      const lecteur_ecran_essai::TArretLu arret = arrets.value(QString::fromUtf16(attendu.Objet));
      EXPECT_TRUE(arret.Nom.startsWith(QString::fromUtf16(attendu.Nom))) << arret.Nom.toStdString();
      EXPECT_EQ(arret.Role, attendu.Role);
      EXPECT_EQ(static_cast<bool>(arret.Etat.readOnly), attendu.LectureSeule);
    }
  }
}

// A click on the title of a protocol's row selects it and opens nothing, selected or not; its "+", where the list
// draws it, opens the window of a new set of that protocol.
TEST_P(PageDelegations, SeulLePlusDUnProtocoleOuvreUnNouveauJeu) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(1200, 700);
  page->show();
  QCoreApplication::processEvents();
  int32_t ligne = -1;
  const QList<TypeAffParametreDelegation> lignes = frame->Table().LignesAffichees();
  for (int32_t i = 0; i < lignes.size(); ++i)
    if (lignes[i].EstProtocole() && lignes[i].FProtocole == daWsFed) ligne = i;
  ASSERT_GE(ligne, 0);
  const auto [plus, titre] = PlusEtTitreDessines(frame->ListeParametresDelegations, ligne);
  ASSERT_GE(plus.x(), 0) << "pas de +";
  ASSERT_GE(titre.x(), 0) << "pas de titre";
  QWidget* grille = frame->ListeParametresDelegations->ListeChoix->Grille();
  // A window that would open runs its own loop: a watch notes it and closes it.
  QStringList ouvertes;
  QPointer<QWidget> fermee;
  QTimer guet;
  QObject::connect(&guet, &QTimer::timeout, [&] {
    if (QWidget* fenetre = QApplication::activeModalWidget(); fenetre && fenetre != fermee) {
      fermee = fenetre;
      ouvertes << fenetre->windowTitle();
      QMetaObject::invokeMethod(fenetre, [fenetre] { QTest::keyClick(fenetre, Qt::Key_Escape); },
                                Qt::QueuedConnection);
    }
  });
  guet.start(20);
  for (int clic = 0; clic < 2; ++clic) {
    SCOPED_TRACE(clic == 0 ? "ligne non choisie" : "ligne choisie");
    QTest::mouseClick(grille, Qt::LeftButton, {}, titre);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(frame->ListeParametresDelegations->GetLignesSelectionnees(), std::vector<int32_t>{ligne});
  }
  guet.stop();
  EXPECT_TRUE(ouvertes.isEmpty()) << ouvertes.join(u", "_s).toStdString();
  const std::optional<TypeFenetreJeuLue> lue = FenetreOuverteParClic(grille, plus);
  ASSERT_TRUE(lue) << "pas de fenêtre";
  EXPECT_EQ(lue->Titre, u"Définir une délégation Protocole Ws-Federation"_s);
  EXPECT_TRUE(lue->Nom.isEmpty());
}

// The page at the size the console gives it on a 1024x650 screen shows the sets' list in part. A user selects
// "ENT du collège", scrolls the list down with the wheel and the page's periodic refresh passes: the list stays
// where the user scrolled it, a click on the name of a row further down selects that row, and the gear of
// "Fournisseur SAML", clicked where it is drawn, opens the settings of that set, not of the one selected first.
TEST_P(PageDelegations, LaListeDefileeParLaMoletteAgitSurLaLigneCliquee) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(790, 440);
  page->show();
  QCoreApplication::processEvents();
  TListeSelec* liste = frame->ListeParametresDelegations;
  auto* grille = liste->ListeChoix->Grille();
  const auto articleDe = [frame](const char16_t* ANom) {
    for (const auto& ligne : frame->Table().Articles())
      if (ligne.FNom == QString::fromUtf16(ANom)) return QString::number(ligne.FNumero);
    return QString();
  };
  const QString ent = articleDe(u"ENT du collège"), saml = articleDe(u"Fournisseur SAML");
  QHash<QString, QPoint> engrenages = EngrenagesDessines(liste);
  ASSERT_TRUE(engrenages.contains(ent));
  ASSERT_FALSE(engrenages.contains(saml)) << "la liste montre toutes ses lignes : rien à faire défiler";
  // The name of "ENT du collège", left of its gear.
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint(grille->width() / 2, engrenages.value(ent).y()));
  QCoreApplication::processEvents();
  ASSERT_FALSE(liste->GetLignesSelectionnees().empty());

  for (int cran = 0; cran < 4; ++cran) {
    const QPointF point(grille->width() / 2, grille->height() / 2);
    QWheelEvent molette(point, grille->mapToGlobal(point), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(grille, &molette);
  }
  QCoreApplication::processEvents();
  const int32_t haut = grille->TopRow();
  ASSERT_GT(haut, grille->FixedRows()) << "la molette ne fait pas défiler la liste";
  // What the console's refresh every ten seconds does.
  frame->Actualiser();
  QCoreApplication::processEvents();
  EXPECT_EQ(grille->TopRow(), haut) << "l'actualisation ramène la liste à sa sélection";
  engrenages = EngrenagesDessines(liste);
  ASSERT_TRUE(engrenages.contains(saml));

  const QPoint nomSaml(grille->width() / 2, engrenages.value(saml).y());
  TListeSelec::TypeCelluleSouris cellule;
  ASSERT_TRUE(liste->CelluleSousSouris(nomSaml, cellule));
  QTest::mouseClick(grille, Qt::LeftButton, {}, nomSaml);
  frame->Actualiser();
  QCoreApplication::processEvents();
  EXPECT_EQ(grille->TopRow(), haut);
  EXPECT_EQ(liste->GetLignesSelectionnees(), std::vector<int32_t>{cellule.Ligne});

  const std::optional<TypeFenetreJeuLue> lue = FenetreOuverteParClic(grille, EngrenagesDessines(liste).value(saml));
  ASSERT_TRUE(lue) << "pas de fenêtre";
  EXPECT_EQ(lue->Titre, u"Définir une délégation Protocole SAML2"_s);
  EXPECT_EQ(lue->Nom, u"Fournisseur SAML"_s);
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty()) << essai.Boites->Boites->Messages.join(u'\n').toStdString();
}

// The name field of a protocol's settings window.
TQzEdit* EditNomJeu(QWidget* AFenetre) {
  if (auto* cas = dynamic_cast<TFrameParametresClientCas*>(AFenetre)) return cas->EditNomDelegation;
  if (auto* saml = dynamic_cast<TFrameParametresClientSaml*>(AFenetre)) return saml->EditNomDelegation;
  if (auto* wsFed = dynamic_cast<TFrameParametresClientWsFed*>(AFenetre)) return wsFed->EditNomDelegation;
  return nullptr;
}

// The window's button of that caption, its accelerator mark aside.
QAbstractButton* BoutonFenetre(QWidget* AFenetre, const QString& ACaption) {
  for (auto* bouton : AFenetre->findChildren<QAbstractButton*>())
    if (bouton->isVisible() && bouton->text().remove(u'&') == ACaption) return bouton;
  return nullptr;
}

// The gear of each set, clicked through the real list (which selects the row and reads what signs its metadata),
// opens its window outside any remote call's wait: no call waits beneath it, no wait box covers it; it takes the
// keys typed into its name and closes with its own "Valider" or "Annuler". The trust of a set is read once when it
// is chosen, not again at each refresh of the page while the window is open.
TEST_P(PageDelegations, LaFenetreDeLEngrenageNAttendPasSousUnAppel) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(1200, 700);
  page->show();
  QCoreApplication::processEvents();
  const QHash<QString, QPoint> engrenages = EngrenagesDessines(frame->ListeParametresDelegations);
  QWidget* grille = frame->ListeParametresDelegations->ListeChoix->Grille();

  const struct {
    const char16_t* Nom;
    const char16_t* Bouton;
    const char16_t* Appel;
  } cas[] = {
      {u"Annuaire de l'académie", u"Annuler", nullptr},
      {u"Fournisseur SAML", u"Annuler", nullptr},
      {u"ENT du collège", u"Valider", u"ModifierParametresCas"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.Nom).toStdString());
    uint32_t article = 0;
    TGUID id;
    for (const auto& ligne : frame->Table().Articles())
      if (ligne.FNom == QString::fromUtf16(c.Nom)) {
        article = ligne.FNumero;
        id = ligne.FIdParametres;
      }
    ASSERT_TRUE(engrenages.contains(QString::number(article)));
    const int lecturesAvant = essai.Etat.LecturesConfiance;
    const qsizetype appelsAvant = essai.Etat.Appels.size();

    bool vue = false, appelSousFenetre = true, boiteAttente = true, ferme = false;
    QString saisi;
    QTimer lecteur;
    QObject::connect(&lecteur, &QTimer::timeout, [&] {
      QWidget* fenetre = QApplication::activeModalWidget();
      TQzEdit* nom = EditNomJeu(fenetre);
      if (vue || !nom || !fenetre->isVisible()) return;
      vue = true;
      appelSousFenetre = essai.Console->Attente->AttenteEnCours();
      boiteAttente = false;
      for (QWidget* w : QApplication::topLevelWidgets())
        boiteAttente = boiteAttente || (dynamic_cast<TQzMerePatience*>(w) && w->isVisible());
      // The page's refreshes while the window is open.
      frame->Actualiser();
      frame->Actualiser();
      nom->setFocus();
      nom->selectAll();
      QTest::keyClicks(nom, u"Jeu 2"_s);
      saisi = nom->text();
      QAbstractButton* bouton = BoutonFenetre(fenetre, QString::fromUtf16(c.Bouton));
      if (!bouton) return;
      QTest::mouseClick(bouton, Qt::LeftButton);
      ferme = true;
    });
    lecteur.start(20);
    QTest::mouseClick(grille, Qt::LeftButton, {}, engrenages.value(QString::number(article)));
    QElapsedTimer chrono;
    chrono.start();
    while ((!vue || QApplication::activeModalWidget()) && chrono.elapsed() < 15000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    lecteur.stop();
    ASSERT_TRUE(vue) << "pas de fenêtre";
    EXPECT_FALSE(appelSousFenetre) << "la fenêtre tourne dans l'attente d'un appel";
    EXPECT_FALSE(boiteAttente) << "une boîte d'attente couvre la fenêtre";
    EXPECT_EQ(saisi, u"Jeu 2"_s);
    EXPECT_TRUE(ferme) << "pas de bouton « " << QString::fromUtf16(c.Bouton).toStdString() << " »";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "la fenêtre ne se ferme pas";
    // Read when the set was chosen, once at most (and again after a validation, which may change it).
    EXPECT_LE(essai.Etat.LecturesConfiance - lecturesAvant, c.Appel ? 2 : 1);
    const QStringList appels = essai.Etat.Appels.mid(appelsAvant);
    if (c.Appel) {
      ASSERT_EQ(appels.size(), 1) << appels.join(u'\n').toStdString();
      EXPECT_TRUE(appels.first().startsWith(QString::fromUtf16(c.Appel))) << appels.first().toStdString();
      ASSERT_NE(essai.Etat.Configuration(id), nullptr);
      EXPECT_EQ(essai.Etat.Configuration(id)->Description.Nom, u"Jeu 2"_s);
    } else {
      EXPECT_TRUE(appels.isEmpty()) << appels.join(u'\n').toStdString();
    }
  }
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty()) << essai.Boites->Boites->Messages.join(u'\n').toStdString();
}

// A server that does not offer the delegations: the page says it in French instead of showing empty lists.
TEST_P(PageDelegations, UnServeurSansDelegationLeDit) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false, false);
  ASSERT_TRUE(essai.Connecter());
  const std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  page->resize(1200, 700);
  page->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->LabelServiceNonPropose->isVisible());
  EXPECT_EQ(frame->LabelServiceNonPropose->text(), u"Ce serveur ne propose pas la délégation de l'authentification."_s);
  EXPECT_FALSE(frame->grpDelegations->isVisible());
  EXPECT_FALSE(frame->grpCertificat->isVisible());
  EXPECT_TRUE(essai.Boites->Boites->Messages.isEmpty());
}

// The page shown in a small window, its sets' list scrolled to its end, then the window grown to 1600 by 1000: the
// assignments list shows every protocol column across its width, the sets' list its first rows again.
TEST_P(PageDelegations, LaPageAgrandieMontreToutesLesColonnesEtLesPremieresLignes) {
  TDelegationsConsoleDeclarees declarees;
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  QWidget fenetre;
  auto* disposition = new QVBoxLayout(&fenetre);
  std::unique_ptr<QWidget> page = PageDeLaConsole(essai.Serveur());
  auto* frame = dynamic_cast<TFrameASDelegationAuthentification*>(page.get());
  ASSERT_NE(frame, nullptr);
  disposition->addWidget(page.release());
  fenetre.resize(900, 450);
  fenetre.show();
  QCoreApplication::processEvents();
  TTalmeoListe* jeux = frame->ListeParametresDelegations->ListeChoix->Grille();
  jeux->SetTopRow(jeux->RowCount() - 1);
  QCoreApplication::processEvents();
  ASSERT_GT(jeux->TopRow(), jeux->FixedRows());

  fenetre.resize(1600, 1000);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(jeux->TopRow(), jeux->FixedRows());
  TListeSelec* affectations = frame->ListeAffectations;
  TTalmeoListe* grille = affectations->ListeChoix->Grille();
  // The grid takes the list's width but for its bar and frame, and its last column ends inside it.
  EXPECT_GT(grille->width(), affectations->width() - 40);
  EXPECT_EQ(grille->LeftCol(), grille->FixedCols());
  EXPECT_LE(grille->CellRect(grille->ColCount() - 1, 0, false).Right, grille->width());
  EXPECT_EQ(frame->ColonnesProtocoles(), (QList<TypeDelegationAuthentification>{daCAS, daWsFed, daSAML, daAucune}));
}

// A set that the console cannot edit, or that went from the server, is said instead of a click that does nothing.
TEST_P(PageDelegations, UnJeuSansFenetreOuDisparuEstDit) {
  TConsoleModeleEssai essai(GetParam(), false);
  ASSERT_TRUE(essai.Connecter());
  // The providers of this model give no window.
  essai.CreerModele()->Actualiser();
  TFrameDelegationAuthentificationBvk page(nullptr, essai.Serveur(), nullptr, nullptr, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(), QString());
  const uint32_t article = page.ArticleDuJeu(essai.Id(1));
  ASSERT_NE(article, 0u);
  try {
    page.ConfigurerConfiguration(article);
    ADD_FAILURE() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Les paramètres de la délégation \"Annuaire de l'académie\" (Ws-Federation) ne se modifient pas depuis "
              u"cette console."_s);
  }
  try {
    page.ConfigurerConfiguration(9999);
    ADD_FAILURE() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Cette délégation n'existe plus sur le serveur : la page montre maintenant ses délégations actuelles."_s);
  }
}

TEST(PageDelegationsFamille, UnModeInconnuEstRefuse) {
  try {
    TFrameDelegationAuthentificationBvk page(nullptr, nullptr, nullptr, nullptr, nullptr,
                                             {static_cast<TypeModeDeLogin>(7)}, {}, QString(), QString());
    FAIL() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Mode de login inconnu"_s);
  }
}

// ---- The CAS settings window and the users' identification ----

TEST(FenetreParametresCas, AdressesAcceptees) {
  const struct {
    bool (*Verifier)(const QString&);
    const char16_t* Url;
    bool Acceptee;
  } cas[] = {
      {UrlServeurCasAcceptee, u"", true},
      {UrlServeurCasAcceptee, u"https://cas.ent.fr/cas", true},
      {UrlServeurCasAcceptee, u"HTTP://cas.ent.fr", true},
      {UrlServeurCasAcceptee, u"HTTP:x", false},
      {UrlServeurCasAcceptee, u"https://", false},
      {UrlServeurCasAcceptee, u"ftp://cas.ent.fr", false},
      {UrlLoginCasAcceptee, u"/LOGIN", true},
      {UrlLoginCasAcceptee, u"https://h/cas/login", true},
      {UrlLoginCasAcceptee, u"https://h/cas/connexion", false},
      {UrlLoginCasAcceptee, u"HTTP:login", false},
      {UrlValidationCasAcceptee, u"/samlvalidate", true},
      {UrlValidationCasAcceptee, u"/serviceValidate", false},
      {UrlValidationCasAcceptee, u"https://h/cas/serviceValidate", true},
      {UrlValidationCasAcceptee, u"https://h/cas/proxyValidate", true},
      {UrlValidationCasAcceptee, u"https://h/cas/validate", false},
  };
  for (const auto& c : cas) EXPECT_EQ(c.Verifier(QString::fromUtf16(c.Url)), c.Acceptee) << QString::fromUtf16(c.Url).toStdString();
}

struct TFenetreCasEssai {
  TServiceBoitesMessagesEssai Boites;
  IPtr<TFournisseurInformationsCasBvkSimple> Fournisseur;
  std::unique_ptr<TFrameParametresClientCasBvk> Fenetre;

  explicit TFenetreCasEssai(const TypeParametresCas& AParametres) {
    TypeParametresASDelegation jeu;
    jeu.Nom = AParametres.Nom;
    Fournisseur = CreerInterface<TFournisseurInformationsCasBvkSimple>(jeu, nullptr, nullptr, nullptr);
    Fournisseur->SetParametres(AParametres);
    Fenetre = std::make_unique<TFrameParametresClientCasBvk>(
        nullptr, nullptr, nullptr, IPtr<IFournisseurInformationDelegation>(static_cast<IFournisseurInformationCas*>(Fournisseur.get())));
  }
};

TEST(FenetreParametresCas, AffichageDesParametres) {
  TypeParametresCas parametres;
  parametres.Nom = u"ENT"_s;
  parametres.ParamAuthCas.DirectToutLeTemps = false;
  parametres.ParamAuthCas.DirectPasDeReponse = false;
  TFenetreCasEssai essai(parametres);
  essai.Fenetre->Initialiser(u"Définir une délégation Protocole CAS"_s, nullptr, QString());
  EXPECT_EQ(essai.Fenetre->windowTitle(), u"Définir une délégation Protocole CAS"_s);
  EXPECT_EQ(essai.Fenetre->EditUrlLoginCas->text(), u"/login"_s);
  EXPECT_EQ(essai.Fenetre->EditUrlValidationCas->text(), u"/samlValidate"_s);
  EXPECT_TRUE(essai.Fenetre->rbToutLeTemps->Checked());
  EXPECT_FALSE(essai.Fenetre->rbPasDeReponse->Checked());
  EXPECT_FALSE(essai.Fenetre->pnlSelectModel->isVisibleTo(essai.Fenetre.get()));
  EXPECT_EQ(essai.Fenetre->cbModelesENT->count(), 1);
  EXPECT_EQ(essai.Fenetre->cbModelesENT->itemText(0), u"Configuration manuelle"_s);
  EXPECT_EQ(essai.Fenetre->EditNomDelegation->text(), u"ENT"_s);

  essai.Fenetre->EditUrlLoginCas->setText(u"https://h/cas/connexion"_s);
  EXPECT_FALSE(essai.Fenetre->VerifierSortieUrl(essai.Fenetre->EditUrlLoginCas));
  EXPECT_EQ(essai.Boites.Boites->Messages.last(),
            u"Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par \"/login\""_s);
  essai.Fenetre->EditUrlServeurCas->setText(u"HTTP:x"_s);
  EXPECT_FALSE(essai.Fenetre->VerifierSortieUrl(essai.Fenetre->EditUrlServeurCas));
  EXPECT_EQ(essai.Boites.Boites->Messages.last(), u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_s);
  essai.Fenetre->EditUrlValidationCas->setText(QString());
  EXPECT_TRUE(essai.Fenetre->VerifierSortieUrl(essai.Fenetre->EditUrlValidationCas));
  EXPECT_EQ(essai.Fenetre->EditUrlValidationCas->text(), u"/samlValidate"_s);
}

TEST(FenetreParametresCas, AvertissementDoubleAuthentification) {
  TypeParametresCas parametres;
  parametres.PremierReconnaissance.ModePremiereConnexion = mpcDoubleAuth;
  TFenetreCasEssai essai(parametres);
  essai.Fenetre->Initialiser(QString(), nullptr, QString());
  EXPECT_TRUE(essai.Fenetre->LabelDoubleAuthentification->isVisibleTo(essai.Fenetre.get()));
  EXPECT_TRUE(essai.Fenetre->LabelDoubleAuthentification->text().endsWith(u"le client légér auparavant."_s));
  // The notice sits under the header, the addresses under it; without it they move up and the window shrinks.
  const auto* fenetre = essai.Fenetre.get();
  EXPECT_EQ(fenetre->grpURLCas->y(), fenetre->LabelDoubleAuthentification->geometry().bottom() + 1 + 4);
  const int hauteur = fenetre->height();
  TFenetreCasEssai sansAvis(TypeParametresCas{});
  sansAvis.Fenetre->Initialiser(QString(), nullptr, QString());
  EXPECT_EQ(sansAvis.Fenetre->grpURLCas->y(), sansAvis.Fenetre->PanelEntete->geometry().bottom() + 1 + 4);
  EXPECT_EQ(sansAvis.Fenetre->height(), hauteur - fenetre->LabelDoubleAuthentification->height() - 4);
  EXPECT_GT(sansAvis.Fenetre->height(), sansAvis.Fenetre->BtnOK->geometry().bottom());
}

TEST(FenetreParametresCas, UneAdresseDeServiceNonWebEmpecheLaFermeture) {
  TFenetreCasEssai essai(TypeParametresCas{});
  essai.Fenetre->Initialiser(QString(), nullptr, QString());
  essai.Fenetre->EditNomDelegation->setText(u"ENT du lycée"_s);
  essai.Fenetre->EditUrlServeurCas->setText(u"https://cas.ent.fr/cas"_s);
  essai.Fenetre->EditUrlService->setText(u"HTTPS:orq"_s);
  EXPECT_FALSE(essai.Fenetre->PeutFermerAvecOk());
  essai.Fenetre->EditUrlService->setText(u"https://orq.college.fr"_s);
  EXPECT_TRUE(essai.Fenetre->PeutFermerAvecOk());
  EXPECT_TRUE(essai.Fenetre->CertificatAbandonne());
}

// "+" of CAS: "Valider" with the name, the CAS server or the service address left empty keeps the window open, says
// why in French and puts the cursor in the empty field; filled, it closes.
TEST(FenetreParametresCas, UnNomUnServeurOuUneAdresseVideEmpecheLaFermeture) {
  TFenetreCasEssai essai(TypeParametresCas{});
  essai.Fenetre->Initialiser(QString(), nullptr, QString());
  essai.Fenetre->show();
  TQzEdit* const champs[] = {essai.Fenetre->EditNomDelegation, essai.Fenetre->EditUrlServeurCas,
                             essai.Fenetre->EditUrlService};
  const QString valeurs[] = {u"ENT du lycée"_s, u"https://cas.ent.fr/cas"_s, u"https://orq.lycee.fr/orq"_s};
  for (size_t vide = 0; vide < std::size(champs); ++vide) {
    SCOPED_TRACE(vide);
    for (size_t i = 0; i < std::size(champs); ++i) champs[i]->setText(i == vide ? u"  "_s : valeurs[i]);
    essai.Boites.Boites->Messages.clear();
    QTest::mouseClick(essai.Fenetre->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(essai.Fenetre->isVisible());
    ASSERT_EQ(essai.Boites.Boites->Messages.size(), 1);
    EXPECT_TRUE(essai.Boites.Boites->Messages[0].contains(u"Une délégation CAS a besoin d'un nom"_s))
        << essai.Boites.Boites->Messages[0].toStdString();
    EXPECT_EQ(essai.Fenetre->focusWidget(), champs[vide]);
  }
  champs[2]->setText(valeurs[2]);
  essai.Boites.Boites->Messages.clear();
  EXPECT_TRUE(essai.Fenetre->PeutFermerAvecOk());
  EXPECT_TRUE(essai.Boites.Boites->Messages.isEmpty());
}

TEST(FrameIdentificationCas, LectureEtAffichage) {
  TFrameASConfigClientCasBvkSimple frame(nullptr, u"ORQ"_s);
  TypeParametresCas parametres;
  parametres.PremierReconnaissance.ModePremiereConnexion = mpcDoubleAuth;
  parametres.PremierReconnaissance.NomsAttributs = NomsAttributsParDefaut();
  parametres.ParamAuthCas.UtiliserAttributLogin = true;
  parametres.ParamAuthCas.AttributLogin = u"uid"_s;
  frame.AfficherParametres(parametres);
  EXPECT_EQ(frame.ComboPremiereConnexion->currentIndex(), -1);
  EXPECT_TRUE(frame.PanelInfoAuth->isVisibleTo(&frame));
  frame.EditsCategories[puEleves]->setText(u" b ; a ;;b"_s);
  frame.rbSubject->SetChecked(true);
  EXPECT_FALSE(frame.edNomAttributLogin->isEnabled());
  TypeParametresCas lus;
  frame.RecupererParametres(lus, parametres);
  // A mode the combo does not list stays until an entry is picked.
  EXPECT_EQ(lus.PremierReconnaissance.ModePremiereConnexion, mpcDoubleAuth);
  EXPECT_EQ(lus.PremierReconnaissance.FiltresCategories[puEleves].Valeurs, (QStringList{u"a"_s, u"b"_s}));
  EXPECT_FALSE(lus.ParamAuthCas.UtiliserAttributLogin);
  EXPECT_EQ(lus.ParamAuthCas.AttributLogin, u"uid"_s);
  frame.SurModificationParametres(lus, nullptr);
  EXPECT_EQ(frame.GroupBoxFiltres->title(), u"Personnalisation des valeurs de l'attribut CAS \"categories\""_s);
  frame.ComboPremiereConnexion->setCurrentIndex(1);
  frame.RecupererParametres(lus, parametres);
  EXPECT_EQ(lus.PremierReconnaissance.ModePremiereConnexion, mpcRefuserAcces);
}

// The attribute labels keep their padding, so that their colons line up, and show whole beside edits wide enough
// to read an attribute's name.
TEST(FrameIdentificationCas, LesLibellesAlignesSeLisentEnEntier) {
  TFicheAS_ConfigClientCas fiche(nullptr);
  auto* frame = new TFrameASConfigClientCasBvkSimple(&fiche, u"ORQ"_s);
  fiche.HebergerFrame(frame);
  fiche.show();
  EXPECT_EQ(frame->rbAttributLogin->Caption(), u"Utiliser l'attribut CAS                  :"_s);
  const QStringList attendus{u"Nom                                       :"_s,
                             u"Prénom                                    :"_s,
                             u"Date de naissance                         :"_s,
                             u"Code Postal                               :"_s,
                             u"Profil d'utilisateur                     :"_s};
  QStringList lus;
  for (TQzLabel* libelle : frame->GroupBoxAutresAttributs->findChildren<TQzLabel*>(Qt::FindDirectChildrenOnly)) {
    lus << libelle->text();
    EXPECT_GE(libelle->width(), libelle->fontMetrics().horizontalAdvance(libelle->text()))
        << libelle->text().simplified().toStdString();
  }
  std::sort(lus.begin(), lus.end());
  QStringList tries = attendus;
  std::sort(tries.begin(), tries.end());
  EXPECT_EQ(lus, tries);
  QList<TQzEdit*> edits{frame->edNomAttributLogin};
  for (TQzEdit* edit : frame->EditsAttributs)
    if (edit) edits << edit;
  for (TQzEdit* edit : frame->EditsCategories)
    if (edit) edits << edit;
  for (TQzEdit* edit : edits) {
    EXPECT_GE(edit->width(), 120) << edit->objectName().toStdString();
    EXPECT_LE(edit->geometry().right(), edit->parentWidget()->width()) << edit->objectName().toStdString();
  }
  EXPECT_LE(frame->rbAttributLogin->geometry().right(), frame->edNomAttributLogin->x());
}

TEST(FicheIdentificationCas, LeDialogueMontreLesParametresDonnes) {
  TFicheAS_ConfigClientCas fiche(nullptr);
  auto* frame = new TFrameASConfigClientCasBvkSimple(&fiche, u"ORQ"_s);
  fiche.HebergerFrame(frame);
  TypeParametresCas parametres;
  parametres.PremierReconnaissance.NomsAttributs = NomsAttributsParDefaut();
  parametres.PremierReconnaissance.NomsAttributs[auCategories] = u"profil"_s;
  fiche.SetParametres(parametres);
  EXPECT_EQ(fiche.windowTitle(), u"Identification des utilisateurs"_s);
  EXPECT_EQ(frame->GroupBoxFiltres->title(), u"Personnalisation des valeurs de l'attribut CAS \"profil\""_s);
  EXPECT_EQ(fiche.GetParametres().PremierReconnaissance.NomsAttributs[auCategories], u"profil"_s);
}

}  // namespace

// ---- Certificates made by openssl, chosen on the page and checked by the CAS window ----

namespace {

// A root, then certificates it signs, made by the openssl tool in a folder of their own: for "localhost" with
// serverAuth, for another host, and one whose validity ended in 2020. The stores point at that folder, the root
// approved by the machine and the user.
class CertificatsOpenssl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    DefinirRacinesMagasinsCertificats(Chemin(u"utilisateur"_s), Chemin(u"machine"_s));
    if (!Openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"ac.key"_s, u"-out"_s,
                  u"ac.pem"_s, u"-days"_s, u"3"_s, u"-subj"_s, u"/CN=Autorite essai"_s, u"-addext"_s,
                  u"basicConstraints=critical,CA:TRUE"_s, u"-addext"_s, u"keyUsage=critical,keyCertSign,cRLSign"_s}))
      GTEST_SKIP() << "outil openssl absent";
    Ecrire(u"index.txt"_s, {});
    Ecrire(u"serial"_s, "1000\n");
    Ecrire(u"ac.cnf"_s,
           "[ca]\ndefault_ca=ac\n[ac]\ndatabase=index.txt\nnew_certs_dir=.\ncertificate=ac.pem\nprivate_key=ac.key\n"
           "serial=serial\ndefault_md=sha256\npolicy=politique\ncopy_extensions=none\nunique_subject=no\n"
           "x509_extensions=serveur\n[politique]\ncommonName=supplied\n[serveur]\nbasicConstraints=CA:FALSE\n"
           "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:$ENV::HOTE\n");
    ASSERT_TRUE(Signer(u"localhost"_s, {u"-days"_s, u"3"_s}));
    ASSERT_TRUE(Signer(u"ailleurs.test"_s, {u"-days"_s, u"3"_s}));
    ASSERT_TRUE(Signer(u"expire"_s, {u"-startdate"_s, u"20200101000000Z"_s, u"-enddate"_s, u"20200102000000Z"_s}));
    const IPtr<ICertificat> racine = ChargerCertificatPem(Lire(u"ac.pem"_s));
    OuvrirMagasinCertificats(u"ROOT"_s, true)->Ajouter(racine.get());
    OuvrirMagasinCertificats(u"ROOT"_s, false)->Ajouter(racine.get());
  }
  void TearDown() override { DefinirRacinesMagasinsCertificats(QString(), QString()); }

  QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }
  void Ecrire(const QString& ANom, const QByteArray& AOctets) {
    QFile fichier(Chemin(ANom));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(AOctets);
  }
  QByteArray Lire(const QString& ANom) const {
    QFile fichier(Chemin(ANom));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
  bool Openssl(const QStringList& AArguments, const QString& AHote = QString()) {
    QProcess openssl;
    openssl.setWorkingDirectory(FDossier.path());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(u"HOTE"_s, AHote.isEmpty() ? u"localhost"_s : AHote);
    openssl.setProcessEnvironment(environnement);
    openssl.start(u"openssl"_s, AArguments);
    if (!openssl.waitForFinished(-1)) return false;
    FSortie = openssl.readAllStandardOutput();
    return openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
  }
  // A key, a request and the root's signature: ANom.key, ANom.pem and ANom.p12 (password "x").
  bool Signer(const QString& ANom, const QStringList& ADates) {
    const QString hote = ANom == u"expire"_s ? u"localhost"_s : ANom;
    return Openssl({u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, ANom + u".key"_s, u"-out"_s,
                    ANom + u".csr"_s, u"-subj"_s, u"/CN="_s + hote}) &&
           Openssl(QStringList{u"ca"_s, u"-batch"_s, u"-config"_s, u"ac.cnf"_s, u"-notext"_s, u"-in"_s, ANom + u".csr"_s,
                               u"-out"_s, ANom + u".pem"_s} + ADates, hote) &&
           Openssl({u"pkcs12"_s, u"-export"_s, u"-inkey"_s, ANom + u".key"_s, u"-in"_s, ANom + u".pem"_s, u"-out"_s,
                    ANom + u".p12"_s, u"-passout"_s, u"pass:x"_s});
  }
  IPtr<ICertificat> AvecCle(const QString& ANom) {
    return OuvrirPfx(Lire(ANom + u".p12"_s), TypeMotDePasseOffusque::Create(u"x"_s),
                     TypeOptionStockageClesPriveesPfx::oscUtilisateur, false)
        ->Certificats()
        .first();
  }
  // The SHA-1 thumbprint as openssl prints it.
  QByteArray EmpreinteOpenssl(const QString& ANom) {
    if (!Openssl({u"x509"_s, u"-noout"_s, u"-fingerprint"_s, u"-sha1"_s, u"-in"_s, ANom + u".pem"_s})) return {};
    return QByteArray::fromHex(FSortie.mid(FSortie.indexOf('=') + 1).trimmed().replace(':', ""));
  }

  QTemporaryDir FDossier;
  QByteArray FSortie;
};

}  // namespace

TEST_F(CertificatsOpenssl, LaPageEnvoieLeBonEtRefuseLesAutresEnFrancais) {
  TConsoleModeleEssai essai(true, true);
  essai.Etat.Protocole(daCAS)->Configurations[0].UrlDeService = u"https://localhost/orq"_s;
  ASSERT_TRUE(essai.Connecter());
  essai.Console->Serveur->Assistant<TGestionASDelegationsAuthentification>()->Actualiser();
  TFrameDelegationAuthentificationBvk page(nullptr, essai.Console->Serveur.get(), nullptr, nullptr, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(), QString());
  page.EditObjetCertificat->setText(u"CN=ancien"_s);
  const QByteArray empreinte = essai.Etat.EmpreinteCertificat;
  const struct {
    IPtr<ICertificat> Certificat;
    QString Debut;
  } refus[] = {
      {ChargerCertificatPem(Lire(u"localhost.pem"_s)),
       u"Le certificat ne convient pas car il n'y a pas de clé privée associée."_s},
      {AvecCle(u"expire"_s), u"Le certificat n'est valide que du "_s},
      {AvecCle(u"ailleurs.test"_s),
       u"Le certificat ne convient pas car il ne correspond pas à l'url de service : ENT du collège"_s},
  };
  for (const auto& r : refus) {
    page.ChoisirCertificat = [&] { return r.Certificat; };
    page.btnGestionCertificatClick();
    ASSERT_FALSE(essai.Boites->Boites->Messages.isEmpty());
    EXPECT_TRUE(essai.Boites->Boites->Messages.last().startsWith(r.Debut)) << essai.Boites->Boites->Messages.last().toStdString();
    EXPECT_EQ(page.EditObjetCertificat->text(), u"CN=ancien"_s);
    EXPECT_EQ(essai.Etat.EmpreinteCertificat, empreinte);
  }

  // Imported into the machine's "MY" store, then chosen there: the server gets its SHA-1, and its key file is
  // left to its owner and the servers' group.
  const IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_s, true);
  my->Ajouter(AvecCle(u"localhost"_s).get());
  page.ChoisirCertificat = [&] { return my->Certificats().first(); };
  const qsizetype messages = essai.Boites->Boites->Messages.size();
  page.btnGestionCertificatClick();
  EXPECT_EQ(essai.Boites->Boites->Messages.size(), messages) << essai.Boites->Boites->Messages.last().toStdString();
  EXPECT_EQ(essai.Etat.EmpreinteCertificat, EmpreinteOpenssl(u"localhost"_s));
  EXPECT_EQ(page.EditObjetCertificat->text(), THlpCertificat::ObjetDeCertificat(my->Certificats().first().get()));
  QDirIterator cles(Chemin(u"machine/MY"_s), {u"*.key"_s}, QDir::Files);
  int nombreCles = 0;
  while (cles.hasNext()) {
    const QFileInfo info(cles.next());
    ++nombreCles;
    EXPECT_FALSE(info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::WriteGroup))
        << info.filePath().toStdString();
  }
  EXPECT_EQ(nombreCles, 1);
}

TEST_F(CertificatsOpenssl, LaFenetreCasDemandeAvantDAbandonnerLeCertificat) {
  TypeParametresCas parametres;
  parametres.UrlDeService = u"https://localhost/orq"_s;
  for (const bool oui : {false, true}) {
    TFenetreCasEssai essai(parametres);
    essai.Boites.Boites->ReponseOui = oui;
    essai.Fenetre->Initialiser(QString(), AvecCle(u"localhost"_s), QString());
    essai.Fenetre->EditNomDelegation->setText(u"ENT du lycée"_s);
    essai.Fenetre->EditUrlServeurCas->setText(u"https://cas.ent.fr/cas"_s);
    EXPECT_TRUE(essai.Fenetre->PeutFermerAvecOk());
    EXPECT_TRUE(essai.Boites.Boites->Questions.isEmpty());
    essai.Fenetre->EditUrlService->setText(u"https://ailleurs.test/orq"_s);
    EXPECT_EQ(essai.Fenetre->PeutFermerAvecOk(), oui);
    ASSERT_EQ(essai.Boites.Boites->Questions.size(), 1);
    EXPECT_TRUE(essai.Boites.Boites->Questions[0].startsWith(
        u"L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être utilisé."_s));
    EXPECT_TRUE(essai.Boites.Boites->Questions[0].endsWith(u"Souhaitez-vous continuer?"_s));
    // No puts the address back and keeps the certificate; Yes lets it go.
    EXPECT_EQ(essai.Fenetre->EditUrlService->text(), oui ? u"https://ailleurs.test/orq"_s : u"https://localhost/orq"_s);
    EXPECT_EQ(essai.Fenetre->CertificatAbandonne(), oui);
  }
}


