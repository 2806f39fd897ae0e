#pragma once
// Write locks on open files: a file held by one writer refuses a second one, while anyone may still read it.
// And the named locks that guard a file across processes: a lock file taken with flock, so that a lock dies with the
// process that held it. The lock file lives beside the file it guards, where only the writers of that file can
// write: no other user can take it or plant a file of its name in a shared folder.

#include <QFile>
#include <QString>
#include <cstdint>

// Takes the file's write lock without waiting; False when another holder has it. The lock goes with the file's
// closing.
bool VerrouillerFichierEnEcriture(QFile& fichier);

// One named lock shared by the processes that write one file (and by every holder of this process: each object is a
// holder of its own). Acquerir polls on the clock in force, so that a time-out never hangs a test.
class TVerrouNomme {
 public:
  // The name is made of letters, digits, "-" and "_"; the lock file is created on the first Acquerir, in the
  // user's private runtime folder (Dossier).
  explicit TVerrouNomme(const QString& nom);
  // The lock of the file fichierGarde: its lock file is ".Orq-<nom>.verrou" in the file's folder, open to the
  // file's writers alone (0600 for a user's file). A process that cannot write there (a reader of a file it may not
  // change) holds it without a lock file: it cannot race the writers, who replace the file whole. A lock file that
  // someone else could open is replaced, or passed over where another user's file cannot be.
  TVerrouNomme(const QString& nom, const QString& fichierGarde);
  ~TVerrouNomme();
  TVerrouNomme(const TVerrouNomme&) = delete;
  TVerrouNomme& operator=(const TVerrouNomme&) = delete;

  // True once held; False when another holder kept it for delaiMs (0xFFFFFFFF: no limit).
  bool Acquerir(uint32_t delaiMs);
  void Liberer();
  bool Tenu() const { return FTenu; }
  QString Chemin() const { return FChemin; }

  // The folder of the locks made by name alone (the user's private runtime folder when empty); tests point it
  // elsewhere.
  static void DefinirDossier(const QString& dossier);
  static QString Dossier();

 private:
  // The lock file open for writing, made or replaced as its guarded file's writers alone may open it; -1 when
  // this process cannot.
  int OuvrirFichierVerrou() const;

  QString FChemin;
  QString FGarde;
  int FDescripteur = -1;
  bool FTenu = false;
};

// Holds a named lock for a scope.
class TVerrouNommeTenu {
 public:
  explicit TVerrouNommeTenu(TVerrouNomme& verrou) : FVerrou(verrou) {}
  ~TVerrouNommeTenu() { FVerrou.Liberer(); }
  TVerrouNommeTenu(const TVerrouNommeTenu&) = delete;
  TVerrouNommeTenu& operator=(const TVerrouNommeTenu&) = delete;

 private:
  TVerrouNomme& FVerrou;
};
