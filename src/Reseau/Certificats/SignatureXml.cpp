#include "Reseau/Certificats/SignatureXml.h"

#include "Reseau/Certificats/Certificat.h"
#include "Plateforme/TickCount.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/list.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>

namespace {

thread_local QString GDerniereErreur;

void RetenirErreur(const char*, int, const char* fonction, const char* objet, const char* sujet, int raison,
                   const char* message) {
  (void)raison;
  QString texte = QString::fromUtf8(message ? message : "");
  if (sujet && *sujet) texte = QString::fromUtf8(sujet) + QStringLiteral(" : ") + texte;
  if (texte.trimmed().isEmpty()) texte = QString::fromUtf8(objet && *objet ? objet : (fonction ? fonction : ""));
  if (GDerniereErreur.isEmpty()) GDerniereErreur = texte;
}

// The engine and its cryptographic back end, once per process.
bool Initialiser() {
  static bool ok = [] {
    if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1) return false;
    const bool pret = xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
    // The engine's errors become the French message's reason instead of lines on the error output.
    xmlSecErrorsSetCallback(RetenirErreur);
    return pret;
  }();
  return ok;
}

[[noreturn]] void Lever(const QString& raison) {
  ERR_clear_error();
  throw Exception(Certificat_RS_EchecSignatureXml_S, {raison});
}

const xmlChar* Xml(const char* texte) { return reinterpret_cast<const xmlChar*>(texte); }

xmlNodePtr Fils(xmlNodePtr parent, const xmlChar* nom) { return xmlSecFindChild(parent, nom, xmlSecDSigNs); }

// The child nom of parent, made when missing: first, or right after apres when given.
xmlNodePtr FilsOuNouveau(xmlNodePtr parent, const xmlChar* nom, xmlNodePtr apres, bool premier) {
  if (xmlNodePtr n = Fils(parent, nom)) return n;
  xmlNodePtr n = xmlNewDocNode(parent->doc, parent->ns, nom, nullptr);
  if (apres) return xmlAddNextSibling(apres, n);
  if (premier && parent->children) return xmlAddPrevSibling(parent->children, n);
  return xmlAddChild(parent, n);
}

bool EstUnDe(const QString& texte, std::initializer_list<const char*> uris) {
  for (const char* uri : uris)
    if (texte == QLatin1String(uri)) return true;
  return false;
}

}  // namespace

void SignerSignatureXml(TNoeudXml signature, const QString& methodeSignature, const QString& canonisation,
                        void* certificat, void* cle) {
  static std::mutex verrou;
  std::lock_guard garde(verrou);
  GDerniereErreur.clear();
  if (!Initialiser()) Lever(QStringLiteral("xmlsec"));
  if (!EstUnDe(methodeSignature, {XmlSignatureRsaSha1, XmlSignatureRsaSha256, XmlSignatureRsaSha384, XmlSignatureRsaSha512}))
    throw Exception(Certificat_RS_AlgorithmeXmlNonGere_S, {methodeSignature});
  if (!EstUnDe(canonisation, {XmlCanonisation, XmlCanonisationExclusive, "http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments",
                              "http://www.w3.org/2001/10/xml-exc-c14n#WithComments"}))
    throw Exception(Certificat_RS_AlgorithmeXmlNonGere_S, {canonisation});

  auto* noeud = static_cast<xmlNodePtr>(signature.Interne());
  if (!noeud || noeud->type != XML_ELEMENT_NODE || !xmlSecCheckNodeName(noeud, xmlSecNodeSignature, xmlSecDSigNs))
    Lever(QStringLiteral("l'élément <Signature> est attendu"));
  xmlNodePtr infos = Fils(noeud, xmlSecNodeSignedInfo);
  if (!infos || !Fils(infos, xmlSecNodeReference)) Lever(QStringLiteral("l'élément <SignedInfo> et ses références sont attendus"));

  // The template completed: methods, a digest value in each reference, the signature value, the certificate.
  const QByteArray c14n = canonisation.toUtf8();
  const QByteArray methode = methodeSignature.toUtf8();
  xmlNodePtr noeudC14n = FilsOuNouveau(infos, xmlSecNodeCanonicalizationMethod, nullptr, true);
  xmlSetProp(noeudC14n, xmlSecAttrAlgorithm, Xml(c14n.constData()));
  xmlNodePtr noeudMethode = FilsOuNouveau(infos, xmlSecNodeSignatureMethod, noeudC14n, false);
  xmlSetProp(noeudMethode, xmlSecAttrAlgorithm, Xml(methode.constData()));
  for (xmlNodePtr r = infos->children; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE && xmlSecCheckNodeName(r, xmlSecNodeReference, xmlSecDSigNs)) {
      if (!Fils(r, xmlSecNodeDigestMethod)) Lever(QStringLiteral("une référence n'a pas de <DigestMethod>"));
      FilsOuNouveau(r, xmlSecNodeDigestValue, nullptr, false);
    }
  xmlNodePtr valeur = FilsOuNouveau(noeud, xmlSecNodeSignatureValue, infos, false);
  xmlNodePtr infosCle = FilsOuNouveau(noeud, xmlSecNodeKeyInfo, valeur, false);
  xmlNodePtr donneesX509 = xmlSecFindChild(infosCle, xmlSecNodeX509Data, xmlSecDSigNs);
  if (!donneesX509) donneesX509 = xmlSecTmplKeyInfoAddX509Data(infosCle);
  if (!donneesX509 || (!xmlSecFindChild(donneesX509, xmlSecNodeX509Certificate, xmlSecDSigNs) &&
                       !xmlSecTmplX509DataAddCertificate(donneesX509)))
    Lever(GDerniereErreur);

  // The elements a reference "#x" names.
  static const xmlChar* identifiants[] = {Xml("ID"), Xml("Id"), Xml("id"), nullptr};
  xmlSecAddIDs(noeud->doc, xmlDocGetRootElement(noeud->doc), identifiants);

  auto* pkey = static_cast<EVP_PKEY*>(cle);
  auto* x509 = static_cast<X509*>(certificat);
  xmlSecKeyPtr cleXml = xmlSecKeyCreate();
  EVP_PKEY_up_ref(pkey);
  xmlSecKeyDataPtr donneesCle = xmlSecOpenSSLEvpKeyAdopt(pkey);
  if (!donneesCle) EVP_PKEY_free(pkey);
  bool ok = cleXml && donneesCle && xmlSecKeySetValue(cleXml, donneesCle) >= 0;
  if (!ok && donneesCle) xmlSecKeyDataDestroy(donneesCle);
  if (ok) {
    xmlSecKeyDataPtr certificats = xmlSecKeyEnsureData(cleXml, xmlSecOpenSSLKeyDataX509Id);
    X509_up_ref(x509);
    ok = certificats && xmlSecOpenSSLKeyDataX509AdoptCert(certificats, x509) >= 0;
    if (!ok) X509_free(x509);
  }
  if (!ok) {
    if (cleXml) xmlSecKeyDestroy(cleXml);
    Lever(GDerniereErreur);
  }

  xmlSecDSigCtxPtr contexte = xmlSecDSigCtxCreate(nullptr);
  xmlSecPtrListPtr transforms = xmlSecPtrListCreate(xmlSecTransformIdListId);
  if (!contexte || !transforms) {
    if (contexte) xmlSecDSigCtxDestroy(contexte);
    if (transforms) xmlSecPtrListDestroy(transforms);
    xmlSecKeyDestroy(cleXml);
    Lever(GDerniereErreur);
  }
  contexte->signKey = cleXml;  // the context frees it
  contexte->enabledReferenceUris = static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty |
                                                                       xmlSecTransformUriTypeSameDocument);
  for (xmlSecTransformId id : {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
                               xmlSecTransformInclC14N11Id, xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId,
                               xmlSecTransformSha1Id, xmlSecTransformSha256Id, xmlSecTransformSha384Id,
                               xmlSecTransformSha512Id})
    xmlSecPtrListAdd(transforms, const_cast<void*>(static_cast<const void*>(id)));
  contexte->enabledReferenceTransforms = transforms;
  ok = xmlSecDSigCtxSign(contexte, noeud) >= 0;
  contexte->enabledReferenceTransforms = nullptr;
  xmlSecDSigCtxDestroy(contexte);
  xmlSecPtrListDestroy(transforms);
  if (!ok) Lever(GDerniereErreur.isEmpty() ? QStringLiteral("xmlSecDSigCtxSign") : GDerniereErreur);
  ERR_clear_error();
}

namespace {

[[noreturn]] void LeverVerification(const QString& raison) {
  ERR_clear_error();
  throw Exception(Certificat_RS_SignatureXmlInvalide_S, {raison});
}

struct TLibererDocumentSigne {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// The certificate written in <KeyInfo><X509Data>, the first one.
IPtr<ICertificat> CertificatDeKeyInfo(xmlNodePtr signature) {
  xmlNodePtr infosCle = Fils(signature, xmlSecNodeKeyInfo);
  xmlNodePtr donnees = infosCle ? xmlSecFindChild(infosCle, xmlSecNodeX509Data, xmlSecDSigNs) : nullptr;
  xmlNodePtr noeud = donnees ? xmlSecFindChild(donnees, xmlSecNodeX509Certificate, xmlSecDSigNs) : nullptr;
  if (!noeud) LeverVerification(QStringLiteral("aucun certificat dans <KeyInfo>"));
  xmlChar* contenu = xmlNodeGetContent(noeud);
  QByteArray base64(reinterpret_cast<const char*>(contenu ? contenu : Xml("")));
  xmlFree(contenu);
  base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
  const auto decodage = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  const IPtr<ICertificat> certificat = decodage ? ChargerCertificatDer(*decodage) : nullptr;
  if (!certificat) LeverVerification(QStringLiteral("certificat illisible dans <KeyInfo>"));
  return certificat;
}

// The public key of a certificate, as a key of the engine.
xmlSecKeyPtr CleDuCertificat(ICertificat* certificat) {
  EVP_PKEY* publique = X509_get_pubkey(static_cast<X509*>(certificat->Contexte(false)));
  if (!publique) LeverVerification(Certificat_RS_ClePubliqueInaccessible.Texte());
  xmlSecKeyPtr cle = xmlSecKeyCreate();
  xmlSecKeyDataPtr donneesCle = xmlSecOpenSSLEvpKeyAdopt(publique);
  if (!donneesCle) EVP_PKEY_free(publique);
  if (!cle || !donneesCle || xmlSecKeySetValue(cle, donneesCle) < 0) {
    if (donneesCle) xmlSecKeyDataDestroy(donneesCle);
    if (cle) xmlSecKeyDestroy(cle);
    LeverVerification(GDerniereErreur);
  }
  return cle;
}

bool EstSignature(xmlNodePtr noeud) {
  return noeud->type == XML_ELEMENT_NODE && xmlSecCheckNodeName(noeud, xmlSecNodeSignature, xmlSecDSigNs);
}

// The root's signature: the one <Signature> element of the document, a child of the root; none when the document
// has none. Any other place, or a second signature, is refused.
xmlNodePtr SignatureDeLaRacine(xmlNodePtr racine) {
  xmlNodePtr trouvee = nullptr;
  int signatures = 0;
  // Depth first without recursion: a document nested deep does not exhaust the stack.
  for (xmlNodePtr n = racine; n;) {
    if (EstSignature(n)) {
      ++signatures;
      if (n->parent != racine) LeverVerification(QStringLiteral("une signature se trouve ailleurs que sous l'élément racine"));
      trouvee = n;
    }
    if (n->type == XML_ELEMENT_NODE && n->children && !EstSignature(n)) {
      n = n->children;
      continue;
    }
    while (n && n != racine && !n->next) n = n->parent;
    n = (n && n != racine) ? n->next : nullptr;
  }
  if (signatures > 1) LeverVerification(QStringLiteral("le document porte plusieurs signatures"));
  return trouvee;
}

// The root's identifier (ID, Id or id), empty when it has none.
QString IdentifiantRacine(xmlNodePtr racine) {
  for (const char* nom : {"ID", "Id", "id"}) {
    xmlChar* valeur = xmlGetProp(racine, Xml(nom));
    const QString id = QString::fromUtf8(reinterpret_cast<const char*>(valeur ? valeur : Xml("")));
    xmlFree(valeur);
    if (!id.isEmpty()) return id;
  }
  return {};
}

// No element other than the root carries the root's identifier: "#id" names the root and nothing else.
void VerifierIdentifiantUnique(xmlNodePtr racine, const QString& id) {
  if (id.isEmpty()) return;
  const QByteArray utf8 = id.toUtf8();
  for (xmlNodePtr n = racine->children; n;) {
    if (n->type == XML_ELEMENT_NODE) {
      for (const char* nom : {"ID", "Id", "id"}) {
        xmlChar* valeur = xmlGetProp(n, Xml(nom));
        const bool meme = valeur && utf8 == reinterpret_cast<const char*>(valeur);
        xmlFree(valeur);
        if (meme) LeverVerification(QStringLiteral("l'identifiant de l'élément racine est porté par un autre élément"));
      }
      if (n->children) {
        n = n->children;
        continue;
      }
    }
    while (n && n != racine && !n->next) n = n->parent;
    n = (n && n != racine) ? n->next : nullptr;
  }
}

// The signature must cover the root element, through its one reference.
void VerifierReferenceRacine(xmlNodePtr signature, xmlNodePtr racine) {
  xmlNodePtr infos = Fils(signature, xmlSecNodeSignedInfo);
  int references = 0;
  QString uri;
  for (xmlNodePtr r = infos ? infos->children : nullptr; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE && xmlSecCheckNodeName(r, xmlSecNodeReference, xmlSecDSigNs)) {
      ++references;
      xmlChar* valeur = xmlGetProp(r, Xml("URI"));
      uri = QString::fromUtf8(reinterpret_cast<const char*>(valeur ? valeur : Xml("")));
      xmlFree(valeur);
    }
  const QString id = IdentifiantRacine(racine);
  if (references != 1 || !(uri.isEmpty() || (!id.isEmpty() && uri == u'#' + id)))
    LeverVerification(QStringLiteral("la signature ne porte pas sur l'élément racine"));
  VerifierIdentifiantUnique(racine, id);
}

// An algorithm built on SHA-1 (rsa-sha1, dsa-sha1, ecdsa-sha1, hmac-sha1, the sha1 digest): collisions of SHA-1 are
// within reach, so that another content may carry the same signature. Refused, named in the reason.
void RefuserAlgorithmeSha1(xmlNodePtr noeud) {
  xmlChar* valeur = noeud ? xmlGetProp(noeud, xmlSecAttrAlgorithm) : nullptr;
  const QString algorithme = QString::fromUtf8(reinterpret_cast<const char*>(valeur ? valeur : Xml("")));
  xmlFree(valeur);
  if (algorithme.endsWith(QLatin1StringView("sha1"), Qt::CaseInsensitive))
    LeverVerification(
        QStringLiteral("elle emploie l'algorithme « %1 », fondé sur SHA-1, qui n'est plus accepté").arg(algorithme));
}

// The signature's method and the digest of each of its references, none of them on SHA-1.
void VerifierAlgorithmes(xmlNodePtr signature) {
  xmlNodePtr infos = Fils(signature, xmlSecNodeSignedInfo);
  if (!infos) return;
  RefuserAlgorithmeSha1(Fils(infos, xmlSecNodeSignatureMethod));
  for (xmlNodePtr r = infos->children; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE && xmlSecCheckNodeName(r, xmlSecNodeReference, xmlSecDSigNs))
      RefuserAlgorithmeSha1(Fils(r, xmlSecNodeDigestMethod));
}

// Whether the signature verifies with that key (which the call frees).
bool SignatureVerifieeAvec(xmlNodePtr signature, xmlSecKeyPtr cle) {
  xmlSecDSigCtxPtr contexte = xmlSecDSigCtxCreate(nullptr);
  xmlSecPtrListPtr transforms = xmlSecPtrListCreate(xmlSecTransformIdListId);
  if (!contexte || !transforms) {
    if (contexte) xmlSecDSigCtxDestroy(contexte);
    if (transforms) xmlSecPtrListDestroy(transforms);
    xmlSecKeyDestroy(cle);
    LeverVerification(GDerniereErreur);
  }
  contexte->signKey = cle;  // the context frees it; with a key given, <KeyInfo> is not read
  contexte->enabledReferenceUris = static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty |
                                                                       xmlSecTransformUriTypeSameDocument);
  for (xmlSecTransformId id : {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
                               xmlSecTransformInclC14N11Id, xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId,
                               xmlSecTransformSha256Id, xmlSecTransformSha384Id, xmlSecTransformSha512Id})
    xmlSecPtrListAdd(transforms, const_cast<void*>(static_cast<const void*>(id)));
  contexte->enabledReferenceTransforms = transforms;
  const bool verifiee = xmlSecDSigCtxVerify(contexte, signature) >= 0 && contexte->status == xmlSecDSigStatusSucceeded;
  contexte->enabledReferenceTransforms = nullptr;
  xmlSecDSigCtxDestroy(contexte);
  xmlSecPtrListDestroy(transforms);
  return verifiee;
}

QString DateCertificat(int64_t ms) {
  const SYSTEMTIME date = HeureSystemeEnSystemTime(ms);
  return QStringLiteral("%1/%2/%3").arg(date.wDay, 2, 10, QChar(u'0')).arg(date.wMonth, 2, 10, QChar(u'0')).arg(date.wYear);
}

}  // namespace

TypeVerificationSignatureXml VerifierSignatureXmlDocument(const QByteArray& octets,
                                                          const QList<IPtr<ICertificat>>& confiance, int64_t instant) {
  static std::mutex verrou;
  std::lock_guard garde(verrou);
  GDerniereErreur.clear();
  TypeVerificationSignatureXml resultat;
  if (octets.size() > INT32_MAX) LeverVerification(QStringLiteral("> 2 Go"));
  // No network, no DTD loaded, no entity replaced; blanks kept, since they are signed.
  std::unique_ptr<xmlDoc, TLibererDocumentSigne> document(xmlReadMemory(
      octets.constData(), static_cast<int>(octets.size()), nullptr, nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document) LeverVerification(QStringLiteral("document mal formé"));
  if (document->intSubset || document->extSubset) LeverVerification(DocumentXml_RS_DtdRefusee.Texte());
  xmlNodePtr racine = xmlDocGetRootElement(document.get());
  xmlNodePtr signature = racine ? SignatureDeLaRacine(racine) : nullptr;
  if (!signature) return resultat;
  if (!Initialiser()) LeverVerification(QStringLiteral("xmlsec"));
  VerifierReferenceRacine(signature, racine);
  VerifierAlgorithmes(signature);
  static const xmlChar* identifiants[] = {Xml("ID"), Xml("Id"), Xml("id"), nullptr};
  xmlSecAddIDs(document.get(), racine, identifiants);

  if (confiance.isEmpty()) {
    const IPtr<ICertificat> certificat = CertificatDeKeyInfo(signature);
    if (SignatureVerifieeAvec(signature, CleDuCertificat(certificat.get()))) resultat.Signataire = certificat;
  } else {
    for (const IPtr<ICertificat>& certificat : confiance)
      if (certificat && SignatureVerifieeAvec(signature, CleDuCertificat(certificat.get()))) {
        resultat.Signataire = certificat;
        resultat.Approuve = true;
        break;
      }
    if (!resultat.Signataire) LeverVerification(QStringLiteral("aucun certificat de confiance ne vérifie cette signature"));
  }
  if (!resultat.Signataire)
    LeverVerification(GDerniereErreur.isEmpty() ? QStringLiteral("empreinte ou valeur de signature fausse") : GDerniereErreur);
  if (!resultat.Signataire->EstValideA(instant))
    LeverVerification(QStringLiteral("le certificat qui l'a signée n'est valide que du %1 au %2")
                          .arg(DateCertificat(resultat.Signataire->DebutValidite()),
                               DateCertificat(resultat.Signataire->FinValidite())));
  ERR_clear_error();
  resultat.Signe = true;
  return resultat;
}
