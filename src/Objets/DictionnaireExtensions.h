#pragma once
// The service registry: interface GUID → the object that provides it. The process-wide one is bound to the
// first thread that asks for it; sessions and bases keep their own.

#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QList>

ORQ_TEXTE(DictionnaireExtensions_RS_ExtensionIntrouvable_S, "Extension non recensée %s")

// A required service that is missing: a programming or configuration error.
ORQ_EXCEPTION(EExtensionNonSupportee_GraveNePasIgnorer, Exception)

class TDictionnaireExtensions : public TObject {
  ORQ_CLASSE(TDictionnaireExtensions, TObject)

 public:
  explicit TDictionnaireExtensions(bool ordreStrictSuppressions = false);
  ~TDictionnaireExtensions() override;

  bool EstVide() const { return FExtensions.isEmpty(); }
  void Vider();

  // None is ignored; a GUID already registered raises "Doublons non autorisés" and keeps the first.
  virtual void AjouterExtension(const TGUID& guid, const IPtr<IInterface>& extension);
  virtual void AjouterExtensions(const QList<TGUID>& guids, const IPtr<IInterface>& extension);
  // Removes the reference stored under guid from every GUID under which that very reference is registered.
  virtual void SupprimerExtension(const TGUID& guid);
  virtual void SupprimerToutesLesClesDe(const IPtr<IInterface>& extension);

  bool Connait(const TGUID& guid) const { return FExtensions.contains(guid); }
  // The registered object queried for guid.
  bool TryGetNonType(const TGUID& guid, IPtr<IInterface>& extension) const;
  // Raises EExtensionNonSupportee_GraveNePasIgnorer when missing, unless autoriserNil.
  IPtr<IInterface> GetNonType(const TGUID& guid, bool autoriserNil) const;

  // Typed lookup: the service of interface I, already of that interface.
  template <class I>
  IPtr<I> Get(bool autoriserNil = false) const {
    return IPtr<I>::Adopter(static_cast<I*>(GetNonType(I::IID, autoriserNil).Detacher()));
  }

 protected:
  const QHash<TGUID, IPtr<IInterface>>& Enregistrees() const { return FExtensions; }

 private:
  QHash<TGUID, IPtr<IInterface>> FExtensions;
};

// The process-wide registry.
class TSingletonDictionnaireExtensions : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonDictionnaireExtensions)

 public:
  // Binds the registry to the calling thread on first use; another thread gets an error.
  static TDictionnaireExtensions& GetDictionnaireExtensions(bool ordreStrictSuppressions = false);
  static bool Connait(const TGUID& guid);
  static void AjouterExtension(const TGUID& guid, const IPtr<IInterface>& extension);
  static void AjouterExtensions(const QList<TGUID>& guids, const IPtr<IInterface>& extension);
  static void SupprimerExtension(const TGUID& guid);
  static void Finaliser();

  template <class I>
  static IPtr<I> Get(bool autoriserNil = false) {
    return GetDictionnaireExtensions().Get<I>(autoriserNil);
  }
};
