#pragma once
// The address of a local socket named by a path, whatever the path's length. An address holds 107 bytes of path;
// a longer one (a long TMPDIR or XDG_RUNTIME_DIR) is reached through its folder opened for the call: the address
// is then "/proc/self/fd/<n>/<name>", which names the same socket in the same folder, so that every process finds
// it where it always is and the folder's rights still guard it.

#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>
#include <sys/socket.h>
#include <sys/un.h>

ORQ_TEXTE(AdresseSocketLocale_RS_Impossible_S,
          "Le point de communication local « %s » ne peut pas être ouvert : son chemin est trop long pour le système "
          "et son dossier ne peut pas être atteint autrement. Donnez aux variables TMPDIR et XDG_RUNTIME_DIR un "
          "dossier plus court.")

class TAdresseSocketLocale {
 public:
  explicit TAdresseSocketLocale(const QString& chemin);
  ~TAdresseSocketLocale();
  TAdresseSocketLocale(const TAdresseSocketLocale&) = delete;
  TAdresseSocketLocale& operator=(const TAdresseSocketLocale&) = delete;

  // False when the socket cannot be named at all (its own name too long, its folder out of reach).
  bool Valide() const { return FTaille > 0; }
  const sockaddr* Adresse() const { return reinterpret_cast<const sockaddr*>(&FAdresse); }
  socklen_t Taille() const { return FTaille; }

 private:
  sockaddr_un FAdresse{};
  socklen_t FTaille = 0;
  int FDossier = -1;  // the folder held open while the address names it through its descriptor
};
