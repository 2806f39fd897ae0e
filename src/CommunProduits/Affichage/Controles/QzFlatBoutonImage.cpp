/*
 * Implements a self-painted flat button: a PNG, glyph, glyph string or three dots, with an
 * optional caption, group and drop-down menu. The event handlers set the flags FPresse, FSurvol,
 * FSurvolImage and FEnfonce; CalculerEtat folds them into FEtat and schedules a repaint, which
 * Dessiner carries out. Mouse release, keys and auto-repeat meet in Click, which settles the group
 * before calling the handlers. A handler may destroy the button, so code that goes on after one
 * tests a QPointer first. Setters that affect the measurements call AjusterTaille, and RectImage
 * serves both painting and pointer tests.
 */
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"

#include "CommunProduits/Affichage/Themes/QzCurseurs.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <cmath>

namespace {

// The glyph "C_icon_angle_down" of a drop-down button and "C_icon_question_sign".
constexpr TypeCodeChar CodeFlecheBas = 0xF107;
// The side of the placeholder of a missing PNG picture.
constexpr int32_t TaillePngManquant = 20;
// The focus outline.
constexpr TColor CouleurContourFocus = CouleurRGB(0x0174E4);

TypeInfoChar GlypheBasique(TypeCodeChar ACode, TColor ACouleur) {
  return TypeInfoChar::CreateBasic(ACode, ACouleur, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

}  // namespace

TQzFlatBoutonImage::TQzFlatBoutonImage(QWidget* AOwner)
    : QWidget(AOwner), FPPI(AOwner ? PPIControle(AOwner) : PPIEcran()) {
  SuivreChangementsEcran();
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events would come only while a mouse button is held, and mouseMoveEvent
  // could not follow the pointer on and off the picture.
  setMouseTracking(true);
  AppliquerCurseur(this, crClic);
  // FPolice must be filled before AppliquerPolice, which rescales it for FPPI and hands it to the
  // widget.
  InitialiserPoliceDefaut(&FPolice);
  AppliquerPolice();
  resize(20, 20);
  InstallerAccessibiliteControle(this, QAccessible::Button);
}

TQzFlatBoutonImage::~TQzFlatBoutonImage() {
  // Runs before the members and the QWidget part are torn down, so the listener can still read
  // them through the sender; the parts of a derived class are already gone.
  if (OnAvantDestruction) OnAvantDestruction(this);
}

void TQzFlatBoutonImage::AppliquerPolice() {
  // The point size stays; the pixel height follows the resolution.
  FPolice = PoliceSelonPPI(FPolice, FPPI);
  // Metriques reads the widget's font, so sizes follow FPolice only after this call. A real change
  // also comes back as FontChange in changeEvent, which fits the size again.
  setFont(FPolice.VersQFont());
}

QFontMetrics TQzFlatBoutonImage::Metriques() const { return QFontMetrics(font()); }

int32_t TQzFlatBoutonImage::HauteurZero() const { return Metriques().height(); }

// Gives the glyph's side from the height of a text line, fractions cut off: with a line of 16,
// rGrand gives 32, rMoyen 24, rNormal 16 and rPetit 12 (from 12.8). A PNG button ignores the
// ratio.
int32_t TQzFlatBoutonImage::TailleGlyphe() const {
  const int32_t h = HauteurZero();
  if (FTypeImage == TypeImageBouton::ibPng) return h;
  switch (FVornFontRatio) {
    case TypeVornFontRatio::rGrand:
      return h * 2;
    case TypeVornFontRatio::rNormal:
      return h;
    case TypeVornFontRatio::rMoyen:
      return static_cast<int32_t>(std::trunc(h * 1.5));
    case TypeVornFontRatio::rPetit:
      return static_cast<int32_t>(std::trunc(h * 0.8));
  }
  return h;
}

// --- Properties ---

void TQzFlatBoutonImage::SetCaption(const QString& ACaption) {
  if (FCaption == ACaption) return;
  FCaption = ACaption;
  if (AutoSizePossible())
    AjusterTaille();
  else
    update();
}

void TQzFlatBoutonImage::SetCaptionLayout(TypeFlatTextLayout AValeur) {
  FCaptionLayout = AValeur;
  update();
}
void TQzFlatBoutonImage::SetCaptionLineCount(int32_t AValeur) {
  FCaptionLineCount = AValeur;
  update();
}
void TQzFlatBoutonImage::SetButtonStates(TypeButtonStates AValeur) {
  if (FButtonStates == AValeur) return;
  FButtonStates = AValeur;
  // The cached pictures were cut for the former number of states, so they are dropped and
  // ImageEtat cuts them again on demand.
  FImagesEtats = {};
  AjusterTaille();
  update();
}
void TQzFlatBoutonImage::SetVornFontRatio(TypeVornFontRatio AValeur) {
  FVornFontRatio = AValeur;
  update();
}
void TQzFlatBoutonImage::SetFaceStyle(TypeFaceStyle AValeur) {
  FFaceStyle = AValeur;
  update();
}
void TQzFlatBoutonImage::SetDrawButtonFace(bool AValeur) {
  FDrawButtonFace = AValeur;
  update();
}

void TQzFlatBoutonImage::SetAutoSize(bool AValeur) {
  FAutosize = AValeur;
  // Switching the option off leaves the button at its present size.
  if (AValeur) AjusterTaille();
}

void TQzFlatBoutonImage::SetFaceColor(TColor AValeur) {
  if (AValeur == FFaceColor && AValeur == FColor) return;
  FFaceColor = AValeur;
  FColor = AValeur;
  update();
}

// The setting belongs to the whole group: NotifierGroupe passes it to the siblings, which write
// their field directly and so do not notify back.
void TQzFlatBoutonImage::SetAllowAllUp(bool AValeur) {
  if (FAllowAllUp == AValeur) return;
  FAllowAllUp = AValeur;
  NotifierGroupe();
}

void TQzFlatBoutonImage::SetAutoRepeat(bool AValeur) {
  FAutoRepeat = AValeur;
  // Stops a repetition already under way, not just later ones.
  if (!AValeur) ArreterMinuterie();
}

TQzPopupMenu* TQzFlatBoutonImage::MenuDeroulant() const { return FMenuDeroulant; }

void TQzFlatBoutonImage::SetMenuDeroulant(TQzPopupMenu* AMenu) {
  FMenuDeroulant = AMenu;
  // A button with no glyph yet gets the arrow. SetInfoChar also switches FTypeImage to ibVornFont,
  // so a button meant to show another kind of picture needs it set after the menu.
  if (!InfoChar.Initialized()) SetInfoChar(GlypheBasique(CodeFlecheBas, clNone));
}

void TQzFlatBoutonImage::SetPolice(const TPoliceCanevas& APolice) {
  FPolice = APolice;
  AppliquerPolice();
  AjusterTaille();
  update();
}

void TQzFlatBoutonImage::ChangerPPI(int32_t APPI) {
  // A resolution of zero or less is refused because the font's pixel height is worked out from it.
  if (APPI <= 0 || APPI == FPPI) return;
  FPPI = APPI;
  AppliquerPolice();
  AjusterTaille();
  update();
}

// --- Pictures ---

void TQzFlatBoutonImage::SetImagePng(const QString& ANomRessource) {
  InfoChar.Reset();
  InfoCharEnfonce.Reset();
  FTypeImage = TypeImageBouton::ibPng;
  if (ANomRessource == FNomRessourcePng) return;
  FNomRessourcePng = ANomRessource;
  FImagePng.reset();
  // The cut states belong to the former picture; left in place they could still be shown for the
  // new one.
  FImagesEtats = {};
  ChargerImagePng();
  AjusterTaille();
  CalculerEtat();
  update();
}

void TQzFlatBoutonImage::SetImagePngObjet(const TQzPngImage* APng, bool ACloner) {
  FImagesEtats = {};
  if (APng && ACloner) {
    try {
      FImagePng = APng->CloneNoDPI();
    } catch (const Exception&) {
      // A picture that does not come from a resource is copied as it is.
      FImagePng = std::make_unique<TQzPngImage>();
      // The clone attempt threw before FImagePng was assigned, so a fresh picture is filled here
      // by plain copy and the button owns its own pixels in both cases.
      FImagePng->Assign(*APng);
    }
    // The picture no longer comes from a resource: the name neither describes it nor stops a reload of it.
    FNomRessourcePng.clear();
    FTypeImage = TypeImageBouton::ibPng;
    AjusterTaille();
  }
  // Cuts the normal state at once from the current picture instead of waiting for the first paint.
  if (FTypeImage == TypeImageBouton::ibPng) ImageEtat(FBITI_Normal);
  CalculerEtat();
  update();
}

// Leaves FImagePng non-null whatever the name: an empty name or a failed load ends in the
// placeholder. The work is done on a local picture, replaced by a new one after an exception, so a
// half-loaded picture is not kept.
void TQzFlatBoutonImage::ChargerImagePng() {
  auto image = std::make_unique<TQzPngImage>();
  try {
    if (!FNomRessourcePng.isEmpty()) image->LoadFromResourceNameNoDPI(FNomRessourcePng);
  } catch (const Exception&) {
    // A missing or unreadable picture shows the placeholder, as an empty name does.
    image = std::make_unique<TQzPngImage>();
  }
  if (image->Empty()) TGestionPngImage::GenericPngLoadFromRessError(image.get(), TaillePngManquant);
  FImagePng = std::move(image);
}

// Returns the picture for a state, loading the strip and cutting the state on first use. The
// reference points into FImagesEtats, so it must not be kept across a setter that empties that
// cache.
const TQzPngImage& TQzFlatBoutonImage::ImageEtat(EnumFBITypeImage AEtat) {
  if (!FImagePng) ChargerImagePng();
  const int32_t nombre = FButtonStates == TypeButtonStates::bs6Etats ? NombreEtatsImage : 1;
  // A one-picture strip gives the same picture to every state but the disabled one, which is that picture greyed:
  // a button that does nothing does not look as if it did.
  const EnumFBITypeImage etat = nombre == 1 ? FBITI_Normal : AEtat;
  TGestionPngImage::AddOrUpdateState(FImagesEtats, FImagePng.get(), etat, nombre);
  const TQzPngImage& image = *FImagesEtats[static_cast<size_t>(etat)];
  if (nombre != 1 || AEtat != FBITI_Disabled) return image;
  auto& grisee = FImagesEtats[static_cast<size_t>(FBITI_Disabled)];
  // The grey copy is kept between paints and made again when its height no longer matches the
  // normal picture's. Setters that empty the cache drop it as well.
  if (!grisee || grisee->Height() != image.Height()) {
    // This format holds colours not multiplied by alpha, so the loop can change grey and
    // transparency independently. An opaque black pixel becomes grey 127 with alpha 127; an opaque
    // white one stays white with alpha 127.
    QImage gris = image.Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gris.height(); ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(gris.scanLine(y));
      for (int x = 0; x < gris.width(); ++x) {
        // Grey of the pixel's lightness, half-way to white, its transparency kept.
        const int g = (qGray(ligne[x]) + 255) / 2;
        ligne[x] = qRgba(g, g, g, qAlpha(ligne[x]) / 2);
      }
    }
    grisee = std::make_unique<TQzPngImage>();
    grisee->Assign(gris);
  }
  return *grisee;
}

void TQzFlatBoutonImage::SetImagesVornFont(TypeCodeChar ACode, TypeCodeChar ACodeEnfonce, TColor ACouleur,
                                           TColor ACouleurEnfonce) {
  InfoChar = GlypheBasique(ACode, ACouleur);
  InfoCharEnfonce = GlypheBasique(ACodeEnfonce, ACouleurEnfonce);
  FTypeImage = TypeImageBouton::ibVornFont;
  AjusterTaille();
  update();
}

void TQzFlatBoutonImage::SetImageVornFont(TypeCodeChar ACode, TColor ACouleur) {
  SetImagesVornFont(ACode, 0, ACouleur, clNone);
}

void TQzFlatBoutonImage::SetInfoChars(const TypeInfoChar& AInfoChar, const TypeInfoChar& AInfoCharEnfonce) {
  FTypeImage = TypeImageBouton::ibVornFont;
  const TypeInfoChar& ancien = FEnfonce && InfoCharEnfonce.Initialized() ? InfoCharEnfonce : InfoChar;
  // A copy is needed because the reference above points to a member that the next lines overwrite;
  // comparing through it would compare the new glyph with itself.
  const TypeInfoChar ancienMontre = ancien;
  InfoChar = AInfoChar;
  InfoCharEnfonce = AInfoCharEnfonce;
  const TypeInfoChar& montre = FEnfonce && InfoCharEnfonce.Initialized() ? InfoCharEnfonce : InfoChar;
  // Only the glyph on show counts: a new down glyph on a raised button asks for no repaint here.
  if (!(montre == ancienMontre)) update();
  AjusterTaille();
}

void TQzFlatBoutonImage::SetInfoChar(const TypeInfoChar& AInfoChar) { SetInfoChars(AInfoChar, TypeInfoChar::Empty()); }

void TQzFlatBoutonImage::SetChaineVornFont(const QString& AChaine) {
  FTypeImage = TypeImageBouton::ibChaineVornFont;
  InfoChar = TypeInfoChar::CreateBaseString(AChaine, clNone, TypeVornFontState::efsNormal);
  AjusterTaille();
  update();
}

void TQzFlatBoutonImage::UpdateSuperposition(TypeVornFontSuperposition ASuperposition,
                                             TypeVornFontColor ASuperposColor, TVerticalAlignment ASupVAlign) {
  if (InfoChar.UpdateSuperposition(ASuperposition, ASuperposColor, ASupVAlign)) update();
}

void TQzFlatBoutonImage::UpdateSuperpositionText(const QString& AText, TypeVornFontColor ASuperposColor,
                                                 TVerticalAlignment ASupVAlign) {
  if (InfoChar.UpdateSuperpositionText(AText, ASuperposColor, ASupVAlign)) update();
}

void TQzFlatBoutonImage::SetStyleParcourir() {
  FDrawButtonFace = true;
  FFaceStyle = TypeFaceStyle::fsRect;
  FTypeImage = TypeImageBouton::ibParcourir;
  AjusterTaille();
  update();
}

void TQzFlatBoutonImage::FocusSiPossible() {
  QWidget* fenetre = window();
  // A button that is itself the window, or that is hidden, disabled or in a disabled window,
  // leaves the focus where it is.
  if (!fenetre || fenetre == this || !fenetre->isEnabled() || !isEnabled() || !isVisible() ||
      focusPolicy() == Qt::NoFocus)
    return;
  setFocus(Qt::OtherFocusReason);
}

QPoint TQzFlatBoutonImage::PointSousBouton() { return mapToGlobal(QPoint(0, height())); }

TRect TQzFlatBoutonImage::RectEcran() {
  const QPoint origine = mapToGlobal(QPoint(0, 0));
  // Right and Bottom lie one past the last pixel: a 20 by 20 button at (100,50) gives (100,50)
  // (120,70). The right() and bottom() of a QRect would be one less.
  return {origine.x(), origine.y(), origine.x() + width(), origine.y() + height()};
}

void TQzFlatBoutonImage::ForcerAffichageEnfonce() {
  FAffichageEnfonceForce = true;
  // repaint paints at once, whereas update would wait for the event loop, which the command about
  // to run may hold up.
  repaint();
}

void TQzFlatBoutonImage::LibererAffichageEnfonce() {
  FAffichageEnfonceForce = false;
  repaint();
}

// --- State, clicks and groups ---

void TQzFlatBoutonImage::CalculerEtat() {
  // The tests go from strongest to weakest: disabled hides everything else, a held press hides the
  // hover, and FEnfonce only chooses between the raised and down variants of the last two cases.
  if (!isEnabled())
    FEtat = FBITI_Disabled;
  else if (FPresse)
    FEtat = FBITI_Click;
  else if (FSurvol)
    FEtat = FEnfonce ? FBITI_DownMouseOn : FBITI_MouseOn;
  else
    FEtat = FEnfonce ? FBITI_Down : FBITI_Normal;
  update();
}

void TQzFlatBoutonImage::SetEnfonce(bool AEnfonce) {
  // Only a button of a group can be put down here; with GroupIndex 0 a raised button stays raised
  // even when true is asked. Raising a button tells the group nothing, since no sibling has to
  // change for it.
  if (GroupIndex != 0 && AEnfonce) {
    if (FEnfonce) return;
    FEnfonce = true;
    CalculerEtat();
    NotifierGroupe();
  } else if (FEnfonce) {
    FEnfonce = false;
    CalculerEtat();
  }
}

void TQzFlatBoutonImage::SetEnfonceSansEvenement(bool AEnfonce) {
  // A moved-from std::function has no guaranteed content, hence the explicit nullptr that follows.
  // The local object's destructor puts the handler back even if SetEnfonce throws; a handler
  // assigned in the meantime is overwritten.
  TNotifyEvent clic = std::move(OnClick);
  OnClick = nullptr;
  struct TRetour {
    TQzFlatBoutonImage* Bouton;
    TNotifyEvent& Clic;
    ~TRetour() { Bouton->OnClick = std::move(Clic); }
  } retour{this, clic};
  SetEnfonce(AEnfonce);
}

void TQzFlatBoutonImage::NotifierGroupe() {
  // A group is made of the buttons with the same parent and the same non-zero GroupIndex, so a
  // button without parent has no group.
  if (GroupIndex == 0 || !parentWidget()) return;
  const QPointer<TQzFlatBoutonImage> soi(this);
  for (QObject* enfant : parentWidget()->children())
    if (auto* bouton = dynamic_cast<TQzFlatBoutonImage*>(enfant); bouton && bouton != this) {
      bouton->RecevoirNotificationGroupe(this);
      // If a sibling's reaction destroyed this button, the walk must end, because the next step
      // would pass a dead sender.
      if (!soi) return;
    }
}

void TQzFlatBoutonImage::RecevoirNotificationGroupe(TQzFlatBoutonImage* AExpediteur) {
  if (AExpediteur->GroupIndex != GroupIndex) return;
  // Comes up only when the sender went down, which keeps at most one of the two down. FEnfonce is
  // written directly rather than through SetEnfonce, and the group is not notified again, so
  // notifications cannot go round in circles.
  if (AExpediteur->FEnfonce && FEnfonce) {
    FEnfonce = false;
    CalculerEtat();
  }
  FAllowAllUp = AExpediteur->FAllowAllUp;
}

void TQzFlatBoutonImage::Click() {
  // Outside a group the button does not stay down. Inside one, a raised button goes down, and a
  // down one comes up only with FAllowAllUp; without it, a second click leaves it down but still
  // calls OnClick.
  if (GroupIndex == 0)
    FEnfonce = false;
  else if (!FEnfonce)
    FEnfonce = true;
  else if (FAllowAllUp)
    FEnfonce = false;
  CalculerEtat();
  const QPointer<TQzFlatBoutonImage> soi(this);
  NotifierGroupe();
  if (!soi) return;
  // Set by a press made while the command was shown down: that one click still updates the state
  // and the group, but calls no handler and opens no menu. The flag is used up here, so the next
  // click works again.
  if (FIgnorerClic) {
    FIgnorerClic = false;
    return;
  }
  if (OnClick) OnClick(this);
  // The picture click and the menu belong to the picture area, so a click on the caption ends here
  // after OnClick.
  if (!soi || !FSurvolImage) return;
  if (OnImageClick) OnImageClick(this);
  // OnImageClick may have destroyed the button, so the pointer is tested again before the menu is
  // read.
  if (soi && FMenuDeroulant) {
    const QPoint point = PointSousBouton();
    FMenuDeroulant->Popup(point.x(), point.y());
  }
}

// --- Mouse, keyboard, timer ---

void TQzFlatBoutonImage::mousePressEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() == Qt::LeftButton && !hasFocus() && focusPolicy() != Qt::NoFocus) {
    setFocus(Qt::MouseFocusReason);
    // A button that cannot take the focus ignores the press.
    if (window()->focusWidget() != this) return;
  }
  // Kept because the repeat timer carries no position of its own: TraiterMinuterie tests this
  // point.
  FDernierPoint = AEvenement->position().toPoint();
  if (FAffichageEnfonceForce) FIgnorerClic = true;
  // A PNG button that is already down does not take the pressed state, while one with a glyph
  // does.
  if (AEvenement->button() == Qt::LeftButton && isEnabled() && (!FEnfonce || FTypeImage != TypeImageBouton::ibPng)) {
    FPresse = true;
    FSurvol = false;
    EtatsModifies();
    CalculerEtat();
  }
  if (AEvenement->button() == Qt::LeftButton) {
    // Kept apart from FPresse, which stays false for a PNG button already down; its release must
    // still count as a click.
    FBoutonTenu = true;
    FNbRepetitions = 0;
    if (FAutoRepeat && !FMinuterie.isActive()) FMinuterie.start(PeriodeRepetitionMs, this);
  }
}

// The toolkit sends the second press of a fast pair as a double click; treating it as a press
// makes two quick clicks give two calls of Click.
void TQzFlatBoutonImage::mouseDoubleClickEvent(QMouseEvent* AEvenement) { mousePressEvent(AEvenement); }

void TQzFlatBoutonImage::mouseReleaseEvent(QMouseEvent* AEvenement) {
  if (AEvenement->button() != Qt::LeftButton) return;
  // A release with no press recorded here gives no click. As the flag is cleared before Click, a
  // timer tick that arrives while a handler runs its own event loop repeats nothing.
  const bool tenu = std::exchange(FBoutonTenu, false);
  FDernierPoint = AEvenement->position().toPoint();
  if (FPresse) {
    // Cleared before Click, so the button does not stay painted pressed while a handler shows a
    // dialog.
    FPresse = false;
    EtatsModifies();
    CalculerEtat();
  }
  const QPointer<TQzFlatBoutonImage> soi(this);
  // The toolkit's click: a release over the button that was pressed.
  if (tenu && rect().contains(FDernierPoint)) Click();
  if (!soi) return;
  // Worked out again from the release point, because the press switched FSurvol off and the
  // pointer may have left the button meanwhile.
  FSurvol = rect().contains(FDernierPoint);
  EtatsModifies();
  CalculerEtat();
  ArreterMinuterie();
}

void TQzFlatBoutonImage::mouseMoveEvent(QMouseEvent* AEvenement) {
  FDernierPoint = AEvenement->position().toPoint();
  const TRect r = RectImage();
  // Right and bottom edges are excluded, so a picture from 3 to 23 covers the pixels 3 to 22.
  const bool surImage = FDernierPoint.x() >= r.Left && FDernierPoint.x() < r.Right && FDernierPoint.y() >= r.Top &&
                        FDernierPoint.y() < r.Bottom;
  if (surImage != FSurvolImage) {
    FSurvolImage = surImage;
    EtatsModifies();
    if (OnImageClick) CalculerEtat();
  }
}

void TQzFlatBoutonImage::enterEvent(QEnterEvent* AEvenement) {
  QWidget::enterEvent(AEvenement);
  FSurvol = true;
  EtatsModifies();
  CalculerEtat();
}

void TQzFlatBoutonImage::leaveEvent(QEvent* AEvenement) {
  QWidget::leaveEvent(AEvenement);
  FSurvol = false;
  FSurvolImage = false;
  EtatsModifies();
  CalculerEtat();
}

void TQzFlatBoutonImage::keyPressEvent(QKeyEvent* AEvenement) {
  const int touche = AEvenement->key();
  // These keys act on the press, not on the release. The others go to QWidget, which leaves them
  // unaccepted so that the parent can handle them.
  if (isEnabled() && (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space)) {
    Click();
    return;
  }
  QWidget::keyPressEvent(AEvenement);
}

void TQzFlatBoutonImage::focusInEvent(QFocusEvent* AEvenement) {
  QWidget::focusInEvent(AEvenement);
  if (AfficherFocus()) update();
}

void TQzFlatBoutonImage::focusOutEvent(QFocusEvent* AEvenement) {
  QWidget::focusOutEvent(AEvenement);
  if (AfficherFocus()) update();
}

void TQzFlatBoutonImage::ArreterMinuterie() {
  FMinuterie.stop();
  FNbRepetitions = 0;
}

void TQzFlatBoutonImage::timerEvent(QTimerEvent* AEvenement) {
  if (AEvenement->timerId() == FMinuterie.timerId())
    TraiterMinuterie();
  else
    QWidget::timerEvent(AEvenement);
}

void TQzFlatBoutonImage::TraiterMinuterie() {
  // The timer is stopped during the work and started again at the end, so ticks do not pile up
  // while Click runs.
  FMinuterie.stop();
  const bool dedans = rect().contains(FDernierPoint);
  if (FBoutonTenu && dedans) {
    // The first two ticks only count. From a press at 0 the counter reads 1, then 2, and the third
    // tick clicks, so the first repeat comes after three periods and the next ones after one each.
    if (FNbRepetitions > 1) {
      const QPointer<TQzFlatBoutonImage> soi(this);
      Click();
      if (!soi) return;
    } else {
      ++FNbRepetitions;
    }
    // Read again after Click, since a handler may have switched the repetition off.
    if (FAutoRepeat) FMinuterie.start(PeriodeRepetitionMs, this);
  } else {
    // Outside the button the timer is not started again, so coming back with the mouse held does
    // not resume the repetition. FPresse is kept until release while the mouse button is still
    // held.
    if (!FBoutonTenu) FPresse = false;
    FSurvol = dedans && underMouse();
    EtatsModifies();
    CalculerEtat();
  }
}

// --- Hint and messages ---

QString TQzFlatBoutonImage::HintAAfficher() const {
  // From most to least specific: nothing while shown down, then the down hint, the normal hint and
  // the general one. An empty text falls through to the next.
  if (FAffichageEnfonceForce) return {};
  if (FEnfonce && !HintEnfonce.isEmpty()) return HintEnfonce;
  if (!HintNormal.isEmpty()) return HintNormal;
  return FHint;
}

bool TQzFlatBoutonImage::event(QEvent* AEvenement) {
  switch (AEvenement->type()) {
    case QEvent::ToolTip: {
      auto* aide = static_cast<QHelpEvent*>(AEvenement);
      // Returning true marks the event as handled, so neither the toolkit's own tooltip nor a
      // parent's appears instead.
      if (FAffichageEnfonceForce || !ShowHint) return true;
      THintInfo info{HintAAfficher(), aide->globalPos(), this};
      if (OnHint) OnHint(info);
      // Tested after OnHint has run, so the text left in info decides; an empty one takes down a
      // hint still on show.
      if (info.HintStr.isEmpty())
        THintManager::Application().CacherHint(this);
      else
        THintManager::Application().MontrerHint(this, info.HintStr, info.HintPos);
      return true;
    }
    default:
      return QWidget::event(AEvenement);
  }
}

void TQzFlatBoutonImage::changeEvent(QEvent* AEvenement) {
  QWidget::changeEvent(AEvenement);
  if (AEvenement->type() == QEvent::EnabledChange) {
    // A down button comes up.
    FPresse = FEnfonce = FSurvol = FSurvolImage = false;
    EtatsModifies();
    CalculerEtat();
  } else if (AEvenement->type() == QEvent::FontChange) {
    AjusterTaille();
  }
}

void TQzFlatBoutonImage::showEvent(QShowEvent* AEvenement) {
  QWidget::showEvent(AEvenement);
  // AjusterTaille skips a button hidden on purpose, so changes made to it meanwhile take effect on
  // its size here.
  AjusterTaille();
}

// --- Geometry ---

bool TQzFlatBoutonImage::AfficherFocus() {
  // A pressed button shows no outline, nor does one that Tab cannot reach. A drawn face that is
  // not rectangular has none either, since the outline follows the rectangle of the face.
  if (FPresse || !TabStop()) return false;
  return !(FDrawButtonFace && FFaceStyle != TypeFaceStyle::fsRect);
}

// The gap between edge, picture and caption: 1 without caption, 3 scaled to the resolution for a
// PNG or a caption below, otherwise a tenth of the text height cut down, so 16 gives 1 and 20
// gives 2.
int32_t TQzFlatBoutonImage::Marge() {
  if (!AvecCaption()) return 1;
  if (FTypeImage == TypeImageBouton::ibPng || FCaptionLayout == TypeFlatTextLayout::ftlBottom)
    return ScaleSelonPPI(3, FPPI);
  return static_cast<int32_t>(std::trunc(HauteurZero() * 0.1));
}

bool TQzFlatBoutonImage::DessinerFondPersonnalise(ICanvas& ACanvas, EnumFBITypeImage AEtat) {
  if (!OnCustomBkg) return false;
  OnCustomBkg(this, ACanvas, AEtat);
  return true;
}

bool TQzFlatBoutonImage::AutoSizePossible() const {
  if (!FAutosize) return false;
  // AjusterTaille measures the caption as a single line beside the picture, so a caption on
  // several lines or below the picture rules out automatic sizing.
  return !AvecCaption() || (FCaptionLineCount == 1 && FCaptionLayout != TypeFlatTextLayout::ftlBottom);
}

void TQzFlatBoutonImage::MargesLaterales(int32_t AMarge, int32_t& AGauche, int32_t& ADroite) const {
  AGauche = ADroite = AMarge;
  if (FFaceStyle != TypeFaceStyle::fsRounded) return;
  // On a pill-shaped face the end beside the picture needs room for its curve: at a height of 40
  // that side gets 10 and the caption's side keeps AMarge. A centred or lower caption gets 10 on
  // both sides.
  const int32_t r = height() / 4;
  if (FCaptionLayout == TypeFlatTextLayout::ftlRight)
    AGauche = r;
  else if (FCaptionLayout == TypeFlatTextLayout::ftlLeft)
    ADroite = r;
  else
    AGauche = ADroite = r;
}

TRect TQzFlatBoutonImage::RectFace() const {
  TRect r{0, 0, width(), height()};
  // The face of an auto-sized glyph button without caption is a square at the top left: a 30 by 20
  // button gives 20 by 20.
  if (FTypeImage != TypeImageBouton::ibPng && AutoSizePossible() && FDrawButtonFace && !AvecCaption() &&
      width() != height()) {
    const int32_t cote = std::min(width(), height());
    r = {0, 0, cote, cote};
  }
  return r;
}

TRect TQzFlatBoutonImage::RectImage() const {
  // ImageEtat may load and cache pictures, so it is not const; the cast lets this calculation use
  // it without changing what the button shows.
  auto* soi = const_cast<TQzFlatBoutonImage*>(this);
  const int32_t m = soi->Marge();
  int32_t g = TailleGlyphe();
  const int32_t t = FCaptionLineCount * HauteurZero();
  const bool png = FTypeImage == TypeImageBouton::ibPng;
  int32_t lPng = 0, hPng = 0;
  if (png) {
    const TQzPngImage& image = soi->ImageEtat(soi->EtatAffiche());
    lPng = image.Width();
    hPng = image.Height();
  }
  TRect r;
  if (!AvecCaption()) {
    r = RectFace();
    if (!png) {
      int32_t b;
      if (FCaptionLayout != TypeFlatTextLayout::ftlBottom)
        b = (r.Height() - g) / 2;
      else if (!FDrawButtonFace && FVornFontRatio == TypeVornFontRatio::rNormal)
        b = m;
      else if (FTypeImage == TypeImageBouton::ibChaineVornFont || FTypeImage == TypeImageBouton::ibParcourir)
        b = ScaleSelonPPI(2, FPPI);
      else {
        // Indexed by the ordinal of FVornFontRatio, so a change in the order or number of its
        // values must be followed here.
        static constexpr int32_t reductions[] = {1, 3, 4, 5};
        b = ScaleSelonPPI(reductions[static_cast<int>(FVornFontRatio)], FPPI);
      }
      if (b > 0) r = {r.Left + b, r.Top + b, r.Right - b, r.Bottom - b};
    }
    return r;
  }
  if (FCaptionLayout == TypeFlatTextLayout::ftlBottom) {
    if (png) {
      const int32_t l = (width() - lPng) / 2;
      // Centres picture, gap and caption as one block: with height 60, picture 24, caption 16 and
      // margin 3, it starts at 8 and the caption at 35.
      const int32_t haut = (height() - hPng - t - m) / 2;
      return {l, haut, l + lPng, haut + hPng};
    }
    const int32_t c = height() - 3 * m;
    int32_t d, haut;
    // A caption over half the free height leaves the glyph the rest: height 40, margin 3 and
    // caption 16 give c = 31 and a glyph area of 15 at the top margin. At height 64, c is 55, the
    // area is as high as the caption, 16, and starts at 11.
    if (t > c / 2) {
      d = c - t;
      haut = m;
    } else {
      d = t;
      const int32_t grand = static_cast<int32_t>(std::trunc(1.2 * t));
      if (c - t < grand) d = grand;
      haut = std::max(m, (c - d - t) / 2);
    }
    return {m, haut, width() - m, haut + d};
  }
  int32_t gauche, droite;
  MargesLaterales(m, gauche, droite);
  if (png) {
    const int32_t haut = (height() - hPng) / 2;
    // The width includes the gap before the caption: with side margins of 3, a picture 20 wide
    // gives 3 to 26, and the caption starts at 26.
    r = {gauche, haut, lPng + gauche + droite, haut + hPng};
  } else {
    g = std::min(g, height() - 2 * m);
    const int32_t haut = (height() - g) / 2;
    r = {gauche, haut, 2 * g + gauche + droite, haut + g};
  }
  if (FCaptionLayout == TypeFlatTextLayout::ftlLeft) {
    // Mirrors the rectangle to the other end: 3 to 26 in a button 100 wide moves by 71 to 74 to
    // 97, again 3 from the edge.
    const int32_t decalage = width() - r.Left - r.Right;
    r.Left += decalage;
    r.Right += decalage;
  } else if (FCaptionLayout == TypeFlatTextLayout::ftlCenter) {
    const int32_t k = png ? 0 : g / 2;
    const int32_t largeur = r.Width();
    // Centres picture and caption together: width 200, g 16, rectangle 33 and caption 50 give a
    // left of 54. The maximum keeps the left margin when the caption is too wide.
    r.Left = std::max(r.Left, (width() - k - largeur - Metriques().horizontalAdvance(FCaption)) / 2);
    r.Right = r.Left + largeur;
  }
  return r;
}

void TQzFlatBoutonImage::AjusterTaille() {
  if (!AutoSizePossible()) return;
  // Only a shown button (one hidden on purpose keeps its size).
  if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
  const bool png = FTypeImage == TypeImageBouton::ibPng;
  int32_t a, h;
  if (png) {
    const TQzPngImage& image = ImageEtat(EtatAffiche());
    a = image.Width();
    h = image.Height();
  } else {
    a = h = ScaleSelonPPI(20, FPPI);
    if (AvecCaption()) a *= 2;
  }
  if (AvecCaption()) {
    const int32_t m = Marge();
    int32_t gauche, droite;
    MargesLaterales(m, gauche, droite);
    const QSize texte = Metriques().size(Qt::TextSingleLine, FCaption);
    // Adds the caption and its margins to the picture's width: a glyph base of 40, a text of 50
    // and margins of 1 give 93. MargesLaterales is the same one painting uses, so the room
    // reserved matches the room drawn in.
    a += gauche + m + texte.width() + droite;
    if (png) h = std::max(2 * m + texte.height(), h + 2 * m);
  } else if (FDrawButtonFace) {
    a = h;
  }
  if (width() != a || height() != h) resize(a, h);
}

// --- Painting ---

void TQzFlatBoutonImage::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  Dessiner(canevas);
}

TColor TQzFlatBoutonImage::CouleurLibelle(TColor ACouleur, TColor AFondFace) {
  // The down faces are painted with the inverse (white) text colour, which vanishes on the light grey of a framed
  // face: a caption too pale or too dark for its face takes the readable colour of that face instead.
  constexpr double ContrasteMinimal = 3.0;
  // With the face or text colour unknown there is nothing to compare, so the colour stays; a
  // contrast of 4.5 stays too, while 2 is replaced.
  if (AFondFace == clNone || ACouleur == clNone || RapportContraste(ACouleur, AFondFace) >= ContrasteMinimal)
    return ACouleur;
  return CouleurTexteLisible(AFondFace);
}

// Paints from back to front: face, picture, caption, focus outline. Two colours are carried along:
// fondFace, on which text must stay readable, and couleurTexte, which the glyph hands on to the
// caption.
void TQzFlatBoutonImage::Dessiner(ICanvas& ACanvas) {
  ACanvas.Font = FPolice;
  TRect r = RectFace();
  const EnumFBITypeImage etat = EtatAffiche();
  const bool actif = etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_MouseOn || etat == FBITI_DownMouseOn;
  const bool png = FTypeImage == TypeImageBouton::ibPng;

  // The colour the face was filled with, when known: the caption must stay readable on it.
  TColor fondFace = clNone;
  if (DessinerFondPersonnalise(ACanvas, etat) || !FDrawButtonFace) {
    if (!png) {
      DessinerFondBouton(ACanvas, r, etat, false, false, clNone, clNone, clNone, clNone);
      // The fill colour is read back from the brush, so it has to be taken before anything else
      // changes the brush.
      fondFace = ACanvas.Brush.Color;
    } else {
      // In the dark theme a picture sits on the fourth of the theme's button colours, whatever its face colour.
      const TColor fond = EstThemeSombre() ? CouleursBoutonTheme()[3] : FFaceColor;
      if (fond != clNone) {
        ACanvas.Brush.Style = TBrushStyle::bsSolid;
        ACanvas.Brush.Color = fond;
        ACanvas.FillRect(r);
        fondFace = fond;
      }
    }
  } else if (FFaceStyle == TypeFaceStyle::fsRect) {
    DessinerFondBouton(ACanvas, r, etat, true, false, clNone, clNone, clNone, clNone);
    fondFace = ACanvas.Brush.Color;
  } else {
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Brush.Color = isEnabled() ? FFaceColor : EclaircirCouleur(FFaceColor, 80);
    // The border settings below must not leak into later drawing, so the pen is put back once the
    // face is done.
    const TStyloCanevas stylo = ACanvas.Pen;
    if (!actif) {
      ACanvas.Pen.Style = TPenStyle::psClear;
    } else {
      ACanvas.Pen.Width = 1;
      ACanvas.Pen.Color = CouleurTexteLisible(FFaceColor) == clWhite ? EclaircirCouleur(FFaceColor, 80)
                                                                     : AssombrirCouleur(FFaceColor, 80);
      // Shrinks the shape by one pixel on each side so that the border fits inside the widget.
      r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    // Without a face colour fondFace stays clNone, and CouleurLibelle then leaves the text colours
    // alone.
    if (FFaceColor != clNone) fondFace = ACanvas.Brush.Color;
    if (FFaceStyle == TypeFaceStyle::fsRoundRect)
      RoundRectGP(ACanvas, r, 0, 10);
    else
      PiluleGP(ACanvas, r, 0);
    ACanvas.Pen = stylo;
  }

  const TRect p = RectImage();
  TColor couleurTexte = ACanvas.Font.Color;
  if (png) {
    // With a picture click or a drop-down, the picture lights up only under the mouse.
    const bool partieImage = static_cast<bool>(OnImageClick) || FMenuDeroulant;
    const TQzPngImage& image = ImageEtat(partieImage && !FSurvolImage ? FBITI_Normal : etat);
    int32_t x = p.Left;
    if (FCaptionLayout == TypeFlatTextLayout::ftlBottom)
      x = p.Left + (p.Width() - image.Width()) / 2;
    else if (FCaptionLayout == TypeFlatTextLayout::ftlLeft)
      x = p.Right - image.Width();
    const int32_t y = p.Top + (p.Height() - image.Height()) / 2;
    ACanvas.Draw(x, y, image.Image());
    if (!FNomRessourcePng.isEmpty()) TDebuggerListeImage::TraceImgRessource(FNomRessourcePng);
  } else {
    if (FTypeImage == TypeImageBouton::ibVornFont && InfoChar.FontColor != clNone) couleurTexte = InfoChar.FontColor;
    if (FFaceStyle == TypeFaceStyle::fsRect) {
      // A rectangular face goes through this call again, now with its own face and text colours.
      // The text colour is then taken back from the canvas font, and the fill colour from the
      // brush.
      DessinerFondBouton(ACanvas, r, etat, FDrawButtonFace, false, FFaceColor, couleurTexte,
                         InfoCharEnfonce.Initialized() ? InfoCharEnfonce.FontColor : clNone, clNone);
      fondFace = ACanvas.Brush.Color;
    }
    if (isEnabled() && FSurvolImage && (FDrawButtonFace || AvecCaption() || FMenuDeroulant) &&
        InfoCharEnfonce.Initialized())
      ACanvas.Font.Color = InfoCharEnfonce.FontColor;
    couleurTexte = ACanvas.Font.Color;
    if (FTypeImage == TypeImageBouton::ibParcourir) {
      DessinerTroisPoints(ACanvas, p, ScaleSelonPPI(4, FPPI), couleurTexte);
    } else {
      const bool bas = etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn;
      // Works on a copy: the state and colours set below are for this paint only and must not
      // alter the stored glyphs, which SetInfoChars compares.
      TypeInfoChar glyphe = InfoCharEnfonce.Initialized() && FEnfonce ? InfoCharEnfonce : InfoChar;
      if (InfoCharEnfonce.Initialized() && FEnfonce &&
          glyphe.InfoSuperposition.SuperposClr == TypeVornFontColor::fcNone)
        glyphe.InfoSuperposition.SuperposClr = TypeVornFontColor::fcBaseColor;
      // Disabled is tested first, so a disabled button does not show its glyph down.
      glyphe.PictoState = !isEnabled() ? TypeVornFontState::efsDisabled
                          : bas        ? TypeVornFontState::efsDown
                                       : TypeVornFontState::efsNormal;
      TGardeCanevas garde(ACanvas);
      // A glyph of its strip's colour (the white padlock of the dark menu strip) stays readable on a light face.
      if (isEnabled()) {
        if (glyphe.FontColor != clNone)
          glyphe.FontColor = CouleurLibelle(glyphe.FontColor, fondFace);
        else
          ACanvas.Font.Color = CouleurLibelle(ACanvas.Font.Color, fondFace);
      }
      if (FTypeImage == TypeImageBouton::ibChaineVornFont) ACanvas.Font.Style.Inclure(TFontStyle::fsBold);
      ACanvas.Brush.Style = TBrushStyle::bsClear;
      DessinerCaractereVornFont(ACanvas, p, glyphe, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                                clNone);
    }
  }

  if (AvecCaption()) {
    // The glyph branch may have changed the font's colour and weight, so the caption starts again
    // from FPolice.
    ACanvas.Font = FPolice;
    ACanvas.Font.Color = CouleurLibelle(isEnabled() ? couleurTexte : CouleurTexte(false), fondFace);
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    const int32_t h0 = HauteurZero();
    const int32_t m = Marge();
    int32_t gauche, droite;
    MargesLaterales(m, gauche, droite);
    switch (FCaptionLayout) {
      case TypeFlatTextLayout::ftlBottom:
        DessinerTexteDansRect(ACanvas, {gauche, p.Bottom + m, width() - droite, height() - m}, FCaption, 2,
                              FPolice.Style, 0, clNone);
        break;
      case TypeFlatTextLayout::ftlRight:
      case TypeFlatTextLayout::ftlLeft: {
        const bool aDroite = FCaptionLayout == TypeFlatTextLayout::ftlRight;
        // The caption's box runs from the picture's rectangle to the margin at the other end, so
        // moving the picture in RectImage moves the caption with it.
        TRect boite = aDroite ? TRect{p.Right, 0, width() - droite, height()} : TRect{gauche, 0, p.Left, height()};
        const TRect mesure = DessinerTexteSimple(ACanvas, boite.Left, 0, boite.Width(), FCaption, aDroite ? 0 : 1,
                                                 FPolice.Style, 0);
        // The measured height is capped at the lines allowed, and the box is centred on it: in a
        // button 40 high with lines of 16, a text measuring 32 but limited to one line gets 12 to
        // 28.
        const int32_t hauteur = std::min(mesure.Height(), FCaptionLineCount * h0);
        boite.Top = (height() - hauteur) / 2;
        boite.Bottom = boite.Top + hauteur;
        DessinerTexteDansRect(ACanvas, boite, FCaption, aDroite ? 0 : 1, FPolice.Style, 0, clNone);
        break;
      }
      case TypeFlatTextLayout::ftlCenter: {
        const int32_t decalage = (height() - FCaptionLineCount * h0) / 2;
        DessinerTexteDansRect(ACanvas, {p.Right, decalage, width(), height() + decalage}, FCaption, 0,
                              FPolice.Style, 0, clNone);
        break;
      }
    }
  }

  // Drawn after face, picture and caption, so that none of them covers the outline.
  if (AfficherFocus() && hasFocus()) {
    TGardeCanevas garde(ACanvas);
    ACanvas.Pen.Color = CouleurContourFocus;
    ACanvas.Pen.Width = 1;
    ACanvas.Pen.Style = TPenStyle::psSolid;
    ACanvas.Polyline(PolygoneChanfreine(RectFace()));
  }
  // Called last, so whatever the handler draws lies over the finished button.
  if (OnPaint) OnPaint(this);
}
