/*
 * Searches, inserts and removes column pointers in an ordered table, and works out spreadsheet
 * letters and the prevailing kind of a list of cells. A column that is not found gives -1 from the
 * index searches and a null pointer from the others. Retirer drops the reference and leaves the
 * column alive; Vider of the creation table is what deletes the descriptions.
 */
#include "Listes/Grille/TableInfoColonne.h"

#include "Listes/Grille/TypeInfoColonne.h"

#include <algorithm>
#include <array>

TAbstractInfoColonneBase* TTableInfoColonne::ParIndex(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < Nombre() ? (*this)[static_cast<size_t>(AIndex)] : nullptr;
}

TAbstractInfoColonneBase* TTableInfoColonne::ParNom(const QString& ANom) const { return ParIndex(IndexParNom(ANom)); }

TAbstractInfoColonneBase* TTableInfoColonne::ParNumero(int32_t ANumero) const {
  const auto trouvee = std::find_if(begin(), end(), [ANumero](const auto* c) { return c->Numero == ANumero; });
  return trouvee == end() ? nullptr : *trouvee;
}

int32_t TTableInfoColonne::IndexDe(const TAbstractInfoColonneBase* AColonne) const {
  const auto trouvee = std::find(begin(), end(), AColonne);
  return trouvee == end() ? -1 : static_cast<int32_t>(trouvee - begin());
}

int32_t TTableInfoColonne::IndexParNom(const QString& ANom) const {
  const auto trouvee = std::find_if(begin(), end(), [&ANom](const auto* c) { return c->Nom == ANom; });
  return trouvee == end() ? -1 : static_cast<int32_t>(trouvee - begin());
}

bool TTableInfoColonne::Retirer(const TAbstractInfoColonneBase* AColonne) {
  const int32_t index = IndexDe(AColonne);
  if (index < 0) return false;
  erase(begin() + index);
  return true;
}

void TTableInfoColonne::Inserer(int32_t AIndex, TAbstractInfoColonneBase* AColonne) {
  insert(begin() + std::clamp(AIndex, 0, Nombre()), AColonne);
}

void TTableInfoColonneOrdreCreation::Vider() {
  std::vector<TAbstractInfoColonneBase*> colonnes;
  // The pointers go to a local list first, so the table is already empty while the destructors
  // run.
  colonnes.swap(*this);
  for (TAbstractInfoColonneBase* colonne : colonnes) delete colonne;
}

QString LettresColonne(int32_t ANumero) {
  // Bijective base 26: after Z comes AA, not a second A.
  QString lettres;
  // 26 gives n = 27: 26 % 26 = 0 writes A, then n = 26 / 26 = 1 puts a second A in front, hence
  // AA. The 64-bit counter lets the + 1 pass at the largest number; negative numbers count as 0.
  for (int64_t n = static_cast<int64_t>(std::max(ANumero, 0)) + 1; n > 0; n = (n - 1) / 26)
    lettres.prepend(QChar(u'A' + static_cast<char16_t>((n - 1) % 26)));
  return lettres;
}

TypeDrawCell TypeCelluleMajoritaire(const QList<TypeInfosCell>& ACellules) {
  constexpr size_t nombreGenres = static_cast<size_t>(TypeDrawCell::dwSplittedCell) + 1;
  std::array<int32_t, nombreGenres> comptes{};
  for (const TypeInfosCell& cellule : ACellules) {
    if (cellule.FDrawCell == TypeDrawCell::dwDefault) continue;
    if (cellule.FDrawCell == TypeDrawCell::dwTexte && cellule.FTexte.isEmpty()) continue;
    ++comptes[static_cast<size_t>(cellule.FDrawCell)];
  }
  const auto plusFrequent = std::max_element(comptes.begin(), comptes.end());  // the first of the highest
  // A highest count of 0 means that nothing was counted: an empty list, default kinds or empty
  // texts.
  return *plusFrequent == 0 ? TypeDrawCell::dwDefault
                            : static_cast<TypeDrawCell>(plusFrequent - comptes.begin());
}
