#pragma once
// TInfoTipWindow: the small white tip an edit shows beside itself (a refused keystroke explained, for instance).

#include "Dessin/DrawTypes.h"

#include <QPointer>
#include <QWidget>

// Where the tip goes: at APoint, or above it when it would pass the right edge of the bounds and there is room
// above, else below the tip's current height.
QPoint PositionInfoTip(const QPoint& APoint, int32_t ALargeur, int32_t AHauteur, int32_t AHauteurActuelle,
                       const TRect& ABornes);

class TInfoTipWindow : public QWidget {
 public:
  explicit TInfoTipWindow(QWidget* AControle);
  QWidget* Controle() const { return FControle; }
  // Shows AHint at APoint (screen coordinates; ABornes are the monitor's) and answers the screen position of
  // the tip's client origin.
  QPoint DisplayHint(const QString& AHint, const TRect& ABornes, const QPoint& APoint);
  const QString& Texte() const { return FTexte; }

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  QPointer<QWidget> FControle;
  QString FTexte;
};
