// PNG pictures: the resolution step, strips of state pictures, the placeholder strip, the resource loaders and
// the image cache found through the service registry.

#include "Dessin/GestionCacheImages.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/ImagePng.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsDessin.h"

#include <QBuffer>
#include <QFile>
#include <QLibraryInfo>

#include <dlfcn.h>

namespace {

// Checks PNG loading, enlargement to the screen resolution, cutting of state strips, placeholders
// and the image cache. Most strip tests follow one path: Bande draws columns whose red value is
// their index, EnPng turns them into file bytes, LoadFromData reads those back, and a pixel of the
// cut state tells which column it came from. The screen resolution and the service registry are
// state shared beyond a single picture, so a test sets the resolution before the load or cut that
// depends on it, and the cache tests unregister their service when they end.
QByteArray EnPng(const QImage& AImage) {
  QByteArray data;
  QBuffer tampon(&data);
  tampon.open(QIODevice::WriteOnly);
  AImage.save(&tampon, "PNG");
  return data;
}

// A strip of ALargeur × 4 pixels whose column x has the grey x (so that a cut shows where it was taken).
QImage Bande(int ALargeur, QImage::Format AFormat) {
  if (AFormat == QImage::Format_Indexed8) {
    // Not a grey palette, so that the file keeps its palette.
    QImage image(ALargeur, 4, QImage::Format_Indexed8);
    // Red equals the palette index, so qRed gives the column number here just as it does for the
    // grey strips.
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i, 7, 255 - i));
    image.setColorTable(palette);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < ALargeur; ++x) image.setPixel(x, y, static_cast<uint>(x));
    return image;
  }
  QImage image(ALargeur, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < ALargeur; ++x) image.setPixel(x, y, qRgba(x, x, x, 255));
  // Red, green and blue are equal in each pixel, so turning the strip to greyscale keeps the
  // column number.
  return image.convertToFormat(AFormat);
}

class ImagePng : public FixtureDessin {};

TEST_F(ImagePng, LoadFromResourceNameEnlargesOnlyAbove96Dpi) {
  struct Cas {
    int32_t PPI;
    int32_t Cote;
    bool Upscaled;
  };
  // The side is 16 × PPI / 96: 120 gives 20, 144 gives 24 and 192 gives 32.
  for (const Cas& c : {Cas{96, 16, false}, Cas{120, 20, true}, Cas{144, 24, true}, Cas{192, 32, true}}) {
    DefinirPPIEcran(c.PPI);
    TQzPngImage png;
    png.LoadFromResourceName(QStringLiteral("TEST16"));
    EXPECT_EQ(png.Width(), c.Cote) << c.PPI;
    EXPECT_EQ(png.Height(), c.Cote) << c.PPI;
    EXPECT_EQ(png.FUpscaled, c.Upscaled) << c.PPI;
    // The count is 1 even at 96, where nothing was enlarged, so it can't stand in for FUpscaled.
    EXPECT_EQ(png.FUpscaleCnt, 1) << c.PPI;
    EXPECT_EQ(png.FNomRessource, QStringLiteral("TEST16"));
    EXPECT_EQ(png.TypeCouleur(), PngTypeRVBA);
  }
}

// In a fresh process, where nothing has read a picture yet: a picture of the program is decoded by the toolkit's
// own PNG reader alone. A reader left to check the format first loads every image format plugin of the toolkit
// (the GIF one stands for them here) to ask each whether the data is theirs.
TEST_F(ImagePng, LaLectureNeChargeAucunModuleDeFormatDImages) {
  const QString gif = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqgif.so");
  // If the file does not exist, the module could never be seen as loaded and the test would pass
  // without proving anything.
  if (!QFile::exists(gif)) GTEST_SKIP() << "sans le module GIF du toolkit";
  const QByteArray chemin = QFile::encodeName(gif);
  // This style runs the test binary again for the child instead of only forking, so modules loaded
  // by earlier tests are not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the module was absent before, the picture was decoded and the
  // module is still absent after; otherwise it exits with 2. The check before the load rules out a
  // module that was there from the start.
  EXPECT_EXIT(
      {
        const auto charge = [&chemin] {
          // RTLD_NOLOAD gives a handle only if the module is already in the process, so asking
          // does not load it.
          void* module = dlopen(chemin.constData(), RTLD_NOW | RTLD_NOLOAD);
          // A successful dlopen adds a reference even with RTLD_NOLOAD, so it has to be given
          // back.
          if (module) dlclose(module);
          return module != nullptr;
        };
        const bool avant = charge();
        TQzPngImage png;
        png.LoadFromResourceNameNoDPI(QStringLiteral("TEST16"));
        _exit(!avant && !png.Empty() && !charge() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ImagePng, CloneReloadsTheResourceAtItsOwnSize) {
  DefinirPPIEcran(144);
  TQzPngImage png;
  png.LoadFromResourceName(QStringLiteral("TEST16"));
  TQzPngImage copie;
  // Assign carries over the resource name and the enlarged flag. The clones need that name to go
  // back to the resource: 16 pixels natively, 24 at 144 PPI.
  copie.Assign(png);
  EXPECT_EQ(copie.FNomRessource, QStringLiteral("TEST16"));
  EXPECT_TRUE(copie.FUpscaled);
  const auto natif = copie.CloneNoDPI();
  EXPECT_EQ(natif->Width(), 16);
  EXPECT_FALSE(natif->FUpscaled);
  const auto agrandi = copie.CloneDPI();
  EXPECT_EQ(agrandi->Width(), 24);
  // From a plain picture everything that ties it to a resource goes.
  copie.Assign(QImage(3, 3, QImage::Format_RGB32));
  EXPECT_TRUE(copie.FNomRessource.isEmpty());
  EXPECT_FALSE(copie.FUpscaled);
  EXPECT_EQ(copie.FUpscaleCnt, 0);
  EXPECT_EQ(copie.Width(), 3);
}

TEST_F(ImagePng, MissingOrUnreadableResources) {
  TQzPngImage png;
  EXPECT_THROW(png.LoadFromResourceNameNoDPI(QStringLiteral("ABSENTE")), EResNotFound);
  // A name with a path in it is refused like an absent one, although TEST16 itself can be loaded.
  EXPECT_THROW(png.LoadFromResourceNameNoDPI(QStringLiteral("../TEST16")), EResNotFound);
  // A missing resource gives the red square and no error.
  const auto rouge = ChargerPngRessource(QStringLiteral("ABSENTE"));
  ASSERT_EQ(rouge->Width(), 20);
  ASSERT_EQ(rouge->Height(), 20);
  // The mask removes the alpha byte, leaving only red, green and blue to compare.
  EXPECT_EQ(rouge->Image().pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
  // Unlike the PNG loader just above, the JPEG one has no substitute picture and throws.
  EXPECT_THROW(ChargerJpegRessource(QStringLiteral("ABSENTE")), EResNotFound);
  // Bytes that are no PNG: a French error, the picture kept.
  TQzPngImage garde;
  garde.Assign(QImage(2, 2, QImage::Format_RGB32));
  try {
    // The eight signature bytes are right and only the four after them are not PNG data, so the
    // failure comes from the content. The second argument is the name shown in the message.
    garde.LoadFromData(QByteArray("\x89PNG\r\n\x1a\nrien", 12), QStringLiteral("X"));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("L'image « X » est illisible."));
  }
  EXPECT_EQ(garde.Width(), 2);
}

TEST_F(ImagePng, StripCutIntoSixStates) {
  TQzPngImage bande;
  // 100 / 6 gives 16 columns per state, and the 4 left over at the right belong to no state. State
  // k covers columns 16k to 16k + 15, so the last one ends at 95.
  bande.LoadFromData(EnPng(Bande(100, QImage::Format_ARGB32)));
  // Loading from bytes gives no resource name here, so one is set by hand to show that the cut
  // passes it on to the state.
  bande.FNomRessource = QStringLiteral("BANDE");
  for (int k = 0; k < 6; ++k) {
    TQzPngImage etat;
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, k, 6);
    ASSERT_EQ(etat.Width(), 16);
    ASSERT_EQ(etat.Height(), 4);
    EXPECT_EQ(qRed(etat.Image().pixel(0, 0)), 16 * k);
    EXPECT_EQ(qRed(etat.Image().pixel(15, 3)), 16 * k + 15);
    EXPECT_EQ(etat.FNomRessource, QStringLiteral("BANDE"));
  }
}

TEST_F(ImagePng, GreyAndPaletteStripsAreCutToo) {
  struct Cas {
    QImage::Format Format;
    int8_t Type;
  };
  for (const Cas& c : {Cas{QImage::Format_Indexed8, PngTypePalette}, Cas{QImage::Format_Grayscale8, PngTypeGris},
                       Cas{QImage::Format_RGB32, PngTypeRVB}}) {
    TQzPngImage bande;
    bande.LoadFromData(EnPng(Bande(60, c.Format)));
    EXPECT_EQ(bande.TypeCouleur(), c.Type);
    TQzPngImage etat;
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, 2, 6);
    ASSERT_EQ(etat.Width(), 10) << int(c.Type);
    // Each state is 60 / 6 = 10 wide, so state 2 starts at column 20.
    EXPECT_EQ(qRed(etat.Image().pixel(0, 0)), 20) << int(c.Type);
    // The state comes out in 32 bits per pixel whatever the format of the strip.
    EXPECT_TRUE(etat.Image().format() == QImage::Format_RGB32 || etat.Image().format() == QImage::Format_ARGB32);
  }
}

TEST_F(ImagePng, OutOfRangeStateIsRefused) {
  TQzPngImage bande;
  bande.LoadFromData(EnPng(Bande(60, QImage::Format_ARGB32)));
  TQzPngImage etat;
  etat.Assign(QImage(5, 5, QImage::Format_RGB32));
  // Valid indexes run from 0 to the count minus 1, and a count of 0 is refused as well. The target
  // keeps its 5 pixel picture each time.
  for (auto [index, nombre] : {std::pair{6, 6}, std::pair{-1, 6}, std::pair{0, 0}}) {
    EXPECT_THROW(TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, index, nombre),
                 EArgumentOutOfRangeException);
    EXPECT_EQ(etat.Width(), 5);
  }
  // A strip narrower than its count of states leaves the state as it was.
  TQzPngImage etroite;
  etroite.LoadFromData(EnPng(Bande(4, QImage::Format_ARGB32)));
  // 4 / 6 gives a width of 0. This is not an error like a bad index: nothing is thrown and nothing
  // is cut.
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, etroite, 1, 6);
  EXPECT_EQ(etat.Width(), 5);
}

TEST_F(ImagePng, AddOrUpdateStateCutsOncePerResolution) {
  TQzPngImage bande;
  bande.LoadFromData(EnPng(Bande(96, QImage::Format_ARGB32)));
  TGraphicsEtats etats;
  TGestionPngImage::AddOrUpdateState(etats, &bande, EnumFBITypeImage::FBITI_Click, 6);
  // The click state is slot 2, so its first column is 2 × 16 = 32.
  ASSERT_TRUE(etats[2]);
  EXPECT_EQ(etats[2]->Width(), 16);
  EXPECT_EQ(qRed(etats[2]->Image().pixel(0, 0)), 32);
  // Marked: a second call at the same resolution does not cut again.
  QImage marque = etats[2]->Image();
  marque.setPixel(0, 0, qRgba(1, 2, 3, 255));
  // Only the pixels change, and the slot still counts as current for this resolution. A new cut
  // would bring the red back to 32.
  etats[2]->RemplacerPixels(marque);
  TGestionPngImage::AddOrUpdateState(etats, &bande, EnumFBITypeImage::FBITI_Click, 6);
  EXPECT_EQ(qRed(etats[2]->Image().pixel(0, 0)), 1);
  // The change of resolution makes the slot stale, so the next call cuts again and enlarges 16 × 4
  // by 144 / 96 to 24 × 6.
  DefinirPPIEcran(144);
  TGestionPngImage::AddOrUpdateState(etats, &bande, EnumFBITypeImage::FBITI_Click, 6);
  EXPECT_EQ(etats[2]->Width(), 24);
  EXPECT_EQ(etats[2]->Height(), 6);
  // Without a strip the slot stays empty and nothing is thrown.
  TGestionPngImage::AddOrUpdateState(etats, nullptr, EnumFBITypeImage::FBITI_Normal, 6);
  EXPECT_FALSE(etats[0]);
}

TEST_F(ImagePng, PlaceholderStripHasSixCrossedSquares) {
  TQzPngImage png;
  TGestionPngImage::GenericPngLoadFromRessError(&png, 16);
  ASSERT_EQ(png.Width(), 96);
  ASSERT_EQ(png.Height(), 16);
  const QRgb couleurs[6] = {0xC0DCC0, 0xC0C0C0, 0xA6CAF0, 0x8B0000, 0xADFF2F, 0xFA8072};
  for (int i = 0; i < 6; ++i) {
    // Column 8, row 2 of a square lies off both diagonals and shows its fill colour, while 5, 5
    // lies on the black cross.
    EXPECT_EQ(png.Image().pixel(i * 16 + 8, 2) & 0xFFFFFF, couleurs[i]) << i;
    EXPECT_EQ(png.Image().pixel(i * 16 + 5, 5) & 0xFFFFFF, 0u) << i;  // on the diagonal
  }
  // A null picture must be accepted without a crash.
  TGestionPngImage::GenericPngLoadFromRessError(nullptr, 16);
}

TEST_F(ImagePng, DessinerGraphicCentreCentresOnlyWhereSmaller) {
  QImage graphique(32, 32, QImage::Format_RGB32);
  graphique.fill(Qt::black);
  TCanvasCapture capture;
  DessinerGraphicCentre(graphique, capture, TRect{100, 100, 120, 150});
  ASSERT_EQ(capture.Traces().size(), 1u);
  // The picture is 32 wide for a 20 wide area, so it stays at the left edge instead of going
  // negative. In height 32 fits in 50, so the top is 100 + (50 - 32) / 2 = 109.
  EXPECT_EQ(capture.Traces()[0].Rect.Left, 100);
  EXPECT_EQ(capture.Traces()[0].Rect.Top, 109);
}

TEST_F(ImagePng, InitTransparentBitmapMakesTheKeyTransparent) {
  QImage image(4, 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixel(0, 0, qRgb(0, 0, 255));
  TQzPngImage png;
  png.Assign(image);
  QImage bitmap;
  // White is the key: the blue pixel stays opaque and the white ones get alpha 0.
  png.InitTransparentBitmap(bitmap, clWhite);
  ASSERT_EQ(bitmap.size(), QSize(4, 1));
  EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(bitmap.pixel(2, 0)), 0);
}

class CacheImages : public FixtureDessin {
 protected:
  // The registry outlives the test, so a service left in it would be visible to the tests that
  // follow.
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    FixtureDessin::TearDown();
  }
};

TEST_F(CacheImages, FoundThroughTheRegistryAndLoadsOnce) {
  // Starts from an empty registry whatever ran before, since the next two checks need the service
  // to be absent.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  EXPECT_EQ(ImageDepuisCache(QStringLiteral("TEST16")), nullptr);
  EXPECT_TRUE(HtmlImageDepuisCache(QStringLiteral("TEST16"), {}, {}, {}).isEmpty());
  EnregistrerGestionCacheImages();
  const TQzPngImage* image = ImageDepuisCache(QStringLiteral("TEST16"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 16);
  // The same address shows that the second request was served from the cache and not by a new
  // load.
  EXPECT_EQ(ImageDepuisCache(QStringLiteral("TEST16")), image);
  // A missing resource gives the 20 pixel placeholder, not null; null is what came back while no
  // service was registered.
  const TQzPngImage* absente = ImageDepuisCache(QStringLiteral("ABSENTE"));
  ASSERT_NE(absente, nullptr);
  EXPECT_EQ(absente->Width(), 20);
  const QString tag = HtmlImageDepuisCache(QStringLiteral("TEST16"), TRect{1, 2, 3, 4}, QStringLiteral("i1"),
                                           QStringLiteral("Titre"));
  // The tag names the resource instead of embedding its data. The margins 1, 2, 3, 4 (left, top,
  // right, bottom) are written from the top as 2, 3, 4, 1.
  EXPECT_EQ(tag, QStringLiteral("<img id=\"i1\" title=\"Titre\" style=\"margin: 2px 3px 4px 1px;\"  resourceid=\"TEST16\"/>"));
}

TEST_F(ImagePng, HtmlImageDepuisGraphicSavesAtStoredSize) {
  DefinirPPIEcran(144);
  TQzPngImage png;
  png.LoadFromResourceName(QStringLiteral("TEST16"));
  ASSERT_EQ(png.Width(), 24);
  const QString tag = HtmlImageDepuisGraphic(&png, 0, {}, {}, {});
  // 7 is the length of "base64,", so the data starts right after it. It ends at the last quote of
  // the tag because src is the last attribute.
  const qsizetype debut = tag.indexOf(QStringLiteral("base64,")) + 7;
  const QByteArray data = QByteArray::fromBase64(tag.mid(debut, tag.lastIndexOf(u'"') - debut).toLatin1());
  QImage relue;
  ASSERT_TRUE(relue.loadFromData(data, "PNG"));
  // The picture is 24 wide in memory but is written at the 16 of its resource, so the HTML does
  // not depend on the screen.
  EXPECT_EQ(relue.width(), 16);
  // The cast selects the overload that takes a picture pointer. Null, an empty image and a second
  // argument of 5 each give an empty string instead of a broken tag.
  EXPECT_TRUE(HtmlImageDepuisGraphic(static_cast<const TQzPngImage*>(nullptr), 0, {}, {}, {}).isEmpty());
  EXPECT_TRUE(HtmlImageDepuisGraphic(QImage(), 0, {}, {}, {}).isEmpty());
  EXPECT_TRUE(HtmlImageDepuisGraphic(png.Image(), 5, {}, {}, {}).isEmpty());
}

}  // namespace
