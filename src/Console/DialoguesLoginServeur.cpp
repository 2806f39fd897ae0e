#include "Console/DialoguesLoginServeur.h"

#include "CommunProduits/Affichage/QzStyleElements.h"
#include "Plateforme/Format.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* EditLoginServeur(const QString& ANom, QWidget* AParent, bool AMotDePasse = false) {
  auto* edit = new QLineEdit(AParent);
  edit->setObjectName(ANom);
  if (AMotDePasse) edit->setEchoMode(QLineEdit::Password);
  return edit;
}

// The Valider and Annuler row of a login dialog.
QHBoxLayout* BoutonsLoginServeur(QDialog* ADialogue) {
  auto* valider = new QPushButton(DialoguesLoginServeur_RS_Valider.Texte(), ADialogue);
  valider->setObjectName(QStringLiteral("valider"));
  valider->setDefault(true);
  auto* annuler = new QPushButton(DialoguesLoginServeur_RS_Annuler.Texte(), ADialogue);
  annuler->setObjectName(QStringLiteral("annuler"));
  QObject::connect(valider, &QPushButton::clicked, ADialogue, &QDialog::accept);
  QObject::connect(annuler, &QPushButton::clicked, ADialogue, &QDialog::reject);
  auto* ligne = new QHBoxLayout;
  ligne->addStretch();
  ligne->addWidget(valider);
  ligne->addWidget(annuler);
  return ligne;
}

// Overwrites what the edit holds before it empties it.
void EffacerEditLoginServeur(QLineEdit* AEdit) {
  QString texte = AEdit->text();
  AEdit->setText(QString(texte.size(), QLatin1Char(' ')));
  AEdit->clear();
  EffacerTexte(texte);
}

}  // namespace

TFicheIdentificationServeur::TFicheIdentificationServeur(const QString& ACaption, const QString& AMessage,
                                                         const QString& ALoginPropose, QWidget* AParent)
    : QDialog(AParent) {
  setWindowTitle(ACaption.isEmpty() ? DialoguesLoginServeur_RS_Connexion.Texte() : ACaption);
  FLogin = EditLoginServeur(QStringLiteral("login"), this);
  FLogin->setText(ALoginPropose);
  FMotDePasse = EditLoginServeur(QStringLiteral("motDePasse"), this, true);
  auto* champs = new QFormLayout;
  champs->addRow(DialoguesLoginServeur_RS_Identifiant.Texte(), FLogin);
  champs->addRow(DialoguesLoginServeur_RS_MotDePasse.Texte(), FMotDePasse);
  auto* d = new QVBoxLayout(this);
  if (!AMessage.isEmpty()) {
    auto* message = new QLabel(AMessage, this);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    d->addWidget(message);
  }
  d->addLayout(champs);
  d->addLayout(BoutonsLoginServeur(this));
  (ALoginPropose.isEmpty() ? FLogin : FMotDePasse)->setFocus();
  if (QWidget* fenetre = parentWidget() ? parentWidget()->window() : nullptr) fenetre->installEventFilter(this);
}

void TFicheIdentificationServeur::Centrer() {
  const QWidget* fenetre = parentWidget() ? parentWidget()->window() : nullptr;
  if (!fenetre || !fenetre->isVisible()) return;
  const QRect cadre = frameGeometry();
  move(fenetre->frameGeometry().center() - QPoint(cadre.width() / 2, cadre.height() / 2) + (pos() - cadre.topLeft()));
}

void TFicheIdentificationServeur::showEvent(QShowEvent* AEvenement) {
  QDialog::showEvent(AEvenement);
  Centrer();
}

bool TFicheIdentificationServeur::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (parentWidget() && AObjet == parentWidget()->window() &&
      (AEvenement->type() == QEvent::Move || AEvenement->type() == QEvent::Resize) && isVisible())
    Centrer();
  return QDialog::eventFilter(AObjet, AEvenement);
}

QWidget* FenetreProprietaireDialogues() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return FichePrincipale();
}

TFicheIdentificationServeur::~TFicheIdentificationServeur() { EffacerEditLoginServeur(FMotDePasse); }

QString TFicheIdentificationServeur::Login() const { return FLogin->text(); }

QString TFicheIdentificationServeur::MotDePasse() const { return FMotDePasse->text(); }

TFicheSuperAdministrateurServeur::TFicheSuperAdministrateurServeur(const QString& ATitre, const QString& ATexte,
                                                                 int32_t ATailleMin, QWidget* AParent)
    : QDialog(AParent), FTailleMin(ATailleMin) {
  setWindowTitle(ATitre.isEmpty() ? DialoguesLoginServeur_RS_TitrePremierSuperAdministrateur.Texte() : ATitre);
  FNom = EditLoginServeur(QStringLiteral("nom"), this);
  FPrenom = EditLoginServeur(QStringLiteral("prenom"), this);
  FLogin = EditLoginServeur(QStringLiteral("login"), this);
  FMotDePasse = EditLoginServeur(QStringLiteral("motDePasse"), this, true);
  FConfirmation = EditLoginServeur(QStringLiteral("confirmation"), this, true);
  auto* texte = new QLabel(ATexte, this);
  texte->setObjectName(QStringLiteral("texte"));
  texte->setWordWrap(true);
  FErreur = new QLabel(this);
  FErreur->setObjectName(QStringLiteral("erreur"));
  FErreur->setStyleSheet(QStringLiteral("color: #C00000"));
  auto* champs = new QFormLayout;
  champs->addRow(DialoguesLoginServeur_RS_Nom.Texte(), FNom);
  champs->addRow(DialoguesLoginServeur_RS_Prenom.Texte(), FPrenom);
  champs->addRow(DialoguesLoginServeur_RS_Identifiant.Texte(), FLogin);
  champs->addRow(DialoguesLoginServeur_RS_MotDePasse.Texte(), FMotDePasse);
  champs->addRow(DialoguesLoginServeur_RS_Confirmation.Texte(), FConfirmation);
  auto* d = new QVBoxLayout(this);
  d->addWidget(texte);
  d->addLayout(champs);
  d->addWidget(FErreur);
  d->addLayout(BoutonsLoginServeur(this));
}

TFicheSuperAdministrateurServeur::~TFicheSuperAdministrateurServeur() {
  EffacerEditLoginServeur(FMotDePasse);
  EffacerEditLoginServeur(FConfirmation);
}

void TFicheSuperAdministrateurServeur::Remplir(const QString& ANom, const QString& APrenom, const QString& ALogin,
                                              const QString& AMotDePasse) {
  FNom->setText(ANom);
  FPrenom->setText(APrenom);
  FLogin->setText(ALogin);
  FMotDePasse->setText(AMotDePasse);
  FConfirmation->setText(AMotDePasse);
}

QString TFicheSuperAdministrateurServeur::Refus() const {
  for (const QLineEdit* edit : {FNom, FPrenom, FLogin, FMotDePasse})
    if (edit->text().trimmed().isEmpty()) return DialoguesLoginServeur_RS_ChampsRequis.Texte();
  if (FMotDePasse->text().size() < FTailleMin) return Format(DialoguesLoginServeur_RS_MotDePasseCourt_D, {FTailleMin});
  if (FMotDePasse->text() != FConfirmation->text()) return DialoguesLoginServeur_RS_ConfirmationDifferente.Texte();
  return {};
}

void TFicheSuperAdministrateurServeur::accept() {
  const QString refus = Refus();
  FErreur->setText(refus);
  if (refus.isEmpty()) QDialog::accept();
}

bool TDialoguesLoginServeurConsole::DemanderIdentifiantEtMotDePasse(const QString& ACaption, const QString& AMessage,
                                                                    const QString& ALoginPropose, QString& ALogin,
                                                                    QString& AMotDePasse) {
  QPointer<TFicheIdentificationServeur> fiche =
      new TFicheIdentificationServeur(ACaption, AMessage, ALoginPropose, FenetreProprietaireDialogues());
  const bool ok = fiche->exec() == QDialog::Accepted && fiche;
  if (ok) {
    ALogin = fiche->Login();
    AMotDePasse = fiche->MotDePasse();
  }
  delete fiche;
  return ok;
}

bool TDialoguesLoginServeurConsole::DemanderPremierSuperAdministrateur(
    const QString& ATitre, const QString& ATexte, const TypeOptionsGenerationMotDePasse&, int32_t ATailleMin,
    const IPtr<IInformationApplication>&, QString& ANom, QString& APrenom, TypeLoginOffusque& ALogin,
    TypeMotDePasseOffusque& AMotDePasse) {
  QPointer<TFicheSuperAdministrateurServeur> fiche = new TFicheSuperAdministrateurServeur(ATitre, ATexte, ATailleMin);
  QString motDePasse = AMotDePasse.EstVide() ? QString() : AMotDePasse.EnClair();
  fiche->Remplir(ANom, APrenom, ALogin.EstVide() ? QString() : ALogin.EnClair(), motDePasse);
  EffacerTexte(motDePasse);
  const bool ok = fiche->exec() == QDialog::Accepted && fiche;
  if (ok) {
    ANom = fiche->EditNom()->text().trimmed();
    APrenom = fiche->EditPrenom()->text().trimmed();
    ALogin = TypeLoginOffusque::Create(fiche->EditLogin()->text());
    QString saisi = fiche->EditMotDePasse()->text();
    AMotDePasse = TypeMotDePasseOffusque::Create(saisi);
    EffacerTexte(saisi);
  }
  delete fiche;
  return ok;
}
