#pragma once
// The choice of the application object from the command line, tested in this order: "CONFIG_ADMIN_WINDOWS" as
// first word (exact case), "IMPORT_CERTIFICAT" as first word, the switch "maj" anywhere unless the first word is one
// of those two, "FERMETUREAPPSOEURS" as first word, "install" or "uninstall" in any case as first word (the
// installation), otherwise the console with the ports no server may use.

#include "Application/ApplicationTalmeo.h"

#include <QList>
#include <QStringList>
#include <memory>

enum TypeModeApplication : uint8_t {
  maConfigAdminWindows,
  maImportCertificat,
  maMiseAJour,
  maFermetureApplicationsSoeurs,
  maInstallation,
  maConsole
};

// The mode of the arguments read by TLigneDeCommande.
TypeModeApplication ModeApplication();
// TCP ports no server may use, in order.
QList<uint16_t> PortsInterditsConsole();
IPtr<IInformationApplication> CreerInformationApplicationConsole();
// The application object of the mode.
std::unique_ptr<TApplicationTalmeo> CreerApplication();
