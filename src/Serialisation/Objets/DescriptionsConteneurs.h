#pragma once
// Type descriptions of the value lists and sets (TypeListe<T>, TypeEnsemble<T>), carrying their default
// comparer, serialiser and text form, so that a record holding one is compared, written and shown like any
// other field:
// - compared item by item with the class comparer of the instantiation, the shorter first on a tie;
// - written as a 32-bit count then each item with its type's default serialiser (no serialiser when the item
//   type has none); read back item by item, a set keeping its order and dropping duplicates;
// - shown as "[a,b,c]", each item by its type's text form or its plain text.
// Include this header where such a description is asked for.

#include "Objets/TypeEnsemble.h"
#include "Objets/TypeListe.h"
#include "Serialisation/Parametres/SerialiseursParDefaut.h"

namespace conteneurs_detail {

// The text of one item of a container.
QString TexteElement(const void* element, PTypeInfo info);
[[noreturn]] void LeverNombreNegatif();

template <class C, class T>
struct TOperationsConteneur {
  static int32_t Comparer(const void* a, const void* b) {
    const C& ca = *static_cast<const C*>(a);
    const C& cb = *static_cast<const C*>(b);
    const int32_t n = std::min(ca.Count(), cb.Count());
    for (int32_t i = 0; i < n; ++i)
      if (const int c = C::Comparer(ca.GetItem(i), cb.GetItem(i))) return c < 0 ? -1 : 1;
    return ca.Count() < cb.Count() ? -1 : ca.Count() > cb.Count() ? 1 : 0;
  }

  static void Serialiser(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
    const TSerialiseur_ element = SerialiseurParDefaut(TypeInfo<T>(), sizeof(T));
    C& conteneur = *static_cast<C*>(contenu);
    if (mode == mSerialise) {
      formateur->EcrireInteger(conteneur.Count());
      for (int32_t i = 0; i < conteneur.Count(); ++i) {
        T valeur = conteneur.GetItem(i);
        element(mSerialise, &valeur, formateur);
      }
      return;
    }
    const int32_t nombre = formateur->LireInteger();
    if (nombre < 0) LeverNombreNegatif();
    // Built aside: a failed read leaves the container as it was.
    C lu;
    for (int32_t i = 0; i < nombre; ++i) {
      T valeur{};
      element(mDeserialise, &valeur, formateur);
      lu.Ajouter(valeur);
    }
    conteneur = lu;
  }

  static QString Texte(const void* valeur) {
    const C& conteneur = *static_cast<const C*>(valeur);
    QStringList textes;
    for (int32_t i = 0; i < conteneur.Count(); ++i) textes << TexteElement(&conteneur.GetItem(i), TypeInfo<T>());
    return u'[' + textes.join(u',') + u']';
  }
};

template <class C, class T>
class TComparerConteneur : public TComparerDecl {
  ORQ_CLASSE_DECLARATION(TComparerConteneur, TComparerDecl)
 public:
  IPtr<IComparateurNonType> GetComparateur() const override {
    return ComparateurDeFonction(&TOperationsConteneur<C, T>::Comparer);
  }
};

template <class C, class T>
class TSerializerConteneur : public TSerializerDecl {
  ORQ_CLASSE_DECLARATION(TSerializerConteneur, TSerializerDecl)
 public:
  TSerialiseur_ GetSerialiseur() const override { return &TOperationsConteneur<C, T>::Serialiser; }
};

template <class C, class T>
class TStringReprConteneur : public TStringReprDecl {
  ORQ_CLASSE_DECLARATION(TStringReprConteneur, TStringReprDecl)
 public:
  QString ToStringRepr(const void* valeur) const override { return TOperationsConteneur<C, T>::Texte(valeur); }
};

template <class C, class T>
PTypeInfo DecrireConteneur(const char* genre) {
  TTypeInfo* info = typeinfo_detail::NouvelleInfo(tkRecord, genre, sizeof(C), alignof(C));
  info->Nom = QStringLiteral("%1<%2>").arg(QString::fromLatin1(genre), TypeInfo<T>()->Nom);
  info->OperationsValeur = typeinfo_detail::OperationsValeurDe<C>();
  info->Attributs.push_back(typeinfo_detail::CreerAttribut<DefaultComparer>(TComparerConteneur<C, T>::Classe()));
  if (SerialiseurParDefaut(TypeInfo<T>(), sizeof(T)))
    info->Attributs.push_back(typeinfo_detail::CreerAttribut<DefaultSerializer>(TSerializerConteneur<C, T>::Classe()));
  info->Attributs.push_back(typeinfo_detail::CreerAttribut<DefaultStringRepr>(TStringReprConteneur<C, T>::Classe()));
  return info;
}

}  // namespace conteneurs_detail

template <class T>
  requires AvecTypeInfo<T>
PTypeInfo DecrireType(TTypeTag<TypeListe<T>>) {
  static const PTypeInfo info = conteneurs_detail::DecrireConteneur<TypeListe<T>, T>("TypeListe");
  return info;
}

template <class T>
  requires AvecTypeInfo<T>
PTypeInfo DecrireType(TTypeTag<TypeEnsemble<T>>) {
  static const PTypeInfo info = conteneurs_detail::DecrireConteneur<TypeEnsemble<T>, T>("TypeEnsemble");
  return info;
}
