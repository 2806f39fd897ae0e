// Takes a picture of the whole screen of the session, as a person sees it, into a PNG file; and says whether it
// holds a fallback picture: a plain red square (at least 8 × 8 pixels of pure red), which the console draws where
// a picture it names does not exist.
//
//   CaptureEcranEssai FICHIER.png
//   CaptureEcranEssai --cherche FICHIER.png X Y LARGEUR HAUTEUR RRGGBB
//
// Exit code 0, or 3 when a red square shows (its place is written out), 1 when no picture could be taken. The
// second form reads a picture taken before: code 0 when a pixel of the rectangle has the colour (12 levels apart at
// most on each channel), 4 when none has (the colour of the rectangle's centre is written out).

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int CoteCarreRouge = 8;

bool EstRougePur(QRgb APixel) { return (APixel & 0xFFFFFF) == 0xFF0000; }

// The top left corner of the first plain red square, by rows of pure red runs.
bool TrouverCarreRouge(const QImage& AImage, QPoint& ACoin) {
  const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
  // For each pixel, how many pure red pixels end there on its row, then how many rows of such runs end there.
  QList<int> suiteLigne(image.width(), 0), hauteur(image.width(), 0);
  for (int y = 0; y < image.height(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int suite = 0;
    for (int x = 0; x < image.width(); ++x) {
      suite = EstRougePur(ligne[x]) ? suite + 1 : 0;
      hauteur[x] = suite >= CoteCarreRouge ? hauteur[x] + 1 : 0;
      if (hauteur[x] >= CoteCarreRouge) {
        ACoin = QPoint(x - CoteCarreRouge + 1, y - CoteCarreRouge + 1);
        return true;
      }
    }
  }
  return false;
}

bool Proche(QColor ALue, QColor AAttendue) {
  return std::abs(ALue.red() - AAttendue.red()) <= 12 && std::abs(ALue.green() - AAttendue.green()) <= 12 &&
         std::abs(ALue.blue() - AAttendue.blue()) <= 12;
}

// The colour looked for in a rectangle of a picture taken before.
int Chercher(char** AArguments) {
  const QImage image(QString::fromLocal8Bit(AArguments[0]));
  const QRect zone(std::atoi(AArguments[1]), std::atoi(AArguments[2]), std::atoi(AArguments[3]),
                   std::atoi(AArguments[4]));
  const QColor attendue(QLatin1Char('#') + QString::fromLatin1(AArguments[5]));
  if (image.isNull() || !attendue.isValid() || !image.rect().contains(zone)) {
    std::fprintf(stderr, "image ou zone illisible\n");
    return 1;
  }
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x)
      if (Proche(image.pixelColor(x, y), attendue)) return 0;
  std::fprintf(stderr, "couleur lue au centre : %s\n", qPrintable(image.pixelColor(zone.center()).name()));
  return 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::strcmp(argv[1], "--cherche") == 0) return Chercher(argv + 2);
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage : CaptureEcranEssai FICHIER.png\n");
    return 1;
  }
  QScreen* ecran = QGuiApplication::primaryScreen();
  const QImage image = ecran ? ecran->grabWindow(0).toImage() : QImage();
  if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "pas de capture de l'écran\n");
    return 1;
  }
  QPoint coin;
  if (TrouverCarreRouge(image, coin)) {
    std::fprintf(stderr, "carré rouge en %d, %d\n", coin.x(), coin.y());
    return 3;
  }
  return 0;
}
