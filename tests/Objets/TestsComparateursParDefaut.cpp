/*
 * Asks for the default comparer or text form of a type, given its type information and size in
 * bytes, and checks the result on values chosen to expose a wrong width or sign. The Comparer
 * template does the lookup and the call for most tests. A comparer declared by the type itself
 * wins over the one for its kind, and kinds without a rule get null. The answer is kept per type,
 * so the size given in the first request also holds for later ones.
 */
#include "Objets/ComparateursParDefaut.h"

#include "Objets/Note.h"
#include "Plateforme/EnumSet.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

enum TypeCouleur : uint8_t { cRouge, cVert, cBleu };
ORQ_ENUM(TypeCouleur, cRouge, cVert, cBleu)

enum TypeVingtQuatre : uint8_t {
  v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19, v20, v21, v22, v23
};
ORQ_ENUM(TypeVingtQuatre, v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19,
         v20, v21, v22, v23)
using TypeEnsembleTroisOctets = EnumSet<TypeVingtQuatre>;

// A type that declares its own comparer (reverse order of 32-bit integers) and text form.
struct TypeInverse {
  int32_t Valeur;
};
// Swapping the arguments reverses the order: 1 against 2 gives 1 instead of -1.
int32_t ComparerInverse(const void* a, const void* b) { return TBaseComparer::ComparerInteger(b, a); }
class TComparerInverse : public TComparerDecl {
  ORQ_CLASSE_DECLARATION(TComparerInverse, TComparerDecl)
 public:
  IPtr<IComparateurNonType> GetComparateur() const override { return ComparateurDeFonction(&ComparerInverse); }
};
class TStringReprInverse : public TStringReprDecl {
  ORQ_CLASSE_DECLARATION(TStringReprInverse, TStringReprDecl)
 public:
  // The value arrives as an untyped address, so this is valid for a TypeInverse and nothing else;
  // the type information passed to the lookup has to match the data.
  QString ToStringRepr(const void* v) const override {
    return QStringLiteral("<%1>").arg(static_cast<const TypeInverse*>(v)->Valeur);
  }
};
// Attaches both classes to the type's information, which is where the default lookups find them.
ORQ_RECORD(TypeInverse, ORQ_ATTRIBUT_TYPE(DefaultComparer, TComparerInverse::Classe()),
           ORQ_ATTRIBUT_TYPE(DefaultStringRepr, TStringReprInverse::Classe()), ORQ_CHAMP(Valeur))

template <class T>
int32_t Comparer(PTypeInfo info, const T& a, const T& b, int32_t taille = sizeof(T)) {
  // The size is a parameter of its own, so a test can pass a larger structure and have just its
  // first field compared.
  const IPtr<IComparateurNonType> comparateur = ComparateurParDefaut(info, taille);
  EXPECT_TRUE(comparateur) << info->Nom.toStdString();
  // 99 lies outside the results the tests expect, so a missing comparer fails the test instead of
  // dereferencing null.
  return comparateur ? comparateur->Comparer(&a, &b) : 99;
}

TEST(ComparateursParDefaut, ChaqueGenreCompareDansSaPropreLargeur) {
  EXPECT_EQ(Comparer<uint32_t>(TypeInfo<uint32_t>(), 0xFFFFFFFFu, 1), 1);
  EXPECT_EQ(Comparer<int32_t>(TypeInfo<int32_t>(), -1, 1), -1);
  EXPECT_EQ(Comparer<uint16_t>(TypeInfo<uint16_t>(), 0xFFFF, 1), 1);
  EXPECT_EQ(Comparer<int64_t>(TypeInfo<int64_t>(), -5, 3), -1);
  EXPECT_EQ(Comparer<bool>(TypeInfo<bool>(), true, false), 1);
  EXPECT_EQ(Comparer<char16_t>(TypeInfo<char16_t>(), u'é', u'e'), 1);
  // The character is read as unsigned: 0xE9 is 233, above 'e' at 101, although a signed char would
  // hold a negative value.
  EXPECT_EQ(Comparer<char>(TypeInfo<char>(), '\xE9', 'e'), 1);
  EXPECT_EQ(Comparer<uint8_t>(TypeInfo<uint8_t>(), 200, 100), 1);
  EXPECT_EQ(Comparer<TypeCouleur>(TypeInfo<TypeCouleur>(), cBleu, cVert), 1);
  // As numbers the first is the smaller, 1 against 0x100. In memory the low byte comes first, so
  // the bytes start 01 00 against 00 01 and the first byte decides.
  const TGUID a = TGUID::Litteral("{00000001-0000-0000-0000-000000000000}");
  const TGUID b = TGUID::Litteral("{00000100-0000-0000-0000-000000000000}");
  EXPECT_EQ(Comparer<TGUID>(TypeInfo<TGUID>(), a, b), 1);  // byte by byte: 01 > 00
}

TEST(ComparateursParDefaut, UnEntierSigneSurDeuxOuUnOctetCompareSigne) {
  // A signed 2-byte value read as unsigned would put -1 after 1.
  EXPECT_EQ(Comparer<int16_t>(TypeInfo<int16_t>(), -1, 1), -1);
  // Read as unsigned, -300 would be 65236 and come after 300.
  EXPECT_EQ(Comparer<int16_t>(TypeInfo<int16_t>(), 300, -300), 1);
  EXPECT_EQ(Comparer<int8_t>(TypeInfo<int8_t>(), -1, 1), -1);
}

TEST(ComparateursParDefaut, UnFlottantSimpleNeLitPasAuDelaDeSesQuatreOctets) {
  // The neighbouring bytes would decide if the comparer read 8 bytes.
  struct Paire {
    float f;
    uint32_t voisin;
  };
  // Same float, opposite neighbours: a result of 0 is possible only if the four bytes after the
  // float are left out.
  const Paire a{1.5f, 0}, b{1.5f, 0xFFFFFFFF};
  EXPECT_EQ(Comparer<Paire>(TypeInfo<float>(), a, b, 4), 0);
  EXPECT_EQ(Comparer<float>(TypeInfo<float>(), -2.0f, 1.0f), -1);
}

TEST(ComparateursParDefaut, DatesEtReels) {
  const IPtr<IComparateurNonType> date = ComparateurParDefaut(TypeInfoTDateTime(), 8);
  const double nan = std::nan(""), un = 1, deux = 2;
  EXPECT_EQ(date->Comparer(&un, &deux), -1);
  EXPECT_EQ(date->Comparer(&deux, &un), 1);
  // For dates a NaN is neither less nor greater, which gives 0, so it passes for equal to whatever
  // date it meets.
  EXPECT_EQ(date->Comparer(&nan, &un), 0);
  // Doubles follow the total order: the non-numeric grades before every number.
  const IPtr<IComparateurNonType> reel = ComparateurParDefaut(TypeInfo<double>(), 8);
  const double absent = NoteAbsent, moinsMille = -1000;
  EXPECT_EQ(reel->Comparer(&absent, &moinsMille), -1);
  EXPECT_EQ(reel->Comparer(&un, &un), 0);
}

TEST(ComparateursParDefaut, TextesSansDistinctionDeCasse) {
  const QString a = QStringLiteral("Durand"), b = QStringLiteral("DURAND"), c = QStringLiteral("Dupont");
  EXPECT_EQ(Comparer<QString>(TypeInfo<QString>(), a, b, sizeof(QString)), 0);
  // Case aside, the names first differ at the third letter, and p comes before r.
  EXPECT_EQ(Comparer<QString>(TypeInfo<QString>(), c, a, sizeof(QString)), -1);
  EXPECT_EQ(Comparer<QString>(TypeInfo<QString>(), a, a, sizeof(QString)), 0);
}

TEST(ComparateursParDefaut, EnsemblesOctetParOctetSelonLeurTaille) {
  // 24 members take 3 bytes: a comparer of that size of its own.
  EXPECT_EQ(sizeof(TypeEnsembleTroisOctets), 4u);
  // The set occupies 4 bytes in memory but its members need 3, so the size is given by hand rather
  // than by sizeof.
  const IPtr<IComparateurNonType> trois = ComparateurParDefaut(TypeInfo<TypeEnsembleTroisOctets>(), 3);
  ASSERT_TRUE(trois);
  EXPECT_NE(dynamic_cast<TComparateurEnsemble*>(trois.get()), nullptr);
  // The first two bytes are equal and the third decides, 2 against 1. The 9 in the fourth byte is
  // there to show it is not read.
  const uint8_t a[4] = {1, 0, 2, 9}, b[4] = {1, 0, 1, 0};
  EXPECT_EQ(trois->Comparer(a, b), 1);
  const uint8_t c[4] = {1, 0, 2, 0};
  EXPECT_EQ(trois->Comparer(a, c), 0) << "le quatrième octet n'est pas du type";
  // The zeros are data and not terminators: the comparison has to reach the ninth byte, 1 against
  // 2.
  EXPECT_EQ(TBaseComparer::ComparerEnsembleNeufOctets("\0\0\0\0\0\0\0\0\1", "\0\0\0\0\0\0\0\0\2"), -1);
}

TEST(ComparateursParDefaut, UnTypeQuiDeclareSonComparateurLePrendAvantSonGenre) {
  const TypeInverse a{1}, b{2};
  EXPECT_EQ(Comparer<TypeInverse>(TypeInfo<TypeInverse>(), a, b), 1);
  const TClassStringReprDecl repr = StringReprParDefaut(TypeInfo<TypeInverse>(), sizeof(TypeInverse));
  ASSERT_TRUE(repr);
  EXPECT_EQ(repr->ToStringRepr(&a), QStringLiteral("<1>"));
  // TStringReprInverse overrides the writing direction alone, so reading the text back is left to
  // the base class, which answers false.
  EXPECT_FALSE(repr->FromStrinRepr(QStringLiteral("<1>"), nullptr));
  EXPECT_EQ(StringReprParDefaut(TypeInfo<int32_t>(), 4), nullptr);
}

TEST(ComparateursParDefaut, LaPremiereDemandeDecideEtLesGenresSansRegleNOntRien) {
  // The first request of a type decides its entry, whatever size comes next.
  const IPtr<IComparateurNonType> premier = ComparateurParDefaut(TypeInfo<TypeVingtQuatre>(), 1);
  // Compares the pointers: the request with size 4 gets the very object created for size 1.
  EXPECT_EQ(ComparateurParDefaut(TypeInfo<TypeVingtQuatre>(), 4), premier);
  EXPECT_EQ(ComparateurParDefaut(TypeInfo<QByteArray>(), sizeof(QByteArray)), nullptr);
  EXPECT_EQ(ComparateurParDefaut(nullptr, 4), nullptr);
  const QByteArray vide, court("a"), long_("ab");
  EXPECT_EQ(TBaseComparer::ComparerBlob(&vide, &vide), 0);
  // ComparerBlob works when called directly, even though QByteArray has no default comparer. After
  // the common "a", the longer value is the greater.
  EXPECT_EQ(TBaseComparer::ComparerBlob(&long_, &court), 1);
}

}  // namespace
