// The readers of the system's service manager: a unit file found in the units' folder and the answers of
// systemctl ("is-enabled", "show"), played by a stand-in program that prints the input's answer. The first byte
// is the stand-in's exit code; then the unit file and the answer, cut at the separator line. What reads is
// installed again and must read back the same, or be gone when systemctl failed; a state and a start mode are always
// among the known ones.

#include "OutilsFuzz.h"
#include "Reseau/Systeme/GestionnaireServicesSysteme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& Dossier() {
  static QTemporaryDir dossier;
  return dossier;
}

void Deposer(const QString& nom, const QByteArray& octets) {
  QFile fichier(Dossier().filePath(nom));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  static const QString systemctl = [] {
    if (!Dossier().isValid()) std::abort();
    const QString chemin = Dossier().filePath(QStringLiteral("systemctl"));
    Deposer(QStringLiteral("systemctl"), "#!/bin/sh\ncat \"${0%/*}/reponse\"\nexit $(cat \"${0%/*}/code\")\n");
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::ExeOwner);
    return chemin;
  }();
  const QString unites = Dossier().filePath(QStringLiteral("unites"));
  QDir(unites).removeRecursively();
  QDir().mkpath(unites);
  const QList<QByteArray> morceaux =
      MorceauxFuzz(QByteArray(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1)));
  Deposer(QStringLiteral("unites/serveur.service"), morceaux[0]);
  Deposer(QStringLiteral("reponse"), morceaux.value(1));
  Deposer(QStringLiteral("code"), QByteArray::number(donnees[0] % 4));

  const auto gestionnaire = CreerInterface<TGestionnaireServicesSystemd>(unites, systemctl);
  if (gestionnaire->Noms() != QStringList{QStringLiteral("serveur")}) std::abort();
  TypeConfigServiceSysteme config;
  if (gestionnaire->LireConfiguration(QStringLiteral("serveur"), config) != 0) std::abort();
  if (config.ModeDemarrage < 2 || config.ModeDemarrage > 4) std::abort();
  TypeStatutServiceSysteme statut;
  if (gestionnaire->LireStatut(QStringLiteral("serveur"), statut) == 0 && (statut.Etat < 1 || statut.Etat > 4))
    std::abort();

  // The texts read are written into a unit of their own that reads back the same.
  TypeDefinitionServiceSysteme definition;
  definition.Nom = QStringLiteral("copie");
  definition.Titre = config.Titre;
  definition.Description = config.Description;
  definition.LigneDeCommande = config.LigneDeCommande;
  definition.DelaisRedemarrageMs = {1000, 2500};
  const int installe = gestionnaire->Installer(definition);
  if (installe == EINVAL || installe == ENOSYS) return 0;
  TypeConfigServiceSysteme relue;
  // A unit systemd refused is not left behind.
  if (installe == EIO) {
    if (gestionnaire->LireConfiguration(QStringLiteral("copie"), relue) != ENOENT) std::abort();
    return 0;
  }
  if (installe != 0) std::abort();
  if (gestionnaire->LireConfiguration(QStringLiteral("copie"), relue) != 0 || relue.Titre != config.Titre ||
      relue.Description != config.Description || relue.LigneDeCommande != config.LigneDeCommande)
    std::abort();
  return 0;
}
