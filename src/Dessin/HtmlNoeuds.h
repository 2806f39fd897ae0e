#pragma once
// The node tree of the HTML engine. Every node of a rich text is a THtmlContent: an inline (THtmlInLine: text
// runs, formatting tags, links, inputs, images, icon-font glyphs) or a block (THtmlBlock: divisions,
// paragraphs, lists, tables and their rows and cells...); the document (THtmlDocument) is itself the root
// block. A node owns its children; the document's flat list names every node in creation order without owning
// any, and only the document's attach, move and discard helpers change the two together.
//
// Sizes read from the dialect are kept in pixels already multiplied by the document's DPI ratio, and are
// multiplied by the zoom only when used (RealSize), so a change of zoom needs no new parse.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Dessin/HtmlTypes.h"
#include "Dessin/HtmlUtils.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

ORQ_TEXTE(QzDrawHTML_RS_PasDeDocument, "Impossible d'affecter un document !")
ORQ_TEXTE(QzDrawHTML_RS_AjoutInterdit, "Ajout noeud interdit !")

// Setting name and default of the largest length a rich text may give (pixels, and percent for a percentage):
// far above any screen or page, and small enough that the layout's sums of lengths and positions stay in range.
inline constexpr char16_t ReglageLongueurMaxHtml[] = u"LongueurMaxHtml";
inline constexpr int32_t LongueurMaxHtmlParDefaut = 100000;

class TReglagesLongueursHtml {
 public:
  static int32_t LongueurMax();
  // A value of 0 or less, or one too large to add safely, restores the default.
  static void DefinirLongueurMax(int32_t ALongueur);
  // A length brought into [-LongueurMax, LongueurMax].
  static int32_t Borner(double ALongueur);
};

// A position of the layout: sums of positions and lengths are made in 64 bits and kept in a range where the
// next sum cannot overflow either.
int32_t BornerCoordonneeHtml(int64_t AValeur);

class THtmlDocument;
class THtmlBlock;
class TQzPngImage;
class THtmlInLine;
class TTableManager;

// The four sides of a border set alike: the width, colour and style of the left side everywhere.
bool SidesEqual(const TBorderPixels& APixels, const TBorderColors& AColors, const TBorderStyles& AStyles);
void InitialiserStylesCotes(TBorderStyles& AStyles, TPenStyle AHaut, TPenStyle ADroite, TPenStyle ABas,
                            TPenStyle AGauche);
// The url type of a link class: "default", "over", "clair"; utDefault for anything else.
TypeUrlType UrlTypeDeClasse(const QString& AClasse);
// The look of a link of that url type: underline removed for utRollOver, added for the others; ACouleur the
// fixed link colour (#1452D2, which the automatic colours turn into CouleurLien), #74FDFF for utDefaultClair.
void StyleLien(TypeUrlType AUrlType, TFontStyles& AStyles, TColor& ACouleur);
// The fixed colour of links before the automatic colours apply.
inline constexpr TColor CouleurLienFixe = CouleurRGB(0x1452D2);

class THtmlContent {
 public:
  THtmlContent();
  virtual ~THtmlContent();
  THtmlContent(const THtmlContent&) = delete;
  THtmlContent& operator=(const THtmlContent&) = delete;

  virtual bool EstBloc() const = 0;
  THtmlBlock* CommeBloc();
  THtmlInLine* CommeInline();

  // Tree.
  THtmlContent* Parent() const { return FParent; }
  void SetParent(THtmlContent* AParent);
  THtmlBlock* ParentBlock();
  THtmlDocument* Document() const { return FDocument; }
  const std::vector<std::unique_ptr<THtmlContent>>& ChildNodes() const { return FChildNodes; }
  size_t ChildCount() const { return FChildNodes.size(); }
  THtmlContent* Child(size_t AIndex) const { return FChildNodes[AIndex].get(); }
  TypeBlockState State() const { return FState; }
  // Closes the node and its whole subtree.
  void Fermer();

  // Identity.
  const QString& Id() const { return FId; }
  const QString& NodeClass() const { return FClass; }
  const QString& ResourceId() const { return FResourceId; }
  const QString& OnClick() const { return FOnClick; }
  const QString& OnMouseOver() const { return FOnMouseOver; }
  const QString& OnMouseOut() const { return FOnMouseOut; }
  // The title attribute, unescaped; the setter stores it escaped.
  QString Title() const;
  void SetTitle(const QString& ATitle);
  const QString& URL() const { return FURL; }
  bool Updated() const { return FContentModified; }
  void SetUpdated(bool AValeur) { FContentModified = AValeur; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool AValeur) { FSelected = AValeur; }
  bool Hidden() const { return FHidden; }
  void SetHidden(bool AValeur) { FHidden = AValeur; }
  bool FullyVisible() const { return FFullyVisible; }
  bool InternalUse() const { return FInternalUse; }
  bool OverrideFtSize() const { return FOverrideFtSize; }
  int64_t NodeTag() const { return FNodeTag; }
  void SetNodeTag(int64_t AValeur) { FNodeTag = AValeur; }
  // The object handed by the document's owner under the identifier of the tobject attribute; none once it has
  // gone.
  QObject* NodeData() const { return FNodeData.data(); }
  void SetNodeData(QObject* AObjet) { FNodeData = AObjet; }
  void* ReservedDoNotUse() const { return FReserved; }
  void SetReservedDoNotUse(void* AValeur) { FReserved = AValeur; }

  // Style.
  TColor ColorBack() const { return FColors[TypeFontColorStyle::fcsBkg]; }
  void SetColorBack(TColor AColor) { FColors[TypeFontColorStyle::fcsBkg] = AColor; }
  // Resolved through the document (selection, override, disabled inputs, automatic colours).
  TColor ColorFont() const;
  void SetColorFont(TColor AColor) { FColors[TypeFontColorStyle::fcsFont] = AColor; }
  TColor ColorFrame() const;
  void SetColorFrame(TColor AColor) { FColors[TypeFontColorStyle::fcsFrame] = AColor; }
  // The node's own colours, as stored.
  const TColorsArray& Colors() const { return FColors; }
  const QString& FontName() const { return FftName; }
  int32_t FontSize() const { return FftSize; }
  TypeParamUnit FontUnit() const { return FFtUnit; }
  TFontStyles FontStyles() const { return FftStyles; }
  void SetFontStyles(TFontStyles AStyles) { FftStyles = AStyles; }
  int32_t DeltaFtSize() const { return FDeltaFtSize; }
  bool CumulDeltaFtSize() const { return FCumulDeltaFtSize; }
  TypeFontWeight FontWeight() const { return FFontWeight; }
  TypeFontStyle FontStyle() const { return FFontStyle; }
  TypeTextDecos TextDeco() const { return FTextDeco; }
  TypeVAlignment VAlign() const { return FVAlign; }
  TypeHAlignment HAlign() const { return FHAlign; }
  int32_t TextAngle() const { return FTextAngle; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValeur) { FWidth = AValeur; }
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t AValeur) { FHeight = AValeur; }
  int32_t WidthPerCent() const { return FWidthPerCent; }
  int32_t HeightPerCent() const { return FHeightPerCent; }
  void SetHeightPerCent(int32_t AValeur) { FHeightPerCent = AValeur; }
  THtmlContent* RelativeHCHeight() const { return FRelativeHCHeight; }
  int32_t LineHeightPx() const { return FLineHeight; }
  int32_t LineHPerCent() const { return FLineHPerCent; }
  double LineHFactor() const { return FLineHFactor; }
  const TBorderPixels& MarginPixels() const { return FMarginPixels; }
  const TRect& MarginPerCent() const { return FMarginPerCent; }
  const TBorderPixels& PaddingPixels() const { return FPaddingPixels; }
  const TRect& PaddingPerCent() const { return FPaddingPerCent; }
  const TBorderPixels& BorderPixels() const { return FBorderPixels; }
  void SetBorderPixels(const TBorderPixels& APixels) { FBorderPixels = APixels; }
  const TBorderColors& BorderColors() const { return FBorderColors; }
  const TBorderStyles& BorderStyles() const { return FBorderStyles; }
  int32_t BorderRadius() const { return FBorderRadius; }
  const TBorderPixels& OutlinePixels() const { return FOutlinePixels; }
  const TBorderColors& OutlineColors() const { return FOutlineColors; }
  const TBorderStyles& OutlineStyles() const { return FOutlineStyles; }
  TypeOnOffNot ShadowText() const { return FShadowText; }
  QSize ShadowSize() const { return FShadowSize; }
  TColor ShadowColor() const { return FShadowClr; }
  bool PreStyle() const { return FPreStyle; }
  TypeOlAttribute OlAttribute() const { return FOlAttribute; }
  TypeUlAttribute UlAttribute() const { return FUlAttribute; }
  TypeOverflowAttribute OverflowAttribute() const { return FOverflowAttribute; }
  TypeTxtOverflowAttr TxtOverflowAttribute() const { return FTxtOverflowAttribute; }
  TypeWhiteSpace WhiteSpace() const { return FWhiteSpace; }
  bool AttrDecoded() const { return FAttrDecoded; }

  // Rectangles of the last layout.
  const std::vector<TRect>& Rects() const { return FRects; }
  // The rectangles to set by hand; the document's hit tests index them again.
  std::vector<TRect>& RectsModifiables();
  const std::vector<TRect>& CalcRects() const { return FCalcRects; }
  TRect ZoneRect() const;

  // Sizes at zoom and DPI.
  int32_t RealSize(int32_t ASize) const;
  int32_t RealDPISize(int32_t ASize) const;
  int32_t MarginLeft(int32_t ARefWidth) const;
  int32_t MarginRight(int32_t ARefWidth) const;
  int32_t MarginTop() const;
  int32_t MarginBottom() const;
  int32_t LostBottom() const;
  QString GetDepth() const;
  bool HasExplicitHAlign() const;
  bool ClipsOverflow() const;

  virtual int32_t BorderWidth() const;
  virtual QSize CalcSize(const TRect& ARect, bool AFill) const;
  virtual TRect CalcContentRect(const TRect& AArea, const QPoint& APos) const = 0;
  virtual int32_t LineHeight(int32_t AFontHeight, int32_t ASpacing) const;
  virtual int32_t PaddingLeft(int32_t ARefWidth) const;
  virtual int32_t PaddingRight(int32_t ARefWidth) const;
  virtual int32_t PaddingTop() const;
  virtual int32_t PaddingBottom() const;
  virtual bool CanAddChild(TypeHtmlInLine AType) const;
  bool CanAddChildren() const;
  virtual bool HasBorders() const;
  virtual bool GetBorderRects(std::vector<TRect>& ARects) const = 0;
  virtual bool ApplyCssProperty(TypeCssProperty AProperty, const QString& AValue);
  virtual void InheritStyles();
  virtual bool InheritsFontColor() const = 0;
  // One attribute of an opening tag; for style, one declaration whose property is APropertyName.
  virtual void ApplyAttribute(const QString& APropertyName, TypeHtmlAttribute AAttribute, const QString& AValue,
                              bool AAvecValeur);
  virtual QString InfosToString() const;
  virtual THtmlInLine* AddInlineChild(TypeHtmlInLine AInLineType);
  virtual QString TypeToString() const = 0;
  virtual QString DebugLine(bool AParentTree) const;
  // Draws the borders and the outline around the border rectangles (only while the document paints).
  virtual void DrawBorders();

  // Value readers of the dialect, at the document's DPI ratio.
  double DPIRatio() const;
  static TypeParamUnit ParseUnit(const QString& AValue);
  static int32_t ParseInteger(const QString& AValue, int32_t ABase);
  static int32_t ParseAbsInteger(const QString& AValue);
  static double ParseFloat(const QString& AValue);
  TypeParamUnit ParseLength(const QString& AValue, int32_t& APixels, int32_t& APerCent, bool AUnitless) const;
  bool ParseBoxSides(const QString& AValue, TBorderPixels& APixels, TRect& APerCent) const;
  static bool ParseBorderStyle(const QString& AValue, TPenStyle& AStyle);
  bool ParseBorder(const QString& AValue, int32_t& AWidth, TPenStyle& AStyle, TColor& AColor) const;
  bool ParseBorderAll(const QString& AValue, TBorderPixels& APixels, TBorderStyles& AStyles,
                      TBorderColors& AColors) const;
  // The attributes of an opening tag, from just after its name up to and including its ">" (or the end).
  void ReadAttributes(QStringView ATexte);
  // One quoted value, cut into declarations for style.
  void ApplyStyleAttribute(TypeHtmlAttribute AAttribute, QStringView AValue);

 protected:
  friend class THtmlDocument;
  friend class TTableManager;
  friend class THtmlBlock;
  friend class THtmlInLine;

  // The link look (StyleLien) as the node's styles and font colour.
  void AppliquerStyleLien(bool AUrlDiese);

  THtmlContent* FParent = nullptr;
  int32_t FProfondeur = 0;  // levels below the document, as the parser attached the node
  bool FSelected = false;
  bool FHidden = false;
  int32_t FBorderRadius = 0;
  mutable THtmlBlock* FParentBlock = nullptr;
  bool FOverrideFtSize = false;
  bool FFullyVisible = false;
  bool FAttrDecoded = false;
  THtmlDocument* FDocument = nullptr;
  TRect FDrawBorderRect;
  bool FInternalUse = false;
  QString FId, FResourceId, FClass, FOnClick, FOnMouseOver, FOnMouseOut;
  TypeVAlignment FVAlign = TypeVAlignment::vaInherit;
  TypeHAlignment FHAlign = TypeHAlignment::haInherit;
  int32_t FTextAngle = 0;
  TColor FBckUpBrushColor = clNone;
  QPoint FBckUpTopLeftPos;
  TRect FBckUpDrawingRect;
  int32_t FBckUpLineSize = 0, FBckUpIncreaseLineInputTop = 0, FBckUpIncreaseLineInputBottom = 0;
  bool FBckUpFirstOfTheLine = false;
  std::vector<TRect> FCalcRects, FRects;
  std::vector<std::unique_ptr<THtmlContent>> FChildNodes;
  TypeBlockState FState = TypeBlockState::opened;
  TColorsArray FColors;
  TypeOlAttribute FOlAttribute = TypeOlAttribute::Numeric;
  TypeUlAttribute FUlAttribute = TypeUlAttribute::ulNone;
  TypeOverflowAttribute FOverflowAttribute = TypeOverflowAttribute::oaInherit;
  TypeTxtOverflowAttr FTxtOverflowAttribute = TypeTxtOverflowAttr::toaInherit;
  TypeWhiteSpace FWhiteSpace = TypeWhiteSpace::whsInherit;
  bool FContentModified = false;
  bool FCumulDeltaFtSize = false;
  QString FTitle, FURL;
  int32_t FDeltaFtSize = 0;
  QString FftName;
  int32_t FftSize = 0;
  TypeParamUnit FFtUnit = TypeParamUnit::puNotDefined;
  TFontStyles FftStyles;
  TypeTextDecos FTextDeco{TypeTextDeco::tdInherit};
  TypeFontWeight FFontWeight = TypeFontWeight::fwInherit;
  int32_t FBoldValue = 0;
  TypeFontStyle FFontStyle = TypeFontStyle::ftsInherit;
  int32_t FLineHeight = 0, FLineHPerCent = 0;
  double FLineHFactor = 0;
  int32_t FWidth = 0, FHeight = 0, FWidthPerCent = 0, FHeightPerCent = 0;
  THtmlContent* FRelativeHCHeight = nullptr;
  TBorderPixels FMarginPixels{};
  TRect FMarginPerCent;
  TBorderPixels FBorderPixels{};
  TBorderColors FBorderColors{clNone, clNone, clNone, clNone};
  TBorderStyles FBorderStyles{TPenStyle::psClear, TPenStyle::psClear, TPenStyle::psClear, TPenStyle::psClear};
  TBorderPixels FPaddingPixels{};
  TRect FPaddingPerCent;
  TypeOnOffNot FShadowText = TypeOnOffNot::NotDefined;
  QSize FShadowSize{0, 0};
  TColor FShadowClr = clNone;
  bool FPreStyle = false;
  TBorderColors FOutlineColors{clNone, clNone, clNone, clNone};
  TBorderPixels FOutlinePixels{};
  TBorderStyles FOutlineStyles{TPenStyle::psClear, TPenStyle::psClear, TPenStyle::psClear, TPenStyle::psClear};
  int64_t FNodeTag = 0;
  QPointer<QObject> FNodeData;
  void* FReserved = nullptr;
};

class THtmlInLine : public THtmlContent {
 public:
  explicit THtmlInLine(TypeHtmlInLine AType);
  ~THtmlInLine() override;

  bool EstBloc() const override { return false; }
  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeInputAttribute InputType() const { return FInputAttribute; }
  TypeUrlType UrlType() const { return FUrlType; }
  QString ClearText() const;
  void SetClearText(const QString& AText);
  QString Value() const;
  void SetValue(const QString& AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValeur);
  bool Disabled() const;
  void SetDisabled(bool AValeur);
  bool Down() const { return FDown; }
  void SetDown(bool AValeur);
  const QString& Name() const { return FName; }
  bool IsReadOnly() const { return FReadOnly; }
  int32_t MaxLength() const { return FMaxLength; }
  int32_t Rows() const { return FRows; }
  int32_t Cols() const { return FCols; }
  int32_t InputSize() const { return FInputSize; }
  std::vector<QString>& TextArray() { return FTextArray; }
  // The picture of the node that it owns: decoded from the src attribute, or the JPEG or bitmap resource of
  // resourceid, or the print copy of its PNG; null when there is none.
  const QImage& Image() const { return FImage; }
  // The PNG of resourceid, kept by the image cache; none when there is none.
  const TQzPngImage* Png() const { return FPng; }
  TypeCodeChar VornCode() const { return FVornCode; }
  TypeVornFontSuperposition VornSuperPos() const { return FVornSuperPos; }
  TypeVornFontColor VornSupClr() const { return FVornSupClr; }
  TypeCodeChar FullFrmVornCode() const { return FFullFrmVornCode; }
  TypeVornFontColor FullFrmVornClr() const { return FFullFrmVornClr; }
  TypeVornFontRatio FullFrmVornRatio() const { return FFullFrmVornRatio; }
  // The glyph record of the icon-font tag in the state AEtat.
  void GetInfoChar(TypeInfoChar& AInfoChar, TypeVornFontState AEtat) const;
  bool Over = false;
  int32_t FInputGraphicWidth = 0;

  int32_t BorderWidth() const override;
  QSize CalcSize(const TRect& ARect, bool AFill) const override;
  TRect CalcContentRect(const TRect& AArea, const QPoint& APos) const override;
  int32_t LineHeight(int32_t AFontHeight, int32_t ASpacing) const override;
  bool CanAddChild(TypeHtmlInLine AType) const override;
  bool HasBorders() const override;
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  void InheritStyles() override;
  bool InheritsFontColor() const override;
  void ApplyAttribute(const QString& APropertyName, TypeHtmlAttribute AAttribute, const QString& AValue,
                      bool AAvecValeur) override;
  QString InfosToString() const override;
  THtmlInLine* AddInlineChild(TypeHtmlInLine AInLineType) override;
  QString TypeToString() const override;
  QString DebugLine(bool AParentTree) const override;
  // Draws the borders when the node has some; moves the pen 2 pixels right.
  bool DrawFrame(QPoint& ACurrentPos, int32_t& AMaxXPos);

 private:
  friend class THtmlContent;
  friend class THtmlBlock;
  friend class THtmlDocument;
  friend class TTableManager;
  void AppliquerDefauts();
  void LireImage(const QString& AValue);
  void LireImageRessource(const QString& ANom);

  QString FValue;
  mutable QString FMaxLValue;
  QString FClearText;
  std::vector<QString> FTextArray;
  TypeHtmlInLine FInLineType;
  TypeInputAttribute FInputAttribute = TypeInputAttribute::iaText;
  TypeUrlType FUrlType = TypeUrlType::utDefault;
  bool FDown = false, FChecked = false, FDisabled = false;
  // A text area's own colours, kept at its first drawing: each drawing writes the colours of its state into it.
  std::optional<TColorsArray> FCouleursAuteur;
  QString FName;
  QImage FImage;
  const TQzPngImage* FPng = nullptr;
  int32_t FRows = 0, FCols = 0;
  bool FReadOnly = false;
  int32_t FMaxLength = 1024;
  int32_t FInputSize = 0;
  TypeCodeChar FVornCode = 0;
  TypeVornFontSuperposition FVornSuperPos = TypeVornFontSuperposition::fsNone;
  TypeVornFontColor FVornSupClr = TypeVornFontColor::fcNone;
  QString FVornStateText;
  bool FVornDetourForce = false;
  TColor FVornDetourColor = clNone;
  bool FVornFontRondBlancEnDessous = false;
  TypeCodeChar FFullFrmVornCode = 0;
  TypeVornFontColor FFullFrmVornClr = TypeVornFontColor::fcNone;
  TypeVornFontRatio FFullFrmVornRatio = TypeVornFontRatio::rGrand;
  bool FFullFrmDetour = false;
};

class THtmlBlock : public THtmlContent {
 public:
  struct TypeLineInfo {
    int32_t LineOffsetX = 0;
    int32_t WordSpacingX = 0;
    int32_t LineModulo = 0;
    int32_t TmpLineModulo = 0;
  };

  explicit THtmlBlock(TypeHtmlBlock AType);
  ~THtmlBlock() override;

  bool EstBloc() const override { return true; }
  TypeHtmlBlock BlockType() const { return FBlockType; }
  int32_t RowSpan() const { return FRowSpan; }
  int32_t ColSpan() const { return FColSpan; }
  int32_t CellPadding() const { return FCellPadding; }
  // The layout of the table's sizing manager; tlFixed without one.
  TypeTableLayout TableLayout() const;
  // The sizing manager of a table, made at its first layout.
  TTableManager* TableManager() const { return FTM.get(); }

  THtmlBlock* AddBlockChild(TypeHtmlBlock ABlockType);

  TRect CalcContentRect(const TRect& AArea, const QPoint& APos) const override;
  int32_t PaddingLeft(int32_t ARefWidth) const override;
  int32_t PaddingRight(int32_t ARefWidth) const override;
  int32_t PaddingTop() const override;
  int32_t PaddingBottom() const override;
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  bool ApplyCssProperty(TypeCssProperty AProperty, const QString& AValue) override;
  void InheritStyles() override;
  bool InheritsFontColor() const override { return true; }
  void ApplyAttribute(const QString& APropertyName, TypeHtmlAttribute AAttribute, const QString& AValue,
                      bool AAvecValeur) override;
  QString TypeToString() const override;
  // A sized table names its layout after the base line.
  QString DebugLine(bool AParentTree) const override;
  // A field set draws the etched frame of a group box, open around its legend.
  void DrawBorders() override;
  // Draws the borders when the node has some and the document paints.
  void DrawFrame();

  // Line information of aligned text, written by the layout.
  void ResetLinesInfo();
  void RewindLinesInfo();
  void ClearLinesInfo();
  void StoreLineInfo(const THtmlInLine* AInline, const TRect& AArea, const QPoint& APos);
  int32_t NextLineInfo();
  const std::vector<TypeLineInfo>* LinesInfo() const { return FLinesInfo.get(); }
  int32_t FWordsCount = 0;
  bool FEndingBlock = false;
  bool FOffsetNextInline = false;

 protected:
  friend class THtmlContent;
  friend class THtmlDocument;
  friend class TTableManager;
  void AppliquerDefauts();

  TypeHtmlBlock FBlockType;
  int32_t FRowSpan = 0;
  int32_t FColSpan = 0;
  int32_t FCellPadding = 1;
  std::unique_ptr<TTableManager> FTM;
  std::unique_ptr<std::vector<TypeLineInfo>> FLinesInfo;
  int32_t FLinesIndex = 0;
  TRect FBkpLinesRect;
};
