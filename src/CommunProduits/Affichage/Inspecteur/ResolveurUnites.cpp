/*
 * Answers two questions from tables built into the program: which unit holds a class, and where
 * that unit's source lies on disk. Each table is turned into a hash on first use, and class
 * entries carry an index into the unit table, so UniteDeClasse yields the name that
 * ResolveUnitPath takes. The root is looked up again at each call, so moving it takes effect at
 * once.
 */
#include "CommunProduits/Affichage/Inspecteur/ResolveurUnites.h"

#include "CommunProduits/Affichage/Inspecteur/CarteClassesSources.h"
#include "Plateforme/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>

namespace {

QString& RacineDefinieEspion() {
  static QString racine;
  return racine;
}

const QHash<QString, int32_t>& IndexClassesEspion() {
  // Built on the first call and then kept. Inserting an existing key replaces its value, so for a
  // class name listed twice the later entry wins.
  static const QHash<QString, int32_t> index = [] {
    QHash<QString, int32_t> h;
    for (size_t i = 0; i < NombreCarteClassesSources; ++i)
      h.insert(QString::fromUtf16(CarteClassesSources[i].Classe), CarteClassesSources[i].Unite);
    return h;
  }();
  return index;
}

const QHash<QString, int32_t>& IndexUnitesEspion() {
  static const QHash<QString, int32_t> index = [] {
    QHash<QString, int32_t> h;
    for (size_t i = 0; i < NombreCarteUnitesSources; ++i)
      h.insert(QString::fromUtf16(CarteUnitesSources[i].Unite), static_cast<int32_t>(i));
    return h;
  }();
  return index;
}

// Paths under the root become full paths; comment lines and the headers of other libraries stay as they are.
QStringList CheminsUsesEspion(const char16_t* AUses) {
  QStringList chemins;
  const QDir racine(RacineSources());
  // Empty parts are dropped, so a trailing line break adds no blank entry.
  for (const QString& entree : QString::fromUtf16(AUses).split(u'\n', Qt::SkipEmptyParts))
    chemins << (entree.startsWith(QStringLiteral("src/")) ? racine.filePath(entree) : entree);
  return chemins;
}

}  // namespace

QString RacineSources() {
  // The root set by the program comes before the environment, and the environment before the build
  // tree. Setting an empty root therefore gives the choice back to the environment.
  if (!RacineDefinieEspion().isEmpty()) return RacineDefinieEspion();
  const QString environnement = qEnvironmentVariable("ORQ_RACINE_SOURCES");
  return environnement.isEmpty() ? QString::fromUtf16(RacineSourcesConstruction) : environnement;
}

void DefinirRacineSources(const QString& ARacine) { RacineDefinieEspion() = ARacine; }

QString EditeurSources() { return qEnvironmentVariable("ORQ_EDITEUR_SOURCES"); }

QStringList DossiersExclusSources() {
  return {QStringLiteral("/Librairies/"), QStringLiteral("/usr/include/"),
          QDir::cleanPath(QLibraryInfo::path(QLibraryInfo::HeadersPath)) + u'/'};
}

QString UniteDeClasse(const QString& AClasse) {
  const auto it = IndexClassesEspion().constFind(AClasse);
  return it == IndexClassesEspion().cend() ? QString() : QString::fromUtf16(CarteUnitesSources[*it].Unite);
}

bool ResolveUnitPath(const QString& AUnite, bool AAvecUses, TSearchPathUses& AResultat) {
  // Clears what an earlier call left, so a failure cannot return old uses or an old path.
  AResultat = TSearchPathUses();
  const auto it = IndexUnitesEspion().constFind(AUnite);
  if (AUnite.isEmpty() || it == IndexUnitesEspion().cend()) {
    AResultat.Erreur = Format(u"Unité \"%s\" introuvable dans le projet", {AUnite});
    return false;
  }
  const TEntreeCarteUnite& unite = CarteUnitesSources[*it];
  // With AvecCpp set, "CommunProduits/Affichage/Fiches/QzSkinPanel" becomes
  // src/CommunProduits/Affichage/Fiches/QzSkinPanel.cpp under the root.
  AResultat.Chemin = QDir(RacineSources()).filePath(QStringLiteral("src/") + AUnite + (unite.AvecCpp ? QStringLiteral(".cpp") : QStringLiteral(".h")));
  if (!QFileInfo::exists(AResultat.Chemin)) {
    // Chemin stays filled on this failure, whereas it is empty for an unknown unit.
    AResultat.Erreur = Format(u"Fichier source \"%s\" introuvable", {AResultat.Chemin});
    return false;
  }
  if (AAvecUses) {
    AResultat.UsesInterface = CheminsUsesEspion(unite.UsesInterface);
    AResultat.UsesImplementation = CheminsUsesEspion(unite.UsesImplementation);
  }
  return true;
}
