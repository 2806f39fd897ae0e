#pragma once
// The connectors of the three end points: a TCP client to one socket address (which can change: the service is
// then replaced), a client of one named pipe, and a server of one named pipe. Each builds its service, not
// started; messages are always framed with the stream header, since none of these end points keeps message
// boundaries.

#include "Communication/ConnecteurServiceCommunication.h"

#include <sys/socket.h>

// The default rights of a served pipe: every access refused to network logons, granted to everyone else.
inline constexpr char16_t SddlTubesNommesParDefaut[] = u"D:(D;;GA;;;NU)(A;;GA;;;WD)";
inline constexpr uint32_t NbInstancesMaxTubes = 255;
inline constexpr uint32_t TailleTamponsTubes = 65536;
inline constexpr uint32_t DelaiParDefautTubes = 50;
// PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED, and GENERIC_READ | GENERIC_WRITE.
inline constexpr uint32_t ModeOuvertureServeurTube = 0x40080003;
inline constexpr uint32_t AccesClientTube = 0xC0000000;

struct IConnecteurSockets : IConnecteurServiceCommunication {
  ORQ_INTERFACE(IConnecteurSockets, IConnecteurServiceCommunication, "{6E4D8409-EA81-4706-8AFD-424C8D1A40E8}")
  // The 128 bytes last given, family 0 (no address) included.
  virtual sockaddr_storage GetAdresse() = 0;
  // A family of 0 leaves the connector without a service; any other builds a fresh service on the address, after
  // the old one has been stopped.
  virtual void SetAdresse(const sockaddr_storage& AAdresse) = 0;
};

class TConnecteurClientSocket : public TConnecteurServiceCommunication, public IConnecteurSockets {
  ORQ_INTERFACES(TConnecteurClientSocket, TConnecteurServiceCommunication, IConnecteurSockets)

 public:
  TConnecteurClientSocket(const IPtr<IAttente>& AAttente, const sockaddr_storage& AAdresse,
                          const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                          uint32_t AVersionProtocole);

  sockaddr_storage GetAdresse() override { return FAdresse; }
  void SetAdresse(const sockaddr_storage& AAdresse) override;

  // The operations of the base, for the second path to them.
  bool GetActif() override { return TConnecteurServiceCommunication::GetActif(); }
  void ChangerActivation(bool AActiver) override { TConnecteurServiceCommunication::ChangerActivation(AActiver); }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override {
    return TConnecteurServiceCommunication::GetFabriqueInvocateurs();
  }
  uint32_t GetVersionProtocole() override { return TConnecteurServiceCommunication::GetVersionProtocole(); }
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override {
    return TConnecteurServiceCommunication::GetInvocateurAbonnes();
  }
  IPtr<IInvocateurMultipleInterface> GetInvocateurDemandesDifferees() override {
    return TConnecteurServiceCommunication::GetInvocateurDemandesDifferees();
  }
  void Demarrer() override { TConnecteurServiceCommunication::Demarrer(); }
  void DemanderEnvoiDonnees(uint64_t ACanal, QByteArray& ADonnees, int32_t AIdEchange) override {
    TConnecteurServiceCommunication::DemanderEnvoiDonnees(ACanal, ADonnees, AIdEchange);
  }
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    TConnecteurServiceCommunication::DemanderExecutionDemandesDifferees(AOption);
  }
  void DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison,
                              TypeGraviteErreurCommunication AGravite) override {
    TConnecteurServiceCommunication::DemanderFermetureCanal(ACanal, ARaison, AGravite);
  }
  void Detacher() override { TConnecteurServiceCommunication::Detacher(); }
  void DemanderTailleMaxMessages(uint64_t ACanal, int32_t ATailleMax) override {
    TConnecteurServiceCommunication::DemanderTailleMaxMessages(ACanal, ATailleMax);
  }

 private:
  sockaddr_storage FAdresse{};
  IPtr<IAttente> FAttente;
};

class TConnecteurClientTubeNomme : public TConnecteurServiceCommunication {
  ORQ_CLASSE(TConnecteurClientTubeNomme, TConnecteurServiceCommunication)

 public:
  // Without a name, no service.
  TConnecteurClientTubeNomme(const IPtr<IAttente>& AAttente, const QString& ANom,
                             const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                             uint32_t AVersionProtocole, uint32_t AAccesDesire, uint32_t AMode);
};

class TConnecteurServeurTubesNommes : public TConnecteurServiceCommunication {
  ORQ_CLASSE(TConnecteurServeurTubesNommes, TConnecteurServiceCommunication)

 public:
  // Without a name, no service. The pipe is open to the processes of this machine only. APairsSAuthentifient:
  // false for a pipe that serves no login, whose peers are then held to complete a frame in time only.
  TConnecteurServeurTubesNommes(const IPtr<IAttente>& AAttente, const QString& ANom,
                                const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                                uint32_t AVersionProtocole, uint32_t AModeOuverture, uint32_t AModeDonnees,
                                bool APairsSAuthentifient = true);
};
