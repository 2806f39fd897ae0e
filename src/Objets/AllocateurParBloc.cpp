#include "Objets/AllocateurParBloc.h"

#include <cstdlib>

namespace {

constexpr int32_t ArrondiA8(int32_t n) { return (n + 7) & ~7; }

// The elements start right after the header, on an 8-byte boundary.
constexpr size_t TailleEntete = (sizeof(TypeBlocMemoire) + 7) & ~size_t(7);

}  // namespace

// An element is at least 8 bytes, as a free one holds the link to the next; a block holds at least one element,
// or the first Allouer would make empty blocks for ever.
TAllocateurParBloc::TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElementsInitial)
    : FTailleBloc(ArrondiA8(ATailleElement < 8 ? 8 : ATailleElement)),
      FNbElementsProchaineAlloc(ANbElementsInitial < 1 ? 1 : ANbElementsInitial) {}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

void* TAllocateurParBloc::Allouer() {
  uint8_t* element;
  if (FAddrRecyclage) {
    element = FAddrRecyclage;
    std::memcpy(&FAddrRecyclage, element, sizeof FAddrRecyclage);
  } else {
    if (FNbElemsAvantNouvelleAlloc == 0) {
      const int32_t n = FNbElementsProchaineAlloc;
      void* memoire = std::malloc(TailleEntete + static_cast<size_t>(n) * static_cast<size_t>(FTailleBloc));
      if (!memoire) throw std::bad_alloc();
      auto* bloc = static_cast<TypeBlocMemoire*>(memoire);
      bloc->Adresse = static_cast<uint8_t*>(memoire) + TailleEntete;
      bloc->NbElems = n;
      bloc->BlocPrecedent = FDernierBloc;
      FDernierBloc = bloc;
      FAddrElementLibre = bloc->Adresse;
      FNbElemsAvantNouvelleAlloc = n;
      // 3, 5, 8, 13, 20, 31…; the count stays within 32 bits.
      FNbElementsProchaineAlloc = n > (1 << 29) ? n : n + n / 2 + 1;
    }
    element = FAddrElementLibre;
    FAddrElementLibre += FTailleBloc;
    --FNbElemsAvantNouvelleAlloc;
  }
  ++FNbElemsAlloues;
  if (FOffsetOwner > 0) EcrireOwner(element, this);
  return element;
}

void TAllocateurParBloc::Liberer(void* AElement) {
  if (!AElement) return;
  if (FOffsetOwner > 0) EcrireOwner(AElement, nullptr);
  std::memcpy(AElement, &FAddrRecyclage, sizeof FAddrRecyclage);
  FAddrRecyclage = static_cast<uint8_t*>(AElement);
  --FNbElemsAlloues;
}

int32_t TAllocateurParBloc::AjouterOctetsElement(int32_t ANbOctets) {
  const int32_t ancienne = FTailleBloc;
  FTailleBloc += ArrondiA8(ANbOctets);
  return ancienne;
}

void TAllocateurParBloc::Clear() {
  while (FDernierBloc) {
    TypeBlocMemoire* bloc = FDernierBloc;
    FDernierBloc = bloc->BlocPrecedent;
    if (!FDernierBloc) FNbElementsProchaineAlloc = bloc->NbElems;  // the oldest block had the initial count
    std::free(bloc);
  }
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
  FNbElemsAvantNouvelleAlloc = 0;
  FNbElemsAlloues = 0;
}

int32_t TAllocateurParBloc::NbBlocs() const {
  int32_t n = 0;
  for (const TypeBlocMemoire* b = FDernierBloc; b; b = b->BlocPrecedent) ++n;
  return n;
}
