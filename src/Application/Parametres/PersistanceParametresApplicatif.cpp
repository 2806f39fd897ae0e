/*
 * Keeps the settings of a program in an XML file held in memory as one document, shared between
 * processes through a named lock. Construction settles the path, builds the lock from it and loads
 * the file; whatever goes wrong with the content, an empty ROOT document takes its place. Sections
 * are then reached or added in memory, and reach the disk when EcrireFichier saves. The
 * fingerprint FEmpreinte, taken at each load and save, links the two sides: a file that no longer
 * matches it was changed by someone else, which a save or the optional watcher reports to
 * FTraitementModifExterne.
 */
#include "Application/Parametres/PersistanceParametresApplicatif.h"

#include "Application/AvertissementsDemarrage.h"
#include "Application/LigneDeCommande.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/FichiersEntiers.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

namespace {

// One wait for the whole process, in milliseconds (30 s here). Verrouiller reads it at each
// attempt, so a new value counts from the next lock taken.
std::atomic<uint32_t> GDelaiVerrouMs{30000};

// Only the last extension is replaced: "/opt/orq.bin" gives "/opt/orq.xcfg", and "/opt/orq-1.2"
// gives "/opt/orq-1.xcfg".
QString AvecExtensionXcfg(const QString& chemin) {
  const QFileInfo info(chemin);
  return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".xcfg");
}

// Waits on the clock in force (a test's fake clock answers at once).
void Patienter(uint32_t ms) {
  // The mutex and the condition are local and the predicate stays false, so no notification can
  // cut the wait short.
  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock verrou(mutex);
  Horloge().Attendre(cv, verrou, ms, [] { return false; });
}

}  // namespace

// Device and inode are part of the fingerprint, so a file replaced by another of the same size and
// time still differs. A file that stat cannot reach gives the default value, the same as the one
// LireFichier stores for an absent file.
TypeEmpreinteFichier TypeEmpreinteFichier::De(const QString& fichier) {
  struct stat etat {};
  if (::stat(QFile::encodeName(fichier).constData(), &etat) != 0) return {};
  return {uint64_t(etat.st_dev), uint64_t(etat.st_ino),
          int64_t(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec, int64_t(etat.st_size)};
}

uint32_t TPersistanceParametresApplicatif::DelaiVerrouMs() { return GDelaiVerrouMs; }
void TPersistanceParametresApplicatif::DefinirDelaiVerrouMs(uint32_t delai) { GDelaiVerrouMs = delai; }

// The path is put in lower case before hashing, so two spellings that differ only in case share a
// lock. The constructor cuts the 7 characters of the prefix off this name: changing the prefix
// means changing that number too.
QString TPersistanceParametresApplicatif::NomVerrou(const QString& fichier) {
  const QByteArray empreinte = QCryptographicHash::hash(fichier.toLower().toUtf8(), QCryptographicHash::Md5);
  return QStringLiteral("Global\\") + QString::fromLatin1(empreinte.toHex().toUpper());
}

// The marker goes before the extension: "/d/config.xcfg" gives "/d/config.corrompu.xcfg", and
// "/d/config" gives "/d/config.corrompu". LireFichier recognises a past corruption by this very
// name.
QString TPersistanceParametresApplicatif::NomFichierCorrompu(const QString& fichier) {
  const QFileInfo info(fichier);
  const QString suffixe = info.suffix();
  const QString base = suffixe.isEmpty() ? info.fileName() : info.completeBaseName();
  return info.path() + u'/' + base + QStringLiteral(".corrompu") + (suffixe.isEmpty() ? QString() : u'.' + suffixe);
}

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    const QString& fichier, const IPtr<IRecuperateurConfiguration>& recuperateur, const QString& version,
    TypeNiveauDossierSpecial niveau)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FRecuperateur(recuperateur),
      FNiveauDossierSpecial(niveau),
      FVersion(version) {
  // Three forms are accepted: empty means beside the executable, a final "/" means a folder that
  // receives the executable's name ("/data/" with "/opt/orq" gives "/data/orq.xcfg"), and anything
  // else is the file itself. The result has to be absolute before the lock is built, since the
  // lock's name is a digest of it.
  if (fichier.isEmpty())
    FFichier = AvecExtensionXcfg(CheminExecutable());
  else if (fichier.endsWith(u'/'))
    FFichier = QDir::cleanPath(QDir(fichier).absoluteFilePath(QFileInfo(AvecExtensionXcfg(CheminExecutable())).fileName()));
  else
    FFichier = QFileInfo(fichier).absoluteFilePath();
  // The lock file's name: the digest's digits (a file name cannot hold the "\" of the name); beside the file, where
  // only its writers can write.
  FVerrou = std::make_unique<TVerrouNomme>(NomVerrou(FFichier).mid(7), FFichier);
  // Last, because it needs both the path and the lock. If the lock cannot be had in time, the
  // exception leaves the constructor and no object exists.
  LireFichier();
}

// The watcher's handler was given this object, so watching has to stop before the object goes.
TPersistanceParametresApplicatif::~TPersistanceParametresApplicatif() { SetAvecServiceTalmeoSurveillance(false); }

// A notification is only a hint: the fingerprint decides. Once EcrireFichier has recorded its own
// save, a notification caused by that save reports nothing.
void TTraitementModifExternePersistanceApplicatif::SurModification(const QString&) {
  FPersistance->VerifierModifExterne();
}

// FServiceSurveillance itself is the on/off state. Asking for the state already in force does
// nothing, so the watcher is not added twice and is not null when it is removed.
void TPersistanceParametresApplicatif::SetAvecServiceTalmeoSurveillance(bool avecServiceTalmeo) {
  if (avecServiceTalmeo == bool(FServiceSurveillance)) return;
  if (avecServiceTalmeo) {
    auto traitement = CreerInterface<TTraitementModifExternePersistanceApplicatif>(this);
    FServiceSurveillance = IPtr<IServiceTalmeoSurveillantModificationFichier>(CreerInterface<TSurveillantModificationFichier>(
        FFichier, IPtr<ITraitementSurModificationFichier>(traitement), uint32_t(FILE_NOTIFY_CHANGE_LAST_WRITE)));
    TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(FServiceSurveillance), dsiIdle, psiIndifferent, true);
  } else {
    // Detached while still registered, then removed, and only then released; the null reference
    // lets a later call start a new watcher.
    FServiceSurveillance->Detacher();
    TServicesApplication::Enlever(IPtr<IServiceTalmeo>(FServiceSurveillance));
    FServiceSurveillance = nullptr;
  }
}

// The object frees itself at its last release, as its constructor asks, so callers keep it through
// the interface returned here.
IPtr<IPersistanceParametresApplicatifPartages> TPersistanceParametresApplicatif::Creer(
    const QString& fichier, const IPtr<IRecuperateurConfiguration>& recuperateur, const QString& version,
    TypeNiveauDossierSpecial niveau) {
  return CreerInterface<TPersistanceParametresApplicatif>(fichier, recuperateur, version, niveau);
}

IPtr<IPersistanceParametresApplicatifPartages> TPersistanceParametresApplicatif::CreateFichier(
    const IPtr<IInformationApplication>& informationApplication, const QString& fichier,
    const IPtr<IRecuperateurConfiguration>& recuperateur, TypeNiveauDossierSpecial niveau) {
  return Creer(fichier, recuperateur, informationApplication->GetVersion().EnChaine(), niveau);
}

IPtr<IPersistanceParametresApplicatifPartages> TPersistanceParametresApplicatif::CreateConfig(
    const IPtr<IInformationApplication>& informationApplication, const IPtr<IDossierSpecial>& dossierSpecial,
    TypeNiveauDossierSpecial niveau, const QString& sousDossier, const IPtr<IRecuperateurConfiguration>& recuperateur) {
  // The file name is fixed: two configurations are told apart by their folder, which depends on
  // the level and the subfolder.
  const QString dossier =
      dossierSpecial->GetDossier(rdsDonneesCommunes, niveau, TypeOptionsDossierSpecial{odsCreer, odsParPays}, sousDossier);
  return CreateFichier(informationApplication, CombinerChemin(dossier, QStringLiteral("config.xcfg"), true), recuperateur,
                       niveau);
}

QString TPersistanceParametresApplicatif::NomFichierModule() {
  QString nom = QFileInfo(CheminExecutable()).completeBaseName();
  QString suffixe;
  // With the executable "/opt/orq" and the value "test", the name is "orq_test.xcfg"; a parameter
  // that is absent or empty leaves "orq.xcfg".
  if (TLigneDeCommande::ValeurParam(QStringLiteral("ForcerSuffixeXFCGApp"), suffixe) && !suffixe.isEmpty())
    nom += u'_' + suffixe;
  nom += QStringLiteral(".xcfg");
  // The suffix comes from the command line: it names a file of the data folder, nothing else.
  if (!EstNomSimple(nom)) throw EPersistanceParametres(Format(PersistanceParametres_RS_SuffixeInvalide_S, {suffixe}));
  return nom;
}

IPtr<IPersistanceParametresApplicatifPartages> TPersistanceParametresApplicatif::CreateModule(
    const IPtr<IInformationApplication>& informationApplication, const IPtr<IDossierSpecial>& dossierSpecial,
    const IPtr<IRecuperateurConfiguration>& recuperateur) {
  const QString fichier = CombinerChemin(dossierSpecial->GetDossierDonnees(), NomFichierModule(), true);
  return CreateFichier(informationApplication, fichier, recuperateur, NDS_Application);
}

// When this returns, the lock is held: the caller hands it at once to a TVerrouNommeTenu, whose
// scope bounds the time it is kept. The message gives whole seconds, so a wait of 1500 ms is shown
// as 1.
void TPersistanceParametresApplicatif::Verrouiller() {
  const uint32_t delai = DelaiVerrouMs();
  if (!FVerrou->Acquerir(delai))
    throw EPersistanceParametres(Format(PersistanceParametres_RS_Verrouille_SD, {FFichier, int(delai / 1000)}));
}

void TPersistanceParametresApplicatif::NouveauDocumentVide() { FDocument = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT"); }

// Answering also records the new fingerprint, so each change is reported once: a second call
// returns false unless the file has changed again.
bool TPersistanceParametresApplicatif::FichierModifie() {
  const TypeEmpreinteFichier empreinte = TypeEmpreinteFichier::De(FFichier);
  if (empreinte == FEmpreinte) return false;
  FEmpreinte = empreinte;
  return true;
}

// Called by LireFichier with the lock held. It leaves an empty document in memory and the cause in
// a text file beside the copy.
void TPersistanceParametresApplicatif::MettreDeCote(const QString& erreur) {
  const QString corrompu = NomFichierCorrompu(FFichier);
  // QFile::rename does not replace an existing file, so an earlier copy has to go first.
  QFile::remove(corrompu);
  QFile::rename(FFichier, corrompu);
  QSaveFile texte(corrompu + QStringLiteral(".txt"));
  if (texte.open(QIODevice::WriteOnly)) {
    texte.write(QByteArray("\xEF\xBB\xBF", 3) + erreur.toUtf8());
    texte.commit();
  }
  NouveauDocumentVide();
  FCorrompu = true;
  // With the file moved away this is the fingerprint of an absent file, so one that another
  // program creates later counts as a change.
  FEmpreinte = TypeEmpreinteFichier::De(FFichier);
  // Said once: the file is no longer there to be set aside again.
  NoterFichierMisDeCote(FFichier, corrompu);
  SignalerAvertissementDemarrage(Format(PersistanceParametres_RS_MisDeCote_SSS, {FFichier, corrompu, corrompu + QStringLiteral(".txt")}));
}

// Unless the lock times out, this ends with a usable document. FCorrompu and FIllisible tell why
// it may be an empty one, and only FIllisible forbids saving.
void TPersistanceParametresApplicatif::LireFichier() {
  FDocument = std::make_unique<TDocumentXml>();
  Verrouiller();
  TVerrouNommeTenu tenu(*FVerrou);
  // Read from the disk, not from this load: the flag comes back at each start until
  // EffacerCorruption removes the copy.
  FCorrompu = QFileInfo::exists(NomFichierCorrompu(FFichier));
  FIllisible = false;
  // The copies a writer killed during its save left beside the file: the lock held, no writer of this file is at
  // work, and the copies of a process still running are kept anyway.
  SupprimerCopiesOrphelines(FFichier);
  if (!QFileInfo::exists(FFichier)) {
    NouveauDocumentVide();
    FEmpreinte = {};
    return;
  }
  // A file that cannot be read (no right to read it, a folder, a device or a pipe in its place, a size no settings
  // file has) is not a corrupted one: it stays where it is, untouched, the defaults stand in for it and the user is
  // told.
  TLectureFichier lecture = LireFichierEntier(FFichier);
  // Each failure is given its 100 ms for another process to let go: five tries, half a second in all.
  for (int essai = 1; !lecture && lecture.Echec != TEchecLectureFichier::TropGrand && essai <= 5; ++essai) {
    Patienter(100);
    // The fifth turn only waits: with the read before the loop, that makes five reads. A file that
    // is too large does not enter the loop, as waiting would not shrink it.
    if (essai < 5) lecture = LireFichierEntier(FFichier);
  }
  if (!lecture) {
    NouveauDocumentVide();
    FIllisible = true;
    FEmpreinte = TypeEmpreinteFichier::De(FFichier);
    SignalerAvertissementDemarrage(
        Format(PersistanceParametres_RS_Illisible_SS, {FFichier, lecture.Cause(FFichier, TailleMaximaleFichierEntier)}));
    return;
  }
  const QByteArray octets = std::move(lecture.Octets);
  // Taken with the lock still held, so that no writer using the same lock can come between the
  // bytes read and their fingerprint.
  FEmpreinte = TypeEmpreinteFichier::De(FFichier);
  try {
    FDocument = TDocumentXml::Charger(octets);
  } catch (const Exception& e) {
    MettreDeCote(PersistanceParametres_RS_ErreurLecture.Texte() + QStringLiteral(" : ") + e.Message());
    return;
  }
  // A root in a namespace is another element: the sections written under it would not be found again.
  const TNoeudXml racine = FDocument->Racine();
  // The name is compared without regard to case: "Root" is accepted. MettreDeCote replaces
  // FDocument, so racine must not be used after it.
  if (racine.Nom().toUpper() != u"ROOT" || !racine.UriEspaceNoms().isEmpty())
    MettreDeCote(PersistanceParametres_RS_RootInvalide.Texte());
}

// False means that nothing was written, either because the file was unreadable at load or because
// it changed outside. The second case is looked for only when a handler is set; without one, the
// save replaces what is there.
bool TPersistanceParametresApplicatif::EcrireFichier() {
  // What could not be read is never replaced by the defaults that stood in for it.
  if (FIllisible) return false;
  TXMLUtils::AffecterAttribut(GetNodeRoot(), u"VERSION", FVersion);
  bool conflit = false;
  {
    Verrouiller();
    TVerrouNommeTenu tenu(*FVerrou);
    // Compared under the lock, so that another holder of it cannot write between this check and
    // the save.
    if (FTraitementModifExterne && FichierModifie()) {
      conflit = true;
    } else {
      const QString dossier = QFileInfo(FFichier).absolutePath();
      if (!QDir().mkpath(dossier)) throw EWriteError(Format(PersistanceParametres_RS_DossierImpossible_S, {dossier}));
      TXMLUtils::SauverDocument(*FDocument, FFichier);
      // Without this, the next check would take our own save for an outside change.
      FEmpreinte = TypeEmpreinteFichier::De(FFichier);
      if (FRecuperateur) FRecuperateur->SurEcriture(*FDocument);
    }
  }
  if (conflit) {
    // Called once the lock is released, so other processes do not wait on the handler. The outside
    // version's fingerprint is already recorded: the next save will overwrite that version unless
    // the file changes again, so the handler has to settle what to keep. True means found during a
    // save, false found by VerifierModifExterne.
    FTraitementModifExterne->SurModificationExterne(IPtr<IPersistanceParametresApplicatif>(this), true);
    return false;
  }
  return true;
}

void TPersistanceParametresApplicatif::VerifierModifExterne() {
  // The handler is tested first: without one, FichierModifie is not called and the change stays to
  // be reported later.
  if (FTraitementModifExterne && FichierModifie())
    FTraitementModifExterne->SurModificationExterne(IPtr<IPersistanceParametresApplicatif>(this), false);
}

// "2.10.3" gives the numbers 2, 10 and 3; a missing or empty attribute gives a version without any
// added number.
TypeVersion TPersistanceParametresApplicatif::GetVersion() {
  TypeVersion version;
  const QString texte = TXMLUtils::ValeurAttribut(GetNodeRoot(), u"VERSION");
  if (texte.isEmpty()) return version;
  for (const QStringView morceau : QStringView(texte).split(u'.'))
    version.Numeros.append(TypeVersion::NumeroDepuisTexte(morceau));
  return version;
}

// Looks in the settings first, then in the template document, which is fetched at the first miss
// and kept. When modele comes back true, the node belongs to the template, so a change made to it
// is not saved with the settings. On false, version is left as it was.
bool TPersistanceParametresApplicatif::AtteindreNoeud(QStringView nom, TNoeudXml& noeud, bool& modele,
                                                      int32_t& version) {
  noeud = {};
  modele = false;
  if (TNoeudXml racine = GetNodeRoot()) noeud = racine.SelectionnerNoeud(nom);
  if (!noeud) {
    if (!FDocumentModele && FRecuperateur) FDocumentModele = FRecuperateur->GetDocumentModele();
    if (FDocumentModele && FDocumentModele->Racine()) {
      noeud = FDocumentModele->Racine().SelectionnerNoeud(nom);
      modele = bool(noeud);
    }
  }
  if (!noeud) return false;
  version = TXMLUtils::ValeurAttributInt(noeud, u"VERSION", 1);
  return true;
}

// Works on the settings document only, and nothing reaches the disk before EcrireFichier. With
// recreer, an existing node goes with all its content. Version 0 leaves the attribute alone, and
// AtteindreNoeud reads a missing one as 1.
TNoeudXml TPersistanceParametresApplicatif::AjouterNoeud(QStringView nom, int32_t version, bool recreer) {
  const TNoeudXml racine = GetNodeRoot();
  TNoeudXml noeud = racine.SelectionnerNoeud(nom);
  if (noeud && recreer) {
    TXMLUtils::SupprimerNoeud(noeud);
    noeud = {};
  }
  if (!noeud) noeud = TXMLUtils::AjouterNoeudFils(racine, nom);
  if (version != 0) TXMLUtils::AffecterAttribut(noeud, u"VERSION", QString::number(version));
  return noeud;
}

void TPersistanceParametresApplicatif::ReInitialiserDocument(bool conserverAncienFichier) {
  if (conserverAncienFichier) {
    int a, mo, j, h, mi, s, ms;
    const TDateTime maintenant = Horloge().Maintenant();
    DecodeDate(maintenant, a, mo, j);
    DecodeTime(maintenant, h, mi, s, ms);
    const QFileInfo info(FFichier);
    // The name stops at the minute, and QFile::copy does not overwrite: a second reset within the
    // same minute keeps the first copy.
    const QString copie = info.path() + u'/' + info.completeBaseName() +
                          QString::asprintf("_%04d_%02d_%02d_%02d_%02d.", a, mo, j, h, mi) + info.suffix();
    QFile::copy(FFichier, copie);
  }
  NouveauDocumentVide();
  // The usual refusals of EcrireFichier hold here too: the document in memory is emptied even when
  // the file is left as it is.
  EcrireFichier();
}

void TPersistanceParametresApplicatif::EffacerCorruption() {
  // Clearing the flag alone would not last, since the next LireFichier sets it again if the copy
  // is still there.
  QFile::remove(NomFichierCorrompu(FFichier));
  FCorrompu = false;
}
