#pragma once
// The console's dialogs of the login to a server: the connection dialog (login and password) and the dialog of
// the first super-administrator of a new server. Registered at start-up under IDialoguesLoginServeur. The
// passwords typed are wiped from the edits when a dialog goes. Main thread only.

#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/LoginServeurAdministre.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

ORQ_TEXTE(DialoguesLoginServeur_RS_Connexion, "Connexion")
ORQ_TEXTE(DialoguesLoginServeur_RS_Identifiant, "Identifiant :")
ORQ_TEXTE(DialoguesLoginServeur_RS_MotDePasse, "Mot de passe :")
ORQ_TEXTE(DialoguesLoginServeur_RS_Valider, "&Valider")
ORQ_TEXTE(DialoguesLoginServeur_RS_Annuler, "&Annuler")
ORQ_TEXTE(DialoguesLoginServeur_RS_TitrePremierSuperAdministrateur, "Création du premier superadministrateur")
ORQ_TEXTE(DialoguesLoginServeur_RS_Nom, "Nom :")
ORQ_TEXTE(DialoguesLoginServeur_RS_Prenom, "Prénom :")
ORQ_TEXTE(DialoguesLoginServeur_RS_Confirmation, "Confirmation du mot de passe :")
ORQ_TEXTE(DialoguesLoginServeur_RS_ChampsRequis, "Tous les champs doivent être renseignés.")
ORQ_TEXTE(DialoguesLoginServeur_RS_MotDePasseCourt_D, "Le mot de passe doit comporter au moins %d caractères.")
ORQ_TEXTE(DialoguesLoginServeur_RS_ConfirmationDifferente, "La confirmation ne correspond pas au mot de passe.")

// The connection dialog: the focus on the password when a login is proposed, on the login otherwise. It names the
// server (the message), and stays centred on the window it belongs to when that window moves or is resized.
class TFicheIdentificationServeur : public QDialog {
 public:
  TFicheIdentificationServeur(const QString& ACaption, const QString& AMessage, const QString& ALoginPropose,
                              QWidget* AParent = nullptr);
  ~TFicheIdentificationServeur() override;
  // Centres the dialog on its parent window, where it has one.
  void Centrer();
  QString Login() const;
  QString MotDePasse() const;
  QLineEdit* EditLogin() const { return FLogin; }
  QLineEdit* EditMotDePasse() const { return FMotDePasse; }

 protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;
  void showEvent(QShowEvent* AEvenement) override;

 private:
  QLineEdit* FLogin;
  QLineEdit* FMotDePasse;
};

// The window the console's dialogs belong to: the active one, else the main window; none without windows.
QWidget* FenetreProprietaireDialogues();

// The first super-administrator: every field required, the password at least as long as the server asks and
// typed twice alike; OK answers only then.
class TFicheSuperAdministrateurServeur : public QDialog {
 public:
  TFicheSuperAdministrateurServeur(const QString& ATitre, const QString& ATexte, int32_t ATailleMin,
                                  QWidget* AParent = nullptr);
  ~TFicheSuperAdministrateurServeur() override;
  void Remplir(const QString& ANom, const QString& APrenom, const QString& ALogin, const QString& AMotDePasse);
  // Empty when the values may be sent, else why not.
  QString Refus() const;
  void accept() override;

  QLineEdit* EditNom() const { return FNom; }
  QLineEdit* EditPrenom() const { return FPrenom; }
  QLineEdit* EditLogin() const { return FLogin; }
  QLineEdit* EditMotDePasse() const { return FMotDePasse; }
  QLineEdit* EditConfirmation() const { return FConfirmation; }
  QLabel* LabelErreur() const { return FErreur; }

 private:
  int32_t FTailleMin;
  QLineEdit* FNom;
  QLineEdit* FPrenom;
  QLineEdit* FLogin;
  QLineEdit* FMotDePasse;
  QLineEdit* FConfirmation;
  QLabel* FErreur;
};

class TDialoguesLoginServeurConsole : public TObjetInterfacable, public IDialoguesLoginServeur {
  ORQ_INTERFACES(TDialoguesLoginServeurConsole, TObjetInterfacable, IDialoguesLoginServeur)

 public:
  TDialoguesLoginServeurConsole() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool DemanderIdentifiantEtMotDePasse(const QString& ACaption, const QString& AMessage, const QString& ALoginPropose,
                                       QString& ALogin, QString& AMotDePasse) override;
  bool DemanderPremierSuperAdministrateur(const QString& ATitre, const QString& ATexte,
                                          const TypeOptionsGenerationMotDePasse& AOptions, int32_t ATailleMin,
                                          const IPtr<IInformationApplication>& AInformation, QString& ANom,
                                          QString& APrenom, TypeLoginOffusque& ALogin,
                                          TypeMotDePasseOffusque& AMotDePasse) override;
};
