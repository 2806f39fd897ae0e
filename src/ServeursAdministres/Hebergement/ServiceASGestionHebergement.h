#pragma once
// The remote service of a family server that generates the hosting files of its base in a folder of its machine.
// The order of its method and its types belong to the remote-call protocol.

#include "Serialisation/Services/ServiceInvocable.h"
#include "ServeursAdministres/Hebergement/I_TraitementGenerationFichiersHebergement.h"

ORQ_ENUM(TypeStatutRetourGeneration, SRG_OK, SRG_FichiersExistants)
ORQ_RECORD(TypeDetailFichierGenereH, ORQ_CHAMP(NomFichier), ORQ_CHAMP(NombreElements))

ORQ_INTERFACE_INVOCABLE(IServiceASGestionHebergement, IInterface, "{28B68E71-B61B-456E-B286-548CD706C904}",
                        (TypeStatutRetourGeneration, GenererFichiers, (const QString&, AChemin),
                         (const QString&, ANumeroHebergement), (bool, AEcraseFichiersExistants),
                         (TArrayDetailFichierGenereH&, AArrayDetailFichiersGeneres, out)))
