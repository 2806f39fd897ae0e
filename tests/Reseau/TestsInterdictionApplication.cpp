// The bans between kinds of applications: one bit per (connecting kind, kind connected to) pair that has one.

#include "Reseau/Sockets/SecuriteServeurTCP.h"

#include <gtest/gtest.h>

namespace {

// Crossed with itself below, this gives 9 x 9 = 81 pairs; a kind left out of it would go
// unchecked.
constexpr TypeGenreProcess TousGenresInterdiction[] = {GP_Inconnu,     GP_Controleur, GP_Serveur,
                                                       GP_Client,      GP_ServeurHttp, GP_Relais,
                                                       GP_ServiceWeb,  GP_AdminClientControleur,
                                                       GP_ClientEchangeData};

// The bit each pair reads, 0 for a pair without a bit.
uint32_t BitAttenduInterdiction(TypeGenreProcess source, TypeGenreProcess cible) {
  // As targets these five kinds are set apart; the remaining ones, unknown, controller, server and
  // client, share the connecting kind's bit.
  const auto speciale = [](TypeGenreProcess g) {
    return g == GP_ServeurHttp || g == GP_Relais || g == GP_ServiceWeb || g == GP_ClientEchangeData ||
           g == GP_AdminClientControleur;
  };
  // The console goes first because it alone has bits towards special targets. Towards an ordinary
  // target it falls through to 0x008, and towards itself to 0.
  if (source == GP_AdminClientControleur) {
    switch (cible) {
      case GP_ServeurHttp: return 0x010;
      case GP_Relais: return 0x020;
      case GP_ServiceWeb: return 0x040;
      case GP_ClientEchangeData: return 0x100;
      default: break;
    }
  }
  // From here on the target no longer matters: a relay reads 0x002 towards a server as towards a
  // client.
  if (speciale(cible)) return 0;
  switch (source) {
    case GP_ServeurHttp: return 0x001;
    case GP_Relais: return 0x002;
    case GP_ServiceWeb: return 0x004;
    case GP_AdminClientControleur: return 0x008;
    case GP_ClientEchangeData: return 0x080;
    default: return 0;
  }
}

TEST(InterdictionApplication, ChaqueCaseDeLaTable) {
  QList<uint32_t> bitsVus;
  for (const TypeGenreProcess source : TousGenresInterdiction)
    for (const TypeGenreProcess cible : TousGenresInterdiction) {
      const uint32_t bit = BitAttenduInterdiction(source, cible);
      SCOPED_TRACE(testing::Message() << int(source) << " -> " << int(cible));
      EXPECT_EQ(TypeParametreInterdictionApplication::BitPaire(source, cible), bit);

      TypeParametreInterdictionApplication tout{0xFFFFFFFFu};
      // With all bits set, a ban is read exactly for the pairs that have a bit.
      EXPECT_EQ(tout.EstInterdit(source, cible), bit != 0);
      tout.SetInterdit(source, cible, false);
      // For a pair without a bit, ~0 is all ones: clearing it must change nothing.
      EXPECT_EQ(tout.FValeur, ~bit);

      TypeParametreInterdictionApplication rien;
      rien.SetInterdit(source, cible, true);
      EXPECT_EQ(rien.FValeur, bit);
      // Every other bit set, the pair's clear: the pair reads clear.
      EXPECT_FALSE(TypeParametreInterdictionApplication{~bit}.EstInterdit(source, cible));
      // Ordinary targets share bits, so each is kept once.
      if (bit && !bitsVus.contains(bit)) bitsVus << bit;
    }
  std::sort(bitsVus.begin(), bitsVus.end());
  // Together these are the nine low bits, 0x1FF, each reached by at least one pair.
  EXPECT_EQ(bitsVus, (QList<uint32_t>{0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100}));
}

TEST(InterdictionApplication, PairesSansBitEtBitPartage) {
  // Even with all nine bits set, a client connecting to a server is not banned, and writing that
  // pair has no effect either way.
  TypeParametreInterdictionApplication interdiction{0x1FF};
  EXPECT_FALSE(interdiction.EstInterdit(GP_Client, GP_Serveur));
  interdiction.SetInterdit(GP_Client, GP_Serveur, false);
  EXPECT_EQ(interdiction.FValeur, 0x1FFu);
  interdiction.FValeur = 0;
  interdiction.SetInterdit(GP_Client, GP_Serveur, true);
  EXPECT_EQ(interdiction.FValeur, 0u);

  // The console against the server and against a client: one bit.
  interdiction.SetInterdit(GP_AdminClientControleur, GP_Serveur, true);
  EXPECT_EQ(interdiction.FValeur, 0x008u);
  EXPECT_TRUE(interdiction.EstInterdit(GP_AdminClientControleur, GP_Client));
  // Lifting the ban through the client lifts it for the server too, and brings the value back to 0
  // for the next check.
  interdiction.SetInterdit(GP_AdminClientControleur, GP_Client, false);
  EXPECT_FALSE(interdiction.EstInterdit(GP_AdminClientControleur, GP_Serveur));
  // A kind beyond the enumeration counts as the server.
  interdiction.SetInterdit(GP_Relais, static_cast<TypeGenreProcess>(200), true);
  EXPECT_EQ(interdiction.FValeur, 0x002u);
}

}  // namespace
