#include "Dessin/RedimensionnementImage.h"

#include <cmath>

bool RedimensionnerImage(QImage& AImage, int32_t ALargeur, int32_t AHauteur, Qt::TransformationMode AMode) {
  if (AImage.isNull() || AImage.width() == 0 || AImage.height() == 0 || ALargeur <= 0 || AHauteur <= 0) return false;
  if (AImage.width() == ALargeur && AImage.height() == AHauteur) return false;
  QImage resultat = AImage.scaled(ALargeur, AHauteur, Qt::IgnoreAspectRatio, AMode);
  if (resultat.isNull()) return false;
  AImage = std::move(resultat);
  return true;
}

bool RedimensionnerLargeur(QImage& AImage, int32_t ALargeur, Qt::TransformationMode AMode) {
  if (AImage.isNull() || AImage.width() == 0) return false;
  const double hauteur = static_cast<double>(AImage.height()) / AImage.width() * ALargeur;
  return RedimensionnerImage(AImage, ALargeur, static_cast<int32_t>(std::nearbyint(hauteur)), AMode);
}

bool RedimensionnerHauteur(QImage& AImage, int32_t AHauteur, Qt::TransformationMode AMode) {
  if (AImage.isNull() || AImage.height() == 0) return false;
  const double largeur = static_cast<double>(AImage.width()) / AImage.height() * AHauteur;
  return RedimensionnerImage(AImage, static_cast<int32_t>(std::nearbyint(largeur)), AHauteur, AMode);
}

bool AjusterImageDans(QImage& AImage, int32_t ALargeur, int32_t AHauteur, Qt::TransformationMode AMode) {
  if (AImage.isNull() || ALargeur <= 0 || AHauteur <= 0) return false;
  if (static_cast<double>(AImage.width()) / ALargeur < static_cast<double>(AImage.height()) / AHauteur)
    return RedimensionnerHauteur(AImage, AHauteur, AMode);
  return RedimensionnerLargeur(AImage, ALargeur, AMode);
}
