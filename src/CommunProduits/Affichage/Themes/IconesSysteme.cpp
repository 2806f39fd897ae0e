#include "CommunProduits/Affichage/Themes/IconesSysteme.h"

#include <QApplication>
#include <QStyle>

bool IconeBouclierSysteme(QIcon& AIcone) {
  const QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
  AIcone = style ? style->standardIcon(QStyle::SP_VistaShield) : QIcon();
  return !AIcone.isNull() && !AIcone.availableSizes().isEmpty();
}

bool ChargerIconeBouclier(QImage& AImage, int32_t ATaille) {
  QIcon icone;
  if (ATaille <= 0 || !IconeBouclierSysteme(icone)) return false;
  const QImage image = icone.pixmap(ATaille, ATaille).toImage().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return false;
  AImage = image;
  return true;
}
