#pragma once
// The commands a signalled server offers the main window: stop the server application (a server that runs as a
// plain program on this machine), install, start or stop its Windows service, edit its name and description,
// and the file and folder choosers that fit the server (this machine's for a local server, the server machine's
// otherwise). Stopping needs a logged-in user with the stop right; the server checks it again.
//
// What they need of the later layers is declared here and registered by them: the Windows administration (the
// elevated mode), the labels dialog and the choosers of a server's disk.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Communication/Authentification/Droit.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Systeme/ParametresServiceNT.h"
#include "ServeursAdministres/I_SaisieLibellesServeur.h"

#include <functional>

class QAction;
class TGestionServeurAdministreSignale;
struct IAttente;
struct IServiceSystemeFichiersADistance;

ORQ_TEXTE(CommandesServeurAdministre_RS_ChoixADistanceIndisponible,
          "Le parcours des fichiers du serveur n'est pas disponible.")

// The Windows administration, served by the console's shell (its elevated mode).
struct IAdministrationServicesWindows : IInterface {
  ORQ_INTERFACE(IAdministrationServicesWindows, IInterface, "{6F1C2A9E-7B34-4D58-9E0A-2C5D8B71F364}")
  // True when the action was carried out (its failure was told to the user).
  virtual bool ExecuterActionServiceWindows(TypeGenreActionServiceWindows AGenre,
                                            const IPtr<IParametresServicesNT>& AService,
                                            const QString& ANomApplication, bool AModeSilencieux,
                                            bool ASansMessageReussite) = 0;
  virtual void DemarrerServiceWindows(const QString& AIdentifiant) = 0;
  virtual void ArreterServiceWindows(const QString& AIdentifiant) = 0;
  virtual void SupprimerServiceWindows(const QString& AIdentifiant) = 0;
};

// The choosers that browse a server's disk through its file-system service, waiting with the console's wait.
struct IInstanciateurChoixSystemeFichiersADistance : IInterface {
  ORQ_INTERFACE(IInstanciateurChoixSystemeFichiersADistance, IInterface, "{A45E0C73-2F19-4B8D-96E1-7C3B2D580F4A}")
  virtual IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>& AService,
                                                            const IPtr<IAttente>& AAttente) = 0;
  virtual IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(
      const IPtr<IServiceSystemeFichiersADistance>& AService, const IPtr<IAttente>& AAttente) = 0;
};

// Runs a command of a menu: an error is shown in an alert (an abort stays silent) rather than lost in the event
// loop.
void ExecuterCommandeServeur(const std::function<void()>& ACommande);

class TCommandesServeurAdministre {
 public:
  explicit TCommandesServeurAdministre(TGestionServeurAdministreSignale* AServeur);
  TCommandesServeurAdministre(const TCommandesServeurAdministre&) = delete;
  TCommandesServeurAdministre& operator=(const TCommandesServeurAdministre&) = delete;

  // Visible for a local server whose channel is active and whose Windows service does not run; enabled when
  // connected.
  void MettreAJourActionArreterApplication(QAction* AAction);
  // After the login: stops the application with the stop right, "Droits insuffisants" without it.
  void ExecuterActionArreterApplication();
  // Refresh off, no current display, the tabs disabled; waits (at most 2000 ms) for the deferred treatments to
  // settle, asks the server to stop, then locks the console. Every error is swallowed: a server that does not
  // stop stays connected and the next refresh shows it.
  void ArreterApplication();

  // By the state of the server's Windows service: hidden for a remote server; install and start while the
  // channel is inactive; stop while the base is not published, unless the product allows it.
  void MettreAJourActionServiceWindows(QAction* AAction);
  void ExecuterActionServiceWindows();
  // The action AGenre on the server's service, with its installation parameters.
  // True when the service was installed (and started, when asked).
  bool InstallerServiceWindows(TypeGenreActionServiceWindows AGenre, bool AModeSilencieux, bool ASansMessageReussite);

  // After the login, the labels dialog; on OK the server is told and a refresh queued. The console's own labels
  // change only when the server notifies them. An error is shown.
  void SaisirLibelles();

  IPtr<IGUIChoixFichier> CreerChoixFichier(bool ALocal, TOpenOptions AOptions);
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoire(bool ALocal, bool AActualiseCurrentDir);

  // The developers' test of the server's error handling: the server raises an exception in its service, which
  // comes back here as the server's own error (raised to the caller).
  void DeclencherExceptionServeur();
  // The folder of a local server's internal files (its option files among them): the internal files folder of
  // its program; empty for a remote server or one whose program is not known.
  QString DossierFichiersInternes() const;

  // The right of the user of the console's current session on the server.
  bool GetDroitAdministrationServeur(IPtr<IDroitAdministrationServeur>& ADroit);
  bool DroitArret();
  bool ServiceWindowsDemarre();

 private:
  IPtr<IAdministrationServicesWindows> AdministrationWindows() const;
  void VerrouillerConsole();

  TGestionServeurAdministreSignale* FServeur;
};
