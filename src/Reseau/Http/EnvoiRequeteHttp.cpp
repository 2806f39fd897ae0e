/*
 * Sends one HTTP request synchronously on the calling thread and copies the outcome into a plain
 * reply structure. The object holds either a sessions service or bare session settings, and
 * whether FSessions is set decides where each request gets its session. A thread that wants its
 * own sender calls PourThread first, then EnvoyerRequete on the result.
 */
#include "Reseau/Http/EnvoiRequeteHttp.h"

#include "Application/Attente.h"
#include "Reseau/Http/UrlDecomposee.h"

#include <optional>

TEnvoiRequeteHttp::TEnvoiRequeteHttp(const TypeInfoCreationSessionClientsHttp& AInfoSession)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FInfoSession(AInfoSession) {}

TEnvoiRequeteHttp::TEnvoiRequeteHttp(const IPtr<ISessionsClientsHttp>& ASessions)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FSessions(ASessions) {}

IPtr<IEnvoiRequeteHttp> TEnvoiRequeteHttp::PourThread() {
  // Without a service nothing is shared between requests, as each one builds its own session from
  // FInfoSession, so the same object can serve the new thread.
  if (!FSessions) return IPtr<IEnvoiRequeteHttp>(this);
  return IPtr<IEnvoiRequeteHttp>(CreerInterface<TEnvoiRequeteHttp>(FSessions->CreerSessionsPourThread()));
}

TypeReponseHttpRecue TEnvoiRequeteHttp::EnvoyerRequete(const TypeRequeteHttpSortante& ARequete) {
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  TypeUrlDecomposee url;
  url.Decomposer(ARequete.Url);
  // Declared before client and requete, so it is destroyed after them.
  std::optional<TSessionClientsHttp> sessionPropre;
  if (!FSessions) sessionPropre.emplace(FInfoSession);
  TClientHttp client(FSessions ? FSessions->GetSession() : *sessionPropre, url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, attente, ARequete.Methode, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       QStringLiteral("HTTP/1.1"));
  requete.AffecterTimeOuts(ARequete.DelaiResolution, ARequete.DelaiConnexion, ARequete.DelaiEnvoi,
                           ARequete.DelaiReception);
  if (!ARequete.SuivreRedirections) requete.DesactiverFonctionsHttp({fhdRedirects});
  QString entetes = ARequete.Entetes;
  if (!url.Identifiant.isEmpty()) {
    // The separator goes in only between headers: "A: 1" becomes "A: 1", CRLF, then the Basic
    // header.
    if (!entetes.isEmpty()) entetes += QStringLiteral("\r\n");
    entetes += url.AuthentificationBasique();
  }
  requete.Executer(ARequete.Corps, entetes, true);
  TypeReponseHttpRecue reponse;
  reponse.Statut = requete.StatutReponse();
  reponse.StrStatut = requete.StrStatutReponse();
  reponse.TypeMime = requete.TypeMimeReponse();
  reponse.Corps = requete.Reponse();
  return reponse;
}
