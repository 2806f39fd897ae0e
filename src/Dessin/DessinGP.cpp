/*
 * Draws shapes on an ICanvas by building a QPainterPath and handing it to DessinerChemin. StyloGP,
 * PinceauGP and CouleurGP turn the canvas pen and brush into Qt ones. The basic shape functions,
 * RectangleDemiArrondiGP apart, leave out the fill for a clear brush and the outline for a clear
 * pen. RectGPInterieur moves many outlines inwards so that the stroke stays in the rectangle. The
 * check box, radio button and switch take their colours from CouleursCoche, and DessinerForme
 * measures, fits and draws a text inside a shape.
 */
#include "Dessin/DessinGP.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Half to even, as the rounding of the drawing code's numbers.
int32_t Arrondi(double v) { return static_cast<int32_t>(std::lrint(v)); }

// The shape functions have to ask for clear styles themselves: StyloGP gives a solid line for
// psClear, and PinceauGP reads only the colours.
bool PinceauClair(const ICanvas& c) { return c.Brush.Style == TBrushStyle::bsClear; }
bool StyloClair(const ICanvas& c) { return c.Pen.Style == TPenStyle::psClear; }

// Whether pixel (x, y) of an 8 × 8 hatch tile is in the foreground.
bool PointHachure(uint8_t style, int x, int y) {
  // Each pattern repeats every 4 or 8 pixels, so tiles of 8 join without a seam. The + 8 in the
  // diagonals keeps the remainder from being negative when y is greater than x. The dark pattern
  // sets half the pixels, (0, 0) and (1, 0) but not (2, 0) or (3, 0); the default sets a quarter.
  switch (style) {
    case 0: return y % 8 == 0;                                  // horizontal
    case 1: return x % 8 == 0;                                  // vertical
    case 2: return (x - y + 8) % 8 == 0;                        // forward diagonal
    case 3: return (x + y) % 8 == 7;                            // backward diagonal
    case 4: return x % 8 == 0 || y % 8 == 0;                    // cross
    case 5: return (x - y + 8) % 8 == 0 || (x + y) % 8 == 7;    // diagonal cross
    case HachureDiagonaleMonteeFoncee: return (x + y) % 4 < 2;  // dark upward diagonal
    default: return (x + y) % 4 == 0;
  }
}

QPainterPath CheminPilule(const QRectF& r) {
  // Each end is half a circle as wide as the shape is high: 40 by 10 gives circles in boxes at x =
  // 0 and x = 30. The angles here are Qt's, counterclockwise: the left end goes from top to
  // bottom, arcTo adds the lower edge by itself, the right end climbs, and closing gives the upper
  // edge.
  const double d = r.height();
  QPainterPath chemin;
  const QRectF gauche(r.left(), r.top(), d, d), droite(r.right() - d, r.top(), d, d);
  chemin.arcMoveTo(gauche, 90);
  chemin.arcTo(gauche, 90, 180);
  chemin.arcTo(droite, -90, 180);
  chemin.closeSubpath();
  return chemin;
}

// The corner arc of a rounded shape: start and sweep in the drawing code's clockwise degrees.
void Arc(QPainterPath& chemin, const QRectF& r, double debut, double balayage) { chemin.arcTo(r, -debut, -balayage); }

QBrush BrosseSolide(const ICanvas& c, uint8_t alpha) { return QBrush(CouleurGP(c.Brush.Color, alpha)); }

QPen StyloOuRien(const ICanvas& c) { return StyloClair(c) ? QPen(Qt::NoPen) : StyloGP(c.Pen); }

}  // namespace

QColor CouleurGP(TColor ACouleur, uint8_t AAlpha) {
  QColor c = TColorVersQColor(CouleurSystemeVersRGB(ACouleur));
  if (!c.isValid()) return c;
  // An alpha of 0 means opaque, so callers pass 0 for a plain colour and cannot ask for a fully
  // transparent one.
  c.setAlpha(AAlpha == 0 ? 255 : AAlpha);
  return c;
}

QPen StyloGP(const TStyloCanevas& APen) {
  // Qt draws a pen of width 0 one device pixel wide at any scale, so the width is held to 1 or
  // more.
  QPen stylo(CouleurGP(APen.Color, 0), std::max(1, APen.Width));
  switch (APen.Style) {
    case TPenStyle::psDash: stylo.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot: stylo.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: stylo.setStyle(Qt::DashDotLine); break;
    case TPenStyle::psDashDotDot: stylo.setStyle(Qt::DashDotDotLine); break;
    case TPenStyle::psUserStyle: stylo.setStyle(Qt::CustomDashLine); stylo.setDashPattern({1, 1}); break;
    default: stylo.setStyle(Qt::SolidLine); break;
  }
  return stylo;
}

QBrush PinceauGP(const ICanvas& ACanvas, uint8_t AHatchStyle, uint8_t AAlpha) {
  const QColor fond = CouleurGP(ACanvas.Brush.Color, AAlpha);
  if (AHatchStyle >= HachureSolide) return QBrush(fond);
  // The hatch lines take the pen colour and are opaque; AAlpha acts on the ground between them
  // alone.
  const QColor trait = CouleurGP(ACanvas.Pen.Color, 0);
  QImage motif(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) motif.setPixelColor(x, y, PointHachure(AHatchStyle, x, y) ? trait : fond);
  return QBrush(motif);
}

QRectF RectGPInterieur(const ICanvas& ACanvas, const TRect& ARect) {
  const int32_t l = std::max(1, ACanvas.Pen.Width);
  // Half the pen width rounded up: widths 1 and 2 give 1, 3 gives 2. A box from 0 to 10 with a pen
  // of 1 becomes 1 to 9, and the stroke, centred on the path, spreads to 0.5 and 9.5.
  const int32_t i = l / 2 + l % 2;
  return QRectF(ARect.Left + i, ARect.Top + i, ARect.Width() - 2 * i, ARect.Height() - 2 * i);
}

QRectF RectGP(const TRect& ARect) { return QRectF(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()); }

TRect RectDepuisGP(const QRectF& ARect) {
  // Rounds the four edges and not the size, so two rectangles that share an edge still share it.
  // Halves go to the even number: 2.5 gives 2, 3.5 gives 4.
  return TRect{Arrondi(ARect.left()), Arrondi(ARect.top()), Arrondi(ARect.right()), Arrondi(ARect.bottom())};
}

void PolylineGP(ICanvas& ACanvas, const QList<QPoint>& APoints) {
  // The line is not closed here: a caller that wants a closed outline repeats the first point, as
  // PointsPolygoneRegulier does.
  if (APoints.size() < 2 || StyloClair(ACanvas)) return;
  QPainterPath chemin;
  chemin.addPolygon(QPolygonF(QPolygon(APoints)));
  ACanvas.DessinerChemin(chemin, Qt::NoBrush, StyloGP(ACanvas.Pen));
}

void PolygonGP(ICanvas& ACanvas, const QList<QPoint>& APoints, uint8_t AAlpha, uint8_t AHatchStyle) {
  if (APoints.size() < 3 || PinceauClair(ACanvas)) return;
  QPainterPath chemin;
  chemin.addPolygon(QPolygonF(QPolygon(APoints)));
  chemin.closeSubpath();
  ACanvas.DessinerChemin(chemin, PinceauGP(ACanvas, AHatchStyle, AAlpha), Qt::NoPen);
}

void FillPieGP(ICanvas& ACanvas, const TRect& ARect, float AStartAngle, float ASweepAngle, uint8_t AAlpha,
               uint8_t AHatchStyle) {
  if (PinceauClair(ACanvas)) return;
  const QRectF r = RectGP(ARect);
  // Starting at the centre makes arcTo draw the first radius; closing the path draws the second.
  // Angles run clockwise from three o'clock, so a start of 0 and a sweep of 90 fill the lower
  // right quarter.
  QPainterPath chemin(r.center());
  Arc(chemin, r, AStartAngle, ASweepAngle);
  chemin.closeSubpath();
  ACanvas.DessinerChemin(chemin, PinceauGP(ACanvas, AHatchStyle, AAlpha), Qt::NoPen);
}

void ArcGP(ICanvas& ACanvas, const TRect& ARect, float AStartAngle, float ASweepAngle) {
  if (StyloClair(ACanvas)) return;
  const QRectF r = RectGPInterieur(ACanvas, ARect);
  QPainterPath chemin;
  // Without this move, arcTo would join the arc to the path's origin with a line. The sign is the
  // one Arc applies.
  chemin.arcMoveTo(r, -AStartAngle);
  Arc(chemin, r, AStartAngle, ASweepAngle);
  ACanvas.DessinerChemin(chemin, Qt::NoBrush, StyloGP(ACanvas.Pen));
}

void PieGP(ICanvas& ACanvas, const TRect& ARect, float AStartAngle, float ASweepAngle) {
  if (StyloClair(ACanvas)) return;
  const QRectF r = RectGPInterieur(ACanvas, ARect);
  QPainterPath chemin(r.center());
  Arc(chemin, r, AStartAngle, ASweepAngle);
  chemin.closeSubpath();
  ACanvas.DessinerChemin(chemin, Qt::NoBrush, StyloGP(ACanvas.Pen));
}

void FillEllipseGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHatchStyle) {
  if (PinceauClair(ACanvas)) return;
  QPainterPath chemin;
  chemin.addEllipse(RectGP(ARect));
  ACanvas.DessinerChemin(chemin, PinceauGP(ACanvas, AHatchStyle, AAlpha), Qt::NoPen);
}

void EllipseGP(ICanvas& ACanvas, const TRect& ARect) {
  if (StyloClair(ACanvas)) return;
  QPainterPath chemin;
  chemin.addEllipse(RectGPInterieur(ACanvas, ARect));
  ACanvas.DessinerChemin(chemin, Qt::NoBrush, StyloGP(ACanvas.Pen));
}

void LineGP(ICanvas& ACanvas, const QPoint& AFrom, const QPoint& ATo) {
  if (StyloClair(ACanvas)) return;
  // Without the half-pixel offset, a coordinate names the centre of a pixel.
  QPainterPath chemin(QPointF(AFrom) + QPointF(0.5, 0.5));
  chemin.lineTo(QPointF(ATo) + QPointF(0.5, 0.5));
  ACanvas.DessinerChemin(chemin, Qt::NoBrush, StyloGP(ACanvas.Pen));
}

void RectangleGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHatchStyle) {
  if (!PinceauClair(ACanvas)) {
    QPainterPath fond;
    fond.addRect(RectGP(ARect));
    ACanvas.DessinerChemin(fond, PinceauGP(ACanvas, AHatchStyle, AAlpha), Qt::NoPen);
  }
  if (!StyloClair(ACanvas)) {
    const QRectF r = RectGPInterieur(ACanvas, ARect);
    // With an odd width the inset leaves the path on whole coordinates, where the stroke covers
    // pixels by halves; moving it back by 0.5 puts it on whole ones. With a pen of 1 and a box
    // starting at 0, the left edge goes from 1 to 0.5 and covers the pixel from 0 to 1.
    const double d = ACanvas.Pen.Width % 2 ? 0.5 : 0.0;
    QPainterPath cadre;
    cadre.addRect(r.adjusted(-d, -d, -d, -d));
    ACanvas.DessinerChemin(cadre, Qt::NoBrush, StyloGP(ACanvas.Pen));
  }
}

void PiluleGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha) {
  if (PinceauClair(ACanvas) && StyloClair(ACanvas)) return;
  // One path serves fill and outline, so the fill is inset by the pen width as well, even with a
  // clear pen.
  const QPainterPath chemin = CheminPilule(RectGPInterieur(ACanvas, ARect));
  ACanvas.DessinerChemin(chemin, PinceauClair(ACanvas) ? QBrush(Qt::NoBrush) : BrosseSolide(ACanvas, AAlpha),
                         StyloOuRien(ACanvas));
}

namespace {
QPainterPath CheminArrondi(const TRect& r, double d) {
  QPainterPath chemin;
  // d is the side of each corner's box, so the curve has a radius of d / 2. The right and bottom
  // boxes end one short of the edge: with 0 to 20 and d = 6, the right one runs from 13 to 19. The
  // arcs go clockwise from the left side, and arcTo joins them with the straight edges.
  chemin.arcMoveTo(QRectF(r.Left, r.Top, d, d), -180);
  Arc(chemin, QRectF(r.Left, r.Top, d, d), 180, 90);
  Arc(chemin, QRectF(r.Right - d - 1, r.Top, d, d), 270, 90);
  Arc(chemin, QRectF(r.Right - d - 1, r.Bottom - d - 1, d, d), 0, 90);
  Arc(chemin, QRectF(r.Left, r.Bottom - d - 1, d, d), 90, 90);
  chemin.closeSubpath();
  return chemin;
}
}  // namespace

void RoundRectGP(ICanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int32_t ARayon) {
  const double d = ScaleDPI(ARayon);
  if (!PinceauClair(ACanvas)) ACanvas.DessinerChemin(CheminArrondi(ARect, d), BrosseSolide(ACanvas, AAlpha), Qt::NoPen);
  if (StyloClair(ACanvas)) return;
  TStyloCanevas fin = ACanvas.Pen;
  fin.Width = 1;
  const QPen stylo = StyloGP(fin);
  TRect r = ARect;
  ACanvas.DessinerChemin(CheminArrondi(r, d), Qt::NoBrush, stylo);
  // A thick outline is built inwards from thin ones. Each step draws once after moving the sides
  // and once after moving top and bottom, so the rings lie closer together along the curves; a
  // width of 3 draws five outlines in all.
  for (int32_t i = 1; i < ACanvas.Pen.Width; ++i) {
    r.Left += 1;
    r.Right -= 1;
    ACanvas.DessinerChemin(CheminArrondi(r, d), Qt::NoBrush, stylo);
    r.Top += 1;
    r.Bottom -= 1;
    ACanvas.DessinerChemin(CheminArrondi(r, d), Qt::NoBrush, stylo);
  }
}

void RectangleDemiArrondiGP(ICanvas& ACanvas, const TRect& ARect, uint8_t ACote, int32_t ARayon, uint8_t AAlpha) {
  const double d = ScaleDPI(ARayon);
  const TRect& r = ARect;
  // The corner boxes are those of CheminArrondi. ACote says which side has its two corners
  // rounded: 0 top, 1 right, 2 bottom, 3 left; another value draws nothing. The fill takes the
  // brush colour whatever its style, and there is no outline.
  const QRectF hg(r.Left, r.Top, d, d), hd(r.Right - d - 1, r.Top, d, d), bd(r.Right - d - 1, r.Bottom - d - 1, d, d),
      bg(r.Left, r.Bottom - d - 1, d, d);
  QPainterPath chemin;
  switch (ACote) {
    case 0:
      chemin.arcMoveTo(hg, -180);
      Arc(chemin, hg, 180, 90);
      Arc(chemin, hd, 270, 90);
      chemin.lineTo(r.Right - 1, r.Bottom);
      chemin.lineTo(r.Left, r.Bottom);
      break;
    case 1:
      chemin.moveTo(r.Left, r.Top);
      Arc(chemin, hd, 270, 90);
      Arc(chemin, bd, 0, 90);
      chemin.lineTo(r.Left, r.Bottom);
      chemin.lineTo(r.Left, r.Top);
      break;
    case 2:
      chemin.moveTo(r.Left, r.Top);
      chemin.lineTo(r.Right - 1, r.Top);
      Arc(chemin, bd, 0, 90);
      Arc(chemin, bg, 90, 90);
      break;
    case 3:
      chemin.arcMoveTo(bg, -90);
      Arc(chemin, bg, 90, 90);
      Arc(chemin, hg, 180, 90);
      chemin.lineTo(r.Right - 1, r.Top);
      chemin.lineTo(r.Right - 1, r.Bottom);
      break;
    default: return;
  }
  chemin.closeSubpath();
  ACanvas.DessinerChemin(chemin, BrosseSolide(ACanvas, AAlpha), Qt::NoPen);
}

TRect DessinerEtiquetteGP(ICanvas& ACanvas, const QPoint& APoint, int32_t ALargeurMax, const QString& AText,
                          uint8_t ACote, TColor ACouleurFond, TColor ACouleurBord) {
  int32_t h = static_cast<int32_t>(std::trunc(ACanvas.TextHeight(AText) * 1.2));
  // An odd height gives a middle row, which lies on APoint: a text 14 high gives 16, then 17, from
  // 8 rows above the point to 8 below. i is then even, so i / 2 loses nothing.
  if (EstPair(h)) ++h;
  const int32_t i = h - 1;
  int32_t w = 2 * h + ACanvas.TextWidth(AText) - 2;
  if (ALargeurMax > 0) w = std::min(w, ALargeurMax);
  const int32_t haut = APoint.y() - h / 2;
  const TRect etiquette = ACote == 1 ? TRect{APoint.x() - w, haut, APoint.x(), haut + h}
                                     : TRect{APoint.x(), haut, APoint.x() + w, haut + h};
  // The outline is one pixel wide: the shape lies in the tag's rectangle moved in by 1.
  const QRectF r(etiquette.Left + 1, etiquette.Top + 1, etiquette.Width() - 2, etiquette.Height() - 2);
  const double gauche = r.left(), dessus = r.top(), droite = r.left() + r.width(), dessous = r.top() + r.height();
  QPainterPath chemin;
  if (ACote == 1) {
    // The round end sits in a box of side i that starts 1 above r, because r is only i - 1 high.
    // The arc goes from the top over the left to the bottom, then the lines make the tip on the
    // right, at the point.
    const QRectF bout(gauche, dessus - 1, i, i);
    chemin.arcMoveTo(bout, 90);
    Arc(chemin, bout, -90, -180);
    chemin.lineTo(droite - i / 2, dessous);
    chemin.lineTo(droite, dessus + i / 2);
    chemin.lineTo(droite - i / 2, dessus - 1);
  } else {
    chemin.moveTo(gauche + i / 2, dessus - 1);
    chemin.lineTo(gauche, dessus + i / 2);
    chemin.lineTo(gauche + i / 2, dessus + r.height());
    Arc(chemin, QRectF(droite - i, dessus - 1, i, i), 90, -180);
  }
  chemin.closeSubpath();
  ACanvas.DessinerChemin(chemin, QBrush(CouleurGP(ACouleurFond, 0)), QPen(CouleurGP(ACouleurBord, 0), 1));

  TGardeCanevas garde(ACanvas);
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  const TRect texte{etiquette.Left, etiquette.Top - 1, etiquette.Right, etiquette.Bottom - 1};
  DessinerTexteAligne(ACanvas, texte, AText, AlignCentreH, OptionTexteUneLigne, clNone);
  return etiquette;
}

void DessinerBoutonPiluleGP(ICanvas& ACanvas, const TRect& ARect, const QString& AText, const QImage* AImage,
                            uint8_t APosition) {
  if (APosition > 1) return;
  const TPenStyle styloAvant = ACanvas.Pen.Style;
  const TBrushStyle pinceauAvant = ACanvas.Brush.Style;
  // The ground is drawn first without an outline. The outline follows at the end, over image and
  // text, with a clear brush so that it does not cover them.
  ACanvas.Pen.Style = TPenStyle::psClear;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  PiluleGP(ACanvas, ARect, 0);

  // The round ends are left out: a button 100 by 20 starting at 0 keeps 10 to 90 for image and
  // text.
  TRect texte{ARect.Left + ARect.Height() / 2, ARect.Top, ARect.Right - ARect.Height() / 2, ARect.Bottom};
  const int32_t marge = ScaleDPI(2);
  TRect image;
  if (CalculerRectImage(TRect{texte.Left, texte.Top + marge, texte.Right, texte.Bottom - marge}, AImage,
                        APosition == 0 ? AlignGauche : AlignDroite, AlignCentreV, image)) {
    if (APosition == 0)
      texte.Left = image.Right + ScaleDPI(3);
    else
      texte.Right = image.Left - ScaleDPI(3);
    if (image.Width() == AImage->width() && image.Height() == AImage->height())
      ACanvas.Draw(image.Left, image.Top, *AImage);
    else
      ACanvas.StretchDraw(image, *AImage);
  }
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(ACanvas, texte, AText, AlignCentreH, OptionTexteUneLigne, clNone);

  // Strokes with a solid pen whatever the style was, one unit in at each end. The caller's styles
  // come back only below, so a return added before that point would leave them changed.
  if (styloAvant != TPenStyle::psClear) {
    ACanvas.Pen.Style = TPenStyle::psSolid;
    PiluleGP(ACanvas, TRect{ARect.Left + 1, ARect.Top, ARect.Right - 1, ARect.Bottom}, 0);
  }
  ACanvas.Pen.Style = styloAvant;
  ACanvas.Brush.Style = pinceauAvant;
}

TCouleursCoche CouleursCoche(const TEtatDessinCoche& AEtat) {
  const auto& gris = NuancesGris();
  TCouleursCoche c;
  // When enabled, black on white wins over highlight, and highlight over the round shape. When
  // disabled, only Indetermine still makes a difference.
  if (AEtat.Actif) {
    c.Marque = AEtat.Indetermine ? CouleurRGB(0x999999) : CouleurRGB(0x000000);
    c.Fond = CouleurRGB(0xFFFFFF);
    c.Contour = AEtat.NoirSurBlanc     ? CouleurRGB(0x000000)
                : AEtat.EnSurbrillance ? CouleurFocus()
                : AEtat.Rond           ? gris[7]
                                       : CouleurRGB(0xB0B0B0);
  } else {
    c.Contour = gris[5];
    c.Fond = gris[2];
    c.Marque = AEtat.Indetermine ? gris[5] : gris[7];
  }
  return c;
}

void DessinerCocheGP(ICanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat) {
  AEtat.Rond = false;
  const TCouleursCoche couleurs = CouleursCoche(AEtat);
  const TColor stylo = ACanvas.Pen.Color, pinceau = ACanvas.Brush.Color;
  const int32_t s = ARect.Height();
  const TRect carre{ARect.Left, ARect.Top, ARect.Left + s, ARect.Top + s};
  ACanvas.Pen.Color = couleurs.Contour;
  ACanvas.Brush.Color = couleurs.Fond;
  ACanvas.Rectangle(carre.Left, carre.Top, carre.Right, carre.Bottom);
  // t is the thickness of the mark and the margin of the pattern, m the margin of the mark, both
  // at least 2: s = 13 gives 2 and 2, s = 20 gives 2 and 4.
  const int32_t t = std::max(2, Arrondi(s * 0.1)), m = std::max(2, Arrondi(s * 0.19));
  // The undetermined state wins over Coche. Its hatch has the outline colour on the ground colour,
  // since PinceauGP takes both from the canvas.
  if (AEtat.Indetermine) {
    const TBrushStyle style = ACanvas.Brush.Style;
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    QPainterPath motif;
    motif.addRect(QRectF(carre.Left + t, carre.Top + t, s - 2 * t - 1, s - 2 * t - 1));
    ACanvas.DessinerChemin(motif, PinceauGP(ACanvas, HachureDiagonaleMonteeFoncee, 0), Qt::NoPen);
    ACanvas.Brush.Style = style;
  } else if (AEtat.Coche) {
    // For s = 20 at the origin the mark runs (4, 10), (8, 15), (16, 4).
    QPainterPath marque(QPointF(carre.Left + m, carre.Bottom - s / 2));
    marque.lineTo(carre.Left + static_cast<int32_t>(s * 2 / 5.0), carre.Bottom - m - 1);
    marque.lineTo(carre.Right - m, carre.Top + m);
    QPen p(CouleurGP(couleurs.Marque, 0), t);
    p.setJoinStyle(Qt::MiterJoin);
    ACanvas.DessinerChemin(marque, Qt::NoBrush, p);
  }
  ACanvas.Pen.Color = stylo;
  ACanvas.Brush.Color = pinceau;
}

void DessinerRadioGP(ICanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat) {
  AEtat.Rond = true;
  const TCouleursCoche couleurs = CouleursCoche(AEtat);
  // Has to come before RectGPInterieur, which reads this width. Width and colour stay on the
  // canvas after the call.
  ACanvas.Pen.Width = std::max(1, Arrondi(ARect.Width() * 0.1));
  ACanvas.Pen.Color = couleurs.Contour;
  QPainterPath fond;
  fond.addEllipse(RectGP(ARect));
  ACanvas.DessinerChemin(fond, QBrush(CouleurGP(couleurs.Fond, 0)), Qt::NoPen);
  const QRectF interieur = RectGPInterieur(ACanvas, ARect);
  QPainterPath contour;
  contour.addEllipse(interieur);
  ACanvas.DessinerChemin(contour, Qt::NoBrush, StyloGP(ACanvas.Pen));
  if (AEtat.Coche) {
    // For a box of 20 the pen is 2, the inside 18 and marge 4, so the disc is 10 wide.
    const double marge = std::max(2, Arrondi(ARect.Width() * 0.19));
    QPainterPath disque;
    disque.addEllipse(interieur.adjusted(marge, marge, -marge, -marge));
    ACanvas.DessinerChemin(disque, QBrush(CouleurGP(couleurs.Marque, 0)), Qt::NoPen);
  }
}

void DessinerToggleSwitchGP(ICanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat, int32_t AEpaisseur) {
  AEtat.Rond = true;
  const TCouleursCoche couleurs = CouleursCoche(AEtat);
  const QRectF r = RectGPInterieur(ACanvas, ARect);
  const double d = r.height();
  QPen contour(CouleurGP(couleurs.Contour, 0), std::max(1, ScaleDPI(AEpaisseur)));
  ACanvas.DessinerChemin(CheminPilule(r), QBrush(CouleurGP(couleurs.Fond, 0)), contour);
  // The knob is two thirds of the height, cut to a whole number: d = 18 gives f = 12 and marge =
  // 3. In a switch 40 wide it starts 3 from the left when off and 25 when on, which leaves 3 at
  // the right.
  const double f = std::trunc(d * 2 / 3);
  const double marge = static_cast<int32_t>(d - f) / 2;
  const double gauche = AEtat.Coche ? r.left() + r.width() - d + marge : r.left() + marge;
  QPainterPath bouton;
  bouton.addEllipse(QRectF(gauche, r.top() + marge, f, f));
  ACanvas.DessinerChemin(bouton, QBrush(CouleurGP(couleurs.Marque, 0)), Qt::NoPen);
}

void DessinerBoutonPlus(ICanvas& ACanvas, TColor ACouleur, const TRect& ARect) {
  int32_t s = std::min(ARect.Width(), ARect.Height());
  // An even side and an even bar thickness t give the cross the same room on both sides: s = 20
  // and p = 1 give an inside from 3 to 17, and bars from 9 to 11.
  if (EstImpair(s)) --s;
  const int32_t p = std::max(1, ScaleDPI(1));
  QPainterPath cercle;
  const double demi = p / 2.0;
  cercle.addEllipse(QRectF(ARect.Left + demi, ARect.Top + demi, s - p, s - p));
  ACanvas.DessinerChemin(cercle, Qt::NoBrush, QPen(CouleurGP(ACouleur, 0), p));
  ACanvas.Pen.Width = 1;
  const int32_t t = EstImpair(p) ? p + 1 : p;
  const TRect interieur{ARect.Left + 3 * p, ARect.Top + 3 * p, ARect.Left + s - 3 * p, ARect.Top + s - 3 * p};
  const TBrushStyle style = ACanvas.Brush.Style;
  const TColor couleur = ACanvas.Brush.Color;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = ACouleur;
  const int32_t cy = interieur.Top + (interieur.Height() - t) / 2, cx = interieur.Left + (interieur.Width() - t) / 2;
  ACanvas.FillRect(TRect{interieur.Left, cy, interieur.Right, cy + t});
  ACanvas.FillRect(TRect{cx, interieur.Top, cx + t, interieur.Bottom});
  ACanvas.Brush.Style = style;
  ACanvas.Brush.Color = couleur;
}

void DessinerTroisPoints(ICanvas& ACanvas, const TRect& ARect, int32_t ATaille, TColor ACouleur) {
  const TColor couleur = ACouleur == clNone ? CouleurTexte(true) : ACouleur;
  // The gap is a third of a disc but at least 1. Discs of 4 get gaps of 1 and take 14 in all;
  // centred in 20 they start at 3, 8 and 13.
  const int32_t ecart = std::max(1, ATaille / 3);
  const int32_t largeur = 3 * ATaille + 2 * ecart;
  int32_t x = ARect.Left + (ARect.Width() - largeur) / 2;
  const int32_t y = ARect.Top + (ARect.Height() - ATaille) / 2;
  for (int i = 0; i < 3; ++i, x += ATaille + ecart) {
    QPainterPath disque;
    disque.addEllipse(QRectF(x, y, ATaille, ATaille));
    ACanvas.DessinerChemin(disque, QBrush(CouleurGP(couleur, 0)), Qt::NoPen);
  }
}

QList<QPoint> PointsPolygoneRegulier(const TRect& ARect, int32_t N, double AAngle) {
  QList<QPoint> points;
  if (N <= 0) return points;
  // Centre and radius come from the width alone; the height is not read. With width 20, N = 4 and
  // angle 0, the points from the corner of ARect are (20, 10), (10, 20), (0, 10), (10, 0) and the
  // first again.
  const int32_t r = ARect.Width() / 2;
  for (int32_t k = 0; k < N; ++k) {
    const double a = AAngle + k * 2 * std::numbers::pi / N;
    points << QPoint(ARect.Left + r + Arrondi(r * std::cos(a)), ARect.Top + r + Arrondi(r * std::sin(a)));
  }
  points << points.front();
  return points;
}

namespace {

// DessinerForme within the guard of the canvas state.
TResultatForme DessinerFormeGardee(ICanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                   const TCtrlColors& ACouleurs, const QString& AText, TypePerimetre APerimetre,
                                   bool AMesureSeule, bool AAntiAlias) {
  using enum TypeCharShape;
  TResultatForme resultat;
  ACanvas.Font.Style += TFontStyle::fsBold;
  resultat.RectForme = ARect;
  TRect boite = ARect;

  const bool petiteForme = AForme == csLosange || AForme == csTriangle;
  // The font follows the box: a height of 24 gives 18, or 16 in the diamond and the triangle.
  ACanvas.Font.Height = Arrondi(boite.Height() * (petiteForme ? 2.0 / 3.0 : 3.0 / 4.0));
  int32_t largeurTexte = ACanvas.TextWidth(AText);
  const int32_t m = 2 * ACanvas.Font.PixelsPerInch / 96;
  const bool ajuster = AForme == csFixedRect || (AText.size() >= 2 && AForme != csRect && AForme != csRoundRect);
  // Shrinks the font in proportion to the room: height 18, room 20 and text 30 give 12. The test
  // on 0 protects the division, and the 64-bit product keeps it from overflowing.
  if (ajuster && largeurTexte > boite.Width() - 2 * m && largeurTexte > 0) {
    ACanvas.Font.Height = static_cast<int32_t>(static_cast<int64_t>(ACanvas.Font.Height) * (boite.Width() - 2 * m) / largeurTexte);
    largeurTexte = ACanvas.TextWidth(AText);
  }
  if (ACanvas.Font.Height < 11) ACanvas.Font.Name = QStringLiteral("Small Fonts");

  // A rectangle widens to its text; the other shapes keep their box and lose the end of the text.
  const bool elargit = AForme == csRect || AForme == csRoundRect;
  QString montre = AText;
  while (!elargit && montre.size() >= 2 && boite.Width() - 2 * m < ACanvas.TextWidth(montre))
    montre.chop(montre.size() >= 3 && montre[montre.size() - 1].isLowSurrogate() ? 2 : 1);
  QSize encre;
  QPoint origine;
  MesurerEncreTexte(ACanvas, montre, encre, origine);

  ACanvas.Pen.Width = APerimetre == TypePerimetre::pEpais ? 2 : 1;
  ACanvas.Brush.Color = ACouleurs.FClientColor;
  // Without a perimeter the pen takes the fill colour, so the outline of an aliased shape does not
  // show.
  ACanvas.Pen.Color = APerimetre == TypePerimetre::pSans ? ACanvas.Brush.Color : ACouleurs.FBorderColor;
  ACanvas.Font.Color = ACouleurs.FFontColor;
  resultat.CouleurStylo = ACanvas.Pen.Color;
  resultat.CouleurPinceau = ACanvas.Brush.Color;

  if (AForme == csRect || AForme == csRoundRect)
    boite.SetWidth(std::max(4 * m + ACanvas.TextWidth(montre), boite.Height()));
  else if (AForme == csCircle)
    boite.SetHeight(boite.Width());

  // Centres the ink of the text, hence its own offset taken off. Where box and ink differ in
  // parity, the division drops half a pixel and the next lines add one: a box of 21 and ink of 10
  // go from 5 to 6.
  int32_t x = boite.Left + (boite.Width() - encre.width()) / 2 - origine.x();
  int32_t y = boite.Top + (boite.Height() - encre.height()) / 2 - origine.y();
  if (EstImpair(boite.Width()) != EstImpair(encre.width())) ++x;
  if (EstImpair(boite.Height()) != EstImpair(encre.height())) ++y;
  resultat.RectTexte = TRect{x, y, x + encre.width(), y + encre.height()};
  resultat.RectForme = boite;
  if (AMesureSeule || AForme == csInvalid || AForme > csOctogon) return resultat;

  // Comes after the result is stored: RectForme may be wider than ARect, while the box drawn is
  // held to it.
  boite.SetWidth(std::min(boite.Width(), ARect.Width()));
  boite.SetHeight(std::min(boite.Height(), ARect.Height()));
  const int32_t h = ACanvas.Pen.Width / 2;
  const bool epais = APerimetre == TypePerimetre::pEpais;
  const TRect reduite = epais ? TRect{boite.Left + h, boite.Top + h, boite.Right - h, boite.Bottom - h} : boite;
  auto polygone = [&](const QList<QPoint>& points) {
    if (AAntiAlias) {
      PolygonGP(ACanvas, points, 0, HachureSolide);
      if (APerimetre != TypePerimetre::pSans) PolylineGP(ACanvas, points);
    } else {
      ACanvas.Polygon(points);
    }
  };
  switch (AForme) {
    case csRect:
    case csFixedRect:
      if (epais)
        ACanvas.Rectangle(boite.Left + h, boite.Top + h, boite.Right + h, boite.Bottom + h);
      else
        ACanvas.Rectangle(boite.Left, boite.Top, boite.Right, boite.Bottom);
      break;
    case csRoundRect:
      if (AAntiAlias) {
        RoundRectGP(ACanvas, boite, 0, 10);
      } else {
        // The corner is at most a quarter of the shorter side, 6 for a side of 24; when that limit
        // applies, the pen is thinned to 1.
        int32_t c = ScaleDPI(10);
        if (std::min(boite.Height(), boite.Width()) / 4 < c) {
          c = std::min(boite.Height(), boite.Width()) / 4;
          ACanvas.Pen.Width = 1;
        }
        ACanvas.RoundRect(boite.Left, boite.Top, boite.Right, boite.Bottom, c, c);
      }
      break;
    case csCircle:
      if (AAntiAlias) {
        FillEllipseGP(ACanvas, boite, 0, HachureSolide);
        if (APerimetre != TypePerimetre::pSans) EllipseGP(ACanvas, boite);
      } else {
        ACanvas.Ellipse(boite.Left, boite.Top, boite.Right, boite.Bottom);
      }
      break;
    case csTriangle: {
      y = boite.Bottom - std::abs(ACanvas.Font.Height);
      const int32_t xm = boite.Left + boite.Width() / 2;
      polygone({QPoint(xm, reduite.Top), QPoint(reduite.Right, reduite.Bottom), QPoint(reduite.Left, reduite.Bottom),
                QPoint(xm, reduite.Top)});
      break;
    }
    case csFicheT: {
      // The stem is in by a fifth of the height on each side, and the bar is a quarter high: 40 by
      // 20 gives 4, 36 and 5.
      const int32_t xa = boite.Left + boite.Height() / 5, xb = boite.Right - boite.Height() / 5,
                    yb = boite.Top + boite.Height() / 4;
      const TRect& r = reduite;
      polygone({QPoint(r.Left, r.Top), QPoint(r.Right, r.Top), QPoint(r.Right, yb), QPoint(xb, yb),
                QPoint(xb, r.Bottom), QPoint(xa, r.Bottom), QPoint(xa, yb), QPoint(r.Left, yb), QPoint(r.Left, r.Top),
                QPoint(r.Right, r.Top)});
      break;
    }
    case csLosange: polygone(PointsPolygoneRegulier(reduite, 4, 0)); break;
    // Minus 18 degrees puts a corner at the top; the 22.5 degrees of the octagon give it a flat
    // top and flat sides.
    case csPentagon: polygone(PointsPolygoneRegulier(reduite, 5, -std::numbers::pi / 10)); break;
    case csHexagon: polygone(PointsPolygoneRegulier(reduite, 6, 0)); break;
    case csOctogon: polygone(PointsPolygoneRegulier(reduite, 8, std::numbers::pi / 8)); break;
    default: break;
  }
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  ACanvas.TextOut(x, y, montre);
  return resultat;
}

}  // namespace

TResultatForme DessinerForme(ICanvas& ACanvas, TypeCharShape AForme, const TRect& ARect, const TCtrlColors& ACouleurs,
                             const QString& AText, TypePerimetre APerimetre, bool AMesureSeule, bool AAntiAlias) {
  TResultatForme resultat;
  {
    // The inner block ends the guard before the pen width is set, so nothing it gives back comes
    // after the 1.
    TGardeCanevas garde(ACanvas);
    resultat = DessinerFormeGardee(ACanvas, AForme, ARect, ACouleurs, AText, APerimetre, AMesureSeule, AAntiAlias);
  }
  ACanvas.Pen.Width = 1;
  return resultat;
}
