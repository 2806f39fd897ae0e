/*
 * Paints a plain frame with an optional caption and reports its resizes late, through a short
 * timer; the skinned frame adds skin data and visibility callbacks. A resize starts the timer, and
 * the timer, or a show that comes first, stops it and runs ApresRedimensionnement. The setters
 * only store their value and ask for a repaint, in which paintEvent fills the background and then
 * calls Paint.
 */
#include "CommunProduits/Affichage/QzFrame.h"

#include "Dessin/JeuxCouleurs.h"

#include <QPainter>
#include <QResizeEvent>

TQzCustomFrame::TQzCustomFrame(QWidget* AParent) : QWidget(AParent), FColor(CouleurFondPanneau()) {
  InitialiserPoliceDefaut(&Font);
  // Qt no longer erases the background with this attribute, so paintEvent must cover the whole
  // rectangle itself; its FillRect must stay ahead of the caption.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQzCustomFrame::SetShowCaption(const QString& AValeur) {
  FShowCaption = AValeur;
  update();
}
void TQzCustomFrame::SetShowCaptionFormat(TypePCaptionFormat AValeur) {
  FShowCaptionFormat = AValeur;
  update();
}
void TQzCustomFrame::SetShowCaptionHAlign(TAlignment AValeur) {
  FShowCaptionHAlign = AValeur;
  update();
}
void TQzCustomFrame::SetShowCaptionVAlign(TVerticalAlignment AValeur) {
  FShowCaptionVAlign = AValeur;
  update();
}
void TQzCustomFrame::SetColor(TColor AValeur) {
  FColor = AValeur;
  update();
}

void TQzCustomFrame::ApresRedimensionnement() {
  // The callback runs before the repaint request, so a caption or a layout it changes is already
  // in place when the frame is drawn.
  if (OnPostResize) OnPostResize();
  if (!FShowCaption.isEmpty()) update();
}

void TQzCustomFrame::Paint(ICanvas& ACanvas) {
  if (FShowCaption.isEmpty()) {
    // Without a caption the stored rectangle is emptied, otherwise it would keep the place of the
    // last caption drawn.
    FRectCaption = TRect();
    return;
  }
  DessinerShowCaption(ACanvas, FColor, TRect{0, 0, width(), height()}, FShowCaption, FShowCaptionHAlign,
                      FShowCaptionVAlign, FShowCaptionFormat, FRectCaption);
}

void TQzCustomFrame::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Font = Font;
  canevas.Brush.Color = FColor;
  canevas.FillRect(TRect{0, 0, width(), height()});
  Paint(canevas);
}

void TQzCustomFrame::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  // OnPostResize is left to the event loop, so it does not run inside Qt's resize handling.
  FMinuteriePostResize.Demarrer(1);
}

void TQzCustomFrame::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuteriePostResize.EstMienne(AEvenement)) {
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  } else {
    QWidget::timerEvent(AEvenement);
  }
}

void TQzCustomFrame::showEvent(QShowEvent* AEvenement) {
  QWidget::showEvent(AEvenement);
  // A resize still waiting for its timer is handled at once when the frame shows. Stopping the
  // timer first keeps the same resize from being reported twice.
  if (FMinuteriePostResize.Active()) {
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The skinned frame

TQzSkinFrame::TQzSkinFrame(QWidget* AParent) : TQzSkinFrame(AParent, nullptr) {}

TQzSkinFrame::TQzSkinFrame(QWidget* AParent, TQzSkinData* ASkinData) : TQzCustomFrame(AParent) {
  // Two frames of one kind on one form must not clash on their name.
  setObjectName(QString());
  // Set before the skin is chosen below, so an initialisation started by the constructor already
  // finds this handler.
  FQzSkinInformations.SetOnInitialiseSkinData([this](TQzSkinData* ASkin) {
    update();
    if (OnPostInitSkinData) OnPostInitSkinData(ASkin);
  });
  if (ASkinData)
    FQzSkinInformations.SetQzSkinData(ASkinData);
  else
    FQzSkinInformations.InitSiNecessaire();
}

bool TQzSkinFrame::event(QEvent* AEvenement) {
  // The base class goes first: on a show, its showEvent has already dealt with a waiting resize,
  // so OnPostResize comes before OnShowingChanged.
  const bool resultat = TQzCustomFrame::event(AEvenement);
  switch (AEvenement->type()) {
    case QEvent::ParentChange:
      // A new parent gives another chance to find a skin, which matters for a frame built without
      // a parent or skin.
      FQzSkinInformations.InitSiNecessaire();
      break;
    case QEvent::Show:
    case QEvent::Hide:
      if (OnShowingChanged) OnShowingChanged();
      break;
    default:
      break;
  }
  return resultat;
}
