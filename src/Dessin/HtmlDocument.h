#pragma once
// THtmlDocument: the root node of the HTML engine and the only object its clients hold. A client gives it a text
// of the dialect (HTMLString, AppendDocument); PrepareDocument cuts it into tags and texts in one forward scan,
// builds the node tree, then repairs stray nodes inside tables.
//
// The tobject attribute names an object by an identifier that the document's owner registered beforehand
// (EnregistrerObjet); the document keeps only weak references, and an identifier it does not know gives none.

#include "Dessin/HtmlNoeuds.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/EnumSet.h"
#include "Texte/Chaine.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class TEntitesHtml;
class TTableManager;

ORQ_TEXTE(QzDrawHTML_RS_CreationFichier_SS, "Impossible de créer le fichier \"%0:s\" : %1:s")
ORQ_TEXTE(QzDrawHTML_RS_EcritureFichier_SS, "Erreur d'écriture du fichier \"%0:s\" : %1:s")
ORQ_TEXTE(QzDrawHTML_RS_NullContent, "Null content !")
ORQ_TEXTE(QzDrawHTML_RS_IndexPage, "Index page incorrect !")
ORQ_TEXTE(QzDrawHTML_RS_PagesHeights,
          "Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages")

// Tags nested deeper than this are ignored by the parser (their texts stay, in the deepest container): the
// styles of a node are completed from all its ancestors, so depth must stay bounded for any text received.
inline constexpr int32_t ProfondeurMaxHtml = 256;

enum class TypeDrawOption : uint8_t {
  doCalcSize, doForceFontSize, doCompactMode, doPrintMode, doMultiPages, doViewerMode, doDoNotEraseBkg
};
ORQ_ENUM(TypeDrawOption, doCalcSize, doForceFontSize, doCompactMode, doPrintMode, doMultiPages, doViewerMode,
         doDoNotEraseBkg)
using TypeDrawOptions = EnumSet<TypeDrawOption>;
enum class TypeDrawError : uint8_t { deNotFinished };
ORQ_ENUM(TypeDrawError, deNotFinished)
using TypeDrawErrors = EnumSet<TypeDrawError>;
// How the layout of the pass stands: everything placed so far fitted, a node did not fit in the area, or a
// multi-page painting pass reached the cut of its page (the pass unwinds and the next page starts there).
enum class TypeLayoutStatus : uint8_t { lyFits, lyOverflow, lyPageBreak };
enum class TypeLineSpacing : uint8_t { lsTiny, lsNormal, lsLarge, lsMemo };

class THtmlDocument : public THtmlBlock {
 public:
  using TOnDecodeClassProc = std::function<void(const QString& AClassName, THtmlContent* AHC)>;
  using TOnBackgroundReady = std::function<void(THtmlDocument* ASender, ICanvas* ACanvas, const TRect& ARect)>;
  using TOnDestroy = std::function<void(THtmlDocument* ASender)>;

  THtmlDocument();
  ~THtmlDocument() override;

  QString TypeToString() const override { return QStringLiteral("html"); }

  void Reset();
  void SetDefaultFont(const QString& AFontName, int32_t AFontSize, TFontStyles AFontStyles);
  const QString& HTMLString() const { return FHTMLString; }
  void SetHTMLString(const QString& AValue);
  bool PrepareDocument();
  bool AppendDocument(const QString& AHTML);
  // The text, one CR LF after each of its lines, in the system's 8-bit code page.
  void SaveToFile(const QString& AFileName) const;

  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  bool DocumentLoaded() const { return FLoaded; }
  const std::vector<THtmlContent*>& FlatChildNodes() const { return FFlatChildNodes; }
  bool VCLEnabled() const { return FVClEnabled; }
  void SetVCLEnabled(bool AValeur) { FVClEnabled = AValeur; }
  TColor OverrideFontColor() const { return FOverrideFtClr; }
  void SetOverrideFontColor(TColor AValeur) { FOverrideFtClr = AValeur; }
  TypeLineSpacing LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(TypeLineSpacing AValeur) { FLineSpacing = AValeur; }
  int32_t LineSpacingPx() const { return FLineSpacingPx; }
  int32_t DocMargin() const;
  void SetDocMargin(int32_t AValeur) { FDocMargin = AValeur; }
  float ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(double AValue);
  TypeUrlType UrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType AValeur) { FUrlType = AValeur; }
  const TJeuxCouleurs& JeuCouleur() const { return FJeuCouleur; }
  void SetJeuCouleur(const TJeuxCouleurs& AJeu) { FJeuCouleur = AJeu; }
  bool CouleursAuto() const { return FCouleursAuto; }
  void SetCouleursAuto(bool AValue);
  // Seconds spent by the last preparation.
  double PrepareTime() const { return FPrepareTime; }
  TypeDrawOptions DrawOptions() const { return FDrawOptions; }
  void SetDrawOptions(TypeDrawOptions AOptions) { FDrawOptions = AOptions; }
  bool EnTrainDePeindre() const { return IsDrawing(); }

  // The canvas of the drawing in progress (none outside one) and the pixels per inch sizes are read at.
  ICanvas* Canvas() const { return FCanvas; }
  void SetCanvas(ICanvas* ACanvas) { FCanvas = ACanvas; }
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t APpi) { FPixelsPerInch = APpi > 0 ? APpi : 96; }
  // The extent of a text in the canvas's current font (0 × 0 without canvas).
  virtual QSize TextExtentCanevas(const QString& ATexte) const;


  // ---------------------------------------------------------------------------------------------------------
  // Layout and drawing (HtmlMiseEnPage.cpp, HtmlDessinBlocs.cpp)

  // Lays the tree out in ARect of ACanvas and, unless AOptions holds doCalcSize, paints it there; answers the
  // rectangle used. AErrors gets deNotFinished when the preparation failed, a node did not fit or a multi-page
  // pass stopped at its page cut (LayoutStatus tells which). The canvas's font, brush and pen are given back.
  TRect Draw(ICanvas* ACanvas, const TRect& ARect, TypeDrawOptions AOptions, TypeDrawErrors& AErrors);
  // Paints one node again on ACanvas where the last painting pass put it (hover effects); ACanvas is the canvas
  // of that pass, still alive (the document keeps no canvas between passes).
  void ReDrawNode(THtmlContent* AHC, ICanvas* ACanvas);

  TypeLayoutStatus LayoutStatus() const { return FLayoutStatus; }
  // Seconds spent by the last drawing.
  double LastDrawingTime() const { return FDrawingTime; }
  // Page cuts found by the last multi-page measuring pass.
  std::vector<int32_t> SuggestedCuts() const { return FSuggestedCuts; }
  // The heights of the pages a multi-page painting pass cuts the document into, and the page height of a
  // multi-page measuring pass. A measuring pass, or a pass without pages, starts the pages again and forgets the
  // heights: a client measures (SuggestedCuts), then gives the heights and paints page after page.
  const std::vector<int32_t>& PagesHeights() const { return FPagesHeights; }
  void SetPagesHeights(const std::vector<int32_t>& AHauteurs) { FPagesHeights = AHauteurs; }
  void SetPageSize(int32_t AHauteur) { FPageSize = AHauteur; }
  int32_t PageIndex() const { return FPageIndex; }
  // The band of the canvas that a painting pass really paints (the visible part of a tall document): nodes
  // wholly outside it are laid out but not painted. Empty (the default): all of ARect.
  void SetVisibleBand(const TRect& ABande) { FBandeVisible = ABande; }
  const TRect& VisibleBand() const { return FBandeVisible; }
  // Whether the last pass painted its band from the placement of an earlier pass (laying out only the children
  // of the document around the band).
  bool PaintedFromPlacement() const { return FPeintDepuisPlacement; }
  // Whether a painting pass paints the rows ATop..ABottom-1 (they meet the visible band).
  bool PaintsBand(int32_t ATop, int32_t ABottom) const;

  // Layout operations, shared by the block routines, the inline routines and the table manager.
  bool IsDrawing() const { return FCanvas && !FDrawOptions.Contient(TypeDrawOption::doCalcSize); }
  bool DrawNode(THtmlContent* AContent, const TRect& ARect, QPoint& APos, int32_t& AMaxX, bool ANested);
  bool DrawChildNodes(THtmlContent* ANode, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  void ApplyNodeStyle(THtmlContent* ANode);
  // The font size (points, at zoom) the node is drawn with.
  int32_t NodeFontSize(const THtmlContent* ANode) const;
  bool NewLine(const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  int32_t CurrentLineHeight();
  // True when the rows ATop..ABottom do not fit in ARect (and, in multi-page passes, registers page cuts).
  bool CheckBottom(int32_t ATop, int32_t ABottom, const TRect& ARect);
  // In a multi-page pass, whether what ends at ABas is still within the current page (always, without pages).
  bool TientDansLaPage(int32_t ABas) const;
  void BreakPage(int32_t AY);
  void ResetLineState();
  void GrowLineForInput(int32_t ATop, int32_t ABottom);
  static void MoveX(QPoint& APos, int32_t AX, int32_t& AMaxX);
  static void GrowMaxRight(const TRect& AArea, const TRect& AChildArea, int32_t AChildMaxX, int32_t& AMaxX);
  void MarkNotFullyVisible(THtmlContent* ANode);

  // Block boxes and spacing.
  bool EnsureLineStart(const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool EndBlockLine(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  void OpenBlockBox(THtmlBlock* AHB, const TRect& AArea, const QPoint& APos);
  void CloseBlockBox(THtmlBlock* AHB, const TRect& AArea, const TRect& AContent, QPoint& APos, int32_t& AMaxX);
  bool ParagraphBreak(THtmlBlock* AHB, bool AOpening, const TRect& AArea, QPoint& APos, int32_t& AMaxX);
  // True when the block's content is first laid out without painting (its background comes first).
  bool BeginBackgroundPass(THtmlBlock* AHB);
  void EndBackgroundPass(THtmlBlock* AHB, const TRect& AContent, size_t AFirstChild);

  // Colours and primitives of the pass.
  void SetBrushColor(TColor AColor);
  bool UseGdiPlus() const;
  int32_t FieldSetPenWidth() const;
  void Ellipse(const TRect& ARect, uint8_t AAlpha);
  void Line(const QPoint& APt1, const QPoint& APt2);
  void Rectangle(const TRect& ARect);
  void RoundRectangle(const TRect& ARect, int32_t ARadius);

  // Metrics of the pass, for the routines and the tests.
  QSize CurrTxtSize() const { return FCurrTxtSize; }
  int32_t DefaultCharHeight() const { return FDefaultCharHeight; }
  int32_t LineSize() const { return FLineSize; }
  int32_t LiLeftSpace() const { return FLiLeftSpace; }
  const TRect& DestRect() const { return FDestRect; }
  double CnvsFontRatio() const { return FCnvsFontRatio; }

  // Objects that tobject attributes may name.
  void EnregistrerObjet(int64_t AIdentifiant, QObject* AObjet);
  QObject* ObjetEnregistre(int64_t AIdentifiant) const;

  TOnDecodeClassProc OnDecodeClass;
  TOnBackgroundReady OnBackgroundReady;
  TOnDestroy OnDestroy;

  // Colours of the drawing, by the automatic colours.
  TColor AutoBackColor() const;
  TColor AutoFrameColor() const;
  TColor AutoChipsColor() const;
  TColor AutoChipsHoverColor() const;
  TColor AutoDisabledTextColor() const;
  TColor AutoInputTextColor() const;
  TColor MapColor(TColor AColor) const;
  // The document's own font colour.
  TColor DocumentFontColor() const { return FColors[TypeFontColorStyle::fcsFont]; }

  static bool TestBlockType(const THtmlContent* AHC, TypeHtmlsBlock ATypes);
  static bool TestInLineType(const THtmlContent* AHC, TypeHtmlsInLine ATypes);

  // Tree edits that keep the flat list and the child lists together.
  // Appends AEnfant to AParent's children and to the end of the flat list.
  void AttacherNoeud(THtmlContent* AParent, std::unique_ptr<THtmlContent> AEnfant);
  // Moves ANoeud (alone in the flat list; its descendants keep their places there) into ANouveauParent's
  // children just before AAvant, and in the flat list just before AAvant.
  void DeplacerNoeudAvant(THtmlContent* ANoeud, THtmlContent* AAvant);
  // Takes ANoeud and its subtree out of the tree and the flat list and frees them.
  void SupprimerNoeud(THtmlContent* ANoeud);
  // Frees every child, empties the flat list.
  void ViderNoeuds();

  bool EjectTableNode(THtmlContent* AHC);

  // Queries on the rectangles of the last layout; among overlapping nodes the one created last wins. A point is
  // inside a rectangle when left <= x < right and top <= y < bottom.
  // Inputs and selects first, then text areas, any inline, any block, the document itself; false (and none) when
  // the point is outside the drawn area or the document is not ready.
  bool HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent) const;
  // The last block of those kinds under the point; AHtmlBlock is written only when one is found.
  bool HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes, THtmlBlock*& AHtmlBlock) const;
  // The last inline of those kinds whose zone (its rectangles or its descendants') holds the point; AHtmlInLine is
  // written only when one is found.
  bool HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes, THtmlInLine*& AHtmlInLine) const;
  // Every node under the point, blocks and inlines apart, in flat-list order.
  void GetContentsAt(const QPoint& APt, std::vector<THtmlBlock*>& ABlocks, std::vector<THtmlInLine*>& AInlines) const;
  // The placement changed (a pass, a tree edit, rectangles set by hand): the hit tests index it again.
  void OublierIndexSurvol() const { FIndexSurvol.reset(); }
  // The nearest link among AHC and its inline ancestors; none past the first block.
  static THtmlContent* GetAHrefParent(THtmlContent* AHC);
  // The texts of AHC's text runs, its own first, then its descendants' depth first.
  static QString GetNodeText(const THtmlContent* AHC);
  // The document's text: its text runs joined when it is ready (prepared first with AForceDecode), else its HTML
  // with every tag a space and the entities decoded. AFiltrerIndentations folds each run of blanks into its last
  // character and drops the leading run. Each combination of source and filter keeps its own cached answer.
  QString ToPlainText(bool AForceDecode, bool AFiltrerIndentations);
  // Prepares the document again (earlier marks go, what the user typed or checked in the inputs stays) and wraps
  // every occurrence of each word in a highlight span; returns the new text nodes holding the matches.
  std::vector<THtmlContent*> SearchWords(const QStringList& AWords, TypeSearchSensitives ASearchSensitives);
  bool WordsSelected() const { return FWordsSelected; }
  // Developer aid: the rectangles of the last painting, blocks and/or inlines.
  void ShowDebugBorders(ICanvas* ACanvas, bool ABlocks, bool AInlines) const;

  // The layout's first-of-the-line flag.
  bool FFirstOfTheLine = false;

 private:
  friend class THtmlContent;
  friend class THtmlInLine;
  friend class THtmlBlock;
  friend class TTableManager;

  // The hit tests' index of the last placement: the document's height cut in bands of rows, each listing, in
  // flat-list order, the nodes whose zone (their rectangles, or their descendants' when they have none) crosses
  // it. A pointer move looks at the nodes of one band instead of the whole document.
  struct TIndexSurvol {
    int32_t Haut = 0;
    int32_t HauteurBande = 1;
    std::vector<std::vector<uint32_t>> Bandes;
    // The positions in the flat list of the nodes of the band of row AY; none outside the placement.
    const std::vector<uint32_t>* Bande(int32_t AY) const;
  };
  const TIndexSurvol& IndexSurvol() const;
  mutable std::unique_ptr<TIndexSurvol> FIndexSurvol;

  void RemoveDeclarations();
  THtmlContent* OpenTag(QStringView ATagName);
  void CloseTag(QStringView ATagName);
  void AddText(QStringView ATexte);
  THtmlBlock* CurrentBlockContainer() const;
  THtmlContent* CurrentContainer() const;
  THtmlBlock* LastOpenBlock(TypeHtmlBlock ABlockType) const;
  THtmlInLine* LastOpenInline(TypeHtmlInLine AInLineType) const;

  // The draw routine of each block kind (none for rows, cells, legends and the undrawn kinds).
  static bool HasDrawRoutine(TypeHtmlBlock AType);
  bool DrawBlockNode(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawDiv(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawHeading(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawList(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawListItem(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawBlockquote(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawFieldSet(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawCaption(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawTable(THtmlBlock* AHB, const TRect& ARect, QPoint& APos, int32_t& AMaxX);

  // The inline routines (HtmlDessinEnLigne.cpp): DrawInlineNode calls the routine of the node's kind.
  bool DrawInlineNode(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawInline(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawTextRun(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawBr(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawHr(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawInput(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawSelect(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawTextArea(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawImage(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool DrawVornFontGlyph(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  // What placing one word tells the text run: the line is full (the next word starts a new line), or the run
  // stops there (a word cut at the edge of a box that does not wrap and hides its overflow).
  struct TPlacementMot {
    bool LignePleine = false;
    bool Arret = false;
  };
  // The placing rule: a routine needing AWidth on a line that already holds something, and passing the area's
  // right edge, takes a new line first; false when there is none.
  bool PlaceOnLine(int32_t AWidth, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool LayoutWords(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  bool PlaceWord(THtmlInLine* AHI, const QString& AMot, const TRect& ARect, QPoint& APos, int32_t& AMaxX,
                 THtmlBlock* AJustifie, TPlacementMot& APlacement);
  bool DrawRotatedText(THtmlInLine* AHI, const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  // The size of a text or button input holding AValue; sets the width of its picture.
  QSize MeasureInput(THtmlInLine* AInput, const TRect& ARect, const QString& AValue);
  void DrawInputText(THtmlInLine* AInput, const TRect& ARect, const QString& AText);
  // Paints a text, chips or button input in ARect.
  void PeindreSaisie(THtmlInLine* AHI, const TRect& ARect, const QString& AValeur, int32_t AStylo);

  // Steps of Draw.
  void UpdateFontRatio();
  void DrawBackground(const TRect& ARect);
  void PrepareDrawing(QPoint& APos);
  void ResetPages();
  void MesurerMetriques();
  // Fills ARect with the brush, only within the visible band.
  void FillBand(const TRect& ARect);

  // What a measure made inside a painting pass changes and must give back before the same content is laid out
  // again (line and list state).
  struct TEtatLigne {
    int32_t LineSize = 0, IncreaseTop = 0, IncreaseBottom = 0;
    bool FirstOfTheLine = false, IgnoreSpace = false, TextHappened = false;
    THtmlContent* CurrContent = nullptr;
    THtmlInLine* CurrInline = nullptr;
    THtmlBlock* LastBlock = nullptr;
    THtmlBlock* CurrentUlOl = nullptr;
    int32_t LiCounter = 0, LiLeftSpace = 0, LiIndent = 0;
    bool OlSequence = false;
    QSize CurrTxtSize;
  };
  TEtatLigne EtatLigne() const;
  void RetablirEtatLigne(const TEtatLigne& AEtat);

  // Where each child of the document began in the last complete pass (and, last, where the pass ended): a
  // painting pass of a band starts again at the child before the band and stops after it, instead of laying the
  // whole document out again. Valid while the tree, the styles, the area and the options stay those of that pass.
  struct TReprise {
    QPoint Pen;
    int32_t MaxX = 0;
    TEtatLigne Etat;
    TColor Brosse = clNone;
    TPoliceCanevas Police;
    TStyloCanevas Stylo;
    TPinceauCanevas Pinceau;
  };
  struct TCleReprise {
    // The area's bottom apart: a pass that fitted fits any area reaching below its end.
    int32_t Gauche = 0, Haut = 0, Droite = 0;
    TypeDrawOptions Options;
    uint64_t Generation = 0;
    float Zoom = 1.0f;
    int32_t Ppi = 0;
    QString Police{};
    int32_t Taille = 0;
    int32_t PpiPolice = 0;
    TypeLineSpacing Interligne = TypeLineSpacing::lsTiny;
    TColor Fond = clNone;
    friend bool operator==(const TCleReprise&, const TCleReprise&) = default;
  };
  TCleReprise CleReprise() const;
  // The tree or the styles changed: the placement of the last pass no longer holds.
  void PlacementPerime() {
    OublierIndexSurvol();
    ++FGenerationPlacement;
  }
  bool DrawDocumentChildren(const TRect& ARect, QPoint& APos, int32_t& AMaxX);
  // Forgets where the last pass placed a node (and, for the subtree, its descendants).
  static void OublierPlacementNoeud(THtmlContent* ANoeud);
  static void OublierPlacementSousArbre(THtmlContent* ANoeud);
  // Lays out (and paints) one child of ANode; false when the loop over the children must stop, with AResultat.
  bool DrawChild(THtmlContent* ANode, THtmlContent* AEnfant, const TRect& ARect, QPoint& APos, int32_t& AMaxX,
                 bool& AResultat);
  std::vector<TReprise> FReprises;
  TCleReprise FCleReprises;
  // The key of the pass in progress, taken before it changes the canvas.
  TCleReprise FClePasse;
  uint64_t FGenerationPlacement = 0;
  // The pass in progress paints a band from the last placement (only the children around the band).
  bool FPassePartielle = false;
  bool FPeintDepuisPlacement = false;
  class TGardePasse;
  void RetirerDeLaListe(THtmlContent* ANoeud);
  void ReparerTables();
  void OublierTextesBruts(bool AArbreSeulement);
  // Word search: a new internal inline under AParent (not yet in the tree), and the marking of one folded word
  // in every text run, in one pass (AReplier folds a text and gives each folded character's origin).
  using TReplier = std::function<std::pair<QString, std::vector<qsizetype>>(const QString&)>;
  THtmlInLine* NouveauNoeudRecherche(TypeHtmlInLine AType, THtmlContent* AParent);
  void MarquerMot(const QString& AMotReplie, const TReplier& AReplier, std::vector<THtmlContent*>& ATrouves);

  int32_t FDocMargin = -1;
  bool FLoaded = false;
  bool FVClEnabled = true;
  TColor FOverrideFtClr = 0;
  bool FWordsSelected = false;
  QString FHTMLString;
  // Plain texts by source (0: the HTML, 1: the tree) and filter (0: as is, 1: indentations folded).
  std::array<std::optional<QString>, 4> FTextesBruts;
  TypeLineSpacing FLineSpacing = TypeLineSpacing::lsTiny;
  int32_t FLineSpacingPx = 0;
  double FPrepareTime = 0;
  double FDrawingTime = 0;
  float FZoomFactor = 1.0f;
  TJeuxCouleurs FJeuCouleur;
  bool FCouleursAuto = true;
  TypeUrlType FUrlType = TypeUrlType::utDefault;
  TypeDrawOptions FDrawOptions;
  std::vector<THtmlContent*> FFlatChildNodes;
  // The nodes still open while the parser runs, in flat-list order; closed ones are dropped from the end.
  std::vector<THtmlContent*> FOuverts;
  bool FAnalyseEnCours = false;
  bool FProfondeurAtteinte = false;
  TEntitesHtml* FEntitesHtml = nullptr;
  ICanvas* FCanvas = nullptr;
  int32_t FPixelsPerInch = 96;
  QHash<int64_t, QPointer<QObject>> FObjets;

  // State of the pass in progress.
  TRect FDestRect;
  QSize FCurrTxtSize{0, 0};
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0, FIncreaseLineInputBottom = 0;
  bool FTextHappened = false;
  bool FIgnoreSpace = false;
  bool FSizeOverflow = false;
  TypeLayoutStatus FLayoutStatus = TypeLayoutStatus::lyFits;
  THtmlContent* FCurrContent = nullptr;
  THtmlInLine* FCurrInline = nullptr;
  THtmlBlock* FCurrentUlOl = nullptr;
  THtmlBlock* FLastBlock = nullptr;
  int32_t FLiCounter = 0, FLiLeftSpace = 0, FLiIndent = 0;
  bool FOlSequence = false;
  int32_t FDefaultCharHeight = 0;
  double FCnvsFontRatio = 1.0;
  int32_t FComponentSpace = 0, FButtonSpace = 0, FInputPadding = 0, FMinInputWidth = 0, FMinButtonWidth = 0;
  bool FGraphics = false;
  TypeDrawOptions FPassOptions;
  int32_t FPassesEnCours = 0;
  std::vector<TEtatLigne> FPilesFond;
  TRect FBandeVisible;
  TRect FBandePasse;
  // Pages.
  int32_t FCurrentCut = 0;
  std::vector<int32_t> FSuggestedCuts;
  bool FPageBreak = false;
  int32_t FLastPageY = 0;
  int32_t FPageIndex = 0;
  int32_t FPageSize = 0;
  int32_t FSumTopPages = 0;
  std::vector<int32_t> FPagesHeights;
  TypeDrawOptions FMPOptions;
};
