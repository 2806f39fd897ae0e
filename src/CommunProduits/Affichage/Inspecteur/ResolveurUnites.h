#pragma once
// Where the developer tools find the sources behind a class: a map from class to unit built with the program
// (the headers' class declarations, the units' #include lines, their "//" comment lines kept as group titles),
// read against a source root that a setting may move. A C++ build has no project file listing every unit's
// source beside the executable, so this map stands in for it, and its errors name the unit or the file missing.
//
// A unit is named by its path under src/ without extension ("CommunProduits/Affichage/Fiches/QzSkinPanel"); its
// source is the .cpp when there is one, else the header; its interface uses are the header's includes, its
// implementation uses the .cpp's, each a full path.

#include <QString>
#include <QStringList>

struct TSearchPathUses {
  QString Chemin;
  QStringList UsesInterface;
  QStringList UsesImplementation;
  QString Erreur;
};

// The source root: the setting when given (DefinirRacineSources, or the environment's ORQ_RACINE_SOURCES), else
// the tree the program was built from.
QString RacineSources();
void DefinirRacineSources(const QString& ARacine);
// The program the sources open with (ORQ_EDITEUR_SOURCES); empty for the desktop's default application.
QString EditeurSources();
// The folders whose files are never searched for a class: the libraries, the system's and Qt's headers.
QStringList DossiersExclusSources();

// The unit that declares the class; empty when the map does not know it.
QString UniteDeClasse(const QString& AClasse);
// The unit's source and, with AAvecUses, its uses; false with an error text when the unit is unknown or its
// source is missing under the root.
bool ResolveUnitPath(const QString& AUnite, bool AAvecUses, TSearchPathUses& AResultat);
