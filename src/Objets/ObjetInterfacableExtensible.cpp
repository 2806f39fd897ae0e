/*
 * Lets a host object answer interfaces through attached extensions, kept in a table keyed by GUID
 * that is created on first use. Attaching moves the extension's reference counting to the host;
 * destroying the table entry moves it back.
 */
#include "Objets/ObjetInterfacableExtensible.h"

TAccesseurInterfaceDeleguee::TAccesseurInterfaceDeleguee(IInterface* interfaceDeleguee, IAvecConteneur* extension)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FInterfaceDeleguee(interfaceDeleguee), FExtension(extension) {}

TAccesseurInterfaceDeleguee::~TAccesseurInterfaceDeleguee() {
  if (FExtension) {
    // Hands the extension's counted references back from the host; the last one may free the extension.
    const IPtr<IAvecConteneur> extension(FExtension);
    extension->SetConteneur(nullptr, false);
  }
}

// Clearing the field first makes a query arriving during the teardown find no extensions.
TObjetInterfacableExtensible::~TObjetInterfacableExtensible() { delete std::exchange(FExtensions, nullptr); }

bool TObjetInterfacableExtensible::AjouterExtension(const TGUID& guid, IAvecConteneur* extension) {
  if (!extension) return false;
  void* p = nullptr;
  // Asked before attaching, since afterwards the extension would pass the query to the host.
  if (extension->QueryInterface(guid, &p) != S_OK) return false;
  const IPtr<IInterface> interfaceDeleguee = IPtr<IInterface>::Adopter(static_cast<IInterface*>(p));
  if (!FExtensions)
    FExtensions = new QHash<TGUID, IPtr<IAccesseurInterfaceDeleguee>>;
  else if (FExtensions->contains(guid))
    return false;
  // Reached only after the duplicate test, so a refused extension keeps its own container.
  extension->SetConteneur(CommeIInterface(), true);
  FExtensions->insert(guid, IPtr<IAccesseurInterfaceDeleguee>(
                                CreerInterface<TAccesseurInterfaceDeleguee>(interfaceDeleguee.get(), extension)));
  return true;
}

bool TObjetInterfacableExtensible::ChercherInterface(const TGUID& iid, void** obj) {
  if (ChercherDansTable<TObjetInterfacableExtensible, IInterfaceExtensible>(this, iid, obj) ||
      TObjetInterfacable::ChercherInterface(iid, obj))
    return true;
  if (!FExtensions) return false;
  // The reference handed out is counted on the host as well, which keeps it alive.
  const auto it = FExtensions->constFind(iid);
  if (it == FExtensions->cend()) return false;
  *obj = it.value()->GetInterfaceDeleguee().Detacher();
  return true;
}
