// The layout and drawing of the rich texts that servers and users send: the first byte chooses the options and
// the zoom, the rest (UTF-8) is the document. It is measured, then painted into a small image at the measured
// height and at a fixed one. Whatever the input, the measure must not depend on the height of the rectangle,
// and drawing must end with the canvas as it was found and no error but a layout that did not finish; the hit
// tests then index the placement. The text between two points taken from the last bytes is then selected (the
// pieces must come sorted) and the document turned into plain text.

#include "Dessin/Canevas.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlSelection.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static int argc = 1;
  static char nom[] = "fuzz_html_mise_en_page";
  static char* argv[] = {nom, nullptr};
  static QGuiApplication* const application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)application;
  if (taille == 0) return 0;
  const uint8_t choix = donnees[0];
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(donnees + 1), static_cast<qsizetype>(taille - 1));
  TypeDrawOptions options;
  if (choix & 1) options.Inclure(TypeDrawOption::doCompactMode);
  if (choix & 2) options.Inclure(TypeDrawOption::doPrintMode);
  if (choix & 4) options.Inclure(TypeDrawOption::doForceFontSize);
  if (choix & 8) options.Inclure(TypeDrawOption::doViewerMode);
  THtmlDocument doc;
  doc.SetCouleursAuto((choix & 16) == 0);
  doc.SetHTMLString(texte);
  doc.SetZoomFactor((choix & 32) ? 2.0 : 1.0);
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvasPeintre canevas(image);
  const TPoliceCanevas police = canevas.Font;
  const TStyloCanevas stylo = canevas.Pen;
  const TPinceauCanevas pinceau = canevas.Brush;
  TypeDrawErrors erreurs;
  const TypeDrawOptions mesure = options + TypeDrawOptions{TypeDrawOption::doCalcSize};
  const TRect r1 = doc.Draw(&canevas, TRect{0, 0, 120, 10}, mesure, erreurs);
  const TRect r2 = doc.Draw(&canevas, TRect{0, 0, 120, 5000}, mesure, erreurs);
  if (r1 != r2 || doc.DocumentLoaded()) std::abort();
  doc.Draw(&canevas, TRect{0, 0, 120, std::min(r1.Bottom, 100000)}, options, erreurs);
  doc.Draw(&canevas, TRect{0, 0, 120, 80}, options, erreurs);
  // The hit tests' index of that placement, at its edges and inside.
  for (const int32_t y : {-1, 0, 40, 79, 80}) {
    THtmlContent* noeud = nullptr;
    doc.HitTest(60, y, noeud);
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> inlines;
    doc.GetContentsAt(QPoint(5, y), blocs, inlines);
  }
  if (!(canevas.Font == police) || !(canevas.Pen == stylo) || !(canevas.Brush == pinceau)) std::abort();
  const uint8_t* fin = donnees + taille - std::min<std::size_t>(taille, 4);
  auto octet = [&](int i) -> int32_t { return taille > 4 ? fin[i] : 0; };
  TListTxtInfo selection;
  CalculerSelection(doc, QPoint(octet(0) % 120, octet(1) % 80), QPoint(octet(2) % 120, octet(3) % 80), 120,
                    selection);
  const bool trie = std::is_sorted(selection.begin(), selection.end(), [](const TRectTextInfo& a, const TRectTextInfo& b) {
    return a.FTxtRect.Top != b.FTxtRect.Top ? a.FTxtRect.Top < b.FTxtRect.Top : a.FTxtRect.Left < b.FTxtRect.Left;
  });
  if (!trie) std::abort();
  (void)TexteSelection(selection);
  (void)TexteBrutDocument(doc);
  return 0;
}
