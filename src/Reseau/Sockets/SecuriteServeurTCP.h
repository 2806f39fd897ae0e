#pragma once
// Shared declarations of the UDP server search and of a server's TCP security: the parameters of the multicast
// search, the kinds of address lists of the client/server security with their block lists, the forbidden pairs
// of application kinds, and the service through which the console reads and changes a server's TCP security.

#include "Objets/GenreProcess.h"
#include "Reseau/Sockets/AdresseIp.h"
#include "Reseau/Echanges/TypesReseau.h"

#include "Serialisation/Services/ServiceInvocable.h"
#include "Plateforme/TypeInfo.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>

struct TypeParametresRechercheUDPClient {
  uint16_t Port = 0;
  QByteArray AdresseMulticastIPv4;  // 4 bytes, or empty
  QByteArray AdresseMulticastIPv6;  // 16 bytes, or empty
};

// The kind of an address list of a server's client/server security.
enum TypeParametreSecuriteClientServeur : uint8_t {
  ParametreSecurite_AdresseControlee,
  ParametreSecurite_AdressePrivilegiee,
  ParametreSecurite_AdresseInterdite,
  ParametreSecurite_AdresseServeur,
  ParametreSecurite_AdresseServeurHttp,
  ParametreSecurite_AdresseRelais,
  ParametreSecurite_AdresseServiceWeb,
  ParametreSecurite_AdresseClient,
  ParametreSecurite_AdresseClientEchangeData
};
ORQ_ENUM(TypeParametreSecuriteClientServeur, ParametreSecurite_AdresseControlee, ParametreSecurite_AdressePrivilegiee,
         ParametreSecurite_AdresseInterdite, ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeurHttp,
         ParametreSecurite_AdresseRelais, ParametreSecurite_AdresseServiceWeb, ParametreSecurite_AdresseClient,
         ParametreSecurite_AdresseClientEchangeData)

// One block list per kind of address list.
struct TypeBlocsIpBlacklistage {
  std::array<TypeBlocsIp, 9> Listes;
  TypeBlocsIp& operator[](TypeParametreSecuriteClientServeur AGenre) { return Listes[static_cast<size_t>(AGenre)]; }
  const TypeBlocsIp& operator[](TypeParametreSecuriteClientServeur AGenre) const {
    return Listes[static_cast<size_t>(AGenre)];
  }
  friend bool operator==(const TypeBlocsIpBlacklistage&, const TypeBlocsIpBlacklistage&) = default;
};

// Forbidden pairs of application kinds, one bit each.
struct TypeParametreInterdictionApplication {
  uint32_t FValeur = 0;

  // A kind's place in the table: the four kinds with bans of their own, the administration consoles, and every
  // other kind (in practice the server) at 0.
  static constexpr int PositionGenre(TypeGenreProcess AGenre) {
    switch (AGenre) {
      case GP_ServeurHttp: return 1;
      case GP_Relais: return 2;
      case GP_ServiceWeb: return 3;
      case GP_ClientEchangeData: return 4;
      case GP_AdminClientControleur: return 5;
      default: return 0;
    }
  }
  // [kind connected to][connecting kind]; 0 where the pair has no bit.
  static constexpr uint32_t TableBits[6][6] = {
      {0, 0x001, 0x002, 0x004, 0x080, 0x008},
      {0, 0, 0, 0, 0, 0x010},
      {0, 0, 0, 0, 0, 0x020},
      {0, 0, 0, 0, 0, 0x040},
      {0, 0, 0, 0, 0, 0x100},
      {0, 0, 0, 0, 0, 0},
  };
  static constexpr uint32_t BitPaire(TypeGenreProcess AGenreSource, TypeGenreProcess AGenreCible) {
    return TableBits[PositionGenre(AGenreCible)][PositionGenre(AGenreSource)];
  }
  // False for a pair without a bit.
  bool EstInterdit(TypeGenreProcess AGenreSource, TypeGenreProcess AGenreCible) const {
    return (FValeur & BitPaire(AGenreSource, AGenreCible)) != 0;
  }
  // A pair without a bit changes nothing.
  void SetInterdit(TypeGenreProcess AGenreSource, TypeGenreProcess AGenreCible, bool AInterdit) {
    const uint32_t bit = BitPaire(AGenreSource, AGenreCible);
    FValeur = AInterdit ? FValeur | bit : FValeur & ~bit;
  }
  friend bool operator==(const TypeParametreInterdictionApplication&,
                         const TypeParametreInterdictionApplication&) = default;
};

using TArrayIPsPosteConnecte = QList<TypeIPPosteConnecte>;

ORQ_RECORD(TypeIPPosteConnecte, ORQ_CHAMP(IP), ORQ_CHAMP(IdentifiantMachine), ORQ_CHAMP(EnBlackListe),
           ORQ_CHAMP(NombreSuspension), ORQ_CHAMP(PointBlackList), ORQ_CHAMP(TickcountDernierEvenement))
ORQ_RECORD(TypePlageIp, ORQ_CHAMP(Debut), ORQ_CHAMP(Fin))
ORQ_RECORD(TypeBlocIp, ORQ_CHAMP(Plage), ORQ_CHAMP(NombreBits))
ORQ_RECORD(TypeBlocsIpBlacklistage, ORQ_CHAMP(Listes))
ORQ_RECORD(TypeParametreInterdictionApplication, ORQ_CHAMP(FValeur))

// Implemented by the server; the console reads and changes a server's TCP security through it.
ORQ_INTERFACE_INVOCABLE(IServiceSecuriteServeurTCP, IInterface, "{40F51CBA-5ED6-4DF6-8A5E-F9C779446FA2}",
                        (bool, GetModePasDeBlackListage),
                        (bool, GetModeBlackListageMachine),
                        (TArrayIPsPosteConnecte, GetListePostesConnectes),
                        (QList<double>, GetDatesSaturation),
                        (int32_t, GetNiveauSecurite),
                        (void, GetParametres, (int32_t&, ANiveauSecurite, out), (bool&, AFiltrageDesApplications, out),
                         (bool&, AGererParInterdiction, out),
                         (TypeParametreInterdictionApplication&, AInterdictionApplication, out),
                         (TypeBlocsIpBlacklistage&, ABlocsIpBlacklistage, out), (bool&, AConsistant, out)),
                        (void, SetModePasDeBlackListage, (bool, AValeur)),
                        (void, SetModeBlackListageMachine, (bool, AValeur)),
                        (void, SetNiveauSecurite, (int32_t, ANiveauSecurite)),
                        (void, SetOptionsSecurite, (bool, AFiltrageDesApplications), (bool, AGererParInterdiction)),
                        (void, SetInterdictionApplication,
                         (const TypeParametreInterdictionApplication&, AInterdictionApplication)),
                        (void, SetBlocsIpBlacklistage, (const TypeBlocsIpBlacklistage&, ABlocsIpBlacklistage)),
                        (void, EffacerBlackList))
