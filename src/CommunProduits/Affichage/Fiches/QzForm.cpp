/*
 * Places, sizes, paints and animates top-level windows on Qt, and adds a skinned variant. A first
 * showing goes through setVisible: the descendant lays out, AjusterAZoneTravail cuts the form to
 * the work area and adds scroll bars, AppliquerPosition chooses the place, and Contenir runs later
 * from the event loop. FPointDemande, FPointExplicite and FPlace carry a requested place until
 * that showing, while FHorz and FVert hold the bars' state that ClientWidth, ClientHeight and the
 * layout of the bars read. Resizes lay out the bars at once and leave the rest of the work to a
 * timer.
 */
#include "CommunProduits/Affichage/Fiches/QzForm.h"

#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "CommunProduits/Affichage/Fiches/PlacementFiche.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWindow>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// The bounds of a form: its client geometry (the frame the window system adds, known only once the window is
// shown, stays outside), in screen coordinates for a window.
TRect BornesFenetre(const QWidget* AFiche) {
  if (!AFiche) return TRect();
  return TRectDe(AFiche->geometry());
}

// poDesktopCenter needs no test here, since SetPosition stores it as poScreenCenter.
bool PositionCentrage(TPosition APosition) {
  return APosition == TPosition::poScreenCenter || APosition == TPosition::poMainFormCenter ||
         APosition == TPosition::poOwnerFormCenter;
}

// What Return presses in the window AFiche: its enabled push button that has the focus, else its enabled default
// push button (QPushButton::isDefault); none otherwise.
QPushButton* BoutonValidation(const QWidget* AFiche) {
  const auto utilisable = [AFiche](const QPushButton* ABouton) {
    // findChildren also descends into windows owned by the form, so a button must belong to AFiche
    // itself. isVisibleTo ignores whether the form is shown yet and only rejects buttons hidden
    // inside it.
    return ABouton && ABouton->window() == AFiche && ABouton->isEnabled() && ABouton->isVisibleTo(AFiche);
  };
  if (auto* focus = qobject_cast<QPushButton*>(AFiche->focusWidget()); utilisable(focus)) return focus;
  for (QPushButton* bouton : AFiche->findChildren<QPushButton*>())
    if (bouton->isDefault() && utilisable(bouton)) return bouton;
  return nullptr;
}

}  // namespace

// Answers true when the key has been used; on false the event is left as it was and the caller
// passes it on. The keypad modifier is ignored because the keypad's Enter carries it, but any
// other modifier, as in Ctrl+Return, disables the handling.
bool TraiterEntreeEchap(QWidget* AFenetre, QKeyEvent* AEvenement) {
  if ((AEvenement->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const int touche = AEvenement->key();
  if (touche == Qt::Key_Escape) {
    AEvenement->accept();
    // On a TQzCustomForm this goes through closeEvent, so CloseQuery can still refuse; the key
    // counts as used either way.
    AFenetre->close();
    return true;
  }
  if (touche != Qt::Key_Return && touche != Qt::Key_Enter) return false;
  QPushButton* bouton = BoutonValidation(AFenetre);
  if (!bouton) return false;
  AEvenement->accept();
  bouton->click();
  return true;
}

// Without an owner the main form becomes the Qt parent, which also destroys this form with itself.
// Qt::Window keeps the form a separate window despite that parent.
TQzCustomForm::TQzCustomForm(QWidget* AOwner)
    : QWidget(AOwner ? AOwner : FichePrincipale(), Qt::Window),
      FColor(CouleurFondPanneau()),
      FPadding(0, 0, 0, 0) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SuivreChangementsEcran();
  TQzCustomForm::InitialiserParDefaut();
  const int32_t minimum = ScaleSelonPPI(100, CurrentPPI());
  setMinimumSize(minimum, minimum);
  // The defaults are sizes at 96 ppi: a form created on another screen takes them at its resolution.
  if (const int32_t ppi = PPIControle(this); ppi > 0 && ppi != PPIActuel()) ChangerPPIEcran(ppi, PPIActuel());
  // PlacerBarres uses both bars without testing them, so they must exist before the first resize
  // event, which Qt holds back while the form is hidden.
  FBarreH = new QScrollBar(Qt::Horizontal, this);
  FBarreV = new QScrollBar(Qt::Vertical, this);
  FBarreH->hide();
  FBarreV->hide();
  QObject::connect(FBarreH, &QScrollBar::valueChanged, this, [this](int v) { Defiler(true, v); });
  QObject::connect(FBarreV, &QScrollBar::valueChanged, this, [this](int v) { Defiler(false, v); });
  // QScrollBar emits actionTriggered before its value changes, so AvantDefilement runs ahead of
  // the Defiler call that valueChanged makes.
  QObject::connect(FBarreH, &QScrollBar::actionTriggered, this, [this](int a) { AvantDefilement(true, a); });
  QObject::connect(FBarreV, &QScrollBar::actionTriggered, this, [this](int a) { AvantDefilement(false, a); });
}

TQzCustomForm::~TQzCustomForm() {
  FMinuteriePostResize.Arreter();
  FToast.Minuterie().Arreter();
}

void TQzCustomForm::InitialiserParDefaut() {
  InitialiserFiche(this);
  SetPosition(TPosition::poDesigned);
  FFicheAide.clear();
  SetResizeable(false);
  FSansBordure = false;
  FPointExplicite = false;
}

int32_t TQzCustomForm::PPIActuel() const { return PPIFiche(this); }

// Rescales from one resolution to another: going from 96 to 144, a font of 16 pixels becomes 16 *
// 144 / 96 = 24. Equal or non-positive resolutions are ignored, which also keeps the division away
// from zero.
void TQzCustomForm::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  if (ANouveau <= 0 || AAncien <= 0 || ANouveau == AAncien) return;
  const auto echelle = [&](int32_t AValeur) {
    return static_cast<int32_t>(static_cast<int64_t>(AValeur) * ANouveau / AAncien);
  };
  SetPPIFiche(this, ANouveau);
  QFont police = font();
  // A font defined in points reports a pixel size of -1 and is left alone.
  if (police.pixelSize() > 0) {
    police.setPixelSize(std::max(1, echelle(police.pixelSize())));
    setFont(police);
  }
  // The minimum is computed again from 100 instead of being scaled from its last value, so
  // rounding does not build up over several screen changes.
  const int32_t minimum = ScaleSelonPPI(100, ANouveau);
  setMinimumSize(minimum, minimum);
}

// The resolution of the monitor under the form now, whereas PPIActuel gives the one recorded for
// the form by SetPPIFiche; the two can differ until ChangerPPIEcran has run.
int32_t TQzCustomForm::CurrentPPI() const { return MoniteurDuRect(Bornes()).PPI; }

int32_t TQzCustomForm::Left() const { return Bornes().Left; }
int32_t TQzCustomForm::Top() const { return Bornes().Top; }
int32_t TQzCustomForm::Largeur() const { return Bornes().Width(); }
int32_t TQzCustomForm::Hauteur() const { return Bornes().Height(); }
TRect TQzCustomForm::Bornes() const { return BornesFenetre(this); }

// The bars lie inside the widget, so the vertical one takes its thickness from the width and the
// horizontal one from the height. Both sizes change as soon as the Visible flags do, even before
// the bars are laid out.
int32_t TQzCustomForm::ClientWidth() const {
  return width() - (FVert.Visible ? LargeurBarreVerticale(CurrentPPI()) : 0);
}
int32_t TQzCustomForm::ClientHeight() const {
  return height() - (FHorz.Visible ? HauteurBarreHorizontale(CurrentPPI()) : 0);
}

void TQzCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
}

// Reduces the kinds to those the placement code tests: the default ones become poDesigned and the
// desktop centre becomes the screen centre.
void TQzCustomForm::SetPosition(TPosition AValeur) {
  switch (AValeur) {
    case TPosition::poDesigned:
    case TPosition::poDefault:
    case TPosition::poDefaultPosOnly:
    case TPosition::poDefaultSizeOnly: FPosition = TPosition::poDesigned; break;
    case TPosition::poDesktopCenter: FPosition = TPosition::poScreenCenter; break;
    default: FPosition = AValeur; break;
  }
}

// The wish is recorded even for a borderless form, and SetSansBordure(false) applies it later. The
// maximise button needs both FResizeable and FMaximiser.
void TQzCustomForm::SetResizeable(bool AValeur) {
  FResizeable = AValeur;
  if (FSansBordure) return;
  Qt::WindowFlags drapeaux = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (FResizeable && FMaximiser) drapeaux |= Qt::WindowMaximizeButtonHint;
  if (!FResizeable) drapeaux |= Qt::MSWindowsFixedSizeDialogHint;
  // setWindowFlags hides a visible window, hence the show afterwards; comparing the flags first
  // avoids a useless hide and show. That show goes through setVisible and so prepares the form
  // again, but does not place it again once FPlace is set.
  if (isWindow() && windowFlags() != drapeaux) {
    const bool visible = isVisible();
    setWindowFlags(drapeaux);
    if (visible) show();
  }
}

void TQzCustomForm::SetSansBordure(bool AValeur) {
  FSansBordure = AValeur;
  if (AValeur) {
    if (isWindow()) {
      const bool visible = isVisible();
      setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
      if (visible) show();
    }
  } else {
    // FSansBordure is already false at this point; otherwise SetResizeable would return before
    // touching the flags.
    SetResizeable(FResizeable);
  }
}

void TQzCustomForm::SetMaximiser(bool AValeur) {
  FMaximiser = AValeur;
  SetResizeable(FResizeable);
}

// Reads the flags the window really has, not FResizeable, which may hold a wish not yet applied.
bool TQzCustomForm::BordureRedimensionnable() const {
  return !FSansBordure && !windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint) &&
         !windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool TQzCustomForm::BoutonMaximiser() const { return windowFlags().testFlag(Qt::WindowMaximizeButtonHint); }

void TQzCustomForm::SetColor(TColor AValeur) {
  FColor = AValeur;
  update();
}

void TQzCustomForm::SetPadding(const QMargins& AValeur) {
  FPadding = AValeur;
  update();
}

void TQzCustomForm::SetShowCaptionFormat(TypePCaptionFormat AValeur) {
  FShowCaptionFormat = AValeur;
  update();
}
void TQzCustomForm::SetShowCaption(const QString& AValeur) {
  FShowCaption = AValeur;
  update();
}
void TQzCustomForm::SetShowCaptionHAlign(TAlignment AValeur) {
  FShowCaptionHAlign = AValeur;
  update();
}
void TQzCustomForm::SetShowCaptionVAlign(TVerticalAlignment AValeur) {
  FShowCaptionVAlign = AValeur;
  update();
}

// The padding is raised to at least 2 on each side so that the caption stays off the frame: (0, 5,
// 0, 0) becomes (2, 5, 2, 2). Removing the frame leaves the padding as it is, and paintEvent draws
// the frame only on a borderless form.
void TQzCustomForm::SetAvecCadre(bool AValeur) {
  FAvecCadre = AValeur;
  if (AValeur)
    FPadding = QMargins(std::max(FPadding.left(), 2), std::max(FPadding.top(), 2), std::max(FPadding.right(), 2),
                        std::max(FPadding.bottom(), 2));
  update();
}

bool TQzCustomForm::EstModale() const { return isModal() && isVisible(); }

bool TQzCustomForm::FicheReferenceModale() const {
  const QWidget* reference = FFicheReference;
  return reference && reference->isModal() && reference->isVisible();
}

// Only ever clears the flag. When it ends up false, AjusterAZoneTravail still cuts the form to the
// work area but shows no bar.
void TQzCustomForm::AutoriserDefilement(bool& AAutoriser) {
  if (windowState() & Qt::WindowMaximized) AAutoriser = false;
}

void TQzCustomForm::ApresRedimensionnement() {
  if (OnPostResize) OnPostResize();
  if (!FShowCaption.isEmpty()) update();
}

// Queued, so that the adjustment runs after the current event and sees the sizes it leaves behind.
// With the form as context, Qt drops the call if the form is destroyed first.
void TQzCustomForm::DemanderAjustement() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        // A bar whose range no longer matches is removed first, giving back its width, so that
        // AjusterAZoneTravail decides afresh from the height alone.
        if (FVert.Visible && FVert.Range != ClientHeight()) RetirerBarre(false);
        AjusterAZoneTravail();
      },
      Qt::QueuedConnection);
}

// Turning a window into a child drops its minimum size, which would otherwise keep the host from
// making it smaller, and puts it at the host's origin with its size kept. The position becomes
// poDesigned because centring on a screen has no meaning for a child.
void TQzCustomForm::SetParent(QWidget* AParent) {
  if (AParent && isWindow()) {
    SetPosition(TPosition::poDesigned);
    setMinimumSize(0, 0);
    const QSize taille = size();
    setParent(AParent, Qt::Widget);
    setGeometry(0, 0, taille.width(), taille.height());
    return;
  }
  setParent(AParent, AParent ? Qt::Widget : Qt::Window);
}

// --- Placement --------------------------------------------------------------------------------------------

void TQzCustomForm::PlacerA(const QPoint& APoint) {
  // A maximised form ignores the request. Before the first showing the point is only recorded, for
  // AppliquerPosition to use; once FPlace is set, the form moves at once.
  if (windowState() & Qt::WindowMaximized) return;
  FPointDemande = APoint;
  FPointExplicite = true;
  if (FPlace) PlacerSiDemande(APoint);
}

// "No request" is an empty point, not (0, 0): the top-left corner of a monitor is a real place, where a form
// centred or placed next to a control may have to go, and must not send it next to the mouse cursor instead.
bool TQzCustomForm::PlacerSiDemande(const std::optional<QPoint>& APoint) {
  if (!APoint) return false;
  PlacerDansZone(APoint->x(), APoint->y());
  return true;
}

// The work area is chosen by form, not by the point: the reference form's monitor, else the main
// form's, else this form's own. A point on another monitor is therefore still fitted to that work
// area.
void TQzCustomForm::PlacerDansZone(int32_t X, int32_t Y) {
  TRect zone;
  if (FFicheReference)
    zone = MoniteurDuRect(BornesFenetre(FFicheReference)).ZoneTravail;
  else if (FichePrincipale() && FichePrincipale() != this)
    zone = MoniteurDuRect(BornesFenetre(FichePrincipale())).ZoneTravail;
  else
    zone = MoniteurDuRect(Bornes()).ZoneTravail;
  const QPoint p = PositionDansZone(X, Y, Largeur(), Hauteur(), zone);
  SetBounds(p.x(), p.y(), Largeur(), Hauteur());
}

void TQzCustomForm::PlacerPresDe(const TRect& ARect) {
  const TRect zone = MoniteurDuPoint(QPoint(ARect.Left, ARect.Top)).ZoneTravail;
  PlacerA(PositionPresDe(ARect, Largeur(), Hauteur(), zone));
}

// No argument means the main form, and a form is not centred on itself. Without a visible target
// it is centred on its own monitor by PlacerDansZone, which records nothing, whereas centring on a
// target goes through PlacerA and so leaves an explicit point behind.
void TQzCustomForm::CentrerSur(QWidget* AFiche) {
  if (!isWindow()) return;
  QWidget* fiche = AFiche ? AFiche : FichePrincipale();
  if (fiche == this) fiche = nullptr;
  if (!fiche || !fiche->isVisible()) {
    const TRect zone = MoniteurDuRect(Bornes()).ZoneTravail;
    const QPoint p = PositionCentree(zone, Largeur(), Hauteur());
    PlacerDansZone(p.x(), p.y());
    return;
  }
  PlacerA(PositionCentree(BornesFenetre(fiche), Largeur(), Hauteur()));
}

void TQzCustomForm::AppliquerPosition() {
  // The platform's own centring of the centred kinds comes first.
  if (FPositionAffichage == TPosition::poScreenCenter) {
    const QPoint p = PositionCentree(MoniteurDuRect(Bornes()).ZoneTravail, Largeur(), Hauteur());
    SetBounds(p.x(), p.y(), Largeur(), Hauteur());
  }
  // A point asked for explicitly is honoured first, with or without a reference form.
  if (FPointExplicite) {
    PlacerSiDemande(FPointDemande);
    return;
  }
  // No other form was active at the showing: the main form, if visible, serves as the centre
  // whatever the kind of position.
  if (!FFicheReference) {
    CentrerSur(nullptr);
    return;
  }
  // Over a modal form, both the main form and owner kinds centre on that modal form. The screen
  // centre keeps the place set above, and the other kinds take the requested point, if there is
  // one.
  if (FicheReferenceModale()) {
    if (FPositionAffichage == TPosition::poMainFormCenter || FPositionAffichage == TPosition::poOwnerFormCenter)
      CentrerSur(FFicheReference);
    else if (FPositionAffichage != TPosition::poScreenCenter)
      PlacerSiDemande(FPointDemande);
    return;
  }
  // During the first showing the form is not yet visible, so EstModale is still false and isModal
  // decides. A form that is not modal stays where it is.
  if (!EstModale() && !isModal()) return;
  if (PositionCentrage(FPositionAffichage))
    CentrerSur(FFicheReference);
  else
    PlacerSiDemande(FPointDemande);
}

// Looks for the monitor where the user is working: that of the owner's window first, then that of
// the active form, and the form's own only as a last resort.
TRect TQzCustomForm::ZoneTravailReference() const {
  if (isWindow() && parentWidget()) return MoniteurDuRect(BornesFenetre(parentWidget()->window())).ZoneTravail;
  if (const QWidget* active = FicheActive(this)) return MoniteurDuRect(BornesFenetre(active)).ZoneTravail;
  return MoniteurDuRect(Bornes()).ZoneTravail;
}

// Answers which parts of the bounds had to change; an empty set means that the form already fitted
// or was left alone.
TypeAjustementsFiche TQzCustomForm::AjusterAZoneTravail() {
  TypeAjustementsFiche resultat;
  // A maximised form already fills its work area; moving it would end its maximised state.
  if (!isWindow() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return resultat;
  bool autorise = true;
  AutoriserDefilement(autorise);
  TRect r = Bornes();
  // Before the first placement the geometry is not yet at the requested point, so the fit is
  // tested there. Replacing r as well as n makes the later comparison see only real corrections.
  if (!FPlace && FPointExplicite && FPointDemande) {
    const int32_t l = r.Width(), h = r.Height();
    r = TRect{FPointDemande->x(), FPointDemande->y(), FPointDemande->x() + l, FPointDemande->y() + h};
  }
  TRect n = r;
  const TRect zone = ZoneTravailReference();
  const int32_t ppi = CurrentPPI();
  // The client size before any change: the ranges of the bars. A form both too wide and too high gets both
  // bars, although the first one already brought its height down to the work area's.
  const int32_t largeurClient = ClientWidth(), hauteurClient = ClientHeight();
  const bool tropHaute = n.Height() > zone.Height();
  if (n.Width() > zone.Width()) {
    if (autorise) {
      // The form grows by the bar's thickness so that the content keeps its height, up to the work
      // area. This must come before AfficherBarre sets Visible, and is skipped for a bar already
      // shown, whose thickness would be added twice.
      if (!FHorz.Visible) n.SetHeight(std::min(zone.Height(), n.Height() + HauteurBarreHorizontale(ppi)));
      AfficherBarre(true, largeurClient);
    }
    n.Left = zone.Left;
    n.Right = zone.Right;
    resultat.Inclure(TAjustementFiche::afPositionX);
    resultat.Inclure(TAjustementFiche::afLargeur);
  } else if (FHorz.Visible && FHorz.Range <= ClientWidth()) {
    RetirerBarre(true);
  }
  if (tropHaute || n.Height() > zone.Height()) {
    if (autorise) {
      // With a work area of 1920 x 1040 at the origin, a form of 800 x 1200 gets a bar of range
      // 1200, is widened by the bar and then runs from 0 to 1040 in height.
      if (!FVert.Visible) n.SetWidth(std::min(zone.Width(), n.Width() + LargeurBarreVerticale(ppi)));
      AfficherBarre(false, hauteurClient);
    }
    n.Top = zone.Top;
    n.Bottom = zone.Bottom;
    resultat.Inclure(TAjustementFiche::afPositionY);
    resultat.Inclure(TAjustementFiche::afHauteur);
  } else if (FVert.Visible && FVert.Range <= ClientHeight()) {
    RetirerBarre(false);
  }
  // The other kinds are slid back with their size kept: with a work area ending at 1920, a form
  // from 1800 to 2100 goes to 1620 to 1920. The size was cut to the work area above, so the slide
  // cannot push the form past the opposite edge.
  if (!PositionCentrage(FPosition)) {
    if (n.Right > zone.Right) {
      const int32_t l = n.Width();
      n.Right = zone.Right;
      n.Left = n.Right - l;
      resultat.Inclure(TAjustementFiche::afPositionX);
    }
    if (n.Bottom > zone.Bottom) {
      const int32_t h = n.Height();
      n.Bottom = zone.Bottom;
      n.Top = n.Bottom - h;
      resultat.Inclure(TAjustementFiche::afPositionY);
    }
  }
  if (n == r) return resultat;
  // PlacerA also records the corrected point; otherwise the first showing would go back to the old
  // request. For the two kinds excluded here, a recorded point would take the place of their
  // centring in AppliquerPosition.
  if ((n.Left != r.Left || n.Top != r.Top) && FPosition != TPosition::poScreenCenter &&
      FPosition != TPosition::poMainFormCenter)
    PlacerA(QPoint(n.Left, n.Top));
  SetBounds(n.Left, n.Top, n.Width(), n.Height());
  // Qt holds back the resize event of a hidden form, so the bars are laid out here without waiting
  // for it.
  MettreAJourBarres();
  return resultat;
}

void TQzCustomForm::Contenir() {
  if ((windowState() & Qt::WindowMaximized) || !isWindow()) return;
  const TRect b = ContenirDansZone(Bornes(), MoniteurDuRect(Bornes()).ZoneTravail);
  if (b != Bornes()) SetBounds(b.Left, b.Top, b.Width(), b.Height());
}

// --- Scroll bars --------------------------------------------------------------------------------------------

void TQzCustomForm::AfficherBarre(bool AHorizontale, int32_t ARange) {
  TEtatDefilementFiche& etat = AHorizontale ? FHorz : FVert;
  // Lets wheelEvent scroll the form. RetirerBarre leaves it set, which is why wheelEvent also
  // tests FVert.Visible.
  FDefilementManuel = true;
  etat.Visible = true;
  etat.Range = ARange;
  etat.Position = 0;
  PlacerBarres();
}

void TQzCustomForm::RetirerBarre(bool AHorizontale) {
  TEtatDefilementFiche& etat = AHorizontale ? FHorz : FVert;
  const bool etaitVisible = etat.Visible;
  // Scrolls back to the start while the state still holds the old position, so that the controls
  // return to their places before it is erased.
  Defiler(AHorizontale, 0);
  // Cleared before SetBounds: the resize that follows calls MettreAJourBarres, which would bring
  // the bar back if its range were still set.
  etat = TEtatDefilementFiche();
  if (etaitVisible) {
    const TRect b = Bornes();
    const int32_t ppi = CurrentPPI();
    if (AHorizontale)
      SetBounds(b.Left, b.Top, b.Width(), b.Height() - HauteurBarreHorizontale(ppi));
    else
      SetBounds(b.Left, b.Top, b.Width() - LargeurBarreVerticale(ppi), b.Height());
  }
  PlacerBarres();
}

void TQzCustomForm::MettreAJourBarres() {
  // A bar comes back when the client is smaller than its range; it goes only through RetirerBarre, which
  // also gives back its thickness.
  if (FHorz.Range > 0 && ClientWidth() < FHorz.Range) FHorz.Visible = true;
  // Tested after the horizontal bar, because ClientHeight already counts that bar if the line
  // above has just brought it back.
  if (FVert.Range > 0 && ClientHeight() < FVert.Range) FVert.Visible = true;
  PlacerBarres();
}

// Each bar stops where the other begins, since its length is the client size. The range is what
// does not fit: content of 1200 in a client of 1040 scrolls from 0 to 160.
void TQzCustomForm::PlacerBarres() {
  const int32_t ppi = CurrentPPI();
  const int32_t eh = HauteurBarreHorizontale(ppi), ev = LargeurBarreVerticale(ppi);
  FBarreH->setVisible(FHorz.Visible);
  FBarreV->setVisible(FVert.Visible);
  if (FHorz.Visible) {
    FBarreH->setGeometry(0, height() - eh, ClientWidth(), eh);
    // Narrowing the range can pull the bar's value down; valueChanged then calls Defiler, so the
    // content follows when the form grows.
    FBarreH->setRange(0, std::max(0, FHorz.Range - ClientWidth()));
    FBarreH->setPageStep(ClientWidth());
    // Controls created after the bar would otherwise cover it.
    FBarreH->raise();
  }
  if (FVert.Visible) {
    FBarreV->setGeometry(width() - ev, 0, ev, ClientHeight());
    FBarreV->setRange(0, std::max(0, FVert.Range - ClientHeight()));
    FBarreV->setPageStep(ClientHeight());
    FBarreV->raise();
  }
}

void TQzCustomForm::AvantDefilement(bool AHorizontale, int AAction) {
  RelayerAvantDefilement(this, AHorizontale ? FBarreH : FBarreV, AAction,
                         AHorizontale ? OnDefilementHorizontal : OnDefilementVertical);
}

void TQzCustomForm::Defiler(bool AHorizontale, int32_t APosition) {
  if (DefilerControles(this, AHorizontale ? FHorz : FVert, AHorizontale, APosition, FBarreH, FBarreV)) update();
}

void TQzCustomForm::wheelEvent(QWheelEvent* AEvenement) {
  if (FDefilementManuel && FVert.Visible) {
    // Each event moves by 120 whatever the size of the wheel's step. setValue keeps the result
    // within the bar's range and its signal does the scrolling.
    const int32_t pas = AEvenement->angleDelta().y() < 0 ? 120 : -120;
    FBarreV->setValue(FBarreV->value() + pas);
    AEvenement->accept();
    return;
  }
  QWidget::wheelEvent(AEvenement);
}

// --- Showing, resizing, closing -----------------------------------------------------------------------------

void TQzCustomForm::setVisible(bool AVisible) {
  if (AVisible) TerminerCreation();
  // Hiding, or showing a form already visible, needs no preparation; the steps below are for a
  // hidden form about to appear.
  if (!AVisible || isVisible()) {
    QWidget::setVisible(AVisible);
    return;
  }
  const bool fenetre = isWindow();
  // About to become visible: the descendants lay out, then the form fits its work area.
  const QPoint avant(Left(), Top());
  FAffichagePrepare = true;
  PreparerAffichage();
  if (fenetre) {
    // If the descendant moved the form while laying out, its new place counts as a request;
    // without this the placement below would ignore it.
    if (!FPlace && QPoint(Left(), Top()) != avant) PlacerA(QPoint(Left(), Top()));
    AjusterAZoneTravail();
    // The request of this showing: the point asked for, else next to the mouse cursor.
    if (!FPointExplicite) {
      // FPositionAffichage is the kind used for this showing only. An explicit point makes it
      // poDesigned and leaves FPosition unchanged.
      FPositionAffichage = FPosition;
      if (const std::optional<QPoint> curseur = PositionCurseur())
        FPointDemande = QPoint(curseur->x() + LargeurCurseur(CurrentPPI()), curseur->y());
      else
        FPointDemande.reset();
    } else {
      FPositionAffichage = TPosition::poDesigned;
    }
    // Taken while the form is still hidden, because showing it can change which form is active.
    FFicheReference = FicheActive(this);
  }
  // A closing without confirmation holds for one showing only; from here on closeEvent asks
  // CloseQuery again.
  FFermetureSansConfirmation = false;
  if (fenetre && !FPlace) {
    // Set before AppliquerPosition, because PlacerA only records its point while FPlace is false
    // and the form would not move. Once it is set, later showings skip the placement and the form
    // stays where the user left it.
    FPlace = true;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) AppliquerPosition();
  }
  if (FMinuteriePostResize.Active()) {
    // A pending resize is settled before the form appears, so that what OnPostResize lays out is
    // in place for the first paint.
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  }
  QWidget::setVisible(true);
  // A resize kept back while hidden arrives with the showing: it is settled at once too.
  if (FMinuteriePostResize.Active()) {
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  }
  // Waits for the event loop, when the events of the showing have been handled and the geometry
  // may have changed.
  if (fenetre) QMetaObject::invokeMethod(this, [this] { Contenir(); }, Qt::QueuedConnection);
}

void TQzCustomForm::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  MettreAJourBarres();
  // OnPostResize runs later from timerEvent, outside the resize itself, so a handler may resize
  // the form again.
  FMinuteriePostResize.Demarrer(1);
}

void TQzCustomForm::timerEvent(QTimerEvent* AEvenement) {
  if (FMinuteriePostResize.EstMienne(AEvenement)) {
    // Stopped before the call: a handler that resizes the form starts the timer again, and
    // stopping it afterwards would lose that request.
    FMinuteriePostResize.Arreter();
    ApresRedimensionnement();
  } else if (FToast.Minuterie().EstMienne(AEvenement)) {
    MasquerToast();
  } else {
    QWidget::timerEvent(AEvenement);
  }
}

void TQzCustomForm::keyPressEvent(QKeyEvent* AEvenement) {
  // A form embedded in another leaves Return and Escape to its host window.
  if (isWindow() && TraiterEntreeEchap(this, AEvenement)) return;
  QWidget::keyPressEvent(AEvenement);
}

void TQzCustomForm::closeEvent(QCloseEvent* AEvenement) {
  // Ignoring the event is what keeps the window open. FOnClose runs only once the closing is
  // accepted, while the window is not yet hidden.
  if (!FFermetureSansConfirmation && !CloseQuery()) {
    AEvenement->ignore();
    return;
  }
  AEvenement->accept();
  if (FOnClose) FOnClose();
}

void TQzCustomForm::hideEvent(QHideEvent* AEvenement) {
  QWidget::hideEvent(AEvenement);
  // Reached also by hides that do not come from closeEvent, such as the one that ends
  // MasquerEnFondu.
  if (FOnHide) FOnHide();
}

void TQzCustomForm::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = FColor;
  // WA_OpaquePaintEvent stops Qt from erasing the background, so the whole widget must be filled
  // here or old pixels would remain.
  canevas.FillRect(TRect{0, 0, width(), height()});
  if (FAvecCadre && FSansBordure) {
    canevas.Pen.Color = CouleurCadre();
    canevas.Brush.Color = FColor;
    canevas.Rectangle(0, 0, Largeur() - 2, Hauteur() - 2);
  }
  if (!FShowCaption.isEmpty()) {
    // The caption gets the client area less the padding: a client of 400 x 300 with 2 on each side
    // gives (2, 2) to (398, 298). The bars are already excluded.
    const TRect r{FPadding.left(), FPadding.top(), ClientWidth() - FPadding.right(),
                  ClientHeight() - FPadding.bottom()};
    DessinerShowCaption(canevas, FColor, r, FShowCaption, FShowCaptionHAlign, FShowCaptionVAlign,
                        FShowCaptionFormat, FRectCaption);
  } else {
    FRectCaption = TRect();
  }
}

// --- Animations and moving ---------------------------------------------------------------------------------

void TQzCustomForm::MontrerEnFondu() {
  if (isVisible()) return;
  const bool animer = isWindow() && !TMinuterieFenetre::Manuelles();
  // Set before show, or the form would appear opaque for a moment before fading in.
  if (animer) setWindowOpacity(0.0);
  show();
  if (animer) {
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(200);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
  }
  update();
}

void TQzCustomForm::MasquerEnFondu() {
  if (!isVisible()) return;
  // An embedded form has no window opacity to animate, and with manual timers the hide must be
  // immediate.
  if (!isWindow() || TMinuterieFenetre::Manuelles()) {
    hide();
    return;
  }
  auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
  animation->setDuration(200);
  // Starts from the current opacity, so hiding a form that is still fading in does not make it
  // jump.
  animation->setStartValue(windowOpacity());
  animation->setEndValue(0.0);
  QObject::connect(animation, &QPropertyAnimation::finished, this, [this] {
    hide();
    // Restored once hidden; otherwise a later plain show would give an invisible window.
    setWindowOpacity(1.0);
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Gives the part of the window uncovered at a progress from 0 to 1. For 400 x 300 at 0.25,
// AW_CENTER gives 100 x 75 at (150, 112), and AW_HOR_NEGATIVE the strip from 300 to the right edge
// at full height. A horizontal and a vertical effect combine into a corner; the centre overrides
// both, and with no direction the whole window is returned.
QRect ZoneAnimationFenetre(uint32_t AEffets, const QSize& ATaille, double AProgression) {
  const double p = std::clamp(AProgression, 0.0, 1.0);
  const int32_t l = ATaille.width(), h = ATaille.height();
  const int32_t lp = static_cast<int32_t>(l * p), hp = static_cast<int32_t>(h * p);
  if (AEffets & AW_CENTER) return QRect((l - lp) / 2, (h - hp) / 2, lp, hp);
  QRect zone(0, 0, l, h);
  if (AEffets & AW_HOR_POSITIVE)
    zone.setWidth(lp);
  else if (AEffets & AW_HOR_NEGATIVE)
    zone.setLeft(l - lp);
  if (AEffets & AW_VER_POSITIVE)
    zone.setHeight(hp);
  else if (AEffets & AW_VER_NEGATIVE)
    zone.setTop(h - hp);
  return zone;
}

namespace {
bool EffetsDeplacementForm(uint32_t AEffets) {
  return (AEffets & (AW_HOR_POSITIVE | AW_HOR_NEGATIVE | AW_VER_POSITIVE | AW_VER_NEGATIVE | AW_CENTER)) != 0;
}
}  // namespace

void TQzCustomForm::AnimerDecouverte(uint32_t AEffets, bool AMasquer) {
  // The window is uncovered (or covered again) through its mask, from the side or centre the effects name.
  auto* animation = new QVariantAnimation(this);
  animation->setDuration(200);
  animation->setStartValue(AMasquer ? 1.0 : 0.0);
  animation->setEndValue(AMasquer ? 0.0 : 1.0);
  const auto masquer = [this, AEffets](double AProgression) {
    const QRect zone = ZoneAnimationFenetre(AEffets, size(), AProgression);
    // An empty mask would show the whole window: one pixel stays.
    setMask(QRegion(zone.isEmpty() ? QRect(zone.topLeft(), QSize(1, 1)) : zone));
  };
  // Applied at once, because the form has just been shown and would be seen whole until the
  // animation's first step.
  masquer(AMasquer ? 1.0 : 0.0);
  QObject::connect(animation, &QVariantAnimation::valueChanged, this,
                   [masquer](const QVariant& AValeur) { masquer(AValeur.toDouble()); });
  QObject::connect(animation, &QVariantAnimation::finished, this, [this, AMasquer] {
    // Hidden before the mask is removed, or the whole window would flash back at the end.
    if (AMasquer) hide();
    clearMask();
    update();
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TQzCustomForm::MontrerAnime(uint32_t AEffets) {
  if (isVisible()) return;
  if (AEffets & AW_BLEND) {
    MontrerEnFondu();
    return;
  }
  // Without a direction the mask would cover the whole window throughout, so there is nothing to
  // animate.
  const bool animer = isWindow() && !TMinuterieFenetre::Manuelles() && EffetsDeplacementForm(AEffets);
  show();
  if (animer) AnimerDecouverte(AEffets, false);
  update();
}

void TQzCustomForm::MasquerAnime(uint32_t AEffets) {
  if (!isVisible()) return;
  if (AEffets & AW_BLEND) {
    MasquerEnFondu();
    return;
  }
  // The same test matters more when hiding: without a direction the window would stay whole for
  // the full duration before disappearing.
  if (!isWindow() || TMinuterieFenetre::Manuelles() || !EffetsDeplacementForm(AEffets)) {
    hide();
    return;
  }
  AnimerDecouverte(AEffets, true);
}

void TQzCustomForm::DeplacerAvecSouris(Qt::MouseButton ABouton) {
  if (ABouton != Qt::LeftButton) return;
  // The window system carries out the move itself. window() makes an embedded form move its host,
  // and the handle is null until the native window exists.
  if (QWindow* fenetre = window()->windowHandle()) fenetre->startSystemMove();
}

// --- Help sheet -----------------------------------------------------------------------------------------------

void TQzCustomForm::SetFicheAide(const QString& AIdentifiant, IQzFlatBoutonImage* ABouton) {
  FFicheAide = AIdentifiant;
  if (!ABouton) return;
  // Held weakly, so the click handler passes null rather than a dangling pointer if the widget is
  // gone; it is also null when the button is not a QWidget.
  QPointer<QWidget> bouton = dynamic_cast<QWidget*>(ABouton);
  ABouton->SetOnClick([this, bouton](QObject*) { BoutonAideClick(bouton); });
  ABouton->SetImageVornFont(0xF128, clNone);
  if (bouton) NommerParFicheAide(bouton, AIdentifiant);
}

void TQzCustomForm::BoutonAideClick(QWidget* ASender) {
  // The sheet is shown only if an identifier is set and the service is registered and obtained; in
  // the other cases the click falls through to OnBoutonAideTitreClick.
  if (!FFicheAide.isEmpty() && TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) {
    if (const IPtr<IMonsieurFiche> fiches = TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true)) {
      fiches->AfficherFiche(FFicheAide);
      return;
    }
  }
  if (OnBoutonAideTitreClick) OnBoutonAideTitreClick(ASender);
}

// --- Toasts ---------------------------------------------------------------------------------------------------

void TQzCustomForm::AfficherToast(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) {
  FToast.Afficher(AGenre, ATexte, APosition);
}

void TQzCustomForm::AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte,
                                            TypePositionToast APosition, int32_t ADuree) {
  // The toast's timer ticks into this form's timerEvent, which hides the toast.
  FToast.AfficherTemporaire(AGenre, ATexte, APosition, ADuree);
}

void TQzCustomForm::MasquerToast() { FToast.Masquer(); }

bool TQzCustomForm::ToastVisible() const { return FToast.Visible(); }

// ---------------------------------------------------------------------------------------------------------------
// The skinned form

TQzSkinForm::TQzSkinForm(QWidget* AOwner, int32_t ASkin) : TQzCustomForm(AOwner) {
  // Installed before SetQzSkinData below, so that data initialised by that call already finds the
  // handler. OnPostInitSkinData can only be set by the creator after construction, hence the test.
  FQzSkinInformations.SetOnInitialiseSkinData([this](TQzSkinData* ASkinData) {
    update();
    if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
  });
  // Without the skin service the form is still built, and simply receives no skin data here.
  if (const IPtr<IGestionSkin> gestion = TSingletonDictionnaireExtensions::Get<IGestionSkin>(true))
    FQzSkinInformations.SetQzSkinData(gestion->GetSkinData(ASkin));
}

TQzSkinForm::TQzSkinForm(QWidget* AOwner, const QString& ACaption, int32_t ASkin) : TQzSkinForm(AOwner, ASkin) {
  setWindowTitle(ACaption);
}
