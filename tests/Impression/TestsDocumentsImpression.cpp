// Blocks of a page, the grid of copies on a sheet, page-number reservations and the documents of a run.

#include "Impression/DocumentsImpression.h"
#include "Impression/ErreursImpression.h"

#include <gtest/gtest.h>

namespace {

// Checks how a page is laid out and how printed pages are recorded. Blocks turn line and column
// numbers into rectangles, the grid spreads copies over a sheet, and reservations keep a rectangle
// per page number. The document list then takes pages one at a time, files them under their
// document's name and refuses a page number it already holds. The two identifiers stand for the
// sources of those pages, and their order matters where a document lists its sources.
constexpr TGUID SourceA = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
constexpr TGUID SourceB = TGUID::Litteral("{AAAAAAAA-2222-3333-4444-555555555555}");

TEST(BlocImpression, LaHauteurDeCelluleMoinsUnPrendLaPlaceRestante) {
  TBlocImpression bloc;
  bloc.Reset(nullptr, TRect{0, 0, 800, 500});
  EXPECT_EQ(bloc.HauteurCellule(), 500);
  bloc.Reserve = 20;
  bloc.PosLigneRef = 100;
  // A height of -1 takes what is left under the reference line: 500 - 100 - 20 reserved = 380,
  // which makes one free line. With 30 per line, 380 / 30 gives 12 whole lines and the rest is
  // dropped.
  bloc.SetHauteurCellule(-1);
  EXPECT_EQ(bloc.HauteurCellule(), 380);
  EXPECT_EQ(bloc.NbLignesLibres(), 1);
  bloc.SetHauteurCellule(30);
  EXPECT_EQ(bloc.NbLignesLibres(), 12);
}

TEST(BlocImpression, LesLignesSePlacentDepuisLaLigneDeReference) {
  TBlocImpression bloc;
  bloc.Reset(nullptr, TRect{40, 1000, 640, 2000});
  bloc.SetHauteurCellule(30);
  bloc.NumLigneRef = 3;
  bloc.PosLigneRef = 60;
  EXPECT_EQ(bloc.GetLignes(5, 2), (TRect{40, 1120, 640, 1180}));
  EXPECT_EQ(bloc.PremierPixelYLibre(), 1060);
  // Two lines of 30 move the position from 60 to 120; with false the reference keeps its number,
  // with true it moves on as well.
  bloc.AvancerLigneRef(2, false);
  EXPECT_EQ(bloc.PosLigneRef, 120);
  EXPECT_EQ(bloc.NumLigneRef, 3);
  bloc.AvancerLigneRef(1, true);
  EXPECT_EQ(bloc.NumLigneRef, 4);
}

// Four adjoining columns of 100, so an expected edge is the block's left side plus a multiple of
// 100.
class TColonnesFixes : public TColonnesImprimable {
 public:
  int32_t GetNbColonnes() const override { return 4; }
  int32_t GetOffsetColonne(int32_t ANum) const override { return ANum * 100; }
  int32_t GetLargeurColonne(int32_t) const override { return 100; }
};

TEST(BlocImpression, LesCellulesSuiventLesColonnesDeLImprimable) {
  TBlocImpression bloc;
  bloc.Reset(nullptr, TRect{10, 0, 510, 300});
  bloc.SetHauteurCellule(10);
  // Without columns, only the whole width.
  EXPECT_THROW(bloc.GetCellulesParNombre(0, 1, 1, 1), EExceptionImpression);
  TColonnesFixes colonnes;
  bloc.SetColonnes(&colonnes);
  // The arguments are first line, line count, first column and column count: left is 10 + 100,
  // right is 200 further, top is 2 × 10.
  EXPECT_EQ(bloc.GetCellulesParNombre(2, 1, 1, 2), (TRect{110, 20, 310, 30}));
  // A column count of -1 runs to the block's right edge, 510, and not to the end of the last
  // column, which would be 410.
  EXPECT_EQ(bloc.GetCellulesParNombre(0, 3, 1, -1), (TRect{310, 0, 510, 10}));
  bloc.Reset(nullptr, TRect{10, 0, 510, 300});
  // A reset forgets the columns, so they must be set again after it.
  EXPECT_EQ(bloc.Colonnes(), nullptr);
}

TEST(RepartiteurBloc, LesCopiesSeRepartissentSelonLaTable) {
  struct TCas {
    int32_t Nombre;
    QSize Portrait;
  };
  // Sizes are columns by rows in portrait. A count without a grid of its own takes a larger one: 7
  // copies go in 2 × 4 and leave one cell empty. Counts below 1 or above 64 fall back to a single
  // cell.
  const TCas cas[] = {{-1, {1, 1}}, {0, {1, 1}},  {1, {1, 1}},  {2, {1, 2}},  {3, {1, 3}},  {4, {2, 2}},
                      {5, {2, 3}},  {6, {2, 3}},  {7, {2, 4}},  {8, {2, 4}},  {9, {3, 3}},  {10, {2, 5}},
                      {11, {3, 4}}, {12, {3, 4}}, {13, {3, 5}}, {15, {3, 5}}, {16, {4, 4}}, {17, {3, 6}},
                      {18, {3, 6}}, {19, {4, 5}}, {20, {4, 5}}, {21, {5, 5}}, {25, {5, 5}}, {26, {6, 6}},
                      {36, {6, 6}}, {37, {7, 7}}, {49, {7, 7}}, {50, {8, 8}}, {64, {8, 8}}, {65, {1, 1}}};
  const TRepartiteurBloc repartiteur;
  for (const TCas& c : cas) {
    EXPECT_EQ(repartiteur.RepartirBlocs(c.Nombre, QPageLayout::Portrait), c.Portrait) << c.Nombre;
    EXPECT_EQ(repartiteur.RepartirBlocs(c.Nombre, QPageLayout::Landscape), c.Portrait.transposed()) << c.Nombre;
  }
}

TEST(RepartiteurBloc, LesNombresExactsRemplissentLeurGrille) {
  TypeBytes attendus;
  // A count is exact when its grid has no empty cell, as 10 = 2 × 5; 5 is missing because it
  // shares the 2 × 3 grid of 6.
  for (int n : {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64}) attendus.set(static_cast<size_t>(n));
  EXPECT_EQ(TRepartiteurBloc().NbExactsPourRepartirBlocs(), attendus);
}

TEST(ReservationRectsNumeroPage, LesRectanglesSeRetrouventParNumero) {
  TReservationRectsNumeroPage reservations;
  EXPECT_EQ(reservations.Police.TailleMin, 3);
  EXPECT_EQ(reservations.Alignment(), Qt::AlignRight);
  EXPECT_EQ(reservations.StrPage(), "Page");
  EXPECT_EQ(reservations.DernierRect(), TReservationRectsNumeroPage::RectParDefaut());
  // Without a reservation there is no last rectangle to replace, so the call adds nothing.
  reservations.SetDernierRect(TRect{1, 1, 2, 2});
  EXPECT_EQ(reservations.Count(), 0);
  reservations.Ajouter(4, TRect{0, 0, 10, 10});
  reservations.Ajouter(7, TRect{0, 0, 20, 20});
  // Replaces the rectangle of the latest reservation, page 7, which is read back below.
  reservations.SetDernierRect(TRect{5, 5, 30, 30});
  int32_t position = 0;
  EXPECT_TRUE(reservations.ChercherPage(7, position));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(reservations.GetRectPageNumero(7), (TRect{5, 5, 30, 30}));
  EXPECT_FALSE(reservations.ChercherPage(5, position));
  EXPECT_EQ(position, -1);
  EXPECT_EQ(reservations.GetRectPageNumero(5), TReservationRectsNumeroPage::RectParDefaut());
  reservations.Vider();
  EXPECT_EQ(reservations.Count(), 0);
}

TEST(DocumentImpression, LesPagesSontTenuesDansLOrdreUneParNumero) {
  TDocument document(SourceA);
  EXPECT_TRUE(document.AjouterPage(3, QPageLayout::Portrait));
  EXPECT_TRUE(document.AjouterPage(1, QPageLayout::Landscape));
  EXPECT_TRUE(document.AjouterPage(2, QPageLayout::Portrait));
  // The refused duplicate leaves the first page 2 as it was, still in portrait.
  EXPECT_FALSE(document.AjouterPage(2, QPageLayout::Landscape));
  ASSERT_EQ(document.Pages().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(document.Pages()[i].FNumeroPage, i + 1);
  EXPECT_EQ(document.Pages()[1].FOrientation, QPageLayout::Portrait);
  // Negative indexes count from the end, so three pages accept -3 to 2 and throw beyond.
  EXPECT_EQ(document.Pages()[-1].FNumeroPage, 3);
  EXPECT_THROW(document.Pages()[3], ERangeError);
  EXPECT_THROW(document.Pages()[-4], ERangeError);
  EXPECT_EQ(document.IdsSource(), (QVarLengthArray<TGUID, 1>{SourceA}));
  EXPECT_TRUE(TDocument(TGUID::Vide()).IdsSource().empty());
  TDocument deux(SourceB);
  deux.AddGuid(SourceA);
  deux.AddGuid(SourceB);
  deux.AddGuid(TGUID::Vide());
  // Identifiers come out in their own order, not in that of arrival: SourceB came first but is
  // listed second. Duplicates and the empty identifier are left out.
  EXPECT_EQ(deux.IdsSource(), (QVarLengthArray<TGUID, 1>{SourceA, SourceB}));
}

TEST(ListeDocuments, LesPagesSeGroupentParNomDeDocument) {
  TListeDocuments liste;
  const TypeListe<TypeDestinataireImpressionCourrier> aucun;
  EXPECT_TRUE(liste.AjouterPage("Relevé", 1, QPageLayout::Portrait, false, aucun, SourceA));
  EXPECT_TRUE(liste.AjouterPage("Relevé", 2, QPageLayout::Portrait, false, aucun, SourceB));
  EXPECT_FALSE(liste.AjouterPage("Relevé", 1, QPageLayout::Portrait, false, aucun, SourceB));
  EXPECT_TRUE(liste.AjouterPage("Bulletin", 3, QPageLayout::Landscape, true, aucun, SourceA));
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste[0]->Nom, "Relevé");
  EXPECT_EQ(liste[0]->Pages().Count(), 2);
  EXPECT_EQ(liste[0]->IdsSource(), (QVarLengthArray<TGUID, 1>{SourceA, SourceB}));
  EXPECT_EQ(liste[1]->Pages().Count(), 1);
  EXPECT_TRUE(liste[1]->AvecCadreAdresse);
  // The single document gathers the pages of the whole run, whatever their names, while the
  // current document is the one that took the latest page.
  EXPECT_EQ(liste.DocumentUnique().Pages().Count(), 3);
  EXPECT_EQ(liste.NombrePagesTotal(), 3);
  EXPECT_EQ(liste.NombrePagesDocumentCourant(), 1);
  EXPECT_EQ(liste.NumeroPremierePage(), 1);
  EXPECT_EQ(liste.NumeroDernierePage(), 3);
  // Unlike the pages, documents give a null pointer for an index out of range, and -1 does not
  // mean the last one.
  EXPECT_EQ(liste[2], nullptr);
  EXPECT_EQ(liste[-1], nullptr);

  // Page 2 again under another name changes nothing.
  EXPECT_FALSE(liste.AjouterPage("Autre", 2, QPageLayout::Portrait, false, aucun, SourceB));
  EXPECT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.NombrePagesTotal(), 3);

  liste.Clear();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(liste.DocumentUnique().Pages().Count(), 0);
  EXPECT_EQ(liste.NumeroPremierePage(), 0);
  EXPECT_EQ(liste.NumeroDernierePage(), 0);
  // Page 2 was held before the clearing; accepting it shows that the known numbers were forgotten
  // too.
  EXPECT_TRUE(liste.AjouterPage("Relevé", 2, QPageLayout::Portrait, false, aucun, SourceA));
}

TEST(ListeDocuments, UnePageDejaTenueEstRefuseeDansLeDesordreAussi) {
  TListeDocuments liste;
  EXPECT_TRUE(liste.AjouterPage("B", 5, QPageLayout::Portrait, false, {}, SourceA));
  EXPECT_TRUE(liste.AjouterPage("A", 2, QPageLayout::Portrait, false, {}, SourceA));
  EXPECT_FALSE(liste.AjouterPage("A", 5, QPageLayout::Portrait, false, {}, SourceA));
  // A refused page must not leave an empty document "C" behind, hence the count of 2 below.
  EXPECT_FALSE(liste.AjouterPage("C", 2, QPageLayout::Portrait, false, {}, SourceA));
  EXPECT_TRUE(liste.AjouterPage("B", 3, QPageLayout::Portrait, false, {}, SourceA));
  EXPECT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste[0]->Pages().Count(), 2);
  // The highest number counts, not the latest one added, which was 3.
  EXPECT_EQ(liste.NumeroDernierePage(), 5);
}

TEST(ListeDocuments, UnNomBlancDevientDocumentSansNom) {
  TListeDocuments liste;
  liste.AjouterPage(" \t ", 1, QPageLayout::Portrait, false, {}, SourceA);
  liste.AjouterPage("  Relevé ", 2, QPageLayout::Portrait, false, {}, SourceA);
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste[0]->Nom, "DocumentSansNom");
  EXPECT_EQ(liste[1]->Nom, "Relevé");
  EXPECT_EQ(liste[1]->NomEnAscii(), "Releve");
}

TEST(ListeDocuments, LesDestinatairesDuDocumentSontCeuxDeSaDernierePage) {
  TListeDocuments liste;
  TypeDestinataireImpressionCourrier a, b;
  a.FNom = "A";
  b.FNom = "B";
  liste.AjouterPage("Lettre", 1, QPageLayout::Portrait, false, {a}, SourceA);
  // The second page's recipients replace those of the first; they are not merged.
  liste.AjouterPage("Lettre", 2, QPageLayout::Portrait, false, {b}, SourceA);
  ASSERT_EQ(liste[0]->Destinataires.Count(), 1);
  EXPECT_EQ(liste[0]->Destinataires[0].FNom, "B");
}

}  // namespace
