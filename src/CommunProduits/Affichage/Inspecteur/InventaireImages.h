#pragma once
// The image inventory of a control for the developer tools: the icon-font glyphs, resource pictures and plain
// texts that the control and its windowed descendants draw, as an HTML table. The inventory is filled by their
// drawing only while the option EspionStructureTalmeo is on; it is emptied and refilled at each call.

#include <QString>

class QWidget;

// Empty when nothing was drawn (always so while the option is off). AAvecImages embeds the pictures (base64),
// else the rich text's own tags stand for them.
QString InventaireImagesHtml(QWidget* AControl, bool AAvecImages);
