/*
 * Opens the two dialogs the HTTP client service needs: its configuration and the login for a
 * proxy. AfficherConfigClientsHttp starts the proxy searches, then passes the service itself, as
 * an IConfigClientsHttp, to the free function that runs the dialog between the registration and
 * the removal of the idle check. The dialog work sits in free functions, to which the class
 * methods forward.
 */
#include "Dialogues/Internet/SessionsClientsHttpAppGraphique.h"
#include "Dialogues/FicheModaleSkin.h"

#include <QApplication>

#include "Dialogues/Internet/FicheConfigClientsHttp.h"
#include "Dialogues/MotsDePasse/Fiche_VerificationMDP.h"
#include "Plateforme/Format.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"

void AfficherConfigClientsHttpAvecVerification(const IPtr<IConfigClientsHttp>& config, QWidget* parent,
                                               const IPtr<IAttente>& attente, bool chercherMeilleureConfig) {
  const IPtr<IServiceTalmeo> verification(CreerInterface<TServiceVerificationChangementConfig>(config));
  TServicesApplication::Ajouter(verification, dsiIdle, psiIndifferent, true);
  // Declared after Ajouter and before the dialog: destruction runs in reverse order, so the dialog
  // goes first and the check is removed after it, on a normal return as on an exception.
  struct TEnlever {
    IPtr<IServiceTalmeo> Service;
    ~TEnlever() { TServicesApplication::Enlever(Service); }
  } enlever{verification};
  TFicheConfigClientsHttp fiche(parent, config, attente, chercherMeilleureConfig);
  ExecuterDialogue(fiche);
}

bool DemanderInfoAuthProxyUtilisateur(const QString& proxy, TypeInfoAuthHttp& infoAuth) {
  // An open modal dialog wins over the active window, so that the login opens above it; with
  // neither, the parent is null.
  QWidget* parent =
      QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QString login;
  TypeMotDePasseOffusque motDePasse;
  if (!SaisirIdentification(SessionsClientsHttp_RS_AuthentificationNecessaire,
                            Format(SessionsClientsHttp_RS_AuthentificationNecessaire_S, {proxy}), QString(), login,
                            motDePasse, parent))
    return false;
  // Reached on validation alone: a cancelled dialog leaves infoAuth untouched.
  infoAuth.Identifiant = TypeLoginOffusque::Create(login);
  infoAuth.MotDePasse = motDePasse;
  EffacerTexte(login);
  return true;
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
  const IPtr<IConfigClientsHttp> config(static_cast<TSessionsClientsHttp*>(this));
  AfficherConfigClientsHttpAvecVerification(config, parent, attente, chercherMeilleureConfig);
}

// The thread's instance is of this same class, so a proxy login asked through it opens the same
// dialog.
IPtr<TSessionsClientsHttp> TSessionsClientsHttpAppGraphique::CreerPourThread(TThreadConfigClientsHttp* threadConfig) {
  return IPtr<TSessionsClientsHttp>(CreerInterface<TSessionsClientsHttpAppGraphique>(threadConfig));
}
