#pragma once
// What the communication tests over real sockets share with their peer program: the service the peer serves, a
// TCP server end point on 127.0.0.1 (the console has none: it only connects), a connector over any end point and
// a wait on a predicate.

#include "Application/ServicesApplication.h"
#include "Communication/ConnecteursPointsDAttache.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Interlocuteurs/InterlocuteurServiceCommunication.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Services/ProxyServiceInvocable.h"
#include "Communication/Services/SerialisationAuto.h"
#include "Communication/ServiceCommPointDAttache.h"
#include "Plateforme/Format.h"

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace communication_essai {

ORQ_INTERFACE_INVOCABLE(IServiceCalculEssai, IInterface, "{3F6E2A1B-7C4D-4E85-9A12-B5C3D7E9F041}",
                        (int32_t, Doubler, (int32_t, A)),
                        (QByteArray, Renvoyer, (const QByteArray&, Octets)),
                        (void, Bloquer))

inline constexpr int32_t RoleServeurEssai = 256;
inline constexpr int32_t RoleClientEssai = 1024;

class TServiceCalculEssai : public TServiceInvocable, public IServiceCalculEssai {
  ORQ_INTERFACES(TServiceCalculEssai, TServiceInvocable, IServiceCalculEssai)

 public:
  explicit TServiceCalculEssai(TInterlocuteur* interlocuteur) : TServiceInvocable(interlocuteur->GetListeProxies()) {}
  int32_t Doubler(int32_t a) override { return 2 * a; }
  QByteArray Renvoyer(const QByteArray& octets) override { return octets; }
  // Never answers: the caller waits until the channel goes.
  void Bloquer() override {
    for (;;) ::pause();
  }

 protected:
  void DeclarerProxies() override {
    Publier(CreerInterface<TProxyGeneriqueServiceInvocable>(TInfoServiceInvocableAuto::De<IServiceCalculEssai>(0).get(),
                                                            TousTypesDeClient, false)
                .get());
  }
};

// One TCP connection per channel, accepted on a socket bound at creation to 127.0.0.1 (port 0: any free one).
class TPointDAttacheServeurSocketEssai : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORQ_INTERFACES(TPointDAttacheServeurSocketEssai, TObjetInterfacable, IPointDAttacheCanauxCommunication)

 public:
  explicit TPointDAttacheServeurSocketEssai(uint16_t port = 0) : TObjetInterfacable(TLiberation::AuDernierRelease) {
    FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    // A server started again on its port finds it free while the old connections wait out their close.
    const int reutiliser = 1;
    if (FEcoute >= 0) ::setsockopt(FEcoute, SOL_SOCKET, SO_REUSEADDR, &reutiliser, sizeof reutiliser);
    if (FEcoute < 0 || ::bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), longueur) != 0 ||
        ::listen(FEcoute, 16) != 0 || ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
      throw Exception(QStringLiteral("écoute impossible"));
    FPortEcoute = ntohs(adresse.sin_port);
  }
  ~TPointDAttacheServeurSocketEssai() override {
    if (FEcoute >= 0) ::close(FEcoute);
  }
  uint16_t PortEcoute() const { return FPortEcoute; }

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool verrouille) override { FVerrouille = verrouille; }
  bool NecessiteAttente() override { return false; }
  int32_t Initialiser(uint64_t) override { return 0; }
  int32_t Finaliser() override {
    if (FEcoute >= 0 && FPort) FPort->Fermer(static_cast<THandleCanal>(FEcoute));
    FEcoute = -1;
    return 0;
  }
  int32_t OuvrirCanal(uint64_t port, TOverlapped* overlapped, void*, THandleCanal& canal) override {
    FPort = TPortTerminaison::PortDepuisHandle(port);
    const int attente = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (attente < 0) return CodeDepuisErrno(errno);
    canal = static_cast<THandleCanal>(attente);
    return FPort->Accepter(static_cast<THandleCanal>(FEcoute), canal, overlapped, nullptr);
  }
  bool DecrireCanal(THandleCanal canal, QString& description) override {
    description = Format(QStringLiteral("{\"type\":\"socket\",\"role\":\"server\",\"id\":\"CN_%0:d\"}"),
                         {static_cast<int64_t>(canal)});
    return true;
  }
  int32_t FermerCanal(THandleCanal canal) override { return FPort ? FPort->Fermer(canal) : 0; }
  bool EstEnModeMessage() override { return false; }
  void CompleterMessageErreur(QString&, int32_t) override {}
  bool EstErreurFatale(int32_t) override { return false; }
  bool EstCoteServeur() override { return true; }

 private:
  bool FVerrouille = false;
  int FEcoute = -1;
  uint16_t FPortEcoute = 0;
  TPortTerminaison* FPort = nullptr;
};

// A connector over any end point.
class TConnecteurPointDAttacheEssai : public TConnecteurServiceCommunication {
  ORQ_CLASSE(TConnecteurPointDAttacheEssai, TConnecteurServiceCommunication)

 public:
  TConnecteurPointDAttacheEssai(const IPtr<IAttente>& attente, const IPtr<IPointDAttacheCanauxCommunication>& point,
                                const IPtr<IFabriqueInvocateursInterlocuteurs>& fabrique)
      : TConnecteurServiceCommunication(fabrique, VersionProtocoleTrames) {
    SetService(CreerServiceCommPointDAttache(point, attente, true));
  }
};

// Ends when the predicate holds.
class TConditionPredicatEssai : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionPredicatEssai, TObjetInterfacable, IConditionFinDAttente)

 public:
  explicit TConditionPredicatEssai(std::function<bool()> predicat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FPredicat(std::move(predicat)) {}
  bool AttenteTerminee(bool, bool) override { return FPredicat(); }

 private:
  std::function<bool()> FPredicat;
};

inline void AttendreQue(const IPtr<IAttente>& attente, std::function<bool()> predicat, int64_t periodeMs = 50) {
  attente->Attendre(CreerInterface<TConditionPredicatEssai>(std::move(predicat)), periodeMs);
}

// The interlocutor over a connector, serving the test service when asked.
inline IPtr<TInterlocuteurServiceCommunication> CreerInterlocuteurEssai(int32_t roles,
                                                                        const IPtr<IConnecteurServiceCommunication>& c) {
  return CreerInterface<TInterlocuteurServiceCommunication>(roles, c, nullptr, false, nullptr, nullptr);
}

inline QString NomTubeEssai() {
  static std::atomic<int> numero{0};
  return QStringLiteral("\\\\.\\pipe\\OrqEssai\\%1-%2").arg(::getpid()).arg(++numero);
}

// One end of a connection: its connector, its interlocutor and the wait the calls use.
struct TBout {
  IPtr<IAttente> Attente;
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<TInterlocuteurServiceCommunication> X;
  TBout(const IPtr<IAttente>& attente, const IPtr<IConnecteurServiceCommunication>& connecteur, int32_t roles)
      : Attente(attente), Connecteur(connecteur), X(CreerInterlocuteurEssai(roles, connecteur)) {}
  ~TBout() {
    if (X) X->Liberer();
  }
  IPtr<IInterlocuteur> I() const { return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(X.get())); }
};

// The service reached through X's route to the interlocutor of that role, once the routes are known.
inline IPtr<IServiceCalculEssai> ServiceDistant(TBout& client, int32_t role, TListeProxiesServicesInvocables& liste) {
  IPtr<IInterlocuteur> serveur;
  AttendreQue(client.Attente, [&] { return bool(serveur = InterlocuteurDeRole(client.I(), role)); });
  const auto fabrique = CreerInterface<TFabriqueInvocateursInterlocuteurs>(128, client.Attente, nullptr);
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(serveur.get(), serveur->GetIdOrigine(), 0, 0);
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceCalculEssai>(0).get(), TousTypesDeClient, false);
  proxy->SetInvocateur(invocateur.get());
  liste.AjouterProxy(proxy.get());
  return liste.GetService<IServiceCalculEssai>();
}

// The idle trigger that the wait stops when it goes is forgotten at the end of each test.
struct TFinServices {
  ~TFinServices() { TServicesApplication::Finaliser(); }
};

}  // namespace communication_essai
