/*
 * Turns the tag, attribute, style and icon words of a rich text into enumeration values, and back.
 * Text comes in through ValeurDeNom, which has IndexNomHtml search one table and casts the
 * position found to the enumeration; NomDeValeur goes the other way, from position to word. No
 * value is stored beside a name, so the position is the whole link between the two: an enumerator
 * that is added, removed or moved needs the same change in its table. The assertions after the
 * tables stop the build when the sizes differ, but not when two names are swapped.
 */
#pragma once
// The enumerations of the HTML engine and the name tables through which the dialect of the rich texts reads
// them. Every table is a compile-time array in the order of its enumeration; a lookup answers the value whose
// name matches, or nothing, never a value outside the enumeration.

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Dessin/HtmlUtils.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string_view>

// The values run from 0 without gaps because they double as indexes into NomsBalisesBlocs: hbTd is
// 4 and finds "td", hbCaption is 22 and finds the last of the 23 names. Giving an enumerator an
// explicit value would break this.
enum class TypeHtmlBlock : uint8_t {
  hbDiv, hbP, hbTable, hbTr, hbTd, hbTh, hbHead, hbMeta, hbScript, hbLink, hbH1, hbH2, hbH3, hbH4, hbH5, hbH6,
  hbUl, hbOl, hbLi, hbBlockquote, hbFieldSet, hbLegend, hbCaption
};
// Repeats the enumerators in the order of their declaration, so a new block tag has to be entered
// here as well as in the enumeration and in NomsBalisesBlocs.
ORQ_ENUM(TypeHtmlBlock, hbDiv, hbP, hbTable, hbTr, hbTd, hbTh, hbHead, hbMeta, hbScript, hbLink, hbH1, hbH2, hbH3,
         hbH4, hbH5, hbH6, hbUl, hbOl, hbLi, hbBlockquote, hbFieldSet, hbLegend, hbCaption)
using TypeHtmlsBlock = EnumSet<TypeHtmlBlock>;

enum class TypeHtmlInLine : uint8_t {
  hiSpan, hiA, hiSub, hiSup, hiStrong, hiEm, hiText, hiB, hiI, hiBr, hiHr, hiDel, hiIns, hiMark, hiDfn, hiCode,
  hiCite, hiVar, hiKbd, hiSamp, hiAddress, hiInput, hiSelect, hiOption, hiTextArea, hiPre, hiImg, hiVornFont
};
ORQ_ENUM(TypeHtmlInLine, hiSpan, hiA, hiSub, hiSup, hiStrong, hiEm, hiText, hiB, hiI, hiBr, hiHr, hiDel, hiIns,
         hiMark, hiDfn, hiCode, hiCite, hiVar, hiKbd, hiSamp, hiAddress, hiInput, hiSelect, hiOption, hiTextArea,
         hiPre, hiImg, hiVornFont)
using TypeHtmlsInLine = EnumSet<TypeHtmlInLine>;

enum class TypeInputAttribute : uint8_t {
  iaText, iaSubmit, iaButton, iaCheckbox, iaRadio, iaToggleSwitch, iaChips, iaFlat, iaHidden
};
enum class TypeBlockState : uint8_t { opened, closed };
// The zero value is SetOn, not NotDefined, so a variable of this type has to be set to NotDefined
// explicitly; zero-initialising it would read as switched on.
enum class TypeOnOffNot : uint8_t { SetOn, SetOff, NotDefined };
// Here the inherited case comes first and is the zero value, whereas in TypeHAlignment it comes
// last and zero means haLeft. Default initialisation with {} therefore gives different meanings
// for the two.
enum class TypeVAlignment : uint8_t { vaInherit, vaAlignTop, vaAlignCenter, vaAlignBottom };
enum class TypeHAlignment : uint8_t { haLeft, haRight, haCenter, haJustify, haInherit };
enum class TypeFontStyle : uint8_t { ftsNormal, ftsItalic, ftsOblique, ftsNone, ftsInherit };
enum class TypeFontWeight : uint8_t { fwNormal, fwBold, fwBolder, fwLighter, fwInherit, fwSize };
enum class TypeOlAttribute : uint8_t { Numeric, ABCUpper, ABCLower, RomanUpper, RomanLower };
enum class TypeUlAttribute : uint8_t { Disc, Square, Circle, Dash, Arrow, ulNone };
enum class TypeUrlType : uint8_t { utDefault, utRollOver, utDefaultClair };
enum class TypeOverflowAttribute : uint8_t { oaVisible, oaHidden, oaInherit };
enum class TypeTxtOverflowAttr : uint8_t { toaClip, toaEllipsis, toaInherit };
enum class TypeWhiteSpace : uint8_t { whsNormal, whsNoWrap, whsInherit };
enum class TypeParamUnit : uint8_t { puPt, puPx, puPerCent, puNotDefined };
// How the last measuring of a table fitted its columns: shrunk to the room, widened to the table's own width,
// or kept at their natural widths.
enum class TypeTableLayout : uint8_t { tlCollapsed, tlExpanded, tlFixed };
// The order top, right, bottom, left fixes the slot of each side in a TBorderStyles array, through
// Cote.
enum class TypeBorder : uint8_t { bTop, bRight, bBottom, bLeft };
// The keywords of text-decoration.
enum class TypeTextDeco : uint8_t { tdInherit, tdUnderline, tdLineThrough, tdNone };
// tdNone and tdInherit are members like the others, so a TypeTextDecos set holding tdNone is not
// the same as an empty set.
ORQ_ENUM(TypeTextDeco, tdInherit, tdUnderline, tdLineThrough, tdNone)
using TypeTextDecos = EnumSet<TypeTextDeco>;

using TBorderStyles = std::array<TPenStyle, 4>;
// A scoped enumeration does not convert to an index by itself, hence this cast: Cote(bBottom)
// gives 2, the third of the four border styles.
constexpr size_t Cote(TypeBorder ACote) { return static_cast<size_t>(ACote); }

// The one-sided properties run left, top, right, bottom, which is not the order of TypeBorder:
// cpMarginTop lies 1 after cpMarginLeft while Cote(bTop) is 0. A side can't be computed as an
// offset between the two; it has to be mapped case by case.
enum class TypeCssProperty : uint8_t {
  cpFontFamily, cpFontSize, cpFontStyle, cpFontWeight, cpTextDecoration, cpTextAlign, cpVerticalAlign,
  cpLineHeight, cpColor, cpBackgroundColor, cpWidth, cpHeight, cpBorderWidth, cpBorderStyle, cpBorderColor,
  cpBorderRadius, cpOutlineWidth, cpOutlineStyle, cpOutlineColor, cpOutline, cpMargin, cpMarginLeft, cpMarginTop,
  cpMarginRight, cpMarginBottom, cpBorder, cpBorderLeft, cpBorderTop, cpBorderRight, cpBorderBottom, cpPadding,
  cpPaddingLeft, cpPaddingTop, cpPaddingRight, cpPaddingBottom, cpListStyleType, cpTextShadow, cpTransform,
  cpOverflow, cpTextOverflow, cpWhiteSpace
};

// Shares the "ha" prefix with TypeHAlignment; both being scoped enumerations, the names can't
// clash, but each use has to be qualified with its type.
enum class TypeHtmlAttribute : uint8_t {
  haId, haStyle, haTObject, haHref, haType, haValue, haBorder, haChecked, haDisabled, haDown, haReadOnly, haName,
  haTitle, haRows, haCols, haMaxLength, haSize, haSrc, haRowSpan, haColSpan, haClass, haOnClick, haOnMouseOver,
  haOnMouseOut, haHidden, haCellPadding, haResourceId, haVornCode, haVornSup, haVornSupTxt, haVornSupClr,
  haVornDtrFr, haVornDtrClr, haVornBlcDs, haFFVornCode, haFFVornClr, haFFVornRatio, haFFVornDtr,
  haOverrideFtSize, haTag
};

ORQ_EXCEPTION(EContentException, Exception)
ORQ_EXCEPTION(EMultiPageException, Exception)

// Name tables, in the order of their enumeration.
inline constexpr std::array<std::u16string_view, 23> NomsBalisesBlocs = {
    u"div", u"p", u"table", u"tr", u"td", u"th", u"head", u"meta", u"script", u"link", u"h1", u"h2",
    u"h3", u"h4", u"h5", u"h6", u"ul", u"ol", u"li", u"blockquote", u"fieldset", u"legend", u"caption"};
// The name at the position of hiText is "txt", not "text"; the word "text" belongs to
// NomsTypesInput.
inline constexpr std::array<std::u16string_view, 28> NomsBalisesInline = {
    u"span", u"a", u"sub", u"sup", u"strong", u"em", u"txt", u"b", u"i", u"br",
    u"hr", u"del", u"ins", u"mark", u"dfn", u"code", u"cite", u"var", u"kbd", u"samp",
    u"address", u"input", u"select", u"option", u"textarea", u"pre", u"img", u"vornfont"};
inline constexpr std::array<std::u16string_view, 41> NomsProprietesCss = {
    u"font-family", u"font-size", u"font-style", u"font-weight", u"text-decoration", u"text-align",
    u"vertical-align", u"line-height", u"color", u"background-color", u"width", u"height", u"border-width",
    u"border-style", u"border-color", u"border-radius", u"outline-width", u"outline-style", u"outline-color",
    u"outline", u"margin", u"margin-left", u"margin-top", u"margin-right", u"margin-bottom", u"border",
    u"border-left", u"border-top", u"border-right", u"border-bottom", u"padding", u"padding-left", u"padding-top",
    u"padding-right", u"padding-bottom", u"list-style-type", u"text-shadow", u"transform", u"overflow",
    u"text-overflow", u"white-space"};
inline constexpr std::array<std::u16string_view, 40> NomsAttributsHtml = {
    u"id", u"style", u"tobject", u"href", u"type", u"value", u"border", u"checked", u"disabled", u"down",
    u"readonly", u"name", u"title", u"rows", u"cols", u"maxlength", u"size", u"src", u"rowspan", u"colspan",
    u"class", u"onclick", u"onmouseover", u"onmouseout", u"hidden", u"cellpadding", u"resourceid", u"vorncode",
    u"vornsup", u"vornsuptxt", u"vornsupclr", u"vorndtrfr", u"vorndtrclr", u"vornblcds", u"ffvorncode",
    u"ffvornclr", u"ffvornratio", u"ffvorndtr", u"overrideftsize", u"tag"};
// Some words occur in several tables: "hidden" is entry 8 here and entry 24 of NomsAttributsHtml.
// Only the table handed to the lookup decides which meaning is found.
inline constexpr std::array<std::u16string_view, 9> NomsTypesInput = {
    u"text", u"submit", u"button", u"checkbox", u"radio", u"toggleswitch", u"chips", u"flat", u"hidden"};
// These names carry capitals, so a lookup that respects case finds "fsCheckAll" but not
// "fscheckall".
inline constexpr std::array<std::u16string_view, 60> NomsVornFontSuperposition = {
    u"fsNone", u"fsCheckNone", u"fsCheckPartial", u"fsCheckAll", u"fsDelete", u"fsLock", u"fsUnlock",
    u"fsAsterisk", u"fsQuestion", u"fsQuestionRond", u"fsExclamation", u"fsExclamationRond", u"fsInformation",
    u"fsMail", u"fsPJ", u"fsIndividu", u"fsNet", u"fsPastille", u"fsNePasDeranger", u"fsCircle", u"fsAjouter",
    u"fsLien", u"fsEtoile", u"fsRepeat", u"fsRefresh", u"fsResizeV", u"fsResizeH", u"fsArrowLeft",
    u"fsArrowRight", u"fsArrowUp", u"fsArrowDown", u"fsConfig", u"fsVS", u"fsHeure", u"fsParam", u"fsAbsent",
    u"fsEntreprise", u"fsReply", u"fsEditer", u"fsLoupe", u"fsEleve", u"fsSablier", u"fsAlternance",
    u"fsPourCent", u"fsListe", u"fsCloche", u"fsLaurier", u"fsPremierSecours", u"fsSensInterdit",
    u"fsFicheTVide", u"fsFicheTPleine", u"fsMegaphone", u"fsJeuExterieur", u"fsBulleVide", u"fsDeploye",
    u"fsReploye", u"fsPartage", u"fsOeil", u"fsEnvoyer", u"fsFood"};
inline constexpr std::array<std::u16string_view, 10> NomsVornFontColor = {
    u"fcNone", u"fcRed", u"fcGreen", u"fcBlue", u"fcLightBlue", u"fcOrange", u"fcGrayed", u"fcWhite",
    u"fcBlack", u"fcBaseColor"};
inline constexpr std::array<std::u16string_view, 4> NomsVornFontRatio = {u"rGrand", u"rNormal", u"rMoyen",
                                                                         u"rPetit"};
// The enumeration is declared elsewhere, and this ties the table to it: fsFood is 59, so 60 names
// are required. The check rests on fsFood being the last enumerator; one appended after it must
// take its place here, otherwise the sizes still agree and the new value has no name.
static_assert(NomsVornFontSuperposition.size() ==
              static_cast<size_t>(TypeVornFontSuperposition::fsFood) + 1);
static_assert(NomsVornFontColor.size() == static_cast<size_t>(TypeVornFontColor::fcBaseColor) + 1);
static_assert(NomsVornFontRatio.size() == static_cast<size_t>(TypeVornFontRatio::rPetit) + 1);
static_assert(NomsBalisesBlocs.size() == static_cast<size_t>(TypeHtmlBlock::hbCaption) + 1);
static_assert(NomsBalisesInline.size() == static_cast<size_t>(TypeHtmlInLine::hiVornFont) + 1);
static_assert(NomsProprietesCss.size() == static_cast<size_t>(TypeCssProperty::cpWhiteSpace) + 1);
static_assert(NomsAttributsHtml.size() == static_cast<size_t>(TypeHtmlAttribute::haTag) + 1);
static_assert(NomsTypesInput.size() == static_cast<size_t>(TypeInputAttribute::iaHidden) + 1);

// The index of ANom in the table (exactly, or without regard to ASCII case); -1 when it names nothing.
int IndexNomHtml(const std::u16string_view* ANoms, size_t ACompte, QStringView ANom, bool ASansCasse);

// N is deduced from the table but E can't be, so the caller names it, as in
// ValeurDeNom<TypeHtmlBlock>(NomsBalisesBlocs, ...). Nothing checks that the table belongs to E: a
// mismatched pair compiles and yields unrelated values.
template <class E, size_t N>
std::optional<E> ValeurDeNom(const std::array<std::u16string_view, N>& ANoms, QStringView ANom, bool ASansCasse) {
  const int index = IndexNomHtml(ANoms.data(), N, ANom, ASansCasse);
  // An empty optional is needed because 0 is a real value in these enumerations, such as hbDiv,
  // and can't stand for an unknown name.
  if (index < 0) return std::nullopt;
  // With the block table, "th" is found at index 5 and becomes hbTh.
  return static_cast<E>(index);
}
// The index is a plain size_t, so the caller casts the enumerator first; 5 with NomsBalisesBlocs
// gives "th".
template <size_t N>
QString NomDeValeur(const std::array<std::u16string_view, N>& ANoms, size_t AIndex) {
  // Gives a null string for an index past the table. A negative number converted to size_t becomes
  // huge and is caught here too.
  if (AIndex >= N) return {};
  // The length is passed explicitly, so the conversion does not depend on a terminating zero, and
  // the QString returned owns its own copy of the text.
  return QString::fromUtf16(ANoms[AIndex].data(), static_cast<qsizetype>(ANoms[AIndex].size()));
}
