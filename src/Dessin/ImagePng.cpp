/*
 * Finds pictures in the program's resources, decodes them, fits them to the screen and turns them
 * into button states or transparent bitmaps. LireRessourceImage gives the bytes, LoadFromData
 * checks and decodes them, and LoadFromResourceName adds the resolution step through
 * RedimensionnerPng. Processing is a separate step: the clone methods reload by FNomRessource and
 * then run it, so a picture needs that name to be cloned. RemplacerPixels keeps the name and
 * flags, while Assign from a QImage clears them.
 */
#include "Dessin/ImagePng.h"

#include "Dessin/EchelleEcran.h"
#include "Plateforme/Format.h"
#include "Texte/Traces/ListeImagesDebogueur.h"

#include <QBuffer>
#include <atomic>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

const QByteArray SignaturePng("\x89PNG\r\n\x1a\n", 8);

// The colour type of the header of PNG data; PngTypeInconnu when the header is not there.
int8_t LireTypeCouleurPng(const QByteArray& AData) {
  // A PNG opens with 8 signature bytes, then a 4-byte block length and the name IHDR at 12 to 15.
  // Width (16 to 19), height (20 to 23) and bit depth (24) follow, so the colour type is byte 25
  // and at least 26 bytes are needed.
  if (AData.size() < 26 || !AData.startsWith(SignaturePng) || AData.mid(12, 4) != "IHDR") return PngTypeInconnu;
  return static_cast<int8_t>(static_cast<uint8_t>(AData[25]));
}

std::atomic<bool> ModeDaltonienActif{false};

QString NomVarianteDaltonienne(const QString& ANomRessource) { return QStringLiteral("Daltonien") + ANomRessource; }

QImage ImageCarreeRouge(int32_t ACote) {
  QImage image(ACote, ACote, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0, 0));
  return image;
}

}  // namespace

QByteArray LireRessourceImage(const QString& ANomRessource, const QString& AExtension) {
  // A slash is refused so that a name stays directly under the images folder. The bare name is
  // tried before the one with the extension, and the first that opens is returned even when it
  // holds no bytes, which the callers then treat as missing.
  if (ANomRessource.isEmpty() || ANomRessource.contains(u'/')) return {};
  const QString base = QStringLiteral(":/images/") + ANomRessource;
  for (const QString& chemin : {base, base + u'.' + AExtension}) {
    QFile fichier(chemin);
    if (fichier.open(QIODevice::ReadOnly)) return fichier.readAll();
  }
  return {};
}

QImage DecoderPng(const QByteArray& AData) {
  QBuffer tampon;
  // setData must come before open: QBuffer ignores it once the buffer is open.
  tampon.setData(AData);
  if (!tampon.open(QIODevice::ReadOnly)) return {};
  // The format told and held to: left to check it, the reader first loads every image format plugin of the
  // toolkit (GIF, ICO, JPEG) to ask each whether the data is theirs.
  QImageReader lecteur(&tampon, "png");
  lecteur.setAutoDetectImageFormat(false);
  return lecteur.read();
}

void TQzPngImage::LoadFromData(const QByteArray& AData, const QString& ANomPourErreur) {
  const int8_t type = LireTypeCouleurPng(AData);
  QImage image = type == PngTypeInconnu ? QImage() : DecoderPng(AData);
  if (image.isNull())
    throw EInvalidGraphic(Format(QzPNGImage_RS_ImageIllisible_S, {ANomPourErreur}));
  // Both fields are set only once the pixels are ready, so a throw leaves the old pixels and
  // colour type together.
  FImage = std::move(image);
  FTypeCouleur = type;
}

void TQzPngImage::LoadFromResourceNameNoDPI(const QString& AName) {
  // The name is stored before the read, so it stays even when the load throws; the red square of
  // ChargerPngRessource thus still carries the name that was tried.
  FNomRessource = AName;
  const QByteArray data = LireRessourceImage(AName, QStringLiteral("png"));
  if (data.isEmpty()) throw EResNotFound(QString::fromUtf16(RtlTextes::RessourceIntrouvable), {AName});
  LoadFromData(data, AName);
}

void TQzPngImage::LoadFromResourceName(const QString& AName) {
  LoadFromResourceNameNoDPI(AName);
  ++FUpscaleCnt;
  if (EcranHauteResolution()) {
    FUpscaled = true;
    RedimensionnerPng(*this, ScaleDPI(Width()), ScaleDPI(Height()));
  }
}

// The pixels in memory are not copied: a picture with neither a resource name nor a processing
// makes this throw EResNotFound. The clone's own name is the one NomRessource returned, so cloning
// the clone passes that name through NomRessource again.
std::unique_ptr<TQzPngImage> TQzPngImage::CloneNoDPI() const {
  auto clone = std::make_unique<TQzPngImage>();
  clone->FTraitement = FTraitement;
  clone->LoadFromResourceNameNoDPI(FTraitement ? FTraitement->NomRessource(FNomRessource) : FNomRessource);
  clone->ExecuterTraitementNoDPI();
  return clone;
}

std::unique_ptr<TQzPngImage> TQzPngImage::CloneDPI() const {
  auto clone = std::make_unique<TQzPngImage>();
  clone->FTraitement = FTraitement;
  // The resolution step comes before the processing, so Executer draws at the final size and at
  // the screen's pixels per inch instead of having its result stretched.
  clone->LoadFromResourceName(FTraitement ? FTraitement->NomRessource(FNomRessource) : FNomRessource);
  clone->ExecuterTraitement();
  return clone;
}

namespace {

void Traiter(TQzPngImage& AImage, ITraitementImage& ATraitement, int32_t APPI) {
  if (AImage.Empty()) return;
  QImage pixels = AImage.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    TCanvasPeintre canevas(pixels);
    canevas.Font.PixelsPerInch = APPI;
    ATraitement.Executer(canevas, TRect{0, 0, pixels.width(), pixels.height()});
  }
  AImage.RemplacerPixels(pixels);
}

}  // namespace

void TQzPngImage::ExecuterTraitement() {
  if (FTraitement) Traiter(*this, *FTraitement, PPIEcran());
}

void TQzPngImage::ExecuterTraitementNoDPI() {
  if (FTraitement) Traiter(*this, *FTraitement, 96);
}

void TQzPngImage::Assign(const TQzPngImage& ASource) {
  if (&ASource == this) return;
  FUpscaled = ASource.FUpscaled;
  FUpscaleCnt = ASource.FUpscaleCnt;
  FNomRessource = ASource.FNomRessource;
  FTraitement = ASource.FTraitement;
  FImage = ASource.FImage;
  FTypeCouleur = ASource.FTypeCouleur;
}

void TQzPngImage::Assign(const QImage& ASource) {
  FUpscaled = false;
  FUpscaleCnt = 0;
  FNomRessource.clear();
  FTraitement = nullptr;
  FImage = ASource;
  FTypeCouleur = PngTypeInconnu;
}

void TQzPngImage::Draw(ICanvas& ACanvas, const TRect& ARect) const {
  if (Empty()) return;
  if (ARect.Width() == Width() && ARect.Height() == Height())
    ACanvas.Draw(ARect.Left, ARect.Top, FImage);
  else
    ACanvas.StretchDraw(ARect, FImage);
  TDebuggerListeImage::TraceImgRessource(FNomRessource);
}

void TQzPngImage::InitTransparentBitmap(QImage& ABitmap, TColor ATransparentColor) const {
  const QColor transparente = TColorVersQColor(ATransparentColor);
  ABitmap = QImage(std::max(Width(), 0), std::max(Height(), 0), QImage::Format_ARGB32);
  if (ABitmap.isNull()) return;
  // The background is filled first, so half-transparent pixels blend with ATransparentColor; only
  // the pixels that end up exactly equal to it are cleared at the end.
  ABitmap.fill(transparente);
  {
    QPainter peintre(&ABitmap);
    // An enlarged picture is reloaded by name, which also applies its processing afresh; when the
    // reload fails, the pixels in memory serve. The clone is a temporary that lives until
    // drawImage returns.
    if (FUpscaled && !FNomRessource.isEmpty()) {
      try {
        peintre.drawImage(0, 0, CloneDPI()->Image());
      } catch (const Exception&) {
        peintre.drawImage(0, 0, FImage);
      }
    } else {
      peintre.drawImage(0, 0, FImage);
    }
  }
  RendreCouleurTransparente(ABitmap, ATransparentColor);
}

void RendreCouleurTransparente(QImage& AImage, TColor ACouleur) {
  if (AImage.format() != QImage::Format_ARGB32) AImage = AImage.convertToFormat(QImage::Format_ARGB32);
  // The alpha byte is masked off on both sides: with key 0xFF00FF, a pixel 0xFFFF00FF matches and
  // becomes 0, transparent black. The format must be ARGB32, not premultiplied, for the colour
  // bits to compare directly.
  const QRgb cle = TColorVersQColor(ACouleur).rgb() & 0xFFFFFF;
  for (int y = 0; y < AImage.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(AImage.scanLine(y));
    for (int x = 0; x < AImage.width(); ++x)
      if ((ligne[x] & 0xFFFFFF) == cle) ligne[x] = 0;
  }
}

QByteArray TQzPngImage::SaveToPng() const {
  if (Empty()) return {};
  QByteArray data;
  QBuffer tampon(&data);
  tampon.open(QIODevice::WriteOnly);
  if (!FImage.save(&tampon, "PNG")) return {};
  return data;
}

void TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(TQzPngImage& AGraphicEtat,
                                                             const TQzPngImage& AGraphicComplet,
                                                             int32_t AIndexImage, int32_t ANombreEtats) {
  if (ANombreEtats < 1 || AIndexImage < 0 || AIndexImage >= ANombreEtats)
    throw EArgumentOutOfRangeException(Format(QzPNGImage_RS_EtatHorsBornes_DD, {AIndexImage, ANombreEtats}));
  if (ANombreEtats == 1) {
    AGraphicEtat.Assign(AGraphicComplet);
    return;
  }
  // Integer division: a strip 130 wide with 6 states gives w = 21, state 5 starts at x = 105, and
  // the last 4 columns belong to no state.
  const int32_t w = AGraphicComplet.Width() / ANombreEtats;
  const int32_t h = AGraphicComplet.Height();
  if (w <= 0 || h <= 0) return;
  // Grey and palette strips are read as 32-bit colour, so that every strip gives its states.
  const QImage& bande = AGraphicComplet.Image();
  const bool alpha = bande.hasAlphaChannel();
  const QImage source = bande.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QImage etat = source.copy(AIndexImage * w, 0, w, h);
  AGraphicEtat.Assign(etat);
  // Assign has just cleared the name, and only a strip with alpha gives it back. FUpscaled stays
  // false, so InitTransparentBitmap draws the cut pixels and does not reload the whole strip under
  // that name.
  if (alpha) AGraphicEtat.FNomRessource = AGraphicComplet.FNomRessource;
}

void TGestionPngImage::AddOrUpdateState(TGraphicsEtats& AGraphicEtats, const TQzPngImage* AGraphicComplet,
                                        EnumFBITypeImage AType, int32_t ANombreEtats) {
  if (AGraphicComplet == nullptr || AGraphicComplet->Width() <= 0) return;
  auto& entree = AGraphicEtats[static_cast<size_t>(AType)];
  if (!entree) entree = std::make_unique<TQzPngImage>();
  const int32_t hauteur = ScaleDPI(AGraphicComplet->Height());
  // A new entry has height 0 and so goes on to be cut. Once resized to the scaled height, it makes
  // the next call return here.
  if (entree->Height() == hauteur) return;
  CopierGraphicEtatDepuisGraphicComplet(*entree, *AGraphicComplet, static_cast<int32_t>(AType), ANombreEtats);
  RedimensionnerPng(*entree, ScaleDPI(entree->Width()), hauteur);
}

void TGestionPngImage::GenericPngLoadFromRessError(TQzPngImage* APng, int32_t AHauteur) {
  if (APng == nullptr || AHauteur <= 0) return;
  QImage image(6 * AHauteur, AHauteur, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0, 0));
  // QColor takes these values as opaque, since it ignores the alpha byte. With AHauteur 20 the
  // strip is 120 × 20, the squares start at 0, 20 and so on up to 100, and each cross ends at
  // offset 19, inside its own square.
  static constexpr QRgb Couleurs[6] = {0xC0DCC0, 0xC0C0C0, 0xA6CAF0, 0x8B0000, 0xADFF2F, 0xFA8072};
  {
    QPainter peintre(&image);
    peintre.setPen(QColor(Qt::black));
    for (int i = 0; i < 6; ++i) {
      const int x = i * AHauteur;
      peintre.fillRect(x, 0, AHauteur, AHauteur, QColor(Couleurs[i]));
      peintre.drawLine(x, 0, x + AHauteur - 1, AHauteur - 1);
      peintre.drawLine(x, AHauteur - 1, x + AHauteur - 1, 0);
    }
  }
  APng->Assign(image);
}

void DefinirModeDaltonien(bool AActif) { ModeDaltonienActif.store(AActif, std::memory_order_relaxed); }

bool ModeDaltonien() { return ModeDaltonienActif.load(std::memory_order_relaxed); }

bool ImageAVarianteDaltonienne(const QString& ANomRessource) {
  // The same name rule and the same two paths as LireRessourceImage, so that a variant announced
  // here is one the loader can find.
  if (ANomRessource.isEmpty() || ANomRessource.contains(u'/')) return false;
  const QString base = QStringLiteral(":/images/") + NomVarianteDaltonienne(ANomRessource);
  return QFile::exists(base) || QFile::exists(base + QStringLiteral(".png"));
}

std::unique_ptr<TQzPngImage> ChargerPngRessource(const QString& ANomRessource) {
  auto png = std::make_unique<TQzPngImage>();
  try {
    png->LoadFromResourceName(ModeDaltonien() && ImageAVarianteDaltonienne(ANomRessource)
                                  ? NomVarianteDaltonienne(ANomRessource)
                                  : ANomRessource);
  } catch (const Exception&) {
    // The load left before its resolution step, so FUpscaled is still false and the square keeps
    // its 20 pixels whatever the screen.
    png->RemplacerPixels(ImageCarreeRouge(20));
  }
  TDebuggerListeImage::TraceImgRessource(ANomRessource);
  return png;
}

namespace {

QImage ChargerImageRessource(const QString& ANomRessource, const QString& AExtension, const char* AFormat) {
  const QByteArray data = LireRessourceImage(ANomRessource, AExtension);
  if (data.isEmpty()) throw EResNotFound(QString::fromUtf16(RtlTextes::RessourceIntrouvable), {ANomRessource});
  QImage image;
  if (!image.loadFromData(data, AFormat)) throw EInvalidGraphic(Format(QzPNGImage_RS_ImageIllisible_S, {ANomRessource}));
  return image;
}

}  // namespace

QImage ChargerJpegRessource(const QString& ANomRessource) {
  return ChargerImageRessource(ANomRessource, QStringLiteral("jpg"), "JPEG");
}

QImage ChargerBitmapRessource(const QString& ANomRessource) {
  return ChargerImageRessource(ANomRessource, QStringLiteral("bmp"), "BMP");
}

void DessinerGraphicCentre(const QImage& AGraphic, ICanvas& ACanvas, const TRect& ARect) {
  if (AGraphic.isNull()) return;
  // A picture 20 wide in a rectangle 31 wide starts 5 to the right, the odd pixel going to the far
  // side. A larger one is passed on at full size, neither shrunk nor cut here.
  int32_t x = ARect.Left, y = ARect.Top;
  if (AGraphic.width() < ARect.Width()) x += (ARect.Width() - AGraphic.width()) / 2;
  if (AGraphic.height() < ARect.Height()) y += (ARect.Height() - AGraphic.height()) / 2;
  ACanvas.Draw(x, y, AGraphic);
}

void RedimensionnerPng(TQzPngImage& APng, int32_t AWidth, int32_t AHeight) {
  if (AWidth <= 1 || AHeight <= 1 || APng.Empty()) return;
  if (APng.Width() == AWidth && APng.Height() == AHeight) return;
  APng.RemplacerPixels(APng.Image().scaled(AWidth, AHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
