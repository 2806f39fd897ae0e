#pragma once
// The data the charts draw: a chart has a set of series (TSeries), a series (TSerie) is a sortable list of values
// (TGraphValue) that owns them, and each value carries its number, label, colours, picture and the geometry the
// chart computed for it. Beside them: the nice scale of a value axis, the gradient and bar painting of bar
// charts and a point-in-polygon test.
//
//   TSeries series;
//   TSerie* s = series.Add(std::make_unique<TSerie>(true));
//   s->AjouterValeur(u"Lundi"_s, 12.5, clBlue);
//   QList<double> ticks;  double min = 0, max = 20;
//   CalculerGraduations(&series, min, max, ticks, 4, true);

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Dessin/ImagePng.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TSerie;

// What happened to a list.
enum class TCollectionNotification : uint8_t { cnAdded, cnExtracting, cnDeleting };

class TGraphValue {
 public:
  struct TDomain {
    int32_t X1 = 0;
    int32_t X2 = 0;
  };
  struct TPieValueRec {
    bool ValGrouped = false;
    TRect ValLgdRect;
    QPoint ValM1, ValM2;
    float ValStartAngle = 0, ValSweepAngle = 0, ValMedianAngle = 0;
    QPoint ValANG1, ValANG2;
  };

  int32_t ValId = -1;
  TSerie* ValSerie = nullptr;
  QPointF VecCenterGraphCenterRect;  // from the chart's centre to the centre of the value's drawing
  TDomain ValDomain;
  TPieValueRec ValPieInfo;
  bool ValSelected = false;
  TColor ValColor = clNone;
  TColor ValTxtColor = clNone;
  TColor ValTxtBrushColor = clNone;
  QString ValName;
  QString ValHint;
  TAlignment ValTxtHAlign = TAlignment::taLeftJustify;
  TypeInfoChar ValInfoChar;
  std::shared_ptr<TQzPngImage> ValGraphic;
  TAlignment ValPicHAlign = TAlignment::taLeftJustify;
  bool ValAvecSuperposition = false;
  double ValDouble = 0;
  double ValDoubleBackup = 0;
  uint8_t ValBrushAlpha = 0;
  TBrushStyle ValBrushStyle = TBrushStyle::bsSolid;
  TPenStyle ValPenStyle = TPenStyle::psSolid;
  int32_t ValPenWidth = 0;
  double ValPerCent = 0;
  TRect ValRect;
  void* ValObject = nullptr;  // the caller's object (not owned)
  int32_t ValTag = 0;

  int32_t Id() const { return ValId; }
  TSerie* Serie() const { return ValSerie; }
  QPointF VecCenter() const { return VecCenterGraphCenterRect; }

  // Copies the identity, colours, label, value, styles, caller's data, pie geometry, hint, alpha and vector;
  // not the domain, alignments, glyph, picture, backup value, share or rectangle.
  void Assign(const TGraphValue& AGraphValue);
  void AssignValuesVector(double AX, double AY) { VecCenterGraphCenterRect = QPointF(AX, AY); }
  // 0 for no value (NaN).
  double ValDoubleNoNan() const;
  // The backup value when both it and the value are non-zero, else the value: "" for NaN, two decimals when it
  // has a fractional part, none otherwise.
  QString ValDoubleToString() const;
  // The rectangle grown by the double-click height when it is not higher (downwards for a negative value).
  TRect ValRectMin(int32_t AHauteurDoubleClic = HauteurDoubleClic()) const;
  // The platform's double-click area height (4 pixels).
  static int32_t HauteurDoubleClic() { return 4; }
};

// Orders by value (0 for NaN; two values within 1e-12 of each other, relatively, are equal), then by label
// with the letters a to z compared without case.
int32_t ComparerValeursGraph(const TGraphValue& A, const TGraphValue& B);

class TSerie {
 public:
  using TOnNotification = std::function<void(TGraphValue* AValeur, TCollectionNotification AAction)>;
  using TComparateur = std::function<int32_t(const TGraphValue&, const TGraphValue&)>;

  int32_t Numero = 0;
  TOnNotification OnNotification;
  QString Nom;
  QString Libelle;
  TColor Couleur = clNone;
  double Mediane = 0;
  double Moyenne = 0;
  int32_t EpaisseurTrait = 0;
  uint8_t Genre = 0;
  uint8_t FormePoint = 0;
  uint8_t Reglage1 = 0;
  uint8_t Reglage2 = 0;
  TRect RectLegende;
  bool AvecMoyenne = false;
  bool AvecMediane = false;
  double ReglageDouble = 0;
  int32_t ReglageEntier = 0;
  bool Masquee = false;

  explicit TSerie(bool AProprietaire, TComparateur AComparateur = ComparerValeursGraph);
  ~TSerie();
  TSerie(const TSerie&) = delete;
  TSerie& operator=(const TSerie&) = delete;

  // The brush pattern, made on first request.
  QImage& Motif();
  bool AvecMotif() const { return FMotif && !FMotif->isNull() && FMotif->width() > 0 && FMotif->height() > 0; }

  int32_t Count() const { return static_cast<int32_t>(FValeurs.size()); }
  // EArgumentOutOfRangeException outside 0..Count-1.
  TGraphValue* Items(int32_t AIndex) const;
  // Adds (and, when the series owns its values, takes) the value; a value not yet numbered gets its position.
  TGraphValue* Add(TGraphValue* AValeur);
  TGraphValue* AjouterValeur(const QString& ANom, double AValeur, TColor ACouleur, TBrushStyle ABrushStyle);
  TGraphValue* AjouterValeur(const QString& ANom, double AValeur, TColor ACouleur);
  TGraphValue* AjouterValeur(const QString& ANom, double AValeur);
  void Clear();
  bool Trie() const { return FTrie; }
  // Sorts with the comparer unless the list is known sorted.
  void Trier();
  void Assign(const TSerie& ASerie);

 private:
  void Notifier(TGraphValue* AValeur, TCollectionNotification AAction);

  bool FProprietaire;
  TComparateur FComparateur;
  std::vector<TGraphValue*> FValeurs;
  bool FTrie = false;
  std::unique_ptr<QImage> FMotif;
};

class TSeries {
 public:
  TSeries() = default;
  TSeries(const TSeries&) = delete;
  TSeries& operator=(const TSeries&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FSeries.size()); }
  TSerie* Items(int32_t AIndex) const;
  // The series added gets its position as its number.
  TSerie* Add(std::unique_ptr<TSerie> ASerie);
  void Clear() { FSeries.clear(); }
  void Assign(const TSeries& ASeries);

 private:
  std::vector<std::unique_ptr<TSerie>> FSeries;
};

// The ticks of a value axis from AMin to AMax with at least ANbIntervallesMin intervals when the range allows
// (integer steps when every value of the series is whole: fewer intervals are taken rather than fractional
// steps); with AAjusterBornes the bounds move out to ticks. False, with no ticks, when AMax is not above AMin.
bool CalculerGraduations(const TSeries* ASeries, double& AMin, double& AMax, QList<double>& AGraduations,
                         int32_t ANbIntervallesMin, bool AAjusterBornes);
// The ticks of an axis of dates (days since 30/12/1899, the time of day as the fraction) from AMin to AMax, at
// calendar steps (minutes, hours, days, weeks, months, years): the longest step that gives at least
// ANbIntervallesMin intervals over the range, so that no two ticks read alike; with AAjusterBornes the bounds
// move out to ticks. Answers the step in days (a month counts 30, a year 365), 0 with no ticks when AMax is not
// above AMin.
double CalculerGraduationsDates(double& AMin, double& AMax, QList<double>& AGraduations, int32_t ANbIntervallesMin,
                                bool AAjusterBornes);
// True when the point is inside the polygon (even-odd rule).
bool PointDansPolygone(int32_t AX, int32_t AY, const QList<QPoint>& APoints);
void DessinerDegrade(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, bool AVertical, bool AAvecCadre);
TRect DessinerBarre(ICanvas& ACanvas, const TRect& ARect, TColor ACouleur, int32_t AMargeH, int32_t AMargeV,
                    bool ADegrade, bool AVertical, bool AAvecCadre);
void DessinerBarreValeur(ICanvas& ACanvas, const TGraphValue& AGraphValue, int32_t AMargeH, int32_t AMargeV,
                         bool ADegrade, bool AVertical, bool AAvecCadre);
