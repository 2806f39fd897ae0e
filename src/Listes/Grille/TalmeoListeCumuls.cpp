// Painting procedures of grouping rows and totals: a grouping row takes its level's colour, a total its style's;
// on the capture canvas each records its text instead of drawing.
#include "Listes/Grille/TalmeoListe.h"

#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/TypeInfoColonne.h"

// Paints the rows that stand for a grouping level and the cells of totals. PeindreCelluleCumul
// picks the layout from DessinCumul: one band for the whole row, or a drawing cell by cell. It
// fills the background, places the arrow and buttons, then leaves the content to
// PeindreCelluleNiveau, which shows an input field, a prepared description or the plain text. The
// Draw methods underneath lay the background first and the text or image over it, sharing the
// brush and font of the current canvas. Where a method both captures and fills, the capture comes
// first, so a recorded text skips the drawing steps.
TRect TTalmeoListe::DrawStdCumul(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                 int32_t ALevel, int32_t ALevelMax, TAlignment AHAlign, TFontStyles AStylePolice,
                                 TColor ACouleurPolice) {
  const TTracePeintureListe trace(*this, "DrawStdCumul");
  const TListOrqDrawState sansSelection = AEtats - TListOrqDrawState{TOrqDrawState::gdSelected};
  TRect resultat;
  // Captured as the row shows unselected, its text colour with its background: a selected row's highlight text
  // would not read on the level colour it is exported with.
  if (EcrireTexteCapture(ARect, resultat, 0, ATexte, AStylePolice,
                         CouleurTexteNiveau(sansSelection, ALevel, ALevelMax),
                         CouleurFondNiveau(sansSelection, ALevel, ALevelMax)))
    return resultat;
  ICanvas& canvas = CanvasCourantOuMesure();
  // Here the states keep the selection, unlike the captured colours above, so a selected row shows
  // as such on screen.
  const TColor fond = CouleurFondNiveau(AEtats, ALevel, ALevelMax);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  canvas.FillRect(ARect);
  // Black stands for "no colour given": a caller that passes clBlack gets the text colour of the
  // level.
  canvas.Font.Color = ACouleurPolice != clBlack ? ACouleurPolice : CouleurTexteNiveau(AEtats, ALevel, ALevelMax);
  canvas.Font.Style = AStylePolice;
  // With no text the background is already painted, and the result is a rectangle of no width at
  // the left edge. Other methods pass an empty text to use this one as a plain fill.
  if (ATexte.isEmpty()) return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
  // The clear brush keeps the text from painting a background of its own over the level colour.
  canvas.Brush.Style = TBrushStyle::bsClear;
  resultat = DessinerTexteCellule(ARect, ATexte, {}, MargeCellule(), AHAlign, TVerticalAlignment::taVerticalCenter,
                                  AStylePolice, OptionTexteUneLigne | OptionTexteSansEllipse);
  // The brush goes back to the solid level colour, so the canvas is left in the same state as
  // after the early return for an empty text.
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  return resultat;
}

TRect TTalmeoListe::DrawEditableCumul(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                      TAlignment AHAlign, int32_t ALevel, int32_t ALevelMax,
                                      TFontStyles AStylePolice) {
  const TTracePeintureListe trace(*this, "DrawEditableCumul");
  // The level gives the background colour alone; the text colour comes from the cell states, as
  // the text stands in the input field.
  return DessinerCelluleSaisie(ARect, ATexte, AEtats, CouleurFondNiveau(AEtats, ALevel, ALevelMax), AHAlign,
                               CouleurTexteCellule(AEtats, clBlack), AStylePolice);
}

TypeZonesCellule TTalmeoListe::DrawPicCumul(const TRect& ARect, const QImage* AGraphic, TAlignment APicHAlign,
                                            TVerticalAlignment APicVAlign, TListOrqDrawState AEtats,
                                            const QString& ATexte, int32_t ALevel, int32_t ALevelMax,
                                            TAlignment ATxtHAlign) {
  const TTracePeintureListe trace(*this, "DrawPicCumul");
  // The empty text turns this call into a fill with the level colour. It must come before the
  // image and text, which are then laid over it with a clear brush and no background colour.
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
  // The field is drawn empty first, then the image and text go over it; the other order would
  // cover them.
  DrawEditableCumul(ARect, QString(), AEtats, ATxtHAlign, ALevel, ALevelMax, AStylePolice);
  return DessinerImageEtTexte(ARect, AGraphic, nullptr, nullptr, AEtats, APicHAlign, APicVAlign, ATexte, ATxtHAlign,
                              TFontStyles{TFontStyle::fsBold}, clNone, TBrushStyle::bsClear);
}

TRect TTalmeoListe::DrawTotalCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                                  TAlignment AHAlign, TypeTotalStyle AStyleTotal, TFontStyles AStylePolice,
                                  TColor ACouleurPolice, TVerticalAlignment AVAlign) {
  const TTracePeintureListe trace(*this, "DrawTotalCell");
  TColor fond = clNone, texte = clNone;
  // The colours are settled before the capture test, so the recorded cell and the drawn one use
  // the same pair.
  CouleursTotal(fond, texte, AEtats, AStyleTotal);
  // Here clNone means "keep the colour of the total style", so black is a colour a caller can ask
  // for, which DrawStdCumul does not allow.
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

// Returns false and paints nothing when the cell does not have the total look, so the caller knows
// the background is still to be filled.
bool TTalmeoListe::RemplirSelonLookTotal(const TypeInfosCell& AInfosCell, const TRect& ARect,
                                         TListOrqDrawState AEtats) {
  if (AInfosCell.FLookCell != TypeLookCell::lcTotal) return false;
  TColor fond = AInfosCell.FCustomBkgColor, texte = clNone;
  // A custom colour of 0 counts as unset, just like clNone, and the colour of the total style
  // replaces it. The text colour fetched with it is not used, since this method only fills.
  if (fond == 0 || fond == clNone) CouleursTotal(fond, texte, AEtats, AInfosCell.FTotalStyle);
  ICanvas& canvas = CanvasCourantOuMesure();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fond;
  canvas.FillRect(ARect);
  return true;
}

// ---- Cells of rows with grouping levels

void TTalmeoListe::PeindreCelluleNiveau(const TRect& ARect, const TypeInfoCumul& ACumul, TypeInfosCell& AInfosCell,
                                        TListOrqDrawState AEtats) {
  // Three outcomes, tried in order: an input field for an editable level, the description the
  // column prepared, or the bare text of the level. ARect may be narrower than the cell, because
  // callers move its left edge past the arrow, the buttons or the indent.
  const bool repetition = ACumul.FCelluleCumul == TypeCelluleCumul::ccRepetition;
  const TFontStyles gras{TFontStyle::fsBold};
  // A repeated value never gets the input field, even on an editable level, nor does a level
  // painted without colours.
  if (ACumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable) && ACumul.AvecCouleurs && !repetition) {
    if (!AInfosCell.Initialized()) {
      DrawEditableCumul(ARect, ACumul.Texte, AEtats, AInfosCell.FTxtHAlign, ACumul.FLevel, ACumul.FLevelMax, gras);
      return;
    }
    // The field is drawn without text because the description supplies the content; passing the
    // level's text too would print both on top of each other.
    DrawEditableCumul(ARect, QString(), AEtats, AInfosCell.FTxtHAlign, ACumul.FLevel, ACumul.FLevelMax, gras);
    // PeindreInfosCell receives no rectangle, so the description must carry the one to paint in
    // before the call.
    AInfosCell.FCellRect = ARect;
    PeindreInfosCell(AInfosCell, AEtats, true);
    return;
  }
  if (AInfosCell.Initialized()) {
    AInfosCell.FCellRect = ARect;
    PeindreInfosCell(AInfosCell, AEtats, ACumul.AvecCouleurs);
    return;
  }
  ICanvas& canvas = CanvasCourantOuMesure();
  TRect resultat;
  // Without a description the captured text is plain black on white, with the style the canvas
  // font has at this moment.
  if (EcrireTexteCapture(ARect, resultat, 0, ACumul.Texte, canvas.Font.Style, clBlack, clWhite)) return;
  // The margin is 0: the text starts exactly at the left edge the caller worked out.
  DessinerTexteCellule(ARect, ACumul.Texte, AEtats, 0, AInfosCell.FTxtHAlign, TVerticalAlignment::taVerticalCenter,
                       canvas.Font.Style, OptionTexteUneLigne);
}

void TTalmeoListe::PeindreCelluleCumul(const TListOrqDrawInfo& AInfo, TMetaInfosCell& AMeta) {
  // These two are references into AMeta: an option removed or an alignment set below stays in the
  // meta information after painting. The states and the rectangle are copies and can be changed
  // freely.
  TypeInfoCumul& cumul = AMeta.FInfosCumul;
  TypeInfosCell& description = AMeta.FInfosCell;
  const int32_t col = AMeta.FPositionCell.X;
  const bool feuille = !NiveauNonTerminal(cumul.FLevel, cumul.FLevelMax);
  const bool horsCadre = FListe->PremiereColonneHorsCadre();
  TListOrqDrawState etats = AMeta.FState;
  TRect cellule = AMeta.FCellRect;
  // A check box in a first column outside the frame is painted alone in its own cell, before any
  // band or arrow is considered.
  if (horsCadre && col == 0 && description.FDrawCell == TypeDrawCell::dwCoche) {
    PeindreCelluleNiveau(cellule, cumul, description, etats);
    return;
  }
  // Fills with the level colour, or like a standard cell when the level is painted without
  // colours. It reads the states when called, through the reference.
  const auto remplir = [&](const TRect& ARect) {
    if (cumul.AvecCouleurs)
      DrawStdCumul(ARect, QString(), etats, cumul.FLevel, cumul.FLevelMax, TAlignment::taLeftJustify, {}, clBlack);
    else
      FillStdCell(ARect, etats);
  };
  switch (cumul.DessinCumul) {
    case TypeDessinCumul::dcLigne:
    case TypeDessinCumul::dcTitre:
    case TypeDessinCumul::dcLigneCustom: {
      if (feuille) {
        // A last-level row under a custom line is indented when no column is named for the level.
        // With an offset of 24, a cell starting at 0 moves to 24, while one starting at 100 stays
        // there.
        if (cumul.DessinCumul == TypeDessinCumul::dcLigneCustom && cumul.CustomColIndex == -1)
          cellule.Left = std::max(cellule.Left, DecalageTexteCumul(cumul));
        PeindreCelluleStandard(AMeta, cellule);
        return;
      }
      // The band covers the list's width, less the first column when that one stands outside the
      // frame.
      TRect bande{horsCadre ? LargeurPremiereColonne() : 0, cellule.Top, AInfo.ListWidth, cellule.Bottom};
      if (cumul.DessinCumul == TypeDessinCumul::dcLigneCustom) {
        // A custom line is filled cell by cell, and the first column outside the frame keeps its
        // own background.
        if (!(horsCadre && col == 0)) remplir(cellule);
        const int32_t colonneNiveau = cumul.CustomColIndex < 0 ? 0 : cumul.CustomColIndex;
        TRect texte = cellule;
        if (col == colonneNiveau) {
          DessinerFlecheDeploiement(CanvasCourantOuMesure(), AMeta.FNumeroArticle, cellule, cumul,
                                    AMeta.FAlternance == TOrqDrawState::gdAlternate1 ? 1 : 0, false);
          const TRect boutons = DessinerBoutonsCumul(cellule, cumul, 0);
          // The text clears both the buttons and the indent: in a cell starting at 0 with an
          // offset of 40, buttons ending at 56 put the text at 56, buttons ending at 30 put it at
          // 40.
          texte.Left = std::max(boutons.Right, cellule.Left + DecalageTexteCumul(cumul));
        } else {
          texte.Left = std::max(cellule.Left, bande.Left + DecalageTexteCumul(cumul));
        }
        // A narrow column may lie wholly under the indent; no room is then left and the text is
        // skipped.
        if (texte.Left < texte.Right) PeindreCelluleNiveau(texte, cumul, description, etats);
        // The column's own painting comes last, so it can draw over the fill and the text.
        if (AMeta.FInfoCol)
          AMeta.FInfoCol->DessinerCumulPersonnalise(AMeta.FNumeroArticle, cellule, bande, etats, cumul);
        return;
      }
      // A line or a title row is one band across the list, painted once.
      if (CanvasSansHandle()) {
        // Without a canvas handle, column 0 speaks for the whole row: the text is given once, with
        // no fill, arrow or buttons.
        if (col != 0) return;
        bande.Left = 0;
        PeindreCelluleNiveau(bande, cumul, description, etats);
        return;
      }
      // One column paints the band for the row. If the others did too, each would fill the band
      // again over the finished text.
      if (col != AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle)) return;
      remplir(bande);
      const TRect fleche = DessinerFlecheDeploiement(CanvasCourantOuMesure(), AMeta.FNumeroArticle, bande, cumul,
                                                     AMeta.FAlternance == TOrqDrawState::gdAlternate1 ? 1 : 0, false);
      TRect texte = bande;
      if (cumul.DessinCumul == TypeDessinCumul::dcTitre) {
        // A title is centred over the full band, so it gets no buttons and its text is not moved
        // past the arrow.
        description.FTxtHAlign = TAlignment::taCenter;
      } else {
        const TRect boutons = DessinerBoutonsCumul(bande, cumul, 0);
        texte.Left = std::max(fleche.Right, boutons.Right);
      }
      PeindreCelluleNiveau(texte, cumul, description, etats);
      return;
    }
    case TypeDessinCumul::dcCellule:
    case TypeDessinCumul::dcCustom: {
      const bool repetition = cumul.FCelluleCumul == TypeCelluleCumul::ccRepetition;
      if (repetition) {
        // A repeated value shows shaded and cannot be selected, unless its level is editable.
        const bool editable = cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable);
        if (!editable) {
          // The option is removed from the shared meta information, so the cell stays unselectable
          // for code that reads it later.
          cumul.OptionsCumul.Exclure(TypeOptionCumul::ocSelectionnable);
          DrawShadeCell(cellule, QString(), etats, TAlignment::taLeftJustify, TFontStyles{TFontStyle::fsBold});
        }
        if (description.Initialized()) {
          TRect texte = cellule;
          // The indent is added to the cell's own left edge. With a cell at 100, an offset of 20
          // and a margin of 4, the text starts at 120 on an editable level and at 116 otherwise.
          texte.Left += DecalageTexteCumul(cumul) - (editable ? 0 : MargeCellule());
          PeindreCelluleNiveau(texte, cumul, description, etats - TListOrqDrawState{TOrqDrawState::gdSelected});
        } else if (editable) {
          DrawStdCell(cellule, cumul.Texte, etats, TAlignment::taLeftJustify, {}, clBlack, TBrushStyle::bsSolid,
                      TVerticalAlignment::taVerticalCenter, 0);
        } else {
          DrawShadeCell(cellule, cumul.Texte, etats, TAlignment::taLeftJustify, {}, 0);
        }
        return;
      }
      if (feuille) {
        if (cumul.CustomLastLevelOrRepetitionIndent > 0) {
          // The full cell is filled before its left edge moves, otherwise the indent strip would
          // keep what was painted there before. An indent of 2 with a box of 16 and a margin of 4
          // moves the edge by 36.
          FillStdCell(cellule, etats);
          cellule.Left += cumul.CustomLastLevelOrRepetitionIndent * TailleBoiteDeploiement() + MargeCellule();
        }
        PeindreCelluleStandard(AMeta, cellule);
      } else {
        remplir(cellule);
        // Without a named column, each level uses the column of its rank: level 1 goes to column
        // 0, level 3 to column 2.
        const int32_t colonneNiveau = cumul.CustomColIndex < 0 ? cumul.FLevel - 1 : cumul.CustomColIndex;
        TRect texte = cellule;
        if (col == colonneNiveau) {
          // The arrow is placed within the whole row, starting at 0, and not within the cell.
          const TRect ligne{0, cellule.Top, AInfo.ListWidth, cellule.Bottom};
          DessinerFlecheDeploiement(CanvasCourantOuMesure(), AMeta.FNumeroArticle, ligne, cumul, 0, false);
          texte.Left = std::max(texte.Left, DecalageTexteCumul(cumul));
        }
        PeindreCelluleNiveau(texte, cumul, description, etats);
      }
      // Repeated values have returned above and never get here; last-level cells do, with the left
      // edge their indent may have moved.
      if (cumul.DessinCumul == TypeDessinCumul::dcCustom && AMeta.FInfoCol) {
        const TRect bande{DecalageTexteCumul(cumul), cellule.Top, AInfo.ListWidth, cellule.Bottom};
        AMeta.FInfoCol->DessinerCumulPersonnalise(AMeta.FNumeroArticle, cellule, bande, etats, cumul);
      }
      return;
    }
  }
}
