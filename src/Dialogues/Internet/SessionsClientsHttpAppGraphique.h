#pragma once
// What the graphic application adds to its HTTP client service: the "Configuration HTTP" dialog shown with the
// idle-time check that brings the configuration thread's changes to the service's copy while it is open, and the
// login dialog that asks the user for the credentials a proxy wants.

#include "Application/ServicesApplication.h"
#include "Dialogues/Internet/DialogueTestAccesInternet.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Reseau/Http/SessionsClientsHttp.h"

class QWidget;

ORQ_TEXTE(SessionsClientsHttp_RS_AuthentificationNecessaire, "Demande d'authentification")
ORQ_TEXTE(SessionsClientsHttp_RS_AuthentificationNecessaire_S, "Veuillez vous authentifier auprès du serveur proxy %s")

// At idle time: the service's copy of the configuration follows the configuration thread (the dialog then redraws
// from the change notification). Stays registered until removed.
class TServiceVerificationChangementConfig : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TServiceVerificationChangementConfig, TServiceTalmeoNonReentrant)

 public:
  explicit TServiceVerificationChangementConfig(const IPtr<IConfigClientsHttp>& config) : FConfig(config) {}
  bool Executer() override {
    FConfig->VerifierChangementConfig(false);
    return true;
  }

 private:
  IPtr<IConfigClientsHttp> FConfig;
};

// Shows the dialog modally over the service, the idle check registered meanwhile (removed also when a step
// raises).
void AfficherConfigClientsHttpAvecVerification(const IPtr<IConfigClientsHttp>& config, QWidget* parent,
                                               const IPtr<IAttente>& attente, bool chercherMeilleureConfig);

// The identification dialog for a proxy, which it names; when the user validates, the login and password are set
// in infoAuth (held obfuscated) and the answer is true. The scheme is the caller's.
bool DemanderInfoAuthProxyUtilisateur(const QString& proxy, TypeInfoAuthHttp& infoAuth);

// The HTTP client service of the graphic application: the user is asked for the credentials a proxy wants, and
// the configuration dialog is shown over the service.
class TSessionsClientsHttpAppGraphique : public TSessionsClientsHttp, public ISessionsClientsHttpAppGraphique {
  ORQ_INTERFACES(TSessionsClientsHttpAppGraphique, TSessionsClientsHttp, ISessionsClientsHttpAppGraphique)

 public:
  static IPtr<TSessionsClientsHttpAppGraphique> Create(IInformationApplication& informationApplication,
                                                       IDossierSpecial& dossierSpecial, bool avecNomMachine);
  using TSessionsClientsHttp::TSessionsClientsHttp;

  // The login dialog (DemanderInfoAuthProxyUtilisateur).
  bool DemanderInfoAuthProxy(const QString& proxy, TypeInfoAuthHttp& infoAuth) override;
  // Starts the searches of proxy settings, then shows the "Configuration HTTP" dialog modally.
  void AfficherConfigClientsHttp(QWidget* parent, const IPtr<IAttente>& attente,
                                 bool chercherMeilleureConfig) override;

 protected:
  IPtr<TSessionsClientsHttp> CreerPourThread(TThreadConfigClientsHttp* threadConfig) override;
};
