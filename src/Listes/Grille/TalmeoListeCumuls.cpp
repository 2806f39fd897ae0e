// Painting procedures of grouping rows and totals: a grouping row takes its level's colour, a total its style's;
// on the capture canvas each records its text instead of drawing.
#include "Listes/Grille/TalmeoListe.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/CanvasExportCSV.h"

TRect TTalmeoListe::DrawStdCumul(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                 int32_t ALevel, int32_t ALevelMax, TAlignment AHAlign, TFontStyles AStylePolice,
                                 TColor ACouleurPolice) {
  const TTracePeintureListe trace(*this, "DrawStdCumul");
  const TListOrqDrawState sansSelection = AEtats - TListOrqDrawState{TOrqDrawState::gdSelected};
  TRect resultat;
  if (EcrireTexteCapture(ARect, resultat, 0, ATexte, AStylePolice, CouleurTexteNiveau(AEtats, ALevel, ALevelMax),
                         CouleurFondNiveau(sansSelection, ALevel, ALevelMax)))
    return resultat;
  ICanvas& canvas = CanvasCourantOuMesure();
  const TColor fond = CouleurFondNiveau(AEtats, ALevel, ALevelMax);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  canvas.FillRect(ARect);
  canvas.Font.Color = ACouleurPolice != clBlack ? ACouleurPolice : CouleurTexteNiveau(AEtats, ALevel, ALevelMax);
  canvas.Font.Style = AStylePolice;
  if (ATexte.isEmpty()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  canvas.Brush.Style = TBrushStyle::bsClear;
  resultat = DessinerTexteCellule(ARect, ATexte, {}, MargeCellule(), AHAlign, TVerticalAlignment::taVerticalCenter,
                                  AStylePolice, OptionTexteUneLigne | OptionTexteSansEllipse);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  return resultat;
}

TRect TTalmeoListe::DrawEditableCumul(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                      TAlignment AHAlign, int32_t ALevel, int32_t ALevelMax,
                                      TFontStyles AStylePolice) {
  const TTracePeintureListe trace(*this, "DrawEditableCumul");
  return DessinerCelluleSaisie(ARect, ATexte, AEtats, CouleurFondNiveau(AEtats, ALevel, ALevelMax), AHAlign,
                               CouleurTexteCellule(AEtats, clBlack), AStylePolice);
}

TypeZonesCellule TTalmeoListe::DrawPicCumul(const TRect& ARect, const QImage* AGraphic, TAlignment APicHAlign,
                                            TVerticalAlignment APicVAlign, TListOrqDrawState AEtats,
                                            const QString& ATexte, int32_t ALevel, int32_t ALevelMax,
                                            TAlignment ATxtHAlign) {
  const TTracePeintureListe trace(*this, "DrawPicCumul");
  DrawStdCumul(ARect, QString(), AEtats, ALevel, ALevelMax, TAlignment::taLeftJustify,
               TFontStyles{TFontStyle::fsBold}, clBlack);
  return DessinerImageEtTexte(ARect, AGraphic, nullptr, nullptr, AEtats, APicHAlign, APicVAlign, ATexte, ATxtHAlign,
                              TFontStyles{TFontStyle::fsBold}, clNone, TBrushStyle::bsClear);
}

TypeZonesCellule TTalmeoListe::DrawPicEditableCumul(const TRect& ARect, const QImage* AGraphic,
                                                    TAlignment APicHAlign, TVerticalAlignment APicVAlign,
                                                    TListOrqDrawState AEtats, const QString& ATexte,
                                                    int32_t ALevel, int32_t ALevelMax, TAlignment ATxtHAlign,
                                                    TFontStyles AStylePolice) {
  const TTracePeintureListe trace(*this, "DrawPicEditableCumul");
  DrawEditableCumul(ARect, QString(), AEtats, ATxtHAlign, ALevel, ALevelMax, AStylePolice);
  return DessinerImageEtTexte(ARect, AGraphic, nullptr, nullptr, AEtats, APicHAlign, APicVAlign, ATexte, ATxtHAlign,
                              TFontStyles{TFontStyle::fsBold}, clNone, TBrushStyle::bsClear);
}

TRect TTalmeoListe::DrawTotalCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                  TAlignment AHAlign, TypeTotalStyle AStyleTotal, TFontStyles AStylePolice,
                                  TColor ACouleurPolice, TVerticalAlignment AVAlign) {
  const TTracePeintureListe trace(*this, "DrawTotalCell");
  TColor fond = clNone, texte = clNone;
  CouleursTotal(fond, texte, AEtats, AStyleTotal);
  if (ACouleurPolice != clNone) texte = ACouleurPolice;
  TRect resultat;
  if (EcrireTexteCapture(ARect, resultat, MargeCellule(), ATexte, AStylePolice, texte, fond)) return resultat;
  ICanvas& canvas = CanvasCourantOuMesure();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  canvas.FillRect(ARect);
  canvas.Font.Color = texte;
  return DessinerTexteCellule(ARect, ATexte, AEtats, MargeCellule(), AHAlign, AVAlign, AStylePolice,
                              OptionTexteSansEllipse);
}

TRect TTalmeoListe::DrawEditableTotalCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                          TAlignment AHAlign, TypeTotalStyle AStyleTotal, TFontStyles AStylePolice,
                                          TColor ACouleurPolice) {
  const TTracePeintureListe trace(*this, "DrawEditableTotalCell");
  TColor fond = clNone, texte = clNone;
  CouleursTotal(fond, texte, AEtats, AStyleTotal);
  // The text stands on the input field, not on the total's colour: the total's own text colour would not show.
  texte = ACouleurPolice != clNone ? ACouleurPolice : CouleurTexteCellule(AEtats, clNone);
  return DessinerCelluleSaisie(ARect, ATexte, AEtats, fond, AHAlign, texte, AStylePolice);
}

bool TTalmeoListe::RemplirSelonLookTotal(const TypeInfosCell& AInfosCell, const TRect& ARect,
                                         TListOrqDrawState AEtats) {
  if (AInfosCell.FLookCell != TypeLookCell::lcTotal) return false;
  TColor fond = AInfosCell.FCustomBkgColor, texte = clNone;
  if (fond == 0 || fond == clNone) CouleursTotal(fond, texte, AEtats, AInfosCell.FTotalStyle);
  ICanvas& canvas = CanvasCourantOuMesure();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  canvas.FillRect(ARect);
  return true;
}
