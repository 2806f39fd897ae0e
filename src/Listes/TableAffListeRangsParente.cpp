// The tree order's ranks rewritten in place: the children of each parent are ordered once, by the table's own
// OrdonnerNumeros, then the tree is walked depth first, instead of comparing ancestor chains in a sort and
// writing each rank through Modifier. A table that knows its tree's shape gives the order in one pass instead
// (OrdonnerEnArbre).

#include "Listes/TableAffListe.h"

bool TXiTableAffListe_::ReecrireRangsParente() {
  if (!FChampPere || !ReecritureEnPlacePossible()) return false;
  if (NbArticles() <= 1) return true;
  // The pass's vectors are the table's, kept from one sort to the next: fresh ones for a million rows cost more
  // in page faults than the sort itself.
  TPasseRangs& passe = FPasseRangs;
  // Every content once, in the order they lie: the passes below read them by number less the base.
  std::vector<uint32_t>& numeros = passe.Numeros;
  std::vector<const void*>& contenus = passe.Contenus;
  ListerContenus(numeros, contenus);
  const uint32_t base = Base();
  const size_t taille = numeros.back() - base;
  // The parent of each article (by number less the base), in the ranks' vector: the ranks are written there once
  // the parents are no longer read. A parent that names no article makes a root, as it ends the chain of
  // ancestors.
  std::vector<uint32_t>& peres = passe.Rangs;
  peres.assign(taille + 1, 0);
  std::vector<uint32_t>& enOrdre = passe.EnOrdre;
  const bool enUnePasse = OrdonnerEnArbre(numeros, contenus, peres, enOrdre);
  if (!enUnePasse)
    for (uint32_t n : numeros) {
      const uint32_t pere = LireCardinal(contenus[n - base], FChampPere);
      peres[n - base] = pere > base && pere - base <= taille && contenus[pere - base] ? pere - base : 0;
    }
  // Where the children of each parent (0 for the roots) start, side by side in increasing number order: counted
  // two places ahead when they are then placed (each parent's count, moved along as its children are placed,
  // ends as the start of the next), one place ahead when the order is known already. Either way debuts[p] is
  // then where the children of p start and debuts[p + 1] where they end.
  std::vector<uint32_t>& debuts = FDebutsFils;
  debuts.assign(taille + 3, 0);
  const size_t avance = enUnePasse ? 1 : 2;
  for (uint32_t n : numeros) ++debuts[peres[n - base] + avance];
  for (size_t i = 1; i < debuts.size(); ++i) debuts[i] += debuts[i - 1];
  // The children side by side, in the vector of the display index's reload, which reads it again only after.
  std::vector<uint32_t>& fils = passe.NumerosIndex;
  if (!enUnePasse) {
    fils.resize(numeros.size());
    for (uint32_t n : numeros) fils[debuts[peres[n - base] + 1]++] = n;
  }
  // Counted over every article, whatever follows: NombreFils answers from it until the table changes.
  FGenerationFils = FHook->Generation();
  if (!enUnePasse) {
    std::vector<uint32_t>& freres = passe.Freres;
    for (size_t pere = 0; pere <= taille; ++pere) {
      if (debuts[pere + 1] - debuts[pere] < 2) continue;
      freres.assign(fils.begin() + debuts[pere], fils.begin() + debuts[pere + 1]);
      OrdonnerNumeros(freres);
      std::copy(freres.begin(), freres.end(), fils.begin() + debuts[pere]);
    }
    // Depth first from the roots: each article once its parent is placed.
    enOrdre.clear();
    enOrdre.reserve(numeros.size());
    std::vector<std::pair<uint32_t, uint32_t>>& pile = passe.Pile;
    pile.assign(1, {debuts[0], debuts[1]});
    while (!pile.empty()) {
      auto& [suivant, fin] = pile.back();
      if (suivant == fin) {
        pile.pop_back();
        continue;
      }
      const uint32_t n = fils[suivant++];
      enOrdre.push_back(n);
      const uint32_t indice = n - base;
      if (debuts[indice + 1] > debuts[indice]) pile.emplace_back(debuts[indice], debuts[indice + 1]);
    }
  }
  // Articles not reached hang on a loop of parents: the updater's comparison of chains orders them.
  if (enOrdre.size() != numeros.size()) return false;
  // The ranks written in number order, the order of the articles in memory, over the parents.
  std::vector<uint32_t>& rangs = passe.Rangs;
  rangs.assign(taille + 1, 0);
  for (size_t i = 0; i < enOrdre.size(); ++i) rangs[enOrdre[i] - base] = static_cast<uint32_t>(i + 1);
  std::vector<uint32_t>& changes = passe.Changes;
  changes.clear();
  // The display index keeps the shown articles by rank: which are shown is read in the same visit as the rank,
  // and the index is then reloaded from them without listing and reading the articles again.
  TIndexComparaison_* affichage = GetIndexAffichage();
  const bool affichesLus = affichage && affichage == FIndexAffichageRangs && FiltreSurVisible(affichage);
  std::vector<uint8_t>& montres = passe.Retenu;
  if (affichesLus) montres.assign(taille + 1, 0);
  for (uint32_t n : numeros) {
    void* contenu = const_cast<void*>(contenus[n - base]);
    if (affichesLus) montres[n - base] = LireBooleen(contenu, FChampVisible) ? 1 : 0;
    if (LireCardinal(contenu, FChampValeurTri) == rangs[n - base]) continue;
    EcrireCardinal(contenu, FChampValeurTri, rangs[n - base]);
    changes.push_back(n);
  }
  if (changes.empty()) return true;
  if (affichesLus) {
    // In the vector of the display index's reload, which this path does not take.
    std::vector<uint32_t>& affiches = passe.Retenus;
    affiches.resize(enOrdre.size());
    size_t nombre = 0;
    for (uint32_t n : enOrdre) {
      affiches[nombre] = n;
      nombre += montres[n - base];
    }
    affiches.resize(nombre);
    ReconstruireIndexes(FChampValeurTri, numeros, &enOrdre, nullptr, &affiches);
  } else {
    ReconstruireIndexes(FChampValeurTri, numeros, &enOrdre);
  }
  NotifierChangesRangs();
  return true;
}
