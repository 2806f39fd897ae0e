#pragma once
// The messaging profiles of the Orq test server: a scripted list that the service reads and changes, with a
// switch that makes every call fail. Each call is written down in Appels (names and identifiers, never
// credentials). Test equipment only.

#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

#include <QJsonObject>
#include <QStringList>

namespace serveur_essai {

class TServeurOrqEssai;

struct TEtatProfilsMessagerieEssai {
  TArrayProfilMessagerie Profils;
  // Not empty: every call fails with that text.
  QString Refus;
  // The deletions of these identifiers and the additions of these names fail, each with its own text.
  QStringList RefusSuppressions;
  QStringList RefusAjouts;
  QStringList Appels;
};

class TServiceProfilsMessagerieEssai : public TObjetInterfacable, public IServiceProfilsMessagerie {
  ORQ_INTERFACES(TServiceProfilsMessagerieEssai, TObjetInterfacable, IServiceProfilsMessagerie)

 public:
  explicit TServiceProfilsMessagerieEssai(TEtatProfilsMessagerieEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  TArrayProfilMessagerie RecupererListe() override;
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override;
  void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override;
  void SupprimerProfil(const QString& AIdentifiant) override;

 private:
  void Noter(const QString& AAppel);
  qsizetype Indice(const QString& AIdentifiant) const;

  TEtatProfilsMessagerieEssai* FEtat;
};

// A scenario's member "profilsMessagerie": {"profils": [{"identifiant", "nom", "serveur", "port", "identifiant
// SMTP" as "compte", "tlsImplicite"}…], "refus", "refusSuppressions": [identifiers], "refusAjouts": [names]}. Raises a French error on a malformed value; false, leaving the
// state, when the scenario has no such member.
bool AppliquerScenarioProfilsMessagerie(const QJsonObject& AScenario, TEtatProfilsMessagerieEssai& AEtat);

void ServirProfilsMessagerieEssai(TServeurOrqEssai& AServeur, TEtatProfilsMessagerieEssai* AEtat);

}  // namespace serveur_essai
