/*
 * Checks how a list panel finds, orders, sizes, hides, sorts, loads and saves its columns, and how
 * it describes them to a column chooser. The fixture shows a panel emptied of columns; a test adds
 * named ones, often fills the in-memory FStore, and hands it to ChargerColonnes with flags
 * choosing what to read. The outcome is then read back through the panel and its grid, which must
 * agree. Order counts: the columns have to exist before a load, because stored settings apply only
 * to columns the list already has, and stored widths also need column resizing enabled first.
 */
#include "Listes/QzSkinListe.h"

#include "ColonneListeEssai.h"
#include "Dessin/EchelleEcran.h"
#include "Listes/Grille/InfoColonne.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "PersistanceColonnesMemoire.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace TestQzSkinListeColonnesNs {

class QzSkinListeColonnes : public ::testing::Test {
 protected:
  // The columns are removed after the panel is shown, so the first one a test adds is number 1.
  QzSkinListeColonnes() {
    FListe.resize(600, 250);
    FListe.show();
    FListe.SupprimerColonnes();
  }
  // The fixture never deletes the column; the returned pointer serves while the list holds it. The
  // long title is "Titre " plus the name, which the chooser test expects at the end of its paths.
  TAbstractInfoColonneBase* Ajouter(const QString& ANom) {
    auto* colonne = Creer<TColonneListeEssai>();
    colonne->Nom = ANom;
    colonne->TitreLong = u"Titre "_s + ANom;
    FListe.AjouterColonne(colonne);
    return colonne;
  }
  void AjouterNoms(const QStringList& ANoms) {
    for (const QString& nom : ANoms) Ajouter(nom);
  }
  // Displayed positions run from 1 to the count inclusive, and hidden columns have none, so the
  // result is what the user sees from left to right.
  QStringList NomsAffiches() const {
    QStringList noms;
    for (int32_t p = 1; p <= FListe.Grille()->FColonnesAffichees.Nombre(); ++p) noms.append(FListe.GetNomColonneAffichee(p));
    return noms;
  }
  // Stored widths are ignored without this option, so the tests that load widths call it first.
  // The options are copied, changed and set back whole.
  void AvecRedimensionnement() {
    TListOptions options = FListe.Options();
    options.Inclure(TListOption::goColSizing);
    FListe.SetOptions(options);
  }

  TQzSkinListe FListe;
  IPtr<TPersistanceColonnesMemoire> FStore = CreerInterface<TPersistanceColonnesMemoire>();
};

TEST_F(QzSkinListeColonnes, LesRecherchesParNumeroPositionEtNom) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  // Hiding B separates number, order and display: displayed position 2 is now C, whose number is
  // 3, displayed position 3 no longer exists and gives -1, while ordered position 2 is still B.
  FListe.SetColonneVisibleParNom(u"B"_s, false);
  EXPECT_EQ(FListe.NombreColonnes(), 3);
  EXPECT_EQ(FListe.GetNomColonne(2), u"B"_s);
  // Unknown numbers and names are answered, not refused: an empty name here, then -1 for a
  // position or an index, a null column, and the default width.
  EXPECT_EQ(FListe.GetNomColonne(9), QString());
  EXPECT_EQ(FListe.GetNomColonneAffichee(2), u"C"_s);
  EXPECT_EQ(FListe.GetNumeroColonneAffichee(2), 3);
  EXPECT_EQ(FListe.GetNumeroColonneAffichee(3), -1);
  EXPECT_EQ(FListe.GetNumeroColonneOrdonnee(2), 2);
  EXPECT_EQ(FListe.GetPositionColonneAffichee(2), -1);
  EXPECT_EQ(FListe.GetPositionColonneOrdonnee(3), 3);
  EXPECT_EQ(FListe.GetPositionColonne(u"C"_s), 3);
  EXPECT_EQ(FListe.GetPositionColonne(u"Z"_s), -1);
  EXPECT_EQ(FListe.GetIndiceColonne(u"C"_s), 3);
  EXPECT_EQ(FListe.GetIndiceColonne(u"Z"_s), -1);
  EXPECT_FALSE(FListe.ColonneAffichee(u"B"_s));
  EXPECT_TRUE(FListe.ColonneNumeroAffichee(3));
  EXPECT_EQ(FListe.GetInfoColonneParNom(u"Z"_s), nullptr);
  FListe.SetLargeurColonneParNom(u"A"_s, 77);
  FListe.SetLargeurColonneParNom(u"Z"_s, 12);  // nothing
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"A"_s), 77);
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"Z"_s), FListe.DefaultColWidth());
  // Undoes the width of 77 given to A above: the test columns start at 50.
  FListe.RestaurerColonnesParDefaut();
  EXPECT_EQ(FListe.Grille()->GetColWidths(0), 50);
  // Target positions count from 1, so C lands at the front of FColonnesOrdonnees.
  FListe.DeplacerColonne(u"C"_s, 1);
  EXPECT_EQ(FListe.GetPositionColonne(u"C"_s), 1);
  EXPECT_EQ(FListe.FColonnesOrdonnees.front()->Nom, u"C"_s);
}

// At 1.5 device pixels per pixel the titles are painted at that ratio: a title painted small and stretched
// repeats each of its pixels over device columns 3k and 3k + 1.
TEST_F(QzSkinListeColonnes, LesTitresSontPeintsAuRatioDePixelsDeLEcran) {
  for (const QString& titre : {u"Alpha"_s, u"Bravo"_s}) {
    auto* colonne = Creer<TInfoColonne>();
    colonne->CreateTitre(titre, titre, titre, 90, QString());
    colonne->Autorisee = true;
    FListe.AjouterColonne(colonne);
  }
  FListe.SetRowCount(5);
  TTalmeoListe* grille = FListe.Grille();
  constexpr qreal ratio = 1.5;
  // The ratio is imposed on the grid, so the result does not depend on the screen running the
  // test; the last line sets it back to 0.
  grille->DefinirRatioPixels(ratio);
  // The image has as many pixels as the grid has device pixels and carries the same ratio, so
  // rendering into it adds no scaling of its own.
  QImage image((QSizeF(grille->size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  // A render that painted nothing would leave plain magenta, hence no differing pair, and the test
  // would fail.
  image.fill(Qt::magenta);
  grille->render(&image);
  EXPECT_EQ(grille->Bitmap().devicePixelRatio(), ratio);
  // The width is rounded up so that a fraction still gets its pixel: 101 x 1.5 = 151.5 gives 152.
  EXPECT_EQ(grille->Bitmap().width(), static_cast<int>(std::ceil(grille->Bitmap().deviceIndependentSize().width() * ratio)));
  // The bottom of the titles in device pixels, less 2 to stay clear of the boundary.
  const int32_t basTitres = static_cast<int32_t>(grille->DrawInfo().FixedBoundaryY * ratio) - 2;
  ASSERT_GT(basTitres, 4);
  int32_t differences = 0;
  // Steps of 3 visit the pairs (0, 1), (3, 4), (6, 7) and so on, which stretching would make
  // equal; a single unequal pair proves painting at the full ratio.
  for (int32_t y = 1; y < basTitres; ++y)
    for (int32_t x = 0; x + 1 < image.width(); x += 3)
      if (image.pixel(x, y) != image.pixel(x + 1, y)) ++differences;
  EXPECT_GT(differences, 0);
  grille->DefinirRatioPixels(0);
}

TEST_F(QzSkinListeColonnes, UnMagasinVideNeChangeNiNiveauxNiValeur) {
  AjouterNoms({u"A"_s, u"B"_s});
  FListe.SetNombreNiveaux(3);
  FListe.SetNiveauCourant(2);
  FListe.SetValeurUtilisateur(7);
  // FStore holds nothing, so the load answers false and the three values set above must survive
  // it. A null store gets the same answer.
  EXPECT_FALSE(FListe.ChargerColonnes(FStore.get(), 255));
  EXPECT_EQ(FListe.NombreNiveaux(), 3);
  EXPECT_EQ(FListe.NiveauCourant(), 2);
  EXPECT_EQ(FListe.GetValeurUtilisateur(), 7);
  EXPECT_FALSE(FListe.ChargerColonnes(nullptr, 255));
}

TEST_F(QzSkinListeColonnes, SansLOptionNiveauxLesNiveauxRetombentAZero) {
  AjouterNoms({u"A"_s, u"B"_s});
  FListe.SetNombreNiveaux(3);
  FListe.SetValeurUtilisateur(7);
  FStore->Colonnes[u"A"_s].Rang = 1;
  FStore->ValeurUtilisateur = 11;
  FStore->Niveaux = std::make_pair(2, 1);
  // ccoNiveaux is left out, so the stored pair is not read, yet the 3 levels of the list are not
  // kept either: they drop to 0. The user value is asked for, and 11 replaces 7.
  EXPECT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoRangs | ccoValeurUtilisateur));
  EXPECT_EQ(FListe.NombreNiveaux(), 0);
  EXPECT_EQ(FListe.NiveauCourant(), 0);
  EXPECT_EQ(FListe.GetValeurUtilisateur(), 11);
  // With the flag, the pair (2, 1) is read as two levels, the first being current.
  EXPECT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoNiveaux));
  EXPECT_EQ(FListe.NombreNiveaux(), 2);
  EXPECT_EQ(FListe.NiveauCourant(), 1);
}

TEST_F(QzSkinListeColonnes, LesLargeursSauveesSeulementAvecLeRedimensionnementEtBornees) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  FStore->Colonnes[u"A"_s].Largeur = 120;
  FStore->Colonnes[u"B"_s].Largeur = -40;
  FStore->Colonnes[u"C"_s].Largeur = 2000000000;
  FStore->Colonnes[u"C"_s].LargeurImpression = -3;
  // The load succeeds, but without column resizing A keeps its 50 and is not marked as having a
  // width read from the store.
  ASSERT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoLargeurs));
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"A"_s), 50);
  EXPECT_FALSE(FListe.GetInfoColonneParNom(u"A"_s)->LargeurLuePersistance());

  AvecRedimensionnement();
  ASSERT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoLargeurs));
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"A"_s), 120);
  EXPECT_TRUE(FListe.GetInfoColonneParNom(u"A"_s)->LargeurLuePersistance());
  // Stored widths are bounded, not rejected: -40 rises to the grid's minimum and 2000000000 falls
  // to 32767. A negative print width becomes 0.
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"B"_s), FListe.Grille()->DefaultMinColWidth());
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"C"_s), 32767);
  EXPECT_EQ(FListe.GetInfoColonneParNom(u"C"_s)->LargeurImpression, 0);
  EXPECT_EQ(FListe.Grille()->GetColWidths(0), 120);
}

// Ranks out of the columns and a rank taken twice keep the column's creation place; names the list does not
// have are never asked for.
TEST_F(QzSkinListeColonnes, LesRangsEtVisibilitesSauves) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
  // Set before the load, so that the stored Visible = false has no effect on D.
  FListe.GetInfoColonneParNom(u"D"_s)->ToujoursVisible = true;
  FStore->Colonnes[u"A"_s].Rang = 3;
  FStore->Colonnes[u"B"_s].Rang = 3;   // taken: B stays 2nd
  FStore->Colonnes[u"C"_s].Rang = 99;  // outside: C stays 3rd
  FStore->Colonnes[u"C"_s].Visible = false;
  FStore->Colonnes[u"D"_s].Visible = false;  // never hidden
  FStore->Colonnes[u"Inconnue"_s].Rang = 1;
  ASSERT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoRangs | ccoVisibles));
  // The places come to A 3, B 2, C 3 and D 4, and A goes before C on the tie: B, A, C, D. C is
  // hidden, which leaves B, A, D on display.
  EXPECT_EQ(NomsAffiches(), (QStringList{u"B"_s, u"A"_s, u"D"_s}));
  EXPECT_EQ(FListe.GetPositionColonne(u"C"_s), 3);
  // ColCount counts displayed columns only, whereas FColonnesOrdonnees still holds the hidden C.
  EXPECT_EQ(FListe.ColCount(), 3);
  EXPECT_EQ(FListe.FColonnesOrdonnees.size(), 4u);
}

// What the list saves it reads back.
TEST_F(QzSkinListeColonnes, CeQueLaListeSauveEstRelu) {
  AvecRedimensionnement();
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  FListe.DeplacerColonne(u"C"_s, 1);
  FListe.SetColonneVisibleParNom(u"B"_s, false);
  FListe.SetLargeurColonneParNom(u"A"_s, 90);
  FListe.SauverColonnes(*FStore, ccoRangs | ccoLargeurs | ccoVisibles);
  // The columns are destroyed and created afresh, so order, visibility and width can come only
  // from the store. The resizing option belongs to the panel and is still set.
  FListe.SupprimerColonnes();
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  ASSERT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoRangs | ccoLargeurs | ccoVisibles));
  EXPECT_EQ(NomsAffiches(), (QStringList{u"C"_s, u"A"_s}));
  EXPECT_EQ(FListe.GetLargeurColonneParNom(u"A"_s), 90);
}

// One case: whether level 2 had a cursor before the load and with which direction, the direction
// stored (nullopt for none), and the one expected afterwards.
struct CasTri {
  bool CurseurAvant;
  int8_t SensAvant;
  std::optional<int8_t> SensSauve;
  int8_t SensAttendu;
};

class QzSkinListeColonnesTri : public QzSkinListeColonnes, public ::testing::WithParamInterface<CasTri> {};

// A level stored without a direction keeps the one its cursor had, +1 without a cursor.
TEST_P(QzSkinListeColonnesTri, LeSensDuNiveauDeuxSansSensSauve) {
  const CasTri cas = GetParam();
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  if (cas.CurseurAvant) {
    // The number of levels is set first, so that CurseurTri(2) has a cursor to return.
    FListe.SetNombreTris(2);
    FListe.CurseurTri(2)->Definir(2, cas.SensAvant);
  }
  int32_t trisDemandes = 0;
  // Counts the sorts requested: restoring the levels must ask for none, and the callback must
  // still be in place afterwards.
  FListe.SurTrierColonnes = [&](QObject*, const std::vector<int32_t>&) { ++trisDemandes; };
  FStore->Colonnes[u"C"_s].NumeroTri = 2;
  FStore->Colonnes[u"C"_s].Sens = cas.SensSauve;
  FStore->Colonnes[u"A"_s].NumeroTri = 1;
  FStore->Colonnes[u"B"_s].NumeroTri = 5;  // no such level
  ASSERT_TRUE(FListe.ChargerColonnes(FStore.get(), ccoTris));
  // In the case without an earlier cursor nobody set this count, so the load itself brings it to
  // 2; the level 5 asked for B adds nothing.
  EXPECT_EQ(FListe.NombreTris(), 2);
  EXPECT_EQ(FListe.CurseurTri(2)->NomColonne(), u"C"_s);
  EXPECT_EQ(FListe.CurseurTri(2)->SensTri(), cas.SensAttendu);
  EXPECT_EQ(FListe.CurseurTri(1)->NomColonne(), u"A"_s);
  EXPECT_EQ(trisDemandes, 0);
  EXPECT_TRUE(FListe.SurTrierColonnes);
}

// In turn: nothing stored, so the cursor's -1 stays; no cursor, so +1 whatever SensAvant says; a
// stored -1, which wins over the cursor's +1.
INSTANTIATE_TEST_SUITE_P(Cas, QzSkinListeColonnesTri,
                         ::testing::Values(CasTri{true, -1, std::nullopt, -1}, CasTri{false, 1, std::nullopt, 1},
                                           CasTri{true, 1, int8_t(-1), -1}));

// A store that fails while it is read leaves the panel unlocked.
class TPersistanceDefaillante : public TPersistanceColonnesMemoire {
 public:
  // Fails on the first rank read, so a load must include ccoRangs to reach it.
  bool LireRang(const QString&, int32_t&) override { throw std::runtime_error("magasin illisible"); }
};

TEST_F(QzSkinListeColonnes, UnMagasinEnEchecNeLaissePasLaListeVerrouillee) {
  AjouterNoms({u"A"_s});
  const IPtr<TPersistanceDefaillante> magasin = CreerInterface<TPersistanceDefaillante>();
  // The exception reaches the caller, and the update locks of both the panel and its grid must
  // have been released on the way out.
  EXPECT_THROW(FListe.ChargerColonnes(magasin.get(), ccoRangs), std::runtime_error);
  EXPECT_FALSE(FListe.MiseAJourEnCours());
  EXPECT_FALSE(FListe.Grille()->MiseAJourEnCours());
}

TEST_F(QzSkinListeColonnes, SupprimerColonnesOteAussiLesColonnesFixesADroite) {
  TAbstractInfoColonneBase* a = Ajouter(u"A"_s);
  FListe.AjouterFixedRightCol(a, 0);
  // Makes sure the fixed right column takes some width, without which the 0 expected after the
  // removal would prove nothing.
  ASSERT_GT(FListe.LargeurFixedRightCols(), 0);
  FListe.SupprimerColonnes();
  EXPECT_EQ(FListe.LargeurFixedRightCols(), 0);
  EXPECT_EQ(FListe.NombreColonnes(), 0);
  EXPECT_EQ(FListe.ColCount(), 0);
  EXPECT_TRUE(FListe.FColonnesOrdonnees.empty());
}

TEST_F(QzSkinListeColonnes, LesLargeursOptimalesSontReparties) {
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  // Resized twice because the width outside the columns may itself change with the first resize;
  // the second uses the new value, and the assertion confirms exactly 800 for the columns.
  for (int i = 0; i < 2; ++i) FListe.resize(800 + FListe.LargeurHorsColonnes(), 250);
  ASSERT_EQ(FListe.width() - FListe.LargeurHorsColonnes(), 800);
  // The optimal widths add up to 400 for 800 available, so each is doubled: 200, 200 and 400.
  FListe.DefinirLargeursOptimales({100, 100, 200});
  FListe.AjusterColonnesALaLargeur();
  EXPECT_EQ(FListe.Grille()->GetColWidths(0), 200);
  EXPECT_EQ(FListe.Grille()->GetColWidths(1), 200);
  EXPECT_EQ(FListe.Grille()->GetColWidths(2), 400);
  // Changing the number of rows drops the optimal widths, which were meant for the former content.
  FListe.SetRowCount(FListe.RowCount() + 3);
  EXPECT_TRUE(FListe.LargeursOptimales().empty());
}

TEST_F(QzSkinListeColonnes, LaLargeurOptimaleMesureChaqueColonne) {
  AjouterNoms({u"A"_s, u"B"_s});
  FListe.OnCalcColWidth = [](QObject*, int32_t, int32_t& ALargeur, bool&) { ALargeur = 30; };
  // Besides returning the total, the call fills LargeursOptimales with one width per column; the
  // total also covers the part of the panel outside the columns.
  const int32_t optimale = FListe.LargeurOptimale();
  ASSERT_EQ(FListe.LargeursOptimales().size(), 2u);
  EXPECT_GT(FListe.LargeursOptimales()[0], 0);
  EXPECT_GE(optimale, FListe.LargeurHorsColonnes() + FListe.LargeursOptimales()[0] + FListe.LargeursOptimales()[1]);
}

// The chooser's descriptions: fixed columns, the group path, the rank in display order, sorted.
TEST_F(QzSkinListeColonnes, LesDescriptionsPourLeChoixDesColonnes) {
  FListe.SetFixedRows(3);
  AjouterNoms({u"A"_s, u"B"_s, u"C"_s});
  FListe.SetFixedCols(1);
  // B gets a group on title rows 0 and 1, so its path has both, from the top down, then its own
  // title: "Haut > Milieu > Titre B", with the bold markup taken out.
  FListe.Grille()->AjouterColonneAuGroupe(u"B"_s, 1, 0, u"Haut"_s);
  FListe.Grille()->AjouterColonneAuGroupe(u"B"_s, 2, 1, u"<b>Milieu</b>"_s);
  FListe.Grille()->AjouterColonneAuGroupe(u"C"_s, 3, 1, u"Seul"_s);  // none on row 0: the walk stops
  FListe.SetColonneVisibleParNom(u"C"_s, false);
  // Starts true so that the false expected later shows that the call wrote to it.
  bool titreCourt = true;
  // C is the third column, beyond the single fixed one, so its Fixe comes from the names passed
  // here. B appears only in the last list and comes out Cachee.
  const QList<TypeDescriptifColonne> d = FListe.DescriptifsColonnes({u"C"_s}, {u"A"_s}, {u"C"_s}, {u"B"_s}, &titreCourt);
  ASSERT_EQ(d.size(), 3);
  EXPECT_FALSE(titreCourt);
  // Indexed by name, so the checks below do not depend on the order of the descriptions.
  QHash<QString, TypeDescriptifColonne> parNom;
  for (const TypeDescriptifColonne& x : d) parNom.insert(x.Nom, x);
  EXPECT_TRUE(parNom[u"A"_s].Fixe);
  EXPECT_TRUE(parNom[u"A"_s].ToujoursVisible);
  EXPECT_EQ(parNom[u"B"_s].LibelleLong, u"Haut > Milieu > Titre B"_s);
  EXPECT_TRUE(parNom[u"B"_s].Cachee);
  EXPECT_TRUE(parNom[u"A"_s].Cumulable);
  EXPECT_FALSE(parNom[u"A"_s].Cumulee);
  EXPECT_TRUE(parNom[u"C"_s].Cumulee);
  EXPECT_FALSE(parNom[u"C"_s].Cumulable);
  EXPECT_FALSE(parNom[u"B"_s].Cumulable);
  EXPECT_EQ(parNom[u"B"_s].Rang, 1);
  EXPECT_TRUE(parNom[u"C"_s].Fixe);
  EXPECT_FALSE(parNom[u"C"_s].Visible);
  EXPECT_EQ(parNom[u"C"_s].LibelleLong, u"Titre C"_s);
}

// Without the chooser's factory the key button's default does nothing and answers False.
TEST_F(QzSkinListeColonnes, SansFabriqueLeChoixDesColonnesNeSOuvrePas) {
  AjouterNoms({u"A"_s});
  QList<TQzCustomSkinListe::TActionPersoColonne> actions;
  FListe.OnActionPersoColonne = [&](QObject*, TQzCustomSkinListe::TActionPersoColonne AAction) {
    actions.append(AAction);
    return false;
  };
  int32_t valeur = 4;
  EXPECT_FALSE(FListe.OuvrirPersonnalisationColonnes({}, {}, {}, {}, valeur, 0, nullptr, true));
  EXPECT_EQ(valeur, 4);
  // The callback hears of one step only, pcAvantModale; no later step follows, and valeur keeps
  // its 4.
  EXPECT_EQ(actions, (QList<TQzCustomSkinListe::TActionPersoColonne>{
                         TQzCustomSkinListe::TActionPersoColonne::pcAvantModale}));
  // The panel comes with this callable already set; calling it here only has to return without
  // trouble.
  ASSERT_TRUE(FListe.PersonnaliserColonnes);
  FListe.PersonnaliserColonnes();
}

}  // namespace TestQzSkinListeColonnesNs
