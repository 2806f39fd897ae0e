// The receiver of the messages between running copies: the input is cut into datagrams (a length byte, then
// that many bytes) sent to a receiver of this process, which allows one message. Only a datagram of exactly the
// message's size and allowed identifier may reach the action, with the parameter it carries.

#include "Plateforme/AdresseSocketLocale.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr uint32_t MessageAutorise = 0xC123;

struct TBanc {
  QTemporaryDir Dossier;
  TRecepteurMessagesInterProcessus* Recepteur = nullptr;
  int Emetteur = -1;
  std::unique_ptr<TAdresseSocketLocale> Adresse;
  uint32_t DernierMessage = 0;
  uint64_t DernierParametre = 0;
  int Recus = 0;

  TBanc() {
    DefinirDossierRecepteursMessages(Dossier.path());
    Recepteur = new TRecepteurMessagesInterProcessus([this](uint32_t message, uint64_t parametre) {
      DernierMessage = message;
      DernierParametre = parametre;
      ++Recus;
    });
    if (!Recepteur->EstOuvert()) std::abort();
    AutoriserMessages(Recepteur, {MessageAutorise, 0});
    Emetteur = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The receiver's address as any sender makes it, whatever the temporary folder's length.
    Adresse = std::make_unique<TAdresseSocketLocale>(Dossier.filePath(QString::number(getpid())));
    if (!Adresse->Valide()) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  static int argc = 1;
  static char nom[] = "fuzz_messages_inter_processus";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication* const application = new QCoreApplication(argc, argv);
  (void)application;
  // Destroyed at the run's end, which removes its folder (a bench made with new left one at every run).
  static TBanc bancDuProcessus;
  TBanc* const banc = &bancDuProcessus;
  std::size_t position = 0;
  int envoyes = 0;
  while (position < taille && envoyes < 16) {
    const std::size_t annonce = donnees[position++];
    const std::size_t longueur = std::min(annonce, taille - position);
    const uint8_t* datagramme = donnees + position;
    position += longueur;
    if (::sendto(banc->Emetteur, datagramme, longueur, 0, banc->Adresse->Adresse(), banc->Adresse->Taille()) !=
        static_cast<ssize_t>(longueur))
      continue;
    ++envoyes;
    banc->Recus = 0;
    banc->Recepteur->LireMessages();
    const bool attendu = longueur == 12 && qFromLittleEndian<uint32_t>(datagramme) == MessageAutorise;
    if (banc->Recus != (attendu ? 1 : 0)) std::abort();
    if (attendu && (banc->DernierMessage != MessageAutorise ||
                    banc->DernierParametre != qFromLittleEndian<uint64_t>(datagramme + 4)))
      std::abort();
  }
  return 0;
}
