#pragma once
// The identification dialog: a login and a password, asked to connect to a server that requires an account or by
// a proxy that asks for credentials. The password leaves it obfuscated and is wiped from its edit when the dialog
// goes. Main thread only; shown modally by SaisirIdentification.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QLineEdit>
#include <QPointer>
#include <initializer_list>

class TQzButton;
class TQzEdit;
class TQzEditPassword;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(Fiche_VerificationMDP_RS_Connexion, "Connexion")
ORQ_TEXTE(Fiche_VerificationMDP_RS_Identification, "Identification")
ORQ_TEXTE(Fiche_VerificationMDP_RS_IdentifiantDeConnexion, "Identifiant de connexion")
ORQ_TEXTE(Fiche_VerificationMDP_RS_MotDePasse, "Mot de passe")
ORQ_TEXTE(Fiche_VerificationMDP_RS_DeuxPoints, " :")
ORQ_TEXTE(Fiche_VerificationMDP_RS_Valider, "Valider")
ORQ_TEXTE(Fiche_VerificationMDP_RS_Annuler, "Annuler")
// The spelling is the one the users know.
ORQ_TEXTE(Fiche_VerificationMDP_RS_IdentifiantObligatoire, "La saisie de votre idenfiant est obligatoire")
ORQ_TEXTE(Fiche_VerificationMDP_RS_MotDePasseObligatoire, "La saisie du mot de passe est obligatoire")

inline constexpr int32_t LongueurMaxLoginVerificationMDP = 128;

class TDlgVerificationMDP : public TFicheModaleSkin {
 public:
  explicit TDlgVerificationMDP(QWidget* AOwner = nullptr);
  ~TDlgVerificationMDP() override;

  // The captions, the explanation (hidden when empty) and the initial login; the focus goes to the password when
  // a login is given, to the login otherwise.
  void Initialiser(const QString& ATitre, const QString& AExplication, const QString& ALoginInitial);
  void AffecterEditInitial(QLineEdit* AEdit) { FEditInitial = AEdit; }
  void AutoriserSaisie();
  void InterdireSaisie();
  QString GetLoginSaisi() const;
  QString GetMotDePasseSaisi() const;
  void BtnOKClick();
  // Centres the dialog on the window it belongs to (its owner's, else the main form).
  void Centrer();

  TQzLabel* LabelExplication = nullptr;
  TQzLabel* LUserName = nullptr;
  TQzEdit* PUserName = nullptr;
  TQzLabel* Label1 = nullptr;
  TQzEditPassword* EditMotDePasse = nullptr;
  TQzSkinPanel* PanelBouton = nullptr;
  TQzButton* BtnOK = nullptr;
  TQzButton* BtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  QWidget* FenetreDeReference() const;

  QPointer<QLineEdit> FEditInitial;
  QPointer<QWidget> FFenetreSuivie;
};

// True when the user validated, with the login as typed and the password obfuscated; both outputs are emptied
// otherwise. The three inputs may be empty ("Identification" for no title).
bool SaisirIdentification(const QString& ATitre, const QString& AExplication, const QString& ALoginInitial,
                          QString& ALogin, TypeMotDePasseOffusque& AMotDePasse, QWidget* AOwner = nullptr);

// Overwrites what the edit holds before it empties it.
void EffacerEditMotDePasse(QLineEdit* AEdit);

// The bottom row of a dialog: AGauche (none allowed) on the left, the buttons on the right in the order given
// (every dialog of the console puts "Annuler" left of "Valider"), each at least ALargeurMin wide.
void DisposerBoutonsDialogue(QWidget* APanel, QWidget* AGauche, std::initializer_list<QWidget*> ABoutons,
                             int32_t ALargeurMin);
