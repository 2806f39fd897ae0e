#pragma once
// TQzGraphique: the bar and point chart as the user handles it. Over TQzDrawGraphique it adds a horizontal scroll
// bar when the abscissae do not all fit, value hints, the framing of the series under the mouse, a crosshair with
// the abscissa and the ordinate under it, the selection of an abscissa (mouse and arrow keys), value click events,
// bar widths changed with Ctrl and the wheel (Ctrl+0 gives them back) and Ctrl+R, which switches between side by
// side and stacked bars.
//
// The overlays (selected abscissa, framed series, crosshair) are state painted over the back image: restoring the
// screen drops the framing and the crosshair, the selection stays until it is cleared.

#include "Dessin/QzDrawGraphiques.h"

#include <QPointer>
#include <functional>

class TQzScrollBar;

class TQzGraphique : public TQzDrawGraphique {
 public:
  using TValueClickEvent =
      std::function<void(TQzGraphique* ASender, TSerie* ASerie, TGraphValue* AValue, int32_t X, int32_t Y)>;
  using TValueHintEvent =
      std::function<void(TQzGraphique* ASender, TSerie* ASerie, TGraphValue* AValue, bool& AShow, QString& AHint)>;
  using TAbsSelectionEvent = std::function<void(TQzGraphique* ASender, int32_t AAbs)>;
  using TTargetTextEvent = std::function<void(TQzGraphique* ASender, int32_t X, int32_t Y, double AAbs, double AOrd,
                                              QString& ATargetStr)>;

  explicit TQzGraphique(QWidget* AParent = nullptr);
  ~TQzGraphique() override;

  TValueClickEvent OnValueLClick;
  TValueClickEvent OnValueRClick;
  TValueClickEvent OnValueDblClick;
  TValueHintEvent OnValueHint;
  // Called once the mouse or key handling is over (queued).
  TAbsSelectionEvent OnAbsSelectionEvent;
  TTargetTextEvent OnTargetTextEvent;
  // Frames the series under the mouse; the point cloud turns it off.
  bool FHighlightSeries = true;

  // The first abscissa shown, when it lies in the scrolling range: drawn again at once.
  void SetFirstAbs(int32_t AFirst);
  // Selects the 1-based abscissa when its column is shown; false (and no selection) otherwise.
  bool SelectAbs(int32_t AAbs);
  void ClearAbsSelection();
  // The event for the value at the point, which then clears the abscissa selection; false when there is none.
  bool ValueClick(int32_t X, int32_t Y, const TValueClickEvent& AEvent);
  // Frames the values of the series on the screen.
  void HighlightSerie(TSerie* ASerie);
  // The crosshair at the point (when ShowTarget is on).
  void DrawTarget(const QPoint& APoint);
  // The hint of the value at the point; false when there is none or the event cancels it.
  bool ValueHintAt(const QPoint& APoint, QString& AHint);

  int32_t SelectedAbs() const { return FSelectedAbs; }
  TSerie* HighlightedSerie() const { return FHighlightedSerie; }
  bool TargetShown() const { return FTargetShown; }
  const QString& TargetText() const { return FTargetText; }
  const QPoint& TargetPoint() const { return FTargetPoint; }
  TQzScrollBar* ScrollBar() const { return FScrollBar; }
  bool ScrollBarShown() const;
  // The height the scroll bar takes under the graph (0 when hidden).
  int32_t ScrollBarHeight() const;

 protected:
  void Dessiner(int32_t ALargeur, int32_t AHauteur) override;
  void ShowScrollBar(bool AShow) override;
  void AfterDraw() override;
  void ComputeGraphTopBottom() override;
  void PeindreSurBuffer(QPainter& APeintre) override;

  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  bool event(QEvent* AEvenement) override;

 private:
  // The screen from the back image: no framing, no crosshair.
  void RestaurerEcran();
  bool SetScrollPos(int32_t APos);
  void ScrollBarChange();
  void SignalerSelectionAbs();
  bool HorsBoiteDoubleClic(const QPoint& APoint) const;
  bool EnDefilement() const;

  TQzScrollBar* FScrollBar = nullptr;
  int32_t FSelectedAbs = 0;
  TSerie* FHighlightedSerie = nullptr;
  bool FTargetShown = false;
  QPoint FTargetPoint;
  QString FTargetText;
  QPoint FMouseDownPoint;
  int64_t FLastClickTime = 0;
  int32_t FSavedMinSize = 0;
  int32_t FSavedMaxSize = 0;
  bool FSizesToSave = true;
};
