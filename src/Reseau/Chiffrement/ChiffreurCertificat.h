#pragma once
// TChiffreurCertificat: a cipher (IChiffreur) that encrypts with a certificate's RSA public key and decrypts
// with its private key, under the padding its IGestionBourrageChiffrementCertificat describes (RSA-OAEP over
// SHA-1 by CreerChiffreurCertificatOaep). Cipher texts are the big-endian RSA form.
//
// TesterClesCertificats: the check that a key read from PKCS#12 data, kept in the process only, can decrypt what
// its certificate encrypted. The key and its certificate are made at run time: the program holds no private key.
// Making an RSA-2048 key takes 150 to 350 ms, a third of the time to the first window when the check ran at every
// start: it runs once, before the first certificate cipher is made.

#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/Chiffreur.h"

ORQ_TEXTE(ChiffreurCertificat_RS_PasCertificatChiffrement, "Ce certificat n'est pas un certificat de chiffrement.")

struct IGestionBourrageChiffrementCertificat : IInterface {
  ORQ_INTERFACE(IGestionBourrageChiffrementCertificat, IInterface, "{075709C0-709E-4434-ABD0-F0883B687BAF}")
  virtual TypeBourrageRsa BourrageChiffrement() = 0;
  virtual TypeBourrageRsa BourrageDechiffrement() = 0;
};

class TGestionBourrageOaep : public TObjetInterfacable, public IGestionBourrageChiffrementCertificat {
  ORQ_INTERFACES(TGestionBourrageOaep, TObjetInterfacable, IGestionBourrageChiffrementCertificat)

 public:
  explicit TGestionBourrageOaep(const QString& algorithmeHachage)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FBourrage{true, algorithmeHachage} {}
  TypeBourrageRsa BourrageChiffrement() override { return FBourrage; }
  TypeBourrageRsa BourrageDechiffrement() override { return FBourrage; }

 private:
  TypeBourrageRsa FBourrage;
};

class TChiffreurCertificat : public TChiffreur {
  ORQ_CLASSE(TChiffreurCertificat, TChiffreur)

 public:
  TChiffreurCertificat(const IPtr<ICertificat>& certificat, const IPtr<IGestionBourrageChiffrementCertificat>& bourrage)
      : FCertificat(certificat), FBourrage(bourrage) {}

  QByteArray ChiffrerTampon(const void* donnees, int32_t taille) override;
  bool SaitDechiffrer() override { return FCertificat->AClePrivee(); }
  bool EssayerDechiffrerTampon(const void* donnees, int32_t taille, QByteArray& clair) override;

 private:
  IPtr<ICertificat> FCertificat;
  IPtr<IGestionBourrageChiffrementCertificat> FBourrage;
};

// Raises "Ce certificat n'est pas un certificat de chiffrement." when the certificate's key usage holds none of
// encipher only, data encipherment and key encipherment.
IPtr<IChiffreur> CreerChiffreurCertificat(const IPtr<ICertificat>& certificat,
                                          const IPtr<IGestionBourrageChiffrementCertificat>& bourrage);
IPtr<IChiffreur> CreerChiffreurCertificatOaep(const IPtr<ICertificat>& certificat);

// A new RSA key of the given size and a self-signed certificate for it (subject "CN=" + nomCommun, valid from
// an hour ago for a day, key usage key encipherment and data encipherment), packed as PKCS#12 under motDePasse.
QByteArray GenererPfxChiffrement(const QString& nomCommun, const TypeMotDePasseOffusque& motDePasse, int bits = 2048);

// The check of certificate keys on a key and certificate made for it: on any failure of the round trip,
// ModeAccesCles becomes 2. Failures to make the certificate are not caught. Answers whether the round trip
// succeeded.
bool TesterClesCertificats();
// The same round trip with a given certificate and its private key (a pair whose key is not the certificate's
// fails it).
bool TesterClesCertificats(const IPtr<ICertificat>& certificat);
// Runs TesterClesCertificats() once in the process: CreerChiffreurCertificat calls it before the first cipher. A
// failure to make the test certificate leaves it to run again at the next call.
void AssurerTestClesCertificats();
