// The debug view of a page layout: dash-dot frames and their labels, and the canvas given back as it was.

#include "Impression/TraceDebug.h"

#include <gtest/gtest.h>

namespace {

// Records the pen of each frame and the font of each text over a capture canvas.
class TCanvasEspion final : public ICanvas {
 public:
  // Keeps the traces that the tests read back. It has a font of its own, so a font set on the spy
  // reaches it only when a text method copies it over.
  TCanvasCapture Capture;
  // One entry for each Rectangle call. FrameRect and the other shapes are passed on without their
  // pen being noted, so a frame drawn through them would leave this list empty.
  QList<TStyloCanevas> StylosCadres;
  QList<TPoliceCanevas> PolicesTextes;

  void FillRect(const TRect& ARect) override { Capture.FillRect(ARect); }
  void FrameRect(const TRect& ARect) override { Capture.FrameRect(ARect); }
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override {
    // The pen is copied at the time of the call, because the code under test has to put the old
    // one back before it returns.
    StylosCadres.append(Pen);
    Capture.Rectangle(X1, Y1, X2, Y2);
  }
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override { Capture.Ellipse(X1, Y1, X2, Y2); }
  void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) override {
    Capture.RoundRect(X1, Y1, X2, Y2, X3, Y3);
  }
  void Polygon(const QList<QPoint>& APoints) override { Capture.Polygon(APoints); }
  void Polyline(const QList<QPoint>& APoints) override { Capture.Polyline(APoints); }
  void LineTo(int32_t X, int32_t Y) override { Capture.LineTo(X, Y); }
  void TextOut(int32_t X, int32_t Y, const QString& AText) override {
    PolicesTextes.append(Font);
    // The capture gets the current font first; otherwise it would work with its own font, not the
    // one fitted to the zone.
    Capture.Font = Font;
    Capture.TextOut(X, Y, AText);
  }
  void TextRect(const TRect& AClip, int32_t X, int32_t Y, const QString& AText) override {
    PolicesTextes.append(Font);
    Capture.Font = Font;
    Capture.TextRect(AClip, X, Y, AText);
  }
  void MelangerRect(const TRect& ARect, TColor ACouleur, uint8_t AAlpha) override {
    Capture.MelangerRect(ARect, ACouleur, AAlpha);
  }
  void DessinerChemin(const QPainterPath& AChemin, const QBrush& ABrosse, const QPen& AStylo) override {
    Capture.DessinerChemin(AChemin, ABrosse, AStylo);
  }
  void Draw(int32_t X, int32_t Y, const QImage& AImage) override { Capture.Draw(X, Y, AImage); }
  void StretchDraw(const TRect& ARect, const QImage& AImage) override { Capture.StretchDraw(ARect, AImage); }
};

constexpr TColor Rouge = 0x0000FF;

TEST(TraceDebug, UneZoneSansTexteNEstQuUnCadrePointille) {
  TCanvasEspion canvas;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = 0x00FF00;
  TTraceDebug::TraceZone(canvas, TRect{10, 20, 110, 60}, Rouge, QString());
  ASSERT_EQ(canvas.StylosCadres.size(), 1);
  EXPECT_EQ(canvas.StylosCadres[0].Style, TPenStyle::psDashDot);
  EXPECT_EQ(canvas.StylosCadres[0].Color, Rouge);
  EXPECT_TRUE(canvas.PolicesTextes.isEmpty());
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::psSolid);
  EXPECT_EQ(canvas.Pen.Color, clBlack);
  EXPECT_EQ(canvas.Brush.Color, TColor(0x00FF00));
}

TEST(TraceDebug, LeLibelleEstAjusteCentreEtLaPoliceRendue) {
  TCanvasEspion canvas;
  canvas.Font.Name = "Arial";
  canvas.Font.SetSize(9);
  canvas.Font.Color = clBlack;
  // Copies, not references: the font and pen of the canvas may change during the call and are
  // compared with these afterwards.
  const TPoliceCanevas avant = canvas.Font;
  const TStyloCanevas stylo = canvas.Pen;
  const TRect zone{0, 0, 400, 200};
  TTraceDebug::TraceZone(canvas, zone, Rouge, QStringLiteral("Entête"));
  ASSERT_FALSE(canvas.PolicesTextes.isEmpty());
  const TPoliceCanevas ecrite = canvas.PolicesTextes.last();
  EXPECT_EQ(ecrite.Color, Rouge);
  // Brought down from 60 points to the height of the zone, not below 5 pixels.
  EXPECT_LE(std::abs(ecrite.Height), zone.Height());
  EXPECT_GE(std::abs(ecrite.Height), 5);
  const TTraceCanevas& texte = canvas.Capture.Traces().back();
  EXPECT_EQ(texte.Texte, "Entête");
  // Centred both ways.
  EXPECT_LE(std::abs((texte.Rect.Left + texte.Rect.Right) - zone.Right), 2);
  // Top + Bottom is twice the middle of the text, and Bottom alone is twice the middle of the zone
  // because the zone starts at 0. A text from 80 to 120 sums to 200, an exact match; the margin of
  // 2 on the sum is one pixel on the middle.
  EXPECT_LE(std::abs((texte.Rect.Top + texte.Rect.Bottom) - zone.Bottom), 2);
  EXPECT_EQ(canvas.Font, avant);
  EXPECT_EQ(canvas.Pen, stylo);
}

TEST(TraceDebug, UnLibelleTropLongEstCoupeAvecUnPoint) {
  TCanvasEspion canvas;
  const QString long_ = QStringLiteral("Un libellé beaucoup trop long pour sa zone étroite");
  // The zone is 200 high but only 40 wide, so it is the width that brings the font down to its
  // smallest height, and the label must then be cut as well.
  TTraceDebug::TraceTexte(canvas, TRect{0, 0, 40, 200}, Rouge, long_);
  ASSERT_FALSE(canvas.PolicesTextes.isEmpty());
  EXPECT_EQ(std::abs(canvas.PolicesTextes.last().Height), 5);
  const QString ecrit = canvas.Capture.Traces().back().Texte;
  EXPECT_TRUE(ecrit.endsWith(u'.')) << ecrit.toStdString();
  // The final point counts in the length, so at least two characters of the label have gone.
  EXPECT_LT(ecrit.size(), long_.size());
}

TEST(TraceDebug, LEncadrementPointilleRendLeStylo) {
  TCanvasEspion canvas;
  // Neither the solid style nor the dash-dot one of the frame, so only a true return to the
  // caller's pen passes.
  canvas.Pen.Style = TPenStyle::psDot;
  canvas.Pen.Color = 0x123456;
  TTraceDebug::EncadrerRectPointille(canvas, 1, 2, 3, 4, Rouge);
  ASSERT_EQ(canvas.StylosCadres.size(), 1);
  EXPECT_EQ(canvas.StylosCadres[0].Style, TPenStyle::psDashDot);
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::psDot);
  EXPECT_EQ(canvas.Pen.Color, TColor(0x123456));
}

}  // namespace
