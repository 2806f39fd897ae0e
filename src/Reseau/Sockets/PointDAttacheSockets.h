#pragma once
// Socket addresses and their texts, name resolution, and the client TCP end point: one outgoing connection per
// communication, made through the completion port of the driving thread.

#include "Reseau/Sockets/AdresseIp.h"
#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"

#include <QList>
#include <netinet/in.h>

// An address that does not read or that cannot be written, %1 saying why in French; %0, the code, is not shown.
ORQ_TEXTE(UtilitairesWinsock_RS_AdresseInvalideTexte_DS, "Adresse invalide : %1:s")
ORQ_TEXTE(UtilitairesWinsock_RS_AdresseInvalideAdresse_DS, "Adresse invalide : %1:s.")
ORQ_TEXTE(UtilitairesWinsock_RS_AdresseProtocole, "L'adresse n'est pas une adresse valide pour ce protocole.")
// What a user reads of a failed name resolution: the name twice, on two lines, and the failure's meaning (%1),
// never the resolver's call, code or English text.
ORQ_TEXTE(UtilitairesWinsock_RS_EchecResolutionDns_SDS,
          "Échec de la résolution DNS du nom \"%0:s\" : %1:s.\r\nVeuillez vérifier que l'adresse saisie \"%0:s\" est "
          "correcte.")
ORQ_TEXTE(UtilitairesWinsock_RS_NomIntrouvable, "hôte inconnu")
ORQ_TEXTE(UtilitairesWinsock_RS_ServiceNomsMuet, "le service de noms (DNS) ne répond pas")
ORQ_TEXTE(UtilitairesWinsock_RS_PortInvalide_S, "le port \"%s\" n'est pas valide")
ORQ_TEXTE(UtilitairesWinsock_RS_EchecServiceNoms, "le service de noms (DNS) a échoué")
ORQ_TEXTE(UtilitairesWinsock_RS_SurServeur_S, " (serveur %s)")

// A name that did not resolve: the message says what it means; Detail, for a trace, gives the resolver's call, its
// code and its own text.
class EResolutionNom : public EOSError {
 public:
  EResolutionNom(const QString& message, int code, const QString& detail)
      : EOSError(message, code), FDetail(detail) {}
  const QString& Detail() const { return FDetail; }
  ORQ_CORPS_EXCEPTION(EResolutionNom)

 private:
  QString FDetail;
};

using TypeAdressesSocket = QList<sockaddr_storage>;

// The text of an address of that family (AF_INET, AF_INET6), with an optional port (a.b.c.d:port,
// [v6]:port); IPv4 groups may have leading zeros. Numbers are decimal digits only.
// Raises "Adresse invalide : "texte" n'est pas une adresse IP valide.".
sockaddr_storage ChaineVersAdresseSocket(int famille, const QString& texte);
// That error's message.
QString MessageAdresseSocketIllisible(const QString& texte);
bool EssayerChaineVersAdresseSocket(int famille, const QString& texte, sockaddr_storage& adresse);
// 192.0.2.1:8080, [2001:db8::1]:443; no port part when the port is 0.
QString AdresseSocketVersChaine(const sockaddr_storage& adresse);

struct TypeAdresseSocket {
  static sockaddr_in& VerifierIPv4(sockaddr_storage& adresse);
  static sockaddr_in6& VerifierIPv6(sockaddr_storage& adresse);
  static uint16_t GetPortIPv4(sockaddr_storage adresse);
  static void SetPortIPv4(sockaddr_storage& adresse, uint16_t port);
  static uint16_t GetPortIPv6(sockaddr_storage adresse);
  static void SetPortIPv6(sockaddr_storage& adresse, uint16_t port);
  static void SetAdresseIPv4(sockaddr_storage& adresse, const TypeAdresseIp& octets);
  static void SetAdresseIPv6(sockaddr_storage& adresse, const TypeAdresseIp& octets);
};

// Every address the resolver gives, in its order; raises EResolutionNom on failure.
TypeAdressesSocket ResoudreNomDns(const QString& nom, const QString& service, int flags, int famille,
                                  int typeSocket, int protocole);
// The first IPv4 address, else the first address.
sockaddr_storage ChoisirAdresseIPv4(const TypeAdressesSocket& adresses);
// The order in which a connection tries the addresses: the IPv4 ones first, each group in the resolver's order.
TypeAdressesSocket OrdonnerAdressesIPv4(const TypeAdressesSocket& adresses);

inline constexpr uint32_t DelaiConnexionParDefaut = 20000;

class TPointDAttacheClientSocket : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttacheClientSocket, TObjetInterfacable, IPointDAttacheCanauxCommunication)
 public:
  // The addresses tried in order until one answers within delaiConnexionMs each.
  explicit TPointDAttacheClientSocket(const TypeAdressesSocket& adresses,
                                      uint32_t delaiConnexionMs = DelaiConnexionParDefaut);

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return true; }
  int32_t Initialiser(uint64_t) override {
    FCanalOuvert = false;
    return 0;
  }
  int32_t Finaliser() override { return 0; }
  int32_t OuvrirCanal(uint64_t port, TOverlapped* overlapped, void* tampon, THandleCanal& canal) override;
  bool DecrireCanal(THandleCanal canal, QString& description) override;
  int32_t FermerCanal(THandleCanal canal) override;
  bool EstEnModeMessage() override { return false; }
  // Names the server: " (serveur 192.0.2.1:49700)".
  void CompleterMessageErreur(QString& message, int32_t code) override;
  bool EstErreurFatale(int32_t code) override;

 private:
  bool FVerrouille = false;
  TypeAdressesSocket FAdresses;
  uint32_t FDelaiConnexion;
  bool FCanalOuvert = false;
  TPortTerminaison* FPort = nullptr;
};
