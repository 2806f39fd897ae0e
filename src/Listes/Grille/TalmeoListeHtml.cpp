// The grid's HTML cells: texts laid out in the grid's shared document, documents kept by the cells' owners,
// selection and search marks on their nodes, the pictures of unchanged texts kept between paints, and the
// height a text or an HTML text needs at a width.

#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TalmeoListe.h"

#include <QPointer>
#include <algorithm>

namespace {

// The number of pictures FCacheHtml may hold. FVusHtml, which holds only keys, may grow to four
// times as many, 1024, before it is emptied.
constexpr size_t cTailleCacheHtmlGrille = 256;

// Marks a node and, by recursion, whatever lies beneath it, so a selected node carries its whole
// content along.
void MarquerNoeudEtDescendants(THtmlContent* ANoeud, bool AMarque) {
  ANoeud->SetSelected(AMarque);
  for (const auto& enfant : ANoeud->ChildNodes()) MarquerNoeudEtDescendants(enfant.get(), AMarque);
}

void MarquerTousLesNoeuds(THtmlDocument& ADoc, bool AMarque) {
  for (THtmlContent* noeud : ADoc.FlatChildNodes()) noeud->SetSelected(AMarque);
}

// Gives the current canvas back to the grid at the end of a scope.
class TCanvasBitmapTemporaire {
 public:
  // The caller supplies the canvas to put back; it is not read from the grid. Scopes can be nested
  // as long as each one passes the canvas that was current when it began.
  TCanvasBitmapTemporaire(TTalmeoListe& AGrille, ICanvas* ACanvas, ICanvas* AAncien)
      : FGrille(AGrille), FAncien(AAncien) {
    FGrille.SetCanvasBitmap(ACanvas);
  }
  // Runs on an exception too, so the grid is not left with a pointer to a local canvas that no
  // longer exists.
  ~TCanvasBitmapTemporaire() { FGrille.SetCanvasBitmap(FAncien); }
  TCanvasBitmapTemporaire(const TCanvasBitmapTemporaire&) = delete;
  TCanvasBitmapTemporaire& operator=(const TCanvasBitmapTemporaire&) = delete;

 private:
  TTalmeoListe& FGrille;
  ICanvas* FAncien;
};

}  // namespace

// Falls back on the measuring canvas when nothing is being drawn, so that heights and fonts can be
// worked out outside a paint.
ICanvas& TTalmeoListe::CanvasCourantOuMesure() {
  if (ICanvas* canvas = GetCanvasDessin()) return *canvas;
  return CanvasDeMesure();
}

// Made at the first call over an image of one pixel, then reused. It serves for fonts and
// measures; what is drawn on it is not shown.
ICanvas& TTalmeoListe::CanvasDeMesure() {
  if (!FCanvasMesure) {
    FImageMesure = QImage(1, 1, QImage::Format_RGB32);
    FCanvasMesure = std::make_unique<TCanvasPeintre>(FImageMesure);
  }
  return *FCanvasMesure;
}

int32_t TTalmeoListe::HauteurAvecMarges(int32_t AHauteur) const {
  TPoliceCanevas police;
  InitialiserPolice(&police, {}, TaillePoliceCellule(), clBlack);
  police.PixelsPerInch = FPPI;
  const int32_t ligne = QFontMetrics(police.VersQFont()).height();
  // Below two lines of text the margin is added once, from two lines on it is added twice. With a
  // line of 16 and a margin of 4, a height of 20 gives 24 and one of 40 gives 48.
  return AHauteur < 2 * ligne ? AHauteur + MargeCellule() : AHauteur + 2 * MargeCellule();
}

// Leaves the cell font on the current canvas besides setting up the document; PeindreHtmlCellule
// and the measures then read that canvas font.
void TTalmeoListe::PreparerDocumentHtml(THtmlDocument* ADoc) {
  ICanvas& canvas = CanvasCourantOuMesure();
  AppliquerPoliceCellule(canvas);
  ADoc->SetDocMargin(0);
  ADoc->SetDefaultFont(canvas.Font.Name, canvas.Font.Size(), canvas.Font.Style);
  ADoc->SetLineSpacing(TypeLineSpacing::lsTiny);
}

// One document serves the texts that have none of their own. It is parsed again only when the text
// differs or it is not ready, and the next call with another text replaces its content, so the
// returned pointer must not be kept.
THtmlDocument* TTalmeoListe::DefinirHtmlPartage(const QString& ATexte) {
  if (!FHtmlPartage) FHtmlPartage = std::make_unique<THtmlDocument>();
  if (FHtmlPartage->HTMLString() != ATexte || !FHtmlPartage->DocumentReady()) FHtmlPartage->SetHTMLString(ATexte);
  PreparerDocumentHtml(FHtmlPartage.get());
  return FHtmlPartage.get();
}

// Paints one HTML cell and returns the area Draw reports, or an empty one for an empty text and
// for a canvas without a handle. AMode 0 is passed for the shared document and 1 for a document
// kept by its owner, whose marks can be reused. Mode 2 keeps the canvas's own font style and brush
// colour and adds no margins.
TRect TTalmeoListe::PeindreHtmlCellule(const TRect& ARect, THtmlDocument* ADoc, TListOrqDrawState AEtats,
                                       THtmlContent* ANoeudSelectionne, int32_t AMode, bool AFondTransparent) {
  if (ADoc->HTMLString().isEmpty()) {
    FillStdCell(ARect, AEtats);
    return TRect{};
  }
  // The shared document was prepared by DefinirHtmlPartage just before.
  if (ADoc != FHtmlPartage.get()) PreparerDocumentHtml(ADoc);
  ICanvas& canvas = CanvasCourantOuMesure();
  const TFontStyles styleCanevas = canvas.Font.Style;

  // A node shown alone as selected by an earlier paint takes its own background back.
  auto* garde = static_cast<THtmlContent*>(ADoc->ReservedDoNotUse());
  // take removes the saved colour as it returns it, so it is put back once. This comes before the
  // marking below, which may choose another node to keep.
  if (garde && FFondsNoeudsGardes.contains(ADoc)) garde->SetColorBack(FFondsNoeudsGardes.take(ADoc));
  // The text colour is that of the unselected cell; selection shows through the marks on the nodes
  // instead.
  ADoc->SetColorFont(CouleurTexteCellule(AEtats - TListOrqDrawState{TOrqDrawState::gdSelected}, clNone));

  if (FMotsRecherche.isEmpty()) {
    // Marks left by an earlier search are dropped by preparing the document again, now that no
    // word is searched.
    if (ADoc->WordsSelected()) ADoc->PrepareDocument();
    const bool selectionne = AEtats.Contient(TOrqDrawState::gdSelected);
    const bool marqueTout = selectionne && !ANoeudSelectionne;
    THtmlContent* noeud = selectionne ? ANoeudSelectionne : nullptr;
    // A document kept by its owner skips the walk over its nodes when whole selection and selected
    // node are the same as at its last paint. The shared document is marked at each call, since
    // its marks may come from another cell.
    if (!(AMode == 1 && ADoc->Selected() == marqueTout && ADoc->ReservedDoNotUse() == noeud)) {
      if (!ADoc->DocumentReady()) ADoc->PrepareDocument();
      MarquerTousLesNoeuds(*ADoc, marqueTout);
      // The walk above cleared the nodes, as marqueTout is false when a node is given; now that
      // node and its descendants alone are marked.
      if (noeud) MarquerNoeudEtDescendants(noeud, true);
      ADoc->SetSelected(marqueTout);
      ADoc->SetReservedDoNotUse(noeud);
    }
  } else {
    // Search marks take the place of selection: nodes and document are unmarked, and gdSelected
    // leaves the local copy of the states, so the background below is the unselected one.
    ADoc->SearchWords(FMotsRecherche, 0);
    ADoc->SetSelected(false);
    MarquerTousLesNoeuds(*ADoc, false);
    ADoc->SetReservedDoNotUse(nullptr);
    AEtats.Exclure(TOrqDrawState::gdSelected);
  }

  const bool reel = !CanvasSansHandle();
  const auto remplir = [&](TColor ACouleur) {
    if (!reel) return;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = ACouleur;
    canvas.FillRect(ARect);
  };
  auto* noeudGarde = static_cast<THtmlContent*>(ADoc->ReservedDoNotUse());
  if (AMode == 2) {
    ADoc->SetDefaultFont(canvas.Font.Name, canvas.Font.Size(), styleCanevas);
    ADoc->SetColorBack(AFondTransparent ? clNone : canvas.Brush.Color);
  } else if (noeudGarde && AEtats.Contient(TOrqDrawState::gdSelected)) {
    // One node is selected within the cell: the cell takes its unselected background and the node
    // the selected one. The node's own colour is saved before it is overwritten, for the
    // restoration at the start of the next paint.
    const TColor fond = CouleurFondCellule(AEtats - TListOrqDrawState{TOrqDrawState::gdSelected});
    remplir(fond);
    ADoc->SetColorBack(fond);
    FFondsNoeudsGardes.insert(ADoc, noeudGarde->ColorBack());
    noeudGarde->SetColorBack(CouleurFondCellule(AEtats));
  } else {
    ADoc->SetDefaultFont(canvas.Font.Name, canvas.Font.Size(), canvas.Font.Style);
    if (AFondTransparent) {
      ADoc->SetColorBack(clNone);
    } else {
      const TColor fond = CouleurFondCellule(AEtats);
      remplir(fond);
      ADoc->SetColorBack(fond);
    }
  }

  TRect r = ARect;
  if (AMode != 2) {
    // A cell with room for a line and two margins starts its text at the margins. A lower one
    // centres a single line instead: with a line of 16 and a margin of 4, a height of 20 moves the
    // top down by 2 and leaves the left edge alone.
    const int32_t ligne = canvas.TextHeight(QStringLiteral("0"));
    if (ARect.Height() >= ligne + 2 * MargeCellule()) {
      r.Left += MargeCellule();
      r.Top += MargeCellule();
    } else {
      r.Top += (ARect.Height() - ligne) / 2;
    }
  }

  TypeDrawErrors erreurs;
  const TypeDrawOptions options{TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode};
  if (!reel) {
    // Without a handle the canvas is a capture: it receives the measured area, the HTML text
    // itself, or a drawing in a very large rectangle, so that the cell's size does not limit what
    // is exported.
    switch (FCanvasCapture->ModeExport()) {
      case TModeExport::meCalcSize: {
        // The measure runs on a scratch canvas with the same font, and the capture is told only
        // the resulting rectangle.
        QImage image(1, 1, QImage::Format_RGB32);
        TCanvasPeintre mesure(image);
        mesure.Font = canvas.Font;
        FCanvasCapture->UpdateRect(
            ADoc->Draw(&mesure, r, options + TypeDrawOptions{TypeDrawOption::doCalcSize}, erreurs));
        break;
      }
      case TModeExport::meCalcInfoCell: FCanvasCapture->AjouterHtml(ADoc->HTMLString()); break;
      default: ADoc->Draw(FCanvasCapture, TRect{0, 0, 65535, 65535}, options, erreurs); break;
    }
    return TRect{};
  }
  ++FNombreMisesEnPageHtml;
  return ADoc->Draw(&canvas, r,
                    AFondTransparent ? options + TypeDrawOptions{TypeDrawOption::doDoNotEraseBkg} : options,
                    erreurs);
}

// Returns true when the cell was painted from a picture, with the used area in AResultat; false
// leaves the painting to the caller. Search, printing and captures are turned away, as search
// marks are not part of the key and the other two do not paint the back image.
bool TTalmeoListe::PeindreHtmlDepuisCache(const TRect& ARect, THtmlDocument* ADoc, TListOrqDrawState AEtats,
                                          bool AFondTransparent, TRect& AResultat) {
  if (CanvasSansHandle() || EnImpression() || !FCanvasBitmap || !FMotsRecherche.isEmpty() || RectVide(ARect))
    return false;
  ICanvas& canvas = *FCanvasBitmap;
  AppliquerPoliceCellule(canvas);
  // The key joins what the picture depends on. The HTML is inserted last because arg replaces
  // numbered markers: a "%1" inside the text would otherwise be taken for one still to fill.
  const QString cle = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(ARect.Width())
                          .arg(ARect.Height())
                          .arg(canvas.Font.Name)
                          .arg(canvas.Font.Height)
                          .arg(*AEtats.Octets())
                          .arg(CouleurFondCellule(AEtats))
                          .arg(CouleurTexteCellule(AEtats, clNone))
                          .arg(AFondTransparent ? 1 : 0)
                          .arg(ADoc->HTMLString());
  auto trouve = FCacheHtml.constFind(cle);
  if (trouve == FCacheHtml.constEnd()) {
    // A text seen once is painted directly: scrolling over new rows pays no picture for them.
    if (!FVusHtml.contains(cle)) {
      // The first sight of a key only records it, the second makes the picture. Emptying the
      // record costs little: the keys are simply learnt again.
      if (FVusHtml.size() >= 4 * static_cast<qsizetype>(cTailleCacheHtmlGrille)) FVusHtml.clear();
      FVusHtml.insert(cle);
      return false;
    }
    // Starts transparent so that a cell drawn without background lets what lies under it show
    // through when the picture is drawn.
    QImage image(ARect.Width(), ARect.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // The inner block ends the painting on the image, and restores the grid's canvas, before the
      // image goes into the cache.
      TCanvasPeintre canvasImage(image);
      // The shared document is not prepared again by PeindreHtmlCellule, so the cell font must be
      // copied to this new canvas by hand.
      canvasImage.Font = canvas.Font;
      // PeindreHtmlCellule draws on the grid's current canvas, which is therefore the image during
      // this call.
      const TCanvasBitmapTemporaire temporaire(*this, &canvasImage, FCanvasBitmap);
      const TRect utilise = PeindreHtmlCellule(TRect{0, 0, ARect.Width(), ARect.Height()}, ADoc, AEtats, nullptr, 0,
                                               AFondTransparent);
      // The used area travels with the picture as text, relative to its own corner, so one picture
      // serves at different places.
      image.setText(QStringLiteral("Utilise"), QStringLiteral("%1 %2 %3 %4")
                                                   .arg(utilise.Left)
                                                   .arg(utilise.Top)
                                                   .arg(utilise.Right)
                                                   .arg(utilise.Bottom));
    }
    // The oldest picture made leaves first, however recently it was used. Map and order list are
    // changed together to keep the same keys.
    if (FOrdreCacheHtml.size() >= cTailleCacheHtmlGrille) {
      FCacheHtml.remove(FOrdreCacheHtml.front());
      FOrdreCacheHtml.erase(FOrdreCacheHtml.begin());
    }
    FOrdreCacheHtml.push_back(cle);
    trouve = FCacheHtml.insert(cle, image);
  }
  canvas.Draw(ARect.Left, ARect.Top, *trouve);
  const QStringList utilise = trouve->text(QStringLiteral("Utilise")).split(u' ');
  // The stored area is moved to the cell: "0 0 50 16" in a cell at 100, 200 gives
  // {100,200,150,216}. Should the text not split into four parts, the whole cell is returned.
  AResultat = utilise.size() == 4 ? DecalerRect(TRect{utilise[0].toInt(), utilise[1].toInt(), utilise[2].toInt(),
                                                      utilise[3].toInt()},
                                                ARect.Left, ARect.Top)
                                  : ARect;
  return true;
}

TRect TTalmeoListe::DrawStdHTML(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                bool AFondTransparent) {
  const TTracePeintureListe trace(*this, "DrawStdHTML");
  if (ATexte.isEmpty()) {
    FillStdCell(ARect, AEtats);
    return ARect;
  }
  // Preparing the shared document comes first, since both ways of painting below read it: the
  // picture when there is one, the direct painting otherwise.
  THtmlDocument* document = DefinirHtmlPartage(ATexte);
  TRect resultat;
  if (PeindreHtmlDepuisCache(ARect, document, AEtats, AFondTransparent, resultat)) return resultat;
  return PeindreHtmlCellule(ARect, document, AEtats, nullptr, 0, AFondTransparent);
}

// Paints a document its owner keeps, without the picture cache, and lists it as painted so that
// debug buttons and source windows can find it. A null document or an empty text just fills the
// cell.
TRect TTalmeoListe::DrawStdHTMLCache(const TRect& ARect, THtmlDocument* ADoc, TListOrqDrawState AEtats,
                                     THtmlContent* ANoeudSelectionne, bool AFondTransparent) {
  const TTracePeintureListe trace(*this, "DrawStdHTMLCache");
  if (!ADoc || ADoc->HTMLString().isEmpty()) {
    FillStdCell(ARect, AEtats);
    return ARect;
  }
  const TRect resultat = PeindreHtmlCellule(ARect, ADoc, AEtats, ANoeudSelectionne, 1, AFondTransparent);
  // Listed once, and only if its first rectangle has a height: a second cell showing the same
  // document must not wrap its destruction handler twice.
  if (!ADoc->Rects().empty() && ADoc->Rects().front().Height() > 0 &&
      std::find(FDocumentsHtmlPeints.begin(), FDocumentsHtmlPeints.end(), ADoc) == FDocumentsHtmlPeints.end()) {
    FDocumentsHtmlPeints.push_back(ADoc);
    // The two vectors run in parallel: the handler at an index belongs to the document at the same
    // index.
    FAnciensOnDestroy.push_back(ADoc->OnDestroy);
    // Held weakly: a document its owner frees leaves the list at once, and a grid gone is not called.
    ADoc->OnDestroy = [grille = QPointer<TTalmeoListe>(this), ancien = ADoc->OnDestroy](THtmlDocument* ADocument) {
      // The removal also erases the saved handler, which is why the closure calls a copy of its
      // own afterwards.
      if (grille) grille->RetirerDocumentHtmlPeint(ADocument);
      if (ancien) ancien(ADocument);
    };
  }
  return resultat;
}

void TTalmeoListe::RetirerDocumentHtmlPeint(THtmlDocument* ADoc) {
  // Done even for a document not in the list: a new document could receive the freed address, and
  // would then be given the colour of the old one's node.
  FFondsNoeudsGardes.remove(ADoc);
  const auto position = std::find(FDocumentsHtmlPeints.begin(), FDocumentsHtmlPeints.end(), ADoc);
  if (position == FDocumentsHtmlPeints.end()) return;
  // The index is taken before the first erase, which invalidates the iterator, and then serves for
  // the parallel vector.
  const auto index = position - FDocumentsHtmlPeints.begin();
  FDocumentsHtmlPeints.erase(position);
  FAnciensOnDestroy.erase(FAnciensOnDestroy.begin() + index);
}

void TTalmeoListe::ViderDocumentsHtmlPeints() {
  // The documents get their own handlers back before the lists are emptied; otherwise the next
  // paint would wrap the grid's handler in another one, and the chain would grow with each paint.
  for (size_t i = 0; i < FDocumentsHtmlPeints.size(); ++i)
    FDocumentsHtmlPeints[i]->OnDestroy = std::move(FAnciensOnDestroy[i]);
  FDocumentsHtmlPeints.clear();
  FAnciensOnDestroy.clear();
}

// AHauteur is filled in both outcomes; the result tells whether the text was laid out to its end
// with its nodes fully visible. The document is measured without drawing, in the width left
// between two margins.
bool TTalmeoListe::HauteurTexteHtml(int32_t ALargeur, const QString& AHtml, int32_t& AHauteur) {
  THtmlDocument* document = DefinirHtmlPartage(AHtml);
  ICanvas& canvas = CanvasCourantOuMesure();
  TypeDrawErrors erreurs;
  const TRect utilise = document->Draw(
      &canvas, TRect{0, 0, ALargeur - 2 * MargeCellule(), 65535},
      TypeDrawOptions{TypeDrawOption::doCalcSize, TypeDrawOption::doForceFontSize, TypeDrawOption::doCompactMode},
      erreurs);
  // The height is not less than the default row height, however short the text.
  AHauteur = std::max(FDefaultRowHeight, HauteurAvecMarges(utilise.Height()));
  if (erreurs.Contient(TypeDrawError::deNotFinished)) return false;
  const auto& noeuds = document->FlatChildNodes();
  return std::all_of(noeuds.begin(), noeuds.end(), [](const THtmlContent* ANoeud) { return ANoeud->FullyVisible(); });
}

// For callers that want the height alone: whether the text fits is dropped.
int32_t TTalmeoListe::HauteurHtml(int32_t ALargeur, const QString& AHtml) {
  AppliquerPoliceCellule(CanvasCourantOuMesure());
  int32_t hauteur = 0;
  HauteurTexteHtml(ALargeur, AHtml, hauteur);
  return hauteur;
}

int32_t TTalmeoListe::HauteurTexte(int32_t ALargeur, const QString& ATexte, TFontStyles AStylePolice) {
  // Measured as at zoom level 1 with a font of its own: the user's zoom stays as it is.
  QImage image(1, 1, QImage::Format_RGB32);
  TCanvasPeintre canvas(image);
  InitialiserPolice(&canvas.Font, AStylePolice, TaillePolice(NiveauTaillePolice(), TypeFontName::fontDefault),
                    CouleurTexte(true));
  canvas.Font.PixelsPerInch = FPPI;
  // The same margin rule as HauteurAvecMarges, but with a margin of its own. With 4 pixels, a
  // width of 100 leaves 92 for the text; a width of 6 would leave less than nothing and is raised
  // to 1.
  const int32_t marge = ScaleDPI(4);
  const TRect mesure =
      DessinerTexteSimple(canvas, 0, 0, std::max(1, ALargeur - 2 * marge), ATexte, 0, AStylePolice, 0);
  const int32_t ligne = canvas.TextHeight(QStringLiteral("0"));
  // With lines of 16 and a margin of 4, one line of text gives 20 and two lines give 40.
  const int32_t hauteur = mesure.Height() < 2 * ligne ? mesure.Height() + marge : mesure.Height() + 2 * marge;
  return std::max(FDefaultRowHeight, hauteur);
}
