// The veil over a drop target of the grid (files dragged over the list, rows dragged over a cell) and its drop
// marker: an arrow into the target, or a line with an arrow at each end above or below it.

#include "Dessin/DessinCanevas.h"
#include "Dessin/DrawTypes.h"
#include "Listes/Grille/TalmeoListe.h"

// ---- Drop veil

void TTalmeoListe::DefinirVoileDepot(const TRect& ARect, bool AAccepte, TMarqueDepot AMarque) {
  FVoileDepot = TVoileDepot{ARect, AAccepte, AMarque};
  update();
}

void TTalmeoListe::EffacerSurvol() {
  if (RectVide(FVoileDepot.Rect) && FFlechesMarque.empty()) return;
  FVoileDepot = TVoileDepot{};
  FFlechesMarque.clear();
  update();
}

void TTalmeoListe::PeindreVoileDepot(ICanvas& ACanvas) {
  FFlechesMarque.clear();
  const TRect& r = FVoileDepot.Rect;
  if (RectVide(r)) return;
  const TColor couleur = CouleursDepot[FVoileDepot.Accepte ? 1 : 0];
  RemplirVoile(ACanvas, r, FVoileDepot.Accepte);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = couleur;
  switch (FVoileDepot.Marque) {
    case TMarqueDepot::mdDedans: {
      const int32_t m = EchelleGrille(3);
      FFlechesMarque.push_back(
          DessinerFleche(ACanvas, r.Left, r.Top + m, RendreImpair(r.Height() - 2 * m, false), FlecheDroite, couleur,
                         couleur));
      break;
    }
    case TMarqueDepot::mdDessus:
    case TMarqueDepot::mdDessous: {
      const int32_t y = FVoileDepot.Marque == TMarqueDepot::mdDessus ? r.Top : r.Bottom;
      ACanvas.FillRect(TRect{r.Left, y - 1, r.Right, y + 1});
      const int32_t taille = RendreImpair(EchelleGrille(7), true);
      const int32_t ya = y - taille / 2 - 1;
      const TRect droite = DessinerFleche(ACanvas, r.Left, ya, taille, FlecheDroite, couleur, couleur);
      FFlechesMarque.push_back(droite);
      FFlechesMarque.push_back(
          DessinerFleche(ACanvas, r.Right - droite.Width() - 1, ya, taille, FlecheGauche, couleur, couleur));
      break;
    }
    case TMarqueDepot::mdAucune: break;
  }
}
