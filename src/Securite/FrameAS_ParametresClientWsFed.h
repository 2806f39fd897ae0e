#pragma once
// The window in which the administrator edits one WS-Federation set of a server: its name, the address of the
// identity provider's federation metadata (checked by the server, which answers by notification), the login
// address that check found, the service's public address, the product's own direct authentication, the download
// of the service's federation metadata, the forced entity identifier, and the users' identification through its
// dialog. Only a successful check of the metadata address lets the settings be validated; on OK the settings go
// back into the set's provider and the page has the model send them.

#include "Dialogues/FicheModaleSkin.h"
#include "Objets/ProduitTalmeo.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "Securite/ImplFournisseurInformationsWsFed.h"
#include "Securite/ServicesASDelegationsAuthentification.h"

#include <QPointer>
#include <array>
#include <functional>

class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzGaugeInfinie;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;
class TFicheAS_ConfigClientWsFed;
struct IMonsieurFiche;

ORQ_TEXTE(Glossaire_CP_DelegationAuthentification_RS_WsFed_ParametresIdentification,
          "Paramètres d'identification des utilisateurs")
ORQ_TEXTE(Glossaire_CP_DelegationAuthentification_RS_WsFed_Hint_IdentificationUtilisateurs,
          "Il est nécessaire de rapprocher les informations fournies par le serveur Ws-Federation (Claims ou "
          "revendications) des informations connues dans la base de données (identifiant unique, nom, ...) pour "
          "pouvoir identifier l'utilisateur connecté.")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_UrlServeur, "Url du serveur Ws-Federation")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_UrlPublique_S, "URL de %0:s pour le serveur Ws-Federation :")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_UrlLogin, "URL d'authentification :")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_ErreurContact, "Impossible de contacter le serveur Ws-Federation")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_ToutLeTemps, "Tout le temps")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_PasDeReponse, "Uniquement lorsque le serveur Ws-Federation ne répond pas")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_TelechargerMetadata,
          "Téléchargez la configuration pour la communiquer au serveur Ws-Federation.")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_Telecharger, "Télécharger")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_NomDelegation, "Nom de la délégation :")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_LoginDirectHttp_S,
          "Autoriser l'authentification directe par %s (sans interroger le serveur Ws-Federation) à l'URL :")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_LoginDirect_S,
          "Autoriser l'authentification par le %0:s, sans interroger le serveur Ws-Federation")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_EntityIdForce,
          "Forcer l'utilisation d'un identifiant unique dédié pour les échanges avec le fournisseur d'identité.")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_UrlInvalide, "L'URL saisie n'est pas valide")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_URLCommencerparHttps,
          "Elle doit impérativement commencer par \"https://\" ou \"http://\"")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_TelechargementImpossible,
          "Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour au "
          "moins un mode de connexion.")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_UrlServiceModifiee,
          "L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être utilisé.\r\n\r\n"
          "Souhaitez-vous continuer?")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_Valider, "&Valider")
ORQ_TEXTE(FrameAS_ParametresClientWsFed_RS_Annuler, "&Annuler")
ORQ_TEXTE(FournisseurFrameWsFed_RS_GroupeProfesseurs, "Enseignants")
ORQ_TEXTE(FournisseurFrameWsFed_RS_GroupeEleves, "Élèves")
ORQ_TEXTE(FournisseurFrameWsFed_RS_GroupeParents, "Parents")
ORQ_TEXTE(FournisseurFrameWsFed_RS_GroupeEntreprises, "Entreprise (Maîtres de stage)")
ORQ_TEXTE(FournisseurFrameWsFed_RS_GroupeInspecteurs, "Académie (Inspecteurs pédagogiques)")
ORQ_TEXTE(FournisseurFrameWsFed_RS_GroupeVieScolaire, "Vie Scolaire ou Direction (Personnels)")

// The help buttons in their order.
enum TypeBoutonAideWsFed : uint8_t { baLoginDirect, baUrlServeurWsFed, baUrlPublique, baTelechargerMetadata };
using TypeFichesAideWsFed = std::array<QString, 4>;
// The help sheets of the product: two of them are the timetable's or the grades product's; another product
// gets none for those two.
TypeFichesAideWsFed FichesAideWsFed(TypeProduitTalmeo AProduit);

class TFrameParametresClientWsFed : public TFicheModaleSkin, public IFrameASParametresDelegation {
 public:
  // The subscriber of one metadata check: only the answer to its own call reaches the window.
  class TAbonne : public TObjetInterfacable, public INotifASIntegrationWsFed {
    ORQ_INTERFACES(TAbonne, TObjetInterfacable, INotifASIntegrationWsFed)

   public:
    TAbonne(const TGUID& AIdAppel, TFrameParametresClientWsFed* AFenetre);
    void SurErreurVerificationMetadata(const TGUID& AIdAppel, const QString& AMessage,
                                       TypeStatutContactServeur AStatut) override;
    void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed& AParam,
                                         TypeStatutContactServeur AStatut) override;
    const TGUID& IdAppel() const { return FIdAppel; }

   private:
    TGUID FIdAppel;
    QPointer<TFrameParametresClientWsFed> FFenetre;
  };

  TFrameParametresClientWsFed(QWidget* AProprietaire, TGestionServeurAdministreSignale* AServeur,
                              const IPtr<IMonsieurFiche>& AMonsieurFiche,
                              const IPtr<IFournisseurInformationDelegation>& AFournisseur,
                              const QList<TypeProfilUtilisateur>& AProfils, const QStringList& ALibellesProfils,
                              bool AModeServeurHttp, const TypeFichesAideWsFed& AFichesAide);
  ~TFrameParametresClientWsFed() override;

  void Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat, const QString& AUrlLoginDirect) override;
  bool Executer() override;
  bool CertificatAbandonne() override { return !FCertificat; }

  // The settings of the controls, from the current ones.
  TypeParametresWsFed LireControles() const;
  TypeStatutContactServeur Statut() const { return FStatut; }
  // The subscriber of the pending check; none while no check is pending.
  const IPtr<TAbonne>& Abonne() const { return FAbonne; }
  // Leaving the metadata address: refused with a message when it is no web address, else checked by the server.
  void VerifierUrlMetadata();
  void btnParametresIdentificationClick();
  void TelechargerMetadata();
  // OK's checks: false keeps the window open.
  bool PeutFermerAvecOk();

  // Replaced by the tests: the file to save the metadata to (false: cancelled), and the identification dialog's
  // run (the modal result).
  std::function<bool(QString& AFichier)> ChoixFichierMetadata;
  std::function<int32_t(TFicheAS_ConfigClientWsFed* AFiche)> ExecuterIdentification;

  TQzSkinPanel* PanelEntete = nullptr;
  TQzLabel* LabelNomDelegation = nullptr;
  TQzEdit* EditNomDelegation = nullptr;
  TQzButton* btnParametresIdentification = nullptr;
  TQzSkinPanel* pnlUrlServeurWsFed = nullptr;
  TQzLabel* lblTitreUrlServeurWsFed = nullptr;
  TQzEdit* EditUrlServeurWsFed = nullptr;
  TQzGaugeInfinie* gaugeContactServeur = nullptr;
  TQzLabel* lblErreurContactServeur = nullptr;
  TQzSkinPanel* pnlUrlLogin = nullptr;
  TQzLabel* lblUrlLogin = nullptr;
  TQzEdit* edtUrlLogin = nullptr;
  TQzSkinPanel* pnlUrlPublique = nullptr;
  TQzLabel* lblTitrelUrlPublique = nullptr;
  TQzEdit* EditUrlService = nullptr;
  TQzSkinPanel* pnlUrlDirect = nullptr;
  TQzCheckBox* chkLoginDirect = nullptr;
  TQzRadioButton* rbToutLeTemps = nullptr;
  TQzRadioButton* rbPasDeReponse = nullptr;
  TQzEdit* EditLoginDirect = nullptr;
  TQzSkinPanel* pnlTelechargerMetadata = nullptr;
  TQzLabel* lblTelechargerMetadata = nullptr;
  TQzButton* BtnTelechargerMetadata = nullptr;
  TQzSkinPanel* pnlEntityIdForce = nullptr;
  TQzCheckBox* chkEntityIdForce = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnCancel = nullptr;
  // In the order of TypeBoutonAideWsFed.
  std::array<TQzFlatBoutonImage*, 4> BoutonsAide{};

 private:
  friend class TAbonne;
  void Construire();
  void AfficherParametres(const TypeParametresWsFed& AParametres);
  void RemplirUrlService();
  void AfficherStatut();
  void Disposer();
  void RetirerAbonne();
  void SurErreurVerification(const QString& AMessage, TypeStatutContactServeur AStatut);
  void SurReussiteVerification(const TypeParamAuthWsFed& AParam, TypeStatutContactServeur AStatut);

  TGestionServeurAdministreSignale* FServeur;
  IPtr<IMonsieurFiche> FMonsieurFiche;
  IPtr<IFournisseurInformationWsFedEdition> FFournisseur;
  QList<TypeProfilUtilisateur> FProfils;
  QStringList FLibellesProfils;
  bool FModeServeurHttp;
  TypeFichesAideWsFed FFichesAide;
  QString FNomApplication;
  IPtr<IInvocateurMultiple<INotifASIntegrationWsFed>> FInvocateur;
  IPtr<TAbonne> FAbonne;
  TypeParametresWsFed FParametres;
  IPtr<ICertificat> FCertificat;
  TypeStatutContactServeur FStatut = scs_Inconnu;
  QString FUrlLoginDirect;
};

// Makes the WS-Federation settings window of a provider.
class TFournisseurFrameParametresDelegationWsFed_ : public TObjetInterfacable,
                                                    public IFournisseurFrameConfigurationDelegation {
  ORQ_INTERFACES(TFournisseurFrameParametresDelegationWsFed_, TObjetInterfacable,
                 IFournisseurFrameConfigurationDelegation)

 public:
  TFournisseurFrameParametresDelegationWsFed_(TGestionServeurAdministreSignale* AServeur,
                                              const IPtr<IMonsieurFiche>& AMonsieurFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur), FMonsieurFiche(AMonsieurFiche) {}

 protected:
  TGestionServeurAdministreSignale* FServeur;
  IPtr<IMonsieurFiche> FMonsieurFiche;
};

// The family's: six profiles with their labels, the help sheets of the product.
class TFournisseurFrameParametresDelegationWsFedBvk : public TFournisseurFrameParametresDelegationWsFed_ {
  ORQ_CLASSE(TFournisseurFrameParametresDelegationWsFedBvk, TFournisseurFrameParametresDelegationWsFed_)

 public:
  using TFournisseurFrameParametresDelegationWsFed_::TFournisseurFrameParametresDelegationWsFed_;
  QWidget* CreerFrame(const IPtr<IFournisseurInformationDelegation>& AFournisseur, QWidget* AProprietaire) override;

  static QList<TypeProfilUtilisateur> Profils();
  static QStringList LibellesProfils();
};
