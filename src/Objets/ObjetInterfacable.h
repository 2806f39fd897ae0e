#pragma once
// TObjetInterfacable: the base of the objects reached through reference-counted interfaces.
//
// The choice made at construction says whether the object frees itself at its last release or is freed by an
// owner. An optional container (COM aggregation) takes over its reference counting and, on request, its
// interface queries. The count is atomic: objects handed out process-wide are released from other threads.
// Destroying an object that interface references still reach is reported to the fault handler as an internal
// error and its memory is kept, so that those references do not reach freed memory; a destruction that starts
// again while the object is being destroyed is reported too. Deleting an object twice is left to
// AddressSanitizer: nothing here reads the memory of a freed object.
//
// A class that adds interfaces lists them with ORQ_INTERFACES, which builds its interface table:
//
//   class TService : public TObjetInterfacable, public IService {
//     ORQ_INTERFACES(TService, TObjetInterfacable, IService)
//    public:
//     TService() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
//     …
//   };
//   IPtr<TService> s = CreerInterface<TService>();

#include "Plateforme/Interface.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <atomic>
#include <new>
#include <utility>

ORQ_TEXTE(ObjetInterfacable_RS_DoubleDestruction_S, "Erreur interne : double destruction d'un objet de classe %s.")
ORQ_TEXTE(ObjetInterfacable_RS_ObjetReference_S,
          "Erreur interne : tentative de destruction d'un objet de classe %s référencé comme interface.")

struct IAvecConteneur : IInterface {
  ORQ_INTERFACE(IAvecConteneur, IInterface, "{9F05F894-1D75-4419-9290-49726A62FAA8}")
  // The container, with a reference taken, or none.
  virtual IPtr<IInterface> GetConteneur() = 0;
  // Moves the object's counted references from the old container to the new one.
  virtual void SetConteneur(IInterface* conteneur, bool deleguerQueryInterface) = 0;
};

// Who frees an interfaced object: the object itself at its last release, or an owner through Liberer.
enum class TLiberation { AuDernierRelease, ParProprietaire };

class TObjetInterfacable : public TObject, public IAvecConteneur {
  ORQ_CLASSE(TObjetInterfacable, TObject)

 public:
  explicit TObjetInterfacable(TLiberation liberation);
  // A copy is a new object: it has no references, no container, and is not yet constructed.
  TObjetInterfacable(const TObjetInterfacable& autre);
  // Assignment copies the data of the classes above, never the count, the container or the flags.
  TObjetInterfacable& operator=(const TObjetInterfacable&) { return *this; }

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return AddRefObjet(); }
  int32_t _Release() override { return ReleaseObjet(); }

  IPtr<IInterface> GetConteneur() override;
  void SetConteneur(IInterface* conteneur, bool deleguerQueryInterface) override;

  // Release by an owner: frees the object now when nothing references it, otherwise at its last release.
  void Liberer();

  int32_t RefCount() const { return FCompteur.load(std::memory_order_acquire); }
  bool LibererAuDernierRelease() const { return FLibererAuDernierRelease.load(std::memory_order_acquire); }
  // The object seen as IInterface (its first interface).
  IInterface* CommeIInterface() { return static_cast<IAvecConteneur*>(this); }

  // Destruction checks the two lifetime faults before and after the destructors run.
  static void operator delete(TObjetInterfacable* objet, std::destroying_delete_t);
  // Frees the memory of an object whose constructor failed.
  static void operator delete(void* p);

 protected:
  // Out of line, as the two deletes: the compiler then pairs the class's own allocation with the class's own
  // release, instead of the global allocation it would see through an inlined body.
  static void* operator new(std::size_t taille);
  template <class T, class... Arguments>
  friend T* Creer(Arguments&&... arguments);

 public:
  ~TObjetInterfacable() override;

 protected:
  // The interfaces the object answers for itself, with a reference taken.
  virtual bool ChercherInterface(const TGUID& iid, void** obj);
  // The reference counting that the interface methods call; a subclass may change it.
  virtual int32_t AddRefObjet();
  virtual int32_t ReleaseObjet();

  void AfterConstruction() override;
  // Called by the destruction before the destructors run (the objects of this family only).
  virtual void BeforeDestruction();

 private:
  std::atomic<int32_t> FCompteur{0};
  IInterface* FConteneur = nullptr;  // not counted
  bool FDeleguerQueryInterface = false;
  std::atomic<bool> FLibererAuDernierRelease;
  std::atomic<bool> FConstruit{false};
  std::atomic<bool> FDestructionCommencee{false};
};

// The IInterface methods of a class that adds interfaces: one implementation serves every interface it lists.
#define ORQ_RELAIS_IINTERFACE                                                                \
 public:                                                                                     \
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {                            \
    return TObjetInterfacable::QueryInterface(iid, obj);                                     \
  }                                                                                          \
  int32_t _AddRef() override { return this->AddRefObjet(); }                                 \
  int32_t _Release() override { return this->ReleaseObjet(); }                               \
                                                                                             \
 private:

// Declares the class (as ORQ_CLASSE) and the interfaces it adds to those of its base; put it first in the class.
// Its own interfaces are searched before its base's.
#define ORQ_INTERFACES(TNom, TBase, ...)                                                     \
  ORQ_CLASSE(TNom, TBase)                                                                    \
  ORQ_RELAIS_IINTERFACE                                                                      \
 protected:                                                                                  \
  bool ChercherInterface(const TGUID& iid, void** obj) override {                            \
    return ChercherDansTable<TNom, __VA_ARGS__>(this, iid, obj) || TBase::ChercherInterface(iid, obj); \
  }                                                                                          \
                                                                                             \
 private:

// Creates an object that frees itself at its last release and hands it over already counted, so that no fresh
// object with a count of 0 travels as a raw pointer.
template <class T, class... Arguments>
IPtr<T> CreerInterface(Arguments&&... arguments) {
  return IPtr<T>(Creer<T>(std::forward<Arguments>(arguments)...));
}
