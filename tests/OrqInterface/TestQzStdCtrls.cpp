// Standard controls: the self-sizing button and its aligned group, the scroll bar's begin and end of scroll and
// its refusable change, the edit-looking panel.

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// Each test runs with the window timers in manual mode: a test ends a timer by calling Echoir() on
// it and does not wait for the delay to pass. The base fixture is set up first and torn down last,
// so the switch is made and undone while it is in place.
class QzStdCtrls : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    TMinuterieFenetre::DefinirManuelles(true);
  }
  void TearDown() override {
    // The mode is set through the class and not on one timer, so leaving it on would carry over to
    // the tests that run after this fixture.
    TMinuterieFenetre::DefinirManuelles(false);
    FixtureDessin::TearDown();
  }
  // A form on the offscreen screen of that resolution.
  static std::unique_ptr<QWidget> Fiche(int APPI) {
    // The screen is set before the geometry, and the geometry is taken from that same screen's
    // origin plus 10 pixels, so the form lies on the screen whose resolution is tested. A screen
    // of that resolution must exist, since its pointer is dereferenced here.
    auto fiche = std::make_unique<QWidget>();
    fiche->setScreen(EcranDe(APPI));
    fiche->setGeometry(QRect(EcranDe(APPI)->geometry().topLeft() + QPoint(10, 10), QSize(600, 300)));
    return fiche;
  }
};

// The smallest size is 69 by 22 at 96 PPI. At 144 PPI the factor is 1.5, which gives 33 for the
// height and 103.5 for the width, expected as 103. A caption too long for that width makes the
// button grow.
TEST_F(QzStdCtrls, LeBoutonPrendLaTailleDeSonLibelleSelonLaResolution) {
  for (const auto& [ppi, largeur, hauteur] : {std::tuple{96, 69, 22}, std::tuple{144, 103, 33}}) {
    SCOPED_TRACE(ppi);
    ASSERT_NE(EcranDe(ppi), nullptr);
    auto fiche = Fiche(ppi);
    auto* bouton = new TQzButton(fiche.get());
    bouton->SetCaption(QStringLiteral("OK"));
    EXPECT_EQ(bouton->size(), QSize(largeur, hauteur));
    const QString long_ = QStringLiteral("Enregistrer les modifications de la configuration");
    bouton->SetCaption(long_);
    const int32_t texte = TailleTexteSelonPPI(&bouton->Police(), long_, ppi).width();
    // The width is the text measured at the screen's resolution plus a margin of 15 on both sides.
    // The margin is scaled before it is doubled, so any rounding counts twice; scaling 30 at once
    // could differ by a pixel.
    EXPECT_EQ(bouton->width(), texte + 2 * ScaleSelonPPI(15, ppi));
    EXPECT_GT(bouton->width(), ScaleSelonPPI(69, ppi));
  }
}

TEST_F(QzStdCtrls, LeBoutonSuitLaResolutionDeSonEcran) {
  auto fiche = Fiche(96);
  auto* bouton = new TQzButton(fiche.get());
  bouton->SetCaption(QStringLiteral("OK"));
  fiche->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fiche.get()));
  // Moving the form is enough: the button is a child, is given no size here, and must take its new
  // size and font from the screen change. Going back to 96 PPI must restore 69 by 22 exactly, so
  // no rounding may build up from one change to the next.
  fiche->setScreen(EcranDe(144));
  EXPECT_EQ(bouton->size(), QSize(103, 33));
  EXPECT_EQ(bouton->font().pixelSize(), 16);
  fiche->setScreen(EcranDe(96));
  EXPECT_EQ(bouton->size(), QSize(69, 22));
}

TEST_F(QzStdCtrls, UnBoutonAligneADroiteGardeSonBordDroitEtPousseSonGroupe) {
  auto fiche = Fiche(96);
  std::vector<TQzButton*> boutons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new TQzButton(fiche.get());
    b->setGeometry(100 + i * 80, 10, 69, 22);
    boutons.push_back(b);
  }
  // A plain button of the same parent stays out of the group.
  auto* seul = new TQzButton(fiche.get());
  seul->setGeometry(20, 50, 69, 22);
  // Joining the group lines the buttons up on the rightmost one.
  for (TQzButton* b : boutons) b->SetGroupeAlignementIndex(1);
  // The last button keeps its place at x 260 and the others are stacked to its left with a gap of
  // 6: 260 - 6 - 69 = 185, then 185 - 6 - 69 = 110.
  EXPECT_EQ(boutons[0]->x(), 110);
  EXPECT_EQ(boutons[1]->x(), 185);
  // The edge is computed as x plus width because QRect::right() is one pixel less. It is taken
  // before the caption changes: the longer button must grow to the left and push the two others.
  const int droite = boutons[2]->x() + boutons[2]->width();
  boutons[2]->SetCaption(QStringLiteral("Libellé plus long"));
  EXPECT_GT(boutons[2]->width(), 69);
  EXPECT_EQ(boutons[2]->x() + boutons[2]->width(), droite);
  EXPECT_EQ(boutons[1]->x() + boutons[1]->width() + 6, boutons[2]->x());
  EXPECT_EQ(boutons[0]->x() + boutons[0]->width() + 6, boutons[1]->x());
  EXPECT_EQ(seul->pos(), QPoint(20, 50));

  // Leaving the group moves nothing.
  const QPoint avant = boutons[0]->pos();
  // An index of -1 takes the button out of the group. The two that remain do not close the gap it
  // leaves.
  boutons[1]->SetGroupeAlignementIndex(-1);
  EXPECT_EQ(boutons[0]->pos(), avant);

  // The alignment is shared by the group.
  boutons[0]->SetGroupeAlignement(TAlignment::taLeftJustify);
  EXPECT_EQ(boutons[2]->GroupeAlignement(), TAlignment::taLeftJustify);
  EXPECT_EQ(boutons[1]->GroupeAlignement(), TAlignment::taRightJustify);
}

TEST_F(QzStdCtrls, UnGroupeAligneAGaucheSuitSonPremierBouton) {
  auto fiche = Fiche(144);
  std::vector<TQzButton*> boutons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new TQzButton(fiche.get());
    // The alignment is set before the button joins, so the group is already left-aligned when its
    // first member enters and that member is the one that stays put.
    b->SetGroupeAlignement(TAlignment::taLeftJustify);
    b->setGeometry(10 + i * 120, 10, 103, 33);
    b->SetGroupeAlignementIndex(4);
    boutons.push_back(b);
  }
  boutons[0]->SetCaption(QStringLiteral("Un libellé bien plus long que les autres"));
  EXPECT_EQ(boutons[0]->x(), 10);
  // The gap of 6 at 96 PPI becomes 9 at 144 PPI (6 x 1.5). The followers' positions come from the
  // first button's new width, no longer from the 120 pixel spacing they were created with.
  EXPECT_EQ(boutons[1]->x(), boutons[0]->x() + boutons[0]->width() + 9);
  EXPECT_EQ(boutons[2]->x(), boutons[1]->x() + boutons[1]->width() + 9);
}

// Counts the events of one scroll bar. The handlers keep the address of this object, so it must
// not be moved or copied elsewhere while the bar can still raise events.
struct TCompteurs {
  int Debut = 0, Fin = 0, Change = 0, Defilement = 0;
  void Brancher(TQzScrollBar& ABarre) {
    ABarre.OnBeginScroll = [this](QObject*) { ++Debut; };
    ABarre.OnEndScroll = [this](QObject*) { ++Fin; };
    ABarre.OnChange = [this](QObject*) { ++Change; };
    ABarre.OnScroll = [this](QObject*, TScrollCode, int32_t&) { ++Defilement; };
  }
};

// Finds where to press to catch the handle. initFrom() copies just the general widget state, so
// the range, position and steps from which the style places the handle are filled in by hand; a
// field left out would give the rectangle of another position.
QPoint CentreCurseur(TQzScrollBar& ABarre) {
  QStyleOptionSlider option;
  option.initFrom(&ABarre);
  option.orientation = ABarre.orientation();
  option.minimum = ABarre.minimum();
  option.maximum = ABarre.maximum();
  option.sliderPosition = ABarre.sliderPosition();
  option.sliderValue = ABarre.value();
  option.pageStep = ABarre.pageStep();
  option.singleStep = ABarre.singleStep();
  return ABarre.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &ABarre).center();
}

// Sends a mouse event straight to the widget, without the window system. As Qt does, a move names
// no button of its own, and ABoutons is the state after the event: the left button for a press or
// a drag, none for a release.
void Souris(QWidget& AWidget, QEvent::Type AType, QPoint APoint, Qt::MouseButtons ABoutons) {
  QMouseEvent e(AType, APoint, AWidget.mapToGlobal(APoint), AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                ABoutons, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &e);
}

TEST_F(QzStdCtrls, GlisserLeCurseurDonneUnDebutEtUneFinDeDefilement) {
  auto fiche = Fiche(96);
  auto* barre = new TQzScrollBar(fiche.get());
  barre->setGeometry(10, 10, 300, 17);
  barre->setRange(0, 100);
  fiche->show();
  TCompteurs c;
  c.Brancher(*barre);
  const QPoint depart = CentreCurseur(*barre);
  Souris(*barre, QEvent::MouseButtonPress, depart, Qt::LeftButton);
  // Three moves in one drag must still give a single begin of scroll. The offsets are all measured
  // from the point of the press, so the handle ends 40 pixels to the right.
  for (int dx : {10, 20, 40}) Souris(*barre, QEvent::MouseMove, depart + QPoint(dx, 0), Qt::LeftButton);
  EXPECT_TRUE(barre->EnDefilement());
  Souris(*barre, QEvent::MouseButtonRelease, depart + QPoint(40, 0), Qt::NoButton);
  EXPECT_EQ(c.Debut, 1);
  EXPECT_EQ(c.Fin, 1);
  EXPECT_GT(barre->value(), 0);
  EXPECT_FALSE(barre->EnDefilement());
}

TEST_F(QzStdCtrls, UneFlecheTenueFinitAuCodeDeFinOuAprèsLaDerniereRepetition) {
  auto fiche = Fiche(96);
  auto* barre = new TQzScrollBar(fiche.get());
  barre->setRange(0, 100);
  barre->setValue(50);
  TCompteurs c;
  c.Brancher(*barre);
  // Keys repeating, then released: the end-of-scroll code ends it.
  QTest::keyPress(barre, Qt::Key_Right);
  for (int i = 0; i < 3; ++i) {
    // The last argument marks the event as an auto-repeat, as when a key is held. No release comes
    // between the repeats, so the scroll stays open.
    QKeyEvent repetition(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(barre, &repetition);
  }
  EXPECT_EQ(c.Debut, 1);
  EXPECT_EQ(c.Fin, 0);
  // The timer is already armed while the key is held, as a fallback in case no end code comes. The
  // release must both end the scroll and stop the timer, or the end would be raised twice.
  EXPECT_TRUE(barre->MinuterieFinDefilement().Active());
  EXPECT_EQ(barre->MinuterieFinDefilement().Delai(), TQzScrollBar::DelaiFinDefilementMs);
  QTest::keyRelease(barre, Qt::Key_Right);
  EXPECT_EQ(c.Fin, 1);
  EXPECT_FALSE(barre->MinuterieFinDefilement().Active());
  // One press and three repeats make four steps of 1. The absolute value leaves open which way the
  // right arrow moves the value.
  EXPECT_EQ(std::abs(barre->value() - 50), 4);

  // Repeats without an end code: the timer ends it, once.
  int32_t position = 0;
  // The scroll codes are sent directly and no end code follows, so the timer alone can close the
  // scroll. Three codes open one scroll, which brings the begins to 2.
  for (int i = 0; i < 3; ++i) barre->Defiler(TScrollCode::scLineDown, position);
  EXPECT_EQ(c.Debut, 2);
  // Echoir() answers true when it ends a waiting scroll. The second call finds the timer idle,
  // answers false and raises no second end.
  EXPECT_TRUE(barre->MinuterieFinDefilement().Echoir());
  EXPECT_EQ(c.Fin, 2);
  EXPECT_FALSE(barre->MinuterieFinDefilement().Echoir());
  EXPECT_EQ(c.Fin, 2);
}

TEST_F(QzStdCtrls, LaBarreRefuseUnChangementEtSePlaceSansEvenement) {
  TQzScrollBar barre;
  barre.setRange(0, 100);
  TCompteurs c;
  c.Brancher(barre);
  bool accepter = false;
  int avant = 0;
  // The handler is asked before the change and its answer decides: a refusal keeps OnChange
  // silent, while an accepted change raises it once.
  barre.OnBeforeChange = [&](QObject*, bool& AAccept) {
    ++avant;
    AAccept = accepter;
  };
  barre.SetPosition(10);
  EXPECT_EQ(avant, 1);
  EXPECT_EQ(c.Change, 0);
  accepter = true;
  barre.SetPosition(20);
  EXPECT_EQ(c.Change, 1);

  barre.SetPositionSansEvenement(30);
  EXPECT_EQ(barre.Position(), 30);
  EXPECT_EQ(c.Change, 1);
  EXPECT_EQ(c.Defilement, 0);
  // The silent placement must leave the handlers connected: an implementation that detached them
  // for the duration and forgot to put them back would pass the counts above and fail here.
  EXPECT_TRUE(barre.OnChange);
  EXPECT_TRUE(barre.OnScroll);
}

TEST_F(QzStdCtrls, SetParamsEtPageSansPlaceLaisseUnePageNulle) {
  TQzScrollBar barre;
  barre.SetParamsEtPage(0, 100, 10, 20);
  EXPECT_EQ(barre.PageSize(), 20);
  EXPECT_EQ(barre.Position(), 10);
  // A page of 20 does not fit a range of 0 to 5, so the page becomes 0 while the range and the
  // position 2 are kept. With 0 to 100 the same page fits and is stored.
  barre.SetParamsEtPage(0, 5, 2, 20);
  EXPECT_EQ(barre.PageSize(), 0);
  EXPECT_EQ(barre.maximum(), 5);
  EXPECT_EQ(barre.Position(), 2);
}

TEST_F(QzStdCtrls, LePanneauEditionGardeLaHauteurDUnChampEtGriseSonTexte) {
  for (int ppi : {96, 144}) {
    auto fiche = Fiche(ppi);
    auto* panneau = new TQzPanelEdit(fiche.get());
    // The requested height of 60 is not kept: the panel holds the height of an input field, 20 at
    // 96 PPI and 30 at 144 PPI. The width stays free.
    panneau->resize(200, 60);
    EXPECT_EQ(panneau->height(), ScaleSelonPPI(20, ppi));
  }
  auto fiche = Fiche(96);
  auto* panneau = new TQzPanelEdit(fiche.get());
  panneau->resize(120, 20);
  panneau->SetCaption(QStringLiteral("Valeur"));
  // The text area leaves 3 pixels on both sides of the 120 wide panel, hence 3 and 117, and is
  // centred in the height of 20.
  const TRect r = panneau->RectangleEdition(0);
  EXPECT_EQ(r.Left, 3);
  EXPECT_EQ(r.Right, 117);
  EXPECT_EQ(r.Top, (20 - r.Height()) / 2);
  EXPECT_GT(r.Height(), 8);

  panneau->setEnabled(false);
  // The capture canvas records what is drawn, so the colours are checked from the traces and not
  // from pixels. The background is recognised by its rectangle, the 120 by 20 panel less a border
  // of one pixel.
  TCanvasCapture capture;
  panneau->Dessiner(capture);
  bool texteGrise = false, fondLecture = false;
  for (const TTraceCanevas& t : capture.Traces()) {
    if (t.Genre == TGenreTrace::gtTexte && t.Texte == QStringLiteral("Valeur"))
      texteGrise = t.Couleur == CouleurTexte(false);
    if (t.Genre == TGenreTrace::gtRemplissage && t.Rect == TRect{1, 1, 119, 19})
      fondLecture = t.Couleur == CouleurFondSaisie(true);
  }
  EXPECT_TRUE(texteGrise);
  EXPECT_TRUE(fondLecture);
  EXPECT_NE(dynamic_cast<IControleFacadeEdition*>(panneau), nullptr);
}

// A tab of the caption reaches the next stop, eight average characters further, instead of being drawn as such.
TEST_F(QzStdCtrls, LePanneauEditionEtendLesTabulationsDeSonLibelle) {
  auto fiche = Fiche(96);
  auto* panneau = new TQzPanelEdit(fiche.get());
  panneau->resize(300, 20);
  panneau->SetCaption(QStringLiteral("a\tb"));
  TCanvasCapture capture;
  panneau->Dessiner(capture);
  QString dessine;
  for (const TTraceCanevas& t : capture.Traces())
    if (t.Genre == TGenreTrace::gtTexte) dessine = t.Texte;
  ASSERT_FALSE(dessine.isEmpty());
  EXPECT_FALSE(dessine.contains(u'\t'));
  EXPECT_TRUE(dessine.startsWith(u'a'));
  EXPECT_TRUE(dessine.endsWith(u'b'));
  // The measurement needs the font the panel draws with at 96 PPI; another font would put the tab
  // stop elsewhere.
  capture.Font = PoliceSelonPPI(panneau->Police(), 96);
  const int32_t pas = 8 * capture.Metriques().averageCharWidth();
  // Without the final b the text must reach the stop, and without the last filler character as
  // well it must fall short. Together these prove that the tab became the smallest filling that
  // reaches the stop.
  EXPECT_GE(capture.TextWidth(dessine.chopped(1)), pas);
  EXPECT_LT(capture.TextWidth(dessine.chopped(2)), pas);
}

TEST_F(QzStdCtrls, LaListeEtLaGlissiereOntLaPoliceDeLaConsole) {
  TQzListView liste;
  EXPECT_EQ(liste.size(), QSize(100, 60));
  TQzTrackBar glissiere;
  EXPECT_EQ(glissiere.size(), QSize(60, 20));
  EXPECT_EQ(glissiere.font().family(), liste.font().family());
}

}  // namespace
