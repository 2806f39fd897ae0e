#pragma once
// The OAuth2 part of an SMTP configuration: the grant (code or device), the application registration (a
// predefined one or the user's own), the endpoints, the scope and PKCE; tokens asked for, refreshed, or a test
// mail. Tokens obtained are written into the form's copy at once and reach the caller only on OK.
//
// The predefined registrations and the relay key come from the console's settings (the machine's registry key
// below), never from the program: without them no predefined registration is offered.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"

class QGroupBox;
class TCustomTraceur;
class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzLabel;
class TQzRadioButton;
class TQzSkinPanel;
class TSessionClientsHttp;

ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Titre, "Configuration OAuth")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Scenario, "Scénario OAuth")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_CodeGrant, "Application web ou application native (Code Authorization Grant)")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_DeviceGrant, "Périphérique à entrée limitée (Device Authorization Grant)")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Enregistrement, "Enregistrement de l'application")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_IdClient, "Identifiant :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_SecretClient, "Secret :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_VersAppTalmeo, "Revenir à l'application prédéfinie")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_VersAppPerso, "Utiliser votre application")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_AppTalmeo, "- Application prédéfinie enregistrée par Talmeo -")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_AppMinistere,
          "- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_PointTermAutorisation, "Point de terminaison d'autorisation :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_PointTermPeripherique, "Point de terminaison de périphérique :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_PointTermJeton, "Point de terminaison de jeton :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Etendue, "Autorisations demandées :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Pkce, "Utiliser PKCE pour une sécurité renforcée (recommandé)")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_EnSavoirPlus, "En savoir plus sur la configuration OAuth")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_DemanderJetons, "Demander des jetons OAuth")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_ActualiserJetons, "Actualiser les jetons OAuth")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_TestEMail, "Tester l'envoi d'e-mails")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Valider, "Valider")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Incomplete, "La configuration OAuth est incomplète.")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_JetonsObtenus, "Les jetons OAuth ont été obtenus avec succès.")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_JetonsActualises, "Les jetons OAuth ont été actualisés avec succès.")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_AvecJetons, "Il y a un jeton d'accès et un jeton d'actualisation OAuth.")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Expiration, "Expiration du jeton d'accès :")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_SansJeton, "Il n'y a pas de jeton OAuth pour l'instant")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Succes, "Succès")
ORQ_TEXTE(FicheConfigOAuthSmtp_RS_Explications,
          "L'obtention d'un jeton d'autorisation OAuth nécessite votre authentification auprès de votre service de "
          "messagerie.<br/>Par sécurité, cette authentification sera réalisée dans un navigateur externe à "
          "l'application.")

// The registry key (machine hive) of the OAuth settings, and its values, each the stored text of an obfuscated
// login or password.
inline constexpr char16_t CleRegistreOAuthSmtp[] = u"\\Software\\Talmeo\\OAuth SMTP";
inline constexpr char16_t ValeurIdClientTalmeo[] = u"IdClientTalmeo";
inline constexpr char16_t ValeurIdClientMinistere[] = u"IdClientMinistere";
inline constexpr char16_t ValeurSecretClientMinistere[] = u"SecretClientMinistere";
inline constexpr char16_t ValeurCleRelais[] = u"CleRelais";
// The browser relay's address, in clear (no secret), taken when the program's options give none.
inline constexpr char16_t ValeurUrlRelais[] = u"UrlRelais";
// Public hosts of the predefined registrations.
inline constexpr char16_t HoteConnexionMicrosoft[] = u"https://login.microsoftonline.com";
inline constexpr char16_t HoteSmtpMicrosoft365[] = u"smtp.office365.com";
inline constexpr char16_t EtendueSmtpMicrosoft365[] = u"https://outlook.office.com/SMTP.Send offline_access";
inline constexpr const char16_t* DomainesMinistere[] = {u"ac-paris.fr", u"education.gouv.fr"};

// The predefined client identifiers and secret, and the relay key, as the console's settings hold them.
struct TypeReglagesOAuthSmtp {
  TypeLoginOffusque IdClientTalmeo;
  TypeLoginOffusque IdClientMinistere;
  TypeMotDePasseOffusque SecretClientMinistere;
  TypeMotDePasseOffusque CleRelais;
  QString UrlRelais;

  // From the registry; a value missing or unreadable stays empty.
  static TypeReglagesOAuthSmtp Lire();
};

// The grants' predefined registrations for that server, login hint and keys held.
struct TypeEnregistrementsPredefinis {
  bool AvecCodeGrant = false;
  bool AvecDeviceGrant = false;
  TypeConfigOAuthSmtp CodeGrant;
  TypeConfigOAuthSmtp DeviceGrant;
  QString Libelle;
};
// Fills the registrations and clears, in AConfig, a client identifier that a predefined registration of another
// owner carries.
TypeEnregistrementsPredefinis EnregistrementsPredefinis(const TypeReglagesOAuthSmtp& AReglages,
                                                        const QString& ANomServeur, const QString& ALoginHint,
                                                        bool AShiftEtCtrl, TypeConfigOAuthSmtp& AConfig);

class TFicheConfigOAuthSmtp : public TFicheModaleSkin {
 public:
  TFicheConfigOAuthSmtp(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                        TSessionClientsHttp& ASessionHttp, const IPtr<IAttente>& AAttente,
                        const TypeParametresSmtp& AParametresSmtp, const QString& AUrlPasserelle, bool AChoixScenario,
                        TCustomTraceur* ATraceur, Qt::KeyboardModifiers AModificateurs,
                        const TypeReglagesOAuthSmtp& AReglages = TypeReglagesOAuthSmtp::Lire());

  // The controls read into the working configuration, as a copy.
  TypeConfigOAuthSmtp Resultat();
  const TypeConfigOAuthSmtp& Configuration() const { return FParametresSmtp.ConfigSmtp.ConfigOAuth; }
  bool AppPredefinieUtilisee() const { return FAppPredefinie; }
  TypeScenarioOAuth Scenario() const { return FScenario; }

  void DemanderJetons();
  void ActualiserJetons();
  void TesterEMail();
  void OuvrirEnSavoirPlus();
  // The documentation link of "En savoir plus sur la configuration OAuth".
  QString LienEnSavoirPlus() const;

  QGroupBox* gbScenario = nullptr;
  TQzRadioButton* rbCodeGrant = nullptr;
  TQzRadioButton* rbDeviceGrant = nullptr;
  QGroupBox* gbAppPerso = nullptr;
  TQzEdit* edIdClient = nullptr;
  TQzEdit* edSecretClient = nullptr;
  TQzButton* btnVersAppTalmeo = nullptr;
  QGroupBox* gbAppTalmeo = nullptr;
  TQzLabel* lbAppTalmeo = nullptr;
  TQzButton* btnVersAppPerso = nullptr;
  TQzSkinPanel* pnPointTermAutorisation = nullptr;
  TQzSkinPanel* pnPointTermPeripherique = nullptr;
  TQzSkinPanel* pnPointTermJeton = nullptr;
  TQzSkinPanel* pnEtendue = nullptr;
  TQzEdit* edPointTermAutorisation = nullptr;
  TQzEdit* edPointTermPeripherique = nullptr;
  TQzEdit* edPointTermJeton = nullptr;
  TQzEdit* edEtendue = nullptr;
  TQzCheckBox* cbPkce = nullptr;
  TQzLabel* lbInfoJetons = nullptr;
  TQzLabel* lbEnSavoirPlus = nullptr;
  TQzButton* btnDemanderJetons = nullptr;
  TQzButton* btnActualiserJetons = nullptr;
  TQzButton* btnTestEMail = nullptr;
  TQzButton* btnAnnuler = nullptr;
  TQzButton* btnValider = nullptr;

 protected:
  // A click on the token line lays the form out again.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void Charger(const TypeConfigOAuthSmtp& AConfig, bool AAvecScenario);
  void LireControles();
  void MettreAJourVisibilite();
  void MettreAJourInfoJetons();
  void ChangerScenario(TypeScenarioOAuth AScenario);
  const TypeConfigOAuthSmtp* Predefinie(TypeScenarioOAuth AScenario) const;

  IPtr<IInformationApplication> FInformationApplication;
  TSessionClientsHttp& FSessionHttp;
  IPtr<IAttente> FAttente;
  TypeParametresSmtp FParametresSmtp;
  QString FUrlPasserelle;
  bool FChoixScenario;
  TCustomTraceur* FTraceur;
  QString FLoginHint;
  TypeScenarioOAuth FScenario = soaCodeGrant;
  bool FAppPredefinie = false;
  TypeEnregistrementsPredefinis FPredefinis;
};

// The form shown modally; true on OK with its result.
bool EditerConfigOAuthSmtp(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                           TSessionClientsHttp& ASessionHttp, const IPtr<IAttente>& AAttente,
                           const TypeParametresSmtp& AParametresSmtp, const QString& AUrlPasserelle,
                           bool AChoixScenario, TCustomTraceur* ATraceur, Qt::KeyboardModifiers AModificateurs,
                           TypeConfigOAuthSmtp& AResultat);
