#pragma once
// Small routines on paths, file names and folders shared by the whole program. Paths use "/" as the separator
// and folders end with "/". The only state is the cache of the program's bin folder.
//
// The program's bin folder: the folder of the executable, except in the development layout
// ".../bin/<configuration>/win64/", whose bin folder is ".../bin/" (platform "win64", the configuration's name).

#include "Plateforme/Chemins.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <QStringList>
#include <memory>

ORQ_TEXTE(QzPath_RS_NiFichierNiDossier, "Le chemin n'est ni un fichier ni un dossier : ")

struct TypeNomEtPlateformeDossierBin {
  QString Nom;            // the folder, ending with "/"
  QString Plateforme;     // "win64" or empty
  QString Configuration;  // the build configuration folder or empty
};

// The deepest folder common to both paths (letter case ignored), ending with "/"; empty when none.
QString CheminCommun(const QString& ACheminA, const QString& ACheminB);

// The text with its %NAME% environment variables replaced by their values; a variable that is not set stays
// as written.
QString DevelopperVariablesEnvironnement(const QString& ATexte);

// The bin folder of an executable or module at that path (see above).
TypeNomEtPlateformeDossierBin CalculerDossierBin(const QString& ACheminModule);
// The cached bin folder of the running module (0) or of the main executable (1): one program here, both alike.
TypeNomEtPlateformeDossierBin DossierBinComplet(int AIndice = 1);
QString DossierBin(int AIndice = 1);
// The bin folder, then the sub-folder and "/" when given, then the platform and "/" when there is one.
QString DossierSousBin(const QString& ASousDossier, int AIndice = 1);
// The full path of the running executable (the one tests put in place, if any).
QString CheminExecutable();
// Tests point the program at another executable path; an empty path gives the real one back.
void DefinirCheminExecutable(const QString& AChemin);

// True for a name that can stand as one folder or file name inside another: not empty, not "." or "..", without
// a separator or a control character. Names from outside (command line, servers) are checked with it before they
// become part of a path.
bool EstNomSimple(const QString& ANom);

// A text made into a valid file name: ligatures spelled out, accented letters made plain, other characters
// outside printable ASCII dropped, and none of ? * , " ~ / \ < > : | left. The result never holds a separator,
// a control character or "..", and is never "." alone, whatever text (from a user or a server) it was given.
QString NomFichierValide(const QString& ATexte);
// A name the user typed, made into a valid file name with its letters kept (accents included, composed): only the
// characters no file name may hold go (? * , " ~ / \ < > : |, control characters), with the same guarantees.
QString NomFichierLisible(const QString& ATexte);
// The same for the name of a mail attachment: every space becomes "_".
QString NomFichierPieceJointe(const QString& ATexte);

// Creates the folder with its missing parents; true when it exists afterwards. False for an empty path; never
// raises.
bool ForcerDossier(const QString& ADossier);
// Removes the folder; with ARecursif, everything inside first (read-only entries too). A link inside is removed
// as a link: what it points to is never touched. True only when all was removed. Raises only for an entry that
// is neither a file, a folder nor a link (QzPath_RS_NiFichierNiDossier and its path).
bool SupprimerDossier(const QString& ADossier, bool ARecursif);
// The names (without folder) of the entries of the folder matching the mask, in the order of the system: every
// file and, unless AFichiersSeulement, every sub-folder.
QStringList ListerFichiers(const QString& ADossier, const QString& AMasque, bool AFichiersSeulement);
