#pragma once
// The actions of the main window's "Configuration" menu, laid out in named sectors so that other modules put
// their own actions at a chosen place: the banner of the selected server binds the About commands, the list of
// remote servers adds its update command to the About sector. The main window makes one per active entity.
//
// Sectors, in display order, each set apart by a separator but the console's complement:
// "SecteurConfigurationTalmeo1" (with "SecteurConfigurationComplement" inside), "SecteurConfigurationTalmeo2",
// "SecteurConfigurationTuto", "SecteurConfigurationConfig", "SecteurConfigurationAdmin", "SecteurAPropos".

#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Console/Menus/GestionStructureMenu.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QIcon>
#include <functional>
#include <QObject>
#include <QPointer>

class TEntiteAdministrable;
struct IAttente;
struct IDossierSpecial;
struct ISessionsClientsHttp;
struct IInformationApplication;
struct IServiceProfilsMessagerie;

ORQ_TEXTE(GestionMenuConfiguration_RS_CmdGestionProfilMessagerie, "Gérer les profils d'envoi d'e-mails")
ORQ_TEXTE(GestionMenuConfiguration_RS_ProfilsMessagerieInaccessibles,
          "Les profils d'envoi d'e-mails de ce serveur ne sont pas accessibles : le serveur ne propose pas ce service "
          "ou la connexion a été perdue.")
ORQ_TEXTE(I_SessionsClientsHttpAppGraphique_RS_MenuConfigClientsHttp, "Configuration HTTP...")
ORQ_TEXTE(GestionMenuConfiguration_RS_CmdTesterPerformancesConnexion, "Diagnostiquer la connexion réseau ...")
ORQ_TEXTE(GestionMenuConfiguration_RS_CmdMettreAJourFichierVacances, "Mettre à jour le fichier vacances")
ORQ_TEXTE(GestionMenuConfiguration_RS_CmdAdministrerParametresWindows, "Administration des paramètres système ...")
ORQ_TEXTE(GestionMenuConfiguration_RS_CmdAccederFichiersConfiguration,
          "Accéder aux fichiers de configuration de l'application ...")
ORQ_TEXTE(GestionMenuConfiguration_RS_ChoixLangues, "Langues ...")
ORQ_TEXTE(GestionMenuConfiguration_RS_CmdAPropos, "À propos ...")
ORQ_TEXTE(GestionMenuConfiguration_RS_CmdAProposDeLaBase, "À propos de la base ...")
ORQ_TEXTE(AffichageConfigAdminWindows_RS_TitreConfigAdminWindows, "Administration des paramètres système")

// The dialog of a server's mail sending profiles: a library built after the menus provides it and the program
// registers it at start-up. It edits the profiles of AService, changeable when AModifiable.
using TypeGestionProfilsMessagerie = std::function<void(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, bool AModifiable, const IPtr<IServiceProfilsMessagerie>& AService,
    bool AAvecOptionAnciennesVersionsTLS)>;
void EnregistrerGestionProfilsMessagerie(TypeGestionProfilsMessagerie AGestion);
// None until registered: the command then stays hidden.
const TypeGestionProfilsMessagerie& GestionProfilsMessagerie();

inline constexpr char SecteurMenuConfiguration[] = "SecteurMenuConfiguration";
inline constexpr char SecteurConfigurationTalmeo1[] = "SecteurConfigurationTalmeo1";
inline constexpr char SecteurConfigurationComplement[] = "SecteurConfigurationComplement";
inline constexpr char SecteurConfigurationTalmeo2[] = "SecteurConfigurationTalmeo2";
inline constexpr char SecteurConfigurationTuto[] = "SecteurConfigurationTuto";
inline constexpr char SecteurConfigurationConfig[] = "SecteurConfigurationConfig";
inline constexpr char SecteurConfigurationAdmin[] = "SecteurConfigurationAdmin";
inline constexpr char SecteurAPropos[] = "SecteurAPropos";

// The language form and the folder opener, replaceable by tests.
struct TypeCommandesMenuConfiguration {
  std::function<void()> ChoisirLangue;
  std::function<void(const QString&)> OuvrirDansExplorateur;
  // The number of languages the program can run in.
  std::function<qsizetype()> NombreLangues;
  // Whether the console runs with the Administrators group's rights.
  std::function<bool()> EstAdministrateur;
};
TypeCommandesMenuConfiguration CommandesMenuConfigurationParDefaut();

class TGestionMenuConfiguration : public QObject {
 public:
  struct TypeParametres {
    bool AvecAProposDeLaBase = false;
    IPtr<IDossierSpecial> Dossiers;
    IPtr<ISessionsClientsHttp> SessionsHttp;
    IPtr<IAttente> Attente;
    TypeAffichagesConfigAdminWindows AffichagesAdminWindows;
  };

  TGestionMenuConfiguration(QWidget* AFiche, const TypeParametres& AParametres,
                            TypeCommandesMenuConfiguration ACommandes = CommandesMenuConfigurationParDefaut());
  ~TGestionMenuConfiguration() override;

  // Fills AMenu's sub-menu; again after each change of the layout.
  void AttacherMenu(TItemMenu* AMenu);
  void MettreAJour();
  // The action goes into the sector AConteneur (and is kept with the others until this module goes).
  void AjouterAction(const QString& AConteneur, TActionMenu* AAction, TypePositionDansSecteur APosition);

  TStructureMenu& StructureMenu() { return FStructureMenu; }
  TItemMenu* Menu() const { return FMenu; }
  const TypeAffichagesConfigAdminWindows& AffichagesAdminWindows() const { return FAffichagesAdminWindows; }
  void SetAffichagesAdminWindows(const TypeAffichagesConfigAdminWindows& AAffichages);
  const QIcon& Bouclier() const { return FBouclier; }

  TActionMenu* Action_GestionProfilMessagerie = nullptr;
  TActionMenu* Action_ConfigClientsHttp = nullptr;
  TActionMenu* Action_TesterPerformancesConnexion = nullptr;
  TActionMenu* Action_MettreAJourFichierVacances = nullptr;
  TActionMenu* Action_AdministrerParametresWindows = nullptr;
  TActionMenu* Action_AccederFichiersConfiguration = nullptr;
  TActionMenu* Action_APropos = nullptr;
  TActionMenu* Action_AProposDeLaBase = nullptr;
  TActionMenu* Action_ChoixLangues = nullptr;

 protected:
  virtual void Action_GestionProfilMessagerieUpdate(TActionMenu* AAction);
  virtual void Action_GestionProfilMessagerieExecute(TActionMenu*) {}
  virtual void Action_ConfigClientsHttpExecute(TActionMenu* AAction);
  virtual void Action_TesterPerformancesConnexionUpdate(TActionMenu* AAction);
  virtual void Action_MettreAJourFichierVacancesUpdate(TActionMenu* AAction);
  virtual void Action_AdministrerParametresWindowsUpdate(TActionMenu* AAction);
  virtual void Action_AdministrerParametresWindowsExecute(TActionMenu* AAction);
  virtual void Action_AccederFichiersConfigurationUpdate(TActionMenu* AAction);
  virtual void Action_AccederFichiersConfigurationExecute(TActionMenu* AAction);
  virtual void Action_AProposDeLaBaseUpdate(TActionMenu* AAction);
  virtual void Action_ChoixLanguesUpdate(TActionMenu* AAction);
  virtual void Action_ChoixLanguesExecute(TActionMenu* AAction);

  QWidget* Fiche() const { return FFiche; }
  const TypeCommandesMenuConfiguration& Commandes() const { return FCommandes; }

  bool FAvecAProposDeLaBase;
  IPtr<IDossierSpecial> FDossiers;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeAffichagesConfigAdminWindows FAffichagesAdminWindows;

 private:
  TActionMenu* CreerAction(const QString& ANom, const QString& ACaption);

  QPointer<QWidget> FFiche;
  TypeCommandesMenuConfiguration FCommandes;
  TStructureMenu FStructureMenu;
  QPointer<TItemMenu> FMenu;
  QIcon FBouclier;
};

// The console's module: the HTTP configuration and the configuration files for a local server only, the
// Windows administration for a local server, the mail profiles, network diagnosis and holiday file hidden.
class TGestionMenuConfigurationAdminServeur : public TGestionMenuConfiguration {
 public:
  TGestionMenuConfigurationAdminServeur(
      QWidget* AFiche, TEntiteAdministrable* AEntite, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
      const IPtr<IAttente>& AAttente,
      TypeCommandesMenuConfiguration ACommandes = CommandesMenuConfigurationParDefaut());

  // Visibility by entity; empties the console's complement sector.
  void ConfigurerActions();
  TEntiteAdministrable* Entite() const { return FEntite; }

 protected:
  void Action_GestionProfilMessagerieUpdate(TActionMenu* AAction) override;
  void Action_GestionProfilMessagerieExecute(TActionMenu* AAction) override;
  void Action_AdministrerParametresWindowsUpdate(TActionMenu* AAction) override;
  void Action_AccederFichiersConfigurationUpdate(TActionMenu* AAction) override;

 private:
  bool EntiteLocale() const;

  TEntiteAdministrable* FEntite;
};
