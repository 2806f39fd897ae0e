#pragma once
// The multicast blocks of the two address families, and the check that the group address of the UDP server
// search lies in the block of its family.

#include "Reseau/Sockets/AdresseIp.h"

ORQ_TEXTE(AdresseMulticast_RS_HorsPlageMulticast_SS,
          "L'adresse du groupe multicast doit être dans la plage d'adresses IP %0:s - %1:s.")

// 224.0.0.0 - 239.255.255.255, prefix length 4.
const TypeBlocIp& BlocMulticastIPv4();
// ff00:: - ffff:…:ffff, prefix length 8.
const TypeBlocIp& BlocMulticastIPv6();

// Return when the address lies in the multicast block of the family, raise otherwise (an address of another
// length is outside the block).
void VerifierAdresseMulticastIPv4(const TypeAdresseIp& AAdresse);
void VerifierAdresseMulticastIPv6(const TypeAdresseIp& AAdresse);
