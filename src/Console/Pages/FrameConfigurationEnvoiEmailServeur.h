#pragma once
// How a server sends mail on its own: whether it sends every mail in the console users' place, through the maker's
// hosted service or its own SMTP server, the sender's name, address and allowed domains, the notifications, where
// it archives its mail accounts and its previous year's mails, and a sending test. Every value lives on the server:
// the frame reads them through its SMTP configuration service and sends each change at once, one call a change.
// The SMTP credentials are never shown: the frame shows the server's address and port only.

#include "Application/Attente.h"
#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Messagerie/ServiceConfigurationSMTPServeur.h"

#include <functional>

class TQzCheckBox;
class TQzCustomCheckBoxGroupBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzCustomGroupBox;
class TQzLabel;
class TQzPanelTitre;
class TQzRadioButton;
class QPushButton;
class QWidget;

ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_Titre, "Paramètres d'envoi des e-mails")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_Deleguer_S, "Déléguer l'envoi de tous les e-mails au serveur %s")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ParametresSmtp_S, "Paramètres SMTP du serveur %0:s")
// The hint of the picture button that opens the SMTP settings, also its name for a screen reader.
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ModifierParametresSmtp, "Modifier les paramètres du serveur SMTP")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_Notifications,
          "Activer l'envoi des notifications par mail pour informer les professeurs et personnels de l'activité de "
          "leur compte (messages, informations, casier)")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_NotificationsCourt,
          "Activer l'envoi des notifications par mail pour informer les professeurs et personnels de l'activité de "
          "leur compte")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ServiceTalmeo,
          "En utilisant le service fourni par Talmeo dans le cadre de l'hébergement")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_PropreSmtp, "En utilisant mon propre serveur SMTP")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_NomExpediteur, "Nom de l'expéditeur :")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_AdresseExpedition, "Adresse d'expédition :")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_DomainesAutorises, "Domaines autorisés :")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_DesactiverProtection, "Désactiver la protection des domaines autorisés")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_AdressesIncorrectes, "Demander les adresses e-mails incorrectes")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_Archivage, "Archivage des comptes e-mails")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_RepertoireDestination, "Répertoire de destination :")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_Precedent, "E-mails de l'année précédente")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_EmplacementPrecedent,
          "Emplacement de mes e-mails de l'année précédente :")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ComptesPrecedents,
          "Récupérer les comptes e-mails d'une année précédente")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_TesterEnvoi, "Tester l'envoi d'e-mails")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ParametresIncomplets_S,
          "L'envoi d'e-mails par le serveur %0:s n'est possible que lorsque tous les champs obligatoires sont remplis")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ParametresSmtpNonDefinis,
          "Les paramètres SMTP liés à ce poste ne sont pas définis")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_HintDomaine,
          "Pour éviter des soucis d'envoi de e-mails, il est fortement conseillé que l'adresse d'expédition soit dans "
          "le même domaine que le serveur SMTP ou dans la liste des domaines autorisés")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_RechercherDossier, "Rechercher un dossier")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_RechercherFichier, "Rechercher un fichier")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_BEENonVide,
          "Votre base des e-mails envoyés n'est pas vide. En récupérant les comptes expéditeurs, vous ne pourrez plus "
          "consulter les e-mails déjà envoyés\r\nSouhaitez-vous continuer?")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ConfigurationModifiee,
          "La configuration SMTP a été modifiée par un autre utilisateur.\r\nSouhaitez-vous poursuivre et remplacer "
          "cette configuration par la vôtre ?")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_AucuneAdresseIncorrecte,
          "Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes.")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_EchecConnexion, "La connexion avec le serveur SMTP a échoué")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_TestEnCours, "Test de l'envoi d'e-mails en cours...")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ConnexionServeurPerdue,
          "La connexion avec le serveur a été perdue : le test de l'envoi d'e-mails n'a pas pu aboutir.")
ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_ReussiteConnexion,
          "La connexion avec le serveur SMTP a pu être établie à partir de ce poste.")

ORQ_TEXTE(FrameConfigurationEnvoiEmailServeur_RS_TraceIllisible_S, "Impossible d'écrire la trace du test dans %s.")

// The trace of a test, in the user's private folder "traces-messagerie" (DossierPriveExecution).
inline constexpr const char16_t* NomFichierTraceTestEnvoiEmail = u"TestConfigurationEmailServeur.log";

// Exactly Shift and Ctrl, no other modifier.
bool ExactementShiftEtCtrlEnvoiEmail(Qt::KeyboardModifiers AModificateurs);

// The creation options, one bit each.
using TypeOptionsFrameEnvoiEmail = uint8_t;
// Each change of a check box goes to the server at once.
inline constexpr TypeOptionsFrameEnvoiEmail ofeEnvoiImmediat = 1;
// The title panel is shown.
inline constexpr TypeOptionsFrameEnvoiEmail ofeAvecTitre = 2;
// The groups of the mail accounts' archives and of the previous year's mails are shown.
inline constexpr TypeOptionsFrameEnvoiEmail ofeAvecArchivage = 4;
// The SMTP configuration form offers the older TLS versions.
inline constexpr TypeOptionsFrameEnvoiEmail ofeAnciennesVersionsTLS = 8;

// How long a sending test may last before it is taken as failed.
inline constexpr int64_t DelaiMaxTestEnvoiEmailMs = 180000;

// The SMTP configuration form ("Paramètres du serveur SMTP"): a library built after the pages provides it and the
// program registers it at start-up. It opens on AParametres (the frame's configuration, the server's sender name and
// no address, no profile service) and answers true on OK with the configuration it gives back in ANouvelle.
using TypeFormulaireConfigurationSmtpServeur = std::function<bool(
    QWidget* AOwner, const IPtr<IInformationApplication>& AInformation, const IPtr<IInterface>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, const TypeParametresSmtp& AParametres, bool AAnciennesVersionsTLS,
    TypeConfigSmtp& ANouvelle)>;
void EnregistrerFormulaireConfigurationSmtpServeur(TypeFormulaireConfigurationSmtpServeur AFormulaire);
// None until registered: the SMTP button then does nothing.
const TypeFormulaireConfigurationSmtpServeur& FormulaireConfigurationSmtpServeur();

// The bounced-addresses form, modal, on the block a server gave.
void AfficherFicheAdressesIncorrectes(QWidget* AControle, const QByteArray& AAdresses);

class TFrameConfigurationEnvoiEmailServeur : public TQzSkinFrame {
 public:
  // ASessionsHttp and AAttente go to the SMTP configuration form; AAttente also waits for the end of a test.
  TFrameConfigurationEnvoiEmailServeur(QWidget* AOwner, const IPtr<IInformationApplication>& AInformation,
                                       const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                       const IPtr<IServiceConfigurationSMTPServeur>& AService,
                                       TypeOptionsFrameEnvoiEmail AOptions);

  // Reads the server's values, unless an edit box has the focus (a refresh never overwrites typing).
  void Charger();
  // The refresh of the host page: Charger; a server that went away keeps the last values on show.
  void Actualiser();

  void SetChoixRepertoire(const IPtr<IGUIChoixRepertoire>& AChoix) { FChoixRepertoire = AChoix; }
  void SetChoixFichier(const IPtr<IGUIChoixFichier>& AChoix) { FChoixFichier = AChoix; }
  IGUIChoixRepertoire* ChoixRepertoire() const { return FChoixRepertoire.get(); }
  IGUIChoixFichier* ChoixFichier() const { return FChoixFichier.get(); }
  // The recovery of previous accounts is offered whatever the store of sent mails holds.
  void SetToujoursProposerRecuperation(bool AValeur) { FToujoursProposerRecuperation = AValeur; }
  bool ToujoursProposerRecuperation() const { return FToujoursProposerRecuperation; }
  // While true, the recovery of previous years' accounts is disabled.
  virtual bool RecuperationComptesInterdite() { return true; }
  // The connection to the server went: a test under way ends at once. Never for the generic frame.
  virtual bool ConnexionServeurPerdue() { return false; }

  TypeOptionsFrameEnvoiEmail Options() const { return FOptions; }
  IInformationApplication* Information() const { return FInformation.get(); }
  IInterface* SessionsHttp() const { return FSessionsHttp.get(); }
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }
  const TypeInfosEnvoiMailServeur& Infos() const { return FInfos; }

  // The SMTP configuration form: true on OK with the configuration it gives back. By default the registered form
  // (FormulaireConfigurationSmtpServeur); without one, nothing changes.
  std::function<bool(const TypeConfigSmtp& AConfig, bool AAnciennesVersionsTLS, TypeConfigSmtp& ANouvelle)>
      EditerConfigurationSmtp;
  // The address a test mail leaves from, asked from the user (prefilled with the previous one) until it is well
  // formed; false cancels.
  std::function<bool(QString& AAdresse)> DemanderAdresseTest;
  // Opens the file where the trace of a test was written.
  std::function<void(const QString& AFichier)> OuvrirTrace;
  // The bounced-addresses form, on the bytes the server gave (AfficherFicheAdressesIncorrectes by default).
  std::function<void(const QByteArray& AAdresses)> AfficherAdressesIncorrectes;

  // The steps of the buttons, for the host and the tests.
  void ConfigurerSmtp();
  // After the form: the new configuration goes to the server unless it did not change; a server configuration
  // changed meanwhile by someone else is replaced only after the user agrees.
  void AppliquerConfigurationSmtp(const TypeConfigSmtp& AOuverte, const TypeConfigSmtp& ANouvelle);
  void DemanderAdressesIncorrectes();
  // The SMTP parameters of the form and of the test: the frame's configuration, an account with the server's sender
  // name and no address.
  TypeParametresSmtp ParametresSmtpTest() const;
  // The server's test mail; the result is shown. The wait shows the wait form, whose "Interrompre" ends it without
  // a result, and ends at once when the server's connection drops (which is then told); after 3 minutes without an
  // answer the test has failed. With ATraceVoulue, the
  // trace the server sent back is then written to "TestConfigurationEmailServeur.log" in the temporary folder,
  // readable by this user only, and opened. False when the user cancelled the address.
  bool TesterEnvoi(bool ATraceVoulue = false);
  void ParcourirArchives();
  void ParcourirMonofichierPrecedent();
  void ParcourirComptesPrecedents();

 private:
  void CreerControles();
  // Every value of the server, read again.
  void Relire();
  void RafraichirAffichage();
  void AppliquerIndicateurs();
  bool AdresseAutorisee() const;
  // Runs a change: a server's refusal is shown and the server's values come back.
  void Executer(const std::function<void()>& AChangement);

  void SurClicGroupe();
  void SurClicMode();
  void SurClicNotifications();
  void SurClicDesactivationProtection();
  // The edit's trimmed text goes to the server, then becomes the field's.
  void EnvoyerTexte(TQzEdit* AEdit, QString TypeInfosEnvoiMailServeur::*AChamp,
                    void (IServiceConfigurationSMTPServeur::*AEcrire)(const QString&));
  void SurSortieNomExpediteur();
  void SurSortieAdresseExpediteur();
  void SurSortieDomaines();

  IPtr<IInformationApplication> FInformation;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IAttente> FAttente;
  IPtr<IServiceConfigurationSMTPServeur> FService;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  IPtr<IGUIChoixFichier> FChoixFichier;
  TypeOptionsFrameEnvoiEmail FOptions;
  bool FToujoursProposerRecuperation = false;
  TypeConfigSmtp FConfigSmtp;
  TypeInfosEnvoiMailServeur FInfos;
  QString FAdresseTest;

  TQzPanelTitre* FPanelTitre = nullptr;
  TQzCustomCheckBoxGroupBox* FGrpConfigSmtp = nullptr;
  TQzCheckBox* FCBActivationNotificationEmail = nullptr;
  QWidget* FPanelNomExpediteur = nullptr;
  TQzLabel* FLBNomExpediteur = nullptr;
  TQzEdit* FEditNomExpediteur = nullptr;
  TQzRadioButton* FRBServiceTalmeo = nullptr;
  TQzRadioButton* FRBPropreSmtp = nullptr;
  TQzPanelTitre* FPanelPropreSmtp = nullptr;
  QWidget* FPanelParametresSmtp = nullptr;
  TQzLabel* FLBResumeServeurSmtp = nullptr;
  TQzLabel* FLblParamIncomplet = nullptr;
  TQzFlatBoutonImage* FBTParametresSmtp = nullptr;
  TQzLabel* FLBAdresseExpediteurSmtp = nullptr;
  TQzEdit* FEditAdresseExpediteurSmtp = nullptr;
  TQzLabel* FLBDomainesAutorises = nullptr;
  TQzEdit* FEditDomainesAutorises = nullptr;
  TQzCheckBox* FCBDesactivationProtectionDomaine = nullptr;
  QPushButton* FBtnAdressesIncorrectes = nullptr;
  TQzLabel* FLblParametresIncomplets = nullptr;
  QPushButton* FBtnTesterEnvoi = nullptr;
  TQzCustomGroupBox* FGrpArchivage = nullptr;
  TQzEdit* FEditEmplacement = nullptr;
  TQzFlatBoutonImage* FBtnParcourir = nullptr;
  TQzCustomGroupBox* FGrpPrecedent = nullptr;
  TQzEdit* FEditEmplacementMonoPrec = nullptr;
  TQzFlatBoutonImage* FBtnParcourirMonoPrec = nullptr;
  QWidget* FPanelComptesPrecedents = nullptr;
  TQzLabel* FLblComptesPrecedents = nullptr;
  TQzFlatBoutonImage* FBtnParcourirComptesPrecedents = nullptr;
};
