/*
 * Builds the configuration menu's actions once, lays them out in named sections and refreshes
 * their visibility through update handlers. The base module works from the parameters and commands
 * it is given; the console's module derives from it and decides from the entity it administers,
 * mainly by whether that entity is the local server. Handlers go through virtual methods, so an
 * override takes effect without rebinding. Actions may be added before a menu is attached: the
 * layout is kept in FStructureMenu and written to the menu by MettreAJour.
 */
#include "Console/Menus/GestionMenuConfiguration.h"

#include "Application/Attente.h"
#include "Application/Langues/ChangementDeLangue.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "Communication/Authentification/Droit.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "CommunProduits/Affichage/Themes/IconesSysteme.h"
#include "Dialogues/Internet/DialogueTestAccesInternet.h"
#include "Dialogues/Fiche_ChoixLangue.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Chemins.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

#include <QDir>

// The function-local static is built at its first use, so a registration made during the start-up
// of another unit finds it ready.
static TypeGestionProfilsMessagerie& GestionProfilsMessagerieModifiable() {
  static TypeGestionProfilsMessagerie gestion;
  return gestion;
}

// A new registration replaces the former one; an empty function withdraws the dialog, and the
// console's command is then hidden at its next update.
void EnregistrerGestionProfilsMessagerie(TypeGestionProfilsMessagerie AGestion) {
  GestionProfilsMessagerieModifiable() = std::move(AGestion);
}

const TypeGestionProfilsMessagerie& GestionProfilsMessagerie() { return GestionProfilsMessagerieModifiable(); }

// Callers may supply their own set instead. An entry left empty is tolerated, as each is tested
// before its call: no language count hides the language choice, and no administrator test leaves
// the shield off.
TypeCommandesMenuConfiguration CommandesMenuConfigurationParDefaut() {
  TypeCommandesMenuConfiguration commandes;
  commandes.ChoisirLangue = [] { ChoisirLangue(); };
  // A desktop that cannot show the folder says so (the opener ends later: its failure comes back through the loop).
  commandes.OuvrirDansExplorateur = [](const QString& chemin) {
    // The callback captures nothing, so it can still run if the menu module is gone by the time
    // the failure comes back.
    OuvrirExplorateurSur(chemin, [](const QString& message) { MessageAlerte(message); });
  };
  commandes.NombreLangues = [] { return DefinitionsLangues().size(); };
  commandes.EstAdministrateur = [] { return EstAdministrateurWindows(); };
  return commandes;
}

TGestionMenuConfiguration::TGestionMenuConfiguration(QWidget* AFiche, const TypeParametres& AParametres,
                                                     TypeCommandesMenuConfiguration ACommandes)
    : QObject(AFiche),
      FAvecAProposDeLaBase(AParametres.AvecAProposDeLaBase),
      FDossiers(AParametres.Dossiers),
      FSessionsHttp(AParametres.SessionsHttp),
      FAttente(AParametres.Attente),
      FAffichagesAdminWindows(AParametres.AffichagesAdminWindows),
      FFiche(AFiche),
      FCommandes(std::move(ACommandes)) {
  Action_GestionProfilMessagerie = CreerAction(QStringLiteral("Action_GestionProfilMessagerie"),
                                               GestionMenuConfiguration_RS_CmdGestionProfilMessagerie);
  Action_ConfigClientsHttp = CreerAction(QStringLiteral("Action_ConfigClientsHttp"),
                                         I_SessionsClientsHttpAppGraphique_RS_MenuConfigClientsHttp);
  Action_TesterPerformancesConnexion = CreerAction(QStringLiteral("Action_TesterPerformancesConnexion"),
                                                   GestionMenuConfiguration_RS_CmdTesterPerformancesConnexion);
  Action_MettreAJourFichierVacances = CreerAction(QStringLiteral("Action_MettreAJourFichierVacances"),
                                                  GestionMenuConfiguration_RS_CmdMettreAJourFichierVacances);
  Action_AdministrerParametresWindows = CreerAction(QStringLiteral("Action_AdministrerParametresWindows"),
                                                    GestionMenuConfiguration_RS_CmdAdministrerParametresWindows);
  Action_AccederFichiersConfiguration = CreerAction(QStringLiteral("Action_AccederFichiersConfiguration"),
                                                    GestionMenuConfiguration_RS_CmdAccederFichiersConfiguration);
  Action_APropos = CreerAction(QStringLiteral("Action_APropos"), GestionMenuConfiguration_RS_CmdAPropos);
  Action_AProposDeLaBase =
      CreerAction(QStringLiteral("Action_AProposDeLaBase"), GestionMenuConfiguration_RS_CmdAProposDeLaBase);
  Action_ChoixLangues = CreerAction(QStringLiteral("Action_ChoixLangues"), GestionMenuConfiguration_RS_ChoixLangues);

  // The handlers call the virtual operations, so that the console's module overrides them.
  Action_GestionProfilMessagerie->OnUpdate = [this](TActionMenu* a) { Action_GestionProfilMessagerieUpdate(a); };
  Action_GestionProfilMessagerie->OnExecute = [this](TActionMenu* a) { Action_GestionProfilMessagerieExecute(a); };
  // This action has no update handler, so its visibility stays as last set directly, in the
  // console by ConfigurerActions.
  Action_ConfigClientsHttp->OnExecute = [this](TActionMenu* a) { Action_ConfigClientsHttpExecute(a); };
  Action_TesterPerformancesConnexion->OnUpdate = [this](TActionMenu* a) {
    Action_TesterPerformancesConnexionUpdate(a);
  };
  Action_MettreAJourFichierVacances->OnUpdate = [this](TActionMenu* a) { Action_MettreAJourFichierVacancesUpdate(a); };
  Action_AdministrerParametresWindows->OnUpdate = [this](TActionMenu* a) {
    Action_AdministrerParametresWindowsUpdate(a);
  };
  Action_AdministrerParametresWindows->OnExecute = [this](TActionMenu* a) {
    Action_AdministrerParametresWindowsExecute(a);
  };
  Action_AccederFichiersConfiguration->OnUpdate = [this](TActionMenu* a) {
    Action_AccederFichiersConfigurationUpdate(a);
  };
  Action_AccederFichiersConfiguration->OnExecute = [this](TActionMenu* a) {
    Action_AccederFichiersConfigurationExecute(a);
  };
  Action_AProposDeLaBase->OnUpdate = [this](TActionMenu* a) { Action_AProposDeLaBaseUpdate(a); };
  Action_ChoixLangues->OnUpdate = [this](TActionMenu* a) { Action_ChoixLanguesUpdate(a); };
  Action_ChoixLangues->OnExecute = [this](TActionMenu* a) { Action_ChoixLanguesExecute(a); };
  // No About box of its own: the banner shown binds one; until then the command does nothing.
  Action_APropos->setEnabled(false);

  // The sections are declared before the actions below, which refer to them by name.
  FStructureMenu.AjouterSecteurs(
      QString::fromLatin1(SecteurMenuConfiguration),
      {QString::fromLatin1(SecteurConfigurationTalmeo1), QString::fromLatin1(SecteurConfigurationTalmeo2),
       QString::fromLatin1(SecteurConfigurationTuto), QString::fromLatin1(SecteurConfigurationConfig),
       QString::fromLatin1(SecteurConfigurationAdmin), QString::fromLatin1(SecteurAPropos)});
  const QString config = QString::fromLatin1(SecteurConfigurationConfig);
  const QString admin = QString::fromLatin1(SecteurConfigurationAdmin);
  const QString aPropos = QString::fromLatin1(SecteurAPropos);
  // The mail profiles are asked for at the start of their section and the three following actions
  // at its end, in the order of the calls.
  FStructureMenu.AjouterActionMenu(config, Action_GestionProfilMessagerie, TypePositionDansSecteur::auDebut);
  FStructureMenu.AjouterActionMenu(config, Action_ConfigClientsHttp, TypePositionDansSecteur::aLaFin);
  FStructureMenu.AjouterActionMenu(config, Action_TesterPerformancesConnexion, TypePositionDansSecteur::aLaFin);
  FStructureMenu.AjouterActionMenu(config, Action_MettreAJourFichierVacances, TypePositionDansSecteur::aLaFin);
  FStructureMenu.AjouterActionMenu(admin, Action_AdministrerParametresWindows, TypePositionDansSecteur::aLaSuite);
  FStructureMenu.AjouterActionMenu(admin, Action_AccederFichiersConfiguration, TypePositionDansSecteur::aLaSuite);
  FStructureMenu.AjouterActionMenu(aPropos, Action_ChoixLangues, TypePositionDansSecteur::aLaFin);
  FStructureMenu.AjouterActionMenu(aPropos, Action_APropos, TypePositionDansSecteur::aLaFin);
  FStructureMenu.AjouterActionMenu(aPropos, Action_AProposDeLaBase, TypePositionDansSecteur::aLaFin);

  // The command asks for elevation: the shield shows it to a user who is not an administrator.
  if (FCommandes.EstAdministrateur && !FCommandes.EstAdministrateur() && IconeBouclierSysteme(FBouclier))
    Action_AdministrerParametresWindows->setIcon(FBouclier);
  // The same rule as the base update handler, applied now so that the state is right before the
  // first update.
  Action_AdministrerParametresWindows->setVisible(!FAffichagesAdminWindows.EstVide());
}

TGestionMenuConfiguration::~TGestionMenuConfiguration() {
  // The items laid out belong to the menu; they go with their actions, which this module owns.
  if (FMenu)
    if (TMenuModele* menu = FMenu->SousMenuExistant()) menu->clear();
}

// The action is handed to this module as its owner, and its object name repeats the member's name,
// which lets it be found by name.
TActionMenu* TGestionMenuConfiguration::CreerAction(const QString& ANom, const QString& ACaption) {
  auto* action = new TActionMenu(this, ACaption);
  action->setObjectName(ANom);
  return action;
}

// The layout prepared so far is written to the menu at once; until this call MettreAJour has no
// effect.
void TGestionMenuConfiguration::AttacherMenu(TItemMenu* AMenu) {
  FMenu = AMenu;
  MettreAJour();
}

void TGestionMenuConfiguration::MettreAJour() {
  if (FMenu) FStructureMenu.MettreAJourMenu(FMenu, QString());
}

// Takes ownership of the action: once reparented it is destroyed with this module, so the caller
// must not delete it afterwards. A null action is ignored, and an attached menu shows the addition
// immediately.
void TGestionMenuConfiguration::AjouterAction(const QString& AConteneur, TActionMenu* AAction,
                                              TypePositionDansSecteur APosition) {
  if (!AAction) return;
  AAction->setParent(this);
  FStructureMenu.AjouterActionMenu(AConteneur, AAction, APosition);
  MettreAJour();
}

// Nothing is refreshed here: the base update handler reads the new value at its next run, and the
// next launch passes it on.
void TGestionMenuConfiguration::SetAffichagesAdminWindows(const TypeAffichagesConfigAdminWindows& AAffichages) {
  FAffichagesAdminWindows = AAffichages;
}

void TGestionMenuConfiguration::Action_GestionProfilMessagerieUpdate(TActionMenu* AAction) {
  // The family's module has no server to take the profiles from.
  AAction->setVisible(false);
}

// Sessions that do not offer the graphic interface leave the command without effect.
void TGestionMenuConfiguration::Action_ConfigClientsHttpExecute(TActionMenu*) {
  // Owned by the main window, which made this module.
  if (const auto graphique = Supports<ISessionsClientsHttpAppGraphique>(FSessionsHttp))
    graphique->AfficherConfigClientsHttp(FFiche, FAttente, false);
}

void TGestionMenuConfiguration::Action_TesterPerformancesConnexionUpdate(TActionMenu* AAction) {
  AAction->setEnabled(false);
  AAction->setVisible(false);
}

void TGestionMenuConfiguration::Action_MettreAJourFichierVacancesUpdate(TActionMenu* AAction) {
  AAction->setVisible(false);
}

void TGestionMenuConfiguration::Action_AdministrerParametresWindowsUpdate(TActionMenu* AAction) {
  AAction->setVisible(!FAffichagesAdminWindows.EstVide());
}

// The launcher comes from the extensions dictionary at each click, so one registered after the
// menu was built is found; without one, nothing happens.
void TGestionMenuConfiguration::Action_AdministrerParametresWindowsExecute(TActionMenu*) {
  const auto lanceur = TSingletonDictionnaireExtensions::Get<ILanceurConfigAdminWindows>(true);
  if (!lanceur) return;
  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = FAffichagesAdminWindows;
  parametres.Titre = AffichageConfigAdminWindows_RS_TitreConfigAdminWindows;
  lanceur->LancerConfigAdminWindows(FFiche, parametres);
}

// Without a folder provider there is no path to open, so the command is hidden rather than left to
// do nothing.
void TGestionMenuConfiguration::Action_AccederFichiersConfigurationUpdate(TActionMenu* AAction) {
  AAction->setVisible(FDossiers != nullptr);
}

void TGestionMenuConfiguration::Action_AccederFichiersConfigurationExecute(TActionMenu*) {
  if (!FDossiers || !FCommandes.OuvrirDansExplorateur) return;
  // The trailing separator opens the folder itself rather than its parent with it selected; the data folder
  // already ends with one, which is not doubled in the path the desktop is given and a refusal shows.
  FCommandes.OuvrirDansExplorateur(AvecSeparateurFinal(QDir::toNativeSeparators(FDossiers->GetDossierDonnees())));
}

// Decided by the parameter given at construction; the console's module passes false, so the
// command stays hidden there.
void TGestionMenuConfiguration::Action_AProposDeLaBaseUpdate(TActionMenu* AAction) {
  AAction->setVisible(FAvecAProposDeLaBase);
}

void TGestionMenuConfiguration::Action_ChoixLanguesUpdate(TActionMenu* AAction) {
  // A choice needs at least two languages: a count of 1 hides the command, 2 shows it.
  AAction->setVisible(FCommandes.NombreLangues && FCommandes.NombreLangues() > 1);
}

void TGestionMenuConfiguration::Action_ChoixLanguesExecute(TActionMenu*) {
  if (FCommandes.ChoisirLangue) FCommandes.ChoisirLangue();
}

// ---- Console ----------------------------------------------------------------------------------------------------

TGestionMenuConfigurationAdminServeur::TGestionMenuConfigurationAdminServeur(
    QWidget* AFiche, TEntiteAdministrable* AEntite, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, TypeCommandesMenuConfiguration ACommandes)
    : TGestionMenuConfiguration(AFiche,
                                TypeParametres{false,
                                               AEntite && AEntite->GetGenre() == geServeurLocal
                                                   ? TSingletonDictionnaireExtensions::Get<IDossierSpecial>(true)
                                                   : IPtr<IDossierSpecial>(),
                                               ASessionsHttp,
                                               AAttente,
                                               {}},
                                std::move(ACommandes)),
      FEntite(AEntite) {
  // The additional section is nested in the first one and must exist before ConfigurerActions,
  // which empties it.
  StructureMenu().AjouterSecteurs(QString::fromLatin1(SecteurConfigurationTalmeo1),
                                  {QString::fromLatin1(SecteurConfigurationComplement)});
  StructureMenu().SetSeparateur(QString::fromLatin1(SecteurConfigurationComplement), false);
  ConfigurerActions();
}

// No entity counts as not local. The constructor spells out the same test for the base class's
// parameters because FEntite is not yet initialised when they are evaluated.
bool TGestionMenuConfigurationAdminServeur::EntiteLocale() const {
  return FEntite && FEntite->GetGenre() == geServeurLocal;
}

// Sets the starting visibility; the update handlers then refine it for the actions that have one.
// Actions placed in the additional section have to be added after this call, which clears it, then
// rewrites the attached menu.
void TGestionMenuConfigurationAdminServeur::ConfigurerActions() {
  Action_GestionProfilMessagerie->setVisible(true);
  Action_AdministrerParametresWindows->setVisible(true);
  Action_AccederFichiersConfiguration->setVisible(true);
  Action_APropos->setVisible(true);
  Action_ConfigClientsHttp->setVisible(EntiteLocale());
  Action_TesterPerformancesConnexion->setVisible(false);
  Action_MettreAJourFichierVacances->setVisible(false);
  Action_AProposDeLaBase->setVisible(FAvecAProposDeLaBase);
  StructureMenu().ViderContenu(QString::fromLatin1(SecteurConfigurationComplement));
  MettreAJour();
}

// The profiles are edited on a server the console reaches, rather than the command being always hidden: the
// profile dialog is opened from this menu with the connected server's profile service.
void TGestionMenuConfigurationAdminServeur::Action_GestionProfilMessagerieUpdate(TActionMenu* AAction) {
  // Two conditions are needed: a registered dialog and an entity of the type that can supply the
  // profile service. A null entity fails the cast and hides the command.
  AAction->setVisible(GestionProfilsMessagerie() &&
                      dynamic_cast<TGestionServeurAdministreSignale*>(FEntite) != nullptr);
}

void TGestionMenuConfigurationAdminServeur::Action_GestionProfilMessagerieExecute(TActionMenu*) {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(FEntite);
  // The service is null both when the entity is of another type and when the server does not list
  // it, so the single test below covers the two cases.
  const IPtr<IServiceProfilsMessagerie> service = serveur ? ServiceProfilsMessagerieSiRecense(serveur) : nullptr;
  // Tested before the alert: with no dialog registered the command ends silently, whatever the
  // state of the service.
  if (!GestionProfilsMessagerie()) return;
  if (!service) {
    MessageAlerte(GestionMenuConfiguration_RS_ProfilsMessagerieInaccessibles);
    return;
  }
  // As on the mail page: the profiles change with the right over the mail settings; a hosted server's SMTP
  // settings are the host's, without the older TLS versions.
  IPtr<IDroitAdministrationServeur> droit;
  // The server pointer needs no test here, since a service was obtained from it. The dialog still
  // opens when the right cannot be read, is absent or excludes the mail settings, but with
  // modification refused.
  const bool modifiable =
      serveur->Commandes().GetDroitAdministrationServeur(droit) && droit && droit->DroitParametresCourrier();
  // The last argument is true only for a server with no special hosting unlock mode.
  GestionProfilsMessagerie()(serveur->InformationApplication(), FSessionsHttp, FAttente, modifiable, service,
                             serveur->ModeDeverrouillageSpecialHebergement() == MDSH_Aucun);
}

void TGestionMenuConfigurationAdminServeur::Action_AdministrerParametresWindowsUpdate(TActionMenu* AAction) {
  // Unlike the base rule, the displays set on the module play no part: a local server shows the
  // command even when they are empty, and a remote one hides it.
  AAction->setVisible(EntiteLocale());
  // Without the administration mode's launcher the command could do nothing.
  AAction->setEnabled(static_cast<bool>(TSingletonDictionnaireExtensions::Get<ILanceurConfigAdminWindows>(true)));
}

void TGestionMenuConfigurationAdminServeur::Action_AccederFichiersConfigurationUpdate(TActionMenu* AAction) {
  // The folder provider is fixed at construction, whereas the entity's kind is asked again at each
  // update; both must allow the command.
  AAction->setVisible(EntiteLocale() && FDossiers != nullptr);
}
