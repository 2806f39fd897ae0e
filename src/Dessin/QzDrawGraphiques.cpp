/*
 * Draws a chart of bar, point and band series and converts between values and pixels. DrawGraph
 * runs CalculerDisposition for the value range, ticks and graph rectangle, then fixes the abscissa
 * width, the visible range and the domains, and paints in layers. These steps pass their results
 * on through shared members, so their order matters. Painting stores a rectangle in the values,
 * which the label passes then read. The option records point back to the chart and have it
 * repainted when they change.
 */
#include "Dessin/QzDrawGraphiques.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/TexteCanevas.h"
#include "Plateforme/Format.h"
#include "Plateforme/TextesUtilisateur.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// The default title and axis names that a new TGraphStrings starts with.
ORQ_TEXTE(QzDrawGraphiques_RS_Titre, "TITRE")
ORQ_TEXTE(QzDrawGraphiques_RS_Abscisses, "ABSCISSES")
ORQ_TEXTE(QzDrawGraphiques_RS_Ordonnees, "ORDONNEES")

namespace {

// Stands for "no value seen yet" in the range search, where any real number would be a possible
// bound.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A value with its fraction by the format, a whole value without.
QString TexteNombre(double AValeur, const QString& AFormat) {
  // With the format "%.1f", 12.5 goes through that format while 12 is written without decimals.
  if (AValeur != std::trunc(AValeur)) return Format(AFormat, {AValeur});
  return Format(u"%.0f", {AValeur});
}

// The small font bar labels fall back to when the chart font does not fit.
constexpr auto NomPetitePolice = u"Small Fonts";

}  // namespace

// ---- Option records

void TBarSizes::Repeindre() {
  // A record without a chart just stores its values; there is nothing to redraw.
  if (FGraph) FGraph->Repeindre();
}

// The minimum is held at or below the maximum: with a maximum of 20, asking for 30 stores 20.
// While the chart is being read the value is stored as it comes, since the other bound may not
// have its final value yet.
void TBarSizes::SetMinSize(int32_t AValeur) {
  // A maximum of 0 is no maximum: it bounds nothing.
  FMin = !FGraph || FGraph->EnLecture() || FMax <= 0 ? AValeur : std::min(AValeur, FMax);
  Repeindre();
}

void TBarSizes::SetMaxSize(int32_t AValeur) {
  // The counterpart of SetMinSize: with a minimum of 10, asking for 5 stores 10. Zero or less is
  // stored unchanged and lifts the limit.
  FMax = !FGraph || FGraph->EnLecture() || AValeur <= 0 ? AValeur : std::max(AValeur, FMin);
  Repeindre();
}

void TBarSizes::SetBarSpace(int32_t AValeur) {
  FBarSpace = AValeur;
  Repeindre();
}

void TBarSizes::SetBarValueSpace(int32_t AValeur) {
  FBarValueSpace = AValeur;
  Repeindre();
}

void TBarSizes::SetMinMaxSize(int32_t AMin, int32_t AMax) {
  // One bound unchanged is still a change of the other.
  if ((AMin == FMin && AMax == FMax) || AMin > AMax) return;
  // Both bounds are written together, so neither is clamped against the other's old value as it
  // would be through the two separate setters.
  FMin = AMin;
  FMax = AMax;
  Repeindre();
}

// Copies the two bounds; the destination keeps its own spacings and its own chart.
void TBarSizes::AssignTo(TBarSizes& ADest) const {
  ADest.FMin = FMin;
  ADest.FMax = FMax;
  ADest.Repeindre();
}

TGraphColors::TGraphColors(TQzDrawGraphique* AGraph)
    : FGraph(AGraph),
      FCouleurs{0xC5C5C5, clBlack, 0xE47501, clHighlightText, clWhite, clWhite, 0x4B4B4B, clBlack, 0xE47501, 0xEDEDED} {}

// The index is used without a check, so it must be a valid TIndice. The default list in the
// constructor is positional and has to follow the order of that enumeration.
void TGraphColors::SetCouleur(TIndice AIndice, TColor ACouleur) {
  FCouleurs[AIndice] = ACouleur;
  if (FGraph) FGraph->Repeindre();
}

void TGraphColors::AssignTo(TGraphColors& ADest) const {
  // The colours are copied without the chart pointer, so it is the destination's chart that is
  // repainted.
  ADest.FCouleurs = FCouleurs;
  if (ADest.FGraph) ADest.FGraph->Repeindre();
}

TGraphStrings::TGraphStrings(TQzDrawGraphique* AGraph)
    : FGraph(AGraph),
      FTextes{QzDrawGraphiques_RS_Titre.Texte(), QzDrawGraphiques_RS_Abscisses.Texte(),
              QzDrawGraphiques_RS_Ordonnees.Texte(), QString()} {}

// The index is not checked here either. An empty text is meaningful: the layout reserves no room
// for an empty title or axis name, and nothing is drawn for it.
void TGraphStrings::SetTexte(TIndice AIndice, const QString& ATexte) {
  FTextes[AIndice] = ATexte;
  if (FGraph) FGraph->Repeindre();
}

void TGraphStrings::AssignTo(TGraphStrings& ADest) const {
  ADest.FTextes = FTextes;
  if (ADest.FGraph) ADest.FGraph->Repeindre();
}

void TGraphAxisOptions::Repeindre() {
  if (FGraph) FGraph->Repeindre();
}

void TGraphAxisOptions::SetAutoOrds(bool AValeur) {
  if (AValeur == FAutoOrds) return;
  FAutoOrds = AValeur;
  // The range is recomputed before the repaint. When the automatic mode is switched off, the
  // bounds last computed remain as the starting point for manual ones.
  if (FGraph) FGraph->ComputeOrdRange();
  Repeindre();
}

void TGraphAxisOptions::SetOrdDates(bool AValeur) {
  if (AValeur == FOrdDates) return;
  FOrdDates = AValeur;
  // The kind of ordinate changes how a range made of a single value is widened, so the bounds are
  // computed again.
  if (FGraph) FGraph->ComputeOrdRange();
  Repeindre();
}

void TGraphAxisOptions::SetDrawAbsLines(bool AValeur) {
  FDrawAbsLines = AValeur;
  Repeindre();
}

void TGraphAxisOptions::SetDrawOrdsLines(bool AValeur) {
  FDrawOrdsLines = AValeur;
  Repeindre();
}

void TGraphAxisOptions::SetAbsLabelOnAbsLine(bool AValeur) {
  FAbsLabelOnAbsLine = AValeur;
  Repeindre();
}

void TGraphAxisOptions::SetForceFullLabels(bool AValeur) {
  FForceFullLabels = AValeur;
  Repeindre();
}

void TGraphAxisOptions::SetNbMinOrdLines(int32_t AValeur) {
  // At least two lines are asked for and at most 50, whatever the caller gives: 1 becomes 2, 80
  // becomes 50.
  FNbMinOrdLines = std::clamp(AValeur, 2, 50);
  Repeindre();
}

void TGraphAxisOptions::SetPenWidth(int32_t AValeur) {
  // A width of at least 1 matters beyond the look: the layout and the axes use it as an offset in
  // pixels.
  FPenWidth = std::clamp(AValeur, 1, 8);
  Repeindre();
}

void TGraphAxisOptions::SetMinOrd(double AValeur) {
  // Keeps the minimum from passing the maximum: with a maximum of 100, asking for 150 stores 100.
  // During reading the value is taken as it is, so the order in which the two bounds arrive does
  // not matter.
  FMinOrd = !FGraph || FGraph->EnLecture() ? AValeur : std::min(AValeur, FMaxOrd);
  Repeindre();
}

void TGraphAxisOptions::SetMaxOrd(double AValeur) {
  // Mirrors SetMinOrd: a maximum below the minimum is raised to it, except during reading.
  FMaxOrd = !FGraph || FGraph->EnLecture() ? AValeur : std::max(AValeur, FMinOrd);
  Repeindre();
}

void TGraphAxisOptions::SetAbsLabelVAlignment(TVerticalAlignment AValeur) {
  FAbsLabelVAlignment = AValeur;
  Repeindre();
}

void TGraphAxisOptions::AssignTo(TGraphAxisOptions& ADest) const {
  // The assignment of the whole record also copies the chart pointer. Without saving and restoring
  // it, the destination would repaint and query the source's chart.
  TQzDrawGraphique* graphe = ADest.FGraph;
  ADest = *this;
  ADest.FGraph = graphe;
  ADest.Repeindre();
}

// The stored size is unscaled. It is converted at each call through the chart, and returned as
// stored when the record has none.
int32_t TGraphDrawOptions::DotSize() const { return FGraph ? FGraph->ScaleDPI(FDotSize) : FDotSize; }

void TGraphDrawOptions::Repeindre() {
  if (FGraph) FGraph->Repeindre();
}

// Copies the fields one by one, so the destination keeps its chart pointer, and a new option must
// be added here to be copied.
void TGraphDrawOptions::AssignTo(TGraphDrawOptions& ADest) const {
  ADest.FDotSize = FDotSize;
  ADest.FDrawAbsValues = FDrawAbsValues;
  ADest.FContrastedTxt = FContrastedTxt;
  ADest.FShowLegend = FShowLegend;
  ADest.FShowTarget = FShowTarget;
  ADest.FSelectionAbs = FSelectionAbs;
  ADest.FDrawLabels = FDrawLabels;
  ADest.FDrawValueBarStyle = FDrawValueBarStyle;
  ADest.FDrawValueDotStyle = FDrawValueDotStyle;
  ADest.FDrawBarStyle = FDrawBarStyle;
  ADest.FPointsCoteACote = FPointsCoteACote;
  ADest.Repeindre();
}

// ---- The chart

TQzDrawGraphique::TQzDrawGraphique(QWidget* AParent) : TQzDoubleBufferedCtrl(AParent) {
  SetCouleur(0xF8F8F8);
  Police().Style = TFontStyles{TFontStyle::fsBold};
  // The gaps are scaled once, at construction, and used afterwards as plain pixels.
  FRightGap = ::ScaleDPI(20);
  FBottomGap = ::ScaleDPI(10);
  FOverflowGap = ::ScaleDPI(8);
  FAbs0LabelGap = ::ScaleDPI(1);
}

TQzDrawGraphique::~TQzDrawGraphique() = default;

void TQzDrawGraphique::Repeindre() {
  // Nothing is refreshed while an update is open, which lets Assign change many options and redraw
  // at its end.
  if (!EnMiseAJour()) Rafraichir();
}

// These setters go through AssignTo rather than a plain assignment, so that each record stays tied
// to this chart.
void TQzDrawGraphique::SetGraphBarSizes(const TBarSizes& A) { A.AssignTo(FBarSizes); }
void TQzDrawGraphique::SetGraphColors(const TGraphColors& A) { A.AssignTo(FColors); }
void TQzDrawGraphique::SetGraphStrings(const TGraphStrings& A) { A.AssignTo(FStrings); }
void TQzDrawGraphique::SetGraphAxisOptions(const TGraphAxisOptions& A) { A.AssignTo(FAxisOptions); }
void TQzDrawGraphique::SetGraphDrawOptions(const TGraphDrawOptions& A) { A.AssignTo(FDrawOptions); }

TSerie* TQzDrawGraphique::AddSerie(const QString& AName, TColor AColor, uint8_t AKind) {
  auto serie = std::make_unique<TSerie>(true);
  serie->Nom = AName;
  serie->Couleur = AColor;
  serie->Genre = AKind;
  serie->EpaisseurTrait = 1;
  return AddSerie(std::move(serie));
}

// The chart's list takes ownership. The returned pointer is for filling in or changing the series
// and must not be deleted by the caller.
TSerie* TQzDrawGraphique::AddSerie(std::unique_ptr<TSerie> ASerie) {
  TSerie* serie = FSeries.Add(std::move(ASerie));
  Repeindre();
  return serie;
}

QList<TQzDrawGraphique::TAbscisse>& TQzDrawGraphique::GetAbscisses() {
  // The list is first extended to the longest series, so a caller can index an entry for each
  // value. The reference is to the member itself, and changes made through it do not trigger a
  // repaint.
  EnsureAbscisses();
  return FAbscisses;
}

void TQzDrawGraphique::Assign(const TQzDrawGraphique& ASource) {
  // The update bracket holds back the repaints that the setters and the AssignTo calls below would
  // each request.
  BeginUpdate();
  SetCouleur(ASource.Couleur());
  Police() = const_cast<TQzDrawGraphique&>(ASource).Police();
  setToolTipDuration(ASource.toolTipDuration());
  FSeries.Assign(ASource.FSeries);
  ASource.FBarSizes.AssignTo(FBarSizes);
  ASource.FColors.AssignTo(FColors);
  ASource.FStrings.AssignTo(FStrings);
  ASource.FAxisOptions.AssignTo(FAxisOptions);
  ASource.FDrawOptions.AssignTo(FDrawOptions);
  EndUpdate();
}

// Gives the drawing order: the bar series first, then the point series, so that points lie over
// bars. Within a kind the list's order is kept. Band series are left out, being handled by
// DrawBands and DrawBandLabels.
std::vector<TSerie*> TQzDrawGraphique::OrderedSeries() const {
  std::vector<TSerie*> series;
  for (uint8_t genre : {GenreSerieBarres, GenreSeriePoints})
    for (int32_t i = 0; i < FSeries.Count(); ++i)
      if (FSeries.Items(i)->Genre == genre) series.push_back(FSeries.Items(i));
  return series;
}

// The number of bars side by side in one abscissa. Stacked bars share one slot, and the result is
// at least 1 because the callers divide by it.
int32_t TQzDrawGraphique::BarSlotCount() const {
  if (FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition) return 1;
  int32_t n = 0;
  for (int32_t i = 0; i < FSeries.Count(); ++i) n += FSeries.Items(i)->Genre == GenreSerieBarres ? 1 : 0;
  return std::max(n, 1);
}

// The first hit in OrderedSeries order is returned, so a bar is found before a point that overlaps
// it, and bands are not searched. The right and bottom edges are excluded, so a position on the
// border of two adjoining rectangles matches one of them.
TGraphValue* TQzDrawGraphique::ValueAt(int32_t X, int32_t Y) {
  for (TSerie* serie : OrderedSeries())
    for (int32_t i = 0; i < serie->Count(); ++i) {
      TGraphValue* valeur = serie->Items(i);
      const TRect r = valeur->ValRectMin();
      if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return valeur;
    }
  return nullptr;
}

// ---- Layout

void TQzDrawGraphique::EnsureAbscisses() {
  // FAbsCount is the length of the longest series. FAbscisses only grows to reach it, so texts and
  // colours set for later abscissas survive when a series gets shorter.
  FAbsCount = 0;
  for (int32_t i = 0; i < FSeries.Count(); ++i) FAbsCount = std::max(FAbsCount, FSeries.Items(i)->Count());
  while (FAbscisses.size() < FAbsCount) FAbscisses.append(TAbscisse{});
}

// In automatic mode, finds the lowest and highest values of the series, or the highest stack when
// bars are stacked, and writes them into the axis options. In manual mode the caller's bounds are
// kept. ComputeScale may then adjust the automatic bounds to fit the ticks.
void TQzDrawGraphique::ComputeOrdRange() {
  TGraphAxisOptions& axes = FAxisOptions;
  const bool repartition = FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition;
  if (!axes.FAutoOrds) {
    // Stacks start from zero, so a manual minimum is replaced even here.
    if (repartition) axes.FMinOrd = 0;
    return;
  }
  FAbsCount = 0;
  for (int32_t i = 0; i < FSeries.Count(); ++i) FAbsCount = std::max(FAbsCount, FSeries.Items(i)->Count());
  double mini = NaN, maxi = NaN;
  // Holds the sum of the bar series for each abscissa. It gives the upper bound for stacks here
  // and the totals that StackTotalText writes.
  FAbsSums.fill(0, FAbsCount);
  for (int32_t s = 0; s < FSeries.Count(); ++s) {
    const TSerie* serie = FSeries.Items(s);
    if (serie->Genre != GenreSerieBarres) continue;
    for (int32_t i = 0; i < serie->Count(); ++i) FAbsSums[i] += serie->Items(i)->ValDoubleNoNan();
  }
  if (repartition) {
    // Only the maximum is searched; mini stays NaN and becomes 0 at the end, the foot of the
    // stacks.
    for (double somme : FAbsSums)
      if (std::isnan(maxi) || somme > maxi) maxi = somme;
  } else {
    for (int32_t s = 0; s < FSeries.Count(); ++s) {
      const TSerie* serie = FSeries.Items(s);
      for (int32_t i = 0; i < serie->Count(); ++i) {
        const double v = serie->Items(i)->ValDouble;
        if (std::isnan(v)) continue;
        if (std::isnan(maxi) || v > maxi) maxi = v;
        if (std::isnan(mini) || v < mini) mini = v;
      }
    }
    // A single distinct value would give a range of no height. A date such as 45000.25 becomes
    // 45000 to 45001; a number is widened by a tenth on both sides, so 50 gives 45 to 55. The
    // value 0 stays at 0 to 0.
    if (!std::isnan(mini) && !std::isnan(maxi) && mini == maxi) {
      if (axes.FOrdDates) {
        // One moment: its day.
        mini = std::floor(maxi);
        maxi = mini + 1;
      } else {
        mini = maxi - std::fabs(maxi) * 0.1;
        maxi = maxi + std::fabs(maxi) * 0.1;
      }
    }
  }
  // Without any usable value the range is 0 to 0, which ValueToY and YToValue handle separately to
  // avoid a division by zero.
  axes.FMinOrd = std::isnan(mini) ? 0 : mini;
  axes.FMaxOrd = std::isnan(maxi) ? 0 : maxi;
}

// Needs FTextHeight, because a sample as wide as the text is high stands before each name. With a
// text height of 14, a widest name of 60 and a gap of 20, the width is 94. The height is that of
// the names plus one pixel per series, before ClampLegendHeight cuts it.
void TQzDrawGraphique::ComputeLegendSize() {
  FLegendWidth = 0;
  FLegendHeight = 0;
  if (!FDrawOptions.ShowLegend()) return;
  ICanvas& canevas = GetCanvasDessin();
  for (int32_t i = 0; i < FSeries.Count(); ++i) {
    const QSize taille = canevas.TextExtent(FSeries.Items(i)->Nom);
    FLegendWidth = std::max(FLegendWidth, taille.width() + FTextHeight);
    FLegendHeight += taille.height() + 1;
  }
  FLegendWidth += FRightGap;
}

// Fills FOrdTicks and measures the widest tick label, from which ComputeGraphLeftRight derives the
// left margin. The bounds go in as local copies.
void TQzDrawGraphique::ComputeScale() {
  FOrdTicks.clear();
  double mini = FAxisOptions.FMinOrd, maxi = FAxisOptions.FMaxOrd;
  const bool graduee =
      FAxisOptions.FOrdDates
          ? CalculerGraduationsDates(mini, maxi, FOrdTicks, FAxisOptions.FNbMinOrdLines, FAxisOptions.FAutoOrds) > 0
          : CalculerGraduations(&FSeries, mini, maxi, FOrdTicks, FAxisOptions.FNbMinOrdLines, FAxisOptions.FAutoOrds);
  // The bounds that come back replace the stored ones in automatic mode alone; a manual range
  // stays as it was set.
  if (graduee && FAxisOptions.FAutoOrds) {
    FAxisOptions.FMinOrd = mini;
    FAxisOptions.FMaxOrd = maxi;
  }
  FOrdLabelWidth = 0;
  ICanvas& canevas = GetCanvasDessin();
  // Measured on the text returned by OrdLabelText, after any handler has changed it, so that
  // longer texts still get their room.
  for (double t : FOrdTicks) FOrdLabelWidth = std::max(FOrdLabelWidth, canevas.TextWidth(OrdLabelText(t)));
}

void TQzDrawGraphique::ComputeGraphTopBottom() {
  // One text height is kept free at the top, and one and a half more for a title: with a text
  // height of 14 the graph starts at 14, or at 35 with a title.
  int32_t haut = FTextHeight;
  if (!FStrings.Title().isEmpty()) haut += static_cast<int32_t>(1.5 * FTextHeight);
  int32_t bas = FBufferRect.Bottom;
  if (!FStrings.AbsString().isEmpty()) bas -= FTextHeight;
  FGraphRect.Top = haut;
  FGraphRect.Bottom = bas;
  // Must run before the test below, which reads FMinOrd, since the ticks may have moved that
  // bound.
  ComputeScale();
  // Abscissa labels need a line under the graph when aligned at the bottom, or when centred on a
  // zero line that is itself the bottom edge. With negative values the centred labels stand inside
  // the graph and need no extra room.
  const TVerticalAlignment alignement = FAxisOptions.AbsLabelVAlignment();
  if (FDrawOptions.DrawAbsValues() &&
      (alignement == TVerticalAlignment::taAlignBottom ||
       (alignement == TVerticalAlignment::taVerticalCenter && FAxisOptions.FMinOrd >= 0)))
    bas -= FTextHeight;
  // The plain gap is used when neither the axis name nor the labels have reserved anything.
  if (bas == FBufferRect.Bottom) bas -= FBottomGap;
  FGraphRect.Bottom = bas;
}

void TQzDrawGraphique::ClampLegendHeight() {
  // DrawLegend compares its position with this height to decide when to stop.
  if (FGraphRect.Top + FLegendHeight > FGraphRect.Bottom) FLegendHeight = FGraphRect.Height();
}

void TQzDrawGraphique::ComputeGraphLeftRight() {
  // Tick labels take their measured width plus one text height, or two when the turned axis name
  // stands to their left: with labels of 30 and a text height of 14, the graph starts at 44 or 58.
  FGraphLeft = FOrdLabelWidth + (FStrings.OrdString().isEmpty() ? 1 : 2) * FTextHeight;
  FGraphRect.Left = FGraphLeft;
  FGraphRect.Right = FBufferRect.Right - FRightGap;
  if (FDrawOptions.ShowLegend()) {
    FGraphRect.Right -= FLegendWidth;
  } else {
    for (int32_t i = 0; i < FSeries.Count(); ++i)
      if (FSeries.Items(i)->AvecMoyenne) {
        // Room for the mean's number, written to the right of the graph. It is reserved once,
        // however many series show a mean.
        FGraphRect.Right -= 2 * FRightGap;
        break;
      }
  }
  // Places the zero line: at the bottom when there are no negative values, at the top when there
  // are no positive ones, otherwise in proportion. With -20 to 80, a height of 200 and a bottom of
  // 250, the offset is -40 and the line is at 210.
  const double mini = FAxisOptions.FMinOrd, maxi = FAxisOptions.FMaxOrd;
  if (mini >= 0)
    FZeroY = FGraphRect.Bottom;
  else if (maxi <= 0)
    FZeroY = FGraphRect.Top;
  else
    FZeroY = FGraphRect.Bottom + static_cast<int32_t>(std::nearbyint(mini * FGraphRect.Height() / (maxi - mini)));
  // When the margins use up the whole control, the graph is reduced to an empty width, since the
  // later steps divide and compare with it.
  if (FGraphRect.Width() > FBufferRect.Width() || FGraphRect.Width() < 0) FGraphRect.Right = FGraphRect.Left;
}

// Finds the width of one abscissa from the graph's width, the number of abscissas and the bars
// side by side. With a width of 400, 5 abscissas, 2 bars, a pen of 1 and a spacing of 4, c is 70,
// a bar is 31 wide and the abscissa 71.
void TQzDrawGraphique::ComputeAbsWidth() {
  const int32_t w = FGraphRect.Width(), n = FAbsCount, s = BarSlotCount(), p = FAxisOptions.PenWidth();
  const int32_t b = FBarSizes.FBarSpace;
  FAbsWidth = w;
  if (n == 0) return;
  int32_t c = (w - 2 * p - 2 * n * b) / n - p;
  // Leaves at least one pixel per bar between the two spacings.
  c = std::max(s + 2 * b, c);
  int32_t barre = (c - 2 * b) / s;
  // The minimum may make the abscissas wider together than the graph; ComputeVisibleRange then
  // shows a part of them.
  if (FBarSizes.FMin > barre)
    barre = FBarSizes.FMin;
  else
    barre = std::max(1, barre);
  // Applied last, the maximum wins if the two bounds contradict each other.
  if (FBarSizes.FMax > 0) barre = std::min(barre, FBarSizes.FMax);
  FAbsWidth = 2 * b + s * barre + p;
  if (FAbsWidth > w) {
    FAbsWidth = w;
    // For this drawing only: the drawing gives the spacing back.
    if (w - 2 * b < s) FBarSizes.FBarSpace = (w - s) / 2;
  }
}

// Finds how many abscissas fit and which ones are shown from FFirstAbs on. k is the smallest
// number to leave out: with 10 abscissas of 50 and a width of 320, six fit and k is 4.
void TQzDrawGraphique::ComputeVisibleRange() {
  const int32_t n = FAbsCount;
  int32_t k = -1;
  for (int32_t i = 0; i < n; ++i)
    if (AbsToX(n - i) - FGraphRect.Left <= FGraphRect.Width()) {
      k = i;
      break;
    }
  if (k > 0) {
    // A first abscissa too far to the right is moved back until the window ends within the series.
    // In the same example, starting at 7 would end at 12, so the start goes back to 4 and the end
    // is 9.
    FLastAbs = n - k + FFirstAbs - 1;
    while (FLastAbs >= n && FFirstAbs > 0) {
      --FFirstAbs;
      FLastAbs = n - k + FFirstAbs - 1;
    }
    if (FLastAbs < n) {
      FVisibleAbsCount = FLastAbs - FFirstAbs + 1;
      return;
    }
  }
  // Reached when everything fits or there is no abscissa: the scroll position is reset, and for an
  // empty chart FLastAbs is -1, so the loops over the visible range do nothing.
  ShowScrollBar(false);
  FFirstAbs = 0;
  FLastAbs = n - 1;
  FVisibleAbsCount = n;
}

// Gives the values their horizontal extent for this drawing. It depends on FFirstAbs and
// FAbsWidth, so it has to run after ComputeVisibleRange.
void TQzDrawGraphique::AssignDomains() {
  const int32_t n = FAbsCount;
  if (n <= 0) return;
  for (int32_t s = 0; s < FSeries.Count(); ++s) {
    TSerie* serie = FSeries.Items(s);
    for (int32_t i = 0; i < serie->Count(); ++i) {
      TGraphValue* valeur = serie->Items(i);
      // Everything is cleared first, so values scrolled out to the left do not keep a position
      // from an earlier drawing.
      valeur->ValDomain = {};
      valeur->ValRect = {};
      if (i < FAbscisses.size()) FAbscisses[i].AbsDomain = {};
    }
  }
  const int32_t p = FAxisOptions.PenWidth();
  for (int32_t s = 0; s < FSeries.Count(); ++s) {
    TSerie* serie = FSeries.Items(s);
    for (int32_t i = FFirstAbs; i < n && i < serie->Count(); ++i) {
      // The domain ends one pixel after the width of the next line is taken off. With a left edge
      // of 58, a width of 71, a pen of 1 and no scrolling, abscissa 1 runs from 129 to 200.
      const TGraphValue::TDomain domaine{AbsToX(i, true), AbsToX(i + 1, true) - p + 1};
      serie->Items(i)->ValDomain = domaine;
      FAbscisses[i].AbsDomain = domaine;
    }
  }
}

// Does the part of the layout that does not depend on scrolling. The order is binding: the text
// height comes first because the legend and the margins use it, the range precedes the ticks, and
// the tick labels have to be measured before the left edge is known.
void TQzDrawGraphique::CalculerDisposition(const TRect& ABuffer) {
  FBufferRect = ABuffer;
  ICanvas& canevas = GetCanvasDessin();
  canevas.Font = Police();
  FTextHeight = canevas.TextHeight(u"0"_s);
  EnsureAbscisses();
  ComputeOrdRange();
  ComputeLegendSize();
  ComputeGraphTopBottom();
  ClampLegendHeight();
  ComputeGraphLeftRight();
}

// ---- Mappings

int32_t TQzDrawGraphique::AbsToX(int32_t AAbs, bool ARelatif) const {
  // Before a layout, or without values, each position falls on the left edge.
  if (FAbsCount <= 0 || FAbsWidth <= 0) return FGraphLeft;
  if (ARelatif) AAbs -= FFirstAbs;
  // Positions before the first visible abscissa are held at the left edge instead of going into
  // the margin. With a left edge of 58, a width of 71 and FFirstAbs 2, the relative position of 4
  // is 200.
  return std::max(0, AAbs) * FAbsWidth + FGraphLeft;
}

// The inverse of the relative AbsToX, with a fraction for positions inside an abscissa: with the
// same 58, 71 and FFirstAbs 2, an X of 200 gives 4. An X in the left margin gives less than
// FFirstAbs, so the caller has to check the range.
double TQzDrawGraphique::XToAbs(int32_t X) const {
  if (X <= 0 || FAbsCount <= 0) return 0;
  const int32_t diviseur = AbsToX(FAbsCount) - FGraphLeft;
  if (diviseur == 0) return 0;
  return static_cast<double>(FAbsCount) * (AbsToX(FFirstAbs) + X - 2 * FGraphLeft) / diviseur;
}

// Scales a value on its side of the zero line. With -20 to 80, a top of 50, a bottom of 250 and
// zero at 210, the value 40 gives 130 and -10 gives 230. When the range does not cross zero, the
// distance is counted from the bound nearest to zero: with 10 to 60 and zero at 250, 35 gives 150.
int32_t TQzDrawGraphique::ValueToY(double AValeur, bool ALimiter) const {
  const double mini = FAxisOptions.FMinOrd, maxi = FAxisOptions.FMaxOrd;
  // An empty range would divide by zero, and a missing value has no position; both get the zero
  // line.
  if (maxi == mini || std::isnan(AValeur)) return FZeroY;
  const int32_t haut = FGraphRect.Top, bas = FGraphRect.Bottom;
  const bool autourDeZero = maxi > 0 && 0 > mini;
  int32_t y = FZeroY;
  if (AValeur < 0) {
    if (mini != 0 && bas >= FZeroY)
      y = FZeroY + static_cast<int32_t>(autourDeZero ? (bas - FZeroY) * AValeur / mini
                                                     : (bas - FZeroY) * (AValeur - maxi) / (mini - maxi));
    // The limit acts on the far side alone: the bottom for negative values, the top for the
    // others.
    if (ALimiter) y = std::min(y, bas);
  } else {
    if (maxi != 0 && FZeroY >= haut)
      y = FZeroY - static_cast<int32_t>(autourDeZero ? (FZeroY - haut) * AValeur / maxi
                                                     : (FZeroY - haut) * (AValeur - mini) / (maxi - mini));
    if (ALimiter) y = std::max(y, haut);
  }
  return y;
}

// Inverse of ValueToY, with the same three cases. In the range -20 to 80 with zero at 210 and the
// top at 50, a Y of 130 gives 80 * 80 / 160, which is 40.
double TQzDrawGraphique::YToValue(int32_t Y) const {
  const double mini = FAxisOptions.FMinOrd, maxi = FAxisOptions.FMaxOrd;
  if (Y <= 0 || maxi == mini) return 0;
  if (maxi > 0 && 0 > mini) {
    if (Y < FZeroY) {
      const int32_t d = FZeroY - ValueToY(maxi);
      // A side of no height in pixels gives 0 instead of a division by zero.
      return d == 0 ? 0 : maxi * (FZeroY - Y) / d;
    }
    const int32_t d = ValueToY(mini) - FZeroY;
    return d == 0 ? 0 : mini * (Y - FZeroY) / d;
  }
  const int32_t d = ValueToY(mini) - ValueToY(maxi);
  if (d == 0) return 0;
  if (maxi > 0 && mini >= 0) return (maxi - mini) * (FZeroY - Y) / d + mini;
  return (mini - maxi) * (Y - FZeroY) / d + maxi;
}

// ---- Texts

TColor TQzDrawGraphique::CouleurTexte(TColor ACouleur) const {
  // clNone means "no colour of its own" and becomes the chart's text colour.
  return ACouleur == clNone ? FColors.GraphTxtColor() : ACouleur;
}

void TQzDrawGraphique::DrawGraphText(int32_t X, int32_t Y, const QString& ATexte, TColor ACouleur, TColor AFond) {
  ICanvas& canevas = GetCanvasDessin();
  // The brush is put back at the end, so a caller may draw text between two fills. The font colour
  // is not restored.
  const TPinceauCanevas pinceau = canevas.Brush;
  if (AFond == clNone) {
    canevas.Brush.Style = TBrushStyle::bsClear;
  } else {
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = AFond;
  }
  const TColor couleur = CouleurTexte(ACouleur);
  canevas.Font.Color = couleur;
  if (FDrawOptions.ContrastedTxt()) {
    // The outlined text gets its background filled separately, over the size of the text.
    if (AFond != clNone) canevas.FillRect(TRect{X, Y, X + canevas.TextWidth(ATexte), Y + canevas.TextHeight(ATexte)});
    TextOutDetoure(canevas, X, Y, ATexte, couleur, CouleurTexteLisible(couleur));
  } else {
    canevas.TextOut(X, Y, ATexte);
  }
  canevas.Brush = pinceau;
}

// Moves the text around its anchor. Horizontally, 1 ends it two pixels before X, 2 centres it and
// 0 starts it at X; vertically, 0 puts it above Y, 1 below and 2 centres it. A text of 30 by 14
// anchored at 100, 50 with modes 1 and 2 starts at 68, 43.
void TQzDrawGraphique::DrawGraphTextAt(int32_t X, int32_t Y, const QString& ATexte, int32_t AModeH, int32_t AModeV,
                                       TColor ACouleur, TColor AFond) {
  ICanvas& canevas = GetCanvasDessin();
  canevas.Font.Color = CouleurTexte(ACouleur);
  const QSize taille = canevas.TextExtent(ATexte);
  if (AModeH == 1) X -= taille.width() + 2;
  if (AModeH == 2) X -= taille.width() / 2;
  if (AModeV == 0) Y -= taille.height() + 1;
  if (AModeV == 1) Y += 1;
  if (AModeV == 2) Y -= taille.height() / 2;
  DrawGraphText(X, Y, ATexte, ACouleur, AFond);
}

void TQzDrawGraphique::DrawGraphTextEllipsis(int32_t X, int32_t Y, int32_t ALargeurMax, const QString& ATexte,
                                             TColor ACouleur) {
  ICanvas& canevas = GetCanvasDessin();
  const QString points = u"..."_s;
  // The dots are tested first, so where they do not fit nothing is drawn, even if a very short
  // text would have fitted.
  if (canevas.TextWidth(points) >= ALargeurMax) return;
  if (canevas.TextWidth(ATexte) <= ALargeurMax) {
    DrawGraphText(X, Y, ATexte, ACouleur, clNone);
    return;
  }
  // First shortens the text to the width without the dots, then goes on until the dots fit too. If
  // no character is left, nothing is drawn.
  qsizetype n = ATexte.size();
  while (n > 1 && canevas.TextWidth(ATexte.left(n)) > ALargeurMax) --n;
  while (n >= 1 && canevas.TextWidth(ATexte.left(n) + points) > ALargeurMax) --n;
  if (n < 1) return;
  DrawGraphText(X, Y, ATexte.left(n) + points, ACouleur, clNone);
}

void TQzDrawGraphique::DrawRotatedText(const TRect& ARect, int32_t AAngle, const QString& ATexte, TColor ACouleur) {
  ICanvas& canevas = GetCanvasDessin();
  // Restored at the end, or the texts that follow would be turned as well. The angle is in tenths
  // of a degree: 900 reads upwards from the lower left corner, -900 downwards from the upper
  // right.
  const TPoliceCanevas police = canevas.Font;
  canevas.Font.Orientation = AAngle;
  // Turned, the text runs along the rectangle's height from its origin corner.
  if (AAngle > 0)
    DrawGraphTextEllipsis(ARect.Left, ARect.Bottom, ARect.Height(), ATexte, ACouleur);
  else
    DrawGraphTextEllipsis(ARect.Right, ARect.Top, ARect.Height(), ATexte, ACouleur);
  canevas.Font = police;
}

QSize TQzDrawGraphique::RotatedTextExtent(const QString& ATexte) {
  // Turned by a quarter, the text's width runs down and its height across.
  const QSize taille = GetCanvasDessin().TextExtent(ATexte);
  // The sizes are those of the unturned text: callers use the width as the length along the
  // vertical and the height as the thickness across.
  return {taille.width(), taille.height()};
}

// Called once to measure the margin and again to draw. A handler has to give the same text for the
// same value, or the label will not match the room reserved for it.
QString TQzDrawGraphique::OrdLabelText(double AValeur) {
  QString texte = FloatToStr(AValeur);
  if (OnOrdTxtEvt) OnOrdTxtEvt(this, AValeur, texte);
  return texte;
}

// AAbs counts from 1, so label 1 comes from FAbscisses[0]. An empty text is replaced by the
// number; a handler that empties it again suppresses the label, as DrawAbscisses skips empty
// texts.
QString TQzDrawGraphique::AbsLabelText(int32_t AAbs) {
  QString texte;
  if (AAbs >= 1 && AAbs <= FAbscisses.size()) texte = FAbscisses[AAbs - 1].AbsText;
  if (texte.isEmpty()) texte = QString::number(AAbs);
  if (OnAbsTxtEvt) OnAbsTxtEvt(this, AAbs, texte);
  return texte;
}

// Builds the label of a value for a horizontal or a turned text. A bar shows its number when the
// text is horizontal or the bar style is vertical, a point unless its style is dvsNot. The name is
// added for points and for turned texts: "Nord" and 12.5 give "Nord - [12.5]", or two lines when
// bars are stacked.
QString TQzDrawGraphique::ValueText(TGraphValue* AValeur, const QString& AFormat, TypeTextPosition AMode) {
  QString texte;
  const double v = AValeur->ValDouble;
  if (!std::isnan(v)) {
    const TSerie* serie = AValeur->Serie();
    const bool barre = serie && serie->Genre == GenreSerieBarres;
    const bool point = serie && serie->Genre == GenreSeriePoints;
    QString nombre;
    if ((barre && (FDrawOptions.DrawValueBarStyle() == TDrawValueStyle::dvsVertical ||
                   AMode == TypeTextPosition::tpHorizontal)) ||
        (point && FDrawOptions.DrawValueDotStyle() != TDrawValueStyle::dvsNot))
      nombre = TexteNombre(v, AFormat);
    texte = nombre;
    if (FDrawOptions.DrawLabels() && !AValeur->ValName.isEmpty() && (point || AMode == TypeTextPosition::tpVertical)) {
      if (nombre.isEmpty())
        texte = AValeur->ValName;
      else if (FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition)
        texte = AValeur->ValName + u"\r\n"_s + nombre;
      else
        texte = Format(u"%s - [%s]", {AValeur->ValName, nombre});
    }
  }
  // Also called for a missing value, with an empty text that the handler may fill.
  if (OnValTxtEvt) OnValTxtEvt(this, AValeur, AMode, texte);
  return texte;
}

QString TQzDrawGraphique::StackTotalText(TGraphValue* AValeur, const QString& AFormat) {
  QString texte;
  const int32_t i = AValeur->Id();
  // The value's index selects the sum of its abscissa; outside the list the text stays empty. The
  // handler receives the value, not the total, and sees the total through the text.
  if (i >= 0 && i < FAbsSums.size()) texte = TexteNombre(FAbsSums[i], AFormat);
  if (OnValTxtEvt) OnValTxtEvt(this, AValeur, TypeTextPosition::tpHorizontal, texte);
  return texte;
}

// ---- Drawing

void TQzDrawGraphique::Dessiner(int32_t ALargeur, int32_t AHauteur) { DrawGraph(TRect{0, 0, ALargeur, AHauteur}); }

// Runs the action on the visible values of one series. The end is limited by the series' own
// length too, since series may be shorter than FAbsCount.
template <class F>
void TQzDrawGraphique::PourValeursVisibles(TSerie* ASerie, F AAction) {
  const int32_t fin = std::min(FLastAbs, ASerie->Count() - 1);
  for (int32_t i = FFirstAbs; i <= fin; ++i) AAction(ASerie->Items(i), i);
}

void TQzDrawGraphique::DrawGraph(const TRect& ABuffer) {
  ICanvas& canevas = GetCanvasDessin();
  // Kept because ComputeAbsWidth may reduce the spacing; DrawSeries works with the reduced one,
  // and it is given back after the series are drawn.
  const int32_t espacement = FBarSizes.FBarSpace;
  CalculerDisposition(ABuffer);
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = FColors.GraphBkgClr();
  canevas.FillRect(FGraphRect);
  ComputeAbsWidth();
  // On a metafile the visible range is not recomputed: the drawing uses FFirstAbs and FLastAbs as
  // they stand.
  if (!DessinSurMetafile()) ComputeVisibleRange();
  AssignDomains();
  // The abscissa backgrounds come before the bands, lines and series so that they lie under them.
  for (const TAbscisse& abscisse : std::as_const(FAbscisses)) {
    if (abscisse.AbsBkgBrushColor == clNone || abscisse.AbsDomain.X2 <= abscisse.AbsDomain.X1) continue;
    canevas.Brush.Color = abscisse.AbsBkgBrushColor;
    canevas.FillRect(TRect{abscisse.AbsDomain.X1, FGraphRect.Top, abscisse.AbsDomain.X2, FGraphRect.Bottom});
  }
  DrawBands();
  DrawAbscisses();
  // Full lines go under the series; short tick marks are drawn after them instead, so the bars do
  // not cover them.
  if (FAxisOptions.DrawOrdsLines()) DrawOrdinates();
  DrawSeries();
  DrawBandLabels();
  if (!FAxisOptions.DrawOrdsLines()) DrawOrdinates();
  // The graph is cut at the end of the last visible abscissa and the rest is painted in the
  // control's colour: with a left edge of 58 and 5 abscissas of 71, it ends at 413. Later steps
  // place the axes, the legend and the means from this new edge.
  const int32_t x = AbsToX(FLastAbs + 1, true);
  if (x < FGraphRect.Right) {
    FGraphRect.Right = x;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = Couleur();
    canevas.FillRect(TRect{x + 1, FGraphRect.Top, FBufferRect.Right, FGraphRect.Bottom + 1});
  }
  // Runs before the axes, the legend, the means and the title, which are therefore drawn over
  // whatever it paints.
  AfterDraw();
  FBarSizes.FBarSpace = espacement;
  // The axes.
  canevas.Pen.Color = FColors.AxisColor();
  canevas.Pen.Width = FAxisOptions.PenWidth();
  canevas.Pen.Style = TPenStyle::psSolid;
  // The relative position of 0 is the left edge, even when the chart is scrolled.
  const int32_t x0 = AbsToX(0, true);
  if (x0 <= FGraphRect.Right) {
    MoveTo(x0, ValueToY(FAxisOptions.FMinOrd));
    LineTo(x0, ValueToY(FAxisOptions.FMaxOrd));
  }
  const int32_t y0 = ValueToY(0);
  MoveTo(FGraphLeft + FAxisOptions.PenWidth(), y0);
  LineTo(FGraphRect.Right, y0);
  canevas.Pen.Width = 1;
  DrawLegend();
  DrawMeans();
  DrawTitle();
}

void TQzDrawGraphique::DrawVerticalLine(int32_t AAbs, TColor ACouleur, TPenStyle AStyle) {
  const int32_t x = AbsToX(AAbs, true);
  // A line beyond the last visible abscissa would fall into the legend or the margin.
  if (x > FGraphRect.Right) return;
  ICanvas& canevas = GetCanvasDessin();
  canevas.Pen.Width = FAxisOptions.PenWidth();
  canevas.Pen.Style = AStyle;
  if (AStyle == TPenStyle::psDot) canevas.Brush.Color = Couleur();
  canevas.Pen.Color = ACouleur == clNone ? FColors.AbsColor() : ACouleur;
  MoveTo(x, ValueToY(FAxisOptions.FMinOrd));
  LineTo(x, ValueToY(FAxisOptions.FMaxOrd));
  // Leaves a solid pen in the axis colour, so a dotted style does not spread to the next lines.
  canevas.Pen.Style = TPenStyle::psSolid;
  canevas.Pen.Color = FColors.AxisColor();
}

void TQzDrawGraphique::DrawHorizontalLine(double AValeur, TColor ACouleur, TPenStyle AStyle) {
  const int32_t y = ValueToY(AValeur);
  ICanvas& canevas = GetCanvasDessin();
  canevas.Pen.Width = FAxisOptions.PenWidth();
  canevas.Pen.Style = AStyle;
  if (AStyle == TPenStyle::psDot) canevas.Brush.Color = Couleur();
  canevas.Pen.Color = ACouleur == clNone ? FColors.OrdsColor() : ACouleur;
  // Starts after the vertical axis, so that the line does not paint over it.
  MoveTo(FGraphLeft + FAxisOptions.PenWidth(), y);
  LineTo(FGraphRect.Right, y);
  canevas.Pen.Style = TPenStyle::psSolid;
  canevas.Pen.Color = FColors.AxisColor();
}

void TQzDrawGraphique::DrawAbscisses() {
  ICanvas& canevas = GetCanvasDessin();
  // a is both the right-hand limit of an abscissa and its number counted from 1. With FFirstAbs 0
  // and FLastAbs 4 the loop draws lines and labels 1 to 5.
  for (int32_t a = FFirstAbs + 1; a <= FLastAbs + 1; ++a) {
    if (FAxisOptions.DrawAbsLines()) {
      DrawVerticalLine(a, FColors.AbsColor(), TPenStyle::psSolid);
    } else if (FDrawOptions.DrawAbsValues()) {
      const int32_t x = AbsToX(a, true);
      if (x <= FGraphRect.Right) {
        canevas.Pen.Color = FColors.AxisColor();
        canevas.Pen.Width = FAxisOptions.PenWidth();
        // Without full lines, a mark of 5 pixels hangs from the zero line.
        MoveTo(x, FZeroY);
        LineTo(x, FZeroY + 5);
      }
    }
    if (FDrawOptions.DrawAbsValues()) {
      const QString texte = AbsLabelText(a);
      if (!texte.isEmpty()) DrawAbsLabel(a, texte);
    }
  }
  // The text at the origin belongs to the left axis and disappears as soon as the chart is
  // scrolled.
  if (!FStrings.Abs0String().isEmpty() && FDrawOptions.DrawAbsValues() && FAxisOptions.AbsLabelOnAbsLine() &&
      FFirstAbs == 0)
    DrawAbsLabel(0, FStrings.Abs0String());
}

void TQzDrawGraphique::DrawAbsLabel(int32_t AAbs, const QString& ATexte) {
  ICanvas& canevas = GetCanvasDessin();
  int32_t y = FGraphRect.Bottom;
  switch (FAxisOptions.AbsLabelVAlignment()) {
    case TVerticalAlignment::taAlignTop: y = FGraphRect.Top - FTextHeight; break;
    case TVerticalAlignment::taAlignBottom: y = FGraphRect.Bottom; break;
    case TVerticalAlignment::taVerticalCenter: y = FZeroY; break;
  }
  canevas.Font.Color = FColors.GraphTxtColor();
  canevas.Brush.Style = TBrushStyle::bsClear;
  // The box is two text lines high, enough for one word break.
  TRect boite{0, y, 0, y + 2 * FTextHeight};
  uint32_t format = DT_WORDBREAK | DT_NOPREFIX;
  if (AAbs == 0) {
    boite.Left = FGraphRect.Left + FAxisOptions.PenWidth() + FAbs0LabelGap;
    boite.Right = boite.Left + AbsToX(1, true);
  } else if (FAxisOptions.AbsLabelOnAbsLine()) {
    // The label starts at the line and has the width of one abscissa.
    boite.Left = AbsToX(AAbs, true);
    boite.Right = boite.Left + AbsToX(AAbs, true) - AbsToX(AAbs - 1, true);
  } else {
    // The label is centred between the two lines that limit its abscissa.
    boite.Left = AbsToX(AAbs - 1, true);
    boite.Right = AbsToX(AAbs, true);
    format |= DT_CENTER;
  }
  // This first call writes the text and returns its height, which the frame below needs.
  const int32_t hauteur = canevas.DrawText(ATexte, boite, format);
  // Frames are for centred labels with an entry in FAbscisses; the origin label and labels placed
  // on the lines get none.
  if (AAbs == 0 || FAxisOptions.AbsLabelOnAbsLine() || AAbs > FAbscisses.size()) return;
  const TAbscisse& abscisse = FAbscisses[AAbs - 1];
  if (abscisse.AbsPenClr == clNone && abscisse.AbsLblBrushColor == clNone) return;
  TRect cadre = boite;
  // The frame follows the height of the text, without exceeding the two lines of the box.
  cadre.Bottom = cadre.Top + std::min(boite.Height(), hauteur);
  const TColor couleurCadre = abscisse.AbsPenClr != clNone ? abscisse.AbsPenClr : abscisse.AbsLblBrushColor;
  if (abscisse.AbsLblBrushColor == clNone) {
    canevas.Pen.Color = couleurCadre;
    canevas.Pen.Style = abscisse.AbsPenStyle;
    canevas.Brush.Style = TBrushStyle::bsClear;
    canevas.Rectangle(cadre.Left, cadre.Top, cadre.Right, cadre.Bottom);
    canevas.Pen.Style = TPenStyle::psSolid;
  } else {
    RemplirTransparent(canevas, 100, cadre, couleurCadre, abscisse.AbsLblBrushColor);
  }
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Font.Color = FColors.GraphTxtColor();
  // Written a second time, because the fill has covered the first text.
  canevas.DrawText(ATexte, boite, format);
}

void TQzDrawGraphique::DrawOrdinates() {
  ICanvas& canevas = GetCanvasDessin();
  for (double t : std::as_const(FOrdTicks)) {
    const int32_t y = ValueToY(t);
    // With manual bounds, ticks may lie outside the graph; they would be drawn over the title or
    // the labels.
    if (y < FGraphRect.Top || y > FGraphRect.Bottom) continue;
    // Zero gets a full line in the axis colour even when the other ticks are short marks.
    if (t == 0) {
      DrawHorizontalLine(t, FColors.AxisColor(), TPenStyle::psSolid);
    } else if (FAxisOptions.DrawOrdsLines()) {
      DrawHorizontalLine(t, FColors.OrdsColor(), TPenStyle::psSolid);
    } else {
      canevas.Pen.Color = FColors.AxisColor();
      canevas.Pen.Width = FAxisOptions.PenWidth();
      MoveTo(FGraphLeft + FAxisOptions.PenWidth(), y);
      LineTo(FGraphLeft + 5, y);
    }
    DrawGraphTextAt(FGraphLeft, y, OrdLabelText(t), 1, 2, clNone, clNone);
  }
  if (!FStrings.OrdString().isEmpty()) {
    const QSize taille = RotatedTextExtent(FStrings.OrdString());
    // Centres the turned name on the graph's height: with a height of 200 and a text 80 long, it
    // begins 60 below the top.
    const int32_t haut = (FGraphRect.Height() - taille.width()) / 2 + FGraphRect.Top;
    DrawRotatedText(TRect{0, haut, taille.height(), haut + taille.width()}, 900, FStrings.OrdString(),
                    FColors.GraphTxtColor());
  }
  if (!FStrings.AbsString().isEmpty()) {
    const QSize taille = canevas.TextExtent(FStrings.AbsString());
    // Centred under the graph, and one line lower when the abscissa labels occupy the first line.
    DrawGraphText((FGraphRect.Width() - taille.width()) / 2 + FGraphLeft,
                  FDrawOptions.DrawAbsValues() ? FGraphRect.Bottom + taille.height() : FGraphRect.Bottom,
                  FStrings.AbsString(), FColors.GraphTxtColor(), clNone);
  }
}

// Draws the band series, which fill the whole width of an abscissa, under the bars and points.
// Their rectangles are kept in ValRect for DrawBandLabels.
void TQzDrawGraphique::DrawBands() {
  if (FAbsCount <= 0) return;
  std::vector<TSerie*> bandes;
  for (int32_t s = 0; s < FSeries.Count(); ++s)
    if (FSeries.Items(s)->Genre == GenreSerieBandes) bandes.push_back(FSeries.Items(s));
  if (bandes.empty()) return;
  const int32_t nb = static_cast<int32_t>(bandes.size());
  for (int32_t j = FFirstAbs; j <= FLastAbs; ++j) {
    std::vector<TGraphValue*> valeurs;
    for (int32_t k = 0; k < nb; ++k) {
      TSerie* serie = bandes[static_cast<size_t>(k)];
      if (j >= serie->Count()) continue;
      TGraphValue* valeur = serie->Items(j);
      const double v = valeur->ValDouble;
      if (std::isnan(v)) continue;
      // The domain is divided among the band series and the last one takes the remainder: 58 to
      // 129 for two series gives 58 to 93 and 93 to 129. A missing value leaves its part empty.
      const int32_t w = (valeur->ValDomain.X2 - valeur->ValDomain.X1) / nb;
      TRect& r = valeur->ValRect;
      r.Left = valeur->ValDomain.X1 + k * w;
      r.Right = k == nb - 1 ? valeur->ValDomain.X2 : valeur->ValDomain.X1 + (k + 1) * w;
      if (v >= 0) {
        r.Top = ValueToY(v);
        // One pixel past the zero line, since the bottom edge of a filled rectangle is not
        // painted.
        r.Bottom = FZeroY + 1;
      } else {
        r.Top = FZeroY;
        r.Bottom = ValueToY(v);
      }
      valeurs.push_back(valeur);
    }
    // The larger first: smaller bands lie over them.
    std::stable_sort(valeurs.begin(), valeurs.end(),
                     [](const TGraphValue* a, const TGraphValue* b) { return ComparerValeursGraph(*a, *b) > 0; });
    for (TGraphValue* valeur : valeurs) DrawValue(valeur);
  }
}

// Runs after DrawSeries so that bars and points do not hide the numbers. It reads the rectangles
// that DrawBands stored.
void TQzDrawGraphique::DrawBandLabels() {
  ICanvas& canevas = GetCanvasDessin();
  const TPoliceCanevas police = canevas.Font;
  // One size smaller than the chart's font, which is put back at the end.
  canevas.Font.SetSize(police.Size() - 1);
  const int32_t p = FAxisOptions.PenWidth();
  for (int32_t s = 0; s < FSeries.Count(); ++s) {
    TSerie* serie = FSeries.Items(s);
    if (serie->Genre != GenreSerieBandes) continue;
    PourValeursVisibles(serie, [&](TGraphValue* AValeur, int32_t) {
      const double v = AValeur->ValDouble;
      if (std::isnan(v)) return;
      const TRect& r = AValeur->ValRect;
      if (v >= 0)
        DrawGraphTextAt(r.Right - p, r.Top + p, AValeur->ValDoubleToString(), 1, 1, clNone, clWhite);
      else
        DrawGraphTextAt(r.Right - p, r.Bottom, AValeur->ValDoubleToString(), 1, 0, clNone, clWhite);
      canevas.Pen.Color = AValeur->ValTxtColor;
      canevas.Pen.Width = 1;
      const int32_t y = v >= 0 ? r.Top : r.Bottom;
      // A band with a text colour also gets a line in that colour at its value; the others have
      // none.
      if (AValeur->ValTxtColor != clNone) {
        MoveTo(r.Left, y);
        LineTo(r.Right, y);
      }
    });
  }
  canevas.Font = police;
}

// Draws the bars while measuring their labels, then the horizontal labels, the means, the labels
// inside the bars, and last the points with theirs. The bar labels have to wait, because the
// widest one decides the font for all of them.
void TQzDrawGraphique::DrawSeries() {
  if (FAbsCount <= 0) return;
  ICanvas& canevas = GetCanvasDessin();
  canevas.Font = Police();
  const std::vector<TSerie*> series = OrderedSeries();
  const int32_t s = BarSlotCount();
  const int32_t espace = FBarSizes.FBarSpace;
  // The width of one bar slot, from the same figures as ComputeAbsWidth: a width of 71, a spacing
  // of 4 and 2 slots give 31.
  const int32_t bw = (FAbsWidth - 2 * espace) / s;
  const bool repartition = FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition;
  // The range is limited once more by the number of abscissas, since on a metafile FLastAbs may
  // date from an earlier drawing.
  const int32_t dernier = std::min(FLastAbs, FAbsCount - 1);

  // Bars.
  QString plusLarge;
  // -1 means that no bar was met; 0 means bars whose labels are empty.
  int32_t largeurPlusLarge = -1;
  for (int32_t i = FFirstAbs; i <= dernier; ++i) {
    // c is the slot of the next bar and somme the height already stacked; both start again at each
    // abscissa.
    int32_t c = 0;
    double somme = 0;
    for (TSerie* serie : series) {
      if (serie->Genre != GenreSerieBarres || i >= serie->Count()) continue;
      TGraphValue* valeur = serie->Items(i);
      const double v = valeur->ValDouble;
      const TGraphValue::TDomain& d = valeur->ValDomain;
      TRect r;
      if (repartition) {
        if (!std::isnan(v)) {
          r.Left = d.X1 + 1 + espace;
          r.Right = d.X2 - espace;
          // Segments stack by absolute value: 30 followed by 20 gives a second segment from 30 to
          // 50. The bottom is raised by the spacing to separate the segments, but not above the
          // top.
          r.Top = ValueToY(somme + std::fabs(v));
          r.Bottom = std::max(r.Top, ValueToY(somme) - espace);
          somme += std::fabs(v);
        }
      } else {
        r.Left = d.X1 + 1 + espace + c * bw;
        // Limited so that rounding does not carry the last bar into the spacing on the right.
        r.Right = std::min(d.X2 - espace, r.Left + bw);
        if (std::isnan(v)) {
          // A missing value gets an empty rectangle but still uses its slot, so the bars after it
          // keep their place.
          r.Top = r.Bottom = 0;
          r.Right = r.Left = 0;
        } else if (v >= 0) {
          r.Top = ValueToY(v);
          r.Bottom = FZeroY + 1;
        } else {
          r.Top = FZeroY;
          r.Bottom = ValueToY(v);
        }
        ++c;
      }
      // Stored before the drawing, since DrawValue reads its rectangle from the value.
      valeur->ValRect = r;
      const QString texte = ValueText(valeur, u"%.1f"_s, TypeTextPosition::tpHorizontal);
      const int32_t largeur = canevas.TextWidth(texte);
      if (largeur > largeurPlusLarge) {
        largeurPlusLarge = largeur;
        plusLarge = texte;
      }
      DrawValue(valeur);
    }
  }

  QSize bz = RotatedTextExtent(u"0"_s);
  // The height taken by a horizontal label at the end of a bar. DrawBarLabel shortens its turned
  // text by this much so that the two do not overlap.
  int32_t decalage = 0;
  const int32_t p = FAxisOptions.PenWidth();
  // Horizontal labels of the bars; stacked, the last bar series shows the totals.
  if (largeurPlusLarge >= 0 && FDrawOptions.DrawValueBarStyle() == TDrawValueStyle::dvsHorizontal) {
    // If the widest label does not fit the bar in the chart's font, the small one is tried and the
    // text is measured again. With a bar of 31 and a pen of 1, the chart's font is kept up to a
    // width of 29.
    if (bw - 2 * p < largeurPlusLarge) {
      canevas.Font.Name = QString::fromUtf16(NomPetitePolice);
      canevas.Font.SetSize(6);
      largeurPlusLarge = canevas.TextWidth(plusLarge);
    } else {
      decalage = canevas.TextHeight(u"0"_s);
    }
    // All or nothing: if the widest label is still too wide, no bar gets a horizontal label,
    // rather than a chart with some of them missing. In the same example the limit is 33.
    if (bw + 2 * p >= largeurPlusLarge) {
      TSerie* derniereBarres = nullptr;
      for (TSerie* serie : series)
        if (serie->Genre == GenreSerieBarres) derniereBarres = serie;
      const bool avecPoints = std::any_of(series.begin(), series.end(),
                                          [](TSerie* serie) { return serie->Genre == GenreSeriePoints; });
      for (TSerie* serie : series) {
        if (serie->Genre != GenreSerieBarres) continue;
        // In a stack, one series writes the total. With point series present the totals are left
        // out.
        if (repartition && (serie != derniereBarres || avecPoints)) continue;
        PourValeursVisibles(serie, [&](TGraphValue* AValeur, int32_t) { DrawValueLabel(AValeur); });
      }
    }
    canevas.Font = Police();
  }

  // Means: the missing values count in the divisor.
  for (TSerie* serie : series) {
    // Computed over the whole series, including values out of view, and used later by DrawMeans. A
    // series without a mean or without values is reset to 0.
    serie->Moyenne = 0;
    if (!serie->AvecMoyenne || serie->Count() == 0) continue;
    double somme = 0;
    for (int32_t i = 0; i < serie->Count(); ++i) somme += serie->Items(i)->ValDoubleNoNan();
    serie->Moyenne = somme / serie->Count();
  }

  // Labels inside the bars.
  if (bw < bz.height()) {
    // A turned label needs a bar at least as wide as a text line. A narrower bar gets a small font
    // two pixels below its width, with 8 as the least height, and the test below is made on the
    // new measure.
    canevas.Font.Name = QString::fromUtf16(NomPetitePolice);
    canevas.Font.Height = std::max(8, bw - 2);
    bz = RotatedTextExtent(u"0"_s);
  }
  if (bw >= bz.height())
    for (TSerie* serie : series)
      if (serie->Genre == GenreSerieBarres)
        PourValeursVisibles(serie, [&](TGraphValue* AValeur, int32_t) { DrawBarLabel(AValeur, decalage); });
  // The fallback fonts must not remain in use for the points' labels.
  canevas.Font = Police();

  // Points.
  const int32_t d = FDrawOptions.DotSize();
  // Empty series are not counted, so they take no part of the width.
  const int32_t nombrePoints = static_cast<int32_t>(std::count_if(series.begin(), series.end(), [](TSerie* serie) {
    return serie->Genre == GenreSeriePoints && serie->Count() > 0;
  }));
  // With an abscissa of 72, two series and a dot of 6, the dots start at 15 and 51 from its left
  // edge. A single series stays in the middle.
  const bool coteACote = FDrawOptions.PointsCoteACote() && nombrePoints > 1;
  int32_t rangPoints = -1;
  for (TSerie* serie : series) {
    if (serie->Genre != GenreSeriePoints || serie->Count() == 0) continue;
    ++rangPoints;
    // Side by side, the series of rank k stands at the middle of the k-th of as many equal parts of the abscissa.
    const int32_t decalagePoint =
        coteACote ? (2 * rangPoints + 1) * FAbsWidth / (2 * nombrePoints) - d / 2 : (FAbsWidth - d) / 2;
    TGraphValue* precedent = nullptr;
    PourValeursVisibles(serie, [&](TGraphValue* AValeur, int32_t) {
      if (std::isnan(AValeur->ValDouble)) {
        AValeur->ValRect = {};
        // A missing value breaks the line: the next point is not joined to the one before the gap.
        precedent = nullptr;
        return;
      }
      const int32_t y = ValueToY(AValeur->ValDouble);
      const int32_t gauche = decalagePoint + AValeur->ValDomain.X1;
      const int32_t haut = y - d / 2;
      if (precedent && FDrawOptions.DrawDotLines()) {
        canevas.Pen.Color = serie->Couleur;
        canevas.Pen.Width = ScaleDPI(serie->EpaisseurTrait);
        canevas.Pen.Style = TPenStyle::psSolid;
        const TRect& r = precedent->ValRect;
        // The line runs from centre to centre and covers part of the previous dot, which is
        // therefore drawn again. The drawing events are raised a second time for that dot.
        MoveTo(r.Left + d / 2, r.Top + d / 2);
        LineTo(gauche + d / 2, haut + d / 2);
        DrawValue(precedent);
      }
      // Set before the drawing and read again as the start of the next line.
      AValeur->ValRect = TRect{gauche, haut, gauche + d, haut + d};
      DrawValue(AValeur);
      precedent = AValeur;
    });
  }

  // Labels of the points.
  const int32_t largeurBarres = std::max(largeurPlusLarge, 0);
  if ((FDrawOptions.DrawLabels() || FDrawOptions.DrawValueDotStyle() != TDrawValueStyle::dvsNot) &&
      bw + 2 >= largeurBarres)
    for (TSerie* serie : series)
      if (serie->Genre == GenreSeriePoints)
        PourValeursVisibles(serie, [&](TGraphValue* AValeur, int32_t) { DrawValueLabel(AValeur); });
  canevas.Font = Police();
}

// Draws one value inside the ValRect prepared by its caller. A handler can replace the default
// drawing; in that case, and for bands, the function ends early and OnValAfterDrawEvt is not
// raised.
void TQzDrawGraphique::DrawValue(TGraphValue* AValeur) {
  if (std::isnan(AValeur->ValDouble)) return;
  ICanvas& canevas = GetCanvasDessin();
  if (OnValDrawEvt) {
    bool parDefaut = true;
    OnValDrawEvt(this, canevas, AValeur, parDefaut);
    if (!parDefaut) return;
  }
  const TSerie* serie = AValeur->Serie();
  // A value without a series is drawn as a bar.
  const uint8_t genre = serie ? serie->Genre : GenreSerieBarres;
  if (genre == GenreSerieBandes) {
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.Brush.Color = AValeur->ValColor;
    canevas.FillRect(AValeur->ValRect);
    return;
  }
  TColor couleur = AValeur->ValColor;
  // The value's own colour comes first, the series' colour is the fallback, and a selected value
  // takes the selection colour over both.
  if (couleur == clNone && serie) couleur = serie->Couleur;
  canevas.Brush.Color = AValeur->ValSelected ? FColors.SelectedColor() : couleur;
  canevas.Brush.Style = AValeur->ValBrushStyle;
  canevas.Pen.Style = TPenStyle::psSolid;
  canevas.Pen.Color = AssombrirCouleur(canevas.Brush.Color, 80);
  // A reference: cutting the bar below changes the stored rectangle, so the labels drawn later
  // follow the visible part.
  TRect& r = AValeur->ValRect;
  if (genre == GenreSerieBarres) {
    if (FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition) {
      // A segment without height is skipped, as a border would still show.
      if (r.Height() > 0) DrawBar(AValeur);
    } else if (r.Right <= FGraphRect.Right) {
      if (r.Top < FGraphRect.Top) {
        // Taller than the graph: cut, with a "+" above.
        r.Top = FGraphRect.Top;
        DrawBar(AValeur);
        const int32_t largeur = canevas.TextWidth(u"+"_s);
        DrawGraphText(r.Left + (r.Width() - largeur) / 2, FGraphRect.Top - FOverflowGap, u"+"_s, clNone, clNone);
      } else if (r.Bottom <= FGraphRect.Bottom && r.Bottom != FZeroY) {
        DrawBar(AValeur);
      } else if (AValeur->ValDouble < 0) {
        // A bar that passes the bottom is cut there and marked with a "-" below the graph.
        r.Bottom = std::min(r.Bottom, FGraphRect.Bottom);
        DrawBar(AValeur);
        const QSize taille = canevas.TextExtent(u"-"_s);
        DrawGraphText(r.Left + (r.Width() - taille.width()) / 2, FGraphRect.Bottom + FOverflowGap - taille.height(),
                      u"-"_s, clNone, clNone);
      } else {
        DrawBar(AValeur);
      }
    }
  } else if (r.Left >= FBufferRect.Left && r.Top >= FBufferRect.Top && r.Right <= FBufferRect.Right &&
             r.Bottom <= FBufferRect.Bottom) {
    // Reached when the whole dot lies inside the drawing surface; a dot that would cross its edge
    // is left out.
    canevas.Pen.Width = ScaleDPI(serie ? serie->EpaisseurTrait : 1);
    canevas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    canevas.Pen.Width = 1;
  }
  if (OnValAfterDrawEvt) {
    bool parDefaut = true;
    // Nothing remains to be replaced at this stage, so the handler's answer is not used.
    OnValAfterDrawEvt(this, canevas, AValeur, parDefaut);
  }
}

void TQzDrawGraphique::DrawBar(TGraphValue* AValeur) {
  ICanvas& canevas = GetCanvasDessin();
  const int32_t marge = FBarSizes.BarValueSpace();
  // The colour comes from the brush that DrawValue has just set, selection included.
  const TColor couleur = canevas.Brush.Color;
  TRect r = AValeur->ValRect;
  // The inner margin is applied if some width remains: with a margin of 4, a bar of 31 is drawn 23
  // wide, while one of 8 keeps its full width. It works on a copy, so ValRect keeps the full slot.
  if (marge > 0 && 2 * marge < r.Width()) {
    r.Left += marge;
    r.Right -= marge;
  }
  DessinerBarre(canevas, r, couleur, 0, 0, FDrawOptions.BarGradientColor(), FDrawOptions.BarVerticalGradient(),
                FDrawOptions.BarDarkPerimeterColor());
}

void TQzDrawGraphique::DrawValueLabel(TGraphValue* AValeur) {
  const double v = AValeur->ValDouble;
  if (std::isnan(v)) return;
  const TRect& r = AValeur->ValRect;
  // Labels of values outside the visible width are dropped.
  if (r.Right < FGraphRect.Left || r.Right > FGraphRect.Right) return;
  ICanvas& canevas = GetCanvasDessin();
  const TSerie* serie = AValeur->Serie();
  const bool barre = serie && serie->Genre == GenreSerieBarres;
  const bool repartition = FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition;
  // The bar that speaks for a stack shows the total of its abscissa instead of its own value.
  const QString texte = barre && repartition ? StackTotalText(AValeur, u"%.1f"_s)
                                             : ValueText(AValeur, u"%.1f"_s, TypeTextPosition::tpHorizontal);
  const QSize taille = canevas.TextExtent(texte);
  const int32_t w = taille.width(), h = taille.height();
  TColor couleur = AValeur->ValTxtColor;
  // A label on a bar has to be readable against the bar's colour; a point's label stands on the
  // graph's background.
  if (couleur == clNone) couleur = barre ? CouleurTexteLisible(AValeur->ValColor) : FColors.GraphTxtColor();
  const int32_t x = (r.Width() - w) / 2 + r.Left;
  const TVerticalAlignment alignement = FAxisOptions.AbsLabelVAlignment();
  int32_t y = 0;
  if (v < 0 && !(barre && repartition)) {
    // Below zero, a bar's label stands inside its lower end and a point's label under the dot.
    y = barre ? r.Bottom - h - 2 : r.Bottom + 2;
    // The upper limit is raised to the lower one because std::clamp requires them in order, which
    // could fail when the space under the zero line is lower than the text.
    y = std::clamp(y, FZeroY, std::max(FZeroY, FGraphRect.Bottom - h));
    if (FDrawOptions.DrawAbsValues()) {
      // The abscissa labels may occupy the same place. Centred ones stand just under the zero
      // line, so a value's label needs one text height of distance from it, or it is not written.
      const bool ecrire = (alignement == TVerticalAlignment::taAlignBottom && y <= FGraphRect.Bottom) ||
                          (alignement == TVerticalAlignment::taVerticalCenter && y >= FZeroY + h) ||
                          alignement == TVerticalAlignment::taAlignTop;
      if (!ecrire) return;
    }
  } else {
    // With a top at 130 and a text height of 14, a bar's label starts at 132, inside it; the label
    // of a point or a stack starts at 114, above it.
    y = !barre || repartition ? r.Top - h - 2 : r.Top + 2;
    y = std::clamp(y, FGraphRect.Top, std::max(FGraphRect.Top, FZeroY - h));
    // With the abscissa labels at the top, a value that passes the top would have its label run
    // into them.
    if (FDrawOptions.DrawAbsValues() && alignement == TVerticalAlignment::taAlignTop && r.Top < FGraphRect.Top) return;
  }
  DrawGraphText(x, y, texte, couleur, AValeur->ValTxtBrushColor);
}

void TQzDrawGraphique::DrawBarLabel(TGraphValue* AValeur, int32_t ADecalage) {
  const TRect& r = AValeur->ValRect;
  if (r.Right > FGraphRect.Right || r.Right < FGraphRect.Left) return;
  // Nothing to write when names are off and the numbers are not asked for inside the bars.
  if (!FDrawOptions.DrawLabels() && FDrawOptions.DrawValueBarStyle() != TDrawValueStyle::dvsVertical) return;
  const QString texte = ValueText(AValeur, u"%.2f"_s, TypeTextPosition::tpVertical);
  if (texte.isEmpty()) return;
  ICanvas& canevas = GetCanvasDessin();
  canevas.Brush.Style = TBrushStyle::bsClear;
  TColor couleur;
  if (AValeur->ValSelected)
    couleur = FDrawOptions.ContrastedTxt() ? FColors.SelectedColor() : FColors.SelectedTxtColor();
  else
    couleur = AValeur->ValTxtColor != clNone ? AValeur->ValTxtColor : CouleurTexteLisible(AValeur->ValColor);
  const QSize taille = canevas.TextExtent(texte);
  const int32_t h = taille.height();
  if (FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition) {
    // In a stack the label is horizontal and centred in the segment; a segment lower than one line
    // stays without.
    if (r.Height() < h) return;
    TRect mesure = r;
    // DT_CALCRECT measures without drawing and changes the rectangle passed, hence the copy.
    const int32_t hauteurTexte = canevas.DrawText(texte, mesure, DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_CALCRECT);
    TRect boite = r;
    // When the text is higher than the segment, the height is rounded down to whole lines: 40
    // pixels with lines of 14 give 28.
    const int32_t hauteur = r.Height() < hauteurTexte ? (r.Height() / h) * h : hauteurTexte;
    boite.Top = r.Top + (r.Height() - hauteur) / 2;
    boite.Bottom = boite.Top + hauteur;
    const int32_t x = std::max(boite.Left, (r.Width() - mesure.Width()) / 2 + boite.Left);
    DrawGraphTextEllipsis(x, boite.Top, boite.Width(), texte, couleur);
    return;
  }
  TRect boite = r;
  if (FAxisOptions.ForceFullLabels()) {
    // On a bar only a few pixels high the label lies mostly on the background, where a colour
    // chosen to contrast with the bar may not show; the bar's own colour is used instead.
    if (!AValeur->ValSelected && r.Height() <= canevas.Pen.Width + 3) couleur = AValeur->ValColor;
    const double v = AValeur->ValDouble;
    const double mini = FAxisOptions.FMinOrd, maxi = FAxisOptions.FMaxOrd;
    // The label may use the graph's whole height on the value's side of zero, not just the bar. A
    // zero goes to the side with the larger bound.
    if (v < 0 || (v == 0 && std::fabs(mini) > std::fabs(maxi))) {
      boite.Top = FZeroY;
      boite.Bottom = ValueToY(mini);
    } else {
      boite.Top = ValueToY(maxi);
      boite.Bottom = FZeroY + 1;
    }
  }
  boite.Top += 4;
  boite.Bottom -= 4;
  const int32_t centre = (boite.Left + boite.Right) / 2;
  // Narrows the box to one text line around the bar's middle: a bar from 62 to 93 with a line of
  // 14 gives 70 to 84.
  boite.Left = centre - h / 2;
  boite.Right = boite.Left + h;
  if (boite.Top < FZeroY) {
    // Above zero the text reads upwards, so it is the top that gives way to the horizontal label.
    boite.Top += ADecalage;
    DrawRotatedText(boite, 900, texte, couleur);
  } else {
    // Centred abscissa labels stand directly under the zero line; the turned text starts one line
    // further down.
    if (FAxisOptions.AbsLabelVAlignment() == TVerticalAlignment::taVerticalCenter) boite.Top += h;
    // Below zero the horizontal label is at the lower end, so the room is taken from the bottom.
    boite.Bottom -= ADecalage;
    DrawRotatedText(boite, -900, texte, couleur);
  }
}

void TQzDrawGraphique::DrawMeans() {
  ICanvas& canevas = GetCanvasDessin();
  for (int32_t s = 0; s < FSeries.Count(); ++s) {
    TSerie* serie = FSeries.Items(s);
    if (!serie->AvecMoyenne) continue;
    // Uses the mean that DrawSeries has just computed, so it has to run after it.
    const int32_t y = ValueToY(serie->Moyenne);
    // The line goes one and a half gaps past the graph, and its number starts there.
    const int32_t x0 = FGraphLeft + 1, x1 = FGraphRect.Right + static_cast<int32_t>(1.5 * FRightGap);
    canevas.Pen.Width = 1;
    canevas.Pen.Style = TPenStyle::psSolid;
    canevas.Pen.Color = serie->Couleur;
    MoveTo(x0, y);
    LineTo(x1, y);
    canevas.Pen.Color = clBlack;
    // A second, black line directly below makes the mean stand out from bars of the same colour.
    MoveTo(x0, y + 1);
    LineTo(x1, y + 1);
    DrawGraphTextAt(x1, y, Format(u"%.1f", {serie->Moyenne}), 0, 0, serie->Couleur, clNone);
  }
}

void TQzDrawGraphique::DrawLegend() {
  if (!FDrawOptions.ShowLegend()) return;
  ICanvas& canevas = GetCanvasDessin();
  const int32_t h = FTextHeight;
  // Measured from the right edge that DrawGraph has already cut back, so the legend stays close to
  // the last abscissa.
  const int32_t x = FRightGap / 2 + FGraphRect.Right;
  int32_t y = FGraphRect.Top;
  const bool repartition = FDrawOptions.DrawBarStyle() == TDrawBarStyle::bsRepartition;
  for (int32_t s = 0; s < FSeries.Count(); ++s) {
    TSerie* serie = FSeries.Items(s);
    canevas.Pen.Style = TPenStyle::psSolid;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    if (serie->Genre == GenreSeriePoints) {
      canevas.Pen.Width = ScaleDPI(serie->EpaisseurTrait);
      canevas.Pen.Color = serie->Couleur;
      if (FDrawOptions.DrawDotLines()) {
        MoveTo(x, y + h / 2);
        LineTo(x + h, y + h / 2);
      }
    }
    canevas.Brush.Color = serie->Couleur;
    canevas.Pen.Color = AssombrirCouleur(serie->Couleur, 80);
    if (serie->Genre == GenreSeriePoints) {
      canevas.Rectangle(x + h / 3, y + h / 3, x + h - h / 3, y + h - h / 3);
    } else if (serie->Genre == GenreSerieBarres && !repartition) {
      // Grouped bars are shown by three descending steps, each a third of the text height wide;
      // with 14 they are 4 apart.
      const int32_t t = h / 3;
      canevas.Rectangle(x, y, x + t + 1, y + h);
      canevas.Rectangle(x + t, y + t, x + 2 * t + 1, y + h);
      canevas.Rectangle(x + 2 * t, y + 2 * t, x + 3 * t + 1, y + h);
    } else {
      canevas.Rectangle(x + h / 6, y + 1, x + h - h / 6, y + h - 1);
    }
    canevas.Pen.Width = 1;
    // The line's area, up to the right edge of the control, is kept with the series.
    serie->RectLegende = TRect{x, y, FBufferRect.Right, y + h};
    DrawGraphText(x + h + 1, y, serie->Nom, clNone, clNone);
    y += h + 1;
    // Checked before the next line is drawn, and not after the last series, where there is nothing
    // more to announce.
    if (s < FSeries.Count() - 1 && FGraphRect.Top + FLegendHeight < y + h) {
      // The next line would not fit: the legend stops with an arrow down.
      FLegendHeight = y - FGraphRect.Top;
      DessinerFleche(canevas, FBufferRect.Right - 2 * h, FGraphRect.Bottom - h, h, FlecheBas, clBlack, clWhite);
      break;
    }
  }
}

void TQzDrawGraphique::DrawTitle() {
  const QString& titre = FStrings.Title();
  if (titre.isEmpty()) return;
  ICanvas& canevas = GetCanvasDessin();
  TGardeCanevas garde(canevas);
  // Set before the text is measured, since bold text is wider.
  canevas.Font.Style.Inclure(TFontStyle::fsBold);
  const QSize taille = canevas.TextExtent(titre);
  // The box is one and a half times the text in both directions, which matches the height reserved
  // by ComputeGraphTopBottom. A text of 100 by 14 gets a box of 150 by 21 and starts 25 pixels
  // inside it.
  const int32_t largeur = static_cast<int32_t>(1.5 * taille.width());
  const int32_t hauteur = static_cast<int32_t>(1.5 * taille.height());
  const int32_t gauche = (FBufferRect.Width() - largeur) / 2;
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = FColors.TitleBkgColor();
  canevas.Pen.Color = FColors.TitleBkgColor();
  canevas.Pen.Width = 1;
  canevas.Rectangle(gauche, 1, gauche + largeur, 1 + hauteur);
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Font.Color = FColors.TitleTxtColor();
  canevas.TextOut((FBufferRect.Width() - taille.width()) / 2, (hauteur - taille.height()) / 2 + 1, titre);
}
