/*
 * Checks a stable merge sort for its order, its number of comparisons and its errors, taking
 * Java's object sort as the reference. Most checks sort indices by keys drawn from a seeded
 * generator, so a tie broken the wrong way shows up in the result. Trier runs one such sort and
 * VerifierStable compares its order with std::stable_sort. Counting comparisons ties the sort to
 * the reference's exact steps and not just to its result, which is why the key generator and the
 * Java program must stay in step.
 */
#include "Objets/TimSort.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

// Keys drawn from a fixed generator, so that the Java reference sort can draw the same ones.
struct Generateur {
  uint64_t Etat;
  // The unsigned multiplication wraps modulo 2^64, as Java's long does bit for bit. Shifting by 33
  // leaves 31 bits, so the result is never negative and matches Java's >>> 33.
  int32_t Suivant() {
    Etat = Etat * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int32_t>(Etat >> 33);
  }
};

std::vector<int32_t> ClesTri(int32_t n, uint64_t graine, int32_t plage) {
  Generateur g{graine};
  std::vector<int32_t> cles(n);
  // This is the same value as Java's Math.floorMod, in 0..plage-1. With the largest range used
  // here, 1 << 30, the sum stays below 2^31 and does not overflow.
  for (int32_t& c : cles) c = ((g.Suivant() % plage) + plage) % plage;
  return cles;
}

// What the sort of the indices 0..n-1 by those keys gives: the order (empty on error), the number of comparisons
// and the error message. A comparison "sans egal" never answers 0, which breaks the contract.
struct Resultat {
  std::vector<int32_t> Ordre;
  int64_t Comparaisons = 0;
  QString Erreur;
};

Resultat Trier(int32_t n, uint64_t graine, int32_t plage, bool sansEgal) {
  const std::vector<int32_t> cles = ClesTri(n, graine, plage);
  Resultat r;
  r.Ordre.resize(n);
  std::iota(r.Ordre.begin(), r.Ordre.end(), 0);
  try {
    // Indices are sorted and the keys are only read, so two equal keys can still be told apart by
    // their index.
    TTimSort<int32_t>::Sort(r.Ordre, [&](int32_t a, int32_t b) {
      ++r.Comparaisons;
      // Equal keys answer 1 whichever way round they are asked, so each claims to come after the
      // other.
      if (sansEgal) return cles[a] < cles[b] ? -1 : 1;
      return (cles[a] > cles[b]) - (cles[a] < cles[b]);
    });
  } catch (const Exception& e) {
    r.Erreur = e.Message();
    // An interrupted sort may leave the indices partly moved, so the order is dropped and only the
    // message and the count are kept.
    r.Ordre.clear();
  }
  return r;
}

// A given list of keys has exactly one stable order, so comparing whole vectors checks sorting and
// stability together.
void VerifierStable(const std::vector<int32_t>& ordre, const std::vector<int32_t>& cles) {
  std::vector<int32_t> attendu(cles.size());
  std::iota(attendu.begin(), attendu.end(), 0);
  std::stable_sort(attendu.begin(), attendu.end(), [&](int32_t a, int32_t b) { return cles[a] < cles[b]; });
  EXPECT_EQ(ordre, attendu);
}

TEST(TimSort, StableSurDesClesEgales) {
  // 31 and 32 lie on either side of the length from which Java's TimSort cuts the array into runs
  // and merges them.
  for (int32_t n : {10, 31, 32, 65, 1000, 100000}) {
    const Resultat r = Trier(n, 7, 50, false);
    VerifierStable(r.Ordre, ClesTri(n, 7, 50));
  }
}

TEST(TimSort, FormesDEntreeClassiques) {
  std::mt19937 alea(3);
  const int32_t n = 20000;
  std::vector<std::vector<int32_t>> entrees(5, std::vector<int32_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    entrees[0][i] = static_cast<int32_t>(alea() % 1000);
    entrees[1][i] = i / 3;
    // Values fall in groups of three equal ones (20000, 20000, 20000, 19999...), so this is not a
    // strict descent that could simply be reversed.
    entrees[2][i] = n - i / 3;
    entrees[3][i] = i % 1000;       // sawtooth
    entrees[4][i] = i % 2 ? i : n - i;  // interleaved rises and falls
  }
  for (const auto& cles : entrees) {
    std::vector<int32_t> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    TTimSort<int32_t>::Sort(ordre, [&](int32_t a, int32_t b) { return (cles[a] > cles[b]) - (cles[a] < cles[b]); });
    VerifierStable(ordre, cles);
  }
}

TEST(TimSort, UneEntreeTrieeCouteNMoinsUnComparaisons) {
  for (int32_t n : {20, 1000}) {
    std::vector<int32_t> v(n);
    std::iota(v.begin(), v.end(), 0);
    int64_t comparaisons = 0;
    TTimSort<int32_t>::Sort(v, [&](int32_t a, int32_t b) {
      ++comparaisons;
      return (a > b) - (a < b);
    });
    // One ascending run is recognised by comparing each element with its neighbour once: 19
    // comparisons for 20 elements.
    EXPECT_EQ(comparaisons, n - 1);
  }
  // A strictly descending array is one run, reversed.
  std::vector<int32_t> descendant(40);
  std::iota(descendant.rbegin(), descendant.rend(), 0);
  int64_t comparaisons = 0;
  // Halving makes 28 and 29 equal (both 14), as it does every other pair 2k, 2k+1, while their
  // values still show in which order they came out.
  auto compter = [&](int32_t a, int32_t b) {
    ++comparaisons;
    return (a / 2 > b / 2) - (a / 2 < b / 2);
  };
  TTimSort<int32_t>::Sort(descendant, [&](int32_t a, int32_t b) {
    ++comparaisons;
    return (a > b) - (a < b);
  });
  EXPECT_EQ(comparaisons, 39);
  EXPECT_TRUE(std::is_sorted(descendant.begin(), descendant.end()));
  // Equal neighbours end a descending run, and keep their order.
  std::vector<int32_t> avecEgaux(40);
  std::iota(avecEgaux.rbegin(), avecEgaux.rend(), 0);
  std::swap(avecEgaux[10], avecEgaux[11]);  // 29, 28 become 28, 29: equal under a / 2
  comparaisons = 0;
  // 39 and 38 are already equal under this comparison, so the array is no longer a single
  // descending run and costs more than 39 comparisons. The pair with key 14 ends at indices 28 and
  // 29 in its input order, 28 first.
  TTimSort<int32_t>::Sort(avecEgaux, compter);
  EXPECT_GT(comparaisons, 39);
  EXPECT_EQ(avecEgaux[28], 28);
  EXPECT_EQ(avecEgaux[29], 29);
}

// Plain keys borrow the thread's scratch block: sorts of growing and shrinking sizes in turn, a sort started
// from a comparison of another, a sort that fails half way and sorts on several threads at once all sort right.
TEST(TimSort, TamponDuThreadPreteSansMelange) {
  for (int32_t n : {100000, 300, 250000, 5000, 100000}) {
    const Resultat r = Trier(n, 11 + n, 1000, false);
    VerifierStable(r.Ordre, ClesTri(n, 11 + n, 1000));
  }

  // Each comparison of the outer sort sorts a copy of a small run, which needs a scratch block of its own.
  const std::vector<int32_t> cles = ClesTri(4000, 5, 100);
  std::vector<int32_t> ordre(cles.size());
  std::iota(ordre.begin(), ordre.end(), 0);
  int64_t imbriques = 0;
  TTimSort<int32_t>::Sort(ordre, [&](int32_t a, int32_t b) {
    // About one comparison in 97 starts an inner sort, while the outer one is still using its
    // scratch block. The inner sort touches only its own vector, so the answer of the outer
    // comparison stays consistent.
    if ((a + b) % 97 == 0) {
      std::vector<int32_t> interne = ClesTri(3000, a + 1, 500);
      TTimSort<int32_t>::Sort(interne, [](int32_t x, int32_t y) { return (x > y) - (x < y); });
      // A single failed inner sort takes off a million, far more than the successes can add, so a
      // positive total means that all of them came out sorted.
      imbriques += std::is_sorted(interne.begin(), interne.end()) ? 1 : -1000000;
    }
    return (cles[a] > cles[b]) - (cles[a] < cles[b]);
  });
  EXPECT_GT(imbriques, 0);
  VerifierStable(ordre, cles);

  // A comparison that raises half way through the merges: the block is given back all the same.
  std::vector<int32_t> interrompu = ClesTri(100000, 3, 1000);
  int64_t comparaisons = 0;
  EXPECT_THROW(TTimSort<int32_t>::Sort(interrompu,
                                       [&](int32_t x, int32_t y) {
                                         // A random array of this size takes about 1.5 million
                                         // comparisons, so the millionth falls well inside the
                                         // work.
                                         if (++comparaisons == 1000000) throw Exception(QStringLiteral("arrêt"));
                                         return (x > y) - (x < y);
                                       }),
               Exception);
  // This sort runs on the same thread straight after the exception, so a block left marked as in
  // use or in a bad state would show here.
  const Resultat apres = Trier(100000, 4, 1000, false);
  VerifierStable(apres.Ordre, ClesTri(100000, 4, 1000));

  std::vector<std::thread> threads;
  // Each thread writes only its own element, so no lock is needed; the elements are read after the
  // joins.
  std::vector<int> justes(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &justes] {
      for (int tour = 0; tour < 3; ++tour) {
        // Sizes and seeds differ by thread and round: thread 2 in round 1 sorts 52000 keys from
        // seed 201.
        std::vector<int32_t> v = ClesTri(50000 + 1000 * t, 100 * t + tour, 1 << 30);
        TTimSort<int32_t>::Sort(v, [](int32_t x, int32_t y) { return (x > y) - (x < y); });
        justes[t] += std::is_sorted(v.begin(), v.end());
      }
    });
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(justes, std::vector<int>(4, 3));
}

TEST(TimSort, BornesRefuseesSansToucherAuTableau) {
  std::vector<int32_t> v{5, 4, 3, 2, 1};
  struct Cas {
    int32_t de, a;
    const char* message;
  };
  // Each case breaks a single bound, so the message tells which check fired. The start is included
  // and the end excluded, hence 6 is refused for 5 elements.
  for (const Cas& c : {Cas{3, 2, "fromIndex > toIndex"}, Cas{-1, 2, "fromIndex < 0"}, Cas{0, 6, "toIndex > arrayLen"}}) {
    try {
      TTimSort<int32_t>::Sort(v.data(), 5, c.de, c.a, [](int32_t a, int32_t b) { return a - b; });
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
      EXPECT_STREQ(e.ClassName(), "Exception");
    }
  }
  EXPECT_EQ(v, (std::vector<int32_t>{5, 4, 3, 2, 1}));
  // Bounds 1 and 4 cover indices 1 to 3: 4, 3, 2 become 2, 3, 4, while the 5 and the 1 outside
  // stay in place.
  TTimSort<int32_t>::Sort(v.data(), 5, 1, 4, [](int32_t a, int32_t b) { return a - b; });
  EXPECT_EQ(v, (std::vector<int32_t>{5, 2, 3, 4, 1}));
}

// Values computed once with the reference sort (Java's object-array sort) on the same keys and comparisons.
TEST(TimSort, MemesComparaisonsQueLaReference) {
  const Resultat r = Trier(1000, 7, 50, false);
  // A change in run lengths, merge order or galloping could still sort correctly but would move
  // this count.
  EXPECT_EQ(r.Comparaisons, 8407);
  EXPECT_EQ(std::vector<int32_t>(r.Ordre.begin(), r.Ordre.begin() + 5), (std::vector<int32_t>{32, 66, 78, 113, 123}));
  EXPECT_EQ(Trier(100000, 11, 1000000, false).Comparaisons, 1534855);
  struct Cas {
    int32_t n;
    uint64_t graine;
    int32_t plage;
    int64_t comparaisons;
  };
  // An inconsistent comparison is not certain to be noticed by a merge. These inputs are ones
  // where it is, and the count fixes the moment at which the sort gives up.
  for (const Cas& c : {Cas{64, 1, 3, 231}, Cas{100, 3, 2, 183}}) {
    const Resultat contrat = Trier(c.n, c.graine, c.plage, true);
    EXPECT_EQ(contrat.Erreur, QStringLiteral("Comparison method violates its general contract!"));
    EXPECT_EQ(contrat.Comparaisons, c.comparaisons);
  }
}

// The same checks against a Java found on this machine, over more shapes; skipped without one.
const char* const SourceOracle = R"(
import java.util.*;
public class Oracle {
  static long etat; static long compte;
  static int suivant() { etat = etat * 6364136223846793005L + 1442695040888963407L; return (int)(etat >>> 33); }
  public static void main(String[] args) {
    for (int k = 0; k + 3 < args.length; k += 4) {
      boolean sansEgal = args[k].equals("1"); int n = Integer.parseInt(args[k + 1]);
      etat = Long.parseLong(args[k + 2]); int plage = Integer.parseInt(args[k + 3]); compte = 0;
      Integer[] idx = new Integer[n]; int[] cle = new int[n];
      for (int i = 0; i < n; i++) { idx[i] = i; cle[i] = Math.floorMod(suivant(), plage); }
      Comparator<Integer> c = sansEgal ? (a, b) -> { compte++; return cle[a] < cle[b] ? -1 : 1; }
                                       : (a, b) -> { compte++; return Integer.compare(cle[a], cle[b]); };
      try {
        Arrays.sort(idx, c);
        StringBuilder sb = new StringBuilder(compte + "\n");
        for (int i = 0; i < n; i++) sb.append(idx[i]).append(' ');
        System.out.println(sb);
      } catch (IllegalArgumentException e) { System.out.println(compte + "\n" + e.getMessage()); }
    }
  }
})";

TEST(TimSort, OracleJava) {
  const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
  if (java.isEmpty()) GTEST_SKIP() << "java absent";
  QTemporaryDir dossier;
  QFile source(dossier.filePath(QStringLiteral("Oracle.java")));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  source.write(SourceOracle);
  // Closing flushes the source to disk before java, which compiles and runs a source file passed
  // by name, opens it.
  source.close();
  struct Cas {
    bool sansEgal;
    int32_t n, plage;
  };
  std::vector<Cas> cas;
  // Two kinds of comparison, three sizes and three key ranges make 18 cases, hence at least 36
  // lines of output.
  for (bool sansEgal : {false, true})
    for (int32_t n : {33, 257, 5000})
      for (int32_t plage : {2, 10, 1000000}) cas.push_back({sansEgal, n, plage});
  QStringList arguments{source.fileName()};
  for (const Cas& c : cas)
    arguments << QString::number(c.sansEgal) << QString::number(c.n) << QStringLiteral("5") << QString::number(c.plage);
  QProcess p;
  p.start(java, arguments);
  ASSERT_TRUE(p.waitForFinished(60000));
  const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
  ASSERT_GE(lignes.size(), 2 * static_cast<qsizetype>(cas.size())) << p.readAllStandardError().toStdString();
  for (size_t k = 0; k < cas.size(); ++k) {
    const Cas& c = cas[k];
    // The seed must be the 5 passed to Java, or the two sides would sort different keys.
    const Resultat r = Trier(c.n, 5, c.plage, c.sansEgal);
    EXPECT_EQ(r.Comparaisons, lignes[2 * k].toLongLong()) << c.n << " " << c.plage;
    if (r.Erreur.isEmpty()) {
      QStringList ordre;
      for (int32_t i : r.Ordre) ordre.append(QString::number(i));
      // Java writes a space after each index, the last one included, so the line is trimmed before
      // comparing.
      EXPECT_EQ(ordre.join(u' '), lignes[2 * k + 1].trimmed());
    } else {
      EXPECT_EQ(r.Erreur, lignes[2 * k + 1]);
    }
  }
}

}  // namespace
