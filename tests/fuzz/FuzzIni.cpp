// The reading of an "ExConfig.ini": the INI text in file order, then the samples its "Base_" sections name,
// relative to a folder holding a few files, one of them below a sub-folder.

#include "Application/Langues/ChangementDeLangue.h"
#include "Console/Pages/ImplGestionOuvertureBasesExemples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& DossierIni() {
  static QTemporaryDir dossier;
  return dossier;
}

bool PreparerDossierIni() {
  if (!DossierIni().isValid() || !QDir().mkpath(DossierIni().filePath(QStringLiteral("Exemples")))) return false;
  for (const QString& nom : {QStringLiteral("Exemples/Collège.orq"), QStringLiteral("Lycée.zip")}) {
    QFile fichier(DossierIni().filePath(nom));
    if (!fichier.open(QIODevice::WriteOnly)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool pret = PreparerDossierIni();
  if (!pret) std::abort();
  const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  for (const TypeSectionIni& section : LireTexteIni(texte)) {
    if (section.Nom.contains(u'\n')) std::abort();
    for (const auto& [cle, valeur] : section.Valeurs)
      if (cle.isEmpty() || section.Valeur(cle) != valeur) std::abort();
  }
  // Only existing files are offered.
  for (const TypeBaseExemple& base : TGestionOuvertureBasesExemples::BasesExemplesExConfig(texte, DossierIni().path()))
    if (!QFileInfo(base.NomFichier).isFile()) std::abort();
  return 0;
}
