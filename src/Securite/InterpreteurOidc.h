#pragma once
// Reads the two documents an OpenID provider publishes, from their local copies: its discovery document (issuer,
// key-set address, end-session and user-information endpoints, claims) and its JSON Web Key set (one verification
// key per usable signature key, from its certificate or from its RSA modulus and exponent). Nothing here raises
// for what a document holds: a document that is not JSON reads scs_Erreur, and a key that cannot be used (not an
// object, a bad certificate, an RSA key under 2048 bits, an algorithm other than RS256) is passed over.

#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"
#include "Reseau/Certificats/Certificat.h"
#include "Securite/Type_Claim.h"
#include "Securite/Type_StatutContactServeur.h"

#include <QList>
#include <QString>

class TJSONValeur;

struct TypeResultatInterpretationWellKnown {
  QString Issuer;
  QString JwksUri;
  QString UrlLogout;
  QString UserInfoEndPoint;
  TypeListeClaims Claims;
  TypeStatutContactServeur ServeurContacte = scs_Inconnu;
};

using TypeListeJwk = QList<IPtr<IJwk>>;

// The smallest RSA modulus a key set may use.
inline constexpr int32_t TailleMinimaleCleRsaJwk = 2048;

// A key on its certificate ("x5c").
class TJwkCertificat : public TObjetInterfacable, public IJwk {
  ORQ_INTERFACES(TJwkCertificat, TObjetInterfacable, IJwk)

 public:
  TJwkCertificat(const QString& AKid, bool ASignature, const IPtr<ICertificat>& ACertificat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FKid(AKid), FSignature(ASignature), FCertificat(ACertificat) {}
  bool EstSignature() override { return FSignature; }
  QString GetKid() override { return FKid; }
  void VerifierSignature(const QByteArray& ADonnees, const QByteArray& ASignature,
                         TypePseudoHandleCrypto AAlgorithme) override {
    FCertificat->VerifierSignature(ADonnees, ASignature, AAlgorithme);
  }

 private:
  QString FKid;
  bool FSignature;
  IPtr<ICertificat> FCertificat;
};

// A key made of an RSA modulus and exponent (big-endian bytes); it checks PKCS #1 v1.5 signatures.
class TJwkKeyHandle : public TObjetInterfacable, public IJwk {
  ORQ_INTERFACES(TJwkKeyHandle, TObjetInterfacable, IJwk)

 public:
  // Raises when the library refuses the key.
  TJwkKeyHandle(const QString& AKid, bool ASignature, const QByteArray& AModule, const QByteArray& AExposant);
  ~TJwkKeyHandle() override;
  bool EstSignature() override { return FSignature; }
  QString GetKid() override { return FKid; }
  // Raises "La vérification de la signature a échoué (…)" when the signature does not match.
  void VerifierSignature(const QByteArray& ADonnees, const QByteArray& ASignature,
                         TypePseudoHandleCrypto AAlgorithme) override;
  int32_t TailleBits() const;

 private:
  QString FKid;
  bool FSignature;
  void* FCle = nullptr;  // EVP_PKEY*
};

class TInterpreteurOidc : public TClasseNonInstanciable {
 public:
  // Both empty: scs_Inconnu; a file missing or unreadable, or a text that is not a JSON object: scs_Erreur.
  static TypeResultatInterpretationWellKnown InterpreterWellKnown(const QString& ANomFichier,
                                                                  const QString& AUrlWellKnown);
  static TypeListeJwk InterpreterJwks(const QString& ANomFichier, const QString& AUrlJwks);
  // The same on the documents' texts.
  static TypeResultatInterpretationWellKnown InterpreterTexteWellKnown(const QString& ATexte);
  static TypeListeJwk InterpreterTexteJwks(const QString& ATexte);
};
