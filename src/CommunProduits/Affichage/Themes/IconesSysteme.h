#pragma once
// The stock shield icon of the commands that need elevation (the main window, the server bar).

#include <QIcon>
#include <QImage>
#include <cstdint>

// The style's shield icon, or a drawn shield where the style has none; false without a graphical application.
bool IconeBouclierSysteme(QIcon& AIcone);
// The shield at ATaille pixels with its transparency; false, AImage unchanged, without a shield.
bool ChargerIconeBouclier(QImage& AImage, int32_t ATaille);
