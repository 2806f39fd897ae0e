/*
 * Draws plain shapes, check marks and arrows with the pen and brush of an ICanvas, and answers a
 * rectangle for the caller's layout. DessinerFigure is the common step under the check box, the
 * radio button and four of the ticks. It leaves its colours on the canvas, so the drawing
 * functions above it hold a TGardeCrayonBrosse that puts the look back when they end. The pen
 * width is outside that guard: code that changes it must set it again itself.
 */
#include "Dessin/DessinCanevas.h"

#include "Dessin/JeuxCouleurs.h"

#include <algorithm>

namespace {

// Keeps the pen and brush look and gives it back when it goes.
class TGardeCrayonBrosse {
 public:
  explicit TGardeCrayonBrosse(ICanvas& c) : FCanvas(c) { SauverCrayonBrosse(c, FSauvegarde); }
  ~TGardeCrayonBrosse() { RestaurerCrayonBrosse(FCanvas, FSauvegarde); }
  TGardeCrayonBrosse(const TGardeCrayonBrosse&) = delete;
  TGardeCrayonBrosse& operator=(const TGardeCrayonBrosse&) = delete;

 private:
  ICanvas& FCanvas;
  TCrayonBrosse FSauvegarde;
};

// Draws the outer box of an aliased check box or radio button; answers the mark colour.
TColor CadreCoche(ICanvas& c, int32_t x, int32_t y, int32_t taille, const TEtatDessinCoche& etat, TFigureCanevas figure) {
  const auto& gris = NuancesGris();
  TColor stylo, marque, pinceau;
  // Disabled is tested first, so it wins over black on white and highlight; highlight then changes
  // the outline alone, and the mark stays gris[8].
  if (!etat.Actif) {
    stylo = marque = gris[7];
    pinceau = gris[2];
  } else if (!etat.NoirSurBlanc) {
    marque = gris[8];
    pinceau = clWhite;
    stylo = etat.EnSurbrillance ? CouleurRGB(0x0175E4) : marque;
  } else {
    stylo = marque = clBlack;
    pinceau = clWhite;
  }
  // DessinerFigure sets the brush colour but not its style, so a hollow brush left by the caller
  // would leave the box unfilled without this.
  c.Brush.Style = TBrushStyle::bsSolid;
  DessinerFigure(c, x, y, taille, taille, figure, stylo, pinceau);
  return marque;
}

}  // namespace

void SauverCrayonBrosse(const ICanvas& ACanvas, TCrayonBrosse& ASauvegarde) {
  ASauvegarde = TCrayonBrosse{ACanvas.Pen.Color, ACanvas.Brush.Color, ACanvas.Brush.Style, ACanvas.Pen.Style};
}

void RestaurerCrayonBrosse(ICanvas& ACanvas, const TCrayonBrosse& ASauvegarde) {
  ACanvas.Pen.Color = ASauvegarde.CouleurCrayon;
  ACanvas.Brush.Color = ASauvegarde.CouleurBrosse;
  ACanvas.Brush.Style = ASauvegarde.StyleBrosse;
  ACanvas.Pen.Style = ASauvegarde.StyleCrayon;
}

void RemplirTransparent(ICanvas& ACanvas, uint8_t AAlpha, const TRect& ARect, TColor ACouleurCadre, TColor ACouleur) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  ACanvas.MelangerRect(ARect, ACouleur, AAlpha);
  if (ACouleurCadre != clNone) {
    ACanvas.Brush.Color = ACouleurCadre;
    ACanvas.FrameRect(ARect);
  }
}

void RemplirVoile(ICanvas& ACanvas, const TRect& ARect, bool AAccepte) {
  // The flag picks the entry of CouleursDepot; clNone as frame colour skips the frame, so the
  // brush keeps its colour.
  RemplirTransparent(ACanvas, 80, ARect, clNone, CouleursDepot[AAccepte ? 1 : 0]);
}

TRect DessinerFigure(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur,
                     TFigureCanevas AFigure, TColor ACouleurCrayon, TColor ACouleurBrosse) {
  // What is set here stays set afterwards, so a caller that needs the old look takes a guard
  // first.
  if (ACouleurCrayon != clNone) ACanvas.Pen.Color = ACouleurCrayon;
  if (ACouleurBrosse != clNone) ACanvas.Brush.Color = ACouleurBrosse;
  ACanvas.Pen.Style = TPenStyle::psSolid;
  const TRect r{AX, AY, AX + ALargeur, AY + AHauteur};
  (ACanvas.*AFigure)(r.Left, r.Top, r.Right, r.Bottom);
  return r;
}

TRect DessinerRadio(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, const TEtatDessinCoche& AEtat) {
  TGardeCrayonBrosse garde(ACanvas);
  const TColor marque = CadreCoche(ACanvas, AX, AY, ATaille, AEtat, &ICanvas::Ellipse);
  const int32_t taille = RendreImpair(ATaille, true);
  // The dot is inset by a quarter of the size plus one: 13 gives m = 4 and a dot of 5. At 5 the
  // dot would be 1 wide, under the limit of 2, so m drops to 0 and the dot takes the whole size.
  int32_t m = taille / 4 + 1;
  if (AEtat.Coche) {
    if (taille - 2 * m < 2) m = 0;
    DessinerFigure(ACanvas, AX + m, AY + m, taille - 2 * m, taille - 2 * m, &ICanvas::Ellipse, marque, marque);
  }
  return TRect{AX, AY, AX + ATaille, AY + ATaille};
}

TRect DessinerCoche(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, const TEtatDessinCoche& AEtat) {
  TGardeCrayonBrosse garde(ACanvas);
  const TColor marque = CadreCoche(ACanvas, AX, AY, ATaille, AEtat, &ICanvas::Rectangle);
  if (AEtat.Coche) {
    ACanvas.Pen.Color = marque;
    // The caller's pen width sets how thick the mark is; at least 1, so a width of 0 still gives a
    // mark.
    const int32_t w = std::max(1, ACanvas.Pen.Width);
    ACanvas.Pen.Width = 1;
    // The mark is 2 * w copies of one thin broken line, each a pixel lower. For ATaille 13 and w
    // 1, a is 2 and b is 4: the first copy runs (2, 6), (4, 9), (11, 2) from the corner of the
    // box.
    const int32_t a = w / 2 + 2, b = std::max(ATaille / 3, w / 2 + 4);
    for (int32_t i = 0; i < 2 * w; ++i) {
      ACanvas.MoveTo(AX + a, AY + i + ATaille / 2);
      ACanvas.LineTo(AX + b, AY + i + ATaille - a - 2 * w);
      ACanvas.LineTo(AX + ATaille - a, AY + i + a);
    }
  }
  // The guard does not hold the width. This runs for an unchecked box too, so the width after the
  // call does not depend on the state.
  ACanvas.Pen.Width = 1;
  return TRect{AX, AY, AX + ATaille, AY + ATaille};
}

QSize TailleFleche(int32_t ATaille, uint8_t ADirection) {
  // The arrow is about half as deep as it is broad: s = 7 gives 4 by 8 for left or right, 8 by 4
  // for up or down.
  const int32_t s = RendreImpair(ATaille, ADirection != FlecheCoin);
  switch (ADirection) {
    case FlecheGauche:
    case FlecheDroite: return QSize(s / 2 + 1, s + 1);
    case FlecheHaut:
    case FlecheBas: return QSize(s + 1, s / 2 + 1);
    case FlecheCoin: return QSize(s, s);
    default: return QSize(0, 0);
  }
}

TRect DessinerFleche(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, uint8_t ADirection,
                     TColor ACouleurCrayon, TColor ACouleurBrosse) {
  // Same rounding as TailleFleche, on which DessinerFlecheAlignee relies. With s = 7, h is 3 and a
  // left arrow is (4, 0), (0, 4), (4, 8).
  const int32_t s = RendreImpair(ATaille, ADirection != FlecheCoin), h = s / 2;
  const int32_t X = AX, Y = AY, l = ACanvas.Pen.Width;
  QList<QPoint> points;
  TRect r;
  switch (ADirection) {
    case FlecheGauche:
      points = {QPoint(X + h + 1, Y), QPoint(X, Y + h + 1), QPoint(X + h + 1, Y + s + 1)};
      r = TRect{X, Y, X + h + 1, Y + s + 1};
      break;
    case FlecheDroite:
      points = {QPoint(X, Y), QPoint(X + h + 1, Y + h + 1), QPoint(X, Y + s + 1)};
      r = TRect{X, Y, X + h + 1, Y + s + 1};
      break;
    case FlecheHaut:
      points = {QPoint(X, Y + h + 1), QPoint(X + h + 1, Y), QPoint(X + s + 1, Y + h + 1)};
      r = TRect{X, Y, X + s + 1, Y + h + 1};
      break;
    case FlecheBas:
      points = {QPoint(X, Y), QPoint(X + h + 1, Y + h + 1), QPoint(X + s + 1, Y)};
      r = TRect{X, Y, X + s + 1 + l, Y + h + 1 + l};
      break;
    case FlecheCoin:
      points = {QPoint(X, Y + s), QPoint(X + s, Y + s), QPoint(X + s, Y)};
      r = TRect{X, Y, X + s + l, Y + s + l};
      break;
    // Leaves before the guard and the first change, so an unknown direction does not touch the
    // canvas.
    default: return TRect{};
  }
  TGardeCrayonBrosse garde(ACanvas);
  // Both colours are written as they come: unlike in DessinerFigure, clNone does not keep the
  // current one.
  ACanvas.Pen.Color = ACouleurCrayon;
  ACanvas.Brush.Color = ACouleurBrosse;
  ACanvas.Pen.Style = TPenStyle::psSolid;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Polygon(points);
  return r;
}

TRect DessinerFlecheAlignee(ICanvas& ACanvas, const TRect& ARect, int32_t ATaille, uint8_t ADirection,
                            TAlignment AHAlign, TVerticalAlignment AVAlign, TColor ACouleurCrayon,
                            TColor ACouleurBrosse) {
  const QSize taille = TailleFleche(ATaille, ADirection);
  // An arrow 4 wide, centred in a box from 0 to 20, starts at 8. Other alignment values fall to
  // the left, and for y to the top.
  const int32_t x = AHAlign == TAlignment::taRightJustify ? ARect.Right - taille.width()
                    : AHAlign == TAlignment::taCenter    ? ARect.Left + (ARect.Width() - taille.width()) / 2
                                                         : ARect.Left;
  const int32_t y = AVAlign == TVerticalAlignment::taAlignBottom      ? ARect.Bottom - taille.height()
                    : AVAlign == TVerticalAlignment::taVerticalCenter ? ARect.Top + (ARect.Height() - taille.height()) / 2
                                                                      : ARect.Top;
  return DessinerFleche(ACanvas, x, y, ATaille, ADirection, ACouleurCrayon, ACouleurBrosse);
}

TRect DessinerFlecheEpaisse(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, uint8_t ADirection,
                            TColor ACouleurCrayon, TColor ACouleurBrosse) {
  // t is the free margin beside the shaft, d the depth of the head. With s = 9, t = 3, u = 2 and d
  // = 4, a left arrow has its tip at (0, 5), its head back to x = 5 and its shaft between y = 3
  // and y = 7.
  const int32_t s = RendreImpair(ATaille, true), t = s / 3, u = t - 1, d = s / 2;
  const int32_t X = AX, Y = AY;
  QList<QPoint> points;
  switch (ADirection) {
    case FlecheGauche:
      points = {QPoint(X, Y + d + 1),     QPoint(X + d + 1, Y),         QPoint(X + d + 1, Y + t),
                QPoint(X + s, Y + t),     QPoint(X + s, Y + s - t + 1), QPoint(X + d + 1, Y + s - t + 1),
                QPoint(X + d + 1, Y + s + 1)};
      break;
    case FlecheDroite:
      points = {QPoint(X, Y + t),         QPoint(X + d, Y + t),         QPoint(X + d, Y),
                QPoint(X + s, Y + d + 1), QPoint(X + d, Y + s + 1),     QPoint(X + d, Y + s - t + 1),
                QPoint(X, Y + s - t + 1)};
      break;
    case FlecheHaut:
      points = {QPoint(X, Y + d + 1),     QPoint(X + d + 1, Y),         QPoint(X + s + 1, Y + d + 1),
                QPoint(X + s - u, Y + d + 1), QPoint(X + s - u, Y + s), QPoint(X + u + 1, Y + s),
                QPoint(X + u + 1, Y + d + 1)};
      break;
    case FlecheBas:
      points = {QPoint(X, Y + d),         QPoint(X + u + 1, Y + d),     QPoint(X + u + 1, Y),
                QPoint(X + s - u, Y),     QPoint(X + s - u, Y + d),     QPoint(X + s + 1, Y + d),
                QPoint(X + d + 1, Y + s)};
      break;
    // FlecheCoin lands here as well: it has no form with a shaft.
    default: return TRect{};
  }
  TGardeCrayonBrosse garde(ACanvas);
  if (ACouleurCrayon != clNone) ACanvas.Pen.Color = ACouleurCrayon;
  if (ACouleurBrosse != clNone) ACanvas.Brush.Color = ACouleurBrosse;
  ACanvas.Pen.Style = TPenStyle::psSolid;
  ACanvas.Polygon(points);
  return BoitePoints(points);
}

TRect DrawTick(ICanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, TypeTick AKind, TColor ACouleurCrayon,
               TColor ACouleurBrosse) {
  // Needed for the four shapes that go through DessinerFigure, which restores nothing; the thick
  // arrow brings its own guard.
  TGardeCrayonBrosse garde(ACanvas);
  switch (AKind) {
    case TypeTick::tkSquare:
      return DessinerFigure(ACanvas, AX, AY, ATaille, ATaille, &ICanvas::Rectangle, ACouleurCrayon, ACouleurBrosse);
    case TypeTick::tkCircle:
      return DessinerFigure(ACanvas, AX, AY, ATaille, ATaille, &ICanvas::Ellipse, ACouleurCrayon, ACouleurBrosse);
    case TypeTick::tkDash:
      return DessinerFigure(ACanvas, AX, AY, ATaille, 2, &ICanvas::Rectangle, ACouleurCrayon, ACouleurBrosse);
    case TypeTick::tkLine:
      // The pen colour serves as fill too, so ACouleurBrosse has no effect on a line.
      return DessinerFigure(ACanvas, AX, AY, ATaille, 1, &ICanvas::Rectangle, ACouleurCrayon, ACouleurCrayon);
    case TypeTick::tkArrow:
      return DessinerFlecheEpaisse(ACanvas, AX, AY, ATaille, FlecheDroite, ACouleurCrayon, ACouleurBrosse);
  }
  return TRect{};
}

TRect DessinerImageAlignee(ICanvas& ACanvas, const TRect& ARect, const QImage& AImage, uint8_t AHAlign,
                           uint8_t AVAlign) {
  TRect r;
  if (!CalculerRectImage(ARect, &AImage, AHAlign, AVAlign, r)) return {};
  if (r.Width() == AImage.width() && r.Height() == AImage.height())
    ACanvas.Draw(r.Left, r.Top, AImage);
  else
    ACanvas.StretchDraw(r, AImage);
  return r;
}
