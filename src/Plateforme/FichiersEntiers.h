#pragma once
// The program's own files read and written whole (settings, lists, journals, the registry's hives).
// A read opens only a regular file and stops at a bound it counts itself: a device or a pipe put in a file's place
// ("/dev/zero", a FIFO) announces no size, or a wrong one, and would never end. A write goes through a temporary copy
// beside the file, renamed over it once complete; the copy's name carries the writer's process number, so that the
// copies a killed writer left can be told from those of a writer still at work.

#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

ORQ_TEXTE(FichiersEntiers_RS_PasUnFichier, "ce n'est pas un fichier ordinaire mais un périphérique ou un tube")
ORQ_TEXTE(FichiersEntiers_RS_TropGrand_D, "il dépasse %d Mo, la plus grande taille admise pour ce fichier")

// The bound of a file read whole when its reader gives none.
inline constexpr int64_t TailleMaximaleFichierEntier = 64 * 1024 * 1024;

enum class TEchecLectureFichier { Aucun, Absent, PasUnFichier, TropGrand, Systeme };

struct TLectureFichier {
  TEchecLectureFichier Echec = TEchecLectureFichier::Aucun;
  int Code = 0;  // the system's error code, for Absent and Systeme
  QByteArray Octets;
  explicit operator bool() const { return Echec == TEchecLectureFichier::Aucun; }
  // What went wrong, in French, to follow the file's name in a message ("… ne peut pas être lu (<cause>)").
  QString Cause(const QString& chemin, int64_t tailleMaximale) const;
};

// Reads the regular file at chemin whole, at most tailleMaximale bytes; never blocks on a device or a pipe.
TLectureFichier LireFichierEntier(const QString& chemin, int64_t tailleMaximale = TailleMaximaleFichierEntier);

// Replaces the file at chemin (the target of a symbolic link) with octets, through a temporary copy renamed over it;
// the file keeps its access rights. 0 when done, else the system's error code (the file is then as it was).
int EcrireFichierEntier(const QString& chemin, const QByteArray& octets);
// Removes the temporary copies of the file at chemin that writers no longer running left beside it (a write cut
// by a kill); those of a running writer stay. The copies of the earlier writer, whose name tells no writer, go once
// ten minutes old. The number removed.
int SupprimerCopiesOrphelines(const QString& chemin);
