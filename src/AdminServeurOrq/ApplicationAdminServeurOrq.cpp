#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"

#include "AdminServeurOrq/ClientBasNiveauSvcMajGraphique.h"
#include "CommunProduits/Affichage/I_GestionSkin.h"
#include "Console/Bases/CommandesBandeauServeur.h"
#include "Console/DialoguesFichierBaseConsole.h"
#include "Console/LanceurConfigAdminWindows.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Console/Pages/FicheRestaurationBase.h"
#include "Courrier/ProtectionEnvoi.h"
#include "Securite/DeclarationsSecurite.h"
#include "Serialisation/OutilDuree.h"

void TApplicationAdminServeurOrq::Initialiser() {
  TApplicationAdminServeur::Initialiser();
  // The delegation settings and descriptions that the servers send are recreated from their classes.
  DeclarerMetaInfoParametresDelegation();
  Enregistrer(IOutilDuree::IID, IPtr<IInterface>(CreerInterface<TOutilDuree>()->CommeIInterface()),
              QStringLiteral("IOutilDuree"));
  // The Configuration menu's Windows administration and every service action go through it.
  Enregistrer(ILanceurConfigAdminWindows::IID,
              IPtr<IInterface>(CreerInterface<TLanceurConfigAdminWindows>()->CommeIInterface()));
  // Every mail sending of the console takes its three services from it.
  Enregistrer(IGestionnaireMethodeEnvoiEMail::IID, IPtr<IInterface>(CreerGestionnaireMethodeEnvoiEMailConsole()));
  // "Nouvelle base ..." asks the grid of the new base first.
  Enregistrer(IDialoguesFichierBaseAS::IID,
              IPtr<IInterface>(CreerInterface<TDialoguesFichierBaseConsole>()->CommeIInterface()));
  // "Voir les sauvegardes et archives" of the backups page opens the restore list.
  Enregistrer(IAfficheurListeSauvegardesArchives::IID, CreerAfficheurListeSauvegardesArchives());
  // The banner's About boxes, base search, hosting files and sample bases.
  Enregistrer(ICommandesBandeauServeur::IID,
              IPtr<IInterface>(CreerInterface<TCommandesBandeauServeur>()->CommeIInterface()));
}

bool TApplicationAdminServeurOrq::LancerConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres) {
  LanceurConfigAdminWindows()->LancerConfigAdminWindows(nullptr, AParametres);
  return true;
}

void TApplicationAdminServeurOrq::AvantBouclePrincipale() {
  TApplicationAdminServeur::AvantBouclePrincipale();
  FClientSvcMaj = DemarrerClientSvcMajConsole(*this);
}

void TApplicationAdminServeurOrq::ApresBouclePrincipale() {
  ArreterClientSvcMajConsole(FClientSvcMaj);
  TApplicationAdminServeur::ApresBouclePrincipale();
}
