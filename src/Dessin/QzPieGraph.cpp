/*
 * Draws a pie or donut chart and its table legend as two double-buffered Qt controls that point at
 * one another. Painting also computes: DrawPie refreshes the total, the centre, the radius and the
 * grouping of small slices, then passes a running position from slice to slice and places the
 * labels. Hit tests, hints and the legend's rows read what that drawing left in the values, so
 * they follow the last picture shown. The hovered slice is shared: mouse moves over either control
 * set it in the pie, which paints it on top of the others.
 */
#include "Dessin/QzPieGraph.h"

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// Grey of the inactive mode icon and of the lines between the legend's columns.
constexpr TColor ArgentPie = 0xC0C0C0;
// The hints of the slices and of the legend's rows: widest plain text, delay before the control is asked again,
// delay before the hint goes (milliseconds).
constexpr TOptionsHint OptionsHintPie{600, 100, 1000};
// The legend waits longer than the pie before asking again: 1500 ms against 100.
constexpr TOptionsHint OptionsHintLegende{400, 1500, 1000};

// NaN counts as zero; a single one added as it is would turn the total, and with it every
// percentage and angle, into NaN.
double SansNaNPie(double AValeur) { return std::isnan(AValeur) ? 0 : AValeur; }

// One pixel of tolerance on both axes. Two ends this close mean either a very thin slice or a
// nearly full circle; the callers tell them apart by the sweep.
bool ProchesPie(const QPoint& A, const QPoint& B) { return std::abs(A.x() - B.x()) <= 1 && std::abs(A.y() - B.y()) <= 1; }

// An empty rectangle meets nothing, so a slice whose label rectangle was cleared does not push
// other labels away. Rectangles that merely share an edge do not overlap either.
bool SeCoupentPie(const TRect& A, const TRect& B) {
  return A.Left < A.Right && A.Top < A.Bottom && B.Left < B.Right && B.Top < B.Bottom && A.Left < B.Right &&
         B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// Left and top belong to the rectangle, right and bottom do not; an empty rectangle contains no
// point.
bool ContientPie(const TRect& R, int32_t X, int32_t Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Moves the four sides outwards by D pixels; a negative D shrinks, as for the donut's ring and
// hole.
TRect AgrandiPie(const TRect& R, int32_t D) { return TRect{R.Left - D, R.Top - D, R.Right + D, R.Bottom + D}; }

// The lightness of a colour on the 0..240 scale of the colour dialogs.
int32_t Luminosite240Pie(TColor ACouleur) {
  // Red is in the low byte and blue in the third.
  const int32_t r = ACouleur & 0xFF, g = (ACouleur >> 8) & 0xFF, b = (ACouleur >> 16) & 0xFF;
  // The largest and smallest components add up to 510 at most, brought to 240. Pure red gives (255
  // + 0) * 240 / 510 = 120, white gives 240.
  return (std::max({r, g, b}) + std::min({r, g, b})) * 240 / 510;
}

// Whole values without decimals, the others with two.
QString TexteNombrePie(double AValeur, const QString& AFormatDecimal, const QString& AFormatEntier) {
  // NaN is written as 0, which also keeps it away from the integer cast below.
  const double v = SansNaNPie(AValeur);
  // Both differences are needed because the fraction has the sign of the value: 2.5 gives 0.5 in
  // the first, -2.5 gives 0.5 in the second. The number of decimals comes from the caller's
  // format.
  if (v - std::trunc(v) > 0 || std::trunc(v) - v > 0) return Format(AFormatDecimal, {v});
  return Format(AFormatEntier, {static_cast<int64_t>(std::trunc(v))});
}

// What Assign takes of a chart control's look: its font, bounds and colour.
void CopierAspect(TQzDoubleBufferedCtrl& ACible, const TQzDoubleBufferedCtrl& ASource) {
  ACible.Police() = ASource.Police();
  ACible.setFont(ASource.font());
  ACible.setGeometry(ASource.geometry());
  ACible.SetCouleur(ASource.Couleur());
}

}  // namespace

// ---- The pie

TQzPieGraph::TQzPieGraph(QWidget* AParent)
    : TQzDoubleBufferedCtrl(AParent),
      FValues(std::make_unique<TSerie>(true)),
      FOthersValue(std::make_unique<TGraphValue>()) {
  SetCouleur(0xF8F8F8);
  // The title's band starts in the background colour, so the line above must come first.
  TitleBkgColor = Couleur();
  // Without tracking, Qt sends moves only while a button is held, and the hover would not follow
  // the mouse.
  setMouseTracking(true);
  // The arrow keys reach the chart once it has the focus, by a click or by Tab.
  setFocusPolicy(Qt::StrongFocus);
  // Anything but an addition may mean that the value is going away: the hover and the selection
  // let go of it here, before a drawing or a key could use the pointer. The total is then computed
  // again, whatever the action.
  FValues->OnNotification = [this](TGraphValue* AValeur, TCollectionNotification AAction) {
    if (AAction != TCollectionNotification::cnAdded && (AValeur == FHoverValue || AValeur == FSelectedValue)) {
      if (AValeur == FHoverValue) FHoverValue = nullptr;
      if (AValeur == FSelectedValue) FSelectedValue = nullptr;
    }
    ComputeTotal();
  };
  FOthersValue->ValName = QzPieGraph_RS_GRAPH_OTHERS.Texte();
}

TQzPieGraph::~TQzPieGraph() {
  // The legend outlives the pie without a pointer to it; its methods test FPieGraph before using
  // it.
  if (FLegend) FLegend->FPieGraph = nullptr;
  // The callback captures this and reads FValues: it is cut before the members are destroyed, so
  // that a late notification does not run on a half-destroyed chart.
  FValues->OnNotification = nullptr;
}

// Values 1 and 3 give a total of 4 and percentages of 25 and 75.
void TQzPieGraph::ComputeTotal() {
  FTotal = 0;
  for (int32_t i = 0; i < FValues->Count(); ++i) FTotal += SansNaNPie(FValues->Items(i)->ValDouble);
  // Avoids the division by zero; the percentages keep their earlier figures, so readers test
  // FTotal first.
  if (FTotal == 0) return;
  for (int32_t i = 0; i < FValues->Count(); ++i) {
    TGraphValue* v = FValues->Items(i);
    v->ValPerCent = SansNaNPie(v->ValDouble) * 100 / FTotal;
  }
}

// Keeps both ends of the link in step: the former legend loses its pie and redraws empty before
// the new one is tied. A null ALegend just unties.
void TQzPieGraph::SetLegend(TQzPieLegend* ALegend) {
  if (FLegend == ALegend) return;
  if (FLegend) {
    FLegend->FPieGraph = nullptr;
    FLegend->Actualiser();
  }
  FLegend = ALegend;
  if (!FLegend) return;
  // A heading already set by the caller is kept.
  if (FLegend->NullValuesLegend.isEmpty()) FLegend->NullValuesLegend = QzPieGraph_RS_NULL_VALUES.Texte();
  // The link must be set before Actualiser, which measures the rows through it.
  FLegend->FPieGraph = this;
  FLegend->Actualiser();
}

// Copies the look and the values. The donut mode, the legend's link and the event handlers of this
// chart stay as they were.
void TQzPieGraph::Assign(const QObject* ASource) {
  const auto* source = dynamic_cast<const TQzPieGraph*>(ASource);
  // dynamic_cast also gives null for a null source, so that case throws as well.
  if (!source) throw EInvalidCast();
  if (source == this) return;
  CopierAspect(*this, *source);
  FCaption = source->FCaption;
  ShowHint = source->ShowHint;
  TitleBkgColor = source->TitleBkgColor;
  TitleTxtColor = source->TitleTxtColor;
  OthersColor = source->OthersColor;
  SelectedColor = source->SelectedColor;
  RegroupAngleLessThan = source->RegroupAngleLessThan;
  Orientation = source->Orientation;
  // A source without outline colour hands over its background colour instead of clNone.
  OutlineColor = source->OutlineColor == clNone ? source->Couleur() : source->OutlineColor;
  FDrawLabels = source->FDrawLabels;
  FDrawLines = source->FDrawLines;
  FDrawValues = source->FDrawValues;
  ContrastedText = source->ContrastedText;
  TextStyle = source->TextStyle;
  ValuesSpacePerCent = source->ValuesSpacePerCent;
  // Both pointers aim at the values that the next line replaces.
  FHoverValue = FSelectedValue = nullptr;
  FValues->Assign(*source->FValues);
  SetStartAtAngle(source->FStartAtAngle);
}

// Leaving the donut turns labels, lines and values back on, even those switched off before.
// Entering it leaves the three flags alone; DrawPie skips the labels in that mode.
void TQzPieGraph::SetDonutMode(bool AValeur) {
  FDonutMode = AValeur;
  if (!AValeur) FDrawLabels = FDrawLines = FDrawValues = true;
  Rafraichir();
}

// Ends between 0 and 360: -90 becomes 270, and 500 is first cut to 360.
void TQzPieGraph::SetStartAtAngle(double AValeur) {
  AValeur = std::clamp(AValeur, -360.0, 360.0);
  if (AValeur < 0) AValeur += 360;
  FStartAtAngle = AValeur;
  Rafraichir();
}

void TQzPieGraph::SetCaption(const QString& ACaption) {
  FCaption = ACaption;
  Rafraichir();
}

// Linear search by address. The result is -1 for null and for the "others" value, which is held
// outside the series.
int32_t TQzPieGraph::IndexDe(const TGraphValue* AValue) const {
  for (int32_t i = 0; i < FValues->Count(); ++i)
    if (FValues->Items(i) == AValue) return i;
  return -1;
}

// AP is a position in the unit of the values, not an angle, and AK a factor on the radius. With a
// total of 200, a start of 0 and clockwise order, AP = 50 gives 90 degrees, which is straight
// below the centre since y grows downwards.
QPoint TQzPieGraph::PointOnCircle(double AP, double AK) const {
  // The point (0, 0) stands for "no point"; DrawSliceLabel tests for it.
  if (FTotal == 0) return {0, 0};
  const double degres = Orientation == TOrientationPie::CounterClockWise ? -FStartAtAngle - AP * 360 / FTotal
                                                                         : FStartAtAngle + AP * 360 / FTotal;
  const double a = degres * std::numbers::pi / 180;
  return {static_cast<int32_t>(std::lround(FRadius * AK * std::cos(a))) + FCentre.x(),
          static_cast<int32_t>(std::lround(FRadius * AK * std::sin(a))) + FCentre.y()};
}

// Adds to the selection: the flags of values selected earlier stay, and FSelectedValue is the
// latest one. Callers wanting a single selection call ClearSelection first. A null or foreign
// value leaves no current selection. The click handler, if asked for, gets the centre of the
// circle as its position.
void TQzPieGraph::SelectValue(TGraphValue* AValue, bool AFireEvent) {
  FSelectedValue = nullptr;
  if (AValue && IndexDe(AValue) >= 0) {
    FSelectedValue = AValue;
    AValue->ValSelected = true;
    if (AFireEvent && OnValueClick) OnValueClick(this, AValue, FCentre.x(), FCentre.y());
  }
  Rafraichir();
}

void TQzPieGraph::ClearSelection() {
  for (int32_t i = 0; i < FValues->Count(); ++i) FValues->Items(i)->ValSelected = false;
  FSelectedValue = nullptr;
  Rafraichir();
}

void TQzPieGraph::SelectNext() {
  const int32_t n = FValues->Count();
  if (n == 0) return;
  // Read before ClearSelection, which resets FSelectedValue. After the last value comes the first:
  // with 3 values, index 2 gives (2 + 1) % 3 = 0. Without a selection the first value is taken.
  const int32_t i = FSelectedValue ? (IndexDe(FSelectedValue) + 1) % n : 0;
  ClearSelection();
  SelectValue(FValues->Items(i), true);
}

void TQzPieGraph::SelectPrevious() {
  const int32_t n = FValues->Count();
  if (n == 0) return;
  // Adding n keeps the operand of % from being negative, since C++ would then return a negative
  // remainder: index 0 of 3 gives (0 - 1 + 3) % 3 = 2.
  const int32_t i = FSelectedValue ? (IndexDe(FSelectedValue) - 1 + n) % n : 0;
  ClearSelection();
  SelectValue(FValues->Items(i), true);
}

void TQzPieGraph::SetHover(TGraphValue* AValue) {
  // Mouse moves come in great numbers; those inside the same slice cause no redraw.
  if (AValue == FHoverValue) return;
  FHoverValue = AValue;
  Rafraichir();
}

// Brings the angle to a distance from the first slice's edge, then adds up the sweeps in series
// order until they reach it. The order and the skipping of grouped values must match DrawPie. An
// angle in the "others" slice, drawn last, goes past the sum and gives null.
TGraphValue* TQzPieGraph::ValueAtAngle(double AAngle) const {
  if (FTotal == 0) return nullptr;
  double courant = 0;
  if (Orientation == TOrientationPie::ClockWise) {
    double a = std::fmod(AAngle, 360.0);
    // fmod keeps the sign of its operand, so a negative angle needs a full turn added. With a
    // start of 90, an angle of 45 gives -45, then 315; sweeps of 90 and 270 reach it at the second
    // value.
    if (a < 0) a += 360;
    a -= FStartAtAngle;
    if (a < 0) a += 360;
    for (int32_t i = 0; i < FValues->Count(); ++i) {
      TGraphValue* v = FValues->Items(i);
      // A grouped value has no arc of its own; counting it would shift the slices that follow.
      if (v->ValPieInfo.ValGrouped) continue;
      courant += SansNaNPie(v->ValDouble) * 360 / FTotal;
      if (courant >= a) return v;
    }
    return nullptr;
  }
  // The same search with negative angles, from 0 down to -360. With a start of 0, an angle of 270
  // becomes -90, and a first slice holding a quarter of the total reaches it.
  double a = std::fmod(AAngle, 360.0);
  if (a > 0) a -= 360;
  a += FStartAtAngle;
  if (a > 0) a -= 360;
  for (int32_t i = 0; i < FValues->Count(); ++i) {
    TGraphValue* v = FValues->Items(i);
    if (v->ValPieInfo.ValGrouped) continue;
    courant -= SansNaNPie(v->ValDouble) * 360 / FTotal;
    if (courant <= a) return v;
  }
  return nullptr;
}

// Inside the circle the direction decides; outside it, the label rectangles are tried. Centre,
// radius, hole and rectangles are those of the last drawing.
TGraphValue* TQzPieGraph::ValueAtPoint(int32_t X, int32_t Y) const {
  const double dx = X - FCentre.x(), dy = Y - FCentre.y();
  const double distance = std::hypot(dx, dy);
  // The donut's hole belongs to no slice.
  if (DonutMode() && distance < FHoleRect.Width() / 2.0) return nullptr;
  if (distance < FRadius) {
    // The exact centre has no direction.
    if (distance == 0) return nullptr;
    double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180, brought here to 0 to 360. Taken with y downwards, it turns the same
    // way as PointOnCircle.
    if (angle < 0) angle += 360;
    return ValueAtAngle(angle);
  }
  for (int32_t i = 0; i < FValues->Count(); ++i) {
    TGraphValue* v = FValues->Items(i);
    if (!v->ValPieInfo.ValGrouped && ContientPie(v->ValRect, X, Y)) return v;
  }
  return nullptr;
}

// Gives for instance a name, then "5/20 (25.0%)" on the next line. The handler can change the text
// or refuse the hint; a refusal returns an empty string, on which the callers hide the hint.
QString TQzPieGraph::HintText(TGraphValue* AValue) {
  if (!AValue) return {};
  QString texte = Format(u"%s\r\n%s/%s (%.1f%%)", {AValue->ValName, TexteNombrePie(AValue->ValDouble, u"%.1f"_s, u"%d"_s),
                                                   TexteNombrePie(FTotal, u"%.1f"_s, u"%d"_s), AValue->ValPerCent});
  bool montrer = true;
  if (OnValueHint) OnValueHint(this, AValue, montrer, texte);
  return montrer ? texte : QString();
}

QString TQzPieGraph::HintAuPoint(const QPoint& APoint) {
  // The icons lie over the chart, so they are asked first.
  if (ContientPie(FPieIconRect, APoint.x(), APoint.y())) return QzPieGraph_RS_PieMode.Texte();
  if (ContientPie(FDonutIconRect, APoint.x(), APoint.y())) return QzPieGraph_RS_DonutMode.Texte();
  return HintText(ValueAtPoint(APoint.x(), APoint.y()));
}

// Without values the name stands alone, even when labels are off too. With both it is "name -
// (25.00%)", with values alone "(25.00%)". The handler has the last word, and the centre of the
// donut uses the same text.
QString TQzPieGraph::SliceText(TGraphValue* AValue) {
  QString texte;
  if (!FDrawValues)
    texte = AValue->ValName;
  else if (FDrawLabels)
    texte = Format(u"%s - (%.2f%%)", {AValue->ValName, AValue->ValPerCent});
  else
    texte = Format(u"(%.2f%%)", {AValue->ValPerCent});
  if (OnValueDrawTxtEvent) OnValueDrawTxtEvent(this, AValue, texte);
  return texte;
}

// Sets the brush and the pen for a slice. The legend's squares and the labels go through it too,
// so they share the slice's colours.
void TQzPieGraph::SliceColors(ICanvas& ACanvas, const TGraphValue& AValue) const {
  ACanvas.Brush.Style = AValue.ValBrushStyle;
  if (AValue.ValSelected) {
    ACanvas.Brush.Color = SelectedColor;
    ACanvas.Pen.Color = clHighlightText;
    return;
  }
  ACanvas.Brush.Color = AValue.ValColor;
  // A fill on which white reads best is dark and takes a lighter outline, the others a darker one.
  // The step is 50 up to a lightness of 150 and 100 above it.
  if (CouleurTexteLisible(AValue.ValColor) == clWhite)
    ACanvas.Pen.Color = EclaircirCouleur(AValue.ValColor, 50);
  else
    ACanvas.Pen.Color = AssombrirCouleur(AValue.ValColor, Luminosite240Pie(AValue.ValColor) <= 150 ? 50 : 100);
}

// ---- Drawing

void TQzPieGraph::Dessiner(int32_t ALargeur, int32_t AHauteur) {
  const TRect buffer{0, 0, ALargeur, AHauteur};
  ICanvas& canevas = GetCanvasDessin();
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = Couleur();
  canevas.FillRect(buffer);
  // Must come before the hover and the icons: it computes the rectangles and angles that DrawHover
  // uses, and both are painted over the slices.
  DrawPie(buffer);
  // A metafile gets the chart without the marks that make sense on screen alone.
  if (!DessinSurMetafile()) {
    DrawHover();
    DrawModeIcons(buffer);
  }
}

// Goes from sizes to shares, slices, labels, title and hole. Each step reads the fields set by the
// previous ones, so the order matters.
void TQzPieGraph::DrawPie(const TRect& ABuffer) {
  ICanvas& canevas = GetCanvasDessin();
  int32_t largeurTitre = 0, hauteurTitre = 0;
  if (FCaption.isEmpty()) {
    // FTextHeight also sets how far a selected slice stands out and how the label search starts;
    // with a title it is the title's height.
    FTextHeight = canevas.TextHeight(u"0"_s);
  } else {
    TGardeCanevas garde(canevas);
    canevas.Font.SetSize(TitleFontSize);
    canevas.Font.Style.Inclure(TFontStyle::fsBold);
    const QSize taille = canevas.TextExtent(FCaption);
    FTextHeight = taille.height();
    // The band is one and a half times the text: 100 by 16 pixels on one line gives 150 by 24.
    largeurTitre = static_cast<int32_t>(1.5 * taille.width());
    hauteurTitre = static_cast<int32_t>(1.5 * taille.height()) * TitleLineCount;
  }
  const bool donut = DonutMode();
  const int32_t marge = donut && !SansGDIPlus() ? ScaleDPI(2) : 0;
  const int32_t largeur = ABuffer.Width(), hauteur = ABuffer.Height();
  // The smaller of the width and of the height left under the title. In 400 by 300 with a title
  // band of 24 and no margin it is 276.
  FDiameter = largeur < hauteur - hauteurTitre ? largeur - marge : hauteur - marge - hauteurTitre;
  // A pie takes a quarter of that as its radius, 69 for 276, and leaves the rest to the labels; a
  // donut has none around it and takes half, 138. The floor of 0 covers a control shorter than its
  // title.
  FRadius = std::max(0, donut ? FDiameter / 2 : FDiameter / 4);
  FCentre = QPoint(largeur / 2, ABuffer.Top + hauteurTitre + (hauteur - hauteurTitre) / 2);
  FPieRect = TRect{FCentre.x() - FRadius, FCentre.y() - FRadius, FCentre.x() + FRadius, FCentre.y() + FRadius};
  canevas.Pen.Color = OutlineColor;
  canevas.Pen.Width = 1;
  // The "others" value is rebuilt at every drawing; without this reset the grouped values would
  // pile up.
  FOthersValue->ValDouble = 0;
  FOthersValue->ValName = QzPieGraph_RS_GRAPH_OTHERS.Texte();
  FOthersValue->ValColor = OthersColor;
  // Sets the percentages that the grouping below compares.
  ComputeTotal();
  FHoleRect = donut ? TRect{FCentre.x() - FRadius / 2, FCentre.y() - FRadius / 2, FCentre.x() + FRadius / 2,
                            FCentre.y() + FRadius / 2}
                    : TRect{};
  if (FTotal != 0) {
    for (int32_t i = 0; i < FValues->Count(); ++i) {
      TGraphValue* v = FValues->Items(i);
      // The threshold is compared with a percentage, not with degrees: at 5, a value of 4 % is
      // grouped and one of exactly 5 % is not.
      v->ValPieInfo.ValGrouped = v->ValPerCent < RegroupAngleLessThan;
      if (v->ValPieInfo.ValGrouped) FOthersValue->ValDouble += SansNaNPie(v->ValDouble);
    }
    if (FOthersValue->ValDouble > 0) FOthersValue->ValPerCent = FOthersValue->ValDouble * 100 / FTotal;
    // The running sum of the values and the last point on the rim. Both are passed by reference,
    // so a slice starts on the very pixel where the one before it ended.
    double position = 0;
    QPoint precedent = PointOnCircle(0, 1);
    for (int32_t i = 0; i < FValues->Count(); ++i) SliceGeometry(FValues->Items(i), position, precedent);
    // Last, to fill the arc that the grouped values left free.
    if (FOthersValue->ValDouble > 0) SliceGeometry(FOthersValue.get(), position, precedent);
  } else {
    // Nothing to share out: an empty circle marks the place.
    canevas.Brush.Style = TBrushStyle::bsClear;
    Ellipse(FPieRect, 0, 53);
  }
  // A separate pass after the slices, so that no slice covers a label.
  if (!donut && (FDrawLabels || FDrawLines || FDrawValues)) {
    // The saved label places hold while the centre, the radius and the control's size are the
    // same. The size counts because it also bounds the label search.
    const std::array<int32_t, 5> disposition{FCentre.x(), FCentre.y(), FRadius, width(), height()};
    FPlacementsValides = disposition == FDispositionPlacements;
    FDispositionPlacements = disposition;
    // The rank numbers the labels in drawing order and must restart with every drawing.
    FRangPlacement = 0;
    for (int32_t i = 0; i < FValues->Count(); ++i) DrawSliceLabel(FValues->Items(i));
    DrawSliceLabel(FOthersValue.get());
  }
  if (!FCaption.isEmpty()) {
    TGardeCanevas garde(canevas);
    canevas.Font.SetSize(TitleFontSize);
    canevas.Font.Style.Inclure(TFontStyle::fsBold);
    canevas.Font.Color = TitleTxtColor;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = TitleBkgColor;
    canevas.Pen.Color = TitleBkgColor;
    TRect boite{(largeur - largeurTitre) / 2, 1, (largeur - largeurTitre) / 2 + largeurTitre, 1 + hauteurTitre};
    canevas.FillRect(boite);
    canevas.DrawText(FCaption, boite, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
  }
  if (donut && FTotal != 0) {
    // Without a pen, so that no outline surrounds the hole painted over the slices' tips.
    canevas.Pen.Style = TPenStyle::psClear;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = Couleur();
    Ellipse(FHoleRect, 0, 53);
    canevas.Pen.Style = TPenStyle::psSolid;
  }
  // After the grouping, as the legend sorts its rows by the flags just set.
  if (!DessinSurMetafile() && FLegend) FLegend->Actualiser();
}

// Computes the arc of a slice and, unless it is the hovered one, draws it. APosition and
// APrecedent move on for the next slice, so calls must follow the series order.
void TQzPieGraph::SliceGeometry(TGraphValue* AValue, double& APosition, QPoint& APrecedent) {
  TGraphValue::TPieValueRec& pie = AValue->ValPieInfo;
  // Cleared before the grouped test: a slice that has just been grouped must not keep a label
  // place or points from an earlier drawing.
  pie.ValM1 = pie.ValM2 = QPoint(0, 0);
  pie.ValMedianAngle = 0;
  AValue->ValRect = TRect{};
  if (pie.ValGrouped) return;
  const double v = SansNaNPie(AValue->ValDouble);
  // In the unit of the values despite its name: after a position of 50, a value of 30 has its
  // middle at 65. PointOnCircle expects it so.
  pie.ValMedianAngle = static_cast<float>(APosition + v / 2);
  if (FTotal != 0) {
    if (Orientation == TOrientationPie::CounterClockWise) {
      pie.ValStartAngle = static_cast<float>(-FStartAtAngle - APosition * 360 / FTotal);
      pie.ValSweepAngle = static_cast<float>(-std::fabs(v) * 360 / FTotal);
    } else {
      // With a total of 200, a start of 0, a position of 50 and a value of 30, the slice starts at
      // 90 and sweeps 54 degrees. The other direction gives -90 and -54.
      pie.ValStartAngle = static_cast<float>(FStartAtAngle + APosition * 360 / FTotal);
      pie.ValSweepAngle = static_cast<float>(std::fabs(v) * 360 / FTotal);
    }
  }
  APosition += v;
  pie.ValANG1 = APrecedent;
  pie.ValANG2 = PointOnCircle(APosition, 1);
  APrecedent = pie.ValANG2;
  if (AValue != FHoverValue) {
    // The hovered slice is left to DrawHover, which draws it after the others.
    DrawSlice(AValue);
  } else if (FValues->Count() >= 2) {
    // Widened a little on both sides; drawn over the others afterwards.
    const float signe = Orientation == TOrientationPie::CounterClockWise ? 1.0F : -1.0F;
    // Start 90 and sweep 54 become 85 and 64 clockwise; counterclockwise, -90 and -54 become -85
    // and -64.
    pie.ValStartAngle += 5 * signe;
    pie.ValSweepAngle -= 10 * signe;
  } else {
    // DrawHover ignores a series of one value, so its slice is drawn here even when hovered.
    DrawSlice(AValue);
  }
  // The label's line starts on the rim at M1 and goes towards M2, further out by
  // ValuesSpacePerCent per cent of the radius.
  pie.ValM1 = PointOnCircle(pie.ValMedianAngle, 1);
  pie.ValM2 = PointOnCircle(pie.ValMedianAngle, 1 + ValuesSpacePerCent / 100.0);
}

void TQzPieGraph::DrawSlice(TGraphValue* AValue) {
  ICanvas& canevas = GetCanvasDessin();
  SliceColors(canevas, *AValue);
  const TGraphValue::TPieValueRec& pie = AValue->ValPieInfo;
  // Two ends on the same spot do not say whether the slice is a hair or the whole circle. The
  // value or a sweep over 350 degrees decides for the circle; otherwise a single line from the
  // centre shows the slice.
  if (ProchesPie(pie.ValANG1, pie.ValANG2)) {
    if (SansNaNPie(AValue->ValDouble) == FTotal || std::fabs(pie.ValSweepAngle) > 350)
      Ellipse(FPieRect, 0, 53);
    else {
      MoveTo(FCentre.x(), FCentre.y());
      LineTo(pie.ValANG2.x(), pie.ValANG2.y());
    }
    return;
  }
  TRect rect = FPieRect;
  // A selected slice stands out of the pie by half a text height. In a donut the ring is drawn
  // that much smaller instead, selected or not.
  if (AValue->ValSelected && !DonutMode()) rect = AgrandiPie(rect, FTextHeight / 2);
  if (DonutMode()) rect = AgrandiPie(rect, -(FTextHeight / 2));
  Pie(rect, pie.ValANG1, pie.ValANG2, pie.ValStartAngle, pie.ValSweepAngle, 0, 53);
  // The ring's inner outline, two pixels outside the hole: DrawPie paints the hole afterwards and
  // would cover a line drawn on its edge.
  if (DonutMode()) Arc(AgrandiPie(FHoleRect, 2), pie.ValANG1, pie.ValANG2, pie.ValStartAngle, pie.ValSweepAngle);
}

// Pushes the label diagonally, one pixel at a time, until it is out of the circle and clear of the
// labels placed before it. It changes M2 and ValRect, and returns the distance from the rim so
// that the caller can compare both directions.
double TQzPieGraph::ChercherPlace(TGraphValue* AValue, bool AEnAvant) {
  TGraphValue::TPieValueRec& pie = AValue->ValPieInfo;
  int32_t dx = 0, dy = 0;
  if (pie.ValM1.x() < FCentre.x()) {
    dx = -1;
    // Sideways the label goes away from the centre. On the left it climbs only when its rim point
    // is more than a text height above the centre.
    dy = pie.ValM1.y() + FTextHeight < FCentre.y() ? -1 : 1;
  } else {
    dx = 1;
    dy = pie.ValM1.y() > FCentre.y() ? 1 : -1;
  }
  // The second direction keeps the sideways move and reverses the vertical one.
  if (!AEnAvant) dy = -dy;
  const int32_t index = EstAutres(AValue) ? 0 : IndexDe(AValue);
  const auto dansCercle = [&] {
    // M2, the label's top-left corner, is the point tested against the circle.
    return std::hypot(pie.ValM2.x() - FCentre.x(), pie.ValM2.y() - FCentre.y()) < FRadius;
  };
  const auto gene = [&] {
    if (dansCercle()) return true;
    if (AEnAvant) {
      // Only the labels before this one are compared; those after it have no place yet.
      for (int32_t i = 0; i < index; ++i)
        if (SeCoupentPie(AValue->ValRect, FValues->Items(i)->ValRect)) return true;
    } else {
      for (int32_t i = index - 1; i >= 0; --i)
        if (SeCoupentPie(AValue->ValRect, FValues->Items(i)->ValRect)) return true;
    }
    return false;
  };
  // Bounded by the buffer: a label that finds no room stops at its edge.
  const int32_t limite = 4 * (width() + height()) + 100;
  for (int32_t pas = 0; pas < limite && gene(); ++pas) {
    // M2 is where the text is written and ValRect what is tested for overlap and for the mouse:
    // both must move together.
    pie.ValM2 += QPoint(dx, dy);
    AValue->ValRect.Left += dx;
    AValue->ValRect.Right += dx;
    AValue->ValRect.Top += dy;
    AValue->ValRect.Bottom += dy;
  }
  return std::hypot(pie.ValM2.x() - pie.ValM1.x(), pie.ValM2.y() - pie.ValM1.y());
}

void TQzPieGraph::DrawSliceLabel(TGraphValue* AValue) {
  TGraphValue::TPieValueRec& pie = AValue->ValPieInfo;
  // A point at (0, 0) was not computed, as for a grouped slice.
  if (SansNaNPie(AValue->ValDouble) == 0 || pie.ValGrouped || pie.ValM1 == QPoint(0, 0) || pie.ValM2 == QPoint(0, 0))
    return;
  // Too thin to deserve a label. A full circle also has its ends together, but its sweep is large
  // and it passes.
  if (ProchesPie(pie.ValANG1, pie.ValANG2) && std::fabs(pie.ValSweepAngle) < 1) return;
  ICanvas& canevas = GetCanvasDessin();
  TGardeCanevas garde(canevas);
  SliceColors(canevas, *AValue);
  bool centree = false;
  const bool tourne = TextStyle == TTextStylePie::tsAngular;
  if ((FDrawValues || FDrawLabels) && tourne) {
    DrawTurnedLabel(AValue, SliceText(AValue));
  } else if (FDrawValues || FDrawLabels) {
    const QString texte = SliceText(AValue);
    canevas.Font.Style = TFontStyles{};
    const QSize taille = canevas.TextExtent(texte);
    const int32_t w = taille.width(), h = taille.height();
    // Near the top or the bottom of the circle, where M2 is no further sideways from the centre
    // than the text is high, the text is centred on the point and, in the upper half, put above
    // it.
    centree = h >= std::abs(pie.ValM2.x() - FCentre.x());
    if (centree) {
      pie.ValM2.rx() -= w / 2;
      if (pie.ValM2.y() < FCentre.y()) pie.ValM2.ry() -= h;
    } else if (pie.ValM2.x() < FCentre.x()) {
      // On the left half the text ends at the point instead of starting there.
      pie.ValM2.rx() -= w;
    }
    const auto placer = [&](const QPoint& AM2) {
      pie.ValM2 = AM2;
      // One pixel of air around the text keeps neighbours from touching.
      AValue->ValRect = TRect{AM2.x() - 1, AM2.y() - 1, AM2.x() + w + 1, AM2.y() + h + 1};
    };
    // The starting point, kept both for the second try and as a key of the saved places.
    const QPoint depart = pie.ValM2;
    // A label whose start, size and earlier labels are those of the last drawing (a hover, a selection) takes
    // its place again: the search moves it one pixel at a time.
    const int32_t index = EstAutres(AValue) ? -1 : IndexDe(AValue);
    const size_t rang = FRangPlacement++;
    if (FPlacementsValides && rang < FPlacements.size() && FPlacements[rang].Index == index &&
        FPlacements[rang].Depart == depart && FPlacements[rang].Taille == taille) {
      pie.ValM2 = FPlacements[rang].M2;
      AValue->ValRect = FPlacements[rang].Rect;
    } else {
      // One miss spoils the places that follow: later labels were put clear of this one's former
      // place, so they are searched again too.
      FPlacementsValides = false;
      placer(depart);
      const double avant = ChercherPlace(AValue, true);
      // If the label had to leave the rim point, the other vertical direction is tried and the
      // shorter way wins. A centred label keeps the first result.
      if (!centree && avant > 0) {
        placer(depart);
        const double arriere = ChercherPlace(AValue, false);
        // The second search overwrote the place, so the first is run again when it was shorter: 30
        // against 45 goes back, equal distances keep the second.
        if (avant < arriere) {
          placer(depart);
          ChercherPlace(AValue, true);
        }
      }
      // Cuts the list at this rank and appends. The earlier ranks were found or have just been
      // added, so the new entry lands exactly at index rang.
      FPlacements.resize(rang);
      FPlacements.push_back({index, depart, taille, pie.ValM2, AValue->ValRect});
    }
    CouleursLibelle(canevas, *AValue);
    canevas.TextOut(pie.ValM2.x(), pie.ValM2.y(), texte);
  }
  // The line ends at the middle of the label's side that faces the pie: bottom or top for a
  // centred label, left or right for the others.
  if (FDrawLines) {
    QPoint fin;
    const TRect& r = AValue->ValRect;
    if (centree)
      fin = pie.ValM2.y() < FCentre.y() ? QPoint((r.Left + r.Right) / 2, r.Bottom) : QPoint((r.Left + r.Right) / 2, r.Top);
    else
      fin = pie.ValM2.x() >= FCentre.x() ? QPoint(r.Left, (r.Top + r.Bottom) / 2) : QPoint(r.Right, (r.Top + r.Bottom) / 2);
    // Without text, or with turned text, ValRect was left empty and the line ends at M2 itself.
    if (!(FDrawValues || FDrawLabels) || tourne) fin = pie.ValM2;
    MoveTo(pie.ValM1.x(), pie.ValM1.y());
    LineTo(fin.x(), fin.y());
  }
}

void TQzPieGraph::CouleursLibelle(ICanvas& ACanvas, const TGraphValue& AValue) const {
  // A selected slice's label on its colour, the others on the background.
  if (AValue.ValSelected) {
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = SelectedColor;
    ACanvas.Font.Color = CouleurTexteLisible(SelectedColor);
  } else {
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    // Otherwise the text keeps the font colour already on the canvas.
    if (ContrastedText) ACanvas.Font.Color = clBlack;
  }
}

void TQzPieGraph::DrawTurnedLabel(TGraphValue* AValue, const QString& ATexte) {
  // Bold, along the slice's middle; on the left half turned back by half a turn and ending at its point.
  TGraphValue::TPieValueRec& pie = AValue->ValPieInfo;
  ICanvas& canevas = GetCanvasDessin();
  // In tenths of a degree, as the font's orientation: a middle of 50 in a total of 200 gives 900,
  // that is 90 degrees, plus the start angle.
  const double milieu = pie.ValMedianAngle * 3600.0 / FTotal + FStartAtAngle * 10;
  auto e = static_cast<int32_t>(std::trunc(Orientation == TOrientationPie::CounterClockWise ? milieu : -milieu));
  const bool gauche = pie.ValM2.x() < FCentre.x();
  const bool haut = pie.ValM2.y() < FCentre.y();
  // Half a turn, so that the text on the left is not upside down.
  if (gauche) e -= 1800;
  canevas.Font.Style = TFontStyles{TFontStyle::fsBold};
  const QSize taille = canevas.TextExtent(ATexte);
  const int32_t w = taille.width(), h = taille.height();
  // Half the text's height centres the line of text on the point; the quadrant says which axis
  // takes it.
  QPoint p = pie.ValM2;
  if (gauche)
    p += haut ? QPoint(-h / 2, 0) : QPoint(0, h / 2);
  else
    p += haut ? QPoint(0, -h / 2) : QPoint(h / 2, 0);
  if (gauche) {
    // The cell turns about its top-left corner: that corner goes back from the point by the turned width and height.
    const double a = -e / 10.0 * std::numbers::pi / 180.0;
    p -= QPoint(static_cast<int32_t>(std::lround(w * std::cos(a) - h * std::sin(a))),
                static_cast<int32_t>(std::lround(w * std::sin(a) + h * std::cos(a))));
  }
  canevas.Font.Orientation = e;
  CouleursLibelle(canevas, *AValue);
  canevas.TextOut(p.x(), p.y(), ATexte);
  // Set back at once, so that text drawn next is straight and plain.
  canevas.Font.Orientation = 0;
  canevas.Font.Style = TFontStyles{};
}

// Paints the hovered slice over the finished chart, then fills the donut's centre with the figures
// of one slice.
void TQzPieGraph::DrawHover() {
  ICanvas& canevas = GetCanvasDessin();
  TGardeCanevas garde(canevas);
  if (FHoverValue && FValues->Count() >= 2 && !FHoverValue->ValPieInfo.ValGrouped) {
    const TGraphValue::TPieValueRec& pie = FHoverValue->ValPieInfo;
    SliceColors(canevas, *FHoverValue);
    canevas.Pen.Width = 2;
    // With a radius of 160, the hovered slice stands 20 pixels out of a pie; in a donut it is 10
    // pixels inside the outer circle.
    const TRect rect = DonutMode() ? AgrandiPie(FPieRect, -(FRadius / 16)) : AgrandiPie(FPieRect, FRadius / 8);
    Pie(rect, pie.ValANG1, pie.ValANG2, pie.ValStartAngle, pie.ValSweepAngle, 0, 53);
  }
  if (!DonutMode()) return;
  // The slice under the mouse comes first; without one, the selected slice is described if it is
  // alone.
  TGraphValue* decrite = FHoverValue;
  if (!decrite) {
    int32_t selectionnees = 0;
    for (int32_t i = 0; i < FValues->Count(); ++i)
      if (FValues->Items(i)->ValSelected) {
        ++selectionnees;
        decrite = FValues->Items(i);
      }
    // Two selected slices or more leave no single one to describe.
    if (selectionnees != 1) decrite = nullptr;
  }
  if (!decrite) return;
  canevas.Pen.Width = 1;
  canevas.Pen.Style = TPenStyle::psSolid;
  canevas.Pen.Color = Couleur();
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = Couleur();
  // The hovered slice was drawn as a sector down to the centre, so the hole is painted again
  // before the text.
  Ellipse(AgrandiPie(FHoleRect, -(FRadius / 16)), 0, 53);
  QString valeur = Format(u"%.1f", {SansNaNPie(decrite->ValDouble)});
  QString description = SliceText(decrite);
  // The handler can rewrite both texts; by returning false it leaves the centre empty.
  if (OnValueDonut && !OnValueDonut(this, decrite, valeur, description)) return;
  TRect trou = FHoleRect;
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Font.Style = TFontStyles{TFontStyle::fsBold};
  canevas.Font.SetSize(24);
  canevas.Font.Color = decrite->ValColor;
  // The hole is split at mid-height: the value sits on the line, the description hangs under it
  // and may wrap.
  TRect haut{trou.Left, trou.Top, trou.Right, (trou.Top + trou.Bottom) / 2};
  canevas.DrawText(valeur, haut, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  canevas.Font.SetSize(12);
  canevas.Font.Color = clBlack;
  TRect bas{trou.Left, (trou.Top + trou.Bottom) / 2, trou.Right, trou.Bottom};
  canevas.DrawText(description, bas, DT_CENTER | DT_TOP | DT_WORDBREAK);
}

void TQzPieGraph::DrawModeIcons(const TRect& ABuffer) {
  ICanvas& canevas = GetCanvasDessin();
  TGardeCanevas garde(canevas);
  const int32_t s = ScaleDPI(16), m = ScaleDPI(4), d = ScaleDPI(2);
  const int32_t w = ABuffer.Width();
  // Both rectangles are kept for the mouse and the hints. Unscaled in a width of 300, the pie icon
  // covers 260 to 276 and the donut icon 280 to 296.
  FDonutIconRect = TRect{w - s - m, m, w - m, m + s};
  FPieIconRect = TRect{w - 2 * s - 2 * m, m, w - s - 2 * m, m + s};
  const TColor actif = SelectedColor;
  const auto icone = [&](const TRect& ARect, bool AActive, bool ADonut) {
    const TColor c = AActive ? actif : ArgentPie;
    canevas.Pen.Color = c;
    canevas.Pen.Width = 1;
    canevas.Brush.Style = TBrushStyle::bsClear;
    Ellipse(ARect, 0, 53);
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = c;
    Pie(ARect, QPoint(), QPoint(), -135, -70, 0, 53);
    if (ADonut) {
      // The same disc and sector, with a centre in the background colour to make the ring.
      canevas.Pen.Color = Couleur();
      canevas.Brush.Color = Couleur();
      Ellipse(AgrandiPie(ARect, -2 * d), 0, 53);
    }
    if (AActive) {
      TRect cadre = AgrandiPie(ARect, d);
      ++cadre.Right;
      ++cadre.Bottom;
      DessinerCadre(cadre, actif);
    }
  };
  icone(FPieIconRect, !DonutMode(), false);
  icone(FDonutIconRect, DonutMode(), true);
}

// ---- Mouse and keyboard

void TQzPieGraph::mouseMoveEvent(QMouseEvent* AEvenement) {
  TQzDoubleBufferedCtrl::mouseMoveEvent(AEvenement);
  const QPoint p = AEvenement->position().toPoint();
  // Over an icon the hover is left as it was: SetHover is not reached.
  if (ContientPie(FPieIconRect, p.x(), p.y()) || ContientPie(FDonutIconRect, p.x(), p.y())) {
    setCursor(Qt::PointingHandCursor);
    return;
  }
  unsetCursor();
  SetHover(ValueAtPoint(p.x(), p.y()));
}

void TQzPieGraph::mousePressEvent(QMouseEvent* AEvenement) {
  TQzDoubleBufferedCtrl::mousePressEvent(AEvenement);
  if (AEvenement->button() != Qt::LeftButton) return;
  setFocus();
  const QPoint p = AEvenement->position().toPoint();
  // The release compares its own position with this one to recognise a double click.
  FMouseDownPoint = p;
  if (ContientPie(FPieIconRect, p.x(), p.y()))
    SetDonutMode(false);
  else if (ContientPie(FDonutIconRect, p.x(), p.y()))
    SetDonutMode(true);
}

// Clicks are reported when the button comes up, so the slice is the one under the mouse at that
// moment.
void TQzPieGraph::mouseReleaseEvent(QMouseEvent* AEvenement) {
  TQzDoubleBufferedCtrl::mouseReleaseEvent(AEvenement);
  if (AEvenement->button() != Qt::LeftButton || (!OnValueClick && !OnValueDblClick)) return;
  const QPoint p = AEvenement->position().toPoint();
  TGraphValue* valeur = ValueAtPoint(p.x(), p.y());
  if (!valeur) return;
  // With no double click to wait for, timing does not matter. The test above ensures that
  // OnValueClick is set here.
  if (!OnValueDblClick) {
    OnValueClick(this, valeur, p.x(), p.y());
    return;
  }
  // A second click soon enough and near enough to the press of the first one.
  const QStyleHints* reglages = QGuiApplication::styleHints();
  const int64_t maintenant = Horloge().TickCount();
  const int32_t boite = reglages->mouseDoubleClickDistance();
  // Zero means that no first click is pending. With an interval of 400 ms, releases at 1000 and
  // 1300 make a double click if the mouse stayed near.
  if (FLastClickTime > 0 && maintenant - FLastClickTime <= reglages->mouseDoubleClickInterval() &&
      std::abs(p.x() - FMouseDownPoint.x()) <= boite && std::abs(p.y() - FMouseDownPoint.y()) <= boite) {
    // A third quick click thus starts a new pair.
    FLastClickTime = 0;
    OnValueDblClick(this, valeur, p.x(), p.y());
    return;
  }
  FLastClickTime = maintenant;
  // The first click of a double click is reported as a click too; a handler must allow for both
  // calls.
  if (OnValueClick) OnValueClick(this, valeur, p.x(), p.y());
}

// FMouseDownPoint keeps the first press, which is what the release compares with, and the mode
// icons do not react to this press.
void TQzPieGraph::mouseDoubleClickEvent(QMouseEvent* AEvenement) {
  // The second press of a double click: the double click itself comes at its release.
  TQzDoubleBufferedCtrl::mousePressEvent(AEvenement);
}

void TQzPieGraph::wheelEvent(QWheelEvent* AEvenement) {
  // With the rotation off, the event goes on to the base class.
  if (!WheelRotation) return TQzDoubleBufferedCtrl::wheelEvent(AEvenement);
  // Six degrees per event, turning over at the ends: 0 goes to 354 and 360 to 6.
  if (AEvenement->angleDelta().y() < 1)
    FStartAtAngle = FStartAtAngle <= 0 ? 354 : FStartAtAngle - 6;
  else
    FStartAtAngle = FStartAtAngle >= 360 ? 6 : FStartAtAngle + 6;
  const QPoint p = AEvenement->position().toPoint();
  Rafraichir();
  // The slices turned under a still mouse, so the hover is looked up with the new angle. The
  // redraw is already asked for, hence no SetHover.
  FHoverValue = ValueAtPoint(p.x(), p.y());
  AEvenement->accept();
}

void TQzPieGraph::keyPressEvent(QKeyEvent* AEvenement) {
  // Left goes forward in series order, Right back.
  if (AEvenement->key() == Qt::Key_Left) {
    SelectNext();
    return;
  }
  if (AEvenement->key() == Qt::Key_Right) {
    SelectPrevious();
    return;
  }
  TQzDoubleBufferedCtrl::keyPressEvent(AEvenement);
}

void TQzPieGraph::leaveEvent(QEvent* AEvenement) {
  TQzDoubleBufferedCtrl::leaveEvent(AEvenement);
  SetHover(nullptr);
}

bool TQzPieGraph::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ToolTip) {
    auto* aide = static_cast<QHelpEvent*>(AEvenement);
    const QString texte = ShowHint ? HintAuPoint(aide->pos()) : QString();
    // The application's hint window, as every control of the program shows its hints; the slice under the mouse
    // is asked again 100 ms later, and the hint goes after a second.
    if (texte.isEmpty())
      THintManager::Application().CacherHint(this);
    else
      THintManager::Application().MontrerHint(this, texte, aide->globalPos(), OptionsHintPie);
    // Handled here even without text, so that Qt's own tool tip does not come up as well.
    return true;
  }
  return TQzDoubleBufferedCtrl::event(AEvenement);
}

// ---- The legend

TQzPieLegend::TQzPieLegend(QWidget* AParent) : TQzDoubleBufferedCtrl(AParent) {
  SetCouleur(0xF8F8F8);
  resize(200, 200);
  setMouseTracking(true);
}

TQzPieLegend::~TQzPieLegend() {
  // A legend that took a pie by Assign is not that pie's legend: the pie keeps its own.
  if (FPieGraph && FPieGraph->FLegend == this) FPieGraph->FLegend = nullptr;
}

// As with the edges below, Actualiser follows, since another set of columns changes the legend's
// width.
void TQzPieLegend::SetColumns(TColonnesLegende AValeur) {
  FColumns = AValeur;
  Actualiser();
}

void TQzPieLegend::SetEdges(TBevelEdges AValeur) {
  FEdges = AValeur;
  Actualiser();
}

void TQzPieLegend::SetEdgeClr(TColor AValeur) {
  FEdgeClr = AValeur;
  Actualiser();
}

void TQzPieLegend::Assign(const QObject* ASource) {
  const auto* source = dynamic_cast<const TQzPieLegend*>(ASource);
  if (!source) throw EInvalidCast();
  if (source == this) return;
  FSizes = QSize();
  CopierAspect(*this, *source);
  Caption = source->Caption;
  ShowHint = source->ShowHint;
  SetEdges(source->FEdges);
  SetEdgeClr(source->FEdgeClr);
  // Set before SetColumns, whose Actualiser then measures the rows of this pie. The pie itself
  // still knows its former legend only.
  FPieGraph = source->FPieGraph;
  SetColumns(source->FColumns);
}

// Goes through the same handler as the slices' labels, so both can show the same wording.
QString TQzPieLegend::TexteNom(TGraphValue* AValue) const {
  QString texte = AValue->ValName;
  if (FPieGraph && FPieGraph->OnValueDrawTxtEvent) FPieGraph->OnValueDrawTxtEvent(FPieGraph, AValue, texte);
  return texte;
}

// AValue is null for the total, so the handler must accept a null value.
QString TQzPieLegend::TexteValeur(double AValeur, TGraphValue* AValue) const {
  QString texte = TexteNombrePie(AValeur, u"%.2f"_s, u"%d"_s);
  if (FPieGraph && FPieGraph->OnFormatColValEvent) FPieGraph->OnFormatColValEvent(FPieGraph, AValue, texte);
  return texte;
}

QString TQzPieLegend::TextePourcentage(double APourcent) { return TexteNombrePie(APourcent, u"%.2f%%"_s, u"%d%%"_s); }

// Builds the rows in three blocks: the slices drawn on their own, the bold "others" row followed
// by its grouped values, then the null values under a heading. The grouping flags come from the
// pie's last drawing.
std::vector<TQzPieLegend::TLigneLegende> TQzPieLegend::Lignes() const {
  std::vector<TLigneLegende> lignes;
  if (!FPieGraph) return lignes;
  TSerie* valeurs = FPieGraph->Values();
  const auto ligne = [&](TGraphValue* v, bool AGras, bool ACarre, bool AColonnes) {
    lignes.push_back({v, TexteNom(v), TexteValeur(v->ValDouble, v), TextePourcentage(v->ValPerCent), AGras, ACarre,
                      AColonnes});
  };
  const auto nulle = [](const TGraphValue* v) { return std::isnan(v->ValDouble) || v->ValDouble == 0; };
  for (int32_t i = 0; i < valeurs->Count(); ++i) {
    TGraphValue* v = valeurs->Items(i);
    if (v->ValPieInfo.ValGrouped) continue;
    // Null values stay among the others when both options ask for it; with DrawNullValues alone
    // they wait for the last block.
    if ((DrawNullValues && KeepNullValuesPosition) || !nulle(v)) ligne(v, false, true, true);
  }
  TGraphValue* autres = FPieGraph->OthersValue();
  if (!nulle(autres)) {
    ligne(autres, true, true, true);
    for (int32_t i = 0; i < valeurs->Count(); ++i) {
      TGraphValue* v = valeurs->Items(i);
      // Without square, as a grouped value has no slice of its own colour in the pie.
      if (v->ValPieInfo.ValGrouped && !nulle(v)) ligne(v, false, false, true);
    }
  }
  if (DrawNullValues && !KeepNullValuesPosition) {
    bool titre = false;
    for (int32_t i = 0; i < valeurs->Count(); ++i) {
      TGraphValue* v = valeurs->Items(i);
      if (!nulle(v)) continue;
      if (!titre) {
        // Written once, at the first null value found, so that no heading stands over nothing. Its
        // null Valeur marks it for Parcourir.
        lignes.push_back({nullptr, NullValuesLegend, {}, {}, true, false, false});
        titre = true;
      }
      ligne(v, false, true, true);
    }
  }
  return lignes;
}

// Measures and draws in one walk, so that the size computed and the picture cannot differ. Without
// canvas it still sets FSizes and the rows' rectangles.
void TQzPieLegend::Parcourir(ICanvas* ACanvas, int32_t ALargeur) {
  // Measured with the control's font when ACanvas is none.
  const QFontMetrics mesures(Police().VersQFont());
  QFont gras = Police().VersQFont();
  gras.setBold(true);
  const QFontMetrics mesuresGras(gras);
  const int32_t m = ScaleDPI(2), s = ScaleDPI(14);
  const QSize z(mesures.horizontalAdvance(u"0"_s), mesures.height());
  const std::vector<TLigneLegende> lignes = Lignes();
  // The columns start from the width of the "total" word and of a zero, then grow to the widest
  // row.
  int32_t carre = z.height(), nom = mesuresGras.horizontalAdvance(QzPieGraph_RS_LEGEND_TOTAL.Texte()), valeur = z.width(),
          pourcent = z.width();
  for (const TLigneLegende& l : lignes) {
    nom = std::max(nom, (l.Gras ? mesuresGras : mesures).horizontalAdvance(l.Nom));
    // Measured in bold because the values are written in bold.
    valeur = std::max(valeur, mesuresGras.horizontalAdvance(l.Valeur_));
    pourcent = std::max(pourcent, mesures.horizontalAdvance(l.Pourcentage));
  }
  const bool avecVal = FColumns.Contient(TColonneLegende::colVal);
  const bool avecPourcent = FColumns.Contient(TColonneLegende::colPercent);
  // The total is written in the value column: the column is as wide as it too.
  if (avecVal && FPieGraph && FPieGraph->Total() > 0)
    valeur = std::max(valeur, mesuresGras.horizontalAdvance(TexteValeur(FPieGraph->Total(), nullptr)));
  int32_t y = m, a = 0;
  if (!Caption.isEmpty()) {
    a = 2 * s + mesuresGras.horizontalAdvance(Caption);
    if (ACanvas && FPieGraph) {
      TGardeCanevas garde(*ACanvas);
      const int32_t x = (ALargeur - a) / 2;
      ACanvas->Brush.Style = TBrushStyle::bsSolid;
      ACanvas->Brush.Color = FPieGraph->TitleBkgColor;
      ACanvas->Pen.Color = FPieGraph->TitleBkgColor;
      ACanvas->Rectangle(x, m, x + a, z.height() + m);
      ACanvas->Font.Style = TFontStyles{TFontStyle::fsBold};
      ACanvas->Font.Color = FPieGraph->TitleTxtColor;
      ACanvas->Brush.Style = TBrushStyle::bsClear;
      ACanvas->TextOut(x + s, m, Caption);
    }
    // Two line heights: the title's own and a gap under it.
    y = 2 * z.height();
  }
  // With m = 2 and s = 14, columns of 14, 60, 30 and 40 give 144 + 10 + 28 = 182. A wider title
  // prevails.
  const int32_t largeurContenu =
      std::max(a, carre + nom + valeur + (avecPourcent ? pourcent + 5 * m : 4 * m) + 2 * s);
  const int32_t y0 = y;
  for (const TLigneLegende& l : lignes) {
    // A gap before the "Autres" row and before the null values' heading.
    if ((l.Gras && l.Valeur == FPieGraph->OthersValue()) || (l.Gras && !l.Valeur)) y += s / 2;
    int32_t x = m;
    // No width when measuring; ValeurAuPoint then counts one pixel until the next drawing sets the
    // real right side.
    TRect zone{0, y, 0, y};
    if (ACanvas) {
      TGardeCanevas garde(*ACanvas);
      if (l.Valeur) FPieGraph->SliceColors(*ACanvas, *l.Valeur);
      if (l.Carre && l.Valeur) {
        // A value without colour shows a hollow square.
        if (l.Valeur->ValColor == clNone) ACanvas->Brush.Style = TBrushStyle::bsClear;
        ACanvas->Rectangle(x, y, x + carre, y + z.height());
      }
      ACanvas->Font.Color = Police().Color;
      ACanvas->Font.Style = l.Gras ? TFontStyles{TFontStyle::fsBold} : TFontStyles{};
      ACanvas->Brush.Style = TBrushStyle::bsClear;
      // A row without square (a grouped value, the heading) keeps the square's place: its name and figures stay
      // in the columns of the other rows. Written from the left margin, its figures would stand a square to the
      // left of every other row's, out of their columns: a misleading table, mended.
      const int32_t xNom = x + carre + m;
      ACanvas->TextOut(xNom, y, l.Nom);
      x = xNom + nom + s;
      zone.Right = xNom + (l.Gras ? mesuresGras : mesures).horizontalAdvance(l.Nom);
      if (l.Colonnes) {
        if (avecVal) {
          ACanvas->Font.Style = TFontStyles{TFontStyle::fsBold};
          TRect r{x, y, x + valeur, y + z.height()};
          ACanvas->DrawText(l.Valeur_, r, DT_RIGHT | DT_SINGLELINE);
          zone.Right = x + valeur;
          x += valeur + s;
        }
        if (avecPourcent) {
          ACanvas->Font.Style = TFontStyles{};
          TRect r{x, y, x + pourcent, y + z.height()};
          ACanvas->DrawText(l.Pourcentage, r, DT_RIGHT | DT_SINGLELINE);
          zone.Right = x + pourcent;
        }
      }
    }
    zone.Bottom = y + z.height();
    // The heading has no value and the "others" row keeps no rectangle: neither reacts to the
    // mouse.
    if (l.Valeur && l.Valeur != FPieGraph->OthersValue()) l.Valeur->ValPieInfo.ValLgdRect = zone;
    y += z.height() + m;
  }
  if (avecVal) {
    y += s / 2;
    // A canvas is passed in by Dessiner, which does so only with a pie.
    if (ACanvas && FPieGraph->Total() > 0) {
      TGardeCanevas garde(*ACanvas);
      // The lines stand in the middle of the gaps. With m = 2, s = 14, a square of 14 and names of
      // 60, this one is at 85, between the names' end at 78 and the values at 92.
      const int32_t xLigne = carre + 2 * m + nom + s / 2;
      ACanvas->Pen.Color = ArgentPie;
      ACanvas->MoveTo(xLigne, y0);
      ACanvas->LineTo(xLigne, y);
      if (avecPourcent) {
        ACanvas->MoveTo(xLigne + s / 2 + valeur + s / 2, y0);
        ACanvas->LineTo(xLigne + s / 2 + valeur + s / 2, y);
      }
      ACanvas->Brush.Style = TBrushStyle::bsClear;
      ACanvas->Font.Color = clBlack;
      ACanvas->Font.Style = TFontStyles{TFontStyle::fsBold};
      TRect r{0, y, carre + 2 * m + nom, y + z.height()};
      ACanvas->DrawText(QzPieGraph_RS_LEGEND_TOTAL.Texte(), r, DT_RIGHT | DT_SINGLELINE);
      TRect v{xLigne + s / 2, y, xLigne + s / 2 + valeur, y + z.height()};
      ACanvas->DrawText(TexteValeur(FPieGraph->Total(), nullptr), v, DT_CENTER | DT_SINGLELINE);
    }
    // The total's row counts in the height even when the total is not written.
    FSizes = QSize(largeurContenu, y + z.height() + m);
  } else {
    FSizes = QSize(largeurContenu, y);
  }
  // Last, because the frame follows the FSizes just computed.
  if (ACanvas) DessinerBords(*ACanvas);
}

// Frames the content, not the whole control. Right and bottom are drawn one pixel inside, on the
// last column and row of that size.
void TQzPieLegend::DessinerBords(ICanvas& ACanvas) const {
  if (FEdges.EstVide()) return;
  TGardeCanevas garde(ACanvas);
  ACanvas.Pen.Color = FEdgeClr;
  const int32_t l = FSizes.width(), h = FSizes.height();
  const auto trait = [&](int32_t AX1, int32_t AY1, int32_t AX2, int32_t AY2) {
    ACanvas.MoveTo(AX1, AY1);
    ACanvas.LineTo(AX2, AY2);
  };
  if (FEdges.Contient(TBevelEdge::beLeft)) trait(0, 0, 0, h);
  if (FEdges.Contient(TBevelEdge::beTop)) trait(0, 0, l, 0);
  if (FEdges.Contient(TBevelEdge::beRight)) trait(l - 1, 0, l - 1, h);
  if (FEdges.Contient(TBevelEdge::beBottom)) trait(0, h - 1, l, h - 1);
}

void TQzPieLegend::Actualiser() {
  // The pie decides for both controls: its ShowHint replaces the legend's own at every refresh.
  if (FPieGraph) ShowHint = FPieGraph->ShowHint;
  if (AutoSize && Alignement != TAlign::alClient && FPieGraph) {
    Parcourir(nullptr, width());
    const int32_t zero = QFontMetrics(Police().VersQFont()).height();
    QSize taille = size();
    // A docked legend keeps the dimension its docking imposes, the width at top or bottom and the
    // height at left or right. The other one is the content plus a line of text: 182 by 90 with a
    // line of 14 gives 196 by 104.
    if (Alignement != TAlign::alTop && Alignement != TAlign::alBottom) taille.setWidth(zero + FSizes.width());
    if (Alignement != TAlign::alLeft && Alignement != TAlign::alRight) taille.setHeight(zero + FSizes.height());
    // An unchanged size causes no resize event.
    if (taille != size()) resize(taille);
  }
  Rafraichir();
}

void TQzPieLegend::Dessiner(int32_t ALargeur, int32_t AHauteur) {
  ICanvas& canevas = GetCanvasDessin();
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = Couleur();
  canevas.FillRect(TRect{0, 0, ALargeur, AHauteur});
  // Without a pie the legend is a plain background.
  if (FPieGraph) Parcourir(&canevas, ALargeur);
}

// Looks through the rectangles that Parcourir left in the values, so it answers for the rows of
// its last walk.
TGraphValue* TQzPieLegend::ValeurAuPoint(const QPoint& APoint) const {
  if (!FPieGraph) return nullptr;
  TSerie* valeurs = FPieGraph->Values();
  for (int32_t i = 0; i < valeurs->Count(); ++i) {
    TGraphValue* v = valeurs->Items(i);
    const TRect& r = v->ValPieInfo.ValLgdRect;
    if (APoint.y() >= r.Top && APoint.y() < r.Bottom && APoint.x() >= r.Left && APoint.x() < std::max(r.Right, r.Left + 1))
      return v;
  }
  return nullptr;
}

void TQzPieLegend::mouseMoveEvent(QMouseEvent* AEvenement) {
  TQzDoubleBufferedCtrl::mouseMoveEvent(AEvenement);
  // Lights up the slice of the row under the mouse; between rows the null result puts it out.
  if (FPieGraph) FPieGraph->SetHover(ValeurAuPoint(AEvenement->position().toPoint()));
}

void TQzPieLegend::leaveEvent(QEvent* AEvenement) {
  TQzDoubleBufferedCtrl::leaveEvent(AEvenement);
  if (FPieGraph) FPieGraph->SetHover(nullptr);
}

bool TQzPieLegend::event(QEvent* AEvenement) {
  if (AEvenement->type() == QEvent::ToolTip) {
    auto* aide = static_cast<QHelpEvent*>(AEvenement);
    TGraphValue* valeur = ValeurAuPoint(aide->pos());
    // The pie writes the text, so its OnValueHint handler applies to the legend too.
    const QString texte = ShowHint && FPieGraph && valeur ? FPieGraph->HintText(valeur) : QString();
    // The row under the mouse is asked again after 1.5 s, and the hint goes after a second.
    if (texte.isEmpty())
      THintManager::Application().CacherHint(this);
    else
      THintManager::Application().MontrerHint(this, texte, aide->globalPos(), OptionsHintLegende);
    return true;
  }
  return TQzDoubleBufferedCtrl::event(AEvenement);
}
