#pragma once
// TQzDrawGraphique: the bar and point chart of the statistics windows. It draws series of values over a row of
// abscissae (value i of a series belongs to abscissa i): bars side by side or stacked, points joined by lines,
// background bands, an ordinate axis whose scale it chooses, a legend at the right, a title and axis titles.
//
// Each drawing first lays the chart out (abscissa count, ordinate range and ticks, graph rectangle, column and
// bar widths, the window of abscissae that fits), then draws in this order: the graph's background, column
// backgrounds, bands, abscissa lines and labels, the ordinate grid (under the series, or over them without grid
// lines), the series, the axes, the legend, the mean lines and the title. The layout stays as the last drawing
// left it: the mappings (AbsToX, ValueToY…) and the hit-test read it.
//
//   TQzDrawGraphique graphe;
//   TSerie* s = graphe.AddSerie(u"Ventes"_s, 0x66CCFF, GenreSerieBarres);
//   s->AjouterValeur(u"Lundi"_s, 12);
//   graphe.GraphStrings()->SetTitle(u"Semaine"_s);
//
// The option records belong to the chart; each setter repaints it (nothing is drawn between BeginUpdate and the
// last EndUpdate).

#include "CommunProduits/Affichage/Fiches/QzDoubleBufferedCtrl.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/GraphObjects.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class TQzDrawGraphique;

// The kinds of series the chart draws (TSerie::Genre).
inline constexpr uint8_t GenreSeriePoints = 0, GenreSerieBarres = 1, GenreSerieBandes = 2;

enum class TDrawValueStyle : uint8_t { dvsNot, dvsVertical, dvsHorizontal };
enum class TDrawBarStyle : uint8_t { bsHistogram, bsRepartition };
enum class TypeTextPosition : uint8_t { tpHorizontal, tpVertical };

// The widths of the bars, in pixels: MaxSize 0 means no maximum.
class TBarSizes {
 public:
  explicit TBarSizes(TQzDrawGraphique* AGraph) : FGraph(AGraph) {}
  int32_t MinSize() const { return FMin; }
  int32_t MaxSize() const { return FMax; }
  int32_t BarSpace() const { return FBarSpace; }
  int32_t BarValueSpace() const { return FBarValueSpace; }
  // Outside the reading of saved settings the minimum stays under a positive maximum, and a positive maximum
  // above the minimum.
  void SetMinSize(int32_t AValeur);
  void SetMaxSize(int32_t AValeur);
  void SetBarSpace(int32_t AValeur);
  void SetBarValueSpace(int32_t AValeur);
  // Both bounds at once; nothing when both are unchanged or AMin > AMax.
  void SetMinMaxSize(int32_t AMin, int32_t AMax);
  // MinSize and MaxSize only.
  void AssignTo(TBarSizes& ADest) const;

 private:
  friend class TQzDrawGraphique;
  void Repeindre();
  TQzDrawGraphique* FGraph;
  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FBarSpace = 0;
  int32_t FBarValueSpace = 0;
};

class TGraphColors {
 public:
  enum TIndice : uint8_t {
    ciTitleBkg,
    ciTitleTxt,
    ciSelected,
    ciSelectedTxt,
    ciAbs,
    ciOrds,
    ciGraphTxt,
    ciAxis,
    ciSelectedFrame,
    ciGraphBkg,
    NombreCouleurs
  };
  explicit TGraphColors(TQzDrawGraphique* AGraph);
  TColor Couleur(TIndice AIndice) const { return FCouleurs[AIndice]; }
  void SetCouleur(TIndice AIndice, TColor ACouleur);
  TColor TitleBkgColor() const { return FCouleurs[ciTitleBkg]; }
  TColor TitleTxtColor() const { return FCouleurs[ciTitleTxt]; }
  TColor SelectedColor() const { return FCouleurs[ciSelected]; }
  TColor SelectedTxtColor() const { return FCouleurs[ciSelectedTxt]; }
  TColor AbsColor() const { return FCouleurs[ciAbs]; }
  TColor OrdsColor() const { return FCouleurs[ciOrds]; }
  TColor GraphTxtColor() const { return FCouleurs[ciGraphTxt]; }
  TColor AxisColor() const { return FCouleurs[ciAxis]; }
  TColor SelectedFrameColor() const { return FCouleurs[ciSelectedFrame]; }
  TColor GraphBkgClr() const { return FCouleurs[ciGraphBkg]; }
  void AssignTo(TGraphColors& ADest) const;

 private:
  TQzDrawGraphique* FGraph;
  std::array<TColor, NombreCouleurs> FCouleurs;
};

class TGraphStrings {
 public:
  enum TIndice : uint8_t { siTitle, siAbs, siOrd, siAbs0, NombreTextes };
  explicit TGraphStrings(TQzDrawGraphique* AGraph);
  const QString& Texte(TIndice AIndice) const { return FTextes[AIndice]; }
  void SetTexte(TIndice AIndice, const QString& ATexte);
  const QString& Title() const { return FTextes[siTitle]; }
  const QString& AbsString() const { return FTextes[siAbs]; }
  const QString& OrdString() const { return FTextes[siOrd]; }
  const QString& Abs0String() const { return FTextes[siAbs0]; }
  void SetTitle(const QString& ATexte) { SetTexte(siTitle, ATexte); }
  void SetAbsString(const QString& ATexte) { SetTexte(siAbs, ATexte); }
  void SetOrdString(const QString& ATexte) { SetTexte(siOrd, ATexte); }
  void SetAbs0String(const QString& ATexte) { SetTexte(siAbs0, ATexte); }
  void AssignTo(TGraphStrings& ADest) const;

 private:
  TQzDrawGraphique* FGraph;
  std::array<QString, NombreTextes> FTextes;
};

class TGraphAxisOptions {
 public:
  explicit TGraphAxisOptions(TQzDrawGraphique* AGraph) : FGraph(AGraph) {}
  bool AutoOrds() const { return FAutoOrds; }
  bool DrawAbsLines() const { return FDrawAbsLines; }
  bool DrawOrdsLines() const { return FDrawOrdsLines; }
  bool AbsLabelOnAbsLine() const { return FAbsLabelOnAbsLine; }
  bool ForceFullLabels() const { return FForceFullLabels; }
  int32_t NbMinOrdLines() const { return FNbMinOrdLines; }
  int32_t PenWidth() const { return FPenWidth; }
  double MinOrd() const { return FMinOrd; }
  double MaxOrd() const { return FMaxOrd; }
  TVerticalAlignment AbsLabelVAlignment() const { return FAbsLabelVAlignment; }
  // The ordinates are dates: their ticks fall on whole minutes, hours, days, months or years.
  bool OrdDates() const { return FOrdDates; }
  void SetOrdDates(bool AValeur);
  // A change computes the ordinate range again at once.
  void SetAutoOrds(bool AValeur);
  void SetDrawAbsLines(bool AValeur);
  void SetDrawOrdsLines(bool AValeur);
  void SetAbsLabelOnAbsLine(bool AValeur);
  void SetForceFullLabels(bool AValeur);
  // 2 to 50.
  void SetNbMinOrdLines(int32_t AValeur);
  // 1 to 8.
  void SetPenWidth(int32_t AValeur);
  // Outside the reading of saved settings, MinOrd stays at most MaxOrd.
  void SetMinOrd(double AValeur);
  void SetMaxOrd(double AValeur);
  void SetAbsLabelVAlignment(TVerticalAlignment AValeur);
  void AssignTo(TGraphAxisOptions& ADest) const;

 private:
  friend class TQzDrawGraphique;
  void Repeindre();
  TQzDrawGraphique* FGraph;
  int32_t FNbMinOrdLines = 5;
  double FMinOrd = -10;
  double FMaxOrd = 10;
  bool FAutoOrds = true;
  bool FDrawAbsLines = true;
  bool FDrawOrdsLines = true;
  bool FAbsLabelOnAbsLine = false;
  bool FForceFullLabels = false;
  bool FOrdDates = false;
  TVerticalAlignment FAbsLabelVAlignment = TVerticalAlignment::taAlignBottom;
  int32_t FPenWidth = 1;
};

class TGraphDrawOptions {
 public:
  explicit TGraphDrawOptions(TQzDrawGraphique* AGraph) : FGraph(AGraph) {}
  bool DrawAbsValues() const { return FDrawAbsValues; }
  bool ContrastedTxt() const { return FContrastedTxt; }
  bool DrawLabels() const { return FDrawLabels; }
  bool ShowLegend() const { return FShowLegend; }
  bool ShowTarget() const { return FShowTarget; }
  bool SelectionAbscisse() const { return FSelectionAbs; }
  bool DrawDotLines() const { return FDrawDotLines; }
  bool BarGradientColor() const { return FBarGradientColor; }
  bool BarVerticalGradient() const { return FBarVerticalGradient; }
  bool BarDarkPerimeterColor() const { return FBarDarkPerimeterColor; }
  // At the drawing's resolution.
  int32_t DotSize() const;
  int32_t DotSize96() const { return FDotSize; }
  TDrawValueStyle DrawValueBarStyle() const { return FDrawValueBarStyle; }
  TDrawValueStyle DrawValueDotStyle() const { return FDrawValueDotStyle; }
  TDrawBarStyle DrawBarStyle() const { return FDrawBarStyle; }
  // The point series of an abscissa stand side by side across its width, in the series' order, rather than on
  // its middle: each value of a cloud dealt over the series is a point of its own.
  bool PointsCoteACote() const { return FPointsCoteACote; }
  void SetPointsCoteACote(bool AValeur) { Changer(FPointsCoteACote, AValeur); }
  void SetDrawAbsValues(bool AValeur) { Changer(FDrawAbsValues, AValeur); }
  void SetContrastedTxt(bool AValeur) { Changer(FContrastedTxt, AValeur); }
  void SetDrawLabels(bool AValeur) { Changer(FDrawLabels, AValeur); }
  void SetShowLegend(bool AValeur) { Changer(FShowLegend, AValeur); }
  void SetShowTarget(bool AValeur) { Changer(FShowTarget, AValeur); }
  void SetSelectionAbscisse(bool AValeur) { Changer(FSelectionAbs, AValeur); }
  void SetDrawDotLines(bool AValeur) { Changer(FDrawDotLines, AValeur); }
  void SetBarGradientColor(bool AValeur) { Changer(FBarGradientColor, AValeur); }
  void SetBarVerticalGradient(bool AValeur) { Changer(FBarVerticalGradient, AValeur); }
  void SetBarDarkPerimeterColor(bool AValeur) { Changer(FBarDarkPerimeterColor, AValeur); }
  void SetDotSize(int32_t AValeur) { Changer(FDotSize, AValeur); }
  void SetDrawValueBarStyle(TDrawValueStyle AValeur) { Changer(FDrawValueBarStyle, AValeur); }
  void SetDrawValueDotStyle(TDrawValueStyle AValeur) { Changer(FDrawValueDotStyle, AValeur); }
  void SetDrawBarStyle(TDrawBarStyle AValeur) { Changer(FDrawBarStyle, AValeur); }
  // Not the dot lines nor the three looks of the bars.
  void AssignTo(TGraphDrawOptions& ADest) const;

 private:
  template <class T>
  void Changer(T& AChamp, T AValeur) {
    AChamp = AValeur;
    Repeindre();
  }
  void Repeindre();
  TQzDrawGraphique* FGraph;
  bool FDrawAbsValues = true;
  bool FContrastedTxt = true;
  bool FDrawLabels = true;
  bool FShowLegend = true;
  bool FShowTarget = true;
  bool FSelectionAbs = true;
  bool FDrawDotLines = true;
  bool FBarGradientColor = true;
  bool FBarVerticalGradient = false;
  bool FBarDarkPerimeterColor = true;
  int32_t FDotSize = 8;
  TDrawValueStyle FDrawValueBarStyle = TDrawValueStyle::dvsVertical;
  TDrawValueStyle FDrawValueDotStyle = TDrawValueStyle::dvsHorizontal;
  TDrawBarStyle FDrawBarStyle = TDrawBarStyle::bsHistogram;
  bool FPointsCoteACote = false;
};

class TQzDrawGraphique : public TQzDoubleBufferedCtrl {
 public:
  // One abscissa: its column (set by the layout), its label (empty: its 1-based number) and its looks.
  struct TAbscisse {
    TGraphValue::TDomain AbsDomain;
    QString AbsText;
    TColor AbsPenClr = clNone;
    TPenStyle AbsPenStyle = TPenStyle::psSolid;
    TColor AbsBkgBrushColor = clNone;
    TColor AbsLblBrushColor = clNone;
    TBrushStyle AbsLblBrushStyle = TBrushStyle::bsSolid;
  };

  using TAbsTextEvent = std::function<void(TQzDrawGraphique* ASender, int32_t AAbs, QString& ACaption)>;
  using TOrdTextEvent = std::function<void(TQzDrawGraphique* ASender, double AOrd, QString& ACaption)>;
  using TValueTextEvent = std::function<void(TQzDrawGraphique* ASender, TGraphValue* AValue,
                                             TypeTextPosition ATextDrawing, QString& ACaption)>;
  using TValueDrawEvent =
      std::function<void(TQzDrawGraphique* ASender, ICanvas& ACanvas, TGraphValue* AValue, bool& ADefaultDraw)>;

  explicit TQzDrawGraphique(QWidget* AParent = nullptr);
  ~TQzDrawGraphique() override;

  TBarSizes* GraphBarSizes() { return &FBarSizes; }
  TGraphColors* GraphColors() { return &FColors; }
  TGraphStrings* GraphStrings() { return &FStrings; }
  TGraphAxisOptions* GraphAxisOptions() { return &FAxisOptions; }
  TGraphDrawOptions* GraphDrawOptions() { return &FDrawOptions; }
  // Each copies the record given into the chart's own, then repaints.
  void SetGraphBarSizes(const TBarSizes& A);
  void SetGraphColors(const TGraphColors& A);
  void SetGraphStrings(const TGraphStrings& A);
  void SetGraphAxisOptions(const TGraphAxisOptions& A);
  void SetGraphDrawOptions(const TGraphDrawOptions& A);

  TAbsTextEvent OnAbsTxtEvt;
  TOrdTextEvent OnOrdTxtEvt;
  TValueTextEvent OnValTxtEvt;
  TValueDrawEvent OnValDrawEvt;
  TValueDrawEvent OnValAfterDrawEvt;

  // A series that owns its values, pen width 1.
  TSerie* AddSerie(const QString& AName, TColor AColor, uint8_t AKind);
  TSerie* AddSerie(std::unique_ptr<TSerie> ASerie);
  TSeries& Series() { return FSeries; }
  // One record per abscissa at least; callers replace records by position.
  QList<TAbscisse>& GetAbscisses();
  // The bar or point whose rectangle (grown to the double-click height) holds the point; bands never.
  TGraphValue* ValueAt(int32_t X, int32_t Y);
  // Colour, font, hints, series and values, options; not the abscissae nor the events.
  void Assign(const TQzDrawGraphique& ASource);

  // The mappings of the last layout. Column i spans AbsToX(i) to AbsToX(i + 1).
  int32_t AbsToX(int32_t AAbs, bool ARelatif = false) const;
  double XToAbs(int32_t X) const;
  int32_t ValueToY(double AValeur, bool ALimiter = false) const;
  double YToValue(int32_t Y) const;

  // While saved settings are read, the setters that cross-check two values store them as given.
  bool EnLecture() const { return FEnLecture; }
  void SetEnLecture(bool AValeur) { FEnLecture = AValeur; }
  // Repaints unless in an update or not yet shown.
  void Repeindre();

  // The last layout.
  int32_t AbsCount() const { return FAbsCount; }
  int32_t AbsWidth() const { return FAbsWidth; }
  int32_t FirstAbs() const { return FFirstAbs; }
  int32_t LastAbs() const { return FLastAbs; }
  int32_t VisibleAbsCount() const { return FVisibleAbsCount; }
  // The first abscissa shown (the scroll position); laid out again at the next drawing.
  void SetFirstAbs(int32_t AAbs) { FFirstAbs = std::max(0, AAbs); }
  const TRect& GraphRect() const { return FGraphRect; }
  int32_t GraphLeft() const { return FGraphLeft; }
  int32_t ZeroY() const { return FZeroY; }
  int32_t TextHeight() const { return FTextHeight; }
  const QList<double>& OrdTicks() const { return FOrdTicks; }
  // The label of an ordinate as the chart writes it (OnOrdTxtEvt may rewrite it).
  QString OrdLabelText(double AValeur);
  const QList<double>& AbsSums() const { return FAbsSums; }
  int32_t LegendWidth() const { return FLegendWidth; }
  int32_t LegendHeight() const { return FLegendHeight; }
  int32_t RightGap() const { return FRightGap; }
  int32_t OverflowGap() const { return FOverflowGap; }

  // The layout steps, public for what lays a chart out without drawing it (tests, printing).
  void EnsureAbscisses();
  void ComputeOrdRange();
  // The graph rectangle for a buffer of that size, as the drawing lays it out before it draws.
  void CalculerDisposition(const TRect& ABuffer);

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;
  void DrawGraph(const TRect& ABuffer);

  virtual void ComputeLegendSize();
  virtual void ClampLegendHeight();
  virtual void DrawLegend();
  virtual void ShowScrollBar(bool AShow) { (void)AShow; }
  virtual void AfterDraw() {}
  virtual void ComputeGraphTopBottom();

 private:
  friend class TBarSizes;
  friend class TGraphAxisOptions;
  // The interactive chart scrolls the window and takes the scroll bar's height from the graph.
  friend class TQzGraphique;

  // Bar series first, then point series; not the bands.
  std::vector<TSerie*> OrderedSeries() const;
  int32_t BarSlotCount() const;
  void ComputeScale();
  void ComputeGraphLeftRight();
  void ComputeAbsWidth();
  void ComputeVisibleRange();
  void AssignDomains();

  // Texts.
  TColor CouleurTexte(TColor ACouleur) const;
  void DrawGraphText(int32_t X, int32_t Y, const QString& ATexte, TColor ACouleur, TColor AFond);
  void DrawGraphTextAt(int32_t X, int32_t Y, const QString& ATexte, int32_t AModeH, int32_t AModeV, TColor ACouleur,
                       TColor AFond);
  void DrawGraphTextEllipsis(int32_t X, int32_t Y, int32_t ALargeurMax, const QString& ATexte, TColor ACouleur);
  void DrawRotatedText(const TRect& ARect, int32_t AAngle, const QString& ATexte, TColor ACouleur);
  QSize RotatedTextExtent(const QString& ATexte);
  QString AbsLabelText(int32_t AAbs);
  QString ValueText(TGraphValue* AValeur, const QString& AFormat, TypeTextPosition AMode);
  QString StackTotalText(TGraphValue* AValeur, const QString& AFormat);

  // Drawing steps.
  void DrawVerticalLine(int32_t AAbs, TColor ACouleur, TPenStyle AStyle);
  void DrawHorizontalLine(double AValeur, TColor ACouleur, TPenStyle AStyle);
  void DrawAbscisses();
  void DrawAbsLabel(int32_t AAbs, const QString& ATexte);
  void DrawOrdinates();
  void DrawBands();
  void DrawBandLabels();
  void DrawSeries();
  void DrawValue(TGraphValue* AValeur);
  void DrawBar(TGraphValue* AValeur);
  void DrawValueLabel(TGraphValue* AValeur);
  void DrawBarLabel(TGraphValue* AValeur, int32_t ADecalage);
  void DrawMeans();
  void DrawTitle();
  // The values of a series shown in the window, with their abscissa.
  template <class F>
  void PourValeursVisibles(TSerie* ASerie, F AAction);

  QList<TAbscisse> FAbscisses;
  TSeries FSeries;
  int32_t FAbsCount = 0;
  int32_t FAbsWidth = 0;
  int32_t FFirstAbs = 0;
  int32_t FLastAbs = 0;
  int32_t FVisibleAbsCount = 0;
  TRect FGraphRect;
  TRect FBufferRect;
  int32_t FGraphLeft = 0;
  int32_t FZeroY = 0;
  int32_t FTextHeight = 0;
  int32_t FOrdLabelWidth = 0;
  int32_t FLegendWidth = 0;
  int32_t FLegendHeight = 0;
  QList<double> FOrdTicks;
  QList<double> FAbsSums;
  int32_t FRightGap = 20;
  int32_t FBottomGap = 10;
  int32_t FOverflowGap = 8;
  int32_t FAbs0LabelGap = 1;
  bool FEnLecture = false;
  TBarSizes FBarSizes{this};
  TGraphColors FColors{this};
  TGraphStrings FStrings{this};
  TGraphAxisOptions FAxisOptions{this};
  TGraphDrawOptions FDrawOptions{this};
};
