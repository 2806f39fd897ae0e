// What the list panel does with its grid's selection and keyboard: the selection kind of a cell, the extension
// event, its own parser of typed texts, the sort column the type-ahead search reads, Escape for its search box.
#include "Listes/QzSkinListe.h"

#include "Listes/Grille/TypeInfoColonne.h"

void TQzCustomSkinListe::SurRequeteSelectionBloc() {
  if (!EnStatistiques() && SurRequeteSelectionBlocEvt) SurRequeteSelectionBlocEvt(this);
}

TypeCellSelectKind TQzCustomSkinListe::GenreSelectionCellule(const TListCoord& ACell) {
  TypeCellSelectKind genre = FGrille->Options().Contient(TListOption::goCellSelect) ? TypeCellSelectKind::ctkCell
                                                                                     : TypeCellSelectKind::ctkRow;
  if (OnSelectKind) OnSelectKind(this, ACell.X, ACell.Y, genre);
  return genre;
}

void TQzCustomSkinListe::AppliquerGenreSelection(const TListCoord& ACell) {
  const TypeCellSelectKind genre = GenreSelectionCellule(ACell);
  TListOptions options = FGrille->Options();
  if (genre == TypeCellSelectKind::ctkCell && !options.Contient(TListOption::goCellSelect)) {
    options.Inclure(TListOption::goCellSelect);
    FGrille->SetOptions(options);
  } else if (genre == TypeCellSelectKind::ctkRow && options.Contient(TListOption::goCellSelect)) {
    options.Exclure(TListOption::goCellSelect);
    FGrille->SetOptions(options);
  }
}

void TQzCustomSkinListe::DoKeyDown(int& AKey, Qt::KeyboardModifiers AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
  // Escape closes an open search, giving back the former selection; the dialog around does not see it.
  if (AKey == Qt::Key_Escape && RechercheAffichee()) {
    FermerRecherche(true);
    AKey = 0;
  }
}

std::optional<int32_t> TQzCustomSkinListe::SurParseur(const QString& ATexte) {
  if (!SurParseurEvt) return std::nullopt;
  return SurParseurEvt(this, ATexte);
}

int32_t TQzCustomSkinListe::ColonneTri(int32_t ANiveau) {
  if (ANiveau < 1 || ANiveau > FNombreTris) return -1;
  const int32_t numero = CurseurTri(ANiveau)->NumeroColonne();
  const TAbstractInfoColonneBase* colonne = numero > 0 ? ColonneParNumero(numero) : nullptr;
  return colonne ? FGrille->FColonnesAffichees.IndexDe(colonne) : -1;
}

int32_t TQzCustomSkinListe::ColonneTriFixeDroite(int32_t ANiveau) {
  if (ANiveau < 1 || ANiveau > FNombreTris) return -1;
  const int32_t numero = CurseurTri(ANiveau)->NumeroColonne();
  if (numero <= 0) return -1;
  for (int32_t i = 0; const TAbstractInfoColonneBase* fixe = ColonneFixeDroite(i); ++i)
    if (fixe->Numero == numero) return i;
  return -1;
}

int32_t TQzCustomSkinListe::SensTri(int32_t ANiveau) {
  if (ANiveau < 1 || ANiveau > FNombreTris) return 1;
  return CurseurTri(ANiveau)->SensTri();
}
