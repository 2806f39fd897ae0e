#pragma once
// The communication settings of the Orq test server, as its communication service gives and changes them: the
// scenario sets them, the connected clients that make a change of listening ask first, and the errors of
// activation it reports. Everything lives in a TEtatConfCommunicationEssai that the tests script and read. Test
// equipment only.

#include "Reseau/Echanges/ServicesASPublication.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace serveur_essai {

class TServeurOrqEssai;

struct TEtatConfCommunicationEssai {
  TypeParametresConfCommunication Parametres;
  TypeEtatActivationCommunication Etat{true};
  // That many clients connected: a change of listening that checks them is refused.
  int ClientsConnectes = 0;
  // Listening on these TCP ports fails with that error.
  QList<uint16_t> PortsTcpEnErreur;
  QString ErreurPortTcp = QStringLiteral("Le port est déjà utilisé par une autre application.");
  // Not empty: every change is refused with that text.
  QString Refus;

  // What happened: the contexts of the changes of listening.
  QList<TypeContexteDepublication> Depublications;
  int Lectures = 0;
};

class TServiceConfCommunicationEssai : public TObjetInterfacable, public IServiceASConfCommunication {
  ORQ_INTERFACES(TServiceConfCommunicationEssai, TObjetInterfacable, IServiceASConfCommunication)

 public:
  explicit TServiceConfCommunicationEssai(TEtatConfCommunicationEssai* AEtat);

  void GetInfos(TypeParametresConfCommunication& AParametresConfCommunication,
                TypeEtatActivationCommunication& AEtatCommunication) override;
  void SetActiverUDP(bool AActiver) override;
  void SetPortUDP(uint16_t APortUDP) override;
  void SetAdresseGroupeMulticast(const QByteArray& AAdresse) override;
  void SetPortTCP(uint16_t APortTCP, const TypeContexteDepublication& AContexteDepublication) override;
  void SetIPv6(bool AIPv6, const TypeContexteDepublication& AContexteDepublication) override;
  void SetAdresseEcoute(const QByteArray& AAdresseEcoute, const TypeContexteDepublication& AContexteDepublication) override;

 private:
  void VerifierChangement();
  // A change of listening: refused while clients are connected and the context checks them.
  void VerifierDepublication(const TypeContexteDepublication& AContexte);

  TEtatConfCommunicationEssai* FEtat;
};

// A scenario's member "confCommunication": {"portTCP", "portUDP", "activerUDP", "ipv6", "nomMachine",
// "multicast" (text), "erreurTCP", "erreurUDP", "clientsConnectes", "portsTcpEnErreur": [ports], "refus"}.
// Raises a French error on a malformed value.
// False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioConfCommunication(const QJsonObject& AScenario, TEtatConfCommunicationEssai& AEtat);

// Serves that state on every interlocutor the server makes from now on, besides what it served already.
void ServirConfCommunicationEssai(TServeurOrqEssai& AServeur, TEtatConfCommunicationEssai* AEtat);

}  // namespace serveur_essai
