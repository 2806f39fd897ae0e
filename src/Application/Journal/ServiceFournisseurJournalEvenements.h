#pragma once
// The remote service through which a server hands out its operations journal, page by page, as the XML text the
// event-log viewer reads. Its GUID and the order of its methods belong to the remote-call protocol. The server's
// third operation (the journal of an annex server) comes after these two and is not called by the console.

#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>
#include <cstdint>

ORQ_INTERFACE_INVOCABLE(IServiceFournisseurJournalEvenements, IInterface, "{5631F680-77E0-45A2-BD3A-6F8AC326EC38}",
                        (QString, GetJournal, (TTableauOuvert<QString>, ACategories), (int32_t, AIndiceJournal)),
                        (QString, GetExtractionJournal, (TTableauOuvert<QString>, ADescripteur)))
