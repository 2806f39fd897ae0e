#pragma once
// The cipher of the article tables persisted encrypted, and the objects that can be sent in parts.

#include "Reseau/Chiffrement/ChaineChiffree.h"

#include "Objets/ObjetInterfacable.h"

#include <QByteArray>
#include <QString>

// The table streams use its byte-array operations, with the sensitivity of the table's data; the fields held
// encrypted use its text operations, and a sensitive field the cipher of sensitive data.
struct IChiffreurBase : IInterface {
  ORQ_INTERFACE(IChiffreurBase, IInterface, "{7A03F32B-2A39-4D84-8131-69D7181C6A79}")
  virtual QByteArray DechiffrerOctets(const QByteArray& AOctets, int32_t ADecalage,
                                      TypeSensibiliteDonnees ASensibilite) = 0;
  virtual QByteArray ChiffrerOctets(const QByteArray& AOctets, TypeSensibiliteDonnees ASensibilite) = 0;
  virtual TypeChaineChiffree ChiffrerChaine(const QString& AValeur) = 0;
  virtual QString DechiffrerChaine(const TypeChaineChiffree& AValeur) = 0;
  virtual TypeChaineChiffreeSensible ChiffrerChaineSensible(const QString& AValeur) = 0;
  virtual QString DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AValeur) = 0;
  // The cipher of data of that sensitivity; none when such data is kept in clear.
  virtual IPtr<IChiffreur> ChiffreurSelonSensibilite(TypeSensibiliteDonnees ASensibilite) = 0;
};

struct INetEnvoiPartiel : IInterface {
  ORQ_INTERFACE(INetEnvoiPartiel, IInterface, "{79809FF8-A5A9-47E5-A885-26BF29C359D1}")
  virtual void DebutEnvoiPartiel() = 0;
  virtual void FinEnvoiPartiel() = 0;
  virtual bool GetEnvoiPartiel() = 0;
  // Setting another value starts (True) or ends (False) the partial sending.
  virtual void SetEnvoiPartiel(bool AValeur) = 0;
};
