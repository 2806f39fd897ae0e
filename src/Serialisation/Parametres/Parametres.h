#pragma once
// Typed parameters: named serialisable values of one basic type, created again on the reading side from the
// entry name the stream carries. Each member keeps its value and leaves its release, writing, reading and
// entry to the methods class of its basic type.
//
// Serialised form: the name, the release flag, then the value as the basic type writes it. The elements shape
// (IFSElements) writes the value alone; the trace shape (IFSPourTrace) the entries "Nom", "LibererValeur" and
// "Valeur".
//
// Declaring a member's class links, in the meta-information registry, the class's entry to the entry of its
// value type (IAvecMetaInfoTypeDonnee) and back (IAvecClasseParametre), so that other code finds the typed
// parameter that wraps a basic type.
//
// The release flag read from a stream is kept and given back, but never decides what the reader frees: the
// values of the basic types own nothing that a flag could hand over.

#include "Serialisation/Formateurs/FSElements.h"
#include "Serialisation/Formateurs/FormatPourTrace.h"
#include "Serialisation/Parametres/MethodesBooleen.h"
#include "Serialisation/Parametres/MethodesByte.h"
#include "Serialisation/Parametres/MethodesBytes.h"
#include "Serialisation/Parametres/MethodesCardinal.h"
#include "Serialisation/Parametres/MethodesDateTime.h"
#include "Serialisation/Parametres/MethodesDomaine.h"
#include "Serialisation/Parametres/MethodesDouble.h"
#include "Serialisation/Parametres/MethodesInt64.h"
#include "Serialisation/Parametres/MethodesInteger.h"
#include "Serialisation/Parametres/MethodesIntegerDynArray.h"
#include "Serialisation/Parametres/MethodesString.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <type_traits>

struct ICustomParametre : IInterface {
  ORQ_INTERFACE(ICustomParametre, IInterface, "{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}")
  virtual QString GetNom() = 0;
  virtual void SetNom(const QString& nom) = 0;
  virtual bool GetLibererValeur() = 0;
  virtual void SetLibererValeur(bool liberer) = 0;
  // Copies the name, the flag and the value; a source of another kind raises the invalid-cast error.
  virtual void Affecter(ICustomParametre* source) = 0;
};

// On the entry of a typed-parameter class: the entry of its value type (counted).
struct IAvecMetaInfoTypeDonnee : IInterface {
  ORQ_INTERFACE(IAvecMetaInfoTypeDonnee, IInterface, "{562E19EB-E9DE-4043-8C4C-C79148289B61}")
  virtual IPtr<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(const IPtr<IMetaInfo>& metaInfo) = 0;
};

// On the entry of a value type: the entry of the typed-parameter class that wraps it (not counted).
struct IAvecClasseParametre : IInterface {
  ORQ_INTERFACE(IAvecClasseParametre, IInterface, "{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}")
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasseParametre() = 0;
  virtual void SetMetaInfoClasseParametre(IMetaInfoClasse* metaInfo) = 0;
  // Another class offered for the same value type: the first one declared stays.
  virtual void ProposerClasseParametre(TClass classe) = 0;
};

class TAvecMetaInfoTypeDonnee : public TObjetInterfacable, public IAvecMetaInfoTypeDonnee {
  ORQ_INTERFACES(TAvecMetaInfoTypeDonnee, TObjetInterfacable, IAvecMetaInfoTypeDonnee)

 public:
  explicit TAvecMetaInfoTypeDonnee(const IPtr<IMetaInfo>& metaInfo)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FMetaInfo(metaInfo) {}
  // Clears the value type's link back to the class.
  ~TAvecMetaInfoTypeDonnee() override;
  IPtr<IMetaInfo> GetMetaInfoTypeDonnee() override { return FMetaInfo; }
  void SetMetaInfoTypeDonnee(const IPtr<IMetaInfo>& metaInfo) override { FMetaInfo = metaInfo; }

 private:
  IPtr<IMetaInfo> FMetaInfo;
};

class TAvecClasseParametre : public TObjetInterfacable, public IAvecClasseParametre {
  ORQ_INTERFACES(TAvecClasseParametre, TObjetInterfacable, IAvecClasseParametre)

 public:
  explicit TAvecClasseParametre(IMetaInfoClasse* metaInfo)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FMetaInfo(metaInfo) {}
  ~TAvecClasseParametre() override { FMetaInfo = nullptr; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasseParametre() override { return IPtr<IMetaInfoClasse>(FMetaInfo); }
  void SetMetaInfoClasseParametre(IMetaInfoClasse* metaInfo) override { FMetaInfo = metaInfo; }
  void ProposerClasseParametre(TClass) override {}

 private:
  IMetaInfoClasse* FMetaInfo;
};

class TCustomParametre : public TObjetSerialisable, public ICustomParametre, public IFSElements, public IFSPourTrace {
  ORQ_INTERFACES(TCustomParametre, TObjetSerialisable, ICustomParametre, IFSElements, IFSPourTrace)
  ORQ_SERIALISABLE(TCustomParametre)

 public:
  explicit TCustomParametre(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}

  QString GetNom() override { return FNom; }
  void SetNom(const QString& nom) override { FNom = nom; }
  bool GetLibererValeur() override { return FLibererValeur; }
  void SetLibererValeur(bool liberer) override { FLibererValeur = liberer; }
  void Affecter(ICustomParametre* source) override;

  // The value alone.
  virtual void SerialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    SerialiserValeur(formateur, format);
  }
  void DeserialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    DeserialiserValeur(formateur, format);
  }
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The class's entry with its links to the value type's entry, and the entry of its interface.
  static IPtr<IMetaInfoClasse> DeclarerClasseParametre(TClass classe, const IPtr<IMetaInfoClasse>& metaInfo,
                                                       const IPtr<IMetaInfo>& metaInfoTypeValeur,
                                                       const TGUID& iidInterface, const char* nomInterface);

 protected:
  QString FNom;
  bool FLibererValeur = false;
  // True once the value comes from a stream: the flag then read never decides a release.
  bool FValeurLue = false;
  bool LibererALaRelease() const { return FLibererValeur && !FValeurLue; }
};

// A member: the value of TMethodes's type and the member's own interface IParametre.
template <class IParametre, class TMethodes>
class TParametreValeur : public TCustomParametre, public IParametre {
 public:
  using TypeValeur = std::remove_cvref_t<decltype(TMethodes::Deserialiser(nullptr, nullptr))>;
  using Methodes = TMethodes;

  explicit TParametreValeur(bool libererAuDernierRelease) : TCustomParametre(libererAuDernierRelease) {}
  ~TParametreValeur() override { TMethodes::Vider(FValeur, LibererALaRelease()); }

  QString GetNom() override { return TCustomParametre::GetNom(); }
  void SetNom(const QString& nom) override { TCustomParametre::SetNom(nom); }
  bool GetLibererValeur() override { return TCustomParametre::GetLibererValeur(); }
  void SetLibererValeur(bool liberer) override { TCustomParametre::SetLibererValeur(liberer); }
  void Affecter(ICustomParametre* source) override {
    const IPtr<IParametre> typee = Supports<IParametre>(static_cast<IInterface*>(source));
    if (!typee) throw EInvalidCast();
    TCustomParametre::Affecter(source);
    SetValeur(typee->GetValeur());
  }

  TypeValeur GetValeur() override { return FValeur; }
  void SetValeur(const TypeValeur& valeur) override {
    TMethodes::Vider(FValeur, LibererALaRelease());
    FValeurLue = false;
    FValeur = valeur;
  }

  void SerialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TMethodes::Serialiser(FValeur, formateur, format);
  }
  void DeserialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    // Read aside first: a failed read leaves the value as it was.
    TypeValeur lue = TMethodes::Deserialiser(formateur, format);
    TMethodes::Vider(FValeur, LibererALaRelease());
    FValeur = std::move(lue);
    FValeurLue = true;
  }

 protected:
  TypeValeur FValeur{};
};

// Declares a member's interface (GUID, GetValeur, SetValeur) and its class.
#define ORQ_PARAMETRE_TYPE(TNom, INom, Guid, TMethodes)                                                       \
  struct INom : ICustomParametre {                                                                            \
    ORQ_INTERFACE(INom, ICustomParametre, Guid)                                                               \
    using TypeValeur = std::remove_cvref_t<decltype(TMethodes::Deserialiser(nullptr, nullptr))>;              \
    virtual TypeValeur GetValeur() = 0;                                                                       \
    virtual void SetValeur(const TypeValeur& valeur) = 0;                                                     \
  };                                                                                                          \
  class TNom : public TParametreValeur<INom, TMethodes> {                                                     \
    using TBaseParametre = TParametreValeur<INom, TMethodes>;                                                 \
    ORQ_INTERFACES(TNom, TBaseParametre, INom)                                                                \
                                                                                                              \
   public:                                                                                                    \
    explicit TNom(bool libererAuDernierRelease = true) : TBaseParametre(libererAuDernierRelease) {}          \
    static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {                                                   \
      return TCustomParametre::DeclarerClasseParametre(TNom::StaticClass(),                                   \
                                                       TObjetSerialisable::DeclarerMetaInfoClasseDe<TNom>(),  \
                                                       TMethodes::DeclarerMetaInfo(), INom::IID, #INom);      \
    }                                                                                                         \
    IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {                                                      \
      TObjetSerialisable::VerifierDeclaration(ClassType(), TNom::StaticClass());                              \
      return DeclarerMetaInfoClasse();                                                                        \
    }                                                                                                         \
  };

ORQ_PARAMETRE_TYPE(TParametreBooleen, IParametreBooleen, "{BB724B66-4DB2-412F-97E0-C83D40888493}", TMethodesBooleen)
ORQ_PARAMETRE_TYPE(TParametreByte, IParametreByte, "{E4119604-CC4E-43F0-B233-9416EAFD138F}", TMethodesByte)
ORQ_PARAMETRE_TYPE(TParametreBytes, IParametreBytes, "{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}", TMethodesBytes)
ORQ_PARAMETRE_TYPE(TParametreCardinal, IParametreCardinal, "{3876637E-0BD0-4A5F-89D1-E4C5525CB419}", TMethodesCardinal)
ORQ_PARAMETRE_TYPE(TParametreDateTime, IParametreDateTime, "{4BE75FF8-C12C-42F6-83D8-71A45509477F}", TMethodesDateTime)
ORQ_PARAMETRE_TYPE(TParametreDomaine, IParametreDomaine, "{742F9B42-144F-47D7-BAAB-1C2BE4046756}", TMethodesDomaine_)
ORQ_PARAMETRE_TYPE(TParametreDouble, IParametreDouble, "{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}", TMethodesDouble)
ORQ_PARAMETRE_TYPE(TParametreInt64, IParametreInt64, "{5B2A8738-BB69-4192-A5CF-2179D99F5F71}", TMethodesInt64)
ORQ_PARAMETRE_TYPE(TParametreInteger, IParametreInteger, "{F90C7656-A512-40A2-928E-3ECD57D22DBF}", TMethodesInteger)
ORQ_PARAMETRE_TYPE(TParametreIntegerDynArray, IParametreIntegerDynArray, "{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}",
                   TMethodesIntegerDynArray)
ORQ_PARAMETRE_TYPE(TParametreString, IParametreString, "{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}", TMethodesString)

// Interfaces of the array instanciators, known to the registry by name and GUID only.
inline constexpr TGUID IID_IInstanciateurArray = TGUID::Litteral("{B9AD983F-083C-4B52-9A4A-45B3A69D1595}");
inline constexpr TGUID IID_IAvecMetaInfoTypeElements = TGUID::Litteral("{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}");
inline constexpr TGUID IID_IAvecClasseArray = TGUID::Litteral("{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}");

// Declares the typed-parameter classes and the interfaces of this unit (once); readers of streams that may
// carry typed parameters call it at start-up.
void DeclarerMetaInfoParametres();
