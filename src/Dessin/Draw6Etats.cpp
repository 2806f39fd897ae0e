/*
 * Paints the face of a flat button, choosing the fill, caption colour and frame from nine theme
 * shades according to the state. DessinerFondBouton first sets a fill and a font colour, which is
 * all an unframed button needs. With a frame, a second choice by light or dark theme adjusts pen
 * and brush before the chamfered polygon is drawn. The caption is left to the caller, who finds
 * its colour in the canvas font.
 */
#include "Dessin/Draw6Etats.h"

#include "Dessin/JeuxCouleurs.h"

const std::array<TColor, 9>& CouleursBoutonTheme() { return NuancesGris(); }

TColor CouleurFondEtat(uint8_t AEtat) {
  const auto& gris = CouleursBoutonTheme();
  switch (AEtat) {
    case FBITI_Disabled: return gris[2];
    case FBITI_Click:
    case FBITI_Down: return gris[7];
    case FBITI_MouseOn: return EstThemeSombre() ? gris[7] : gris[3];
    case FBITI_DownMouseOn: return gris[8];
    default: return gris[0];
  }
}

QList<QPoint> PolygoneChanfreine(const TRect& ARect) {
  const int32_t L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
  // Right and Bottom lie outside the rectangle, so the last pixels are R - 1 and B - 1. For (0, 0,
  // 20, 10) the outline runs (2,0), (17,0), (19,2), (19,7), (17,9), (2,9), (0,7), (0,2) and back
  // to (2,0).
  return {QPoint(L + 2, T),     QPoint(R - 3, T),     QPoint(R - 1, T + 2), QPoint(R - 1, B - 3), QPoint(R - 3, B - 1),
          QPoint(L + 2, B - 1), QPoint(L, B - 3),     QPoint(L, T + 2),     QPoint(L + 2, T)};
}

void DessinerFondBouton(ICanvas& ACanvas, const TRect& ARect, uint8_t AEtat, bool AAvecCadre, bool ASansTexte,
                        TColor ACouleurFond, TColor ACouleurTexte, TColor ACouleurTexteInverse, TColor ACouleurCadre) {
  const auto& gris = CouleursBoutonTheme();
  if (ACouleurTexteInverse == clNone) ACouleurTexteInverse = clWhite;
  if (ACouleurTexte == clNone) ACouleurTexte = CouleurBordure(true);
  const bool avecFond = ACouleurFond != clNone;

  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = CouleurFondEtat(AEtat);
  switch (AEtat) {
    case FBITI_Disabled:
      ACanvas.Font.Color = CouleurBordure(false);
      if (avecFond) ACanvas.Brush.Color = ACouleurFond;
      break;
    case FBITI_Click:
    case FBITI_Down:
    case FBITI_DownMouseOn: ACanvas.Font.Color = ACouleurTexteInverse; break;
    case FBITI_MouseOn: ACanvas.Font.Color = ACouleurTexte; break;
    default:
      ACanvas.Font.Color = ACouleurTexte;
      // The caller's fill replaces the theme's only here and for Disabled; pressed and hovered
      // faces keep theme shades, so the state stays visible.
      if (avecFond) ACanvas.Brush.Color = ACouleurFond;
      break;
  }
  if (!AAvecCadre) {
    ACanvas.FillRect(ARect);
    return;
  }
  if (!EstThemeSombre()) {
    switch (AEtat) {
      case FBITI_Disabled:
        ACanvas.Pen.Color = gris[4];
        ACanvas.Brush.Color = avecFond ? ACouleurFond : gris[1];
        break;
      case FBITI_Click:
      case FBITI_Down:
        if (!ASansTexte) {
          ACanvas.Pen.Color = CouleurPremierPlan();
          ACanvas.Brush.Color = gris[5];
        }
        break;
      case FBITI_MouseOn:
      case FBITI_DownMouseOn:
        ACanvas.Pen.Color = gris[8];
        ACanvas.Brush.Color = gris[3];
        break;
      default:
        ACanvas.Pen.Color = gris[7];
        ACanvas.Brush.Color = avecFond ? ACouleurFond : gris[2];
        break;
    }
  } else {
    // In the dark theme only the pen depends on this choice; the brush keeps the fill set above.
    switch (AEtat) {
      case FBITI_Click:
      case FBITI_Down: ACanvas.Pen.Color = gris[0]; break;
      case FBITI_MouseOn:
      case FBITI_DownMouseOn: ACanvas.Pen.Color = gris[3]; break;
      default: ACanvas.Pen.Color = CouleurCadre(); break;
    }
  }
  // Comes after both theme branches so that the caller's frame colour wins in either.
  if (ACouleurCadre != clNone) ACanvas.Pen.Color = ACouleurCadre;
  ACanvas.Pen.Style = TPenStyle::psSolid;
  ACanvas.Polygon(PolygoneChanfreine(ARect));
}
