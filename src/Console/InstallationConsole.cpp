/*
 * Adds a polkit action file to the inherited installation and removes it on uninstallation. Both
 * paths take the file's name from FichierActionPolkit, so they must run with the same folder
 * setting to reach the same file. That setting is shared by the whole process and guarded by a
 * mutex.
 */
#include "Console/InstallationConsole.h"

#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSaveFile>

namespace {

QMutex& VerrouDossierPolkit() {
  static QMutex verrou;
  return verrou;
}

QString& DossierPolkitDefini() {
  static QString dossier;
  return dossier;
}

}  // namespace

QString TApplicationInstallationConsole::DossierActionsPolkit() {
  QMutexLocker verrou(&VerrouDossierPolkit());
  const QString& dossier = DossierPolkitDefini();
  // The result is a copy made while the mutex is held, so a later change of folder cannot touch
  // it.
  return dossier.isEmpty() ? QStringLiteral("/usr/share/polkit-1/actions") : dossier;
}

void TApplicationInstallationConsole::DefinirDossierActionsPolkit(const QString& ADossier) {
  QMutexLocker verrou(&VerrouDossierPolkit());
  DossierPolkitDefini() = ADossier;
}

QString TApplicationInstallationConsole::FichierActionPolkit() {
  return QDir(DossierActionsPolkit())
      .filePath(QString::fromLatin1(ActionPolkitConfigAdminWindows) + QStringLiteral(".policy"));
}

void TApplicationInstallationConsole::InstallerActionPolkit(const QString& AProgramme) {
  const QString fichier = FichierActionPolkit();
  // The folder is created first because QSaveFile needs it for its temporary file; if it cannot be
  // made, the opening below fails and raises the error.
  QDir().mkpath(DossierActionsPolkit());
  QSaveFile sortie(fichier);
  const QByteArray texte = TexteActionPolkitConfigAdminWindows(AProgramme);
  // The tests stop at the first failure, and an existing action file is replaced only by the final
  // commit.
  if (!sortie.open(QIODevice::WriteOnly) || sortie.write(texte) != texte.size() ||
      !sortie.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther) ||
      !sortie.commit())
    throw Exception(Format(InstallationConsole_RS_EchecActionPolkit_SS, {fichier, sortie.errorString()}));
}

void TApplicationInstallationConsole::DesinstallerActionPolkit() { QFile::remove(FichierActionPolkit()); }

void TApplicationInstallationConsole::ApresInstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                                                        const IPtr<IInformationApplication>& AInformationApplication,
                                                        TypeGenreInstallation ATypeInstallation) {
  // The inherited step runs first; if it raises, no action is written.
  TApplicationInstallationAdmin::ApresInstallation(ADossierSpecial, AInformationApplication, ATypeInstallation);
  // The action names the executable now running, so a program moved later needs a new
  // installation.
  InstallerActionPolkit(QCoreApplication::applicationFilePath());
}

void TApplicationInstallationConsole::ApresDesinstallation(
    const IPtr<IDossierSpecial>& ADossierSpecial, const IPtr<IInformationApplication>& AInformationApplication,
    TypeGenreInstallation ATypeInstallation) {
  TApplicationInstallationAdmin::ApresDesinstallation(ADossierSpecial, AInformationApplication, ATypeInstallation);
  DesinstallerActionPolkit();
}
