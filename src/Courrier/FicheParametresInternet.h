#pragma once
// The dialog in which a user sets how the mails of this workstation leave: the sender's identity (typed, or the
// connected user's), a reply address, a copy kept in a mailbox, hidden recipients, through the server or through
// the workstation's own SMTP settings (edited in "Paramètres du serveur SMTP"), and a test mail sent with what is
// on screen. The editor service below opens it for the settings store.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "Courrier/StockageParametresInternet.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/Sessions/I_GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"
#include "ServeursAdministres/Messagerie/ServiceProfilsMessagerie.h"

#include <functional>

class QGroupBox;
class TCustomTraceur;
class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzPanelTitre;
class TQzRadioButton;
class TQzSkinPanel;

ORQ_TEXTE(FicheParametresInternet_RS_Titre, "Paramétrer l'envoi d'e-mails pour ce poste")
ORQ_TEXTE(FicheParametresInternet_RS_EnvoiEMails, "Envoi d'e-mails")
ORQ_TEXTE(FicheParametresInternet_RS_IdentiteExpediteur, "Personnalisation de l'identité de l'expéditeur")
ORQ_TEXTE(FicheParametresInternet_RS_IdentiteConnectee, "Utiliser l'identité de l'utilisateur connecté")
ORQ_TEXTE(FicheParametresInternet_RS_IdentitePersonnalisee, "Utiliser les informations suivantes :")
ORQ_TEXTE(FicheParametresInternet_RS_Nom, "Nom :")
ORQ_TEXTE(FicheParametresInternet_RS_AdresseEMail, "Adresse e-mail :")
ORQ_TEXTE(FicheParametresInternet_RS_Options, "Options")
ORQ_TEXTE(FicheParametresInternet_RS_AdresseReponse, "Personnaliser l'adresse de réponse :")
ORQ_TEXTE(FicheParametresInternet_RS_ConserverCopie, "Conserver une copie des e-mails envoyés dans la boite mail :")
ORQ_TEXTE(FicheParametresInternet_RS_CopieCachee, "Masquer les adresses des destinataires des e-mails (Copie Cachée)")
ORQ_TEXTE(FicheParametresInternet_RS_ParametresEnvoi, "Paramètres d'envoi")
ORQ_TEXTE(FicheParametresInternet_RS_ParamServeur, "Utiliser les paramètres du serveur")
ORQ_TEXTE(FicheParametresInternet_RS_ParamPerso, "Définir mes propres paramètres")
ORQ_TEXTE(FicheParametresInternet_RS_TesterEnvoi, "Tester l'envoi d'e-mails")
ORQ_TEXTE(FicheParametresInternet_RS_JournalEnvoi, "Voir le journal d'envoi d'emails")
ORQ_TEXTE(FicheParametresInternet_RS_Annuler, "Annuler")
ORQ_TEXTE(FicheParametresInternet_RS_Valider, "Valider")
ORQ_TEXTE(FicheParametresInternet_RS_NomIdentite_SS, "%s (%s)")
ORQ_TEXTE(FicheParametresInternet_RS_SmtpNonDefinis, "Les paramètres SMTP liés à ce poste ne sont pas définis")
ORQ_TEXTE(FicheParametresInternet_RS_SmtpDefinis, "Les paramètres définis pour ce poste sont :")
ORQ_TEXTE(FicheParametresInternet_RS_TitreEtat_SS, "%0:s : %1:s")
ORQ_TEXTE(FicheParametresInternet_RS_ServeurEnvoie, "le serveur est configuré pour prendre en charge l'envoi")
ORQ_TEXTE(FicheParametresInternet_RS_ServeurNEnvoiePas, "le serveur n'est pas configuré pour prendre en charge l'envoi")
ORQ_TEXTE(FicheParametresInternet_RS_EnvoiParClient, "L'envoi se fait obligatoirement via le client.")
ORQ_TEXTE(FicheParametresInternet_RS_NomVide, "Vous devez spécifier le nom de l'expéditeur.")
ORQ_TEXTE(FicheParametresInternet_RS_AdresseVide, "Vous devez spécifier l'adresse électronique de l'expéditeur.")
ORQ_TEXTE(FicheParametresInternet_RS_AdresseCopiesVide,
          "Vous devez spécifier l'adresse électronique de destination des copies.")
ORQ_TEXTE(ParametresInternet_RS_JetonsOAuthActualises, "Les jetons OAuth pour l'envoi des e-mails ont été actualisés.")
ORQ_TEXTE(ParametresInternet_RS_EchecMajJetonsOAuthSmtp,
          "L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.")
ORQ_TEXTE(FicheParametresInternet_RS_EchecConnexion, "La connexion avec le serveur SMTP a échoué")
ORQ_TEXTE(FicheParametresInternet_RS_SuccesConnexion,
          "La connexion avec le serveur SMTP a pu être établie à partir de ce poste.")

inline constexpr char16_t NomFichierTraceTestSmtp[] = u"TestParametresSmtp.log";

// A server's e-mail services, for a workstation attached to a server: its profiles and its sending service.
struct IFournisseurServicesEMails : IInterface {
  ORQ_INTERFACE(IFournisseurServicesEMails, IInterface, "{5E2B7C1A-93D4-4F0E-A7B6-2C81D94E0F35}")
  virtual IPtr<IServiceProfilsMessagerie> GetServiceProfilsMessagerie() = 0;
  virtual IPtr<IServiceEnvoiMailServeur> GetServiceEnvoiMailServeur() = 0;
};

// What the reader of the current session tells of its user, for the connected identity: a display name and the
// addresses separated by ";". A reader without it gives no connected identity.
struct IIdentiteEMailSession : IInterface {
  ORQ_INTERFACE(IIdentiteEMailSession, IInterface, "{0B6F4E2D-7A91-4C3B-8E5D-D13A2F6C9B47}")
  virtual QString GetNomAffiche() = 0;
  virtual QString GetAdressesEMail() = 0;
};

class TFicheParametresInternet : public TFicheModaleSkin {
 public:
  // AServiceEnvoiMailServeur, AServiceProfilsMessagerie, AAccesseurSession and ATraceur may be nil.
  TFicheParametresInternet(QWidget* AOwner, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                           const IPtr<IServiceEnvoiMailServeur>& AServiceEnvoiMailServeur,
                           const IPtr<IServiceProfilsMessagerie>& AServiceProfilsMessagerie,
                           const IPtr<IInformationApplication>& AInformationApplication,
                           const IPtr<IAccesseurLectureSessionCourante>& AAccesseurSession,
                           const IPtr<IAttente>& AAttente, bool AMasquerIdentiteConnectee, TCustomTraceur* ATraceur,
                           bool AMasquerCopie, bool AAvecOptionAnciennesVersionsTLS);
  ~TFicheParametresInternet() override;

  void ChargerParametres(const TypeParametresSmtp& AParametres);
  TypeParametresSmtp LireParametres() const;
  void SetGestionnaireMethodeEnvoiEMail(const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire) {
    FGestionnaireMethodeEnvoiEMail = AGestionnaire;
  }
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }

  // The first failing check shows its message and takes the focus to its edit.
  bool VerifierSaisie();
  void Valider();
  // The test mail; exactly Shift and Ctrl write its trace into the temporary folder and open it.
  void TesterSmtp(Qt::KeyboardModifiers AModificateurs);
  void EditerParametresSmtp();
  void AfficherJournal();

  // Set by tests in place of the SMTP form, the token refresh and the opening of the trace file; unset, the real
  // ones run.
  std::function<bool(TypeConfigSmtp& ANouvelle)> EditerConfigSmtp;
  std::function<bool(TypeConfigOAuthSmtp& AConfig)> ActualiserJetons;
  std::function<void(const QString& AChemin)> OuvrirTrace;

  QGroupBox* GroupBoxSmtp = nullptr;
  TQzSkinPanel* PanelUtilisateur = nullptr;
  TQzPanelTitre* PuceParametresUtilisateurs = nullptr;
  TQzRadioButton* rbUtiliserIdenteConnectee = nullptr;
  TQzLabel* lblIdentiteConnectee = nullptr;
  TQzRadioButton* rbIdentitePersonnalisee = nullptr;
  TQzSkinPanel* pnlInformationsExpediteur = nullptr;
  TQzLabel* LabelNom = nullptr;
  TQzEdit* EditName = nullptr;
  TQzLabel* LabelEmail = nullptr;
  TQzEdit* EditEmail = nullptr;
  TQzPanelTitre* PuceOptions = nullptr;
  TQzCheckBox* chkCustomReply = nullptr;
  TQzEdit* EditReplyTo = nullptr;
  TQzCheckBox* CBConserverUneCopie = nullptr;
  TQzEdit* EditAdresseDesCopies = nullptr;
  TQzCheckBox* CBEnCopieCachee = nullptr;
  TQzSkinPanel* pnlEnvoiEMails = nullptr;
  TQzPanelTitre* PuceParametresServeurSMTP = nullptr;
  TQzLabel* lblPriseEnCharge = nullptr;
  TQzRadioButton* rbParamServeur = nullptr;
  TQzRadioButton* rbParamPerso = nullptr;
  TQzSkinPanel* pnlSMTPServeurAvecApercu = nullptr;
  TQzLabel* lblParamSMTPServeur = nullptr;
  TQzLabel* lblApercuParamSMTPServeur = nullptr;
  TQzFlatBoutonImage* BtnParamSMTPServeur = nullptr;
  TQzSkinPanel* pnlTesterEnvoiMails = nullptr;
  TQzButton* BtnTesterSmtp = nullptr;
  TQzButton* btnJournalEvt = nullptr;
  TQzSkinPanel* PanelBoutons = nullptr;
  TQzButton* BtnAnnuler = nullptr;
  TQzButton* BtnValider = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;

 private:
  void FormShow();
  void RafraichirApercu();
  void AjusterHauteurs();
  void OnChoixIdentite();
  void chkIgnorerServeurClick();
  void EditEmailExit(TQzEdit* AEdit);
  bool Refuser(TQzEdit* AEdit, const QString& AMessage);

  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IServiceProfilsMessagerie> FServiceProfilsMessagerie;
  IPtr<IServiceEnvoiMailServeur> FServiceEnvoiMailServeur;
  TCustomTraceur* FTraceur = nullptr;
  bool FConfirme = false;
  bool FMasquerCopie = false;
  TypeConfigSmtp FConfigSmtp;
  bool FMasquerIdentiteConnectee = false;
  QString FNomIdentiteConnectee;
  QString FAdressesIdentiteConnectee;
  IPtr<IGestionnaireMethodeEnvoiEMail> FGestionnaireMethodeEnvoiEMail;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAccesseurLectureSessionCourante> FAccesseurSession;
  IPtr<IAttente> FAttente;
  bool FAvecOptionAnciennesVersionsTLS = false;
  bool FMontree = false;
};

// The editor service the settings store opens when settings are missing or must be corrected.
class TAncienEditeurParametresEmails : public TObjetInterfacable, public IEditeurParametresEMails {
  ORQ_INTERFACES(TAncienEditeurParametresEmails, TObjetInterfacable, IEditeurParametresEMails)

 public:
  // AAccesseurSession and AFournisseurServicesEMails may be nil (the console gives neither).
  TAncienEditeurParametresEmails(const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                 const IPtr<IInformationApplication>& AInformationApplication,
                                 const IPtr<IAccesseurLectureSessionCourante>& AAccesseurSession,
                                 const IPtr<IAttente>& AAttente, bool AAvecOptionAnciennesVersionsTLS,
                                 const IPtr<IFournisseurServicesEMails>& AFournisseurServicesEMails);

  bool Editer(TypeParametresSmtp& AParametres, const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
              uint8_t AOptions, TCustomTraceur* ATraceur,
              const IPtr<IInfoCreationComptePartage>& AInfoCreationComptePartage) override;
  bool EstDisponible() override { return true; }

  // Called on the form before it is shown (tests drive it there).
  static std::function<void(TFicheParametresInternet*)>& AvantAffichage();

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAccesseurLectureSessionCourante> FAccesseurSession;
  IPtr<IAttente> FAttente;
  IPtr<IFournisseurServicesEMails> FFournisseurServicesEMails;
  bool FAvecOptionAnciennesVersionsTLS;
};
