#include "Serialisation/Tables/IndexXi.h"

#include <algorithm>
#include <cstring>

void TIndexComparaison_::RechargerGardes(const std::vector<uint32_t>& ANumerosGardesEnOrdre) {
  FEnAttente.Clear();
  // As many numbers as the tree holds entries: they are written over them, only in the leaves where they differ,
  // instead of building the tree again; the entries come out the same, in the same order.
  if (!ANumerosGardesEnOrdre.empty() && !FArbre.EnTransaction() &&
      static_cast<size_t>(FArbre.Count()) == ANumerosGardesEnOrdre.size())
    EcrirePlaces(1, ANumerosGardesEnOrdre.data(), static_cast<int64_t>(ANumerosGardesEnOrdre.size()));
  else
    FArbre.RemplirEnOrdre(ANumerosGardesEnOrdre);
  AvecVerification();
}

bool TIndexComparaison_::RemplacerPlaces(int32_t APremiere, std::span<const uint32_t> ANumerosEnOrdre) {
  const auto nombre = static_cast<int64_t>(ANumerosEnOrdre.size());
  // Inside a transaction of the table, even one whose first change is still to come, the writes would have to
  // be journalled: none is made.
  if (FEnAttente.Count() != 0 || FTable->EnTransaction() || FArbre.EnTransaction() || APremiere < 1 ||
      APremiere - 1 + nombre > FArbre.Count())
    return false;
  if (nombre > 0) EcrirePlaces(APremiere, ANumerosEnOrdre.data(), nombre);
  AvecVerification();
  return true;
}

void TIndexComparaison_::EcrirePlaces(int32_t APremiere, const uint32_t* ANumeros, int64_t ANombre) {
  // The positions remembered for the last lookups may now name other entries.
  ++FArbre.FModifs;
  const LeafNodeRef debut = FArbre.FindNThElementNodeRef(APremiere);
  const uint32_t* source = ANumeros;
  int64_t reste = ANombre;
  // The leaf's parent and its place among the parent's children: the leaves that follow under the same parent
  // are the next children.
  Node* pere = nullptr;
  int32_t place = 0;
  for (Node* feuille = debut.node; feuille && reste > 0; feuille = feuille->pRight) {
    if (feuille->pParent != pere) {
      pere = feuille->pParent;
      place = pere ? FArbre.Params().IndiceEnfant(pere, feuille) : 0;
    } else {
      ++place;
    }
    const int32_t indice = feuille == debut.node ? debut.index : 0;
    const auto part = static_cast<int32_t>(std::min<int64_t>(feuille->keysCount - indice, reste));
    const size_t octets = sizeof(uint32_t) * static_cast<size_t>(part);
    uint32_t* cles = feuille->keys() + indice;
    const uint32_t* suite = source;
    source += part;
    reste -= part;
    if (std::memcmp(cles, suite, octets) == 0) continue;
    // A leaf's smallest value is also the separator of the first ancestor where the path to the leaf turns
    // right: the searches by key go through it.
    if (indice == 0 && pere && cles[0] != suite[0]) {
      if (place > 0) {
        pere->keys()[place - 1] = suite[0];
      } else {
        Node* n = pere;
        while (n->pParent && n->pParent->children[0] == n) n = n->pParent;
        if (Node* p = n->pParent) p->keys()[FArbre.Params().IndiceEnfant(p, n) - 1] = suite[0];
      }
    }
    std::memcpy(cles, suite, octets);
  }
}
