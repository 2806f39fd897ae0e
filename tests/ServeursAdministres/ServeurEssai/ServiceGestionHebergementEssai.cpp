/*
 * Plays the generation of hosting files from a scripted state: a call is recorded, then refused,
 * answered as blocked by existing files, or answered with the scripted details. No real file is
 * written; a success only adds names to the set that Disque points to. The state is filled from a
 * scenario and shared by pointer with the service, so it must outlive it.
 */
#include "ServeurEssai/ServiceGestionHebergementEssai.h"

#include "ServeurEssai/PublicationServicesEssai.h"

#include <QJsonArray>
#include <utility>

namespace serveur_essai {

TypeStatutRetourGeneration TServiceGestionHebergementEssai::GenererFichiers(const QString& AChemin,
                                                                           const QString& ANumeroHebergement,
                                                                           bool AEcraseFichiersExistants,
                                                                           TArrayDetailFichierGenereH& ADetails) {
  TAppelHebergementEssai appel{AChemin, ANumeroHebergement, AEcraseFichiersExistants, {}};
  // The caller's names are copied before ADetails is overwritten below, and the call is kept even
  // when it ends in a refusal.
  for (const TypeDetailFichierGenereH& detail : ADetails) appel.NomsRecus << detail.NomFichier;
  FEtat->Appels << appel;
  if (!FEtat->Refus.isEmpty()) throw Exception(FEtat->Refus);
  // This return comes before any output, so ADetails and the disk stay as they were.
  if (FEtat->FichiersExistants && !AEcraseFichiersExistants) return TypeStatutRetourGeneration::SRG_FichiersExistants;
  ADetails = FEtat->Details;
  if (FEtat->Disque) {
    // With or without its final slash, a folder gives the same entry: "/h" and "/h/" both make
    // "/h/a.txt" for the file a.txt.
    const QString dossier = AChemin.endsWith(QLatin1Char('/')) ? AChemin : AChemin + QLatin1Char('/');
    for (const QString& nom : std::as_const(FEtat->FichiersGeneres)) FEtat->Disque->insert(dossier + nom);
  }
  return TypeStatutRetourGeneration::SRG_OK;
}

bool AppliquerScenarioGestionHebergement(const QJsonObject& AScenario, TEtatGestionHebergementEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("hebergement"))) return false;
  const QJsonObject hebergement = AScenario.value(QStringLiteral("hebergement")).toObject();
  AEtat.FichiersExistants = hebergement.value(QStringLiteral("fichiersExistants")).toBool();
  AEtat.Refus = hebergement.value(QStringLiteral("refus")).toString();
  AEtat.FichiersGeneres.clear();
  for (const QJsonValue& nom : hebergement.value(QStringLiteral("fichiers")).toArray())
    AEtat.FichiersGeneres << nom.toString();
  const QJsonArray details = hebergement.value(QStringLiteral("details")).toArray();
  // Details is indexed by position below, so a longer list would write past its end.
  if (details.size() > NombreGenresFichierHebergement)
    throw Exception(QStringLiteral("Trop de fichiers d'hébergement dans le scénario."));
  for (int i = 0; i < details.size(); ++i) {
    const QJsonObject detail = details.at(i).toObject();
    AEtat.Details[static_cast<size_t>(i)] = {detail.value(QStringLiteral("nom")).toString(),
                                             detail.value(QStringLiteral("nombre")).toInt()};
  }
  return true;
}

void ServirGestionHebergementEssai(TServeurOrqEssai& AServeur, TEtatGestionHebergementEssai* AEtat) {
  AjouterServiceEssai<IServiceASGestionHebergement, TServiceGestionHebergementEssai>(AServeur, AEtat);
}

}  // namespace serveur_essai
