#pragma once
// TQzPieGraph: one series of values drawn as a pie or a donut, with a title, slice labels joined to their slices,
// the small slices grouped into "Autres" (always the last slice), the slice under the mouse widened, slices
// selected by click or arrow keys, turned with the wheel, and two icons that switch between pie and donut.
// TQzPieLegend: its legend, one row per slice (colour square, name, value, percentage), the grouped values under
// "Autres", the null values under a heading and a total row; it follows the pie's hover.
//
//   TQzPieGraph pie;
//   pie.Values()->AjouterValeur(u"X"_s, 12, 0xC0DCC0);
//   pie.SetLegend(&legende);
//
// Angles are in degrees, clockwise from the x axis on the screen (y pointing down), as the control's Pie draws.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/QzDoubleBufferedCtrl.h"
#include "Dessin/GraphObjects.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <array>
#include <functional>
#include <vector>
#include <memory>

ORQ_TEXTE(QzPieGraph_RS_GRAPH_OTHERS, "Autres")
ORQ_TEXTE(QzPieGraph_RS_NULL_VALUES, "Valeurs nulles")
ORQ_TEXTE(QzPieGraph_RS_LEGEND_TOTAL, "Total")
ORQ_TEXTE(QzPieGraph_RS_PieMode, "Mode camembert")
ORQ_TEXTE(QzPieGraph_RS_DonutMode, "Mode beignet")

class TQzPieLegend;

enum class TOrientationPie : uint8_t { CounterClockWise, ClockWise };
enum class TTextStylePie : uint8_t { tsNormal, tsAngular };

class TQzPieGraph : public TQzDoubleBufferedCtrl {
 public:
  using TValueClickEvent = std::function<void(TQzPieGraph* ASender, TGraphValue* AValue, int32_t X, int32_t Y)>;
  using TValueHintEvent = std::function<void(TQzPieGraph* ASender, TGraphValue* AValue, bool& AShow, QString& AHint)>;
  using TValueDrawTxtEvent = std::function<void(TQzPieGraph* ASender, TGraphValue* AValue, QString& AText)>;
  // The two texts of the donut's centre; false draws neither.
  using TValueDonutEvent =
      std::function<bool(TQzPieGraph* ASender, TGraphValue* AValue, QString& AValText, QString& AValDesc)>;

  explicit TQzPieGraph(QWidget* AParent = nullptr);
  ~TQzPieGraph() override;

  // The values, owned by the pie; every change computes the total and the percentages again.
  TSerie* Values() { return FValues.get(); }
  TGraphValue* OthersValue() { return FOthersValue.get(); }
  double Total() const { return FTotal; }
  void ComputeTotal();

  // Takes the look and the values of another pie: font, bounds, title and its colours, colours, grouping,
  // orientation, outline (none: the source's colour), labels, text style, start angle and label distance; not the
  // donut mode, the title's size and lines, the legend or the events. A source of another class raises
  // EInvalidCast.
  void Assign(const QObject* ASource);

  TQzPieLegend* Legend() const { return FLegend; }
  void SetLegend(TQzPieLegend* ALegend);

  // True also when neither labels nor values are drawn; false turns labels, lines and values on.
  bool DonutMode() const { return FDonutMode || (!FDrawLabels && !FDrawValues); }
  void SetDonutMode(bool AValeur);
  TOrientationPie Orientation = TOrientationPie::CounterClockWise;
  bool DrawLabels() const { return FDrawLabels; }
  bool DrawLines() const { return FDrawLines; }
  bool DrawValues() const { return FDrawValues; }
  void SetDrawLabels(bool AValeur) { Changer(FDrawLabels, AValeur); }
  void SetDrawLines(bool AValeur) { Changer(FDrawLines, AValeur); }
  void SetDrawValues(bool AValeur) { Changer(FDrawValues, AValeur); }
  bool ContrastedText = false;
  TTextStylePie TextStyle = TTextStylePie::tsNormal;
  int32_t ValuesSpacePerCent = 10;
  double RegroupAngleLessThan = 0;
  double StartAtAngle() const { return FStartAtAngle; }
  // Clamped to -360..360; a negative angle has 360 added.
  void SetStartAtAngle(double AValeur);
  int32_t TitleFontSize = 8;
  int32_t TitleLineCount = 1;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& ACaption);
  bool WheelRotation = true;
  // Whether the slices' hints (and the icons') show; the legend follows it.
  bool ShowHint = true;

  TValueClickEvent OnValueClick;
  TValueClickEvent OnValueDblClick;
  TValueHintEvent OnValueHint;
  TValueDrawTxtEvent OnValueDrawTxtEvent;
  TValueDrawTxtEvent OnFormatColValEvent;
  TValueDonutEvent OnValueDonut;

  void SelectValue(TGraphValue* AValue, bool AFireEvent);
  void ClearSelection();
  void SelectNext();
  void SelectPrevious();
  TGraphValue* SelectedValue() const { return FSelectedValue; }
  TGraphValue* HoverValue() const { return FHoverValue; }
  void SetHover(TGraphValue* AValue);
  // The slice or label under a client point of the last drawing; never "Autres".
  TGraphValue* ValueAtPoint(int32_t X, int32_t Y) const;
  TGraphValue* ValueAtAngle(double AAngle) const;
  // "%s\r\n%s/%s (%.1f%%)", through OnValueHint.
  QString HintText(TGraphValue* AValue);
  // The hint at a client point: the icons' names, else the slice's.
  QString HintAuPoint(const QPoint& APoint);
  // The label of a slice: name, percentage or both.
  QString SliceText(TGraphValue* AValue);
  // A point on the circle at the cumulated position AP, at AK radii from the centre.
  QPoint PointOnCircle(double AP, double AK) const;

  // The last drawing's geometry.
  QPoint Centre() const { return FCentre; }
  int32_t Radius() const { return FRadius; }
  const TRect& PieRect() const { return FPieRect; }
  const TRect& HoleRect() const { return FHoleRect; }
  const TRect& PieIconRect() const { return FPieIconRect; }
  const TRect& DonutIconRect() const { return FDonutIconRect; }

  // The colours a slice is drawn with (also the legend's squares).
  void SliceColors(ICanvas& ACanvas, const TGraphValue& AValue) const;
  TColor TitleBkgColor = 0xF8F8F8;
  TColor TitleTxtColor = 0x000000;
  TColor OutlineColor = 0x808080;
  TColor OthersColor = 0x767679;
  TColor SelectedColor = 0xE47501;

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;

 private:
  friend class TQzPieLegend;
  template <class T>
  void Changer(T& AChamp, T AValeur) {
    AChamp = AValeur;
    Rafraichir();
  }
  void DrawPie(const TRect& ABuffer);
  void SliceGeometry(TGraphValue* AValue, double& APosition, QPoint& APrecedent);
  void DrawSlice(TGraphValue* AValue);
  void DrawSliceLabel(TGraphValue* AValue);
  // The brush and text colour of a slice's label.
  void CouleursLibelle(ICanvas& ACanvas, const TGraphValue& AValue) const;
  // The label of the turned style.
  void DrawTurnedLabel(TGraphValue* AValue, const QString& ATexte);
  // Moves the label off the earlier labels and out of the circle one pixel at a time; the distance left to its
  // slice.
  double ChercherPlace(TGraphValue* AValue, bool AEnAvant);
  void DrawHover();
  void DrawModeIcons(const TRect& ABuffer);
  bool EstAutres(const TGraphValue* AValue) const { return AValue == FOthersValue.get(); }
  int32_t IndexDe(const TGraphValue* AValue) const;

  std::unique_ptr<TSerie> FValues;
  std::unique_ptr<TGraphValue> FOthersValue;
  QPointer<TQzPieLegend> FLegend;
  TGraphValue* FHoverValue = nullptr;
  // The places the labels found at the last drawing, in drawing order, with what decided them.
  struct TPlacementLibelle {
    int32_t Index = -1;
    QPoint Depart;
    QSize Taille;
    QPoint M2;
    TRect Rect;
  };
  std::vector<TPlacementLibelle> FPlacements;
  std::array<int32_t, 5> FDispositionPlacements{};
  size_t FRangPlacement = 0;
  bool FPlacementsValides = false;
  // Where the left button went down, and the tick count of the last click (0: none).
  QPoint FMouseDownPoint;
  int64_t FLastClickTime = 0;
  TGraphValue* FSelectedValue = nullptr;
  double FTotal = 0;
  double FStartAtAngle = 0;
  bool FDonutMode = false;
  bool FDrawLabels = true;
  bool FDrawLines = true;
  bool FDrawValues = true;
  QString FCaption;
  QPoint FCentre;
  int32_t FRadius = 0;
  int32_t FDiameter = 0;
  TRect FPieRect, FHoleRect, FPieIconRect, FDonutIconRect;
  int32_t FTextHeight = 0;
};

// The sides of the legend's content that get a line.
enum class TBevelEdge : uint8_t { beLeft, beTop, beRight, beBottom };
ORQ_ENUM(TBevelEdge, beLeft, beTop, beRight, beBottom)
using TBevelEdges = EnumSet<TBevelEdge>;

enum class TColonneLegende : uint8_t { colVal, colPercent };
ORQ_ENUM(TColonneLegende, colVal, colPercent)
using TColonnesLegende = EnumSet<TColonneLegende>;

class TQzPieLegend : public TQzDoubleBufferedCtrl {
 public:
  explicit TQzPieLegend(QWidget* AParent = nullptr);
  ~TQzPieLegend() override;

  TQzPieGraph* PieGraph() const { return FPieGraph; }
  bool AutoSize = true;
  TColonnesLegende Columns() const { return FColumns; }
  void SetColumns(TColonnesLegende AValeur);
  // Lines along the chosen sides of the measured content, in EdgeClr.
  TBevelEdges Edges() const { return FEdges; }
  void SetEdges(TBevelEdges AValeur);
  TColor EdgeClr() const { return FEdgeClr; }
  void SetEdgeClr(TColor AValeur);
  bool ShowHint = true;
  // Takes another legend's font, bounds, caption, colour, hints, edges, pie and columns, its sizes measured
  // again; a source of another class raises EInvalidCast.
  void Assign(const QObject* ASource);
  bool DrawNullValues = true;
  bool KeepNullValuesPosition = false;
  QString NullValuesLegend;
  QString Caption;
  // The alignment in the parent, which says which side follows the content.
  TAlign Alignement = TAlign::alNone;
  QSize Sizes() const { return FSizes; }

  // The texts of a row.
  QString TexteNom(TGraphValue* AValue) const;
  QString TexteValeur(double AValeur, TGraphValue* AValue) const;
  static QString TextePourcentage(double APourcent);

  // One row as drawn: its texts, whether it is bold or has a square.
  struct TLigneLegende {
    TGraphValue* Valeur = nullptr;
    QString Nom;
    QString Valeur_;
    QString Pourcentage;
    bool Gras = false;
    bool Carre = true;
    bool Colonnes = true;
  };
  // The rows, in order, without the total row.
  std::vector<TLigneLegende> Lignes() const;
  // Whether the total row is drawn.
  bool AvecTotal() const { return FColumns.Contient(TColonneLegende::colVal); }

  // Measures the content and takes its size (along the sides the alignment leaves free), then repaints.
  void Actualiser();

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;

 private:
  friend class TQzPieGraph;
  void Parcourir(ICanvas* ACanvas, int32_t ALargeur);
  void DessinerBords(ICanvas& ACanvas) const;
  TGraphValue* ValeurAuPoint(const QPoint& APoint) const;

  QPointer<TQzPieGraph> FPieGraph;
  TColonnesLegende FColumns{TColonneLegende::colVal, TColonneLegende::colPercent};
  TBevelEdges FEdges;
  TColor FEdgeClr = clBlack;
  QSize FSizes;
};
