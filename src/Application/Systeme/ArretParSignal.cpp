#include "Application/Systeme/ArretParSignal.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int SignauxArret[] = {SIGTERM, SIGINT, SIGHUP};

// The writing end of the living object's pair, -1 when none: what the handler may touch.
std::atomic<int> DescripteurSignal{-1};

void SurSignal(int numero) {
  const int erreur = errno;
  const int descripteur = DescripteurSignal.load(std::memory_order_relaxed);
  if (descripteur >= 0) {
    const auto octet = static_cast<unsigned char>(numero);
    // A full pair already holds a stop request: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t ecrits = ::write(descripteur, &octet, 1);
  }
  errno = erreur;
}

}  // namespace

TArretParSignal::TArretParSignal(std::function<void(int)> action, QObject* parent)
    : QObject(parent), FAction(std::move(action)) {
  int paire[2];
  if (DescripteurSignal.load() >= 0 ||
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, paire) != 0)
    return;
  FLecture = paire[0];
  FEcriture = paire[1];
  FNotificateur = new QSocketNotifier(FLecture, QSocketNotifier::Read, this);
  connect(FNotificateur, &QSocketNotifier::activated, this, [this] { Lire(); });
  DescripteurSignal.store(FEcriture);
  struct sigaction traitement = {};
  traitement.sa_handler = SurSignal;
  sigemptyset(&traitement.sa_mask);
  // The system calls the signal interrupts go on: the program's own code never sees EINTR for it.
  traitement.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(SignauxArret); ++i) ::sigaction(SignauxArret[i], &traitement, &FPrecedents[i]);
}

TArretParSignal::~TArretParSignal() {
  if (FLecture < 0) return;
  // The previous handling first: no handler writes to a closed descriptor.
  for (size_t i = 0; i < std::size(SignauxArret); ++i) ::sigaction(SignauxArret[i], &FPrecedents[i], nullptr);
  DescripteurSignal.store(-1);
  delete FNotificateur;
  ::close(FLecture);
  ::close(FEcriture);
}

void TArretParSignal::Lire() {
  unsigned char signaux[16];
  for (;;) {
    const ssize_t lus = ::read(FLecture, signaux, sizeof signaux);
    if (lus <= 0) return;
    for (ssize_t i = 0; i < lus; ++i)
      if (FAction) FAction(signaux[i]);
  }
}
