// The bar and point chart: its option records (defaults, bounds, the bar sizes' cross-checks), its layout (the
// ordinate range, the zero line, the column width, the window of abscissae) and its drawing, rendered offscreen
// into an image and probed at the places the chart's own mappings give.

#include "Dessin/QzDrawGraphiques.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double NaNGraphe = std::numeric_limits<double>::quiet_NaN();

// The chart drawn at its size into an image through an external canvas, as a print or an export draws it.
QImage DessinerGraphe(TQzDrawGraphique& AGraphe) {
  // The image takes the chart's current size, so a test that resizes must draw again before it
  // compares pixels or positions.
  QImage image(AGraphe.width(), AGraphe.height(), QImage::Format_RGB32);
  // The control's colour under the drawing, as its back image has it.
  image.fill(TColorVersQColor(AGraphe.Couleur()));
  {
    // The inner block ends the painter before the image is returned, and the chart lets go of the
    // canvas before the canvas is destroyed. Tests also call this function to have the layout
    // computed.
    TCanvasPeintre canevas(image);
    AGraphe.SetCanvasExterne(&canevas);
    AGraphe.DessinerSurCanvasExterne();
    AGraphe.SetCanvasExterne(nullptr);
  }
  return image;
}

// Puts red in the low byte and blue in the high one, as TColor has them: 0x0000FF is pure red and
// 0xFF0000 pure blue.
TColor PixelGraphe(const QImage& AImage, int32_t X, int32_t Y) {
  const QRgb p = AImage.pixel(X, Y);
  return TColor(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

// Whether a pixel of the box differs from AFond.
bool DessineDansBoite(const QImage& AImage, const TRect& ABoite, TColor AFond) {
  // The box is cut to the image, since pixel() needs valid coordinates; right and bottom are
  // excluded. An empty box, or one wholly outside the image, gives false.
  for (int32_t y = std::max(ABoite.Top, 0); y < std::min(ABoite.Bottom, AImage.height()); ++y)
    for (int32_t x = std::max(ABoite.Left, 0); x < std::min(ABoite.Right, AImage.width()); ++x)
      if (PixelGraphe(AImage, x, y) != AFond) {
        return true;
      }
  return false;
}

// The values take the abscissae 0, 1, 2 in the order given, with empty labels and the colour of
// the series. An empty list gives a series to be filled later.
TSerie* SerieBarres(TQzDrawGraphique& AGraphe, std::initializer_list<double> AValeurs, TColor ACouleur = 0x66CCFF) {
  TSerie* serie = AGraphe.AddSerie(u"Barres"_s, ACouleur, GenreSerieBarres);
  for (double v : AValeurs) serie->AjouterValeur(QString(), v, ACouleur);
  return serie;
}

TEST(QzDrawGraphiques, LesTextesParDefaut) {
  TQzDrawGraphique graphe;
  EXPECT_EQ(graphe.GraphStrings()->Title(), u"TITRE"_s);
  EXPECT_EQ(graphe.GraphStrings()->AbsString(), u"ABSCISSES"_s);
  EXPECT_EQ(graphe.GraphStrings()->OrdString(), u"ORDONNEES"_s);
  EXPECT_TRUE(graphe.GraphStrings()->Abs0String().isEmpty());
  EXPECT_EQ(graphe.GraphColors()->GraphBkgClr(), TColor(0xEDEDED));
  EXPECT_EQ(graphe.Couleur(), TColor(0xF8F8F8));
}

TEST(QzDrawGraphiques, LesOptionsDesAxesSontBornees) {
  struct Cas {
    int32_t Lignes, LignesGardees, Trait, TraitGarde;
  };
  // One case below both limits, one above and one inside: the lines are kept within 2 to 50 and
  // the pen within 1 to 8.
  for (const Cas& c : {Cas{1, 2, 0, 1}, Cas{100, 50, 9, 8}, Cas{7, 7, 3, 3}}) {
    TQzDrawGraphique graphe;
    graphe.GraphAxisOptions()->SetNbMinOrdLines(c.Lignes);
    graphe.GraphAxisOptions()->SetPenWidth(c.Trait);
    EXPECT_EQ(graphe.GraphAxisOptions()->NbMinOrdLines(), c.LignesGardees) << c.Lignes;
    EXPECT_EQ(graphe.GraphAxisOptions()->PenWidth(), c.TraitGarde) << c.Trait;
  }
  TQzDrawGraphique graphe;
  // The maximum is still at its default of 10, so a minimum of 20 is cut to 10.
  graphe.GraphAxisOptions()->SetMinOrd(20);
  EXPECT_EQ(graphe.GraphAxisOptions()->MinOrd(), 10) << "pulled back to MaxOrd";
  // While reading, the check against the other bound is off, so a minimum may arrive before the
  // maximum that goes with it.
  graphe.SetEnLecture(true);
  graphe.GraphAxisOptions()->SetMinOrd(20);
  EXPECT_EQ(graphe.GraphAxisOptions()->MinOrd(), 20) << "stored as given while settings are read";
}

// SetMinMaxSize ignored a call whenever one bound was unchanged, and a maximum of 0 (no maximum) pulled the
// minimum down to 0.
TEST(QzDrawGraphiques, LesTaillesDesBarres) {
  TQzDrawGraphique graphe;
  // The steps below act on the same record, and each one starts from the sizes the previous one
  // left.
  TBarSizes& tailles = *graphe.GraphBarSizes();
  tailles.SetMinSize(20);
  EXPECT_EQ(tailles.MinSize(), 20) << "a maximum of 0 bounds nothing";
  tailles.SetMinMaxSize(20, 100);
  EXPECT_EQ(tailles.MaxSize(), 100);
  tailles.SetMinMaxSize(20, 50);
  EXPECT_EQ(tailles.MinSize(), 20);
  EXPECT_EQ(tailles.MaxSize(), 50) << "the minimum unchanged, the maximum still changes";
  tailles.SetMinMaxSize(30, 50);
  EXPECT_EQ(tailles.MinSize(), 30) << "the maximum unchanged, the minimum still changes";
  // The pair is refused as a whole: neither 60 nor 40 is kept, and the sizes remain 30 and 50.
  tailles.SetMinMaxSize(60, 40);
  EXPECT_EQ(tailles.MinSize(), 30) << "a minimum above the maximum is refused";
  EXPECT_EQ(tailles.MaxSize(), 50);
  // Unlike the pair above, a single value out of bounds is cut rather than refused: 80 becomes 50.
  tailles.SetMinSize(80);
  EXPECT_EQ(tailles.MinSize(), 50) << "a positive maximum bounds the minimum";
  tailles.SetMaxSize(10);
  EXPECT_EQ(tailles.MaxSize(), 50) << "a positive maximum stays above the minimum";
  // Zero is accepted although it lies below the minimum of 50, because it stands for no maximum.
  tailles.SetMaxSize(0);
  EXPECT_EQ(tailles.MaxSize(), 0) << "no maximum";
  TQzDrawGraphique autre;
  tailles.SetBarSpace(3);
  tailles.AssignTo(*autre.GraphBarSizes());
  EXPECT_EQ(autre.GraphBarSizes()->MinSize(), 50);
  EXPECT_EQ(autre.GraphBarSizes()->BarSpace(), 0) << "the spacings are not copied";
}

TEST(QzDrawGraphiques, LaPlageAutomatique) {
  {
    TQzDrawGraphique graphe;
    // Equal values would give a range of no height, on which no ordinate could be mapped; it is
    // opened by 0.5 on either side, to 4.5 and 5.5.
    SerieBarres(graphe, {5, 5, 5});
    graphe.ComputeOrdRange();
    EXPECT_DOUBLE_EQ(graphe.GraphAxisOptions()->MinOrd(), 4.5);
    EXPECT_DOUBLE_EQ(graphe.GraphAxisOptions()->MaxOrd(), 5.5);
  }
  {
    TQzDrawGraphique graphe;
    graphe.GraphDrawOptions()->SetDrawBarStyle(TDrawBarStyle::bsRepartition);
    // In this style the two series are summed by abscissa: 3 - 1 = 2, 4 + 6 = 10, and NaN adds
    // nothing to 2. The range then runs from 0 to the largest sum, 10.
    SerieBarres(graphe, {3, 4, NaNGraphe});
    SerieBarres(graphe, {-1, 6, 2});
    graphe.ComputeOrdRange();
    EXPECT_EQ(graphe.GraphAxisOptions()->MinOrd(), 0);
    EXPECT_EQ(graphe.GraphAxisOptions()->MaxOrd(), 10) << "the largest sum, negative parts by their value";
    EXPECT_EQ(graphe.AbsSums(), (QList<double>{2, 10, 2}));
  }
  {
    TQzDrawGraphique graphe;
    graphe.resize(400, 300);
    // Five lines spread over the values 0 to 2 would be 0.5 apart; the step must stay at 1 even
    // so.
    graphe.GraphAxisOptions()->SetNbMinOrdLines(5);
    SerieBarres(graphe, {0, 1, 2});
    DessinerGraphe(graphe);
    const QList<double>& ticks = graphe.OrdTicks();
    // Guarantees at least two gaps to compare, so the loop cannot pass for lack of ticks.
    ASSERT_GE(ticks.size(), 3);
    for (qsizetype i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 1) << "whole steps only";
  }
}

TEST(QzDrawGraphiques, LaLigneDuZeroAuMilieuDUnePlageSymetrique) {
  TQzDrawGraphique graphe;
  graphe.resize(400, 300);
  // Without this the drawing would compute the range from the values 3 and -4 and replace the
  // bounds set here.
  graphe.GraphAxisOptions()->SetAutoOrds(false);
  graphe.GraphAxisOptions()->SetMaxOrd(10);
  graphe.GraphAxisOptions()->SetMinOrd(-10);
  SerieBarres(graphe, {3, -4});
  DessinerGraphe(graphe);
  // Made 100 pixels high.
  graphe.resize(400, 300 + 100 - graphe.GraphRect().Height());
  DessinerGraphe(graphe);
  ASSERT_EQ(graphe.GraphRect().Height(), 100);
  // Twenty units over 100 pixels make 5 pixels a unit, so zero lies 50 pixels above the bottom.
  EXPECT_EQ(graphe.ZeroY(), graphe.GraphRect().Bottom - 50);
  EXPECT_EQ(graphe.ValueToY(10), graphe.GraphRect().Top);
  EXPECT_EQ(graphe.ValueToY(-10), graphe.GraphRect().Bottom);
  // NaN has no height of its own and is mapped to the zero line.
  EXPECT_EQ(graphe.ValueToY(NaNGraphe), graphe.ZeroY());
  // A pixel is worth 0.2 here, the most that rounding to whole pixels may cost on the way there
  // and back.
  EXPECT_NEAR(graphe.YToValue(graphe.ValueToY(5)), 5, 0.2);
}

TEST(QzDrawGraphiques, LaFenetreDesAbscissesSeRecaleSurLaFin) {
  TQzDrawGraphique graphe;
  graphe.resize(600, 300);
  // Equal bounds fix the bar at 20 pixels whatever the room; the column then measures 21, as
  // asserted below.
  graphe.GraphBarSizes()->SetMinMaxSize(20, 20);
  TSerie* serie = SerieBarres(graphe, {});
  for (int i = 0; i < 40; ++i) serie->AjouterValeur(QString(), i + 1);
  DessinerGraphe(graphe);
  ASSERT_EQ(graphe.AbsWidth(), 21);
  // Room for ten columns and a few pixels.
  graphe.resize(600 + 10 * 21 + 5 - graphe.GraphRect().Width(), 300);
  // Starting at 35 would show just the five values 35 to 39. The window moves back to 40 - 10 = 30
  // so that it stays full.
  graphe.SetFirstAbs(35);
  DessinerGraphe(graphe);
  EXPECT_EQ(graphe.FirstAbs(), 30);
  EXPECT_EQ(graphe.LastAbs(), 39);
  EXPECT_EQ(graphe.VisibleAbsCount(), 10);
  EXPECT_EQ(serie->Items(30)->ValDomain.X1, graphe.GraphLeft());
  EXPECT_EQ(serie->Items(29)->ValRect, TRect{}) << "left of the window, nothing drawn";
}

TEST(QzDrawGraphiques, UneBarreTropHauteEstCoupeeAvecUnPlus) {
  TQzDrawGraphique graphe;
  graphe.resize(400, 300);
  graphe.GraphAxisOptions()->SetAutoOrds(false);
  graphe.GraphAxisOptions()->SetMinOrd(-10);
  graphe.GraphAxisOptions()->SetMaxOrd(10);
  // A plain fill gives the bar one exact colour to compare. With the value texts, the labels and
  // the title off as well, the strip above the graph is left to the overflow sign.
  graphe.GraphDrawOptions()->SetBarGradientColor(false);
  graphe.GraphDrawOptions()->SetDrawValueBarStyle(TDrawValueStyle::dvsNot);
  graphe.GraphDrawOptions()->SetDrawLabels(false);
  graphe.GraphStrings()->SetTitle(QString());
  // In a range of -10 to 10, the first bar goes past the top, the second fits and the third goes
  // past the bottom.
  TSerie* serie = SerieBarres(graphe, {50, 5, -50}, 0x0000FF);
  const QImage image = DessinerGraphe(graphe);
  const TRect& haute = serie->Items(0)->ValRect;
  EXPECT_EQ(haute.Top, graphe.GraphRect().Top) << "cut at the graph's top";
  const int32_t xHaute = (haute.Left + haute.Right) / 2;
  // Sampled at the height of 5, well inside a bar that runs from zero to the top of the graph.
  EXPECT_EQ(PixelGraphe(image, xHaute, graphe.ValueToY(5)), TColor(0x0000FF));
  // The "+" between the overflow gap and the graph's top, over the bar.
  EXPECT_TRUE(DessineDansBoite(image,
                          TRect{haute.Left, graphe.GraphRect().Top - graphe.OverflowGap(), haute.Right,
                                graphe.GraphRect().Top},
                          graphe.Couleur()));
  const TRect& basse = serie->Items(2)->ValRect;
  EXPECT_EQ(basse.Bottom, graphe.GraphRect().Bottom) << "cut at the graph's bottom";
  // The "-" under it, found among the texts written.
  TCanvasCapture capture;
  graphe.SetCanvasExterne(&capture);
  graphe.DessinerSurCanvasExterne();
  graphe.SetCanvasExterne(nullptr);
  // Copied after the drawing on the capture canvas, so that the rectangle belongs to the same
  // layout as the texts it is compared with.
  const TRect basseCapturee = serie->Items(2)->ValRect;
  bool moins = false, plus = false;
  for (const TTraceCanevas& trace : capture.Traces()) {
    if (trace.Genre != TGenreTrace::gtTexte) continue;
    const int32_t centre = (trace.Rect.Left + trace.Rect.Right) / 2;
    // The sign must be centred in the third bar's column and reach the graph's bottom, within two
    // pixels. The whole text is compared, so an axis label such as "-10" does not count.
    if (trace.Texte == u"-"_s && centre >= basseCapturee.Left && centre < basseCapturee.Right &&
        trace.Rect.Bottom > graphe.GraphRect().Bottom - 2)
      moins = true;
    if (trace.Texte == u"+"_s && trace.Rect.Top < graphe.GraphRect().Top) plus = true;
  }
  EXPECT_TRUE(moins);
  EXPECT_TRUE(plus);
  // The bar of 5 is neither.
  const TRect& normale = serie->Items(1)->ValRect;
  // The box is one pixel narrower on either side and stops a pixel short of the graph, so that
  // neighbouring drawing does not count as a sign over this bar.
  EXPECT_FALSE(DessineDansBoite(image,
                           TRect{normale.Left + 1, graphe.GraphRect().Top - graphe.OverflowGap(), normale.Right - 1,
                                 graphe.GraphRect().Top - 1},
                           graphe.Couleur()));
}

TEST(QzDrawGraphiques, UnNaNGardeSaPlaceEtCoupeLaLigneDesPoints) {
  TQzDrawGraphique graphe;
  graphe.resize(500, 300);
  graphe.GraphDrawOptions()->SetBarGradientColor(false);
  TSerie* a = SerieBarres(graphe, {4, NaNGraphe, 6}, 0xFF0000);
  TSerie* b = SerieBarres(graphe, {5, 5, 5}, 0x00FF00);
  // The points series has its NaN at the same abscissa as the first bar series, so column 1 holds
  // just the second series' bar.
  TSerie* points = graphe.AddSerie(u"Points"_s, 0x000000, GenreSeriePoints);
  for (double v : {2.0, NaNGraphe, 3.0}) points->AjouterValeur(QString(), v);
  DessinerGraphe(graphe);
  EXPECT_EQ(a->Items(1)->ValRect, TRect{}) << "no bar for NaNGraphe";
  // Compares offsets inside the column: the second bar must start as far from the column's left
  // edge in column 1, where its neighbour is missing, as in column 0.
  EXPECT_EQ(b->Items(1)->ValRect.Left - b->Items(1)->ValDomain.X1, b->Items(0)->ValRect.Left - b->Items(0)->ValDomain.X1)
      << "the second series keeps its slot";
  // Its offset also stays greater than that of the first series, so it has not slid into the empty
  // slot.
  EXPECT_GT(b->Items(1)->ValRect.Left, a->Items(0)->ValRect.Left - a->Items(0)->ValDomain.X1 + b->Items(1)->ValDomain.X1);
  EXPECT_EQ(points->Items(1)->ValRect, TRect{});
  // The point after the NaN is placed as usual.
  EXPECT_FALSE(RectVide(points->Items(2)->ValRect));
}

TEST(QzDrawGraphiques, LaMoyenneCompteLesNaNDansSonDiviseur) {
  TQzDrawGraphique graphe;
  graphe.resize(400, 300);
  TSerie* serie = SerieBarres(graphe, {4, NaNGraphe, 8});
  // Set before the drawing, after which Moyenne is read.
  serie->AvecMoyenne = true;
  DessinerGraphe(graphe);
  // The sum 4 + 8 is divided by the three values, NaN included, giving 4; leaving it out would
  // give 6.
  EXPECT_DOUBLE_EQ(serie->Moyenne, 4);
}

TEST(QzDrawGraphiques, UneLegendeTropLongueEstCoupee) {
  TQzDrawGraphique graphe;
  graphe.resize(400, 140);
  // Thirty names need far more height than the 140 pixels of the control.
  for (int i = 0; i < 30; ++i) SerieBarres(graphe, {double(i)})->Nom = u"Série %1"_s.arg(i);
  const QImage image = DessinerGraphe(graphe);
  EXPECT_LT(graphe.LegendHeight(), graphe.GraphRect().Height());
  EXPECT_EQ(graphe.Series().Items(29)->RectLegende, TRect{}) << "the last names are not written";
  // The arrow at the bottom right.
  const int32_t h = graphe.TextHeight();
  // The box is one text height square, set one text height in from the right edge and resting on
  // the graph's bottom line.
  EXPECT_TRUE(DessineDansBoite(image, TRect{graphe.width() - 2 * h, graphe.GraphRect().Bottom - h, graphe.width() - h,
                                       graphe.GraphRect().Bottom},
                          graphe.Couleur()));
}

TEST(QzDrawGraphiques, SansGrilleLesGraduationsRemplacentLesLignes) {
  TQzDrawGraphique graphe;
  graphe.resize(400, 300);
  graphe.GraphDrawOptions()->SetBarGradientColor(false);
  graphe.GraphColors()->SetCouleur(TGraphColors::ciOrds, 0x00FF00);
  SerieBarres(graphe, {10, 20, 30}, 0x0000FF);
  const QImage avec = DessinerGraphe(graphe);
  // A tick above the first bar, in its column.
  double tick = NaNGraphe;
  // A tick above 12 clears the first bar, of value 10, and the two-pixel margin keeps the line
  // away from the graph's top edge.
  for (double t : graphe.OrdTicks())
    if (t > 12 && graphe.ValueToY(t) > graphe.GraphRect().Top + 2) {
      tick = t;
      break;
    }
  // The tick is still NaN when none was suitable; going on would probe a meaningless height.
  ASSERT_FALSE(std::isnan(tick));
  const int32_t y = graphe.ValueToY(tick);
  // The middle of the first column, where the pixel shows the grid line or the background, not the
  // bar.
  const int32_t x = (graphe.AbsToX(0) + graphe.AbsToX(1)) / 2;
  EXPECT_EQ(PixelGraphe(avec, x, y), TColor(0x00FF00)) << "the grid line";
  graphe.GraphAxisOptions()->SetDrawOrdsLines(false);
  // The second image is probed at the x and y computed from the first, so switching the lines off
  // must not move the layout.
  const QImage sans = DessinerGraphe(graphe);
  EXPECT_EQ(PixelGraphe(sans, x, y), graphe.GraphColors()->GraphBkgClr()) << "no grid line";
  EXPECT_EQ(PixelGraphe(sans, graphe.GraphLeft() + 3, y), graphe.GraphColors()->AxisColor()) << "a tick at the axis";
}

TEST(QzDrawGraphiques, LesTotauxEmpilesSeulementSansPoints) {
  const auto totaux = [](bool AAvecPoints) {
    TQzDrawGraphique graphe;
    graphe.resize(500, 300);
    graphe.GraphDrawOptions()->SetDrawBarStyle(TDrawBarStyle::bsRepartition);
    graphe.GraphDrawOptions()->SetDrawValueBarStyle(TDrawValueStyle::dvsHorizontal);
    // The points' own values are silenced, so the texts collected are not mixed with theirs.
    graphe.GraphDrawOptions()->SetDrawValueDotStyle(TDrawValueStyle::dvsNot);
    graphe.GraphDrawOptions()->SetDrawLabels(false);
    // The columns add up to 3 + 2 = 5 and 4 + 2 = 6. Neither number is a value of a series, so
    // finding it means that a total was written.
    SerieBarres(graphe, {3, 4});
    SerieBarres(graphe, {2, 2});
    if (AAvecPoints) graphe.AddSerie(u"P"_s, clBlack, GenreSeriePoints)->AjouterValeur(QString(), 1);
    QStringList textes;
    // The handler is attached before the drawing, which calls it for the texts; it records the
    // horizontal ones that are not empty and leaves them unchanged.
    graphe.OnValTxtEvt = [&](TQzDrawGraphique*, TGraphValue*, TypeTextPosition AMode, QString& ATexte) {
      if (AMode == TypeTextPosition::tpHorizontal && !ATexte.isEmpty()) textes.append(ATexte);
    };
    DessinerGraphe(graphe);
    return textes;
  };
  EXPECT_TRUE(totaux(false).contains(u"5"_s));
  EXPECT_TRUE(totaux(false).contains(u"6"_s));
  EXPECT_FALSE(totaux(true).contains(u"6"_s));
}

TEST(QzDrawGraphiques, ValueAtTrouveLaBarreSousLePoint) {
  TQzDrawGraphique graphe;
  graphe.resize(400, 300);
  TSerie* serie = SerieBarres(graphe, {3, 7});
  // The bar rectangles are filled in by the drawing, so it comes before both the reading of
  // ValRect and the search by position.
  DessinerGraphe(graphe);
  const TRect r = serie->Items(1)->ValRect;
  // The middle of the bar gives back the very value object held by the series, not a copy; a point
  // in the margin gives null.
  EXPECT_EQ(graphe.ValueAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), serie->Items(1));
  EXPECT_EQ(graphe.ValueAt(1, 1), nullptr);
}

}  // namespace
