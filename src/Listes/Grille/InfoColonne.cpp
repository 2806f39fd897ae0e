#include "Listes/Grille/InfoColonne.h"

#include "Dessin/EchelleEcran.h"
#include "Listes/Grille/TalmeoListe.h"

void TAbstractInfoColonne::SetFixed(bool AValue) {
  TAbstractInfoColonneBase::SetFixed(AValue);
  if (!AValue) return;
  Autorisee = false;
  if (ORQStringList) ORQStringList->SetColonneVisible(Numero, false);
}

bool TAbstractInfoColonne::CumulEnCellules(int32_t ACol, const TypeInfoCumul& AInfoCumul) const {
  const bool enCellules = AInfoCumul.DessinCumul == TypeDessinCumul::dcCellule ||
                          AInfoCumul.DessinCumul == TypeDessinCumul::dcCustom;
  const bool avecNiveaux = ORQStringList && ORQStringList->AvecNiveaux();
  return enCellules && !(ACol == 0 && avecNiveaux);
}

bool TAbstractInfoColonne::EstColonneBoutonCumul(int32_t ACol, const TypeInfoCumul& AInfoCumul) {
  if (!CumulEnCellules(ACol, AInfoCumul)) return false;
  const int32_t niveau = AInfoCumul.FLevel;
  const bool niveauIntermediaire = niveau > 0 && niveau < AInfoCumul.FLevelMax;
  if (AInfoCumul.CustomColIndex == -1 && niveauIntermediaire && niveau == ACol + 1) return true;
  return ORQStringList && ORQStringList->AvecNiveaux() && niveauIntermediaire && ACol == niveau;
}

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
    groupe.PeintureOk = true;
    ORQStringList->SetGroupe(groupe);
    ORQStringList->DrawTitle(ARect, groupe.Titre, groupe.Titre);
    return;
  }
  DessinerTitre(ARect, TitreLong, TitreCourt);
}

void TAbstractInfoColonne::DessinerTitre(const TRect& ARect, const QString& ATexteLong, const QString& ATexteCourt) {
  TTalmeoListe& grille = *ORQStringList;
  if (Image()) {
    grille.DrawPicTitle(ARect, Image(), TitrePicTxtPosition(), ATexteLong, ATexteCourt);
  } else if (VornFontTitre().Initialized()) {
    grille.DrawVornFontTitle(ARect, VornFontTitre(), TitrePicTxtPosition(), ATexteLong, ATexteCourt);
  } else if (!ShapeInfosTitre().Initialized()) {
    if (TitrePersonnalise)
      grille.DrawTitle(ARect, ATexteLong, ATexteCourt, true, ParametresCouleursTitre.FClientColor,
                       ParametresCouleursTitre.FFontColor, ParametresCouleursTitre.FBackgroundColor, StylePolice);
    else
      grille.DrawTitle(ARect, ATexteLong, ATexteCourt);
  } else {
    grille.DrawShapeTitle(ARect, ShapeInfosTitre(), TitrePicTxtPosition(), ATexteLong, ATexteCourt);
  }
}

int32_t TAbstractInfoColonne::GetLargeurDefaultAuDPI() const {
  const int32_t ppi = ORQStringList ? ORQStringList->PPI() : PPIEcran();
  if (!ChaineTypeCol.Initialized() && ChaineLargeurInitialeUC.isEmpty() && FNombreDefaultChar <= 0)
    return ScaleSelonPPI(FLargeurDefautDPI96, ppi);
  if (!ORQStringList) return ScaleSelonPPI(FLargeurDefautDPI96, ppi);
  ICanvas& canvas = ORQStringList->CanvasMesures();
  const TPoliceCanevas police = canvas.Font;
  ORQStringList->AppliquerPoliceCellule(canvas);
  const int32_t marges = 2 * ScaleSelonPPI(4, ppi);
  int32_t largeur = 0;
  if (ChaineTypeCol.Initialized()) {
    TypeInfosCell type = ChaineTypeCol;
    canvas.Font.Style = type.FFontStyle;
    largeur = canvas.TextWidth(type.ToString(TypeInfoCellExport::iceDefault));
  } else if (ChaineLargeurInitialeUC.isEmpty()) {
    largeur = canvas.TextWidth(QString(FNombreDefaultChar, u'0'));
  } else {
    canvas.Font.Style = canvas.Font.Style + TFontStyles{TFontStyle::fsBold};
    largeur = std::max(canvas.TextWidth(TitreCourt), canvas.TextWidth(ChaineLargeurInitialeUC));
  }
  canvas.Font = police;
  return largeur + marges;
}
