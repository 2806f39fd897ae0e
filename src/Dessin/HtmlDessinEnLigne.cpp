// The document's draw routines of the inline kinds: each places its node on the current line (wrapping when
// needed), paints it unless the pass only measures, writes its rectangles and moves the pen.

#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/Draw6Etats.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlMesuresEnLigne.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

// The light half of an etched rule.
inline constexpr TColor clFiletClair = CouleurSystemeIndex(22);

bool EstSansRetour(const THtmlContent* N) { return N->WhiteSpace() == TypeWhiteSpace::whsNoWrap; }
bool DebordementCache(const THtmlContent* N) { return N->OverflowAttribute() == TypeOverflowAttribute::oaHidden; }

// Blanks and NUL characters do not count as visible, so an empty or all-blank string gives false.
// The word code relies on this to decide when a line or the document really holds text.
bool ContientVisible(const QString& S) {
  return std::any_of(S.begin(), S.end(), [](QChar c) { return !c.isSpace() && c != QChar(u'\0'); });
}

// Strips plain spaces (U+0020) at the start and nothing else: a tab or a non-breaking space stays
// and still takes its width.
QString SansBlancsDeTete(const QString& S) {
  qsizetype i = 0;
  while (i < S.size() && S[i] == u' ') ++i;
  return S.mid(i);
}

// The text-drawing flags of a text run: no prefix and no clipping; a run that wraps, or whose overflow is
// hidden, breaks words with clipping (text-overflow clip) or ends with an ellipsis (text-overflow ellipsis).
uint32_t FormatTexteEnLigne(const THtmlContent* N) {
  uint32_t f = DT_NOPREFIX | DT_NOCLIP;
  if (!EstSansRetour(N) || DebordementCache(N)) {
    // The clip case replaces the flags instead of adding to them, because DT_NOCLIP has to go for
    // the cut to show. The ellipsis case keeps DT_NOCLIP and adds to it. A run that neither wraps
    // nor hides its overflow skips both and keeps the base flags.
    if (N->TxtOverflowAttribute() == TypeTxtOverflowAttr::toaClip)
      f = DT_NOPREFIX | DT_WORDBREAK;
    else if (N->TxtOverflowAttribute() == TypeTxtOverflowAttr::toaEllipsis)
      f |= DT_WORD_ELLIPSIS;
  }
  return f;
}

// Gives the canvas pen back when it goes.
class TGardeStylo {
 public:
  // Holds the canvas by reference and the pen by value, so the canvas must outlive the guard. The
  // destructor puts the pen back on every way out of the scope, early returns included, and
  // forbidding copies keeps that to one restoration.
  explicit TGardeStylo(ICanvas& c) : FCanvas(c), FStylo(c.Pen) {}
  ~TGardeStylo() { FCanvas.Pen = FStylo; }
  TGardeStylo(const TGardeStylo&) = delete;
  TGardeStylo& operator=(const TGardeStylo&) = delete;

 private:
  ICanvas& FCanvas;
  TStyloCanevas FStylo;
};

// Disabled is tested first, so a disabled button that is also down still shows the disabled glyph.
TypeVornFontState EtatBouton(const THtmlInLine* N) {
  if (N->Disabled()) return TypeVornFontState::efsDisabled;
  return N->Down() ? TypeVornFontState::efsDown : TypeVornFontState::efsNormal;
}

}  // namespace

// Sends the node to the routine of its kind; kinds without one go to DrawInline, which lays out
// their children. All the routines share one contract: ARect is the area, APos the pen that they
// advance, and false tells the caller that the node could not be finished there.
bool THtmlDocument::DrawInlineNode(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  using enum TypeHtmlInLine;
  switch (AHI->InLineType()) {
    case hiText: return DrawTextRun(AHI, ARect, APos, AMaxX);
    case hiBr: return DrawBr(AHI, ARect, APos, AMaxX);
    case hiHr: return DrawHr(AHI, ARect, APos, AMaxX);
    case hiInput: return DrawInput(AHI, ARect, APos, AMaxX);
    case hiSelect: return DrawSelect(AHI, ARect, APos, AMaxX);
    case hiTextArea: return DrawTextArea(AHI, ARect, APos, AMaxX);
    case hiImg: return DrawImage(AHI, ARect, APos, AMaxX);
    case hiVornFont: return DrawVornFontGlyph(AHI, ARect, APos, AMaxX);
    default: return DrawInline(AHI, ARect, APos, AMaxX);
  }
}

// Wraps only when the pen has left the start of the line, so an item wider than the area stays
// where it is instead of opening one empty line after another. In an area from 0 to 100, a width
// of 30 at pen 80 ends at 110 and wraps; a width of 20 ends exactly at 100 and stays; a width of
// 130 at pen 0 stays too.
bool THtmlDocument::PlaceOnLine(int32_t AWidth, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  if (APos.x() > ARect.Left && APos.x() + AWidth > ARect.Right) return NewLine(ARect, APos, AMaxX);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Containers and text runs

bool THtmlDocument::DrawInline(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  const int32_t w = ARect.Width();
  // The left margin, padding and border are placed as one unbreakable width before the children,
  // and the right ones likewise after them, so either side may wrap on its own.
  const int32_t gauche = AHI->MarginLeft(w) + AHI->PaddingLeft(w) + AHI->BorderWidth();
  if (!PlaceOnLine(gauche, ARect, APos, AMaxX)) return false;
  MoveX(APos, APos.x() + gauche, AMaxX);
  // The border rectangle starts with no width, at the pen just after the left edge, since the
  // extent of the content is not known before the children are drawn.
  if (AHI->HasBorders())
    AHI->FDrawBorderRect = TRect{APos.x(), APos.y(), APos.x(), APos.y() + CurrentLineHeight()};
  // The children's result is held back, not acted on at once: the right edge is still placed and
  // the pen still moved before it is returned.
  const bool resultat = DrawChildNodes(AHI, ARect, APos, AMaxX);
  const int32_t droite = AHI->MarginRight(w) + AHI->PaddingRight(w) + AHI->BorderWidth();
  if (!PlaceOnLine(droite, ARect, APos, AMaxX)) return false;
  MoveX(APos, APos.x() + droite, AMaxX);
  return resultat;
}

bool THtmlDocument::DrawTextRun(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  if (AHI->TextAngle() != 0) return DrawRotatedText(AHI, ARect, APos, AMaxX);
  return LayoutWords(AHI, ARect, APos, AMaxX);
}

// Cuts the run into pieces and hands them one by one to PlaceWord, which measures, wraps and
// paints. This method keeps what spans several words: the style, the dropping of blanks at the
// start of a line, the forced breaks, and the placement state that one word leaves for the next.
bool THtmlDocument::LayoutWords(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  // PlaceWord appends to these lists, so they are emptied first; otherwise each new drawing would
  // add its rectangles to those of the one before.
  AHI->FRects.clear();
  AHI->FCalcRects.clear();
  AHI->FTextArray.clear();
  if (AHI->FParent) {
    // A text run is drawn in its parent's style; only the smaller size under sub and sup is its own.
    ApplyNodeStyle(AHI->FParent);
    // Has to come after ApplyNodeStyle, which would otherwise put the parent's size back over the
    // reduced one.
    if (AHI->CumulDeltaFtSize()) FCanvas->Font.SetSize(NodeFontSize(AHI));
    // A shadowed run needs a clear brush: with a solid one PlaceWord fills the background after
    // drawing the shadow and would cover it.
    if (AHI->ShadowText() == TypeOnOffNot::SetOn) FCanvas->Brush.Style = TBrushStyle::bsClear;
  }
  THtmlBlock* justifie = AHI->ParentBlock();
  // From here on a null pointer means "not justified", and PlaceWord then neither counts words nor
  // spreads them.
  if (justifie && justifie->HAlign() != TypeHAlignment::haJustify) justifie = nullptr;
  TPlacementMot placement;
  for (const TMorceauTexte& morceau : DecouperMorceaux(AHI->ClearText())) {
    // Set when a non-wrapping run with hidden overflow has reached the right edge. The remaining
    // words are dropped, yet the run counts as done and returns true.
    if (placement.Arret) break;
    // The line break owed by a word that filled its line is made only when another word follows,
    // so such a word at the end of the run leaves no empty line behind it.
    if (placement.LignePleine && !NewLine(ARect, APos, AMaxX)) return false;
    // Preformatted text keeps its leading blanks, so the request to skip them is cancelled before
    // the piece is looked at.
    if (FIgnoreSpace && AHI->PreStyle()) FIgnoreSpace = false;
    QString mot = morceau.Texte;
    bool placer = true;
    if (FIgnoreSpace) {
      // A piece that is a single blank is dropped and the flag stays up, so a series of them
      // vanishes entirely. Any other piece loses its leading blanks and lowers the flag, which
      // keeps the blanks after it.
      if (mot == QStringLiteral(" ")) {
        placer = false;
      } else {
        mot = SansBlancsDeTete(mot);
        FIgnoreSpace = false;
      }
    }
    if (placer && !PlaceWord(AHI, mot, ARect, APos, AMaxX, justifie, placement)) return false;
    // A word that the wrap sent to the start of a line opens that line: the blank that begins the next run (the
    // text after a bold word, say) separates them and is kept.
    if (placer && ContientVisible(mot)) FIgnoreSpace = false;
    // The forced break is made even when the piece itself was dropped as a blank.
    if (morceau.SautApres && !NewLine(ARect, APos, AMaxX)) return false;
  }
  return true;
}

// Places one word in four steps: wrap if it does not fit, work out its zone, paint and record it
// when drawing, then advance the pen. Measuring and drawing share the first, second and last steps
// so that both passes break the lines alike. Through APlacement it tells LayoutWords that the line
// is full or that the run must stop.
bool THtmlDocument::PlaceWord(THtmlInLine* AHI, const QString& AMot, const TRect& ARect, QPoint& APos,
                              int32_t& AMaxX, THtmlBlock* AJustifie, TPlacementMot& APlacement) {
  ICanvas& c = *FCanvas;
  APlacement.LignePleine = false;
  const QSize etendue = c.TextExtent(AMot);
  int32_t cx = etendue.width();
  const int32_t cy = etendue.height();
  const bool sansRetour = EstSansRetour(AHI), cache = DebordementCache(AHI);
  const bool debutLigne = APos.x() <= ARect.Left;
  // Two cases call for a wrap: a word wider than the whole area, unless it already opens the line,
  // and a word that would fit on an empty line but passes the right edge here. In an area from 0
  // to 200, a word of 60 at pen 150 ends at 210 and wraps, while one of 250 at pen 0 stays.
  if ((cx > ARect.Width() && !debutLigne) || (cx <= ARect.Width() && APos.x() + cx > ARect.Right)) {
    if (!CheckBottom(APos.y(), APos.y() + cy, ARect) && CheckBottom(APos.y(), APos.y() + 2 * cy, ARect)) {
      // No room for a line below: the word stays here, cut with an ellipsis.
      APlacement.LignePleine = true;
    } else if (!sansRetour && !NewLine(ARect, APos, AMaxX) &&
               !(cache && !FDrawOptions.Contient(TypeDrawOption::doMultiPages))) {
      // A failed wrap ends the run, except for hidden overflow outside multi-page drawing, where
      // the word is still placed at the pen. A run without wrapping does not ask for a new line at
      // all.
      return false;
    }
    // A page cut found by the test ends the page here: the line starts the next page.
    if (FLayoutStatus == TypeLayoutStatus::lyPageBreak) return false;
  }
  // The pen is already beyond the edge of a run that hides its overflow: the word is skipped and
  // the node marked, but true is returned because this is no lack of room below.
  if (sansRetour && cache && APos.x() > ARect.Right) {
    MarkNotFullyVisible(AHI);
    return true;
  }
  const int32_t hauteurLigne = FCurrTxtSize.height();
  // CheckBottom is asked only once the line passes the bottom of the area; a line that fits goes
  // straight on.
  if (APos.y() + hauteurLigne > ARect.Bottom && CheckBottom(APos.y(), APos.y() + hauteurLigne, ARect)) return false;

  int32_t espace = 0;
  TRect zone{APos.x(), APos.y(), APos.x(), APos.y() + hauteurLigne};
  if (sansRetour) {
    zone.Right = cache ? ARect.Right : FDestRect.Right;
  } else {
    // A wrapping run gets some slack on the right so that DrawText does not cut or break a word
    // that just fits. With pen 10, width 40 and slack 8, the zone ends at 58; the slack is taken
    // off again below, so the recorded rectangle ends at 50.
    espace = FCurrTxtSize.width();
    zone.Right = std::min(APos.x() + cx + espace, ARect.Right);
  }
  if (zone.Right < APos.x() + cx) MarkNotFullyVisible(AHI);
  if (ContientVisible(AMot)) FTextHappened = true;
  if (AHI->VAlign() == TypeVAlignment::vaAlignTop) {
    // The shift comes from the gap between line height and font height; Font.Height may be
    // negative, hence the sum. With a line of 20 and a Font.Height of -16 the gap is 4: top
    // alignment moves the word up by 2.
    zone = DecalerRect(zone, 0, -(std::abs(hauteurLigne + c.Font.Height) / 2));
  } else if (AHI->VAlign() == TypeVAlignment::vaAlignBottom) {
    // Bottom alignment moves down by the whole gap, and the line must grow to hold it: with a line
    // of 20, a gap of 4 and a cy of 20, FLineSize becomes 24.
    const int32_t f = std::abs(hauteurLigne + c.Font.Height);
    zone = DecalerRect(zone, 0, f);
    FLineSize = std::max(cy, f + hauteurLigne);
  }
  if (c.Font.Name == QStringView(NomPoliceVornFont)) TDebuggerListeImage::TraceImgRessource(AMot);

  if (IsDrawing()) {
    // A word outside the painted band is not drawn, but its rectangle is still recorded below, so
    // FRects does not depend on which band is being painted.
    if (PaintsBand(zone.Top, zone.Bottom)) {
      const uint32_t format = FormatTexteEnLigne(AHI);
      if (AHI->ShadowText() == TypeOnOffNot::SetOn) {
        // The shadow borrows the font colour for one call and is drawn first, so that the text
        // lies on top of it.
        const TColor couleur = c.Font.Color;
        c.Font.Color = AHI->ShadowColor();
        TRect ombre = DecalerRect(zone, AHI->RealDPISize(AHI->ShadowSize().width()),
                             AHI->RealDPISize(AHI->ShadowSize().height()));
        c.DrawText(AMot, ombre, format);
        c.Font.Color = couleur;
      }
      TRect texte = zone;
      if (c.Brush.Style == TBrushStyle::bsClear) {
        c.DrawText(AMot, texte, format);
      } else {
        TRect fond = zone;
        // DT_CALCRECT draws nothing and shrinks the rectangle to the text, so the background does
        // not spill over the slack. The brush is then cleared for the real call, so that DrawText
        // paints no background of its own, and made solid again for the next word.
        c.DrawText(AMot, fond, format | DT_CALCRECT);
        fond.Right = std::min(fond.Right, ARect.Right);
        c.FillRect(fond);
        c.Brush.Style = TBrushStyle::bsClear;
        c.DrawText(AMot, texte, format);
        c.Brush.Style = TBrushStyle::bsSolid;
      }
    }
    TRect place = zone;
    place.Right -= espace;
    AHI->FRects.push_back(place);
    // Filled in step with FRects: in viewer mode the text at a given index belongs to the
    // rectangle at that index.
    if (FDrawOptions.Contient(TypeDrawOption::doViewerMode)) AHI->FTextArray.push_back(AMot);
  }

  if (AJustifie) {
    // Justification takes two passes: the measuring pass counts the words, and the drawing pass
    // reads the spacing stored for the line. The bounds test matters because FLinesIndex is used
    // minus one and is not valid at zero.
    if (!IsDrawing()) {
      ++AJustifie->FWordsCount;
    } else if (AJustifie->FLinesInfo && AJustifie->FLinesIndex > 0 &&
               static_cast<size_t>(AJustifie->FLinesIndex) <= AJustifie->FLinesInfo->size()) {
      THtmlBlock::TypeLineInfo& ligne = (*AJustifie->FLinesInfo)[static_cast<size_t>(AJustifie->FLinesIndex - 1)];
      // The extra width goes to the pen's advance, not to the rectangle already recorded.
      // TmpLineModulo hands out the leftover pixels one per word: with a WordSpacingX of 3 and a
      // modulo of 2, the first two words gain 4 pixels and the following ones 3. It is used up
      // along the way.
      cx += ligne.WordSpacingX;
      if (ligne.TmpLineModulo > 0) {
        ++cx;
        --ligne.TmpLineModulo;
      }
    }
  }

  if (sansRetour && cache && APos.x() + cx > ARect.Right) {
    MoveX(APos, ARect.Right, AMaxX);
    APlacement.Arret = true;
  } else if (cx > ARect.Width()) {
    // A word wider than the area takes the whole line: the pen stops at the right edge and the
    // next word, if there is one, starts with a new line.
    MoveX(APos, ARect.Right, AMaxX);
    APlacement.LignePleine = true;
  } else {
    MoveX(APos, APos.x() + cx, AMaxX);
  }
  return true;
}

// Turned text is placed as a single box and is not cut into words, so it wraps as a whole or not
// at all.
bool THtmlDocument::DrawRotatedText(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  ICanvas& c = *FCanvas;
  const QString texte = AHI->ClearText();
  const QSize etendue = c.TextExtent(texte);
  const TBoiteTexteTourne boite = BoiteTexteTourne(AHI->TextAngle(), etendue);
  if (APos.x() + boite.Largeur > ARect.Right && APos.x() > ARect.Left && !NewLine(ARect, APos, AMaxX)) return false;
  FTextHappened = true;
  const TRect b{APos.x(), APos.y(), APos.x() + boite.Largeur, APos.y() + boite.Hauteur};
  // The pen moves past the turned box, whatever the angle (at 90° and 270° its width is the text's height).
  MoveX(APos, b.Right, AMaxX);
  AMaxX = std::max(AMaxX, b.Right);
  // The line takes the height of the turned box, so that the next line starts below it.
  FLineSize = std::max(FLineSize, boite.Hauteur);
  if (IsDrawing()) {
    AHI->FRects = {b};
    if (PaintsBand(b.Top, b.Bottom)) {
      // The whole font is copied and put back after the call. Orientation counts tenths of a
      // degree, positive being counterclockwise, so a clockwise angle of 90 becomes -900.
      const TPoliceCanevas police = c.Font;
      // The turned font: its baseline turned clockwise by the angle.
      c.Font.Orientation = -10 * AHI->TextAngle();
      // Turned text does not start at the top left corner of its box for every angle, so the
      // origin computed with the box is added to the box's corner.
      c.TextOut(b.Left + boite.Origine.x(), b.Top + boite.Origine.y(), texte);
      c.Font = police;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Breaks, rules, images and glyphs

bool THtmlDocument::DrawBr(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  const bool resultat = NewLine(ARect, APos, AMaxX);
  // Written after the wrap, so the rectangle is a thin band at the pen's new height, across the
  // full width of the area. It is set in both passes.
  AHI->FRects = {TRect{ARect.Left, APos.y(), ARect.Right, APos.y() + FLineSpacingPx}};
  return resultat;
}

bool THtmlDocument::DrawHr(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  const int32_t w = ARect.Width();
  // The first call closes a line already begun; the second opens one for the rule itself. The
  // rule's top is then taken one line height back up from the pen, into the line just passed.
  if (!EnsureLineStart(ARect, APos, AMaxX) || !NewLine(ARect, APos, AMaxX)) return false;
  TRect r = ARect;
  r.Top = APos.y() - CurrentLineHeight();
  if (CheckBottom(APos.y(), APos.y() + AHI->MarginTop() + AHI->MarginBottom(), ARect)) return false;
  const QSize taille = AHI->CalcSize(ARect, false);
  const int32_t epaisseur = taille.height() != 0 ? taille.height() : FLineSize;
  // With margins of 8 and a thickness of 2 the block is 18 high and the line is drawn 9 below its
  // top. The line sits in the middle of the whole height, however the margins are shared out.
  r.Bottom = r.Top + AHI->MarginTop() + epaisseur + AHI->MarginBottom();
  if (IsDrawing()) {
    AHI->FRects = {r};
    const int32_t cw = taille.width(), mg = AHI->MarginLeft(w), md = AHI->MarginRight(w);
    int32_t x1 = ARect.Left, x2 = ARect.Right;
    // A zero margin counts as not given. In an area from 0 to 400, a rule of width 100 without
    // margins is centred, from 150 to 250; with only a right margin of 20 it is pushed right, from
    // 280 to 380; with a left margin it starts there. Without a width it fills the space between
    // the margins.
    if (mg == 0 && md == 0) {
      if (cw > 0) {
        x1 = ARect.Left + (w - cw) / 2;
        x2 = x1 + cw;
      }
    } else if (cw <= 0) {
      x1 = ARect.Left + mg;
      x2 = ARect.Right - md;
    } else if (mg == 0) {
      x1 = ARect.Right - md - cw;
      x2 = ARect.Right - md;
    } else {
      x1 = ARect.Left + mg;
      x2 = x1 + cw;
    }
    const int32_t y = r.Top + r.Height() / 2;
    const int32_t p = AHI->RealDPISize(1);
    if (PaintsBand(y, y + 2 * p)) {
      ICanvas& c = *FCanvas;
      const TGardeStylo stylo(c);
      c.Pen.Width = p;
      c.Pen.Style = TPenStyle::psSolid;
      c.Pen.Color = AHI->ColorFrame();
      Line(QPoint(x1, y), QPoint(x2, y));
      // The dark colour goes on for one pen width into the lower row, and the light colour takes
      // the rest of that row, which makes the rule look sunk into the page.
      Line(QPoint(x1, y + p), QPoint(x1 + p, y + p));
      c.Pen.Color = clFiletClair;
      Line(QPoint(x1 + p, y + p), QPoint(x2, y + p));
    }
  }
  APos.setY(r.Bottom);
  return true;
}

bool THtmlDocument::DrawImage(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  const TQzPngImage* png = AHI->Png() && !AHI->Png()->Empty() ? AHI->Png() : nullptr;
  const QImage* image = png ? &png->Image() : (AHI->Image().isNull() ? nullptr : &AHI->Image());
  // A node without a picture takes no room and lets the line go on. A filled png is preferred to
  // the plain image.
  if (!image) return true;
  const QSize naturelle = png && png->FUpscaled
                              ? QSize(AHI->RealSize(image->width()), AHI->RealSize(image->height()))
                              : QSize(AHI->RealDPISize(image->width()), AHI->RealDPISize(image->height()));
  const QSize taille = TailleImageEnLigne(AHI->Width() > 0 ? AHI->RealSize(AHI->Width()) : 0,
                                          AHI->Height() > 0 ? AHI->RealSize(AHI->Height()) : 0, image->size(),
                                          naturelle);
  const int32_t w = ARect.Width();
  const int32_t largeur = taille.width() + AHI->MarginLeft(w) + AHI->MarginRight(w);
  const int32_t hauteur = taille.height() + AHI->MarginTop() + AHI->MarginBottom();
  // An image larger than the area in either direction is refused before any wrap, since a new line
  // would not help.
  if (ARect.Width() < largeur || ARect.Height() < hauteur) return false;
  if (!PlaceOnLine(largeur, ARect, APos, AMaxX)) return false;
  // Tested after PlaceOnLine, because a wrap changes the pen's height.
  if (CheckBottom(APos.y(), APos.y() + hauteur, ARect)) return false;
  if (IsDrawing()) {
    const int32_t x = APos.x() + AHI->MarginLeft(w), y = APos.y() + AHI->MarginTop();
    const TRect r{x, y, x + taille.width(), y + taille.height()};
    AHI->FRects = {r};
    if (PaintsBand(r.Top, r.Bottom)) {
      // A drawing error leaves the place blank, but the pen still advances below, so the layout
      // stays the one that was measured.
      try {
        if (taille == image->size())
          FCanvas->Draw(r.Left, r.Top, *image);
        else
          FCanvas->StretchDraw(r, *image);
      } catch (const std::exception&) {
      }
    }
  }
  MoveX(APos, APos.x() + largeur, AMaxX);
  FLineSize = std::max(FLineSize, hauteur);
  FTextHappened = true;
  return true;
}

bool THtmlDocument::DrawVornFontGlyph(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  TypeInfoChar info;
  AHI->GetInfoChar(info, TypeVornFontState::efsNormal);
  // The glyph occupies a square whose side is the current text height; margins, padding and
  // borders are added on the sides only.
  const int32_t cote = FCurrTxtSize.height();
  const int32_t w = ARect.Width();
  const int32_t gauche = AHI->MarginLeft(w) + AHI->PaddingLeft(w) + AHI->BorderWidth();
  const int32_t total = gauche + cote + AHI->MarginRight(w) + AHI->PaddingRight(w) + AHI->BorderWidth();
  if (ARect.Width() < total) return false;
  if (!PlaceOnLine(total, ARect, APos, AMaxX)) return false;
  if (CheckBottom(APos.y(), APos.y() + cote, ARect)) return false;
  FTextHappened = true;
  const TRect r{APos.x() + gauche, APos.y(), APos.x() + gauche + cote, APos.y() + cote};
  AHI->FRects = {r};
  if (IsDrawing() && PaintsBand(r.Top, r.Bottom))
    DessinerCaractereVornFont(*FCanvas, r, info, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                              AHI->ColorBack());
  MoveX(APos, APos.x() + total, AMaxX);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Inputs

QSize THtmlDocument::MeasureInput(THtmlInLine* AInput, const TRect& ARect, const QString& AValue) {
  ICanvas& c = *FCanvas;
  const QSize propre = AInput->CalcSize(ARect, false);
  const QSize m = c.TextExtent(QStringLiteral("M"));
  const int32_t h = propre.height() > 0 ? propre.height() : m.height() + 2 * FInputPadding;
  int32_t w = 0;
  if (propre.width() > 0)
    w = propre.width();
  else if (AInput->InputSize() > 0)
    w = m.width() * AInput->InputSize();
  else if (!AValue.isEmpty())
    w = c.TextWidth(AValue);
  TypeInfoChar info;
  AInput->GetInfoChar(info, TypeVornFontState::efsNormal);
  const int32_t hauteurImage = h - 2 * FInputPadding;
  if (AInput->Png() && !AInput->Png()->Empty()) {
    const QImage& image = AInput->Png()->Image();
    // Keeps the picture's proportions at the inner height: an image of 64 by 32 in an inner height
    // of 24 is 48 wide. The product is computed in 64 bits so that large images do not overflow
    // it.
    AInput->FInputGraphicWidth =
        hauteurImage > 0 ? static_cast<int32_t>(int64_t(image.width()) * hauteurImage / image.height()) : h;
  } else if (info.Initialized()) {
    AInput->FInputGraphicWidth = hauteurImage;
  } else {
    AInput->FInputGraphicWidth = 0;
  }
  // The gap is added only when there is text to separate from the picture.
  if (AInput->FInputGraphicWidth > 0) w += AInput->FInputGraphicWidth + (AValue.isEmpty() ? 0 : FComponentSpace);
  const TMetriquesSaisie metriques{FComponentSpace, FMinInputWidth, FMinButtonWidth};
  return {LargeurSaisie(AInput->InputType(), w, h, AValue.isEmpty(), metriques), h};
}

void THtmlDocument::DrawInputText(THtmlInLine*, const TRect& ARect, const QString& AText) {
  if (AText.isEmpty()) return;
  ICanvas& c = *FCanvas;
  // Centres the text vertically: in a box 30 high, text of 20 starts 5 below the top.
  TRect r = DecalerRect(ARect, FComponentSpace, (ARect.Height() - FCurrTxtSize.height()) / 2);
  const TBrushStyle style = c.Brush.Style;
  c.Brush.Style = TBrushStyle::bsClear;
  c.DrawText(AText, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  c.Brush.Style = style;
}

bool THtmlDocument::DrawInput(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  using enum TypeInputAttribute;
  const TypeInputAttribute genre = AHI->InputType();
  if (genre == iaHidden) return true;
  ICanvas& c = *FCanvas;
  const int32_t w = ARect.Width();
  // Kept so that aLaLigne can undo the growth before closing the line: an input that moves down
  // must not leave its height on the line it quits.
  const int32_t ligne = FLineSize, hausseHaut = FIncreaseLineInputTop, hausseBas = FIncreaseLineInputBottom;
  const int32_t p = std::min(FLineSpacingPx, RealDPISize(1));
  const int32_t hausseSaisieHaut = AHI->PaddingTop() + p, hausseSaisieBas = AHI->PaddingBottom() + p;
  GrowLineForInput(hausseSaisieHaut, hausseSaisieBas);
  if (CheckBottom(APos.y(), APos.y() + CurrentLineHeight(), ARect)) return false;
  // An input whose right end would pass the area goes to a new line, unless there is none or its overflow is
  // hidden.
  auto aLaLigne = [&](int32_t AX) {
    if (AX <= ARect.Right) return true;
    FLineSize = ligne;
    FIncreaseLineInputTop = hausseHaut;
    FIncreaseLineInputBottom = hausseBas;
    if (NewLine(ARect, APos, AMaxX) && !DebordementCache(AHI)) {
      // The new line has not been grown for this input yet, so the growth is applied again.
      GrowLineForInput(hausseSaisieHaut, hausseSaisieBas);
      return true;
    }
    MarkNotFullyVisible(AHI);
    return false;
  };
  // The gap on the left is needed only when something already stands on the line.
  const int32_t ecart = AHI->MarginLeft(w) + (APos.x() > ARect.Left ? FComponentSpace : 0);
  if (!aLaLigne(APos.x() + ecart)) return false;
  MoveX(APos, APos.x() + ecart, AMaxX);

  const bool desactive = AHI->Disabled();
  const TGardeStylo stylo(c);
  c.Pen.Color = desactive ? AutoFrameColor() : NuancesGris()[7];
  c.Font.Color = desactive ? AutoDisabledTextColor() : AHI->ColorFont();
  TRect r;
  if (genre == iaCheckbox || genre == iaRadio || genre == iaToggleSwitch) {
    int32_t largeur = 0, hauteur = 0;
    if (genre == iaCheckbox) {
      largeur = hauteur = RealDPISize(11);
    } else if (genre == iaRadio) {
      largeur = hauteur = RealDPISize(13);
    } else {
      hauteur = FDefaultCharHeight;
      largeur = 2 * FDefaultCharHeight;
    }
    if (!aLaLigne(APos.x() + largeur)) return false;
    // Centres the control on the default character height: with a height of 17 and a box of 11 it
    // goes down by 3.
    const int32_t y = APos.y() + (FDefaultCharHeight - hauteur) / 2;
    r = TRect{APos.x(), y, APos.x() + largeur, y + hauteur};
    FTextHappened = true;
    if (IsDrawing() && PaintsBand(r.Top, r.Bottom)) {
      TEtatDessinCoche etat;
      etat.Coche = AHI->Checked();
      etat.Actif = !desactive;
      etat.EnSurbrillance = AHI->Over;
      if (UseGdiPlus()) {
        if (genre == iaCheckbox)
          DessinerCocheGP(c, r, etat);
        else if (genre == iaRadio)
          DessinerRadioGP(c, r, etat);
        else
          DessinerToggleSwitchGP(c, r, etat, RealSize(1));
      } else if (genre == iaCheckbox) {
        DessinerCoche(c, r.Left, r.Top, largeur, etat);
      } else if (genre == iaRadio) {
        DessinerRadio(c, r.Left, r.Top, largeur, etat);
      }
    }
    c.Brush.Style = TBrushStyle::bsClear;
  } else {
    c.Brush.Style = TBrushStyle::bsClear;
    const QString valeur = AHI->Value();
    const QSize taille = MeasureInput(AHI, ARect, valeur);
    // The first bottom test ran before the input's height was known, so the line is raised to that
    // height and tested again.
    FLineSize = std::max(FLineSize, taille.height());
    if (CheckBottom(APos.y(), APos.y() + CurrentLineHeight(), ARect)) return false;
    // Works from the pen's current position, so it must be called again after a wrap. The box
    // moves down by half of what the line's growth exceeds its own padding: a growth of 7 above
    // and 7 below with paddings of 2 and 2 gives 5. It is then enlarged by the frame's thickness.
    auto calculer = [&] {
      const TRect brut{APos.x(), APos.y(), APos.x() + taille.width(),
                       APos.y() + taille.height() + AHI->PaddingTop() + AHI->PaddingBottom()};
      r = GrossirRect(DecalerRect(brut, 0,
                        (FIncreaseLineInputTop + FIncreaseLineInputBottom - AHI->PaddingTop() - AHI->PaddingBottom()) / 2),
                 p, p);
    };
    calculer();
    // An input that already opens its line is not sent further down; its right side is cut at the
    // edge of the area instead.
    if (r.Right > ARect.Right && APos.x() > ARect.Left) {
      if (!aLaLigne(r.Right)) return false;
      calculer();
    }
    r.Right = std::min(r.Right, ARect.Right);
    FTextHappened = true;
    if (IsDrawing() && PaintsBand(r.Top, r.Bottom)) PeindreSaisie(AHI, r, valeur, p);
  }
  MoveX(APos, r.Right, AMaxX);
  // The first rectangle is the outer frame, the second the inner part left once spacing, padding
  // and frame are taken off. Code that reads them depends on this order.
  AHI->FRects = {r, GrossirRect(r, -FComponentSpace, -(FInputPadding + p))};
  const int32_t ecartDroit = FComponentSpace + AHI->MarginRight(w);
  if (!aLaLigne(APos.x() + ecartDroit)) return false;
  MoveX(APos, APos.x() + ecartDroit, AMaxX);
  return true;
}

// Paints the frame and content in the rectangle computed by DrawInput. It changes the pen freely,
// because the guard in DrawInput restores it, and it leaves the brush clear for the text that
// follows.
void THtmlDocument::PeindreSaisie(THtmlInLine* AHI, const TRect& ARect, const QString& AValeur, int32_t AStylo) {
  using enum TypeInputAttribute;
  ICanvas& c = *FCanvas;
  c.Pen.Width = AStylo;
  switch (AHI->InputType()) {
    case iaText: {
      c.Brush.Color = AHI->ColorBack() != clNone ? AHI->ColorBack() : AutoBackColor();
      c.Brush.Style = TBrushStyle::bsSolid;
      if (AHI->Over) c.Pen.Color = CouleurFocus();
      Rectangle(ARect);
      DrawInputText(AHI, ARect, AValeur);
      break;
    }
    case iaChips: {
      c.Brush.Color = AHI->ColorBack() != clNone ? AHI->ColorBack() : AutoChipsColor();
      c.Brush.Style = TBrushStyle::bsSolid;
      if (AHI->Over) {
        c.Pen.Color = AutoChipsHoverColor();
        c.Pen.Style = TPenStyle::psSolid;
      } else {
        c.Pen.Style = TPenStyle::psClear;
      }
      if (UseGdiPlus()) {
        const QImage* image = AHI->Png() && !AHI->Png()->Empty() ? &AHI->Png()->Image() : nullptr;
        DessinerBoutonPiluleGP(c, ARect, AValeur, image, AHI->HAlign() == TypeHAlignment::haRight ? 0 : 1);
      }
      c.Pen.Style = TPenStyle::psSolid;
      break;
    }
    case iaSubmit: case iaButton: case iaFlat: {
      const bool desactive = AHI->Disabled();
      // The order of the tests sets the priority: disabled hides the rest, then pressed under the
      // pointer, pressed, and hovered.
      const uint8_t etat = desactive                         ? 1
                           : AHI->Down() && AHI->Over ? 5
                           : AHI->Down()              ? 2
                           : AHI->Over                ? 4
                                                      : 0;
      const bool cadre = AHI->BorderWidth() > 0;
      DessinerFondBouton(c, ARect, etat, cadre, AValeur.isEmpty(), clNone, clNone, clNone, clNone);
      TypeInfoChar info;
      AHI->GetInfoChar(info, EtatBouton(AHI));
      const TQzPngImage* png = AHI->Png() && !AHI->Png()->Empty() ? AHI->Png() : nullptr;
      if (!png && !info.Initialized()) {
        DessinerTexteAligne(c, ARect, AValeur, AlignCentreH, OptionTexteUneLigne, clNone);
        break;
      }
      TRect image, texte;
      // Without text the picture takes the whole button less its padding. With haRight the text is
      // on the right and the picture on the left; otherwise they swap sides.
      if (AValeur.isEmpty()) {
        const int32_t retrait = FInputPadding + (cadre ? 1 : 0);
        image = GrossirRect(ARect, -retrait, -retrait);
      } else if (AHI->HAlign() == TypeHAlignment::haRight) {
        image = TRect{ARect.Left, ARect.Top, ARect.Left + AHI->FInputGraphicWidth, ARect.Bottom};
        texte = TRect{image.Right + FComponentSpace, ARect.Top, ARect.Right, ARect.Bottom};
      } else {
        image = TRect{ARect.Right - AHI->FInputGraphicWidth, ARect.Top, ARect.Right, ARect.Bottom};
        texte = TRect{ARect.Left, ARect.Top, image.Left - FComponentSpace, ARect.Bottom};
      }
      if (png) {
        DessinerImageAlignee(c, image, png->Image(), AlignCentreH, AlignCentreH);
      } else {
        const TColor couleurTexte = AHI->Colors()[TypeFontColorStyle::fcsFont];
        // A glyph button paints its background a second time, now in the node's own colours, so
        // the glyph and the text must come after it.
        DessinerFondBouton(c, ARect, etat, cadre, AValeur.isEmpty(), AHI->ColorBack(), couleurTexte, clNone, clNone);
        DessinerCaractereVornFont(c, image, info, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                  AHI->ColorBack());
      }
      if (!AValeur.isEmpty()) DessinerTexteAligne(c, texte, AValeur, AlignCentreH, OptionTexteUneLigne, clNone);
      break;
    }
    default:
      break;
  }
  c.Brush.Style = TBrushStyle::bsClear;
}

bool THtmlDocument::DrawSelect(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  ICanvas& c = *FCanvas;
  const int32_t p = RealDPISize(1);
  const int32_t w = ARect.Width();
  const int32_t ligne = FCurrTxtSize.height();
  MoveX(APos, APos.x() + FComponentSpace, AMaxX);
  GrowLineForInput(AHI->PaddingTop() + p, AHI->PaddingBottom() + p);
  if (CheckBottom(APos.y(), APos.y() + CurrentLineHeight() + 2 * p, ARect)) return false;
  int32_t plusLarge = 0;
  // The width follows the widest option, not the chosen one, so the box keeps its size when the
  // choice changes.
  for (const auto& enfant : AHI->ChildNodes())
    if (const THtmlInLine* option = enfant->CommeInline())
      plusLarge = std::max(plusLarge, c.TextWidth(option->ClearText()));
  const int32_t bouton = ligne + 2 * p;
  const int32_t mg = AHI->MarginLeft(w), md = AHI->MarginRight(w);
  // With an area of 300, a spacing of 4, a line of 20, a pen of 1, no margins and a widest option
  // of 80, the button is 22 and the text part is the smaller of 270 and 100, so 100. The first
  // bound keeps a long option from pushing the button out of the area.
  const int32_t texte = std::min(w - 2 * FComponentSpace - bouton, plusLarge + ligne + mg + md) - md;
  auto boite = [&] {
    const int32_t x = APos.x() + mg;
    return TRect{x - p, APos.y() - p, x + texte + bouton, APos.y() + ligne + 2 * p};
  };
  TRect x = boite();
  if (x.Right > ARect.Right) {
    // At the start of a line a wrap would gain nothing, so the box is simply cut at the right
    // edge. After a wrap it is computed anew from the moved pen.
    if (APos.x() > ARect.Left) {
      if (!NewLine(ARect, APos, AMaxX)) return false;
      x = boite();
    }
    x.Right = std::min(x.Right, ARect.Right);
  }
  const TRect partieTexte{x.Left, x.Top, x.Right - bouton, x.Bottom};
  const TRect partieBouton{x.Right - bouton, x.Top, x.Right, x.Bottom};
  AHI->FRects = {partieTexte, partieBouton};
  MoveX(APos, x.Right + FComponentSpace + md, AMaxX);
  FTextHappened = true;
  if (IsDrawing() && PaintsBand(x.Top, x.Bottom)) {
    const TGardeStylo stylo(c);
    // The guard covers the pen only, so the brush colour is saved apart and put back at the end.
    const TColor pinceau = c.Brush.Color;
    c.Pen.Width = p;
    c.Brush.Color = AutoBackColor();
    c.Brush.Style = TBrushStyle::bsSolid;
    c.Font.Color = AutoInputTextColor();
    c.Pen.Color = AHI->Over ? CouleurFocus() : NuancesGris()[7];
    Rectangle(x);
    c.Brush.Style = TBrushStyle::bsClear;
    DrawInputText(AHI, partieTexte, AHI->ClearText());
    const int32_t retrait = RealDPISize(2);
    const TRect fleche{partieBouton.Left, partieBouton.Top + retrait, partieBouton.Right - retrait,
                       partieBouton.Bottom - retrait};
    if (AHI->Over) {
      const int32_t milieu = fleche.Top + fleche.Height() / 2;
      c.Brush.Style = TBrushStyle::bsSolid;
      c.Brush.Color = NuancesGris()[0];
      c.FillRect(TRect{fleche.Left, fleche.Top, fleche.Right, milieu});
      c.Brush.Color = NuancesGris()[3];
      c.FillRect(TRect{fleche.Left, milieu, fleche.Right, fleche.Bottom});
      // FrameRect draws with the brush, not the pen, so the pen's colour is copied into it to
      // match the frame of the box.
      c.Brush.Color = c.Pen.Color;
      c.FrameRect(fleche);
      c.Brush.Style = TBrushStyle::bsClear;
    }
    const int32_t taille = ligne / 3;
    const QSize tf = TailleFleche(taille, FlecheBas);
    const int32_t fx = fleche.Left + (fleche.Width() - tf.width()) / 2 - p;
    const int32_t fy = fleche.Top + (fleche.Height() - tf.height()) / 2 + p;
    DessinerFleche(c, fx, fy, taille, FlecheBas, NuancesGris()[8], NuancesGris()[8]);
    c.Brush.Color = pinceau;
  }
  return true;
}

bool THtmlDocument::DrawTextArea(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  ICanvas& c = *FCanvas;
  const TGardeStylo stylo(c);
  // Taken once, at the first drawing, because the end of this method overwrites the node's colours
  // with those of its state. Without this copy a later drawing would take the disabled grey for
  // the author's background.
  if (!AHI->FCouleursAuteur) AHI->FCouleursAuteur = AHI->Colors();
  const TColor fondAuteur = (*AHI->FCouleursAuteur)[TypeFontColorStyle::fcsBkg];
  TColor fond;
  if (AHI->Disabled()) {
    c.Pen.Color = AutoFrameColor();
    c.Font.Color = AutoDisabledTextColor();
    fond = CouleurRGB(0xF5F5F5);
  } else {
    c.Pen.Color = AHI->Over ? CouleurFocus() : NuancesGris()[7];
    c.Font.Color = AutoInputTextColor();
    fond = fondAuteur != clNone ? fondAuteur : AutoBackColor();
  }
  SetBrushColor(fond);
  c.Brush.Style = TBrushStyle::bsSolid;
  const QSize taille = AHI->CalcSize(ARect, true);
  // A text area starts on a line of its own unless the pen is already at the left edge.
  if (APos.x() > ARect.Left && !NewLine(ARect, APos, AMaxX)) return false;
  if (CheckBottom(APos.y(), APos.y() + taille.height(), ARect)) return false;
  const QPoint debut = APos;
  const TRect r = AHI->CalcContentRect(ARect, APos);
  if (IsDrawing() && PaintsBand(r.Top, r.Bottom)) Rectangle(r);
  AHI->FRects = {r};
  const TRect interieur = GrossirRect(r, -RealDPISize(6), -RealDPISize(3));
  // The text takes the colours of the area's state, this drawing's and not the first one's.
  AHI->SetColorBack(c.Brush.Color);
  AHI->SetColorFont(c.Font.Color);
  for (const auto& enfant : AHI->ChildNodes()) enfant->SetColorFont(c.Font.Color);
  // The content gets its own pen and its own right limit, so the text wraps inside the box without
  // disturbing the outer line.
  QPoint pen(interieur.Left, interieur.Top);
  int32_t maxLocal = interieur.Left;
  // The result is not used: text that stops early does not keep the area itself from being
  // completed.
  DrawChildNodes(AHI, interieur, pen, maxLocal);
  GrowMaxRight(ARect, interieur, maxLocal, AMaxX);
  MoveX(APos, debut.x() + taille.width(), AMaxX);
  // The pen goes to the lower of the two ends: for a box from 100 to 160 whose text ends at 190,
  // it is set to 190, so what follows does not cover the text.
  APos.setY(std::max(debut.y() + taille.height(), pen.y()));
  return true;
}
