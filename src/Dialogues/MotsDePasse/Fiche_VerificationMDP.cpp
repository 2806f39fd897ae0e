#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"

#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr int32_t LargeurDlgVerificationMDP = 360;
constexpr int32_t MargeDlgVerificationMDP = 10;
constexpr int32_t LargeurBoutonVerificationMDP = 90;

// A caption followed by its colon, a space between as French writes it: the dictionary trims its texts, so the
// space that leads the colon's own text is gone once the texts are read from the resource module.
QString AvecDeuxPoints(const QString& ALibelle) {
  // Trimming makes both forms of the text give the same result: " :" and ":" each turn "Mot de
  // passe" into "Mot de passe :".
  return ALibelle + u' ' + Fiche_VerificationMDP_RS_DeuxPoints.Texte().trimmed();
}
}  // namespace

// The text is copied first because the edit no longer holds it when EffacerTexte runs. An edit of
// 8 characters receives 8 spaces, then becomes empty. Both steps go through the normal setters, so
// slots connected to textChanged run during the wipe. A null edit is ignored.
void EffacerEditMotDePasse(QLineEdit* AEdit) {
  if (!AEdit) return;
  QString texte = AEdit->text();
  AEdit->setText(QString(texte.size(), QLatin1Char(' ')));
  AEdit->clear();
  EffacerTexte(texte);
}

// The new layout installs itself on APanel, which must not have one yet, and the widgets added
// become its children. The stretch takes the spare width, which keeps the buttons on the right
// even without AGauche.
void DisposerBoutonsDialogue(QWidget* APanel, QWidget* AGauche, std::initializer_list<QWidget*> ABoutons,
                             int32_t ALargeurMin) {
  auto* ligne = new QHBoxLayout(APanel);
  ligne->setContentsMargins(0, 0, 0, 0);
  if (AGauche) ligne->addWidget(AGauche);
  ligne->addStretch();
  for (QWidget* bouton : ABoutons) {
    bouton->setMinimumWidth(ALargeurMin);
    ligne->addWidget(bouton);
  }
}

TDlgVerificationMDP::TDlgVerificationMDP(QWidget* AOwner) : TFicheModaleSkin(AOwner, 0) {
  setObjectName(QStringLiteral("DlgVerificationMDP"));
  setWindowTitle(Fiche_VerificationMDP_RS_Connexion.Texte());
  LabelExplication = new TQzLabel(this);
  LabelExplication->setObjectName(QStringLiteral("LabelExplication"));
  LabelExplication->setWordWrap(true);
  LabelExplication->hide();
  LUserName = new TQzLabel(this);
  LUserName->setObjectName(QStringLiteral("LUserName"));
  PUserName = new TQzEdit(this);
  PUserName->setObjectName(QStringLiteral("PUserName"));
  PUserName->setMaxLength(LongueurMaxLoginVerificationMDP);
  // The filter lets eventFilter see the Enter key before the edit and the dialog's default button
  // do.
  PUserName->installEventFilter(this);
  Label1 = new TQzLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  EditMotDePasse = new TQzEditPassword(this);
  EditMotDePasse->setObjectName(QStringLiteral("EditMotDePasse"));
  EditMotDePasse->installEventFilter(this);
  PanelBouton = new TQzSkinPanel(this);
  BtnOK = new TQzButton(PanelBouton);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnCancel = new TQzButton(PanelBouton);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  // An in-place entry elsewhere ends before the dialog answers.
  for (TQzButton* bouton : {BtnOK, BtnCancel}) bouton->installEventFilter(this);
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  DisposerBoutonsDialogue(PanelBouton, nullptr, {BtnCancel, BtnOK}, LargeurBoutonVerificationMDP);
  auto* d = new QVBoxLayout(this);
  d->setContentsMargins(MargeDlgVerificationMDP, MargeDlgVerificationMDP, MargeDlgVerificationMDP,
                        MargeDlgVerificationMDP);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelExplication, LUserName, PUserName, Label1, EditMotDePasse})
    d->addWidget(w);
  d->addSpacing(MargeDlgVerificationMDP);
  d->addWidget(PanelBouton);
  // The window always takes the size its layout asks for, so it grows or shrinks when the
  // explanation is shown or hidden, and the user cannot resize it.
  d->setSizeConstraint(QLayout::SetFixedSize);
  // Word wrap needs a known width to compute the height. When the label is shown, 360 plus two
  // margins of 10 make the content at least 380 wide.
  LabelExplication->setFixedWidth(LargeurDlgVerificationMDP);
  SetPosition(TPosition::poMainFormCenter);
}

// The body runs before the base classes delete the child widgets, so the edit still exists here.
TDlgVerificationMDP::~TDlgVerificationMDP() { EffacerEditMotDePasse(EditMotDePasse); }

void TDlgVerificationMDP::Initialiser(const QString& ATitre, const QString& AExplication,
                                      const QString& ALoginInitial) {
  setWindowTitle(ATitre.isEmpty() ? Fiche_VerificationMDP_RS_Identification.Texte() : ATitre);
  LabelExplication->SetCaption(AExplication);
  LabelExplication->setVisible(!AExplication.isEmpty());
  LUserName->setVisible(true);
  PUserName->setVisible(true);
  LUserName->setEnabled(true);
  PUserName->setEnabled(true);
  // An empty login leaves the field as it is, so a dialog prepared again keeps the earlier entry,
  // while the password below is wiped each time.
  if (!ALoginInitial.isEmpty()) PUserName->setText(ALoginInitial);
  EffacerEditMotDePasse(EditMotDePasse);
  AffecterEditInitial(ALoginInitial.isEmpty() ? static_cast<QLineEdit*>(PUserName) : EditMotDePasse);
  AutoriserSaisie();
}

// Must cover the same widgets as InterdireSaisie: a child disabled explicitly stays disabled when
// only its parent is enabled again. PUserName is not listed because it follows the state of the
// dialog.
void TDlgVerificationMDP::AutoriserSaisie() {
  for (QWidget* w : std::initializer_list<QWidget*>{BtnOK, BtnCancel, EditMotDePasse, this}) w->setEnabled(true);
}

void TDlgVerificationMDP::InterdireSaisie() {
  for (QWidget* w : std::initializer_list<QWidget*>{BtnOK, BtnCancel, EditMotDePasse, this}) w->setEnabled(false);
}

QString TDlgVerificationMDP::GetLoginSaisi() const { return PUserName->text(); }

QString TDlgVerificationMDP::GetMotDePasseSaisi() const { return EditMotDePasse->text(); }

void TDlgVerificationMDP::BtnOKClick() {
  // The login is required only while its field is visible. Spaces alone count as empty, but the
  // trimming serves this test only: GetLoginSaisi returns the text as typed.
  if (PUserName->isVisible() && PUserName->text().trimmed().isEmpty()) {
    MessageAlerte(Fiche_VerificationMDP_RS_IdentifiantObligatoire.Texte());
    if (PUserName->isEnabled() && PUserName->isVisible()) PUserName->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (EditMotDePasse->text().trimmed().isEmpty()) {
    MessageAlerte(Fiche_VerificationMDP_RS_MotDePasseObligatoire.Texte());
    EditMotDePasse->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Locked before closing, so that Enter in the password edit, which tests BtnOK, cannot validate
  // a second time. The next showEvent unlocks the fields.
  InterdireSaisie();
  Fermer(mrOk);
}

// Null when there is neither an owner nor a main form, or when this dialog is itself the main
// form, which would otherwise follow itself. Callers must test the result.
QWidget* TDlgVerificationMDP::FenetreDeReference() const {
  if (parentWidget()) return parentWidget()->window();
  QWidget* principale = FichePrincipale();
  return principale != this ? principale : nullptr;
}

void TDlgVerificationMDP::Centrer() {
  const QWidget* fenetre = FenetreDeReference();
  if (!fenetre || !fenetre->isVisible()) return;
  const QRect cadre = frameGeometry();
  // With a reference centre at (500, 400) and a dialog frame of 380 by 200, the corner goes to
  // (310, 300). The last term corrects for any gap between pos() and the frame's corner, and is
  // zero when they coincide.
  move(fenetre->frameGeometry().center() - QPoint(cadre.width() / 2, cadre.height() / 2) + (pos() - cadre.topLeft()));
}

void TDlgVerificationMDP::showEvent(QShowEvent* AEvenement) {
  Label1->SetCaption(AvecDeuxPoints(Fiche_VerificationMDP_RS_MotDePasse.Texte()));
  BtnOK->SetCaption(Fiche_VerificationMDP_RS_Valider.Texte());
  BtnCancel->SetCaption(Fiche_VerificationMDP_RS_Annuler.Texte());
  LUserName->SetCaption(AvecDeuxPoints(Fiche_VerificationMDP_RS_IdentifiantDeConnexion.Texte()));
  AutoriserSaisie();
  TFicheModaleSkin::showEvent(AEvenement);
  // The dialog follows the window it belongs to while it is shown.
  if (QWidget* fenetre = FenetreDeReference(); fenetre && fenetre != FFenetreSuivie) {
    // Only one window is followed at a time, so the filter leaves the old one before moving to the
    // new one. The QPointer is null if that window has been destroyed.
    if (FFenetreSuivie) FFenetreSuivie->removeEventFilter(this);
    FFenetreSuivie = fenetre;
    fenetre->installEventFilter(this);
  }
  Centrer();
  if (FEditInitial) {
    activateWindow();
    FEditInitial->setFocus(Qt::OtherFocusReason);
    // Used once: a later show without a new Initialiser or AffecterEditInitial does not force the
    // focus.
    FEditInitial = nullptr;
  }
}

bool TDlgVerificationMDP::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (AObjet == FFenetreSuivie && (AEvenement->type() == QEvent::Move || AEvenement->type() == QEvent::Resize) &&
      isVisible())
    Centrer();
  if (AEvenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(AEvenement)->key();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    if (entree && AObjet == PUserName) {
      // Enter moves on to the password instead of validating. Returning true consumes the key,
      // which would otherwise reach the default button.
      EditMotDePasse->setFocus(Qt::OtherFocusReason);
      return true;
    }
    // The default button.
    if (entree && AObjet == EditMotDePasse) {
      // Consumed as well, so the default button does not answer the same key a second time.
      if (BtnOK->isEnabled()) BtnOKClick();
      return true;
    }
  }
  if (AEvenement->type() == QEvent::MouseButtonPress && (AObjet == BtnOK || AObjet == BtnCancel))
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  return TFicheModaleSkin::eventFilter(AObjet, AEvenement);
}

bool SaisirIdentification(const QString& ATitre, const QString& AExplication, const QString& ALoginInitial,
                          QString& ALogin, TypeMotDePasseOffusque& AMotDePasse, QWidget* AOwner) {
  ALogin.clear();
  AMotDePasse = TypeMotDePasseOffusque();
  QPointer<TDlgVerificationMDP> fiche = new TDlgVerificationMDP(AOwner);
  fiche->Initialiser(ATitre, AExplication, ALoginInitial);
  // The pointer is tested after ShowModal because the dialog may be destroyed while its event loop
  // runs, for instance along with its owner. The fields are then out of reach and the call counts
  // as cancelled.
  const bool valide = fiche->ShowModal() == mrOk && fiche;
  if (valide) {
    ALogin = fiche->GetLoginSaisi();
    QString motDePasse = fiche->GetMotDePasseSaisi();
    AMotDePasse = TypeMotDePasseOffusque::Create(motDePasse);
    EffacerTexte(motDePasse);
  }
  // Comes after the reads, since the destructor wipes the password edit. Deleting a null pointer
  // does nothing.
  delete fiche;
  return valide;
}
