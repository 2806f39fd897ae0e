#pragma once
// The sample report's preview in the console's File menu, until the console's own screens make their reports: it
// shows the preview of the whole chain, and its output button prints to the workstation's current printer.

#include "Plateforme/TextesUtilisateur.h"

class QWidget;

ORQ_TEXTE(ApercuRapportExemple_RS_Menu, "Aperçu d'un rapport exemple…")
ORQ_TEXTE(ApercuRapportExemple_RS_MenuImpression, "Impression d'un rapport exemple…")
ORQ_TEXTE(ApercuRapportExemple_RS_TitreImpression, "Impression d'un rapport exemple")

// The preview of the sample report for the current printer, over AProprietaire; the File menu's entry opens it.
void AfficherApercuRapportExemple(QWidget* AProprietaire);
// The print dialog of the sample report: its print panel sets the orientation, the copies and one document per
// class; "Aperçu" opens the preview with them, "Imprimer" prints to the current printer. Answers whether it printed.
bool AfficherImpressionRapportExemple(QWidget* AProprietaire);
