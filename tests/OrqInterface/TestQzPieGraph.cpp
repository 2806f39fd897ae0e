// The pie chart and its legend: the small slices grouped into "Autres", the hit-tests and hints, the donut mode,
// the wheel and the arrow keys, and the legend's rows, formats and size, drawn offscreen into an image.

#include "Dessin/QzPieGraph.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace TestQzPieGraphNs {

constexpr double NaNPie = std::numeric_limits<double>::quiet_NaN();

QImage Dessiner(TQzDoubleBufferedCtrl& AControle) {
  QImage image(AControle.width(), AControle.height(), QImage::Format_RGB32);
  image.fill(TColorVersQColor(AControle.Couleur()));
  {
    TCanvasPeintre canevas(image);
    AControle.SetCanvasExterne(&canevas);
    AControle.DessinerSurCanvasExterne();
    AControle.SetCanvasExterne(nullptr);
  }
  return image;
}

TColor Pixel(const QImage& AImage, const QPoint& APoint) {
  const QRgb p = AImage.pixel(APoint);
  return TColor(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

class PieGraph : public ::testing::Test {
 protected:
  PieGraph() { Pie.resize(400, 400); }
  void Valeurs(std::initializer_list<double> AValeurs) {
    int32_t i = 0;
    for (double v : AValeurs) Pie.Values()->AjouterValeur(QString(QChar(u'A' + i++)), v, 0x66CCFF);
  }
  // The middle of a slice's arc, half way to the centre.
  QPoint MilieuTranche(const TGraphValue& AValeur) { return Pie.PointOnCircle(AValeur.ValPieInfo.ValMedianAngle, 0.5); }
  TQzPieGraph Pie;
};

TEST_F(PieGraph, LesPetitesTranchesRejoignentAutresDessineeEnDernier) {
  Valeurs({15, 20, 25, 30});
  Pie.RegroupAngleLessThan = 20;
  Dessiner(Pie);
  EXPECT_TRUE(Pie.Values()->Items(0)->ValPieInfo.ValGrouped);
  for (int32_t i = 1; i < 4; ++i) EXPECT_FALSE(Pie.Values()->Items(i)->ValPieInfo.ValGrouped);
  TGraphValue* autres = Pie.OthersValue();
  EXPECT_DOUBLE_EQ(autres->ValDouble, 15);
  EXPECT_EQ(Pie.SliceText(autres), u"Autres - (16,67%)");
  // Last: its slice starts where the last value's ends.
  EXPECT_EQ(autres->ValPieInfo.ValANG1, Pie.Values()->Items(3)->ValPieInfo.ValANG2);
  const QPoint dansAutres = MilieuTranche(*autres);
  EXPECT_EQ(Pie.ValueAtPoint(dansAutres.x(), dansAutres.y()), nullptr);
  EXPECT_TRUE(Pie.HintAuPoint(dansAutres).isEmpty());
  // A shown slice answers with its hint.
  TGraphValue* b = Pie.Values()->Items(1);
  const QPoint dansB = MilieuTranche(*b);
  EXPECT_EQ(Pie.ValueAtPoint(dansB.x(), dansB.y()), b);
  EXPECT_EQ(Pie.HintAuPoint(dansB), u"B\r\n20/90 (22,2%)");
}

TEST_F(PieGraph, UneSeuleValeurRemplitLeCercle) {
  Valeurs({42});
  const QImage image = Dessiner(Pie);
  const int32_t r = Pie.Radius();
  ASSERT_GT(r, 10);
  for (const QPoint& p : {QPoint(r / 2, 0), QPoint(-r / 2, 0), QPoint(0, r / 2), QPoint(0, -r / 2)})
    EXPECT_EQ(Pixel(image, Pie.Centre() + p), TColor(0x66CCFF)) << p.x() << "," << p.y();
}

TEST_F(PieGraph, ModeBeignet) {
  EXPECT_FALSE(Pie.DonutMode());
  Pie.SetDrawLabels(false);
  Pie.SetDrawValues(false);
  EXPECT_TRUE(Pie.DonutMode()) << "nothing to write round the pie";
  Pie.SetDonutMode(false);
  EXPECT_TRUE(Pie.DrawLabels());
  EXPECT_TRUE(Pie.DrawLines());
  EXPECT_TRUE(Pie.DrawValues());
  EXPECT_FALSE(Pie.DonutMode());
}

TEST_F(PieGraph, LaMoletteTourneDeSixDegres) {
  struct TCas {
    double Depart;
    int Delta;
    double Attendu;
  };
  for (const TCas& c : {TCas{0, -120, 354}, TCas{360, 120, 6}, TCas{90, 120, 96}, TCas{90, -120, 84}}) {
    Pie.SetStartAtAngle(c.Depart);
    QWheelEvent molette(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, c.Delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Pie, &molette);
    EXPECT_DOUBLE_EQ(Pie.StartAtAngle(), c.Attendu) << c.Depart;
  }
}

TEST_F(PieGraph, FlechesGaucheEtDroite) {
  Valeurs({1, 2, 3});
  QTest::keyClick(&Pie, Qt::Key_Right);
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(0)) << "Right with no selection takes the first value too";
  Pie.ClearSelection();
  QTest::keyClick(&Pie, Qt::Key_Left);
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(0));
  QTest::keyClick(&Pie, Qt::Key_Right);
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(2));
  QTest::keyClick(&Pie, Qt::Key_Left);
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(0));
}

TEST_F(PieGraph, BullesDesIcones) {
  Valeurs({1, 2});
  Dessiner(Pie);
  const auto centre = [](const TRect& R) { return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
  EXPECT_EQ(Pie.HintAuPoint(centre(Pie.PieIconRect())), u"Mode camembert");
  EXPECT_EQ(Pie.HintAuPoint(centre(Pie.DonutIconRect())), u"Mode beignet");
}

TEST_F(PieGraph, SansValeurNiTotalRienNestTrouve) {
  Valeurs({0, 0});
  Dessiner(Pie);
  EXPECT_EQ(Pie.ValueAtPoint(Pie.Centre().x() + 5, Pie.Centre().y() + 5), nullptr);
}

TEST_F(PieGraph, SansAntiCrenelageToutEstDessineEtLeBeignetGardeSaTaille) {
  Valeurs({1, 3});
  Pie.SetDonutMode(true);
  Dessiner(Pie);
  const int32_t rayonNormal = Pie.Radius();
  Pie.SetSansGDIPlus(true);
  const QImage image = Dessiner(Pie);
  EXPECT_GE(Pie.Radius(), rayonNormal);
  // The largest slice still shows on its ring.
  TGraphValue* grande = Pie.Values()->Items(1);
  const QPoint anneau = Pie.PointOnCircle(grande->ValPieInfo.ValMedianAngle, 0.85);
  EXPECT_NE(Pixel(image, anneau), Pie.Couleur());
}

// ---- The legend

class PieLegende : public PieGraph {
 protected:
  PieLegende() { Pie.SetLegend(&Legende); }
  ~PieLegende() override { Pie.SetLegend(nullptr); }
  QStringList Noms() {
    QStringList noms;
    for (const TQzPieLegend::TLigneLegende& l : Legende.Lignes()) noms << (l.Gras ? u"*"_s : QString()) + l.Nom;
    return noms;
  }
  TQzPieLegend Legende;
};

TEST_F(PieLegende, ValeursNullesSousLeurTitre) {
  Valeurs({10, 0, NaNPie});
  EXPECT_EQ(Legende.NullValuesLegend, u"Valeurs nulles");
  EXPECT_EQ(Noms(), (QStringList{u"A"_s, u"*Valeurs nulles"_s, u"B"_s, u"C"_s}));
  EXPECT_TRUE(Legende.AvecTotal());
  EXPECT_EQ(Legende.TexteValeur(Pie.Total(), nullptr), u"10");
  Legende.KeepNullValuesPosition = true;
  EXPECT_EQ(Noms(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST_F(PieLegende, FormatsDesValeursEtPourcentages) {
  EXPECT_EQ(TQzPieLegend::TextePourcentage(25), u"25%");
  EXPECT_EQ(TQzPieLegend::TextePourcentage(12.5), u"12,50%");
  EXPECT_EQ(Legende.TexteValeur(7, nullptr), u"7");
  EXPECT_EQ(Legende.TexteValeur(7.25, nullptr), u"7,25");
}

TEST_F(PieLegende, ColonnesEtTaille) {
  Valeurs({1, 3});
  Legende.SetColumns(TColonnesLegende{TColonneLegende::colPercent});
  EXPECT_FALSE(Legende.AvecTotal());
  Legende.SetColumns(TColonnesLegende{TColonneLegende::colVal, TColonneLegende::colPercent});
  Legende.Alignement = TAlign::alTop;
  Legende.resize(123, 10);
  Legende.Actualiser();
  EXPECT_EQ(Legende.width(), 123) << "a legend at the top follows only its height";
  EXPECT_GT(Legende.height(), 10);
  Legende.Alignement = TAlign::alNone;
  Legende.Actualiser();
  EXPECT_NE(Legende.width(), 123);
}

}  // namespace TestQzPieGraphNs
