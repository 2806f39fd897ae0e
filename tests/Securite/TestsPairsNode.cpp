// Peers written by others, run with node from the npm folder of the build tree (build/npm, or ORQ_NPM): a JSON Web
// Token signed by jose verifies with the key set jose exports, read by the key-set reader; samlify reads the
// service-provider descriptor that the SAML settings write. Skipped when node or the packages are missing
// (node from scripts/dependances.sh, then: npm install --prefix build/npm jose@6 samlify@2).
#include "SecuriteEssai.h"
#include "Securite/ImplParametresDelegationSaml.h"
#include "Securite/InterpreteurOidc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace {

// A non-empty ORQ_NPM wins. Otherwise the folder is found from the executable and not from the
// current directory, two levels up: a program in /b/x/y gives /b/npm.
QString DossierNpm() {
  const QString variable = qEnvironmentVariable("ORQ_NPM");
  return variable.isEmpty() ? QDir(QCoreApplication::applicationDirPath() + u"/../../npm"_s).absolutePath() : variable;
}

// Runs the script with node in the npm folder, so that its packages resolve; its standard output, or nothing.
std::optional<QByteArray> Node(const QString& APaquet, const QByteArray& AScript, const QStringList& AArguments = {}) {
  const QString dossier = DossierNpm();
  // Tells a package that is not installed, which should skip the test, before node is started and
  // fails on the import.
  if (!QFile::exists(dossier + u"/node_modules/"_s + APaquet + u"/package.json"_s)) return std::nullopt;
  // The .mjs ending makes node read the script as an ES module, which its import lines and
  // top-level await need. The process number keeps test programs running at the same time from
  // overwriting each other's script.
  const QString script = dossier + u"/essai-%1.mjs"_s.arg(QCoreApplication::applicationPid());
  QFile fichier(script);
  if (!fichier.open(QIODevice::WriteOnly)) return std::nullopt;
  fichier.write(AScript);
  fichier.close();
  auto sortie = ExecuterOutil(u"node"_s, QStringList{script} + AArguments, dossier);
  // The output is already held in sortie, so the script is removed whether node succeeded or not.
  QFile::remove(script);
  return sortie;
}

// Stands in for the server's list of addresses. Its single address is the one samlify must find
// again for both the POST and the redirect binding.
class TUrlsNodeEssai : public TObjetInterfacable, public IFournisseurUrlSecondaires {
  ORQ_INTERFACES(TUrlsNodeEssai, TObjetInterfacable, IFournisseurUrlSecondaires)

 public:
  TUrlsNodeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QStringList GetUrls() override { return {u"https://orq.college.fr/orq/saml"_s}; }
};

}  // namespace

TEST(PairsNode, UnJetonSigneParJoseSeVerifie) {
  const auto sortie = Node(u"jose"_s, R"(
import * as jose from 'jose';
const { publicKey, privateKey } = await jose.generateKeyPair('RS256', { modulusLength: 2048, extractable: true });
const jwk = await jose.exportJWK(publicKey);
jwk.kid = 'cle-jose'; jwk.use = 'sig'; jwk.alg = 'RS256';
const jwt = await new jose.SignJWT({ sub: 'eleve' }).setProtectedHeader({ alg: 'RS256', kid: 'cle-jose' })
  .setIssuedAt().sign(privateKey);
console.log(JSON.stringify({ jwks: { keys: [jwk] }, jwt }));
)");
  if (!sortie) GTEST_SKIP() << "node ou jose absent";
  const QJsonObject lu = QJsonDocument::fromJson(*sortie).object();
  // The script prints the key set and the token in one object; the set is turned back into text
  // because the reader takes text.
  const QString jwks = QString::fromUtf8(QJsonDocument(lu.value(u"jwks"_s).toObject()).toJson());
  const QStringList jeton = lu.value(u"jwt"_s).toString().split(u'.');
  // A compact token is header, payload and signature separated by dots; the check protects the
  // three indexes used below.
  ASSERT_EQ(jeton.size(), 3);
  const TypeListeJwk cles = TInterpreteurOidc::InterpreterTexteJwks(jwks);
  ASSERT_EQ(cles.size(), 1);
  EXPECT_EQ(cles[0]->GetKid(), u"cle-jose"_s);
  // The signature covers the two encoded parts and their dot exactly as sent. Decoding and
  // encoding them again could change the bytes and break the verification.
  const QByteArray signe = (jeton[0] + u'.' + jeton[1]).toLatin1();
  const QByteArray signature = QByteArray::fromBase64(jeton[2].toLatin1(), QByteArray::Base64UrlEncoding |
                                                                                QByteArray::OmitTrailingEquals);
  cles[0]->VerifierSignature(signe, signature, phSha256);
  // One added byte must make the same signature fail, which shows that the call above really
  // checks the data.
  EXPECT_THROW(cles[0]->VerifierSignature(signe + "x", signature, phSha256), Exception);
}

TEST(PairsNode, SamlifyLitLeDescripteurDuFournisseurDeService) {
  QTemporaryDir dossier;
  // Only the certificate is needed, so the private key goes to /dev/null, and -nodes keeps openssl
  // from asking for a passphrase. The certificate comes out on standard output as PEM.
  const auto pem = ExecuterOutil(u"openssl"_s,
                                 {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s,
                                  u"/dev/null"_s, u"-subj"_s, u"/CN=sp.essai"_s, u"-days"_s, u"2"_s},
                                 dossier.path());
  if (!pem) GTEST_SKIP() << "outil openssl absent";
  // The root in the metadata namespace, as a server writes its federation metadata.
  const auto metadata = std::make_unique<TDocumentXml>();
  // The node belongs to the document held by metadata, which must stay alive until the file is
  // saved.
  TNoeudXml racine = metadata->Noeud().AjouterElementNS(QString::fromUtf16(EspaceNomsMetadataSaml), u"EntityDescriptor");
  racine.SetAttribut(u"entityID", u"https://orq.college.fr/orq"_s);
  const auto avecUrl = CreerInterface<TParametresDelegationSaml>(
      IdEssai, u"SAML"_s, SourceEssai, nullptr, nullptr, nullptr,
      IPtr<IFournisseurUrlSecondaires>(CreerInterface<TUrlsNodeEssai>().get()));
  // The test sets the root and its entityID itself; the settings add the service provider's part
  // beneath it, with the certificate given here.
  avecUrl->AlimenterMetadata(racine, ChargerCertificatPem(*pem));
  const QString fichier = dossier.filePath(u"sp.xml"_s);
  metadata->EnregistrerFichier(fichier);
  // In node, argv[0] is the program and argv[1] the script, so argv[2] is the path of sp.xml.
  const auto sortie = Node(u"samlify"_s, R"(
import * as fs from 'fs';
import * as saml from 'samlify';
const sp = saml.ServiceProvider({ metadata: fs.readFileSync(process.argv[2], 'utf8') });
const meta = sp.entityMeta;
console.log(JSON.stringify({ entite: meta.getEntityID(), signees: meta.isWantAssertionsSigned(),
  post: meta.getAssertionConsumerService('post'), redirect: meta.getAssertionConsumerService('redirect'),
  chiffrement: (meta.getX509Certificate('encryption') || '').replace(/\s/g, '') }));
)",
                           {fichier});
  if (!sortie) GTEST_SKIP() << "node ou samlify absent";
  const QJsonObject lu = QJsonDocument::fromJson(*sortie).object();
  EXPECT_EQ(lu.value(u"entite"_s).toString(), u"https://orq.college.fr/orq"_s);
  EXPECT_TRUE(lu.value(u"signees"_s).toBool());
  EXPECT_EQ(lu.value(u"post"_s).toString(), u"https://orq.college.fr/orq/saml"_s);
  EXPECT_EQ(lu.value(u"redirect"_s).toString(), u"https://orq.college.fr/orq/saml"_s);
  // The script strips white space from the base64 text, and the comparison is made on the decoded
  // DER bytes, so line wrapping in the metadata does not matter.
  EXPECT_EQ(QByteArray::fromBase64(lu.value(u"chiffrement"_s).toString().toLatin1()),
            ChargerCertificatPem(*pem)->Encodage());
}
