/*
 * Measures a text's advance width and turns a widget's geometry into a screen rectangle.
 */
#include "CommunProduits/Affichage/Fiches/QzUtilitairesAffichage.h"

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"

#include <QFontMetrics>
#include <QWidget>

int32_t TQzRetaillageObjet::LargeurTexteSelonPolice(const TPoliceCanevas& AFont, const QString& ATexte) {
  if (ATexte.isEmpty()) return 0;
  return QFontMetrics(AFont.VersQFont()).horizontalAdvance(ATexte);
}

TRect RectEcranControle(const QWidget* AControle) {
  if (!AControle) return TRect();
  const QRect g = AControle->geometry();
  // A window's geometry is already in screen coordinates; a child's is relative to its parent,
  // whose mapToGlobal converts the corner.
  if (!AControle->parentWidget() || AControle->isWindow()) return TRectDe(g);
  const QPoint hg = AControle->parentWidget()->mapToGlobal(g.topLeft());
  return TRect{hg.x(), hg.y(), hg.x() + g.width(), hg.y() + g.height()};
}
