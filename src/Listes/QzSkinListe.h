#pragma once
// TQzCustomSkinListe: the list panel nearly every screen places on its forms. It owns the grid (component
// "Liste"), a vertical bar with the list's command and level buttons and a horizontal bar with the two caption
// labels and the zoom buttons, lays them out inside a one-pixel frame and relays what the grid tells its owner
// to the panel's published events. TQzSkinListe only publishes the properties.

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Listes/DefilementListe.h"
#include "Listes/DescriptifColonne.h"
#include "Listes/I_GenerationStatistiquesListe.h"
#include "Listes/I_PersistanceColonnesQzSkinListe.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/I_InterfaceurListe.h"
#include "Listes/I_VisuTableAff.h"
#include "Listes/QzSkinListeFixes.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

class TQzAscenseurVListe;
class TQzAscenseurHListe;
class TQzLabel;
class TQzPopupMenu;
class TMenuContextuel;
class TQzSkinListeBoutonImage;
class THourglass;
class TCurseurTri;
class TInfosLibelle;

ORQ_TEXTE(QzSkinListe_RS_HintZoom,
          "Zoom : maintenir la touche Ctrl enfoncée puis<ul><li>Molette souris</li><li>ou Touches du clavier "
          "+/-</li><li>0 pour revenir à 100%</li></ul>")
// "presse-papiers" as in the copy messages these entries give.
ORQ_TEXTE(QzSkinListe_RS_ExportCSV, "Copier dans le presse-papiers (format CSV)")
ORQ_TEXTE(QzSkinListe_RS_ImprimerListe, "Imprimer la liste...")
ORQ_TEXTE(QzSkinListe_RS_ExportSelCSV, "Copier la sélection dans le presse-papiers (format CSV)")
ORQ_TEXTE(QzSkinListe_RS_ExportTableur, "Export, tableur et statistiques")
ORQ_TEXTE(QzSkinListe_RS_ModeTableur, "Activer le mode \"Tableur et statistiques\"")
ORQ_TEXTE(QzSkinListe_RS_CopierNiveauNomme, "Copier les lignes affichées de niveau \"%s\"")
ORQ_TEXTE(QzSkinListe_RS_CopierSansGroupements, "Copier les lignes sans les groupements")
ORQ_TEXTE(QzSkinListe_RS_CopierAvecGroupements, "Copier toutes les lignes avec les groupements")
ORQ_TEXTE(QzSkinListe_RS_CopierNiveau, "Copier les lignes affichées de niveau %d")
ORQ_TEXTE(QzSkinListe_RS_HintRecherche, "Rechercher dans les lignes affichées (Ctrl + F)")
ORQ_TEXTE(QzSkinListe_RS_HintCle, "Personnaliser les colonnes de la liste")
ORQ_TEXTE(QzSkinListe_RS_HintDeploiement, "Tout réduire / Tout déployer")
ORQ_TEXTE(QzSkinListe_RS_HintVisuTableAff, "[DEBUG] Visualiser le contenu de la table d'affichage")
ORQ_TEXTE(QzSkinListe_RS_HintFamilles, "Ordonner par rubrique de famille")
ORQ_TEXTE(QzSkinListe_RS_HintListeSimple, "Présenter en liste simple")
ORQ_TEXTE(QzSkinListe_RS_HintImport, "Importer la liste (format CSV)")
ORQ_TEXTE(QzSkinListe_RS_HintFlecheHaut, "Intervertir cet élément avec le précédent")
ORQ_TEXTE(QzSkinListe_RS_HintFlecheBas, "Intervertir cet élément avec le suivant")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau0, "Réduire / Déployer le 1er niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau1, "Réduire / Déployer le 2ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau2, "Réduire / Déployer le 3ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau3, "Réduire / Déployer le 4ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau4, "Réduire / Déployer le 5ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau5, "Réduire / Déployer le 6ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau6, "Réduire / Déployer le 7ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau7, "Réduire / Déployer le 8ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau8, "Réduire / Déployer le 9ème niveau")
ORQ_TEXTE(QzSkinListe_RS_HintCumulNiveau9, "Réduire / Déployer le 10ème niveau")

// An object that exports several lists at once: a list that shares it copies the text of them all, and has no
// zoom of its own.
struct IGestionExportCSVMultiListes : IInterface {
  ORQ_INTERFACE(IGestionExportCSVMultiListes, IInterface, "{319927A3-9A49-45B0-83EF-A3C4A8AD8A54}")
  // The lists' text, their cells separated by ADelimiteur; empty for nothing to copy.
  virtual QString TexteExportCSV(QChar ADelimiteur) = 0;
};

// The command buttons of a list's vertical bar.
enum class TypeBoutonInterne : uint8_t { bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement, bVisuTableAff,
                                         bStat, bCumulEnListe, bExport, bImport, bFlecheHaut, bFlecheBas };
inline constexpr int32_t NombreBoutonsInternes = 13;
QString NomBoutonInterne(TypeBoutonInterne ABouton);

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// The scroll-bar metrics of the platform (the bars' thickness at a resolution), replaceable by tests and skins.
using TMetriqueAscenseur = std::function<int32_t(int32_t APPI)>;
TMetriqueAscenseur DefinirMetriqueAscenseur(TMetriqueAscenseur AMetrique);
int32_t MetriqueAscenseur(int32_t APPI);

class TQzCustomSkinListe : public TQzCustomSkinPanel, public TProprietaireTalmeoListe {
 public:
  using TRequeteEvent = std::function<bool(QObject* ASender, const TListCoord& ACellule)>;
  using TNotifyEventTag = std::function<void(QObject* ASender, intptr_t ATag)>;
  using TFlechesEvent = std::function<void(QObject* ASender, bool& ABasEnabled, bool& AHautEnabled)>;
  using TDeploiementEvent = std::function<void(QObject* ASender, bool ADeployer)>;
  using TTriAutoriseEvent = std::function<void(QObject* ASender, int32_t ACol, int32_t ARow, const QString& ANom,
                                               bool& AAccepte)>;
  using TTopLeftEvent = std::function<void(QObject* ASender, const TListCoord& AAncien, const TListCoord& ANouveau)>;
  using TOnSelectKind = std::function<void(TQzCustomSkinListe* ASender, int32_t ACol, int32_t ARow,
                                           TypeCellSelectKind& AKind)>;

  explicit TQzCustomSkinListe(QWidget* AParent = nullptr);
  ~TQzCustomSkinListe() override;

  TTalmeoListe* Grille() const { return FGrille; }
  // From the start of the destructor: the grid is then being destroyed, its widget alone left of it.
  bool EnDestruction() const { return FDestruction; }
  TQzAscenseurVListe* AscenseurV() const { return FAscenseurV; }
  TQzAscenseurHListe* AscenseurH() const { return FAscenseurH; }
  TInfosLibelle* LibelleExtraction() const { return FLibelleExtraction.get(); }
  TInfosLibelle* LibelleSelection() const { return FLibelleSelection.get(); }

  // Properties kept by the grid.
  int32_t FixedCols() const { return FGrille->FixedCols(); }
  void SetFixedCols(int32_t AValeur);
  int32_t FixedRows() const { return FGrille->FixedRows(); }
  void SetFixedRows(int32_t AValeur);
  int32_t ColCount() const { return FGrille->ColCount(); }
  void SetColCount(int32_t AValeur);
  int32_t RowCount() const { return FGrille->RowCount(); }
  void SetRowCount(int32_t AValeur) { FGrille->SetRowCount(AValeur); }
  TListOptions Options() const { return FGrille->Options(); }
  void SetOptions(TListOptions AValeur) { FGrille->SetOptions(AValeur); }
  TOrqOptions OrqOptions() const { return FGrille->OrqOptions(); }
  void SetOrqOptions(TOrqOptions AValeur) { FGrille->SetOrqOptions(AValeur); }
  int32_t DefaultRowHeight() const { return FGrille->DefaultRowHeight(); }
  void SetDefaultRowHeight(int32_t AValeur) { FGrille->SetDefaultRowHeight(AValeur); }
  int32_t DefaultColWidth() const { return FGrille->DefaultColWidth(); }
  void SetDefaultColWidth(int32_t AValeur) { FGrille->SetDefaultColWidth(AValeur); }

  // Properties kept by the panel.
  TScrollStyle ScrollBars() const { return FScrollStyle; }
  // Whether the style lets the vertical (horizontal) bar show.
  bool StyleAvecBarre(bool AVerticale) const;
  void SetScrollBars(TScrollStyle AValeur);
  // Also the grid's answers (the colours of the levels, the saved columns).
  int32_t NombreNiveaux() const { return FNombreNiveaux; }
  int32_t NombreNiveaux() override { return FNombreNiveaux; }
  void SetNombreNiveaux(int32_t AValeur);
  int32_t NiveauCourant() const { return FNiveauCourant; }
  int32_t NiveauCourant() override { return FNiveauCourant; }
  void SetNiveauCourant(int32_t AValeur);
  bool AvecBoutonSansCumul() const;
  void SetAvecBoutonSansCumul(bool AValeur);
  bool AvecBouton(TypeBoutonInterne ABouton) const;
  void SetAvecBouton(TypeBoutonInterne ABouton, bool AValeur);
  bool AvecBoutonsFleches() const { return AvecBouton(TypeBoutonInterne::bFlecheHaut); }
  void SetAvecBoutonsFleches(bool AValeur);
  TQzSkinListeBoutonImage* GetBoutonInterne(TypeBoutonInterne ABouton);
  void SetNombreTris(int32_t AValeur);
  int32_t NombreTris() override { return FNombreTris; }
  TCurseurTri* CurseurTri(int32_t AIndex);
  // Sorting (QzSkinListeTri.cpp). A title click sorts one level, or offers the popup of the two levels; the
  // popup exchanges the levels' columns when the chosen level takes the other's.
  void ClicTitreTri(int32_t ACol, const QPoint& APoint) override;
  void ClicTitreTriColonne(TAbstractInfoColonneBase* AColonne, const QPoint& APoint);
  void ChangerTri(TCurseurTri* ACurseur, int32_t AColonne, int8_t ASens);
  void ConstruireMenuTri();
  void CliquerMenuTri(int32_t ATag);
  // The height of each data row by its article, when the grid keeps heights row by row and the display table lists
  // exactly its data rows; empty otherwise.
  std::unordered_map<uint32_t, int32_t> HauteursParArticle() const;
  // Gives each data row the height kept for its article; false (nothing done) when none were kept or the table no
  // longer lists as many rows as the grid shows.
  bool RendreHauteursParArticle(const std::unordered_map<uint32_t, int32_t>& AHauteurs);
  TQzPopupMenu* MenuTri() const { return FMenuTri; }
  int32_t ColonnePopupTri() const { return FColonnePopupTri; }
  // The levels changed by a sort, ascending.
  using TTrisChangesEvent = std::function<void(QObject* ASender, const std::vector<int32_t>& ATrisChanges)>;
  TTrisChangesEvent SurTrierColonnes;
  // Set while saved columns restore the sorts: the display table is not told the columns.
  bool VerrouTri = false;
  void AvantMouseDown(const QPoint& APoint) override { DoAvantMouseDown(APoint.x(), APoint.y()); }
  // The grid's presses and clicks, in the grid's coordinates.
  using TSourisEvent = std::function<void(QObject* ASender, Qt::MouseButton ABouton, Qt::KeyboardModifiers AShift,
                                          int32_t X, int32_t Y)>;
  TSourisEvent OnMouseDown, OnMouseUp;
  void DoMouseDown(Qt::MouseButton ABouton, Qt::KeyboardModifiers AShift, const QPoint& APoint) override {
    if (OnMouseDown) OnMouseDown(this, ABouton, AShift, APoint.x(), APoint.y());
  }
  void DoMouseUp(Qt::MouseButton ABouton, Qt::KeyboardModifiers AShift, const QPoint& APoint) override {
    if (OnMouseUp) OnMouseUp(this, ABouton, AShift, APoint.x(), APoint.y());
  }
  // The grid's moves, hover and releases (QzSkinListeSouris.cpp): the pointer moved; a highlight's rectangle
  // (ADessin: the hovered cell, its row in the fixed column, the marks of selected rows), which an empty one
  // drops; a link about to open; the HTML nodes under a release; a drawn control clicked in a cell; a level
  // button clicked; a row dragged to another place.
  using TSourisMoveEvent = std::function<void(QObject* ASender, Qt::KeyboardModifiers AShift, int32_t X, int32_t Y)>;
  using TSelectCustomRectEvent = std::function<void(QObject* ASender, int32_t ACol, int32_t ARow,
                                                    TypeCellSelectKind AKind, TypeSelectRectDrawing ADessin,
                                                    TRect& ARect)>;
  using THtmlAvantNavigationEvent = std::function<void(QObject* ASender, int32_t ACol, int32_t ARow,
                                                       const QString& ALien, bool& AExecuter)>;
  using THtmlNoeudsEvent = std::function<void(QObject* ASender, int32_t ACol, int32_t ARow,
                                              TAbstractInfoColonneBase* AColonne,
                                              const std::vector<THtmlBlock*>& ABlocs,
                                              const std::vector<THtmlInLine*>& AEnLigne)>;
  using TDrawControlClickEvent = std::function<void(TDrawControl* AControle, uint32_t AArticle,
                                                    TAbstractInfoColonneBase* AColonne, TypeDrawCtrlKind AZone)>;
  using TBoutonCumulClickEvent = std::function<void(QObject* ASender, uint32_t AArticle, TypeBoutonCumul ABouton,
                                                    const TRect& ABornes)>;
  using TLigneDeplaceeEvent = std::function<void(QObject* ASender, int32_t AFrom, int32_t ATo)>;
  // Columns the user moves and sizes (grid indexes): a move's target asked before it shows, a border asked before
  // it may be dragged (AAccepte starts with the panel's answer), the move done, the border let go.
  using TAutoriserMoveEvent = std::function<bool(QObject* ASender, int32_t ACol, int32_t APosColDest)>;
  using TAutoriserSizeEvent = std::function<void(QObject* ASender, int32_t ACol, bool& AAccepte)>;
  using TColonneEvent = std::function<void(QObject* ASender, int32_t ACol)>;
  TAutoriserMoveEvent SurAutoriserDeplacementColonne;
  TAutoriserSizeEvent SurAutoriserChangerTailleColonneEvt;
  TLigneDeplaceeEvent OnColumnMoved;
  TColonneEvent SurColonneRedimensionnee;
  TSourisMoveEvent OnMouseMove;
  TSelectCustomRectEvent OnSelectCustomRect;
  THtmlAvantNavigationEvent OnHtmlBeforeBrowse;
  THtmlNoeudsEvent OnHtmlNodeMouseUp, OnHtmlNodeMouseMove;
  TDrawControlClickEvent OnDrawControlClick;
  TBoutonCumulClickEvent OnBoutonCumulClick;
  // The hint of a grouping row's button (AArticle its grouping number); empty for the grid's own.
  std::function<QString(QObject* ASender, uint32_t AArticle, int32_t ABouton)> OnBoutonCumulHint;
  TLigneDeplaceeEvent OnRowMoved;
  void DoMouseMove(Qt::KeyboardModifiers AShift, const QPoint& APoint) override;
  void SurGenreSurvol(const TListCoord& ACell, TypeCellSelectKind& AKind) override;
  void SurRectSelection(const TListCoord& ACell, TypeCellSelectKind AKind, TypeSelectRectDrawing ADessin,
                        TRect& ARect) override;
  bool AutoriserTriTitre(int32_t AX, int32_t AY, const QString& ANom) override;
  QString NomColonneTitreEnX(int32_t AX) override { return GetNomColonneEnX(AX); }
  bool ColonneRedimensionnable(int32_t ACol) override;
  void SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccepte) override {
    if (SurAutoriserChangerTailleColonneEvt) SurAutoriserChangerTailleColonneEvt(this, ACol, AAccepte);
  }
  bool DeplacementColonnePermis(int32_t AFrom, int32_t ATo) override {
    // The level column neither moves nor is passed over.
    if (FGrille->AvecNiveaux() && (AFrom == 0 || ATo == 0)) return false;
    return !SurAutoriserDeplacementColonne || SurAutoriserDeplacementColonne(this, AFrom, ATo);
  }
  void ColumnMoved(int32_t AFrom, int32_t ATo) override {
    if (OnColumnMoved) OnColumnMoved(this, AFrom, ATo);
  }
  void FinRedimensionColonne(int32_t ACol) override {
    if (SurColonneRedimensionnee) SurColonneRedimensionnee(this, ACol);
  }
  void ClicTitreTriNom(const QString& ANom, const QPoint& APoint) override;
  bool SurHtmlAvantNavigation(const TListCoord& ACell, const QString& ALien) override;
  void SurHtmlNoeudMouseUp(const TListCoord& ACell, const std::vector<THtmlBlock*>& ABlocs,
                           const std::vector<THtmlInLine*>& AEnLigne) override;
  void SurHtmlNoeudSurvol(const TListCoord& ACell, const std::vector<THtmlBlock*>& ABlocs,
                          const std::vector<THtmlInLine*>& AEnLigne) override;
  void SurClicControleCellule(TDrawControl* AControle, uint32_t AArticle, int32_t ACol) override;
  bool SurBoutonCumulClick(uint32_t AArticle, TypeBoutonCumul ABouton, const TRect& ABornes) override;
  bool SurBoutonCumulHint(uint32_t AArticle, int32_t ABouton, QString& AHint) override;
  const TMetaInfosCell* CelluleZoneFixeEn(const QPoint& APoint, bool ABas, int32_t& ACol, int32_t& ARow) override {
    return ABas ? CelluleFixedBottomRowEn(APoint, ACol, ARow) : CelluleFixedRightColEn(APoint, ACol, ARow);
  }
  void RowMoved(int32_t AFrom, int32_t ATo) override {
    if (OnRowMoved) OnRowMoved(this, AFrom, ATo);
  }
  // The popup's items differ with and without an interfacer.
  void InterfaceurChange() override { ConstruireMenuTri(); }
  // Every column of the list in display order, shown or not (not owned); the column operations keep it.
  std::vector<TAbstractInfoColonneBase*> FColonnesOrdonnees;
  bool ColonneAffichee(int32_t ANumero) const;
  TAbstractInfoColonneBase* ColonneParNumero(int32_t ANumero) const;
  bool CadreVisible() const { return FCadre; }
  void SetHauteursTitresAutoDesactivees(bool AValeur) { FHauteursTitresAutoDesactivees = AValeur; }
  // The developers' report: the panel's own, the grid's, then the title heights, fixed parts, sorts and menu.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeGenresDebug AGenres) override;
  // The developers' commands of a list are its grid's.
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override { return FGrille->GetCommandesDebug(); }
  void SetInterfaceur(IPtr<IInterfaceurListe> AInterfaceur);
  IPtr<IInterfaceurListe> GetInterfaceur() const { return FGrille->Interfaceur(); }
  int32_t GetValeurUtilisateur() const { return FValeurUtilisateur; }
  void SetValeurUtilisateur(int32_t AValeur) { FValeurUtilisateur = AValeur; }
  // The list shares its export with others: no zoom of its own.
  void SetGestionExportCSVMultiListes(IPtr<IInterface> AGestion);
  bool AvecGestionExportCSVMultiListes() const { return static_cast<bool>(FGestionExportCSVMultiListes); }
  void SetZoomAutorise(bool AValeur);

  // The grid's selection, also handed out as an interface.
  IPtr<ISelectionManagerListe> SelectionManager() const;
  // The in-cell drawn controls: the grid's own factory.
  IPtr<IDrawControlManager> DrawControlManager() const;
  int32_t NombreLignesSelectionnees() const { return static_cast<int32_t>(FGrille->FLignesSelectionnees.size()); }
  void DeselectionnerTout();
  // Every cell (every row without cell selection) selected, the statistics told: the spreadsheet mode's corner
  // and its Ctrl+A.
  void SelectionnerTout();

  // ---- Columns and their saved layout (QzSkinListeColonnes.cpp). Numbers are creation numbers (from 1),
  // positions 1-based; a name or a position that matches nothing answers nil, -1 or an empty name.
  void SupprimerColonnes();
  int32_t AjouterColonne(TAbstractInfoColonneBase* AColonne);
  void AppliquerColonnes();
  int32_t NombreColonnes() const { return FGrille->NombreColonnes(); }
  TAbstractInfoColonneBase* GetInfoColonneNumero(int32_t ANumero) const;
  TAbstractInfoColonneBase* GetInfoColonneParNom(const QString& ANom) const;
  QString GetNomColonne(int32_t ANumero) const;
  QString GetNomColonneAffichee(int32_t APosition) const;
  int32_t GetNumeroColonneAffichee(int32_t APosition) const;
  int32_t GetNumeroColonneOrdonnee(int32_t APosition) const;
  int32_t GetPositionColonneAffichee(int32_t ANumero) const;
  int32_t GetPositionColonneOrdonnee(int32_t ANumero) const;
  int32_t GetPositionColonne(const QString& ANom) const;
  int32_t GetIndiceColonne(const QString& ANom) const;
  void DeplacerColonne(const QString& ANom, int32_t APosition);
  int32_t GetLargeurColonneNumero(int32_t ANumero) const;
  void SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur);
  int32_t GetLargeurColonneParNom(const QString& ANom) const;
  void SetLargeurColonneParNom(const QString& ANom, int32_t ALargeur);
  bool ColonneAffichee(const QString& ANom) const;
  bool ColonneNumeroAffichee(int32_t ANumero) const { return ColonneAffichee(ANumero); }
  void SetColonneVisibleParNom(const QString& ANom, bool AVisible);
  void SetOrdreEdition(int32_t ANumeroColonne, int32_t APosition);
  void RestaurerColonnesParDefaut();
  // AOptions: the cco... bits. True when the store knew at least one column. Stored values are outside input:
  // out-of-range widths are bounded, bad ranks, unknown names and sort levels other than 1 and 2 are ignored.
  bool ChargerColonnes(IPersistanceColonnes* APersistance, uint8_t AOptions);
  void SauverColonnes(IPersistanceColonnes& APersistance, uint8_t AOptions);
  // The column chooser: False without its factory or when cancelled. The default hook of the key button.
  enum class TActionPersoColonne : uint8_t { pcParDefaut, pcAvantModale, pcApresModale };
  std::function<bool(QObject* ASender, TActionPersoColonne AAction)> OnActionPersoColonne;
  bool OuvrirPersonnalisationColonnes(const QStringList& AFixes, const QStringList& AGroupeA,
                                      const QStringList& AGroupeB, const QStringList& AGroupeC, int32_t& AValeur,
                                      int32_t AOption, IPtr<IInterface> AParametre, bool AAvecDefaut);
  // One description per column in creation order, sorted for the chooser; AShortTitre: one has a short title.
  QList<TypeDescriptifColonne> DescriptifsColonnes(const QStringList& AFixes, const QStringList& AGroupeA,
                                                   const QStringList& AGroupeB, const QStringList& AGroupeC,
                                                   bool* ATitreCourt = nullptr) const;
  // The titles of the column's groups above its title row, each followed by " > ".
  QString CheminGroupesColonne(const QString& ANom) const;
  int32_t LargeurOptimale();
  void AjusterColonnesALaLargeur();
  const std::vector<int32_t>& LargeursOptimales() const { return FLargeursOptimales; }
  // A screen that knows what its columns need gives the widths instead of having them measured.
  void DefinirLargeursOptimales(std::vector<int32_t> ALargeurs) { FLargeursOptimales = std::move(ALargeurs); }

  // ---- Spreadsheet-and-statistics mode (QzSkinListeTableur.cpp): cell selection with lettered column headers
  // and numbered row headers, and a statistics window beside the panel. Nothing without the window's factory.
  void ActiverModeTableur();
  void QuitterModeTableur();
  bool ModeTableur() const { return FModeTableur; }
  bool EnStatistiques() override { return FModeTableur; }
  void RafraichirStatistiques() override;
  // The grid's data (selection) changed: the columns' statistics marks are cleared and the window told.
  void InvaliderStatistiques();
  void DebutSelectionStatistiques();
  // A drag across the headers selects as it goes; its end (the button or a key released) computes the figures.
  void CommencerGlissementEntetes();
  bool TerminerGlissementEntetes();
  // The display table changed: the statistics are out of date.
  void RafraichirDonnees() override { InvaliderStatistiques(); }
  // The row of an article selected alone and brought into view (what the display table's viewer asks);
  // False when the article has no row.
  bool SelectionnerArticle(uint32_t ANumeroArticle);
  IPtr<IFicheStats> FicheStatistiques() const { return FFicheStats; }
  // The developers' viewer of the display table (QzSkinListeVisuTableAff.cpp): opened beside the list, or brought
  // forward when open; it follows the list's selection and goes with the list.
  void OuvrirVisuTableAff();
  void LibererVisuTableAff();
  IPtr<IFicheVisuTableAff> FicheVisuTableAff() const { return FFicheVisuTableAff; }
  // The bands of the headers left of and above the grid; empty outside the mode.
  QSize BandesEntetesTableur() const;
  QString LibelleEnteteLigne(int32_t ARow) const { return FGrille->NumeroLigneAffiche(ARow); }
  static QString LibelleEnteteColonne(int32_t ACol) { return LettresColonne(ACol); }
  // A left press at a client point of the panel: the corner, a column header or a row header; False elsewhere.
  bool AppuyerEntetesTableur(const QPoint& APoint, Qt::KeyboardModifiers AShift);
  void CliquerEnteteLigne(int32_t ARow, Qt::KeyboardModifiers AShift);
  void CliquerEnteteColonne(int32_t ACol, Qt::KeyboardModifiers AShift);
  void PeindreEntetesTableur(QPainter& APeintre);

  // Virtual operations.
  virtual void DoBoutonFlecheClick(intptr_t ATag);
  virtual bool DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled);
  virtual TTalmeoListe* CreerListe();
  virtual void DoDeploiement(bool ADeployer, int32_t ANumero);
  virtual void MettreAJourBoutons();
  virtual void AjusterCouleurs(TCouleursEtatsCellule&) {}
  // Answers False, doing nothing, when the panel is locked already; only a caller that got True ends the bracket.
  virtual bool BeginUpdate();
  virtual void EndUpdate();
  // The bracket as a guard: it ends the bracket only when it opened it.
  class TGardeMiseAJour {
   public:
    explicit TGardeMiseAJour(TQzCustomSkinListe* AListe) : FListe(AListe), FOuvert(AListe->BeginUpdate()) {}
    ~TGardeMiseAJour() {
      if (FOuvert) FListe->EndUpdate();
    }
    TGardeMiseAJour(const TGardeMiseAJour&) = delete;
    TGardeMiseAJour& operator=(const TGardeMiseAJour&) = delete;
    bool Ouvert() const { return FOuvert; }

   private:
    TQzCustomSkinListe* FListe;
    bool FOuvert;
  };
  bool MiseAJourEnCours() const { return FVerrou; }

  void Realigner();
  void MettreAJourLibelles();
  void DoSelection() override;
  void DoAvantMouseDown(int32_t AX, int32_t AY);
  void DefinirTailleLignes(uint8_t ATaille);
  void ReconstruireMenuExport();
  // Buttons a screen adds to a bar.
  TQzSkinListeBoutonImage* AjouterBoutonAscenseur(bool AVertical, int32_t APosition);

  // Wait indicator of the grid's long walks: the start is recorded first, then each row is reported.
  void DebutOperationLongue() override;
  void AfficherSablier(double APremier, double ADernier, double ACourant) override;
  void MasquerSablier() override;
  THourglass* Sablier() const;

  int32_t LargeurAscenseurVertical() const { return FLargeurAscenseurV; }
  int32_t HauteurAscenseurHorizontal() const { return FHauteurAscenseurH; }
  bool AscenseurVerticalVisible() const;
  static constexpr int32_t LargeurCadre() { return 1; }
  int32_t HauteurPourNombreLignes(int32_t ANombre) const;
  // Sizes screens use to size or place a list.
  int32_t HauteurHorsLignes() const;
  int32_t HauteurMinimale() const;
  int32_t HauteurTotale() const;
  int32_t LargeurHorsColonnes() const;
  int32_t LargeurTotaleColonnes() const;
  int32_t LargeurDisponiblePourColonne(int32_t AIndice) const;

  // The running sums of the row heights the vertical bar reads; rebuilt after heights, counts or filters change.
  const TSommesTailles& SommesHauteurs();
  int32_t NombreConstructionsSommes() const { return FNombreConstructionsSommes; }

  // Export and import buttons of every list stay hidden while this is on.
  static bool GMasquerBoutonsExport;
  // The printing of a list, given at start-up by the program that prints: the export menu offers
  // "Imprimer la liste..." while it is set.
  static inline std::function<bool(TQzCustomSkinListe* AListe)> ImpressionListe;

  // Events.
  TNotifyEvent OnTopLeftChanged, OnRowCountChanged, OnRowHeightsChanged, SurSelection, SurAfficherInfos;
  TNotifyEvent OnBoutonCleClick, OnBoutonCrayonClick, OnBoutonPoubelleClick, OnBoutonPlusClick, OnBoutonCSVClick,
      OnBoutonImportClick, OnBoutonDeploiementClick, OnBoutonStatClick, OnBoutonNiveauClick, OnBoutonFamillesClick;
  TNotifyEvent SurModificationEvt, SurSuppressionEvt;
  TNotifyEventTag OnBoutonFlecheClick;
  TFlechesEvent SurUpdateEtatBoutonsFleches;
  TDeploiementEvent SurDeploiement;
  TTriAutoriseEvent SurAutoriserTri;
  TTopLeftEvent OnPreTopLeftChanged;
  TOnSelectKind OnSelectKind;
  TRequeteEvent SurRequeteSelectionEvt, SurRequeteSuppressionEvt, SurRequeteDeplacementEvt,
      SurRequeteModificationEvt, SurRequeteCreationEvt;
  // Actions of other parts of the list, reached through the panel: each does nothing until it is filled.
  std::function<void(int32_t ANiveau)> CopierLignes;
  std::function<void(bool ASelectionSeule)> CopierListe;
  std::function<void(int32_t ANumeroTri)> TrierSelonCurseur;
  std::function<void(int32_t ANiveau)> DeployerNiveau;
  std::function<void(bool ADeployer)> ToutDeployerLignes;
  std::function<void()> OuvrirRecherche, PersonnaliserColonnes, AfficherVisuTableAff, BasculerModeTableur;

  // Search in the rows (QzSkinListeRecherche.cpp): a box over the list's top right hides the rows that do not
  // match the typed text. OuvrirRecherche opens it (Ctrl+F, the search button).
  class TListeSmartSearch;
  bool OuvrirRechercheLignes();
  void FermerRecherche(bool ARestaurer) override;
  // After a sort: a filter kept by article stands (the heights follow), one kept by row is run again.
  void RechercheApresTri();
  // After the rows changed (a refresh, rows added or removed): the search runs again at the next turn.
  void RelancerRechercheDifferee() override;
  bool RechercheVisible() const;
  TListeSmartSearch* BoiteRecherche() const;
  TQzSkinPanel* PanneauRecherche() const;
  bool RechercheActive() override { return RechercheVisible(); }
  bool RechercheAffichee() override { return RechercheVisible(); }
  bool RechercheVideAffichee() override;
  bool LigneMasqueeParRecherche(int32_t ARow) override;

  // TProprietaireTalmeoListe
  bool SurRequeteCreation(const TListCoord& ACell) override;
  bool SurRequeteModification(const TListCoord& ACell) override;
  bool SurRequeteSuppression(const TListCoord& ACell) override;
  bool SurRequeteDeplacement(const TListCoord& ACell) override;
  bool SurRequeteSelection(const TListCoord& ACell) override;
  void SurModification() override;
  void SurSuppression() override;
  // In-place editing by the grid: the rectangle of an edited cell, the next cell after an edit (Sender: the
  // grid; unassigned, the grid's default), the end of an edit loop, whether another creation row follows
  // (unassigned: yes). OnClick: a click on the grid.
  using TEditCustomRectEvent = std::function<void(QObject* ASender, int32_t ACol, int32_t ARow, TRect& ACustomRect)>;
  using TContinuerEditionEvent = std::function<void(QObject* ASender, const TListCoord& ACellule,
                                                    TypeToucheDeValidation AToucheFinale, TListCoord& AOffsetSuivant)>;
  using TTerminerCreationEvent = std::function<bool(QObject* ASender)>;
  TEditCustomRectEvent OnEditCustomRect;
  TContinuerEditionEvent SurContinuerEditionEvt;
  TNotifyEvent SurTerminerEditionEvt, OnClick;
  TTerminerCreationEvent SurTerminerCreationEvt;
  void SurEditCustomRect(int32_t ACol, int32_t ARow, TRect& ARect) override;
  bool SurContinuerEdition(const TListCoord& ACellule, TypeToucheDeValidation AToucheFinale,
                           TListCoord& AOffsetSuivant) override;
  void SurTerminerEdition() override;
  bool SurTerminerCreation() override;
  void RafraichirEtat() override;
  void RepeindreParties() override { update(); }
  void Click() override;
  void PreTopLeftChanged(const TListCoord& AAncien, const TListCoord& ANouveau) override;
  void TopLeftChanged() override;
  void RowCountChanged() override;
  void RowHeightsChanged() override;
  void MettreAJourRecherche(bool AMemeNombreLignes) override {
    FSommesHauteursValides = false;
    if (!AMemeNombreLignes) RelancerRechercheDifferee();
  }
  void Agencer() override;
  bool ZoomDisponible() override { return !FGestionExportCSVMultiListes; }
  void ActiverBoutonsZoom(bool AMoins, bool APlus) override;
  bool HauteursTitresPermises() override { return !FHauteursTitresAutoDesactivees; }
  // The first column is a header column kept outside the frame (a check column): the grid draws it as its level
  // column, on the panel's colour, and it keeps its place.
  void SetPremiereColonneHorsCadre(bool AValeur);
  bool PremiereColonneHorsCadre() override { return FPremiereColonneHorsCadre; }
  // Fixed bottom rows, fixed right columns and the free zone (QzSkinListeFixes.cpp).
  void DefinirNombreFixedBottomRows(int32_t ANombre);
  int32_t NombreFixedBottomRows() const { return static_cast<int32_t>(FFixedBottomRows.size()); }
  TypeFixedBottomRow& FixedBottomRow(int32_t AIndice) { return *FFixedBottomRows.at(AIndice); }
  // 0 beyond the rows.
  int32_t HauteurFixedBottomRow(int32_t AIndice) const;
  int32_t HauteurFixedBottomRows() const;
  TypeFixedRightCol& AjouterFixedRightCol(TAbstractInfoColonneBase* AInfoColonne, int32_t AFooterCellCnt);
  int32_t LargeurFixedRightCols() const;
  // How many leading grid columns the title cell of the fixed bottom rows covers (0: no title cell); the column
  // of grid column c paints and exports the fixed bottom cell of column c - that count.
  void SetDecalageColonnesFixedBottom(int32_t AValeur);
  int32_t DecalageColonnesFixedBottom() override { return FDecalageColonnesFixedBottom; }
  TInfosZoneLibre* GetZoneLibre() const { return FZoneLibre.get(); }
  int32_t HauteurZoneLibre() const { return FHauteurZoneLibre; }
  // The free zone's height for a grid AWidth wide: 0 without a caption to show.
  int32_t CalculerHauteurZoneLibre(int32_t AWidth) const;
  // The painted cell of the fixed right part (its matrix column and line) or of the fixed bottom rows (its grid
  // position) under a client point of the grid; none and (-1, -1) outside them.
  const TMetaInfosCell* CelluleFixedRightColEn(const QPoint& APoint, int32_t& ACol, int32_t& ARow) const;
  const TMetaInfosCell* CelluleFixedBottomRowEn(const QPoint& APoint, int32_t& ACol, int32_t& ARow) const;
  // The fixed right columns' own widths follow the screen (the fixed rows' heights are scaled when read).
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  // The name of the column displayed across X (a fixed right column's right of the list's end); empty for none.
  QString GetNomColonneEnX(int32_t X) const;
  std::vector<int32_t> LargeursColonnesFixesDroite() override;
  std::vector<int32_t> HauteursLignesFixesBas() override;
  TAbstractInfoColonneBase* ColonneFixeDroite(int32_t AIndex) override;
  // Grouping levels: the grid tells the panel of its expansions.
  void MettreAJourBoutonsListe() override { MettreAJourBoutons(); }
  void SurDeploiementLignes(bool ADeployer) override { DoDeploiement(ADeployer, 0); }

  // ---- Selection and keyboard of the grid
  // The list's own parser: the data row (from 1) of a typed text, negative for none.
  using TParseurEvent = std::function<int32_t(QObject* ASender, const QString& ATexte)>;
  TParseurEvent SurParseurEvt;
  // A Shift extension changed the selection (not raised in statistics mode).
  TNotifyEvent SurRequeteSelectionBlocEvt;
  // A key reaches the grid: the handler may change it, 0 taking it from the grid.
  using TToucheEvent = std::function<void(QObject* ASender, int& AKey, Qt::KeyboardModifiers AShift)>;
  TToucheEvent OnKeyDown;
  // The grid does not search its sorted column by itself.
  bool SansParseurAutomatiqueListe = false;
  void SurRequeteSelectionBloc() override;
  void AppliquerGenreSelection(const TListCoord& ACell) override;
  TypeCellSelectKind GenreSelectionCellule(const TListCoord& ACell) override;
  void DoKeyDown(int& AKey, Qt::KeyboardModifiers AShift) override;
  std::optional<int32_t> SurParseur(const QString& ATexte) override;
  bool SansParseurAutomatique() override { return SansParseurAutomatiqueListe; }
  int32_t ColonneTri(int32_t ANiveau) override;
  int32_t ColonneTriFixeDroite(int32_t ANiveau) override;
  int32_t SensTri(int32_t ANiveau) override;

  // ---- Copies, measures and exports (QzSkinListeCopie.cpp)
  // The width of a column (ACol: grid column): the handler may set AColWidth, or refuse any width.
  using TCalcColWidthEvent = std::function<void(QObject* ASender, int32_t ACol, int32_t& AColWidth, bool& AAccept)>;
  TCalcColWidthEvent OnCalcColWidth;
  // The hint of a cell painted without text (column and data row counted from 1).
  TSurAccederHintListe SurAccederHint;
  // Asked before each exported cell: an extra or replacing text, or the end of the row.
  using TIndexationLigneEvent = std::function<void(TTalmeoListe* ASender, int32_t ACol, int32_t ARow,
                                                   TypeIndexation& AGenre, QString& ATexte)>;
  TIndexationLigneEvent OnIndexationLigne;
  // The list, or its selection, to the clipboard; one grouping level's rows (-1: every row).
  void CopierListeDansPressePapiers(bool ASelectionSeule);
  void CopierLignesDansPressePapiers(int32_t ANiveau);
  // The text of the shared export of several lists to the clipboard; False without one.
  bool CopierExportMultiListes();
  // The list's context menu, which the grid shows over its selected rows or cells: made on first use (owned by
  // the panel, and the grid's own menu), or the screen's own, which the panel shows when the grid has none; and its
  // model, made over it on first use.
  TQzPopupMenu* GetMenuContextuel();
  void SetMenuContextuel(TQzPopupMenu* AMenu);
  TMenuContextuel* GetMenuContextuelGestion();
  // The rows as lines of blank-separated items for the search box (no hint, every level, clipboard left alone).
  QStringList LignesIndexRechercheCSV();
  bool SurCalculLargeurColonne(int32_t ACol, int32_t& ALargeur) override;
  TypeIndexation SurIndexationLigne(int32_t ACol, int32_t ALigne, QString& ATexte) override;
  void AfficherMessageTemporaire(const QString& ATexte, int32_t ADuree) override;
  bool MessageTemporaireVisible() override { return ToastVisible(); }
  void MasquerMessageTemporaire() override { MasquerToast(); }
  int32_t LargeurDisponibleColonnes() override { return width() - LargeurHorsColonnes(); }
  int32_t NombreCellulesPiedFixeDroite(int32_t AIndex) override;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;
  // The context-menu request that reached the panel (the grid passes on those it does not show itself).
  void contextMenuEvent(QContextMenuEvent* AEvenement) override;

 private:
  class TRelaisSelection;
  friend class TQzAscenseurListe;
  friend class TQzAscenseurVListe;
  friend class TQzAscenseurHListe;
  bool AUneLigne() const;
  TColor CouleurSelectionGrille() const;
  bool ExisteEtVisible(TypeBoutonInterne ABouton) const;

  // The grid's height shrunk to whole rows above the fixed bottom rows, the free zone taken off.
  int32_t HauteurGrilleAvecFixes(int32_t AHauteur, int32_t ALargeur);
  void PeindreZoneLibre(QPainter& APeintre);
  std::vector<std::unique_ptr<TypeFixedBottomRow>> FFixedBottomRows;
  std::vector<std::unique_ptr<TypeFixedRightCol>> FFixedRightCols;
  std::unique_ptr<TInfosZoneLibre> FZoneLibre;
  int32_t FHauteurZoneLibre = 0;
  int32_t FDecalageColonnesFixedBottom = 0;
  TTalmeoListe* FGrille = nullptr;
  TQzAscenseurVListe* FAscenseurV = nullptr;
  TQzAscenseurHListe* FAscenseurH = nullptr;
  std::unique_ptr<TInfosLibelle> FLibelleExtraction, FLibelleSelection;
  std::array<std::unique_ptr<TCurseurTri>, 2> FCurseursTri;
  TQzPopupMenu* FMenuTri = nullptr;  // child of the panel
  QPointer<TQzPopupMenu> FMenuContextuel;
  std::unique_ptr<TMenuContextuel> FMenuContextuelGestion;
  int32_t FColonnePopupTri = 0;
  TRelaisSelection* FRelaisSelection;  // owned
  QPointer<THourglass> FSablier;
  TDateTime FDebutSablier = 0;
  int32_t FLargeurAscenseurV = 0, FHauteurAscenseurH = 0;
  bool FVerrou = true, FRealignementEnAttente = false, FAscenseursEnAttente = false;
  bool FCadre = true, FHauteursTitresAutoDesactivees = false, FDestruction = false, FPremiereColonneHorsCadre = false;
  TScrollStyle FScrollStyle = TScrollStyle::ssBoth;
  int32_t FNombreTris = 0, FNombreNiveaux = 0, FNiveauCourant = 0, FValeurUtilisateur = 0;
  IPtr<IInterface> FGestionExportCSVMultiListes;
  TSommesTailles FSommesHauteurs;
  bool FSommesHauteursValides = false;
  int32_t FNombreConstructionsSommes = 0;
  class TRechercheLignes;
  struct TLiberationRecherche {
    void operator()(TRechercheLignes* ARecherche) const;
  };
  std::unique_ptr<TRechercheLignes, TLiberationRecherche> FRechercheLignes;
  void CreerRechercheLignes();
  // The copy functions and Ctrl+C, Ctrl+Shift+C released in the grid.
  void InstallerCopiesListe();
  void PlacerRecherche();

 public:
  // ---- Keys released in the grid, cell and title hints, file-drag targets (QzSkinListeClavier.cpp)
  // Title cells have hints; the screen's title hint (grid column and row) comes before the column's own.
  bool ShowHintTitre = false;
  std::function<QString(QObject* ASender, int32_t ACol, int32_t ARow)> OnHintTitre;
  // A data row's hint shown even when its text fits (data row from 1, column name).
  std::function<bool(QObject* ASender, int32_t ANumLigne, const QString& ANomCol)> SurForcerHint;
  // The hint of the grid cell ACellule at the grid point APoint; False when its text fits and none is shown.
  bool HintCellule(const TListCoord& ACellule, const QPoint& APoint, QString& ATexteBrut, QString& AHint);
  void DonnerHintCellule(const QPoint& APoint, QString& AHint) override;
  // The grid rectangle highlighted under files dragged at APoint (panel coordinates); empty for no target.
  TRect RectangleCibleFichier(const QPoint& APoint);
  const TRect& DerniereCibleFichier() const { return FDerniereCibleFichier; }

  // ---- Drag relays: a drag over any part of the list is seen as a drag over the panel. The source (or the
  // target) inside the panel becomes the panel; hover points are in the panel's coordinates, drop and end points
  // in the sender's. A hover answers whether the panel accepts (True by default once the event is assigned).
  using TDragOverEvent = std::function<void(QObject* ASender, QObject* ASource, int32_t X, int32_t Y,
                                            TDragState AEtat, bool& AAccepte)>;
  using TDragDropEvent = std::function<void(QObject* ASender, QObject* ASource, int32_t X, int32_t Y)>;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop, OnEndDrag;
  // Relays the drags over AComposant and the widgets inside it, those added later included.
  void AccrocherEvenementsDrag(QWidget* AComposant);
  bool DragOverPanneau(QObject* ASource, const QPoint& APoint, TDragState AEtat);
  void DragDropPanneau(QObject* ASource, const QPoint& APoint);
  void EndDragPanneau(QObject* ACible, const QPoint& APoint);
  // The panel, for a source or a target inside it.
  QObject* SourceRelayee(QObject* ASource);
  // The grid's row drag, raised with the panel as sender.
  using TDragTitleEvent = std::function<QString(QObject* ASender, int32_t ACol, int32_t ARow)>;
  using TDragCreateEvent = std::function<bool(QObject* ASender, const TListCoord& AOrigine,
                                              std::unique_ptr<TDragControlTalmeo>& ADrag)>;
  using TDragInfosEvent = std::function<void(QObject* ASender, TDragControlTalmeo* ADrag, TDragState AEtat,
                                             const TListCoord& AOrigine, const TListCoord& ADestination)>;
  using TDropInfosEvent = std::function<void(QObject* ASender, TDragControlTalmeo* ADrag, TDropTargetInfo ACible,
                                             const TListCoord& AOrigine, const TListCoord& ADestination)>;
  TDragTitleEvent OnDragTitle;
  TDragCreateEvent OnDragCreate;
  TDragInfosEvent OnDragInfos;
  TDropInfosEvent OnDropInfos;
  QString SurTitreGlissement(int32_t ACol, int32_t ARow) override;
  bool SurCreationGlissement(const TListCoord& AOrigine, std::unique_ptr<TDragControlTalmeo>& ADrag) override;
  void SurInfosGlissement(TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                          const TListCoord& ACible) override;
  void SurInfosDepot(TDragControlTalmeo* ADrag, TDropTargetInfo ACible, const TListCoord& AOrigine,
                     const TListCoord& ADestination) override;
  void SurFinGlissement(QWidget* ACible, const QPoint& APoint) override;

 protected:
  bool DoFileDragEnter(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur) override;
  bool DoFileDragOver(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur, bool& ARetour) override;
  bool DoFileDragLeave() override;
  bool DoFileDrop(TShiftState AShift, const QPoint& APoint, TDragCursor& ACurseur) override;

 private:
  void InstallerClavierListe();
  // Ctrl held: A, then the zoom keys; True when the key was the panel's.
  bool ToucheRelacheeListe(int AKey, Qt::KeyboardModifiers AShift);
  TRect FDerniereCibleFichier;

 private:
  // The widths the columns need, cached until the row count changes.
  std::vector<int32_t> FLargeursOptimales;
  // The hooks of the key button and of the developer entries.
  void InstallerColonnesEtTableur();
  void InstallerEntetesTableur();
  bool FModeTableur = false;
  bool FGlissementEntetes = false;
  std::shared_ptr<TGenStatsObject> FStatistiques;
  IPtr<IFicheStats> FFicheStats;
  IPtr<IFicheVisuTableAff> FFicheVisuTableAff;
  void SuivreSelectionVisuTableAff();
  TListOptions FOptionsAvantTableur;
  TOrqOptions FOrqOptionsAvantTableur;
};

class TQzSkinListe : public TQzCustomSkinListe {
 public:
  using TQzCustomSkinListe::TQzCustomSkinListe;
};

// The flat image button of a list's bars: it gives the focus back to the grid after a click when asked to.
class TQzSkinListeBoutonImage : public TQzFlatBoutonImage {
 public:
  TQzSkinListeBoutonImage(TQzCustomSkinListe* AListe, QWidget* AParent, bool ARendreFocus);
  void Click() override;
  bool RendreFocus() const { return FRendreFocus; }
  void SetRendreFocus(bool AValeur) { FRendreFocus = AValeur; }
  int32_t Tag = 0;

 private:
  TQzCustomSkinListe* FListe;
  bool FRendreFocus;
};

// A sort level of the list: the column sorted on and the direction.
class TCurseurTri {
 public:
  TCurseurTri() = default;
  void Init(int32_t AIdxTri, TQzCustomSkinListe* AListe) {
    FNumeroTri = AIdxTri;
    FQzSkinListe = AListe;
  }
  int32_t NumeroColonne() const { return FNumeroColonne; }
  void SetNumeroColonne(int32_t ANumero);
  QString NomColonne() const;
  void SetNomColonne(const QString& ANom);
  int8_t SensTri() const { return FSensTri; }
  // The sort change's own setting: no checks, no event.
  void Definir(int32_t AColonne, int8_t ASens) {
    FNumeroColonne = AColonne;
    FSensTri = ASens;
  }
  bool FInversionPopup = false;

 private:
  bool Acceptable(int32_t AColonne, int32_t AAutre) const;
  bool Autorise(int32_t AColonne) const;
  TQzCustomSkinListe* FQzSkinListe = nullptr;
  int32_t FNumeroTri = 0;
  int32_t FNumeroColonne = 0;
  int8_t FSensTri = 1;
};

// A caption label of the horizontal bar as designers and code see it.
class TInfosLibelle {
 public:
  TInfosLibelle(TQzCustomSkinListe* AListe, TQzLabel* ALabel) : FSkinListe(AListe), FLabel(ALabel) {}

  TQzLabel* Label() const { return FLabel; }
  TAlignment Alignment() const;
  void SetAlignment(TAlignment AValeur);
  QString Caption() const;
  void SetCaption(const QString& AValeur);
  bool Visible() const;
  void SetVisible(bool AValeur);
  bool Automatique() const { return FAutomatique; }
  void SetAutomatique(bool AValeur) { FAutomatique = AValeur; }
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool AValeur);
  QString Hint() const;
  void SetHint(const QString& AValeur);
  TColor CustomColor() const { return FCustomColor; }
  void SetCustomColor(TColor AValeur);
  TColor CustomFontColor() const { return FCustomFontColor; }
  void SetFontColor(TColor AValeur);
  static QString IntToStrSeparerMilliers(int64_t AValeur);

 private:
  TQzCustomSkinListe* FSkinListe;
  TQzLabel* FLabel;
  bool FAutomatique = true;
  bool FAutosize = true;
  TColor FCustomColor = clNone;
  TColor FCustomFontColor = clNone;
};
