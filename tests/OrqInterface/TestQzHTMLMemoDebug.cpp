// The HTML source memo: completion, the wavy underline of unknown tags, the re-indent, the smart backspace, the
// string expression and the recolouring of the caret's line only.

#include "Dialogues/Debogage/QzHTMLMemoDebug.h"
#include "Dialogues/Debogage/TexteHTMLMemoDebug.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>

namespace {

// The window is shown because isVisible() on a child widget stays false while a parent is hidden,
// whatever the child's own state.
class MemoHTML : public ::testing::Test {
 protected:
  void SetUp() override {
    FFenetre = std::make_unique<QWidget>();
    FFenetre->resize(600, 400);
    // The window is the memo's parent and deletes it, so FMemo is a plain pointer that is not
    // deleted here.
    FMemo = new TEditeurHTMLMemoDebug(FFenetre.get());
    FMemo->setGeometry(0, 0, 600, 400);
    FFenetre->show();
    FMemo->setFocus();
  }
  void Taper(const QString& ATexte) { QTest::keyClicks(FMemo, ATexte); }
  QStringList Proposes() const {
    QStringList mots;
    for (int32_t i = 0; i < FMemo->Suggestions()->count(); ++i) mots << FMemo->Suggestions()->item(i)->text();
    return mots;
  }
  // The format of the character at the column of the line.
  QTextCharFormat FormatA(int32_t ALigne, int32_t AColonne) const {
    const QTextBlock bloc = FMemo->document()->findBlockByNumber(ALigne);
    QTextCursor curseur(bloc);
    curseur.setPosition(bloc.position() + AColonne + 1);
    return curseur.charFormat();
  }
  std::unique_ptr<QWidget> FFenetre;
  TEditeurHTMLMemoDebug* FMemo = nullptr;
};

TEST_F(MemoHTML, UnNomDeBaliseCompleteRecoitSaBaliseFermante) {
  Taper(QStringLiteral("<ta"));
  ASSERT_TRUE(FMemo->Suggestions()->isVisible());
  EXPECT_EQ(Proposes(), (QStringList{"table", "tag"}));
  // Return accepts the first proposal without an arrow key.
  QTest::keyClick(FMemo, Qt::Key_Return);
  EXPECT_EQ(FMemo->toPlainText(), u"<table></table>");
  // Six characters lie before the caret, so it stays ahead of the closing bracket, where an
  // attribute can follow.
  EXPECT_EQ(FMemo->textCursor().position(), 6);
  EXPECT_FALSE(FMemo->Suggestions()->isVisible());
}

TEST_F(MemoHTML, UnAttributCompleteNeRecoitRien) {
  Taper(QStringLiteral("<span sty"));
  EXPECT_EQ(Proposes(), QStringList{"style"});
  FMemo->Suggestions()->ValiderSuggestion();
  // Only the missing letters are added, without an equals sign or quotes; the text is 11
  // characters long, so the caret ends right after the name.
  EXPECT_EQ(FMemo->toPlainText(), u"<span style");
  EXPECT_EQ(FMemo->textCursor().position(), 11);
}

TEST_F(MemoHTML, HorsDUneBaliseRienNEstPropose) {
  Taper(QStringLiteral("<p>ta"));
  EXPECT_FALSE(FMemo->Suggestions()->isVisible());
  // Down in the list moves its selection while it is shown, and Escape only hides it.
  FMemo->clear();
  Taper(QStringLiteral("<ta"));
  QTest::keyClick(FMemo, Qt::Key_Down);
  EXPECT_EQ(FMemo->Suggestions()->currentItem()->text(), u"tag");
  QTest::keyClick(FMemo, Qt::Key_Escape);
  EXPECT_FALSE(FMemo->Suggestions()->isVisible());
  EXPECT_EQ(FMemo->toPlainText(), u"<ta");
}

TEST_F(MemoHTML, UneBaliseInconnueEstSoulignéeEnRougeOndule) {
  FMemo->setPlainText(QStringLiteral("<foo>\n</foo>\n<div>"));
  FMemo->Formater(true);
  const QTextCharFormat inconnu = FormatA(0, 1);
  EXPECT_EQ(inconnu.underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_EQ(inconnu.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(inconnu.fontWeight(), QFont::Bold);
  // Column 2 of the closing tag is the f of foo: the same unknown name is marked in its opening
  // tag but keeps the ordinary blue here.
  EXPECT_EQ(FormatA(1, 2).underlineStyle(), QTextCharFormat::NoUnderline);
  EXPECT_EQ(FormatA(1, 2).foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(FormatA(2, 1).underlineStyle(), QTextCharFormat::NoUnderline);
}

TEST_F(MemoHTML, LaRecolorationNeTouchePlusQueLaLigneDuCurseurApresLeDelai) {
  FMemo->setPlainText(QStringLiteral("<div>"));
  EXPECT_FALSE(FMemo->ColorationActive());
  Taper(QStringLiteral("x"));
  EXPECT_FALSE(FMemo->RecolorationPlanifiee()) << "no colouring before the first full one";
  FMemo->Formater(true);
  // A line made unknown behind the memo's back stays as it was coloured.
  QTextCursor curseur(FMemo->document());
  curseur.movePosition(QTextCursor::End);
  curseur.insertText(QStringLiteral("\n<bar>"), QTextCharFormat());
  QTextCursor debut(FMemo->document());
  FMemo->setTextCursor(debut);
  Taper(QStringLiteral("<zz>"));
  EXPECT_TRUE(FMemo->RecolorationPlanifiee());
  EXPECT_NE(FormatA(0, 1).underlineStyle(), QTextCharFormat::WaveUnderline) << "not before the delay";
  // Called directly instead of waiting for the delay; it also clears the planned recolouring.
  FMemo->RecolorerLigneCourante();
  EXPECT_FALSE(FMemo->RecolorationPlanifiee());
  EXPECT_EQ(FormatA(0, 1).underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_NE(FormatA(2, 1).underlineStyle(), QTextCharFormat::WaveUnderline) << "the other lines are left";
}

TEST_F(MemoHTML, LeRetourArriereRameneALIndentationDeLaLignePrecedente) {
  FMemo->setPlainText(QStringLiteral("    <p>\n        "));
  QTextCursor fin(FMemo->document());
  fin.movePosition(QTextCursor::End);
  FMemo->setTextCursor(fin);
  // Eight blanks precede the caret and the line above starts with four, so a single Backspace
  // takes 8 - 4 = 4 of them.
  QTest::keyClick(FMemo, Qt::Key_Backspace);
  EXPECT_EQ(FMemo->toPlainText(), u"    <p>\n    ");
}

TEST_F(MemoHTML, EntreeIndenteCommeLaLignePrecedenteEtDebutVaAuPremierCaractere) {
  FMemo->setPlainText(QStringLiteral("  <p>"));
  QTextCursor fin(FMemo->document());
  fin.movePosition(QTextCursor::End);
  FMemo->setTextCursor(fin);
  QTest::keyClick(FMemo, Qt::Key_Return);
  Taper(QStringLiteral("x"));
  EXPECT_EQ(FMemo->toPlainText(), u"  <p>\n  x");
  // Home stops at column 2, on the x, and not at column 0 before the indentation.
  QTest::keyClick(FMemo, Qt::Key_Home);
  EXPECT_EQ(FMemo->textCursor().positionInBlock(), 2);
}

TEST_F(MemoHTML, LaConversionDonneUneExpressionChaine) {
  FMemo->setPlainText(QStringLiteral("<div>\n  <p>l'a</p>\n</div>"));
  FMemo->ConvertirEnChaine();
  // The indentation stays inside the quotes. The first line gets two blanks where the others get
  // their plus sign, so the quotes line up, and a semicolon ends the last.
  EXPECT_EQ(FMemo->toPlainText(), u"  '<div>'\n+ '  <p>l'a</p>'\n+ '</div>';");
}

TEST(TexteMemoHTML, LaReindentationDonneUneBaliseParLigne) {
  // The level rises after an opening tag and falls before a closing one, two blanks a level: div
  // at 0, p at 1, x at 2, then back to 1 and 0.
  EXPECT_EQ(ReindenterHTML(QStringLiteral("<div><p>x</p></div>")),
            (QStringList{"<div>", "  <p>", "    x", "  </p>", "</div>"}));
  // Tabs and runs of blanks go, empty lines too; a self-closed tag keeps the level, a lone one raises it.
  EXPECT_EQ(ReindenterHTML(QStringLiteral("\t<div>\n\n<img  src=\"a\"/><br>a   b</div>")),
            (QStringList{"<div>", "  <img src=\"a\"/>", "  <br>", "    a b", "  </div>"}));
}

TEST(TexteMemoHTML, LeRetourArriereIntelligentSelonLesCas) {
  const QString quatre = QStringLiteral("    x");
  // Colonne is the caret, Precedente the line above or null when there is none, and Retires the
  // number of blanks to remove, 0 leaving the key to its normal handling.
  const struct {
    QString Ligne;
    int32_t Colonne;
    const QString* Precedente;
    int32_t Retires;
  } cas[] = {
      {QStringLiteral("        "), 8, &quatre, 4},   // back to the line above's indentation
      {QStringLiteral("  "), 2, &quatre, 2},         // already within it: all of them
      {QStringLiteral("        "), 8, nullptr, 8},   // first line
      {QStringLiteral("x    "), 5, nullptr, 3},      // after text: one stays
      {QStringLiteral("x "), 2, nullptr, 0},         // one blank: the normal backspace
      {QStringLiteral("abc"), 9, nullptr, 0},        // caret beyond the line
  };
  for (const auto& c : cas)
    EXPECT_EQ(BlancsARetirerHTML(c.Ligne, c.Colonne, c.Precedente), c.Retires) << c.Ligne.toStdString();
}

TEST(TexteMemoHTML, LesCouleursDUneLigne) {
  // The segments overlap and their order counts in the comparison: the whole line as text, the
  // tag's 14 characters, the attribute from the blank at 3 to the equals sign, the quoted value at
  // 10 to 12, and last the tag's name.
  const std::vector<TSegmentHTML> segments = ColorierLigneHTML(QStringLiteral("<td class=\"a\">x"));
  const std::vector<TSegmentHTML> attendus{{0, 15, TypeSegmentHTML::Texte},
                                           {0, 14, TypeSegmentHTML::Balise},
                                           {3, 7, TypeSegmentHTML::Attribut},
                                           {10, 3, TypeSegmentHTML::Valeur},
                                           {0, 4, TypeSegmentHTML::Balise}};
  EXPECT_EQ(segments, attendus);
  // Text without a tag stays plain; letter case does not make a tag unknown.
  EXPECT_EQ(ColorierLigneHTML(QStringLiteral("a > b")).size(), 1u);
  EXPECT_EQ(ColorierLigneHTML(QStringLiteral("<DIV>")).back().Genre, TypeSegmentHTML::Balise);
}

}  // namespace
