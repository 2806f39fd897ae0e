/*
 * Signs an XML tree in place and verifies the signature of an XML document, using xmlsec functions
 * looked up at run time. Signing completes the given <Signature> template, wraps the caller's key
 * and certificate in an engine key and lets the engine fill in the digests and the signature
 * value. Verification parses the bytes, checks where the signature stands, what it covers and its
 * algorithms, and only then runs the cryptographic check. Both entry points must test TableXmlSec
 * and then Initialiser before they use an engine context. Engine errors are collected per thread
 * in GDerniereErreur and become the reason of the exception raised.
 */
#include "Reseau/Certificats/SignatureXml.h"

#include "Reseau/Certificats/Certificat.h"
#include "Plateforme/BibliothequeDifferee.h"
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

// The signature engine (xmlsec with its OpenSSL back end, and the XSLT library it brings) is opened at the first
// document signed or verified, not with the program: the console's first window signs nothing. Every call and
// every name of the engine's goes through XS(), once the entry point has checked that the engine is there.
struct TFonctionsXmlSec {
  // True only when every symbol below was found; otherwise part of the pointers may still be null.
  bool Chargees = false;
  // decltype takes each signature from the engine's headers without referring to the symbol, so
  // the program gets the exact types and no link-time dependency on the library.
  decltype(&::xmlSecInit) Init = nullptr;
  decltype(&::xmlSecCheckVersionExt) CheckVersionExt = nullptr;
  decltype(&::xmlSecErrorsSetCallback) ErrorsSetCallback = nullptr;
  decltype(&::xmlSecFindChild) FindChild = nullptr;
  decltype(&::xmlSecCheckNodeName) CheckNodeName = nullptr;
  decltype(&::xmlSecTmplKeyInfoAddX509Data) TmplKeyInfoAddX509Data = nullptr;
  decltype(&::xmlSecTmplX509DataAddCertificate) TmplX509DataAddCertificate = nullptr;
  decltype(&::xmlSecAddIDs) AddIDs = nullptr;
  decltype(&::xmlSecKeyCreate) KeyCreate = nullptr;
  decltype(&::xmlSecKeySetValue) KeySetValue = nullptr;
  decltype(&::xmlSecKeyDataDestroy) KeyDataDestroy = nullptr;
  decltype(&::xmlSecKeyEnsureData) KeyEnsureData = nullptr;
  decltype(&::xmlSecKeyDestroy) KeyDestroy = nullptr;
  decltype(&::xmlSecDSigCtxCreate) DSigCtxCreate = nullptr;
  decltype(&::xmlSecDSigCtxDestroy) DSigCtxDestroy = nullptr;
  decltype(&::xmlSecDSigCtxSign) DSigCtxSign = nullptr;
  decltype(&::xmlSecDSigCtxVerify) DSigCtxVerify = nullptr;
  decltype(&::xmlSecPtrListCreate) PtrListCreate = nullptr;
  decltype(&::xmlSecPtrListAdd) PtrListAdd = nullptr;
  decltype(&::xmlSecPtrListDestroy) PtrListDestroy = nullptr;
  // The engine's usual names for transforms and key data (xmlSecTransformEnvelopedId and the like)
  // are macros that call these GetKlass functions. Writing the macros in this code would bring
  // back a direct link to the library, so the functions are called through the table instead.
  decltype(&::xmlSecTransformIdListGetKlass) TransformIdListGetKlass = nullptr;
  decltype(&::xmlSecTransformEnvelopedGetKlass) TransformEnvelopedGetKlass = nullptr;
  decltype(&::xmlSecTransformInclC14NGetKlass) TransformInclC14NGetKlass = nullptr;
  decltype(&::xmlSecTransformInclC14NWithCommentsGetKlass) TransformInclC14NWithCommentsGetKlass = nullptr;
  decltype(&::xmlSecTransformInclC14N11GetKlass) TransformInclC14N11GetKlass = nullptr;
  decltype(&::xmlSecTransformExclC14NGetKlass) TransformExclC14NGetKlass = nullptr;
  decltype(&::xmlSecTransformExclC14NWithCommentsGetKlass) TransformExclC14NWithCommentsGetKlass = nullptr;
  decltype(&::xmlSecOpenSSLAppInit) OpenSSLAppInit = nullptr;
  decltype(&::xmlSecOpenSSLInit) OpenSSLInit = nullptr;
  decltype(&::xmlSecOpenSSLEvpKeyAdopt) OpenSSLEvpKeyAdopt = nullptr;
  decltype(&::xmlSecOpenSSLKeyDataX509AdoptCert) OpenSSLKeyDataX509AdoptCert = nullptr;
  decltype(&::xmlSecOpenSSLKeyDataX509GetKlass) OpenSSLKeyDataX509GetKlass = nullptr;
  decltype(&::xmlSecOpenSSLTransformSha1GetKlass) OpenSSLTransformSha1GetKlass = nullptr;
  decltype(&::xmlSecOpenSSLTransformSha256GetKlass) OpenSSLTransformSha256GetKlass = nullptr;
  decltype(&::xmlSecOpenSSLTransformSha384GetKlass) OpenSSLTransformSha384GetKlass = nullptr;
  decltype(&::xmlSecOpenSSLTransformSha512GetKlass) OpenSSLTransformSha512GetKlass = nullptr;
  // The engine exports these names as character arrays, so the address of the symbol is already
  // the string and needs no further dereference.
  const xmlChar* DSigNs = nullptr;
  const xmlChar* NodeSignature = nullptr;
  const xmlChar* NodeSignedInfo = nullptr;
  const xmlChar* NodeReference = nullptr;
  const xmlChar* NodeCanonicalizationMethod = nullptr;
  const xmlChar* NodeSignatureMethod = nullptr;
  const xmlChar* NodeDigestMethod = nullptr;
  const xmlChar* NodeDigestValue = nullptr;
  const xmlChar* NodeSignatureValue = nullptr;
  const xmlChar* NodeKeyInfo = nullptr;
  const xmlChar* NodeX509Data = nullptr;
  const xmlChar* NodeX509Certificate = nullptr;
  const xmlChar* AttrAlgorithm = nullptr;
};

// The back end's library; the engine's own comes with it, which it needs.
const TBibliothequeDifferee& BibliothequeXmlSec() {
  static const TBibliothequeDifferee bibliotheque("libxmlsec1-openssl.so.1");
  return bibliotheque;
}

// Null when the engine is missing or incomplete.
const TFonctionsXmlSec* TableXmlSec() {
  // Filled once, under the language's thread-safe initialisation of local statics. The outcome
  // lasts for the whole process: after a failed load, later calls return null without trying
  // again.
  static const TFonctionsXmlSec fonctions = [] {
    const TBibliothequeDifferee& b = BibliothequeXmlSec();
    TFonctionsXmlSec f;
    // The && chain stops at the first symbol not found. A function added to the structure must
    // also be added here, or its pointer stays null while Chargees is true.
    f.Chargees =
        b.Charger("xmlSecInit", f.Init) &&
        b.Charger("xmlSecCheckVersionExt", f.CheckVersionExt) &&
        b.Charger("xmlSecErrorsSetCallback", f.ErrorsSetCallback) &&
        b.Charger("xmlSecFindChild", f.FindChild) &&
        b.Charger("xmlSecCheckNodeName", f.CheckNodeName) &&
        b.Charger("xmlSecTmplKeyInfoAddX509Data", f.TmplKeyInfoAddX509Data) &&
        b.Charger("xmlSecTmplX509DataAddCertificate", f.TmplX509DataAddCertificate) &&
        b.Charger("xmlSecAddIDs", f.AddIDs) &&
        b.Charger("xmlSecKeyCreate", f.KeyCreate) &&
        b.Charger("xmlSecKeySetValue", f.KeySetValue) &&
        b.Charger("xmlSecKeyDataDestroy", f.KeyDataDestroy) &&
        b.Charger("xmlSecKeyEnsureData", f.KeyEnsureData) &&
        b.Charger("xmlSecKeyDestroy", f.KeyDestroy) &&
        b.Charger("xmlSecDSigCtxCreate", f.DSigCtxCreate) &&
        b.Charger("xmlSecDSigCtxDestroy", f.DSigCtxDestroy) &&
        b.Charger("xmlSecDSigCtxSign", f.DSigCtxSign) &&
        b.Charger("xmlSecDSigCtxVerify", f.DSigCtxVerify) &&
        b.Charger("xmlSecPtrListCreate", f.PtrListCreate) &&
        b.Charger("xmlSecPtrListAdd", f.PtrListAdd) &&
        b.Charger("xmlSecPtrListDestroy", f.PtrListDestroy) &&
        b.Charger("xmlSecTransformIdListGetKlass", f.TransformIdListGetKlass) &&
        b.Charger("xmlSecTransformEnvelopedGetKlass", f.TransformEnvelopedGetKlass) &&
        b.Charger("xmlSecTransformInclC14NGetKlass", f.TransformInclC14NGetKlass) &&
        b.Charger("xmlSecTransformInclC14NWithCommentsGetKlass", f.TransformInclC14NWithCommentsGetKlass) &&
        b.Charger("xmlSecTransformInclC14N11GetKlass", f.TransformInclC14N11GetKlass) &&
        b.Charger("xmlSecTransformExclC14NGetKlass", f.TransformExclC14NGetKlass) &&
        b.Charger("xmlSecTransformExclC14NWithCommentsGetKlass", f.TransformExclC14NWithCommentsGetKlass) &&
        b.Charger("xmlSecOpenSSLAppInit", f.OpenSSLAppInit) &&
        b.Charger("xmlSecOpenSSLInit", f.OpenSSLInit) &&
        b.Charger("xmlSecOpenSSLEvpKeyAdopt", f.OpenSSLEvpKeyAdopt) &&
        b.Charger("xmlSecOpenSSLKeyDataX509AdoptCert", f.OpenSSLKeyDataX509AdoptCert) &&
        b.Charger("xmlSecOpenSSLKeyDataX509GetKlass", f.OpenSSLKeyDataX509GetKlass) &&
        b.Charger("xmlSecOpenSSLTransformSha1GetKlass", f.OpenSSLTransformSha1GetKlass) &&
        b.Charger("xmlSecOpenSSLTransformSha256GetKlass", f.OpenSSLTransformSha256GetKlass) &&
        b.Charger("xmlSecOpenSSLTransformSha384GetKlass", f.OpenSSLTransformSha384GetKlass) &&
        b.Charger("xmlSecOpenSSLTransformSha512GetKlass", f.OpenSSLTransformSha512GetKlass) &&
        b.Charger("xmlSecDSigNs", f.DSigNs) &&
        b.Charger("xmlSecNodeSignature", f.NodeSignature) &&
        b.Charger("xmlSecNodeSignedInfo", f.NodeSignedInfo) &&
        b.Charger("xmlSecNodeReference", f.NodeReference) &&
        b.Charger("xmlSecNodeCanonicalizationMethod", f.NodeCanonicalizationMethod) &&
        b.Charger("xmlSecNodeSignatureMethod", f.NodeSignatureMethod) &&
        b.Charger("xmlSecNodeDigestMethod", f.NodeDigestMethod) &&
        b.Charger("xmlSecNodeDigestValue", f.NodeDigestValue) &&
        b.Charger("xmlSecNodeSignatureValue", f.NodeSignatureValue) &&
        b.Charger("xmlSecNodeKeyInfo", f.NodeKeyInfo) &&
        b.Charger("xmlSecNodeX509Data", f.NodeX509Data) &&
        b.Charger("xmlSecNodeX509Certificate", f.NodeX509Certificate) &&
        b.Charger("xmlSecAttrAlgorithm", f.AttrAlgorithm);
    return f;
  }();
  return fonctions.Chargees ? &fonctions : nullptr;
}

// The table, after the entry point's check.
const TFonctionsXmlSec& XS() { return *TableXmlSec(); }

// One per thread, so that two threads working at once do not mix their reasons. Each entry point
// empties it first, otherwise a reason left by an earlier operation would be reported.
thread_local QString GDerniereErreur;

// The engine's error callback. The text is "subject : message", or the message alone without a
// subject; when both are empty, the object's name is used, else the function's.
void RetenirErreur(const char*, int, const char* fonction, const char* objet, const char* sujet, int raison,
                   const char* message) {
  (void)raison;
  QString texte = QString::fromUtf8(message ? message : "");
  if (sujet && *sujet) texte = QString::fromUtf8(sujet) + QStringLiteral(" : ") + texte;
  if (texte.trimmed().isEmpty()) texte = QString::fromUtf8(objet && *objet ? objet : (fonction ? fonction : ""));
  // Only the first error is kept: the engine reports a failure again at each level it passes
  // through on the way out, and the first report is the closest to the cause.
  if (GDerniereErreur.isEmpty()) GDerniereErreur = texte;
}

// The engine and its cryptographic back end, once per process.
bool Initialiser() {
  // The result is kept for the process, a failure included. The version check matters because this
  // code writes the fields of the engine's context structure directly, so the loaded library must
  // have the layout of the headers compiled here.
  static bool ok = [] {
    if (XS().Init() < 0 || XS().CheckVersionExt(XMLSEC_VERSION_MAJOR, XMLSEC_VERSION_MINOR, XMLSEC_VERSION_SUBMINOR,
                                                xmlSecCheckVersionABICompatible) != 1)
      return false;
    // Held in a variable rather than returned at once, so that the callback is installed even when
    // the back end fails to start.
    const bool pret = XS().OpenSSLAppInit(nullptr) >= 0 && XS().OpenSSLInit() >= 0;
    // The engine's errors become the French message's reason instead of lines on the error output.
    XS().ErrorsSetCallback(RetenirErreur);
    return pret;
  }();
  return ok;
}

// Empties OpenSSL's per-thread error queue before throwing, so that later OpenSSL calls on this
// thread do not pick up errors from this operation.
[[noreturn]] void Lever(const QString& raison) {
  ERR_clear_error();
  throw Exception(Certificat_RS_EchecSignatureXml_S, {raison});
}

const xmlChar* Xml(const char* texte) { return reinterpret_cast<const xmlChar*>(texte); }

// Looks among the direct children only, and only in the XML signature namespace; an element of the
// same name in another namespace is not found.
xmlNodePtr Fils(xmlNodePtr parent, const xmlChar* nom) { return XS().FindChild(parent, nom, XS().DSigNs); }

// The child nom of parent, made when missing: first, or right after apres when given.
xmlNodePtr FilsOuNouveau(xmlNodePtr parent, const xmlChar* nom, xmlNodePtr apres, bool premier) {
  // An existing child is returned where it stands, with its content; apres and premier only place
  // a new one.
  if (xmlNodePtr n = Fils(parent, nom)) return n;
  // The new node takes the parent's namespace, and so its prefix: under <ds:SignedInfo> it is
  // written with ds: too.
  xmlNodePtr n = xmlNewDocNode(parent->doc, parent->ns, nom, nullptr);
  if (apres) return xmlAddNextSibling(apres, n);
  if (premier && parent->children) return xmlAddPrevSibling(parent->children, n);
  return xmlAddChild(parent, n);
}

// Exact, case-sensitive comparison with each of the listed URIs.
bool EstUnDe(const QString& texte, std::initializer_list<const char*> uris) {
  for (const char* uri : uris)
    if (texte == QLatin1String(uri)) return true;
  return false;
}

}  // namespace

// signature is the <Signature> element of a live document, which is modified in place; certificat
// is an X509* and cle an EVP_PKEY*, neither of which may be null. The caller keeps its own
// references to both. The algorithms are checked before the tree is touched, but a later failure
// leaves the template partly completed.
void SignerSignatureXml(TNoeudXml signature, const QString& methodeSignature, const QString& canonisation,
                        void* certificat, void* cle) {
  // Signatures are made one at a time. Verification has its own mutex, so a signing and a
  // verification may overlap; what they share, the table and the engine's initialisation, is
  // protected by local statics.
  static std::mutex verrou;
  std::lock_guard garde(verrou);
  GDerniereErreur.clear();
  if (!TableXmlSec()) Lever(BibliothequeXmlSec().TexteIndisponible());
  if (!Initialiser()) Lever(QStringLiteral("xmlsec"));
  if (!EstUnDe(methodeSignature, {XmlSignatureRsaSha1, XmlSignatureRsaSha256, XmlSignatureRsaSha384, XmlSignatureRsaSha512}))
    throw Exception(Certificat_RS_AlgorithmeXmlNonGere_S, {methodeSignature});
  if (!EstUnDe(canonisation, {XmlCanonisation, XmlCanonisationExclusive, "http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments",
                              "http://www.w3.org/2001/10/xml-exc-c14n#WithComments"}))
    throw Exception(Certificat_RS_AlgorithmeXmlNonGere_S, {canonisation});

  auto* noeud = static_cast<xmlNodePtr>(signature.Interne());
  if (!noeud || noeud->type != XML_ELEMENT_NODE || !XS().CheckNodeName(noeud, XS().NodeSignature, XS().DSigNs))
    Lever(QStringLiteral("l'élément <Signature> est attendu"));
  xmlNodePtr infos = Fils(noeud, XS().NodeSignedInfo);
  if (!infos || !Fils(infos, XS().NodeReference)) Lever(QStringLiteral("l'élément <SignedInfo> et ses références sont attendus"));

  // The template completed: methods, a digest value in each reference, the signature value, the certificate.
  const QByteArray c14n = canonisation.toUtf8();
  const QByteArray methode = methodeSignature.toUtf8();
  // The XML signature schema fixes the order inside <SignedInfo>: canonicalisation method,
  // signature method, then the references. Hence the first goes before any child and the second
  // right after it. xmlSetProp then replaces any algorithm the template already had.
  xmlNodePtr noeudC14n = FilsOuNouveau(infos, XS().NodeCanonicalizationMethod, nullptr, true);
  xmlSetProp(noeudC14n, XS().AttrAlgorithm, Xml(c14n.constData()));
  xmlNodePtr noeudMethode = FilsOuNouveau(infos, XS().NodeSignatureMethod, noeudC14n, false);
  xmlSetProp(noeudMethode, XS().AttrAlgorithm, Xml(methode.constData()));
  for (xmlNodePtr r = infos->children; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE && XS().CheckNodeName(r, XS().NodeReference, XS().DSigNs)) {
      // Required beforehand because <DigestValue>, when missing, is appended at the end of the
      // reference and must come after the digest method. The digest algorithm is the template's
      // choice, reference by reference.
      if (!Fils(r, XS().NodeDigestMethod)) Lever(QStringLiteral("une référence n'a pas de <DigestMethod>"));
      FilsOuNouveau(r, XS().NodeDigestValue, nullptr, false);
    }
  // Again the schema's order: <SignedInfo>, <SignatureValue>, <KeyInfo>. Each new element is
  // therefore anchored on the one before it.
  xmlNodePtr valeur = FilsOuNouveau(noeud, XS().NodeSignatureValue, infos, false);
  xmlNodePtr infosCle = FilsOuNouveau(noeud, XS().NodeKeyInfo, valeur, false);
  xmlNodePtr donneesX509 = XS().FindChild(infosCle, XS().NodeX509Data, XS().DSigNs);
  if (!donneesX509) donneesX509 = XS().TmplKeyInfoAddX509Data(infosCle);
  // An empty <X509Certificate> asks the engine to write the key's certificate there when it signs;
  // one already in the template is kept.
  if (!donneesX509 || (!XS().FindChild(donneesX509, XS().NodeX509Certificate, XS().DSigNs) &&
                       !XS().TmplX509DataAddCertificate(donneesX509)))
    Lever(GDerniereErreur);

  // The elements a reference "#x" names.
  static const xmlChar* identifiants[] = {Xml("ID"), Xml("Id"), Xml("id"), nullptr};
  // Without a DTD, libxml2 does not know which attributes are identifiers. Registering them over
  // the whole tree lets the engine resolve a URI such as "#x"; unregistered, that reference would
  // fail.
  XS().AddIDs(noeud->doc, xmlDocGetRootElement(noeud->doc), identifiants);

  auto* pkey = static_cast<EVP_PKEY*>(cle);
  auto* x509 = static_cast<X509*>(certificat);
  xmlSecKeyPtr cleXml = XS().KeyCreate();
  // Adopting a key hands one reference over to the engine, so one is added first and the caller's
  // stays valid. When the adoption fails, the added reference is given back here.
  EVP_PKEY_up_ref(pkey);
  xmlSecKeyDataPtr donneesCle = XS().OpenSSLEvpKeyAdopt(pkey);
  if (!donneesCle) EVP_PKEY_free(pkey);
  bool ok = cleXml && donneesCle && XS().KeySetValue(cleXml, donneesCle) >= 0;
  // Once KeySetValue succeeds the key data belongs to cleXml and goes away with it; before that it
  // has to be destroyed separately.
  if (!ok && donneesCle) XS().KeyDataDestroy(donneesCle);
  if (ok) {
    // The certificate is attached to the key as X509 data, from which the engine fills
    // <X509Certificate>. As with the private key, a reference is added for the engine and released
    // if it was not taken.
    xmlSecKeyDataPtr certificats = XS().KeyEnsureData(cleXml, XS().OpenSSLKeyDataX509GetKlass());
    X509_up_ref(x509);
    ok = certificats && XS().OpenSSLKeyDataX509AdoptCert(certificats, x509) >= 0;
    if (!ok) X509_free(x509);
  }
  if (!ok) {
    if (cleXml) XS().KeyDestroy(cleXml);
    Lever(GDerniereErreur);
  }

  xmlSecDSigCtxPtr contexte = XS().DSigCtxCreate(nullptr);
  xmlSecPtrListPtr transforms = XS().PtrListCreate(XS().TransformIdListGetKlass());
  // Neither object owns the other yet, nor the key, so each one that exists is freed here before
  // raising.
  if (!contexte || !transforms) {
    if (contexte) XS().DSigCtxDestroy(contexte);
    if (transforms) XS().PtrListDestroy(transforms);
    XS().KeyDestroy(cleXml);
    Lever(GDerniereErreur);
  }
  contexte->signKey = cleXml;  // the context frees it
  // References may name only the whole document (empty URI) or a part of it ("#x"); the engine
  // refuses any that points outside, such as a file or a web address.
  contexte->enabledReferenceUris = static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty |
                                                                       xmlSecTransformUriTypeSameDocument);
  const TFonctionsXmlSec& x = XS();
  // The only transforms a reference may use: enveloped signature, canonicalisations and digests.
  // Digests are transforms for the engine too, so a digest missing from this list makes the
  // signing fail. The list governs references alone; the signature method and the canonicalisation
  // of <SignedInfo> were checked above.
  for (xmlSecTransformId id : {x.TransformEnvelopedGetKlass(), x.TransformInclC14NGetKlass(),
                               x.TransformInclC14NWithCommentsGetKlass(), x.TransformInclC14N11GetKlass(),
                               x.TransformExclC14NGetKlass(), x.TransformExclC14NWithCommentsGetKlass(),
                               x.OpenSSLTransformSha1GetKlass(), x.OpenSSLTransformSha256GetKlass(),
                               x.OpenSSLTransformSha384GetKlass(), x.OpenSSLTransformSha512GetKlass()})
    XS().PtrListAdd(transforms, const_cast<void*>(static_cast<const void*>(id)));
  contexte->enabledReferenceTransforms = transforms;
  ok = XS().DSigCtxSign(contexte, noeud) >= 0;
  // Destroying the context would also destroy a list still attached to it. Detached first, the
  // list is freed exactly once, by the explicit call below.
  contexte->enabledReferenceTransforms = nullptr;
  XS().DSigCtxDestroy(contexte);
  XS().PtrListDestroy(transforms);
  if (!ok) Lever(GDerniereErreur.isEmpty() ? QStringLiteral("XS().DSigCtxSign") : GDerniereErreur);
  ERR_clear_error();
}

namespace {

// The counterpart of Lever for verification: same emptying of the OpenSSL queue, but the message
// says that the signature is invalid.
[[noreturn]] void LeverVerification(const QString& raison) {
  ERR_clear_error();
  throw Exception(Certificat_RS_SignatureXmlInvalide_S, {raison});
}

// Lets a unique_ptr own the parsed document, which is then freed on each of the many paths that
// raise as well as on return.
struct TLibererDocumentSigne {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// The certificate written in <KeyInfo><X509Data>, the first one.
IPtr<ICertificat> CertificatDeKeyInfo(xmlNodePtr signature) {
  xmlNodePtr infosCle = Fils(signature, XS().NodeKeyInfo);
  xmlNodePtr donnees = infosCle ? XS().FindChild(infosCle, XS().NodeX509Data, XS().DSigNs) : nullptr;
  xmlNodePtr noeud = donnees ? XS().FindChild(donnees, XS().NodeX509Certificate, XS().DSigNs) : nullptr;
  if (!noeud) LeverVerification(QStringLiteral("aucun certificat dans <KeyInfo>"));
  xmlChar* contenu = xmlNodeGetContent(noeud);
  QByteArray base64(reinterpret_cast<const char*>(contenu ? contenu : Xml("")));
  xmlFree(contenu);
  // Base64 in XML is usually wrapped and indented, while the strict decoding below stops at any
  // foreign character: "MII\n C" has to become "MIIC" first.
  base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
  const auto decodage = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  const IPtr<ICertificat> certificat = decodage ? ChargerCertificatDer(*decodage) : nullptr;
  if (!certificat) LeverVerification(QStringLiteral("certificat illisible dans <KeyInfo>"));
  return certificat;
}

// The public key of a certificate, as a key of the engine.
xmlSecKeyPtr CleDuCertificat(ICertificat* certificat) {
  // X509_get_pubkey returns a reference of its own, which the engine adopts without another being
  // added. The returned engine key belongs to the caller, and SignatureVerifieeAvec takes it over.
  EVP_PKEY* publique = X509_get_pubkey(static_cast<X509*>(certificat->Contexte(false)));
  if (!publique) LeverVerification(Certificat_RS_ClePubliqueInaccessible.Texte());
  xmlSecKeyPtr cle = XS().KeyCreate();
  xmlSecKeyDataPtr donneesCle = XS().OpenSSLEvpKeyAdopt(publique);
  if (!donneesCle) EVP_PKEY_free(publique);
  if (!cle || !donneesCle || XS().KeySetValue(cle, donneesCle) < 0) {
    if (donneesCle) XS().KeyDataDestroy(donneesCle);
    if (cle) XS().KeyDestroy(cle);
    LeverVerification(GDerniereErreur);
  }
  return cle;
}

bool EstSignature(xmlNodePtr noeud) {
  return noeud->type == XML_ELEMENT_NODE && XS().CheckNodeName(noeud, XS().NodeSignature, XS().DSigNs);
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
      // Checked at each signature met, so the walk stops at the first misplaced one. A root that
      // is itself a <Signature> is refused as well, since its parent is the document and not the
      // root.
      if (n->parent != racine) LeverVerification(QStringLiteral("une signature se trouve ailleurs que sous l'élément racine"));
      trouvee = n;
    }
    // The content of a <Signature> is not entered, so what it encloses is not counted. Only
    // elements are descended into.
    if (n->type == XML_ELEMENT_NODE && n->children && !EstSignature(n)) {
      n = n->children;
      continue;
    }
    while (n && n != racine && !n->next) n = n->parent;
    // The loop above climbs until a node has a next sibling or the root is reached, and reaching
    // the root ends the walk. For a root holding A, which holds B, and then S, the order is root,
    // A, B, then up to A and across to S, then up to the root and out.
    n = (n && n != racine) ? n->next : nullptr;
  }
  if (signatures > 1) LeverVerification(QStringLiteral("le document porte plusieurs signatures"));
  return trouvee;
}

// The root's identifier (ID, Id or id), empty when it has none.
QString IdentifiantRacine(xmlNodePtr racine) {
  // The first non-empty attribute wins, in this order: a root with ID="a" and Id="b" is known as
  // "a" only, and a reference to "#b" is then refused.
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
  // Without an identifier on the root, only a reference with an empty URI was accepted, and there
  // is no name to compare.
  if (id.isEmpty()) return;
  const QByteArray utf8 = id.toUtf8();
  // Starts below the root, which is not compared with itself. Unlike SignatureDeLaRacine, this
  // walk also enters <Signature>, so an identifier repeated inside it is found.
  for (xmlNodePtr n = racine->children; n;) {
    if (n->type == XML_ELEMENT_NODE) {
      // All three spellings are compared, whichever one the root uses, because all three are
      // registered as identifiers before the engine resolves the reference.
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
  // A missing <SignedInfo> leaves the count at zero and is refused with the same message as a
  // wrong reference.
  xmlNodePtr infos = Fils(signature, XS().NodeSignedInfo);
  int references = 0;
  QString uri;
  for (xmlNodePtr r = infos ? infos->children : nullptr; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE && XS().CheckNodeName(r, XS().NodeReference, XS().DSigNs)) {
      ++references;
      xmlChar* valeur = xmlGetProp(r, Xml("URI"));
      uri = QString::fromUtf8(reinterpret_cast<const char*>(valeur ? valeur : Xml("")));
      xmlFree(valeur);
    }
  const QString id = IdentifiantRacine(racine);
  // With a root identified as "r1", one reference to "" or to "#r1" passes; "#x", or two
  // references even if both name the root, are refused.
  if (references != 1 || !(uri.isEmpty() || (!id.isEmpty() && uri == u'#' + id)))
    LeverVerification(QStringLiteral("la signature ne porte pas sur l'élément racine"));
  VerifierIdentifiantUnique(racine, id);
}

// An algorithm built on SHA-1 (rsa-sha1, dsa-sha1, ecdsa-sha1, hmac-sha1, the sha1 digest): collisions of SHA-1 are
// within reach, so that another content may carry the same signature. Refused, named in the reason.
void RefuserAlgorithmeSha1(xmlNodePtr noeud) {
  // A missing element or attribute gives an empty text, which is not refused here and is left to
  // the engine's own reading of the signature.
  xmlChar* valeur = noeud ? xmlGetProp(noeud, XS().AttrAlgorithm) : nullptr;
  const QString algorithme = QString::fromUtf8(reinterpret_cast<const char*>(valeur ? valeur : Xml("")));
  xmlFree(valeur);
  // Compares the end of the URI, whatever its namespace or case: one ending in "#rsa-sha1" is
  // refused, one ending in "#rsa-sha256" is not.
  if (algorithme.endsWith(QLatin1StringView("sha1"), Qt::CaseInsensitive))
    LeverVerification(
        QStringLiteral("elle emploie l'algorithme « %1 », fondé sur SHA-1, qui n'est plus accepté").arg(algorithme));
}

// The signature's method and the digest of each of its references, none of them on SHA-1.
void VerifierAlgorithmes(xmlNodePtr signature) {
  xmlNodePtr infos = Fils(signature, XS().NodeSignedInfo);
  if (!infos) return;
  RefuserAlgorithmeSha1(Fils(infos, XS().NodeSignatureMethod));
  for (xmlNodePtr r = infos->children; r; r = r->next)
    if (r->type == XML_ELEMENT_NODE && XS().CheckNodeName(r, XS().NodeReference, XS().DSigNs))
      RefuserAlgorithmeSha1(Fils(r, XS().NodeDigestMethod));
}

// Whether the signature verifies with that key (which the call frees).
bool SignatureVerifieeAvec(xmlNodePtr signature, xmlSecKeyPtr cle) {
  // A context serves for one verification and frees its key, so each certificate tried gets a new
  // context and a new key.
  xmlSecDSigCtxPtr contexte = XS().DSigCtxCreate(nullptr);
  xmlSecPtrListPtr transforms = XS().PtrListCreate(XS().TransformIdListGetKlass());
  if (!contexte || !transforms) {
    if (contexte) XS().DSigCtxDestroy(contexte);
    if (transforms) XS().PtrListDestroy(transforms);
    XS().KeyDestroy(cle);
    LeverVerification(GDerniereErreur);
  }
  contexte->signKey = cle;  // the context frees it; with a key given, <KeyInfo> is not read
  contexte->enabledReferenceUris = static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty |
                                                                       xmlSecTransformUriTypeSameDocument);
  const TFonctionsXmlSec& x = XS();
  // The same list as for signing, without the SHA-1 digest: a reference using it fails in the
  // engine too, not only in VerifierAlgorithmes.
  for (xmlSecTransformId id : {x.TransformEnvelopedGetKlass(), x.TransformInclC14NGetKlass(),
                               x.TransformInclC14NWithCommentsGetKlass(), x.TransformInclC14N11GetKlass(),
                               x.TransformExclC14NGetKlass(), x.TransformExclC14NWithCommentsGetKlass(),
                               x.OpenSSLTransformSha256GetKlass(), x.OpenSSLTransformSha384GetKlass(),
                               x.OpenSSLTransformSha512GetKlass()})
    XS().PtrListAdd(transforms, const_cast<void*>(static_cast<const void*>(id)));
  contexte->enabledReferenceTransforms = transforms;
  // Both tests are needed: the call's return value only says that the signature could be
  // processed, and a wrong digest or signature value shows in the status alone.
  const bool verifiee = XS().DSigCtxVerify(contexte, signature) >= 0 && contexte->status == xmlSecDSigStatusSucceeded;
  contexte->enabledReferenceTransforms = nullptr;
  XS().DSigCtxDestroy(contexte);
  XS().PtrListDestroy(transforms);
  return verifiee;
}

// Day and month are padded to two digits: day 5, month 3, year 2031 gives "05/03/2031".
QString DateCertificat(int64_t ms) {
  const SYSTEMTIME date = HeureSystemeEnSystemTime(ms);
  return QStringLiteral("%1/%2/%3").arg(date.wDay, 2, 10, QChar(u'0')).arg(date.wMonth, 2, 10, QChar(u'0')).arg(date.wYear);
}

}  // namespace

// A document without a signature returns the result as constructed; a signature that fails any
// check raises. With an empty confiance, the certificate is the one the signature carries: that
// shows the content matches that certificate's key, not who holds it, and Approuve is not set.
// Otherwise one of the given certificates must verify the signature itself. instant, in
// milliseconds, is the moment at which the signer's certificate must be within its dates.
TypeVerificationSignatureXml VerifierSignatureXmlDocument(const QByteArray& octets,
                                                          const QList<IPtr<ICertificat>>& confiance, int64_t instant) {
  static std::mutex verrou;
  std::lock_guard garde(verrou);
  GDerniereErreur.clear();
  if (!TableXmlSec()) LeverVerification(BibliothequeXmlSec().TexteIndisponible());
  TypeVerificationSignatureXml resultat;
  // xmlReadMemory takes its length as an int, so a larger size would be cut by the conversion.
  if (octets.size() > INT32_MAX) LeverVerification(QStringLiteral("> 2 Go"));
  // No network, no DTD loaded, no entity replaced; blanks kept, since they are signed.
  std::unique_ptr<xmlDoc, TLibererDocumentSigne> document(xmlReadMemory(
      octets.constData(), static_cast<int>(octets.size()), nullptr, nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!document) LeverVerification(QStringLiteral("document mal formé"));
  // A document type declaration could add default attributes or entities to what is read, so any
  // document with one is refused, signed or not.
  if (document->intSubset || document->extSubset) LeverVerification(DocumentXml_RS_DtdRefusee.Texte());
  xmlNodePtr racine = xmlDocGetRootElement(document.get());
  xmlNodePtr signature = racine ? SignatureDeLaRacine(racine) : nullptr;
  // Left before the engine is initialised: an unsigned document needs only the loaded table, for
  // the comparison of names.
  if (!signature) return resultat;
  if (!Initialiser()) LeverVerification(QStringLiteral("xmlsec"));
  // The engine only proves that what the reference names is intact, not that it names the root.
  // This check ties a later success to the whole root element, so it must not be dropped or made
  // optional.
  VerifierReferenceRacine(signature, racine);
  VerifierAlgorithmes(signature);
  static const xmlChar* identifiants[] = {Xml("ID"), Xml("Id"), Xml("id"), nullptr};
  // Done once the root's identifier is known to be unique, so that "#id" resolves to the root.
  XS().AddIDs(document.get(), racine, identifiants);

  if (confiance.isEmpty()) {
    const IPtr<ICertificat> certificat = CertificatDeKeyInfo(signature);
    if (SignatureVerifieeAvec(signature, CleDuCertificat(certificat.get()))) resultat.Signataire = certificat;
  } else {
    // The certificates are tried in order, skipping null entries, and the first that verifies
    // becomes the signer. <KeyInfo> plays no part here.
    for (const IPtr<ICertificat>& certificat : confiance)
      if (certificat && SignatureVerifieeAvec(signature, CleDuCertificat(certificat.get()))) {
        resultat.Signataire = certificat;
        resultat.Approuve = true;
        break;
      }
    if (!resultat.Signataire) LeverVerification(QStringLiteral("aucun certificat de confiance ne vérifie cette signature"));
  }
  // Reached without a signer only when confiance is empty, as the other branch has already raised.
  // An engine that reported no error means a plain mismatch, hence the default reason.
  if (!resultat.Signataire)
    LeverVerification(GDerniereErreur.isEmpty() ? QStringLiteral("empreinte ou valeur de signature fausse") : GDerniereErreur);
  // The dates are compared with the caller's instant and not with the current time, so an old
  // document can be checked as of another moment.
  if (!resultat.Signataire->EstValideA(instant))
    LeverVerification(QStringLiteral("le certificat qui l'a signée n'est valide que du %1 au %2")
                          .arg(DateCertificat(resultat.Signataire->DebutValidite()),
                               DateCertificat(resultat.Signataire->FinValidite())));
  ERR_clear_error();
  // Set last, after every check, so that no result with Signe at true leaves before the dates are
  // verified.
  resultat.Signe = true;
  return resultat;
}
