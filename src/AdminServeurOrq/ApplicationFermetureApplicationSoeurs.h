#pragma once
// The mode "FERMETUREAPPSOEURS": no window; it finds every other running process of this executable on the machine,
// asks each to stop (the stop request between copies), kills with SIGKILL those still running 10 s later, and ends
// with an exit code. With the switch "RechercherUniquement" it only counts them: exit code 2 when it found some, else
// 1; closing always ends with 1. An exception ends the mode with the code of its phase: -500 (initialisation), -501
// (execution), -502 (finalisation), which a parent reads as 12, 11 and 10.
//
// Processes are read from /proc: a process whose executable cannot be read (another user's, without the rights)
// is skipped and not counted; paths are compared ignoring case. Each process is held by a pidfd from the moment it
// is examined, so that a number reused by a new process is never signalled. Only the first 1024 processes are
// examined.

#include "Application/ApplicationTalmeo.h"

#include <QString>
#include <cstdint>

inline constexpr int CodeSortieFermetureRechercheTrouvee = 2;
inline constexpr int CodeSortieFermetureAutre = 1;
inline constexpr int CodeSortieFermetureErreurInitialisation = -500;
inline constexpr int CodeSortieFermetureErreurExecution = -501;
inline constexpr int CodeSortieFermetureErreurTerminaison = -502;
// How long a copy is given to stop before it is killed, and how many processes are examined at most.
inline constexpr int32_t DelaiArretApplicationSoeurMs = 10000;
inline constexpr int32_t NombreMaxProcessusExamines = 1024;

// The search and the closing, on the system's processes; a test replaces the wait.
class TFermetureApplicationsSoeurs {
 public:
  virtual ~TFermetureApplicationsSoeurs() = default;
  // The number of other processes of that executable found (this one never counts).
  int32_t FermerApplicationsSoeurs(const QString& AChemin, bool AChercherSeulement);

 protected:
  // Waits up to ADelaiMs for the process of that pidfd to end; true when it has.
  virtual bool AttendreFin(int APidfd, int32_t ADelaiMs);
};

class TApplicationFermetureApplicationSoeurs : public TApplicationTalmeo {
  ORQ_CLASSE(TApplicationFermetureApplicationSoeurs, TApplicationTalmeo)

 public:
  // Without application information; the path is the program's own unless a test gives another.
  explicit TApplicationFermetureApplicationSoeurs(const QString& ACheminApplication = {});

  const QString& CheminCompletApplication() const { return FCheminCompletApplication; }
  bool ChercherSeulement() const { return FChercherSeulement; }

 protected:
  void Initialiser() override;
  void Executer() override;
  void ErreurInitialisation(const QString& AClasse, const QString& AMessage) override;
  void ErreurExecution(const QString& AClasse, const QString& AMessage) override;
  void ErreurTerminaison(const QString& AClasse, const QString& AMessage) override;
  virtual TFermetureApplicationsSoeurs& Fermeture() { return FFermeture; }

 private:
  QString FCheminImpose;
  QString FCheminCompletApplication;
  bool FChercherSeulement = false;
  TFermetureApplicationsSoeurs FFermeture;
};
