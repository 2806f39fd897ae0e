/*
 * Adds scrolling, abscissa selection, series framing, a crosshair, zoom and value hints to the
 * chart its base class draws into a buffer. Each drawing on screen checks whether the scroll bar
 * is needed and lays the graph out a second time when the bar comes or goes, since the bar takes
 * its height from the graph. The selection, the frame and the crosshair are only state, painted
 * over the finished buffer, so a mouse move changes that state and asks for a repaint without
 * drawing the series again. The layout counts abscissae from 0 and the selection counts them from
 * 1, with -1 for none, hence the - 1 and + 1 wherever the two meet.
 */
#include "Dessin/QzGraphiques.h"

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A value's hint: widest plain text, delay before the chart is asked again (milliseconds); it never goes by itself.
constexpr TOptionsHint OptionsHintGraphique{400, 100, std::numeric_limits<int32_t>::max()};
// The selected abscissa's veil (0x00BBGGRR) and its opacity out of 255.
constexpr TColor CouleurSelectionAbs = 0xE47501;
constexpr int32_t AlphaSelectionAbs = 32;
// The height of the mouse pointer, under which the crosshair's text stands.
constexpr int32_t HauteurCurseur96 = 32;
// The crosshair's dashes.
constexpr TColor ArgentCroix = 0xC0C0C0;

QColor CouleurEcran(TColor ACouleur) { return TColorVersQColor(CouleurSystemeVersRGB(ACouleur)); }

// Goes through the width and height because TRect excludes its right and bottom edges, while a
// QRect built from two corners includes them.
QRect RectEcran(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

}  // namespace

TQzGraphique::TQzGraphique(QWidget* AParent) : TQzDrawGraphique(AParent) {
  // Without tracking, Qt sends moves only while a button is down, and the series under the mouse
  // would not be framed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The bar is a child widget, so Qt deletes it with the chart and the destructor has nothing to
  // free.
  FScrollBar = new TQzScrollBar(this, Qt::Horizontal);
  FScrollBar->setObjectName(u"ScrollBar"_s);
  FScrollBar->hide();
}

TQzGraphique::~TQzGraphique() = default;

// isHidden tells the bar's own state. isVisible would also be false while the chart itself is not
// on screen, and a layout made then would leave no room for the bar.
bool TQzGraphique::ScrollBarShown() const { return !FScrollBar->isHidden(); }

int32_t TQzGraphique::ScrollBarHeight() const {
  // The bar and its bottom margin, and a line above it.
  return ScrollBarShown() ? FScrollBar->sizeHint().height() + 2 : 0;
}

bool TQzGraphique::EnDefilement() const { return FScrollBar->EnDefilement(); }

// Drops the frame and the crosshair but keeps the selected abscissa. update only queues a paint,
// so a caller may set new state just after this call and the same paint will show it.
void TQzGraphique::RestaurerEcran() {
  FHighlightedSerie = nullptr;
  FTargetShown = false;
  update();
}

// ---- Scrolling

void TQzGraphique::SetFirstAbs(int32_t AFirst) {
  if (AFirst == FirstAbs() || AFirst < 0 || AFirst > AbsCount() - VisibleAbsCount() + 1) return;
  FFirstAbs = AFirst;
  // The chart is drawn again here rather than at the next paint, because the window of abscissae
  // has changed and the buffer still shows the old one.
  InvaliderBuffer();
  RedessinerBuffer(width(), height());
  RestaurerEcran();
}

// Called after each drawing on screen to bring the bar in line with the layout just made.
// Positions run from 0 to AbsCount - VisibleAbsCount: with 30 abscissae and 10 visible, 20 is the
// last one accepted and 21 returns false, leaving the bar as it was.
bool TQzGraphique::SetScrollPos(int32_t APos) {
  if (EnDefilement()) return true;
  if (APos < 0 || APos > AbsCount() - VisibleAbsCount()) return false;
  FFirstAbs = APos;
  // The last abscissa is in view and the window starts at the first, so everything fits and the
  // bar has no use.
  if (AbsCount() == LastAbs() + 1 && APos == 0) {
    ShowScrollBar(false);
  } else if (!ScrollBarShown()) {
    FScrollBar->show();
    FScrollBar->SetPositionSansEvenement(APos);
  }
  return true;
}

void TQzGraphique::ShowScrollBar(bool AShow) {
  if (EnDefilement() || AShow == ScrollBarShown()) return;
  FScrollBar->SetPositionSansEvenement(0);
  if (AShow) {
    FScrollBar->show();
  } else {
    // AfterDraw connects the handler again at the next drawing that finds the bar shown.
    FScrollBar->OnChange = nullptr;
    FScrollBar->hide();
  }
}

void TQzGraphique::ScrollBarChange() {
  // The bar's range goes up to AbsCount - 1, beyond the last useful window start. With 30
  // abscissae and 10 visible, a position of 25 is put back to 20 and the chart does not scroll on
  // that call.
  const int32_t p = std::clamp(FScrollBar->Position(), 0, std::max(0, AbsCount() - VisibleAbsCount()));
  if (FScrollBar->Position() == p)
    SetFirstAbs(p);
  else
    FScrollBar->SetPositionSansEvenement(p);
}

void TQzGraphique::ComputeGraphTopBottom() {
  TQzDrawGraphique::ComputeGraphTopBottom();
  // Must follow the base computation, which sets the bottom edge this line raises. The height is 0
  // while the bar is hidden.
  FGraphRect.Bottom -= ScrollBarHeight();
}

void TQzGraphique::AfterDraw() {
  if (!ScrollBarShown() || EnDefilement()) return;
  // The bar spans the graph, its arrows outside it.
  const int32_t fleche = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBar);
  const int32_t gauche = GraphLeft() - fleche;
  const int32_t droite = GraphRect().Right + fleche;
  const int32_t haut = FScrollBar->sizeHint().height();
  FScrollBar->setGeometry(gauche, FBufferRect.Bottom - 1 - haut, std::max(0, droite - gauche), haut);
  // The handler is removed while the range and position are set, so that this update cannot call
  // ScrollBarChange and start another drawing from inside the current one.
  FScrollBar->OnChange = nullptr;
  FScrollBar->SetParamsEtPage(0, std::max(0, AbsCount() - 1), FirstAbs(), VisibleAbsCount());
  FScrollBar->OnChange = [this](QObject*) { ScrollBarChange(); };
}

void TQzGraphique::Dessiner(int32_t ALargeur, int32_t AHauteur) {
  FHighlightedSerie = nullptr;
  const bool barre = ScrollBarShown();
  TQzDrawGraphique::Dessiner(ALargeur, AHauteur);
  // A drawing made for a metafile must not show or hide the bar of the chart on screen.
  if (DessinSurMetafile()) return;
  SetScrollPos(FirstAbs());
  if (ScrollBarShown() == barre) return;
  // The bar came or went: the graph is laid out again over the new height.
  ICanvas& canevas = GetCanvasDessin();
  // The first pass has already drawn on this canvas, so its font and background are set again
  // before the second pass. There are at most two passes, even if the second layout would change
  // the need for the bar again.
  canevas.Font = Police();
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.Brush.Color = Couleur();
  canevas.FillRect(TRect{0, 0, ALargeur, AHauteur});
  TQzDrawGraphique::Dessiner(ALargeur, AHauteur);
  if (!EnDefilement()) FScrollBar->SetPositionSansEvenement(FirstAbs());
}

// ---- Selection, framing, crosshair

bool TQzGraphique::SelectAbs(int32_t AAbs) {
  if (!GraphDrawOptions()->SelectionAbscisse()) return false;
  // AAbs counts from 1, so it is compared as AAbs - 1. An abscissa outside the window clears the
  // selection instead of scrolling to it.
  if (AAbs - 1 < FirstAbs() || AAbs - 1 > LastAbs()) {
    ClearAbsSelection();
    return false;
  }
  FSelectedAbs = AAbs;
  RestaurerEcran();
  return true;
}

void TQzGraphique::ClearAbsSelection() {
  if (FSelectedAbs < 0) return;
  FSelectedAbs = -1;
  RestaurerEcran();
}

// The selection is cleared whenever a value is hit, even with no handler set. The value is not
// used after the handler returns.
bool TQzGraphique::ValueClick(int32_t X, int32_t Y, const TValueClickEvent& AEvent) {
  TGraphValue* valeur = ValueAt(X, Y);
  if (!valeur) return false;
  if (AEvent) AEvent(this, valeur->Serie(), valeur, X, Y);
  ClearAbsSelection();
  return true;
}

void TQzGraphique::HighlightSerie(TSerie* ASerie) {
  // Moves over the series already framed stop here and cause no repaint.
  if (!ASerie || ASerie == FHighlightedSerie || !FHighlightSeries) return;
  // Must come before the assignment, as it resets FHighlightedSerie.
  RestaurerEcran();
  FHighlightedSerie = ASerie;
}

void TQzGraphique::DrawTarget(const QPoint& APoint) {
  if (!GraphDrawOptions()->ShowTarget()) return;
  // Both branches end in RestaurerEcran, which resets FTargetShown. The target fields are
  // therefore set after it, and the queued paint reads them.
  if (FSelectedAbs >= 0)
    ClearAbsSelection();
  else
    RestaurerEcran();
  const double a = XToAbs(APoint.x()), o = YToValue(APoint.y());
  QString texte = Format(u"%.1f / %.1f"_s, {a, o});
  if (OnTargetTextEvent) OnTargetTextEvent(this, APoint.x(), APoint.y(), a, o, texte);
  FTargetPoint = APoint;
  FTargetText = texte;
  FTargetShown = true;
}

void TQzGraphique::SignalerSelectionAbs() {
  // Once the mouse or key handling is over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The selection is read when the queued call runs, so two quick changes may both report
        // the later one. With the chart as context object, Qt drops the call if the chart is
        // destroyed first.
        if (OnAbsSelectionEvent) OnAbsSelectionEvent(this, FSelectedAbs);
      },
      Qt::QueuedConnection);
}

void TQzGraphique::PeindreSurBuffer(QPainter& APeintre) {
  TQzDrawGraphique::PeindreSurBuffer(APeintre);
  APeintre.save();
  const TRect& graphe = GraphRect();
  if (ScrollBarShown()) {
    // The bands beside the bar and its frame.
    const QRect b = FScrollBar->geometry();
    APeintre.setPen(QPen(CouleurEcran(clGrayText), 1));
    APeintre.setBrush(CouleurEcran(clBtnFace));
    APeintre.fillRect(QRect(0, b.top() - 1, b.left(), height() - b.top() + 1), CouleurEcran(clBtnFace));
    APeintre.fillRect(QRect(b.right() + 1, b.top() - 1, width() - b.right() - 1, height() - b.top() + 1),
                      CouleurEcran(clBtnFace));
    APeintre.drawLine(0, b.top() - 1, width(), b.top() - 1);
    APeintre.drawLine(b.left() - 1, b.top() - 1, b.left() - 1, height());
    APeintre.drawLine(b.right() + 1, b.top() - 1, b.right() + 1, height());
  }
  if (GraphDrawOptions()->SelectionAbscisse() && FSelectedAbs - 1 >= FirstAbs() && FSelectedAbs - 1 <= LastAbs()) {
    const int32_t h = QFontMetrics(Police().VersQFont()).height();
    // The veil covers the column and one text height above and below the graph. QRect corners are
    // inclusive, hence the - 1 on the right, and the minimum keeps a column cut by the window
    // inside the graph.
    const QRect r(QPoint(AbsToX(FSelectedAbs - 1, true), graphe.Top - h + 1),
                  QPoint(std::min(graphe.Right, AbsToX(FSelectedAbs, true)) - 1, graphe.Bottom + h - 2));
    QColor voile = CouleurEcran(CouleurSelectionAbs);
    voile.setAlpha(AlphaSelectionAbs);
    APeintre.fillRect(r, voile);
    APeintre.setBrush(Qt::NoBrush);
    APeintre.setPen(QPen(CouleurEcran(GraphColors()->SelectedColor()), 2));
    APeintre.drawRect(r);
  }
  // A series removed since it was framed is no longer drawn.
  bool encadree = false;
  // Only addresses are compared, so a series that has been freed is not read before the pointer is
  // dropped.
  for (int32_t i = 0; i < Series().Count() && FHighlightedSerie && !encadree; ++i)
    encadree = Series().Items(i) == FHighlightedSerie;
  if (!encadree) FHighlightedSerie = nullptr;
  if (FHighlightedSerie) {
    APeintre.setBrush(Qt::NoBrush);
    APeintre.setPen(QPen(Qt::black, 2));
    for (int32_t i = 0; i < FHighlightedSerie->Count(); ++i) {
      const TRect r = FHighlightedSerie->Items(i)->ValRectMin();
      if (r.Right > r.Left) APeintre.drawRect(RectEcran(r));
    }
  }
  if (FTargetShown) {
    APeintre.setPen(QPen(CouleurEcran(ArgentCroix), 1, Qt::DashLine));
    APeintre.drawLine(GraphLeft(), FTargetPoint.y(), graphe.Right, FTargetPoint.y());
    APeintre.drawLine(FTargetPoint.x(), graphe.Top, FTargetPoint.x(), graphe.Bottom);
    APeintre.setPen(CouleurEcran(GraphColors()->GraphTxtColor()));
    APeintre.setFont(Police().VersQFont());
    const QFontMetrics mesures(APeintre.font());
    // drawText places the baseline, so adding the ascent makes the offset apply to the top of the
    // text. At 96 dpi the text starts 16 pixels above the point.
    APeintre.drawText(FTargetPoint.x() + 2, FTargetPoint.y() - ScaleDPI(HauteurCurseur96) / 2 + mesures.ascent(),
                      FTargetText);
  }
  APeintre.restore();
}

// ---- Mouse and keyboard

bool TQzGraphique::HorsBoiteDoubleClic(const QPoint& APoint) const {
  // Reaching the distance on either axis is enough: with a distance of 5, a move of 4 pixels is
  // still a click and one of 5 is not.
  const int32_t boite = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  return std::abs(APoint.x() - FMouseDownPoint.x()) >= boite || std::abs(APoint.y() - FMouseDownPoint.y()) >= boite;
}

void TQzGraphique::mousePressEvent(QMouseEvent* AEvenement) {
  TQzDrawGraphique::mousePressEvent(AEvenement);
  const QPoint p = AEvenement->position().toPoint();
  if (AEvenement->button() == Qt::RightButton) {
    ValueClick(p.x(), p.y(), OnValueRClick);
    return;
  }
  if (AEvenement->button() != Qt::LeftButton) return;
  FMouseDownPoint = p;
  // With either value handler set, a left press never selects an abscissa, even where it hits no
  // value.
  if (OnValueLClick || OnValueDblClick) {
    ValueClick(p.x(), p.y(), OnValueLClick);
  } else if (GraphDrawOptions()->SelectionAbscisse()) {
    if (p.x() < GraphLeft())
      ClearAbsSelection();
    else if (SelectAbs(static_cast<int32_t>(std::trunc(XToAbs(p.x()))) + 1))
      SignalerSelectionAbs();
  }
}

// Calls the base class's press handler and skips this class's own, so OnValueLClick fires once per
// double click and FMouseDownPoint keeps the place of the first press.
void TQzGraphique::mouseDoubleClickEvent(QMouseEvent* AEvenement) {
  // The second press of a double click is only the control's own: the double click fires at the release.
  TQzDrawGraphique::mousePressEvent(AEvenement);
}

void TQzGraphique::mouseMoveEvent(QMouseEvent* AEvenement) {
  TQzDrawGraphique::mouseMoveEvent(AEvenement);
  const QPoint p = AEvenement->position().toPoint();
  if (AEvenement->buttons() & Qt::LeftButton) {
    if (FHighlightedSerie) RestaurerEcran();
    const TRect& g = GraphRect();
    const bool dansGraphe = p.x() >= g.Left && p.x() < g.Right && p.y() >= g.Top && p.y() < g.Bottom;
    // The crosshair waits until the mouse leaves the double-click box, so a slight shake during a
    // click does not show it. Going back into the box or out of the graph removes it.
    if (dansGraphe && HorsBoiteDoubleClic(p))
      DrawTarget(p);
    else if (FTargetShown)
      RestaurerEcran();
    return;
  }
  TSerie* serie = nullptr;
  // A value under the mouse takes precedence over the legend, whose rectangles are tested only
  // while it is shown.
  if (TGraphValue* valeur = ValueAt(p.x(), p.y())) {
    serie = valeur->Serie();
  } else if (GraphDrawOptions()->ShowLegend()) {
    for (int32_t i = 0; i < Series().Count() && !serie; ++i) {
      const TRect& r = Series().Items(i)->RectLegende;
      if (p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom) serie = Series().Items(i);
    }
  }
  if (serie)
    HighlightSerie(serie);
  else if (FHighlightedSerie)
    RestaurerEcran();
}

void TQzGraphique::mouseReleaseEvent(QMouseEvent* AEvenement) {
  TQzDrawGraphique::mouseReleaseEvent(AEvenement);
  if (AEvenement->button() != Qt::LeftButton) return;
  const QPoint p = AEvenement->position().toPoint();
  const int64_t maintenant = Horloge().TickCount();
  // Releasing after a crosshair drag ends the drag and does not count as a click.
  if (FTargetShown) {
    RestaurerEcran();
  } else if (HorsBoiteDoubleClic(p)) {
    FLastClickTime = maintenant;
  } else if (FLastClickTime > 0 &&
             maintenant - FLastClickTime <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
    ValueClick(p.x(), p.y(), OnValueDblClick);
    // Back to 0 so that a third click starts a new pair. With an interval of 400, releases at 1000
    // and 1300 make a double click, and one at 1500 is again a first click.
    FLastClickTime = 0;
  } else {
    FLastClickTime = maintenant;
  }
  if (focusPolicy() != Qt::NoFocus && isEnabled()) setFocus(Qt::MouseFocusReason);
}

void TQzGraphique::wheelEvent(QWheelEvent* AEvenement) {
  const int32_t delta = AEvenement->angleDelta().y();
  AEvenement->accept();
  if (AEvenement->modifiers() & Qt::ControlModifier) {
    TBarSizes* tailles = GraphBarSizes();
    // The bounds are saved at the first zoom step only, otherwise Ctrl+0 would restore an already
    // zoomed width. From bounds of 5 and 20, one step up saves them and sets both to 6, which
    // fixes the bar width.
    if (FSizesToSave) {
      FSavedMinSize = tailles->MinSize();
      FSavedMaxSize = tailles->MaxSize();
      FSizesToSave = false;
    }
    const int32_t s = delta <= 0 ? std::max(1, tailles->MinSize() - 1) : tailles->MinSize() + 1;
    tailles->SetMinMaxSize(s, s);
    return;
  }
  if (ScrollBarShown()) FScrollBar->SetPosition(FScrollBar->Position() + (delta <= 0 ? -1 : 1));
}

void TQzGraphique::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  if (GraphDrawOptions()->SelectionAbscisse()) {
    if (touche == Qt::Key_Left && FSelectedAbs > 1) {
      --FSelectedAbs;
      // True when the new selection, at index FSelectedAbs - 1, is still in the window. With
      // FirstAbs 4, going from 5 to 4 gives index 3, just left of the window, so the chart scrolls
      // by one instead.
      if (FirstAbs() < FSelectedAbs)
        SelectAbs(FSelectedAbs);
      else
        SetFirstAbs(FirstAbs() - 1);
      SignalerSelectionAbs();
    } else if (touche == Qt::Key_Right && FSelectedAbs < AbsCount()) {
      // After a cleared selection the next one starts from the first abscissa.
      FSelectedAbs = std::max(FSelectedAbs, 0) + 1;
      // The same test at the right edge: with LastAbs 9, going from 10 to 11 gives index 10, so
      // the window moves on by one.
      if (LastAbs() < FSelectedAbs - 1)
        SetFirstAbs(FirstAbs() + 1);
      else
        SelectAbs(FSelectedAbs);
      SignalerSelectionAbs();
    }
  }
  if (AEvenement->modifiers() & Qt::ControlModifier) {
    if (touche == Qt::Key_0) {
      GraphBarSizes()->SetMinMaxSize(FSavedMinSize, FSavedMaxSize);
      // The next Ctrl+wheel step will save the bounds afresh.
      FSizesToSave = true;
    } else if (touche == Qt::Key_R && GraphAxisOptions()->AutoOrds()) {
      TGraphDrawOptions* options = GraphDrawOptions();
      options->SetDrawBarStyle(options->DrawBarStyle() == TDrawBarStyle::bsHistogram ? TDrawBarStyle::bsRepartition
                                                                                     : TDrawBarStyle::bsHistogram);
    }
  }
  // Keys without an action here are accepted too, so Qt does not pass them on to the parent
  // widget.
  AEvenement->accept();
}

// ---- Hints

bool TQzGraphique::ValueHintAt(const QPoint& APoint, QString& AHint) {
  TGraphValue* valeur = ValueAt(APoint.x(), APoint.y());
  if (!valeur) return false;
  const QString nom = valeur->ValHint.isEmpty() ? valeur->ValName : valeur->ValHint;
  const QString serie = valeur->Serie() ? valeur->Serie()->Nom : QString();
  // The middle line is left out when it would repeat the series name. A value "Lundi" of 12 in the
  // series "Ventes" gives three lines, while one named "Ventes" gives two.
  AHint = serie != nom ? Format(u"%s\r\n%s\r\n%s"_s, {serie, nom, valeur->ValDoubleToString()})
                       : Format(u"%s\r\n%s"_s, {serie, valeur->ValDoubleToString()});
  bool montrer = true;
  // The handler may rewrite the text or refuse the hint through the flag, in which case event
  // hides the hint.
  if (OnValueHint) OnValueHint(this, valeur->Serie(), valeur, montrer, AHint);
  return montrer;
}

bool TQzGraphique::event(QEvent* AEvenement) {
  if (AEvenement->type() != QEvent::ToolTip) return TQzDrawGraphique::event(AEvenement);
  // The crosshair has its own text, so the tooltip request is swallowed while it is shown.
  if (FTargetShown) return true;
  auto* aide = static_cast<QHelpEvent*>(AEvenement);
  if (!ValueAt(aide->pos().x(), aide->pos().y())) return TQzDrawGraphique::event(AEvenement);
  // The application's hint window shows it, with its style; the value under the mouse is asked again 100 ms
  // later, and the hint stays until the mouse leaves the chart.
  QString texte;
  if (ValueHintAt(aide->pos(), texte))
    THintManager::Application().MontrerHint(this, texte, aide->globalPos(), OptionsHintGraphique);
  else
    THintManager::Application().CacherHint(this);
  return true;
}
