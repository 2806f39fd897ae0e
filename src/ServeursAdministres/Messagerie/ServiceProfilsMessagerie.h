#pragma once
// The remote service through which the console reads and changes a server's named SMTP settings (its messaging
// profiles). The order of its methods belongs to the remote-call protocol; a refusal of the server comes back
// as the exception of the call.

#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"

#include <QString>

ORQ_INTERFACE_INVOCABLE(
    IServiceProfilsMessagerie, IInterface, "{1330864F-3299-43DA-BD1D-46D3CA183B87}",
    (TArrayProfilMessagerie, RecupererListe),
    (void, AjouterProfil, (const TypeProfilMessagerie&, AProfil)),
    // Replaces the profile with that identifier.
    (void, ModifierProfil, (const QString&, AIdentifiant), (const TypeProfilMessagerie&, AProfil)),
    (void, SupprimerProfil, (const QString&, AIdentifiant)))

class TGestionServeurAdministre;
// The server's profile service, or nil when it is not a signalled server, is not connected or does not offer it:
// the SMTP settings form then offers no profile.
IPtr<IServiceProfilsMessagerie> ServiceProfilsMessagerieSiRecense(TGestionServeurAdministre* AServeur);
