#pragma once
// IChiffreur: every cipher of the system, seen through one interface: encrypt a buffer, decrypt it, test a
// round trip. TChiffreur gives the six operations that follow from three: ChiffrerTampon, SaitDechiffrer and
// EssayerDechiffrerTampon.
//
// Decryption failures (a wrong key, wrong padding, a truncated or altered cipher text) are answered by the
// Boolean operations and raise only through DechiffrerTampon, Dechiffrer and VerifierChiffrementDe, with
// "Échec de l'opération de chiffrement". A cipher is used by one thread at a time.

#include "Objets/ObjetInterfacable.h"
#include "Reseau/Chiffrement/ExceptionChiffrement.h"

#include <QByteArray>
#include <cstdint>

ORQ_TEXTE(Chiffreur_RS_NeSaitPasDechiffrer, "Ce chiffreur ne permet pas le déchiffrement.")

struct IChiffreur : IInterface {
  ORQ_INTERFACE(IChiffreur, IInterface, "{AEFB2AB8-A4F1-437F-9E91-6694BBEFD430}")
  virtual QByteArray ChiffrerTampon(const void* donnees, int32_t taille) = 0;
  virtual QByteArray Chiffrer(const QByteArray& donnees) = 0;
  virtual bool SaitDechiffrer() = 0;
  // clair is emptied first; false on any failure.
  virtual bool EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) = 0;
  virtual bool EssayerDechiffrer(const QByteArray& donnees, QByteArray& clair) = 0;
  virtual QByteArray DechiffrerTampon(const void* donnees, int32_t taille) = 0;
  virtual QByteArray Dechiffrer(const QByteArray& donnees) = 0;
  // True when chiffre decrypts to exactly clair; never raises for a failed decryption.
  virtual bool EstChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) = 0;
  // EstChiffrementDe, raising EExceptionChiffrement when it does not hold.
  virtual bool VerifierChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) = 0;
};

class TChiffreur : public TObjetInterfacable, public IChiffreur {
  ORQ_INTERFACES(TChiffreur, TObjetInterfacable, IChiffreur)

 public:
  TChiffreur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  QByteArray Chiffrer(const QByteArray& donnees) override;
  bool EssayerDechiffrer(const QByteArray& donnees, QByteArray& clair) override;
  QByteArray DechiffrerTampon(const void* donnees, int32_t taille) override;
  QByteArray Dechiffrer(const QByteArray& donnees) override;
  bool EstChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) override;
  bool VerifierChiffrementDe(const QByteArray& clair, const QByteArray& chiffre) override;
};
