/*
 * Renews the access token of the SMTP account, either in a blocking call or in the background,
 * with the same request builder and answer reader for both. In the background, EvaluerJetons notes
 * the storage, the endpoint and a digest of the body, then starts the request. TraiterReponseHttp
 * reads the configuration again and stores the tokens only if endpoint and digest still match.
 * ApresFinThread must come after it, since it clears the storage pointer that the answer's
 * handling needs, and then evaluates once more.
 */
#include "Courrier/ActualisationJetonsOAuthSmtp.h"

#include "Plateforme/Horloge.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/CodageUrl.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <limits>

namespace {

const QString EnteteFormulaire = QStringLiteral("Content-Type: application/x-www-form-urlencoded");

// The clear value, form-encoded; an empty credential is an empty value.
template <class TValeur>
QString ValeurEncodee(const TValeur& AValeur) {
  if (AValeur.EstVide()) return {};
  QString clair = AValeur.EnClair();
  const TEffacementEnFin effacement(clair);
  return EncoderParametreUrl(clair);
}

// A whole number of seconds; a JSON number with a fraction, or a text, is not one.
bool LireSecondes(const QJsonValue& AValeur, int64_t& ASecondes) {
  if (!AValeur.isDouble()) return false;
  const double d = AValeur.toDouble();
  // The negated range test also refuses NaN, and it comes first so that the cast to int64_t is
  // only made on a value that fits. 3600 passes; 0 and 3600.5 don't.
  if (!(d >= 1 && d <= double(DureeMaxJetonAccesS)) || d != double(int64_t(d))) return false;
  ASecondes = int64_t(d);
  return true;
}

}  // namespace

// The service also uses this text to recognise a request, through its digest. The same credentials
// must therefore give the same bytes, and a new client identifier, secret or refresh token gives
// another digest.
QByteArray CorpsRequeteActualisationJetons(const TypeConfigOAuthSmtp& AConfigOAuth) {
  QString texte = QStringLiteral("grant_type=refresh_token&client_id=") + ValeurEncodee(AConfigOAuth.IdClient) +
                  QStringLiteral("&client_secret=") + ValeurEncodee(AConfigOAuth.SecretClient) +
                  QStringLiteral("&refresh_token=") + ValeurEncodee(AConfigOAuth.JetonActualisation);
  const TEffacementEnFin effacement(texte);
  // The returned bytes hold the same secrets as the text, so each caller puts a guard of its own
  // on them.
  return texte.toUtf8();
}

bool InterpreterReponseJetons(const QByteArray& AReponse, const QString& AStatut, const QString& ATypeContenu,
                              TypeConfigOAuthSmtp& AConfigOAuth) {
  // The prefix test lets through a type with parameters, such as "application/json;
  // charset=utf-8".
  if (AStatut != u"200" || !ATypeContenu.startsWith(u"application/json")) return false;
  QJsonParseError erreur;
  const QJsonDocument document = QJsonDocument::fromJson(AReponse, &erreur);
  if (erreur.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject objet = document.object();
  // Everything is checked before anything is assigned: a half-read answer leaves the record as it was.
  const QJsonValue acces = objet.value(u"access_token");
  const QJsonValue actualisation = objet.value(u"refresh_token");
  int64_t secondes = 0;
  // A missing expires_in reads as an undefined value, which LireSecondes refuses, so an answer
  // without a lifetime is rejected.
  if (!acces.isString() || acces.toString().isEmpty() || !LireSecondes(objet.value(u"expires_in"), secondes))
    return false;
  // The refresh token is optional: when absent, the one in the record stays in use. When present
  // but null, empty or not a text, it makes the whole answer invalid.
  if (!actualisation.isUndefined() && (!actualisation.isString() || actualisation.toString().isEmpty())) return false;
  QString texte = acces.toString();
  AConfigOAuth.JetonAcces.AffecterEnClair(texte);
  EffacerTexte(texte);
  // Seconds become milliseconds on the clock's own count: 3600 s read at tick 10000 expires at
  // 3610000. The longest life allowed stays far within 64 bits.
  AConfigOAuth.ExpirationJetonAcces = Horloge().TickCount() + secondes * 1000;
  if (actualisation.isString()) {
    texte = actualisation.toString();
    AConfigOAuth.JetonActualisation.AffecterEnClair(texte);
    EffacerTexte(texte);
  }
  AConfigOAuth.AvecJetons = true;
  return true;
}

bool PointTermJetonAcceptable(const QString& APointTermJeton) {
  TypeUrlDecomposee url;
  return url.TrySetUrlComplete(APointTermJeton) && url.Https && !url.NomServeur.isEmpty();
}

bool ActualiserJetonsOAuthSmtp(const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                               TypeConfigOAuthSmtp& AConfigOAuth) {
  // Exceptions from the request become a plain false. The record is only written by the last step,
  // after its checks, so a failed request leaves it unchanged.
  try {
    if (!ASessionsHttp || !PointTermJetonAcceptable(AConfigOAuth.PointTermJeton)) return false;
    QByteArray corps = CorpsRequeteActualisationJetons(AConfigOAuth);
    const TEffacementEnFin effacement(corps);
    TypeUrlDecomposee url;
    url.Decomposer(AConfigOAuth.PointTermJeton);
    TClientHttp client(ASessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
    TRequeteHttp requete(client, AAttente, QStringLiteral("POST"), url.ParamUrl + url.ExtraInfo, url.Https, false,
                         QStringLiteral("HTTP/1.1"));
    requete.Executer(corps, EnteteFormulaire, false);
    // Header 19 is passed as the status and header 1 as the content type.
    return InterpreterReponseJetons(requete.Reponse(), requete.GetEnteteHttpParNiveau(19),
                                    requete.GetEnteteHttpParNiveau(1), AConfigOAuth);
  } catch (...) {
    return false;
  }
}

// ---- TServiceTalmeoActualisationJetonsOAuthSmtp ----

TypeEtatJetonsOAuthSmtp TServiceTalmeoActualisationJetonsOAuthSmtp::EvaluerJetons(
    const IPtr<IStockageParametresInternet>& AStockage, const IPtr<ISessionsClientsHttp>& ASessionsHttp) {
  if (AStockage->LireComptesExpediteur().EnvoyerSurLeServeur) return ejoEnvoiParServeur;
  const TypeConfigSmtp config = AStockage->LireConfigSmtp();
  if (config.ParametresIncomplets()) return ejoParametresIncomplets;
  if (!config.AvecAuthentification || config.GenreAuthentification != gasOAuth) return ejoSansOAuth;
  const int64_t maintenant = Horloge().TickCount();
  const int64_t expiration = config.ConfigOAuth.ExpirationJetonAcces;
  // With an expiry at tick 1000000, the token is simply valid up to tick 699999; from 700000 on, a
  // renewal is considered.
  if (maintenant + MargeActualisationJetonsMs < expiration) return ejoJetonValide;
  TypeEtatJetonsOAuthSmtp etat;
  // One request at a time. If the configuration has changed meanwhile, the evaluation made by
  // ApresFinThread takes up the new one.
  if (GetActif()) {
    etat = ejoActualisationEnCours;
  } else if (FArrete || !ASessionsHttp || !PointTermJetonAcceptable(config.ConfigOAuth.PointTermJeton)) {
    // The secrets never leave for an endpoint that is not https.
    etat = ejoEchecActualisation;
  } else {
    QByteArray corps = CorpsRequeteActualisationJetons(config.ConfigOAuth);
    const TEffacementEnFin effacement(corps);
    // Only the digest is kept for later comparison, so the service doesn't hold the secrets of the
    // body in its fields.
    const QByteArray empreinte = HacherSha256(corps);
    // The wait binds only an identical request. A changed endpoint or credential is sent at once,
    // even when the wait has no end.
    if (maintenant < FProchainEssaiAutorise && config.ConfigOAuth.PointTermJeton == FPointTermJetonDemande &&
        empreinte == FEmpreinteRequete) {
      etat = ejoEchecActualisation;
    } else {
      // These fields are set before the start because the handling of the answer compares against
      // them.
      FStockage = AStockage.get();
      FSessionsHttp = ASessionsHttp;
      FPointTermJetonDemande = config.ConfigOAuth.PointTermJeton;
      FEmpreinteRequete = empreinte;
      ++FRequetesLancees;
      Demarrer(CreerUnique<TThreadRequeteHttp>(ASessionsHttp, config.ConfigOAuth.PointTermJeton,
                                               QStringLiteral("POST"), EnteteFormulaire, corps, QStringList(), 0,
                                               DelaiConnexionMs, DelaiEnvoiMs, DelaiReceptionMs));
      etat = ejoActualisationEnCours;
    }
  }
  // The current token serves while its renewal runs.
  if (maintenant < expiration) etat = ejoJetonValide;
  // With 100 s left, the caller gets ejoJetonValide even if the renewal failed or is being held
  // back; those states show only once the token has expired.
  return etat;
}

void TServiceTalmeoActualisationJetonsOAuthSmtp::TraiterReponseHttp(const QByteArray& reponse, const QString& statut,
                                                                    const QString&, const QString& typeMime,
                                                                    const QList<TypeEnteteReponse>&,
                                                                    std::unique_ptr<Exception> exception) {
  if (!FStockage) return;
  const IPtr<IStockageParametresInternet> stockage(FStockage);
  // Read afresh because the whole configuration is written back below: a copy kept from the start
  // would undo settings changed while the request ran.
  TypeConfigSmtp config = stockage->LireConfigSmtp();
  // The configuration changed while the request ran: its answer no longer applies.
  QByteArray corps = CorpsRequeteActualisationJetons(config.ConfigOAuth);
  const TEffacementEnFin effacement(corps);
  if (config.ConfigOAuth.PointTermJeton != FPointTermJetonDemande || HacherSha256(corps) != FEmpreinteRequete) return;
  if (exception) {
    FProchainEssaiAutorise = Horloge().TickCount() + DelaiNouvelEssaiActualisationMs;
  } else if (InterpreterReponseJetons(reponse, statut, typeMime, config.ConfigOAuth)) {
    // Needed when the answer brings no new refresh token: the next renewal then has the same
    // digest, and an endless wait left by an earlier refusal would block it.
    FProchainEssaiAutorise = 0;
    stockage->EcrireConfigSmtp(config);
  } else {
    // An answer came but could not be used, whatever its status. The clock never reaches this
    // value, so only a different request gets through.
    FProchainEssaiAutorise = std::numeric_limits<int64_t>::max();
  }
}

void TServiceTalmeoActualisationJetonsOAuthSmtp::ApresFinThread() {
  // Both fields are taken out before the evaluation, which may start another request and fill them
  // again; clearing them afterwards would lose that request's storage.
  IStockageParametresInternet* stockage = std::exchange(FStockage, nullptr);
  IPtr<ISessionsClientsHttp> sessions = std::move(FSessionsHttp);
  FSessionsHttp = nullptr;
  if (FArrete || !stockage) return;
  // After a failure, the wait just set keeps this call from sending the same request again.
  EvaluerJetons(IPtr<IStockageParametresInternet>(stockage), sessions);
}

IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp> CreerServiceActualisationJetonsOAuthSmtp() {
  return IPtr<IServiceTalmeoActualisationJetonsOAuthSmtp>(CreerInterface<TServiceTalmeoActualisationJetonsOAuthSmtp>());
}

bool TConditionFinDAttenteMajJetonsOAuthSmtp::AttenteTerminee(bool AArretApplication, bool) {
  const bool occupe = FService->GetActif();
  // Clearing the flag makes this happen once. Arreter only bars further renewals, so the wait
  // still lasts until the request under way has ended.
  if (AArretApplication && FAbandonSurArret) {
    FService->Arreter();
    FAbandonSurArret = false;
  }
  return !occupe;
}
