/*
 * Adapts Qt's button, scroll bar, tree and slider, and a hand-painted panel, to fonts and sizes
 * scaled by the widget's resolution. The button's setters for caption, font and sizing end in
 * AjusterTaille, which measures the text, resizes the button and then lets AlignerGroupe shift its
 * neighbours. The scroll bar feeds slider actions and releases into Defiler, which uses
 * FEnDefilement and FDernierCode to find where a scroll begins and ends; a timer can end it too.
 * The panel draws through ICanvas, and paintEvent merely supplies one over the widget.
 */
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

namespace {

// Each tab becomes the spaces that reach the next stop, every eight average characters of the font.
QString EtendreTabulations(const QString& ATexte, const ICanvas& ACanvas) {
  if (!ATexte.contains(u'\t')) return ATexte;
  // At least 8, so the division below cannot be by zero even when the font reports no average
  // width.
  const int32_t pas = 8 * std::max(1, ACanvas.Metriques().averageCharWidth());
  QString resultat;
  for (const QChar c : ATexte) {
    if (c != u'\t') {
      resultat += c;
      continue;
    }
    // The stop strictly after the current width: with stops every 48, text 50 wide goes to (50 /
    // 48 + 1) * 48 = 96, and text exactly 48 wide also goes to 96, so a tab is never swallowed.
    const int32_t arret = (ACanvas.TextWidth(resultat) / pas + 1) * pas;
    do resultat += u' ';
    while (ACanvas.TextWidth(resultat) < arret);
  }
  return resultat;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// TQzButton

TQzButton::TQzButton(QWidget* AOwner) : QPushButton(AOwner) {
  SuivreChangementsEcran();
  InitialiserBouton(this);
  InitialiserPoliceDefaut(&FPolice);
  AppliquerPolice();
}

// FPolice keeps the unscaled font and the scaled one is derived from it afresh, so moving between
// screens accumulates no rounding.
void TQzButton::AppliquerPolice() {
  FPPIPolice = PPIControle(this);
  setFont(PoliceSelonPPI(FPolice, FPPIPolice).VersQFont());
}

void TQzButton::SetCaption(const QString& ACaption) {
  if (ACaption == text()) return;
  setText(ACaption);
  AjusterTaille();
}

void TQzButton::SetAutoSize(bool AValeur) {
  FAutoSize = AValeur;
  AjusterTaille();
}

void TQzButton::SetWordWrap(bool AValeur) {
  if (FWordWrap == AValeur) return;
  FWordWrap = AValeur;
  AjusterTaille();
}

void TQzButton::SetPolice(const TPoliceCanevas& APolice) {
  FPolice = APolice;
  AppliquerPolice();
  AjusterTaille();
}

// The side belongs to the whole group, so it is written straight into the members' fields; going
// through their setters would walk the group again for each button. No button moves here: the new
// side counts from the next AjusterTaille or AlignerGroupe.
void TQzButton::SetGroupeAlignement(TAlignment AValeur) {
  if (AValeur == FGroupeAlignement) return;
  FGroupeAlignement = AValeur;
  if (FGroupeAlignementIndex == -1) return;
  std::vector<TQzButton*> groupe;
  CollecterGroupe(groupe, false);
  for (TQzButton* b : groupe) b->FGroupeAlignement = AValeur;
}

// Joining a group lines it up at once, on the side this button holds. Leaving it with -1 moves
// nothing.
void TQzButton::SetGroupeAlignementIndex(int32_t AValeur) {
  if (AValeur == FGroupeAlignementIndex) return;
  FGroupeAlignementIndex = AValeur;
  if (AValeur != -1) AlignerGroupe();
}

void TQzButton::AjusterTaille() {
  // Setting the geometry may lead back here through resize handling; the flag makes such a nested
  // call do nothing.
  if (FAjustementEnCours) return;
  FAjustementEnCours = true;
  if (FAutoSize) {
    const int32_t ppi = PPIControle(this);
    const auto s = [ppi](int32_t v) { return ScaleSelonPPI(v, ppi); };
    const uint32_t format = DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : 0);
    const QSize texte = MesurerTexteSelonPPI(&FPolice, text(), TRect{0, 0, s(width()), height()}, format, ppi);
    // Unscaled, a caption 30 wide gives max(30 + 30, 69) = 69 and one 60 wide gives 90.
    const int32_t largeur = std::max(2 * s(15) + texte.width(), s(69));
    const int32_t hauteur = std::max(s(8) + texte.height(), s(22));
    // The left edge moves by the change in width: at x 100 and 69 wide, growing to 90 puts it at
    // 100 + 69 - 90 = 79, and the right edge stays at 169.
    const int32_t gauche = FGroupeAlignement == TAlignment::taRightJustify ? x() + width() - largeur : x();
    setGeometry(gauche, y(), largeur, hauteur);
  }
  FAjustementEnCours = false;
  // Done even without auto-size, since a group must still close its gaps.
  if (FGroupeAlignementIndex != -1) AlignerGroupe();
}

// The list includes this button, so it is empty only without a parent. Index -1 is compared like
// any other and would gather the ungrouped buttons, which is why the setters and AjusterTaille
// test for it first.
bool TQzButton::CollecterGroupe(std::vector<TQzButton*>& AListe, bool ATrier) const {
  AListe.clear();
  if (!parentWidget()) return false;
  for (QObject* enfant : parentWidget()->children()) {
    auto* b = dynamic_cast<TQzButton*>(enfant);
    if (!b || b->FGroupeAlignementIndex != FGroupeAlignementIndex) continue;
    auto place = AListe.end();
    // Inserting before the first button further right keeps the list sorted; buttons with the same
    // left edge stay in the parent's order.
    if (ATrier) place = std::find_if(AListe.begin(), AListe.end(), [b](TQzButton* a) { return a->x() > b->x(); });
    AListe.insert(place, b);
  }
  return !AListe.empty();
}

void TQzButton::AlignerGroupe() {
  std::vector<TQzButton*> groupe;
  if (!CollecterGroupe(groupe, true)) return;
  const int32_t ecart = ScaleSelonPPI(6, PPIControle(this));
  const auto n = static_cast<int32_t>(groupe.size());
  if (FGroupeAlignement == TAlignment::taRightJustify) {
    // The rightmost button is the anchor and stays put. The walk goes leftwards because each place
    // is computed from the neighbour just placed: a neighbour at 200, a gap of 6 and a width of 80
    // give 114. Buttons further right than this one are left alone.
    for (int32_t i = n - 2; i >= 0; --i) {
      TQzButton* b = groupe[i];
      if (b == this || b->x() <= x()) b->move(groupe[i + 1]->x() - ecart - b->width(), b->y());
    }
  } else {
    // The mirror case: the leftmost button is the anchor and the walk goes rightwards, so a first
    // button at 0 and 69 wide puts the second at 75.
    for (int32_t i = 1; i < n; ++i) {
      TQzButton* b = groupe[i];
      if (b == this || b->x() >= x()) b->move(groupe[i - 1]->x() + groupe[i - 1]->width() + ecart, b->y());
    }
  }
}

// The two resolutions passed in are not needed, as both steps ask the widget for its own.
void TQzButton::ChangerPPIEcran(int32_t, int32_t) {
  AppliquerPolice();
  AjusterTaille();
}

// ---------------------------------------------------------------------------------------------------------------
// TQzScrollBar

TQzScrollBar::TQzScrollBar(QWidget* AOwner, Qt::Orientation AOrientation) : QScrollBar(AOrientation, AOwner) {
  InitialiserChampSaisie(this, {});
  // Qt raises this signal once sliderPosition has moved but before value follows, which is what
  // lets Action hand the position to a handler and still change it.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int AAction) { Action(AAction); });
  // The end of a drag is told in two notifications. The position is read again for the second,
  // because the first handler may have changed the value.
  connect(this, &QAbstractSlider::sliderReleased, this, [this] {
    int32_t position = sliderPosition();
    Defiler(TScrollCode::scPosition, position);
    position = value();
    Defiler(TScrollCode::scEndScroll, position);
  });
  connect(this, &QAbstractSlider::valueChanged, this, [this] { Changement(); });
}

TQzScrollBar::~TQzScrollBar() { FMinuterie.Arreter(); }

// Translates Qt's slider actions into scroll codes. Add steps are "down" and Sub steps "up" for a
// horizontal bar as well; an action without a code is ignored.
void TQzScrollBar::Action(int AAction) {
  TScrollCode code;
  switch (AAction) {
    case SliderSingleStepAdd: code = TScrollCode::scLineDown; break;
    case SliderSingleStepSub: code = TScrollCode::scLineUp; break;
    case SliderPageStepAdd: code = TScrollCode::scPageDown; break;
    case SliderPageStepSub: code = TScrollCode::scPageUp; break;
    case SliderToMinimum: code = TScrollCode::scTop; break;
    case SliderToMaximum: code = TScrollCode::scBottom; break;
    case SliderMove: code = TScrollCode::scTrack; break;
    default: return;
  }
  int32_t position = sliderPosition();
  const int32_t avant = position;
  Defiler(code, position);
  // The handler may move the thumb elsewhere; the slider then takes that position.
  if (position != avant) setSliderPosition(position);
}

// A step or the first track of a drag opens the scroll, and other codes close it if it is open.
// Dragging gives scTrack repeatedly, then scPosition, which closes the scroll, then scEndScroll,
// which finds it closed, so OnEndScroll comes once. Begin and end are told before OnScroll.
void TQzScrollBar::Defiler(TScrollCode ACode, int32_t& APosition) {
  switch (ACode) {
    case TScrollCode::scLineUp:
    case TScrollCode::scLineDown:
    case TScrollCode::scPageUp:
    case TScrollCode::scPageDown:
      // The first step starts no timer: a single click ends with the button's release. From the
      // second step on, the delay starts over, so it runs out only after the repeats stop.
      if (FEnDefilement)
        FMinuterie.Demarrer(DelaiFinDefilementMs);
      else
        DebutDefilement();
      break;
    case TScrollCode::scTrack:
      // Only the first track after another code opens a scroll; the following ones belong to the
      // same drag.
      if (FDernierCode != TScrollCode::scTrack) DebutDefilement();
      break;
    default:
      if (FEnDefilement) FinDefilement();
      break;
  }
  FDernierCode = ACode;
  if (OnScroll) OnScroll(this, ACode, APosition);
}

void TQzScrollBar::DebutDefilement() {
  FEnDefilement = true;
  if (OnBeginScroll) OnBeginScroll(this);
}

// The state changes and the timer stops before the handler runs, so a handler that asks
// EnDefilement gets false and no late tick ends the scroll twice.
void TQzScrollBar::FinDefilement() {
  FEnDefilement = false;
  FMinuterie.Arreter();
  if (OnEndScroll) OnEndScroll(this);
}

// Refusing withholds OnChange only: the slider already has its new value when valueChanged
// arrives.
void TQzScrollBar::Changement() {
  bool accepter = true;
  if (OnBeforeChange) OnBeforeChange(this, accepter);
  if (accepter && OnChange) OnChange(this);
}

// The two handlers are moved out for the duration of setValue and put back by the local object's
// destructor, whichever way the function is left. OnBeforeChange is still called.
void TQzScrollBar::SetPositionSansEvenement(int32_t APosition) {
  struct TRetour {
    TQzScrollBar* Barre;
    TNotifyEvent Change;
    TScrollEvent Defilement;
    ~TRetour() {
      Barre->OnChange = std::move(Change);
      Barre->OnScroll = std::move(Defilement);
    }
  } retour{this, std::exchange(OnChange, nullptr), std::exchange(OnScroll, nullptr)};
  setValue(APosition);
}

void TQzScrollBar::SetParamsEtPage(int32_t AMin, int32_t AMax, int32_t APosition, int32_t APageSize) {
  // Compared before the calls below change the values it looks at.
  const bool plageSeule = APosition == value() && APageSize == pageStep() && (AMin != minimum() || AMax != maximum());
  // An old page larger than the new maximum is dropped first. With a page of 10 and a new maximum
  // of 5, the page becomes 0 here and, if 10 is asked again, stays 0 below.
  if (AMax < pageStep()) setPageStep(0);
  setRange(AMin, AMax);
  // After the range, since setValue clamps to the range in force and the old one could cut the new
  // position.
  setValue(APosition);
  if (AMax >= APageSize) setPageStep(APageSize);
  if (plageSeule) repaint();
}

// The timer ends the scroll without touching FDernierCode, so a later release still reports
// scEndScroll. Ticks of other timers go on to Qt, whose auto-repeat needs them.
void TQzScrollBar::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuterie.EstMienne(AEvenement)) {
    FinDefilement();
    return;
  }
  QScrollBar::timerEvent(AEvenement);
}

void TQzScrollBar::mouseReleaseEvent(QMouseEvent* AEvenement) {
  // First the base class: when a drag ends, it raises sliderReleased, which already sends
  // scEndScroll. The test below then avoids a second one and serves arrow and page clicks.
  QScrollBar::mouseReleaseEvent(AEvenement);
  if (FDernierCode != TScrollCode::scEndScroll) {
    int32_t position = value();
    Defiler(TScrollCode::scEndScroll, position);
  }
}

void TQzScrollBar::keyReleaseEvent(QKeyEvent* AEvenement) {
  QScrollBar::keyReleaseEvent(AEvenement);
  // A held key produces releases marked as auto-repeat; taking them as real would end the scroll
  // between two repeats.
  if (!AEvenement->isAutoRepeat() && FDernierCode != TScrollCode::scEndScroll) {
    int32_t position = value();
    Defiler(TScrollCode::scEndScroll, position);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// TQzPanelEdit

TQzPanelEdit::TQzPanelEdit(QWidget* AOwner) : QWidget(AOwner) {
  InitialiserChampSaisie(this, {});
  setFocusPolicy(Qt::NoFocus);
  InitialiserPoliceGras(&FPolice, clWindowText);
  setFixedHeight(ScaleSelonPPI(20, PPIControle(this)));
}

void TQzPanelEdit::SetCaption(const QString& ACaption) {
  if (ACaption == FCaption) return;
  FCaption = ACaption;
  update();
}

void TQzPanelEdit::SetAlignment(TAlignment AValeur) {
  FAlignment = AValeur;
  update();
}

// A box one text line high, centred vertically: a panel of 20 and a line of 14 give top 3 and
// bottom 17. The side margin of 3 equals the insets of 1 and 2 in Dessiner, so these values must
// change together.
TRect TQzPanelEdit::RectangleEdition(int32_t) {
  TCanvasCapture canevas;
  canevas.Font = PoliceSelonPPI(FPolice, PPIControle(this));
  const int32_t h = canevas.TextHeight(QStringLiteral("0"));
  const int32_t haut = (height() - h) / 2;
  return TRect{3, haut, width() - 3, haut + h};
}

// Painted from back to front: white ground, field colour one pixel inside it, caption, and the
// frame last so that nothing covers it.
void TQzPanelEdit::Dessiner(ICanvas& ACanvas) {
  const TRect client{0, 0, width(), height()};
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = clWhite;
  ACanvas.FillRect(client);
  TRect r = GrossirRect(client, -1, -1);
  ACanvas.Brush.Color = CouleurFondSaisie(!isEnabled());
  ACanvas.FillRect(r);
  if (!FCaption.isEmpty()) {
    TGardeCanevas garde(ACanvas);
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    ACanvas.Font = PoliceSelonPPI(FPolice, PPIControle(this));
    // Greyed, the value is drawn in the theme's secondary text as the greyed buttons are, not as dark (or, in the
    // dark theme, as white) as an active value beside its greyed label.
    ACanvas.Font.Color = isEnabled() ? FPolice.Color : CouleurTexte(false);
    r = GrossirRect(r, -2, -1);
    uint32_t format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const bool droite = FAlignment == TAlignment::taRightJustify;
    // A right-to-left layout swaps the sides: left-justified text gets DT_RIGHT there, and
    // right-justified text goes to the left.
    if (droite != (layoutDirection() == Qt::RightToLeft))
      format |= DT_RIGHT;
    else if (FAlignment == TAlignment::taCenter)
      format |= DT_CENTER;
    // Tabs are expanded only once the font is set, because the stops are measured with the
    // canvas's font.
    ACanvas.DrawText(EtendreTabulations(FCaption, ACanvas), r, format);
  }
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = CouleurFondSecondaire();
  ACanvas.FrameRect(client);
}

void TQzPanelEdit::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  Dessiner(canevas);
}

void TQzPanelEdit::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  // Always the height of an edit field, at the panel's resolution.
  const int32_t hauteur = ScaleSelonPPI(20, PPIControle(this));
  // setFixedHeight may bring another resize; testing both limits stops that second pass.
  if (minimumHeight() != hauteur || maximumHeight() != hauteur) setFixedHeight(hauteur);
}

void TQzPanelEdit::changeEvent(QEvent* AEvenement) {
  QWidget::changeEvent(AEvenement);
  // The background and the caption's colour both depend on the enabled state.
  if (AEvenement->type() == QEvent::EnabledChange) repaint();
}

// ---------------------------------------------------------------------------------------------------------------
// TQzListView, TQzTrackBar

TQzListView::TQzListView(QWidget* AOwner) : QTreeWidget(AOwner) {
  AppliquerStyleElements(this, {TStyleElement::seClient, TStyleElement::seBorder});
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  setFont(PoliceSelonPPI(police, PPIControle(this)).VersQFont());
  // No expander column in front of the rows, so the tree reads as a flat list.
  setRootIsDecorated(false);
  resize(100, 60);
}

TQzTrackBar::TQzTrackBar(QWidget* AOwner) : QSlider(Qt::Horizontal, AOwner) {
  InitialiserChampSaisie(this, {TStyleElement::seClient, TStyleElement::seBorder});
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  setFont(PoliceSelonPPI(police, PPIControle(this)).VersQFont());
}
