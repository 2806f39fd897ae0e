#pragma once
// TimSort, the stable sort of the article tables, in the form of the reference implementation for object arrays:
// it finds the ordered runs already present, extends short ones by binary insertion, and merges them with
// galloping, so that almost sorted inputs cost near-linear time. Records that compare equal keep their order.
//
//   TTimSort<Ref>::Sort(tableau.data(), tableau.size(), 0, tableau.size(), [&](const Ref& a, const Ref& b) {…});
//
// The comparison returns negative, 0 or positive. A comparison that is not a consistent order may be detected in
// a merge and raises "Comparison method violates its general contract!" (the array is then partly reordered).

#include "Plateforme/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <memory>
#include <vector>

template <class T>
class TTimSort {
 public:
  static void RangeCheck(int32_t longueurTableau, int32_t fromIndex, int32_t toIndex) {
    if (fromIndex > toIndex) throw Exception(QStringLiteral("fromIndex > toIndex"));
    if (fromIndex < 0) throw Exception(QStringLiteral("fromIndex < 0"));
    if (toIndex > longueurTableau) throw Exception(QStringLiteral("toIndex > arrayLen"));
  }

  // Sorts a[fromIndex, toIndex) of an array of `longueur` items.
  template <class C>
  static void Sort(T* a, int32_t longueur, int32_t fromIndex, int32_t toIndex, C&& comparaison) {
    RangeCheck(longueur, fromIndex, toIndex);
    int32_t lo = fromIndex;
    const int32_t hi = toIndex;
    int32_t restants = hi - lo;
    if (restants < 2) return;
    if (restants < MIN_MERGE) {
      const int32_t run = CompterRunEtRendreCroissant(a, lo, hi, comparaison);
      TriBinaire(a, lo, hi, lo + run, comparaison);
      return;
    }
    TTimSort tri(a, restants);
    const int32_t minRun = LongueurMinRun(restants);
    do {
      int32_t run = CompterRunEtRendreCroissant(a, lo, hi, comparaison);
      if (run < minRun) {
        const int32_t force = restants <= minRun ? restants : minRun;
        TriBinaire(a, lo, lo + force, lo + run, comparaison);
        run = force;
      }
      tri.EmpilerRun(lo, run);
      tri.Fusionner(comparaison);
      lo += run;
      restants -= run;
    } while (restants != 0);
    tri.FusionnerTout(comparaison);
  }

  template <class Conteneur, class C>
  static void Sort(Conteneur& tableau, C&& comparaison) {
    const auto n = static_cast<int32_t>(tableau.size());
    Sort(tableau.data(), n, 0, n, std::forward<C>(comparaison));
  }

  static constexpr int32_t MIN_MERGE = 32;
  static constexpr int32_t MIN_GALLOP = 7;
  static constexpr int32_t INITIAL_TMP_STORAGE_LENGTH = 256;

 private:
  struct Run {
    int32_t Base;
    int32_t Longueur;
  };

  TTimSort(T* a, int32_t longueur)
      : FA(a), FLongueur(longueur),
        FTmpLen(longueur < 2 * INITIAL_TMP_STORAGE_LENGTH ? longueur / 2 : INITIAL_TMP_STORAGE_LENGTH) {
    if constexpr (!PileUtilisable) FTas = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(FTmpLen));
    FRuns.reserve(64);
  }
  ~TTimSort() {
    if constexpr (TamponDuThreadUtilisable)
      if (FEmprunte) TamponDuThread().Prete = false;
  }
  TTimSort(const TTimSort&) = delete;
  TTimSort& operator=(const TTimSort&) = delete;

  // The first temporary slots live in the sort's own frame when T allows it.
  static constexpr bool PileUtilisable = std::is_trivially_default_constructible_v<T>;
  T* Tmp() {
    if (FTmp) return FTmp;
    if constexpr (PileUtilisable)
      if (!FTas) return FPile.data();
    return FTas.get();
  }

  static int32_t LongueurMinRun(int32_t n) {
    int32_t r = 0;
    while (n >= MIN_MERGE) {
      r |= (n & 1);
      n >>= 1;
    }
    return n + r;
  }

  // Binary insertion of a[debut, hi) into the sorted a[lo, debut); equal items go after their equals.
  template <class C>
  static void TriBinaire(T* a, int32_t lo, int32_t hi, int32_t debut, C& c) {
    if (debut == lo) ++debut;
    for (; debut < hi; ++debut) {
      T pivot = std::move(a[debut]);
      int32_t gauche = lo, droite = debut;
      while (gauche < droite) {
        const int32_t milieu = static_cast<int32_t>((static_cast<uint32_t>(gauche) + static_cast<uint32_t>(droite)) >> 1);
        if (c(pivot, a[milieu]) < 0)
          droite = milieu;
        else
          gauche = milieu + 1;
      }
      std::move_backward(a + gauche, a + debut, a + debut + 1);
      a[gauche] = std::move(pivot);
    }
  }

  // Length of the run starting at lo; a strictly descending run is reversed in place.
  template <class C>
  static int32_t CompterRunEtRendreCroissant(T* a, int32_t lo, int32_t hi, C& c) {
    int32_t runHi = lo + 1;
    if (runHi == hi) return 1;
    if (c(a[runHi++], a[lo]) < 0) {
      while (runHi < hi && c(a[runHi], a[runHi - 1]) < 0) ++runHi;
      std::reverse(a + lo, a + runHi);
    } else {
      while (runHi < hi && c(a[runHi], a[runHi - 1]) >= 0) ++runHi;
    }
    return runHi - lo;
  }

  void EmpilerRun(int32_t base, int32_t longueur) { FRuns.push_back({base, longueur}); }

  // Restores the invariants on the pending runs: with X, Y, Z the last three (Z newest), X > Y + Z and Y > Z.
  template <class C>
  void Fusionner(C& c) {
    while (FRuns.size() > 1) {
      int32_t n = static_cast<int32_t>(FRuns.size()) - 2;
      if (n > 0 && FRuns[n - 1].Longueur <= FRuns[n].Longueur + FRuns[n + 1].Longueur) {
        if (FRuns[n - 1].Longueur < FRuns[n + 1].Longueur) --n;
        FusionnerA(n, c);
      } else if (FRuns[n].Longueur <= FRuns[n + 1].Longueur) {
        FusionnerA(n, c);
      } else {
        break;
      }
    }
  }

  template <class C>
  void FusionnerTout(C& c) {
    while (FRuns.size() > 1) {
      int32_t n = static_cast<int32_t>(FRuns.size()) - 2;
      if (n > 0 && FRuns[n - 1].Longueur < FRuns[n + 1].Longueur) --n;
      FusionnerA(n, c);
    }
  }

  // Merges the runs i and i + 1 of the stack.
  template <class C>
  void FusionnerA(int32_t i, C& c) {
    int32_t base1 = FRuns[i].Base, len1 = FRuns[i].Longueur;
    const int32_t base2 = FRuns[i + 1].Base;
    int32_t len2 = FRuns[i + 1].Longueur;
    FRuns[i].Longueur = len1 + len2;
    FRuns.erase(FRuns.begin() + i + 1);

    // Items of run 1 already before run 2's first, and of run 2 already after run 1's last, stay where they are.
    const int32_t k = GallopRight(FA[base2], FA, base1, len1, 0, c);
    base1 += k;
    len1 -= k;
    if (len1 == 0) return;
    len2 = GallopLeft(FA[base1 + len1 - 1], FA, base2, len2, len2 - 1, c);
    if (len2 == 0) return;
    if (len1 <= len2)
      MergeLo(base1, len1, base2, len2, c);
    else
      MergeHi(base1, len1, base2, len2, c);
  }

  // Leftmost position of key in the sorted a[base, base + len), searching from the hint.
  template <class C>
  static int32_t GallopLeft(const T& key, const T* a, int32_t base, int32_t len, int32_t hint, C& c) {
    int32_t lastOfs = 0, ofs = 1;
    if (c(key, a[base + hint]) > 0) {
      const int32_t maxOfs = len - hint;
      while (ofs < maxOfs && c(key, a[base + hint + ofs]) > 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      lastOfs += hint;
      ofs += hint;
    } else {
      const int32_t maxOfs = hint + 1;
      while (ofs < maxOfs && c(key, a[base + hint - ofs]) <= 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      const int32_t tmp = lastOfs;
      lastOfs = hint - ofs;
      ofs = hint - tmp;
    }
    ++lastOfs;
    while (lastOfs < ofs) {
      const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
      if (c(key, a[base + m]) > 0)
        lastOfs = m + 1;
      else
        ofs = m;
    }
    return ofs;
  }

  // Rightmost position of key (after its equals) in the sorted a[base, base + len).
  template <class C>
  static int32_t GallopRight(const T& key, const T* a, int32_t base, int32_t len, int32_t hint, C& c) {
    int32_t ofs = 1, lastOfs = 0;
    if (c(key, a[base + hint]) < 0) {
      const int32_t maxOfs = hint + 1;
      while (ofs < maxOfs && c(key, a[base + hint - ofs]) < 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      const int32_t tmp = lastOfs;
      lastOfs = hint - ofs;
      ofs = hint - tmp;
    } else {
      const int32_t maxOfs = len - hint;
      while (ofs < maxOfs && c(key, a[base + hint + ofs]) >= 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      lastOfs += hint;
      ofs += hint;
    }
    ++lastOfs;
    while (lastOfs < ofs) {
      const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
      if (c(key, a[base + m]) < 0)
        ofs = m;
      else
        lastOfs = m + 1;
    }
    return ofs;
  }

  [[noreturn]] static void LeverContratViole() {
    throw Exception(QStringLiteral("Comparison method violates its general contract!"));
  }

  // Merges the shorter run 1 (copied aside) with run 2, from the left.
  template <class C>
  void MergeLo(int32_t base1, int32_t len1, int32_t base2, int32_t len2, C& c) {
    T* a = FA;
    T* tmp = AssurerCapacite(len1);
    std::move(a + base1, a + base1 + len1, tmp);
    int32_t cursor1 = 0, cursor2 = base2, dest = base1;
    a[dest++] = std::move(a[cursor2++]);
    if (--len2 == 0) {
      std::move(tmp + cursor1, tmp + cursor1 + len1, a + dest);
      return;
    }
    if (len1 == 1) {
      std::move(a + cursor2, a + cursor2 + len2, a + dest);
      a[dest + len2] = std::move(tmp[cursor1]);
      return;
    }
    int32_t minGallop = FMinGallop;
    for (;;) {
      int32_t count1 = 0, count2 = 0;
      bool fin = false;
      do {
        if (c(a[cursor2], tmp[cursor1]) < 0) {
          a[dest++] = std::move(a[cursor2++]);
          ++count2;
          count1 = 0;
          if (--len2 == 0) fin = true;
        } else {
          a[dest++] = std::move(tmp[cursor1++]);
          ++count1;
          count2 = 0;
          if (--len1 == 1) fin = true;
        }
      } while (!fin && (count1 | count2) < minGallop);
      if (fin) break;
      do {
        count1 = GallopRight(a[cursor2], tmp, cursor1, len1, 0, c);
        if (count1 != 0) {
          std::move(tmp + cursor1, tmp + cursor1 + count1, a + dest);
          dest += count1;
          cursor1 += count1;
          len1 -= count1;
          if (len1 <= 1) {
            fin = true;
            break;
          }
        }
        a[dest++] = std::move(a[cursor2++]);
        if (--len2 == 0) {
          fin = true;
          break;
        }
        count2 = GallopLeft(tmp[cursor1], a, cursor2, len2, 0, c);
        if (count2 != 0) {
          std::move(a + cursor2, a + cursor2 + count2, a + dest);
          dest += count2;
          cursor2 += count2;
          len2 -= count2;
          if (len2 == 0) {
            fin = true;
            break;
          }
        }
        a[dest++] = std::move(tmp[cursor1++]);
        if (--len1 == 1) {
          fin = true;
          break;
        }
        --minGallop;
      } while (count1 >= MIN_GALLOP || count2 >= MIN_GALLOP);
      if (fin) break;
      if (minGallop < 0) minGallop = 0;
      minGallop += 2;
    }
    FMinGallop = minGallop < 1 ? 1 : minGallop;
    if (len1 == 1) {
      std::move(a + cursor2, a + cursor2 + len2, a + dest);
      a[dest + len2] = std::move(tmp[cursor1]);
    } else if (len1 == 0) {
      LeverContratViole();
    } else {
      std::move(tmp + cursor1, tmp + cursor1 + len1, a + dest);
    }
  }

  // Merges run 1 with the shorter run 2 (copied aside), from the right.
  template <class C>
  void MergeHi(int32_t base1, int32_t len1, int32_t base2, int32_t len2, C& c) {
    T* a = FA;
    T* tmp = AssurerCapacite(len2);
    std::move(a + base2, a + base2 + len2, tmp);
    int32_t cursor1 = base1 + len1 - 1, cursor2 = len2 - 1, dest = base2 + len2 - 1;
    a[dest--] = std::move(a[cursor1--]);
    if (--len1 == 0) {
      std::move(tmp, tmp + len2, a + dest - (len2 - 1));
      return;
    }
    if (len2 == 1) {
      dest -= len1;
      cursor1 -= len1;
      std::move_backward(a + cursor1 + 1, a + cursor1 + 1 + len1, a + dest + 1 + len1);
      a[dest] = std::move(tmp[cursor2]);
      return;
    }
    int32_t minGallop = FMinGallop;
    for (;;) {
      int32_t count1 = 0, count2 = 0;
      bool fin = false;
      do {
        if (c(tmp[cursor2], a[cursor1]) < 0) {
          a[dest--] = std::move(a[cursor1--]);
          ++count1;
          count2 = 0;
          if (--len1 == 0) fin = true;
        } else {
          a[dest--] = std::move(tmp[cursor2--]);
          ++count2;
          count1 = 0;
          if (--len2 == 1) fin = true;
        }
      } while (!fin && (count1 | count2) < minGallop);
      if (fin) break;
      do {
        count1 = len1 - GallopRight(tmp[cursor2], a, base1, len1, len1 - 1, c);
        if (count1 != 0) {
          dest -= count1;
          cursor1 -= count1;
          len1 -= count1;
          std::move_backward(a + cursor1 + 1, a + cursor1 + 1 + count1, a + dest + 1 + count1);
          if (len1 == 0) {
            fin = true;
            break;
          }
        }
        a[dest--] = std::move(tmp[cursor2--]);
        if (--len2 == 1) {
          fin = true;
          break;
        }
        count2 = len2 - GallopLeft(a[cursor1], tmp, 0, len2, len2 - 1, c);
        if (count2 != 0) {
          dest -= count2;
          cursor2 -= count2;
          len2 -= count2;
          std::move(tmp + cursor2 + 1, tmp + cursor2 + 1 + count2, a + dest + 1);
          if (len2 <= 1) {
            fin = true;
            break;
          }
        }
        a[dest--] = std::move(a[cursor1--]);
        if (--len1 == 0) {
          fin = true;
          break;
        }
        --minGallop;
      } while (count1 >= MIN_GALLOP || count2 >= MIN_GALLOP);
      if (fin) break;
      if (minGallop < 0) minGallop = 0;
      minGallop += 2;
    }
    FMinGallop = minGallop < 1 ? 1 : minGallop;
    if (len2 == 1) {
      dest -= len1;
      cursor1 -= len1;
      std::move_backward(a + cursor1 + 1, a + cursor1 + 1 + len1, a + dest + 1 + len1);
      a[dest] = std::move(tmp[cursor2]);
    } else if (len2 == 0) {
      LeverContratViole();
    } else {
      std::move(tmp, tmp + len2, a + dest - (len2 - 1));
    }
  }

  // Temporary storage of at least `minimum` items, at the most any merge can ask (half the run being sorted).
  // Plain items borrow the thread's scratch block, kept from sort to sort so that its pages are touched once;
  // other items, a sort nested in a comparison and a block beyond TailleMaxTamponConserve get storage of
  // their own for this sort, left uninitialised.
  T* AssurerCapacite(int32_t minimum) {
    if (FTmpLen < minimum) {
      const int32_t taille = std::max(minimum, FLongueur / 2);
      if constexpr (TamponDuThreadUtilisable) {
        TTamponThread& tampon = TamponDuThread();
        const std::size_t octets = static_cast<std::size_t>(taille) * sizeof(T);
        if (FEmprunte || (!tampon.Prete && octets <= TailleMaxTamponConserve)) {
          if (tampon.Taille < octets) {
            tampon.Octets.reset();
            tampon.Octets = std::make_unique_for_overwrite<std::byte[]>(octets);
            tampon.Taille = octets;
          }
          if (!FEmprunte) {
            tampon.Prete = true;
            FEmprunte = true;
          }
          FTmp = reinterpret_cast<T*>(tampon.Octets.get());
          FTmpLen = taille;
          return FTmp;
        }
      }
      FTas = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(taille));
      FTmp = nullptr;
      FTmpLen = taille;
    }
    return Tmp();
  }

  // The largest scratch block a thread keeps between sorts.
  static constexpr std::size_t TailleMaxTamponConserve = std::size_t(64) << 20;
  static constexpr bool TamponDuThreadUtilisable =
      std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T> &&
      std::is_trivially_destructible_v<T> && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  struct TTamponThread {
    std::unique_ptr<std::byte[]> Octets;
    std::size_t Taille = 0;
    // Lent to a sort under way: a sort started from its comparison takes storage of its own.
    bool Prete = false;
  };
  static TTamponThread& TamponDuThread() {
    static thread_local TTamponThread tampon;
    return tampon;
  }

  T* FA;
  int32_t FLongueur;
  int32_t FMinGallop = MIN_GALLOP;
  int32_t FTmpLen;
  std::array<std::conditional_t<PileUtilisable, T, char>, PileUtilisable ? INITIAL_TMP_STORAGE_LENGTH : 1> FPile;
  std::unique_ptr<T[]> FTas;
  // The thread's scratch block while this sort borrows it.
  T* FTmp = nullptr;
  bool FEmprunte = false;
  std::vector<Run> FRuns;
};
