/*
 * Checks TGUID through its conversions to text and to bytes, its ordering and hashing, and the
 * making of new identifiers. One constant serves as the reference for both the text and the memory
 * forms.
 */
#include "Plateforme/Exceptions.h"
#include "Plateforme/Guid.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

constexpr TGUID Exemple = TGUID::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

TEST(Guid, AUneFormeTexteMajusculeEntreAccolades) {
  EXPECT_EQ(Exemple.EnChaine(), QStringLiteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"));
  EXPECT_EQ(TGUID::DepuisChaine(QStringLiteral("{c69b3581-a8cd-40b4-a22a-2e1b4dfb30b3}")), Exemple);
}

TEST(Guid, SuitLaDispositionMemoireWindows) {
  // The first three groups are stored low byte first, so C69B3581 becomes 81 35 9B C6; the last
  // eight bytes keep their written order.
  EXPECT_EQ(Exemple.EnOctets(), QByteArray::fromHex("81359BC6CDA8B440A22A2E1B4DFB30B3"));
  EXPECT_EQ(TGUID::DepuisOctets(Exemple.EnOctets().constData()), Exemple);
}

TEST(Guid, RefuseLesTextesMalFormes) {
  for (const char* texte : {"", "C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3", "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30BG}",
                            "{C69B3581+A8CD-40B4-A22A-2E1B4DFB30B3}", "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}x"}) {
    TGUID g = Exemple;
    EXPECT_FALSE(TGUID::EssayerDepuisChaine(QString::fromLatin1(texte), g)) << texte;
    // A refused text must leave the target as it was, which is why g starts from a non-empty
    // value.
    EXPECT_EQ(g, Exemple);
    EXPECT_THROW(TGUID::DepuisChaine(QString::fromLatin1(texte)), EConvertError);
  }
}

TEST(Guid, SeCompareEtSeHacheParSesOctets) {
  const TGUID a = TGUID::Litteral("{00000001-0000-0000-0000-000000000000}");
  const TGUID b = TGUID::Litteral("{00000000-0000-0000-0000-000000000001}");
  EXPECT_TRUE(b < a);  // the first memory byte of a is 01
  EXPECT_NE(a, b);
  QSet<TGUID> ensemble{a, b, a};
  EXPECT_EQ(ensemble.size(), 2);
}

TEST(Guid, NouveauDonneDesIdentifiantsDistinctsDeVersionQuatre) {
  const TGUID a = TGUID::Nouveau(), b = TGUID::Nouveau();
  EXPECT_NE(a, b);
  // The top four bits of D3 carry the version, 4 for a random identifier.
  EXPECT_EQ(a.D3 >> 12, 4);
  EXPECT_FALSE(a.EstVide());
}

}  // namespace
