// The readers of the application layer's own files, each given the input as the file it reads, in a folder of
// the run: a settings file (read, with the update settings the update client reads there, then a section written
// back), the operations journal's current file (loaded,
// one event added so that it rolls over, pages read), a ".distrib" file, a hive of the registry store and the
// version file of a program. The first byte chooses the reader; the rest is the file.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Application/Version.h"
#include "Plateforme/VerrouFichier.h"
#include "ServeursAdministres/MisesAJour/ServiceASConfigMaj.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& Dossier() {
  static QTemporaryDir dossier;
  return dossier;
}

// The input as the file at that path, in a folder emptied first.
QString Deposer(const QString& sousDossier, const QString& nom, const QByteArray& octets) {
  QDir(Dossier().filePath(sousDossier)).removeRecursively();
  QDir().mkpath(Dossier().filePath(sousDossier));
  const QString chemin = Dossier().filePath(sousDossier + u'/' + nom);
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) std::abort();
  return chemin;
}

void Parametres(const QByteArray& octets) {
  const QString chemin = Deposer(QStringLiteral("parametres"), QStringLiteral("config.xcfg"), octets);
  const auto store = TPersistanceParametresApplicatif::Creer(chemin, {}, QStringLiteral("2025.0.1"));
  try {
    store->GetVersion();
  } catch (const EConvertError&) {
  }
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  store->AtteindreNoeud(u"RechercheFichiers", section, modele, version);
  // The update settings: what reads is written back and reads again the same.
  if (const TNoeudXml racine = store->GetNodeRoot()) {
    // A value that does not read keeps the record's own, and reading never raises.
    TypeParamClientSvcMaj param{0, 0, false};
    if (param.DeserialiserDepuisXml(racine)) {
      if (param.HeureMaj < 0 || param.HeureMaj >= 1440) std::abort();
      param.SerialiserDansXml(racine);
      TypeParamClientSvcMaj relu{osmMajAutomatique, 5, true};
      if (!relu.DeserialiserDepuisXml(racine) || !(relu == param)) std::abort();
    }
  }
  store->AjouterNoeud(u"RechercheFichiers", 2, false).AjouterElement(u"Ajout");
  if (!store->EcrireFichier()) std::abort();
  // What was written reads back whole.
  const auto relu = TPersistanceParametresApplicatif::Creer(chemin, {}, QStringLiteral("2025.0.1"));
  if (!relu->AtteindreNoeud(u"RechercheFichiers", section, modele, version) || version != 2) std::abort();
}

void Journal(uint8_t choix, const QByteArray& octets) {
  const QString dossier = Dossier().filePath(QStringLiteral("journal"));
  Deposer(QStringLiteral("journal/JournalOperations"), QStringLiteral("JournalOperations.xml"), octets);
  auto journal = CreerInterface<TAdminServeurJournalEvenement>(
      dossier, QString(), QStringLiteral("JournalOperations"), QStringLiteral("JournalOperations_%d.xml"),
      QStringLiteral("JournalOperations.xml"), 1 + (choix & 3), 1 + (choix >> 2 & 3), 4096);
  journal->AjouterEvenement({QStringLiteral("TRACE")}, 2, QStringLiteral("message"));
  // The newest event is always on the first page.
  if (!journal->GetPageXml({QStringLiteral("TRACE")}, 0).contains(QStringLiteral("<MESSAGE>message</MESSAGE>")))
    std::abort();
  for (int32_t page = -1; page <= 3; ++page) journal->GetPageXml({QStringLiteral("TRACE"), QStringLiteral("x\"/.")}, page);
  // Nothing is ever written outside the journal's folder.
  const QStringList entrees = QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  if (entrees != QStringList{QStringLiteral("JournalOperations")}) std::abort();
}

void Distribution(const QByteArray& octets) {
  TypePaysDistribution pays;
  TInformationApplicationCommuneTalmeo::LirePaysDistribution(
      Deposer(QStringLiteral("distrib"), QStringLiteral("AdminServeurOrq.distrib"), octets), pays);
}

void Registre(const QByteArray& octets) {
  const QString ruche = Deposer(QStringLiteral("registre"), QStringLiteral("machine.json"), octets);
  TMagasinRegistre::DefinirFichiers(ruche, ruche);
  const QString cle = QStringLiteral("SOFTWARE\\Talmeo\\SurchargeRepertoiresWindows");
  QString valeur;
  TMagasinRegistre::CleExiste(TypeRucheRegistre::Machine, cle);
  TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, cle, QStringLiteral("CSIDL_COMMON_APPDATA"), valeur);
  if (TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur, cle, QStringLiteral("X"), QStringLiteral("y"))) {
    // A value written reads back.
    if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, cle.toLower(), QStringLiteral("X"), valeur) ||
        valeur != QStringLiteral("y"))
      std::abort();
  }
}

void VersionDeFichier(const QByteArray& octets) {
  const QString fichier = Dossier().filePath(QStringLiteral("version/Serveur"));
  Deposer(QStringLiteral("version"), QStringLiteral("Serveur.version"), octets);
  try {
    const TypeVersion version = VersionFichier(fichier);
    if (version.Numeros.size() > 4) std::abort();
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  static const bool pret = [] {
    if (!Dossier().isValid()) std::abort();
    QDir().mkpath(Dossier().filePath(QStringLiteral("verrous")));
    TVerrouNomme::DefinirDossier(Dossier().filePath(QStringLiteral("verrous")));
    return true;
  }();
  (void)pret;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  try {
    switch (donnees[0] % 5) {
      case 0: Parametres(octets); break;
      case 1: Journal(donnees[0] / 5, octets); break;
      case 2: Distribution(octets); break;
      case 3: Registre(octets); break;
      default: VersionDeFichier(octets); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
