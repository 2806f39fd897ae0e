// The arithmetic of the inline routines: pieces of a text run, the box of a turned text, image sizes and input
// widths.

#include "Dessin/HtmlMesuresEnLigne.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The pieces joined by "|", a piece ended by CR marked with "⏎".
QString Pieces(const QString& ATexte) {
  // Both an empty list and a single empty piece give "", so the empty case doesn't tell them
  // apart. The CR itself isn't kept in Texte, only in SautApres.
  QStringList l;
  for (const TMorceauTexte& m : DecouperMorceaux(ATexte)) l << m.Texte + (m.SautApres ? QStringLiteral("⏎") : QString());
  return l.join(u'|');
}

struct CasMorceaux {
  const char16_t* Texte;
  const char16_t* Attendu;
};

class DecoupageMorceaux : public ::testing::TestWithParam<CasMorceaux> {};

TEST_P(DecoupageMorceaux, SeparateursRestentAvecLeMotPrecedent) {
  EXPECT_EQ(Pieces(QString::fromUtf16(GetParam().Texte)).toStdString(), QString::fromUtf16(GetParam().Attendu).toStdString());
}

// The cut falls after the last of a run of separators: in "a.) b" the ".", ")" and space stay with
// "a". An opening "¿" or "¡" also ends its piece, while "«" doesn't. Each CR closes a piece, so
// two in a row give an empty piece between them.
INSTANTIATE_TEST_SUITE_P(
    Cas, DecoupageMorceaux,
    ::testing::Values(CasMorceaux{u"", u""}, CasMorceaux{u"mot", u"mot"},
                      CasMorceaux{u"deux mots", u"deux |mots"},
                      CasMorceaux{u"bien-aimé, voilà", u"bien-|aimé, |voilà"},
                      CasMorceaux{u"a.) b", u"a.) |b"},
                      CasMorceaux{u" tête", u" |tête"},
                      CasMorceaux{u"fin\rsuite", u"fin⏎|suite"},
                      CasMorceaux{u"a \r\rb", u"a ⏎|⏎|b"},
                      CasMorceaux{u"¿qué? «oui» ¡ah!", u"¿|qué? |«oui» ¡|ah!"},
                      CasMorceaux{u"x]y}z", u"x]|y}|z"}));

struct CasRotation {
  int32_t Angle;
  TBoiteTexteTourne Attendu;
};

class RotationTexte : public ::testing::TestWithParam<CasRotation> {};

// A text 50 × 12: the box it covers once turned, and the origin its turned font writes from.
TEST_P(RotationTexte, BoiteEtOrigineSelonAngle) {
  EXPECT_EQ(BoiteTexteTourne(GetParam().Angle, QSize(50, 12)), GetParam().Attendu) << GetParam().Angle;
}

// The quarter turns swap or keep the sides: at 90 the 50 × 12 text covers 12 × 50, and at 180 its
// origin is the opposite corner (50, 12). At 225 each side is 50·cos 45°, cut to 35, plus the
// whole 12, which makes 47.
INSTANTIATE_TEST_SUITE_P(
    Cas, RotationTexte,
    ::testing::Values(CasRotation{30, {55, 37, {6, 0}}}, CasRotation{45, {41, 47, {6, 0}}},
                      CasRotation{60, {37, 55, {12, 0}}}, CasRotation{90, {12, 50, {12, 0}}},
                      CasRotation{135, {47, 47, {47, 12}}}, CasRotation{180, {50, 12, {50, 12}}},
                      CasRotation{225, {47, 47, {35, 47}}}, CasRotation{270, {12, 50, {0, 50}}},
                      CasRotation{315, {47, 47, {0, 35}}},
                      // A negative angle is placed as its positive twin.
                      CasRotation{-90, {12, 50, {0, 50}}}));

// The missing side follows the 2:1 ratio of the image: 50 wide gives 50 × 100 / 200 = 25 high, and
// 33 high gives 66 wide. With neither side the natural size is the answer. An image of size 0 × 0
// has no ratio, so the missing width stays 0.
TEST(TailleImageEnLigne, ProportionsGardeesQuandUneSeuleTailleEstDonnee) {
  const QSize image(200, 100), naturelle(210, 105);
  EXPECT_EQ(TailleImageEnLigne(40, 30, image, naturelle), QSize(40, 30));
  EXPECT_EQ(TailleImageEnLigne(50, 0, image, naturelle), QSize(50, 25));
  EXPECT_EQ(TailleImageEnLigne(0, 33, image, naturelle), QSize(66, 33));
  EXPECT_EQ(TailleImageEnLigne(0, 0, image, naturelle), naturelle);
  EXPECT_EQ(TailleImageEnLigne(0, 10, QSize(0, 0), naturelle), QSize(0, 10));
}

TEST(LargeurSaisie, SelonLeGenre) {
  const TMetriquesSaisie m{3, 40, 16};
  using enum TypeInputAttribute;
  struct Cas {
    TypeInputAttribute Type;
    int32_t W, H;
    bool Vide;
    int32_t Attendu;
  };
  // A text of 60 gets 3 on both sides, 66, and one of 10 would make 16 and is raised to 40. Chips
  // add the height, 5 + 14 = 19, with 16 as the least. A hidden input keeps its width, and an
  // empty button takes the larger of its width and its height.
  for (const Cas& c : {Cas{iaText, 10, 14, false, 40}, Cas{iaText, 60, 14, false, 66}, Cas{iaCheckbox, 0, 14, true, 40},
                       Cas{iaChips, 5, 14, false, 19}, Cas{iaChips, 1, 14, false, 16}, Cas{iaHidden, 7, 14, false, 7},
                       Cas{iaSubmit, 0, 14, true, 14}, Cas{iaButton, 20, 14, true, 20},
                       Cas{iaFlat, 5, 14, false, 16}, Cas{iaSubmit, 30, 14, false, 36}})
    EXPECT_EQ(LargeurSaisie(c.Type, c.W, c.H, c.Vide, m), c.Attendu) << static_cast<int>(c.Type) << " " << c.W;
}

}  // namespace
