// A selection list's column layout: stored and read through the owner's column store, read back from the grid
// after the user moved columns, and the widths that follow the user's sizing.

#include "Dialogues/ListeSelec/ColonnesListeSelec.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstdlib>
#include <tuple>

// Gives the bits that SauverColonnes writes with and that ChargerColonnes tests before reading
// ranks, widths and sorts. Since both ask here, storing and loading follow the same grid options.
// A sort column counts from index 0 up, a negative FColonneTri1 meaning there is none.
int32_t TListeSelec::OptionsPersistanceColonnes() const {
  const TListOptions options = ListeChoix->Options();
  return OptionsPersistanceColonnesSelec(ListeChoix->AvecBouton(TypeBoutonInterne::bCle),
                                         options.Contient(TListOption::goColMoving),
                                         options.Contient(TListOption::goColSizing), FColonneTri1 >= 0,
                                         !ColonnesCumulables.isEmpty());
}

void TListeSelec::SauverColonnes() {
  if (!FPersistanceColonnes) return;
  TTalmeoListe* grille = ListeChoix->Grille();
  // The hidden columns the user may show are stored as shown.
  for (const int32_t colonne : FColonnesCacheesVisibles) grille->SetColonneVisibleNom(NomColonne(colonne), true);
  grille->EcrireColonnes(*FPersistanceColonnes, static_cast<TypeOptionsColonnes>(OptionsPersistanceColonnes()));
  for (const int32_t colonne : FColonnesCacheesVisibles) grille->SetColonneVisibleNom(NomColonne(colonne), false);
}

// Restores ranks, then widths, then sort columns, and returns whether the store held something to
// use. FColonnesChargees keeps the same answer and is lowered first, so the early return without a
// store leaves it false.
bool TListeSelec::ChargerColonnes() {
  FColonnesChargees = false;
  if (!FPersistanceColonnes) return false;
  IPersistanceColonnes& store = *FPersistanceColonnes;
  TTalmeoListe* grille = ListeChoix->Grille();
  const int32_t options = OptionsPersistanceColonnes();
  bool lu = false;
  if (options & ccoRangs) {
    std::vector<std::tuple<int32_t, QString, bool>> rangs;
    for (int32_t i = 0; i < grille->NombreColonnes(); ++i) {
      const TAbstractInfoColonneBase* colonne = grille->GetInfoColonneOrdonnee(i);
      if (!colonne) continue;
      int32_t rang = 0;
      // A column with no stored rank stays out of the list handed to the grid. The check column
      // needs no rank but does not raise lu either, so a store without ranks leaves the grid's
      // order alone.
      if (colonne->Nom != u"Check" && !store.LireRang(colonne->Nom, rang)) continue;
      bool visible = grille->ColonneVisibleNom(colonne->Nom);
      store.LireVisible(colonne->Nom, visible);
      // The check column stays first.
      rangs.emplace_back(colonne->Nom == u"Check" ? std::numeric_limits<int32_t>::min() : rang, colonne->Nom,
                         colonne->Nom == u"Check" || visible);
      lu = lu || colonne->Nom != u"Check";
    }
    if (lu) {
      // Stored ranks 2, 0, 1 come out as 0, 1, 2 behind the check column; equal ranks keep the
      // order the grid had them in.
      std::stable_sort(rangs.begin(), rangs.end(),
                       [](const auto& A, const auto& B) { return std::get<0>(A) < std::get<0>(B); });
      std::vector<std::pair<QString, bool>> liste;
      for (const auto& [rang, nom, visible] : rangs) liste.emplace_back(nom, visible);
      // The flag is up while the grid rearranges itself, and the rollback restores its former
      // value even if the call throws.
      const QScopedValueRollback lecture(FLectureColonnes, true);
      grille->AppliquerColonnes(std::move(liste));
    }
  }
  const bool manuelles = FOptions.Contient(TypeOptionListeSelec::cSelecAvecColonnesManuelles);
  if ((options & ccoLargeurs) && manuelles)
    for (const int32_t colonne : FRangsColonnes) {
      int32_t largeur = 0;
      if (!store.LireLargeur(NomColonne(colonne), largeur, grille->PPI()) || largeur <= 0) continue;
      const int32_t numero = grille->GetNumeroColonne(NomColonne(colonne));
      if (numero > 0) grille->SetLargeurColonne(numero, largeur);
      lu = true;
    }
  // Must follow the rank and width changes, since it rebuilds the lists from the grid as it now
  // stands. The sort loop below then walks the refreshed FRangsColonnes.
  if (lu) LireOrdreAffichage(manuelles);
  if ((options & ccoTris) && FColonneTri1 >= 0) {
    int32_t tri1 = -1, tri2 = -1;
    for (const int32_t colonne : FRangsColonnes) {
      int32_t numero = -1;
      bool avecSens = false;
      int8_t sens = 1;
      if (!store.LireTri(NomColonne(colonne), numero, avecSens, sens)) continue;
      if (numero == 1) tri1 = colonne;
      if (numero == 2) tri2 = colonne;
    }
    // A stored second sort without a first is ignored. With a first sort alone, tri2 stays -1 and
    // clears the second one.
    if (tri1 >= 0 && (tri1 != FColonneTri1 || tri2 != FColonneTri2)) {
      FColonneTri1 = tri1;
      FColonneTri2 = tri2;
      if (FContenu) FContenu->SurChangementColonnesTri(nullptr, FColonneTri1, FColonneTri2);
      lu = true;
    }
    AppliquerColonnesTri();
  }
  FColonnesChargees = lu;
  return lu;
}

// Rebuilds the column lists from the grid's display order. FRangsColonnes takes the hidden columns
// too, FRangsColonnesVisibles those really displayed, and FColonnesCacheesVisibles the forced
// hidden ones that the grid was showing when this ran.
void TListeSelec::LireOrdreAffichage(bool AAvecLargeurs) {
  TTalmeoListe* grille = ListeChoix->Grille();
  FRangsColonnes.clear();
  FRangsColonnesVisibles.clear();
  FColonnesCacheesVisibles = ColonnesCachees;
  if (FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck)) {
    const int32_t numero = grille->GetNumeroColonne(QStringLiteral("Check"));
    // Done before the loop, so that the order read below already has the check column in front.
    if (numero > 0) grille->DeplacerColonneNumero(numero, 1);
  }
  for (int32_t i = 0; i < grille->NombreColonnes(); ++i) {
    const auto* info = dynamic_cast<const TInfoColonneListeSelec*>(grille->GetInfoColonneOrdonnee(i));
    if (!info || info->ColContenu() < 0) continue;
    const int32_t colonne = info->ColContenu();
    const int32_t numero = info->Numero;
    FRangsColonnes.append(colonne);
    if (!grille->ColonneVisible(numero)) {
      FColonnesCacheesVisibles.remove(colonne);
      continue;
    }
    // Shown by the grid but hidden by the list's own rule: the column goes out of sight again and
    // stays in FColonnesCacheesVisibles, which lets SauverColonnes store it as shown.
    if (ColonnesCachees.contains(colonne)) {
      grille->SetColonneVisible(numero, false);
      continue;
    }
    FRangsColonnesVisibles.append(colonne);
    if (AAvecLargeurs) {
      const int32_t largeur = grille->GetLargeurColonne(numero);
      // The sign of a recorded width is a mark to keep, not a size: -80 with a grid width of 100
      // becomes -100.
      FLargeursColonnes.insert(colonne, FLargeursColonnes.value(colonne) < 0 ? -largeur : largeur);
    }
  }
  if (NombreColonnesFixes > 0) {
    const int32_t visibles = static_cast<int32_t>(FRangsColonnesVisibles.size());
    const int32_t check = FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck) ? 1 : 0;
    // One displayed column at least is left free to scroll. With 3 fixed columns asked, 2
    // displayed and a check column, this gives min(3, 1) + 1 = 2.
    ListeChoix->SetFixedCols(std::min(NombreColonnesFixes, std::max(0, visibles - 1)) + check);
  }
  SynchroniserColonnesPanneau();
}

bool TListeSelec::AutoriserDeplacementColonne(int32_t AOrigine, int32_t ADestination) {
  const int32_t cumuls = ListeChoix->NombreNiveaux();
  return DeplacementColonneSelecAutorise(FOptions.Contient(TypeOptionListeSelec::cSelecAvecCheck), AOrigine,
                                         ADestination, cumuls, !ColonnesCumulables.isEmpty(),
                                         ColonnesCumulables.contains(ColonneContenuDeGrille(AOrigine)),
                                         ColonnesCumulables.contains(ColonneContenuDeGrille(cumuls)));
}

// Refuses the check column, positions without content, columns not displayed and those whose
// initial width is negative. A column with no initial width recorded reads as 0 and may be sized.
bool TListeSelec::AutoriserTailleColonne(int32_t ACol) {
  bool check = false;
  const int32_t colonne = ColonneContenuDeGrille(ACol, &check);
  if (check || colonne < 0) return false;
  return ColonnesAffichees().contains(colonne) && FLargeursInitialesColonnes.value(colonne) >= 0;
}

// The new order is read first because the steps after it work from the rebuilt lists; the layout
// is stored last, once the callbacks have run.
void TListeSelec::ApresDeplacementColonne() {
  LireOrdreAffichage(false);
  if (OnChangeCumuls) {
    const QList<int32_t> visibles = ColonnesAffichees();
    // The first displayed columns, one for each level, are the totals passed on. The floor at 0
    // matters: QList::mid given -1 would return the whole list.
    OnChangeCumuls(this, visibles.mid(0, std::max(0, ListeChoix->NombreNiveaux())));
  }
  DisposerLignes();
  AppliquerColonnesTri();
  if (FProcColonnesDeplacees) FProcColonnesDeplacees(this);
  SauverColonnes();
}

// Takes the widths the user left in the grid while keeping the displayed total constant, the last
// column absorbing the difference, unless cSansAjusterLargeurAuto lets the total change.
void TListeSelec::ApresTailleColonne() {
  SauverColonnes();
  const QList<int32_t> visibles = ColonnesAffichees();
  if (visibles.isEmpty()) return;
  TTalmeoListe* grille = ListeChoix->Grille();
  const auto largeurGrille = [&](int32_t AColonne) {
    const int32_t numero = grille->GetNumeroColonne(NomColonne(AColonne));
    return numero > 0 ? grille->GetLargeurColonne(numero) : 0;
  };
  int32_t ancienTotal = 0, autres = 0;
  for (const int32_t colonne : visibles) ancienTotal += std::abs(FLargeursColonnes.value(colonne));
  for (qsizetype i = 0; i + 1 < visibles.size(); ++i) {
    const int32_t colonne = visibles[i];
    const int32_t actuelle = FLargeursColonnes.value(colonne);
    // A width of 0 stays 0; the others take the grid's width under their old sign.
    if (actuelle != 0) FLargeursColonnes.insert(colonne, actuelle < 0 ? -largeurGrille(colonne) : largeurGrille(colonne));
    autres += std::abs(FLargeursColonnes.value(colonne));
  }
  const int32_t derniere = visibles.last();
  const int32_t actuelle = FLargeursColonnes.value(derniere);
  if (FOptions.Contient(TypeOptionListeSelec::cSansAjusterLargeurAuto)) {
    if (actuelle != 0) FLargeursColonnes.insert(derniere, actuelle < 0 ? -largeurGrille(derniere) : largeurGrille(derniere));
    DisposerLignes();
  } else {
    // With 100, 80 and 60 the total is 240. If the first grows to 130, the others make 210 and 30
    // is left for the last, from which LargeurDerniereColonneSelec settles its width.
    const int32_t reste = ancienTotal - autres;
    const int32_t largeur = LargeurDerniereColonneSelec(reste, std::abs(actuelle));
    FLargeursColonnes.insert(derniere, actuelle < 0 ? -largeur : largeur);
    // The settled width differs from what was left, so the total has changed: the grid's column is
    // set to it and the rows are laid out again.
    if (largeur != reste) {
      const int32_t numero = grille->GetNumeroColonne(NomColonne(derniere));
      if (numero > 0) grille->SetLargeurColonne(numero, largeur);
      DisposerLignes();
    }
  }
  if (FProcColonnesDeplacees) FProcColonnesDeplacees(this);
}

// Puts the two sort cursors on their columns. A cursor whose column is not displayed stays where
// it was, and FPlacementCurseurs is up during the moves.
void TListeSelec::AppliquerColonnesTri() {
  FPlacementCurseurs = true;
  const QList<int32_t> visibles = ColonnesAffichees();
  if (TCurseurTri* curseur = ListeChoix->CurseurTri(1); curseur && visibles.contains(FColonneTri1))
    curseur->SetNomColonne(NomColonne(FColonneTri1));
  if (TCurseurTri* curseur = ListeChoix->CurseurTri(2); curseur && visibles.contains(FColonneTri2))
    curseur->SetNomColonne(NomColonne(FColonneTri2));
  FPlacementCurseurs = false;
}
