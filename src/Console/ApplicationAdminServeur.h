#pragma once
// The application object of the administration console, over the graphic layer. Its Initialiser adds, in this
// order: the console's two settings files to the list of settings files, the deferred-treatment manager, the HTTP
// client sessions (which start the HTTP-configuration thread), the reading of the remote-server switches, the
// information-sheet service when a layer gives one, the instance manager, the console's lock, the set of administered
// servers, and the type descriptions of what crosses the wire with the servers. Terminer removes them in the
// reverse order, only what exists; the set of servers goes earlier, right after the main loop, so that the
// idle services still serve the end of its connections. Before the main loop a second copy of the same session and mode stops without
// a window (the running one comes to the front); otherwise the main window opens.
//
// The switches "-AdminDistance", "-AdresseServeur <address>" and "-PortServeur <port>" make the console administer
// one remote server, only when all three are given with both values; a port outside 1-65535 ends the start.

#include "Console/ApplicationCommuneGraphique.h"
#include "Console/GestionServeursAdministres.h"
#include "ServeursAdministres/InfosAdministrationADistance.h"

#include <cstdint>

class TFormePrincipaleAdminServeur;

ORQ_TEXTE(ApplicationAdminServeur_RS_PortInvalide_S, "%s n'est pas un numéro de port valide.")
ORQ_TEXTE(ImplGestionServeursAdministres_RS_ConfirmationSuppression, "Confirmez-vous la suppression de ce serveur ?")
ORQ_TEXTE(ImplGestionServeursAdministres_RS_ConfirmationSuppressionServiceWindows,
          "Confirmez-vous la suppression de ce serveur ainsi que le service système associé ?")


// The switches of the command line (TLigneDeCommande); raises ApplicationAdminServeur_RS_PortInvalide_S for a port
// that is not a number from 1 to 65535.
TypeInfosAdministrationADistance LireInfosAdministrationADistance();

class TApplicationAdminServeur : public TApplicationCommuneGraphique {
  ORQ_CLASSE(TApplicationAdminServeur, TApplicationCommuneGraphique)

 public:
  TApplicationAdminServeur(const IPtr<IInformationApplication>& informationApplication,
                           const IPtr<IContexteExecution>& contexteExecution, const QList<uint16_t>& portsInterdits);
  ~TApplicationAdminServeur() override;

  const QList<uint16_t>& PortsInterdits() const { return FPortInterdits; }
  bool ADistance() const { return FADistance; }
  const TypeInfosAdministrationADistance& InfosADistance() const { return FInfosADistance; }
  TFormePrincipaleAdminServeur* FormePrincipale() const { return FFormePrincipale; }

 protected:
  void Initialiser() override;
  void Terminer() override;
  void AvantBouclePrincipale() override;
  void ApresBouclePrincipale() override;
  // The set of administered servers, in the mode of the command line and of the remote-server list; its servers
  // come with Charger, just before the main loop.
  virtual IPtr<IGestionServeursAdministres> CreerGestionServeurs();
  // False when another copy of the session and mode runs (told to come to the front).
  virtual bool InstanceUnique();
  // Adds the service, removed by Terminer in the reverse order; a named step is reported.
  void Enregistrer(const TGUID& AGuid, const IPtr<IInterface>& AService, const QString& AEtape = {});
  // What the first window does not need, run once by the main loop on its turn after the main window's first
  // exposure, so that the user sees the window sooner; never when the loop ended before: here the window's
  // notification-area icon.
  virtual void ApresPremiereExposition();

 private:
  // The console's own settings file (named after the program, in its data folder) and the shared "config.xcfg",
  // both added to the application's list of settings files.
  void AjouterFichiersParametres();

  QList<uint16_t> FPortInterdits;
  bool FADistance = false;
  TypeInfosAdministrationADistance FInfosADistance;
  // The local list file that the set reads, watched in local mode; empty otherwise.
  QString FFichierLocal;
  TFormePrincipaleAdminServeur* FFormePrincipale = nullptr;
  QList<TGUID> FEnregistres;
};
