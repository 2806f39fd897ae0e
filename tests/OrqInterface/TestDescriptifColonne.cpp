// Column descriptors, over-columns and their display order.

#include "Listes/DescriptifColonne.h"

#include <gtest/gtest.h>

namespace {

// Checks column descriptors as plain values: how they are created, gathered under an over-column
// and sorted for display. The helper builds the short and long titles from the name by adding "c"
// and "l", so a joined title such as "ac / bc" shows which field it was made from. No state is
// shared between the tests.
TypeDescriptifColonne Colonne(const QString& nom, const QString& hint, bool visible, int32_t rang,
                              int32_t surcolonne = 0) {
  return TypeDescriptifColonne::Create(nom, nom + "c", nom + "l", hint, visible, false, false, rang, surcolonne);
}

TEST(DescriptifColonne, CreateRemplitLesChampsParDefaut) {
  const TypeDescriptifColonne c = TypeDescriptifColonne::Create("nom", "court", "long", "aide", true, true, false, 4, 2);
  EXPECT_EQ(c.Couleur, clNone);
  EXPECT_FALSE(c.InfoVornFont.Initialized());
  EXPECT_EQ(c.InfoVornFont.FRatio, TypeVornFontRatio::rNormal);
  EXPECT_TRUE(c.ToujoursVisible);
  EXPECT_FALSE(c.Cachee || c.Cumulable || c.Cumulee || c.FixedRight || c.EstAutogen);
  EXPECT_EQ(c.Image, nullptr);
  EXPECT_EQ(c.Rang, 4);
  EXPECT_EQ(c.IndexSurcolonne, 2);
  EXPECT_TRUE(c.Souscolonnes.isEmpty());
}

TEST(DescriptifColonne, UneSurcolonneJointLesAidesEtCumuleLesDrapeaux) {
  // The over-column index 3 ends up in the generated name, while the rank 7, the hidden state and
  // the Cumulable flag set below come from this first column.
  TypeDescriptifColonne premiere = Colonne("x", "A", false, 7, 3);
  premiere.Cumulable = true;
  TypeDescriptifColonne sur = TypeDescriptifColonne::CreateSurcol("Titre", premiere);
  EXPECT_EQ(sur.Nom, "Surcol_3");
  EXPECT_EQ(sur.LibelleCourt, "Titre");
  EXPECT_EQ(sur.LibelleLong, "Titre");
  EXPECT_EQ(sur.Rang, 7);
  EXPECT_TRUE(sur.Cumulable);
  EXPECT_FALSE(sur.Visible);
  ASSERT_EQ(sur.Souscolonnes.size(), 1);
  EXPECT_EQ(sur.Souscolonnes[0].Nom, "x");

  // This column is visible and has rank 1: visibility spreads to the over-column, but its rank
  // stays at 7.
  sur.AjouterSouscolonne(Colonne("y", "B", true, 1, 3));
  EXPECT_EQ(sur.Hint, "A / B");
  EXPECT_EQ(sur.Nom, "Surcol_3");  // not generated: titles unchanged
  EXPECT_EQ(sur.LibelleCourt, "Titre");
  EXPECT_TRUE(sur.Visible);
  EXPECT_EQ(sur.Rang, 7);
  sur.AjouterSouscolonne(Colonne("z", "C", false, 1, 3));
  EXPECT_TRUE(sur.Visible);  // never hidden again by adding
  EXPECT_EQ(sur.Hint, "A / B / C");
  EXPECT_EQ(sur.Souscolonnes.size(), 3);

  // With EstAutogen set, the name and both titles are joined with " / " like the hints, instead of
  // staying fixed.
  TypeDescriptifColonne gen = Colonne("a", "h", false, 0);
  gen.EstAutogen = true;
  gen.AjouterSouscolonne(Colonne("b", "i", false, 0));
  EXPECT_EQ(gen.Nom, "a / b");
  EXPECT_EQ(gen.LibelleCourt, "ac / bc");
  EXPECT_EQ(gen.LibelleLong, "al / bl");
}

TEST(DescriptifColonne, TrierMetLesFixesADroiteEnDernier) {
  QList<TypeDescriptifColonne> vide;
  TUtilitaireDescriptifColonne::Trier(vide);
  EXPECT_TRUE(vide.isEmpty());

  // "droite" shares rank 1 with "un" but still ends behind "deux" of rank 2, so FixedRight
  // outweighs the rank.
  QList<TypeDescriptifColonne> colonnes{Colonne("deux", "", true, 2), Colonne("droite", "", true, 1),
                                        Colonne("un", "", true, 1)};
  colonnes[1].FixedRight = true;
  TUtilitaireDescriptifColonne::Trier(colonnes);
  EXPECT_EQ(colonnes[0].Nom, "un");
  EXPECT_EQ(colonnes[1].Nom, "deux");
  EXPECT_EQ(colonnes[2].Nom, "droite");

  // With equal ranks, the visible column goes first.
  QList<TypeDescriptifColonne> visibilite{Colonne("cachee", "", false, 1), Colonne("visible", "", true, 1)};
  TUtilitaireDescriptifColonne::Trier(visibilite);
  EXPECT_EQ(visibilite[0].Nom, "visible");
}

}  // namespace
