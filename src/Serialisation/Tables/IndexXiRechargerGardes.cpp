#include "Serialisation/Tables/IndexXi.h"

#include <algorithm>
#include <cstring>

void TIndexComparaison_::RechargerGardes(const std::vector<uint32_t>& ANumerosGardesEnOrdre) {
  FEnAttente.Clear();
  FArbre.RemplirEnOrdre(ANumerosGardesEnOrdre);
  AvecVerification();
}

bool TIndexComparaison_::RemplacerPlaces(int32_t APremiere, std::span<const uint32_t> ANumerosEnOrdre) {
  const auto nombre = static_cast<int64_t>(ANumerosEnOrdre.size());
  if (FEnAttente.Count() != 0 || FArbre.EnTransaction() || APremiere < 1 ||
      APremiere - 1 + nombre > FArbre.Count())
    return false;
  if (nombre == 0) return true;
  // The positions remembered for the last lookups may now name other entries.
  ++FArbre.FModifs;
  const LeafNodeRef debut = FArbre.FindNThElementNodeRef(APremiere);
  const uint32_t* source = ANumerosEnOrdre.data();
  int64_t reste = nombre;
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
    uint32_t* cles = feuille->keys() + indice;
    // A leaf's smallest value is also the separator of the first ancestor where the path to the leaf turns
    // right: the searches by key go through it.
    if (indice == 0 && pere && cles[0] != source[0]) {
      if (place > 0) {
        pere->keys()[place - 1] = source[0];
      } else {
        Node* n = pere;
        while (n->pParent && n->pParent->children[0] == n) n = n->pParent;
        if (Node* p = n->pParent) p->keys()[FArbre.Params().IndiceEnfant(p, n) - 1] = source[0];
      }
    }
    std::memcpy(cles, source, sizeof(uint32_t) * static_cast<size_t>(part));
    source += part;
    reste -= part;
  }
  AvecVerification();
  return true;
}
