#pragma once
// Default comparers and text forms of types. Records handled generically (field tables, article-table
// indexes) need, for each field type, a comparer of two values and, optionally, a text form of its own. A type
// states its own with an attribute naming a declaration class (DefaultComparer, DefaultStringRepr); otherwise
// the registries choose a comparer from the type's kind and size. The answer is remembered per type: the size
// of the first request decides.
//
//   ORQ_RECORD(TypeDomaine, ORQ_ATTRIBUT_TYPE(DefaultComparer, TComparerDomaine::Classe()), …)
//
// The serialisers, which need a formatter, are in Serialisation/Parametres/SerialiseursParDefaut.h.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TypeInfo.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <mutex>

struct IComparateurNonType : IInterface {
  ORQ_INTERFACE(IComparateurNonType, IInterface, "{1EB112D2-0307-4DA0-83A4-08D86B787C8E}")
  // Negative, 0 or positive: the values at a and b, both of the comparer's type.
  virtual int32_t Comparer(const void* a, const void* b) = 0;
};

using TypeFoncComparaisonNonType = int32_t (*)(const void* a, const void* b);

class TComparateurNonTypeFoncComparaison : public TObjetInterfacable, public IComparateurNonType {
  ORQ_INTERFACES(TComparateurNonTypeFoncComparaison, TObjetInterfacable, IComparateurNonType)

 public:
  explicit TComparateurNonTypeFoncComparaison(TypeFoncComparaisonNonType fonction)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FFonction(fonction) {}
  int32_t Comparer(const void* a, const void* b) override { return FFonction(a, b); }
  TypeFoncComparaisonNonType Fonction() const { return FFonction; }

 private:
  TypeFoncComparaisonNonType FFonction;
};

// Sets of any size: byte by byte from the first, as unsigned values.
class TComparateurEnsemble : public TObjetInterfacable, public IComparateurNonType {
  ORQ_INTERFACES(TComparateurEnsemble, TObjetInterfacable, IComparateurNonType)

 public:
  explicit TComparateurEnsemble(int32_t taille) : TObjetInterfacable(TLiberation::AuDernierRelease), FSize(taille) {}
  int32_t Comparer(const void* a, const void* b) override;
  int32_t Size() const { return FSize; }

 private:
  int32_t FSize;
};

// The comparison functions of the default comparers; each answers -1, 0 or 1.
class TBaseComparer : public TObject {
  ORQ_CLASSE(TBaseComparer, TObject)

 public:
  static int32_t ComparerAnsiChar(const void* a, const void* b);
  static int32_t ComparerBoolean(const void* a, const void* b);
  static int32_t ComparerByte(const void* a, const void* b);
  static int32_t ComparerShortInt(const void* a, const void* b);
  static int32_t ComparerWord(const void* a, const void* b);
  static int32_t ComparerSmallInt(const void* a, const void* b);
  static int32_t ComparerChar(const void* a, const void* b);
  static int32_t ComparerCardinal(const void* a, const void* b);
  static int32_t ComparerInteger(const void* a, const void* b);
  static int32_t ComparerInt64(const void* a, const void* b);
  static int32_t ComparerUInt64(const void* a, const void* b);
  // Object references by address.
  static int32_t ComparerTObject(const void* a, const void* b);
  // Not a number on either side compares 0.
  static int32_t ComparerDate(const void* a, const void* b);
  // The total order of floating values (grade payloads included).
  static int32_t ComparerDouble(const void* a, const void* b);
  static int32_t ComparerSingle(const void* a, const void* b);
  // The user's locale ignoring case; the same string compares 0 at once.
  static int32_t ComparerTexte(const void* a, const void* b);
  static int32_t ComparerTGUID(const void* a, const void* b);
  // Byte arrays: the shorter first, then byte by byte.
  static int32_t ComparerBlob(const void* a, const void* b);
  static int32_t ComparerEnsembleDeuxOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleQuatreOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleCinqOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleSixOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleSeptOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleHuitOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleNeufOctets(const void* a, const void* b);
};

// Declaration classes are used through their class reference: the one static instance Classe() gives.
#define ORQ_CLASSE_DECLARATION(TNom, TBase) \
  ORQ_CLASSE(TNom, TBase)                   \
 public:                                    \
  static const TNom* Classe() {             \
    static const TNom* const classe = Creer<TNom>(); \
    return classe;                          \
  }                                         \
                                            \
 private:

// The comparer a type declares for itself.
class TComparerDecl : public TBaseComparer {
  ORQ_CLASSE(TComparerDecl, TBaseComparer)

 public:
  virtual IPtr<IComparateurNonType> GetComparateur() const = 0;
};
using TClassComparerDecl = const TComparerDecl*;

class DefaultComparer : public TCustomAttribute {
  ORQ_CLASSE(DefaultComparer, TCustomAttribute)

 public:
  explicit DefaultComparer(TClassComparerDecl declComparateur) : FComparateur_(declComparateur->GetComparateur()) {}
  IPtr<IComparateurNonType> Comparateur() const { return FComparateur_; }

 private:
  IPtr<IComparateurNonType> FComparateur_;
};

// The text form a type declares for itself.
class TStringReprDecl : public TObject {
  ORQ_CLASSE(TStringReprDecl, TObject)

 public:
  virtual QString ToStringRepr(const void* valeur) const = 0;
  // Reading a value back from its text: not offered unless a declaration says otherwise.
  virtual bool FromStrinRepr(const QString& /*texte*/, void* /*valeur*/) const { return false; }
};
using TClassStringReprDecl = const TStringReprDecl*;

class DefaultStringRepr : public TCustomAttribute {
  ORQ_CLASSE(DefaultStringRepr, TCustomAttribute)

 public:
  explicit DefaultStringRepr(TClassStringReprDecl declStringRepr) : FStringRepr_(declStringRepr) {}
  TClassStringReprDecl StringRepr() const { return FStringRepr_; }

 private:
  TClassStringReprDecl FStringRepr_;
};

// A process-wide dictionary from type to one kind of information, filled on demand by TInfos::CreerInfo
// (type, size) and freed by the late finalisation. An empty answer is remembered too.
template <class TInfos, class T>
class TSingletonInfosGlobales : public TClasseFinalisable {
 public:
  static T Info(PTypeInfo info, int32_t taille) {
    if (!info) return T{};
    std::lock_guard verrou(Verrou());
    QHash<PTypeInfo, T>*& dictionnaire = Dictionnaire();
    if (!dictionnaire) {
      dictionnaire = new QHash<PTypeInfo, T>;
      TInfos::Precharger(*dictionnaire);
      TClasseFinalisable::Enregistrer(TInfos::Classe(), cfFinalisationTardive);
    }
    const auto trouve = dictionnaire->constFind(info);
    if (trouve != dictionnaire->constEnd()) return trouve.value();
    T resultat = TInfos::CreerInfo(info, taille);
    dictionnaire->insert(info, resultat);
    return resultat;
  }

  static void Finaliser() {
    QHash<PTypeInfo, T>* dictionnaire;
    {
      std::lock_guard verrou(Verrou());
      dictionnaire = std::exchange(Dictionnaire(), nullptr);
    }
    delete dictionnaire;
  }

 private:
  static QHash<PTypeInfo, T>*& Dictionnaire() {
    static QHash<PTypeInfo, T>* dictionnaire = nullptr;
    return dictionnaire;
  }
  // Lives as long as the process: a finalisation may still ask.
  static std::mutex& Verrou() {
    static auto* verrou = new std::mutex;
    return *verrou;
  }
};

class TInfosGlobalesComparateurs
    : public TSingletonInfosGlobales<TInfosGlobalesComparateurs, IPtr<IComparateurNonType>> {
  ORQ_CLASSE_FINALISABLE(TInfosGlobalesComparateurs)

 public:
  using TSingletonInfosGlobales::Finaliser;
  static void Precharger(QHash<PTypeInfo, IPtr<IComparateurNonType>>& dictionnaire);
  static IPtr<IComparateurNonType> CreerInfo(PTypeInfo info, int32_t taille);
};

class TInfosGlobalesStringRepr : public TSingletonInfosGlobales<TInfosGlobalesStringRepr, TClassStringReprDecl> {
  ORQ_CLASSE_FINALISABLE(TInfosGlobalesStringRepr)

 public:
  using TSingletonInfosGlobales::Finaliser;
  static void Precharger(QHash<PTypeInfo, TClassStringReprDecl>&) {}
  static TClassStringReprDecl CreerInfo(PTypeInfo info, int32_t taille);
};

// A comparer over one comparison function.
IPtr<IComparateurNonType> ComparateurDeFonction(TypeFoncComparaisonNonType fonction);

// The type's comparer (its own, or one chosen by kind and size), or none.
IPtr<IComparateurNonType> ComparateurParDefaut(PTypeInfo info, int32_t taille);
// The type's text-form declaration class, or none.
TClassStringReprDecl StringReprParDefaut(PTypeInfo info, int32_t taille);
