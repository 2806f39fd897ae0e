/*
 * Turns the data URL of an inline picture into a QImage in one straight path: match the prefix,
 * bound the length, decode the Base64, let Qt read the bytes. The first step that fails ends it
 * with a null image. The bound is one process-wide value, read again at each decoding.
 */
#include "Dessin/HtmlImages.h"

#include "Dessin/Couleur.h"
#include "Dessin/ImagePng.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace {

// Atomic, so one thread may change the bound while another decodes; relaxed order is enough
// because no other data is published with it.
std::atomic<int64_t> LongueurMax{LongueurMaxImageHtmlParDefaut};

struct TPrefixeImage {
  const char16_t* Prefixe;
  const char* Format;  // null for a metafile, which is not decoded
};
constexpr TPrefixeImage Prefixes[] = {
    {u"data:image/png;base64,", "png"},  {u"data:image/jpg;base64,", "jpg"},
    {u"data:image/gif;base64,", "gif"},  {u"data:image/tiff;base64,", "tiff"},
    {u"data:image/bmp;base64,", "bmp"},  {u"data:image/x-wmf;base64,", nullptr},
    {u"data:image/x-emf;base64,", nullptr}};

}  // namespace

int64_t TReglagesImagesHtml::LongueurMaxBase64() { return LongueurMax.load(std::memory_order_relaxed); }

void TReglagesImagesHtml::DefinirLongueurMaxBase64(int64_t ALongueur) {
  LongueurMax.store(ALongueur > 0 ? ALongueur : LongueurMaxImageHtmlParDefaut, std::memory_order_relaxed);
}

QImage DecoderImageDataUrl(const QString& AUrl, QString& AErreur) {
  AErreur.clear();
  for (const TPrefixeImage& p : Prefixes) {
    const QString prefixe = QString::fromUtf16(p.Prefixe);
    if (!AUrl.startsWith(prefixe, Qt::CaseSensitive)) continue;
    if (!p.Format) {
      AErreur = QStringLiteral("métafichier non décodé");
      return {};
    }
    // Checked before anything is decoded: four characters give three bytes, so the default of
    // 16777216 characters allows at most 12582912 bytes.
    const qsizetype longueur = AUrl.size() - prefixe.size();
    if (longueur > TReglagesImagesHtml::LongueurMaxBase64()) {
      AErreur = QStringLiteral("image de %1 caractères au-delà de la limite").arg(longueur);
      return {};
    }
    // Without the abort flag Qt would skip illegal characters; here a single line break refuses
    // the picture.
    const auto decode = QByteArray::fromBase64Encoding(QStringView(AUrl).mid(prefixe.size()).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decode) {
      AErreur = QStringLiteral("Base64 illisible");
      return {};
    }
    QByteArray octets = *decode;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    // The content decides the format (a PNG sent as jpg still reads); Qt's allocation limit applies.
    QImageReader lecteur(&tampon);
    lecteur.setDecideFormatFromContent(true);
    QImage image = lecteur.read();
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
      AErreur = QStringLiteral("image illisible (%1)").arg(lecteur.errorString());
      return {};
    }
    // The announced prefix decides, not the format found: a PNG sent as bmp also gets its
    // bottom-left colour made transparent.
    if (qstrcmp(p.Format, "bmp") == 0)
      RendreCouleurTransparente(image, QColorVersTColor(image.pixelColor(0, image.height() - 1)));
    return image;
  }
  return {};
}
