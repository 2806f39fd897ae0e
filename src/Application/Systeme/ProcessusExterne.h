#pragma once
// Launching documents and programs, optionally waiting for the launched program with a time limit while the
// application stays responsive through the wait service.
//
// A program receives its arguments as a list: no shell ever reads them. The verb says what to do with the file:
// - "open" (or empty): a program (a path to an executable, or a name found in PATH) runs with the arguments; any
//   other file, folder or link goes to the desktop's default application (xdg-open), without the arguments;
// - "runas": the program runs with the administrator's rights, through pkexec, which asks for them;
// - "explore": the folder opens in the desktop's file manager.
// Other verbs are refused (EINVAL).
//
// A launched program is a TProcessusExterne: its exit code reads STILL_ACTIVE (259) while it runs; ended, it
// keeps its code (128 + the signal's number for a program ended by a signal). A program that nothing waits for
// is reaped in the background when the holder goes, so that no ended child lingers.

#include "Application/Attente.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <sys/types.h>

class QDBusConnection;

ORQ_TEXTE(ProcessusExterne_RS_LancementImpossible_SDS, "Impossible de lancer %0:s (%1:d - %2:s).")
// Why the desktop could not open a document, a folder or a link (the opener's exit codes read by their meaning).
ORQ_TEXTE(ProcessusExterne_RS_OuvreurAbsent_S,
          "Impossible d'ouvrir %s : le poste n'a pas d'outil pour ouvrir les documents et les liens (xdg-open). "
          "Installez-le (paquet xdg-utils), puis réessayez.")
ORQ_TEXTE(ProcessusExterne_RS_ElementInexistant_S, "Impossible d'ouvrir %s : cet élément n'existe pas.")
ORQ_TEXTE(ProcessusExterne_RS_AucuneApplication_S,
          "Impossible d'ouvrir %s : aucune application du poste ne sait l'ouvrir.")
ORQ_TEXTE(ProcessusExterne_RS_OuvertureEchouee_S,
          "Impossible d'ouvrir %s : l'application du poste chargée de l'ouvrir a échoué.")

// The exit code of a program that still runs, and the one given to a program stopped at its time limit.
inline constexpr uint32_t CodeProcessusActif = 259;
inline constexpr uint32_t CodeDelaiDepasse = 1460;

// How the launched program shows: kept for the callers' sake, the desktop decides.
inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;

struct IProcessusExterne : IInterface {
  ORQ_INTERFACE(IProcessusExterne, IInterface, "{6C1B7E2D-43A9-4F85-9D0E-2A7F58C31B64}")
  virtual pid_t GetPid() = 0;
  // CodeProcessusActif while the program runs, its exit code once it ended.
  virtual uint32_t GetCodeSortie() = 0;
  // Kills the program unless it ended already; its exit code becomes the one given.
  virtual void Terminer(uint32_t code) = 0;
  // A descriptor that becomes readable when the program ends; -1 when the system offers none.
  virtual int DescripteurFin() = 0;
};

class TProcessusExterne : public TObjetInterfacable, public IProcessusExterne {
  ORQ_INTERFACES(TProcessusExterne, TObjetInterfacable, IProcessusExterne)

 public:
  explicit TProcessusExterne(pid_t pid);
  // A program still running is reaped in the background when it ends.
  ~TProcessusExterne() override;

  pid_t GetPid() override { return FPid; }
  uint32_t GetCodeSortie() override;
  void Terminer(uint32_t code) override;
  int DescripteurFin() override { return FDescripteur; }

 private:
  pid_t FPid;
  int FDescripteur = -1;
  bool FTermine = false;
  uint32_t FCode = CodeProcessusActif;
};

// The wait for the end of one launched program: ends when the program ends, when the application stops (the
// program is then killed: interrupted) or at the deadline (the program is killed, code 1460: timed out).
struct IConditionAttenteFinProcessus : IConditionFinDAttente {
  ORQ_INTERFACE(IConditionAttenteFinProcessus, IConditionFinDAttente, "{B28866CB-B791-4EF8-B36D-A7C121EEDD9E}")
  // The exit code in the low 32 bits, the timed-out flag in the next byte, the interrupted flag in the byte after.
  virtual uint64_t GetResultat() = 0;
};

class TConditionAttenteFinProcessus : public TObjetInterfacable, public IConditionAttenteFinProcessus {
  ORQ_INTERFACES(TConditionAttenteFinProcessus, TObjetInterfacable, IConditionAttenteFinProcessus)

 public:
  // delaiMaxMs: from now on the clock in force; 0 for no limit.
  TConditionAttenteFinProcessus(const IPtr<IProcessusExterne>& processus, int64_t delaiMaxMs);

  bool AttenteTerminee(bool arretApplication, bool avantSommeil) override;
  uint64_t GetResultat() override;

  bool Termine() const { return FTermine; }
  bool DelaiDepasse() const { return FDelaiDepasse; }
  bool Interrompu() const { return FInterrompu; }
  uint32_t CodeSortie() const { return FCodeSortie; }

 private:
  IPtr<IProcessusExterne> FProcessus;
  int64_t FEcheance = -1;
  bool FTermine = false;
  uint32_t FCodeSortie = CodeProcessusActif;
  bool FDelaiDepasse = false;
  bool FInterrompu = false;
};

// Launches the file with the verb (see above), in the folder when one is given, with the arguments only when
// passerParametres. True when launched; otherwise false, or with leverException an EOSError "Impossible de lancer
// %0:s (%1:d - %2:s)." naming the file, the error code and its text. processus, when given, receives the program.
bool LancerProcessus(const QString& fichier, const QStringList& parametres, const QString& dossier,
                     const QString& verbe, bool passerParametres, int32_t affichage, bool leverException,
                     IPtr<IProcessusExterne>* processus = nullptr);

// Launches as above and waits for the end, at most delaiMaxMs (0: no limit). With a wait service the wait goes
// through it (the other windows disabled meanwhile) and an application that stops kills the program and raises
// ExceptionArretApplication; without one the thread blocks. A program still running at the limit is killed and
// codeSortie is 1460. True when the program ended within the limit; codeSortie is then its exit code.
bool LancerProcessusEtAttendre(const QString& fichier, const QStringList& parametres, const QString& dossier,
                               const QString& verbe, bool passerParametres, int32_t affichage, bool leverException,
                               uint32_t& codeSortie, const IPtr<IAttente>& attente, int64_t delaiMaxMs);

// What to do with the French text of a failed opening (shown to the user by the caller, on the main thread).
using TSurEchecOuverture = std::function<void(const QString& message)>;

// Opens a document, a folder or a link with the desktop (verb "open", or "explore" for a folder). A failure goes to
// surEchec: at once when the desktop's opener cannot start (or the item does not exist), else once the opener ends
// with a failure, its end awaited through the event loop (one started from the main thread).
void OuvrirAvecBureau(const QString& element, const QString& verbe, const TSurEchecOuverture& surEchec);

// Shows a path in the file manager: a folder (ending with a separator) opens itself; an existing file is shown
// selected in its folder by the desktop's file manager, else its folder opens. Without surEchec, raises when nothing
// can be launched; with it, every failure goes to it, as with OuvrirAvecBureau.
void OuvrirExplorateurSur(const QString& chemin, const TSurEchecOuverture& surEchec = {});

// Asks the file manager that serves the bus to show the file selected in its folder; false when none answered.
bool MontrerFichierDansGestionnaire(const QString& chemin, const QDBusConnection& bus);
