#pragma once
// The database side of the Orq test server: an in-memory base (name, loaded, version, recent list) that its
// file services open, close, save, copy, archive, restore and decipher, with scripted file errors and load
// traces; its archive and backup settings; the files of its disk; putting another base in service; and the
// count of its clients and relays, which its annex interlocutor (role 2) serves. Everything lives in a
// TEtatFichierBaseEssai that the tests script and read. Test equipment only.

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "ServeurEssai/ServiceInfosServeurEssai.h"
#include "ServeursAdministres/Bases/ServiceASArchivageEtSauvegarde.h"
#include "ServeursAdministres/Bases/ServiceInfosFichiersServeur.h"
#include "ServeursAdministres/Bases/ServicesASFichierBase.h"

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

// A backup or an archive of the server's disk that its search finds: where, its name, its date and its identity
// card (empty: none). The base it was made of: empty, any whose name starts its file name.
struct TFichierSauvegardeEssai {
  QString Repertoire;
  QString Nom;
  TDateTime Date = 0;
  QString Carte;
  QString Base;
  // The full name, joined with the folder's own separator.
  QString NomComplet() const;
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
  // When the scripted disk's files and folders were last modified, as its listings give it (17/12/2025 09:00).
  TDateTime DateFichiers = 46008.375;
  // The traces a load answers (empty: a clean load).
  QString TracesChargement;
  // The paths whose access the console tested, in order.
  QStringList CheminsTestes;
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

  // The backups and archives the search service finds, in this order.
  QList<TFichierSauvegardeEssai> SauvegardesArchives;
  // The identity card of the base in service; empty: one built from its name.
  QString CarteBase;
  // The counts of the base in service.
  TypeTableauDonneesQuantitativesBaseBvk Comptes{};
  // Not empty: deleting a file is refused with it.
  QString RefusSuppression;
  // Not empty: the search of files fails with it.
  QString RefusRecherche;
  // What GetInfosAProposBase answers; its version empty: the base's own, its product 0: the timetable product.
  struct {
    QString Commentaire;
    bool DroitDeModifier = false;
    TypeVersion Version;
    uint8_t Produit = 0;
    QString Taille;
    QString DateModification;
    TDateTime Date = 0;
    TEventsBase Operations;
    TypeInfoParametresGrille Grille;
    // Not empty: the about data are refused with it.
    QString Refus;
  } AProposBase;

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
  // What the search was asked: each call's masks and subfolder flags, and how many cards were read.
  QList<QPair<QStringList, QList<bool>>> RecherchesBases;
  int LecturesInfosBase = 0;
  // The annex interlocutors, one beside each interlocutor of the server.
  QList<IPtr<TInterlocuteur>> Annexes;
  // The comments the console sent, in order.
  QStringList CommentairesModifies;
  // The archives of the base sent to the caller: annex files asked and days of validity.
  QList<QPair<TypeFichiersAnnexesArchives, int32_t>> ArchivesBase;
};

// A scenario's member "fichierBase": {"base": nom, "chargee", "version": "2025.1", "dernieres": [...],
// "sauvegardesArchives": [{"repertoire", "nom", "date": "2024-03-05 14:07:09", "base", "carte": texte or
// {"dateEcriture", "nomBaseOriginal", "comptes": {"NBMATIERES": 12…}}}], "carte" (the same, for the base in
// service), "comptes": [36 counts], "refusSuppression", "refusRecherche",
// "maxVisibles", "maxMemorisees", "traces", "fichiers": [...], "erreurs": [{"genre": "fichier"|"enregistrerSous"
// |"autre", "message", "titre"}], "archivage": {"repertoire", "nombreMax"}, "sauvegarde": {"repertoire",
// "frequence"}, "refusArchivage", "refusMiseEnService", "infosServeur": {...}, "aPropos": {"commentaire", "droit", "version",
// "produit", "taille", "dateModification", "refus", "historique": [{"automatique", "application", "date",
// "libelle", "produit", "genre"}], "grille": {"joursOuvres", "premierJour", "places", "sequences", "minutes",
// "cycle", "joursCycle", "pasHoraire"}}}. Raises a French error on a
// malformed value. False, leaving the state, when the scenario has no such member.
bool AppliquerScenarioFichierBase(const QJsonObject& AScenario, TEtatFichierBaseEssai& AEtat);

// Serves the file services over that state on every interlocutor the server makes from now on, with an annex of
// role 2 that serves its client count. AAvecArchivage, AAvecInfosFichiers, AAvecAnnexe, AAvecRecherche: without
// them, a server that lacks those services.
void ServirFichierBaseEssai(TServeurOrqEssai& AServeur, TEtatFichierBaseEssai* AEtat, bool AAvecArchivage = true,
                            bool AAvecInfosFichiers = true, bool AAvecAnnexe = true, bool AAvecRecherche = true);

// The text of an identity card: its write date and first name when given, then its counts by element name.
QString TexteCarteIdentiteEssai(const QString& ADateEcriture, const QString& ANomBaseOriginal,
                                const QList<QPair<QString, int32_t>>& AComptes);
// Whether a name matches a mask of "*" and "?", letter case ignored.
bool CorrespondMasqueEssai(const QString& ANom, const QString& AMasque);

}  // namespace serveur_essai
