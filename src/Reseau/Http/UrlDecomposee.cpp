#include "Reseau/Http/UrlDecomposee.h"

#include "Reseau/Http/ExceptionWinhttp.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Plateforme/Encodages.h"

namespace {

constexpr uint16_t PortHttpParDefaut = 80;
constexpr uint16_t PortHttpsParDefaut = 443;

bool EstAlphaNumerique(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

int ValeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-8 bytes of a part of the address, each "%" followed by two hexadecimal digits replaced by its byte; a
// "%" that starts no escape stays as written.
QByteArray DecoderPourcents(const QString& texte) {
  const QByteArray octets = texte.toUtf8();
  QByteArray resultat;
  resultat.reserve(octets.size());
  for (qsizetype i = 0; i < octets.size(); ++i) {
    const int fort = octets[i] == '%' && i + 2 < octets.size() ? ValeurHexa(octets[i + 1]) : -1;
    const int faible = fort >= 0 ? ValeurHexa(octets[i + 2]) : -1;
    if (faible >= 0) {
      resultat += static_cast<char>(fort * 16 + faible);
      i += 2;
    } else {
      resultat += octets[i];
    }
  }
  return resultat;
}

// A part of the address's user information as text: its escapes read as UTF-8, as a URL writes them; bytes that
// make no UTF-8 are read in the ANSI code page, so that they reach the server as they were written.
QString TexteDecode(const QString& partie) {
  QByteArray octets = DecoderPourcents(partie);
  const TEffacementEnFin effacement(octets);
  QString texte = QString::fromUtf8(octets);
  if (texte.toUtf8() == octets) return texte;
  EffacerTexte(texte);
  return TEncoding::ANSI()->GetString(octets);
}

// The cracked parts, or the error code of a text that is no address.
uint32_t Craquer(const QString& texte, TypeUrlDecomposee& url) {
  const qsizetype finSchema = texte.indexOf(QStringLiteral("://"));
  if (finSchema <= 0) return CodesErreurHttp::UrlInvalide;
  const QString schema = texte.left(finSchema);
  if (schema.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
    url.Https = false;
  } else if (schema.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
    url.Https = true;
  } else {
    return CodesErreurHttp::SchemaNonReconnu;
  }
  const qsizetype debutAutorite = finSchema + 3;
  qsizetype finAutorite = debutAutorite;
  while (finAutorite < texte.size() && texte[finAutorite] != QLatin1Char('/') &&
         texte[finAutorite] != QLatin1Char('?') && texte[finAutorite] != QLatin1Char('#')) {
    ++finAutorite;
  }
  QString autorite = texte.mid(debutAutorite, finAutorite - debutAutorite);
  url.Identifiant.clear();
  url.MotDePasse.clear();
  const qsizetype arobase = autorite.lastIndexOf(QLatin1Char('@'));
  if (arobase >= 0) {
    const QString utilisateur = autorite.left(arobase);
    autorite = autorite.mid(arobase + 1);
    const qsizetype deuxPoints = utilisateur.indexOf(QLatin1Char(':'));
    url.Identifiant = deuxPoints < 0 ? utilisateur : utilisateur.left(deuxPoints);
    url.MotDePasse = deuxPoints < 0 ? QString() : utilisateur.mid(deuxPoints + 1);
  }
  QString port;
  if (autorite.startsWith(QLatin1Char('['))) {
    const qsizetype fermante = autorite.indexOf(QLatin1Char(']'));
    if (fermante < 0) return CodesErreurHttp::UrlInvalide;
    url.NomServeur = autorite.mid(1, fermante - 1);
    const QString reste = autorite.mid(fermante + 1);
    if (!reste.isEmpty()) {
      if (!reste.startsWith(QLatin1Char(':'))) return CodesErreurHttp::UrlInvalide;
      port = reste.mid(1);
    }
  } else {
    const qsizetype deuxPoints = autorite.indexOf(QLatin1Char(':'));
    url.NomServeur = deuxPoints < 0 ? autorite : autorite.left(deuxPoints);
    if (deuxPoints >= 0) port = autorite.mid(deuxPoints + 1);
  }
  if (url.NomServeur.isEmpty()) return CodesErreurHttp::UrlInvalide;
  if (port.isEmpty()) {
    url.PortTcp = url.Https ? PortHttpsParDefaut : PortHttpParDefaut;
  } else {
    if (port.size() > 5) return CodesErreurHttp::UrlInvalide;
    uint32_t valeur = 0;
    for (const QChar c : port) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return CodesErreurHttp::UrlInvalide;
      valeur = valeur * 10 + static_cast<uint32_t>(c.unicode() - '0');
    }
    if (valeur == 0 || valeur > 65535) return CodesErreurHttp::UrlInvalide;
    url.PortTcp = static_cast<uint16_t>(valeur);
  }
  qsizetype finChemin = finAutorite;
  while (finChemin < texte.size() && texte[finChemin] != QLatin1Char('?') && texte[finChemin] != QLatin1Char('#')) {
    ++finChemin;
  }
  url.ParamUrl = texte.mid(finAutorite, finChemin - finAutorite);
  url.ExtraInfo = texte.mid(finChemin);
  return 0;
}

// Cracks a text of any scheme into a copy of url; 0 and the copy taken, or the code of the refusal.
uint32_t CraquerAvecProtocole(const QString& url, TypeUrlDecomposee& champs) {
  QString protocole;
  QString texte = url;
  if (url.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)) {
    protocole = QStringLiteral("http");
  } else if (url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
    protocole = QStringLiteral("https");
  } else {
    qsizetype i = 0;
    while (i < url.size() && EstAlphaNumerique(url[i])) ++i;
    if (i > 0 && i < url.size() && url[i] == QLatin1Char(':')) {
      protocole = url.left(i);
      texte = QStringLiteral("http") + url.mid(i);
    }
  }
  TypeUrlDecomposee resultat = champs;
  const uint32_t erreur = Craquer(texte, resultat);
  if (erreur != 0) return erreur;
  resultat.Protocole = protocole;
  champs = resultat;
  return 0;
}

uint32_t Construire(const TypeUrlDecomposee& champs, QString& url) {
  url.clear();
  if (champs.NomServeur.isEmpty()) return CodesErreurHttp::UrlInvalide;
  QString resultat = champs.Https ? QStringLiteral("https://") : QStringLiteral("http://");
  if (!champs.Identifiant.isEmpty() || !champs.MotDePasse.isEmpty()) {
    resultat += champs.Identifiant;
    if (!champs.MotDePasse.isEmpty()) resultat += QLatin1Char(':') + champs.MotDePasse;
    resultat += QLatin1Char('@');
  }
  if (champs.NomServeur.contains(QLatin1Char(':')) || champs.NomServeur.startsWith(QLatin1Char('['))) {
    resultat += QLatin1Char('[') + champs.NomServeur + QLatin1Char(']');
  } else {
    resultat += champs.NomServeur;
  }
  const uint16_t portParDefaut = champs.Https ? PortHttpsParDefaut : PortHttpParDefaut;
  if (champs.PortTcp != 0 && champs.PortTcp != portParDefaut) resultat += QLatin1Char(':') + QString::number(champs.PortTcp);
  resultat += champs.ParamUrl + champs.ExtraInfo;
  if (!champs.Protocole.isEmpty()) resultat = champs.Protocole + resultat.mid(resultat.indexOf(QLatin1Char(':')));
  url = resultat;
  return 0;
}

}  // namespace

TypeUrlDecomposee TypeUrlDecomposee::Create(const QString& urlComplete) {
  TypeUrlDecomposee url;
  url.Decomposer(urlComplete);
  return url;
}

bool TypeUrlDecomposee::TrySetUrlComplete(const QString& url) { return CraquerAvecProtocole(url, *this) == 0; }

void TypeUrlDecomposee::Decomposer(const QString& url) {
  const uint32_t erreur = CraquerAvecProtocole(url, *this);
  if (erreur != 0) throw EExceptionWinhttp(erreur, QStringLiteral("WinHttpCrackUrl"));
}

bool TypeUrlDecomposee::TryGetUrlComplete(QString& url) const { return Construire(*this, url) == 0; }

QString TypeUrlDecomposee::GetUrlComplete() const {
  QString url;
  const uint32_t erreur = Construire(*this, url);
  if (erreur != 0) throw EExceptionWinhttp(erreur, QStringLiteral("WinHttpCreateUrl"));
  return url;
}

// The user name and password stand in the address percent-encoded, as every part of a URL's user information
// must: a name holding "@" or ":" can only be written escaped, and sent as written it would be refused by every
// server. They are decoded first, then sent in the ANSI code page.
QString TypeUrlDecomposee::AuthentificationBasique() const {
  if (Identifiant.isEmpty()) return {};
  QString paire = TexteDecode(Identifiant) + QLatin1Char(':') + TexteDecode(MotDePasse);
  const TEffacementEnFin effacement(paire);
  return QStringLiteral("Authorization: Basic ") + EncoderBase64Ansi(paire);
}
