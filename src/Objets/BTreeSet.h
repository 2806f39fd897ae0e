#pragma once
// BTreeSet: an ordered set of 32-bit unsigned values in a B+-tree. Every value lives in a leaf; an inner node
// holds, as separators, copies of the smallest value of each of its right-hand subtrees; every node knows how
// many values its subtree holds, and the nodes of each depth are chained to their neighbours. Besides
// membership it answers order statistics (the N-th value, the position of a value, both 1-based) and gives
// positional references for iteration. Changes can be made inside nested transactions and undone.
//
// The order comes from a comparer given at creation (the article tables order article numbers by the contents
// of their articles); without one, values compare as unsigned integers. Nodes come from two block allocators
// of the tree's own.
// Commit and Rollback without an open transaction do nothing.

#include "Objets/JournalRollback.h"

#include <QList>
#include <cstdint>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Negative when A sorts before B, 0 when equal, positive otherwise.
using NodeComparer = std::function<int32_t(uint32_t A, uint32_t B)>;
// The comparer's result of a key against the value searched.
using NodeSearcher = std::function<int32_t(uint32_t AKey)>;

struct Node;

// A position in the tree: a leaf (or the node where a failed lookup stopped) and an index in it. The index may
// equal keysCount (just after the leaf's last key); -1 means no position.
struct LeafNodeRef {
  Node* node = nullptr;
  int32_t index = -1;
  bool found = false;

  // The key at index, 0 when index lies outside [0, keysCount).
  uint32_t Value() const;
  bool IsValid() const;
  // Advances; at the end of the last leaf, index becomes -1 and the answer is False.
  bool Next();
  // From just after a leaf's last key, index 0 of the right neighbour.
  void NextRealRef();
  bool AfterLastElemFromInnerNode() const;
  bool IsMaxElem() const;
  // The 1-based position of the referenced value in a tree of ATreeSize values.
  int32_t GetOrder(int32_t ATreeSize) const;
};

// Allocates and releases the nodes of one tree, from blocks of its own rather than from the heap: the heap merges
// every small block the program freed before on the first large request that follows, and a tree built after a
// million small ones were released paid for that merging. The blocks are mapped from the system; those of a
// destroyed tree are kept, up to a bound, for the next trees, whose nodes then land on pages the process already
// holds. A released node goes on a recycling list.
class TAllocNodes {
 public:
  // The element size is rounded up to a multiple of 8; no block is taken before the first ZeroAlloc.
  explicit TAllocNodes(int32_t ATailleElement);
  ~TAllocNodes();
  TAllocNodes(const TAllocNodes&) = delete;
  TAllocNodes& operator=(const TAllocNodes&) = delete;

  // A zeroed element, last given back first. Raises std::bad_alloc when no block can be had, unchanged.
  void* ZeroAlloc();
  void Liberer(void* AElement);
  int32_t Count() const { return FNbAlloues; }
  int32_t TailleElement() const { return FTailleElement; }

 private:
  struct TBloc;
  TBloc* NouveauBloc();

  TBloc* FDernierBloc = nullptr;
  uint8_t* FLibre = nullptr;  // the next never-used element of the newest block
  uint8_t* FFinBloc = nullptr;
  void* FRecyclage = nullptr;  // released elements, each holding the link to the next
  int32_t FTailleElement;
  int32_t FRangProchainBloc = 0;
  int32_t FNbAlloues = 0;
};

struct TreeParams;

// The inner nodes a descent went through, from the root down, with the index of the child it took in each: a
// removal then finds the places it changes above the leaf without searching the parents' keys again.
struct TCheminDescente {
  // A tree of 2^31 values whose nodes have at least two children and whose leaves hold at least one key.
  static constexpr int32_t Max = 34;
  Node* noeuds[Max];
  int32_t indices[Max];
  int32_t n = 0;
};

// One node; the keys follow the header inline, and in an inner node the child references follow the keys, in the
// same element. Both areas have room for one more than a node may keep, so that it can be split afterwards.
struct Node {
  Node** children;  // none in a leaf
  int32_t size;     // values in the subtree
  int32_t keysCount;  // -1: the children were moved to another node and are not released with this one
  Node* pParent;
  Node* pLeft;
  Node* pRight;

  uint32_t* keys() { return reinterpret_cast<uint32_t*>(this + 1); }
  const uint32_t* keys() const { return reinterpret_cast<const uint32_t*>(this + 1); }
  bool isLeaf() const { return children == nullptr; }

  // Binary search of this node's keys with a searcher (any callable returning the comparer's result of a key
  // against the value searched): True and the index of the equal key, or False and the insertion index.
  template <class S>
  bool Search(S&& searcher, int32_t& index) const {
    const uint32_t* k = keys();
    int32_t bas = 0;
    int32_t haut = keysCount - 1;
    while (bas <= haut) {
      const int32_t milieu = (bas + haut) >> 1;
      const int32_t r = searcher(k[milieu]);
      if (r < 0)
        bas = milieu + 1;
      else if (r > 0)
        haut = milieu - 1;
      else {
        index = milieu;
        return true;
      }
    }
    index = bas;
    return false;
  }

  // The same for a value compared as an unsigned integer: a lower bound that counts the keys below the value
  // four at a time. Its loads do not wait on one another's comparisons, as a binary search's do, so the key lines
  // of a node just reached arrive together and the search waits for one cache miss, not one per probe.
  [[gnu::always_inline]] bool SearchValue(uint32_t value, int32_t& index) const {
    const uint32_t* k = keys();
    const int32_t n = keysCount;
#if defined(__SSE2__)
    if (n >= 4) {
      index = NbClesInferieures(k, n, value);
      return index < n && k[index] == value;
    }
#endif
    if (n <= 0) {
      index = 0;
      return false;
    }
    const uint32_t* base = k;
    int32_t reste = n;
    while (reste > 1) {
      const int32_t moitie = reste >> 1;
      base = base[moitie] < value ? base + moitie : base;
      reste -= moitie;
    }
    index = static_cast<int32_t>(base - k) + (*base < value ? 1 : 0);
    return index < n && k[index] == value;
  }

#if defined(__SSE2__)
  // The number of the n (at least 4) sorted keys that lie below the value; no key past the n-th is read.
  [[gnu::always_inline]] static int32_t NbClesInferieures(const uint32_t* k, int32_t n, uint32_t value) {
    // Unsigned order through the signed comparison: both sides shifted by 2^31.
    const __m128i biais = _mm_set1_epi32(INT32_MIN);
    const __m128i v = _mm_xor_si128(_mm_set1_epi32(static_cast<int32_t>(value)), biais);
    const auto inferieurs = [&](int32_t i) {
      const __m128i c = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i)), biais);
      return _mm_cmplt_epi32(c, v);  // -1 in each lane whose key is below
    };
    __m128i total = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) total = _mm_sub_epi32(total, inferieurs(i));
    if (i < n) {
      // The last four keys, without those of them already counted.
      const __m128i nouveaux = _mm_cmpgt_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(3 - (n - i)));
      total = _mm_sub_epi32(total, _mm_and_si128(inferieurs(n - 4), nouveaux));
    }
    total = _mm_add_epi32(total, _mm_shuffle_epi32(total, 0x4E));
    total = _mm_add_epi32(total, _mm_shuffle_epi32(total, 0xB1));
    return _mm_cvtsi128_si32(total);
  }
#endif

  // The leaf position where the value is, or where it would be inserted.
  template <class S>
  LeafNodeRef FindRef(S&& searcher) {
    return Descendre([&searcher](const Node* n, int32_t& index) { return n->Search(searcher, index); });
  }
  LeafNodeRef FindRefValue(uint32_t value) {
    return Descendre([value](const Node* n, int32_t& index) { return n->SearchValue(value, index); });
  }
  // The same for a removal: the path is kept, and the first lines of the two neighbours of each node reached are
  // asked for right after the node's own, since a leaf left short of a key borrows from one of them or merges with
  // it.
  LeafNodeRef FindRefValue(uint32_t value, TCheminDescente& chemin) {
    return Descendre([value](const Node* n, int32_t& index) { return n->SearchValue(value, index); }, &chemin);
  }

  template <class C>
  LeafNodeRef Descendre(C&& chercher, TCheminDescente* chemin = nullptr) {
    Node* n = this;
    for (;;) {
      int32_t index;
      const bool trouve = chercher(n, index);
      if (n->isLeaf()) return LeafNodeRef{n, index, trouve};
      if (trouve) {
        // The separator is the smallest value of its right subtree.
        ++index;
        for (;;) {
          if (chemin) Retenir(*chemin, n, index);
          n = n->children[index];
          if (n->isLeaf()) return LeafNodeRef{n, 0, true};
          index = 0;
        }
      }
      Node* const parent = n;
      n = n->children[index];
      // The child's header and keys (those of a node of degree 32) are asked for at once: the search then waits
      // for one cache miss, not for one per line it reads. Half the nodes start late enough in a line for their
      // last keys to lie on a sixth one.
      const char* debut = reinterpret_cast<const char*>(n);
      for (int ligne = 0; ligne < 5; ++ligne) __builtin_prefetch(debut + 64 * ligne);
      __builtin_prefetch(debut + sizeof(Node) + 64 * sizeof(uint32_t) - 1);
      if (chemin) {
        // After the child's lines, which the descent waits for: the neighbours' ten lines, needed by one removal in
        // three, asked for first, had queued in front of them.
        Retenir(*chemin, parent, index);
        if (index > 0) PrefetchVoisin(parent->children[index - 1]);
        if (index < parent->keysCount) PrefetchVoisin(parent->children[index + 1]);
      }
    }
  }
  // The header and the first keys of a neighbour: the count a loan checks and the keys it moves.
  static void PrefetchVoisin(const Node* n) {
    const char* debut = reinterpret_cast<const char*>(n);
    for (int ligne = 0; ligne < 5; ++ligne) __builtin_prefetch(debut + 64 * ligne);
  }
  static void Retenir(TCheminDescente& chemin, Node* n, int32_t index) {
    chemin.noeuds[chemin.n] = n;
    chemin.indices[chemin.n] = index;
    ++chemin.n;
  }

  void InsertKey(uint32_t value, int32_t position);
  uint32_t removeKey(int32_t position);
  void SplitChild(TreeParams& params, int32_t index);
  void MergeChildren(TreeParams& params, int32_t index);
  QList<uint32_t> GetItems();
  uint32_t GetMin();
  uint32_t GetMax();
  uint32_t FindNThElement(int32_t N);
  LeafNodeRef FindNThRef(int32_t N);
  LeafNodeRef FindNThRefForInsert(int32_t N, bool IsLast);
  LeafNodeRef FindLastRefForInsert();

  Node* LeftmostLeaf();
  Node* RightmostLeaf();
  int32_t ChildIndex(const Node* child) const;
};

struct TreeParams {
  TAllocNodes* FAllocInner = nullptr;
  TAllocNodes* FAllocLeaf = nullptr;
  int32_t innerSize = 0;
  int32_t leafSize = 0;
  int32_t minkeys = 0;
  int32_t maxkeys = 0;
  NodeComparer comparer;

  int32_t degree() const { return minkeys + 1; }
  Node* allocInner();
  Node* allocLeaf();
  void releaseInner(Node* n) { FAllocInner->Liberer(n); }
  void releaseLeaf(Node* n) { FAllocLeaf->Liberer(n); }
  // The index of the child c among the children of p.
  int32_t IndiceEnfant(const Node* p, const Node* c) const;
  // Releases a node with its subtree (not the children of a node whose keysCount is -1).
  void releaseNode(Node* n);
};

class BTreeSet : public TObject {
  ORQ_CLASSE(BTreeSet, TObject)
 public:
  // A degree below 2 is taken as 2. Without a comparer, values compare as unsigned integers.
  explicit BTreeSet(int32_t degree, NodeComparer comparer = {});
  ~BTreeSet() override;
  BTreeSet(const BTreeSet&) = delete;
  BTreeSet& operator=(const BTreeSet&) = delete;

  int32_t Count() const { return root->size; }
  bool Contains(uint32_t value);
  bool Add(uint32_t value);
  bool Remove(uint32_t value);
  void Clear();
  QList<uint32_t> GetItems() { return root->GetItems(); }
  // The same into AValeurs, whose buffer is kept: a pass repeated on a large set pays no fresh pages.
  void LireItems(std::vector<uint32_t>& AValeurs) const;
  // The N-th smallest value (1-based); 0 when N is out of range.
  uint32_t FindNThElement(int32_t N) { return root->FindNThElement(N); }
  LeafNodeRef FindNodeRef(uint32_t value);
  LeafNodeRef FindNThElementNodeRef(int32_t N) { return root->FindNThRef(N); }

  // Insertion and removal at a place the caller found (with its own searcher, or a remembered position); the
  // caller keeps the order. Both are journalled like Add and Remove.
  void InsererALaPlace(LeafNodeRef ref, uint32_t value);
  void RetirerALaPlace(LeafNodeRef ref);
  // Replaces the contents by values the caller gives in the tree's order, without duplicates: the nodes are
  // built level by level instead of by one insertion each (which a transaction still journals).
  void RemplirEnOrdre(const std::vector<uint32_t>& AValeurs);

  void InitTrans();
  void Commit();
  void Rollback();
  bool EnTransaction() const { return FJournal != nullptr; }
  int32_t NbTransactions() const { return FJournal ? FJournal->NbTrans() : 0; }

  Node* Root() const { return root; }
  const TreeParams& Params() const { return FParams; }
  // Nodes in use, leaves and inner nodes together.
  int32_t NbNoeuds() const { return FAllocInner.Count() + FAllocLeaf.Count(); }

 protected:
  // Called before each insertion, removal, clearing and rollback.
  virtual void NotifierChangement() {}

 private:
  void InsererA(LeafNodeRef ref, uint32_t value);
  // AChemin, when given, is the descent that found the leaf.
  void RetirerA(LeafNodeRef ref, const TCheminDescente* AChemin = nullptr);
  void Reequilibrer(Node* n, const TCheminDescente* AChemin);
  // Moves m keys (children, in an inner node) to the child i of p from its left or right neighbour.
  void EmprunterAGauche(Node* p, int32_t i, int32_t m);
  void EmprunterADroite(Node* p, int32_t i, int32_t m);
  void ReduireRacine();

  Node* root = nullptr;
  TAllocNodes FAllocInner;
  TAllocNodes FAllocLeaf;
  TreeParams FParams;
  TJournalRollbackTree* FJournal = nullptr;
};
