#pragma once
// TQzVornFontImage: a drawing zone that shows one icon-font glyph, the image control of pictograms: a square
// of GlyphSize pixels (0: the smaller side of the control) centred horizontally and placed vertically by
// VerticalAlignment, with an optional panel background and frame. A disabled control draws its glyph in the
// disabled state.

#include "CommunProduits/Affichage/Fiches/ChangementEcran.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/ZoneDessin.h"

#include <cstdint>

class TQzVornFontImage : public TQzCustomDrawingZone, public IChangementPPI {
 public:
  explicit TQzVornFontImage(QWidget* AParent = nullptr);

  const TypeInfoChar& InfoChar() const { return FInfoChar; }
  void SetInfoChar(const TypeInfoChar& AInfoChar);
  // The glyph of a code in a colour: normal state and ratio, no background, no sign.
  void SetCodeVornFont(TypeCodeChar ACode, TColor ACouleur);
  bool Encadre() const { return FEncadre; }
  void SetEncadre(bool AValeur);
  uint16_t GlyphSize() const { return FGlyphSize; }
  void SetGlyphSize(uint16_t AValeur);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValeur);
  // The screen's resolution changed from AD to AM pixels per inch: a set glyph size follows.
  void ChangerEchelle(int32_t AM, int32_t AD);
  // IChangementPPI: the window's screen changed.
  int32_t PPIActuel() const override { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  // The square the glyph is drawn in.
  TRect RectGlyphe() const;

 protected:
  void Dessiner(ICanvas& ACanvas) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  TypeInfoChar FInfoChar;
  bool FEncadre = false;
  uint16_t FGlyphSize = 0;
  int32_t FPPI = 96;
  TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
};
