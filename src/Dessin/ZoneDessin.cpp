/*
 * Draws a widget's content through the virtual Dessiner, onto a back image, an external canvas or
 * the widget itself. FBitmapValide links the parts: the setters, showing, hiding and resizing
 * clear it, and in back-image mode paintEvent has DessinerDansBitmap redraw when it finds it
 * cleared, then copies the image. Repaint redraws without waiting for a paint event. Mouse and
 * drag handling change the drawing contexts and then draw again. Hints run apart from this on two
 * timers: one asks for the text again, the other hides it.
 */
#include "Dessin/ZoneDessin.h"

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/JeuxCouleurs.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int32_t TailleMaxZone = 65535;
constexpr int32_t DelaiReaffichageHintMs = 300;
constexpr int32_t DureeHintMs = 5000;

}  // namespace

TQzCustomDrawingZone::TQzCustomDrawingZone(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  InitialiserPoliceDefaut(&FPolice);
  resize(65, 17);
}

TQzCustomDrawingZone::~TQzCustomDrawingZone() = default;

// Direct painting sets FBitmapValide without touching FBitmap, so the flag is cleared here;
// otherwise a switch back to the image would show an old picture.
void TQzCustomDrawingZone::SetAvecBitmap(bool AValeur) {
  if (AValeur == FAvecBitmap) return;
  FAvecBitmap = AValeur;
  FBitmapValide = false;
  update();
}

void TQzCustomDrawingZone::SetCouleur(TColor ACouleur) {
  if (ACouleur == FCouleur) return;
  FCouleur = ACouleur;
  FBitmapValide = false;
  update();
}

int32_t TQzCustomDrawingZone::LargeurZone() const { return FAvecBitmap ? FTailleBitmap.width() : width(); }

int32_t TQzCustomDrawingZone::HauteurZone() const { return FAvecBitmap ? FTailleBitmap.height() : height(); }

// Goes through AgrandirZone as soon as one side is too small, even if the other must shrink: from
// 100 x 50 to 120 x 40 the deltas are 20 and -10, and the negative one cuts the height to 40.
void TQzCustomDrawingZone::TaillerZone(int32_t ALargeur, int32_t AHauteur) {
  ALargeur = std::clamp(ALargeur, 0, TailleMaxZone);
  AHauteur = std::clamp(AHauteur, 0, TailleMaxZone);
  if (FAvecBitmap) {
    if (FTailleBitmap.width() < ALargeur || FTailleBitmap.height() < AHauteur) {
      AgrandirZone(ALargeur - FTailleBitmap.width(), AHauteur - FTailleBitmap.height());
    } else if (FTailleBitmap != QSize(ALargeur, AHauteur)) {
      FTailleBitmap = QSize(ALargeur, AHauteur);
      FBitmap = ALargeur > 0 && AHauteur > 0 ? FBitmap.copy(0, 0, ALargeur, AHauteur) : QImage();
    }
    return;
  }
  // A layout would undo the size at its next pass, so a widget placed by its parent's layout is
  // left alone.
  const bool placeParLayout = parentWidget() != nullptr && parentWidget()->layout() != nullptr &&
                              parentWidget()->layout()->indexOf(this) >= 0;
  if (!placeParLayout) resize(ALargeur, AHauteur);
}

void TQzCustomDrawingZone::AgrandirZone(int32_t ADeltaX, int32_t ADeltaY) {
  if (ADeltaX <= 0 && ADeltaY <= 0) return;
  const QSize ancienne = FTailleBitmap;
  const QSize nouvelle(std::clamp(ancienne.width() + ADeltaX, 0, TailleMaxZone),
                       std::clamp(ancienne.height() + ADeltaY, 0, TailleMaxZone));
  // Recorded before the allocation: if that fails, the zone still answers the requested size and
  // resizeEvent sees no difference to redraw for.
  FTailleBitmap = nouvelle;
  if (nouvelle.isEmpty()) {
    FBitmap = QImage();
    return;
  }
  // A new QImage holds undefined pixels: the old picture covers its part and the strips below fill
  // the rest.
  QImage image(nouvelle, QImage::Format_RGB32);
  if (image.isNull()) {  // more than the memory allows: no picture, the size is kept
    FBitmap = QImage();
    return;
  }
  const QColor pinceau = TColorVersQColor(FPinceau.Color);
  QPainter peintre(&image);
  if (!FBitmap.isNull()) peintre.drawImage(0, 0, FBitmap);
  // A QRect made of two points includes both, hence the -1: growing from 100 to 120 wide fills
  // columns 100 to 119.
  if (ADeltaX > 0) peintre.fillRect(QRect(QPoint(ancienne.width(), 0), QPoint(nouvelle.width() - 1, nouvelle.height() - 1)), pinceau);
  if (ADeltaY > 0) peintre.fillRect(QRect(QPoint(0, ancienne.height()), QPoint(nouvelle.width() - 1, nouvelle.height() - 1)), pinceau);
  peintre.end();
  FBitmap = std::move(image);
}

void TQzCustomDrawingZone::InvaliderZone() {
  FBitmapValide = false;
  // In the other cases only the flag changes, and the next paint event redraws the back image.
  if (parentWidget() != nullptr && FPeinte && geometry().intersects(parentWidget()->rect())) Repaint();
}

void TQzCustomDrawingZone::Repaint() {
  if (!isVisible()) return;
  // With neither of them, update() is enough, since paintEvent then calls Dessiner directly.
  if (FAvecBitmap || FCanvasExterne != nullptr) DessinerDansBitmap();
  update();
}

void TQzCustomDrawingZone::DessinerDansBitmap() {
  if (FCanvasExterne != nullptr) {
    FBitmapValide = true;
    TaillerZone(width(), height());
    Dessiner(*FCanvasExterne);
    return;
  }
  // Set before Dessiner runs, so that a change made during the drawing, such as SetCouleur, leaves
  // the picture marked stale.
  FBitmapValide = true;
  TaillerZone(width(), height());
  // An empty size or a failed allocation leaves no image; the flag stays set, so paint events do
  // not try again until something clears it.
  if (FBitmap.isNull()) return;
  TCanvasPeintre canevas(FBitmap);
  canevas.Brush = FPinceau;
  Dessiner(canevas);
  // AgrandirZone fills its new strips with this colour at the next growth.
  FPinceau = canevas.Brush;
}

QImage TQzCustomDrawingZone::GetDragImages() {
  FDrawContexts.Inclure(TDrawContext::dcDrag);
  DessinerDansBitmap();
  // Copied before the second drawing replaces the picture with the normal one.
  QImage image = FBitmap.copy();
  FDrawContexts.Exclure(TDrawContext::dcDrag);
  DessinerDansBitmap();
  return image;
}

void TQzCustomDrawingZone::Dessiner(ICanvas& ACanvas) { EffacerFond(ACanvas); }

void TQzCustomDrawingZone::EffacerFond(ICanvas& ACanvas) {
  ACanvas.Font = FPolice;
  ACanvas.Brush.Color = FCouleur;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  // The larger of the two on each side, so that the fill reaches the far edges even when the back
  // image and the widget differ in size.
  ACanvas.FillRect(TRect{0, 0, std::max(LargeurZone(), width()), std::max(HauteurZone(), height())});
}

void TQzCustomDrawingZone::SourisEntree() {
  if (!FAvecRollOver) return;
  FDrawContexts.Inclure(TDrawContext::dcRollOver);
  Repaint();
}

void TQzCustomDrawingZone::SourisSortie() {
  if (!FAvecRollOver) return;
  FDrawContexts.Exclure(TDrawContext::dcRollOver);
  Repaint();
}

void TQzCustomDrawingZone::paintEvent(QPaintEvent*) {
  FPeinte = true;
  if (!FAvecBitmap) {
    QPainter peintre(this);
    TCanvasPeintre canevas(peintre);
    FBitmapValide = true;
    Dessiner(canevas);
    return;
  }
  if (!FBitmapValide) DessinerDansBitmap();
  QPainter peintre(this);
  if (!FBitmap.isNull()) peintre.drawImage(0, 0, FBitmap);
}

void TQzCustomDrawingZone::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // In direct mode both sizes are the widget's own, so the test never holds and the paint Qt sends
  // after a resize does the work.
  if (width() != LargeurZone() || height() != HauteurZone()) InvaliderZone();
}

void TQzCustomDrawingZone::changeEvent(QEvent* AEvent) {
  if (AEvent->type() == QEvent::PaletteChange || AEvent->type() == QEvent::FontChange) FBitmapValide = false;
  QWidget::changeEvent(AEvent);
}

void TQzCustomDrawingZone::showEvent(QShowEvent* AEvent) {
  // Repaint does nothing while the zone is hidden, so what changed meanwhile is drawn at the first
  // paint after showing.
  FBitmapValide = false;
  QWidget::showEvent(AEvent);
}

void TQzCustomDrawingZone::hideEvent(QHideEvent* AEvent) {
  FBitmapValide = false;
  QWidget::hideEvent(AEvent);
}

void TQzCustomDrawingZone::enterEvent(QEnterEvent* AEvent) {
  QWidget::enterEvent(AEvent);
  SourisEntree();
}

void TQzCustomDrawingZone::leaveEvent(QEvent* AEvent) {
  QWidget::leaveEvent(AEvent);
  SourisSortie();
}

bool TQzCustomDrawingZone::event(QEvent* AEvent) {
  if (AEvent->type() != QEvent::ToolTip) return QWidget::event(AEvent);
  auto* aide = static_cast<QHelpEvent*>(AEvent);
  const QString texte = HintEn(aide->pos());
  if (texte.isEmpty()) {
    CacherHint();
    // Qt offers an ignored tooltip event to the parent widget, which may then show its own.
    AEvent->ignore();
    return true;
  }
  THintManager::Application().MontrerHint(this, texte, aide->globalPos());
  FHintAffiche = texte;
  FMinuterieReaffichage.Demarrer(DelaiReaffichageHintMs);
  FMinuterieMasquage.Demarrer(DureeHintMs);
  return true;
}

QString TQzCustomDrawingZone::HintEn(const QPoint& APoint) {
  QString texte = toolTip();
  if (FOnHintZone) FOnHintZone(this, APoint.x(), APoint.y(), texte);
  return texte;
}

void TQzCustomDrawingZone::CacherHint() {
  FMinuterieReaffichage.Arreter();
  FMinuterieMasquage.Arreter();
  FHintAffiche.clear();
  THintManager::Application().CacherHint(this);
}

// Starts its timer again only while the hint window is visible and the mouse is inside the zone.
// An unchanged text does not restart the hiding timer, so it is asked for about 16 times (5000 /
// 300) and then hidden.
void TQzCustomDrawingZone::ReevaluerHint() {
  const TQzHintCommun* fenetre = THintManager::Application().FenetreHint();
  const QPoint curseur = mapFromGlobal(QCursor::pos());
  if (fenetre == nullptr || !fenetre->isVisible() || !rect().contains(curseur)) {
    FMinuterieReaffichage.Arreter();
    return;
  }
  const QString texte = HintEn(curseur);
  if (texte.isEmpty()) {
    CacherHint();
    return;
  }
  if (texte != FHintAffiche) {
    THintManager::Application().MontrerHint(this, texte, QCursor::pos());
    FHintAffiche = texte;
    FMinuterieMasquage.Demarrer(DureeHintMs);
  }
  FMinuterieReaffichage.Demarrer(DelaiReaffichageHintMs);
}

void TQzCustomDrawingZone::timerEvent(QTimerEvent* AEvent) {
  if (FMinuterieReaffichage.EstMienne(AEvent)) {
    // Stopped first, as ReevaluerHint decides whether another round follows.
    FMinuterieReaffichage.Arreter();
    ReevaluerHint();
  } else if (FMinuterieMasquage.EstMienne(AEvent)) {
    CacherHint();
  } else {
    QWidget::timerEvent(AEvent);
  }
}

void TQzDrawingZone::Dessiner(ICanvas& ACanvas) {
  TQzCustomDrawingZone::Dessiner(ACanvas);
  // Set again after the inherited call, so that the handler starts with the zone's font and a
  // solid brush in its colour even if a subclass changed EffacerFond.
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Font = Police();
  ACanvas.Brush.Color = Couleur();
  ACanvas.FillRect(TRect{0, 0, std::max(LargeurZone(), width()), std::max(HauteurZone(), height())});
  // Without a drawing event the zone stays plain: its sample of name and font is for a form designer, which a Qt
  // program does not run in.
  if (FOnCustomDraw) FOnCustomDraw(this, ACanvas, DrawContexts());
}
