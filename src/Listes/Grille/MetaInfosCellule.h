#pragma once
// The grid's paint structure: a matrix with one line per visible row and one cached cell per visible column,
// built by the layout for the visible range only and read by the paint, the hit tests and the hints. Lines and
// cells are kept when the visible range shrinks and reused when it grows again.

#include "Listes/Grille/TypesListeTalmeo.h"

#include <QPoint>
#include <memory>
#include <vector>

class TAbstractInfoColonneBase;

// What the column answered for one visible cell, with its state, rectangle and grid lines.
class TMetaInfosCell {
 public:
  TMetaInfosCell() { Invalider(); }
  void Invalider();
  void AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ACellRect) {
    FPositionCell = TListCoord{ACol, ARow};
    FCellRect = ACellRect;
  }

  TypeInfosCell FInfosCell;
  bool FInitialized = false;
  TypeInfoCumul FInfosCumul;
  TListOrqDrawState FState;
  TOrqDrawState FAlternance = TOrqDrawState::gdAlternate1;
  TRect FCellRect;
  int32_t FWidthVert = 0, FWidthHorz = 0;
  TColor FColorHorz = 0, FColorVert = 0;
  QPoint FTabRightVertPoints[2], FTabHorzPoints[2], FTabLeftVertPoints[2];
  bool FAvecTraitGauche = false;
  TListCoord FPositionCell{-1, -1};
  bool FResultatGetInfosCell = false;
  uint32_t FNumeroArticle = 0;
  int32_t FPropagateToJ = -1;
  TAbstractInfoColonneBase* FInfoCol = nullptr;  // not owned
  int32_t FLeftCol = -1, FRightCol = -1;
  TypeCadran FCadran = TypeCadran::cCentral;
  TColor FBrushColor = 0, FFontColor = 0;
  TypeCellBorders FBordures = BordersParDefaut;
  // The failure of the column asked for the description; the cell then shows the error look.
  QString FErreur;
};

// One line of the matrix: its cells, the grouping description of its row and the row it shows.
struct TLigneMetaInfosCells {
  std::vector<std::unique_ptr<TMetaInfosCell>> Cellules;
  TypeInfoCumul InfosCumul;
  int32_t Row = -1;
  uint32_t Article = 0;
};

struct TypeStructPaint {
  TListOrqDrawInfo FDrawInfo;
  std::vector<TypeCellBorders> FTabConsignes;
  std::vector<std::unique_ptr<TLigneMetaInfosCells>> FMatricesInfosCells;
  TRect FRectClickCreation;
  TypeDelimiteurCadranMatrix FCadranMatrice;
  int32_t FNbRowsVisible = 0;
  int32_t FNBColsVisible = 0;
  std::vector<int32_t> FListYToRow;
  // The client size the structure was laid out for.
  int32_t LargeurClient = -1, HauteurClient = -1;

  // Grows the lists to at least ANbLignes lines of ANbColonnes cells; nothing is ever freed.
  void AgrandirMatrice(int32_t ANbLignes, int32_t ANbColonnes);
  TMetaInfosCell& Cellule(int32_t ALigne, int32_t AColonne) {
    return *FMatricesInfosCells[static_cast<size_t>(ALigne)]->Cellules[static_cast<size_t>(AColonne)];
  }
  const TMetaInfosCell& Cellule(int32_t ALigne, int32_t AColonne) const {
    return *FMatricesInfosCells[static_cast<size_t>(ALigne)]->Cellules[static_cast<size_t>(AColonne)];
  }
};

// A horizontally merged cell: the columns it covers and its client edges.
struct TypeFusion {
  int32_t Premiere = 0;
  int32_t Derniere = 0;
  int32_t Gauche = 0;
  int32_t Droite = 0;
  int32_t Nombre = 1;
  bool Tronquee = false;
};
