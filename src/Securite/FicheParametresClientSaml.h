#pragma once
// The window in which the administrator edits one SAML set of a server: its name, the address of the identity
// provider's metadata, which the server checks (the answer comes later as a notification, matched to the check by
// its call identifier), the provider's login address, the service address under which the provider reaches the
// server, the direct-login options, the claim that identifies a user and the download of the server's federation
// metadata. The set can be validated only once the server has read the provider's metadata. Addresses are read as
// URLs (http or https with a host), never by their first letters.

#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Objets/ProduitTalmeo.h"
#include "Securite/ImplFournisseurInformationsSaml.h"
#include "Securite/ServicesASDelegationsAuthentification.h"

#include <QBasicTimer>
#include <QPointer>
#include <array>

class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzGaugeInfinie;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;
struct IMonsieurFiche;

ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_ParametresIdentification, "Paramètres d'identification des utilisateurs")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_HintParametresIdentification,
          "Il est nécessaire de rapprocher les informations fournies par le serveur Saml (Claims ou revendications) "
          "des informations connues dans la base de données (identifiant unique) pour pouvoir identifier "
          "l'utilisateur connecté.")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_UrlServeurSaml, "Url du serveur Saml")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_UrlPublique_S, "URL de %0:s pour le serveur Saml :")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_UrlLogin, "URL d'authentification :")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_ErreurContact, "Impossible de contacter le serveur Saml")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_SaisirUrl,
          "Saisissez l'URL des métadonnées du serveur Saml, puis quittez le champ : le serveur les lit. « Valider » "
          "et « Paramètres d'identification des utilisateurs » s'ouvrent une fois le serveur Saml contacté.")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_UrlNonLue,
          "Le serveur n'a pas encore lu les métadonnées de cette URL : cliquez dans le champ puis quittez-le pour "
          "qu'il les lise. « Valider » et « Paramètres d'identification des utilisateurs » s'ouvrent une fois le "
          "serveur Saml contacté.")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_Reessayer,
          "Vérifiez l'URL des métadonnées, puis quittez le champ pour que le serveur les lise à nouveau.")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_LoginDirect_S,
          "Autoriser l'authentification par le %0:s, sans interroger le serveur Saml")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_ToutLeTemps, "Tout le temps")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_PasDeReponse, "Uniquement lorsque le serveur Saml ne répond pas")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_TelechargerMetadata,
          "Téléchargez la configuration pour la communiquer au serveur Saml.")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_NomDelegation, "Nom de la délégation :")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_Valider, "&Valider")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_Annuler, "&Annuler")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_ErreurFormat, "L'URL saisie n'est pas valide")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_URLCommencerparHttps,
          "Elle doit impérativement commencer par \"https://\" ou \"http://\"")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_UrlServiceIncoherent,
          "L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être utilisé.\r\n\r\n"
          "Souhaitez-vous continuer?")
ORQ_TEXTE(FrameAS_ParametresClientSaml_RS_MetaDataNonDisponible,
          "Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
          "moins un mode de connexion.")
ORQ_TEXTE(FrameAS_ConfigClientSaml_RS_IdentifiantUnique, "Identifiant unique")
ORQ_TEXTE(FrameAS_ConfigClientSaml_RS_NePasLire, "Ne pas lire cet attribut")
ORQ_TEXTE(FrameAS_ConfigClientSaml_RS_ChoixRevendication_S, "Choix de la revendication pour l'attribut : %0:s")
ORQ_TEXTE(FicheAS_ConfigClientSaml_RS_Titre, "Identification des utilisateurs")
ORQ_TEXTE(FicheAS_ConfigClientSaml_RS_Valider, "Valider")
ORQ_TEXTE(FicheAS_ConfigClientSaml_RS_Annuler, "Annuler")

// The help sheets of the window, by the product of the server.
enum TypeContexteAide { CA_LoginDirect, CA_UrlServeurIdp, CA_UrlPublique, CA_TelechargerMetadata };
using TypeAidesParametresSaml = std::array<QString, 4>;
TypeAidesParametresSaml AidesParametresSaml(TypeProduitTalmeo AProduit);

// The claim that identifies a user, chosen among those the identity provider announces.
class TFrameASConfigClientSaml : public TQzSkinFrame {
 public:
  explicit TFrameASConfigClientSaml(QWidget* AProprietaire);

  // Shows the claim of that URI (exact comparison), "Ne pas lire cet attribut" when none matches.
  void Remplir(const TypeListeClaims& AClaims, const QString& AUriCourante);
  // The chosen claim's URI, empty for none.
  QString UriChoisie() const;
  void BtnParcourirClick();

  // The chooser: the labels and hints offered, the default row; the chosen row, or a negative number. A test
  // replaces it.
  std::function<int32_t(const QString& ATitre, const QStringList& ALabels, const QStringList& AHints, int32_t ADefaut)>
      Choisir;

  TQzLabel* lblIdentifiantUnique = nullptr;
  TQzEdit* edtClaimIdentifiantUnique = nullptr;
  TQzButton* BtnParcourirIdentifiant = nullptr;

 private:
  void Afficher(int32_t AIndice);

  // Entry 0 stands for no attribute.
  QStringList FUris;
  QStringList FDescriptions;
};

// "Identification des utilisateurs" around the claim frame; its validation always succeeds.
class TFicheAS_ConfigClientSaml : public TFicheModaleSkin {
 public:
  explicit TFicheAS_ConfigClientSaml(QWidget* AProprietaire);
  // The dialog takes the frame's size plus its buttons.
  void HebergerFrame(TQzSkinFrame* AFrame);

  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* btnValider = nullptr;
  TQzButton* btnAnnuler = nullptr;
};

class TFrameParametresClientSaml : public TFicheModaleSkin, public IFrameASParametresDelegation {
 public:
  // AInvocateur: the server's invoker of the check's answers (none: no answer ever arrives).
  TFrameParametresClientSaml(QWidget* AProprietaire, const IPtr<IMonsieurFiche>& AMonsieurFiche,
                             const IPtr<IFournisseurInformationDelegation>& AFournisseur,
                             const IPtr<IInvocateurMultipleInterface>& AInvocateur, const QString& ANomApplication,
                             const TypeAidesParametresSaml& AAides);
  ~TFrameParametresClientSaml() override;

  void Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat, const QString& AUrlLoginDirect) override;
  bool Executer() override;
  bool CertificatAbandonne() override { return !FCertificat; }

  TypeStatutContactServeur Statut() const { return FStatut; }
  // The record of the stored one with the flags and metadata address of the controls.
  TypeParametresSaml LireControles() const;
  // The exit of the metadata address: a new check each time (new call identifier), whether the text changed or not.
  void EditUrlServeurSamlExit();
  // The answers, as the subscriber of the current check passes them on.
  void SurErreurVerification(TypeStatutContactServeur AStatut, const QString& AMessage);
  void SurReussiteVerification(const QString& AUrlLogin, const TypeListeClaims& AClaims,
                               TypeStatutContactServeur AStatut);
  // OK's checks: false keeps the window open.
  bool PeutFermerAvecOk();
  void btnParametresIdentificationClick();
  void BtnTelechargerMetadataClick();
  void BtnAideClick(TypeContexteAide AContexte);
  // The subscriber of the current check, none when no check is followed.
  const INotifASIntegrationSaml* AbonneCourant() const { return FAbonne.get(); }

  // Injectable for the tests: the claim dialog's run (true on OK) and the save-file chooser (empty: cancelled).
  std::function<bool(TFicheAS_ConfigClientSaml*, TFrameASConfigClientSaml*)> ExecuterIdentification;
  std::function<QString()> ChoisirFichierMetadata;

  TQzSkinPanel* PanelEntete = nullptr;
  TQzLabel* LabelNomDelegation = nullptr;
  TQzEdit* EditNomDelegation = nullptr;
  TQzButton* btnParametresIdentification = nullptr;
  TQzSkinPanel* pnlUrlServeurSaml = nullptr;
  TQzLabel* lblTitreUrlServeurSaml = nullptr;
  TQzFlatBoutonImage* BtnAideUrlServeurSaml = nullptr;
  TQzEdit* EditUrlServeurSaml = nullptr;
  TQzSkinPanel* pnlUrlLogin = nullptr;
  TQzLabel* lblUrlLogin = nullptr;
  TQzEdit* edtUrlLogin = nullptr;
  TQzGaugeInfinie* gaugeContactServeur = nullptr;
  TQzLabel* lblErreurContactServeur = nullptr;
  // What to do while the server has not read the provider's metadata (none checked yet, or a failed check).
  TQzLabel* lblEtatContact = nullptr;
  TQzSkinPanel* pnlUrlPublique = nullptr;
  TQzLabel* lblTitrelUrlPublique = nullptr;
  TQzFlatBoutonImage* BtnAideUrlPublique = nullptr;
  TQzEdit* EditUrlService = nullptr;
  TQzSkinPanel* pnlTelechargerMetadata = nullptr;
  TQzLabel* lblTelechargerMetadata = nullptr;
  TQzButton* BtnTelechargerMetadata = nullptr;
  TQzFlatBoutonImage* BtnAideTelechargerMetadata = nullptr;
  TQzSkinPanel* pnlUrlDirect = nullptr;
  TQzCheckBox* chkLoginDirect = nullptr;
  TQzFlatBoutonImage* BtnAideLoginDirect = nullptr;
  TQzRadioButton* rbToutLeTemps = nullptr;
  TQzRadioButton* rbPasDeReponse = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnCancel = nullptr;

 protected:
  // While a check runs: the application's idle services, which bring the server's answer, run in the modal loop
  // too.
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  class TAbonne;
  void Construire();
  void Desabonner();
  void AfficherDrapeaux(const TypeParametresSaml& AParametres);
  // Shows and enables by status, then lays the panels out and fits the window to them.
  void AfficherSelonStatut();

  IPtr<IFournisseurInformationSamlEdition> FFournisseur;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IInvocateurMultipleInterface> FInvocateur;
  IPtr<INotifASIntegrationSaml> FAbonne;
  IPtr<INotifASIntegrationSaml> FAbonneTermine;
  QString FNomApplication;
  TypeAidesParametresSaml FAides;
  TypeParametresSaml FParametres;
  IPtr<ICertificat> FCertificat;
  TypeStatutContactServeur FStatut = scs_Inconnu;
  QBasicTimer FSuiviReponse;
};

// Makes the SAML settings window of a provider, on the server's invoker of the check's answers.
class TFournisseurFrameParametresDelegationSamlBvk : public TObjetInterfacable,
                                                     public IFournisseurFrameConfigurationDelegation {
  ORQ_INTERFACES(TFournisseurFrameParametresDelegationSamlBvk, TObjetInterfacable,
                 IFournisseurFrameConfigurationDelegation)

 public:
  TFournisseurFrameParametresDelegationSamlBvk(TGestionServeurAdministreSignale* AServeur,
                                               const IPtr<IMonsieurFiche>& AMonsieurFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur), FMonsieurFiche(AMonsieurFiche) {}
  QWidget* CreerFrame(const IPtr<IFournisseurInformationDelegation>& AFournisseur, QWidget* AProprietaire) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  IPtr<IMonsieurFiche> FMonsieurFiche;
};
