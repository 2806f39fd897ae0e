#pragma once
// Why a server disconnects a client: one byte on the wire. The values the console meets are named; a server may
// send others, which are kept as they came.

#include <cstdint>

enum class TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_DeconnexionParAdministrateur = 1,
  // The server stops its function: what a stop of the server sends.
  MDA_ArretFonctionServeur = 3,
  MDA_AdresseIpInterditeACeTypeDeClient = 4,
  MDA_AdresseIpBlacklistee = 5,
  MDA_DeconnexionParAdministrateurAvantRedemarrage = 6,
  MDA_BaseProduitNonExposee = 11,
};
