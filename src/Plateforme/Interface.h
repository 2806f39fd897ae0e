#pragma once
// Reference-counted interfaces. An interface is an abstract class deriving (singly) from IInterface or from
// another interface, carrying its GUID; it is declared with ORQ_INTERFACE:
//
//   struct IService : IInterface {
//     ORQ_INTERFACE(IService, IInterface, "{9F05F894-1D75-4419-9290-49726A62FAA8}")
//     virtual QString Nom() = 0;
//   };
//
// IPtr<I> holds one counted reference. Two references compare by the identity of the interface pointer, as
// interface references do: the same object seen through two interfaces gives two different pointers.

#include "Plateforme/Guid.h"

#include <cstdint>
#include <type_traits>
#include <utility>

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

struct IInterface {
  using Parent = void;
  static constexpr TGUID IID = TGUID::Litteral("{00000000-0000-0000-C000-000000000046}");
  static constexpr const char* NomInterface = "IInterface";

  // S_OK and the interface with a reference taken in *obj, or E_NOINTERFACE with *obj untouched.
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  ~IInterface() = default;
};

#define ORQ_INTERFACE(IName, IParent, Guid)                                     \
 public:                                                                        \
  using Parent = IParent;                                                       \
  static constexpr TGUID IID = TGUID::Litteral(Guid);                           \
  static constexpr const char* NomInterface = #IName;                           \
                                                                                \
 protected:                                                                     \
  ~IName() = default;                                                           \
                                                                                \
 public:

template <class T>
class IPtr {
 public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  // Takes a reference of its own on p. Explicit, so that no raw pointer becomes a counted reference unseen.
  explicit IPtr(T* p) : FP(p) {
    if (FP) FP->_AddRef();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  explicit IPtr(U* p) : IPtr(static_cast<T*>(p)) {}
  IPtr(const IPtr& autre) : IPtr(autre.FP) {}
  IPtr(IPtr&& autre) noexcept : FP(std::exchange(autre.FP, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  IPtr(const IPtr<U>& autre) : IPtr(static_cast<T*>(autre.get())) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  IPtr(IPtr<U>&& autre) noexcept : FP(static_cast<T*>(autre.Detacher())) {}
  ~IPtr() {
    if (FP) FP->_Release();
  }

  IPtr& operator=(const IPtr& autre) {
    Affecter(autre.FP);
    return *this;
  }
  IPtr& operator=(IPtr&& autre) noexcept {
    if (this != &autre) {
      T* ancien = std::exchange(FP, std::exchange(autre.FP, nullptr));
      if (ancien) ancien->_Release();
    }
    return *this;
  }
  IPtr& operator=(std::nullptr_t) {
    Affecter(nullptr);
    return *this;
  }

  // Takes over a reference already counted (an out value of QueryInterface, say).
  static IPtr Adopter(T* p) {
    IPtr r;
    r.FP = p;
    return r;
  }
  // Gives up the reference without releasing it.
  T* Detacher() { return std::exchange(FP, nullptr); }

  T* get() const { return FP; }
  T* operator->() const { return FP; }
  T& operator*() const { return *FP; }
  explicit operator bool() const { return FP != nullptr; }

  friend bool operator==(const IPtr& a, const IPtr& b) { return a.FP == b.FP; }
  friend bool operator==(const IPtr& a, std::nullptr_t) { return a.FP == nullptr; }

 private:
  void Affecter(T* p) {
    if (p) p->_AddRef();
    T* ancien = std::exchange(FP, p);
    if (ancien) ancien->_Release();
  }

  T* FP = nullptr;
};

// The interface I of an object, or none (Delphi's Supports and "as" without the error).
template <class I>
IPtr<I> Supports(IInterface* source) {
  void* p = nullptr;
  if (!source || source->QueryInterface(I::IID, &p) != S_OK) return nullptr;
  return IPtr<I>::Adopter(static_cast<I*>(p));
}

template <class I, class S>
IPtr<I> Supports(const IPtr<S>& source) {
  return Supports<I>(static_cast<IInterface*>(source.get()));
}

template <class I, class S>
bool Supports(const IPtr<S>& source, IPtr<I>& resultat) {
  resultat = Supports<I>(source);
  return resultat != nullptr;
}

// True when the two references are the same interface pointer.
template <class A, class B>
bool MemeReference(const IPtr<A>& a, const IPtr<B>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}

namespace interfaces_detail {

// The pointer for iid along the chain of parents of I, or none.
template <class I>
void* CastDansChaine(I* p, const TGUID& iid) {
  if (iid == I::IID) return p;
  if constexpr (!std::is_void_v<typename I::Parent>)
    return CastDansChaine<typename I::Parent>(static_cast<typename I::Parent*>(p), iid);
  else
    return nullptr;
}

}  // namespace interfaces_detail

// The per-class interface table: the first of Interfaces (with its parents) that answers iid, with a reference
// taken. The table is fixed at compile time by the list of the class's interfaces.
template <class Classe, class... Interfaces>
bool ChercherDansTable(Classe* objet, const TGUID& iid, void** obj) {
  void* trouve = nullptr;
  IInterface* reference = nullptr;
  auto essayer = [&]<class I>(I* interfaceObjet) {
    if (trouve) return;
    trouve = interfaces_detail::CastDansChaine<I>(interfaceObjet, iid);
    reference = interfaceObjet;
  };
  (essayer(static_cast<Interfaces*>(objet)), ...);
  if (!trouve) return false;
  reference->_AddRef();
  *obj = trouve;
  return true;
}
