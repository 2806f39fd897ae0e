#include "Objets/BTreeSet.h"

#include <cstring>
#include <vector>

namespace {

// The share of group AIndice when ANombre items go to AGroupes groups as evenly as can be.
int32_t PartGroupeBTreeSet(int32_t ANombre, int32_t AGroupes, int32_t AIndice) {
  return ANombre / AGroupes + (AIndice < ANombre % AGroupes ? 1 : 0);
}

uint32_t PlusPetiteValeurBTreeSet(const Node* ANoeud) {
  while (!ANoeud->isLeaf()) ANoeud = ANoeud->children[0];
  return ANoeud->keys()[0];
}

}  // namespace

void BTreeSet::RemplirEnOrdre(const std::vector<uint32_t>& AValeurs) {
  Clear();
  // Inside a transaction each insertion is journalled, so that a rollback can undo it.
  if (FJournal) {
    for (uint32_t v : AValeurs) InsererALaPlace(root->FindLastRefForInsert(), v);
    return;
  }
  if (AValeurs.empty()) return;
  // The leaves, left to right, each as full as the count allows: with more than one group, even shares never
  // fall below the least a node keeps.
  const int32_t nombre = static_cast<int32_t>(AValeurs.size());
  const int32_t nbFeuilles = (nombre + FParams.maxkeys - 1) / FParams.maxkeys;
  std::vector<Node*> niveau;
  niveau.reserve(static_cast<size_t>(nbFeuilles));
  size_t debut = 0;
  for (int32_t i = 0; i < nbFeuilles; ++i) {
    Node* feuille = i == 0 ? root : FParams.allocLeaf();
    const int32_t part = PartGroupeBTreeSet(nombre, nbFeuilles, i);
    std::memcpy(feuille->keys(), AValeurs.data() + debut, sizeof(uint32_t) * static_cast<size_t>(part));
    feuille->keysCount = feuille->size = part;
    debut += static_cast<size_t>(part);
    if (!niveau.empty()) {
      feuille->pLeft = niveau.back();
      niveau.back()->pRight = feuille;
    }
    niveau.push_back(feuille);
  }
  // Then each level of inner nodes over the one below, until one node holds them all.
  std::vector<Node*> dessus;
  while (niveau.size() > 1) {
    const int32_t nbEnfants = static_cast<int32_t>(niveau.size());
    const int32_t nbPeres = (nbEnfants + FParams.maxkeys) / (FParams.maxkeys + 1);
    dessus.clear();
    size_t k = 0;
    for (int32_t i = 0; i < nbPeres; ++i) {
      Node* pere = FParams.allocInner();
      const int32_t part = PartGroupeBTreeSet(nbEnfants, nbPeres, i);
      for (int32_t j = 0; j < part; ++j) {
        Node* enfant = niveau[k++];
        pere->children[j] = enfant;
        enfant->pParent = pere;
        pere->size += enfant->size;
        if (j > 0) pere->keys()[j - 1] = PlusPetiteValeurBTreeSet(enfant);
      }
      pere->keysCount = part - 1;
      if (!dessus.empty()) {
        pere->pLeft = dessus.back();
        dessus.back()->pRight = pere;
      }
      dessus.push_back(pere);
    }
    niveau.swap(dessus);
  }
  root = niveau.front();
}
