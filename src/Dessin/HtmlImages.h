#pragma once
// Pictures given inline in rich texts as data URLs ("data:image/png;base64,..."). The Base64 text is bounded by a
// setting, so that a message cannot make the console decode an unbounded picture; Qt's own limit on the memory
// of one decoded image stays in force. Metafiles are not decoded.

#include <QImage>
#include <QString>
#include <atomic>
#include <cstdint>

// Setting name and default of the longest Base64 text of an inline picture (characters).
inline constexpr char16_t ReglageLongueurMaxImageHtml[] = u"LongueurMaxImageHtml";
inline constexpr int64_t LongueurMaxImageHtmlParDefaut = 16 * 1024 * 1024;

class TReglagesImagesHtml {
 public:
  static int64_t LongueurMaxBase64();
  // A value of 0 or less restores the default.
  static void DefinirLongueurMaxBase64(int64_t ALongueur);
};

// The picture of a data URL of the dialect: the prefix must be one of the seven, written exactly; PNG, JPEG,
// GIF and TIFF are decoded as they are, BMP made transparent on its bottom-left pixel's colour. A null image
// for an unknown prefix, a metafile, a text over the bound, undecodable Base64 or an unreadable or empty
// picture; AErreur then says why (empty for a prefix that is simply not a picture's).
QImage DecoderImageDataUrl(const QString& AUrl, QString& AErreur);
