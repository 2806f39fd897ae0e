/*
 * Answers the remote administration service from one TEtatAdministrationDistanceEssai, which the
 * test owns and can fill from a scenario. A served object holds only a pointer to that state, so
 * the state must outlive whatever the server still serves. Changes land in the state and the next
 * read gives them back, unless one of the refusal texts is set, in which case the call throws that
 * text.
 */
#include "ServeurEssai/ServiceAdministrationDistanceEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"

#include <QJsonArray>

namespace serveur_essai {

TServiceAdministrationDistanceEssai::TServiceAdministrationDistanceEssai(TEtatAdministrationDistanceEssai* AEtat)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

void TServiceAdministrationDistanceEssai::InitialiserParametres() {
  // No refusal text is looked at here. With the initial defaults, a reset turns the administration
  // on at port 49310.
  FEtat->Parametres = FEtat->ParametresParDefaut;
  FEtat->Blocs = FEtat->BlocsParDefaut;
  FEtat->Message.clear();
}

void TServiceAdministrationDistanceEssai::GetParametresAdministration(
    TypeParametresAdministrationDistance& AAdministrationDistance, TypeBlocsIp& ABlocsIpAutorisees, QString& AMessage) {
  // Thrown before the outputs are touched, so a refused read leaves the caller's variables as they
  // were.
  if (!FEtat->RefusLecture.isEmpty()) throw Exception(FEtat->RefusLecture);
  AAdministrationDistance = FEtat->Parametres;
  ABlocsIpAutorisees = FEtat->Blocs;
  AMessage = FEtat->Message;
}

void TServiceAdministrationDistanceEssai::SetParametresAdministration(bool AActiver, uint16_t APortTCP) {
  // The old settings survive a refusal. The text stays in Message for the next read, until a
  // successful change or a reset clears it.
  if (!FEtat->RefusActivation.isEmpty()) {
    FEtat->Message = FEtat->RefusActivation;
    throw Exception(FEtat->RefusActivation);
  }
  FEtat->Parametres = {AActiver, APortTCP};
  FEtat->Message.clear();
}

void TServiceAdministrationDistanceEssai::AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) {
  // Noted before the refusal, so that a test also sees the lists that were turned down.
  FEtat->ListesRecues.append(ABlocsIpAutorisees);
  if (!FEtat->RefusBlocs.isEmpty()) throw Exception(FEtat->RefusBlocs);
  FEtat->Blocs = ABlocsIpAutorisees;
}

bool AppliquerScenarioAdministrationDistance(const QJsonObject& AScenario, TEtatAdministrationDistanceEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("administrationDistance"))) return false;
  const QJsonObject admin = AScenario.value(QStringLiteral("administrationDistance")).toObject();
  AEtat.Parametres.Activer = admin.value(QStringLiteral("activer")).toBool(AEtat.Parametres.Activer);
  const int port = admin.value(QStringLiteral("portTCP")).toInt(AEtat.Parametres.PortTCP);
  // Checked as an int before the cast, which would silently turn 65536 into 0.
  if (port < 0 || port > 65535) throw Exception(QStringLiteral("Port du scénario illisible."));
  AEtat.Parametres.PortTCP = static_cast<uint16_t>(port);
  for (const QJsonValue& valeur : admin.value(QStringLiteral("blocs")).toArray()) {
    const QStringList parties = valeur.toString().split(u'/');
    TypeAdresseIp adresse;
    bool ok = parties.size() == 2 && EssayerChaineVersAdresseIp(parties.at(0), adresse);
    const int bits = ok ? parties.at(1).toInt(&ok) : 0;
    if (!ok) throw Exception(QStringLiteral("Bloc du scénario illisible : ") + valeur.toString());
    AEtat.Blocs.append(TypeBlocIp::Create(adresse, bits));
  }
  // Unlike the settings above, these texts go back to empty when the scenario leaves them out.
  AEtat.Message = admin.value(QStringLiteral("message")).toString();
  AEtat.RefusActivation = admin.value(QStringLiteral("refusActivation")).toString();
  AEtat.RefusBlocs = admin.value(QStringLiteral("refusBlocs")).toString();
  AEtat.RefusLecture = admin.value(QStringLiteral("refusLecture")).toString();
  return true;
}

void ServirAdministrationDistanceEssai(TServeurOrqEssai& AServeur, TEtatAdministrationDistanceEssai* AEtat) {
  AjouterServiceEssai<IServiceASAdministrationDistance, TServiceAdministrationDistanceEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
