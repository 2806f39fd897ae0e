#pragma once
// Descriptions of invocable services: a service (GUID, name, security mask, methods numbered by position,
// 0 to 2 standing for the IInterface methods), its methods and their parameters (name, declared and effective
// modes, serialiser). The layout of each method's call frame (Offset of every parameter, TaillePile,
// OffsetInterface, MasqueSse) is computed as data: the serialised forms carry it and peers compare it, but no
// machine frame is built from it. In this program a call frame is the array of the addresses of the values,
// in parameter order (the result first for a function).
//
// The containers of a call's values are in ConteneurParametre.h, the walks of a call in AppelMethode.h.
//
// Descriptions of local interfaces are built from their type description (ServiceInvocable.h); a description
// read from a stream is only ever compared with the local one (VerifierDescriptionRecue).

#include "Serialisation/Formateurs/FormatPourTrace.h"
#include "Serialisation/Parametres/ConteneurParametre.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Serialisation/Formateurs/Formateur.h"
#include "Plateforme/EnumSet.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

ORQ_TEXTE(InfoServiceInvocable_RS_SerialisateursIncompatibles, "Les types sérialisateurs de paramètres sont incompatibles.")
ORQ_TEXTE(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS,
          "Le numéro de méthode %d n'existe pas dans le service %s.")
ORQ_TEXTE(InfoServiceInvocable_RS_DescriptionInvalide_SD,
          "La description de service reçue n'est pas valide : %s vaut %d.")
ORQ_TEXTE(InfoServiceInvocable_RS_DescriptionDifferente_SS,
          "La description reçue du service %s ne correspond pas à sa description locale (%s).")
ORQ_TEXTE(InfoServiceInvocable_RS_EntreeSortieDesaccordee_S,
          "Le paramètre entrant-sortant %s est vide d'un côté de l'appel et non de l'autre : l'appel est refusé.")
ORQ_TEXTE(InfoServiceInvocable_RS_CheminCouplageInvalide, "Un couplage de paramètres désigne un paramètre qui n'existe pas.")
ORQ_TEXTE(InfoServiceInvocable_RS_TypeSansStockageLocal_S,
          "Le sérialisateur %s ne connaît pas le type local de ses valeurs.")

enum TypeModeParametre : uint8_t { mpEntrant, mpSortant, mpParReference, mpRegles32En64 };
ORQ_ENUM(TypeModeParametre, mpEntrant, mpSortant, mpParReference, mpRegles32En64)
using TypeModesParametre = EnumSet<TypeModeParametre>;
inline uint8_t OctetModes(TypeModesParametre modes) { return modes.Octets()[0]; }
TypeModesParametre ModesDepuisOctet(uint8_t octet);

// The V1 shapes: the older layout that some peers expect.
struct IFSSerialisationGeneriqueV1 : IInterface {
  ORQ_INTERFACE(IFSSerialisationGeneriqueV1, IInterface, "{A6E66493-A0F3-40A1-B608-D3DE6A9E895D}")
  virtual void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

struct IFSSerialisationGeneriqueV1SousParametre : IInterface {
  ORQ_INTERFACE(IFSSerialisationGeneriqueV1SousParametre, IInterface, "{F18F7CF8-43DF-40B9-A7EB-CBDA817A9AE6}")
  virtual void SerialiserV1SousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserV1SousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

class TFSSerialisationGeneriqueV1 : public TFSTout {
  ORQ_FORMAT_SERIALISATION(TFSSerialisationGeneriqueV1, TFSTout)

 public:
  TFSSerialisationGeneriqueV1() = default;
  void Serialiser(IInterface* instance, IFormatter* formateur) const override;
  void Deserialiser(IInterface* instance, IFormatter* formateur) const override;
};

class TFSSerialisationGeneriqueV1SousParametre : public TFSSerialisationGeneriqueV1 {
  ORQ_FORMAT_SERIALISATION(TFSSerialisationGeneriqueV1SousParametre, TFSSerialisationGeneriqueV1)

 public:
  TFSSerialisationGeneriqueV1SousParametre() = default;
  void Serialiser(IInterface* instance, IFormatter* formateur) const override;
  void Deserialiser(IInterface* instance, IFormatter* formateur) const override;
};

// True when the shape is one of the V1 shapes.
bool EstFormatV1(TypeClasseFormatSerialisation format);

class TInfoParametreServiceInvocable : public TObjetInterfacable,
                                       public IFSTout,
                                       public IFSSerialisationGeneriqueV1,
                                       public IFSSerialisationGeneriqueV1SousParametre,
                                       public IFSPourTrace {
  ORQ_INTERFACES(TInfoParametreServiceInvocable, TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1,
                 IFSSerialisationGeneriqueV1SousParametre, IFSPourTrace)

 public:
  TInfoParametreServiceInvocable() : TObjetInterfacable(TLiberation::ParProprietaire) {}

  QString Nom;
  int32_t Offset = 0;
  TypeModesParametre ModesAPriori;
  TypeModesParametre Modes;
  bool NePasLibererLaValeur = false;
  bool PlusieursParametres = false;

  const IPtr<ISerialisateurParametre>& Serialisateur() const { return FSerialisateur; }
  // Refuses a serialiser that cannot stand for the one in place; none is accepted.
  void SetSerialisateur(const IPtr<ISerialisateurParametre>& serialisateur);

  // The address of the value in a call frame (the address array of the call).
  void* GetAdresseValeur(void* const* cadre, int32_t position) const { return cadre[position]; }
  // Compared on the set's byte: it is asked of every parameter of every call.
  bool EstEntreeSortie() const { return OctetModes(Modes) == ((1u << mpEntrant) | (1u << mpSortant)); }
  TConteneurParametre* CreerConteneur() const { return FSerialisateur->CreerConteneur(Nom); }
  void CopierValeur(const void* source, void* destination, bool liberer) const;
  void ViderValeur(void* adresse, bool liberer) const;
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) const;
  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) const {
    FSerialisateur->EcrireConteneur(conteneur, formateur, format, entreeSortie);
  }
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) const {
    FSerialisateur->LireConteneur(conteneur, formateur, format, entreeSortie);
  }
  int32_t GetTaille() const { return FSerialisateur->GetTaille(); }
  int32_t GetAlignement() const { return FSerialisateur->GetAlignement(); }
  bool EstGere() const { return FSerialisateur->EstGere(); }
  int32_t GetNombreEmplacements() const { return FSerialisateur->GetNombreEmplacements(); }
  bool EstFlottant() const { return !Modes.Contient(mpParReference) && FSerialisateur->EstFlottant(); }
  int32_t GetTailleEmplacement() const { return (GetTaille() + 7) / 8 * 8; }
  bool TailleRegles32() const;
  bool TailleRegles64() const;
  bool RetourDansRegistre() const { return TailleRegles64() && !EstGere(); }
  // The effective modes of the declared ones (first step of the layout).
  void CalculerModes();

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1SousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1SousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The trace form, each value in a named entry (TracesServiceInvocable.cpp).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  void EcrireFinV1(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void LireV1(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void LireSerialisateur(IFormatter* formateur, TypeClasseFormatSerialisation format);

  IPtr<ISerialisateurParametre> FSerialisateur;
};

// An owned list of parameter descriptions (the parameters of a method, the fields of a record, the element
// and position of an array).
class TypeListeInfoParametresServiceInvocable {
 public:
  TypeListeInfoParametresServiceInvocable() = default;
  ~TypeListeInfoParametresServiceInvocable() { Vider(); }
  TypeListeInfoParametresServiceInvocable(const TypeListeInfoParametresServiceInvocable&) = delete;
  TypeListeInfoParametresServiceInvocable& operator=(const TypeListeInfoParametresServiceInvocable&) = delete;

  int32_t Nombre() const { return static_cast<int32_t>(FInfoParametres.size()); }
  TInfoParametreServiceInvocable* Item(int32_t indice) const { return FInfoParametres[indice]; }
  // Appends nombre empty descriptions; the position of the first.
  int32_t Ajouter(int32_t nombre);
  void Vider();
  // The count, then each description through the shape.
  void Ecrire(IFormatter* formateur, TypeClasseFormatSerialisation format) const;
  void Lire(IFormatter* formateur, TypeClasseFormatSerialisation format);

 private:
  std::vector<TInfoParametreServiceInvocable*> FInfoParametres;
};

// A serialiser made of parts (the fields of a record, the element and position of an array) shows their
// descriptions. They stay the serialiser's: the list is lent, its descriptions shared, never duplicated.
struct ISerialisateurAvecSousParametres : IInterface {
  ORQ_INTERFACE(ISerialisateurAvecSousParametres, IInterface, "{1813DCA9-0DCF-4B26-9565-28A6EE57BDB8}")
  virtual const TypeListeInfoParametresServiceInvocable& GetSousParametres() = 0;
};

// A coupling: the container of CheminParamUtilisateur is told of the one of CheminParamUtilise. A path starts
// with a parameter position, then positions in the sub-containers.
struct TypeInfoCouplageParametresServiceInvocable {
  QList<int32_t> CheminParamUtilisateur;
  QList<int32_t> CheminParamUtilise;
};
using TypeInfoCouplagesParametresServiceInvocable = std::vector<TypeInfoCouplageParametresServiceInvocable>;

class TCadreParametres;

// The frames of a method's calls kept between calls (AppelMethode.cpp): each holds the parameters' values,
// laid out once in one block, and their containers. A few are kept, so that the two sides of a call served in
// the same process, or calls from several threads, each find one; a frame taken is the caller's alone.
class TReserveCadres {
 public:
  TReserveCadres() = default;
  ~TReserveCadres();
  TReserveCadres(const TReserveCadres&) = delete;
  TReserveCadres& operator=(const TReserveCadres&) = delete;

  // A kept frame, or none.
  TCadreParametres* Prendre();
  // Keeps the frame for a later call; False (the frame is the caller's to free) when every place is taken or
  // the parameters changed since the frame was built.
  bool Rendre(TCadreParametres* cadre);
  // Frees the kept frames: the parameters changed.
  void Oublier();
  uint32_t Generation() const { return FGeneration.load(std::memory_order_acquire); }
  // True once a frame built for the present parameters showed that the calling side needs none: every
  // parameter is a plain value that only goes in, but for the result.
  bool AppelSansCadre() const {
    return FAppelSansCadre.load(std::memory_order_relaxed) == FGeneration.load(std::memory_order_relaxed) + 1;
  }
  void NoterAppelSansCadre(uint32_t generation) { FAppelSansCadre.store(generation + 1, std::memory_order_relaxed); }

  static constexpr int NombrePlaces = 4;

 private:
  std::atomic<TCadreParametres*> FPlaces[NombrePlaces] = {};
  std::atomic<uint32_t> FGeneration{0};
  // The generation, plus one, for which AppelSansCadre holds; 0 while unknown.
  std::atomic<uint32_t> FAppelSansCadre{0};
};

class TInfoMethodeServiceInvocable : public TObjetInterfacable,
                                     public IFSTout,
                                     public IFSSerialisationGeneriqueV1,
                                     public IFSPourTrace {
  ORQ_INTERFACES(TInfoMethodeServiceInvocable, TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1, IFSPourTrace)

 public:
  TInfoMethodeServiceInvocable() : TObjetInterfacable(TLiberation::ParProprietaire) {}

  QString Nom;
  int32_t TaillePile = 0;
  bool AvecValeurRetour = false;
  int32_t AutorisationsSpeciales = 0;
  int32_t OffsetInterface = 0;
  uint8_t MasqueSse = 0;
  TypeListeInfoParametresServiceInvocable Parametres;
  TypeInfoCouplagesParametresServiceInvocable InfoCouplages;

  int32_t GetNombreParametres() const { return Parametres.Nombre(); }
  TInfoParametreServiceInvocable* GetParametres(int32_t indice) const { return Parametres.Item(indice); }
  int32_t AjouterParametres(int32_t nombre) {
    Cadres.Oublier();
    return Parametres.Ajouter(nombre);
  }
  bool ResultatDansRegistre() const;
  void CalculerDisposition();
  // Applies the couplings to the containers of one call (one per parameter); a path that leads nowhere raises.
  void AppliquerCouplages(std::span<TConteneurParametre* const> conteneurs) const;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The trace form, each value in a named entry (TracesServiceInvocable.cpp).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // After the parameters, so that the kept frames go before the serialisers they use.
  mutable TReserveCadres Cadres;
};

class TTableMethodes;
// What this program knows of a local interface beyond its description: how to call method n of an
// implementation (the interface pointer) with a frame of value addresses, and how to build the object that
// answers the interface for a concentrator. A description read from a stream has none.
struct TLiaisonInterfaceLocale {
  void (*Invoquer)(IInterface* implementation, int32_t numero, void* const* cadre);
  IInterface* (*ConstruireFacade)(void* emplacement, TTableMethodes* table);
};

struct IInfoServiceInvocable : IInterface {
  ORQ_INTERFACE(IInfoServiceInvocable, IInterface, "{9CD0A60C-5742-45A3-9147-B151E1CAF5DB}")
  virtual TGUID GetGuidService() = 0;
  virtual TInfoMethodeServiceInvocable* GetMethodes(int32_t indice) = 0;
  // The first method of that name, ignoring case; none.
  virtual TInfoMethodeServiceInvocable* ChercherMethode(const QString& nom) = 0;
  virtual int32_t GetNombreMethodes() = 0;
  virtual QString GetNomService() = 0;
  virtual int32_t GetAutorisationsSpeciales() = 0;
  virtual bool EstSansSortie(bool strict) = 0;
  virtual const TLiaisonInterfaceLocale* GetLiaisonLocale() = 0;
};

struct IAvecInfoServiceInvocable : IInterface {
  ORQ_INTERFACE(IAvecInfoServiceInvocable, IInterface, "{AFF270EC-4244-46DB-965F-6E11AC8CDDD3}")
  virtual IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() = 0;
};

class TInfoServiceInvocable : public TObjetInterfacable,
                              public IFSTout,
                              public IFSSerialisationGeneriqueV1,
                              public IInfoServiceInvocable,
                              public IFSPourTrace {
  ORQ_INTERFACES(TInfoServiceInvocable, TObjetInterfacable, IFSTout, IFSSerialisationGeneriqueV1, IInfoServiceInvocable,
                 IFSPourTrace)

 public:
  explicit TInfoServiceInvocable(int32_t autorisationsSpeciales = 0);
  ~TInfoServiceInvocable() override;

  TGUID GuidService;
  QString NomService;
  int32_t AutorisationsSpeciales;
  // Not carried: set for the descriptions of local interfaces only.
  const TLiaisonInterfaceLocale* Liaison = nullptr;

  void DefinirNombreMethodes(int32_t nombre);
  // The method of a number read from a request or given by a caller: numbers 0 to 2 and numbers beyond the
  // last method raise, before anything is built for the call.
  TInfoMethodeServiceInvocable* MethodeAppelable(int32_t numero);

  TGUID GetGuidService() override { return GuidService; }
  TInfoMethodeServiceInvocable* GetMethodes(int32_t indice) override { return FMethodes[indice]; }
  TInfoMethodeServiceInvocable* ChercherMethode(const QString& nom) override;
  int32_t GetNombreMethodes() override { return static_cast<int32_t>(FMethodes.size()); }
  QString GetNomService() override { return NomService; }
  int32_t GetAutorisationsSpeciales() override { return AutorisationsSpeciales; }
  bool EstSansSortie(bool strict) override;
  const TLiaisonInterfaceLocale* GetLiaisonLocale() override { return Liaison; }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The trace form, each value in a named entry (TracesServiceInvocable.cpp).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  void LireMethodes(IFormatter* formateur, TypeClasseFormatSerialisation format);
  std::vector<TInfoMethodeServiceInvocable*> FMethodes;
};

// A description received from a peer is accepted only when it says what the local one says: same GUID,
// same methods with the same names, parameters, effective modes, layout and compatible serialisers. The
// received security mask is never taken; the local description is the one used afterwards.
void VerifierDescriptionRecue(IInfoServiceInvocable* locale, IInfoServiceInvocable* recue);

// Declares the meta-information of the description interfaces and their V1 shapes; the serialisers' unit
// declares its own (DeclarerSerialisateursParametres), and DeclarerMetaInfoServicesInvocables both.
void DeclarerMetaInfoDescriptionsServices();

// A size or count read from a received description outside [minimum, maximum] raises.
void VerifierValeurRecue(const char* nom, int64_t valeur, int64_t minimum, int64_t maximum);
