// The chart as the user handles it: bar widths with Ctrl and the wheel, Ctrl+0 and Ctrl+R, the arrow keys over the
// abscissae and the scrolling they cause, the double click timed by the installed clock, the crosshair outside the
// double-click box, the value hints and the scroll bar, driven by events on a chart shown offscreen.

#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/QzGraphiques.h"
#include "support/HorlogeFactice.h"
#include "Plateforme/Format.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QToolTip>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace TestQzGraphiquesNs {

class Graphique : public ::testing::Test {
 protected:
  Graphique() {
    Graphe.resize(400, 300);
    Graphe.GraphStrings()->SetAbsString(QString());
    Graphe.GraphStrings()->SetOrdString(QString());
  }
  // N bars valued 1..N, named V1..VN.
  TSerie* Barres(int32_t N, const QString& ANomSerie = u"Ventes"_s) {
    TSerie* serie = Graphe.AddSerie(ANomSerie, 0x66CCFF, GenreSerieBarres);
    for (int32_t i = 1; i <= N; ++i) serie->AjouterValeur(u"V%1"_s.arg(i), i);
    return serie;
  }
  // Shown and drawn in its own back image, as on the screen.
  void Afficher() {
    Graphe.show();
    Redessiner();
  }
  // Painted as the screen paints it: the back image, then what lies over it.
  void Redessiner() { Graphe.grab(); }
  static QPoint Centre(const TGraphValue* AValeur) {
    const TRect r = AValeur->ValRectMin();
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Molette(int32_t ADelta, Qt::KeyboardModifiers AModificateurs) {
    QWheelEvent molette(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, ADelta), Qt::NoButton, AModificateurs,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Graphe, &molette);
  }
  void Deplacer(const QPoint& APoint, Qt::MouseButtons ABoutons) {
    QMouseEvent mouvement(QEvent::MouseMove, APoint, Graphe.mapToGlobal(APoint), Qt::NoButton, ABoutons,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&Graphe, &mouvement);
  }
  TQzGraphique Graphe;
};

TEST_F(Graphique, CtrlMoletteElargitLesBarresEtCtrlZeroLesRend) {
  Barres(3);
  Graphe.GraphBarSizes()->SetMinMaxSize(20, 100);
  for (int i = 0; i < 3; ++i) Molette(120, Qt::ControlModifier);
  EXPECT_EQ(Graphe.GraphBarSizes()->MinSize(), 23);
  EXPECT_EQ(Graphe.GraphBarSizes()->MaxSize(), 23);
  QTest::keyClick(&Graphe, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Graphe.GraphBarSizes()->MinSize(), 20);
  EXPECT_EQ(Graphe.GraphBarSizes()->MaxSize(), 100);
  // Down never goes under one pixel.
  Graphe.GraphBarSizes()->SetMinMaxSize(1, 1);
  Molette(-120, Qt::ControlModifier);
  EXPECT_EQ(Graphe.GraphBarSizes()->MinSize(), 1);
}

TEST_F(Graphique, CtrlRBasculeLesBarresEmpileesSeulementEnOrdonneesAutomatiques) {
  Barres(3);
  Graphe.GraphAxisOptions()->SetAutoOrds(false);
  QTest::keyClick(&Graphe, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(Graphe.GraphDrawOptions()->DrawBarStyle(), TDrawBarStyle::bsHistogram);
  Graphe.GraphAxisOptions()->SetAutoOrds(true);
  QTest::keyClick(&Graphe, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(Graphe.GraphDrawOptions()->DrawBarStyle(), TDrawBarStyle::bsRepartition);
  QTest::keyClick(&Graphe, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(Graphe.GraphDrawOptions()->DrawBarStyle(), TDrawBarStyle::bsHistogram);
}

TEST_F(Graphique, LaBarreDeDefilementSeulementQuandToutNeTientPas) {
  Barres(3);
  Afficher();
  EXPECT_FALSE(Graphe.ScrollBarShown());
  const int32_t basSansBarre = Graphe.GraphRect().Bottom;
  Graphe.Series().Clear();
  Barres(40);
  Graphe.GraphBarSizes()->SetMinMaxSize(30, 30);
  Redessiner();
  ASSERT_TRUE(Graphe.ScrollBarShown());
  EXPECT_LT(Graphe.LastAbs() + 1, Graphe.AbsCount());
  // The graph leaves the bar its height; the bar spans the visible columns.
  EXPECT_EQ(Graphe.GraphRect().Bottom, basSansBarre - Graphe.ScrollBarHeight());
  EXPECT_EQ(Graphe.ScrollBar()->maximum(), 39);
  EXPECT_EQ(Graphe.ScrollBar()->PageSize(), Graphe.VisibleAbsCount());
  // Back to a few bars: the bar goes.
  Graphe.Series().Clear();
  Barres(3);
  Graphe.GraphBarSizes()->SetMinMaxSize(0, 0);
  Redessiner();
  EXPECT_FALSE(Graphe.ScrollBarShown());
}

TEST_F(Graphique, FlechesSelectionnentLesAbscissesEtFontDefiler) {
  Barres(40);
  Graphe.GraphBarSizes()->SetMinMaxSize(30, 30);
  Afficher();
  ASSERT_TRUE(Graphe.ScrollBarShown());
  int32_t signalee = -1;
  Graphe.OnAbsSelectionEvent = [&](TQzGraphique*, int32_t AAbs) { signalee = AAbs; };
  QTest::keyClick(&Graphe, Qt::Key_Left);
  EXPECT_EQ(Graphe.SelectedAbs(), 0);
  QTest::keyClick(&Graphe, Qt::Key_Right);
  EXPECT_EQ(Graphe.SelectedAbs(), 1);
  // The event comes after the key's handling.
  EXPECT_EQ(signalee, -1);
  QCoreApplication::processEvents();
  EXPECT_EQ(signalee, 1);
  const int32_t derniere = Graphe.LastAbs();
  while (Graphe.SelectedAbs() < derniere + 1) QTest::keyClick(&Graphe, Qt::Key_Right);
  EXPECT_EQ(Graphe.FirstAbs(), 0);
  QTest::keyClick(&Graphe, Qt::Key_Right);
  EXPECT_EQ(Graphe.FirstAbs(), 1);
  EXPECT_EQ(Graphe.LastAbs(), derniere + 1);
  EXPECT_EQ(Graphe.SelectedAbs(), derniere + 2);
  EXPECT_EQ(Graphe.ScrollBar()->Position(), 1);
  // Left back to the first shown column, then one more scrolls back.
  while (Graphe.SelectedAbs() > 2) QTest::keyClick(&Graphe, Qt::Key_Left);
  EXPECT_EQ(Graphe.FirstAbs(), 1);
  QTest::keyClick(&Graphe, Qt::Key_Left);
  EXPECT_EQ(Graphe.FirstAbs(), 0);
  EXPECT_EQ(Graphe.SelectedAbs(), 1);
}

TEST_F(Graphique, UneSelectionEffaceeRepartDeLaPremiereAbscisse) {
  Barres(5);
  Afficher();
  ASSERT_TRUE(Graphe.SelectAbs(3));
  Graphe.ClearAbsSelection();
  EXPECT_EQ(Graphe.SelectedAbs(), -1);
  QTest::keyClick(&Graphe, Qt::Key_Right);
  EXPECT_EQ(Graphe.SelectedAbs(), 1);
  // A column not shown is no selection.
  EXPECT_FALSE(Graphe.SelectAbs(9));
  EXPECT_EQ(Graphe.SelectedAbs(), -1);
}

TEST_F(Graphique, DeuxClicsRapidesDonnentUnDoubleClicAuSecondRelachement) {
  THorlogeFactice horloge;
  TSerie* serie = Barres(3);
  Afficher();
  int32_t doubles = 0;
  TGraphValue* cliquee = nullptr;
  Graphe.OnValueDblClick = [&](TQzGraphique*, TSerie*, TGraphValue* AValeur, int32_t, int32_t) {
    ++doubles;
    cliquee = AValeur;
  };
  const QPoint p = Centre(serie->Items(1));
  QTest::mousePress(&Graphe, Qt::LeftButton, {}, p);
  QTest::mouseRelease(&Graphe, Qt::LeftButton, {}, p);
  EXPECT_EQ(doubles, 0);
  horloge.Avancer(100);
  QTest::mousePress(&Graphe, Qt::LeftButton, {}, p);
  EXPECT_EQ(doubles, 0);
  QTest::mouseRelease(&Graphe, Qt::LeftButton, {}, p);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(cliquee, serie->Items(1));
  // A click long after is a first click again.
  horloge.Avancer(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
  QTest::mousePress(&Graphe, Qt::LeftButton, {}, p);
  QTest::mouseRelease(&Graphe, Qt::LeftButton, {}, p);
  horloge.Avancer(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
  QTest::mousePress(&Graphe, Qt::LeftButton, {}, p);
  QTest::mouseRelease(&Graphe, Qt::LeftButton, {}, p);
  EXPECT_EQ(doubles, 1);
}

TEST_F(Graphique, LaCroixParaitHorsDeLaBoiteDuDoubleClic) {
  Barres(5);
  Afficher();
  QString recu;
  Graphe.OnTargetTextEvent = [&](TQzGraphique*, int32_t, int32_t, double, double, QString& ATexte) { recu = ATexte; };
  const TRect& g = Graphe.GraphRect();
  const QPoint depart((g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2);
  QTest::mousePress(&Graphe, Qt::LeftButton, {}, depart);
  const int32_t boite = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  Deplacer(depart + QPoint(boite - 1, 0), Qt::LeftButton);
  EXPECT_FALSE(Graphe.TargetShown());
  EXPECT_TRUE(recu.isEmpty());
  const QPoint loin = depart + QPoint(boite + 20, 10);
  Deplacer(loin, Qt::LeftButton);
  ASSERT_TRUE(Graphe.TargetShown());
  EXPECT_EQ(recu, Format(u"%.1f / %.1f"_s, {Graphe.XToAbs(loin.x()), Graphe.YToValue(loin.y())}));
  EXPECT_EQ(Graphe.TargetText(), recu);
  // The selection made by the press goes with the crosshair; the release removes the crosshair.
  EXPECT_EQ(Graphe.SelectedAbs(), -1);
  QTest::mouseRelease(&Graphe, Qt::LeftButton, {}, loin);
  EXPECT_FALSE(Graphe.TargetShown());
}

TEST_F(Graphique, LesBullesDesValeurs) {
  TSerie* serie = Barres(2);
  TSerie* memeNom = Graphe.AddSerie(u"Lundi"_s, 0x0000FF, GenreSerieBarres);
  memeNom->AjouterValeur(u"Lundi"_s, 12);
  memeNom->AjouterValeur(u"Mardi"_s, 7);
  Afficher();
  QString bulle;
  EXPECT_TRUE(Graphe.ValueHintAt(Centre(serie->Items(1)), bulle));
  EXPECT_EQ(bulle, u"Ventes\r\nV2\r\n2"_s);
  EXPECT_TRUE(Graphe.ValueHintAt(Centre(memeNom->Items(0)), bulle));
  EXPECT_EQ(bulle, u"Lundi\r\n12"_s);
  // The event may cancel it.
  Graphe.OnValueHint = [](TQzGraphique*, TSerie*, TGraphValue*, bool& AMontrer, QString&) { AMontrer = false; };
  EXPECT_FALSE(Graphe.ValueHintAt(Centre(serie->Items(0)), bulle));
  // Nothing under the title.
  Graphe.OnValueHint = nullptr;
  EXPECT_FALSE(Graphe.ValueHintAt(QPoint(2, 2), bulle));
}

// A value's hint shows in the application's hint window, not in the platform's tooltip; a hint asked where no value
// lies finds nothing to show.
TEST_F(Graphique, LaBulleDUneValeurPasseParLaFenetreDesBulles) {
  TSerie* serie = Barres(2);
  Afficher();
  QApplication::setActiveWindow(&Graphe);
  THintManager::Application().CacherHint();
  const QPoint centre = Centre(serie->Items(1));
  QHelpEvent demande(QEvent::ToolTip, centre, Graphe.mapToGlobal(centre));
  QApplication::sendEvent(&Graphe, &demande);
  EXPECT_FALSE(QToolTip::isVisible());
  ASSERT_NE(THintManager::Application().FenetreHint(), nullptr);
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  Graphe.OnValueHint = [](TQzGraphique*, TSerie*, TGraphValue*, bool& AMontrer, QString&) { AMontrer = false; };
  QHelpEvent annulee(QEvent::ToolTip, centre, Graphe.mapToGlobal(centre));
  QApplication::sendEvent(&Graphe, &annulee);
  EXPECT_FALSE(THintManager::Application().FenetreHint()->isVisible());
  THintManager::Application().CacherHint();
  QApplication::setActiveWindow(nullptr);
}

// A value's hint is laid out at most 400 pixels wide, is asked again 100 ms later where the mouse rests, and has
// no hide delay: it stays while the mouse is away from any other value.
TEST_F(Graphique, LaBulleDUneValeurTientEn400PixelsEtNeSEnVaPasDElleMeme) {
  TMinuterieFenetre::DefinirManuelles(true);
  TSerie* serie = Barres(2);
  Afficher();
  QApplication::setActiveWindow(&Graphe);
  Graphe.OnValueHint = [](TQzGraphique*, TSerie*, TGraphValue*, bool&, QString& AHint) {
    AHint = QStringLiteral(
        "Une valeur dont la bulle dit tant de choses qu'elle ne tient pas sur une ligne et se replie en plusieurs "
        "lignes de texte, mot après mot, sans dépasser la largeur que le graphique permet à ses bulles");
  };
  const QPoint centre = Centre(serie->Items(1));
  QCursor::setPos(Graphe.mapToGlobal(centre));
  QHelpEvent demande(QEvent::ToolTip, centre, Graphe.mapToGlobal(centre));
  QApplication::sendEvent(&Graphe, &demande);
  ASSERT_NE(THintManager::Application().FenetreHint(), nullptr);
  ASSERT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  EXPECT_LE(THintManager::Application().FenetreHint()->width(), 400 + 2 * ScaleDPI(3));
  EXPECT_GT(THintManager::Application().FenetreHint()->width(), 300);
  EXPECT_EQ(THintManager::Application().MinuterieReaffichage().Delai(), 100);
  EXPECT_FALSE(THintManager::Application().MinuterieMasquage().Active());
  // Asked again with the mouse resting on the same value, the hint stays as it is.
  ASSERT_TRUE(THintManager::Application().MinuterieReaffichage().Echoir());
  EXPECT_TRUE(THintManager::Application().FenetreHint()->isVisible());
  EXPECT_TRUE(THintManager::Application().MinuterieReaffichage().Active());
  THintManager::Application().CacherHint();
  TMinuterieFenetre::DefinirManuelles(false);
  QApplication::setActiveWindow(nullptr);
}

TEST_F(Graphique, LeSurvolEncadreLaSerieSaufSiDesactive) {
  TSerie* serie = Barres(3);
  Afficher();
  Deplacer(Centre(serie->Items(0)), Qt::NoButton);
  EXPECT_EQ(Graphe.HighlightedSerie(), serie);
  Deplacer(QPoint(2, 2), Qt::NoButton);
  EXPECT_EQ(Graphe.HighlightedSerie(), nullptr);
  Graphe.FHighlightSeries = false;
  Deplacer(Centre(serie->Items(0)), Qt::NoButton);
  EXPECT_EQ(Graphe.HighlightedSerie(), nullptr);
}

TEST_F(Graphique, UnClicSurUneValeurAppelleSonEvenement) {
  TSerie* serie = Barres(3);
  Afficher();
  TGraphValue* gauche = nullptr;
  TGraphValue* droit = nullptr;
  Graphe.OnValueLClick = [&](TQzGraphique*, TSerie*, TGraphValue* AValeur, int32_t, int32_t) { gauche = AValeur; };
  Graphe.OnValueRClick = [&](TQzGraphique*, TSerie*, TGraphValue* AValeur, int32_t, int32_t) { droit = AValeur; };
  QTest::mouseClick(&Graphe, Qt::LeftButton, {}, Centre(serie->Items(2)));
  EXPECT_EQ(gauche, serie->Items(2));
  QTest::mouseClick(&Graphe, Qt::RightButton, {}, Centre(serie->Items(0)));
  EXPECT_EQ(droit, serie->Items(0));
  // An empty chart finds nothing.
  Graphe.Series().Clear();
  Redessiner();
  gauche = nullptr;
  EXPECT_FALSE(Graphe.ValueClick(200, 150, Graphe.OnValueLClick));
  EXPECT_EQ(gauche, nullptr);
}

}  // namespace TestQzGraphiquesNs
