// The grid's paint structure: the layout of the matrix for the visible range, the filling of its cells at each
// paint (descriptions, states, alternation, borders, lines, merged spans) and the lookups that read it.

#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"

#include <algorithm>

// Matrix cells are reused from one paint to the next, so whatever the last one left must go.
// State, alternation and colours are not reset here: the filling methods write them for the cells
// that have a place of their own.
void TMetaInfosCell::Invalider() {
  FInitialized = false;
  FCadran = TypeCadran::cCentral;
  // A negative column marks a matrix cell that stands for no grid cell, such as one covered by a
  // span; PasseBordures and the lookups test it.
  FPositionCell = TListCoord{-1, -1};
  FNumeroArticle = 0;
  FResultatGetInfosCell = false;
  FInfoCol = nullptr;
  if (FInfosCumul.Initialized) FInfosCumul = TypeInfoCumul();
  FInfosCell.Invalider();
  FCellRect = TRect();
  FWidthVert = FWidthHorz = 0;
  FAvecTraitGauche = false;
  FPropagateToJ = -1;
  FLeftCol = FRightCol = -1;
  FBordures = BordersParDefaut;
  FErreur.clear();
}

// The matrix only grows. Lines and cells from a larger layout stay allocated, so loops must stop
// at FNbRowsVisible and FNBColsVisible, not at the size of the vectors. Cells are held by pointer
// and keep their address while it grows.
void TypeStructPaint::AgrandirMatrice(int32_t ANbLignes, int32_t ANbColonnes) {
  while (static_cast<int32_t>(FMatricesInfosCells.size()) < ANbLignes)
    FMatricesInfosCells.push_back(std::make_unique<TLigneMetaInfosCells>());
  for (auto& ligne : FMatricesInfosCells)
    while (static_cast<int32_t>(ligne->Cellules.size()) < ANbColonnes)
      ligne->Cellules.push_back(std::make_unique<TMetaInfosCell>());
}

// ---- Layout

void TTalmeoListe::PreparerMatrice() {
  // Lays out the matrix without describing a cell. Columns run fixed left, scrolling, fixed right;
  // rows run titles, scrolling, fixed bottom. ConstruireMatrice relies on the limits, row list and
  // counts set here, so this must come first and again after a scroll or a resize.
  TypeStructPaint& s = FStructPaint;
  CalcDrawInfo(s.FDrawInfo);
  FDrawInfo = s.FDrawInfo;
  s.LargeurClient = width();
  s.HauteurClient = height();
  // A part that is not shown keeps no limits; the filling recognises it by a negative one and
  // leaves it out.
  s.FCadranMatrice.Reinitialiser();
  const TListOrqDrawInfo& info = s.FDrawInfo;
  const int32_t derniereGauche = info.GetIndexCol(TypePartieColonne::pcLeft, TypeVisible::vPartielle);
  const int32_t derniereCentre = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  int32_t nbColonnes = derniereGauche + 1;
  if (derniereGauche >= 0) s.FCadranMatrice.SetLimites(TypeCadranMatrix::cmLeftFixed, 0, derniereGauche);
  // Scrolling columns count only when the last fixed one is in view: in a window too narrow for
  // the fixed columns there is no room after them.
  const bool defilantes = FColCount > FFixedCols && FTopLeft.X >= FFixedCols && derniereGauche == FFixedCols - 1 &&
                          derniereCentre >= FTopLeft.X;
  if (defilantes) {
    // With 2 fixed columns, a first scrolling column of 5 and a last visible one of 8, the matrix
    // has 2 + 8 - 5 + 1 = 6 columns, and grid columns 5 to 8 take places 2 to 5.
    nbColonnes = FFixedCols + derniereCentre - FTopLeft.X + 1;
    s.FCadranMatrice.SetLimites(TypeCadranMatrix::cmHorzNormal, FFixedCols, ColonneMatrice(derniereCentre));
  }
  const int32_t droite = info.GetIndexCol(TypePartieColonne::pcRight, TypeVisible::vPartielle) + 1;
  if (droite > 0) s.FCadranMatrice.SetLimites(TypeCadranMatrix::cmRightFixed, nbColonnes, nbColonnes + droite - 1);
  s.FNBColsVisible =
      std::clamp(nbColonnes + droite, 0,
                 static_cast<int32_t>(FListe->LargeursColonnesFixesDroite().size()) + FColCount);

  // FListYToRow gives the grid row of each matrix row. It is needed because rows without height
  // are left out, so no fixed offset links the two.
  s.FListYToRow.clear();
  const int32_t titres = std::min(FFixedRows, FRowCount);
  for (int32_t r = 0; r < titres; ++r) s.FListYToRow.push_back(r);
  if (titres > 0) s.FCadranMatrice.SetLimites(TypeCadranMatrix::cmTopFixed, 0, titres - 1);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle);
  if (FRowCount > FFixedRows && derniereLigne >= FTopLeft.Y) {
    const auto debut = static_cast<int32_t>(s.FListYToRow.size());
    for (int32_t r = FTopLeft.Y; r <= derniereLigne; ++r)
      if (GetRowHeights(r) > 0) s.FListYToRow.push_back(r);
    // The rows in view may all have no height; the scrolling part then gets no limits.
    if (static_cast<int32_t>(s.FListYToRow.size()) > debut)
      s.FCadranMatrice.SetLimites(TypeCadranMatrix::cmVertNormal, debut,
                                  static_cast<int32_t>(s.FListYToRow.size()) - 1);
  }
  const int32_t bas = info.GetIndexRow(TypePartieLigne::plBottomFixed, TypeVisible::vPartielle) + 1;
  if (bas > 0) {
    const auto debut = static_cast<int32_t>(s.FListYToRow.size());
    // Fixed bottom rows are numbered on from the last grid row: with 100 rows the first of them is
    // 100, and subtracting FRowCount gives its index in the panel.
    for (int32_t k = 0; k < bas; ++k) s.FListYToRow.push_back(FRowCount + k);
    s.FCadranMatrice.SetLimites(TypeCadranMatrix::cmBottomFixed, debut, debut + bas - 1);
  }
  s.FNbRowsVisible = static_cast<int32_t>(s.FListYToRow.size());
  // The cells must exist before the row numbers are written and before the filling, which takes
  // them by index.
  s.AgrandirMatrice(s.FNbRowsVisible, s.FNBColsVisible);
  if (s.FNBColsVisible > 0)
    for (int32_t i = 0; i < s.FNbRowsVisible; ++i)
      s.FMatricesInfosCells[static_cast<size_t>(i)]->Row = s.FListYToRow[static_cast<size_t>(i)];
  s.FTabConsignes = ConsignesBordures();
}

// Works out the borders of each displayed column, once per layout; the filling copies them into
// the cells. A missing column has the default borders.
std::vector<TypeCellBorders> TTalmeoListe::ConsignesBordures() const {
  std::vector<TypeCellBorders> consignes;
  const auto n = static_cast<int32_t>(FColonnesAffichees.size());
  consignes.reserve(static_cast<size_t>(n));
  const auto bordures = [&](int32_t i) {
    const TAbstractInfoColonneBase* c = FColonnesAffichees[static_cast<size_t>(i)];
    return c ? c->Borders : BordersParDefaut;
  };
  for (int32_t i = 0; i < n; ++i) {
    TypeCellBorders b = bordures(i);
    const bool traits = FOptions.Contient(i < FFixedCols ? TListOption::goFixedVertLine : TListOption::goVertLine);
    if (b != BordersParDefaut && traits) {
      // Two neighbours must agree on the line between them: a column loses its left border when
      // the one before has no right border, and likewise on the other side. The comparison reads
      // the columns' own settings, not the values already adjusted, so the order of the loop has
      // no effect.
      if (b.Contient(TypeCellBorder::cbLeft) && i > 0 && !bordures(i - 1).Contient(TypeCellBorder::cbRight))
        b.Exclure(TypeCellBorder::cbLeft);
      if (b.Contient(TypeCellBorder::cbRight) && i + 1 < n && !bordures(i + 1).Contient(TypeCellBorder::cbLeft))
        b.Exclure(TypeCellBorder::cbRight);
    }
    consignes.push_back(b);
  }
  return consignes;
}

// ---- Filling at each paint

bool TTalmeoListe::LigneCelluleSelectionnee(int32_t ACol, int32_t ARow) const {
  // Title rows and the creation row lie below FFixedRows and are not selectable.
  if (FOrqOptions.Contient(TOrqOption::SansSelection) || ARow < FFixedRows) return false;
  if (FOptions.Contient(TListOption::goCellSelect))
    return FCellulesSelectionnees.Contient(TListCoord{ACol, ARow});
  return ARow >= FFixedRows && LigneSelectionnee(ARow - FFixedRows + 1);
}

// Describes the visible cells for one paint. Cells are cleared first, then filled quadrant by
// quadrant; the colours of the level column, titles and creation row come last, because the
// filling sets the colours of its cells and would overwrite them.
void TTalmeoListe::ConstruireMatrice() {
  TypeStructPaint& s = FStructPaint;
  const TListOrqDrawInfo& info = s.FDrawInfo;
  for (int32_t i = 0; i < s.FNbRowsVisible; ++i) {
    TLigneMetaInfosCells& ligne = *s.FMatricesInfosCells[static_cast<size_t>(i)];
    ligne.InfosCumul = TypeInfoCumul();
    ligne.Article = 0;
    for (int32_t j = 0; j < s.FNBColsVisible; ++j) ligne.Cellules[static_cast<size_t>(j)]->Invalider();
  }
  const TypeDelimiteurCadranMatrix& q = s.FCadranMatrice;
  using enum TypeCadranMatrix;
  using enum TypeLimite;
  // Fills one quadrant, then settles its borders. The border pass must wait for the whole
  // quadrant, as it reads the neighbours to the right and below. Selection colours are applied by
  // it in the scrolling quadrant only.
  const auto blocs = [&](TypeCadranMatrix ALignes, TypeCadranMatrix AColonnes, int32_t AX, int32_t AY, int32_t ADec,
                         bool AFixe) {
    if (q.GetLimite(ALignes, lDebut) < 0 || q.GetLimite(AColonnes, lDebut) < 0) return;
    RemplirQuadrant(q.GetLimite(ALignes, lDebut), q.GetLimite(ALignes, lFin), q.GetLimite(AColonnes, lDebut),
                    q.GetLimite(AColonnes, lFin), AX, AY, ADec, AFixe);
    PasseBordures(q.GetLimite(ALignes, lDebut), q.GetLimite(ALignes, lFin), q.GetLimite(AColonnes, lDebut),
                  q.GetLimite(AColonnes, lFin), !AFixe);
  };
  // What a scrolling matrix column adds to become a grid column: with 2 fixed columns and a first
  // scrolling one of 5 it is 3, so place 2 is column 5.
  const int32_t decalage = FTopLeft.X - FFixedCols;
  blocs(cmTopFixed, cmLeftFixed, 0, 0, 0, true);
  blocs(cmTopFixed, cmHorzNormal, info.FixedBoundaryX, 0, decalage, true);
  blocs(cmVertNormal, cmLeftFixed, 0, info.FixedBoundaryY, 0, true);
  blocs(cmVertNormal, cmHorzNormal, info.FixedBoundaryX, info.FixedBoundaryY, decalage, false);
  // The panel's fixed right columns and fixed bottom rows.
  const auto fixes = [&](TQuadrantFixe AGenre, TypeCadranMatrix ALignes, TypeCadranMatrix AColonnesDebut,
                         TypeCadranMatrix AColonnesFin, int32_t AX, int32_t AY) {
    const int32_t colDebut = AColonnesDebut == cmLeftFixed ? 0 : q.GetLimite(AColonnesDebut, lDebut);
    const int32_t colFin = std::max(q.GetLimite(AColonnesFin, lFin), q.GetLimite(AColonnesDebut, lFin));
    if (q.GetLimite(ALignes, lDebut) < 0 || colDebut < 0 || colFin < colDebut) return;
    RemplirQuadrantFixe(AGenre, q.GetLimite(ALignes, lDebut), q.GetLimite(ALignes, lFin), colDebut, colFin, AX, AY);
  };
  fixes(TQuadrantFixe::qfDroite, cmTopFixed, cmRightFixed, cmRightFixed, info.ListBoundaryX, 0);
  fixes(TQuadrantFixe::qfDroite, cmVertNormal, cmRightFixed, cmRightFixed, info.ListBoundaryX, info.FixedBoundaryY);
  // The bottom rows under the left and scrolling columns have a filling of their own, since their
  // title may cover several columns.
  RemplirLignesFixesBas();
  fixes(TQuadrantFixe::qfCoin, cmBottomFixed, cmRightFixed, cmRightFixed, info.ListBoundaryX, info.ListBoundaryY);

  // The level column lies on the panel's background, without lines between its rows.
  if (FAvecNiveaux && s.FNBColsVisible > 0 && ColonneNiveauxAffichee())
    for (int32_t i = 0; i < s.FNbRowsVisible; ++i) {
      TMetaInfosCell& c = s.Cellule(i, 0);
      c.FBrushColor = FCouleurFond;
      c.FWidthHorz = 0;
    }

  // Title rows take the title colours; the creation row its own colour.
  const bool creation = FOrqOptions.Contient(TOrqOption::AvecCreation);
  // With a creation row the titles stop one row earlier: of 3 fixed rows, 0 and 1 are titles and 2
  // is the creation row.
  const int32_t dernierTitre = std::min(creation ? FFixedRows - 2 : FFixedRows - 1, s.FNbRowsVisible - 1);
  for (int32_t i = 0; i <= dernierTitre; ++i)
    for (int32_t j = 0; j < s.FNBColsVisible; ++j) {
      TMetaInfosCell& c = s.Cellule(i, j);
      c.FBrushColor = CouleurFondTitre();
      c.FFontColor = CouleurTexteTitre();
    }
  if (creation && FFixedRows >= 1 && FFixedRows - 1 < s.FNbRowsVisible)
    for (int32_t j = 0; j < s.FNBColsVisible; ++j) {
      TMetaInfosCell& c = s.Cellule(FFixedRows - 1, j);
      // The cells that begin before the text of the creation row, those under the level column,
      // blend into the panel's background.
      c.FBrushColor = c.FCellRect.Left < DebutTexteCreation() ? FCouleurFond : CouleurFondSaisie(false);
    }
}

// Fills a rectangle of matrix cells. AX and AY are the pixels of its top left corner; ADecalageCol
// turns scrolling matrix columns into grid columns. Positions are summed from widths, heights and
// line widths, so rows and columns must be taken in order.
void TTalmeoListe::RemplirQuadrant(int32_t ALigneDebut, int32_t ALigneFin, int32_t AColDebut, int32_t AColFin,
                                   int32_t AX, int32_t AY, int32_t ADecalageCol, bool AFixe) {
  TypeStructPaint& s = FStructPaint;
  const TListOrqDrawInfo& info = s.FDrawInfo;
  // lv is the gap between columns and comes from EffectiveHorzLineWidth; lh is the gap between
  // rows and comes from EffectiveVertLineWidth. The other methods pair them the same way.
  const int32_t lv = info.EffectiveHorzLineWidth, lh = info.EffectiveVertLineWidth;
  const bool traitsV = FOptions.Contient(AFixe ? TListOption::goFixedVertLine : TListOption::goVertLine);
  const bool traitsH = FOptions.Contient(AFixe ? TListOption::goFixedHorzLine : TListOption::goHorzLine);
  const TColor couleurTraits = AFixe ? FCouleurLignesFixes : FCouleurLignes;
  const auto colonneGrille = [&](int32_t AColonneMatrice) {
    return AColonneMatrice + (AColonneMatrice >= FFixedCols ? ADecalageCol : 0);
  };
  int32_t y = AY;
  // The flip at the head of the loop makes the first row gdAlternate1. The shade follows the place
  // in the quadrant, not the row number, so the fixed and scrolling halves of a row agree.
  TOrqDrawState alternance = TOrqDrawState::gdAlternate2;
  for (int32_t i = ALigneDebut; i <= ALigneFin; ++i) {
    TLigneMetaInfosCells& ligne = *s.FMatricesInfosCells[static_cast<size_t>(i)];
    const int32_t row = ligne.Row;
    const int32_t hauteur = GetRowHeights(row);
    alternance = alternance == TOrqDrawState::gdAlternate1 ? TOrqDrawState::gdAlternate2 : TOrqDrawState::gdAlternate1;
    uint32_t article = 0;
    const bool avecArticle = row >= FFixedRows && ArticleDeLigne(row, article);
    // The left columns are filled before the scrolling ones; the second pass finds the article
    // already noted on the line and does not ask for its grouping again.
    if (avecArticle && ligne.Article != article) {
      ligne.Article = article;
      TypeInfoCumul cumul;
      if (InfosCumulArticle(article, cumul)) {
        // The table described the row as a grouping or grouped row: the paint treats it as one.
        cumul.Initialized = true;
        cumul.NumeroArticle = article;
        ligne.InfosCumul = cumul;
      }
    }
    int32_t x = AX;
    bool traitGauche = false;
    // The step is at the foot of the loop, as a span moves on by more than one column.
    for (int32_t j = AColDebut; j <= AColFin;) {
      TMetaInfosCell& cell = s.Cellule(i, j);
      int32_t col = colonneGrille(j);
      cell.FInitialized = true;
      cell.FAlternance = alternance;
      cell.FInfoCol = ColonneEn(col);
      cell.FState = AFixe ? TListOrqDrawState{TOrqDrawState::gdFixed, TOrqDrawState::gdNotEditable}
                          : TListOrqDrawState{};
      // A column beyond the prepared list takes the default borders.
      cell.FBordures = col < static_cast<int32_t>(s.FTabConsignes.size()) ? s.FTabConsignes[static_cast<size_t>(col)]
                                                                          : BordersParDefaut;
      TRect rect{x, y, x + GetColWidths(col), y + hauteur};
      if (row >= FFixedRows) {
        if (LigneCelluleSelectionnee(col, row)) cell.FState.Inclure(TOrqDrawState::gdSelected);
        if (cell.FInfoCol && !cell.FInfoCol->GetEditable()) cell.FState.Inclure(TOrqDrawState::gdNotEditable);
      }
      // The position and rectangle must be set before RemplirCellule, which passes them to the
      // column.
      cell.AssignPosCellRect(col, row, rect);
      cell.FLeftCol = cell.FRightCol = col;
      // A span that starts in a column scrolled away is found from the first shown scrolling column.
      TypeFusion fusion;
      if (FFusionCellules && avecArticle && col == FTopLeft.X && col >= FFixedCols &&
          FusionContenant(TListCoord{col, row}, fusion, true) && fusion.Premiere < col) {
        // The cell takes the span's real first column, while its rectangle still starts at the
        // first shown one. For a span from 3 to 6 with column 5 first in view, column 3 is
        // described and its ColSpan of 4 ends at 6.
        col = fusion.Premiere;
        cell.FPositionCell.X = col;
        cell.FLeftCol = col;
        cell.FInfoCol = ColonneEn(col);
      }
      RemplirCellule(cell, avecArticle ? article : 0, ligne.InfosCumul.Initialized ? &ligne.InfosCumul : nullptr,
                     col, row);
      int32_t derniere = j;
      if (FFusionCellules && cell.FInfosCell.ColSpan > 1) {
        int32_t fin = col + cell.FInfosCell.ColSpan - 1;
        // A span that starts in a fixed column is cut at the last fixed one, because what follows
        // belongs to another quadrant and may be scrolled.
        if (col < FFixedCols) fin = std::min(fin, FFixedCols - 1);
        fin = std::min(fin, FColCount - 1);
        // The matrix columns the span covers, in this quadrant.
        while (derniere + 1 <= AColFin && colonneGrille(derniere + 1) <= fin) {
          // Covered cells are filled but without a position, so lookups pass on to the cell at
          // their left. They take the span's borders, which PasseBordures reads when it settles
          // the row above.
          TMetaInfosCell& couverte = s.Cellule(i, ++derniere);
          couverte.Invalider();
          couverte.FInitialized = true;
          couverte.FBordures = cell.FBordures;
          // The span also takes the lines it covers: columns of 50, 60 and 40 with lines of 1 give
          // a width of 152.
          rect.Right += lv + GetColWidths(colonneGrille(derniere));
        }
        cell.FRightCol = fin;
        cell.FCellRect = rect;
        cell.FInfosCell.FCellRect = rect;
      }
      cell.FAvecTraitGauche = traitGauche;
      // A column that breaks the list passes a left stroke to the cell after it; the flag starts
      // again at each row.
      traitGauche = cell.FInfoCol && cell.FInfoCol->IsListBreaker();
      // The colours are read after the description, which may have added states that change them.
      cell.FBrushColor = CouleurFondCellule(cell.FState);
      cell.FFontColor = CouleurTexteCellule(cell.FState, clNone);
      if (traitsV && lv > 0) {
        cell.FWidthVert = lv;
        cell.FColorVert = couleurTraits;
      }
      if (traitsH && lh > 0) {
        cell.FWidthHorz = lh;
        cell.FColorHorz = couleurTraits;
      }
      x = rect.Right + lv;
      j = derniere + 1;
    }
    y += hauteur + lh;
  }
}

// The fixed bottom rows: first their title cells over the leading columns the panel names, then a cell per
// remaining left and scrolling column from where the titles end.
void TTalmeoListe::RemplirLignesFixesBas() {
  TypeStructPaint& s = FStructPaint;
  // The panel names how many leading columns the title covers. Those still in view become one
  // title cell, and the columns after it are filled one by one.
  const TypeDelimiteurCadranMatrix& q = s.FCadranMatrice;
  using enum TypeCadranMatrix;
  using enum TypeLimite;
  const int32_t ligneDebut = q.GetLimite(cmBottomFixed, lDebut), ligneFin = q.GetLimite(cmBottomFixed, lFin);
  const int32_t colFin = std::max(q.GetLimite(cmHorzNormal, lFin), q.GetLimite(cmLeftFixed, lFin));
  if (ligneDebut < 0 || colFin < 0) return;
  const int32_t lv = s.FDrawInfo.EffectiveHorzLineWidth;
  const int32_t decalage = FTopLeft.X - FFixedCols;
  const auto colonneGrille = [&](int32_t AJ) { return AJ + (AJ >= FFixedCols ? decalage : 0); };
  // The reverse of colonneGrille, without a check: a column scrolled away gives a place too small,
  // even negative, which the bounds below take into account.
  const auto colonneMatrice = [&](int32_t ACol) { return ACol < FFixedCols ? ACol : ACol - decalage; };
  int32_t x = 0, suite = 0;
  const int32_t n = FListe->DecalageColonnesFixedBottom();
  if (n > 0) {
    // A title scrolled away entirely (no fixed column to hold it) gives no title cell.
    const int32_t fin = std::min(std::max(colonneMatrice(n - 1), std::min(n - 1, FFixedCols - 1)), colFin);
    // fin is the last matrix column under the title. With 2 fixed columns, a first scrolling one
    // of 5 and a title over 4, it is max(3 - 3, min(3, 1)) = 1, so the title stays on the fixed
    // columns. With no fixed column and a title over 3 it is -3 raised to -1, and there is none.
    if (fin >= 0) {
      // Without fixed columns, the title cell stands on the first column in view instead of column
      // 0.
      const int32_t debut = FFixedCols == 0 ? FTopLeft.X : 0;
      int32_t j = 0, droite = 0;
      if (FAvecNiveaux && debut == 0) {
        // The level column keeps its own cell.
        droite = RemplirTitresFixesBas(ligneDebut, ligneFin, 0, 0, 0, 0);
        j = 1;
      }
      // The title starts at the left edge, or one line width after the level column when that has
      // just been filled. If the title covered that column alone, nothing more is added.
      if (j <= fin) droite = RemplirTitresFixesBas(ligneDebut, ligneFin, j, fin, j == 0 ? debut : colonneGrille(j),
                                                   j == 0 ? 0 : droite + lv);
      x = droite + lv;
      // The single cells go on where the title ended, in matrix columns as well as in pixels.
      suite = fin + 1;
    }
  }
  if (suite <= colFin)
    RemplirQuadrantFixe(TQuadrantFixe::qfBas, ligneDebut, ligneFin, suite, colFin, x, s.FDrawInfo.ListBoundaryY);
}

// Makes, for each fixed bottom row, one cell that spans matrix columns AJDebut to AJFin, and
// returns its right edge in pixels so that the caller can go on from there.
int32_t TTalmeoListe::RemplirTitresFixesBas(int32_t ALigneDebut, int32_t ALigneFin, int32_t AJDebut, int32_t AJFin,
                                            int32_t ACol, int32_t AX) {
  TypeStructPaint& s = FStructPaint;
  const int32_t lv = s.FDrawInfo.EffectiveHorzLineWidth, lh = s.FDrawInfo.EffectiveVertLineWidth;
  const std::vector<int32_t> hauteursBas = FListe->HauteursLignesFixesBas();
  const int32_t decalage = FTopLeft.X - FFixedCols;
  const int32_t n = FListe->DecalageColonnesFixedBottom();
  int32_t largeur = 0;
  // The lines between the covered columns belong to the width; the one after the last does not.
  for (int32_t j = AJDebut; j <= AJFin; ++j)
    largeur += (j > AJDebut ? lv : 0) + GetColWidths(j + (j >= FFixedCols ? decalage : 0));
  int32_t y = s.FDrawInfo.ListBoundaryY;
  TOrqDrawState alternance = TOrqDrawState::gdAlternate1;
  for (int32_t i = ALigneDebut; i <= ALigneFin; ++i) {
    const int32_t row = s.FMatricesInfosCells[static_cast<size_t>(i)]->Row;
    const int32_t indexBas = row - FRowCount;
    const int32_t hauteur = indexBas >= 0 && indexBas < static_cast<int32_t>(hauteursBas.size())
                                ? hauteursBas[static_cast<size_t>(indexBas)]
                                : 0;
    // A bottom row without height, or one the panel gives no height for, has no title cell and
    // does not count in the alternation.
    if (hauteur <= 0) continue;
    alternance = alternance == TOrqDrawState::gdAlternate1 ? TOrqDrawState::gdAlternate2 : TOrqDrawState::gdAlternate1;
    for (int32_t j = AJDebut + 1; j <= AJFin; ++j) {
      // Covered by the title: nothing of their own to paint.
      TMetaInfosCell& couverte = s.Cellule(i, j);
      couverte.Invalider();
      couverte.FInitialized = true;
    }
    TMetaInfosCell& cell = s.Cellule(i, AJDebut);
    const TRect rect{AX, y, AX + largeur, y + hauteur};
    // Bottom positions count from the first column after the title, so those of the title are
    // negative: with a title over 3 columns, column 0 is at -3.
    const QPoint position(ACol - n, row);
    cell.FInitialized = true;
    cell.FAlternance = alternance;
    cell.FInfoCol = ColonneEn(ACol);
    cell.FCadran = TypeCadran::cBottom;
    cell.FState = TListOrqDrawState{TOrqDrawState::gdFixed, TOrqDrawState::gdNotEditable};
    cell.AssignPosCellRect(ACol, row, rect);
    cell.FLeftCol = ACol;
    cell.FRightCol = AJFin + (AJFin >= FFixedCols ? decalage : 0);
    // The last matrix column of the title is noted on its first cell, while FRightCol keeps the
    // grid column.
    cell.FPropagateToJ = AJFin;
    if (cell.FInfoCol) {
      cell.FInfosCell.DefaultInfoCell(rect, position);
      ++FNombreDescriptions;
      try {
        // The column fills the description. When it throws, the message stays on this cell and the
        // remaining rows are still filled.
        cell.FResultatGetInfosCell = cell.FInfoCol->GetFixedBottomTitleInfosCell(indexBas, cell.FState, cell.FInfosCell);
      } catch (const std::exception& e) {
        cell.FErreur = MessageErreurListe(e);
        cell.FResultatGetInfosCell = false;
      }
      if (cell.FResultatGetInfosCell) {
        // The description may add states, and these are merged before the colours are chosen
        // below.
        cell.FState += EtatsCellule(cell.FInfosCell, alternance);
        cell.FInfosCell.DefaultsProps(rect, position);
      }
    }
    cell.FBrushColor = CouleurFondCellule(cell.FState);
    cell.FFontColor = CouleurTexteCellule(cell.FState, clNone);
    if (lv > 0 && FOptions.Contient(TListOption::goFixedVertLine)) {
      cell.FWidthVert = lv;
      cell.FColorVert = FCouleurLignesFixes;
    }
    if (lh > 0 && FOptions.Contient(TListOption::goFixedHorzLine)) {
      cell.FWidthHorz = lh;
      cell.FColorHorz = FCouleurLignesFixes;
    }
    y += hauteur + lh;
  }
  return AX + largeur;
}

// Fills the parts the panel adds: right columns (qfDroite), bottom rows (qfBas) and the corner
// where they meet (qfCoin). Widths of right columns and heights of bottom rows come from the
// panel, the remaining ones from the grid.
void TTalmeoListe::RemplirQuadrantFixe(TQuadrantFixe AGenre, int32_t ALigneDebut, int32_t ALigneFin,
                                       int32_t AColDebut, int32_t AColFin, int32_t AX, int32_t AY) {
  TypeStructPaint& s = FStructPaint;
  const int32_t lv = s.FDrawInfo.EffectiveHorzLineWidth, lh = s.FDrawInfo.EffectiveVertLineWidth;
  const std::vector<int32_t> largeursDroite = FListe->LargeursColonnesFixesDroite();
  const std::vector<int32_t> hauteursBas = FListe->HauteursLignesFixesBas();
  const int32_t premiereDroite = s.FCadranMatrice.GetLimite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
  const int32_t decalage = FTopLeft.X - FFixedCols;
  const int32_t decalageTitre = FListe->DecalageColonnesFixedBottom();
  const TListOrqDrawState etatFixe{TOrqDrawState::gdFixed, TOrqDrawState::gdNotEditable};
  int32_t y = AY;
  TOrqDrawState alternance = TOrqDrawState::gdAlternate2;
  for (int32_t i = ALigneDebut; i <= ALigneFin; ++i) {
    const int32_t row = s.FMatricesInfosCells[static_cast<size_t>(i)]->Row;
    const int32_t indexBas = row - FRowCount;
    // A row from FRowCount on is a bottom row: its height is read from the panel's list, as the
    // grid has none for it.
    const int32_t hauteur = indexBas >= 0 ? hauteursBas[static_cast<size_t>(indexBas)] : GetRowHeights(row);
    alternance = alternance == TOrqDrawState::gdAlternate1 ? TOrqDrawState::gdAlternate2 : TOrqDrawState::gdAlternate1;
    uint32_t article = 0;
    const bool avecArticle = indexBas < 0 && row >= FFixedRows && ArticleDeLigne(row, article);
    int32_t x = AX;
    for (int32_t j = AColDebut; j <= AColFin; ++j) {
      TMetaInfosCell& cell = s.Cellule(i, j);
      const bool adroite = AGenre != TQuadrantFixe::qfBas;
      const int32_t k = j - premiereDroite;
      // Right columns count from 0 in the panel's own list: if they start at matrix column 6,
      // place 7 is column 1. Bottom cells use grid columns instead.
      const int32_t col = adroite ? k : j + (j >= FFixedCols ? decalage : 0);
      const int32_t largeur = adroite ? largeursDroite[static_cast<size_t>(k)] : GetColWidths(col);
      cell.FInitialized = true;
      cell.FAlternance = alternance;
      cell.FInfoCol = adroite ? FListe->ColonneFixeDroite(k) : ColonneEn(col);
      cell.FCadran = AGenre == TQuadrantFixe::qfDroite ? TypeCadran::cRight
                     : AGenre == TQuadrantFixe::qfBas  ? TypeCadran::cBottom
                                                       : TypeCadran::cFooter;
      cell.FState = etatFixe;
      // Bottom cells under scrolling columns are not fixed cells; they can be edited unless their
      // column refuses it.
      if (AGenre == TQuadrantFixe::qfBas && col >= FFixedCols)
        cell.FState = cell.FInfoCol && !cell.FInfoCol->GetEditable() ? TListOrqDrawState{TOrqDrawState::gdNotEditable}
                                                                   : TListOrqDrawState{};
      cell.AssignPosCellRect(col, row, TRect{x, y, x + largeur, y + hauteur});
      cell.FLeftCol = cell.FRightCol = col;
      cell.FNumeroArticle = article;
      const bool titre = row < FFixedRows;
      // A fixed bottom cell of grid column c is that of column c less the columns under the rows' title.
      const QPoint position(indexBas >= 0 ? col - decalageTitre : col, row);
      // Title rows get no description here, nor do rows without an article, apart from the bottom
      // ones, which have none by nature.
      if (cell.FInfoCol && !titre && (avecArticle || indexBas >= 0)) {
        cell.FInfosCell.DefaultInfoCell(cell.FCellRect, position);
        const TypeFixedCellKind genre = AGenre == TQuadrantFixe::qfDroite ? TypeFixedCellKind::fckFixedRightCol
                                        : AGenre == TQuadrantFixe::qfBas  ? TypeFixedCellKind::fckFixedBottomRow
                                                                          : TypeFixedCellKind::fckFooter;
        // Cells of bottom rows are named by their index among those rows, the corner and the right
        // columns by the grid row.
        const int32_t ligne = AGenre == TQuadrantFixe::qfBas ? indexBas : row;
        ++FNombreDescriptions;
        try {
          cell.FResultatGetInfosCell =
              cell.FInfoCol->GetFixedInfosCell(article, genre, ligne, cell.FState, cell.FInfosCell);
        } catch (const std::exception& e) {
          cell.FErreur = MessageErreurListe(e);
          cell.FResultatGetInfosCell = false;
        }
        // A refused or failed description leaves the cell with its default content; it still gets
        // a place, colours and lines below.
        if (cell.FResultatGetInfosCell) {
          cell.FState += EtatsCellule(cell.FInfosCell, alternance);
          cell.FInfosCell.DefaultsProps(cell.FCellRect, position);
        }
      }
      cell.FBrushColor = CouleurFondCellule(cell.FState);
      cell.FFontColor = CouleurTexteCellule(cell.FState, clNone);
      if (lv > 0 && FOptions.Contient(TListOption::goFixedVertLine)) {
        cell.FWidthVert = lv;
        cell.FColorVert = FCouleurLignesFixes;
      }
      if (lh > 0 && FOptions.Contient(TListOption::goFixedHorzLine)) {
        cell.FWidthHorz = lh;
        cell.FColorHorz = FCouleurLignesFixes;
      }
      x += largeur + lv;
    }
    y += hauteur + lh;
  }
}

// Describes one cell for an article. A cell without a column or with article 0, such as a title,
// just has its number noted. A grouping row may already have a description from
// CompleterInfosCumul, and the rest depends on how the grouping is drawn.
void TTalmeoListe::RemplirCellule(TMetaInfosCell& ACell, uint32_t AArticle, const TypeInfoCumul* ACumulLigne,
                                  int32_t ACol, int32_t ARow) {
  ACell.FNumeroArticle = AArticle;
  if (!ACell.FInfoCol || AArticle == 0) return;
  if (ACumulLigne) {
    // Each cell works on a copy of the row's grouping, because its column completes it in its own
    // way.
    ACell.FInfosCumul = *ACumulLigne;
    // When the column declines, the cell is treated as an ordinary one, and what the column may
    // have written in the description is dropped.
    if (!ACell.FInfoCol->CompleterInfosCumul(AArticle, ACell.FInfosCumul, ACell.FInfosCell)) {
      ACell.FInfosCumul.Initialized = false;
      ACell.FInfosCell.Invalider();
    }
  }
  const auto demander = [&] {
    ACell.FInfosCell.DefaultInfoCell(ACell.FCellRect, QPoint(ACol, ARow));
    // The column starts from the borders settled for the layout.
    ACell.FInfosCell.Borders = ACell.FBordures;
    ++FNombreDescriptions;
    try {
      ACell.FResultatGetInfosCell = ACell.FInfoCol->GetInfosCell(AArticle, ACell.FState, ACell.FInfosCell);
    } catch (const std::exception& e) {
      // The cell shows the failure; the other cells are described and painted.
      ACell.FErreur = MessageErreurListe(e);
      // What was written before the exception is wiped, so a half filled description is not
      // painted.
      ACell.FInfosCell.DefaultInfoCell(ACell.FCellRect, QPoint(ACol, ARow));
      ACell.FResultatGetInfosCell = false;
    }
    if (ACell.FResultatGetInfosCell) {
      ACell.FState += EtatsCellule(ACell.FInfosCell, ACell.FAlternance);
      ACell.FInfosCell.DefaultsProps(ACell.FCellRect, QPoint(ACol, ARow));
    }
  };
  const TypeInfoCumul& cumul = ACell.FInfosCumul;
  if (!cumul.Initialized) {
    demander();
    return;
  }
  // A grouping row: editable by its options above the leaves, by its description at the deepest level.
  const bool feuille = cumul.FLevel >= cumul.FLevelMax;
  // Rows above the deepest level do not alternate: they keep one shade wherever they stand.
  if (!feuille) ACell.FAlternance = TOrqDrawState::gdAlternate1;
  const bool editable = feuille ? !ACell.FInfosCell.NonEditable
                                : cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable);
  if (editable)
    ACell.FState.Exclure(TOrqDrawState::gdNotEditable);
  else
    ACell.FState.Inclure(TOrqDrawState::gdNotEditable);
  // A grouping cell is not drawn as fixed, even in a fixed column.
  ACell.FState.Exclure(TOrqDrawState::gdFixed);
  switch (cumul.DessinCumul) {
    case TypeDessinCumul::dcLigne:
    case TypeDessinCumul::dcLigneCustom:
    case TypeDessinCumul::dcTitre:
      // In these layouts the column is asked only at the deepest level, and only if
      // CompleterInfosCumul has not already described the cell.
      if (feuille && !ACell.FInfosCell.Initialized()) demander();
      break;
    case TypeDessinCumul::dcCellule:
    case TypeDessinCumul::dcCustom:
      // A group header, or a cell that repeats the one above, keeps what the grouping gave it and
      // is not described.
      if (!feuille || cumul.FCelluleCumul == TypeCelluleCumul::ccRepetition) break;
      // Without an indent the cell is an ordinary one: the prepared description is thrown away and
      // the column asked again. With an indent the prepared one is kept, and the column asked only
      // if there is none.
      if (cumul.CustomLastLevelOrRepetitionIndent <= 0) {
        const TListOrqDrawState etats = ACell.FState;
        ACell.FInfosCell.Invalider();
        ACell.FState = etats;
        demander();
      } else {
        ACell.FState += EtatsCellule(ACell.FInfosCell, ACell.FAlternance);
        if (!ACell.FInfosCell.Initialized()) demander();
      }
      break;
  }
}

// Gives the area for an editor: the whole span for a merged cell, the plain cell otherwise, then
// reduced on grouping rows. The span is read from the matrix, so it reflects the last filling.
TRect TTalmeoListe::RectEditionCellule(int32_t ACol, int32_t ARow, int32_t AMarge) {
  TListCoord cellule{ACol, ARow};
  TRect rect;
  const TMetaInfosCell* meta = MetaInfosCellule(cellule);
  if (FFusionCellules && meta && meta->FLeftCol >= 0 && meta->FLeftCol <= ACol && meta->FRightCol >= ACol)
    rect = meta->FCellRect;
  // Used when the cell is not merged, or is not in the matrix.
  if (RectVide(rect)) rect = CellRect(ACol, ARow, true);
  // On a level row the editor starts at the level's text, never over its arrow and buttons.
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  if (InfosCellule(ACol, ARow, cumul, infos) || cumul.CustomLastLevelOrRepetitionIndent > 0) {
    rect = RectTexteCumul(ACol, rect, cumul);
    if (!infos.Initialized()) rect.Left -= MargeCellule();
  } else if (cumul.Initialized) {
    rect.Left = DecalageTexteCumul(cumul);
    // A row drawn as a line or a title has its text across the columns, so its editor may run to
    // the width of the list.
    if (cumul.DessinCumul == TypeDessinCumul::dcLigne || cumul.DessinCumul == TypeDessinCumul::dcTitre)
      rect.Right = std::max(rect.Right, FDrawInfo.ListWidth);
  }
  return GrossirRect(rect, -AMarge, -AMarge);
}

// Finds the cell under the middle of the given area: {100,40,200,60} is looked up at 150, 50. If
// no cell is there, the area comes back unchanged and FRectEditionCalcule is not set.
TRect TTalmeoListe::RectEditionCelluleAuPoint(const TRect& ARect) {
  const TListCoord cellule = MouseCoord((ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2);
  if (cellule.X < 0 || cellule.Y < 0) return ARect;
  FRectEditionCalcule = true;
  return RectEditionCellule(cellule.X, cellule.Y, 0);
}

// Brings the first shown cell back when it lies beyond what CalcMaxTopLeft gives for the last
// cell, and does not move it forward: a first row of 40 with a limit of 32 becomes 32, with a
// limit of 50 it stays. A limit within the fixed part is ignored.
void TTalmeoListe::AjusterDebutVisible(const TListOrqDrawInfo& AInfo) {
  const TListCoord m = CalcMaxTopLeft(TListCoord{FColCount - 1, FRowCount - 1}, AInfo);
  const int32_t gauche = m.X < FTopLeft.X && m.X >= FFixedCols ? m.X : FTopLeft.X;
  const int32_t haut = m.Y < FTopLeft.Y && m.Y >= FFixedRows ? m.Y : FTopLeft.Y;
  MoveTopLeft(gauche, haut);
}

// Removes the lines that a cell or its neighbour does not want and lets the cell cover their
// place. It reads borders and changes rectangles and line widths, so the order of the cells has no
// effect, but the quadrant must be filled.
void TTalmeoListe::PasseBordures(int32_t ALigneDebut, int32_t ALigneFin, int32_t AColDebut, int32_t AColFin,
                                 bool ASelection) {
  TypeStructPaint& s = FStructPaint;
  const int32_t lv = s.FDrawInfo.EffectiveHorzLineWidth, lh = s.FDrawInfo.EffectiveVertLineWidth;
  for (int32_t i = ALigneDebut; i <= ALigneFin; ++i)
    for (int32_t j = AColDebut; j <= AColFin; ++j) {
      TMetaInfosCell& cell = s.Cellule(i, j);
      if (!cell.FInitialized || cell.FPositionCell.X < 0) continue;
      // Covered cells are passed over, so that a span is compared with the real cell after it.
      int32_t suivante = j + 1;
      while (suivante <= AColFin && s.Cellule(i, suivante).FPositionCell.X < 0) ++suivante;
      // The line goes as soon as one of the two sides refuses it. In the last column of the
      // quadrant the cell decides alone.
      const bool sansDroite = !cell.FBordures.Contient(TypeCellBorder::cbRight) ||
                              (suivante <= AColFin && !s.Cellule(i, suivante).FBordures.Contient(TypeCellBorder::cbLeft));
      const bool sansBas = !cell.FBordures.Contient(TypeCellBorder::cbBottom) ||
                           (i < ALigneFin && !s.Cellule(i + 1, j).FBordures.Contient(TypeCellBorder::cbTop));
      if (sansDroite) {
        // The cell grows by the width of the line, so that no strip is left unpainted between two
        // cells: a right edge of 100 with a line of 1 becomes 101.
        cell.FCellRect.Right += lv;
        cell.FWidthVert = 0;
      }
      if (sansBas) {
        cell.FCellRect.Bottom += lh;
        cell.FWidthHorz = 0;
      }
      if (ASelection && cell.FState.Contient(TOrqDrawState::gdSelected)) {
        cell.FFontColor = clHighlightText;
        cell.FBrushColor = CouleurSelection();
      }
      // The description has its own copy of the rectangle, and both must stay equal.
      cell.FInfosCell.FCellRect = cell.FCellRect;
    }
}

// ---- Lookups

bool TTalmeoListe::ColonneNiveauxAffichee() const { return FColCount > 0 && (FFixedCols > 0 || FTopLeft.X == 0); }

// The pixel where the creation row's text begins: after the level column and its line when that
// column is in view, else the left edge.
int32_t TTalmeoListe::DebutTexteCreation() const {
  if (!FAvecNiveaux || !ColonneNiveauxAffichee()) return 0;
  return GetColWidths(0) + FListLineWidth;
}

// Turns a grid column into its place in the matrix: with 2 fixed columns and 5 as first scrolling
// one, column 7 is at 4. The result holds for columns that ColonneDansMatrice accepts.
int32_t TTalmeoListe::ColonneMatrice(int32_t ACol) const {
  return ACol < FFixedCols ? ACol : ACol + FFixedCols - FTopLeft.X;
}

// Searches the row list, since hidden rows leave gaps in it, and gives -1 for a row that is not
// shown.
int32_t TTalmeoListe::LigneMatrice(int32_t ARow) const {
  const auto& lignes = FStructPaint.FListYToRow;
  const auto n = static_cast<int32_t>(lignes.size());
  for (int32_t i = 0; i < n; ++i)
    if (lignes[static_cast<size_t>(i)] == ARow) return i;
  return -1;
}

TListCoord TTalmeoListe::CoordMatrice(const TListCoord& ACell) const {
  return TListCoord{ACell.X >= FFixedCols ? ColonneMatrice(ACell.X) : ACell.X,
                    ACell.Y < FFixedRows ? ACell.Y : LigneMatrice(ACell.Y)};
}

bool TTalmeoListe::ColonneDansMatrice(const TListOrqDrawInfo& AInfo, int32_t ACol) const {
  if (ACol < FFixedCols) return true;
  // Fixed columns were accepted above without a look at their visibility; a scrolling one must lie
  // between the first shown and the last partly visible.
  return ACol >= FTopLeft.X && ACol <= AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
}

// Returns 1 for a row outside the matrix, 0 for a column outside and 2 for a place inside. The row
// is tested first, so a place outside both ways gives 1.
int32_t TTalmeoListe::EtatMatrice(const TListCoord& ACoord) const {
  if (ACoord.Y < 0 || ACoord.Y >= FStructPaint.FNbRowsVisible) return 1;
  if (ACoord.X < 0 || ACoord.X >= FStructPaint.FNBColsVisible) return 0;
  return 2;
}

// Adds 3 to the codes of EtatMatrice, for a place inside that this paint has not filled. AMeta is
// set for 2 and 3 and null otherwise.
int32_t TTalmeoListe::MetaInfosMatrice(const TListCoord& ACoord, TMetaInfosCell*& AMeta) {
  AMeta = nullptr;
  const int32_t etat = EtatMatrice(ACoord);
  if (etat != 2) return etat;
  AMeta = &FStructPaint.Cellule(ACoord.Y, ACoord.X);
  return AMeta->FInitialized ? 2 : 3;
}

// Steps left from a covered place to the cell that spans it: if a span lies on places 2 to 4,
// asking for 4 returns 2. The search ends with null once it leaves the matrix.
TMetaInfosCell* TTalmeoListe::MetaInfosCellule(const TListCoord& ACell) {
  TListCoord coord = CoordMatrice(ACell);
  TMetaInfosCell* meta = nullptr;
  while (MetaInfosMatrice(coord, meta) >= 2) {
    if (meta->FPositionCell.X >= 0) return meta;
    --coord.X;
  }
  return nullptr;
}

// Looks for the cell drawn at a point of the given part. The part chooses the columns and rows
// searched, and null is returned when the matrix has none of them.
TMetaInfosCell* TTalmeoListe::MetaInfosCelluleAuPoint(const QPoint& APoint, TypeCadran ACadran) {
  const TypeStructPaint& s = FStructPaint;
  using enum TypeCadranMatrix;
  using enum TypeLimite;
  const TypeDelimiteurCadranMatrix& q = s.FCadranMatrice;
  if (s.FNBColsVisible == 0 || s.FNbRowsVisible == 0) return nullptr;
  const bool droite = ACadran == TypeCadran::cRight || ACadran == TypeCadran::cFooter;
  const int32_t colDebut = droite ? q.GetLimite(cmRightFixed, lDebut) : 0;
  const int32_t colFin = droite ? q.GetLimite(cmRightFixed, lFin)
                                : std::max(q.GetLimite(cmLeftFixed, lFin), q.GetLimite(cmHorzNormal, lFin));
  const bool bas = ACadran == TypeCadran::cBottom;
  const int32_t ligneDebut = bas ? q.GetLimite(cmBottomFixed, lDebut) : 0;
  const int32_t ligneFin = bas ? q.GetLimite(cmBottomFixed, lFin)
                               : std::max(q.GetLimite(cmTopFixed, lFin), q.GetLimite(cmVertNormal, lFin));
  if (colDebut < 0 || ligneDebut < 0) return nullptr;
  for (int32_t i = ligneDebut; i <= ligneFin && i < s.FNbRowsVisible; ++i) {
    const TRect& premiere = s.Cellule(i, colDebut).FCellRect;
    // Both edges count as inside, so a point on an edge shared by two rows belongs to the upper
    // one. The first cell of the row gives the height for all of it.
    if (APoint.y() < premiere.Top || APoint.y() > premiere.Bottom) continue;
    for (int32_t j = colDebut; j <= colFin && j < s.FNBColsVisible; ++j) {
      TMetaInfosCell& cell = FStructPaint.Cellule(i, j);
      if (cell.FInitialized && cell.FPositionCell.X >= 0 && APoint.x() >= cell.FCellRect.Left &&
          APoint.x() <= cell.FCellRect.Right)
        return &cell;
    }
    // The row is found but no column holds the point; lower rows would not help.
    return nullptr;
  }
  return nullptr;
}

int32_t TTalmeoListe::LigneAuY(int32_t AY, const TListOrqDrawInfo& AInfo) const {
  if (AY < 0 || AY > AInfo.ListHeight) return -1;
  const int32_t lh = AInfo.EffectiveVertLineWidth;
  const bool titres = AY < AInfo.FixedBoundaryY;
  int32_t y = titres ? 0 : AInfo.FixedBoundaryY;
  const int32_t fin = titres ? FFixedRows : FRowCount;
  // Starts at the first shown row, or at row 0 for the titles, as rows scrolled away take no
  // height in the window.
  for (int32_t r = titres ? 0 : FTopLeft.Y; r < fin; ++r) {
    const int32_t h = GetRowHeights(r);
    if (h <= 0) continue;
    y += h + lh;
    // The line under a row belongs to it: with rows of 20 and lines of 1, y 20 is still the first
    // row and y 21 the second.
    if (y > AY) return r;
  }
  return -1;
}

// ---- Split cells

void TTalmeoListe::DisposerSousCellules(const TRect& ARect, TypeInfosCell& AInfosCell) {
  // Shares the area among the parts of a split cell, side by side or one above the other, and goes
  // on into parts that are split themselves. Sizes come from FInfosSplit when it has one entry for
  // each part; otherwise the parts are equal.
  const bool horizontal = AInfosCell.FSens == TypeSens::sHorizontal;
  const int32_t taille = horizontal ? ARect.Width() : ARect.Height();
  const auto n = static_cast<int32_t>(AInfosCell.FSplittedCells.size());
  if (n == 0) return;
  std::vector<int32_t> tailles(static_cast<size_t>(n), 0);
  if (AInfosCell.FInfosSplit.size() == n) {
    int32_t totalRatios = 0, totalMesures = 0;
    std::vector<int32_t> mesures(static_cast<size_t>(n), 0);
    ICanvas& canvas = CanvasCourantOuMesure();
    for (int32_t k = 0; k < n; ++k) {
      const TypeInfoSplit& part = AInfosCell.FInfosSplit[k];
      if (part.FChaineRef.isEmpty()) {
        totalRatios += part.FRatioPerCent;
        continue;
      }
      // The reference text is measured in the font style of its own part, which the canvas keeps
      // afterwards.
      canvas.Font.Style = AInfosCell.FSplittedCells[k].FFontStyle;
      const QSize extent = canvas.TextExtent(part.FChaineRef);
      mesures[static_cast<size_t>(k)] = (horizontal ? extent.width() : extent.height()) + 2 * MargeCellule();
      totalMesures += mesures[static_cast<size_t>(k)];
    }
    // Ratios apply to what the measured parts leave. In a width of 200, a part measured at 50 plus
    // two margins of 4 takes 58; the other 142 give 71 to each of two parts of 50 percent.
    const int32_t reste = taille - totalMesures;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t ratio = AInfosCell.FInfosSplit[k].FRatioPerCent;
      if (ratio < 1)
        tailles[static_cast<size_t>(k)] = mesures[static_cast<size_t>(k)];
      else
        tailles[static_cast<size_t>(k)] = static_cast<int32_t>(std::nearbyint(reste * ratio / 100.0));
    }
    // Once the ratios reach 100 the last part goes to the edge, marked by -1, and so takes in the
    // rounding differences. Below 100 some room may stay free at the end.
    if (totalRatios >= 100) tailles.back() = -1;
  } else {
    // The whole division leaves its remainder to the last part: 100 over three parts gives 33, 33
    // and 34.
    for (int32_t& t : tailles) t = taille / n;
    tailles.back() = -1;
  }
  int32_t debut = horizontal ? ARect.Left : ARect.Top;
  const int32_t bord = horizontal ? ARect.Right : ARect.Bottom;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t fin = tailles[static_cast<size_t>(k)] < 0 ? bord : debut + tailles[static_cast<size_t>(k)];
    const TRect r = horizontal ? TRect{debut, ARect.Top, fin, ARect.Bottom} : TRect{ARect.Left, debut, ARect.Right, fin};
    TypeInfosCell& sous = AInfosCell.FSplittedCells[k];
    // A part gets a rectangle of its own but keeps the position of the whole cell, and it must
    // have that rectangle before its own parts are laid out.
    sous.DefaultsProps(r, AInfosCell.FCellPos);
    if (sous.FDrawCell == TypeDrawCell::dwSplittedCell) DisposerSousCellules(r, sous);
    debut = fin;
  }
}
