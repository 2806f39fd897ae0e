/*
 * Lets a list column react to being fixed, place its grouping button and indents, measure its
 * default width and paint its title and cells. Nearly all of it goes through the grid held in
 * ORQStringList, and most methods do nothing, or fall back to plain values, until that pointer is
 * set. Title painting runs from DessinerCelluleTitre, which chooses between the group's title and
 * the column's own, down to DessinerTitreColonne, which lays out buttons and content together. The
 * measuring methods borrow the grid's canvas and must give its font back as they found it.
 */
#include "Listes/Grille/InfoColonne.h"

#include "Dessin/EchelleEcran.h"
#include "Listes/Grille/TalmeoListe.h"

// Fixing the column also withdraws it from the user's choice and hides it in the grid. Passing
// false undoes neither: Autorisee and the visibility stay as they were.
void TAbstractInfoColonne::SetFixed(bool AValue) {
  TAbstractInfoColonneBase::SetFixed(AValue);
  if (!AValue) return;
  Autorisee = false;
  if (ORQStringList) ORQStringList->SetColonneVisible(Numero, false);
}

// Column 0 is excluded when the grid shows levels, so both tests below answer False for it there.
bool TAbstractInfoColonne::CumulEnCellules(int32_t ACol, const TypeInfoCumul& AInfoCumul) const {
  const bool enCellules = AInfoCumul.DessinCumul == TypeDessinCumul::dcCellule ||
                          AInfoCumul.DessinCumul == TypeDessinCumul::dcCustom;
  const bool avecNiveaux = ORQStringList && ORQStringList->AvecNiveaux();
  return enCellules && !(ACol == 0 && avecNiveaux);
}

// Only levels strictly between 0 and FLevelMax have a button. With FLevel 2, FLevelMax 4 and no
// custom column, it is column 1; a grid with levels also accepts column 2, whatever CustomColIndex
// holds.
bool TAbstractInfoColonne::EstColonneBoutonCumul(int32_t ACol, const TypeInfoCumul& AInfoCumul) {
  if (!CumulEnCellules(ACol, AInfoCumul)) return false;
  const int32_t niveau = AInfoCumul.FLevel;
  const bool niveauIntermediaire = niveau > 0 && niveau < AInfoCumul.FLevelMax;
  if (AInfoCumul.CustomColIndex == -1 && niveauIntermediaire && niveau == ACol + 1) return true;
  return ORQStringList && ORQStringList->AvecNiveaux() && niveauIntermediaire && ACol == niveau;
}

// With FLevel 3 and no custom column, columns 0 and 1 are indents. In a grid with levels, column 2
// is one too, while column 0 has already been ruled out. A CustomColIndex of 2 makes columns 0 and
// 1 indents at any level.
bool TAbstractInfoColonne::EstColonneRetraitCumul(int32_t ACol, const TypeInfoCumul& AInfoCumul) {
  if (!CumulEnCellules(ACol, AInfoCumul)) return false;
  const int32_t niveau = AInfoCumul.FLevel;
  if (AInfoCumul.CustomColIndex == -1 && niveau > 1 && ACol < niveau - 1) return true;
  if (ORQStringList && ORQStringList->AvecNiveaux() && niveau > 1 && ACol <= niveau - 1) return true;
  return AInfoCumul.CustomColIndex > 0 && ACol < AInfoCumul.CustomColIndex;
}

void TAbstractInfoColonne::DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState) {
  if (!ORQStringList) return;
  TGroupeColonne groupe;
  if (ORQStringList->AvecGroupesColonnes() &&
      ORQStringList->CalculerRectGroupe(Nom, ACol + 1, ARect, ARow, true, false, this) != 0 &&
      ORQStringList->GetGroupeDeColonne(Nom, ARow, groupe)) {
    // groupe is a local copy, so the painted mark reaches the grid only through SetGroupe.
    groupe.PeintureOk = true;
    ORQStringList->SetGroupe(groupe);
    DessinerTitreColonne(ARect, groupe.Titre, groupe.Titre, groupe.BtnPopup, groupe.BtnAction,
                         groupe.BtnParametres, true, TCtrlColors{clNone, clNone, clNone, 0}, {}, false);
    return;
  }
  DessinerTitre(ARect, TitreLong, TitreCourt);
}

void TAbstractInfoColonne::DessinerTitre(const TRect& ARect, const QString& ATexteLong, const QString& ATexteCourt) {
  DessinerTitreColonne(ARect, ATexteLong, ATexteCourt, FBtnTitlePopupMenu, FBtnTitleAction, FBtnTitleParametre,
                       false, ParametresCouleursTitre, StylePolice, TitrePersonnalise);
}

// Dereferences ORQStringList without a test, so the column must already be in a grid. Works in
// three passes: reserve room for the buttons, draw the content in what is left, then move the
// buttons against the content and show them.
void TAbstractInfoColonne::DessinerTitreColonne(const TRect& ARect, const QString& ATexteLong,
                                                const QString& ATexteCourt, TDrawButton* ABtnPopup,
                                                TDrawButton* ABtnAction, TDrawButton* ABtnParametre,
                                                bool ADessinSimple, const TCtrlColors& AColors, TFontStyles AStyle,
                                                bool APersonnalise) {
  TTalmeoListe& grille = *ORQStringList;
  TRect libre = ARect;
  TPicTextPosition position = TitrePicTxtPosition();
  const int32_t m = grille.MargeCellule();
  // Where each button goes; they are shown once the content is drawn, at their last place.
  struct TPlace {
    TDrawButton* Bouton = nullptr;
    QPoint Position;
  } parametre, popup, action;
  const auto centreY = [&](TDrawButton* ABouton) { return ARect.Top + (ARect.Height() - ABouton->GetHauteur()) / 2; };
  const auto placerADroite = [&](TDrawButton* ABouton, TPlace& APlace) {
    // A button at least as wide as the remaining room is left out: its TPlace keeps a null Bouton
    // and the final loop skips it.
    if (!ABouton || ABouton->GetLargeurCourante() >= libre.Width()) return;
    APlace = {ABouton, QPoint(libre.Right - ABouton->GetLargeurCourante(), centreY(ABouton))};
    libre.Right -= ABouton->GetLargeurCourante();
  };
  if (ABtnPopup || ABtnAction || ABtnParametre) {
    if (position == TPicTextPosition::ptpLeftPicCenterTxt) position = TPicTextPosition::ptpCenterPicRightTxt;
    if (position == TPicTextPosition::ptpRightPicCenterTxt) position = TPicTextPosition::ptpCenterPicLeftTxt;
    // The whole cell is painted empty first, because the content is then drawn only in the
    // narrower free rectangle and the strips kept for the buttons would otherwise stay unpainted.
    grille.DrawTitle(ARect, QString(), QString());
    if (ABtnParametre) libre.Right -= grille.Echelle3();
    placerADroite(ABtnParametre, parametre);
    placerADroite(ABtnPopup, popup);
    // In a free zone from 0 to 100, a button 20 wide is first placed at 40, then the zone starts
    // at 20. The content thus leaves enough room on its left for the button to be moved there.
    if (ABtnAction && ABtnAction->GetLargeurCourante() < libre.Width()) {
      const int32_t largeur = ABtnAction->GetLargeurCourante();
      action = {ABtnAction, QPoint(libre.Left + (libre.Width() - largeur) / 2, centreY(ABtnAction))};
      libre.Left += largeur;
    }
  }
  TRect r1, r2;
  const auto zones = [&](const TypeZonesCellule& AZones) {
    r1 = AZones.RectTexte;
    r2 = AZones.RectImage;
  };
  // First match wins: picture, glyph, shape, and plain texts when none is declared. Simple mode,
  // used for group titles, goes straight to the texts.
  if (!ADessinSimple && Image()) {
    zones(grille.DrawPicTitle(libre, Image(), position, ATexteLong, ATexteCourt));
  } else if (!ADessinSimple && VornFontTitre().Initialized()) {
    zones(grille.DrawVornFontTitle(libre, VornFontTitre(), position, ATexteLong, ATexteCourt));
  } else if (ADessinSimple || !ShapeInfosTitre().Initialized()) {
    if (!ATexteLong.isEmpty() || !ATexteCourt.isEmpty())
      r1 = r2 = APersonnalise ? grille.DrawTitle(libre, ATexteLong, ATexteCourt, true, AColors.FClientColor,
                                                 AColors.FFontColor, AColors.FBackgroundColor, AStyle)
                              : grille.DrawTitle(libre, ATexteLong, ATexteCourt);
  } else {
    zones(grille.DrawShapeTitle(libre, ShapeInfosTitre(), position, ATexteLong, ATexteCourt));
  }
  // Without content the buttons keep their places.
  const bool contenu = !RectVide(r1) || !RectVide(r2);
  // With content starting at 50, a button 20 wide and a margin of 4, the button lands at 26. It
  // never goes left of the cell.
  if (action.Bouton && contenu)
    action.Position.setX(
        std::max(ARect.Left, std::min(r1.Left, r2.Left) - action.Bouton->GetLargeurCourante() - m));
  // Normally follows the rightmost edge of text and picture. If one of them does not start right
  // of the cell's left edge, a single edge is used: the picture's when the text ends at or before
  // the cell's left, else the text's.
  if (popup.Bouton && contenu) {
    const int32_t e = ARect.Left < r1.Left && ARect.Left < r2.Left ? std::max(r1.Right, r2.Right)
                      : ARect.Left >= r1.Right                     ? r2.Right
                                                                   : r1.Right;
    // libre.Right is the place first reserved for this button, the last one set on the right, so
    // it cannot run over the settings button. With that place at 84 and a margin of 4, content
    // ending at 70 gives 74, content ending at 90 gives 84.
    popup.Position.setX(std::min(libre.Right, m + e));
  }
  for (const TPlace& place : {parametre, popup, action})
    if (place.Bouton) grille.MontrerBoutonTitre(*place.Bouton, place.Position);
}

// Without a grid the declaration is dropped silently, here and in the two methods below, so it has
// to come after the column has joined its grid.
void TAbstractInfoColonne::DeclarerBtnTitreAction(const TypeInfoChar& AInfoChar, const QString& AHint,
                                                  TEvenementDraw AOnClick, const QString& ATexte) {
  if (ORQStringList)
    ORQStringList->CreerBoutonTitreAction(AInfoChar, AHint, std::move(AOnClick), ATexte, FBtnTitleAction);
}

void TAbstractInfoColonne::DeclarerBtnTitreParametre(const QString& AHint, TEvenementDraw AOnClick) {
  if (ORQStringList) ORQStringList->CreerBoutonTitreParametre(AHint, std::move(AOnClick), FBtnTitleParametre);
}

void TAbstractInfoColonne::DeclarerBtnTitrePopup(QMenu* APopupMenu, const QString& AHint, TEvenementDraw AOnClick) {
  if (ORQStringList)
    ORQStringList->CreerBoutonTitrePopup(APopupMenu, AHint, std::move(AOnClick), FBtnTitlePopupMenu);
}

void TAbstractInfoColonne::LibererBoutonsTitre() {
  // Emptied even when the column has no grid; only the buttons need one.
  FCellulesStatistiques.clear();
  if (!ORQStringList) return;
  for (TDrawButton** bouton : {&FBtnTitleAction, &FBtnTitlePopupMenu, &FBtnTitleParametre})
    if (*bouton) ORQStringList->SupprimerControle(*bouton);
}

bool TAbstractInfoColonne::LargeurChaineTypeCol(int32_t& AWidth) const {
  AWidth = 0;
  if (!ChaineTypeCol.Initialized() || !ORQStringList) return false;
  ICanvas& canvas = ORQStringList->CanvasMesures();
  // The measuring canvas belongs to the grid, so the style is put back before returning.
  const TFontStyles style = canvas.Font.Style;
  TypeInfosCell type = ChaineTypeCol;
  canvas.Font.Style = type.FFontStyle;
  AWidth = canvas.TextWidth(type.ToString(TypeInfoCellExport::iceDefault));
  canvas.Font.Style = style;
  return true;
}

int32_t TAbstractInfoColonne::GetLargeurDefaultAuDPI() const {
  const int32_t ppi = ORQStringList ? ORQStringList->PPI() : PPIEcran();
  // With nothing to measure, the 96 DPI default is scaled to the grid's resolution, or to the
  // screen's when there is no grid.
  if (!ChaineTypeCol.Initialized() && ChaineLargeurInitialeUC.isEmpty() && FNombreDefaultChar <= 0)
    return ScaleSelonPPI(FLargeurDefautDPI96, ppi);
  if (!ORQStringList) return ScaleSelonPPI(FLargeurDefautDPI96, ppi);
  ICanvas& canvas = ORQStringList->CanvasMesures();
  // The whole font is saved, not just its style, since the cell font is applied over it.
  const TPoliceCanevas police = canvas.Font;
  ORQStringList->AppliquerPoliceCellule(canvas);
  // Four pixels on each side at 96 DPI: 8 in all, 16 at 192 DPI.
  const int32_t marges = 2 * ScaleSelonPPI(4, ppi);
  int32_t largeur = 0;
  if (ChaineTypeCol.Initialized()) {
    TypeInfosCell type = ChaineTypeCol;
    canvas.Font.Style = type.FFontStyle;
    largeur = canvas.TextWidth(type.ToString(TypeInfoCellExport::iceDefault));
  } else if (ChaineLargeurInitialeUC.isEmpty()) {
    // Ten default characters are measured as a run of ten zeros.
    largeur = canvas.TextWidth(QString(FNombreDefaultChar, u'0'));
  } else {
    // Measured in bold, on top of the style the cell font already has.
    canvas.Font.Style = canvas.Font.Style + TFontStyles{TFontStyle::fsBold};
    largeur = std::max(canvas.TextWidth(TitreCourt), canvas.TextWidth(ChaineLargeurInitialeUC));
  }
  canvas.Font = police;
  return largeur + marges;
}

void TInfoColonne::DessinerCelluleParRang(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) {
  if (!ORQStringList) return;
  // Ranks start at 1 on the first row under the fixed ones: with 2 fixed rows, row 2 gives 1 and
  // row 1 gives 0. The test below must come before the cast, as a negative rank would turn into a
  // huge unsigned one.
  const int32_t ligne = ARow - ORQStringList->FixedRows() + 1;
  TypeInfosCell infos;
  infos.DefaultInfoCell(ARect, QPoint(ACol, ARow));
  // A copy, so that GetInfosCell can work on the states while AEtats keeps what the caller passed.
  TListOrqDrawState etats = AEtats;
  if (ligne < 1 || !GetInfosCell(static_cast<uint32_t>(ligne), etats, infos)) {
    ORQStringList->FillStdCell(ARect, etats);
    return;
  }
  infos.DefaultsProps(ARect, QPoint(ACol, ARow));
  ORQStringList->PeindreInfosCell(infos, etats, false);
}
