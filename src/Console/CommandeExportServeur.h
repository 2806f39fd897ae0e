#pragma once
// The export dialogs of a server, opened from its banner ("Export automatisé ..." towards the school's workspace,
// "Transfert automatisé (Merlune …)" towards the grades product). The export library registers the service at
// start-up; without it both commands stay hidden.

#include "Objets/ObjetInterfacable.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

class TGestionServeurAdministre;

struct ICommandeExportServeur : IInterface {
  ORQ_INTERFACE(ICommandeExportServeur, IInterface, "{5D1E8A63-2B7C-4F09-A4E6-93C1B0D7F25E}")
  // AGenre ExportENT or Merlune; true when the dialog was closed with OK.
  virtual bool OuvrirDialogueExport(TGestionServeurAdministre* AServeur, TypeExportGenre AGenre) = 0;
};
