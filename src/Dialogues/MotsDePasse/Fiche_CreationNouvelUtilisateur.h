#pragma once
// The first super-administrator of a database: name, first name, login and a password typed twice, checked
// against the server's password rules shown beside the fields. The login and the password leave it obfuscated;
// the password edits are wiped when the dialog goes. Main thread only; shown modally by SaisirNouvelUtilisateur.

#include "Application/InformationApplication.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Reseau/Chiffrement/UtilitaireMotDePasse.h"

#include <QPointer>

class TLabelLienPolitiqueMdP;
class TQzButton;
class TQzEdit;
class TQzEditPassword;
class TQzLabel;
class TQzSkinPanel;
class TViewerContraintesMDP;

ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Connexion, "Connexion")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Titre, "Création du premier superadministrateur")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Nom, "Nom :")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Prenom, "Prénom :")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Login, "Identifiant de connexion")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_MotDePasse_D, "Saisie du mot de passe (au moins %d caractères ) :")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Confirmation, "Confirmation du mot de passe :")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Valider, "Valider")
ORQ_TEXTE(Fiche_CreationNouvelUtilisateur_RS_Annuler, "Annuler")

inline constexpr int32_t LongueurMinLoginNouvelUtilisateur = 2;

class TFicheCreationNouvelUtilisateur : public TFicheModaleSkin {
 public:
  TFicheCreationNouvelUtilisateur(const QString& ATitre, const QString& AExplication,
                                  TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                  const IPtr<IInformationApplication>& AInformationApplication,
                                  QWidget* AOwner = nullptr);
  ~TFicheCreationNouvelUtilisateur() override;

  // The four values, the password in both edits (a dialog shown again keeps what was typed).
  void Remplir(const QString& ANom, const QString& APrenom, const QString& ALogin, const QString& AMotDePasse);
  void EditChange();
  void BtnOKClick();
  // The name and the login, which the password may not be when the rules ask for a different login.
  QStringList ChainesInterdites() const;

  QString NomSaisi() const;
  QString PrenomSaisi() const;
  QString LoginSaisi() const;
  QString MotDePasseSaisi() const;

  TQzSkinPanel* PanelMotDePasse = nullptr;
  TQzLabel* LabelExplication = nullptr;
  TQzLabel* LabelNom = nullptr;
  TQzEdit* EditNom = nullptr;
  TQzLabel* LabelPrenom = nullptr;
  TQzEdit* EditPrenom = nullptr;
  TQzLabel* LabelLogin = nullptr;
  TQzEdit* EditLogin = nullptr;
  TQzLabel* LblMotDePasse = nullptr;
  TQzEditPassword* EditMotDePasse = nullptr;
  TQzLabel* LblConfirmationMDP = nullptr;
  TQzEditPassword* EditMotDePasseConf = nullptr;
  TLabelLienPolitiqueMdP* LabelLien = nullptr;
  TQzSkinPanel* PanelMessages = nullptr;
  TViewerContraintesMDP* Viewer = nullptr;
  TQzSkinPanel* PanelBouton = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;

 private:
  TypeOptionsGenerationMotDePasse FOptions;
  int32_t FTailleMin;
};

// True when the user accepted; only then are the four values replaced (the name and first name trimmed, the
// login and the password obfuscated). ATitre and AExplication may be empty.
bool SaisirNouvelUtilisateur(const QString& ATitre, const QString& AExplication,
                             TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                             const IPtr<IInformationApplication>& AInformationApplication, QString& ANom,
                             QString& APrenom, TypeLoginOffusque& ALogin, TypeMotDePasseOffusque& AMotDePasse);
