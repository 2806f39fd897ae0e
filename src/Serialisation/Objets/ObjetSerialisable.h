#pragma once
// Serialisable objects: objects written to a stream and read back through a formatter, identified on the
// stream by the name of their class's registry entry (the class name in upper case). A serialisable class
// declares itself with ORQ_SERIALISABLE after its ORQ_CLASSE or ORQ_INTERFACES, writes its base's data first
// and then its own, and has a constructor taking the free-on-last-release choice (or a default one):
//
//   class TFiche : public TObjetSerialisable {
//     ORQ_CLASSE(TFiche, TObjetSerialisable)
//     ORQ_SERIALISABLE(TFiche)
//    public:
//     explicit TFiche(bool libererAuDernierRelease) : TObjetSerialisable(true) {}
//     void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
//       TObjetSerialisable::Serialiser(f, format);
//       f->EcrireChaine(FNom);
//     }
//     …
//   };
//
// The serialisation context holds the named objects and interfaces that objects being read may reach.

#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Serialisation/Formateurs/Formateur.h"

#include <QHash>
#include <type_traits>

ORQ_TEXTE(ObjetSerialisable_RS_ElementIntrouvable, "Élément introuvable")
// A class that inherits the declaration of its base would be written under its base's name.
ORQ_TEXTE(ObjetSerialisable_RS_ClasseNonDeclaree_S, "La classe %s n'est pas déclarée sérialisable")

class TObjetSerialisable;
// The virtual constructor of a serialisable class.
using TFabriqueObjetSerialisable = TObjetSerialisable* (*)(bool libererAuDernierRelease);

struct IInstanciateurObjetSerialisable : IInterface {
  ORQ_INTERFACE(IInstanciateurObjetSerialisable, IInterface, "{A664AAF8-770B-407F-A93F-BDA33DEF5137}")
  virtual TObject* CreerObjetSerialisable(bool libererAuDernierRelease) = 0;
};

class TInstanciateurObjetSerialisable : public TCustomInstanciateur, public IInstanciateurObjetSerialisable {
  ORQ_INTERFACES(TInstanciateurObjetSerialisable, TCustomInstanciateur, IInstanciateurObjetSerialisable)

 public:
  TInstanciateurObjetSerialisable(TClass classe, TFabriqueObjetSerialisable fabrique)
      : TCustomInstanciateur(classe), FFabrique(fabrique) {}
  // An instance made by the formatter is created with free-on-last-release False.
  TObject* CreerInstance() override { return CreerObjetSerialisable(false); }
  TObject* CreerObjetSerialisable(bool libererAuDernierRelease) override;

 private:
  TFabriqueObjetSerialisable FFabrique;
};

// Declares the class-level operations of a serialisable class; put it right after ORQ_CLASSE/ORQ_INTERFACES.
#define ORQ_SERIALISABLE(TNom)                                                   \
 public:                                                                         \
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {                        \
    return TObjetSerialisable::DeclarerMetaInfoClasseDe<TNom>();                 \
  }                                                                              \
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {                           \
    TObjetSerialisable::VerifierDeclaration(ClassType(), TNom::StaticClass());   \
    return DeclarerMetaInfoClasse();                                             \
  }                                                                              \
                                                                                 \
 private:

class TObjetSerialisable : public TObjetInterfacable, public IFSTout, public IAvecMetaInfoClasse {
  ORQ_INTERFACES(TObjetSerialisable, TObjetInterfacable, IFSTout, IAvecMetaInfoClasse)
  ORQ_SERIALISABLE(TObjetSerialisable)

 public:
  explicit TObjetSerialisable(TLiberation liberation) : TObjetInterfacable(liberation) {}
  // The form the factories of serialisable classes pass on (see TFabriqueObjetSerialisable).
  explicit TObjetSerialisable(bool libererAuDernierRelease)
      : TObjetSerialisable(libererAuDernierRelease ? TLiberation::AuDernierRelease : TLiberation::ParProprietaire) {}

  // The base writes and reads nothing.
  void Serialiser(IFormatter* /*formateur*/, TypeClasseFormatSerialisation /*format*/) override {}
  void Deserialiser(IFormatter* /*formateur*/, TypeClasseFormatSerialisation /*format*/) override {}

  // Attaches to the class's entry the instanciators of its instances (under IInstanciateur and
  // IInstanciateurObjetSerialisable). A family that creates its instances otherwise declares its own.
  static void DeclarerInstanciateurs(const IPtr<IMetaInfo>& metaInfo, TClass classe, TFabriqueObjetSerialisable fabrique);

  // The class's entry, declared with its instanciators on the first call.
  template <class T>
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasseDe();
  template <class T>
  static TObjetSerialisable* Fabriquer(bool libererAuDernierRelease);
  // An object whose own class did not declare itself raises, rather than travel under another name.
  static void VerifierDeclaration(TClass classeObjet, TClass classeDeclaree);
};

template <class T>
TObjetSerialisable* TObjetSerialisable::Fabriquer(bool libererAuDernierRelease) {
  if constexpr (std::is_constructible_v<T, bool>)
    return Creer<T>(libererAuDernierRelease);
  else
    return Creer<T>();
}

template <class T>
IPtr<IMetaInfoClasse> TObjetSerialisable::DeclarerMetaInfoClasseDe() {
  static_assert(std::is_base_of_v<TObjetSerialisable, T>);
  const TVerrouMetaInfo verrou;
  IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(T::StaticClass());
  if (!Supports<IInstanciateur>(metaInfo)) {
    TFabriqueObjetSerialisable fabrique = nullptr;
    if constexpr (!std::is_abstract_v<T>) fabrique = &Fabriquer<T>;
    T::DeclarerInstanciateurs(metaInfo, T::StaticClass(), fabrique);
  }
  return metaInfo;
}

// Named objects (not owned) and interfaces (counted), with a parent asked for the names it lacks. Names are
// compared exactly.
class TContexteSerialisation : public TObjetInterfacable, public IContexteSerialisation {
  ORQ_INTERFACES(TContexteSerialisation, TObjetInterfacable, IContexteSerialisation)

 public:
  explicit TContexteSerialisation(IContexteSerialisation* parent = nullptr)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FParent(parent) {}
  // The names go before the parent: what this context holds may still lean on its parent while it goes.
  ~TContexteSerialisation() override;

  TObject* GetObjet(const QString& nom) override;
  void SetObjet(const QString& nom, TObject* objet) override;
  IPtr<IInterface> GetInterface(const QString& nom) override;
  void SetInterface(const QString& nom, IInterface* instance) override;
  bool TryGetObjet(const QString& nom, TObject*& objet) override;
  bool TryGetInterface(const QString& nom, IPtr<IInterface>& instance) override;

 private:
  QHash<QString, TObject*> FObjets;
  QHash<QString, IPtr<IInterface>> FInterfaces;
  IPtr<IContexteSerialisation> FParent;
};
