#pragma once
// Caption and picture of the drawn buttons, side by side on one row: the picture is an icon-font glyph, a PNG
// or three dots. PlacerLibelleEtImage computes both boxes from the alignments (0 left, 1 right, 2 centre), the
// disposition (0 and 1: the two share the row; 2: each is placed on its own, they may overlap) and the order;
// DessinerLibelleEtImage places and draws them.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"

#include <QSize>
#include <QString>
#include <cstdint>

class TQzPngImage;

struct TPlacementLibelleImage {
  TRect RectLibelle;
  TRect RectImage;
  bool Drapeau1 = false;
  bool Drapeau2 = false;
};

struct TParametresLibelleImage {
  TRect Rect;                      // the button's content rectangle
  QString Texte;                   // the caption; none when empty
  TypeInfoChar InfoChar;           // the glyph, used when defined
  const TQzPngImage* Png = nullptr;  // the picture when there is no glyph
  int32_t Marge = 0;
  QSize TailleTexte;               // the caption's size; its height is also the size of the three dots
  bool TroisPoints = false;
  bool LargeurTexte = false;       // the caption's box is only as wide as the caption
  uint8_t Disposition = 0;
  uint8_t AlignTexte = 0;
  uint8_t AlignImage = 0;
  bool ImageApresTexte = false;
};

TPlacementLibelleImage PlacerLibelleEtImage(ICanvas& ACanvas, const TParametresLibelleImage& P);
TPlacementLibelleImage DessinerLibelleEtImage(ICanvas& ACanvas, const TParametresLibelleImage& P,
                                              TColor ACouleurSousSigne, uint8_t AOptionsTexte);
