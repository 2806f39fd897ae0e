/*
 * Attaches object factories to a class's registry entry and keeps the named objects and interfaces
 * that a reader looks up. An instanciator wraps one factory, and the same kind of instanciator is
 * registered under two interface identifiers. In the context, the TryGet methods do the searching,
 * first locally and then up the chain of parents, and the Get methods turn a miss into an
 * exception.
 */
#include "Serialisation/Objets/ObjetSerialisable.h"

TObject* TInstanciateurObjetSerialisable::CreerObjetSerialisable(bool libererAuDernierRelease) {
  return FFabrique ? FFabrique(libererAuDernierRelease) : nullptr;
}

void TObjetSerialisable::DeclarerInstanciateurs(const IPtr<IMetaInfo>& metaInfo, TClass classe,
                                                TFabriqueObjetSerialisable fabrique) {
  // An abstract class has no factory: a stream naming it finds no instanciator.
  if (!fabrique) return;
  // Each identifier gets an instanciator of its own, both built on the same class and factory.
  for (const TGUID& guid : {IInstanciateur::IID, IInstanciateurObjetSerialisable::IID}) {
    const IPtr<IInstanciateur> instanciateur(CreerInterface<TInstanciateurObjetSerialisable>(classe, fabrique));
    void* avecConteneur = nullptr;
    instanciateur->QueryInterface(IAvecConteneur::IID, &avecConteneur);
    const auto extension = IPtr<IAvecConteneur>::Adopter(static_cast<IAvecConteneur*>(avecConteneur));
    metaInfo->AjouterExtension(guid, extension.get());
  }
}

void TObjetSerialisable::VerifierDeclaration(TClass classeObjet, TClass classeDeclaree) {
  if (classeObjet != classeDeclaree) throw Exception(ObjetSerialisable_RS_ClasseNonDeclaree_S, {classeObjet->ClassName()});
}

// ---- TContexteSerialisation ----

TContexteSerialisation::~TContexteSerialisation() {
  // Members are destroyed in reverse order of declaration, so without these explicit steps
  // FParent, declared last, would be released first.
  FObjets.clear();
  FInterfaces.clear();
  FParent = nullptr;
}

TObject* TContexteSerialisation::GetObjet(const QString& nom) {
  TObject* objet = nullptr;
  if (!TryGetObjet(nom, objet)) throw Exception(ObjetSerialisable_RS_ElementIntrouvable.Texte());
  return objet;
}

void TContexteSerialisation::SetObjet(const QString& nom, TObject* objet) {
  // A null removes the name from this context only; a later lookup then falls through to the
  // parent's entry of that name.
  if (objet)
    FObjets.insert(nom, objet);
  else
    FObjets.remove(nom);
}

IPtr<IInterface> TContexteSerialisation::GetInterface(const QString& nom) {
  IPtr<IInterface> instance;
  if (!TryGetInterface(nom, instance)) throw Exception(ObjetSerialisable_RS_ElementIntrouvable.Texte());
  return instance;
}

void TContexteSerialisation::SetInterface(const QString& nom, IInterface* instance) {
  if (instance)
    FInterfaces.insert(nom, IPtr<IInterface>(instance));
  else
    FInterfaces.remove(nom);
}

bool TContexteSerialisation::TryGetObjet(const QString& nom, TObject*& objet) {
  if (const auto it = FObjets.constFind(nom); it != FObjets.cend()) {
    objet = it.value();
    return true;
  }
  if (FParent) return FParent->TryGetObjet(nom, objet);
  // A miss along the whole chain leaves null in the output, never the caller's previous pointer.
  objet = nullptr;
  return false;
}

bool TContexteSerialisation::TryGetInterface(const QString& nom, IPtr<IInterface>& instance) {
  if (const auto it = FInterfaces.constFind(nom); it != FInterfaces.cend()) {
    instance = it.value();
    return true;
  }
  if (FParent) return FParent->TryGetInterface(nom, instance);
  instance = nullptr;
  return false;
}
