#pragma once
// Descriptions of invocable services: a service (GUID, name, security mask, methods numbered by position,
// 0 to 2 standing for the IInterface methods), its methods and their parameters (name, declared and effective
// modes, serialiser). The layout of each method's call frame (Offset of every parameter, TaillePile,
// OffsetInterface, MasqueSse) is computed as data: the serialised forms carry it and peers compare it, but no
// machine frame is built from it. In this program a call frame is the array of the addresses of the values,
// in parameter order (the result first for a function).
//
// The walks of a call fix the order of the values on the wire: a request holds the inputs in declaration
// order, an answer the outputs from the last parameter to the first, the result of a function last.
//
// Descriptions of local interfaces are built from their type description (ServiceInvocable.h); a description
// read from a stream is only ever compared with the local one (VerifierDescriptionRecue).

#include "Serialisation/FormatPourTrace.h"
#include "Serialisation/FormatSerialisation.h"
#include "Serialisation/Formateur.h"
#include "Plateforme/EnumSet.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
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

// The value of one parameter during one call. Its storage is created and destroyed by the serialiser that
// created it; the sub-containers (fields of a record; element and position of an array) are views into
// that storage, owned by the container.
class TConteneurParametre {
 public:
  TConteneurParametre(const QString& nom, void* adresseValeur) : FNom(nom), FAdresseValeur(adresseValeur) {}
  virtual ~TConteneurParametre();
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;

  const QString& Nom() const { return FNom; }
  void* AdresseValeur() const { return FAdresseValeur; }
  // Array serialisers point their element view at each element in turn.
  void SetAdresseValeur(void* adresse) { FAdresseValeur = adresse; }

  int32_t NombreSousConteneurs() const { return static_cast<int32_t>(FSousConteneurs.size()); }
  void SetNombreSousConteneurs(int32_t nombre);
  TConteneurParametre* SousConteneurs(int32_t indice) const { return FSousConteneurs[indice].get(); }
  void SetSousConteneurs(int32_t indice, std::unique_ptr<TConteneurParametre> conteneur);
  std::unique_ptr<TConteneurParametre> RetirerSousConteneur(int32_t indice) { return std::move(FSousConteneurs[indice]); }

  int32_t NombreConteneursCouples() const { return static_cast<int32_t>(FConteneursCouples.size()); }
  TConteneurParametre* ConteneursCouples(int32_t indice) const { return FConteneursCouples[indice]; }
  void CouplerAvec(TConteneurParametre* conteneur) { FConteneursCouples.push_back(conteneur); }

  // The storage block that the container owns (none for a view); freed with the container, whose value the
  // serialiser has destroyed by then.
  void AdopterBloc(void* bloc) { FBloc = bloc; }
  bool PossedeStockage() const { return FBloc != nullptr; }

 private:
  void* FBloc = nullptr;
  QString FNom;
  void* FAdresseValeur;
  std::vector<std::unique_ptr<TConteneurParametre>> FSousConteneurs;
  std::vector<TConteneurParametre*> FConteneursCouples;
};

struct ISerialisateurParametre : IInterface {
  ORQ_INTERFACE(ISerialisateurParametre, IInterface, "{BAC53061-D6D5-4963-857D-48129418906F}")
  // A container holding an empty value of the serialiser's type, with its sub-containers.
  virtual TConteneurParametre* CreerConteneur(const QString& nom) = 0;
  // A container over a value held elsewhere (a field of a record), with its sub-containers; releasing it
  // empties the value but leaves its storage.
  virtual TConteneurParametre* CreerConteneurSur(const QString& nom, void* adresse) = 0;
  // Empties the value (releasing what it owns when liberer) and destroys the container.
  virtual void LibererConteneur(TConteneurParametre* conteneur, bool liberer) = 0;
  virtual void CopierValeur(const void* source, void* destination, bool liberer) = 0;
  virtual void ViderValeur(void* adresse, bool liberer) = 0;
  virtual void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                               TypeClasseFormatSerialisation format, bool entreeSortie) = 0;
  virtual void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                             TypeClasseFormatSerialisation format, bool entreeSortie) = 0;
  // The size and alignment of the value in a frame or a record, as descriptions carry them.
  virtual int32_t GetTaille() = 0;
  virtual int32_t GetAlignement() = 0;
  virtual bool EstGere() = 0;
  virtual bool EstFlottant() = 0;
  virtual int32_t GetNombreEmplacements() = 0;
  virtual void SansEffet() = 0;
  virtual bool EstCompatible(ISerialisateurParametre* autre) = 0;
  // The value as this program holds it in memory: its size, and the creation and destruction of an empty one.
  virtual int32_t GetTailleStockage() = 0;
  virtual int32_t GetAlignementStockage() = 0;
  virtual void ConstruireStockage(void* adresse) = 0;
  virtual void DetruireStockage(void* adresse) = 0;
  // An in-out reference that is none travels as nothing at all: both sides must agree on it.
  virtual bool ValeurAbsente(const void* adresse) = 0;
};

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
  bool EstEntreeSortie() const { return Modes == TypeModesParametre{mpEntrant, mpSortant}; }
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

// A coupling: the container of CheminParamUtilisateur is told of the one of CheminParamUtilise. A path starts
// with a parameter position, then positions in the sub-containers.
struct TypeInfoCouplageParametresServiceInvocable {
  QList<int32_t> CheminParamUtilisateur;
  QList<int32_t> CheminParamUtilise;
};
using TypeInfoCouplagesParametresServiceInvocable = std::vector<TypeInfoCouplageParametresServiceInvocable>;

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
  int32_t AjouterParametres(int32_t nombre) { return Parametres.Ajouter(nombre); }
  bool ResultatDansRegistre() const;
  void CalculerDisposition();
  // Applies the couplings to the containers of one call (one per parameter); a path that leads nowhere raises.
  void AppliquerCouplages(const std::vector<TConteneurParametre*>& conteneurs) const;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The trace form, each value in a named entry (TracesServiceInvocable.cpp).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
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

// Declares the meta-information of the interfaces and serialiser classes; readers of descriptions call it.
void DeclarerMetaInfoServicesInvocables();

// A count read from a stream, of items taking at least tailleMinimale bytes each: a negative count or one
// that the rest of the stream cannot hold raises the read error.
void VerifierNombreLuFlux(IFormatter* formateur, int64_t nombre, int64_t tailleMinimale);
[[noreturn]] void LeverErreurLectureFlux();
// A size or count read from a received description outside [minimum, maximum] raises.
void VerifierValeurRecue(const char* nom, int64_t valeur, int64_t minimum, int64_t maximum);

// ---- Walks of a call ----

// The two sides of one call, on the binary formatter of the remote-call layer.
class TAppelMethode {
 public:
  TAppelMethode(const TInfoMethodeServiceInvocable* methode, void* const* cadre);
  ~TAppelMethode();
  TAppelMethode(const TAppelMethode&) = delete;
  TAppelMethode& operator=(const TAppelMethode&) = delete;

  // Calling side: the inputs, copied from the caller's values, in declaration order.
  void EcrireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format);
  // Calling side: the outputs from the last parameter to the first, copied back to the caller's values.
  void LireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format);

  // Serving side: the inputs in declaration order; the frame of the containers' values is then Cadre().
  void LireRequete(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void* const* Cadre() const { return FCadreConteneurs.data(); }
  // Serving side: the outputs from the last to the first. An in-out parameter that the implementation emptied
  // or filled while the caller's was the other way round is refused before anything is written.
  void EcrireReponse(IFormatter* formateur, TypeClasseFormatSerialisation format);

 private:
  // Serving side: the containers are released with their values (liberer True).
  void LibererConteneurs(bool liberer);

  const TInfoMethodeServiceInvocable* FMethode;
  void* const* FCadre;
  std::vector<TConteneurParametre*> FConteneurs;
  std::vector<void*> FCadreConteneurs;
  std::vector<bool> FEntreeSortieVide;
  bool FCoteServeur = false;
};
