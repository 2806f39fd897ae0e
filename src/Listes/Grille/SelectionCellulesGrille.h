#pragma once
// TGridCellsSelection: the selected cells of a grid in the order they were selected (the first one is the anchor
// of a block), with a set of bits beside the list so that the paint pass asks membership in constant time
// whatever the count.

#include "Listes/Grille/TypesListeTalmeo.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A set of cells as one bit per row for each column: adding the cells of a column of a million rows writes
// memory in order, and membership is a bit test. Cells of negative coordinates (never grid cells) go aside.
class TEnsembleCellulesBits {
 public:
  bool Inserer(const TListCoord& ACell);
  bool Contient(const TListCoord& ACell) const;
  bool Retirer(const TListCoord& ACell);
  // Makes room for the rows up to ADerniereLigne of column ACol.
  void Reserver(int32_t ACol, int32_t ADerniereLigne);
  void Vider();

 private:
  std::vector<std::vector<uint64_t>> FColonnes;
  std::vector<TListCoord> FAutres;
};

class TGridCellsSelection {
 public:
  using const_iterator = std::vector<TListCoord>::const_iterator;

  TGridCellsSelection() = default;
  TGridCellsSelection(std::initializer_list<TListCoord> ACellules) { Affecter(ACellules.begin(), ACellules.end()); }
  TGridCellsSelection(const std::vector<TListCoord>& ACellules) { Affecter(ACellules.begin(), ACellules.end()); }

  // False, and no change, when the cell is there already.
  bool Ajouter(const TListCoord& ACell) {
    if (!FCles.Inserer(ACell)) return false;
    FCellules.push_back(ACell);
    return true;
  }
  bool Contient(const TListCoord& ACell) const { return FCles.Contient(ACell); }
  // Linear in the count: the order of the others is kept.
  bool Retirer(const TListCoord& ACell) {
    if (!FCles.Retirer(ACell)) return false;
    for (auto it = FCellules.begin(); it != FCellules.end(); ++it)
      if (*it == ACell) {
        FCellules.erase(it);
        break;
      }
    return true;
  }
  void RetirerIndex(int32_t AIndex) {
    FCles.Retirer(FCellules[static_cast<size_t>(AIndex)]);
    FCellules.erase(FCellules.begin() + AIndex);
  }
  void Remplacer(int32_t AIndex, const TListCoord& ACell) {
    FCles.Retirer(FCellules[static_cast<size_t>(AIndex)]);
    FCellules[static_cast<size_t>(AIndex)] = ACell;
    FCles.Inserer(ACell);
  }
  // Room for ANombre cells, and in column ACol for the rows up to ADerniereLigne.
  // Removes the cells AEnlever answers true for, keeping the order of the others; linear.
  template <class P>
  void RetirerSi(P AEnlever) {
    auto fin = std::remove_if(FCellules.begin(), FCellules.end(), [&](const TListCoord& ACell) {
      if (!AEnlever(ACell)) return false;
      FCles.Retirer(ACell);
      return true;
    });
    FCellules.erase(fin, FCellules.end());
  }
  void Reserver(int32_t ANombre, int32_t ACol = -1, int32_t ADerniereLigne = -1) {
    FCellules.reserve(static_cast<size_t>(ANombre));
    if (ACol >= 0) FCles.Reserver(ACol, ADerniereLigne);
  }
  void Vider() {
    FCellules.clear();
    FCles.Vider();
  }
  int32_t Nombre() const { return static_cast<int32_t>(FCellules.size()); }
  const std::vector<TListCoord>& Cellules() const { return FCellules; }
  operator const std::vector<TListCoord>&() const { return FCellules; }

  // The standard container shape, for the callers that walk or compare the list.
  bool empty() const { return FCellules.empty(); }
  size_t size() const { return FCellules.size(); }
  void clear() { Vider(); }
  void push_back(const TListCoord& ACell) { Ajouter(ACell); }
  const TListCoord& front() const { return FCellules.front(); }
  const TListCoord& operator[](size_t AIndex) const { return FCellules[AIndex]; }
  const_iterator begin() const { return FCellules.begin(); }
  const_iterator end() const { return FCellules.end(); }
  friend bool operator==(const TGridCellsSelection& A, const TGridCellsSelection& B) {
    return A.FCellules == B.FCellules;
  }
  friend bool operator==(const TGridCellsSelection& A, const std::vector<TListCoord>& B) { return A.FCellules == B; }

 private:
  template <class It>
  void Affecter(It ADebut, It AFin) {
    Vider();
    for (It it = ADebut; it != AFin; ++it) Ajouter(*it);
  }

  std::vector<TListCoord> FCellules;
  TEnsembleCellulesBits FCles;
};
