// The document's draw routines of the block kinds. Each places its block at the pen in the area it is given,
// opens and closes the block's rectangles, lays the children out and adds the spacing of its kind: blank lines
// around paragraphs, the indent of lists and quotes, the markers of list items, the frame of a field set, the
// sizing of a table. Each answers false when something did not fit.

#include "Dessin/HtmlDocument.h"

#include "Dessin/DessinCanevas.h"
#include "Dessin/HtmlTables.h"
#include "Dessin/JeuxCouleurs.h"
#include "Texte/Numerotations.h"

#include <algorithm>

namespace {

using enum TypeHtmlBlock;

// The text of an item number in the numbering of its list ("" for Numeric, which the caller writes in decimal).
QString TexteNumero(int32_t ANumero, TypeOlAttribute ANumerotation) {
  // Numeric leaves the switch for the decimal text below. The other kinds get their case here, so
  // it does not depend on the one IntToTypeNumerotation answers.
  switch (ANumerotation) {
    case TypeOlAttribute::ABCUpper: return TNumerotation::IntToTypeNumerotation(ANumero, nABC).toUpper();
    case TypeOlAttribute::ABCLower: return TNumerotation::IntToTypeNumerotation(ANumero, nABC).toLower();
    case TypeOlAttribute::RomanUpper: return TNumerotation::IntToTypeNumerotation(ANumero, NRoman).toUpper();
    case TypeOlAttribute::RomanLower: return TNumerotation::IntToTypeNumerotation(ANumero, NRoman).toLower();
    case TypeOlAttribute::Numeric: break;
  }
  return QString::number(ANumero);
}

bool EstRomain(TypeOlAttribute A) { return A == TypeOlAttribute::RomanUpper || A == TypeOlAttribute::RomanLower; }

// The first text run under ANode that the layout placed.
THtmlContent* PremierTextePlace(THtmlContent* ANode) {
  // Searches depth first in document order, so the children must already be laid out; DrawListItem
  // calls it after drawing them. Null when no text was placed.
  for (const auto& e : ANode->ChildNodes()) {
    if (THtmlDocument::TestInLineType(e.get(), {TypeHtmlInLine::hiText}) && !e->Rects().empty()) return e.get();
    if (THtmlContent* t = PremierTextePlace(e.get())) return t;
  }
  return nullptr;
}

}  // namespace

// Lists the same kinds as the switch of DrawBlockNode; a kind added to one must be added to the
// other. A legend is in neither, because DrawFieldSet draws it itself.
bool THtmlDocument::HasDrawRoutine(TypeHtmlBlock AType) {
  switch (AType) {
    case hbDiv:
    case hbP:
    case hbTable:
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6:
    case hbUl:
    case hbOl:
    case hbLi:
    case hbBlockquote:
    case hbFieldSet:
    case hbCaption: return true;
    default: return false;
  }
}

bool THtmlDocument::DrawBlockNode(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  switch (AHB->FBlockType) {
    case hbDiv:
    case hbP: return DrawDiv(AHB, ARect, APos, AMaxX);
    case hbTable: return DrawTable(AHB, ARect, APos, AMaxX);
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: return DrawHeading(AHB, ARect, APos, AMaxX);
    case hbUl:
    case hbOl: return DrawList(AHB, ARect, APos, AMaxX);
    case hbLi: return DrawListItem(AHB, ARect, APos, AMaxX);
    case hbBlockquote: return DrawBlockquote(AHB, ARect, APos, AMaxX);
    case hbFieldSet: return DrawFieldSet(AHB, ARect, APos, AMaxX);
    case hbCaption: return DrawCaption(AHB, ARect, APos, AMaxX);
    // A kind without a routine draws nothing and does not stop the layout.
    default: return true;
  }
}

bool THtmlDocument::DrawDiv(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  // Besides div and p, this routine serves the legend of a field set, which follows the div path.
  const bool paragraphe = AHB->FBlockType == hbP;
  if (paragraphe) {
    if (!ParagraphBreak(AHB, true, ARect, APos, AMaxX)) return false;
  } else {
    if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
    OpenBlockBox(AHB, ARect, APos);
  }
  // Cleared so that text placed before this block does not make the test after the children add a
  // line end.
  FTextHappened = false;
  AHB->ClearLinesInfo();
  const TRect c = AHB->CalcContentRect(ARect, APos);
  APos = QPoint(c.Left, c.Top);
  // A declared height that does not fit is refused before any child is drawn.
  if (CheckBottom(c.Top, c.Top + RealSize(AHB->FHeight) + AHB->LostBottom(), ARect)) return false;
  // The children's right edge is gathered apart and reaches the caller's AMaxX through
  // GrowMaxRight.
  int32_t maxLocal = ARect.Left;
  const bool fond = BeginBackgroundPass(AHB);
  bool resultat = DrawChildNodes(AHB, c, APos, maxLocal);
  if (resultat) {
    GrowMaxRight(ARect, c, maxLocal, AMaxX);
    // A pen still at the content's left edge goes back to the area's left, dropping the block's
    // own indent before the closing calls.
    if (APos.x() <= c.Left) APos.setX(ARect.Left);
    if (paragraphe)
      resultat = ParagraphBreak(AHB, false, ARect, APos, AMaxX);
    else if (FTextHappened)
      resultat = EndBlockLine(AHB, ARect, APos, AMaxX);
  }
  // Done even when the children did not all fit, so the part already placed gets its box,
  // background and frame as well. The frame comes last.
  CloseBlockBox(AHB, ARect, c, APos, AMaxX);
  if (fond) EndBackgroundPass(AHB, c, 0);
  AHB->DrawFrame();
  return resultat;
}

bool THtmlDocument::DrawHeading(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  if (!NewLine(ARect, APos, AMaxX)) return false;
  OpenBlockBox(AHB, ARect, APos);
  AHB->ClearLinesInfo();
  const TRect c = AHB->CalcContentRect(ARect, APos);
  APos = QPoint(c.Left, c.Top);
  const bool fond = BeginBackgroundPass(AHB);
  // The closing line is skipped when the children failed. It is asked for in the content
  // rectangle, not in the whole area.
  const bool resultat = DrawChildNodes(AHB, c, APos, AMaxX) && NewLine(c, APos, AMaxX);
  CloseBlockBox(AHB, ARect, c, APos, AMaxX);
  if (fond) EndBackgroundPass(AHB, c, 0);
  AHB->DrawFrame();
  return resultat;
}

bool THtmlDocument::DrawList(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  // The depth of nesting, from which DrawListItem picks a default bullet; each return below goes
  // through retablir to undo it.
  ++FLiIndent;
  // The list state belongs to the innermost list: an enclosing list goes on with its own when this one ends.
  THtmlBlock* const listeAvant = FCurrentUlOl;
  const bool ordreAvant = FOlSequence;
  const int32_t compteurAvant = FLiCounter, espaceAvant = FLiLeftSpace;
  const auto retablir = [&] {
    FCurrentUlOl = listeAvant;
    FOlSequence = ordreAvant;
    FLiCounter = compteurAvant;
    FLiLeftSpace = espaceAvant;
    --FLiIndent;
  };
  if (!EnsureLineStart(ARect, APos, AMaxX)) {
    retablir();
    return false;
  }
  OpenBlockBox(AHB, ARect, APos);
  FCurrentUlOl = AHB;
  FOlSequence = AHB->FBlockType == hbOl;
  // Each item adds one before it is numbered, so the first is 1.
  FLiCounter = 0;
  if (FOlSequence) {
    // Counts the direct items alone, those of nested lists being numbered apart, to reserve room
    // for the numbers before the first item is placed.
    const auto items = std::count_if(AHB->FChildNodes.begin(), AHB->FChildNodes.end(),
                                     [](const auto& e) { return TestBlockType(e.get(), {hbLi}); });
    const QString n = TexteNumero(static_cast<int32_t>(items), AHB->FOlAttribute);
    int32_t largeur = FCanvas ? FCanvas->TextWidth(n) : 0;
    // The last Roman number need not be the widest: a list of ten ends with X but also holds VIII.
    // The width is doubled to cover this.
    if (EstRomain(AHB->FOlAttribute)) largeur *= 2;
    FLiLeftSpace = largeur * 3 / 2;
  } else {
    // The same formula as the bullet's size in DrawListItem, so the bullet starts at the item's
    // left edge.
    FLiLeftSpace = RendreImpair(FDefaultCharHeight / 3, true);
  }
  AHB->ClearLinesInfo();
  TRect c = AHB->CalcContentRect(ARect, APos);
  // Asks for at least one line, so that a list does not open at the bottom of an area with no room
  // for an item.
  if (CheckBottom(c.Top, c.Top + std::max(RealSize(AHB->FHeight), CurrentLineHeight()) + AHB->LostBottom(), ARect)) {
    retablir();
    return false;
  }
  // This indent applies to the items and comes on top of the list's own content rectangle.
  c.Left += FDefaultCharHeight;
  APos = QPoint(c.Left, c.Top);
  const bool fond = BeginBackgroundPass(AHB);
  const bool resultat = DrawChildNodes(AHB, c, APos, AMaxX);
  CloseBlockBox(AHB, ARect, c, APos, AMaxX);
  if (fond) EndBackgroundPass(AHB, c, 0);
  AHB->DrawFrame();
  retablir();
  return resultat;
}

bool THtmlDocument::DrawListItem(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  const TRect c = AHB->CalcContentRect(ARect, APos);
  if (CheckBottom(c.Top, c.Top + CurrentLineHeight(), ARect)) return false;
  const int32_t s = RendreImpair(FDefaultCharHeight / 3, true);
  // m is the right edge of the marker, and the text starts s further on. With a left edge of 40, a
  // left space of 21 and s = 5, a number ends at 66 and its text starts at 71.
  int32_t m = c.Left + FLiLeftSpace;
  if (FOlSequence) {
    m += s;
    ++FLiCounter;
  }
  // Number and list are noted before the children are drawn, since these may change the item state
  // before the marker is painted.
  const int32_t numero = FLiCounter;
  THtmlBlock* const liste = FCurrentUlOl;
  TRect texte = c;
  texte.Left = m + s;
  APos = QPoint(texte.Left, texte.Top);
  // A provisional rectangle one line high; its bottom is set once the children are placed.
  AHB->FRects.assign(1, TRect{m + s, c.Top, c.Right, c.Top + CurrentLineHeight()});
  AHB->ClearLinesInfo();
  bool resultat = DrawChildNodes(AHB, texte, APos, AMaxX);
  if (resultat) {
    // An empty item still takes a line. After a nested list no line is added, and otherwise one is
    // added only when the pen has left the text's left edge.
    if (AHB->FChildNodes.empty()) {
      resultat = NewLine(texte, APos, AMaxX);
    } else if (!TestBlockType(AHB->FChildNodes.back().get(), {hbUl, hbOl}) && APos.x() != texte.Left) {
      resultat = NewLine(texte, APos, AMaxX);
    }
  }
  AHB->FRects[0].Bottom = std::max(APos.y(), AHB->FRects[0].Top);

  const int32_t t = c.Top;
  // The marker waits for the children because a bullet takes the style of their first placed text.
  // It is painted even when they did not all fit, as the failure is answered further down.
  if (IsDrawing() && PaintsBand(t, AHB->FRects[0].Bottom + 1)) {
    ICanvas& canevas = *FCanvas;
    TGardeCanevas garde(canevas);
    if (FOlSequence) {
      const TypeOlAttribute genre = liste ? liste->FOlAttribute : TypeOlAttribute::Numeric;
      const QString numeroTexte = TexteNumero(numero, genre) + u'.';
      const QSize taille = canevas.TextExtent(numeroTexte);
      canevas.Brush.Style = TBrushStyle::bsClear;
      // Numbers are aligned on the right, so that their full stops line up from one item to the
      // next.
      canevas.TextOut(m - taille.width(), t, numeroTexte);
    } else {
      if (THtmlContent* premier = PremierTextePlace(AHB)) ApplyNodeStyle(premier);
      // Asked first: a line height may put the node's style (and its brush) on the canvas again.
      const int32_t l = CurrentLineHeight();
      TColor couleur = AHB->ColorFont();
      if (couleur == clNone) couleur = NuancesGris()[8];
      canevas.Brush.Color = couleur;
      canevas.Brush.Style = TBrushStyle::bsSolid;
      canevas.Pen.Width = RealDPISize(1);
      canevas.Pen.Color = couleur;
      canevas.Pen.Style = TPenStyle::psSolid;
      TypeUlAttribute genre = liste ? liste->FUlAttribute : TypeUlAttribute::ulNone;
      // Without a kind of its own, a list takes one by depth, repeating every five levels: depths
      // 1 and 6 both give 0. The second remainder keeps an item outside a list, at depth 0, in
      // range with 4.
      if (genre == TypeUlAttribute::ulNone) genre = static_cast<TypeUlAttribute>(((FLiIndent - 1) % 5 + 5) % 5);
      // Centres the bullet in the line: for a line of 20 and s = 5, it starts 7 pixels down.
      const int32_t y0 = t + (l - s) / 2;
      const TRect marque{m - s, y0, m, y0 + s};
      switch (genre) {
        case TypeUlAttribute::Disc: Ellipse(marque, 0); break;
        case TypeUlAttribute::Square: canevas.Rectangle(marque.Left, marque.Top, marque.Right, marque.Bottom); break;
        case TypeUlAttribute::Circle:
          canevas.Brush.Style = TBrushStyle::bsClear;
          Ellipse(marque, 0);
          break;
        case TypeUlAttribute::Dash:
          canevas.Brush.Color = clBlack;
          canevas.FillRect(TRect{m - s, t + l / 2, m, t + l / 2 + 1});
          break;
        case TypeUlAttribute::Arrow:
          canevas.Pen.Width = 1;
          DessinerFleche(canevas, m - FDefaultCharHeight / 2, t + l / 4, RendreImpair(l / 2, true), FlecheDroite,
                         clBlack, clWhite);
          break;
        case TypeUlAttribute::ulNone: break;
      }
    }
  }
  if (!resultat) return false;
  // The item counts as placed only if its bottom margin fits as well.
  if (CheckBottom(APos.y(), APos.y() + AHB->MarginBottom(), ARect)) return false;
  APos = QPoint(ARect.Left, APos.y() + AHB->MarginBottom());
  return true;
}

bool THtmlDocument::DrawBlockquote(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  if (!ParagraphBreak(AHB, true, ARect, APos, AMaxX)) return false;
  // The indent is taken from both sides: with lines of 16 and a width of 400 from 0, the quote
  // runs from 48 to 352.
  const int32_t retrait = 3 * CurrentLineHeight();
  APos.setX(ARect.Left + retrait);
  const QSize taille = AHB->CalcSize(ARect, true);
  // The quote never reaches below its area: its height is the area's unless it has one of its own.
  const TRect q{APos.x(), APos.y(), ARect.Left + taille.width() - retrait,
                std::min(APos.y() + taille.height(), ARect.Bottom)};
  int32_t maxLocal = APos.x();
  AHB->ClearLinesInfo();
  const bool fond = BeginBackgroundPass(AHB);
  // The blank line after the quote is laid out in the outer area, and only when the children
  // fitted.
  const bool resultat = DrawChildNodes(AHB, q, APos, maxLocal) && ParagraphBreak(AHB, false, ARect, APos, AMaxX);
  GrowMaxRight(ARect, q, maxLocal, AMaxX);
  CloseBlockBox(AHB, ARect, q, APos, AMaxX);
  if (fond) EndBackgroundPass(AHB, q, 0);
  AHB->DrawFrame();
  return resultat;
}

bool THtmlDocument::DrawFieldSet(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
  OpenBlockBox(AHB, ARect, APos);
  AHB->ClearLinesInfo();
  TRect c = AHB->CalcContentRect(ARect, APos);
  // Only a first child counts as the legend; one placed later goes through DrawNode like the other
  // children.
  THtmlBlock* legende =
      !AHB->FChildNodes.empty() && TestBlockType(AHB->FChildNodes.front().get(), {hbLegend})
          ? AHB->FChildNodes.front()->CommeBloc()
          : nullptr;
  const int32_t w = ARect.Width();
  TRect zoneLegende;
  int32_t y0 = APos.y();
  if (legende) {
    // Relies on the block already having its two rectangles: this reads the first, and the second
    // is moved below.
    zoneLegende = TRect{c.Left + FButtonSpace, AHB->FRects[0].Top, c.Right - FButtonSpace, ARect.Bottom};
    // The legend's height must be known before the content is placed, so it is laid out once for
    // its size, without page breaks. Options and line state are saved so that this pass leaves no
    // trace in the layout that follows.
    const TypeDrawOptions options = FDrawOptions;
    const TEtatLigne etat = EtatLigne();
    FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
    FDrawOptions.Exclure(TypeDrawOption::doMultiPages);
    QPoint pen(zoneLegende.Left, zoneLegende.Top);
    int32_t maxLegende = zoneLegende.Left;
    bool mesuree = false;
    try {
      ApplyNodeStyle(legende);
      mesuree = DrawDiv(legende, zoneLegende, pen, maxLegende);
    } catch (...) {
      FDrawOptions = options;
      throw;
    }
    FDrawOptions = options;
    RetablirEtatLigne(etat);
    // Puts the field set's style back after the legend's.
    ApplyNodeStyle(AHB);
    if (!mesuree) {
      BreakPage(APos.y());
      return false;
    }
    zoneLegende.Bottom = pen.y();
    zoneLegende.Right = maxLegende;
    const int32_t h = zoneLegende.Height();
    // With the second rectangle at 100 and a legend 20 high, y0 is 120, the rectangle now starts
    // at 110, halfway up the legend, and the content moves down by 20.
    y0 = AHB->FRects[1].Top + h;
    AHB->FRects[1].Top = y0 - h / 2;
    c.Top += h;
    // A clipped content keeps its height as it moves down, within the limit of the area.
    if (AHB->ClipsOverflow()) c.Bottom = std::min(c.Bottom + h, ARect.Bottom);
  }
  if (CheckBottom(y0, y0 + RealSize(AHB->FHeight) + AHB->LostBottom(), ARect)) return false;
  APos = QPoint(c.Left, c.Top);
  // The legend is skipped here and in the background pass, as it is painted separately.
  const size_t premier = legende ? 1 : 0;
  const bool fond = BeginBackgroundPass(AHB);
  bool resultat = true;
  for (size_t i = premier; i < AHB->FChildNodes.size(); ++i) {
    int32_t maxLocal = c.Left;
    resultat = DrawNode(AHB->FChildNodes[i].get(), c, APos, maxLocal, false);
    GrowMaxRight(ARect, c, maxLocal, AMaxX);
    // Only a page break ends the loop early.
    if (FLayoutStatus == TypeLayoutStatus::lyPageBreak) break;
  }
  if (resultat) {
    if (APos.x() <= c.Left) APos.setX(ARect.Left);
    resultat = EndBlockLine(AHB, ARect, APos, AMaxX);
  }
  CloseBlockBox(AHB, ARect, c, APos, AMaxX);
  if (fond) EndBackgroundPass(AHB, c, premier);
  if (IsDrawing() && FLayoutStatus != TypeLayoutStatus::lyPageBreak) {
    if (legende) {
      // The legend is painted after the content, at the place measured earlier. The line state is
      // put back so that what follows the field set continues from the content's last line.
      const TEtatLigne etat = EtatLigne();
      QPoint pen(zoneLegende.Left, zoneLegende.Top);
      int32_t maxLegende = zoneLegende.Left;
      ApplyNodeStyle(legende);
      DrawDiv(legende, zoneLegende, pen, maxLegende);
      legende->FRects.resize(std::max<size_t>(legende->FRects.size(), 1));
      // The legend's rectangle is cut to its real width less its margins, before the frame of the
      // field set is drawn.
      legende->FRects[0] = TRect{zoneLegende.Left + legende->MarginLeft(w), zoneLegende.Top,
                                 maxLegende - legende->MarginRight(w), y0};
      RetablirEtatLigne(etat);
    }
    AHB->DrawFrame();
  }
  return resultat;
}

bool THtmlDocument::DrawCaption(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  FTextHappened = false;
  OpenBlockBox(AHB, ARect, APos);
  AHB->ClearLinesInfo();
  // A caption uses the whole area as its content rectangle and has neither background pass nor
  // frame.
  bool resultat = DrawChildNodes(AHB, ARect, APos, AMaxX);
  if (resultat && FTextHappened) resultat = EndBlockLine(AHB, ARect, APos, AMaxX);
  CloseBlockBox(AHB, ARect, ARect, APos, AMaxX);
  return resultat;
}

bool THtmlDocument::DrawTable(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX) {
  if (!EnsureLineStart(ARect, APos, AMaxX)) return false;
  AHB->ClearLinesInfo();
  const TRect c = AHB->CalcContentRect(ARect, APos);
  APos = QPoint(c.Left, c.Top);
  // The manager stays with the block, so the sizes found by a measuring pass serve the drawing
  // pass.
  if (!AHB->FTM) AHB->FTM = std::make_unique<TTableManager>(AHB);
  TTableManager& gestionnaire = *AHB->FTM;
  gestionnaire.Canvas = FCanvas;
  bool resultat;
  if (!IsDrawing()) {
    resultat = gestionnaire.Measure(c, APos);
  } else {
    if (gestionnaire.ContextChanged(c)) {
      // Measured again at the new width, without painting, from the same line and list state.
      const TypeDrawOptions options = FDrawOptions;
      const TEtatLigne etat = EtatLigne();
      FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
      // Measuring moves this copy, so that the drawing still starts at the real pen.
      QPoint copie = APos;
      try {
        gestionnaire.Measure(c, copie);
      } catch (...) {
        FDrawOptions = options;
        throw;
      }
      FDrawOptions = options;
      RetablirEtatLigne(etat);
      ApplyNodeStyle(AHB);
    }
    resultat = gestionnaire.Draw(c, APos);
  }
  if (resultat) gestionnaire.AdvanceBelow(APos);
  // The two lists differ in width alone: WidthFinal here, WidthOrigine in the calculated
  // rectangles.
  AHB->FRects.assign(1, TRect{c.Left, c.Top, c.Left + gestionnaire.WidthFinal, APos.y()});
  AHB->FCalcRects.assign(1, TRect{c.Left, c.Top, c.Left + gestionnaire.WidthOrigine, APos.y()});
  APos.setX(ARect.Left);
  // While measuring, an expanded table reports WidthOrigine, so its expanded width does not push
  // the container out. With 180 and 600, measuring reports 180 from the left edge and drawing
  // reports 600.
  const int32_t largeur = !IsDrawing() && gestionnaire.Layout == TypeTableLayout::tlExpanded
                              ? gestionnaire.WidthOrigine
                              : gestionnaire.WidthFinal;
  GrowMaxRight(ARect, c, c.Left + largeur, AMaxX);
  return resultat;
}
