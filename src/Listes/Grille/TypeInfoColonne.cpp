/*
 * Builds column descriptors and keeps settings that depend on one another consistent. The Create…
 * calls run the virtual InitialiserDefauts before storing their arguments, so an argument wins
 * over a default, and they return the object itself so that calls can be chained. A width can come
 * from a fixed number, a sample string or a character count. Some setters also change a second
 * field, and the last method scans a list of statistics cells that the descriptor only points to.
 */
#include "Listes/Grille/TypeInfoColonne.h"

// Resets the look and the character limits only. Widths, the fixed and list breaker flags and the
// mark left by SetLargeurLuePersistance keep their values, so a second Create… call on the same
// object does not bring it back to a fresh state.
void TAbstractInfoColonneBase::InitialiserDefauts() {
  NombreMinChar = 3;
  NombreMaxChar = 100;
  Borders = BordersParDefaut;
  DrawTitleLine = true;
  FTitrePicTxtPosition = TPicTextPosition::ptpRightPicCenterTxt;
  FVornFontTitre.Reset();
  FShapeInfosTitre.Reset();
  TitrePersonnalise = false;
  StylePolice = {};
  ParametresCouleursTitre = TCtrlColors::CreateMulti(clNone, clNone, clNone, 0);
}

// Leaves the width alone: each caller settles it in its own way after this common part.
void TAbstractInfoColonneBase::CreerAvecTitres(const QString& ANom, const QString& ATitreCourt,
                                               const QString& ATitreLong, const QString& ADefaultHintCelluleTitre,
                                               bool AToujoursVisible, const QImage* AImage) {
  InitialiserDefauts();
  Nom = ANom;
  DefinirTitres(ATitreCourt, ATitreLong);
  FDefaultHintCelluleTitre = ADefaultHintCelluleTitre;
  Autorisee = true;
  FEditable = true;
  ToujoursVisible = AToujoursVisible;
  FImage = AImage;
  FCadran = TypeCadran::cCentral;
}

TAbstractInfoColonneBase& TAbstractInfoColonneBase::CreateTitre(const QString& ANom, const QString& ATitreCourt,
                                                                const QString& ATitreLong, int32_t ALargeur,
                                                                const QString& ADefaultHintCelluleTitre,
                                                                bool AToujoursVisible, const QImage* AImage) {
  CreerAvecTitres(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre, AToujoursVisible, AImage);
  Largeur = ALargeur;
  // Largeur is public and can change later; this copy keeps the starting width.
  FLargeurDefautDPI96 = ALargeur;
  return *this;
}

TAbstractInfoColonneBase& TAbstractInfoColonneBase::CreateNbChr(const QString& ANom, const QString& ATitreCourt,
                                                                const QString& ATitreLong,
                                                                const QString& ADefaultHintCelluleTitre,
                                                                int32_t ANombreDefaultChar, bool AToujoursVisible,
                                                                const QImage* AImage) {
  CreerAvecTitres(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre, AToujoursVisible, AImage);
  // The descendant computes the width from the count.
  FNombreDefaultChar = ANombreDefaultChar;
  return *this;
}

TAbstractInfoColonneBase& TAbstractInfoColonneBase::CreateChaineLargeur(
    const QString& ANom, const QString& ATitreCourt, const QString& ATitreLong,
    const QString& AChaineLargeurInitialeUC, const QString& ADefaultHintCelluleTitre, bool AToujoursVisible,
    const QImage* AImage) {
  CreerAvecTitres(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre, AToujoursVisible, AImage);
  // With both widths at zero, the sample string is the only width information left.
  Largeur = 0;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC = AChaineLargeurInitialeUC;
  return *this;
}

// ToujoursVisible and FImage are not touched here and keep what the object already held.
TAbstractInfoColonneBase& TAbstractInfoColonneBase::CreateNom(const QString& ANom, int32_t ALargeur,
                                                              const QString& ADefaultHintCelluleTitre) {
  InitialiserDefauts();
  Nom = ANom;
  TitreCourt.clear();
  TitreLong.clear();
  Largeur = ALargeur;
  FLargeurDefautDPI96 = ALargeur;
  FDefaultHintCelluleTitre = ADefaultHintCelluleTitre;
  Autorisee = true;
  FEditable = true;
  FCadran = TypeCadran::cCentral;
  return *this;
}

// Each title tests its own argument, so both end up empty only when both arguments are: ("",
// "Quantity") gives "Quantity" twice.
void TAbstractInfoColonneBase::DefinirTitres(const QString& ATitreCourt, const QString& ATitreLong) {
  TitreCourt = ATitreCourt.isEmpty() ? ATitreLong : ATitreCourt;
  TitreLong = ATitreLong.isEmpty() ? ATitreCourt : ATitreLong;
}

void TAbstractInfoColonneBase::ParametrerVornFontTitre(const TypeInfoChar& AVornFontTitre,
                                                       TPicTextPosition APosition) {
  FVornFontTitre = AVornFontTitre;
  FTitrePicTxtPosition = APosition;
}

void TAbstractInfoColonneBase::SetIsListBreaker(bool AValue) {
  FIsListBreaker = AValue;
  // One way only: passing false later does not bring the title line back.
  if (AValue) DrawTitleLine = false;
}

void TAbstractInfoColonneBase::SetFixed(bool AValue) {
  FFixed = AValue;
  // Here too, releasing the column does not restore ToujoursVisible.
  if (AValue) ToujoursVisible = false;
}

void TAbstractInfoColonneBase::SetNombreDefaultChar(int32_t AValue) {
  FNombreDefaultChar = AValue;
  // A zero or negative count is stored but leaves the other width sources in place.
  if (AValue <= 0) return;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC.clear();
  // Asked after the two other sources are cleared, so that an override does not see their old
  // values.
  if (!FLargeurLuePersistance) Largeur = GetLargeurDefaultAuDPI();
}

// Both bounds at -1 mean that no level has been seen. A null list, or a start past its end,
// returns false with -1 in both; a negative ADepuis starts at 0. Levels 2, 5, 3 give 2 and 5.
bool TAbstractInfoColonneBase::GetNiveauxStat(int32_t ADepuis, int32_t& AMin, int32_t& AMax) const {
  AMin = -1;
  AMax = -1;
  if (!FStatInfosCell) return false;
  for (qsizetype i = std::max<qsizetype>(ADepuis, 0); i < FStatInfosCell->size(); ++i) {
    const int32_t niveau = FStatInfosCell->at(i).Level;
    if (AMin < 0 && AMax < 0) AMin = AMax = niveau;
    else {
      AMin = std::min(AMin, niveau);
      AMax = std::max(AMax, niveau);
    }
  }
  return AMin >= 0;
}
