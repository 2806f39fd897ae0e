// The local copies of the identity providers' documents kept by a file-update manager: the SAML, WS-Federation and
// OpenID Connect settings hand it the addresses to follow and the metadata source's text, read the files it names
// when it tells them a file came, and the instanciators give new settings the collaborators of their unit's slots.

#include "Securite/ImplParametresDelegationOidc.h"
#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/ImplParametresDelegationWsFed.h"
#include "SecuriteEssai.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// A manager that keeps its files in a folder of its own. What it was asked is written down; a document is
// "fetched" only when the test delivers it, as the answer of a real fetch comes later.
class TGestionnaireFichiersEssai : public TObjetInterfacable, public IGestionnaireMiseAjourFichiers {
  ORQ_INTERFACES(TGestionnaireFichiersEssai, TObjetInterfacable, IGestionnaireMiseAjourFichiers)

 public:
  TGestionnaireFichiersEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void EnregistrerFichier(const TGUID& AIdentifiant, const QString& ANomFichier, const QString& AContenu) override {
    Journal << u"Fichier %1 %2"_s.arg(AIdentifiant.EnChaine(), ANomFichier);
    Contenus[ANomFichier] = AContenu;
  }
  void SetUrl(const TGUID& AIdentifiant, const QString& AUrl) override {
    Journal << u"Url %1 %2"_s.arg(AIdentifiant.EnChaine(), AUrl);
  }
  void SetUrls(const TGUID& AIdentifiant, const QStringList& AUrls) override {
    Journal << u"Urls %1 [%2]"_s.arg(AIdentifiant.EnChaine(), AUrls.join(u' '));
  }
  QString GetNomFichier(const TGUID& AIdentifiant) override {
    const auto fichier = Fichiers.find(AIdentifiant);
    return fichier == Fichiers.end() ? QString() : fichier->second;
  }
  void Actualiser(const TGUID& AIdentifiant) override { Journal << u"Actualiser %1"_s.arg(AIdentifiant.EnChaine()); }
  void Retirer(const TGUID& AIdentifiant) override { Journal << u"Retirer %1"_s.arg(AIdentifiant.EnChaine()); }
  void Abonner(INotifMiseAJourFichier* AAbonne) override { Abonnes.append(AAbonne); }
  void Desabonner(INotifMiseAJourFichier* AAbonne) override { Abonnes.removeAll(AAbonne); }

  // The file of an identifier, kept from an earlier run.
  void Garder(const TGUID& AIdentifiant, const QByteArray& ATexte) {
    const QString nom = Dossier.filePath(AIdentifiant.EnChaine() + u".doc"_s);
    QFile fichier(nom);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(ATexte);
    fichier.close();
    Fichiers[AIdentifiant] = nom;
  }
  // The document of an identifier fetched: its file written, then every subscriber told.
  void Livrer(const TGUID& AIdentifiant, const QByteArray& ATexte, bool AAMettreAJour = true) {
    Garder(AIdentifiant, ATexte);
    for (INotifMiseAJourFichier* abonne : QList(Abonnes)) abonne->SurReponse(AIdentifiant, AAMettreAJour);
  }
  void Echouer(const TGUID& AIdentifiant) {
    for (INotifMiseAJourFichier* abonne : QList(Abonnes)) abonne->SurErreur(AIdentifiant, u"injoignable"_s);
  }
  QStringList Vider() { return std::exchange(Journal, {}); }

  QTemporaryDir Dossier;
  QStringList Journal;
  std::map<QString, QString> Contenus;
  std::map<TGUID, QString> Fichiers;
  QList<INotifMiseAJourFichier*> Abonnes;
};

class TSourceMetadataEssai : public TObjetInterfacable, public ISourceMetadataDelegation {
  ORQ_INTERFACES(TSourceMetadataEssai, TObjetInterfacable, ISourceMetadataDelegation)

 public:
  TSourceMetadataEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QString GetTexte() override { return u"<EntityDescriptor entityID=\"https://orq.essai\"/>"_s; }
};

const QByteArray MetadataSamlEssai =
    "<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
    "xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" entityID=\"https://idp.essai\">\n"
    "  <IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">\n"
    "    <SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
    "Location=\"https://idp.essai/login\"/>\n"
    "    <s2:Attribute Name=\"urn:mail\" FriendlyName=\"Courriel\"/>\n"
    "  </IDPSSODescriptor>\n</EntityDescriptor>\n";

class MiseAJourFichiersDelegation : public ::testing::Test {
 protected:
  void TearDown() override {
    TInstanciateurParametresDelegationSaml::DefinirCollaborateurs(nullptr, nullptr);
    TInstanciateurParametresDelegationWsFed::DefinirCollaborateurs(nullptr, nullptr);
    TInstanciateurParametresDelegationOidc::DefinirCollaborateurs(nullptr, nullptr);
  }
  // New settings of a class, made by the instanciator its meta-information declares.
  template <class TInstanciateur, class TParametres>
  IPtr<IParametresDelegationAuthentification> Instancier(const QString& ANom = u"Fournisseur"_s) {
    return CreerInterface<TInstanciateur>(TParametres::StaticClass())->Instancier(IdEssai, ANom, SourceEssai);
  }
  IPtr<IParametresDelegationAuthentificationSaml> Saml() {
    return Supports<IParametresDelegationAuthentificationSaml>(
        Instancier<TInstanciateurParametresDelegationSaml, TParametresDelegationSaml>());
  }
  IPtr<IParametresDelegationAuthentificationWsFed> WsFedSansNom() {
    return Supports<IParametresDelegationAuthentificationWsFed>(
        Instancier<TInstanciateurParametresDelegationWsFed, TParametresDelegationWsFed>(QString()));
  }
  IPtr<IGestionnaireMiseAjourFichiers> CommeGestionnaire() const {
    return IPtr<IGestionnaireMiseAjourFichiers>(Gestionnaire.get());
  }
  IPtr<TGestionnaireFichiersEssai> Gestionnaire = CreerInterface<TGestionnaireFichiersEssai>();
  IPtr<ISourceMetadataDelegation> Source{CreerInterface<TSourceMetadataEssai>().get()};
  const QString Id = IdEssai.EnChaine();
};

}  // namespace

// Made with the unit's collaborators, SAML settings subscribe to the manager and hand it the source's text; a new
// address is followed, reads "pending" until its file comes, and the file that comes is read; a file that did not
// change only confirms the contact; an error or another identifier changes nothing; the settings unsubscribe as
// they go.
TEST_F(MiseAJourFichiersDelegation, LesParametresSamlSuiventLeurMetadataParLeGestionnaire) {
  TInstanciateurParametresDelegationSaml::DefinirCollaborateurs(Source, CommeGestionnaire());
  {
    const auto saml = Saml();
    ASSERT_TRUE(saml);
    EXPECT_EQ(Gestionnaire->Abonnes.size(), 1);
    EXPECT_EQ(Gestionnaire->Vider(), QStringList{u"Fichier %1 saml_%1.xml"_s.arg(Id)});
    EXPECT_EQ(Gestionnaire->Contenus[u"saml_%1.xml"_s.arg(Id)], Source->GetTexte());
    saml->SetURLMetadataServeur(u"https://idp.essai/metadata"_s);
    EXPECT_EQ(saml->GetServeurContacte(), scs_EnCours);
    EXPECT_EQ(Gestionnaire->Vider(),
              (QStringList{u"Urls %1 [https://idp.essai/metadata]"_s.arg(Id), u"Actualiser %1"_s.arg(Id)}));
    Gestionnaire->Livrer(TGUID::Nouveau(), MetadataSamlEssai);
    EXPECT_EQ(saml->GetServeurContacte(), scs_EnCours);
    Gestionnaire->Echouer(IdEssai);
    EXPECT_EQ(saml->GetServeurContacte(), scs_EnCours);
    Gestionnaire->Livrer(IdEssai, MetadataSamlEssai);
    EXPECT_EQ(saml->GetServeurContacte(), scs_Contacte);
    EXPECT_EQ(saml->GetUrlLogin(), u"https://idp.essai/login"_s);
    EXPECT_EQ(saml->GetClaims(), (TypeListeClaims{{u"urn:mail"_s, u"Courriel"_s}}));
    // Fetched again unchanged: the file is not read again, the contact is confirmed.
    Gestionnaire->Livrer(IdEssai, "illisible", false);
    EXPECT_EQ(saml->GetUrlLogin(), u"https://idp.essai/login"_s);
    EXPECT_EQ(saml->GetServeurContacte(), scs_Contacte);
    saml->SetURLMetadataServeur(QString());
    EXPECT_EQ(Gestionnaire->Vider(), QStringList{u"Urls %1 []"_s.arg(Id)});
    EXPECT_EQ(saml->GetServeurContacte(), scs_Inconnu);
  }
  EXPECT_TRUE(Gestionnaire->Abonnes.isEmpty());
}

// Read from XML, SAML settings tell the manager their address and read the file it already keeps; a copy hands
// it the source's text, has the copied address followed and fetched, and reads the file it names.
TEST_F(MiseAJourFichiersDelegation, LaLectureEtLaCopieSamlPrennentLeFichierDuGestionnaire) {
  TInstanciateurParametresDelegationSaml::DefinirCollaborateurs(Source, CommeGestionnaire());
  const auto saml = Saml();
  Gestionnaire->Garder(IdEssai, MetadataSamlEssai);
  Gestionnaire->Vider();
  TXmlEssai xml;
  const auto source = CreerInterface<TParametresDelegationSaml>(IdEssai, u"Autre"_s, SourceEssai, nullptr);
  source->SetURLMetadataServeur(u"https://idp.essai/metadata"_s);
  source->EcrireXml(xml.Racine(), true);
  ASSERT_TRUE(saml->GetUrlLogin().isEmpty());
  saml->LireXml(xml.Racine(), 1);
  EXPECT_EQ(Gestionnaire->Vider(), QStringList{u"Url %1 https://idp.essai/metadata"_s.arg(Id)});
  EXPECT_EQ(saml->GetUrlLogin(), u"https://idp.essai/login"_s);
  Gestionnaire->Garder(IdEssai, "");
  saml->CopierDepuis(static_cast<IParametresDelegationAuthentificationSaml*>(source.get()));
  EXPECT_EQ(Gestionnaire->Vider(),
            (QStringList{u"Fichier %1 saml_%1.xml"_s.arg(Id), u"Urls %1 [https://idp.essai/metadata]"_s.arg(Id),
                         u"Actualiser %1"_s.arg(Id)}));
  // The copy read the file the manager names now.
  EXPECT_EQ(saml->GetServeurContacte(), scs_Erreur);
  EXPECT_TRUE(saml->GetUrlLogin().isEmpty());
}

// WS-Federation settings follow their metadata address the same way; deleted, they are forgotten by the manager
// and their local copy goes.
TEST_F(MiseAJourFichiersDelegation, LesParametresWsFedSuiventLeurMetadataEtPartentAvecLeurFichier) {
  TInstanciateurParametresDelegationWsFed::DefinirCollaborateurs(Source, CommeGestionnaire());
  {
    const auto wsFed = WsFedSansNom();
    ASSERT_TRUE(wsFed);
    EXPECT_EQ(wsFed->GetNom(), u"ADFS"_s);
    EXPECT_EQ(Gestionnaire->Abonnes.size(), 1);
    EXPECT_EQ(Gestionnaire->Vider(), QStringList{u"Fichier %1 federationmetadata_%1.xml"_s.arg(Id)});
    TypeParamAuthWsFed param = wsFed->GetParamAuthWsFed();
    param.URLMetadataServeur = u"https://adfs.essai/FederationMetadata.xml"_s;
    wsFed->SetParamAuthWsFed(param);
    EXPECT_EQ(wsFed->GetServeurContacte(), scs_EnCours);
    EXPECT_EQ(Gestionnaire->Vider(), (QStringList{u"Urls %1 [https://adfs.essai/FederationMetadata.xml]"_s.arg(Id),
                                                  u"Actualiser %1"_s.arg(Id)}));
    // The same address again asks nothing more.
    wsFed->SetParamAuthWsFed(param);
    EXPECT_TRUE(Gestionnaire->Vider().isEmpty());
    Gestionnaire->Livrer(IdEssai, "pas des metadata");
    EXPECT_EQ(wsFed->GetServeurContacte(), scs_Erreur);
    Gestionnaire->Livrer(IdEssai, "pas des metadata", false);
    EXPECT_EQ(wsFed->GetServeurContacte(), scs_Contacte);
    const QString fichier = Gestionnaire->GetNomFichier(IdEssai);
    ASSERT_TRUE(QFile::exists(fichier));
    wsFed->Supprimer();
    EXPECT_EQ(Gestionnaire->Vider(), QStringList{u"Retirer %1"_s.arg(Id)});
    EXPECT_FALSE(QFile::exists(fichier));
  }
  EXPECT_TRUE(Gestionnaire->Abonnes.isEmpty());
}

// OpenID Connect settings hand the source's text as both of their files, follow the discovery address, and once
// the discovery document came, follow the key set it names under their second identifier; the key set that comes
// is read.
TEST_F(MiseAJourFichiersDelegation, LesParametresOidcSuiventLaDecouvertePuisLeJeuDeCles) {
  TInstanciateurParametresDelegationOidc::DefinirCollaborateurs(Source, CommeGestionnaire());
  const IPtr<IParametresDelegationAuthentification> parametres =
      Instancier<TInstanciateurParametresDelegationOidc, TParametresDelegationOidc>();
  auto* oidc = dynamic_cast<TParametresDelegationOidc*>(static_cast<IParametresDelegationAuthentificationOidc*>(
      Supports<IParametresDelegationAuthentificationOidc>(parametres).get()));
  ASSERT_NE(oidc, nullptr);
  const QString jwks = oidc->GetIdJwks().EnChaine();
  EXPECT_EQ(Gestionnaire->Vider(),
            (QStringList{u"Fichier %1 oidc_%1.json"_s.arg(Id), u"Fichier %2 oidc_jwks_%1.json"_s.arg(Id, jwks)}));
  oidc->SetURLWellKnown(u"https://op.essai/.well-known/openid-configuration"_s);
  EXPECT_EQ(oidc->GetServeurContacte(), scs_EnCours);
  EXPECT_EQ(Gestionnaire->Vider(),
            (QStringList{u"Urls %1 [https://op.essai/.well-known/openid-configuration]"_s.arg(Id),
                         u"Actualiser %1"_s.arg(Id)}));
  Gestionnaire->Livrer(IdEssai, "{\"issuer\":\"https://op.essai\",\"jwks_uri\":\"https://op.essai/jwks\"}");
  EXPECT_EQ(oidc->GetServeurContacte(), scs_Contacte);
  EXPECT_EQ(oidc->GetIssuer(), u"https://op.essai"_s);
  EXPECT_EQ(Gestionnaire->Vider(),
            (QStringList{u"Urls %1 [https://op.essai/jwks]"_s.arg(jwks), u"Actualiser %1"_s.arg(jwks)}));
  EXPECT_TRUE(oidc->GetJwks().isEmpty());
  Gestionnaire->Livrer(oidc->GetIdJwks(),
                       "{\"keys\":[{\"kty\":\"RSA\",\"kid\":\"k1\",\"use\":\"sig\",\"alg\":\"RS256\","
                       "\"n\":\"0vx7agoebGcQSuuPiLJXZptN9nndrQmbXEps2aiAFbWhM78LhWx4cbbfAAtVT86zwu1RK7aPFFxuhDR1L6tSoc_"
                       "BJECPebWKRXjBZCiFV4n3oknjhMstn64tZ_2W-5JsGY4Hc5n9yBXArwl93lqt7_RN5w6Cf0h4QyQ5v-65YGjQR0_FDW2Q"
                       "vzqY368QQMicAtaSqzs8KJZgnYb9c7d0zgdAZHzu6qMQvRL5hajrn1n91CbOpbISD08qNLyrdkt-bFTWhAI4vMQFh6WeZu"
                       "0fM4lFd2NcRwr3XPksINHaQ-G_xBniIqbw0Ls1jF44-csFCur-kEgU8awapJzKnqDKgw\","
                       "\"e\":\"AQAB\"}]}");
  EXPECT_EQ(oidc->GetJwks().size(), 1);
}
