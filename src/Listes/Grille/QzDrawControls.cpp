/*
 * Controls without a window of their own, painted on a host's canvases: a base class, a click
 * zone, a picture and a button. A change of caption, position or enabled state ends in Redessiner,
 * which erases the bounds and goes through SetSurvole to draw the background, then the content,
 * and report the zone to the owner. The hover and alternate flags choose which of the two canvases
 * is used, so they must be set before anything is drawn or measured. Mouse calls keep the pressed
 * flag, which Clic requires and the button's look reflects.
 */
#include "Listes/Grille/QzDrawControls.h"

#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/LibelleEtImage.h"
#include "Dessin/TexteCanevas.h"
#include "Plateforme/Exceptions.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

// --- TDrawControl ---

TEtatsSouris EtatsSourisDe(const QMouseEvent* AEvent) {
  TEtatsSouris etats;
  const Qt::KeyboardModifiers touches = AEvent->modifiers();
  if (touches & Qt::ShiftModifier) etats += TEtatSouris::ssShift;
  if (touches & Qt::AltModifier) etats += TEtatSouris::ssAlt;
  if (touches & Qt::ControlModifier) etats += TEtatSouris::ssCtrl;
  // On a release, Qt's buttons() no longer holds the button that has just gone up; button() adds
  // it back, so press and release report the same button.
  const Qt::MouseButtons boutons = AEvent->buttons() | AEvent->button();
  if (boutons & Qt::LeftButton) etats += TEtatSouris::ssLeft;
  if (boutons & Qt::RightButton) etats += TEtatSouris::ssRight;
  if (boutons & Qt::MiddleButton) etats += TEtatSouris::ssMiddle;
  if (AEvent->type() == QEvent::MouseButtonDblClick) etats += TEtatSouris::ssDouble;
  return etats;
}

// FJeton points to this control until the destructor sets it to null, so a holder of a copy of the
// shared pointer can tell that the control is gone.
TDrawControl::TDrawControl(IHoteDrawControl* AOwner, ICanvas* ACanvas, ICanvas* ACanvasAlt, bool AModeAlterne,
                           TCursor ACurseur)
    : TObjetInterfacable(TLiberation::ParProprietaire),
      Curseur(ACurseur),
      FModeAlterne(AModeAlterne),
      FOwner(AOwner),
      FJeton(std::make_shared<TDrawControl*>(this)) {
  SetCanvas(ACanvas, ACanvasAlt);
}

TDrawControl::~TDrawControl() { *FJeton = nullptr; }

// Initialiser runs from here and not from the constructor, where a virtual call would not reach
// the derived class.
void TDrawControl::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  Initialiser();
}

// OnDestroy goes first, while the control still has its resources; Finaliser then frees them.
void TDrawControl::BeforeDestruction() {
  if (OnDestroy) OnDestroy(this);
  Finaliser();
  TObjetInterfacable::BeforeDestruction();
}

// Both canvases may be null; the size of "0" then keeps its former value. Otherwise it is measured
// on the main canvas, or on the alternate one when there is no main one.
void TDrawControl::SetCanvas(ICanvas* ACanvas, ICanvas* ACanvasAlt) {
  FCanvas = ACanvas;
  FCanvasAlt = ACanvasAlt;
  if (ICanvas* c = ACanvas ? ACanvas : ACanvasAlt) FTailleZero = c->TextExtent(QStringLiteral("0"));
}

ICanvas* TDrawControl::GetCanvasCourant() const { return FSurvole || FModeAlterne ? FCanvasAlt : FCanvas; }

void TDrawControl::SetColors(const TCtrlColors& AColors) {
  FColors = AColors;
  // Once a client colour is given, SetPosition stops taking it from the canvas brush.
  FColorsFixees = AColors.FClientColor != clNone;
}

TColor TDrawControl::GetCouleurFondCanvas() {
  const ICanvas* c = GetCanvasCourant();
  if (!c || c->Brush.Style == TBrushStyle::bsClear) return clNone;
  return c->Brush.Color;
}

void TDrawControl::DessinerFond() {
  ICanvas* c = GetCanvasCourant();
  // A background of 0 means none is drawn, so black cannot be asked for this way.
  if (!c || FColors.FBackgroundColor == 0) return;
  TGardeCanevas garde(*c);
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = FColors.FBackgroundColor;
  c->FillRect(GetBoundsRect());
}

void TDrawControl::EffacerFond() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  TGardeCanevas garde(*c);
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = FColors.FClientColor != clNone ? FColors.FClientColor : CouleurFondPanneau();
  c->FillRect(GetBoundsRect());
}

// An assigned width of 0 means none was set, and the computed one is used.
int32_t TDrawControl::GetLargeurCourante() { return FLargeur != 0 ? FLargeur : GetLargeur(); }

TRect TDrawControl::GetBoundsRect() {
  const QPoint p = GetPosition();
  return {p.x(), p.y(), p.x() + GetLargeurCourante(), p.y() + GetHauteur()};
}

void TDrawControl::SetPosition(const QPoint& APoint) {
  // A refused move changes nothing, neither position nor colour.
  if (OnPeutPlacer && !OnPeutPlacer(this)) return;
  FPosition = APoint;
  // Picks up the brush colour the host has on its canvas at this moment, which later serves to
  // erase the control. A clear brush gives clNone, and EffacerFond then falls back to the panel
  // colour.
  if (!FColorsFixees) FColors.FClientColor = GetCouleurFondCanvas();
  if (!FSurvole && !FModeAlterne) Redessiner();
}

void TDrawControl::SetCaption(const QString& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  Recalculer();
  Redessiner();
  if (OnModifie) OnModifie(this);
}

// Repaints even when the value is the same, but reports only a real change.
void TDrawControl::SetEnabled(bool AValue) {
  const bool change = AValue != FEnabled;
  FEnabled = AValue;
  Redessiner();
  if (change && OnModifie) OnModifie(this);
}

// Paints and erases nothing: a control made visible appears at its next drawing, and the host has
// to cover the place of a hidden one.
void TDrawControl::SetVisible(bool AValue) {
  FSurvole = false;
  FVisible = AValue;
  if (!AValue) SourisSortie();
}

// The size comes before the position because SetPosition repaints, and the paint must use the new
// bounds.
void TDrawControl::SetBoundsRect(const TRect& ARect) {
  SetLargeur(ARect.Width());
  SetHauteur(ARect.Height());
  SetPosition(QPoint(ARect.Left, ARect.Top));
}

void TDrawControl::Redessiner() {
  if (!FVisible || (OnPeutDessiner && !OnPeutDessiner(this))) return;
  // A repaint shows the control not hovered (except in alternate mode): it erases where it will paint.
  FSurvole = FModeAlterne;
  // The flag set above makes this erase on the same canvas that SetSurvole paints on next.
  EffacerFond();
  SetSurvole(FModeAlterne, FTailleZero);
  if (OnApresDessin) OnApresDessin(this);
}

// Records the hover state even without a canvas, but not while hidden. The text rectangle is
// cleared first so that a control drawing no text keeps no stale one for its hint.
void TDrawControl::SetSurvole(bool ASurvole, const QSize& ATailleZero) {
  FTailleZero = ATailleZero;
  if (!FVisible) return;
  FSurvole = ASurvole;
  FTexteRect = TRect();
  if (!GetCanvasCourant()) return;
  DessinerFond();
  Dessiner();
  SignalerZone(GetBoundsRect());
}

void TDrawControl::SignalerZone(const TRect& ARect) {
  // The second argument is True only for a drawing made on an alternate canvas distinct from the
  // main one; when both are the same canvas it is False.
  if (FOwner) FOwner->ZoneDessinee(ARect, GetCanvasCourant() == FCanvasAlt && FCanvasAlt != FCanvas);
}

// Pressing a disabled control also drops any press still pending.
void TDrawControl::SourisEnfoncee(TEtatsSouris, int32_t AX, int32_t AY) {
  if (!FEnabled) {
    RelacherSouris();
    return;
  }
  FEnfonce = true;
  FPointEnfonce = QPoint(AX, AY);
  Redessiner();
}

void TDrawControl::SourisDeplacee(TEtatsSouris, int32_t, int32_t) { FSurvole = true; }

// False when the press did not begin on this control; nothing is repainted then.
bool TDrawControl::SourisRelachee(TEtatsSouris, int32_t, int32_t) {
  if (!FEnfonce) return false;
  RelacherSouris();
  Redessiner();
  return true;
}

void TDrawControl::RelacherSouris() {
  FEnfonce = false;
  FPointEnfonce = QPoint(-1, -1);
}

QString TDrawControl::GetHintEn(int32_t, int32_t) { return TexteHint(FHint, FCaption, FTexteRect); }

TCursor TDrawControl::GetCurseurEn(int32_t, int32_t, TCursor ADefaut) { return FEnabled ? GetCurseur() : ADefaut; }

// Needs the pressed flag, so it must be called before SourisRelachee, which clears it.
void TDrawControl::Clic() {
  ClicPuisRelacher([this] {
    if (FEnabled && FEnfonce && OnClick) OnClick(this);
  });
}

// Canvas position plus FOffset gives the position in the host; the rectangle and the point below
// are derived from it.
QPoint TDrawControl::GetPositionHote() {
  const TRect r = GetBoundsRect();
  return QPoint(r.Left, r.Top) + FOffset;
}

TRect TDrawControl::GetRectHote() {
  const QPoint p = GetPositionHote();
  return {p.x(), p.y(), p.x() + GetLargeurCourante(), p.y() + GetHauteur()};
}

QPoint TDrawControl::GetPointDessous() { return GetPositionHote() + QPoint(0, GetHauteur()); }

// Right and bottom edges are excluded: a control at 10 with a width of 20 answers for 10 to 29.
// Two adjoining controls therefore never both claim a point.
bool TDrawControl::ContientPoint(const QPoint& APoint) {
  if (!FVisible) return false;
  const TRect r = GetBoundsRect();
  return APoint.x() >= r.Left && APoint.x() < r.Right && APoint.y() >= r.Top && APoint.y() < r.Bottom;
}

// The result is cut, not rounded: 15 at a zoom of 1.5 gives 22.
int32_t TDrawControl::AppliquerZoom(int32_t AValeur) {
  return OnZoom ? static_cast<int32_t>(std::trunc(OnZoom(this) * AValeur)) : AValeur;
}

int32_t TDrawControl::GetLargeur() {
  return LargeurDessin < 1 ? LargeurNaturelle() : AppliquerZoom(ScaleSelonPolice(LargeurDessin));
}

// Changes the canvas without restoring it. The font is chosen first, as the colours below are laid
// over it. An explicit text colour wins; failing that, a client colour brings a text colour
// readable on it.
void TDrawControl::PreparerCanvas() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  if (OnPolice)
    OnPolice(this);
  else
    InitialiserPoliceDefaut(&c->Font);
  if (FColors.FFontColor != clNone) c->Font.Color = FColors.FFontColor;
  if (FColors.FClientColor != clNone) {
    c->Brush.Color = FColors.FClientColor;
    if (FColors.FFontColor == clNone) c->Font.Color = CouleurTexteLisible(FColors.FClientColor);
  }
  if (FColors.FBorderColor != clNone) c->Pen.Color = FColors.FBorderColor;
  // Caption measures depend on the font size, so they are redone when it changes. Without this a
  // caption would keep the width measured at another size.
  if (c->Font.Size() != FDerniereTaillePolice) {
    FDerniereTaillePolice = c->Font.Size();
    Recalculer();
  }
}

// An explicit hint wins. Otherwise the text itself serves as hint, but only when it is wider than
// the rectangle it was drawn in.
QString TDrawControl::TexteHint(const QString& AHint, const QString& ATexte, const TRect& ARect) {
  if (!AHint.isEmpty()) return AHint;
  const ICanvas* c = GetCanvasCourant();
  if (c && !ATexte.isEmpty() && c->TextWidth(ATexte) > ARect.Width()) return ATexte;
  return {};
}

TColor TDrawControl::GetCouleurTexte(bool AActif) {
  return FColors.FFontColor != clNone ? FColors.FFontColor : CouleurTexte(AActif);
}

void TDrawControl::SetOnClick(TNotifyEvent AEvent) {
  // An empty event is stored as null and not wrapped, so that the tests on OnClick before calling
  // it still work. The wrapped handler receives a null sender, not this control.
  if (!AEvent)
    OnClick = nullptr;
  else
    OnClick = [AEvent = std::move(AEvent)](TDrawControl*) { AEvent(nullptr); };
}

void TDrawControl::SetAvantDestruction(TNotifyEvent AEvent) {
  if (!AEvent)
    OnDestroy = nullptr;
  else
    OnDestroy = [AEvent = std::move(AEvent)](TDrawControl*) { AEvent(nullptr); };
}

// Shows the pressed look without touching FEnfonce, so Clic still does nothing until a real press.
// It lasts until LibererAffichageEnfonce.
void TDrawControl::ForcerAffichageEnfonce() {
  FPresseProgramme = true;
  SetSurvole(true, FTailleZero);
}

void TDrawControl::LibererAffichageEnfonce() {
  FPresseProgramme = false;
  SetSurvole(false, FTailleZero);
}

// --- TTransparentZoneClick ---

void TTransparentZoneClick::Placer(int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur) {
  // Made visible first, as Redessiner leaves at once on a hidden control.
  SetVisible(true);
  SetLargeur(ALargeur);
  SetHauteur(AHauteur);
  SetPosition(QPoint(AX, AY));
}

void TTransparentZoneClick::PlacerRect(const TRect& ARect) {
  Placer(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
}

// --- TDrawPictoClass ---

void TDrawPictoClass::DefinirTaillePicto(int32_t AHauteur, int32_t ALargeur) {
  SetHauteur(AHauteur);
  // A width of 0 asks for a square: a height of 16 alone gives 16 by 16.
  SetLargeur(ALargeur != 0 ? ALargeur : AHauteur);
  FLargeurPicto = FLargeur;
  FHauteurPicto = AHauteur;
  Redessiner();
}

// Changes the picture's size only; the control's own size stays and nothing is repainted.
void TDrawPictoClass::SetTaillePicto(const QSize& ASize) {
  FLargeurPicto = ASize.width();
  FHauteurPicto = ASize.height();
}

void TDrawPictoClass::DefinirPicto(TypeCodeChar ACode, int32_t AHauteur, int32_t ALargeur) {
  InfoChar = TypeInfoChar::CreateBasic(ACode, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  DefinirTaillePicto(AHauteur, ALargeur);
}

void TDrawPictoClass::DefinirInfoChar(const TypeInfoChar& AInfoChar, int32_t AHauteur, int32_t ALargeur) {
  InfoChar = AInfoChar;
  DefinirTaillePicto(AHauteur, ALargeur);
}

void TDrawPictoClass::DefinirInfoChars(const TypeInfoChar& AInfoChar, const TypeInfoChar& AInfoCharEnfonce,
                                       int32_t AHauteur, int32_t ALargeur) {
  InfoChar = AInfoChar;
  InfoCharEnfonce = AInfoCharEnfonce;
  DefinirTaillePicto(AHauteur, ALargeur);
}

void TDrawPictoClass::ChargerPng(const QString& ANomRessource) {
  FPng = std::make_unique<TQzPngImage>();
  // The glyphs are dropped so that the picture alone decides the look; the button's height would
  // otherwise still follow the glyph.
  InfoChar.Reset();
  InfoCharEnfonce.Reset();
  try {
    FPng->LoadFromResourceNameNoDPI(ANomRessource);
  } catch (const EResNotFound&) {
    // A screen never goes without its picture: the placeholder strip stands in.
    TGestionPngImage::GenericPngLoadFromRessError(FPng.get(), 16);
  }
  // With SixEtats the resource is a strip with one picture per state side by side, so one state's
  // width is the total divided by NombreEtatsImage.
  FLargeurPicto = ScaleSelonPolice(SixEtats ? FPng->Width() / NombreEtatsImage : FPng->Width());
  FHauteurPicto = ScaleSelonPolice(FPng->Height());
}

void TDrawPictoClass::Finaliser() {
  FPng.reset();
  TDrawControl::Finaliser();
}

// --- TDrawImage ---

void TDrawImage::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  // A loaded picture takes precedence over a glyph and is drawn from the top left corner; the
  // glyph is centred in the bounds.
  if (FPng && !FPng->Empty()) {
    c->Draw(FPosition.x(), FPosition.y(), FPng->Image());
  } else if (InfoChar.Initialized()) {
    TGardeCanevas garde(*c);
    if (FColors.FFontColor != clNone) c->Font.Color = FColors.FFontColor;
    DessinerCaractereVornFont(*c, GetBoundsRect(), InfoChar, TAlignment::taCenter,
                              TVerticalAlignment::taVerticalCenter, c->Brush.Color);
  }
}

int32_t TDrawImage::LargeurNaturelle() { return AppliquerZoom(ScaleSelonPolice(FLargeurPicto)); }

int32_t TDrawImage::GetHauteur() {
  if (FPng) return ScaleSelonPolice(AppliquerZoom(FPng->Height()));
  if (InfoChar.Initialized()) return AppliquerZoom(FHauteur);
  return 0;
}

// --- TDrawButton ---

void TDrawButton::Initialiser() {
  TDrawPictoClass::Initialiser();
  AvecCadre = true;
  SixEtats = true;
  Marge = 2;
  AlignTexte = TAlignment::taCenter;
  AlignImage = TAlignment::taCenter;
  InfoChar.Reset();
  InfoCharEnfonce.Reset();
}

void TDrawButton::SetCaption(const QString& AValue) {
  // A caption brings the frame with it; emptying the caption later does not remove the frame.
  if (!AValue.isEmpty()) AvecCadre = true;
  TDrawPictoClass::SetCaption(AValue);
}

void TDrawButton::SetTroisPoints(bool AValue) {
  FTroisPoints = AValue;
  // Replaces the glyph held until now, and passing False does not bring it back. Dessiner passes
  // on the flag instead of this glyph, but its presence makes GetHauteur use the picture height.
  if (AValue)
    InfoChar = TypeInfoChar::CreateBasic(0xF141, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

void TDrawButton::Recalculer() {
  const ICanvas* c = GetCanvasCourant();
  if (!FCaption.isEmpty() && c)
    FTailleCaption = c->TextExtent(FCaption);
  else
    FTailleCaption = FTailleZero;
}

int32_t TDrawButton::LargeurNaturelle() {
  // The font has to be in place before measuring, since preparing the canvas may refresh
  // FTailleCaption.
  if (GetCanvasCourant()) PreparerCanvas();
  int32_t largeur = AppliquerZoom(FLargeurPicto);
  // The caption's height serves as its side spacing: a picture of 16 with a caption of 40 by 12
  // gives 68.
  if (!FCaption.isEmpty()) largeur += FTailleCaption.width() + FTailleCaption.height();
  return largeur;
}

int32_t TDrawButton::GetLargeurCourante() {
  if (AutoSize) return LargeurNaturelle();
  // An assigned width can narrow the button but not widen it: with a natural width of 68, 100
  // gives 68 and 50 gives 50. AutoSize ignores the assigned width.
  return std::min(TDrawPictoClass::GetLargeurCourante(), LargeurNaturelle());
}

int32_t TDrawButton::GetHauteur() {
  if (InfoChar.Initialized() || InfoCharEnfonce.Initialized()) return AppliquerZoom(FHauteurPicto);
  // Without a glyph, one digit's height plus a scaled margin of 2 above and below.
  return ScaleSelonPolice(AppliquerZoom(2)) * 2 + FTailleZero.height();
}

// Order matters: disabled hides all the rest, then a press, real or forced, then the held-down
// state Bas. Hovering counts only when neither of the first two applies.
EnumFBITypeImage TDrawButton::EtatCourant() const {
  if (!FEnabled) return FBITI_Disabled;
  if (FEnfonce || FPresseProgramme) return Bas ? FBITI_Down : FBITI_Click;
  if (Bas) return FSurvole ? FBITI_DownMouseOn : FBITI_Down;
  return FSurvole ? FBITI_MouseOn : FBITI_Normal;
}

void TDrawButton::Dessiner() {
  ICanvas* c = GetCanvasCourant();
  if (!c) return;
  const EnumFBITypeImage etat = EtatCourant();
  // Only the picture of the state about to be shown is prepared; FEtats keeps it by state.
  if (FPng) TGestionPngImage::AddOrUpdateState(FEtats, FPng.get(), etat, NombreEtatsImage);
  PreparerCanvas();
  if (PleineLargeur) Recalculer();
  // A picture size left at 0 becomes a square as high as a digit. This precedes GetBoundsRect,
  // whose width and height are computed from these sizes.
  if (FHauteurPicto == 0) FHauteurPicto = FTailleZero.height();
  if (FLargeurPicto == 0) FLargeurPicto = FHauteurPicto;

  TRect r = GetBoundsRect();
  DessinerFondBouton(*c, r, etat, AvecCadre, FCaption.isEmpty(), clNone, clNone, clNone, clNone);
  const bool enfonceVisuel = etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn;
  TypeInfoChar glyphe;
  TColor fondGlyphe = FColors.FClientColor;
  if ((InfoChar.Initialized() || InfoCharEnfonce.Initialized()) && !FTroisPoints) {
    glyphe = enfonceVisuel && InfoCharEnfonce.Initialized() ? InfoCharEnfonce : InfoChar;
    // Read after the button background was drawn, so the glyph takes the brush colour left by that
    // step and not the client colour.
    if (enfonceVisuel) fondGlyphe = c->Brush.Color;
    if (glyphe.FontColor == clNone && FColors.FFontColor != clNone) c->Font.Color = FColors.FFontColor;
    if (glyphe.InfoSuperposition.SuperposClr == TypeVornFontColor::fcNone)
      glyphe.InfoSuperposition.SuperposClr = TypeVornFontColor::fcBaseColor;
  }

  r.Left += 1;
  r.Right -= 1;
  TParametresLibelleImage p;
  p.Rect = r;
  p.Texte = FCaption;
  p.InfoChar = glyphe;
  // Null without a strip; the label drawing then has the glyph, the caption or the three dots to
  // show.
  p.Png = FPng ? FEtats[etat].get() : nullptr;
  p.Marge = std::max(2, ScaleDPI(Marge));
  p.TailleTexte = FTailleCaption;
  p.TroisPoints = FTroisPoints;
  p.LargeurTexte = AutoSize;
  p.Disposition = Disposition;
  p.AlignTexte = static_cast<uint8_t>(AlignTexte);
  p.AlignImage = static_cast<uint8_t>(AlignImage);
  p.ImageApresTexte = !ImageDAbord;
  const TPlacementLibelleImage placement = DessinerLibelleEtImage(*c, p, fondGlyphe, OptionTexteUneLigne);
  // GetHintEn compares the caption with this rectangle to decide whether it was cut.
  FTexteRect = placement.RectLibelle;
  FRectImage = placement.RectImage;
}

// Does nothing at this level; Clic calls it with the point just under the button, in the host's
// coordinates.
void TDrawButton::AfficherMenu(int32_t, int32_t) {}

void TDrawButton::Clic() {
  ClicPuisRelacher([this] {
    if (!FEnabled || !FEnfonce) return;
    // The click handler runs before the menu opens, so it can still prepare it: Menu is tested
    // only afterwards.
    if (OnClick) OnClick(this);
    if (Menu) {
      const QPoint p = GetPointDessous();
      AfficherMenu(p.x(), p.y());
    }
  });
}

// The strip goes first, then the pictures kept for each state.
void TDrawButton::Finaliser() {
  TDrawPictoClass::Finaliser();
  for (auto& e : FEtats) e.reset();
}
