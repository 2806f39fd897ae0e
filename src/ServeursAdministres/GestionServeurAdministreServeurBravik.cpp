#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"

#include "Communication/RemplisseursSessionAdministratifs.h"

TGestionServeurAdministreServeurBravik::~TGestionServeurAdministreServeurBravik() {
  // The login events must no longer reach a server being destroyed.
  if (FCreationSession) FCreationSession->Detacher();
  FCreationSession = nullptr;
}

void TGestionServeurAdministreServeurBravik::AfterConstruction() {
  // Made once, though the connection may be started again this way.
  if (!FCreationSession)
    FCreationSession = CreerInterface<TGestionCreationSessionUtilisateur>(this, GestionSessions(),
                                                                          GestionTraitementDiffere());
  TGestionServeurAdministreProduit::AfterConstruction();
}

void TGestionServeurAdministreServeurBravik::InitialiserGestionSessions() {
  if (FGestionSessionsInitialisee) return;
  FGestionSessionsInitialisee = true;
  const IPtr<IGestionSessionsUtilisateurs> sessions = GestionSessions();
  // In this order: an administrator's session is tried before the first connection's.
  sessions->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(CreerInterface<TInstanciateurQuiAdministratifAS>()));
  sessions->AjouterRemplisseur(
      IPtr<IRemplisseurSessionUtilisateur>(CreerInterface<TRemplisseurSessionAdministratifAS>()));
  sessions->AjouterInstanciateurQui(
      IPtr<IInstanciateurQui>(CreerInterface<TInstanciateurQuiAdminServeurPremiereConnexion>()));
  sessions->AjouterRemplisseur(
      IPtr<IRemplisseurSessionUtilisateur>(CreerInterface<TRemplisseurSessionAdminServeurPremiereConnexion>()));
}
