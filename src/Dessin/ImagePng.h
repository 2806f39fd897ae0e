#pragma once
// The console's PNG pictures: TQzPngImage remembers the resource it came from and is enlarged once, by the
// screen's resolution, when it is loaded for a screen above 96 pixels per inch; TGestionPngImage cuts the state
// pictures of the six-state buttons out of a strip (N pictures of equal width side by side, state k at
// x = k × (strip width div N)); the loaders of resource pictures never leave a screen without a picture.
//
// Resource pictures are the program's Qt resources under ":/images/": the name as given, then with ".png"
// (".jpg" for JPEG pictures, ".bmp" for bitmaps).
//
//   std::unique_ptr<TQzPngImage> png = ChargerPngRessource(QStringLiteral("BOUTON_OK"));   // a red square when missing
//   TGestionPngImage::AddOrUpdateState(etats, png.get(), EnumFBITypeImage::FBITI_Click, 6);

#include "Dessin/Canevas.h"
#include "Dessin/Couleur.h"
#include "Dessin/Draw6Etats.h"
#include "Dessin/DrawTypes.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

ORQ_TEXTE(QzPNGImage_RS_ImageIllisible_S, "L'image « %s » est illisible.")
ORQ_TEXTE(QzPNGImage_RS_EtatHorsBornes_DD, "L'état %d n'existe pas dans une bande de %d états.")

// A picture that cannot be decoded.
ORQ_EXCEPTION(EInvalidGraphic, Exception)

// A processing (recolouring) applied to a picture after it is loaded.
struct ITraitementImage : IInterface {
  ORQ_INTERFACE(ITraitementImage, IInterface, "{DDCC204B-EAEB-4B31-B1EA-AE3A24EA86B2}")
  // Applies the processing to the picture's canvas within ARect.
  virtual void Executer(ICanvas& ACanvas, const TRect& ARect) = 0;
  // The resource to load instead of the picture's own.
  virtual QString NomRessource(const QString& ANomImage) = 0;
};

// The colour types of a PNG file.
inline constexpr int8_t PngTypeInconnu = -1, PngTypeGris = 0, PngTypeRVB = 2, PngTypePalette = 3,
                        PngTypeGrisAlpha = 4, PngTypeRVBA = 6;

class TQzPngImage {
 public:
  IPtr<ITraitementImage> FTraitement;
  QString FNomRessource;
  bool FUpscaled = false;
  int32_t FUpscaleCnt = 0;

  TQzPngImage() = default;
  TQzPngImage(const TQzPngImage&) = delete;
  TQzPngImage& operator=(const TQzPngImage&) = delete;

  const QImage& Image() const { return FImage; }
  int32_t Width() const { return FImage.width(); }
  int32_t Height() const { return FImage.height(); }
  bool Empty() const { return FImage.isNull() || FImage.width() <= 0 || FImage.height() <= 0; }
  // The colour type of the PNG data last read (PngTypeInconnu for a picture made otherwise).
  int8_t TypeCouleur() const { return FTypeCouleur; }
  bool AvecAlpha() const { return FImage.hasAlphaChannel(); }

  // Decodes PNG data; EInvalidGraphic (the picture unchanged) when it is not a readable PNG.
  void LoadFromData(const QByteArray& AData, const QString& ANomPourErreur = {});
  // The resource AName at its stored size; EResNotFound when it does not exist, EInvalidGraphic when unreadable.
  void LoadFromResourceNameNoDPI(const QString& AName);
  // The same, then the resolution step: FUpscaleCnt grows by 1; above 96 pixels per inch the picture is
  // enlarged to its scaled size and FUpscaled becomes true.
  void LoadFromResourceName(const QString& AName);
  // New pictures reloaded from the resource (or the one the processing names), processed at 96 pixels per
  // inch, or at the screen's with the resolution step.
  std::unique_ptr<TQzPngImage> CloneNoDPI() const;
  std::unique_ptr<TQzPngImage> CloneDPI() const;
  void ExecuterTraitement();
  void ExecuterTraitementNoDPI();

  // From another TQzPngImage: its pixels, resource name, resolution flags and processing.
  void Assign(const TQzPngImage& ASource);
  // From any other picture: its pixels; the resource name, flags and processing are cleared.
  void Assign(const QImage& ASource);
  // Pixels only (the resolution step and the strip cutting).
  void RemplacerPixels(const QImage& AImage) { FImage = AImage; }

  // Drawn stretched into ARect (at its size when ARect has it); the resource goes to the developers' inventory.
  void Draw(ICanvas& ACanvas, const TRect& ARect) const;
  // ABitmap takes the picture's size, filled with ATransparentColor, the picture drawn over it (its enlarged
  // copy when FUpscaled); then the pixels of ATransparentColor become transparent.
  void InitTransparentBitmap(QImage& ABitmap, TColor ATransparentColor) const;
  // The PNG encoding of the pixels (empty for an empty picture).
  QByteArray SaveToPng() const;

 private:
  QImage FImage;
  int8_t FTypeCouleur = PngTypeInconnu;
};

// The six states of a picture: EnumFBITypeImage (Dessin/Draw6Etats.h).
inline constexpr int32_t NombreEtatsImage = 6;
// One picture per state; entries may be absent.
using TGraphicsEtats = std::array<std::unique_ptr<TQzPngImage>, NombreEtatsImage>;

class TGestionPngImage {
 public:
  // State AIndexImage (from 0) of a strip of ANombreEtats states copied into AGraphicEtat. Grey, grey-alpha
  // and palette strips are read as 32-bit colour first. An index outside 0..ANombreEtats-1 or a count under 1
  // raises EArgumentOutOfRangeException, the state picture unchanged; a strip narrower than its count of
  // states leaves it unchanged too.
  static void CopierGraphicEtatDepuisGraphicComplet(TQzPngImage& AGraphicEtat, const TQzPngImage& AGraphicComplet,
                                                    int32_t AIndexImage, int32_t ANombreEtats);
  // Keeps state AType of the set in step with the strip and the screen's resolution: the entry is created when
  // absent and cut again only when its height is not the strip's scaled height.
  static void AddOrUpdateState(TGraphicsEtats& AGraphicEtats, const TQzPngImage* AGraphicComplet,
                               EnumFBITypeImage AType, int32_t ANombreEtats);
  // The placeholder strip: six crossed squares AHauteur high (nothing for no picture).
  static void GenericPngLoadFromRessError(TQzPngImage* APng, int32_t AHauteur);
};

// The data of a resource picture, or an empty array when there is none. AExtension: "png", "jpg", "bmp".
QByteArray LireRessourceImage(const QString& ANomRessource, const QString& AExtension);
// PNG data decoded by the toolkit's own reader alone; a null image when it is not PNG or cannot be read.
QImage DecoderPng(const QByteArray& AData);
// The pixels of ACouleur made fully transparent (a 32-bit picture with alpha).
void RendreCouleurTransparente(QImage& AImage, TColor ACouleur);
// A new picture of the resource, enlarged for the screen; a 20 × 20 #FF0000 square when it cannot be loaded. In
// the colour-blind mode, the resource's colour-blind variant when it has one.
std::unique_ptr<TQzPngImage> ChargerPngRessource(const QString& ANomRessource);
// The colour-blind mode of the drawing library, off until switched on.
void DefinirModeDaltonien(bool AActif);
bool ModeDaltonien();
// Whether the resource has a colour-blind variant, the resource "Daltonien" + its name.
bool ImageAVarianteDaltonienne(const QString& ANomRessource);
// The JPEG and bitmap resources; EResNotFound or EInvalidGraphic when they cannot be read.
QImage ChargerJpegRessource(const QString& ANomRessource);
QImage ChargerBitmapRessource(const QString& ANomRessource);
// At its size, centred in ARect along each axis where it is smaller, at ARect's left or top edge otherwise.
void DessinerGraphicCentre(const QImage& AGraphic, ICanvas& ACanvas, const TRect& ARect);
// The picture resized (smooth interpolation); nothing when it has that size already or a side is not above 1.
void RedimensionnerPng(TQzPngImage& APng, int32_t AWidth, int32_t AHeight);
