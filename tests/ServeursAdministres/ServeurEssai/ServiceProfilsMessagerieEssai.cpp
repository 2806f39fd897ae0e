/*
 * Plays the messaging profile service from a list held in memory.
 * AppliquerScenarioProfilsMessagerie fills the state from a scenario, ServirProfilsMessagerieEssai
 * publishes the service over that same state, and the service methods then read and change it.
 * Each of them passes through Noter first, which records the call and may refuse it. The state is
 * held by plain pointer, so it must outlive the service.
 */
#include "ServeurEssai/ServiceProfilsMessagerieEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"

#include <QJsonArray>

namespace serveur_essai {

// The call is recorded before the refusal is tested, so Appels also holds the calls that failed.
void TServiceProfilsMessagerieEssai::Noter(const QString& AAppel) {
  FEtat->Appels << AAppel;
  if (!FEtat->Refus.isEmpty()) throw Exception(FEtat->Refus);
}

// Gives the first match and raises when there is none, so callers can use the result as an index
// without checking it.
qsizetype TServiceProfilsMessagerieEssai::Indice(const QString& AIdentifiant) const {
  for (qsizetype i = 0; i < FEtat->Profils.size(); ++i)
    if (FEtat->Profils[i].Identifiant == AIdentifiant) return i;
  throw Exception(QStringLiteral("Profil inconnu : ") + AIdentifiant);
}

TArrayProfilMessagerie TServiceProfilsMessagerieEssai::RecupererListe() {
  Noter(QStringLiteral("RecupererListe"));
  return FEtat->Profils;
}

void TServiceProfilsMessagerieEssai::AjouterProfil(const TypeProfilMessagerie& AProfil) {
  Noter(QStringLiteral("AjouterProfil ") + AProfil.Identifiant);
  if (FEtat->RefusAjouts.contains(AProfil.Nom)) throw Exception(QStringLiteral("Ajout refusé : ") + AProfil.Nom);
  FEtat->Profils << TypeProfilMessagerie{AProfil.Identifiant, AProfil.Nom, AProfil.ConfigSmtp.Dupliquer()};
}

void TServiceProfilsMessagerieEssai::ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) {
  Noter(QStringLiteral("ModifierProfil ") + AIdentifiant);
  // The stored identifier comes from AProfil: modifying "a" with a profile named "b" leaves an
  // entry found only as "b".
  FEtat->Profils[Indice(AIdentifiant)] = {AProfil.Identifiant, AProfil.Nom, AProfil.ConfigSmtp.Dupliquer()};
}

void TServiceProfilsMessagerieEssai::SupprimerProfil(const QString& AIdentifiant) {
  Noter(QStringLiteral("SupprimerProfil ") + AIdentifiant);
  // Tested before the lookup, so a listed identifier gets this refusal even when no profile bears
  // it.
  if (FEtat->RefusSuppressions.contains(AIdentifiant))
    throw Exception(QStringLiteral("Suppression refusée : ") + AIdentifiant);
  FEtat->Profils.removeAt(Indice(AIdentifiant));
}

bool AppliquerScenarioProfilsMessagerie(const QJsonObject& AScenario, TEtatProfilsMessagerieEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("profilsMessagerie"))) return false;
  const QJsonObject membre = AScenario.value(QStringLiteral("profilsMessagerie")).toObject();
  for (const QJsonValue& valeur : membre.value(QStringLiteral("profils")).toArray()) {
    const QJsonObject p = valeur.toObject();
    const int port = p.value(QStringLiteral("port")).toInt(587);
    // A port that is absent or not an integer becomes 587, while 0 or 70000 raises. The isObject
    // test is needed because a non-object value reads as an empty object and would pass with 587.
    if (!valeur.isObject() || port < 1 || port > 65535)
      throw Exception(QStringLiteral("Profil de messagerie du scénario illisible."));
    TypeProfilMessagerie profil;
    profil.Identifiant = p.value(QStringLiteral("identifiant")).toString();
    profil.Nom = p.value(QStringLiteral("nom")).toString();
    profil.ConfigSmtp = ConfigSmtpParDefaut();
    profil.ConfigSmtp.NomServeur = p.value(QStringLiteral("serveur")).toString();
    profil.ConfigSmtp.PortTcpServeur = static_cast<uint16_t>(port);
    profil.ConfigSmtp.TLSImplicite = p.value(QStringLiteral("tlsImplicite")).toBool();
    if (p.contains(QStringLiteral("compte"))) {
      profil.ConfigSmtp.AvecAuthentification = true;
      profil.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(p.value(QStringLiteral("compte")).toString());
    }
    AEtat.Profils << profil;
  }
  AEtat.Refus = membre.value(QStringLiteral("refus")).toString();
  for (const QJsonValue& v : membre.value(QStringLiteral("refusSuppressions")).toArray()) AEtat.RefusSuppressions << v.toString();
  for (const QJsonValue& v : membre.value(QStringLiteral("refusAjouts")).toArray()) AEtat.RefusAjouts << v.toString();
  return true;
}

void ServirProfilsMessagerieEssai(TServeurOrqEssai& AServeur, TEtatProfilsMessagerieEssai* AEtat) {
  AjouterServiceEssai<IServiceProfilsMessagerie, TServiceProfilsMessagerieEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
