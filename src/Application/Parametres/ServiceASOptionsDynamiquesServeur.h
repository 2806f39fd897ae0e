#pragma once
// The options of a running server, shown and changed from the console. The server gives its option sets as one
// XML text: root "root", one element "optionsdyn" per set with the set's name in "nom", and in it the set's
// property bag as the XML saver writes it. The console loads each set into its console-side copy of the record
// (the "AS" wrappers), lets the administrator edit them, and sends them back with the names of the sets whose
// override files the server must write or delete.

#include "Application/Parametres/OptionsWrapper.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>
#include <vector>

ORQ_INTERFACE_INVOCABLE(IServiceASOptionsDynamiquesServeur, IInterface, "{D2717159-AA7F-4608-873E-FE5CB836054A}",
                        (QString, GetFluxXML),
                        (void, SetFluxXML, (const QString&, AFluxXML),
                         (TTableauOuvert<QString>, AOptionsASauvegarder),
                         (TTableauOuvert<QString>, AFichiersOptionsASupprimer)))

// The options text of the wrappers, in their order: each wrapper is first initialised from its record
// (initialiser) or its record takes the values of its bag (otherwise), then its bag is written.
QString ConstruireFluxOptionsDynamiques(const std::vector<TOptionsWrapper*>& wrappers, bool initialiser);
// Hands each set of the text to the wrapper of the same name, which takes its values; sets that no wrapper names
// are ignored. A text that does not load raises the XML error, a value that does not fit its option the property
// bag's error. Answers the names of the sets taken.
QStringList ChargerFluxOptionsDynamiques(const QString& flux, const std::vector<TOptionsWrapper*>& wrappers);
