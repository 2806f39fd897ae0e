#pragma once
// The console's main window (client area 1024 × 650, also its minimum). On the left the server bar, one tile per
// administered server, shown once there is more than one server or an entity held apart; on the right, for the
// active entity, the banner (the dark tool strip with the menu buttons and the title panel; the entity's banner
// frame docks below it), the navigation strip of the entity's tabs and the page area, which shows the lock screen
// while the entity is locked.
//
// Its menu bar merges the banner's menus in row 0 ("Fichier", "Configuration" and the internal menu are its
// own); the menu bar's items run their update handlers at idle time with the displays, at most every 500 ms, and
// before a menu opens. The window follows the set of administered servers: a tile click changes the active
// entity, a removed server leaves no banner, page or row-0 item behind. A close request during an in-place edit
// ends the edit instead.

#include "Console/GestionServeursAdministres.h"
#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"
#include "Console/Menus/MenusActions.h"
#include "Console/QzFenetrePrincipaleCommune.h"
#include "Dessin/Couleur.h"
#include "Objets/PaysDistribution.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>

class QLabel;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QShortcut;
class QSystemTrayIcon;
class TBarreServeursAdministrables;
class TBoutonAssistance;
class TBorderPanel;
class TQzControleCollectionAffichage;
class TQzFlatBoutonImage;
class TQzHTMLViewer;
class TQzPanelTitre;
class TQzSkinPanel;
class TQzToolBar;
class TServiceTalmeoActualisation;
class IControleCollectionAffichage;
class TGestionMenuConfiguration;
class TObjetAffichage;
class TGestionMenuConfigurationAdminServeur;

ORQ_TEXTE(UtilitairesAffichageAdminServeur_RS_MenuFichier, "Fichier")
ORQ_TEXTE(UtilitairesAffichageAdminServeur_RS_MenuConfiguration, "Configuration")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_Ouvrir, "Ouvrir ...")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_Quitter, "Quitter")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_NonConnecte,
          "Vous n'êtes pas connecté à ce serveur : ses pages restent verrouillées jusqu'à votre identification.")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_SeConnecter, "Se connecter")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_DerniereErreur, "Dernière erreur de connexion")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_AucunMessage, "Aucun message n'est actuellement disponible")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_ProblemeInstallation,
          "Un problème est survenu lors de l'installation.\r\n Veuillez arrêter tous les services système %s avant de "
          "relancer l'installation.")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_AjouterServeur, "Ajouter un serveur ...")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_AucunServeur_S,
          "Aucun serveur n'est encore installé sur ce poste : pour en créer un, choisissez « %s » dans le menu "
          "« Fichier ».")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_ListeIllisible_SS,
          "La liste des serveurs de ce poste n'a pas pu être lue : elle a été mise de côté sous « %s ». Redémarrez "
          "les serveurs de ce poste pour qu'ils s'y inscrivent de nouveau, ou choisissez « %s » dans le menu "
          "« Fichier ».")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_ExceptionTest, "Exception de test du rapport d'erreur (MenuTalmeo)")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_DeclencherException, "Déclencher une exception")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_DeclencherExceptionServeur, "Déclencher une exception sur le service")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_OptionsDebug, "Options debug AdminServeur")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_OptionsDebugServeur, "Options debug Serveur")
ORQ_TEXTE(FichePrincipaleAdminServeur_RS_ExplorerOptionsDebugServeur, "Explorer Options debug Serveur")

// The banner factory of an entity: the banner frame docked under the tool strip, and the menus it merges into
// the menu bar (row 0, taken out again when the active entity changes). The banner binds its About commands to
// the Configuration menu's module of the same entity.
struct IInstanciateurFrameAdminServeur : IInterface {
  ORQ_INTERFACE(IInstanciateurFrameAdminServeur, IInterface, "{1B9F5E7F-DCD6-4EB0-B831-CA4DB276641A}")
  // Owned by AOwner; none for an entity without banner.
  virtual QWidget* CreerFrameBandeau(QWidget* AOwner, QMenuBar* AMainMenu, TEntiteAdministrable* AEntite,
                                     TColor ACouleurFond, QList<TypeInfosMenus>& AMenus,
                                     TGestionMenuConfiguration* AMenuConfiguration,
                                     const QString& AContexteAssistance = {}) = 0;
};

// What the product gives the window once, after its creation.
struct TypePersonnalisationFormePrincipale {
  bool ADistance = false;
  // Pictures of the program's resources: the product's logo under the tabs, the lock screen's picture.
  QString NomImageProduit;
  QString NomImageVerrouillage;
  // The support context the banners give their support window: the picture of its header.
  QString LogoEnteteFicheAssistance;
  // The start button of the lock screen: its picture and the information sheet it opens; both or no button.
  QString NomImageBoutonDemarrer;
  QString IdentifiantFicheDemarrer;
  // The background of the page area and of the selected tile; none: the panels' colour.
  TColor CouleurFond = clNone;
  bool OcculterModificationLibelles = false;
  // Outside the first country the title panel shows its flag.
  TypePaysDistribution Pays = TypePaysDistribution::FRANCE;
  // 0: the design size.
  int32_t HauteurMinimale = 0;
  int32_t LargeurMinimale = 0;
  // The banners of the servers and of the entity held apart; none: no banner.
  IPtr<IInstanciateurFrameAdminServeur> InstanciateurServeurs;
  IPtr<IInstanciateurFrameAdminServeur> InstanciateurEntiteAPart;
  // The pages of the Windows administration besides the services' (a local server adds those).
  TypeAffichagesConfigAdminWindows AffichagesAdminWindows;
};

// The identifier of the queued refresh of a tile.
inline constexpr char IdTraitementDiffActualisationBarre[] = "IdTraitementDiffActualisationBarre";

class TFormePrincipaleAdminServeur : public TQzFenetrePrincipaleCommune {
 public:
  // Sizes at 96 ppi.
  static constexpr int32_t LargeurClient = 1024;
  static constexpr int32_t HauteurClient = 650;
  static constexpr int32_t LargeurBarreServeurs = 105;
  static constexpr int32_t HauteurBandeau = 120;
  static constexpr int32_t LargeurBarreNavigation = 210;
  // Rows of merged menus: 0 holds the active entity's banner's.
  static constexpr int32_t RangeeBandeau = 0;

  // The deferred-treatment manager is the registered one.
  TFormePrincipaleAdminServeur(const IPtr<IGestionServeursAdministres>& serveurs, const QString& titre,
                               QWidget* parent = nullptr, std::function<int64_t()> horloge = {});
  ~TFormePrincipaleAdminServeur() override;

  TQzToolBar* BarreOutils() const { return FBarreOutils; }
  TBorderPanel* PanneauOutils() const { return FPanelOutils; }
  // The tab strip of the navigation panel, where the active entity shows its pages.
  IControleCollectionAffichage* ControleAffichage() const;
  TBarreServeursAdministrables* BarreServeurs() const { return FBarre; }
  QWidget* PanelListeServeurs() const { return FPanelListeServeurs; }
  QMenuBar* MainMenu() const { return FMainMenu; }
  TItemMenu* MenuFichier() const { return FCmdFichier; }
  // Where the Configuration menu's entries go.
  TItemMenu* MenuConfiguration() const { return FCmdConfiguration; }
  TItemMenu* MenuInterne() const { return FMenuTalmeo; }
  TMenusFusionnes& MenusFusionnes() { return *FMenus; }
  // The Configuration menu's module of the active entity (one with no entity too).
  TGestionMenuConfigurationAdminServeur* GestionMenuConfiguration() const { return FGestionMenuConfiguration; }
  TEntiteAdministrable* EntiteActive() const { return FEntiteActive; }
  QWidget* FrameBandeau() const { return FFrameBandeau; }
  QWidget* FramePage() const { return FFramePage; }
  // The design size of the page shown.
  QSize TaillePage() const { return FTaillePage; }
  // The caption of a display without page, or why its page could not be made.
  QLabel* LabelPage() const { return FLabelPage; }
  QWidget* SkinPanelArrondi() const { return FSkinPanelArrondi; }
  bool ChangementPageEnCours() const { return FChangementPageEnCours; }
  // Counts the page changes asked: only the last one asked shows its page.
  uint64_t NumeroChangementPage() const { return FNumeroChangementPage; }
  // The page of that display (none: no page) in place of the former one.
  void AfficherPage(TObjetAffichage* AAffichage);
  // The strip made a display current: its page is shown once no edit and no other page change is under way.
  void ChangementAffichage(TObjetAffichage* AAffichage);
  QWidget* ZoneVerrouillage() const { return FZoneVerrouillage; }
  // The lock screen's "Se connecter": asks the active server's login again.
  QPushButton* BoutonSeConnecter() const { return FBoutonSeConnecter; }
  QLabel* LabelVerrouillage() const { return FLabelVerrouillage; }
  // Where the lock screen draws its picture, in the lock zone's coordinates (empty without a picture).
  QRect RectangleImageVerrouillage() const;
  QLabel* LabelErreur() const { return FLabelErreur; }
  // A console with no server that can add one: what to do to create the first one.
  QLabel* LabelAucunServeur() const { return FLabelAucunServeur; }
  // None until CreerIconeNotification.
  QSystemTrayIcon* TrayIcon() const { return FTrayIcon; }
  // The notification area's icon and its menu ("Ouvrir"), once: the platform asks the desktop's bus for that area
  // as the icon is made, which the window's first picture does not wait for.
  void CreerIconeNotification();
  TActionMenu* ActionQuitter() const { return FActionQuitter; }
  TActionMenu* ActionAjoutServeur() const { return FActionAjoutServeur; }
  TActionMenu* ActionDeclencherException() const { return FActionDeclencherException; }
  // The developer tools decide; hidden otherwise.
  void SetMenuInterneVisible(bool AVisible);
  // The internal menu's commands, and the menu shown only in the libraries' debug mode.
  void ConfigurerMenuInterne();
  // The active server's dynamic options, when it is reachable and unlocked.
  void CmdOptionsDebugServeurClick();
  // The developers' menu on the active server: its internal files folder shown in the file manager (a local
  // server), and an exception raised by its service on request, reported as every error is.
  void CmdExplorerOptionsDebugServeurClick();
  void CmdDeclencherExceptionServeurClick();
  // The console's own options in the internal options dialog, every edit taking effect at once; the dialog shown.
  static QWidget* CmdOptionsdebugClick();
  void Personnaliser(const TypePersonnalisationFormePrincipale& APersonnalisation);
  QLabel* ImageProduit() const { return FImageProduit; }
  QScrollArea* DefilementNavigation() const { return FDefilementNavigation; }
  TQzFlatBoutonImage* BoutonVerrou() const { return FBtnVerrou; }
  // "Assistance", shown while the active entity's banner offers assistance.
  TBoutonAssistance* BoutonAssistance() const { return FBtnAssistance; }
  // The assistance window of the active entity, shown modally (nothing without a provider or a window).
  void OuvrirAssistance();
  TQzFlatBoutonImage* BoutonDemarrer() const { return FBoutonDemarrer; }
  QLabel* ImageDrapeau() const { return FImageDrapeau; }
  TQzHTMLViewer* HtmlViewer() const { return FHtmlViewer; }
  bool EcranVerrouillageAffiche() const { return FEcranVerrouillage; }

  // Subscriber of the set of servers and of the entity held apart.
  void ChangerEntiteActive(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle, bool ADeverrouiller);
  void SurAjoutServeur(TGestionServeurAdministre* AServeur);
  void SurSuppressionServeur(TGestionServeurAdministre* AServeur);
  void SurChangementEtat(TGestionServeurAdministre* AServeur);
  void SurModificationLibelles(TEntiteAdministrable* AEntite);
  void DemanderSelectionServeur(const QString& ACle);
  void DemanderActualisationServeur(const QString& ACle);
  // Every 10 seconds.
  void Actualiser();
  void RafraichirEntiteActive(TEntiteAdministrable* AEntite);
  // The bar is shown with an entity apart or more than one server (less AEnMoins, a server going away).
  void MettreAJourVisibiliteBarre(int32_t AEnMoins);
  // The hint of the connection-error block of a server: its last message, or that none is available.
  QString InfoBulleErreurConnexion(const QString& ACleServeur);
  // "Voir la dernière erreur": the server's last connection error in a box.
  void MontrerDerniereErreur(const QString& ACleServeur);
  // Updates the menu bar's items and the buttons of the tool strip that show them.
  void MettreAJourMenus();

 protected:
  // The active entity's banner frame and its menus, from the personalised factories.
  virtual QWidget* CreerFrameBandeau(TEntiteAdministrable* AEntite, QList<TypeInfosMenus>& AMenus);
  // The assistance of the active entity's banner, none when it offers none.
  IPtr<IFournisseurActionsAssistance> FournisseurAssistanceActif() const;
  void AjusterLargeurPanelBoutons();
  void MettreAJourAffichages() override;
  void SurAffichage() override;
  void RamenerAuPremierPlan() override;
  void changeEvent(QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  class TRelais;
  void ConstruirePanneaux();
  void ConstruireBarreOutils();
  void ConstruireMenus();
  void RemplacerMenuConfiguration(TEntiteAdministrable* AEntite);
  void SynchroniserBarreOutils();
  void AfficherEcranVerrouillage(bool AForcerMasquer);
  // An open, reachable entity whose page area is left empty (the lock screen gone, the server back) shows the
  // page of its current tab, or of its first one when none is current.
  void ReafficherPageCourante();
  // The tab of the page shown made current again, when the strip has none.
  void RetrouverOngletPage();
  // The page area of a console without any server: how to create one, or (AInstallation) that its installation
  // failed.
  void MettreAJourMessagesSansServeur(bool AInstallation);
  void MettreAJourTitre();
  void Ouvrir();
  void CliquerVerrou();
  // The console's lock drives the padlock and tells each change of lock state.
  void BrancherVerrouillage();
  void SurChangementVerrouillage(bool AVerrou);
  void ColorerCadenas();
  void PlacerBoutonDemarrer();
  // The product's logo under the page list shows only when the list fits above it.
  void AjusterLogoNavigation();
  // The room a window has on its screen (the free area less its frame): its minimum sizes never exceed it.
  QSize TailleEcranDisponible() const;
  void SetLargeurMinimale(int32_t ALargeur);
  void SetHauteurMinimale(int32_t AHauteur);
  // The page list scrolls to its current entry.
  void MontrerOngletCourant();
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  TColor CouleurFondPage() const;

  QString FTitre;
  IPtr<IGestionServeursAdministres> FServeurs;
  IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  IPtr<TRelais> FRelais;
  IPtr<TServiceTalmeoActualisation> FActualisation;
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
  QWidget* FPanelListeServeurs = nullptr;
  TBarreServeursAdministrables* FBarre = nullptr;
  QWidget* FPanelBandeauServeur = nullptr;
  QLabel* FImageBandeau = nullptr;
  TBorderPanel* FPanelOutils = nullptr;
  TQzToolBar* FBarreOutils = nullptr;
  TQzPanelTitre* FPanelBoutons = nullptr;
  QWidget* FPanelPilotageServeur = nullptr;
  TQzControleCollectionAffichage* FControleAffichage = nullptr;
  QScrollArea* FScrollBoxContainer = nullptr;
  QWidget* FSkinPanelArrondi = nullptr;
  QLabel* FLabelErreur = nullptr;
  QLabel* FLabelAucunServeur = nullptr;
  QLabel* FLabelPage = nullptr;
  QSize FTaillePage;
  TQzHTMLViewer* FHtmlViewer = nullptr;
  QWidget* FZoneVerrouillage = nullptr;
  QLabel* FLabelVerrouillage = nullptr;
  QPushButton* FBoutonSeConnecter = nullptr;
  QLabel* FImageProduit = nullptr;
  QScrollArea* FDefilementNavigation = nullptr;
  QWidget* FBarreNavigation = nullptr;
  TQzFlatBoutonImage* FBtnVerrou = nullptr;
  TBoutonAssistance* FBtnAssistance = nullptr;
  TQzFlatBoutonImage* FBoutonDemarrer = nullptr;
  QLabel* FImageDrapeau = nullptr;
  TypePersonnalisationFormePrincipale FPersonnalisation;
  QSystemTrayIcon* FTrayIcon = nullptr;
  QMenuBar* FMainMenu = nullptr;
  std::unique_ptr<TMenusFusionnes> FMenus;
  TItemMenu* FCmdFichier = nullptr;
  TItemMenu* FCmdConfiguration = nullptr;
  TGestionMenuConfigurationAdminServeur* FGestionMenuConfiguration = nullptr;
  TItemMenu* FMenuTalmeo = nullptr;
  TItemMenu* FSeparateurAjout = nullptr;
  TActionMenu* FActionQuitter = nullptr;
  TActionMenu* FActionAjoutServeur = nullptr;
  TActionMenu* FActionDeclencherException = nullptr;
  QIcon FBouclier;
  QStringList FSignatureBarreOutils;
  // The hook that closed the open menus at the program's stop before this window's, put back with it.
  std::function<void()> FCrochetFinBoucles;
  // Alt and a menu's letter, F10: the keyboard's way to the tool strip's menus.
  QList<QShortcut*> FRaccourcisMenus;
  TEntiteAdministrable* FEntiteActive = nullptr;
  QPointer<QWidget> FFrameBandeau;
  QPointer<QWidget> FFramePage;
  bool FChangementPageEnCours = false;
  // The page changes asked now are made at once (the pages just unlocked), not queued.
  bool FPageImmediate = false;
  uint64_t FNumeroChangementPage = 0;
  uint64_t FNumeroPageAffichee = 0;
  QString FIdOngletPage;
  bool FEcranVerrouillage = false;
  bool FAffiche = false;
};
