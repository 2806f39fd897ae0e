// The pie chart and its legend: the small slices grouped into "Autres", the hit-tests and hints, the donut mode,
// the wheel and the arrow keys, and the legend's rows, formats and size, drawn offscreen into an image.

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/QzPieGraph.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QToolTip>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace TestQzPieGraphNs {

// Stands for a value that is absent; the legend puts it with the zeros.
constexpr double NaNPie = std::numeric_limits<double>::quiet_NaN();

// Draws a control into an image of its own size, without needing a window. The image is first
// filled with the control's colour, so a pixel of another colour proves that something was drawn
// there.
QImage Dessiner(TQzDoubleBufferedCtrl& AControle) {
  QImage image(AControle.width(), AControle.height(), QImage::Format_RGB32);
  image.fill(TColorVersQColor(AControle.Couleur()));
  {
    // The canvas lives in its own block so that it is finished with the image before the image is
    // returned. The control's pointer is cleared inside the block, before the canvas it refers to
    // is destroyed.
    TCanvasPeintre canevas(image);
    AControle.SetCanvasExterne(&canevas);
    AControle.DessinerSurCanvasExterne();
    AControle.SetCanvasExterne(nullptr);
  }
  return image;
}

TColor Pixel(const QImage& AImage, const QPoint& APoint) {
  const QRgb p = AImage.pixel(APoint);
  // A TColor keeps red in its low byte, the reverse of QRgb, so the channels are put back one by
  // one. The 0x66CCFF of these tests is thus red FF, green CC, blue 66, and 0x0000FF is pure red.
  return TColor(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

class PieGraph : public ::testing::Test {
 protected:
  // A square of 400 pixels, set before each test, fixes the circle that the test points are worked
  // out from.
  PieGraph() { Pie.resize(400, 400); }
  void Valeurs(std::initializer_list<double> AValeurs) {
    int32_t i = 0;
    // Values are named A, B, C and so on in order, and share one colour; tests that must tell
    // slices apart by colour set it themselves.
    for (double v : AValeurs) Pie.Values()->AjouterValeur(QString(QChar(u'A' + i++)), v, 0x66CCFF);
  }
  // The middle of a slice's arc, half way to the centre.
  QPoint MilieuTranche(const TGraphValue& AValeur) { return Pie.PointOnCircle(AValeur.ValPieInfo.ValMedianAngle, 0.5); }
  TQzPieGraph Pie;
};

TEST_F(PieGraph, LesPetitesTranchesRejoignentAutresDessineeEnDernier) {
  Valeurs({15, 20, 25, 30});
  // The threshold acts as a percentage, not as degrees: 15 of 90 is 16.67%, under 20, and is
  // grouped although it spans 60 degrees. The next value, 20 of 90, is 22.2% and stays on its own.
  Pie.RegroupAngleLessThan = 20;
  // The checks below read the grouping and the angles after this drawing, which must therefore
  // come after the threshold is set.
  Dessiner(Pie);
  EXPECT_TRUE(Pie.Values()->Items(0)->ValPieInfo.ValGrouped);
  for (int32_t i = 1; i < 4; ++i) EXPECT_FALSE(Pie.Values()->Items(i)->ValPieInfo.ValGrouped);
  TGraphValue* autres = Pie.OthersValue();
  EXPECT_DOUBLE_EQ(autres->ValDouble, 15);
  EXPECT_EQ(Pie.SliceText(autres), u"Autres - (16,67%)");
  // Last: its slice starts where the last value's ends.
  EXPECT_EQ(autres->ValPieInfo.ValANG1, Pie.Values()->Items(3)->ValPieInfo.ValANG2);
  const QPoint dansAutres = MilieuTranche(*autres);
  // The grouped slice is no value of the list, so the hit-test gives null on it and it has no
  // hint.
  EXPECT_EQ(Pie.ValueAtPoint(dansAutres.x(), dansAutres.y()), nullptr);
  EXPECT_TRUE(Pie.HintAuPoint(dansAutres).isEmpty());
  // A shown slice answers with its hint.
  TGraphValue* b = Pie.Values()->Items(1);
  const QPoint dansB = MilieuTranche(*b);
  EXPECT_EQ(Pie.ValueAtPoint(dansB.x(), dansB.y()), b);
  // The hint gives the name, then value over total and the percentage with one decimal, where the
  // slice's own text has two.
  EXPECT_EQ(Pie.HintAuPoint(dansB), u"B\r\n20/90 (22,2%)");
}

// A slice's hint shows in the application's hint window, not in the platform's tooltip; outside the slices it goes.
TEST_F(PieGraph, LaBulleDUneTranchePasseParLaFenetreDesBulles) {
  Valeurs({15, 20, 25, 30});
  Pie.show();
  Dessiner(Pie);
  QApplication::setActiveWindow(&Pie);
  // The hint manager is shared by the whole application, so a hint left by an earlier test is
  // hidden before this one looks for its own.
  THintManager::Application().CacherHint();
  const QPoint dansB = MilieuTranche(*Pie.Values()->Items(1));
  ASSERT_FALSE(Pie.HintAuPoint(dansB).isEmpty());
  // Sending the help event directly replaces the wait for the platform's tooltip delay; it needs
  // the point both in the pie and on the screen.
  QHelpEvent demande(QEvent::ToolTip, dansB, Pie.mapToGlobal(dansB));
  QApplication::sendEvent(&Pie, &demande);
  EXPECT_FALSE(QToolTip::isVisible());
  ASSERT_NE(THintManager::Application().FenetreHint(), nullptr);
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  // The bottom left corner lies outside the circle and away from the icons; the assertion below
  // makes sure that no hint belongs there.
  const QPoint coin(1, Pie.height() - 2);
  ASSERT_TRUE(Pie.HintAuPoint(coin).isEmpty());
  QHelpEvent ailleurs(QEvent::ToolTip, coin, Pie.mapToGlobal(coin));
  QApplication::sendEvent(&Pie, &ailleurs);
  EXPECT_FALSE(THintManager::Application().FenetreHint()->isVisible());
  // The active window is application-wide state, so it is given back before the pie is destroyed.
  QApplication::setActiveWindow(nullptr);
}

// The hint timers in manual mode, for one test.
class MinuteriesManuellesPie {
 public:
  MinuteriesManuellesPie() { TMinuterieFenetre::DefinirManuelles(true); }
  // Being a destructor, this also runs when an ASSERT leaves the test early, so later tests get
  // real timers back. The hint is hidden first, while its timers are still manual.
  ~MinuteriesManuellesPie() {
    THintManager::Application().CacherHint();
    TMinuterieFenetre::DefinirManuelles(false);
  }
};

// Long enough to reach the width limit of both the pie's and the legend's hints, so that the limit
// and not the text decides the width.
const QString NomLongPie = QStringLiteral(
    "Une tranche au nom si long qu'il ne tient pas sur une ligne de bulle et doit se replier en plusieurs lignes "
    "de texte, mot après mot, sans jamais dépasser la largeur que le graphique permet à ses bulles");

// The hint window must already exist; the tests check that it is shown before they measure it.
int32_t LargeurBulle() { return THintManager::Application().FenetreHint()->width(); }

// A slice's hint is laid out at most 600 pixels wide (seen at 192 ppi, where the hint window alone would allow
// 900); 100 ms later the slice under the resting mouse is asked again, and a second after it showed the hint goes.
TEST_F(PieGraph, LaBulleDUneTrancheTientEn600PixelsSuitLaSourisEtSEnVaApresUneSeconde) {
  MinuteriesManuellesPie manuelles;
  DefinirPPIEcran(192);
  Pie.Values()->AjouterValeur(NomLongPie, 40, 0x66CCFF);
  Pie.Values()->AjouterValeur(u"B"_s, 30, 0x3366FF);
  Pie.Values()->AjouterValeur(u"C"_s, 30, 0x33CC66);
  Pie.show();
  Dessiner(Pie);
  QApplication::setActiveWindow(&Pie);
  const QPoint dansLong = MilieuTranche(*Pie.Values()->Items(0));
  // The real cursor is moved as well as the event being sent: when the slice is asked again later,
  // the position comes from the mouse and not from this event.
  QCursor::setPos(Pie.mapToGlobal(dansLong));
  QHelpEvent demande(QEvent::ToolTip, dansLong, Pie.mapToGlobal(dansLong));
  QApplication::sendEvent(&Pie, &demande);
  ASSERT_NE(THintManager::Application().FenetreHint(), nullptr);
  ASSERT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  // The limit applies to the text, and a scaled margin of 3 is allowed on each side: at 192 ppi
  // that makes 6 and 6, so 612 at most.
  EXPECT_LE(LargeurBulle(), 600 + 2 * ScaleDPI(3));
  // The lower bound shows that the text really was wrapped near the limit, and that a short hint
  // did not pass the check above by chance.
  EXPECT_GT(LargeurBulle(), 500);
  EXPECT_EQ(THintManager::Application().MinuterieReaffichage().Delai(), 100);
  EXPECT_EQ(THintManager::Application().MinuterieMasquage().Delai(), 1000);
  // The mouse rests on another slice: the next asking shows that slice's hint.
  const QPoint dansC = MilieuTranche(*Pie.Values()->Items(2));
  QCursor::setPos(Pie.mapToGlobal(dansC));
  // Echoir makes the timer expire by hand, so the test waits for no real delay.
  ASSERT_TRUE(THintManager::Application().MinuterieReaffichage().Echoir());
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  // ScaleDPI(200) is 400 here and the long hint is over 500, so the width alone tells that the
  // hint changed slice.
  EXPECT_LT(LargeurBulle(), ScaleDPI(200));
  ASSERT_TRUE(THintManager::Application().MinuterieMasquage().Echoir());
  EXPECT_FALSE(THintManager::Application().FenetreHint()->isVisible());
  // Hiding the hint must also stop the repeated asking, or the hint would come back under a mouse
  // that has not moved.
  EXPECT_FALSE(THintManager::Application().MinuterieReaffichage().Active());
  DefinirPPIEcran(0);
  QApplication::setActiveWindow(nullptr);
}

// A single value spans 360 degrees, so its slice starts and ends at the same angle, a case where
// an arc can easily come out empty.
TEST_F(PieGraph, UneSeuleValeurRemplitLeCercle) {
  Valeurs({42});
  const QImage image = Dessiner(Pie);
  const int32_t r = Pie.Radius();
  ASSERT_GT(r, 10);
  // Four points half a radius right, left, below and above the centre, one in each direction, so a
  // circle that is only partly filled fails.
  for (const QPoint& p : {QPoint(r / 2, 0), QPoint(-r / 2, 0), QPoint(0, r / 2), QPoint(0, -r / 2)})
    EXPECT_EQ(Pixel(image, Pie.Centre() + p), TColor(0x66CCFF)) << p.x() << "," << p.y();
}

TEST_F(PieGraph, ModeBeignet) {
  EXPECT_FALSE(Pie.DonutMode());
  Pie.SetDrawLabels(false);
  Pie.SetDrawValues(false);
  EXPECT_TRUE(Pie.DonutMode()) << "nothing to write round the pie";
  // Leaving donut mode turns labels, lines and values back on; with labels and values still off,
  // the pie would count as a donut again.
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
  // Each row gives the starting angle, the wheel movement and the angle expected; 120 is one
  // notch. The result stays within one turn: 0 less 6 gives 354, and 360 plus 6 gives 6.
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
  // The selection is emptied so that Left, too, is tried with nothing selected; it also takes the
  // first value.
  Pie.ClearSelection();
  QTest::keyClick(&Pie, Qt::Key_Left);
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(0));
  QTest::keyClick(&Pie, Qt::Key_Right);
  // Right goes to the previous value and wraps round, from index 0 to 2 among three values; Left
  // goes forward and wraps from 2 back to 0.
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(2));
  QTest::keyClick(&Pie, Qt::Key_Left);
  EXPECT_EQ(Pie.SelectedValue(), Pie.Values()->Items(0));
}

TEST_F(PieGraph, BullesDesIcones) {
  Valeurs({1, 2});
  Dessiner(Pie);
  // The icons have no slice behind them, so the middle of each rectangle is used to ask for its
  // hint.
  const auto centre = [](const TRect& R) { return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
  EXPECT_EQ(Pie.HintAuPoint(centre(Pie.PieIconRect())), u"Mode camembert");
  EXPECT_EQ(Pie.HintAuPoint(centre(Pie.DonutIconRect())), u"Mode beignet");
}

TEST_F(PieGraph, SansValeurNiTotalRienNestTrouve) {
  Valeurs({0, 0});
  Dessiner(Pie);
  // Five pixels off the centre is well inside the circle, so null here comes from the total of 0
  // and not from the position.
  EXPECT_EQ(Pie.ValueAtPoint(Pie.Centre().x() + 5, Pie.Centre().y() + 5), nullptr);
}

TEST_F(PieGraph, SansAntiCrenelageToutEstDessineEtLeBeignetGardeSaTaille) {
  Valeurs({1, 3});
  Pie.SetDonutMode(true);
  Dessiner(Pie);
  const int32_t rayonNormal = Pie.Radius();
  // Drawing without GDI+ takes another path; the radius measured just before is the least it may
  // give.
  Pie.SetSansGDIPlus(true);
  const QImage image = Dessiner(Pie);
  EXPECT_GE(Pie.Radius(), rayonNormal);
  // The largest slice still shows on its ring.
  TGraphValue* grande = Pie.Values()->Items(1);
  // At 0.85 of the radius the point falls on the ring and not in the hole. The background was
  // filled with the pie's colour, so any other colour there means the slice was drawn.
  const QPoint anneau = Pie.PointOnCircle(grande->ValPieInfo.ValMedianAngle, 0.85);
  EXPECT_NE(Pixel(image, anneau), Pie.Couleur());
}

TEST_F(PieGraph, DeuxClicsRapidesDonnentUnDoubleClic) {
  // The time between clicks comes from this clock, so the test decides it exactly and does not
  // depend on the machine's speed.
  THorlogeFactice horloge;
  Valeurs({1, 3});
  Dessiner(Pie);
  QStringList evenements;
  Pie.OnValueClick = [&](TQzPieGraph*, TGraphValue* AValeur, int32_t, int32_t) { evenements << u"clic "_s + AValeur->ValName; };
  Pie.OnValueDblClick = [&](TQzPieGraph*, TGraphValue* AValeur, int32_t, int32_t) {
    evenements << u"double "_s + AValeur->ValName;
  };
  const QPoint b = MilieuTranche(*Pie.Values()->Items(1));
  QTest::mouseClick(&Pie, Qt::LeftButton, {}, b);
  horloge.Avancer(100);
  QTest::mouseClick(&Pie, Qt::LeftButton, {}, b);
  // Too late for a double click: a click again.
  horloge.Avancer(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
  QTest::mouseClick(&Pie, Qt::LeftButton, {}, b);
  // The second click raises the double click instead of another click, and the third starts
  // afresh.
  EXPECT_EQ(evenements, (QStringList{u"clic B"_s, u"double B"_s, u"clic B"_s}));
}

TEST_F(PieGraph, LeCentreDuBeignetPasseParSonEvenement) {
  Valeurs({1, 3});
  Pie.SetDonutMode(true);
  // The centre of the donut shows the value under the mouse, so a hover is needed for there to be
  // any text or event.
  Pie.SetHover(Pie.Values()->Items(1));
  const TColor couleurTexte = 0x0000FF;
  Pie.Values()->Items(1)->ValColor = couleurTexte;
  // Looks for one pixel of exactly the text colour. The image passed in is drawn before the body
  // runs, so HoleRect belongs to that same drawing.
  const auto rougeAuCentre = [&](const QImage& AImage) {
    // The middle of the hole, away from the ring.
    const TRect& t = Pie.HoleRect();
    // A quarter is left out on each side, so the middle half of the hole is searched. The slice's
    // ring has the same colour as the text and would otherwise be found instead.
    const int32_t marge = t.Width() / 4;
    for (int32_t y = t.Top + marge; y < t.Bottom - marge; ++y)
      for (int32_t x = t.Left + marge; x < t.Right - marge; ++x)
        if (Pixel(AImage, QPoint(x, y)) == couleurTexte) return true;
    return false;
  };
  QString recu;
  Pie.OnValueDonut = [&](TQzPieGraph*, TGraphValue*, QString& AValeur, QString&) {
    // The handler receives the text already formatted, "3,0" for 3, and may replace it through the
    // reference.
    recu = AValeur;
    AValeur = u"888"_s;
    return true;
  };
  EXPECT_TRUE(rougeAuCentre(Dessiner(Pie)));
  EXPECT_EQ(recu, u"3,0"_s);
  // Returning false leaves the centre empty, even though the value is still hovered.
  Pie.OnValueDonut = [](TQzPieGraph*, TGraphValue*, QString&, QString&) { return false; };
  EXPECT_FALSE(rougeAuCentre(Dessiner(Pie)));
}

TEST_F(PieGraph, LesLibellesSeReplacentQuandLesValeursChangent) {
  // Many small slices whose labels push one another; the places found are kept for a hover only.
  const auto remplir = [](TQzPieGraph& APie, int32_t ADecalage) {
    APie.Values()->Clear();
    // The values run through 1 to 4: a shift of 0 starts 1, 2, 3, 4 and a shift of 1 starts 2, 3,
    // 4, 1. The names and the count stay the same while each slice's size changes.
    for (int32_t i = 0; i < 30; ++i) APie.Values()->AjouterValeur(u"Tranche %1"_s.arg(i), 1 + (i + ADecalage) % 4, 0x66CCFF);
  };
  remplir(Pie, 0);
  Dessiner(Pie);
  // A hover followed by a drawing is the case where the places are reused, so they are known to be
  // kept before the values change.
  Pie.SetHover(Pie.Values()->Items(3));
  Dessiner(Pie);
  remplir(Pie, 1);
  Dessiner(Pie);
  // The reference is a pie of the same size and values that has no earlier places to keep; the
  // labels of both must match to the pixel.
  TQzPieGraph neuf;
  neuf.resize(Pie.size());
  remplir(neuf, 1);
  neuf.SetHover(neuf.Values()->Items(3));
  Dessiner(neuf);
  for (int32_t i = 0; i < 30; ++i) {
    const TRect& a = Pie.Values()->Items(i)->ValRect;
    const TRect& b = neuf.Values()->Items(i)->ValRect;
    EXPECT_TRUE(a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom) << i;
  }
}

TEST_F(PieGraph, LesLibellesTournesSuiventLeMilieuDeLeurTranche) {
  // Two halves whose middles point up and down: turned, their labels run up and down. The label above the pie.
  const auto boiteTexte = [&] {
    // Drawn anew on each call, so the same lambda measures the label before and after the text
    // style changes.
    const QImage image = Dessiner(Pie);
    QRect boite;
    // Under the mode icons.
    for (int32_t y = std::max(Pie.PieIconRect().Bottom, Pie.DonutIconRect().Bottom) + 1; y < Pie.Centre().y(); ++y)
      for (int32_t x = 0; x < image.width(); ++x) {
        const QPoint p(x, y);
        const double d = std::hypot(x - Pie.Centre().x(), y - Pie.Centre().y());
        // Dark pixels beyond 1.05 times the radius belong to the label, not to the circle or its
        // outline. Each one widens the box, which starts empty, and stopping at the centre's
        // height leaves out the lower label.
        if (d > Pie.Radius() * 1.05 && qGray(image.pixel(p)) < 60) boite |= QRect(p, QSize(1, 1));
      }
    return boite;
  };
  // Equal values give two halves of 180 degrees, and white slices cannot be mistaken for dark
  // text.
  Pie.Values()->AjouterValeur(u"Alpha"_s, 1, clWhite);
  Pie.Values()->AjouterValeur(u"Beta"_s, 1, clWhite);
  const QRect aPlat = boiteTexte();
  ASSERT_FALSE(aPlat.isEmpty());
  EXPECT_GT(aPlat.width(), aPlat.height());
  Pie.TextStyle = TTextStylePie::tsAngular;
  const QRect tourne = boiteTexte();
  ASSERT_FALSE(tourne.isEmpty());
  EXPECT_GT(tourne.height(), tourne.width());
}

// ---- The legend

class PieLegende : public PieGraph {
 protected:
  PieLegende() { Pie.SetLegend(&Legende); }
  // The legend is a member of this class and is destroyed before the pie held by the base, so the
  // pie must let go of it first.
  ~PieLegende() override { Pie.SetLegend(nullptr); }
  QStringList Noms() {
    QStringList noms;
    // Bold rows, the headings, are marked with a star so that one list of strings checks both the
    // order and the kind of the rows.
    for (const TQzPieLegend::TLigneLegende& l : Legende.Lignes()) noms << (l.Gras ? u"*"_s : QString()) + l.Nom;
    return noms;
  }
  TQzPieLegend Legende;
};

TEST_F(PieLegende, ValeursNullesSousLeurTitre) {
  Valeurs({10, 0, NaNPie});
  EXPECT_EQ(Legende.NullValuesLegend, u"Valeurs nulles");
  // Both 0 and NaN count as null values and move below the heading, in their original order.
  EXPECT_EQ(Noms(), (QStringList{u"A"_s, u"*Valeurs nulles"_s, u"B"_s, u"C"_s}));
  EXPECT_TRUE(Legende.AvecTotal());
  // The total stays 10: the NaN is left out, or the sum would be NaN as well.
  EXPECT_EQ(Legende.TexteValeur(Pie.Total(), nullptr), u"10");
  // Null values then keep their place and the heading goes. The rows are read again without a call
  // to Actualiser.
  Legende.KeepNullValuesPosition = true;
  EXPECT_EQ(Noms(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

// A row's hint, the pie's hint of its slice, shows in the application's hint window too.
TEST_F(PieLegende, LaBulleDUneLignePasseParLaFenetreDesBulles) {
  Valeurs({10, 20});
  Legende.Actualiser();
  Legende.show();
  Dessiner(Pie);
  Dessiner(Legende);
  QApplication::setActiveWindow(&Legende);
  THintManager::Application().CacherHint();
  // Down the middle of the legend until a row answers.
  bool montree = false;
  // The test does not know where the rows lie, so it asks at each height until one shows a hint; a
  // legend that shows none fails on the check below.
  for (int32_t y = 0; y < Legende.height() && !montree; ++y) {
    const QPoint point(Legende.width() / 2, y);
    QHelpEvent demande(QEvent::ToolTip, point, Legende.mapToGlobal(point));
    QApplication::sendEvent(&Legende, &demande);
    montree = THintManager::Application().FenetreHint() && THintManager::Application().FenetreHint()->isVisible();
  }
  EXPECT_TRUE(montree);
  EXPECT_FALSE(QToolTip::isVisible());
  THintManager::Application().CacherHint();
  QApplication::setActiveWindow(nullptr);
}

// A row's hint is laid out at most 400 pixels wide; 1.5 s later the row under the resting mouse is asked again,
// and a second after it showed the hint goes.
TEST_F(PieLegende, LaBulleDUneLigneTientEn400PixelsSuitLaSourisEtSEnVaApresUneSeconde) {
  MinuteriesManuellesPie manuelles;
  Pie.Values()->AjouterValeur(NomLongPie, 40, 0x66CCFF);
  Pie.Values()->AjouterValeur(u"B"_s, 30, 0x3366FF);
  Legende.Actualiser();
  Legende.show();
  Dessiner(Pie);
  Dessiner(Legende);
  QApplication::setActiveWindow(&Legende);
  // Down the legend: the long row's hint first, then the short one's.
  std::optional<QPoint> ligneLongue, ligneCourte;
  for (int32_t y = 0; y < Legende.height() && !ligneCourte; ++y) {
    const QPoint point(8, y);
    // Hidden before each point, so a visible window after the event was shown for this point and
    // not for the one before.
    THintManager::Application().CacherHint();
    QHelpEvent demande(QEvent::ToolTip, point, Legende.mapToGlobal(point));
    QApplication::sendEvent(&Legende, &demande);
    if (!THintManager::Application().FenetreHint() || !THintManager::Application().FenetreHint()->isVisible()) continue;
    // The long row was added first, so the first point that answers is on it. Its other points
    // also answer but are wider than 200, and the search goes on until the short row.
    if (!ligneLongue)
      ligneLongue = point;
    else if (LargeurBulle() < 200)
      ligneCourte = point;
  }
  ASSERT_TRUE(ligneLongue && ligneCourte);
  // The search leaves the short hint on show; it is hidden so that the width measured next is that
  // of the long row.
  THintManager::Application().CacherHint();
  QCursor::setPos(Legende.mapToGlobal(*ligneLongue));
  QHelpEvent demande(QEvent::ToolTip, *ligneLongue, Legende.mapToGlobal(*ligneLongue));
  QApplication::sendEvent(&Legende, &demande);
  ASSERT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  EXPECT_LE(LargeurBulle(), 400 + 2 * ScaleDPI(3));
  EXPECT_GT(LargeurBulle(), 300);
  EXPECT_EQ(THintManager::Application().MinuterieReaffichage().Delai(), 1500);
  EXPECT_EQ(THintManager::Application().MinuterieMasquage().Delai(), 1000);
  QCursor::setPos(Legende.mapToGlobal(*ligneCourte));
  ASSERT_TRUE(THintManager::Application().MinuterieReaffichage().Echoir());
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  // Under 200 where the long hint was over 300: the second asking followed the cursor to the other
  // row.
  EXPECT_LT(LargeurBulle(), 200);
  ASSERT_TRUE(THintManager::Application().MinuterieMasquage().Echoir());
  EXPECT_FALSE(THintManager::Application().FenetreHint()->isVisible());
  QApplication::setActiveWindow(nullptr);
}

TEST_F(PieLegende, FormatsDesValeursEtPourcentages) {
  EXPECT_EQ(TQzPieLegend::TextePourcentage(25), u"25%");
  // A percentage that is not whole is written with two decimals, so 12.5 becomes "12,50%", while
  // 25 has none.
  EXPECT_EQ(TQzPieLegend::TextePourcentage(12.5), u"12,50%");
  EXPECT_EQ(Legende.TexteValeur(7, nullptr), u"7");
  EXPECT_EQ(Legende.TexteValeur(7.25, nullptr), u"7,25");
}

TEST_F(PieLegende, ColonnesEtTaille) {
  Valeurs({1, 3});
  // Without the value column there is no place for a total, so the legend has none.
  Legende.SetColumns(TColonnesLegende{TColonneLegende::colPercent});
  EXPECT_FALSE(Legende.AvecTotal());
  Legende.SetColumns(TColonnesLegende{TColonneLegende::colVal, TColonneLegende::colPercent});
  Legende.Alignement = TAlign::alTop;
  // 123 is a width the content would not give, so finding it unchanged shows that the legend left
  // its width alone.
  Legende.resize(123, 10);
  Legende.Actualiser();
  EXPECT_EQ(Legende.width(), 123) << "a legend at the top follows only its height";
  EXPECT_GT(Legende.height(), 10);
  // With no alignment the legend takes both its width and its height from its content, so the 123
  // goes.
  Legende.Alignement = TAlign::alNone;
  Legende.Actualiser();
  EXPECT_NE(Legende.width(), 123);
}

TEST_F(PieLegende, LeTotalTientDansSaColonne) {
  // Values of one digit, a total of two: the total is written whole.
  Valeurs({8, 6});
  Legende.Actualiser();
  const QImage image = Dessiner(Legende);
  QFont gras = Legende.Police().VersQFont();
  gras.setBold(true);
  const QFontMetrics mesures(gras);
  const int32_t hauteurLigne = QFontMetrics(Legende.Police().VersQFont()).height();
  // The bottom of the measured content, less a scaled margin of 2; the total's row is the line
  // height just above it.
  const int32_t bas = Legende.Sizes().height() - Legende.ScaleDPI(2);
  // The dark columns right of the word "Total", on the total's row.
  const int32_t debut = hauteurLigne + Legende.ScaleDPI(4) + mesures.horizontalAdvance(u"Total"_s) + 2;
  int32_t gauche = -1, droite = -1;
  for (int32_t x = debut; x < image.width(); ++x)
    for (int32_t y = std::max(0, bas - hauteurLigne); y < std::min(bas, image.height()); ++y)
      if (qGray(image.pixel(x, y)) < 100) {
        // Columns are read from left to right, so the first dark one sets the left side and the
        // last one seen sets the right.
        if (gauche < 0) gauche = x;
        droite = x;
      }
  ASSERT_GE(gauche, 0);
  // Font widths include blank space around the digits, hence the allowance of half a "1". A total
  // cut to one digit stays too narrow: with digits of width w, about 1.5 w is asked for.
  EXPECT_GE(droite - gauche + 1, mesures.horizontalAdvance(u"14"_s) - mesures.horizontalAdvance(u"1"_s) / 2);
}

// Assign takes the source pie's look and values, not its donut mode, title size, legend or events; a source of
// another class is refused.
TEST_F(PieGraph, AssignPrendLAspectEtLesValeursDUnAutreCamembert) {
  Valeurs({10, 30});
  Pie.SetCaption(u"Répartition"_s);
  Pie.SetCouleur(0x102030);
  Pie.ShowHint = false;
  Pie.TitleBkgColor = 0x010203;
  Pie.TitleTxtColor = 0x040506;
  Pie.OthersColor = 0x070809;
  Pie.SelectedColor = 0x0A0B0C;
  Pie.RegroupAngleLessThan = 5;
  Pie.Orientation = TOrientationPie::ClockWise;
  Pie.OutlineColor = clNone;
  Pie.SetDrawValues(false);
  Pie.ContrastedText = true;
  Pie.TextStyle = TTextStylePie::tsAngular;
  // Read back from the copy as 270: the angle is brought into one turn.
  Pie.SetStartAtAngle(-90);
  Pie.ValuesSpacePerCent = 25;
  Pie.TitleFontSize = 14;
  // From here on the source is given what the copy must not take: donut mode, the click event and
  // a legend.
  Pie.SetDonutMode(true);
  int clics = 0;
  Pie.OnValueClick = [&](TQzPieGraph*, TGraphValue*, int32_t, int32_t) { ++clics; };
  TQzPieLegend legende;
  Pie.SetLegend(&legende);

  TQzPieGraph copie;
  copie.Assign(&Pie);
  EXPECT_EQ(copie.Caption(), u"Répartition");
  EXPECT_EQ(copie.Couleur(), TColor(0x102030));
  EXPECT_EQ(copie.geometry(), Pie.geometry());
  EXPECT_FALSE(copie.ShowHint);
  EXPECT_EQ(copie.TitleBkgColor, TColor(0x010203));
  EXPECT_EQ(copie.TitleTxtColor, TColor(0x040506));
  EXPECT_EQ(copie.OthersColor, TColor(0x070809));
  EXPECT_EQ(copie.SelectedColor, TColor(0x0A0B0C));
  EXPECT_EQ(copie.RegroupAngleLessThan, 5);
  EXPECT_EQ(copie.Orientation, TOrientationPie::ClockWise);
  EXPECT_EQ(copie.OutlineColor, TColor(0x102030)) << "no outline colour: the source's colour";
  EXPECT_TRUE(copie.DrawLabels());
  EXPECT_FALSE(copie.DrawValues());
  EXPECT_TRUE(copie.ContrastedText);
  EXPECT_EQ(copie.TextStyle, TTextStylePie::tsAngular);
  EXPECT_EQ(copie.StartAtAngle(), 270);
  EXPECT_EQ(copie.ValuesSpacePerCent, 25);
  ASSERT_EQ(copie.Values()->Count(), 2);
  EXPECT_NE(copie.Values()->Items(0), Pie.Values()->Items(0)) << "values copied, not shared";
  EXPECT_EQ(copie.Values()->Items(1)->ValName, u"B");
  EXPECT_EQ(copie.Total(), 40);
  // 30 of 40; the copy has its percentages without having been drawn.
  EXPECT_DOUBLE_EQ(copie.Values()->Items(1)->ValPerCent, 75);
  // Not taken.
  EXPECT_FALSE(copie.DonutMode());
  EXPECT_EQ(copie.TitleFontSize, 8);
  EXPECT_EQ(copie.Legend(), nullptr);
  // Selecting in the copy would raise the event if the handler had been taken; the counter of the
  // source must stay at 0.
  copie.SelectValue(copie.Values()->Items(0), true);
  EXPECT_EQ(clics, 0);

  TQzPieLegend autre;
  EXPECT_THROW(copie.Assign(&autre), EInvalidCast);
  EXPECT_THROW(copie.Assign(nullptr), EInvalidCast);
  // The legend is local to the test and dies before the fixture's pie, so the pie is detached from
  // it here.
  Pie.SetLegend(nullptr);
}

// The legend's edges: lines in their colour along the chosen sides of the measured content.
TEST_F(PieLegende, LesBordsSuiventLeContenuMesure) {
  Valeurs({10, 30});
  Legende.Alignement = TAlign::alClient;  // sized by its parent, not by its content
  Legende.resize(400, 300);
  Legende.Actualiser();
  const QImage sans = Dessiner(Legende);
  const QSize contenu = Legende.Sizes();
  // The content must be smaller than the legend on both sides, or the points beyond it and on its
  // far edges would prove nothing.
  ASSERT_TRUE(contenu.width() > 10 && contenu.width() < 390 && contenu.height() < 290);
  const TColor rouge = 0x0000FF;
  // Red is absent before any edge is set, so finding it later can only come from the edge lines.
  EXPECT_NE(Pixel(sans, QPoint(0, contenu.height() / 2)), rouge);
  EXPECT_EQ(Legende.EdgeClr(), clBlack);
  EXPECT_TRUE(Legende.Edges().EstVide());
  Legende.SetEdgeClr(rouge);
  Legende.SetEdges(TBevelEdges{TBevelEdge::beLeft, TBevelEdge::beBottom});
  const QImage avec = Dessiner(Legende);
  EXPECT_EQ(Pixel(avec, QPoint(0, contenu.height() / 2)), rouge);
  // The lines lie inside the content, on its last row of pixels, rather than just below it.
  EXPECT_EQ(Pixel(avec, QPoint(contenu.width() / 2, contenu.height() - 1)), rouge);
  // No line on the other sides, nor beyond the content.
  EXPECT_NE(Pixel(avec, QPoint(contenu.width() / 2, 0)), rouge);
  EXPECT_NE(Pixel(avec, QPoint(contenu.width() - 1, contenu.height() / 2)), rouge);
  // Five pixels under the content on the left side: the line stops with the content and does not
  // run down the whole control.
  EXPECT_NE(Pixel(avec, QPoint(0, contenu.height() + 5)), rouge);
  Legende.SetEdges(TBevelEdges{TBevelEdge::beTop, TBevelEdge::beRight});
  const QImage autres = Dessiner(Legende);
  EXPECT_EQ(Pixel(autres, QPoint(contenu.width() / 2, 0)), rouge);
  EXPECT_EQ(Pixel(autres, QPoint(contenu.width() - 1, contenu.height() / 2)), rouge);
  // SetEdges replaces the earlier set, so the left line is gone and not added to the new ones.
  EXPECT_NE(Pixel(autres, QPoint(0, contenu.height() / 2)), rouge);
}

// Assign takes another legend's caption, colour, edges, pie and columns; the source pie keeps its own legend.
TEST_F(PieLegende, AssignPrendLesReglagesDUneAutreLegende) {
  Valeurs({10, 30});
  Legende.Caption = u"Légende"_s;
  Legende.SetCouleur(0x203040);
  Legende.SetEdges(TBevelEdges{TBevelEdge::beTop});
  Legende.SetEdgeClr(0x00FF00);
  Legende.SetColumns(TColonnesLegende{TColonneLegende::colPercent});
  {
    // The copy lives in its own block so that the last check also covers its destruction: the pie
    // must still hold the first legend after the copy is gone.
    TQzPieLegend copie;
    copie.Assign(&Legende);
    EXPECT_EQ(copie.Caption, u"Légende");
    EXPECT_EQ(copie.Couleur(), TColor(0x203040));
    EXPECT_EQ(copie.Edges(), TBevelEdges{TBevelEdge::beTop});
    EXPECT_EQ(copie.EdgeClr(), TColor(0x00FF00));
    // The copy reads the same pie without becoming its legend.
    EXPECT_EQ(copie.PieGraph(), &Pie);
    EXPECT_FALSE(copie.AvecTotal()) << "the columns: percentages only";
    EXPECT_EQ(copie.Lignes().size(), 2u);
    EXPECT_THROW(copie.Assign(&Pie), EInvalidCast);
  }
  EXPECT_EQ(Pie.Legend(), &Legende);
}

// A pie without hints shows none, and its legend follows it.
TEST_F(PieLegende, SansBullesNiLeCamembertNiSaLegendeNEnMontrent) {
  Valeurs({15, 20, 25, 30});
  Pie.ShowHint = false;
  // The legend takes the pie's ShowHint when it is brought up to date, so this call must follow
  // the change.
  Legende.Actualiser();
  EXPECT_FALSE(Legende.ShowHint);
  Pie.show();
  Dessiner(Pie);
  QApplication::setActiveWindow(&Pie);
  THintManager::Application().CacherHint();
  const QPoint dansB = MilieuTranche(*Pie.Values()->Items(1));
  QHelpEvent demande(QEvent::ToolTip, dansB, Pie.mapToGlobal(dansB));
  QApplication::sendEvent(&Pie, &demande);
  // Either state is right: the hint window may not exist yet when this test runs alone, or may
  // exist but stay hidden after other tests.
  EXPECT_TRUE(!THintManager::Application().FenetreHint() || !THintManager::Application().FenetreHint()->isVisible());
  QApplication::setActiveWindow(nullptr);
}

}  // namespace TestQzPieGraphNs
