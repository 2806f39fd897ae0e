// The questions asked of an HTML document: hit tests on the rectangles of the last layout, the link around a
// node, the texts of a node and of the document, and the marking of searched words.

#include "Dessin/Canevas.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unordered_set>

namespace {

// The returned pointer owns the document and its nodes, so every raw node pointer a test holds is
// borrowed from it. With APreparer false the text is set but PrepareDocument is not called, which
// lets a test look at the unprepared state or leave the preparation to Draw.
std::unique_ptr<THtmlDocument> Document(const QString& AHtml, bool APreparer = true) {
  auto doc = std::make_unique<THtmlDocument>();
  doc->SetHTMLString(AHtml);
  if (APreparer) doc->PrepareDocument();
  return doc;
}

// Scans the flat list from its start, so among several matching nodes the first one in document
// order wins. It gives nullptr when nothing matches; most callers dereference or place the result
// at once, so their HTML has to contain the node.
THtmlContent* Premier(const THtmlDocument& ADoc, const std::function<bool(THtmlContent*)>& APredicat) {
  for (THtmlContent* n : ADoc.FlatChildNodes())
    if (APredicat(n)) return n;
  return nullptr;
}

THtmlContent* PremierBlocRequete(const THtmlDocument& ADoc, TypeHtmlBlock AType) {
  return Premier(ADoc, [&](THtmlContent* n) { return THtmlDocument::TestBlockType(n, {AType}); });
}

THtmlContent* PremierInlineRequete(const THtmlDocument& ADoc, TypeHtmlInLine AType) {
  return Premier(ADoc, [&](THtmlContent* n) { return THtmlDocument::TestInLineType(n, {AType}); });
}

// Compares the whole text of a node, not a part of it: "gras1" does not stop at "gras1234". The
// type is tested first because CommeInline is meant for inline nodes and the list mixes blocks and
// inlines. Once a search has cut a text into pieces, the original text no longer matches.
THtmlContent* Texte(const THtmlDocument& ADoc, const QString& ATexte) {
  return Premier(ADoc, [&](THtmlContent* n) {
    return THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText}) && n->CommeInline()->ClearText() == ATexte;
  });
}

// Replaces the node's rectangles as a layout would have left them. The blocks that get two take
// the outer box first and the content box second; texts and inputs get one.
void Placer(THtmlContent* ANoeud, std::vector<TRect> ARects) { ANoeud->RectsModifiables() = std::move(ARects); }

// The tree in depth-first order equals the flat list, each node once.
void VerifierListeSuitLArbre(const THtmlDocument& ADoc) {
  std::vector<const THtmlContent*> ordre;
  // A std::function rather than a plain lambda, because the walk has to call itself by name. The
  // document is the root of the walk and is not itself added, just as it is not expected in the
  // flat list.
  std::function<void(const THtmlContent*)> parcourir = [&](const THtmlContent* n) {
    for (const auto& e : n->ChildNodes()) {
      EXPECT_EQ(e->Parent(), n);
      ordre.push_back(e.get());
      parcourir(e.get());
    }
  };
  parcourir(&ADoc);
  // The flat list holds non-const pointers, so it is copied into a vector of const ones to be
  // comparable. Comparing addresses catches a node that is missing, doubled, out of order or left
  // over from before a change of the tree.
  EXPECT_EQ(ordre, std::vector<const THtmlContent*>(ADoc.FlatChildNodes().begin(), ADoc.FlatChildNodes().end()));
}

// ---------------------------------------------------------------------------------------------------------------
// Plain text

struct CasTexteBrut {
  // Nom becomes the suffix of the test's name, so it must be unique in the suite and made of ASCII
  // letters, digits or underscores.
  const char* Nom;
  const char16_t* Html;
  // Preparer says whether the document is prepared before the question; Forcer and Filtrer are the
  // two arguments of ToPlainText, in that order. Forcer makes an unprepared document answer as a
  // prepared one, and Filtrer folds runs of blanks and trims the ends.
  bool Preparer, Forcer, Filtrer;
  const char16_t* Attendu;
};

class TexteBrut : public ::testing::TestWithParam<CasTexteBrut> {};

TEST_P(TexteBrut, DonneLeTexteDuDocument) {
  const auto& cas = GetParam();
  auto doc = Document(QString::fromUtf16(cas.Html), cas.Preparer);
  EXPECT_EQ(doc->ToPlainText(cas.Forcer, cas.Filtrer), QString::fromUtf16(cas.Attendu));
}

// Unprepared, each tag counts as one blank: in "<b>a</b><br>b" the opening tag gives the leading
// blank, the closing tag and the br the two in the middle, hence " a  b". Prepared, the tags leave
// nothing and the answer is "ab". With the filter a run of blanks shrinks to one character, two
// non-breaking spaces to one and tab, space, line feed to the line feed, but a text made of blanks
// alone is returned whole.
INSTANTIATE_TEST_SUITE_P(
    Cas, TexteBrut,
    ::testing::Values(CasTexteBrut{"AvantPreparationUnBlancParBalise", u"<b>a</b><br>b", false, false, false, u" a  b"},
                      CasTexteBrut{"AvantPreparationFiltre", u"<b>a</b><br>b", false, false, true, u"a b"},
                      CasTexteBrut{"Prepare", u"<b>a</b><br>b", true, false, false, u"ab"},
                      CasTexteBrut{"PrepareALaDemande", u"<b>a</b><br>b", false, true, false, u"ab"},
                      CasTexteBrut{"EntitesDecodees", u"x &amp; <i>y</i>&eacute;", false, false, false, u"x &  y é"},
                      CasTexteBrut{"EsperluetteIsoleeGardee", u"a & b", false, false, false, u"a & b"},
                      CasTexteBrut{"BlancsSeulsGardes", u"\t\n ", false, false, true, u"\t\n "},
                      CasTexteBrut{"EspacesInsecablesReplies", u"a\u00A0\u00A0b\t \nc", false, false, true,
                                   u"a\u00A0b\nc"},
                      CasTexteBrut{"ListeOptionsSansTexte", u"<select><option>o</option></select>z", true, false,
                                   false, u"z"},
                      CasTexteBrut{"Vide", u"", false, true, true, u""}),
    [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

// The calls share one document and their order matters, since each answer depends on the state the
// previous steps left.
TEST(TexteBrut, ChaqueJeuDeParametresGardeSaReponse) {
  auto doc = Document(QStringLiteral("<b>a</b><br>b"), false);
  EXPECT_EQ(doc->ToPlainText(false, true), QStringLiteral("a b"));
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral(" a  b")) << "le premier appel ne fixe pas la réponse";
  EXPECT_EQ(doc->ToPlainText(true, false), QStringLiteral("ab")) << "le document préparé répond par son arbre";
  // The same call gave "a b" at the start. The forced call in between prepared the document, so an
  // answer kept from before the preparation must not come back.
  EXPECT_EQ(doc->ToPlainText(false, true), QStringLiteral("ab"));
  // Setting a new text also returns the document to the unprepared state: the two p tags count as
  // blanks again until PrepareDocument runs.
  doc->SetHTMLString(QStringLiteral("<p>c</p>"));
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral(" c ")) << "un nouveau texte oublie les réponses";
  doc->PrepareDocument();
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral("c"));
  // Appending to a prepared document extends its tree, and the answer "c" just given must be
  // dropped. The texts of the two paragraphs are joined without a separator.
  EXPECT_TRUE(doc->AppendDocument(QStringLiteral("<p>d</p>")));
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral("cd"));
}

TEST(TexteNoeud, JoindLesTextesDuNoeudEtDeSesDescendants) {
  auto doc = Document(QStringLiteral("<p>un<b>deux<i>trois</i></b>quatre</p><select><option>o</option></select>"));
  EXPECT_EQ(THtmlDocument::GetNodeText(PremierBlocRequete(*doc, TypeHtmlBlock::hbP)), QStringLiteral("undeuxtroisquatre"));
  EXPECT_EQ(THtmlDocument::GetNodeText(PremierInlineRequete(*doc, TypeHtmlInLine::hiB)), QStringLiteral("deuxtrois"));
  // The text of an option is not part of the text of its select, so the result is empty although
  // the select has an option "o". A null node also gives an empty text instead of failing.
  EXPECT_EQ(THtmlDocument::GetNodeText(PremierInlineRequete(*doc, TypeHtmlInLine::hiSelect)), QString());
  EXPECT_EQ(THtmlDocument::GetNodeText(nullptr), QString());
}

// The climb starts at the node itself, so a link given as argument is its own answer. From "lien"
// it goes through the b to the a; from "bloc" it meets the p before the a and gives up, even
// though that p lies inside a link.
TEST(LienParent, RemonteLesInlinesJusquAuPremierBloc) {
  auto doc = Document(QStringLiteral("<a href=\"u\"><b>lien</b></a><p>hors</p><a href=\"v\"><p>bloc</p></a>"));
  const THtmlContent* lien = PremierInlineRequete(*doc, TypeHtmlInLine::hiA);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(Texte(*doc, QStringLiteral("lien"))), lien);
  // The function takes a non-const node, while the test keeps its link as const; nothing is
  // changed through the cast.
  EXPECT_EQ(THtmlDocument::GetAHrefParent(const_cast<THtmlContent*>(lien)), lien);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(Texte(*doc, QStringLiteral("hors"))), nullptr);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(Texte(*doc, QStringLiteral("bloc"))), nullptr) << "arrêt au bloc";
}

// ---------------------------------------------------------------------------------------------------------------
// Hit tests on placed rectangles

class TestsDePosition : public ::testing::Test {
 protected:
  // The rectangles are set by hand instead of by Draw, so the expected answers depend on no font.
  // From top to bottom: the table from 0 to 50, the paragraph from 50 to 80, then bare document
  // down to 100. The link gets no rectangle, which forces the searches to reach it through its
  // text.
  void SetUp() override {
    doc = Document(QStringLiteral("<table><tr><td><a href=\"u\">lien</a></td></tr></table>"
                                  "<p>fond<input type=\"text\" value=\"v\"></p>"));
    Placer(doc.get(), {{0, 0, 200, 100}, {0, 0, 200, 90}});
    Placer(PremierBlocRequete(*doc, TypeHtmlBlock::hbTable), {{0, 0, 200, 50}, {0, 0, 200, 50}});
    Placer(PremierBlocRequete(*doc, TypeHtmlBlock::hbTr), {{0, 0, 200, 50}});
    Placer(PremierBlocRequete(*doc, TypeHtmlBlock::hbTd), {{10, 10, 100, 40}, {12, 12, 98, 38}});
    Placer(Texte(*doc, QStringLiteral("lien")), {{20, 20, 60, 30}});
    Placer(PremierBlocRequete(*doc, TypeHtmlBlock::hbP), {{0, 50, 200, 80}, {0, 50, 200, 80}});
    Placer(Texte(*doc, QStringLiteral("fond")), {{0, 55, 120, 70}});
    // The input starts at x 100 while the text "fond" runs to 120, so both cover the points
    // between 100 and 120.
    Placer(PremierInlineRequete(*doc, TypeHtmlInLine::hiInput), {{100, 55, 180, 70}});
  }
  std::unique_ptr<THtmlDocument> doc;
};

// The point (25, 25) lies in the document, the table, the row, the cell and the text at once. The
// untyped search gives the innermost of them, while the typed ones give the node of the requested
// kind around the same point.
TEST_F(TestsDePosition, LeTexteDUnLienDansUneCellule) {
  THtmlContent* trouve = nullptr;
  ASSERT_TRUE(doc->HitTest(25, 25, trouve));
  EXPECT_EQ(trouve, Texte(*doc, QStringLiteral("lien")));
  EXPECT_EQ(THtmlDocument::GetAHrefParent(trouve), PremierInlineRequete(*doc, TypeHtmlInLine::hiA));
  THtmlBlock* cellule = nullptr;
  ASSERT_TRUE(doc->HitTestBlock(25, 25, {TypeHtmlBlock::hbTd, TypeHtmlBlock::hbTh}, cellule));
  EXPECT_EQ(cellule, PremierBlocRequete(*doc, TypeHtmlBlock::hbTd));
  THtmlInLine* lien = nullptr;
  ASSERT_TRUE(doc->HitTestInline(25, 25, {TypeHtmlInLine::hiA}, lien)) << "le lien par la zone de son texte";
  EXPECT_EQ(lien, PremierInlineRequete(*doc, TypeHtmlInLine::hiA));
}

// The text covers x from 20 to 60 and y from 20 to 30. The point (59, 29) is its last pixel; at x
// 60 the text is left and the cell, which goes on to 100, answers instead.
TEST_F(TestsDePosition, LesBordsDroitEtBasSontDehors) {
  THtmlContent* trouve = nullptr;
  ASSERT_TRUE(doc->HitTest(59, 29, trouve));
  EXPECT_EQ(trouve, Texte(*doc, QStringLiteral("lien")));
  ASSERT_TRUE(doc->HitTest(60, 29, trouve));
  EXPECT_EQ(trouve, PremierBlocRequete(*doc, TypeHtmlBlock::hbTd));
}

// At x 110 the text and the input overlap. Both are children of the same paragraph, so depth
// cannot decide between them.
TEST_F(TestsDePosition, UneSaisiePasseAvantCeQuElleCouvre) {
  THtmlContent* trouve = nullptr;
  ASSERT_TRUE(doc->HitTest(110, 60, trouve));
  EXPECT_EQ(trouve, PremierInlineRequete(*doc, TypeHtmlInLine::hiInput));
}

TEST_F(TestsDePosition, HorsDesNoeudsLeDocumentPuisRien) {
  THtmlContent* trouve = nullptr;
  // Row 95 is under the paragraph and under the document's content box, which ends at 90, but
  // still in its outer box, which ends at 100: the outer box is the one that counts.
  ASSERT_TRUE(doc->HitTest(150, 95, trouve));
  EXPECT_EQ(trouve, doc.get());
  // A failed HitTest sets its output to null, so the node found by the previous call does not
  // survive.
  EXPECT_FALSE(doc->HitTest(300, 300, trouve));
  EXPECT_EQ(trouve, nullptr);
}

// Unlike HitTest, the typed searches write their output just when they succeed. The variables
// therefore start with a recognisable node, which must still be there after the failure.
TEST_F(TestsDePosition, SansResultatLesRecherchesTypeesLaissentLeurSortie) {
  THtmlBlock* bloc = doc.get();
  EXPECT_FALSE(doc->HitTestBlock(150, 95, {TypeHtmlBlock::hbTd}, bloc));
  EXPECT_EQ(bloc, doc.get());
  THtmlInLine* inl = PremierInlineRequete(*doc, TypeHtmlInLine::hiInput)->CommeInline();
  EXPECT_FALSE(doc->HitTestInline(150, 95, {TypeHtmlInLine::hiA}, inl));
  EXPECT_EQ(inl, PremierInlineRequete(*doc, TypeHtmlInLine::hiInput));
}

TEST_F(TestsDePosition, ContenusAuPointDansLOrdreDeLaListe) {
  // The vector starts with the document to show that the call empties its outputs first. The
  // document is then absent from the result although its rectangle contains the point.
  std::vector<THtmlBlock*> blocs{doc.get()};
  std::vector<THtmlInLine*> inlines;
  doc->GetContentsAt(QPoint(25, 25), blocs, inlines);
  EXPECT_EQ(blocs, (std::vector<THtmlBlock*>{PremierBlocRequete(*doc, TypeHtmlBlock::hbTable)->CommeBloc(),
                                             PremierBlocRequete(*doc, TypeHtmlBlock::hbTr)->CommeBloc(),
                                             PremierBlocRequete(*doc, TypeHtmlBlock::hbTd)->CommeBloc()}));
  EXPECT_EQ(inlines, (std::vector<THtmlInLine*>{PremierInlineRequete(*doc, TypeHtmlInLine::hiA)->CommeInline(),
                                                Texte(*doc, QStringLiteral("lien"))->CommeInline()}));
}

class TestsDePositionApresDessin : public FixtureDessin {};

TEST_F(TestsDePositionApresDessin, LeLienDUneCelluleSeTrouveParLesRectanglesDeLaMiseEnPage) {
  auto doc = Document(QStringLiteral("<table border=\"1\"><tr><td>avant <a href=\"u\">lien</a></td></tr></table>"),
                      false);
  QImage image = ImageBlanche(300, 100);
  TCanvasPeintre canevas(image);
  TypeDrawErrors erreurs;
  const TRect utilise = doc->Draw(&canevas, TRect{0, 0, 300, 100}, {}, erreurs);
  const THtmlContent* texte = Texte(*doc, QStringLiteral("lien"));
  ASSERT_TRUE(texte);
  ASSERT_FALSE(texte->Rects().empty());
  const TRect r = texte->Rects().front();
  // The middle of the rectangle keeps the point away from its borders, where the excluded right
  // and bottom edges would matter.
  const int32_t x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
  THtmlContent* trouve = nullptr;
  ASSERT_TRUE(doc->HitTest(x, y, trouve));
  EXPECT_EQ(trouve, texte);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(trouve), PremierInlineRequete(*doc, TypeHtmlInLine::hiA));
  THtmlBlock* cellule = nullptr;
  ASSERT_TRUE(doc->HitTestBlock(x, y, {TypeHtmlBlock::hbTd, TypeHtmlBlock::hbTh}, cellule));
  EXPECT_EQ(cellule, PremierBlocRequete(*doc, TypeHtmlBlock::hbTd));
  // x 290 is to the right of the small table, and Bottom - 1 is the last row of the area Draw
  // reports as used. Five pixels below that area the document itself is no longer hit.
  ASSERT_TRUE(doc->HitTest(290, utilise.Bottom - 1, trouve));
  EXPECT_EQ(trouve, doc.get()) << "dans la zone dessinée, hors des noeuds";
  EXPECT_FALSE(doc->HitTest(290, utilise.Bottom + 5, trouve));
}

TEST_F(TestsDePositionApresDessin, ChaqueMotDUnTresGrandDocumentSeTrouveApresChaqueMiseEnPage) {
  // Hit tests look only at the nodes of the band of rows under the point: every word must still be found where
  // the last layout put it, down to the bottom of a document taller than 65535 pixels, and after a layout at
  // another width.
  QString html;
  for (int i = 0; i < 2500; ++i) html += QStringLiteral("<p>mot%1 <b>gras%1</b> et suite</p>").arg(i);
  auto doc = Document(html, false);
  // A tiny image is enough: the rectangles come from the layout, which follows the rectangle given
  // to Draw and not the size of the image.
  QImage image = ImageBlanche(50, 50);
  TCanvasPeintre canevas(image);
  // The same document is laid out twice. At 90 pixels the lines wrap and the rows move, so
  // anything kept from the layout at 400 would lead to the wrong node.
  for (const int32_t largeur : {400, 90}) {
    TypeDrawErrors erreurs;
    // The height of 1 << 24, or 16777216 pixels, leaves room for the 2500 paragraphs; a layout cut
    // short could leave the last words without rectangles.
    const TRect utilise = doc->Draw(&canevas, TRect{0, 0, largeur, 1 << 24}, {}, erreurs);
    ASSERT_FALSE(erreurs.Contient(TypeDrawError::deNotFinished));
    EXPECT_GT(utilise.Height(), 65535);
    for (const int i : {0, 1, 1234, 2499}) {
      const THtmlContent* texte = Texte(*doc, QStringLiteral("gras%1").arg(i));
      ASSERT_TRUE(texte && !texte->Rects().empty()) << i;
      // A text may have several rectangles when it is wrapped; the last one is taken here.
      const TRect r = texte->Rects().back();
      THtmlContent* trouve = nullptr;
      ASSERT_TRUE(doc->HitTest((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, trouve)) << largeur << " " << i;
      EXPECT_EQ(trouve, texte) << largeur << " " << i;
      THtmlBlock* paragraphe = nullptr;
      // The left and top edges belong to the rectangle, so its exact corner must hit.
      ASSERT_TRUE(doc->HitTestBlock(r.Left, r.Top, {TypeHtmlBlock::hbP}, paragraphe));
      EXPECT_EQ(paragraphe, texte->Parent()->Parent()) << largeur << " " << i;
      THtmlInLine* gras = nullptr;
      ASSERT_TRUE(doc->HitTestInline(r.Left, r.Top, {TypeHtmlInLine::hiB}, gras));
      EXPECT_EQ(gras, texte->Parent()) << "l'inline sans rectangle se trouve par ceux de ses descendants";
    }
  }
}

TEST(TestsDePositionSansDocument, UnDocumentNonPrepareNeTrouveRien) {
  auto doc = Document(QStringLiteral("<p>x</p>"), false);
  // The output starts with a real node to show that an unprepared document also resets it to null.
  THtmlContent* trouve = doc.get();
  EXPECT_FALSE(doc->HitTest(0, 0, trouve));
  EXPECT_EQ(trouve, nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Word search

constexpr TypeSearchSensitives Casse = 1u << ssCaseSensitive;
// The enumerators are bit positions, hence the shift, and the flags combine with |. A value of 0
// ignores both case and accents.
constexpr TypeSearchSensitives Accents = 1u << ssDiacriticsSensitive;

// SearchWords returns the text nodes inside the marks, not the spans around them, so their text
// can be read directly. The order of the result is kept, because the tests check it.
QStringList TextesTrouves(const std::vector<THtmlContent*>& ATrouves) {
  QStringList t;
  for (THtmlContent* n : ATrouves) t << n->CommeInline()->ClearText();
  return t;
}

TEST(RechercheMots, DeuxOccurrencesDansUnTexteLeCoupentEnCinqNoeuds) {
  auto doc = Document(QStringLiteral("<p>avant mot milieu mot après</p>"));
  const auto trouves = doc->SearchWords({QStringLiteral("mot")}, 0);
  EXPECT_EQ(TextesTrouves(trouves), (QStringList{QStringLiteral("mot"), QStringLiteral("mot")}));
  const THtmlContent* p = PremierBlocRequete(*doc, TypeHtmlBlock::hbP);
  ASSERT_EQ(p->ChildCount(), 5u);
  QStringList genres;
  // Each child becomes its type and its text, such as "span:mot", so one comparison checks the
  // kinds, the cut points and the order together. The blanks around a match stay with the
  // neighbouring texts.
  for (const auto& e : p->ChildNodes()) genres << e->TypeToString() + u':' + THtmlDocument::GetNodeText(e.get());
  EXPECT_EQ(genres, (QStringList{QStringLiteral("txt:avant "), QStringLiteral("span:mot"),
                                 QStringLiteral("txt: milieu "), QStringLiteral("span:mot"),
                                 QStringLiteral("txt: après")}));
  EXPECT_TRUE(doc->WordsSelected());
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral("avant mot milieu mot après"));
  VerifierListeSuitLArbre(*doc);
}

// Matches at both ends and side by side: the run keeps its first piece or, when it starts with a match, the
// rest after it; the marks come run by run from the last run to the first.
TEST(RechercheMots, OccurrencesAuxBordsEtAccoleesDansPlusieursTextes) {
  auto doc = Document(QStringLiteral("<p>motmot x Mot</p><p><b>a mot</b> mot</p>"));
  const auto trouves = doc->SearchWords({QStringLiteral("mot")}, 0);
  // The first "mot" comes from the text after the b, the second from "a mot" inside it, and the
  // last three from "motmot x Mot". "Mot" comes last because within one run the marks go from left
  // to right.
  EXPECT_EQ(TextesTrouves(trouves), (QStringList{QStringLiteral("mot"), QStringLiteral("mot"), QStringLiteral("mot"),
                                                 QStringLiteral("mot"), QStringLiteral("Mot")}));
  const THtmlContent* p = PremierBlocRequete(*doc, TypeHtmlBlock::hbP);
  QStringList genres;
  for (const auto& e : p->ChildNodes()) genres << e->TypeToString() + u':' + THtmlDocument::GetNodeText(e.get());
  // The two adjoining matches give two spans with no text between them. The run ends with a match,
  // so an empty text node remains after the last span.
  EXPECT_EQ(genres, (QStringList{QStringLiteral("span:mot"), QStringLiteral("span:mot"), QStringLiteral("txt: x "),
                                 QStringLiteral("span:Mot"), QStringLiteral("txt:")}));
  VerifierListeSuitLArbre(*doc);
}

TEST(RechercheMots, LaMarqueEstUneSpanInterneSurligneeQuiGardeLaCasseDuTexte) {
  auto doc = Document(QStringLiteral("<p>Mot</p>"));
  const auto trouves = doc->SearchWords({QStringLiteral("mot")}, 0);
  ASSERT_EQ(trouves.size(), 1u);
  // The comparison ignores case, but the marked text is the document's "Mot" and not the searched
  // "mot".
  EXPECT_EQ(trouves[0]->CommeInline()->ClearText(), QStringLiteral("Mot"));
  const THtmlContent* span = trouves[0]->Parent();
  ASSERT_TRUE(THtmlDocument::TestInLineType(span, {TypeHtmlInLine::hiSpan}));
  EXPECT_TRUE(span->InternalUse());
  EXPECT_TRUE(trouves[0]->InternalUse());
  EXPECT_EQ(span->ColorBack(), CouleurFocus());
  EXPECT_EQ(span->Colors()[TypeFontColorStyle::fcsFont], CouleurTexteSelection());
  EXPECT_EQ(span->Colors()[TypeFontColorStyle::fcsFrame], clNone);
  VerifierListeSuitLArbre(*doc);
}

// Attendus follows document order, as the four letters are in a single text. The searched word is
// "é" in each case: with Casse it still matches "e", with Accents it still matches "É".
struct CasSensibilite {
  const char* Nom;
  TypeSearchSensitives Sensibilites;
  QStringList Attendus;
};

class RechercheSensible : public ::testing::TestWithParam<CasSensibilite> {};

TEST_P(RechercheSensible, ReplieCasseEtAccentsSaufDemande) {
  auto doc = Document(QStringLiteral("<p>é e É E</p>"));
  EXPECT_EQ(TextesTrouves(doc->SearchWords({QStringLiteral("é")}, GetParam().Sensibilites)), GetParam().Attendus);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, RechercheSensible,
    ::testing::Values(CasSensibilite{"SansDrapeau", 0, {"é", "e", "É", "E"}},
                      CasSensibilite{"Casse", Casse, {"é", "e"}},
                      CasSensibilite{"Accents", Accents, {"é", "É"}},
                      CasSensibilite{"CasseEtAccents", Casse | Accents, {"é"}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

// The words are searched one after the other, and the second also looks inside the marks of the
// first. "xabcx" first gets a span around "abc", whose text is then cut into "a", a span with "b",
// and "c".
TEST(RechercheMots, UnSecondMotDansLePremierEstMarqueDansSaSpan) {
  auto doc = Document(QStringLiteral("<p>xabcx</p>"));
  const auto trouves = doc->SearchWords({QStringLiteral("abc"), QStringLiteral("b")}, 0);
  ASSERT_EQ(trouves.size(), 2u);
  const THtmlContent* spanExterne = trouves[0]->Parent();
  // The text is read from the span because trouves[0] no longer holds the whole "abc" once "b" has
  // been cut out of it.
  EXPECT_EQ(THtmlDocument::GetNodeText(spanExterne), QStringLiteral("abc"));
  EXPECT_EQ(trouves[1]->CommeInline()->ClearText(), QStringLiteral("b"));
  EXPECT_EQ(trouves[1]->Parent()->Parent(), spanExterne);
  EXPECT_EQ(doc->ToPlainText(false, false), QStringLiteral("xabcx"));
  VerifierListeSuitLArbre(*doc);
}

TEST(RechercheMots, UnTexteDecomposeEstMarqueAvecSesAccents) {
  auto doc = Document(QStringLiteral("<p>cafe\u0301 ici</p>"));
  // The match must cover the e and the combining accent after it. Ending it one character earlier
  // would leave the accent alone at the start of the next text.
  EXPECT_EQ(TextesTrouves(doc->SearchWords({QStringLiteral("café")}, 0)), QStringList{QStringLiteral("cafe\u0301")});
}

TEST(RechercheMots, UneNouvelleRechercheEffaceLesMarquesPrecedentes) {
  auto doc = Document(QStringLiteral("<p>un deux trois</p>"));
  doc->SearchWords({QStringLiteral("un")}, 0);
  const auto trouves = doc->SearchWords({QStringLiteral("deux")}, 0);
  EXPECT_EQ(TextesTrouves(trouves), QStringList{QStringLiteral("deux")});
  const THtmlContent* p = PremierBlocRequete(*doc, TypeHtmlBlock::hbP);
  // Three children, "un ", the span with "deux" and " trois", prove that the first mark is gone
  // and its text joined again. A mark left on "un" would give more.
  ASSERT_EQ(p->ChildCount(), 3u);
  EXPECT_EQ(p->Child(0)->CommeInline()->ClearText(), QStringLiteral("un "));
  // A search without a match also removes the earlier marks, so WordsSelected falls back to false.
  EXPECT_TRUE(doc->SearchWords({QStringLiteral("quatre")}, 0).empty());
  EXPECT_FALSE(doc->WordsSelected());
}

TEST(RechercheMots, UnDocumentSansNoeudNeTrouveRien) {
  auto doc = Document(QString(), false);
  EXPECT_TRUE(doc->SearchWords({QStringLiteral("x")}, 0).empty());
  EXPECT_FALSE(doc->WordsSelected());
}

TEST(RechercheMots, CeQueLUtilisateurASaisiOuCocheResteApresLaRecherche) {
  auto doc = Document(QStringLiteral("<p>mot <input type=\"text\" value=\"initial\"><input type=\"checkbox\">"
                                     "<select><option>a</option><option>b</option></select>"
                                     "<textarea>zone mot</textarea></p>"));
  // Reads the list anew at each call, so the checks after the search look at the nodes the
  // document then holds and not at pointers taken before it. Index 0 is the first of its kind in
  // document order: for the inputs, 0 is the text field and 1 the checkbox.
  auto saisies = [&](TypeHtmlInLine AGenre) {
    std::vector<THtmlInLine*> s;
    for (THtmlContent* n : doc->FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {AGenre})) s.push_back(n->CommeInline());
    return s;
  };
  saisies(TypeHtmlInLine::hiInput)[0]->SetValue(QStringLiteral("tapé"));
  saisies(TypeHtmlInLine::hiInput)[1]->SetChecked(true);
  saisies(TypeHtmlInLine::hiSelect)[0]->SetClearText(QStringLiteral("b"));
  saisies(TypeHtmlInLine::hiTextArea)[0]->SetClearText(QStringLiteral("écrit mot"));

  const auto trouves = doc->SearchWords({QStringLiteral("mot")}, 0);
  // "mot" occurs in the paragraph and in the text area; the single result is the one in the
  // paragraph.
  EXPECT_EQ(trouves.size(), 1u) << "le texte d'une zone de saisie n'est pas marqué";
  EXPECT_EQ(saisies(TypeHtmlInLine::hiInput)[0]->Value(), QStringLiteral("tapé"));
  EXPECT_TRUE(saisies(TypeHtmlInLine::hiInput)[0]->Updated());
  EXPECT_TRUE(saisies(TypeHtmlInLine::hiInput)[1]->Checked());
  EXPECT_EQ(saisies(TypeHtmlInLine::hiSelect)[0]->ClearText(), QStringLiteral("b"));
  EXPECT_EQ(saisies(TypeHtmlInLine::hiTextArea)[0]->ClearText(), QStringLiteral("écrit mot"));
}

}  // namespace
