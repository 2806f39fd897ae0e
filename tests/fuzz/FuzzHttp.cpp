// The readers of the HTTP client: addresses cracked and built back, query-string parameters and joins, the
// encoders, the raw header block of a response (named headers, the schemes a proxy offers), and the answer of a
// SOAP call. The first byte chooses the reader; the rest is the text (UTF-8) or the bytes read. An address that
// cracks must build back into a text that cracks into the same parts; an encoder writes nothing outside printable
// ASCII; a SOAP answer that raises leaves every output as it was.

#include "Reseau/Http/ClientHttp.h"
#include "Reseau/Http/CodageUrl.h"
#include "Reseau/Soap/InvocateurSoap.h"
#include "Reseau/Http/UrlDecomposee.h"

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

ORQ_INTERFACE_INVOCABLE(IFuzzSoap, IInterface, "{5D2B8E41-07C6-4A9F-93E1-B6F04C2A8D17}",
                        (int32_t, Lire, (QString&, S), (bool&, B, out), (double&, D, out), (TDateTime&, T, out, date),
                         (QByteArray&, O, out), (uint8_t&, U, out), (int64_t&, L, out)))
ORQ_INTERFACE_SOAP(IFuzzSoap, "urn:fuzz")

void ReponseSoap(const QByteArray& octets, bool soap12) {
  static const TMethodeSoap methode(IFuzzSoap_DeclarationSoap_, 3, TypeInfo<IPtr<IFuzzSoap>>()->Methodes[0]);
  int32_t resultat = 7;
  QString s = QStringLiteral("s");
  bool b = true;
  double d = 1.5;
  TDateTime t = 2;
  QByteArray o = "o";
  uint8_t u = 9;
  int64_t l = -3;
  void* cadre[] = {&resultat, &s, &b, &d, &t, &o, &u, &l};
  try {
    methode.LireReponse(octets, soap12, cadre);
  } catch (const Exception&) {
    if (resultat != 7 || s != QLatin1String("s") || !b || d != 1.5 || t != 2 || o != "o" || u != 9 || l != -3)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const QString texte = QString::fromUtf8(octets);
  switch (donnees[0] % 5) {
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
    case 4:
      ReponseSoap(octets, (donnees[0] & 0x10) != 0);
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
