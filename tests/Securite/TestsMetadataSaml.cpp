// The SAML identity provider's metadata reader, the SAML delegation settings and their service-provider part;
// signed metadata made by xmlsec1 with an openssl-made certificate.
#include "SecuriteEssai.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/ImplParametresDelegationOidc.h"
#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/InterpreteurMetadataSaml.h"
#include "Reseau/Certificats/Certificat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// Exercises the reading of an identity provider's SAML metadata and the settings object that keeps
// the provider's address, sign-in flags and read results. Small string builders assemble a
// document from a fixed opening, descriptors and a closing tag. The fixture writes it into a
// temporary folder and gives the path to the interpreter, while other tests hand over the bytes
// directly. Key and certificate come from the external openssl tool, so the tests that need them
// are skipped when it cannot run. The settings tests then check the initial state, copying, the
// XML and binary forms, and the service-provider descriptor.
const QString DebutMetadata =
    u"<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
    "xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
    "entityID=\"https://idp.essai\">\n"_s;
const QString FinMetadata = u"</EntityDescriptor>\n"_s;

// Both values go in by a single arg call, so a percent sign followed by a digit in the content is
// not taken for a placeholder. Nothing is escaped: the content must already be XML.
QString Descripteur(const QString& AProtocoles, const QString& AContenu) {
  return u"  <IDPSSODescriptor protocolSupportEnumeration=\"%1\">\n%2  </IDPSSODescriptor>\n"_s.arg(AProtocoles,
                                                                                                  AContenu);
}
// ALiaison is only the last part of the binding's URN: "HTTP-Redirect" gives
// "urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect".
QString Sso(const QString& ALiaison, const QString& AUrl) {
  return u"    <SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:%1\" Location=\"%2\"/>\n"_s.arg(
      ALiaison, AUrl);
}
// An empty AUsage leaves the use attribute out altogether instead of writing an empty one. ADer
// may be any bytes, since they are encoded here: a plain text gives valid Base64 that is not a
// certificate, which the status test relies on.
QString Cle(const QString& AUsage, const QByteArray& ADer) {
  return u"    <KeyDescriptor%1><ds:KeyInfo><ds:X509Data><ds:X509Certificate>\n%2\n"
         "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></KeyDescriptor>\n"_s.arg(
             AUsage.isEmpty() ? QString() : u" use=\"%1\""_s.arg(AUsage), QString::fromLatin1(ADer.toBase64()));
}
// The reader returns Name as the claim's Uri and FriendlyName as its Description, the text claims
// are sorted by.
QString Attribut(const QString& ANom, const QString& ADescription) {
  return u"    <s2:Attribute Name=\"%1\" FriendlyName=\"%2\"/>\n"_s.arg(ANom, ADescription);
}
const QString Saml2 = u"urn:oasis:names:tc:SAML:2.0:protocol"_s;

// A folder with a root made by openssl and the metadata files of the tests.
class MetadataSaml : public ::testing::Test {
 protected:
  // Runs before each test, so each gets its own folder, key and certificate. A missing openssl
  // does not fail here: it leaves FOpenssl false and each test decides whether it can go on.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // The nodes option leaves the private key without a passphrase, so xmlsec1 can later sign with
    // it unattended. The file names are relative to the folder passed as last argument.
    FOpenssl = ExecuterOutil(u"openssl"_s,
                             {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, u"idp.key"_s,
                              u"-out"_s, u"idp.pem"_s, u"-days"_s, u"3"_s, u"-subj"_s, u"/CN=idp.essai"_s},
                             FDossier.path())
                   .has_value();
    // The encoded bytes serve twice: Cle embeds them in the documents, and the first test compares
    // them with what the reader returns.
    if (FOpenssl) FDer = ChargerCertificatPem(Lire(u"idp.pem"_s))->Encodage();
  }
  QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }
  // A file that cannot be opened gives an empty array, not a failure, so the caller has to check
  // the content.
  QByteArray Lire(const QString& ANom) const {
    QFile fichier(Chemin(ANom));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
  // Opening with WriteOnly empties an existing file, so a short document written after a long one
  // under the same name keeps no tail of it. The file is closed when the local object goes, before
  // the caller uses the returned path.
  QString Ecrire(const QString& ANom, const QByteArray& AOctets) {
    QFile fichier(Chemin(ANom));
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(AOctets);
    return Chemin(ANom);
  }
  // Takes the path through the file on disk, unlike InterpreterOctets. The address goes along as
  // the second argument, which matters to the status when no file is named.
  TResultatInterpretation Lire(const QString& ANom, const QString& ATexte) {
    return TInterpreteurMetadataSaml::Interpreter(Ecrire(ANom, ATexte.toUtf8()), u"https://idp.essai/metadata"_s);
  }

  // Removes the folder and its files when the fixture is destroyed, at the end of each test.
  QTemporaryDir FDossier;
  bool FOpenssl = false;
  QByteArray FDer;
};

}  // namespace

TEST_F(MetadataSaml, LePremierDescripteurSaml2EstLu) {
  if (!FOpenssl) GTEST_SKIP() << "outil openssl absent";
  const QString texte =
      DebutMetadata +
      Descripteur(u"urn:oasis:names:tc:SAML:1.1:protocol"_s, Sso(u"HTTP-Redirect"_s, u"https://saml1/login"_s)) +
      Descripteur(u"urn:oasis:names:tc:SAML:1.1:protocol "_s + Saml2,
                  Cle(u"signing"_s, FDer) + Cle(QString(), FDer) + Cle(u"encryption"_s, FDer) + Cle(u"signing"_s, FDer) +
                      Sso(u"HTTP-POST"_s, u"https://idp/post"_s) + Sso(u"HTTP-Redirect"_s, u"https://idp/login"_s) +
                      Attribut(u"urn:b"_s, u"b"_s) + Attribut(u"urn:A"_s, u"A"_s) + Attribut(u"urn:a"_s, u"a"_s)) +
      Descripteur(Saml2, Sso(u"HTTP-Redirect"_s, u"https://second/login"_s)) + FinMetadata;
  const TResultatInterpretation r = Lire(u"idp.xml"_s, texte);
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Contacte) << r.Raison.toStdString();
  // The HTTP-POST service comes first in the descriptor, yet the address taken is that of
  // HTTP-Redirect.
  EXPECT_EQ(r.UrlLogin, u"https://idp/login"_s);
  // Four keys go in with the same bytes: signing, no use, encryption, signing. Two come out,
  // matching the two marked for signing, so identical certificates are not merged.
  ASSERT_EQ(r.CertificatsSignature.size(), 2);
  EXPECT_EQ(r.CertificatsSignature[0]->Encodage(), FDer);
  // The document gives b, A, a; the order of code units gives A (65), a (97), b (98).
  EXPECT_EQ(r.Claims, (TypeListeClaims{{u"urn:A"_s, u"A"_s}, {u"urn:a"_s, u"a"_s}, {u"urn:b"_s, u"b"_s}}));
}

// Claims come out in the ordinal order of their descriptions (UTF-16 code units), those of equal descriptions in
// document order, however long the prefix the descriptions share and wherever they end.
TEST(MetadataSamlClaims, OrdreDesDescriptions) {
  // Each case pairs the descriptions in document order with the order expected. Digits compare as
  // characters, not as numbers: "attribut10" comes before "attribut9" because 1 sorts before 9.
  // U+1D538 is stored as the surrogates D835 DD38, so it follows U+4E2D.
  const struct {
    std::vector<QString> Descriptions;
    std::vector<QString> Attendues;
  } cas[] = {
      {{u"b"_s, u"A"_s, u"a"_s}, {u"A"_s, u"a"_s, u"b"_s}},
      {{u"attribut10"_s, u"attribut9"_s, u"attribut1"_s, u"attribut"_s, u"attribut100"_s, u"attribut1000000"_s,
        u"attribut1000001"_s, u"attribut0999999"_s},
       {u"attribut"_s, u"attribut0999999"_s, u"attribut1"_s, u"attribut10"_s, u"attribut100"_s, u"attribut1000000"_s,
        u"attribut1000001"_s, u"attribut9"_s}},
      // Past the shared prefix and the four units after it, only the rest decides.
      {{u"courriel-principal-zz"_s, u"courriel-principal-za"_s, u"courriel-principal-z"_s, u"courriel-prin"_s},
       {u"courriel-prin"_s, u"courriel-principal-z"_s, u"courriel-principal-za"_s, u"courriel-principal-zz"_s}},
      // Capitals before small letters, accented letters after ASCII, a text outside the basic plane after both.
      {{u"\U0001D538"_s, u"Élève"_s, u"eleve"_s, u"Eleve"_s, u"\u4E2D"_s, u""_s, u"E"_s},
       {u""_s, u"E"_s, u"Eleve"_s, u"eleve"_s, u"Élève"_s, u"\u4E2D"_s, u"\U0001D538"_s}},
      {{u"même"_s, u"même"_s, u"même"_s}, {u"même"_s, u"même"_s, u"même"_s}},
  };
  for (const auto& c : cas) {
    QString attributs;
    // The name carries the description's position in the document: the third becomes "urn:2". The
    // checks below use it to tell where each sorted claim came from.
    for (size_t i = 0; i < c.Descriptions.size(); ++i)
      attributs += Attribut(u"urn:%1"_s.arg(i), c.Descriptions[i]);
    // These documents hold no certificate and are read from memory, so this test needs neither
    // openssl nor the fixture.
    const TResultatInterpretation r =
        TInterpreteurMetadataSaml::InterpreterOctets((DebutMetadata + Descripteur(Saml2, attributs) + FinMetadata).toUtf8());
    ASSERT_EQ(r.ServeurWsFedContacte, scs_Contacte) << r.Raison.toStdString();
    // A claim with an empty description still counts, as in the case that holds one; only a
    // missing FriendlyName is an error. The assertion ends the whole test, not just the case,
    // before the claims are walked through.
    ASSERT_EQ(r.Claims.size(), static_cast<qsizetype>(c.Attendues.size()));
    std::vector<QString> obtenues;
    for (const TypeClaim& claim : r.Claims) {
      obtenues.push_back(claim.Description);
      // Each claim keeps its own name.
      const qsizetype index = claim.Uri.mid(4).toLongLong();
      EXPECT_EQ(c.Descriptions[static_cast<size_t>(index)], claim.Description);
    }
    EXPECT_EQ(obtenues, c.Attendues);
    // Equal descriptions keep the document's order.
    for (qsizetype i = 1; i < r.Claims.size(); ++i) {
      // Looking at neighbours is enough, since sorting brings equal descriptions together. The
      // last case must give urn:0, urn:1, urn:2, which a sort that is not stable could shuffle.
      if (r.Claims[i].Description == r.Claims[i - 1].Description) {
        EXPECT_LT(r.Claims[i - 1].Uri.mid(4).toInt(), r.Claims[i].Uri.mid(4).toInt());
      }
    }
  }
}

TEST_F(MetadataSaml, StatutsDeLecture) {
  if (!FOpenssl) GTEST_SKIP() << "outil openssl absent";
  // With no file name, the address decides: none means nothing was ever asked, hence unknown,
  // while an address without its local file is an error. A named file that does not exist is an
  // error even without an address.
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(QString(), QString()).ServeurWsFedContacte, scs_Inconnu);
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(QString(), u"https://idp"_s).ServeurWsFedContacte, scs_Erreur);
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(Chemin(u"absent.xml"_s), QString()).ServeurWsFedContacte,
            scs_Erreur);
  // Each case gives the document, the status expected, and what must remain of the login address
  // and the signing certificates. Status and content are checked apart because an error may still
  // come with partial results.
  const struct {
    QString Texte;
    TypeStatutContactServeur Statut;
    QString UrlLogin;
    qsizetype Certificats;
  } cas[] = {
      // HTTP-POST only: no login address, still read.
      {DebutMetadata + Descripteur(Saml2, Sso(u"HTTP-POST"_s, u"https://idp/post"_s)) + FinMetadata, scs_Contacte,
       QString(), 0},
      // No SAML 2 descriptor: read, empty.
      {DebutMetadata + Descripteur(u"autre"_s, Sso(u"HTTP-Redirect"_s, u"https://x"_s)) + FinMetadata, scs_Contacte,
       QString(), 0},
      // A FriendlyName missing: an error, with what was read before it.
      {DebutMetadata +
           Descripteur(Saml2, Sso(u"HTTP-Redirect"_s, u"https://idp/login"_s) + Cle(u"signing"_s, FDer) +
                                  u"    <s2:Attribute Name=\"urn:x\"/>\n"_s) +
           FinMetadata,
       scs_Erreur, u"https://idp/login"_s, 1},
      // A certificate that is not Base64, or not a certificate.
      {DebutMetadata + Descripteur(Saml2, Cle(u"signing"_s, "pas un certificat")) + FinMetadata, scs_Erreur, QString(), 0},
      {DebutMetadata +
           Descripteur(Saml2, u"<KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>"
                              "%%%</ds:X509Certificate></ds:X509Data></ds:KeyInfo></KeyDescriptor>"_s) +
           FinMetadata,
       scs_Erreur, QString(), 0},
      // Not XML, a document type with an entity, a nesting beyond the engine's bound.
      {u"pas du XML"_s, scs_Erreur, QString(), 0},
      {u"<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><m>&e;</m>"_s, scs_Erreur,
       QString(), 0},
      {u"<a>"_s.repeated(100000) + u"</a>"_s.repeated(100000), scs_Erreur, QString(), 0},
  };
  for (const auto& c : cas) {
    const TResultatInterpretation r = Lire(u"idp.xml"_s, c.Texte);
    // A failed expectation lets the remaining cases run. The text shown is cut to 300 characters
    // because the nested document alone has 700,000: 100,000 times the 3 of the opening tag and
    // the 4 of the closing one.
    EXPECT_EQ(r.ServeurWsFedContacte, c.Statut) << c.Texte.left(300).toStdString();
    EXPECT_EQ(r.UrlLogin, c.UrlLogin);
    EXPECT_EQ(r.CertificatsSignature.size(), c.Certificats);
  }
}

// A document signed by xmlsec1 reads; the same with one byte changed does not.
TEST_F(MetadataSaml, UneSignatureXmlsec1EstVerifiee) {
  if (!FOpenssl) GTEST_SKIP() << "outil openssl absent";
  // A template for xmlsec1, which fills in the empty DigestValue, SignatureValue and X509Data. The
  // empty reference URI stands for the whole document, and the enveloped-signature transform takes
  // the signature itself out before the digest is computed; otherwise writing the signature would
  // change what it covers.
  const QString signature =
      u"  <Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
      "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>\n"_s;
  Ecrire(u"modele.xml"_s, (DebutMetadata + signature +
                           Descripteur(Saml2, Sso(u"HTTP-Redirect"_s, u"https://idp/login"_s) + Cle(u"signing"_s, FDer) +
                                                  Attribut(u"urn:uid"_s, u"uid"_s)) +
                           FinMetadata)
                              .toUtf8());
  // The key is followed by its certificate so that xmlsec1 can put the latter into X509Data. Any
  // failure of the tool skips the test.
  if (!ExecuterOutil(u"xmlsec1"_s,
                     {u"--sign"_s, u"--privkey-pem"_s, u"idp.key,idp.pem"_s, u"--output"_s, u"signe.xml"_s,
                      u"modele.xml"_s},
                     FDossier.path()))
    GTEST_SKIP() << "outil xmlsec1 absent";
  const QByteArray signe = Lire(u"signe.xml"_s);
  // The template holds only the self-closed SignatureValue, so an opening tag shows that a value
  // was written. An empty array from an unreadable file also stops here.
  ASSERT_TRUE(signe.contains("<SignatureValue>"));
  const TResultatInterpretation r = TInterpreteurMetadataSaml::InterpreterOctets(signe);
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Contacte) << r.Raison.toStdString();
  EXPECT_EQ(r.UrlLogin, u"https://idp/login"_s);
  EXPECT_EQ(r.Claims.size(), 1);

  QByteArray altere = signe;
  // The address lies in the signed content, so the digest no longer matches while the document
  // remains well-formed XML.
  altere.replace("https://idp/login", "https://pirate/login");
  const TResultatInterpretation refus = TInterpreteurMetadataSaml::InterpreterOctets(altere);
  EXPECT_EQ(refus.ServeurWsFedContacte, scs_Erreur);
  // A refused signature gives back nothing of the content, whereas a missing FriendlyName keeps
  // what was read before it.
  EXPECT_TRUE(refus.UrlLogin.isEmpty());
  EXPECT_TRUE(refus.Raison.startsWith(u"La signature du document XML n'est pas valide : "_s)) << refus.Raison.toStdString();
  // A signature that names another element than the root is not taken.
  QByteArray ailleurs = signe;
  // The text must match the Reference tag exactly as the template wrote it. If it were not found,
  // the bytes would remain those accepted above and the expectation would fail.
  ailleurs.replace("<Reference URI=\"\">", "<Reference URI=\"#autre\">");
  EXPECT_EQ(TInterpreteurMetadataSaml::InterpreterOctets(ailleurs).ServeurWsFedContacte, scs_Erreur);
}

// ---- The settings ----

namespace {

// Hands the settings a fixed list of addresses, from which they build the service-provider
// descriptor.
class TUrlsSecondairesEssai : public TObjetInterfacable, public IFournisseurUrlSecondaires {
  ORQ_INTERFACES(TUrlsSecondairesEssai, TObjetInterfacable, IFournisseurUrlSecondaires)

 public:
  explicit TUrlsSecondairesEssai(QStringList AUrls)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FUrls(std::move(AUrls)) {}
  QStringList GetUrls() override { return FUrls; }

 private:
  QStringList FUrls;
};

// The null arguments leave the settings on their own: setting an address then starts no fetch and
// the status stays unknown instead of pending. By default there are no secondary addresses either.
IPtr<TParametresDelegationSaml> SamlEssai(const IPtr<IFournisseurUrlSecondaires>& AUrls = nullptr) {
  return CreerInterface<TParametresDelegationSaml>(IdEssai, u"Fournisseur SAML"_s, SourceEssai, nullptr, nullptr, nullptr,
                                                   AUrls);
}

}  // namespace

TEST(ParametresDelegationSaml, EtatInitialEtAdresse) {
  const auto saml = SamlEssai();
  EXPECT_EQ(saml->GetProtocole(), daSAML);
  EXPECT_EQ(saml->GetServeurContacte(), scs_Inconnu);
  EXPECT_TRUE(saml->GetClaims().isEmpty());
  // The four flags share one expectation, so a failure tells that one of them is set but not
  // which.
  EXPECT_FALSE(saml->GetAccesInvite() || saml->GetLoginDirect() || saml->GetLoginDirectToutLeTemps() ||
               saml->GetLoginDirectPasDeReponse());
  saml->SetURLMetadataServeur(u"https://idp/metadata"_s);
  EXPECT_EQ(saml->GetServeurContacte(), scs_Inconnu);
  saml->SetURLMetadataServeur(QString());
  EXPECT_EQ(saml->GetServeurContacte(), scs_Inconnu);
  // A copy with an address and no local file reads an error.
  const auto source = SamlEssai();
  source->SetURLMetadataServeur(u"https://idp/metadata"_s);
  source->SetIdentifiantUnique(u"urn:uid"_s);
  source->SetAccesInvite(true);
  saml->CopierDepuis(static_cast<IParametresDelegationAuthentificationSaml*>(source.get()));
  // The status is not copied: the source is still unknown. Copying reads the local file at once,
  // and an address without a file is an error, while merely setting the address above left the
  // status alone.
  EXPECT_EQ(saml->GetServeurContacte(), scs_Erreur);
  EXPECT_EQ(saml->GetIdentifiantUnique(), u"urn:uid"_s);
  EXPECT_TRUE(saml->GetAccesInvite());
}

TEST(ParametresDelegationSaml, FormesXmlEtBinaire) {
  const auto saml = SamlEssai();
  saml->SetURLMetadataServeur(u"https://idp/metadata"_s);
  saml->SetIdentifiantUnique(u"urn:uid"_s);
  saml->SetLoginDirect(true);
  saml->SetLoginDirectPasDeReponse(true);
  saml->SetAccesInvite(true);
  TXmlEssai court;
  saml->EcrireXml(court.Racine(), false);
  // With false as second argument no child element is written, although the address, the
  // identifier and three flags are set.
  EXPECT_TRUE(court.Racine().ElementsFils().isEmpty());
  TXmlEssai complet;
  saml->EcrireXml(complet.Racine(), true);
  QStringList noms;
  const QList<TNoeudXml> fils = complet.Racine().ElementsFils();
  // Only the last six elements are looked at, those particular to SAML; whatever is written before
  // them is left unchecked. Their order is part of the expectation.
  for (qsizetype i = fils.size() - 6; i < fils.size(); ++i) noms << fils[i].Nom();
  EXPECT_EQ(noms, (QStringList{u"URLMetadataServeur"_s, u"LoginDirect"_s, u"LoginDirectToutLeTemps"_s,
                               u"LoginDirectPasDeReponse"_s, u"IdentifiantUnique"_s, u"AccesInvite"_s}));
  const auto relu = SamlEssai();
  // The document returned by Lire is a temporary that lasts until the end of this statement, which
  // covers the whole of LireXml.
  relu->LireXml(TXmlEssai::Lire(complet.Texte())->Racine(), 3);
  EXPECT_EQ(relu->GetURLMetadataServeur(), u"https://idp/metadata"_s);
  EXPECT_TRUE(relu->GetLoginDirectPasDeReponse());
  // One neighbouring flag is set and this one is not, so two flags swapped between writing and
  // reading would show.
  EXPECT_FALSE(relu->GetLoginDirectToutLeTemps());

  TFluxEssai flux;
  saml->Serialiser(flux.Interface(), {});
  // A second stream is opened on the written bytes, so reading starts from the beginning.
  TFluxEssai lecture(flux.Octets());
  const auto binaire = SamlEssai();
  binaire->Deserialiser(lecture.Interface(), {});
  EXPECT_EQ(binaire->GetURLMetadataServeur(), u"https://idp/metadata"_s);
  EXPECT_EQ(binaire->GetIdentifiantUnique(), u"urn:uid"_s);
  EXPECT_TRUE(binaire->GetLoginDirect() && binaire->GetLoginDirectPasDeReponse() && binaire->GetAccesInvite());
  EXPECT_FALSE(binaire->GetLoginDirectToutLeTemps());
  // Unlike a copy, reading the binary form does not turn an address without a local file into an
  // error.
  EXPECT_EQ(binaire->GetServeurContacte(), scs_Inconnu);
  // A stream cut short changes nothing.
  TFluxEssai court2(flux.Octets().left(flux.Octets().size() - 2));
  const auto intact = SamlEssai();
  // Two bytes short, the stream runs out before the end. For the settings to stay intact, the
  // values have to be read in full before any is assigned; the address, still empty, bears witness
  // to it.
  EXPECT_ANY_THROW(intact->Deserialiser(court2.Interface(), {}));
  EXPECT_TRUE(intact->GetURLMetadataServeur().isEmpty());
}

TEST(ParametresDelegationSaml, DescripteurDuFournisseurDeService) {
  // With the key sent to standard output and no output file named, the certificate comes back in
  // the tool's output together with the key. Nothing is needed from the folder afterwards, so it
  // may go when the lambda returns. A null result means openssl could not run.
  const IPtr<ICertificat> certificat = [] {
    QTemporaryDir dossier;
    const auto pem = ExecuterOutil(u"openssl"_s,
                                   {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                                    u"-"_s, u"-subj"_s, u"/CN=sp.essai"_s, u"-days"_s, u"2"_s},
                                   dossier.path());
    return pem ? ChargerCertificatPem(*pem) : IPtr<ICertificat>();
  }();
  if (!certificat) GTEST_SKIP() << "outil openssl absent";
  TXmlEssai xml;
  const auto saml = SamlEssai(IPtr<IFournisseurUrlSecondaires>(
      CreerInterface<TUrlsSecondairesEssai>(QStringList{u"https://sp/a"_s, u"https://sp/b"_s}).get()));
  saml->AlimenterMetadata(xml.Racine(), certificat);
  // The checks run on the text written and parsed again, not on the tree in memory, so namespaces
  // are tested as a receiver would see them.
  const auto document = TXmlEssai::Lire(xml.Texte());
  // XPath does not apply a default namespace to unprefixed names, so the SAML elements are found
  // only through a prefix declared here. The root, Delegation, is named without one because it
  // belongs to no namespace.
  document->SetEspacesNomsSelection(
      u"xmlns:md='urn:oasis:names:tc:SAML:2.0:metadata' xmlns:ds='http://www.w3.org/2000/09/xmldsig#'");
  const TNoeudXml sp = document->SelectionnerNoeud(u"/Delegation/md:SPSSODescriptor");
  ASSERT_TRUE(sp);
  EXPECT_EQ(sp.Attribut(u"WantAssertionsSigned"), u"true"_s);
  EXPECT_EQ(sp.Attribut(u"protocolSupportEnumeration"), u"urn:oasis:names:tc:SAML:2.0:protocol"_s);
  const QList<TNoeudXml> services = sp.SelectionnerNoeuds(u"md:AssertionConsumerService");
  // Two addresses with two bindings each make four services: 0 and 1 for the first address, 2 and
  // 3 for the second. Even indexes use HTTP-Redirect, and only index 0 is the default.
  ASSERT_EQ(services.size(), 4);
  for (qsizetype i = 0; i < 4; ++i) {
    EXPECT_EQ(services[i].Attribut(u"index"), QString::number(i));
    EXPECT_EQ(services[i].Attribut(u"isDefault"), i == 0 ? u"true"_s : u"false"_s);
    EXPECT_EQ(services[i].Attribut(u"Binding").endsWith(u"HTTP-Redirect"_s), i % 2 == 0);
    EXPECT_EQ(services[i].Attribut(u"Location"), i < 2 ? u"https://sp/a"_s : u"https://sp/b"_s);
  }
  const TNoeudXml cle = sp.SelectionnerNoeud(u"md:KeyDescriptor[@use='encryption']/ds:KeyInfo/ds:X509Data/ds:X509Certificate");
  ASSERT_TRUE(cle);
  // The Base64 is broken by carriage return and line feed; with another separator the text would
  // stay in one piece and fail the next check.
  const QStringList lignes = cle.Texte().split(u"\r\n"_s);
  EXPECT_GT(lignes.size(), 1);
  // The last line is left out because it holds the remainder and may be shorter than 76
  // characters.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) EXPECT_EQ(lignes[i].size(), 76);
  EXPECT_EQ(QByteArray::fromBase64(lignes.join(QString()).toLatin1()), certificat->Encodage());
  // Nothing to offer: an empty descriptor.
  TXmlEssai vide;
  // With neither addresses nor certificate, the descriptor element is still written under the
  // root, but without services or key.
  SamlEssai()->AlimenterMetadata(vide.Racine(), nullptr);
  EXPECT_TRUE(TXmlEssai::Lire(vide.Texte())->Racine().PremierElementFils().ElementsFils().isEmpty());
}

// Declared at start-up: the registry makes SAML and OpenID Connect settings from their class.
TEST(ParametresDelegationSaml, DeclaresAuDemarrage) {
  // The declaration comes first, then each class is asked for its meta-information, which must be
  // able to make an object without arguments. Checking the interface of that object shows that
  // each class makes its own kind of settings.
  DeclarerMetaInfoParametresDelegation();
  const IPtr<IInstanciateur> saml = Supports<IInstanciateur>(TParametresDelegationSaml::DeclarerMetaInfoClasse());
  ASSERT_TRUE(saml);
  EXPECT_TRUE(Supports<IParametresDelegationAuthentificationSaml>(saml->CreerInterface()));
  const IPtr<IInstanciateur> oidc = Supports<IInstanciateur>(TParametresDelegationOidc::DeclarerMetaInfoClasse());
  ASSERT_TRUE(oidc);
  EXPECT_TRUE(Supports<IParametresDelegationAuthentificationOidc>(oidc->CreerInterface()));
}
