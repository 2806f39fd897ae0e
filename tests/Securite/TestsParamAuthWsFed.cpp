// The WS-Federation record's XML form, the federation metadata address, the group values' edited text, and the
// identity provider's federation metadata reader (a document signed by xmlsec1 with an openssl-made key).
#include "SecuriteEssai.h"
#include "Securite/InterpreteurMetadataWsFed.h"
#include "Securite/Type_ParamAuthWsFed.h"
#include "Reseau/Certificats/Certificat.h"

#include <QFile>
#include <QTemporaryDir>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// The names of the element's children, in order.
QStringList NomsFilsWsFed(TNoeudXml ANoeud) {
  // Only direct children are listed, grandchildren are not visited, and document order is kept. A
  // comparison with a QStringList therefore checks names, number and order at once.
  QStringList noms;
  for (const TNoeudXml& fils : ANoeud.ElementsFils()) noms << fils.Nom();
  return noms;
}

}  // namespace

// A default record writes its empty address and its false booleans instead of leaving them out.
// Because the whole ordered list is compared, an element that is renamed, moved, added or dropped
// fails here even if its value would still read back.
TEST(ParamAuthWsFed, UnNouvelEnregistrementEcritSixElementsEtRienDAutre) {
  TXmlEssai xml;
  TypeParamAuthWsFed().EcrireDansNoeud(xml.Racine());
  EXPECT_EQ(NomsFilsWsFed(xml.Racine()),
            (QStringList{u"Version"_s, u"URLMetadataServeur"_s, u"RechercheParIdentite"_s, u"LoginDirect"_s,
                         u"AccesInvite"_s, u"LoginDirectToutLeTemps"_s, u"LoginDirectPasDeReponse"_s,
                         u"Correspondances"_s}));
  EXPECT_EQ(TXMLUtils::ValeurTexte(xml.Racine(), u"Version", {}), u"1"_s);
  // This shows only that the value is empty. The name list above is what proves that the element
  // is written even so.
  EXPECT_TRUE(TXMLUtils::ValeurTexte(xml.Racine(), u"URLMetadataServeur", {}).isEmpty());
  // Booleans are written as the word "false". The reader is wider than the writer: a later test
  // has it take both "1" and "true" as true.
  for (const QStringView nom : {u"RechercheParIdentite", u"LoginDirect", u"AccesInvite", u"LoginDirectToutLeTemps",
                                u"LoginDirectPasDeReponse"})
    EXPECT_EQ(TXMLUtils::ValeurTexte(xml.Racine(), nom, {}), u"false"_s) << nom.toString().toStdString();
  // Correspondances is written as an empty container when no datum has a URI; the next test shows
  // an Attribut appearing in it once one URI is set.
  EXPECT_TRUE(xml.Racine().PremierElementFils(u"Correspondances").ElementsFils().isEmpty());
}

TEST(ParamAuthWsFed, AttributsEtFiltresEcrits) {
  TypeParamAuthWsFed param;
  // The array is indexed by datum, and the index itself is what the Type attribute carries:
  // auwfNom comes out as Type="1" below. Renumbering the enumeration would therefore change the
  // meaning of records already stored.
  param.NamespacesAttributs[auwfNom] = u"urn:nom"_s;
  param.FiltresGroupes[puPersonnelsTechniques].Valeurs = {u"Appariteurs"_s};
  // The login address, the claims and the entity identifier are filled so that the absence loop
  // further down tests a choice of the writer, not just an empty field.
  param.UrlLogin = u"https://adfs/ls"_s;
  param.Claims = {{u"urn:nom"_s, u"Nom"_s}};
  param.FEntityId = u"urn:entite"_s;
  TXmlEssai xml;
  param.EcrireDansNoeud(xml.Racine());
  const QList<TNoeudXml> attributs = xml.Racine().PremierElementFils(u"Correspondances").ElementsFils();
  // One URI was set, so one Attribut is expected: data without a URI produce no element. The
  // assertion is fatal because the next lines index attributs[0].
  ASSERT_EQ(attributs.size(), 1);
  EXPECT_EQ(attributs[0].Nom(), u"Attribut"_s);
  EXPECT_EQ(attributs[0].Attribut(u"Type"), u"1"_s);
  EXPECT_EQ(attributs[0].Texte(), u"urn:nom"_s);
  // The lookup is by exact name, so this spelling is part of the stored format and has to stay the
  // same on the writing and reading sides.
  const TNoeudXml techniques = xml.Racine().PremierElementFils(u"FiltresPersonnelsTechinques");
  ASSERT_TRUE(techniques);
  EXPECT_EQ(techniques.ElementsFils(u"Valeur").size(), 1);
  EXPECT_EQ(techniques.PremierElementFils(u"Valeur").Texte(), u"Appariteurs"_s);
  // Reading results and the thumbprint, the entity identifier are not written.
  for (const QStringView nom : {u"UrlLogin", u"Claim", u"EntityId", u"EmpreinteSHA1"})
    EXPECT_FALSE(xml.Racine().PremierElementFils(nom)) << nom.toString().toStdString();

  // The second record starts from defaults, so equality can only come from what was read. Just the
  // URIs and the group filters are compared, since the login address, claims and entity identifier
  // set above never reach the XML.
  TypeParamAuthWsFed relu;
  relu.LireDepuisNoeud(xml.Racine());
  EXPECT_EQ(relu.NamespacesAttributs, param.NamespacesAttributs);
  EXPECT_EQ(relu.FiltresGroupes, param.FiltresGroupes);
}

// Reading is a merge into an existing record, not a reset: the record is filled first, then read
// from a document that has neither UrlLogin nor Claim, and both must survive.
TEST(ParamAuthWsFed, LaLectureGardeLoginEtClaimsAbsents) {
  TypeParamAuthWsFed param;
  param.UrlLogin = u"https://adfs/ls"_s;
  param.Claims = {{u"urn:a"_s, u"A"_s}};
  param.NamespacesAttributs[auwfPrenom] = u"urn:prenom"_s;
  // EmpreinteSHA1 and EntityId are accepted here although the writer leaves them out, so the
  // reader's set of elements is larger than the writer's. The two booleans use the two accepted
  // spellings of true.
  const auto document = TXmlEssai::Lire(
      u"<R><URLMetadataServeur>https://adfs/md</URLMetadataServeur><EmpreinteSHA1>AB</EmpreinteSHA1>"
      "<EntityId>urn:e</EntityId><LoginDirect>1</LoginDirect><AccesInvite>true</AccesInvite>"
      "<Correspondances><Attribut Type=\"0\">urn:uid</Attribut></Correspondances></R>"_s);
  param.LireDepuisNoeud(document->Racine());
  EXPECT_EQ(param.UrlLogin, u"https://adfs/ls"_s);
  EXPECT_EQ(param.Claims.size(), 1);
  EXPECT_EQ(param.URLMetadataServeur, u"https://adfs/md"_s);
  EXPECT_EQ(param.FEmpreinteSHA1Chiffrement, u"AB"_s);
  EXPECT_EQ(param.FEntityId, u"urn:e"_s);
  EXPECT_TRUE(param.LoginDirect);
  EXPECT_TRUE(param.AccesInviteSansWsFed);
  EXPECT_FALSE(param.DirectToutLeTemps);
  EXPECT_EQ(param.NamespacesAttributs[auwfIdentifiantUnique], u"urn:uid"_s);
  // A datum not named keeps its URI.
  EXPECT_EQ(param.NamespacesAttributs[auwfPrenom], u"urn:prenom"_s);

  // The same record is read a second time. Claims present in the document replace the list instead
  // of adding to it: urn:a, held until now, is gone and exactly urn:b and urn:c remain. A Claim
  // without a Description is accepted and gets an empty one.
  const auto avecClaims = TXmlEssai::Lire(
      u"<R><UrlLogin>https://autre/ls</UrlLogin><Claim><Uri>urn:b</Uri><Description>B</Description></Claim>"
      "<Claim><Uri>urn:c</Uri></Claim></R>"_s);
  param.LireDepuisNoeud(avecClaims->Racine());
  EXPECT_EQ(param.UrlLogin, u"https://autre/ls"_s);
  EXPECT_EQ(param.Claims, (TypeListeClaims{{u"urn:b"_s, u"B"_s}, {u"urn:c"_s, QString()}}));
}

// A type that names no datum is skipped, the rest of the record is read.
TEST(ParamAuthWsFed, UnTypeHorsDesSixEstIgnore) {
  // The valid types run from 0 to 5, so "6" and "-1" fall just outside, while "x" and the empty
  // text are no numbers. 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and put the URI
  // under auwfNom, so the range has to be checked before any narrowing.
  for (const QString& type : {u"6"_s, u"-1"_s, u"x"_s, QString(), u"4294967297"_s}) {
    TypeParamAuthWsFed param;
    // The bad Attribut comes before a good one and before LoginDirect. A reader that gave up at
    // the bad entry would miss both, and the expectations below would show it.
    const auto document = TXmlEssai::Lire(
        u"<R><Correspondances><Attribut Type=\"%1\">urn:hors</Attribut><Attribut Type=\"5\">urn:groupe</Attribut>"
        "</Correspondances><LoginDirect>true</LoginDirect></R>"_s.arg(type));
    ASSERT_NO_THROW(param.LireDepuisNoeud(document->Racine())) << type.toStdString();
    EXPECT_EQ(param.NamespacesAttributs[auwfGroupe], u"urn:groupe"_s);
    EXPECT_TRUE(param.LoginDirect);
    // Indexes 0 to 4 must stay empty, which catches a bad type that was mapped onto a real datum.
    // auwfGroupe is left out of the loop because it holds the good URI.
    for (int a = auwfIdentifiantUnique; a < auwfGroupe; ++a) EXPECT_TRUE(param.NamespacesAttributs[a].isEmpty());
  }
}

// The cases fix how the well-known path is joined to the server address: a final slash is not
// doubled, a missing one is added, and a query string is put back after the path. With "?a=1" the
// path goes between "x/" and the question mark, not at the end of the text.
TEST(ParamAuthWsFed, AdresseDesMetadonnees) {
  struct Cas {
    QString Serveur;
    QString Attendu;
  };
  const Cas cas[] = {
      {u"https://h/x/"_s, u"https://h/x/FederationMetadata/2007-06/FederationMetadata.xml"_s},
      {u"https://h/x"_s, u"https://h/x/FederationMetadata/2007-06/FederationMetadata.xml"_s},
      {u"https://h/x/?a=1"_s, u"https://h/x/FederationMetadata/2007-06/FederationMetadata.xml?a=1"_s},
  };
  for (const Cas& c : cas) EXPECT_EQ(GetUrlMetadata(c.Serveur), c.Attendu) << c.Serveur.toStdString();
}

TEST(ParamAuthWsFed, TexteEtListeDeValeurs) {
  // The text is cut at semicolons, each piece is trimmed, blank pieces and duplicates are dropped,
  // and the rest is sorted. Here the pieces "b", "a", "" and "b" become a, b.
  EXPECT_EQ(TexteEnListe(u" b ;a;;b"_s), (QStringList{u"a"_s, u"b"_s}));
  // Tabs and line ends are trimmed like spaces. The order is by character code, not by language
  // rules: A is 65, Z 90, a 97 and é 233. "A" and "a" stay two values, since case counts.
  EXPECT_EQ(TexteEnListe(u"\tZ\r\n; a ;é;A"_s), (QStringList{u"A"_s, u"Z"_s, u"a"_s, u"é"_s}));
  EXPECT_TRUE(TexteEnListe(u" ; ;"_s).isEmpty());
  EXPECT_EQ(ListeEnTexte({u"a"_s, u"b"_s}), u"a;b"_s);
  EXPECT_TRUE(ListeEnTexte({}).isEmpty());
  // The round trip normalises and does not give back the edited text: "b ; a ;b" returns as "a;b".
  EXPECT_EQ(ListeEnTexte(TexteEnListe(u"b ; a ;b"_s)), u"a;b"_s);
}

// ---- The federation metadata reader ----

namespace {

// The arguments are not in document order: ASignature fills %3, which stands first, as a direct
// child of the root ahead of the RoleDescriptor. The multi-argument form of arg() replaces all the
// markers in one pass, so a "%1" inside the content would not be expanded. The fed prefix is
// declared on the RoleDescriptor, so content using it is valid only inside that element.
QString DocumentMetadataWsFed(const QString& AType, const QString& AContenu, const QString& ASignature = {}) {
  return u"<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "entityID=\"http://adfs.essai/adfs/services/trust\">\n%3"
         "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"%1\" "
         "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">\n%2"
         "</RoleDescriptor>\n</EntityDescriptor>\n"_s.arg(AType, AContenu, ASignature);
}
// The bytes are encoded as they come, with no check that they form a certificate; one test relies
// on this to embed well-formed base64 that holds no certificate. X509Certificate takes the base64
// of the DER form, without PEM header lines.
QString CleWsFed(const QByteArray& ADer) {
  return u"<KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
         "<X509Certificate>%1</X509Certificate></X509Data></KeyInfo></KeyDescriptor>\n"_s.arg(
             QString::fromLatin1(ADer.toBase64()));
}
// A null URI leaves out the Uri attribute altogether, whereas an empty but non-null one would
// write Uri="". Texts are inserted without escaping, so callers must pass text that is already
// valid XML.
QString ClaimsWsFed(const QList<QPair<QString, QString>>& AClaims) {
  QString texte = u"<fed:ClaimTypesOffered>"_s;
  for (const auto& [uri, description] : AClaims)
    texte += u"<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\"%1>"
             "<auth:Description>%2</auth:Description></auth:ClaimType>"_s.arg(
                 uri.isNull() ? QString() : u" Uri=\"%1\""_s.arg(uri), description);
  return texte + u"</fed:ClaimTypesOffered>\n"_s;
}
// The tests compare with this address and replace it as a literal, so a change here has to be
// carried into each of them.
const QString PointPassifWsFed =
    u"<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
    "<Address>https://adfs.essai/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>\n"_s;
const QString TypeSts = u"fed:SecurityTokenServiceType"_s;

// GoogleTest builds a new fixture object for each test, so each one gets its own folder and its
// own key, and file names such as modele.xml can be reused without clashing.
class MetadataWsFed : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with an unusable
    // folder.
    ASSERT_TRUE(FDossier.isValid());
    // A missing openssl is not a failure here: FOpenssl stays false, and the tests that need the
    // key skip themselves while the others still run. The tool runs inside the temporary folder,
    // which is why bare file names are enough. -nodes leaves the key unencrypted, so that xmlsec1
    // can use it later without a passphrase.
    FOpenssl = ExecuterOutil(u"openssl"_s,
                             {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                              u"adfs.key"_s, u"-out"_s, u"adfs.pem"_s, u"-days"_s, u"3"_s, u"-subj"_s, u"/CN=adfs.essai"_s},
                             FDossier.path())
                   .has_value();
    // The PEM file is turned into its DER encoding, the form needed both for embedding in a
    // KeyDescriptor and for comparing with Encodage(). Without openssl FDer stays empty.
    if (FOpenssl) FDer = ChargerCertificatPem(Lire(u"adfs.pem"_s))->Encodage();
  }
  QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }
  // A file that can't be opened gives an empty array and no error, so a caller that depends on the
  // content must check it.
  QByteArray Lire(const QString& ANom) const {
    QFile fichier(Chemin(ANom));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
  // The path is returned so that a call can be nested directly in Interpreter(). The QFile is
  // destroyed on return, which flushes and closes it before the caller's reader opens the path.
  // WriteOnly truncates, so a name can be written again.
  QString Ecrire(const QString& ANom, const QByteArray& AOctets) {
    QFile fichier(Chemin(ANom));
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(AOctets);
    return Chemin(ANom);
  }

  // The folder and the private key in it are deleted when the fixture is destroyed.
  QTemporaryDir FDossier;
  bool FOpenssl = false;
  QByteArray FDer;
};

}  // namespace

TEST_F(MetadataWsFed, StatutsSansDocument) {
  // With neither a path nor an address there is nothing to contact, and the status is scs_Inconnu.
  // As soon as an address is given, a missing file or an empty path is scs_Erreur.
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter({}, {}).ServeurWsFedContacte, scs_Inconnu);
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter(Chemin(u"absent.xml"_s), u"https://adfs/md"_s).ServeurWsFedContacte,
            scs_Erreur);
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter({}, u"https://adfs/md"_s).ServeurWsFedContacte, scs_Erreur);
  // Bytes that do not parse as XML are reported through the status, not by an exception.
  EXPECT_EQ(TInterpreteurMetadataWsFed::InterpreterOctets("<pas du xml").ServeurWsFedContacte, scs_Erreur);
}

TEST_F(MetadataWsFed, LeServiceDeJetonsEstLu) {
  if (!FOpenssl) GTEST_SKIP() << "outil openssl absent";
  // The claims are given out of order so that the sort shows. The document carries no Signature
  // element and is expected to read as contacted all the same.
  const QString texte = DocumentMetadataWsFed(
      TypeSts, CleWsFed(FDer) + PointPassifWsFed +
                   ClaimsWsFed({{u"urn:b"_s, u"nom"_s}, {u"urn:c"_s, u"Émail"_s}, {u"urn:a"_s, u"Nom"_s},
                                {u"urn:d"_s, u"Zone"_s}, {u"urn:e"_s, u"éa"_s}}));
  const auto r = TInterpreteurMetadataWsFed::Interpreter(Ecrire(u"md.xml"_s, texte.toUtf8()), u"https://adfs/md"_s);
  ASSERT_EQ(r.ServeurWsFedContacte, scs_Contacte) << r.Raison.toStdString();
  // The login address comes from the endpoint inside the document, not from the metadata address
  // passed to Interpreter().
  EXPECT_EQ(r.ParamAuthWsFed.UrlLogin, u"https://adfs.essai/adfs/ls/"_s);
  ASSERT_EQ(r.CertificatsSignature.size(), 1);
  EXPECT_EQ(r.CertificatsSignature[0]->Encodage(), FDer);
  // The sort key is the description, compared by character code: N is 78, Z 90, n 110, É 201 and é
  // 233. "Émail" therefore comes after "nom" and before "éa".
  QStringList descriptions;
  for (const TypeClaim& claim : r.ParamAuthWsFed.Claims) descriptions << claim.Description;
  // Capitals before small letters, accented letters after every ASCII letter.
  EXPECT_EQ(descriptions, (QStringList{u"Nom"_s, u"Zone"_s, u"nom"_s, u"Émail"_s, u"éa"_s}));
  // The URI moves with its description: urn:a was the third claim in the document and is first
  // after the sort.
  EXPECT_EQ(r.ParamAuthWsFed.Claims[0].Uri, u"urn:a"_s);
}

TEST_F(MetadataWsFed, UnAutreTypeDeDescripteurNeDonneRien) {
  // The endpoint and the claim are the same kind as those read in the test above, so only the
  // xsi:type can explain the empty result. An unsuitable descriptor is not an error: the status
  // stays scs_Contacte.
  const QString texte = DocumentMetadataWsFed(u"fed:ApplicationServiceType"_s,
                                      PointPassifWsFed + ClaimsWsFed({{u"urn:a"_s, u"A"_s}}));
  const auto r = TInterpreteurMetadataWsFed::InterpreterOctets(texte.toUtf8());
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Contacte);
  EXPECT_TRUE(r.ParamAuthWsFed.UrlLogin.isEmpty());
  EXPECT_TRUE(r.ParamAuthWsFed.Claims.isEmpty());
  EXPECT_TRUE(r.CertificatsSignature.isEmpty());
}

TEST_F(MetadataWsFed, UnClaimSansUriEstUneErreurQuiGardeCeQuiEstLu) {
  // The faulty claim is put after a good one, to show that the result is filled as reading
  // proceeds. The address and urn:a remain, the status turns to scs_Erreur and Raison says why, so
  // callers must look at the status before using the fields.
  const QString texte =
      DocumentMetadataWsFed(TypeSts, PointPassifWsFed + ClaimsWsFed({{u"urn:a"_s, u"A"_s}, {QString(), u"B"_s}}));
  const auto r = TInterpreteurMetadataWsFed::InterpreterOctets(texte.toUtf8());
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Erreur);
  EXPECT_EQ(r.ParamAuthWsFed.UrlLogin, u"https://adfs.essai/adfs/ls/"_s);
  EXPECT_EQ(r.ParamAuthWsFed.Claims, (TypeListeClaims{{u"urn:a"_s, u"A"_s}}));
  EXPECT_FALSE(r.Raison.isEmpty());
}

TEST_F(MetadataWsFed, UnCertificatIllisibleEstUneErreur) {
  // The base64 is well formed but decodes to bytes that are no certificate. One unreadable key
  // makes the whole document an error; the key is not just skipped.
  const auto r = TInterpreteurMetadataWsFed::InterpreterOctets(
      DocumentMetadataWsFed(TypeSts, CleWsFed("pas un certificat") + PointPassifWsFed).toUtf8());
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Erreur);
}

// A document signed by xmlsec1 reads; the same with one address changed does not.
TEST_F(MetadataWsFed, UneSignatureXmlsec1EstVerifiee) {
  if (!FOpenssl) GTEST_SKIP() << "outil openssl absent";
  // This is a template: DigestValue, SignatureValue and X509Data are empty for xmlsec1 to fill.
  // The empty Reference URI covers the whole document, and the enveloped-signature transform takes
  // the Signature element itself out of the digest, without which filling it in would change what
  // was signed.
  const QString signature =
      u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
      "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>\n"_s;
  Ecrire(u"modele.xml"_s,
         DocumentMetadataWsFed(TypeSts, CleWsFed(FDer) + PointPassifWsFed + ClaimsWsFed({{u"urn:a"_s, u"A"_s}}), signature)
             .toUtf8());
  // The private key is followed by its certificate, which lets xmlsec1 fill X509Data. The names
  // are relative to the folder where SetUp and Ecrire put the files.
  if (!ExecuterOutil(u"xmlsec1"_s,
                     {u"--sign"_s, u"--privkey-pem"_s, u"adfs.key,adfs.pem"_s, u"--output"_s, u"signe.xml"_s,
                      u"modele.xml"_s},
                     FDossier.path()))
    GTEST_SKIP() << "outil xmlsec1 absent";
  const QByteArray signe = Lire(u"signe.xml"_s);
  // The template contains "<SignatureValue/>", so an opening tag proves that the tool filled it
  // in. The check also catches an empty array from Lire().
  ASSERT_TRUE(signe.contains("<SignatureValue>"));
  const auto r = TInterpreteurMetadataWsFed::InterpreterOctets(signe);
  EXPECT_EQ(r.ServeurWsFedContacte, scs_Contacte) << r.Raison.toStdString();
  EXPECT_EQ(r.ParamAuthWsFed.UrlLogin, u"https://adfs.essai/adfs/ls/"_s);
  EXPECT_EQ(r.ParamAuthWsFed.Claims.size(), 1);

  // The address lies in the signed part, so the replacement makes the digest differ. Unlike the
  // claim without a Uri, this error leaves no login address in the result.
  QByteArray altere = signe;
  altere.replace("https://adfs.essai/adfs/ls/", "https://pirate/adfs/ls/");
  const auto refus = TInterpreteurMetadataWsFed::InterpreterOctets(altere);
  EXPECT_EQ(refus.ServeurWsFedContacte, scs_Erreur);
  EXPECT_TRUE(refus.ParamAuthWsFed.UrlLogin.isEmpty());
  EXPECT_TRUE(refus.Raison.startsWith(u"La signature du document XML n'est pas valide : "_s)) << refus.Raison.toStdString();
}

// The signature covers an element's text whole: a comment dropped by the canonical form, or a CDATA section merged
// into the text by it, leaves the signature valid. The reader reads the address and the claim's description whole,
// never the text up to the cut.
TEST_F(MetadataWsFed, UnCommentaireOuUneSectionCDataDansUnTexteSigneNeLeCoupePas) {
  if (!FOpenssl) GTEST_SKIP() << "outil openssl absent";
  const QString signature =
      u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
      "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>\n"_s;
  // The description is a phrase that occurs once in the document, and "urn:courriel" does not
  // contain it, so the replacement below can aim at it exactly.
  Ecrire(u"modele.xml"_s, DocumentMetadataWsFed(TypeSts,
                                                CleWsFed(FDer) + PointPassifWsFed +
                                                    ClaimsWsFed({{u"urn:courriel"_s, u"Adresse de courriel"_s}}),
                                                signature)
                              .toUtf8());
  if (!ExecuterOutil(u"xmlsec1"_s,
                     {u"--sign"_s, u"--privkey-pem"_s, u"adfs.key,adfs.pem"_s, u"--output"_s, u"signe.xml"_s,
                      u"modele.xml"_s},
                     FDossier.path()))
    GTEST_SKIP() << "outil xmlsec1 absent";
  const QByteArray signe = Lire(u"signe.xml"_s);
  const QByteArray adresse = "https://adfs.essai/adfs/ls/";
  const QByteArray description = "Adresse de courriel";
  const struct {
    const char* Nom;
    QByteArray Avant;
    QByteArray Apres;
  } cas[] = {
      {"commentaire dans l'adresse", adresse, "https://adfs.essai<!-- -->/adfs/ls/"},
      {"CDATA dans l'adresse", adresse, "https://adfs.essai<![CDATA[/adfs/ls/]]>"},
      {"commentaire et CDATA dans l'adresse", adresse, "https://adfs<!--a-->.essai<![CDATA[/adfs]]><!--b-->/ls/"},
      {"commentaire dans la description", description, "Adresse<!-- --> de courriel"},
      {"CDATA dans la description", description, "Adresse<![CDATA[ de]]> courriel"},
      {"blanc entre deux commentaires dans la description", description, "Adresse<!--a--> <!--b-->de courriel"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    QByteArray altere = signe;
    // Exactly one occurrence is required: with none, the unaltered document would be tested and
    // pass for nothing; with several, other places would change too.
    ASSERT_EQ(altere.count(c.Avant), 1);
    altere.replace(c.Avant, c.Apres);
    // The signing certificate is passed along as well, so the result must report Authentifie in
    // addition to a valid signature.
    const auto r = TInterpreteurMetadataWsFed::InterpreterOctets(altere, {{FDer}});
    ASSERT_EQ(r.ServeurWsFedContacte, scs_Contacte) << r.Raison.toStdString();
    EXPECT_TRUE(r.Authentification.Authentifie) << r.Authentification.Etat.toStdString();
    EXPECT_EQ(r.ParamAuthWsFed.UrlLogin, QString::fromUtf8(adresse));
    ASSERT_EQ(r.ParamAuthWsFed.Claims.size(), 1);
    EXPECT_EQ(r.ParamAuthWsFed.Claims[0].Description, QString::fromUtf8(description));
    // The local copy the delegation rereads gives the same.
    const auto copie = TInterpreteurMetadataWsFed::Interpreter(Ecrire(u"copie.xml"_s, altere), u"https://adfs/md"_s);
    EXPECT_EQ(copie.ParamAuthWsFed.UrlLogin, QString::fromUtf8(adresse));
    ASSERT_EQ(copie.ParamAuthWsFed.Claims.size(), 1);
    EXPECT_EQ(copie.ParamAuthWsFed.Claims[0].Description, QString::fromUtf8(description));
  }
}
