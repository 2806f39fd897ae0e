#pragma once
// The openers of the export dialogs: the ENT export or the copy for Merlune, each the only content of a skinned
// form built in code, shown modally; and the banner's export command, registered at start-up, which makes the
// settings object of the server and opens the right one.

#include "Console/CommandeExportServeur.h"
#include "Exports/ExportOrqVersENT.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(OuvertureExport_RS_ExportImpossible, "Export impossible")

// True when the dialog was closed with OK. Merlune and MerluneHeberge open the Merlune dialog, any other kind the
// ENT one. A base whose principal establishment has no national number gets an alert and no dialog.
bool OuvrirExportAutomatise(const IPtr<IExportOrqVersENT_Bvk>& AExport, TypeExportGenre AGenre);
bool OuvrirExportVersENT(const IPtr<IExportOrqVersENT_Bvk>& AExport);
bool OuvrirExportVersMerlune(const IPtr<IExportOrqVersENT_Bvk>& AExport, TypeExportGenre AGenre);

class TCommandeExportServeur : public TObjetInterfacable, public ICommandeExportServeur {
  ORQ_INTERFACES(TCommandeExportServeur, TObjetInterfacable, ICommandeExportServeur)

 public:
  TCommandeExportServeur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // A server that cannot give its settings gets an alert with the reason, and no dialog.
  bool OuvrirDialogueExport(TGestionServeurAdministre* AServeur, TypeExportGenre AGenre) override;
};
