/*
 * Checks comparison functions, a handle object that closes its file descriptor, and helpers for
 * dynamic arrays. Most comparisons return true when the values differ and write the order into r,
 * so both answers are tested; the accent-insensitive one returns the order directly. The
 * descriptor test uses a real pipe and asks the system which ends are still open.
 */
#include "Objets/Comparaisons.h"
#include "Objets/DynArray.h"
#include "Objets/Note.h"
#include "Objets/ObjHandle.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Comparaisons, ResultatEtDifference) {
  int r = 9;
  EXPECT_TRUE(ComparerEntiers(-5, 3, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparerCardinaux(0xFFFFFFFFu, 1, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(ComparerInt64(INT64_MIN, INT64_MIN, r));
  EXPECT_EQ(r, 0);
  // This variant writes the difference itself, 10 - 250 = -240, while the Ordre variant below
  // reduces it to -1.
  EXPECT_TRUE(ComparerOctets(10, 250, r));
  EXPECT_EQ(r, -240);
  EXPECT_TRUE(ComparerOctetsOrdre(10, 250, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparerMots(65535, 0, r));
  EXPECT_EQ(r, 1);

  struct CasReel {
    double a, b;
    int attendu;
  };
  // A NaN on either side gives 1, even against another NaN, so swapping the operands does not flip
  // the sign. The two zeros count as equal.
  for (const CasReel& c : {CasReel{NaN, NaN, 1}, CasReel{1.0, 1.0, 0}, CasReel{1.0, NaN, 1}, CasReel{NaN, 1.0, 1},
                           CasReel{-1.0, 1.0, -1}, CasReel{-0.0, 0.0, 0}}) {
    EXPECT_EQ(ComparerReels(c.a, c.b, r), c.attendu != 0);
    EXPECT_EQ(r, c.attendu) << c.a << " " << c.b;
  }
  EXPECT_TRUE(ComparerReelsOrdreTotal(NoteAbsent, NoteDispense, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(ComparerReelsOrdreTotal(-0.0, 0.0, r));
}

TEST(Comparaisons, TextesVersionsEtOctets) {
  int r = 9;
  EXPECT_FALSE(ComparerTexte(QStringLiteral("Abc"), QStringLiteral("aBC"), r));
  EXPECT_TRUE(ComparerChaines(QStringLiteral("Abc"), QStringLiteral("aBC"), r));
  EXPECT_TRUE(ComparerTexte(QStringLiteral("b"), QStringLiteral("A"), r));
  EXPECT_EQ(r, 1);
  const QString meme = QStringLiteral("x");
  EXPECT_FALSE(ComparerChaines(meme, meme, r));

  // When the shared parts are equal, the version with more parts is the greater, so 1.2 comes
  // before 1.2.0. A differing part decides first, as a number: 10 is above 9 whatever the lengths.
  EXPECT_TRUE(ComparerVersions({1, 2}, {1, 2, 0}, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparerVersions({1, 10}, {1, 9, 5}, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(ComparerVersions({4, 1}, {4, 1}, r));

  // With an equal prefix the result is the difference in length, 2 - 5 = -3.
  EXPECT_TRUE(ComparerTableauxOctets(QByteArray("ab"), QByteArray("abcde"), r));
  EXPECT_EQ(r, -3);
  // Bytes compare unsigned: 0xF0 is 240 here, where a signed char would make it negative and
  // reverse the order.
  EXPECT_TRUE(ComparerTableauxOctets(QByteArray("\xF0"), QByteArray("\x01"), r));
  EXPECT_EQ(r, 1);
  const QByteArray octets("zz");
  EXPECT_FALSE(ComparerTableauxOctets(octets, octets, r));

  EXPECT_EQ(ComparerTexteSansAccents(QStringLiteral("Été"), QStringLiteral("ete")), 0);
  EXPECT_EQ(ComparerTexteSansAccents(QStringLiteral("élan"), QStringLiteral("Etre")), -1);
  EXPECT_EQ(ComparerTexteSansAccents(QString(), QStringLiteral("a")), -1);
  EXPECT_EQ(ComparerTexteSansAccents(QStringLiteral("a"), QString()), 1);
}

// Reading the descriptor flags fails on a closed descriptor and changes nothing on an open one.
bool EstOuvert(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(ObjHandle, FermeLAncienHandleEtLeDernierALaFin) {
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  {
    IPtr<IHandle> h = CreerHandle(tube[0]);
    h->SetHandle(tube[0]);  // the same handle: kept open
    EXPECT_TRUE(EstOuvert(tube[0]));
    // Replacing the handle closes the previous one at once; the new one is closed when h, the last
    // reference, leaves the block.
    h->SetHandle(tube[1]);
    EXPECT_FALSE(EstOuvert(tube[0]));
    EXPECT_EQ(h->GetHandle(), tube[1]);
    EXPECT_TRUE(EstOuvert(tube[1]));
  }
  EXPECT_FALSE(EstOuvert(tube[1]));
  IPtr<IHandle> invalide = CreerHandle(INVALID_HANDLE_VALUE);
  invalide->SetHandle(INVALID_HANDLE_VALUE);
}

TEST(DynArray, CopiesReferencesEtJointure) {
  const QStringList source = TDynArray::Creer({QStringLiteral("a"), QString(), QStringLiteral("b")});
  // Empty strings are skipped together with their separator, so the result is not "a;;b".
  EXPECT_EQ(TDynArray::Joindre(source, QStringLiteral(";")), QStringLiteral("a;b"));
  EXPECT_EQ(TDynArray::Joindre({QString(), QStringLiteral("x")}, QStringLiteral(";")), QStringLiteral("x"));
  const QStringList copie = TDynArray::CopierTableauChaines(source);
  EXPECT_EQ(copie, source);
  // Different buffers prove that the characters were copied; a plain list assignment would share
  // them.
  EXPECT_NE(copie[0].constData(), source[0].constData());

  QList<uint32_t> nombres = TDynArray::Creer({1, 2, 3});
  EXPECT_EQ(TDynArray::NbReferences(nombres), 1);
  const QList<uint32_t> partage = nombres;
  // Qt lists share their data until one is modified, so the second list raises the count to 2. An
  // empty list has no shared block and answers 0.
  EXPECT_EQ(TDynArray::NbReferences(nombres), 2);
  EXPECT_EQ(TDynArray::NbReferences(QList<uint32_t>()), 0);
}

}  // namespace
