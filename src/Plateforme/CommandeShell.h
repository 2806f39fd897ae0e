#pragma once
// Opening a file, a folder or a link with the desktop's default application, or starting a program.

#include <QString>

// Whoever carries out the requests; tests put a recorder in place of the desktop.
class TExecuteurShell {
 public:
  virtual ~TExecuteurShell() = default;
  // True when the item was handed over.
  virtual bool Executer(const QString& element, const QString& verbe, const QString& parametres,
                        const QString& dossier, bool cache) = 0;
};

// Puts an executor in place (not owned; none restores the desktop's) and answers the previous one.
TExecuteurShell* DefinirExecuteurShell(TExecuteurShell* executeur);

// Opens the item with the verb (empty or "open": the default one): a link or a document goes to the desktop's
// application for it; with parameters the item is a program started with them, in the folder when one is given.
// The hidden flag has no equivalent on the desktop and is passed on to the executor only. True when the request
// was handed over; other verbs are refused.
bool ExecuterCommandeShell(const QString& element, const QString& verbe = {}, const QString& parametres = {},
                           const QString& dossier = {}, bool cache = false);
