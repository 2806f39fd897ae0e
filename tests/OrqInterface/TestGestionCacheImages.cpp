// The image cache: keys, one object per name, processings, replacement texts, the image tag and the colour-blind
// variants.

#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

namespace {

// Starts every picture from TEST16 and paints it black.
class TTraitementNoircir : public TObjetInterfacable, public ITraitementImage {
  ORQ_INTERFACES(TTraitementNoircir, TObjetInterfacable, ITraitementImage)

 public:
  // Built through CreerInterface and held by IPtr, so the cache and the test can share one object.
  TTraitementNoircir() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Executer(ICanvas& ACanvas, const TRect& ARect) override {
    ACanvas.Brush.Color = clBlack;
    ACanvas.FillRect(ARect);
  }
  // The requested name is ignored: "Noire" has no picture of its own here and takes the 16-pixel
  // TEST16 as its base.
  QString NomRessource(const QString&) override { return QStringLiteral("TEST16"); }
};

class GestionCacheImages : public FixtureDessin {
 protected:
  // The colour-blind mode is set by a free function and outlives the fixture, so it is switched
  // off here even when an assertion ended the test early.
  void TearDown() override {
    DefinirModeDaltonien(false);
    FixtureDessin::TearDown();
  }
  // GoogleTest builds a new fixture for each test, so every test starts with an empty cache.
  IPtr<TGestionCacheImages> FCache = CreerInterface<TGestionCacheImages>();
};

TEST_F(GestionCacheImages, ClesEtUneImageParNom) {
  EXPECT_EQ(FCache->GetCle(QStringLiteral("CocheVerte")), QStringLiteral("TQzPngImage-#CocheVerte"));
  const TQzPngImage* image = FCache->GetImage(QStringLiteral("TEST16"));
  // Pointers are compared, not pixels: the second request must give back the very same object.
  EXPECT_EQ(FCache->GetImage(QStringLiteral("TEST16")), image);
  EXPECT_EQ(image->Width(), 16);
  // Case matters.
  EXPECT_NE(FCache->GetImage(QStringLiteral("test16")), image);
  const TQzPngImage* absente = FCache->GetImage(QStringLiteral("ABSENTE"));
  ASSERT_EQ(std::pair(absente->Width(), absente->Height()), std::pair(20, 20));
  // The mask drops the alpha byte and leaves the RGB part to compare.
  EXPECT_EQ(absente->Image().pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(FCache->GetImage(QStringLiteral("ABSENTE")), absente);
}

TEST_F(GestionCacheImages, TextesDeRemplacement) {
  // Names are matched with their case: "CocheVerte" gives "X" while "cocheverte" gives an empty
  // text, as does TEST16, which has none registered.
  const struct {
    const char* Nom;
    const char* Texte;
  } cas[] = {{"CocheVerte", "X"},      {"CocheGrise", "(X)"},  {"CocheCroixRouge", "X"}, {"CocheCroixGrise", "(X)"},
             {"cocheskinee", "X"},     {"CocheAbsencePersonnalisee", "(X)"}, {"PaletteDesCouleurs", "Couleur"},
             {"TEST16", ""},           {"cocheverte", ""}};
  for (const auto& c : cas)
    EXPECT_EQ(FCache->GetTexteRemplacement(FCache->GetImage(QString::fromUtf8(c.Nom))), QString::fromUtf8(c.Texte))
        << c.Nom;
  EXPECT_EQ(FCache->GetTexteRemplacement(nullptr), QString());
  // The replacement text comes first and the image name second; both are strings, so swapping them
  // would still compile.
  FCache->EnregistrerTexteRemplacement(QStringLiteral("[image]"), QStringLiteral("BANDE6ETATS"));
  EXPECT_EQ(FCache->GetTexteRemplacement(FCache->GetImage(QStringLiteral("BANDE6ETATS"))), QStringLiteral("[image]"));
}

TEST_F(GestionCacheImages, UnTraitementParCleLePremierReste) {
  const QString cle = FCache->GetCle(QStringLiteral("Noire"));
  // A processing is registered under the key built by GetCle, not under the bare name, and before
  // the first GetImage, which builds the picture.
  FCache->EnregistrerTraitement(cle, IPtr<ITraitementImage>(CreerInterface<TTraitementNoircir>()));
  const auto second = CreerInterface<TTraitementNoircir>();
  FCache->EnregistrerTraitement(cle, IPtr<ITraitementImage>(second));
  const TQzPngImage* image = FCache->GetImage(QStringLiteral("Noire"));
  EXPECT_EQ(image->FNomRessource, QStringLiteral("Noire"));
  EXPECT_EQ(image->Width(), 16);
  EXPECT_EQ(image->Image().pixel(8, 8) & 0xFFFFFF, 0u);
  // The second registration under the same key is ignored, not swapped in. The cast gives the
  // address of the interface part, which can differ from that of the whole object.
  EXPECT_NE(image->FTraitement.get(), static_cast<ITraitementImage*>(second.get()));
}

TEST_F(GestionCacheImages, BaliseDImage) {
  const QString nom = QStringLiteral("CocheVerte");
  EXPECT_EQ(FCache->GetHtmlImage(nom, {}, {}, {}), QStringLiteral("<img  resourceid=\"CocheVerte\"/>"));
  // The rectangle reads left, top, right, bottom, whereas the CSS margin runs top, right, bottom,
  // left: 1, 2, 3, 4 becomes 2px 3px 4px 1px.
  EXPECT_EQ(FCache->GetHtmlImage(nom, TRect{1, 2, 3, 4}, {}, QStringLiteral("a")),
            QStringLiteral("<img id=\"a\" style=\"margin: 2px 3px 4px 1px;\"  resourceid=\"CocheVerte\"/>"));
  EXPECT_EQ(FCache->GetHtmlImage(nom, {}, QStringLiteral("<\"a&b\">"), {}),
            QStringLiteral("<img title=\"&lt;&quot;a&amp;b&quot;&gt;\"  resourceid=\"CocheVerte\"/>"));
  // Neither the identifier nor the name can end their attribute.
  EXPECT_EQ(FCache->GetHtmlImage(QStringLiteral("x\" onclick=\"y"), {}, {}, QStringLiteral("i\"d")),
            QStringLiteral("<img id=\"i&quot;d\"  resourceid=\"x&quot; onclick=&quot;y\"/>"));
  // The tag loads nothing.
  EXPECT_EQ(FCache->NombreImages(), 0);

  // Through the registry, the helper keeps its order: identifier, then title. The process's own cache, registered
  // by the first view that drew an image, steps aside for the test's.
  const IPtr<IGestionCacheImages> cacheDuProcessus = TSingletonDictionnaireExtensions::Get<IGestionCacheImages>(true);
  // The process's cache must leave the registry before the test's takes the same identifier; the
  // local pointer keeps a reference so that it can be put back at the end.
  if (cacheDuProcessus) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, IPtr<IInterface>(FCache->CommeIInterface()));
  // The helper takes the identifier before the title, the reverse of GetHtmlImage, where the title
  // comes third and the identifier fourth.
  EXPECT_EQ(HtmlImageDepuisCache(nom, {}, QStringLiteral("i"), QStringLiteral("t")),
            QStringLiteral("<img id=\"i\" title=\"t\"  resourceid=\"CocheVerte\"/>"));
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  if (cacheDuProcessus)
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, IPtr<IInterface>(cacheDuProcessus));
}

// TEST16 is 16 pixels wide and its colour-blind variant 12, so the width alone tells which one was
// loaded.
TEST_F(GestionCacheImages, VariantesDaltoniennes) {
  EXPECT_TRUE(ImageAVarianteDaltonienne(QStringLiteral("TEST16")));
  EXPECT_FALSE(ImageAVarianteDaltonienne(QStringLiteral("BANDE6ETATS")));
  EXPECT_FALSE(ImageAVarianteDaltonienne(QString()));
  EXPECT_FALSE(ModeDaltonien());
  EXPECT_EQ(ChargerPngRessource(QStringLiteral("TEST16"))->Width(), 16);

  const TQzPngImage* normale = FCache->GetImage(QStringLiteral("TEST16"));
  const TQzPngImage* bande = FCache->GetImage(QStringLiteral("BANDE6ETATS"));
  DefinirModeDaltonien(true);
  EXPECT_EQ(ChargerPngRessource(QStringLiteral("TEST16"))->Width(), 12);
  // Switching the mode does not touch pictures already cached: a direct load gives the variant at
  // once, but the cache keeps the normal one until it is told to forget.
  EXPECT_EQ(FCache->GetImage(QStringLiteral("TEST16")), normale);
  const QImage pixelsNormaux = normale->Image();
  FCache->OublierImagesDaltoniennes();
  const TQzPngImage* daltonienne = FCache->GetImage(QStringLiteral("TEST16"));
  EXPECT_EQ(daltonienne->Width(), 12);
  // Forgetting concerns pictures that have a variant; this one has none and keeps its address.
  EXPECT_EQ(FCache->GetImage(QStringLiteral("BANDE6ETATS")), bande);
  // The forgotten picture is still there for whoever points at it.
  EXPECT_EQ(normale->Image(), pixelsNormaux);
}

}  // namespace
