#pragma once
// ICanvas: the one surface every drawing routine paints through. It keeps the state of the canvas the drawing
// code was written for (a font with its colour, a pen, a brush, the pen position) as public members, and offers
// the canvas operations with their pixel conventions: a rectangle (L, T, R, B) covers columns L..R-1 and rows
// T..B-1; Rectangle, Ellipse and Polygon fill with the brush and outline with the pen; texts are written from
// their top-left corner, over a background of the brush colour unless the brush is clear.
//
// Two implementations: TCanvasPeintre draws with a QPainter (on a QImage or a widget); TCanvasCapture keeps,
// in order, what is painted through it as text (exports, statistics, tests). Both measure texts with the same
// font metrics, so that a layout computed on one is the layout of the other.
//
// A routine that changes the state and must give it back declares a TGardeCanevas:
//
//   TGardeCanevas garde(ACanvas);      // font, pen and brush restored when garde goes
//   ACanvas.Brush.Style = bsClear;
//
// DrawText follows the text-drawing flags (DT_…) of the platform the console was designed on: alignment,
// single line, word break, no prefix, end and word ellipsis, computing the rectangle; the halo and the cutting
// of long texts are in Dessin/TexteCanevas.h.

#include "Dessin/Couleur.h"
#include "Dessin/DrawTypes.h"
#include "Plateforme/EnumSet.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QPainterPath;

enum class TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
ORQ_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = EnumSet<TFontStyle>;

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum class TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Text-drawing flags.
inline constexpr uint32_t DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                          DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100,
                          DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000,
                          DT_WORD_ELLIPSIS = 0x40000;

// The canvas font: Height in pixels (negative: the character height, as a point size gives it; positive: the
// cell height), its point size at PixelsPerInch, styles, colour, and the angle of its baseline in tenths of a
// degree, counter-clockwise (900: the text goes up from its origin).
struct TPoliceCanevas {
  QString Name = QStringLiteral("Arial");
  int32_t Height = -11;
  int32_t PixelsPerInch = 96;
  TFontStyles Style;
  TColor Color = clWindowText;
  int32_t Orientation = 0;

  int32_t Size() const;
  void SetSize(int32_t ATaille);
  // The Qt font of this description, its pixel size from Height.
  QFont VersQFont() const;
  friend bool operator==(const TPoliceCanevas&, const TPoliceCanevas&) = default;
};

struct TStyloCanevas {
  TColor Color = clBlack;
  int32_t Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  friend bool operator==(const TStyloCanevas&, const TStyloCanevas&) = default;
};

struct TPinceauCanevas {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
  friend bool operator==(const TPinceauCanevas&, const TPinceauCanevas&) = default;
};

// The measures of one font (name, height and styles), shared by the canvases of a thread: its Qt font, its
// metrics and the advance of every text it already measured. Measuring the same words again at each paint is
// most of the cost of a screen of rich texts.
class TMesuresPolice {
 public:
  explicit TMesuresPolice(const QFont& APolice);
  const QFont& Police() const { return FPolice; }
  const QFontMetrics& Metriques() const { return FMetriques; }
  // The advance of the text, from the cache when it was already measured.
  int32_t Largeur(const QString& ATexte);

  // The measures of the font of APolice (its colour and angle aside) in this thread.
  static std::shared_ptr<TMesuresPolice> De(const TPoliceCanevas& APolice);
  // Name, height and styles: what the measures depend on.
  static bool MemesMesures(const TPoliceCanevas& A, const TPoliceCanevas& B);

 private:
  QFont FPolice;
  QFontMetrics FMetriques;
  QHash<QString, int32_t> FLargeurs;
};

class ICanvas {
 public:
  TPoliceCanevas Font;
  TStyloCanevas Pen;
  TPinceauCanevas Brush;
  QPoint PenPos;

  virtual ~ICanvas() = default;

  // Filled with the brush (nothing with a clear brush).
  virtual void FillRect(const TRect& ARect) = 0;
  // A one-pixel frame in the brush colour.
  virtual void FrameRect(const TRect& ARect) = 0;
  virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
  virtual void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
  virtual void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) = 0;
  virtual void Polygon(const QList<QPoint>& APoints) = 0;
  virtual void Polyline(const QList<QPoint>& APoints) = 0;
  void MoveTo(int32_t X, int32_t Y) { PenPos = QPoint(X, Y); }
  // The line from the pen position, its last pixel excluded; the pen position moves to (X, Y).
  virtual void LineTo(int32_t X, int32_t Y) = 0;
  // The text at (X, Y), its cell's top-left corner; the pen position moves after it.
  virtual void TextOut(int32_t X, int32_t Y, const QString& AText) = 0;
  // The same, clipped to AClip.
  virtual void TextRect(const TRect& AClip, int32_t X, int32_t Y, const QString& AText) = 0;
  // ACouleur blended over ARect with a constant opacity AAlpha (source over).
  virtual void MelangerRect(const TRect& ARect, TColor ACouleur, uint8_t AAlpha) = 0;
  // An anti-aliased path: filled with ABrosse, then stroked with AStylo (Qt::NoBrush, Qt::NoPen to skip).
  virtual void DessinerChemin(const QPainterPath& AChemin, const QBrush& ABrosse, const QPen& AStylo) = 0;
  // The image at its size, or stretched into ARect.
  virtual void Draw(int32_t X, int32_t Y, const QImage& AImage) = 0;
  virtual void StretchDraw(const TRect& ARect, const QImage& AImage) = 0;

  QSize TextExtent(const QString& AText) const;
  int32_t TextWidth(const QString& AText) const;
  int32_t TextHeight(const QString& AText) const;
  // The metrics of the current font (kept while the font stays the same).
  const QFontMetrics& Metriques() const;

  // Draws (or with DT_CALCRECT measures into ARect) the text by the flags; answers the height of the text.
  // Without DT_NOPREFIX, "&&" shows "&" and the character after a single "&" is underlined.
  int32_t DrawText(const QString& AText, TRect& ARect, uint32_t AFormat);

  // The Qt pen and brush of the current state (no pen for psClear, no brush for bsClear).
  QPen StyloQt() const;
  QBrush PinceauQt() const;

 private:
  // The underlines of the characters of ALigne (drawn at X, Y) that a "&" marked.
  void SoulignerPrefixes(const QString& ALigne, qsizetype ALongueurEntiere, qsizetype ADebut,
                         const QList<qsizetype>& APrefixes, int32_t X, int32_t Y, const TRect* AClip);

  mutable std::optional<TPoliceCanevas> FPoliceMesuree;
  mutable std::shared_ptr<TMesuresPolice> FMesures;

 protected:
  // The measures of the current font (kept while the font stays the same).
  TMesuresPolice& Mesures() const;
};

// Keeps the font, pen and brush of a canvas and gives them back when it goes.
class TGardeCanevas {
 public:
  explicit TGardeCanevas(ICanvas& ACanvas)
      : FCanvas(ACanvas), FFont(ACanvas.Font), FPen(ACanvas.Pen), FBrush(ACanvas.Brush) {}
  ~TGardeCanevas() {
    FCanvas.Font = FFont;
    FCanvas.Pen = FPen;
    FCanvas.Brush = FBrush;
  }
  TGardeCanevas(const TGardeCanevas&) = delete;
  TGardeCanevas& operator=(const TGardeCanevas&) = delete;

 private:
  ICanvas& FCanvas;
  TPoliceCanevas FFont;
  TStyloCanevas FPen;
  TPinceauCanevas FBrush;
};

// The canvas over a QPainter: one the caller gives (a widget's paint event), or one of its own on an image.
class TCanvasPeintre final : public ICanvas {
 public:
  explicit TCanvasPeintre(QPainter& APeintre);
  explicit TCanvasPeintre(QImage& AImage);
  ~TCanvasPeintre() override;

  QPainter& Peintre() { return *FPeintre; }

  void FillRect(const TRect& ARect) override;
  void FrameRect(const TRect& ARect) override;
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) override;
  void Polygon(const QList<QPoint>& APoints) override;
  void Polyline(const QList<QPoint>& APoints) override;
  void LineTo(int32_t X, int32_t Y) override;
  void TextOut(int32_t X, int32_t Y, const QString& AText) override;
  void TextRect(const TRect& AClip, int32_t X, int32_t Y, const QString& AText) override;
  void MelangerRect(const TRect& ARect, TColor ACouleur, uint8_t AAlpha) override;
  void DessinerChemin(const QPainterPath& AChemin, const QBrush& ABrosse, const QPen& AStylo) override;
  void Draw(int32_t X, int32_t Y, const QImage& AImage) override;
  void StretchDraw(const TRect& ARect, const QImage& AImage) override;

 private:
  void AppliquerStyloPinceau();
  void EcrireTexte(int32_t X, int32_t Y, const QString& AText);

  std::unique_ptr<QPainter> FPeintrePropre;
  QPainter* FPeintre;
  std::optional<TPoliceCanevas> FPoliceAppliquee;
};

// What a capture canvas records of one operation.
enum class TGenreTrace : uint8_t { gtTexte, gtRemplissage, gtCadre, gtRectangle, gtEllipse, gtRectangleArrondi,
                                   gtPolygone, gtPolyligne, gtLigne, gtTransparent, gtChemin, gtImage };

struct TTraceCanevas {
  TGenreTrace Genre = TGenreTrace::gtTexte;
  TRect Rect;          // the box of the operation (for a text, its cell)
  QString Texte;       // the text written
  TColor Couleur = 0;  // the font colour of a text, the brush colour of a fill, the pen colour of a line
  QList<QPoint> Points;
};

// The canvas that draws nothing and records every operation, in order.
class TCanvasCapture final : public ICanvas {
 public:
  const std::vector<TTraceCanevas>& Traces() const { return FTraces; }
  void Vider() { FTraces.clear(); }
  // One line per operation ("Texte 10,4,32,17 #000000 abc", "Rectangle 0,0,20,10 …").
  QStringList Lignes() const;

  void FillRect(const TRect& ARect) override;
  void FrameRect(const TRect& ARect) override;
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) override;
  void Polygon(const QList<QPoint>& APoints) override;
  void Polyline(const QList<QPoint>& APoints) override;
  void LineTo(int32_t X, int32_t Y) override;
  void TextOut(int32_t X, int32_t Y, const QString& AText) override;
  void TextRect(const TRect& AClip, int32_t X, int32_t Y, const QString& AText) override;
  void MelangerRect(const TRect& ARect, TColor ACouleur, uint8_t AAlpha) override;
  void DessinerChemin(const QPainterPath& AChemin, const QBrush& ABrosse, const QPen& AStylo) override;
  void Draw(int32_t X, int32_t Y, const QImage& AImage) override;
  void StretchDraw(const TRect& ARect, const QImage& AImage) override;

 private:
  void Ajouter(TGenreTrace AGenre, const TRect& ARect, TColor ACouleur, const QString& ATexte = {},
               const QList<QPoint>& APoints = {});
  std::vector<TTraceCanevas> FTraces;
};
