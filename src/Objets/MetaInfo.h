#pragma once
// The meta-information registry: one entry per type that can be named on a stream, so that a reader turns a
// name back into a fresh object. Entries of interfaces and value types are declared by GUID and names; class
// entries are built from the class itself, named after it in upper case and linked to their parent's entry.
// The factories of a type (instanciators) are attached to its entry as extensions under IInstanciateur.
//
// Each lookup of the registry takes its lock; readers and writers of serialised data also hold its critical
// section (TSingletonMetaInfo::EntrerSectionCritique, or a TVerrouMetaInfo) around a run of lookups and
// creations that must see one state of the registry.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacableExtensible.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct IMetaInfoClasse;

struct IMetaInfo : IInterfaceExtensible {
  ORQ_INTERFACE(IMetaInfo, IInterfaceExtensible, "{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}")
  // The name as declared (class entries: the class name in upper case).
  virtual QString GetNom() = 0;
};

struct IMetaInfoClasse : IMetaInfo {
  ORQ_INTERFACE(IMetaInfoClasse, IMetaInfo, "{1032C9E9-1AF3-4EB9-BB34-476839E930CA}")
  virtual TClass GetClasse() = 0;
  // The entry of the parent class; none for the root class.
  virtual IPtr<IMetaInfoClasse> GetParent() = 0;
};

struct IAvecMetaInfoClasse : IInterface {
  ORQ_INTERFACE(IAvecMetaInfoClasse, IInterface, "{754F21B9-99BF-4CA4-99E3-26A933E11CAA}")
  // The class entry of the object's own class.
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

struct ICacheGuid : IInterface {
  ORQ_INTERFACE(ICacheGuid, IInterface, "{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}")
  virtual TGUID GetGuid() = 0;
  virtual void SetGuid(const TGUID& guid) = 0;
  virtual int32_t GetEntier() = 0;
  virtual void SetEntier(int32_t valeur) = 0;
};

struct IInstanciateur : IInterface {
  ORQ_INTERFACE(IInstanciateur, IInterface, "{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}")
  // A new instance, owned by the caller, or none.
  virtual TObject* CreerInstance() = 0;
  virtual IPtr<IInterface> CreerInterface() = 0;
};

class TMetaInfo : public TObjetInterfacableExtensible, public IMetaInfo, public ICacheGuid, public IAvecMetaInfoClasse {
  ORQ_INTERFACES(TMetaInfo, TObjetInterfacableExtensible, IMetaInfo, ICacheGuid, IAvecMetaInfoClasse)

 public:
  TMetaInfo(const TGUID& guid, int32_t marqueur, const QString& nom);

  QString GetNom() override { return FNom; }
  bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) override {
    return TObjetInterfacableExtensible::AjouterExtension(guid, extension);
  }
  TGUID GetGuid() override { return FGuid; }
  void SetGuid(const TGUID& guid) override { FGuid = guid; }
  int32_t GetEntier() override { return FMarqueur; }
  void SetEntier(int32_t valeur) override { FMarqueur = valeur; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;

 private:
  TGUID FGuid;
  int32_t FMarqueur;
  QString FNom;
};

class TMetaInfoClasse : public TMetaInfo, public IMetaInfoClasse {
  ORQ_INTERFACES(TMetaInfoClasse, TMetaInfo, IMetaInfoClasse)

 public:
  TMetaInfoClasse(const QString& nomMajuscules, TClass classe, const IPtr<IMetaInfoClasse>& parent);

  QString GetNom() override { return TMetaInfo::GetNom(); }
  bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) override {
    return TMetaInfo::AjouterExtension(guid, extension);
  }
  TClass GetClasse() override { return FClasse; }
  IPtr<IMetaInfoClasse> GetParent() override { return FParent; }

 private:
  TClass FClasse;
  IPtr<IMetaInfoClasse> FParent;
};

class TListeMetaInfo : public TObject {
  ORQ_CLASSE(TListeMetaInfo, TObject)

 public:
  TListeMetaInfo() = default;
  ~TListeMetaInfo() override;

  // The entry of guid, declared on the first call under nom and autresNoms; later calls return it unchanged.
  IPtr<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms = {});
  // The entry of the class, built on the first call with those of its ancestors; none for none.
  IPtr<IMetaInfoClasse> GetMetaInfoClasse(TClass classe);
  // The single entry registered under the name (any case); none when there is none or more than one.
  IPtr<IMetaInfo> GetMetaInfoParNom(const QString& nom) const;

  static QString Cle(const QString& nom) { return nom.toUpper(); }

 private:
  QHash<QString, QList<IPtr<IMetaInfo>>> FAssocStringInterface;
  QHash<TGUID, IPtr<IMetaInfo>> FAssocGuidInterface;
};

class TSingletonMetaInfo : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonMetaInfo)

 public:
  static IPtr<IMetaInfo> GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms = {});
  static IPtr<IMetaInfoClasse> GetMetaInfoClasse(TClass classe);
  static IPtr<IMetaInfo> GetMetaInfoParNom(const QString& nom);
  // The lock is recursive; entering it creates the registry when needed.
  static void EntrerSectionCritique();
  static void SortirSectionCritique();
  static void Finaliser();

 private:
  static TListeMetaInfo& Liste();
};

// Holds the registry's critical section for a scope, and leaves it when an exception passes.
class TVerrouMetaInfo {
 public:
  TVerrouMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TVerrouMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TVerrouMetaInfo(const TVerrouMetaInfo&) = delete;
  TVerrouMetaInfo& operator=(const TVerrouMetaInfo&) = delete;
};

// The base of the factories attached to entries.
class TCustomInstanciateur : public TObjetInterfacable, public IInstanciateur {
  ORQ_INTERFACES(TCustomInstanciateur, TObjetInterfacable, IInstanciateur)

 public:
  explicit TCustomInstanciateur(TClass classe) : TObjetInterfacable(TLiberation::AuDernierRelease), FClasse(classe) {}

  TClass Classe() const { return FClasse; }
  TObject* CreerInstance() override = 0;
  // The instance's IInterface; none when there is no instance, and an instance without interfaces is freed.
  IPtr<IInterface> CreerInterface() override;

 private:
  TClass FClasse;
};
