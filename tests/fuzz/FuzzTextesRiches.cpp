// The readers of rich texts received with the data: CSS colours, the rich-text marker and its width, and the
// plain text of an HTML fragment. The first byte chooses the reader; the rest is the text (UTF-8). A colour
// that reads must read back from its own HTML form; a marked text must come back whole.

#include "Dessin/HtmlUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const QString texte = QString::fromUtf8(octets);
  switch (donnees[0] % 4) {
    case 0: {
      TColor couleur = clNone;
      if (ParseCssColor(texte, couleur, clNone)) {
        TColor relue = clNone;
        if (!ParseCssColor(CouleurVersHtml(couleur), relue, clNone) || relue != couleur) std::abort();
      }
      break;
    }
    case 1: {
      int32_t largeur = 0;
      const int32_t attendue = donnees[0] >> 2;
      const QString marque = MarquerTexteHtml(texte, attendue);
      if (texte.isEmpty()) break;
      if (!EstTexteHtml(marque) || ExtraireTexteHtml(marque, largeur, 450) != texte) std::abort();
      if (largeur != (attendue == 0 ? 450 : attendue)) std::abort();
      if (EstTexteHtml(texte)) ExtraireTexteHtml(texte, largeur, 450);
      break;
    }
    case 2: HtmlVersTexte(texte); break;
    default: {
      TColor couleur = clNone;
      ParseColorValue(texte, couleur, clNone);
      break;
    }
  }
  return 0;
}
