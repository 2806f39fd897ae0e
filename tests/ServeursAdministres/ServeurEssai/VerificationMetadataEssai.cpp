#include "ServeurEssai/VerificationMetadataEssai.h"

#include "Reseau/Http/EnvoiRequeteHttp.h"

#include <QUrl>

namespace serveur_essai {

QByteArray TelechargerMetadataEssai(const QString& AUrl) {
  const QUrl url(AUrl, QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || (schema != u"http" && schema != u"https") || url.host().isEmpty())
    throw Exception(QStringLiteral("Adresse des métadonnées incorrecte : ") + AUrl);
  TypeRequeteHttpSortante requete;
  requete.Url = AUrl;
  requete.Methode = QStringLiteral("GET");
  // A provider that does not answer ends the check instead of holding it.
  requete.DelaiConnexion = 10000;
  requete.DelaiReception = 10000;
  const TypeReponseHttpRecue reponse =
      CreerInterface<TEnvoiRequeteHttp>(TypeInfoCreationSessionClientsHttp())->EnvoyerRequete(requete);
  if (reponse.Statut != u"200")
    throw Exception(QStringLiteral("Le serveur des métadonnées a répondu %1 %2.").arg(reponse.Statut, reponse.StrStatut));
  if (reponse.Corps.isEmpty()) throw Exception(QStringLiteral("Le serveur des métadonnées n'a rien envoyé."));
  return reponse.Corps;
}

}  // namespace serveur_essai
