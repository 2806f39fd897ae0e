/*
 * Computes where a caption and a picture go inside a button's rectangle, then draws them there.
 * The placement sizes the picture from its source, sizes the caption from what is left, positions
 * both horizontally by alignment and disposition, and settles the vertical extents last. The
 * drawing function runs the placement itself and returns the same boxes, so what the caller
 * receives is what was painted. Nothing is kept between calls.
 */
#include "Dessin/LibelleEtImage.h"

#include "Dessin/DessinGP.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/ImagePng.h"
#include "Dessin/TexteCanevas.h"

#include <algorithm>

namespace {

constexpr uint8_t Gauche = 0, Droite = 1, Centre = 2;

// The box moved so that its left edge is X and its top is ATop, its size kept.
void PlacerA(TRect& ABoite, int32_t X, int32_t ATop) {
  // Both sizes are read before ABoite is overwritten, since they depend on the edges being
  // replaced.
  const int32_t w = ABoite.Width(), h = ABoite.Height();
  ABoite = TRect{X, ATop, X + w, ATop + h};
}

void PlacerSelonAlignement(TRect& ABoite, const TRect& ARect, uint8_t AAlign) {
  switch (AAlign) {
    case Gauche: PlacerA(ABoite, ARect.Left, ARect.Top); break;
    case Droite: PlacerA(ABoite, ARect.Right - ABoite.Width(), ARect.Top); break;
    case Centre: PlacerA(ABoite, ARect.Left + (ARect.Width() - ABoite.Width()) / 2, ARect.Top); break;
    // An unknown alignment leaves the box where it was.
    default: break;
  }
}

TAlignment AlignementHorizontal(uint8_t AAlign) {
  return AAlign == Droite ? TAlignment::taRightJustify : AAlign == Centre ? TAlignment::taCenter : TAlignment::taLeftJustify;
}

}  // namespace

TPlacementLibelleImage PlacerLibelleEtImage(ICanvas& ACanvas, const TParametresLibelleImage& P) {
  const TRect& R = P.Rect;
  const int32_t W = R.Width(), H = R.Height(), m = P.Marge;
  TRect boite;
  // The sources are tried in a fixed order: dots, then glyph, then PNG. The dots take a square as
  // high as the caption's text.
  if (P.TroisPoints) {
    boite = TRect{0, 0, P.TailleTexte.height(), P.TailleTexte.height()};
  } else if (P.InfoChar.Initialized()) {
    const TRect mesure = MesurerCaractereVornFont(ACanvas, R, P.InfoChar);
    boite = TRect{0, 0, mesure.Width(), mesure.Height()};
  } else if (P.Png != nullptr && !P.Png->Empty()) {
    boite = TRect{0, 0, P.Png->Width(), P.Png->Height()};
  }
  const bool avecImage = boite.Width() > 0 && boite.Height() > 0;
  // The row width the picture uses up with its margin: a width of 16 and a margin of 2 give 18, no
  // picture gives 0.
  const int32_t WP = avecImage ? boite.Width() + m : 0;
  if (boite.Height() > H) boite.Bottom = boite.Top + H;

  TRect I{R.Left, R.Top, R.Left + boite.Width() - 2 * m, R.Top + boite.Height() - 2 * m};
  TRect C;
  const bool avecTexte = !P.Texte.isEmpty();
  if (avecTexte) {
    // The caption may not push the picture out: with W 100, WP 18 and a margin of 2 it gets at
    // most 80.
    const int32_t TW = std::min(P.TailleTexte.width(), avecImage ? W - WP - m : W - m);
    C = R;
    if (P.LargeurTexte)
      C.Right = C.Left + TW;
    else
      C.Right = R.Right - I.Width() - m;
  }

  // With one of the two alone, its own alignment decides and the disposition plays no part.
  if (avecTexte != avecImage) {
    if (avecTexte)
      PlacerSelonAlignement(C, R, P.AlignTexte);
    else
      PlacerSelonAlignement(I, R, P.AlignImage);
  } else if (avecTexte) {
    // References let the order flag swap the roles, so the cases below are written once for both
    // orders.
    TRect& premier = P.ImageApresTexte ? I : C;
    TRect& second = P.ImageApresTexte ? C : I;
    const uint8_t t = P.AlignTexte, i = P.AlignImage;
    if (t == Gauche && i == Gauche) {
      PlacerA(premier, R.Left, R.Top);
      PlacerA(second, premier.Right + m, R.Top);
    } else if (t == Gauche && i == Droite) {
      PlacerA(I, R.Right - I.Width(), R.Top);
      PlacerA(C, R.Left, R.Top);
    } else if (t == Droite && i == Gauche) {
      PlacerA(I, R.Left, R.Top);
      PlacerA(C, R.Right - m - C.Width(), R.Top);
    } else if (t == Droite && i == Droite) {
      // The second box is set first because the first one is placed from its left edge.
      PlacerA(second, R.Right - second.Width(), R.Top);
      PlacerA(premier, second.Left - premier.Width(), R.Top);
    } else if (t == Centre && i == Centre) {
      // The free width is split in two: with W 100, a caption of 40 and a picture of 12, g is 48,
      // so the caption runs from 24 to 64 and, with a margin of 2, the picture from 66 to 78.
      const int32_t g = W - (C.Width() + I.Width());
      PlacerA(premier, R.Left + g / 2, R.Top);
      PlacerA(second, premier.Right + m, R.Top);
    }

    if (P.Disposition == 2) {
      // Replaces the positions found above.
      PlacerSelonAlignement(C, R, t);
      PlacerSelonAlignement(I, R, i);
    } else if (P.Disposition == 1) {
      if (t == Gauche && i == Centre) {
        PlacerA(I, R.Left + W / 2 - WP / 2 + 2 * m, R.Top);
        // The centred picture has priority: the caption is cut to end two margins before it.
        if (C.Width() >= I.Left - R.Left - 2 * m) C.SetWidth(I.Left - R.Left - 2 * m);
        PlacerA(C, R.Left, R.Top);
      } else if (t == Droite && i == Centre) {
        PlacerA(I, R.Left + W / 2 - WP / 2 + m, R.Top);
        int32_t w = C.Width();
        if (w >= R.Right - I.Right - m) w = R.Right - I.Right - m - m;
        C.Left = R.Right - 2 * m - w;
        C.Right = R.Right;
      } else if (t == Centre && (i == Gauche || i == Droite)) {
        C.SetWidth(std::min(C.Width(), W - WP - m));
        const int32_t x0 = R.Left + W / 2 - C.Width() / 3;
        PlacerA(C, x0, R.Top);
        if (i == Gauche) {
          if (R.Right - x0 < x0 + C.Width()) C.SetWidth(R.Right - m - x0);
          PlacerA(I, R.Left, R.Top);
        } else {
          PlacerA(I, R.Right - m - I.Width(), R.Top);
          if (R.Right - WP - x0 < x0 + C.Width()) C.SetWidth(I.Left - m - x0);
        }
      }
    } else if (P.Disposition == 0) {
      if (t == Gauche && i == Centre) {
        PlacerA(C, R.Left, R.Top);
        // With less than two picture widths left after the caption, the picture follows it
        // directly instead of being set further into the free space.
        if (R.Right - C.Right < 2 * WP) {
          PlacerA(I, C.Right + m, R.Top);
        } else {
          const int32_t largeurZ = R.Right - C.Right;
          PlacerA(I, C.Right + largeurZ / 2 - C.Width() / 3 + m, R.Top);
        }
      } else if (t == Droite && i == Centre) {
        PlacerA(C, R.Right - C.Width(), R.Top);
        const int32_t x = C.Left - R.Left - 2 * m;
        if (x < WP + 2 * m)
          PlacerA(I, C.Left + m - I.Width(), R.Top);
        else
          PlacerA(I, R.Left + x / 2 - WP / 3, R.Top);
      } else if (t == Centre && (i == Gauche || i == Droite)) {
        C.SetWidth(std::min(C.Width(), W - WP - m));
        const int32_t x1 = R.Left + W / 2 - C.Width() / 2 + m;
        if (i == Gauche) {
          PlacerA(I, R.Left, R.Top);
          PlacerA(C, I.Right + (R.Right - I.Right) / 2 - C.Width() / 2, R.Top);
        } else {
          PlacerA(I, R.Right - WP, R.Top);
          if (I.Left - x1 < C.Width())
            PlacerA(C, R.Left + (I.Left - R.Left) / 2 - C.Width() / 2, R.Top);
          else
            PlacerA(C, x1, R.Top);
        }
      }
    }
  }
  // Up to here the picture's top is the row's top, so one shift centres it vertically.
  const int32_t dy = (H - I.Height()) / 2;
  I.Top += dy;
  I.Bottom += dy;
  if (avecTexte) {
    // The caption box takes the full row height; its vertical position is left to the text
    // drawing.
    C.Top = R.Top;
    C.Bottom = R.Bottom;
  }
  return TPlacementLibelleImage{C, I, false, false};
}

TPlacementLibelleImage DessinerLibelleEtImage(ICanvas& ACanvas, const TParametresLibelleImage& P,
                                              TColor ACouleurSousSigne, uint8_t AOptionsTexte) {
  const TPlacementLibelleImage placement = PlacerLibelleEtImage(ACanvas, P);
  // Set before either part is drawn, because the dots take their colour from the canvas font.
  if (P.InfoChar.AvecRondBlancDessous) ACanvas.Font.Color = P.InfoChar.FontColor;
  const auto dessinerTexte = [&]() {
    if (P.Texte.isEmpty()) return;
    ACanvas.Brush.Style = TBrushStyle::bsClear;
    DessinerTexteAligne(ACanvas, placement.RectLibelle, P.Texte, P.AlignTexte, AOptionsTexte, clNone);
  };
  const auto dessinerImage = [&](bool ANaturelle) {
    if (P.TroisPoints) {
      // The dots are laid out from the whole button rectangle, not from the computed picture box.
      DessinerTroisPoints(ACanvas, P.Rect, 2 * P.Marge, ACanvas.Font.Color);
    } else if (P.InfoChar.Initialized()) {
      DessinerCaractereVornFont(ACanvas, placement.RectImage, P.InfoChar, AlignementHorizontal(P.AlignImage),
                                TVerticalAlignment::taVerticalCenter, ACouleurSousSigne);
    } else if (P.Png != nullptr && !P.Png->Empty()) {
      if (ANaturelle) {
        ACanvas.Draw(placement.RectImage.Left, placement.RectImage.Top, P.Png->Image());
      } else {
        TRect cible;
        if (CalculerRectImage(placement.RectImage, &P.Png->Image(), Centre, Centre, cible))
          P.Png->Draw(ACanvas, cible);
      }
    }
  };
  // What is drawn last lies on top: here the picture, at its natural size, covers the caption;
  // otherwise the caption covers the picture.
  if (P.Disposition == 2) {
    dessinerTexte();
    dessinerImage(true);
  } else {
    dessinerImage(false);
    dessinerTexte();
  }
  return placement;
}
