/*
 * Answers calls about loading, saving, archiving, searching and browsing bases from one
 * TEtatFichierBaseEssai in memory, with no real file read or written. AppliquerScenarioFichierBase
 * fills that state from a JSON scenario, and ServirFichierBaseEssai then hooks the test server so
 * that new interlocutors receive proxies onto the service classes. Those services share the same
 * state pointer, so an archive made through one of them appears in the search and in the disk
 * listing given by others. Refusals are scripted too, either as a queue of errors used up one by
 * one or as texts that stay in force. The state belongs to the caller and has to outlive the
 * interlocutors that reach it.
 */
#include "ServeurEssai/ServicesFichierBaseEssai.h"

#include "Communication/FichiersADistance/ExceptionGestionFichierADistance.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"
#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeursAdministres/Bases/AffichageRestaurationBase.h"
#include "ServeursAdministres/Bases/CarteIdentiteBvk.h"
#include "Plateforme/Horloge.h"
#include "Texte/Dates/Duree.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace serveur_essai {

namespace {

// The next scripted error, raised.
void LeverErreurFichierEssai(TEtatFichierBaseEssai* AEtat) {
  // An empty queue means success. Otherwise the first error is taken out before it is raised, so
  // it serves once: with two scripted errors the first two calls that come here fail and the third
  // goes through. Both base services draw from the same queue, in the order of their calls.
  if (AEtat->Erreurs.isEmpty()) return;
  const TErreurFichierEssai erreur = AEtat->Erreurs.takeFirst();
  // The two file errors keep their own exception types and their title, which lets a client tell a
  // plain failure from a request to save under another name.
  switch (erreur.Genre) {
    case TErreurFichierEssai::Fichier: throw EExceptionGestionFichierADistance(erreur.Message, erreur.Titre);
    case TErreurFichierEssai::DemandeEnregistrerSous:
      throw EExceptionGFADDemandeEnregistrerSous(erreur.Message, erreur.Titre);
    case TErreurFichierEssai::Autre: break;
  }
  // The kind Autre ends here as a plain Exception, which takes the message and leaves the title
  // aside.
  throw Exception(erreur.Message);
}

// The base becomes that file, first of the recent list.
void ChargerFichierEssai(TEtatFichierBaseEssai* AEtat, const QString& AFichier) {
  // Callers raise their scripted error before coming here, so a failed load leaves the former base
  // in place. The version in Base is not touched: the new file keeps the one that was scripted.
  AEtat->Base.BaseChargee = true;
  AEtat->Base.NomFichier = AFichier;
  AEtat->Base.SessionModifiee = false;
  // Removing the name first moves a reopened base to the front instead of listing it twice: with
  // "a" then "b", loading "b" gives "b" then "a". The list is not cut to the scripted maximums.
  AEtat->Dernieres.DernieresBasesOuvertes.removeAll(AFichier);
  AEtat->Dernieres.DernieresBasesOuvertes.prepend(AFichier);
}

// Loading, closing and saving of the base. The change calls log themselves before
// LeverErreurFichierEssai, so a test also sees the attempts that failed;
// SetMaxDernieresBasesOuvertesVisibles is the exception and leaves no line.
class TServiceASFichierBaseEssai : public TObjetInterfacable, public IServiceASFichierBase {
  ORQ_INTERFACES(TServiceASFichierBaseEssai, TObjetInterfacable, IServiceASFichierBase)

 public:
  explicit TServiceASFichierBaseEssai(TEtatFichierBaseEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  // A reading takes no scripted error from the queue, so a client may refresh as often as it likes
  // without using up the error meant for its next action. The counter lets a test see those
  // refreshes.
  void GetInfos(TypeInfosBaseChargee& AInfosBaseChargee, TypeInfosDernieresBasesOuvertesAS& ADernieres) override {
    ++FEtat->LecturesFichierBase;
    AInfosBaseChargee = FEtat->Base;
    ADernieres = FEtat->Dernieres;
  }
  void ChargerBase(const QString& ANomFichier, const QString& ANomFichierEnregistrerSous, bool AModeConversionForcee,
                   bool AContexteBaseExemple, QString& ATracesDebugNetBase) override {
    // Loads go to Chargements with their four arguments rather than to Operations, and before the
    // error is raised.
    FEtat->Chargements.append({ANomFichier, ANomFichierEnregistrerSous, AModeConversionForcee, AContexteBaseExemple});
    // The smoke tests read which base a user opened.
    std::printf("charger %s\n", qPrintable(ANomFichier));
    // Standard output is usually buffered when it is piped; without the flush a waiting reader
    // could miss the line until the process ends.
    std::fflush(stdout);
    LeverErreurFichierEssai(FEtat);
    // The save-as name wins when there is one: loading "a" with save-as "b" makes "b" the current
    // base and the first recent one, and "a" does not enter the list.
    ChargerFichierEssai(FEtat, ANomFichierEnregistrerSous.isEmpty() ? ANomFichier : ANomFichierEnregistrerSous);
    // Reached on success alone, so a failed load leaves the caller's text as it was.
    ATracesDebugNetBase = FEtat->TracesChargement;
  }
  void FermerBase() override {
    FEtat->Operations << QStringLiteral("fermer");
    LeverErreurFichierEssai(FEtat);
    // Resets the whole description, version included. The recent list stays, which is how the
    // closed file remains visible to the search and to the disk listing.
    FEtat->Base = {};
  }
  void EnregistrerBase() override {
    FEtat->Operations << QStringLiteral("enregistrer");
    LeverErreurFichierEssai(FEtat);
    FEtat->Base.SessionModifiee = false;
  }
  void EnregistrerBaseSous(const QString& ANomFichierBase) override {
    FEtat->Operations << QStringLiteral("enregistrerSous ") + ANomFichierBase;
    LeverErreurFichierEssai(FEtat);
    // From here on the base is the new file: its name changes, its modified mark is cleared and it
    // heads the recent list.
    ChargerFichierEssai(FEtat, ANomFichierBase);
  }
  QByteArray CreerCopieDeLaBase() override {
    FEtat->Operations << QStringLiteral("copie");
    LeverErreurFichierEssai(FEtat);
    // The same bytes that RecupererContenuFichier gives, since the scripted server has one content
    // for everything.
    return FEtat->Contenu;
  }
  void SetMaxDernieresBasesOuvertesVisibles(int32_t AMax) override {
    // A waiting error is used up here as well, which matters when a scenario counts on the order
    // of its errors.
    LeverErreurFichierEssai(FEtat);
    FEtat->Dernieres.MaxBasesOuvertesVisibles = AMax;
  }
  void DechiffrerArchiveBase(const QString& ANomArchiveChiffree, const QString& ANomBaseDechiffree) override {
    // The two names are written down and no file is added to the scripted disk. A test that needs
    // the decrypted base there puts it in its scenario.
    FEtat->Operations << QStringLiteral("dechiffrer %1 %2").arg(ANomArchiveChiffree, ANomBaseDechiffree);
    LeverErreurFichierEssai(FEtat);
  }

 private:
  // Borrowed, not owned: the service may live until its last release, so the state must last at
  // least that long.
  TEtatFichierBaseEssai* FEtat;
};

// Creation, archives and description of the base. It shares the queue of errors with the service
// above, apart from GetInfosAProposBase, which has a refusal of its own.
class TServiceASFichierBaseBravikEssai : public TObjetInterfacable, public IServiceASFichierBaseBravik {
  ORQ_INTERFACES(TServiceASFichierBaseBravikEssai, TObjetInterfacable, IServiceASFichierBaseBravik)

 public:
  explicit TServiceASFichierBaseBravikEssai(TEtatFichierBaseEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  void CreerBaseVide(const TypeParametresGrilleNouvelleBase& AParametrage, const QString& ANomFichier) override {
    FEtat->Operations << QStringLiteral("creer ") + ANomFichier;
    // A refused creation is thus found in Operations but not in CreationsBase, which holds the
    // settings of the accepted ones.
    LeverErreurFichierEssai(FEtat);
    FEtat->CreationsBase << AParametrage;
    // What a user of the program sees received.
    std::printf("creer %s sequences=%u duree=%lld places=%u premier=%u\n", qPrintable(ANomFichier),
                AParametrage.SequencesParJour, static_cast<long long>(DureeEnUnites(AParametrage.DureeSequence, MinutesParJour)),
                AParametrage.PlacesParSequence, AParametrage.PremierJourSemaine);
    std::fflush(stdout);
    ChargerFichierEssai(FEtat, ANomFichier);
  }
  // The bytes returned are never empty. Without a scripted content, the four bytes of the
  // signature and eighteen zeros make the 22 bytes of a zip end record, which a reader takes as a
  // valid archive with nothing in it.
  QByteArray FabriquerArchiveBase(const TypeFichiersAnnexesArchives& AAnnexes, int32_t ANbJours) override {
    // Recorded ahead of the error, so refused requests count here; FabriquerArchiveBaseLocale
    // keeps its annexes after the error instead.
    FEtat->ArchivesBase << qMakePair(AAnnexes, ANbJours);
    LeverErreurFichierEssai(FEtat);
    // Without a content of the base's own, an archive of no entry (its end record alone) stands in for it.
    if (FEtat->Contenu.isEmpty()) return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    return FEtat->Contenu;
  }
  // There are two ways to script a failure: an error in the queue raises, while DecompactageReussi
  // set to false gives a plain negative answer. In both cases the call is already in Operations.
  bool DecompacterArchiveBase(const QString& ANomFichierArchive, const QString& ANomFichierBaseDecompactee,
                              const QString& AExtensionBase) override {
    FEtat->Operations << QStringLiteral("decompacter %1 %2 %3")
                             .arg(ANomFichierArchive, ANomFichierBaseDecompactee, AExtensionBase);
    LeverErreurFichierEssai(FEtat);
    return FEtat->DecompactageReussi;
  }
  QString GetNomEtablissement() override { return QStringLiteral("Collège d'essai"); }
  QString GetRneEtablissement() override { return QStringLiteral("0000000A"); }
  void GetInfosAProposBase(QString& ACommentaireBase, QList<uint32_t>& AVersionFichierBase, uint8_t& AProduit,
                           QString& AStrTailleFichier, QString& AStrDateModification, TDateTime& ADateModification,
                           TEventsBase& AEventBases, bool& ADroitDeModifierCommentaire,
                           TypeInfoParametresGrille& AInfoParametresGrille) override {
    const auto& a = FEtat->AProposBase;
    // This refusal is separate from the queue and is not used up: the call fails for as long as
    // the text is there.
    if (!a.Refus.isEmpty()) throw Exception(a.Refus);
    ACommentaireBase = a.Commentaire;
    // A value that the scenario leaves out falls back on the rest of the state: the version on
    // that of the loaded base, the product on ZKV_ORQ and the size on the number of bytes in
    // Contenu, so 2048 bytes read as "2048" with no unit.
    AVersionFichierBase = a.Version.Numeros.isEmpty() ? FEtat->Base.Version.Numeros : a.Version.Numeros;
    // Zero stands for "not scripted", so a scenario cannot ask for product 0 itself.
    AProduit = a.Produit ? a.Produit : static_cast<uint8_t>(ZKV_ORQ);
    AStrTailleFichier = a.Taille.isEmpty() ? QString::number(FEtat->Contenu.size()) : a.Taille;
    AStrDateModification = a.DateModification;
    ADateModification = a.Date;
    AEventBases = a.Operations;
    ADroitDeModifierCommentaire = a.DroitDeModifier;
    AInfoParametresGrille = a.Grille;
  }
  void ModifierCommentaireBase(const QString& ACommentaire) override {
    // A refused comment is neither recorded nor printed. An accepted one goes to
    // CommentairesModifies and leaves AProposBase alone, so a later GetInfosAProposBase still
    // gives the scripted text.
    LeverErreurFichierEssai(FEtat);
    FEtat->CommentairesModifies << ACommentaire;
    // What a user of the program sees received.
    std::printf("commentaire %s\n", qPrintable(ACommentaire));
    std::fflush(stdout);
  }
  TypeTableauDonneesQuantitativesBaseBvk GetDonneesQuantitativesBaseBvk() override { return FEtat->Comptes; }
  // The archive made is on the scripted disk for the rest of the session: the choosers of the console list it,
  // dated now, with the card of the base it was made from.
  void RetenirArchiveEssai(const QString& ANomComplet) {
    // Both kinds of slash are accepted, and the last of either one cuts the path: "C:\Sauv\a.zip"
    // gives the folder "C:\Sauv\" and the name "a.zip". Without a slash the position is -1, the
    // folder comes out empty and the name is the whole text.
    const qsizetype separateur =
        std::max(ANomComplet.lastIndexOf(QLatin1Char('\\')), ANomComplet.lastIndexOf(QLatin1Char('/')));
    TFichierSauvegardeEssai archive;
    archive.Repertoire = ANomComplet.left(separateur + 1);
    archive.Nom = ANomComplet.mid(separateur + 1);
    archive.Date = Horloge().Maintenant();
    // The name without its extension is what GetInfosBase later compares with the base that the
    // console asks about.
    archive.Base = NomSansExtensionCheminServeur(FEtat->Base.NomFichier);
    // When no card is scripted, a minimal one is built with the base's name and no date or counts.
    archive.Carte =
        FEtat->CarteBase.isEmpty() ? TexteCarteIdentiteEssai(QString(), archive.Base, {}) : FEtat->CarteBase;
    // An archive made again under the same full name replaces the former one, so the search does
    // not show two entries for one path.
    FEtat->SauvegardesArchives.removeIf(
        [&ANomComplet](const TFichierSauvegardeEssai& AFichier) { return AFichier.NomComplet() == ANomComplet; });
    FEtat->SauvegardesArchives << archive;
    // The path goes into Fichiers too, because the existence, size and content calls look there
    // and not in SauvegardesArchives.
    FEtat->Fichiers.insert(ANomComplet);
  }
  void FabriquerArchiveBaseLocale(const QString& ANomFichierArchive,
                                  const TypeFichiersAnnexesArchives& ATypeFichiersSuppl) override {
    FEtat->Operations << QStringLiteral("archiver ") + ANomFichierArchive;
    // Raised before anything is kept: a refused archive leaves its line in Operations but no
    // annexes and no file on the scripted disk.
    LeverErreurFichierEssai(FEtat);
    FEtat->AnnexesArchives << ATypeFichiersSuppl;
    RetenirArchiveEssai(ANomFichierArchive);
  }

 private:
  TEtatFichierBaseEssai* FEtat;
};

// Settings and manual runs of the backups and archives. Apart from GetInfos, the calls pass
// through Refuser, so they obey RefusArchivage, which stays in force, and not the queue of errors.
class TServiceASArchivageEtSauvegardeEssai : public TObjetInterfacable, public IServiceASArchivageEtSauvegarde {
  ORQ_INTERFACES(TServiceASArchivageEtSauvegardeEssai, TObjetInterfacable, IServiceASArchivageEtSauvegarde)

 public:
  explicit TServiceASArchivageEtSauvegardeEssai(TEtatFichierBaseEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  // Does not pass through Refuser: a client can still show the settings while its other calls are
  // refused.
  void GetInfos(TypeParametresArchivage& AArchivage, TypeParametresSauvegarde& ASauvegarde,
                bool& AContexteSAVBaseClient) override {
    ++FEtat->LecturesArchivage;
    AArchivage = FEtat->Archivage;
    ASauvegarde = FEtat->Sauvegarde;
    AContexteSAVBaseClient = FEtat->ContexteSAVBaseClient;
  }
  // The folder, as a server answers once it has checked it, unless the scenario gives its own text.
  QString VerifierRepertoireArchivage() override {
    // The refusal comes first, so a scripted verification text is not seen while RefusArchivage is
    // set.
    Refuser();
    return FEtat->TexteVerificationArchivage.isEmpty() ? FEtat->Archivage.RepertoireArchivage
                                                       : FEtat->TexteVerificationArchivage;
  }
  QString VerifierRepertoireSauvegarde() override {
    Refuser();
    return FEtat->TexteVerificationSauvegarde.isEmpty() ? FEtat->Sauvegarde.RepertoireSauvegarde
                                                        : FEtat->TexteVerificationSauvegarde;
  }
  // The folder counts as good as soon as its name is not empty; no disk, scripted or real, is
  // looked at.
  bool RepertoireArchivageOK() override { return Verifier(FEtat->Archivage.RepertoireArchivage); }
  bool RepertoireSauvegardeOK() override { return Verifier(FEtat->Sauvegarde.RepertoireSauvegarde); }
  // The boolean is written as a number, so a call with true reads "initialiser 1" in Operations.
  void Initialiser(bool ARAJDateArchivage) override { Noter(QStringLiteral("initialiser %1").arg(ARAJDateArchivage)); }
  void InitialiserArchivage(bool ARAJDateArchivage) override {
    Noter(QStringLiteral("initialiserArchivage %1").arg(ARAJDateArchivage));
  }
  void InitialiserSauvegarde() override { Noter(QStringLiteral("initialiserSauvegarde")); }
  void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) override {
    // Noter raises on a refusal, so it has to come before the assignment: refused settings must
    // leave the former ones for the next GetInfos.
    Noter(QStringLiteral("archivage"));
    FEtat->Archivage = AParametres;
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) override {
    Noter(QStringLiteral("sauvegarde"));
    FEtat->Sauvegarde = AParametres;
  }
  void SauvegarderManuellement() override {
    Noter(QStringLiteral("sauvegarder"));
    // The counter is the sign of a finished backup that a client finds at its next GetInfos. No
    // file is added to SauvegardesArchives.
    ++FEtat->Sauvegarde.CompteurDerniereSauvegarde;
  }
  void ArchiverManuellement() override { Noter(QStringLiteral("archiver")); }
  void LancerArchivageSpecial() override {
    Noter(QStringLiteral("archivageSpecial"));
    // The maximum grows by one, from 5 to 6 for instance, which the next GetInfos shows.
    ++FEtat->Archivage.NombreArchivesMax;
  }

 private:
  void Refuser() {
    // The hook runs before the refusal is read, so a test may set or clear RefusArchivage from
    // inside it and have that apply to the very call in progress.
    if (FEtat->SurAppelArchivage) FEtat->SurAppelArchivage();
    if (!FEtat->RefusArchivage.isEmpty()) throw Exception(FEtat->RefusArchivage);
  }
  void Noter(const QString& AOperation) {
    // The order is the reverse of the base services: here a refused call leaves no line in
    // Operations.
    Refuser();
    FEtat->Operations << AOperation;
  }
  bool Verifier(const QString& ARepertoire) {
    // An abort takes precedence over the hook and the refusal text, neither of which is reached.
    // EAbort carries no message, so a client can tell an abandoned check from a failed one.
    if (FEtat->AbandonVerification) throw EAbort();
    Refuser();
    return !ARepertoire.isEmpty();
  }

  TEtatFichierBaseEssai* FEtat;
};

// File questions about the server's disk and the switching of the base in service. Files are
// looked up in Fichiers by their exact path, letter case included.
class TServiceInfosFichiersServeurEssai : public TObjetInterfacable, public IServiceInfosFichiersServeur {
  ORQ_INTERFACES(TServiceInfosFichiersServeurEssai, TObjetInterfacable, IServiceInfosFichiersServeur)

 public:
  explicit TServiceInfosFichiersServeurEssai(TEtatFichierBaseEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  void ExisteRepertoireOuFichier(const TypesExisteAVerifier& AVerifier, const QString& ANom,
                                 TypesExisteCptr& ACptr) override {
    FEtat->Operations << QStringLiteral("existe ") + ANom;
    // Cleared first, so that flags left in the caller's set do not pass for answers.
    ACptr = {};
    // The two requests are independent and may come together. A missing file is flagged when its
    // existence was asked; a folder to create is added to Fichiers and raises no flag.
    if (AVerifier.Contient(eTAV_ExisteFichier) && !FEtat->Fichiers.contains(ANom)) ACptr.Inclure(eTEC_FichierNotExiste);
    // A folder is on the disk by the paths below it: a made one by its own path with a final slash.
    if (AVerifier.Contient(eTAV_CreerRepertoire) && !ANom.isEmpty())
      FEtat->Fichiers.insert(ANom.endsWith(QLatin1Char('/')) ? ANom : ANom + QLatin1Char('/'));
  }
  void SupprimerFichier(const QString& ANom) override {
    FEtat->Operations << QStringLiteral("supprimer ") + ANom;
    // The attempt is already written down. This text refuses each deletion while it is set, unlike
    // an error of the queue.
    if (!FEtat->RefusSuppression.isEmpty()) throw Exception(FEtat->RefusSuppression);
    // The file has to leave both collections: left in SauvegardesArchives, a deleted archive would
    // still come back from GetListeBases and from the folder listings.
    FEtat->Fichiers.remove(ANom);
    FEtat->SauvegardesArchives.removeIf(
        [&](const TFichierSauvegardeEssai& AFichier) { return AFichier.NomComplet() == ANom; });
  }
  bool DateHeureDerniereModifFichier(const QString& ANom, TDateTime& ADateHeure) override {
    // The scripted files have no date of their own here; presence is told by the return value, and
    // the date is zero either way.
    ADateHeure = 0;
    return FEtat->Fichiers.contains(ANom);
  }
  bool TailleFichier(const QString& ANom, int64_t& ATaille) override {
    // Every file of the scripted disk has the size of the one shared content. A missing file gives
    // zero and false, which sets it apart from an empty one that gives zero and true.
    ATaille = FEtat->Fichiers.contains(ANom) ? FEtat->Contenu.size() : 0;
    return FEtat->Fichiers.contains(ANom);
  }
  QString NomExecutable() override { return QStringLiteral("C:\\Orq\\ServeurOrq.exe"); }
  QString NomCompletBaseEnMemoire() override { return FEtat->Base.NomFichier; }
  bool ChangerDeSnapshotEnService(const QString&, bool, bool) override { return false; }
  void ChangerBaseServeurEnService(const QString& ANomACharger, const QString& ANomAEnregistrerSous,
                                   const TypesActionAFaireAvant& AFaireAvant) override {
    // Checked before the call is written down, so a refused switch leaves nothing in Operations or
    // ActionsAvantMiseEnService, while a refused deletion does leave its line.
    if (!FEtat->RefusMiseEnService.isEmpty()) throw Exception(FEtat->RefusMiseEnService);
    FEtat->Operations << QStringLiteral("miseEnService %1 %2").arg(ANomACharger, ANomAEnregistrerSous);
    FEtat->ActionsAvantMiseEnService << AFaireAvant;
    // What a user of the program sees received.
    std::printf("miseEnService %s %s sauvegarde=%d archivage=%d\n", qPrintable(ANomACharger),
                qPrintable(ANomAEnregistrerSous), AFaireAvant.Contient(eAAFA_Sauvegarde),
                AFaireAvant.Contient(eAAFA_Archivage));
    std::fflush(stdout);
    // The save-as name becomes the base directly; there is no fallback on ANomACharger as in
    // ChargerBase, so the caller has to give one.
    ChargerFichierEssai(FEtat, ANomAEnregistrerSous);
  }
  void CreerEtChargerBaseVideServeurEnService(const QString& ANomAEnregistrerSous,
                                              const TypeParametresGrilleNouvelleBase& AParametres) override {
    // The same refusal text as for ChangerBaseServeurEnService, and again before any record.
    if (!FEtat->RefusMiseEnService.isEmpty()) throw Exception(FEtat->RefusMiseEnService);
    FEtat->Operations << QStringLiteral("baseVideEnService ") + ANomAEnregistrerSous;
    FEtat->CreationsBase << AParametres;
    ChargerFichierEssai(FEtat, ANomAEnregistrerSous);
  }
  // A card of the base's own name when none is scripted.
  QString CarteIdentiteBaseEnMemoire() override {
    // The scripted card wins, even with no base. When there is neither a card nor a base,
    // CarteBase is itself empty and is returned as the answer "no card".
    if (!FEtat->CarteBase.isEmpty() || FEtat->Base.NomFichier.isEmpty()) return FEtat->CarteBase;
    return TexteCarteIdentiteEssai(QString(), NomSansExtensionCheminServeur(FEtat->Base.NomFichier), {});
  }
  TypeFichiersAnnexesArchives FichiersAnnexesArchivesPertinentsBaseEnMemoire(
      const TypeFichiersAnnexesArchives& AFichiers) override {
    // Every kind of annex asked about is reported as relevant, so what the console offers depends
    // on its own question alone.
    return AFichiers;
  }
  // Written down under the same word as the call of the archive service, but without its hook or
  // its refusal.
  void ArchiverManuellement() override { FEtat->Operations << QStringLiteral("archiver"); }

 private:
  TEtatFichierBaseEssai* FEtat;
};

// Declared ahead because the search below uses it before its definition further down.
QRegularExpression ExpressionMasqueEssai(const QString& AMasque);

// The backups and archives of the scripted disk by their full masks: a mask's folder holds the file (or one of
// its subfolders when the flag says so) and its name matches the mask's name. Each file once, for the first mask
// that finds it; the masks in their order, the files in the scripted order. The empty mask lists the bases
// opened lately.
class TServiceRechercheSauvegardeArchivageEssai : public TObjetInterfacable,
                                                  public IServiceRechercheSauvegardeArchivage {
  ORQ_INTERFACES(TServiceRechercheSauvegardeArchivageEssai, TObjetInterfacable, IServiceRechercheSauvegardeArchivage)

 public:
  explicit TServiceRechercheSauvegardeArchivageEssai(TEtatFichierBaseEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  // The three lists run in parallel: the same position gives a file's path, the rank of the mask
  // that found it and its date. They must grow together.
  void GetListeBases(const QList<QString>& AMasques, const QList<bool>& ASousRepertoires, QList<QString>& ANoms,
                     QList<int32_t>& AIndex, QList<double>& ADates) override {
    // Kept even when the search is then refused, so a test can check which masks the console sent.
    FEtat->RecherchesBases.append({AMasques, ASousRepertoires});
    if (!FEtat->RefusRecherche.isEmpty()) throw Exception(FEtat->RefusRecherche);
    ANoms.clear();
    AIndex.clear();
    ADates.clear();
    QSet<QString> trouves;
    for (qsizetype m = 0; m < AMasques.size(); ++m) {
      const QString& masque = AMasques.at(m);
      if (masque.isEmpty()) {
        for (const QString& base : FEtat->Dernieres.DernieresBasesOuvertes) {
          ANoms << base;
          AIndex << static_cast<int32_t>(m);
          // The recent list holds names without dates, so zero stands in for the date.
          ADates << 0.0;
        }
        continue;
      }
      // Cuts the mask as RetenirArchiveEssai cuts a path: "C:\Sauv\*.zip" gives the folder
      // "C:\Sauv\" and the name pattern "*.zip". The final slash stays with the folder, and the
      // comparisons below rely on it.
      const qsizetype separateur = std::max(masque.lastIndexOf(QLatin1Char('\\')), masque.lastIndexOf(QLatin1Char('/')));
      const QString repertoire = masque.left(separateur + 1);
      const QString nom = masque.mid(separateur + 1);
      // A list of flags shorter than the list of masks is accepted; the masks without a flag look
      // in their own folder alone.
      const bool sousRepertoires = m < ASousRepertoires.size() && ASousRepertoires.at(m);
      const QRegularExpression expression = ExpressionMasqueEssai(nom);
      for (const TFichierSauvegardeEssai& fichier : FEtat->SauvegardesArchives) {
        const QString complet = fichier.NomComplet();
        if (trouves.contains(complet) || !expression.match(fichier.Nom).hasMatch()) continue;
        // Taken from the full name rather than from Repertoire, which a scenario may write without
        // its final slash. For "C:\Sauv\a.zip", 13 characters less the 5 of "a.zip" leave the 8 of
        // "C:\Sauv\".
        const QString dossier = complet.left(complet.size() - fichier.Nom.size());
        // Thanks to the final slash, a mask on "C:\Sauv\" with its subfolders takes in
        // "C:\Sauv\2024\" but not "C:\Sauv2\". Letter case is ignored, as Windows paths do.
        if (dossier.compare(repertoire, Qt::CaseInsensitive) != 0 &&
            !(sousRepertoires && dossier.startsWith(repertoire, Qt::CaseInsensitive)))
          continue;
        // Marked once the folder has matched too; a file turned down by this mask must stay
        // available to the next ones.
        trouves.insert(complet);
        ANoms << complet;
        AIndex << static_cast<int32_t>(m);
        ADates << fichier.Date;
      }
    }
  }
  // Gives the card of a file and tells whether it belongs to the base named. The card is filled in
  // even when the answer is false, and an empty ANomBase accepts any file.
  bool GetInfosBase(const QString& ANomFichier, const QString& ANomBase, QString& ACarte) override {
    ++FEtat->LecturesInfosBase;
    ACarte.clear();
    for (const TFichierSauvegardeEssai& fichier : FEtat->SauvegardesArchives) {
      if (fichier.NomComplet() != ANomFichier) continue;
      ACarte = fichier.Carte;
      if (ANomBase.isEmpty()) return true;
      // With no scripted base the file's name decides by its beginning: "College_2024.zip" belongs
      // to "college". With one, the whole base name must match; letter case is ignored both ways.
      return fichier.Base.isEmpty() ? fichier.Nom.startsWith(ANomBase, Qt::CaseInsensitive)
                                    : fichier.Base.compare(ANomBase, Qt::CaseInsensitive) == 0;
    }
    // A recent base, or a file the scripted disk does not hold.
    return ANomBase.isEmpty();
  }

 private:
  TEtatFichierBaseEssai* FEtat;
};

// The server's disk as the console's choosers browse it: whether a file of the scripted disk exists, its content
// and its writing; the rest is refused. Every answer ends with the status callback, as the real server's does.
class TServiceSystemeFichiersEssai : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TServiceSystemeFichiersEssai, TObjetInterfacable, IServiceSystemeFichiersADistance)

 public:
  explicit TServiceSystemeFichiersEssai(TEtatFichierBaseEssai* AEtat)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FEtat(AEtat) {}

  void EnregistrementCible(const QString&, const PCallbackWorkerServiceSystemeFichiersADistance&) override {}
  // One disk, the root of the scripted files.
  void GetInfosServeur(const QString&, const IPtr<ICallbackInfoServeur>& ACallback,
                       const PCallbackStatutOperation& AStatut) override {
    TypeInfosServeur infos;
    infos.NomUtilisateur = QStringLiteral("orq");
    infos.NomDomaine = QStringLiteral("ESSAI");
    infos.NomMachineServeur = QStringLiteral("SERVEUR-ESSAI");
    infos.DisquesLocaux = {{QStringLiteral("/"), QStringLiteral("/")}};
    // The data goes out before the status, since the status closes the operation for the client.
    // Either callback may be null and is then skipped.
    if (ACallback) ACallback->Invoke(infos);
    if (AStatut) AStatut->SignalerSucces();
  }
  void GetPartageMemorises(const QString&, const IPtr<ICallbackPartageMemorises>& ACallback,
                           const PCallbackStatutOperation& AStatut) override {
    if (ACallback) ACallback->Invoke({});
    if (AStatut) AStatut->SignalerSucces();
  }
  void TestAccesChemin(const QString&, const QString& AChemin, bool, bool, const IPtr<ICallbackAccesChemin>& ACallback,
                       const PCallbackStatutOperation& AStatut) override {
    // A file of the scripted disk, or one of its folders.
    FEtat->CheminsTestes << AChemin;
    bool accessible = false;
    // The added slash keeps "/bases" from matching "/bases2/x". The root "/" already ends with one
    // and is not doubled.
    QString dossier = AChemin;
    if (!dossier.endsWith(QLatin1Char('/'))) dossier += QLatin1Char('/');
    // A path is accessible when it is a known file or when something lies below it: "/bases" is
    // found through "/bases/a.bvk". An unknown path is a successful answer of false, not a
    // failure.
    for (const QString& chemin : CheminsDisque())
      accessible = accessible || chemin == AChemin || chemin.startsWith(dossier);
    if (ACallback) ACallback->Invoke(accessible);
    if (AStatut) AStatut->SignalerSucces();
  }
  void GetRepertoiresFils(const QString&, const QString& ARepertoire, bool, const IPtr<ICallbackListeRepertoire>& ACallback,
                          const PCallbackStatutOperation& AStatut) override {
    // Full paths, as a real server answers (the explorer captions a folder with what follows its parent's path).
    QString prefixe = ARepertoire;
    // Without this test the root would give "//bases" in place of "/bases".
    if (!prefixe.endsWith(QLatin1Char('/'))) prefixe += QLatin1Char('/');
    QStringList repertoires;
    for (const TypeFichierOuRepertoire& entree : Contenu(ARepertoire))
      if (!entree.EstUnFichier) repertoires << prefixe + entree.Nom;
    if (ACallback) ACallback->Invoke(repertoires);
    if (AStatut) AStatut->SignalerSucces();
  }
  void GetRepertoiresEtFichiers(const QString&, const QString& ARepertoire, const QStringList&, bool,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const PCallbackStatutOperation& AStatut) override {
    // The list of filters is not applied: the files of the folder are given whatever their
    // extension, and a test must expect them all.
    if (ACallback) ACallback->Invoke(Contenu(ARepertoire));
    if (AStatut) AStatut->SignalerSucces();
  }
  void CreerDossier(const QString&, const QString&, const QString&, const PCallbackStatutOperation& AStatut) override {
    // The refusal travels through the status callback and raises nothing; the other folder changes
    // do the same.
    Refuser(AStatut);
  }
  void RenommerDossier(const QString&, const QString&, const QString&, const QString&,
                       const PCallbackStatutOperation& AStatut) override {
    Refuser(AStatut);
  }
  void EditerPartage(const QString&, const QString&, bool, const PCallbackStatutOperation& AStatut) override {
    Refuser(AStatut);
  }
  void RecupererContenuFichier(const QString&, const QString& AChemin, const IPtr<ICallbackContenuFichier>& ACallback,
                               const PCallbackStatutOperation& AStatut) override {
    // Looks in Fichiers alone, not in the wider list of CheminsDisque. A recent base may therefore
    // be listed by the explorer and still be missing here unless the scenario also names it in
    // "fichiers".
    if (!FEtat->Fichiers.contains(AChemin)) {
      // On failure the content callback is not called, so a client must not wait for it.
      if (AStatut) AStatut->SignalerEchec(QStringLiteral("Fichier introuvable : ") + AChemin);
      return;
    }
    if (ACallback) ACallback->Invoke(FEtat->Contenu);
    if (AStatut) AStatut->SignalerSucces();
  }
  void EnregistrerContenuFichier(const QString&, const QString& AChemin, const QByteArray& AContenu,
                                 const PCallbackStatutOperation& AStatut) override {
    // The content is shared by the whole scripted disk: after this, reading any other known file
    // or copying the base gives the bytes just written.
    FEtat->Fichiers.insert(AChemin);
    FEtat->Contenu = AContenu;
    if (AStatut) AStatut->SignalerSucces();
  }

 private:
  // The scripted disk: the base, the bases opened lately (a stopped server keeps their files), the files, the
  // backups and archives and their folders; a folder is named by the paths below it.
  QStringList CheminsDisque() const {
    // Built anew at each call, so it follows what the other services changed in the meantime. The
    // same path may come several times, the current base being usually a recent one too; Contenu
    // removes the repeats.
    QStringList chemins(FEtat->Fichiers.begin(), FEtat->Fichiers.end());
    if (!FEtat->Base.NomFichier.isEmpty()) chemins << FEtat->Base.NomFichier;
    chemins << FEtat->Dernieres.DernieresBasesOuvertes;
    for (const TFichierSauvegardeEssai& fichier : FEtat->SauvegardesArchives) chemins << fichier.NomComplet();
    // The backup and archive folders are there, empty or not.
    for (const QString& dossier : {FEtat->Sauvegarde.RepertoireSauvegarde, FEtat->Archivage.RepertoireArchivage})
      if (!dossier.isEmpty()) chemins << (dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/'));
    return chemins;
  }
  // What a folder holds, its folders first.
  TFichierOuRepertoireDynArray Contenu(const QString& ARepertoire) const {
    QString prefixe = ARepertoire;
    if (!prefixe.endsWith(QLatin1Char('/'))) prefixe += QLatin1Char('/');
    TFichierOuRepertoireDynArray repertoires, fichiers;
    QSet<QString> vus;
    for (const QString& chemin : CheminsDisque()) {
      if (!chemin.startsWith(prefixe)) continue;
      const QString reste = chemin.mid(prefixe.size());
      // Under "/sauv/", the path "/sauv/2024/a.zip" leaves "2024/a.zip", cut at 4 into the folder
      // "2024"; "/sauv/b.zip" leaves "b.zip", with no slash, and so a file.
      const qsizetype separateur = reste.indexOf(QLatin1Char('/'));
      const QString nom = separateur < 0 ? reste : reste.left(separateur);
      // The remainder is empty when the path is the listed folder itself, which a folder must not
      // show as its own child. A name already seen is skipped, since many paths may share one
      // subfolder.
      if (nom.isEmpty() || vus.contains(nom)) continue;
      vus.insert(nom);
      TypeFichierOuRepertoire entree;
      entree.EstUnFichier = separateur < 0;
      entree.Nom = nom;
      // One scripted date serves the files and the folders alike.
      entree.DateModification = FEtat->DateFichiers;
      (entree.EstUnFichier ? fichiers : repertoires) << entree;
    }
    // By name, as a listing of a disk reads (the scripted paths are a set, without order).
    const auto parNom = [](const TypeFichierOuRepertoire& a, const TypeFichierOuRepertoire& b) { return a.Nom < b.Nom; };
    // Plain comparison of character codes, so "B" comes before "a". Each list is sorted by itself
    // to keep the folders ahead of the files.
    std::sort(repertoires.begin(), repertoires.end(), parNom);
    std::sort(fichiers.begin(), fichiers.end(), parNom);
    return repertoires + fichiers;
  }
  static void Refuser(const PCallbackStatutOperation& AStatut) {
    if (AStatut) AStatut->SignalerEchec(QStringLiteral("Opération non prise en charge par le serveur d'essai."));
  }

  TEtatFichierBaseEssai* FEtat;
};

// Puts a service object behind a generic proxy and adds it to the interlocutor's list. The object
// is set before the proxy is listed, so that a proxy found there already has something to answer
// with.
void PublierServiceFichierBaseEssai(TInterlocuteur* AInterlocuteur, const IPtr<IInfoServiceInvocable>& ADescription,
                                    IInterface* AObjet) {
  const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(ADescription.get(), TousTypesDeClient, false);
  proxy->SetObjetServi(AObjet);
  AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
}

// A missing key reads as an empty text, which callers take as "not scripted". An explicit JSON
// null is not a missing key and raises like a number would.
QString TexteScenarioFichierBase(const QJsonObject& AObjet, const char* ACle) {
  const QJsonValue valeur = AObjet.value(QLatin1String(ACle));
  if (!valeur.isUndefined() && !valeur.isString())
    throw Exception(QStringLiteral("Texte du scénario illisible : ") + QLatin1String(ACle));
  return valeur.toString();
}

int EntierScenarioFichierBase(const QJsonObject& AObjet, const char* ACle, int ADefaut) {
  const QJsonValue valeur = AObjet.value(QLatin1String(ACle));
  if (valeur.isUndefined()) return ADefaut;
  // toInt gives 0 for a number that is not a whole int, so the comparison catches it: 2.5 becomes
  // 0 and is refused, 3 stays 3 and passes. Negative numbers compare equal and need the last test.
  if (!valeur.isDouble() || valeur.toDouble() != static_cast<double>(valeur.toInt()) || valeur.toInt() < 0)
    throw Exception(QStringLiteral("Nombre du scénario illisible : ") + QLatin1String(ACle));
  return valeur.toInt();
}

QStringList TextesScenarioFichierBase(const QJsonObject& AObjet, const char* ACle) {
  QStringList textes;
  // A missing key, or a value that is not an array, gives an empty list; an element that is not a
  // text raises.
  for (const QJsonValue& valeur : AObjet.value(QLatin1String(ACle)).toArray()) {
    if (!valeur.isString()) throw Exception(QStringLiteral("Liste du scénario illisible : ") + QLatin1String(ACle));
    textes << valeur.toString();
  }
  return textes;
}

// The expression of a mask of "*" and "?", letter case ignored.
QRegularExpression ExpressionMasqueEssai(const QString& AMasque) {
  // The converted expression is anchored at both ends, so the mask must cover the whole name:
  // "*.zip" takes "A.ZIP" but not "a.zip.bak".
  return QRegularExpression(
      QRegularExpression::wildcardToRegularExpression(AMasque),
      QRegularExpression::CaseInsensitiveOption);
}

// A card: a text as it is, or an object {"dateEcriture", "nomBaseOriginal", "comptes": {"NBMATIERES": 12…}}.
QString CarteScenarioFichierBase(const QJsonValue& AValeur) {
  // Here null is accepted like a missing key, and both mean that there is no card.
  if (AValeur.isUndefined() || AValeur.isNull()) return {};
  if (AValeur.isString()) return AValeur.toString();
  if (!AValeur.isObject()) throw Exception(QStringLiteral("Carte d'identité du scénario illisible"));
  const QJsonObject carte = AValeur.toObject();
  QList<QPair<QString, int32_t>> comptes;
  const QJsonObject c = carte.value(QStringLiteral("comptes")).toObject();
  // A JSON object goes through its keys in sorted order, so the counts enter the card
  // alphabetically and not as the scenario wrote them.
  for (auto it = c.begin(); it != c.end(); ++it) {
    if (!it.value().isDouble()) throw Exception(QStringLiteral("Compte du scénario illisible : ") + it.key());
    comptes.append({it.key(), it.value().toInt()});
  }
  return TexteCarteIdentiteEssai(TexteScenarioFichierBase(carte, "dateEcriture"),
                                 TexteScenarioFichierBase(carte, "nomBaseOriginal"), comptes);
}

// A missing "genre" arrives as an empty name and raises like an unknown one, which shows a
// misspelt scenario at once.
TErreurFichierEssai::TGenre GenreErreurScenarioFichierBase(const QString& ANom) {
  if (ANom == QStringLiteral("fichier")) return TErreurFichierEssai::Fichier;
  if (ANom == QStringLiteral("enregistrerSous")) return TErreurFichierEssai::DemandeEnregistrerSous;
  if (ANom == QStringLiteral("autre")) return TErreurFichierEssai::Autre;
  throw Exception(QStringLiteral("Erreur du scénario inconnue : ") + ANom);
}

}  // namespace

// The paths compared across the services come from here, so two entries are the same file when
// this text is the same.
QString TFichierSauvegardeEssai::NomComplet() const { return CombinerCheminServeur(Repertoire, Nom); }

// Builds the card as XML in one line. An empty date or base name leaves its element out
// altogether. The two texts are escaped, while the names of the counts are written as they are and
// so must be valid element names.
QString TexteCarteIdentiteEssai(const QString& ADateEcriture, const QString& ANomBaseOriginal,
                                const QList<QPair<QString, int32_t>>& AComptes) {
  QString texte = QStringLiteral("<CARTEIDENTITE><VERSION>Millesime2018</VERSION>");
  if (!ADateEcriture.isEmpty())
    texte += QStringLiteral("<DATEECRITURE>%1</DATEECRITURE>").arg(ADateEcriture.toHtmlEscaped());
  if (!ANomBaseOriginal.isEmpty())
    texte += QStringLiteral("<NOMBASEORIGINAL>%1</NOMBASEORIGINAL>").arg(ANomBaseOriginal.toHtmlEscaped());
  // The first arg replaces both places of the element's name at once, leaving the second for the
  // number: "NBMATIERES" and 12 give an element of that name around 12.
  for (const auto& [element, compte] : AComptes) texte += QStringLiteral("<%1>%2</%1>").arg(element).arg(compte);
  return texte + QStringLiteral("</CARTEIDENTITE>");
}

// Goes through the same expression as the search, so a test that predicts which names a mask finds
// cannot disagree with GetListeBases.
bool CorrespondMasqueEssai(const QString& ANom, const QString& AMasque) {
  return ExpressionMasqueEssai(AMasque).match(ANom).hasMatch();
}

// Frees the annexes that ServirFichierBaseEssai connected and stored here, one for each
// interlocutor made with that option.
TEtatFichierBaseEssai::~TEtatFichierBaseEssai() {
  for (const IPtr<TInterlocuteur>& annexe : Annexes) annexe->Liberer();
}

namespace {

// Also runs when the scenario has no "aPropos": the object is then empty and the defaults below
// apply, such as no right to edit the comment and one place per sequence.
void AppliquerScenarioAPropos(const QJsonObject& AAPropos, TEtatFichierBaseEssai& AEtat) {
  auto& a = AEtat.AProposBase;
  a.Commentaire = TexteScenarioFichierBase(AAPropos, "commentaire");
  a.DroitDeModifier = AAPropos.value(QStringLiteral("droit")).toBool();
  const QString version = TexteScenarioFichierBase(AAPropos, "version");
  // An absent version is left unset on purpose, since GetInfosAProposBase then gives that of the
  // base.
  if (!version.isEmpty() && !TypeVersion::TryDepuisChaine(version, a.Version))
    throw Exception(QStringLiteral("Version du scénario illisible : ") + version);
  // The cast keeps eight bits, so the scenario should stay between 0 and 255. The default 0 leads
  // GetInfosAProposBase to ZKV_ORQ.
  a.Produit = static_cast<uint8_t>(EntierScenarioFichierBase(AAPropos, "produit", 0));
  a.Taille = TexteScenarioFichierBase(AAPropos, "taille");
  a.DateModification = TexteScenarioFichierBase(AAPropos, "dateModification");
  a.Refus = TexteScenarioFichierBase(AAPropos, "refus");
  for (const QJsonValue& valeur : AAPropos.value(QStringLiteral("historique")).toArray()) {
    const QJsonObject o = valeur.toObject();
    // The values are given in the order of the members of TEventBase; a change of that order must
    // be followed here. Entries are added to those already there.
    a.Operations << TEventBase{o.value(QStringLiteral("automatique")).toBool(),
                               TexteScenarioFichierBase(o, "application"), TexteScenarioFichierBase(o, "date"),
                               TexteScenarioFichierBase(o, "libelle"),
                               static_cast<uint8_t>(EntierScenarioFichierBase(o, "produit", 0)),
                               static_cast<uint8_t>(EntierScenarioFichierBase(o, "genre", 13))};
  }
  const QJsonObject g = AAPropos.value(QStringLiteral("grille")).toObject();
  a.Grille.JoursOuvres = TexteScenarioFichierBase(g, "joursOuvres");
  a.Grille.PremierJourSemaine = TexteScenarioFichierBase(g, "premierJour");
  a.Grille.PlacesParSequence = static_cast<uint32_t>(EntierScenarioFichierBase(g, "places", 1));
  a.Grille.SequencesParJour = static_cast<uint32_t>(EntierScenarioFichierBase(g, "sequences", 0));
  // Minutes become a fraction of a day: 60 out of 1440 give about 0.0417. The cast to double
  // matters, as a division of whole numbers would give 0 for anything shorter than a day.
  a.Grille.DureeSequence = EntierScenarioFichierBase(g, "minutes", 0) / static_cast<double>(MinutesParJour);
  // The remainder keeps the number between 0 and 2 before the cast: 4 becomes 1. It cannot be
  // negative, because EntierScenarioFichierBase refuses negative numbers.
  a.Grille.GrillesOrqEnCycle = static_cast<TypeModeGrillesOrq>(EntierScenarioFichierBase(g, "cycle", 0) % 3);
  a.Grille.NbJoursOuvresParCycle = static_cast<uint32_t>(EntierScenarioFichierBase(g, "joursCycle", 0));
  a.Grille.StrDureePasHoraire = TexteScenarioFichierBase(g, "pasHoraire");
}

}  // namespace

// Without the member "fichierBase" the state is left untouched and the answer is false. A
// malformed value raises on the spot, with the fields read before it already set, so a state
// should not be used after such an error.
bool AppliquerScenarioFichierBase(const QJsonObject& AScenario, TEtatFichierBaseEssai& AEtat) {
  if (!AScenario.contains(QStringLiteral("fichierBase"))) return false;
  const QJsonObject f = AScenario.value(QStringLiteral("fichierBase")).toObject();
  AEtat.Base.NomFichier = TexteScenarioFichierBase(f, "base");
  // Naming a base is enough to have it loaded; "chargee" set to false describes a server that
  // knows its base without having it open.
  AEtat.Base.BaseChargee = f.value(QStringLiteral("chargee")).toBool(!AEtat.Base.NomFichier.isEmpty());
  const QString version = TexteScenarioFichierBase(f, "version");
  if (!version.isEmpty() && !TypeVersion::TryDepuisChaine(version, AEtat.Base.Version))
    throw Exception(QStringLiteral("Version du scénario illisible : ") + version);
  // This list replaces the former one, whereas the files, errors and backups further down are
  // added to what the state already holds.
  AEtat.Dernieres.DernieresBasesOuvertes = TextesScenarioFichierBase(f, "dernieres");
  AEtat.Dernieres.MaxBasesOuvertesVisibles = EntierScenarioFichierBase(f, "maxVisibles", 4);
  AEtat.Dernieres.MaxBasesOuvertesMemorisees = EntierScenarioFichierBase(f, "maxMemorisees", 10);
  AEtat.TracesChargement = TexteScenarioFichierBase(f, "traces");
  // The base's bytes, as large as asked: what a copy of the base or a file read from the server's disk gives.
  if (f.contains(QStringLiteral("tailleContenu")))
    AEtat.Contenu = QByteArray(EntierScenarioFichierBase(f, "tailleContenu", 0), 'B');
  for (const QString& fichier : TextesScenarioFichierBase(f, "fichiers")) AEtat.Fichiers.insert(fichier);
  // The order of the scenario is the order in which the calls will fail.
  for (const QJsonValue& valeur : f.value(QStringLiteral("erreurs")).toArray()) {
    const QJsonObject e = valeur.toObject();
    AEtat.Erreurs.append({GenreErreurScenarioFichierBase(TexteScenarioFichierBase(e, "genre")),
                          TexteScenarioFichierBase(e, "message"), TexteScenarioFichierBase(e, "titre")});
  }
  // A missing object reads as an empty one, so its folder becomes empty and its numbers 0;
  // RepertoireArchivageOK then answers false.
  const QJsonObject archivage = f.value(QStringLiteral("archivage")).toObject();
  AEtat.Archivage.RepertoireArchivage = TexteScenarioFichierBase(archivage, "repertoire");
  AEtat.Archivage.NombreArchivesMax = EntierScenarioFichierBase(archivage, "nombreMax", 0);
  const QJsonObject sauvegarde = f.value(QStringLiteral("sauvegarde")).toObject();
  AEtat.Sauvegarde.RepertoireSauvegarde = TexteScenarioFichierBase(sauvegarde, "repertoire");
  AEtat.Sauvegarde.FrequenceSauvegarde = EntierScenarioFichierBase(sauvegarde, "frequence", 0);
  AEtat.RefusArchivage = TexteScenarioFichierBase(f, "refusArchivage");
  AEtat.RefusMiseEnService = TexteScenarioFichierBase(f, "refusMiseEnService");
  AEtat.RefusSuppression = TexteScenarioFichierBase(f, "refusSuppression");
  AEtat.RefusRecherche = TexteScenarioFichierBase(f, "refusRecherche");
  AEtat.CarteBase = CarteScenarioFichierBase(f.value(QStringLiteral("carte")));
  const QJsonArray comptes = f.value(QStringLiteral("comptes")).toArray();
  // Tested before any count is written, because Comptes has a fixed size and the loop below
  // indexes it without a test of its own.
  if (comptes.size() > NombreDonneesQuantitativesBaseBvk)
    throw Exception(QStringLiteral("Trop de comptes dans le scénario"));
  for (qsizetype i = 0; i < comptes.size(); ++i) {
    if (!comptes.at(i).isDouble()) throw Exception(QStringLiteral("Compte du scénario illisible"));
    // The counts go by position. A shorter list leaves the following ones at the value they had.
    AEtat.Comptes[static_cast<size_t>(i)] = comptes.at(i).toInt();
  }
  for (const QJsonValue& valeur : f.value(QStringLiteral("sauvegardesArchives")).toArray()) {
    const QJsonObject s = valeur.toObject();
    TFichierSauvegardeEssai fichier;
    fichier.Repertoire = TexteScenarioFichierBase(s, "repertoire");
    fichier.Nom = TexteScenarioFichierBase(s, "nom");
    const QString date = TexteScenarioFichierBase(s, "date");
    // An absent date leaves the member as TFichierSauvegardeEssai initialises it; a text that
    // cannot be read raises.
    if (!date.isEmpty() && !TCarteIdentiteCP::LireDateCarte(date, fichier.Date))
      throw Exception(QStringLiteral("Date du scénario illisible : ") + date);
    // Left empty, it makes GetInfosBase decide by the beginning of the file's name.
    fichier.Base = TexteScenarioFichierBase(s, "base");
    fichier.Carte = CarteScenarioFichierBase(s.value(QStringLiteral("carte")));
    // Without a name the full path would be that of a folder, and the disk listing could not show
    // it as a file.
    if (fichier.Nom.isEmpty()) throw Exception(QStringLiteral("Sauvegarde du scénario sans nom"));
    AEtat.SauvegardesArchives << fichier;
  }
  AppliquerScenarioAPropos(f.value(QStringLiteral("aPropos")).toObject(), AEtat);
  // Receives the whole "fichierBase" object, so the server's information is written beside the
  // other keys and not in an object of its own.
  AppliquerScenarioInfosServeur(f, AEtat.InfosServeur);
  return true;
}

// Has to be called before the clients connect: interlocutors made earlier do not get these
// services. The flags withhold the optional ones, so that a test can play a server that lacks
// them.
void ServirFichierBaseEssai(TServeurOrqEssai& AServeur, TEtatFichierBaseEssai* AEtat, bool AAvecArchivage,
                            bool AAvecInfosFichiers, bool AAvecAnnexe, bool AAvecRecherche) {
  // Done before any client can connect, because LeverErreurFichierEssai may raise these exceptions
  // from the first call on.
  DeclarerMetaInfoExceptionGestionFichierADistance();
  // Copied before the member is replaced: read from inside the new hook, the member would be that
  // hook, which would then call itself without end.
  const auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [=](TInterlocuteur* AInterlocuteur) {
    // What earlier calls serve is published first, so several sets of services can be stacked on
    // one server. The very first time there may be no earlier hook.
    if (precedent) precedent(AInterlocuteur);
    // Each interlocutor gets service objects of its own, but they work on the same state, so what
    // one client changes is seen by the others.
    PublierServiceFichierBaseEssai(AInterlocuteur, DescriptionLocale<IServiceASFichierBase>(),
                                   CreerInterface<TServiceASFichierBaseEssai>(AEtat)->CommeIInterface());
    PublierServiceFichierBaseEssai(AInterlocuteur, DescriptionLocale<IServiceASFichierBaseBravik>(),
                                   CreerInterface<TServiceASFichierBaseBravikEssai>(AEtat)->CommeIInterface());
    PublierServiceFichierBaseEssai(AInterlocuteur, DescriptionLocale<IServiceSystemeFichiersADistance>(),
                                   CreerInterface<TServiceSystemeFichiersEssai>(AEtat)->CommeIInterface());
    if (AAvecArchivage)
      PublierServiceFichierBaseEssai(AInterlocuteur, DescriptionLocale<IServiceASArchivageEtSauvegarde>(),
                                     CreerInterface<TServiceASArchivageEtSauvegardeEssai>(AEtat)->CommeIInterface());
    if (AAvecInfosFichiers) {
      // One object behind both descriptions: the console asks either by its GUID.
      const auto infosFichiers = CreerInterface<TServiceInfosFichiersServeurEssai>(AEtat);
      PublierServiceFichierBaseEssai(AInterlocuteur, DescriptionLocale<IServiceInfosFichiersServeurCP>(),
                                     infosFichiers->CommeIInterface());
      PublierServiceFichierBaseEssai(AInterlocuteur, DescriptionLocale<IServiceInfosFichiersServeur>(),
                                     infosFichiers->CommeIInterface());
    }
    if (AAvecRecherche)
      PublierServiceFichierBaseEssai(
          AInterlocuteur, DescriptionLocale<IServiceRechercheSauvegardeArchivage>(),
          CreerInterface<TServiceRechercheSauvegardeArchivageEssai>(AEtat)->CommeIInterface());
    // Leaves the hook for good, so a service added later must be published above this line, or it
    // would be missing from servers without an annex.
    if (!AAvecAnnexe) return;
    // Its annex, reached through it, counts the clients.
    const auto annexe = CreerInterface<TInterlocuteur>(2, nullptr, nullptr, false, nullptr, nullptr, false, nullptr,
                                                       nullptr);
    // The service points into the state itself, at InfosServeur, and so depends on its lifetime
    // like the others.
    PublierServiceFichierBaseEssai(annexe.get(), DescriptionLocale<IServiceInfosServeur>(),
                                   CreerInterface<TServiceInfosServeurEssai>(&AEtat->InfosServeur)->CommeIInterface());
    // Links the two interlocutors, which is what lets a client of the first one reach the service
    // published on the annex.
    Connecter(IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur)),
              IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(annexe.get())));
    // Keeps the annex alive after the hook returns; the destructor of the state frees it later.
    AEtat->Annexes << annexe;
  };
}

}  // namespace serveur_essai
