/*
 * Undoes journalled changes on arrays of 32-bit values and keeps a sorted set on top of them.
 * Rechercher gives both the membership answer and the insertion index, so Ajouter and Retirer
 * preserve the order by passing that index straight to Inserer and Supprimer.
 */
#include "Objets/CollectionTransactionnelle.h"

void TCollection_Transactionnelle_Cardinal::AppliquerOp(TypeGenreRollback AGenre, const TypeDonneesOp& AData) {
  const int32_t a = AData.Valeur1;
  const uint32_t b = static_cast<uint32_t>(AData.Valeur2);
  switch (AGenre) {
    case opInsert: Inserer(a, b); break;
    case opDel: Supprimer(a); break;
    // Deplacer recorded the item's new index first and its old one second, so this call moves it
    // back.
    case opMove: Deplacer(a, static_cast<int32_t>(b)); break;
    case opSet: ReplacerSansJournal(a, b); break;
    default: break;
  }
}

bool TEnsemble_Transactionnel::Rechercher(uint32_t AValeur, int32_t& AIndex) const {
  int32_t bas = 0;
  int32_t haut = Count() - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const uint32_t v = GetItem(milieu);
    if (v < AValeur)
      bas = milieu + 1;
    else if (v > AValeur)
      haut = milieu - 1;
    else {
      AIndex = milieu;
      return true;
    }
  }
  AIndex = bas;
  return false;
}

bool TEnsemble_Transactionnel::Ajouter(uint32_t AValeur) {
  int32_t index;
  if (Rechercher(AValeur, index)) return false;
  Inserer(index, AValeur);
  return true;
}

bool TEnsemble_Transactionnel::Retirer(uint32_t AValeur) {
  if (Count() == 0) return false;
  int32_t index;
  if (!Rechercher(AValeur, index)) return false;
  Supprimer(index);
  return true;
}
