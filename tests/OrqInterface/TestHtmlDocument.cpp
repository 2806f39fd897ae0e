// The HTML engine's node tree: the dialect's values and attributes, the parser, the table repair and the tree
// invariants, the inline inputs and pictures.

#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/HtmlImages.h"
#include "Dessin/ImagePng.h"
#include "Dessin/JeuxCouleurs.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <functional>
#include <unordered_set>

namespace {

// The resolution is set before the text is parsed, so lengths in a style come out already scaled:
// 4px at 144 pixels per inch is stored as 4 × 144 / 96 = 6. The result of PrepareDocument is
// dropped here, so a test that depends on a successful preparation has to assert it itself.
std::unique_ptr<THtmlDocument> Preparer(const QString& AHtml, int32_t APpi = 96) {
  auto doc = std::make_unique<THtmlDocument>();
  doc->SetPixelsPerInch(APpi);
  doc->SetHTMLString(AHtml);
  doc->PrepareDocument();
  return doc;
}

// Takes the first match in flat-list order, so with nested tables it finds the outer one. Gives
// nullptr when nothing matches, which callers must assert before use. The node belongs to the
// document: the pointer dies with it, also when a test assigns a new document to the same
// variable.
THtmlBlock* PremierBloc(const THtmlDocument& ADoc, TypeHtmlBlock AType) {
  for (THtmlContent* n : ADoc.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {AType})) return n->CommeBloc();
  return nullptr;
}

// Same search and same lifetime as PremierBloc, for inline nodes. Some tests expect nullptr from
// it, to prove that a node was thrown away by the table repair.
THtmlInLine* PremierInline(const THtmlDocument& ADoc, TypeHtmlInLine AType) {
  for (THtmlContent* n : ADoc.FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {AType})) return n->CommeInline();
  return nullptr;
}

// The texts of the text runs in flat-list order, joined by "|".
QString Textes(const THtmlDocument& ADoc) {
  // The separator makes the limits between runs visible: "a|b" is two text nodes where "ab" would
  // be one. Nodes of another type are skipped even if they hold text, so an option or an input
  // adds nothing.
  QStringList t;
  for (THtmlContent* n : ADoc.FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText})) t << n->CommeInline()->ClearText();
  return t.join(u'|');
}

// Every node of the tree is in the flat list exactly once, with the document as its document, and nothing else is.
void VerifierInvariants(const THtmlDocument& ADoc) {
  // The set collapses duplicates, so a size smaller than the list's means that a node is listed
  // twice. A failed ASSERT leaves this helper only, not the test that called it.
  std::unordered_set<const THtmlContent*> plats(ADoc.FlatChildNodes().begin(), ADoc.FlatChildNodes().end());
  ASSERT_EQ(plats.size(), ADoc.FlatChildNodes().size()) << "un noeud figure deux fois dans la liste";
  size_t compte = 0;
  // A std::function is used because the lambda has to call itself by name. It goes down to any
  // depth the tree has, so the bound on nesting also bounds the recursion here.
  std::function<void(const THtmlContent*)> parcourir = [&](const THtmlContent* n) {
    for (const auto& e : n->ChildNodes()) {
      ++compte;
      EXPECT_EQ(e->Parent(), n);
      EXPECT_EQ(e->Document(), &ADoc);
      EXPECT_TRUE(plats.count(e.get())) << e->TypeToString().toStdString();
      parcourir(e.get());
    }
  };
  parcourir(&ADoc);
  // Each tree node was looked up in the set above, so an equal count leaves no room for a listed
  // node that has dropped out of the tree.
  EXPECT_EQ(compte, plats.size());
}

// The PNG is encoded in memory at run time, so the tests need no picture file. The size asked for
// is what a test can compare after decoding, for instance 3 × 2.
QString DataUrlPng(int ALargeur, int AHauteur) {
  QImage image(ALargeur, AHauteur, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(octets.toBase64());
}

// A document whose "M" measures 10 × 16 pixels.
class TDocumentMesure : public THtmlDocument {
 public:
  // The text and the font are ignored, so a size computed from the letter does not vary with the
  // fonts installed on the machine.
  QSize TextExtentCanevas(const QString&) const override { return {10, 16}; }
};

// Adds nothing to the fixture; it only gives these tests a suite name of their own, apart from
// HtmlImages, which needs its own clean-up.
class HtmlDocument : public FixtureDessin {};

// ---------------------------------------------------------------------------------------------------------------
// Values of the dialect

TEST_F(HtmlDocument, LesMargesSeLisentCoteParCote) {
  // The two expected values do not list the sides in the same order: the pixels start at the top
  // and turn clockwise, the percentages follow the rectangle's left, top, right, bottom. So
  // margin-top: 5% stands in second place.
  struct Cas {
    const char* Style;
    int32_t Ppi;
    TBorderPixels Pixels;  // top, right, bottom, left
    TRect Pourcents;       // Left, Top, Right, Bottom
  };
  // Three values leave the left side at 0, it does not mirror the right one as in CSS. 3pt at 96
  // gives 3 × 96 / 72 = 4. An em length keeps its bare number without scaling, 10 even at 144.
  // Declarations apply in order, so a margin that follows margin-left overwrites it, and the
  // reverse order keeps the 7.
  const Cas cas[] = {
      {"margin: 4px 8px 2px", 96, {4, 8, 2, 0}, {}},
      {"margin: 4px", 144, {6, 6, 6, 6}, {}},
      {"margin: 3pt", 96, {4, 4, 4, 4}, {}},
      {"margin: 10%", 96, {0, 0, 0, 0}, {10, 10, 10, 10}},
      {"margin-left: 10em", 144, {0, 0, 0, 10}, {}},
      {"margin-top: 5%", 96, {0, 0, 0, 0}, {0, 5, 0, 0}},
      {"margin-left: 7px; margin: 2px", 96, {2, 2, 2, 2}, {}},
      {"margin: 2px; margin-left: 7px", 96, {2, 2, 2, 7}, {}},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QStringLiteral("<div style=\"%1\">x</div>").arg(QLatin1String(c.Style)), c.Ppi);
    const THtmlBlock* div = PremierBloc(*doc, TypeHtmlBlock::hbDiv);
    ASSERT_TRUE(div) << c.Style;
    EXPECT_EQ(div->MarginPixels(), c.Pixels) << c.Style;
    EXPECT_EQ(div->MarginPerCent(), c.Pourcents) << c.Style;
  }
}

// Unlike a margin, a width in em is dropped and stays 0. A negative width loses its sign, so -30px
// gives 30.
TEST_F(HtmlDocument, LesLongueursSansUniteSontIgnoreesPourLesTailles) {
  auto doc = Preparer(QStringLiteral("<div style=\"width: 10em; height: 50%\">a</div><div style=\"width:-30px\">b</div>"));
  // The flat list runs in document order with a node ahead of its children: the first div is 0,
  // its text 1, the second div 2. Many tests below address nodes by such an index, so adding a tag
  // or a text to their HTML shifts the numbers.
  const auto& plats = doc->FlatChildNodes();
  EXPECT_EQ(plats[0]->Width(), 0);
  EXPECT_EQ(plats[0]->HeightPerCent(), 50);
  EXPECT_EQ(plats[2]->Width(), 30);
}

// A unit is recognised only when it directly follows the number, so "12 px" has none. The integer
// reader skips leading blanks, cuts the fraction and stops at the first character that does not
// fit; text that does not start with a number gives 0. Values too large for the type are held at
// the maximum length, with their sign. The decimal comma is accepted like the point.
TEST_F(HtmlDocument, LesLecteursDeValeurs) {
  EXPECT_EQ(THtmlContent::ParseUnit(QStringLiteral("12px")), TypeParamUnit::puPx);
  EXPECT_EQ(THtmlContent::ParseUnit(QStringLiteral("1.5pt")), TypeParamUnit::puPt);
  EXPECT_EQ(THtmlContent::ParseUnit(QStringLiteral("12 px")), TypeParamUnit::puNotDefined);
  EXPECT_EQ(THtmlContent::ParseUnit(QStringLiteral("12em")), TypeParamUnit::puNotDefined);
  EXPECT_EQ(THtmlContent::ParseInteger(QStringLiteral("1.5"), 100), 1);
  EXPECT_EQ(THtmlContent::ParseInteger(QStringLiteral(" -7px"), 100), -7);
  EXPECT_EQ(THtmlContent::ParseInteger(QStringLiteral("x7"), 100), 0);
  EXPECT_EQ(THtmlContent::ParseInteger(QStringLiteral("50%"), 0), 0);
  EXPECT_EQ(THtmlContent::ParseInteger(QStringLiteral("99999999999"), 100), TReglagesLongueursHtml::LongueurMax());
  EXPECT_EQ(THtmlContent::ParseInteger(QStringLiteral("-99999999999"), 100), -TReglagesLongueursHtml::LongueurMax());
  EXPECT_EQ(THtmlContent::ParseAbsInteger(QStringLiteral("-3")), 3);
  EXPECT_DOUBLE_EQ(THtmlContent::ParseFloat(QStringLiteral("1,5")), 1.5);
  EXPECT_DOUBLE_EQ(THtmlContent::ParseFloat(QStringLiteral("abc")), 0);
}

TEST_F(HtmlDocument, LesCouleursIllisiblesPrennentLeurRepli) {
  // The first colour has a blank before its semicolon, and that alone makes it unreadable; the
  // third is the same name without the blank and is read as red.
  auto doc = Preparer(QStringLiteral("<span style=\"color: red ;\">a</span><span style=\"color:#fff\">b</span>"
                                     "<span style=\"color: red\">c</span><span style=\"background-color: nimporte\">d"
                                     "</span><span style=\"border-color: ?\">e</span>"));
  const auto& plats = doc->FlatChildNodes();
  ASSERT_EQ(plats.size(), 10u);
  // The fallback depends on the property: the document's font colour for text, clNone for a
  // background, the frame colour for a border. A background that fell back to a real colour would
  // paint over what lies behind it.
  EXPECT_EQ(plats[0]->Colors()[TypeFontColorStyle::fcsFont], doc->DocumentFontColor());
  EXPECT_EQ(plats[2]->Colors()[TypeFontColorStyle::fcsFont], clWhite);
  EXPECT_EQ(plats[4]->Colors()[TypeFontColorStyle::fcsFont], RGB(255, 0, 0));
  EXPECT_EQ(plats[6]->ColorBack(), clNone);
  EXPECT_EQ(plats[8]->BorderColors()[0], CouleurCadre());
}

TEST_F(HtmlDocument, LesDeclarationsDePolice) {
  struct Cas {
    const char* Style;
    bool Gras;
    bool Italique;
    int32_t Pas;
  };
  // An unknown weight leaves the text normal, and the last declaration wins, so lighter removes
  // the bold set just before it. Size words are kept as steps relative to the current size, +3 for
  // x-large and -1 for smaller, not as a size.
  const Cas cas[] = {
      {"font-weight: 700", true, false, 0},    {"font-weight: 400", false, false, 0},
      {"font-weight: lourd", false, false, 0}, {"font-weight: bold; font-weight: lighter", false, false, 0},
      {"font-style: oblique", false, true, 0}, {"font-size: x-large", false, false, 3},
      {"font-size: smaller", false, false, -1},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QStringLiteral("<span style=\"%1\">x</span>").arg(QLatin1String(c.Style)));
    const THtmlContent* span = doc->FlatChildNodes().front();
    EXPECT_EQ(span->FontStyles().Contient(TFontStyle::fsBold), c.Gras) << c.Style;
    EXPECT_EQ(span->FontStyles().Contient(TFontStyle::fsItalic), c.Italique) << c.Style;
    EXPECT_EQ(span->DeltaFtSize(), c.Pas) << c.Style;
  }
  auto doc = Preparer(QStringLiteral("<span style=\"font-size: 12px; font-family: 'Courier New', mono\">x</span>"), 144);
  // 12px at 144 pixels per inch gives 12 × 144 / 96 = 18, while the unit is still reported as
  // pixels. Of the family list only the first name is kept, without its quotes and in lower case.
  EXPECT_EQ(doc->FlatChildNodes().front()->FontSize(), 18);
  EXPECT_EQ(doc->FlatChildNodes().front()->FontUnit(), TypeParamUnit::puPx);
  EXPECT_EQ(doc->FlatChildNodes().front()->FontName(), QStringLiteral("courier new"));
}

TEST_F(HtmlDocument, LesBorduresEtLeurRaccourci) {
  // In the second div the later shorthand has no width and resets the whole border instead of
  // completing the first one: the 2px is lost and the style goes back to psClear.
  auto doc = Preparer(QStringLiteral(
      "<div style=\"border: 2px dashed red\">a</div><div style=\"border: 2px solid; border: solid red\">b</div>"
      "<div style=\"border-left: 3px dotted\">c</div>"));
  const auto& plats = doc->FlatChildNodes();
  EXPECT_EQ(plats[0]->BorderPixels(), (TBorderPixels{2, 2, 2, 2}));
  EXPECT_EQ(plats[0]->BorderStyles()[0], TPenStyle::psDash);
  EXPECT_EQ(plats[0]->BorderColors()[3], RGB(255, 0, 0));
  EXPECT_FALSE(plats[2]->HasBorders());
  EXPECT_EQ(plats[2]->BorderStyles()[0], TPenStyle::psClear);
  // Sides are indexed top, right, bottom, left, so index 3 is the left one. The three sides that
  // were not named stay at 0, and a border without a colour takes the frame colour.
  EXPECT_EQ(plats[4]->BorderPixels(), (TBorderPixels{0, 0, 0, 3}));
  EXPECT_EQ(plats[4]->BorderStyles()[3], TPenStyle::psDot);
  EXPECT_EQ(plats[4]->BorderColors()[3], CouleurCadre());
}

TEST_F(HtmlDocument, HauteurDeLigneEtRotationDesBlocs) {
  struct Cas {
    const char* Style;
    int32_t Pixels, Pourcent;
    double Facteur;
    int32_t Angle;
  };
  // A bare number is a factor, a percentage and a pixel length go to their own fields, and the
  // fields not concerned stay at 0. Angles are brought back under a full turn: 450 - 360 = 90. The
  // reading stops after three digits, so 1234 gives 123 and not the 154 that a reduction of the
  // whole number would give.
  const Cas cas[] = {
      {"line-height: 1,5", 0, 0, 1.5, 0},          {"line-height: 1.5", 0, 0, 1.5, 0},
      {"line-height: 150%", 0, 150, 0, 0},         {"line-height: 20px", 20, 0, 0, 0},
      {"transform: rotate(90deg)", 0, 0, 0, 90},   {"transform: rotate(-90deg)", 0, 0, 0, -90},
      {"transform: rotate(450deg)", 0, 0, 0, 90},  {"transform: rotate(1234deg)", 0, 0, 0, 123},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QStringLiteral("<p style=\"%1\">x</p>").arg(QLatin1String(c.Style)));
    const THtmlContent* p = doc->FlatChildNodes().front();
    EXPECT_EQ(p->LineHeightPx(), c.Pixels) << c.Style;
    EXPECT_EQ(p->LineHPerCent(), c.Pourcent) << c.Style;
    EXPECT_DOUBLE_EQ(p->LineHFactor(), c.Facteur) << c.Style;
    EXPECT_EQ(p->TextAngle(), c.Angle) << c.Style;
    // The text inside takes the angle when it is created.
    EXPECT_EQ(doc->FlatChildNodes()[1]->TextAngle(), c.Angle) << c.Style;
  }
  // Inlines do not apply transform, and a b element ignores its style attribute.
  auto doc = Preparer(QStringLiteral("<span style=\"transform: rotate(90deg)\">x</span><b style=\"color:red\">y</b>"));
  EXPECT_EQ(doc->FlatChildNodes()[0]->TextAngle(), 0);
  EXPECT_EQ(doc->FlatChildNodes()[2]->Colors()[TypeFontColorStyle::fcsFont], clNone);
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

TEST_F(HtmlDocument, LesAttributsDesInputs) {
  struct Cas {
    const char* Html;
    bool Coche;
    TypeInputAttribute Genre;
    TypeHAlignment Alignement;
  };
  // A bare checked ticks the box and so does any non-empty value, even "false"; only the empty
  // string leaves it unticked. Attribute names ignore case but the value of type does not, so
  // "CheckBox" falls back to a text input. With an unquoted value neither the type nor the checked
  // that follows it is taken. Boxes and radios align right, the other inputs inherit.
  const Cas cas[] = {
      {"<input type=\"checkbox\" checked=\"\">", false, TypeInputAttribute::iaCheckbox, TypeHAlignment::haRight},
      {"<input type=\"checkbox\" checked>", true, TypeInputAttribute::iaCheckbox, TypeHAlignment::haRight},
      {"<input type=\"checkbox\" checked=\"false\">", true, TypeInputAttribute::iaCheckbox, TypeHAlignment::haRight},
      {"<input checked/>", true, TypeInputAttribute::iaText, TypeHAlignment::haInherit},
      {"<input type=\"CheckBox\" checked>", true, TypeInputAttribute::iaText, TypeHAlignment::haInherit},
      {"<input TYPE=\"radio\" CHECKED>", true, TypeInputAttribute::iaRadio, TypeHAlignment::haRight},
      {"<input type=radio checked>", false, TypeInputAttribute::iaText, TypeHAlignment::haInherit},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QString::fromUtf8(c.Html));
    const THtmlInLine* input = PremierInline(*doc, TypeHtmlInLine::hiInput);
    ASSERT_TRUE(input) << c.Html;
    EXPECT_EQ(input->Checked(), c.Coche) << c.Html;
    EXPECT_EQ(input->InputType(), c.Genre) << c.Html;
    EXPECT_EQ(input->HAlign(), c.Alignement) << c.Html;
  }
}

TEST_F(HtmlDocument, LaValeurEtLesEtatsDUnInput) {
  // The maximum length cuts the value at parsing and again in SetValue, so code that reads Value
  // never sees more than three characters here. Updated tells a change made through a setter from
  // the initial value, hence false after parsing.
  auto doc = Preparer(QStringLiteral("<input value=\"abcdef\" maxlength=\"3\"><b>x</b>"));
  THtmlInLine* input = PremierInline(*doc, TypeHtmlInLine::hiInput);
  EXPECT_EQ(input->Value(), QStringLiteral("abc"));
  EXPECT_FALSE(input->Updated());
  input->SetValue(QStringLiteral("uvwxyz"));
  EXPECT_EQ(input->Value(), QStringLiteral("uvw"));
  EXPECT_TRUE(input->Updated());
  THtmlInLine* gras = PremierInline(*doc, TypeHtmlInLine::hiB);
  // On a node that is not an input the setter does nothing, and in particular does not mark the
  // node as updated.
  gras->SetChecked(true);
  EXPECT_FALSE(gras->Checked());
  EXPECT_FALSE(gras->Updated());
  // Disabling the whole document reaches an input that has no attribute of its own, and its text
  // colour follows at once without a new preparation.
  doc->SetVCLEnabled(false);
  EXPECT_TRUE(input->Disabled());
  EXPECT_EQ(input->ColorFont(), doc->AutoDisabledTextColor());
}

TEST_F(HtmlDocument, UnTexteEcritDansUnInputOuUnTexteGardeOuPlieSesBlancs) {
  auto doc = Preparer(QStringLiteral("<input type=\"text\"><b>x</b>"));
  THtmlInLine* input = PremierInline(*doc, TypeHtmlInLine::hiInput);
  THtmlInLine* texte = PremierInline(*doc, TypeHtmlInLine::hiText);
  // Both nodes receive the same string. The input keeps its two blanks, since they are part of
  // what the user typed, while the text run folds them into one. The tab is removed in both and
  // not replaced by a blank, so b and c end up joined.
  input->SetClearText(QStringLiteral("a  b\tc"));
  texte->SetClearText(QStringLiteral("a  b\tc"));
  EXPECT_EQ(input->Value(), QStringLiteral("a  bc"));
  EXPECT_EQ(texte->ClearText(), QStringLiteral("a bc"));
}

TEST_F(HtmlDocument, LesAttributsDeCellulesEtDeListes) {
  struct Cas {
    const char* Valeur;
    int32_t Attendu;
  };
  // 0 stands for "no span", and a span of 1 is stored that way too, so code that reads these
  // fields must treat 0 as one cell. The sign is dropped, and an unreadable value counts as
  // absent.
  for (const Cas& c : {Cas{"1", 0}, Cas{"3", 3}, Cas{"-3", 3}, Cas{"0", 0}, Cas{"x", 0}}) {
    auto doc = Preparer(QStringLiteral("<table><tr><td rowspan=\"%1\" colspan=\"%1\">x</td></tr></table>")
                            .arg(QLatin1String(c.Valeur)));
    const THtmlBlock* td = PremierBloc(*doc, TypeHtmlBlock::hbTd);
    EXPECT_EQ(td->RowSpan(), c.Attendu) << c.Valeur;
    EXPECT_EQ(td->ColSpan(), c.Attendu) << c.Valeur;
  }
  auto doc = Preparer(QStringLiteral("<ol type=\"I\"><li>a</li></ol><ol type=\"i\"></ol><ol type=\"X\"></ol>"
                                     "<ul type=\"square\"></ul><ul style=\"list-style-type: circle\"></ul>"));
  const auto& plats = doc->FlatChildNodes();
  // The list type is the place where case matters: "I" and "i" are two numberings. An unknown
  // letter falls back to plain numbers. The indexes jump from 0 to 3 because the first list holds
  // an item and its text.
  EXPECT_EQ(plats[0]->OlAttribute(), TypeOlAttribute::RomanUpper);
  EXPECT_EQ(plats[3]->OlAttribute(), TypeOlAttribute::RomanLower);
  EXPECT_EQ(plats[4]->OlAttribute(), TypeOlAttribute::Numeric);
  EXPECT_EQ(plats[5]->UlAttribute(), TypeUlAttribute::Square);
  EXPECT_EQ(plats[6]->UlAttribute(), TypeUlAttribute::Circle);
}

TEST_F(HtmlDocument, LesNomsDEnumerationSeLisentSansCasseEtUnNomInconnuNeDonneRien) {
  // The first element carries valid names in odd casing, the second unknown ones, so the pair
  // shows both the reading and the fallback. Attributes without a value, such as vorndtrfr, count
  // as set by their mere presence. Of a code longer than one character only the first is used,
  // "AB" giving A.
  auto doc = Preparer(QStringLiteral(
      "<vornfont vorncode=\"\uE900\" vornsup=\"FSLOCK\" vornsupclr=\"fcred\" ffvorncode=\"AB\" "
      "ffvornclr=\"fcBlue\" ffvornratio=\"rpetit\" ffvorndtr vorndtrclr=\"#00FF00\" vorndtrfr>"
      "<vornfont vornsup=\"fsInexistant\" vornsupclr=\"255\" ffvornratio=\"rEnorme\" vornsuptxt=\"12\">"));
  const auto& plats = doc->FlatChildNodes();
  ASSERT_EQ(plats.size(), 2u);
  const THtmlInLine* a = plats[0]->CommeInline();
  EXPECT_EQ(a->VornCode(), 0xE900);
  EXPECT_EQ(a->VornSuperPos(), TypeVornFontSuperposition::fsLock);
  EXPECT_EQ(a->VornSupClr(), TypeVornFontColor::fcRed);
  EXPECT_EQ(a->FullFrmVornCode(), u'A');
  EXPECT_EQ(a->FullFrmVornClr(), TypeVornFontColor::fcBlue);
  EXPECT_EQ(a->FullFrmVornRatio(), TypeVornFontRatio::rPetit);
  TypeInfoChar info;
  // The structure is not a plain copy of the attributes: the superposition colour comes out as the
  // base colour although the attribute says red, and the state passed in is not the one reported
  // in PictoState.
  a->GetInfoChar(info, TypeVornFontState::efsDown);
  EXPECT_EQ(info.FCodeChar, 0xE900);
  EXPECT_EQ(info.InfoSuperposition.Superposition, TypeVornFontSuperposition::fsLock);
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, TypeVornFontColor::fcBaseColor);
  EXPECT_EQ(info.PictoState, TypeVornFontState::efsNormal);
  ASSERT_EQ(info.FullFrameSuperpositionInfo.size(), 1);
  EXPECT_TRUE(info.FullFrameSuperpositionInfo[0].Detoure);
  EXPECT_TRUE(info.DetourageForce);
  EXPECT_EQ(info.DetourageColor, RGB(0, 255, 0));
  const THtmlInLine* b = plats[1]->CommeInline();
  // The fallbacks differ by type: nothing for the superposition and its colour, but the large
  // ratio for the size. A number such as 255 is no enumeration name either.
  EXPECT_EQ(b->VornSuperPos(), TypeVornFontSuperposition::fsNone);
  EXPECT_EQ(b->VornSupClr(), TypeVornFontColor::fcNone);
  EXPECT_EQ(b->FullFrmVornRatio(), TypeVornFontRatio::rGrand);
  b->GetInfoChar(info, TypeVornFontState::efsNormal);
  EXPECT_EQ(info.InfoSuperposition.SuperposText, QStringLiteral("12"));
}

TEST_F(HtmlDocument, TobjectNeDonneQueLesObjetsEnregistres) {
  QObject enregistre, autre;
  // Built by hand instead of through Preparer, because the object has to be registered before the
  // text that refers to it is read.
  auto doc = std::make_unique<THtmlDocument>();
  doc->EnregistrerObjet(0x2A, &enregistre);
  // The second span carries the hexadecimal address of an object that is alive but not registered.
  // The attribute is a key looked up among the registered ones and is not turned into a pointer,
  // so the result is nullptr. The key is written in base 16: "2A" finds 0x2A.
  const quintptr adresse = reinterpret_cast<quintptr>(&autre);
  doc->SetHTMLString(QStringLiteral("<span tobject=\"2A\">a</span><span tobject=\"%1\">b</span>")
                         .arg(QString::number(adresse, 16)));
  ASSERT_TRUE(doc->PrepareDocument());
  EXPECT_EQ(doc->FlatChildNodes()[0]->NodeData(), &enregistre);
  EXPECT_EQ(doc->FlatChildNodes()[2]->NodeData(), nullptr);
  // The reference is weak: a freed object gives none.
  auto ephemere = std::make_unique<QObject>();
  doc->EnregistrerObjet(7, ephemere.get());
  doc->SetHTMLString(QStringLiteral("<span tobject=\"7\">a</span>"));
  doc->PrepareDocument();
  ephemere.reset();
  EXPECT_EQ(doc->FlatChildNodes()[0]->NodeData(), nullptr);
}

TEST_F(HtmlDocument, UneValeurIllisibleSauteLAttributEtLaLectureContinue) {
  // In each element the unreadable attribute comes first and the id after it, so a parser that
  // gave up on the element would lose the id. A tag may be hexadecimal with a leading dollar sign:
  // $1F is 31.
  auto doc = Preparer(QStringLiteral("<span tag=\"douze\" id=\"a\">un</span><span tobject=\"zz\" id=\"b\" tag=\"$1F\">"
                                     "deux</span><img src=\"data:image/png;base64,!!!!\" id=\"c\"> trois"));
  const auto& plats = doc->FlatChildNodes();
  ASSERT_EQ(plats.size(), 6u);
  EXPECT_EQ(plats[0]->Id(), QStringLiteral("a"));
  EXPECT_EQ(plats[0]->NodeTag(), 0);
  EXPECT_EQ(plats[2]->Id(), QStringLiteral("b"));
  EXPECT_EQ(plats[2]->NodeTag(), 31);
  EXPECT_EQ(plats[4]->Id(), QStringLiteral("c"));
  EXPECT_TRUE(plats[4]->CommeInline()->Image().isNull());
  EXPECT_EQ(Textes(*doc), QStringLiteral("un|deux| trois"));
}

TEST_F(HtmlDocument, LesLiensOntUneSeuleCouleur) {
  auto doc = Preparer(QStringLiteral("<a href=\"https://x/?a=1&amp;b=2\">lien <span>dedans</span></a>"
                                     "<a href=\"#ancre\">ici</a><a class=\"over\" href=\"u\">survol</a>"));
  const auto& plats = doc->FlatChildNodes();
  const THtmlContent* lien = plats[0];
  // The entity in the address is decoded, so the target holds a plain ampersand and can be opened
  // as it is.
  EXPECT_EQ(lien->URL(), QStringLiteral("https://x/?a=1&b=2"));
  EXPECT_EQ(lien->Colors()[TypeFontColorStyle::fcsFont], CouleurRGB(0x1452D2));
  EXPECT_EQ(lien->ColorFont(), CouleurLien());
  EXPECT_TRUE(lien->FontStyles().Contient(TFontStyle::fsUnderline));
  EXPECT_EQ(plats[2]->URL(), lien->URL()) << "le span du lien porte sa cible";
  // A target that is an anchor is shown in the disabled text colour, and the class "over" takes
  // the underline away. Class names are compared with their case, which is why "Over" further down
  // gives the default type.
  EXPECT_EQ(plats[4]->Colors()[TypeFontColorStyle::fcsFont], doc->AutoDisabledTextColor());
  EXPECT_FALSE(plats[6]->FontStyles().Contient(TFontStyle::fsUnderline));
  TFontStyles styles;
  TColor couleur = clNone;
  StyleLien(TypeUrlType::utDefaultClair, styles, couleur);
  EXPECT_EQ(couleur, CouleurRGB(0x74FDFF));
  EXPECT_EQ(UrlTypeDeClasse(QStringLiteral("clair")), TypeUrlType::utDefaultClair);
  EXPECT_EQ(UrlTypeDeClasse(QStringLiteral("Over")), TypeUrlType::utDefault);
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures

class HtmlImages : public FixtureDessin {
 protected:
  // The cache extension and the length limit are shared by the whole process. Without this reset
  // the limit set by one test would make the pictures of the following ones disappear. It runs
  // before the base class takes down what it has set up.
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TReglagesImagesHtml::DefinirLongueurMaxBase64(0);
    FixtureDessin::TearDown();
  }
};

TEST_F(HtmlImages, LesUrlsDeDonneesSontBorneesEtExactes) {
  const QString png = DataUrlPng(3, 2);
  struct Cas {
    QString Src;
    bool Image;
  };
  QString majuscules = png;
  majuscules.replace(0, 10, QStringLiteral("DATA:IMAGE"));
  QString jpgQuiEstUnPng = png;
  jpgQuiEstUnPng.replace(QStringLiteral("image/png"), QStringLiteral("image/jpg"));
  // A line break inside the base64 is skipped, but the scheme must be in lower case. The declared
  // format does not have to match: a PNG announced as jpg is still decoded. A metafile, bytes that
  // are no picture and an address on the web all give a null image, and the img node exists in
  // each case.
  const Cas cas[] = {
      {png, true},
      {png.left(40) + u'\n' + png.mid(40), true},
      {majuscules, false},
      {jpgQuiEstUnPng, true},
      {QStringLiteral("data:image/x-emf;base64,AQAAAGwAAAA="), false},
      {QStringLiteral("data:image/png;base64,AAAA"), false},
      {QStringLiteral("https://ailleurs/image.png"), false},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QStringLiteral("<img src=\"%1\">").arg(c.Src));
    const THtmlInLine* img = PremierInline(*doc, TypeHtmlInLine::hiImg);
    ASSERT_TRUE(img);
    EXPECT_EQ(!img->Image().isNull(), c.Image) << c.Src.left(40).toStdString();
  }
  auto doc = Preparer(QStringLiteral("<img src=\"%1\">").arg(png));
  EXPECT_EQ(PremierInline(*doc, TypeHtmlInLine::hiImg)->Image().size(), QSize(3, 2));
  // The prefix before the base64 takes 22 characters, so this limit is 8 below the length of the
  // encoded part alone. The picture is refused whether or not the prefix is counted.
  TReglagesImagesHtml::DefinirLongueurMaxBase64(png.size() - 30);
  doc = Preparer(QStringLiteral("<img src=\"%1\">").arg(png));
  EXPECT_TRUE(PremierInline(*doc, TypeHtmlInLine::hiImg)->Image().isNull());
}

TEST_F(HtmlImages, UneRessourceVientDuCacheSansCopieSaufPourLImpression) {
  // The test needs to start without a cache, whatever was registered before it. The same tag then
  // yields neither PNG nor image, and no error.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  auto doc = Preparer(QStringLiteral("<img resourceid=\"TEST16\">"));
  EXPECT_EQ(PremierInline(*doc, TypeHtmlInLine::hiImg)->Png(), nullptr) << "sans cache, pas de PNG";
  EXPECT_TRUE(PremierInline(*doc, TypeHtmlInLine::hiImg)->Image().isNull());
  EnregistrerGestionCacheImages();
  doc = Preparer(QStringLiteral("<img resourceid=\"TEST16\">"));
  const THtmlInLine* img = PremierInline(*doc, TypeHtmlInLine::hiImg);
  EXPECT_EQ(img->ResourceId(), QStringLiteral("TEST16"));
  // This compares pointers, not contents: the node shows the very object held by the cache, so a
  // picture used many times is kept in memory once.
  EXPECT_EQ(img->Png(), ImageDepuisCache(QStringLiteral("TEST16")));
  auto impression = std::make_unique<THtmlDocument>();
  // The option is set before the preparation, since that is when the node picks its source. In
  // print mode it holds an image of its own and Png stays null, so code that draws has to look at
  // both.
  impression->SetDrawOptions({TypeDrawOption::doPrintMode});
  impression->SetHTMLString(QStringLiteral("<img resourceid=\"TEST16\">"));
  impression->PrepareDocument();
  img = PremierInline(*impression, TypeHtmlInLine::hiImg);
  EXPECT_EQ(img->Png(), nullptr);
  EXPECT_EQ(img->Image().size(), ImageDepuisCache(QStringLiteral("TEST16"))->Image().size());
}

TEST_F(HtmlImages, UnBmpDevientTransparentSurSaCouleurDuCoinBasGauche) {
  QImage bmp(3, 2, QImage::Format_RGB32);
  bmp.fill(Qt::white);
  // The bottom left pixel, (0, 1), is white and serves as the transparent colour. The white pixel
  // at (0, 0) must therefore become transparent and the blue one at (2, 0) stay opaque. The source
  // format has no alpha channel, so the transparency can only come from the decoder.
  bmp.setPixelColor(2, 0, Qt::blue);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  bmp.save(&tampon, "BMP");
  QString erreur;
  const QImage image =
      DecoderImageDataUrl(QStringLiteral("data:image/bmp;base64,") + QString::fromLatin1(octets.toBase64()), erreur);
  ASSERT_FALSE(image.isNull()) << erreur.toStdString();
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(2, 0)), 255);
}

// ---------------------------------------------------------------------------------------------------------------
// Parser

TEST_F(HtmlDocument, LesBalisesSeReconnaissentSansCasseEtLesCommentairesDisparaissent) {
  auto doc = Preparer(QStringLiteral("<DIV>a</DIV><div>b</Div>"));
  const auto& plats = doc->FlatChildNodes();
  ASSERT_EQ(plats.size(), 4u);
  EXPECT_TRUE(THtmlDocument::TestBlockType(plats[0], {TypeHtmlBlock::hbDiv}));
  EXPECT_TRUE(THtmlDocument::TestBlockType(plats[2], {TypeHtmlBlock::hbDiv}));
  EXPECT_EQ(plats[0]->State(), TypeBlockState::closed);
  EXPECT_EQ(plats[2]->State(), TypeBlockState::closed);

  doc = Preparer(QStringLiteral("<!-- note --><b>gras</b>"));
  EXPECT_EQ(doc->HTMLString(), QStringLiteral("<b>gras</b>"));
  EXPECT_EQ(Textes(*doc), QStringLiteral("gras"));
  // A comment ends at the first closing bracket, not at its double dash, so the rest of this one
  // becomes text.
  doc = Preparer(QStringLiteral("<!-- a > b --><i>c</i>"));
  EXPECT_EQ(doc->HTMLString(), QStringLiteral(" b --><i>c</i>"));
  EXPECT_EQ(Textes(*doc), QStringLiteral(" b -->|c"));
  // Removal is repeated on its own result: taking out <!x> leaves <!y>z, which is a comment again
  // and goes too. A comment that is not closed, as in the next case, is left in the text.
  doc = Preparer(QStringLiteral("<<!x>!y>z"));
  EXPECT_EQ(doc->HTMLString(), QStringLiteral("z"));
  doc = Preparer(QStringLiteral("a<!b"));
  EXPECT_EQ(doc->HTMLString(), QStringLiteral("a<!b"));
}

TEST_F(HtmlDocument, LesTextesSontNettoyesSelonLeurConteneur) {
  struct Cas {
    const char* Html;
    const char* Textes;
  };
  // Runs of blanks fold except in pre, where only the final line break goes. Blanks between two
  // tags create no node, which keeps the indexes of the flat list predictable. A bracket followed
  // by a blank or a digit is text, and so is an unknown entity. In a textarea the carriage return
  // is kept as the line break, while the line feed and the tab are removed.
  const Cas cas[] = {
      {"<b>un   deux</b>", "un deux"},
      {"<pre>un   deux\n</pre>", "un   deux"},
      {"<b>a</b> \r\n\t <i>b</i>", "a|b"},
      {"1 < 2 et 3 <4", "1 < 2 et 3 <4"},
      {"A & B", "A & B"},
      {"A &amp; B &eacute;t&eacute;", "A & B été"},
      {"&inconnu; x", "&inconnu; x"},
      {"<style>b { color: red }</style>", "b { color: red }"},
      {"<textarea>l1\r\nl2\t</textarea>", "l1\rl2"},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QString::fromUtf8(c.Html));
    EXPECT_EQ(Textes(*doc), QString::fromUtf8(c.Textes)) << c.Html;
    VerifierInvariants(*doc);
  }
}

TEST_F(HtmlDocument, LesOptionsRecoiventLeurTexte) {
  auto doc = Preparer(QStringLiteral("<select><option>un</option><option>deux</option></select>"));
  const auto& plats = doc->FlatChildNodes();
  // Three nodes and no more: the text goes into the option itself instead of into a text node
  // below it, so code that walks the text runs does not meet it.
  ASSERT_EQ(plats.size(), 3u);
  EXPECT_EQ(plats[1]->CommeInline()->ClearText(), QStringLiteral("un"));
  EXPECT_EQ(plats[2]->CommeInline()->ClearText(), QStringLiteral("deux"));
}

TEST_F(HtmlDocument, LesFermeturesEtLesImbrications) {
  // A paragraph does not close the one already open, it nests, so each closing tag ends the
  // innermost. A closing div that matches nothing is ignored and does not disturb the text around
  // it.
  auto doc = Preparer(QStringLiteral("<p>a<p>b</p>c</p>d</div>e<a href=\"u\"><div>f</div></a>"));
  const auto& plats = doc->FlatChildNodes();
  const THtmlContent* p1 = plats[0];
  const THtmlContent* p2 = plats[2];
  EXPECT_EQ(p2->Parent(), p1);
  EXPECT_EQ(plats[4]->Parent(), p1) << "c est dans le premier paragraphe";
  EXPECT_EQ(plats[5]->Parent(), doc.get()) << "d après les deux fermetures";
  EXPECT_EQ(plats[6]->Parent(), doc.get()) << "une fermeture de div sans div est ignorée";
  const THtmlBlock* div = PremierBloc(*doc, TypeHtmlBlock::hbDiv);
  EXPECT_EQ(div->Parent(), doc.get()) << "un bloc ouvert dans un lien s'attache au bloc du lien";
  EXPECT_EQ(Textes(*doc), QStringLiteral("a|b|c|d|e|f"));
  VerifierInvariants(*doc);
}

TEST_F(HtmlDocument, LesNoeudsEgaresDesTablesSontReparesOuJetes) {
  // Text between the cells of a row has no place in a table. It moves to the table's parent, here
  // the div, and stands just before the table in the tree and in the flat list alike.
  auto doc = Preparer(QStringLiteral("<div><table><tr><td>a</td>perdu</tr></table></div>"));
  const THtmlBlock* div = PremierBloc(*doc, TypeHtmlBlock::hbDiv);
  const THtmlBlock* table = PremierBloc(*doc, TypeHtmlBlock::hbTable);
  ASSERT_EQ(div->ChildCount(), 2u);
  EXPECT_EQ(div->Child(1), table);
  EXPECT_EQ(div->Child(0)->CommeInline()->ClearText(), QStringLiteral("perdu"));
  EXPECT_EQ(doc->FlatChildNodes()[1], div->Child(0)) << "juste avant la table dans la liste";
  VerifierInvariants(*doc);

  // Content placed directly under an outermost table is thrown away with its descendants, so the
  // bold element must be gone from the flat list as well and not only from the tree.
  doc = Preparer(QStringLiteral("<table>jete<b>aussi</b><tr><td>a</td></tr></table>fin"));
  EXPECT_EQ(Textes(*doc), QStringLiteral("a|fin"));
  EXPECT_EQ(PremierInline(*doc, TypeHtmlInLine::hiB), nullptr);
  VerifierInvariants(*doc);

  // Directly under a nested table the text is kept: it leaves both tables and lands before the
  // outer one, not in the cell that holds the inner one.
  doc = Preparer(QStringLiteral("<table><tr><td><table>niche<tr><td>x</td></tr></table></td></tr></table>"));
  const THtmlBlock* externe = PremierBloc(*doc, TypeHtmlBlock::hbTable);
  ASSERT_TRUE(externe);
  EXPECT_EQ(doc->ChildCount(), 2u);
  EXPECT_EQ(doc->Child(0)->CommeInline()->ClearText(), QStringLiteral("niche"));
  EXPECT_EQ(doc->Child(1), externe);
  VerifierInvariants(*doc);
}

TEST_F(HtmlDocument, PlusieursEgaresGardentLeurOrdreDevantLaTable) {
  // The strays of a row go before their own table: a, x and b before the first, n before the
  // second, y into the outer cell ahead of the inner table. The m, directly under the inner table,
  // goes out before the second table after n. The t, directly under the first table, is dropped,
  // while the caption k stays.
  auto doc = Preparer(QStringLiteral("<table><tr><td>c</td>a<b>x</b>b</tr>t<caption>k</caption></table>"
                                     "<table><tr>n<td><table>m<tr><td>z</td>y</tr></table></td></tr></table>"));
  // A stray node moves in the flat list with its descendants: the bold word follows its tag, before the table.
  EXPECT_EQ(Textes(*doc), QStringLiteral("a|x|b|c|k|n|m|y|z"));
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral("axbcknmyz"));
  // Three strays, the first table, then n, m and the second table make seven; y is not among them
  // since it stays in the cell.
  ASSERT_EQ(doc->ChildCount(), 7u);
  EXPECT_TRUE(THtmlDocument::TestInLineType(doc->Child(1), {TypeHtmlInLine::hiB}));
  EXPECT_TRUE(THtmlDocument::TestBlockType(doc->Child(3), {TypeHtmlBlock::hbTable}));
  VerifierInvariants(*doc);
}

TEST_F(HtmlDocument, UneImbricationProfondeEstBorneeSansPerdreLeTexte) {
  QString html;
  for (int i = 0; i < 100000; ++i) html += QStringLiteral("<b>");
  html += QStringLiteral("fond");
  auto doc = Preparer(html);
  // Tags beyond the maximum depth open no node, and the text attaches to the deepest one allowed,
  // hence the limit plus one. Without that bound, the recursive walk at the end of this test would
  // go down 100000 levels.
  EXPECT_EQ(doc->FlatChildNodes().size(), static_cast<size_t>(ProfondeurMaxHtml) + 1);
  EXPECT_EQ(Textes(*doc), QStringLiteral("fond"));
  for (THtmlContent* n : doc->FlatChildNodes()) n->InheritStyles();
  VerifierInvariants(*doc);
}

TEST_F(HtmlDocument, UneTableMalFormeeDeGrandeTailleResteLineaire) {
  QString html = QStringLiteral("<table>");
  // Each row brings two strays, the x and the paragraph. That puts 6000 nodes before the table,
  // the table itself at index 6000 and 3000 paragraphs after it, 9001 in all. No time is measured:
  // a repair that searched the flat list again for each stray would show as a slow test, not as a
  // failure.
  for (int i = 0; i < 3000; ++i) html += QStringLiteral("<tr><td>%1</td>x<p>y</p></tr>").arg(i);
  html += QStringLiteral("</table>");
  for (int i = 0; i < 3000; ++i) html += QStringLiteral("<p>%1</p>").arg(i);
  auto doc = Preparer(html);
  EXPECT_EQ(doc->ChildCount(), 9001u) << "les noeuds égarés de chaque ligne passent avant la table";
  EXPECT_EQ(PremierBloc(*doc, TypeHtmlBlock::hbTable)->ChildCount(), 3000u);
  EXPECT_TRUE(THtmlDocument::TestBlockType(doc->Child(6000), {TypeHtmlBlock::hbTable}));
  VerifierInvariants(*doc);
}

TEST_F(HtmlDocument, AppendDocumentAjouteApresEtGardeLesInvariants) {
  auto doc = Preparer(QStringLiteral("<p>un</p>"));
  EXPECT_TRUE(doc->AppendDocument(QStringLiteral("<p>deux<b>trois</b></p>")));
  EXPECT_EQ(doc->HTMLString(), QStringLiteral("<p>un</p><p>deux<b>trois</b></p>"));
  EXPECT_EQ(Textes(*doc), QStringLiteral("un|deux|trois"));
  EXPECT_EQ(doc->ChildCount(), 2u);
  VerifierInvariants(*doc);
  // Empty text is refused with false and must leave both the tree and the stored HTML as they
  // were. The six nodes are two paragraphs, the bold element and three texts.
  EXPECT_FALSE(doc->AppendDocument(QString()));
  EXPECT_EQ(doc->FlatChildNodes().size(), 6u);
  EXPECT_EQ(doc->HTMLString(), QStringLiteral("<p>un</p><p>deux<b>trois</b></p>"));
}

TEST_F(HtmlDocument, UnTextareaReecritSesEnfantsDansLaListe) {
  // Tags inside a textarea are parsed as children, and ClearText joins the texts of the whole
  // subtree. Writing replaces them with a single text node, and the old ones must leave the flat
  // list too, or it would keep pointers to freed nodes. The line break written here is kept whole,
  // unlike one that is parsed.
  auto doc = Preparer(QStringLiteral("<textarea>a<b>b</b>c</textarea>"));
  THtmlInLine* zone = PremierInline(*doc, TypeHtmlInLine::hiTextArea);
  EXPECT_EQ(zone->ClearText(), QStringLiteral("abc"));
  zone->SetClearText(QStringLiteral("x\r\ny"));
  EXPECT_EQ(zone->ChildCount(), 1u);
  EXPECT_EQ(zone->ClearText(), QStringLiteral("x\r\ny"));
  EXPECT_EQ(zone->State(), TypeBlockState::closed);
  VerifierInvariants(*doc);
}

TEST_F(HtmlDocument, ZoomEtEtatVide) {
  THtmlDocument doc;
  EXPECT_FALSE(doc.PrepareDocument());
  EXPECT_FALSE(doc.DocumentReady());
  struct Cas {
    double Valeur, Attendu;
  };
  // The cases run on the same document and their order matters: 10 and 0.2 are out of range and
  // refused, not clamped, so the 1.5 set just before remains. Values close to a step snap to it,
  // 1.05 to 1 and 2.93 to 3. The smallest factor accepted here is 0.25.
  for (const Cas& c : {Cas{1.05, 1.0}, Cas{1.5, 1.5}, Cas{10, 1.5}, Cas{0.2, 1.5}, Cas{2.93, 3.0}, Cas{0.25, 0.25}}) {
    doc.SetZoomFactor(c.Valeur);
    EXPECT_FLOAT_EQ(doc.ZoomFactor(), static_cast<float>(c.Attendu)) << c.Valeur;
  }
}

TEST_F(HtmlDocument, TaillesAuZoomEtAuxPPI) {
  auto doc = Preparer(QStringLiteral("<div style=\"border-width: 3px\"><span style=\"border-width: 3px\">x</span></div>"));
  THtmlContent* div = doc->FlatChildNodes()[0];
  THtmlContent* span = doc->FlatChildNodes()[1];
  doc->SetZoomFactor(1.5);
  // 3 × 1.5 is 4.5 and gives 4 for the block. The inline stays at 1, because a thicker border
  // would run into the lines above and below.
  EXPECT_EQ(div->BorderWidth(), 4);
  EXPECT_EQ(span->BorderWidth(), 1) << "une bordure d'inline ne dépasse pas l'interligne";
  EXPECT_EQ(span->RealDPISize(3), span->RealSize(3));
  doc->SetPixelsPerInch(192);
  // Zoom and resolution are applied in one step, 3 × 1.5 × 2 = 9. Rounding after the zoom alone
  // would give 4, and then 8.
  EXPECT_EQ(span->RealDPISize(3), 9);
  // A node built outside a document has no zoom to apply, so sizes come back unchanged and colours
  // are simply stored. It cannot create children, which the exception reports.
  THtmlInLine orphelin(TypeHtmlInLine::hiSpan);
  EXPECT_EQ(orphelin.RealSize(7), 7);
  orphelin.SetColorFont(RGB(1, 2, 3));
  EXPECT_EQ(orphelin.ColorFont(), RGB(1, 2, 3));
  EXPECT_THROW(orphelin.AddInlineChild(TypeHtmlInLine::hiText), EContentException);
}

// ---------------------------------------------------------------------------------------------------------------
// Styles completed from the ancestors

TEST_F(HtmlDocument, LesCellulesDeTitreEtLesTitres) {
  auto doc = Preparer(QStringLiteral("<table><tr><th>a</th></tr><tr style=\"background-color:#00FF00\"><th>b</th>"
                                     "</tr></table><h3>titre</h3>"));
  std::vector<THtmlBlock*> th;
  for (THtmlContent* n : doc->FlatChildNodes()) {
    // Inheritance is run by hand, in flat-list order: a parent comes before its children, so each
    // node completes itself from one that is already complete.
    n->InheritStyles();
    if (THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTh})) th.push_back(n->CommeBloc());
  }
  ASSERT_EQ(th.size(), 2u);
  // A heading cell takes the title background only if its row sets none; the second one shows the
  // green of its row. The bold is not on the cell but on the text inside it, so a test of the
  // cell's own styles does not see it.
  EXPECT_EQ(th[0]->ColorBack(), CouleurFondTitre());
  EXPECT_EQ(th[0]->Colors()[TypeFontColorStyle::fcsFont], CouleurTexte(true));
  EXPECT_EQ(th[1]->ColorBack(), RGB(0, 255, 0));
  EXPECT_FALSE(th[0]->FontStyles().Contient(TFontStyle::fsBold));
  EXPECT_TRUE(doc->FlatChildNodes()[3]->FontStyles().Contient(TFontStyle::fsBold)) << "le texte d'un th est gras";
  const THtmlBlock* h3 = PremierBloc(*doc, TypeHtmlBlock::hbH3);
  EXPECT_TRUE(h3->FontStyles().Contient(TFontStyle::fsBold));
  EXPECT_EQ(h3->DeltaFtSize(), 4);
}

TEST_F(HtmlDocument, LeRembourrageDeTableNAtteintQueLesCellulesSansFond) {
  auto doc = Preparer(QStringLiteral("<table cellpadding=\"5\"><tr><td style=\"background-color:red\">a</td>"
                                     "<td>b</td></tr></table>"));
  std::vector<THtmlBlock*> td;
  for (THtmlContent* n : doc->FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbTd})) {
      n->InheritStyles();
      td.push_back(n->CommeBloc());
    }
  // The cell with a background of its own keeps a padding of 1, and only the other one takes the 5
  // of the table.
  EXPECT_EQ(td[0]->CellPadding(), 1);
  EXPECT_EQ(td[1]->CellPadding(), 5);
  EXPECT_EQ(td[1]->PaddingLeft(100), 5);
}

TEST_F(HtmlDocument, HeritageDesStyles) {
  auto doc = Preparer(QStringLiteral("<span style=\"color:#102030\"><span><span>x</span></span></span>"
                                     "<sub>bas</sub><div style=\"height:40px\"><p style=\"height:50%\">h</p></div>"
                                     "<table><tr><td><p style=\"height:50%\">t</p></td></tr></table>"));
  // All nodes must be completed before the checks, since the colour at index 3 comes through two
  // spans that set none.
  for (THtmlContent* n : doc->FlatChildNodes()) n->InheritStyles();
  const auto& plats = doc->FlatChildNodes();
  EXPECT_EQ(plats[3]->Colors()[TypeFontColorStyle::fcsFont], CouleurRGB(0x102030));
  const THtmlContent* texteSub = plats[5];
  EXPECT_EQ(texteSub->DeltaFtSize(), -1);
  EXPECT_TRUE(texteSub->CumulDeltaFtSize());
  const THtmlContent* p = plats[7];
  EXPECT_EQ(p->RelativeHCHeight(), plats[6]);
  doc->SetZoomFactor(2);
  // The height is taken from the div, not from the 500 of the rectangle: 40px at zoom 2 is 80, and
  // half of it is 40.
  EXPECT_EQ(p->CalcSize(TRect{0, 0, 500, 500}, false).height(), 40);
  const THtmlBlock* pTable = nullptr;
  for (THtmlContent* n : plats)
    if (THtmlDocument::TestBlockType(n, {TypeHtmlBlock::hbP}) && n != p) pTable = n->CommeBloc();
  ASSERT_TRUE(pTable);
  // Inside a cell the percentage is cleared, because the height of a cell itself depends on its
  // content.
  EXPECT_EQ(pTable->HeightPerCent(), 0);
}

TEST_F(HtmlDocument, UnTextareaSeMesureEnM) {
  TDocumentMesure doc;
  doc.SetHTMLString(QStringLiteral("<textarea rows=\"3\">x</textarea><textarea style=\"width:120px\">y</textarea>"));
  ASSERT_TRUE(doc.PrepareDocument());
  const TRect zone{0, 0, 1000, 1000};
  // With an M of 10 × 16, the default width of 250 is 25 letters, and three rows give 80, five
  // letter heights. Without a rows attribute the height is 32, two letter heights, and a width in
  // the style replaces the one computed from letters.
  EXPECT_EQ(PremierInline(doc, TypeHtmlInLine::hiTextArea)->CalcSize(zone, true), QSize(250, 80));
  const THtmlContent* second = doc.FlatChildNodes()[2];
  EXPECT_EQ(second->CalcSize(zone, true), QSize(120, 32));
}

TEST_F(HtmlDocument, LesBorduresDesInlinesSelonLeurGenre) {
  auto doc = Preparer(QStringLiteral("<b>x</b><span>y</span>"));
  THtmlContent* b = doc->FlatChildNodes()[0];
  THtmlContent* span = doc->FlatChildNodes()[2];
  b->SetBorderPixels({1, 1, 1, 1});
  span->SetBorderPixels({1, 1, 1, 1});
  // The border is stored on both nodes, but a b element does not report it, while a span does.
  EXPECT_FALSE(b->HasBorders());
  EXPECT_TRUE(span->HasBorders());
  TBorderColors couleurs{clNone, clNone, clNone, clNone};
  TBorderStyles styles{TPenStyle::psSolid, TPenStyle::psSolid, TPenStyle::psSolid, TPenStyle::psSolid};
  EXPECT_TRUE(SidesEqual({2, 2, 2, 2}, couleurs, styles));
  // One colour that differs is enough to make the sides unequal, even with the same widths and
  // styles. The drawing test below shows the effect: one frame for equal sides, four lines
  // otherwise.
  couleurs[0] = clWhite;
  EXPECT_FALSE(SidesEqual({2, 2, 2, 2}, couleurs, styles));
}

TEST_F(HtmlDocument, LesBorduresSeDessinentEnUnCadreOuEnQuatreTraits) {
  struct Cas {
    const char* Style;
    std::vector<TGenreTrace> Traces;
  };
  // In the third case the left side alone changes colour, so the frame is drawn as four lines and
  // the rounded corners are given up. The outline is drawn after the borders and does not count as
  // one of the sides.
  const Cas cas[] = {
      {"border: 2px solid #102030", {TGenreTrace::gtRectangle}},
      {"border: 2px solid #102030; border-radius: 4px", {TGenreTrace::gtRectangleArrondi}},
      {"border: 2px solid #102030; border-radius: 4px; border-left: 2px solid red",
       {TGenreTrace::gtLigne, TGenreTrace::gtLigne, TGenreTrace::gtLigne, TGenreTrace::gtLigne}},
      {"border-top: 1px solid red; outline: 2px dotted blue", {TGenreTrace::gtLigne, TGenreTrace::gtRectangle}},
      {"color: red", {}},
  };
  for (const Cas& c : cas) {
    auto doc = Preparer(QStringLiteral("<span style=\"%1\">x</span>").arg(QLatin1String(c.Style)));
    TCanvasCapture capture;
    doc->SetCanvas(&capture);
    THtmlContent* span = doc->FlatChildNodes()[0];
    // No layout is run, so the test supplies the rectangle itself, and on the text: the span takes
    // its extent from the runs it contains.
    doc->FlatChildNodes()[1]->RectsModifiables().push_back(TRect{10, 10, 40, 24});
    span->DrawBorders();
    std::vector<TGenreTrace> genres;
    for (const TTraceCanevas& t : capture.Traces()) genres.push_back(t.Genre);
    EXPECT_EQ(genres, c.Traces) << c.Style;
    EXPECT_EQ(capture.Brush.Style, TBrushStyle::bsSolid) << "le pinceau est rendu";
    // Measuring draws nothing.
    capture.Vider();
    doc->SetDrawOptions({TypeDrawOption::doCalcSize});
    span->DrawBorders();
    EXPECT_TRUE(capture.Traces().empty());
  }
}

TEST_F(HtmlDocument, UnFieldsetSansLegendeEstUnCadreGrave) {
  auto doc = Preparer(QStringLiteral("<fieldset>x</fieldset><fieldset><legend>L</legend>y</fieldset>"));
  TCanvasCapture capture;
  doc->SetCanvas(&capture);
  THtmlBlock* sans = PremierBloc(*doc, TypeHtmlBlock::hbFieldSet);
  // The two rectangles replace the layout, the outer one first and then the inner one, 2 pixels
  // inside it.
  sans->RectsModifiables() = {TRect{0, 0, 100, 50}, TRect{2, 2, 98, 48}};
  sans->DrawBorders();
  ASSERT_EQ(capture.Traces().size(), 2u);
  // The engraved look comes from the order: the frame first, then a line in the background colour
  // over it. Swapping the two would leave a plain frame.
  EXPECT_EQ(capture.Traces()[0].Genre, TGenreTrace::gtCadre);
  EXPECT_EQ(capture.Traces()[0].Couleur, CouleurCadre());
  EXPECT_EQ(capture.Traces()[1].Genre, TGenreTrace::gtLigne);
  EXPECT_EQ(capture.Traces()[1].Couleur, doc->AutoBackColor());
  capture.Vider();
  THtmlBlock* avec = doc->FlatChildNodes()[2]->CommeBloc();
  avec->RectsModifiables() = {TRect{0, 0, 100, 50}, TRect{2, 2, 98, 48}};
  avec->Child(0)->RectsModifiables().push_back(TRect{10, 0, 30, 10});
  avec->DrawBorders();
  ASSERT_EQ(capture.Traces().size(), 3u);
  EXPECT_EQ(capture.Traces()[0].Genre, TGenreTrace::gtPolyligne);
  // The frame becomes an open line that starts and ends beside the legend, one pixel clear of it
  // on each side: 10 - 1 = 9 and 30 + 1 = 31.
  EXPECT_EQ(capture.Traces()[0].Points.front(), QPoint(9, 4));
  EXPECT_EQ(capture.Traces()[0].Points.back(), QPoint(31, 4));
}

TEST_F(HtmlDocument, SaveToFileEcritDesLignesCrLfEnAnsi) {
  QTemporaryDir dossier;
  // The input mixes a bare line feed, a full line ending and a last line without any. All three
  // come out as one CR LF, with nothing doubled.
  auto doc = Preparer(QStringLiteral("<p>été</p>\n<p>b</p>\r\nfin"));
  const QString chemin = dossier.filePath(QStringLiteral("doc.html"));
  doc->SaveToFile(chemin);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The accented letter must be the single byte E9, where UTF-8 would write two. In the literal
  // the escape ends at the t, which is no hexadecimal digit.
  EXPECT_EQ(f.readAll(), QByteArray("<p>\xE9t\xE9</p>\r\n<p>b</p>\r\nfin\r\n"));
  // The folder does not exist and is not created; the failure comes as an exception, so a caller
  // cannot take the file for written.
  EXPECT_THROW(doc->SaveToFile(dossier.filePath(QStringLiteral("absent/doc.html"))), Exception);
}

}  // namespace
