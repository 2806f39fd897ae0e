#pragma once
// The window in which the administrator edits one CAS set of a server: its name, the service address under which
// users reach the server, the CAS server's addresses (one base, or separate login and validation addresses), the
// product's own direct authentication, and the users' identification through its dialog. It also offers the
// workspace configuration models ("Mon ENT") that the provider has: a model chosen fills the settings with the
// model's values, and a notice with a button to apply them again shows while the settings differ from the model.
// On OK the settings go back into the set's provider; the page then has the model send them. The addresses are
// checked on leaving their edit: a web address is read as a URL (http or https with a host), never by its first
// letters.

#include "Dialogues/FicheModaleSkin.h"
#include "Objets/ProduitTalmeo.h"
#include "Securite/ImplFournisseurInformationsCas.h"

class TQzButton;
class TQzCheckBox;
class TQzComboBox;
class TQzCustomGroupBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;
struct IMonsieurFiche;

ORQ_TEXTE(FrameAS_ParametresClientCas_RS_NomDelegation, "Nom de la délégation :")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_ToutLeTemps, "Tout le temps")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_PasDeReponse, "Uniquement lorsque le serveur CAS ne répond pas")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_Valider, "&Valider")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_Annuler, "&Annuler")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_ConfigurationManuelle, "Configuration manuelle")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_UrlInvalide, "L'URL saisie n'est pas valide")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_DoitCommencerParHttp,
          "Elle doit impérativement commencer par \"https://\" ou \"http://\"")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_DoitCommencerEtFinir_S,
          "Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par %s")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_FinLogin, "\"/login\"")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_FinValidation, "\"/samlValidate\" ou \"/serviceValidate\" ou \"/proxyValidate\"")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_NouvelleConfiguration_S,
          "Le choix d'une nouvelle configuration va supprimer les paramètres renseignés. \r\nConfirmez-vous "
          "l'application de la configuration \"%s\"")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_UrlServiceModifiee,
          "L'url de service a été modifiée. Le certificat actuellement sélectionné ne pourra pas être utilisé.\r\n\r\n"
          "Souhaitez-vous continuer?")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_DelegationIncomplete, "Délégation incomplète")
ORQ_TEXTE(FrameAS_ParametresClientCas_RS_ChampObligatoire,
          "Une délégation CAS a besoin d'un nom, de l'adresse de son serveur CAS et de l'adresse de service : "
          "renseignez le champ resté vide.")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_ParametresIdentification, "Paramètres d'identification des utilisateurs")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_HintParametresIdentification,
          "Paramétrage de l'identification des utilisateurs selon les modalités définies par votre ENT")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_UrlServeurCas, "URL du serveur CAS")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_UrlService_S, "URL de %0:s pour le serveur CAS")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_LienAuthentification, "Lien d'authentification :")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_LienValidation, "Lien de validation :")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_UrlAuthentification, "URL d'authentification :")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_UrlValidation, "URL de validation :")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_LienComplet, "Lien complet :")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_ConfigStd, "Configuration standard")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_HintConfigStd,
          "La racine de l'URL est la même pour l'authentification et la validation")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_ConfigPerso, "Configuration personnalisée")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_HintConfigPerso,
          "Les URL d'authentification et de validation sont différentes (par exemple Toutatice, ...)")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_LoginDirect_S,
          "Autoriser l'authentification par le serveur %0:s, sans interroger le serveur CAS")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_HintMettreAJourModeles, "Actualiser la liste des ENT disponibles")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_MonEnt, "Mon ENT :")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_Documentation, "Voir la documentation fournie par l'ENT")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_AppliquerModele, "Appliquer les valeurs définies pour l'ENT")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_AlerteParametres,
          "ATTENTION, les paramètres définis ne sont pas conformes aux valeurs définies par défaut pour l'ENT choisi")
ORQ_TEXTE(FrameParametresClientCasBvk_RS_DoubleAuthentification,
          "ATTENTION, le client lourd n'est pas en mesure de réaliser une double authentification lors de la "
          "première connexion d'un utilisateur.\r\nPour se connecter sur le client lourd, un utilisateur devra "
          "s'être connecté au moins une fois sur le client légér auparavant.")

// A web address: http or https, with a host.
bool EstUrlWeb(const QString& AUrl);
// The checks on leaving the CAS address edits: true when accepted.
bool UrlServeurCasAcceptee(const QString& AUrl);
bool UrlLoginCasAcceptee(const QString& AUrl);
bool UrlValidationCasAcceptee(const QString& AUrl);
// OK's check of a service address edit of a settings window (nothing to check when read-only or empty): an address
// that is not a web one shows AMessageUrl under ATitreUrl and refuses; one that the certificate cannot serve asks
// AQuestion, where No puts AUrlPrecedente back and refuses, Yes drops the certificate and accepts.
// The help sheet of direct authentication for the server's product; empty for a product that has none.
QString FicheAideLoginDirectCas(TypeProduitTalmeo AProduit);
bool AdresseDeServiceAcceptee(TQzEdit* AEdit, const QString& AUrlPrecedente, IPtr<ICertificat>& ACertificat,
                              const QString& AMessageUrl, const QString& ATitreUrl, const QString& AQuestion);

class TFrameParametresClientCas : public TFicheModaleSkin, public IFrameASParametresDelegation {
 public:
  TFrameParametresClientCas(QWidget* AProprietaire, const IPtr<IMonsieurFiche>& AMonsieurFiche,
                            const IPtr<IFournisseurInformationDelegation>& AFournisseur);

  void Initialiser(const QString& ATitre, const IPtr<ICertificat>& ACertificat, const QString& AUrlLoginDirect) override;
  bool Executer() override;
  bool CertificatAbandonne() override { return !FCertificat; }

  // The settings of the controls, from the kept ones; the name and service address are not read here.
  TypeParametresCas LireControles();
  // The exit of an address edit: false, with the message shown and the text kept, when refused.
  bool VerifierSortieUrl(TQzEdit* AEdit);
  // OK's checks: false keeps the window open (a wrong service address, or a certificate kept on No).
  bool PeutFermerAvecOk();
  void btnParametresIdentificationClick();
  // The model number of the entry chosen in cbModelesENT; 0 when none is.
  uint32_t NumeroModeleChoisi() const;

  TQzSkinPanel* PanelEntete = nullptr;
  TQzLabel* LabelNomDelegation = nullptr;
  TQzEdit* EditNomDelegation = nullptr;
  TQzButton* btnParametresIdentification = nullptr;
  TQzSkinPanel* pnlSelectModel = nullptr;
  TQzLabel* LabelDescription = nullptr;
  TQzLabel* LabelDocumentation = nullptr;
  TQzSkinPanel* pnlSelection = nullptr;
  TQzLabel* LabelSelectModel = nullptr;
  TQzComboBox* cbModelesENT = nullptr;
  TQzFlatBoutonImage* btnMettreAJourModeles = nullptr;
  TQzLabel* LabelDoubleAuthentification = nullptr;
  TQzCustomGroupBox* grpURLCas = nullptr;
  TQzRadioButton* rbConfigStd = nullptr;
  TQzRadioButton* rbConfigPerso = nullptr;
  TQzSkinPanel* pnlAlertParametresPersonalise = nullptr;
  TQzLabel* LabelAlertParametres = nullptr;
  TQzButton* btnAppliquerModele = nullptr;
  TQzEdit* EditUrlServeurCas = nullptr;
  TQzSkinPanel* GridConfigStd = nullptr;
  TQzEdit* EditUrlAuthServeurCas = nullptr;
  TQzEdit* EditUrlValidServeurCas = nullptr;
  TQzSkinPanel* GridConfigPerso = nullptr;
  TQzEdit* EditUrlLoginCas = nullptr;
  TQzEdit* EditUrlValidationCas = nullptr;
  TQzEdit* EditUrlLoginCasComplet = nullptr;
  TQzEdit* EditUrlValidationCasComplet = nullptr;
  TQzLabel* LabelUrlService = nullptr;
  TQzEdit* EditUrlService = nullptr;
  TQzCheckBox* chkLoginDirect = nullptr;
  TQzFlatBoutonImage* BtnAideLoginDirect = nullptr;
  TQzRadioButton* rbToutLeTemps = nullptr;
  TQzRadioButton* rbPasDeReponse = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnCancel = nullptr;

 protected:
  // The family's texts.
  virtual void DefinirTextes() {}
  virtual void AfficherDoubleAuthentification(TypeModePremiereConnexion AMode);
  // The help of direct authentication: nothing, and no button, in the base.
  virtual void AfficherAideLoginDirect() {}
  virtual bool AideLoginDirectVisible() const { return false; }
  // Builds the controls; the family's constructor calls it once its own fields are set.
  void Construire();

  IPtr<IFournisseurInformationCas> FFournisseur;
  IPtr<IMonsieurFiche> FMonsieurFiche;

 private:
  // AAvecModification: the change handling at the end, else the complete links only.
  void AfficherParametres(const TypeParametresCas& AParametres, const IPtr<ICertificat>& ACertificat,
                          bool AAvecModification);
  void CalculerLiensComplets(const TypeParametresCas& AParametres);
  void SurModification();
  void MettreAJourAffichage();
  void Agencer();
  void RemplirModeles();
  void SelectionnerModele(uint32_t ANumero);
  void AfficherDescriptionModele(uint32_t ANumero);
  void cbModelesENTChange();
  void AppliquerModele(uint32_t ANumero);
  void btnAppliquerModeleClick();

  TypeParametresCas FParametres;
  IPtr<ICertificat> FCertificat;
  TypeInfosModelesConfiguration FModeles;
  bool FEvenementsActifs = false;
  QString FUrlDocumentation;
  // Where the model chooser and the notice go when shown, the rows under them with their place when both band
  // heights are taken, and the window's height then.
  int32_t FHautZoneFacultative = 0;
  int32_t FHautSousZoneFacultative = 0;
  QList<QPair<QWidget*, int32_t>> FPlacesSousZone;
  int32_t FHauteurPleine = 0;
  // The addresses' rows of the group, with their place when the notice of a customised model is hidden.
  QList<QPair<QWidget*, int32_t>> FPlacesGroupe;
  int32_t FHauteurGroupe = 0;
};

class TFrameParametresClientCasBvk : public TFrameParametresClientCas {
 public:
  TFrameParametresClientCasBvk(QWidget* AProprietaire, TGestionServeurAdministreSignale* AServeur,
                               const IPtr<IMonsieurFiche>& AMonsieurFiche,
                               const IPtr<IFournisseurInformationDelegation>& AFournisseur);

 protected:
  void DefinirTextes() override;
  // Shown exactly for mpcDoubleAuth.
  void AfficherDoubleAuthentification(TypeModePremiereConnexion AMode) override;
  // The sheet of the server's product.
  void AfficherAideLoginDirect() override;
  bool AideLoginDirectVisible() const override { return true; }

 private:
  QString FNomProduit;
  TypeProduitTalmeo FProduit = ZKV_NONASSIGNE;
};

// Makes the CAS settings window of a provider.
class TFournisseurFrameParametresDelegationCasBvk : public TObjetInterfacable,
                                                    public IFournisseurFrameConfigurationDelegation {
  ORQ_INTERFACES(TFournisseurFrameParametresDelegationCasBvk, TObjetInterfacable,
                 IFournisseurFrameConfigurationDelegation)

 public:
  TFournisseurFrameParametresDelegationCasBvk(TGestionServeurAdministreSignale* AServeur,
                                              const IPtr<IMonsieurFiche>& AMonsieurFiche)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FServeur(AServeur), FMonsieurFiche(AMonsieurFiche) {}
  QWidget* CreerFrame(const IPtr<IFournisseurInformationDelegation>& AFournisseur, QWidget* AProprietaire) override;

 private:
  TGestionServeurAdministreSignale* FServeur;
  IPtr<IMonsieurFiche> FMonsieurFiche;
};
