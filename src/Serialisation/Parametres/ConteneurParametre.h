#pragma once
// What a parameter's value is during one call: its container, created and destroyed by the parameter's
// serialiser, and ISerialisateurParametre, what the service descriptions need of a serialiser (the serialisers
// themselves are in SerialisateursParametres.h).

#include "Serialisation/Formateurs/Formateur.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

// The value of one parameter during one call. Its storage is created and destroyed by the serialiser that
// created it; the sub-containers (fields of a record; element and position of an array) are views into
// that storage, owned by the container.
class TConteneurParametre {
 public:
  TConteneurParametre(const QString& nom, void* adresseValeur) : FNom(nom), FAdresseValeur(adresseValeur) {}
  // Inline: a call builds and drops a view per parameter.
  virtual ~TConteneurParametre() {
    // The sub-containers are views into the block: they go first.
    FSousConteneurs.clear();
    if (FBloc) ::operator delete(FBloc, std::align_val_t{16});
  }
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;

  const QString& Nom() const { return FNomVise ? *FNomVise : FNom; }
  void* AdresseValeur() const { return FAdresseValeur; }
  // Array serialisers point their element view at each element in turn.
  void SetAdresseValeur(void* adresse) { FAdresseValeur = adresse; }
  // A plain view (no storage, no sub-container) points at another parameter's value. Its name is borrowed, not
  // copied (a call names its views after the description's parameters, which outlive the call): nothing counted.
  void Viser(const QString& nom, void* adresse) {
    FNomVise = &nom;
    FAdresseValeur = adresse;
  }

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
  const QString* FNomVise = nullptr;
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
