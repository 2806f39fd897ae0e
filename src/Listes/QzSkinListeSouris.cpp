// What the list panel does with its grid's moves, hover and releases: its events, with the panel as sender and
// the displayed column of the cell where the event names one.

#include "Listes/QzSkinListe.h"

#include "Listes/Grille/TypeInfoColonne.h"

void TQzCustomSkinListe::DoMouseMove(Qt::KeyboardModifiers AShift, const QPoint& APoint) {
  if (OnMouseMove) OnMouseMove(this, AShift, APoint.x(), APoint.y());
}

void TQzCustomSkinListe::SurGenreSurvol(const TListCoord& ACell, TypeCellSelectKind& AKind) {
  if (OnSelectKind) OnSelectKind(this, ACell.X, ACell.Y, AKind);
}

void TQzCustomSkinListe::SurRectSelection(const TListCoord& ACell, TypeCellSelectKind AKind,
                                          TypeSelectRectDrawing ADessin, TRect& ARect) {
  if (OnSelectCustomRect) OnSelectCustomRect(this, ACell.X, ACell.Y, AKind, ADessin, ARect);
}

// The sort goes ahead when no handler is set: accepte starts at true and is handed to the handler,
// which may refuse.
bool TQzCustomSkinListe::AutoriserTriTitre(int32_t AX, int32_t AY, const QString& ANom) {
  bool accepte = true;
  if (SurAutoriserTri) SurAutoriserTri(this, AX, AY, ANom, accepte);
  return accepte;
}

bool TQzCustomSkinListe::ColonneRedimensionnable(int32_t ACol) {
  // Without goColSizing the answer is no for the whole grid, and the per-column event is not
  // consulted.
  if (!FGrille->Options().Contient(TListOption::goColSizing)) return false;
  // Fixed columns start out refused and the others accepted, before the event is given that first
  // answer. With two fixed columns, column 1 starts at false and column 2 at true.
  bool accepte = ACol >= FGrille->FixedCols();
  SurAutoriserChangerTailleColonne(ACol, accepte);
  return accepte;
}

// The sender here is the grid, not the panel as in the selection and sort events. With no handler
// the navigation goes ahead.
bool TQzCustomSkinListe::SurHtmlAvantNavigation(const TListCoord& ACell, const QString& ALien) {
  bool executer = true;
  if (OnHtmlBeforeBrowse) OnHtmlBeforeBrowse(FGrille, ACell.X, ACell.Y, ALien, executer);
  return executer;
}

void TQzCustomSkinListe::SurHtmlNoeudMouseUp(const TListCoord& ACell, const std::vector<THtmlBlock*>& ABlocs,
                                             const std::vector<THtmlInLine*>& AEnLigne) {
  // The column is looked up from its displayed position, and only when a handler will receive it.
  if (OnHtmlNodeMouseUp)
    OnHtmlNodeMouseUp(FGrille, ACell.X, ACell.Y, FGrille->GetInfoColonneAffichee(ACell.X), ABlocs, AEnLigne);
}

void TQzCustomSkinListe::SurHtmlNoeudSurvol(const TListCoord& ACell, const std::vector<THtmlBlock*>& ABlocs,
                                            const std::vector<THtmlInLine*>& AEnLigne) {
  if (OnHtmlNodeMouseMove)
    OnHtmlNodeMouseMove(FGrille, ACell.X, ACell.Y, FGrille->GetInfoColonneAffichee(ACell.X), ABlocs, AEnLigne);
}

void TQzCustomSkinListe::SurClicControleCellule(TDrawControl* AControle, uint32_t AArticle, int32_t ACol) {
  if (OnDrawControlClick)
    OnDrawControlClick(AControle, AArticle, FGrille->GetInfoColonneAffichee(ACol), TypeDrawCtrlKind::dckInnerCells);
}

// True means that a handler was called, whatever it did with the click; false tells the caller
// that nobody took it.
bool TQzCustomSkinListe::SurBoutonCumulClick(uint32_t AArticle, TypeBoutonCumul ABouton, const TRect& ABornes) {
  if (!OnBoutonCumulClick) return false;
  OnBoutonCumulClick(this, AArticle, ABouton, ABornes);
  return true;
}

// Without a handler AHint keeps its former text. With one it is overwritten, even by an empty
// text, and the empty text gives false.
bool TQzCustomSkinListe::SurBoutonCumulHint(uint32_t AArticle, int32_t ABouton, QString& AHint) {
  if (!OnBoutonCumulHint) return false;
  AHint = OnBoutonCumulHint(this, AArticle, ABouton);
  return !AHint.isEmpty();
}
