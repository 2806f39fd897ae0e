#pragma once
// TTalmeoListe: the owner-drawn grid of every list panel. It keeps its own geometry (column widths, row heights,
// fixed title rows and left columns, scroll position), paints from a back image and asks its owner panel and the
// bound display table for everything else. The grid is virtual: every geometry walk starts at the top-left cell
// and stops at the client's edge, so its cost follows the visible rows, never the row count.
//
// Column widths and row heights are extent arrays: element 0 is the count, elements 1..count the sizes of
// columns (rows) 0..count - 1; an empty array means every entry has the default size.

#include "CommunProduits/Affichage/Controles/CommandesDebug.h"
#include "CommunProduits/Affichage/Saisies/I_SaisieCustomEdition.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Listes/Grille/MetaInfosCellule.h"
#include "Listes/Grille/SelectionCellulesGrille.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TableInfoColonne.h"
#include "Listes/Grille/TypesListeTalmeo.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/ParseurListe.h"
#include "Listes/I_InterfaceurListe.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TAbstractInfoColonneBase;
struct TValeurCellule;
struct IPersistanceColonnes;
class TCanvasExportCSV;
struct TColorsArray;
enum class TModeExport : uint8_t;
class TGestionControlesListe;
class THtmlContent;
class THtmlDocument;
class THtmlBlock;
class THtmlInLine;
class QHelpEvent;
class QMenu;
class TQzPopupMenu;
class TTalmeoListe;

ORQ_TEXTE(TalmeoListe_RS_IndexHorsLimites, "Index de grille hors limites")
ORQ_TEXTE(TalmeoListe_RS_TropSupprimees, "Trop de lignes ou colonnes supprimées")
ORQ_TEXTE(TalmeoListe_RS_GrilleTropGrande, "Grille trop grande pour l'opération")
ORQ_TEXTE(TalmeoListe_RS_IndiceHorsLimites, "Indice de grille hors limites")
ORQ_TEXTE(QzSkinListe_RS_ErrorLong, "Erreur")
ORQ_TEXTE(QzSkinListe_RS_ErrorShort, "X")
ORQ_TEXTE(QzSkinListe_RS_ParametresHint, "Ouvrir les paramètres")
ORQ_TEXTE(QzSkinListe_RS_PopupHint, "Afficher les options")
ORQ_TEXTE(QzSkinListe_RS_ClipboardCountOk, "La sélection a été copiée dans le presse-papiers")
ORQ_TEXTE(QzSkinListe_RS_ClipboardCumul, "Les lignes ont été copiées dans le presse-papiers")
ORQ_TEXTE(QzSkinListe_RS_ClipboardList, "La liste a été copiée dans le presse-papiers")

// The answer of the panel's indexing event, asked before each exported cell: its text (when not empty) is an
// extra item before the cell's own, replaces the cell, or ends the row there.
enum class TypeIndexation : uint8_t { idxAjouter, idxRemplacerCellule, idxRemplacerLigne };

// The panel's hint of a cell painted without text: the column counted from 1, the data row counted from 1, the
// column's name and a width the hint may ask to add.
using TSurAccederHintListe = std::function<QString(QObject* ASender, int32_t AColonne, int32_t ALigne,
                                                   const QString& ANomCol, int32_t& ALargeurSup)>;

// The panel that owns a grid: its relays and the requests that guard editing. Every request allows the action
// unless the panel answers otherwise; every relay does nothing unless the panel overrides it.
class TProprietaireTalmeoListe {
 public:
  virtual ~TProprietaireTalmeoListe() = default;

  // Requests.
  virtual bool SurRequeteCreation(const TListCoord&) { return true; }
  virtual bool SurRequeteModification(const TListCoord&) { return true; }
  virtual bool SurRequeteSuppression(const TListCoord&) { return true; }
  virtual bool SurRequeteDeplacement(const TListCoord&) { return true; }
  virtual bool SurRequeteSelection(const TListCoord&) { return true; }
  virtual void SurAutoriserChangerTailleColonne(int32_t, bool&) {}
  // Owner events that may change the data.
  virtual void SurCreation() {}
  virtual void SurModification() {}
  virtual void SurSuppression() {}

  // Notifications.
  virtual void PreTopLeftChanged(const TListCoord&, const TListCoord&) {}
  // Updates the scroll bars, then raises OnTopLeftChanged.
  virtual void TopLeftChanged() {}
  virtual void RowCountChanging() {}
  virtual void RowCountChanged() {}
  virtual void RowHeightsChanged() {}
  virtual void InterfaceurChange() {}
  virtual void AfficherBoutonDebug(bool) {}
  // Refreshes what depends on the data (its statistics).
  virtual void RafraichirDonnees() {}
  virtual void Agencer() {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

  // Hints: the hint of a level button (False while the panel has no such event), the cell hint of the panel.
  virtual bool SurBoutonCumulHint(uint32_t /*AArticle*/, int32_t /*ABouton*/, QString& /*AHint*/) { return false; }
  virtual void DonnerHintCellule(const QPoint& /*APoint*/, QString& /*AHint*/) {}
  // The rectangle of a cell's custom edit, which the panel may change.
  virtual void SurEditCustomRect(int32_t /*ACol*/, int32_t /*ARow*/, TRect& /*ARect*/) {}
  // In-place editing: the move (columns, rows) to the next cell after an edit ended by AToucheFinale; False
  // when the panel has no such event and the grid's default applies.
  virtual bool SurContinuerEdition(const TListCoord& /*ACellule*/, TypeToucheDeValidation /*AToucheFinale*/,
                                   TListCoord& /*AOffsetSuivant*/) {
    return false;
  }
  virtual void SurTerminerEdition() {}
  // Whether another creation row is entered after the one just finished.
  virtual bool SurTerminerCreation() { return true; }
  // After an edit: the panel refreshes its state (buttons, labels) and repaints its fixed parts.
  virtual void RafraichirEtat() {}
  virtual void RepeindreParties() {}
  // The grid was clicked (the list's OnClick).
  virtual void Click() {}
  // Before a press is routed (the list's OnSelectKind, then OnBeforeMouseDown).
  virtual void AvantMouseDown(const QPoint&) {}
  // Raised last by every press on the grid (the list's OnMouseDown), and by a release ending a click.
  virtual void DoMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) {}
  virtual void DoMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) {}
  // A left click on the title of the grid column ACol: the panel's sort request.
  virtual void ClicTitreTri(int32_t /*ACol*/, const QPoint& /*APoint*/) {}
  // A left click on the title of a fixed right column, by the column's name.
  virtual void ClicTitreTriNom(const QString& /*ANom*/, const QPoint& /*APoint*/) {}
  // The pointer moved over the grid (the list's OnMouseMove), before the hover feedback.
  virtual void DoMouseMove(Qt::KeyboardModifiers, const QPoint&) {}
  // Hover feedback: the kind of highlight of a cell (the list's OnSelectKind may change it), a highlight's
  // rectangle (the list's OnSelectCustomRect may change or empty it), whether a title may preview its sort (the
  // list's SurAutoriserTri), the name of the column whose title spans X (fixed right columns included).
  virtual void SurGenreSurvol(const TListCoord&, TypeCellSelectKind&) {}
  virtual void SurRectSelection(const TListCoord&, TypeCellSelectKind, TypeSelectRectDrawing, TRect&) {}
  virtual bool AutoriserTriTitre(int32_t /*AX*/, int32_t /*AY*/, const QString& /*ANom*/) { return true; }
  virtual QString NomColonneTitreEnX(int32_t /*AX*/) { return {}; }
  // Whether a column's title may be resized (the title hover frames it then).
  virtual bool ColonneRedimensionnable(int32_t /*ACol*/) { return false; }
  // A column or row dragged from AFrom may go to ATo (both kinds of move ask it).
  virtual bool DeplacementColonnePermis(int32_t /*AFrom*/, int32_t /*ATo*/) { return true; }
  virtual void RowMoved(int32_t /*AFrom*/, int32_t /*ATo*/) {}
  // Releases: a link of an HTML cell about to open (the list's OnHtmlBeforeBrowse; False opens nothing), the
  // nodes under a release that opened nothing (OnHtmlNodeMouseUp), a drawn control clicked in a cell
  // (OnDrawControlClick), a level button clicked (OnBoutonCumulClick; False when the list has no such event).
  virtual bool SurHtmlAvantNavigation(const TListCoord&, const QString& /*ALien*/) { return true; }
  virtual void SurHtmlNoeudMouseUp(const TListCoord&, const std::vector<THtmlBlock*>&,
                                   const std::vector<THtmlInLine*>&) {}
  // The pointer moves over the nodes of an HTML cell that are not a link (OnHtmlNodeMouseMove).
  virtual void SurHtmlNoeudSurvol(const TListCoord&, const std::vector<THtmlBlock*>&,
                                  const std::vector<THtmlInLine*>&) {}
  virtual void SurClicControleCellule(TDrawControl*, uint32_t /*AArticle*/, int32_t /*ACol*/) {}
  virtual bool SurBoutonCumulClick(uint32_t /*AArticle*/, TypeBoutonCumul, const TRect&) { return false; }
  // The cell of the fixed bottom rows (ABas) or of the fixed right columns under a point, with the column and row
  // its column's procedures take; nullptr for none.
  virtual const TMetaInfosCell* CelluleZoneFixeEn(const QPoint&, bool /*ABas*/, int32_t& /*ACol*/,
                                                  int32_t& /*ARow*/) {
    return nullptr;
  }

  // Measures, exports and copies of the grid. The panel's width event may give a column's width (ALargeur > 0)
  // or refuse any (False). Its indexing event is asked before each exported cell.
  virtual bool SurCalculLargeurColonne(int32_t /*ACol*/, int32_t& /*ALargeur*/) { return true; }
  virtual TypeIndexation SurIndexationLigne(int32_t /*ACol*/, int32_t /*ALigne*/, QString& /*ATexte*/) {
    return TypeIndexation::idxAjouter;
  }
  // The wait indicator of the walks over every row: the start, each row, the end.
  virtual void DebutOperationLongue() {}
  virtual void AfficherSablier(double /*APremier*/, double /*ADernier*/, double /*ACourant*/) {}
  virtual void MasquerSablier() {}
  // The panel's transient message (the copies' confirmation).
  virtual void AfficherMessageTemporaire(const QString& /*ATexte*/, int32_t /*ADuree*/) {}
  virtual bool MessageTemporaireVisible() { return false; }
  virtual void MasquerMessageTemporaire() {}
  // The width the panel leaves to the grid's columns; negative for the grid's own width.
  virtual int32_t LargeurDisponibleColonnes() { return -1; }
  // How many footer cells the fixed right column AIndex has.
  virtual int32_t NombreCellulesPiedFixeDroite(int32_t /*AIndex*/) { return 0; }

  // Search box.
  virtual bool RechercheActive() { return false; }
  virtual bool RechercheAffichee() { return false; }
  virtual void FermerRecherche(bool) {}
  virtual bool RechercheVideAffichee() { return false; }
  // The rows changed under an open search: it runs again once the list has its rows.
  virtual void RelancerRechercheDifferee() {}
  // The grid's counts change without a display table: the search box follows.
  virtual void MettreAJourRecherche(bool /*AMemeNombreLignes*/) {}
  // A data row hidden by the search results.
  virtual bool LigneMasqueeParRecherche(int32_t) { return false; }

  // Zoom and scrolling.
  virtual bool ZoomDisponible() { return true; }
  virtual void ActiverBoutonsZoom(bool /*AMoins*/, bool /*APlus*/) {}
  virtual bool DefilementPermis() { return true; }

  // Layout the panel owns: its fixed right columns and fixed bottom rows, in its order.
  virtual std::vector<int32_t> LargeursColonnesFixesDroite() { return {}; }
  virtual std::vector<int32_t> HauteursLignesFixesBas() { return {}; }
  // How many leading grid columns the title cell of the fixed bottom rows covers; 0 for no title cell.
  virtual int32_t DecalageColonnesFixedBottom() { return 0; }
  virtual bool EnStatistiques() { return false; }
  virtual void RafraichirStatistiques() {}
  virtual int32_t NombreTris() { return 0; }
  virtual bool AvecGroupesColonnes() { return false; }
  // The panel lets the title rows take the standard title height.
  virtual bool HauteursTitresPermises() { return true; }
  // The first column is kept outside the panel's frame.
  virtual bool PremiereColonneHorsCadre() { return false; }
  // The column (grid index) and direction (+1, -1) of a sort level 1..NombreTris; -1 for no column.
  virtual int32_t ColonneTri(int32_t /*ANiveau*/) { return -1; }
  // The sort level's column among the panel's fixed right columns (their index); -1 when it is none of them.
  virtual int32_t ColonneTriFixeDroite(int32_t /*ANiveau*/) { return -1; }
  virtual int32_t SensTri(int32_t /*ANiveau*/) { return 1; }
  // Relayed after each painted cell (the panel's OnDrawCell).
  virtual void SurDessinerCellule(int32_t /*ACol*/, int32_t /*ARow*/, const TRect& /*ARect*/, TListOrqDrawState) {}
  // The panel's data cursor while the grid paints: saved, placed on the first painted data row, moved to each
  // following one, given back.
  virtual void SurSauverPointeurs() {}
  virtual void SurAccederAuPremier(const TListCoord& /*ACellule*/) {}
  virtual void SurAvancer(const TListCoord& /*ACellule*/) {}
  virtual void SurRestaurerPointeurs() {}
  // The column descriptions of the fixed right columns, in the order of LargeursColonnesFixesDroite.
  virtual TAbstractInfoColonneBase* ColonneFixeDroite(int32_t /*AIndex*/) { return nullptr; }
  // The panel does not want the creation row drawn by the grid.
  virtual bool SansLigneCreation() { return false; }
  // Columns: one width copied back from the grid (creation number), then all of them; a title dragged from one
  // grid column to another; a column hidden (the sort cursors follow).
  virtual void SurTailleColonneChangee(int32_t /*ANumero*/) {}
  // The user let go of a column border he dragged: the column (grid index) has its new width.
  virtual void FinRedimensionColonne(int32_t /*ACol*/) {}
  virtual void ColWidthsChanged() {}
  virtual void ColumnMoved(int32_t /*AFrom*/, int32_t /*ATo*/) {}
  virtual void RafraichirCurseursTri() {}
  // Saved with the columns: an integer of the screen's own, the number of grouping levels and the current one.
  virtual int32_t ValeurUtilisateurColonnes() { return 0; }
  virtual int32_t NombreNiveaux() { return 0; }
  virtual int32_t NiveauCourant() { return 0; }
  // After an expansion: the panel's buttons follow the rows, then its deployment event.
  virtual void MettreAJourBoutonsListe() {}
  virtual void SurDeploiementLignes(bool /*ADeployer*/) {}

  // ---- Selection and keyboard
  // After each change of the selection (info labels, the list's selection event).
  virtual void DoSelection() {}
  // A Shift extension changed the selection.
  virtual void SurRequeteSelectionBloc() {}
  // A Shift extension by keyboard starts.
  virtual void SelectionEnCours() {}
  // The list may switch between row and cell selection for the cell about to be selected.
  virtual void AppliquerGenreSelection(const TListCoord&) {}
  // How a cell is selected when every cell is (ctkCol and ctkCell take it).
  virtual TypeCellSelectKind GenreSelectionCellule(const TListCoord&) { return TypeCellSelectKind::ctkCell; }
  // The list's OnKeyDown, which may change the key, then its own reactions (Escape closes its search box).
  virtual void DoKeyDown(int& /*AKey*/, Qt::KeyboardModifiers /*AShift*/) {}
  // The list's own parser: the data row (from 1) of a typed text, negative for none; nothing without one.
  virtual std::optional<int32_t> SurParseur(const QString& /*ATexte*/) { return std::nullopt; }
  // The list does not let the grid search its sorted column by itself.
  virtual bool SansParseurAutomatique() { return false; }

  // ---- Row drag and drop
  // The caption of a drag from a cell (empty: the grid's own), whether the drag may start (the panel may replace
  // the drag object), the answer to each hover (action, acceptance, drop rectangle and line), the drops.
  virtual QString SurTitreGlissement(int32_t /*ACol*/, int32_t /*ARow*/) { return {}; }
  virtual bool SurCreationGlissement(const TListCoord& /*AOrigine*/, std::unique_ptr<TDragControlTalmeo>& /*ADrag*/) {
    return true;
  }
  virtual void SurInfosGlissement(TDragControlTalmeo* /*ADrag*/, TDragState /*AEtat*/,
                                  const TListCoord& /*AOrigine*/, const TListCoord& /*ACible*/) {}
  virtual void SurInfosDepot(TDragControlTalmeo* /*ADrag*/, TDropTargetInfo /*ACible*/,
                             const TListCoord& /*AOrigine*/, const TListCoord& /*ACible*/) {}
  // The end of a drag the grid started: the control that took it (none when none did), in grid coordinates.
  virtual void SurFinGlissement(QWidget* /*ACible*/, const QPoint& /*APoint*/) {}
};

// A hint zone registered while painting: a glyph's or a shape's hint over the rectangle it was drawn in.
struct TypeDrawHint {
  bool FPicto = false;
  QString FTexte;
  TRect FRect;
};

// What a picture procedure placed: the text and picture rectangles, whether text and picture together did not
// fit (for a title: whether the full title did not fit) and, for a title, whether even the title used does not.
struct TypeZonesCellule {
  TRect RectTexte;
  TRect RectImage;
  bool TropEtroit = false;
  bool TitreTropLarge = false;
};

// Where a grid keeps its column settings: the writer of the settings (none: nothing is saved), the order of
// the column names saved last, and what was saved of a column the grid creates again from its name.
class TReglagesColonnesGrille {
 public:
  virtual ~TReglagesColonnesGrille() = default;
  virtual IPtr<IPersistanceColonnes> Ecrivain() = 0;
  virtual QStringList OrdreSauve() = 0;
  virtual bool EditableSauve(const QString& ANom) = 0;
  virtual int32_t LargeurImpressionSauvee(const QString& ANom) = 0;
};

// Creates the column of a saved name the grid does not have; none when it cannot.
using TInstanciateurColonnes = std::function<std::unique_ptr<TAbstractInfoColonneBase>(
    const QString& ANom, TReglagesColonnesGrille* AReglages, TTalmeoListe& AGrille)>;

// How a cell hint is looked for: a source answers the hint at a client point, or an empty text.
using TSourceHintListe = std::function<QString(const QPoint& APoint)>;

using TExtents = std::vector<int32_t>;

class TTalmeoListe : public QWidget,
                     public IHoteEditionCellule,
                     public IHoteDrawControl,
                     public ICommandesDebug,
                     public IInfoDebug {
 public:
  enum : uint8_t { erNormal = 0, erRowSizing = 1, erColSizing = 2, erRowMoving = 3, erColMoving = 4,
                   erSelecting = 5 };
  enum : uint8_t { cdLargeurs = 1, cdHauteurs = 2, cdColonnes = 4 };
  // The private message that fits the width of the column being sized.
  static constexpr int32_t MSG_AJUSTER_COLONNE = 0x2400;
  static constexpr int32_t cZoomMin = 1, cZoomMax = 6;
  static constexpr int32_t cTailleMaxExtents = 134217725;

  explicit TTalmeoListe(TProprietaireTalmeoListe* AListe, QWidget* AParent = nullptr);
  ~TTalmeoListe() override;

  TProprietaireTalmeoListe* Liste() const { return FListe; }

  // Binding to the display table.
  void SetInterfaceur(IPtr<IInterfaceurListe> AInterfaceur);
  IPtr<IInterfaceurListe> Interfaceur() const { return FInterfaceur; }
  IPtr<ISelectionManagerListe> SelectionManager() const;
  IPtr<ISaisieCustomEdition> SaisieCustomEdition() const;

  // Owner requests.
  bool PeutCreer(const TListCoord& ACell);
  bool PeutModifier(const TListCoord& ACell);
  bool PeutSupprimer(const TListCoord& ACell);
  bool PeutDeplacer(const TListCoord& ACell);
  bool EstLigneCreation(const TRect& ARect) const;
  bool PeutSelectionner(const TListCoord& ACell, bool AVerifierColonne);
  // A grouping row of the row: true, with whether its options let it be selected.
  bool LigneCumulSelectionnable(int32_t ARow, bool& ASelectionnable);
  void SupprimerSelection();

  // Virtual operations.
  virtual void ZoomerDe(int32_t ADelta);
  virtual bool EstEditable() const;
  virtual void DoCreation();
  virtual void DoModification();
  virtual void DoSuppression();
  virtual bool AccepteTouche(int AKey, Qt::KeyboardModifiers AShift);
  // The click handling of the mouse; its Part gives it its body.
  virtual void Cliquer() {}
  // Fits the width of the column whose title border was double-clicked.
  virtual void AjusterLargeurColonne() { AjusterLargeurColonne(FColonneAAjuster, true); }

  // Properties.
  int32_t ColCount() const { return FColCount; }
  int32_t RowCount() const { return FRowCount; }
  int32_t FixedCols() const { return FFixedCols; }
  int32_t FixedRows() const { return FFixedRows; }
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  int32_t DefaultMinColWidth() const { return FDefaultMinColWidth; }
  int32_t ListLineWidth() const { return FListLineWidth; }
  TListOptions Options() const { return FOptions; }
  TOrqOptions OrqOptions() const { return FOrqOptions; }
  TListCoord Current() const { return FCurrent; }
  TListCoord TopLeft() const { return FTopLeft; }
  int32_t LeftCol() const { return FTopLeft.X; }
  int32_t TopRow() const { return FTopLeft.Y; }
  int32_t Zoom() const { return FZoom; }
  double FacteurZoom() const { return FFacteurZoom; }
  double FacteurZoomSurface() const { return FFacteurZoomSurface; }
  int32_t SeuilHauteur() const { return FSeuilHauteur; }
  int32_t HauteurTitre() const { return FHauteurTitre; }
  int32_t HauteurTitreGroupe() const { return FHauteurTitreGroupe; }
  int32_t EcartRupture() const { return FEcartRupture; }
  bool DessinSuspendu() const { return FDessinSuspendu; }
  bool MiseAJourEnCours() const { return FMiseAJour; }
  uint8_t NiveauTaille() const { return FNiveauTaille; }
  const TExtents& Largeurs() const { return FColWidths; }
  const TExtents& Hauteurs() const { return FRowHeights; }
  const QImage& Bitmap() const { return FBitmap; }
  // The device pixels per pixel the back image is painted at: the screen's (Qt's scale factor), or the one
  // given (0: the screen's again). Titles, cells and lines are painted at it, never painted small and
  // stretched.
  qreal RatioPixels() const;
  void DefinirRatioPixels(qreal ARatio);

  // The cell edit's host.
  TRect RectEdition() const override { return FRectEdition; }
  bool EditionLigneCreation() const override { return FEditionCreation; }
  QWidget* ControleHote() const override { return const_cast<TTalmeoListe*>(this); }
  void DebutEditionTexte() override;
  void FinEditionTexte(bool AValidee, TypeToucheDeValidation AToucheFinale) override;
  // A text editor is open over one of the grid's cells (the lists wait for it to end before they start another
  // edit).
  bool EditionTexteEnCours() const { return FEditionsTexte > 0; }
  // The last text edit over the grid was validated by a key (Return, or the key its filter gave as validating),
  // not by a click elsewhere; false while none ended.
  bool DerniereEditionValideeParTouche() const { return FValideeParTouche; }
  void DefinirEdition(const TRect& ARect, bool ALigneCreation) {
    FRectEdition = ARect;
    FEditionCreation = ALigneCreation;
  }

  void SetColCount(int32_t AValeur);
  void SetRowCount(int32_t AValeur);
  void SetFixedCols(int32_t AValeur);
  void SetFixedRows(int32_t AValeur);
  void SetGridLineWidth(int32_t AValeur);
  void SetLeftCol(int32_t AValeur);
  void SetTopRow(int32_t AValeur);
  void SetOptions(TListOptions AValeur);
  void SetOrqOptions(TOrqOptions AValeur);
  void SetNiveauTaille(uint8_t AValeur);
  void SetZoomAutorise(bool AValeur) { FZoomAutorise = AValeur; }
  int32_t GetColWidths(int32_t AIndex) const;
  void SetColWidths(int32_t AIndex, int32_t ALargeur);
  int32_t GetHauteurLigneBrute(int32_t AIndex) const;
  int32_t GetRowHeights(int32_t AIndex) const;
  void SetRowHeights(int32_t AIndex, int32_t AHauteur);
  void SetDefaultColWidth(int32_t AValeur);
  void SetDefaultRowHeight(int32_t AValeur);
  void SetDefaultMinColWidth(int32_t AValeur);

  // Update bracket, not nested: a second opening is ignored, the first closing runs the pending works.
  void DebutMiseAJour();
  void FinMiseAJour();
  void BeginUpdate() { DebutMiseAJour(); }
  void EndUpdate() { FinMiseAJour(); }

  // Row metrics of the user's size level.
  int32_t HauteurLigneBase() const;
  int32_t HauteurLigneTitreBase() const { return std::min(22, HauteurLigneBase()); }
  int32_t HauteurPictoLigne() const;
  int32_t MargePicto(int32_t AGenre) const;
  int32_t TaillePicto(int32_t AGenre) const { return HauteurPictoLigne() - 2 * MargePicto(AGenre); }
  TRect RectPicto(const TRect& ACellRect, int32_t AGenre) const;
  bool HauteursTitresStandard() const;
  // The cell offset to the next cell to edit after an edit ended by AKey.
  void OffsetCelluleSuivante(TypeToucheDeValidation AKey, TListCoord& AOffset) const;

  // Geometry.
  // True when the fixed columns are cut by the control's edge.
  bool CalcFixedInfo(TListOrqDrawInfo& AInfo, int32_t AWidth) const;
  void CalcDrawInfoXY(TListOrqDrawInfo& AInfo, int32_t AWidth, int32_t AHeight, int32_t AMode) const;
  void CalcDrawInfo(TListOrqDrawInfo& AInfo) const { CalcDrawInfoXY(AInfo, width(), height(), 2); }
  int32_t LinePosX(int32_t ACol, const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const;
  int32_t LinePosY(int32_t ARow, const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const;
  TRect BoxRectInfo(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, const TListOrqDrawInfo& AInfo,
                    bool AVisibleOnly) const;
  TRect BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool AVisibleOnly) const;
  TRect CellRect(int32_t ACol, int32_t ARow, bool AVisibleOnly = true) const;
  TRect CellRectInfo(int32_t ACol, int32_t ARow, const TListOrqDrawInfo& AInfo, bool AVisibleOnly) const;
  TListCoord CalcCoordFromPoint(int32_t AX, int32_t AY, const TListOrqDrawInfo& AInfo) const;
  TListCoord MouseCoord(int32_t AX, int32_t AY) const;
  // CellRect in global coordinates.
  TRect CellRectEcran(int32_t ACol, int32_t ARow, bool AVisibleOnly = true) const;
  int32_t LargeurColonnesVisibles(const TListOrqDrawInfo& AInfo) const;
  int32_t LargeurPremiereColonne() const;
  // Makes the cell current (when it is in the grid) and runs the click handling.
  void FocusCellule(int32_t ACol, int32_t ARow);
  TypeCadran CadranDuPoint(const QPoint& APoint) const;
  TListCoord TaillePage(const TListOrqDrawInfo& AInfo) const;
  TListCoord CalcMaxTopLeft(const TListCoord& ACell, const TListOrqDrawInfo& AInfo) const;
  void RendreVisible(TListCoord ACell);
  static void Restreindre(TListCoord& ACell, int32_t AMinCol, int32_t AMinRow, int32_t AMaxCol, int32_t AMaxRow);
  void CalcSizingState(int32_t AX, int32_t AY, uint8_t& AState, int32_t& AIndex, int32_t& APos);
  // The draw information of the last computation (the panel's layout or the last paint).
  const TListOrqDrawInfo& DrawInfo() const { return FDrawInfo; }
  void MettreAJourDrawInfo() { CalcDrawInfo(FDrawInfo); }

  // Extent arrays.
  static void ModifierExtents(TExtents& AExtents, int32_t AIndex, int32_t AAmount, int32_t ADefault);
  static void MettreAJourExtents(TExtents& AExtents, int32_t ANewCount, int32_t ADefault);
  static void DeplacerExtent(TExtents& AExtents, int32_t AFrom, int32_t ATo);
  void ChangerTaille(int32_t ANewColCount, int32_t ANewRowCount, bool AGarderSelection);

  // Zoom.
  int32_t TaillePoliceCellule() const;
  void MesurerCaractere();
  void CalculerFacteursZoom();
  void ReinitialiserZoom(bool ARepeindre);
  bool ZoomPossible() const;

  // Current cell, scrolling, invalidation, scaling.
  void SetCurrent(int32_t ACol, int32_t ARow);
  void MoveTopLeft(int32_t ALeft, int32_t ATop);
  void TopLeftMoved(const TListCoord& AOld);
  // Repaints, grid and children, unless an update bracket is open.
  void Invalider();
  void ChangeScale(int32_t AM, int32_t AD, bool AIsDpiChange);
  // Compares the widget's screen resolution with the last one known; a change rescales the grid.
  void VerifierPPI(int32_t APPI);
  int32_t PPI() const { return FPPI; }

  // Colours: a copy of the list's colour set and the cell backgrounds by draw state of the current theme.
  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }
  const TCouleursEtatsCellule& CouleursEtats() const { return FCouleursEtats; }
  // Lets the owner change the backgrounds by draw state each time a colour set is applied.
  std::function<void(TCouleursEtatsCellule&)> SurAjusterCouleurs;
  TColor CouleurSelonEtatCellule(TGridDrawState AEtats) const { return CouleurSelonEtat(AEtats, FCouleursEtats); }
  // The edit frame, hover frames and sort arrows: the set's dark colour, its light one in the dark theme.
  TColor CouleurContraste() const;
  TColor CouleurFond() const { return FCouleurFond; }
  void SetCouleurFond(TColor ACouleur) {
    FCouleurFond = ACouleur;
    Invalider();
  }
  TColor CouleurLignes() const { return FCouleurLignes; }
  // Grouping levels: a level row above the deepest level; its background (ALevelMax -1: the list's level
  // count) and readable text; the deepest level looks like a row that cannot be edited.
  static bool NiveauNonTerminal(int32_t ALevel, int32_t ALevelMax);
  TColor CouleurFondNiveau(TListOrqDrawState AEtats, int32_t ALevel, int32_t ALevelMax) const;
  TColor CouleurTexteNiveau(TListOrqDrawState AEtats, int32_t ALevel, int32_t ALevelMax) const;
  void CouleursTotal(TColor& AFond, TColor& ATexte, TListOrqDrawState AEtats, TypeTotalStyle AStyle) const;
  // The glyph of a level button, highlighted or not.
  TColor CouleurBoutonCumul(bool ASurligne) const;

  // ---- Painting procedures: each paints one kind of cell into ARect of the current canvas and answers the
  // rectangle it used. On the capture canvas they record what they would paint instead.

  // Sizes designed at 96 dpi, at the screen's resolution and the grid's zoom (rounded half to even).
  int32_t EchelleGrille(int32_t AValeur) const;
  int32_t EchelleZoom(int32_t AValeur) const;
  int32_t MargeCellule() const { return EchelleGrille(4); }
  int32_t EspaceElements() const { return EchelleGrille(2); }
  int32_t Echelle3() const { return EchelleGrille(3); }
  // The parity state of a grid row: the first data row is gdAlternate1.
  TListOrqDrawState AjouterAlternance(int32_t ARow, TListOrqDrawState AEtats) const;

  // The canvas painted on: the capture canvas while cells are measured or exported, else the print canvas,
  // else the back image's canvas of the paint in progress.
  ICanvas* GetCanvasDessin() const;
  // The canvas of the paint in progress, else the grid's own for measures.
  ICanvas& CanvasMesures() { return CanvasCourantOuMesure(); }
  // The grid's own canvas for measures, which lives as long as the grid.
  ICanvas& CanvasDeMesure();
  bool CanvasSansHandle() const { return FCanvasCapture != nullptr; }
  TCanvasExportCSV* CanvasCapture() const { return FCanvasCapture; }
  void SetCanvasCapture(TCanvasExportCSV* ACanvas) { FCanvasCapture = ACanvas; }
  void SetCanvasImpression(ICanvas* ACanvas) { FCanvasImpression = ACanvas; }
  void SetCanvasBitmap(ICanvas* ACanvas) { FCanvasBitmap = ACanvas; }
  bool EnImpression() const { return FCanvasImpression != nullptr; }

  // The words of the panel's search, highlighted in the cells.
  void SetMotsRecherche(const QStringList& AMots) { FMotsRecherche = AMots; }
  const QStringList& MotsRecherche() const { return FMotsRecherche; }

  // The trace of the painting procedures: the outermost procedure of each call, while it is on.
  void SetTracePeinture(bool AActive) { FTraceActive = AActive; }
  const QStringList& TracePeinture() const { return FTracePeinture; }
  void ViderTracePeinture() { FTracePeinture.clear(); }

  // Hint zones of the pictures painted since the start of the paint.
  const std::vector<TypeDrawHint>& ZonesHint() const { return FZonesHint; }
  void AjouterZoneHint(const QString& ATexte, const TRect& ARect, bool APicto);
  void AjouterZoneHintPicto(const TypeInfoChar& AInfoChar, const TRect& ARect);
  void AjouterZoneHintForme(const TShapeInfos& AShape, const TRect& ARect);

  // Colours of the cells.
  TColor CouleurSelection() const;
  TColor CouleurFondCellule(TListOrqDrawState AEtats) const;
  TColor CouleurTexteCellule(TListOrqDrawState AEtats, TColor ACouleur) const;
  TColor CouleurFondTitre() const;
  TColor CouleurTexteTitre() const;
  // The data font and the title font of the grid, at its zoom.
  void AppliquerPoliceCellule(ICanvas& ACanvas) const;
  void AppliquerPoliceTitre(ICanvas& ACanvas) const;

  TRect DessinerTexteCellule(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                             int32_t ADecalage, TAlignment AHAlign, TVerticalAlignment AVAlign,
                             TFontStyles AStylePolice, uint8_t AOptions);
  TRect FillStdCell(const TRect& ARect, TListOrqDrawState AEtats);
  TRect DrawStdCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                    TAlignment AHAlign = TAlignment::taLeftJustify, TFontStyles AStylePolice = {},
                    TColor ACouleurPolice = clNone, TBrushStyle AStyleBrosse = TBrushStyle::bsSolid,
                    TVerticalAlignment AVAlign = TVerticalAlignment::taVerticalCenter, int32_t AMarge = -1);
  TRect DrawFixedCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, TAlignment AHAlign,
                      TFontStyles AStylePolice, TColor ACouleurPolice, TBrushStyle AStyleBrosse,
                      TVerticalAlignment AVAlign);
  TRect DessinerCelluleSaisie(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                              TColor ACouleurLigne, TAlignment AHAlign, TColor ACouleurPolice,
                              TFontStyles AStylePolice);
  TRect DrawShadeCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, TAlignment AHAlign,
                      TFontStyles AStylePolice, int32_t AMarge = -1);
  TypeZonesCellule DrawPicShadeCell(const TRect& ARect, const QImage* AGraphic, TAlignment APicHAlign,
                                    TVerticalAlignment APicVAlign, TListOrqDrawState AEtats, const QString& ATexte,
                                    TAlignment ATxtHAlign, TFontStyles AStylePolice, int32_t AMarge = -1);
  TRect DrawDeactivatedCell(const TRect& ARect);
  // The check picture of a state, the small one with APetit; none for no check or a picture that is missing.
  static const QImage* ImageCoche(TypeCocheSelec ACoche, bool APetit);
  TRect DrawStdCoche(const TRect& ARect, TypeCocheSelec ACoche, bool APetit);
  TRect DrawStdCocheTitle(const TRect& ARect, TypeCocheSelec ACoche);
  TypeZonesCellule DrawPicCell(const TRect& ARect, const QImage* AGraphic, TListOrqDrawState AEtats,
                               TAlignment APicHAlign, TVerticalAlignment APicVAlign, const QString& ATexte,
                               TAlignment ATxtHAlign, TFontStyles AStylePolice, TColor ACouleurPolice,
                               TBrushStyle AStyleBrosse);
  TypeZonesCellule DrawVornFontCell(const TRect& ARect, const TypeInfoChar& AInfoChar, TListOrqDrawState AEtats,
                                    TAlignment APicHAlign, TVerticalAlignment APicVAlign, const QString& ATexte,
                                    TAlignment ATxtHAlign, TFontStyles AStylePolice, TColor ACouleurPolice,
                                    TBrushStyle AStyleBrosse);
  TypeZonesCellule DrawShapeCell(const TRect& ARect, const TShapeInfos& AShape, TListOrqDrawState AEtats,
                                 TAlignment APicHAlign, TVerticalAlignment APicVAlign, const QString& ATexte,
                                 TAlignment ATxtHAlign, TFontStyles AStylePolice, TColor ACouleurPolice,
                                 TBrushStyle AStyleBrosse);
  TRect DrawVornFontType(const TRect& ARect, const TypeInfoChar& AInfoChar, TListOrqDrawState AEtats,
                         TAlignment AHAlign, TVerticalAlignment AVAlign, TColor ACouleurFond = clNone);
  TRect DrawShapeText(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, TypeCharShape AForme,
                      const TCtrlColors& ACouleurs, TypePerimetre APerimetre, TAlignment AHAlign,
                      TVerticalAlignment AVAlign);
  TRect DrawShapeVornFont(const TRect& ARect, const TypeInfoChar& AInfoChar, const TShapeInfos& AShape,
                          TListOrqDrawState AEtats, TAlignment AHAlign, TVerticalAlignment AVAlign);
  // Grouping and total cells (TalmeoListeCumuls.cpp): a grouping row in its level's colour, a total in its style's.
  TRect DrawStdCumul(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, int32_t ALevel,
                     int32_t ALevelMax, TAlignment AHAlign, TFontStyles AStylePolice, TColor ACouleurPolice);
  TypeZonesCellule DrawPicCumul(const TRect& ARect, const QImage* AGraphic, TAlignment APicHAlign,
                                TVerticalAlignment APicVAlign, TListOrqDrawState AEtats, const QString& ATexte,
                                int32_t ALevel, int32_t ALevelMax, TAlignment ATxtHAlign);
  TRect DrawEditableCumul(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, TAlignment AHAlign,
                          int32_t ALevel, int32_t ALevelMax, TFontStyles AStylePolice);
  TypeZonesCellule DrawPicEditableCumul(const TRect& ARect, const QImage* AGraphic, TAlignment APicHAlign,
                                        TVerticalAlignment APicVAlign, TListOrqDrawState AEtats,
                                        const QString& ATexte, int32_t ALevel, int32_t ALevelMax,
                                        TAlignment ATxtHAlign, TFontStyles AStylePolice);
  TRect DrawTotalCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, TAlignment AHAlign,
                      TypeTotalStyle AStyleTotal, TFontStyles AStylePolice, TColor ACouleurPolice,
                      TVerticalAlignment AVAlign = TVerticalAlignment::taVerticalCenter);
  TRect DrawEditableTotalCell(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats,
                              TAlignment AHAlign, TypeTotalStyle AStyleTotal, TFontStyles AStylePolice,
                              TColor ACouleurPolice);
  // A cell of a row with grouping levels, painted as its level's look asks (TalmeoListeCumuls.cpp).
  void PeindreCelluleCumul(const TListOrqDrawInfo& AInfo, TMetaInfosCell& AMeta);
  void PeindreCelluleNiveau(const TRect& ARect, const TypeInfoCumul& ACumul, TypeInfosCell& AInfosCell,
                            TListOrqDrawState AEtats);
  // A cell of the total look filled with its total background; False for any other cell.
  bool RemplirSelonLookTotal(const TypeInfosCell& AInfosCell, const TRect& ARect, TListOrqDrawState AEtats);
  // On the capture canvas, records ATexte at ARect's left + ADecalage and answers True with ARes its box (the cell
  // itself for a plain text capture, which measures nothing).
  bool EcrireTexteCapture(const TRect& ARect, TRect& ARes, int32_t ADecalage, const QString& ATexte,
                          TFontStyles AStylePolice, TColor ACouleurPolice, TColor ACouleurFond);

  // Title cells.
  TRect DrawTitleExt(const TRect& ARect, const QString& ATexte, TColor ACouleurCadre, TAlignment AHAlign,
                     TVerticalAlignment AVAlign, bool APersonnalise, TColor ACouleurPolice, TColor ACouleurFond,
                     TFontStyles AStylePolice);
  TRect DrawTitle(const TRect& ARect, const QString& ATexte, const QString& ATexteCourt, bool APersonnalise = false,
                  TColor ACouleurCadre = clNone, TColor ACouleurPolice = clNone, TColor ACouleurFond = clNone,
                  TFontStyles AStylePolice = {});
  TypeZonesCellule DrawPicTitle(const TRect& ARect, const QImage* AImage, TPicTextPosition APosition,
                                const QString& ATexte, const QString& ATexteCourt);
  TypeZonesCellule DrawVornFontTitle(const TRect& ARect, const TypeInfoChar& AInfoChar, TPicTextPosition APosition,
                                     const QString& ATexte, const QString& ATexteCourt);
  TypeZonesCellule DrawShapeTitle(const TRect& ARect, const TShapeInfos& AShape, TPicTextPosition APosition,
                                  const QString& ATexte, const QString& ATexteCourt);
  // Measuring widths for the column sizing (the capture canvas in its size mode).
  bool MesureTailles() const;

  // ---- Capture of painted cells (TalmeoListeCapture.cpp). While a capture is open its canvas stands for the
  // grid's: the painting procedures record texts, HTML and pictures in it instead of drawing. One at a time.
  TCanvasExportCSV* DebuterCapture(TModeExport AMode);
  void TerminerCapture();
  void PreparerCelluleCapture(const TRect& ARect);
  void EtendreRectCapture(const TRect& ARect);
  int32_t LargeurCapture() const;
  const QImage* GraphiqueCapture() const;
  QString TexteCapture() const;
  bool CaptureTaille() const;
  bool CaptureInfosCellule() const;
  // The title hint of a column for a title cell painted without text.
  using TTitreHintCapture = std::function<QString(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow)>;
  // The export text of a cell painted on the open capture. Painted without text, the cell takes, when the caller
  // gives hints, AHintTitres (or the column's title hint) on a title row, ASurAccederHint then AHintTitres on a
  // data row; still empty, its column is noted once in ANoterColonne.
  QString TexteCelluleCapture(int32_t ACol, int32_t ARow, const TListOrqDrawInfo& ADrawInfo, TMetaInfosCell& AMeta,
                              QObject* AContexte, const TTitreHintCapture& AHintTitres,
                              const TSurAccederHintListe& ASurAccederHint, std::vector<int32_t>* ANoterColonne);
  // The width column ACol needs, 0 when refused or outside the grid; set as its width with AAppliquer.
  int32_t AjusterLargeurColonne(int32_t ACol, bool AAppliquer);
  int32_t LimitesLargeurColonne(int32_t ACol, int32_t ALargeur);
  // The descriptions of every cell of a column, title rows included (AMode 1: texts and HTML collected).
  void CollecterInfosColonne(int32_t ACol, int32_t AMode);
  const QList<TypeInfosCell>& InfosColonneCollectees() const { return FInfosColonneCollectees; }
  // ATexte to the clipboard and AMessage shown by the panel for a moment; nothing for an empty text.
  void CopierDansPressePapiers(const QString& ATexte, const QString& AMessage);
  void FermerMessageTemporaire();

  // ---- Export as lines of delimited items (TalmeoListeExport.cpp). ANiveau -1 for every row, else the rows of
  // that level in FInfosLignes. With APressePapiers the text goes to the clipboard and nothing is returned.
  QStringList ExporterCSV(QChar ADelimiteur, QObject* ASender, const TSurAccederHintListe& ASurAccederHint,
                          int32_t ANiveau, bool ASelectionSeule, bool APressePapiers);
  // One description per grid row from row 0, whose Level filters an export by level; may be shorter.
  QList<TypeInfosCell> FInfosLignes;

  // ---- Hints as HTML at the grid's font size (TalmeoListeHints.cpp)
  QString TexteHintHtml(const QString& ATexte, const TColorsArray& ACouleurs, TFontStyles AStyles) const;
  QString TexteHintHtmlLargeur(const QString& AHtml, const TColorsArray& ACouleurs, TFontStyles AStyles,
                               int32_t ALargeur) const;
  // AHint followed by the developer's table of the facts of the cell under (X, Y).
  void AjouterInfosDebugHint(QString& AResultat, const QString& AHint, int32_t X, int32_t Y);
  QString TexteElementsInfos(const QList<TElementInfo>& AElements) const;

  // ---- Services to the panel (TalmeoListeCapture.cpp)
  QStringList GetNomsColonnesAffichees() const;
  // The grid holds child windows other than the drop-down list of its in-cell combo boxes.
  bool AvecFenetresEnfants() const { return FAvecFenetresEnfants; }
  void ControleChange(QObject* AControle, bool AInsertion);
  void SetListeDeroulanteCombos(QWidget* AListe) { FListeDeroulanteCombos = AListe; }
  // The fixed bottom cells of a column join its measured width; ALargeurDisponible bounds an applied width.
  void LargeurFixedBottom(const TListOrqDrawInfo& ADrawInfo, TAbstractInfoColonneBase* AColonne, int32_t ACol,
                          int32_t& ALargeurMax, int32_t& ALargeurDisponible);
  void TailleChangee(int32_t AAncienColCount, int32_t AAncienRowCount);

  // HTML cells.
  TRect DrawStdHTML(const TRect& ARect, const QString& ATexte, TListOrqDrawState AEtats, bool AFondTransparent);
  TRect DrawStdHTMLCache(const TRect& ARect, THtmlDocument* ADoc, TListOrqDrawState AEtats,
                         THtmlContent* ANoeudSelectionne, bool AFondTransparent);
  // AMode 0 the shared document, 1 a document of the cell's owner, 2 the search words of a text.
  TRect PeindreHtmlCellule(const TRect& ARect, THtmlDocument* ADoc, TListOrqDrawState AEtats,
                           THtmlContent* ANoeudSelectionne, int32_t AMode, bool AFondTransparent);
  THtmlDocument* DefinirHtmlPartage(const QString& ATexte);
  THtmlDocument* HtmlPartage() const { return FHtmlPartage.get(); }
  void PreparerDocumentHtml(THtmlDocument* ADoc);
  bool HauteurTexteHtml(int32_t ALargeur, const QString& AHtml, int32_t& AHauteur);
  int32_t HauteurHtml(int32_t ALargeur, const QString& AHtml);
  int32_t HauteurTexte(int32_t ALargeur, const QString& ATexte, TFontStyles AStylePolice);
  int32_t HauteurAvecMarges(int32_t AHauteur) const;
  // The documents of the cells' owners painted since the start of the paint.
  const std::vector<THtmlDocument*>& DocumentsHtmlPeints() const { return FDocumentsHtmlPeints; }
  void ViderDocumentsHtmlPeints();
  // Layouts of the shared document done so far (a cached cell is painted again without one).
  int32_t NombreMisesEnPageHtml() const { return FNombreMisesEnPageHtml; }

  // ---- Paint pass and paint structure

  // Painting stages: 0 before painting, 1 once the back image is filled, 2 after; ADefaut False skips.
  using TSurEtapePeinture = std::function<void(TTalmeoListe* ASender, int32_t AEtape, bool& ADefaut)>;
  TSurEtapePeinture OnPaintStage;
  // Told while a column's edge is dragged, after the sizing feedback is drawn: the column and its rectangle at the
  // new width, over the painted rows.
  using TSurDessinRedimColonne = std::function<void(TTalmeoListe* ASender, ICanvas& ACanvas, int32_t ACol,
                                                    const TRect& ARect)>;
  TSurDessinRedimColonne OnDessinRedimColonne;
  // The layout step: the draw information and the matrix of the visible range for the client's size.
  void PreparerMatrice();
  const TypeStructPaint& StructPaint() const { return FStructPaint; }
  // Paints the whole grid into the back image.
  void DessinerListe();
  // Marks a cell for the statistics: its column and row strips framed, then the cell in a thick frame.
  void DessinerCroixCellule(ICanvas& ACanvas, const TRect& ARect);
  // Repaints, brings the first cell into view and marks every cell on the back image.
  void MontrerCellules(const std::vector<TListCoord>& ACells);
  bool DessinEnCours() const { return FDessinEnCours; }
  int32_t ColonneMatrice(int32_t ACol) const;
  int32_t LigneMatrice(int32_t ARow) const;
  TListCoord CoordMatrice(const TListCoord& ACell) const;
  bool ColonneDansMatrice(const TListOrqDrawInfo& AInfo, int32_t ACol) const;
  // 1 line outside, 0 column outside, 2 inside; MetaInfosMatrice answers 3 for a cell not filled.
  int32_t EtatMatrice(const TListCoord& ACoord) const;
  int32_t MetaInfosMatrice(const TListCoord& ACoord, TMetaInfosCell*& AMeta);
  // The cached cell of a grid cell; a cell covered by a span answers the spanning cell.
  TMetaInfosCell* MetaInfosCellule(const TListCoord& ACell);
  TMetaInfosCell* MetaInfosCelluleAuPoint(const QPoint& APoint, TypeCadran ACadran);
  int32_t LigneAuY(int32_t AY, const TListOrqDrawInfo& AInfo) const;
  // The content rectangle of a cell for the in-place editor: its span, else its rectangle, shrunk by AMarge.
  TRect RectEditionCellule(int32_t ACol, int32_t ARow, int32_t AMarge);
  // The same for the cell under the centre of ARect; ARect itself when no cell is there.
  TRect RectEditionCelluleAuPoint(const TRect& ARect);
  bool RectEditionCalcule() const { return FRectEditionCalcule; }
  // Scrolls back (never forward) until the last column and row touch the right and bottom edges.
  void AjusterDebutVisible(const TListOrqDrawInfo& AInfo);
  // The borders of each displayed column once its neighbours are taken into account.
  std::vector<TypeCellBorders> ConsignesBordures() const;
  // The rectangles of the sub-cells of a split cell.
  void DisposerSousCellules(const TRect& ARect, TypeInfosCell& AInfosCell);

  // Creation row.
  void SetLibellesCreation(const QString& ALong, const QString& ACourt) {
    FLibelleCreation = ALong;
    FLibelleCreationCourt = ACourt;
  }
  // Where the creation row's caption starts: after the level column when the list shows one.
  int32_t DebutTexteCreation() const;
  // The level column (grid column 0 of a list with levels) is on screen: a fixed column, or not scrolled away.
  bool ColonneNiveauxAffichee() const;
  TRect RectLigneCreation(const TListOrqDrawInfo& AInfo);
  void DegagerLigneCreation(const TListOrqDrawInfo& AInfo);
  int32_t HauteurTitresHorsCreation(const TListOrqDrawInfo& AInfo) const;
  // The caption the creation row shows in its width (the long one, else the short one).
  QString LibelleCreationAffiche() const { return FLibelleCreationAffiche; }

  // A text shown under the titles while the list has no row ("nothing yet"); empty for none.
  void SetTexteListeVide(const QString& ATexte) {
    FTexteListeVide = ATexte;
    Invalider();
  }
  // The text the last paint showed for the empty list; empty when the list had rows.
  const QString& TexteListeVideAffiche() const { return FTexteListeVideAffiche; }

  // Painting one cell.
  void PeindreCelluleMeta(const TListOrqDrawInfo& AInfo, TMetaInfosCell& AMeta);
  void PeindreInfosCell(TypeInfosCell& AInfosCell, TListOrqDrawState AEtats, bool ASurCumul);
  // The face of a cell description's font number.
  static QString NomPoliceCellule(uint8_t AFontName);
  void PeindreCelluleErreur(const TRect& ARect, const QString& AMessage);
  QString DerniereErreurPeinture() const { return FDerniereErreurPeinture; }

  // Cell descriptions asked outside painting.
  virtual bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const;
  virtual bool InfosCumulArticle(uint32_t AArticle, TypeInfoCumul& ACumul);
  TAbstractInfoColonneBase* ColonneEn(int32_t ACol) const;
  bool InfosCelluleColonne(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfos);
  bool CumulLigne(int32_t ARow, TypeInfoCumul& ACumul);
  bool InfosCellule(int32_t ACol, int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfos,
                    uint32_t AArticle = 0);
  bool CompleterCumul(int32_t ACol, TypeInfoCumul& ACumul, TypeInfosCell& AInfos);
  // The description of a cell for statistics, search and export.
  TypeInfosCell InfosCelluleCapturee(const TListCoord& ACell, TypeInfoCellExport AGenre);
  // Runs AParcours with the cells' painting captured as text rather than drawn.
  void ParcourirEnCapture(const std::function<void()>& AParcours);
  TListOrqDrawState EtatsCellule(const TypeInfosCell& AInfos, TOrqDrawState AAlterne) const;
  int32_t LargeurElementsCellule(const TypeInfosCell& AInfos);
  int32_t ColSpanCellule(const TListCoord& ACell);
  bool FusionContenant(const TListCoord& ACell, TypeFusion& ASpan, bool ADepuisDebutZone);
  TListCoord DebutFusion(const TListCoord& ACell);
  bool ResoudreFusionSurvol(bool AIgnorer, TListCoord& ACell, TRect& ARect);
  void SetFusionCellules(bool AValeur) { FFusionCellules = AValeur; }
  bool FusionCellules() const { return FFusionCellules; }
  // Column descriptions asked so far (GetInfosCell), for the tests of the paint.
  int32_t NombreDescriptions() const { return FNombreDescriptions; }

  // Overlays painted over the back image.
  void DefinirZonesAnimees(const std::vector<TRect>& AZones);
  const std::vector<TRect>& ZonesAnimees() const { return FMarqueurs; }
  bool AnimationActive() const { return FMinuterieAnimation.Active(); }
  int32_t PasMarqueur() const { return FPasMarqueur; }
  TMinuterieFenetre& MinuterieAnimation() { return FMinuterieAnimation; }
  // The sizing marker: a column (erColSizing) or row (erRowSizing) being sized to APos; erNormal for none.
  void DefinirRedimensionnement(uint8_t AEtat, int32_t AIndex, int32_t APos);
  // The column being moved to the column ACible; -1 for none.
  void DefinirDeplacementColonne(int32_t AColonne, int32_t ACible);
  // The cell frame of an in-place edit; an empty rectangle for none.
  void DefinirCadreCellule(const TRect& ARect) {
    FRectCadre = ARect;
    update();
  }

  // ---- In-place editing (TalmeoListeEdition.cpp). The edit procedures of the columns run their own modal
  // editors over the framed cell, the grid being their host (RectEdition); between two edits the owner, else
  // OffsetCelluleSuivante, says which cell comes next. A loop ends as soon as an owner's event or an editor
  // frees the grid.
  // False when the cell may not be modified; otherwise whether the last edit ended with Return (True when no
  // edit ran). AMode 1 with the click point edits the sub-cells under it, then 2 for the next cells.
  bool EditerCellule(TListCoord ACell, uint8_t AMode = 0, int32_t AX = 0, int32_t AY = 0);
  bool EditerCelluleSimple(const TListCoord& ACell) { return EditerCellule(ACell, 0, 0, 0); }
  // Enters the creation row in the order of OrdreSaisie, row after row while the owner wants more.
  void EditerLigneCreation(int32_t ACol);
  // Empties the row selection and makes the creation row current.
  void AllerLigneCreation();
  void EncadrerCellule(const TListCoord& ACell);
  void EncadrerRect(const TListCoord& ACell, const TRect& ARect);
  void FinEncadrement();
  void PreparerVueEdition(const TListCoord& ACell);
  // Runs a column's edit procedure on the framed cell: AMode 0 the whole cell, 1 the sub-cells under APoint
  // (their identifiers added to AIds), 2 the sub-cells whose identifiers are in AIds.
  void AppliquerEditionCellule(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow,
                               TypeToucheDeValidation& ACode, bool& AContinuer, uint8_t AMode, const QPoint& APoint,
                               std::vector<int32_t>* AIds);
  void AppliquerEdition(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow,
                        TypeToucheDeValidation& AOption1, bool& AOption2, uint8_t AMode, const TRect& ARect,
                        std::vector<int32_t>& AIds);
  bool CadreActif() const { return FCadreActif; }
  TListCoord CelluleEncadree() const { return FCelluleEncadree; }
  TRect RectEditionEcran() const { return FRectEditionEcran; }
  // 16 while a cell edit loop runs, 4 while the creation row is entered, 0 otherwise.
  uint8_t ActionSouris() const { return FActionSouris; }
  // A right click selects the row (or cell) under the pointer.
  bool SelectionAuClic() const { return FSelectionAuClic; }
  void SetSelectionAuClic(bool AValeur) { FSelectionAuClic = AValeur; }
  // Whether a click (ADouble: a double click) edits the cell, as its column's edit action says.
  bool ClicEditionCellule(const TListCoord& ACell, Qt::MouseButton ABouton, bool ADouble) const;
  // The first grid column the creation row edits: the first editable displayed column; -1 for none.
  int32_t PremiereColonneEditableCreation() const;
  static constexpr uint8_t asEditionCellule = 16, asEditionCreation = 4;
  // The framed rectangle is first filled with the plain cell background.
  void SetRemplirAvantCadre(bool AValeur) { FRemplirAvantCadre = AValeur; }
  // The frame of the edited cell, drawn over the back image at the end of each paint.
  virtual void DessinerCadreEdition(ICanvas& ACanvas);

  // Custom edit of a cell by an editor of the caller's (the selection lists): ends the one in progress, scrolls
  // the cell into view and offers its rectangle to the panel.
  void EditerCelluleCustom(const TListCoord& ACell);
  void DemarrerEditionCustom(const TListCoord& ACell);
  void TerminerEditionCustom();
  bool EditionCustom() const { return FEditionCustom; }
  TListCoord CelluleEditionCustom() const { return FCelluleEditionCustom; }
  TRect RectEditionCustom() const { return FRectEditionCustom; }
  // The edit control now covers the custom edit's square.
  bool ControleSurEditionCustom() const { return FControleSurEditionCustom; }
  // Within ARect, the square of the grid's buttons, AMarge inside; ARect itself for no margin.
  TRect RectCarreCellule(const TRect& ARect, int32_t AMarge) const;
  // Where an edit control placed over ARect goes.
  TRect RectangleSaisieCustom(const TRect& ARect);

  // Window messages.
  void PosterMessage(int32_t AMessage);
  // The hint at a point comes, in this order, from the painted HTML documents, the drawn control there, the
  // hint zones of the paint, the cell (level buttons, fixed bottom rows, the panel's cell hint), then the
  // sources added here.
  void AjouterSourceHint(TSourceHintListe ASource) { FSourcesHint.push_back(std::move(ASource)); }
  QString HintHtmlAuPoint(const QPoint& APoint) const;
  QString HintZoneAuPoint(const QPoint& APoint) const;
  // While the painting trace is on: AHint followed by the painting procedures of the cell at the point.
  QString AjouterProceduresPeinture(const QPoint& APoint, const QString& AHint);
  // AFin: the hint of a level button or a fixed bottom row, which leaves the reshow delay alone.
  QString HintCelluleAuPoint(const QPoint& APoint, bool& AFin);
  // The hint of the drawn control under the point.
  virtual QString HintControleDessine(const QPoint& APoint, TypeCadran ACadran);

  // ---- Title buttons of the columns and of the column groups, owned by the grid. A declaration made again
  // keeps the button and renews its hint (and the action button's caption). Glyphs at the size of the title
  // row's pictures.
  TDrawButton* CreerBoutonTitreAction(const TypeInfoChar& AInfo, const QString& AHint, TEvenementDraw AOnClick,
                                      const QString& ATexte, TDrawButton*& ABouton);
  TDrawButton* CreerBoutonTitreParametre(const QString& AHint, TEvenementDraw AOnClick, TDrawButton*& ABouton);
  TDrawButton* CreerBoutonTitrePopup(QMenu* AMenu, const QString& AHint, TEvenementDraw AOnClick,
                                     TDrawButton*& ABouton);
  // Frees a control of the grid's and clears the caller's reference.
  void SupprimerControle(TDrawButton*& AControle);
  // The drawn controls of the cells, and their factory as the display tables and the panel reach it.
  TGestionControlesListe& Controles() const { return *FControles; }
  IPtr<IDrawControlManager> DrawControlManager() const;
  // Sizes and places a control in a cell (AHAlign, AVAlign: 0 left or top, 1 right or bottom, 2 centre) and
  // shows it; answers its rectangle.
  TRect PlacerControleDansCellule(TDrawControl& AControle, const TRect& ACellRect, uint8_t AHAlign,
                                  bool AAvecMarge, uint8_t AVAlign, bool ASansMarge = false);
  // ---- Hosting of the drawn controls (TalmeoListeHote.cpp). Registration binds five callbacks of the grid
  // into a control, then appends it to drawn-control list AIndiceListe (0 scrolling cells, 1 fixed right
  // columns and footer, 2 fixed bottom rows), which owns it from then on.
  void EnregistrerControle(TDrawControlPossede AControle, int32_t AIndiceListe);
  // May the control draw now: not while a panel operation forwarded by the grid runs, nor on a capture canvas.
  bool ControlePeutDessiner(TDrawControl* AControle) const;
  // Is the control shown: not while a column describes a cell for an export or a hint.
  bool ControleAffiche(TDrawControl* AControle) const;
  void ControleModifie(TDrawControl* AControle);
  double GetZoomControle(TDrawControl* AControle) const;
  // The title font and colour for a control that takes the title look over the title rows, else the cells'.
  void PreparerCanvasControle(TDrawControl* AControle);
  // The control under a point: ACategorie 0 the quadrant's plain kind, 1 with its overlay kind, 2 the overlay
  // kind alone; disabled ones only with AInactifsAussi.
  TDrawControl* ControleSousPoint(int32_t AX, int32_t AY, TypeCadran AZone, int32_t ACategorie,
                                  bool AInactifsAussi) const;
  // The drop-down list the combo boxes of the cells share is open; closing it.
  bool ListeDeroulanteOuverte() const;
  void FermerListeDeroulante();
  // With the developer's debug option, a button at the bottom right of each cell HTML document painted opens
  // its source; the source applied there reloads the document.
  void PlacerBoutonsDebugHtml();
  void AfficherSourceHtml(TDrawControl* AControle);
  // Where the lists' source window was last closed: it opens there again for the rest of the session.
  static TRect& RectSourceHtml();
  // A column is asked for a cell's description (export, hints): the drawn controls are not shown meanwhile.
  bool DescriptionEnCours() const { return FDescriptionEnCours; }
  // Shows a title button at a point of the canvas being painted.
  void MontrerBoutonTitre(TDrawButton& ABouton, const QPoint& APosition);
  // IHoteDrawControl.
  void ZoneDessinee(const TRect& ARect, bool ASurSuperposition) override;
  // The level button (index in the row's buttons, bounds included) under AX in a level row; -1 for none.
  virtual int32_t BoutonCumulSousX(const TypeInfoCumul& ACumul, int32_t AX) const;
  int32_t DelaiReaffichageHint() const { return FDelaiReaffichageHint; }
  QString DernierHint() const { return FDernierHint; }
  void SetPopupMenu(TQzPopupMenu* AMenu);
  TQzPopupMenu* PopupMenu() const;
  // The context menu (AMenu, else the grid's own) at a client point, (-1, -1) for the menu key; False when no menu
  // shows.
  bool MenuContextuel(QPoint APoint, TQzPopupMenu* AMenu = nullptr);
  QPoint DernierPointMenu() const { return FDernierPointMenu; }

  // Selection kept by the grid: data rows numbered from 1 after the fixed rows, ascending without duplicates
  // (searched by halving), and single cells in the order they were selected.
  std::vector<int32_t> FLignesSelectionnees;
  TGridCellsSelection FCellulesSelectionnees;

  // ---- Selection operations (data row n is grid row n + FixedRows - 1)
  // Whether a cell may be selected, the row's height and the options only (the owner is not asked).
  bool CelluleValide(const TListCoord& ACell, bool AVisibilite);
  int32_t NombreLignesSelectionnees() const { return static_cast<int32_t>(FLignesSelectionnees.size()); }
  // The AIndex-th (from 1) selected row in ascending order; 0 out of range.
  int32_t GetLigneSelectionnee(int32_t AIndex) const;
  bool LigneSelectionnee(int32_t ANumero) const;
  bool SelectionnerLigne(int32_t ANumero);
  bool DeselectionnerLigne(int32_t ANumero);
  void SetLignesSelectionnees(const std::vector<int32_t>& AValeurs);
  void ViderSelection();
  void ViderSelectionEtRemonter();
  void ToutSelectionner();
  void AmenerLigneSelectionneeEnVue();
  void AmenerCelluleSelectionneeEnVue();
  // AMode 2 brings the selection into view; ALigneHaut > 0 becomes the top data row.
  void DefinirNombreLignes(int32_t ANombre, int32_t AMode, int32_t ALigneHaut);
  void DefinirNombreLignesDonnees(int32_t ANombre, bool AGarderSelection);
  // The selection remembered by article around a move of the rows (re-sort, row count, expansion).
  void MemoriserSelectionArticles();
  void RestaurerSelectionArticles(const std::vector<uint32_t>& AArticles);
  void GetSelectionArticles(std::vector<uint32_t>& AArticles, bool& AParReference, std::vector<int32_t>& ALignes);
  // Replaces the row selection, without its hidden rows; tells the display table and the list.
  void AppliquerSelection(std::vector<int32_t> ASelection);
  void AffecterLignesSelectionnees(const std::vector<int32_t>& AValeurs);
  std::vector<int32_t> TableauLignesSelectionnees() const { return FLignesSelectionnees; }
  void SelectionnerLigneSeule(const TListCoord& ACell);
  void EtendrePlageLignes(const TListCoord& ACell);
  void SelectionnerCelluleSeule(TListCoord ACell);
  void SelectionnerBlocCellules(const TListCoord& AFrom, const TListCoord& ATo);
  // The selection of a left click; False on a title row or a fixed column.
  bool SelectionnerParSouris(const TListCoord& ACell, Qt::KeyboardModifiers AShift);
  void DeselectionnerColonnes();
  void SelectionnerColonne(int32_t ACol, bool ASelect);
  void SelectionnerColonneSeule(int32_t ACol);
  void SelectionnerPlageColonnes(int32_t AFrom, int32_t ATo);
  // Fills a displayed column's statistics cache when it is empty; False for a column not displayed.
  bool PreparerStatistiquesColonne(TAbstractInfoColonneBase* AColonne);
  // The descriptions of the selected cells, in selection order; with AValeurs, what the statistics read of each
  // cell (ValeurCellule) is written there too, in the same order, while the cell is at hand.
  QList<TypeInfosCell> InfosCellulesSelection(std::vector<TValeurCellule>* AValeurs = nullptr);
  int32_t AncreSelection() const { return FAncreSelection; }

  // ---- Keyboard and type-ahead search
  void KeyDown(int& AKey, Qt::KeyboardModifiers AShift);
  void KeyPress(QChar& AKey, Qt::KeyboardModifiers AShift);
  bool LigneSuivante(TListCoord& ACell);
  bool LignePrecedente(TListCoord& ACell);
  static void RendreCelluleVisible(TListCoord& ATopLeft, const TListCoord& ACell, const TListCoord& APage);
  bool InfosCumulDeployables(uint32_t AArticle, TypeInfoCumul& ACumul);
  // The displayed column of sort level 1, none without a sort.
  TAbstractInfoColonneBase* ColonneTri() const;
  bool TriDecroissant() const;
  // ArticleDeLigne, when the display table shows grouping levels.
  bool ArticleDeLigneAvecNiveaux(int32_t ARow, uint32_t& AArticle) const;
  // Expands or collapses a grouping row through the display table; the selection follows its articles.
  void Deployer(const TypeInfoCumul& ACumul, bool ADeployer);

  // ---- Grouping levels (TalmeoListeNiveaux.cpp): expanding, the arrow and the level buttons of a grouping row.
  // Each answers False, changing nothing, while the panel's search box is shown.
  bool DeployerLigne(const TypeInfoCumul& ACumul, bool ADeployer);
  void ToutDeployerLignes(bool ADeployer);
  // Every level down to ANiveau shown: 1 when that is all of them, else the display table's answer.
  int32_t DeployerNiveau(int32_t ANiveau);
  void ApresDeploiement(bool ADeployer, uint32_t AArticle, const std::vector<uint32_t>& AArticles,
                        bool ALignesDonnees, const std::vector<uint32_t>& ALignes);
  // The selection taken by article around ADemande (the display table's expansion), given back after it.
  bool DeployerEnGardantSelection(bool ADeployer, uint32_t AArticle,
                                  const std::function<bool(TypeEtatDeploiement&, std::vector<uint32_t>&)>& ADemande);
  // The side of the expand box and the indent of one level, at the grid's scale.
  int32_t TailleBoiteDeploiement() const { return EchelleGrille(12); }
  int32_t PasRetraitNiveau() const { return EchelleGrille(8); }
  int32_t TailleFleche(bool ADeploye) const;
  int32_t PositionBoutonNiveau(const TypeInfoCumul& ACumul, bool AAvecMarge) const;
  int32_t DecalageTexteCumul(const TypeInfoCumul& ACumul) const;
  // ARect from where the text of the level ACumul starts in column ACol.
  TRect RectTexteCumul(int32_t ACol, const TRect& ARect, const TypeInfoCumul& ACumul) const;
  bool SurFlecheDeploiement(const TypeInfoCumul& ACumul, int32_t AX) const;
  // APoint (grid coordinates) lies on the expand arrow of the grouping row ACumul.
  bool PointSurFlecheCumul(const TypeInfoCumul& ACumul, const QPoint& APoint);
  int32_t LargeurBoutonCumul() const { return TaillePicto(2); }
  int32_t XBoutonCumul(const TypeInfoCumul& ACumul, int32_t AIndex) const;
  static TypeCodeChar GlypheBoutonCumul(TypeBoutonCumul ABouton);
  // A click on the expand arrow of a grouping row expands or collapses it; False elsewhere.
  bool CliquerFlecheDeploiement(const QPoint& APoint);
  TRect DessinerFlecheDeploiement(ICanvas& ACanvas, uint32_t AArticle, const TRect& ARect,
                                  const TypeInfoCumul& ACumul, int32_t AAlternance, bool ASurbrillance);
  bool FlecheMarqueeAuClavier(uint32_t AArticle);
  TRect DessinerBoutonsCumul(const TRect& ARect, const TypeInfoCumul& ACumul, int32_t AAlternance);
  void DessinerBoutonCumul(ICanvas& ACanvas, const TRect& ABoite, const TypeInfoCumul& ACumul, int32_t AAlternance,
                           TypeBoutonCumul ABouton, bool ASurbrillance);
  // The cells of a displayed column for the data rows, in display order (AMode 2: for the search).
  void RemplirCellulesColonne(int32_t ACol, int32_t AMode);
  const QList<TypeInfosCell>& CellulesStat() const { return FCellulesStat; }
  // A sort moves the rows: the cells gathered for the typed search no longer stand in display order.
  void OublierCellulesStat() { FCellulesStat.clear(); }
  static TypeDrawCell GenreDominant(const QList<TypeInfosCell>& ACellules);
  void ReinitialiserRecherche();
  void RedessinerSurcouche() { update(); }
  const QString& RechercheSaisie() const { return FRechercheSaisie; }
  // The tag's text: the typed text, then, for a developer, how the row was found; AInverse puts that first.
  QString TexteEtiquetteSaisieTri(bool AInverse) const;
  // 0 nothing shown, 1 the grid found the row, 2 the list's parser gave it.
  uint8_t ModeRecherche() const { return FModeRecherche; }
  const TMatchParse& ResultatRecherche() const { return FResultatRecherche; }
  TMinuterieFenetre& MinuterieRecherche();
  bool DeploiementClavier() const { return FDeploiementClavier; }
  // The frame that shows the typed text over the bottom left of the rows; empty while nothing is typed.
  TRect RectCadreRecherche();
  void DessinerCadreRecherche(ICanvas& ACanvas);
  // Displayed columns, in grid order (not owned): entry i is shown in grid column i.
  TTableInfoColonneOrdonnee FColonnesAffichees;

  // ---- Columns, display orders and column groups (creation numbers and positions are 1-based)
  int32_t AjouterColonne(TAbstractInfoColonneBase* AColonne);
  void SupprimerColonnes();
  int32_t NombreColonnes() const { return FColonnesCreation.Nombre(); }
  void AppliquerColonnes();
  TAbstractInfoColonneBase* GetInfoColonneParNumero(int32_t ANumero) const;
  TAbstractInfoColonneBase* GetInfoColonneAffichee(int32_t ACol) const { return FColonnesAffichees.ParIndex(ACol); }
  TAbstractInfoColonneBase* GetInfoColonneVisible(int32_t ARang) const;
  TAbstractInfoColonneBase* GetInfoColonneOrdonnee(int32_t AIndex) const;
  TAbstractInfoColonneBase* GetInfoColonneParNom(const QString& ANom) const;
  TAbstractInfoColonneBase* GetInfoColonneAfficheeParNom(const QString& ANom) const;
  int32_t GetNumeroColonne(const QString& ANom) const;
  int32_t GetNumeroColonneVisible(int32_t ARang) const;
  int32_t GetNumeroColonneOrdonnee(int32_t ARang) const;
  int32_t GetRangColonneOrdonnee(const QString& ANom) const;
  int32_t GetRangVisibleColonne(int32_t ANumero) const;
  int32_t GetRangColonne(int32_t ANumero) const;
  QString GetNomColonne(int32_t ARang) const;
  QString GetNomColonneNumero(int32_t ANumero) const;
  bool ColonneVisible(int32_t ANumero) const;
  bool ColonneVisibleNom(const QString& ANom) const;
  void SetColonneVisible(int32_t ANumero, bool AVisible);
  void SetColonneVisibleNom(const QString& ANom, bool AVisible);
  void DeplacerColonne(const QString& ANom, int32_t APosition);
  void DeplacerColonneNumero(int32_t ANumero, int32_t APosition);
  void ColonneDeplacee(int32_t AFrom, int32_t ATo);
  void RestaurerOrdreColonnes(const std::vector<int32_t>& ANumeros, const std::vector<bool>& AVisibles);
  int32_t GetLargeurColonne(int32_t ANumero) const;
  void SetLargeurColonne(int32_t ANumero, int32_t ALargeur);
  int32_t GetLargeurColonneNom(const QString& ANom) const;
  void SetLargeurColonneNom(const QString& ANom, int32_t ALargeur);
  void AppliquerLargeursParDefaut();
  void SetOrdreSaisieColonne(int32_t ANumero, int32_t ARang);
  const std::vector<int32_t>& OrdreSaisie() const { return FOrdreSaisie; }
  const TTableInfoColonneOrdreCreation& ColonnesCreation() const { return FColonnesCreation; }
  const TTableInfoColonneOrdonnee& ColonnesOrdonnees() const { return FColonnesOrdonnees; }
  int32_t AjouterColonneAuGroupe(const QString& ANom, int32_t AID, int32_t ARow, const QString& ATitre);
  void SetTitreGroupe(int32_t AID, const QString& ATitre, int32_t ARow);
  bool GetGroupe(int32_t AID, int32_t ARow, TGroupeColonne& AGroupe) const;
  bool GetGroupeDeColonne(const QString& ANom, int32_t ARow, TGroupeColonne& AGroupe) const;
  void SetGroupe(const TGroupeColonne& AGroupe);
  bool AvecGroupesColonnes() const { return !FGroupesColonnes.empty(); }
  void SetAvecGroupesColonnes(bool AValeur);
  const std::vector<TGroupeColonne>& GroupesColonnes() const { return FGroupesColonnes; }
  // The title cell of a grouped column spans its group (APosition: grid column + 1); answers the group's ID.
  int32_t CalculerRectGroupe(const QString& ANom, int32_t APosition, TRect& ARect, int32_t ARow, bool AForcer,
                             bool AEntierementVisible, TAbstractInfoColonneBase* AColonne);
  QString NumeroLigneAffiche(int32_t ARow) const;
  // The grid shows the column of the grouping levels.
  bool AvecNiveaux() const { return FAvecNiveaux; }
  void SetAvecNiveaux(bool AValeur) { FAvecNiveaux = AValeur; }

  // ---- Saved column settings
  // The current names in display order, with the saved names of columns the grid no longer has kept in place.
  static QStringList FusionnerOrdre(const QStringList& AActuels, const QStringList& ASauves);
  // AFlags: the cco… bits of what is written.
  void EcrireColonnes(IPersistanceColonnes& APersistance, uint8_t AFlags) { EcrireReglages(APersistance, AFlags, true); }
  // Every setting (flags 231) to AEcrivain, the ranks merged with the order saved before.
  void SauverColonnes(IPersistanceColonnes& AEcrivain, const QStringList& AOrdreSauve);
  // Every setting to the writer of the bound settings; nothing without them or their writer. Run when the grid
  // or its display table goes.
  void SauverColonnes();
  void SetReglagesColonnes(std::shared_ptr<TReglagesColonnesGrille> AReglages) { FReglagesColonnes = std::move(AReglages); }
  TReglagesColonnesGrille* ReglagesColonnes() const { return FReglagesColonnes.get(); }
  void SetInstanciateurColonnes(TInstanciateurColonnes AInstanciateur) { FInstanciateurColonnes = std::move(AInstanciateur); }
  // A saved list of (name, visible) in display order.
  void AppliquerColonnes(std::vector<std::pair<QString, bool>> AListe);
  QString NomCellule(const TListCoord& ACell) const;
  // Painted passes, for the tests of invalidation.
  int32_t NombrePeintures() const { return FNombrePeintures; }
  int32_t NombreSynchronisationsLargeurs() const { return FNombreSynchronisationsLargeurs; }

  // ---- Developer aids (TalmeoListeDebug.cpp): the commands and the report the developer tools show.
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  // The columns and the column groups only when dgInfosColonnes is asked, the evaluation of the panel's hint
  // event only when dgSurAccederHint is.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeGenresDebug AGenres) override;
  QString EvaluerSurAccederHint();
  // The evaluation written to a new file of a new private temporary folder, then opened; its path, or empty
  // with AErreur telling why it could not be written.
  QString ExporterRapportSurAccederHint(QString* AErreur = nullptr);
  // The paint-structure spy, one for the program: every grid paints the procedure count of each cell.
  static bool EspionPeinture();
  static void SetEspionPeinture(bool AValeur);
  // The cell painted by the most procedures since the count was reset, and that count.
  void NoterProceduresCellule(int32_t ACol, int32_t ARow);
  TListCoord PireCellule() const { return FPireCellule; }
  int32_t PireNombreProcedures() const { return FPireNombre; }
  // Paints every cell with the spy on, then shows and selects the worst one's row.
  void MontrerPireCellule();

 protected:
  bool event(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void timerEvent(QTimerEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  // With goTabs, Tab moves between the cells instead of leaving the grid.
  bool focusNextPrevChild(bool ANext) override;
  // A press on a drawn control captures it; its release clicks the control still under the pointer.
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

  // The grid's widths copied back into the displayed columns.
  virtual void SynchroniserLargeursColonnes();
  void TopLeftChanging(const TListCoord& AOld, const TListCoord& ANew);
  void TopLeftChanged();
  void ReinitialiserTopLeft();
  void HauteursLignesChangees();

 private:
  class TRelais;
  // The selection's own state: articles remembered (data row or grid row to article), the Shift anchor, the
  // type-ahead search.
  std::unordered_map<int32_t, uint32_t> FArticlesSelection;
  int32_t FAncreSelection = 0;
  bool FDeploiementClavier = false;
  QString FRechercheSaisie;
  uint8_t FModeRecherche = 0;
  int32_t FPremiereLigneRecherche = 0, FDerniereLigneRecherche = 0;
  TMatchParse FResultatRecherche;
  QList<TypeInfosCell> FCellulesStat;
  class TCibleMinuterieRecherche;
  std::shared_ptr<TCibleMinuterieRecherche> FCibleRecherche;
  bool SelectionParReference() const;
  void NotifierSelectionReference();
  void RechercherSaisie();
  void RetirerLignesMasquees(std::vector<int32_t>& ALignes) const;
  void RetirerSelectionHorsGrille();
  void DefilerVers(TListCoord AHaut, const TListOrqDrawInfo& AInfo);
  bool AppliquerDeplacementClavier(const TListCoord& ANouveau, TListCoord AHaut, const TListCoord& APage,
                                   const TListOrqDrawInfo& AInfo, bool AShift, int& AKey);
  void DeplacerDansFusion(TListCoord& ACell, bool ADroite);
  void CelluleTabulation(TListCoord& ACell, bool ASuivante);
  void DeplacerDansNiveaux(TListCoord& ACell, bool ADroite);
  bool ChercherDansColonneTri(const TListCoord& AReference, bool ASelection, int32_t& AResultat);
  void RestreindreRechercheAuNiveau(uint32_t AArticle, int32_t& ANiveau);
  // Inside the update bracket the change waits for its end; outside it applies now.
  void LargeursModifiees();
  void HauteursModifiees();
  bool TraiterHint(QHelpEvent* AEvent);
  // Follows the resolution of the screen the widget is on.
  void SuivreEcran();

  TProprietaireTalmeoListe* FListe;
  IPtr<IInterfaceurListe> FInterfaceur;
  TRelais* FRelais;  // owned
  int32_t FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  int32_t FDefaultColWidth = 64, FDefaultRowHeight = 0, FDefaultMinColWidth = 5, FListLineWidth = 1;
  TExtents FColWidths, FRowHeights;
  TListCoord FCurrent{0, 0}, FTopLeft{0, 0};
  TListOptions FOptions;
  TOrqOptions FOrqOptions;
  bool FMiseAJour = false;
  uint8_t FChangementsDifferes = 0;
  bool FDessinSuspendu = false;
  bool FCadreActif = false;
  TListCoord FCelluleEncadree{-1, -1};
  TRect FRectEditionEcran;
  uint8_t FActionSouris = 0;
  bool FRemplirAvantCadre = false;
  // The frame's rectangle in screen coordinates.
  void SuivreRectEditionEcran();
  TRect FRectEdition;
  bool FEditionCreation = false;
  int32_t FEditionsTexte = 0;
  bool FValideeParTouche = false;
  bool FEditionCustom = false, FControleSurEditionCustom = false;
  TListCoord FCelluleEditionCustom{-1, -1};
  TRect FRectEditionCustom;
  int32_t FZoom = 1;
  double FFacteurZoom = 1.0, FFacteurZoomSurface = 1.0;
  int32_t FSeuilHauteur = 0;
  bool FZoomAutorise = true;
  QSize FTailleCaractere;
  int32_t FHauteurTitre = 0, FHauteurTitreGroupe = 0, FEcartRupture = 5;
  uint8_t FNiveauTaille = 0;
  uint8_t FEtatGrille = erNormal;
  int32_t FPPI = 96;
  TListOrqDrawInfo FDrawInfo;
  QImage FBitmap;
  qreal FRatioPixels = 0;
  int32_t FNombrePeintures = 0;
  int32_t FNombreSynchronisationsLargeurs = 0;
  std::vector<TSourceHintListe> FSourcesHint;
  int32_t FDelaiReaffichageHint = 0;
  QString FDernierHint;
  QPointer<TQzPopupMenu> FPopupMenu;
  QPoint FDernierPointMenu{-1, -1};
  TJeuxCouleurs FJeuCouleurs;
  TCouleursEtatsCellule FCouleursEtats{};
  TColor FCouleurFond = 0, FCouleurLignes = 0, FCouleurLignesFixes = 0;
  // Level backgrounds by level count (2 or less, 3 to 5, 6 or more) and level (1 to 5 and deeper).
  std::array<std::array<TColor, 5>, 3> FCouleursNiveaux{};
  struct TCouleursTotal {
    TColor Fond, Alterne1, Alterne2, Texte;
  };
  std::array<TCouleursTotal, 3> FCouleursTotaux{};
  void DeriverCouleursNiveaux();
  QMetaObject::Connection FConnexionEcran;
  TTableInfoColonneOrdreCreation FColonnesCreation;
  TTableInfoColonneOrdonnee FColonnesOrdonnees;
  std::vector<int32_t> FOrdreSaisie;
  std::vector<TGroupeColonne> FGroupesColonnes;
  bool FAvecNiveaux = false;
  std::shared_ptr<TReglagesColonnesGrille> FReglagesColonnes;
  TGestionControlesListe* FControles;  // owned
  TDrawControlFaible FControleCapture, FControleSurvole;
  // The mouse-down point, (-1, -1) when none; the right click's selection.
  QPoint FPointAppui{-1, -1};
  bool FSelectionAuClic = true;
  void AppuyerSouris(QMouseEvent* AEvent, bool ADouble);
  bool CapturerControle(QMouseEvent* AEvent);
  bool PreparerAppuiSouris(const QPoint& APoint);
  bool DansZoneDoubleClic(const QPoint& APoint) const;
  void CliquerCellule(const TListCoord& ACell, Qt::MouseButton ABouton, Qt::KeyboardModifiers AShift,
                      const QPoint& APoint, bool ADouble);
  bool CliquerLigneCumul(const TListCoord& ACell, Qt::MouseButton ABouton, const QPoint& APoint, bool ADouble);
  bool RelacherControleCapture(QMouseEvent* AEvent);
  void RetrecirSelectionAuClic(const TListCoord& ACell, Qt::KeyboardModifiers AShift);
  bool OuvrirLienCellule(const TListCoord& ACell);
  void ClicTitre(const QPoint& APoint);
  // A panel operation forwarded by the grid runs (creation, deletion); the overlay controls are being painted.
  bool FOperationPanneau = false, FPeintureSurcouche = false;
  // The overlay controls paint over the back image, on the painter of the window's paint.
  void PeindreControlesSurcouche(ICanvas& ACanvas);
  // Gives the wheel to the open drop-down of the cells' combo boxes; False when none is open.
  bool RelayerMoletteListeDeroulante(QWheelEvent* AEvent);
  // The drawn control under the pointer takes the hover from the one before.
  void SurvolerControle(const QPoint& APoint, QMouseEvent* AEvent);
  TDrawButton* BoutonTitreGlyphe(TypeCodeChar ACode, const QString& AHint, TEvenementDraw AOnClick,
                                 TDrawButton*& ABouton);
  // Every paint places again the buttons of the titles it paints; between paints they draw on the measures'.
  void MasquerBoutonsTitre();
  void DetacherBoutonsTitre();
  TInstanciateurColonnes FInstanciateurColonnes;
  // The column of a saved name made by the factory and added; none when it cannot be made.
  TAbstractInfoColonneBase* CreerColonneSauvee(const QString& ANom);
  void ReconstruireColonnesAffichees();
  void EcrireTriColonne(IPersistanceColonnes& APersistance, const QString& ANom);
  void EcrireReglages(IPersistanceColonnes& APersistance, uint8_t AFlags, bool AAvecRangs);
  TGroupeColonne* GroupeModifiable(int32_t AID, int32_t ARow);
  // Where a group's title may run: its left limit and its right edge when it would pass the client's.
  struct TLimitesTitreGroupe {
    int32_t Gauche = 0, Droite = 0;
  };
  // A column of no group in its title row spans the free title rows around it.
  void EtendreTitreSurLignesLibres(const QString& ANom, int32_t ARow, TRect& ARect, bool AForcer);
  TLimitesTitreGroupe EtendreGroupeColonnes(const TGroupeColonne& AGroupe, int32_t ACol, bool AEntierementVisible,
                                            TRect& ARect);
  TLimitesTitreGroupe EtendreGroupeColonnesDroite(const TGroupeColonne& AGroupe, int32_t AIndex, TRect& ARect);
  void CentrerTitreGroupe(const TGroupeColonne& AGroupe, int32_t ARow, const TLimitesTitreGroupe& ALimites,
                          TRect& ARect);

  // Painting procedures.
  friend class TTracePeintureListe;
  TypeZonesCellule DessinerImageEtTexte(const TRect& ARect, const QImage* AImage, const TypeInfoChar* AInfoChar,
                                        const TShapeInfos* AShape, TListOrqDrawState AEtats, TAlignment APicHAlign,
                                        TVerticalAlignment APicVAlign, const QString& ATexte,
                                        TAlignment ATxtHAlign, TFontStyles AStylePolice, TColor ACouleurPolice,
                                        TBrushStyle AStyleBrosse);
  TypeZonesCellule DessinerImageEtTitre(const TRect& ARect, const QImage* AImage, const TypeInfoChar* AInfoChar,
                                        const TShapeInfos* AShape, TPicTextPosition APosition,
                                        const QString& ATexte, const QString& ATexteCourt);
  TRect DessinerPictoTitre(const TRect& ARect, const QImage* AImage, const TypeInfoChar* AInfoChar,
                           const TShapeInfos* AShape, uint8_t AHAlign, int32_t ALargeur);
  TRect SurlignerMotsRecherche(const TRect& ARect, int32_t AY, int32_t AHauteurLigne, const QString& ATexte,
                               TListOrqDrawState AEtats, TAlignment AHAlign, TFontStyles AStylePolice,
                               uint8_t AOptions, bool& ATraite);
  bool PeindreHtmlDepuisCache(const TRect& ARect, THtmlDocument* ADoc, TListOrqDrawState AEtats,
                              bool AFondTransparent, TRect& AResultat);
  TCanvasExportCSV* FCanvasCapture = nullptr;
  ICanvas* FCanvasImpression = nullptr;
  ICanvas* FCanvasBitmap = nullptr;
  QStringList FMotsRecherche;
  bool FTraceActive = EspionPeinture();
  int32_t FProfondeurTrace = 0;
  QStringList FTracePeinture;
  std::vector<TypeDrawHint> FZonesHint;
  std::unique_ptr<THtmlDocument> FHtmlPartage;
  std::vector<THtmlDocument*> FDocumentsHtmlPeints;
  // The destruction handlers the painted documents had before the grid listed them, given back when unlisted.
  std::vector<std::function<void(THtmlDocument*)>> FAnciensOnDestroy;
  // The background a document's node shown alone as selected had before.
  QHash<THtmlDocument*, TColor> FFondsNoeudsGardes;
  void RetirerDocumentHtmlPeint(THtmlDocument* ADoc);
  // Paint pass.
  friend class TFinDessinListe;
  void ConstruireMatrice();
  void RemplirQuadrant(int32_t ALigneDebut, int32_t ALigneFin, int32_t AColDebut, int32_t AColFin, int32_t AX,
                       int32_t AY, int32_t ADecalageCol, bool AFixe);
  void RemplirCellule(TMetaInfosCell& ACell, uint32_t AArticle, const TypeInfoCumul* ACumulLigne, int32_t ACol,
                      int32_t ARow);
  enum class TQuadrantFixe : uint8_t { qfDroite, qfBas, qfCoin };
  void RemplirLignesFixesBas();
  // The title cells of the fixed bottom rows over matrix columns AJDebut..AJFin, grid column ACol first, from AX;
  // answers their right edge.
  int32_t RemplirTitresFixesBas(int32_t ALigneDebut, int32_t ALigneFin, int32_t AJDebut, int32_t AJFin, int32_t ACol,
                                int32_t AX);
  void RemplirQuadrantFixe(TQuadrantFixe AGenre, int32_t ALigneDebut, int32_t ALigneFin, int32_t AColDebut,
                           int32_t AColFin, int32_t AX, int32_t AY);
  void PasseBordures(int32_t ALigneDebut, int32_t ALigneFin, int32_t AColDebut, int32_t AColFin, bool ASelection);
  void DessinerMatrice();
  void DessinerCelluleMatrice(TMetaInfosCell& ACell);
  void DessinerTraitsCellule(TMetaInfosCell& ACell);
  void DessinerLigneCreation(const TListOrqDrawInfo& AInfo);
  void DessinerTexteListeVide(const TListOrqDrawInfo& AInfo);
  void DessinerFinListe(const TListOrqDrawInfo& AInfo);
  void DessinerFlecheTri(const TRect& ARect, int32_t ANiveau, int32_t ASens);
  const TMetaInfosCell* CelluleTitreFixeDroite(int32_t AIndex, int32_t ALigne) const;
  void DessinerSurcouches(QPainter& APeintre);
  void DessinerImageDeplacement(QPainter& APeintre, ICanvas& ACanvas, const TListOrqDrawInfo& AInfo);
  void AnimerZones(ICanvas& ACanvas);
  void PeindreCelluleStandard(TMetaInfosCell& AMeta, const TRect& ARect);
  void PeindreColonne(TMetaInfosCell& AMeta, const TRect& ARect);
  void PeindreTitreColonne(TAbstractInfoColonneBase* AColonne, int32_t ACol, int32_t ARow, TRect ARect,
                           TListOrqDrawState AEtats);
  void PeindreElements(const QList<TElementInfo>& AElements, TRect& ARect, uint8_t ACote, bool AAvecMarge,
                       TListOrqDrawState AEtats, int32_t APart, TColor AFond = clNone, bool ACentre = false);
  bool LigneCelluleSelectionnee(int32_t ACol, int32_t ARow) const;
  TypeStructPaint FStructPaint;
  bool FImageValide = false;
  bool FRectEditionCalcule = false;
  bool FDescriptionEnCours = false;
  bool FDessinEnCours = false;
  int32_t FDessinsImbriques = 0;
  bool FFusionCellules = false;
  int32_t FNombreDescriptions = 0;
  QString FDerniereErreurPeinture;
  QString FLibelleCreation, FLibelleCreationCourt, FLibelleCreationAffiche;
  QString FTexteListeVide, FTexteListeVideAffiche;
  std::vector<TRect> FMarqueurs;
  TMinuterieFenetre FMinuterieAnimation{this};
  int32_t FPasMarqueur = 0, FLongueurTiret = 4;
  uint8_t FEtatRedim = erNormal;
  int32_t FIndexRedim = -1, FPosRedim = 0;
  int32_t FColonneDeplacee = -1, FCibleDeplacement = -1;
  TRect FRectCadre;
  TMetaInfosCell FMetaCapture;
  // The capture opened by DebuterCapture (owned), the column a border double click fits, the collected cells.
  TCanvasExportCSV* FCaptureOuverte = nullptr;
  TCanvasExportCSV* FCapturePrecedente = nullptr;
  int32_t LargeurTexteModele(TAbstractInfoColonneBase& AColonne);
  bool CouverteParFusion(int32_t ACol, int32_t ARow);
  bool FixedBottomCouverteParFusion(int32_t ACol, int32_t AIndex);
  int32_t MesurerLargeurPeinte(int32_t ACol, int32_t& ALargeurDisponible);
  class TExportListe;
  friend class TExportListe;
  QString TexteCelluleDecrite(TypeInfosCell& AInfos);
  int32_t FColonneAAjuster = -1;
  QList<TypeInfosCell> FInfosColonneCollectees;
  bool FAvecFenetresEnfants = false;
  QPointer<QWidget> FListeDeroulanteCombos;
  bool FDestructionGrille = false;
  // A double click on a title border fits that column.
  bool DoubleClicBordure(const QPoint& APoint);
  // The canvas of the paint in progress, else a canvas of the grid's own for measures.
  ICanvas& CanvasCourantOuMesure();
  QImage FImageMesure;
  std::unique_ptr<ICanvas> FCanvasMesure;
  int32_t FNombreMisesEnPageHtml = 0;
  // Pictures of the HTML texts painted lately, by text, size, font, colours and state.
  QHash<QString, QImage> FCacheHtml;
  QSet<QString> FVusHtml;
  std::vector<QString> FOrdreCacheHtml;

 public:
  // ---- Drop veils (TalmeoListeGlissement.cpp): the translucent veil over a drop target, green when accepted,
  // red when refused, with its drop marker; painted over the back image, so a new veil never leaves the old.
  enum class TMarqueDepot : uint8_t { mdAucune, mdDessous, mdDessus, mdDedans };
  struct TVoileDepot {
    TRect Rect;
    bool Accepte = false;
    TMarqueDepot Marque = TMarqueDepot::mdAucune;
  };
  void DefinirVoileDepot(const TRect& ARect, bool AAccepte, TMarqueDepot AMarque = TMarqueDepot::mdAucune);
  // Clears the veil of a drop target (the highlight of files dragged over the list); EffacerSurvol clears it too.
  void EffacerVoileDepot();
  const TVoileDepot& VoileDepot() const { return FVoileDepot; }
  // The arrows of the veil's marker, for the tests: their boxes as last painted.
  const std::vector<TRect>& FlechesMarqueDepot() const { return FFlechesMarque; }

 private:
  void PeindreVoileDepot(ICanvas& ACanvas);
  TVoileDepot FVoileDepot;
  std::vector<TRect> FFlechesMarque;

 public:
  // ---- Row drag and drop (TalmeoListeGlissement.cpp): a row (a cell in cell mode) is dragged to move it, within
  // the grid, onto another grid or another control, or to the bin, out of the grid. Drags run in-process
  // (TGestionGlissement); the owner decides what each hover and drop means.
  TDragControlTalmeo* Glissement() const { return FGlissement; }
  TListCoord OrigineGlissement() const { return FOrigineGlissement; }
  TListCoord CibleGlissement() const { return FCibleGlissement; }
  // Every hover is evaluated again, also over an unchanged cell (the tree list sets it).
  bool FGlissementContinu = false;
  // The mouse move's first step: a left-button move out of the double-click area of the press may start a drag;
  // True when it did.
  bool GlisserDepuisMouvement(QMouseEvent* AEvent);
  // The in-process drag's events sent to the grid.
  bool TraiterEvenementGlissement(TEvenementGlissement* AEvent);
  // Timer 3: runs while a drag the grid started is under way (250 ms).
  TMinuterieFenetre& MinuterieGlissement() { return FMinuterieGlissement; }

 protected:
  virtual void DoDragInfos(TDragControlTalmeo* ADrag, TDragState AEtat);
  virtual void DoDropInfos(TDragControlTalmeo* ADrag, TDropTargetInfo ACible);

 private:
  bool GlissementArme(const TListCoord& AOrigine) const;
  QString TitreGlissementParDefaut(const TListCoord& AOrigine) const;
  void DragOverGrille(TDragControlTalmeo* ADrag, const QPoint& APoint, TDragState AEtat, bool& AAccepte);
  void DragDropGrille(TDragControlTalmeo* ADrag);
  void DoEndDrag(QWidget* ACible, const QPoint& AGlobal);
  TListCoord CibleGlissementAuPoint(const QPoint& APoint);
  void PeindreCibleGlissement(TDragControlTalmeo* ADrag, bool AAccepte);
  // Timer 3's expiry: the pointer of a drag near the scrolling cells' edge scrolls them toward it.
  void DefilerPendantGlissement();
  TDragControlTalmeo* FGlissement = nullptr;
  TMinuterieFenetre FMinuterieGlissement{this};
  // The action the owner gave the drag's last hover over the grid.
  TDragAction FActionGlissement = TDragAction::dlaAucun;
  TListCoord FOrigineGlissement{-1, -1}, FCibleGlissement{-1, -1};
  bool FGlissementDemande = false;

 private:
  TListCoord FPireCellule{-1, -1};
  int32_t FPireNombre = 0;
  QString TableDebugColonnes(const TTableInfoColonne& AColonnes, int32_t ARangDebut, bool AAffichees) const;
  QString TableDebugGroupes() const;
  QString HintAutomatiqueCellule(int32_t ACol, int32_t ARow);

  // ---- Hover feedback, the Ctrl frame, the titles' sort preview and the pointer watch (TalmeoListeSurvol.cpp).
  // The feedback is state painted over the back image: a move updates the rectangles that change and never
  // repaints a cell.
 public:
  // The hover marks: hot drawn controls, a column's own overlay, a highlight, the Ctrl frame, a title's sort
  // preview, a hot grouping button.
  enum : uint8_t { msControlesChauds = 1, msOverlayColonne = 2, msSurbrillance = 4, msCadreCtrl = 8,
                   msApercuTri = 16, msBoutonCumul = 32 };
  // The hover step of a move; ABoutons: the mouse buttons held.
  void GererSurvol(Qt::KeyboardModifiers AShift, Qt::MouseButtons ABoutons, const QPoint& APoint, TypeCadran AZone);
  void EffacerSurvol();
  void ReinitialiserSurvol();
  void OublierCelluleSurvolee() { FCelluleSurvolee = TListCoord{-1, -1}; }
  // An input of an HTML cell under the point: a press there is the input's (it acts on the release).
  bool ChampHtmlEn(const QPoint& APoint) const;
  // The Ctrl key went down: the frame of the cell under the pointer. It goes with the key, also when the key
  // goes up over another widget: the pointer watch looks at the keyboard (ModificateursClavier).
  void AfficherCadreCtrl();
  void RetirerCadreCtrl();
  // The keyboard's modifiers now: the system's by default; tests give their own.
  std::function<Qt::KeyboardModifiers()> ModificateursClavier;
  TListCoord CelluleSurvolee() const { return FCelluleSurvolee; }
  uint8_t MarquesSurvol() const { return FMarquesSurvol; }
  bool SurvolAffiche() const { return FSurvolAffiche; }
  // Times the feedback was drawn anew since the grid was made, and what it shows now (for the tests).
  int32_t NombreDessinsSurvol() const { return FNombreDessinsSurvol; }
  std::vector<TRect> RectsSurvol() const;
  // The arrow of a title's sort preview: +1 up, -1 down, 0 none.
  int32_t SensApercuTri() const;
  TMinuterieFenetre& MinuterieSurvol() { return FMinuterieSurvol; }
  // The sort arrow's size in a title rectangle, and its top in AY.
  int32_t TailleFlecheTri(const TRect& ARect, int32_t& AY);
  TRect RectLigneColonneFixe(int32_t ARow);
  void RemplirSurvol(ICanvas& ACanvas, const TRect& ARect);
  // Painting step: the rows of the selected cells marked in the fixed column.
  void DessinerMarquesLignes(ICanvas& ACanvas);
  // The target of the HTML link under the pointer, found by the last move; empty for none.
  QString LienSurvole() const { return FLienSurvole; }
  // The mouse gesture in progress (erNormal … erSelecting) and whether its marker or moving picture shows.
  uint8_t EtatGrille() const { return FEtatGrille; }
  bool GesteAffiche() const { return FGesteAffiche; }

 protected:
  void keyReleaseEvent(QKeyEvent* AEvent) override;

 private:
  // One piece of feedback: filled as a hover, filled and framed in the selection colour, the Ctrl frame of a
  // cell, a title's sort arrow, the creation row's frame, a row's target while rows move.
  enum class TGenreSurvol : uint8_t { gsRemplir, gsEncadrer, gsCadreCtrl, gsFlecheTri, gsCadreCreation,
                                      gsCibleLigne };
  struct TElementSurvol {
    TGenreSurvol Genre;
    TRect Rect;
    int32_t Sens = 0;
  };
  std::vector<TElementSurvol> FElementsSurvol;
  TListCoord FCelluleSurvolee{-1, -1};
  uint8_t FMarquesSurvol = 0;
  bool FSurvolAffiche = false;
  TRect FRectBoutonChaud;
  QString FLienSurvole;
  const void* FNoeudLienSurvole = nullptr;
  bool FCurseurBordure = false;
  int32_t FNombreDessinsSurvol = 0;
  TMinuterieFenetre FMinuterieSurvol{this};
  void AfficherSurvol(std::vector<TElementSurvol> AElements, uint8_t AMarques);
  void EffacerSiAffiche();
  void DessinerSurvol(ICanvas& ACanvas);
  void DessinerCadreCtrl();
  bool SurvolerLien(const QPoint& APoint);
  bool SurvolerBoutonCumul(const TListCoord& ACell, const QPoint& APoint, TypeCadran AZone);
  void SurvolerTitre(const TListCoord& ACell, const TRect& ARect, const QPoint& APoint);
  void SurvolerCellule(const TListCoord& ACell, const TRect& ARect);
  bool CelluleSurlignable(const TListCoord& ACell);
  // Timer 1: the pointer left the grid: the feedback goes.
  void SurveillerSouris();
  // The type-ahead frame over the column of sort 1; False when the list has no such column shown.
  bool DessinerCadreSaisieTri(ICanvas& ACanvas);
  void DessinerFlechesCadreSaisie(ICanvas& ACanvas, const TRect& ACadre, int32_t APremiere, int32_t ADerniere,
                                  int32_t ABasVisible, TColor ASelection);
  QPoint PositionCurseurDansGrille() const;
  bool TraiterMinuterieSouris(QTimerEvent* AEvent);

  // ---- Mouse moves and the gestures they carry (TalmeoListeSouris.cpp)
  int32_t FIndexGeste = -1, FPositionGeste = 0, FCibleGeste = -1;
  bool FGesteAffiche = false;
  // The release after a double click that fitted a column is not relayed to the list.
  bool FSansRelaisMouseUp = false;
  TListCoord FDerniereCelluleGlissee{-1, -1};
  void DeplacerSouris(QMouseEvent* AEvent);
  void ReposSouris();
  void EtendreSelectionGlissee(const TListCoord& ACell);
  void AfficherRedim(const QPoint& APoint);
  void AfficherDeplacement(QPoint APoint);
  void DemarrerDeplacement(uint8_t AEtat, int32_t AIndex);
  bool TerminerGeste(const QPoint& APoint);
  void TerminerRedim();
  void TerminerDeplacement();
  void CurseurSelonPoint(const QPoint& APoint);
  void DefinirCurseurGrille(std::optional<Qt::CursorShape> AForme);
  bool HorsZoneDoubleClicX(int32_t AX) const;
  bool HorsZoneDoubleClicY(int32_t AY) const;
  // Releases: HTML links and nodes, level buttons, titles of the fixed right columns.
  bool SuivreLienSurvole(const TListCoord& ACell);
  bool RelacherSurHtml(const TListCoord& ACell, const QPoint& APoint, bool ANotifier);
  bool CliquerBoutonCumul(const TListCoord& ACell, const QPoint& APoint);
  // A double click in a fixed bottom row or fixed right column runs its column's procedure on the framed cell.
  void DoubleClicZoneFixe(const QPoint& APoint);
  int32_t OrigineBoutonsCumul(const TypeInfoCumul& ACumul, const TRect& ACellule);
};

// The double-click rectangle of the system metrics at a resolution: the drag threshold of the grid's gestures.
using TMetriqueDoubleClic = std::function<QSize(int32_t APPI)>;
TMetriqueDoubleClic DefinirMetriqueDoubleClic(TMetriqueDoubleClic AMetrique);
QSize MetriqueDoubleClic(int32_t APPI);

// The message of a failure raised while the grid paints or describes a cell.
QString MessageErreurListe(const std::exception& AErreur);

// Records the outermost painting procedure of a call in the grid's trace, and counts the nesting.
class TTracePeintureListe {
 public:
  TTracePeintureListe(TTalmeoListe& AGrille, const char* ANom) : FGrille(AGrille) {
    if (FGrille.FTraceActive && FGrille.FProfondeurTrace == 0) FGrille.FTracePeinture.append(QLatin1String(ANom));
    ++FGrille.FProfondeurTrace;
  }
  ~TTracePeintureListe() { --FGrille.FProfondeurTrace; }
  TTracePeintureListe(const TTracePeintureListe&) = delete;
  TTracePeintureListe& operator=(const TTracePeintureListe&) = delete;

 private:
  TTalmeoListe& FGrille;
};
