/*
 * Shows the HTTP client settings form and asks the user for proxy credentials, on behalf of the
 * graphical sessions class. The class methods prepare their arguments and hand over to two free
 * functions, each of which runs a modal dialog and returns once it is closed. Sessions made for a
 * thread are of the same graphical class.
 */
#include "Dialogues/SessionsClientsHttpAppGraphique.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "Dialogues/FicheConfigClientsHttp.h"
#include "Plateforme/Format.h"

void AfficherConfigClientsHttpAvecVerification(const IPtr<IConfigClientsHttp>& config, QWidget* parent,
                                               const IPtr<IAttente>& attente, bool chercherMeilleureConfig) {
  const IPtr<IServiceTalmeo> verification(CreerInterface<TServiceVerificationChangementConfig>(config));
  TServicesApplication::Ajouter(verification, dsiIdle, psiIndifferent, true);
  // The destructor withdraws the service on every way out, an exception from the form included.
  // Being declared before the form, the guard is destroyed after it, so the service stays
  // registered for the form's whole life.
  struct TEnlever {
    IPtr<IServiceTalmeo> Service;
    ~TEnlever() { TServicesApplication::Enlever(Service); }
  } enlever{verification};
  TFicheConfigClientsHttp fiche(parent, config, attente, chercherMeilleureConfig);
  fiche.exec();
}

bool DemanderInfoAuthProxyUtilisateur(const QString& proxy, TypeInfoAuthHttp& infoAuth) {
  // A modal dialog already open comes first, so that this one opens above it and can take input.
  // With no active window the parent is null and the dialog stands alone.
  QWidget* parent =
      QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QDialog dialogue(parent);
  dialogue.setObjectName(QStringLiteral("DemandeAuthentification"));
  dialogue.setWindowTitle(SessionsClientsHttp_RS_AuthentificationNecessaire);
  auto* disposition = new QFormLayout(&dialogue);
  auto* message = new QLabel(Format(SessionsClientsHttp_RS_AuthentificationNecessaire_S, {proxy}), &dialogue);
  message->setObjectName(QStringLiteral("lbMessage"));
  // The proxy text is part of the message; plain text keeps the label from reading any markup in
  // it.
  message->setTextFormat(Qt::PlainText);
  disposition->addRow(message);
  auto* identifiant = new QLineEdit(&dialogue);
  identifiant->setObjectName(QStringLiteral("edIdentifiant"));
  auto* motDePasse = new QLineEdit(&dialogue);
  motDePasse->setObjectName(QStringLiteral("edMotDePasse"));
  motDePasse->setEchoMode(QLineEdit::Password);
  disposition->addRow(SessionsClientsHttpAppGraphique_RS_Identifiant, identifiant);
  disposition->addRow(SessionsClientsHttpAppGraphique_RS_MotDePasse, motDePasse);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  disposition->addRow(boutons);
  // infoAuth is written only after OK; on Cancel or Escape the caller's values stay as they were.
  // Empty fields are accepted.
  const bool valide = dialogue.exec() == QDialog::Accepted;
  if (valide) {
    infoAuth.Identifiant = TypeLoginOffusque::Create(identifiant->text());
    infoAuth.MotDePasse = TypeMotDePasseOffusque::Create(motDePasse->text());
  }
  // The clear password leaves the edit before the dialog goes.
  motDePasse->clear();
  return valide;
}

IPtr<TSessionsClientsHttpAppGraphique> TSessionsClientsHttpAppGraphique::Create(
    IInformationApplication& informationApplication, IDossierSpecial& dossierSpecial, bool avecNomMachine) {
  return CreerInterface<TSessionsClientsHttpAppGraphique>(
      DossierConfig(dossierSpecial), ConstruireUserAgent(informationApplication, avecNomMachine));
}

bool TSessionsClientsHttpAppGraphique::DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth) {
  return DemanderInfoAuthProxyUtilisateur(proxy, infoAuth);
}

void TSessionsClientsHttpAppGraphique::AfficherConfigClientsHttp(QWidget* parent, const IPtr<IAttente>& attente,
                                                                 bool chercherMeilleureConfig) {
  LancerRecherchesParamProxy();
  // This pointer lasts until the modal form has closed, as the call below returns only then.
  const IPtr<IConfigClientsHttp> config(static_cast<TSessionsClientsHttp*>(this));
  AfficherConfigClientsHttpAvecVerification(config, parent, attente, chercherMeilleureConfig);
}

// The pointer returned names the base, but the object is of this class.
IPtr<TSessionsClientsHttp> TSessionsClientsHttpAppGraphique::CreerPourThread(TThreadConfigClientsHttp* threadConfig) {
  return IPtr<TSessionsClientsHttp>(CreerInterface<TSessionsClientsHttpAppGraphique>(threadConfig));
}
