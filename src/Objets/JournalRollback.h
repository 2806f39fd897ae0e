#pragma once
// The undo journal of nested transactions: a stack of levels and a chain of small operation records, each naming
// the action that undoes one change, plus at most one full backup per level, taken when a whole structure is
// emptied. A level holding a full backup records nothing more: the backup already describes the state to return
// to. The records come from the journal's own block allocator.

#include "Objets/AllocateurParBloc.h"

#include <cstdint>
#include <functional>

// The undo action of an operation record.
enum TypeGenreRollback : uint8_t {
  opInsert,   // insert the value at the position
  opDel,      // delete the item at the position
  opMove,     // move the item from the first position to the second
  opRestore,  // restore the whole structure from a full backup
  opSet       // put the old value back at the position
};

// The data of a record: a position (or a count) and a value (or a reference to saved data).
struct TypeDonneesOp {
  int32_t Valeur1;
  int32_t Reserve;
  uint64_t Valeur2;
};

struct TypeOpRollback;
// Releases the saved data of a full backup (count, data).
using TMemFree = std::function<void(int32_t ACount, void* AData)>;

struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;  // the older record, or none

  TypeDonneesOp* PData() { return reinterpret_cast<TypeDonneesOp*>(reinterpret_cast<uint8_t*>(this) + TailleEntete()); }
  static constexpr int32_t TailleEntete() { return static_cast<int32_t>((sizeof(TypeGenreRollback) + sizeof(void*) + 7) & ~7); }

  // A full backup: its count (-1 once released) and its saved data.
  int32_t CountBackup() { return PData()->Valeur1; }
  void* DataBackup() { return reinterpret_cast<void*>(static_cast<uintptr_t>(PData()->Valeur2)); }
  // False when already released; otherwise releases the saved data (through AMemFree, else as raw memory).
  bool ReleaseBackup(const TMemFree& AMemFree);
};

// One open level.
struct TTransaction {
  TTransaction* Next = nullptr;        // the enclosing level
  TypeOpRollback* PrevOp = nullptr;    // the newest record when the level was opened
  TypeOpRollback* FullBackup = nullptr;
};

class TJournalRollback : public TAllocateurParBloc {
  ORQ_CLASSE(TJournalRollback, TAllocateurParBloc)
 public:
  explicit TJournalRollback(int32_t ATailleMaxAuxData);
  ~TJournalRollback() override;

  void InitNewTrans();
  // Nothing when the current level holds a full backup.
  void AddOp(TypeGenreRollback AGenre, int32_t AValeur1, uint64_t AValeur2);
  void ReleaseOp(TypeOpRollback* AOp) { Liberer(AOp); }
  // Releases the level's full backup, if any, and closes the level.
  void TerminerTrans();
  // When the current level holds a full backup, gives back every record newer than it.
  void LibererOpsApresBackup();

  // Commit of the current level. At the outermost level answers False: the caller frees the journal, which
  // releases everything. Otherwise the level's full backup is released when the enclosing level has one, else
  // handed to it; the level is closed and its records now belong to the enclosing level.
  bool ValiderNiveau();
  // Rollback of the current level: the records newer than the level's full backup are dropped, then every
  // record of the level is handed to AAppliquer, newest first, and given back. At the outermost level answers
  // False (the caller frees the journal); otherwise the level is closed.
  template <class F>
  bool AnnulerNiveau(F&& AAppliquer) {
    LibererOpsApresBackup();
    TTransaction* t = FTransactionCourante;
    while (FOp && FOp != t->PrevOp) {
      TypeOpRollback* op = FOp;
      FOp = op->Next;
      AAppliquer(op);
      ReleaseOp(op);
    }
    if (FNbTrans <= 1) return false;
    FOp = t->PrevOp;
    TerminerTrans();
    return true;
  }
  // Takes the saved data out of a full backup being undone: False when it was released already; the level
  // loses its backup.
  bool ReprendreBackup(TypeOpRollback* AOp, int32_t& ACount, void*& AData);

  int32_t NbBackups() const { return FNbBackups; }
  int32_t NbTrans() const { return FNbTrans; }
  TypeOpRollback* Op() const { return FOp; }
  TTransaction* TransactionCourante() const { return FTransactionCourante; }
  void SetBackupMemFree(TMemFree AMemFree) { FBackupMemFree = std::move(AMemFree); }
  const TMemFree& BackupMemFree() const { return FBackupMemFree; }

 protected:
  TypeOpRollback* NouvelOp(TypeGenreRollback AGenre);
  void AttacherBackup(TypeOpRollback* AOp) {
    FTransactionCourante->FullBackup = AOp;
    ++FNbBackups;
  }

  int32_t FNbBackups = 0;
  TypeOpRollback* FOp = nullptr;
  TTransaction* FTransactionCourante = nullptr;
  int32_t FNbTrans = 0;
  TMemFree FBackupMemFree;
};

// The journal of the array collections: AddRestore hands the storage (or a copy of it) to the level.
class TJournalRollbackCollection : public TJournalRollback {
  ORQ_CLASSE(TJournalRollbackCollection, TJournalRollback)
 public:
  using TJournalRollback::TJournalRollback;
  // See the collection's Vider: with AItemSize 0 the journal takes the storage over and the structure is left
  // empty without storage; with AItemSize > 0 a copy of ACount items is saved.
  void AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData, int32_t AItemSize);
};

// The journal of the B-tree set.
class TJournalRollbackTree : public TJournalRollback {
  ORQ_CLASSE(TJournalRollbackTree, TJournalRollback)
 public:
  using TJournalRollback::TJournalRollback;
  // True when the level already holds a full backup (the caller releases the old tree); otherwise the old tree
  // becomes the level's full backup and belongs to the journal.
  bool AddClearRestore(void* ARoot, int32_t ASize);
};
