#pragma once
// Formatters: the objects through which every value is written to a byte stream and read back. IFormatter
// gives one write and read pair per kind of value, named sections, objects under a serialisation shape, and
// the stream, text encoding and serialisation context. A reader calls the read operations in the order in
// which the writer called the write operations: nothing on a stream says which value comes next.
//
// TCustomFormateur implements what can be said through other operations (aliases, integer arrays, objects,
// classes, meta-information names, values described by their type description) and leaves the look of each
// elementary value to its derived classes. A formatter is freed by its creator, never by its last interface
// reference.

#include "Objets/MetaInfo.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <memory>

ORQ_TEXTE(CustomFormateur_RS_ErreurLectureFlux, "Erreur de lecture du flux")
ORQ_TEXTE(CustomFormateur_RS_ErreurEcritureFlux, "Erreur d'écriture dans le flux")
ORQ_TEXTE(CustomFormateur_RS_InterfaceSansMetaInfoClasse, "L'interface ne supporte pas IAvecMetaInfoClasse")
ORQ_TEXTE(CustomFormateur_RS_ClasseSansIInterface_S, "La classe %s n'implémente pas IInterface")
ORQ_TEXTE(CustomFormateur_RS_PasDInstanciateur_S, "Pas d'instanciateur pour les méta-informations de nom %s")
ORQ_TEXTE(CustomFormateur_RS_ObjetsInterfacablesSeulement,
          "On ne sait desérialiser que des objets interfaçables")
ORQ_TEXTE(MetaInfo_RS_MetaInfoIncomplete_S, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.")
ORQ_TEXTE(CustomFormateur_RS_PasUneClasse_S, "Le type %s n'est pas une classe")
ORQ_TEXTE(CustomFormateur_RS_EcritureTypeNonPrisEnCharge_SS, "%s.Write () ne sait pas écrire une donnée de type %s")
ORQ_TEXTE(CustomFormateur_RS_LectureTypeNonPrisEnCharge_SS, "%s.Read () ne sait pas lire une donnée de type %s")
// A stream names a class other than the one the reader declared.
ORQ_TEXTE(CustomFormateur_RS_ClasseInattendue_SS, "La classe %s lue dans le flux ne descend pas de %s")
// Objects nested deeper than the limit would put the reader's stack at risk.
ORQ_TEXTE(CustomFormateur_RS_ProfondeurMaximale_D,
          "Le flux contient des objets imbriqués sur plus de %d niveaux : il est refusé.")
// An exception's life belongs to the exception handling: no interface reference may hold it.
ORQ_TEXTE(CustomFormateur_RS_ExceptionCommeInterface_S,
          "L'exception %s lue dans le flux ne peut pas être tenue comme une interface.")

// The limits of what a formatter accepts from a stream, one program-wide record read by every reader.
struct TypeOptionsSerialisation {
  // Objects read inside objects (an exception's result, a description's serialisers, a parameter's object).
  int32_t ProfondeurMaxObjets = 256;
};

inline constexpr TypeOptionsSerialisation OptionsSerialisationParDefaut{};

TypeOptionsSerialisation& OptionsSerialisation();

// Named objects and interfaces that objects being read may reach (the session of a remote call…).
struct IContexteSerialisation : IInterface {
  ORQ_INTERFACE(IContexteSerialisation, IInterface, "{665A926C-FCCC-4A68-93AB-744271BB08A1}")
  // Raise "Élément introuvable" when neither this context nor a parent knows the name.
  virtual TObject* GetObjet(const QString& nom) = 0;
  // None removes the name.
  virtual void SetObjet(const QString& nom, TObject* objet) = 0;
  virtual IPtr<IInterface> GetInterface(const QString& nom) = 0;
  virtual void SetInterface(const QString& nom, IInterface* instance) = 0;
  virtual bool TryGetObjet(const QString& nom, TObject*& objet) = 0;
  virtual bool TryGetInterface(const QString& nom, IPtr<IInterface>& instance) = 0;
};

class TCustomFormatSerialisation;
// A serialisation shape, used through its class: the static instance that stands for the class.
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

// Options of the values written through their type description (one byte: ovParNom 1, ovTolerant 2).
enum TypeOptionValeur : uint8_t { ovParNom, ovTolerant };
ORQ_ENUM(TypeOptionValeur, ovParNom, ovTolerant)
using TypeOptionsValeur = EnumSet<TypeOptionValeur>;

// Writes and reads values described by their type description, for code that holds only the interface.
class TMethodesParametreesFormateur : public TObject {
  ORQ_CLASSE(TMethodesParametreesFormateur, TObject)

 public:
  virtual void EcrireValeur(const void* valeur, TypeOptionsValeur options, PTypeInfo info) = 0;
  virtual void LireValeur(void* valeur, TypeOptionsValeur options, PTypeInfo info) = 0;

  template <class T>
  void EcrireValeurTypee(const T& valeur, TypeOptionsValeur options = {}) {
    EcrireValeur(&valeur, options, TypeInfo<T>());
  }
  template <class T>
  T LireValeurTypee(TypeOptionsValeur options = {}) {
    T valeur{};
    LireValeur(&valeur, options, TypeInfo<T>());
    return valeur;
  }
};

struct IFormatter : IInterface {
  ORQ_INTERFACE(IFormatter, IInterface, "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}")
  virtual QIODevice* GetFlux() = 0;
  virtual TMethodesParametreesFormateur* GetMethodesParametrees() = 0;
  virtual QStringConverter::Encoding GetEncodage() = 0;
  virtual void SetEncodage(QStringConverter::Encoding encodage) = 0;
  virtual IPtr<IContexteSerialisation> GetContexte() = 0;
  virtual void SetContexte(IContexteSerialisation* contexte) = 0;
  virtual void EcrireBooleen(bool valeur) = 0;
  virtual bool LireBooleen() = 0;
  virtual void EcrireShortInt(int8_t valeur) = 0;
  virtual int8_t LireShortInt() = 0;
  virtual void EcrireSmallInt(int16_t valeur) = 0;
  virtual int16_t LireSmallInt() = 0;
  virtual void EcrireLongInt(int32_t valeur) = 0;
  virtual int32_t LireLongInt() = 0;
  virtual void EcrireInt64(int64_t valeur) = 0;
  virtual int64_t LireInt64() = 0;
  virtual void EcrireInteger(int32_t valeur) = 0;
  virtual int32_t LireInteger() = 0;
  virtual void EcrireByte(uint8_t valeur) = 0;
  virtual uint8_t LireByte() = 0;
  virtual void EcrireWord(uint16_t valeur) = 0;
  virtual uint16_t LireWord() = 0;
  virtual void EcrireLongWord(uint32_t valeur) = 0;
  virtual uint32_t LireLongWord() = 0;
  virtual void EcrireUInt64(uint64_t valeur) = 0;
  virtual uint64_t LireUInt64() = 0;
  virtual void EcrireCardinal(uint32_t valeur) = 0;
  virtual uint32_t LireCardinal() = 0;
  virtual void EcrireSingle(float valeur) = 0;
  virtual float LireSingle() = 0;
  virtual void EcrireDouble(double valeur) = 0;
  virtual double LireDouble() = 0;
  // estUTC: the value is already universal time; retournerUTC: the value is wanted in universal time.
  virtual void EcrireDateTime(TDateTime date, bool estUTC) = 0;
  virtual TDateTime LireDateTime(bool retournerUTC) = 0;
  virtual void EcrireChar(char16_t valeur) = 0;
  virtual char16_t LireChar() = 0;
  virtual void EcrireChaine(const QString& valeur) = 0;
  virtual QString LireChaine() = 0;
  // The same into texte, whose room may serve again when the text is its own.
  virtual void LireChaineDans(QString& texte) = 0;
  virtual void EcrireClasse(TClass classe) = 0;
  virtual TClass LireClasse() = 0;
  virtual void EcrireGUID(const TGUID& valeur) = 0;
  virtual TGUID LireGUID() = 0;
  virtual void EcrireOctets(const QByteArray& valeur) = 0;
  virtual QByteArray LireOctets() = 0;
  virtual void EcrireTableauInteger(const QList<int32_t>& valeur) = 0;
  virtual QList<int32_t> LireTableauInteger() = 0;
  virtual void EcrireTableauCardinal(const QList<uint32_t>& valeur) = 0;
  virtual QList<uint32_t> LireTableauCardinal() = 0;
  virtual void EcrireTampon(const void* tampon, int32_t taille) = 0;
  virtual void LireTampon(void* tampon, int32_t taille) = 0;
  virtual void DebutSectionEcriture(const QString& nom) = 0;
  virtual void DebutSectionLecture(const QString& nom) = 0;
  virtual void FinSectionEcriture() = 0;
  virtual void FinSectionLecture() = 0;
  // None is written as "NIL"; a null shape is TFSTout.
  virtual void EcrireInterface(IInterface* instance, TypeClasseFormatSerialisation format) = 0;
  virtual IPtr<IInterface> LireInterface(TypeClasseFormatSerialisation format) = 0;
  virtual void EcrireObjet(TObject* objet, TypeClasseFormatSerialisation format) = 0;
  // The object read, owned by the caller, or none.
  virtual TObject* LireObjet(TypeClasseFormatSerialisation format) = 0;
  virtual void ReserverCapacite(int64_t taille) = 0;
};

// The interface I read from a formatter: none is none; an object that does not answer I is refused, so that a
// forged stream never makes the caller take an object for what it is not.
template <class I>
IPtr<I> LireInterfaceDe(IFormatter* formateur, TypeClasseFormatSerialisation format);

class TCustomFormateur;

class TMethodesParametreesCustomFormateur : public TMethodesParametreesFormateur {
  ORQ_CLASSE(TMethodesParametreesCustomFormateur, TMethodesParametreesFormateur)

 public:
  explicit TMethodesParametreesCustomFormateur(TCustomFormateur* formateur) : FFormateur(formateur) {}
  void EcrireValeur(const void* valeur, TypeOptionsValeur options, PTypeInfo info) override;
  void LireValeur(void* valeur, TypeOptionsValeur options, PTypeInfo info) override;

 private:
  TCustomFormateur* FFormateur;
};

class TCustomFormateur : public TObjetInterfacable, public IFormatter {
  ORQ_INTERFACES(TCustomFormateur, TObjetInterfacable, IFormatter)

 public:
  // Without a stream the formatter writes into a memory stream of its own and frees it with itself.
  TCustomFormateur(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux);
  ~TCustomFormateur() override;

  IFormatter* CommeIFormatter() { return this; }

  QIODevice* GetFlux() override { return FFlux; }
  TMethodesParametreesFormateur* GetMethodesParametrees() override { return FMethodesParametrees.get(); }
  QStringConverter::Encoding GetEncodage() override { return FEncodage; }
  void SetEncodage(QStringConverter::Encoding encodage) override { FEncodage = encodage; }
  IPtr<IContexteSerialisation> GetContexte() override;
  void SetContexte(IContexteSerialisation* contexte) override;
  bool AvecContexte() const { return FContexte.get() != nullptr; }

  // Values described by their type description.
  virtual void Write(const void* valeur, TypeOptionsValeur options, PTypeInfo info);
  virtual void Read(void* valeur, TypeOptionsValeur options, PTypeInfo info);
  virtual void EcrireMetaInfo(IMetaInfo* metaInfo);
  virtual IPtr<IMetaInfo> LireMetaInfo();

  void EcrireInteger(int32_t valeur) override { EcrireLongInt(valeur); }
  int32_t LireInteger() override { return LireLongInt(); }
  void LireChaineDans(QString& texte) override { texte = LireChaine(); }
  void EcrireCardinal(uint32_t valeur) override { EcrireLongWord(valeur); }
  uint32_t LireCardinal() override { return LireLongWord(); }
  void EcrireClasse(TClass classe) override;
  TClass LireClasse() override;
  void EcrireTableauInteger(const QList<int32_t>& valeur) override;
  QList<int32_t> LireTableauInteger() override;
  void EcrireTableauCardinal(const QList<uint32_t>& valeur) override;
  QList<uint32_t> LireTableauCardinal() override;
  void EcrireInterface(IInterface* instance, TypeClasseFormatSerialisation format) override;
  IPtr<IInterface> LireInterface(TypeClasseFormatSerialisation format) override;
  void EcrireObjet(TObject* objet, TypeClasseFormatSerialisation format) override;
  TObject* LireObjet(TypeClasseFormatSerialisation format) override;
  void ReserverCapacite(int64_t taille) override;

 protected:
  // The bytes that remain to be read, or -1 when the stream cannot tell (a sequential device).
  virtual int64_t OctetsRestants() const;
  // Items of a count read from the stream that a reader may make room for at once: all of them when the
  // stream holds them, a few otherwise (a sequential device), the rest as their bytes arrive.
  int64_t NombreAReserver(int64_t nombre) const;
  // A count read from the stream, of items that take at least tailleMinimale bytes each: a negative count,
  // or one that the remaining bytes cannot hold, is a forged count and raises the read error.
  void VerifierNombreLu(int64_t nombre, int64_t tailleMinimale) const;
  [[noreturn]] static void LeverErreurLecture();
  [[noreturn]] static void LeverErreurEcriture();
  QByteArray EncoderTexte(const QString& texte) const;
  QString DecoderTexte(const QByteArray& octets) const;

 private:
  // The instance read and its interface; the registry's lock is held only around the lookup and creation.
  TObject* LireInstance(TypeClasseFormatSerialisation format, IPtr<IInterface>& interfaceLue);
  friend class TNiveauObjetLu;

  std::unique_ptr<TMethodesParametreesCustomFormateur> FMethodesParametrees;
  bool FLibererFlux;
  QIODevice* FFlux;
  QStringConverter::Encoding FEncodage;
  IPtr<IContexteSerialisation> FContexte;
  // Objects being read, one inside the other.
  int32_t FProfondeurObjets = 0;
};

// Declares the meta-information of the unit's interfaces; the formatters call it on their first creation,
// and the program may call it at start-up.
void DeclarerMetaInfoSerialisation();

[[noreturn]] void LeverClasseInattendue(TClass lue, TClass attendue);

// A count read from a stream, of items taking at least tailleMinimale bytes each: a negative count or one
// that the rest of the stream cannot hold raises the read error.
void VerifierNombreLuFlux(IFormatter* formateur, int64_t nombre, int64_t tailleMinimale);
[[noreturn]] void LeverErreurLectureFlux();

// Frees an object that LireObjet gave and that the caller does not keep: an object that frees itself at its last
// release drops the reference LireObjet handed over with it, any other is freed by its owner's release.
void LibererObjetLu(TObject* objet);
[[noreturn]] void LeverInterfaceInattendue(IInterface* lue, const char* nomInterface);

// Set storage checks of the values described by their type: a bit outside the element type's range in the
// first or last byte of the span.
bool EnsembleHorsEtendue(const uint8_t* octets, PTypeInfo elements);
void EffacerBitsHorsEtendue(uint8_t* octets, PTypeInfo elements);

template <class I>
IPtr<I> LireInterfaceDe(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const IPtr<IInterface> lue = formateur->LireInterface(format);
  if (!lue) return nullptr;
  IPtr<I> resultat = Supports<I>(lue);
  if (!resultat) LeverInterfaceInattendue(lue.get(), I::NomInterface);
  return resultat;
}
