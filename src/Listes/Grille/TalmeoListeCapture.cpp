// The grid reads, measures and describes its cells by painting them on a capture canvas, which records what the
// painting procedures would draw. Here: opening and closing a capture, one cell's export text, a column's
// measured width and its fitting, the collected descriptions of a column, the copies to the clipboard, and the
// small services the panel asks of the grid.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Listes/CanvasExportCSV.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/TypeInfoColonne.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

// A client so large that every cell counts as visible.
constexpr int32_t CoteClientCapture = 65535;

// Fires the panel's row-access notifications around the data rows of a walk.
class TParcoursLignesCapture {
 public:
  TParcoursLignesCapture(TProprietaireTalmeoListe& AListe, int32_t AFixedRows)
      : FListe(AListe), FFixedRows(AFixedRows) {}
  // The restore call is made only if a data row was reached, so it answers the save made in
  // Acceder whichever way the walk ends; a grid with fixed rows alone triggers neither.
  ~TParcoursLignesCapture() {
    if (FCommence) FListe.SurRestaurerPointeurs();
  }
  TParcoursLignesCapture(const TParcoursLignesCapture&) = delete;
  TParcoursLignesCapture& operator=(const TParcoursLignesCapture&) = delete;

  // Expects the rows in ascending order, one call for each. With 2 fixed rows, rows 0 and 1 do
  // nothing, row 2 saves the pointers and opens the access, and row 3 advances. A data row passed
  // over without a call would leave the panel behind the grid.
  void Acceder(int32_t ARow) {
    if (ARow < FFixedRows) return;
    if (!FCommence) {
      FCommence = true;
      FListe.SurSauverPointeurs();
      FListe.SurAccederAuPremier(TListCoord{0, ARow});
    } else {
      FListe.SurAvancer(TListCoord{0, ARow});
    }
  }

 private:
  TProprietaireTalmeoListe& FListe;
  int32_t FFixedRows;
  bool FCommence = false;
};

}  // namespace

// ---- Opening and reading a capture

TCanvasExportCSV* TTalmeoListe::DebuterCapture(TModeExport AMode) {
  // The grid owns one capture at a time. Closing the earlier one first also puts back the canvas
  // it had replaced, so that the one saved below is not a canvas about to be deleted.
  TerminerCapture();
  ICanvas& reference = CanvasMesures();
  // The capture canvas is built while the reference canvas carries the cells' font; the reference
  // then gets its own font back, since other measures share it.
  const TPoliceCanevas police = reference.Font;
  AppliquerPoliceCellule(reference);
  FCaptureOuverte = new TCanvasExportCSV(reference, MargeCellule(), EspaceElements(), AMode);
  reference.Font = police;
  // A canvas may already be in place: it is kept so that TerminerCapture can put it back. The
  // returned pointer stays the grid's and is dead after the next TerminerCapture or
  // DebuterCapture.
  FCapturePrecedente = FCanvasCapture;
  FCanvasCapture = FCaptureOuverte;
  return FCaptureOuverte;
}

// May be called when nothing is open. The current canvas is replaced only if it is still the one
// opened here, and that is done before the deletion so that FCanvasCapture does not point to freed
// memory.
void TTalmeoListe::TerminerCapture() {
  if (!FCaptureOuverte) return;
  if (FCanvasCapture == FCaptureOuverte) FCanvasCapture = FCapturePrecedente;
  FCapturePrecedente = nullptr;
  delete FCaptureOuverte;
  FCaptureOuverte = nullptr;
}

void TTalmeoListe::PreparerCelluleCapture(const TRect& ARect) {
  if (FCanvasCapture) FCanvasCapture->PrepareNextCellExportCSV(ARect);
}

void TTalmeoListe::EtendreRectCapture(const TRect& ARect) {
  if (FCanvasCapture) FCanvasCapture->UpdateRect(ARect);
}

int32_t TTalmeoListe::LargeurCapture() const { return FCanvasCapture ? FCanvasCapture->GetWidth() : 0; }

// The picture belongs to the capture canvas: use the pointer before the capture is closed. Null
// when there is no capture or when no picture was recorded.
const QImage* TTalmeoListe::GraphiqueCapture() const {
  return FCanvasCapture && FCanvasCapture->AvecGraphic() ? &FCanvasCapture->Graphic() : nullptr;
}

QString TTalmeoListe::TexteCapture() const { return FCanvasCapture ? FCanvasCapture->GetTexte() : QString(); }

bool TTalmeoListe::CaptureTaille() const {
  return FCanvasCapture && FCanvasCapture->ModeExport() == TModeExport::meCalcSize;
}

bool TTalmeoListe::CaptureInfosCellule() const {
  return FCanvasCapture && FCanvasCapture->ModeExport() == TModeExport::meCalcInfoCell;
}

// Paints the cell on the capture the caller has opened, then reads back what was recorded.
// Recorded text wins; otherwise a picture is replaced by its hint, asked first of the callbacks
// given by the caller. With neither callback, the text is returned as read, even empty.
QString TTalmeoListe::TexteCelluleCapture(int32_t ACol, int32_t ARow, const TListOrqDrawInfo& ADrawInfo,
                                          TMetaInfosCell& AMeta, QObject* AContexte,
                                          const TTitreHintCapture& AHintTitres,
                                          const TSurAccederHintListe& ASurAccederHint,
                                          std::vector<int32_t>* ANoterColonne) {
  const TRect rect{0, 0, GetColWidths(ACol), GetRowHeights(ARow)};
  PreparerCelluleCapture(rect);
  AMeta.AssignPosCellRect(ACol, ARow, rect);
  PeindreCelluleMeta(ADrawInfo, AMeta);
  QString texte = TexteCapture();
  // Only a picture painted without text stands for its hint.
  if (!texte.isEmpty() || !GraphiqueCapture() || (!AHintTitres && !ASurAccederHint)) return texte;
  // The painting may have set a column in the meta information; the column at this position is the
  // fallback and may be null, hence the tests below.
  TAbstractInfoColonneBase* colonne = AMeta.FInfoCol ? AMeta.FInfoCol : ColonneEn(ACol);
  if (ARow < FFixedRows) {
    if (AHintTitres)
      texte = AHintTitres(colonne, ACol, ARow);
    else if (colonne)
      texte = colonne->HintCelluleTitre();
  } else {
    int32_t largeurSup = 0;
    // The callback counts columns and data rows from 1: with one fixed row, the cell at column 0,
    // row 1 is passed as 1, 1. The width it can return is not used here.
    if (ASurAccederHint)
      texte =
          ASurAccederHint(AContexte, ACol + 1, ARow - FFixedRows + 1, colonne ? colonne->Nom : QString(), largeurSup);
    if (texte.isEmpty() && AHintTitres) texte = AHintTitres(colonne, ACol, ARow);
  }
  // Notes the columns where a picture found no words at all, each one once however many of its
  // rows are concerned.
  if (texte.isEmpty() && ANoterColonne &&
      std::find(ANoterColonne->begin(), ANoterColonne->end(), ACol) == ANoterColonne->end())
    ANoterColonne->push_back(ACol);
  return texte;
}

// ---- Column width

int32_t TTalmeoListe::LargeurTexteModele(TAbstractInfoColonneBase& AColonne) {
  // The width of the column's sample text, in the cells' font with the sample's own style. The
  // font is put back because the measuring canvas is shared.
  ICanvas& canvas = CanvasMesures();
  const TPoliceCanevas police = canvas.Font;
  AppliquerPoliceCellule(canvas);
  TypeInfosCell modele = AColonne.ChaineTypeCol;
  canvas.Font.Style = modele.FFontStyle;
  const int32_t largeur = canvas.TextWidth(modele.ToString(TypeInfoCellExport::iceDefault));
  canvas.Font = police;
  return largeur;
}

// A span of n starting at column c covers c to c + n - 1. A span of 3 at column 1 reaches column
// 3, so column 3 is covered and column 4 is not.
bool TTalmeoListe::CouverteParFusion(int32_t ACol, int32_t ARow) {
  for (int32_t c = 0; c < ACol; ++c) {
    const int32_t n = ColSpanCellule(TListCoord{c, ARow});
    if (n > 1 && c + n - 1 >= ACol) return true;
  }
  return false;
}

// Paints the column's cells row by row in size mode and keeps the widest result, then lets the
// fixed bottom rows widen it. ALargeurDisponible is set by that last step.
int32_t TTalmeoListe::MesurerLargeurPeinte(int32_t ACol, int32_t& ALargeurDisponible) {
  TAbstractInfoColonneBase* colonne = ColonneEn(ACol);
  TListOrqDrawInfo info;
  CalcDrawInfoXY(info, CoteClientCapture, CoteClientCapture, 2);
  DebuterCapture(TModeExport::meCalcSize);
  const auto fermer = qScopeGuard([this] { TerminerCapture(); });
  int32_t largeur = 0;
  {
    // The inner block ends the walk, and so restores the panel's pointers, before the fixed bottom
    // rows are painted, while the capture is still open.
    TParcoursLignesCapture parcours(*FListe, FFixedRows);
    for (int32_t row = 0; row < FRowCount; ++row) {
      uint32_t article = 0;
      ArticleDeLigne(row, article);
      TypeInfoCumul cumul;
      // A row without an article keeps the number 0 and asks for no totals; the filling then
      // receives a null pointer instead of an empty record.
      const bool avecCumul = article != 0 && InfosCumulArticle(article, cumul);
      cumul.NumeroArticle = article;
      cumul.Initialized = avecCumul;
      // Comes before the test on spans, because the panel must advance on this row even when its
      // cell is not measured.
      parcours.Acceder(row);
      // A cell covered by a span that starts in another column is measured with that column.
      if (FFusionCellules && row >= FFixedRows && CouverteParFusion(ACol, row)) continue;
      // One record serves for every row: it is emptied so that nothing of the row before remains
      // in this one.
      FMetaCapture.Invalider();
      FMetaCapture.FInitialized = true;
      FMetaCapture.FInfoCol = colonne;
      TRect rect{0, 0, GetColWidths(ACol), GetRowHeights(row)};
      FMetaCapture.AssignPosCellRect(ACol, row, rect);
      RemplirCellule(FMetaCapture, article, avecCumul ? &cumul : nullptr, ACol, row);
      const int32_t span = FMetaCapture.FInfosCell.ColSpan;
      // The span is known only once the cell is filled, so the rectangle is widened now and
      // assigned again below. A span of 3 at column 2 adds columns 3 and 4, each with its
      // separating line, within the grid's last column.
      for (int32_t c = ACol + 1; FFusionCellules && c < std::min(FColCount, ACol + span); ++c)
        rect.Right += info.EffectiveVertLineWidth + GetColWidths(c);
      PreparerCelluleCapture(rect);
      FMetaCapture.FState = TListOrqDrawState();
      FMetaCapture.AssignPosCellRect(ACol, row, rect);
      FMetaCapture.FInfosCell.FCellRect = rect;
      PeindreCelluleMeta(info, FMetaCapture);
      largeur = std::max(largeur, LargeurCapture());
    }
  }
  LargeurFixedBottom(info, colonne, ACol, largeur, ALargeurDisponible);
  return largeur;
}

// Tries three sources in turn, each only if the one before gave nothing positive: the panel, the
// sample text, the painted cells. Returns 0 when the panel refuses or no width is found, and the
// column is then left as it is.
int32_t TTalmeoListe::AjusterLargeurColonne(int32_t ACol, bool AAppliquer) {
  if (ACol < 0 || ACol >= FColCount) return 0;
  int32_t largeur = 0;
  if (!FListe->SurCalculLargeurColonne(ACol, largeur)) return 0;
  int32_t disponible = width();
  TAbstractInfoColonneBase* colonne = ColonneEn(ACol);
  if (largeur <= 0 && colonne && colonne->ChaineTypeCol.Initialized()) largeur = LargeurTexteModele(*colonne);
  if (largeur <= 0) largeur = MesurerLargeurPeinte(ACol, disponible);
  if (largeur <= 0) return 0;
  largeur = LimitesLargeurColonne(ACol, largeur) + 2 * MargeCellule();
  if (!AAppliquer) return std::max(largeur, FDefaultRowHeight);
  // One row height is kept free beside the column: with 300 available and rows of 20, a wanted
  // width of 500 becomes 280. With 30 available the cap falls to 10, and the lower bound brings it
  // back to 20.
  largeur = std::max(FDefaultRowHeight, std::min(largeur, disponible - FDefaultRowHeight));
  if (largeur != GetColWidths(ACol))
    SetColWidths(ACol, largeur);
  else
    Invalider();
  return largeur;
}

int32_t TTalmeoListe::LimitesLargeurColonne(int32_t ACol, int32_t ALargeur) {
  // A character of the cells' font as the cells are drawn now (the size the zoom keeps is measured only when the
  // user zooms: before that it counted one pixel a character, and a column of 20 characters took 28 pixels).
  TPoliceCanevas police;
  InitialiserPolice(&police, {}, TaillePoliceCellule(), clBlack);
  police.PixelsPerInch = FPPI;
  const int32_t c = std::max(1, QFontMetrics(police.VersQFont()).horizontalAdvance(QLatin1Char('0')));
  TAbstractInfoColonneBase* colonne = ColonneEn(ACol);
  // Without a column the limits are 3 and 100 characters: 21 and 700 pixels for a character of 7.
  int32_t minimum = 3 * c, maximum = 100 * c;
  if (colonne) {
    if (colonne->ChaineTypeCol.Initialized()) {
      const int32_t w = LargeurTexteModele(*colonne);
      minimum = w;
      maximum = 2 * w;
    } else {
      minimum = colonne->NombreMinChar * c;
      maximum = colonne->NombreMaxChar * c + 2 * MargeCellule();
    }
    // Characters of 7, a minimum of 5 and margins of 4 give 35 + 8 = 43 pixels.
    minimum += 2 * MargeCellule();
    int32_t extras = 0;
    if (const auto* grille = dynamic_cast<const TAbstractInfoColonne*>(colonne))
      for (TDrawButton* bouton : {grille->BtnTitlePopupMenu(), grille->BtnTitleParametre(), grille->BtnTitleAction()})
        if (bouton) extras += bouton->GetLargeur() + Echelle3();
    if (colonne->Image() && !colonne->Image()->isNull())
      extras += colonne->Image()->width() + Echelle3();
    else if (colonne->VornFontTitre().Initialized())
      extras += c + Echelle3();
    // The title's buttons and its picture or glyph must fit, so they push up both limits, not the
    // minimum alone.
    if (extras > 0) {
      minimum = std::max(minimum, Echelle3() + extras);
      maximum = std::max(maximum, Echelle3() + extras);
    }
  }
  // The minimum is applied last and wins if the limits cross: a sample of 6 with margins of 4
  // gives 14 and 12, so 14.
  return std::max(minimum, std::min(maximum, ALargeur));
}

// Appends one description for each row. Fixed rows get a default one, so that an index in
// FInfosColonneCollectees is also a row number.
void TTalmeoListe::CollecterInfosColonne(int32_t ACol, int32_t AMode) {
  if (ACol < 0 || ACol >= FColCount) return;
  TListOrqDrawInfo info;
  CalcDrawInfoXY(info, CoteClientCapture, CoteClientCapture, 2);
  FInfosColonneCollectees.clear();
  // A capture already open in cell information mode is reused and left open for its owner; one
  // opened here is closed by the guard.
  const bool ouverte = CaptureInfosCellule();
  if (!ouverte) DebuterCapture(AMode == 1 ? TModeExport::meCalcInfoCell : TModeExport::meInfosCell);
  const auto fermer = qScopeGuard([this, ouverte] {
    if (!ouverte) TerminerCapture();
  });
  // Declared after the guard, so destroyed before it: the panel's pointers are restored while the
  // capture still exists.
  TParcoursLignesCapture parcours(*FListe, FFixedRows);
  TRect rect{0, 0, GetColWidths(ACol), FRowCount > 0 ? GetRowHeights(0) : 0};
  for (int32_t row = 0; row < FRowCount; ++row) {
    parcours.Acceder(row);
    PreparerCelluleCapture(rect);
    TypeInfosCell infos;
    if (row >= FFixedRows) InfosCelluleColonne(ACol, row, rect, infos);
    FInfosColonneCollectees.append(infos);
    // The rectangle follows the row's real place down the column: heights 20 and 24 with a line of
    // 1 give 0 to 20, then 21 to 45.
    if (row + 1 < FRowCount) {
      const int32_t hauteur = GetRowHeights(row + 1);
      rect.Top = rect.Bottom + info.EffectiveHorzLineWidth;
      rect.Bottom = rect.Top + hauteur;
    }
  }
}

// ---- Clipboard and the panel's transient message

void TTalmeoListe::CopierDansPressePapiers(const QString& ATexte, const QString& AMessage) {
  // An empty text leaves the clipboard's content alone and shows no message.
  if (ATexte.isEmpty()) return;
  QGuiApplication::clipboard()->setText(ATexte);
  FListe->AfficherMessageTemporaire(AMessage, 2500);
}

void TTalmeoListe::FermerMessageTemporaire() {
  // Without a visible message nothing happens, so the focus is not taken from another control.
  // While the grid is being destroyed the message is hidden but hover and focus are left alone.
  if (!FListe->MessageTemporaireVisible()) return;
  FListe->MasquerMessageTemporaire();
  if (FDestructionGrille) return;
  EffacerSurvol();
  EssayerDonnerFocus(this);
}

// ---- Services to the panel

QStringList TTalmeoListe::GetNomsColonnesAffichees() const {
  QStringList noms;
  // A null column gives an empty name, which keeps the names at the same indexes as the displayed
  // columns.
  for (const TAbstractInfoColonneBase* colonne : FColonnesAffichees) noms.append(colonne ? colonne->Nom : QString());
  return noms;
}

void TTalmeoListe::ControleChange(QObject* AControle, bool AInsertion) {
  if (!AInsertion) {
    // The control is already out of the children (and a deleted widget no longer reads as one): one widget left
    // means there were two.
    int32_t restants = 0;
    for (const QObject* enfant : children())
      if (enfant->isWidgetType()) ++restants;
    FAvecFenetresEnfants = restants >= 1;
  } else if (AControle && AControle->isWidgetType() && FListeDeroulanteCombos) {
    // Insertions count only once FListeDeroulanteCombos exists, and that widget itself puts the
    // flag to false.
    FAvecFenetresEnfants = AControle != FListeDeroulanteCombos.data();
  }
}

void TTalmeoListe::LargeurFixedBottom(const TListOrqDrawInfo& ADrawInfo, TAbstractInfoColonneBase* AColonne,
                                      int32_t ACol, int32_t& ALargeurMax, int32_t& ALargeurDisponible) {
  // The available width is set before any early return, because the caller relies on it even
  // without fixed bottom rows. A negative answer from the panel is replaced by the grid's width.
  const int32_t disponible = FListe->LargeurDisponibleColonnes();
  ALargeurDisponible = disponible >= 0 ? disponible : width();
  const std::vector<int32_t> hauteurs = FListe->HauteursLignesFixesBas();
  if (!AColonne || hauteurs.empty()) return;
  for (int32_t i = 0; i < static_cast<int32_t>(hauteurs.size()); ++i) {
    if (FFusionCellules && FixedBottomCouverteParFusion(ACol, i)) continue;
    const TRect rect{0, 0, GetColWidths(ACol), hauteurs[static_cast<size_t>(i)]};
    FMetaCapture.Invalider();
    FMetaCapture.FInitialized = true;
    PreparerCelluleCapture(rect);
    const QPoint position(ACol - FListe->DecalageColonnesFixedBottom(), i);
    // Defaults come first, so that a column which describes nothing still leaves a usable cell; a
    // description is completed afterwards by DefaultsProps.
    FMetaCapture.FInfosCell.DefaultInfoCell(rect, position);
    TListOrqDrawState etats;
    if (AColonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, i, etats, FMetaCapture.FInfosCell)) {
      FMetaCapture.FState = etats + EtatsCellule(FMetaCapture.FInfosCell, FMetaCapture.FAlternance);
      FMetaCapture.FInfosCell.DefaultsProps(rect, position);
      FMetaCapture.FResultatGetInfosCell = true;
    }
    FMetaCapture.FCadran = TypeCadran::cBottom;
    FMetaCapture.FInfoCol = AColonne;
    // Bottom rows are numbered after the grid's own: with 10 rows, the first is row 10.
    FMetaCapture.AssignPosCellRect(ACol, i + FRowCount, rect);
    PeindreCelluleMeta(ADrawInfo, FMetaCapture);
    ALargeurMax = std::max(ALargeurMax, LargeurCapture());
  }
}

// Same rule as CouverteParFusion, but the spans come from the columns' fixed descriptions, since
// these rows are not rows of the grid.
bool TTalmeoListe::FixedBottomCouverteParFusion(int32_t ACol, int32_t AIndex) {
  for (int32_t c = 0; c < ACol; ++c) {
    TAbstractInfoColonneBase* colonne = ColonneEn(c);
    TypeInfosCell infos;
    TListOrqDrawState etats;
    if (colonne && colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, AIndex, etats, infos) &&
        infos.ColSpan > 1 && c + infos.ColSpan - 1 >= ACol)
      return true;
  }
  return false;
}

void TTalmeoListe::TailleChangee(int32_t, int32_t) { FListe->Agencer(); }

bool TTalmeoListe::DoubleClicBordure(const QPoint& APoint) {
  uint8_t etat = erNormal;
  int32_t index = -1, position = 0;
  CalcSizingState(APoint.x(), APoint.y(), etat, index, position);
  if (etat != erColSizing) return false;
  // The fitting is not done here: the column is noted and a message posted. False leaves a double
  // click away from a column border to the caller.
  FColonneAAjuster = index;
  PosterMessage(MSG_AJUSTER_COLONNE);
  return true;
}
