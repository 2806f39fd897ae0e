#pragma once
// The search of the product's servers on the local network: a presence request sent by UDP every 5 seconds to the
// IPv4 group (or, alternately, to the IPv4 broadcast address while no group answer came) and to the IPv6 group;
// the servers answer with their announcement. The engine keeps the answering servers for 7 seconds after their
// last answer. Its sockets are read on the main thread, one datagram per read event.

#include "Application/InformationApplication.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/SecuriteServeurTCP.h"
#include "Reseau/Echanges/TypesReseau.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

ORQ_TEXTE(RechercheServeursUDP_RS_DemandePresence_S, "Demande présence serveur depuis %s")
ORQ_TEXTE(RechercheServeursUDP_RS_EchecInitialisation_DSS,
          "L'initialisation de la recherche UDP a échoué (%2:s, %0:d) : %1:s")
ORQ_TEXTE(RechercheServeursUDP_RS_EchecRecherche_DSS, "La recherche UDP a échoué (%2:s, %0:d) : %1:s")

// One answering server.
struct TypeAffichageServeurUDP {
  QString Hote;
  QString StrAdresseIp;  // the datagram's source address, without its port
  uint16_t PortTCP = 0;
  uint8_t GenreProduit = 0;  // TypeProduitTalmeo; 0: no product
  QString NomBase;
  QString StrVersion;
  TypeCompatibiliteApplications VersionCompatible = CA_MiseAJourInutile;
  int64_t TickcountMax = 0;  // dropped once the tick count passes it
};

// The answering servers in display order: hosts in reverse order without regard to case, then address, then port.
// One row per address and port.
class TXiServeurSignaleUDP {
 public:
  // The row of that address and port, -1 when none.
  int Chercher(const QString& AAdresse, uint16_t APort) const;
  // Replaces the row of the same address and port, or adds it; keeps the display order.
  void Remplacer(const TypeAffichageServeurUDP& AServeur);
  // Drops the rows whose time is past; true when one went.
  bool Expirer(int64_t ATickCount);
  void Vider() { FLignes.clear(); }
  const QList<TypeAffichageServeurUDP>& Lignes() const { return FLignes; }

 private:
  QList<TypeAffichageServeurUDP> FLignes;
};

class TRechercheServeursUDP {
 public:
  struct TypeArgumentsCompatibilite {
    int NbNumeros = 0;
    uint32_t ProduitsAcceptes = 0;
    uint32_t GenresAcceptes = 0;
  };
  enum TypeDestination : uint8_t { dGroupeIPv4, dDiffusionIPv4, dGroupeIPv6 };

  static constexpr int IntervalleRequetesMs = 5000;
  static constexpr int DureeVieServeurMs = 7000;
  static constexpr int TailleMaxDatagramme = 100000;

  TRechercheServeursUDP(const IPtr<IInformationApplication>& AInformation, const TypeArgumentsCompatibilite& AArguments);
  ~TRechercheServeursUDP();
  TRechercheServeursUDP(const TRechercheServeursUDP&) = delete;
  TRechercheServeursUDP& operator=(const TRechercheServeursUDP&) = delete;

  // The request: 0x50, the product tag, then the text naming the console, in UTF-8.
  static QByteArray Requete(const QString& ALibelleConsole);
  // Whether a server of that compatibility may be chosen.
  static bool EstChoisissable(TypeCompatibiliteApplications ACompatibilite);

  // Opens the two sockets, starts the timer and sends the request to both groups; raises when a socket cannot be
  // set up or a request cannot be sent.
  void Demarrer(const TypeParametresRechercheUDPClient& AParametres);
  // The port or the groups changed: destinations computed again, table emptied, request sent to both groups.
  void Redemarrer(const TypeParametresRechercheUDPClient& AParametres);
  // One turn of the timer: the request to the IPv4 group or broadcast, then to the IPv6 group; expired rows go.
  void Tic();
  // Steps of a read datagram (its source address as text, the IPv4 socket or not); bad answers are dropped.
  void TraiterReponse(const QByteArray& ADatagramme, const QString& AAdresseSource, bool AIPv4);
  // Points a destination elsewhere for good, whatever the parameters (tests: a responder on the loopback).
  void DefinirDestination(TypeDestination ADestination, const QString& AAdresse, uint16_t APort);

  const TXiServeurSignaleUDP& Table() const { return FTable; }
  const TypeParametresRechercheUDPClient& Parametres() const { return FParametres; }
  bool Alterner() const { return FAlterner; }
  TypeDestination DerniereDestinationIPv4() const { return FDerniereDestination; }
  bool TimerActif() const { return FTimer.isActive(); }
  // Pauses the timer, as while a message is on screen.
  void SuspendreTimer(bool ASuspendre);

  // The table changed (a row added, replaced or dropped).
  std::function<void()> OnChangement;
  // A turn of the timer failed: its message, shown with the timer paused.
  std::function<void(const QString&)> OnErreur;

 private:
  struct TSockets;
  void CalculerDestinations();
  void Envoyer(TypeDestination ADestination);
  void Lire(bool AIPv4);
  void ExpirerEtNotifier(bool AChange);

  IPtr<IInformationApplication> FInformation;
  TypeArgumentsCompatibilite FArguments;
  TypeParametresRechercheUDPClient FParametres;
  QByteArray FRequete;
  TXiServeurSignaleUDP FTable;
  TypeDestination FDerniereDestination = dGroupeIPv4;
  bool FAlterner = true;
  QTimer FTimer;
  std::unique_ptr<TSockets> FSockets;
};
