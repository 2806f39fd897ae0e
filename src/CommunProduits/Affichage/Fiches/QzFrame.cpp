/*
 * Panels that paint their own background and caption, and slide their child controls under two
 * scroll bars laid over the edges. A resize lays the bars out at once, then starts a short timer
 * whose expiry, or the next showing, leads to ApresRedimensionnement. Bar moves and the reset of a
 * vanished bar go through DefilerCadre, so the controls' offset has one path. The skinned variant
 * adds the search for a skin and the creation, showing and destruction callbacks.
 */
#include "CommunProduits/Affichage/Fiches/QzFrame.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>

TQzCustomFrame::TQzCustomFrame(QWidget* AParent) : QWidget(AParent), FColor(CouleurFondPanneau()) {
  SuivreChangementsEcran();
  AppliquerStyleElements(this, TStyleElements{TStyleElement::seClient, TStyleElement::seBorder});
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(FColor));
  setPalette(palette);
  Font.PixelsPerInch = AParent ? PPIControle(AParent) : PPIEcran();
  InitialiserPoliceDefaut(&Font);
  setFont(Font.VersQFont());
  // Promises Qt that each paint covers the whole widget, which paintEvent keeps by filling the
  // full rectangle before it calls Paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (const bool horizontale : {true, false}) {
    auto* barre = new QScrollBar(horizontale ? Qt::Horizontal : Qt::Vertical, this);
    barre->hide();
    QObject::connect(barre, &QScrollBar::valueChanged, this,
                     [this, horizontale](int v) { DefilerCadre(horizontale, v); });
    QObject::connect(barre, &QScrollBar::actionTriggered, this,
                     [this, horizontale](int a) { AvantDefilementCadre(horizontale, a); });
    (horizontale ? FScrollH : FScrollV) = barre;
  }
}

// A negative range counts as 0, which means no bar on that axis.
void TQzCustomFrame::SetRangeDefilement(bool AHorizontale, int32_t ARange) {
  (AHorizontale ? FBarreHorz : FBarreVert).Range = std::max(0, ARange);
  MontrerBarresCadre();
}

void TQzCustomFrame::MontrerBarresCadre() {
  // Each axis is tested against the full outer size, so the appearance of one bar does not make
  // the other necessary.
  FBarreHorz.Visible = FBarreHorz.Range > 0 && width() < FBarreHorz.Range;
  FBarreVert.Visible = FBarreVert.Range > 0 && height() < FBarreVert.Range;
  const int32_t ppi = Font.PixelsPerInch > 0 ? Font.PixelsPerInch : PPIEcran();
  // Non-zero only when both bars show: each then stops short of the corner where they would
  // overlap.
  const int32_t eh = FBarreVert.Visible && FBarreHorz.Visible ? HauteurBarreHorizontale(ppi) : 0;
  const int32_t ev = FBarreVert.Visible && FBarreHorz.Visible ? LargeurBarreVerticale(ppi) : 0;
  // A bar that goes gives the controls back their place.
  if (!FBarreHorz.Visible) DefilerCadre(true, 0);
  if (!FBarreVert.Visible) DefilerCadre(false, 0);
  FScrollH->setVisible(FBarreHorz.Visible);
  FScrollV->setVisible(FBarreVert.Visible);
  if (FBarreHorz.Visible) {
    const int32_t h = HauteurBarreHorizontale(ppi);
    FScrollH->setGeometry(0, height() - h, width() - ev, h);
    // A range of 500 in a width of 300 gives positions 0 to 200, the last one showing the right
    // edge. Widened to 400, the maximum falls to 100; Qt pulls a greater value back and emits
    // valueChanged, which moves the controls too.
    FScrollH->setRange(0, FBarreHorz.Range - width());
    FScrollH->setPageStep(width());
    FScrollH->raise();
  }
  if (FBarreVert.Visible) {
    const int32_t l = LargeurBarreVerticale(ppi);
    FScrollV->setGeometry(width() - l, 0, l, height() - eh);
    FScrollV->setRange(0, FBarreVert.Range - height());
    FScrollV->setPageStep(height());
    FScrollV->raise();
  }
}

// Qt emits actionTriggered before it applies the new value, so the handler hears of the move
// before DefilerCadre runs.
void TQzCustomFrame::AvantDefilementCadre(bool AHorizontale, int AAction) {
  RelayerAvantDefilement(this, BarreDefilement(AHorizontale), AAction,
                         AHorizontale ? OnDefilementHorizontal : OnDefilementVertical);
}

void TQzCustomFrame::DefilerCadre(bool AHorizontale, int32_t APosition) {
  if (DefilerControles(this, AHorizontale ? FBarreHorz : FBarreVert, AHorizontale, APosition, FScrollH, FScrollV))
    update();
}

// Font is a public field; assigning it directly would neither reach the widget's font nor repaint.
void TQzCustomFrame::SetFont(const TPoliceCanevas& AFont) {
  Font = AFont;
  setFont(Font.VersQFont());
  update();
}

void TQzCustomFrame::ChangerPPIEcran(int32_t ANouveau, int32_t) {
  if (ANouveau <= 0) return;
  TPoliceCanevas police = Font;
  // The point size is read at the old resolution and set again at the new one: 9 points take 12
  // pixels at 96 per inch and 18 at 144.
  const int32_t taille = police.Size();
  police.PixelsPerInch = ANouveau;
  police.SetSize(taille);
  SetFont(police);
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
  if (OnPostResize) OnPostResize();
  if (!FShowCaption.isEmpty()) update();
}

void TQzCustomFrame::Paint(ICanvas& ACanvas) {
  if (FShowCaption.isEmpty()) {
    // Without this, RectCaption would keep returning the place of a caption that is gone.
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
  MontrerBarresCadre();
  FMinuteriePostResize.Demarrer(1);
}

void TQzCustomFrame::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuteriePostResize.EstMienne(AEvenement)) {
    // Stopped before the notification: Qt timers repeat, and a resize made inside OnPostResize
    // must be able to start a new wait that nothing here cancels.
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  } else {
    QWidget::timerEvent(AEvenement);
  }
}

void TQzCustomFrame::showEvent(QShowEvent* AEvenement) {
  // Creation ends first, so OnPostResize cannot reach a frame whose FinirCreation has not run.
  TerminerCreation();
  QWidget::showEvent(AEvenement);
  if (FMinuteriePostResize.Active()) {
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The skinned frame

TQzSkinFrame::TQzSkinFrame(QWidget* AParent) : TQzSkinFrame(AParent, nullptr) {}

TQzSkinFrame::TQzSkinFrame(QWidget* AParent, TQzSkinData* ASkinData) : TQzFrame(AParent) {
  // Two frames of one kind on one form must not clash on their name.
  setObjectName(QString());
  // Set before the skin is looked for, so that the first skin received also passes through it.
  FQzSkinInformations.SetOnInitialiseSkinData([this](TQzSkinData* ASkin) {
    update();
    if (OnPostInitSkinData) OnPostInitSkinData(ASkin);
  });
  if (ASkinData)
    FQzSkinInformations.SetQzSkinData(ASkinData);
  else
    FQzSkinInformations.InitSiNecessaire();
}

// Members and remaining child widgets still exist here; they go after this body.
TQzSkinFrame::~TQzSkinFrame() {
  if (OnDestroy) OnDestroy();
}

// Deferred until construction is over because a virtual call from the constructor would not reach
// a derived ApresCreationFrame.
void TQzSkinFrame::FinirCreation() {
  ApresCreationFrame();
  if (OnCreate) OnCreate();
  if (OnLoaded) OnLoaded();
}

void TQzSkinFrame::ShowingChanged() {
  if (OnShowingChanged) OnShowingChanged();
}

bool TQzSkinFrame::event(QEvent* AEvenement) {
  // The base class goes first: on the first showing its showEvent ends the creation, so OnCreate
  // and OnLoaded come before OnShowingChanged.
  const bool resultat = TQzFrame::event(AEvenement);
  switch (AEvenement->type()) {
    case QEvent::ParentChange:
      FQzSkinInformations.InitSiNecessaire();
      break;
    case QEvent::Show:
    case QEvent::Hide:
      ShowingChanged();
      break;
    default:
      break;
  }
  return resultat;
}
