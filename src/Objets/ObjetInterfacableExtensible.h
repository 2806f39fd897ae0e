#pragma once
// An interfaced object that accepts extensions: objects that answer an interface on its behalf. Once attached,
// an extension counts its references on the host and answers its queries as the host does (aggregation).

#include "Objets/ObjetInterfacable.h"

#include <QHash>

struct IAccesseurInterfaceDeleguee : IInterface {
  ORQ_INTERFACE(IAccesseurInterfaceDeleguee, IInterface, "{2C8AF4CB-1AD6-4584-BD02-679AFE2DB6FF}")
  // The delegated interface, with a reference taken.
  virtual IPtr<IInterface> GetInterfaceDeleguee() = 0;
};

struct IInterfaceExtensible : IInterface {
  ORQ_INTERFACE(IInterfaceExtensible, IInterface, "{E9500582-8844-43F5-AF12-3923B0E5892D}")
  // False when the extension does not implement guid or guid is already attached.
  virtual bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) = 0;
};

// Holds one attached extension; neither field counts a reference.
class TAccesseurInterfaceDeleguee : public TObjetInterfacable, public IAccesseurInterfaceDeleguee {
  ORQ_INTERFACES(TAccesseurInterfaceDeleguee, TObjetInterfacable, IAccesseurInterfaceDeleguee)

 public:
  TAccesseurInterfaceDeleguee(IInterface* interfaceDeleguee, IAvecConteneur* extension);
  IPtr<IInterface> GetInterfaceDeleguee() override { return IPtr<IInterface>(FInterfaceDeleguee); }

 public:
  ~TAccesseurInterfaceDeleguee() override;

 private:
  IInterface* FInterfaceDeleguee;
  IAvecConteneur* FExtension;
};

class TObjetInterfacableExtensible : public TObjetInterfacable, public IInterfaceExtensible {
  ORQ_CLASSE(TObjetInterfacableExtensible, TObjetInterfacable)
  ORQ_RELAIS_IINTERFACE

 public:
  explicit TObjetInterfacableExtensible(TLiberation liberation) : TObjetInterfacable(liberation) {}
  bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) override;

 public:
  ~TObjetInterfacableExtensible() override;
  // The host's own interfaces first, then the extension attached under iid.
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  QHash<TGUID, IPtr<IAccesseurInterfaceDeleguee>>* FExtensions = nullptr;
};
