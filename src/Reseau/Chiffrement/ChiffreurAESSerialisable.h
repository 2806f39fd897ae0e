#pragma once
// TChiffreurAESSerialisable: an AES-CBC cipher that travels from a server to the console inside serialised
// objects. It carries its key and vector obfuscated (OffusquerOctets), never in clear, and builds its working
// cipher when it is read. The console only reads such objects: DeclarerMetaInfoReseau declares the class among
// those that cross the wire.
//
// Serialised form, after the base's: two byte arrays, the obfuscated key then the obfuscated vector (of an
// empty array for a zero vector).

#include "Reseau/Chiffrement/Chiffreur.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include <QByteArray>

// An object used as a cipher before it has been read.
ORQ_TEXTE(ChiffreurAESSerialisable_RS_ChiffreurNonLu, "Erreur interne : le chiffreur AES n'a pas été lu.")

class TChiffreurAESSerialisable : public TObjetSerialisable, public IChiffreur {
  ORQ_INTERFACES(TChiffreurAESSerialisable, TObjetSerialisable, IChiffreur)
  ORQ_SERIALISABLE(TChiffreurAESSerialisable)

 public:
  // An empty object: no cipher until it is read. Reached through IChiffreur, it always frees itself at its last
  // release, even when a formatter creates it.
  explicit TChiffreurAESSerialisable(bool /*libererAuDernierRelease*/ = true) : TObjetSerialisable(true) {}
  ~TChiffreurAESSerialisable() override;

  // Writes the obfuscated key and vector as they are held.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Reads both arrays, de-obfuscates them (raising "Erreur de déssoffuscation.") and makes the working cipher
  // (a key that is not 16, 24 or 32 bytes long, or a vector that is neither empty nor 16 bytes long, raises
  // "Échec de l'opération de chiffrement"). On failure the object keeps what it held before.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // Forwarded to the working cipher; before the object is read they raise EExceptionChiffrement
  // "Erreur interne : le chiffreur AES n'a pas été lu.".
  QByteArray ChiffrerTampon(const void* donnees, int32_t taille) override;
  QByteArray Chiffrer(const QByteArray& donnees) override;
  bool SaitDechiffrer() override;
  bool EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) override;
  bool EssayerDechiffrer(const QByteArray& donnees, QByteArray& clair) override;
  QByteArray DechiffrerTampon(const void* donnees, int32_t taille) override;
  QByteArray Dechiffrer(const QByteArray& donnees) override;
  bool EstChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) override;
  bool VerifierChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) override;

 private:
  IChiffreur* Chiffreur() const;

  QByteArray FCleOffusquee;
  QByteArray FIVOffusque;
  IPtr<IChiffreur> FChiffreur;
};

// Declares the meta-information of the classes of this library that cross the wire.
void DeclarerMetaInfoReseau();
