#pragma once
// IP addresses held as plain byte arrays in network order, without a family: 4 bytes for IPv4, 16 for IPv6, none
// for no address. Their text forms, ranges, prefix blocks, the cover of a range by blocks and the merge of two
// block lists.

#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

ORQ_TEXTE(AdresseIp_RS_AdresseIpInvalide, "Adresse IP invalide.")
ORQ_TEXTE(AdresseIp_RS_ChaineAdresseIpInvalide_S, "\"%s\" n'est pas une adresse IP valide.")
ORQ_TEXTE(AdresseIp_RS_SuffixeHorsBornes_DD,
          "Le suffixe /%0.d est hors bornes, sa valeur doit être comprise entre 0 et %1:d.")
ORQ_TEXTE(AdresseIp_RS_PlageVide, "Plage d'adresses IP vide.")

using TypeAdresseIp = QByteArray;

struct TypePlageIp {
  TypeAdresseIp Debut;
  TypeAdresseIp Fin;

  // Joins the other range to this one (this one's first address not after the other's): false when the lengths
  // differ or when the ranges neither overlap nor touch.
  bool Fusionner(const TypePlageIp& autre);
  friend bool operator==(const TypePlageIp&, const TypePlageIp&) = default;
};

struct TypeBlocIp {
  TypePlageIp Plage;
  int32_t NombreBits = 0;

  // The block of that prefix length holding the address; a prefix length out of 0..8 × length raises.
  static TypeBlocIp Create(const TypeAdresseIp& adresse, int32_t nombreBits);
  friend bool operator==(const TypeBlocIp&, const TypeBlocIp&) = default;
};

using TypeBlocsIp = QList<TypeBlocIp>;

// Shorter arrays first, then byte by byte, unsigned.
int ComparerAdressesIp(const TypeAdresseIp& a, const TypeAdresseIp& b);

// Format 0: full IPv6 groups; 1: without leading zeros; any other: as 1 with the longest run of zero groups
// written "::". Other lengths than 0, 4 and 16 raise.
QString AdresseIpVersChaine(const TypeAdresseIp& adresse, int format = 2);
bool EssayerChaineVersAdresseIp(const QString& texte, TypeAdresseIp& adresse);
TypeAdresseIp ChaineVersAdresseIp(const QString& texte);
QString BlocIpVersChaine(const TypeBlocIp& bloc, int format = 2);

void VerifierAdresseIPv4(const TypeAdresseIp& adresse);
void VerifierAdresseIPv6(const TypeAdresseIp& adresse);

// The address plus, or minus, one over all its bytes (carry or borrow from the last byte); false, the result
// untouched, when that overflows (every byte 0xFF, or every byte zero) or the address is empty.
bool IncrementerAdresseIp(const TypeAdresseIp& adresse, TypeAdresseIp& resultat);
bool DecrementerAdresseIp(const TypeAdresseIp& adresse, TypeAdresseIp& resultat);
// The 1-based position from the most significant bit of the lowest bit set; 0 when none is set.
int32_t NombreBitsSignificatifs(const TypeAdresseIp& adresse);

bool EstDansBloc(const TypeBlocIp& bloc, const TypeAdresseIp& adresse);
// The fewest blocks covering exactly the range, in increasing order.
TypeBlocsIp PlageVersBlocs(const TypePlageIp& plage);
// Both lists in increasing order; blocks of one list overlapping or touching blocks of the other are replaced by
// the blocks of their union.
TypeBlocsIp FusionnerBlocs(const TypeBlocsIp& existants, const TypeBlocsIp& nouveaux);
