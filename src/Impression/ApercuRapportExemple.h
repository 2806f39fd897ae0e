#pragma once
// The sample report's preview in the console's File menu, until the console's own screens make their reports: it
// shows the preview of the whole chain, and its output button prints to the workstation's current printer.

#include "Plateforme/TextesUtilisateur.h"

class QWidget;

ORQ_TEXTE(ApercuRapportExemple_RS_Menu, "Aperçu d'un rapport exemple…")

// The preview of the sample report for the current printer, over AProprietaire; the File menu's entry opens it.
void AfficherApercuRapportExemple(QWidget* AProprietaire);
