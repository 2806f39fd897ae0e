#pragma once
// What the server's banner and pages ask of an administered server of the product beyond its state record: its
// commands (put in service, stop the application, its Windows service), its authentication check, the error of
// its TCP activation and its base-file manager. A server that does not answer it offers none of these commands.

#include "Plateforme/Interface.h"
#include "ServeursAdministres/GestionServeurAdministre.h"

#include <QString>

class QAction;

// The server's base-file manager. Each command calls the server and reports its own errors.
struct IGestionASFichierBase : IInterface {
  ORQ_INTERFACE(IGestionASFichierBase, IInterface, "{C41E7A25-5B0D-4E9F-8A36-2F7D91B3E6C8}")
  virtual QString CheminBase() = 0;
  virtual bool BaseModifiee() = 0;
  virtual void Ouvrir() = 0;
  virtual void Nouvelle() = 0;
  virtual void Fermer() = 0;
  virtual void OuvrirChemin(const QString& AChemin) = 0;
  virtual void Enregistrer() = 0;
  virtual void EnregistrerSous() = 0;
  virtual void CreerUneCopie() = 0;
  // ACompressee: a ".zip" archive, else an encrypted one.
  virtual void FabriquerArchive(bool ACompressee) = 0;
  virtual void RecupererArchive(bool ACompressee) = 0;
  virtual void DechiffrerSeulement() = 0;
  // The server is connected and offers no service for its base's files: its file commands could only fail.
  virtual bool ServiceNonPropose() = 0;
};

struct IServeurProduitAdministre : IInterface {
  ORQ_INTERFACE(IServeurProduitAdministre, IInterface, "{8D2B6F14-3A7C-4E51-B09E-6C1F4A8D2E73}")
  // "Mettre en service" / "Arrêter la mise en service", its caption and enabling kept by the server.
  virtual QAction* ActionMiseEnService() = 0;
  virtual QAction* ActionArretApplication() = 0;
  // Installs, starts or stops the server's Windows service.
  virtual QAction* ActionServiceWindows() = 0;
  // May ask the administrator to authenticate; false: the command stops, silently.
  virtual bool VerifierAuthentification() = 0;
  // Empty while the server listens on its TCP port as asked.
  virtual QString ErreurActivationTCP() = 0;
  // None when the server has no base (then no file command is offered).
  virtual IPtr<IGestionASFichierBase> GestionFichierBase() = 0;
};

// The server's own answer, none when it gives none.
inline IServeurProduitAdministre* ServeurProduit(TGestionServeurAdministre* AServeur) {
  return dynamic_cast<IServeurProduitAdministre*>(AServeur);
}
