#pragma once
// The tree control: a list panel with one column over a tree display table that it owns. Each shown node is a
// row; the column paints the node's check box, glyphs and icons, its plain or HTML caption and its count, the
// view paints dotted tree lines over the rows. Check marks follow the keyboard (Space) and the mouse; the
// panel's buttons create, rename, delete and move nodes; F2 or a second click on the selected caption renames.
//
//   auto* arbre = new TQzTreeviewListe(fiche);
//   const uint32_t dossier = arbre->AjouterNoeudFils(0, TypeTreeNode::DefaultTreeNode(u"Dossier"_s, nullptr));
//   arbre->OnNodeChange = [](QObject*, uint32_t ANumero, const TypeTreeNode& ANoeud) { ... };
//
// Nodes are dragged with the lists' row drag: the drag carries the dragged node (ITreeviewDragInfo among its
// extensions); what a drag over a node may do and what a drop does are answered by EvaluerDepotNoeud and
// DeposerNoeud.

#include "Listes/DragControlTalmeo.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Listes/QzTreeTabAffList.h"

#include <functional>
#include <memory>
#include <vector>

class QImage;

ORQ_TEXTE(QzTreeviewListe_RS_ParentError, "Cette action n'est pas possible")

// A node as seen from a row: its number, a copy, its index among its siblings, its display row less one.
struct TypeNodeInfo {
  uint32_t Numero = 0;
  TypeTreeNode Node;
  int32_t Index = 0;
  int32_t AbsoluteIndex = 0;
};

// What a node dragged over another node may do, and how the drop is shown.
enum class TypeActionDepotNoeud : uint8_t { adnChangerPosition, adnInsererDedans };
enum class TypeLigneDepotNoeud : uint8_t { ldnHaut, ldnBas, ldnDedans };
struct TypeDecisionDepotNoeud {
  bool Accepte = false;
  TypeActionDepotNoeud Action = TypeActionDepotNoeud::adnChangerPosition;
  TypeLigneDepotNoeud Ligne = TypeLigneDepotNoeud::ldnBas;
  QString Hint;
  // The target takes both actions: the decision changes within its row, at each move.
  bool ReevaluerDansLaLigne = false;
};

class TQzTreeviewListe;

// The node a drag carries, found in the drag's extensions.
struct ITreeviewDragInfo : IInterface {
  ORQ_INTERFACE(ITreeviewDragInfo, IInterface, "{0E1BC676-25DB-4DD0-9DC4-970FA468E1E6}")
  virtual TypeNodeInfo GetOriginNodeInfo() = 0;
};

// The single column of a tree view: it paints the node rows, the path title and edits a node's caption.
class TInfoColonneTreeList : public TAbstractInfoColonne {
  ORQ_CLASSE(TInfoColonneTreeList, TAbstractInfoColonne)
 public:
  explicit TInfoColonneTreeList(TQzTreeviewListe* AListe);
  void DessinerCumulPersonnalise(uint32_t ANumero, const TRect& ACellRect, const TRect& ALineRect,
                                 TListOrqDrawState AState, const TypeInfoCumul& AInfosCumul) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

 private:
  // Paints the glyphs then the icons of AIndex from ARect.Left; answers where the next element starts.
  int32_t DessinerImages(const QList<int32_t>& AIndex, const TRect& ARect, TListOrqDrawState AState);
  void DessinerCompte(uint32_t ANumero, const TypeTreeNode& ANoeud, const TRect& AR, const TRect& ALineRect,
                      TListOrqDrawState AState);
  TQzTreeviewListe* FTreeview;
};

class TQzTreeviewListe : public TQzCustomSkinListe {
 public:
  using TTVNodeEvent = std::function<void(QObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
  using TTVAcceptNodeEvent =
      std::function<void(QObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept)>;
  using TTVCheckNodeEvent =
      std::function<void(QObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContext)>;
  using TTVAcceptEditingEvent = std::function<void(QObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                                                   QString& AText, bool& AAccept)>;
  using TTVNodeStringEvent =
      std::function<void(QObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, QString& AText)>;
  using TTVDeletingEvent = std::function<void(QObject* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept)>;
  using TTVEtatFlecheEvent = std::function<void(QObject* ASender, const std::vector<uint32_t>& ANumeros,
                                                bool& AEtatFlecheBas, bool& AEtatFlecheHaut)>;
  using TTVUpDownEvent = std::function<void(QObject* ASender, const TypeNodeInfo& AOrigin,
                                            const TypeNodeInfo& ADestination, bool& AAccept)>;
  // The drag of a node: created (its extensions hold the node), told of each hover, told of the drop (which it may
  // change: the target, the kind of drop, its acceptance).
  using TTVDragCreateEvent = std::function<bool(QObject* ASender, const TypeNodeInfo& AOrigin,
                                                TDragControlTalmeo* ADrag)>;
  using TTVDragInfosEvent = std::function<void(QObject* ASender, TDragControlTalmeo* ADrag, TDragState AEtat,
                                               const TypeNodeInfo& AOrigin, const TypeNodeInfo& ADestination)>;
  using TTVDropInfosEvent = std::function<void(QObject* ASender, TDragControlTalmeo* ADrag, TDropTargetInfo ACible,
                                               const TypeNodeInfo& AOrigin, TypeNodeInfo& ADestination,
                                               TypeDropKind& AGenre, bool& AAccept)>;
  using TTVNodeCountEvent = std::function<TypeInfosCell(QObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;

  explicit TQzTreeviewListe(QWidget* AParent = nullptr);
  ~TQzTreeviewListe() override;

  TTableAffTreeList* Table() const { return FTable.get(); }
  TInfoColonneTreeList* Colonne() const { return FColonne; }

  // ---- Options
  bool ActiverCreation() const { return AvecBouton(TypeBoutonInterne::bPlus); }
  void SetActiverCreation(bool AValeur) { SetAvecBouton(TypeBoutonInterne::bPlus, AValeur); }
  bool ActiverDragDrop() const { return OrqOptions().Contient(TOrqOption::AvecDragDrop); }
  void SetActiverDragDrop(bool AValeur) { ChangerOption(TOrqOption::AvecDragDrop, AValeur); }
  bool ActiverEdition() const { return OrqOptions().Contient(TOrqOption::AvecModification); }
  void SetActiverEdition(bool AValeur);
  bool ActiverMultiSelection() const { return OrqOptions().Contient(TOrqOption::AvecMultiSelec); }
  void SetActiverMultiSelection(bool AValeur) { ChangerOption(TOrqOption::AvecMultiSelec, AValeur); }
  bool ActiverSuppression() const { return OrqOptions().Contient(TOrqOption::AvecSuppression); }
  void SetActiverSuppression(bool AValeur);
  bool ShowChildCount() const { return FShowChildCount; }
  void SetShowChildCount(bool AValeur);
  bool ShowCheckCount() const { return FShowCheckCount; }
  void SetShowCheckCount(bool AValeur);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool AValeur);
  bool ShowNodePath() const { return FShowNodePath; }
  void SetShowNodePath(bool AValeur);
  bool LockButtons() const { return FLockButtons; }
  void SetLockButtons(bool AValeur);
  bool VariableRowHeight() const { return FVariableRowHeight; }
  void SetVariableRowHeight(bool AValeur);
  bool VariableIconSpacing() const { return FVariableIconSpacing; }
  void SetVariableIconSpacing(bool AValeur);
  // The glyphs and icons the nodes' image indexes address (the icons are the owner's).
  std::vector<TypeInfoChar>& Glyphes() { return FGlyphes; }
  std::vector<const QImage*>& Icones() { return FIcones; }

  // ---- Nodes
  bool LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) { return FTable->LireNoeud(ANumero, ANoeud); }
  // Raises "Article inexistant" for a missing node.
  void GetNoeud(TypeTreeNode& ANoeud, uint32_t ANumero) { ANoeud = FTable->Article(ANumero); }
  void ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud);
  uint32_t AjouterNoeud(uint32_t APere, TypePositionNoeud APosition, const TypeTreeNode& ANoeud) {
    return FTable->AjouterNoeudFils(APere, APosition, ANoeud);
  }
  uint32_t AjouterNoeudFils(uint32_t APere, const TypeTreeNode& ANoeud) {
    return AjouterNoeud(APere, cPositionDernierFils, ANoeud);
  }
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros);
  void ViderArbre();
  void DeployerNoeud(uint32_t ANumero, bool ARecursif);
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere) { return FTable->GetListeFils(ANumeroPere); }
  uint32_t FrereSuivant(uint32_t ANumero) { return FTable->FrereSuivant(ANumero); }
  uint32_t FrerePrecedent(uint32_t ANumero) { return FTable->FrerePrecedent(ANumero); }
  uint32_t GetNumeroPere(uint32_t ANumero) { return FTable->GetNumeroPere(ANumero); }
  int32_t NombreFils(uint32_t ANumero) { return FTable->NombreFils(ANumero); }
  uint32_t PremierNoeud() { return FTable->PremierNoeud(); }
  int32_t NombreNoeuds() { return FTable->NombreNoeuds(); }
  std::vector<uint32_t> GetNumerosNoeuds() { return FTable->GetNumeros(); }
  int32_t NiveauMax() const { return FTable->NiveauMax(); }
  uint32_t NoeudDeData(TObject* AData);
  bool EstAncetre(uint32_t ANumero, uint32_t AAncetre);
  void InverserCoche(uint32_t ANumero);

  // ---- Rows and selection
  void AfficherEtSelectionnerNoeud(uint32_t ANumero);
  void SelectionnerNoeud(uint32_t ANumero);
  void SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros);
  uint32_t NoeudSelectionne() const;
  std::vector<uint32_t> GetNoeudsSelectionnes() const;
  bool EditerNoeudSelectionne();
  // The node of the grid row under a client point of the grid; 0 on a fixed row or a row without node.
  uint32_t NoeudEnPosition(int32_t AX, int32_t AY, TypeTreeNode& ANoeud);
  bool InfoNoeudLigne(int32_t ALigne, TypeNodeInfo& AInfo);
  bool InfoNoeudRangee(int32_t ARow, TypeNodeInfo& AInfo) { return InfoNoeudLigne(ARow - FixedRows() + 1, AInfo); }
  bool InfosCumulNoeud(uint32_t ANumero, TypeInfoCumul& AInfos);
  void Redessiner();
  void RafraichirLignes();
  // The path of the selected node as the title row shows it; compact: long ancestor names shortened.
  QString CheminNoeudSelectionne(bool ACompact);
  void CreerNoeud();
  void SupprimerSelection();

  // ---- Dragging a node over another (AOrigine over ADestination, rows as the list shows them). ADescente: the
  // mouse moves down; ASousMilieu: it is below the middle of the target row.
  TypeDecisionDepotNoeud EvaluerDepotNoeud(const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination,
                                           bool ADescente, bool ASousMilieu);
  // Drops AOrigine on ADestination as decided; True when the node moved (it is then selected).
  bool DeposerNoeud(const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination, TypeActionDepotNoeud AAction);

  // ---- Panel operations the view replaces
  void DoBoutonFlecheClick(intptr_t ATag) override;
  bool DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) override;
  void DoDeploiement(bool ADeployer, int32_t ANumero) override;
  void MettreAJourBoutons() override;
  void AjusterCouleurs(TCouleursEtatsCellule& AColors) override;
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  bool BeginUpdate() override;
  void EndUpdate() override;

  // ---- Events
  TTVAcceptEditingEvent OnNodeEditing;
  TTVNodeEvent OnNodeEdited, OnNodeChange, OnNodeExpanded, OnNodeCollapsed;
  TTVAcceptNodeEvent OnNodeChanging, OnNodeExpanding, OnNodeCollapsing, OnNodeChecking;
  TTVCheckNodeEvent OnNodeChecked;
  TTVUpDownEvent OnNodeUpDown;
  TTVEtatFlecheEvent OnNodeAcceptUpDown;
  TTVNodeCountEvent OnNodeCountInfos;
  TTVDeletingEvent OnNodeDeleting;
  TNotifyEvent OnEndOfCheckConstraints;
  TTVNodeStringEvent OnNodeAccederHint;
  TTVAcceptNodeEvent OnNodeForcerHint;
  TTVDragCreateEvent OnDragCreateNoeud;
  TTVDragInfosEvent OnDragInfosNoeud;
  TTVDropInfosEvent OnDropInfosNoeud;

  // ---- The lists' row drag, for nodes
  bool SurCreationGlissement(const TListCoord& AOrigine, std::unique_ptr<TDragControlTalmeo>& ADrag) override;
  void SurInfosGlissement(TDragControlTalmeo* ADrag, TDragState AEtat, const TListCoord& AOrigine,
                          const TListCoord& ACible) override;
  void SurInfosDepot(TDragControlTalmeo* ADrag, TDropTargetInfo ACible, const TListCoord& AOrigine,
                     const TListCoord& ADestination) override;

  // The hint of the row under a client point of the grid and whether it is forced; empty for no node.
  QString HintNoeud(const QPoint& APoint, bool& AForce);

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  friend class TInfoColonneTreeList;
  class TGardePanneau;
  void ConfigurerTreeview();
  void ChangerOption(TOrqOption AOption, bool AValeur);
  void SurSelectionNoeud();
  void SurToucheNoeud(int& AKey, Qt::KeyboardModifiers AShift);
  void SurPressionSouris(const QPoint& APoint, bool ADoubleClic);
  // True when the release was taken (a check box toggled or a rename started).
  bool SurRelachementSouris(const QPoint& APoint);
  void DessinerLignes();
  bool AccepterSelonEvenement(uint32_t ANumero, const TypeTreeNode& ANoeud, const TTVAcceptNodeEvent& AEvenement);
  bool EditerLigne(int32_t ARow);
  // The caption edit of the node of a grid row; True when a new caption was validated.
  bool RenommerLigne(int32_t ARow, TypeToucheDeValidation& AToucheFinale);
  void AjusterLargeurColonne();

  std::unique_ptr<TTableAffTreeList> FTable;
  TInfoColonneTreeList* FColonne = nullptr;  // owned by the grid
  // The pointer's height at the last hover of a node drag: the direction of the move.
  int32_t FYGlissement = -1;
  bool FClicSurSelection = false;
  std::vector<uint32_t> FSelectionMemorisee;
  bool FShowChildCount = false;
  bool FShowCheckCount = false;
  bool FShowLines = true;
  bool FShowNodePath = false;
  bool FLockButtons = false;
  bool FVariableRowHeight = false;
  bool FVariableIconSpacing = false;
  std::vector<TypeInfoChar> FGlyphes;
  std::vector<const QImage*> FIcones;
};
