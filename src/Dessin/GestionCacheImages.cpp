#include "Dessin/GestionCacheImages.h"

#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Objets/DictionnaireExtensions.h"

TGestionCacheImages::TGestionCacheImages() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

TGestionCacheImages::~TGestionCacheImages() = default;

const TQzPngImage* TGestionCacheImages::Image(const QString& ANomRessource) {
  auto& image = FImages[ANomRessource];
  if (!image) image = ChargerPngRessource(ANomRessource);
  return image.get();
}

QString TGestionCacheImages::HtmlImage(const QString& ANomRessource, const TRect& ARect, const QString& AId,
                                       const QString& ATitre) {
  return HtmlImageDepuisGraphic(Image(ANomRessource), 0, ARect, ATitre, AId);
}

void EnregistrerGestionCacheImages() {
  if (TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID)) return;
  const IPtr<IGestionCacheImages> cache(CreerInterface<TGestionCacheImages>());
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, IPtr<IInterface>(cache));
}

IPtr<IGestionCacheImages> GetGestionCacheImages() {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>(true);
}

const TQzPngImage* ImageDepuisCache(const QString& ANomRessource) {
  const IPtr<IGestionCacheImages> cache = GetGestionCacheImages();
  return cache ? cache->Image(ANomRessource) : nullptr;
}

QString HtmlImageDepuisCache(const QString& ANomRessource, const TRect& ARect, const QString& AId,
                             const QString& ATitre) {
  const IPtr<IGestionCacheImages> cache = GetGestionCacheImages();
  return cache ? cache->HtmlImage(ANomRessource, ARect, AId, ATitre) : QString();
}
