/*
 * Runs the grid widget: binds it to a display table, keeps the sizes of columns and rows, turns
 * pixels into cells and back, and handles scrolling, zoom, screen density, hints, wheel and menus.
 * CalcDrawInfoXY works out the geometry from the sizes, the fixed parts and FTopLeft; the
 * rectangle, hit and scroll methods read its result. Size changes end in Invalider, which marks
 * the back image stale, unless a DebutMiseAJour bracket is open: they are then noted in
 * FChangementsDifferes and applied by FinMiseAJour. Decisions and edits go to the owner FListe,
 * whose handlers may free the grid, hence the QPointer guards.
 */
#include "Listes/Grille/TalmeoListe.h"

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/AccessibiliteControles.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/ArithmetiqueCouleurs.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlNoeuds.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Objets/ObjetInterfacable.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t cMargeCellule = 2;

// Rounded a × b / c, as the platform's scaling does.
int32_t MulDivGrille(int32_t a, int32_t b, int32_t c) {
  // A zero divisor answers -1. The product is made in double, so it cannot overflow 32 bits, and
  // halves round away from zero: 30 × 120 / 96 = 37.5 gives 38.
  if (c == 0) return -1;
  return static_cast<int32_t>(std::llround(static_cast<double>(a) * b / c));
}

// A size table holds its count in entry 0 and the size of index i in entry i + 1. An empty table
// means that no index has a size of its own and the default applies.
int32_t NombreExtents(const TExtents& AExtents) { return AExtents.empty() ? 0 : AExtents[0]; }

QFont PoliceCellule(int32_t ATaille) {
  QFont police(QStringLiteral("Arial"));
  // Qt refuses a point size of 0 or less, which a small base size with a low zoom could reach.
  police.setPointSize(std::max(1, ATaille));
  return police;
}

// Clears a flag and repaints at the end of a scope, also when the scope raises.
class TFinDessinSuspendu {
 public:
  TFinDessinSuspendu(QWidget* AGrille, bool& AFlag, std::function<void()> AFin)
      : FGrille(AGrille), FFlag(AFlag), FFin(std::move(AFin)) {
    FFlag = true;
  }
  ~TFinDessinSuspendu() {
    // The owner's event may have freed the grid, and the flag with it.
    if (!FGrille) return;
    // The flag falls before the callback, so the repaint it asks for runs with drawing no longer
    // suspended.
    FFlag = false;
    FFin();
  }

 private:
  // Turns null by itself when the widget is destroyed. FFlag is a reference to a field of that
  // widget, so it must not be touched without testing this pointer first.
  QPointer<QWidget> FGrille;
  bool& FFlag;
  std::function<void()> FFin;
};

}  // namespace

// The grid's interfaces handed to the display table; owned by the grid.
class TTalmeoListe::TRelais : public TObjetInterfacable, public ISelectionManagerListe, public ISaisieCustomEdition {
  ORQ_INTERFACES(TTalmeoListe::TRelais, TObjetInterfacable, ISelectionManagerListe, ISaisieCustomEdition)
 public:
  explicit TRelais(TTalmeoListe* AGrille) : TObjetInterfacable(TLiberation::ParProprietaire), FGrille(AGrille) {}

  void DefinirLignes(const std::vector<int32_t>& ALignes) override {
    // The numbers are 1-based data rows: the grid row is FFixedRows - 1 + number. They are sorted
    // so that front() gives the topmost selected row to SupprimerSelection and MenuContextuel.
    FGrille->FLignesSelectionnees = ALignes;
    std::sort(FGrille->FLignesSelectionnees.begin(), FGrille->FLignesSelectionnees.end());
  }
  std::vector<int32_t> GetLignes() override { return FGrille->FLignesSelectionnees; }

  TRect RectangleSaisie(const TRect& ARect) override { return FGrille->RectangleSaisieCustom(ARect); }
  int32_t TaillePoliceSaisie() override { return FGrille->TaillePoliceCellule(); }

 private:
  // A plain back pointer: the grid calls Liberer on this object at the end of its own destructor.
  TTalmeoListe* FGrille;
};

TTalmeoListe::TTalmeoListe(TProprietaireTalmeoListe* AListe, QWidget* AParent)
    : QWidget(AParent), FListe(AListe), FRelais(Creer<TRelais>(this)), FControles(Creer<TGestionControlesListe>(*this)) {
  FPPI = PPIEcran();
  FHauteurTitre = ScaleSelonPPI(30, FPPI);
  FHauteurTitreGroupe = ScaleSelonPPI(18, FPPI);
  FEcartRupture = ScaleSelonPPI(5, FPPI);
  // Opaque: every pixel comes from the back image, nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  // Move events are wanted with no button down too, for the hover over the drawn controls.
  setMouseTracking(true);
  FOrqOptions = TOrqOptions{TOrqOption::AvecMultiSelec};
  FOptions = TListOptions{TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
                          TListOption::goHorzLine, TListOption::goThumbTracking};
  FCouleurFond = CouleurFondPanneau();
  FCouleurLignes = FCouleurLignesFixes = CouleurCadre();
  AppliquerJeuCouleurs(JeuCouleursNeutre());
  resize(FColCount * FDefaultColWidth, std::max(1, FRowCount * FDefaultRowHeight));
  // May call TopLeftChanged on the owner while the grid is still under construction, so the owner
  // must be able to take that call before it has stored the grid.
  ReinitialiserTopLeft();
  SuivreEcran();
  // A screen reader reads a table where the toolkit would see a plain area.
  InstallerAccessibiliteControle(this, QAccessible::Table);
}

TTalmeoListe::~TTalmeoListe() {
  FDestructionGrille = true;
  FermerMessageTemporaire();
  TerminerCapture();
  ViderDocumentsHtmlPeints();
  // Saved while the sort of the display table can still be read.
  try {
    // An exception leaving a destructor would end the program: a failed save is logged and the
    // teardown goes on.
    SauverColonnes();
  } catch (const std::exception& e) {
    qWarning("Liste : les réglages des colonnes n'ont pas pu être sauvés : %s", qUtf8Printable(MessageErreurListe(e)));
  }
  // Takes the callbacks and managers off the table before the relay and the controls they lead to
  // are released. It also calls InterfaceurChange, so the owner must still be alive when the grid
  // is destroyed.
  SetInterfaceur(nullptr);
  SupprimerColonnes();
  FControles->Liberer();
  FRelais->Liberer();
}

IPtr<ISelectionManagerListe> TTalmeoListe::SelectionManager() const {
  return IPtr<ISelectionManagerListe>(static_cast<ISelectionManagerListe*>(FRelais));
}

IPtr<ISaisieCustomEdition> TTalmeoListe::SaisieCustomEdition() const {
  return IPtr<ISaisieCustomEdition>(static_cast<ISaisieCustomEdition*>(FRelais));
}

// ---- Binding

void TTalmeoListe::SetInterfaceur(IPtr<IInterfaceurListe> AInterfaceur) {
  // The old table is cut off before the new one is stored: its callbacks capture this grid, and a
  // table kept alive elsewhere would go on calling it.
  if (FInterfaceur) {
    FInterfaceur->SetSelectionManager(nullptr);
    FInterfaceur->SetDrawControlManager(nullptr);
    FInterfaceur->SetSurModification({});
    FInterfaceur->SetSurDestruction({});
    FInterfaceur = nullptr;
  }
  FInterfaceur = std::move(AInterfaceur);
  if (FInterfaceur) {
    FInterfaceur->SetSurModification([this](const std::vector<uint32_t>&, uint8_t AGenre) {
      // The open search follows the rows: the refreshed list is searched again with the typed text.
      if (FListe->RechercheAffichee() &&
          (AGenre == cModifAjout || AGenre == cModifSuppression || AGenre == cModifVidage))
        FListe->RelancerRechercheDifferee();
      FListe->RafraichirDonnees();
    });
    // The table is going: forget it. Its own destruction callback is left with it, as it is running.
    FInterfaceur->SetSurDestruction([this](TObject*) {
      // The settings are saved while FInterfaceur still leads to the table. Moving the pointer to
      // garde then keeps a reference until the callback ends, while the grid already counts as
      // unbound when the owner hears of it.
      SauverColonnes();
      IPtr<IInterfaceurListe> garde = std::move(FInterfaceur);
      garde->SetSelectionManager(nullptr);
      garde->SetDrawControlManager(nullptr);
      garde->SetSurModification({});
      FListe->InterfaceurChange();
    });
    FInterfaceur->SetSelectionManager(SelectionManager());
    FInterfaceur->SetDrawControlManager(DrawControlManager());
    FListe->AfficherBoutonDebug(!FInterfaceur->GetNomClasseTable().isEmpty());
  }
  // Also runs when null was bound, so the owner learns of an unbinding as well as of a new table.
  FListe->InterfaceurChange();
}

// ---- Owner requests

bool TTalmeoListe::PeutCreer(const TListCoord& ACell) {
  // The creation row is the last fixed row: with two title rows and a creation row FFixedRows is 3
  // and the creation row is row 2. The owner is asked last, once the option, the row and the
  // search allow it.
  if (!FOrqOptions.Contient(TOrqOption::AvecCreation) || ACell.Y != FFixedRows - 1) return false;
  if (FListe->RechercheActive()) return false;
  return FListe->SurRequeteCreation(ACell);
}

bool TTalmeoListe::PeutModifier(const TListCoord& ACell) {
  return FOrqOptions.Contient(TOrqOption::AvecModification) && FListe->SurRequeteModification(ACell);
}

bool TTalmeoListe::PeutSupprimer(const TListCoord& ACell) {
  if (!FOrqOptions.Contient(TOrqOption::AvecSuppression) || ACell.Y < FFixedRows) return false;
  if (!FOrqOptions.Contient(TOrqOption::AvecSelectionFixedCol) && ACell.X < FFixedCols) return false;
  return FListe->SurRequeteSuppression(ACell);
}

bool TTalmeoListe::PeutDeplacer(const TListCoord& ACell) {
  if (!FOrqOptions.Contient(TOrqOption::AvecDragDrop) || ACell.Y < FFixedRows || ACell.X < FFixedCols)
    return false;
  return FListe->SurRequeteDeplacement(ACell);
}

bool TTalmeoListe::EstLigneCreation(const TRect& ARect) const {
  // ARect is in cells here, not pixels: its Top is a row index.
  return FOrqOptions.Contient(TOrqOption::AvecCreation) && ARect.Top == FFixedRows - 1;
}

bool TTalmeoListe::PeutSelectionner(const TListCoord& ACell, bool AVerifierColonne) {
  // A height of 0 marks a hidden row, by its own size or by the search, and a hidden row cannot be
  // selected.
  const bool visible = ACell.Y >= 0 && ACell.Y < FRowCount && GetRowHeights(ACell.Y) > 0;
  // With statistics on, a visible row is accepted at once, title rows and SansSelection included,
  // and the owner is not asked.
  if (FListe->EnStatistiques() && visible) return true;
  if (FOrqOptions.Contient(TOrqOption::SansSelection) || !visible || ACell.Y < FFixedRows) return false;
  if (AVerifierColonne && ACell.X < FFixedCols && !FOrqOptions.Contient(TOrqOption::AvecSelectionFixedCol))
    return false;
  bool selectionnable = true;
  // A total row answers by its own option, without a request to the owner.
  if (LigneCumulSelectionnable(ACell.Y, selectionnable)) return selectionnable;
  return FListe->SurRequeteSelection(ACell);
}

bool TTalmeoListe::LigneCumulSelectionnable(int32_t ARow, bool& ASelectionnable) {
  uint32_t article = 0;
  // The result tells whether the row is a total at all, and ASelectionnable is written in that
  // case alone. A row whose FLevel has reached FLevelMax is the deepest level, an ordinary row,
  // and answers false.
  TypeInfoCumul cumul;
  if (!ArticleDeLigneAvecNiveaux(ARow, article) || !InfosCumulArticle(article, cumul) ||
      cumul.FLevel >= cumul.FLevelMax)
    return false;
  ASelectionnable = cumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable);
  return true;
}

void TTalmeoListe::SupprimerSelection() {
  if (FLignesSelectionnees.empty()) return;
  // Turns the first selected number, 1-based, into a grid row: with 2 fixed rows, number 1 is row
  // 2. This one cell is what PeutSupprimer judges, however many rows are selected.
  const TListCoord cellule{FFixedCols, FFixedRows - 1 + FLignesSelectionnees.front()};
  if (PeutSupprimer(cellule)) DoSuppression();
}

// ---- Virtual operations

bool TTalmeoListe::EstEditable() const {
  return FOrqOptions.Contient(TOrqOption::AvecCreation) || FOrqOptions.Contient(TOrqOption::AvecModification);
}

void TTalmeoListe::DoCreation() {
  // SurCreation may destroy the grid. The flag is written back through this guard on both ways
  // out, the normal return and the exception.
  const QPointer<TTalmeoListe> garde(this);
  FOperationPanneau = true;
  try {
    FListe->SurCreation();
  } catch (...) {
    if (garde) FOperationPanneau = false;
    throw;
  }
  if (garde) FOperationPanneau = false;
}

void TTalmeoListe::DoModification() {
  // Its destructor runs on return and on exception alike, so the drawing cannot stay suspended
  // after a failed edit.
  TFinDessinSuspendu fin(this, FDessinSuspendu, [this] { Invalider(); });
  FListe->SurModification();
}

void TTalmeoListe::DoSuppression() {
  const QPointer<TTalmeoListe> garde(this);
  {
    // The inner block ends this object before the focus is handled below: the flags are down and
    // the repaint is asked for by then. If the handler freed the grid, neither the callback nor
    // setFocus runs.
    TFinDessinSuspendu fin(this, FDessinSuspendu, [this] {
      FOperationPanneau = false;
      Invalider();
    });
    FOperationPanneau = true;
    FListe->SurSuppression();
  }
  if (garde && isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus) setFocus();
}

bool TTalmeoListe::AccepteTouche(int, Qt::KeyboardModifiers) { return true; }

void TTalmeoListe::TopLeftChanging(const TListCoord& AOld, const TListCoord& ANew) {
  FListe->PreTopLeftChanged(AOld, ANew);
}

void TTalmeoListe::TopLeftChanged() { FListe->TopLeftChanged(); }

void TTalmeoListe::HauteursLignesChangees() { FListe->RowHeightsChanged(); }

void TTalmeoListe::ReinitialiserTopLeft() {
  const TListCoord cible{FFixedCols, FFixedRows};
  if (FTopLeft == cible) return;
  // Written directly rather than through MoveTopLeft: TopLeftChanging is not called and nothing is
  // repainted, so callers invalidate the grid themselves. When the corner is in place already, the
  // current cell is left alone too.
  FTopLeft = cible;
  FCurrent = cible;
  TopLeftChanged();
}

// ---- Properties

void TTalmeoListe::SetColCount(int32_t AValeur) {
  if (AValeur == FColCount) return;
  if (AValeur == 0) {
    FFixedCols = 0;
  } else {
    // A negative count becomes 1, and at least one column stays free to scroll: with 3 fixed
    // columns, a count of 3 brings the fixed ones down to 2. Only an exact 0 empties the columns.
    if (AValeur < 1) AValeur = 1;
    if (FFixedCols >= AValeur) FFixedCols = AValeur - 1;
  }
  ChangerTaille(AValeur, FRowCount, true);
}

void TTalmeoListe::SetRowCount(int32_t AValeur) {
  if (AValeur == FRowCount) return;
  // A grid keeps at least one row. Unlike columns, the rows may all be fixed, so FFixedRows is
  // lowered just to the new count.
  if (AValeur <= 0) AValeur = 1;
  if (AValeur < FFixedRows) FFixedRows = AValeur;
  ChangerTaille(FColCount, AValeur, true);
}

void TTalmeoListe::SetFixedCols(int32_t AValeur) {
  if (AValeur == FFixedCols) return;
  FFixedCols = AValeur;
  if (FColCount < AValeur) SetColCount(AValeur);
  ReinitialiserTopLeft();
  Invalider();
}

void TTalmeoListe::SetFixedRows(int32_t AValeur) {
  if (AValeur == FFixedRows) return;
  FFixedRows = AValeur;
  if (FRowCount < AValeur) SetRowCount(AValeur);
  ReinitialiserTopLeft();
  Invalider();
}

void TTalmeoListe::SetGridLineWidth(int32_t AValeur) {
  if (AValeur == FListLineWidth) return;
  FListLineWidth = AValeur;
  Invalider();
}

void TTalmeoListe::SetLeftCol(int32_t AValeur) {
  if (AValeur != FTopLeft.X) MoveTopLeft(AValeur, FTopLeft.Y);
}

void TTalmeoListe::SetTopRow(int32_t AValeur) {
  if (AValeur != FTopLeft.Y) MoveTopLeft(FTopLeft.X, AValeur);
}

void TTalmeoListe::SetOptions(TListOptions AValeur) {
  if (AValeur == FOptions) return;
  const bool avant = FOptions.Contient(TListOption::goCellSelect);
  const bool apres = AValeur.Contient(TListOption::goCellSelect);
  // Rows and cells are two exclusive ways to select. Changing from one to the other drops the list
  // of the way being left, which would otherwise reappear when the option is switched back.
  if (apres && !avant) FLignesSelectionnees.clear();
  if (avant && !apres) FCellulesSelectionnees.clear();
  FOptions = AValeur;
  Invalider();
}

void TTalmeoListe::SetOrqOptions(TOrqOptions AValeur) {
  if (AValeur == FOrqOptions) return;
  if (AValeur.Contient(TOrqOption::SansSelection)) AValeur -= TOrqOption::AvecMultiSelec;
  // Creation needs a fixed row to stand in, so one is made when there is none. This runs before
  // FOrqOptions is replaced: SetFixedRows and the owner calls it makes still see the old options.
  if (AValeur.Contient(TOrqOption::AvecCreation) && !FOrqOptions.Contient(TOrqOption::AvecCreation) &&
      FFixedRows == 0)
    SetFixedRows(1);
  FOrqOptions = AValeur;
}

void TTalmeoListe::SetNiveauTaille(uint8_t AValeur) {
  if (AValeur == FNiveauTaille) return;
  FNiveauTaille = AValeur;
  Invalider();
}

int32_t TTalmeoListe::GetColWidths(int32_t AIndex) const {
  // An index outside the grid or the table gets the default width instead of an error, unlike the
  // setter, which throws.
  if (AIndex >= 0 && AIndex < FColCount && AIndex < NombreExtents(FColWidths)) return FColWidths[AIndex + 1];
  return FDefaultColWidth;
}

void TTalmeoListe::SetColWidths(int32_t AIndex, int32_t ALargeur) {
  if (AIndex < 0 || AIndex >= FColCount) throw EInvalidListOperation(TalmeoListe_RS_IndiceHorsLimites);
  // The table is made at the first individual width, filled with the default; until then the
  // single default value serves every column. The + 1 below skips the count in entry 0, and a
  // width under the minimum is raised to it.
  if (FColWidths.empty()) MettreAJourExtents(FColWidths, FColCount, FDefaultColWidth);
  FColWidths[AIndex + 1] = std::max(ALargeur, FDefaultMinColWidth);
  LargeursModifiees();
}

int32_t TTalmeoListe::GetHauteurLigneBrute(int32_t AIndex) const {
  if (AIndex >= 0 && AIndex < FRowCount && AIndex < NombreExtents(FRowHeights)) return FRowHeights[AIndex + 1];
  return FDefaultRowHeight;
}

bool TTalmeoListe::HauteursTitresStandard() const {
  if (!FListe->HauteursTitresPermises()) return false;
  if (FRowHeights.empty()) return true;
  const int32_t standard = ScaleSelonPPI(HauteurLigneTitreBase(), FPPI);
  const int32_t titres = FFixedRows - (FOrqOptions.Contient(TOrqOption::AvecCreation) ? 1 : 0);
  // Compares the raw heights: GetRowHeights calls this method, so using it here would recurse
  // without end. The creation row is left out of the titles; one title row with another height is
  // enough to answer false.
  for (int32_t i = 0; i < titres; ++i)
    if (GetHauteurLigneBrute(i) != standard) return false;
  return true;
}

int32_t TTalmeoListe::GetRowHeights(int32_t AIndex) const {
  const int32_t titres = FFixedRows - (FOrqOptions.Contient(TOrqOption::AvecCreation) ? 1 : 0);
  // Title rows still at their standard height take the fixed title sizes, which the zoom does not
  // touch. The other rows are zoomed below: a raw height of 20 with a factor of 1.2 gives 24.
  if (AIndex >= 0 && AIndex < titres && HauteursTitresStandard()) {
    if (titres == 1) return FHauteurTitre;
    if (titres == 2 && FListe->AvecGroupesColonnes()) return AIndex == 0 ? FHauteurTitreGroupe : FHauteurTitre;
    if (FListe->NombreTris() > 0 && AIndex == titres - 1) return FHauteurTitre;
  }
  // The search hides a row by answering 0 here and leaves FRowHeights as it is, so the row gets
  // its height back when the search lets go of it.
  if (AIndex >= FFixedRows && FListe->LigneMasqueeParRecherche(AIndex)) return 0;
  return static_cast<int32_t>(std::lround(GetHauteurLigneBrute(AIndex) * FFacteurZoom));
}

void TTalmeoListe::SetRowHeights(int32_t AIndex, int32_t AHauteur) {
  if (AIndex < 0 || AIndex >= FRowCount) throw EInvalidListOperation(TalmeoListe_RS_IndiceHorsLimites);
  if (FRowHeights.empty()) MettreAJourExtents(FRowHeights, FRowCount, FDefaultRowHeight);
  // A negative height would break every sum of heights: it hides the row, as 0 does.
  FRowHeights[AIndex + 1] = std::max(AHauteur, 0);
  HauteursModifiees();
}

void TTalmeoListe::LargeursModifiees() {
  // Inside a bracket the change is just noted as a bit: a hundred widths set in a row cost one
  // synchronisation, in FinMiseAJour.
  if (FMiseAJour) {
    FChangementsDifferes |= cdLargeurs;
    return;
  }
  SynchroniserLargeursColonnes();
  Invalider();
}

void TTalmeoListe::HauteursModifiees() {
  if (FMiseAJour) {
    FChangementsDifferes |= cdHauteurs;
    return;
  }
  HauteursLignesChangees();
  Invalider();
}

void TTalmeoListe::SetDefaultColWidth(int32_t AValeur) {
  // Dropping the table forgets the individual widths, so all the columns take the new default.
  FColWidths.clear();
  FDefaultColWidth = std::max(AValeur, FDefaultMinColWidth);
  LargeursModifiees();
}

void TTalmeoListe::SetDefaultRowHeight(int32_t AValeur) {
  FRowHeights.clear();
  FDefaultRowHeight = AValeur;
  HauteursModifiees();
}

void TTalmeoListe::SetDefaultMinColWidth(int32_t AValeur) {
  if (AValeur == FDefaultMinColWidth) return;
  if (FDefaultColWidth < FDefaultMinColWidth) FDefaultColWidth = FDefaultMinColWidth;
  if (FColWidths.empty()) MettreAJourExtents(FColWidths, FColCount, FDefaultColWidth);
  FDefaultMinColWidth = AValeur;
  // Starts at 1 because entry 0 holds the count, which must not be raised to a width.
  for (size_t i = 1; i < FColWidths.size(); ++i) FColWidths[i] = std::max(FColWidths[i], AValeur);
  SynchroniserLargeursColonnes();
  Invalider();
}

// ---- Update bracket

void TTalmeoListe::DebutMiseAJour() {
  // Brackets do not nest: a second opening is ignored, and the first FinMiseAJour closes them all.
  if (FMiseAJour) return;
  FMiseAJour = true;
  FChangementsDifferes = 0;
}

void TTalmeoListe::FinMiseAJour() {
  if (!FMiseAJour) return;
  // Closed before the work is done, because Invalider returns at once while the bracket is open
  // and the repaint would be lost.
  FMiseAJour = false;
  const uint8_t changements = FChangementsDifferes;
  FChangementsDifferes = 0;
  if (changements & cdLargeurs) SynchroniserLargeursColonnes();
  if (changements & cdHauteurs) HauteursLignesChangees();
  // The columns are applied before the top-left corner is reset, since the corner depends on the
  // number of fixed columns.
  if (changements & cdColonnes) {
    AppliquerColonnes();
    ReinitialiserTopLeft();
  }
  Invalider();
}

// ---- Row metrics

int32_t TTalmeoListe::HauteurLigneBase() const {
  switch (FNiveauTaille) {
    case 0: return 18;
    case 1: return 22;
    default: return 26;
  }
}

int32_t TTalmeoListe::HauteurPictoLigne() const {
  return static_cast<int32_t>(std::lround(ScaleSelonPPI(HauteurLigneTitreBase() - 2, FPPI) * FFacteurZoom));
}

int32_t TTalmeoListe::MargePicto(int32_t AGenre) const {
  return ScaleSelonPPI((FNiveauTaille != 0 ? 1 : 0) + AGenre, FPPI);
}

TRect TTalmeoListe::RectPicto(const TRect& ACellRect, int32_t AGenre) const {
  const int32_t cote = TaillePicto(AGenre);
  const int32_t haut = ACellRect.Top + MargePicto(AGenre);
  return TRect{ACellRect.Left, haut, ACellRect.Left + cote, haut + cote};
}

void TTalmeoListe::OffsetCelluleSuivante(TypeToucheDeValidation AKey, TListCoord& AOffset) const {
  using enum TypeToucheDeValidation;
  // In the creation row, Enter and Tab go one cell to the right and the other keys stay in the
  // cell: there is no row above or below to go on with the entry.
  if (FEditionCreation || FActionSouris == asEditionCreation) {
    AOffset = (AKey == tvRetour || AKey == tvTabulationAvant) ? TListCoord{1, 0} : TListCoord{0, 0};
    return;
  }
  switch (AKey) {
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas: AOffset = {0, 1}; break;
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite: AOffset = {1, 0}; break;
    case tvFlecheHaut:
    case tvPageHaut: AOffset = {0, -1}; break;
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche: AOffset = {-1, 0}; break;
    case tvAucune: AOffset = {0, 0}; break;
  }
}

// ---- Geometry

bool TTalmeoListe::CalcFixedInfo(TListOrqDrawInfo& AInfo, int32_t AWidth) const {
  AInfo = TListOrqDrawInfo{};
  if (AWidth == 0) AWidth = width();
  const bool lignesV = FOptions.Contient(TListOption::goFixedVertLine) || FOptions.Contient(TListOption::goVertLine);
  const bool lignesH = FOptions.Contient(TListOption::goFixedHorzLine) || FOptions.Contient(TListOption::goHorzLine);
  // The names cross over: EffectiveHorzLineWidth is the thickness added along x and comes from the
  // options of the vertical lines, EffectiveVertLineWidth is the one added along y. The sums below
  // take them as lv and lh.
  AInfo.EffectiveHorzLineWidth = lignesV ? FListLineWidth : 0;
  AInfo.EffectiveVertLineWidth = lignesH ? FListLineWidth : 0;
  const int32_t lv = AInfo.EffectiveHorzLineWidth;
  const int32_t lh = AInfo.EffectiveVertLineWidth;
  const std::vector<int32_t> droite = FListe->LargeursColonnesFixesDroite();
  if (!droite.empty()) {
    for (int32_t l : droite) AInfo.FSumFixedRight += l;
    // Lines stand between the right columns and not after the last: widths of 50 and 60 with a
    // line of 1 make 111.
    AInfo.FSumFixedRight += lv * static_cast<int32_t>(droite.size() - 1);
  }
  // In each pair, entry 0 is the last index shown whole and entry 1 the last one shown at all,
  // even cut; -1 stands for none.
  for (auto& partie : AInfo.FTabIndexCol) partie[0] = partie[1] = -1;
  for (auto& partie : AInfo.FTabIndexRow) partie[0] = partie[1] = -1;
  auto& gauche = AInfo.FTabIndexCol[static_cast<int>(TypePartieColonne::pcLeft)];
  const int32_t disponible = AWidth - AInfo.FSumFixedRight;
  int32_t x = 0;
  bool coupees = false;
  for (int32_t i = 0; i < FFixedCols; ++i) {
    const int32_t l = GetColWidths(i);
    // A fixed column that does not fit is kept as cut when more than a line's width is left. With
    // 200 pixels available, columns of 120 and 100 and a line of 1, the first ends at 121 and the
    // second would reach 222: it is cut at 200, which becomes the boundary. The true result tells
    // CalcDrawInfoXY that no room is left for scrolling columns.
    if (x + l + lv > disponible) {
      if (disponible - x > lv) gauche[1] = i;
      AInfo.FixedBoundaryX = disponible;
      coupees = true;
      break;
    }
    x += l + lv;
    gauche[0] = gauche[1] = i;
    AInfo.FullVisBoundaryX = x;
  }
  if (!coupees) AInfo.FixedBoundaryX = x;
  AInfo.FTabIndexCol[static_cast<int>(TypePartieColonne::pcLeftCenter)][1] = gauche[1];
  int32_t y = 0;
  for (int32_t i = 0; i < std::min(FFixedRows, FRowCount); ++i) {
    const int32_t h = GetRowHeights(i);
    // A hidden title row takes neither its height nor the line under it.
    if (h > 0) y += h + lh;
  }
  AInfo.FixedBoundaryY = y;
  auto& titres = AInfo.FTabIndexRow[static_cast<int>(TypePartieLigne::plTopFixed)];
  titres[0] = titres[1] = FFixedRows - 1;
  return coupees;
}

void TTalmeoListe::CalcDrawInfoXY(TListOrqDrawInfo& AInfo, int32_t AWidth, int32_t AHeight, int32_t AMode) const {
  const bool coupees = CalcFixedInfo(AInfo, AWidth);
  const int32_t lv = AInfo.EffectiveHorzLineWidth;
  const int32_t lh = AInfo.EffectiveVertLineWidth;
  // Modes 1 and 2 give each shown column where it stands, over the control's height; the others none.
  const bool rectangles = AMode != 0;
  const auto placer = [&](TAbstractInfoColonneBase* AColonne, int32_t AGauche, int32_t ADroite) {
    if (rectangles && AColonne) AColonne->SetDisplayRect(TRect{AGauche, 0, ADroite, height()});
  };
  if (rectangles) {
    // Cleared first, so that a column scrolled out of view does not keep the rectangle of its
    // former place.
    for (TAbstractInfoColonneBase* colonne : FColonnesAffichees)
      if (colonne) colonne->SetDisplayRect(TRect{});
    int32_t x = 0;
    for (int32_t i = 0; i <= AInfo.GetIndexCol(TypePartieColonne::pcLeft, TypeVisible::vPartielle); ++i) {
      placer(ColonneEn(i), x, std::min(x + GetColWidths(i), AInfo.FixedBoundaryX));
      x += GetColWidths(i) + lv;
    }
  }
  AInfo.ListHeight = AHeight;
  AInfo.ListWidth = AWidth;
  AInfo.ListBoundaryX = AInfo.FixedBoundaryX;
  AInfo.FullVisBoundaryX = AInfo.FullVisBoundaryY = 0;
  auto& centre = AInfo.FTabIndexCol[static_cast<int>(TypePartieColonne::pcLeftCenter)];
  // Preset to the first scrolling column: the index of the last whole column does not fall below
  // FTopLeft.X, even when that column itself is cut.
  centre[0] = FTopLeft.X;
  if (!coupees) {
    const int32_t limite = AWidth - AInfo.FSumFixedRight;
    int32_t x = AInfo.FixedBoundaryX;
    bool depasse = false;
    for (int32_t c = FTopLeft.X; c < FColCount; ++c) {
      const int32_t l = GetColWidths(c);
      // With a limit of 300, a start at 50 and columns of 100 with a line of 1, two columns end at
      // 151 and 252. The third would reach 353; 48 pixels are left, more than the line, so it is
      // recorded as cut and placed from 252 to 300.
      if (x + l + lv > limite) {
        if (limite - x > lv) {
          centre[1] = c;
          placer(ColonneEn(c), x, limite);
        }
        AInfo.ListBoundaryX = limite;
        depasse = true;
        break;
      }
      placer(ColonneEn(c), x, x + l);
      x += l + lv;
      centre[0] = centre[1] = c;
      AInfo.FullVisBoundaryX = x;
    }
    // Every column shown: the scrolling area ends after the last one, and the right columns follow it.
    if (!depasse) AInfo.ListBoundaryX = std::min(x, limite);
  }
  AInfo.CoinFixeDroitX = AInfo.ListBoundaryX + AInfo.FSumFixedRight;
  const std::vector<int32_t> droite = FListe->LargeursColonnesFixesDroite();
  auto& partieDroite = AInfo.FTabIndexCol[static_cast<int>(TypePartieColonne::pcRight)];
  // The right columns are numbered from the outer edge inwards. With a boundary of 300, widths of
  // 50 and 60 and a line of 1, the corner is at 411: column 0 takes 361 to 411 and column 1 takes
  // 300 to 360.
  int32_t xd = AInfo.CoinFixeDroitX;
  for (size_t k = 0; k < droite.size(); ++k) {
    if (k > 0) xd -= lv;
    xd -= droite[k];
    if (xd < AInfo.ListBoundaryX) {
      if (AInfo.ListBoundaryX - xd > lv) {
        partieDroite[1] = static_cast<int32_t>(k);
        placer(FListe->ColonneFixeDroite(static_cast<int32_t>(k)), AInfo.ListBoundaryX, xd + droite[k]);
      }
      break;
    }
    placer(FListe->ColonneFixeDroite(static_cast<int32_t>(k)), xd, xd + droite[k]);
    partieDroite[0] = partieDroite[1] = static_cast<int32_t>(k);
  }

  const std::vector<int32_t> bas = FListe->HauteursLignesFixesBas();
  AInfo.ListBoundaryY = AInfo.FixedBoundaryY;
  auto& lignes = AInfo.FTabIndexRow[static_cast<int>(TypePartieLigne::plTopFixedCenter)];
  lignes[0] = FTopLeft.Y;
  int32_t reste = AHeight;
  if (!bas.empty()) {
    for (int32_t h : bas) AInfo.FSumFixedBottom += h;
    AInfo.FSumFixedBottom += lh * static_cast<int32_t>(bas.size() - 1);
    // The scrolling rows may go down to this height, above the bottom rows. It stops at 0 when the
    // bottom rows are taller than the control.
    reste = std::max(0, AHeight - AInfo.FSumFixedBottom);
  }
  if (reste > 0) {
    int32_t y = AInfo.FixedBoundaryY;
    bool depasse = false;
    for (int32_t r = FTopLeft.Y; r < FRowCount; ++r) {
      const int32_t h = GetRowHeights(r);
      // Hidden rows are passed over without becoming the last visible index.
      if (h == 0) continue;
      // The very last row needs no line under it when no bottom row follows, so it counts as whole
      // when its height fits exactly.
      const int32_t fond = y + h + ((r == FRowCount - 1 && bas.empty()) ? 0 : lh);
      if (fond > reste) {
        if (AHeight - y > lh) lignes[1] = r;
        AInfo.ListBoundaryY = reste;
        depasse = true;
        break;
      }
      y = fond;
      lignes[0] = lignes[1] = r;
      AInfo.FullVisBoundaryY = y;
    }
    if (!depasse) AInfo.ListBoundaryY = std::max(y, AInfo.FixedBoundaryY);
  }
  if (bas.empty()) {
    AInfo.CoinFixeDroitY = AInfo.ListBoundaryY;
    return;
  }
  // Mode 2 holds the bottom rows against the lower edge; in the other modes they follow the last
  // row. With a height of 400, bottom rows of 40 and rows ending at 200, the boundary is 360 in
  // mode 2 and 200 otherwise.
  if (AMode == 2) AInfo.ListBoundaryY = std::max(AHeight - AInfo.FSumFixedBottom, AInfo.ListBoundaryY);
  const int32_t limite = std::min(AInfo.ListBoundaryY + AInfo.FSumFixedBottom, AHeight);
  auto& partieBas = AInfo.FTabIndexRow[static_cast<int>(TypePartieLigne::plBottomFixed)];
  int32_t y = AInfo.ListBoundaryY;
  AInfo.CoinFixeDroitY = y;
  for (size_t k = 0; k < bas.size(); ++k) {
    if (bas[k] <= 0) continue;
    const int32_t haut = y;
    // No line after the last bottom row, in agreement with the size() - 1 lines counted in
    // FSumFixedBottom.
    y += bas[k] + (k + 1 < bas.size() ? lh : 0);
    if (y > limite + lh) {
      if (AHeight - haut > lh) partieBas[1] = static_cast<int32_t>(k);
      AInfo.CoinFixeDroitY = limite;
      break;
    }
    partieBas[0] = partieBas[1] = static_cast<int32_t>(k);
    AInfo.CoinFixeDroitY = y;
  }
}

int32_t TTalmeoListe::LinePosX(int32_t ACol, const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const {
  const int32_t lv = AInfo.EffectiveHorzLineWidth;
  // Fixed columns are measured from 0 whatever the scroll. Beyond them the sum starts at
  // FTopLeft.X, on the fixed boundary, and 0 is the answer for a column scrolled away to the left
  // or, with AVisibleOnly, starting past the boundary.
  if (ACol < FFixedCols) {
    int32_t x = 0;
    for (int32_t i = 0; i < ACol; ++i) x += GetColWidths(i) + lv;
    return x;
  }
  if (ACol < FTopLeft.X) return 0;
  int32_t x = AInfo.FixedBoundaryX;
  for (int32_t i = FTopLeft.X; i < ACol; ++i) {
    x += GetColWidths(i) + lv;
    if (AVisibleOnly && x > AInfo.ListBoundaryX) return 0;
  }
  return x;
}

int32_t TTalmeoListe::LinePosY(int32_t ARow, const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const {
  const int32_t lh = AInfo.EffectiveVertLineWidth;
  // A hidden row moves the position by nothing, not even by a line, as in CalcDrawInfoXY. The two
  // must agree, or cells would be placed off their painted rows.
  auto avance = [&](int32_t r) {
    const int32_t h = GetRowHeights(r);
    return h == 0 ? 0 : h + lh;
  };
  if (ARow < FFixedRows) {
    int32_t y = 0;
    for (int32_t i = 0; i < ARow; ++i) y += avance(i);
    return y;
  }
  if (ARow < FTopLeft.Y) return 0;
  int32_t y = AInfo.FixedBoundaryY;
  for (int32_t i = FTopLeft.Y; i < ARow; ++i) {
    y += avance(i);
    if (AVisibleOnly && y > AInfo.ListHeight) return 0;
  }
  return y;
}

TRect TTalmeoListe::BoxRectInfo(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                                const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const {
  if (ARight < ALeft || ABottom < ATop) return {};
  const int32_t derniereCol = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete);
  const int32_t derniereLigne = AInfo.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  // The + 1 lets through the column or row that follows the last whole one, which may be showing
  // in part.
  if (AVisibleOnly && ((ALeft >= FFixedCols && ALeft > derniereCol + 1) ||
                       (ATop >= FFixedRows && ATop > derniereLigne + 1)))
    return {};
  // A box that starts in the part scrolled away is trimmed to the first visible column; one that
  // also ends there is empty. Rows are treated the same way below.
  if (ALeft >= FFixedCols && ALeft < FTopLeft.X) {
    if (ARight < FTopLeft.X) return {};
    ALeft = FTopLeft.X;
  }
  if (ATop >= FFixedRows && ATop < FTopLeft.Y) {
    if (ABottom < FTopLeft.Y) return {};
    ATop = FTopLeft.Y;
  }
  // The right side is trimmed to the view even without AVisibleOnly, whereas the bottom is trimmed
  // with it alone. The box may keep the cut column after the last whole one; a position of 0 says
  // that this column does not show, and the box steps back by one.
  if (ARight >= FFixedCols && ARight > derniereCol) {
    ARight = derniereCol + (derniereCol != FColCount - 1 ? 1 : 0);
    if (ARight > ALeft && LinePosX(ARight, AInfo, true) == 0) --ARight;
  }
  if (AVisibleOnly && ABottom >= FFixedRows && ABottom > derniereLigne) {
    ABottom = derniereLigne + (derniereLigne != FRowCount - 1 ? 1 : 0);
    if (ABottom > ATop && LinePosY(ABottom, AInfo, true) == 0) --ABottom;
  }
  TRect r;
  r.Left = LinePosX(ALeft, AInfo, AVisibleOnly);
  const int32_t xDroite = LinePosX(ARight, AInfo, AVisibleOnly);
  // When the right column has no visible position, the box shrinks to the width of its left
  // column; the height below follows the same rule.
  r.Right = xDroite != 0 ? xDroite + GetColWidths(ARight) : r.Left + GetColWidths(ALeft);
  r.Top = LinePosY(ATop, AInfo, AVisibleOnly);
  const int32_t yBas = LinePosY(ABottom, AInfo, AVisibleOnly);
  r.Bottom = yBas != 0 ? yBas + GetRowHeights(ABottom) : r.Top + GetRowHeights(ATop);
  if (AVisibleOnly) {
    r.Bottom = std::min(r.Bottom, AInfo.ListHeight);
    r.Right = std::min(r.Right, AInfo.ListWidth);
  }
  return r;
}

TRect TTalmeoListe::BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool AVisibleOnly) const {
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  return BoxRectInfo(ALeft, ATop, ARight, ABottom, info, AVisibleOnly);
}

TRect TTalmeoListe::CellRect(int32_t ACol, int32_t ARow, bool AVisibleOnly) const {
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  return CellRectInfo(ACol, ARow, info, AVisibleOnly);
}

TRect TTalmeoListe::CellRectInfo(int32_t ACol, int32_t ARow, const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const {
  // CalcCoordFromPoint answers -1, -1 for a point outside the cells, so passing a missed hit on
  // gives an empty rectangle.
  if (ACol == -1 || ARow == -1) return {};
  return BoxRectInfo(ACol, ARow, ACol, ARow, AInfo, AVisibleOnly);
}

TListCoord TTalmeoListe::CalcCoordFromPoint(int32_t AX, int32_t AY, const TListOrqDrawInfo& AInfo) const {
  const int32_t lv = AInfo.EffectiveHorzLineWidth;
  const int32_t lh = AInfo.EffectiveVertLineWidth;
  int32_t colonne = -1;
  if (AX >= 0 && AX <= AInfo.ListBoundaryX) {
    // The walk starts at column 0 in the fixed part and at FTopLeft.X beyond it, as the columns
    // between them are off screen. The line after a cell belongs to that cell: with a width of 100
    // and a line of 1, x = 100 is still column 0 and x = 101 is the next.
    const bool fixe = AX < AInfo.FixedBoundaryX;
    int32_t x = fixe ? 0 : AInfo.FixedBoundaryX;
    const int32_t fin = fixe ? FFixedCols : FColCount;
    for (int32_t c = fixe ? 0 : FTopLeft.X; c < fin && x <= AInfo.ListBoundaryX; ++c) {
      x += GetColWidths(c) + lv;
      if (AX < x) {
        colonne = c;
        break;
      }
    }
  }
  int32_t ligne = -1;
  if (AY >= 0 && AY <= AInfo.ListBoundaryY) {
    const bool titre = AY < AInfo.FixedBoundaryY;
    int32_t y = titre ? 0 : AInfo.FixedBoundaryY;
    const int32_t fin = titre ? FFixedRows : FRowCount;
    for (int32_t r = titre ? 0 : FTopLeft.Y; r < fin && y <= AInfo.ListBoundaryY; ++r) {
      const int32_t h = GetRowHeights(r);
      // A hidden row has no pixel of its own; counting its line would make it answer for a point.
      if (h == 0) continue;
      y += h + lh;
      if (AY < y) {
        ligne = r;
        break;
      }
    }
  }
  // Both parts must be found: a point beside the columns has no cell even when its row is known.
  if (colonne == -1 || ligne == -1) return {-1, -1};
  return {colonne, ligne};
}

TListCoord TTalmeoListe::MouseCoord(int32_t AX, int32_t AY) const {
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  return CalcCoordFromPoint(AX, AY, info);
}

TRect TTalmeoListe::CellRectEcran(int32_t ACol, int32_t ARow, bool AVisibleOnly) const {
  TRect r = CellRect(ACol, ARow, AVisibleOnly);
  const QPoint origine = mapToGlobal(QPoint(0, 0));
  r.Left += origine.x();
  r.Right += origine.x();
  r.Top += origine.y();
  r.Bottom += origine.y();
  return r;
}

int32_t TTalmeoListe::LargeurColonnesVisibles(const TListOrqDrawInfo& AInfo) const {
  // One more than the last whole column, to count the one cut at the edge, but not past the last
  // column of the grid.
  const int32_t fin = std::min(AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete) + 1,
                               FColCount - 1);
  int32_t largeur = AInfo.FixedBoundaryX;
  for (int32_t c = FTopLeft.X; c <= fin; ++c) largeur += GetColWidths(c) + AInfo.EffectiveHorzLineWidth;
  return largeur;
}

int32_t TTalmeoListe::LargeurPremiereColonne() const {
  if (FColCount <= 0 || !FListe->PremiereColonneHorsCadre()) return 0;
  if (FFixedCols == 0 && FTopLeft.X > 0) return 0;
  return GetColWidths(0) + FListLineWidth;
}

void TTalmeoListe::FocusCellule(int32_t ACol, int32_t ARow) {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return;
  // Cliquer takes no cell, so the current cell is set before the call. A cell outside the grid is
  // ignored above.
  FCurrent = {ACol, ARow};
  Cliquer();
}

TypeCadran TTalmeoListe::CadranDuPoint(const QPoint& APoint) const {
  // Reads the geometry stored in FDrawInfo, not a fresh calculation.
  const bool dansX = APoint.x() <= FDrawInfo.ListBoundaryX;
  const bool dansY = APoint.y() <= FDrawInfo.ListBoundaryY;
  if (dansX) return dansY ? TypeCadran::cCentral : TypeCadran::cBottom;
  return dansY ? TypeCadran::cRight : TypeCadran::cFooter;
}

TListCoord TTalmeoListe::TaillePage(const TListOrqDrawInfo& AInfo) const {
  const int32_t col = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete) - FTopLeft.X;
  // The rows count the + 1 that the columns leave out. With the corner at 2 and index 6 the last
  // whole one, a page is 5 rows but 4 columns, so a move across by that amount keeps the last
  // whole column in view. The floor of 1 below makes a page move on even when one cell fills the
  // view.
  const int32_t lig = AInfo.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete) - FTopLeft.Y + 1;
  return {std::max(1, col), std::max(1, lig)};
}

TListCoord TTalmeoListe::CalcMaxTopLeft(const TListCoord& ACell, const TListOrqDrawInfo& AInfo) const {
  const int32_t lv = AInfo.EffectiveHorzLineWidth;
  const int32_t lh = AInfo.EffectiveVertLineWidth;
  TListCoord resultat = ACell;
  // The room across the control without the right columns. The extra line width is there because
  // the last cell needs no line after it.
  int32_t reste = AInfo.ListWidth - (AInfo.CoinFixeDroitX - AInfo.ListBoundaryX) + lv;
  for (int32_t c = ACell.X; c >= FFixedCols; --c) {
    reste -= GetColWidths(c) + lv;
    if (reste < AInfo.FixedBoundaryX) break;
    resultat.X = c;
  }
  resultat.X = std::max(resultat.X, FFixedCols);
  // Going up from ACell, rows are added while they all fit, which gives the first top row that
  // still shows ACell whole. With a height of 400, titles down to 30, rows of 20 with a line of 1
  // and no bottom rows, 401 pixels take 17 rows of 21: for row 99 the top row is 83.
  reste = AInfo.ListHeight - (AInfo.CoinFixeDroitY - AInfo.ListBoundaryY) + lh;
  for (int32_t r = ACell.Y; r >= FFixedRows; --r) {
    const int32_t h = GetRowHeights(r);
    if (h > 0) reste -= h + lh;
    if (reste < AInfo.FixedBoundaryY) break;
    resultat.Y = r;
  }
  // If ACell itself does not fit, it stays the top row; a fixed row is raised to the first
  // scrolling one.
  resultat.Y = std::max(resultat.Y, FFixedRows);
  return resultat;
}

void TTalmeoListe::RendreVisible(TListCoord ACell) {
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  // A fixed cell is in view on its axis already, so it is treated as the first scrolling column or
  // row.
  ACell.X = std::max(ACell.X, FFixedCols);
  ACell.Y = std::max(ACell.Y, FFixedRows);
  const int32_t derniereCol = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  if (ACell.X >= FTopLeft.X && ACell.X <= derniereCol && ACell.Y >= FTopLeft.Y && ACell.Y <= derniereLigne) return;
  const TListCoord maxi = CalcMaxTopLeft(ACell, info);
  // The two axes move apart and by as little as needed: a cell before the view becomes the first
  // one, a cell after it becomes the last whole one, and an axis where it shows already does not
  // move.
  TListCoord nouveau = FTopLeft;
  if (ACell.X < FTopLeft.X)
    nouveau.X = ACell.X;
  else if (ACell.X > derniereCol)
    nouveau.X = maxi.X;
  if (ACell.Y < FTopLeft.Y)
    nouveau.Y = ACell.Y;
  else if (ACell.Y > derniereLigne)
    nouveau.Y = maxi.Y;
  MoveTopLeft(nouveau.X, nouveau.Y);
}

void TTalmeoListe::Restreindre(TListCoord& ACell, int32_t AMinCol, int32_t AMinRow, int32_t AMaxCol,
                               int32_t AMaxRow) {
  // The minimum is applied last, so it wins when the maximum lies below it, as can happen when no
  // scrolling cell exists.
  ACell.X = std::max(std::min(ACell.X, AMaxCol), AMinCol);
  ACell.Y = std::max(std::min(ACell.Y, AMaxRow), AMinRow);
}

void TTalmeoListe::CalcSizingState(int32_t AX, int32_t AY, uint8_t& AState, int32_t& AIndex, int32_t& APos) {
  AState = erNormal;
  AIndex = -1;
  APos = 0;
  const TListOrqDrawInfo& info = FDrawInfo;
  const bool colonnes = FOptions.Contient(TListOption::goColSizing);
  const bool lignes = FOptions.Contient(TListOption::goRowSizing);
  if (!colonnes && !lignes) return;
  const int32_t w = info.EffectiveHorzLineWidth;
  // Bottom of the title rows a column border is grabbed in: the creation row is not one.
  const int32_t basTitres = FOrqOptions.Contient(TOrqOption::AvecCreation)
                                ? LinePosY(std::max(0, FFixedRows - 1), info, false)
                                : info.FixedBoundaryY;
  if (colonnes && AX > 0 && AX < info.ListBoundaryX + w && AY >= 0 && AY < basTitres) {
    // The zone to grab is at least 10 pixels wide, around the line: with a line of 1, e is 4 and
    // the zone runs from 4 pixels before the border to 5 after it.
    const int32_t e = w <= 9 ? (10 - w) / 2 : 0;
    const int32_t largeurZone = std::max(w, 10);
    const bool defilantes = AX > info.FixedBoundaryX;
    const int32_t debut = defilantes ? FTopLeft.X : 0;
    const int32_t fin = defilantes ? FColCount : std::min(FTopLeft.X, FColCount);
    int32_t gauche = defilantes ? info.FixedBoundaryX : 0;
    for (int32_t c = debut; c < fin; ++c) {
      const int32_t bord = gauche + GetColWidths(c);
      int32_t position = -1;
      // A column that runs past the boundary has its border out of sight. It is grabbed at the
      // visible edge instead, on the inner side, and APos is that edge.
      if (bord > info.ListBoundaryX + w) {
        if (AX >= info.ListBoundaryX + w - e && AX <= info.ListBoundaryX + w) position = info.ListBoundaryX;
      } else if (AX >= bord - e && AX < bord + largeurZone - e) {
        position = bord;
      }
      if (position >= 0) {
        // A scrolling column is accepted unless the owner refuses it, a fixed one refused unless
        // the owner accepts it.
        bool accepte = defilantes;
        FListe->SurAutoriserChangerTailleColonne(c, accepte);
        if (accepte) {
          AState = erColSizing;
          AIndex = c;
          APos = position;
        }
        return;
      }
      // The columns after one that reaches past the boundary are out of sight, so the search ends.
      if (bord > info.ListBoundaryX + w) return;
      gauche = bord + w;
    }
    return;
  }
  if (lignes && AY > info.FixedBoundaryY && AX < info.FixedBoundaryX) {
    const int32_t h = info.EffectiveVertLineWidth;
    // Same idea for rows with a zone of at least 7: a line of 1 gives c = 7 and d = 3, from 3
    // pixels above the border to 3 below.
    const int32_t c = h >= 7 ? h : 7;
    const int32_t d = h >= 7 ? 0 : (7 - h) / 2;
    int32_t y0 = info.FixedBoundaryY;
    for (int32_t r = FTopLeft.Y; r < FRowCount; ++r) {
      const int32_t hauteur = GetRowHeights(r);
      const int32_t bord = y0 + hauteur;
      if (bord > info.ListHeight) return;
      if (AY >= bord - d && AY < bord + c - d) {
        AState = erRowSizing;
        AIndex = r;
        APos = bord;
        return;
      }
      // A hidden row has no line under it, so the next border does not shift.
      y0 = bord + (hauteur > 0 ? h : 0);
    }
  }
}

// ---- Extents

void TTalmeoListe::ModifierExtents(TExtents& AExtents, int32_t AIndex, int32_t AAmount, int32_t ADefault) {
  if (AAmount == 0) return;
  const int64_t n = NombreExtents(AExtents);
  if (AIndex < 0 || AIndex > n) throw EInvalidListOperation(TalmeoListe_RS_IndexHorsLimites);
  // Added in 64 bits, so that a huge amount fails the limit test below instead of wrapping round.
  const int64_t nouveau = n + AAmount;
  if (nouveau < 0) throw EInvalidListOperation(TalmeoListe_RS_TropSupprimees);
  if (nouveau > cTailleMaxExtents) throw EInvalidListOperation(TalmeoListe_RS_GrilleTropGrande);
  if (nouveau == 0) {
    AExtents.clear();
    return;
  }
  // One entry more than the sizes, for the count. The fill below resets all the entries from
  // AIndex on, not just the added ones. Growing 3 sizes by 2 at index 3 fills entries 4 and 5,
  // then entry 0 becomes 5.
  AExtents.resize(static_cast<size_t>(nouveau) + 1);
  // A removal from the end leaves no entry at AIndex or above.
  if (AIndex < nouveau) std::fill(AExtents.begin() + 1 + AIndex, AExtents.end(), ADefault);
  AExtents[0] = static_cast<int32_t>(nouveau);
}

void TTalmeoListe::MettreAJourExtents(TExtents& AExtents, int32_t ANewCount, int32_t ADefault) {
  const int32_t n = NombreExtents(AExtents);
  // Changes are made at the end of the table, so the sizes already there stay. On an empty table
  // this creates one full of defaults.
  ModifierExtents(AExtents, n, ANewCount - n, ADefault);
}

void TTalmeoListe::DeplacerExtent(TExtents& AExtents, int32_t AFrom, int32_t ATo) {
  const int32_t n = NombreExtents(AExtents);
  // Both places are entry numbers from 1, since entry 0 is the count. Removing before inserting
  // leaves the size at entry ATo in either direction: sizes 10, 20, 30 moved from 1 to 3 become
  // 20, 30, 10.
  if (n == 0 || AFrom < 1 || ATo < 1 || AFrom > n || ATo > n) return;
  const int32_t valeur = AExtents[AFrom];
  AExtents.erase(AExtents.begin() + AFrom);
  AExtents.insert(AExtents.begin() + ATo, valeur);
}

void TTalmeoListe::ChangerTaille(int32_t ANewColCount, int32_t ANewRowCount, bool) {
  // The cells gathered for a search or statistics described the old rows.
  FCellulesStat.clear();
  if (FListe->EnStatistiques()) FListe->RafraichirStatistiques();
  if (!FInterfaceur) FListe->MettreAJourRecherche(ANewRowCount == FRowCount);
  const int32_t ancienCol = FColCount, ancienRow = FRowCount;
  // The new counts are in place before the tables are resized and the owner is told, so its
  // handlers read the new size. If one of these steps throws, the former counts and table lengths
  // are put back before the exception goes on.
  try {
    FColCount = ANewColCount;
    FRowCount = ANewRowCount;
    if (FFixedCols > ANewColCount) FFixedCols = ANewColCount;
    if (ANewRowCount != ancienRow) FListe->RowCountChanging();
    if (FFixedRows > ANewRowCount) FFixedRows = ANewRowCount;
    if (!FColWidths.empty()) MettreAJourExtents(FColWidths, ANewColCount, FDefaultColWidth);
    if (!FRowHeights.empty()) MettreAJourExtents(FRowHeights, ANewRowCount, FDefaultRowHeight);
    Invalider();
    TailleChangee(ancienCol, ancienRow);
    if (ANewRowCount != ancienRow) {
      FListe->RowCountChanged();
      // Done after RowCountChanged, when the owner knows the new number of rows.
      if (FInterfaceur && FInterfaceur->AvecSelectionParReference()) FInterfaceur->RestaurerSelection();
    }
  } catch (...) {
    FColCount = ancienCol;
    FRowCount = ancienRow;
    if (!FColWidths.empty()) MettreAJourExtents(FColWidths, ancienCol, FDefaultColWidth);
    if (!FRowHeights.empty()) MettreAJourExtents(FRowHeights, ancienRow, FDefaultRowHeight);
    throw;
  }
  Invalider();
}

// ---- Zoom

int32_t TTalmeoListe::TaillePoliceCellule() const {
  // Zoom step 1 is 100 % and adds nothing; each further step is one point: a base size of 9 at
  // step 3 gives 11.
  return TaillePolice(NiveauTaillePolice(), TypeFontName::fontDefault) + FZoom - 1;
}

void TTalmeoListe::MesurerCaractere() {
  const QFontMetrics mesure(PoliceCellule(TaillePoliceCellule()));
  FTailleCaractere = QSize(mesure.horizontalAdvance(QLatin1Char('0')), mesure.height());
}

void TTalmeoListe::CalculerFacteursZoom() {
  const QFontMetrics base(PoliceCellule(TaillePolice(NiveauTaillePolice(), TypeFontName::fontDefault)));
  MesurerCaractere();
  const double hauteur = std::max(1, base.height());
  const double largeur = std::max(1, base.horizontalAdvance(QLatin1Char('0')));
  // The factor follows the measured font and not the step number: a base height of 15 that becomes
  // 18 gives 1.2, and rows grow with their text. The surface factor also multiplies by the ratio
  // of the character widths. The max above keeps the divisors from being 0.
  FFacteurZoom = FTailleCaractere.height() / hauteur;
  FFacteurZoomSurface = FFacteurZoom * FTailleCaractere.width() / largeur;
}

void TTalmeoListe::ReinitialiserZoom(bool ARepeindre) {
  FListe->ActiverBoutonsZoom(false, true);
  // The threshold is measured at 100 % even when the zoom is already there: the first zoom step reads it.
  const bool change = FZoom != 1;
  FZoom = 1;
  MesurerCaractere();
  FFacteurZoom = FFacteurZoomSurface = 1.0;
  // Twice a line of text with its margin: a character height of 14 gives 2 × (2 + 14) = 32.
  FSeuilHauteur = 2 * (cMargeCellule + FTailleCaractere.height());
  if (change && ARepeindre) Invalider();
}

bool TTalmeoListe::ZoomPossible() const { return FZoomAutorise && FListe->ZoomDisponible(); }

void TTalmeoListe::ZoomerDe(int32_t ADelta) {
  if (!ZoomPossible()) return;
  // The drop-down of a cell's combo box would no longer stand under it.
  FermerListeDeroulante();
  if (FZoom == 1) ReinitialiserZoom(false);
  const int32_t pas = std::clamp(FZoom + ADelta, cZoomMin, cZoomMax);
  // Set before the early return, so the buttons are brought up to date even when the step is
  // already at its limit.
  FListe->ActiverBoutonsZoom(pas > cZoomMin, pas < cZoomMax);
  if (pas == FZoom) return;
  FZoom = pas;
  // Measured before Agencer, so that the owner lays out with the new factors.
  CalculerFacteursZoom();
  FListe->Agencer();
  Invalider();
}

// ---- Current cell, scrolling, invalidation, scaling

void TTalmeoListe::SetCurrent(int32_t ACol, int32_t ARow) {
  if (ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < FRowCount) FCurrent = {ACol, ARow};
}

void TTalmeoListe::MoveTopLeft(int32_t ALeft, int32_t ATop) {
  if (TListCoord{ALeft, ATop} == FTopLeft) return;
  const TListCoord ancien = FTopLeft;
  FTopLeft = {ALeft, ATop};
  TopLeftMoved(ancien);
}

void TTalmeoListe::TopLeftMoved(const TListCoord& AOld) {
  // FTopLeft has its new value already when this is called; a handler that needs the former corner
  // must take it from AOld.
  TopLeftChanging(AOld, FTopLeft);
  Invalider();
  TopLeftChanged();
  // The frame of an edited cell, and the editor over it, follow the scroll; its span is read from the painted
  // cells, painted again first for the new position.
  if (FCadreActif) {
    DessinerListe();
    EncadrerCellule(FCelluleEncadree);
  }
}

void TTalmeoListe::Invalider() {
  // Nothing is lost inside a bracket, as FinMiseAJour ends with a call to this method.
  if (FMiseAJour) return;
  PreparerMatrice();
  // The paint uses the back image, so update() alone could show the old one again.
  FImageValide = false;
  update();
  for (QWidget* enfant : findChildren<QWidget*>()) enfant->update();
}

void TTalmeoListe::ChangeScale(int32_t AM, int32_t AD, bool) {
  DebutMiseAJour();
  try {
    // With goRowSizing on, the row heights are left as they are and just the widths below are
    // dealt with.
    if (!FOptions.Contient(TListOption::goRowSizing)) {
      ReinitialiserZoom(false);
      // Without a table the count is 0 and the loop does nothing: scaling the default height is
      // enough. SetRowHeights is cheap here because the bracket postpones its effects.
      for (int32_t i = 0; i < NombreExtents(FRowHeights); ++i)
        SetRowHeights(i, MulDivGrille(FRowHeights[i + 1], AM, AD));
      FDefaultRowHeight = MulDivGrille(FDefaultRowHeight, AM, AD);
      FHauteurTitre = MulDivGrille(FHauteurTitre, AM, AD);
      FHauteurTitreGroupe = MulDivGrille(FHauteurTitreGroupe, AM, AD);
      FEcartRupture = MulDivGrille(FEcartRupture, AM, AD);
      FChangementsDifferes |= cdHauteurs;
    }
    if (FOptions.Contient(TListOption::goColSizing)) {
      for (size_t i = 0; i < FColonnesAffichees.size() && static_cast<int32_t>(i) < FColCount; ++i) {
        const TAbstractInfoColonneBase* colonne = FColonnesAffichees[i];
        // Columns for which LargeurLuePersistance is true keep their width; the others go back to
        // their own default width for the density instead of being multiplied, which avoids piling
        // up roundings.
        if (colonne && !colonne->LargeurLuePersistance())
          SetColWidths(static_cast<int32_t>(i), colonne->LargeurDefaultAuDPI());
      }
    } else {
      for (int32_t i = 0; i < NombreExtents(FColWidths); ++i)
        FColWidths[i + 1] = MulDivGrille(FColWidths[i + 1], AM, AD);
      FDefaultColWidth = MulDivGrille(FDefaultColWidth, AM, AD);
      FChangementsDifferes |= cdLargeurs;
    }
  } catch (...) {
    // The bracket must be closed on failure too, otherwise Invalider would do nothing from then
    // on.
    FinMiseAJour();
    throw;
  }
  FinMiseAJour();
}

void TTalmeoListe::VerifierPPI(int32_t APPI) {
  if (APPI <= 0 || APPI == FPPI) return;
  const int32_t ancien = FPPI;
  // Stored before the scaling, so that sizes computed during it use the new density. Going from 96
  // to 144, a height of 20 becomes 20 × 144 / 96 = 30. An unchanged density is refused above, as
  // scaling works on the sizes already scaled.
  FPPI = APPI;
  ChangeScale(APPI, ancien, true);
}

// ---- Colours

void TTalmeoListe::AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu) {
  FJeuCouleurs = AJeu;
  // Not editable alternate 1 and 2, fixed, plain; alternate 1 and 2, fixed, plain; deactivated.
  static constexpr uint32_t cClair[9] = {0xE2E2E2, 0xEDEDED, 0xE2E2E2, 0xEDEDED, 0xF8F8F8,
                                         0xFFFFFF, 0xE2E2E2, 0xFFFFFF, 0x949494};
  static constexpr uint32_t cSombre[9] = {0x4B4B4B, 0x6B6E77, 0x4B4B4B, 0x6B6E77, 0x9C9C9C,
                                          0x000000, 0x4B4B4B, 0x000000, 0xC5C5C5};
  const uint32_t* valeurs = EstThemeSombre() ? cSombre : cClair;
  for (size_t i = 0; i < FCouleursEtats.size(); ++i) FCouleursEtats[i] = CouleurRGB(valeurs[i]);
  // The callback gets the array itself and may change the colours in place. It has to run at each
  // change of colour set, because the loop above has just overwritten what it did before.
  if (SurAjusterCouleurs) SurAjusterCouleurs(FCouleursEtats);
  DeriverCouleursNiveaux();
  Invalider();
}

void TTalmeoListe::DeriverCouleursNiveaux() {
  const TJeuxCouleurs& j = FJeuCouleurs;
  const TColor gris1 = CouleurRGB(0xD9DBDC), gris2 = CouleurRGB(0xE2E2E2);
  // Few levels share the light colour; deeper lists start darker and fade to the greys.
  FCouleursNiveaux[0] = {j.CouleurClaire, j.CouleurClaire, j.CouleurClaire, j.CouleurClaire, j.CouleurClaire};
  FCouleursNiveaux[1] = {j.CouleurMoyen, j.CouleurClaire, gris1, gris2, gris2};
  FCouleursNiveaux[2] = {j.CouleurFoncee, j.CouleurMoyen, j.CouleurClaire, gris1, gris2};
  FCouleursTotaux[static_cast<size_t>(TypeTotalStyle::tsDarkTotal)] = {
      CouleurRGB(0x6B6E77), CouleurRGB(0x4B4B4B), CouleurRGB(0x6B6E77), clWhite};
  FCouleursTotaux[static_cast<size_t>(TypeTotalStyle::tsLightTotal)] = {gris2, gris2, CouleurRGB(0xEDEDED), clBlack};
  FCouleursTotaux[static_cast<size_t>(TypeTotalStyle::tsAverage)] = {gris2, gris2, CouleurRGB(0xEDEDED), clBlack};
}

bool TTalmeoListe::NiveauNonTerminal(int32_t ALevel, int32_t ALevelMax) {
  // True while deeper levels remain below, and also when ALevelMax is 0 or negative.
  return ALevelMax - ALevel > 0 || ALevelMax <= 0;
}

TColor TTalmeoListe::CouleurFondNiveau(TListOrqDrawState AEtats, int32_t ALevel, int32_t ALevelMax) const {
  if (AEtats.Contient(TOrqDrawState::gdSelected)) return CouleurSelection();
  // -1 asks for the list's own number of levels.
  if (ALevelMax == -1) ALevelMax = FListe->NombreNiveaux();
  // The deepest level is not a total: it is painted as an ordinary cell that cannot be edited.
  if (!NiveauNonTerminal(ALevel, ALevelMax)) return CouleurFondCellule(AEtats += TOrqDrawState::gdNotEditable);
  // Up to 2 levels use band 0, up to 5 band 1 and more band 2; levels past the fifth share the
  // last colour. Level 2 of 4 gives band 1, entry 1, which is CouleurClaire.
  const size_t bande = ALevelMax <= 2 ? 0 : ALevelMax <= 5 ? 1 : 2;
  const size_t niveau = static_cast<size_t>(std::clamp(ALevel, 1, 5) - 1);
  return FCouleursNiveaux[bande][niveau];
}

TColor TTalmeoListe::CouleurTexteNiveau(TListOrqDrawState AEtats, int32_t ALevel, int32_t ALevelMax) const {
  if (AEtats.Contient(TOrqDrawState::gdSelected)) return clHighlightText;
  // The text colour is drawn from the background actually used, so a new colour set needs no
  // separate table for texts.
  return CouleurTexteLisible(CouleurFondNiveau(AEtats, ALevel, ALevelMax));
}

void TTalmeoListe::CouleursTotal(TColor& AFond, TColor& ATexte, TListOrqDrawState AEtats,
                                 TypeTotalStyle AStyle) const {
  if (AEtats.Contient(TOrqDrawState::gdSelected)) {
    AFond = CouleurSelection();
    ATexte = clHighlightText;
    return;
  }
  const TCouleursTotal& c = FCouleursTotaux[static_cast<size_t>(AStyle)];
  AFond = AEtats.Contient(TOrqDrawState::gdAlternate1)   ? c.Alterne1
          : AEtats.Contient(TOrqDrawState::gdAlternate2) ? c.Alterne2
                                                          : c.Fond;
  ATexte = c.Texte;
}

TColor TTalmeoListe::CouleurBoutonCumul(bool ASurligne) const {
  return ASurligne ? FJeuCouleurs.CouleurFoncee : CouleurRGB(0x4B4B4B);
}

// ---- Custom edit of a cell

void TTalmeoListe::TerminerEditionCustom() {
  FEditionCustom = false;
  FCelluleEditionCustom = {-1, -1};
  FRectEditionCustom = {};
  FRectEdition = {};
  FEditionCreation = false;
  FControleSurEditionCustom = false;
}

void TTalmeoListe::DemarrerEditionCustom(const TListCoord& ACell) {
  FEditionCustom = true;
  FCelluleEditionCustom = ACell;
  TRect rect = RectEditionCellule(ACell.X, ACell.Y, 0);
  // The owner may change the rectangle before it is stored, so both fields below hold the adjusted
  // one.
  FListe->SurEditCustomRect(ACell.X, ACell.Y, rect);
  FRectEditionCustom = rect;
  FRectEdition = rect;
  Invalider();
}

void TTalmeoListe::EditerCelluleCustom(const TListCoord& ACell) {
  if (FEditionCustom) TerminerEditionCustom();
  // Scrolled into view before the edit starts, because the edit rectangle is taken from the place
  // of the cell on the screen. An edit still open has been closed by then.
  RendreVisible(ACell);
  DemarrerEditionCustom(ACell);
}

TRect TTalmeoListe::RectCarreCellule(const TRect& ARect, int32_t AMarge) const {
  if (AMarge <= 0) return ARect;
  const int32_t taille = HauteurPictoLigne();
  const int32_t hauteur = ARect.Bottom - ARect.Top;
  // With room for both margins the square stands AMarge below the top, otherwise it is centred.
  // For a size of 20 and a margin of 2, a cell of 30 puts it 2 pixels down and a cell of 22 puts
  // it (22 - 20) / 2 = 1 pixel down.
  const int32_t haut = hauteur >= taille + 2 * AMarge ? ARect.Top + AMarge : ARect.Top + (hauteur - taille) / 2;
  return TRect{ARect.Left + AMarge, haut, ARect.Right - AMarge, haut + taille};
}

TRect TTalmeoListe::RectangleSaisieCustom(const TRect& ARect) {
  // During a custom edit the stored rectangle answers and ARect is not used; the flag notes that a
  // control now stands over the edited cell. An empty stored rectangle falls back to the cell
  // under ARect.
  if (FEditionCustom && !RectVide(FRectEditionCustom)) {
    FControleSurEditionCustom = true;
    return RectCarreCellule(FRectEditionCustom, MargeCellule());
  }
  return RectEditionCelluleAuPoint(ARect);
}

TColor TTalmeoListe::CouleurContraste() const {
  return EstThemeSombre() ? FJeuCouleurs.CouleurClaire : FJeuCouleurs.CouleurFoncee;
}

// ---- Window messages

void TTalmeoListe::SuivreEcran() {
  // The former screen is let go first, or a change of its density would still rescale the grid
  // after it has moved away.
  QObject::disconnect(FConnexionEcran);
  if (QScreen* ecran = screen())
    FConnexionEcran = QObject::connect(ecran, &QScreen::logicalDotsPerInchChanged, this,
                                       [this](qreal APPI) { VerifierPPI(qRound(APPI)); });
}

void TTalmeoListe::PosterMessage(int32_t AMessage) {
  // Queued, so the column is fitted after the current event is over. With the grid as context, Qt
  // drops the call if the grid is destroyed in between. Other messages are ignored.
  if (AMessage == MSG_AJUSTER_COLONNE)
    QMetaObject::invokeMethod(this, [this] { AjusterLargeurColonne(); }, Qt::QueuedConnection);
}

bool TTalmeoListe::event(QEvent* AEvent) {
  if (AEvent->type() == TEvenementGlissement::Type())
    return TraiterEvenementGlissement(static_cast<TEvenementGlissement*>(AEvent));
  switch (AEvent->type()) {
    case QEvent::ShortcutOverride: {
      // The arrow keys move in the grid: no shortcut takes them.
      const int touche = static_cast<QKeyEvent*>(AEvent)->key();
      if (touche == Qt::Key_Left || touche == Qt::Key_Right || touche == Qt::Key_Up || touche == Qt::Key_Down) {
        // Accepting this event makes Qt send the key as an ordinary key press instead of firing
        // the shortcut.
        AEvent->accept();
        return true;
      }
      break;
    }
    case QEvent::ToolTip: return TraiterHint(static_cast<QHelpEvent*>(AEvent));
    // The panel's transient message goes at every press; a double click on a title border fits the column.
    case QEvent::MouseButtonPress: FermerMessageTemporaire(); break;
    case QEvent::MouseButtonDblClick:
      if (DoubleClicBordure(static_cast<QMouseEvent*>(AEvent)->position().toPoint())) {
        FSansRelaisMouseUp = true;
        return true;
      }
      break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
      ControleChange(static_cast<QChildEvent*>(AEvent)->child(), AEvent->type() == QEvent::ChildAdded);
      break;
    case QEvent::ScreenChangeInternal:
      SuivreEcran();
      // Moving to another screen does not change that screen's density, so no signal comes: the
      // value is read and compared here. VerifierPPI does nothing if it is the same.
      if (screen()) VerifierPPI(qRound(screen()->logicalDotsPerInchY()));
      break;
    default: break;
  }
  return QWidget::event(AEvent);
}

bool TTalmeoListe::TraiterHint(QHelpEvent* AEvent) {
  const QPoint point = AEvent->pos();
  bool delaiInchange = false;
  // The first source with a text wins: HTML documents, drawn controls, hint zones, the cell, then
  // FSourcesHint in order. When HintCelluleAuPoint sets delaiInchange its answer is final, even if
  // empty: the other sources and the trace are skipped and the delay is not touched.
  QString texte = HintHtmlAuPoint(point);
  if (texte.isEmpty()) {
    texte = HintControleDessine(point, CadranDuPoint(point));
    if (!texte.isEmpty()) texte = TexteHintHtml(texte, InitialiserCouleurs(), {});
  }
  if (texte.isEmpty()) texte = HintZoneAuPoint(point);
  if (texte.isEmpty()) texte = HintCelluleAuPoint(point, delaiInchange);
  for (size_t i = 0; texte.isEmpty() && !delaiInchange && i < FSourcesHint.size(); ++i)
    texte = FSourcesHint[i](point);
  if (FTraceActive && !delaiInchange) {
    texte = AjouterProceduresPeinture(point, texte);
    AjouterInfosDebugHint(texte, texte, point.x(), point.y());
  }
  FDernierHint = texte;
  if (!delaiInchange) FDelaiReaffichageHint = texte.isEmpty() ? 0 : 400;
  // The application's hint window, as every other control: it draws rich texts and stays on the screen.
  if (texte.isEmpty()) {
    THintManager::Application().CacherHint(this);
    AEvent->ignore();
  } else {
    THintManager::Application().MontrerHint(this, texte, AEvent->globalPos());
  }
  return true;
}

QString TTalmeoListe::HintHtmlAuPoint(const QPoint& APoint) const {
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    THtmlContent* noeud = nullptr;
    // From the node hit, the search climbs to the nearest parent with a title. A document that is
    // hit but has no title ends the search with an empty text; only documents that are not hit are
    // passed over.
    if (!document->HitTest(APoint.x(), APoint.y(), noeud) || !noeud) continue;
    while (noeud && noeud->Title().isEmpty()) noeud = noeud->Parent();
    if (!noeud) return {};
    const auto* lien = dynamic_cast<const THtmlInLine*>(noeud);
    if (lien && lien->InLineType() == TypeHtmlInLine::hiA && !lien->URL().isEmpty()) {
      // The target of a link, underlined in the link colour.
      static constexpr TColor cCouleurLien = 13783572;
      return MarquerTexteHtml(HtmlSpanStyle(EchapperHtml(lien->URL()), TFontStyles{TFontStyle::fsUnderline},
                                            InitialiserCouleursAvec(cCouleurLien, TypeFontColorStyle::fcsFont)),
                              0);
    }
    return noeud->Title();
  }
  return {};
}

QString TTalmeoListe::AjouterProceduresPeinture(const QPoint& APoint, const QString& AHint) {
  TMetaInfosCell* meta = MetaInfosCelluleAuPoint(APoint, CadranDuPoint(APoint));
  // Refused during a paint, because the code below swaps the canvas that the paint is using.
  if (!meta || FDessinEnCours) return AHint;
  // The cell is painted once more, on an image of its own, while the trace lists its procedures.
  FListe->SurAvancer(meta->FPositionCell);
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QStringList procedures;
  {
    TCanvasPeintre canvas(image);
    // The current canvas is kept and put back after the extra paint, since the replacement is a
    // local object that goes with this block. The cell's record is copied and restored too, as
    // painting receives it by reference and may change it.
    ICanvas* ancien = FCanvasBitmap;
    FCanvasBitmap = &canvas;
    const TMetaInfosCell copie = *meta;
    PeindreCelluleMeta(FStructPaint.FDrawInfo, *meta);
    *meta = copie;
    FCanvasBitmap = ancien;
    procedures = FTracePeinture;
  }
  if (procedures.isEmpty()) return AHint;
  int32_t largeur = 0;
  QString html = EstTexteHtml(AHint) ? ExtraireTexteHtml(AHint, largeur, 0) + QStringLiteral("<br/>")
                                     : QStringLiteral("<p>%1</p>").arg(AHint);
  html += QStringLiteral("<b><u>Liste des proc peinture</b></u><ol>");
  for (const QString& nom : procedures) html += QStringLiteral("<li>%1</li>").arg(nom);
  html += QStringLiteral("</ol>");
  return MarquerTexteHtml(html, 0);
}

QString TTalmeoListe::HintZoneAuPoint(const QPoint& APoint) const {
  QString trouve;
  // Read backwards, so the zone added last is met first. Its text is kept while the loop goes on,
  // in case a picture also covers the point. The right side is limited to the control, so a wide
  // zone does not answer outside it.
  for (auto zone = FZonesHint.rbegin(); zone != FZonesHint.rend(); ++zone) {
    TRect r = zone->FRect;
    r.Right = std::min(r.Right, width());
    if (APoint.x() < r.Left || APoint.x() >= r.Right || APoint.y() < r.Top || APoint.y() >= r.Bottom) continue;
    // A picture's hint wins over the text hint of the cell it stands in.
    if (zone->FPicto) return zone->FTexte;
    if (trouve.isEmpty()) trouve = zone->FTexte;
  }
  return trouve;
}

QString TTalmeoListe::HintCelluleAuPoint(const QPoint& APoint, bool& AFin) {
  AFin = false;
  const TypeCadran cadran = CadranDuPoint(APoint);
  if (const TMetaInfosCell* meta = MetaInfosCelluleAuPoint(APoint, cadran)) {
    const TypeInfoCumul& cumul = meta->FInfosCumul;
    const int32_t row = meta->FPositionCell.Y;
    QString texte;
    // The buttons belong to total rows of the scrolling part, hence the tests on the quadrant, on
    // the row and on a level above the deepest.
    if (cadran == TypeCadran::cCentral && row >= FFixedRows && row < FRowCount && cumul.Initialized &&
        cumul.FLevel < cumul.FLevelMax) {
      const int32_t bouton = BoutonCumulSousX(cumul, APoint.x());
      if (bouton >= 0 && FListe->SurBoutonCumulHint(meta->FNumeroArticle, bouton, texte)) {
        AFin = true;
        return texte;
      }
    }
    if (cadran == TypeCadran::cBottom && meta->FInfoCol) {
      AFin = true;
      // The bottom rows are numbered after the last grid row: with 100 rows, row 101 is bottom row
      // 1. AFin is set even if the hint is empty, so no other source is asked.
      return meta->FInfoCol->HintFixedBottomRow(row - FRowCount);
    }
  }
  QString texte;
  // Depends on the order of the state values: the owner is asked in the normal state and in those
  // placed after erColMoving.
  if (FEtatGrille == erNormal || FEtatGrille > erColMoving) FListe->DonnerHintCellule(APoint, texte);
  return texte;
}

void TTalmeoListe::wheelEvent(QWheelEvent* AEvent) {
  // An open drop-down of a cell's combo box scrolls its items, not the rows.
  if (RelayerMoletteListeDeroulante(AEvent)) return;
  const int32_t delta = AEvent->angleDelta().y();
  if (FCadreActif || delta == 0) {
    // An ignored wheel event goes on to the parent, which may scroll the page. This covers a
    // framed cell under edit and a purely horizontal wheel.
    AEvent->ignore();
    return;
  }
  if (AEvent->modifiers() & Qt::ControlModifier) {
    ZoomerDe(delta < 0 ? -1 : 1);
    AEvent->accept();
    return;
  }
  if (!FListe->DefilementPermis()) {
    AEvent->ignore();
    return;
  }
  TListOrqDrawInfo info;
  CalcDrawInfo(info);
  if (delta < 0) {
    // The corner that shows the last row whole at the bottom. The wheel stops there rather than
    // letting the last row climb to the top; it moves one row per event whatever the size of
    // delta.
    const TListCoord maxi = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    if (FTopLeft.Y < maxi.Y) MoveTopLeft(FTopLeft.X, FTopLeft.Y + 1);
  } else if (FTopLeft.Y > FFixedRows) {
    MoveTopLeft(FTopLeft.X, FTopLeft.Y - 1);
  }
  AEvent->accept();
}

void TTalmeoListe::mouseMoveEvent(QMouseEvent* AEvent) {
  // A move taken as a drag ends here: neither the hover nor the ordinary mouse handling sees it.
  if (GlisserDepuisMouvement(AEvent)) return;
  SurvolerControle(AEvent->position().toPoint(), AEvent);
  DeplacerSouris(AEvent);
  QWidget::mouseMoveEvent(AEvent);
}

void TTalmeoListe::focusInEvent(QFocusEvent* AEvent) {
  QWidget::focusInEvent(AEvent);
  Invalider();
}

void TTalmeoListe::focusOutEvent(QFocusEvent* AEvent) {
  QWidget::focusOutEvent(AEvent);
  Invalider();
}

void TTalmeoListe::enterEvent(QEnterEvent* AEvent) {
  QWidget::enterEvent(AEvent);
  FListe->MouseEnter();
}

void TTalmeoListe::leaveEvent(QEvent* AEvent) {
  QWidget::leaveEvent(AEvent);
  // A point outside the grid, so that the control under the mouse until now is no longer hovered.
  SurvolerControle(QPoint(-1, -1), nullptr);
  FListe->MouseLeave();
}

void TTalmeoListe::contextMenuEvent(QContextMenuEvent* AEvent) {
  if (!FPopupMenu) {
    QWidget::contextMenuEvent(AEvent);
    return;
  }
  AEvent->accept();
  // From the keyboard there is no clicked cell: -1, -1 makes MenuContextuel place the menu by the
  // selection.
  MenuContextuel(AEvent->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : AEvent->pos());
}

void TTalmeoListe::SetPopupMenu(TQzPopupMenu* AMenu) { FPopupMenu = AMenu; }

bool TTalmeoListe::MenuContextuel(QPoint APoint, TQzPopupMenu* AMenu) {
  if (!AMenu) AMenu = FPopupMenu;
  if (!AMenu) return false;
  const bool cellules = FOptions.Contient(TListOption::goCellSelect);
  // Without a usable point, the menu hangs from the lower right corner of the first selected cell
  // or row; with nothing selected it does not open.
  if (APoint == QPoint(-1, -1) || !rect().contains(APoint)) {
    TListCoord ancre;
    if (cellules && !FCellulesSelectionnees.empty())
      ancre = FCellulesSelectionnees.front();
    else if (!cellules && !FLignesSelectionnees.empty())
      ancre = {0, FFixedRows - 1 + FLignesSelectionnees.front()};
    else
      return false;
    const TRect r = CellRect(ancre.X, ancre.Y, true);
    APoint = QPoint(r.Right, r.Bottom);
  } else {
    const TListCoord cellule = MouseCoord(APoint.x(), APoint.y());
    // With a point, the menu opens over a selected cell or row alone. The row is turned into a
    // 1-based number first: with 2 fixed rows, grid row 2 is number 1.
    const bool choisie =
        cellules ? FCellulesSelectionnees.Contient(cellule)
                 : cellule.Y >= FFixedRows && LigneSelectionnee(cellule.Y - FFixedRows + 1);
    if (!choisie) return false;
  }
  // Stored before OnInitBeforePopup is called, so its handler can already read the point.
  FDernierPointMenu = APoint;
  if (!AMenu->AutoPopup) return false;
  // Its items made as it opens (OnInitBeforePopup, where a page builds its own); a menu left without items shows
  // nothing.
  const QPointer<TQzPopupMenu> menu(AMenu);
  // The handler may delete the menu, so the pointer is tested again before the items are counted.
  if (menu->OnInitBeforePopup) menu->OnInitBeforePopup(menu);
  if (!menu || menu->actions().isEmpty()) return false;
  menu->popup(mapToGlobal(APoint));
  return true;
}
