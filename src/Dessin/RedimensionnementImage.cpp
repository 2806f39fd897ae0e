/*
 * Scales a picture to exact pixel dimensions without keeping its proportions, and replaces the
 * caller's image only once the scaled copy exists, so a failure leaves it intact.
 */
#include "Dessin/RedimensionnementImage.h"

bool RedimensionnerImage(QImage& AImage, int32_t ALargeur, int32_t AHauteur, Qt::TransformationMode AMode) {
  if (AImage.isNull() || AImage.width() == 0 || AImage.height() == 0 || ALargeur <= 0 || AHauteur <= 0) return false;
  if (AImage.width() == ALargeur && AImage.height() == AHauteur) return false;
  QImage resultat = AImage.scaled(ALargeur, AHauteur, Qt::IgnoreAspectRatio, AMode);
  if (resultat.isNull()) return false;
  AImage = std::move(resultat);
  return true;
}
