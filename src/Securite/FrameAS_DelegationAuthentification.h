#pragma once
// The page "Déléguer l'authentification" of a server: the sets of delegation settings that the server holds,
// grouped by protocol (add, configure, switch on or off, delete), the choice of the protocol that identifies the
// users of each login mode, and the certificate of the exchanges with the identity providers. The page keeps no
// settings of its own: everything comes from the server's delegations model, every change is a call through it,
// after which the page is rebuilt.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/ListeSelec/ContenuSelec.h"
#include "Securite/GestionASDelegationsAuthentification.h"
#include "ServeursAdministres/MoteurAffichageAS.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class TGestionServeurAdministre;
class TListeSelec;
class TQzButton;
class TQzCustomGroupBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzSkinPanel;
struct IMonsieurFiche;

ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_GestionDelegations, "Gestion des délégations")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ModeLoginEspaces,
          "Choix de la délégation en fonction du mode de connexion")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_GestionCertificat, "Gestion du certificat")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ObjetCertificat, "Objet du certificat")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ChoisirCertificat, "Choisir un certificat")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ImporterCertificat, "Importer un certificat")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_Actif, "Actif")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_NomDelegation, "Nom délégation")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ModeDeConnexion, "Mode de connexion")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_DelegationAuthentification, "Délégation d'authentification")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_Aucune, "Aucune")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_Protocole_S, "Protocole %s")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_DefinirDelegation_S, "Définir une délégation %0:s")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ConfigurerProtocole, "Configurer le protocole")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ConfirmerSuppression_S,
          "Confirmez-vous la suppression des paramètres de délégation \"%s\"?")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_CertificatNeConvientPas_S,
          "Le certificat ne convient pas car il ne correspond pas à l'url de service : %0:s")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ImportCertificats, "Import de certificats")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_SignatureMetadata, "Signature des métadonnées du fournisseur d'identité")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ApprouverCertificatMetadata, "Approuver un certificat de signature")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ChoisirJeuMetadata,
          "Sélectionnez une délégation SAML ou WS-Federation pour voir le certificat qui signe ses métadonnées.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_AucunCertificatConfiance_S,
          "\"%0:s\" : aucun certificat de confiance. Ses métadonnées ne sont pas authentifiées.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_CertificatConfiance_SS, "\"%0:s\" : certificat de confiance %1:s.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ConfianceNonConservee_S,
          "\"%0:s\" : ce serveur ne conserve aucun certificat de confiance pour ses métadonnées, qui ne sont pas "
          "authentifiées.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ConfirmerApprobation_SS,
          "Approuvez-vous le certificat %0:s pour signer les métadonnées de la délégation \"%1:s\" ? Seuls les "
          "documents signés par ce certificat seront acceptés.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_CertificatIllisible,
          "Ce fichier ne contient pas de certificat lisible (PEM ou DER).")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_PasDeFenetre_SS,
          "Les paramètres de la délégation \"%0:s\" (%1:s) ne se modifient pas depuis cette console.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_PasDeNouveauJeu_S,
          "Ce serveur n'accepte pas de nouvelle délégation %0:s depuis cette console.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_JeuDisparu,
          "Cette délégation n'existe plus sur le serveur : la page montre maintenant ses délégations actuelles.")
ORQ_TEXTE(FrameAS_DelegationAuthentification_RS_ServiceNonPropose,
          "Ce serveur ne propose pas la délégation de l'authentification.")
ORQ_TEXTE(FrameDelegationAuthentificationBvk_RS_ModeAdministratif, "Mode administratif")
ORQ_TEXTE(FrameDelegationAuthentificationBvk_RS_ModeEnseignant, "Mode enseignant")
ORQ_TEXTE(FrameDelegationAuthentificationBvk_RS_ModeVieScolaire, "Mode vie scolaire")
ORQ_TEXTE(FrameDelegationAuthentificationBvk_RS_ModeLoginInconnu, "Mode de login inconnu")
ORQ_TEXTE(InstanciateurFrameASDelegationAuthentificationBravik_RS_Explication,
          "Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion.")

// The help sheets of the certificate: a server of this machine, whose page chooses and imports it; a remote server,
// whose page only shows it.
inline constexpr char FicheAideCertificatDelegation[] = "MFicheCertificatAdfs";
inline constexpr char FicheAideCertificatDelegationDistant[] = "MFicheCertificatAdfsDistant";

// One row of the assignments list.
struct TypeAffDelegationParEspace {
  QString NomEspace;
  TypeDelegationAuthentification TypeDelegation = daAucune;
  bool EstUnEspace = false;
  TypeModeDeLogin ModeDeLogin = ML_ModeAdministratif;
  TypeOrdinalEspace Espace = 0;
};

// One row of the sets list: a protocol row (FNumeroPere 0) or a set row under its protocol.
struct TypeAffParametreDelegation {
  bool FAjoutPossible = false;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  TypeDelegationAuthentification FProtocole = daAucune;
  QString FNom;
  // Set row: its index in the model's list when the table was filled, and its identifier.
  int32_t FIndice = 0;
  TGUID FIdParametres;
  // The article number of the row (from 1).
  uint32_t FNumero = 0;
  bool EstProtocole() const { return FNumeroPere == 0; }
};

// "Protocole CAS"…
QString StrProtocole(TypeDelegationAuthentification AProtocole);

// The sets list's rows, widget-free: protocol rows with their sets under them ordered by name.
class TTableAffParametreDelegation {
 public:
  // Empties the table and fills it from the model.
  void Remplir(const TGestionASDelegationsAuthentification& AModele);
  // The rows shown, in order: each protocol row, then its sets while it is expanded.
  QList<TypeAffParametreDelegation> LignesAffichees() const;
  const QList<TypeAffParametreDelegation>& Articles() const { return FArticles; }
  // The row of that article number, none when there is none.
  TypeAffParametreDelegation* Article(uint32_t ANumero);
  void Deployer(uint32_t ANumero, bool ADeploye);

 private:
  QList<TypeAffParametreDelegation> FArticles;
};

class TFrameASDelegationAuthentification : public TQzSkinFrame {
 public:
  TFrameASDelegationAuthentification(QWidget* AProprietaire, TGestionServeurAdministre* AServeur,
                                     const IPtr<IAttente>& AAttente, const IPtr<IMonsieurFiche>& AMonsieurFiche,
                                     const IPtr<IGestionCacheImages>& ACacheImages,
                                     const QList<TypeModeDeLogin>& AModesDeLogin,
                                     const QList<TypeOrdinalEspace>& AEspaces, const QString& APreface,
                                     const QString& AExplication);
  ~TFrameASDelegationAuthentification() override;

  // Rebuilds both lists and the certificate from the model; also run by the server's refreshes.
  void Actualiser();

  // The page's actions, as the lists and buttons run them.
  // Raise, in French, why no window opens.
  void AjouterConfiguration(TypeDelegationAuthentification AProtocole);
  void ConfigurerConfiguration(uint32_t AArticle);
  // The article of the set of that identifier now, 0 when the page no longer shows it.
  uint32_t ArticleDuJeu(const TGUID& AIdParametres) const;
  // The set's row made current and selected alone, brought into view.
  void SelectionnerJeu(const TGUID& AIdParametres);
  // Asks first; only set rows delete, by their identifier.
  void SupprimerArticle(uint32_t AArticle);
  void BasculerActif(uint32_t AArticle);
  bool EstCelluleAffectationEditable(int32_t ALigne, TypeDelegationAuthentification AProtocole) const;
  // How an assignment cell is drawn: a cell that cannot be chosen is greyed, shaded when it holds the check.
  TypeAffichageCellule AffichageCelluleAffectation(int32_t ALigne, TypeDelegationAuthentification AProtocole) const;
  void ChoisirDelegation(int32_t ALigne, TypeDelegationAuthentification AProtocole);
  // Steps after the store's selection: checks, rights on the key, each active set's check, then the server.
  // Raises, in French, why the certificate is refused.
  void AffecterCertificatChoisi(const IPtr<ICertificat>& ACertificat);
  void btnGestionCertificatClick();
  void btnImporterCertificatClick();
  void btnAideCertificatClick();
  // The certificate's help sheet for this page's server.
  QString FicheAideCertificat() const;
  // The signing certificate of the metadata: what the server trusts for the set of that article number (a SAML or
  // WS-Federation set; the text asking for one otherwise), and the approval of a new one, asked first with its
  // subject and SHA-256 thumbprint.
  QString TexteConfianceMetadata(uint32_t AArticle) const;
  void ApprouverCertificatMetadata(uint32_t AArticle, const IPtr<ICertificat>& ACertificat);
  // The selected row's set: its trust shown, its approval offered. The server is asked once per set chosen (a
  // refresh shows what was read), again only with ARelire (after a change of the page).
  void AfficherConfianceMetadata(bool ARelire = false);
  // A click's action that opens a window: run from the event loop once the click is handled, and never while the
  // page's own remote call waits (a click answered inside that wait's loop), so that no window runs its loop
  // inside the wait.
  void ExecuterHorsAttente(const std::function<void()>& AAction);
  void btnApprouverCertificatMetadataClick();

  // The columns of the assignments list after the first: the protocols that accept something, then daAucune.
  const QList<TypeDelegationAuthentification>& ColonnesProtocoles() const { return FColonnesProtocoles; }
  const QList<TypeAffDelegationParEspace>& Affectations() const { return FAffectations; }
  const TTableAffParametreDelegation& Table() const { return FTable; }
  TGestionASDelegationsAuthentification* Modele() const { return FModele; }
  QString TexteLigneAffectation(int32_t ALigne) const;

  // Shown, in place of the two groups, while the server does not offer the delegation service.
  TQzLabel* LabelServiceNonPropose = nullptr;
  TQzCustomGroupBox* grpDelegations = nullptr;
  TQzLabel* LabelExplication = nullptr;
  TListeSelec* ListeParametresDelegations = nullptr;
  TQzLabel* LabelModeLoginEspaces = nullptr;
  TListeSelec* ListeAffectations = nullptr;
  TQzCustomGroupBox* grpCertificat = nullptr;
  TQzFlatBoutonImage* btnAideCertificat = nullptr;
  TQzLabel* LabelObjetCertificat = nullptr;
  TQzEdit* EditObjetCertificat = nullptr;
  TQzButton* btnGestionCertificat = nullptr;
  TQzButton* btnImporterCertificat = nullptr;
  TQzSkinPanel* pnlConteneurBoutonCertificat = nullptr;
  TQzSkinPanel* pnlSignatureMetadata = nullptr;
  TQzLabel* LabelConfianceMetadata = nullptr;
  TQzButton* btnApprouverCertificatMetadata = nullptr;

  // The window and its answers are injectable: a test replaces them.
  std::function<bool(const IPtr<IFournisseurInformationDelegation>&, const QString& ATitre)> ExecuterFiche;
  std::function<IPtr<ICertificat>()> ChoisirCertificat;
  // The file of the metadata's signing certificate (PEM or DER); empty: none chosen.
  std::function<QString()> ChoisirFichierCertificatMetadata;

 protected:
  // The base of the direct-login address handed to a settings window.
  virtual QString GetUrlLoginDirect() { return {}; }
  // Run before the assignments are sent.
  virtual void AvantEnvoiAffectations() {}
  virtual QString GetTitrePremiereColonne() {
    return FrameAS_DelegationAuthentification_RS_ModeDeConnexion.Texte();
  }
  virtual QString GetNomModeDeLogin(TypeModeDeLogin AMode) = 0;
  virtual QString GetNomEspace(TypeOrdinalEspace AEspace) = 0;
  // Builds the rows and columns; the constructor of the family's frame calls it once the names can be asked.
  void Construire();

 private:
  class TAbonne;
  // A click's action: what it raises is shown to the user.
  void ExecuterAction(const std::function<void()>& AAction);
  class TContenuParametres;
  class TContenuAffectations;
  void EnvoyerAffectations();
  // Runs the provider's window; true when validated (the server's certificate is cleared when the window
  // dropped it). Raises, in French, when the provider gives no window.
  bool ExecuterFicheParametres(const IPtr<IFournisseurInformationDelegation>& AFournisseur, const QString& ATitre);
  QString Confirmation(const QString& ATexte) const;
  // The article of the selected set row, 0 when none is selected.
  uint32_t ArticleSelectionne() const;

  TGestionServeurAdministre* FServeur;
  TGestionASDelegationsAuthentification* FModele = nullptr;
  IPtr<IAttente> FAttente;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IGestionCacheImages> FCacheImages;
  QList<TypeModeDeLogin> FModesDeLogin;
  QList<TypeOrdinalEspace> FEspaces;
  QString FPreface;
  TTableAffParametreDelegation FTable;
  QList<TypeAffParametreDelegation> FLignes;
  QList<TypeAffDelegationParEspace> FAffectations;
  QList<TypeDelegationAuthentification> FColonnesProtocoles;
  IPtr<IActualisable> FAbonne;
  // The trust last read for the chosen set, and which set it was read for.
  std::optional<TGUID> FIdConfianceLue;
  QString FTexteConfianceLue;
  // The page's remote calls under way: their waits run the event loop, where no window may open.
  int FAppelsEnCours = 0;
  TContenuParametres* FContenuParametres = nullptr;
  TContenuAffectations* FContenuAffectations = nullptr;
  IPtr<IContainerListeSelec> FHote;
};

class TFrameDelegationAuthentificationBvk : public TFrameASDelegationAuthentification {
 public:
  TFrameDelegationAuthentificationBvk(QWidget* AProprietaire, TGestionServeurAdministre* AServeur,
                                      const IPtr<IAttente>& AAttente, const IPtr<IMonsieurFiche>& AMonsieurFiche,
                                      const IPtr<IGestionCacheImages>& ACacheImages,
                                      const QList<TypeModeDeLogin>& AModesDeLogin,
                                      const QList<TypeOrdinalEspace>& AEspaces, const QString& APreface,
                                      const QString& AExplication);

 protected:
  // Raises "Mode de login inconnu" outside the three modes.
  QString GetNomModeDeLogin(TypeModeDeLogin AMode) override;
  QString GetNomEspace(TypeOrdinalEspace) override { return {}; }
};

class TInstanciateurFrameASDelegationAuthentificationBravik : public TInstanciateurFrameAS {
  ORQ_CLASSE(TInstanciateurFrameASDelegationAuthentificationBravik, TInstanciateurFrameAS)

 public:
  TInstanciateurFrameASDelegationAuthentificationBravik(TGestionServeurAdministre* AServeur,
                                                        const IPtr<IAttente>& AAttente,
                                                        const IPtr<IMonsieurFiche>& AMonsieurFiche,
                                                        const IPtr<IGestionCacheImages>& ACacheImages,
                                                        const QList<TypeModeDeLogin>& AModesDeLogin,
                                                        const QString& APreface, const QString& AExplication);
  QWidget* CreerFrame(QWidget* AOwner) override;

 private:
  TGestionServeurAdministre* FServeur;
  IPtr<IAttente> FAttente;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IGestionCacheImages> FCacheImages;
  QList<TypeModeDeLogin> FModesDeLogin;
  QString FPreface;
  QString FExplication;
};
