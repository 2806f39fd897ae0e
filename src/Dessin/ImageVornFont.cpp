/*
 * Keeps the glyph, frame, size and alignment of one control and paints them on demand. The setters
 * store a value and ask for a repaint; nothing is drawn outside Dessiner, which takes the glyph's
 * square from RectGlyphe. A new screen resolution comes in through ChangerPPIEcran, which records
 * it and lets ChangerEchelle adapt the size.
 */
#include "Dessin/ImageVornFont.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"

#include <QEvent>
#include <algorithm>

TQzVornFontImage::TQzVornFontImage(QWidget* AParent)
    : TQzCustomDrawingZone(AParent), FPPI(AParent ? PPIControle(AParent) : PPIEcran()) {
  SuivreChangementsEcran();
  FInfoChar = TypeInfoChar::CreateBasic(0xF188, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

void TQzVornFontImage::SetInfoChar(const TypeInfoChar& AInfoChar) {
  FInfoChar = AInfoChar;
  Repaint();
}

void TQzVornFontImage::SetCodeVornFont(TypeCodeChar ACode, TColor ACouleur) {
  SetInfoChar(TypeInfoChar::CreateBasic(ACode, ACouleur, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal));
}

void TQzVornFontImage::SetEncadre(bool AValeur) {
  FEncadre = AValeur;
  Repaint();
}

void TQzVornFontImage::SetGlyphSize(uint16_t AValeur) {
  FGlyphSize = AValeur;
  Repaint();
}

void TQzVornFontImage::SetVerticalAlignment(TVerticalAlignment AValeur) {
  FVerticalAlignment = AValeur;
  Repaint();
}

void TQzVornFontImage::ChangerEchelle(int32_t AM, int32_t AD) {
  // The product is taken in 64 bits and the result held within uint16_t: a size of 24 going from
  // 96 to 144 becomes 36. A size of 0 stays 0, and so keeps following the control's smaller side.
  if (FGlyphSize != 0 && AD != 0)
    FGlyphSize = static_cast<uint16_t>(std::clamp<int64_t>(static_cast<int64_t>(FGlyphSize) * AM / AD, 0, 65535));
  InvaliderZone();
}

void TQzVornFontImage::ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) {
  FPPI = ANouveau;
  ChangerEchelle(ANouveau, AAncien);
}

TRect TQzVornFontImage::RectGlyphe() const {
  const int32_t d = FGlyphSize != 0 ? FGlyphSize : std::min(width(), height());
  const uint8_t vertical = FVerticalAlignment == TVerticalAlignment::taAlignTop      ? AlignHaut
                           : FVerticalAlignment == TVerticalAlignment::taAlignBottom ? AlignBas
                                                                                      : AlignCentreV;
  return RectAligne(d, d, TRect{0, 0, width(), height()}, AlignCentreH, vertical);
}

void TQzVornFontImage::Dessiner(ICanvas& ACanvas) {
  TQzCustomDrawingZone::Dessiner(ACanvas);
  if (FEncadre) {
    ACanvas.Brush.Color = CouleurFondPanneau();
    ACanvas.Brush.Style = TBrushStyle::bsSolid;
    ACanvas.Pen.Color = CouleurCadre();
    ACanvas.Rectangle(0, 0, width(), height());
  }
  // The state is changed on a copy, so that enabling the control again brings back the one set in
  // FInfoChar.
  TypeInfoChar copie = FInfoChar;
  if (!isEnabled()) copie.PictoState = TypeVornFontState::efsDisabled;
  DessinerCaractereVornFont(ACanvas, RectGlyphe(), copie, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter,
                            clNone);
}

void TQzVornFontImage::changeEvent(QEvent* AEvent) {
  TQzCustomDrawingZone::changeEvent(AEvent);
  // The disabled look is chosen in Dessiner, so the zone must be redrawn when the state changes.
  if (AEvent->type() == QEvent::EnabledChange) InvaliderZone();
}
