#pragma once
// The image cache: the service that loads each resource picture once (ChargerPngRessource) and keeps it for
// the life of the program, writes the image tag that names a resource picture in the rich texts, applies the
// processings (recolourings) registered for a key when a picture is loaded, and answers a plain replacement text
// for some pictures. It is found through the process-wide service registry by the identity of
// IGestionCacheImages; the program registers the cache at start (EnregistrerGestionCacheImages), tests register
// a cache of their own or none.
//
// The key of a resource name N is "TQzPngImage-#N"; a look-up of a cached picture formats no key.

#include "Dessin/DrawTypes.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TQzPngImage;
struct ITraitementImage;

ORQ_TEXTE(ImplGestionCacheImages_RS_Couleur, "Couleur")

struct IGestionCacheImages : IInterface {
  ORQ_INTERFACE(IGestionCacheImages, IInterface, "{61D38BE1-8361-4210-A72C-F5B20F6DD396}")
  // The picture of the resource, loaded on first request and owned by the cache (a red square when it cannot
  // be loaded); never null, and the same object as long as the cache lives.
  virtual const TQzPngImage* GetImage(const QString& ANomRessource) = 0;
  // The image tag naming the resource, with the title, the identifier and the spacing of AMarges (left, top,
  // right, bottom margins) when they are given; the picture is not loaded here.
  virtual QString GetHtmlImage(const QString& ANomRessource, const TRect& AMarges, const QString& ATitre,
                               const QString& AId) = 0;
  // A processing for the pictures of that key; a key that has one keeps its first.
  virtual void EnregistrerTraitement(const QString& ACle, const IPtr<ITraitementImage>& ATraitement) = 0;
  virtual QString GetCle(const QString& ANomRessource) = 0;
  // The pictures that have a colour-blind variant are loaded again, in the current mode, at their next request.
  virtual void OublierImagesDaltoniennes() = 0;
};

struct IFournisseurTexteRemplacementImage : IInterface {
  ORQ_INTERFACE(IFournisseurTexteRemplacementImage, IInterface, "{B268A32E-2232-4E78-A41A-84C91F311B9D}")
  // The replacement text of a picture of the cache; empty when it has none.
  virtual QString GetTexteRemplacement(const TQzPngImage* AImage) = 0;
  // Sets or replaces the replacement text of the resource's key.
  virtual void EnregistrerTexteRemplacement(const QString& ATexte, const QString& ANomRessource) = 0;
};

class TGestionCacheImages final : public TObjetInterfacable,
                                  public IGestionCacheImages,
                                  public IFournisseurTexteRemplacementImage {
  ORQ_INTERFACES(TGestionCacheImages, TObjetInterfacable, IGestionCacheImages, IFournisseurTexteRemplacementImage)

 public:
  // With the replacement texts of the check marks and of the colour palette.
  TGestionCacheImages();
  ~TGestionCacheImages() override;

  const TQzPngImage* GetImage(const QString& ANomRessource) override;
  QString GetHtmlImage(const QString& ANomRessource, const TRect& AMarges, const QString& ATitre,
                       const QString& AId) override;
  void EnregistrerTraitement(const QString& ACle, const IPtr<ITraitementImage>& ATraitement) override;
  QString GetCle(const QString& ANomRessource) override;
  void OublierImagesDaltoniennes() override;

  QString GetTexteRemplacement(const TQzPngImage* AImage) override;
  void EnregistrerTexteRemplacement(const QString& ATexte, const QString& ANomRessource) override;

  int32_t NombreImages() const { return static_cast<int32_t>(FImages.size()); }

 private:
  std::shared_ptr<TQzPngImage> Charger(const QString& ANomRessource, const QString& ACle);

  // Declared in the reverse order of their release: texts and the picture → key map first, then the pictures,
  // then the processings.
  QHash<QString, IPtr<ITraitementImage>> FTraitements;
  // The pictures forgotten by OublierImagesDaltoniennes, which rich texts may still point at.
  std::vector<std::shared_ptr<TQzPngImage>> FImagesOubliees;
  // By resource name: the key is fixed by the name, and a hit needs no key.
  QHash<QString, std::shared_ptr<TQzPngImage>> FImages;
  QHash<const TQzPngImage*, QString> FClesImages;
  QHash<QString, QString> FTextesRemplacement;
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
