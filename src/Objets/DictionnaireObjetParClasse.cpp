/*
 * Maps a class to one object and lists apart the classes whose objects it owns. Vider, also run by
 * the destructor, deletes the owned ones and merely forgets the others: with A and C owned and B
 * not, C goes, then A.
 */
#include "Objets/DictionnaireObjetParClasse.h"

#include "Plateforme/Exceptions.h"

TDictionnaireObjetParClasse::TDictionnaireObjetParClasse(bool getPermissif) : FGetPermissif(getPermissif) {}

TDictionnaireObjetParClasse::~TDictionnaireObjetParClasse() { Vider(); }

void TDictionnaireObjetParClasse::EnregistrerObjet(TClass classe, TObject* objet, bool tenirObjet) {
  if (FDictionnaire.contains(classe)) LeverDoublonsNonAutorises();
  FDictionnaire.insert(classe, objet);
  if (tenirObjet) FLiberationListeClass.append(classe);
}

bool TDictionnaireObjetParClasse::TryGet_(TClass classe, TObject*& objet) const {
  const auto it = FDictionnaire.constFind(classe);
  if (it == FDictionnaire.cend()) return false;
  objet = it.value();
  return true;
}

TObject* TDictionnaireObjetParClasse::Get_(TClass classe, bool getPermissif) const {
  TObject* objet = nullptr;
  if (TryGet_(classe, objet) || FGetPermissif || getPermissif) return objet;
  throw Exception(DictionnaireObjetParClasse_RS_ClasseIntrouvable_S, {classe->ClassName()});
}

void TDictionnaireObjetParClasse::Vider() {
  // Each entry leaves both containers before its object is deleted, and the list is read afresh
  // each pass, so a destructor may call back here.
  while (!FLiberationListeClass.isEmpty()) {
    const TClass classe = FLiberationListeClass.last();
    TObject* objet = FDictionnaire.take(classe);
    FLiberationListeClass.removeLast();
    delete objet;
  }
  FDictionnaire.clear();
}
