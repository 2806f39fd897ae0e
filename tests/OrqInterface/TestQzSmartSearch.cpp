/*
 * The tests drive a real search box with key and mouse events on a monitor of known size, and fire
 * its search timer by hand, so nothing depends on elapsed time. Text put in the box arms the
 * timer; firing it runs the search, which fills the results, the rows and the drop-down, then
 * reports the text through OnSearchDone into a list shared with the test. Items therefore have to
 * be loaded before the text is typed, and keys are sent once the search has run. From there the
 * tests check selection, window geometry, painted pixels and the callbacks to the owner.
 */
#include "Listes/QzSmartSearch.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "OrqInterface/AlertesEnregistrees.h"
#include "OutilsMinuteries.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzSmartSearchNs {

// Googletest builds a fresh fixture for each test, so the window, the box and the recorded
// searches never carry over. The helpers are meant to be called in the order Items, Taper, Touche,
// since the keys act on the rows that the search has produced.
class QzSmartSearch : public FixtureMinuteriesManuelles {
 protected:
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    // Placement is computed against this single monitor, 1200 wide. The test that shifts the list
    // to the left compares with that same 1200, so both have to change together.
    DefinirMoniteurs({TMoniteur{TRect{0, 0, 1200, 900}, TRect{0, 0, 1200, 860}, 96}});
    FFenetre.setGeometry(100, 100, 400, 300);
    FBoite = new TQzSmartSearch(&FFenetre);
    FBoite->setGeometry(10, 10, 200, 20);
    // Each finished search adds its text here, including one given up because the text is too
    // short. The size of Recherches therefore counts completions, not matches.
    FBoite->OnSearchDone = [this](TQzSmartSearch*, const QString& ATexte, const TSearchResults&) {
      Recherches.append(ATexte);
    };
    FFenetre.show();
    // The box needs the focus before any search, because the drop-down closes when the focus goes
    // elsewhere.
    FBoite->setFocus();
  }
  void TearDown() override {
    // The box is a child of FFenetre, which is a member and is destroyed later. Deleting the box
    // here detaches it from its parent, so it is not deleted twice, and it is gone before the
    // monitors and timers are put back.
    delete FBoite;
    DefinirMoniteurs({});
    FixtureMinuteriesManuelles::TearDown();
  }
  void Items(const QStringList& ATextes) {
    TItemsRecherche& items = FBoite->GetListeItems();
    // Clearing first makes a second call in the same test replace the items instead of adding to
    // them.
    items.Clear();
    for (const QString& t : ATextes) items.Add(t);
  }
  // Types the text, lets the search run and the posted selections arrive.
  void Taper(const QString& ATexte) {
    FBoite->setText(ATexte);
    // Echoir fires the timer at once and the assertion demands that one was pending. In a helper,
    // ASSERT_TRUE leaves only the helper: the calling test goes on after a failure.
    ASSERT_TRUE(FBoite->MinuterieRecherche().Echoir());
    QApplication::processEvents();
  }
  void Touche(Qt::Key ATouche) {
    QTest::keyClick(FBoite, ATouche);
    QApplication::processEvents();
  }
  QListWidget* Liste() { return FBoite->DropDownForm()->ListBox(); }
  QRect Geometrie() { return FBoite->DropDownForm()->geometry(); }

  QWidget FFenetre;
  TQzSmartSearch* FBoite = nullptr;
  QStringList Recherches;
};

TEST_F(QzSmartSearch, ValeursInitialesEtBornesDesProprietes) {
  EXPECT_EQ(FBoite->DropDownItemHeight(), 16);
  // The height was already 16, so this shows that 10 does not get through, without telling a
  // refused value from one raised to the minimum. 24 is then taken as given.
  FBoite->SetDropDownItemHeight(10);
  EXPECT_EQ(FBoite->DropDownItemHeight(), 16);
  FBoite->SetDropDownItemHeight(24);
  EXPECT_EQ(FBoite->DropDownItemHeight(), 24);
  EXPECT_EQ(FBoite->MaxResults(), 8);
  EXPECT_EQ(FBoite->MinSearchLength(), 2);
  EXPECT_EQ(FBoite->SearchDepth(), TQzSmartSearch::TypeSearchDepth::sdPosIndependant);
  EXPECT_TRUE(FBoite->FillDropDown);
  EXPECT_EQ(FBoite->TexteBouton(), QString(QChar(TQzSmartSearch::GlypheReset)));
  FBoite->AllowAddNewEntry = true;
  // Giving up the automatic width also switches AllowAddNewEntry off, so a caller who wants both
  // settings has to mind the order.
  FBoite->SetAutosizeListWidth(false);
  EXPECT_FALSE(FBoite->AllowAddNewEntry);
  EXPECT_FALSE(FBoite->DropDownForm()->isVisible());
  EXPECT_TRUE(FBoite->DropDownForm()->isWindow());
  // Showing without activation lets the box keep the focus, and so the keystrokes, while the list
  // is open.
  EXPECT_TRUE(FBoite->DropDownForm()->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(QzSmartSearch, UneSeuleRecherche150msApresLaDerniereFrappe) {
  Items({u"abcdefghijklmnopqrstuvwxyz"_s});
  // Twenty separate key events leave a single pending timer and no search. Firing it once must
  // give one search with the whole text, not one per letter.
  QTest::keyClicks(FBoite, u"abcdefghijklmnopqrst"_s);
  EXPECT_TRUE(Recherches.isEmpty());
  EXPECT_TRUE(FBoite->MinuterieRecherche().Active());
  EXPECT_EQ(FBoite->MinuterieRecherche().Delai(), 150);
  ASSERT_TRUE(FBoite->MinuterieRecherche().Echoir());
  EXPECT_FALSE(FBoite->MinuterieRecherche().Active());
  EXPECT_EQ(Recherches, QStringList{u"abcdefghijklmnopqrst"_s});
  EXPECT_EQ(FBoite->LastSearchText(), u"abcdefghijklmnopqrst"_s);
  EXPECT_EQ(FBoite->DropDownForm()->Results.Count(), 1);
  // A text set without search restarts nothing.
  FBoite->SetTextWithoutSearch(u"xyz"_s);
  EXPECT_FALSE(FBoite->MinuterieRecherche().Active());
}

TEST_F(QzSmartSearch, UnMaximumDeZeroGardeLesResultatsSansOuvrirLaListe) {
  Items({u"rue Haute"_s, u"rue Basse"_s});
  // Zero limits only the rows: both matches stay in Results, but with no row to show the list
  // remains closed.
  FBoite->SetMaxResults(0);
  Taper(u"rue"_s);
  EXPECT_EQ(FBoite->DropDownForm()->Results.Count(), 2);
  EXPECT_EQ(Liste()->count(), 0);
  EXPECT_FALSE(FBoite->DroppedDown());
}

TEST_F(QzSmartSearch, LaListeMontreAuPlusMaxResultsEtLaLigneDAjoutEnPlus) {
  QStringList textes;
  // The number is padded to two digits, giving "rue numéro 00" to "rue numéro 19", all of which
  // match "rue".
  for (int i = 0; i < 20; ++i) textes << u"rue numéro %1"_s.arg(i, 2, 10, QChar(u'0'));
  Items(textes);
  Taper(u"rue"_s);
  EXPECT_EQ(FBoite->DropDownForm()->Results.Count(), 20);
  EXPECT_EQ(Liste()->count(), 8);
  ASSERT_TRUE(FBoite->DroppedDown());
  const int32_t r = FBoite->DropDownForm()->RowHeight();
  const int32_t marge = FBoite->DropDownForm()->Marge();
  EXPECT_EQ(Geometrie().height(), 8 * r + marge);
  const int32_t largeurSans = Geometrie().width();
  // The drop-down stands under the box, two pixels to its left.
  const QPoint origine = FBoite->mapToGlobal(QPoint(0, 0));
  // The minus one makes the list overlap the last pixel line of the box: for a box 20 high, the
  // list starts 19 below its top.
  EXPECT_EQ(Geometrie().topLeft(), QPoint(origine.x() - 2, origine.y() + FBoite->height() - 1));

  FBoite->AllowAddNewEntry = true;
  Taper(u"rue "_s);
  // The row to add does not count against MaxResults: 8 results take rows 0 to 7 and it takes row
  // 8. Its caption keeps the typed text, trailing space included.
  ASSERT_EQ(Liste()->count(), 9);
  EXPECT_EQ(FBoite->DropDownForm()->AddRowPos, 8);
  EXPECT_EQ(Liste()->item(8)->text(), u"(ajouter) rue "_s);
  EXPECT_EQ(Liste()->visualItemRect(Liste()->item(8)).height(), r * 3 / 2);
  EXPECT_EQ(Liste()->visualItemRect(Liste()->item(7)).height(), r);
  // The added row is half as tall again as the others. With rows of 16, the height would be 8 * 16
  // + 24 = 152, plus the margin.
  EXPECT_EQ(Geometrie().height(), 8 * r + r * 3 / 2 + marge);
  EXPECT_EQ(Geometrie().width(), largeurSans + r + marge + LargeurBarreVerticale(PPIControle(FBoite)));

  // A result equal to the text: no row to add.
  Items(textes << u"rue"_s);
  // There are now 21 items, one of them exactly "rue". The list falls back from 9 rows to 8, and
  // AddRowPos returns to -1, its value when there is no such row.
  Taper(u"rue"_s);
  EXPECT_EQ(Liste()->count(), 8);
  EXPECT_EQ(FBoite->DropDownForm()->AddRowPos, -1);
}

TEST_F(QzSmartSearch, UnTexteTropCourtNeChercheRienMaisSignaleLaFin) {
  Items({u"abc"_s, u"abd"_s});
  Taper(u"ab"_s);
  ASSERT_TRUE(FBoite->DroppedDown());
  EXPECT_EQ(FBoite->DropDownForm()->Results.Count(), 2);
  // One character is below the minimum of 2. The list closes and OnSearchDone still fires, but
  // Results keeps the two matches for "ab", so Results alone does not tell whether the last text
  // was searched.
  Taper(u"x"_s);
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(FBoite->DropDownForm()->Results.Count(), 2) << "the previous results stay";
  EXPECT_EQ(Recherches, (QStringList{u"ab"_s, u"x"_s}));
}

TEST_F(QzSmartSearch, ViderLeTexteAnnonceUnChoixVide) {
  Items({u"abc"_s, u"abd"_s});
  QStringList changements;
  FBoite->OnDropDownChange = [&](TQzSmartSearch*, const QString& ATexte, TObject* AObjet, QWidget* APreview, int32_t&) {
    // The mark is "!" when an object or a preview comes with the text and "-" when both are null,
    // so an empty choice is recorded as just "-".
    changements.append(ATexte + (AObjet || APreview ? u"!"_s : u"-"_s));
  };
  Taper(u"ab"_s);
  // Outside auto-completion the list opens with row 0 current, so a single Down reaches "abd".
  Touche(Qt::Key_Down);
  Touche(Qt::Key_Return);
  EXPECT_EQ(FBoite->SelectedText, u"abd"_s);
  EXPECT_EQ(FBoite->text(), u"abd"_s);
  Taper(u"ab"_s);
  ASSERT_GT(Liste()->count(), 0);
  // Opening and moving in the list have notified too; only what the emptied text causes should
  // remain.
  changements.clear();
  Taper(QString());
  EXPECT_EQ(changements, QStringList{u"-"_s});
  EXPECT_EQ(FBoite->SelectedObject, nullptr);
  EXPECT_TRUE(FBoite->SelectedText.isEmpty());
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(Liste()->count(), 0);
}

TEST_F(QzSmartSearch, LesTouchesDeLaListe) {
  Items({u"abc"_s, u"abd"_s, u"abe"_s});
  int choix = 0;
  FBoite->OnItemSelected = [&](QObject*) { ++choix; };
  // Escape while closed does nothing, Down with AcceptDropDown off neither.
  FBoite->setText(u"ab"_s);
  Touche(Qt::Key_Escape);
  EXPECT_EQ(FBoite->text(), u"ab"_s);
  FBoite->SetAcceptDropDown(false);
  // With AcceptDropDown off the search still runs and prepares its rows, but neither it nor Down
  // opens the list. That is why Down can open it further on without a new search.
  Taper(u"ab"_s);
  Touche(Qt::Key_Down);
  EXPECT_FALSE(FBoite->DroppedDown());
  FBoite->SetAcceptDropDown(true);
  // Down on a closed box with rows opens it on the first row.
  Touche(Qt::Key_Down);
  ASSERT_TRUE(FBoite->DroppedDown());
  EXPECT_EQ(Liste()->currentRow(), 0);
  // With three rows a page goes past the end, so the move stops on the last row, 2. Down stays
  // there too instead of wrapping round to the first.
  Touche(Qt::Key_PageDown);
  EXPECT_EQ(Liste()->currentRow(), 2);
  Touche(Qt::Key_Down);
  EXPECT_EQ(Liste()->currentRow(), 2);
  Touche(Qt::Key_PageUp);
  EXPECT_EQ(Liste()->currentRow(), 0);
  EXPECT_EQ(FBoite->text(), u"ab"_s) << "moving changes only the highlighted row";
  // Up on the first row closes without accepting.
  Touche(Qt::Key_Up);
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(choix, 0);
  EXPECT_EQ(FBoite->text(), u"ab"_s);
  Touche(Qt::Key_Down);
  // The first Down reopened the list on row 0 and this one moves to row 1, so Escape is tried with
  // a row other than the first highlighted. It must still choose nothing.
  Touche(Qt::Key_Down);
  Touche(Qt::Key_Escape);
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(choix, 0);
}

TEST_F(QzSmartSearch, LaListeSOuvreAuDessusOuSeDecaleAGaucheSelonLeMoniteur) {
  QStringList textes;
  for (int i = 0; i < 8; ++i) textes << u"élément %1"_s.arg(i);
  Items(textes);
  // The box is now so near the bottom of the monitor that eight rows do not fit below it.
  FFenetre.move(100, 800);
  QApplication::processEvents();
  // The unaccented text finds "élément": accents do not count in the match.
  Taper(u"elem"_s);
  ASSERT_TRUE(FBoite->DroppedDown());
  const QPoint origine = FBoite->mapToGlobal(QPoint(0, 0));
  // QRect::bottom() is the last line inside the rectangle, so adding one gives the line where the
  // box begins. The same holds for right() further down.
  EXPECT_EQ(Geometrie().bottom() + 1, origine.y()) << "above the box";
  FBoite->CloseUp(false);

  // The box now starts around 1050 + 10 = 1060 and is 200 wide, so a list aligned with it would
  // run to about 1260, past the edge at 1200.
  FFenetre.move(1050, 100);
  QApplication::processEvents();
  Taper(u"elem "_s);
  ASSERT_TRUE(FBoite->DroppedDown());
  EXPECT_EQ(Geometrie().right() + 1, 1200) << "shifted left into the monitor";
  EXPECT_EQ(Geometrie().top(), FBoite->mapToGlobal(QPoint(0, 0)).y() + FBoite->height() - 1);
}

// The pixels of the highlight colour under each character of the row.
std::vector<bool> CellulesSurlignees(TQzSmartSearch* ABoite, int32_t ALigne, bool ASelectionnee) {
  TQzListBoxForm* forme = ABoite->DropDownForm();
  QImage image(400, forme->RowHeight(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the pixels
    // are read.
    QPainter peintre(&image);
    TOwnerDrawState etat;
    if (ASelectionnee) etat += TOwnerDrawStateFlag::odSelected;
    forme->DrawRow(peintre, ALigne, TRect{0, 0, 400, forme->RowHeight()}, etat);
  }
  const QString texte = forme->ListBox()->item(ALigne)->text();
  const QFontMetrics mesures(forme->ListBox()->font());
  std::vector<bool> cellules;
  // The walk starts at the margin, where the row's text begins, and moves on by the width of each
  // character. A change to the text's left offset in DrawRow has to be followed here, or the cells
  // no longer line up with the letters.
  int x = forme->Marge();
  const QColor surlignage = TColorVersQColor(TQzListBoxForm::CouleurSurlignage);
  for (QChar c : texte) {
    const int l = mesures.horizontalAdvance(c);
    bool trouve = false;
    // One pixel of exactly the highlight colour is enough to mark the character, and both loops
    // stop at the first one found.
    for (int px = x; px < x + l && !trouve; ++px)
      for (int py = 0; py < image.height() && !trouve; ++py) trouve = image.pixelColor(px, py) == surlignage;
    cellules.push_back(trouve);
    x += l;
  }
  return cellules;
}

TEST_F(QzSmartSearch, LesCaracteresTrouvesSontSurlignesSaufSurLaLigneChoisie) {
  Items({u"Dupont Jean"_s});
  // The words match in any order. In "Dupont Jean", "dup" lights characters 0 to 2 and "jean" 7 to
  // 10, leaving "ont" and the space at 3 to 6 plain: 11 cells in all.
  Taper(u"jean dup"_s);
  ASSERT_EQ(Liste()->count(), 1);
  EXPECT_EQ(CellulesSurlignees(FBoite, 0, false),
            (std::vector<bool>{true, true, true, false, false, false, false, true, true, true, true}));
  EXPECT_EQ(CellulesSurlignees(FBoite, 0, true), std::vector<bool>(11, false));
  // The setting acts at the next painting, without another search.
  FBoite->SetHighLightWords(false);
  EXPECT_EQ(CellulesSurlignees(FBoite, 0, false), std::vector<bool>(11, false));
}

// Only the address of these objects matters: it shows which item a choice came from.
class TObjetItem : public TObject {};

TEST_F(QzSmartSearch, EnAutoCompletionLeChoixSAppliqueSansRemplacerLeTexte) {
  // The test owns the objects and hands the items plain pointers.
  std::unique_ptr<TObjetItem> abc = CreerUnique<TObjetItem>(), abd = CreerUnique<TObjetItem>();
  TItemsRecherche& items = FBoite->GetListeItems();
  items.Add(u"abc"_s, abc.get());
  items.Add(u"abd"_s, abd.get());
  FBoite->SetAutoComplete(true);
  int choix = 0;
  FBoite->OnItemSelected = [&](QObject*) { ++choix; };
  Taper(u"ab"_s);
  ASSERT_TRUE(FBoite->DroppedDown());
  EXPECT_EQ(Liste()->currentRow(), -1) << "no row selected on opening";
  // In auto-completion each move is already a choice: it sets SelectedObject and calls
  // OnItemSelected, hence two calls after two Downs. SelectedText and the box keep what was typed.
  Touche(Qt::Key_Down);
  EXPECT_EQ(Liste()->currentRow(), 0);
  EXPECT_EQ(FBoite->SelectedObject, abc.get());
  EXPECT_EQ(FBoite->SelectedText, u"ab"_s);
  EXPECT_EQ(FBoite->text(), u"ab"_s);
  Touche(Qt::Key_Down);
  EXPECT_EQ(FBoite->SelectedObject, abd.get());
  EXPECT_EQ(choix, 2);
  Touche(Qt::Key_Return);
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(FBoite->text(), u"ab "_s) << "room for the next word";
  EXPECT_EQ(Liste()->count(), 0);
  EXPECT_EQ(FBoite->SelectedObject, abd.get()) << "the accepted choice stays";
  // Hiding without accepting clears the selection.
  Taper(u"abc"_s);
  Touche(Qt::Key_Down);
  EXPECT_EQ(FBoite->SelectedObject, abc.get());
  // Escape undoes the choice made by moving, whereas Return kept it. The typed text is left alone
  // in both cases.
  Touche(Qt::Key_Escape);
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(FBoite->SelectedObject, nullptr);
  EXPECT_EQ(FBoite->text(), u"abc"_s);
}

TEST_F(QzSmartSearch, EnProfondeurLibreLeProprietaireFournitLesLignes) {
  // In this mode the search asks the owner for the rows through OnUpdateValueNeeded. MaxResults, 8
  // by default, does not apply: all 20 rows supplied are shown.
  FBoite->SetSearchDepth(TQzSmartSearch::TypeSearchDepth::sdCustom);
  QStringList demandes;
  FBoite->OnUpdateValueNeeded = [&](TQzSmartSearch* ABoite, const QString& ATexte) {
    demandes.append(ATexte);
    TItemsRecherche& items = ABoite->GetListeItems();
    items.Clear();
    // For the text " x" the first row reads " x 0", four characters of which only the one at index
    // 1 belongs to a typed word.
    for (int i = 0; i < 20; ++i) items.Add(u"%1 %2"_s.arg(ATexte).arg(i));
  };
  Taper(u" x"_s);
  EXPECT_EQ(demandes, QStringList{u" x"_s});
  EXPECT_EQ(FBoite->DropDownForm()->SearchText, u" x"_s) << "not trimmed";
  ASSERT_EQ(Liste()->count(), 20);
  const int32_t r = FBoite->DropDownForm()->RowHeight();
  EXPECT_EQ(Geometrie().height(), 20 * r + FBoite->DropDownForm()->Marge());
  // The words of the text light up in rows that no result describes.
  EXPECT_EQ(CellulesSurlignees(FBoite, 0, false), (std::vector<bool>{false, true, false, false}));
}

TEST_F(QzSmartSearch, LApercuSePlaceAGaucheEtAgranditLaListe) {
  Items({u"abc"_s, u"abd"_s});
  QWidget apercu;
  FBoite->DropDownForm()->Previewer = &apercu;
  FBoite->DropDownForm()->Preview()->resize(120, 10);
  QStringList vus;
  FBoite->OnDropDownChange = [&](TQzSmartSearch*, const QString& ATexte, TObject*, QWidget* APreview,
                                 int32_t& AHauteur) {
    vus.append(ATexte);
    EXPECT_EQ(APreview, &apercu);
    // The height comes back through the reference. The 200 asked for here sets the height of the
    // whole list, in place of its two rows.
    AHauteur = 200;
  };
  Taper(u"ab"_s);
  ASSERT_TRUE(FBoite->DroppedDown());
  EXPECT_EQ(vus.value(0), u"abc"_s);
  EXPECT_TRUE(FBoite->DropDownForm()->Preview()->isVisible());
  const QPoint origine = FBoite->mapToGlobal(QPoint(0, 0));
  // The list starts further left by the 120 of the preview plus one pixel, so the preview stands
  // to the left of the box and the rows stay under it.
  EXPECT_EQ(Geometrie().left(), origine.x() - 120 - 1);
  EXPECT_EQ(Geometrie().height(), 200 + FBoite->DropDownForm()->Marge());
  EXPECT_GE(Geometrie().width(), FBoite->width() + 120);
}

TEST_F(QzSmartSearch, LeFocusAilleursFermeSansAccepter) {
  Items({u"abc"_s, u"abd"_s});
  // The window owns this field and destroys it, so the test does not delete it.
  auto* autre = new QLineEdit(&FFenetre);
  autre->setGeometry(10, 100, 100, 20);
  autre->show();
  Taper(u"ab"_s);
  ASSERT_TRUE(FBoite->DroppedDown());
  EXPECT_EQ(QApplication::focusWidget(), FBoite) << "the drop-down leaves the focus in the box";
  // The events have to be processed after the focus moves, before the closing is checked.
  autre->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(FBoite->DroppedDown());
  EXPECT_EQ(QApplication::focusWidget(), autre) << "closing does not take the focus back";
  EXPECT_EQ(FBoite->text(), u"ab"_s);
  EXPECT_TRUE(FBoite->SelectedText.isEmpty());
}

TEST_F(QzSmartSearch, LaLigneDAjoutSeDetacheParUnTraitGris) {
  // The rows of the drop-down painted on an image, the rows before counted in.
  auto peindre = [this](int32_t ALigne, bool ASelectionnee) {
    TQzListBoxForm* forme = FBoite->DropDownForm();
    // The image takes the height of the row itself, because the row to add is taller than a result
    // row.
    const int32_t h = forme->HauteurLigne(ALigne);
    QImage image(300, h, QImage::Format_RGB32);
    // Black makes untouched pixels visible: finding white later proves that DrawRow painted the
    // background.
    image.fill(Qt::black);
    QPainter peintre(&image);
    TOwnerDrawState etat;
    if (ASelectionnee) etat += TOwnerDrawStateFlag::odSelected;
    forme->DrawRow(peintre, ALigne, TRect{0, 0, 300, h}, etat);
    return image;
  };
  const QColor gris = TColorVersQColor(TQzListBoxForm::CouleurLigneAjout);
  FBoite->AllowAddNewEntry = true;
  Items({u"Lyon"_s, u"Lille"_s});
  // "Lima" matches neither item, so the row to add stands alone at index 0. "Li", tried next,
  // matches "Lille" and pushes it to index 1, which moves its grey line from the bottom to the
  // top.
  Taper(u"Lima"_s);
  ASSERT_EQ(FBoite->DropDownForm()->AddRowPos, 0);
  const int32_t marge = FBoite->DropDownForm()->Marge();
  // Alone, its line is at its bottom.
  QImage seule = peindre(0, false);
  EXPECT_EQ(seule.pixelColor(290, seule.height() - marge), gris);
  EXPECT_EQ(seule.pixelColor(290, 0), QColor(Qt::white));
  Taper(u"Li"_s);
  ASSERT_EQ(FBoite->DropDownForm()->AddRowPos, 1);
  QImage apres = peindre(1, false);
  EXPECT_EQ(apres.pixelColor(290, 0), gris) << "after the results, its line is at its top";
  EXPECT_EQ(apres.height(), FBoite->DropDownForm()->RowHeight() * 3 / 2);
  // Selected, a band of the focus colour.
  QImage choisie = peindre(1, true);
  EXPECT_EQ(choisie.pixelColor(290, apres.height() / 2), TColorVersQColor(CouleurFocus()));
}

TEST_F(QzSmartSearch, AjouterLeTexteTapeLeRendTrouvable) {
  Items({u"Lyon"_s});
  FBoite->AllowAddNewEntry = true;
  int choix = 0;
  FBoite->OnItemSelected = [&](QObject*) { ++choix; };
  Taper(u"  Lille "_s);
  ASSERT_EQ(Liste()->count(), 1);
  ASSERT_EQ(FBoite->DropDownForm()->AddRowPos, 0);
  // The row to add is the only one and is already current, so Return takes it without an arrow
  // key. The text goes in trimmed: "  Lille " becomes "Lille" in the box, the selection and the
  // items.
  Touche(Qt::Key_Return);
  EXPECT_EQ(FBoite->text(), u"Lille"_s);
  EXPECT_EQ(FBoite->SelectedText, u"Lille"_s);
  EXPECT_GT(choix, 0);
  EXPECT_EQ(FBoite->DropDownForm()->Items.Textes(), (QStringList{u"Lyon"_s, u"Lille"_s}));
  EXPECT_EQ(FBoite->DropDownForm()->AddRowPos, -1);
  // Finding the new entry by "lil" without reloading the items shows that its searchable form was
  // added along with its text.
  Taper(u"lil"_s);
  ASSERT_EQ(FBoite->DropDownForm()->Results.Count(), 1);
  EXPECT_EQ(FBoite->DropDownForm()->Results[0].FString, u"Lille"_s);
}

// A refused new entry chooses nothing: the box keeps the typed text (never the row's caption), an earlier choice
// is forgotten, and the refusal shows in an error box.
TEST_F(QzSmartSearch, UnAjoutRefuseNeChoisitRienEtLeDitDansUneBoiteDErreur) {
  // The recorder has to exist before the refusal, so that the error box ends up in its lists,
  // where the message and its kind can be compared.
  alertes_enregistrees::TEnregistrementAlertes alertes;
  TObjetItem lyon;
  FBoite->GetListeItems().Clear();
  FBoite->GetListeItems().Add(u"Lyon"_s, &lyon);
  FBoite->AllowAddNewEntry = true;
  QStringList proposes;
  FBoite->OnAddNewEntry = [&](TQzSmartSearch*, const QString& AEntree) {
    proposes.append(AEntree);
    // Returning false refuses the entry, and the box must then leave its items as they were.
    return false;
  };
  int choix = 0;
  FBoite->OnItemSelected = [&](QObject*) { ++choix; };
  Taper(u"Lyon"_s);
  // "Lyon" equals an item, so there is no row to add and Return picks the result. This sets up the
  // earlier choice that the refusal must wipe out.
  Touche(Qt::Key_Return);
  ASSERT_EQ(FBoite->SelectedText, u"Lyon"_s);
  ASSERT_EQ(FBoite->SelectedObject, &lyon);
  // The count restarts so that it covers only the refused entry.
  choix = 0;
  // Below the near result, the row to add is chosen with the arrow.
  Taper(u" Ly "_s);
  ASSERT_EQ(FBoite->DropDownForm()->AddRowPos, 1);
  Touche(Qt::Key_Down);
  ASSERT_TRUE(FBoite->DropDownForm()->IsAddRowSelected());
  Touche(Qt::Key_Return);
  // The owner is offered the trimmed "Ly", although the box goes on showing " Ly " with its
  // spaces.
  EXPECT_EQ(proposes, QStringList{u"Ly"_s});
  EXPECT_EQ(FBoite->text(), u" Ly "_s) << "the box keeps the typed text";
  EXPECT_EQ(FBoite->SelectedText, QString());
  EXPECT_EQ(FBoite->SelectedObject, nullptr);
  EXPECT_EQ(choix, 1) << "the owner learns that nothing is chosen";
  EXPECT_EQ(alertes.Alertes->Messages, QStringList{u"« Ly » n'a pas été ajouté à la liste."_s});
  EXPECT_EQ(alertes.Alertes->Genres, QList<TypeGenreMessageSimple>{TypeGenreMessageSimple::gmsAlerte});
  EXPECT_EQ(Liste()->count(), 1) << "the row to add went, the result stays";
  EXPECT_EQ(FBoite->DropDownForm()->AddRowPos, -1);
  EXPECT_EQ(FBoite->DropDownForm()->Items.Count(), 1);
  // NormalizedItems must keep the same length as Items: a refused entry may not leave its
  // searchable form behind.
  EXPECT_EQ(FBoite->DropDownForm()->NormalizedItems.size(), 1);
}

TEST_F(QzSmartSearch, LInterfaceRemplitLesItemsEtRelanceLaRecherche) {
  IPtr<IAccesSmartSearch> acces = FBoite->AccesSmartSearch();
  acces->BeginUpdate();
  acces->ClearItems();
  acces->AddItem(u"Été"_s, nullptr);
  acces->EndUpdate();
  FBoite->SetTextWithoutSearch(u"ete"_s);
  // Setting the text without search arms no timer, so this call is what makes the firing below
  // possible.
  acces->RestartSearch();
  ASSERT_TRUE(FBoite->MinuterieRecherche().Echoir());
  ASSERT_EQ(FBoite->DropDownForm()->Results.Count(), 1);
  // "ete" and "Été" differ only by case and accents, and such a match is rated 99.
  EXPECT_EQ(FBoite->DropDownForm()->Results[0].FMatchLevel, 99);
}

TEST_F(QzSmartSearch, LeBoutonViderEfface) {
  Items({u"abc"_s});
  int appuis = 0;
  FBoite->OnButtonDown = [&](QObject*) { ++appuis; };
  Taper(u"ab"_s);
  // The search for "ab" is dropped from the record so that only what the button causes is counted.
  Recherches.clear();
  const QRect bouton = FBoite->RectBouton();
  ASSERT_FALSE(bouton.isEmpty());
  QTest::mousePress(FBoite, Qt::LeftButton, {}, bouton.center());
  QTest::mouseRelease(FBoite, Qt::LeftButton, {}, bouton.center());
  EXPECT_TRUE(FBoite->text().isEmpty());
  EXPECT_TRUE(FBoite->LastSearchText().isEmpty());
  EXPECT_EQ(FBoite->DropDownForm()->Results.Count(), 0);
  // The clearing is reported at once with an empty text, before any timer fires. OnButtonDown
  // stays silent, as the box handles this button itself.
  EXPECT_EQ(Recherches, QStringList{QString()});
  EXPECT_EQ(appuis, 0);
  // The search the change restarted stops at once: both texts are empty.
  ASSERT_TRUE(FBoite->MinuterieRecherche().Echoir());
  EXPECT_EQ(Recherches.size(), 1);
}

}  // namespace TestQzSmartSearchNs
