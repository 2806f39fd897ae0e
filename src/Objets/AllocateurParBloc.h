#pragma once
// Block allocators: fixed-size elements carved from large blocks and taken back on a recycling list, so that
// structures made of many small equal records (journal operations, tree nodes, articles) cost one heap
// allocation per block and are all released at once.
//
// TAllocateurParBloc hands out raw elements; TAllocateurRawObjects<T> holds instances of T in them and can run
// the destructors of the instances still alive when it is cleared.

#include "Plateforme/Objet.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// Header of one block; the block's elements follow it directly in the same allocation.
struct TypeBlocMemoire {
  uint8_t* Adresse;                // first element
  int32_t NbElems;                 // elements of the block
  TypeBlocMemoire* BlocPrecedent;  // the older block, or none
};

class TAllocateurParBloc : public TObject {
  ORQ_CLASSE(TAllocateurParBloc, TObject)
 public:
  // The element size is rounded up to a multiple of 8; no block is made before the first Allouer.
  TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElementsInitial);
  ~TAllocateurParBloc() override;
  TAllocateurParBloc(const TAllocateurParBloc&) = delete;
  TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;

  // An element, last given back first; its contents are whatever the memory held. Raises std::bad_alloc when
  // a new block cannot be made, leaving the allocator unchanged.
  void* Allouer();
  // Gives an element back to the recycling list. Giving one back twice, or one of another allocator, is the
  // caller's error and goes undetected.
  void Liberer(void* AElement);
  // Grows the elements by ANbOctets rounded up to 8 and returns the size before, which is the offset of the
  // added bytes. Only meaningful before the first Allouer.
  int32_t AjouterOctetsElement(int32_t ANbOctets);
  // Releases every block, newest first; the next block has the initial count again and Count reads 0.
  virtual void Clear();

  int32_t Count() const { return FNbElemsAlloues; }
  int32_t TailleElement() const { return FTailleBloc; }
  int32_t OffsetOwner() const { return FOffsetOwner; }
  int32_t NbElementsProchaineAlloc() const { return FNbElementsProchaineAlloc; }
  int32_t NbBlocs() const;

  // The allocator written in an element's owner slot, or none when the element is free (owner slot in use).
  static TAllocateurParBloc* Proprietaire(const void* AElement, int32_t AOffsetOwner) {
    TAllocateurParBloc* p;
    std::memcpy(&p, static_cast<const uint8_t*>(AElement) + AOffsetOwner, sizeof p);
    return p;
  }

 protected:
  // Calls f(element) for every element ever handed out (in use or recycled), newest block first, in address
  // order inside a block; the never-used tail of the newest block is skipped.
  template <class F>
  void PourChaqueElementDistribue(F&& f) {
    if (!FDernierBloc) return;
    const int32_t nbDernier = FDernierBloc->NbElems;
    FDernierBloc->NbElems -= FNbElemsAvantNouvelleAlloc;
    struct Restaurer {
      TypeBlocMemoire* b;
      int32_t n;
      ~Restaurer() { b->NbElems = n; }
    } restaurer{FDernierBloc, nbDernier};
    for (TypeBlocMemoire* b = FDernierBloc; b; b = b->BlocPrecedent)
      for (int32_t i = 0; i < b->NbElems; ++i) f(b->Adresse + static_cast<size_t>(i) * FTailleBloc);
  }

  void EcrireOwner(void* AElement, TAllocateurParBloc* AValeur) const {
    std::memcpy(static_cast<uint8_t*>(AElement) + FOffsetOwner, &AValeur, sizeof AValeur);
  }

  TypeBlocMemoire* FDernierBloc = nullptr;
  int32_t FNbElemsAlloues = 0;
  int32_t FTailleBloc;
  int32_t FOffsetOwner = 0;
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  uint8_t* FAddrRecyclage = nullptr;
  uint8_t* FAddrElementLibre = nullptr;
};

// Instances of T held in blocks. Each element is an instance zeroed then constructed; when T must be destroyed
// (ADestructeurNecessaire) or has members that need clean-up, each element gets an 8-byte owner slot past the
// instance, which tells the instances in use from the recycled elements when the allocator is cleared.
//
// An instance may give its own memory back from its destructor (through Liberer and its owner slot); the
// allocator then sees the slot cleared and does not give it back a second time.
template <class T>
class TAllocateurRawObjects : public TAllocateurParBloc {
 public:
  TAllocateurRawObjects(int32_t ATailleBlocInitial, bool ADestructeurNecessaire)
      : TAllocateurParBloc(static_cast<int32_t>(sizeof(T)), ATailleBlocInitial),
        FDestructeurNecessaire(ADestructeurNecessaire) {
    static_assert(alignof(T) <= 8, "block elements are aligned on 8 bytes");
    if ((FDestructeurNecessaire || FCleanupNecessaire) && FOffsetOwner == 0)
      FOffsetOwner = AjouterOctetsElement(8);
  }
  ~TAllocateurRawObjects() override { TAllocateurRawObjects::Clear(); }

  bool DestructeurNecessaire() const { return FDestructeurNecessaire; }
  bool CleanupNecessaire() const { return FCleanupNecessaire; }

  template <class... Arguments>
  T* AllouerObjet(Arguments&&... arguments) {
    void* element = Allouer();
    std::memset(element, 0, sizeof(T));
    try {
      return ::new (element) T(std::forward<Arguments>(arguments)...);
    } catch (...) {
      Liberer(element);
      throw;
    }
  }

  virtual void DetruireObjet(T* AObjet) {
    if (!AObjet) return;
    if (FDestructeurNecessaire || FCleanupNecessaire) {
      AObjet->~T();
      if (FOffsetOwner > 0 && !Proprietaire(AObjet, FOffsetOwner)) return;  // it gave its memory back itself
    }
    Liberer(AObjet);
  }

  // Destroys every instance still in use (recycled elements and the never-used tail are skipped).
  void DetruireTousLesObjets() {
    if (FOffsetOwner <= 0) return;
    PourChaqueElementDistribue([this](uint8_t* element) {
      if (!Proprietaire(element, FOffsetOwner)) return;
      reinterpret_cast<T*>(element)->~T();
      if (Proprietaire(element, FOffsetOwner)) Liberer(element);
    });
  }

  void Clear() override {
    if (Count() > 0 && (FDestructeurNecessaire || FCleanupNecessaire)) DetruireTousLesObjets();
    TAllocateurParBloc::Clear();
  }

 private:
  bool FDestructeurNecessaire;
  static constexpr bool FCleanupNecessaire = !std::is_trivially_destructible_v<T>;
};
