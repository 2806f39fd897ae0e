#pragma once
// Names given to the copy of an item whose name is already taken.

#include <QString>
#include <QStringView>

// Position of the last "." of the text, 0 if none.
int DernierePositionPoint(QStringView texte);
// Inserts "_dupl" before the last "." of the name, or appends it: 'fiche.xml' gives 'fiche_dupl.xml'.
void MarquerNomDuplique(QString& nom);
