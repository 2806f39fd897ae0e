#pragma once
// Write locks on open files: a file held by one writer refuses a second one, while anyone may still read it.

#include <QFile>

// Takes the file's write lock without waiting; False when another holder has it. The lock goes with the file's
// closing.
bool VerrouillerFichierEnEcriture(QFile& fichier);
