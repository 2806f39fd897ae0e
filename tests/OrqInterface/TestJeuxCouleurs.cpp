// Colour sets, theme colours and interface fonts.

#include "Dessin/JeuxCouleurs.h"
#include "OutilsDessin.h"

namespace {

// Checks the answers of the colour and font functions in the light and dark themes. Most of them
// depend on shared settings, the theme and the font level, which a test changes before calling the
// same functions again. Colours are compared by value, names by their text.
class JeuxCouleurs : public FixtureDessin {};

TEST_F(JeuxCouleurs, TaillesEtNiveauxDePolice) {
  EXPECT_EQ(TaillePolice(3, TypeFontName::fontSmall), 10);
  EXPECT_EQ(TaillePolice(0, TypeFontName::fontDefault), 8);
  // Level 0 comes back for 12 although its own size is 8, so 0 also answers for a size that
  // matches no level.
  EXPECT_EQ(NiveauDepuisTaillePolice(12, TypeFontName::fontDefault), 0);
  EXPECT_EQ(NiveauDepuisTaillePolice(10, TypeFontName::fontDefault), 2);
  EXPECT_EQ(NiveauDepuisTaillePolice(8, TypeFontName::fontChasseFixe), 0);
}

TEST_F(JeuxCouleurs, LaPoliceDesListesSuitLeNiveau) {
  // The level is shared state; it is saved here and put back before the test ends.
  const uint8_t avant = NiveauTaillePolice();
  SetNiveauTaillePolice(2);
  TPoliceCanevas police;
  InitialiserPoliceListe(&police);
  EXPECT_EQ(police.Size(), 10);
  EXPECT_EQ(police.Name, QStringLiteral("Arial"));
  SetNiveauTaillePolice(avant);
  InitialiserPoliceListe(nullptr);  // no font: nothing
}

TEST_F(JeuxCouleurs, PoliceGrasRemplaceLeTexteFenetreParLaCouleurDuTheme) {
  TPoliceCanevas police;
  InitialiserPoliceGras(&police, clWindowText);
  EXPECT_EQ(police.Color, clWindowText);
  EXPECT_TRUE(police.Style.Contient(TFontStyle::fsBold));
  Theme(true);
  InitialiserPoliceGras(&police, clWindowText);
  EXPECT_EQ(police.Color, clWhite);
  // Only the window-text colour is replaced under the dark theme; a colour chosen by the caller
  // passes through.
  InitialiserPoliceGras(&police, CouleurRGB(0x123456));
  EXPECT_EQ(police.Color, CouleurRGB(0x123456));
}

struct CasNom {
  // Written as RRGGBB, the order CouleurRGB takes.
  uint32_t Couleur;
  // The expected ending alone, because the full name begins with the colour's own text.
  const char16_t* Fin;
};

class NomJeuCouleursTable : public JeuxCouleurs, public ::testing::WithParamInterface<CasNom> {};

TEST_P(NomJeuCouleursTable, NommeLeJeuEtLaNuance) {
  EXPECT_TRUE(NomJeuCouleurs(CouleurRGB(GetParam().Couleur)).endsWith(QString::fromUtf16(GetParam().Fin)))
      << NomJeuCouleurs(CouleurRGB(GetParam().Couleur)).toStdString();
}

// The last case belongs to no set: its name stops at the space that follows the colour's text.
INSTANTIATE_TEST_SUITE_P(Couleurs, NomJeuCouleursTable,
                         ::testing::Values(CasNom{0xB9335F, u"[JCFramboise] Fonce"}, CasNom{0x555555, u"[JCGRIS] Sombre"},
                                           CasNom{0xF8F8F8, u"[JCNeutre] Light"},
                                           CasNom{0xDAE5F2, u"[JCBleu] Claire"}, CasNom{0x7A5C0D, u"[JCORQ] Fonce"},
                                           CasNom{0xD9DBDC, u"[JCNEUTRE] Moyen"}, CasNom{0x010203, u" "}));

TEST_F(JeuxCouleurs, NomJeuCouleursCommenceParLeTexteDeLaCouleur) {
  // The text shows the bytes in reverse order, so red B9, green 33, blue 5F reads $005F33B9.
  EXPECT_EQ(NomJeuCouleurs(CouleurRGB(0xB9335F)), QStringLiteral("$005F33B9 [JCFramboise] Fonce"));
  EXPECT_EQ(NomJeuCouleurs(clBlack), QStringLiteral("clBlack "));
  EXPECT_EQ(CouleurVersTexte(clWindowText), QStringLiteral("clWindowText"));
  EXPECT_EQ(CouleurVersTexte(clNone), QStringLiteral("clNone"));
}

TEST_F(JeuxCouleurs, DixSeptJeuxDansLOrdre) {
  const auto jeux = JeuxCouleursPredefinis();
  ASSERT_EQ(jeux.size(), 17u);
  EXPECT_EQ(jeux[0].Nom, QStringLiteral("GRIS"));
  EXPECT_EQ(jeux[1].Nom, QStringLiteral("NEUTRE"));
  EXPECT_EQ(jeux[6].Nom, QStringLiteral("Mûre"));
  EXPECT_EQ(jeux[16].Nom, QStringLiteral("ORQ"));
  EXPECT_EQ(jeux[2].CouleurFoncee, CouleurRGB(0xB9335F));
  EXPECT_EQ(jeux[1].CouleurFoncee, NuancesGris()[7]);
}

TEST_F(JeuxCouleurs, CouleurSelonEtat) {
  using enum TGridDrawStateFlag;
  TCouleursEtatsCellule couleurs;
  // Each entry holds its index plus one, so an expected 1 means entry 0 and 9 means entry 8.
  for (int i = 0; i < 9; ++i) couleurs[i] = i + 1;
  // Several flags are given at once to test their priority: with gdAlternate1 the answer is 1, and
  // without it, two lines below, 3.
  EXPECT_EQ(CouleurSelonEtat({gdNotEditable, gdAlternate1, gdFixed}, couleurs), 1);
  EXPECT_EQ(CouleurSelonEtat({gdDeactivate, gdNotEditable, gdSelected}, couleurs), 9);
  EXPECT_EQ(CouleurSelonEtat({gdNotEditable, gdFixed}, couleurs), 3);
  EXPECT_EQ(CouleurSelonEtat({gdNotEditable}, couleurs), 4);
  EXPECT_EQ(CouleurSelonEtat({gdAlternate2, gdFixed}, couleurs), 6);
  EXPECT_EQ(CouleurSelonEtat({gdSelected}, couleurs), 8);
}

TEST_F(JeuxCouleurs, LeThemeChangeChaqueReponseSansNotification) {
  using F = TColor (*)();
  const F fonctions[] = {CouleurLien, CouleurFondSecondaire, CouleurCadre, CouleurPremierPlan, CouleurFond,
                         CouleurFondInverse, CouleurFondTitre, CouleurFondPanneau};
  // The light answers are kept first, then the same functions are called again under the dark
  // theme; none may give the same colour.
  std::vector<TColor> clair;
  for (F f : fonctions) clair.push_back(f());
  EXPECT_EQ(CouleurFondPanneau(), NuancesGris()[0]);
  EXPECT_EQ(CouleurTexte(true), clWindowText);
  EXPECT_EQ(CouleurBordure(true), CouleurRGB(0x4B4B4B));
  Theme(true);
  for (size_t i = 0; i < std::size(fonctions); ++i) EXPECT_NE(fonctions[i](), clair[i]) << i;
  EXPECT_EQ(CouleurTexte(true), clWhite);
  EXPECT_EQ(CouleurFondSaisie(false), clBlack);
  EXPECT_EQ(CouleurRouge(false), CouleurRGB(0xF58B91));
  EXPECT_EQ(CouleurFocus(), CouleurRGB(0x0175E4));
}

}  // namespace
