/*
 * Turns the command line into one mode and builds the application object that runs it.
 * CreerApplication asks ModeApplication for the mode, creates the information object, then passes
 * that object to the constructor of the class chosen, except the one for FERMETUREAPPSOEURS, which
 * takes no argument. Nothing is remembered between calls: the arguments are read again each time.
 */
#include "AdminServeurOrq/FabriqueApplication.h"

#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"
#include "AdminServeurOrq/ApplicationAdminServeurPourMaJ.h"
#include "AdminServeurOrq/ApplicationConfigAdminWindowsSvcMaj.h"
#include "AdminServeurOrq/ApplicationFermetureApplicationSoeurs.h"
#include "Application/ApplicationInstallation.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Console/ConfigAdmin/ApplicationConfigAdminWindows.h"
#include "Console/ConfigAdmin/ApplicationImportCertificat.h"
#include "Console/InstallationConsole.h"

TypeModeApplication ModeApplication() {
  const QString premier = TLigneDeCommande::ParamStr(1);
  if (premier == QLatin1String("CONFIG_ADMIN_WINDOWS")) return maConfigAdminWindows;
  if (premier == QLatin1String("IMPORT_CERTIFICAT")) return maImportCertificat;
  // Tested before the two cases below, so "install" accompanied by the switch maj gives
  // maMiseAJour and not maInstallation. Moving this line changes which program starts.
  if (TLigneDeCommande::ParametrePresent(QStringLiteral("maj"))) return maMiseAJour;
  if (premier == QLatin1String("FERMETUREAPPSOEURS")) return maFermetureApplicationsSoeurs;
  // The accepted words belong to the installation class, which reads the first parameter again to
  // tell removing from installing.
  if (TApplicationInstallation::GereCePremierParametre(premier)) return maInstallation;
  return maConsole;
}

QList<uint16_t> PortsInterditsConsole() { return {49300, 49400, 49500, 49600}; }

IPtr<IInformationApplication> CreerInformationApplicationConsole() {
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplicationCommuneTalmeo>(
      ZKV_ORQ, GAT_AdminServeurDonnees, true, TypePaysDistribution::FRANCE, sedAucune));
}

std::unique_ptr<TApplicationTalmeo> CreerApplication() {
  const TypeModeApplication mode = ModeApplication();
  const auto information = CreerInformationApplicationConsole();
  // Without a default label, a compiler can warn when a value added to TypeModeApplication has no
  // case here.
  switch (mode) {
    case maConfigAdminWindows:
      return CreerUnique<TApplicationConfigAdminWindowsSvcMaj>(information);
    case maImportCertificat:
      return CreerUnique<TApplicationImportCertificat>(information);
    case maInstallation:
      return CreerUnique<TApplicationInstallationConsole>(information);
    case maConsole:
      return CreerUnique<TApplicationAdminServeurOrq>(information, nullptr, PortsInterditsConsole());
    case maFermetureApplicationsSoeurs:
      return CreerUnique<TApplicationFermetureApplicationSoeurs>();
    case maMiseAJour:
      // The second argument is GAT_ServeurDonnees, whereas the information object was built with
      // GAT_AdminServeurDonnees: keep the two apart.
      return CreerUnique<TApplicationAdminServeurPourMaJ>(information, GAT_ServeurDonnees);
  }
  // Every mode has its object: the switch covers the enumeration.
  return CreerUnique<TApplicationAdminServeurOrq>(information, nullptr, PortsInterditsConsole());
}
