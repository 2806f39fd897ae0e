#pragma once
// Array collections with nested transactions: every change made after DebutTransaction can be undone by Annuler,
// or kept by Valider, which hands it to the enclosing level. Emptying the collection inside a level hands its
// storage to the journal instead of recording every item. The article tables keep their article references and
// their sets of article numbers in these collections.
//
// Indices are not checked: Inserer takes 0 <= index <= Count, the other operations 0 <= index < Count.
// Valider and Annuler without an open transaction do nothing.

#include "Objets/JournalRollback.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class TCollection_Transactionnelle : public TObject {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(uint64_t),
                "the journal keeps a value in 64 bits and the storage is moved as raw memory");

 public:
  static constexpr int32_t CapaciteInitiale = 20;
  static constexpr int32_t TailleDonneesJournal = 16;

  TCollection_Transactionnelle() = default;
  ~TCollection_Transactionnelle() override {
    delete FJournal;
    std::free(FElements);
  }
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;

  int32_t Count() const { return FCount; }
  int32_t Capacite() const { return FCapacite; }
  T GetItem(int32_t AIndex) const { return FElements[AIndex]; }
  T operator[](int32_t AIndex) const { return FElements[AIndex]; }
  // The elements side by side, Count() of them, until the next change.
  const T* Elements() const { return FElements; }
  bool EnTransaction() const { return FJournal != nullptr; }
  int32_t NbTransactions() const { return FJournal ? FJournal->NbTrans() : 0; }
  const TJournalRollbackCollection* Journal() const { return FJournal; }

  void Inserer(int32_t AIndex, T AValeur) {
    if (!FElements) {
      Reallouer(CapaciteInitiale);
      AIndex = 0;
    } else if (FCount == FCapacite) {
      Reallouer(FCapacite + FCapacite / 2 + 1);
    }
    std::memmove(FElements + AIndex + 1, FElements + AIndex, sizeof(T) * static_cast<size_t>(FCount - AIndex));
    FElements[AIndex] = AValeur;
    ++FCount;
    if (FJournal) FJournal->AddOp(opDel, AIndex, VersValeur(AValeur));
  }

  T Supprimer(int32_t AIndex) {
    const T valeur = FElements[AIndex];
    std::memmove(FElements + AIndex, FElements + AIndex + 1, sizeof(T) * static_cast<size_t>(FCount - AIndex - 1));
    --FCount;
    std::memset(static_cast<void*>(FElements + FCount), 0, sizeof(T));
    if (FJournal) FJournal->AddOp(opInsert, AIndex, VersValeur(valeur));
    return valeur;
  }

  void Deplacer(int32_t ADe, int32_t AVers) {
    if (ADe == AVers) return;
    const T valeur = FElements[ADe];
    if (ADe < AVers)
      std::memmove(FElements + ADe, FElements + ADe + 1, sizeof(T) * static_cast<size_t>(AVers - ADe));
    else
      std::memmove(FElements + AVers + 1, FElements + AVers, sizeof(T) * static_cast<size_t>(ADe - AVers));
    FElements[AVers] = valeur;
    if (FJournal) FJournal->AddOp(opMove, AVers, static_cast<uint32_t>(ADe));
  }

  T Remplacer(int32_t AIndex, T AValeur) {
    const T ancienne = FElements[AIndex];
    FElements[AIndex] = AValeur;
    if (FJournal) FJournal->AddOp(opSet, AIndex, VersValeur(ancienne));
    return ancienne;
  }

  void Vider() {
    if (FJournal) {
      void* data = FElements;
      FJournal->AddRestore(FCount, FCapacite, data, 0);
      FElements = static_cast<T*>(data);
    } else {
      FCount = 0;
    }
  }

  void DebutTransaction() {
    if (!FJournal) FJournal = Creer<TJournalRollbackCollection>(TailleDonneesJournal);
    FJournal->InitNewTrans();
  }

  void Valider() {
    if (FJournal && !FJournal->ValiderNiveau()) {
      delete FJournal;
      FJournal = nullptr;
    }
  }

  void Annuler() {
    TJournalRollbackCollection* j = FJournal;
    if (!j) return;
    FJournal = nullptr;  // the undo steps record nothing
    const bool niveauxRestants = j->AnnulerNiveau([this, j](TypeOpRollback* op) {
      if (op->Genre != opRestore) {
        AppliquerOp(op->Genre, *op->PData());
        return;
      }
      int32_t count;
      void* data;
      if (!j->ReprendreBackup(op, count, data)) return;
      std::free(FElements);
      FElements = static_cast<T*>(data);
      FCount = FCapacite = count;
    });
    if (niveauxRestants)
      FJournal = j;
    else
      delete j;
  }

 protected:
  // Applies one undo record.
  virtual void AppliquerOp(TypeGenreRollback AGenre, const TypeDonneesOp& AData) = 0;

  static uint64_t VersValeur(T AValeur) {
    uint64_t v = 0;
    std::memcpy(&v, &AValeur, sizeof(T));
    return v;
  }
  static T DepuisValeur(uint64_t AValeur) {
    T v;
    std::memcpy(&v, &AValeur, sizeof(T));
    return v;
  }

  void ReplacerSansJournal(int32_t AIndex, T AValeur) { FElements[AIndex] = AValeur; }

 private:
  void Reallouer(int32_t ACapacite) {
    void* nouveau = std::realloc(FElements, sizeof(T) * static_cast<size_t>(ACapacite));
    if (!nouveau) throw std::bad_alloc();
    FElements = static_cast<T*>(nouveau);
    FCapacite = ACapacite;
  }

  int32_t FCount = 0;
  int32_t FCapacite = 0;
  T* FElements = nullptr;
  TJournalRollbackCollection* FJournal = nullptr;
};

class TCollection_Transactionnelle_Cardinal : public TCollection_Transactionnelle<uint32_t> {
 public:
  virtual void RetirerValeur(uint32_t AValeur) = 0;

 protected:
  void AppliquerOp(TypeGenreRollback AGenre, const TypeDonneesOp& AData) override;
};

// A set of Cardinal kept in ascending unsigned order, without duplicates.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
 public:
  // True and the index of the value, or False and its insertion index (0 on an empty set).
  bool Rechercher(uint32_t AValeur, int32_t& AIndex) const;
  // True when inserted; a value already present records nothing.
  bool Ajouter(uint32_t AValeur);
  bool Retirer(uint32_t AValeur);
  bool Contient(uint32_t AValeur) const {
    int32_t index;
    return Rechercher(AValeur, index);
  }
  void RetirerValeur(uint32_t AValeur) override { Retirer(AValeur); }
};
