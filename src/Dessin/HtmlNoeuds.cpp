/*
 * Builds and measures the tree of HTML nodes: a common node class, with one subclass for inline
 * tags and one for blocks. A child is linked to its parent and document, given the defaults of its
 * tag, then handed to the document, which is also where nodes look up zoom, resolution, colours
 * and canvas. InheritStyles fills unset styles by climbing the ancestors, so it needs the parent
 * links in place, and the size and border methods work from the resolved fields. Blocks also keep
 * a list of line records, written while sizes are computed and read back line by line in later
 * passes.
 */
#include "Dessin/HtmlNoeuds.h"

#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlTables.h"
#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/Format.h"
#include "Texte/Balisage/FragmentSgml.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The largest length a setting may allow: at the largest zoom, a few of them added to a bounded position still
// fit in 32 bits.
inline constexpr int32_t LongueurMaxPermise = 10000000;
// Half the 32-bit maximum, 1073741823, so the sum or difference of two bounded coordinates still
// fits: twice that value is 2147483646.
inline constexpr int64_t CoordonneeMaxHtml = std::numeric_limits<int32_t>::max() / 2;

// Shared by the whole process. Relaxed ordering is enough because the number stands alone: no
// other data is published along with it.
std::atomic<int32_t> LongueurMaxHtml{LongueurMaxHtmlParDefaut};

inline constexpr TColor cl3DDkShadow = CouleurSystemeIndex(21);

// Converts with saturation, since casting an out-of-range double to int32_t is undefined. The
// comparisons are negated so that NaN, for which they fail, leaves by the first return as
// INT32_MIN. Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
int32_t Tronquer(double AValeur) {
  if (!(AValeur > -2147483648.0)) return INT32_MIN;
  if (!(AValeur < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(std::trunc(AValeur));
}

}  // namespace

int32_t TReglagesLongueursHtml::LongueurMax() { return LongueurMaxHtml.load(std::memory_order_relaxed); }

// An unacceptable limit is replaced by the default, not clamped to the nearest bound: 0, a
// negative value or 10000001 all select the default, while 10000000 is still accepted.
void TReglagesLongueursHtml::DefinirLongueurMax(int32_t ALongueur) {
  LongueurMaxHtml.store(ALongueur > 0 && ALongueur <= LongueurMaxPermise ? ALongueur : LongueurMaxHtmlParDefaut,
                        std::memory_order_relaxed);
}

// Clamps to plus or minus the current limit, then cuts toward zero. Percentage and factor results
// pass through here because multiplying can take them well past 32 bits.
int32_t TReglagesLongueursHtml::Borner(double ALongueur) {
  const double m = LongueurMax();
  if (!(ALongueur > -m)) return -LongueurMax();  // NaN too
  if (!(ALongueur < m)) return LongueurMax();
  return static_cast<int32_t>(std::trunc(ALongueur));
}

// Takes 64 bits so that callers can add or subtract coordinates first and narrow only the final
// result; narrowing before the sum could overflow.
int32_t BornerCoordonneeHtml(int64_t AValeur) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValeur, -CoordonneeMaxHtml, CoordonneeMaxHtml));
}

// Compares width, colour and style of each side with the left one. When it holds, DrawBorders can
// draw the border as one shape with one pen instead of four separate lines.
bool SidesEqual(const TBorderPixels& APixels, const TBorderColors& AColors, const TBorderStyles& AStyles) {
  const size_t g = Cote(TypeBorder::bLeft);
  for (size_t i = 0; i < 4; ++i)
    if (APixels[i] != APixels[g] || AColors[i] != AColors[g] || AStyles[i] != AStyles[g]) return false;
  return true;
}

// The array positions follow the CSS order: top, right, bottom, left.
void InitialiserStylesCotes(TBorderStyles& AStyles, TPenStyle AHaut, TPenStyle ADroite, TPenStyle ABas,
                            TPenStyle AGauche) {
  AStyles = {AHaut, ADroite, ABas, AGauche};
}

// The whole string must match, case included: "over" selects the rollover type, but "Over" or
// "over big" falls through to the default.
TypeUrlType UrlTypeDeClasse(const QString& AClasse) {
  if (AClasse == QStringLiteral("over")) return TypeUrlType::utRollOver;
  if (AClasse == QStringLiteral("clair")) return TypeUrlType::utDefaultClair;
  return TypeUrlType::utDefault;
}

// Only the underline flag is touched, so bold or italic already in the set survive. Rollover links
// lose their underline and the other types gain one.
void StyleLien(TypeUrlType AUrlType, TFontStyles& AStyles, TColor& ACouleur) {
  if (AUrlType == TypeUrlType::utRollOver)
    AStyles.Exclure(TFontStyle::fsUnderline);
  else
    AStyles.Inclure(TFontStyle::fsUnderline);
  ACouleur = AUrlType == TypeUrlType::utDefaultClair ? CouleurRGB(0x74FDFF) : CouleurLienFixe;
}

// ---------------------------------------------------------------------------------------------------------------
// THtmlContent

THtmlContent::THtmlContent() = default;

THtmlContent::~THtmlContent() {
  // Iterative: a text of deeply nested tags must not exhaust the stack when its tree is freed.
  std::vector<std::unique_ptr<THtmlContent>> pile = std::move(FChildNodes);
  while (!pile.empty()) {
    std::unique_ptr<THtmlContent> n = std::move(pile.back());
    pile.pop_back();
    // The children are moved out before n goes out of scope, so the destructor that then runs on n
    // finds an empty list and does not recurse.
    for (auto& e : n->FChildNodes) pile.push_back(std::move(e));
    n->FChildNodes.clear();
  }
}

// The static casts here and below rely on one rule: a node whose EstBloc is true is a THtmlBlock,
// and any other node is a THtmlInLine. A new direct subclass of THtmlContent would break them.
THtmlBlock* THtmlContent::CommeBloc() { return EstBloc() ? static_cast<THtmlBlock*>(this) : nullptr; }
THtmlInLine* THtmlContent::CommeInline() { return EstBloc() ? nullptr : static_cast<THtmlInLine*>(this); }

// Alignment, text angle and link are copied once, at attachment; a later change on the parent does
// not reach the child. The creation methods call this before AppliquerDefauts, so a tag default
// such as the vertical alignment of hiSup replaces the copied value.
void THtmlContent::SetParent(THtmlContent* AParent) {
  FParent = AParent;
  FParentBlock = nullptr;
  if (AParent) {
    FVAlign = AParent->FVAlign;
    FHAlign = AParent->FHAlign;
    FTextAngle = AParent->FTextAngle;
    FURL = AParent->FURL;
  }
}

// The nearest block ancestor is remembered after the first climb, and SetParent clears that
// memory. When no ancestor is a block the document is returned without being cached, so the climb
// is done again next time.
THtmlBlock* THtmlContent::ParentBlock() {
  if (FParentBlock) return FParentBlock;
  for (THtmlContent* a = FParent; a; a = a->FParent)
    if (a->EstBloc()) return FParentBlock = static_cast<THtmlBlock*>(a);
  return FDocument;
}

// Once closed, a node makes CanAddChildren answer false, so adding a child throws. SetClearText
// briefly reopens a text area to get past this rule.
void THtmlContent::Fermer() {
  if (FState == TypeBlockState::closed) return;
  // A closed node's subtree is closed already: each node is visited once however often its ancestors close.
  std::vector<THtmlContent*> pile{this};
  while (!pile.empty()) {
    THtmlContent* n = pile.back();
    pile.pop_back();
    n->FState = TypeBlockState::closed;
    for (const auto& e : n->FChildNodes)
      if (e->FState == TypeBlockState::opened) pile.push_back(e.get());
  }
}

// FTitle holds the escaped form, written by SetTitle and undone here. Code that reads the field
// directly gets text ready for an attribute, not text for display.
QString THtmlContent::Title() const { return DesechapperXml(FTitle, true); }

void THtmlContent::SetTitle(const QString& ATitle) { FTitle = EchapperAttributHtml(ATitle); }

// The first match decides: disabled document, selection, document override (0 meaning none), the
// node's own colour, then the document's font colour. The disabled colour is returned as it is,
// while the others go through MapColor.
TColor THtmlContent::ColorFont() const {
  const TColor propre = FColors[TypeFontColorStyle::fcsFont];
  if (!FDocument) return propre;
  if (!FDocument->FVClEnabled) return FDocument->AutoDisabledTextColor();
  TColor c;
  if (FSelected)
    c = CouleurTexteSelection();
  else if (FDocument->FOverrideFtClr != 0)
    c = FDocument->FOverrideFtClr;
  else if (propre != clNone)
    c = propre;
  else
    c = FDocument->DocumentFontColor();
  return FDocument->MapColor(c);
}

// Follows the same order as ColorFont but has no override and no document fallback: an unset frame
// colour goes to MapColor as clNone.
TColor THtmlContent::ColorFrame() const {
  const TColor propre = FColors[TypeFontColorStyle::fcsFrame];
  if (!FDocument) return propre;
  if (!FDocument->FVClEnabled) return FDocument->AutoFrameColor();
  return FDocument->MapColor(FSelected ? CouleurTexteSelection() : propre);
}

// The caller may change the rectangles through the reference, so the document's hover index is
// dropped beforehand. Ask again for each round of changes instead of keeping the reference,
// otherwise an index rebuilt in between would not be dropped.
std::vector<TRect>& THtmlContent::RectsModifiables() {
  if (FDocument) FDocument->OublierIndexSurvol();
  return FRects;
}

TRect THtmlContent::ZoneRect() const {
  TRect r;
  std::vector<const THtmlContent*> pile{this};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    // A node with rectangles of its own stands for its whole subtree; its children are looked at
    // only when it has none. If nothing in the subtree has been placed, the default rectangle
    // comes back.
    if (!n->FRects.empty()) {
      for (const TRect& x : n->FRects) r = UnionRect(r, x);
      continue;
    }
    for (const auto& e : n->FChildNodes) pile.push_back(e.get());
  }
  return r;
}

// Applies the zoom and cuts the fraction: at zoom 1.5, 5 becomes 7. Without a document the size is
// returned unscaled.
int32_t THtmlContent::RealSize(int32_t ASize) const {
  if (!FDocument) return ASize;
  return Tronquer(static_cast<double>(FDocument->FZoomFactor) * ASize);
}

// 96 pixels per inch counts as ratio 1, so 144 gives 1.5.
double THtmlContent::DPIRatio() const { return FDocument ? FDocument->FPixelsPerInch / 96.0 : 1.0; }

// Zoom and resolution are multiplied before the single truncation. With size 5, zoom 1.5 and ratio
// 1.5 the result is 11 (from 11.25); truncating after each factor would give 7 and then 10.
int32_t THtmlContent::RealDPISize(int32_t ASize) const {
  const double ratio = DPIRatio();
  if (FDocument && ratio != 1.0) return Tronquer(ASize * static_cast<double>(FDocument->FZoomFactor) * ratio);
  return RealSize(ASize);
}

// A pixel value wins over a percentage, and 0 pixels counts as unset. Pixels still need the zoom;
// the percentage does not, because it is taken of a reference width that the CalcContentRect
// methods obtain already scaled. With 10 percent and a width of 250 the result is 25.
int32_t THtmlContent::PaddingLeft(int32_t ARefWidth) const {
  if (FPaddingPixels[Cote(TypeBorder::bLeft)] != 0) return RealSize(FPaddingPixels[Cote(TypeBorder::bLeft)]);
  if (FPaddingPerCent.Left != 0)
    return TReglagesLongueursHtml::Borner(FPaddingPerCent.Left * static_cast<double>(ARefWidth) / 100);
  return 0;
}

int32_t THtmlContent::PaddingRight(int32_t ARefWidth) const {
  if (FPaddingPixels[Cote(TypeBorder::bRight)] != 0) return RealSize(FPaddingPixels[Cote(TypeBorder::bRight)]);
  if (FPaddingPerCent.Right != 0)
    return TReglagesLongueursHtml::Borner(FPaddingPerCent.Right * static_cast<double>(ARefWidth) / 100);
  return 0;
}

int32_t THtmlContent::PaddingTop() const { return FPaddingPixels[Cote(TypeBorder::bTop)]; }
int32_t THtmlContent::PaddingBottom() const { return FPaddingPixels[Cote(TypeBorder::bBottom)]; }

// Same rule as the padding: non-zero pixels are zoomed and win, otherwise the percentage of
// ARefWidth applies, otherwise 0.
int32_t THtmlContent::MarginLeft(int32_t ARefWidth) const {
  if (FMarginPixels[Cote(TypeBorder::bLeft)] != 0) return RealSize(FMarginPixels[Cote(TypeBorder::bLeft)]);
  if (FMarginPerCent.Left != 0)
    return TReglagesLongueursHtml::Borner(FMarginPerCent.Left * static_cast<double>(ARefWidth) / 100);
  return 0;
}

int32_t THtmlContent::MarginRight(int32_t ARefWidth) const {
  if (FMarginPixels[Cote(TypeBorder::bRight)] != 0) return RealSize(FMarginPixels[Cote(TypeBorder::bRight)]);
  if (FMarginPerCent.Right != 0)
    return TReglagesLongueursHtml::Borner(FMarginPerCent.Right * static_cast<double>(ARefWidth) / 100);
  return 0;
}

int32_t THtmlContent::MarginTop() const { return RealSize(FMarginPixels[Cote(TypeBorder::bTop)]); }
int32_t THtmlContent::MarginBottom() const { return RealSize(FMarginPixels[Cote(TypeBorder::bBottom)]); }
int32_t THtmlContent::LostBottom() const { return PaddingBottom() + BorderWidth() + MarginBottom(); }

// Parent links only lead upwards, so the chain is collected first and then written from the root
// down. Each tag is followed by a line break and 3 spaces per level, which leaves the text ending
// on an indented empty line where DebugLine appends its own details.
QString THtmlContent::GetDepth() const {
  std::vector<const THtmlContent*> chaine;
  for (const THtmlContent* n = this; n; n = n->FParent) chaine.push_back(n);
  QString texte;
  int niveau = 0;
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    ++niveau;
    texte += u'<' + (*it)->TypeToString() + QStringLiteral(">\r\n") + QString(3 * niveau, u' ');
  }
  return texte;
}

// Left and inherit do not count as explicit, so this is false for a node whose alignment is
// written as left.
bool THtmlContent::HasExplicitHAlign() const {
  return FHAlign == TypeHAlignment::haRight || FHAlign == TypeHAlignment::haCenter ||
         FHAlign == TypeHAlignment::haJustify;
}

// Clipping needs a known height: either the node's own, or a percentage for which InheritStyles
// found a reference ancestor. In print mode the answer is false, so the content is not cut at that
// height.
bool THtmlContent::ClipsOverflow() const {
  return FOverflowAttribute == TypeOverflowAttribute::oaHidden && (FHeight > 0 || FRelativeHCHeight) &&
         !(FDocument && FDocument->FDrawOptions.Contient(TypeDrawOption::doPrintMode));
}

// The thickest side stands for all four: sides of 1, 3, 0 and 0 give 3 at zoom 1. Layout therefore
// reserves the same thickness on each side even when the border is uneven.
int32_t THtmlContent::BorderWidth() const {
  return RealSize(*std::max_element(FBorderPixels.begin(), FBorderPixels.end()));
}

// A width in pixels is zoomed and capped at the available width, so 300 at zoom 1.5 in a 400-wide
// area gives 400; a percentage is taken of the area without a cap. When neither is set, AFill
// chooses between the whole area and 0. With AFill false a 0 thus means "no size given", which the
// text area version of CalcSize relies on.
QSize THtmlContent::CalcSize(const TRect& ARect, bool AFill) const {
  int32_t cx = 0, cy = 0;
  if (FWidth > 0)
    cx = std::min(RealSize(FWidth), ARect.Width());
  else if (FWidthPerCent > 0)
    cx = Tronquer(FWidthPerCent / 100.0 * ARect.Width());
  if (FHeight > 0)
    cy = std::min(RealSize(FHeight), ARect.Height());
  else if (FRelativeHCHeight)
    cy = Tronquer(FHeightPerCent / 100.0 * RealSize(FRelativeHCHeight->FHeight));
  else if (AFill)
    cy = ARect.Height();
  if (cx != 0)
    cx = std::max(cx, 0);
  else if (AFill)
    cx = ARect.Width();
  return {cx, cy};
}

// The setting is read from the nearest block, starting with the node itself. A fixed height wins,
// then a percentage of the font height alone, then a factor that also covers the spacing: for a
// font height of 20 and a spacing of 4, 150 percent gives 30 while a factor of 1.5 gives 36.
int32_t THtmlContent::LineHeight(int32_t AFontHeight, int32_t ASpacing) const {
  const THtmlContent* b = this;
  while (b && !b->EstBloc()) b = b->FParent;
  if (b) {
    if (b->FLineHeight != 0) return b->RealSize(b->FLineHeight);
    if (b->FLineHPerCent != 0)
      return TReglagesLongueursHtml::Borner(AFontHeight * static_cast<double>(b->FLineHPerCent) / 100);
    if (b->FLineHFactor != 0)
      return TReglagesLongueursHtml::Borner(b->FLineHFactor * (static_cast<double>(AFontHeight) + ASpacing));
  }
  return AFontHeight + ASpacing;
}

bool THtmlContent::CanAddChild(TypeHtmlInLine) const { return CanAddChildren(); }

// A missing document is an error and throws, whereas a closed node is an ordinary "no". The
// creation methods can therefore use FDocument without testing it once this has returned true.
bool THtmlContent::CanAddChildren() const {
  if (!FDocument) throw EContentException(QzDrawHTML_RS_PasDeDocument.Texte());
  return FState == TypeBlockState::opened;
}

bool THtmlContent::HasBorders() const {
  return std::any_of(FBorderPixels.begin(), FBorderPixels.end(), [](int32_t p) { return p != 0; });
}

// Climbs from the parent to the root. Most fields are copied only while they still hold their
// unset value, so the nearest ancestor that defines one wins. Results are written over the node's
// own fields, and the relative height reference is searched afresh on each call.
void THtmlContent::InheritStyles() {
  FRelativeHCHeight = nullptr;
  FCumulDeltaFtSize = false;
  FPreStyle = false;
  // Asked once before the climb: THtmlInLine answers false for inputs and text areas, which then
  // keep their own font colour or none.
  const bool couleurHeritee = InheritsFontColor();
  for (THtmlContent* a = FParent; a; a = a->FParent) {
    // Size and unit travel together, since a number taken without its unit would be read in the
    // wrong one.
    if (FftSize == 0 && a->FftSize > 0) {
      FftSize = a->FftSize;
      FFtUnit = a->FFtUnit;
    }
    if (FDeltaFtSize == 0) FDeltaFtSize = a->FDeltaFtSize;
    if (FFontWeight == TypeFontWeight::fwInherit && a->FftStyles.Contient(TFontStyle::fsBold))
      FftStyles.Inclure(TFontStyle::fsBold);
    if (FFontStyle == TypeFontStyle::ftsInherit && a->FftStyles.Contient(TFontStyle::fsItalic))
      FftStyles.Inclure(TFontStyle::fsItalic);
    if (FTextDeco.Contient(TypeTextDeco::tdInherit)) {
      if (a->FftStyles.Contient(TFontStyle::fsUnderline)) FftStyles.Inclure(TFontStyle::fsUnderline);
      if (a->FftStyles.Contient(TFontStyle::fsStrikeOut)) FftStyles.Inclure(TFontStyle::fsStrikeOut);
    }
    if (FOlAttribute == TypeOlAttribute::Numeric) FOlAttribute = a->FOlAttribute;
    if (FftName.isEmpty()) FftName = a->FftName;
    if (couleurHeritee && FColors[TypeFontColorStyle::fcsFont] == clNone)
      FColors[TypeFontColorStyle::fcsFont] = a->FColors[TypeFontColorStyle::fcsFont];
    // While the ancestors are undefined too, the search goes on. Size and colour are copied only
    // from an ancestor that turns the shadow on; one that turns it off ends the search with
    // nothing more to copy.
    if (FShadowText == TypeOnOffNot::NotDefined) {
      FShadowText = a->FShadowText;
      if (a->FShadowText == TypeOnOffNot::SetOn) {
        FShadowSize = a->FShadowSize;
        FShadowClr = a->FShadowClr;
      }
    }
    FOverrideFtSize = FOverrideFtSize || a->FOverrideFtSize;
    if (THtmlInLine* i = a->CommeInline()) {
      if (i->FInLineType == TypeHtmlInLine::hiSub || i->FInLineType == TypeHtmlInLine::hiSup) {
        // Applied for each hiSub or hiSup ancestor met, unlike the step copied above, which is
        // taken only while the node's own is still 0.
        --FDeltaFtSize;
        FCumulDeltaFtSize = true;
      } else if (i->FInLineType == TypeHtmlInLine::hiPre) {
        FPreStyle = true;
      }
    } else if (static_cast<THtmlBlock*>(a)->FBlockType == TypeHtmlBlock::hbTh && a != FDocument) {
      // Text under a th is made bold whatever its own font weight says; FFontWeight is not
      // consulted here.
      FftStyles.Inclure(TFontStyle::fsBold);
    }
    if (FOverflowAttribute == TypeOverflowAttribute::oaInherit) FOverflowAttribute = a->FOverflowAttribute;
    if (FTxtOverflowAttribute == TypeTxtOverflowAttr::toaInherit) FTxtOverflowAttribute = a->FTxtOverflowAttribute;
    if (FWhiteSpace == TypeWhiteSpace::whsInherit) FWhiteSpace = a->FWhiteSpace;
    // A percentage height needs an ancestor with a fixed height, and the nearest one is kept. A
    // table without a fixed height met first sets the percentage to 0, which also ends the search.
    // A table that has one is itself a valid reference, hence the order of the two tests.
    if (FHeightPerCent > 0 && !FRelativeHCHeight) {
      if (a->FHeight > 0)
        FRelativeHCHeight = a;
      else if (a->EstBloc() && a != FDocument && static_cast<THtmlBlock*>(a)->FBlockType == TypeHtmlBlock::hbTable)
        FHeightPerCent = 0;
    }
  }
  // With no reference the percentage means nothing, so it is dropped and the height counts as
  // unset.
  if (!FRelativeHCHeight) FHeightPerCent = 0;
}

QString THtmlContent::InfosToString() const {
  QStringList items;
  if (!FftName.isEmpty() || FftSize != 0) items << QStringLiteral("[%1 %2]").arg(FftName).arg(FftSize);
  if (!FftStyles.EstVide()) items << StyleCssPolice(FftStyles);
  struct TCouleurDecrite {
    TypeFontColorStyle Genre;
    const char16_t* Etiquette;
  };
  static constexpr TCouleurDecrite genres[] = {{TypeFontColorStyle::fcsBkg, u"Bkg"},
                                               {TypeFontColorStyle::fcsFrame, u"Bordr"},
                                               {TypeFontColorStyle::fcsFont, u"FtClr"}};
  for (const TCouleurDecrite& g : genres) {
    const TColor c = FColors[g.Genre];
    // Colours equal to the document's own are left out, so the description lists only what sets
    // this node apart.
    if (c != clNone && (!FDocument || c != FDocument->FColors[g.Genre]))
      items << QString::fromUtf16(g.Etiquette) + u' ' + CouleurVersHtml(c);
  }
  if (FWidth > 0) items << QStringLiteral("width:%1").arg(FWidth);
  if (FWidthPerCent > 0) items << QStringLiteral("width:%1%").arg(FWidthPerCent);
  // Sides are listed as left, top, right, bottom, the same order as the rectangles below, not the
  // order in which the arrays store them.
  auto boite = [&](const char16_t* AEtiquette, const TBorderPixels& p) {
    if (!SidesZero(p))
      items << QStringLiteral("%1[%2,%3,%4,%5]")
                   .arg(QString::fromUtf16(AEtiquette))
                   .arg(p[Cote(TypeBorder::bLeft)])
                   .arg(p[Cote(TypeBorder::bTop)])
                   .arg(p[Cote(TypeBorder::bRight)])
                   .arg(p[Cote(TypeBorder::bBottom)]);
  };
  auto rect = [&](const char16_t* AEtiquette, const TRect& r) {
    if (r.Left != 0 || r.Top != 0 || r.Right != 0 || r.Bottom != 0)
      items << QStringLiteral("%1[%2,%3,%4,%5]")
                   .arg(QString::fromUtf16(AEtiquette))
                   .arg(r.Left)
                   .arg(r.Top)
                   .arg(r.Right)
                   .arg(r.Bottom);
  };
  boite(u"BordPx", FBorderPixels);
  boite(u"MargPx", FMarginPixels);
  boite(u"PaddPx", FPaddingPixels);
  rect(u"Marg%", FMarginPerCent);
  rect(u"Padd%", FPaddingPerCent);
  if (!FRects.empty()) rect(u"DrawRect", FRects.front());
  if (FHAlign != TypeHAlignment::haLeft && FHAlign != TypeHAlignment::haInherit) {
    // Indexed by the enum value, so the entries must stay in the order of TypeHAlignment. The
    // first and last words are filtered out by the test above and only keep the positions right.
    static constexpr const char16_t* motsCles[] = {u"left", u"right", u"center", u"justify", u"inherit"};
    items << QStringLiteral("align: ") + QString::fromUtf16(motsCles[static_cast<size_t>(FHAlign)]);
  }
  return items.join(QStringLiteral(", "));
}

// The order matters. SetParent comes before AppliquerDefauts so that tag defaults win over copied
// alignment, and FDocument is set before it because a link reads its type from the document. The
// raw pointer is taken before ownership moves to AttacherNoeud, as noeud is empty afterwards.
THtmlInLine* THtmlContent::AddInlineChild(TypeHtmlInLine AInLineType) {
  if (!CanAddChild(AInLineType)) throw EContentException(QzDrawHTML_RS_AjoutInterdit.Texte());
  auto noeud = std::make_unique<THtmlInLine>(AInLineType);
  THtmlInLine* resultat = noeud.get();
  resultat->SetParent(this);
  resultat->FDocument = FDocument;
  resultat->AppliquerDefauts();
  FDocument->AttacherNoeud(this, std::move(noeud));
  return resultat;
}

QString THtmlContent::DebugLine(bool AParentTree) const {
  QString ligne = AParentTree ? GetDepth() + u' ' : QString();
  if (!FId.isEmpty()) ligne += QStringLiteral(" ID: %1 ").arg(FId);
  if (!FFullyVisible) ligne += QStringLiteral(" OVERFLW!");
  if (FOverflowAttribute == TypeOverflowAttribute::oaHidden) ligne += QStringLiteral(" Overflow: hidden");
  return ligne;
}

// Does nothing outside painting. The rectangles come from GetBorderRects, which the inline and
// block classes answer differently: an inline may give one per text line, a block gives at most
// one.
void THtmlContent::DrawBorders() {
  if (!FDocument || !FDocument->EnTrainDePeindre()) return;
  std::vector<TRect> rects;
  if (!GetBorderRects(rects)) return;
  ICanvas& c = *FDocument->FCanvas;
  TGardeCanevas garde(c);
  c.Brush.Style = TBrushStyle::bsClear;
  const size_t g = Cote(TypeBorder::bLeft), h = Cote(TypeBorder::bTop), d = Cote(TypeBorder::bRight),
               b = Cote(TypeBorder::bBottom);
  for (const TRect& r : rects) {
    // The test for empty sides sits inside the loop and is not an early return, because a node
    // without borders may still have an outline to draw below.
    if (SidesZero(FBorderPixels) || !FDocument->PaintsBand(r.Top, r.Bottom)) continue;
    // Four identical sides are drawn as one shape, the only case in which the corner radius is
    // used. Otherwise each non-zero side is a line with its own pen.
    if (SidesEqual(FBorderPixels, FBorderColors, FBorderStyles)) {
      c.Pen.Color = FBorderColors[h];
      c.Pen.Style = FBorderStyles[h];
      c.Pen.Width = RealSize(FBorderPixels[h]);
      if (FBorderRadius != 0)
        FDocument->RoundRectangle(r, FBorderRadius);
      else
        FDocument->Rectangle(r);
    } else {
      // Right and Bottom lie just outside the rectangle, so the lines go one pixel inside: a
      // rectangle from 10 to 20 has its vertical sides at x = 10 and x = 19.
      const int32_t x1 = r.Left, y1 = r.Top, x2 = r.Right - 1, y2 = r.Bottom - 1;
      auto ligne = [&](size_t ACote, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
        if (FBorderPixels[ACote] == 0) return;
        c.Pen.Color = FBorderColors[ACote];
        c.Pen.Style = FBorderStyles[ACote];
        c.Pen.Width = RealSize(FBorderPixels[ACote]);
        FDocument->Line(QPoint(ax, ay), QPoint(bx, by));
      };
      ligne(g, x1, y1, x1, y2);
      ligne(h, x1, y1, x2, y1);
      ligne(d, x2, y2, x2, y1);
      ligne(b, x2, y2, x1, y2);
    }
  }
  // Only entry 0 of the outline arrays is read, so the outline is the same on all sides. It comes
  // after the borders and so covers them where they meet.
  if (FOutlineStyles[0] != TPenStyle::psClear && FOutlinePixels[0] != 0 && FOutlineColors[0] != clNone) {
    const int32_t e = FOutlinePixels[0] / 2;
    c.Pen.Color = FOutlineColors[0];
    c.Pen.Style = FOutlineStyles[0];
    c.Pen.Width = RealSize(FOutlinePixels[0]);
    for (const TRect& r : rects) FDocument->Rectangle(TRect{r.Left - e, r.Top - e, r.Right + e, r.Bottom + e});
  }
}

// Blocks have no link type of their own and use the default one. For a "#" link the disabled text
// colour replaces the link colour, but the underline chosen by StyleLien stays. Writing into the
// node's own fields lets InheritStyles pass the look on to its content.
void THtmlContent::AppliquerStyleLien(bool AUrlDiese) {
  TypeUrlType genre = TypeUrlType::utDefault;
  if (const THtmlInLine* i = CommeInline()) genre = i->FUrlType;
  TColor couleur = clNone;
  StyleLien(genre, FftStyles, couleur);
  if (AUrlDiese && FDocument) couleur = FDocument->AutoDisabledTextColor();
  FColors[TypeFontColorStyle::fcsFont] = couleur;
}

// ---------------------------------------------------------------------------------------------------------------
// THtmlInLine

THtmlInLine::THtmlInLine(TypeHtmlInLine AType) : FInLineType(AType) {}
THtmlInLine::~THtmlInLine() = default;

// Tags that take no content are closed at once, which makes CanAddChildren refuse children. It
// must run after SetParent and after FDocument is set. Some tags add a font style to the set while
// others, such as hiDel, replace the set.
void THtmlInLine::AppliquerDefauts() {
  using enum TypeHtmlInLine;
  switch (FInLineType) {
    case hiText:
    case hiBr:
    case hiImg:
    case hiVornFont: FState = TypeBlockState::closed; break;
    case hiHr:
      FState = TypeBlockState::closed;
      FColors[TypeFontColorStyle::fcsFrame] = cl3DDkShadow;
      break;
    case hiInput:
      FState = TypeBlockState::closed;
      FBorderPixels = {1, 1, 1, 1};
      break;
    case hiA:
      // Taken from the document at the moment the link is created; a later change there does not
      // alter this link.
      if (FDocument) FUrlType = FDocument->UrlType();
      break;
    case hiSub: FVAlign = TypeVAlignment::vaAlignBottom; break;
    case hiSup: FVAlign = TypeVAlignment::vaAlignTop; break;
    case hiStrong:
    case hiB:
      FftStyles.Inclure(TFontStyle::fsBold);
      FFontWeight = TypeFontWeight::fwBold;
      break;
    case hiEm:
    case hiI:
      FftStyles.Inclure(TFontStyle::fsItalic);
      FFontStyle = TypeFontStyle::ftsItalic;
      break;
    case hiDel: FftStyles = TFontStyles{TFontStyle::fsStrikeOut}; break;
    case hiIns: FftStyles = TFontStyles{TFontStyle::fsUnderline}; break;
    case hiMark: FColors[TypeFontColorStyle::fcsBkg] = RGB(255, 255, 0); break;
    case hiDfn:
    case hiCite:
    case hiVar:
    case hiAddress:
      FftStyles = TFontStyles{TFontStyle::fsItalic};
      FFontStyle = TypeFontStyle::ftsItalic;
      break;
    case hiCode:
    case hiKbd:
    case hiSamp:
    case hiPre: FftName = QStringLiteral("Courier New"); break;
    default: break;
  }
}

QString THtmlInLine::ClearText() const {
  using enum TypeHtmlInLine;
  switch (FInLineType) {
    case hiSpan: {
      QString texte;
      std::vector<const THtmlContent*> pile;
      // Children are pushed in reverse so that the first one is popped first and the text comes
      // out in reading order. The explicit stack avoids recursion on deeply nested tags.
      for (auto it = FChildNodes.rbegin(); it != FChildNodes.rend(); ++it) pile.push_back(it->get());
      while (!pile.empty()) {
        const THtmlContent* n = pile.back();
        pile.pop_back();
        if (!n->EstBloc()) texte += static_cast<const THtmlInLine*>(n)->FClearText;
        for (auto it = n->FChildNodes.rbegin(); it != n->FChildNodes.rend(); ++it) pile.push_back(it->get());
      }
      return texte;
    }
    case hiText:
    case hiSelect:
    case hiOption: return FClearText;
    // Inside a text area a line ends with a lone \r, because SetClearText keeps that character. It
    // is widened to \r\n only on the way out, so the stored text must not already contain \r\n, or
    // the \n would be doubled.
    case hiTextArea: {
      QString texte = FClearText;
      for (const auto& e : FChildNodes)
        if (!e->EstBloc()) texte += static_cast<const THtmlInLine*>(e.get())->ClearText();
      return texte.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    }
    default: return {};
  }
}

// What is replaced depends on the tag: a span passes the text to its first direct text child and
// leaves the rest alone, a text input stores it as its value, and a text area rebuilds its
// content. Other tags ignore the call.
void THtmlInLine::SetClearText(const QString& AText) {
  using enum TypeHtmlInLine;
  switch (FInLineType) {
    case hiSpan:
      for (const auto& e : FChildNodes)
        if (!e->EstBloc() && static_cast<THtmlInLine*>(e.get())->FInLineType == hiText) {
          static_cast<THtmlInLine*>(e.get())->SetClearText(AText);
          break;
        }
      break;
    case hiText:
    case hiSelect:
    case hiOption: {
      QString t = AText;
      SupprimerCaracteres(t, QStringLiteral("\t\n\r"), false);
      FClearText = t;
      break;
    }
    case hiInput:
      if (FInputAttribute == TypeInputAttribute::iaText) {
        QString t = AText;
        SupprimerCaracteres(t, QStringLiteral("\t\n\r"), true);
        FValue = t;
        // The shortened value was computed from the old text; clearing it makes Value compute it
        // again.
        FMaxLValue.clear();
      }
      break;
    case hiTextArea: {
      if (!FDocument) break;
      while (!FChildNodes.empty()) FDocument->SupprimerNoeud(FChildNodes.back().get());
      QString t = AText;
      SupprimerCaracteres(t, QStringLiteral("\t\n"), true);
      FClearText.clear();
      if (!t.isEmpty()) {
        // AddInlineChild throws on a closed node, so the text area is opened just for this one
        // child and closed again. The child's FClearText is set directly because its own
        // SetClearText also treats \r, which is the line end here.
        FState = TypeBlockState::opened;
        THtmlInLine* texte = AddInlineChild(hiText);
        if (texte) texte->FClearText = t;
        FState = TypeBlockState::closed;
      }
      break;
    }
    default: break;
  }
}

// The value cut to FMaxLength is computed on first use and kept; an empty FMaxLValue means "not
// computed". Any code that writes FValue must clear it, as the setters do. With a maximum of 3,
// "abcdef" is returned as "abc" while FValue stays whole.
QString THtmlInLine::Value() const {
  if (FMaxLength <= 0) return FValue;
  if (FMaxLValue.isEmpty()) FMaxLValue = FValue.left(FMaxLength);
  return FMaxLValue;
}

// Only inputs accept a value, and setting the same one again does not mark the content as
// modified. The comparison uses the full FValue, not the shortened text that Value may return. The
// three setters below follow the same pattern.
void THtmlInLine::SetValue(const QString& AValue) {
  if (FInLineType != TypeHtmlInLine::hiInput || AValue == FValue) return;
  FValue = AValue;
  FMaxLValue.clear();
  FContentModified = true;
}

void THtmlInLine::SetChecked(bool AValeur) {
  if (FInLineType != TypeHtmlInLine::hiInput || FChecked == AValeur) return;
  FChecked = AValeur;
  FContentModified = true;
}

// Combines the node's own flag with the state of the document. SetDisabled changes only the flag,
// so an input set to enabled in a disabled document still reports true.
bool THtmlInLine::Disabled() const { return FDisabled || (FDocument && !FDocument->VCLEnabled()); }

void THtmlInLine::SetDisabled(bool AValeur) {
  if (FInLineType != TypeHtmlInLine::hiInput || FDisabled == AValeur) return;
  FDisabled = AValeur;
  FContentModified = true;
}

void THtmlInLine::SetDown(bool AValeur) {
  if (FInLineType != TypeHtmlInLine::hiInput || FDown == AValeur) return;
  FDown = AValeur;
  FContentModified = true;
}

// AInfoChar is first replaced as a whole by one of the two factory calls, so the individual fields
// must be set afterwards or they would be lost. Outside the normal state the base colour replaces
// FVornSupClr and the node's background is not passed on.
void THtmlInLine::GetInfoChar(TypeInfoChar& AInfoChar, TypeVornFontState AEtat) const {
  const TypeVornFontColor couleur = AEtat != TypeVornFontState::efsNormal ? TypeVornFontColor::fcBaseColor : FVornSupClr;
  TVerticalAlignment alignement = TVerticalAlignment::taAlignTop;
  if (FVAlign == TypeVAlignment::vaAlignCenter)
    alignement = TVerticalAlignment::taVerticalCenter;
  else if (FVAlign == TypeVAlignment::vaAlignBottom)
    alignement = TVerticalAlignment::taAlignBottom;
  if (FVornSuperPos != TypeVornFontSuperposition::fsNone)
    AInfoChar = TypeInfoChar::CreateFull(FVornCode, FVornSuperPos, alignement, couleur, TypeVornFontState::efsNormal);
  else
    AInfoChar = TypeInfoChar::CreateFullSupText(FVornCode, FVornStateText, alignement, couleur,
                                                TypeVornFontState::efsNormal);
  if (FFullFrmVornCode != 0) {
    TypeFullFrameSuperpositionInfoChar entree =
        TypeFullFrameSuperpositionInfoChar::CreateFFBasic(FFullFrmVornCode, FFullFrmVornRatio, FFullFrmVornClr);
    entree.Detoure = FFullFrmDetour;
    AInfoChar.FullFrameSuperpositionInfo = {entree};
  }
  AInfoChar.DetourageForce = FVornDetourForce;
  AInfoChar.DetourageColor = FVornDetourColor;
  AInfoChar.AvecRondBlancDessous = FVornFontRondBlancEnDessous;
  AInfoChar.FontColor = FColors[TypeFontColorStyle::fcsFont];
  if (AEtat == TypeVornFontState::efsNormal) AInfoChar.BkgColor = FColors[TypeFontColorStyle::fcsBkg];
}

// Capped at the scaled line spacing, with at least 1 pixel before scaling, as an inline border has
// only the gap between lines to live in. At zoom 1 and 96 pixels per inch, a border of 5 with a
// spacing of 2 becomes 2.
int32_t THtmlInLine::BorderWidth() const {
  const int32_t base = THtmlContent::BorderWidth();
  if (!FDocument) return base;
  return std::min(base, RealDPISize(std::max(1, FDocument->LineSpacingPx())));
}

// A text area is measured in letters M of the current font. With an M of 10 by 16, 20 columns and
// 3 rows give 200 wide, capped at the area, and (3 + 2) * 16 = 80 high, which is not capped. Other
// inline tags use the common rule.
QSize THtmlInLine::CalcSize(const TRect& ARect, bool AFill) const {
  if (FInLineType != TypeHtmlInLine::hiTextArea) return THtmlContent::CalcSize(ARect, AFill);
  const QSize m = FDocument ? FDocument->TextExtentCanevas(QStringLiteral("M")) : QSize(0, 0);
  int32_t largeur = 0, hauteur = 0;
  if (FCols > 0) largeur = std::min(FCols * m.width(), ARect.Width());
  if (FRows > 0) hauteur = (FRows + 2) * m.height();
  // AFill must be false here: only then does 0 tell that no size was given, leaving room for the
  // fallback of 25 letters wide and 2 high. With true, the area itself would be returned.
  const QSize base = THtmlContent::CalcSize(ARect, false);
  if (largeur == 0) largeur = base.width() != 0 ? base.width() : 25 * m.width();
  if (hauteur == 0) hauteur = base.height() != 0 ? base.height() : 2 * m.height();
  return {largeur, hauteur};
}

// Starts at the current position, not at the edge of the area as the block version does.
// Percentage paddings refer to the node's own computed width.
TRect THtmlInLine::CalcContentRect(const TRect& AArea, const QPoint& APos) const {
  const QSize s = CalcSize(AArea, true);
  TRect r;
  r.Left = APos.x() + PaddingLeft(s.width());
  r.Top = APos.y() + PaddingTop();
  r.Right = r.Left + s.width() - PaddingRight(s.width());
  r.Bottom = r.Top + s.height() - PaddingBottom();
  return r;
}

// A text area ignores the block's line height and the spacing, so its lines follow the font height
// alone.
int32_t THtmlInLine::LineHeight(int32_t AFontHeight, int32_t ASpacing) const {
  if (FInLineType == TypeHtmlInLine::hiTextArea) return AFontHeight;
  return THtmlContent::LineHeight(AFontHeight, ASpacing);
}

// Text and input nodes refuse children even while open. The common test comes first because it
// also throws when there is no document.
bool THtmlInLine::CanAddChild(TypeHtmlInLine AType) const {
  return THtmlContent::CanAddChild(AType) && FInLineType != TypeHtmlInLine::hiText &&
         FInLineType != TypeHtmlInLine::hiInput;
}

// Border widths alone are not enough: the tag must be in this list too. An input, for example,
// gets 1-pixel sides from AppliquerDefauts but is not listed, so DrawFrame draws nothing for it.
bool THtmlInLine::HasBorders() const {
  using enum TypeHtmlInLine;
  static const TypeHtmlsInLine avecBordures{hiSpan, hiA,   hiSub,  hiSup,     hiDel,  hiIns, hiMark, hiDfn, hiCode,
                                            hiCite, hiVar, hiKbd,  hiSamp,    hiAddress, hiPre, hiImg, hiVornFont};
  return avecBordures.Contient(FInLineType) && THtmlContent::HasBorders();
}

// Gives one rectangle per text line covered by the content. Descendants are visited in document
// order and joined to the last rectangle when their Top is equal: (0,0,40,16) followed by
// (40,0,90,16) makes (0,0,90,16). Left is kept from the first piece, so the pieces of a line must
// come from left to right.
bool THtmlInLine::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  std::vector<const THtmlContent*> pile;
  for (auto it = FChildNodes.rbegin(); it != FChildNodes.rend(); ++it) pile.push_back(it->get());
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    const bool saut = !n->EstBloc() && static_cast<const THtmlInLine*>(n)->FInLineType == TypeHtmlInLine::hiBr;
    if (!saut)
      for (const TRect& r : n->FRects) {
        if (RectVide(r)) continue;
        if (!ARects.empty() && ARects.back().Top == r.Top) {
          ARects.back().Right = std::max(ARects.back().Right, r.Right);
          ARects.back().Bottom = std::max(ARects.back().Bottom, r.Bottom);
        } else {
          ARects.push_back(r);
        }
      }
    for (auto it = n->FChildNodes.rbegin(); it != n->FChildNodes.rend(); ++it) pile.push_back(it->get());
  }
  // The node's own rectangles serve only when no descendant has any, as for an image, and the
  // saved border rectangle is the last resort. ARects is a copy, so the enlargement below leaves
  // FRects as it was.
  if (ARects.empty()) ARects = FRects;
  if (ARects.empty() && FDrawBorderRect.Height() > 0) ARects.push_back(FDrawBorderRect);
  // The pen is centred on the edge, so the rectangle grows by half its width plus one pixel to
  // stay off the content: a border of 2 pushes each edge out by 2, on top of the padding.
  const int32_t h = BorderWidth() / 2 + 1;
  const int32_t w = FBckUpDrawingRect.Width();
  for (TRect& r : ARects) {
    r.Left -= PaddingLeft(w) + h;
    r.Top -= PaddingTop() + h;
    r.Right += PaddingRight(w) + h;
    r.Bottom += PaddingBottom() + h;
  }
  return !ARects.empty();
}

// The position moves by 2 even when DrawBorders returns without drawing, as it does outside
// painting. Measuring and painting thus advance alike; tying the shift to painting would move the
// text between the two passes.
bool THtmlInLine::DrawFrame(QPoint& ACurrentPos, int32_t& AMaxXPos) {
  const bool bordures = HasBorders();
  if (bordures) {
    DrawBorders();
    ACurrentPos.rx() += 2;
    AMaxXPos = std::max(AMaxXPos, ACurrentPos.x());
  }
  return bordures;
}

// After the common rules, an unset background is taken from the nearest inline ancestor that has
// one, stopping at the first block. hiVornFont goes on through blocks, since GetInfoChar hands
// this background to the character it describes.
void THtmlInLine::InheritStyles() {
  THtmlContent::InheritStyles();
  if (FColors[TypeFontColorStyle::fcsBkg] != clNone) return;
  const bool aTraversLesBlocs = FInLineType == TypeHtmlInLine::hiVornFont;
  for (THtmlContent* a = FParent; a; a = a->FParent) {
    if (a->EstBloc() && !aTraversLesBlocs) break;
    if (a->FColors[TypeFontColorStyle::fcsBkg] != clNone) {
      FColors[TypeFontColorStyle::fcsBkg] = a->FColors[TypeFontColorStyle::fcsBkg];
      break;
    }
  }
}

bool THtmlInLine::InheritsFontColor() const {
  return FInLineType != TypeHtmlInLine::hiInput && FInLineType != TypeHtmlInLine::hiTextArea;
}

QString THtmlInLine::InfosToString() const {
  QString texte = THtmlContent::InfosToString();
  if (!FName.isEmpty()) texte += QStringLiteral(", name=%1").arg(FName);
  if (!FValue.isEmpty()) texte += QStringLiteral(", value=%1").arg(FValue);
  if (FInLineType == TypeHtmlInLine::hiInput &&
      (FInputAttribute == TypeInputAttribute::iaCheckbox || FInputAttribute == TypeInputAttribute::iaRadio ||
       FInputAttribute == TypeInputAttribute::iaToggleSwitch))
    texte += QStringLiteral(", checked=%1, disabled=%2").arg(int(FChecked)).arg(int(FDisabled));
  return texte;
}

// A text area accepts only text: any other tag gives a null pointer instead of an exception, so
// callers have to test the result.
THtmlInLine* THtmlInLine::AddInlineChild(TypeHtmlInLine AInLineType) {
  if (FInLineType == TypeHtmlInLine::hiTextArea && AInLineType != TypeHtmlInLine::hiText) return nullptr;
  return THtmlContent::AddInlineChild(AInLineType);
}

QString THtmlInLine::TypeToString() const { return NomDeValeur(NomsBalisesInline, static_cast<size_t>(FInLineType)); }

QString THtmlInLine::DebugLine(bool AParentTree) const {
  QString ligne = THtmlContent::DebugLine(AParentTree);
  if (!FURL.isEmpty()) ligne += QStringLiteral("  => @%1").arg(FURL);
  const QString texte = ClearText();
  if (!texte.isEmpty()) ligne += u' ' + texte;
  return ligne;
}

// ---------------------------------------------------------------------------------------------------------------
// THtmlBlock

THtmlBlock::THtmlBlock(TypeHtmlBlock AType) : FBlockType(AType) {}
THtmlBlock::~THtmlBlock() = default;

// Without table data in FTM the layout counts as fixed.
TypeTableLayout THtmlBlock::TableLayout() const { return FTM ? FTM->Layout : TypeTableLayout::tlFixed; }

QString THtmlBlock::DebugLine(bool AParentTree) const {
  QString ligne = THtmlContent::DebugLine(AParentTree);
  if (FBlockType != TypeHtmlBlock::hbTable || !FTM) return ligne;
  // Indexed by the layout value, so the labels must stay in the order of TypeTableLayout.
  static constexpr const char16_t* dispositions[] = {u" Collapsed", u" Expanded", u" Fixed"};
  return ligne + QString::fromUtf16(dispositions[static_cast<size_t>(FTM->Layout)]);
}

void THtmlBlock::AppliquerDefauts() {
  using enum TypeHtmlBlock;
  switch (FBlockType) {
    case hbTh:
    case hbCaption: FHAlign = TypeHAlignment::haCenter; break;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: {
      // Font size steps from h1 to h6. The index is the distance from hbH1, so the six headings
      // must stay consecutive in the enum: hbH3 has index 2 and gets 4.
      static constexpr int32_t pas[] = {8, 6, 4, 2, 1, 0};
      FftStyles = TFontStyles{TFontStyle::fsBold};
      FDeltaFtSize = pas[static_cast<size_t>(FBlockType) - static_cast<size_t>(hbH1)];
      break;
    }
    case hbFieldSet:
      InitialiserStylesCotes(FBorderStyles, TPenStyle::psSolid, TPenStyle::psSolid, TPenStyle::psSolid,
                             TPenStyle::psSolid);
      {
        const TColor c = CouleurCadre();
        InitialiserCouleursCotes(FBorderColors, c, c, c, c);
      }
      InitialiserPixelsCotes(FBorderPixels, 1, 1, 1, 1);
      InitialiserPixelsCotes(FPaddingPixels, 7, 0, 7, 7);
      break;
    default: break;
  }
}

// Follows the same order as AddInlineChild, and for the same reasons: parent, document, defaults,
// then transfer of ownership.
THtmlBlock* THtmlBlock::AddBlockChild(TypeHtmlBlock ABlockType) {
  if (!CanAddChildren()) throw EContentException(QzDrawHTML_RS_AjoutInterdit.Texte());
  auto noeud = std::make_unique<THtmlBlock>(ABlockType);
  THtmlBlock* resultat = noeud.get();
  resultat->SetParent(this);
  resultat->FDocument = FDocument;
  resultat->AppliquerDefauts();
  FDocument->AttacherNoeud(this, std::move(noeud));
  return resultat;
}

// The left edge comes from the area and only the top from the current position. In an area from 0
// to 200 with margin 10, padding 5 and border 1 on each side, an unset width gives Left 16 and
// Right min(216, 185) - 1 = 184, while a width of 100 gives Right 115.
TRect THtmlBlock::CalcContentRect(const TRect& AArea, const QPoint& APos) const {
  const QSize s = CalcSize(AArea, true);
  const int32_t cx = s.width(), cy = s.height(), bw = BorderWidth();
  TRect r;
  r.Left = AArea.Left + MarginLeft(cx) + PaddingLeft(cx) + bw;
  r.Top = APos.y() + MarginTop() + PaddingTop() + bw;
  r.Right = std::min(r.Left + cx, AArea.Right - MarginRight(cx) - PaddingRight(cx)) - bw;
  if (ClipsOverflow())
    r.Bottom = std::clamp(r.Top + cy - MarginBottom() - PaddingBottom() - bw, r.Top, std::max(r.Top, AArea.Bottom));
  else
    r.Bottom = AArea.Bottom;
  return r;
}

namespace {
bool EstCellule(TypeHtmlBlock t) { return t == TypeHtmlBlock::hbTd || t == TypeHtmlBlock::hbTh; }
}  // namespace

// Cells add the table's cell padding to their own, scaled for zoom and resolution. FCellPadding is
// copied into the cell when the climb in InheritStyles reaches the table. The other three sides
// work the same way.
int32_t THtmlBlock::PaddingLeft(int32_t ARefWidth) const {
  return THtmlContent::PaddingLeft(ARefWidth) + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}
int32_t THtmlBlock::PaddingRight(int32_t ARefWidth) const {
  return THtmlContent::PaddingRight(ARefWidth) + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}
int32_t THtmlBlock::PaddingTop() const {
  return THtmlContent::PaddingTop() + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}
int32_t THtmlBlock::PaddingBottom() const {
  return THtmlContent::PaddingBottom() + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

// A saved border rectangle has priority. Otherwise tables, rows and cells use their first
// rectangle and other blocks their second, so those have no border to draw until two are recorded.
// The opening test also guarantees that FRects.front() exists below.
bool THtmlBlock::GetBorderRects(std::vector<TRect>& ARects) const {
  ARects.clear();
  if (RectVide(FDrawBorderRect) && FRects.empty()) return false;
  if (!RectVide(FDrawBorderRect)) {
    ARects.push_back(FDrawBorderRect);
    return true;
  }
  using enum TypeHtmlBlock;
  if (FBlockType == hbTable || FBlockType == hbTr || EstCellule(FBlockType)) {
    ARects.push_back(FRects.front());
    return true;
  }
  if (FRects.size() < 2) return false;
  ARects.push_back(FRects[1]);
  return true;
}

void THtmlBlock::DrawFrame() {
  if (HasBorders() && FDocument && FDocument->EnTrainDePeindre()) DrawBorders();
}

// Only a field set with a visible border and two rectangles gets the special frame; the rest use
// the common drawing. The frame is opened around the legend when the first child is one that has
// been placed.
void THtmlBlock::DrawBorders() {
  if (FBlockType != TypeHtmlBlock::hbFieldSet || BorderWidth() <= 0 || FRects.size() < 2) {
    THtmlContent::DrawBorders();
    return;
  }
  if (!FDocument || !FDocument->EnTrainDePeindre()) return;
  ICanvas& c = *FDocument->FCanvas;
  TGardeCanevas garde(c);
  const TRect b = FRects[1];
  const int32_t w = std::min(BorderWidth(), RealDPISize(std::max(1, FDocument->LineSpacingPx())));
  const TColor couleur = FBorderColors[Cote(TypeBorder::bTop)];
  const TColor fond = FDocument->AutoBackColor();
  c.Pen.Width = w;
  c.Pen.Style = TPenStyle::psSolid;
  const THtmlContent* premier = FChildNodes.empty() ? nullptr : FChildNodes.front().get();
  if (THtmlDocument::TestBlockType(premier, {TypeHtmlBlock::hbLegend}) && !premier->FRects.empty()) {
    const TRect lr = premier->FRects.front();
    // Puts the top line at mid-height of the legend: with Top 10, height 20 and w = 1, y is 19.
    const int32_t y = lr.Top + lr.Height() / 2 - w;
    c.Pen.Color = couleur;
    // The line starts just left of the legend, runs round the box and ends just right of it,
    // leaving the gap where the legend text stands.
    c.Polyline({QPoint(lr.Left - w, y), QPoint(b.Left, y), QPoint(b.Left, b.Bottom), QPoint(b.Right, b.Bottom),
                QPoint(b.Right, y), QPoint(lr.Right + w, y)});
    c.Pen.Color = fond;
    c.MoveTo(b.Left + w, y + w);
    // The max here and the min below keep the two pieces from running past the frame when the
    // legend reaches its edge.
    c.LineTo(std::max(lr.Left - w, b.Left + w), y + w);
    c.MoveTo(std::min(lr.Right + w, b.Right - w), y + w);
    c.LineTo(b.Right - w, y + w);
  } else {
    c.Brush.Color = couleur;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.FrameRect(b);
    c.Pen.Color = fond;
    c.MoveTo(b.Left + w, b.Top + w);
    c.LineTo(b.Right - w, b.Top + w);
  }
}

// For table parts, looks for a background from the node itself up to the nearest table. The first
// cell or row with a colour ends the climb; the table ends it in any case and supplies its cell
// padding. Other blocks and the document keep the common result.
void THtmlBlock::InheritStyles() {
  THtmlContent::InheritStyles();
  using enum TypeHtmlBlock;
  if (this == FDocument || !(FBlockType == hbTable || FBlockType == hbTr || EstCellule(FBlockType))) return;
  bool titre = false;
  for (THtmlContent* n = this; n && n != FDocument; n = n->FParent) {
    if (!n->EstBloc()) continue;
    THtmlBlock* b = static_cast<THtmlBlock*>(n);
    const TColor fond = b->ColorBack();
    switch (b->FBlockType) {
      case hbTable:
        if (fond != clNone) SetColorBack(fond);
        FCellPadding = b->FCellPadding;
        return;
      case hbTr:
        if (fond != clNone) {
          SetColorBack(fond);
          return;
        }
        // A header cell has already received the title background, which a row without colour must
        // not erase.
        if (!titre) SetColorBack(clNone);
        break;
      case hbTd:
        if (fond != clNone) {
          SetColorBack(fond);
          return;
        }
        SetColorBack(clNone);
        break;
      case hbTh:
        if (fond != clNone) {
          SetColorBack(fond);
          return;
        }
        // A header cell without a background gets the title colours for now. The climb goes on, so
        // a coloured row or table above still replaces this background, but not the font colour.
        SetColorBack(CouleurFondTitre());
        SetColorFont(CouleurTexte(true));
        titre = true;
        break;
      default: break;
    }
  }
}

QString THtmlBlock::TypeToString() const { return NomDeValeur(NomsBalisesBlocs, static_cast<size_t>(FBlockType)); }

// The recorded lines are thrown away only when sizes are being computed again; in other passes
// they are kept so that NextLineInfo can read them from the start, hence the index going back to
// 0.
void THtmlBlock::ResetLinesInfo() {
  if (!FLinesInfo)
    FLinesInfo = std::make_unique<std::vector<TypeLineInfo>>();
  else if (FDocument && FDocument->FDrawOptions.Contient(TypeDrawOption::doCalcSize))
    FLinesInfo->clear();
  FLinesIndex = 0;
  FWordsCount = 0;
  FBkpLinesRect = TRect();
  FOffsetNextInline = true;
}

// Restores the working copy of the leftover pixels from the recorded value, so that the same
// justified lines can be laid out again.
void THtmlBlock::RewindLinesInfo() {
  if (!FLinesInfo) return;
  for (TypeLineInfo& l : *FLinesInfo) l.TmpLineModulo = l.LineModulo;
}

void THtmlBlock::ClearLinesInfo() {
  if (FLinesInfo && FDocument && FDocument->FDrawOptions.Contient(TypeDrawOption::doCalcSize)) FLinesInfo->clear();
}

// Called when a line is complete, with APos at its end, so libre is the space left over. A record
// is added for left-aligned lines too, with zero offsets, because NextLineInfo finds lines by
// their rank.
void THtmlBlock::StoreLineInfo(const THtmlInLine* AInline, const TRect& AArea, const QPoint& APos) {
  if (!FLinesInfo) return;
  const int32_t bord = EstCellule(FBlockType) ? AArea.Right : CalcContentRect(AArea, APos).Right;
  const int32_t libre = bord - APos.x();
  TypeLineInfo info;
  switch (FHAlign) {
    case TypeHAlignment::haRight: info.LineOffsetX = libre; break;
    case TypeHAlignment::haCenter: info.LineOffsetX = libre / 2; break;
    case TypeHAlignment::haJustify:
      // At least two words are needed, which also prevents a division by zero. The last line of a
      // block, or one ended by hiBr or hiHr, is left unstretched. With 17 pixels free and 5 words,
      // each of the 4 gaps gets 4 pixels and 1 pixel remains in LineModulo.
      if (FWordsCount > 1 && !FEndingBlock &&
          !(AInline && (AInline->FInLineType == TypeHtmlInLine::hiBr || AInline->FInLineType == TypeHtmlInLine::hiHr))) {
        info.WordSpacingX = libre / (FWordsCount - 1);
        info.LineModulo = info.TmpLineModulo = libre % (FWordsCount - 1);
      }
      break;
    default: break;
  }
  FLinesInfo->push_back(info);
  FWordsCount = 0;
}

// Must be called once per line, in the order in which StoreLineInfo recorded them. The index
// advances even past the last record, where the offset is 0, so a line without a record starts at
// the left.
int32_t THtmlBlock::NextLineInfo() {
  int32_t decalage = 0;
  if (FLinesInfo && FLinesIndex >= 0 && static_cast<size_t>(FLinesIndex) < FLinesInfo->size())
    decalage = (*FLinesInfo)[static_cast<size_t>(FLinesIndex)].LineOffsetX;
  ++FLinesIndex;
  if (FDocument) FDocument->FFirstOfTheLine = true;
  return decalage;
}
