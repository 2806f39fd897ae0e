/*
 * Adapts Qt's tab widget, scroll area and toolbar to a set tab height, scroll handlers and flat
 * coloured buttons. The page control hands its scaled height to a private tab bar, which puts it
 * in its size hints. The scroll box turns slider actions into scroll codes for its handlers, and
 * gathers resizes behind a timer that ends in DoPostResize. The toolbar's private buttons ask it
 * for their colours at each paint, so a changed colour member shows at the next repaint.
 */
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QTimerEvent>
#include <QWheelEvent>

namespace {

// The tabs of the page control, all of its height.
class TBarreOngletsQz : public QTabBar {
 public:
  explicit TBarreOngletsQz(QWidget* AParent) : QTabBar(AParent) {}
  void SetHauteur(int32_t AHauteur) {
    FHauteur = AHauteur;
    // The tab sizes are asked again.
    setIconSize(iconSize());
    updateGeometry();
  }

 protected:
  QSize tabSizeHint(int AIndex) const override {
    QSize taille = QTabBar::tabSizeHint(AIndex);
    taille.setHeight(FHauteur);
    return taille;
  }
  QSize minimumTabSizeHint(int AIndex) const override {
    QSize taille = QTabBar::minimumTabSizeHint(AIndex);
    taille.setHeight(FHauteur);
    return taille;
  }

 private:
  int32_t FHauteur = TQzPageControl::HauteurOngletsBase;
};

// A button of the toolbar: its cell filled, its caption centred on one line, no picture.
class TBoutonCelluleQz : public QToolButton {
 public:
  TBoutonCelluleQz(TQzToolBar* ABarre, const QString& ACaption) : QToolButton(ABarre), FBarre(ABarre) {
    setText(ACaption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A checked button is drawn like one held down.
    const TQzToolBar::TCouleursCellule c = FBarre->CouleursCellule(Survole(), isDown() || isChecked(), isEnabled());
    QPainter p(this);
    p.fillRect(rect(), TColorVersQColor(c.Fond));
    p.setFont(font());
    p.setPen(TColorVersQColor(c.Texte));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
  }

  // Under the pointer, where it is now: the toolkit's mark stays set when the pointer left while a menu held
  // the mouse, and the button would stay lit once the menu closed.
  bool Survole() const {
    if (!isEnabled() || !testAttribute(Qt::WA_UnderMouse)) return false;
    const std::optional<QPoint> curseur = PositionCurseur();
    // When the position of the pointer is not known, the toolkit's mark is believed.
    return !curseur || rect().contains(mapFromGlobal(*curseur));
  }

 private:
  TQzToolBar* FBarre;
};

TScrollCode CodeDefilement(int AAction) {
  switch (AAction) {
    case QAbstractSlider::SliderSingleStepAdd: return TScrollCode::scLineDown;
    case QAbstractSlider::SliderSingleStepSub: return TScrollCode::scLineUp;
    case QAbstractSlider::SliderPageStepAdd: return TScrollCode::scPageDown;
    case QAbstractSlider::SliderPageStepSub: return TScrollCode::scPageUp;
    case QAbstractSlider::SliderToMinimum: return TScrollCode::scTop;
    case QAbstractSlider::SliderToMaximum: return TScrollCode::scBottom;
    // Other actions, such as dragging the thumb, count as tracking. SuivreBarre has already
    // filtered out SliderNoAction.
    default: return TScrollCode::scTrack;
  }
}

}  // namespace

// Page control.

TQzPageControl::TQzPageControl(QWidget* AOwner) : QTabWidget(AOwner), FPPI(PPIControle(this)) {
  SuivreChangementsEcran();
  FHauteurOnglets = ScaleSelonPPI(HauteurOngletsBase, FPPI);
  auto* barre = new TBarreOngletsQz(this);
  barre->SetHauteur(FHauteurOnglets);
  // Qt wants its tab bar replaced before a tab is added. ChangerPPIEcran casts tabBar() to this
  // type, so no other kind of bar may be put in its place.
  setTabBar(barre);
}

void TQzPageControl::ChangerPPIEcran(int32_t ANouveau, int32_t) {
  FPPI = ANouveau;
  // The height comes from the base and not from the present height, so repeated changes of screen
  // add up no rounding: 20 at 96 ppi gives 30 at 144.
  FHauteurOnglets = ScaleSelonPPI(HauteurOngletsBase, ANouveau);
  static_cast<TBarreOngletsQz*>(tabBar())->SetHauteur(FHauteurOnglets);
}

// Scroll box.

TQzScrollBox::TQzScrollBox(QWidget* AOwner) : QScrollArea(AOwner) {
  AppliquerStyleElements(this, TStyleElements());
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  setFont(PoliceSelonPPI(police, PPIControle(this)).VersQFont());
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The viewport is what lies behind the page, so the colour and the automatic fill go on it and
  // not on the scroll area.
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Window, TColorVersQColor(CouleurFondPanneau()));
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(true);
  // The handler is read from the member at each action, so it can be set or replaced after
  // construction.
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int AAction) { SuivreBarre(horizontalScrollBar(), OnHScroll, AAction); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int AAction) { SuivreBarre(verticalScrollBar(), OnVScroll, AAction); });
}

// The bar's new position is known, not yet applied: the handler may change it.
void TQzScrollBox::SuivreBarre(QScrollBar* ABarre, const TScrollEvent& AEvenement, int AAction) {
  if (!AEvenement || AAction == QAbstractSlider::SliderNoAction) return;
  int32_t position = ABarre->sliderPosition();
  AEvenement(this, CodeDefilement(AAction), position);
  // Qt takes the bar's value from this position once the signal returns, and holds it within the
  // bar's range.
  ABarre->setSliderPosition(position);
}

void TQzScrollBox::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

void TQzScrollBox::resizeEvent(QResizeEvent* AEvenement) {
  QScrollArea::resizeEvent(AEvenement);
  // A running timer is not restarted: a burst of resizes ends in one notice.
  if (!FMinuterie.Active()) FMinuterie.Demarrer(1);
}

void TQzScrollBox::showEvent(QShowEvent* AEvenement) {
  QScrollArea::showEvent(AEvenement);
  // A notice still waiting when the box is shown is given at once, and its timer stopped so that
  // it does not come twice.
  if (FMinuterie.Active()) {
    FMinuterie.Arreter();
    DoPostResize();
  }
}

void TQzScrollBox::timerEvent(QTimerEvent* AEvenement) {
  if (!FMinuterie.EstMienne(AEvenement)) {
    QScrollArea::timerEvent(AEvenement);
    return;
  }
  // The timer is stopped before the notice: if the handler resizes the box, resizeEvent can then
  // start a new wait.
  FMinuterie.Arreter();
  DoPostResize();
}

// Reached only when no control inside took the wheel.
void TQzScrollBox::wheelEvent(QWheelEvent* AEvenement) {
  const int delta = AEvenement->angleDelta().y();
  QScrollBar* barre = verticalScrollBar();
  if (!DefilementMolette || delta == 0 || !barre->isVisibleTo(this)) {
    QScrollArea::wheelEvent(AEvenement);
    return;
  }
  // A wheel notch is 120 units: 240 gives two steps, while a fine movement of 40 still gives one.
  // A positive delta turns away from the user, so it lowers the bar's value.
  const int crans = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
  barre->setValue(barre->value() - crans * PasMolette);
  AEvenement->accept();
}

// Toolbar.

TQzToolBar::TQzToolBar(QWidget* AOwner)
    : QToolBar(AOwner), JeuCouleurs(JeuCouleursNeutre()), CouleurFond(CouleurFondPanneau()), CouleurTexte(clBlack) {
  AppliquerStyleElements(this, TStyleElements());
  setFont(QApplication::font("QMenu"));
  setAutoFillBackground(true);
}

void TQzToolBar::SetCouleur(TColor ACouleur) {
  // The bar's colour lives in its palette, where paintEvent reads it. CouleurFond, the background
  // of a resting button, is separate and does not change here.
  QPalette p = palette();
  p.setColor(QPalette::Window, TColorVersQColor(ACouleur));
  setPalette(p);
}

QToolButton* TQzToolBar::AjouterBouton(const QString& ACaption) {
  auto* bouton = new TBoutonCelluleQz(this, ACaption);
  // The toolbar owns the button from here on; the caller only gets a pointer to set it up.
  addWidget(bouton);
  return bouton;
}

void TQzToolBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
}

TQzToolBar::TCouleursCellule TQzToolBar::CouleursCellule(bool ASurvole, bool AEnfonce, bool AActif) const {
  // The order matters: pressed wins over hovered, and the dimmed text of a disabled button is used
  // only when it is neither.
  if (AEnfonce) return {JeuCouleurs.CouleurClaire, JeuCouleurs.CouleurFoncee};
  if (ASurvole) return {CouleurTexte, JeuCouleurs.CouleurFoncee};
  return {AActif ? CouleurTexte : JeuCouleurs.CouleurMoyen, CouleurFond};
}
