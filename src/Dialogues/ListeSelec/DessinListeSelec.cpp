// How a selection list's columns draw their cells from the content's answers: content cells (pictures, glyphs,
// HTML, in-cell buttons, margins, merged cells), check boxes, titles, the creation row, total rows and grouping
// rows, all through the grid's own paint procedures.

#include "Dessin/EchelleEcran.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>

namespace {

// A glyph counts as present with either a character code or a font string. This one test decides,
// in cells, buttons and titles alike, whether the glyph is drawn or something else takes its
// place.
bool AvecGlypheDessinSelec(const TypeInfoChar& AGlyphe) {
  return AGlyphe.FCodeChar != 0 || !AGlyphe.FVornString.isEmpty();
}

// The square a glyph or picture button takes in a cell of that height.
int32_t CoteBoutonCelluleSelec(const TRect& ACellule) { return std::max(0, ACellule.Bottom - ACellule.Top - 2); }

// The glyph an in-cell button draws; empty for a button that shows its caption.
TypeInfoChar GlypheBoutonCelluleSelec(const TypeBoutonCellule& ABouton) {
  // The button's own InfoChar wins over VornFont. With neither, the empty glyph sends both the
  // drawing and the width calculation to the caption Nom, so the two must keep using this
  // function.
  if (AvecGlypheDessinSelec(ABouton.InfoChar)) return ABouton.InfoChar;
  return ABouton.VornFont != 0 ? TypeInfoChar::CreateBasic(ABouton.VornFont, clNone, TypeVornFontState::efsNormal,
                                                           TypeVornFontRatio::rGrand)
                               : TypeInfoChar::Empty();
}

}  // namespace

// ---- Merged cells

bool TListeSelec::RectFusionCellule(const TypeOptionsAffichageCellule& AOptions, int32_t ARow, bool ATotal,
                                    TRect& ARect, int32_t& AColContenu) const {
  // Widens ARect to the merged area and moves AColContenu to the content column whose data that
  // area shows. It returns false in one case: merged columns were given, but no run of them that
  // is on screen holds this cell. The caller then does not draw the cell's content.
  TTalmeoListe* grille = ListeChoix->Grille();
  const QList<int32_t> affichees = ColonnesAffichees();
  // A whole-row merge takes precedence over a column list. It runs from the first displayed
  // content column to the last grid column, so grid columns before that first one, such as a check
  // column placed there, stay out of it.
  if (AOptions.FusionLigneEntiere && !affichees.isEmpty()) {
    const int32_t premiere = ColonneGrilleDe(affichees.first());
    if (premiere >= 0) {
      ARect.Left = grille->CellRect(premiere, ARow, false).Left;
      ARect.Right = grille->CellRect(grille->ColCount() - 1, ARow, false).Right;
      AColContenu = affichees.first();
    }
  } else if (!AOptions.ColsContenuAFusionner.isEmpty()) {
    // Runs of adjacent grid columns among the merged ones that are shown.
    QList<int32_t> cols;
    // Hidden columns and columns without a grid position drop out here, so the merge covers what
    // is left of the list on screen.
    for (const int32_t colonne : AOptions.ColsContenuAFusionner)
      if (affichees.contains(colonne))
        if (const int32_t col = ColonneGrilleDe(colonne); col >= 0) cols.append(col);
    // The content lists its columns in its own order, while a run is recognised by grid numbers
    // that follow each other by one; without the sort, neighbours could be split into separate
    // runs.
    std::sort(cols.begin(), cols.end());
    bool trouvee = false;
    // Each pass takes one run and tests whether the cell lies inside it. With grid columns 2, 3
    // and 5, the runs are 2-3 and 5-5: a cell of column 3 gets the left edge of 2 and the right
    // edge of 3, and a cell of column 5 keeps its own width.
    for (qsizetype debut = 0; debut < cols.size() && !trouvee;) {
      qsizetype fin = debut;
      while (fin + 1 < cols.size() && cols[fin + 1] == cols[fin] + 1) ++fin;
      const int32_t gauche = grille->CellRect(cols[debut], ARow, false).Left;
      const int32_t droite = grille->CellRect(cols[fin], ARow, false).Right;
      // A total cell is drawn one pixel inside its column.
      if (ARect.Left + (ATotal ? 1 : 0) >= gauche && ARect.Right <= droite) {
        ARect.Left = gauche;
        ARect.Right = droite;
        // Every cell of a run takes the leftmost column as its source, so whichever of them is
        // painted shows the same text over the same area.
        AColContenu = ColonneContenuDeGrille(cols[debut]);
        trouvee = true;
      }
      debut = fin + 1;
    }
    if (!trouvee) return false;
  }
  // The row merge is independent of the column merge and counts from the first row after the fixed
  // ones. With 2 fixed rows, the pair {3, 5} covers grid rows 5 to 7. Equal bounds, such as the
  // default {0, 0}, mean no merge.
  const auto [premiere, derniere] = AOptions.RowsViewAFusionner;
  if (!ATotal && derniere > premiere) {
    const int32_t fixes = grille->FixedRows();
    // Only the top and bottom are read from these rectangles, so column 0 can stand in when the
    // content column has no place in the grid.
    const int32_t col = std::max(0, ColonneGrilleDe(AColContenu));
    ARect.Top = grille->CellRect(col, fixes + premiere, false).Top;
    ARect.Bottom = grille->CellRect(col, fixes + derniere, false).Bottom;
  }
  return true;
}

// ---- Check boxes

void TInfoColonneListeSelec::DessinerCoche(int32_t ALigne, TRect ARect, TListOrqDrawState AEtats, bool ADeCumul) {
  // Draws the check box of a content row, or of the title when ALigne is negative. The background
  // is filled before any test, so each early return below still leaves a painted cell.
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TContenuSelec* contenu = FListeSelec->Contenu();
  const TypeOptionsListeSelec options = FListeSelec->GetOptions();
  const bool titre = ALigne < 0;
  grille->FillStdCell(ARect, AEtats);
  if (!contenu) return;
  if (titre && options.Contient(TypeOptionListeSelec::cSelecSansCocheGenerale)) return;
  TCochesListeSelec& coches = FListeSelec->Coches();
  const TypeEtatCoche etat = coches.EtatCoche(ALigne);
  if (!contenu->AvecCoche(ALigne)) return;
  ICanvas* canvas = grille->GetCanvasDessin();
  // A content that answers False has drawn the box itself. Without a canvas it is not asked, and
  // the standard box is used.
  if (canvas && !contenu->AvantDessinCoche(&coches, ALigne, ARect, etat, *canvas)) return;
  // The box looks inactive as soon as one party forbids the change: the disabled list, its
  // read-only option, or the content for this row.
  const bool inactive = !FListeSelec->isEnabled() || options.Contient(TypeOptionListeSelec::cSelecLectureSeule) ||
                        !contenu->EstCocheEditable(ALigne);
  const TypeCocheSelec coche = CocheSelonEtatListeSelec(etat, inactive);
  if (titre) {
    grille->DrawStdCocheTitle(ARect, coche);
    return;
  }
  // The small box is for ordinary rows. A grouping row is recognised in any of three ways: the
  // caller says so, the row is a grouping row, or the content says its check is a grouping one.
  const bool petite = !ADeCumul && !contenu->EstLigneCumul(&coches, ALigne) && !contenu->EstCocheDeCumul(ALigne);
  grille->DrawStdCoche(ARect, coche, petite);
}

// ---- Content cells

void TInfoColonneListeSelec::DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  // Grid rows include the fixed rows, content rows do not: with 2 fixed rows, grid row 5 is
  // content row 3.
  const int32_t ligne = ARow - grille->FixedRows();
  if (FColContenu < 0) {
    DessinerCoche(ligne, ARect, AEtats, false);
    return;
  }
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu) {
    grille->DrawStdCell(ARect, QString(), AEtats);
    return;
  }
  TCochesListeSelec& coches = FListeSelec->Coches();
  // The list writes its defaults into the record first and the content is asked last, so whatever
  // the content sets, alignment and selection included, overrides the list's choice.
  TypeOptionsAffichageCellule options =
      TypeOptionsAffichageCellule::Create(grille, ligne, AEtats.Contient(TOrqDrawState::gdFixed));
  const TypeOptionsListeSelec optionsListe = FListeSelec->GetOptions();
  if (optionsListe.Contient(TypeOptionListeSelec::cSelecCentrer)) options.HAlign = TAlignment::taCenter;
  options.FEstSelectionne = AEtats.Contient(TOrqDrawState::gdSelected) &&
                            !optionsListe.Contient(TypeOptionListeSelec::cSelecSansColorierSelection);
  // A cell counts as editable only when the grid's draw state does not exclude it and the list
  // also accepts this column and row.
  options.EstEditable =
      !AEtats.Contient(TOrqDrawState::gdNotEditable) && FListeSelec->EstCelluleEditable(FColContenu, ligne);
  // A False answer does not stop the call below: buttons are still placed and the after-draw hook
  // still runs; only the cell's own background, text and picture are left out.
  const bool dessinee = contenu->GetOptionsAffichageCellule(&coches, FColContenu, ligne, options);
  DessinerCelluleContenu(ligne, -1, FColContenu, ARect, options, dessinee, ARow);
}

// Common path of data cells, grouping rows and total rows. ATotal at 0 or above selects the
// total-row questions of the content, and -1 selects the cell questions with ALigne. The order is
// merge, picture, text, buttons, margins, drawing, then the after-draw hook, each step working on
// the room the previous ones left.
void TInfoColonneListeSelec::DessinerCelluleContenu(int32_t ALigne, int32_t ATotal, int32_t AColContenu, TRect ARect,
                                                    TypeOptionsAffichageCellule& AOptions, bool ADessinee,
                                                    int32_t ARowGrille) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TContenuSelec* contenu = FListeSelec->Contenu();
  TCochesListeSelec& coches = FListeSelec->Coches();
  const bool total = ATotal >= 0;
  // Kept before the merge widens ARect: the after-draw hooks receive the cell's own rectangle,
  // although the column they are given may be the first one of the merge.
  const TRect cellule = ARect;
  int32_t colonne = AColContenu;
  const bool fusion = AOptions.FusionLigneEntiere || !AOptions.ColsContenuAFusionner.isEmpty() ||
                      AOptions.RowsViewAFusionner.second > AOptions.RowsViewAFusionner.first;
  if (fusion && !FListeSelec->RectFusionCellule(AOptions, ARowGrille, total, ARect, colonne)) ADessinee = false;

  const bool export_ = grille->CanvasSansHandle();
  TypeOptionsAffichageImageCellule optionsImage = TypeOptionsAffichageImageCellule::Create();
  // The picture is asked before the text because its options can reserve the text for the export,
  // in which case the text is not requested while painting.
  const QImage* image = total ? contenu->GetImageLigneTotal(&coches, colonne, ATotal, optionsImage)
                              : contenu->GetImageCellule(&coches, colonne, ALigne, optionsImage);
  QString texte;
  THtmlDocument* document = nullptr;
  TypeInfoChar glyphe = TypeInfoChar::Empty();
  if (ADessinee || image) {
    // While exporting, only the column's own cell of a merge gives its text.
    const bool texteExporte = !export_ || colonne == AColContenu;
    if ((!image || !optionsImage.TextePourExportCSVUniquement || export_) && texteExporte)
      texte = total ? contenu->GetTexteLigneTotal(&coches, colonne, ATotal, AOptions)
                    : contenu->GetTexteCellule(&coches, colonne, ALigne);
    // A ready document is asked for only when the cell wants HTML and the list has the option for
    // it. Otherwise the pointer stays null and DessinerContenu renders the HTML from the text.
    if (AOptions.FAfficherEnHtml && FListeSelec->GetOptions().Contient(TypeOptionListeSelec::cSelecAvecDocumentHtml) &&
        !total)
      document = contenu->GetDocumentHtmlCellule(&coches, colonne, ALigne);
    // The glyph call receives the same image options as the picture call, so alignment or a hint
    // set by either one applies to the drawing. Total rows have no glyph.
    if (!total) glyphe = contenu->GetGlypheCellule(&coches, colonne, ALigne, optionsImage);
  }
  // From here on zoneTexte shrinks with each button and margin, while ARect remains the whole,
  // possibly merged, cell.
  TRect zoneTexte = ARect;
  if (!AOptions.FBoutonsCellule.isEmpty()) {
    // The background must go under the buttons before they are drawn; filling it later would erase
    // them.
    grille->FillStdCell(ARect, AOptions.GetState());
    PlacerBoutonsCellule(AOptions.FBoutonsCellule, zoneTexte, ARect);
  }
  if (ADessinee) {
    // Indentation and margins move the text; the margin area keeps the cell's background.
    const int32_t gauche = AOptions.Indentation * grille->EchelleGrille(16) + AOptions.MargeGauche;
    const int32_t droite = AOptions.MargeDroite;
    // The indentation step is scaled with the grid, while the margins are taken as given. Where
    // EchelleGrille(16) is 16, an Indentation of 2 with a MargeGauche of 4 moves the text by 36.
    // Each strip is filled before zoneTexte moves past it, because the later drawing no longer
    // covers it.
    if (gauche > 0 || droite > 0) {
      const TListOrqDrawState etats = AOptions.GetState();
      if (gauche > 0) grille->FillStdCell(TRect{zoneTexte.Left, zoneTexte.Top, zoneTexte.Left + gauche, zoneTexte.Bottom}, etats);
      if (droite > 0) grille->FillStdCell(TRect{zoneTexte.Right - droite, zoneTexte.Top, zoneTexte.Right, zoneTexte.Bottom}, etats);
      zoneTexte.Left += gauche;
      zoneTexte.Right -= droite;
    }
    if (image) {
      if (optionsImage.HAlign == TAlignment::taLeftJustify) {
        grille->FillStdCell(TRect{zoneTexte.Left, zoneTexte.Top, zoneTexte.Left + grille->EchelleGrille(2), zoneTexte.Bottom},
                            AOptions.GetState());
        zoneTexte.Left += grille->EchelleGrille(2);
      }
      // Holds the widest picture met so far plus a scaled 8. It only grows here, so a narrower
      // picture painted later does not reduce it.
      FMargeLargeurMaxCol = std::max(FMargeLargeurMaxCol, image->width() + grille->EchelleGrille(8));
    }
    // Buttons and margins can use up a narrow cell; drawing is then skipped rather than called
    // with an empty or inverted rectangle.
    if (zoneTexte.Left < zoneTexte.Right)
      DessinerContenu(zoneTexte, ARect, AOptions, texte, image, glyphe, optionsImage, document);
  }
  ICanvas* canvas = grille->GetCanvasDessin();
  // The hooks need a canvas to draw on. When there is one they run for undrawn cells too, so a
  // content can paint a cell entirely by itself.
  if (!canvas) return;
  if (total)
    contenu->ApresDessinLigneTotal(&coches, colonne, ATotal, AOptions, *canvas, cellule);
  else
    contenu->ApresDessinCellule(&coches, colonne, ALigne, AOptions, *canvas, cellule);
}

// GB_Autre buttons are drawn in the cell and take room from the text; the other kinds become the column's title
// buttons.
void TInfoColonneListeSelec::PlacerBoutonsCellule(const QList<TypeBoutonCellule>& ABoutons, TRect& ATexte,
                                                  const TRect& ACellule) {
  // ATexte is reduced by each button drawn, so the order of the list is the order in which the
  // buttons take their places, and the caller gets back the room left for the text.
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  for (const TypeBoutonCellule& bouton : ABoutons) {
    switch (bouton.GenreBouton) {
      case TypeGenreBoutonCellule::GB_Action: {
        // The handler is copied into the lambda because the button record belongs to a list that
        // may be gone when the click comes. It is tested at the click since a button may have
        // none, and it receives a null sender.
        const TNotifyEvent clic = bouton.OnClick;
        DeclarerBtnTitreAction(bouton.InfoChar, bouton.Hint,
                               [clic](TDrawControl*) { if (clic) clic(nullptr); }, bouton.Nom);
        // Continue moves on to the next button of the loop; a break would only leave the switch
        // and draw this title button in the cell as well.
        continue;
      }
      case TypeGenreBoutonCellule::GB_Parametre: {
        const TNotifyEvent clic = bouton.OnClick;
        DeclarerBtnTitreParametre(bouton.Hint, [clic](TDrawControl*) { if (clic) clic(nullptr); });
        continue;
      }
      case TypeGenreBoutonCellule::GB_Popup:
        DeclarerBtnTitrePopup(nullptr, bouton.Hint, {});
        continue;
      case TypeGenreBoutonCellule::GB_Autre:
        break;
    }
    const TypeInfoChar glyphe = GlypheBoutonCelluleSelec(bouton);
    // The place is computed before drawing and already takes the room from ATexte; calling
    // PlaceBoutonCellule twice for one button would shift all that follow.
    const TRect place = FListeSelec->PlaceBoutonCellule(bouton, ATexte, ACellule);
    if (AvecGlypheDessinSelec(glyphe))
      grille->DrawVornFontType(place, glyphe, {}, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter);
    else
      grille->DrawFixedCell(place, bouton.Nom, {TOrqDrawState::gdFixed}, TAlignment::taCenter, {}, clNone,
                            TBrushStyle::bsSolid, TVerticalAlignment::taVerticalCenter);
    if (!bouton.Hint.isEmpty()) grille->AjouterZoneHint(bouton.Hint, place, true);
  }
}

// Returns the button's rectangle and takes its room from ATexte. Painting and
// BoutonCelluleSousPoint both use it, so a change here moves the drawn button and its click area
// together.
TRect TListeSelec::PlaceBoutonCellule(const TypeBoutonCellule& ABouton, TRect& ATexte, const TRect& ACellule) const {
  TTalmeoListe* grille = ListeChoix->Grille();
  const int32_t marge = grille->EchelleGrille(2);
  const int32_t cote = CoteBoutonCelluleSelec(ACellule);
  int32_t largeur = cote;
  if (!AvecGlypheDessinSelec(GlypheBoutonCelluleSelec(ABouton))) {
    // A caption: as wide as its text in the grid's font, also between two paints.
    ICanvas* canvas = grille->GetCanvasDessin();
    largeur = (canvas ? canvas->TextWidth(ABouton.Nom) : QFontMetrics(grille->font()).horizontalAdvance(ABouton.Nom)) +
              2 * marge;
  }
  // Centres the button vertically. In a cell from 0 to 20 the side is 18 and the top is 1.
  const int32_t haut = ACellule.Top + (ACellule.Bottom - ACellule.Top - cote) / 2;
  TRect place;
  switch (ABouton.Pos) {
    case TPicTextPosition::ptpLeftPicCenterTxt:
      // With a margin of 2 and a width of 18, a first left button in a cell starting at 0 takes 2
      // to 20. ATexte then starts at 20, so the next left button takes 22 to 40.
      place = TRect{ATexte.Left + marge, haut, ATexte.Left + marge + largeur, haut + cote};
      ATexte.Left = place.Right;
      break;
    case TPicTextPosition::ptpRightPicCenterTxt:
      place = TRect{ATexte.Right - marge - largeur, haut, ATexte.Right - marge, haut + cote};
      ATexte.Right = place.Left;
      break;
    case TPicTextPosition::ptpCenterPicLeftTxt:
    case TPicTextPosition::ptpCenterPicRightTxt: {
      // A centred button is placed from the whole cell, not from the remaining text area, and the
      // text keeps one side of it. In a cell from 0 to 100, a button 18 wide takes 41 to 59; the
      // text then ends at 41 or starts at 59.
      const int32_t gauche = ACellule.Left + (ACellule.Right - ACellule.Left - largeur) / 2;
      place = TRect{gauche, haut, gauche + largeur, haut + cote};
      if (ABouton.Pos == TPicTextPosition::ptpCenterPicLeftTxt)
        ATexte.Right = place.Left;
      else
        ATexte.Left = place.Right;
      break;
    }
  }
  return place;
}

// Finds the in-cell button under the mouse by asking the content for its options again and
// replaying the placement, since no button position is stored. The content must therefore give the
// same buttons in the same order as when it is drawn.
std::optional<TypeBoutonCellule> TListeSelec::BoutonCelluleSousPoint(const TypeCelluleSouris& ACellule,
                                                                     const QPoint& APoint) {
  if (!FContenu || ACellule.Titre || ACellule.Creation || ACellule.Ligne < 0 || ACellule.Colonne < 0)
    return std::nullopt;
  TTalmeoListe* grille = ListeChoix->Grille();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ACellule.Ligne, false);
  if (!FContenu->GetOptionsAffichageCellule(&FCoches, ACellule.Colonne, ACellule.Ligne, options)) return std::nullopt;
  // The buttons take their places from the cell's edges in the order the cell draws them.
  const TRect cellule = grille->CellRect(ACellule.Grille.X, ACellule.Grille.Y, false);
  TRect texte = cellule;
  for (const TypeBoutonCellule& bouton : options.FBoutonsCellule) {
    // The other kinds go to the column title and take no room in the cell, so counting them would
    // shift the places of the buttons after them.
    if (bouton.GenreBouton != TypeGenreBoutonCellule::GB_Autre) continue;
    const TRect place = PlaceBoutonCellule(bouton, texte, cellule);
    // The right and bottom edges are excluded: a button from 2 to 20 is hit at x = 19 but not at x
    // = 20.
    if (APoint.x() >= place.Left && APoint.x() < place.Right && APoint.y() >= place.Top && APoint.y() < place.Bottom)
      return bouton;
  }
  return std::nullopt;
}

// Draws the cell in up to two layers: first the standard cell of the chosen type, then the HTML
// over it. ARect is the room left for the text, ACellule the whole cell, used when exporting.
// AOptions is the caller's record, and changes made here remain visible to the after-draw hook.
void TInfoColonneListeSelec::DessinerContenu(const TRect& ARect, const TRect& ACellule,
                                             TypeOptionsAffichageCellule& AOptions, const QString& ATexte,
                                             const QImage* AImage, const TypeInfoChar& AGlyphe,
                                             const TypeOptionsAffichageImageCellule& AOptionsImage,
                                             THtmlDocument* ADocument) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  const bool avecGlyphe = AvecGlypheDessinSelec(AGlyphe);
  // An export has no use for the picture or glyph: the whole cell is written once with its text,
  // aligned left whatever the options say.
  if (grille->CanvasSansHandle() && (AImage || avecGlyphe)) {
    grille->DrawStdCell(ACellule, ATexte, AOptions.GetState(), TAlignment::taLeftJustify);
    return;
  }
  TRect rect = ARect;
  const bool html = AOptions.FAfficherEnHtml;
  // An HTML cell that keeps its background skips this whole layer, glyph and picture included, so
  // that nothing is painted over what is already there.
  if (!html || !AOptions.FConserverFondCelluleHtml) {
    if (AOptions.FEstSelectionne && AOptions.FontColorMemeSurSelection) {
      // The fill has to come before the flag is cleared, since GetState is read for the selected
      // background. The state taken afterwards is that of an unselected cell, which lets the
      // content's own font colour apply.
      grille->FillStdCell(ARect, AOptions.GetState());
      AOptions.FEstSelectionne = false;
    }
    const TListOrqDrawState etats = AOptions.GetState();
    if (avecGlyphe) {
      grille->FillStdCell(ARect, etats);
      const TRect peint = grille->DrawVornFontType(ARect, AGlyphe, etats, AOptionsImage.HAlign, AOptionsImage.VAlign);
      if (!AOptionsImage.Hint.isEmpty()) grille->AjouterZoneHint(AOptionsImage.Hint, peint, true);
      // A centred glyph stands alone: neither text nor HTML follows. A glyph on the left or right
      // narrows rect, so that the text is drawn beside what was really painted.
      if (AOptionsImage.HAlign == TAlignment::taCenter) return;
      if (AOptionsImage.HAlign == TAlignment::taLeftJustify)
        rect.Left = std::max(rect.Left, peint.Right);
      else
        rect.Right = std::min(rect.Right, peint.Left);
    }
    // For HTML the cell is drawn empty, as a background only; passing the text here would show the
    // raw markup under the rendered one.
    const QString texte = html ? QString() : ATexte;
    // A fixed cell ignores FTypeCellule, and its picture is not drawn.
    if (AOptions.FFixedCell) {
      grille->DrawFixedCell(rect, texte, etats, AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor,
                            AOptions.BrushStyle, AOptions.VAlign);
    } else {
      switch (AOptions.FTypeCellule) {
        case TypeAffichageCellule::caa_Standard:
          if (AImage) {
            const TypeZonesCellule zones =
                grille->DrawPicCell(rect, AImage, etats, AOptionsImage.HAlign, AOptionsImage.VAlign, texte,
                                    AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor, AOptions.BrushStyle);
            if (!AOptionsImage.Hint.isEmpty()) grille->AjouterZoneHint(AOptionsImage.Hint, zones.RectImage, true);
          } else {
            grille->DrawStdCell(rect, texte, etats, AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor,
                                AOptions.BrushStyle, AOptions.VAlign);
          }
          break;
        case TypeAffichageCellule::caa_Shade:
          if (AImage)
            grille->DrawPicShadeCell(rect, AImage, AOptionsImage.HAlign, AOptionsImage.VAlign, etats, texte,
                                     AOptions.HAlign, AOptions.FontStyles);
          else
            grille->DrawShadeCell(rect, texte, etats, AOptions.HAlign, AOptions.FontStyles);
          break;
        case TypeAffichageCellule::caa_Total:
          // The picture is tested first, so a total with a picture is drawn as a picture cell,
          // without FTotalStyle and without the editable look.
          if (AImage)
            grille->DrawPicCell(rect, AImage, etats, AOptionsImage.HAlign, AOptionsImage.VAlign, texte,
                                AOptions.HAlign, AOptions.FontStyles, AOptions.FontColor, AOptions.BrushStyle);
          else if (AOptions.EstEditable)
            grille->DrawEditableTotalCell(rect, texte, etats, AOptions.HAlign, AOptions.FTotalStyle,
                                          AOptions.FontStyles, AOptions.FontColor);
          else
            grille->DrawTotalCell(rect, texte, etats, AOptions.HAlign, AOptions.FTotalStyle, AOptions.FontStyles,
                                  AOptions.FontColor, AOptions.VAlign);
          break;
        case TypeAffichageCellule::caa_Deactivated:
          grille->DrawDeactivatedCell(rect);
          break;
        case TypeAffichageCellule::caa_Couleur: {
          // The colour sample is two nested rectangles, the outer black one showing as a one-pixel
          // frame. With a retreat of 2 in a cell of 40 by 20, black covers 2 to 38 across and the
          // colour 3 to 37. Without a canvas only the background remains.
          grille->FillStdCell(rect, etats);
          ICanvas* canvas = grille->GetCanvasDessin();
          if (!canvas) break;
          const int32_t retrait = grille->EchelleGrille(2);
          const TGardeCanevas garde(*canvas);
          canvas->Brush.Style = TBrushStyle::bsSolid;
          canvas->Brush.Color = clBlack;
          canvas->FillRect(TRect{rect.Left + retrait, rect.Top + retrait, rect.Right - retrait, rect.Bottom - retrait});
          canvas->Brush.Color = AOptions.FCouleur;
          canvas->FillRect(
              TRect{rect.Left + retrait + 1, rect.Top + retrait + 1, rect.Right - retrait - 1, rect.Bottom - retrait - 1});
          break;
        }
        case TypeAffichageCellule::caa_Cumul: {
          const int32_t niveau = AOptions.InfosCumul.FLevel, niveauMax = AOptions.InfosCumul.FLevelMax;
          if (AImage && AOptions.EstEditable)
            grille->DrawPicEditableCumul(rect, AImage, AOptionsImage.HAlign, AOptionsImage.VAlign, etats, texte,
                                         niveau, niveauMax, AOptions.HAlign, AOptions.FontStyles);
          else if (AImage)
            grille->DrawPicCumul(rect, AImage, AOptionsImage.HAlign, AOptionsImage.VAlign, etats, texte, niveau,
                                 niveauMax, AOptions.HAlign);
          else if (AOptions.EstEditable)
            grille->DrawEditableCumul(rect, texte, etats, AOptions.HAlign, niveau, niveauMax, AOptions.FontStyles);
          else
            grille->DrawStdCumul(rect, texte, etats, niveau, niveauMax, AOptions.HAlign, AOptions.FontStyles,
                                 AOptions.FontColor);
          break;
        }
      }
    }
  }
  // The HTML comes last, over the empty cell drawn above, and in rect, which a glyph may have
  // narrowed.
  if (!html) return;
  if (ADocument)
    grille->DrawStdHTMLCache(rect, ADocument, AOptions.GetState(), nullptr, AOptions.FConserverFondCelluleHtml);
  else
    grille->DrawStdHTML(rect, ATexte, AOptions.GetState(), AOptions.FConserverFondCelluleHtml);
}

// ---- Titles

void TInfoColonneListeSelec::DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  const int32_t titres = FListeSelec->NombreLignesTitre();
  if (FColContenu < 0) {
    // With several title rows only the one next to the data has the box, drawn over the whole title height.
    if (titres > 1 && ARow != titres - 1) return;
    // The box belongs to the last title row but is stretched up to row 0, so that it is centred on
    // all the titles. ARect itself is left unchanged.
    TRect rect = ARect;
    if (titres > 1) rect.Top = grille->CellRect(ACol, 0, false).Top;
    DessinerCoche(-1, rect, AEtats, false);
    return;
  }
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu) {
    TAbstractInfoColonne::DessinerCelluleTitre(ACol, ARow, ARect, AEtats);
    return;
  }
  TCochesListeSelec& coches = FListeSelec->Coches();
  // Title rows count from the one next to the data: -1, -2, ...
  const TypeLigneTitre ligneTitre = ARow - titres;
  // Set by the content along with the picture. It marks a picture that may be dropped when the
  // title has enough room.
  bool indicateur = false;
  const QImage* image = contenu->GetImageTitre(&coches, FColContenu, ligneTitre, indicateur);
  TypeOptionsAffichageTitre options = TypeOptionsAffichageTitre::Create();
  const bool avecOptions = contenu->GetOptionsAffichageTitre(&coches, ligneTitre, FColContenu, options);
  QString titre, court;
  TypeInfoChar glyphe = TypeInfoChar::Empty();
  // The titles are read either way; the glyph is asked for only when the content gave a picture or
  // accepted the drawing options.
  if (image || avecOptions) {
    titre = contenu->GetTitreColonne(&coches, FColContenu, ligneTitre);
    court = contenu->GetTitreCourtColonne(&coches, FColContenu, ligneTitre);
    glyphe = contenu->GetGlypheTitre(&coches, FColContenu, ligneTitre);
  } else {
    titre = contenu->GetTitreColonne(&coches, FColContenu, ligneTitre);
    court = contenu->GetTitreCourtColonne(&coches, FColContenu, ligneTitre);
  }
  TRect rect = ARect;
  if (options.FCelluleFusionnee) {
    // The column part of a title merge reuses the cell merge through a temporary record. With no
    // columns listed, the rectangle comes back unchanged and only the rows below are merged.
    TypeOptionsAffichageCellule fusion;
    fusion.ColsContenuAFusionner = options.FColsContenuFusion;
    int32_t colonne = FColContenu;
    if (FListeSelec->RectFusionCellule(fusion, ARow, true, rect, colonne)) {
      // Converts title rows, counted back from the data, into grid rows. With 3 title rows, -3 to
      // -2 becomes rows 0 to 1; row 2 lies outside and keeps its own height.
      const int32_t haut = titres + options.FTopRowFusion, bas = titres + options.FBottomRowFusion;
      if (haut >= 0 && bas >= haut && haut <= ARow && ARow <= bas) {
        // While exporting, each title row keeps its own height, because rows are written one by
        // one.
        rect.Top = grille->CellRect(ACol, grille->CanvasSansHandle() ? ARow : haut, false).Top;
        if (!grille->CanvasSansHandle()) rect.Bottom = grille->CellRect(ACol, bas, false).Bottom;
      }
    }
  }
  if (!options.FBoutonsCellule.isEmpty()) {
    // An empty title is drawn first as the background of the buttons. They then shrink rect, and
    // the title proper goes into what is left.
    grille->DrawTitleExt(rect, QString(), clNone, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, false,
                         clNone, clNone, {});
    PlacerBoutonsCellule(options.FBoutonsCellule, rect, rect);
  }
  // A picture the content flags gives way when the long title fits beside it.
  if (image && indicateur) {
    // With a title of 60, a picture of 16 and a margin of 3, the total is 82: the picture
    // disappears in a column of 90 and stays in one of 80. Without a canvas the text can't be
    // measured, and the picture stays.
    ICanvas* canvas = grille->GetCanvasDessin();
    if (canvas && canvas->TextWidth(titre) + image->width() + grille->MargeCellule() * 2 <= rect.Right - rect.Left)
      image = nullptr;
  }
  // One form is chosen in this order: glyph, picture, check box, plain title. The check box form
  // shows no title text.
  if (AvecGlypheDessinSelec(glyphe))
    grille->DrawVornFontTitle(rect, glyphe, TPicTextPosition::ptpLeftPicCenterTxt, titre, court);
  else if (image)
    grille->DrawPicTitle(rect, image, TPicTextPosition::ptpLeftPicCenterTxt, titre, court);
  else if (options.FAfficherCoche)
    grille->DrawStdCocheTitle(rect, options.FEtatCocheSelec);
  else
    DessinerTitre(rect, titre, court);
  if (ICanvas* canvas = grille->GetCanvasDessin()) FListeSelec->ApresDessinTitre(ligneTitre, FColContenu, *canvas, rect);
}

// ---- Creation row

void TInfoColonneListeSelec::DessinerCelluleCreation(int32_t, int32_t, TRect& ARect, TListOrqDrawState AEtats) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (FColContenu < 0 || !contenu) {
    grille->FillStdCell(ARect, AEtats);
    return;
  }
  // Row -1 is the creation row for the content, so GetTexteCellule must accept it and not use it
  // as an index.
  grille->DrawStdCell(ARect, contenu->GetTexteCellule(&FListeSelec->Coches(), FColContenu, -1), AEtats);
}

// ---- Total rows

void TInfoColonneListeSelec::DessinerFixedBottomRow(int32_t, int32_t ARow, const TRect& ARect, TListOrqDrawState) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu || FColContenu < 0) {
    grille->FillStdCell(ARect, {TOrqDrawState::gdFixed});
    return;
  }
  // The grid numbers its bottom rows after its data rows while painting, from 0 while exporting.
  const int32_t total = ARow >= grille->RowCount() ? ARow - grille->RowCount() : ARow;
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, total, false);
  // The total style is set before the content is asked, which can still change it while giving its
  // text. The cell goes through the common path with no content row and is taken as drawn, so
  // there is no separate question as for data cells.
  options.InitTotal(TypeTotalStyle::tsDarkTotal);
  DessinerCelluleContenu(-1, total, FColContenu, ARect, options, true, ARow);
}

// Describes a total cell as data instead of painting it, following the choices of the drawing
// path. Here ARow is already the number of the total row, counted from 0.
bool TInfoColonneListeSelec::GetFixedBottomTitleInfosCell(int32_t ARow, TListOrqDrawState& AEtats,
                                                          TypeInfosCell& AInfos) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu || FColContenu < 0) return false;
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ARow, false);
  options.InitTotal(TypeTotalStyle::tsDarkTotal);
  TypeOptionsAffichageImageCellule optionsImage = TypeOptionsAffichageImageCellule::Create();
  const QImage* image = contenu->GetImageLigneTotal(&FListeSelec->Coches(), FColContenu, ARow, optionsImage);
  // The content may change the options while giving the text, so the state, alignment and styles
  // are read only after this call.
  const QString texte = contenu->GetTexteLigneTotal(&FListeSelec->Coches(), FColContenu, ARow, options);
  AEtats = options.GetState();
  AInfos.CreateStd(texte, options.HAlign, QString());
  if (options.FFixedCell) return true;
  // Matches the drawing, where a total with a picture does not get the total look either.
  if (options.FTypeCellule == TypeAffichageCellule::caa_Total && !image) AInfos.AppliquerLookTotal(options.FTotalStyle);
  AInfos.SetFontStyle(options.FontStyles);
  if (options.FTypeCellule == TypeAffichageCellule::caa_Standard) AInfos.SetFontColor(options.FontColor);
  return true;
}

// The grid may number the row after its data rows: with 20 rows, row 21 is total row 1, while a
// number below 20 is taken as it is.
void TInfoColonneListeSelec::DoubleClickFixedBottomRow(int32_t, int32_t ARow) {
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  if (TContenuSelec* contenu = FListeSelec->Contenu(); contenu && FColContenu >= 0)
    contenu->SurDoubleClicLigneTotal(&FListeSelec->Coches(), FColContenu,
                                     ARow >= grille->RowCount() ? ARow - grille->RowCount() : ARow);
}

QString TInfoColonneListeSelec::HintFixedBottomRow(int32_t ARow) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu || FColContenu < 0) return {};
  return contenu->GetHintLigneTotal(&FListeSelec->Coches(), FColContenu, ARow);
}

// ---- Grouping rows

bool TInfoColonneListeSelec::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                                                 TypeInfosCell& AInfosCell) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  int32_t ligne = -1;
  // The grid identifies a grouping row by number, the content by row, and GetLigneDeCumul links
  // the two. When no row answers, the records are returned as the grid filled them.
  if (!contenu || !contenu->GetLigneDeCumul(static_cast<int32_t>(ANumero), ligne) || ligne < 0) return true;
  if (FColContenu < 0) return true;
  TCochesListeSelec& coches = FListeSelec->Coches();
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ligne, false);
  options.InitCumul(AInfosCumul.FLevel, false);
  // The answer is not used: the call serves to let the content adjust the options, and the text is
  // asked for in any case.
  contenu->GetOptionsAffichageCellule(&coches, FColContenu, ligne, options);
  TypeOptionsAffichageImageCellule optionsImage = TypeOptionsAffichageImageCellule::Create();
  const TypeInfoChar glyphe = contenu->GetGlypheCellule(&coches, FColContenu, ligne, optionsImage);
  // A glyph replaces the text altogether, so the content's text is not requested and the font
  // styles are not applied.
  if (AvecGlypheDessinSelec(glyphe)) {
    AInfosCell.CreateVornFontInfos(glyphe, optionsImage.HAlign, optionsImage.VAlign);
  } else {
    const QString texte = contenu->GetTexteCellule(&coches, FColContenu, ligne);
    // Both the list option and the cell's own wish are needed for HTML; otherwise the text is
    // passed on as plain text.
    if (FListeSelec->GetOptions().Contient(TypeOptionListeSelec::cSelecAvecDocumentHtml) && options.FAfficherEnHtml)
      AInfosCell.CreateHtmlStd(texte);
    else
      AInfosCell.CreateStd(texte, options.HAlign, QString());
    AInfosCell.SetFontStyle(options.FontStyles);
  }
  return true;
}

// Paints one grouping cell by translating the number into a content row and joining the common
// path of data cells. Nothing is drawn when the content knows no row for the number.
void TInfoColonneListeSelec::DessinerCumulPersonnalise(uint32_t ANumero, const TRect& ACellRect, const TRect&,
                                                       TListOrqDrawState AEtats, const TypeInfoCumul& AInfosCumul) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  int32_t ligne = -1;
  if (!contenu || !contenu->GetLigneDeCumul(static_cast<int32_t>(ANumero), ligne) || ligne < 0) return;
  if (FColContenu < 0) {
    // A grouping row's check box is the large one.
    DessinerCoche(ligne, ACellRect, AEtats, true);
    return;
  }
  TTalmeoListe* grille = FListeSelec->ListeChoix->Grille();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ligne, false);
  options.InitCumul(AInfosCumul.FLevel, false);
  // InitCumul receives only the level, so the deepest level is copied separately; the grouping
  // styles need both.
  options.InfosCumul.FLevelMax = AInfosCumul.FLevelMax;
  // Reset before the content is asked, so a merge over the whole row happens here only if the
  // content itself requests it.
  options.FusionLigneEntiere = false;
  const bool dessinee = contenu->GetOptionsAffichageCellule(&FListeSelec->Coches(), FColContenu, ligne, options);
  // The reverse of the conversion in DessinerCellule: content row 3 with 2 fixed rows is grid row
  // 5, which the merge needs to find its rectangles.
  DessinerCelluleContenu(ligne, -1, FColContenu, ACellRect, options, dessinee, grille->FixedRows() + ligne);
}

// ---- Overlay

void TInfoColonneListeSelec::DessinerCelluleOverlay(int32_t, int32_t ARow, const TRect& ARect, ICanvas* ACanvas,
                                                    bool ASurLigneCreation, bool& ARefresh) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (!contenu || !ACanvas || FColContenu < 0) return;
  // The creation row has no content row, so -1 is passed whatever ARow holds. ACanvas is the
  // overlay's own canvas, not the one the cells are painted on, and ARefresh carries the content's
  // answer back to the grid.
  const int32_t ligne = ASurLigneCreation ? -1 : ARow - FListeSelec->ListeChoix->Grille()->FixedRows();
  contenu->DessinerSurcouche(&FListeSelec->Coches(), FColContenu, ligne, ARect, *ACanvas, ASurLigneCreation, ARefresh);
}
