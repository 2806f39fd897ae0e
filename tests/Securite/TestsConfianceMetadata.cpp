// Whom a metadata document is believed to come from: SAML and WS-Federation documents signed by xmlsec1 with
// openssl-made keys, then re-signed by another key, with their signature removed or moved, or expired, read
// against what the delegation trusts.
#include "SecuriteEssai.h"
#include "Plateforme/TickCount.h"
#include "Reseau/Certificats/Certificat.h"
#include "Securite/InterpreteurMetadataSaml.h"
#include "Securite/InterpreteurMetadataWsFed.h"

#include <QFile>
#include <QTemporaryDir>

using namespace securite_essai;
using namespace Qt::StringLiterals;

namespace confiance_essai {

// DigestValue, SignatureValue and X509Data are left empty for xmlsec1 to fill in. The empty URI
// makes the reference cover the whole document, and the enveloped-signature transform leaves the
// Signature element itself out of the digest, which could not otherwise be computed before being
// written.
const QString ModeleSignature =
    u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
    "<Reference URI=\"\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference></SignedInfo>"
    "<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>"_s;

enum class TypeMetadata { Saml, WsFed };

// The document of that kind: its login address, its root's validUntil (none when empty), its signature template.
QString Document(TypeMetadata AType, const QString& AUrlLogin, const QString& AValideJusquA, const QString& ASignature,
                 const QByteArray& ADer) {
  // An empty date gives no attribute at all rather than an empty validUntil, which would be a
  // different case for the readers.
  const QString validite = AValideJusquA.isEmpty() ? QString() : u" validUntil=\"%1\""_s.arg(AValideJusquA);
  // This certificate is the one the document declares for its provider. It is passed apart from
  // the signing key, so what a document claims and who signed it can be varied separately.
  const QString cle = u"<KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
                      "<X509Certificate>%1</X509Certificate></X509Data></KeyInfo></KeyDescriptor>"_s.arg(
                          QString::fromLatin1(ADer.toBase64()));
  // The signature goes right after the root's start tag, as a direct child of the root. The
  // entityID is the same in the forged documents too, so it cannot tell them from the provider's.
  const QString debut = u"<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
                        "entityID=\"https://idp.essai\"%1>"_s.arg(validite) + ASignature;
  if (AType == TypeMetadata::Saml)
    return debut + u"<IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">%1"
                   "<SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
                   "Location=\"%2\"/></IDPSSODescriptor></EntityDescriptor>\n"_s.arg(cle, AUrlLogin);
  return debut + u"<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                 "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
                 "xsi:type=\"fed:SecurityTokenServiceType\" "
                 "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">%1"
                 "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
                 "<Address>%2</Address></EndpointReference></fed:PassiveRequestorEndpoint></RoleDescriptor>"
                 "</EntityDescriptor>\n"_s.arg(cle, AUrlLogin);
}

// The end tag of the element that Document wrote for that kind; the test inserts a signature just
// before it to place it one level too deep.
QString FinDescripteur(TypeMetadata AType) {
  return AType == TypeMetadata::Saml ? u"</IDPSSODescriptor>"_s : u"</RoleDescriptor>"_s;
}

// What both readers say, in one shape.
struct TLecture {
  TypeStatutContactServeur Statut = scs_Inconnu;
  QString UrlLogin;
  QString Raison;
  TAuthentificationMetadata Authentification;
};

// Runs the reader for that kind and copies its result into the common shape, so that one table of
// cases serves both. The WS-Federation reader keeps the login address inside ParamAuthWsFed, the
// SAML one at the top of its result.
TLecture Lire(TypeMetadata AType, const QByteArray& AOctets, const TConfianceMetadata& AConfiance) {
  if (AType == TypeMetadata::Saml) {
    const TResultatInterpretation r = TInterpreteurMetadataSaml::InterpreterOctets(AOctets, AConfiance);
    return {r.ServeurWsFedContacte, r.UrlLogin, r.Raison, r.Authentification};
  }
  const auto r = TInterpreteurMetadataWsFed::InterpreterOctets(AOctets, AConfiance);
  return {r.ServeurWsFedContacte, r.ParamAuthWsFed.UrlLogin, r.Raison, r.Authentification};
}

const QString UrlIdp = u"https://idp.essai/login"_s;
const QString UrlPirate = u"https://pirate.essai/login"_s;

// Two key pairs made by openssl (the provider's and another one, self-signed both) and the documents signed by
// xmlsec1 in a temporary folder.
class ConfianceMetadata : public ::testing::TestWithParam<TypeMetadata> {
 protected:
  // Runs before each parameter's test, so both kinds get their own folder and fresh keys. The
  // -nodes option leaves the private keys unencrypted, so xmlsec1 needs no passphrase, and the
  // three days of validity are what the expired certificate cases count on. A skip here also keeps
  // the test body from running.
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    for (const QString& nom : {u"idp"_s, u"pirate"_s})
      if (!ExecuterOutil(u"openssl"_s,
                         {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, nom + u".key"_s,
                          u"-out"_s, nom + u".pem"_s, u"-days"_s, u"3"_s, u"-subj"_s, u"/CN="_s + nom + u".essai"_s},
                         FDossier.path()))
        GTEST_SKIP() << "outil openssl absent";
    FIdp = ChargerCertificatPem(LireFichier(u"idp.pem"_s))->Encodage();
    FPirate = ChargerCertificatPem(LireFichier(u"pirate.pem"_s))->Encodage();
  }
  // A file that cannot be opened reads as empty, which Signer's callers take as a failed signing.
  QByteArray LireFichier(const QString& ANom) const {
    QFile fichier(FDossier.filePath(ANom));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
  // The document signed with that key (idp or pirate); empty when xmlsec1 is missing.
  QByteArray Signer(const QString& ATexte, const QString& ACle) {
    QFile modele(FDossier.filePath(u"modele.xml"_s));
    EXPECT_TRUE(modele.open(QIODevice::WriteOnly));
    modele.write(ATexte.toUtf8());
    // Closing writes out the buffered text, which xmlsec1 is about to read from disk.
    modele.close();
    // Each signing reuses the same file names; removing the previous output keeps it from being
    // read as the result of this one.
    QFile::remove(FDossier.filePath(u"signe.xml"_s));
    // The certificate given after the key, separated by a comma, is what fills the template's
    // X509Data.
    if (!ExecuterOutil(u"xmlsec1"_s,
                       {u"--sign"_s, u"--privkey-pem"_s, ACle + u".key,"_s + ACle + u".pem"_s, u"--output"_s,
                        u"signe.xml"_s, u"modele.xml"_s},
                       FDossier.path()))
      return {};
    return LireFichier(u"signe.xml"_s);
  }

  QTemporaryDir FDossier;
  // Certificates in binary DER form: the provider's, then the other signer's.
  QByteArray FIdp;
  QByteArray FPirate;
};

// Cuts the whole signature element out of a signed document, which must contain one with
// unprefixed tags. The 12 is the length of the closing tag: with the start at 200 and the closing
// tag at 1500, 1312 bytes are taken. The first match is the element itself, since SignatureMethod
// and SignatureValue come inside it.
QByteArray Signature(const QByteArray& ASigne) {
  const qsizetype debut = ASigne.indexOf("<Signature");
  return ASigne.mid(debut, ASigne.indexOf("</Signature>") + 12 - debut);
}

}  // namespace confiance_essai

using namespace confiance_essai;

// Builds every variant first, then reads each one against the table's trust settings. The forged
// variants carry UrlPirate, so a login address let through by mistake can be recognised.
TEST_P(ConfianceMetadata, SeulUnDocumentSigneParUnCertificatDeConfianceEstAuthentifie) {
  const TypeMetadata type = GetParam();
  const QByteArray signe = Signer(Document(type, UrlIdp, {}, ModeleSignature, FIdp), u"idp"_s);
  if (signe.isEmpty()) GTEST_SKIP() << "outil xmlsec1 absent";
  const QByteArray signature = Signature(signe);
  QByteArray sansSignature = signe;
  // Besides losing its signature, the document now points to the other login address, as a
  // tampered copy would.
  sansSignature.replace(signature, "").replace(UrlIdp.toUtf8(), UrlPirate.toUtf8());
  QByteArray deplacee = sansSignature;
  // The signature's bytes are unchanged; only its place differs, inside the descriptor instead of
  // directly under the root.
  deplacee.replace(FinDescripteur(type).toUtf8(), signature + FinDescripteur(type).toUtf8());
  // The signed document whole, under a root of the attacker's that says what it likes.
  QByteArray enveloppee = Document(type, UrlPirate, {}, {}, FPirate).toUtf8();
  // The search for the closing bracket starts at the root element, because the XML declaration has
  // one before it. The inner copy starts at its own root for a related reason: an XML declaration
  // is not allowed inside an element.
  enveloppee.insert(enveloppee.indexOf('>', enveloppee.indexOf("<EntityDescriptor")) + 1,
                    "<Extensions>" + signe.mid(signe.indexOf("<EntityDescriptor")).trimmed() + "</Extensions>");
  // This signature matches its content and its own certificate; only the choice of signer is
  // wrong.
  const QByteArray resigne = Signer(Document(type, UrlPirate, {}, ModeleSignature, FPirate), u"pirate"_s);
  // Signed with the right key, so the past date is the only ground for refusal.
  const QByteArray expire = Signer(Document(type, UrlIdp, u"2020-01-01T00:00:00Z"_s, ModeleSignature, FIdp), u"idp"_s);
  QString modeleDescripteurExpire = Document(type, UrlIdp, {}, ModeleSignature, FIdp);
  // The attribute appears once, on the role descriptor, so the root stays without a date. The
  // change comes before signing, since altering the text afterwards would break the digest.
  modeleDescripteurExpire.replace(u" protocolSupportEnumeration="_s,
                                  u" validUntil=\"2020-01-01T00:00:00Z\" protocolSupportEnumeration="_s);
  const QByteArray descripteurExpire = Signer(modeleDescripteurExpire, u"idp"_s);
  const QByteArray illisible = Signer(Document(type, UrlIdp, u"demain"_s, ModeleSignature, FIdp), u"idp"_s);
  const QByteArray valide = Signer(Document(type, UrlIdp, u"2999-01-01T00:00:00Z"_s, ModeleSignature, FIdp), u"idp"_s);
  const QByteArray nonSigne = Document(type, UrlIdp, {}, {}, FIdp).toUtf8();
  // Ten days on, the certificates made for three days have expired.
  const int64_t plusTard = HeureSystemeMs() + 10LL * 24 * 3600 * 1000;

  const struct {
    const char* Nom;
    QByteArray Octets;
    // Initialised in order with the known certificates, whether a signature is expected even
    // without one, and the time at which to read.
    TConfianceMetadata Confiance;
    TypeStatutContactServeur Statut;
    bool Authentifie;
    // Compared as a prefix, because some messages go on with a fingerprint or dates that change
    // with each run's certificates.
    QString Debut;  // of the reason, else of the state
  } cas[] = {
      {"premiere lecture", signe, {}, scs_Contacte, false,
       u"Le document de métadonnées n'est pas authentifié : aucun certificat de confiance n'était connu. Le "
       "certificat qui l'a signé est retenu pour les lectures suivantes : \"CN=idp.essai\" (empreinte SHA-256 "_s},
      {"certificat de confiance", signe, {{FIdp}}, scs_Contacte, true,
       u"Document de métadonnées authentifié par le certificat de confiance \"CN=idp.essai\""_s},
      {"validite future", valide, {{FIdp}}, scs_Contacte, true, u"Document de métadonnées authentifié"_s},
      {"non signe sans confiance", nonSigne, {}, scs_Contacte, false,
       u"Le document de métadonnées n'est pas authentifié : il n'est pas signé et aucun certificat de confiance "
       "n'est connu."_s},
      {"resigne par un autre", resigne, {{FIdp}}, scs_Erreur, false,
       u"La signature du document XML n'est pas valide : aucun certificat de confiance ne vérifie cette signature"_s},
      {"signature retiree", sansSignature, {{FIdp}}, scs_Erreur, false,
       u"Le document de métadonnées n'est plus signé alors qu'il l'était : il est refusé."_s},
      {"signature retiree attendue", sansSignature, {{}, true}, scs_Erreur, false,
       u"Le document de métadonnées n'est plus signé alors qu'il l'était : il est refusé."_s},
      {"signature deplacee", deplacee, {}, scs_Erreur, false,
       u"La signature du document XML n'est pas valide : une signature se trouve ailleurs que sous l'élément racine"_s},
      {"signature deplacee confiance", deplacee, {{FIdp}}, scs_Erreur, false,
       u"La signature du document XML n'est pas valide : une signature se trouve ailleurs que sous l'élément racine"_s},
      {"document enveloppe", enveloppee, {{FIdp}}, scs_Erreur, false,
       u"La signature du document XML n'est pas valide : une signature se trouve ailleurs que sous l'élément racine"_s},
      {"document expire", expire, {{FIdp}}, scs_Erreur, false,
       u"Le document de métadonnées a expiré le 2020-01-01T00:00:00Z : il n'est plus accepté."_s},
      {"descripteur expire", descripteurExpire, {{FIdp}}, scs_Erreur, false,
       u"Le document de métadonnées a expiré le 2020-01-01T00:00:00Z : il n'est plus accepté."_s},
      {"validite illisible", illisible, {{FIdp}}, scs_Erreur, false,
       u"La date de fin de validité du document de métadonnées est illisible : \"demain\"."_s},
      {"certificat expire", signe, {{FIdp}, false, plusTard}, scs_Erreur, false,
       u"La signature du document XML n'est pas valide : le certificat qui l'a signée n'est valide que du "_s},
      {"certificat expire premiere lecture", signe, {{}, false, plusTard}, scs_Erreur, false,
       u"La signature du document XML n'est pas valide : le certificat qui l'a signée n'est valide que du "_s},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Only the first signing leads to a skip; if a later one fails, its empty document stops the
    // test here instead of passing as a refusal.
    ASSERT_FALSE(c.Octets.isEmpty());
    const TLecture r = Lire(type, c.Octets, c.Confiance);
    EXPECT_EQ(r.Statut, c.Statut) << r.Raison.toStdString();
    EXPECT_EQ(r.Authentification.Authentifie, c.Authentifie);
    // An accepted reading explains itself in Etat, a refused one in Raison. Accepted does not mean
    // authenticated: the first reading and the unsigned document give scs_Contacte with
    // Authentifie false.
    if (c.Statut == scs_Contacte) {
      EXPECT_EQ(r.UrlLogin, UrlIdp);
      EXPECT_TRUE(r.Authentification.Etat.startsWith(c.Debut)) << r.Authentification.Etat.toStdString();
    } else {
      // Tells something only for the forged documents; the expired and unreadable ones carry
      // UrlIdp.
      EXPECT_NE(r.UrlLogin, UrlPirate);
      EXPECT_TRUE(r.Raison.startsWith(c.Debut)) << r.Raison.toStdString();
    }
  }
  // The first reading hands back the certificate to keep: the provider's own.
  EXPECT_EQ(Lire(type, signe, {}).Authentification.Signataire, FIdp);
}

// The whole table runs once for each reader, with a new fixture each time.
INSTANTIATE_TEST_SUITE_P(Lecteurs, ConfianceMetadata, ::testing::Values(TypeMetadata::Saml, TypeMetadata::WsFed),
                         [](const auto& AInfo) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // suffixes, and they must differ from each other.
                           return std::string(AInfo.param == TypeMetadata::Saml ? "Saml" : "WsFed");
                         });
