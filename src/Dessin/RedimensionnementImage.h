#pragma once
// Resizing of pictures (the pictures of the rounded panels, of the PNG cache and of the display pages), smooth
// (bicubic-like) unless asked otherwise.

#include <QImage>
#include <cstdint>

// False, nothing changed, for no picture, an empty one or one that already has the size; else the picture takes
// the new size.
bool RedimensionnerImage(QImage& AImage, int32_t ALargeur, int32_t AHauteur,
                         Qt::TransformationMode AMode = Qt::SmoothTransformation);
