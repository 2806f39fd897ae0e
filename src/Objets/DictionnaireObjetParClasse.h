#pragma once
// At most one object per class, found by its exact class. Owned objects are freed newest first when the
// dictionary is emptied or destroyed.

#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QList>

ORQ_TEXTE(DictionnaireObjetParClasse_RS_ClasseIntrouvable_S, "Classe non recensée %s")

class TDictionnaireObjetParClasse : public TObject {
  ORQ_CLASSE(TDictionnaireObjetParClasse, TObject)

 public:
  explicit TDictionnaireObjetParClasse(bool getPermissif);
  ~TDictionnaireObjetParClasse() override;

  // A class already registered raises "Doublons non autorisés"; the first object stays.
  void EnregistrerObjet(TClass classe, TObject* objet, bool tenirObjet);
  bool TryGet_(TClass classe, TObject*& objet) const;
  // None when absent and the dictionary or the call is permissive; "Classe non recensée %s" otherwise.
  TObject* Get_(TClass classe, bool getPermissif = false) const;
  void Vider();

  template <class T>
  T* Get(bool getPermissif = false) const {
    return static_cast<T*>(Get_(T::StaticClass(), getPermissif));
  }

 private:
  QHash<TClass, TObject*> FDictionnaire;
  QList<TClass> FLiberationListeClass;
  bool FGetPermissif;
};

// Derived form kept for the callers that name it; it adds nothing.
class TDictionnaireObjetParClasseEx : public TDictionnaireObjetParClasse {
  ORQ_CLASSE(TDictionnaireObjetParClasseEx, TDictionnaireObjetParClasse)

 public:
  using TDictionnaireObjetParClasse::TDictionnaireObjetParClasse;
};
