#pragma once
// Scrolling a list by whole items (rows or columns) along one axis. The sizes of the items are read through
// running sums kept beside the grid: each scroll step, range or position lookup costs a few binary searches,
// never a walk over all the items. A hidden item (size 0) adds nothing; every other one adds its size plus the
// line width.

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TSommesTailles {
 public:
  using TTailleElement = std::function<int32_t(int32_t AIndex)>;

  // Rebuilds the sums from ANombre sizes and the line width ALigne.
  void Construire(int32_t ANombre, int32_t ALigne, const TTailleElement& ATaille);
  // The sums are to be rebuilt before their next use.
  void Invalider() { FValide = false; }
  bool Valide(int32_t ANombre, int32_t ALigne) const {
    return FValide && ANombre == Nombre() && ALigne == FLigne;
  }

  int32_t Nombre() const { return static_cast<int32_t>(FSommes.size()) - 1; }
  int32_t Ligne() const { return FLigne; }
  // Extent of the items 0 .. AIndex - 1 (AIndex clamped to 0 .. Nombre).
  int64_t Somme(int32_t AIndex) const;
  // Extent of one item: its size plus the line width, 0 when hidden.
  int64_t Etendue(int32_t AIndex) const { return Somme(AIndex + 1) - Somme(AIndex); }
  int32_t Taille(int32_t AIndex) const {
    const int64_t e = Etendue(AIndex);
    return e > 0 ? static_cast<int32_t>(e - FLigne) : 0;
  }
  // The smallest index k in [ADebut, Nombre] with Somme(k) >= AValeur (Nombre + 1 when none).
  int32_t PremierAuMoins(int64_t AValeur, int32_t ADebut = 0) const;
  // The largest index k in [0, AFin] with Somme(k) < AValeur (-1 when none).
  int32_t DernierSous(int64_t AValeur, int32_t AFin) const;

 private:
  std::vector<int64_t> FSommes{0};
  int32_t FLigne = 0;
  bool FValide = false;
};

// One axis of the grid as the scroll handling sees it.
struct TAxeDefilement {
  const TSommesTailles* Sommes = nullptr;
  int32_t Fixes = 0;           // F: fixed items
  int32_t Premier = 0;         // P: first scrollable item shown
  int32_t Etendue = 0;         // E: visible extent of the grid along the axis
  int32_t Maximum = 0;         // the scroll bar's Max
  int32_t Page = 0;            // the scroll bar's PageSize
};

// The outcome of one scroll request: the new first item, when it changes and is a scrollable item.
struct TResultatDefilement {
  std::optional<int32_t> Premier;
};

// Applies the scroll code to the axis; APosition (pixels) is read and written back.
TResultatDefilement GererDefilementAxe(TScrollCode ACode, int32_t& APosition, const TAxeDefilement& AAxe);
// Total extent of the scrollable items, with the line width between items and not after the last one.
int32_t TailleTotaleAxe(const TSommesTailles& ASommes, int32_t AFixes);
// The scroll position that shows AFirst first.
int32_t PositionAxe(const TSommesTailles& ASommes, int32_t AFixes, int32_t APremier);
