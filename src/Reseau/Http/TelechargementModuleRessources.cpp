/*
 * Makes one blocking GET per call: the split URL supplies the server, port, path and credentials,
 * and the body reaches the caller only on success.
 */
#include "Reseau/Http/TelechargementModuleRessources.h"

#include "Application/Attente.h"
#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/UrlDecomposee.h"

bool TTelechargementModuleRessourcesHttp::Telecharger(const QString& AUrl, QByteArray& ACorps) {
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(AUrl);
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = QStringLiteral("MiseAJourModuleDeRessources");
  info.UtiliserVersionsTLSDuSysteme = true;
  TSessionClientsHttp session(info);
  TClientHttp client(session, url.NomServeur, url.PortTcp);
  const IPtr<IAttente> attente(CreerInterface<TAttenteBloquante>());
  TRequeteHttp requete(client, attente, QStringLiteral("GET"), url.ParamUrl + url.ExtraInfo, url.Https, false,
                       QStringLiteral("HTTP/1.1"));
  requete.Executer(QByteArray(), url.AuthentificationBasique(), true);
  // The status is compared as text: a 204 or a 404 gives false and leaves ACorps as the caller
  // passed it.
  if (requete.StatutReponse() != QLatin1String("200")) return false;
  ACorps = requete.Reponse();
  return true;
}
