/*
 * Checks how the grid keeps its columns consistent: numbers, display order, visibility, widths,
 * groups, title buttons, saved settings and painting. The main fixture builds a grid over a
 * recording owner at a fixed 96 ppi; a test adds columns, acts through the grid, then compares
 * name lists, widths and the owner's journal. Three views of the same columns matter throughout:
 * creation order, which gives the numbers starting at 1, display order, which includes hidden
 * columns, and the shown columns, which the grid indexes from 0. Saving goes through a recorder
 * that turns calls into text lines, so the order of the writes is checked as well as their values.
 */
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TalmeoListeControles.h"
#include "Listes/I_PersistanceColonnesQzSkinListe.h"
#include "Listes/TableAffListe.h"
#include "Listes/TableElargissementsColonnes.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace TestTalmeoListeColonnesNs {

// Stands in for the grid's owner and keeps a trace of what the grid tells it. Resizes and moves go
// to the journal as text because their arguments matter; the other two notifications are just
// counted.
class TProprietaireColonnes : public TProprietaireTalmeoListe {
 public:
  void SurTailleColonneChangee(int32_t ANumero) override { Journal.append(u"taille %1"_s.arg(ANumero)); }
  void ColWidthsChanged() override { ++LargeursChangees; }
  void ColumnMoved(int32_t AFrom, int32_t ATo) override { Journal.append(u"deplacee %1 %2"_s.arg(AFrom).arg(ATo)); }
  void RafraichirCurseursTri() override { ++CurseursTri; }
  QStringList Journal;
  int32_t LargeursChangees = 0, CurseursTri = 0;
};

// A column 50 pixels wide by default at 96 ppi, whose cells have a background of their own.
class TColonneEssai : public TAbstractInfoColonneBase {
 public:
  // The width follows the current screen resolution, so the literal 50 expected by the tests holds
  // because the fixture sets 96 ppi first.
  int32_t GetLargeurDefaultAuDPI() const override { return ScaleSelonPPI(50, PPIEcran()); }
  // The background comes from Fond, so a single pixel of a painted cell is enough to tell which
  // column was drawn there.
  bool GetInfosCell(uint32_t, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    AInfos.CreateStd(QString(), TAlignment::taLeftJustify, QString());
    AInfos.SetCustomBkgColor(Fond);
    return true;
  }
  TColor Fond = CouleurRGB(0x808080);
};

// The article of a data row is its number: no display table is needed.
class TGrilleColonnes : public TTalmeoListe {
 public:
  using TTalmeoListe::TTalmeoListe;
  bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle) const override {
    // With one fixed row and six rows in all, rows 1 to 5 give articles 1 to 5. Row 0 is a title
    // and row 6 is past the end: both put 0 in AArticle and return false.
    AArticle = ARow >= FixedRows() && ARow < RowCount() ? static_cast<uint32_t>(ARow - FixedRows() + 1) : 0;
    return AArticle != 0;
  }
};

class TalmeoListeColonnes : public FixtureDessin {
 protected:
  // The resolution is set before the grid exists, since default widths depend on it and are taken
  // when columns are added.
  void SetUp() override {
    FixtureDessin::SetUp();
    DefinirPPIEcran(96);
    Grille = std::make_unique<TGrilleColonnes>(&Proprietaire);
    Grille->SetRowCount(6);
  }
  // The grid goes first, while the resolution it was built with and the base fixture are still in
  // place.
  void TearDown() override {
    Grille.reset();
    DefinirPPIEcran(0);
    FixtureDessin::TearDown();
  }
  // Name and authorisation are set before the column is added, because an unauthorised column is
  // kept off the display. The returned pointer lets a test change the column once the grid has it.
  TColonneEssai* Ajouter(const QString& ANom) {
    auto* colonne = Creer<TColonneEssai>();
    colonne->Nom = ANom;
    colonne->Autorisee = true;
    Grille->AjouterColonne(colonne);
    return colonne;
  }
  void AjouterNoms(const QStringList& ANoms) {
    for (const QString& nom : ANoms) Ajouter(nom);
  }
  // Keeps the order of the table and repeats duplicate names, so comparing two lists checks order
  // and content together.
  static QStringList Noms(const TTableInfoColonne& ATable) {
    QStringList noms;
    for (const TAbstractInfoColonneBase* colonne : ATable) noms.append(colonne->Nom);
    return noms;
  }
  // Hidden columns are missing here but present in Ordonnees(). Comparing the two separates a
  // column that was hidden from one that was moved.
  QStringList Affichees() const { return Noms(Grille->FColonnesAffichees); }
  QStringList Ordonnees() const { return Noms(Grille->ColonnesOrdonnees()); }

  // Declared before the grid, hence destroyed after it: the grid holds a pointer to this owner.
  TProprietaireColonnes Proprietaire;
  std::unique_ptr<TTalmeoListe> Grille;
};

TEST_F(TalmeoListeColonnes, AjouterNumeroteEtDimensionne) {
  auto* lue = Creer<TColonneEssai>();
  lue->Nom = u"B"_s;
  // The width is set and then marked as read from the saved settings. The mark is what makes
  // adding the column keep 33 instead of replacing it with the default of 50.
  lue->Largeur = 33;
  lue->SetLargeurLuePersistance();
  Ajouter(u"A"_s);
  // The result is the column's number, counted from 1 in creation order. GetLargeurColonne takes
  // that number, while GetColWidths takes a grid index from 0, so column 2 is read back below as
  // grid column 1.
  EXPECT_EQ(Grille->AjouterColonne(lue), 2);
  Ajouter(u"C"_s);

  EXPECT_EQ(Grille->NombreColonnes(), 3);
  EXPECT_EQ(Grille->ColCount(), 3);
  EXPECT_EQ(Grille->OrdreSaisie(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Grille->GetNumeroColonne(u"C"_s), 3);
  // The saved width stays; the others take their default; the grid shows the columns' widths.
  EXPECT_EQ(Grille->GetLargeurColonne(1), 50);
  EXPECT_EQ(Grille->GetLargeurColonne(2), 33);
  EXPECT_EQ(Grille->GetColWidths(0), 50);
  EXPECT_EQ(Grille->GetColWidths(1), 33);
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST_F(TalmeoListeColonnes, DeplacerMasquerEtMontrer) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  // Positions count from 1: C goes from third to first, giving C, A, B. The numbers do not follow
  // the move: A stays 1, B stays 2 and C stays 3.
  Grille->DeplacerColonne(u"C"_s, 1);
  EXPECT_EQ(Ordonnees(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
  Grille->SetColonneVisibleNom(u"B"_s, false);
  EXPECT_EQ(Affichees(), (QStringList{u"C"_s, u"A"_s}));
  EXPECT_EQ(Grille->ColCount(), 2);
  // B, number 2, exists but is hidden, so its visible rank is 0; number 9 does not exist and gives
  // -1. C, number 3, is now the first one shown. GetRangColonne ignores visibility and still finds
  // B third in the display order.
  EXPECT_EQ(Grille->GetRangVisibleColonne(2), 0);
  EXPECT_EQ(Grille->GetRangVisibleColonne(9), -1);
  EXPECT_EQ(Grille->GetRangVisibleColonne(3), 1);
  EXPECT_EQ(Grille->GetRangColonne(2), 3);

  // Beyond the count: last; position 0 or an unknown name: nothing.
  Grille->DeplacerColonne(u"C"_s, 99);
  EXPECT_EQ(Ordonnees(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
  Grille->DeplacerColonne(u"C"_s, 0);
  Grille->DeplacerColonne(u"Z"_s, 1);
  EXPECT_EQ(Ordonnees(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s, u"C"_s}));

  // Shown again, a column comes back at its place, not at the end.
  Grille->SetColonneVisible(2, true);
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
  EXPECT_EQ(Grille->ColCount(), 3);
  EXPECT_EQ(Grille->GetNomColonne(2), u"B"_s);
  EXPECT_EQ(Grille->GetNomColonne(4), QString());
  EXPECT_EQ(Grille->GetNumeroColonneVisible(3), 3);
  // Positions in the display order start at 1, so 0 is out of range and gives -1, not the first
  // column.
  EXPECT_EQ(Grille->GetNumeroColonneOrdonnee(0), -1);
}

TEST_F(TalmeoListeColonnes, VisibiliteRefusee) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  TAbstractInfoColonneBase* b = Grille->GetInfoColonneParNom(u"B"_s);
  TAbstractInfoColonneBase* c = Grille->GetInfoColonneParNom(u"C"_s);
  Grille->SetColonneVisible(2, false);
  // One hiding, one refresh. The refused showing that follows adds none, which is why the count is
  // just 2 after the second hiding.
  EXPECT_EQ(Proprietaire.CurseursTri, 1);
  b->Autorisee = false;
  Grille->SetColonneVisible(2, true);
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s, u"C"_s}));

  // A column marked ToujoursVisible cannot be hidden: C stays on screen although the call asks for
  // the opposite.
  c->ToujoursVisible = true;
  Grille->SetColonneVisible(3, false);
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s, u"C"_s}));
  // Even refused, a hiding refreshes the sort cursors.
  EXPECT_EQ(Proprietaire.CurseursTri, 2);

  // An unauthorised column leaves the screen at the next rebuild.
  Grille->SetColonneVisible(2, true);
  // Clearing Autorisee on the column does not touch the grid by itself. The move of C is what
  // rebuilds the display, and both A and B, now unauthorised, are left out of it.
  Grille->GetInfoColonneParNom(u"A"_s)->Autorisee = false;
  Grille->DeplacerColonne(u"C"_s, 1);
  EXPECT_EQ(Affichees(), (QStringList{u"C"_s}));
}

TEST_F(TalmeoListeColonnes, RestaurerUnOrdre) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  // Two numbers with a single flag: the lists do not pair up and the order stays as it was.
  Grille->RestaurerOrdreColonnes({3, 1}, {true});
  EXPECT_EQ(Ordonnees(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
  // Numbers and flags are read in pairs. 9 matches no column and is skipped together with its
  // flag, so 3, 1, 2 gives C, A, B, and the false paired with 1 hides A.
  Grille->RestaurerOrdreColonnes({3, 9, 1, 2}, {true, true, false, true});
  EXPECT_EQ(Ordonnees(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
  EXPECT_EQ(Affichees(), (QStringList{u"C"_s, u"B"_s}));
  EXPECT_EQ(Grille->ColCount(), 2);
}

TEST_F(TalmeoListeColonnes, TablesParPositionEtParNom) {
  // Two columns may share a name, since the number is what identifies a column. Here the name A
  // belongs to numbers 1 and 3, and a search by name can reach just the first.
  AjouterNoms({u"A"_s, u"B"_s, u"A"_s});
  const TTableInfoColonne& table = Grille->ColonnesCreation();
  EXPECT_EQ(table.ParPosition(0), nullptr);
  EXPECT_EQ(table.ParPosition(4), nullptr);
  ASSERT_NE(table.ParPosition(3), nullptr);
  EXPECT_EQ(table.ParPosition(3)->Numero, 3);
  // Names are compared exactly; the first match answers.
  EXPECT_EQ(Grille->GetNumeroColonne(u"A"_s), 1);
  EXPECT_EQ(Grille->GetNumeroColonne(u"a"_s), -1);
  // Displayed columns are indexed from 0, unlike ParPosition: with three of them, 3 is already
  // past the end and gives null.
  EXPECT_EQ(Grille->GetInfoColonneAffichee(3), nullptr);
  EXPECT_EQ(Grille->GetInfoColonneAffichee(-1), nullptr);
  EXPECT_EQ(Grille->GetNomColonneNumero(2), u"B"_s);
  EXPECT_EQ(Grille->GetNomColonneNumero(0), QString());
}

TEST_F(TalmeoListeColonnes, GlisserUnTitre) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
  Grille->SetColonneVisibleNom(u"B"_s, false);
  // The indexes refer to shown columns, here A, C, D, but the move is made in the full order A, B,
  // C, D. A is removed, leaving B, C, D, and goes in at the fourth place, the one D had before the
  // removal: B, C, D, A. The hidden B keeps its place relative to the others.
  Grille->ColonneDeplacee(0, 2);  // A dropped on D
  EXPECT_EQ(Affichees(), (QStringList{u"C"_s, u"D"_s, u"A"_s}));
  // Taken out of the display order, then put where the target was before.
  EXPECT_EQ(Ordonnees(), (QStringList{u"B"_s, u"C"_s, u"D"_s, u"A"_s}));
  // There is no shown column 7, so the order does not change, yet the owner is still told of the
  // move. An owner must therefore not take the notification as proof that something moved.
  Grille->ColonneDeplacee(0, 7);
  EXPECT_EQ(Affichees(), (QStringList{u"C"_s, u"D"_s, u"A"_s}));
  EXPECT_EQ(Proprietaire.Journal, (QStringList{u"deplacee 0 2"_s, u"deplacee 0 7"_s}));
}

TEST_F(TalmeoListeColonnes, LargeursDeLaGrilleEtDesColonnes) {
  AjouterNoms({u"A"_s, u"B"_s});
  Grille->SetLargeurColonneNom(u"B"_s, 70);
  EXPECT_EQ(Grille->GetColWidths(1), 70);
  // Emptied so that the journal checked below holds just the notification of the change made in
  // the grid.
  Proprietaire.Journal.clear();
  // A width changed in the grid comes back into the column.
  Grille->SetColWidths(0, 90);
  EXPECT_EQ(Grille->GetLargeurColonne(1), 90);
  EXPECT_EQ(Proprietaire.Journal, (QStringList{u"taille 1"_s}));
  // A hidden column keeps its width for later.
  Grille->SetColonneVisible(2, false);
  // B is hidden, so the new width goes to the column alone and grid column 0 keeps the 90 of A.
  // Showing B again brings the 40 into grid column 1.
  Grille->SetLargeurColonne(2, 40);
  EXPECT_EQ(Grille->GetLargeurColonne(2), 40);
  EXPECT_EQ(Grille->GetColWidths(0), 90);
  Grille->SetColonneVisible(2, true);
  EXPECT_EQ(Grille->GetColWidths(1), 40);

  Grille->AppliquerLargeursParDefaut();
  EXPECT_EQ(Grille->GetColWidths(0), 50);
  EXPECT_EQ(Grille->GetLargeurColonne(1), 50);
  EXPECT_EQ(Grille->GetLargeurColonne(2), 50);
  // An unknown name still gets a width, here the same as grid column 0, not an error value. The
  // result cannot be used to find out whether a column exists.
  EXPECT_EQ(Grille->GetLargeurColonneNom(u"Z"_s), Grille->GetColWidths(0));
}

TEST_F(TalmeoListeColonnes, SupprimerToutPuisRedeclarer) {
  AjouterNoms({u"A"_s, u"B"_s});
  // Entry order starts as creation order, {1, 2}. The first two calls together turn it into {2,
  // 1}; the third names a place the two-entry list does not have.
  Grille->SetOrdreSaisieColonne(2, 1);
  Grille->SetOrdreSaisieColonne(1, 2);
  Grille->SetOrdreSaisieColonne(2, 3);  // beyond the list: nothing
  EXPECT_EQ(Grille->OrdreSaisie(), (std::vector<int32_t>{2, 1}));
  Grille->AjouterColonneAuGroupe(u"A"_s, 1, 0, u"G"_s);
  // Removing the columns also drops the groups and the entry order, which refer to columns by name
  // and number. Numbering then starts again, so C below becomes column 1 and the only entry of the
  // entry order.
  Grille->SupprimerColonnes();
  EXPECT_EQ(Grille->ColCount(), 0);
  EXPECT_EQ(Grille->NombreColonnes(), 0);
  EXPECT_FALSE(Grille->AvecGroupesColonnes());
  EXPECT_TRUE(Grille->OrdreSaisie().empty());
  Ajouter(u"C"_s);
  EXPECT_EQ(Grille->GetNumeroColonne(u"C"_s), 1);
  EXPECT_EQ(Grille->OrdreSaisie(), (std::vector<int32_t>{1}));
}

TEST_F(TalmeoListeColonnes, GroupesDeColonnes) {
  AjouterNoms({u"A"_s, u"B"_s});
  // A group is identified by its number and its title row together: 7 on row 0 and 7 on row 1 are
  // two groups, at indexes 0 and 1. The returned value is the index in the group list. When the
  // pair already exists, that index comes back and the title passed in is ignored.
  EXPECT_EQ(Grille->AjouterColonneAuGroupe(u"A"_s, 7, 0, u"Sept"_s), 0);
  EXPECT_EQ(Grille->AjouterColonneAuGroupe(u"A"_s, 7, 1, u"Autre rang"_s), 1);
  // The count tells a real change from a repeated declaration. A is already in the group, so
  // declaring it again synchronises nothing; adding B does trigger a synchronisation.
  const int32_t relais = Grille->NombreSynchronisationsLargeurs();
  EXPECT_EQ(Grille->AjouterColonneAuGroupe(u"A"_s, 7, 0, u"Ignoré"_s), 0);
  EXPECT_EQ(Grille->NombreSynchronisationsLargeurs(), relais);
  EXPECT_EQ(Grille->AjouterColonneAuGroupe(u"B"_s, 7, 0, u"Ignoré"_s), 0);
  EXPECT_GT(Grille->NombreSynchronisationsLargeurs(), relais);

  TGroupeColonne groupe;
  ASSERT_TRUE(Grille->GetGroupeDeColonne(u"B"_s, 0, groupe));
  EXPECT_EQ(groupe.Titre, u"Sept"_s);
  EXPECT_FALSE(Grille->GetGroupeDeColonne(u"B"_s, 1, groupe));
  Grille->SetTitreGroupe(7, u"Titre"_s, 1);
  // No group 8 exists yet, so setting its title creates it. It takes index 2, after the two groups
  // of number 7, which makes three in all.
  Grille->SetTitreGroupe(8, u"Nouveau"_s, 0);
  ASSERT_TRUE(Grille->GetGroupe(7, 1, groupe));
  EXPECT_EQ(groupe.Titre, u"Titre"_s);
  ASSERT_TRUE(Grille->GetGroupe(8, 0, groupe));
  EXPECT_EQ(groupe.Index, 2);
  // The index stored in the record says which entry SetGroupe replaces. With three groups, 5
  // points at none of them, and the list must still have three entries afterwards.
  groupe.Index = 5;
  Grille->SetGroupe(groupe);  // outside the list: nothing
  Grille->SetAvecGroupesColonnes(true);
  EXPECT_EQ(Grille->GroupesColonnes().size(), 3u);
  Grille->SetAvecGroupesColonnes(false);
  EXPECT_FALSE(Grille->AvecGroupesColonnes());
}

TEST_F(TalmeoListeColonnes, RectangleDuTitreDeGroupe) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
  Grille->resize(400, 150);
  for (const QString& nom : {u"B"_s, u"C"_s, u"D"_s}) Grille->AjouterColonneAuGroupe(nom, 3, 0, u"Groupe"_s);
  // The rectangle goes in as the cell of C and comes back widened in place, so a copy of the
  // original is kept for the second computation.
  TRect rect = Grille->CellRect(2, 0);
  const TRect seul = rect;
  // B, C and D share group 3 on row 0, so asking from the middle column must extend both ways: to
  // the left edge of B and the right edge of D. The group number is returned and the rectangle is
  // also stored in the group.
  EXPECT_EQ(Grille->CalculerRectGroupe(u"C"_s, 3, rect, 0, true, false, nullptr), 3);
  EXPECT_EQ(rect.Left, Grille->CellRect(1, 0).Left);
  EXPECT_EQ(rect.Right, Grille->CellRect(3, 0).Right);
  TGroupeColonne groupe;
  ASSERT_TRUE(Grille->GetGroupe(3, 0, groupe));
  EXPECT_EQ(groupe.Rect.Right, rect.Right);

  // A list breaker cuts the span and keeps the gap.
  Grille->GetInfoColonneParNom(u"D"_s)->SetIsListBreaker(true);
  rect = seul;
  Grille->CalculerRectGroupe(u"C"_s, 3, rect, 0, true, false, nullptr);
  EXPECT_EQ(rect.Left, Grille->CellRect(1, 0).Left);
  // D no longer counts, so the right edge is that of C, less two cell margins for the gap. The
  // left side still reaches B.
  EXPECT_EQ(rect.Right, seul.Right - 2 * Grille->MargeCellule());

  // Outside every group: unchanged, no group.
  rect = Grille->CellRect(0, 0);
  const TRect a = rect;
  EXPECT_EQ(Grille->CalculerRectGroupe(u"A"_s, 1, rect, 0, true, false, nullptr), 0);
  EXPECT_EQ(rect.Left, a.Left);
  EXPECT_EQ(rect.Right, a.Right);
}

TEST_F(TalmeoListeColonnes, LaPeintureSuitLOrdreAffiche) {
  Grille->AppliquerJeuCouleurs(JeuCouleursPredefini(u"Framboise"_s));
  Ajouter(u"A"_s)->Fond = CouleurRGB(0x0000FF);
  Ajouter(u"B"_s)->Fond = CouleurRGB(0x00FF00);
  Ajouter(u"C"_s)->Fond = CouleurRGB(0xFF0000);
  Grille->SetFixedRows(1);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(300, 150);
  // Forces a fresh paint, then reads one pixel at mid-width, two pixels below the top of the cell.
  // Row 2 is a data row because only row 0 is fixed, so the pixel shows the column's own
  // background and not a title colour.
  const auto fondAuCentre = [this](int32_t ACol) {
    Grille->PreparerMatrice();
    Grille->Invalider();
    Grille->DessinerListe();
    const TRect r = Grille->CellRect(ACol, 2);
    return Pixel(Grille->Bitmap(), (r.Left + r.Right) / 2, r.Top + 2);
  };
  EXPECT_EQ(Grille->LeftCol(), 0);
  EXPECT_EQ(fondAuCentre(0), CouleurRGB(0x0000FF));
  // The order becomes C, A, B and A is then hidden, so grid columns 0 and 1 must show the colours
  // of C and B. A painter that used creation order would give A and B instead.
  Grille->DeplacerColonne(u"C"_s, 1);
  Grille->SetColonneVisibleNom(u"A"_s, false);
  EXPECT_EQ(fondAuCentre(0), CouleurRGB(0xFF0000));
  EXPECT_EQ(fondAuCentre(1), CouleurRGB(0x00FF00));
}

TEST(LettresColonne, BijectiveEnBase26) {
  // The numbering has no zero digit: after Z comes AA, not BA. One letter covers 26 numbers, 0 to
  // 25, and two letters cover 676 more, 26 to 701, so 702 is the first with three.
  const std::vector<std::pair<int32_t, QString>> cas{
      {0, u"A"_s}, {25, u"Z"_s}, {26, u"AA"_s}, {27, u"AB"_s}, {52, u"BA"_s}, {701, u"ZZ"_s}, {702, u"AAA"_s}};
  for (const auto& [numero, lettres] : cas) EXPECT_EQ(LettresColonne(numero), lettres) << numero;
}

TEST(TypeCelluleMajoritaire, ComptesEtEgalites) {
  // The text is empty unless given, so the cases below can mix cells of the same kind with and
  // without text.
  const auto cellule = [](TypeDrawCell AGenre, const QString& ATexte = {}) {
    TypeInfosCell infos;
    infos.FDrawCell = AGenre;
    infos.FTexte = ATexte;
    return infos;
  };
  using enum TypeDrawCell;
  // With no cell at all the answer is dwDefault. Otherwise the counts decide: two dwDate cells
  // beat one dwTexte cell.
  EXPECT_EQ(TypeCelluleMajoritaire({}), dwDefault);
  EXPECT_EQ(TypeCelluleMajoritaire({cellule(dwDefault), cellule(dwTexte)}), dwDefault);
  EXPECT_EQ(TypeCelluleMajoritaire({cellule(dwTexte, u"x"_s), cellule(dwDate), cellule(dwDate)}), dwDate);
  // A tie goes to the lowest kind.
  EXPECT_EQ(TypeCelluleMajoritaire({cellule(dwDate), cellule(dwNombre)}), dwNombre);
  EXPECT_EQ(TypeCelluleMajoritaire({cellule(dwTexte, u"x"_s), cellule(dwTexte), cellule(dwTexte),
                                    cellule(dwNombre)}),
            dwTexte);
}

TEST_F(TalmeoListeColonnes, NomDeCellule) {
  Grille->SetFixedRows(1);
  // The column index counts from 0, so 27 reads AB, while the row part is the data row number:
  // with one fixed row, row 1 is data row 1. No column needs to exist for the name to be built.
  EXPECT_EQ(Grille->NomCellule({27, 1}), u"AB1"_s);
  EXPECT_EQ(Grille->NumeroLigneAffiche(5), u"5"_s);
}

}  // namespace TestTalmeoListeColonnesNs

namespace TestTalmeoListeColonnesNs {

class TableElargissementsColonnes : public TalmeoListeColonnes {
 protected:
  // Reads the columns themselves in creation order, hidden ones included, so a column the table
  // must leave alone is checked too.
  std::vector<int32_t> Largeurs() const {
    std::vector<int32_t> largeurs;
    for (const TAbstractInfoColonneBase* colonne : Grille->ColonnesCreation()) largeurs.push_back(colonne->Largeur);
    return largeurs;
  }
  TTableElargissementsColonnes Table;
};

// Both coefficients are 1, so A and B would get 50 each out of 100. A may gain 10 at most and is
// served first although it was declared second; B, whose 0 means no limit, takes the other 90 and
// reaches 140. C has no rule and stays at 50. Removing 20 takes 10 from each.
TEST_F(TableElargissementsColonnes, PartsPlafonneesDAbord) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  Table.DefinirElargissement(u"B"_s, 1, 0);
  Table.DefinirElargissement(u"A"_s, 1, 10);
  EXPECT_EQ(Table.Elargir(*Grille, 100), 100);
  EXPECT_EQ(Largeurs(), (std::vector<int32_t>{60, 140, 50}));
  EXPECT_EQ(Grille->GetColWidths(1), 140);
  // Narrowing follows the same rule: the cap applies to gains only.
  EXPECT_EQ(Table.Elargir(*Grille, -20), -20);
  EXPECT_EQ(Largeurs(), (std::vector<int32_t>{50, 130, 50}));
}

TEST_F(TableElargissementsColonnes, ColonnesMasqueesEtCoefficientsRefuses) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  EXPECT_EQ(Table.Elargir(*Grille, 100), 0);
  // A coefficient must be positive: 0 and -1 are refused and leave the table empty. With no rule
  // to apply, Elargir returns 0, the amount actually distributed.
  Table.DefinirElargissement(u"A"_s, 0, 0);
  Table.DefinirElargissement(u"B"_s, -1, 0);
  EXPECT_EQ(Table.Count(), 0);
  Table.DefinirElargissement(u"A"_s, 2, 0);
  Table.DefinirElargissement(u"C"_s, 1, 0);
  // The share of a hidden column goes to the others: C takes all 31 pixels and reaches 81. Once A
  // is back, 10 is split 2 to 1: A gets 20 / 3 truncated to 6, and C gets the remaining 4, which
  // keeps the total exact.
  Grille->SetColonneVisibleNom(u"A"_s, false);
  EXPECT_EQ(Table.Elargir(*Grille, 31), 31);
  EXPECT_EQ(Largeurs(), (std::vector<int32_t>{50, 50, 81}));
  // Unlimited rules keep their order; the last one absorbs the truncations.
  Grille->SetColonneVisibleNom(u"A"_s, true);
  EXPECT_EQ(Table.Elargir(*Grille, 10), 10);
  EXPECT_EQ(Largeurs(), (std::vector<int32_t>{56, 50, 85}));
  Table.Clear();
  EXPECT_EQ(Table.Elargir(*Grille, 10), 0);
}

}  // namespace TestTalmeoListeColonnesNs

namespace TestTalmeoListeColonnesNs {

// Records every write, one line each.
class TPersistanceEnregistreuse : public TObjetInterfacable, public IPersistanceColonnes {
  ORQ_INTERFACES(TPersistanceEnregistreuse, TObjetInterfacable, IPersistanceColonnes)
 public:
  TPersistanceEnregistreuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Reserve1() override {}
  // The resolution and the options are recorded as numbers, so a test can check both with one line
  // of text.
  void DebuterSauvegarde(int32_t APPI, TypeOptionsColonnes AOptions) override {
    Ecrits.append(u"debut %1 %2"_s.arg(APPI).arg(AOptions));
  }
  // The reading methods answer false and leave their output arguments untouched: this object
  // stands for settings in which nothing was saved.
  bool ContientColonne(const QString&) override { return false; }
  bool LireLargeur(const QString&, int32_t&, int32_t) override { return false; }
  bool LireLargeurImpression(const QString&, int32_t&) override { return false; }
  bool LireAffichable(const QString&, bool&) override { return false; }
  bool LireEditable(const QString&, bool&) override { return false; }
  bool LireRang(const QString&, int32_t&) override { return false; }
  bool LireVisible(const QString&, bool&) override { return false; }
  void Reserve10() override {}
  bool LireTri(const QString&, int32_t&, bool&, int8_t&) override { return false; }
  bool LireValeurUtilisateur(int32_t&) override { return false; }
  bool LireNiveaux(int32_t&, int32_t&) override { return false; }
  void EcrireRang(const QString& ANom, int32_t ARang) override { Ecrits.append(u"rang %1 %2"_s.arg(ANom).arg(ARang)); }
  void EcrireLargeur(const QString& ANom, int32_t ALargeur) override {
    Ecrits.append(u"largeur %1 %2"_s.arg(ANom).arg(ALargeur));
  }
  void EcrireLargeurImpression(const QString& ANom, int32_t ALargeur) override {
    Ecrits.append(u"mm %1 %2"_s.arg(ANom).arg(ALargeur));
  }
  void EcrireVisible(const QString& ANom, bool AVisible) override {
    Ecrits.append(u"visible %1 %2"_s.arg(ANom).arg(AVisible));
  }
  void EcrireAffichable(const QString& ANom, bool AValeur) override {
    Ecrits.append(u"affichable %1 %2"_s.arg(ANom).arg(AValeur));
  }
  void EcrireEditable(const QString& ANom, bool AValeur) override {
    Ecrits.append(u"editable %1 %2"_s.arg(ANom).arg(AValeur));
  }
  void EcrireValeurUtilisateur(int32_t AValeur) override { Ecrits.append(u"valeur %1"_s.arg(AValeur)); }
  void EcrireNiveaux(int32_t ANombre, int32_t ACourant) override {
    Ecrits.append(u"niveaux %1 %2"_s.arg(ANombre).arg(ACourant));
  }
  // After the name come two pairs, a flag followed by its value: whether there is a sort and its
  // number, then whether there is a direction and the direction itself.
  void EcrireTri(const QString& ANom, bool AAvecTri, int32_t ANumeroTri, bool AAvecSens, int8_t ASens) override {
    Ecrits.append(u"tri %1 %2 %3 %4 %5"_s.arg(ANom).arg(AAvecTri).arg(ANumeroTri).arg(AAvecSens).arg(ASens));
  }
  void Reserve23() override {}
  void Reserve24() override {}
  void Reserve25() override {}
  void Reserve26() override {}
  void Reserve27() override {}
  void Reserve28() override {}
  void Reserve29() override {}
  QStringList Ecrits;
};

class TProprietaireReglages : public TProprietaireColonnes {
 public:
  int32_t NombreTris() override { return 2; }
  // Sort level 2 is on grid column 0 and level 1 is on none, so whichever column is shown first
  // must be saved with sort number 2.
  int32_t ColonneTri(int32_t ANiveau) override { return ANiveau == 2 ? 0 : -1; }
  int32_t ValeurUtilisateurColonnes() override { return 4; }
  int32_t NombreNiveaux() override { return 3; }
  int32_t NiveauCourant() override { return 2; }
};

TEST(FusionnerOrdre, LesNomsSauvesGardentLeurPlace) {
  // The grid's own order A, B, C wins over the saved one, where B came before A. The names the
  // grid lacks are kept around it: X stays first and Y stays right after B. C was not saved and
  // ends the list.
  EXPECT_EQ(TTalmeoListe::FusionnerOrdre({u"A"_s, u"B"_s, u"C"_s}, {u"X"_s, u"B"_s, u"Y"_s, u"A"_s}),
            (QStringList{u"X"_s, u"A"_s, u"B"_s, u"Y"_s, u"C"_s}));
  EXPECT_EQ(TTalmeoListe::FusionnerOrdre({u"A"_s}, {}), QStringList{u"A"_s});
  EXPECT_EQ(TTalmeoListe::FusionnerOrdre({}, {u"X"_s, u"Y"_s}), (QStringList{u"X"_s, u"Y"_s}));
}

TEST_F(TalmeoListeColonnes, EcrireLesReglages) {
  TProprietaireReglages proprietaire;
  TTalmeoListe grille(&proprietaire);
  for (const QString& nom : {u"A"_s, u"B"_s}) {
    auto* colonne = Creer<TColonneEssai>();
    colonne->Nom = nom;
    colonne->Autorisee = true;
    colonne->LargeurImpression = 12;
    grille.AjouterColonne(colonne);
  }
  // B is now first and the only one shown, so it is grid column 0 and receives the sort on level
  // 2. A is written as well, although hidden, with no sort and number -1.
  grille.DeplacerColonne(u"B"_s, 1);
  grille.SetColonneVisibleNom(u"A"_s, false);
  TPersistanceEnregistreuse persistance;
  grille.EcrireColonnes(persistance, 231);
  // Without goColSizing, no width is written.
  EXPECT_EQ(persistance.Ecrits,
            (QStringList{u"debut 96 231"_s, u"rang B 1"_s, u"visible B 1"_s, u"tri B 1 2 0 1"_s, u"rang A 2"_s,
                         u"visible A 0"_s, u"tri A 0 -1 0 1"_s, u"valeur 4"_s, u"niveaux 3 2"_s}));
  persistance.Ecrits.clear();
  // The order to save is merged first: the grid's B, A with the saved X, A gives X, B, A. These
  // ranks are written before the opening line, X included although the grid has no such column,
  // and the ranks are then left out of the ordinary writing.
  grille.SauverColonnes(persistance, {u"X"_s, u"A"_s});
  EXPECT_EQ(persistance.Ecrits.mid(0, 4), (QStringList{u"rang X 1"_s, u"rang B 2"_s, u"rang A 3"_s, u"debut 96 231"_s}));
  EXPECT_FALSE(persistance.Ecrits.mid(4).join(u'|').contains(u"rang"_s));
  // Three merged ranks, plus the nine lines of the full writing above, less its two rank lines:
  // ten in all.
  EXPECT_EQ(persistance.Ecrits.size(), 3 + 9 - 2);
  persistance.Ecrits.clear();
  grille.SetOptions(grille.Options() + TListOptions{TListOption::goColSizing});
  // The options choose what is written, column by column in display order. The three flags add up
  // to the 26 of the opening line, and the sorts, user value and levels are absent because they
  // were not asked for.
  grille.EcrireColonnes(persistance, ccoLargeurs | ccoAffichables | ccoEditables);
  EXPECT_EQ(persistance.Ecrits,
            (QStringList{u"debut 96 26"_s, u"largeur B 50"_s, u"mm B 12"_s, u"affichable B 1"_s, u"editable B 0"_s,
                         u"largeur A 50"_s, u"mm A 12"_s, u"affichable A 1"_s, u"editable A 0"_s}));
}

TEST_F(TalmeoListeColonnes, AppliquerUneListeSauvee) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  Grille->AppliquerColonnes({{u"C"_s, true}, {u"Disparue"_s, true}, {u"A"_s, false}, {u"B"_s, true}});
  // The name no column has takes no rank.
  EXPECT_EQ(Ordonnees(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
  EXPECT_EQ(Affichees(), (QStringList{u"C"_s, u"B"_s}));
  // Applying a list makes several changes under one update; that update must be closed again at
  // the end.
  EXPECT_FALSE(Grille->MiseAJourEnCours());
  // The owner hears of the moves made by the list just as if a title had been dragged: C goes from
  // grid column 2 to 0.
  EXPECT_TRUE(Proprietaire.Journal.contains(u"deplacee 2 0"_s));

  // With two fixed columns, an all-hidden list shows its first two entries.
  Grille->SetFixedCols(1);
  // At least as many columns stay shown as there are fixed ones. With one fixed column the first
  // entry, A, is shown in spite of its false flag.
  Grille->AppliquerColonnes({{u"A"_s, false}, {u"B"_s, false}, {u"C"_s, false}});
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s}));
  // B is shown again first, so that the grid has two columns on display when two are made fixed.
  Grille->SetColonneVisibleNom(u"B"_s, true);
  Grille->SetFixedCols(2);
  Grille->AppliquerColonnes({{u"A"_s, false}, {u"B"_s, false}, {u"C"_s, false}});
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s, u"B"_s}));
}

// The settings the grid is bound to: a writer, the order saved last, what was saved of a column.
class TReglagesEssai : public TReglagesColonnesGrille {
 public:
  // May be null, in which case the grid saves nothing.
  IPtr<IPersistanceColonnes> Ecrivain() override { return Persistance; }
  QStringList OrdreSauve() override { return Ordre; }
  // A name counts as editable unless it is listed, so a test names just the exceptions.
  bool EditableSauve(const QString& ANom) override { return !NonEditables.contains(ANom); }
  int32_t LargeurImpressionSauvee(const QString&) override { return 33; }
  IPtr<IPersistanceColonnes> Persistance;
  QStringList Ordre, NonEditables;
};

// The grid saves its columns when it goes, and when its display table goes (the sort read first).
TEST_F(TalmeoListeColonnes, LaGrilleSauveSesColonnesQuandElleOuSaTablePartent) {
  auto* persistance = Creer<TPersistanceEnregistreuse>();
  // Holds a reference for the whole test. The recorder is then still there to be read after the
  // grid has gone, whatever the settings object holds.
  const IPtr<IPersistanceColonnes> garde(persistance);
  auto reglages = std::make_shared<TReglagesEssai>();
  reglages->Ordre = {u"X"_s};
  TProprietaireReglages proprietaire;
  auto grille = std::make_unique<TTalmeoListe>(&proprietaire);
  for (const QString& nom : {u"A"_s, u"B"_s}) {
    auto* colonne = Creer<TColonneEssai>();
    colonne->Nom = nom;
    colonne->Autorisee = true;
    grille->AjouterColonne(colonne);
  }
  grille->SetReglagesColonnes(reglages);
  grille->SauverColonnes();  // no writer yet: nothing
  EXPECT_TRUE(persistance->Ecrits.isEmpty());
  reglages->Persistance = garde;

  IPtr<TInterfaceurListe> table = CreerInterface<TInterfaceurListe>(nullptr);
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(table.get()));
  // Calls the table's destruction callback by hand, while the table itself is still alive. The
  // grid must react by saving its columns and then letting go of the table.
  table->GetSurDestruction()(nullptr);
  EXPECT_FALSE(grille->Interfaceur());
  ASSERT_GE(persistance->Ecrits.size(), 4);
  EXPECT_EQ(persistance->Ecrits.mid(0, 4),
            (QStringList{u"rang X 1"_s, u"rang A 2"_s, u"rang B 3"_s, u"debut 96 231"_s}));
  // The third and fourth values say that a direction was known. Without a table, as in
  // EcrireLesReglages, that flag is 0, so the 1 here shows that the sort was read before the table
  // was released.
  EXPECT_TRUE(persistance->Ecrits.contains(u"tri A 1 2 1 1"_s));  // the table was still bound

  persistance->Ecrits.clear();
  // Destroying the grid saves a second time. The owner was declared before the grid, so it can
  // still answer for the sorts, the user value and the levels.
  grille.reset();
  EXPECT_EQ(persistance->Ecrits.mid(0, 4),
            (QStringList{u"rang X 1"_s, u"rang A 2"_s, u"rang B 3"_s, u"debut 96 231"_s}));
  EXPECT_TRUE(persistance->Ecrits.contains(u"niveaux 3 2"_s));
}

// A saved name the grid does not have is made by the factory, with the saved editability and print width;
// without a factory, or when it makes none, the name is skipped.
TEST_F(TalmeoListeColonnes, LaFabriqueCreeLesColonnesSauvees) {
  AjouterNoms({u"A"_s, u"B"_s});
  auto reglages = std::make_shared<TReglagesEssai>();
  reglages->NonEditables = {u"Y"_s};
  Grille->SetReglagesColonnes(reglages);
  QStringList demandees;
  Grille->SetInstanciateurColonnes(
      [&](const QString& ANom, TReglagesColonnesGrille* AReglages, TTalmeoListe& AGrille)
          -> std::unique_ptr<TAbstractInfoColonneBase> {
        demandees.append(ANom);
        // The factory must receive the very settings object and grid in use, hence the comparison
        // of addresses.
        EXPECT_EQ(AReglages, reglages.get());
        EXPECT_EQ(&AGrille, Grille.get());
        if (ANom == u"Rien"_s) return nullptr;
        auto colonne = CreerUnique<TColonneEssai>();
        colonne->Nom = ANom;
        colonne->Autorisee = true;
        // Both new columns start editable. The saved state is applied afterwards, so Y, listed in
        // NonEditables, ends up not editable while X keeps true.
        colonne->SetEditable(true);
        return colonne;
      });
  IPtr<TInterfaceurListe> table = CreerInterface<TInterfaceurListe>(nullptr);
  QStringList affichees;
  Grille->SetInterfaceur(IPtr<IInterfaceurListe>(table.get()));
  table->SetSurColonnesAffichees([&](const QStringList& ANoms) { affichees = ANoms; });

  Grille->AppliquerColonnes({{u"X"_s, true}, {u"B"_s, true}, {u"Rien"_s, true}, {u"Y"_s, false}, {u"A"_s, true}});
  // A and B already exist, so the factory is not asked for them. Rien was asked for but not made,
  // and takes no rank in the order checked next.
  EXPECT_EQ(demandees, (QStringList{u"X"_s, u"Rien"_s, u"Y"_s}));
  EXPECT_EQ(Ordonnees(), (QStringList{u"X"_s, u"B"_s, u"Y"_s, u"A"_s}));
  EXPECT_EQ(Affichees(), (QStringList{u"X"_s, u"B"_s, u"A"_s}));
  const TAbstractInfoColonneBase* x = Grille->GetInfoColonneParNom(u"X"_s);
  const TAbstractInfoColonneBase* y = Grille->GetInfoColonneParNom(u"Y"_s);
  ASSERT_TRUE(x && y);
  // New columns are numbered after the existing ones whatever their place in the list: X is
  // displayed first but has number 3, after A and B.
  EXPECT_EQ(x->Numero, 3);
  EXPECT_TRUE(x->GetEditable());
  EXPECT_FALSE(y->GetEditable());
  EXPECT_EQ(x->LargeurImpression, 33);
  // The display table hears of the new display.
  EXPECT_EQ(affichees, (QStringList{u"X"_s, u"B"_s, u"A"_s}));
  // The table's callback writes into a local variable of this test, while the grid lives on until
  // TearDown; unbinding the table cuts that path.
  Grille->SetInterfaceur(nullptr);

  Grille->SetInstanciateurColonnes({});
  Grille->AppliquerColonnes({{u"Z"_s, true}, {u"A"_s, true}});
  EXPECT_EQ(Grille->GetInfoColonneParNom(u"Z"_s), nullptr);
  EXPECT_EQ(Ordonnees().first(), u"A"_s);
}

struct CasTitreLibre {
  // A case gives the expected growth in whole rows, so it does not depend on the row height.
  int32_t Ligne;  // the title row of the column of no group
  bool Forcer;
  int32_t HautLignes, BasLignes;  // rows the title spans above and below its own
};

// A column of no group in its title row spans the free title rows: up to just below its last group, down to
// the last title row; a group at or below its row keeps it in its row.
TEST_F(TalmeoListeColonnes, UnTitreSansGroupeCouvreLesLignesLibres) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  Grille->SetRowCount(10);
  Grille->SetFixedRows(4);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(400, 300);
  Grille->AjouterColonneAuGroupe(u"A"_s, 1, 0, u"Haut"_s);
  Grille->AjouterColonneAuGroupe(u"B"_s, 1, 2, u"Bas"_s);
  // Distance between the tops of two neighbouring rows: the line between them counts too, so the
  // height alone would fall short by one line width per row.
  const int32_t pas = Grille->GetRowHeights(1) + Grille->ListLineWidth();
  const CasTitreLibre cas[] = {
      {1, true, 0, 2},   // A: its group is on row 0, above row 1
      {3, true, 2, 0},   // A from its last row: up to row 1
      {2, false, 0, 0},  // A with a group above, not forced
  };
  for (const CasTitreLibre& c : cas) {
    TRect rect = Grille->CellRect(0, c.Ligne);
    const TRect avant = rect;
    EXPECT_EQ(Grille->CalculerRectGroupe(u"A"_s, 1, rect, c.Ligne, c.Forcer, false, nullptr), 0);
    EXPECT_EQ(rect.Top, avant.Top - c.HautLignes * pas) << c.Ligne;
    EXPECT_EQ(rect.Bottom, avant.Bottom + c.BasLignes * pas) << c.Ligne;
  }
  // B's group lies below row 1: the title stays in its row.
  TRect rect = Grille->CellRect(1, 1);
  const TRect avant = rect;
  Grille->CalculerRectGroupe(u"B"_s, 2, rect, 1, true, false, nullptr);
  EXPECT_EQ(rect, avant);
  // C belongs to no group: from row 0 to the last title row, the creation row left out.
  Grille->SetOrqOptions({TOrqOption::AvecCreation});
  rect = Grille->CellRect(2, 1);
  const TRect c = rect;
  Grille->CalculerRectGroupe(u"C"_s, 3, rect, 1, false, false, nullptr);
  EXPECT_EQ(rect.Top, c.Top - pas);
  EXPECT_EQ(rect.Bottom, c.Bottom + pas);
}

// A group title wider than its group: too far left it starts at the left limit, past the client's right edge
// it ends at the edge of the last column.
TEST_F(TalmeoListeColonnes, LeTitreDuGroupeResteDansSesLimites) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
  Grille->SetFixedCols(0);
  // Four columns of 50 pixels need at least 200, so the last one is cut by the 170 pixels of the
  // grid. The second group, C and D, therefore meets the right limit.
  Grille->resize(170, 150);
  // Forty wide letters cannot fit over two columns of 50. The title keeps the right edge of B and
  // would start well left of the grid, where the limit of 0 stops it.
  for (const QString& nom : {u"A"_s, u"B"_s}) Grille->AjouterColonneAuGroupe(nom, 1, 0, QString(40, u'W'));
  TRect rect = Grille->CellRect(1, 0);
  Grille->CalculerRectGroupe(u"B"_s, 2, rect, 0, true, false, nullptr);
  EXPECT_EQ(rect.Left, 0);
  EXPECT_EQ(rect.Right, Grille->CellRect(1, 0).Right);
  for (const QString& nom : {u"C"_s, u"D"_s}) Grille->AjouterColonneAuGroupe(nom, 2, 0, QString(8, u'W'));
  rect = Grille->CellRect(2, 0);
  Grille->CalculerRectGroupe(u"C"_s, 3, rect, 0, true, false, nullptr);
  EXPECT_EQ(rect.Left, Grille->CellRect(2, 0).Left);
  EXPECT_EQ(rect.Right, 170);
}

// The title of a fixed right column spans the fixed right columns of its group to its left.
TEST_F(TalmeoListeColonnes, LeGroupeDesColonnesFixesADroite) {
  struct TProprietaireDroite : TProprietaireColonnes {
    // Three columns of 40 pixels fill the right side from 260 to 380, matching the display
    // rectangles given below. They belong to the owner and not to the grid, which reaches them by
    // index and gets null outside 0 to 2.
    std::vector<int32_t> LargeursColonnesFixesDroite() override { return {40, 40, 40}; }
    TAbstractInfoColonneBase* ColonneFixeDroite(int32_t AIndex) override {
      return AIndex >= 0 && AIndex < 3 ? Colonnes[static_cast<size_t>(AIndex)].get() : nullptr;
    }
    std::vector<std::unique_ptr<TColonneEssai>> Colonnes;
  } proprietaire;
  for (int32_t i = 0; i < 3; ++i) {
    proprietaire.Colonnes.push_back(CreerUnique<TColonneEssai>());
    proprietaire.Colonnes.back()->Nom = u"R%1"_s.arg(i);
    proprietaire.Colonnes.back()->SetDisplayRect(TRect{260 + 40 * i, 0, 300 + 40 * i, 30});
  }
  TTalmeoListe grille(&proprietaire);
  grille.resize(380, 150);
  for (const QString& nom : {u"R0"_s, u"R1"_s, u"R2"_s}) grille.AjouterColonneAuGroupe(nom, 5, 0, u"G"_s);
  TRect rect{340, 0, 380, 30};
  // Passing the column itself selects the fixed right columns. From R2, at 340 to 380, the group
  // extends left over R1 and R0 down to 260. Once R0 is a list breaker it stops at 300, the left
  // edge of R1, and the right edge gives up two cell margins.
  EXPECT_EQ(grille.CalculerRectGroupe(u"R2"_s, 1, rect, 0, true, false, proprietaire.Colonnes[2].get()), 5);
  EXPECT_EQ(rect, (TRect{260, 0, 380, 30}));
  proprietaire.Colonnes[0]->SetIsListBreaker(true);
  rect = TRect{340, 0, 380, 30};
  grille.CalculerRectGroupe(u"R2"_s, 1, rect, 0, true, false, proprietaire.Colonnes[2].get());
  EXPECT_EQ(rect, (TRect{300, 0, 380 - 2 * grille.MargeCellule(), 30}));
}

// A title with its three buttons: settings at the right edge, options just right of the text, action just left
// of it; a declaration made again keeps the button and only renews its hint. The grid frees them with the
// columns.
TEST_F(TalmeoListeColonnes, LesBoutonsDuTitre) {
  auto* colonne = Creer<TInfoColonne>();
  colonne->CreateNom(u"A"_s, 200, QString());
  colonne->TitreLong = colonne->TitreCourt = u"Titre"_s;
  colonne->Autorisee = true;
  Grille->AjouterColonne(colonne);
  Grille->SetFixedCols(0);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(300, 120);
  int32_t clics = 0;
  // An empty hint asks for the button's standard one, checked below; the action button is given
  // its own text instead.
  colonne->DeclarerBtnTitreParametre(QString(), [&](TDrawControl*) { ++clics; });
  colonne->DeclarerBtnTitrePopup(nullptr, QString(), {});
  colonne->DeclarerBtnTitreAction(TypeInfoChar::CreateBasic(59000, clNone, TypeVornFontState::efsNormal,
                                                            TypeVornFontRatio::rNormal),
                                  u"Agir"_s, {}, QString());
  TDrawButton* parametre = colonne->BtnTitleParametre();
  TDrawButton* popup = colonne->BtnTitlePopupMenu();
  TDrawButton* action = colonne->BtnTitleAction();
  ASSERT_TRUE(parametre && popup && action);
  EXPECT_EQ(parametre->GetHint(), u"Ouvrir les paramètres"_s);
  EXPECT_EQ(parametre->InfoChar.FCodeChar, 61459);
  EXPECT_EQ(popup->GetHint(), u"Afficher les options"_s);
  EXPECT_EQ(popup->InfoChar.FCodeChar, 59756);
  EXPECT_EQ(action->GetHint(), u"Agir"_s);
  EXPECT_EQ(parametre->LargeurPicto(), Grille->TaillePicto(2));
  EXPECT_EQ(Grille->Controles().Liste(0).size(), 3u);
  // The button is kept, with its handler: the empty one passed here does not replace it, and the
  // click made further down still raises clics to 1.
  colonne->DeclarerBtnTitreParametre(u"Réglages"_s, {});
  EXPECT_EQ(colonne->BtnTitleParametre(), parametre);
  EXPECT_EQ(parametre->GetHint(), u"Réglages"_s);
  EXPECT_EQ(Grille->Controles().Liste(0).size(), 3u);

  // The buttons get their place and become visible while the title is painted, so their rectangles
  // can be read only after this.
  Grille->PreparerMatrice();
  Grille->Invalider();
  Grille->DessinerListe();
  const TRect cellule = Grille->CellRect(0, 0);
  ASSERT_TRUE(parametre->GetVisible() && popup->GetVisible() && action->GetVisible());
  const TRect rp = parametre->GetBoundsRect(), ro = popup->GetBoundsRect(), ra = action->GetBoundsRect();
  EXPECT_EQ(rp.Right, cellule.Right - Grille->Echelle3());
  // The text is centred between the action button and the options button's first place.
  EXPECT_LT(ra.Right, ro.Left);
  EXPECT_LT(ro.Right, rp.Left);
  EXPECT_GT(ra.Left, cellule.Left);
  // Right beside the settings button, the options button would start at rp.Left less its own
  // width. Being further left shows that it followed the text.
  EXPECT_LT(ro.Left, rp.Left - ro.Width());  // moved left, just right of the text
  // The hint of a button under the pointer comes before the cell's.
  EXPECT_EQ(Grille->HintControleDessine(QPoint((rp.Left + rp.Right) / 2, (rp.Top + rp.Bottom) / 2),
                                        TypeCadran::cCentral),
            u"Réglages"_s);

  // A press and a release over the button click it; a release elsewhere does not.
  const auto souris = [this](QEvent::Type AType, QPoint APoint) {
    QMouseEvent ev(AType, APoint, Grille->mapToGlobal(APoint), Qt::LeftButton,
                   AType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Grille.get(), &ev);
  };
  const QPoint centre((rp.Left + rp.Right) / 2, (rp.Top + rp.Bottom) / 2);
  souris(QEvent::MouseButtonPress, centre);
  souris(QEvent::MouseButtonRelease, centre);
  EXPECT_EQ(clics, 1);
  souris(QEvent::MouseButtonPress, centre);
  // The release falls below the title cell. Nothing is clicked, but the pressed state must be
  // cleared all the same.
  souris(QEvent::MouseButtonRelease, QPoint(cellule.Left + 1, cellule.Bottom + 5));
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(parametre->Enfonce());

  // Between paints the buttons draw on the grid's own canvas; the next paint hides what it does not place.
  colonne->TitreLong = colonne->TitreCourt = QString();
  // Without a fixed row there is no title to paint, so nothing places the buttons during the next
  // paint and they are hidden.
  Grille->SetFixedRows(0);
  Grille->Invalider();
  Grille->DessinerListe();
  EXPECT_FALSE(parametre->GetVisible());

  colonne->LibererBoutonsTitre();
  EXPECT_EQ(colonne->BtnTitleParametre(), nullptr);
  EXPECT_TRUE(Grille->Controles().Liste(0).empty());
  // Declared once more so that SupprimerColonnes has a button to free; the explicit release just
  // above had already emptied the list.
  colonne->DeclarerBtnTitreParametre(QString(), {});
  Grille->SupprimerColonnes();
  EXPECT_TRUE(Grille->Controles().Liste(0).empty());
  EXPECT_EQ(clics, 1);
}

TEST_F(TalmeoListeColonnes, UneColonneFigeeQuitteLEcran) {
  auto* figee = Creer<TInfoColonne>();
  figee->Nom = u"F"_s;
  figee->Autorisee = true;
  Ajouter(u"A"_s);
  Grille->AjouterColonne(figee);
  EXPECT_EQ(figee->ORQStringList, Grille.get());
  // Making the column fixed takes it off the display at once, through the grid it was given when
  // added. A saved list that says it is visible does not bring it back.
  figee->SetFixed(true);
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s}));
  Grille->AppliquerColonnes({{u"F"_s, true}, {u"A"_s, true}});
  EXPECT_EQ(Affichees(), (QStringList{u"A"_s}));
}

TEST_F(TalmeoListeColonnes, BoutonsEtRetraitsDesCumuls) {
  auto* colonne = Creer<TInfoColonne>();
  Grille->AjouterColonne(colonne);
  TypeInfoCumul cumul;
  cumul.FLevel = 2;
  cumul.FLevelMax = 3;
  cumul.CustomColIndex = -1;
  cumul.DessinCumul = TypeDessinCumul::dcCellule;
  // Collects the grid columns from 0 to 3 that answer yes, so that one comparison checks both
  // those that should and those that should not.
  const auto boutons = [&] {
    QList<int32_t> colonnes;
    for (int32_t c = 0; c < 4; ++c)
      if (colonne->EstColonneBoutonCumul(c, cumul)) colonnes.append(c);
    return colonnes;
  };
  const auto retraits = [&] {
    QList<int32_t> colonnes;
    for (int32_t c = 0; c < 4; ++c)
      if (colonne->EstColonneRetraitCumul(c, cumul)) colonnes.append(c);
    return colonnes;
  };
  // For level 2 without grid levels, the button is in column 1 and the indent in column 0. With
  // levels, the buttons cover 1 and 2 and the indent moves to 1, so column 1 then answers yes to
  // both.
  EXPECT_EQ(boutons(), QList<int32_t>{1});
  EXPECT_EQ(retraits(), QList<int32_t>{0});
  Grille->SetAvecNiveaux(true);
  EXPECT_EQ(boutons(), (QList<int32_t>{1, 2}));
  EXPECT_EQ(retraits(), QList<int32_t>{1});
  cumul.DessinCumul = TypeDessinCumul::dcLigne;
  EXPECT_TRUE(boutons().isEmpty());
  // A custom total has no button, and its indent covers all the columns before its own: with index
  // 3, that is 0, 1 and 2.
  cumul.DessinCumul = TypeDessinCumul::dcCustom;
  cumul.CustomColIndex = 3;
  Grille->SetAvecNiveaux(false);
  EXPECT_TRUE(boutons().isEmpty());
  EXPECT_EQ(retraits(), (QList<int32_t>{0, 1, 2}));
}

}  // namespace TestTalmeoListeColonnesNs

namespace TestTalmeoListeColonnesNs {

TEST_F(TalmeoListeColonnes, LeTitreDuGroupeCouvreSesColonnes) {
  Grille->AppliquerJeuCouleurs(JeuCouleursPredefini(u"Framboise"_s));
  for (const QString& nom : {u"A"_s, u"B"_s, u"C"_s, u"D"_s}) {
    auto* colonne = Creer<TInfoColonne>();
    colonne->CreateNom(nom, 70, QString());
    colonne->TitreLong = colonne->TitreCourt = nom;
    colonne->Autorisee = true;
    Grille->AjouterColonne(colonne);
  }
  Grille->SetFixedRows(1);
  Grille->SetDefaultRowHeight(20);
  Grille->resize(300, 120);
  const auto titres = [this] {
    Grille->PreparerMatrice();
    Grille->Invalider();
    Grille->DessinerListe();
    const TRect b = Grille->CellRect(1, 0);
    // Takes a strip 12 pixels wide, 6 on each side of the right edge of B. That is where the line
    // between B and C is drawn when they have no group, and where the shared title passes when
    // they do.
    return Grille->Bitmap().copy(b.Right - 6, b.Top, 12, b.Bottom - b.Top);
  };
  const QImage sansGroupe = titres();
  Grille->AjouterColonneAuGroupe(u"B"_s, 1, 0, u"Groupe de colonnes"_s);
  Grille->AjouterColonneAuGroupe(u"C"_s, 1, 0, QString());
  const QImage avecGroupe = titres();
  TGroupeColonne groupe;
  ASSERT_TRUE(Grille->GetGroupe(1, 0, groupe));
  // Painting is what fills in these fields: the flag says that the group was drawn, and the
  // rectangle must run from the left of B to the right of C.
  EXPECT_TRUE(groupe.PeintureOk);
  EXPECT_EQ(groupe.Rect.Left, Grille->CellRect(1, 0).Left);
  EXPECT_EQ(groupe.Rect.Right, Grille->CellRect(2, 0).Right);
  // The group's title runs across the line between its two columns.
  EXPECT_NE(sansGroupe, avecGroupe);
}

}  // namespace TestTalmeoListeColonnesNs

namespace TestTalmeoListeColonnesNs {

TEST_F(TalmeoListeColonnes, LargeurParDefautDeLaColonneDeLaGrille) {
  const auto colonne = [this](const std::function<void(TInfoColonne&)>& ADefinir) {
    auto* c = Creer<TInfoColonne>();
    // The column is fully described before it is added, because its default width is worked out at
    // that moment.
    ADefinir(*c);
    c->Autorisee = true;
    Grille->AjouterColonne(c);
    return c;
  };
  TInfoColonne* fixe = colonne([](TInfoColonne& c) { c.CreateNom(u"F"_s, 70, QString()); });
  EXPECT_EQ(fixe->Largeur, 70);
  TInfoColonne* dix = colonne([](TInfoColonne& c) { c.CreateNbChr(u"D"_s, u"D"_s, u"D"_s, QString(), 10); });
  TInfoColonne* vingt = colonne([](TInfoColonne& c) { c.CreateNbChr(u"V"_s, u"V"_s, u"V"_s, QString(), 20); });
  // Twice the characters, the same two margins of 4 pixels.
  EXPECT_GT(dix->Largeur, 8);
  // Removing the 8 pixels of margin leaves the width of the characters alone, which must double
  // from 10 to 20. The tolerance of 1 absorbs rounding.
  EXPECT_NEAR(vingt->Largeur - 8, 2 * (dix->Largeur - 8), 1);
  EXPECT_EQ(Grille->GetColWidths(1), dix->Largeur);

  // The same long string is the short title of one column and the initial text of the other, each
  // time against something narrower. Equal widths show that both candidates are measured the same
  // way.
  TInfoColonne* titre = colonne([](TInfoColonne& c) {
    c.CreateChaineLargeur(u"T"_s, u"Titre court assez long"_s, u"T"_s, u"WW"_s, QString());
  });
  TInfoColonne* texte = colonne([](TInfoColonne& c) {
    c.CreateChaineLargeur(u"U"_s, u"T"_s, u"T"_s, u"Titre court assez long"_s, QString());
  });
  // The wider of the short title and the initial text, in bold either way.
  EXPECT_EQ(titre->Largeur, texte->Largeur);
  EXPECT_GT(titre->Largeur, vingt->Largeur / 2);
}

// The content type's width is measured in its own font style, and the canvas keeps its style.
TEST_F(TalmeoListeColonnes, LaLargeurDuTypeDeContenuSeMesureDansSonStyle) {
  auto* colonne = Creer<TInfoColonne>();
  Grille->AjouterColonne(colonne);
  // Starts at -1 so that the check for 0 proves the method sets the width even when it returns
  // false.
  int32_t largeur = -1;
  EXPECT_FALSE(colonne->LargeurChaineTypeCol(largeur)) << "no content type";
  EXPECT_EQ(largeur, 0);
  colonne->ChaineTypeCol.CreateStd(u"00/00/0000 WWW"_s, TAlignment::taLeftJustify, {});
  colonne->ChaineTypeCol.FFontStyle = TFontStyles{TFontStyle::fsBold};
  ICanvas& canvas = Grille->CanvasMesures();
  canvas.Font.Style = {};
  const int32_t maigre = canvas.TextWidth(u"00/00/0000 WWW"_s);
  canvas.Font.Style = TFontStyles{TFontStyle::fsBold};
  const int32_t grasse = canvas.TextWidth(u"00/00/0000 WWW"_s);
  // Back to the plain style before the call. If the method measured with the canvas as it finds
  // it, it would return the plain width; getting the bold one shows that it applied the style of
  // the content type.
  canvas.Font.Style = {};
  EXPECT_TRUE(colonne->LargeurChaineTypeCol(largeur));
  EXPECT_EQ(largeur, grasse);
  EXPECT_GT(largeur, canvas.TextWidth(u"00"_s)) << "the type's whole text";
  EXPECT_LE(maigre, grasse);
  EXPECT_EQ(canvas.Font.Style, TFontStyles{}) << "the canvas style comes back";
}

}  // namespace TestTalmeoListeColonnesNs
