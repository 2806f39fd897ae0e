/*
 * Draws a caption on a filled rectangle and reports where it went. The format first sets the
 * canvas font, because the measurement depends on it; the measured size is then aligned inside the
 * inset rectangle, and the text is drawn there. The two local functions turn the alignment types
 * into the codes the drawing calls take.
 */
#include "CommunProduits/Affichage/Fiches/QzShowCaption.h"

#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

namespace {
uint8_t CodeHorizontal(TAlignment AAlign) {
  switch (AAlign) {
    case TAlignment::taLeftJustify: return AlignGauche;
    case TAlignment::taRightJustify: return AlignDroite;
    case TAlignment::taCenter: break;
  }
  return AlignCentreH;
}
uint8_t CodeVertical(TVerticalAlignment AAlign) {
  switch (AAlign) {
    case TVerticalAlignment::taAlignTop: return AlignHaut;
    case TVerticalAlignment::taAlignBottom: return AlignBas;
    case TVerticalAlignment::taVerticalCenter: break;
  }
  return AlignCentreV;
}
}  // namespace

void AppliquerFormatCaption(ICanvas& ACanvas, TypePCaptionFormat AFormat) {
  switch (AFormat) {
    case TypePCaptionFormat::pcfDefault: InitialiserPoliceDefaut(&ACanvas.Font); break;
    case TypePCaptionFormat::pcfMainInformation:
      InitialiserPolice(&ACanvas.Font, TFontStyles{TFontStyle::fsBold}, 8, clWindowText);
      break;
    case TypePCaptionFormat::pcfCustomized: break;
  }
}

void DessinerShowCaption(ICanvas& ACanvas, TColor ACouleurFond, const TRect& ARect, const QString& ATexte,
                         TAlignment AHAlign, TVerticalAlignment AVAlign, TypePCaptionFormat AFormat,
                         TRect& ARectTexte) {
  // The font and the background are left untouched too, so the caller has to paint the background
  // itself.
  if (ATexte.isEmpty()) {
    ARectTexte = TRect();
    return;
  }
  AppliquerFormatCaption(ACanvas, AFormat);
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = ACouleurFond;
  ACanvas.FillRect(ARect);
  TRect r = ARect;
  r.Left += ScaleDPI(2);
  r.Right -= ScaleDPI(2);
  const uint8_t h = CodeHorizontal(AHAlign);
  const TRect mesure = DessinerTexteSimple(ACanvas, r.Left, r.Top, r.Width(), ATexte, h, ACanvas.Font.Style, 0);
  // Only the size of the measurement counts here; the position comes from r and the two
  // alignments.
  ARectTexte = RectAligne(mesure.Width(), mesure.Height(), r, h, CodeVertical(AVAlign));
  DessinerTexteDansRect(ACanvas, ARectTexte, ATexte, h, ACanvas.Font.Style, 0, clNone);
}
