#pragma once
// TListeSelec: the selection list nearly every choice of the console uses. A skinned frame holding a list panel
// (ListeChoix) and, above it, a grouping bar ("Regrouper par :" and its combo, shown when the combo has items).
// It shows the rows of a content model (TContenuSelec), keeps the check states of the rows in its bookkeeping
// (TCochesListeSelec, to which IListeSelec is forwarded) and tells its host, through IContainerListeSelec,
// when the choice or the validation changes.
//
// The list holds a plain reference to its content: whoever creates the content keeps it alive while attached.

#include "CommunProduits/Affichage/Controles/EtatTouches.h"
#include "CommunProduits/Affichage/Saisies/I_SaisieCustomEdition.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dessin/EchelleEcran.h"
#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "Dialogues/ListeSelec/CochesListeSelec.h"
#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Listes/ControleParesseux.h"
#include "Listes/DragControlTalmeo.h"
#include "Listes/I_PersistanceColonnesQzSkinListe.h"
#include "Listes/TypesListeSelec.h"
#include "Plateforme/TextesUtilisateur.h"

#include "Listes/Grille/InfoColonne.h"

#include <QHash>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class TQzSkinListe;
class TQzSkinPanel;
class TQzLabel;
class TQzComboBox;
class QMenu;

ORQ_TEXTE(QzListeSelec_RS_LabelPar, "Regrouper par :")
ORQ_TEXTE(QzListeSelec_RS_Nouveau, "Nouveau")
ORQ_TEXTE(Type_ListeSelec_RS_Selection, "Sélection")

class TListeSelec;

// The grid column of a content column (-1: the check column): it draws its cells from the content's answers.
class TInfoColonneListeSelec : public TAbstractInfoColonne {
  ORQ_CLASSE(TInfoColonneListeSelec, TAbstractInfoColonne)

 public:
  TInfoColonneListeSelec(TListeSelec* AListeSelec, const QString& ANom, int32_t AColContenu, int32_t ALargeur,
                         const QString& ADefaultHintCelluleTitre, bool AEditable);
  int32_t ColContenu() const { return FColContenu; }
  // The grid ended an in-place edit of one of this column's cells: the list edits the content.
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  // Drawing (DessinListeSelec.cpp): content, check, title, creation, total and grouping cells.
  bool GetFixedBottomTitleInfosCell(int32_t ACol, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerCumulPersonnalise(uint32_t ANumero, const TRect& ACellRect, const TRect& ALineRect,
                                 TListOrqDrawState AEtats, const TypeInfoCumul& AInfosCumul) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& AInfosCell) override;
  void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, const TRect& ARect, ICanvas* ACanvas,
                              bool ASurLigneCreation, bool& ARefresh) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerCelluleCreation(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  void DessinerFixedBottomRow(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrqDrawState AEtats) override;
  void DoubleClickFixedBottomRow(int32_t ACol, int32_t ARow) override;
  QString HintFixedBottomRow(int32_t ARow) override;
  // The widest picture drawn in the column, plus its margin.
  int32_t MargeLargeurMaxCol() const { return FMargeLargeurMaxCol; }

 private:
  void DessinerCoche(int32_t ALigne, TRect ARect, TListOrqDrawState AEtats, bool ADeCumul);
  // A content cell of the content row ALigne, or of the total row ATotal (-1 for a data row), once its
  // options are known: merge, buttons, margins, then the content itself.
  void DessinerCelluleContenu(int32_t ALigne, int32_t ATotal, int32_t AColContenu, TRect ARect,
                              TypeOptionsAffichageCellule& AOptions, bool ADessinee, int32_t ARowGrille);
  void PlacerBoutonsCellule(const QList<TypeBoutonCellule>& ABoutons, TRect& ATexte, const TRect& ACellule);
  void DessinerContenu(const TRect& ARect, const TRect& ACellule, TypeOptionsAffichageCellule& AOptions,
                       const QString& ATexte, const QImage* AImage, const TypeInfoChar& AGlyphe,
                       const TypeOptionsAffichageImageCellule& AOptionsImage, THtmlDocument* ADocument);

  TListeSelec* FListeSelec;
  int32_t FColContenu;
  int32_t FMargeLargeurMaxCol = 0;
};

// The order of the typed-text search: French, case ignored; negative, 0 or positive as ATexte sorts before,
// with or after ATape.
int32_t ComparerTexteRechercheSelec(QStringView ATexte, QStringView ATape);

// The picture of a check box in a state: inactive when the box may not change.
TypeCocheSelec CocheSelonEtatListeSelec(TypeEtatCoche AEtat, bool AInactive);

class TListeSelec : public TQzSkinFrame,
                    public IListeSelec,
                    public ISaisieCustomEdition,
                    public IHoteControlesParesseux,
                    private ICadreCochesListeSelec {
 public:
  // A list for a page (ADansDialogue False) or for the "Choix" dialog.
  TListeSelec(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur, bool ADansDialogue = false);
  static TListeSelec* Create(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur) {
    return new TListeSelec(AOwner, AConteneur, false);
  }
  static TListeSelec* CreateDansSelec(QWidget* AOwner, const IPtr<IContainerListeSelec>& AConteneur) {
    return new TListeSelec(AOwner, AConteneur, true);
  }
  ~TListeSelec() override;

  TQzSkinListe* ListeChoix = nullptr;
  TQzSkinPanel* PanelTri = nullptr;
  TQzLabel* LabelPar = nullptr;
  TQzComboBox* ComboBoxTri = nullptr;

  // A component's references: counting nothing, the frame belongs to its owner.
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IListeSelec.
  std::vector<int32_t> GetLignesCochees() override { return FCoches.GetLignesCochees(); }
  void SetLignesCochees(std::span<const int32_t> ALignes) override { FCoches.SetLignesCochees(ALignes); }
  std::vector<int32_t> GetLignesSelectionnees() override { return FCoches.GetLignesSelectionnees(); }
  bool AuMoinsUneCoche() override { return FCoches.AuMoinsUneCoche(); }
  std::vector<int32_t> GetLignesSelectionnablesColonneCourante() override;
  std::vector<int32_t> GetCoches() override { return FCoches.GetCoches(); }
  std::vector<int32_t> GetDecoches() override { return FCoches.GetDecoches(); }
  QList<TypeCoordListeSelec> GetCellulesSelectionnees() override { return FCellulesSelectionnees; }
  void SetLignesSelectionnees(std::span<const int32_t> ALignes) override;
  bool EstValidable() override { return FCoches.EstValidable(); }
  TListeSelec* GetListeSelec() override { return this; }

  // ISaisieCustomEdition: the grid's own answers when it has them.
  TRect RectangleSaisie(const TRect& ARect) override;
  int32_t TaillePoliceSaisie() override;

  TCochesListeSelec& Coches() { return FCoches; }
  TContenuSelec* Contenu() const { return FContenu; }
  TypeOptionsListeSelec GetOptions() override { return FOptions; }
  void SetOptions(TypeOptionsListeSelec AOptions);
  bool CocheEtSelection() const { return FCocheEtSelection; }
  bool EstConstruit() const { return FConstruit; }
  TypeEtatValidation EtatValidation() const { return FEtatValidation; }

  // Attaches a content that fills itself; False, nothing built, when it gives no rows. Null detaches.
  bool SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions);
  void DetacherContenu();
  // A static single choice: ALigneChoisie chosen (none when negative); a positive ALargeur sizes the single
  // column.
  void SetContenuSimple(TContenuSelecSimple* AContenu, int32_t ANbLignes, int32_t ALigneChoisie,
                        TypeOptionsListeSelec AOptions, int32_t ALargeur);
  // A static content with pre-checked (or pre-selected) rows.
  void SetContenuEnumeration(TContenuSelec* AContenu, int32_t ANbLignes, std::span<const int32_t> ALignesCochees,
                             TypeOptionsListeSelec AOptions, int32_t ALargeur);
  // Applies the options and builds the list.
  virtual void Construire();
  virtual int32_t GetNbChoix() { return FCoches.GetNbChoix(); }
  // A title cell was drawn: the content may draw over it.
  virtual void ApresDessinTitre(TypeLigneTitre ALigneTitre, int32_t ACol, ICanvas& ACanvas, const TRect& ARect) {
    if (FContenu) FContenu->ApresDessinTitre(&FCoches, ALigneTitre, ACol, ACanvas, ARect);
  }
  // Asks the content for its rows again; True when it gave some.
  bool Actualiser(bool AGarderSelection);
  void Rafraichir();
  // Validates the selection and tells the host the state reached.
  void Valider();

  void SetColonnesTri(int32_t AColonneTri1, int32_t AColonneTri2);
  // The list panel's sort cursor ANumeroTri (1 or 2) moved: the sort column follows it, the content is told and
  // the rows are asked again.
  void SurChangementCurseurTri(int32_t ANumeroTri);
  int32_t ColonneTri1() const { return FColonneTri1; }
  int32_t ColonneTri2() const { return FColonneTri2; }
  int32_t NombreLignesTitre() const { return FNombreLignesTitre; }
  void SetNombreLignesTitre(int32_t ANombre);
  // The rows that fit in the list panel, which become the most rows counted in the wanted height.
  int32_t CalculerNbLignesAffichees();
  int32_t NbLignesAfficheesMax() const { return FNbLignesAfficheesMax; }
  void SetNbLignesAfficheesMax(int32_t ANombre) { FNbLignesAfficheesMax = std::max(0, ANombre); }
  void SetHauteurMax(int32_t AHauteur) { FHauteurMax = AHauteur; }
  int32_t HauteurMax() const { return FHauteurMax; }
  // The least height of the frame and of the height it wants; a minimum above its height grows it at once.
  void SetHauteurMin(int32_t AHauteur);
  int32_t HauteurMin() const { return FHauteurMin; }
  // Detaches the frame, places it at (ALeft, ATop) of APanel with APanel's anchors, and gives it APanel as parent;
  // shown or hidden as it was.
  void Placer(QWidget* APanel, int32_t ALeft, int32_t ATop);
  // The screen's resolution the frame is laid out for; a new one scales the frame, its bar and its columns
  // (EchelleListeSelec.cpp).
  int32_t PPI() const { return FPPI; }
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  // The grouping bar's height at the frame's resolution.
  int32_t HauteurPanelTri() const;
  // Everything but the content columns, and the size the list wants for its rows and columns.
  int32_t LargeurFixe();
  QSize TailleVoulue();
  void SetLibelleTri(const QString& ATexte);
  // Shows or hides the list panel's CSV export button.
  void SetAvecBoutonExportCSV(bool AValeur);
  // Scrolls the first selected row into view.
  void MontrerSelection();

  // Columns: content columns with their widths at 96 dpi (negative: fixed, 0: hidden width), those kept hidden,
  // and their titles (by position; a missing one gives the default name).
  void DefinirColonnes(const QList<int32_t>& AColonnes, const QList<int32_t>& ALargeurs,
                       const QList<int32_t>& AColonnesMasquees = {}, const QStringList& ATitres = {});
  // Once built: the current width and the grid column take ALargeur when already scaled; otherwise the declared
  // width takes it and the current width and the grid column take it scaled.
  void SetLargeurColonne(int32_t ACol, int32_t ALargeur, bool ADejaMiseAEchelle);
  // A sort column that the declaration hides gives way to the first declared columns.
  void GarderColonnesTriVisibles();
  QString NomColonne(int32_t AColonne) const;
  // The content column of a grid column's name (-1 for "Check"), or -2 when no declared column has it.
  int32_t ColonneContenuDuNom(const QString& ANom) const;
  // Whether a click on that column's title sorts: never the check column nor the columns kept from sorting,
  // and the content has the last word.
  bool PeutTrierColonne(const QString& ANom, const QPoint& APoint = {});
  int32_t LargeurInitialeColonne(int32_t AColonne) const { return FLargeursInitialesColonnes.value(AColonne); }
  int32_t LargeurColonne(int32_t AColonne) const { return FLargeursColonnes.value(AColonne); }
  const QList<int32_t>& RangsColonnes() const { return FRangsColonnes; }
  const QList<int32_t>& RangsColonnesVisibles() const { return FRangsColonnesVisibles; }
  QSet<int32_t> ColonnesCachees;
  QSet<int32_t> ColonnesTriNonAutorise;
  // Grouping by columns: the columns that may group, and who hears the grouping area change.
  QList<int32_t> ColonnesCumulables;
  std::function<void(TListeSelec*, const QList<int32_t>&)> OnChangeCumuls;
  // Columns moved or resized by the user.
  std::function<void(TListeSelec*)> FProcColonnesDeplacees;

  // ---- The column layout and the user's moves and sizes (PersistanceListeSelec.cpp)
  void SetPersistanceColonnes(IPtr<IPersistanceColonnes> APersistance) { FPersistanceColonnes = std::move(APersistance); }
  // The bits of what the column store keeps.
  int32_t OptionsPersistanceColonnes() const;
  // Stores and reads the layout (nothing without a store); ChargerColonnes answers whether something was read.
  void SauverColonnes();
  bool ChargerColonnes();
  // The display order of the grid read back into the column record (with the grid's widths when asked).
  void LireOrdreAffichage(bool AAvecLargeurs);
  // Whether the user may move the column at grid position AOrigine to ADestination, or size a grid column.
  bool AutoriserDeplacementColonne(int32_t AOrigine, int32_t ADestination);
  bool AutoriserTailleColonne(int32_t ACol);
  // The user moved a column; ended sizing one.
  void ApresDeplacementColonne();
  void ApresTailleColonne();
  void AppliquerColonnesTri();

  // Total rows under the data, shown for the columns from the first visible total column on.
  QSet<int32_t> ColonnesTotal;
  int32_t NombreLignesTotal = 0;
  int32_t NombreColonnesFixes = 0;
  void SetChoixTri(const QStringList& AItems, int32_t APosition, std::function<void(TListeSelec*, int32_t)> AProc);

  // ---- Editing, creation, deletion and moves (EditionListeSelec.cpp)
  // Content columns editable in existing rows, and those input in the creation row in that order.
  void DefinirColonnesEditables(const QList<int32_t>& AColonnesCellule, const QList<int32_t>& AColonnesCreation);
  const QList<int32_t>& ColonnesEditables() const { return FColonnesEditables; }
  const QList<int32_t>& ColonnesCreation() const { return FColonnesCreation; }
  // The grid's input order of the creation row: the creation columns in their order, then none.
  void AppliquerOrdreCreation();
  bool EstCelluleEditable(int32_t ACol, int32_t ALigne);
  // Edits one cell; ALigne follows the data when the edit moved it.
  bool EditerCelluleListe(int32_t& ALigne, int32_t ACol, bool ATerminer);
  // Edits the editable cells of a row in turn.
  bool ModifierLigne(int32_t& ALigne);
  // The creation row's column ACol was input: True while its input goes on.
  bool ValiderCreation(int32_t ACol, bool ATerminer);
  void SupprimerSelection();
  void BoutonCrayonClick();
  void BoutonPoubelleClick();
  // ADirection 0 or less: up; otherwise down.
  void BoutonFlecheClick(intptr_t ADirection);
  // Whether the selected row may go down (ABas) and up (AHaut).
  void EtatBoutonsFleches(bool& ABas, bool& AHaut);
  // The end of an in-place edit of the content column's cell at the grid row ARow. An edit that the grid reports
  // validated by a key decides whether a double click may validate the list next.
  void FinEditionCellule(int32_t AColContenu, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                         bool& AContinuerEdition);
  // Drag and drop, from the grid's row drag: the content's coordinate of a grid cell (column as for clicks, -1 for
  // the check column), whether a drag may start, its caption, each hover (what the drag image shows), the drops
  // (an exchange of positions moves the row) and the end of the drag.
  TypeCoordListeSelec CoordListeSelecDeGrille(const TListCoord& ACoord);
  bool PeutCommencerGlisser(const TListCoord& ARequete);
  QString TitreGlisser(const TypeCoordListeSelec& ACoord);
  bool PeutDeposerGlisser(const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination);
  void DeposerGlisser(const TypeCoordListeSelec& AOrigine, const TypeCoordListeSelec& ADestination);
  void SurvolGlisser(TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                     const TListCoord& ACible);
  void DepotGlisser(TDragControlTalmeo* ADrag, TDropTargetInfo ACible, const TListCoord& AOrigine,
                    const TListCoord& ADestination);
  void FinGlisser();
  QString FTitreGlisser;
  bool ValidationDoubleClic() const { return FValidationDoubleClic; }
  // The grid ended an in-place edit: the host learns it, the selection comes into view.
  void ListeChoixSurTerminerEdition();

  // ---- Mouse, keys, search, hints and labels (SourisListeSelec.cpp)
  // The cell under a point of the grid: grid cell, content row, title number (titles -1, -2, ...), content
  // column (-1 for the check column or beyond the visible columns).
  struct TypeCelluleSouris {
    TListCoord Grille;
    int32_t Ligne = 0;
    TypeLigneTitre LigneTitre = 0;
    int32_t Colonne = -1;
    bool Titre = false;
    bool Creation = false;
    bool SurCheck = false;
  };
  bool CelluleSousSouris(const QPoint& APoint, TypeCelluleSouris& ACellule);
  // The in-cell button (GB_Autre) of a content cell under a point of the grid; none beside them.
  std::optional<TypeBoutonCellule> BoutonCelluleSousPoint(const TypeCelluleSouris& ACellule, const QPoint& APoint);
  // Where an in-cell button goes in its cell (grid coordinates); the text's room ATexte gives it up.
  TRect PlaceBoutonCellule(const TypeBoutonCellule& ABouton, TRect& ATexte, const TRect& ACellule) const;
  // APoint in the grid's coordinates; ADouble for the second click of a double click.
  void ListeChoixMouseDown(Qt::MouseButton ABouton, TShiftState AShift, const QPoint& APoint, bool ADouble);
  void ListeChoixDblClick(TShiftState AShift, const QPoint& APoint);
  void ListeChoixMouseMove(const QPoint& APoint);
  void ListeChoixMouseLeave();
  // AKey a Qt key; 0 on return when the content took it.
  void ListeChoixKeyDown(int& AKey, TShiftState AShift);
  bool ListeChoixSurRequeteSelection(const TListCoord& ACellule);
  void ListeChoixSurSelection();
  // The kind of selection of a grid cell, AGenre when the content says nothing.
  TypeCellSelectKind ListeChoixSelectKind(int32_t ACol, int32_t ARow, TypeCellSelectKind AGenre);
  // The row of a typed text: content row with check boxes, grid row otherwise; negative for none.
  int32_t ListeChoixSurParseur(const QString& ATexte);
  // AIndex: the item chosen.
  void ComboBoxTriChange(int32_t AIndex);
  // Cell hint at the grid cell; empty for none.
  QString ListeChoixSurAccederHint(int32_t ACol, int32_t ARow);
  bool ListeChoixSurForcerHint(int32_t ACol, int32_t ARow);
  QString ListeChoixHintTitre(int32_t ACol, int32_t ARow);
  void ListeChoixSurAfficherInfos();
  void SetLibelleExtraction(std::function<QString()> AFonction, std::function<QString()> AFonctionHint = {});
  void SetLibelleSelection(std::function<QString()> AFonction);
  void SetZoneLibre(std::function<QString()> AFonction) { FFonctionZoneLibre = std::move(AFonction); }
  using TPopupMenuProc = std::function<void(QMenu* AMenu, TListeSelec* AListe, const std::vector<int32_t>& ALignes)>;
  // The procedure fills the list panel's context menu each time it opens over the chosen rows.
  void SetProcMenuContextuel(TPopupMenuProc AProc);
  // The list panel opens its context menu.
  void OuvrirMenuContextuel(QMenu* AMenu);
  // Grouping rows: a row expanded or collapsed (ALigne -1: all of them), the expand button, a grouping row's
  // button (ANumero the grid's grouping number) and its hint.
  void ListeChoixSurDeploiement(int32_t ALigne, bool ADeploye);
  void ListeChoixBoutonDeploiementClick();
  void ListeChoixBoutonCumulClick(int32_t ANumero, int32_t ABouton, const TRect& ARect);
  QString ListeChoixBoutonCumulHint(int32_t ANumero, int32_t ABouton);
  // The combo narrows to the room right of it, never wider than its items.
  void AjusterLargeurComboTri();
  // The search of the list itself: by order (the default) or by prefix, from a row, on a column (-1: the sort
  // column, else the first visible one).
  bool FRechercheParOrdre = true;
  int32_t FRechercheLigneDepart = 0;
  int32_t FColonneRecherche = -1;
  std::function<void(TListeSelec*, int32_t ALigne, int32_t AColonne, const QPoint& APoint)> FProcClicDroit;
  std::function<void(TListeSelec*, int32_t ALigne, int32_t AColonne, bool AHorsCellules, Qt::CursorShape& ACurseur)>
      FFiltreSurvolCellule;
  std::function<void(TListeSelec*, TListeSelec*)> FFiltreQuitteListe;
  // A clock in milliseconds for the click times (tests replace it).
  std::function<int64_t()> HorlogeMs;

  // ---- Lazy in-cell controls and scrolling (DefilementListeSelec.cpp)
  void PlacerControleDiffere(TControleParesseuxBase* AControle, intptr_t AParametre) override;
  void InformerDefilement(TControleParesseuxBase* AControle) override;
  // A scroll step; the top-left cell changes; the scroll bar is released; the scrolling timer fires.
  void ListeChoixOnBeforeScroll();
  void ListeChoixPreTopLeftChanged();
  void ListeChoixScrollBarMouseUp();
  void OnTimeoutScroll();
  void ListeChoixRowHeightsChanged();
  bool DefilementEnCours() const { return FDefilementEnCours; }
  TMinuterieFenetre& TimerDefilement() { return FTimerDefilement; }
  int32_t NombreControlesDifferes() const { return static_cast<int32_t>(FControlesDifferes.size()); }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;
  // The grid's mouse reaches the list here (SourisListeSelec.cpp).
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  friend class TInfoColonneListeSelec;
  // The rectangle of a merged cell (grid row ARow): the whole row, the run of merged columns that holds the
  // cell, over the merged rows. False when the cell lies outside every run: the merge does not draw it.
  bool RectFusionCellule(const TypeOptionsAffichageCellule& AOptions, int32_t ARow, bool ATotal, TRect& ARect,
                         int32_t& AColContenu) const;
  // ICadreCochesListeSelec.
  bool RechercheVisible() override;
  bool LigneMasqueeParRecherche(int32_t ALigne) override;
  std::vector<int32_t> GetLignesSelectionneesGrille() override;
  void SelectionnerLignesGrille(std::span<const int32_t> ALignes) override;
  bool AvecCellulesSelectionnees() override;
  void ViderCellulesSelectionnees() override { FCellulesSelectionnees.clear(); }
  void SurChangementSelection() override;
  void MettreAJourBoutons() override;  // EditionListeSelec.cpp
  void AfficherLibelleSelection(const QString& ATexte) override;
  void RechargerLignes(bool AGarderSelection) override { Actualiser(AGarderSelection); }
  void Repeindre() override { Rafraichir(); }
  int32_t HauteurLigneDefaut() override;

  void ReconstruireColonnes();
  void AttacherStatique(TContenuSelec* AContenu, int32_t ANbLignes, std::span<const int32_t> ALignesChoisies,
                        TypeOptionsListeSelec AOptions, int32_t ALargeur);
  void PartagerLargeurs();
  void AjusterHauteursLignes();
  // Whether content row ALigne is a grouping row of the bound display table drawn as a line.
  bool EstRegroupementEnLigne(IInterfaceurListe& ATable, int32_t ALigne);
  int32_t HauteurTexteCellule(const QString& ATexte, int32_t ALargeur, bool AHtml, TFontStyles AStyles);
  int32_t LargeurCellule(int32_t AColonne, const TypeOptionsAffichageCellule& AOptions) const;
  void AjouterColonneCheck();
  void SynchroniserColonnesPanneau();
  // AGarderDefilement: a refresh that leaves the selection as it was leaves the scrolling too.
  void DisposerLignes(bool AGarderDefilement = false);
  void Disposer();
  void SignalerEtatValidation(TypeEtatValidation AEtat);
  int32_t LignesFixes() const;
  IPtr<IListeSelec> CommeIListeSelec() { return IPtr<IListeSelec>(static_cast<IListeSelec*>(this)); }
  void SignalerEdition(bool AEnCours);
  void BrancherListeChoix();
  void PlacerComboTri();
  void SignalerModification(int32_t AGenre, int32_t ALigne);
  // The grid's editing state (a text editor open over a cell: the pencil and the creation validation wait for it
  // to end) and its busy state (its own edit loop placed the current cell, which stays where it is).
  bool EnEditionGrille() const;
  bool GrilleOccupee() const;
  QList<int32_t> ColonnesAffichees() const;
  // The grid column of a content column; -1 when it is not shown.
  int32_t ColonneGrilleDe(int32_t AColContenu) const;
  // The content column shown at a grid column; -1 for the check column and beyond the content columns.
  int32_t ColonneContenuDeGrille(int32_t ACol, bool* ASurCheck = nullptr) const;
  void EchangerCoches(int32_t ALigne1, int32_t ALigne2);
  // A row drag that moves rows began an edit, which its drop or its end closes.
  bool FEditionGlisser = false;
  void FinirEditionGlisser();
  void BasculerLigneDeplacee(int32_t AOrigine, int32_t ANouvelle);
  bool EditionCelluleLigne(int32_t AColonne, int32_t& ALigne);
  int64_t Maintenant() const;
  int32_t ChercherTexte(const QString& ATexte);
  TypeEtatCoche EtatCocheDePlage(int32_t AAncre);
  QList<int32_t> FColonnesEditables, FColonnesCreation;
  bool FCelluleCouranteDeplacee = false;
  int64_t FTempsDernierClic = 0;
  bool FPremiereCocheParClic = false;
  bool FValidationDoubleClic = true;
  int32_t FLigneAncre = -1;
  bool FAncreDefinie = false;
  int32_t FLigneCourante = -1, FColonneCourante = -1;
  std::function<QString()> FFonctionLibelleExtraction, FFonctionHintExtraction, FFonctionLibelleSelection,
      FFonctionZoneLibre;
  TPopupMenuProc FProcMenuContextuel;
  void TraiterControlesDifferes();
  void FinirDefilement();
  void BrancherDefilement();
  QList<QPointer<TControleParesseuxBase>> FControlesDifferes;
  bool FDefilementEnCours = false;
  TMinuterieFenetre FTimerDefilement{this};
  // The last press of the grid: whether the next one may be a double click's, whether it was one.
  struct {
    bool Valide = false;
    bool Double = false;
    Qt::MouseButton Bouton = Qt::NoButton;
    uint64_t Instant = 0;
    QPoint Point;
  } FAppuiPrecedent;

  int32_t FPPI = PPIEcran();
  TContenuSelec* FContenu = nullptr;
  IPtr<IContainerListeSelec> FConteneur;
  TCochesListeSelec FCoches{this};
  QList<TypeCoordListeSelec> FCellulesSelectionnees;
  TypeOptionsListeSelec FOptions;
  bool FOptionsDefinies = false;
  bool FCocheEtSelection = false;
  bool FConstruit = false;
  bool FEnMiseAJour = false;
  bool FPlacementCurseurs = false;
  int32_t FLargeurMax = std::numeric_limits<int32_t>::max();
  TypeEtatValidation FEtatValidation = TypeEtatValidation::cValidationDebut;
  int32_t FColonneTri1 = -1, FColonneTri2 = -1;
  int32_t FNombreLignesTitre = 0;
  int32_t FNbLignesAfficheesMax = 25;
  int32_t FNbLignesMin = 2;
  int32_t FHauteurMax = std::numeric_limits<int32_t>::max();
  int32_t FHauteurMin = 0;
  std::function<void(TListeSelec*, int32_t)> FProcChoixTri;
  QHash<int32_t, QString> FNomInterneColonnes;
  // Measured text heights by width, kind and text: measuring a wrapping text is the costly part of row heights.
  QHash<QString, int32_t> FHauteursTextes;
  QHash<int32_t, int32_t> FLargeursInitialesColonnes, FLargeursColonnes;
  IPtr<IPersistanceColonnes> FPersistanceColonnes;
  // Hidden columns shown while the layout is stored.
  QSet<int32_t> FColonnesCacheesVisibles;
  bool FColonnesChargees = false;
  // While a stored layout is read: the columns it moves are not the user's moves.
  bool FLectureColonnes = false;
  QList<int32_t> FRangsColonnes, FRangsColonnesVisibles;
};
