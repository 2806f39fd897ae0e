/*
 * Plays the communication service over a TEtatConfCommunicationEssai that the test owns and must
 * keep alive while it is served. UDP and multicast changes pass only the general refusal, while
 * the TCP port, IPv6 and the listening address also go through a check on connected clients.
 * Accepted changes are written to the state, where GetInfos reads them back. A scenario fills the
 * same state beforehand.
 */
#include "ServeurEssai/ServiceConfCommunicationEssai.h"

#include "Reseau/Sockets/AdresseIp.h"
#include "ServeurEssai/PublicationServicesEssai.h"
#include "ServeursAdministres/Administration/ExceptionsConfCommunication.h"

#include <QJsonArray>

namespace serveur_essai {

TServiceConfCommunicationEssai::TServiceConfCommunicationEssai(TEtatConfCommunicationEssai* AEtat)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

void TServiceConfCommunicationEssai::GetInfos(TypeParametresConfCommunication& AParametresConfCommunication,
                                              TypeEtatActivationCommunication& AEtatCommunication) {
  // Counted so that a test can tell how many times the settings were read.
  ++FEtat->Lectures;
  AParametresConfCommunication = FEtat->Parametres;
  AEtatCommunication = FEtat->Etat;
}

void TServiceConfCommunicationEssai::VerifierChangement() {
  if (!FEtat->Refus.isEmpty()) throw Exception(FEtat->Refus);
}

void TServiceConfCommunicationEssai::VerifierDepublication(const TypeContexteDepublication& AContexte) {
  // The order matters: a change stopped by the general refusal leaves no context behind, while one
  // stopped by the clients is already recorded when it throws.
  VerifierChangement();
  FEtat->Depublications.append(AContexte);
  // With 3 clients, a context whose VerifierClients is true is refused, and the same change with
  // VerifierClients false goes through.
  if (AContexte.VerifierClients && FEtat->ClientsConnectes > 0)
    throw EErreurArretMiseEnServiceClientsConnectes(
        QString(), QStringLiteral("%1 client(s) connecté(s) au serveur.").arg(FEtat->ClientsConnectes), QString(), {});
}

// Connected clients do not hinder this change, since no context comes with it.
void TServiceConfCommunicationEssai::SetActiverUDP(bool AActiver) {
  VerifierChangement();
  FEtat->Parametres.ActiverUDP = AActiver;
}

void TServiceConfCommunicationEssai::SetPortUDP(uint16_t APortUDP) {
  VerifierChangement();
  FEtat->Parametres.PortUDP = APortUDP;
}

void TServiceConfCommunicationEssai::SetAdresseGroupeMulticast(const QByteArray& AAdresse) {
  VerifierChangement();
  FEtat->Parametres.AdresseGroupeMulticast = AAdresse;
}

void TServiceConfCommunicationEssai::SetPortTCP(uint16_t APortTCP, const TypeContexteDepublication& AContexte) {
  VerifierDepublication(AContexte);
  FEtat->Parametres.PortTCP = APortTCP;
  // A port listed in PortsTcpEnErreur is still accepted and stored: the call does not throw, and
  // the failure shows only in the error text and in ActifTcp at the next GetInfos. Choosing a port
  // outside the list clears both.
  const bool enErreur = FEtat->PortsTcpEnErreur.contains(APortTCP);
  FEtat->Parametres.ErreurActivationTCP = enErreur ? FEtat->ErreurPortTcp : QString();
  FEtat->Etat.ActifTcp = !enErreur;
}

// Activation state and error stay as they are here, because only a change of TCP port recomputes
// them.
void TServiceConfCommunicationEssai::SetIPv6(bool AIPv6, const TypeContexteDepublication& AContexte) {
  VerifierDepublication(AContexte);
  FEtat->Parametres.IPv6 = AIPv6;
}

void TServiceConfCommunicationEssai::SetAdresseEcoute(const QByteArray& AAdresseEcoute,
                                                      const TypeContexteDepublication& AContexte) {
  VerifierDepublication(AContexte);
  FEtat->Parametres.AdresseEcoute = AAdresseEcoute;
}

bool AppliquerScenarioConfCommunication(const QJsonObject& AScenario, TEtatConfCommunicationEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("confCommunication"))) return false;
  const QJsonObject conf = AScenario.value(QStringLiteral("confCommunication")).toObject();
  // Reads one port, with a default for an absent member. The range is checked on the int, since
  // the cast alone would turn 70000 into 4464.
  const auto port = [&](const char* ACle, uint16_t ADefaut) {
    const int valeur = conf.value(QLatin1String(ACle)).toInt(ADefaut);
    if (valeur < 0 || valeur > 65535) throw Exception(QStringLiteral("Port du scénario illisible : ") + QLatin1String(ACle));
    return static_cast<uint16_t>(valeur);
  };
  // Absent members take the fixed defaults below, not the values already in the state, so applying
  // a scenario resets these settings.
  TypeParametresConfCommunication& p = AEtat.Parametres;
  p.PortTCP = port("portTCP", 49300);
  p.PortUDP = port("portUDP", 49301);
  p.ActiverUDP = conf.value(QStringLiteral("activerUDP")).toBool(true);
  p.IPv6 = conf.value(QStringLiteral("ipv6")).toBool();
  p.NomMachineAvecDomaine = conf.value(QStringLiteral("nomMachine")).toString(QStringLiteral("serveur.lycee.fr"));
  const QString multicast = conf.value(QStringLiteral("multicast")).toString(QStringLiteral("239.192.0.48"));
  // The scenario gives the address as text and the state holds it converted, so the default text
  // passes through the same conversion.
  if (!EssayerChaineVersAdresseIp(multicast, p.AdresseGroupeMulticast))
    throw Exception(QStringLiteral("Adresse multicast du scénario illisible : ") + multicast);
  p.ErreurActivationTCP = conf.value(QStringLiteral("erreurTCP")).toString();
  p.ErreurActivationUDP = conf.value(QStringLiteral("erreurUDP")).toString();
  // Derived from the error text, so that a scenario cannot announce a TCP error and an active TCP
  // listening together.
  AEtat.Etat.ActifTcp = p.ErreurActivationTCP.isEmpty();
  AEtat.ClientsConnectes = conf.value(QStringLiteral("clientsConnectes")).toInt();
  for (const QJsonValue& valeur : conf.value(QStringLiteral("portsTcpEnErreur")).toArray())
    AEtat.PortsTcpEnErreur.append(static_cast<uint16_t>(valeur.toInt()));
  AEtat.Refus = conf.value(QStringLiteral("refus")).toString();
  return true;
}

void ServirConfCommunicationEssai(TServeurOrqEssai& AServeur, TEtatConfCommunicationEssai* AEtat) {
  AjouterServiceEssai<IServiceASConfCommunication, TServiceConfCommunicationEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
