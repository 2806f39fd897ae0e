/*
 * Keeps one shared picture per resource name, loaded on first request and transformed when a
 * treatment is registered for it. The cache also writes image tags naming a resource, and finds
 * the text that stands for a picture from its address. Pictures are stored under the bare resource
 * name, but treatments and texts under the key made by GetCle. The free functions at the end
 * register the cache as an extension and reach it from there.
 */
#include "Dessin/GestionCacheImages.h"

#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

namespace {

// The pictures whose text stands for them where no picture can be shown (a copy as plain text).
const QList<QPair<QString, QString>>& TextesRemplacementInitiaux() {
  static const QList<QPair<QString, QString>> textes{
      {QStringLiteral("CocheVerte"), QStringLiteral("X")},
      {QStringLiteral("CocheGrise"), QStringLiteral("(X)")},
      {QStringLiteral("CocheCroixRouge"), QStringLiteral("X")},
      {QStringLiteral("CocheCroixGrise"), QStringLiteral("(X)")},
      {QStringLiteral("cocheskinee"), QStringLiteral("X")},
      {QStringLiteral("CocheAbsencePersonnalisee"), QStringLiteral("(X)")},
  };
  return textes;
}

// An attribute of the tag, ending with a blank; nothing for an empty value.
QString AttributHtmlCacheImages(const QString& ANom, const QString& AValeur) {
  if (AValeur.isEmpty()) return {};
  return Format(u"%s=\"%s\" ", {ANom, EchapperHtml(AValeur)});
}

}  // namespace

TGestionCacheImages::TGestionCacheImages() : TObjetInterfacable(TLiberation::AuDernierRelease) {
  // Registered before any picture can be loaded, because GetImage looks for a text only at loading
  // time.
  for (const auto& [nom, texte] : TextesRemplacementInitiaux()) EnregistrerTexteRemplacement(texte, nom);
  EnregistrerTexteRemplacement(ImplGestionCacheImages_RS_Couleur.Texte(), QStringLiteral("PaletteDesCouleurs"));
}

TGestionCacheImages::~TGestionCacheImages() = default;

QString TGestionCacheImages::GetCle(const QString& ANomRessource) {
  return Format(u"%s-#%s", {QStringLiteral("TQzPngImage"), ANomRessource});
}

// The cache keeps ownership of the picture; callers receive a bare pointer. The first call loads
// and stores, later ones return the same object.
const TQzPngImage* TGestionCacheImages::GetImage(const QString& ANomRessource) {
  if (const auto it = FImages.constFind(ANomRessource); it != FImages.cend()) {
    TDebuggerListeImage::TraceImgRessource(ANomRessource);
    return it->get();
  }
  const QString cle = GetCle(ANomRessource);
  const std::shared_ptr<TQzPngImage> image = Charger(ANomRessource, cle);
  FImages.insert(ANomRessource, image);
  // Links the address to its key only if a text exists by now; a text first registered after the
  // loading is not found for this picture.
  if (FTextesRemplacement.contains(cle)) FClesImages.insert(image.get(), cle);
  return image.get();
}

std::shared_ptr<TQzPngImage> TGestionCacheImages::Charger(const QString& ANomRessource, const QString& ACle) {
  const IPtr<ITraitementImage> traitement = FTraitements.value(ACle);
  if (!traitement) return ChargerPngRessource(ANomRessource);
  // The treatment may name another resource to load. The picture still carries the name that was
  // asked for, and both fields are filled before ExecuterTraitement, which receives no argument.
  std::shared_ptr<TQzPngImage> image = ChargerPngRessource(traitement->NomRessource(ANomRessource));
  image->FTraitement = traitement;
  image->FNomRessource = ANomRessource;
  image->ExecuterTraitement();
  return image;
}

QString TGestionCacheImages::GetHtmlImage(const QString& ANomRessource, const TRect& AMarges, const QString& ATitre,
                                          const QString& AId) {
  QString style;
  // CSS wants top, right, bottom, left, whereas TRect starts with Left: margins {1, 2, 3, 4} give
  // "margin: 2px 3px 4px 1px;". Four zeros write no style at all.
  if (AMarges.Left != 0 || AMarges.Top != 0 || AMarges.Right != 0 || AMarges.Bottom != 0)
    style = Format(u"style=\"%s: %dpx %dpx %dpx %dpx;\" ",
                   {QStringLiteral("margin"), AMarges.Top, AMarges.Right, AMarges.Bottom, AMarges.Left});
  // The identifier and the resource name are escaped like the title: none of them may end the attribute.
  return Format(u"<img %s%s%s %s=\"%s\"/>",
                {AttributHtmlCacheImages(QStringLiteral("id"), AId), AttributHtmlCacheImages(QStringLiteral("title"), ATitre),
                 style, QStringLiteral("resourceid"), EchapperHtml(ANomRessource)});
}

void TGestionCacheImages::EnregistrerTraitement(const QString& ACle, const IPtr<ITraitementImage>& ATraitement) {
  // The first treatment registered for a key stays. Pictures already loaded are not treated again.
  if (!FTraitements.contains(ACle)) FTraitements.insert(ACle, ATraitement);
}

void TGestionCacheImages::OublierImagesDaltoniennes() {
  // Works on a copy of the names, since the loop removes entries from FImages.
  const QList<QString> noms = FImages.keys();
  for (const QString& nom : noms) {
    if (!ImageAVarianteDaltonienne(nom)) continue;
    // Taken out of FImages, the picture will be loaded afresh by the next GetImage of that name.
    std::shared_ptr<TQzPngImage> image = FImages.take(nom);
    FClesImages.remove(image.get());
    // Rich texts already laid out still point at it: it stays until the cache goes.
    FImagesOubliees.push_back(std::move(image));
  }
}

QString TGestionCacheImages::GetTexteRemplacement(const TQzPngImage* AImage) {
  // A picture without a linked key gives an empty text. The text itself is read at each call, so
  // replacing one under a linked key takes effect at once.
  const auto it = FClesImages.constFind(AImage);
  return it == FClesImages.cend() ? QString() : FTextesRemplacement.value(*it);
}

void TGestionCacheImages::EnregistrerTexteRemplacement(const QString& ATexte, const QString& ANomRessource) {
  FTextesRemplacement.insert(GetCle(ANomRessource), ATexte);
}

void EnregistrerGestionCacheImages() {
  // Makes repeated calls harmless: a second cache would not share the pictures of the first.
  if (TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID)) return;
  const IPtr<IGestionCacheImages> cache(CreerInterface<TGestionCacheImages>());
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, IPtr<IInterface>(cache));
}

IPtr<IGestionCacheImages> GetGestionCacheImages() {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>(true);
}

const TQzPngImage* ImageDepuisCache(const QString& ANomRessource) {
  const IPtr<IGestionCacheImages> cache = GetGestionCacheImages();
  return cache ? cache->GetImage(ANomRessource) : nullptr;
}

QString HtmlImageDepuisCache(const QString& ANomRessource, const TRect& ARect, const QString& AId,
                             const QString& ATitre) {
  const IPtr<IGestionCacheImages> cache = GetGestionCacheImages();
  // GetHtmlImage takes the title before the identifier, the reverse of this function. Both are
  // strings, so the compiler would not notice a swap.
  return cache ? cache->GetHtmlImage(ANomRessource, ARect, /*ATitre=*/ATitre, /*AId=*/AId) : QString();
}
