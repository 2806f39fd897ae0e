// The OpenID Connect discovery document and key-set readers; keys and signatures made by openssl.
#include "SecuriteEssai.h"
#include "Securite/ImplParametresDelegationOidc.h"
#include "Securite/InterpreteurOidc.h"

#include <QFile>
#include <QTemporaryDir>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// JWK members such as "n" carry bytes in the URL-safe base64 alphabet with no "=" padding, so both
// options are needed.
QString Base64Url(const QByteArray& AOctets) {
  return QString::fromLatin1(AOctets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// RSA keys made by openssl: their modulus, a certificate, and signatures of data.
class CleOpenssl : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture, so every test gets its own keys. The order matters:
  // the moduli and the certificate are read from the .pem files that the loop writes. A skip or a
  // fatal failure here keeps the test body from running, so the tests need no check for openssl
  // themselves.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // "cle" is the key the tests sign with; "petite" has 1024 bits so that the reader has a key
    // under its 2048-bit limit to pass over.
    for (const auto& [nom, bits] : {std::pair{u"cle"_s, u"2048"_s}, std::pair{u"petite"_s, u"1024"_s}})
      if (!ExecuterOutil(u"openssl"_s, {u"genrsa"_s, u"-out"_s, nom + u".pem"_s, bits}, FDossier.path()))
        GTEST_SKIP() << "outil openssl absent";
    FModule = Module(u"cle"_s);
    FPetitModule = Module(u"petite"_s);
    // Self-signed with cle.pem, so the certificate holds the same public key as FModule and must
    // verify what Signer produces. Without an -out option, openssl writes the DER bytes to its
    // standard output.
    const auto certificat = ExecuterOutil(u"openssl"_s,
                                          {u"req"_s, u"-x509"_s, u"-key"_s, u"cle.pem"_s, u"-subj"_s, u"/CN=op.essai"_s,
                                           u"-days"_s, u"2"_s, u"-outform"_s, u"DER"_s},
                                          FDossier.path());
    ASSERT_TRUE(certificat);
    FCertificatDer = *certificat;
  }
  // openssl prints "Modulus=" followed by hexadecimal digits and a newline. The text after "=" is
  // trimmed and decoded: 512 digits give 256 bytes for a 2048-bit key. If the tool fails, the
  // result is empty.
  QByteArray Module(const QString& ANom) {
    const auto sortie =
        ExecuterOutil(u"openssl"_s, {u"rsa"_s, u"-in"_s, ANom + u".pem"_s, u"-noout"_s, u"-modulus"_s}, FDossier.path());
    return sortie ? QByteArray::fromHex(sortie->mid(sortie->indexOf('=') + 1).trimmed()) : QByteArray();
  }
  // An openssl digest signature with an RSA key uses PKCS#1 v1.5 padding by default, which with
  // SHA-256 is what RS256 means. The signature is raw bytes, as long as the modulus, and empty
  // when the tool fails.
  QByteArray Signer(const QByteArray& ADonnees) {
    Ecrire(u"donnees"_s, ADonnees);
    return ExecuterOutil(u"openssl"_s, {u"dgst"_s, u"-sha256"_s, u"-sign"_s, u"cle.pem"_s, u"donnees"_s}, FDossier.path())
        .value_or(QByteArray());
  }
  // The local QFile closes on return and so flushes its bytes; openssl, started afterwards, then
  // reads the complete file.
  QString Ecrire(const QString& ANom, const QByteArray& AOctets) {
    QFile fichier(FDossier.filePath(ANom));
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(AOctets);
    return fichier.fileName();
  }
  // AMembres is pasted right after the opening brace, so it must be empty or end with a comma.
  // Both values go in through a single arg call, so a "%" inside one of them is not taken for a
  // place marker.
  QString CleRsa(const QString& AMembres, const QByteArray& AModule) const {
    return u"{%1\"kty\":\"RSA\",\"e\":\"AQAB\",\"n\":\"%2\"}"_s.arg(AMembres, Base64Url(AModule));
  }

  // Removes the directory, private keys included, when the fixture is destroyed.
  QTemporaryDir FDossier;
  QByteArray FModule, FPetitModule, FCertificatDer;
};

}  // namespace

TEST(InterpreteurOidc, DocumentDeDecouverte) {
  QTemporaryDir dossier;
  // Each call truncates and rewrites the same wk.json. The file must be closed before the reader
  // opens it, otherwise the text could still sit in the write buffer.
  const auto lire = [&](const QByteArray& AOctets) {
    QFile fichier(dossier.filePath(u"wk.json"_s));
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(AOctets);
    fichier.close();
    return TInterpreteurOidc::InterpreterWellKnown(fichier.fileName(), u"https://op/.well-known"_s);
  };
  // An empty path means there was nothing to read and gives scs_Inconnu, while a path to a file
  // that does not exist gives scs_Erreur.
  EXPECT_EQ(TInterpreteurOidc::InterpreterWellKnown(QString(), QString()).ServeurContacte, scs_Inconnu);
  EXPECT_EQ(TInterpreteurOidc::InterpreterWellKnown(dossier.filePath(u"absent"_s), QString()).ServeurContacte,
            scs_Erreur);
  // Without "claims_supported", the rest reads; a byte-order mark is taken.
  const auto sansClaims = lire("\xEF\xBB\xBF{\"issuer\":\"https://op\",\"jwks_uri\":\"https://op/jwks\","
                               "\"end_session_endpoint\":\"https://op/fin\",\"userinfo_endpoint\":\"https://op/moi\"}");
  EXPECT_EQ(sansClaims.ServeurContacte, scs_Contacte);
  EXPECT_EQ(sansClaims.Issuer, u"https://op"_s);
  EXPECT_EQ(sansClaims.JwksUri, u"https://op/jwks"_s);
  EXPECT_EQ(sansClaims.UrlLogout, u"https://op/fin"_s);
  EXPECT_EQ(sansClaims.UserInfoEndPoint, u"https://op/moi"_s);
  EXPECT_TRUE(sansClaims.Claims.isEmpty());
  // A claim that is not a string is passed over.
  const auto claims = lire("{\"claims_supported\":[\"sub\",3,{\"x\":1},\"email\"]}");
  // This document has neither issuer nor addresses and still counts as contacted: being a JSON
  // object is enough.
  EXPECT_EQ(claims.ServeurContacte, scs_Contacte);
  EXPECT_EQ(claims.Claims, (TypeListeClaims{{u"sub"_s, QString()}, {u"email"_s, QString()}}));
  // A text that is not a JSON object is an error.
  for (const QByteArray& texte : {QByteArray("pas du JSON"), QByteArray("[1]"), QByteArray()})
    EXPECT_EQ(lire(texte).ServeurContacte, scs_Erreur) << texte.toStdString();
}

TEST_F(CleOpenssl, UneCleRsaDe2048BitsVerifieUneSignatureRS256) {
  const auto cles = TInterpreteurOidc::InterpreterTexteJwks(u"{\"keys\":[%1]}"_s.arg(CleRsa(u"\"kid\":\"k1\",\"use\":\"sig\",\"alg\":\"RS256\","_s, FModule)));
  ASSERT_EQ(cles.size(), 1);
  EXPECT_EQ(FModule.size(), 256);
  // A key given by "n" and "e" comes back as a TJwkKeyHandle, one given by "x5c" as a
  // TJwkCertificat, as the next test shows.
  auto* rsa = dynamic_cast<TJwkKeyHandle*>(cles[0].get());
  ASSERT_NE(rsa, nullptr);
  EXPECT_EQ(rsa->TailleBits(), 2048);
  EXPECT_EQ(cles[0]->GetKid(), u"k1"_s);
  EXPECT_TRUE(cles[0]->EstSignature());
  const QByteArray donnees = "en-tete.charge";
  const QByteArray signature = Signer(donnees);
  ASSERT_EQ(signature.size(), 256);
  // A valid signature simply returns; a refused one throws, which would fail the test, so no
  // assertion is needed here.
  cles[0]->VerifierSignature(donnees, signature, phSha256);
  QByteArray alteree = signature;
  // Flips one bit and keeps the length at 256 bytes, so the refusal comes from the verification
  // and not from a wrong size.
  alteree[10] = static_cast<char>(alteree[10] ^ 1);
  try {
    cles[0]->VerifierSignature(donnees, alteree, phSha256);
    FAIL() << "signature altérée acceptée";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"La vérification de la signature a échoué."_s);
  }
}

// Eleven entries go in and four come out, in the order of the set. The valid certificate stands
// last, so finding it proves that no rejected entry before it ended the scan.
TEST_F(CleOpenssl, LesClesInutilisablesSontPasseesSansArreterLaLecture) {
  const QString certificat = QString::fromLatin1(FCertificatDer.toBase64());
  // The entries are joined first and inserted by one arg call, so the "%%%" of the bad certificate
  // reaches the reader unchanged.
  const QString jeu = u"{\"keys\":[%1]}"_s.arg(QStringList{
      u"3"_s,                                                              // not an object
      CleRsa(u"\"kid\":\"enc\",\"use\":\"enc\","_s, FModule),              // encryption key, kept
      CleRsa(u"\"use\":\"sig\","_s, FModule),                              // no kid: kept, the scan goes on
      CleRsa(QString(), FModule),                                          // no use nor alg: RS256 signature
      CleRsa(u"\"kid\":\"hs\",\"alg\":\"HS256\","_s, FModule),             // another algorithm
      CleRsa(u"\"kid\":\"petite\","_s, FPetitModule),                      // under 2048 bits
      CleRsa(u"\"kid\":\"autre\",\"use\":\"tls\","_s, FModule),            // unknown use
      u"{\"kid\":\"x5c-faux\",\"x5c\":[\"%%%\"]}"_s,                       // bad certificate
      u"{\"kid\":\"x5c-nombre\",\"x5c\":[4]}"_s,                           // not a string
      u"{\"kid\":\"n-faux\",\"e\":\"AQAB\",\"n\":\"***\"}"_s,              // bad modulus
      u"{\"kid\":\"cert\",\"use\":\"sig\",\"x5c\":[\"%1\"]}"_s.arg(certificat),
  }.join(u','));
  const TypeListeJwk cles = TInterpreteurOidc::InterpreterTexteJwks(jeu);
  QStringList kids;
  QList<bool> signatures;
  for (const auto& cle : cles) {
    kids << cle->GetKid();
    signatures << cle->EstSignature();
  }
  // A key without "kid" is kept with an empty one, and two such keys are not merged.
  EXPECT_EQ(kids, (QStringList{u"enc"_s, QString(), QString(), u"cert"_s}));
  // Only "use":"enc" makes a key a non-signature key; with neither "use" nor "alg" it counts as a
  // signature key.
  EXPECT_EQ(signatures, (QList<bool>{false, true, true, true}));
  // Stops the test before cles[3] is read from a shorter list.
  ASSERT_EQ(cles.size(), 4);
  EXPECT_NE(dynamic_cast<TJwkCertificat*>(cles[3].get()), nullptr);
  // The certificate's key checks the same signature.
  const QByteArray donnees = "abc";
  cles[3]->VerifierSignature(donnees, Signer(donnees), phSha256);
  // Text that is not JSON, a "keys" member that is not an array and a missing file each give an
  // empty list, not an exception.
  EXPECT_TRUE(TInterpreteurOidc::InterpreterTexteJwks(u"pas du JSON"_s).isEmpty());
  EXPECT_TRUE(TInterpreteurOidc::InterpreterTexteJwks(u"{\"keys\":{}}"_s).isEmpty());
  EXPECT_TRUE(TInterpreteurOidc::InterpreterJwks(FDossier.filePath(u"absent"_s), u"https://op/jwks"_s).isEmpty());
}

// ---- The settings ----

namespace {

// Each call makes a separate object from the same arguments, so the comparisons below see only
// what the test sets or what reading brings back.
IPtr<TParametresDelegationOidc> OidcEssai() {
  return CreerInterface<TParametresDelegationOidc>(IdEssai, u"Fournisseur OIDC"_s, SourceEssai, nullptr);
}

}  // namespace

TEST(ParametresDelegationOidc, FormesEtComparaison) {
  const auto oidc = OidcEssai();
  EXPECT_EQ(oidc->GetProtocole(), daOidc);
  EXPECT_EQ(oidc->GetClaimIdentifiant(), u"sub"_s);
  EXPECT_NE(oidc->GetIdJwks(), OidcEssai()->GetIdJwks());
  oidc->SetIDModeleConfig(7);
  oidc->SetURLWellKnown(u"https://op/.well-known/openid-configuration"_s);
  oidc->SetLoginDirect(true);
  oidc->SetLoginDirectPasDeReponse(true);
  oidc->GetReconnaissance()->SetModePremiereConnexion(mpcDoubleAuth);

  TXmlEssai xml;
  oidc->EcrireXml(xml.Racine(), true);
  QStringList noms;
  for (const TNoeudXml& fils : xml.Racine().ElementsFils()) noms << fils.Nom();
  const qsizetype modele = noms.indexOf(u"IDModeleConfig"_s);
  // indexOf gives -1 when the element is missing, and then noms[modele + 1] would read the wrong
  // name; the fatal check stops first.
  ASSERT_GE(modele, 0);
  EXPECT_EQ(noms[modele + 1], u"URLWellKnown"_s);
  EXPECT_EQ(noms.mid(noms.size() - 3),
            (QStringList{u"LoginDirect"_s, u"LoginDirectToutLeTemps"_s, u"LoginDirectPasDeReponse"_s}));
  // The address is at modele + 1 and the options start at size - 3. With modele at 0, the options
  // must start at 3 or later, which leaves at least index 2 for the recognition.
  EXPECT_GT(noms.size() - 3, modele + 2) << "la reconnaissance entre l'adresse et les options";
  const auto relu = OidcEssai();
  relu->LireXml(TXmlEssai::Lire(xml.Texte())->Racine(), 3);
  EXPECT_TRUE(relu->EstIdentique(static_cast<IParametresDelegationAuthentificationOidc*>(oidc.get())));

  TFluxEssai flux;
  oidc->Serialiser(flux.Interface(), {});
  // A second stream over the written bytes, so that reading starts at the beginning.
  TFluxEssai lecture(flux.Octets());
  const auto binaire = OidcEssai();
  binaire->Deserialiser(lecture.Interface(), {});
  EXPECT_TRUE(binaire->EstIdentique(static_cast<IParametresDelegationAuthentificationOidc*>(oidc.get())));
  EXPECT_EQ(binaire->GetReconnaissance()->GetModePremiereConnexion(), mpcDoubleAuth);

  // Every persisted field counts, not only the model.
  binaire->SetURLWellKnown(u"https://autre/.well-known/openid-configuration"_s);
  EXPECT_FALSE(binaire->EstIdentique(static_cast<IParametresDelegationAuthentificationOidc*>(oidc.get())));
  // A copy has its own recognition; without a local file the reading says an error.
  const auto copie = OidcEssai();
  copie->CopierDepuis(static_cast<IParametresDelegationAuthentificationOidc*>(oidc.get()));
  EXPECT_TRUE(copie->EstIdentique(static_cast<IParametresDelegationAuthentificationOidc*>(oidc.get())));
  EXPECT_EQ(copie->GetServeurContacte(), scs_Erreur);
  copie->GetReconnaissance()->SetModePremiereConnexion(mpcRefuserAcces);
  EXPECT_EQ(oidc->GetReconnaissance()->GetModePremiereConnexion(), mpcDoubleAuth);
  // Emptied, the address reads nothing.
  copie->SetURLWellKnown(QString());
  // Setting the address refreshes the state: the scs_Erreur left by the copy gives way to the
  // state that an empty path gives.
  EXPECT_EQ(copie->GetServeurContacte(), scs_Inconnu);
  EXPECT_TRUE(copie->GetJwks().isEmpty());
}
