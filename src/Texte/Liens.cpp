#include "Texte/Liens.h"

#include "Plateforme/CommandeShell.h"
#include "Plateforme/Rognage.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace {

bool ContientControle(const QString& texte) {
  return std::any_of(texte.begin(), texte.end(),
                     [](QChar c) { return c.unicode() < u' ' || c.category() == QChar::Other_Control; });
}

bool ContientEspace(const QString& texte) {
  return std::any_of(texte.begin(), texte.end(), [](QChar c) { return c.isSpace(); });
}

// A mail link keeps the address and the fields a message is written from; a field that names a local file
// (attach, attachment…) or any other is dropped, so that a link cannot make the mail program send a file.
void GarderChampsCourriel(QUrl& url) {
  static const QStringList permis{QStringLiteral("subject"), QStringLiteral("cc"), QStringLiteral("body")};
  const QUrlQuery requete(url);
  QUrlQuery gardee;
  for (const auto& [cle, valeur] : requete.queryItems(QUrl::FullyEncoded))
    if (permis.contains(QUrl::fromPercentEncoding(cle.toUtf8()), Qt::CaseInsensitive)) gardee.addQueryItem(cle, valeur);
  // A null text removes the query, "?" included.
  url.setQuery(gardee.isEmpty() ? QString() : gardee.query(QUrl::FullyEncoded), QUrl::StrictMode);
}

}  // namespace

QString LienOuvrable(const QString& lien) {
  const QString texte = Trim(lien);
  if (texte.isEmpty() || ContientControle(texte) || texte.contains(u'\\')) return {};
  QUrl url(texte);
  // Without a scheme only a host name may start the text, never a path.
  if (url.scheme().isEmpty()) {
    if (!texte[0].isLetterOrNumber() || ContientEspace(texte)) return {};
    url = QUrl(QStringLiteral("http://") + texte);
  }
  if (!url.isValid()) return {};
  const QString schema = url.scheme();
  const bool web = (schema == u"http" || schema == u"https") && !url.host().isEmpty();
  const bool courriel = schema == u"mailto" && !url.path().isEmpty();
  if (courriel) GarderChampsCourriel(url);
  return web || courriel ? url.toString(QUrl::FullyEncoded) : QString();
}

void OuvrirUrl(const QString& lien) {
  const QString url = LienOuvrable(lien);
  if (!url.isEmpty()) ExecuterCommandeShell(url);
}
