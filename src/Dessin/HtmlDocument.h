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

#include <QHash>
#include <QPointer>
#include <functional>

class TEntitesHtml;

ORQ_TEXTE(QzDrawHTML_RS_CreationFichier_SS, "Impossible de créer le fichier \"%0:s\" : %1:s")
ORQ_TEXTE(QzDrawHTML_RS_EcritureFichier_SS, "Erreur d'écriture du fichier \"%0:s\" : %1:s")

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
  bool EnTrainDePeindre() const { return FCanvas && !FDrawOptions.Contient(TypeDrawOption::doCalcSize); }

  // The canvas of the drawing in progress (none outside one) and the pixels per inch sizes are read at.
  ICanvas* Canvas() const { return FCanvas; }
  void SetCanvas(ICanvas* ACanvas) { FCanvas = ACanvas; }
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t APpi) { FPixelsPerInch = APpi > 0 ? APpi : 96; }
  // The extent of a text in the canvas's current font (0 × 0 without canvas).
  virtual QSize TextExtentCanevas(const QString& ATexte) const;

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

  // The layout's first-of-the-line flag.
  bool FFirstOfTheLine = false;

 private:
  friend class THtmlContent;
  friend class THtmlInLine;
  friend class THtmlBlock;

  void RemoveDeclarations();
  THtmlContent* OpenTag(QStringView ATagName);
  void CloseTag(QStringView ATagName);
  void AddText(QStringView ATexte);
  THtmlBlock* CurrentBlockContainer() const;
  THtmlContent* CurrentContainer() const;
  THtmlBlock* LastOpenBlock(TypeHtmlBlock ABlockType) const;
  THtmlInLine* LastOpenInline(TypeHtmlInLine AInLineType) const;
  void RetirerDeLaListe(THtmlContent* ANoeud);
  void ReparerTables();

  int32_t FDocMargin = -1;
  bool FLoaded = false;
  bool FVClEnabled = true;
  TColor FOverrideFtClr = 0;
  bool FWordsSelected = false;
  QString FHTMLString;
  QString FPlainText;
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
};
