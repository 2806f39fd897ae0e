// The grid's columns: the creation table (permanent numbers), the display order (hidden columns included), the
// columns on screen (entry i in grid column i), the editing order of the creation row and the column groups.

#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/InfoColonne.h"

#include <algorithm>
#include <exception>

// Adds the column to the three lists and to the editing order, and returns its permanent number.
// That number is its position in the creation table, counted from 1, and it does not change when
// columns are moved or hidden.
int32_t TTalmeoListe::AjouterColonne(TAbstractInfoColonneBase* AColonne) {
  FColonnesCreation.push_back(AColonne);
  AColonne->Numero = FColonnesCreation.Nombre();
  if (auto* colonne = dynamic_cast<TAbstractInfoColonne*>(AColonne)) colonne->ORQStringList = this;
  // A width read from the saved settings wins over the default one.
  if (!AColonne->LargeurLuePersistance()) AColonne->Largeur = AColonne->LargeurDefaultAuDPI();
  FColonnesOrdonnees.push_back(AColonne);
  FColonnesAffichees.push_back(AColonne);
  FOrdreSaisie.push_back(FColonnesCreation.Nombre());
  // Comes last, since it takes the count and the widths from the lists filled above.
  AppliquerColonnes();
  return FColonnesCreation.Nombre();
}

// The display lists hold the same pointers as the creation table and are emptied before it, so
// that neither refers to a removed column. The title buttons are released while the columns can
// still be walked.
void TTalmeoListe::SupprimerColonnes() {
  FColonnesAffichees.clear();
  FColonnesOrdonnees.clear();
  for (TAbstractInfoColonneBase* colonne : FColonnesCreation)
    if (auto* infoColonne = dynamic_cast<TAbstractInfoColonne*>(colonne)) infoColonne->LibererBoutonsTitre();
  FColonnesCreation.Vider();
  // Columns declared again start from the creation order, not from the numbers of the removed ones.
  FOrdreSaisie.clear();
  FColCount = 0;
  FFixedCols = 0;
  // Only the column is reset; the vertical scroll position survives.
  FTopLeft = {0, FTopLeft.Y};
  FGroupesColonnes.clear();
}

// Brings the grid in line with FColonnesAffichees: count, first scrolling column, then widths. It
// has to be called after a change to that list.
void TTalmeoListe::AppliquerColonnes() {
  SetColCount(FColonnesAffichees.Nombre());
  // Fewer columns may have taken fixed ones away: the first scrolling column follows, the row stays.
  const int32_t gauche = std::clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, FColCount - 1));
  if (gauche != FTopLeft.X) MoveTopLeft(gauche, FTopLeft.Y);
  // Only an update opened by this call is closed by it. Inside a caller's update, the change is
  // noted in FChangementsDifferes instead.
  const bool crochetOuvert = !FMiseAJour;
  if (FMiseAJour)
    FChangementsDifferes |= cdColonnes;
  else
    DebutMiseAJour();
  for (int32_t i = 0; i < FColCount && i < FColonnesAffichees.Nombre(); ++i) {
    try {
      SetColWidths(i, FColonnesAffichees[static_cast<size_t>(i)]->Largeur);
    } catch (const std::exception&) {
      // One column that cannot take its width leaves the others sized.
    }
  }
  if (crochetOuvert) FinMiseAJour();
}

// The opposite direction of AppliquerColonnes: widths go from the grid back to the columns. The
// counter also counts the calls that return early.
void TTalmeoListe::SynchroniserLargeursColonnes() {
  ++FNombreSynchronisationsLargeurs;
  // While an update sets the widths one by one, columns not reached yet still have their old width
  // in the grid; reading it back would overwrite the one to be applied.
  if (FMiseAJour) return;
  for (int32_t i = 0; i < FColCount && i < FColonnesAffichees.Nombre(); ++i) {
    TAbstractInfoColonneBase* colonne = FColonnesAffichees[static_cast<size_t>(i)];
    const int32_t largeur = GetColWidths(i);
    if (colonne->Largeur == largeur) continue;
    colonne->Largeur = largeur;
    // The list is told the permanent number, not the grid column.
    FListe->SurTailleColonneChangee(colonne->Numero);
  }
  FListe->ColWidthsChanged();
}

// ---- Lookups

TAbstractInfoColonneBase* TTalmeoListe::GetInfoColonneParNumero(int32_t ANumero) const {
  // A permanent number is a position from 1 in the creation table, so no search is needed.
  return FColonnesCreation.ParPosition(ANumero);
}

TAbstractInfoColonneBase* TTalmeoListe::GetInfoColonneVisible(int32_t ARang) const {
  return FColonnesAffichees.ParPosition(ARang);
}

TAbstractInfoColonneBase* TTalmeoListe::GetInfoColonneOrdonnee(int32_t AIndex) const {
  // ParIndex counts from 0, unlike ParPosition, which the rank methods use and which counts from
  // 1.
  return FColonnesOrdonnees.ParIndex(AIndex);
}

TAbstractInfoColonneBase* TTalmeoListe::GetInfoColonneParNom(const QString& ANom) const {
  return FColonnesOrdonnees.ParNom(ANom);
}

TAbstractInfoColonneBase* TTalmeoListe::GetInfoColonneAfficheeParNom(const QString& ANom) const {
  return FColonnesAffichees.ParNom(ANom);
}

namespace {
int32_t NumeroOuMoinsUnColonnes(const TAbstractInfoColonneBase* AColonne) {
  return AColonne ? AColonne->Numero : -1;
}
}  // namespace

// Looks in the creation table, so hidden columns are found as well. An unknown name gives -1,
// which is why callers test for a number above 0.
int32_t TTalmeoListe::GetNumeroColonne(const QString& ANom) const {
  return NumeroOuMoinsUnColonnes(FColonnesCreation.ParNom(ANom));
}

int32_t TTalmeoListe::GetNumeroColonneVisible(int32_t ARang) const {
  return NumeroOuMoinsUnColonnes(FColonnesAffichees.ParPosition(ARang));
}

int32_t TTalmeoListe::GetNumeroColonneOrdonnee(int32_t ARang) const {
  return NumeroOuMoinsUnColonnes(FColonnesOrdonnees.ParPosition(ARang));
}

int32_t TTalmeoListe::GetRangColonneOrdonnee(const QString& ANom) const {
  const int32_t index = FColonnesOrdonnees.IndexParNom(ANom);
  return index < 0 ? -1 : index + 1;
}

// Three answers: the rank from 1 for a column on screen, 0 when IndexDe gives -1 for a hidden one,
// and -1 for an unknown number.
int32_t TTalmeoListe::GetRangVisibleColonne(int32_t ANumero) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  return colonne ? FColonnesAffichees.IndexDe(colonne) + 1 : -1;
}

int32_t TTalmeoListe::GetRangColonne(int32_t ANumero) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  return colonne ? FColonnesOrdonnees.IndexDe(colonne) + 1 : -1;
}

QString TTalmeoListe::GetNomColonne(int32_t ARang) const {
  const TAbstractInfoColonneBase* colonne = FColonnesAffichees.ParPosition(ARang);
  return colonne ? colonne->Nom : QString();
}

QString TTalmeoListe::GetNomColonneNumero(int32_t ANumero) const {
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  return colonne ? colonne->Nom : QString();
}

bool TTalmeoListe::ColonneVisible(int32_t ANumero) const { return FColonnesAffichees.ParNumero(ANumero) != nullptr; }

bool TTalmeoListe::ColonneVisibleNom(const QString& ANom) const { return FColonnesAffichees.ParNom(ANom) != nullptr; }

// ---- Display order and visibility

void TTalmeoListe::ReconstruireColonnesAffichees() {
  // The columns on screen follow the display order; unauthorised ones and strangers to the order leave.
  TTableInfoColonneOrdonnee affichees;
  // Which columns are shown comes from the old FColonnesAffichees, and their order from
  // FColonnesOrdonnees. A caller can therefore add a column at the end and let this method put it
  // in its place.
  for (TAbstractInfoColonneBase* colonne : FColonnesOrdonnees)
    if (FColonnesAffichees.Contient(colonne) && colonne->Autorisee) affichees.push_back(colonne);
  FColonnesAffichees = std::move(affichees);
}

// Does nothing to the columns when the state asked for is already there, when an unauthorised
// column is to be shown, or when one marked ToujoursVisible is to be hidden.
void TTalmeoListe::SetColonneVisible(int32_t ANumero, bool AVisible) {
  TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  if (colonne && ColonneVisible(ANumero) != AVisible) {
    if (AVisible && colonne->Autorisee) {
      // Added at the end, then moved to its place by the rebuild.
      FColonnesAffichees.push_back(colonne);
      ReconstruireColonnesAffichees();
      AppliquerColonnes();
    } else if (!AVisible && !colonne->ToujoursVisible) {
      // Taking a column out cannot disturb the order of the others, so no rebuild is needed. Its
      // place stays in FColonnesOrdonnees for when it is shown again.
      FColonnesAffichees.Retirer(colonne);
      AppliquerColonnes();
    }
  }
  // Done on each request to hide, even one that changed nothing.
  if (!AVisible) FListe->RafraichirCurseursTri();
}

void TTalmeoListe::SetColonneVisibleNom(const QString& ANom, bool AVisible) {
  const int32_t numero = GetNumeroColonne(ANom);
  if (numero > 0) SetColonneVisible(numero, AVisible);
}

// APosition counts from 1 in the full order, hidden columns included, so a move past a hidden
// column changes nothing on screen.
void TTalmeoListe::DeplacerColonneNumero(int32_t ANumero, int32_t APosition) {
  TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  if (APosition <= 0 || !colonne) return;
  // A position past the end means the last place: with 5 columns, position 9 gives index 4.
  const int32_t cible = std::min(APosition - 1, FColonnesOrdonnees.Nombre() - 1);
  const int32_t index = FColonnesOrdonnees.IndexDe(colonne);
  if (index < 0 || index == cible) return;
  FColonnesOrdonnees.Retirer(colonne);
  // Inserting after the removal makes cible the final index, whether the column moves left or
  // right.
  FColonnesOrdonnees.Inserer(cible, colonne);
  ReconstruireColonnesAffichees();
  AppliquerColonnes();
}

void TTalmeoListe::DeplacerColonne(const QString& ANom, int32_t APosition) {
  const int32_t numero = GetNumeroColonne(ANom);
  if (numero > 0) DeplacerColonneNumero(numero, APosition);
}

// AFrom and ATo are grid columns, counted from 0 among the shown ones. The display order has to
// follow, although its indexes differ as soon as a column is hidden.
void TTalmeoListe::ColonneDeplacee(int32_t AFrom, int32_t ATo) {
  TAbstractInfoColonneBase* deplacee = FColonnesAffichees.ParIndex(AFrom);
  TAbstractInfoColonneBase* cible = FColonnesAffichees.ParIndex(ATo);
  const int32_t indexDeplacee = FColonnesOrdonnees.IndexDe(deplacee);
  // Taken before the removal on purpose. In the order A, H, B, C with H hidden, dragging A onto C
  // gives index 3: once A is out, inserting at 3 yields H, B, C, A, which matches B, C, A on
  // screen.
  const int32_t indexCible = FColonnesOrdonnees.IndexDe(cible);
  if (deplacee && cible && indexDeplacee >= 0 && indexCible >= 0) {
    FColonnesAffichees.Retirer(deplacee);
    FColonnesAffichees.Inserer(ATo, deplacee);
    FColonnesOrdonnees.Retirer(deplacee);
    FColonnesOrdonnees.Inserer(indexCible, deplacee);
  }
  Invalider();
  FListe->ColumnMoved(AFrom, ATo);
}

// The two lists go in pairs; if their sizes differ, nothing is changed. A number that no longer
// exists is skipped. A column missing from ANumeros ends up in neither display list, but keeps its
// number in the creation table.
void TTalmeoListe::RestaurerOrdreColonnes(const std::vector<int32_t>& ANumeros, const std::vector<bool>& AVisibles) {
  if (ANumeros.size() != AVisibles.size()) return;
  FColonnesOrdonnees.clear();
  FColonnesAffichees.clear();
  for (size_t i = 0; i < ANumeros.size(); ++i) {
    TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumeros[i]);
    if (!colonne) continue;
    FColonnesOrdonnees.push_back(colonne);
    if (AVisibles[i]) FColonnesAffichees.push_back(colonne);
  }
  SetColCount(FColonnesAffichees.Nombre());
}

// ---- Widths

int32_t TTalmeoListe::GetLargeurColonne(int32_t ANumero) const {
  // An unknown number is taken as a grid column counted from 1.
  const TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  return colonne ? colonne->Largeur : GetColWidths(ANumero - 1);
}

void TTalmeoListe::SetLargeurColonne(int32_t ANumero, int32_t ALargeur) {
  TAbstractInfoColonneBase* colonne = GetInfoColonneParNumero(ANumero);
  if (!colonne) return;
  // Stored even for a hidden column; AppliquerColonnes gives the width to the grid when the column
  // is shown again.
  colonne->Largeur = ALargeur;
  const int32_t col = FColonnesAffichees.IndexDe(colonne);
  if (col >= 0 && col < FColCount) SetColWidths(col, ALargeur);
}

// An unknown name gives the width of grid column 0.
int32_t TTalmeoListe::GetLargeurColonneNom(const QString& ANom) const {
  const TAbstractInfoColonneBase* colonne = FColonnesCreation.ParNom(ANom);
  return colonne ? colonne->Largeur : GetColWidths(0);
}

void TTalmeoListe::SetLargeurColonneNom(const QString& ANom, int32_t ALargeur) {
  const int32_t numero = GetNumeroColonne(ANom);
  if (numero > 0) SetLargeurColonne(numero, ALargeur);
}

// Changes the grid's widths only; the columns' Largeur is not written in this method. One update
// surrounds all the changes.
void TTalmeoListe::AppliquerLargeursParDefaut() {
  DebutMiseAJour();
  for (int32_t i = 0; i < FColCount && i < FColonnesAffichees.Nombre(); ++i)
    SetColWidths(i, FColonnesAffichees[static_cast<size_t>(i)]->LargeurDefaultAuDPI());
  FinMiseAJour();
}

// Overwrites one rank and does not shift the others: setting column 3 at rank 1 in 1, 2, 3 gives
// 3, 2, 3 until the remaining ranks are set too. A rank outside the list is ignored.
void TTalmeoListe::SetOrdreSaisieColonne(int32_t ANumero, int32_t ARang) {
  if (ARang >= 1 && ARang <= static_cast<int32_t>(FOrdreSaisie.size()))
    FOrdreSaisie[static_cast<size_t>(ARang - 1)] = ANumero;
}

// ---- Column groups

TGroupeColonne* TTalmeoListe::GroupeModifiable(int32_t AID, int32_t ARow) {
  // The same ID can serve on several title rows; ID and row together name a group. The pointer
  // goes into the vector, so it must not be kept across an addition.
  const auto trouve = std::find_if(FGroupesColonnes.begin(), FGroupesColonnes.end(),
                                   [=](const TGroupeColonne& g) { return g.ID == AID && g.Row == ARow; });
  return trouve == FGroupesColonnes.end() ? nullptr : &*trouve;
}

// Returns the index of the group, creating it if needed. ATitre counts only at creation;
// SetTitreGroupe changes the title afterwards. The layout is redone only if the name was not in
// the group yet.
int32_t TTalmeoListe::AjouterColonneAuGroupe(const QString& ANom, int32_t AID, int32_t ARow, const QString& ATitre) {
  if (TGroupeColonne* groupe = GroupeModifiable(AID, ARow)) {
    const int32_t index = groupe->Index;
    if (groupe->NomsColonnes.Ajouter(ANom)) AppliquerColonnes();
    return index;
  }
  TGroupeColonne groupe;
  groupe.ID = AID;
  groupe.Row = ARow;
  groupe.NomsColonnes.Ajouter(ANom);
  // Has to equal the group's place in FGroupesColonnes, because SetGroupe writes back through it.
  groupe.Index = static_cast<int32_t>(FGroupesColonnes.size());
  groupe.Titre = ATitre;
  FGroupesColonnes.push_back(groupe);
  AppliquerColonnes();
  return groupe.Index;
}

void TTalmeoListe::SetTitreGroupe(int32_t AID, const QString& ATitre, int32_t ARow) {
  if (TGroupeColonne* groupe = GroupeModifiable(AID, ARow)) {
    groupe->Titre = ATitre;
    return;
  }
  // The title may come before the columns: the group is created empty, and AjouterColonneAuGroupe
  // finds it later by ID and row.
  TGroupeColonne groupe;
  groupe.ID = AID;
  groupe.Row = ARow;
  groupe.Titre = ATitre;
  groupe.Index = static_cast<int32_t>(FGroupesColonnes.size());
  FGroupesColonnes.push_back(groupe);
}

// Hands out a copy, so changes to it take effect only through SetGroupe. AGroupe is untouched when
// the result is false.
bool TTalmeoListe::GetGroupe(int32_t AID, int32_t ARow, TGroupeColonne& AGroupe) const {
  for (const TGroupeColonne& groupe : FGroupesColonnes) {
    if (groupe.ID != AID || groupe.Row != ARow) continue;
    AGroupe = groupe;
    return true;
  }
  return false;
}

// If a name stands in two groups of the same row, the one created first wins.
bool TTalmeoListe::GetGroupeDeColonne(const QString& ANom, int32_t ARow, TGroupeColonne& AGroupe) const {
  for (const TGroupeColonne& groupe : FGroupesColonnes) {
    if (groupe.Row != ARow || !groupe.NomsColonnes.Contient(ANom)) continue;
    AGroupe = groupe;
    return true;
  }
  return false;
}

void TTalmeoListe::SetGroupe(const TGroupeColonne& AGroupe) {
  if (AGroupe.Index >= 0 && AGroupe.Index < static_cast<int32_t>(FGroupesColonnes.size()))
    FGroupesColonnes[static_cast<size_t>(AGroupe.Index)] = AGroupe;
}

void TTalmeoListe::SetAvecGroupesColonnes(bool AValeur) {
  // Only false acts; true creates nothing, groups being made as columns are added to them.
  if (!AValeur) FGroupesColonnes.clear();
}

// Starts from the rectangle of one column's title and widens it to the whole group. Returns the
// group's ID, or 0 when the column has no group on this row; its own title may then spread over
// free title rows.
int32_t TTalmeoListe::CalculerRectGroupe(const QString& ANom, int32_t APosition, TRect& ARect, int32_t ARow,
                                         bool AForcer, bool AEntierementVisible,
                                         TAbstractInfoColonneBase* AColonne) {
  if (FGroupesColonnes.empty()) return 0;
  TGroupeColonne groupe;
  if (!GetGroupeDeColonne(ANom, ARow, groupe)) {
    EtendreTitreSurLignesLibres(ANom, ARow, ARect, AForcer);
    return 0;
  }
  // The extension methods below read FDrawInfo, so it must be current before they run.
  CalcDrawInfo(FDrawInfo);
  const std::vector<int32_t> largeursDroite = FListe->LargeursColonnesFixesDroite();
  int32_t indexDroite = -1;
  // Columns fixed on the right are known by their pointer; without AColonne the search is skipped
  // and the column counts as an ordinary one.
  for (size_t k = 0; AColonne && k < largeursDroite.size(); ++k)
    if (FListe->ColonneFixeDroite(static_cast<int32_t>(k)) == AColonne) indexDroite = static_cast<int32_t>(k);
  const TLimitesTitreGroupe limites = indexDroite >= 0
                                          ? EtendreGroupeColonnesDroite(groupe, indexDroite, ARect)
                                          : EtendreGroupeColonnes(groupe, APosition - 1, AEntierementVisible, ARect);
  CentrerTitreGroupe(groupe, ARow, limites, ARect);
  // The group is a copy: without SetGroupe the rectangle would be lost.
  groupe.Rect = ARect;
  SetGroupe(groupe);
  return groupe.ID;
}

void TTalmeoListe::EtendreTitreSurLignesLibres(const QString& ANom, int32_t ARow, TRect& ARect, bool AForcer) {
  // The creation row is the last fixed row and holds no title: with 3 fixed rows including it, the
  // last title row is 1.
  const int32_t derniereTitre = FFixedRows - 1 - (FOrqOptions.Contient(TOrqOption::AvecCreation) ? 1 : 0);
  int32_t derniereGroupee = -1;
  TGroupeColonne groupe;
  for (int32_t r = 0; r <= derniereTitre; ++r) {
    if (!GetGroupeDeColonne(ANom, r, groupe)) continue;
    // A group at or below this row keeps the title in its own row.
    if (r >= ARow) return;
    derniereGroupee = r;
  }
  // Under a group, the title spreads only when forced.
  if (!AForcer && derniereGroupee >= 0) return;
  const int32_t ligne = FListLineWidth;
  // Upwards it stops just below the nearest group: for a title on row 2 with a group on row 0,
  // only row 1 is added. Downwards no group can be met, as the loop above would have returned.
  for (int32_t r = ARow - 1; r > derniereGroupee; --r) ARect.Top -= GetRowHeights(r) + ligne;
  for (int32_t r = ARow + 1; r <= derniereTitre; ++r) ARect.Bottom += GetRowHeights(r) + ligne;
}

// Widens ARect column by column on both sides, as long as the neighbours belong to the group, and
// returns the limits that CentrerTitreGroupe may use if the title is too wide.
TTalmeoListe::TLimitesTitreGroupe TTalmeoListe::EtendreGroupeColonnes(const TGroupeColonne& AGroupe, int32_t ACol,
                                                                       bool AEntierementVisible, TRect& ARect) {
  const int32_t ligne = FDrawInfo.EffectiveHorzLineWidth;
  const bool colonneFixe = ACol < FFixedCols;
  const auto membre = [&](int32_t c) {
    const TAbstractInfoColonneBase* colonne = FColonnesAffichees.ParIndex(c);
    return colonne && AGroupe.NomsColonnes.Contient(colonne->Nom) ? colonne : nullptr;
  };
  for (int32_t c = ACol - 1; c >= 0; --c) {
    const TAbstractInfoColonneBase* colonne = membre(c);
    if (!colonne || colonne->IsListBreaker()) break;
    ARect.Left -= GetColWidths(c) + ligne;
  }
  // The span of a fixed column ends with the fixed ones, so it never continues into columns that
  // scroll. For the others, AEntierementVisible stops at the last column wholly on screen.
  const int32_t derniere = std::min(
      FColCount - 1, colonneFixe ? FFixedCols - 1
                     : AEntierementVisible
                         ? FDrawInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete)
                         : FColCount - 1);
  for (int32_t c = ACol + 1; c <= derniere; ++c) {
    const TAbstractInfoColonneBase* colonne = membre(c);
    if (!colonne) break;
    // A list breaker cuts the span and keeps the gap between the blocks.
    if (colonne->IsListBreaker()) {
      ARect.Right -= 2 * MargeCellule();
      break;
    }
    ARect.Right += GetColWidths(c) + ligne;
  }
  TLimitesTitreGroupe limites;
  limites.Gauche = FFixedCols > 0 ? ARect.Left : 0;
  // The title never runs under the fixed columns when the span scrolls.
  if (!colonneFixe && FFixedCols > 0) {
    // The right edge of the fixed columns: a last fixed column at 60, 40 wide with a line of 1,
    // gives 101.
    const int32_t limite = LinePosX(FFixedCols - 1, FDrawInfo, false) + GetColWidths(FFixedCols - 1) + ligne;
    ARect.Left = std::max(ARect.Left, limite);
    limites.Gauche = limite;
  }
  limites.Droite = derniere >= 0 ? LinePosX(derniere, FDrawInfo, false) + GetColWidths(derniere) : ARect.Right;
  return limites;
}

// These columns have no grid column, so widths come from their display rectangles. Only the left
// side is widened, from the given column down to index 0.
TTalmeoListe::TLimitesTitreGroupe TTalmeoListe::EtendreGroupeColonnesDroite(const TGroupeColonne& AGroupe,
                                                                             int32_t AIndex, TRect& ARect) {
  for (int32_t k = AIndex - 1; k >= 0; --k) {
    const TAbstractInfoColonneBase* colonne = FListe->ColonneFixeDroite(k);
    if (!colonne || !AGroupe.NomsColonnes.Contient(colonne->Nom)) break;
    if (colonne->IsListBreaker()) {
      ARect.Right -= 2 * MargeCellule();
      break;
    }
    ARect.Left -= colonne->DisplayRect().Width();
  }
  TLimitesTitreGroupe limites;
  const int32_t nombre = static_cast<int32_t>(FListe->LargeursColonnesFixesDroite().size());
  const TAbstractInfoColonneBase* premiere = FListe->ColonneFixeDroite(0);
  const TAbstractInfoColonneBase* derniere = FListe->ColonneFixeDroite(nombre - 1);
  limites.Gauche = premiere ? premiere->DisplayRect().Left : ARect.Left;
  // The far edge of the last column, or the list's boundary if that lies further right.
  limites.Droite = std::max(FDrawInfo.ListBoundaryX, derniere ? derniere->DisplayRect().Right : ARect.Right);
  return limites;
}

void TTalmeoListe::CentrerTitreGroupe(const TGroupeColonne& AGroupe, int32_t ARow,
                                      const TLimitesTitreGroupe& ALimites, TRect& ARect) {
  ICanvas& canvas = CanvasCourantOuMesure();
  // The canvas may be the one being painted on, so its font is put back once the title is
  // measured.
  const TPoliceCanevas police = canvas.Font;
  AppliquerPoliceTitre(canvas);
  const int32_t marge = MargeCellule();
  int32_t largeur = canvas.TextWidth(AGroupe.Titre);
  // A row tall enough for two lines wraps the title within the rectangle.
  if (GetRowHeights(ARow) > 2 * (HauteurPictoLigne() + marge))
    largeur = std::min(largeur, std::max(0, ARect.Width() - 2 * marge));
  canvas.Font = police;
  for (TDrawButton* bouton : {AGroupe.BtnPopup, AGroupe.BtnAction, AGroupe.BtnParametres})
    if (bouton) largeur += bouton->GetLargeurCourante();
  largeur += Echelle3();
  // For a rectangle from 100 to 300 and a content of 120, this is 140 and nothing changes. A
  // content of 500 gives -50, so the left edge goes to its limit; an overflow past the widget's
  // width moves the right edge instead.
  const int32_t gauche = (ARect.Width() - largeur) / 2 + ARect.Left;
  if (gauche < 0)
    ARect.Left = ALimites.Gauche;
  else if (gauche + largeur > width())
    ARect.Right = std::min(width(), ALimites.Droite);
}

// ---- Cell names

QString TTalmeoListe::NumeroLigneAffiche(int32_t ARow) const { return QString::number(ARow - FFixedRows + 1); }

// Rows are numbered from 1 at the first data row: with 2 fixed rows, grid row 4 is shown as 3,
// after the column's letters.
QString TTalmeoListe::NomCellule(const TListCoord& ACell) const {
  return LettresColonne(ACell.X) + NumeroLigneAffiche(ACell.Y);
}
