#pragma once
// The banner of the selected server: its state in large letters ("Serveur en service", "Serveur arrêté",
// "Serveur éteint", "Serveur inaccessible", "Serveur ne répond pas", or the red "Problème de publication" that
// opens the publication page), the path of its open base, the big button that puts it in service (its Windows service when it cannot
// be reached), the flat buttons that open, create or reopen a base, and the database commands it merges into
// the "Fichier" menu. Every command first runs the server's authentication check; a refusal ends it silently.
//
// TFrameBandeauServeurDonneesBvk is the family's banner; TFrameBandeauServeurDonneesOrq adds the transfer to
// Merlune, the hosting files and the About commands. The main window gets it from the product's instanciator.
// The dialogs of the later layers (About boxes, file search, hosting files, sample bases) are reached through
// ICommandesBandeauServeur, the export dialogs through ICommandeExportServeur; without them their commands stay hidden (the About box then shows the legal
// notices, the part of it the console has).

#include "Console/ActionsAssistance/I_FournisseurActionsAssistance.h"
#include "Console/CommandeExportServeur.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/Menus/MenuDernieresBasesOuvertes.h"
#include "Console/Pages/ImplGestionOuvertureBasesExemples.h"
#include "ServeursAdministres/I_ServeurProduitAdministre.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TQzFlatBoutonImage;
class TQzPopupMenu;

ORQ_TEXTE(FrameBandeauServeurBravik_RS_EtatEnService, "Serveur en service")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_EtatArrete, "Serveur arrêté")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_EtatEteint, "Serveur éteint")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_EtatInaccessible, "Serveur inaccessible")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_EtatNeRepondPas, "Serveur ne répond pas")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_ProblemePublication, "Problème de publication")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_OuvrirBase, "Ouvrir une base ...")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_RouvrirBase, "Rouvrir une base")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_NouvelleBase, "Nouvelle base ...")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_FermerBase, "Fermer la base")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_Enregistrer, "Enregistrer")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_EnregistrerSous, "Enregistrer sous ...")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_CreerUneCopieDeLaBase, "Créer une copie de la base ...")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_RechercherUneBase, "Rechercher une base ...")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_ExportAutomatiseSocleENT, "Export automatisé ...")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_SocleENT, "Vers socle ENT")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintOuvrirBase, "Ouvrir une base")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintCreerBase, "Créer une nouvelle base vide")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintRouvrirBase, "Rouvrir une base")
// A disabled button says why in its hint.
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintIndisponibleEnService_S,
          "%s : impossible tant que le serveur est en service. Arrêtez d'abord la mise en service.")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintIndisponibleInaccessible_S,
          "%s : impossible tant que le serveur ne répond pas.")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintServiceNonPropose_S, "%s : ce serveur ne propose pas ce service.")
ORQ_TEXTE(FrameBandeauServeurBravik_RS_HintSansBaseRecente_S, "%s : aucune base n'a encore été ouverte sur ce serveur.")
ORQ_TEXTE(Const_NetBase_RS_FormatCompresse, "compressée (*.zip) ...")
ORQ_TEXTE(Const_NetBase_RS_DechiffrerSeulement, "en la déchiffrant seulement ...")
ORQ_TEXTE(Const_NetBase_RS_RecupererUneArchive, "Récupérer une archive")
ORQ_TEXTE(Const_NetBase_RS_FaireUneArchive, "Fabriquer une archive")
ORQ_TEXTE(UtilitairesAffichageAdminServeur_RS_MenuUtilitaires, "Utilitaires")
ORQ_TEXTE(FrameBandeauServeurOrq_RS_TransfertMerlune_S, "Transfert automatisé (Merlune %s)")
ORQ_TEXTE(FrameBandeauServeurOrq_RS_VersMerlune, "Vers Merlune")
ORQ_TEXTE(FrameBandeauServeurOrq_RS_Hebergement, "HEBERGEMENT ORQ")
ORQ_TEXTE(FrameBandeauServeurOrq_RS_GenererFichiersHebergement, "Générer les fichiers pour l'hébergement ...")
ORQ_TEXTE(FrameBandeauServeurOrq_RS_AProposDe_S, "À propos de %s")

// The page that the red publication label opens.
inline constexpr char IdOngletParametresConnexion[] = "PARAMETRESCONNEXION";
// The searched extensions of "Rechercher une base ...", in this order.
QStringList ExtensionsRechercheBase();

// The dialogs of the later layers, registered in the extension dictionary.
struct ICommandesBandeauServeur : IInterface {
  ORQ_INTERFACE(ICommandesBandeauServeur, IInterface, "{2B7E9C41-6F0A-4D38-95E1-A3C8D07F4B26}")
  virtual void AfficherAPropos(TGestionServeurAdministre* AServeur) = 0;
  virtual void AfficherAProposBase(TGestionServeurAdministre* AServeur) = 0;
  virtual void RechercherBase(TGestionServeurAdministre* AServeur, const QStringList& AExtensions) = 0;
  virtual void GenererFichiersHebergement(TGestionServeurAdministre* AServeur, const QString& ANomPropose) = 0;
  virtual void OuvrirBaseExemple(TGestionServeurAdministre* AServeur) = 0;
};

class TFrameBandeauServeurDonneesBvk : public QWidget, public IPorteurActionsAssistance {
 public:
  static constexpr int32_t Hauteur = 120;

  TFrameBandeauServeurDonneesBvk(QWidget* AOwner, TColor ACouleurFond);
  ~TFrameBandeauServeurDonneesBvk() override;

  // The support provider of the server is made here, with the support context given before.
  void SetServeur(TGestionServeurAdministre* AServeur);
  void SetContexteAssistance(const QString& AContexte) { FContexteAssistance = AContexte; }
  void SetMenuPrincipal(QMenuBar* AMenu) { FMenuPrincipal = AMenu; }
  TGestionServeurAdministre* Serveur() const { return FServeur; }
  // The support window's actions for the server, from the provider the support layer registers (none without it).
  IPtr<IFournisseurActionsAssistance> FournisseurActionsAssistance() const override { return FFournisseurAssistance; }

  // Six filled descriptions and an empty seventh.
  virtual QList<TypeInfosMenus> GetMenus();
  virtual void LierActionsMenuConfiguration(TGestionMenuConfiguration* AMenu);
  virtual void Actualiser();
  // The big button follows the server's reachability; its panel keeps it 5 pixels from the right edge.
  void LierBoutonAction();

  QLabel* LabelEtat() const { return FLabelEtat; }
  QLabel* LabelEtatEcoute() const { return FLabelEtatEcoute; }
  QPushButton* BtnAction() const { return FBtnAction; }
  QAction* ActionBtnAction() const { return FActionBouton; }
  QLabel* LabelNomBase() const { return FLabelNomBase; }
  TQzFlatBoutonImage* BtnOuvrirBase() const { return FBtnOuvrirBase; }
  TQzFlatBoutonImage* BtnCreerBase() const { return FBtnCreerBase; }
  TQzFlatBoutonImage* ReouvreBtn() const { return FReouvreBtn; }
  TQzPopupMenu* PopupReouvrir() const { return FPopupReouvrir; }
  // None until the server has a base-file manager that keeps recent bases.
  TGestionMenuDernieresBasesOuvertes* MenuDernieresBases() const { return FMenuDernieresBases.get(); }

  TActionMenu* ActionOuvrirBase;
  TActionMenu* ActionReouvrirBase;
  TActionMenu* ActionNouvelleBase;
  TActionMenu* ActionOuvrirBaseExemple;
  TActionMenu* ActionFermerBase;
  TActionMenu* ActionEnregistrer;
  TActionMenu* ActionEnregistrerSous;
  TActionMenu* ActionCreerUneCopieDeLaBase;
  TActionMenu* ActionRecupererBaseChiffree;
  TActionMenu* ActionRecupererBaseCompactee;
  TActionMenu* ActionDechiffrerSeulement;
  TActionMenu* ActionFabriquerArchiveBaseCompressee;
  TActionMenu* ActionFabriquerArchiveBaseChiffree;
  TActionMenu* ActionRechercherBase;
  TActionMenu* ActionExportAutoSocleENT;
  // The server's own commands as menu actions.
  TActionMenu* ActionArretApplication;
  TActionMenu* ActionServiceWindows;

 protected:
  TypeEtatServeur Etat() const;
  bool Accessible() const { return Etat()[0] != 0; }
  // The three flat buttons of the base: enabled when the base may be changed, their hint saying why not.
  void ActualiserBoutonsBase();
  bool BaseOuverte() const { return Etat()[5] != 0; }
  bool EnService() const;
  bool OperationsFichierPermises() const;
  // The server answers and offers no service for its base's files.
  bool FichiersNonProposes() const;
  // Why the command ACommande on the base's files is refused now; empty when it is allowed.
  QString RaisonIndisponibilite(const QString& ACommande) const;
  IServeurProduitAdministre* Produit() const;
  IPtr<IGestionASFichierBase> FichierBase() const;
  static IPtr<ICommandesBandeauServeur> Commandes();
  static IPtr<ICommandeExportServeur> CommandeExport();
  // After the authentication check; nothing when refused or without base-file manager.
  void CommandeFichier(const std::function<void(IGestionASFichierBase&)>& ACommande);
  bool Authentifier() const;
  TActionMenu* CreerAction(const char* ANom, const QString& ACaption);
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  class TRelais;
  void SurChangementEtat();
  // The state label (and the publication label in its place), from the server's state.
  void AfficherEtat();
  void SelectionnerOngletInitial();
  void CliquerEtatEcoute();
  void AfficherBouclier(bool AAfficher);
  // The recent bases' entries in the popup and under the main menu's "Rouvrir une base".
  void ActualiserMenuDernieresBases();
  void SurClicBaseRecente(QAction* AEntree);
  TActionMenu* CreerActionRelais(const char* ANom, QAction* (IServeurProduitAdministre::*AAction)());

  TGestionServeurAdministre* FServeur = nullptr;
  // The initial page was asked for since the server came in reach: its login, cancelled, is not asked again.
  bool FOngletInitialDemande = false;
  IPtr<TRelais> FRelais;
  QMenuBar* FMenuPrincipal = nullptr;
  QWidget* FPanelEtat;
  QLabel* FLabelEtat;
  QLabel* FLabelEtatEcoute;
  QPushButton* FBtnAction;
  QPointer<QAction> FActionBouton;
  QMetaObject::Connection FLienBouton;
  QLabel* FLabelNomBase;
  TQzFlatBoutonImage* FBtnOuvrirBase;
  TQzFlatBoutonImage* FBtnCreerBase;
  TQzFlatBoutonImage* FReouvreBtn;
  TQzPopupMenu* FPopupReouvrir;
  std::unique_ptr<TGestionMenuDernieresBasesOuvertes> FMenuDernieresBases;
  QList<TActionMenu*> FActions;
  IPtr<IFournisseurActionsAssistance> FFournisseurAssistance;
  QString FContexteAssistance;
};

class TFrameBandeauServeurDonneesOrq : public TFrameBandeauServeurDonneesBvk {
 public:
  TFrameBandeauServeurDonneesOrq(QWidget* AOwner, TColor ACouleurFond);

  QList<TypeInfosMenus> GetMenus() override;
  void LierActionsMenuConfiguration(TGestionMenuConfiguration* AMenu) override;

  TActionMenu* ActionTransfertMerlune;
  TActionMenu* ActionFichiersHebergement;
};

// The product's banners; the main window asks it for each selected server.
class TInstanciateurFrameBandeauServeurOrq : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
  ORQ_INTERFACES(TInstanciateurFrameBandeauServeurOrq, TObjetInterfacable, IInstanciateurFrameAdminServeur)

 public:
  TInstanciateurFrameBandeauServeurOrq() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QWidget* CreerFrameBandeau(QWidget* AOwner, QMenuBar* AMainMenu, TEntiteAdministrable* AEntite, TColor ACouleurFond,
                             QList<TypeInfosMenus>& AMenus, TGestionMenuConfiguration* AMenuConfiguration,
                             const QString& AContexteAssistance) override;
};
