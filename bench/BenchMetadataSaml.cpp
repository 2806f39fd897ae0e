// The SAML metadata reader on a 50 MB document (one identity provider announcing some 200,000 attributes, as a
// federation's aggregate would), beside a bare parse of the engine with the same XPath selections and nothing
// else. The run "Rapport" times both in turn, the one first that went second the round before, and reports their
// ratio (counter "rapport", the target: at most 1)
// and the peak resident memory of the process while the reader reads, over the document's size (counter "memoire",
// at most 5): the peak is measured around a first reading done before the bare parse has run, since the tree of
// the bare parse would otherwise set the process's peak for both.

#include "AlternanceMesures.h"
#include "Securite/InterpreteurMetadataSaml.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <malloc.h>

#include <QFile>


namespace {

constexpr qsizetype TailleDocumentBanc = 50 * 1024 * 1024;

QByteArray DocumentBanc() {
  QByteArray texte =
      "<?xml version=\"1.0\"?>\n<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
      "xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" entityID=\"https://federation.essai\">\n"
      "<IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">\n"
      "<SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
      "Location=\"https://idp.essai/login\"/>\n";
  for (int i = 0; texte.size() < TailleDocumentBanc; ++i)
    texte += "<s2:Attribute Name=\"urn:oid:1.3.6.1.4.1.5923.1.1.1." + QByteArray::number(i) +
             "\" NameFormat=\"urn:oasis:names:tc:SAML:2.0:attrname-format:uri\" FriendlyName=\"attribut" +
             QByteArray::number((i * 7919) % 1000003) + "\"/>\n";
  texte += "</IDPSSODescriptor>\n</EntityDescriptor>\n";
  return texte;
}

const QByteArray& Document() {
  static const QByteArray document = DocumentBanc();
  return document;
}

// The same selections on the engine alone: descriptor, login address, certificates, attributes and their names.
size_t LectureNue(const QByteArray& AOctets) {
  xmlDocPtr document = xmlReadMemory(AOctets.constData(), static_cast<int>(AOctets.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlXPathContextPtr contexte = xmlXPathNewContext(document);
  xmlXPathRegisterNs(contexte, BAD_CAST "m", BAD_CAST "urn:oasis:names:tc:SAML:2.0:metadata");
  xmlXPathRegisterNs(contexte, BAD_CAST "dsig", BAD_CAST "http://www.w3.org/2000/09/xmldsig#");
  xmlXPathRegisterNs(contexte, BAD_CAST "s2", BAD_CAST "urn:oasis:names:tc:SAML:2.0:assertion");
  size_t total = 0;
  xmlXPathObjectPtr descripteurs = xmlXPathEvalExpression(BAD_CAST "m:EntityDescriptor/m:IDPSSODescriptor", contexte);
  if (descripteurs && descripteurs->nodesetval && descripteurs->nodesetval->nodeNr > 0) {
    contexte->node = descripteurs->nodesetval->nodeTab[0];
    for (const char* chemin :
         {"m:SingleSignOnService[@Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\"]/@Location",
          "m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate/text()", "s2:Attribute"}) {
      xmlXPathObjectPtr noeuds = xmlXPathEvalExpression(BAD_CAST chemin, contexte);
      if (noeuds && noeuds->nodesetval)
        for (int i = 0; i < noeuds->nodesetval->nodeNr; ++i) {
          xmlChar* nom = xmlGetProp(noeuds->nodesetval->nodeTab[i], BAD_CAST "Name");
          total += nom ? 1 : 0;
          xmlFree(nom);
        }
      xmlXPathFreeObject(noeuds);
    }
  }
  xmlXPathFreeObject(descripteurs);
  xmlXPathFreeContext(contexte);
  xmlFreeDoc(document);
  return total;
}

void LecteurMetadata(benchmark::State& AEtat) {
  const QByteArray& document = Document();
  for (auto _ : AEtat) benchmark::DoNotOptimize(TInterpreteurMetadataSaml::InterpreterOctets(document).Claims.size());
}
BENCHMARK(LecteurMetadata)->Unit(benchmark::kMillisecond);

void LibXml2Nu(benchmark::State& AEtat) {
  const QByteArray& document = Document();
  for (auto _ : AEtat) benchmark::DoNotOptimize(LectureNue(document));
}
BENCHMARK(LibXml2Nu)->Unit(benchmark::kMillisecond);

// The process's peak resident memory in bytes, and its reset to the current size (both from /proc).
double PicMemoire() {
  QFile etat(QStringLiteral("/proc/self/status"));
  if (!etat.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& ligne : etat.readAll().split('\n'))
    if (ligne.startsWith("VmHWM:")) return ligne.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0;
  return 0;
}

void RemettrePicMemoire() {
  malloc_trim(0);
  QFile remise(QStringLiteral("/proc/self/clear_refs"));
  if (remise.open(QIODevice::WriteOnly)) remise.write("5");
}

double MemoireLecteur(const QByteArray& ADocument) {
  RemettrePicMemoire();
  benchmark::DoNotOptimize(TInterpreteurMetadataSaml::InterpreterOctets(ADocument));
  return PicMemoire() / static_cast<double>(ADocument.size());
}

void Rapport(benchmark::State& AEtat) {
  const QByteArray& document = Document();
  const double memoire = MemoireLecteur(document);
  TAlternanceMesures mesures;
  for (auto _ : AEtat)
    mesures.Mesurer([&] { benchmark::DoNotOptimize(TInterpreteurMetadataSaml::InterpreterOctets(document)); },
                    [&] { benchmark::DoNotOptimize(LectureNue(document)); });
  AEtat.counters["rapport"] = mesures.Rapport();
  AEtat.counters["memoire"] = memoire;
}
BENCHMARK(Rapport)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
