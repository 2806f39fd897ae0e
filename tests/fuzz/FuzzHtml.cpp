// The HTML parser over the texts that servers and users send: any bytes (UTF-8) become a document, which is
// prepared, then appended to itself. The tree and the flat list must agree whatever the input: every node of the
// tree listed once, nothing else listed, every node pointing to its parent and to the document.

#include "Dessin/HtmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace {

void Verifier(const THtmlDocument& ADoc) {
  const auto& plats = ADoc.FlatChildNodes();
  const std::unordered_set<const THtmlContent*> ensemble(plats.begin(), plats.end());
  if (ensemble.size() != plats.size()) std::abort();
  size_t compte = 0;
  std::vector<const THtmlContent*> pile{&ADoc};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    for (const auto& e : n->ChildNodes()) {
      ++compte;
      if (e->Parent() != n || e->Document() != &ADoc || !ensemble.count(e.get())) std::abort();
      pile.push_back(e.get());
    }
  }
  if (compte != plats.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  THtmlDocument doc;
  doc.SetHTMLString(texte);
  const bool pret = doc.PrepareDocument();
  if (pret != doc.DocumentReady()) std::abort();
  Verifier(doc);
  for (THtmlContent* n : doc.FlatChildNodes()) {
    n->InheritStyles();
    n->CalcSize(TRect{0, 0, 400, 300}, true);
    n->CalcContentRect(TRect{0, 0, 400, 300}, QPoint(0, 0));
    n->InfosToString();
    n->DebugLine(false);
  }
  if (pret) {
    doc.AppendDocument(texte.left(256));
    Verifier(doc);
  }
  return 0;
}
