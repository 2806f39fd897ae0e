#pragma once
// The settings of one SMTP client: server and port, the EHLO name, the answer time-out, TLS, authentication by
// password or OAuth2 (edited in the OAuth form). A button queries the server with the SMTP client in discovery
// mode and loads what it found. The content of the SMTP configuration form and of the profiles form.

#include "Application/Attente.h"
#include "Application/InformationApplication.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "Courrier/ClientSmtp.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"

#include <QStringList>
#include <functional>
#include <memory>

class QGroupBox;
class TCustomTraceur;
class TQzButton;
class TQzCheckBox;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzNumericEdit;
class TQzRadioButton;
class TQzSkinPanel;
class TQzTrackBar;

ORQ_TEXTE(FrameParametresMessagerie_RS_ServeurSmtp, "Serveur SMTP")
ORQ_TEXTE(FrameParametresMessagerie_RS_NomServeur,
          "Spécifiez le nom de votre serveur SMTP, par exemple smtp.orange.fr, smtp.free.fr, smtp.gmail.com ou "
          "smtp.office365.com :")
ORQ_TEXTE(FrameParametresMessagerie_RS_Port, "Spécifiez le numéro de port utilisé (587 par défaut) :")
// What a screen reader names the server and port boxes by.
ORQ_TEXTE(FrameParametresMessagerie_RS_NomServeurSmtp, "Nom du serveur SMTP")
ORQ_TEXTE(FrameParametresMessagerie_RS_NomPort, "Numéro de port SMTP")
ORQ_TEXTE(FrameParametresMessagerie_RS_NomClient, "Nom du poste transmis au serveur SMTP (commande SMTP EHLO) :")
ORQ_TEXTE(FrameParametresMessagerie_RS_Interroger, "Interroger le serveur SMTP")
ORQ_TEXTE(FrameParametresMessagerie_RS_Config, "Configuration du client SMTP")
ORQ_TEXTE(FrameParametresMessagerie_RS_Timeout, "Délai d'attente du serveur :")
ORQ_TEXTE(FrameParametresMessagerie_RS_Secondes_D, "%d secondes")
ORQ_TEXTE(FrameParametresMessagerie_RS_Chiffrement, "Chiffrer la communication avec TLS (SSL)")
ORQ_TEXTE(FrameParametresMessagerie_RS_TLSExplicite, "Communication chiffrée sur demande du serveur (commande STARTTLS)")
ORQ_TEXTE(FrameParametresMessagerie_RS_TLSImplicite, "Communication chiffrée dès la connexion")
ORQ_TEXTE(FrameParametresMessagerie_RS_AnciennesVersionsTLS, "Autoriser les anciennes versions de TLS (moins sécurisées)")
ORQ_TEXTE(FrameParametresMessagerie_RS_Authentification, "Mon serveur requiert une authentification")
ORQ_TEXTE(FrameParametresMessagerie_RS_Identifiant, "Identifiant :")
ORQ_TEXTE(FrameParametresMessagerie_RS_IdMdp, "Authentification par identifiant et mot de passe")
ORQ_TEXTE(FrameParametresMessagerie_RS_MotDePasse, "Mot de passe :")
ORQ_TEXTE(FrameParametresMessagerie_RS_MdpGMail,
          "Attention, pour GMail si la validation en deux étapes est activée, vous devez générer un mot de passe "
          "d'application")
ORQ_TEXTE(FrameParametresMessagerie_RS_OAuth,
          "Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth")
ORQ_TEXTE(FrameParametresMessagerie_RS_AvecJetons, "Il y a un jeton d'accès et un jeton d'actualisation OAuth.")
ORQ_TEXTE(FrameParametresMessagerie_RS_SansJeton, "Il n'y a pas de jeton OAuth pour l'instant")
ORQ_TEXTE(FrameParametresMessagerie_RS_ServeurVide,
          "Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant (SMTP)\".")
ORQ_TEXTE(FrameParametresMessagerie_RS_IdentifiantVide,
          "Vous devez spécifier un identifiant pour la connexion au serveur SMTP.")
ORQ_TEXTE(FrameParametresMessagerie_RS_Succes, "La communication a été établie avec succès.")
ORQ_TEXTE(FrameParametresMessagerie_RS_SansSessionsHttp,
          "Les jetons OAuth ne peuvent pas être demandés : l'application n'a pas de session HTTP.")
ORQ_TEXTE(FrameParametresMessagerie_RS_ChiffrementNonPropose,
          "Le serveur SMTP ne propose aucun chiffrement (la commande STARTTLS est absente) : le chiffrement reste "
          "demandé, et aucun e-mail ne partira vers ce serveur tant qu'il ne le proposera pas. Sans chiffrement, le "
          "mot de passe et les e-mails circuleraient en clair sur le réseau.")
ORQ_TEXTE(FrameParametresMessagerie_RS_ConfirmerSansChiffrement,
          "Sans chiffrement, le mot de passe et le contenu des e-mails circuleront en clair sur le réseau : toute "
          "personne placée sur le chemin pourra les lire.\r\nVoulez-vous vraiment communiquer sans chiffrement "
          "avec ce serveur SMTP ?")
ORQ_TEXTE(FrameParametresMessagerie_RS_AncienneVersionTLS,
          "Le serveur SMTP n'accepte qu'une ancienne version de TLS (moins sécurisée). Cochez « Autoriser les "
          "anciennes versions de TLS (moins sécurisées) » pour communiquer avec lui.")

inline constexpr char16_t NomFichierTraceInterrogateur[] = u"InterrogateurServeur.log";
inline constexpr char16_t HoteSmtpGMail[] = u"smtp.gmail.com";

struct ICallBackClientSmtpInterrogateurServeur : ICallBackClientSmtp {
  ORQ_INTERFACE(ICallBackClientSmtpInterrogateurServeur, ICallBackClientSmtp, "{9E0C2B9B-2F53-4E0B-8C1D-6A3D5E2F7A41}")
  // The end of the query: shows its outcome.
  virtual void Terminer() = 0;
};

// A new, empty trace file of that name in the user's private folder, readable by its owner only (mode 0600 from its
// creation); empty when it cannot be made.
QString CreerTracePriveeMessagerie(const QString& ANomFichier);

// The callback of one query: keeps the error messages and, when asked, writes a trace file (made by
// CreerTracePriveeMessagerie, secrets masked).
class TCallBackClientSmtpInterrogateurServeur : public TObjetInterfacable,
                                                public ICallBackClientSmtpInterrogateurServeur {
  ORQ_INTERFACES(TCallBackClientSmtpInterrogateurServeur, TObjetInterfacable, ICallBackClientSmtpInterrogateurServeur,
                 ICallBackClientSmtp)

 public:
  // An empty path: no trace. The file is made by CreerTracePriveeMessagerie.
  explicit TCallBackClientSmtpInterrogateurServeur(const QString& ACheminTrace);
  ~TCallBackClientSmtpInterrogateurServeur() override;

  TypeCourriersSmtp DemanderApprovisionement() override { return {}; }
  void TraiterTrace(const QString& ATrace) override;
  void TraiterErreur(const QString& AErreur) override;
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}
  void Terminer() override;

  void AjouterAvertissement(const QString& AMessage) { FAvertissements << AMessage; }
  const QStringList& Erreurs() const { return FErreurs; }
  // The message Terminer shows: the errors and warnings, or the success text.
  QString MessageFin() const;
  // Errors or warnings: the query did not find a server usable as configured.
  bool EchecFin() const { return !FErreurs.isEmpty() || !FAvertissements.isEmpty(); }
  const QString& CheminTrace() const { return FCheminTrace; }

 private:
  QString FCheminTrace;
  std::unique_ptr<TCustomTraceur> FTraceur;
  QStringList FErreurs;
  QStringList FAvertissements;
};

class TFrameParametresMessagerie : public TQzSkinFrame {
 public:
  TFrameParametresMessagerie(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                             const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                             const TypeParametresSmtp& AParametresSmtp, bool AOffrirAnciennesVersionsTLS);
  ~TFrameParametresMessagerie() override;

  void ChargerConfiguration(const TypeConfigSmtp& AConfig);
  TypeConfigSmtp LireConfiguration();
  // Focuses the faulty edit and shows why; false then.
  bool Verifier();
  void Interroger(Qt::KeyboardModifiers AModificateurs);
  void EditerOAuth(Qt::KeyboardModifiers AModificateurs);
  const TypeConfigSmtp& Configuration() const { return FParametresSmtp.ConfigSmtp; }

  // Tests replace the OAuth form: true on OK with the configuration it gives back.
  std::function<bool(const TypeParametresSmtp& AParametres, bool AChoixScenario, TypeConfigOAuthSmtp& AResultat)>
      EditerConfigOAuth;
  // Tests replace the boxes that show the end of a query.
  std::function<void(const QString& AMessage, bool AErreur)> MontrerFinInterrogation;
  // Tests replace the opening of the trace file.
  std::function<void(const QString& AChemin)> OuvrirTrace;
  // The user unticked encryption: asks for confirmation, and ticks it again unless confirmed.
  void ConfirmerSansChiffrement();

  QGroupBox* gbServeurSmtp = nullptr;
  TQzLabel* lbServeurSmtp = nullptr;
  TQzEdit* EditSmtp = nullptr;
  TQzLabel* lbPortTcp = nullptr;
  TQzNumericEdit* EditPortSmtp = nullptr;
  TQzButton* btnInterroger = nullptr;
  QGroupBox* gbConfig = nullptr;
  TQzLabel* lbNomClient = nullptr;
  TQzEdit* EditNomClient = nullptr;
  TQzLabel* LabelTimeout = nullptr;
  TQzTrackBar* RegletteTimeout = nullptr;
  TQzLabel* LabelValeurTimeout = nullptr;
  TQzCheckBox* cbChiffrement = nullptr;
  TQzSkinPanel* pnChiffrement = nullptr;
  TQzRadioButton* rbTLSExplicite = nullptr;
  TQzRadioButton* rbTLSImplicite = nullptr;
  TQzCheckBox* cbAccepterAnciennesVersionsTLS = nullptr;
  TQzCheckBox* CheckBoxRequiertAuthentification = nullptr;
  TQzSkinPanel* pnAuthentification = nullptr;
  TQzSkinPanel* pnIdentifiant = nullptr;
  TQzLabel* LabelNomCompteSMTP = nullptr;
  TQzEdit* EditNomCompteSMTP = nullptr;
  TQzRadioButton* rbIdMdp = nullptr;
  TQzSkinPanel* pnMotDePasse = nullptr;
  TQzLabel* LabelMotDePasseSMTP = nullptr;
  TQzEdit* EditMotDePasseSMTP = nullptr;
  TQzLabel* lbMdpGMail = nullptr;
  TQzRadioButton* rbOAuth = nullptr;
  TQzSkinPanel* pnOAuth = nullptr;
  TQzLabel* lbOAuth = nullptr;
  TQzFlatBoutonImage* btnOAuth = nullptr;

 private:
  void MettreAJourActivation();
  void MettreAJourInfoJetons();

  IPtr<IInformationApplication> FInformationApplication;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
  TypeParametresSmtp FParametresSmtp;
  bool FOffrirAnciennesVersionsTLS;
  QString FNomCompteParDefaut;
};

// True when exactly Shift and Ctrl are held.
bool ExactementShiftEtCtrlMessagerie(Qt::KeyboardModifiers AModificateurs);
