#pragma once
// TQzSplitter: the bar between two aligned controls that the user drags to share the space, drawn as a
// two-line grip (#4B4B4B under the mouse, else the frame colour of the theme) and 8 pixels thick.
// TQzLineSep: a separator line two pixels thick, whatever size it is given.

#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Dessin/Couleur.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class TQzSplitter : public QWidget {
 public:
  explicit TQzSplitter(QWidget* AParent = nullptr);

  // The side of its parent the splitter sits against, as the control it resizes (left, right, top or bottom; any
  // other alignment acts as top). The alignment is the widget's own, as its container reads it.
  TAlign Align() const { return FAlign; }
  // The cursor follows the side (a vertical bar for left and right), then the thickness is set again.
  void SetAlign(TAlign AValeur);
  // The control the splitter resizes: the one on its left (or above it) for left (top) alignment.
  void SetControle(QWidget* AControle) { FControle = AControle; }
  QWidget* Controle() const { return FControle; }
  // With a splitting cursor, the thickness becomes 8 pixels (height for top and bottom, else width).
  void RequestAlign();
  // The colour of the grip's first line.
  TColor CouleurTrait() const;

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void enterEvent(QEnterEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;

 private:
  TAlign FAlign = TAlign::alLeft;
  QPointer<QWidget> FControle;
  bool FSurvol = false;
  bool FGlisse = false;
  QPoint FOrigine;
  int32_t FTailleOrigine = 0;
};

class TQzLineSep : public QFrame {
 public:
  explicit TQzLineSep(QWidget* AParent = nullptr);
  bool Vertical() const { return FVertical; }
  // A vertical line is 2 pixels wide, a horizontal one 2 pixels high.
  void SetVertical(bool AValeur);

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  bool FVertical = false;
};
