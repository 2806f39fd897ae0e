/*
 * Holds the metadata checks that consoles ask for in a queue, then works through it: each address
 * is downloaded with libcurl, interpreted, logged and its outcome notified.
 * ServirIntegrationWsFedEssai hooks the creation of interlocutors and gives each one a service
 * that fills the queue and an idle task that empties it through RepondreVerificationsWsFedEssai.
 * All of them share one TEtatIntegrationWsFedEssai by bare pointer, so that state must outlive the
 * server's interlocutors. The hook must be set before the consoles that need the service connect.
 */
#include "ServeurEssai/ServiceIntegrationWsFedEssai.h"

#include "ServeurEssai/ServeurOrqEssai.h"
#include "ServeurEssai/ServicesDelegationsEssai.h"
#include "ServeurEssai/VerificationMetadataEssai.h"
#include "Application/ServicesApplication.h"
#include "Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "Communication/Services/InvocateurMultipleCS.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Securite/InterpreteurMetadataWsFed.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace serveur_essai {

namespace {

// libcurl may deliver the body in several pieces, hence the append. Returning any other count than
// the one received would make it abort the transfer.
size_t RecevoirMetadataWsFed(char* ADonnees, size_t ATaille, size_t ANombre, void* ACorps) {
  static_cast<QByteArray*>(ACorps)->append(ADonnees, static_cast<qsizetype>(ATaille * ANombre));
  return ATaille * ANombre;
}

// The notification toward the consoles, through the first interlocutor (none while none serves).
IPtr<INotifASIntegrationWsFed> NotificationWsFedEssai(const TEtatIntegrationWsFedEssai& AEtat) {
  if (AEtat.Interlocuteurs.isEmpty()) return nullptr;
  const IPtr<IInvocateurMultipleInterface> invocateur =
      AEtat.Interlocuteurs.first()->GetGestionnaireInvocateursMultiples()->Invocateur<INotifASIntegrationWsFed>();
  return IPtr<INotifASIntegrationWsFed>(static_cast<INotifASIntegrationWsFed*>(invocateur->DiffuseurInterface().get()));
}

class TDeclNotificationWsFedEssai : public TDeclProxyNotification {
  ORQ_CLASSE(TDeclNotificationWsFedEssai, TDeclProxyNotification)

 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override {
    DeclarerProxy(CreerInterface<TProxyGeneriqueServiceInvocable>(DescriptionLocale<INotifASIntegrationWsFed>().get(),
                                                                  TousTypesDeClient, true)
                      .get());
  }
};

// Answers the waiting checks at the main loop's idle turn, after the call that asked has had its answer.
class TReponsesWsFedEssai : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TReponsesWsFedEssai, TServiceTalmeoNonReentrant)

 public:
  explicit TReponsesWsFedEssai(TEtatIntegrationWsFedEssai* AEtat) : FEtat(AEtat) {}
  bool Executer() override {
    // Suspendu is tested here only: a direct call to RepondreVerificationsWsFedEssai answers the
    // queue even while it is true.
    if (!FEtat->Suspendu) RepondreVerificationsWsFedEssai(*FEtat);
    return true;
  }

 private:
  TEtatIntegrationWsFedEssai* FEtat;
};

class TServiceIntegrationWsFedEssai : public TObjetInterfacable, public IServiceASIntegrationWsFed {
  ORQ_INTERFACES(TServiceIntegrationWsFedEssai, TObjetInterfacable, IServiceASIntegrationWsFed)

 public:
  TServiceIntegrationWsFedEssai(TEtatIntegrationWsFedEssai* AEtat, TInterlocuteur* AInterlocuteur)
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FEtat(AEtat),
        FInterlocuteur(AInterlocuteur),
        FReponses(CreerInterface<TReponsesWsFedEssai>(AEtat).get()) {
    // The state keeps a bare pointer; the destructor takes it out again, so that no notification
    // goes through an interlocutor whose service is gone.
    FEtat->Interlocuteurs.append(AInterlocuteur);
    // Each interlocutor's service registers its own idle task on the shared state. The first one
    // to run empties the queue for all, and the others then find nothing to answer.
    TServicesApplication::Ajouter(FReponses, dsiIdle, psiIndifferent, true);
  }
  ~TServiceIntegrationWsFedEssai() override {
    FEtat->Interlocuteurs.removeAll(FInterlocuteur);
    TServicesApplication::Enlever(FReponses);
  }

  // Queues without validating or fetching, so even a malformed address is accepted here and its
  // refusal arrives later as a notification.
  void VerifierUrlMetadata(const TGUID& AIdAppel, const TGUID& AIdentifiant, const QString& ANom,
                           const QString& AUrl) override {
    FEtat->Appels << u"VerifierUrlMetadata %1 %2"_s.arg(ANom, AUrl);
    FEtat->EnAttente.append({AIdAppel, AIdentifiant, ANom, AUrl});
  }

 private:
  TEtatIntegrationWsFedEssai* FEtat;
  TInterlocuteur* FInterlocuteur;
  IPtr<IServiceTalmeo> FReponses;
};

}  // namespace

QByteArray TelechargerMetadataWsFedEssai(const QString& AUrl, const QString& AAutorite) {
  // Strict mode rejects a malformed address, where Qt's default tolerant mode would try to correct
  // it.
  const QUrl url(AUrl, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
    throw Exception(u"Adresse invalide : "_s + AUrl);
  // The test server never leaves the machine.
  if (!EstBoucleLocaleEssai(url.host())) throw Exception(u"Adresse hors de la boucle locale : "_s + AUrl);
  // The deleter frees the handle on every way out, including the exceptions raised below.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw Exception(u"Transfert impossible"_s);
  const QByteArray adresse = url.toString(QUrl::FullyEncoded).toUtf8();
  const QByteArray autorite = QFile::encodeName(AAutorite);
  QByteArray corps;
  curl_easy_setopt(curl.get(), CURLOPT_URL, adresse.constData());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,http");
  // With an authority file given, the certificate directory is cleared too; otherwise libcurl
  // could also accept an authority found in its default directory.
  if (!AAutorite.isEmpty()) {
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, autorite.constData());
    curl_easy_setopt(curl.get(), CURLOPT_CAPATH, nullptr);
  }
  // The star turns proxies off for every host, including one set by environment variables, so the
  // request goes straight to the loopback.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // 16 << 20 is 16,777,216 bytes (16 MiB). The cast matters: the option is read as a curl_off_t
  // through variable arguments, which convert nothing.
  curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(16 << 20));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, RecevoirMetadataWsFed);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &corps);
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) throw Exception(QString::fromUtf8(curl_easy_strerror(code)));
  long statut = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &statut);
  // Redirections are not followed, since libcurl does so only on request: a 302 ends here as
  // "Réponse HTTP 302", and the loopback check made on the first address stays sufficient.
  if (statut != 200) throw Exception(u"Réponse HTTP %1"_s.arg(statut));
  return corps;
}

int RepondreVerificationsWsFedEssai(TEtatIntegrationWsFedEssai& AEtat) {
  // The queue is taken whole before the loop: a check added meanwhile waits for the next call and
  // is not in the returned count.
  const auto verifications = std::exchange(AEtat.EnAttente, {});
  for (const auto& verification : verifications) {
    const IPtr<INotifASIntegrationWsFed> notification = NotificationWsFedEssai(AEtat);
    TInterpreteurMetadataWsFed::TResultatInterpretation resultat;
    // The set's trust when the server has the set; a set still being made reads with none.
    TConfigurationDelegationEssai* jeu =
        AEtat.Delegations ? AEtat.Delegations->Configuration(verification.Identifiant) : nullptr;
    // A failed download or reading is turned into an ordinary error result, so one bad address
    // does not stop the checks after it. A 404, for instance, gives the reason "Réponse HTTP 404",
    // which then takes the same path as a failure reported by the interpreter itself.
    try {
      resultat = TInterpreteurMetadataWsFed::InterpreterOctets(
          TelechargerMetadataWsFedEssai(verification.Url, AEtat.Autorite),
          jeu ? ConfianceDe(jeu->Confiance) : TConfianceMetadata());
    } catch (const Exception& e) {
      resultat.ServeurWsFedContacte = scs_Erreur;
      resultat.Raison = e.Message();
    }
    if (resultat.ServeurWsFedContacte == scs_Contacte) {
      AEtat.Appels << u"Reussite "_s + verification.Url;
      if (jeu) RetenirLecture(jeu->Confiance, resultat.Authentification);
      // With no interlocutor left there is nobody to notify, but the check is still logged, kept
      // in its set and counted.
      if (notification)
        notification->SurReussiteVerificationMetadata(verification.IdAppel, resultat.ParamAuthWsFed, scs_Contacte);
    } else {
      // Both values go through a single arg call: in two chained calls, an escape such as %1F
      // inside the address would be taken for a place marker.
      AEtat.Appels << u"Erreur %1 : %2"_s.arg(verification.Url, resultat.Raison);
      // On failure only the state text changes; this function leaves the rest of the set's trust
      // as it was.
      if (jeu) jeu->Confiance.EtatAuthentification = resultat.Raison;
      if (notification) notification->SurErreurVerificationMetadata(verification.IdAppel, resultat.Raison, scs_Erreur);
    }
  }
  return static_cast<int>(verifications.size());
}

bool AppliquerScenarioIntegrationWsFed(const QJsonObject& AScenario, TEtatIntegrationWsFedEssai& AEtat) {
  if (!AScenario.contains(u"integrationWsFed"_s)) return false;
  // A missing "autorite" empties the field, which brings back the system's authorities rather than
  // keeping an earlier file.
  AEtat.Autorite = AScenario.value(u"integrationWsFed"_s).toObject().value(u"autorite"_s).toString();
  return true;
}

void ServirIntegrationWsFedEssai(TServeurOrqEssai& AServeur, TEtatIntegrationWsFedEssai* AEtat) {
  // The handler already installed is kept and called first, so that several services can be
  // stacked on the same server.
  auto precedent = AServeur.SurNouvelInterlocuteur;
  AServeur.SurNouvelInterlocuteur = [precedent, AEtat](TInterlocuteur* AInterlocuteur) {
    if (precedent) precedent(AInterlocuteur);
    const auto service = CreerInterface<TServiceIntegrationWsFedEssai>(AEtat, AInterlocuteur);
    const auto proxy = CreerInterface<TProxyGeneriqueServiceInvocable>(
        DescriptionLocale<IServiceASIntegrationWsFed>().get(), TousTypesDeClient, false);
    proxy->SetObjetServi(static_cast<IServiceASIntegrationWsFed*>(service.get()));
    AInterlocuteur->GetListeProxies()->AjouterProxy(proxy.get());
    // Declared on the same manager from which NotificationWsFedEssai later takes its invoker.
    TDeclProxyNotification::Declarer<TDeclNotificationWsFedEssai>(
        AInterlocuteur->GetGestionnaireInvocateursMultiples(),
        CreerInvocateurNotification(AInterlocuteur, TousTypesDeClient).get());
  };
}

}  // namespace serveur_essai
