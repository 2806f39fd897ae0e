#pragma once
// The sample report's preview in the console's File menu, until the console's own screens make their reports: it
// shows the preview of the whole chain, and its output button prints to the workstation's current printer.

#include "Plateforme/TextesUtilisateur.h"

#include <QString>

class QWidget;
class TQzSkinImprimanteListeDesign;
class TRapport;
class TRenduImage;

ORQ_TEXTE(ApercuRapportExemple_RS_Menu, "Aperçu d'un rapport exemple...")
ORQ_TEXTE(ApercuRapportExemple_RS_MenuImpression, "Impression d'un rapport exemple...")
ORQ_TEXTE(ApercuRapportExemple_RS_TitreImpression, "Impression d'un rapport exemple")
ORQ_TEXTE(ApercuRapportExemple_RS_TaillePersonnaliseeInvalide,
          "La largeur et la hauteur du format personnalisé doivent être des nombres entiers de %d à %d mm.")
ORQ_TEXTE(ApercuRapportExemple_RS_FormatInvalide, "Format invalide")
ORQ_TEXTE(ApercuRapportExemple_RS_SortieSansEnvoi,
          "Le rapport exemple ne s'envoie pas : choisissez « Imprimante » ou « PDF » pour le produire.")

// The preview of the sample report for the current printer, over AProprietaire; the File menu's entry opens it.
void AfficherApercuRapportExemple(QWidget* AProprietaire);
// The print dialog of the sample report: its print panel sets the output (printer or PDF file; the e-mail and iCal
// outputs show their settings but the sample report is not sent), the orientation, the copies, the PDF's paper and
// protection and one document per class; "Aperçu" opens the preview, "Imprimer" prints or writes the PDF. Answers
// whether it printed.
bool AfficherImpressionRapportExemple(QWidget* AProprietaire);

// Shared by the print dialogs: the papers of the current printer in the panel's format list, its own selected; the
// PDF's paper from the panel (false, after saying why, when the custom size is not one).
void RemplirFormatsImprimante(TQzSkinImprimanteListeDesign& APanneau);
bool LireFormatPDF(const TQzSkinImprimanteListeDesign& APanneau, TRenduImage& ARendu);
// The choices last printed with under ANomRapport, back in the panel: the output (printer or PDF file), the
// orientation, the printer's paper, the PDF's paper, protection and folder, one document per resource. ARapport,
// holding the dialog's printables, receives the options kept (the caller shows its own from them); false, the panel
// untouched, when none are kept.
bool ReprendreChoixEnregistres(TQzSkinImprimanteListeDesign& APanneau, TRapport& ARapport, const QString& ANomRapport);
