// The readers of the HTTP client: addresses cracked and built back, query-string parameters and joins, the
// encoders, and the raw header block of a response (named headers, the schemes a proxy offers). The first byte
// chooses the reader; the rest is the text (UTF-8) or the header bytes. An address that cracks must build back
// into a text that cracks into the same parts; an encoder writes nothing outside printable ASCII.

#include "Reseau/ClientHttp.h"
#include "Reseau/CodageUrl.h"
#include "Reseau/UrlDecomposee.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void UrlRelue(const QString& texte) {
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(texte)) return;
  QString construite;
  if (!url.TryGetUrlComplete(construite)) std::abort();
  TypeUrlDecomposee relue;
  if (!relue.TrySetUrlComplete(construite) || !(relue == url)) std::abort();
}

void Encodee(const QString& encodee) {
  for (const QChar c : encodee) {
    if (c.unicode() < 0x21 || c.unicode() > 0x7E) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const QString texte = QString::fromUtf8(octets);
  switch (donnees[0] % 4) {
    case 0: UrlRelue(texte); break;
    case 1: {
      const qsizetype milieu = texte.size() / 2;
      TypeParametresUrl::DecoderUrl(texte).EnChaine();
      CombinerUrl(texte.left(milieu), texte.mid(milieu), (donnees[0] & 0x10) != 0, (donnees[0] & 0x20) != 0);
      break;
    }
    case 2:
      Encodee(EncoderValeurParametreUrl(texte));
      Encodee(EncoderFormulaireUrl(texte));
      break;
    default: {
      uint32_t schemas = 0;
      uint32_t premier = 0;
      SchemasAuthentificationProxy(octets, schemas, premier);
      if ((schemas & premier) != premier) std::abort();
      ChercherEnteteHttp(octets, QStringLiteral("Content-Type"));
      ChercherEnteteHttp(octets, QStringLiteral("Location"));
      break;
    }
  }
  return 0;
}
