/*
 * Checks both directions of the text form of a set of bytes: members to abbreviated text, and text
 * back to members. The decoding table also fixes what remains in the set after a refusal, since
 * the decoder reports failure by its return value and keeps what it had already read.
 */
#include "Serialisation/Formateurs/EncodageSetOf.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TypeSetOfByte Ensemble(const std::vector<int>& membres) {
  TypeSetOfByte e;
  for (int m : membres) e.Inclure(static_cast<uint8_t>(m));
  return e;
}

QString Encoder(const TypeSetOfByte& e) {
  QString texte;
  EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(texte, e));
  return texte;
}

TEST(EncodageSetOf, LesSuitesSontAbregees) {
  // Two neighbours are enough for a range: 9 and 10 give 9..10, while the lone 7 stays as it is.
  EXPECT_EQ(Encoder(Ensemble({1, 2, 3, 7, 9, 10})), QStringLiteral("[1..3,7,9..10]"));
  EXPECT_EQ(Encoder(Ensemble({5})), QStringLiteral("[5]"));
  EXPECT_EQ(Encoder(Ensemble({})), QStringLiteral("[]"));
  EXPECT_EQ(Encoder(Ensemble({255})), QStringLiteral("[255]"));
  EXPECT_EQ(Encoder(Ensemble({254, 255})), QStringLiteral("[254..255]"));
  EXPECT_EQ(Encoder(Ensemble({0, 2})), QStringLiteral("[0,2]"));
  TypeSetOfByte plein;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int m = 0; m <= 255; ++m) plein.Inclure(static_cast<uint8_t>(m));
  EXPECT_EQ(Encoder(plein), QStringLiteral("[0..255]"));
}

struct CasDecodage {
  const char* texte;
  bool valide;
  std::vector<int> membres;
};
void PrintTo(const CasDecodage& cas, std::ostream* os) { *os << '"' << cas.texte << '"'; }

class DecodageSetOf : public testing::TestWithParam<CasDecodage> {};

TEST_P(DecodageSetOf, DonneLeResultatEtLesMembresLus) {
  const CasDecodage& cas = GetParam();
  TypeSetOfByte e = Ensemble({42});  // emptied first in every case
  EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(QString::fromUtf8(cas.texte), e), cas.valide);
  // Sets are compared through their text, so a mismatch shows readable members.
  EXPECT_EQ(Encoder(e), Encoder(Ensemble(cas.membres)));
}

// Items before the faulty one stay: [1,,2] fails with 1 in the set. A faulty range adds nothing,
// as in [250..256]. A reversed range is valid but empty, and a space may follow the two dots but
// not precede them.
INSTANTIATE_TEST_SUITE_P(
    Textes, DecodageSetOf,
    testing::Values(CasDecodage{"[1..3,7,9..10]", true, {1, 2, 3, 7, 9, 10}},
                    CasDecodage{" [ 1 , 3..5 ] ", true, {1, 3, 4, 5}},
                    CasDecodage{"\t[2]\n", true, {2}},
                    CasDecodage{"[]", true, {}},
                    CasDecodage{"[ ]", false, {}},
                    CasDecodage{"[1, ]", false, {1}},
                    CasDecodage{"[1,,2]", false, {1}},
                    CasDecodage{"[5..2]", true, {}},
                    CasDecodage{"1,2", false, {}},
                    CasDecodage{"[", false, {}},
                    CasDecodage{"", false, {}},
                    CasDecodage{"[1..2..3]", false, {}},
                    CasDecodage{"[1 ..3]", false, {}},
                    CasDecodage{"[1.. 3]", true, {1, 2, 3}},
                    CasDecodage{"[4,x]", false, {4}},
                    // A number that the set cannot hold is refused, not cut to its low 8 bits.
                    CasDecodage{"[1,256]", false, {1}},
                    CasDecodage{"[300]", false, {}},
                    CasDecodage{"[250..256]", false, {}},
                    CasDecodage{"[-1]", false, {}}));

TEST(EncodageSetOf, LaSuiteCompleteSeRelit) {
  TypeSetOfByte e;
  ASSERT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(QStringLiteral("[0..255]"), e));
  EXPECT_EQ(e.Nombre(), 256);
}

}  // namespace
