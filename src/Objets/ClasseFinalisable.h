#pragma once
// Classes used only through class methods, and those whose class-level state is released in a known order.
//
// A finalisable class keeps its state in function-local raw pointers (never in objects with C++ static
// destructors), creates it on first use, registers itself in one of three finalisation lists, and releases it
// in its static Finaliser when its list runs:
//
//   class TSingletonCache : public TClasseFinalisable {
//     ORQ_CLASSE_FINALISABLE(TSingletonCache)
//    public:
//     static void Finaliser();
//   };
//   … TClasseFinalisable::Enregistrer(TSingletonCache::Classe(), cfFinalisationPrecoce);

#include "Plateforme/Objet.h"

#include <cstdint>

// Base of classes that are never instantiated: class methods and class-level state only.
class TClasseNonInstanciable {
 protected:
  TClasseNonInstanciable() = default;
};

enum TypeGenreClasseFinalisable : uint8_t {
  cfFinalisationPrecoce,  // when the application object is destroyed
  cfFinalisationTardive,  // at the very end of the process
  cfFinalisationThread    // at the end of the calling thread
};

// The class reference of a finalisable class: its name and its Finaliser.
struct TClasseFinalisableInfo {
  const char* Nom;
  void (*Finaliser)();
};
using TypeClasseFinalisable = const TClasseFinalisableInfo*;

class TClasseFinalisable : public TClasseNonInstanciable {
 public:
  // Appends the class at the end of a list; a class may stand more than once.
  static void Enregistrer(TypeClasseFinalisable classe, TypeGenreClasseFinalisable genre);
  // Early: the early list, then the calling thread's. Late: the early list, the thread's, then the late list.
  // Thread: the calling thread's list only. Each list runs newest first.
  static void FinaliserTout(TypeGenreClasseFinalisable genre);
  // Empties the three lists (early, late, the calling thread's) without running them.
  static void OublierTout();
  // Number of entries waiting in a list (the calling thread's for cfFinalisationThread).
  static int NombreEnregistres(TypeGenreClasseFinalisable genre);

  // A re-registering finaliser is served again; a run stops after this many rounds of re-registration.
  static constexpr int MaxToursReenregistrement = 100;
};

#define ORQ_CLASSE_FINALISABLE(TNom)                           \
 public:                                                       \
  static TypeClasseFinalisable Classe() {                      \
    static const TClasseFinalisableInfo classe{#TNom, &TNom::Finaliser}; \
    return &classe;                                            \
  }                                                            \
                                                               \
 private:

// Runs the late list when the program block ends (the end of the process for the holders registered there).
class TFinalisationProgramme {
 public:
  TFinalisationProgramme() = default;
  TFinalisationProgramme(const TFinalisationProgramme&) = delete;
  TFinalisationProgramme& operator=(const TFinalisationProgramme&) = delete;
  ~TFinalisationProgramme();
};

// Memory queries of the process.
class TMemory : public TClasseNonInstanciable {
 public:
  // The private bytes of the process; raises EOSError when the system does not answer.
  static uint64_t ProcessMemory();
};
