// Grouping levels of the grid: expanding by row, all rows and down to a level with the selection following its
// articles; the geometry of the expand arrow and level buttons; the colours of levels and totals.
#include "Dessin/Canevas.h"
#include "Dessin/DessinCanevas.h"
#include "Dessin/JeuxCouleurs.h"
#include "GrilleSelectionEssai.h"
#include "Listes/QzSkinListe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace GrilleSelectionEssaiNs;

namespace {

// Sets up two branches of three levels, a over a1 over a11 and b over b1 over b11, all expanded at
// the start. With the one fixed row, data row n shows the nth displayed article: rows 1 to 6 are
// a, a1, a11, b, b1, b11, and RowCount is one more than the number of displayed articles.
class TalmeoListeNiveaux : public FixtureGrilleSelection {
 protected:
  // Each Ajout returns the article number that the next call takes as its parent, so a parent is
  // added before its children; 0 as parent means the top level. The grid is linked last, once the
  // table holds its tree.
  void SetUp() override {
    FixtureGrilleSelection::SetUp();
    Proprietaire.Niveaux = 3;
    A = Table.Ajout(u"a"_s, 1, 0, true);
    A1 = Table.Ajout(u"a1"_s, 2, A, true);
    A11 = Table.Ajout(u"a11"_s, 3, A1);
    B = Table.Ajout(u"b"_s, 4, 0, true);
    B1 = Table.Ajout(u"b1"_s, 5, B, true);
    B11 = Table.Ajout(u"b11"_s, 6, B1);
    Table.SetAvecArborescence(true);
    Interfaceur = LierTableGrille(*Grille, Table);
  }
  // The grid is inherited while the table belongs to this class, and C++ destroys the members of a
  // derived class first. Detaching here keeps the grid from holding a link to a table that is
  // gone.
  void TearDown() override {
    Grille->SetInterfaceur(nullptr);
    FixtureGrilleSelection::TearDown();
  }
  // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value: on
  // failure the test is marked failed but goes on with a default cumul.
  TypeInfoCumul Cumul(uint32_t AArticle) {
    TypeInfoCumul cumul;
    EXPECT_TRUE(Grille->InfosCumulDeployables(AArticle, cumul));
    return cumul;
  }

  TTableTroisNiveaux Table;
  IPtr<IInterfaceurListe> Interfaceur;
  uint32_t A = 0, A1 = 0, A11 = 0, B = 0, B1 = 0, B11 = 0;
};

// Level n leaves n levels visible in each branch: 2 articles at level 1, 4 at level 2, 6 at level
// 3. The row count follows with its fixed row: 3, 5, then 7.
TEST_F(TalmeoListeNiveaux, DeployerNiveauMontreLesNiveauxJusquAuNiveauDemande) {
  ASSERT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, A11, B, B1, B11}));
  Grille->DeployerNiveau(1);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B})) << "level 1 collapses everything";
  EXPECT_EQ(Grille->RowCount(), 3);
  Grille->DeployerNiveau(2);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, B, B1})) << "level 2 expands the top level only";
  EXPECT_EQ(Grille->RowCount(), 5);
  EXPECT_EQ(Grille->DeployerNiveau(3), 1) << "the deepest level expands everything";
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, A11, B, B1, B11}));
  EXPECT_EQ(Grille->RowCount(), 7);
}

TEST_F(TalmeoListeNiveaux, DeployerNiveauRendLaSelectionASesArticles) {
  // Row 5 is b1 while everything is expanded. At level 2 a11 and b11 go, so b1 moves up to row 4
  // and row 5 no longer exists; a selection kept by row number would be lost.
  Grille->SetLignesSelectionnees({5});  // b1
  Grille->DeployerNiveau(2);
  ASSERT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, B, B1}));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{4})) << "b1 stays selected at its new row, not row 5's article";
}

TEST_F(TalmeoListeNiveaux, ReplierUneLigneOteSesFilsDeLaSelection) {
  Grille->SetLignesSelectionnees({3, 4});  // a11 and b
  ASSERT_EQ(Lignes(), (std::vector<int32_t>{3, 4}));
  // Collapsing a hides a1 and a11, two rows above b, so b moves from row 4 to row 2 while a11
  // drops out of the selection.
  EXPECT_TRUE(Grille->DeployerLigne(Cumul(A), false));
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B, B1, B11}));
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2})) << "the hidden child leaves, b keeps its selection at row 2";
  // The owner hears of one change, with false for a collapse. The call that follows asks for a
  // state b already has, so it returns false.
  EXPECT_EQ(Proprietaire.Deploiements, (std::vector<bool>{false}));
  EXPECT_FALSE(Grille->DeployerLigne(Cumul(B), true)) << "already expanded";
}

// The miss is tested before the hit, because the hit collapses the row and would hide what a wrong
// reaction to the miss had done.
TEST_F(TalmeoListeNiveaux, UnClicSurLaFlecheReplieLaLigne) {
  Grille->show();
  Grille->MettreAJourDrawInfo();
  const TRect ligne = Grille->CellRect(1, 1);
  const int32_t y = (ligne.Top + ligne.Bottom) / 2;
  // Twenty pixels past the start of the text is still on row a, but clear of its arrow.
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, QPoint(Grille->DecalageTexteCumul(Cumul(A)) + 20, y));
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, A11, B, B1, B11})) << "beside the arrow: nothing";
  // One pixel inside the left edge of the arrow, which belongs to the arrow itself.
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, QPoint(Grille->PositionBoutonNiveau(Cumul(A), true) + 1, y));
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B, B1, B11}));
}

// A double click beside the arrow of a grouping row expands or collapses it too; a single one does not.
TEST_F(TalmeoListeNiveaux, UnDoubleClicAcoteDeLaFlecheDeploieLaLigne) {
  Grille->show();
  Grille->MettreAJourDrawInfo();
  const TRect ligne = Grille->CellRect(1, 1);
  // The point is computed once and serves the three gestures: a stays at row 1 whether its
  // children show or not.
  const QPoint acote(Grille->DecalageTexteCumul(Cumul(A)) + 20, (ligne.Top + ligne.Bottom) / 2);
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, acote);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B, B1, B11}));
  QTest::mouseDClick(Grille.get(), Qt::LeftButton, {}, acote);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, A11, B, B1, B11}));
  // The row is expanded again by now, so a single click that acted by mistake would show as a
  // collapse.
  QTest::mouseClick(Grille.get(), Qt::LeftButton, {}, acote);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, A1, A11, B, B1, B11}));
}

TEST_F(TalmeoListeNiveaux, RienNeSeDeploiePendantLaRecherche) {
  // Collapsed before the search begins, since the point of the test is that no expansion works
  // afterwards.
  Grille->DeployerNiveau(1);
  Proprietaire.Recherche = true;
  // The three ways to expand are tried in turn: one row, all rows, and down to a level. The first
  // answers false and the last 0, where a level change that took effect answered 1 in the earlier
  // test.
  EXPECT_FALSE(Grille->DeployerLigne(Cumul(A), true));
  Grille->ToutDeployerLignes(true);
  EXPECT_EQ(Grille->DeployerNiveau(2), 0);
  EXPECT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B}));
}

// Grouping rows that refuse the selection: the keyboard brings them into view without selecting them.
class TTableGroupesNonSelectionnables : public TTableTroisNiveaux {
 public:
  // The base fills the infos first and the option is removed afterwards, so grouping rows keep
  // their other options and lose just the selection.
  void RemplirInfosCumulType(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeLigneSelection& A) override {
    TTableTroisNiveaux::RemplirInfosCumulType(AInfos, ANumero, A);
    AInfos.OptionsCumul.Exclure(TypeOptionCumul::ocSelectionnable);
  }
};

// Gives a grouping row a at row 1, its ordinary child a1 at row 2 and a grouping row b at row 3,
// so that moving down from a1 lands on a row that refuses the selection.
class TalmeoListeGroupesNonSelectionnables : public FixtureGrilleSelection {
 protected:
  void SetUp() override {
    FixtureGrilleSelection::SetUp();
    Proprietaire.Niveaux = 3;
    const uint32_t a = Table.Ajout(u"a"_s, 1, 0, true);
    Table.Ajout(u"a1"_s, 2, a);
    Table.Ajout(u"b"_s, 3, 0, true);
    Table.SetAvecArborescence(true);
    Interfaceur = LierTableGrille(*Grille, Table);
  }
  void TearDown() override {
    Grille->SetInterfaceur(nullptr);
    FixtureGrilleSelection::TearDown();
  }
  TTableGroupesNonSelectionnables Table;
  IPtr<IInterfaceurListe> Interfaceur;
};

TEST_F(TalmeoListeGroupesNonSelectionnables, LaFlecheBasNeSelectionnePasUnGroupe) {
  Grille->show();
  Grille->SetLignesSelectionnees({2});  // a1, an ordinary row
  ASSERT_EQ(Lignes(), (std::vector<int32_t>{2}));
  // The keyboard moves from the current cell, not from the selection, so the current cell is put
  // on a1 too. Coordinates are column then row: FixedRows() + 1 is row 2.
  Grille->SetCurrent(2, Grille->FixedRows() + 1);
  QTest::keyClick(Grille.get(), Qt::Key_Down);
  EXPECT_EQ(Lignes(), (std::vector<int32_t>{2})) << "row b groups rows and refuses the selection";
  EXPECT_FALSE(Grille->PeutSelectionner({2, Grille->FixedRows() + 2}, true));
  EXPECT_TRUE(Grille->PeutSelectionner({2, Grille->FixedRows() + 1}, true));
}

// ---- Geometry

TEST_F(TalmeoListeNiveaux, GeometrieDeLaFlecheEtDesBoutons) {
  // The multiplication comes before the integer division: a box of 16 gives an arrow of 10, and 9
  // in the other form, which is one pixel less.
  const int32_t boite = Grille->TailleBoiteDeploiement();
  EXPECT_EQ(Grille->TailleFleche(false), boite * 2 / 3);
  EXPECT_EQ(Grille->TailleFleche(true), boite * 2 / 3 - 1);

  TypeInfoCumul titre;
  titre.CreateLevel(false, 2, 3, TypeDessinCumul::dcTitre);
  // Level 2 is indented by two steps after the cell margin; title and line rows share this start.
  const int32_t indente = Grille->MargeCellule() + 2 * Grille->PasRetraitNiveau();
  EXPECT_EQ(Grille->DecalageTexteCumul(titre), indente) << "a title row has no arrow";
  QImage image = ImageBlanche(200, 20);
  TCanvasPeintre canevas(image);
  // A title row returns a rectangle of zero width, so nothing is reserved for an arrow.
  EXPECT_EQ(Grille->DessinerFlecheDeploiement(canevas, 0, TRect(0, 0, 200, 20), titre, 0, false).Width(), 0);

  TypeInfoCumul ligne;
  ligne.CreateLevel(false, 2, 3, TypeDessinCumul::dcLigne);
  // On a line row the arrow takes the indent and the text moves right by the arrow's width and one
  // margin. The arrow's left edge counts as a hit, the pixel before it does not.
  EXPECT_EQ(Grille->PositionBoutonNiveau(ligne, true), indente);
  EXPECT_EQ(Grille->DecalageTexteCumul(ligne), indente + Grille->TailleFleche(false) + Grille->MargeCellule());
  EXPECT_TRUE(Grille->SurFlecheDeploiement(ligne, indente));
  EXPECT_FALSE(Grille->SurFlecheDeploiement(ligne, indente - 1));

  TypeInfoCumul cellule;
  // For a level shown in cells the button moves by whole columns instead of indent steps: level 3
  // comes after columns 0 and 1 with their lines. With a line of 1 pixel that is the margin plus
  // 122.
  cellule.CreateLevel(false, 3, 3, TypeDessinCumul::dcCellule);
  Grille->SetColWidths(0, 50);
  Grille->SetColWidths(1, 70);
  const int32_t trait = Grille->ListLineWidth();
  EXPECT_EQ(Grille->PositionBoutonNiveau(cellule, true), Grille->MargeCellule() + 50 + trait + 70 + trait);

  ligne.BoutonsCumul = {TypeBoutonCumul::bcPlus, TypeBoutonCumul::bcPlus};
  // Buttons follow the text start from left to right, each separated from the next by Echelle3()
  // pixels. The gap belongs to neither button, so a point there answers -1.
  const int32_t x0 = Grille->XBoutonCumul(ligne, 0), x1 = Grille->XBoutonCumul(ligne, 1);
  EXPECT_EQ(x0, Grille->DecalageTexteCumul(ligne));
  EXPECT_EQ(x1, x0 + Grille->LargeurBoutonCumul() + Grille->Echelle3());
  EXPECT_EQ(Grille->BoutonCumulSousX(ligne, x0), 0);
  EXPECT_EQ(Grille->BoutonCumulSousX(ligne, x1), 1);
  EXPECT_EQ(Grille->BoutonCumulSousX(ligne, x1 - 1), -1) << "the gap between two buttons";
  EXPECT_EQ(TTalmeoListe::GlypheBoutonCumul(TypeBoutonCumul::bcPlus), 0xF067u);
}

TEST_F(TalmeoListeNiveaux, LaFlecheReplieePointeADroite) {
  TypeInfoCumul ligne;
  ligne.CreateLevel(false, 1, 3, TypeDessinCumul::dcLigne);
  ligne.OptionsCumul.Inclure(TypeOptionCumul::ocDeployable);
  QImage image = ImageBlanche(100, 30);
  {
    // The inner scope ends the canvas, and with it the painting, before the pixels of the image
    // are read.
    TCanvasPeintre canevas(image);
    Grille->DessinerFlecheDeploiement(canevas, A, TRect(0, 0, 100, 30), ligne, 0, false);
  }
  const int32_t x = Grille->PositionBoutonNiveau(ligne, true);
  const int32_t largeur = TailleFleche(Grille->TailleFleche(false), FlecheDroite).width();
  // The triangle's point is at the right, its base at the left: the left column is painted tall, the right short.
  int32_t hautGauche = 0, hautDroite = 0;
  // Counts the pixels that are not white, so softened edges count as painted too. The columns read
  // lie one pixel inside each end of the arrow.
  for (int32_t y = 0; y < 30; ++y) {
    hautGauche += Pixel(image, x + 1, y) != clWhite;
    hautDroite += Pixel(image, x + largeur - 2, y) != clWhite;
  }
  EXPECT_GT(hautGauche, hautDroite);
  // Without this check the comparison above would also pass if the right column missed the arrow
  // altogether.
  EXPECT_GT(hautDroite, 0);
}

// Led by the keyboard with no selection on it, the collapsed current row's arrow is drawn larger, in blue.
TEST_F(TalmeoListeNiveaux, LeClavierMarqueLaFlecheDeLaLigneCouranteNonChoisie) {
  Grille->DeployerNiveau(1);
  ASSERT_EQ(Table.Affichage(), (std::vector<uint32_t>{A, B}));
  Grille->show();
  Grille->activateWindow();
  // The arrow is marked for the keyboard, so the window must be active and hold the focus; the
  // wait stops the test where the platform does not grant it.
  QApplication::setActiveWindow(Grille.get());
  Grille->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Grille.get()));
  const TRect ligne = Grille->CellRect(0, 1);
  // Grabs a fresh picture at each call and counts the exact blue in the first 40 pixels of row 1,
  // where the arrow of a level 1 row lies.
  const auto bleus = [&] {
    const QImage image = Grille->grab().toImage();
    int32_t n = 0;
    for (int32_t y = ligne.Top; y < ligne.Bottom; ++y)
      for (int32_t x = ligne.Left; x < ligne.Left + 40; ++x) n += Pixel(image, x, y) == CouleurBleue(false);
    return n;
  };
  // Selecting and then clearing leaves row 1 current with nothing selected, the state in which the
  // mark may appear. No key has been pressed yet, so no blue is expected.
  Grille->SelectionnerLigneSeule({1, 1});
  Grille->ViderSelection();
  ASSERT_EQ(Grille->Current().Y, 1);
  EXPECT_EQ(bleus(), 0);
  QTest::keyClick(Grille.get(), Qt::Key_Left);  // a with no parent: the place stays
  ASSERT_TRUE(Grille->DeploiementClavier());
  ASSERT_EQ(Grille->Current().Y, 1);
  EXPECT_GT(bleus(), 0);
  Grille->SetLignesSelectionnees({1});
  EXPECT_EQ(bleus(), 0) << "a selected row shows the place itself";
}

// ---- Colours

TEST_F(TalmeoListeNiveaux, CouleursDesNiveauxSelonLeNombreDeNiveaux) {
  const TJeuxCouleurs jeu = JeuCouleursPredefini(u"Bleu"_s);
  Grille->AppliquerJeuCouleurs(jeu);
  const TListOrqDrawState aucun;
  struct Cas {
    int32_t niveau, niveauMax;
    TColor attendu;
  };
  // The number of levels decides how strong level 1 is, and each level below is a step lighter.
  // With 7 levels, level 2 is medium, 3 light, 4 the first grey and 6 the paler grey; with 3
  // levels level 1 starts at medium, and with 2 at light.
  for (const Cas& c : {Cas{1, 2, jeu.CouleurClaire}, Cas{1, 0, jeu.CouleurClaire}, Cas{1, 3, jeu.CouleurMoyen},
                       Cas{2, 4, jeu.CouleurClaire}, Cas{3, 5, CouleurRGB(0xD9DBDC)},
                       Cas{4, 5, CouleurRGB(0xE2E2E2)}, Cas{1, 6, jeu.CouleurFoncee}, Cas{2, 7, jeu.CouleurMoyen},
                       Cas{3, 7, jeu.CouleurClaire}, Cas{4, 7, CouleurRGB(0xD9DBDC)},
                       Cas{6, 7, CouleurRGB(0xE2E2E2)}})
    EXPECT_EQ(Grille->CouleurFondNiveau(aucun, c.niveau, c.niveauMax), c.attendu) << c.niveau << "/" << c.niveauMax;
  TListOrqDrawState nonEditable;
  nonEditable.Inclure(TOrqDrawState::gdNotEditable);
  EXPECT_EQ(Grille->CouleurFondNiveau(aucun, 3, 3), Grille->CouleurFondCellule(nonEditable))
      << "the deepest level looks like an ordinary not-editable row";
  TListOrqDrawState choisi;
  // The selection wins over the level: a selected level 1 row takes the selection's background and
  // text colours.
  choisi.Inclure(TOrqDrawState::gdSelected);
  EXPECT_EQ(Grille->CouleurFondNiveau(choisi, 1, 3), Grille->CouleurSelection());
  EXPECT_EQ(Grille->CouleurTexteNiveau(choisi, 1, 3), clHighlightText);
  // The fixture's owner declares 3 levels, so -1 must give the same medium colour as the case 1/3
  // above.
  EXPECT_EQ(Grille->CouleurFondNiveau(aucun, 1, -1), jeu.CouleurMoyen) << "-1: the list's own number of levels";
}

TEST_F(TalmeoListeNiveaux, CouleursDesTotaux) {
  struct Cas {
    TypeTotalStyle style;
    // No value stands for a row with neither alternate state.
    std::optional<TOrqDrawState> etat;
    TColor fond, texte;
  };
  const auto dark = TypeTotalStyle::tsDarkTotal, light = TypeTotalStyle::tsLightTotal;
  const auto a1 = TOrqDrawState::gdAlternate1, a2 = TOrqDrawState::gdAlternate2;
  // Totals keep the same colours in both themes, so one table of cases serves the light and the
  // dark pass.
  for (const bool sombre : {false, true}) {
    Theme(sombre);
    for (const Cas& c : {Cas{dark, {}, CouleurRGB(0x6B6E77), clWhite}, Cas{dark, a1, CouleurRGB(0x4B4B4B), clWhite},
                         Cas{dark, a2, CouleurRGB(0x6B6E77), clWhite}, Cas{light, {}, CouleurRGB(0xE2E2E2), clBlack},
                         Cas{light, a1, CouleurRGB(0xE2E2E2), clBlack},
                         Cas{light, a2, CouleurRGB(0xEDEDED), clBlack}}) {
      TListOrqDrawState etats;
      if (c.etat) etats.Inclure(*c.etat);
      TColor fond = 0, texte = 0;
      Grille->CouleursTotal(fond, texte, etats, c.style);
      EXPECT_EQ(fond, c.fond);
      EXPECT_EQ(texte, c.texte);
    }
  }
  // Puts the light theme back after the dark pass.
  Theme(false);
}

}  // namespace

namespace {

// The level buttons and the expand-all button of the panel's bar reach the grid.
TEST(QzSkinListeNiveaux, LesBoutonsDeNiveauxDeploientLaGrille) {
  TTableTroisNiveaux table;
  const uint32_t a = table.Ajout(u"a"_s, 1, 0, true), a1 = table.Ajout(u"a1"_s, 2, a, true);
  table.Ajout(u"a11"_s, 3, a1);
  table.SetAvecArborescence(true);
  // The visibility is computed before the panel receives the table, so its grid starts from an
  // up-to-date list of rows.
  table.RecalculerVisibilite();
  TQzSkinListe liste;
  liste.SetNombreNiveaux(3);
  liste.SetInterfaceur(table.Interfaceur());
  std::vector<bool> deploiements;
  liste.SurDeploiement = [&](QObject*, bool ADeployer) { deploiements.push_back(ADeployer); };
  // Both members are callables that may be empty; calling an empty one would fail, so their
  // presence is asserted first.
  ASSERT_TRUE(liste.DeployerNiveau && liste.ToutDeployerLignes);
  // The table is one single branch, so levels 1, 2 and 3 show exactly 1, 2 and 3 rows.
  liste.DeployerNiveau(1);
  EXPECT_EQ(table.NombreLignesAffichees(), 1);
  EXPECT_EQ(liste.Grille()->RowCount(), liste.FixedRows() + 1);
  liste.DeployerNiveau(2);
  EXPECT_EQ(table.NombreLignesAffichees(), 2);
  liste.ToutDeployerLignes(true);
  EXPECT_EQ(table.NombreLignesAffichees(), 3);
  EXPECT_EQ(liste.Grille()->RowCount(), liste.FixedRows() + 3);
  EXPECT_FALSE(deploiements.empty());
  // The number of events is left open; what counts is that the last one reports an expansion.
  EXPECT_TRUE(deploiements.back());
  liste.SetInterfaceur(nullptr);
}

}  // namespace
