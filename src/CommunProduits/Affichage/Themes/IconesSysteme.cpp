#include "CommunProduits/Affichage/Themes/IconesSysteme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

// The sizes the menus, the buttons and the server bar ask for, at one and two device pixels per point.
constexpr int TaillesBouclier[] = {16, 20, 24, 32, 48};

// A shield drawn at ATaille pixels: a rounded top, sides closing to a point, a blue left half and a gold right half
// under a dark outline, so that it reads at 16 pixels on a light or a dark face.
QPixmap PeindreBouclier(int ATaille) {
  QPixmap pixmap(ATaille, ATaille);
  pixmap.fill(Qt::transparent);
  QPainter peintre(&pixmap);
  peintre.setRenderHint(QPainter::Antialiasing);
  const qreal t = ATaille;
  const qreal marge = t / 16.0;
  const qreal gauche = 2 * marge, droite = t - 2 * marge, haut = marge, bas = t - marge, milieu = t / 2.0;
  QPainterPath contour;
  contour.moveTo(milieu, haut);
  contour.cubicTo(milieu + t * 0.18, haut + t * 0.10, droite - t * 0.06, haut + t * 0.08, droite, haut + t * 0.12);
  contour.cubicTo(droite, haut + t * 0.55, milieu + t * 0.22, bas - t * 0.12, milieu, bas);
  contour.cubicTo(milieu - t * 0.22, bas - t * 0.12, gauche, haut + t * 0.55, gauche, haut + t * 0.12);
  contour.cubicTo(gauche + t * 0.06, haut + t * 0.08, milieu - t * 0.18, haut + t * 0.10, milieu, haut);
  contour.closeSubpath();
  peintre.setClipPath(contour);
  peintre.fillRect(QRectF(0, 0, milieu, t), QColor(0x1F, 0x5F, 0xBF));
  peintre.fillRect(QRectF(milieu, 0, t - milieu, t), QColor(0xF2, 0xC2, 0x30));
  peintre.setClipping(false);
  peintre.setPen(QPen(QColor(0x30, 0x30, 0x40), qMax<qreal>(1.0, t / 16.0)));
  peintre.drawPath(contour);
  return pixmap;
}

const QIcon& BouclierPeint() {
  static const QIcon icone = [] {
    QIcon resultat;
    for (const int taille : TaillesBouclier) resultat.addPixmap(PeindreBouclier(taille));
    return resultat;
  }();
  return icone;
}

}  // namespace

// The desktop keeps no stock icon for a command that asks for the administrator's rights (the toolkit's styles
// give one on another platform only): a shield drawn here stands in for it when the style has none.
bool IconeBouclierSysteme(QIcon& AIcone) {
  const QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
  if (!style) {
    AIcone = QIcon();
    return false;
  }
  AIcone = style->standardIcon(QStyle::SP_VistaShield);
  if (AIcone.isNull() || AIcone.availableSizes().isEmpty()) AIcone = BouclierPeint();
  return true;
}

bool ChargerIconeBouclier(QImage& AImage, int32_t ATaille) {
  QIcon icone;
  if (ATaille <= 0 || !IconeBouclierSysteme(icone)) return false;
  const QImage image = icone.pixmap(ATaille, ATaille).toImage().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return false;
  AImage = image;
  return true;
}
