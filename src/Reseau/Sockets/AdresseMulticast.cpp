/*
 * Defines the IPv4 and IPv6 multicast blocks as constants built on first use, and checks a group
 * address against the block of its family, raising with the block's bounds in the message.
 */
#include "Reseau/Sockets/AdresseMulticast.h"

// Bounds and prefix length are taken as given, so they must agree: the check reads ADebut and
// ANombreBits, the message AFin.
static TypeBlocIp Bloc(const TypeAdresseIp& ADebut, const TypeAdresseIp& AFin, int32_t ANombreBits) {
  TypeBlocIp bloc;
  bloc.Plage.Debut = ADebut;
  bloc.Plage.Fin = AFin;
  bloc.NombreBits = ANombreBits;
  return bloc;
}

const TypeBlocIp& BlocMulticastIPv4() {
  static const TypeBlocIp bloc =
      Bloc(QByteArray::fromHex("e0000000"), QByteArray::fromHex("efffffff"), 4);
  return bloc;
}

const TypeBlocIp& BlocMulticastIPv6() {
  static const TypeBlocIp bloc = Bloc(QByteArray::fromHex("ff000000000000000000000000000000"),
                                      QByteArray(16, static_cast<char>(0xFF)), 8);
  return bloc;
}

static void VerifierDansBloc(const TypeBlocIp& ABloc, const TypeAdresseIp& AAdresse) {
  if (EstDansBloc(ABloc, AAdresse)) return;
  throw Exception(AdresseMulticast_RS_HorsPlageMulticast_SS,
                  {AdresseIpVersChaine(ABloc.Plage.Debut), AdresseIpVersChaine(ABloc.Plage.Fin)});
}

void VerifierAdresseMulticastIPv4(const TypeAdresseIp& AAdresse) { VerifierDansBloc(BlocMulticastIPv4(), AAdresse); }
void VerifierAdresseMulticastIPv6(const TypeAdresseIp& AAdresse) { VerifierDansBloc(BlocMulticastIPv6(), AAdresse); }
