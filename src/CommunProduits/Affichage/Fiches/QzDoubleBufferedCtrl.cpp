/*
 * Paints a widget from an off-screen image that is rebuilt when it is out of date. A change sets
 * FBufferPerime; paintEvent then has RedessinerBuffer run Dessiner on a canvas over FBuffer, and
 * copies the result to the widget. Resizing goes through a timer first, and nothing is rebuilt
 * during an update. The drawing primitives pick the plain or the GP branch by UtiliserGDIPlus,
 * which depends on the FCanvasBuffer set for the length of a rebuild. Mouse events look up the
 * drawn controls the last rebuild left visible, and the hot one is painted over the image without
 * a rebuild.
 */
#include "CommunProduits/Affichage/Fiches/QzDoubleBufferedCtrl.h"

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinGP.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Plateforme/Fautes.h"

#include <QHelpEvent>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(categorieDoubleBuffer, "orq.affichage")

// The canvas that answers outside a rebuild: it measures, and draws nothing.
TCanvasCapture& CanvasHorsDessin() {
  // One canvas for each thread, emptied at every call, so recordings do not pile up; what an
  // earlier call recorded is gone after the next one.
  static thread_local TCanvasCapture canevas;
  canevas.Vider();
  return canevas;
}

// The painter under a canvas that paints; none for a recording canvas.
QPainter* PeintreDe(ICanvas& ACanvas) {
  auto* peintre = dynamic_cast<TCanvasPeintre*>(&ACanvas);
  return peintre != nullptr ? &peintre->Peintre() : nullptr;
}

// The angle of a point seen from the rectangle's centre, in degrees clockwise from the x axis.
double AngleDepuisCentre(const TRect& ARect, const QPoint& APoint) {
  const double cx = (ARect.Left + ARect.Right) / 2.0, cy = (ARect.Top + ARect.Bottom) / 2.0;
  return std::atan2(APoint.y() - cy, APoint.x() - cx) * 180.0 / M_PI;
}

// The plain arc from AP1 to AP2, counter-clockwise on the screen (the sweep is negative clockwise).
double BalayagePlain(const TRect& ARect, const QPoint& AP1, const QPoint& AP2, double& ADebut) {
  ADebut = AngleDepuisCentre(ARect, AP1);
  double ecart = std::fmod(ADebut - AngleDepuisCentre(ARect, AP2), 360.0);
  // From 90 to 0 degrees the gap is 90 and the sweep -90; from 0 to 90 it is -90, made 270. Equal
  // angles give 0, which becomes a full turn.
  if (ecart <= 0) ecart += 360.0;
  return -ecart;
}

// A path drawn without anti-aliasing where the canvas paints, recorded as is elsewhere.
void DessinerCheminPlain(ICanvas& ACanvas, const QPainterPath& AChemin, const QBrush& ABrosse, const QPen& AStylo) {
  QPainter* peintre = PeintreDe(ACanvas);
  if (peintre == nullptr) {
    ACanvas.DessinerChemin(AChemin, ABrosse, AStylo);
    return;
  }
  // The canvas goes on using this painter, so its hint, pen and brush are given back afterwards.
  peintre->save();
  peintre->setRenderHint(QPainter::Antialiasing, false);
  peintre->setPen(AStylo);
  peintre->setBrush(ABrosse);
  peintre->drawPath(AChemin);
  peintre->restore();
}

// Within the program's limit of picture memory (that of the picture reader): a larger back image is refused
// rather than allocated and committed page by page.
bool ImageAllouable(const QSize& ATaille) {
  const int limiteMo = QImageReader::allocationLimit();
  if (limiteMo <= 0) return true;
  // Four bytes a pixel, computed in 64 bits because a large size would overflow an int. With a
  // limit of 256, 8000 × 8000 needs 256,000,000 bytes and passes; 10000 × 10000 needs 400,000,000
  // and is refused.
  return static_cast<int64_t>(ATaille.width()) * ATaille.height() * 4 <= static_cast<int64_t>(limiteMo) * 1024 * 1024;
}

// One less in each direction keeps a one-pixel outline inside the rectangle, whose right and
// bottom are exclusive: 0 to 10 gives a path from 0 to 9.
QRectF RectPlain(const TRect& ARect) { return QRectF(ARect.Left, ARect.Top, ARect.Width() - 1, ARect.Height() - 1); }

}  // namespace

TQzDoubleBufferedCtrl::TQzDoubleBufferedCtrl(QWidget* AParent)
    : QWidget(AParent), FMinuterieRetaillage(this), FMinuterieHint(this) {
  // Qt does not erase the background before paintEvent, which avoids a flash between the erasing
  // and the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held, and the drawn controls would not
  // turn hot under a free pointer.
  setMouseTracking(true);
  InitialiserPoliceDefaut(&FPolice);
  FBuffer = QImage(1, 1, QImage::Format_RGB32);
  resize(200, 200);
  ICanvas& canevas = GetCanvasDessin();
  canevas.Font = FPolice;
  // Gives the character size a value before the first rebuild, which measures it again on its own
  // canvas.
  FTailleCaractere = canevas.TextExtent(QStringLiteral("0"));
}

TQzDoubleBufferedCtrl::~TQzDoubleBufferedCtrl() {
  // Both point at controls owned by FControles, which is destroyed after this body.
  FControleSurvole = nullptr;
  FControleEnfonce = nullptr;
}

void TQzDoubleBufferedCtrl::SetSansGDIPlus(bool AValeur) {
  FSansGDIPlus = AValeur;
  InvaliderBuffer();
  Invalidate();
}

// False outside a rebuild, even when SansGDIPlus is false: a drawing started by
// DessinerSurCanvasExterne then takes the plain branch of the primitives.
bool TQzDoubleBufferedCtrl::UtiliserGDIPlus() const { return !SansGDIPlus() && FCanvasBuffer != nullptr; }

void TQzDoubleBufferedCtrl::PreparerDessinExterne() {
  FRectDessin = TRect{0, 0, width(), height()};
  GetCanvasDessin().Font = FPolice;
}

void TQzDoubleBufferedCtrl::SetPret() { FPret = true; }

// Answers true just for the call that makes the control ready. A drawing on a metafile leaves the
// state as it is.
bool TQzDoubleBufferedCtrl::AssurerPret() {
  if (FPret || DessinSurMetafile()) return false;
  SetPret();
  return true;
}

void TQzDoubleBufferedCtrl::Rafraichir() {
  DoRafraichir(false);
  InvaliderBuffer();
  Invalidate();
}

void TQzDoubleBufferedCtrl::EndUpdate() {
  // Updates nest: from a count of 2, the first call leaves 1 and stops, the second reaches 0,
  // fires the event and repaints. A call at 0 is ignored, so the count cannot go negative. The
  // handler runs before the repaint, so its changes are in the new image.
  if (FCompteurMiseAJour <= 0) return;
  if (--FCompteurMiseAJour > 0) return;
  if (FOnEndUpdate) FOnEndUpdate();
  Repaint();
}

void TQzDoubleBufferedCtrl::AfficherBuffer() {
  // FBufferPerime is left alone: an up-to-date image is copied again and just the state painted
  // over it changes.
  if (parentWidget() != nullptr || isWindow()) update();
}

void TQzDoubleBufferedCtrl::Invalidate() {
  if (!FPret || EnMiseAJour()) return;
  // The mark is set on a hidden control too, so that its next paint rebuilds the image; only the
  // request to paint is left out.
  FBufferPerime = true;
  if (isVisible()) update();
}

void TQzDoubleBufferedCtrl::Repaint() {
  if (!FPret || EnMiseAJour()) return;
  FBufferPerime = true;
  // Paints before returning, where Invalidate leaves the painting to the event loop.
  if (isVisible()) repaint();
}

ICanvas& TQzDoubleBufferedCtrl::GetCanvasDessin() {
  // The external canvas comes first, even during a rebuild, so the same Dessiner serves the image
  // and another target.
  if (FCanvasExterne != nullptr) return *FCanvasExterne;
  if (FCanvasBuffer != nullptr) return *FCanvasBuffer;
  return CanvasHorsDessin();
}

bool TQzDoubleBufferedCtrl::DessinSurMetafile() const {
  if (FCanvasExterne == nullptr) return false;
  QPainter* peintre = PeintreDe(*FCanvasExterne);
  if (peintre == nullptr || peintre->paintEngine() == nullptr) return false;
  const QPaintEngine::Type type = peintre->paintEngine()->type();
  return type == QPaintEngine::Picture || type == QPaintEngine::Pdf;
}

int32_t TQzDoubleBufferedCtrl::ScaleDPI(int32_t AValeur) const {
  // On a metafile, sizes follow the resolution of the target's font instead of the screen's.
  if (DessinSurMetafile()) return ScaleSelonPPI(AValeur, FCanvasExterne->Font.PixelsPerInch);
  return ::ScaleDPI(AValeur);
}

void TQzDoubleBufferedCtrl::SetCouleur(TColor ACouleur) {
  if (ACouleur == FCouleur) return;
  FCouleur = ACouleur;
  Rafraichir();
}

void TQzDoubleBufferedCtrl::DessinerSurCanvasExterne() {
  if (FCanvasExterne == nullptr) return;
  PreparerDessinExterne();
  Dessiner(width(), height());
}

// Drawing primitives.

bool TQzDoubleBufferedCtrl::GDIPourStylo() {
  if (UtiliserGDIPlus()) return false;
  ICanvas& canevas = GetCanvasDessin();
  // The answer has a side effect: a pen that is not solid and is 3 wide becomes 1 wide, and stays
  // so on the canvas after the primitive.
  if (canevas.Pen.Style != TPenStyle::psSolid && canevas.Pen.Width > 1) canevas.Pen.Width = 1;
  return true;
}

bool TQzDoubleBufferedCtrl::GDIPourBrosse(uint8_t AAlpha) {
  // Set before the branch is chosen. After their plain drawing, Ellipse, Pie and Polygon put the
  // style back to solid, whatever it was before.
  if (AAlpha != 0) GetCanvasDessin().Brush.Style = TBrushStyle::bsFDiagonal;
  return !UtiliserGDIPlus();
}

void TQzDoubleBufferedCtrl::MoveTo(int32_t X, int32_t Y) {
  if (GDIPourStylo()) GetCanvasDessin().MoveTo(X, Y);
  // Kept in both branches, since the GP lines take their start from here and not from the canvas.
  FPointCourant = QPoint(X, Y);
}

void TQzDoubleBufferedCtrl::LineTo(int32_t X, int32_t Y) {
  ICanvas& canevas = GetCanvasDessin();
  if (GDIPourStylo()) {
    // Another drawing may have moved the canvas's own point, so the line is started again from
    // FPointCourant.
    canevas.MoveTo(FPointCourant.x(), FPointCourant.y());
    canevas.LineTo(X, Y);
  } else {
    LineGP(canevas, FPointCourant, QPoint(X, Y));
  }
  FPointCourant = QPoint(X, Y);
}

void TQzDoubleBufferedCtrl::Ellipse(const TRect& ARect, uint8_t AAlpha, uint8_t AHachure) {
  ICanvas& canevas = GetCanvasDessin();
  if (GDIPourBrosse(AAlpha)) {
    canevas.Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
    canevas.Brush.Style = TBrushStyle::bsSolid;
    return;
  }
  // Filled first, so that the outline lies over the edge of the filling.
  FillEllipseGP(canevas, ARect, AAlpha, AHachure);
  EllipseGP(canevas, ARect);
}

void TQzDoubleBufferedCtrl::Arc(const TRect& ARect, const QPoint& AP1, const QPoint& AP2, float AAngleDepart,
                                float AAngleBalayage) {
  // The GP branch reads the angles and the plain one the two points, so a caller has to give both
  // for the same arc.
  ICanvas& canevas = GetCanvasDessin();
  if (!GDIPourStylo()) {
    ArcGP(canevas, ARect, AAngleDepart, AAngleBalayage);
    return;
  }
  if (canevas.Pen.Style == TPenStyle::psClear) return;
  double debut = 0;
  const double balayage = BalayagePlain(ARect, AP1, AP2, debut);
  QPainterPath chemin;
  // Qt counts these angles counter-clockwise, the opposite of AngleDepuisCentre, hence the changed
  // signs: a start of 90 with a sweep of -90 is passed as -90 and 90.
  chemin.arcMoveTo(RectPlain(ARect), -debut);
  chemin.arcTo(RectPlain(ARect), -debut, -balayage);
  DessinerCheminPlain(canevas, chemin, Qt::NoBrush, canevas.StyloQt());
}

void TQzDoubleBufferedCtrl::Pie(const TRect& ARect, const QPoint& AP1, const QPoint& AP2, float AAngleDepart,
                                float AAngleBalayage, uint8_t AAlpha, uint8_t AHachure) {
  ICanvas& canevas = GetCanvasDessin();
  if (GDIPourBrosse(AAlpha)) {
    double debut = 0;
    const double balayage = BalayagePlain(ARect, AP1, AP2, debut);
    // The path starts at the centre, so arcTo adds the first radius by itself and closing the path
    // adds the second.
    QPainterPath chemin(RectPlain(ARect).center());
    chemin.arcTo(RectPlain(ARect), -debut, -balayage);
    chemin.closeSubpath();
    DessinerCheminPlain(canevas, chemin, canevas.PinceauQt(), canevas.StyloQt());
    canevas.Brush.Style = TBrushStyle::bsSolid;
    return;
  }
  FillPieGP(canevas, ARect, AAngleDepart, AAngleBalayage, AAlpha, AHachure);
  PieGP(canevas, ARect, AAngleDepart, AAngleBalayage);
}

void TQzDoubleBufferedCtrl::Polygon(const QList<QPoint>& APoints, uint8_t AAlpha, uint8_t AHachure) {
  if (APoints.isEmpty()) return;
  ICanvas& canevas = GetCanvasDessin();
  if (GDIPourBrosse(AAlpha)) {
    canevas.Polygon(APoints);
    canevas.Brush.Style = TBrushStyle::bsSolid;
  } else {
    PolygonGP(canevas, APoints, AAlpha, AHachure);
    PolylineGP(canevas, APoints);
  }
  // A LineTo after the polygon starts from its first vertex.
  FPointCourant = APoints.first();
}

void TQzDoubleBufferedCtrl::DessinerCadre(const TRect& ARect, TColor ACouleur) {
  ICanvas& canevas = GetCanvasDessin();
  const TColor stylo = canevas.Pen.Color;
  const TPinceauCanevas pinceau = canevas.Brush;
  canevas.Pen.Color = ACouleur;
  // A clear brush leaves the inside untouched. The pen's colour and the brush are given back
  // below, so a caller in the middle of a drawing finds its own.
  canevas.Brush.Style = TBrushStyle::bsClear;
  canevas.Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  canevas.Pen.Color = stylo;
  canevas.Brush = pinceau;
}

// Drawn controls.

TDrawControl* TQzDoubleBufferedCtrl::AjouterControleDessine(TDrawControlPossede AControle) {
  // A control holds no canvas between paintings; PeindreControle lends it one. The list owns the
  // control, and the pointer answered is valid as long as the control stays in it.
  AControle->SetCanvas(nullptr, nullptr);
  FControles.push_back(std::move(AControle));
  return FControles.back().get();
}

void TQzDoubleBufferedCtrl::ZoneDessinee(const TRect&, bool) { update(); }

void TQzDoubleBufferedCtrl::PeindreControle(TDrawControl& AControle, ICanvas& ACanvas, bool ASurvole) {
  AControle.SetCanvas(&ACanvas, &ACanvas);
  // The canvas is lent for this one call, so whatever the control draws for its state has to be
  // drawn within it.
  AControle.SetSurvole(ASurvole, FTailleCaractere);
  AControle.SetCanvas(nullptr, nullptr);
}

TDrawControl* TQzDoubleBufferedCtrl::ControleDessineEn(int32_t X, int32_t Y, bool AInclureInactifs) const {
  // Where controls overlap, the one added first wins.
  for (const auto& controle : FControles)
    if (controle->GetVisible() && (AInclureInactifs || controle->GetEnabled()) && controle->ContientPoint(QPoint(X, Y)))
      return controle.get();
  return nullptr;
}

QString TQzDoubleBufferedCtrl::HintEn(const QPoint& APoint) const {
  TDrawControl* controle = ControleDessineEn(APoint.x(), APoint.y(), false);
  return controle != nullptr ? controle->GetHintEn(APoint.x(), APoint.y()) : QString();
}

QPoint TQzDoubleBufferedCtrl::OrigineEcran() const {
  if (SansGDIPlus() || parentWidget() == nullptr) return QPoint(0, 0);
  return mapToGlobal(QPoint(0, 0));
}

void TQzDoubleBufferedCtrl::RelacherControleEnfonce() {
  TDrawControl* enfonce = FControleEnfonce;
  if (enfonce == nullptr) return;
  // Cleared before the control is told, so that a second call made from its handler finds nothing
  // to release.
  FControleEnfonce = nullptr;
  enfonce->SourisRelachee({}, 0, 0);
  AfficherBuffer();
}

void TQzDoubleBufferedCtrl::AppliquerCurseurCourant(int32_t ACurseur) {
  if (ACurseur == FCurseurCourant) return;
  FCurseurCourant = ACurseur;
  AppliquerCurseur(this, ACurseur);
}

// Rebuilding.

void TQzDoubleBufferedCtrl::RedessinerBuffer(int32_t ALargeur, int32_t AHauteur) {
  const QPoint origine = OrigineEcran();
  // Every control starts hidden, with the current origin. One that the drawing does not show again
  // is neither painted below nor found by the mouse.
  for (const auto& controle : FControles) {
    controle->SetOffset(origine);
    controle->SetVisible(false);
  }
  FControleSurvole = nullptr;
  ALargeur = std::clamp(ALargeur, 0, TailleMaxBuffer);
  AHauteur = std::clamp(AHauteur, 0, TailleMaxBuffer);
  const bool metafile = DessinSurMetafile();
  if (!metafile && FCanvasExterne == nullptr) {
    // A width of 0 still gets an image 1 pixel wide, while FRectDessin keeps the 0 and paintEvent
    // fills with the plain colour.
    const QSize taille(std::max(ALargeur, 1), std::max(AHauteur, 1));
    if (FBuffer.size() != taille)
      FBuffer = ImageAllouable(taille) ? QImage(taille, QImage::Format_RGB32) : QImage();
    if (FBuffer.isNull()) {
      qCWarning(categorieDoubleBuffer).noquote()
          << QStringLiteral("Image de %1 × %2 impossible à allouer").arg(taille.width()).arg(taille.height());
      // The empty rectangle makes paintEvent fill with the colour, and the mark left set makes the
      // next paint try the allocation again.
      FRectDessin = TRect{};
      FBufferPerime = true;
      return;
    }
  }
  FRectDessin = TRect{0, 0, ALargeur, AHauteur};
  // Cleared before the drawing, because a failure below sets it again and so has the next paint
  // rebuild.
  FBufferPerime = false;

  std::unique_ptr<TCanvasPeintre> canevasImage;
  if (FCanvasExterne == nullptr) {
    canevasImage = std::make_unique<TCanvasPeintre>(FBuffer);
    FCanvasBuffer = canevasImage.get();
  }
  ICanvas& canevas = GetCanvasDessin();
  canevas.Font = FPolice;
  canevas.Brush.Color = FCouleur;
  canevas.Brush.Style = TBrushStyle::bsSolid;
  canevas.FillRect(FRectDessin);
  FTailleCaractere = canevas.TextExtent(QStringLiteral("0"));
  // The anti-aliased primitives exist only while FCanvasBuffer is set; a plain drawing on an external canvas
  // sets it too so that UtiliserGDIPlus answers for a rebuild.
  if (FCanvasBuffer == nullptr) FCanvasBuffer = &canevas;
  try {
    Dessiner(ALargeur, AHauteur);
    if (FOnRecreateBuffer) FOnRecreateBuffer(this);
    // Painted after Dessiner, which decides their visibility, and in their normal state; the hot
    // state is left to PeindreSurBuffer.
    if (!SansGDIPlus())
      for (const auto& controle : FControles)
        if (controle->GetVisible()) PeindreControle(*controle, canevas, false);
  } catch (const Exception& e) {
    // Reported here because Qt does not support an exception leaving an event handler, and this
    // runs inside paintEvent.
    FBufferPerime = true;
    SignalerFaute(e);
  } catch (const std::exception& e) {
    FBufferPerime = true;
    SignalerFaute(Exception(QString::fromLocal8Bit(e.what())));
  }
  if (FBufferPerime && canevasImage) {
    // No half-drawn picture: the control shows its colour until a drawing succeeds.
    canevas.Brush.Color = FCouleur;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    canevas.FillRect(FRectDessin);
  }
  // Cleared before canevasImage is destroyed at the end of the function, so that no later
  // primitive reaches a dead canvas.
  FCanvasBuffer = nullptr;
}

// Events.

void TQzDoubleBufferedCtrl::paintEvent(QPaintEvent*) {
  // The first paint makes the control ready, unless a resize is still waiting for its timer.
  if (!FMinuterieRetaillage.Active() && !FPret) SetPret();
  // During an update the old image, though out of date, is what gets copied.
  if (FBufferPerime && !EnMiseAJour()) RedessinerBuffer(width(), height());
  QPainter peintre(this);
  if (FBuffer.isNull() || RectVide(FRectDessin)) {
    peintre.fillRect(rect(), TColorVersQColor(CouleurSystemeVersRGB(FCouleur)));
  } else {
    const QRect source(FRectDessin.Left, FRectDessin.Top, FRectDessin.Width(), FRectDessin.Height());
    peintre.drawImage(source.topLeft(), FBuffer, source);
  }
  PeindreSurBuffer(peintre);
  // Ended before the handlers below, which may repaint: a widget cannot have two active painters.
  peintre.end();
  if (!FPremierAffichageFait) {
    // Set before the calls, so that a paint they cause does not run this part again.
    FPremierAffichageFait = true;
    if (FOnEndUpdate) FOnEndUpdate();
    DoRafraichir(true);
  }
}

void TQzDoubleBufferedCtrl::PeindreSurBuffer(QPainter& APeintre) {
  if (FControleSurvole == nullptr || !FControleSurvole->GetVisible()) return;
  // Painted on the widget and not into FBuffer, so a repaint is enough to remove the hot state.
  TCanvasPeintre canevas(APeintre);
  canevas.Font = FPolice;
  canevas.Brush.Color = FCouleur;
  PeindreControle(*FControleSurvole, canevas, true);
}

void TQzDoubleBufferedCtrl::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // A rebuild at each step of a resize would be slow; until the timer fires, an image still up to
  // date is copied at its old size.
  if (FPret) FMinuterieRetaillage.Demarrer(DelaiRetaillageMs);
}

void TQzDoubleBufferedCtrl::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  if (!FMinuterieRetaillage.Active()) return;
  // The pending resize is settled by the paint that follows the showing, so the timer has nothing
  // left to do.
  FMinuterieRetaillage.Arreter();
  // Resized while hidden: the image is of the old size, drawn again at the showing.
  InvaliderBuffer();
}

void TQzDoubleBufferedCtrl::timerEvent(QTimerEvent* AEvent) {
  if (FMinuterieHint.EstMienne(AEvent)) {
    FMinuterieHint.Arreter();
    MontrerHintEn(FDernierPoint);
    return;
  }
  if (!FMinuterieRetaillage.EstMienne(AEvent)) {
    QWidget::timerEvent(AEvent);
    return;
  }
  // Qt's timers repeat, so each of the two is stopped at its first tick.
  FMinuterieRetaillage.Arreter();
  Rafraichir();
}

void TQzDoubleBufferedCtrl::mousePressEvent(QMouseEvent* AEvent) {
  QWidget::mousePressEvent(AEvent);
  // Comes before the button is tested: a right click, too, releases a control still held by the
  // left button.
  RelacherControleEnfonce();
  const QPoint origine = OrigineEcran();
  // The window may have moved since the last rebuild gave the controls their origin.
  for (const auto& controle : FControles) controle->SetOffset(origine);
  if (AEvent->button() != Qt::LeftButton) return;
  const QPoint p = AEvent->position().toPoint();
  FControleEnfonce = ControleDessineEn(p.x(), p.y(), false);
  if (FControleEnfonce == nullptr) return;
  FControleEnfonce->SourisEnfoncee(EtatsSourisDe(AEvent), p.x(), p.y());
  AfficherBuffer();  // the pressed state is painted over the image
}

void TQzDoubleBufferedCtrl::mouseMoveEvent(QMouseEvent* AEvent) {
  QWidget::mouseMoveEvent(AEvent);
  const QPoint p = AEvent->position().toPoint();
  FDernierPoint = p;
  TDrawControl* controle = ControleDessineEn(p.x(), p.y(), false);
  // A hint shown is asked again, after a short pause, for whatever the pointer is over now.
  if (FHintAffiche && controle != FControleSurvole) FMinuterieHint.Demarrer(DelaiReaffichageHintMs);
  // Over an empty part only the cursor changes. The last control stays hot until the pointer
  // enters another or leaves the widget.
  if (controle == nullptr) {
    AppliquerCurseurCourant(FCurseurDefaut);
    return;
  }
  if (controle != FControleSurvole) {
    // The control left is told before the new one, so two are not hot at once.
    if (FControleSurvole != nullptr) FControleSurvole->SourisSortie();
    FControleSurvole = controle;
    controle->SourisEntree();
    AfficherBuffer();  // the hot state is painted over the image
  }
  controle->SourisDeplacee(EtatsSourisDe(AEvent), p.x(), p.y());
  AppliquerCurseurCourant(controle->GetCurseurEn(p.x(), p.y(), FCurseurDefaut));
}

void TQzDoubleBufferedCtrl::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  if (AEvent->button() == Qt::LeftButton) {
    const QPoint p = AEvent->position().toPoint();
    // The click goes to the enabled control under the pointer at the release, and comes before the
    // pressed one is told of its release.
    if (TDrawControl* controle = ControleDessineEn(p.x(), p.y(), false)) controle->Clic();
  }
  RelacherControleEnfonce();
}

void TQzDoubleBufferedCtrl::leaveEvent(QEvent* AEvent) {
  QWidget::leaveEvent(AEvent);
  // A hint still waiting would otherwise appear after the pointer has gone.
  FMinuterieHint.Arreter();
  FHintAffiche = false;
  if (FControleSurvole != nullptr) {
    FControleSurvole->SourisSortie();
    FControleSurvole = nullptr;
    AfficherBuffer();
  }
  RelacherControleEnfonce();
}

bool TQzDoubleBufferedCtrl::event(QEvent* AEvent) {
  if (AEvent->type() != QEvent::ToolTip || FControles.empty()) return QWidget::event(AEvent);
  auto* aide = static_cast<QHelpEvent*>(AEvent);
  // Qt offers an ignored tooltip event to the parent widget, so a point without a hint may still
  // show the parent's.
  if (!MontrerHintEn(aide->pos())) AEvent->ignore();
  return true;
}

bool TQzDoubleBufferedCtrl::MontrerHintEn(const QPoint& APoint) {
  const QString texte = HintEn(APoint);
  // Remembered for mouseMoveEvent, which starts the short timer only while a hint is showing; an
  // empty text also hides the one on the screen.
  FHintAffiche = !texte.isEmpty();
  if (!FHintAffiche) {
    THintManager::Application().CacherHint(this);
    return false;
  }
  THintManager::Application().MontrerHint(this, texte, mapToGlobal(APoint));
  return true;
}
