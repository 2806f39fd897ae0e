// The text readers: entities, XML escapes, tags, hexadecimal, encodings and the text streams that detect a
// byte-order mark. The first byte chooses the reader; the rest is the text (UTF-8) or the stream.

#include "Plateforme/Encodages.h"
#include "Texte/Balisage/EntiteHtml.h"
#include "Texte/Balisage/EntiteSgml.h"
#include "Texte/FluxTexte.h"
#include "Texte/Balisage/FragmentSgml.h"
#include "Texte/Hexa.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const QString texte = QString::fromUtf8(octets);
  static TEntitesSgml* const sgml = Creer<TEntitesXml>();
  try {
    switch (donnees[0] % 10) {
      case 0: DecoderEntitesSgml(texte, *GetEntitesHtml(), false); break;
      case 1: DecoderEntitesSgml(texte, *sgml, donnees[0] & 0x80); break;
      case 2: DesechapperXml(EchapperXml(texte, true), donnees[0] & 0x80); break;
      case 3: TexteSansBalisesHtml(texte, donnees[0] & 0x80); break;
      case 4: EncoderCaracteresHorsEncodage(texte, TEncoding::ASCII(), *GetEntitesHtml()); break;
      case 5: EncoderCaracteresHorsEncodage(texte, TEncoding::ANSI(), *sgml); break;
      case 6: {
        QByteArray bytes;
        HexaEnTBytes(texte, bytes);
        break;
      }
      case 7: {
        IPtr<IEntiteSgml> entite;
        GetEntitesHtml()->TryChercherEntiteParNom(texte, entite);
        break;
      }
      default: {
        QBuffer flux;
        flux.setData(octets);
        flux.open(QIODevice::ReadOnly);
        QString lu;
        LireContenuFlux(flux, lu, donnees[0] & 0x80 ? TEncoding::ANSI() : TEncoding::UTF8());
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
