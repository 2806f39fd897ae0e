/*
 * Builds and takes apart HTTP addresses as plain text. The two public encoders share one byte loop
 * and differ by a flag, and the slash helpers are small cuts and additions. CombinerUrl ties the
 * rest together: it joins the paths with those helpers, gathers the parameters of both addresses
 * in a TypeParametresUrl and appends that list as text.
 */
#include "Reseau/Http/CodageUrl.h"

#include <QRegularExpression>

namespace {

// Unsafe bytes of the query-string encoder, besides "%", which is in the set too.
constexpr char CaracteresNonSursValeur[] = "!\"#$%&'()+,/;<=>?@[\\]^{|}`";
constexpr char ChiffresHexa[] = "0123456789ABCDEF";

// The loop takes one UTF-8 byte at a time, so a character beyond ASCII gives several escapes: "é"
// is the bytes C3 A9 and becomes "%C3%A9".
QString Encoder(const QString& valeur, bool formulaire) {
  const QByteArray utf8 = valeur.toUtf8();
  QString resultat;
  resultat.reserve(utf8.size() * 3);
  for (const char c : utf8) {
    // Plain char may be signed: without the cast, a byte from 0x80 up could be negative and index
    // outside the hexadecimal digits.
    const auto octet = static_cast<unsigned char>(c);
    bool encoder = false;
    if (octet == ' ') {
      resultat += QLatin1Char('+');
      continue;
    }
    if (octet < '!' || octet > '~') {
      encoder = true;
    } else {
      for (const char* p = CaracteresNonSursValeur; *p != 0; ++p) {
        if (*p == c) encoder = true;
      }
      if (formulaire && (c == ':' || c == '~')) encoder = true;
    }
    if (encoder) {
      resultat += QLatin1Char('%');
      resultat += QLatin1Char(ChiffresHexa[octet >> 4]);
      resultat += QLatin1Char(ChiffresHexa[octet & 0xF]);
    } else {
      resultat += QLatin1Char(c);
    }
  }
  return resultat;
}

}  // namespace

QString EncoderValeurParametreUrl(const QString& valeur) { return Encoder(valeur, false); }

QString EncoderFormulaireUrl(const QString& valeur) { return Encoder(valeur, true); }

QString UrlSansParametres(const QString& url) {
  const qsizetype position = url.indexOf(QLatin1Char('?'));
  return position < 0 ? url : url.left(position);
}

QString SupprimerSlashFinal(const QString& url) {
  return url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
}

QString SupprimerSlashInitial(const QString& chemin) {
  return chemin.startsWith(QLatin1Char('/')) ? chemin.mid(1) : chemin;
}

// An empty text stays empty, so that CombinerUrl with an empty base and "/b" gives "b".
QString AjouterSlashFinal(const QString& url) {
  return url.isEmpty() || url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

QString CombinerUrl(const QString& urlBase, const QString& cheminRelatif, bool sansChemin,
                    bool sansSlashAvantParametres) {
  QString resultat = UrlSansParametres(urlBase);
  if (!sansChemin) {
    const QString chemin = UrlSansParametres(cheminRelatif);
    if (!chemin.isEmpty()) resultat = AjouterSlashFinal(resultat) + SupprimerSlashInitial(chemin);
  }
  TypeParametresUrl parametres = TypeParametresUrl::DecoderUrl(urlBase);
  const QString requete = parametres.Ajouter(cheminRelatif).EnChaine();
  // Without parameters a final slash stays, whatever sansSlashAvantParametres says.
  if (requete.isEmpty()) return resultat;
  if (sansSlashAvantParametres) resultat = SupprimerSlashFinal(resultat);
  return resultat + requete;
}

TypeParametresUrl TypeParametresUrl::DecoderUrl(const QString& url) {
  TypeParametresUrl parametres;
  parametres.Ajouter(url);
  return parametres;
}

TypeParametresUrl& TypeParametresUrl::Ajouter(const QString& url) {
  // Name and value need at least one character each: "?a=&b=1" yields b alone.
  static const QRegularExpression expression(QStringLiteral("(\\?|\\&)([^=]+)\\=([^&]+)"));
  for (auto it = expression.globalMatch(url); it.hasNext();) {
    const QRegularExpressionMatch correspondance = it.next();
    if (correspondance.capturedLength(0) == 0) continue;
    const QString nom = correspondance.captured(2);
    const QString valeur = correspondance.captured(3);
    bool trouve = false;
    for (qsizetype i = Liste.size() - 1; i >= 0; --i) {
      if (Liste[i].nom.compare(nom, Qt::CaseInsensitive) == 0) {
        Liste[i].valeur = valeur;
        trouve = true;
        break;
      }
    }
    if (!trouve) Liste.append({nom, valeur});
  }
  return *this;
}

QString TypeParametresUrl::EnChaine() const {
  QString resultat;
  for (const TypeParametreUrl& parametre : Liste) {
    resultat += QLatin1Char('&') + parametre.nom + QLatin1Char('=') + parametre.valeur;
  }
  // The loop wrote "&" before the first parameter too; it becomes the "?".
  if (!resultat.isEmpty()) resultat[0] = QLatin1Char('?');
  return resultat;
}
