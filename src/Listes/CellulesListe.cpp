/*
 * Connects in-cell buttons to their popup menus and answers the statistics windows from the grid
 * itself. Columns are read from the grid's displayed columns at each call, while sort and level
 * names come from its TQzCustomSkinListe panel, with empty or default names when the list is of
 * another kind. MettreEnEvidence goes the other way and changes the grid's highlight and
 * selection.
 */
#include "Listes/CellulesListe.h"

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Listes/AscenseursListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"

#include <QMenu>

void TCellButton::SetMenuCellule(QMenu* AMenu) {
  FMenuCellule = AMenu;
  Menu = AMenu;
}

void TCellButton::AfficherMenu(int32_t AX, int32_t AY) {
  // The guarded pointer turns null when the menu is destroyed, and casting null gives null, so a
  // button without a living menu does nothing.
  if (auto* menu = dynamic_cast<TQzPopupMenu*>(FMenuCellule.data())) menu->Popup(AX, AY);
}

bool TGenStatsObjectListe::PreparerColonne(TAbstractInfoColonneBase* AColonne) {
  return FListe->PreparerStatistiquesColonne(AColonne);
}

void TGenStatsObjectListe::GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, QString& ANomTri1,
                                       QString& ANomTri2) {
  AColonnes = FListe->FColonnesAffichees;
  ANomTri1.clear();
  ANomTri2.clear();
  auto* panneau = dynamic_cast<TQzCustomSkinListe*>(FListe->Liste());
  if (!panneau) return;
  // Sort cursors are numbered from 1; a missing sort leaves its name empty.
  if (panneau->NombreTris() >= 1) ANomTri1 = panneau->CurseurTri(1)->NomColonne();
  if (panneau->NombreTris() >= 2) ANomTri2 = panneau->CurseurTri(2)->NomColonne();
}

QStringList TGenStatsObjectListe::GetNomsNiveaux() {
  QStringList noms;
  for (int32_t i = 1; i <= 9; ++i) noms << Format(u"Niveau %d", {i});
  auto* panneau = dynamic_cast<TQzCustomSkinListe*>(FListe->Liste());
  if (!panneau) return noms;
  for (int32_t slot = 0; slot < 10; ++slot) {
    const TQzSkinListeBoutonImage* bouton = panneau->AscenseurV()->BoutonNiveau(slot);
    if (!bouton) continue;
    // Nine names only: a button whose entry falls outside them names nothing.
    const int32_t entree = panneau->NombreNiveaux() - bouton->Tag - 1;
    // Tags count back from the last level: with 3 levels, tag 0 gives entry 2 and replaces "Niveau
    // 3", tag 2 gives entry 0.
    if (entree < 0 || entree >= noms.size() || bouton->Caption().isEmpty()) continue;
    noms[entree] = bouton->Caption();
  }
  return noms;
}

TAbstractInfoColonneBase* TGenStatsObjectListe::GetColonne(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FListe->FColonnesAffichees.size()))
    throw EInvalidListOperation(TalmeoListe_RS_IndiceHorsLimites);
  return FListe->FColonnesAffichees[static_cast<size_t>(AIndex)];
}

QString TGenStatsObjectListe::LibelleCellule(const TListCoord& ACell) { return FListe->NomCellule(ACell); }

void TGenStatsObjectListe::MettreEnEvidence(TAbstractInfoColonneBase* AColonneChoisie,
                                            TAbstractInfoColonneBase* AColonneSurlignee) {
  // Clearing comes first, so a null AColonneSurlignee leaves no displayed column highlighted.
  for (TAbstractInfoColonneBase* colonne : FListe->FColonnesAffichees) colonne->Highlighted = false;
  if (AColonneSurlignee) AColonneSurlignee->Highlighted = true;
  // The chosen column becomes the list's selection, its cells with it, as a click on its header would make it.
  if (AColonneChoisie && !AColonneChoisie->Selected) {
    const int32_t col = FListe->FColonnesAffichees.IndexDe(AColonneChoisie);
    if (col >= 0) FListe->SelectionnerColonneSeule(col);
  }
  FListe->Invalider();
}

void TGenStatsObjectListe::MontrerCellules(const std::vector<TListCoord>& ACells) { FListe->MontrerCellules(ACells); }
