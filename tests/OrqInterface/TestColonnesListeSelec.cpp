// The arithmetic of a selection list's columns and size: declared widths, names, the fixed width, the sharing
// of the width, the last column, column moves, the column store's options, the rows that fit, kept options.

#include "Dialogues/ListeSelec/ColonnesListeSelec.h"

#include <gtest/gtest.h>

namespace colonnes_liste_selec_tests {

using enum TypeOptionListeSelec;
using Colonnes = std::vector<TypeColonnePartageSelec>;

TEST(ColonnesListeSelec, LesLargeursDeclareesTropEtroitesPrennentLeMinimumAvecLeurSigne) {
  // Each pair is a declared width and the expected one. The minimum of 10 applies to the size
  // without its sign, so -4 becomes -10 and still marks a fixed column. Zero is left at zero
  // instead of being raised.
  const std::pair<int32_t, int32_t> cas[] = {{4, 10}, {-4, -10}, {0, 0}, {9, 10}, {10, 10}, {-12, -12}, {150, 150}};
  for (const auto& [declaree, attendue] : cas) EXPECT_EQ(NormaliserLargeurDeclareeSelec(declaree), attendue) << declaree;
}

TEST(ColonnesListeSelec, UneColonneSansTitreSeNommeParLaClasseEtSonNumero) {
  EXPECT_EQ(NomColonneParDefautSelec("TListeSelec", 3), "TListeSelec_3");
  // The number is appended as it is, even when negative.
  EXPECT_EQ(NomColonneParDefautSelec("TListeSelec", -1), "TListeSelec_-1");
}

TEST(ColonnesListeSelec, LaLargeurFixeCompteLignesBarreSeparateursEtCheck) {
  // The totals are written as sums to show their parts. The first term is the product of the first
  // two arguments. A visible bar adds its width of 17 plus 3, and a hidden one adds 2. The fifth
  // argument takes 1 off, and the last one adds 18 + 2 for the check column.
  EXPECT_EQ(LargeurFixeListeSelec(1, 3, true, 17, false, false), 3 + 17 + 3);
  EXPECT_EQ(LargeurFixeListeSelec(1, 3, false, 17, false, false), 3 + 2);
  EXPECT_EQ(LargeurFixeListeSelec(1, 3, false, 17, true, false), 3 + 2 - 1);
  EXPECT_EQ(LargeurFixeListeSelec(2, 2, true, 17, false, true), 4 + 20 + 18 + 2);
}

// Each column starts with the same value in all three of its widths, so a test that needs a
// current width different from the declared one sets it afterwards.
Colonnes ColonnesDeclarees(std::initializer_list<int32_t> ALargeurs) {
  Colonnes colonnes;
  for (const int32_t largeur : ALargeurs) colonnes.push_back({largeur, largeur, largeur});
  return colonnes;
}

TEST(ColonnesListeSelec, LesPartsSontArrondiesAuPairEtLaDerniereRecoitLaDifference) {
  Colonnes colonnes = ColonnesDeclarees({100, 100});
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 201, .Exacte = true});
  // Halves are rounded to the even number, so 100.5 gives 100 for both columns. Grille keeps that
  // rounded share, while the Courante of the last column takes what is missing: 201 - 100 = 101.
  EXPECT_EQ(colonnes[0].Grille, 100);  // 100.5
  EXPECT_EQ(colonnes[1].Grille, 100);
  EXPECT_EQ(colonnes[0].Courante, 100);
  EXPECT_EQ(colonnes[1].Courante, 101);

  colonnes = ColonnesDeclarees({100, 300});
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 250, .Exacte = true});
  // 62.5 goes down to the even 62, and the last column receives 250 - 62 = 188.
  EXPECT_EQ(colonnes[0].Courante, 62);  // 62.5
  EXPECT_EQ(colonnes[1].Courante, 188);  // 187.5
}

TEST(ColonnesListeSelec, UnePartSousLeMinimumArreteLePartage) {
  Colonnes colonnes = ColonnesDeclarees({200, 10, 200});
  // The declared widths add up to 410, so a width of 205 halves each column. The first becomes
  // 100, but the second would get 5, below the minimum of 10. The sharing stops there: the third
  // column keeps 200 instead of 100, and the total exceeds the width asked for.
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 205, .Exacte = true});
  EXPECT_EQ(colonnes[0].Courante, 100);
  EXPECT_EQ(colonnes[1].Courante, 10);
  EXPECT_EQ(colonnes[2].Courante, 200);
  EXPECT_EQ(colonnes[2].Grille, 200);
}

TEST(ColonnesListeSelec, LesColonnesFixesEtLaLargeurFixeSontOteesDuPartage) {
  Colonnes colonnes = ColonnesDeclarees({-50, 100, 0});
  // A negative declared width marks a fixed column. Its width on screen is set by hand to 100,
  // which is 50 passed through the scale used below.
  colonnes[0].Courante = colonnes[0].Grille = 100;
  // The fixed part and the fixed column come off first: 420 - 20 - 100 = 300, all for the only
  // column that shares. The column declared at 0 stays at 0.
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 420, .LargeurFixe = 20, .Echelle = [](int32_t v) { return 2 * v; }});
  EXPECT_EQ(colonnes[0].Courante, 100);
  EXPECT_EQ(colonnes[1].Courante, 300);
  EXPECT_EQ(colonnes[2].Courante, 0);

  colonnes = ColonnesDeclarees({100});
  // The width asked for is smaller than the minimum, which replaces it before the fixed part is
  // removed: 300 - 20 = 280. The minimum of the frame acts in the same way below: 200 - 20 = 180.
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 50, .Minimum = 300, .LargeurFixe = 20});
  EXPECT_EQ(colonnes[0].Courante, 280);
  colonnes = ColonnesDeclarees({100});
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 50, .LargeurMinCadre = 200, .LargeurFixe = 20});
  EXPECT_EQ(colonnes[0].Courante, 180);
}

TEST(ColonnesListeSelec, AvecColonnesManuellesLesLargeursCourantesSontPartagees) {
  Colonnes colonnes = ColonnesDeclarees({100, 100});
  colonnes[0].Courante = 300;
  // The proportions come from the current widths, 300 and 100, so 200 is shared as 150 and 50. The
  // declared widths would have given 100 each.
  PartagerLargeurColonnesSelec(colonnes, {.Largeur = 200, .Exacte = true, .ColonnesManuelles = true});
  EXPECT_EQ(colonnes[0].Courante, 150);
  EXPECT_EQ(colonnes[1].Courante, 50);
}

TEST(ColonnesListeSelec, LaDerniereColonneRetrecieSous20RevientA20) {
  EXPECT_EQ(LargeurDerniereColonneSelec(5, 60), 20);
  EXPECT_EQ(LargeurDerniereColonneSelec(19, 60), 20);
  EXPECT_EQ(LargeurDerniereColonneSelec(25, 60), 25);
  // A width under 20 returns to 20 when it is also smaller than the second argument. 5 against 12
  // is raised to 20, whereas 15 against 12 is an enlargement and is kept.
  EXPECT_EQ(LargeurDerniereColonneSelec(5, 12), 20);
  EXPECT_EQ(LargeurDerniereColonneSelec(15, 12), 15);
}

TEST(ColonnesListeSelec, LaColonneCheckResteEnPremiereEtLesColonnesNonCumulablesHorsDuRegroupement) {
  struct TCas {
    bool Check;
    int32_t A, B, G;
    bool Cumulables, DeplaceeCumulable, LimiteCumulable, Attendu;
  };
  // A to B is the move and G the number of grouped columns. With the check column, any move from
  // or to position 0 is refused. With G = 2, a column that cannot be grouped may go from 3 to 2
  // but not to 1, inside the group. A grouped column may leave from 1 to 3 only if LimiteCumulable
  // is true.
  const TCas cas[] = {
      {true, 0, 2, 0, false, false, false, false}, {true, 1, 2, 0, false, false, false, true},
      {true, 2, 0, 0, false, false, false, false}, {false, 0, 2, 0, false, false, false, true},
      {false, 3, 1, 2, true, false, false, false}, {false, 3, 2, 2, true, false, false, true},
      {false, 1, 3, 2, true, true, true, true},    {false, 1, 3, 2, true, true, false, false},
      {true, 0, 1, 2, true, true, false, false},   {true, 1, 0, 2, true, true, true, false},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(DeplacementColonneSelecAutorise(c.Check, c.A, c.B, c.G, c.Cumulables, c.DeplaceeCumulable,
                                              c.LimiteCumulable),
              c.Attendu)
        << c.Check << ' ' << c.A << "->" << c.B << " G=" << c.G;
}

TEST(ColonnesListeSelec, OptionsDuMagasinDeColonnes) {
  // The expected values are sums of flags. The first argument gives 5 whether or not the second is
  // set, the second alone gives 1, and the third adds 2. The last two together add 32 + 192.
  EXPECT_EQ(OptionsPersistanceColonnesSelec(true, false, true, true, true), 5 + 2 + 32 + 192);
  EXPECT_EQ(OptionsPersistanceColonnesSelec(true, true, false, false, false), 5);
  EXPECT_EQ(OptionsPersistanceColonnesSelec(false, true, false, false, false), 1);
  EXPECT_EQ(OptionsPersistanceColonnesSelec(false, false, true, false, false), 2);
  EXPECT_EQ(OptionsPersistanceColonnesSelec(false, false, false, false, false), 0);
}

TEST(ColonnesListeSelec, LesLignesAfficheesSontAuMoinsDeux) {
  // The height left after the 2 is divided by a row and its line: 281 / 18 gives 15 whole rows.
  // With the fourth line's flag set, a further 17 is removed and 264 / 18 gives 14. A height of 10
  // leaves no room at all, and the result is then the minimum of 2.
  EXPECT_EQ(NbLignesAfficheesSelec(283, 2, false, 17, 17, 1), 15);
  EXPECT_EQ(NbLignesAfficheesSelec(283, 2, true, 17, 17, 1), 14);
  EXPECT_EQ(NbLignesAfficheesSelec(10, 2, true, 17, 17, 1), 2);
}

TEST(ColonnesListeSelec, LesCasesSansActionSurLaSelectionRendentLaSelectionInvisible) {
  // With check boxes and no option that acts on the selection, multi-selection is dropped and the
  // selection is no longer coloured. cSelecDropAvecInfoFantome does not count as such an option,
  // whereas any one of the seven in the loop keeps the options unchanged.
  EXPECT_EQ(NormaliserOptionsListeSelec({cSelecAvecCheck, cSelecAvecMultiSelection}),
            (TypeOptionsListeSelec{cSelecAvecCheck, cSelecSansColorierSelection}));
  EXPECT_EQ(NormaliserOptionsListeSelec({cSelecAvecCheck, cSelecDropAvecInfoFantome, cSelecAvecMultiSelection}),
            (TypeOptionsListeSelec{cSelecAvecCheck, cSelecDropAvecInfoFantome, cSelecSansColorierSelection}));
  for (const TypeOptionListeSelec action :
       {cSelecEditableDoubleClic, cSelecEditableCrayon, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
        cSelecSupprSansInfoFantome, cSelecLectureSeule, cSelecAvecBoutonsFleches}) {
    const TypeOptionsListeSelec options{cSelecAvecCheck, cSelecAvecMultiSelection, action};
    EXPECT_EQ(NormaliserOptionsListeSelec(options), options);
  }
  // The rule depends on the boxes: without cSelecAvecCheck, multi-selection is kept.
  const TypeOptionsListeSelec sansCases{cSelecAvecMultiSelection};
  EXPECT_EQ(NormaliserOptionsListeSelec(sansCases), sansCases);
}

}  // namespace colonnes_liste_selec_tests
