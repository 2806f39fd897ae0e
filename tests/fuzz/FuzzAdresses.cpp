// The readers of addresses and short texts typed by users or received from the network: IP addresses, socket
// addresses, TCP ports, proxy lists, search datagrams, set texts and durations. The first byte chooses the reader;
// the rest is the text (UTF-8) or the datagram. An address that reads must read back from its own text form.

#include "Reseau/Sockets/AdresseIp.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Reseau/Proxy/ProxiesHttp.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "Serialisation/Formateurs/EncodageSetOf.h"
#include "Serialisation/Formateurs/OutilDuree.h"

#include <sys/socket.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void AdresseIpRelue(const QString& texte) {
  TypeAdresseIp adresse;
  if (!EssayerChaineVersAdresseIp(texte, adresse)) return;
  TypeAdresseIp relue;
  if (!EssayerChaineVersAdresseIp(AdresseIpVersChaine(adresse), relue) || relue != adresse) std::abort();
}

void Durees(const QString& texte, uint8_t choix) {
  static const IPtr<TOutilDuree> outil = CreerInterface<TOutilDuree>();
  TypeDuree duree{};
  switch (choix % 6) {
    case 0: outil->TryChaineEnDuree(texte, duree); break;
    case 1: outil->TryChaineEnDureeHeuresMinutes(texte, duree); break;
    case 2: outil->TryChaineEnDureeCentiemes(texte, duree); break;
    case 3: outil->TryChaineEnDureeSequences(texte, duree); break;
    case 4: outil->TryChaineEnDureePlaces(texte, duree); break;
    default: outil->TryChaineEnDureeHoraire(texte, duree); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const QByteArray octets(reinterpret_cast<const char*>(donnees) + 1, static_cast<qsizetype>(taille - 1));
  const QString texte = QString::fromUtf8(octets);
  try {
    switch (donnees[0] % 8) {
      case 0: AdresseIpRelue(texte); break;
      case 1: {
        sockaddr_storage adresse{};
        EssayerChaineVersAdresseSocket(donnees[0] & 0x80 ? AF_INET6 : AF_INET, texte, adresse);
        break;
      }
      case 2: {
        uint16_t port = 0;
        AnalyserPortTcp(texte, port);
        break;
      }
      case 3: ChaineVersListeProxiesHttp(texte); break;
      case 4: ExtraireDonneesDatagrammeRecherche(octets); break;
      case 5: {
        TypeSetOfByte ensemble;
        TEncodageSetOf::DecoderChaineEnSetOf(texte, ensemble);
        break;
      }
      default: Durees(texte, donnees[0] >> 3); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
