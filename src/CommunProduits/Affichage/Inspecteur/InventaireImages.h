#pragma once
// The image inventory of a control for the developer tools: the icon-font glyphs, resource pictures and plain
// texts that the control and its windowed descendants draw, as an HTML table. The inventory is filled by their
// drawing only while the option EspionStructureTalmeo is on; it is emptied and refilled at each call.

#include "Dessin/DrawTypes.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <vector>

class QWidget;

// Empty when nothing was drawn (always so while the option is off). AAvecImages embeds the pictures (base64),
// else the rich text's own tags stand for them.
QString InventaireImagesHtml(QWidget* AControl, bool AAvecImages);

class TQzCustomHTMLViewer;
class THtmlDocument;

ORQ_TEXTE(InventaireImages_RS_AgrandirPourVoir, "Agrandir pour voir l'image")

// The rectangles (document coordinates) of the parent elements of the pictures that the last layout of the
// document could not place, too small for them (at least the picture's height from their top); one per such
// picture.
std::vector<TRect> ZonesImagesNonDessinees(const THtmlDocument* ADocument);

// Over a viewer's drawing: "Agrandir pour voir l'image" in red inside each of those rectangles, redrawn after each
// drawing of the viewer. It takes no mouse events; it goes with the viewer.
void SignalerImagesNonDessinees(TQzCustomHTMLViewer* AViewer);
