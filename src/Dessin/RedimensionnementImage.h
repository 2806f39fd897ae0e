#pragma once
// Resizing of pictures (the pictures of the rounded panels, of the PNG cache and of the display pages), smooth
// (bicubic-like) unless asked otherwise.

#include <QImage>
#include <cstdint>

// False, nothing changed, for no picture, an empty one or one that already has the size; else the picture takes
// the new size.
bool RedimensionnerImage(QImage& AImage, int32_t ALargeur, int32_t AHauteur,
                         Qt::TransformationMode AMode = Qt::SmoothTransformation);
// To ALargeur wide, the height in proportion (rounded half to even).
bool RedimensionnerLargeur(QImage& AImage, int32_t ALargeur, Qt::TransformationMode AMode = Qt::SmoothTransformation);
// To AHauteur high, the width in proportion (rounded half to even).
bool RedimensionnerHauteur(QImage& AImage, int32_t AHauteur, Qt::TransformationMode AMode = Qt::SmoothTransformation);
// Fitted into the box, proportions kept: by height when the height is the tighter side, else by width.
bool AjusterImageDans(QImage& AImage, int32_t ALargeur, int32_t AHauteur,
                      Qt::TransformationMode AMode = Qt::SmoothTransformation);
