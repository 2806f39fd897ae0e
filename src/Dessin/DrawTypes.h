#pragma once
// Small value types and geometry helpers shared by the drawing code of the controls. Alignment codes, passed as
// bytes: horizontal 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom, 2 centre.

#include "Dessin/Couleur.h"
#include "Plateforme/EnumSet.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>

class QImage;

// A rectangle whose right and bottom edges lie outside it (width = Right - Left).
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  void SetWidth(int32_t largeur) { Right = Left + largeur; }
  void SetHeight(int32_t hauteur) { Bottom = Top + hauteur; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The state of an item drawn by its owner (a line of a list, an element of a combo box, its closed box).
enum class TOwnerDrawStateFlag : uint8_t { odSelected, odGrayed, odDisabled, odChecked, odFocused, odComboBoxEdit };
ORQ_ENUM(TOwnerDrawStateFlag, odSelected, odGrayed, odDisabled, odChecked, odFocused, odComboBoxEdit)
using TOwnerDrawState = EnumSet<TOwnerDrawStateFlag>;

// A rectangle without a column or without a row.
inline bool RectVide(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// The rectangle moved by (dx, dy).
inline TRect DecalerRect(const TRect& r, int32_t dx, int32_t dy) {
  return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// The rectangle grown by dx on the left and the right and by dy at the top and the bottom (shrunk when negative).
inline TRect GrossirRect(const TRect& r, int32_t dx, int32_t dy) {
  return TRect{r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline TRect UnionRect(const TRect& a, const TRect& b) {
  if (RectVide(a)) return b;
  if (RectVide(b)) return a;
  return {a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top, a.Right > b.Right ? a.Right : b.Right,
          a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}

// Horizontal alignment of a text or a picture in its box.
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

inline constexpr uint8_t AlignGauche = 0, AlignDroite = 1, AlignCentreH = 2;
inline constexpr uint8_t AlignHaut = 0, AlignBas = 1, AlignCentreV = 2;

enum class TypeCharShape : uint8_t {
  csInvalid,
  csRect,
  csFixedRect,
  csRoundRect,
  csLosange,
  csCircle,
  csTriangle,
  csFicheT,
  csPentagon,
  csHexagon,
  csOctogon
};

// Outline thickness.
enum class TypePerimetre : uint8_t { pFin, pEpais, pSans };

struct TCtrlColors {
  TColor FFontColor = 0;
  TColor FClientColor = 0;
  TColor FBorderColor = 0;
  TColor FBackgroundColor = 0;

  static TCtrlColors CreateMulti(TColor AFontColor, TColor AClientColor, TColor ABorderColor, TColor ABkgClr) {
    return {AFontColor, AClientColor, ABorderColor, ABkgClr};
  }
  static TCtrlColors CreateOne(TColor AColor, TColor ABkgClr) { return {AColor, AColor, AColor, ABkgClr}; }
  friend bool operator==(const TCtrlColors&, const TCtrlColors&) = default;
};

// A coloured shape with a text (the shape pictures of list cells).
struct TShapeInfos {
  TypeCharShape FShape = TypeCharShape::csInvalid;
  TypePerimetre FPerimetre = TypePerimetre::pFin;
  QString FText;
  QString FHint;
  TCtrlColors Colors;

  static TShapeInfos CreateFull(TypeCharShape AShape, const QString& AText, const TCtrlColors& ACtrlColors,
                                const QString& AHint, TypePerimetre APerimetre) {
    return {AShape, APerimetre, AText, AHint, ACtrlColors};
  }
  bool Initialized() const { return FShape != TypeCharShape::csInvalid; }
  void Reset() { *this = TShapeInfos(); }
};

// Six drawing-state flags compared as a whole; their meaning belongs to the control that fills them.
struct TypeEtatsDessin {
  bool Etats[6] = {false, false, false, false, false, false};
  friend bool operator==(const TypeEtatsDessin& a, const TypeEtatsDessin& b) {
    for (int i = 0; i < 6; ++i)
      if (a.Etats[i] != b.Etats[i]) return false;
    return true;
  }
};

// The smallest rectangle (L, T, R, B) whose edges reach every point, R and B included; empty for no point.
TRect BoitePoints(const QList<QPoint>& APoints);

// ARect with a box of ALargeur × AHauteur placed by the two codes; centring keeps equal margins, so an odd
// difference gives a result one pixel wider than ALargeur. Any other code keeps ARect's edges on that axis.
TRect RectAligne(int32_t ALargeur, int32_t AHauteur, const TRect& ARect, uint8_t AHAlign, uint8_t AVAlign);
// The rectangle of the image fitted (shrunk, ratio kept) and aligned in the container. False, with an empty
// rectangle at the container's left edge, for no image, an empty one, or a container under one pixel.
bool CalculerRectImage(const TRect& AConteneur, const QImage* AImage, uint8_t AHAlign, uint8_t AVAlign, TRect& ARect);

constexpr bool EstImpair(int32_t AValeur) { return (AValeur & 1) != 0; }
constexpr bool EstPair(int32_t AValeur) { return (AValeur & 1) == 0; }
constexpr int32_t RendreImpair(int32_t AValeur, bool AVersLeHaut) {
  return EstImpair(AValeur) ? AValeur : AVersLeHaut ? AValeur + 1 : AValeur - 1;
}
constexpr int32_t RendrePair(int32_t AValeur, bool AVersLeHaut) {
  return EstPair(AValeur) ? AValeur : AVersLeHaut ? AValeur + 1 : AValeur - 1;
}
