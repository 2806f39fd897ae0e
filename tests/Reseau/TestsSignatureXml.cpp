/*
 * Exercises XML signing and verification on a small document: signatures made here must satisfy
 * the xmlsec1 tool, and the program's own verification must accept sound documents and refuse
 * those moved, doubled, wrapped, expired or based on SHA-1. A template is loaded, signed in place
 * by a certificate that has its key, then saved to bytes. Verification works on those bytes, so
 * the tests tamper with them by plain text replacement. The certificates come from one shared set,
 * whose authority is the one xmlsec1 is told to trust.
 */
#include "Plateforme/TickCount.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Certificats/SignatureXml.h"

#include "GenerateurCertificats.h"
#include "support/BibliothequeChargee.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A document with the template of an enveloped signature over the element a reference names.
std::unique_ptr<TDocumentXml> Modele(const char* uri, const char* c14nReference,
                                     const char* empreinte = "http://www.w3.org/2001/04/xmlenc#sha256") {
  // The enveloped-signature transform leaves the signature out of the digested content; without
  // it, writing the signature into the element would change the very digest it holds. The template
  // has no signature method, value or certificate: SignerXml supplies them. The three texts go to
  // a single arg call, so a percent sequence inside one of them is not taken for a place marker.
  return TDocumentXml::ChargerTexte(QStringLiteral(
      "<Assertion ID=\"a1\"><Sujet>Élève « test »</Sujet>"
      "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
      "<ds:Reference URI=\"%1\"><ds:Transforms>"
      "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<ds:Transform Algorithm=\"%2\"/></ds:Transforms>"
      "<ds:DigestMethod Algorithm=\"%3\"/>"
      "</ds:Reference></ds:SignedInfo></ds:Signature></Assertion>")
                                        .arg(QLatin1String(uri), QLatin1String(c14nReference), QLatin1String(empreinte)));
}

// Registers the ds prefix before the query that uses it. The registration stays on the document,
// and the tests' later queries on //ds: elements depend on it, so call this first.
TNoeudXml NoeudSignature(TDocumentXml& doc) {
  doc.SetEspacesNomsSelection(u"xmlns:ds='http://www.w3.org/2000/09/xmldsig#'");
  return doc.SelectionnerNoeud(u"//ds:Signature");
}

// The exit code of xmlsec1 --verify on the document, trusting the test authority; -1 when the tool is missing.
int VerifierAvecXmlsec1(const QByteArray& document) {
  // Deleted with the two files on return, so the tool must have finished by then.
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("signe.xml"));
  const QString autorite = dossier.filePath(QStringLiteral("autorite.pem"));
  JeuCommun().Autorite.Ecrire(fichier, document);
  JeuCommun().Autorite.Ecrire(autorite, JeuCommun().Autorite.Pem());
  QProcess xmlsec;
  xmlsec.setProcessChannelMode(QProcess::MergedChannels);
  // No DTD says that ID is an identifier, so --id-attr declares it for Assertion; otherwise a
  // reference to #a1 could not be resolved.
  xmlsec.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:ID"), QStringLiteral("Assertion"),
                                           QStringLiteral("--trusted-pem"), autorite, fichier});
  // -1 also covers a tool that does not start within 5 seconds or end within 20, so a caller that
  // skips on a negative value skips in those cases too.
  if (!xmlsec.waitForStarted(5000) || !xmlsec.waitForFinished(20000)) return -1;
  return xmlsec.exitCode();
}

}  // namespace

// The program starts without the signature engine: in a fresh process it is not there until the first document
// signed, and that document verifies.
TEST(SignatureXml, MoteurOuvertALaPremiereSignature) {
  // This style runs the test program again for the child. A plain fork would inherit the libraries
  // that earlier tests had already loaded, and the first check would fail.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code adds up the failures: 1 when a library was there before signing, 2 when the
  // engine is still absent after it, 4 when the document does not verify. An exit code of 6 thus
  // means the last two. _exit leaves at once, without running the exit handlers.
  EXPECT_EXIT(
      {
        int echecs = BibliothequeChargee("libxmlsec1-openssl.so.1") || BibliothequeChargee("libxslt.so.1") ? 1 : 0;
        IPtr<ICertificat> c = CertificatAvecCle(JeuCommun().Serveur);
        std::unique_ptr<TDocumentXml> doc = Modele("#a1", XmlCanonisationExclusive);
        c->SignerXml(NoeudSignature(*doc), QLatin1String(XmlSignatureRsaSha256), QLatin1String(XmlCanonisationExclusive));
        if (!BibliothequeChargee("libxmlsec1-openssl.so.1")) echecs |= 2;
        if (!VerifierSignatureXmlDocument(doc->Enregistrer(), {}, HeureSystemeMs()).Signe) echecs |= 4;
        _exit(echecs);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SignatureXml, SigneeEtVerifieeParXmlsec1) {
  IPtr<ICertificat> c = CertificatAvecCle(JeuCommun().Serveur);
  // Varies the reference, the method and the canonicalisation. SHA-1 is still accepted here for
  // signing and by xmlsec1; it is the program's own verification that refuses it.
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
    // Line breaks may split the base64 text in the document, so they are removed before comparing
    // it with the certificate's encoding on one line.
    EXPECT_EQ(doc->SelectionnerNoeud(u"//ds:X509Certificate").Texte().remove(u'\n'),
              QString::fromLatin1(JeuCommun().Serveur.Der().toBase64()));
    EXPECT_FALSE(doc->SelectionnerNoeud(u"//ds:SignatureValue").Texte().isEmpty());
    const QByteArray signe = doc->Enregistrer();
    const int verdict = VerifierAvecXmlsec1(signe);
    // Leaves the whole test at the first case when the tool gives no verdict; the checks on the
    // signed document's elements have been made by then.
    if (verdict < 0) GTEST_SKIP() << "outil xmlsec1 absent";
    EXPECT_EQ(verdict, 0) << k.Uri << ' ' << k.Methode << '\n' << signe.constData();
    // The signed content changed: the signature no longer holds.
    QByteArray altere = signe;
    // Changes the subject's text by case only and keeps its length, enough to make the digest
    // differ.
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
  // The root is passed in place of the signature element: the error must name the element
  // expected.
  EXPECT_EQ(MessageDe([&] { c->SignerXml(doc->Racine(), sha256, exc); }),
            QStringLiteral("Impossible de signer le document XML : l'élément <Signature> est attendu"));
  // Outside references are never fetched.
  std::unique_ptr<TDocumentXml> externe = Modele("file:///etc/passwd", XmlCanonisationExclusive);
  EXPECT_TRUE(MessageDe([&] { c->SignerXml(NoeudSignature(*externe), sha256, exc); })
                  .startsWith(QStringLiteral("Impossible de signer le document XML : ")));
  // Besides the error, no signature value may be left in the document after a refused reference.
  EXPECT_TRUE(NoeudSignature(*externe).SelectionnerNoeud(u"ds:SignatureValue").Texte().isEmpty());
  // A certificate loaded from its DER encoding carries no private key, so it can verify but not
  // sign.
  EXPECT_TRUE(MessageDe([&] { ChargerCertificatDer(JeuCommun().Serveur.Der())->SignerXml(NoeudSignature(*doc), sha256, exc); })
                  .startsWith(QStringLiteral("Impossible d'accéder à la clé privée du certificat.")));
}

// A signature whose method or digest is built on SHA-1 proves nothing now that its collisions are within reach: the
// document is refused, trusted signer or not, with the algorithm named.
TEST(SignatureXml, UneSignatureOuUneEmpreinteSha1EstRefusee) {
  IPtr<ICertificat> c = CertificatAvecCle(JeuCommun().Serveur);
  const IPtr<ICertificat> serveur = ChargerCertificatDer(JeuCommun().Serveur.Der());
  // Algorithme is the name the message must give. When both the method and the digest use SHA-1,
  // as in the third case, the method is the one named.
  const struct {
    const char* Methode;
    const char* Empreinte;
    const char* Algorithme;
  } cas[] = {
      {XmlSignatureRsaSha1, "http://www.w3.org/2001/04/xmlenc#sha256", XmlSignatureRsaSha1},
      {XmlSignatureRsaSha256, "http://www.w3.org/2000/09/xmldsig#sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
      {XmlSignatureRsaSha1, "http://www.w3.org/2000/09/xmldsig#sha1", XmlSignatureRsaSha1},
  };
  for (const auto& k : cas) {
    std::unique_ptr<TDocumentXml> doc = Modele("#a1", XmlCanonisationExclusive, k.Empreinte);
    c->SignerXml(NoeudSignature(*doc), QLatin1String(k.Methode), QLatin1String(XmlCanonisationExclusive));
    const QByteArray signe = doc->Enregistrer();
    // With and without trusted certificates, since the refusal must not depend on who signed.
    for (const QList<IPtr<ICertificat>>& confiance : {QList<IPtr<ICertificat>>{serveur}, QList<IPtr<ICertificat>>{}})
      EXPECT_EQ(MessageDe([&] { VerifierSignatureXmlDocument(signe, confiance, HeureSystemeMs()); }),
                QStringLiteral("La signature du document XML n'est pas valide : elle emploie l'algorithme « %1 », "
                               "fondé sur SHA-1, qui n'est plus accepté")
                    .arg(QLatin1String(k.Algorithme)))
          << k.Methode << ' ' << k.Empreinte;
  }
}

// A document's signature checked against trusted certificates: only the root's own signature over the root counts,
// made by a trusted key when one is given, with a certificate still valid; a signature moved, doubled, or an element
// borrowing the root's identifier (a signed element wrapped in a document of another's) is refused in French.
TEST(SignatureXml, VerificationContreDesCertificatsDeConfiance) {
  IPtr<ICertificat> c = CertificatAvecCle(JeuCommun().Serveur);
  std::unique_ptr<TDocumentXml> doc = Modele("#a1", XmlCanonisationExclusive);
  c->SignerXml(NoeudSignature(*doc), QLatin1String(XmlSignatureRsaSha256), QLatin1String(XmlCanonisationExclusive));
  const QByteArray signe = doc->Enregistrer();
  const IPtr<ICertificat> serveur = ChargerCertificatDer(JeuCommun().Serveur.Der());
  const IPtr<ICertificat> autre = ChargerCertificatDer(JeuCommun().Signature.Der());
  // The instant is a parameter of the verification, so a later date can be tried below without
  // touching the clock.
  const int64_t maintenant = HeureSystemeMs();

  TypeVerificationSignatureXml v = VerifierSignatureXmlDocument(signe, {serveur}, maintenant);
  EXPECT_TRUE(v.Signe);
  EXPECT_TRUE(v.Approuve);
  // The first certificate did not make the signature: the others must still be tried, and the
  // signer returned is the one that matched, not the first in the list.
  v = VerifierSignatureXmlDocument(signe, {autre, serveur}, maintenant);
  EXPECT_TRUE(v.Approuve);
  EXPECT_EQ(v.Signataire->Encodage(), JeuCommun().Serveur.Der());
  // Nothing trusted: the certificate of <KeyInfo>, which nothing vouches for.
  v = VerifierSignatureXmlDocument(signe, {}, maintenant);
  EXPECT_TRUE(v.Signe);
  EXPECT_FALSE(v.Approuve);
  ASSERT_TRUE(v.Signataire);
  EXPECT_EQ(v.Signataire->Encodage(), JeuCommun().Serveur.Der());
  // An unsigned document raises no error; it comes back with Signe false, which the caller has to
  // test.
  EXPECT_FALSE(VerifierSignatureXmlDocument("<Assertion ID=\"a1\"/>", {serveur}, maintenant).Signe);

  const qsizetype debut = signe.indexOf("<ds:Signature");
  // 15 is the length of the closing tag </ds:Signature>, so the extract runs from the opening tag
  // to the end of the element.
  const QByteArray signature = signe.mid(debut, signe.indexOf("</ds:Signature>") + 15 - debut);
  QByteArray deplacee = signe;
  // The signature's bytes are unchanged; only its place differs, from child of the root to child
  // of Sujet.
  deplacee.remove(debut, signature.size()).replace("</Sujet>", signature + "</Sujet>");
  QByteArray doublee = signe;
  // Adds a second, identical signature at the end of the root and keeps the first, so a count is
  // needed to notice it.
  doublee.replace("</Assertion>", signature + "</Assertion>");
  QByteArray enveloppee = signe;
  // Replaces the signed subject and gives another element the identifier a1, so the reference #a1
  // no longer points to one element only.
  enveloppee.replace("<Sujet>Élève « test »</Sujet>", "<Sujet>pirate</Sujet><Copie ID=\"a1\"/>");
  const QString prefixe = QStringLiteral("La signature du document XML n'est pas valide : ");
  // The moved signature and the expired certificate appear with and without trusted certificates:
  // giving none lifts only the demand for a trusted key, not these rules.
  const struct {
    QByteArray Octets;
    QList<IPtr<ICertificat>> Confiance;
    // In milliseconds. The LL in the two expiry cases is needed: 200 years already make
    // 6,307,200,000 seconds, beyond a 32-bit integer before the factor 1000.
    int64_t Instant;
    QString Raison;
  } refus[] = {
      {signe, {autre}, maintenant, QStringLiteral("aucun certificat de confiance ne vérifie cette signature")},
      {deplacee, {serveur}, maintenant, QStringLiteral("une signature se trouve ailleurs que sous l'élément racine")},
      {deplacee, {}, maintenant, QStringLiteral("une signature se trouve ailleurs que sous l'élément racine")},
      {doublee, {serveur}, maintenant, QStringLiteral("le document porte plusieurs signatures")},
      {enveloppee, {serveur}, maintenant,
       QStringLiteral("l'identifiant de l'élément racine est porté par un autre élément")},
      // Two hundred years on, the certificate has expired.
      {signe, {serveur}, maintenant + 200LL * 365 * 24 * 3600 * 1000, QStringLiteral("le certificat qui l'a signée n'est valide que du ")},
      {signe, {}, maintenant + 200LL * 365 * 24 * 3600 * 1000, QStringLiteral("le certificat qui l'a signée n'est valide que du ")},
  };
  // Only the start of each message is compared, because the expiry message goes on with the
  // certificate's dates. The call is made again to show the full text when a check fails.
  for (const auto& r : refus)
    EXPECT_TRUE(MessageDe([&] { VerifierSignatureXmlDocument(r.Octets, r.Confiance, r.Instant); })
                    .startsWith(prefixe + r.Raison))
        << r.Raison.toStdString() << '\n'
        << MessageDe([&] { VerifierSignatureXmlDocument(r.Octets, r.Confiance, r.Instant); }).toStdString();
}
