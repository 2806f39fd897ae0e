/*
 * Finds a server's profile service after narrowing the server to its signalled class; a null or
 * other server gives nil.
 */
#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

#include "ServeursAdministres/ServicesServeurAdministre.h"

IPtr<IServiceProfilsMessagerie> ServiceProfilsMessagerieSiRecense(TGestionServeurAdministre* AServeur) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  return serveur ? ServiceServeurSiRecense<IServiceProfilsMessagerie>(serveur) : nullptr;
}
