/*
 * Serves the SAML metadata check in two stages: the call only queues a request, and an idle turn
 * of the main loop later runs it and notifies the consoles. Each new interlocutor gets its own
 * service, queue and notification, while all of them share one TEtatDelegationsEssai by pointer,
 * which must outlive them. A check's result goes both into the delegation set it names, if the
 * state has it, and out through the notification.
 */
#include "ServeurEssai/ServiceIntegrationSamlEssai.h"

#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "ServeurEssai/PublicationServicesEssai.h"
#include "ServeurEssai/VerificationMetadataEssai.h"
#include "Securite/InterpreteurMetadataSaml.h"


#include <cstdio>
#include <utility>

namespace serveur_essai {

namespace {

// The notification toward the consoles of one interlocutor.
class TDeclNotificationSamlEssai : public TDeclProxyNotification {
  ORQ_CLASSE(TDeclNotificationSamlEssai, TDeclProxyNotification)

 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  // ServirIntegrationSamlEssai declares this proxy on the interlocutor's manager before it asks
  // that manager for the invoker of the same interface.
  void DefinirProxies() override {
    DeclarerProxy(CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<INotifASIntegrationSaml>().get(),
                                                                  TousTypesDeClient, true)
                      .get());
  }
};

// One check asked: the answer goes to the caller's console.
struct TDemandeVerificationSamlEssai {
  // IdAppel goes back unchanged in the notification, so the console can match it with its call;
  // Identifiant selects the delegation set to update.
  TGUID IdAppel;
  TGUID Identifiant;
  QString Url;
};

// The checks to run at the next idle turn of the main loop, once their calls have been answered.
class TVerificationsDiffereesSamlEssai : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TVerificationsDiffereesSamlEssai, TServiceTalmeoNonReentrant)

 public:
  TVerificationsDiffereesSamlEssai(TEtatDelegationsEssai* AEtat, const IPtr<INotifASIntegrationSaml>& ANotification)
      : FEtat(AEtat), FNotification(ANotification) {}
  void Demander(const TDemandeVerificationSamlEssai& ADemande) { FDemandes.append(ADemande); }
  // The queue is emptied before the first check runs, so a request added meanwhile waits for the
  // next turn and does not alter the list being walked.
  bool Executer() override {
    for (const TDemandeVerificationSamlEssai& demande : std::exchange(FDemandes, {})) Verifier(demande);
    return true;
  }

 private:
  // Prepares the reading and the two outcomes as callbacks, then hands them to
  // VerifierMetadataEssai. The outcome callbacks capture ADemande by reference, so they are valid
  // only while this method runs.
  void Verifier(const TDemandeVerificationSamlEssai& ADemande) {
    TVerificationMetadataEssai<TResultatInterpretation> verification;
    // The set's trust when the server has the set; a set still being made reads with none.
    TConfigurationDelegationEssai* jeu = FEtat->Configuration(ADemande.Identifiant);
    const TConfianceMetadata confiance = jeu ? ConfianceDe(jeu->Confiance) : TConfianceMetadata();
    // The trust is captured by value, so the reading does not depend on the set still being there.
    verification.Lire = [confiance](const QByteArray& AOctets) {
      return TInterpreteurMetadataSaml::InterpreterOctets(AOctets, confiance);
    };
    verification.Statut = [](const TResultatInterpretation& AResultat) { return AResultat.ServeurWsFedContacte; };
    verification.Raison = [](const TResultatInterpretation& AResultat) { return AResultat.Raison; };
    verification.SurReussite = [&](const TResultatInterpretation& AResultat) {
      // The set is looked up again when the result arrives, not reused from the pointer above.
      // When it is absent nothing is stored, but the console is still notified.
      if (TConfigurationDelegationEssai* configuration = FEtat->Configuration(ADemande.Identifiant)) {
        configuration->Saml.URLMetadataServeur = ADemande.Url;
        configuration->Saml.Claims = AResultat.Claims;
        configuration->Saml.ServeurContacte = scs_Contacte;
        RetenirLecture(configuration->Confiance, AResultat.Authentification);
      }
      if (FNotification)
        FNotification->SurReussiteVerificationMetadata(ADemande.IdAppel, AResultat.UrlLogin, AResultat.Claims,
                                                       scs_Contacte);
    };
    verification.SurErreur = [&](const QString& AMessage, TypeStatutContactServeur AStatut) {
      // A failure replaces the URL, the contact status and the authentication state; the claims of
      // an earlier success stay in the set.
      if (TConfigurationDelegationEssai* configuration = FEtat->Configuration(ADemande.Identifiant)) {
        configuration->Saml.URLMetadataServeur = ADemande.Url;
        configuration->Saml.ServeurContacte = AStatut;
        configuration->Confiance.EtatAuthentification = AMessage;
      }
      if (FNotification) FNotification->SurErreurVerificationMetadata(ADemande.IdAppel, AMessage, AStatut);
    };
    VerifierMetadataEssai(ADemande.Url, verification);
  }

  // Not owned, and read at each check, so it must stay alive as long as checks can run.
  TEtatDelegationsEssai* FEtat;
  IPtr<INotifASIntegrationSaml> FNotification;
  QList<TDemandeVerificationSamlEssai> FDemandes;
};

class TServiceIntegrationSamlEssai : public TObjetInterfacable, public IServiceASIntegrationSaml {
  ORQ_INTERFACES(TServiceIntegrationSamlEssai, TObjetInterfacable, IServiceASIntegrationSaml)

 public:
  TServiceIntegrationSamlEssai(TEtatDelegationsEssai* AEtat, const IPtr<INotifASIntegrationSaml>& ANotification)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FEtat(AEtat),
        FDifferees(CreerInterface<TVerificationsDiffereesSamlEssai>(AEtat, ANotification)) {
    // Registered for idle turns here and taken out by the destructor; the two calls must stay
    // paired, as the registered object keeps a pointer to the state.
    TServicesApplication::Ajouter(FDifferees, dsiIdle, psiIndifferent, true);
  }
  // A check still to run is dropped with the service.
  ~TServiceIntegrationSamlEssai() override { TServicesApplication::Enlever(FDifferees); }

  // Returns without a result: success or failure reaches the caller only through the notification
  // carrying AIdAppel.
  void VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID& AIdentifiant, const QString&,
                           const QString& AUrl) override {
    FEtat->Appels << QStringLiteral("VerifierUrlMetadata ") + AUrl;
    if (FEtat->JournalAppels) {
      std::printf("delegations %s\n", qPrintable(FEtat->Appels.last()));
      // Flushed at once, so that a process reading this output through a pipe sees the call
      // without waiting for the buffer to fill.
      std::fflush(stdout);
    }
    // The answer leaves first; the check runs after it, as a real server's does.
    FDifferees->Demander({AIdAppel, AIdentifiant, AUrl});
  }

 private:
  TEtatDelegationsEssai* FEtat;
  IPtr<TVerificationsDiffereesSamlEssai> FDifferees;
};

}  // namespace

void ServirIntegrationSamlEssai(TServeurOrqEssai& AServeur, TEtatDelegationsEssai* AEtat) {
  // The handler already in place is copied and called first, so services published earlier are
  // still served. Interlocutors created before this call do not get the service.
  auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [precedent, AEtat](TInterlocuteur* AInterlocuteur) {
    if (precedent) precedent(AInterlocuteur);
    TGestionnaireInvocateursMultiplesCS* gestionnaire = AInterlocuteur->GetGestionnaireInvocateursMultiples();
    // This declaration must precede the request for the invoker below, which looks up the
    // interface in the same manager.
    TDeclProxyNotification::Declarer<TDeclNotificationSamlEssai>(
        gestionnaire, CreerInvocateurNotification(AInterlocuteur, TousTypesDeClient).get());
    const IPtr<IInvocateurMultipleInterface> invocateur = gestionnaire->Invocateur<INotifASIntegrationSaml>();
    const auto notification =
        IPtr<INotifASIntegrationSaml>(static_cast<INotifASIntegrationSaml*>(invocateur->DiffuseurInterface().get()));
    // One service is made for each interlocutor, so its answers go through the notification of the
    // connection that asked.
    const auto service = CreerInterface<TServiceIntegrationSamlEssai>(AEtat, notification);
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<IServiceASIntegrationSaml>().get(),
                                                                       TousTypesDeClient, false);
    proxy->SetObjetServi(static_cast<IServiceASIntegrationSaml*>(service.get()));
    AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
  };
}

}  // namespace serveur_essai
