// The cell descriptions the grid asks outside painting (keyboard, mouse, statistics, search, export) and the
// horizontally merged cells: which span covers a cell and where it starts.

#include "Dessin/DessinGP.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/TableAffListe.h"
#include "Plateforme/Exceptions.h"

#include <QScopeGuard>

// Clears a flag at the end of a scope, also when the scope raises.
class TDescriptionEnCoursListe {
 public:
  // The flag goes back to false, not to its former value: two guards nested on one flag would
  // clear it when the inner one ends.
  explicit TDescriptionEnCoursListe(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  ~TDescriptionEnCoursListe() { FFlag = false; }
  // A copy would clear the flag at its own end, while the first guard is still active.
  TDescriptionEnCoursListe(const TDescriptionEnCoursListe&) = delete;
  TDescriptionEnCoursListe& operator=(const TDescriptionEnCoursListe&) = delete;

 private:
  // Held by reference, so the flag must outlive the guard.
  bool& FFlag;
};

// The library's own exceptions give their message directly; other standard ones give bytes read in
// the local encoding.
QString MessageErreurListe(const std::exception& AErreur) {
  if (const auto* e = dynamic_cast<const Exception*>(&AErreur)) return e->Message();
  return QString::fromLocal8Bit(AErreur.what());
}

// Turns a grid row into the number of the article shown there. Index positions start at 1 below
// the title rows: with 2 fixed rows, row 2 is position 1. Title rows, rows past the end of the
// index and a grid without an interface give 0 and false, and an article number of 0 also counts
// as none.
bool TTalmeoListe::ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const {
  AArticle = 0;
  if (ARow < FFixedRows || !FInterfaceur) return false;
  TIndexComparaison_* index = FInterfaceur->GetIndexAffichage();
  const int32_t position = ARow - FFixedRows + 1;
  if (!index || position > index->NbElements()) return false;
  AArticle = index->NumeroA(position);
  return AArticle != 0;
}

bool TTalmeoListe::InfosCumulArticle(uint32_t AArticle, TypeInfoCumul& ACumul) {
  return FInterfaceur && FInterfaceur->GetInfosCumul(AArticle, ACumul);
}

// An index outside the displayed columns gives null, which callers use as their range test.
TAbstractInfoColonneBase* TTalmeoListe::ColonneEn(int32_t ACol) const {
  return ACol >= 0 && ACol < static_cast<int32_t>(FColonnesAffichees.size())
             ? FColonnesAffichees[static_cast<size_t>(ACol)]
             : nullptr;
}

bool TTalmeoListe::InfosCelluleColonne(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfos) {
  // Set first, so the caller has a valid rectangle and position even when the method returns
  // false.
  AInfos.DefaultInfoCell(ARect, QPoint(ACol, ARow));
  uint32_t article = 0;
  TAbstractInfoColonneBase* colonne = ColonneEn(ACol);
  if (!ArticleDeLigne(ARow, article) || !colonne) return false;
  TListOrqDrawState etats;
  bool decrit = false;
  try {
    // The flag is up just while the column describes the cell, and comes down also if the column
    // raises.
    const TDescriptionEnCoursListe enCours(FDescriptionEnCours);
    decrit = colonne->GetInfosCell(article, etats, AInfos);
  } catch (...) {
    // The column may have filled part of the description before failing; it is reset so the caller
    // does not read half of it.
    AInfos.DefaultInfoCell(ARect, QPoint(ACol, ARow));
    throw;
  }
  if (decrit) {
    AInfos.DefaultsProps(ARect, QPoint(ACol, ARow));
    // The column can declare a cell not editable in the description or through the states; either
    // is enough.
    if (!AInfos.NonEditable) AInfos.NonEditable = etats.Contient(TOrqDrawState::gdNotEditable);
  }
  return decrit;
}

bool TTalmeoListe::CumulLigne(int32_t ARow, TypeInfoCumul& ACumul) {
  ACumul = TypeInfoCumul();
  uint32_t article = 0;
  if (!ArticleDeLigne(ARow, article)) return false;
  ACumul.NumeroArticle = article;
  const bool resultat = InfosCumulArticle(article, ACumul);
  // Set again because the call above receives the structure by reference and may have replaced the
  // number.
  ACumul.NumeroArticle = article;
  if (resultat) {
    TypeInfosCell brouillon;
    // The first displayed column that completes the level settles it for the row. Its cell
    // description goes to a draft that is thrown away.
    for (TAbstractInfoColonneBase* colonne : FColonnesAffichees)
      if (colonne && colonne->CompleterInfosCumul(article, ACumul, brouillon)) break;
  }
  return resultat;
}

bool TTalmeoListe::InfosCellule(int32_t ACol, int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfos,
                                uint32_t AArticle) {
  ACumul = TypeInfoCumul();
  AInfos = TypeInfosCell();
  // An article number of 0 asks for the one of the row; another value is used as given and the row
  // is not looked up.
  uint32_t article = AArticle;
  if (article == 0 && !ArticleDeLigne(ARow, article)) return false;
  if (!ColonneEn(ACol) || !InfosCumulArticle(article, ACumul)) return false;
  ACumul.NumeroArticle = article;
  ACumul.Initialized = true;  // the row has a level, even when the column does not complete it
  try {
    return CompleterCumul(ACol, ACumul, AInfos);
  } catch (...) {
    AInfos = TypeInfosCell();
    throw;
  }
}

bool TTalmeoListe::CompleterCumul(int32_t ACol, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) {
  AInfos = TypeInfosCell();
  TAbstractInfoColonneBase* colonne = ColonneEn(ACol);
  if (!colonne) return false;
  const uint32_t article = ACumul.NumeroArticle;
  // Cell types matter only for levels drawn cell by cell; lines and titles skip both steps that
  // declare them.
  const bool parCellule =
      ACumul.DessinCumul == TypeDessinCumul::dcCellule || ACumul.DessinCumul == TypeDessinCumul::dcCustom;
  if (parCellule) {
    // The type is declared before the column completes the level, so the column can take it into
    // account.
    if (colonne->EstColonneBoutonCumul(ACol, ACumul))
      ACumul.DeclarerTypeCellule(TypeCelluleCumul::ccPremiereCelluleDeNiveau);
    else if (colonne->EstColonneRetraitCumul(ACol, ACumul))
      ACumul.DeclarerTypeCellule(TypeCelluleCumul::ccRepetition);
  }
  if (!colonne->CompleterInfosCumul(article, ACumul, AInfos)) {
    AInfos = TypeInfosCell();
    return false;
  }
  if (parCellule) {
    // The column may have changed the level, so the indent test is made again on the completed
    // data. The mark of a first cell is kept, the others are cleared before the test.
    if (ACumul.FCelluleCumul != TypeCelluleCumul::ccPremiereCelluleDeNiveau)
      ACumul.DeclarerTypeCellule(TypeCelluleCumul::ccNonDefinie);
    if (colonne->EstColonneRetraitCumul(ACol, ACumul)) ACumul.DeclarerTypeCellule(TypeCelluleCumul::ccRepetition);
  }
  // In statistics mode a completed cell becomes selectable, whatever the column or the repetition
  // decided.
  if (FListe->EnStatistiques()) ACumul.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  return true;
}

void TTalmeoListe::ParcourirEnCapture(const std::function<void()>& AParcours) {
  TCanvasExportCSV capture(CanvasMesures(), MargeCellule(), EspaceElements(), TModeExport::meCalcInfoCell);
  // The former canvas is put back even if the walk raises. Without that, FCanvasCapture would
  // point to a local object that no longer exists.
  TCanvasExportCSV* precedente = FCanvasCapture;
  FCanvasCapture = &capture;
  const auto restaurer = qScopeGuard([&] { FCanvasCapture = precedente; });
  // The layout is computed once here, because InfosCelluleCapturee paints with this same
  // structure.
  CalcDrawInfo(FStructPaint.FDrawInfo);
  AParcours();
}

TypeInfosCell TTalmeoListe::InfosCelluleCapturee(const TListCoord& ACell, TypeInfoCellExport AGenre) {
  TypeInfosCell infos;
  TypeInfoCumul cumul;
  int32_t niveau = 0;
  const TRect rect = CellRect(ACell.X, ACell.Y, false);
  // The parser needs the completed cell description; the other uses need only the level of the
  // row.
  if (AGenre == TypeInfoCellExport::iceParseur) {
    if (InfosCellule(ACell.X, ACell.Y, cumul, infos)) niveau = cumul.FLevel;
  } else if (CumulLigne(ACell.Y, cumul)) {
    niveau = cumul.FLevel;
  }
  if (cumul.FLevel == cumul.FLevelMax) {
    if (InfosCelluleColonne(ACell.X, ACell.Y, rect, infos)) {
      // A cell covered by its left neighbour's span describes nothing of its own.
      if (DebutFusion(ACell).X != ACell.X) infos.DefaultInfoCell(rect, QPoint(ACell.X, ACell.Y));
    } else if (TCanvasExportCSV* capture = FCanvasCapture) {
      // The column describes nothing, so the cell is painted on the capture canvas and the text it
      // records becomes the description. Outside a capture this step is skipped.
      capture->PrepareNextCellExportCSV(rect);
      // The same meta object serves one cell after another and must be emptied before it is
      // filled.
      FMetaCapture.Invalider();
      FMetaCapture.FInitialized = true;
      FMetaCapture.FInfosCumul = cumul;
      FMetaCapture.FInfoCol = ColonneEn(ACell.X);
      ArticleDeLigne(ACell.Y, FMetaCapture.FNumeroArticle);
      FMetaCapture.AssignPosCellRect(ACell.X, ACell.Y, rect);
      PeindreCelluleMeta(FStructPaint.FDrawInfo, FMetaCapture);
      const QString texte = capture->GetTexte();
      if (!texte.isEmpty()) infos.CreateDepuisChaine(texte);
    }
  } else if (AGenre == TypeInfoCellExport::iceParseur && !infos.Initialized()) {
    // For the parser, a grouping row without a description is represented by the text of its
    // level.
    infos.CreateDepuisChaine(cumul.Texte);
  }
  if (AGenre == TypeInfoCellExport::iceParseur) infos.PreparerChaineParseur();
  infos.DefaultsProps(rect, QPoint(ACell.X, ACell.Y));
  infos.Level = niveau;
  return infos;
}

// The caller chooses which alternate state applies; it is included only if the description asks
// for alternation.
TListOrqDrawState TTalmeoListe::EtatsCellule(const TypeInfosCell& AInfos, TOrqDrawState AAlterne) const {
  TListOrqDrawState etats;
  if (AInfos.Alterne) etats.Inclure(AAlterne);
  if (AInfos.NonEditable) etats.Inclure(TOrqDrawState::gdNotEditable);
  return etats;
}

int32_t TTalmeoListe::LargeurElementsCellule(const TypeInfosCell& AInfos) {
  QList<TElementInfo> elements{AInfos.FSingleElementInfo};
  elements += AInfos.FLeftElementInfos;
  elements += AInfos.FCenterElementInfos;
  elements += AInfos.FRightElementInfos;
  ICanvas& canvas = CanvasCourantOuMesure();
  int32_t somme = 0;
  for (const TElementInfo& e : elements) {
    switch (e.FKind) {
      case TElementInfoKind::pkEmpty: break;
      case TElementInfoKind::pkVorn: somme += TaillePicto(static_cast<int32_t>(e.FInfoChar.FRatio)); break;
      case TElementInfoKind::pkShapeEF:
        // One square per character, with a minimum of one: at a line height of 20 and a scaled
        // border of 1, three characters take 3 times 18, or 54.
        somme += (HauteurPictoLigne() - 2 * EchelleGrille(1)) *
                 std::max<int32_t>(1, static_cast<int32_t>(e.FInfoChar.CharsString().size()));
        break;
      case TElementInfoKind::pkShapeTxt:
        somme += DessinerForme(canvas, e.FInfoShape.FShape, TRect{0, 0, 10000, HauteurPictoLigne()},
                               e.FInfoShape.Colors, e.FInfoShape.FText, e.FInfoShape.FPerimetre, true, true)
                     .RectForme.Width();
        break;
      case TElementInfoKind::pkPng:
        // An image the cache does not return adds no width.
        if (const TQzPngImage* image = ImageDepuisCache(e.FText)) somme += image->Image().width();
        break;
      case TElementInfoKind::pkDrawCtrl:
        if (e.FDrawCtrl) somme += e.FDrawCtrl->GetLargeur();
        break;
    }
  }
  // The spacing counts all the elements of the list, empty ones included. Two elements of 16 with
  // a spacing of 3 and a margin of 4 give 32 + 6 + 4 = 42; a sum of 0 gives 0, without margin.
  return somme > 0 ? somme + EchelleZoom(3) * static_cast<int32_t>(elements.size()) + MargeCellule() : 0;
}

int32_t TTalmeoListe::ColSpanCellule(const TListCoord& ACell) {
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  // On a grouping row or a repeated value the span comes from the level's description; otherwise
  // the column's own description decides, and 0 means it gave none.
  if (InfosCellule(ACell.X, ACell.Y, cumul, infos) &&
      (cumul.FLevel < cumul.FLevelMax || cumul.FCelluleCumul == TypeCelluleCumul::ccRepetition))
    return infos.ColSpan;
  return InfosCelluleColonne(ACell.X, ACell.Y, TRect(), infos) ? infos.ColSpan : 0;
}

bool TTalmeoListe::FusionContenant(const TListCoord& ACell, TypeFusion& ASpan, bool ADepuisDebutZone) {
  // The result starts as the cell alone, so ASpan is usable even when false is returned.
  ASpan = TypeFusion{ACell.X, ACell.X, 0, 0, 1, false};
  if (MesureTailles()) return false;
  const bool fixe = ACell.X < FFixedCols;
  // A covered cell does not know its span, so the search starts at the left of its zone, fixed or
  // scrolling. Without ADepuisDebutZone only the cell itself is examined.
  int32_t c = ADepuisDebutZone ? (fixe ? 0 : FFixedCols) : ACell.X;
  while (c <= ACell.X) {
    const int32_t n = ColSpanCellule(TListCoord{c, ACell.Y});
    // A span of 3 starting at column 2 covers columns 2 to 4: it contains column 4 but not column
    // 5.
    if (n > 0 && c + n - 1 >= ACell.X) {
      int32_t derniere = c + n - 1;
      const int32_t limite = fixe ? std::min(FFixedCols, FColCount) - 1 : FColCount - 1;
      // A span may not leave its zone: with 2 fixed columns, 3 columns from column 1 would end at
      // 3 and are cut at 1. Nombre still keeps the 3 requested.
      ASpan.Tronquee = derniere > limite;
      derniere = std::min(derniere, limite);
      ASpan.Premiere = c;
      ASpan.Derniere = derniere;
      ASpan.Gauche = CellRect(c, ACell.Y, false).Left;
      ASpan.Droite = CellRect(derniere, ACell.Y, false).Right;
      ASpan.Nombre = n;
      return true;
    }
    // Jumps over the covered cells, whose own spans do not count, and moves by at least one column
    // so that a span of 0 cannot stop the loop.
    c += std::max(1, n);
  }
  return false;
}

TListCoord TTalmeoListe::DebutFusion(const TListCoord& ACell) {
  TypeFusion span;
  return FusionContenant(ACell, span, true) ? TListCoord{span.Premiere, ACell.Y} : ACell;
}

bool TTalmeoListe::ResoudreFusionSurvol(bool AIgnorer, TListCoord& ACell, TRect& ARect) {
  // True means that merging was taken into account, even if the cell turns out to be its own
  // start.
  if (AIgnorer || !FFusionCellules) return false;
  const TMetaInfosCell* meta = MetaInfosCellule(ACell);
  // The columns recorded in the cell's meta information are used here, instead of asking for the
  // descriptions again. ACell and ARect change only for a cell covered from its left.
  if (meta && meta->FLeftCol >= 0 && meta->FLeftCol != ACell.X && meta->FRightCol >= ACell.X) {
    ARect = meta->FCellRect;
    ACell.X = meta->FLeftCol;
  }
  return true;
}

