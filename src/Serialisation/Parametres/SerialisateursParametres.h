#pragma once
// Parameter serialisers: one per kind of value a service method takes (plain bytes, floating values, texts,
// interfaces, objects, records field by field, dynamic, open and fixed-size arrays). Each knows the size and
// alignment that the descriptions carry, how this program holds the value in memory, how to copy and empty
// it, and how to write and read it; record and array serialisers hold descriptions of their fields or
// elements, so serialisers nest. They are serialisable objects: a description read from a stream creates
// them by name.
//
// SerialisateurDeType(info) picks the serialiser of a described type; a local record or array gets the value
// operations of its C++ type from its description, so that containers hold real C++ values.

#include "Serialisation/Services/InfoServiceInvocable.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <QList>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

ORQ_TEXTE(SerialisateursParametres_RS_TypeNonPrisEnCharge_S,
          "Le type %s ne peut pas être un paramètre d'un service invocable.")
ORQ_TEXTE(SerialisateursParametres_RS_TailleEnregistrement_S, "La taille du type enregisrement %s n'a pas la valeur attendue.")
ORQ_TEXTE(SerialisateursParametres_RS_DecalageChamp_SS, "Le décalage du champ %s.%s n'a pas la valeur attendue.")

// The largest value a received description may announce (a plain value, a record, a fixed-size array).
inline constexpr int32_t TailleMaxValeurParametre = 1 << 20;

// How an open array lies in a frame: the first element and the element count minus one.
struct TypeTableauOuvert {
  const void* PtrValeurs = nullptr;
  int64_t TailleMoinsUn = -1;
};

// An open array parameter of a service method (Delphi's "const A: array of T"): a read-only view of the
// caller's elements for the length of the call.
template <class T>
class TTableauOuvert {
 public:
  TTableauOuvert() = default;
  TTableauOuvert(const T* valeurs, int64_t nombre) : FValeur{nombre > 0 ? valeurs : nullptr, nombre - 1} {}
  TTableauOuvert(std::span<const T> valeurs) : TTableauOuvert(valeurs.data(), static_cast<int64_t>(valeurs.size())) {}
  TTableauOuvert(const QList<T>& valeurs) : TTableauOuvert(valeurs.constData(), valeurs.size()) {}
  TTableauOuvert(const std::vector<T>& valeurs) : TTableauOuvert(valeurs.data(), static_cast<int64_t>(valeurs.size())) {}
  TTableauOuvert(std::initializer_list<T> valeurs) : TTableauOuvert(valeurs.begin(), static_cast<int64_t>(valeurs.size())) {}

  int64_t size() const { return FValeur.TailleMoinsUn + 1; }
  const T* begin() const { return static_cast<const T*>(FValeur.PtrValeurs); }
  const T* end() const { return begin() + size(); }
  const T& operator[](int64_t i) const { return begin()[i]; }
  QList<T> EnListe() const { return QList<T>(begin(), end()); }

 private:
  TypeTableauOuvert FValeur;
};

struct ISerialisateurParametreInterface : IInterface {
  ORQ_INTERFACE(ISerialisateurParametreInterface, IInterface, "{19FC36D6-8795-4997-961C-42103E004649}")
  virtual TGUID GetGuidInterface() = 0;
};

// The base: a serialisable object that answers ISerialisateurParametre. Containers own one block of storage
// holding the value; records and arrays add views of their fields or element.
class TSerialisateurParametre : public TObjetSerialisable, public ISerialisateurParametre, public IFSPourTrace {
  ORQ_INTERFACES(TSerialisateurParametre, TObjetSerialisable, ISerialisateurParametre, IFSPourTrace)
  ORQ_SERIALISABLE(TSerialisateurParametre)

 public:
  TSerialisateurParametre() : TObjetSerialisable(true) {}

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  TConteneurParametre* CreerConteneurSur(const QString& nom, void* adresse) override;
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override;
  int32_t GetAlignement() override { return 8; }
  bool EstGere() override { return false; }
  bool EstFlottant() override { return false; }
  int32_t GetNombreEmplacements() override { return 1; }
  void SansEffet() override {}
  bool EstCompatible(ISerialisateurParametre* autre) override;
  bool ValeurAbsente(const void* /*adresse*/) override { return false; }
  // True when ViderValeur leaves the value as ConstruireStockage builds it: a frame kept between calls then
  // needs no rebuild of that value.
  virtual bool ValeurVideeCommeNeuve() { return false; }

  // The value operations of a local C++ type, which then rule the storage.
  void SetOperationsValeur(const TOperationsValeur* operations, int32_t tailleStockage, int32_t alignementStockage);
  int32_t GetTailleStockage() override { return FOperations ? FTailleStockage : TailleStockageParDefaut(); }
  int32_t GetAlignementStockage() override { return FOperations ? FAlignementStockage : AlignementStockageParDefaut(); }
  void ConstruireStockage(void* adresse) override;
  void DetruireStockage(void* adresse) override;
  // The trace form: the class name, then what each kind of serialiser adds (TracesServiceInvocable.cpp).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  virtual int32_t TailleStockageParDefaut() = 0;
  virtual int32_t AlignementStockageParDefaut() = 0;
  virtual void ConstruireParDefaut(void* adresse) = 0;
  virtual void DetruireParDefaut(void* /*adresse*/) {}
  // Records and arrays create their sub-containers here, over the value at the container's address.
  virtual void CreerSousConteneurs(TConteneurParametre* /*conteneur*/) {}
  virtual void LibererSousConteneurs(TConteneurParametre* /*conteneur*/) {}
  // Gives a new container its sub-containers; the container is freed when that fails.
  TConteneurParametre* AvecSousConteneurs(TConteneurParametre* conteneur);
  bool AOperationsValeur() const { return FOperations != nullptr; }
  const TOperationsValeur* OperationsValeur() const { return FOperations; }

 private:
  const TOperationsValeur* FOperations = nullptr;
  int32_t FTailleStockage = 0;
  int32_t FAlignementStockage = 1;
};

// Fixed-size plain bytes: integers, characters, enumerations, sets.
class TSerialisateurParametreRaw : public TSerialisateurParametre, public IFSSerialisationGeneriqueV1 {
  ORQ_INTERFACES(TSerialisateurParametreRaw, TSerialisateurParametre, IFSSerialisationGeneriqueV1)
  ORQ_SERIALISABLE(TSerialisateurParametreRaw)

 public:
  TSerialisateurParametreRaw() = default;
  // Taille is tailleUtile from 8 bytes up, else the power of two not below it; an alignment of -1 is the size.
  TSerialisateurParametreRaw(int32_t tailleUtile, int32_t alignement);

  int32_t TailleUtile() const { return FTailleUtile; }
  // The local type of the values (a Boolean, a set): the bytes read are brought back into its values, so that
  // a Boolean is 0 or 1 and a set holds no bit outside its enumeration. Not carried by the serialised forms.
  void SetTypeLocal(PTypeInfo info);
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  bool ValeurVideeCommeNeuve() override { return !AOperationsValeur(); }
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return FTaille; }
  int32_t GetAlignement() override { return FAlignement; }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  int32_t TailleStockageParDefaut() override { return FTaille; }
  int32_t AlignementStockageParDefaut() override;
  void ConstruireParDefaut(void* adresse) override;

 private:
  static int32_t TailleArrondie(int32_t tailleUtile);
  void NormaliserLue(uint8_t* octets) const;
  PTypeInfo FTypeLocal = nullptr;
  // What a value read needs, known once the local type is: most need nothing.
  enum class TNormalisation : uint8_t { Aucune, Booleen, Ensemble };
  TNormalisation FNormalisation = TNormalisation::Aucune;
  int32_t FTailleUtile = 0;
  int32_t FTaille = 1;
  int32_t FAlignement = 1;
};

// Single and Double: plain bytes that travel in a floating-point register.
class TSerialisateurParametreFlottant : public TSerialisateurParametreRaw {
  ORQ_CLASSE(TSerialisateurParametreFlottant, TSerialisateurParametreRaw)
  ORQ_SERIALISABLE(TSerialisateurParametreFlottant)

 public:
  TSerialisateurParametreFlottant() = default;
  TSerialisateurParametreFlottant(int32_t tailleUtile, int32_t alignement)
      : TSerialisateurParametreRaw(tailleUtile, alignement) {}
  bool EstFlottant() override { return true; }
};

class TSerialisateurParametreString : public TSerialisateurParametre {
  ORQ_CLASSE(TSerialisateurParametreString, TSerialisateurParametre)
  ORQ_SERIALISABLE(TSerialisateurParametreString)

 public:
  TSerialisateurParametreString() = default;
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  bool ValeurVideeCommeNeuve() override { return !AOperationsValeur(); }
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return 8; }
  bool EstGere() override { return true; }

 protected:
  int32_t TailleStockageParDefaut() override { return sizeof(QString); }
  int32_t AlignementStockageParDefaut() override { return alignof(QString); }
  void ConstruireParDefaut(void* adresse) override;
  void DetruireParDefaut(void* adresse) override;
};

// An interface reference of one interface type, held as IPtr<IInterface> (an IPtr<I> has the same layout).
class TSerialisateurParametreInterface : public TSerialisateurParametre, public ISerialisateurParametreInterface {
  ORQ_INTERFACES(TSerialisateurParametreInterface, TSerialisateurParametre, ISerialisateurParametreInterface)
  ORQ_SERIALISABLE(TSerialisateurParametreInterface)

 public:
  TSerialisateurParametreInterface() = default;
  explicit TSerialisateurParametreInterface(const TGUID& guid) : FGuid(guid) {}

  TGUID GetGuidInterface() override { return FGuid; }
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  bool ValeurVideeCommeNeuve() override { return !AOperationsValeur(); }
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return 8; }
  bool EstGere() override { return true; }
  bool EstCompatible(ISerialisateurParametre* autre) override;
  bool ValeurAbsente(const void* adresse) override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  int32_t TailleStockageParDefaut() override { return sizeof(IPtr<IInterface>); }
  int32_t AlignementStockageParDefaut() override { return alignof(IPtr<IInterface>); }
  void ConstruireParDefaut(void* adresse) override;
  void DetruireParDefaut(void* adresse) override;

 private:
  TGUID FGuid;
};

// An object reference, held as a pointer to the object's TObject (its first base).
class TSerialisateurParametreObject : public TSerialisateurParametre {
  ORQ_CLASSE(TSerialisateurParametreObject, TSerialisateurParametre)
  ORQ_SERIALISABLE(TSerialisateurParametreObject)

 public:
  TSerialisateurParametreObject() = default;
  // A local class: an object read from a stream must be of it.
  explicit TSerialisateurParametreObject(TClass classe) : FClasse(classe) {}

  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  bool ValeurVideeCommeNeuve() override { return !AOperationsValeur(); }
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return 8; }
  bool ValeurAbsente(const void* adresse) override;

 protected:
  int32_t TailleStockageParDefaut() override { return sizeof(TObject*); }
  int32_t AlignementStockageParDefaut() override { return alignof(TObject*); }
  void ConstruireParDefaut(void* adresse) override;

 private:
  TClass FClasse = nullptr;
};

// A record, field by field. Each field's description carries its offset in the record as the wire and the
// peers see it; this program's own offsets (its C++ layout) are kept beside them.
class TSerialisateurParametreRecord : public TSerialisateurParametre,
                                      public IFSSerialisationGeneriqueV1,
                                      public ISerialisateurAvecSousParametres {
  ORQ_INTERFACES(TSerialisateurParametreRecord, TSerialisateurParametre, IFSSerialisationGeneriqueV1,
                 ISerialisateurAvecSousParametres)
  ORQ_SERIALISABLE(TSerialisateurParametreRecord)

 public:
  TSerialisateurParametreRecord() = default;

  bool Compacte = false;
  const TypeListeInfoParametresServiceInvocable& GetSousParametres() override { return FInfoChamps; }
  int32_t AjouterChamps(int32_t nombre) { return FInfoChamps.Ajouter(nombre); }
  TInfoParametreServiceInvocable* GetChamps(int32_t indice) const { return FInfoChamps.Item(indice); }
  // The fields' offsets and the record's size and alignment; without local offsets, the storage follows the
  // natural layout of the fields' storage.
  void CalculerDispositionChamps();
  // The C++ offsets of the fields of a local record type.
  void SetOffsetsStockage(std::vector<int32_t> offsets) { FOffsetsStockage = std::move(offsets); FOffsetsLocaux = true; }
  int32_t OffsetStockage(int32_t champ) const { return FOffsetsStockage[champ]; }

  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return FTaille; }
  int32_t GetAlignement() override { return FAlignement; }
  bool EstGere() override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  int32_t TailleStockageParDefaut() override { return FTailleStockage; }
  int32_t AlignementStockageParDefaut() override { return FAlignementStockage; }
  void ConstruireParDefaut(void* adresse) override;
  void DetruireParDefaut(void* adresse) override;
  void CreerSousConteneurs(TConteneurParametre* conteneur) override;
  void LibererSousConteneurs(TConteneurParametre* conteneur) override;

 private:
  void* AdresseChamp(void* record, int32_t champ) const { return static_cast<char*>(record) + FOffsetsStockage[champ]; }
  void VerifierLue();

  TypeListeInfoParametresServiceInvocable FInfoChamps;
  int32_t FTaille = 0;
  int32_t FAlignement = 1;
  std::vector<int32_t> FOffsetsStockage;
  bool FOffsetsLocaux = false;
  int32_t FTailleStockage = 0;
  int32_t FAlignementStockage = 1;
};

// The arrays: two sub-parameters, the element ("Elements") and its position ("Elements.@Indice", 4 bytes).
// A container has two sub-containers: an element container that each element passes through, and the position.
class TSerialisateurParametreTableau : public TSerialisateurParametre,
                                       public IFSSerialisationGeneriqueV1,
                                       public ISerialisateurAvecSousParametres {
  ORQ_INTERFACES(TSerialisateurParametreTableau, TSerialisateurParametre, IFSSerialisationGeneriqueV1,
                 ISerialisateurAvecSousParametres)
  ORQ_SERIALISABLE(TSerialisateurParametreTableau)

 public:
  TSerialisateurParametreTableau();

  TInfoParametreServiceInvocable* SousParametreElements() const { return FSousParametres.Item(0); }
  TInfoParametreServiceInvocable* SousParametreIndices() const { return FSousParametres.Item(1); }
  const TypeListeInfoParametresServiceInvocable& GetSousParametres() override { return FSousParametres; }
  // Refuses an element serialiser that cannot stand for the one in place.
  void SetSerialisateurElements(const IPtr<ISerialisateurParametre>& serialisateur);

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  void CreerSousConteneurs(TConteneurParametre* conteneur) override;
  void LibererSousConteneurs(TConteneurParametre* conteneur) override;
  // Writes and reads n elements at element addresses given by position.
  template <class FAdresse>
  void EcrireElements(TConteneurParametre* conteneur, int64_t nombre, FAdresse adresse, IFormatter* formateur,
                      TypeClasseFormatSerialisation format, bool entreeSortie);
  template <class FAdresse>
  void LireElements(TConteneurParametre* conteneur, int64_t nombre, FAdresse adresse, IFormatter* formateur,
                    TypeClasseFormatSerialisation format, bool entreeSortie);
  // A count announced on the stream: negative, or more elements than four times the stream could hold, is a
  // forged count.
  void VerifierNombreAnnonce(IFormatter* formateur, int64_t nombre);
  int32_t TailleElement() { return SousParametreElements()->GetTaille(); }
  int32_t PasElement() { return SousParametreElements()->Serialisateur()->GetTailleStockage(); }
  void VerifierElementLu();

 private:
  TypeListeInfoParametresServiceInvocable FSousParametres;
};

// A dynamic array of this program (QList<T>, std::vector<T>, QByteArray), through its type description.
class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
  ORQ_CLASSE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)
  ORQ_SERIALISABLE(TSerialisateurParametreTableauDynamique)

 public:
  TSerialisateurParametreTableauDynamique() = default;
  // The local array type: its operations and its value operations.
  explicit TSerialisateurParametreTableauDynamique(PTypeInfo info);

  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return 8; }
  bool EstGere() override { return true; }

 protected:
  int32_t TailleStockageParDefaut() override;
  int32_t AlignementStockageParDefaut() override;
  void ConstruireParDefaut(void* adresse) override;

 private:
  const TOperationsTableauDynamique& Operations();
  PTypeInfo FInfo = nullptr;
};

// An open array: a TypeTableauOuvert over the caller's elements; elements read from a stream are kept by the
// container until it is released.
class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
  ORQ_CLASSE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)
  ORQ_SERIALISABLE(TSerialisateurParametreTableauOuvert)

 public:
  TSerialisateurParametreTableauOuvert() = default;

  TConteneurParametre* CreerConteneur(const QString& nom) override;
  TConteneurParametre* CreerConteneurSur(const QString& nom, void* adresse) override;
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override;
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return 16; }
  int32_t GetNombreEmplacements() override { return 2; }

 protected:
  int32_t TailleStockageParDefaut() override { return sizeof(TypeTableauOuvert); }
  int32_t AlignementStockageParDefaut() override { return alignof(TypeTableauOuvert); }
  void ConstruireParDefaut(void* adresse) override;

 private:
  class TConteneur;
  void LibererElementsLus(TConteneur* conteneur);
};

// A static array of NombreElements elements, no count on the wire.
class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
  ORQ_CLASSE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)
  ORQ_SERIALISABLE(TSerialisateurParametreTableauTailleFixe)

 public:
  TSerialisateurParametreTableauTailleFixe() = default;
  explicit TSerialisateurParametreTableauTailleFixe(int32_t nombreElements) : FNombreElements(nombreElements) {}

  int32_t NombreElements() const { return FNombreElements; }
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void ViderValeur(void* adresse, bool liberer) override;
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  int32_t GetTaille() override { return FNombreElements * TailleElement(); }
  int32_t GetAlignement() override { return SousParametreElements()->GetAlignement(); }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  int32_t TailleStockageParDefaut() override { return FNombreElements * PasElement(); }
  int32_t AlignementStockageParDefaut() override {
    return SousParametreElements()->Serialisateur()->GetAlignementStockage();
  }
  void ConstruireParDefaut(void* adresse) override;
  void DetruireParDefaut(void* adresse) override;

 private:
  void* Element(void* tableau, int64_t i) { return static_cast<char*>(tableau) + i * PasElement(); }
  int32_t FNombreElements = 0;
};

// The serialiser of a value of a described type; a type that cannot travel raises.
IPtr<ISerialisateurParametre> SerialisateurDeType(PTypeInfo info);

// Declares the serialiser classes and their interfaces in the meta-information registry, once.
void DeclarerSerialisateursParametres();
// Everything a reader of service descriptions needs declared: the descriptions' interfaces and shapes, and the
// serialisers.
void DeclarerMetaInfoServicesInvocables();
