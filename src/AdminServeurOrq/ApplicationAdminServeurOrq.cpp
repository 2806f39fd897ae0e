#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"

#include "AdminServeurOrq/ClientBasNiveauSvcMajGraphique.h"
#include "Application/AvertissementsDemarrage.h"
#include "Assistance/CourrierAssistance.h"
#include "Assistance/DeclarationsAssistance.h"
#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "Console/Bases/CommandesBandeauServeur.h"
#include "Console/DialoguesFichierBaseConsole.h"
#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/ConfigAdmin/LanceurConfigAdminWindows.h"
#include "Console/Pages/FicheCPArchivageEtSauvegarde.h"
#include "Console/Pages/FrameConfigurationEnvoiEmailServeur.h"
#include "Console/Pages/FicheRestaurationBase.h"
#include "Courrier/DemandeParametresInternet.h"
#include "Courrier/FicheConfigurationSmtp.h"
#include "Courrier/FicheGestionProfilsMessagerie.h"
#include "Courrier/FicheParametresInternet.h"
#include "Courrier/ProtectionEnvoi.h"
#include "Courrier/StockageParametresInternet.h"
#include "Dialogues/PlacementFenetre.h"
#include "Exports/OuvertureExport.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Impression/ApercuRapportExemple.h"
#include "Impression/FicheApercuImp.h"
#include "Impression/GestionImprimante.h"
#include "Impression/ImpressionListe.h"
#include "Listes/QzSkinListe.h"
#include "Securite/DeclarationsSecurite.h"
#include "Securite/FabriqueDelegationsServeurOrq.h"
#include "Serialisation/Formateurs/OutilDuree.h"
#include "Texte/Options/OptionsAdminServeur.h"

#include <QTimer>

#include <sys/prctl.h>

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
  // The workstation's own mail settings, in the common "Config.xcfg"; the console's mails never go through a server.
  // Its editor opens "Paramétrer l'envoi d'e-mails pour ce poste" whenever a sending lacks settings.
  const auto stockage = CreerInterface<TStockageParametresInternet>(
      GenreStockageFichier, OptionsStockageParametresInternet::JamaisEnvoiParServeur, GetInformationApplication(true),
      GetDossierSpecial(true), GetExtension<ISessionsClientsHttp>(true), GetAttente(true),
      GetExtension<IListePersistanceParametresApplicatif>(true), nullptr);
  stockage->SetEditeurParametresEMails(IPtr<IEditeurParametresEMails>(CreerInterface<TAncienEditeurParametresEmails>(
      GetExtension<ISessionsClientsHttp>(true), GetInformationApplication(true), nullptr, GetAttente(true), true,
      nullptr)));
  Enregistrer(IStockageParametresInternet::IID, IPtr<IInterface>(stockage->CommeIInterface()));
  // "Nouvelle base ..." asks the grid of the new base first.
  Enregistrer(IDialoguesFichierBaseAS::IID,
              IPtr<IInterface>(CreerInterface<TDialoguesFichierBaseConsole>()->CommeIInterface()));
  // Each server's delegations model, and its page "Déléguer l'authentification".
  DeclarerDelegationsConsole(
      [this](const TGUID& AGuid, const IPtr<IInterface>& AService) { Enregistrer(AGuid, AService); });
  // "Voir les sauvegardes et archives" of the backups page opens the restore list.
  Enregistrer(IAfficheurListeSauvegardesArchives::IID, CreerAfficheurListeSauvegardesArchives());
  // The banner's export commands open their dialogs through it.
  Enregistrer(ICommandeExportServeur::IID,
              IPtr<IInterface>(CreerInterface<TCommandeExportServeur>()->CommeIInterface()));
  // The banner's About boxes, base search, hosting files and sample bases.
  Enregistrer(ICommandesBandeauServeur::IID,
              IPtr<IInterface>(CreerInterface<TCommandesBandeauServeur>()->CommeIInterface()));
  // The print widths of the lists' columns are computed at the resolution of the workstation's current printer.
  TUtilitaireGestionImprimante::EnregistrerSourceResolution();
  // The SMTP button of a server's e-mail page opens "Paramètres du serveur SMTP" without the servers' profiles.
  EnregistrerFormulaireConfigurationSmtpServeur(
      [](QWidget* AOwner, const IPtr<IInformationApplication>& AInformation, const IPtr<IInterface>& ASessionsHttp,
         const IPtr<IAttente>& AAttente, const TypeParametresSmtp& AParametres, bool AAnciennesVersionsTLS,
         TypeConfigSmtp& ANouvelle) {
        return EditerConfigurationSmtp(AOwner, AInformation, Supports<ISessionsClientsHttp>(ASessionsHttp), AAttente,
                                       nullptr, AParametres, AAnciennesVersionsTLS, ANouvelle);
      });
  // "Gérer les profils d'envoi d'e-mails" of the Configuration menu edits the connected server's profiles.
  EnregistrerGestionProfilsMessagerie(&TFicheGestionProfilsMessagerie::GererProfilsMessagerie);
  // The preview keeps its window's placement, for each orientation, in the user's hive.
  DefinirClePlacementFenetres(QStringLiteral("\\Software\\Talmeo\\Placement"));
  // A preview's mail output first asks for the workstation's missing mail settings.
  TFicheApercuImp::VerificationParamMailProcessus = [] { return TUtilitaireMailSMTP::VerificationParamSMTP(); };
  // Every list's export menu prints the list.
  TQzCustomSkinListe::ImpressionListe = [](TQzCustomSkinListe* AListe) { return AfficherImpressionListe(AListe); };
  // The support side's links, mail and assistance window.
  DeclarerServicesAssistance();
  // The console holds passwords and tokens from here on: no core image of it, and no other process of the same
  // user reading its memory, unless the debug option asks for them.
  if (!OptionsAdminServeur()->debug) ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

// The files the start could not read and got past (option files, settings and the list of servers set aside),
// each said once in a box over the window.
void TApplicationAdminServeurOrq::AfficherAvertissementsDemarrage() {
  for (const QString& message : PrendreAvertissementsDemarrage()) AfficherAlerte(message);
}

bool TApplicationAdminServeurOrq::LancerConfigAdminWindows(const TypeParamConfigAdminWindows& AParametres) {
  return LanceurConfigAdminWindows()->LancerConfigAdminWindows(nullptr, AParametres);
}

void TApplicationAdminServeurOrq::AvantBouclePrincipale() {
  TApplicationAdminServeur::AvantBouclePrincipale();
  // The main window exists: the settings store builds its sending services with the console's manager.
  if (const auto stockage = GetExtension<IStockageParametresInternet>(true))
    stockage->SetGestionnaireMethodeEnvoiEMail(GetExtension<IGestionnaireMethodeEnvoiEMail>(true));
  // The sample report's preview, in the File menu.
  if (TFormePrincipaleAdminServeur* forme = FormePrincipale(); forme != nullptr && forme->MenuFichier() != nullptr) {
    auto* action = new TActionMenu(forme, ApercuRapportExemple_RS_Menu);
    action->OnExecute = [forme](TActionMenu*) { AfficherApercuRapportExemple(forme); };
    auto* item = new TItemMenu(forme->MenuFichier());
    item->setObjectName(QStringLiteral("CmdApercuRapportExemple"));
    item->SetAction(action);
    InsererItemMenu(forme->MenuFichier()->SousMenu(), item, 150);
    auto* impression = new TActionMenu(forme, ApercuRapportExemple_RS_MenuImpression);
    impression->OnExecute = [forme](TActionMenu*) { AfficherImpressionRapportExemple(forme); };
    auto* itemImpression = new TItemMenu(forme->MenuFichier());
    itemImpression->setObjectName(QStringLiteral("CmdImpressionRapportExemple"));
    itemImpression->SetAction(impression);
    InsererItemMenu(forme->MenuFichier()->SousMenu(), itemImpression, 151);
  }
}

// The update-service client waits for its service as it starts, and the lock of the support requests' folders for
// the disk: the window is on the screen first.
void TApplicationAdminServeurOrq::ApresPremiereExposition() {
  TApplicationAdminServeur::ApresPremiereExposition();
  // A console ended during a support request left its folder, the school's base archived in it.
  TCourrierAssistance::SupprimerDemandesLaissees();
  if (!TerminaisonDemandee()) FClientSvcMaj = DemarrerClientSvcMajConsole(*this);
  // On a turn of their own: the boxes wait for the user, the window's start does not.
  if (TFormePrincipaleAdminServeur* forme = FormePrincipale())
    QTimer::singleShot(0, forme, [this] { AfficherAvertissementsDemarrage(); });
}

void TApplicationAdminServeurOrq::ApresBouclePrincipale() {
  // Before the store goes: the manager and the store must not keep each other.
  if (const auto stockage = GetExtension<IStockageParametresInternet>(true)) stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
  ArreterClientSvcMajConsole(FClientSvcMaj);
  TApplicationAdminServeur::ApresBouclePrincipale();
}
