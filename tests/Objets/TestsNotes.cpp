/*
 * Checks grades stored as doubles, where special grades such as an absence are NaN values told
 * apart by their bits. Ordinary comparison cannot order or distinguish NaNs, so the tests go from
 * the comparison on bits to the grade rules built on special values, then to sorted lists and
 * sets, and last to the texts shown. The final test covers the rounding of doubles to 32-bit
 * integers.
 */
#include "Objets/MethodesMathematique.h"
#include "Objets/Note.h"
#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double Infini = std::numeric_limits<double>::infinity();
// A negative NaN with an empty payload. It stands for a NaN that is no special grade: its text is
// empty.
const double NaNParDefaut = BitsEnReel(0xFFF8000000000000ull);

TEST(ComparaisonReels, ClassesEtOrdreTotal) {
  // The classes follow the total order: negative NaNs, negative infinity, finite values, positive
  // infinity, positive NaNs. The function takes raw bits, so the sign of a NaN counts.
  EXPECT_EQ(ClasseReel(0xFFF8000000000000ull), 0);
  EXPECT_EQ(ClasseReel(ReelEnBits(-Infini)), 1);
  EXPECT_EQ(ClasseReel(ReelEnBits(-0.0)), 2);
  EXPECT_EQ(ClasseReel(ReelEnBits(1e308)), 2);
  EXPECT_EQ(ClasseReel(ReelEnBits(Infini)), 3);
  EXPECT_EQ(ClasseReel(0x7FF0000000000001ull), 4);
  struct Cas {
    double a, b;
    int attendu;
  };
  // Special grades that are negative NaNs sort below negative infinity, while NoteFelicitations
  // sorts above positive infinity. Among negative NaNs the larger payload comes first, so
  // NoteMasquee is below NaNParDefaut.
  const Cas cas[] = {
      {-0.0, 0.0, 0},           {1.0, Infini, -1},        {Infini, NoteFelicitations, -1},
      {-Infini, NoteAbsent, 1}, {NoteAbsent, NoteAbsent, 0}, {NoteZeroAbsent, NoteZeroNonRendu, 1},
      {NoteNonNote, NoteNonRendu, -1}, {NoteMasquee, NaNParDefaut, -1}, {NaNParDefaut, -Infini, -1},
      {-2.5, 3.0, -1},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(CompareReelsParBits(c.a, c.b), c.attendu) << std::hex << ReelEnBits(c.a) << " " << ReelEnBits(c.b);
    // Swapping the arguments must flip the sign; a comparison without this property would break
    // sorting.
    EXPECT_EQ(CompareReelsParBits(c.b, c.a), -c.attendu);
  }
  EXPECT_TRUE(ReelsEgaux(0.0, -0.0));
  EXPECT_FALSE(ReelsEgaux(NoteAbsent, NoteDispense));
}

TEST(Notes, ValeursSpecialesGardeesBitPourBit) {
  const TypeNote copie = NoteInapte;
  // Compared as bits, because a NaN is not equal even to itself with the usual operator.
  EXPECT_EQ(ReelEnBits(copie), 0xFFF8000000000012ull);
  // A special grade passes through the coefficient unchanged, where an ordinary grade is
  // multiplied: 12 times 0.5 gives 6.
  EXPECT_EQ(ReelEnBits(NoteFoisCoefficient(NoteDispense, 2.0)), 0xFFF8000000000013ull);
  EXPECT_EQ(NoteFoisCoefficient(12.0, 0.5), 6.0);
  EXPECT_FALSE(EstNoteValide(NoteAbsent));
  EXPECT_FALSE(EstNoteValide(Infini));
  EXPECT_TRUE(EstCoefficientValide(0.0));
  EXPECT_TRUE(NoteSuperieure(12, 10, false));
  EXPECT_TRUE(NoteSuperieure(NoteAbsent, 10, true));
  // The comparison on bits tells -0.0 from 0.0 here, although the two count as equal when ordered.
  EXPECT_EQ(ReelEnBits(ValeurComparableNote(NoteZeroAbsent)), ReelEnBits(-0.0));
  EXPECT_EQ(ValeurComparableNote(NoteFelicitations), Infini);
}

TEST(Notes, OrdreDesNotesDansLesListesEtEnsembles) {
  TypeListe<TypeNote> l;
  l.AjouterTableau({NoteFelicitations, 12.0, NoteNonRendu, 0.0, NoteZeroAbsent, NoteAbsent, -1.0, NoteInapte,
                    NoteDispense, NoteNonNote, NoteZeroNonRendu});
  l.Trier();
  const QList<TypeNote> tries = l.ToArray();
  const uint64_t attendus[] = {ReelEnBits(NoteNonNote), ReelEnBits(NoteDispense), ReelEnBits(NoteInapte),
                               ReelEnBits(NoteAbsent), ReelEnBits(NoteNonRendu), ReelEnBits(-1.0)};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReelEnBits(tries[i]), attendus[i]) << i;
  // The three grades worth zero tie in this order, so their places among themselves are not
  // checked, only that each is worth 0.
  for (int i = 6; i < 9; ++i) EXPECT_EQ(ValeurComparableNote(tries[i]), 0.0) << i;
  EXPECT_EQ(tries[9], 12.0);
  EXPECT_EQ(ReelEnBits(tries[10]), ReelEnBits(NoteFelicitations));

  // The zero-counting grades are one member with zero in a set of grades.
  TypeEnsemble<TypeNote> e{0.0, NoteZeroAbsent, -0.0, NoteAbsent, NoteAbsent};
  // Five initial values leave two members: 0.0, NoteZeroAbsent and -0.0 merge into one, and the
  // two absences into the other.
  EXPECT_EQ(e.Count(), 2);
  EXPECT_THROW(TypeEnsemble<TypeNote>::DefinirComparateur(&TCompareTypeNote::Compare), ENotSupportedException);
}

TEST(Notes, TextesDesNotes) {
  using U = TUtilitaireNoteString;
  struct Cas {
    TypeNote note;
    bool idnb, sidi;
    const char16_t* attendu;
  };
  // The two flags select other abbreviations, and idnb wins over sidi: NoteNonNote gives "N.Not"
  // with neither, "NC" with sidi alone and "NN" with both.
  const Cas cas[] = {
      {NoteAbsent, false, false, u"Abs"},        {NoteAbsent, true, false, u"AB"},
      {NoteDispense, false, false, u"Disp"},     {NoteDispense, true, false, u"DI"},
      {NoteNonNote, false, false, u"N.Not"},     {NoteNonNote, false, true, u"NC"},
      {NoteNonNote, true, true, u"NN"},          {NoteInapte, false, false, u"Inap"},
      {NoteInapte, true, false, u"DI"},          {NoteNonRendu, false, false, u"N.Rdu"},
      {NoteNonRendu, true, false, u"NN"},        {NoteZeroAbsent, false, false, u"Abs*"},
      {NoteZeroAbsent, true, false, u"AB"},      {NoteZeroNonRendu, false, false, u"N.Rdu*"},
      {NoteMasquee, false, false, u"xx,xx"},     {NaNParDefaut, false, false, u""},
      {Infini, false, false, u""},               {NoteFelicitations, false, false, u"20,00+"},
      {12.5, false, false, u"12,50"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(U::NoteToStr(c.note, false, 2, 20, true, c.idnb, true, c.sidi), QString::fromUtf16(c.attendu))
        << std::hex << ReelEnBits(c.note);
  // With the fifth argument false, the same grade loses its plus sign.
  EXPECT_EQ(U::NoteToStr(NoteFelicitations, false, 2, 20, false, false, true, false), QStringLiteral("20,00"));
  // With the seventh argument false, trailing zeros go, and the comma with them when nothing
  // follows: 12.5 gives "12,5" and 12.0 gives "12".
  EXPECT_EQ(U::NoteToStr(12.5, false, 2, 20, false, false, false, false), QStringLiteral("12,5"));
  EXPECT_EQ(U::NoteToStr(12.0, false, 2, 20, false, false, false, false), QStringLiteral("12"));
  EXPECT_EQ(U::NoteToStr(5.5, true, 2, 20, false, false, true, false), QStringLiteral("05,50"));
  EXPECT_EQ(U::NoteToStr(12.345, false, 2, 20, false, false, true, false), QStringLiteral("12,35"));

  // 22 exceeds the scale of 20: with the last argument true it is shown as the scale with a plus
  // sign, with false as it is.
  EXPECT_EQ(U::NoteToStrBareme(22, 20, 2, 20, true), QStringLiteral("20,00+"));
  EXPECT_EQ(U::NoteToStrBareme(22, 20, 2, 20, false), QStringLiteral("22,00"));
  EXPECT_EQ(U::NoteToStrBareme(NoteFelicitations, 10, 1, 20, true), QStringLiteral("10,0+"));
  EXPECT_EQ(U::BonusToStr(0.5, 2, 20, false), QStringLiteral("+0,50"));
  EXPECT_EQ(U::BonusToStr(-0.5, 2, 20, false), QStringLiteral("-0,50"));
  // A zero bonus gives no text, like a special grade, so "+0,00" is not shown.
  EXPECT_EQ(U::BonusToStr(0, 2, 20, false), QString());
  EXPECT_EQ(U::BonusToStr(NoteAbsent, 2, 20, false), QString());
  EXPECT_EQ(U::CoefficientToStr(2, true, 1), QStringLiteral("02,0"));
  EXPECT_EQ(U::CoefficientToStr(NoteMasquee, false, 1), QStringLiteral("xx,xx"));
  EXPECT_EQ(U::CoefficientToStr(NoteAbsent, false, 1), QString());
  EXPECT_EQ(U::BaremeToStr(20, false, 2), QStringLiteral("20"));
  EXPECT_EQ(U::BaremeToStr(NoteMasquee, false, 2), QStringLiteral("xx,xx"));
  EXPECT_EQ(U::BaremeToStr(NoteAbsent, true, 2), QString());
}

// Results saturate at 2147483647 on both sides, so -3e9 gives -2147483647 and not the lowest
// 32-bit value. NaN gives 0.
TEST(MethodesMathematique, DoubleEnEntierSatureEtArrondit) {
  struct Cas {
    double valeur;
    TRoundingMode mode;
    int32_t attendu;
  };
  // A value one last bit away from an integer counts as that integer: 2.9999999999999996 rounded
  // down gives 3, and 2.0000000000000004 rounded up gives 2, while 2.7 and 2.1 give 2 and 3.
  // Halves go up, so 2.5 gives 3 and -2.5 gives -2.
  const Cas cas[] = {
      {3e9, rmNearest, 2147483647}, {-3e9, rmDown, -2147483647},   {2.5, rmNearest, 3},
      {-2.5, rmNearest, -2},        {2.9999999999999996, rmDown, 3}, {2.7, rmDown, 2},
      {-2.2, rmDown, -3},           {2.0000000000000004, rmUp, 2},  {2.1, rmUp, 3},
      {-2.7, rmTruncate, -2},       {2.9999999999999996, rmTruncate, 3}, {-2147483647.4, rmNearest, -2147483647},
      {std::numeric_limits<double>::quiet_NaN(), rmNearest, 0},
      // To nearest goes through the same nudge as rounding down: a half that lost its last bit still goes up.
      {2.4999999999999996, rmNearest, 3}, {-2.5000000000000004, rmNearest, -2}, {2.49999, rmNearest, 2},
  };
  for (const Cas& c : cas) EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(c.valeur, c.mode), c.attendu) << c.valeur;
}

}  // namespace
