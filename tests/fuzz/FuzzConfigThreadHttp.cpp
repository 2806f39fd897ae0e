// The settings file of the HTTP client configuration's thread ("ConfigClientsHttp.xcfg") as the thread reads it
// at start: the input is the file. The thread starts over it, ends its initialisation, takes one change and
// stops. Whatever the file, the thread starts, a copy taken from it holds no server name that the thread
// refuses, the change is kept and the thread writes back a file that reads into the same configuration.

#include "Application/Systeme/MagasinRegistre.h"
#include "Reseau/Proxy/ProxySysteme.h"
#include "Reseau/Http/ThreadConfigClientsHttp.h"
#include "Reseau/Proxy/TraitementAutoProxy.h"
#include "Reseau/Http/TraitementRechercheAutresConfigClientsHttp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir& Dossier() {
  static QTemporaryDir dossier;
  return dossier;
}

bool NomsValides(const QStringList& noms) {
  for (const QString& nom : noms)
    if (!TThreadConfigClientsHttp::NomServeurValide(nom)) return false;
  return true;
}

TypeConfigClientsHttp Lancer(const QString& dossier) {
  const auto thread = CreerUnique<TThreadConfigClientsHttp>(dossier, QStringLiteral("Agent/1"));
  thread->Start();
  thread->AttendreFinInitialisation();
  if (thread->Finished()) std::abort();
  TypeConfigClientsHttp copie;
  thread->VerifierChangementConfig(copie, false);
  if (!NomsValides(copie.TabProxiesConnus()) || !NomsValides(copie.TabExceptionsProxiesConnues())) std::abort();
  thread->AjouterProxyConnu(QStringLiteral("ajoute.fuzz:3128"), copie);
  return copie;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static const bool pret = [] {
    if (!Dossier().isValid()) std::abort();
    TMagasinRegistre::DefinirFichiers(Dossier().filePath(QStringLiteral("machine.json")),
                                      Dossier().filePath(QStringLiteral("utilisateur.json")));
    TProxySysteme::DefinirSource([](const QString&) { return QStringList{QStringLiteral("direct://")}; });
    TReglagesDecouverteProxy::DefinirDetecteurWpad([](uint32_t) { return QString(); });
    TTraitementRechercheParamProxyNavigateurs::DefinirDossierProfilsFirefox(Dossier().filePath(QStringLiteral("firefox/")));
    return true;
  }();
  (void)pret;
  const QString dossier = Dossier().filePath(QStringLiteral("config/"));
  QDir(dossier).removeRecursively();
  QDir().mkpath(dossier);
  QFile fichier(dossier + QString::fromUtf16(NomFichierConfigClientsHttp));
  if (!fichier.open(QIODevice::WriteOnly) ||
      fichier.write(reinterpret_cast<const char*>(donnees), static_cast<qint64>(taille)) != static_cast<qint64>(taille))
    std::abort();
  fichier.close();
  TypeConfigClientsHttp premiere;
  try {
    premiere = Lancer(dossier);
  } catch (const EConvertError&) {
    // A malformed value the file reader refuses with its error (an unreadable boolean): the thread stops cleanly.
    return 0;
  }
  if (!premiere.TabProxiesConnus().contains(QStringLiteral("ajoute.fuzz:3128"))) std::abort();
  // What the thread wrote at its end reads back into the same lists.
  const TypeConfigClientsHttp relue = Lancer(dossier);
  if (relue.TabProxiesConnus() != premiere.TabProxiesConnus() || relue.TabUrlTest() != premiere.TabUrlTest() ||
      relue.TabExceptionsProxiesConnues() != premiere.TabExceptionsProxiesConnues() ||
      relue.GenreConfigProxy() != premiere.GenreConfigProxy())
    std::abort();
  return 0;
}
