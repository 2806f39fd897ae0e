/*
 * Resolves the path to a ready sockaddr_un in the constructor: the encoded path when it fits,
 * otherwise a short one through the opened folder. FTaille stays 0 on failure.
 */
#include "Plateforme/AdresseSocketLocale.h"

#include <QFile>

#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool Remplir(sockaddr_un& adresse, socklen_t& taille, const QByteArray& chemin) {
  // Strictly shorter than sun_path, so that the terminating zero fits too: 107 bytes pass in a
  // 108-byte field.
  if (chemin.isEmpty() || static_cast<size_t>(chemin.size()) >= sizeof adresse.sun_path) return false;
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  taille = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + static_cast<size_t>(chemin.size()) + 1);
  return true;
}

}  // namespace

TAdresseSocketLocale::TAdresseSocketLocale(const QString& chemin) {
  const QByteArray octets = QFile::encodeName(chemin);
  if (Remplir(FAdresse, FTaille, octets)) return;
  const qsizetype barre = octets.lastIndexOf('/');
  if (barre < 0) return;
  const QByteArray dossier = barre == 0 ? QByteArray("/") : octets.left(barre);
  FDossier = ::open(dossier.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (FDossier < 0) return;
  // The part from the slash on is kept: "/long/x.sock" becomes "/proc/self/fd/7/x.sock" for
  // descriptor 7.
  const QByteArray court = "/proc/self/fd/" + QByteArray::number(FDossier) + octets.mid(barre);
  if (!Remplir(FAdresse, FTaille, court)) FTaille = 0;
}

TAdresseSocketLocale::~TAdresseSocketLocale() {
  if (FDossier >= 0) ::close(FDossier);
}
