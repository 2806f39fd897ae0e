#include "Reseau/Certificats/Certificat.h"

#include "GenerateurCertificats.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A document with the template of an enveloped signature over the element a reference names.
std::unique_ptr<TDocumentXml> Modele(const char* uri, const char* c14nReference) {
  return TDocumentXml::ChargerTexte(QStringLiteral(
      "<Assertion ID=\"a1\"><Sujet>Élève « test »</Sujet>"
      "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
      "<ds:Reference URI=\"%1\"><ds:Transforms>"
      "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<ds:Transform Algorithm=\"%2\"/></ds:Transforms>"
      "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
      "</ds:Reference></ds:SignedInfo></ds:Signature></Assertion>").arg(QLatin1String(uri), QLatin1String(c14nReference)));
}

TNoeudXml NoeudSignature(TDocumentXml& doc) {
  doc.SetEspacesNomsSelection(u"xmlns:ds='http://www.w3.org/2000/09/xmldsig#'");
  return doc.SelectionnerNoeud(u"//ds:Signature");
}

// The exit code of xmlsec1 --verify on the document, trusting the test authority; -1 when the tool is missing.
int VerifierAvecXmlsec1(const QByteArray& document) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("signe.xml"));
  const QString autorite = dossier.filePath(QStringLiteral("autorite.pem"));
  JeuCommun().Autorite.Ecrire(fichier, document);
  JeuCommun().Autorite.Ecrire(autorite, JeuCommun().Autorite.Pem());
  QProcess xmlsec;
  xmlsec.setProcessChannelMode(QProcess::MergedChannels);
  xmlsec.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:ID"), QStringLiteral("Assertion"),
                                           QStringLiteral("--trusted-pem"), autorite, fichier});
  if (!xmlsec.waitForStarted(5000) || !xmlsec.waitForFinished(20000)) return -1;
  return xmlsec.exitCode();
}

}  // namespace

TEST(SignatureXml, SigneeEtVerifieeParXmlsec1) {
  IPtr<ICertificat> c = CertificatAvecCle(JeuCommun().Serveur);
  const struct {
    const char* Uri;
    const char* Methode;
    const char* Canonisation;
  } cas[] = {
      {"#a1", XmlSignatureRsaSha256, XmlCanonisationExclusive},
      {"", XmlSignatureRsaSha1, XmlCanonisation},
      {"#a1", XmlSignatureRsaSha512, XmlCanonisation},
  };
  for (const auto& k : cas) {
    std::unique_ptr<TDocumentXml> doc = Modele(k.Uri, k.Canonisation);
    TNoeudXml signature = NoeudSignature(*doc);
    c->SignerXml(signature, QLatin1String(k.Methode), QLatin1String(k.Canonisation));
    EXPECT_EQ(doc->SelectionnerNoeud(u"//ds:SignatureMethod").Attribut(u"Algorithm"), QLatin1String(k.Methode));
    EXPECT_EQ(doc->SelectionnerNoeud(u"//ds:X509Certificate").Texte().remove(u'\n'),
              QString::fromLatin1(JeuCommun().Serveur.Der().toBase64()));
    EXPECT_FALSE(doc->SelectionnerNoeud(u"//ds:SignatureValue").Texte().isEmpty());
    const QByteArray signe = doc->Enregistrer();
    const int verdict = VerifierAvecXmlsec1(signe);
    if (verdict < 0) GTEST_SKIP() << "outil xmlsec1 absent";
    EXPECT_EQ(verdict, 0) << k.Uri << ' ' << k.Methode << '\n' << signe.constData();
    // The signed content changed: the signature no longer holds.
    QByteArray altere = signe;
    altere.replace("test", "TEST");
    EXPECT_NE(VerifierAvecXmlsec1(altere), 0) << k.Methode;
  }
}

TEST(SignatureXml, RefusAvecMessageFrancais) {
  IPtr<ICertificat> c = CertificatAvecCle(JeuCommun().Serveur);
  std::unique_ptr<TDocumentXml> doc = Modele("#a1", XmlCanonisationExclusive);
  const QString sha256 = QLatin1String(XmlSignatureRsaSha256), exc = QLatin1String(XmlCanonisationExclusive);
  EXPECT_EQ(MessageDe([&] { c->SignerXml(NoeudSignature(*doc), QStringLiteral("urn:inconnu"), exc); }),
            QStringLiteral("L'algorithme de signature XML \"urn:inconnu\" n'est pas géré."));
  EXPECT_EQ(MessageDe([&] { c->SignerXml(doc->Racine(), sha256, exc); }),
            QStringLiteral("Impossible de signer le document XML : l'élément <Signature> est attendu"));
  // Outside references are never fetched.
  std::unique_ptr<TDocumentXml> externe = Modele("file:///etc/passwd", XmlCanonisationExclusive);
  EXPECT_TRUE(MessageDe([&] { c->SignerXml(NoeudSignature(*externe), sha256, exc); })
                  .startsWith(QStringLiteral("Impossible de signer le document XML : ")));
  EXPECT_TRUE(NoeudSignature(*externe).SelectionnerNoeud(u"ds:SignatureValue").Texte().isEmpty());
  EXPECT_TRUE(MessageDe([&] { ChargerCertificatDer(JeuCommun().Serveur.Der())->SignerXml(NoeudSignature(*doc), sha256, exc); })
                  .startsWith(QStringLiteral("Impossible d'accéder à la clé privée du certificat.")));
}
