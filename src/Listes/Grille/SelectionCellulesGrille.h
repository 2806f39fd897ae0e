#pragma once
// TGridCellsSelection: the selected cells of a grid in the order they were selected (the first one is the anchor
// of a block), with a hash set beside the list so that the paint pass asks membership in constant time whatever
// the count.

#include "Listes/Grille/TypesListeTalmeo.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// A set of cells by open addressing with linear probing: no allocation per cell, so filling it with a million
// cells costs about as much as filling and sorting an array of them.
class TEnsembleCellulesHache {
 public:
  bool Inserer(uint64_t ACle);
  bool Contient(uint64_t ACle) const;
  bool Retirer(uint64_t ACle);
  void Reserver(size_t ANombre);
  void Vider();

 private:
  static constexpr uint64_t cVide = ~uint64_t{0}, cRetire = ~uint64_t{0} - 1;
  static size_t Hacher(uint64_t ACle) { return static_cast<size_t>((ACle * 0x9E3779B97F4A7C15ull) >> 20); }
  void Agrandir(size_t ACapacite);
  std::vector<uint64_t> FCases;
  size_t FNombre = 0, FOccupees = 0;
};

class TGridCellsSelection {
 public:
  using const_iterator = std::vector<TListCoord>::const_iterator;

  TGridCellsSelection() = default;
  TGridCellsSelection(std::initializer_list<TListCoord> ACellules) { Affecter(ACellules.begin(), ACellules.end()); }
  TGridCellsSelection(const std::vector<TListCoord>& ACellules) { Affecter(ACellules.begin(), ACellules.end()); }

  // False, and no change, when the cell is there already.
  bool Ajouter(const TListCoord& ACell) {
    if (!FCles.Inserer(Cle(ACell))) return false;
    FCellules.push_back(ACell);
    return true;
  }
  bool Contient(const TListCoord& ACell) const { return FCles.Contient(Cle(ACell)); }
  // Linear in the count: the order of the others is kept.
  bool Retirer(const TListCoord& ACell) {
    if (!FCles.Retirer(Cle(ACell))) return false;
    for (auto it = FCellules.begin(); it != FCellules.end(); ++it)
      if (*it == ACell) {
        FCellules.erase(it);
        break;
      }
    return true;
  }
  void RetirerIndex(int32_t AIndex) {
    FCles.Retirer(Cle(FCellules[static_cast<size_t>(AIndex)]));
    FCellules.erase(FCellules.begin() + AIndex);
  }
  void Remplacer(int32_t AIndex, const TListCoord& ACell) {
    FCles.Retirer(Cle(FCellules[static_cast<size_t>(AIndex)]));
    FCellules[static_cast<size_t>(AIndex)] = ACell;
    FCles.Inserer(Cle(ACell));
  }
  void Reserver(int32_t ANombre) {
    FCellules.reserve(static_cast<size_t>(ANombre));
    FCles.Reserver(static_cast<size_t>(ANombre));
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
  // The sign bits flipped: the set's two reserved keys are then cells near (INT_MAX, INT_MAX), never (-1, -1).
  static uint64_t Cle(const TListCoord& ACell) {
    return ((static_cast<uint64_t>(static_cast<uint32_t>(ACell.X)) << 32) | static_cast<uint32_t>(ACell.Y)) ^
           0x8000000080000000ull;
  }

  std::vector<TListCoord> FCellules;
  TEnsembleCellulesHache FCles;
};
