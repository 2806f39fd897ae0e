/*
 * Checks the row search of a list panel: a typed text hides the rows that do not match, and
 * closing, sorting, refilling or clicking has to leave the right rows, selection and buttons
 * behind. A small in-memory table supplies the names, one column draws them, and the fixture binds
 * both to a real widget. Remplir has to run first, because it creates the table and the column
 * that the list uses through plain pointers. Taper then sets the text and fires the search timer
 * by hand, so the filter is in place when the next assertion reads the row heights.
 */
#include "Listes/QzSkinListeRecherche.h"

#include "Listes/AscenseursListe.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/TableAffListe.h"
#include "OutilsMinuteries.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestQzSkinListeRechercheNs {

// Pere holds the number that Ajout returned for the parent row, or 0 for a root. Deployable and
// Deploye default to true, so a tree shows its children without being opened first. Ajout sets
// just the name and the parent and leaves the other fields at these defaults.
struct TypeLigneRecherche {
  QString Nom;
  uint32_t Pere = 0;
  bool Deployable = true;
  bool Deploye = true;
  uint32_t Rang = 0;
  bool Visible = false;
};
ORQ_RECORD(TypeLigneRecherche, ORQ_CHAMP(Nom), ORQ_CHAMP(Pere), ORQ_CHAMP(Deployable), ORQ_CHAMP(Deploye),
           ORQ_CHAMP(Rang), ORQ_CHAMP(Visible))

// Rows in the order they were added; a tree when AArbre.
class TTableRecherche : public TXiTableAffListe<TypeLigneRecherche> {
 public:
  // An empty parent field name makes the table flat. The names are plain strings that repeat the
  // fields registered with ORQ_CHAMP, so renaming a field means changing it here too.
  explicit TTableRecherche(bool AArbre) {
    DefinirChampsStructure(AArbre ? u"Pere"_s : QString(), {}, u"Deployable"_s, u"Deploye"_s, u"Rang"_s,
                           u"Visible"_s);
  }
  // Column 1 sorts on the name.
  bool ComparerColonneType(const TypeLigneRecherche& A1, const TypeLigneRecherche& A2, int32_t ACol,
                           int32_t& AResultat) override {
    // For another column it returns false and leaves AResultat untouched.
    if (ACol != 1) return false;
    AResultat = A1.Nom.compare(A2.Nom);
    // QString::compare promises a sign, not a size, so a result such as -3 is brought down to -1.
    AResultat = AResultat < 0 ? -1 : (AResultat > 0 ? 1 : 0);
    return true;
  }
  // The returned number is what a child passes as APere, so a parent has to be added before its
  // children.
  uint32_t Ajout(const QString& ANom, uint32_t APere = 0) { return Ajouter(TypeLigneRecherche{ANom, APere}); }
};

class TColonneNom : public TAbstractInfoColonneBase {
 public:
  explicit TColonneNom(TTableRecherche* ATable) : FTable(ATable) {}
  // Reads the record again at each call, so a changed table needs no update here; an article that
  // cannot be read gives false and leaves AInfos as it was.
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    TypeLigneRecherche ligne;
    if (!FTable->Lire(AArticle, ligne)) return false;
    AInfos.CreateStd(ligne.Nom, TAlignment::taLeftJustify, {});
    return true;
  }

 private:
  // Not owned: the table has to outlive the column.
  TTableRecherche* FTable;
};

class QzSkinListeRecherche : public FixtureMinuteriesManuelles {
 protected:
  // Each pair is a name and the 1-based position of its parent in the same vector, 0 for a root. A
  // parent must come before its children, since its number is looked up while the vector is being
  // filled: {"Lyon", 2} reads numeros[1], the number given to the second row.
  void Remplir(bool AArbre, const std::vector<std::pair<QString, int>>& ALignes) {
    FTable = CreerUnique<TTableRecherche>(AArbre);
    std::vector<uint32_t> numeros;
    for (const auto& [nom, pere] : ALignes)
      numeros.push_back(FTable->Ajout(nom, pere > 0 ? numeros[static_cast<size_t>(pere - 1)] : 0));
    // Visibility and sort are worked out before the displayed rows are counted below; the refresh
    // test repeats the same order after adding rows.
    FTable->RecalculerVisibilite();
    FTable->RecalculerTri();
    FColonne = CreerUnique<TColonneNom>(FTable.get());
    FListe.resize(400, 300);
    FListe.SetFixedRows(1);
    FListe.SetColCount(1);
    FListe.Grille()->FColonnesAffichees = {FColonne.get()};
    FListe.SetInterfaceur(FTable->Interfaceur());
    // One header row plus the data: four cities give 5 rows, with the header at 0 and the data at
    // 1 to 4.
    FListe.SetRowCount(1 + FTable->NombreLignesAffichees());
    FListe.show();
  }
  void TearDown() override {
    // The list lets go of the table's interface and of the raw column pointer while both objects
    // still exist.
    FListe.SetInterfaceur(nullptr);
    FListe.Grille()->FColonnesAffichees = {};
    FixtureMinuteriesManuelles::TearDown();
  }
  // Replaces the whole text, then fires the pending search timer instead of waiting for it. A
  // failed ASSERT in this helper returns from the helper alone, and the calling test goes on.
  void Taper(const QString& ATexte) {
    TQzSmartSearch* boite = FListe.BoiteRecherche();
    boite->setText(ATexte);
    ASSERT_TRUE(boite->MinuterieRecherche().Echoir());
  }
  // The data rows (grid rows) that show.
  std::vector<int32_t> LignesMontrees() {
    std::vector<int32_t> lignes;
    // A filtered row keeps its index and gets height 0, so RowCount does not tell what shows.
    // Starting at 1 skips the single header row; with two fixed rows this loop would take in the
    // second one.
    for (int32_t r = 1; r < FListe.RowCount(); ++r)
      if (FListe.Grille()->GetRowHeights(r) > 0) lignes.push_back(r);
    return lignes;
  }
  // The names of the data rows that show, first to last.
  QStringList NomsMontres() {
    // Goes from grid row to article to record, so the names follow the display order even after a
    // sort has moved the rows.
    QStringList noms;
    for (int32_t r : LignesMontrees()) {
      uint32_t article = 0;
      TypeLigneRecherche ligne;
      // A row without a readable article is left out, which shows up as a missing name in the
      // comparison.
      if (FListe.Grille()->ArticleDeLigne(r, article) && FTable->Lire(article, ligne)) noms << ligne.Nom;
    }
    return noms;
  }
  // Sets the selected lines directly, then has the list handle them as a selection. The numbers
  // count from 1 at the first data row, so they equal the grid rows while there is one fixed row.
  void Selectionner(std::vector<int32_t> ALignes) {
    FListe.Grille()->FLignesSelectionnees = std::move(ALignes);
    FListe.DoSelection();
  }

  // Members are destroyed in reverse order: the list goes first, then the column, then the table
  // they read.
  std::unique_ptr<TTableRecherche> FTable;
  std::unique_ptr<TColonneNom> FColonne;
  TQzSkinListe FListe;
};

// The accents matter: "Orléans" and "Évry" have no plain "e", so they show whether the search
// ignores accents.
const std::vector<std::pair<QString, int>> Villes{{u"Lyon"_s, 0}, {u"Nîmes"_s, 0}, {u"Orléans"_s, 0}, {u"Évry"_s, 0}};

TEST_F(QzSkinListeRecherche, LesLignesDeLIndexSontLesTextesAffiches) {
  Remplir(false, Villes);
  // The header takes an empty entry, so an index position is also a grid row number.
  EXPECT_EQ(LignesIndexRecherche(*FListe.Grille()),
            (QStringList{QString(), u"Lyon"_s, u"Nîmes"_s, u"Orléans"_s, u"Évry"_s}));
}

TEST_F(QzSkinListeRecherche, UneListeVideNOuvrePasLaRecherche) {
  Remplir(false, {});
  // With no data the list has its header row alone, and opening is refused.
  EXPECT_FALSE(FListe.OuvrirRechercheLignes());
  EXPECT_FALSE(FListe.RechercheVisible());
}

TEST_F(QzSkinListeRecherche, LeTexteTapeMasqueLesLignesQuiNeCorrespondentPas) {
  Remplir(false, Villes);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  ASSERT_TRUE(FListe.RechercheVisible());
  TQzSmartSearch* boite = FListe.BoiteRecherche();
  EXPECT_EQ(boite->TexteInvite(), u"Rechercher dans les lignes affichées (Ctrl + F)"_s);
  EXPECT_FALSE(boite->AcceptDropDown());
  EXPECT_EQ(boite->MinSearchLength(), 1);
  // At the top right of the list, up to the vertical bar's right edge.
  const QRect panneau = FListe.PanneauRecherche()->geometry();
  EXPECT_EQ(panneau.top(), 0);
  EXPECT_EQ(panneau.right(), FListe.AscenseurV()->geometry().right());
  EXPECT_EQ(panneau.height(), boite->height() + 2);

  // "e" matches Nîmes directly and Orléans and Évry through their "é"; Lyon has none, so row 1
  // goes.
  Taper(u"e"_s);
  EXPECT_EQ(LignesMontrees(), (std::vector<int32_t>{2, 3, 4}));
  // Upper case without the accent still finds Évry.
  Taper(u"EVRY"_s);
  EXPECT_EQ(LignesMontrees(), (std::vector<int32_t>{4}));
  Taper(u"zzz"_s);
  EXPECT_TRUE(LignesMontrees().empty());
  // An empty text lifts the filter, and the rows come back at their former places.
  Taper(QString());
  EXPECT_EQ(LignesMontrees(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(FListe.PanneauRecherche()->geometry(), panneau);

  // The layout changing under an open search keeps it open, its box and its filter.
  Taper(u"lyon"_s);
  FListe.SetScrollBars(TScrollStyle::ssVertical);
  FListe.resize(500, 300);
  EXPECT_TRUE(FListe.RechercheVisible());
  // Comparing pointers proves the box was kept, not rebuilt with the same text.
  EXPECT_EQ(FListe.BoiteRecherche(), boite);
  EXPECT_EQ(LignesMontrees(), std::vector<int32_t>{1});
  EXPECT_EQ(FListe.PanneauRecherche()->geometry().right(), FListe.AscenseurV()->geometry().right());
}

TEST_F(QzSkinListeRecherche, UneCorrespondanceDansUnArbreMontreSesAncetres) {
  // The second numbers are parent positions: Lyon points to France, which points to Europe. Just
  // Lyon matches, but hiding its parents would leave it without its branch, so those three rows
  // stay and the Asie branch goes.
  Remplir(true, {{u"Europe"_s, 0}, {u"France"_s, 1}, {u"Lyon"_s, 2}, {u"Asie"_s, 0}, {u"Japon"_s, 4}});
  ASSERT_EQ(FListe.RowCount(), 6);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  Taper(u"lyon"_s);
  // The rows in display order: Europe, France, Lyon, Asie, Japon.
  std::vector<int32_t> attendues;
  // The expected rows are found by name, so the test does not rely on fixed row numbers.
  for (const QString& nom : {u"Europe"_s, u"France"_s, u"Lyon"_s}) {
    for (int32_t r = 1; r < FListe.RowCount(); ++r) {
      uint32_t article = 0;
      TypeLigneRecherche ligne;
      if (FListe.Grille()->ArticleDeLigne(r, article) && FTable->Lire(article, ligne) && ligne.Nom == nom)
        attendues.push_back(r);
    }
  }
  // The rows were gathered name by name, while LignesMontrees gives them from top to bottom.
  std::sort(attendues.begin(), attendues.end());
  ASSERT_EQ(attendues.size(), 3u);
  EXPECT_EQ(LignesMontrees(), attendues);
}

TEST_F(QzSkinListeRecherche, EchapSansChoixRendLaSelectionDAvant) {
  Remplir(false, Villes);
  FListe.SetAvecBouton(TypeBoutonInterne::bCle, true);
  Selectionner({2});
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  EXPECT_FALSE(FListe.AscenseurV()->BoutonInterneExistant(TypeBoutonInterne::bCle)->isEnabled());
  // A text without a match empties the selection, so the {2} found after Escape can come just from
  // what was saved at opening.
  Taper(u"zzz"_s);
  EXPECT_TRUE(FListe.Grille()->FLignesSelectionnees.empty()) << "filtering clears the selection";
  QTest::keyClick(FListe.BoiteRecherche(), Qt::Key_Escape);
  EXPECT_FALSE(FListe.RechercheVisible());
  EXPECT_EQ(FListe.Grille()->FLignesSelectionnees, std::vector<int32_t>{2});
  EXPECT_EQ(LignesMontrees(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_TRUE(FListe.AscenseurV()->BoutonInterneExistant(TypeBoutonInterne::bCle)->isEnabled());
}

TEST_F(QzSkinListeRecherche, FermerApresUnChoixGardeLaLigneChoisie) {
  Remplir(false, Villes);
  // At this height the header and the four rows do not all fit, so showing row 4 requires
  // scrolling.
  FListe.resize(400, 90);
  Selectionner({1});
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  Taper(u"evry"_s);
  Selectionner({4});
  FListe.FermerRecherche(true);
  EXPECT_EQ(FListe.Grille()->FLignesSelectionnees, std::vector<int32_t>{4});
  const int32_t ligne = 4 + FListe.FixedRows() - 1;
  EXPECT_GT(FListe.Grille()->TopRow(), FListe.FixedRows()) << "the list scrolled";
  TTalmeoListe* grille = FListe.Grille();
  ASSERT_LE(grille->TopRow(), ligne);
  // Adds the header height and the heights from the top row down to the chosen one; a sum within
  // the grid's height means the row is wholly visible.
  int32_t bas = grille->GetRowHeights(0);
  for (int32_t r = grille->TopRow(); r <= ligne; ++r) bas += grille->GetRowHeights(r);
  EXPECT_LE(bas, grille->height()) << "the chosen row is in view";
}

TEST_F(QzSkinListeRecherche, CtrlFOuvreEtEchapDansLaGrilleFerme) {
  Remplir(false, Villes);
  FListe.SetAvecBouton(TypeBoutonInterne::bCle, true);
  QTest::keyClick(FListe.Grille(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(FListe.RechercheVisible()) << "a list without the search button offers no search";
  FListe.SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  QTest::keyClick(FListe.Grille(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(FListe.RechercheVisible());
  EXPECT_FALSE(FListe.AscenseurV()->BoutonInterneExistant(TypeBoutonInterne::bCle)->isEnabled())
      << "the bar is in its search state";
  // Opening again while open keeps the bar's saved state.
  QTest::keyClick(FListe.Grille(), Qt::Key_F, Qt::ControlModifier);
  QTest::keyClick(FListe.Grille(), Qt::Key_Escape);
  EXPECT_FALSE(FListe.RechercheVisible());
  // Had the second opening saved the bar again, it would have saved the button as disabled, and it
  // would still be disabled here.
  EXPECT_TRUE(FListe.AscenseurV()->BoutonInterneExistant(TypeBoutonInterne::bCle)->isEnabled());
}

// Escape in the grid reaches the screen's key event first, then closes the search giving the selection back.
TEST_F(QzSkinListeRecherche, EchapDansLaGrilleRendLaSelectionApresLEvenementDeTouche) {
  Remplir(false, Villes);
  std::vector<int> touches;
  // The handler leaves AKey unchanged, so the key goes on to the grid's own handling and closes
  // the search.
  FListe.OnKeyDown = [&](QObject*, int& AKey, Qt::KeyboardModifiers) { touches.push_back(AKey); };
  Selectionner({2});
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  Taper(u"zzz"_s);
  ASSERT_TRUE(FListe.Grille()->FLignesSelectionnees.empty());
  QTest::keyClick(FListe.Grille(), Qt::Key_Escape);
  EXPECT_FALSE(FListe.RechercheVisible());
  EXPECT_EQ(touches, std::vector<int>{Qt::Key_Escape});
  EXPECT_EQ(FListe.Grille()->FLignesSelectionnees, std::vector<int32_t>{2});
}

TEST_F(QzSkinListeRecherche, UneBoiteVideQuittePourAutreChoseQueLaGrilleSeFerme) {
  Remplir(false, Villes);
  // The panel is the parent and deletes this field with itself.
  auto* autre = new QLineEdit(&FListe);
  autre->setGeometry(0, 200, 50, 20);
  autre->show();
  FListe.activateWindow();
  // hasFocus is true just in an active window, so the focus steps below need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FListe));
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  ASSERT_TRUE(FListe.BoiteRecherche()->hasFocus());
  FListe.Grille()->setFocus();
  EXPECT_TRUE(FListe.RechercheVisible()) << "the grid may take the focus";
  FListe.BoiteRecherche()->setFocus();
  Taper(u"ly"_s);
  autre->setFocus();
  EXPECT_TRUE(FListe.RechercheVisible()) << "a box with text stays";
  FListe.BoiteRecherche()->setFocus();
  Taper(QString());
  autre->setFocus();
  EXPECT_FALSE(FListe.RechercheVisible());
}

// A press on the grid closes an empty search box and does nothing else; a box with a text stays.
TEST_F(QzSkinListeRecherche, UnAppuiDansLaGrilleFermeUneBoiteVide) {
  Remplir(false, Villes);
  Selectionner({1});
  TTalmeoListe* grille = FListe.Grille();
  const auto centre = [grille](int32_t ARow) {
    const TRect r = grille->CellRect(0, ARow);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  // Measured before the filter is set; the point is right again later because emptying the text
  // gives the rows their heights back.
  const QPoint troisieme = centre(3);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  // "o" keeps Lyon in row 1, so that row still has a height to click on.
  Taper(u"o"_s);
  QTest::mouseClick(grille, Qt::LeftButton, {}, centre(1));
  EXPECT_TRUE(FListe.RechercheVisible()) << "a box with a text stays";
  Taper(QString());
  QTest::mouseClick(grille, Qt::LeftButton, {}, troisieme);
  EXPECT_FALSE(FListe.RechercheVisible());
  EXPECT_EQ(grille->FLignesSelectionnees, std::vector<int32_t>{1}) << "the press selects nothing";
}

TEST_F(QzSkinListeRecherche, PendantLaRechercheLaLigneDeCreationRefuse) {
  Remplir(false, Villes);
  TOrqOptions options = FListe.OrqOptions();
  options.Inclure(TOrqOption::AvecCreation);
  FListe.SetOrqOptions(options);
  // Row 0 is the header and row 1 the creation row, so the four data rows run from 2 to 5.
  FListe.SetFixedRows(2);
  FListe.SetRowCount(2 + 4);
  const TListCoord creation{0, 1};
  EXPECT_TRUE(FListe.SurRequeteCreation(creation));
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  EXPECT_FALSE(FListe.SurRequeteCreation(creation));
  EXPECT_FALSE(FListe.Grille()->PeutCreer(creation));
  // The items start at the creation row's line and carry the grid rows.
  Taper(u"lyon"_s);
  std::vector<int32_t> montrees;
  // Starts at 2 to pass over both fixed rows; Lyon, the first data row, is therefore grid row 2.
  for (int32_t r = 2; r < FListe.RowCount(); ++r)
    if (FListe.Grille()->GetRowHeights(r) > 0) montrees.push_back(r);
  EXPECT_EQ(montrees, std::vector<int32_t>{2});
  FListe.FermerRecherche(false);
  EXPECT_TRUE(FListe.SurRequeteCreation(creation));
}

// A sort of a list filtered by row runs the search again, keeping the typed text and the caret.
TEST_F(QzSkinListeRecherche, UnTriRelanceLaRechercheEnGardantLeTexte) {
  Remplir(false, Villes);
  // 1 is the column number that ComparerColonneType accepts; another number would leave the order
  // to something else.
  FColonne->Numero = 1;
  FColonne->Nom = u"Nom"_s;
  FListe.FColonnesOrdonnees = {FColonne.get()};
  FListe.SetNombreTris(1);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  Taper(u"ly"_s);
  // QLineEdit::setText moves the caret to the end, so a caret still at 1 shows that the sort did
  // not put it back at 2.
  FListe.BoiteRecherche()->setCursorPosition(1);
  FListe.ChangerTri(FListe.CurseurTri(1), 1, 1);
  EXPECT_EQ(FListe.BoiteRecherche()->text(), u"ly"_s);
  EXPECT_EQ(FListe.BoiteRecherche()->cursorPosition(), 1);
  EXPECT_EQ(NomsMontres(), QStringList{u"Lyon"_s});
}

// The filter keeps the rows it found, not their places: a sort moves them, they still show, the others not.
TEST_F(QzSkinListeRecherche, UnTriGardeLesLignesTrouvees) {
  Remplir(false, Villes);
  FColonne->Numero = 1;
  FColonne->Nom = u"Nom"_s;
  FListe.FColonnesOrdonnees = {FColonne.get()};
  FListe.SetNombreTris(1);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  Taper(u"o"_s);
  EXPECT_EQ(NomsMontres(), (QStringList{u"Lyon"_s, u"Orléans"_s}));
  // Descending order is Évry, Orléans, Nîmes, Lyon, since "É" comes after the plain letters. The
  // matches move from rows 1 and 3 to rows 2 and 4; a filter that kept places would show Évry and
  // Nîmes.
  FListe.ChangerTri(FListe.CurseurTri(1), 1, -1);
  EXPECT_EQ(NomsMontres(), (QStringList{u"Orléans"_s, u"Lyon"_s}));
  FListe.ChangerTri(FListe.CurseurTri(1), 1, 1);
  EXPECT_EQ(NomsMontres(), (QStringList{u"Lyon"_s, u"Orléans"_s}));
  EXPECT_TRUE(FListe.RechercheVisible());
  EXPECT_EQ(FListe.BoiteRecherche()->text(), u"o"_s);
}

// Rows added or the table refilled under an open search: the search stays and runs again on the new rows.
TEST_F(QzSkinListeRecherche, UneActualisationRelanceLaRecherche) {
  Remplir(false, Villes);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  Taper(u"lyon"_s);
  ASSERT_EQ(NomsMontres(), QStringList{u"Lyon"_s});
  FTable->Ajout(u"Lyonnais"_s);
  FTable->RecalculerVisibilite();
  FTable->RecalculerTri();
  FListe.SetRowCount(1 + FTable->NombreLignesAffichees());
  // Lets work the list has put off until the event loop run before the checks.
  QApplication::processEvents();
  EXPECT_TRUE(FListe.RechercheVisible());
  EXPECT_EQ(FListe.BoiteRecherche()->text(), u"lyon"_s);
  EXPECT_EQ(NomsMontres(), (QStringList{u"Lyon"_s, u"Lyonnais"_s}));
  // Emptied and filled again: the articles are new ones.
  FTable->Vider();
  FTable->Ajout(u"Nancy"_s);
  // Lyon is now the second row, so a filter still holding the old row or article would not show
  // it.
  FTable->Ajout(u"Lyon"_s);
  FTable->RecalculerVisibilite();
  FTable->RecalculerTri();
  FListe.SetRowCount(1 + FTable->NombreLignesAffichees());
  QApplication::processEvents();
  EXPECT_TRUE(FListe.RechercheVisible());
  EXPECT_EQ(NomsMontres(), QStringList{u"Lyon"_s});
}

// A filter that empties the selection paints the rows it keeps: never the former rows at the new heights.
TEST_F(QzSkinListeRecherche, ChaquePeintureDUnFiltreMontreSesLignes) {
  Remplir(false, Villes);
  ASSERT_TRUE(FListe.OuvrirRechercheLignes());
  // Paints left over from opening are done before the counting starts.
  QApplication::processEvents();
  Selectionner({1, 2});
  std::vector<size_t> lignesPeintes;
  FListe.Grille()->OnPaintStage = [&](TTalmeoListe*, int32_t AEtape, bool&) {
    // Notes how many rows have a height while the paint is under way; for "evry" the count must be
    // 1, and a 4 would mean a paint with the old heights.
    if (AEtape == 1) lignesPeintes.push_back(LignesMontrees().size());
  };
  const int32_t peinturesAvant = FListe.Grille()->NombrePeintures();
  Taper(u"evry"_s);
  QApplication::processEvents();
  // The handler refers to a local vector, while the list lives on until the fixture is destroyed.
  FListe.Grille()->OnPaintStage = nullptr;
  EXPECT_TRUE(FListe.Grille()->FLignesSelectionnees.empty());
  ASSERT_FALSE(lignesPeintes.empty());
  for (size_t n : lignesPeintes) EXPECT_EQ(n, 1u);
  // Applying the filter and emptying the selection may cost one paint each, not more.
  EXPECT_LE(FListe.Grille()->NombrePeintures() - peinturesAvant, 2);
}

}  // namespace TestQzSkinListeRechercheNs
