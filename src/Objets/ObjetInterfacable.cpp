#include "Objets/ObjetInterfacable.h"

#include "Plateforme/Fautes.h"

#include <QMutex>
#include <atomic>
#include <utility>
#include <unordered_map>

namespace {

// Objects whose memory was kept because interface references still reached them when they were destroyed:
// a second destruction of one of them is recognised instead of touching freed memory.
struct Zombies {
  QMutex verrou;
  std::unordered_map<const void*, TClass> objets;
  std::atomic<bool> nonVide{false};
};

Zombies& LesZombies() {
  static Zombies* z = new Zombies;
  return *z;
}

TClass ClasseZombie(const void* objet) {
  Zombies& z = LesZombies();
  if (!z.nonVide.load(std::memory_order_acquire)) return nullptr;
  QMutexLocker verrou(&z.verrou);
  auto it = z.objets.find(objet);
  return it == z.objets.end() ? nullptr : it->second;
}

void AjouterZombie(const void* objet, TClass classe) {
  Zombies& z = LesZombies();
  QMutexLocker verrou(&z.verrou);
  z.objets.emplace(objet, classe);
  z.nonVide.store(true, std::memory_order_release);
}

// Stands in the kept memory of an object destroyed while referenced: a later delete of it, whatever the static
// type it goes through, reaches a live vtable and is recognised as a second destruction.
class TObjetDetruit final : public TObjetInterfacable {
 public:
  TObjetDetruit() : TObjetInterfacable(TLiberation::ParProprietaire) {}
};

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

TObjetInterfacable::~TObjetInterfacable() {
  FConteneur = nullptr;
  if (FCompteur != 0) {
    SignalerErreurInterne(ObjetInterfacable_RS_ObjetReference_S,
                          tlsClasseEnDestruction ? tlsClasseEnDestruction : ClassType());
    tlsConserverMemoire = true;
  }
}

void TObjetInterfacable::operator delete(TObjetInterfacable* objet, std::destroying_delete_t) {
  if (TClass classe = ClasseZombie(objet)) {
    SignalerErreurInterne(ObjetInterfacable_RS_DoubleDestruction_S, classe);
    return;
  }
  if (objet->FDestructionCommencee) {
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
  if (tlsConserverMemoire) {
    tlsConserverMemoire = false;
    AjouterZombie(objet, classe);
    ::new (static_cast<void*>(objet)) TObjetDetruit;
    return;
  }
  ::operator delete(bloc);
}

void TObjetInterfacable::AfterConstruction() {
  FConstruit = true;
  TObject::AfterConstruction();
}

void TObjetInterfacable::BeforeDestruction() {
  TObject::BeforeDestruction();
  FDestructionCommencee = true;
  FLibererAuDernierRelease = false;
}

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
  ++FCompteur;
  if (FConteneur) return FConteneur->_AddRef();
  return FCompteur;
}

int32_t TObjetInterfacable::ReleaseObjet() {
  --FCompteur;
  if (FConteneur) return FConteneur->_Release();
  const int32_t compteur = FCompteur;
  if (compteur == 0 && FLibererAuDernierRelease && FConstruit) delete this;
  return compteur;
}

IPtr<IInterface> TObjetInterfacable::GetConteneur() { return IPtr<IInterface>(FConteneur); }

void TObjetInterfacable::SetConteneur(IInterface* conteneur, bool deleguerQueryInterface) {
  if (conteneur != FConteneur) {
    if (conteneur)
      for (int32_t i = 0; i < FCompteur; ++i) conteneur->_AddRef();
    if (IInterface* ancien = FConteneur)
      for (int32_t i = 0; i < FCompteur; ++i) ancien->_Release();
    FConteneur = conteneur;
  }
  FDeleguerQueryInterface = deleguerQueryInterface;
}

void TObjetInterfacable::Liberer() {
  if (FDestructionCommencee) return;
  if (FConstruit && !FConteneur && FCompteur == 0) {
    delete this;
    return;
  }
  FLibererAuDernierRelease = true;
}
