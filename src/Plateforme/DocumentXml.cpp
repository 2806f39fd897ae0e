#include "Plateforme/DocumentXml.h"

#include "Plateforme/FichiersEntiers.h"
#include "Plateforme/GardesXml.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/dict.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <mutex>
#include <string>

namespace {

void InitialiserMoteur() {
  static std::once_flag drapeau;
  std::call_once(drapeau, [] { xmlInitParser(); });
}

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }
xmlDocPtr D(void* p) { return static_cast<xmlDocPtr>(p); }

QString EnQString(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// A string the engine allocated, freed at the end of the scope.
QString TexteLibere(xmlChar* s) {
  QString t = EnQString(s);
  if (s) xmlFree(s);
  return t;
}

const xmlChar* X(const QByteArray& octets) { return reinterpret_cast<const xmlChar*>(octets.constData()); }

QString NomQualifie(const xmlChar* nom, xmlNsPtr ns) {
  if (ns && ns->prefix) return EnQString(ns->prefix) + u':' + EnQString(nom);
  return EnQString(nom);
}

// A UTF-8 text against a string, without making one: ASCII byte by byte (an ASCII byte is one unit of the
// string), the rest of the text converted.
bool EgalUtf8(const xmlChar* s, QStringView v) {
  if (!s) return v.isEmpty();
  qsizetype i = 0;
  for (; s[i] && s[i] < 0x80; ++i)
    if (i >= v.size() || v[i].unicode() != s[i]) return false;
  if (!s[i]) return i == v.size();
  return EnQString(s) == v;
}

bool NomQualifieEgal(const xmlChar* nom, xmlNsPtr ns, QStringView attendu) {
  if (ns && ns->prefix) return NomQualifie(nom, ns) == attendu;
  return EgalUtf8(nom, attendu);
}

// ---- The engine's text of plain trees, written without its output machinery ----
// Elements without namespace, whose attributes hold only text, and texts: what the engine writes of them (not
// indented, in UTF-8, empty elements closed by "/>") is simple enough to write here, at a tenth of its cost. Any
// other node (namespace, comment, CDATA, instruction, entity) leaves the whole text to the engine.

// The characters that the engine writes as references: in texts, then in attribute values.
struct TEchappements {
  bool texte[256] = {};
  bool attribut[256] = {};
  constexpr TEchappements() {
    for (unsigned char c : {'<', '>', '&', '\r'}) texte[c] = true;
    for (unsigned char c : {'<', '>', '&', '\r', '\n', '\t', '"'}) attribut[c] = true;
  }
};
constexpr TEchappements Echappements;

const char* Reference(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '\r': return "&#13;";
    case '\n': return "&#10;";
    case '\t': return "&#9;";
    default: return "&quot;";
  }
}

void EcrireEchappe(std::string& sortie, const xmlChar* texte, const bool (&echappe)[256]) {
  const char* debut = reinterpret_cast<const char*>(texte);
  for (const char* p = debut;; ++p) {
    while (*p && !echappe[static_cast<unsigned char>(*p)]) ++p;
    sortie.append(debut, size_t(p - debut));
    if (!*p) return;
    sortie.append(Reference(*p));
    debut = p + 1;
  }
}

bool EcrireSimple(std::string& sortie, xmlNodePtr noeud) {
  if (noeud->type == XML_TEXT_NODE) {
    if (noeud->name && xmlStrEqual(noeud->name, BAD_CAST "textnoenc")) return false;
    if (noeud->content) EcrireEchappe(sortie, noeud->content, Echappements.texte);
    return true;
  }
  if (noeud->type != XML_ELEMENT_NODE || noeud->ns || noeud->nsDef || !noeud->name) return false;
  const char* nom = reinterpret_cast<const char*>(noeud->name);
  sortie.append(1, '<').append(nom);
  for (xmlAttrPtr attribut = noeud->properties; attribut; attribut = attribut->next) {
    if (attribut->ns) return false;
    sortie.append(1, ' ').append(reinterpret_cast<const char*>(attribut->name)).append("=\"");
    for (xmlNodePtr texte = attribut->children; texte; texte = texte->next) {
      if (texte->type != XML_TEXT_NODE) return false;
      if (texte->content) EcrireEchappe(sortie, texte->content, Echappements.attribut);
    }
    sortie += '"';
  }
  if (!noeud->children) {
    if (xmlSaveNoEmptyTags) return false;
    sortie.append("/>");
    return true;
  }
  sortie += '>';
  for (xmlNodePtr fils = noeud->children; fils; fils = fils->next)
    if (!EcrireSimple(sortie, fils)) return false;
  sortie.append("</").append(nom) += '>';
  return true;
}

// The document as the engine writes it with the UTF-8 declaration, when it holds only plain elements.
bool EcrireDocumentSimple(std::string& sortie, xmlDocPtr document) {
  if (document->type != XML_DOCUMENT_NODE || document->intSubset || document->extSubset || document->standalone >= 0 ||
      (document->version && xmlStrcmp(document->version, BAD_CAST "1.0") != 0))
    return false;
  sortie.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  for (xmlNodePtr fils = document->children; fils; fils = fils->next) {
    if (fils->type != XML_ELEMENT_NODE || !EcrireSimple(sortie, fils)) return false;
    sortie += '\n';
  }
  return true;
}

// What the parser met in one document: a document type (parsing stops there, before any declaration of the DTD
// is read), and a piece of text made only of white space (without any, no blank text node is to be dropped).
struct TEtatLecture {
  bool DtdRencontree = false;
  bool BlancsRencontres = false;
};

void RefuserDtd(void* contexte, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(contexte);
  static_cast<TEtatLecture*>(ctxt->_private)->DtdRencontree = true;
  xmlStopParser(ctxt);
}

bool EstBlancCar(xmlChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool EstBlanc(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (!EstBlancCar(*s)) return false;
  return true;
}

// Every piece of text goes through here before the tree takes it: a text node is blank only when all its pieces
// are, so that one blank piece is enough to ask for the walk that drops blank nodes. A piece of text most often
// starts with a character that is not white space, and costs one comparison.
void NoterTexte(void* contexte, const xmlChar* texte, int longueur) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(contexte);
  auto* etat = static_cast<TEtatLecture*>(ctxt->_private);
  if (!etat->BlancsRencontres) {
    int i = 0;
    while (i < longueur && EstBlancCar(texte[i])) ++i;
    if (i == longueur) etat->BlancsRencontres = true;
  }
  xmlSAX2Characters(contexte, texte, longueur);
}

// True when the node holds a text or CDATA piece that is not white space: its blanks are words' spaces, not
// indentation ("Adresse<!--a--> <!--b-->de courriel").
bool ContientTexte(xmlNodePtr noeud) {
  for (xmlNodePtr fils = noeud->children; fils; fils = fils->next)
    if ((fils->type == XML_TEXT_NODE && !EstBlanc(fils->content)) || fils->type == XML_CDATA_SECTION_NODE) return true;
  return false;
}

// True when the node stands next to an element: white space there is indentation.
bool BordeUnElement(xmlNodePtr noeud) {
  return (noeud->prev && noeud->prev->type == XML_ELEMENT_NODE) ||
         (noeud->next && noeud->next->type == XML_ELEMENT_NODE);
}

// Drops the text nodes made only of white space that stand beside other nodes (indentation): all of them where the
// node holds no other text, those next to an element where it does (a blank between two comments inside a text is
// a space between its words).
void RetirerBlancs(xmlNodePtr noeud) {
  const bool texte = ContientTexte(noeud);
  xmlNodePtr fils = noeud->children;
  while (fils) {
    xmlNodePtr suivant = fils->next;
    if (fils->type == XML_TEXT_NODE) {
      if ((fils->prev || fils->next) && (!texte || BordeUnElement(fils)) && EstBlanc(fils->content)) {
        xmlUnlinkNode(fils);
        xmlFreeNode(fils);
      }
    } else if (fils->type == XML_ELEMENT_NODE) {
      RetirerBlancs(fils);
    }
    fils = suivant;
  }
}

void IgnorerErreur(void*, xmlErrorPtr) {}

// The parser context of a reading: each thread keeps one between its documents, reset before each, instead of
// making one per document; its dictionary of names (element names, short texts) is then made once and shared by
// the documents read, each holding a reference to it. A reading that starts while the thread's context is in use
// (none does today) gets a context of its own, and a dictionary grown past a bound goes with its context, so that
// names met once do not stay for the life of the thread.
class TContexteLecture {
 public:
  TContexteLecture() {
    Partage& partage = ContexteDuThread();
    if (!partage.EnUsage) {
      partage.EnUsage = true;
      FPartage = &partage;
      if (partage.Contexte && partage.Contexte->dict && xmlDictSize(partage.Contexte->dict) > NomsMax) {
        xmlFreeParserCtxt(partage.Contexte);
        partage.Contexte = nullptr;
      }
      if (!partage.Contexte) partage.Contexte = NouveauContexte();
      FContexte = partage.Contexte;
      xmlCtxtReset(FContexte);
    } else {
      FContexte = NouveauContexte();
    }
  }
  ~TContexteLecture() {
    if (FPartage) {
      xmlCtxtReset(FContexte);
      FContexte->_private = nullptr;
      FPartage->EnUsage = false;
    } else {
      xmlFreeParserCtxt(FContexte);
    }
  }
  TContexteLecture(const TContexteLecture&) = delete;
  TContexteLecture& operator=(const TContexteLecture&) = delete;

  xmlParserCtxtPtr Contexte() const { return FContexte; }

 private:
  static constexpr int NomsMax = 100000;
  struct Partage {
    xmlParserCtxtPtr Contexte = nullptr;
    bool EnUsage = false;
    ~Partage() {
      if (Contexte) xmlFreeParserCtxt(Contexte);
    }
  };
  static Partage& ContexteDuThread() {
    thread_local Partage partage;
    return partage;
  }
  static xmlParserCtxtPtr NouveauContexte() {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw std::bad_alloc();
    return ctxt;
  }

  xmlParserCtxtPtr FContexte = nullptr;
  Partage* FPartage = nullptr;
};

// The attribute of that qualified name, or none.
xmlAttrPtr ChercherAttribut(xmlNodePtr noeud, QStringView nom) {
  if (!noeud || noeud->type != XML_ELEMENT_NODE) return nullptr;
  for (xmlAttrPtr a = noeud->properties; a; a = a->next)
    if (NomQualifieEgal(a->name, a->ns, nom)) return a;
  return nullptr;
}

void VerifierNom(const QByteArray& nom) {
  if (nom.isEmpty() || xmlValidateQName(X(nom), 0) != 0)
    throw EErreurXml(Format(DocumentXml_RS_NomInvalide_S, {QString::fromUtf8(nom)}));
}

}  // namespace

// ---- TNoeudXml ----

void* TNoeudXml::Verifie() const {
  if (!FNoeud) throw EErreurXml(DocumentXml_RS_NoeudNul.Texte());
  return FNoeud;
}

TypeNoeudXml TNoeudXml::Type() const {
  if (!FNoeud) return TypeNoeudXml::Aucun;
  switch (N(FNoeud)->type) {
    case XML_ELEMENT_NODE: return TypeNoeudXml::Element;
    case XML_ATTRIBUTE_NODE: return TypeNoeudXml::Attribut;
    case XML_TEXT_NODE: return TypeNoeudXml::Texte;
    case XML_CDATA_SECTION_NODE: return TypeNoeudXml::CData;
    case XML_COMMENT_NODE: return TypeNoeudXml::Commentaire;
    case XML_PI_NODE: return TypeNoeudXml::Instruction;
    case XML_DOCUMENT_NODE: return TypeNoeudXml::Document;
    default: return TypeNoeudXml::Autre;
  }
}

QString TNoeudXml::Nom() const {
  if (!FNoeud) return QString();
  const xmlNodePtr n = N(FNoeud);
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return NomQualifie(n->name, n->ns);
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return EnQString(n->name);
  }
}

QString TNoeudXml::NomLocal() const { return FNoeud ? EnQString(N(FNoeud)->name) : QString(); }

int TNoeudXml::Ligne() const { return FNoeud ? std::max(0, static_cast<int>(xmlGetLineNo(N(FNoeud)))) : 0; }

QString TNoeudXml::UriEspaceNoms() const {
  if (!FNoeud) return QString();
  const xmlNodePtr n = N(FNoeud);
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns) return EnQString(n->ns->href);
  return QString();
}

QString TNoeudXml::Valeur() const {
  if (!FNoeud) return QString();
  switch (N(FNoeud)->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE: return QString();
    default: return TexteLibere(xmlNodeGetContent(N(FNoeud)));
  }
}

void TNoeudXml::SetValeur(const QString& valeur) {
  const xmlNodePtr n = N(Verifie());
  const QByteArray v = valeur.toUtf8();
  if (n->type == XML_ATTRIBUTE_NODE) {
    xmlSetNsProp(n->parent, n->ns, n->name, X(v));
  } else if (n->type == XML_ELEMENT_NODE) {
    // The whole content becomes one text, taken literally.
    xmlNodeSetContent(n, nullptr);
    if (!valeur.isEmpty()) xmlAddChild(n, xmlNewDocText(n->doc, X(v)));
  } else {
    xmlNodeSetContent(n, nullptr);
    xmlNodeAddContent(n, X(v));
  }
}

namespace {

// The bytes of a text node, or of the one text an element holds, as they are; none otherwise.
const xmlChar* TexteSeul(xmlNodePtr n) {
  const xmlNodePtr seul = n->type == XML_ELEMENT_NODE && n->children && !n->children->next ? n->children : nullptr;
  if (seul && (seul->type == XML_TEXT_NODE || seul->type == XML_CDATA_SECTION_NODE) && seul->content)
    return seul->content;
  if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) return n->content;
  return nullptr;
}

}  // namespace

QString TNoeudXml::Texte() const {
  if (!FNoeud) return QString();
  const xmlNodePtr n = N(FNoeud);
  // An element holding one text, and a text: its bytes as they are, without the engine's gathering buffer.
  if (const xmlChar* seul = TexteSeul(n)) return EnQString(seul);
  return TexteLibere(xmlNodeGetContent(n));
}

bool TNoeudXml::TexteEgal(QStringView texte) const {
  if (!FNoeud) return texte.isEmpty();
  if (const xmlChar* seul = TexteSeul(N(FNoeud))) return EgalUtf8(seul, texte);
  return Texte() == texte;
}

bool TNoeudXml::NomEgal(QStringView nom) const {
  if (!FNoeud) return false;
  const xmlNodePtr n = N(FNoeud);
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) return NomQualifieEgal(n->name, n->ns, nom);
  return Nom() == nom;
}

TNoeudXml TNoeudXml::Parent() const {
  if (!FNoeud) return {};
  const xmlNodePtr p = N(FNoeud)->parent;
  return TNoeudXml(p);
}

TNoeudXml TNoeudXml::PremierFils() const { return FNoeud ? TNoeudXml(N(FNoeud)->children) : TNoeudXml(); }
TNoeudXml TNoeudXml::DernierFils() const { return FNoeud ? TNoeudXml(N(FNoeud)->last) : TNoeudXml(); }
TNoeudXml TNoeudXml::Suivant() const { return FNoeud ? TNoeudXml(N(FNoeud)->next) : TNoeudXml(); }
TNoeudXml TNoeudXml::Precedent() const { return FNoeud ? TNoeudXml(N(FNoeud)->prev) : TNoeudXml(); }

QList<TNoeudXml> TNoeudXml::Fils() const {
  QList<TNoeudXml> fils;
  if (FNoeud && N(FNoeud)->type != XML_ATTRIBUTE_NODE)
    for (xmlNodePtr f = N(FNoeud)->children; f; f = f->next)
      if (f->type != XML_DTD_NODE) fils.append(TNoeudXml(f));
  return fils;
}

QList<TNoeudXml> TNoeudXml::ElementsFils(QStringView nom) const {
  QList<TNoeudXml> fils;
  if (FNoeud && N(FNoeud)->type != XML_ATTRIBUTE_NODE)
    for (xmlNodePtr f = N(FNoeud)->children; f; f = f->next)
      if (f->type == XML_ELEMENT_NODE && (nom.isEmpty() || NomQualifieEgal(f->name, f->ns, nom)))
        fils.append(TNoeudXml(f));
  return fils;
}

TNoeudXml TNoeudXml::PremierElementFils(QStringView nom) const {
  if (FNoeud && N(FNoeud)->type != XML_ATTRIBUTE_NODE)
    for (xmlNodePtr f = N(FNoeud)->children; f; f = f->next)
      if (f->type == XML_ELEMENT_NODE && (nom.isEmpty() || NomQualifieEgal(f->name, f->ns, nom)))
        return TNoeudXml(f);
  return {};
}

TDocumentXml* TNoeudXml::Document() const {
  if (!FNoeud || !N(FNoeud)->doc) return nullptr;
  return static_cast<TDocumentXml*>(N(FNoeud)->doc->_private);
}

bool TNoeudXml::AAttribut(QStringView nom) const { return ChercherAttribut(N(FNoeud), nom) != nullptr; }

QString TNoeudXml::Attribut(QStringView nom) const {
  const xmlAttrPtr a = ChercherAttribut(N(FNoeud), nom);
  return a ? TexteLibere(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a))) : QString();
}

void TNoeudXml::SetAttribut(QStringView nom, const QString& valeur) {
  const xmlNodePtr n = N(Verifie());
  const QByteArray v = valeur.toUtf8();
  if (const xmlAttrPtr a = ChercherAttribut(n, nom)) {
    xmlSetNsProp(n, a->ns, a->name, X(v));
    return;
  }
  const QByteArray nomOctets = nom.toUtf8();
  VerifierNom(nomOctets);
  if (n->type != XML_ELEMENT_NODE) throw EErreurXml(DocumentXml_RS_NoeudNul.Texte());
  xmlSetProp(n, X(nomOctets), X(v));
}

void TNoeudXml::SupprimerAttribut(QStringView nom) {
  if (const xmlAttrPtr a = ChercherAttribut(N(FNoeud), nom)) xmlRemoveProp(a);
}

QList<QPair<QString, QString>> TNoeudXml::Attributs() const {
  QList<QPair<QString, QString>> attributs;
  if (FNoeud && N(FNoeud)->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = N(FNoeud)->properties; a; a = a->next)
      attributs.append({NomQualifie(a->name, a->ns), TexteLibere(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)))});
  return attributs;
}

TNoeudXml TNoeudXml::AjouterElement(QStringView nom) {
  const xmlNodePtr n = N(Verifie());
  const QByteArray nomOctets = nom.toUtf8();
  VerifierNom(nomOctets);
  if (n->type == XML_DOCUMENT_NODE) {
    if (xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(n))) throw EErreurXml(DocumentXml_RS_RacineExistante.Texte());
    xmlNodePtr e = xmlNewDocNode(reinterpret_cast<xmlDocPtr>(n), nullptr, X(nomOctets), nullptr);
    xmlDocSetRootElement(reinterpret_cast<xmlDocPtr>(n), e);
    return TNoeudXml(e);
  }
  xmlNodePtr e = xmlNewDocNode(n->doc, nullptr, X(nomOctets), nullptr);
  return TNoeudXml(xmlAddChild(n, e));
}

TNoeudXml TNoeudXml::InsererElementAvant(QStringView nom) {
  const xmlNodePtr n = N(Verifie());
  const QByteArray nomOctets = nom.toUtf8();
  VerifierNom(nomOctets);
  // Beside the root (or with no parent) an element would make a second root.
  if (!n->parent || n->parent->type != XML_ELEMENT_NODE) throw EErreurXml(DocumentXml_RS_RacineExistante.Texte());
  return TNoeudXml(xmlAddPrevSibling(n, xmlNewDocNode(n->doc, nullptr, X(nomOctets), nullptr)));
}

TNoeudXml TNoeudXml::AjouterElementNS(QStringView uri, QStringView nom) {
  if (uri.isEmpty()) return AjouterElement(nom);
  VerifierNom(nom.toUtf8());
  const qsizetype deuxPoints = nom.indexOf(u':');
  const QByteArray prefixe = deuxPoints < 0 ? QByteArray() : nom.left(deuxPoints).toUtf8();
  const QByteArray href = uri.toUtf8();
  const TNoeudXml element = AjouterElement(nom.mid(deuxPoints + 1));
  const xmlNodePtr e = N(element.FNoeud);
  xmlNsPtr ns = xmlSearchNs(e->doc, e, prefixe.isEmpty() ? nullptr : X(prefixe));
  if (!ns || xmlStrcmp(ns->href, X(href)) != 0) ns = xmlNewNs(e, X(href), prefixe.isEmpty() ? nullptr : X(prefixe));
  xmlSetNs(e, ns);
  return element;
}

TNoeudXml TNoeudXml::AjouterTexte(const QString& texte) {
  const xmlNodePtr n = N(Verifie());
  if (n->type != XML_ELEMENT_NODE) throw EErreurXml(DocumentXml_RS_NoeudNul.Texte());
  const QByteArray v = texte.toUtf8();
  // A text beside a text is merged into it: the node returned is the one that holds it.
  return TNoeudXml(xmlAddChild(n, xmlNewDocText(n->doc, X(v))));
}

TNoeudXml TNoeudXml::AjouterCommentaire(const QString& texte) {
  const xmlNodePtr n = N(Verifie());
  const QByteArray v = texte.toUtf8();
  return TNoeudXml(xmlAddChild(n, xmlNewDocComment(n->doc, X(v))));
}

bool TNoeudXml::SansEspaceDeNoms() const {
  const xmlNodePtr n = N(Verifie());
  if (n->type != XML_ELEMENT_NODE) return true;
  if (n->ns || n->nsDef) return false;
  for (xmlAttrPtr attribut = n->properties; attribut; attribut = attribut->next)
    if (attribut->ns) return false;
  for (xmlNodePtr fils = n->children; fils; fils = fils->next)
    if (!TNoeudXml(fils).SansEspaceDeNoms()) return false;
  return true;
}

QByteArray TNoeudXml::EnOctets() const {
  const xmlNodePtr n = N(Verifie());
  {
    std::string octets;
    octets.reserve(512);
    if (EcrireSimple(octets, n)) return QByteArray(octets.data(), qsizetype(octets.size()));
  }
  xmlBufferPtr tampon = xmlBufferCreate();
  xmlOutputBufferPtr sortie = tampon ? xmlOutputBufferCreateBuffer(tampon, nullptr) : nullptr;
  if (!sortie) {
    if (tampon) xmlBufferFree(tampon);
    throw EErreurXml(DocumentXml_RS_NoeudNul.Texte());
  }
  // The engine writes non-ASCII attribute values as references in a document that names no encoding; the dump of
  // a whole document names its own while it writes: the same here, so that the node reads as it does in it.
  xmlDocPtr document = n->doc;
  const xmlChar* encodage = document ? document->encoding : nullptr;
  if (document) document->encoding = BAD_CAST "UTF-8";
  xmlNodeDumpOutput(sortie, document, n, 0, 0, "UTF-8");
  if (document) document->encoding = encodage;
  xmlOutputBufferClose(sortie);
  const QByteArray octets(reinterpret_cast<const char*>(xmlBufferContent(tampon)), xmlBufferLength(tampon));
  xmlBufferFree(tampon);
  return octets;
}

TNoeudXml TNoeudXml::AjouterCopie(TNoeudXml source) {
  const xmlNodePtr n = N(Verifie());
  const xmlNodePtr copie = xmlDocCopyNode(N(source.Verifie()), n->doc, 1);
  if (!copie) throw EErreurXml(DocumentXml_RS_NoeudNul.Texte());
  return TNoeudXml(xmlAddChild(n, copie));
}

void TNoeudXml::Supprimer() {
  const xmlNodePtr n = N(Verifie());
  if (n->type == XML_DOCUMENT_NODE) return;
  if (n->type == XML_ATTRIBUTE_NODE) {
    xmlRemoveProp(reinterpret_cast<xmlAttrPtr>(n));
  } else {
    xmlUnlinkNode(n);
    xmlFreeNode(n);
  }
  FNoeud = nullptr;
}

QList<TNoeudXml> TNoeudXml::SelectionnerNoeuds(QStringView xpath) const {
  const xmlNodePtr n = N(Verifie());
  const xmlDocPtr doc = n->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDocPtr>(n) : n->doc;
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> contexte(xmlXPathNewContext(doc),
                                                                          xmlXPathFreeContext);
  contexte->node = n;
  contexte->error = IgnorerErreur;
  if (const auto* document = static_cast<const TDocumentXml*>(doc->_private))
    for (const auto& [prefixe, uri] : document->EspacesNomsSelection())
      xmlXPathRegisterNs(contexte.get(), X(prefixe.toUtf8()), X(uri.toUtf8()));
  const QByteArray expression = xpath.toUtf8();
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> resultat(
      xmlXPathEvalExpression(X(expression), contexte.get()), xmlXPathFreeObject);
  if (!resultat || resultat->type != XPATH_NODESET)
    throw EErreurXml(Format(DocumentXml_RS_XPathInvalide_S, {xpath.toString()}));
  QList<TNoeudXml> noeuds;
  if (const xmlNodeSetPtr ensemble = resultat->nodesetval)
    for (int i = 0; i < ensemble->nodeNr; ++i)
      if (ensemble->nodeTab[i]->type != XML_NAMESPACE_DECL) noeuds.append(TNoeudXml(ensemble->nodeTab[i]));
  return noeuds;
}

TNoeudXml TNoeudXml::SelectionnerNoeud(QStringView xpath) const {
  const QList<TNoeudXml> noeuds = SelectionnerNoeuds(xpath);
  return noeuds.isEmpty() ? TNoeudXml() : noeuds.first();
}

// ---- TDocumentXml ----

TDocumentXml::TDocumentXml() : TDocumentXml([] {
  InitialiserMoteur();
  return static_cast<void*>(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
}()) {}

TDocumentXml::TDocumentXml(void* document) : FDocument(document) { D(FDocument)->_private = this; }

TDocumentXml::~TDocumentXml() { xmlFreeDoc(D(FDocument)); }

std::unique_ptr<TDocumentXml> TDocumentXml::Charger(const QByteArray& octets) {
  InitialiserMoteur();
  if (octets.size() > INT32_MAX) throw EErreurXml(Format(DocumentXml_RS_MalForme_DS, {0, QStringLiteral("> 2 Go")}));
  VerifierAttributsXml(octets);
  TContexteLecture contexte;
  xmlParserCtxtPtr ctxt = contexte.Contexte();
  TEtatLecture etat;
  ctxt->_private = &etat;
  ctxt->sax->internalSubset = RefuserDtd;
  ctxt->sax->characters = NoterTexte;
  ctxt->sax->ignorableWhitespace = NoterTexte;
  // The input as xmlCtxtReadMemory makes it, pushed on the context kept. (The engine's read-only buffers over the
  // caller's bytes, which would spare this copy, break the pull parser of the version used here: the end tags
  // stop matching.)
  xmlParserInputBufferPtr tampon =
      xmlParserInputBufferCreateMem(octets.constData(), static_cast<int>(octets.size()), XML_CHAR_ENCODING_NONE);
  if (!tampon) throw std::bad_alloc();
  xmlParserInputPtr entree = xmlNewIOInputStream(ctxt, tampon, XML_CHAR_ENCODING_NONE);
  if (!entree) {
    xmlFreeParserInputBuffer(tampon);
    throw std::bad_alloc();
  }
  inputPush(ctxt, entree);
  // No network, no DTD loaded, no entity replaced, no default attributes from a DTD, no XInclude.
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  if (etat.DtdRencontree) {
    if (doc) xmlFreeDoc(doc);
    throw EErreurXml(DocumentXml_RS_DtdRefusee.Texte());
  }
  if (!doc || !ctxt->wellFormed) {
    if (doc) xmlFreeDoc(doc);
    const xmlErrorPtr erreur = xmlCtxtGetLastError(ctxt);
    const QString raison = RaisonErreurXml(erreur);
    throw EErreurXmlMalForme(Format(DocumentXml_RS_MalForme_DS, {erreur ? erreur->line : 0, raison}),
                             erreur ? erreur->line : 0);
  }
  if (doc->intSubset || doc->extSubset) {
    xmlFreeDoc(doc);
    throw EErreurXml(DocumentXml_RS_DtdRefusee.Texte());
  }
  if (etat.BlancsRencontres) RetirerBlancs(reinterpret_cast<xmlNodePtr>(doc));
  return std::unique_ptr<TDocumentXml>(new TDocumentXml(doc));
}

std::unique_ptr<TDocumentXml> TDocumentXml::ChargerTexte(const QString& texte) { return Charger(OctetsDuTexte(texte)); }

QByteArray TDocumentXml::OctetsDuTexte(const QString& texte) {
  // The text is handed over as UTF-8; a declaration naming another encoding must not mislead the parser.
  // Only a text that opens on one is searched: a restore list reads a thousand cards that have none.
  if (!texte.startsWith(QChar(0xFEFF)) && !texte.startsWith(u"<?xml")) return texte.toUtf8();
  QString sansDeclaration = texte;
  static const QRegularExpression declaration(QStringLiteral("^\\x{FEFF}?<\\?xml[^>]*\\?>"));
  sansDeclaration.remove(declaration);
  return sansDeclaration.toUtf8();
}

std::unique_ptr<TDocumentXml> TDocumentXml::ChargerFichier(const QString& chemin) {
  TLectureFichier lecture = LireFichierEntier(chemin);
  if (!lecture)
    throw EErreurXml(Format(DocumentXml_RS_LectureImpossible_SS, {chemin, lecture.Cause(chemin, TailleMaximaleFichierEntier)}));
  return Charger(lecture.Octets);
}

TNoeudXml TDocumentXml::Noeud() const { return TNoeudXml::DepuisInterne(FDocument); }

TNoeudXml TDocumentXml::Racine() const { return TNoeudXml::DepuisInterne(xmlDocGetRootElement(D(FDocument))); }

TNoeudXml TDocumentXml::CreerRacine(QStringView nom) {
  const QByteArray nomOctets = nom.toUtf8();
  VerifierNom(nomOctets);
  xmlNodePtr racine = xmlNewDocNode(D(FDocument), nullptr, X(nomOctets), nullptr);
  if (xmlNodePtr ancienne = xmlDocSetRootElement(D(FDocument), racine)) xmlFreeNode(ancienne);
  return TNoeudXml::DepuisInterne(racine);
}

void TDocumentXml::SetEspacesNomsSelection(QStringView declarations) {
  static const QRegularExpression declaration(
      QStringLiteral("\\Gxmlns(?::([A-Za-z_][A-Za-z0-9_.\\-]*))?\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\")\\s*"));
  QList<QPair<QString, QString>> espaces;
  const QString texte = declarations.trimmed().toString();
  qsizetype position = 0;
  while (position < texte.size()) {
    const QRegularExpressionMatch m = declaration.match(texte, position);
    if (!m.hasMatch()) throw EErreurXml(Format(DocumentXml_RS_EspacesNomsInvalides_S, {texte}));
    // A default namespace means nothing to XPath 1.0: it is accepted and has no effect.
    if (!m.captured(1).isEmpty())
      espaces.append({m.captured(1), m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3)});
    position = m.capturedEnd(0);
  }
  FEspacesNoms = espaces;
}

QByteArray TDocumentXml::Enregistrer(QStringView encodage, bool indenter) const {
  if (!indenter && encodage == u"UTF-8") {
    std::string octets;
    if (EcrireDocumentSimple(octets, D(FDocument))) return QByteArray(octets.data(), qsizetype(octets.size()));
  }
  const QByteArray nomEncodage = encodage.toLatin1();
  xmlCharEncodingHandlerPtr gestionnaire = xmlFindCharEncodingHandler(nomEncodage.constData());
  if (!gestionnaire) throw EErreurXml(Format(DocumentXml_RS_EncodageInconnu_S, {encodage.toString()}));
  xmlCharEncCloseFunc(gestionnaire);
  xmlChar* memoire = nullptr;
  int taille = 0;
  xmlDocDumpFormatMemoryEnc(D(FDocument), &memoire, &taille, nomEncodage.constData(), indenter ? 1 : 0);
  QByteArray octets(reinterpret_cast<const char*>(memoire), taille);
  if (memoire) xmlFree(memoire);
  return octets;
}

QString TDocumentXml::EnTexte(bool indenter) const { return QString::fromUtf8(Enregistrer(u"UTF-8", indenter)); }

void TDocumentXml::EnregistrerFichier(const QString& chemin, QStringView encodage, bool indenter) const {
  const QByteArray octets = Enregistrer(encodage, indenter);
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
    throw EErreurXml(Format(DocumentXml_RS_EcritureImpossible_SS, {chemin, fichier.errorString()}));
}
