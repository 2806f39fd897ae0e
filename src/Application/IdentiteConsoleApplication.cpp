/*
 * Gives the shared layers a console identity that forwards to the application information, with
 * the executable's folder computed once, as an absolute path ending in "/".
 */
#include "Application/IdentiteConsoleApplication.h"

#include "Application/Fichiers/QzPath.h"

#include <QFileInfo>

TIdentiteConsoleApplication::TIdentiteConsoleApplication(IPtr<IInformationApplication> information,
                                                         const QString& cheminExecutable)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FInformation(std::move(information)),
      FDossierExecutable(QFileInfo(cheminExecutable.isEmpty() ? CheminExecutable() : cheminExecutable).absolutePath() +
                         u'/') {}

// An empty path is passed on as it is and resolved in the constructor.
IPtr<IIdentiteConsole> IdentiteConsoleDe(const IPtr<IInformationApplication>& information,
                                         const QString& cheminExecutable) {
  return IPtr<IIdentiteConsole>(CreerInterface<TIdentiteConsoleApplication>(information, cheminExecutable));
}
