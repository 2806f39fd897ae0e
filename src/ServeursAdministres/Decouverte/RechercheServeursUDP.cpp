/*
 * Finds servers on the local network by repeating one prebuilt UDP request and keeping a table of
 * those that answer. Demarrer opens an IPv4 and an IPv6 socket and starts the timer. Each timeout
 * goes through Tic to Envoyer, while socket notifiers lead arriving datagrams through Lire to
 * TraiterReponse, which fills the table. FDerniereDestination and FAlterner link the two paths:
 * the first tells what an IPv4 answer replies to, the second whether broadcasts still take turns
 * with the group. Both paths end in ExpirerEtNotifier, so old rows leave on a tick as well as on
 * an answer.
 */
#include "ServeursAdministres/Decouverte/RechercheServeursUDP.h"

#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "ServeursAdministres/Decouverte/EnvoiHost.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <QSocketNotifier>
#include <asio/ip/udp.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

namespace {

// Display order: hosts in reverse order without regard to case, then address, then port.
bool AvantDansLAffichageUDP(const TypeAffichageServeurUDP& a, const TypeAffichageServeurUDP& b) {
  // The operands are swapped to reverse the order: "beta" comes before "Alpha".
  const int hotes = QString::compare(b.Hote, a.Hote, Qt::CaseInsensitive);
  if (hotes != 0) return hotes < 0;
  const int adresses = QString::compare(a.StrAdresseIp, b.StrAdresseIp, Qt::CaseSensitive);
  if (adresses != 0) return adresses < 0;
  return a.PortTCP < b.PortTCP;
}

// The three arguments are code, message and call, in that order, because the texts pick them by
// index: %0 is the code, %1 the message, %2 the call.
[[noreturn]] void LeverEchecSocketUDP(const TTexteUtilisateur& ATexte, const std::error_code& AErreur, const char* AAppel) {
  throw Exception(ATexte.Texte(), {AErreur.value(), QString::fromStdString(AErreur.message()), QString::fromLatin1(AAppel)});
}

// Unreachable destinations are silent: a machine without a route for a family still searches on the other.
bool DestinationInjoignableUDP(const std::error_code& AErreur) {
  return AErreur == std::errc::host_unreachable || AErreur == std::errc::network_unreachable;
}

}  // namespace

// ---- TXiServeurSignaleUDP ---------------------------------------------------------------------------------------

int TXiServeurSignaleUDP::Chercher(const QString& AAdresse, uint16_t APort) const {
  // The host is not part of the key, so a server that changes its name keeps its single row.
  for (int i = 0; i < FLignes.size(); ++i)
    if (FLignes[i].PortTCP == APort && FLignes[i].StrAdresseIp == AAdresse) return i;
  return -1;
}

// The old row goes first because its host, and so its place, may have changed. The list is then
// still sorted, as the binary search for the insertion point requires.
void TXiServeurSignaleUDP::Remplacer(const TypeAffichageServeurUDP& AServeur) {
  if (const int ligne = Chercher(AServeur.StrAdresseIp, AServeur.PortTCP); ligne >= 0) FLignes.removeAt(ligne);
  FLignes.insert(std::upper_bound(FLignes.begin(), FLignes.end(), AServeur, AvantDansLAffichageUDP), AServeur);
}

bool TXiServeurSignaleUDP::Expirer(int64_t ATickCount) {
  // The comparison is strict: a row whose limit is 7000 is still there at tick 7000 and goes at
  // 7001.
  return FLignes.removeIf([ATickCount](const TypeAffichageServeurUDP& s) { return s.TickcountMax < ATickCount; }) > 0;
}

// ---- Sockets ----------------------------------------------------------------------------------------------------

// The two sockets, never run by their context: they are non-blocking and read when the main loop says they are
// readable.
struct TRechercheServeursUDP::TSockets {
  // Declared before the sockets, which are built on it and must be destroyed before it.
  asio::io_context Io;
  asio::ip::udp::socket IPv4{Io};
  asio::ip::udp::socket IPv6{Io};
  std::unique_ptr<QSocketNotifier> LectureIPv4;
  std::unique_ptr<QSocketNotifier> LectureIPv6;
  // These three arrays are indexed by TypeDestination, so their size must follow that enumeration.
  std::array<asio::ip::udp::endpoint, 3> Destinations;
  std::array<bool, 3> DestinationsValides{};
  std::array<std::optional<asio::ip::udp::endpoint>, 3> DestinationsImposees;
  QByteArray Tampon{TRechercheServeursUDP::TailleMaxDatagramme + 1, Qt::Uninitialized};

  // The notifiers watch the native handles of the sockets, so they go before the sockets close
  // them.
  ~TSockets() {
    LectureIPv4.reset();
    LectureIPv6.reset();
  }

  static void Ouvrir(asio::ip::udp::socket& ASocket, const asio::ip::udp& AFamille) {
    std::error_code erreur;
    ASocket.open(AFamille, erreur);
    if (erreur) LeverEchecSocketUDP(RechercheServeursUDP_RS_EchecInitialisation_DSS, erreur, "socket");
    // Lire runs on the main thread: with a blocking socket, a read event with nothing left to read
    // would freeze it.
    ASocket.non_blocking(true, erreur);
    // Port 0 lets the system choose a free port; the servers answer to it, as it is the source
    // port of the request.
    if (!erreur) ASocket.bind(asio::ip::udp::endpoint(AFamille, 0), erreur);
    if (erreur) {
      // Closed before raising, since Envoyer and SuspendreTimer take an open socket as one that is
      // ready for use.
      ASocket.close();
      LeverEchecSocketUDP(RechercheServeursUDP_RS_EchecInitialisation_DSS, erreur, "bind");
    }
    ASocket.set_option(asio::socket_base::broadcast(true), erreur);
    if (erreur) {
      ASocket.close();
      LeverEchecSocketUDP(RechercheServeursUDP_RS_EchecInitialisation_DSS, erreur, "setsockopt");
    }
  }
};

// ---- TRechercheServeursUDP --------------------------------------------------------------------------------------

TRechercheServeursUDP::TRechercheServeursUDP(const IPtr<IInformationApplication>& AInformation,
                                             const TypeArgumentsCompatibilite& AArguments)
    : FInformation(AInformation), FArguments(AArguments), FSockets(std::make_unique<TSockets>()) {
  // Built once and sent unchanged to each destination; without an application object the label is
  // empty.
  FRequete = Requete(FInformation ? FInformation->GetLibelleVersion(4, {olvAvecGenre}) : QString());
  FTimer.setInterval(IntervalleRequetesMs);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    try {
      Tic();
    } catch (const Exception& e) {
      // The timer stands still while OnErreur runs, so a handler that keeps the event loop turning
      // does not get another failing tick on top. It then starts again with a full interval, and
      // the search goes on.
      FTimer.stop();
      if (OnErreur) OnErreur(e.Message());
      FTimer.start();
    }
  });
}

// Defined here because the unique_ptr needs the complete TSockets to destroy it.
TRechercheServeursUDP::~TRechercheServeursUDP() = default;

QByteArray TRechercheServeursUDP::Requete(const QString& ALibelleConsole) {
  return ConstruireRequeteRecherche(Format(RechercheServeursUDP_RS_DemandePresence_S.Texte(), {ALibelleConsole}).toUtf8());
}

bool TRechercheServeursUDP::EstChoisissable(TypeCompatibiliteApplications ACompatibilite) {
  switch (ACompatibilite) {
    case CA_MiseAJourInutile:
    case CA_MiseAJourPossible:
    case CA_MiseAJourObligatoire:
    case CA_VersionsCompatibles: return true;
    // A compatibility value not listed above, including one added later, cannot be chosen.
    default: return false;
  }
}

// Fills the destinations from FParametres, so it must run after each change of the parameters and
// before the next Envoyer.
void TRechercheServeursUDP::CalculerDestinations() {
  // The number of bytes decides the family: 4 give an IPv4 address, 16 an IPv6 one. Any other
  // size, empty included, returns false, and Envoyer then skips that destination.
  auto groupe = [](const QByteArray& AOctets, uint16_t APort, asio::ip::udp::endpoint& ADestination) {
    if (AOctets.size() == 4) {
      asio::ip::address_v4::bytes_type octets;
      std::copy_n(reinterpret_cast<const unsigned char*>(AOctets.constData()), 4, octets.begin());
      ADestination = {asio::ip::make_address_v4(octets), APort};
      return true;
    }
    if (AOctets.size() == 16) {
      asio::ip::address_v6::bytes_type octets;
      std::copy_n(reinterpret_cast<const unsigned char*>(AOctets.constData()), 16, octets.begin());
      ADestination = {asio::ip::make_address_v6(octets), APort};
      return true;
    }
    return false;
  };
  auto& d = FSockets->Destinations;
  auto& valides = FSockets->DestinationsValides;
  valides[dGroupeIPv4] = groupe(FParametres.AdresseMulticastIPv4, FParametres.Port, d[dGroupeIPv4]);
  d[dDiffusionIPv4] = {asio::ip::address_v4::broadcast(), FParametres.Port};
  valides[dDiffusionIPv4] = true;
  valides[dGroupeIPv6] = groupe(FParametres.AdresseMulticastIPv6, FParametres.Port, d[dGroupeIPv6]);
  // Imposed destinations are laid over the computed ones last, so that they survive a Redemarrer
  // with other parameters.
  for (size_t i = 0; i < d.size(); ++i)
    if (const auto& imposee = FSockets->DestinationsImposees[i]) {
      d[i] = *imposee;
      valides[i] = true;
    }
}

// An address that cannot be parsed makes make_address throw before anything is stored, so the
// previous destination stays.
void TRechercheServeursUDP::DefinirDestination(TypeDestination ADestination, const QString& AAdresse, uint16_t APort) {
  FSockets->DestinationsImposees[ADestination] =
      asio::ip::udp::endpoint(asio::ip::make_address(AAdresse.toStdString()), APort);
  CalculerDestinations();
}

// Meant for one call: asio refuses to open a socket that is already open, so later changes of
// parameters go through Redemarrer.
void TRechercheServeursUDP::Demarrer(const TypeParametresRechercheUDPClient& AParametres) {
  FParametres = AParametres;
  CalculerDestinations();
  TSockets::Ouvrir(FSockets->IPv4, asio::ip::udp::v4());
  TSockets::Ouvrir(FSockets->IPv6, asio::ip::udp::v6());
  // The notifier needs the native handle, which exists only once Ouvrir has succeeded.
  FSockets->LectureIPv4 = std::make_unique<QSocketNotifier>(FSockets->IPv4.native_handle(), QSocketNotifier::Read);
  QObject::connect(FSockets->LectureIPv4.get(), &QSocketNotifier::activated, [this] { Lire(true); });
  FSockets->LectureIPv6 = std::make_unique<QSocketNotifier>(FSockets->IPv6.native_handle(), QSocketNotifier::Read);
  QObject::connect(FSockets->LectureIPv6.get(), &QSocketNotifier::activated, [this] { Lire(false); });
  FTimer.start();
  Envoyer(dGroupeIPv4);
  Envoyer(dGroupeIPv6);
}

// The sockets and the timer are left as they are: the local ports do not depend on the parameters,
// only the destinations do.
void TRechercheServeursUDP::Redemarrer(const TypeParametresRechercheUDPClient& AParametres) {
  FParametres = AParametres;
  CalculerDestinations();
  FTable.Vider();
  if (OnChangement) OnChangement();
  Envoyer(dGroupeIPv4);
  Envoyer(dGroupeIPv6);
}

// Resuming before Demarrer has opened the sockets does nothing. Resuming later starts a whole new
// interval.
void TRechercheServeursUDP::SuspendreTimer(bool ASuspendre) {
  if (ASuspendre)
    FTimer.stop();
  else if (FSockets->IPv4.is_open())
    FTimer.start();
}

void TRechercheServeursUDP::Envoyer(TypeDestination ADestination) {
  // The group and the broadcast address share the IPv4 socket.
  const bool ipv4 = ADestination != dGroupeIPv6;
  asio::ip::udp::socket& socket = ipv4 ? FSockets->IPv4 : FSockets->IPv6;
  // Recorded before the checks and the sending, so the alternation moves on even when the group is
  // invalid or the sending fails: the next Tic then tries the broadcast.
  if (ipv4) FDerniereDestination = ADestination;
  if (!socket.is_open() || !FSockets->DestinationsValides[ADestination]) return;
  std::error_code erreur;
  socket.send_to(asio::buffer(FRequete.constData(), static_cast<size_t>(FRequete.size())),
                 FSockets->Destinations[ADestination], 0, erreur);
  // A full send buffer is not an error either, as the next tick sends the request again.
  if (erreur && !DestinationInjoignableUDP(erreur) && erreur != asio::error::would_block)
    LeverEchecSocketUDP(RechercheServeursUDP_RS_EchecRecherche_DSS, erreur, "sendto");
}

// While FAlterner holds, IPv4 ticks go broadcast, group, broadcast, since Demarrer began with the
// group; that is one broadcast every 10 seconds. Once it is false, each tick uses the group. A
// sending that raises skips the rest of the turn, expiry included.
void TRechercheServeursUDP::Tic() {
  const TypeDestination destination =
      FDerniereDestination == dGroupeIPv4 && FAlterner ? dDiffusionIPv4 : dGroupeIPv4;
  Envoyer(destination);
  Envoyer(dGroupeIPv6);
  ExpirerEtNotifier(false);
}

// Expiry runs whatever AChange says, and one call notifies at most once, however many rows went.
void TRechercheServeursUDP::ExpirerEtNotifier(bool AChange) {
  if (FTable.Expirer(Horloge().TickCount())) AChange = true;
  if (AChange && OnChangement) OnChangement();
}

void TRechercheServeursUDP::Lire(bool AIPv4) {
  asio::ip::udp::socket& socket = AIPv4 ? FSockets->IPv4 : FSockets->IPv6;
  asio::ip::udp::endpoint source;
  std::error_code erreur;
  // One byte more than accepted tells a datagram too large from one that just fits.
  const size_t lus = socket.receive_from(
      asio::buffer(FSockets->Tampon.data(), static_cast<size_t>(FSockets->Tampon.size())), source, 0, erreur);
  // A failed read, an empty datagram and one too large are dropped alike; if more datagrams wait,
  // the notifier fires again.
  if (erreur || lus == 0 || lus > static_cast<size_t>(TailleMaxDatagramme)) return;
  try {
    TraiterReponse(QByteArray(FSockets->Tampon.constData(), static_cast<qsizetype>(lus)),
                   QString::fromStdString(source.address().to_string()), AIPv4);
  } catch (const Exception&) {
    // A bad answer is not the user's business.
  }
}

// Also callable without a socket, as it takes the datagram and its source as plain values.
void TRechercheServeursUDP::TraiterReponse(const QByteArray& ADatagramme, const QString& AAdresseSource, bool AIPv4) {
  const QByteArray donnees = ExtraireDonneesDatagrammeRecherche(ADatagramme);
  if (donnees.isEmpty()) return;
  // A group answers: the broadcasts stop.
  if (AIPv4 && FDerniereDestination == dGroupeIPv4) FAlterner = false;
  // The alternation may already have stopped by now: a datagram with a valid envelope is enough
  // for that, even if its announcement cannot be read.
  TEnvoiHostServeurAncien annonce;
  if (!annonce.Deserialiser(donnees)) return;
  uint8_t raison = 0;
  TypeAffichageServeurUDP serveur;
  serveur.Hote = annonce.FHost;
  serveur.StrAdresseIp = AAdresseSource;
  serveur.PortTCP = annonce.FPortTCP;
  serveur.GenreProduit = annonce.FGenreProduit;
  serveur.NomBase = annonce.FNomFichier;
  serveur.StrVersion = annonce.FStrVersion;
  // An incompatible server is still listed with its result; EstChoisissable tells whether it may
  // be chosen.
  serveur.VersionCompatible = annonce.VerifierCompatibilite(FInformation, FArguments.NbNumeros, 0, 0,
                                                            FArguments.ProduitsAcceptes, FArguments.GenresAcceptes,
                                                            raison, OptionsCommunProduits()->ControlerPays);
  // Each answer renews the limit. With an answer at tick 1000 the limit is 8000: the row outlives
  // one silent interval of 5000, not two.
  serveur.TickcountMax = Horloge().TickCount() + DureeVieServeurMs;
  FTable.Remplacer(serveur);
  // An answer counts as a change even when the new row equals the old one.
  ExpirerEtNotifier(true);
}
