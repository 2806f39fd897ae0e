/*
 * Records how to undo the changes of nested levels. InitNewTrans opens a level and marks the top
 * of the record chain, AddOp and the full backups push records above that mark, and ValiderNiveau
 * or AnnulerNiveau ends the level. Saved data has one owner at a time: a count of -1 means the
 * record holds none, and each release or takeover lowers FNbBackups once.
 */
#include "Objets/JournalRollback.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool TypeOpRollback::ReleaseBackup(const TMemFree& AMemFree) {
  TypeDonneesOp* d = PData();
  if (d->Valeur1 < 0) return false;
  void* data = DataBackup();
  if (AMemFree)
    AMemFree(d->Valeur1, data);
  else
    std::free(data);
  d->Valeur1 = -1;
  d->Valeur2 = 0;
  return true;
}

// The payload is at least the 16 bytes of TypeDonneesOp. With 8-byte pointers the header takes (1
// + 8 + 7) & ~7 = 16, so asking for 4 bytes still gives records of 32.
TJournalRollback::TJournalRollback(int32_t ATailleMaxAuxData)
    : TAllocateurParBloc(TypeOpRollback::TailleEntete() +
                             std::max<int32_t>(ATailleMaxAuxData, static_cast<int32_t>(sizeof(TypeDonneesOp))),
                         3) {}

TJournalRollback::~TJournalRollback() {
  while (FTransactionCourante) TerminerTrans();
  // Saved data still held by a record outside any level (never the case in normal use) is not lost.
  for (TypeOpRollback* op = FOp; op; op = op->Next)
    if (op->Genre == opRestore && op->ReleaseBackup(FBackupMemFree)) --FNbBackups;
  FOp = nullptr;
}

void TJournalRollback::InitNewTrans() {
  auto* t = new TTransaction;
  t->Next = FTransactionCourante;
  t->PrevOp = FOp;
  FTransactionCourante = t;
  ++FNbTrans;
}

TypeOpRollback* TJournalRollback::NouvelOp(TypeGenreRollback AGenre) {
  auto* op = static_cast<TypeOpRollback*>(Allouer());
  op->Genre = AGenre;
  op->Next = FOp;
  std::memset(op->PData(), 0, sizeof(TypeDonneesOp));
  FOp = op;
  return op;
}

void TJournalRollback::AddOp(TypeGenreRollback AGenre, int32_t AValeur1, uint64_t AValeur2) {
  if (FTransactionCourante && FTransactionCourante->FullBackup) return;
  TypeOpRollback* op = NouvelOp(AGenre);
  op->PData()->Valeur1 = AValeur1;
  op->PData()->Valeur2 = AValeur2;
}

void TJournalRollback::TerminerTrans() {
  TTransaction* t = FTransactionCourante;
  if (!t) return;
  if (t->FullBackup && t->FullBackup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
  // FOp is left alone, so the closed level's records stay in the chain and fall to the enclosing
  // level.
  FTransactionCourante = t->Next;
  delete t;
  --FNbTrans;
}

void TJournalRollback::LibererOpsApresBackup() {
  TTransaction* t = FTransactionCourante;
  if (!t || !t->FullBackup) return;
  while (FOp && FOp != t->FullBackup) {
    TypeOpRollback* op = FOp;
    FOp = op->Next;
    if (op->Genre == opRestore && op->ReleaseBackup(FBackupMemFree)) --FNbBackups;
    ReleaseOp(op);
  }
}

bool TJournalRollback::ValiderNiveau() {
  TTransaction* t = FTransactionCourante;
  if (!t || FNbTrans <= 1) return false;
  if (TypeOpRollback* backup = t->FullBackup) {
    if (t->Next->FullBackup) {
      // Through the structure's own release: a saved tree's root lies inside a node block, no memory to free alone.
      if (backup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
    } else {
      t->Next->FullBackup = backup;
    }
    // Cleared so that TerminerTrans does not release a backup just handed to the enclosing level.
    t->FullBackup = nullptr;
  }
  TerminerTrans();
  return true;
}

bool TJournalRollback::ReprendreBackup(TypeOpRollback* AOp, int32_t& ACount, void*& AData) {
  // AnnulerNiveau gives the record back to the allocator afterwards; a pointer left here would
  // have TerminerTrans read it.
  if (FTransactionCourante && FTransactionCourante->FullBackup == AOp) FTransactionCourante->FullBackup = nullptr;
  if (AOp->CountBackup() < 0) return false;
  ACount = AOp->CountBackup();
  AData = AOp->DataBackup();
  AOp->PData()->Valeur1 = -1;
  AOp->PData()->Valeur2 = 0;
  --FNbBackups;
  return true;
}

void TJournalRollbackCollection::AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData, int32_t AItemSize) {
  if (!FTransactionCourante) return;
  if (!FTransactionCourante->FullBackup) {
    // The record first, so that a failed copy leaves nothing to release.
    TypeOpRollback* op = NouvelOp(opRestore);
    // NouvelOp zeroes the count, and 0 reads as a held, empty backup. With -1, a failed malloc
    // leaves a record the destructor skips, and FNbBackups, not yet raised, is not lowered.
    op->PData()->Valeur1 = -1;
    void* sauve = AData;
    if (AItemSize > 0) {
      // 3 items of 4 bytes copy 12; 0 items save a null pointer with count 0, still a valid
      // backup.
      const size_t taille = static_cast<size_t>(AItemSize) * static_cast<size_t>(ACount);
      sauve = taille ? std::malloc(taille) : nullptr;
      if (taille && !sauve) throw std::bad_alloc();
      if (taille) std::memcpy(sauve, AData, taille);
    }
    op->PData()->Valeur1 = ACount;
    op->PData()->Valeur2 = reinterpret_cast<uintptr_t>(sauve);
    AttacherBackup(op);
  } else if (AItemSize == 0) {
    std::free(AData);
  }
  if (AItemSize == 0) {
    ACount = 0;
    ACapacity = 0;
    AData = nullptr;
  }
}

// Also answers True when no level is open: the tree then stays the caller's to release. ASize must
// not be negative, as a negative count marks a backup as released.
bool TJournalRollbackTree::AddClearRestore(void* ARoot, int32_t ASize) {
  if (!FTransactionCourante || FTransactionCourante->FullBackup) return true;
  TypeOpRollback* op = NouvelOp(opRestore);
  op->PData()->Valeur1 = ASize;
  op->PData()->Valeur2 = reinterpret_cast<uintptr_t>(ARoot);
  AttacherBackup(op);
  return false;
}
