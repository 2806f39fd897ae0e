/*
 * Carries a cell from the column that describes it to the code that draws it, totals it or writes
 * it out. A TypeInfosCell is filled by one of its Create methods, which settles its kind, may then
 * be adjusted through the setters, and is finally read through ToString, ToHint or GetStatDouble.
 * The text is kept in the cell itself, so reading it needs a modifiable cell. The geometry records
 * are small tables indexed by the numeric value of an enumerator, which makes the order of those
 * enumerators part of their layout. Objects reached by raw pointer belong to someone else and must
 * outlive the records that name them.
 */
#pragma once
// The vocabulary shared by the list grid, its column descriptors and every list: the cell description
// (TypeInfosCell) a column answers for each cell, the grouping-row description, the grid's geometry records,
// its option and state sets and event signatures, and the text of a cell for display, statistics, search
// and export. Plain values: nothing here owns a window, a picture or a thread.

#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/DrawTypes.h"
#include "Objets/Coefficient.h"
#include "Objets/Note.h"
#include "Objets/TypeEnsemble.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Serialisation/Formateurs/FormatDureeEnChaine.h"
#include "Texte/Dates/DateFormat.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// Forward declarations are enough because these classes appear here only behind pointers. Code
// that follows one of the pointers must include the header that defines the class.
class THtmlDocument;
class TDrawControl;
class TDrawButton;
class TDragControlTalmeo;
class TObject;
using TShiftStateListe = uint16_t;

enum class TypeSens : uint8_t { sVertical, sHorizontal };
enum class TypeCellBorder : uint8_t { cbLeft, cbTop, cbRight, cbBottom };
// The macro knows only the names written in its list. An enumerator added to the enum has to be
// added here too, and the same holds for the other ORQ_ENUM lines below.
ORQ_ENUM(TypeCellBorder, cbLeft, cbTop, cbRight, cbBottom)
using TypeCellBorders = EnumSet<TypeCellBorder>;
// All four sides, the value a new cell starts with. Being inline constexpr, it is one shared
// constant however many sources include the header.
inline constexpr TypeCellBorders BordersParDefaut{TypeCellBorder::cbLeft, TypeCellBorder::cbTop,
                                                  TypeCellBorder::cbRight, TypeCellBorder::cbBottom};
enum class TypeBoutonCumul : uint8_t { bcPlus };
// The numeric value is the first index into FTabIndexCol, from pcLeft = 0 to pcRight = 2.
// Reordering the names moves the meaning of the stored entries, and a fourth name needs a larger
// table.
enum class TypePartieColonne : uint8_t { pcLeft, pcLeftCenter, pcRight };
// Second index of both FTabIndexCol and FTabIndexRow: 0 for vComplete, 1 for vPartielle.
enum class TypeVisible : uint8_t { vComplete, vPartielle };
// First index into FTabIndexRow, with the same constraint on order and number as TypePartieColonne
// has for the columns.
enum class TypePartieLigne : uint8_t { plTopFixed, plTopFixedCenter, plBottomFixed };
enum class TListOption : uint8_t { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                   goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs,
                                   goCellSelect, goThumbTracking };
ORQ_ENUM(TListOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSizing,
         goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goCellSelect, goThumbTracking)
using TListOptions = EnumSet<TListOption>;
enum class TOrqOption : uint8_t { AvecMultiSelec, AvecDragMulti, AvecCreation, AvecSuppression, AvecModification,
                                  SansSelection, AvecDragDrop, AvecSelectionFixedCol };
ORQ_ENUM(TOrqOption, AvecMultiSelec, AvecDragMulti, AvecCreation, AvecSuppression, AvecModification,
         SansSelection, AvecDragDrop, AvecSelectionFixedCol)
using TOrqOptions = EnumSet<TOrqOption>;
// These states are combined in a TListOrqDrawState, so one cell can be both gdFixed and
// gdSelected. Test for membership, since comparing the whole set with a single state fails as soon
// as a second one is present.
enum class TOrqDrawState : uint8_t { gdSelected, gdFixed, gdAlternate1, gdAlternate2, gdNotEditable,
                                     gdDeactivate };
ORQ_ENUM(TOrqDrawState, gdSelected, gdFixed, gdAlternate1, gdAlternate2, gdNotEditable, gdDeactivate)
using TListOrqDrawState = EnumSet<TOrqDrawState>;
enum class TypeTotalStyle : uint8_t { tsDarkTotal, tsLightTotal, tsAverage };
enum class TypeActionEdition : uint8_t { aeDblClick, aeClick, aeAucune };
enum class TypeCellSelectKind : uint8_t { ctkRow, ctkCol, ctkCell, ctkNoSelection };
enum class TypeSelectRectDrawing : uint8_t { srdCellOverlay, srdLeftColOverlay, srdLeftColFixedDraw };
enum class TypeDrawCtrlKind : uint8_t { dckInnerCells, dckInnerCellsOverlay, dckFixedBottomCells,
                                        dckFixedRightCells, dckFixedCellsOverlay };
enum class TDropTargetInfo : uint8_t { dtiExchangePos, dtiReceiveDrop, dtiOuterDrop };
enum class TPicTextPosition : uint8_t { ptpLeftPicCenterTxt, ptpRightPicCenterTxt, ptpCenterPicLeftTxt,
                                        ptpCenterPicRightTxt };
// Colour and activity are folded into one value: the green, grey and empty marks each have an
// inactive twin. A test for the green mark must therefore name both csCocheVerteAvecCadre and
// csCocheVerteInactiveAvecCadre.
enum class TypeCocheSelec : uint8_t { csPasDeCoche, csCocheVerteAvecCadre, csCocheGriseAvecCadre,
                                      csCocheVideAvecCadre, csCocheVerteInactiveAvecCadre,
                                      csCocheGriseInactiveAvecCadre, csCocheVideInactiveAvecCadre };
enum class TypeFixedCellKind : uint8_t { fckFixedRow, fckFixedBottomRow, fckFixedRightCol, fckFooter };
enum class TypeCadran : uint8_t { cCentral, cRight, cBottom, cFooter };
// A fresh cell holds azVide, the zero value, and not azDefaut. Code that wants azDefaut has to ask
// for it explicitly.
enum class TypeAffichageZero : uint8_t { azVide, azDefaut, azTiret };
enum class TElementInfoKind : uint8_t { pkEmpty, pkVorn, pkShapeEF, pkShapeTxt, pkPng, pkDrawCtrl };
// The values run from iceDefault = 0 to iceCsv = 3, while a cell has three text caches numbered 0
// to 2 and a separate parser string. The enumerator is thus not usable as it stands as an index
// into FToString: iceCsv would fall one past the end.
enum class TypeInfoCellExport : uint8_t { iceDefault, iceStat, iceParseur, iceCsv };
// dwDefault has a second role: it marks a cell that has not been given a kind yet, which is what
// TypeInfosCell::Initialized tests. It must stay distinct from every real kind.
enum class TypeDrawCell : uint8_t { dwDefault, dwTexte, dwNombre, dwCurrency, dwDate, dwPeriode, dwTime, dwImage,
                                    dwShapeTxt, dwVornFont, dwHtml, dwDuree, dwCoche, dwValTexte, dwCustom, dwTel,
                                    dwMail, dwLink, dwDrawCtrl, dwNote, dwNoteBareme, dwCoeff, dwBareme, dwBonus,
                                    dwSplittedCell };
enum class TypeBrushHatch : uint8_t { cbhNot, cbhBDiagonal, cbhDiagCross };
enum class TypeLookCell : uint8_t { lcStd, lcTotal };
// Row number in FTabLimitesCadransMatrix, from cmLeftFixed = 0 to cmVertNormal = 5. The table has
// exactly six rows, so a new quadrant needs a new row together with its {-1, -1} start value.
enum class TypeCadranMatrix : uint8_t { cmLeftFixed, cmTopFixed, cmRightFixed, cmBottomFixed, cmHorzNormal,
                                        cmVertNormal };
// Column number in the same table: the start of a range is at 0 and its end at 1.
enum class TypeLimite : uint8_t { lDebut, lFin };
enum class TypeDessinCumul : uint8_t { dcLigne, dcLigneCustom, dcTitre, dcCellule, dcCustom };
enum class TypeOptionCumul : uint8_t { ocSelectionnable, ocEditable, ocDeployable, ocDraggable,
                                       ocSupprimableParDrag };
ORQ_ENUM(TypeOptionCumul, ocSelectionnable, ocEditable, ocDeployable, ocDraggable, ocSupprimableParDrag)
using TypeOptionsCumul = EnumSet<TypeOptionCumul>;
enum class TypeCelluleCumul : uint8_t { ccNonDefinie, ccPremiereCelluleDeNiveau, ccRepetition };
enum class TypeGestionFlecheSansFils : uint8_t { gfssInvisible, gfssGrisee, gfssACalculer };

// Run when a link cell is activated.
using TLinkProc = std::function<void()>;

// Raised by the grid for invalid sizes and indexes.
ORQ_EXCEPTION(EInvalidListOperation, Exception)

// A picture element of a cell: a glyph, a shape, a PNG by its resource name or a drawn control.
struct TElementInfo {
  TypeInfoChar FInfoChar;
  TShapeInfos FInfoShape;
  QString FText;     // resource name of a PNG
  QString FHintPng;
  // Says which of the other members carries the picture. The record is not a union, so members
  // belonging to another kind still exist with their default values; read this field before any of
  // them.
  TElementInfoKind FKind = TElementInfoKind::pkEmpty;
  // A picture element is aligned to the top by default, whereas the cell that holds it defaults to
  // vertical centring. The two settings are independent.
  TVerticalAlignment FVAlign = TVerticalAlignment::taAlignTop;
  // Copying the element copies only the pointer, so every copy refers to the same control, which
  // must live as long as any of them is used.
  TDrawControl* FDrawCtrl = nullptr;  // not owned

  // The three factories cover PNG, glyph and text-shape elements. None is declared for a drawn
  // control, so that kind is built by setting FKind to pkDrawCtrl and FDrawCtrl together.
  static TElementInfo CreatePng(const QString& AResName, const QString& AHintPng, TVerticalAlignment AVAlign);
  static TElementInfo CreateVornFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign);
  static TElementInfo CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign);
  // Only glyph elements take it.
  void SetInfoChar(const TypeInfoChar& AInfoChar);
  // Its text for a statistics or export line; nothing for the other purposes.
  QString Texte(TypeInfoCellExport AType) const;
};

struct TypeInfoSplit {
  QString FChaineRef;
  // Whole percent, so some divisions cannot be exact: three equal parts of 33 add up to 99,
  // leaving one percent to be placed by whoever lays them out.
  int32_t FRatioPerCent = 0;
};


struct TypeInfosCell {
  // First, side by side, what the statistics and the sorts read of every cell (kind, check mark, level, place,
  // the values of each kind): a pass over many cells then reads about one cache line of each, and of a number
  // cell only its first 24 bytes (cells lie at any offset of a cache line: most then sit in one line).
  TypeDrawCell FDrawCell = TypeDrawCell::dwDefault;
  TypeCocheSelec FTypeCoche = TypeCocheSelec::csPasDeCoche;
  int32_t Level = 0;
  QPoint FCellPos;
  double FValue = 0;
  // An integer count of ten-thousandths: 12.50 is held as 125000. Sums of such values stay exact,
  // but the number must be divided by 10000 before it is mixed with FValue.
  int64_t FCurrency = 0;  // fixed point, 4 decimals
  TypeNote FNote;
  TypeNote FBareme;
  TypeNote FBaremeGeneral;
  TypeCoefficient FCoefficient = 0;
  // Copies of the cell share this pointer. The document has to remain alive until the last cell
  // referring to it has been dropped or given other content.
  THtmlDocument* FHtmlDoc = nullptr;  // not owned
  // Already tsDarkTotal in a fresh cell, whose FLookCell is lcStd. The style alone therefore does
  // not show that a cell is a total; FLookCell must be consulted as well.
  TypeTotalStyle FTotalStyle = TypeTotalStyle::tsDarkTotal;
  TypeLookCell FLookCell = TypeLookCell::lcStd;
  // One cache per purpose (default, statistics, export): a text computed for one never answers another.
  std::array<QString, 3> FToString;
  // Kept apart from the three caches above, so text prepared for the parser cannot replace what is
  // displayed, counted or exported.
  QString FStringForParseur;
  QString FTexte;
  QString FSuffix;
  QString FPrefix;
  QString FHint;
  QString FNomRes;
  double FStopValue = 0;
  TypeAffichageZero FAffZero = TypeAffichageZero::azVide;
  TypeDateTimeFormat FDateFormat;
  int32_t FDigit = 0;
  TAlignment FTxtHAlign = TAlignment::taLeftJustify;
  TVerticalAlignment FVAlign = TVerticalAlignment::taVerticalCenter;
  bool FThousandSep = false;
  TypeSens FSens = TypeSens::sVertical;
  // Grades and coefficients state their treatment of zero with a plain yes or no, as the
  // parameters of CreateNote and CreateCoefficient show. Numbers and durations use the three-way
  // FAffZero instead.
  bool FAvecZero = false;
  int32_t FNbDecimalesASaisir = 0;
  bool FAvecFelicitations = false;
  bool FAuFormatIDNB = false;
  bool FAfficherDecimale = false;
  bool FAuFormatSIDI = false;
  IPtr<IOutilDureeCP> FIOutilDuree;
  bool FAvecFormatDuree = false;
  TypeFormatDureeEnChaine FFormatDuree{};
  QList<TElementInfo> FLeftElementInfos;
  QList<TElementInfo> FRightElementInfos;
  QList<TElementInfo> FCenterElementInfos;
  bool FCocheFille = false;
  TRect FCellRect;
  TFontStyles FFontStyle;
  TColor FFontColor = 0;
  TColor FCustomBkgColor = 0;
  // Empty in a fresh cell, and calling an empty std::function throws std::bad_function_call, so
  // test it first. Whatever the function captures by pointer or reference must outlive every copy
  // of the cell.
  TLinkProc FLinkProc;
  TAlignment FSinglePicHAlign = TAlignment::taLeftJustify;
  TElementInfo FSingleElementInfo;
  // A cell may contain cells, each a complete record with its own kind and caches. This works
  // because QList keeps its elements outside the object, so the record does not contain itself.
  // The list is empty in a fresh cell.
  QList<TypeInfosCell> FSplittedCells;
  QList<TypeInfoSplit> FInfosSplit;
  bool FXXX = false;

  bool Alterne = false;
  bool NonEditable = false;
  uint8_t FontName = 0;
  TypeCellBorders Borders = BordersParDefaut;
  // Starts at 0, not 1. Code that adds up spans has to count a cell left at 0 as occupying its own
  // column.
  int32_t ColSpan = 0;
  QString CustomExportCSV;
  TypeBrushHatch BrushHatch = TypeBrushHatch::cbhNot;
  TColor HatchColor = 0;
  // Starts at -1, which leaves 0 free to be a real identifier.
  int32_t CustomIdEditionSplitted = -1;

  // Each constructor starts from a fresh record and keeps the borders this one held.
  void DefaultInfoCell(const TRect& ARect, const QPoint& APos);
  void CreateStd(const QString& ATexte, TAlignment ATxtAlign, const QString& AHint);
  void CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero, bool AAvecSeparateurMilliers);
  // AValue uses the same scale as FCurrency, so an amount of 3.20 is passed as 32000. APrecision
  // is a separate parameter and does not change that scale.
  void CreateMonetaire(int64_t AValue, int32_t APrecision, const QString& ASuffix, bool AAvecSeparateurMilliers);
  void CreateDate(TDateTime ADate, TypeDateTimeFormat AFormat, TDateTime ADateFin);
  void CreateTime(TDateTime ATime);
  void CreateDuree(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree, TypeAffichageZero AZero);
  void CreateDureeAvecFormat(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree,
                             TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero);
  void CreateImage(const QString& ANomRessource, TAlignment APicHAlign, const QString& AHint,
                   TVerticalAlignment APicVAlign);
  void CreateVornFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign, TVerticalAlignment APicVAlign);
  void CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign, TVerticalAlignment APicVAlign,
                       const QString& ATexte, TAlignment ATxtHAlign);
  void CreateHtmlStd(const QString& AHTML);
  // Takes a document that already exists, where CreateHtmlStd takes the HTML source. The caller
  // keeps ownership and must not destroy the document while the cell can still be read.
  void CreateHtmlCache(THtmlDocument* ADoc);
  void CreateCoche(TypeCocheSelec ACoche, bool AFille);
  void CreateValTexte(double AValue, const QString& ASuffix, const QString& AOrigin, int32_t APrecision,
                      TypeAffichageZero AZero);
  void CreateNote(IParametresNotes* AParametresNotes, TypeNote ANote, bool AAvecZero, bool AAuFormatIDNB,
                  bool AAfficherDecimale, bool AAuFormatSIDI);
  void CreateNoteBareme(IParametresNotes* AParametresNotes, TypeNote ANote, TypeNote ABareme);
  void CreateCoefficient(IParametresNotes* AParametresNotes, TypeCoefficient ACoefficient, bool AAvecZero);
  void CreateBareme(IParametresNotes* AParametresNotes, TypeNote ABareme, bool AAfficherDecimale);
  void CreateBonus(IParametresNotes* AParametresNotes, TypeNote ABonus);
  // A typed cell from a plain text: number, fraction, date, time, duration, value with a unit, else a text.
  void CreateDepuisChaine(const QString& AChaine);
  void CreateDepuisChaine(const QString& AChaine, const TFormatSettings& AReglages);

  void Invalider();
  // Relies on every usable cell having a kind other than dwDefault. Setting a colour or a hint on
  // a fresh record does not make it initialised.
  bool Initialized() const { return FDrawCell != TypeDrawCell::dwDefault; }
  void DefaultsProps(const TRect& ARect, const QPoint& APos);
  void AddElementsToCell(const QList<TElementInfo>& AElementInfos, TAlignment AHAlign);
  void AppliquerLookTotal(TypeTotalStyle AStyle);
  void ConvertToStat();
  // Not const, because the text is remembered in the cell. A cell reached through a const
  // reference cannot be asked for its text, and one cell must not be asked from two threads at
  // once.
  QString ToString(TypeInfoCellExport AType);
  QString ToString(TypeInfoCellExport AType, const TFormatSettings& AReglages);
  QString ToHint();
  double GetStatDouble() const;
  bool EstCoche() const;
  // The returned string is dropped on purpose: the call is made for what ToString leaves in the
  // cell, so that the parser text is ready before it is needed.
  void PreparerChaineParseur() { ToString(TypeInfoCellExport::iceParseur); }

  // Link, mail and telephone cells keep their own font style.
  void SetFontStyle(TFontStyles AStyles);
  // Changes the colour only and leaves the text caches alone, so it can be called before or after
  // ToString.
  void SetFontColor(TColor AColor) { FFontColor = AColor; }
  void SetCustomBkgColor(TColor AColor) { FCustomBkgColor = AColor; }
  // Only picture and control cells take it.
  void SetSingleElementInfo(const TElementInfo& AElementInfo);

 private:
  void Reinitialiser();
  void LireNotes(IParametresNotes* AParametresNotes, bool ATous);
  QString PartiePrincipale(TypeInfoCellExport AType, const TFormatSettings& AReglages);
};

// The text of a drawn control in a statistics or export line.
QString TexteDrawControl(const TDrawControl* AControl);

struct TypeInfoCumul {
  bool FEstDeploye = false;
  int32_t FLevel = 0;
  int32_t FLevelMax = 0;
  // CreateLevel has no parameter for this, so it is set by a separate call to DeclarerTypeCellule.
  // A new record holds ccNonDefinie.
  TypeCelluleCumul FCelluleCumul = TypeCelluleCumul::ccNonDefinie;
  QString Texte;
  TypeDessinCumul DessinCumul = TypeDessinCumul::dcLigne;
  TypeOptionsCumul OptionsCumul;
  int32_t CustomColIndex = 0;
  int32_t CustomIndentNegatif = 0;
  int32_t CustomLastLevelOrRepetitionIndent = 0;
  TypeGestionFlecheSansFils GestionFlecheSansFils = TypeGestionFlecheSansFils::gfssInvisible;
  bool Initialized = false;
  QList<TypeBoutonCumul> BoutonsCumul;
  bool AvecCouleurs = false;
  uint32_t NumeroArticle = 0;

  void CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax, TypeDessinCumul ADessinCumul);
  void CreateLigneSeule(bool AEstDeploye, TypeDessinCumul ADessinCumul) {
    // A lone line is described as level 1 out of 2, not 1 out of 1, so it does not present itself
    // as the deepest level.
    CreateLevel(AEstDeploye, 1, 2, ADessinCumul);
  }
  void DeclarerTypeCellule(TypeCelluleCumul ATypeCelluleCumul) { FCelluleCumul = ATypeCelluleCumul; }
  bool EstDeployable() const;
};

struct TGroupeColonne {
  int32_t ID = 0;
  int32_t Index = 0;
  QString Titre;
  TRect Rect;
  // The record has no destructor and frees none of its pointers. Copying a group gives two records
  // that refer to the same buttons and the same Data.
  TDrawButton* BtnParametres = nullptr;
  TDrawButton* BtnAction = nullptr;
  TDrawButton* BtnPopup = nullptr;
  TypeEnsemble<QString> NomsColonnes;
  int32_t Row = 0;
  bool PeintureOk = false;
  TObject* Data = nullptr;
  int32_t Tag = 0;
  uint32_t Numero = 0;
};

struct TListOrqDrawInfo {
  int32_t EffectiveHorzLineWidth = 0, EffectiveVertLineWidth = 0;
  int32_t FixedBoundaryX = 0, FixedBoundaryY = 0;
  int32_t FullVisBoundaryX = 0, FullVisBoundaryY = 0;
  int32_t ListBoundaryX = 0, ListBoundaryY = 0;
  int32_t CoinFixeDroitX = 0, CoinFixeDroitY = 0;
  int32_t ListHeight = 0, ListWidth = 0;
  // Three parts of the columns by two degrees of visibility. A new record holds 0 everywhere,
  // which is also a possible index, so the content means nothing until the grid's geometry has
  // been computed.
  int32_t FTabIndexCol[3][2] = {};
  int32_t FTabIndexRow[3][2] = {};
  int32_t FSumFixedRight = 0, FSumFixedBottom = 0;

  int32_t GetIndexCol(TypePartieColonne APartie, TypeVisible AVisible) const {
    // For example, pcRight with vPartielle reads FTabIndexCol[2][1]. There is no range check: the
    // indexes are valid only because both enums fit the dimensions of the table.
    return FTabIndexCol[static_cast<int>(APartie)][static_cast<int>(AVisible)];
  }
  int32_t GetIndexRow(TypePartieLigne APartie, TypeVisible AVisible) const {
    return FTabIndexRow[static_cast<int>(APartie)][static_cast<int>(AVisible)];
  }
  void ReinitialiserColonnes();
  void ReinitialiserRows();
};

struct TypeDelimiteurCadranMatrix {
  // Here -1 marks a limit that has not been set, unlike the index tables of TListOrqDrawInfo,
  // which start at 0. Code walking from start to end must rule out -1 first.
  int32_t FTabLimitesCadransMatrix[6][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};

  void Reinitialiser();
  void SetLimites(TypeCadranMatrix ACadran, int32_t ADebut, int32_t AFin);
  int32_t GetLimite(TypeCadranMatrix ACadran, TypeLimite ALimite) const {
    // For example, cmBottomFixed with lFin reads entry [3][1]. The value comes back as stored, so
    // a quadrant without limits answers -1.
    return FTabLimitesCadransMatrix[static_cast<int>(ACadran)][static_cast<int>(ALimite)];
  }
};

struct TListCoord {
  int32_t X = 0;
  int32_t Y = 0;
  static TListCoord Create(int32_t AX, int32_t AY) { return {AX, AY}; }
  // Compares X and Y member by member, and the compiler derives != from it. No ordering is
  // defined, so coordinates cannot serve directly as keys of a sorted container.
  friend bool operator==(const TListCoord&, const TListCoord&) = default;
};

// Event signatures of the grid, the sender first.
using TMovedEvent = std::function<void(TObject* Sender, int32_t FromIndex, int32_t ToIndex)>;
using TCountEvent = std::function<void(TObject* Sender)>;
using TTopLeftEvent = std::function<void(TObject* Sender, const TListCoord& OldTopLeft, const TListCoord& NewTopLeft)>;
using TOrqDrawCellEvent = std::function<void(TObject* Sender, int32_t Col, int32_t Row, TRect& Rect,
                                             TListOrqDrawState State)>;
using TSizeEvent = std::function<void(TObject* Sender, int32_t Numero)>;
using TKeyDownEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftStateListe Shift)>;
using TDragInfosEvent = std::function<void(TObject* Sender, TDragControlTalmeo* ADragInfos, uint8_t AState,
                                           const TListCoord& AOrigin, const TListCoord& ADestination)>;
using TDropInfosEvent = std::function<void(TObject* Sender, TDragControlTalmeo* ADragInfos,
                                           TDropTargetInfo ATargetInfo, const TListCoord& AOrigin,
                                           const TListCoord& ADestination)>;
using TDragCreateEvent = std::function<bool(TObject* Sender, const TListCoord& AOrigin,
                                            TDragControlTalmeo* ACustomDragCtrl)>;
using TOnCalcColWidth = std::function<void(TObject* Sender, int32_t ACol, int32_t& AColWidth, bool& AAccept)>;
using TRequeteEvent = std::function<bool(TObject* Sender, const TListCoord& Cellule)>;
using TCreationEvent = std::function<bool(TObject* Sender)>;
using TParseurEvent = std::function<int32_t(TObject* Sender, const QString& Chaine)>;
using TChaineEvent = std::function<QString(TObject* Sender, int32_t ACol, int32_t ARow)>;
using TDeploiementEvent = std::function<void(TObject* Sender, bool ADeployer)>;
using TProcBoutonClick = std::function<void(TObject* ASender, uint32_t ANumero, TypeBoutonCumul ABouton,
                                            const TRect& ABoundsRect)>;
using TFuncBoutonHint = std::function<QString(uint32_t ANumero, TypeBoutonCumul ABouton)>;
using TAutoriserSizeEvent = std::function<void(TObject* Sender, int32_t ACol, bool& AAccept)>;
using TAutoriserMoveEvent = std::function<bool(TObject* Sender, int32_t ACol, int32_t APosColDest)>;
using TSurAccederHintEvent = std::function<QString(TObject* Sender, int32_t AColonne, int32_t ALigne,
                                                   const QString& ANomCol, int32_t& ALargeurSup)>;
using TSurForcerHintEvent = std::function<bool(TObject* Sender, int32_t ANumLigne, const QString& ANomCol)>;

// Caption of a grouping-level button of the list's bar: the level glyph and the level number.
QString LibelleBoutonNiveau(int32_t ANiveau);
