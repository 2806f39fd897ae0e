#pragma once
// The preferred user-interface languages that the system keeps per process and per thread, as language
// identifiers (Windows 16-bit LANGIDs: primary language in the low 10 bits, sub-language above). Linux keeps
// no such lists: the process's list and each thread's own list live here, empty until set. The user's interface
// languages come from the locale settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG through QLocale), as locale names
// (BCP 47, "fr-FR"); the machine's installed ones are the same unless a test puts others in place.

#include <QList>
#include <QStringList>
#include <cstdint>

using TypeListeLangues = QList<uint16_t>;

// The process's list as last set (empty when never set).
TypeListeLangues LanguesInterfaceProcessus();
void DefinirLanguesInterfaceProcessus(const TypeListeLangues& ALangues);
// The calling thread's own list (empty when never set on that thread).
TypeListeLangues LanguesInterfaceFil();
void DefinirLanguesInterfaceFil(const TypeListeLangues& ALangues);

// The user's interface languages, in preference order.
QStringList LanguesInterfaceUtilisateur();
// The machine's interface languages (its installed ones).
QStringList LanguesInterfaceSysteme();
// Puts other user and machine languages in place of the locale settings' (tests; the process's and the calling
// thread's lists are emptied too). OublierLanguesInterface gives the locale settings back and empties them.
void DefinirLanguesInterfaceEnvironnement(const QStringList& AUtilisateur, const QStringList& ASysteme);
void OublierLanguesInterface();
