// The layout and drawing driver of the HTML document. Layout and painting are one pass: every node is placed at
// a pen position that moves along lines and down the area, and is painted as soon as it is placed; a measuring
// pass (doCalcSize) is the same pass without painting. The pen's y is the top of the current line; the line's
// height is known only when it ends (NewLine).
//
// A node that does not fit makes its routine answer false, and the parents stop laying out their children. A
// multi-page painting pass that reaches its page's cut unwinds the same way: LayoutStatus says which it was.

#include "Dessin/HtmlDocument.h"

#include "Dessin/DessinGP.h"
#include "Dessin/EchelleEcran.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Room kept under the end of a placement for a band painted from it (the last line and its spacing).
inline constexpr int32_t MargeBasReprise = 64;
// The height a measuring pass may use: no limit in practice, with room left for sums of heights.
inline constexpr int32_t HauteurMesureIllimitee = std::numeric_limits<int32_t>::max() / 4;

// Rounds to the nearest point by adding half the divisor first: 13 pixels at 96 per inch give (936
// + 48) / 96 = 10. The product is taken in 64 bits so that a huge size cannot overflow, and a
// resolution of zero or less is read as 96.
int32_t TaillePointsDePixels(int32_t APixels, int32_t APpi) {
  if (APpi <= 0) APpi = 96;
  return static_cast<int32_t>((static_cast<int64_t>(APixels) * 72 + APpi / 2) / APpi);
}

}  // namespace

// Keeps what a pass changes on the document and gives it back, even when the pass leaves by an exception.
class THtmlDocument::TGardePasse {
 public:
  // ACanvas is dereferenced here, so callers test it for null first. The canvas and options are
  // saved before the body changes them; Draw installs its own options only after this.
  TGardePasse(THtmlDocument& ADoc, ICanvas* ACanvas)
      : FDoc(ADoc), FCanvasAvant(ADoc.FCanvas), FOptionsAvant(ADoc.FDrawOptions), FGarde(*ACanvas) {
    ADoc.FCanvas = ACanvas;
    ++ADoc.FPassesEnCours;
    ADoc.OublierIndexSurvol();
  }
  // The graphics flag, the band and the partial flag go back to their idle values, not to saved
  // ones. FGarde, being a member, is destroyed after this body.
  ~TGardePasse() {
    FDoc.OublierIndexSurvol();
    FDoc.FGraphics = false;
    FDoc.FBandePasse = TRect();
    FDoc.FPassePartielle = false;
    FDoc.FDrawOptions = FOptionsAvant;
    FDoc.FCanvas = FCanvasAvant;
    --FDoc.FPassesEnCours;
  }
  // A copy would run the destructor twice and count FPassesEnCours down twice for one pass.
  TGardePasse(const TGardePasse&) = delete;
  TGardePasse& operator=(const TGardePasse&) = delete;

 private:
  THtmlDocument& FDoc;
  ICanvas* FCanvasAvant;
  TypeDrawOptions FOptionsAvant;
  TGardeCanevas FGarde;
};

// ---------------------------------------------------------------------------------------------------------------
// Draw

TRect THtmlDocument::Draw(ICanvas* ACanvas, const TRect& ARect, TypeDrawOptions AOptions, TypeDrawErrors& AErrors) {
  AErrors = {};
  // An empty rectangle at the top of ARect: this is what the caller gets without a canvas or when
  // the document cannot be made ready.
  TRect resultat{ARect.Left, ARect.Top, ARect.Right, ARect.Top};
  if (!ACanvas) {
    AErrors.Inclure(TypeDrawError::deNotFinished);
    return resultat;
  }
  TGardePasse garde(*this, ACanvas);
  QElapsedTimer chrono;
  chrono.start();
  // FPassOptions keeps what the caller asked for during the whole pass, while FDrawOptions may
  // gain doCalcSize for an inner measure. CheckBottom compares the two to tell that measure from a
  // pass that only measures.
  FPassOptions = AOptions;
  FDrawOptions = AOptions;
  FDestRect = ARect;
  FLoaded = false;
  FPageBreak = false;
  FSizeOverflow = false;
  FLayoutStatus = TypeLayoutStatus::lyFits;
  FPilesFond.clear();
  UpdateFontRatio();

  // A failed preparation is noted but does not stop here: the background is still painted, and the
  // second readiness test below ends the pass.
  if (!DocumentReady()) {
    try {
      PrepareDocument();
    } catch (const std::exception&) {
      AErrors.Inclure(TypeDrawError::deNotFinished);
    }
  }
  // Must be set before DrawBackground, because FillBand cuts its rectangle to this band. With no
  // visible band given, the whole of ARect counts as the band.
  FBandePasse = RectVide(FBandeVisible) ? ARect : FBandeVisible;
  FBckUpBrushColor = ColorBack() != clNone ? ColorBack() : AutoBackColor();
  if (!AOptions.Contient(TypeDrawOption::doCalcSize)) DrawBackground(ARect);
  if (!DocumentReady()) {
    FDrawingTime = chrono.nsecsElapsed() / 1e9;
    return resultat;
  }

  const int32_t marge = DocMargin();
  FDestRect = TRect{ARect.Left + marge, ARect.Top + marge, ARect.Right - marge, ARect.Bottom - marge};
  FSuggestedCuts.clear();
  FRects.assign(2, TRect{FDestRect.Left, FDestRect.Top, FDestRect.Left, FDestRect.Top});
  FGraphics = true;
  int32_t maxX = 0;
  ResetLineState();
  QPoint pen(FDestRect.Left, FDestRect.Top);
  // A band painted again over the last placement lays out only the children around it.
  FClePasse = CleReprise();
  // The resumption key leaves out the bottom of the area, so the height is tested here: with the
  // last pen at 900 and a last line of 20, the area must end below 900 + 20 + 64 = 984. Otherwise
  // the whole document is laid out again.
  FPassePartielle = !AOptions.Contient(TypeDrawOption::doCalcSize) && !AOptions.Contient(TypeDrawOption::doMultiPages) &&
                    !RectVide(FBandeVisible) && !FReprises.empty() && FCleReprises == FClePasse &&
                    FDestRect.Bottom > FReprises.back().Pen.y() + FReprises.back().Etat.LineSize + MargeBasReprise;
  FPeintDepuisPlacement = FPassePartielle;
  // Comes after FPassePartielle is known, since it decides there whether the old placements are
  // dropped, and before the layout reads FDestRect, whose bottom it moves for a measure.
  PrepareDrawing(pen);

  try {
    if (!DrawChildNodes(this, FDestRect, pen, maxX)) AErrors.Inclure(TypeDrawError::deNotFinished);
  } catch (const EMultiPageException&) {
    AErrors.Inclure(TypeDrawError::deNotFinished);
  }
  // A failure that no page cut explains is reported as an overflow, so the status and the error
  // set agree.
  if (AErrors.Contient(TypeDrawError::deNotFinished) && FLayoutStatus == TypeLayoutStatus::lyFits)
    FLayoutStatus = TypeLayoutStatus::lyOverflow;
  // An exception may have left an inner measure's doCalcSize in the options.
  FDrawOptions = AOptions;
  FGraphics = false;

  resultat.Bottom = std::max(pen.y(), FCurrentCut) + marge;
  // The last line is usually not closed by NewLine, so its height is still missing from the pen.
  // With the pen at y 200, a margin of 8 and a line of 18, the bottom goes from 208 to 226. A
  // multi-page pass ends at its cut and adds nothing.
  if (!AOptions.Contient(TypeDrawOption::doMultiPages) && pen.x() > FDestRect.Left) {
    try {
      resultat.Bottom += CurrentLineHeight();
    } catch (const EContentException&) {
    }
  }
  if (maxX == 0) {
    maxX = FDestRect.Left;
    if (pen.x() > maxX && resultat.Bottom > FDestRect.Bottom) maxX = pen.x();
  }
  resultat.Right = marge + maxX;
  // The first rectangle is the full width of the area down to the result's bottom, the second the
  // extent the content reached. They replace the provisional ones set before the layout.
  FRects.assign(2, TRect());
  FRects[0] = TRect{FDestRect.Left, FDestRect.Top, FDestRect.Right, resultat.Bottom};
  FRects[1] = TRect{FDestRect.Left, FDestRect.Top, resultat.Right, pen.y()};
  FDrawingTime = chrono.nsecsElapsed() / 1e9;
  FLoaded = !AOptions.Contient(TypeDrawOption::doCalcSize);
  return resultat;
}

void THtmlDocument::UpdateFontRatio() {
  // Printing follows the resolution of the canvas font, other drawing that of the screen. The
  // ratio is taken against 96, so 144 pixels per inch give 1.5.
  const int32_t ppi = FDrawOptions.Contient(TypeDrawOption::doPrintMode) && FCanvas ? FCanvas->Font.PixelsPerInch
                                                                                     : PPIEcran();
  SetPixelsPerInch(ppi);
  FCnvsFontRatio = FPixelsPerInch / 96.0;
}

void THtmlDocument::DrawBackground(const TRect& ARect) {
  ICanvas& c = *FCanvas;
  if (!FDrawOptions.Contient(TypeDrawOption::doDoNotEraseBkg)) {
    // Read before the style is made solid below: a canvas that comes with a clear brush gets the
    // automatic colour even if the document has its own.
    const bool pinceauClair = c.Brush.Style == TBrushStyle::bsClear;
    c.Brush.Color = ColorBack() == clNone || pinceauClair ? AutoBackColor() : ColorBack();
    c.Brush.Style = TBrushStyle::bsSolid;
    FBckUpBrushColor = c.Brush.Color;
    FillBand(ARect);
  }
  // Called even when erasing is turned off. The brush is then left clear, so whatever the handler
  // did to its style does not reach the layout.
  if (OnBackgroundReady) OnBackgroundReady(this, FCanvas, ARect);
  c.Brush.Style = TBrushStyle::bsClear;
}

void THtmlDocument::FillBand(const TRect& ARect) {
  if (!FCanvas) return;
  TRect r = ARect;
  // Only the top and bottom are cut: with a band from 100 to 300, a rectangle from 50 to 150 is
  // filled from 100 to 150. One wholly outside ends up with its bottom at or above its top and is
  // skipped.
  if (!RectVide(FBandePasse)) {
    r.Top = std::max(r.Top, FBandePasse.Top);
    r.Bottom = std::min(r.Bottom, FBandePasse.Bottom);
  }
  if (r.Bottom > r.Top && r.Right > r.Left) FCanvas->FillRect(r);
}

bool THtmlDocument::PaintsBand(int32_t ATop, int32_t ABottom) const {
  if (!IsDrawing()) return false;
  if (RectVide(FBandePasse)) return true;
  // Both ranges exclude their bottom, and a range without height counts as one pixel. For a band
  // from 100 to 300, 90 to 100 is outside, 100 to 100 is inside and 300 to 320 is outside.
  return ATop < FBandePasse.Bottom && FBandePasse.Top < std::max(ABottom, ATop + 1);
}

// Runs at the start of single-page and measuring passes only. A multi-page painting pass keeps
// these counters from one Draw to the next, which is how each call goes on with the following
// page. A measure empties the page heights too, so they have to be given after it.
void THtmlDocument::ResetPages() {
  FLastPageY = 0;
  FPageIndex = 0;
  FSumTopPages = 0;
  FMPOptions = {};
  FPagesHeights.clear();
}

void THtmlDocument::PrepareDrawing(QPoint& APos) {
  FCurrentCut = 0;
  FLiIndent = 0;
  // A zero height forces the next ApplyNodeStyle to set the font and measure a space, even if the
  // canvas already seems to hold the right font.
  FCurrTxtSize.setHeight(0);
  FCurrContent = nullptr;
  FLastBlock = nullptr;
  FCurrentUlOl = nullptr;
  FCurrInline = nullptr;
  FOlSequence = false;
  FLiCounter = 0;
  FLiLeftSpace = 0;
  FFullyVisible = true;
  // A partial pass places only the children around the band, so the other nodes must keep the
  // rectangles of the last full painting.
  if (!FPassePartielle)
    for (THtmlContent* n : FFlatChildNodes) OublierPlacementNoeud(n);
  if (FftName.isEmpty()) FftName = FCanvas->Font.Name;
  if (FftSize == 0) FftSize = FCanvas->Font.Size();
  const bool multi = FDrawOptions.Contient(TypeDrawOption::doMultiPages);
  const bool mesure = FDrawOptions.Contient(TypeDrawOption::doCalcSize);
  if (!multi || mesure) {
    ResetPages();
    if (mesure)
      FDestRect.Bottom = FDestRect.Top + HauteurMesureIllimitee;
    else
      FPageSize = 0;
  }
  if (!multi || mesure) return;
  // Later pages lay the document out again from a pen above the page. With a top of 10 and a first
  // cut at 800, page two starts at 10 + 10 - 800 = -780, which brings the content cut at 800 to y
  // 10. A cut at 700 there makes FLastPageY 1500, and page three starts at 10 + 20 - 1500 = -1470.
  // This is why FSumTopPages grows by one top per page.
  if (FLastPageY < 1) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = FDestRect.Top;
    if (FPagesHeights.empty()) throw EMultiPageException(QzDrawHTML_RS_PagesHeights.Texte());
  } else {
    // No page count limit: positions are 32-bit here, so a long print needs no 16-bit overflow stop.
    APos.setY(FDestRect.Top + FSumTopPages - FLastPageY);
    FSumTopPages += FDestRect.Top;
  }
}

// Needs the document's own font on the canvas: DrawChildNodes applies the root style just before.
// The minimum widths follow the letter M: if it is 10 wide, an input takes at least 50 and a
// button 20.
void THtmlDocument::MesurerMetriques() {
  ICanvas& c = *FCanvas;
  FDefaultCharHeight = c.TextHeight(QStringLiteral("M"));
  switch (FLineSpacing) {
    case TypeLineSpacing::lsTiny: FLineSpacingPx = RealDPISize(3); break;
    case TypeLineSpacing::lsNormal: FLineSpacingPx = RealDPISize(6); break;
    case TypeLineSpacing::lsLarge: FLineSpacingPx = RealDPISize(12); break;
    case TypeLineSpacing::lsMemo: FLineSpacingPx = 0; break;
  }
  FComponentSpace = RealDPISize(3);
  FInputPadding = RealDPISize(1);
  FButtonSpace = FDefaultCharHeight;
  const int32_t m = c.TextWidth(QStringLiteral("M"));
  FMinInputWidth = 5 * m;
  FMinButtonWidth = 2 * m;
}

// ---------------------------------------------------------------------------------------------------------------
// Nodes

bool THtmlDocument::DrawChildNodes(THtmlContent* ANode, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  // Nothing can be placed in an area without width. A node that clips its overflow counts as done,
  // another as not fitting.
  if (ARect.Width() < 1) return ANode->ClipsOverflow();
  ApplyNodeStyle(ANode);
  FIgnoreSpace = true;
  if (ANode == this) {
    MesurerMetriques();
    return DrawDocumentChildren(ARect, APos, AMaxX);
  }
  bool resultat = true;
  for (size_t i = 0; i < ANode->FChildNodes.size(); ++i)
    if (!DrawChild(ANode, ANode->FChildNodes[i].get(), ARect, APos, AMaxX, resultat)) break;
  return resultat;
}

// Two answers: the returned one says whether the next sibling may be laid out, AResultat is what
// the parent hands up. A child that clips its overflow turns its own failure into success, but a
// page cut stops the siblings in every case, because the pass must unwind to Draw.
bool THtmlDocument::DrawChild(THtmlContent* ANode, THtmlContent* AEnfant, const TRect& ARect, QPoint& APos,
                              int32_t& AMaxX, bool& AResultat) {
  AResultat = DrawNode(AEnfant, ARect, APos, AMaxX, false);
  AMaxX = std::max(AMaxX, APos.x());
  if (AResultat) return true;
  if (FLayoutStatus == TypeLayoutStatus::lyPageBreak) return false;
  if (AEnfant->ClipsOverflow()) {
    AResultat = true;
    return true;
  }
  MarkNotFullyVisible(ANode);
  return false;
}

THtmlDocument::TCleReprise THtmlDocument::CleReprise() const {
  // Measuring and keeping the background do not move any node, so these two options are taken out
  // and do not make the key differ.
  TypeDrawOptions options = FDrawOptions;
  options.Exclure(TypeDrawOption::doCalcSize);
  options.Exclure(TypeDrawOption::doDoNotEraseBkg);
  TCleReprise cle{FDestRect.Left, FDestRect.Top, FDestRect.Right, options, FGenerationPlacement, FZoomFactor,
                  FPixelsPerInch};
  if (FCanvas) {
    cle.Police = FCanvas->Font.Name;
    cle.Taille = FCanvas->Font.Size();
    cle.PpiPolice = FCanvas->Font.PixelsPerInch;
  }
  cle.Interligne = FLineSpacing;
  // The noted states contain brush colours, so a change of background must make them useless as
  // well.
  cle.Fond = ColorBack() != clNone ? ColorBack() : AutoBackColor();
  return cle;
}

// Empty rectangles also mean "not placed" to ReDrawNode, which leaves such a node alone. The node
// counts as fully visible until MarkNotFullyVisible says otherwise.
void THtmlDocument::OublierPlacementNoeud(THtmlContent* ANoeud) {
  ANoeud->FRects.clear();
  ANoeud->FDrawBorderRect = TRect();
  ANoeud->FFullyVisible = true;
}

void THtmlDocument::OublierPlacementSousArbre(THtmlContent* ANoeud) {
  OublierPlacementNoeud(ANoeud);
  for (const auto& enfant : ANoeud->FChildNodes) OublierPlacementSousArbre(enfant.get());
}

// FReprises holds the state before each child, then one more after the last, hence the n + 1. A
// partial pass restarts from one of these entries; a full painting pass rebuilds the list.
bool THtmlDocument::DrawDocumentChildren(const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  const size_t n = FChildNodes.size();
  if (FPassePartielle && FReprises.size() == n + 1) {
    // From the child before the one holding the band's top to the first child starting below the band.
    const auto apres = std::upper_bound(FReprises.begin(), FReprises.end() - 1, FBandePasse.Top,
                                        [](int32_t AY, const TReprise& AR) { return AY < AR.Pen.y(); });
    // The search gives the first entry below the band's top, one step back is the child holding
    // it, two steps the child before. With pens at 0, 40, 90 and 150 and a top of 100, the search
    // gives 3 and the layout starts at child 1. The pens must not decrease from one entry to the
    // next for this search.
    size_t i = static_cast<size_t>(std::max<ptrdiff_t>(0, (apres - FReprises.begin()) - 2));
    const auto reprendre = [&](const TReprise& AR) {
      APos = AR.Pen;
      AMaxX = AR.MaxX;
      RetablirEtatLigne(AR.Etat);
      FBckUpBrushColor = AR.Brosse;
      // Styles are applied over what the previous child left on the canvas.
      FCanvas->Font = AR.Police;
      FCanvas->Pen = AR.Stylo;
      FCanvas->Brush = AR.Pinceau;
    };
    reprendre(FReprises[i]);
    bool resultat = true;
    // Each child laid out again loses the rectangles of its whole subtree first, since it is
    // placed anew. The loop ends at the first child whose noted pen is at or below the band's
    // bottom.
    for (; i < n && FReprises[i].Pen.y() < FBandePasse.Bottom; ++i) {
      OublierPlacementSousArbre(FChildNodes[i].get());
      if (!DrawChild(this, FChildNodes[i].get(), ARect, APos, AMaxX, resultat)) return resultat;
    }
    // Jumps to the state after the last child, so that Draw computes the same bottom and right
    // edge as a full pass would, though the children below the band were not visited.
    reprendre(FReprises.back());
    return true;
  }
  // Only a painting pass places every node (a measuring pass leaves the rectangles of the texts empty): the
  // other passes note no resumption points.
  const bool placeTout = IsDrawing() && !FDrawOptions.Contient(TypeDrawOption::doMultiPages);
  // Collected apart and moved to the document only when the pass has succeeded: a pass cut short
  // must not leave a list that looks complete.
  std::vector<TReprise> reprises;
  if (placeTout) reprises.reserve(n + 1);
  const auto noter = [&] {
    reprises.push_back(TReprise{APos, AMaxX, EtatLigne(), FBckUpBrushColor, FCanvas->Font, FCanvas->Pen, FCanvas->Brush});
  };
  bool resultat = true;
  size_t faits = 0;
  for (; faits < n; ++faits) {
    if (placeTout) noter();
    if (!DrawChild(this, FChildNodes[faits].get(), ARect, APos, AMaxX, resultat)) break;
  }
  // Done for every full pass, so a measure or a failed painting also discards the old points and
  // the next painting lays out everything.
  FReprises.clear();
  if (placeTout && resultat && faits == n && FLayoutStatus == TypeLayoutStatus::lyFits) {
    noter();
    FReprises = std::move(reprises);
    FCleReprises = FClePasse;
  }
  return resultat;
}

// Also used around the inner measures of aligned blocks and coloured backgrounds. The pen and the
// greatest x are not part of it: callers keep those themselves. A field added here must be added
// to RetablirEtatLigne too, or a measure would leak it into the painting that follows.
THtmlDocument::TEtatLigne THtmlDocument::EtatLigne() const {
  TEtatLigne e;
  e.LineSize = FLineSize;
  e.IncreaseTop = FIncreaseLineInputTop;
  e.IncreaseBottom = FIncreaseLineInputBottom;
  e.FirstOfTheLine = FFirstOfTheLine;
  e.IgnoreSpace = FIgnoreSpace;
  e.TextHappened = FTextHappened;
  e.CurrContent = FCurrContent;
  e.CurrInline = FCurrInline;
  e.LastBlock = FLastBlock;
  e.CurrentUlOl = FCurrentUlOl;
  e.LiCounter = FLiCounter;
  e.LiLeftSpace = FLiLeftSpace;
  e.LiIndent = FLiIndent;
  e.OlSequence = FOlSequence;
  e.CurrTxtSize = FCurrTxtSize;
  return e;
}

void THtmlDocument::RetablirEtatLigne(const TEtatLigne& AEtat) {
  FLineSize = AEtat.LineSize;
  FIncreaseLineInputTop = AEtat.IncreaseTop;
  FIncreaseLineInputBottom = AEtat.IncreaseBottom;
  FFirstOfTheLine = AEtat.FirstOfTheLine;
  FIgnoreSpace = AEtat.IgnoreSpace;
  FTextHappened = AEtat.TextHappened;
  FCurrContent = AEtat.CurrContent;
  FCurrInline = AEtat.CurrInline;
  FLastBlock = AEtat.LastBlock;
  FCurrentUlOl = AEtat.CurrentUlOl;
  FLiCounter = AEtat.LiCounter;
  FLiLeftSpace = AEtat.LiLeftSpace;
  FLiIndent = AEtat.LiIndent;
  FOlSequence = AEtat.OlSequence;
  FCurrTxtSize = AEtat.CurrTxtSize;
}

bool THtmlDocument::DrawNode(THtmlContent* AContent, const TRect& ARect, QPoint& APos, int32_t& AMaxX,
                             bool ANested) {
  // After a page cut, nothing more may be placed on this page.
  if (FLayoutStatus == TypeLayoutStatus::lyPageBreak) return false;
  // What ReDrawNode needs to paint this node alone later: the pen, the area and the line state it
  // started from. A measure does not overwrite them.
  if (IsDrawing()) {
    AContent->FBckUpTopLeftPos = APos;
    AContent->FBckUpDrawingRect = ARect;
    AContent->FBckUpLineSize = FLineSize;
    AContent->FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    AContent->FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    AContent->FBckUpBrushColor = FBckUpBrushColor;
    AContent->FBckUpFirstOfTheLine = FFirstOfTheLine;
  }
  // A hidden node counts as placed, takes no room and leaves the pen where it was.
  if (AContent->FHidden) return true;

  if (THtmlBlock* b = AContent->CommeBloc()) {
    b->FEndingBlock = false;
    FIgnoreSpace = true;
    ApplyNodeStyle(b);
    // Tests the pen alone, with no height: a block that would start beyond the end is refused
    // before anything of it is drawn. In a single page, a pen exactly at the bottom still passes.
    if (CheckBottom(APos.y(), APos.y(), ARect)) return false;
    bool resultat = true;
    if (HasDrawRoutine(b->FBlockType)) {
      if (!ANested) {
        // The block that owns the aligned line which this block interrupts. It has to be found
        // before FCurrInline is cleared below.
        THtmlBlock* p = FCurrInline && FCurrInline->HasExplicitHAlign() ? FCurrInline->ParentBlock() : nullptr;
        if (IsDrawing()) {
          if (b->HasExplicitHAlign()) {
            // Lines noted by an earlier measure are reused if the area still has the same width;
            // only the reading position returns to the first one.
            if (b->FLinesInfo && b->FBkpLinesRect.Width() == ARect.Width()) {
              b->RewindLinesInfo();
              b->FLinesIndex = 0;
              b->FOffsetNextInline = true;
            } else {
              // The lines are measured first, so that each can be shifted by its free space when painted.
              b->ResetLinesInfo();
              b->FBkpLinesRect = ARect;
              const TEtatLigne etat = EtatLigne();
              const TypeDrawOptions options = FDrawOptions;
              FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
              FCurrInline = nullptr;
              // The measure moves copies of the pen and of the greatest x. Options, line state and
              // style are put back after it, even if it throws, so the painting starts where the
              // measure did.
              QPoint pen = APos;
              int32_t maxX = AMaxX;
              try {
                DrawBlockNode(b, ARect, pen, maxX);
              } catch (const std::exception&) {
              }
              FDrawOptions = options;
              RetablirEtatLigne(etat);
              b->FLinesIndex = 0;
              b->FOffsetNextInline = true;
              ApplyNodeStyle(b);
            }
          }
          // What follows this block in the parent starts a fresh line, so the next aligned inline
          // must take a shift of its own.
          if (p) p->FOffsetNextInline = true;
        } else if (b->HasExplicitHAlign()) {
          b->ResetLinesInfo();
          b->FBkpLinesRect = ARect;
        } else if (p) {
          // During a measure, a line ended by a block does not go through NewLine with its inline
          // still current, so it is noted here.
          p->StoreLineInfo(FCurrInline, ARect, APos);
        }
      }
      FCurrInline = nullptr;
      resultat = DrawBlockNode(b, ARect, APos, AMaxX);
    }
    // ParagraphBreak reads this to avoid a second blank line after a paragraph.
    FLastBlock = b;
    ApplyNodeStyle(b);
    ResetLineState();
    return resultat;
  }

  // A node that is not a block has to be an inline: the pointer is used without a test.
  THtmlInLine* i = AContent->CommeInline();
  FCurrInline = i;
  // Applying a style raises FLineSize to the height of its font, so a break or a rule is drawn
  // with the line as the nodes before left it.
  const bool regleOuSaut = i->FInLineType == TypeHtmlInLine::hiBr || i->FInLineType == TypeHtmlInLine::hiHr;
  if (!regleOuSaut) ApplyNodeStyle(i);
  if (IsDrawing() && !ANested && i->HasExplicitHAlign()) {
    THtmlBlock* p = i->ParentBlock();
    // Only the first aligned inline of a block takes the shift here; NewLine applies it to the
    // following lines. A rule uses up the shift without moving the pen.
    if (p && p->FLinesInfo && !p->FLinesInfo->empty() && p->FOffsetNextInline) {
      const int32_t decalage = p->NextLineInfo();
      if (i->FInLineType != TypeHtmlInLine::hiHr) MoveX(APos, APos.x() + decalage, AMaxX);
      p->FOffsetNextInline = false;
    }
  }
  if (CheckBottom(APos.y(), APos.y(), ARect)) return false;
  // Saved again because the shift above may have moved the pen; ReDrawNode does not apply that
  // shift a second time.
  if (IsDrawing()) i->FBckUpTopLeftPos = APos;
  const bool resultat = DrawInlineNode(i, ARect, APos, AMaxX);
  FCurrInline = i;
  i->DrawFrame(APos, AMaxX);
  ApplyNodeStyle(i);
  if (APos.x() > ARect.Left) FFirstOfTheLine = false;
  return resultat;
}

// The node's own size replaces the document's, unless sizes are forced and the node does not
// override that. The difference is added in both cases: a base of 10 with +2 gives 12, with -12 it
// gives -2, raised to 1, and with -10 it gives 0, which falls back to the document's size.
int32_t THtmlDocument::NodeFontSize(const THtmlContent* ANode) const {
  int32_t taille = FftSize;
  if (ANode->FOverrideFtSize || !FDrawOptions.Contient(TypeDrawOption::doForceFontSize)) {
    if (ANode->FftSize > 0 && ANode->FFtUnit == TypeParamUnit::puPx)
      taille = std::abs(TaillePointsDePixels(ANode->FftSize, FCanvas ? FCanvas->Font.PixelsPerInch : 96));
    else if (ANode->FftSize > 0 && ANode->FFtUnit == TypeParamUnit::puPt)
      taille = ANode->FftSize;
  }
  taille += ANode->FDeltaFtSize;
  if (taille == 0) taille = FftSize;
  return RealSize(std::max(taille, 1));
}

void THtmlDocument::ApplyNodeStyle(THtmlContent* ANode) {
  FCurrContent = ANode;
  // Inheritance is worked out once per node; later calls only put the result on the canvas.
  if (!ANode->FAttrDecoded) {
    ANode->InheritStyles();
    ANode->FAttrDecoded = true;
  }
  if (!FCanvas) return;
  ICanvas& c = *FCanvas;
  c.Font.Color = ANode->ColorFont();
  ANode->FBckUpBrushColor = FBckUpBrushColor;
  if (ANode == this) {
    c.Brush.Style = TBrushStyle::bsClear;
  } else if (ANode->ColorBack() == clNone) {
    c.Brush.Style = TBrushStyle::bsClear;
    if (ColorBack() != clNone) FBckUpBrushColor = ColorBack();
  } else {
    SetBrushColor(ANode->ColorBack());
  }
  const int32_t taille = NodeFontSize(ANode);
  const QString& nom = ANode->FftName.isEmpty() ? FftName : ANode->FftName;
  // The font is set and the space measured only when something differs, as this runs several times
  // per node.
  if (FCurrTxtSize.height() == 0 || taille != c.Font.Size() || ANode->FftStyles != c.Font.Style ||
      nom != c.Font.Name) {
    c.Font.Style = ANode->FftStyles;
    c.Font.Name = nom;
    c.Font.SetSize(taille);
    FCurrTxtSize = c.TextExtent(QStringLiteral(" "));
  }
  // The line only grows: a font of height 14 after one of 22 leaves it at 22. ResetLineState
  // starts it again from zero.
  FLineSize = std::max(FLineSize, FCurrTxtSize.height());
}

// ---------------------------------------------------------------------------------------------------------------
// Lines

bool THtmlDocument::NewLine(const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  // An empty line takes the height of the current font, which is how a second NewLine in a row
  // makes a blank line.
  if (FLineSize == 0) FLineSize = FCurrTxtSize.height();
  const int32_t h = FCurrContent ? FCurrContent->LineHeight(CurrentLineHeight(), FLineSpacingPx)
                                 : FLineSize + FLineSpacingPx;
  int32_t x = ARect.Left;
  // The same walk serves both passes: the measure notes the line that ends, the painting reads the
  // shift of the line that begins. They must therefore meet the same lines in the same order.
  if (FCurrInline && FCurrInline->HasExplicitHAlign()) {
    if (THtmlBlock* p = FCurrInline->ParentBlock()) {
      if (IsDrawing())
        x += p->NextLineInfo();
      else
        p->StoreLineInfo(FCurrInline, ARect, APos);
    }
  }
  // A line whose text fits in the page and whose spacing alone passes its end closes the page below it: cut at
  // its top, it would be printed again at the top of the next page.
  const int32_t texte = FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
  const int32_t bas = BornerCoordonneeHtml(int64_t{APos.y()} + h);
  // With a page of 1000 from y 0, the pen at 980 and h of 24, a text height of 18 ends at 998 and
  // fits, so the cut is at 1004, below the line. A text height of 22 would end at 1002, so the cut
  // is at 980 and the line goes to the next page.
  const int32_t coupe = TientDansLaPage(BornerCoordonneeHtml(int64_t{APos.y()} + texte)) ? bas : APos.y();
  if (CheckBottom(coupe, bas, ARect)) return false;
  MoveX(APos, x, AMaxX);
  // Needed for multi-page passes, where CheckBottom looks at the page and not at the area.
  if (bas > ARect.Bottom) return false;
  APos.setY(bas);
  ResetLineState();
  FIgnoreSpace = true;
  return true;
}

// A zero size means that no style was applied since the line began; applying the current one sets
// it. Without a current node there is nothing to measure, and it throws, which Draw catches for
// the last line.
int32_t THtmlDocument::CurrentLineHeight() {
  if (FLineSize == 0) {
    if (!FCurrContent) throw EContentException(QzDrawHTML_RS_NullContent.Texte());
    ApplyNodeStyle(FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

void THtmlDocument::ResetLineState() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

// The greatest need wins, not the sum: inputs asking for 4 and then 6 above the text give 6.
void THtmlDocument::GrowLineForInput(int32_t ATop, int32_t ABottom) {
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, ATop);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, ABottom);
}

void THtmlDocument::MoveX(QPoint& APos, int32_t AX, int32_t& AMaxX) {
  APos.setX(AX);
  AMaxX = std::max(AMaxX, AX);
}

// Adds the space between the right edges of the two areas to what the child reached: areas ending
// at 500 and 490 and a child reaching 300 give 310.
void THtmlDocument::GrowMaxRight(const TRect& AArea, const TRect& AChildArea, int32_t AChildMaxX, int32_t& AMaxX) {
  AMaxX = std::max(AMaxX, AChildMaxX + AArea.Right - AChildArea.Right);
}

void THtmlDocument::MarkNotFullyVisible(THtmlContent* ANode) {
  for (THtmlContent* n = ANode; n && n != this; n = n->FParent) n->FFullyVisible = false;
}

// ---------------------------------------------------------------------------------------------------------------
// The vertical fit test and the pages

bool THtmlDocument::CheckBottom(int32_t ATop, int32_t ABottom, const TRect& ARect) {
  bool resultat;
  if (!FDrawOptions.Contient(TypeDrawOption::doMultiPages)) {
    resultat = ABottom > ARect.Bottom;
  } else if (FLayoutStatus == TypeLayoutStatus::lyPageBreak) {
    resultat = true;
  } else if (FDrawOptions.Contient(TypeDrawOption::doCalcSize) && !FPassOptions.Contient(TypeDrawOption::doCalcSize)) {
    // A measure made inside a painting pass: the painting itself finds the cut.
    resultat = false;
  } else {
    const bool mesure = FPassOptions.Contient(TypeDrawOption::doCalcSize);
    int32_t page = FPageSize;
    if (!mesure) {
      if (FPageIndex < 0 || static_cast<size_t>(FPageIndex) >= FPagesHeights.size())
        throw EMultiPageException(QzDrawHTML_RS_IndexPage.Texte());
      page = FPagesHeights[static_cast<size_t>(FPageIndex)];
    }
    // A page height of zero or less sets no limit.
    if (page > 0 && ABottom - FDestRect.Top > page) {
      if (!mesure) {
        BreakPage(ATop);
      } else if (FSuggestedCuts.empty() || ABottom >= FSuggestedCuts.back() + page) {
        FSuggestedCuts.push_back(ATop);
        BreakPage(ATop);
      }
    }
    resultat = FLayoutStatus == TypeLayoutStatus::lyPageBreak;
  }
  // CloseBlockBox reads the last answer to give a height to a block in which nothing fitted.
  FSizeOverflow = resultat;
  return resultat;
}

bool THtmlDocument::TientDansLaPage(int32_t ABas) const {
  if (!FDrawOptions.Contient(TypeDrawOption::doMultiPages)) return true;
  if (FPassOptions.Contient(TypeDrawOption::doCalcSize)) {
    // The measure's pages start at the document's top, then at each cut it suggested (see CheckBottom).
    if (FPageSize <= 0) return true;
    // Follows CheckBottom's limits: the first page includes its end, the later ones do not, as a
    // cut is suggested as soon as the end is reached.
    return FSuggestedCuts.empty() ? ABas - FDestRect.Top <= FPageSize : ABas < FSuggestedCuts.back() + FPageSize;
  }
  // An index out of range is not judged here; CheckBottom, called next by NewLine, throws for it.
  if (FPageIndex < 0 || static_cast<size_t>(FPageIndex) >= FPagesHeights.size()) return true;
  const int32_t page = FPagesHeights[static_cast<size_t>(FPageIndex)];
  return page <= 0 || ABas - FDestRect.Top <= page;
}

void THtmlDocument::BreakPage(int32_t AY) {
  // The first cut of a pass wins. A second call while the parents unwind would otherwise move
  // FLastPageY and the page index twice.
  if (!FDrawOptions.Contient(TypeDrawOption::doMultiPages) || FPageBreak) return;
  FCurrentCut = AY;
  if (FPassOptions.Contient(TypeDrawOption::doCalcSize)) return;
  FLastPageY += AY;
  ++FPageIndex;
  FPageBreak = true;
  FLayoutStatus = TypeLayoutStatus::lyPageBreak;
}

// ---------------------------------------------------------------------------------------------------------------
// Block boxes and spacing

bool THtmlDocument::EnsureLineStart(const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  return APos.x() <= ARect.Left || NewLine(ARect, APos, AMaxX);
}

bool THtmlDocument::EndBlockLine(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  AHB->FEndingBlock = true;
  const bool resultat = EnsureLineStart(ARect, APos, AMaxX);
  AHB->FEndingBlock = false;
  return resultat;
}

// Opens two rectangles: the outer one with the margins, and the frame inside them, 10 to 490 for
// an area of 0 to 500 with margins of 10. Their bottoms are provisional until CloseBlockBox.
void THtmlDocument::OpenBlockBox(THtmlBlock* AHB, const TRect& AArea, const QPoint& APos) {
  const int32_t w = AArea.Width();
  AHB->FRects.assign(2, TRect());
  AHB->FRects[0] = TRect{AArea.Left, APos.y(), AArea.Right, APos.y()};
  AHB->FRects[1] = TRect{BornerCoordonneeHtml(int64_t{AArea.Left} + AHB->MarginLeft(w)),
                         BornerCoordonneeHtml(int64_t{APos.y()} + AHB->MarginTop()),
                         BornerCoordonneeHtml(int64_t{AArea.Right} - AHB->MarginRight(w)), APos.y()};
  if (FDrawOptions.Contient(TypeDrawOption::doCalcSize)) AHB->FCalcRects.assign(1, AHB->FRects[0]);
}

void THtmlDocument::CloseBlockBox(THtmlBlock* AHB, const TRect& AArea, const TRect& AContent, QPoint& APos,
                                  int32_t& AMaxX) {
  (void)AMaxX;
  if (AHB->FRects.size() < 2) OpenBlockBox(AHB, AArea, APos);
  TRect& r0 = AHB->FRects[0];
  TRect& r1 = AHB->FRects[1];
  const int32_t w = AArea.Width();
  const int32_t bw = AHB->BorderWidth();
  // A clipping block ends at the bottom of its content area, however far its content went.
  if (AHB->ClipsOverflow()) {
    r0.Bottom = r1.Bottom = AContent.Bottom;
  } else {
    int32_t h = 0;
    // A given height is a minimum: 100 with 60 of content gives 100, with 140 it gives 140. A
    // percentage is taken from the referenced block's height: 50 of 300 gives 150.
    if (AHB->FHeight > 0)
      h = RealSize(AHB->FHeight);
    else if (AHB->FRelativeHCHeight)
      h = RealSize(static_cast<int32_t>(static_cast<int64_t>(AHB->FHeightPerCent) * AHB->FRelativeHCHeight->FHeight /
                                        100));
    r0.Bottom = h > 0 && int64_t{APos.y()} - AContent.Top < h ? BornerCoordonneeHtml(int64_t{AContent.Top} + h)
                                                               : APos.y();
    if (FSizeOverflow && r0.Bottom == r0.Top) r0.Bottom = AContent.Bottom;
    r1.Bottom = BornerCoordonneeHtml(int64_t{r0.Bottom} + AHB->PaddingBottom() + bw);
    r0.Bottom = BornerCoordonneeHtml(int64_t{r0.Bottom} + AHB->PaddingBottom() + bw + AHB->MarginBottom());
  }
  r1.Right = BornerCoordonneeHtml(int64_t{AContent.Right} + AHB->PaddingRight(w) + bw);
  // The frame is moved in by half the border, because a stroke is centred on its line: for a
  // border of 4 from x 10, a line at 12 covers 10 to 14.
  const int32_t demi = bw / 2;
  r1 = TRect{r1.Left + demi, r1.Top + demi, r1.Right - demi, r1.Bottom - demi};
  APos = QPoint(AArea.Left, r0.Bottom);
  if (FDrawOptions.Contient(TypeDrawOption::doCalcSize)) AHB->FCalcRects.assign(1, r0);
}

// Opening ends the current line, opens the box and leaves a blank line; closing ends the last line
// and leaves another. The opening one is skipped after a paragraph, so two in a row are one blank
// line apart. Inside a paragraph, list item or quote, and in compact mode, neither is added.
bool THtmlDocument::ParagraphBreak(THtmlBlock* AHB, bool AOpening, const TRect& AArea, QPoint& APos,
                                   int32_t& AMaxX) {
  using enum TypeHtmlBlock;
  const bool compact = FDrawOptions.Contient(TypeDrawOption::doCompactMode);
  const bool dansParagraphe = TestBlockType(AHB->FParent, {hbP, hbLi, hbBlockquote});
  if (AOpening) {
    if (!EnsureLineStart(AArea, APos, AMaxX)) return false;
    OpenBlockBox(AHB, AArea, APos);
    if (TestBlockType(FLastBlock, {hbP, hbBlockquote}) || dansParagraphe || compact) return true;
    return NewLine(AArea, APos, AMaxX);
  }
  if (!FTextHappened && compact) {
    APos.setX(AArea.Left);
    return true;
  }
  if (!EndBlockLine(AHB, AArea, APos, AMaxX)) return false;
  if (dansParagraphe || compact) return true;
  return NewLine(AArea, APos, AMaxX);
}

// A background lies under its content but its height is known only after the layout, so the
// content is measured first. When this answers true, EndBackgroundPass must follow, as it removes
// the measure option and the saved state.
bool THtmlDocument::BeginBackgroundPass(THtmlBlock* AHB) {
  if (!IsDrawing() || AHB->ColorBack() == clNone) return false;
  FPilesFond.push_back(EtatLigne());
  FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
  return true;
}

void THtmlDocument::EndBackgroundPass(THtmlBlock* AHB, const TRect& AContent, size_t AFirstChild) {
  FDrawOptions.Exclure(TypeDrawOption::doCalcSize);
  if (!FPilesFond.empty()) {
    // The content is laid out again from the state its measure started from (list numbers, line state).
    RetablirEtatLigne(FPilesFond.back());
    FPilesFond.pop_back();
  }
  if (!FCanvas) return;
  SetBrushColor(AHB->ColorBack());
  // The frame must already be closed, as its bottom is what the measure was made for. The children
  // are then painted over the fill from the top of the content.
  if (AHB->FRects.size() > 1) FillBand(AHB->FRects[1]);
  QPoint pen(AContent.Left, AContent.Top);
  int32_t maxX = AContent.Right;
  try {
    for (size_t i = AFirstChild; i < AHB->FChildNodes.size(); ++i) {
      DrawNode(AHB->FChildNodes[i].get(), AContent, pen, maxX, false);
      if (FLayoutStatus == TypeLayoutStatus::lyPageBreak) break;
    }
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------------------------------------------------------
// ReDrawNode

void THtmlDocument::ReDrawNode(THtmlContent* AHC, ICanvas* ACanvas) {
  if (!AHC || !ACanvas || AHC->FRects.empty()) return;
  const QPoint p = AHC->FBckUpTopLeftPos;
  // A node whose start lies outside the drawn area is left alone.
  if (p.x() < FDestRect.Left || p.x() >= FDestRect.Right || p.y() < FDestRect.Top || p.y() >= FDestRect.Bottom)
    return;
  TGardePasse garde(*this, ACanvas);
  FDrawOptions.Exclure(TypeDrawOption::doCalcSize);
  FDrawOptions.Exclure(TypeDrawOption::doMultiPages);
  FPassOptions = FDrawOptions;
  FLayoutStatus = TypeLayoutStatus::lyFits;
  // The node gets the line it was first placed on, with its height and input room, so that it
  // lands in the same place as before.
  FLineSize = AHC->FBckUpLineSize;
  FIncreaseLineInputTop = AHC->FBckUpIncreaseLineInputTop;
  FIncreaseLineInputBottom = AHC->FBckUpIncreaseLineInputBottom;
  FFirstOfTheLine = AHC->FBckUpFirstOfTheLine;
  FBckUpBrushColor = AHC->FBckUpBrushColor;
  FCurrTxtSize.setHeight(0);
  ApplyNodeStyle(AHC);
  ICanvas& c = *ACanvas;
  c.Brush.Color = AHC->FBckUpBrushColor;
  c.Brush.Style = TBrushStyle::bsSolid;
  const THtmlInLine* i = AHC->CommeInline();
  // A radio button is erased one pixel wider on each side than its rectangle.
  if (i && i->FInLineType == TypeHtmlInLine::hiInput && i->FInputAttribute == TypeInputAttribute::iaRadio) {
    const TRect r = AHC->FRects.front();
    c.FillRect(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
  } else {
    for (const TRect& r : AHC->FRects) c.FillRect(r);
  }
  FGraphics = true;
  QPoint pen = p;
  int32_t maxX = 0;
  try {
    // Passing true as nested keeps DrawNode from measuring or shifting aligned lines again: the
    // saved pen already includes the shift.
    DrawNode(AHC, AHC->FBckUpDrawingRect, pen, maxX, true);
  } catch (const std::exception&) {
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Colours and primitives

void THtmlDocument::SetBrushColor(TColor AColor) {
  // Remembered even without a canvas, since nodes save this colour as the one to erase with.
  FBckUpBrushColor = AColor;
  if (!FCanvas) return;
  FCanvas->Brush.Color = AColor;
  FCanvas->Brush.Style = TBrushStyle::bsSolid;
}

bool THtmlDocument::UseGdiPlus() const { return FGraphics && !FDrawOptions.Contient(TypeDrawOption::doPrintMode); }

// The minimum of one keeps a pen when the line spacing is zero, as with lsMemo.
int32_t THtmlDocument::FieldSetPenWidth() const { return RealDPISize(std::max(1, FLineSpacingPx)); }

void THtmlDocument::Ellipse(const TRect& ARect, uint8_t AAlpha) {
  if (!FCanvas) return;
  ICanvas& c = *FCanvas;
  // Fill and outline are separate calls here, each left out when its brush or pen is clear. AAlpha
  // counts only in this branch.
  if (UseGdiPlus()) {
    if (c.Brush.Style != TBrushStyle::bsClear) FillEllipseGP(c, ARect, AAlpha, HachureSolide);
    if (c.Pen.Style != TPenStyle::psClear) EllipseGP(c, ARect);
  } else {
    c.Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  }
}

void THtmlDocument::Line(const QPoint& APt1, const QPoint& APt2) {
  if (!FCanvas) return;
  if (UseGdiPlus()) {
    LineGP(*FCanvas, APt1, APt2);
  } else {
    FCanvas->MoveTo(APt1.x(), APt1.y());
    FCanvas->LineTo(APt2.x(), APt2.y());
  }
}

void THtmlDocument::Rectangle(const TRect& ARect) {
  if (FCanvas) FCanvas->Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
}

void THtmlDocument::RoundRectangle(const TRect& ARect, int32_t ARadius) {
  if (!FCanvas) return;
  if (UseGdiPlus()) {
    // The anti-aliased drawing scales its corner to the screen; the radius given is already in pixels.
    const int32_t ppi = PPIEcran() > 0 ? PPIEcran() : 96;
    // At 144 pixels per inch a radius of 12 is passed as 12 * 96 / 144 = 8, which the drawing
    // scales back to 12.
    RoundRectGP(*FCanvas, ARect, 0, static_cast<int32_t>(static_cast<int64_t>(ARadius) * 96 / ppi));
  } else {
    FCanvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, ARadius, ARadius);
  }
}
