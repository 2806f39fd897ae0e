/*
 * Carries one HTTP exchange from its parameters to a single handler call. The thread copies its
 * inputs when it is built, performs the request in Execute and leaves the answer in its own
 * fields, which are read only after it has ended. The service starts the thread, collects the
 * answer and the uncaught exception in TraiterFinThread, and lets TraiterReponseHttp decide
 * between success and failure. Failures travel as exception objects from one step to the next, so
 * the final handler receives them as an argument.
 */
#include "Reseau/Http/ServiceTalmeoRequeteHttpThreadSecondaire.h"

#include "Application/Attente.h"
#include "Reseau/Http/UrlDecomposee.h"

TThreadRequeteHttp::TThreadRequeteHttp(const IPtr<ISessionsClientsHttp>& sessionsHttp, const QString& url,
                                       const QString& methode, const QString& entetes, const QByteArray& requete,
                                       const QStringList& entetesReponseSouhaites, int32_t resolveTimeout,
                                       int32_t connectTimeout, int32_t sendTimeout, int32_t receiveTimeout)
    : TQzThread(IPtr<IReveilThread>(), false),
      FUrl(url),
      FMethode(methode),
      FEntetes(entetes),
      FRequete(requete),
      FnResolveTimeout(resolveTimeout),
      FnConnectTimeout(connectTimeout),
      FnSendTimeout(sendTimeout),
      FnReceiveTimeout(receiveTimeout) {
  // Texts and bytes of the thread's own, shared with no one.
  FUrl.detach();
  FMethode.detach();
  FEntetes.detach();
  FRequete.detach();
  // Building each name from its characters gives it a buffer of its own, as detach does for the
  // other texts. The value stays empty until Execute fills it in.
  for (const QString& nom : entetesReponseSouhaites) FEntetesReponse.append({QString(nom.constData(), nom.size()), {}});
  // A null service is accepted here and only reported by Execute, as an exception of the thread.
  if (sessionsHttp) FSessionsHttp = sessionsHttp->CreerSessionsPourThread();
}

// The wait belongs in this destructor: Execute uses the fields of this class, which are destroyed
// as soon as this body ends.
TThreadRequeteHttp::~TThreadRequeteHttp() { WaitFor(); }

void TThreadRequeteHttp::Execute() {
  NameThreadForDebugging(QStringLiteral("RequeteHttp"));
  if (!FSessionsHttp) throw EInvalidOperation(QStringLiteral("ISessionsClientsHttp"));
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  TypeUrlDecomposee url;
  url.Decomposer(FUrl);
  TClientHttp client(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, attente, FMethode, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       QStringLiteral("HTTP/1.1"));
  requete.AffecterTimeOuts(FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout);
  if (!url.Identifiant.isEmpty()) {
    // The separator is added only after existing headers, so the block never starts with an empty
    // line. The caller's text is untouched, FEntetes being a copy.
    if (!FEntetes.isEmpty()) FEntetes += QStringLiteral("\r\n");
    FEntetes += url.AuthentificationBasique();
  }
  requete.Executer(FRequete, FEntetes, true);
  // Reached only when Executer returns. If it throws, the response fields keep their initial empty
  // values.
  FReponse = requete.Reponse();
  FTypeMimeReponse = requete.TypeMimeReponse();
  FSetCookieReponse = requete.SetCookie();
  FStatutReponse = requete.StatutReponse();
  FStrStatutReponse = requete.StrStatutReponse();
  for (TypeEnteteReponse& entete : FEntetesReponse) entete.Valeur = requete.GetEnteteHttpParNom(entete.Nom);
}

void TServiceRequeteHttpThreadSecondaire::Demarrer(std::unique_ptr<TThreadRequeteHttp> thread) {
  FThread = std::move(thread);
  FThread->Start();
  Lancer();
}

void TServiceRequeteHttpThreadSecondaire::TraiterFinThread() {
  // The cast holds because Demarrer accepts no other type of thread.
  auto* thread = static_cast<TThreadRequeteHttp*>(FThread.get());
  std::unique_ptr<Exception> exception = thread->PrendreExceptionNonGeree(false);
  TraiterReponseHttp(thread->Reponse(), thread->StatutReponse(), thread->StrStatutReponse(),
                     thread->TypeMimeReponse(), thread->EntetesReponse(), std::move(exception));
}

void TServiceRequeteHttpThreadSecondaire::TraiterResultatRequeteHttp(const QByteArray&, const QString&,
                                                                     const QList<TypeEnteteReponse>&,
                                                                     std::unique_ptr<Exception>) {}

void TServiceRequeteHttpThreadSecondaire::TraiterReponseHttp(const QByteArray& reponse, const QString& statut,
                                                             const QString& strStatut, const QString& typeMime,
                                                             const QList<TypeEnteteReponse>& entetes,
                                                             std::unique_ptr<Exception> exception) {
  // An exception already present wins over the status. Without one, "204" passes, while "404",
  // "20" and an empty status each become an error; the body and headers are still handed on.
  if (!exception && !(statut.size() == 3 && statut.startsWith(u'2')))
    exception = std::make_unique<Exception>(strStatut);
  TraiterResultatRequeteHttp(reponse, typeMime, entetes, std::move(exception));
}
