// Caption and picture placement of the drawn buttons.

#include "Dessin/ImagePng.h"
#include "Dessin/LibelleEtImage.h"
#include "OutilsDessin.h"

namespace {

// Places a caption and a picture in a button 200 wide and 30 high, then compares the rectangles
// with sums worked out by hand. SetUp fills the common parameters, and a test changes the few it
// is about before asking for the placement. The caption size is given, 60 by 12, so no font
// measurement enters the results. One test also draws and reads the captured traces to check the
// order.
class LibelleEtImage : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FPng.Assign(QImage(20, 10, QImage::Format_RGB32));
    P.Rect = TRect{100, 50, 300, 80};
    P.Png = &FPng;
    P.Marge = 4;
    P.TailleTexte = QSize(60, 12);
  }
  TQzPngImage FPng;
  TParametresLibelleImage P;
  TCanvasCapture FCanevas;
};

TEST_F(LibelleEtImage, PictureAloneIsPlacedByItsAlignment) {
  P.AlignImage = 2;
  const TPlacementLibelleImage r = PlacerLibelleEtImage(FCanevas, P);
  // 20 × 10 picture less twice the margin, centred both ways.
  EXPECT_EQ(r.RectImage, (TRect{100 + (200 - 12) / 2, 50 + (30 - 2) / 2, 100 + (200 - 12) / 2 + 12, 50 + (30 - 2) / 2 + 2}));
  EXPECT_EQ(r.RectLibelle, TRect{});
}

TEST_F(LibelleEtImage, CaptionLeftPictureLeft) {
  P.Texte = QStringLiteral("Valider");
  P.LargeurTexte = true;
  const TPlacementLibelleImage r = PlacerLibelleEtImage(FCanevas, P);
  EXPECT_EQ(r.RectLibelle.Left, 100);
  EXPECT_EQ(r.RectLibelle.Width(), 60);
  // The caption runs from 100 to 160 and the picture starts one margin further, at 164.
  EXPECT_EQ(r.RectImage.Left, r.RectLibelle.Right + 4);
  EXPECT_EQ(r.RectLibelle.Top, 50);
  EXPECT_EQ(r.RectLibelle.Bottom, 80);
  P.ImageApresTexte = true;
  const TPlacementLibelleImage inverse = PlacerLibelleEtImage(FCanevas, P);
  EXPECT_EQ(inverse.RectImage.Left, 100);
  EXPECT_EQ(inverse.RectLibelle.Left, inverse.RectImage.Right + 4);
}

TEST_F(LibelleEtImage, IndependentPlacementMayOverlap) {
  P.Texte = QStringLiteral("Valider");
  P.LargeurTexte = true;
  P.Disposition = 2;
  P.AlignTexte = 2;
  P.AlignImage = 2;
  const TPlacementLibelleImage r = PlacerLibelleEtImage(FCanevas, P);
  // The caption spans 170 to 230 and the picture 194 to 206, both centred on 200, so they overlap.
  EXPECT_EQ(r.RectLibelle.Left, 100 + (200 - 60) / 2);
  EXPECT_EQ(r.RectImage.Left, 100 + (200 - 12) / 2);
  const TPlacementLibelleImage dessine = DessinerLibelleEtImage(FCanevas, P, clNone, 1);
  EXPECT_EQ(dessine.RectImage, r.RectImage);
  ASSERT_EQ(FCanevas.Traces().size(), 2u);
  EXPECT_EQ(FCanevas.Traces()[0].Texte, QStringLiteral("Valider"));  // the caption first in this disposition
  EXPECT_EQ(FCanevas.Traces()[1].Genre, TGenreTrace::gtImage);
}

TEST_F(LibelleEtImage, TallPictureIsCutToTheButton) {
  FPng.Assign(QImage(20, 100, QImage::Format_RGB32));
  const TPlacementLibelleImage r = PlacerLibelleEtImage(FCanevas, P);
  // The 100-pixel picture is held to the button's height less a margin above and below: 30 - 2 × 4
  // = 22.
  EXPECT_EQ(r.RectImage.Height(), 30 - 8);
}

}  // namespace
