#include "Objets/ObjetInterfacable.h"

#include "Plateforme/Fautes.h"

#include <QMutex>
#include <utility>
#include <vector>

namespace {

// The blocks of objects destroyed while interface references still reached them: kept, never reused, and
// reachable, so that the references left point to memory that is still allocated.
struct BlocsConserves {
  QMutex verrou;
  std::vector<void*> blocs;
};

BlocsConserves& LesBlocsConserves() {
  static BlocsConserves* b = new BlocsConserves;
  return *b;
}

void ConserverBloc(void* bloc) {
  BlocsConserves& b = LesBlocsConserves();
  QMutexLocker verrou(&b.verrou);
  b.blocs.push_back(bloc);
}

// Set by the last destructor of an object that was still referenced: its memory must not be released.
thread_local bool tlsConserverMemoire = false;
// The class of the object being destroyed, for the messages of its last destructor (by then the object no
// longer knows its own class).
thread_local TClass tlsClasseEnDestruction = nullptr;

void SignalerErreurInterne(const TTexteUtilisateur& texte, TClass classe) {
  SignalerFaute(Exception(texte, {classe->ClassName()}));
}

}  // namespace

TObjetInterfacable::TObjetInterfacable(TLiberation liberation)
    : FLibererAuDernierRelease(liberation == TLiberation::AuDernierRelease) {}

TObjetInterfacable::TObjetInterfacable(const TObjetInterfacable& autre)
    : TObject(autre), IAvecConteneur(), FLibererAuDernierRelease(autre.LibererAuDernierRelease()) {}

TObjetInterfacable::~TObjetInterfacable() {
  FConteneur = nullptr;
  if (RefCount() != 0) {
    SignalerErreurInterne(ObjetInterfacable_RS_ObjetReference_S,
                          tlsClasseEnDestruction ? tlsClasseEnDestruction : ClassType());
    tlsConserverMemoire = true;
  }
}

void* TObjetInterfacable::operator new(std::size_t taille) { return ::operator new(taille); }

void TObjetInterfacable::operator delete(void* p) { ::operator delete(p); }

void TObjetInterfacable::operator delete(TObjetInterfacable* objet, std::destroying_delete_t) {
  // The object is still alive here: this only recognises a destruction started again from its destructors.
  if (objet->FDestructionCommencee.exchange(true, std::memory_order_acq_rel)) {
    SignalerErreurInterne(ObjetInterfacable_RS_DoubleDestruction_S, objet->ClassType());
    return;
  }
  void* bloc = dynamic_cast<void*>(objet);
  const TClass classe = objet->ClassType();
  objet->BeforeDestruction();
  tlsConserverMemoire = false;
  const TClass classeEnglobante = std::exchange(tlsClasseEnDestruction, classe);
  objet->~TObjetInterfacable();
  tlsClasseEnDestruction = classeEnglobante;
  if (std::exchange(tlsConserverMemoire, false)) {
    ConserverBloc(bloc);
    return;
  }
  ::operator delete(bloc);
}

void TObjetInterfacable::AfterConstruction() {
  FConstruit.store(true, std::memory_order_release);
  TObject::AfterConstruction();
}

void TObjetInterfacable::BeforeDestruction() { FLibererAuDernierRelease.store(false, std::memory_order_release); }

HRESULT TObjetInterfacable::QueryInterface(const TGUID& iid, void** obj) {
  if (FDeleguerQueryInterface && FConteneur) return FConteneur->QueryInterface(iid, obj);
  if (iid == IInterface::IID) {
    // One identity whatever the interface asked through.
    IInterface* identite = CommeIInterface();
    identite->_AddRef();
    *obj = identite;
    return S_OK;
  }
  return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TObjetInterfacable::ChercherInterface(const TGUID& iid, void** obj) {
  return ChercherDansTable<TObjetInterfacable, IAvecConteneur>(this, iid, obj);
}

int32_t TObjetInterfacable::AddRefObjet() {
  const int32_t compteur = FCompteur.fetch_add(1, std::memory_order_relaxed) + 1;
  if (FConteneur) return FConteneur->_AddRef();
  return compteur;
}

int32_t TObjetInterfacable::ReleaseObjet() {
  const int32_t compteur = FCompteur.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (FConteneur) return FConteneur->_Release();
  if (compteur == 0 && FLibererAuDernierRelease.load(std::memory_order_acquire) &&
      FConstruit.load(std::memory_order_acquire))
    delete this;
  return compteur;
}

IPtr<IInterface> TObjetInterfacable::GetConteneur() { return IPtr<IInterface>(FConteneur); }

void TObjetInterfacable::SetConteneur(IInterface* conteneur, bool deleguerQueryInterface) {
  if (conteneur != FConteneur) {
    const int32_t compteur = RefCount();
    if (conteneur)
      for (int32_t i = 0; i < compteur; ++i) conteneur->_AddRef();
    if (IInterface* ancien = FConteneur)
      for (int32_t i = 0; i < compteur; ++i) ancien->_Release();
    FConteneur = conteneur;
  }
  FDeleguerQueryInterface = deleguerQueryInterface;
}

void TObjetInterfacable::Liberer() {
  if (FDestructionCommencee.load(std::memory_order_acquire)) return;
  if (FConstruit.load(std::memory_order_acquire) && !FConteneur && RefCount() == 0) {
    delete this;
    return;
  }
  FLibererAuDernierRelease.store(true, std::memory_order_release);
}
