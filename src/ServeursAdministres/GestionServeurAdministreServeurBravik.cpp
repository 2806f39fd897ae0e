/*
 * Gives a server of the family its helper objects and derives from them whether its base is open.
 * AfterConstruction makes the session creation and the base-file manager, runs the product's
 * start-up, then adds the two archive helpers. GetEtatBase takes the loaded flag from the
 * base-file manager, and RaisonMiseEnServiceImpossible asks GetEtatBase, so the displayed state
 * and the refusal rest on the same test.
 */
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"

#include "Communication/Sessions/RemplisseursSessionAdministratifs.h"
#include "ServeursAdministres/Bases/ErreursActivationDesactivationBvk.h"
#include "ServeursAdministres/Bases/GestionASArchivageEtSauvegarde.h"
#include "ServeursAdministres/Bases/GestionASExploitationArchive.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"

TGestionServeurAdministreServeurBravik::~TGestionServeurAdministreServeurBravik() {
  // The login events must no longer reach a server being destroyed.
  if (FCreationSession) FCreationSession->Detacher();
  FCreationSession = nullptr;
}

void TGestionServeurAdministreServeurBravik::AfterConstruction() {
  // The family's refusal must be read as itself even when the start-up did not declare it.
  DeclarerErreursActivationDesactivationBvk();
  // Made once, though the connection may be started again this way.
  if (!FCreationSession)
    FCreationSession = CreerInterface<TGestionCreationSessionUtilisateur>(this, GestionSessions(),
                                                                          GestionTraitementDiffere());
  // The base-file manager first: the archive settings read its loaded base.
  if (!Assistant<TGestionASFichierBase>())
    if (const IPtr<IFournisseurInfosFichier> fournisseur = GetFournisseurInfosFichier())
      Creer<TGestionASFichierBase>(this, fournisseur);
  // The inherited start-up asks the connector to start, so what a first login needs must already
  // exist above this call.
  TGestionServeurAdministreProduit::AfterConstruction();
  if (!Assistant<TGestionASArchivageEtSauvegarde>()) Creer<TGestionASArchivageEtSauvegarde>(this);
  if (!Assistant<TGestionASExploitationArchive>()) Creer<TGestionASExploitationArchive>(this);
}

void TGestionServeurAdministreServeurBravik::GetEtatBase(bool& AEtat1, bool& AEtat2, bool& AEtat3) {
  TGestionServeurAdministreProduit::GetEtatBase(AEtat1, AEtat2, AEtat3);
  const auto* fichierBase = Assistant<TGestionASFichierBase>();
  // Replaces the inherited second flag and leaves the other two as the product set them. A base
  // that the manager still holds as loaded counts as closed once the connection is lost, and a
  // server without a manager reports false.
  AEtat2 = EstConnecte() && fichierBase && fichierBase->InfosBaseChargee().BaseChargee;
}

QString TGestionServeurAdministreServeurBravik::RaisonMiseEnServiceImpossible() {
  const QString raison = TGestionServeurAdministreProduit::RaisonMiseEnServiceImpossible();
  // An inherited reason wins, so the missing base is reported only when nothing else stands in the
  // way. An empty string means that no obstacle was found.
  if (!raison.isEmpty()) return raison;
  bool actifTcp = false, baseChargee = false, publie = false;
  GetEtatBase(actifTcp, baseChargee, publie);
  return baseChargee ? QString() : GestionServeurAdministreServeurBravik_RS_MiseEnServiceSansBase.Texte();
}

IPtr<IGestionASFichierBase> TGestionServeurAdministreServeurBravik::GestionFichierBase() {
  auto* fichierBase = Assistant<TGestionASFichierBase>();
  // Null when no manager was made, as happens when GetFournisseurInfosFichier answers nothing.
  return fichierBase ? IPtr<IGestionASFichierBase>(static_cast<IGestionASFichierBase*>(fichierBase)) : nullptr;
}

void TGestionServeurAdministreServeurBravik::InitialiserGestionSessions() {
  if (FGestionSessionsInitialisee) return;
  // Set before the registrations, so a repeated or nested call cannot add the same session kinds
  // twice.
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
