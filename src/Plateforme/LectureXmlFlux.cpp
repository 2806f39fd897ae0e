#include "Plateforme/LectureXmlFlux.h"

#include "Plateforme/Format.h"
#include "Plateforme/GardesXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace {

QByteArrayView Vue(const xmlChar* ADebut) {
  return ADebut ? QByteArrayView(reinterpret_cast<const char*>(ADebut)) : QByteArrayView();
}

QByteArrayView Vue(const xmlChar* ADebut, const xmlChar* AFin) {
  return QByteArrayView(reinterpret_cast<const char*>(ADebut), AFin - ADebut);
}

// What the callbacks share: the reader told, the attributes' buffer reused from one element to the next, and what
// stopped the reading. A reader's exception never crosses the engine's C frames: it is kept and raised after.
struct TEtatFlux {
  ILecteurFluxXml* Lecteur = nullptr;
  std::vector<TAttributFluxXml> Attributs;
  std::exception_ptr Exception;
  bool DtdRencontree = false;
  // Whether the reader was told anything.
  bool Entendu = false;
};

TEtatFlux& Etat(void* AContexte) {
  return *static_cast<TEtatFlux*>(static_cast<xmlParserCtxtPtr>(AContexte)->_private);
}

template <typename F>
void Appeler(void* AContexte, F&& AAppel) {
  TEtatFlux& etat = Etat(AContexte);
  if (etat.Exception) return;
  etat.Entendu = true;
  try {
    AAppel(*etat.Lecteur, etat);
  } catch (...) {
    etat.Exception = std::current_exception();
    xmlStopParser(static_cast<xmlParserCtxtPtr>(AContexte));
  }
}

// The name as the tree gives it: a prefix declared nowhere (a namespace fault, which the engine lets pass) stays in
// the name, without namespace.
const xmlChar* NomSansEspace(void* AContexte, const xmlChar* ANomLocal, const xmlChar* APrefixe, const xmlChar* AUri) {
  if (!APrefixe || AUri) return ANomLocal;
  const xmlChar* nom = xmlDictQLookup(static_cast<xmlParserCtxtPtr>(AContexte)->dict, APrefixe, ANomLocal);
  return nom ? nom : ANomLocal;
}

void DebutElement(void* AContexte, const xmlChar* ANomLocal, const xmlChar* APrefixe, const xmlChar* AUri, int,
                  const xmlChar**, int ANombreAttributs, int, const xmlChar** AAttributs) {
  Appeler(AContexte, [&](ILecteurFluxXml& ALecteur, TEtatFlux& AEtat) {
    AEtat.Attributs.clear();
    // Five pointers an attribute: local name, prefix, namespace, start and end of the value.
    for (int i = 0; i < ANombreAttributs; ++i) {
      const xmlChar** a = AAttributs + 5 * i;
      AEtat.Attributs.push_back({Vue(a[2]), Vue(NomSansEspace(AContexte, a[0], a[1], a[2])), Vue(a[3], a[4])});
    }
    ALecteur.DebutElement(Vue(AUri), Vue(NomSansEspace(AContexte, ANomLocal, APrefixe, AUri)), AEtat.Attributs);
  });
}

void FinElement(void* AContexte, const xmlChar*, const xmlChar*, const xmlChar*) {
  Appeler(AContexte, [](ILecteurFluxXml& ALecteur, TEtatFlux&) { ALecteur.FinElement(); });
}

void Caracteres(void* AContexte, const xmlChar* AOctets, int ALongueur) {
  Appeler(AContexte, [&](ILecteurFluxXml& ALecteur, TEtatFlux&) {
    ALecteur.Texte(Vue(AOctets, AOctets + ALongueur), TypeTexteFluxXml::Texte);
  });
}

void BlocCData(void* AContexte, const xmlChar* AOctets, int ALongueur) {
  Appeler(AContexte, [&](ILecteurFluxXml& ALecteur, TEtatFlux&) {
    ALecteur.Texte(Vue(AOctets, AOctets + ALongueur), TypeTexteFluxXml::CData);
  });
}

void Commentaire(void* AContexte, const xmlChar*) {
  Appeler(AContexte, [](ILecteurFluxXml& ALecteur, TEtatFlux&) { ALecteur.AutreNoeud(); });
}

void Instruction(void* AContexte, const xmlChar*, const xmlChar*) {
  Appeler(AContexte, [](ILecteurFluxXml& ALecteur, TEtatFlux&) { ALecteur.AutreNoeud(); });
}

void RefuserDtdFlux(void* AContexte, const xmlChar*, const xmlChar*, const xmlChar*) {
  Etat(AContexte).DtdRencontree = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(AContexte));
}

void IgnorerErreurFlux(void*, xmlErrorPtr) {}

xmlSAXHandler GestionnaireSax() {
  xmlSAXHandler gestionnaire{};
  gestionnaire.initialized = XML_SAX2_MAGIC;
  gestionnaire.startElementNs = DebutElement;
  gestionnaire.endElementNs = FinElement;
  gestionnaire.characters = Caracteres;
  gestionnaire.ignorableWhitespace = Caracteres;
  gestionnaire.cdataBlock = BlocCData;
  gestionnaire.comment = Commentaire;
  gestionnaire.processingInstruction = Instruction;
  gestionnaire.internalSubset = RefuserDtdFlux;
  gestionnaire.serror = IgnorerErreurFlux;
  return gestionnaire;
}

using TContexteFlux = std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)>;

TContexteFlux ContexteFlux(xmlParserCtxtPtr ACtxt) {
  if (!ACtxt) throw std::bad_alloc();
  return TContexteFlux(ACtxt, xmlFreeParserCtxt);
}

// A context that reads the caller's bytes where they are: copying a federation's 50 MB into the engine's buffer
// touched as many fresh pages as the reading itself. The parser stops at the '\0' that ends a byte array's own
// storage. With no buffer under its input the engine converts no encoding:
// a document that asks for one stops at its declaration, before any event.
TContexteFlux ContexteSurOctets(const QByteArray& AOctets) {
  TContexteFlux ctxt = ContexteFlux(xmlNewParserCtxt());
  xmlParserInputPtr entree = xmlNewInputStream(ctxt.get());
  if (!entree) throw std::bad_alloc();
  entree->base = entree->cur = reinterpret_cast<const xmlChar*>(AOctets.constData());
  entree->end = entree->base + AOctets.size();
  if (inputPush(ctxt.get(), entree) < 0) throw std::bad_alloc();
  return ctxt;
}

void Analyser(xmlParserCtxt& ACtxt, TEtatFlux& AEtat) {
  // No network, no DTD (refused at its start), so no entity but the predefined ones: replacing references hands
  // the attributes' values over decoded.
  xmlCtxtUseOptions(&ACtxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOENT);
  *ACtxt.sax = GestionnaireSax();
  ACtxt._private = &AEtat;
  xmlParseDocument(&ACtxt);
  // Replacing entities makes the parser keep the declarations of a DTD in a document of its own, even once the DTD
  // was refused and the parse stopped; freeing the context leaves that document to its caller.
  if (ACtxt.myDoc) {
    xmlFreeDoc(ACtxt.myDoc);
    ACtxt.myDoc = nullptr;
  }
}

// The reading over the bytes in place; a document stopped before its first event (an encoding to convert, or a
// fault found as early) is read again over the engine's copy, which converts and gives the verdict.
TContexteFlux LireSansCopie(const QByteArray& AOctets, TEtatFlux& AEtat) {
  // Raw data (QByteArray::fromRawData) has no storage of its own, nor its '\0'.
  if (!const_cast<QByteArray&>(AOctets).data_ptr().isMutable()) return TContexteFlux(nullptr, xmlFreeParserCtxt);
  TContexteFlux ctxt = ContexteSurOctets(AOctets);
  Analyser(*ctxt, AEtat);
  if (ctxt->wellFormed || AEtat.Entendu) return ctxt;
  ILecteurFluxXml* lecteur = AEtat.Lecteur;
  AEtat = TEtatFlux();
  AEtat.Lecteur = lecteur;
  return TContexteFlux(nullptr, xmlFreeParserCtxt);
}

}  // namespace

void LireFluxXml(const QByteArray& AOctets, ILecteurFluxXml& ALecteur) {
  static std::once_flag drapeau;
  std::call_once(drapeau, [] { xmlInitParser(); });
  if (AOctets.size() > INT_MAX) throw EErreurXml(Format(DocumentXml_RS_MalForme_DS, {0, QStringLiteral("> 2 Go")}));
  if (AOctets.isEmpty()) throw EErreurXml(Format(DocumentXml_RS_MalForme_DS, {0, QStringLiteral("document vide")}));
  VerifierAttributsXml(AOctets);
  TEtatFlux etat;
  etat.Lecteur = &ALecteur;
  TContexteFlux ctxt = LireSansCopie(AOctets, etat);
  if (!ctxt) {
    ctxt = ContexteFlux(xmlCreateMemoryParserCtxt(AOctets.constData(), static_cast<int>(AOctets.size())));
    Analyser(*ctxt, etat);
  }
  if (etat.Exception) std::rethrow_exception(etat.Exception);
  if (etat.DtdRencontree) throw EErreurXml(DocumentXml_RS_DtdRefusee.Texte());
  if (!ctxt->wellFormed) {
    const xmlErrorPtr erreur = xmlCtxtGetLastError(ctxt.get());
    throw EErreurXml(Format(DocumentXml_RS_MalForme_DS, {erreur ? erreur->line : 0, RaisonErreurXml(erreur)}));
  }
}

const TAttributFluxXml* ChercherAttributFluxXml(std::span<const TAttributFluxXml> AAttributs, QByteArrayView ANom) {
  for (const TAttributFluxXml& attribut : AAttributs)
    if (attribut.Uri.isEmpty() && attribut.NomLocal == ANom) return &attribut;
  return nullptr;
}
