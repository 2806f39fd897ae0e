// Chart data: values and their texts, series that number and copy their values, the nice scale of an axis,
// the polygon test and the bars.

#include "Dessin/GraphObjects.h"
#include "OutilsDessin.h"
#include "Plateforme/Format.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The decimal separator of the user's settings, set to a point for the tests of texts and given back.
class GraphValue : public ::testing::Test {
 protected:
  void SetUp() override {
    FSeparateur = FormatSettings().DecimalSeparator;
    FormatSettings().DecimalSeparator = u'.';
  }
  void TearDown() override { FormatSettings().DecimalSeparator = FSeparateur; }
  QChar FSeparateur;
};

TEST_F(GraphValue, TextOfTheValue) {
  struct Cas {
    double Valeur, Sauvegarde;
    const char* Texte;
  };
  for (const Cas& c : {Cas{12.5, 0, "12.50"}, Cas{12.0, 0, "12"}, Cas{NaN, 0, ""}, Cas{0, 3, "0"}, Cas{1, 3, "3"},
                       Cas{NaN, 3, "3"}}) {
    TGraphValue v;
    v.ValDouble = c.Valeur;
    v.ValDoubleBackup = c.Sauvegarde;
    EXPECT_EQ(v.ValDoubleToString(), QString::fromUtf8(c.Texte)) << c.Valeur << " " << c.Sauvegarde;
  }
  TGraphValue v12;
  TGraphValue nan;
  nan.ValDouble = NaN;
  EXPECT_EQ(nan.ValDoubleNoNan(), 0.0);
  // Flat bars are hit-tested on a rectangle grown by the double-click height.
  TGraphValue barre;
  barre.ValDouble = 5;
  barre.ValRect = TRect{0, 10, 5, 12};
  EXPECT_EQ(barre.ValRectMin(4), (TRect{0, 6, 5, 12}));
  barre.ValDouble = -5;
  EXPECT_EQ(barre.ValRectMin(4), (TRect{0, 10, 5, 16}));
  barre.ValRect = TRect{0, 0, 5, 10};
  EXPECT_EQ(barre.ValRectMin(4), barre.ValRect);
  FormatSettings().DecimalSeparator = u',';
  v12.ValDouble = 12.5;
  EXPECT_EQ(v12.ValDoubleToString(), QStringLiteral("12,50"));
}

TEST(Serie, NumbersSortsAndCopiesItsValues) {
  TSeries series;
  TSerie* s = series.Add(std::make_unique<TSerie>(true));
  s->Couleur = CouleurRGB(0x112233);
  TGraphValue* b = s->AjouterValeur(QStringLiteral("b"), 2);
  TGraphValue* a = s->AjouterValeur(QStringLiteral("a"), 2.0 + 1e-13);
  s->AjouterValeur(QStringLiteral("z"), NaN);
  EXPECT_EQ(b->ValId, 0);
  EXPECT_EQ(a->ValId, 1);
  EXPECT_EQ(a->ValSerie, s);
  EXPECT_EQ(b->ValColor, CouleurRGB(0x112233));
  EXPECT_EQ(series.Items(0)->Numero, 0);
  EXPECT_EQ(series.Add(std::make_unique<TSerie>(true))->Numero, 1);
  s->Trier();
  EXPECT_TRUE(s->Trie());
  EXPECT_EQ(s->Items(0)->ValName, QStringLiteral("z"));  // NaN sorts as 0
  EXPECT_EQ(s->Items(1)->ValName, QStringLiteral("a"));  // equal values: by label
  EXPECT_THROW(s->Items(3), EArgumentOutOfRangeException);
  s->AjouterValeur(QStringLiteral("c"), 1);
  EXPECT_FALSE(s->Trie());

  TSeries copie;
  copie.Assign(series);
  ASSERT_EQ(copie.Count(), 2);
  const TSerie* s2 = copie.Items(0);
  ASSERT_EQ(s2->Count(), 4);
  // Copied values keep the number and the series of their source.
  EXPECT_EQ(s2->Items(1)->ValSerie, s);
  EXPECT_EQ(s2->Items(1)->ValId, 1);
  EXPECT_EQ(s2->Couleur, CouleurRGB(0x112233));
}

TEST(CalculerGraduations, Scales) {
  struct Cas {
    double Min, Max;
    int32_t NbMin;
    bool Ajuster;
    QList<double> Ticks;
    double MinFinal, MaxFinal;
  };
  const Cas cas[] = {
      {0, 10, 0, false, {0, 10}, 0, 10},
      {0, 3, 10, false, {0, 1, 2, 3}, 0, 3},  // integers only: fewer intervals than asked
      {0, 100, 4, false, {0, 25, 50, 75, 100}, 0, 100},
      {3, 97, 4, true, {0, 25, 50, 75, 100}, 0, 100},  // bounds moved out to ticks
  };
  for (const Cas& c : cas) {
    double mn = c.Min, mx = c.Max;
    QList<double> ticks;
    EXPECT_TRUE(CalculerGraduations(nullptr, mn, mx, ticks, c.NbMin, c.Ajuster)) << c.Min << " " << c.Max;
    EXPECT_EQ(ticks, c.Ticks) << c.Min << " " << c.Max;
    EXPECT_EQ(mn, c.MinFinal);
    EXPECT_EQ(mx, c.MaxFinal);
  }
  double mn = 5, mx = 5;
  QList<double> ticks{1};
  EXPECT_FALSE(CalculerGraduations(nullptr, mn, mx, ticks, 2, false));
  EXPECT_TRUE(ticks.isEmpty());
  // A range beyond the doubles gives no scale rather than an endless search.
  mn = -1e308, mx = 1e308;
  EXPECT_FALSE(CalculerGraduations(nullptr, mn, mx, ticks, 2, false));
  // Fractional values allow fractional steps.
  TSeries series;
  series.Add(std::make_unique<TSerie>(true))->AjouterValeur(QStringLiteral("x"), 0.5);
  mn = 0, mx = 1;
  EXPECT_TRUE(CalculerGraduations(&series, mn, mx, ticks, 4, false));
  EXPECT_GE(ticks.size(), 5);
  EXPECT_EQ(ticks.first(), 0.0);
}

TEST(PointDansPolygone, EvenOddRule) {
  const QList<QPoint> carre{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PointDansPolygone(5, 5, carre));
  EXPECT_FALSE(PointDansPolygone(15, 5, carre));
  EXPECT_FALSE(PointDansPolygone(5, 15, carre));
  // A concave outline with a horizontal edge and a repeated point: the notch is outside.
  const QList<QPoint> encoche{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {4, 10}, {0, 10}};
  EXPECT_TRUE(PointDansPolygone(2, 8, encoche));
  EXPECT_TRUE(PointDansPolygone(8, 8, encoche));
  EXPECT_TRUE(PointDansPolygone(5, 2, encoche));
  EXPECT_FALSE(PointDansPolygone(5, 8, encoche));
}

class Barres : public FixtureDessin {};

TEST_F(Barres, MarginsAndGradient) {
  TCanvasCapture capture;
  EXPECT_EQ(DessinerBarre(capture, TRect{0, 0, 6, 20}, CouleurRGB(0x0000FF), 3, 2, false, true, false),
            (TRect{0, 2, 6, 18}));
  EXPECT_EQ(DessinerBarre(capture, TRect{0, 0, 20, 20}, CouleurRGB(0x0000FF), 3, 0, false, true, false),
            (TRect{3, 0, 17, 20}));
  QImage image = ImageBlanche(10, 10);
  {
    TCanvasPeintre canevas(image);
    DessinerDegrade(canevas, TRect{0, 0, 10, 10}, CouleurRGB(0x808080), true, false);
  }
  // Grey: from the colour itself down by 50 per component.
  EXPECT_EQ(Pixel(image, 5, 0), CouleurRGB(0x808080));
  EXPECT_EQ(Pixel(image, 5, 9), CouleurRGB(0x535353));
}

}  // namespace
