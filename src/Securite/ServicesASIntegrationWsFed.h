#pragma once
// The check of an identity provider's WS-Federation metadata address by the server, which reads the document as it
// would use it and answers later through INotifASIntegrationWsFed with the caller's call identifier. The order of
// the methods belongs to the remote-call protocol.

#include "Securite/ServicesASDelegationsAuthentification.h"

ORQ_INTERFACE_INVOCABLE(IServiceASIntegrationWsFed, IInterface, "{5D3D87BC-58DA-4A94-8CBB-1E0ACED864A0}",
                        (void, VerifierUrlMetadata, (const TGUID&, AIdAppel), (const TGUID&, AIdentifiant),
                         (const QString&, ANom), (const QString&, AUrl)))
