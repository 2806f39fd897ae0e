#pragma once
// The root object class. Every class of the system that the code names by class (class names in messages,
// lookups by exact class, meta-information) derives from TObject and declares itself with ORQ_CLASSE, which
// gives it its class reference and its name. Objects are created with Creer<T>(…), which runs the
// after-construction step once the constructors have finished, as the run-time library does.

#include <QString>
#include <cstddef>
#include <memory>
#include <utility>

struct TClasseInfo;
using TClass = const TClasseInfo*;

// The class reference: a name and the parent class, one static instance per class.
struct TClasseInfo {
  const char* Nom;
  TClass Parent;

  QString ClassName() const { return QString::fromLatin1(Nom); }
  // True for the class itself and its descendants.
  bool HeriteDe(TClass ancetre) const {
    for (TClass c = this; c; c = c->Parent)
      if (c == ancetre) return true;
    return false;
  }
};

class TObject {
 public:
  virtual ~TObject() = default;

  static TClass StaticClass() {
    static const TClasseInfo classe{"TObject", nullptr};
    return &classe;
  }
  virtual TClass ClassType() const { return StaticClass(); }
  QString ClassName() const { return ClassType()->ClassName(); }
  bool InheritsFrom(TClass classe) const { return ClassType()->HeriteDe(classe); }

  // Called by Creer once the constructors have finished.
  virtual void AfterConstruction() {}

  static void operator delete(void* p) { ::operator delete(p); }

 protected:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  // Heap objects are made by Creer only, so that none misses its after-construction step.
  static void* operator new(std::size_t taille) { return ::operator new(taille); }

  template <class T, class... Arguments>
  friend T* Creer(Arguments&&... arguments);
};

// Frees an object whose after-construction step failed (through its virtual destructor).
void LibererObjetInacheve(TObject* objet) noexcept;

// An exception raised by the after-construction step frees the object, then goes on.
template <class T, class... Arguments>
T* Creer(Arguments&&... arguments) {
  T* objet = new T(std::forward<Arguments>(arguments)...);
  try {
    static_cast<TObject*>(objet)->AfterConstruction();
  } catch (...) {
    LibererObjetInacheve(objet);
    throw;
  }
  return objet;
}

template <class T, class... Arguments>
std::unique_ptr<T> CreerUnique(Arguments&&... arguments) {
  return std::unique_ptr<T>(Creer<T>(std::forward<Arguments>(arguments)...));
}

// Declares a class's reference and name; put it first in the class body.
#define ORQ_CLASSE(TNom, TBase)                                       \
 public:                                                              \
  static TClass StaticClass() {                                       \
    static const TClasseInfo classe{#TNom, TBase::StaticClass()};     \
    return &classe;                                                   \
  }                                                                   \
  TClass ClassType() const override { return TNom::StaticClass(); }   \
                                                                      \
 private:

// Identity casts between object references and pointer-sized slots.
template <class T>
T* TranstyperPointeur(void* p) {
  return static_cast<T*>(p);
}
inline intptr_t EntierVersObjet(int32_t valeur) { return static_cast<intptr_t>(valeur); }
inline int32_t ObjetVersEntier(intptr_t slot) { return static_cast<int32_t>(static_cast<uint32_t>(slot)); }
