#pragma once
// The database side of the Orq test server: an in-memory base (name, loaded, version, recent list) that its
// file services open, close, save, copy, archive, restore and decipher, with scripted file errors and load
// traces; its archive and backup settings; the files of its disk; putting another base in service; and the
// count of its clients and relays, which its annex interlocutor (role 2) serves. Everything lives in a
// TEtatFichierBaseEssai that the tests script and read. Test equipment only.

#include "Communication/Interlocuteur.h"
#include "ServeurEssai/ServiceInfosServeurEssai.h"
#include "ServeursAdministres/ServiceASArchivageEtSauvegarde.h"
#include "ServeursAdministres/ServiceInfosFichiersServeur.h"
#include "ServeursAdministres/ServicesASFichierBase.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace serveur_essai {

class TServeurOrqEssai;

// A file error the server raises: of the file class (with its title), asking for another name, or of no
// particular class.
struct TErreurFichierEssai {
  enum TGenre : uint8_t { Fichier, DemandeEnregistrerSous, Autre };
  TGenre Genre = Fichier;
  QString Message;
  QString Titre;
};

struct TChargementEssai {
  QString Fichier;
  QString NomEnregistrerSous;
  bool ConversionForcee = false;
  bool ContexteBaseExemple = false;
};

struct TEtatFichierBaseEssai {
  TEtatFichierBaseEssai() = default;
  // Frees the annex interlocutors.
  ~TEtatFichierBaseEssai();
  TEtatFichierBaseEssai(const TEtatFichierBaseEssai&) = delete;
  TEtatFichierBaseEssai& operator=(const TEtatFichierBaseEssai&) = delete;

  TypeInfosBaseChargee Base;
  TypeInfosDernieresBasesOuvertesAS Dernieres;
  // The bytes of the base's copy.
  QByteArray Contenu;
  // The traces a load answers (empty: a clean load).
  QString TracesChargement;
  // The errors of the next file operations, in turn.
  QList<TErreurFichierEssai> Erreurs;
  // The files of the server's disk.
  QSet<QString> Fichiers;
  // DecompacterArchiveBase answers this.
  bool DecompactageReussi = true;

  TypeParametresArchivage Archivage;
  TypeParametresSauvegarde Sauvegarde;
  bool ContexteSAVBaseClient = false;
  QString TexteVerificationArchivage;
  QString TexteVerificationSauvegarde;
  // The folder checks abort (EAbort) rather than answer.
  bool AbandonVerification = false;
  // Not empty: every settings change is refused with it.
  QString RefusArchivage;
  // Set: run as each call of the backup and archive service is served.
  std::function<void()> SurAppelArchivage;
  // Not empty: putting another base in service is refused with it.
  QString RefusMiseEnService;

  // The clients the annex counts.
  TEtatInfosServeurEssai InfosServeur;

  // What happened.
  QList<TChargementEssai> Chargements;
  QStringList Operations;
  QList<TypeFichiersAnnexesArchives> AnnexesArchives;
  QList<TypeParametresGrilleNouvelleBase> CreationsBase;
  QList<TypesActionAFaireAvant> ActionsAvantMiseEnService;
  int LecturesArchivage = 0;
  int LecturesFichierBase = 0;
  // The annex interlocutors, one beside each interlocutor of the server.
  QList<IPtr<TInterlocuteur>> Annexes;
  // The archives of the base sent to the caller: annex files asked and days of validity.
  QList<QPair<TypeFichiersAnnexesArchives, int32_t>> ArchivesBase;
};

// A scenario's member "fichierBase": {"base": nom, "chargee", "version": "2025.1", "dernieres": [...],
// "maxVisibles", "maxMemorisees", "traces", "fichiers": [...], "erreurs": [{"genre": "fichier"|"enregistrerSous"
// |"autre", "message", "titre"}], "archivage": {"repertoire", "nombreMax"}, "sauvegarde": {"repertoire",
// "frequence"}, "refusArchivage", "refusMiseEnService", "infosServeur": {...}}. Raises a French error on a
// malformed value. False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioFichierBase(const QJsonObject& AScenario, TEtatFichierBaseEssai& AEtat);

// Serves the file services over that state on every interlocutor the server makes from now on, with an annex of
// role 2 that serves its client count. AAvecArchivage, AAvecInfosFichiers, AAvecAnnexe: without them, a server
// that lacks those services.
void ServirFichierBaseEssai(TServeurOrqEssai& AServeur, TEtatFichierBaseEssai* AEtat, bool AAvecArchivage = true,
                            bool AAvecInfosFichiers = true, bool AAvecAnnexe = true);

}  // namespace serveur_essai
