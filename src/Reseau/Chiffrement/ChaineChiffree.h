#pragma once
// Value types of encrypted and sensitive values, used as field types of the article tables: the sensitivity of
// an article's data, and a value held encrypted by the table's cipher.

#include "Reseau/Chiffrement/Chiffreur.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Plateforme/TypeInfo.h"

#include <QByteArray>
#include <cstdint>

enum TypeSensibiliteDonnees : uint8_t { SD_Normale, SD_Sensible };
ORQ_ENUM(TypeSensibiliteDonnees, SD_Normale, SD_Sensible)

template <class TDerive>
struct TypeValeurChiffree {
  QByteArray FValeurChiffree;

  static TDerive CreateValChiffree(const QByteArray& valeurChiffree) {
    TDerive resultat;
    resultat.FValeurChiffree = valeurChiffree;
    return resultat;
  }
  // Re-encrypts the value: decrypted with the old cipher (none: the value is held in clear), encrypted with the
  // new one (none: held in clear). A value the old cipher cannot decrypt raises "Échec de l'opération de
  // chiffrement" and is left as it was. An empty value stays empty.
  void ModifierChiffrement(IChiffreur* ancienChiffreur, IChiffreur* nouveauChiffreur) {
    if (IsEmpty()) return;
    QByteArray clair = ancienChiffreur ? ancienChiffreur->Dechiffrer(FValeurChiffree) : FValeurChiffree;
    const TEffacementEnFin effacement(clair);
    FValeurChiffree = nouveauChiffreur ? nouveauChiffreur->Chiffrer(clair) : QByteArray(clair.constData(), clair.size());
  }
  bool IsEmpty() const { return FValeurChiffree.isEmpty(); }
};

struct TypeChaineChiffree : TypeValeurChiffree<TypeChaineChiffree> {};
struct TypeChaineChiffreeSensible : TypeValeurChiffree<TypeChaineChiffreeSensible> {};
