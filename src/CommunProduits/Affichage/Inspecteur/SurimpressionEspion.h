#pragma once
// The overlay of the control inspector: a borderless, half-transparent window laid over the control of the
// inspector's current node, outlining by mode the control and its direct children with their tab order, its
// margins and padding, its client area, or every control of its class around it, with arrows where the control
// overflows its parent. It never takes the mouse or the keyboard; owned by the inspector window.

#include "Dessin/Couleur.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TQzTreeviewListe;

// The overlay modes, the items of the inspector's combo box.
inline constexpr int32_t NombreModesSurimpression = 6;
inline constexpr int32_t ModeSansSurimpression = 5;
QString LibelleModeSurimpression(int32_t AMode);

inline constexpr TColor CouleurSurimpressionVisible = CouleurRGB(0xA6CAF0);  // sky blue
inline constexpr TColor CouleurSurimpressionCachee = 36095;                  // #FF8C00

class TWCtrlFrameRect : public QWidget {
 public:
  // The control a node of the tree stands for; none for a node without control.
  using TControleDeNoeud = std::function<QWidget*(uint32_t ANumero)>;

  TWCtrlFrameRect(QWidget* AOwner, TQzTreeviewListe* AArbre, TControleDeNoeud AControleDeNoeud);

  // Sizes, places and paints the overlay over AControle in AMode (0 to 4).
  void DessinerSurimpression(QWidget* AControle, int32_t AMode);
  // On the bitmap: the outline of ARect in ACouleur, then the same outline dotted in white.
  void DessinerCadre(TColor ACouleur, const QRect& ARect);

  // What the last drawing gave.
  const QImage& Image() const { return FImage; }
  TColor Couleur() const { return FCouleur; }
  const QString& Libelle() const { return FLibelle; }
  const std::vector<QRect>& Rectangles() const { return FRectangles; }
  // The arrows drawn (FlecheGauche …) and whether the parent's outline was drawn.
  const std::vector<uint8_t>& Fleches() const { return FFleches; }
  bool CadreParent() const { return FCadreParent; }

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  void DessinerIdentiques(QWidget* AControle, int32_t AMode, QRect& AZone);
  void DessinerDebordements(QWidget* AControle, int32_t ATailleFleche);

  TQzTreeviewListe* FArbre;
  TControleDeNoeud FControleDeNoeud;
  QImage FImage;
  TColor FCouleur = CouleurSurimpressionVisible;
  QString FLibelle;
  std::vector<QRect> FRectangles;
  std::vector<uint8_t> FFleches;
  bool FCadreParent = false;
};
