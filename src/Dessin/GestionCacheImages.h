#pragma once
// The image cache: the service that loads each resource picture once (ChargerPngRessource) and keeps it for
// the life of the program, and writes the image tag of a picture for the rich texts. It is found through the
// process-wide service registry by the identity of IGestionCacheImages; the program registers the cache at
// start (EnregistrerGestionCacheImages), tests register a cache of their own or none.

#include "Dessin/DrawTypes.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"

#include <QHash>
#include <QString>
#include <memory>

class TQzPngImage;

struct IGestionCacheImages : IInterface {
  ORQ_INTERFACE(IGestionCacheImages, IInterface, "{F29D04DF-8892-422D-88AA-C859A43BA42D}")
  // The picture of the resource, loaded on first request and owned by the cache (a red square when it cannot
  // be loaded); never null.
  virtual const TQzPngImage* Image(const QString& ANomRessource) = 0;
  // The image tag of that picture with its data inline, with the identifier, title and spacing of ARect (left,
  // top, right, bottom margins) when they are given.
  virtual QString HtmlImage(const QString& ANomRessource, const TRect& ARect, const QString& AId,
                            const QString& ATitre) = 0;
};

class TGestionCacheImages final : public TObjetInterfacable, public IGestionCacheImages {
  ORQ_INTERFACES(TGestionCacheImages, TObjetInterfacable, IGestionCacheImages)

 public:
  TGestionCacheImages();
  ~TGestionCacheImages() override;
  const TQzPngImage* Image(const QString& ANomRessource) override;
  QString HtmlImage(const QString& ANomRessource, const TRect& ARect, const QString& AId,
                    const QString& ATitre) override;
  int32_t NombreImages() const { return static_cast<int32_t>(FImages.size()); }

 private:
  QHash<QString, std::shared_ptr<TQzPngImage>> FImages;
};

// Registers a new cache in the process-wide registry, unless one is registered already.
void EnregistrerGestionCacheImages();
// The registered cache, or none.
IPtr<IGestionCacheImages> GetGestionCacheImages();
// The cache's picture of that resource; null without a cache.
const TQzPngImage* ImageDepuisCache(const QString& ANomRessource);
// The cache's image tag of that resource; empty without a cache.
QString HtmlImageDepuisCache(const QString& ANomRessource, const TRect& ARect, const QString& AId,
                             const QString& ATitre);
