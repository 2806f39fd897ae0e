// The folder overrides as an administrator writes them in the registry store: the input is the machine hive,
// read for the overrides of the common data and of the documents, then by the special folders that start from
// them, then changed and written back. An override that is not an absolute path is refused with an error; a
// folder built on one is absolute; a value written reads back, a value removed is gone; nothing is ever made
// outside the run's folder.

#include "Application/Fichiers/DossierSpecial.h"
#include "Application/ImplInformationApplication.h"
#include "Application/Systeme/InfosSysteme.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Fichiers/QzPath.h"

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

void Dossiers(uint8_t choix) {
  QString communes, documents;
  try {
    LireSurchargesRepertoires(communes, documents);
  } catch (const Exception&) {
    return;
  }
  if ((!communes.isEmpty() && !QDir::isAbsolutePath(communes)) || (!documents.isEmpty() && !QDir::isAbsolutePath(documents)))
    std::abort();
  static const IPtr<IInformationApplication> info(CreerInterface<TInformationApplication>(
      CodeProduitTalmeo(ZKV_ORQ), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
  const auto dossiers = CreerInterface<TDossierSpecial>(info, IPtr<IContexteExecution>(), IPtr<ISurchargeRepertoiresWindows>());
  for (const TypeRacineDossierSpecial racine : {rdsDonneesCommunes, rdsDocuments}) {
    const QString dossier = dossiers->GetDossier(racine, static_cast<TypeNiveauDossierSpecial>(choix % 5),
                                                 TypeOptionsDossierSpecial{odsParPays}, QStringLiteral("Sous"));
    if (!QDir::isAbsolutePath(dossier)) std::abort();
  }
  DossierApplicationsInternes();
}

void Modifier(const QByteArray& octets) {
  const QString cle = CleSurchargesRepertoires();
  const QStringList noms = TMagasinRegistre::NomsValeurs(TypeRucheRegistre::Machine, cle);
  const QString nom = noms.value(octets.size() % qMax<qsizetype>(noms.size(), 1), QStringLiteral("CSIDL_MYDOCUMENTS"));
  if (!TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, cle.toUpper(), nom, QStringLiteral("/x")))
    return;
  QString valeur;
  if (!TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, cle, nom, valeur) || valeur != QStringLiteral("/x"))
    std::abort();
  if (!TMagasinRegistre::SupprimerValeur(TypeRucheRegistre::Machine, cle, nom) ||
      TMagasinRegistre::NomsValeurs(TypeRucheRegistre::Machine, cle).contains(nom))
    std::abort();
  if (!TMagasinRegistre::SupprimerCle(TypeRucheRegistre::Machine, cle) ||
      TMagasinRegistre::CleExiste(TypeRucheRegistre::Machine, cle))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  static const QString ruche = [] {
    if (!Dossier().isValid()) std::abort();
    const QString machine = Dossier().filePath(QStringLiteral("registre/machine.json"));
    TMagasinRegistre::DefinirFichiers(machine, Dossier().filePath(QStringLiteral("registre/utilisateur.json")));
    DefinirCheminExecutable(Dossier().filePath(QStringLiteral("bin/AdminServeurOrq")));
    return machine;
  }();
  QDir(Dossier().filePath(QStringLiteral("registre"))).removeRecursively();
  QDir().mkpath(Dossier().filePath(QStringLiteral("registre")));
  QFile fichier(ruche);
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) std::abort();
  fichier.close();
  Dossiers(donnees[0]);
  Modifier(octets);
  const QStringList entrees = QDir(Dossier().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  if (entrees != QStringList{QStringLiteral("registre")}) std::abort();
  return 0;
}
