// The selection list's edits: cells, whole rows, the creation row, deletion and moves. The list never changes
// data itself: the content does each change, the list keeps its check sets in step, reloads its rows and tells
// its host (SurEdition around each edit, SurModification after each change).

#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/QzSkinListe.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using enum TypeOptionListeSelec;
using enum TypeEtatValidation;

// Kinds passed to the host's SurModification: 1 for an edited row, 0 for a created one, 2 for a
// deletion, 3 for a move.
constexpr int32_t GenreEditionListeSelec = 1, GenreCreationListeSelec = 0, GenreSuppressionListeSelec = 2,
                  GenreDeplacementListeSelec = 3;
// Stands for "no particular row" after deletions and moves. The lowest int32 cannot be taken for a
// row index, nor for the -1 that a creation passes.
constexpr int32_t SansLigneListeSelec = std::numeric_limits<int32_t>::min();

// Puts the row's membership of one set in the other's place.
void EchangerDansEnsembleListeSelec(std::vector<int32_t>& AEnsemble, int32_t ALigne1, int32_t ALigne2) {
  // When both rows or neither belong to the set, exchanging them changes nothing. Otherwise
  // exactly one is in it: with {2, 5} and rows 5 and 3, 5 is erased, 3 appended, and the sort
  // gives {2, 3}.
  const bool avec1 = std::ranges::find(AEnsemble, ALigne1) != AEnsemble.end();
  const bool avec2 = std::ranges::find(AEnsemble, ALigne2) != AEnsemble.end();
  if (avec1 == avec2) return;
  std::erase(AEnsemble, avec1 ? ALigne1 : ALigne2);
  AEnsemble.push_back(avec1 ? ALigne2 : ALigne1);
  std::ranges::sort(AEnsemble);
}

// The grid's current cell moved for an edit, put back however the edit ends.
class TGardeCelluleCouranteListeSelec {
 public:
  // The position is read here, before any move, so the guard must be built before Deplacer is
  // called. ADeplacee is held by reference and must outlive the guard.
  TGardeCelluleCouranteListeSelec(TTalmeoListe* AGrille, bool& ADeplacee) : FGrille(AGrille), FDeplacee(ADeplacee) {
    FAncienne = AGrille->Current();
  }
  void Deplacer(int32_t ACol, int32_t ARow) {
    // ColonneGrilleDe gives -1 for a column that is not displayed: the current cell then stays
    // where it is and there is nothing to restore.
    if (ACol < 0) return;
    FGrille->SetCurrent(ACol, ARow);
    FDeplacee = true;
  }
  void Restaurer() {
    // The flag makes a second call harmless: after an explicit Restaurer, the destructor does
    // nothing more.
    if (!FDeplacee) return;
    FGrille->SetCurrent(FAncienne.X, FAncienne.Y);
    FDeplacee = false;
  }
  ~TGardeCelluleCouranteListeSelec() { Restaurer(); }
  // A copy would put the cell back a second time, from its own destructor.
  TGardeCelluleCouranteListeSelec(const TGardeCelluleCouranteListeSelec&) = delete;
  TGardeCelluleCouranteListeSelec& operator=(const TGardeCelluleCouranteListeSelec&) = delete;

 private:
  TTalmeoListe* FGrille;
  bool& FDeplacee;
  TListCoord FAncienne;
};

}  // namespace

// The grid has one editable flag per column, shared by the creation row and the existing rows, so
// a column in either list gets it. Which rows really accept input is decided later:
// ValiderCreation looks at FColonnesCreation, EditerCelluleListe and EstCelluleEditable at
// FColonnesEditables.
void TListeSelec::DefinirColonnesEditables(const QList<int32_t>& AColonnesCellule,
                                           const QList<int32_t>& AColonnesCreation) {
  FColonnesEditables = AColonnesCellule;
  FColonnesCreation = AColonnesCreation;
  TTalmeoListe* grille = ListeChoix->Grille();
  for (int32_t i = 0; i < grille->NombreColonnes(); ++i) {
    auto* colonne = dynamic_cast<TInfoColonneListeSelec*>(grille->GetInfoColonneOrdonnee(i));
    // Columns with a negative content index, such as the check column, keep their own setting.
    if (colonne && colonne->ColContenu() >= 0)
      colonne->SetEditable(AColonnesCellule.contains(colonne->ColContenu()) ||
                           AColonnesCreation.contains(colonne->ColContenu()));
  }
  AppliquerOrdreCreation();
}

void TListeSelec::AppliquerOrdreCreation() {
  if (FColonnesCreation.isEmpty()) return;
  // The creation row is input in the order of its columns, and only those: the 0 ends the grid's order before
  // the editable columns of existing rows and the check column.
  TTalmeoListe* grille = ListeChoix->Grille();
  // Ranks start at 1 and go only to columns the grid knows. With creation columns {4, 2}, column 4
  // gets rank 1, column 2 rank 2, and the closing 0 goes to rank 3; a column without a grid number
  // uses up no rank.
  int32_t rang = 0;
  for (const int32_t colonne : FColonnesCreation)
    if (const int32_t numero = grille->GetNumeroColonne(NomColonne(colonne)); numero > 0)
      grille->SetOrdreSaisieColonne(numero, ++rang);
  grille->SetOrdreSaisieColonne(0, rang + 1);
}

// Beginnings and ends are not counted here. An edit run with ATerminer false leaves its end to
// ListeChoixSurTerminerEdition, and a deletion sends only the end.
void TListeSelec::SignalerEdition(bool AEnCours) {
  if (FConteneur) FConteneur->SurEdition(CommeIListeSelec(), AEnCours);
}

void TListeSelec::SignalerModification(int32_t AGenre, int32_t ALigne) {
  if (FConteneur) FConteneur->SurModification(CommeIListeSelec(), AGenre, ALigne);
}

// The order of the visible ranks is kept; callers rely on it when they take the first column as
// the one that stands for a row.
QList<int32_t> TListeSelec::ColonnesAffichees() const {
  QList<int32_t> colonnes;
  for (const int32_t colonne : FRangsColonnesVisibles)
    if (!ColonnesCachees.contains(colonne)) colonnes.append(colonne);
  return colonnes;
}

// Inverse of ColonneContenuDeGrille: searches the displayed columns from left to right and returns
// a display position, or -1 when the content column is not on screen.
int32_t TListeSelec::ColonneGrilleDe(int32_t AColContenu) const {
  TTalmeoListe* grille = ListeChoix->Grille();
  for (int32_t col = 0; col < grille->ColCount(); ++col) {
    const auto* colonne = dynamic_cast<const TInfoColonneListeSelec*>(grille->GetInfoColonneAffichee(col));
    if (colonne && colonne->ColContenu() == AColContenu) return col;
  }
  return -1;
}

// Returns -1 both for the check column and for a position with no column of this list; only
// ASurCheck tells the two apart, being true just for a negative content index.
int32_t TListeSelec::ColonneContenuDeGrille(int32_t ACol, bool* ASurCheck) const {
  const auto* colonne = dynamic_cast<const TInfoColonneListeSelec*>(ListeChoix->Grille()->GetInfoColonneAffichee(ACol));
  if (ASurCheck) *ASurCheck = colonne && colonne->ColContenu() < 0;
  return colonne ? std::max(-1, colonne->ColContenu()) : -1;
}

// ACol is a content column, not a grid position. The content can veto the cell, and at least one
// of the double-click and pencil options must be set. The null test comes first because the later
// terms use FContenu.
bool TListeSelec::EstCelluleEditable(int32_t ACol, int32_t ALigne) {
  return FContenu && isEnabled() && !FOptions.Contient(cSelecLectureSeule) &&
         !FContenu->EstNonEditable(&FCoches, ACol, ALigne) &&
         (FOptions.Contient(cSelecEditableDoubleClic) || FOptions.Contient(cSelecEditableCrayon)) &&
         FColonnesEditables.contains(ACol);
}

// ALigne goes in as the row to edit and comes back as the row the content designates afterwards,
// which may differ. With ATerminer false, the host's edit is left open on success, failure and
// exception alike, and the caller's side must end it. The early refusal comes before the host is
// told anything.
bool TListeSelec::EditerCelluleListe(int32_t& ALigne, int32_t ACol, bool ATerminer) {
  if (!FContenu || ALigne < 0 || !FColonnesEditables.contains(ACol)) return false;
  SignalerEdition(true);
  FTempsDernierClic = Maintenant();
  bool resultat = false;
  try {
    TGardeCelluleCouranteListeSelec courante(ListeChoix->Grille(), FCelluleCouranteDeplacee);
    // While the grid is handling a mouse action its current cell is left alone.
    if (!GrilleOccupee()) courante.Deplacer(ColonneGrilleDe(ACol), LignesFixes() + ALigne);
    const int32_t avant = ALigne;
    resultat = FContenu->EditerCellule(&FCoches, TypeModeEditionSelec::cEditSelecCellule, ACol, ALigne);
    if (resultat) {
      SignalerModification(GenreEditionListeSelec, avant);
      // A row at avant + 1 is the next one to input, not a move, as FinEditionCellule also reads
      // it. Beyond that the data moved down: from row 2 to row 6, the checked set becomes {6}, and
      // 6 leaves the unchecked set so that it is never in both.
      if (ALigne > avant + 1) {
        const std::vector<int32_t> nouvelle{ALigne};
        std::vector<int32_t> decoches = FCoches.GetDecoches();
        std::erase(decoches, ALigne);
        FCoches.SetEnsemblesCoches(nouvelle, decoches);
      }
      // The rows are reloaded only if the window is still shown once the edit returns.
      if (window()->isVisible()) Actualiser(true);
    }
  } catch (const std::exception& E) {
    // The guard was destroyed on leaving the try block, so the current cell is already back when
    // the content handles the error. A handled error becomes a plain false; an unhandled one goes
    // on to the caller, after the end of the edit if ATerminer asks for it.
    const bool geree = FContenu->GererException(0, E);
    if (ATerminer) SignalerEdition(false);
    if (!geree) throw;
    return false;
  } catch (...) {
    if (ATerminer) SignalerEdition(false);
    throw;
  }
  if (ATerminer) SignalerEdition(false);
  return resultat;
}

// One cell of the whole-row edit driven by ModifierLigne. Unlike EditerCelluleListe, it neither
// reloads the rows nor opens an edit with the host: ModifierLigne surrounds all the cells with a
// single one.
bool TListeSelec::EditionCelluleLigne(int32_t AColonne, int32_t& ALigne) {
  TTalmeoListe* grille = ListeChoix->Grille();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ALigne, false);
  FContenu->GetOptionsAffichageCellule(&FCoches, AColonne, ALigne, options);
  TGardeCelluleCouranteListeSelec courante(grille, FCelluleCouranteDeplacee);
  courante.Deplacer(ColonneGrilleDe(AColonne), LignesFixes() + ALigne);
  if (!FContenu->EditerCellule(&FCoches, TypeModeEditionSelec::cEditSelecLigne, AColonne, ALigne)) return false;
  SignalerModification(GenreEditionListeSelec, ALigne);
  // Restored before the repaint is requested, so the list is drawn with its former current cell.
  // On the refusal above, the destructor does it.
  courante.Restaurer();
  ListeChoix->update();
  return true;
}

// The content is asked first, and its refusal ends everything before the host hears of an edit.
// Each displayed editable column is then input in the order of FColonnesEditables, and the content
// gets the outcome in a second SurEditionLigne, whose answer is the result.
bool TListeSelec::ModifierLigne(int32_t& ALigne) {
  if (!FContenu || !FContenu->SurEditionLigne(&FCoches, cValidationDebut, ALigne)) return false;
  SignalerEdition(true);
  bool reponse = false;
  try {
    // This starting value remains if no column could be edited, so such a row is closed as
    // aborted.
    TypeEtatValidation resultat = cValidationAbort;
    const QList<int32_t> affichees = ColonnesAffichees();
    for (const int32_t colonne : FColonnesEditables) {
      if (!affichees.contains(colonne)) continue;
      // Evaluated again for each column because the previous cell may have changed ALigne. A
      // negative row skips the checks meant for existing rows; column -1 asks the content about
      // the row as a whole.
      const bool editable = ALigne < 0 || (!FOptions.Contient(cSelecLectureSeule) &&
                                           !FContenu->EstNonEditable(&FCoches, -1, ALigne) &&
                                           EstCelluleEditable(colonne, ALigne));
      if (!editable) continue;
      if (!EditionCelluleLigne(colonne, ALigne)) {
        // One refused cell aborts the row, even after accepted ones: their own modifications have
        // already been signalled.
        resultat = cValidationAbort;
        break;
      }
      resultat = cValidationOk;
    }
    reponse = FContenu->SurEditionLigne(&FCoches, resultat, ALigne);
    // This comes on top of the signal sent for each cell: a row with two accepted cells tells the
    // host three times.
    if (reponse && resultat == cValidationOk) SignalerModification(GenreEditionListeSelec, ALigne);
  } catch (...) {
    SignalerEdition(false);
    throw;
  }
  SignalerEdition(false);
  return reponse;
}

void TListeSelec::BoutonCrayonClick() {
  if (!FContenu || EnEditionGrille()) return;
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  if (lignes.empty()) return;
  // One row (or a check list): the edit follows the data when it moves. Several rows: each in turn.
  const bool suivreLaDonnee = lignes.size() == 1 || FOptions.Contient(cSelecAvecCheck);
  // The first row is already in ligne, so the next one to take is at index 1.
  size_t suivante = 1;
  int32_t ligne = lignes.front();
  // A content that moves its data at every edit would never let the loop end: once per row at most.
  for (int32_t tours = 0; tours <= FCoches.GetNbLignes(); ++tours) {
    const int32_t avant = ligne;
    // Stops before reloading if the row was refused or if the edit led to the window being hidden.
    if (!ModifierLigne(ligne) || !window()->isVisible()) break;
    Actualiser(true);
    if (suivreLaDonnee) {
      // The data stayed in place, so the edit is over. If row 2 comes back as 5, row 5 is edited
      // next, and the loop ends when 5 comes back unchanged.
      if (ligne == avant) break;
    } else {
      if (suivante >= lignes.size()) break;
      ligne = lignes[suivante++];
    }
  }
}

// Handles one cell of the creation row and returns whether it was accepted. FEtatValidation
// carries the progress from one call to the next: waiting after an accepted cell, Ok after the
// last, then back to the start.
bool TListeSelec::ValiderCreation(int32_t ACol, bool ATerminer) {
  if (!FContenu || EnEditionGrille()) return false;
  if (FOptions.Contient(cSelecAvecCheck) && !FCocheEtSelection) {
    const std::vector<int32_t> selection = GetLignesSelectionneesGrille();
    if (!selection.empty()) {
      SelectionnerLignesGrille(selection);
      SurChangementSelection();
    }
  }
  SignalerEdition(true);
  // A waiting state means earlier cells of the same new row were accepted, so it is kept; anything
  // else, an abort included, starts a new creation.
  if (FEtatValidation != cValidationEnAttente) FEtatValidation = cValidationDebut;
  FContenu->SurValidation(&FCoches, FEtatValidation);
  bool reponse = false;
  if (FColonnesCreation.contains(ACol)) {
    const TypeEtatValidation avant = FEtatValidation;
    try {
      // The new row has no index yet, hence -1; whatever the content writes back is not used.
      int32_t ligne = -1;
      // Only the last creation column completes the row: with {3, 1, 4}, columns 3 and 1 leave it
      // waiting and column 4 gives Ok.
      if (FContenu->EditerCellule(&FCoches, TypeModeEditionSelec::cEditSelecNouveau, ACol, ligne))
        FEtatValidation = ACol == FColonnesCreation.last() ? cValidationOk : cValidationEnAttente;
      else
        FEtatValidation = cValidationAbort;
      reponse = FEtatValidation != cValidationAbort;
      FContenu->SurValidation(&FCoches, FEtatValidation);
      if (FEtatValidation == cValidationOk) {
        // Reloaded before the host is told, so the list already reflects the creation when
        // SurModification runs.
        Actualiser(true);
        SignalerModification(GenreCreationListeSelec, -1);
        FEtatValidation = cValidationDebut;
      }
    } catch (const std::exception& E) {
      const bool geree = FContenu->GererException(2, E);
      if (!geree) {
        if (ATerminer) SignalerEdition(false);
        throw;
      }
      // A handled error returns to the state before this cell, so a creation in progress stays
      // waiting instead of being aborted.
      FEtatValidation = avant;
      reponse = false;
    } catch (...) {
      if (ATerminer) SignalerEdition(false);
      throw;
    }
  } else {
    // A column outside the creation columns, which is every column when that list is empty,
    // cancels the creation, and the content is told so.
    FEtatValidation = cValidationAbort;
    FContenu->SurValidation(&FCoches, FEtatValidation);
  }
  if (ATerminer) SignalerEdition(false);
  return reponse;
}

bool TListeSelec::EnEditionGrille() const { return ListeChoix->Grille()->EditionTexteEnCours(); }

bool TListeSelec::GrilleOccupee() const { return ListeChoix->Grille()->ActionSouris() != 0; }

void TListeSelec::FinEditionCellule(int32_t AColContenu, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                    bool& AContinuerEdition) {
  // Set before the null test so that the grid gets defined answers on every path.
  AToucheFinale = TypeToucheDeValidation::tvAucune;
  AContinuerEdition = false;
  if (!FContenu) return;
  // The creation row lies just above the first data row: with two fixed rows, grid row 1 gives -1
  // and grid row 2 gives 0.
  const int32_t ligne = ARow - LignesFixes();
  if (FOptions.Contient(cSelecAvecLigneNouveau) && ligne == -1) {
    // The edit stays open (ATerminer false) because the grid may go on to the next cell. After the
    // last creation column it goes on only if creations are to be repeated.
    AContinuerEdition = ValiderCreation(AColContenu, false) &&
                        (FOptions.Contient(cSelecItererCreation) || FColonnesCreation.isEmpty() ||
                         AColContenu != FColonnesCreation.last());
  } else if (ligne >= 0) {
    int32_t avant = ligne, apres = ligne;
    bool edite = EditerCelluleListe(apres, AColContenu, false);
    // The data moved further down or up: edit the cell again where it landed.
    for (int32_t tours = 0; edite && (apres > avant + 1 || apres < avant) && tours <= FCoches.GetNbLignes();
         ++tours) {
      // After a jump downwards the new row alone is checked and the rows reloaded, so that the
      // next edit starts from where the data now is.
      if (apres > avant + 1) {
        const std::vector<int32_t> nouvelle{apres};
        FCoches.SetEnsemblesCoches(nouvelle, {});
        FCoches.SynchroniserCoches(true, true);
        Actualiser(true);
      }
      avant = apres;
      edite = EditerCelluleListe(apres, AColContenu, false);
    }
    // Only the answer "next row" continues the input. For instance, row 4 lands on 9 and is edited
    // there; if 10 then comes back, the loop stops and 10 == 9 + 1 lets the grid go on.
    AContinuerEdition = edite && apres == avant + 1;
    AjusterHauteursLignes();
  }
  // The edits above ran through the grid, which saw how the last one ended.
  if (ListeChoix->Grille()->DerniereEditionValideeParTouche())
    FValidationDoubleClic = !AContinuerEdition && !FOptions.Contient(cSelecSansColorierSelection);
  FCoches.SynchroniserCoches(true, true);
  // Tells the grid to proceed as if Return had ended the edit.
  if (AContinuerEdition) AToucheFinale = TypeToucheDeValidation::tvRetour;
}

void TInfoColonneListeSelec::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                                       bool& AContinuerEdition) {
  // The grid's column number is ignored in favour of the content column, which does not depend on
  // the display order.
  FListeSelec->FinEditionCellule(FColContenu, ARow, AToucheFinale, AContinuerEdition);
}

// Closes the host's edit that FinEditionCellule left open through its ATerminer false calls.
void TListeSelec::ListeChoixSurTerminerEdition() {
  SignalerEdition(false);
  MontrerSelection();
}

void TListeSelec::SupprimerSelection() {
  if (!FContenu) return;
  try {
    const std::vector<int32_t> lignes = GetLignesSelectionnees();
    QString message;
    // The content is asked even when nothing is selected, so it can explain a refusal in that case
    // too.
    if (!FContenu->PeutSupprimer(&FCoches, lignes, message)) {
      FContenu->SignalerSuppressionImpossible(&FCoches, lignes);
    } else if (!lignes.empty() && FContenu->SupprimerLignes(&FCoches, lignes)) {
      // The content finishes its work while lignes still holds the indices from before the
      // deletion; the host is told next, and the reload comes last.
      FContenu->ApresSuppression(&FCoches, lignes);
      SignalerModification(GenreSuppressionListeSelec, SansLigneListeSelec);
      // Where checks and selection go together, the selection is emptied before the reload, as its
      // indices referred to the rows just deleted.
      if (FOptions.Contient(cSelecAvecCheck) && FCocheEtSelection && !GetLignesSelectionneesGrille().empty()) {
        SelectionnerLignesGrille({});
        SurChangementSelection();
      }
      Actualiser(true);
    }
  } catch (const std::exception& E) {
    // The host's edit is ended before the content handles the error, so it is closed whether the
    // error is absorbed or thrown again.
    SignalerEdition(false);
    if (!FContenu->GererException(3, E)) throw;
    return;
  } catch (...) {
    SignalerEdition(false);
    throw;
  }
  SignalerEdition(false);
}

// Read-only is tested here, not in SupprimerSelection, so another caller of that method has to
// test it itself.
void TListeSelec::BoutonPoubelleClick() {
  if (!FOptions.Contient(cSelecLectureSeule)) SupprimerSelection();
}

// Both sets are exchanged so that each row's state follows its data: if row 2 is checked and row 3
// unchecked, afterwards 3 is checked and 2 unchecked.
void TListeSelec::EchangerCoches(int32_t ALigne1, int32_t ALigne2) {
  std::vector<int32_t> coches = FCoches.GetCoches(), decoches = FCoches.GetDecoches();
  EchangerDansEnsembleListeSelec(coches, ALigne1, ALigne2);
  EchangerDansEnsembleListeSelec(decoches, ALigne1, ALigne2);
  FCoches.SetEnsemblesCoches(coches, decoches);
}

void TListeSelec::BasculerLigneDeplacee(int32_t AOrigine, int32_t ANouvelle) {
  // A negative result from DeplacerLigne leaves checks and selection as they were.
  if (ANouvelle < 0) return;
  EchangerCoches(AOrigine, ANouvelle);
  const std::vector<int32_t> selection{ANouvelle};
  SelectionnerLignesGrille(selection);
}

void TListeSelec::EtatBoutonsFleches(bool& ABas, bool& AHaut) {
  // Cleared first, so every early return leaves both arrows disabled.
  ABas = AHaut = false;
  const QList<int32_t> affichees = ColonnesAffichees();
  if (affichees.isEmpty() || !FContenu || !FOptions.Contient(cSelecAvecBoutonsFleches)) return;
  const std::vector<int32_t> selection = GetLignesSelectionneesGrille();
  // The arrows need exactly one selected row, and none is offered while the search is visible.
  if (selection.size() != 1 || ListeChoix->RechercheVisible()) return;
  const int32_t r = selection.front(), c = affichees.first();
  int32_t precedente = -1, suivante = -1;
  FContenu->GetLignesVoisines(&FCoches, r, precedente, suivante);
  // The neighbour comes from the content, with -1 for none, and need not be r + 1. The final false
  // marks an arrow move; PeutDeposerGlisser passes true for a drag.
  ABas = r < FCoches.GetNbLignes() - 1 && suivante != -1 &&
         FContenu->PeutDeposer(&FCoches, {c, r}, {c, suivante}, false);
  AHaut = r > 0 && precedente != -1 && FContenu->PeutDeposer(&FCoches, {c, r}, {c, precedente}, false);
}

void TListeSelec::BoutonFlecheClick(intptr_t ADirection) {
  const QList<int32_t> affichees = ColonnesAffichees();
  const std::vector<int32_t> selection = GetLignesSelectionneesGrille();
  if (!FContenu || affichees.isEmpty() || selection.empty()) return;
  const int32_t r = selection.front(), c = affichees.first();
  int32_t precedente = -1, suivante = -1;
  FContenu->GetLignesVoisines(&FCoches, r, precedente, suivante);
  // Zero and negative directions mean up, positive ones down.
  const int32_t cible = ADirection <= 0 ? precedente : suivante;
  if (cible < 0 || cible >= FCoches.GetNbLignes()) return;
  // The argument is evaluated first, so the content has moved its data before the check sets are
  // exchanged.
  BasculerLigneDeplacee(r, FContenu->DeplacerLigne(&FCoches, {c, r}, {c, cible}));
  Actualiser(true);
  SignalerModification(GenreDeplacementListeSelec, SansLigneListeSelec);
}

TypeCoordListeSelec TListeSelec::CoordListeSelecDeGrille(const TListCoord& ACoord) {
  // The grid's (-1, -1) becomes the position just past the last row: with 10 rows, row 10.
  // Elsewhere the fixed rows are subtracted, so grid row 4 under one fixed row is row 3.
  if (ACoord.X == -1 && ACoord.Y == -1) return {-1, FCoches.GetNbLignes()};
  return {ColonneContenuDeGrille(ACoord.X), ACoord.Y - LignesFixes()};
}

bool TListeSelec::PeutCommencerGlisser(const TListCoord& ARequete) {
  if (!FContenu) return false;
  // With both options the drag starts without asking the content, and it opens an edit that
  // DeposerGlisser or FinirEditionGlisser must end. Without them, the content decides and no edit
  // is opened.
  if (FOptions.Contient(cSelecDropAvecInfoFantome) && FOptions.Contient(cSelecAvecBoutonsFleches)) {
    FEditionGlisser = true;
    SignalerEdition(true);
    return true;
  }
  return FContenu->PeutGlisser(&FCoches, ARequete, CoordListeSelecDeGrille(ARequete));
}

QString TListeSelec::TitreGlisser(const TypeCoordListeSelec& ACoord) {
  // The content's title comes first, then the list's own, then the general text, so the result
  // falls back in that order.
  QString titre = FContenu ? FContenu->GetTitreGlisser(&FCoches, ACoord) : QString();
  if (titre.isEmpty()) titre = FTitreGlisser;
  return titre.isEmpty() ? Type_ListeSelec_RS_Selection : titre;
}

bool TListeSelec::PeutDeposerGlisser(const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination) {
  return FContenu && FContenu->PeutDeposer(&FCoches, AOrigine, ADestination, true);
}

void TListeSelec::DeposerGlisser(const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination) {
  // Tested again at the drop itself. On refusal FEditionGlisser stays set, which lets
  // FinirEditionGlisser end the edit.
  if (!PeutDeposerGlisser(AOrigine, ADestination)) return;
  BasculerLigneDeplacee(AOrigine.Rang, FContenu->DeplacerLigne(&FCoches, AOrigine, ADestination));
  // Cleared here so that the queued FinirEditionGlisser does not end the same edit again.
  FEditionGlisser = false;
  SignalerEdition(false);
  Actualiser(true);
  SignalerModification(GenreDeplacementListeSelec, SansLigneListeSelec);
}

void TListeSelec::SurvolGlisser(TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                                const TListCoord& ACible) {
  if (!FContenu || !ADrag) return;
  const TypeCoordListeSelec origine = CoordListeSelecDeGrille(AOrigine);
  const TypeCoordListeSelec destination = CoordListeSelecDeGrille(ACible);
  ADrag->AcceptDrag = PeutDeposerGlisser(origine, destination);
  if (FOptions.Contient(cSelecDropAvecInfoFantome) && FOptions.Contient(cSelecAvecBoutonsFleches)) {
    ADrag->LookDragAction = TDragAction::dlaChangerPosition;
    // The line shows the side on which the row will land: below the target when going down, as
    // from 2 to 5, above it when going up.
    ADrag->OverlayLine = origine.Rang < destination.Rang ? TDragControlTalmeo::TDropLinePosition::dlpBottom
                                                         : TDragControlTalmeo::TDropLinePosition::dlpTop;
  }
  // Called last, so the content can still change what was just set on ADrag.
  FContenu->SurInfosGlisser(&FCoches, ADrag, static_cast<uint8_t>(AEtat), origine, destination);
}

void TListeSelec::DepotGlisser(TDragControlTalmeo* ADrag, TDropTargetInfo ACible, const TListCoord& AOrigine,
                               const TListCoord& ADestination) {
  // Both positions are converted before the move, so SurDepot receives them as they were at the
  // drop.
  const TypeCoordListeSelec origine = CoordListeSelecDeGrille(AOrigine);
  const TypeCoordListeSelec destination = CoordListeSelecDeGrille(ADestination);
  // Only an exchange of positions moves a row here; the content hears of every drop, even one that
  // DeposerGlisser refused.
  if (ACible == TDropTargetInfo::dtiExchangePos) DeposerGlisser(origine, destination);
  if (FContenu) FContenu->SurDepot(&FCoches, ADrag, ACible, origine, destination);
}

void TListeSelec::FinGlisser() {
  // The grid hands over its drop after the end of the drag: a drag that no drop closed (cancelled, refused,
  // dropped elsewhere) still ends, once the drop had its turn, the edit it began.
  if (FEditionGlisser) QMetaObject::invokeMethod(this, [this] { FinirEditionGlisser(); }, Qt::QueuedConnection);
}

void TListeSelec::FinirEditionGlisser() {
  // Reads and clears the flag in one step, so the end is sent only if no drop has already sent it.
  if (std::exchange(FEditionGlisser, false)) SignalerEdition(false);
}

void TListeSelec::MettreAJourBoutons() {
  ListeChoix->MettreAJourBoutons();
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  if (FOptions.Contient(cSelecSupprPoubelle) && ListeChoix->AvecBouton(TypeBoutonInterne::bPoubelle))
    ListeChoix->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->setEnabled(!lignes.empty());
  if (FOptions.Contient(cSelecEditableCrayon) && ListeChoix->AvecBouton(TypeBoutonInterne::bCrayon)) {
    const QList<int32_t> affichees = ColonnesAffichees();
    // The pencil is enabled as soon as one displayed cell of one selected row can be edited;
    // ModifierLigne then skips the cells that cannot.
    const bool editable = std::ranges::any_of(lignes, [&](int32_t ALigne) {
      return std::ranges::any_of(affichees, [&](int32_t AColonne) { return EstCelluleEditable(AColonne, ALigne); });
    });
    ListeChoix->GetBoutonInterne(TypeBoutonInterne::bCrayon)->setEnabled(editable);
  }
  AjusterLargeurComboTri();
}
