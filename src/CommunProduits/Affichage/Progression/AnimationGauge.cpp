/*
 * Draws one step of a progress animation into a QImage and moves the counters held in
 * TEtatAnimationGauge, so the speed of the rings and squares depends on how often a step is drawn.
 * For the kinds with frame pictures, PreparerImagesAnimation has to fill Images first, and
 * AvancerTickAnimation picks the current one before each step. DessinerEtapeAnimation clears the
 * picture, then either slides the squares or lets DessinerRond lay out the legend, draw the ring
 * or frame picture and add the captions. PositionDessin is shared by the kinds, each with its own
 * range and wrap.
 */
#include "CommunProduits/Affichage/Progression/AnimationGauge.h"

#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/RedimensionnementImage.h"
#include "Dessin/TexteCanevas.h"
#include "Plateforme/Format.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr TColor GrisCadre = CouleurRGB(0xC5C5C5);
constexpr TColor GrisNeutreClair = CouleurRGB(0xE2E2E2);
constexpr TColor Marron = CouleurRGB(0x800000);
constexpr float AngleSecteur = 20, PasSecteurs = 30, PremierSecteur = -90;
constexpr double SecondesParJour = 86400.0;

bool AvecImages(TProgressionAnimation AType) { return NombreImagesAnimation(AType) > 0; }

bool EstCarre(TProgressionAnimation AType) {
  switch (AType) {
    case TProgressionAnimation::atRotate:
    case TProgressionAnimation::atAlternate:
    case TProgressionAnimation::atSpeedVariation:
    case TProgressionAnimation::atComboPapillon:
    case TProgressionAnimation::atComboAbeille: return true;
    default: return false;
  }
}

// The side of the square frame picture in an available height.
int32_t CoteImage(int32_t AHauteur) {
  // The side of the square inscribed in a circle whose diameter is about 5/7 of the height: 140
  // leaves 100, and 100 * 0.707 gives 70. The lower bound of 1 keeps the picture size valid in a
  // very low gauge.
  return std::max(1, static_cast<int32_t>(std::cos(M_PI / 4) * (AHauteur - (2 * AHauteur) / 7)));
}

void PoliceImages(TPoliceCanevas& APolice) {
  InitialiserPoliceDefaut(&APolice);
  APolice.SetSize(12);
}

// R squared to its height and centred where it was.
TRect Carrer(const TRect& R) {
  // The height decides alone: a rectangle 100 wide and 60 high from x = 0 becomes 20 to 80. One
  // narrower than it is high gives a square that overhangs on both sides.
  const int32_t cote = R.Height();
  const int32_t gauche = R.Left + (R.Width() - cote) / 2;
  return TRect{gauche, R.Top, gauche + cote, R.Bottom};
}

void Secteur(ICanvas& ACanvas, const TRect& R, float ADebut, TColor ACouleur) {
  ACanvas.Brush.Color = ACouleur;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  FillPieGP(ACanvas, R, ADebut, AngleSecteur, 0, HachureSolide);
}

void Disque(ICanvas& ACanvas, const TRect& R, TColor ACouleur) {
  ACanvas.Brush.Color = ACouleur;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  FillEllipseGP(ACanvas, R, 0, HachureSolide);
}

int32_t EpaisseurAnneau(const TRect& R) { return std::max(ScaleDPI(4), R.Height() / 12); }

// The arc goes through three phases. Below 90 it grows from -90; from 90 to 359 it is a quarter
// turn whose start moves on with p; from 360 its start still moves but its end stays at p - 180 +
// 450 - p = 270, the direction it began from, so it shrinks to nothing before the cycle restarts.
void DessinerAnneauVariable(ICanvas& ACanvas, const TRect& R, TEtatAnimationGauge& AEtat) {
  const int32_t p = AEtat.PositionDessin;
  ACanvas.Brush.Color = AEtat.JeuCouleur.CouleurSombre;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  if (p < 90)
    FillPieGP(ACanvas, R, -90, static_cast<float>(p), 0, HachureSolide);
  else if (p < 360)
    FillPieGP(ACanvas, R, static_cast<float>(p - 180), 90, 0, HachureSolide);
  else
    FillPieGP(ACanvas, R, static_cast<float>(p - 180), static_cast<float>(450 - p), 0, HachureSolide);
  const int32_t retrait = EpaisseurAnneau(R) / 2;
  // Covering the middle with the background turns the filled sector into a ring, so this disc must
  // come after the sector and before anything shown inside the ring.
  Disque(ACanvas, GrossirRect(R, -retrait, -retrait), AEtat.CouleurFond);
  // The middle phase moves twice as fast as the growing and shrinking ones. The wrap is tested
  // after the step, so a cycle begun at 0 ends at 448, where the sweep is still 2 degrees, and
  // does not reach a negative sweep.
  AEtat.PositionDessin += (p >= 90 && p < 360) ? 8 : 4;
  if (AEtat.PositionDessin > 450) AEtat.PositionDessin = 0;
}

// The progress seen by the turning ring: the value with a percentage, else the draw position.
double AngleProgression(const TEtatAnimationGauge& AEtat) {
  const double p = AEtat.Captions.Contient(TProgressCaption::pcPerCent) ? AEtat.Valeur : AEtat.PositionDessin;
  // Scales the range to a full turn: 50 in 0 to 100 gives 180, then 90 once the start is moved to
  // -90. Without a real range p is taken as degrees, which also avoids dividing by zero.
  const double f = AEtat.Min < AEtat.Max ? (p - AEtat.Min) * 360.0 / (AEtat.Max - AEtat.Min) : p;
  return f - 90;
}

void DessinerRotation(ICanvas& ACanvas, const TRect& R, TEtatAnimationGauge& AEtat) {
  const double f = AngleProgression(AEtat);
  const TColor sombre = AEtat.JeuCouleur.CouleurSombre;
  if (AEtat.Captions.Contient(TProgressCaption::pcPerCent)) {
    // The angle carries over between the loops: with f = 90 the first stops at 90 and the second
    // paints the light sectors from there on. This branch leaves PositionDessin alone, because the
    // value alone turns the ring.
    float a = PremierSecteur;
    for (; a < f && a <= 270; a += PasSecteurs) Secteur(ACanvas, R, a, sombre);
    for (; a <= 270; a += PasSecteurs) Secteur(ACanvas, R, a, GrisNeutreClair);
    return;
  }
  for (float a = PremierSecteur; a <= 270; a += PasSecteurs) Secteur(ACanvas, R, a, GrisNeutreClair);
  const int32_t t = static_cast<int32_t>(f);
  // The remainder takes the sign of t, so l is rounded towards zero to a sector start: 100 gives
  // 90 and -85 gives -60. The sector at l and the next one are painted dark over the light ring.
  const int32_t l = t - t % 30;
  Secteur(ACanvas, R, static_cast<float>(l), sombre);
  Secteur(ACanvas, R, static_cast<float>(l + 30), sombre);
  AEtat.PositionDessin += 2;
  if (AEtat.PositionDessin > 360) AEtat.PositionDessin = 0;
}

void DessinerAlternance(ICanvas& ACanvas, const TRect& R, TEtatAnimationGauge& AEtat) {
  // From -90 to 330 there are 15 sectors, an odd number, so Etat2 ends up inverted and the colours
  // swap at the next step. The last three fall on the first three, 12 places further on, and an
  // even distance gives them the same colour.
  for (float a = PremierSecteur; a <= 330; a += PasSecteurs) {
    const bool avant = AEtat.Etat2;
    AEtat.Etat2 = !AEtat.Etat2;
    Secteur(ACanvas, R, a, avant ? AEtat.JeuCouleur.CouleurSombre : AEtat.JeuCouleur.CouleurClaire);
  }
  // The position does not affect the colours above; it is kept moving because the captions read it
  // as the progress when no percentage is asked for.
  AEtat.PositionDessin += 2;
  if (AEtat.PositionDessin > 360) AEtat.PositionDessin = 0;
}

void DessinerTroisCarres(ICanvas& ACanvas, const QSize& ATaille, TEtatAnimationGauge& AEtat) {
  const TRect tout{0, 0, ATaille.width(), ATaille.height()};
  ACanvas.Brush.Color = GrisCadre;
  ACanvas.FrameRect(tout);
  const TRect interieur = GrossirRect(tout, -2, -2);
  const int32_t cote = std::max(0, interieur.Height());
  const int32_t bande = ScaleDPI(2);
  ACanvas.Pen.Color = Marron;
  ACanvas.Pen.Style = TPenStyle::psSolid;
  ACanvas.Pen.Width = 1;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t x = AEtat.PositionDessin + i * (cote + 2);
    ACanvas.Brush.Color = CouleurRouge(false);
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Rectangle(x, interieur.Top, x + cote, interieur.Top + cote);
    ACanvas.Brush.Color = CouleurRouge(true);
    // The strip along the top is cut at the inner bottom edge, so that in a very low gauge it does
    // not run over the frame.
    ACanvas.FillRect(TRect{x + 1, interieur.Top + 1, x + cote - 1, std::min(interieur.Top + 1 + bande, interieur.Bottom - 1)});
  }
  AEtat.PositionDessin += 2;
  // Once the first square has left on the right, the row starts again on the left with only its
  // last square showing. In a gauge 22 high the side is 18 and the restart is at -54, which puts
  // the third square from -14 to 4.
  if (AEtat.PositionDessin >= ATaille.width()) AEtat.PositionDessin = -3 * cote;
}

// Returns null when the index has no picture, which includes an empty Images. DessinerRond treats
// that differently from a picture that exists but is null: the first still lets the ring be drawn,
// the second stops the drawing.
const QImage* ImageCourante(const TEtatAnimationGauge& AEtat) {
  if (AEtat.IndexImage < 0 || AEtat.IndexImage >= static_cast<int32_t>(AEtat.Images.size())) return nullptr;
  return &AEtat.Images[static_cast<size_t>(AEtat.IndexImage)];
}

void DessinerCaptions(ICanvas& ACanvas, TRect R, const TEtatAnimationGauge& AEtat, TDateTime AMaintenant) {
  const QString texte = TexteCaptionsAnimation(AEtat, AMaintenant);
  if (texte.isEmpty()) return;
  const int32_t lignes = static_cast<int32_t>(texte.count(u'\n')) + 1;
  ACanvas.Font.Style = TFontStyles{TFontStyle::fsBold};
  ACanvas.Font.Color = AEtat.JeuCouleur.CouleurSombre;
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  if (AEtat.Type == TProgressionAnimation::atCarreTalmeo) {
    const int32_t hauteur = std::max(1, R.Height() / 2);
    ACanvas.Font.Height = hauteur;
    const QSize image = TailleImageAnimation(AEtat.Type, QSize(R.Width(), R.Height()), false);
    // The cube sequence has its caption to the right of the picture, in the lower half. The
    // picture size is computed again here with the same rule that placed the picture, so both must
    // change together.
    const TRect zone{R.Left + image.width() + hauteur / 2, R.Bottom - hauteur, R.Right, R.Bottom};
    DessinerTexteDansRect(ACanvas, zone, texte, 0, TFontStyles{TFontStyle::fsBold}, 0, clNone);
    return;
  }
  const int32_t anneau = EpaisseurAnneau(R);
  // The text has to fit between the frame picture and the ring, so the free height is halved, then
  // shared by the lines. With R 168 high and a ring of 14, the picture side is 84 and (168 - 14 -
  // 84) / 2 leaves 35 for one line, or 17 for each of two.
  const int32_t hauteur = std::max(1, (R.Height() - anneau - CoteImage(R.Height())) / 2 / lignes);
  ACanvas.Font.Height = hauteur;
  R.Top = R.Bottom - anneau - hauteur - 2;
  DessinerTexteAligne(ACanvas, R, texte, 2, 5, clWhite);
}

void DessinerRond(ICanvas& ACanvas, const QSize& ATaille, TEtatAnimationGauge& AEtat, TDateTime AMaintenant) {
  TRect R{1, 1, ATaille.width() - 1, ATaille.height() - 1};
  const bool carre = EstCarre(AEtat.Type);
  if (carre) R = Carrer(R);
  if (!AEtat.Legende.isEmpty()) {
    const int32_t hauteurTexte = ACanvas.TextHeight(QStringLiteral("0"));
    // The legend takes three text heights, and is left out when that is more than half the
    // picture. At 168 high, a text height of 20 reserves 60 and the ring gets 11 to 107; a text
    // height of 30 would need 90, over the limit of 84, so no legend is drawn.
    if (3 * hauteurTexte <= ATaille.height() / 2) {
      const TRect bande{1, ATaille.height() - 1 - 3 * hauteurTexte, ATaille.width() - 1, ATaille.height() - 1};
      ACanvas.Font.Color = AEtat.JeuCouleur.CouleurSombre;
      ACanvas.Brush.Style = TBrushStyle::bsClear;
      DessinerTexteAligne(ACanvas, bande, AEtat.Legende, 2, 0, clNone);
      R = TRect{1, 1 + hauteurTexte / 2, ATaille.width() - 1, bande.Top};
      // The rectangle was rebuilt at full width, so the kinds that need a circle have to be
      // squared again.
      if (carre) R = Carrer(R);
    }
  }
  const QImage* image = ImageCourante(AEtat);
  // Leaves before any drawing function runs, so PositionDessin does not move either.
  if (AvecImages(AEtat.Type) && image != nullptr && image->isNull()) return;
  switch (AEtat.Type) {
    case TProgressionAnimation::atAlternate: DessinerAlternance(ACanvas, R, AEtat); break;
    case TProgressionAnimation::atSpeedVariation: DessinerAnneauVariable(ACanvas, R, AEtat); break;
    case TProgressionAnimation::atComboPapillon:
    case TProgressionAnimation::atComboAbeille:
      DessinerAnneauVariable(ACanvas, R, AEtat);
      if (image != nullptr) DessinerImageAlignee(ACanvas, R, *image, 2, 2);
      break;
    case TProgressionAnimation::atCarreTalmeo:
      if (image != nullptr) DessinerImageAlignee(ACanvas, R, *image, 0, 2);
      break;
    case TProgressionAnimation::atRotate: DessinerRotation(ACanvas, R, AEtat); break;
    case TProgressionAnimation::at3CarresAdmin: break;
  }
  // These two kinds paint whole sectors; the disc hollows them into a ring. It has to precede the
  // captions, which it could otherwise cover.
  if (AEtat.Type == TProgressionAnimation::atRotate || AEtat.Type == TProgressionAnimation::atAlternate) {
    const int32_t retrait = R.Height() / 5;
    Disque(ACanvas, GrossirRect(R, -retrait, -retrait), AEtat.CouleurFond);
  }
  if (!AEtat.Captions.EstVide()) DessinerCaptions(ACanvas, R, AEtat, AMaintenant);
}

}  // namespace

int32_t PeriodeAnimationMs(TProgressionAnimation AType) {
  switch (AType) {
    case TProgressionAnimation::at3CarresAdmin:
    case TProgressionAnimation::atRotate: return 20;
    case TProgressionAnimation::atAlternate: return 200;
    default: return 10;
  }
}

// Together with PeriodeAnimationMs this sets the length of a sequence: 5 steps of 10 ms for 10
// pictures make 500 ms, and 2 steps of 10 ms for the 26 cube pictures make 520 ms.
int32_t TicksParImage(TProgressionAnimation AType) { return AType == TProgressionAnimation::atCarreTalmeo ? 2 : 5; }

int32_t NombreImagesAnimation(TProgressionAnimation AType) {
  switch (AType) {
    case TProgressionAnimation::atComboPapillon:
    case TProgressionAnimation::atComboAbeille: return 10;
    case TProgressionAnimation::atCarreTalmeo: return 26;
    default: return 0;
  }
}

// The index is written with at least two digits, so 3 ends the name with 03. A kind without
// pictures gets a cube name too, so callers check NombreImagesAnimation first.
QString NomImageAnimation(TProgressionAnimation AType, int32_t AIndex) {
  const char16_t* modele = AType == TProgressionAnimation::atComboPapillon ? u"LoaderSequencePap%.2d"
                           : AType == TProgressionAnimation::atComboAbeille ? u"LoaderSequenceAb%.2d"
                                                                             : u"LoaderSequenceCube%.2d";
  return Format(QStringView(modele), {AIndex});
}

QSize TailleImageAnimation(TProgressionAnimation AType, const QSize& ATaille, bool AAvecLegende) {
  const int32_t W = ATaille.width(), H = ATaille.height();
  if (AType == TProgressionAnimation::atCarreTalmeo) {
    // The cube picture is twice as wide as high and takes four fifths of the usable width: in 400
    // by 100 the width is limited to 200, and the result is 160 by 80.
    const int32_t w = H < W / 2 ? 2 * H : W;
    const int32_t c = (w - w / 5) / 2;
    return QSize(std::max(1, 2 * c), std::max(1, c));
  }
  int32_t disponible = H;
  if (AAvecLegende) {
    TCanvasCapture mesure;
    PoliceImages(mesure.Font);
    const int32_t limite = std::max(1, H / 6);
    // The font is capped at a sixth of the height so that the three lines measured below aim at no
    // more than half of it. If they still exceed half, no room is reserved and the picture uses
    // the full height.
    if (std::abs(mesure.Font.Height) > limite) mesure.Font.Height = -limite;
    const int32_t bande = 3 * mesure.TextHeight(QStringLiteral("0"));
    if (bande <= H / 2) disponible -= bande;
  }
  const int32_t cote = CoteImage(disponible);
  return QSize(cote, cote);
}

// The pictures are opaque, scaled and already filled with CouleurFond, so they must be prepared
// again when the kind, the size, the background or the presence of captions changes. IndexImage
// and Tick are not reset here; the caller does that.
void PreparerImagesAnimation(TEtatAnimationGauge& AEtat, const QSize& ATaille) {
  AEtat.Images.clear();
  const int32_t nombre = NombreImagesAnimation(AEtat.Type);
  if (nombre == 0) return;
  const QSize taille = TailleImageAnimation(AEtat.Type, ATaille, !AEtat.Captions.EstVide());
  AEtat.Images.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) {
    QImage image(taille, QImage::Format_RGB32);
    image.fill(TColorVersQColor(AEtat.CouleurFond));
    TCanvasPeintre canevas(image);
    PoliceImages(canevas.Font);
    TQzPngImage png;
    bool lue = false;
    try {
      png.LoadFromResourceNameNoDPI(NomImageAnimation(AEtat.Type, i));
      lue = !png.Empty();
    } catch (const Exception&) {
      lue = false;  // a missing or unreadable picture shows the fallback glyph
    }
    // A picture is added to the list whether it was read or replaced by the glyph, so one failed
    // resource does not shift the others.
    if (lue) {
      QImage source = png.Image();
      RedimensionnerImage(source, taille.width(), taille.height(), Qt::SmoothTransformation);
      canevas.Draw(0, 0, source);
    } else {
      const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(GlypheImageAnimationManquante, CouleurImageAnimationManquante,
                                                            TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
      DessinerCaractereVornFont(canevas, TRect{0, 0, taille.width(), taille.height()}, glyphe, TAlignment::taCenter,
                                TVerticalAlignment::taVerticalCenter, clNone);
    }
    AEtat.Images.push_back(std::move(image));
  }
}

void AvancerTickAnimation(TEtatAnimationGauge& AEtat) {
  // With 5 ticks per picture, four calls only count and the fifth moves on. When Images is empty
  // the index comes straight back to 0.
  if (++AEtat.Tick < TicksParImage(AEtat.Type)) return;
  AEtat.Tick = 0;
  const int32_t nombre = static_cast<int32_t>(AEtat.Images.size());
  if (++AEtat.IndexImage >= nombre) AEtat.IndexImage = 0;
}

QString TexteCaptionsAnimation(const TEtatAnimationGauge& AEtat, TDateTime AMaintenant) {
  QString texte;
  const bool pourcent = AEtat.Captions.Contient(TProgressCaption::pcPerCent);
  const double p = pourcent ? AEtat.Valeur : AEtat.PositionDessin;
  // Needs a start time and some progress, as the estimate divides by p - Min.
  if (AEtat.Captions.Contient(TProgressCaption::pcElapsed) && AEtat.Debut != 0 && p - AEtat.Min > 0) {
    const double ecoule = AMaintenant - AEtat.Debut;
    // Assumes a constant pace: in 0 to 100, at 25 after 10.3 s, the total is 41.2 s and the line
    // reads 11/42 s, as both are cut to whole seconds plus one.
    const double total = (static_cast<double>(AEtat.Max) - AEtat.Min) * ecoule / (p - AEtat.Min);
    texte = Format(QzGaugeInfinie_RS_Ecoule_DD, {static_cast<int32_t>(ecoule * SecondesParJour) + 1,
                                                 static_cast<int32_t>(total * SecondesParJour) + 1}) +
            QStringLiteral("\r\n");
  }
  if (AEtat.Min < AEtat.Max && AEtat.Min < AEtat.Valeur) {
    if (pourcent) {
      const double part = (static_cast<double>(AEtat.Valeur) - AEtat.Min) * 100.0 / (static_cast<double>(AEtat.Max) - AEtat.Min);
      // Progress that has begun shows at least 1: 3 out of 1000 is 0.3 percent and gives 01%. The
      // percentage takes precedence over the value and maximum.
      texte += Format(QzGaugeInfinie_RS_Pourcentage_D, {static_cast<int32_t>(std::max(1.0, part))});
    } else if (AEtat.Captions.Contient(TProgressCaption::pcMinMax)) {
      texte += Format(QzGaugeInfinie_RS_MinMax_DD, {AEtat.Valeur, AEtat.Max});
    }
  }
  // The elapsed line may stand alone; its line break must go, because DessinerCaptions counts the
  // breaks to divide the height.
  if (texte.endsWith(QStringLiteral("\r\n"))) texte.chop(2);
  return texte;
}

void DessinerEtapeAnimation(QImage& APicture, TEtatAnimationGauge& AEtat, TDateTime AMaintenant) {
  if (APicture.isNull()) return;
  APicture.fill(TColorVersQColor(AEtat.CouleurFond));
  TCanvasPeintre canevas(APicture);
  InitialiserPoliceDefaut(&canevas.Font);
  // DessinerRond measures the legend with this font, so it has to be set before that call.
  canevas.Font.SetSize(12);
  const QSize taille = APicture.size();
  if (AEtat.Type == TProgressionAnimation::at3CarresAdmin) {
    DessinerTroisCarres(canevas, taille, AEtat);
    return;
  }
  if (!AEtat.Captions.EstVide()) {
    canevas.Brush.Color = GrisCadre;
    canevas.FrameRect(TRect{0, 0, taille.width(), taille.height()});
  }
  DessinerRond(canevas, taille, AEtat, AMaintenant);
}
