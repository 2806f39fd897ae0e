#include "ServeurEssai/VerificationMetadataEssai.h"

#include "Reseau/Http/EnvoiRequeteHttp.h"

#include <QRegularExpression>
#include <QUrl>

namespace serveur_essai {

bool EstBoucleLocaleEssai(const QString& AHote) {
  if (AHote.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  static const QRegularExpression ipv4Boucle(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
  return AHote == QStringLiteral("::1") || ipv4Boucle.match(AHote).hasMatch();
}

QByteArray TelechargerMetadataEssai(const QString& AUrl) {
  const QUrl url(AUrl, QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || (schema != u"http" && schema != u"https") || url.host().isEmpty())
    throw Exception(QStringLiteral("Adresse des métadonnées incorrecte : ") + AUrl);
  // The scenarios' sets name real providers: a check of theirs would leave the machine.
  if (!EstBoucleLocaleEssai(url.host()))
    throw Exception(QStringLiteral("Le serveur d'essai ne contacte que cette machine (127.0.0.1, ::1, localhost) : "
                                   "adresse des métadonnées refusée, %1").arg(AUrl));
  TypeRequeteHttpSortante requete;
  requete.Url = AUrl;
  requete.Methode = QStringLiteral("GET");
  // A provider that does not answer ends the check instead of holding it.
  requete.DelaiConnexion = 10000;
  requete.DelaiReception = 10000;
  // A server of this machine that redirects could send the check elsewhere: the redirection is not followed.
  requete.SuivreRedirections = false;
  const TypeReponseHttpRecue reponse =
      CreerInterface<TEnvoiRequeteHttp>(TypeInfoCreationSessionClientsHttp())->EnvoyerRequete(requete);
  if (reponse.Statut.startsWith(u'3'))
    throw Exception(QStringLiteral("Le serveur des métadonnées a répondu %1 %2 : le serveur d'essai ne suit pas les "
                                   "redirections, qui pourraient mener hors de cette machine.")
                        .arg(reponse.Statut, reponse.StrStatut));
  if (reponse.Statut != u"200")
    throw Exception(QStringLiteral("Le serveur des métadonnées a répondu %1 %2.").arg(reponse.Statut, reponse.StrStatut));
  if (reponse.Corps.isEmpty()) throw Exception(QStringLiteral("Le serveur des métadonnées n'a rien envoyé."));
  return reponse.Corps;
}

}  // namespace serveur_essai
