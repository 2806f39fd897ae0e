#include "Objets/BTreeSet.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Node blocks double from two pages to 256 KB, the size of all the following ones; their elements start on the
// cache line after the header.
constexpr size_t TaillePremierBloc = 8192;
constexpr int32_t NbTaillesBloc = 6;
constexpr size_t DebutElements = 64;
// What the reserve keeps at most; a block beyond it goes back to the system.
constexpr size_t OctetsReserveMax = size_t(32) << 20;

// Blocks of destroyed trees, by size, for the trees made next: their pages already belong to the process, where a
// fresh mapping faults again page by page. Never destroyed, as trees may go after the static objects.
struct TReserveBlocs {
  std::mutex verrou;
  void* premiers[NbTaillesBloc] = {};
  size_t octets = 0;
};

TReserveBlocs& Reserve() {
  static auto* r = new TReserveBlocs;
  return *r;
}

size_t TailleBloc(int32_t ARang) { return TaillePremierBloc << ARang; }

int32_t TailleCles(int32_t degree) { return ((2 * degree * static_cast<int32_t>(sizeof(uint32_t))) + 7) & ~7; }

// The new smallest value of a subtree goes to the separator of the first ancestor where the path from the node
// turns right (the place of the node under it found by a search of its keys, not by a walk of its children).
void CopierMinimumVersLeHaut(const TreeParams& params, Node* n, uint32_t value) {
  while (n->pParent && n->pParent->children[0] == n) n = n->pParent;
  if (Node* p = n->pParent) p->keys()[params.IndiceEnfant(p, n) - 1] = value;
}

// The same along the path of the descent that reached the leaf.
void CopierMinimumVersLeHaut(const TCheminDescente& chemin, uint32_t value) {
  int32_t niveau = chemin.n - 1;
  while (niveau >= 0 && chemin.indices[niveau] == 0) --niveau;
  if (niveau >= 0) chemin.noeuds[niveau]->keys()[chemin.indices[niveau] - 1] = value;
}

// Asks for the cache lines of a node of ATaille bytes.
void PrefetchNoeud(const Node* n, int32_t ATaille) {
  const char* debut = reinterpret_cast<const char*>(n);
  for (int32_t o = 64; o < ATaille; o += 64) __builtin_prefetch(debut + o);
  __builtin_prefetch(debut + ATaille - 1);
}

}  // namespace

// ---- LeafNodeRef

uint32_t LeafNodeRef::Value() const { return IsValid() ? node->keys()[index] : 0; }

bool LeafNodeRef::IsValid() const { return node && index >= 0 && index < node->keysCount; }

bool LeafNodeRef::Next() {
  if (index == -1 || !node) return false;
  ++index;
  if (index < node->keysCount) return true;
  if (node->pRight) {
    node = node->pRight;
    index = 0;
    return true;
  }
  index = -1;
  return false;
}

void LeafNodeRef::NextRealRef() {
  if (node && index == node->keysCount && node->pRight) {
    node = node->pRight;
    index = 0;
  }
}

bool LeafNodeRef::AfterLastElemFromInnerNode() const { return node && node->pRight && index >= node->keysCount; }

bool LeafNodeRef::IsMaxElem() const { return node && !node->pRight && index >= node->keysCount; }

int32_t LeafNodeRef::GetOrder(int32_t ATreeSize) const {
  const Node* p = node;
  if (p->pLeft && !p->pRight) return ATreeSize - p->size + index + 1;
  int32_t ordre = index + 1;
  const Node* suivi = p->pParent;
  for (const Node* n = p->pLeft; n; n = n->pLeft) {
    if (n->pParent != suivi) {
      // A whole subtree lies on the left: count it at once.
      n = n->pParent;
      suivi = n->pParent;
    }
    ordre += n->size;
  }
  return ordre;
}

// ---- TAllocNodes, TreeParams

// A block's header; its elements follow from the next cache line on.
struct TAllocNodes::TBloc {
  TBloc* precedent;  // the tree's older block, or the next one of the same size in the reserve
  size_t taille;     // of the whole mapping
  int32_t rang;      // in the sizes of the reserve, -1 for a block larger than all of them
};

TAllocNodes::TAllocNodes(int32_t ATailleElement) : FTailleElement((std::max(ATailleElement, 8) + 7) & ~7) {
  // The first block holds at least one element.
  while (FRangProchainBloc < NbTaillesBloc - 1 &&
         TailleBloc(FRangProchainBloc) < DebutElements + static_cast<size_t>(FTailleElement))
    ++FRangProchainBloc;
}

TAllocNodes::~TAllocNodes() {
  TReserveBlocs& r = Reserve();
  const std::lock_guard<std::mutex> verrou(r.verrou);
  while (FDernierBloc) {
    TBloc* b = FDernierBloc;
    FDernierBloc = b->precedent;
    if (b->rang >= 0 && r.octets + b->taille <= OctetsReserveMax) {
      b->precedent = static_cast<TBloc*>(r.premiers[b->rang]);
      r.premiers[b->rang] = b;
      r.octets += b->taille;
    } else {
      munmap(b, b->taille);
    }
  }
}

TAllocNodes::TBloc* TAllocNodes::NouveauBloc() {
  const size_t minimum = DebutElements + static_cast<size_t>(FTailleElement);
  const int32_t rang = TailleBloc(FRangProchainBloc) >= minimum ? FRangProchainBloc : -1;
  if (rang >= 0) {
    TReserveBlocs& r = Reserve();
    const std::lock_guard<std::mutex> verrou(r.verrou);
    if (auto* b = static_cast<TBloc*>(r.premiers[rang])) {
      r.premiers[rang] = b->precedent;
      r.octets -= b->taille;
      return b;
    }
  }
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t taille = rang >= 0 ? TailleBloc(rang) : (minimum + page - 1) / page * page;
  void* m = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  auto* b = static_cast<TBloc*>(m);
  b->taille = taille;
  b->rang = rang;
  return b;
}

void* TAllocNodes::ZeroAlloc() {
  void* e;
  const size_t t = static_cast<size_t>(FTailleElement);
  if (FRecyclage) {
    e = FRecyclage;
    std::memcpy(&FRecyclage, e, sizeof FRecyclage);
  } else {
    if (static_cast<size_t>(FFinBloc - FLibre) < t) {
      TBloc* b = NouveauBloc();
      b->precedent = FDernierBloc;
      FDernierBloc = b;
      FLibre = reinterpret_cast<uint8_t*>(b) + DebutElements;
      FFinBloc = reinterpret_cast<uint8_t*>(b) + b->taille;
      if (FRangProchainBloc < NbTaillesBloc - 1) ++FRangProchainBloc;
    }
    e = FLibre;
    FLibre += t;
  }
  std::memset(e, 0, t);
  ++FNbAlloues;
  return e;
}

void TAllocNodes::Liberer(void* AElement) {
  std::memcpy(AElement, &FRecyclage, sizeof FRecyclage);
  FRecyclage = AElement;
  --FNbAlloues;
}

Node* TreeParams::allocInner() {
  auto* n = static_cast<Node*>(FAllocInner->ZeroAlloc());
  n->children = reinterpret_cast<Node**>(reinterpret_cast<uint8_t*>(n->keys()) + TailleCles(degree()));
  return n;
}

Node* TreeParams::allocLeaf() { return static_cast<Node*>(FAllocLeaf->ZeroAlloc()); }

void TreeParams::releaseNode(Node* n) {
  if (n->isLeaf()) {
    releaseLeaf(n);
    return;
  }
  if (n->keysCount >= 0)
    for (int32_t i = 0; i <= n->keysCount; ++i) releaseNode(n->children[i]);
  releaseInner(n);
}

// ---- Node

void Node::InsertKey(uint32_t value, int32_t position) {
  uint32_t* k = keys();
  std::memmove(k + position + 1, k + position, sizeof(uint32_t) * static_cast<size_t>(keysCount - position));
  k[position] = value;
  ++keysCount;
}

uint32_t Node::removeKey(int32_t position) {
  uint32_t* k = keys();
  const uint32_t v = k[position];
  std::memmove(k + position, k + position + 1, sizeof(uint32_t) * static_cast<size_t>(keysCount - position - 1));
  --keysCount;
  return v;
}

int32_t Node::ChildIndex(const Node* child) const {
  for (int32_t i = 0; i <= keysCount; ++i)
    if (children[i] == child) return i;
  return -1;
}

int32_t TreeParams::IndiceEnfant(const Node* p, const Node* c) const {
  // The child's first key lies between the separators around it (a leaf's first key is usually its separator):
  // a search of the parent's keys reads a few of them, where the walk of the child references reads up to a
  // dozen cache lines. The answer is checked, and the walk is the fallback (a comparer, an empty leaf, a
  // separator not yet brought up to date).
  if (!comparer && c->keysCount > 0) {
    int32_t i = 0;
    if (p->SearchValue(c->keys()[0], i)) ++i;
    if (p->children[i] == c) return i;
  }
  return p->ChildIndex(c);
}

void Node::SplitChild(TreeParams& params, int32_t index) {
  Node* p = children[index];
  Node* q = p->isLeaf() ? params.allocLeaf() : params.allocInner();
  const int32_t d = params.degree();
  q->pLeft = p;
  q->pRight = p->pRight;
  if (p->pRight) p->pRight->pLeft = q;
  p->pRight = q;
  q->pParent = this;
  const uint32_t k = p->keys()[d];
  if (p->isLeaf()) {
    const int32_t n = p->keysCount - d;
    std::memcpy(q->keys(), p->keys() + d, sizeof(uint32_t) * static_cast<size_t>(n));
    q->keysCount = q->size = n;
    p->keysCount = p->size = d;
  } else {
    const int32_t n = p->keysCount - d - 1;
    std::memcpy(q->keys(), p->keys() + d + 1, sizeof(uint32_t) * static_cast<size_t>(n));
    q->keysCount = n;
    std::memcpy(q->children, p->children + d + 1, sizeof(Node*) * static_cast<size_t>(n + 1));
    for (int32_t i = 0; i <= n; ++i) {
      q->children[i]->pParent = q;
      q->size += q->children[i]->size;
    }
    p->size -= q->size;
    p->keysCount = d;
  }
  std::memmove(children + index + 2, children + index + 1, sizeof(Node*) * static_cast<size_t>(keysCount - index));
  children[index + 1] = q;
  InsertKey(k, index);
}

void Node::MergeChildren(TreeParams& params, int32_t index) {
  Node* g = children[index];
  Node* d = children[index + 1];
  if (g->isLeaf()) {
    std::memcpy(g->keys() + g->keysCount, d->keys(), sizeof(uint32_t) * static_cast<size_t>(d->keysCount));
    g->keysCount += d->keysCount;
  } else {
    const int32_t ng = g->keysCount;
    g->keys()[ng] = keys()[index];
    std::memcpy(g->keys() + ng + 1, d->keys(), sizeof(uint32_t) * static_cast<size_t>(d->keysCount));
    std::memcpy(g->children + ng + 1, d->children, sizeof(Node*) * static_cast<size_t>(d->keysCount + 1));
    for (int32_t i = 0; i <= d->keysCount; ++i) d->children[i]->pParent = g;
    g->keysCount = ng + 1 + d->keysCount;
    d->keysCount = -1;
  }
  g->size += d->size;
  g->pRight = d->pRight;
  if (d->pRight) d->pRight->pLeft = g;
  removeKey(index);
  std::memmove(children + index + 1, children + index + 2, sizeof(Node*) * static_cast<size_t>(keysCount - index));
  if (d->isLeaf())
    params.releaseLeaf(d);
  else
    params.releaseInner(d);
}

Node* Node::LeftmostLeaf() {
  Node* n = this;
  while (!n->isLeaf()) n = n->children[0];
  return n;
}

Node* Node::RightmostLeaf() {
  Node* n = this;
  while (!n->isLeaf()) n = n->children[n->keysCount];
  return n;
}

QList<uint32_t> Node::GetItems() {
  QList<uint32_t> r;
  r.resize(size);
  uint32_t* d = r.data();
  int32_t reste = size;
  for (Node* l = LeftmostLeaf(); l && reste > 0; l = l->pRight) {
    const int32_t n = std::min(l->keysCount, reste);
    std::memcpy(d, l->keys(), sizeof(uint32_t) * static_cast<size_t>(n));
    d += n;
    reste -= n;
  }
  return r;
}

void BTreeSet::LireItems(std::vector<uint32_t>& AValeurs) const {
  AValeurs.resize(static_cast<size_t>(root->size));
  uint32_t* d = AValeurs.data();
  int32_t reste = root->size;
  for (const Node* l = root->LeftmostLeaf(); l && reste > 0; l = l->pRight) {
    const int32_t n = std::min(l->keysCount, reste);
    std::memcpy(d, l->keys(), sizeof(uint32_t) * static_cast<size_t>(n));
    d += n;
    reste -= n;
  }
}

uint32_t Node::GetMin() {
  Node* l = LeftmostLeaf();
  return l->keysCount > 0 ? l->keys()[0] : 0;
}

uint32_t Node::GetMax() {
  Node* l = RightmostLeaf();
  return l->keysCount > 0 ? l->keys()[l->keysCount - 1] : 0;
}

uint32_t Node::FindNThElement(int32_t N) {
  if (N < 1 || N > size) return 0;
  return FindNThRef(N).Value();
}

LeafNodeRef Node::FindNThRef(int32_t N) {
  if (N > size) {
    Node* l = RightmostLeaf();
    return LeafNodeRef{l, N + l->size - size - 1, false};
  }
  if (N < 1) return LeafNodeRef{LeftmostLeaf(), -1, false};
  int32_t reste = N - 1;
  Node* n = this;
  while (!n->isLeaf()) {
    int32_t i = 0;
    while (i < n->keysCount && reste >= n->children[i]->size) reste -= n->children[i++]->size;
    n = n->children[i];
  }
  return LeafNodeRef{n, reste, true};
}

LeafNodeRef Node::FindNThRefForInsert(int32_t N, bool IsLast) {
  if (!IsLast) return FindNThRef(N);
  if (N - 1 < 1) return LeafNodeRef{LeftmostLeaf(), 0, false};
  LeafNodeRef r = FindNThRef(N - 1);
  ++r.index;
  r.found = false;
  return r;
}

LeafNodeRef Node::FindLastRefForInsert() {
  Node* l = RightmostLeaf();
  return LeafNodeRef{l, l->keysCount, false};
}

// ---- BTreeSet

BTreeSet::BTreeSet(int32_t degree, NodeComparer comparer)
    : FAllocInner(static_cast<int32_t>(sizeof(Node)) + TailleCles(std::max(degree, 2)) +
                  (2 * std::max(degree, 2) + 1) * static_cast<int32_t>(sizeof(Node*))),
      FAllocLeaf(static_cast<int32_t>(sizeof(Node)) + TailleCles(std::max(degree, 2))) {
  degree = std::max(degree, 2);
  FParams.FAllocInner = &FAllocInner;
  FParams.FAllocLeaf = &FAllocLeaf;
  FParams.innerSize = FAllocInner.TailleElement();
  FParams.leafSize = FAllocLeaf.TailleElement();
  FParams.minkeys = degree - 1;
  FParams.maxkeys = 2 * degree - 1;
  FParams.comparer = std::move(comparer);
  root = FParams.allocLeaf();
}

BTreeSet::~BTreeSet() {
  FParams.releaseNode(root);
  delete FJournal;  // releases the trees its backups still hold, before the allocators go
}

LeafNodeRef BTreeSet::FindNodeRef(uint32_t value) {
  if (!FParams.comparer) return root->FindRefValue(value);
  const NodeComparer& c = FParams.comparer;
  return root->FindRef([&c, value](uint32_t k) { return c(k, value); });
}

bool BTreeSet::Contains(uint32_t value) { return FindNodeRef(value).found; }

bool BTreeSet::Add(uint32_t value) {
  const LeafNodeRef ref = FindNodeRef(value);
  if (ref.found) return false;
  NotifierChangement();
  if (FJournal) FJournal->AddOp(opDel, ref.GetOrder(Count()), value);
  InsererA(ref, value);
  return true;
}

bool BTreeSet::Remove(uint32_t value) {
  TCheminDescente chemin;
  const LeafNodeRef ref = FParams.comparer ? FindNodeRef(value) : root->FindRefValue(value, chemin);
  if (!ref.found) return false;
  if (chemin.n > 0 && ref.node->keysCount <= FParams.minkeys) {
    // The leaf will be short of a key: the rest of the neighbours it borrows from or merges with is asked for
    // (their first lines are on the way since the descent) while the value is taken out.
    Node* p = chemin.noeuds[chemin.n - 1];
    const int32_t i = chemin.indices[chemin.n - 1];
    if (i > 0) PrefetchNoeud(p->children[i - 1], FParams.leafSize);
    if (i < p->keysCount) PrefetchNoeud(p->children[i + 1], FParams.leafSize);
  }
  NotifierChangement();
  if (FJournal) FJournal->AddOp(opInsert, ref.GetOrder(Count()), value);
  RetirerA(ref, FParams.comparer ? nullptr : &chemin);
  return true;
}

void BTreeSet::InsererALaPlace(LeafNodeRef ref, uint32_t value) {
  NotifierChangement();
  if (FJournal) FJournal->AddOp(opDel, ref.GetOrder(Count()), value);
  InsererA(ref, value);
}

void BTreeSet::RetirerALaPlace(LeafNodeRef ref) {
  NotifierChangement();
  if (FJournal) FJournal->AddOp(opInsert, ref.GetOrder(Count()), ref.Value());
  RetirerA(ref);
}

void BTreeSet::Clear() {
  NotifierChangement();
  Node* ancien = root;
  root = FParams.allocLeaf();
  if (!FJournal || FJournal->AddClearRestore(ancien, ancien->size)) FParams.releaseNode(ancien);
}

void BTreeSet::InsererA(LeafNodeRef ref, uint32_t value) {
  Node* feuille = ref.node;
  const int32_t position = ref.index;
  feuille->InsertKey(value, position);
  for (Node* n = feuille; n; n = n->pParent) ++n->size;
  if (position == 0 && feuille->pParent) CopierMinimumVersLeHaut(FParams, feuille, value);
  for (Node* n = feuille; n->keysCount > FParams.maxkeys;) {
    Node* p = n->pParent;
    if (!p) {
      p = FParams.allocInner();
      p->children[0] = n;
      p->size = n->size;
      n->pParent = p;
      root = p;
    }
    p->SplitChild(FParams, FParams.IndiceEnfant(p, n));
    n = p;
  }
}

void BTreeSet::RetirerA(LeafNodeRef ref, const TCheminDescente* AChemin) {
  Node* feuille = ref.node;
  const int32_t position = ref.index;
  feuille->removeKey(position);
  for (Node* n = feuille; n; n = n->pParent) --n->size;
  if (position == 0 && feuille->pParent) {
    // The separator that held the removed value receives the next value of its subtree.
    const Node* source = feuille->keysCount > 0 ? feuille : feuille->pRight;
    if (source && AChemin)
      CopierMinimumVersLeHaut(*AChemin, source->keys()[0]);
    else if (source)
      CopierMinimumVersLeHaut(FParams, feuille, source->keys()[0]);
  }
  // Most removals leave the leaf with enough keys and the root as it was: the calls are made only when needed.
  if (feuille->pParent && feuille->keysCount < FParams.minkeys) Reequilibrer(feuille, AChemin);
  if (!root->isLeaf() && root->keysCount == 0) ReduireRacine();
}

void BTreeSet::Reequilibrer(Node* n, const TCheminDescente* AChemin) {
  const int32_t minkeys = FParams.minkeys;
  // The level of n's parent in the path: rebalancing climbs it one level at a time.
  int32_t niveau = AChemin ? AChemin->n - 1 : -1;
  while (n->pParent && n->keysCount < minkeys) {
    Node* p = n->pParent;
    const int32_t i = AChemin ? AChemin->indices[niveau--] : FParams.IndiceEnfant(p, n);
    Node* g = i > 0 ? p->children[i - 1] : nullptr;
    Node* d = i < p->keysCount ? p->children[i + 1] : nullptr;
    // A neighbour with keys to spare lends the one key the node lacks.
    if (g && g->keysCount > minkeys) {
      EmprunterAGauche(p, i, minkeys - n->keysCount);
      return;
    }
    if (d && d->keysCount > minkeys) {
      EmprunterADroite(p, i, minkeys - n->keysCount);
      return;
    }
    if (g)
      p->MergeChildren(FParams, i - 1);
    else if (d)
      p->MergeChildren(FParams, i);
    n = p;
  }
}

void BTreeSet::EmprunterAGauche(Node* p, int32_t i, int32_t m) {
  Node* n = p->children[i];
  Node* g = p->children[i - 1];
  const size_t nb = static_cast<size_t>(m);
  const int32_t ng = g->keysCount;
  if (n->isLeaf()) {
    // The last m values of the left neighbour go to the start of the node, whose smallest becomes its separator.
    std::memmove(n->keys() + m, n->keys(), sizeof(uint32_t) * static_cast<size_t>(n->keysCount));
    std::memcpy(n->keys(), g->keys() + ng - m, sizeof(uint32_t) * nb);
    g->keysCount -= m;
    g->size -= m;
    n->keysCount += m;
    n->size += m;
    p->keys()[i - 1] = n->keys()[0];
    return;
  }
  // The last m children of the left neighbour, with the m - 1 keys between them, go to the start of the node; the
  // parent's separator comes down between them and the node's children, and the key before them goes up.
  std::memmove(n->keys() + m, n->keys(), sizeof(uint32_t) * static_cast<size_t>(n->keysCount));
  std::memmove(n->children + m, n->children, sizeof(Node*) * static_cast<size_t>(n->keysCount + 1));
  std::memcpy(n->keys(), g->keys() + ng - m + 1, sizeof(uint32_t) * (nb - 1));
  n->keys()[m - 1] = p->keys()[i - 1];
  std::memcpy(n->children, g->children + ng - m + 1, sizeof(Node*) * nb);
  p->keys()[i - 1] = g->keys()[ng - m];
  int32_t taille = 0;
  for (int32_t j = 0; j < m; ++j) {
    n->children[j]->pParent = n;
    taille += n->children[j]->size;
  }
  g->keysCount -= m;
  g->size -= taille;
  n->keysCount += m;
  n->size += taille;
}

void BTreeSet::EmprunterADroite(Node* p, int32_t i, int32_t m) {
  Node* n = p->children[i];
  Node* d = p->children[i + 1];
  const size_t nb = static_cast<size_t>(m);
  const int32_t nn = n->keysCount;
  const int32_t nd = d->keysCount;
  if (n->isLeaf()) {
    // The first m values of the right neighbour go to the end of the node; its new smallest becomes its separator.
    std::memcpy(n->keys() + nn, d->keys(), sizeof(uint32_t) * nb);
    std::memmove(d->keys(), d->keys() + m, sizeof(uint32_t) * static_cast<size_t>(nd - m));
    d->keysCount -= m;
    d->size -= m;
    n->keysCount += m;
    n->size += m;
    p->keys()[i] = d->keys()[0];
    return;
  }
  // The first m children of the right neighbour, with the m - 1 keys between them, go to the end of the node
  // after the parent's separator; the key after them goes up.
  n->keys()[nn] = p->keys()[i];
  std::memcpy(n->keys() + nn + 1, d->keys(), sizeof(uint32_t) * (nb - 1));
  std::memcpy(n->children + nn + 1, d->children, sizeof(Node*) * nb);
  p->keys()[i] = d->keys()[m - 1];
  std::memmove(d->keys(), d->keys() + m, sizeof(uint32_t) * static_cast<size_t>(nd - m));
  std::memmove(d->children, d->children + m, sizeof(Node*) * static_cast<size_t>(nd - m + 1));
  int32_t taille = 0;
  for (int32_t j = nn + 1; j <= nn + m; ++j) {
    n->children[j]->pParent = n;
    taille += n->children[j]->size;
  }
  d->keysCount -= m;
  d->size -= taille;
  n->keysCount += m;
  n->size += taille;
}

void BTreeSet::ReduireRacine() {
  while (!root->isLeaf() && root->keysCount == 0) {
    Node* ancienne = root;
    root = ancienne->children[0];
    root->pParent = nullptr;
    ancienne->keysCount = -1;
    FParams.releaseNode(ancienne);
  }
}

void BTreeSet::InitTrans() {
  if (!FJournal) {
    FJournal = Creer<TJournalRollbackTree>(16);
    FJournal->SetBackupMemFree([this](int32_t, void* data) { FParams.releaseNode(static_cast<Node*>(data)); });
  }
  FJournal->InitNewTrans();
}

void BTreeSet::Commit() {
  if (FJournal && !FJournal->ValiderNiveau()) {
    delete FJournal;
    FJournal = nullptr;
  }
}

void BTreeSet::Rollback() {
  TJournalRollbackTree* j = FJournal;
  if (!j) return;
  NotifierChangement();
  FJournal = nullptr;  // the undo steps record nothing
  const bool niveauxRestants = j->AnnulerNiveau([this, j](TypeOpRollback* op) {
    const TypeDonneesOp& d = *op->PData();
    switch (op->Genre) {
      case opDel: RetirerA(root->FindNThRef(d.Valeur1)); break;
      case opInsert: InsererA(root->FindNThRef(d.Valeur1), static_cast<uint32_t>(d.Valeur2)); break;
      case opRestore: {
        int32_t count;
        void* sauve;
        if (j->ReprendreBackup(op, count, sauve)) {
          FParams.releaseNode(root);
          root = static_cast<Node*>(sauve);
        }
        break;
      }
      default: break;
    }
  });
  if (niveauxRestants)
    FJournal = j;
  else
    delete j;
}
