#pragma once
// The installation of the console: beyond what the servers' installation does, it installs the polkit action
// that lets pkexec start the console's elevated administration mode (the program's own path, an administrator's
// password kept for the session, a graphic program allowed), and the uninstallation removes it. The action is
// written whole (temporary file renamed), readable by everybody and writable by its owner only.

#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"

ORQ_TEXTE(InstallationConsole_RS_EchecActionPolkit_SS, "L'action polkit %0:s n'a pas pu être écrite : %1:s")

class TApplicationInstallationConsole : public TApplicationInstallationAdmin {
  ORQ_CLASSE(TApplicationInstallationConsole, TApplicationInstallationAdmin)

 public:
  using TApplicationInstallationAdmin::TApplicationInstallationAdmin;

  // The folder of polkit's actions: "/usr/share/polkit-1/actions" unless set; an empty text restores it.
  static QString DossierActionsPolkit();
  static void DefinirDossierActionsPolkit(const QString& ADossier);
  // The action's file in that folder.
  static QString FichierActionPolkit();
  // Writes the action for the program at that path; raises InstallationConsole_RS_EchecActionPolkit_SS.
  static void InstallerActionPolkit(const QString& AProgramme);
  static void DesinstallerActionPolkit();

 protected:
  void ApresInstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                         const IPtr<IInformationApplication>& AInformationApplication,
                         TypeGenreInstallation ATypeInstallation) override;
  void ApresDesinstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                            const IPtr<IInformationApplication>& AInformationApplication,
                            TypeGenreInstallation ATypeInstallation) override;
};
