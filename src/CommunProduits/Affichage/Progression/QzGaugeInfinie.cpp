/*
 * Drives the animated gauge from a timer and draws an hourglass with the estimated time left. The
 * gauge's setters store properties, SyncProps copies them into FEtat and loads the pictures, and
 * each timer tick draws a step into FImageAnimation, which PeindreSurBuffer then shows. A stopped
 * gauge has no such picture, and Dessiner renders a still step instead. The hourglass has no timer
 * here: SetProgression asks for its repaints.
 */
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"

#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Plateforme/Horloge.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr TColor GrisDisque = CouleurRGB(0xEDEDED);
constexpr TColor GrisSecteur = CouleurRGB(0xC5C5C5);
constexpr TColor GrisDetourage = CouleurRGB(0x949494);
constexpr TColor FondTexteSablier = CouleurRGB(0xF8F8F8);
constexpr uint16_t GlypheSablier = 0xE975;
constexpr double SecondesParJour = 86400.0;

// The point of the ellipse of ARect at an angle in degrees clockwise from the x axis.
QPoint PointSurEllipse(const TRect& ARect, double AAngle) {
  const double a = AAngle * M_PI / 180.0;
  return QPoint(static_cast<int32_t>((ARect.Left + ARect.Right) / 2.0 + std::cos(a) * ARect.Width() / 2.0),
                static_cast<int32_t>((ARect.Top + ARect.Bottom) / 2.0 + std::sin(a) * ARect.Height() / 2.0));
}

// The colour of a parent: the Color of a skinned panel, form or frame (their palette stays the theme's), else
// the palette's window colour.
TColor CouleurDuParent(const QWidget* AParent) {
  if (auto* panneau = dynamic_cast<const TQzCustomSkinPanel*>(AParent)) return panneau->Color();
  if (auto* fiche = dynamic_cast<const TQzCustomForm*>(AParent)) return fiche->Color();
  if (auto* cadre = dynamic_cast<const TQzCustomFrame*>(AParent)) return cadre->Color();
  return QColorVersTColor(AParent->palette().color(QPalette::Window));
}

}  // namespace

// Gauge.

TQzGaugeInfinie::TQzGaugeInfinie(QWidget* AParent)
    : TQzDoubleBufferedCtrl(AParent), FMinuterieAnimation(this) {
  FJeuCouleurs = JeuCouleursNeutre();
  FCouleurSauvee = CouleurFondPanneau();
  FCouleurFond = FCouleurSauvee;
  SetCouleur(FCouleurFond);
  resize(100, 20);
  // Created in its parent: no parent change follows.
  if (AParent != nullptr) SetParentColor(true);
}

TQzGaugeInfinie::~TQzGaugeInfinie() { Arreter(); }

void TQzGaugeInfinie::SetPosition(int32_t AMin, int32_t AMax, int32_t APosition) {
  FMin = std::min(AMin, AMax);
  FMax = std::max(AMin, AMax);
  // Bounds given in the wrong order are swapped, so 100, 0 and a position of 150 give 0 to 100 and
  // 100. With equal bounds there is no range, and the position is kept as it is.
  FPosition = FMin < FMax ? std::clamp(APosition, FMin, FMax) : APosition;
  if (!FEnCours) return;
  // The running state is updated directly, without Resynchroniser, so that frequent calls neither
  // reload the pictures nor restart the timer. The new value shows at the next step.
  FEtat.Min = FMin;
  FEtat.Max = FMax;
  FEtat.Valeur = FPosition;
}

void TQzGaugeInfinie::SetAnimationType(TProgressionAnimation AValeur) {
  if (AValeur == FAnimationType) return;
  FAnimationType = AValeur;
  Resynchroniser();
}

void TQzGaugeInfinie::SetProgressCaptions(TProgressCaptions AValeur) {
  if (AValeur == FProgressCaptions) return;
  FProgressCaptions = AValeur;
  // The captions change the size of the frame pictures, so these have to be prepared again.
  Resynchroniser();
}

void TQzGaugeInfinie::SetLegende(const QString& ATexte, const QString& ATitre) {
  // The two parts are kept apart from the joined text because Demarrer clears FEtat and builds the
  // legend again from them. The joined text is also set while stopped, since Dessiner reads it.
  FLegende = ATexte;
  FTitre = ATitre;
  FEtat.Legende = ATitre.isEmpty() ? ATexte : ATitre + QStringLiteral("\r\n") + ATexte;
}

void TQzGaugeInfinie::SetParentColor(bool AValeur) {
  FParentColor = AValeur;
  if (AValeur && parentWidget() != nullptr) {
    SetCouleur(CouleurDuParent(parentWidget()));
    // The parent's colour is copied, not followed. The saved colour changes too, as it is the
    // background of the stopped gauge.
    FCouleurSauvee = FCouleurFond = Couleur();
  }
}

int32_t TQzGaugeInfinie::HauteurPreferee() const {
  return FAnimationType == TProgressionAnimation::at3CarresAdmin ? 22 : 168;
}

TColor TQzGaugeInfinie::CouleurFond() const { return FParentColor ? Couleur() : FCouleurFond; }

// PositionDessin, Etat2, Debut and the legend are left alone, so a property changed during the run
// interrupts neither the movement nor the elapsed time. The picture index and tick restart because
// the pictures are replaced. Type, captions and background must be in FEtat before
// PreparerImagesAnimation, which reads them.
void TQzGaugeInfinie::SyncProps() {
  FEtat.Type = FAnimationType;
  FEtat.Captions = FProgressCaptions;
  FEtat.JeuCouleur = FJeuCouleurs;
  FEtat.CouleurFond = CouleurFond();
  FEtat.Min = FMin;
  FEtat.Max = FMax;
  FEtat.Valeur = FPosition;
  FEtat.IndexImage = 0;
  FEtat.Tick = 0;
  FImageAnimation = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  if (FImageAnimation.isNull()) return;  // too large: the gauge shows its colour
  FImageAnimation.fill(TColorVersQColor(FEtat.CouleurFond));
  PreparerImagesAnimation(FEtat, FImageAnimation.size());
}

void TQzGaugeInfinie::Demarrer() {
  if (!FParentColor && FDelai == 0) SetCouleur(CouleurFond());
  // A widget whose window is not created yet only gets its colour, and a second start while
  // running does not reset the animation.
  if (!testAttribute(Qt::WA_WState_Created) || FEnCours) return;
  FEnCours = true;
  FEtat = TEtatAnimationGauge{};
  SetLegende(FLegende, FTitre);
  ReinitialiserPosition();
  SyncProps();
  // Taken after SyncProps, so that loading the pictures does not count as elapsed time.
  FEtat.Debut = Horloge().Maintenant();
  // With a delay, the timer is first set to the delay; its first tick draws a step and changes to
  // the normal period.
  FPremiereEtapeAttendue = FDelai > 0;
  FMinuterieAnimation.Demarrer(FDelai > 0 ? FDelai : PeriodeAnimationMs(FAnimationType));
}

void TQzGaugeInfinie::Arreter() {
  if (!FParentColor) SetCouleur(FCouleurSauvee);
  if (FEnCours) {
    FMinuterieAnimation.Arreter();
    FEnCours = false;
    FEtat.Images.clear();
    FImageAnimation = QImage();
  }
  // The picture is gone by now, so a visible gauge is redrawn in its still form.
  if (isVisible()) Invalidate();
}

void TQzGaugeInfinie::Resynchroniser() {
  if (!FEnCours) return;
  SyncProps();
  // The period depends on the kind of animation, which may just have changed.
  FMinuterieAnimation.Demarrer(PeriodeAnimationMs(FAnimationType));
}

void TQzGaugeInfinie::Rafraichir() {
  TQzDoubleBufferedCtrl::Rafraichir();
  Resynchroniser();
}

// The counters advance here and not while painting, so extra repaints of the widget show the same
// picture again without speeding up the animation.
void TQzGaugeInfinie::EtapeAnimation() {
  if (!FEnCours || FImageAnimation.isNull()) return;
  AvancerTickAnimation(FEtat);
  DessinerEtapeAnimation(FImageAnimation, FEtat, Horloge().Maintenant());
  update();
}

void TQzGaugeInfinie::Dessiner(int32_t ALargeur, int32_t AHauteur) {
  if (FEnCours) return;
  // A fresh state gives the first step of the animation; its counters are thrown away afterwards.
  // No frame pictures are loaded, and without a start time the elapsed caption is left out, so the
  // 0 passed as the current time is not used.
  TEtatAnimationGauge fixe;
  fixe.Type = FAnimationType;
  fixe.Captions = FProgressCaptions;
  fixe.JeuCouleur = FJeuCouleurs;
  fixe.CouleurFond = FCouleurSauvee;
  fixe.Min = FMin;
  fixe.Max = FMax;
  fixe.Legende = FEtat.Legende;
  QImage image(std::max(1, ALargeur), std::max(1, AHauteur), QImage::Format_RGB32);
  DessinerEtapeAnimation(image, fixe, 0);
  GetCanvasDessin().Draw(0, 0, image);
}

void TQzGaugeInfinie::PeindreSurBuffer(QPainter& APeintre) {
  // Goes first, so that what the base class paints lies on top. Dessiner returns at once during a
  // run and does not cover it.
  if (FEnCours && !FImageAnimation.isNull()) APeintre.drawImage(0, 0, FImageAnimation);
  TQzDoubleBufferedCtrl::PeindreSurBuffer(APeintre);
}

void TQzGaugeInfinie::showEvent(QShowEvent* AEvent) {
  TQzDoubleBufferedCtrl::showEvent(AEvent);
  if (FStartAuto && !AnimationActive()) Demarrer();
}

void TQzGaugeInfinie::hideEvent(QHideEvent* AEvent) {
  TQzDoubleBufferedCtrl::hideEvent(AEvent);
  // A hidden gauge runs no timer and keeps no pictures; showEvent starts it again only when
  // FStartAuto is set.
  Arreter();
}

void TQzGaugeInfinie::changeEvent(QEvent* AEvent) {
  TQzDoubleBufferedCtrl::changeEvent(AEvent);
  // The copied colour belongs to the former parent, so it is read again.
  if (AEvent->type() == QEvent::ParentChange && FParentColor) SetParentColor(true);
}

void TQzGaugeInfinie::timerEvent(QTimerEvent* AEvent) {
  if (!FMinuterieAnimation.EstMienne(AEvent)) {
    TQzDoubleBufferedCtrl::timerEvent(AEvent);
    return;
  }
  if (FPremiereEtapeAttendue) {
    // The delay is over: the timer gets the period of the animation, and this same tick already
    // draws the first step.
    FPremiereEtapeAttendue = false;
    FMinuterieAnimation.Demarrer(PeriodeAnimationMs(FAnimationType));
  }
  EtapeAnimation();
}

// Hourglass.

THourglass::THourglass(QWidget* AParent) : TQzDoubleBufferedCtrl(AParent) {
  InitialiserPolice(&Police(), TFontStyles{TFontStyle::fsBold}, 7, NuancesGris()[8]);
}

void THourglass::SetProgression(TDateTime ADebut, double AMin, double AMax, double APosition) {
  FDebut = ADebut;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  AssurerPret();
  // Repaints only after a move of more than 1/90 of the range: in 0 to 900, more than 10.
  // FDernierePosition changes only on a repaint, so small moves add up until they pass the limit.
  if (AMax > AMin && isVisible() && APosition - FDernierePosition > (AMax - AMin) / 90.0) {
    FDernierePosition = APosition;
    Repaint();
  }
}

// What is left is Max - position, over the pace since Min, so that a range not starting at 0 is counted right;
// nothing before the position moves past Min (no division by zero).
QString THourglass::TexteTempsRestant(TDateTime AMaintenant) const {
  if (FPosition <= FMin || FMax <= FMin) return {};
  // In 0 to 100, at 25 after 10.1 s, the 75 left take 75 * 10.1 / 25 = 30.3 s, shown as 31: whole
  // seconds plus one.
  const double restant = (FMax - FPosition) * (AMaintenant - FDebut) / (FPosition - FMin);
  return Format(QzHourglass_RS_TempsRestant, {static_cast<int32_t>(restant * SecondesParJour) + 1});
}

void THourglass::Dessiner(int32_t, int32_t AHauteur) {
  ICanvas& canevas = GetCanvasDessin();
  const int32_t H = AHauteur;
  // The drawing is a square as wide as the control is high, set at the left; the width is not
  // used.
  const TRect carre{0, 0, H, H};
  canevas.Brush.Color = CouleurCadre();
  canevas.FrameRect(carre);
  canevas.Pen.Style = TPenStyle::psClear;

  const TRect exterieur = GrossirRect(carre, -4, -4);
  canevas.Brush.Color = GrisDisque;
  canevas.Brush.Style = TBrushStyle::bsSolid;
  Ellipse(exterieur, 0, HachureSolide);
  TRect interieur = GrossirRect(exterieur, -H / 7, -H / 7);
  if (FMax > FMin) {
    const double balayage = (FPosition - FMin) * 360.0 / (FMax - FMin);
    canevas.Brush.Color = GrisSecteur;
    // One sector for each 10 degrees begun, 8 degrees wide with a gap of 2, starting at 270.
    // Halfway the sweep is 180, so k runs from 0 to 17 and 18 sectors are drawn.
    for (int32_t k = 0; 10.0 * k < balayage; ++k) {
      const double debut = 270 + 10 * k;
      canevas.Brush.Style = TBrushStyle::bsSolid;
      Pie(exterieur, PointSurEllipse(exterieur, debut + 8), PointSurEllipse(exterieur, debut),
          static_cast<float>(debut), 8, 0, HachureSolide);
    }
    canevas.Brush.Color = GrisDisque;
    canevas.Brush.Style = TBrushStyle::bsSolid;
    // Painted over the sectors, this disc leaves them visible only as a ring about a seventh of
    // the height wide.
    Ellipse(interieur, 0, HachureSolide);
  }

  TypeInfoChar glyphe =
      TypeInfoChar::CreateBasic(GlypheSablier, clWhite, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  glyphe.DetourageColor = GrisDetourage;
  glyphe.DetourageForce = true;
  TRect zoneGlyphe = GrossirRect(exterieur, -H / 3, -H / 3);
  // Moves the zone so that its top lies one character height below the top of the inner disc,
  // which leaves room for the text under the glyph.
  zoneGlyphe = DecalerRect(zoneGlyphe, 0, interieur.Top + TailleCaractere().height() - zoneGlyphe.Top);
  const TRect dessine = DessinerCaractereVornFont(canevas, zoneGlyphe, glyphe, TAlignment::taCenter,
                                                  TVerticalAlignment::taVerticalCenter, clNone);

  const QString texte = TexteTempsRestant(Horloge().Maintenant());
  if (texte.isEmpty()) return;
  // The text hangs from the bottom of the glyph as actually drawn, so the glyph has to be drawn
  // first. The band is one and a half character heights high.
  const TRect bande{exterieur.Left, dessine.Bottom, exterieur.Right,
                    dessine.Bottom + TailleCaractere().height() * 3 / 2};
  canevas.Font = Police();
  canevas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(canevas, bande, texte, 2, 0, FondTexteSablier);
}
