/*
 * Builds the modal dialog that asks for a new user's last name, first name, login and password
 * with confirmation, and wraps it in one function for callers. SaisirNouvelUtilisateur creates the
 * dialog, fills it from the caller's values, runs it and copies the answers back when it closes
 * with mrOk. Typing goes through EditChange, which decides whether OK is available; the click then
 * checks the password against the rules shown in the right-hand panel. That rules viewer is made
 * at the first show, not in the constructor. Clear copies of the password held in local strings
 * are wiped after use.
 */
#include "Dialogues/MotsDePasse/Fiche_CreationNouvelUtilisateur.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Dialogues/MotsDePasse/LabelLienPolitiqueMdP.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/MotsDePasse/ViewerContraintesMotDePasse.h"
#include "Plateforme/Format.h"
#include "Plateforme/Rognage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int32_t LargeurChampsNouvelUtilisateur = 280;
constexpr int32_t LargeurReglesNouvelUtilisateur = 300;
constexpr int32_t MargeNouvelUtilisateur = 10;
constexpr int32_t LargeurBoutonNouvelUtilisateur = 90;

// Stacks a label above its field in the given layout and hands the label back through ALabel, so
// the constructor can give it a caption later. AParent owns both widgets.
template <class TEdit>
TEdit* EditNouvelUtilisateur(QWidget* AParent, const char* ANom, QVBoxLayout* ADisposition, TQzLabel*& ALabel) {
  ALabel = new TQzLabel(AParent);
  auto* edit = new TEdit(AParent);
  edit->setObjectName(QString::fromLatin1(ANom));
  ADisposition->addWidget(ALabel);
  ADisposition->addWidget(edit);
  return edit;
}
}  // namespace

TFicheCreationNouvelUtilisateur::TFicheCreationNouvelUtilisateur(
    const QString& ATitre, const QString& AExplication, TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
    const IPtr<IInformationApplication>& AInformationApplication, QWidget* AOwner)
    : TFicheModaleSkin(AOwner, 1), FOptions(AOptions), FTailleMin(ATailleMin) {
  setObjectName(QStringLiteral("FicheCreationNouvelUtilisateur"));
  setWindowTitle(Fiche_CreationNouvelUtilisateur_RS_Connexion.Texte());
  setWindowTitle(ATitre.isEmpty() ? Fiche_CreationNouvelUtilisateur_RS_Titre.Texte() : ATitre);
  PanelMotDePasse = new TQzSkinPanel(this);
  PanelMotDePasse->setFixedWidth(LargeurChampsNouvelUtilisateur);
  auto* champs = new QVBoxLayout(PanelMotDePasse);
  champs->setContentsMargins(0, 0, 0, 0);
  LabelExplication = new TQzLabel(PanelMotDePasse);
  LabelExplication->setObjectName(QStringLiteral("LabelExplication"));
  LabelExplication->setWordWrap(true);
  // Hidden until an explanation is given: a hidden widget takes no room in the layout, so the
  // fields then start at the top.
  LabelExplication->hide();
  champs->addWidget(LabelExplication);
  EditNom = EditNouvelUtilisateur<TQzEdit>(PanelMotDePasse, "EditNom", champs, LabelNom);
  EditPrenom = EditNouvelUtilisateur<TQzEdit>(PanelMotDePasse, "EditPrenom", champs, LabelPrenom);
  EditLogin = EditNouvelUtilisateur<TQzEdit>(PanelMotDePasse, "EditLogin", champs, LabelLogin);
  EditMotDePasse = EditNouvelUtilisateur<TQzEditPassword>(PanelMotDePasse, "EditMotDePasse", champs, LblMotDePasse);
  EditMotDePasseConf =
      EditNouvelUtilisateur<TQzEditPassword>(PanelMotDePasse, "EditMotDePasseConf", champs, LblConfirmationMDP);
  LabelLien = new TLabelLienPolitiqueMdP(PanelMotDePasse, AInformationApplication);
  champs->addWidget(LabelLien);
  // The stretch takes up the spare height, which keeps the fields together at the top when the
  // rules beside them are taller.
  champs->addStretch();
  // The list is typed on QLineEdit because the fields are of two classes, TQzEdit and
  // TQzEditPassword. Connecting here, before Remplir can run, lets prefilled values update the OK
  // button too.
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{EditNom, EditPrenom, EditLogin, EditMotDePasse,
                                                           EditMotDePasseConf})
    QObject::connect(edit, &QLineEdit::textChanged, this, [this] { EditChange(); });

  LabelNom->SetCaption(Fiche_CreationNouvelUtilisateur_RS_Nom.Texte());
  LabelPrenom->SetCaption(Fiche_CreationNouvelUtilisateur_RS_Prenom.Texte());
  LabelLogin->SetCaption(Fiche_CreationNouvelUtilisateur_RS_Login.Texte());
  LblMotDePasse->SetCaption(Format(Fiche_CreationNouvelUtilisateur_RS_MotDePasse_D, {ATailleMin}));
  LblConfirmationMDP->SetCaption(Fiche_CreationNouvelUtilisateur_RS_Confirmation.Texte());
  if (!AExplication.isEmpty()) {
    LabelExplication->SetCaption(AExplication);
    LabelExplication->show();
  }

  PanelMessages = new TQzSkinPanel(this);
  PanelMessages->setObjectName(QStringLiteral("PanelMessages"));
  PanelMessages->setFixedWidth(LargeurReglesNouvelUtilisateur);
  // Constructed with the panel as parent, the layout installs itself on it. It stays empty until
  // showEvent adds the rules viewer.
  new QVBoxLayout(PanelMessages);
  PanelMessages->layout()->setContentsMargins(0, 0, 0, 0);

  PanelBouton = new TQzSkinPanel(this);
  BtnOK = new TQzButton(PanelBouton);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->SetCaption(Fiche_CreationNouvelUtilisateur_RS_Valider.Texte());
  // Set by hand because EditChange runs on a change of text: a dialog opened with empty fields
  // gets no such signal.
  BtnOK->setEnabled(false);
  // Return validates once everything is typed.
  BtnOK->setDefault(true);
  BtnCancel = new TQzButton(PanelBouton);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  BtnCancel->SetCaption(Fiche_CreationNouvelUtilisateur_RS_Annuler.Texte());
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  DisposerBoutonsDialogue(PanelBouton, nullptr, {BtnCancel, BtnOK}, LargeurBoutonNouvelUtilisateur);

  // The two columns have fixed widths, so this row and the margins ask for 10 + 280 + 20 + 300 +
  // 10 = 620 pixels across.
  auto* haut = new QHBoxLayout;
  haut->setSpacing(2 * MargeNouvelUtilisateur);
  haut->addWidget(PanelMotDePasse);
  haut->addWidget(PanelMessages);
  auto* d = new QVBoxLayout(this);
  d->setContentsMargins(MargeNouvelUtilisateur, MargeNouvelUtilisateur, MargeNouvelUtilisateur,
                        MargeNouvelUtilisateur);
  d->addLayout(haut);
  d->addSpacing(MargeNouvelUtilisateur);
  d->addWidget(PanelBouton);
  // The size its layout asks, whatever its owner: a window owned by the main window is not sized at its first show.
  adjustSize();
  SetPosition(TPosition::poMainFormCenter);
}

// The child widgets are still alive in this body, since the base class destroys them afterwards,
// so both password fields can be wiped here.
TFicheCreationNouvelUtilisateur::~TFicheCreationNouvelUtilisateur() {
  EffacerEditMotDePasse(EditMotDePasse);
  EffacerEditMotDePasse(EditMotDePasseConf);
}

// The password goes into both fields, so a prefilled one counts as confirmed. Texts that differ
// from the current ones fire textChanged, and OK can become available at the last line, once the
// confirmation matches.
void TFicheCreationNouvelUtilisateur::Remplir(const QString& ANom, const QString& APrenom, const QString& ALogin,
                                              const QString& AMotDePasse) {
  EditNom->setText(ANom);
  EditPrenom->setText(APrenom);
  EditLogin->setText(ALogin);
  EditMotDePasse->setText(AMotDePasse);
  EditMotDePasseConf->setText(AMotDePasse);
}

QString TFicheCreationNouvelUtilisateur::NomSaisi() const { return Trim(EditNom->text()); }
QString TFicheCreationNouvelUtilisateur::PrenomSaisi() const { return Trim(EditPrenom->text()); }
QString TFicheCreationNouvelUtilisateur::LoginSaisi() const { return Trim(EditLogin->text()); }
QString TFicheCreationNouvelUtilisateur::MotDePasseSaisi() const { return Trim(EditMotDePasse->text()); }

// Strings the password is checked against, when the option asks for it; otherwise the list is
// empty. The first name is not among them. Blank entries are left out: with the name "Durand" and
// no login yet, the list is just "Durand".
QStringList TFicheCreationNouvelUtilisateur::ChainesInterdites() const {
  if (!FOptions.Contient(OGMDP_AvecControleIdentifiantDifferent)) return {};
  QStringList chaines;
  for (const QString& chaine : {NomSaisi(), LoginSaisi()})
    if (!chaine.isEmpty()) chaines.append(chaine);
  return chaines;
}

// Recomputed from scratch at a change in one of the five fields. The password rules are not tested
// here, so an enabled OK means complete and matching input, not an accepted password.
void TFicheCreationNouvelUtilisateur::EditChange() {
  QString motDePasse = Trim(EditMotDePasse->text());
  QString confirmation = Trim(EditMotDePasseConf->text());
  BtnOK->setEnabled(!NomSaisi().isEmpty() && !PrenomSaisi().isEmpty() &&
                    LoginSaisi().size() >= LongueurMinLoginNouvelUtilisateur && !motDePasse.isEmpty() &&
                    !confirmation.isEmpty() && motDePasse == confirmation);
  EffacerTexte(motDePasse);
  EffacerTexte(confirmation);
}

void TFicheCreationNouvelUtilisateur::BtnOKClick() {
  // Typed differently (blanks included): the dialog stays, without a word.
  if (EditMotDePasse->text() != EditMotDePasseConf->text()) return;
  QString motDePasse = MotDePasseSaisi();
  // Checks the password with the same minimum length and options the viewer was built with. A
  // refusal leaves the dialog open with the typed values in place.
  const bool respecte = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
      FTailleMin, FOptions, motDePasse, ChainesInterdites(), true, false, Viewer);
  EffacerTexte(motDePasse);
  if (respecte) Fermer(mrOk);
}

void TFicheCreationNouvelUtilisateur::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  // A later show finds the viewer already there and does not add a second one.
  if (!Viewer) {
    // Applies the pending layout first, so the panel has its real geometry when the viewer is
    // created in it.
    layout()->activate();
    Viewer = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
        PanelMessages, FTailleMin, FOptions, FOptions.Contient(OGMDP_AvecControleIdentifiantDifferent), false);
    Viewer->setObjectName(QStringLiteral("ViewerContraintesMDP"));
    static_cast<QVBoxLayout*>(PanelMessages->layout())->addWidget(Viewer, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(PanelMessages->layout())->addStretch();
    Viewer->show();
  }
  EditNom->setFocus(Qt::OtherFocusReason);
}

// The last four parameters go both ways: they prefill the fields and receive the answers. On
// cancel they keep the values they came with, and the result is false.
bool SaisirNouvelUtilisateur(const QString& ATitre, const QString& AExplication,
                             TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                             const IPtr<IInformationApplication>& AInformationApplication, QString& ANom,
                             QString& APrenom, TypeLoginOffusque& ALogin, TypeMotDePasseOffusque& AMotDePasse) {
  QPointer<TFicheCreationNouvelUtilisateur> fiche =
      new TFicheCreationNouvelUtilisateur(ATitre, AExplication, AOptions, ATailleMin, AInformationApplication);
  QString login = ALogin.EstVide() ? QString() : ALogin.EnClair();
  QString motDePasse = AMotDePasse.EstVide() ? QString() : AMotDePasse.EnClair();
  fiche->Remplir(ANom, APrenom, login, motDePasse);
  EffacerTexte(motDePasse);
  // The order matters: ShowModal runs first, then the QPointer is tested, as it turns null if the
  // dialog was destroyed while it was open. The fields are read after this test.
  const bool valide = fiche->ShowModal() == mrOk && fiche;
  if (valide) {
    ANom = fiche->NomSaisi();
    APrenom = fiche->PrenomSaisi();
    ALogin = TypeLoginOffusque::Create(fiche->LoginSaisi());
    QString saisi = fiche->MotDePasseSaisi();
    AMotDePasse = TypeMotDePasseOffusque::Create(saisi);
    EffacerTexte(saisi);
  }
  // The dialog was created without an owner, so it is freed here, on cancel as well. Deleting
  // through a null pointer does nothing.
  delete fiche;
  return valide;
}
