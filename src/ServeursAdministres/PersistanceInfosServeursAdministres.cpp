/*
 * Keeps the XML list of declared servers and installed executables: reads it, purges it of entries
 * whose executable is gone, removes a server or declares one. The three operations share one
 * course: Acquerir takes the named lock or throws, a local holder takes charge of it, a store is
 * created on the file, and nodes are edited in memory before EcrireFichier. The object keeps no
 * parsed content between calls, so each call starts again from the file. The small functions at
 * the top turn nodes into field values, with neutral values for absent or unknown ones.
 */
#include "ServeursAdministres/PersistanceInfosServeursAdministres.h"

#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Objets/PaysDistribution.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <atomic>

namespace {

// One delay for the whole process, shared by all instances and read at each Acquerir; atomic
// because the static setter may run in another thread than a call.
std::atomic<uint32_t> DelaiVerrouInfosServeursMs{30000};

// TypePlateforme carries no type description: its value names, by ordinal.
constexpr std::array<const char16_t*, 3> NomsPlateformesInfosServeurs = {u"win32", u"win64", u"osx64"};

// The position in the table is the ordinal, so the table must keep the enumeration's order. Case
// is ignored: "WIN64" gives 1, while an empty or unlisted name gives 255.
uint8_t PlateformeDepuisNomInfosServeurs(const QString& ANom) {
  for (size_t i = 0; i < NomsPlateformesInfosServeurs.size(); ++i)
    if (ANom.compare(QString::fromUtf16(NomsPlateformesInfosServeurs[i]), Qt::CaseInsensitive) == 0)
      return static_cast<uint8_t>(i);
  return 255;
}

// Inverse of PlateformeDepuisNomInfosServeurs: 2 gives "osx64". From 3 up, 255 included, the text
// is empty, which reads back as 255.
QString NomPlateformeInfosServeurs(uint8_t APlateforme) {
  return APlateforme < NomsPlateformesInfosServeurs.size() ? QString::fromUtf16(NomsPlateformesInfosServeurs[APlateforme])
                                                           : QString();
}

uint8_t PaysDepuisNomInfosServeurs(const QString& ANom) {
  const int64_t ordinal = TypeInfo<TypePaysDistribution>()->ValeurNom(ANom);
  return ordinal < 0 ? 255 : static_cast<uint8_t>(ordinal);
}

// An absent child reads as an empty text, so an entry that lacks a field is still read.
QString TexteFilsInfosServeurs(TNoeudXml ANoeud, QStringView ANom) {
  const TNoeudXml fils = ANoeud.PremierElementFils(ANom);
  return fils.EstNul() ? QString() : fils.Texte();
}

// A version that does not read is the empty version: it equals no console's.
TypeVersion VersionInfosServeurs(TNoeudXml ANoeud) {
  TypeVersion version;
  try {
    version.DeserialiserDepuisXml(ANoeud);
  } catch (const Exception&) {
    // The read may have filled part of the version before it threw; starting afresh keeps half a
    // version from being used.
    version = TypeVersion();
  }
  return version;
}

bool ExecutableExisteInfosServeurs(const QString& AChemin) {
  return !AChemin.isEmpty() && QFileInfo(AChemin).isFile();
}

// The servers running under the service account and the console's users share the file: writable by its owner
// and the group only.
void RestreindreDroitsInfosServeurs(const QString& AFichier) {
  // In Unix terms 0664: read and write for the owner and the group, read for the others.
  QFile::setPermissions(AFichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup | QFileDevice::ReadOther);
}

// A missing root or list gives an empty list, so the callers' loops simply do not run. The nodes
// are gathered before the loop starts, which lets callers remove entries while they go through
// them.
QList<TNoeudXml> EntreesInfosServeurs(TNoeudXml ARacine, QStringView AListe, QStringView AEntree) {
  const TNoeudXml liste = ARacine.EstNul() ? TNoeudXml() : ARacine.PremierElementFils(AListe);
  return liste.EstNul() ? QList<TNoeudXml>() : liste.ElementsFils(AEntree);
}

}  // namespace

QString NomVerrouInfosServeursAdministres(const IPtr<IInformationApplication>& AInformationApplication,
                                          const QString& AIDComposant) {
  const TypeVersion version = AInformationApplication->GetVersion();
  // Programs exclude each other only if they build the same text, so neither the pieces nor their
  // order can change on one side alone. With second number 768, the fourth piece is 768 >> 8 = 3;
  // the low eight bits do not count, so 769 shares the same lock.
  return QStringLiteral("Global\\%1%2%3%4%5")
      .arg(AInformationApplication->GetCodeProduit(), AIDComposant, QString::number(version.GetNumeroOuZero(0)),
           QString::number(version.GetNumeroOuZero(1) >> 8),
           CodePaysDistribution(AInformationApplication->GetPaysDistribution()));
}

uint32_t TPersistanceInfosServeursAdministres::DelaiVerrouMs() { return DelaiVerrouInfosServeursMs; }
void TPersistanceInfosServeursAdministres::DefinirDelaiVerrouMs(uint32_t ADelai) { DelaiVerrouInfosServeursMs = ADelai; }

// Only works out the path, then delegates, so that both constructors build the lock in the same
// way.
TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<IDossierSpecial>& ADossierSpecial,
    const QString& AIDComposant)
    : TPersistanceInfosServeursAdministres(
          AInformationApplication,
          QDir(ADossierSpecial->GetDossierNomme(AIDComposant, rdsDonneesCommunes, NDS_AppliVersionnee,
                                                TypeOptionsDossierSpecial{odsCreer, odsParPays}, QString()))
              .filePath(QString::fromUtf16(NomFichierListeServeursAdministrables)),
          AIDComposant) {}

TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(
    const IPtr<IInformationApplication>& AInformationApplication, const QString& ANomFichier,
    const QString& AIDComposant)
    : FNomFichier(ANomFichier),
      FNomVerrou(NomVerrouInfosServeursAdministres(AInformationApplication, AIDComposant)),
      FInformationApplication(AInformationApplication) {
  // The lock file takes the name without its "Global\" prefix and with only the characters a lock name allows.
  QString nom = FNomVerrou.mid(7);
  // The prefix dropped above is seven characters long. Each other character outside the allowed
  // set becomes one underscore: "A.B" gives "A_B".
  for (QChar& c : nom)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  FVerrou = std::make_unique<TVerrouNomme>(nom, FNomFichier);
}

TPersistanceInfosServeursAdministres::~TPersistanceInfosServeursAdministres() = default;

// To be called before the file is opened: on a time-out it throws and the operation stops with
// nothing read or changed. The message gives whole seconds, so 30000 shows 30 and 500 shows 0.
void TPersistanceInfosServeursAdministres::Acquerir() {
  if (!FVerrou->Acquerir(DelaiVerrouMs()))
    throw Exception(Format(PersistanceInfosServeursAdministres_RS_Verrouille_SD,
                           {FNomFichier, static_cast<int32_t>(DelaiVerrouMs() / 1000)}));
}

QString TPersistanceInfosServeursAdministres::VersionTexte() const {
  return FInformationApplication->GetVersion().EnChaine();
}

TypeInfosServeurs TPersistanceInfosServeursAdministres::GetInfosServeursAdministres() {
  Acquerir();
  // Declared before the store, hence destroyed after it, on a return as on an exception.
  TVerrouNommeTenu tenu(*FVerrou);
  const auto store = TPersistanceParametresApplicatif::Creer(FNomFichier, {}, VersionTexte(), NDS_AppliVersionnee);
  TypeInfosServeurs infos;
  bool modifie = false;
  const TNoeudXml racine = store->GetNodeRoot();
  for (TNoeudXml entree : EntreesInfosServeurs(racine, u"SERVEURS", u"SERVEUR")) {
    TypeInfosServeurAdministre serveur;
    serveur.CheminCompletExe = TexteFilsInfosServeurs(entree, u"CHEMINCOMPLETEXE");
    // Tested before the other fields are read: a missing executable is enough to drop the entry.
    // The removal is made in memory here and reaches the file with the single write at the end.
    if (!ExecutableExisteInfosServeurs(serveur.CheminCompletExe)) {
      entree.Supprimer();
      modifie = true;
      continue;
    }
    serveur.NomTubeNomme = TexteFilsInfosServeurs(entree, u"NOMTUBENOMME");
    serveur.Nom = TexteFilsInfosServeurs(entree, u"NOM");
    serveur.Descriptif = TexteFilsInfosServeurs(entree, u"DESCRIPTIF");
    serveur.IdentifiantServiceWindows = TexteFilsInfosServeurs(entree, u"IDENTIFIANTSERVICEWINDOWS");
    // The entry itself is passed, not a child, to match DeclarerServeur, which serialises the
    // version straight into the entry.
    serveur.Version = VersionInfosServeurs(entree);
    // An unknown platform or country does not drop the server: it is listed with 255.
    serveur.Plateforme = PlateformeDepuisNomInfosServeurs(TexteFilsInfosServeurs(entree, u"PLATEFORME"));
    serveur.PaysDistribution = PaysDepuisNomInfosServeurs(TexteFilsInfosServeurs(entree, u"PAYSDISTRIBUTION"));
    serveur.GUID = TexteFilsInfosServeurs(entree, u"GUID");
    infos.InfosServeursSignales.append(serveur);
  }
  // Same sweep for the executables, with the same flag, so one write covers both lists.
  for (TNoeudXml entree : EntreesInfosServeurs(racine, u"EXECUTABLES", u"EXECUTABLE")) {
    TypeInfosExecutable executable;
    executable.CheminCompletExe = TexteFilsInfosServeurs(entree, u"CHEMINCOMPLETEXE");
    if (!ExecutableExisteInfosServeurs(executable.CheminCompletExe)) {
      entree.Supprimer();
      modifie = true;
      continue;
    }
    executable.Version = VersionInfosServeurs(entree);
    executable.Plateforme = PlateformeDepuisNomInfosServeurs(TexteFilsInfosServeurs(entree, u"PLATEFORME"));
    executable.PaysDistribution = PaysDepuisNomInfosServeurs(TexteFilsInfosServeurs(entree, u"PAYSDISTRIBUTION"));
    infos.InfosExecutables.append(executable);
  }
  // When no entry was dropped, the file is neither written nor given new rights.
  if (modifie) {
    store->EcrireFichier();
    RestreindreDroitsInfosServeurs(FNomFichier);
  }
  return infos;
}

bool TPersistanceInfosServeursAdministres::SupprimerServeur(const QString& AIdentifiantServiceWindows) {
  Acquerir();
  TVerrouNommeTenu tenu(*FVerrou);
  const auto store = TPersistanceParametresApplicatif::Creer(FNomFichier, {}, VersionTexte(), NDS_AppliVersionnee);
  // Compared in code: the identifier never becomes part of an XPath expression.
  for (TNoeudXml entree : EntreesInfosServeurs(store->GetNodeRoot(), u"SERVEURS", u"SERVEUR")) {
    // The comparison is exact, case included. The loop ends at the first match, so a second entry
    // with the same identifier would stay.
    if (TexteFilsInfosServeurs(entree, u"IDENTIFIANTSERVICEWINDOWS") != AIdentifiantServiceWindows) continue;
    entree.Supprimer();
    // False therefore has two meanings for the caller: no such server, with the file untouched, or
    // a write that did not succeed.
    const bool ecrit = store->EcrireFichier();
    RestreindreDroitsInfosServeurs(FNomFichier);
    return ecrit;
  }
  return false;
}

// Replacing means removing each entry with that identifier and appending a new one, so a server
// declared again moves to the end of the list.
void TPersistanceInfosServeursAdministres::DeclarerServeur(const TypeInfosServeurAdministre& AServeur) {
  Acquerir();
  TVerrouNommeTenu tenu(*FVerrou);
  const auto store = TPersistanceParametresApplicatif::Creer(FNomFichier, {}, VersionTexte(), NDS_AppliVersionnee);
  TNoeudXml racine = store->GetNodeRoot();
  TNoeudXml serveurs = racine.PremierElementFils(u"SERVEURS");
  // The first declaration in a file without the list creates it.
  if (serveurs.EstNul()) serveurs = racine.AjouterElement(u"SERVEURS");
  for (TNoeudXml entree : serveurs.ElementsFils(u"SERVEUR"))
    if (TexteFilsInfosServeurs(entree, u"IDENTIFIANTSERVICEWINDOWS") == AServeur.IdentifiantServiceWindows)
      entree.Supprimer();
  TNoeudXml entree = serveurs.AjouterElement(u"SERVEUR");
  // These element names are the ones GetInfosServeursAdministres reads; renaming one here alone
  // would make its field read back as empty. The path is not checked now: if no file is there, the
  // next read drops the entry.
  TXMLUtils::AjouterNoeudTexte(entree, u"CHEMINCOMPLETEXE", AServeur.CheminCompletExe);
  TXMLUtils::AjouterNoeudTexte(entree, u"NOMTUBENOMME", AServeur.NomTubeNomme);
  TXMLUtils::AjouterNoeudTexte(entree, u"NOM", AServeur.Nom);
  TXMLUtils::AjouterNoeudTexte(entree, u"DESCRIPTIF", AServeur.Descriptif);
  TXMLUtils::AjouterNoeudTexte(entree, u"IDENTIFIANTSERVICEWINDOWS", AServeur.IdentifiantServiceWindows);
  AServeur.Version.SerialiserDansXml(entree);
  TXMLUtils::AjouterNoeudTexte(entree, u"PLATEFORME", NomPlateformeInfosServeurs(AServeur.Plateforme));
  TXMLUtils::AjouterNoeudTexte(entree, u"PAYSDISTRIBUTION",
                               TypeInfo<TypePaysDistribution>()->NomValeur(AServeur.PaysDistribution));
  TXMLUtils::AjouterNoeudTexte(entree, u"GUID", AServeur.GUID);
  store->EcrireFichier();
  RestreindreDroitsInfosServeurs(FNomFichier);
}
