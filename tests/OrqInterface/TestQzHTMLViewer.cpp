// The HTML viewer: sizing and scrolling, timers, zoom, links and inputs, in-place editors, selection, plain text
// and the popup menu.

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/HtmlSelection.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/QzHTMLViewer.h"
#include "OutilsDessin.h"
#include "Plateforme/CommandeShell.h"
#include "support/HorlogeFactice.h"
#include "Plateforme/Format.h"
#include "Plateforme/FormatDateHeure.h"
#include "ShellEnregistreur.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

using namespace Qt::StringLiterals;

namespace {

// Each test builds a real viewer widget, feeds it Qt events and checks pixels, positions and fired
// events. What the viewer asks the shell to open is read back from FShell. The static helpers find
// nodes and turn their document rectangles into points of the zone, the child widget that paints
// the text and receives the mouse.
class HtmlViewer : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    // The executor in place before is kept so that TearDown can put it back; from here on a
    // followed link or a saved file shows up in FShell.Elements.
    FPrecedent = DefinirExecuteurShell(&FShell);
  }
  void TearDown() override {
    // FShell is a member and dies with the fixture, so the program-wide executor must stop
    // pointing at it before the test object goes.
    DefinirExecuteurShell(FPrecedent);
    // The debug option is shared by the whole program. Resetting it here also covers a test that
    // switched it on and then left early through a failed ASSERT.
    Debug(false);
    FixtureDessin::TearDown();
  }
  // Changes one field through the publication's own Modifier call, leaving the other library
  // options as they were.
  static void Debug(bool AValeur) {
    PublicationOptionsLibrairies().Modifier([AValeur](TypeOptionsLibrairies& o) { o.debug = AValeur; });
  }
  // A shown viewer of that size holding the text.
  static void Montrer(TQzHTMLViewer& AViewer, int32_t ALargeur, int32_t AHauteur, const QString& AHtml) {
    // The size is given before the text so that the text is laid out at that size. A resize after
    // the text would wait for the tmRedim timer, as ResizesAreCoalescedIntoOneLayout shows.
    AViewer.resize(ALargeur, AHauteur);
    AViewer.show();
    AViewer.SetHTMLString(AHtml);
  }
  // Expires a running timer of the viewer at once.
  static void Expirer(TQzHTMLViewer& AViewer, TQzCustomHTMLViewer::TTimer ATimer) {
    // An id of 0 means the timer is not running, and an event sent for it would prove nothing. A
    // failed ASSERT here only leaves this helper: the calling test goes on.
    const int32_t id = AViewer.IdTimer(ATimer);
    ASSERT_NE(id, 0);
    QTimerEvent evenement(id);
    // sendEvent delivers the event before it returns, so a test sees the effect of the timeout on
    // its next line without waiting for real time.
    QApplication::sendEvent(&AViewer, &evenement);
  }
  // The first node of the document whose test holds.
  template <class F>
  static THtmlContent* Noeud(TQzHTMLViewer& AViewer, F ATest) {
    // Walks the flat list in its order and stops at the first match; null when none matches. The
    // pointer is into the viewer's current document, so it is to be used only while that text is
    // loaded.
    for (THtmlContent* c : AViewer.Document()->FlatChildNodes())
      if (ATest(c)) return c;
    return nullptr;
  }
  // The node of that id, block or inline.
  static THtmlContent* NoeudParId(TQzHTMLViewer& AViewer, const QString& AId) {
    return Noeud(AViewer, [&](THtmlContent* c) { return c->Id() == AId; });
  }
  // The inline node of that id (an input, a link…).
  static THtmlInLine* Saisie(TQzHTMLViewer& AViewer, const QString& AId) {
    // The cast is unchecked: the id must be that of an inline node, since a block would be read as
    // the wrong type. An unknown id gives null, which the cast keeps, so callers can test the
    // result.
    return static_cast<THtmlInLine*>(NoeudParId(AViewer, AId));
  }
  // The rectangles of the words of the document, in order.
  static std::vector<TRect> Mots(TQzHTMLViewer& AViewer) {
    // A text node has one rectangle per word, so "un deux trois quatre" gives four entries though
    // it is a single run of text. Coordinates are those of the document, before any scrolling.
    std::vector<TRect> mots;
    // Blocks are ruled out first because InLineType exists only on inline nodes and the cast
    // relies on that test.
    for (THtmlContent* c : AViewer.Document()->FlatChildNodes())
      if (!c->EstBloc() && static_cast<THtmlInLine*>(c)->InLineType() == TypeHtmlInLine::hiText)
        for (const TRect& r : c->Rects()) mots.push_back(r);
    return mots;
  }
  // APos is the scroll position, taken off to go from document to zone coordinates: a word from
  // 500 to 520 in a document scrolled by 400 has its centre at 510 - 400 = 110 in the zone.
  static QPoint Centre(const TRect& r, int32_t APos = 0) {
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - APos);
  }
  // Allows for the current scroll position but does not scroll, so the rectangle must already lie
  // in the visible part for the click to reach it.
  static void Cliquer(TQzHTMLViewer& AViewer, const TRect& r) {
    QTest::mouseClick(AViewer.Zone(), Qt::LeftButton, {}, Centre(r, AViewer.PositionDefilement()));
  }

  TShellEnregistreur FShell;
  TExecuteurShell* FPrecedent = nullptr;
};

// Numbering starts at 0 and each line ends with a break: Lignes(30) runs from "ligne 0" to "ligne
// 29". The F3 test finds its hits by these exact texts.
QString Lignes(int32_t ANombre) {
  QString html;
  for (int32_t i = 0; i < ANombre; ++i) html += QStringLiteral("ligne %1<br>").arg(i);
  return html;
}

// ---------------------------------------------------------------------------------------------------------------
// Sizing and scrolling

TEST_F(HtmlViewer, MaximumSizeFitsTheControlToTheText) {
  TQzHTMLViewer viewer;
  viewer.resize(200, 200);
  viewer.show();
  // The maximum is set before the text, so the first layout already has to bring the 200 by 200
  // control down to the size of its text.
  viewer.SetTailleMaximale(300, 100);
  viewer.SetHTMLString(QStringLiteral("un texte court"));
  TRect r;
  // Measures the document separately under the same 300 pixel limit. The rectangle obtained is the
  // yardstick for the size the control gave itself.
  viewer.CalculerRectDocument(r, 300, nullptr, true);
  // Precondition for the next checks: a text reaching 100 pixels would be cut by the maximum and
  // the height would no longer be that of the text.
  ASSERT_LT(r.Bottom, 100);
  EXPECT_EQ(viewer.height(), r.Bottom);
  // The width keeps room for the scroll bar even while the bar is hidden. The check that this room
  // is above 0 keeps the sum from being met by a bar of no width.
  EXPECT_EQ(viewer.width(), r.Right + viewer.LargeurAscenseur());
  EXPECT_GT(viewer.LargeurAscenseur(), 0);
  EXPECT_FALSE(viewer.AscenseurVisible());

  // Thirty lines pass the 100 pixel maximum: the height stops there and the bar takes over,
  // starting from the top.
  viewer.SetHTMLString(Lignes(30));
  EXPECT_EQ(viewer.height(), 100);
  EXPECT_TRUE(viewer.AscenseurVisible());
  EXPECT_EQ(viewer.PositionDefilement(), 0);
  // The last scroll position puts the bottom of the document at the bottom of the view: a document
  // 450 pixels high in this view of 100 would scroll up to 350.
  EXPECT_EQ(viewer.verticalScrollBar()->maximum(), viewer.HauteurDocument() - 100);
}

TEST_F(HtmlViewer, WithoutMaximumHeightTheControlKeepsItsHeight) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 80, QStringLiteral("court"));
  EXPECT_EQ(viewer.height(), 80);
  EXPECT_FALSE(viewer.AscenseurVisible());
  // The same viewer goes from a text that fits to one that does not. With no SetTailleMaximale
  // call, only the bar changes and the height stays at 80.
  viewer.SetHTMLString(Lignes(30));
  EXPECT_EQ(viewer.height(), 80);
  EXPECT_TRUE(viewer.AscenseurVisible());
}

TEST_F(HtmlViewer, RemoveScrollShowsNoBarReservesNoWidthAndZoomsOnlyInDebug) {
  TQzHTMLViewer viewer;
  viewer.SetRemoveScroll(true);
  Montrer(viewer, 200, 60, Lignes(30));
  EXPECT_FALSE(viewer.AscenseurVisible());
  EXPECT_EQ(viewer.LargeurAscenseur(), 0);
  // With no width held back for a bar, the zone covers all 200 pixels of the control.
  EXPECT_EQ(viewer.Zone()->width(), 200);
  // False means the wheel was not used. The unchanged factor confirms that the refusal comes
  // before any zooming.
  EXPECT_FALSE(viewer.DoMouseWheel(EtatTouches(Qt::ControlModifier), -120));
  EXPECT_EQ(viewer.Document()->ZoomFactor(), 1.0f);
  // The option is read when the wheel turns, not when the viewer is built: the same viewer zooms
  // as soon as debug is on, here one step down from 1 to 0.5.
  Debug(true);
  EXPECT_TRUE(viewer.DoMouseWheel(EtatTouches(Qt::ControlModifier), -120));
  EXPECT_EQ(viewer.Document()->ZoomFactor(), 0.5f);
}

// A document far taller than 65535 pixels scrolls to its end; the zone's picture stays the visible part.
TEST_F(HtmlViewer, TallDocumentScrollsToItsEnd) {
  TQzHTMLViewer viewer;
  // Passing 65535 pixels with 6000 lines takes about 11 pixels a line, which the next check makes
  // sure of. The red background makes the last word easy to recognise in the picture.
  Montrer(viewer, 300, 200, Lignes(6000) + QStringLiteral("<span style=\"background-color: #FF0000\">FIN</span>"));
  ASSERT_GT(viewer.HauteurDocument(), 65535);
  // The count of layouts is taken before scrolling so that the end of the test can show scrolling
  // did not add one.
  const int32_t mises = viewer.NombreMisesEnPage();
  viewer.SetPositionDefilement(viewer.verticalScrollBar()->maximum());
  EXPECT_EQ(viewer.PositionDefilement(), viewer.HauteurDocument() - 200);
  EXPECT_EQ(viewer.Zone()->height(), 200);
  QImage ecran(viewer.Zone()->size(), QImage::Format_RGB32);
  viewer.Zone()->render(&ecran);
  // The zone's bitmap is as high as the view, not as the document, so its size does not grow with
  // the text.
  EXPECT_EQ(viewer.Zone()->Bitmap().height(), 200);
  THtmlContent* fin = Noeud(viewer, [](THtmlContent* c) {
    // CommeInline gives null for a node that is not inline, so it is tested before the type and
    // the text are read.
    auto* i = c->CommeInline();
    return i && i->InLineType() == TypeHtmlInLine::hiText && i->ClearText() == u"FIN";
  });
  ASSERT_TRUE(fin);
  ASSERT_FALSE(fin->Rects().empty());
  // The word lies tens of thousands of pixels down in the document; taking off the scroll position
  // brings it back into the 200 pixel picture.
  const QPoint p = Centre(fin->Rects().front(), viewer.PositionDefilement());
  // The mask drops the top byte, which holds the alpha of the pixel, and leaves only the colour to
  // compare.
  EXPECT_EQ(Pixel(ecran, p.x(), p.y()) & 0xFFFFFF, CouleurRGB(0xFF0000) & 0xFFFFFF);
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises);  // scrolling lays nothing out again
}

// Scrolling paints the new band from the last placement; the picture must be the one a complete pass paints.
TEST_F(HtmlViewer, BandPaintedFromThePlacementMatchesACompletePass) {
  // The sample mixes loose text, headings, centred and coloured blocks, lists, inputs, tables and
  // rules, so that a band can start in the middle of each kind. Twelve copies make it much taller
  // than the 150 pixel view.
  QString html = QStringLiteral("texte libre<br>");
  for (int32_t i = 0; i < 12; ++i)
    html += QStringLiteral(
                "<h3>Titre %1</h3><p align=\"center\">Un paragraphe <b>centré</b> assez long pour passer à la "
                "ligne, avec <span style=\"background-color:#FFE0A0\">un fond</span>.</p>"
                "<ol><li>premier</li><li>second</li></ol><div style=\"background-color:#C0E0FF\">bloc coloré "
                "<input type=\"text\" value=\"saisie\"> <input type=\"checkbox\" checked></div>"
                "<table border=\"1\"><tr><td>Lundi</td><td>8h30</td></tr><tr><td>Mardi</td><td>10h</td></tr>"
                "</table>du texte hors bloc<hr>")
                .arg(i);
  TQzHTMLViewer viewer;
  Montrer(viewer, 320, 150, html);
  ASSERT_TRUE(viewer.AscenseurVisible());
  const int32_t mises = viewer.NombreMisesEnPage();
  // The second image is built from the first and so has its size and format, without which
  // comparing the two pictures would mean nothing.
  QImage bande(viewer.Zone()->size(), QImage::Format_RGB32), complete(bande);
  const int32_t fin = viewer.verticalScrollBar()->maximum();
  // The steps cover different overlaps with the 150 pixel view. From fin / 2 to fin / 2 + 149 a
  // single row of the old picture remains; from fin - 151 to fin the move is larger than the view
  // and nothing remains.
  for (const int32_t position : {37, 150, 333, fin / 2, fin / 2 + 149, fin - 151, fin}) {
    SCOPED_TRACE(position);
    viewer.SetPositionDefilement(position);
    viewer.Zone()->render(&bande);
    // Read straight after the first render, since the complete pass below changes the answer. It
    // shows that the band really took the short way and the comparison is not between two complete
    // passes.
    EXPECT_TRUE(viewer.Document()->PaintedFromPlacement());
    // The same zoom again outdates the placement: the next paint lays the whole document out.
    viewer.Document()->SetZoomFactor(viewer.Document()->ZoomFactor());
    // Marks the zone as needing a new picture; otherwise the second render could hand back the one
    // just painted.
    viewer.Zone()->InvaliderZone();
    viewer.Zone()->render(&complete);
    EXPECT_FALSE(viewer.Document()->PaintedFromPlacement());
    EXPECT_TRUE(bande == complete);
  }
  // The count stays still although each turn forced a complete pass: it follows the layouts made
  // by the viewer, not the passes made by the document while painting.
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises);
  // Hit tests still find the nodes of the band.
  THtmlContent* noeud = nullptr;
  const std::vector<TRect> mots = Mots(viewer);
  ASSERT_FALSE(mots.empty());
  // HitTest takes document coordinates, so the scroll position is not taken off. One pixel in from
  // the corner keeps the point inside the word rather than on its edge.
  EXPECT_TRUE(viewer.Document()->HitTest(mots.back().Left + 1, mots.back().Top + 1, noeud));
}

TEST_F(HtmlViewer, KeysScrollByPageAndToTheEnds) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 100, Lignes(40));
  ASSERT_TRUE(viewer.AscenseurVisible());
  // A page is the visible height, so the first key goes from 0 to 100; an arrow then adds 10 and
  // gives 110. End and Home go to the two limits of the bar.
  QTest::keyClick(&viewer, Qt::Key_PageDown);
  EXPECT_EQ(viewer.PositionDefilement(), 100);
  QTest::keyClick(&viewer, Qt::Key_Down);
  EXPECT_EQ(viewer.PositionDefilement(), 110);
  QTest::keyClick(&viewer, Qt::Key_End);
  EXPECT_EQ(viewer.PositionDefilement(), viewer.verticalScrollBar()->maximum());
  QTest::keyClick(&viewer, Qt::Key_Home);
  EXPECT_EQ(viewer.PositionDefilement(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Timers

TEST_F(HtmlViewer, ResizesAreCoalescedIntoOneLayout) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 100, Lignes(10));
  const int32_t mises = viewer.NombreMisesEnPage();
  // Four resizes in a row, each to a new width, leave the layout count alone: they only keep the
  // tmRedim timer pending.
  for (int32_t l : {210, 220, 230, 240}) viewer.resize(l, 100);
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises);
  Expirer(viewer, TQzCustomHTMLViewer::tmRedim);
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises + 1);
  // The timer stops itself once it has done its work, so a later resize starts a new wait instead
  // of joining a timer that keeps repeating.
  EXPECT_EQ(viewer.IdTimer(TQzCustomHTMLViewer::tmRedim), 0);
  EXPECT_EQ(viewer.width(), 240);
}

TEST_F(HtmlViewer, TwoAppendsGiveOneRelayoutScrolledToTheEnd) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 100, Lignes(10));
  const int32_t mises = viewer.NombreMisesEnPage();
  // An append reports success at once but leaves the layout to the tmAjout timer, so several
  // appends in a row cost a single layout.
  EXPECT_TRUE(viewer.AjouterDocument(Lignes(10)));
  EXPECT_TRUE(viewer.AjouterDocument(Lignes(10)));
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises);
  Expirer(viewer, TQzCustomHTMLViewer::tmAjout);
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises + 1);
  ASSERT_TRUE(viewer.AscenseurVisible());
  EXPECT_EQ(viewer.PositionDefilement(), viewer.verticalScrollBar()->maximum());
  // Without this the check above would also hold for a viewer left at 0 with nothing to scroll.
  EXPECT_GT(viewer.PositionDefilement(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Zoom and wheel

TEST_F(HtmlViewer, CtrlWheelZoomsByStepsWithinItsBounds) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 100, QStringLiteral("texte"));
  // The format settings are shared by the whole program. They are saved here and put back on the
  // last line, which is reached even when a check fails because the test body uses only EXPECT.
  const TFormatSettings avant = FormatSettings();
  // The indicator writes its factor with these settings; the French ones give the decimal comma
  // expected in "X 0,50".
  FormatSettings() = TFormatSettings::Francais();
  std::vector<float> vus;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(viewer.DoMouseWheel(EtatTouches(Qt::ControlModifier), -120));
    vus.push_back(viewer.Document()->ZoomFactor());
    if (i == 0) {
      EXPECT_EQ(viewer.TexteZoom(), u"X 0,50");
    }
  }
  // Going down halves the factor: 1 gives 0.5, then 0.25, and the third turn stays at 0.25, the
  // lower bound. The wheel still answers true there, so a turn at the bound counts as used.
  EXPECT_EQ(vus, (std::vector<float>{0.5f, 0.25f, 0.25f}));
  int32_t postZoom = 0;
  // Set after the three turns of the wheel, yet called once: the turns share one timer and the
  // notice comes when it expires. The same expiry clears the indicator text.
  viewer.OnPostZoom = [&](TQzCustomHTMLViewer*) { ++postZoom; };
  Expirer(viewer, TQzCustomHTMLViewer::tmZoom);
  EXPECT_EQ(postZoom, 1);
  EXPECT_TRUE(viewer.TexteZoom().isEmpty());

  QTest::keyClick(&viewer, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(viewer.Document()->ZoomFactor(), 1.0f);
  vus.clear();
  // Going up adds 1 instead of doubling: from 1 the turns give 2 to 8, and the eighth stays at 8,
  // the upper bound.
  for (int i = 0; i < 8; ++i) {
    viewer.DoMouseWheel(EtatTouches(Qt::ControlModifier), 120);
    vus.push_back(viewer.Document()->ZoomFactor());
    if (i == 0) {
      // A whole factor is written without decimals, unlike 0,50 above.
      EXPECT_EQ(viewer.TexteZoom(), u"X 2");
    }
  }
  EXPECT_EQ(vus, (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 8}));
  FormatSettings() = avant;
}

// The zoom indicator: white text with a dark halo, centred on the visible part, 48 points while it fits.
TEST_F(HtmlViewer, ZoomIndicatorIsWhiteWithADarkHaloCentredOnTheView) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 200, QStringLiteral("texte"));
  // Renders the zone and looks for exact colours: each #444444 pixel widens the box, each white
  // one sets the flag. True needs both, so the box can be trusted as the extent of the halo only
  // when the result is true.
  auto halo = [&viewer](QRect& ABoite) {
    QImage image(viewer.Zone()->size(), QImage::Format_RGB32);
    viewer.Zone()->render(&image);
    bool blanc = false;
    // The box starts empty at each call, otherwise it would keep the extent of an earlier picture;
    // uniting an empty rectangle with a pixel gives that pixel alone.
    ABoite = QRect();
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(0x44, 0x44, 0x44)) ABoite |= QRect(x, y, 1, 1);
        blanc = blanc || c == QColor(Qt::white);
      }
    return blanc && !ABoite.isEmpty();
  };
  QRect boite;
  // Control picture: the plain document has no halo colour of its own, so what is found later
  // comes from the indicator.
  EXPECT_FALSE(halo(boite));
  ASSERT_TRUE(viewer.DoMouseWheel(EtatTouches(Qt::ControlModifier), 120));
  ASSERT_TRUE(halo(boite));
  // The box covers only the inked pixels, which need not sit in the exact middle of their line of
  // text; hence the wider margin of 8 in height against 3 in width.
  EXPECT_NEAR(boite.center().x(), viewer.Zone()->width() / 2, 3);
  EXPECT_NEAR(boite.center().y(), viewer.Zone()->height() / 2, 8);
  EXPECT_GT(boite.height(), 30) << "48 points";
  // Keeps the width reached at 48 points, to compare with the small indicator once the control is
  // narrow.
  const int32_t grand = boite.width();
  Expirer(viewer, TQzCustomHTMLViewer::tmZoom);
  EXPECT_FALSE(halo(boite)) << "gone with the reload at the new zoom";

  // Too wide for the control at 48 points: 12 points.
  viewer.resize(60, 200);
  // Recomputes at once, so that the indicator is measured against the 60 pixel width without
  // waiting for the resize timer.
  viewer.RecalculerAffichage(0);
  ASSERT_TRUE(viewer.DoMouseWheel(EtatTouches(Qt::ControlModifier), 120));
  ASSERT_TRUE(halo(boite));
  // The texts differ ("X 2" then, "X 3" now) but are about equally wide. From 48 to 12 points the
  // width falls to about a quarter, so less than half is a wide margin.
  EXPECT_LT(boite.width(), grand / 2);
  EXPECT_LT(boite.height(), 25);
}

// Disabling the viewer draws its document as disabled (the text in the disabled colour) and enabling it back
// restores the colours, without a new layout.
TEST_F(HtmlViewer, DisablingTheViewerDrawsTheDocumentDisabled) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<span style=\"color: red; font-size: 20pt\">rouge</span>"));
  // Counts the clearly red pixels: red above 150 with green and blue below 80. The 20 point text
  // gives strokes thick enough to keep solid red inside their smoothed edges.
  auto rouges = [&viewer] {
    QImage image(viewer.Zone()->size(), QImage::Format_RGB32);
    viewer.Zone()->render(&image);
    int32_t n = 0;
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() > 150 && c.green() < 80 && c.blue() < 80;
      }
    return n;
  };
  ASSERT_GT(rouges(), 20);
  // Taken while enabled; the same count at the end shows that the two changes of state were met by
  // redrawing alone.
  const int32_t mises = viewer.NombreMisesEnPage();
  viewer.setEnabled(false);
  EXPECT_FALSE(viewer.Document()->VCLEnabled());
  EXPECT_EQ(rouges(), 0);
  viewer.setEnabled(true);
  EXPECT_GT(rouges(), 20);
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises);
}

TEST_F(HtmlViewer, WheelOnAFittingDocumentIsLeftToTheParent) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 100, QStringLiteral("court"));
  // False tells the caller that the wheel was not used, so the turn can go on to the widget around
  // the viewer. The same call answers true once the text is too tall.
  EXPECT_FALSE(viewer.DoMouseWheel({}, -120));
  viewer.SetHTMLString(Lignes(40));
  int32_t defilements = 0;
  viewer.OnScroll = [&](TQzCustomHTMLViewer*) { ++defilements; };
  EXPECT_TRUE(viewer.DoMouseWheel({}, -120));
  EXPECT_GT(viewer.PositionDefilement(), 0);
  EXPECT_EQ(defilements, 1);
}

TEST_F(HtmlViewer, ScrollFiresOnScrollAtOnceAndOnPostScrollHalfASecondLater) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 200, 100, Lignes(40));
  int32_t defilements = 0, apres = 0;
  viewer.OnScroll = [&](TQzCustomHTMLViewer*) { ++defilements; };
  EXPECT_TRUE(viewer.DoMouseWheel({}, -120));
  // Checked after a first scroll made without the handler: the timer is started only when someone
  // listens for its notice.
  EXPECT_EQ(viewer.IdTimer(TQzCustomHTMLViewer::tmDefilement), 0) << "without OnPostScroll no timer runs";
  // Counts a call only when the sender is this viewer, so a wrong sender would show as a missing
  // notice.
  viewer.OnPostScroll = [&](TQzCustomHTMLViewer* ASender) { apres += ASender == &viewer; };
  EXPECT_TRUE(viewer.DoMouseWheel({}, -120));
  EXPECT_TRUE(viewer.DoMouseWheel({}, -120));
  // The total includes the first turn, made before OnPostScroll was set; the two later ones are
  // the burst that ends in a single late notice.
  EXPECT_EQ(defilements, 3);
  EXPECT_EQ(apres, 0);
  Expirer(viewer, TQzCustomHTMLViewer::tmDefilement);
  EXPECT_EQ(apres, 1) << "one notice after a burst of scrolls";
  EXPECT_EQ(viewer.IdTimer(TQzCustomHTMLViewer::tmDefilement), 0);
}

// The class callback styles a node while it is parsed; the loaded event fires on the parsed document; an error
// of the after-draw event goes no further.
TEST_F(HtmlViewer, DocumentEventsFireAroundTheParseAndTheDrawing) {
  TQzHTMLViewer viewer;
  viewer.resize(300, 100);
  viewer.show();
  QStringList classes;
  // Receives the class name and the node being built. Setting a colour here works without any
  // style rule for the class; the document keeps it as checked at the end.
  viewer.OnDecodeClass = [&](const QString& AClasse, THtmlContent* AHC) {
    classes << AClasse;
    if (AClasse == u"rouge") AHC->SetColorFont(CouleurRGB(0xFF0000));
  };
  int32_t charges = 0, dessins = 0;
  bool pret = false;
  viewer.OnDocumentLoaded = [&](QObject* ASender) {
    ++charges;
    // The state is recorded inside the event, because checking it after SetHTMLString would not
    // tell whether the document was ready and laid out at the moment the event fired.
    pret = ASender == &viewer && viewer.Document()->DocumentReady() && viewer.MisEnPage();
  };
  viewer.OnAfterDraw = [&](QObject*) {
    ++dessins;
    // The error is thrown on each drawing. It must stop inside the viewer, or SetHTMLString, which
    // draws before it returns, would pass it to its caller.
    throw std::runtime_error("panne");
  };
  EXPECT_NO_THROW(viewer.SetHTMLString(QStringLiteral("<span class=\"rouge\">un</span> <b class=\"gras\">deux</b>")));
  // One call per class, in the order of the text. Both classes are reported, even the one the
  // handler does nothing with.
  EXPECT_EQ(classes, (QStringList{u"rouge"_s, u"gras"_s}));
  EXPECT_EQ(charges, 1);
  EXPECT_TRUE(pret);
  EXPECT_GT(dessins, 0);
  const THtmlContent* span = Noeud(viewer, [](THtmlContent* c) { return c->NodeClass() == u"rouge"; });
  ASSERT_TRUE(span);
  // The node holds the colour as changed by the document's MapColor, so the expected value goes
  // through the same call instead of being compared raw.
  EXPECT_EQ(span->ColorFont(), viewer.Document()->MapColor(CouleurRGB(0xFF0000)));
}

TEST_F(HtmlViewer, CustomCursorHandlerChoosesTheCursorFromTheNodesUnderThePointer) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<a href=\"https://exemple.invalid/\">lien</a> texte"));
  const std::vector<TRect> mots = Mots(viewer);
  ASSERT_GE(mots.size(), 2u);
  std::vector<Qt::CursorShape> proposes;
  // The handler gets the cursor the viewer would use and the nodes under the pointer; what it
  // returns is what the zone shows. With no inline node it hands the proposal back unchanged.
  viewer.NodeOnCustomCursor = [&](TQzCustomHTMLViewer*, Qt::CursorShape ACurseur, const std::vector<THtmlBlock*>&,
                                  const std::vector<THtmlInLine*>& AInlines) {
    proposes.push_back(ACurseur);
    return AInlines.empty() ? ACurseur : Qt::CrossCursor;
  };
  QTest::mouseMove(viewer.Zone(), Centre(mots[0]));
  EXPECT_EQ(viewer.Zone()->cursor().shape(), Qt::CrossCursor);
  QTest::mouseMove(viewer.Zone(), Centre(mots.back()));
  // One proposal per move: the hand over the link, then the I-beam over plain text. The proposal
  // is the viewer's own choice, not the cross returned the time before.
  EXPECT_EQ(proposes, (std::vector<Qt::CursorShape>{Qt::PointingHandCursor, Qt::IBeamCursor}));
}

// ---------------------------------------------------------------------------------------------------------------
// Links and inputs

TEST_F(HtmlViewer, RefusedBrowseOpensNothingAndFiresNoClick) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100,
          QStringLiteral("<div onclick=\"clic\"><a href=\"https://exemple.fr/aide\">le lien</a></div>"));
  // Asking for rectangles as well as an address picks a node that has a place on screen to click
  // on.
  THtmlContent* texte = Noeud(viewer, [](THtmlContent* c) { return !c->URL().isEmpty() && !c->Rects().empty(); });
  ASSERT_TRUE(texte);
  int32_t clics = 0, relaches = 0;
  viewer.NodeOnMouseClick = [&](TQzCustomHTMLViewer*, TShiftState, const QString&, THtmlContent*) { ++clics; };
  viewer.OnMouseUp = [&](TQzCustomHTMLViewer*, Qt::MouseButton, TShiftState, int32_t, int32_t) { ++relaches; };
  // The refusal is given by clearing AExecute. It ends the whole handling of the click: no shell
  // call, no onclick of the enclosing div and no mouse-up event.
  viewer.OnBeforeBrowse = [](TQzCustomHTMLViewer*, THtmlContent*, bool& AExecute) { AExecute = false; };
  Cliquer(viewer, texte->Rects().front());
  EXPECT_TRUE(FShell.Elements.isEmpty());
  EXPECT_EQ(clics, 0);
  EXPECT_EQ(relaches, 0);
  // The same click without the handler opens the link, which shows that the first one did reach it
  // and was stopped by the refusal.
  viewer.OnBeforeBrowse = nullptr;
  Cliquer(viewer, texte->Rects().front());
  EXPECT_EQ(FShell.Elements, QStringList{QStringLiteral("https://exemple.fr/aide")});
}

TEST_F(HtmlViewer, OnlyWebAndMailLinksOpen) {
  const struct {
    const char* Lien;
    const char* Ouvert;
  } cas[] = {{"www.exemple.fr/page", "http://www.exemple.fr/page"},
             {"mailto:support@exemple.fr", "mailto:support@exemple.fr"},
             {"file:///etc/passwd", nullptr},
             {"/usr/bin/xterm", nullptr}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Lien);
    // The recorder lives as long as the test, not the turn; without clearing, the address of one
    // case would still be there in the next.
    FShell.Elements.clear();
    TQzHTMLViewer viewer;
    Montrer(viewer, 300, 100, QStringLiteral("<a href=\"%1\">le lien</a>").arg(QString::fromUtf8(c.Lien)));
    THtmlContent* lien = Noeud(viewer, [](THtmlContent* n) { return !n->URL().isEmpty() && !n->Rects().empty(); });
    ASSERT_TRUE(lien);
    Cliquer(viewer, lien->Rects().front());
    EXPECT_EQ(FShell.Elements, c.Ouvert ? QStringList{QString::fromUtf8(c.Ouvert)} : QStringList());
  }
}

// The pointer events of a plain click and of a drag, in the order they fire: a drag is finished without the
// click hit test nor the mouse-up events.
TEST_F(HtmlViewer, ClickAndDragFireTheirPointerEventsInOrder) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100, QStringLiteral("un deux trois quatre"));
  const std::vector<TRect> mots = Mots(viewer);
  ASSERT_EQ(mots.size(), 4u);
  QStringList journal;
  // Builds a handler that logs its name and the number of inline nodes hit, so "htDown:1" is a
  // press over one inline. A null sender adds "!". The name is copied because the handler outlives
  // this call, while the journal is shared by reference.
  auto noter = [&](const QString& ANom) {
    return [&journal, ANom](TQzCustomHTMLViewer* ASender, TShiftState, const std::vector<THtmlBlock*>&,
                            const std::vector<THtmlInLine*>& AInlines) {
      journal << ANom + u':' + QString::number(AInlines.size()) + (ASender ? u""_s : u"!"_s);
    };
  };
  viewer.OnHitTestMouseDown = noter(QStringLiteral("htDown"));
  viewer.OnHitTestMove = noter(QStringLiteral("htMove"));
  viewer.OnHitTestClick = noter(QStringLiteral("htClick"));
  viewer.OnHitTestMouseUp = noter(QStringLiteral("htUp"));
  viewer.OnMouseDown = [&](TQzCustomHTMLViewer*, Qt::MouseButton, TShiftState, int32_t, int32_t) { journal << u"down"_s; };
  viewer.OnMouseUp = [&](TQzCustomHTMLViewer*, Qt::MouseButton, TShiftState, int32_t, int32_t) { journal << u"up"_s; };
  viewer.OnMouseMove = [&](TQzCustomHTMLViewer*, TShiftState, int32_t, int32_t) { journal << u"move"_s; };
  viewer.OnClick = [&](QObject* ASender) { journal << (ASender == &viewer ? u"click"_s : u"click!"_s); };

  QTest::mouseClick(viewer.Zone(), Qt::LeftButton, {}, Centre(mots[1]));
  // Each step fires its plain event before its hit test. The click hit test comes before the
  // mouse-up events, and OnClick closes the sequence.
  EXPECT_EQ(journal, (QStringList{u"down"_s, u"htDown:1"_s, u"htClick:1"_s, u"up"_s, u"htUp:1"_s, u"click"_s}));

  journal.clear();
  QTest::mousePress(viewer.Zone(), Qt::LeftButton, {}, Centre(mots[0]));
  QTest::mouseMove(viewer.Zone(), Centre(mots[3]));
  QTest::mouseRelease(viewer.Zone(), Qt::LeftButton, {}, Centre(mots[3]));
  // After a drag the release leaves only the click in the journal: htClick, up and htUp are gone.
  // The single move gives one htMove and one move.
  EXPECT_EQ(journal, (QStringList{u"down"_s, u"htDown:1"_s, u"htMove:1"_s, u"move"_s, u"click"_s}));
  EXPECT_FALSE(viewer.Selection().empty());
}

TEST_F(HtmlViewer, ButtonFiresOnlyWhenReleasedOnItself) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<input type=\"button\" id=\"b\" value=\"Valider\"> et du texte plus loin"));
  THtmlInLine* bouton = Saisie(viewer, QStringLiteral("b"));
  ASSERT_TRUE(bouton && !bouton->Rects().empty());
  int32_t clics = 0;
  viewer.OnButtonClick = [&](TQzCustomHTMLViewer*, THtmlInLine*) { ++clics; };
  const QPoint p = Centre(bouton->ZoneRect());
  QTest::mousePress(viewer.Zone(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(bouton->Down());
  // Forty pixels right of the button, still inside the zone: the button comes back up without
  // firing. The plain click that follows shows it does fire when released on itself.
  QTest::mouseRelease(viewer.Zone(), Qt::LeftButton, {}, QPoint(bouton->ZoneRect().Right + 40, p.y()));
  EXPECT_FALSE(bouton->Down());
  EXPECT_EQ(clics, 0);
  QTest::mouseClick(viewer.Zone(), Qt::LeftButton, {}, p);
  EXPECT_EQ(clics, 1);
}

// Radios sharing a name form one group. The fourth input is a checkbox with the group's name, to
// show that the name alone is not enough to uncheck it.
TEST_F(HtmlViewer, RadioClickUnchecksOnlyTheRadiosOfItsName) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100,
          QStringLiteral("<input type=\"radio\" name=\"a\" id=\"r1\" checked>"
                         "<input type=\"radio\" name=\"a\" id=\"r2\" checked>"
                         "<input type=\"radio\" name=\"b\" id=\"r3\" checked>"
                         "<input type=\"checkbox\" name=\"a\" id=\"c\" checked>"));
  THtmlInLine* r1 = Saisie(viewer, QStringLiteral("r1"));
  THtmlInLine* r2 = Saisie(viewer, QStringLiteral("r2"));
  THtmlInLine* r3 = Saisie(viewer, QStringLiteral("r3"));
  THtmlInLine* c = Saisie(viewer, QStringLiteral("c"));
  ASSERT_TRUE(r1 && r2 && r3 && c);
  // The text checks r1 and r2 together and the document keeps both. That starting state is needed
  // to see the click uncheck r1.
  ASSERT_TRUE(r1->Checked() && r2->Checked() && r3->Checked() && c->Checked());
  int32_t changes = 0;
  // Only notices about r2 are counted. The click fires one although r2 was already checked, and
  // the test says nothing about notices for the radio it unchecks.
  viewer.OnInlineChanged = [&](TQzCustomHTMLViewer*, THtmlInLine* AInline) { changes += AInline == r2; };
  Cliquer(viewer, r2->ZoneRect());
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r2->Checked());
  EXPECT_TRUE(r3->Checked());
  EXPECT_TRUE(c->Checked());
  EXPECT_EQ(changes, 1);
}

TEST_F(HtmlViewer, RefusedCheckKeepsTheBoxAndFallsThroughToOnclick) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<div onclick=\"f\"><input type=\"checkbox\" id=\"c\"></div>"));
  THtmlInLine* c = Saisie(viewer, QStringLiteral("c"));
  ASSERT_TRUE(c);
  int32_t clics = 0;
  // With AAccept cleared the box keeps its state and the click counts as not handled by the input,
  // so the onclick of the enclosing div gets it.
  viewer.OnCanCheck = [](TQzCustomHTMLViewer*, THtmlInLine*, bool& AAccept, bool) { AAccept = false; };
  viewer.NodeOnMouseClick = [&](TQzCustomHTMLViewer*, TShiftState, const QString& AProc, THtmlContent*) {
    // Counts only a call carrying the procedure name written in the markup, so a call for another
    // node would not pass.
    clics += AProc == u"f";
  };
  Cliquer(viewer, c->ZoneRect());
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(clics, 1);
}

TEST_F(HtmlViewer, TextInputConfirmedUnchangedIsWrittenBackWithoutAsking) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100, QStringLiteral("<input type=\"text\" id=\"t\" value=\"abc\"> suite"));
  THtmlInLine* t = Saisie(viewer, QStringLiteral("t"));
  ASSERT_TRUE(t);
  int32_t demandes = 0, changes = 0;
  // OnCanEdit is the question asked before a new text is accepted. Its count tells the two
  // confirmations apart: none for the same text, one for the longer text.
  viewer.OnCanEdit = [&](TQzCustomHTMLViewer*, THtmlInLine*, bool&, const QString&) { ++demandes; };
  viewer.OnInlineChanged = [&](TQzCustomHTMLViewer*, THtmlInLine*) { ++changes; };
  Cliquer(viewer, t->ZoneRect());
  ASSERT_EQ(viewer.EditeurOuvert(), viewer.Edit());
  EXPECT_EQ(viewer.Edit()->text(), u"abc");
  const int32_t mises = viewer.NombreMisesEnPage();
  QTest::keyClick(viewer.Edit(), Qt::Key_Return);
  EXPECT_EQ(viewer.EditeurOuvert(), nullptr);
  EXPECT_EQ(demandes, 0);
  // The change notice fires for the write-back itself, even when the text is the same. A handler
  // therefore cannot take it as proof that the value differs.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t->Value(), u"abc");
  // An unchanged text cannot change the size of the input, so no layout is made; the 60 letters
  // below cost exactly one.
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises);

  // A longer text grows the input: the document is laid out again.
  Cliquer(viewer, t->ZoneRect());
  ASSERT_EQ(viewer.EditeurOuvert(), viewer.Edit());
  viewer.Edit()->setText(QString(60, u'x'));
  QTest::keyClick(viewer.Edit(), Qt::Key_Return);
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(t->Value(), QString(60, u'x'));
  EXPECT_EQ(viewer.NombreMisesEnPage(), mises + 1);
}

TEST_F(HtmlViewer, ChoosingAnOptionWritesItIntoTheSelectAndFiresNothing) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 200,
          QStringLiteral("<select id=\"s\"><option>un</option><option>deux</option><option>trois</option></select>"
                         " suite"));
  auto* choix = Saisie(viewer, QStringLiteral("s"));
  ASSERT_TRUE(choix && !choix->Rects().empty());
  // One counter serves the three events since none of them may fire; a non-zero result would show
  // through the last check.
  int32_t evenements = 0;
  viewer.OnInlineChanged = [&](TQzCustomHTMLViewer*, THtmlInLine*) { ++evenements; };
  viewer.OnCanEdit = [&](TQzCustomHTMLViewer*, THtmlInLine*, bool&, const QString&) { ++evenements; };
  viewer.OnButtonClick = [&](TQzCustomHTMLViewer*, THtmlInLine*) { ++evenements; };
  Cliquer(viewer, choix->ZoneRect());
  ASSERT_EQ(viewer.EditeurOuvert(), viewer.ListBox());
  QListWidget* liste = viewer.ListBox();
  ASSERT_EQ(liste->count(), 3);
  EXPECT_EQ(liste->item(1)->text(), u"deux");
  // The two coordinates can be compared directly because the document fits the view and is not
  // scrolled.
  EXPECT_EQ(liste->geometry().top(), choix->Rects().front().Bottom) << "the list opens under the select";
  const QRect r = liste->visualItemRect(liste->item(2));
  // The rectangle of an item is given in the coordinates of the list's viewport, so the click is
  // sent there and not to the list itself.
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
  // The choice is read from the text of the select node, already updated when the click returns;
  // the list is closed as well.
  EXPECT_EQ(choix->ClearText(), u"trois");
  EXPECT_FALSE(liste->isVisible());
  EXPECT_EQ(viewer.EditeurOuvert(), nullptr);
  EXPECT_EQ(evenements, 0);
}

TEST_F(HtmlViewer, OnlyEditableInputsTakeTheEditCursorAndTheHighlight) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 500, 100,
          QStringLiteral("<input type=\"text\" id=\"a\" value=\"libre\"> <input type=\"text\" id=\"d\" disabled "
                         "value=\"grise\"> <input type=\"text\" id=\"r\" readonly value=\"lue\"> mot"));
  THtmlInLine* libre = Saisie(viewer, QStringLiteral("a"));
  THtmlInLine* grise = Saisie(viewer, QStringLiteral("d"));
  THtmlInLine* lue = Saisie(viewer, QStringLiteral("r"));
  ASSERT_TRUE(libre && grise && lue);
  // Moves the pointer over the node's zone, then lets pending events run so that the cursor and
  // the highlight are settled before they are checked.
  auto survoler = [&](const THtmlContent* N) {
    QTest::mouseMove(viewer.Zone(), Centre(N->ZoneRect()));
    QApplication::processEvents();
  };
  survoler(libre);
  EXPECT_EQ(viewer.Zone()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(libre->Over);
  // A disabled and a read-only input are treated alike: the arrow and no highlight, though both
  // hold a value as the free one does.
  for (THtmlInLine* i : {grise, lue}) {
    survoler(i);
    EXPECT_EQ(viewer.Zone()->cursor().shape(), Qt::ArrowCursor) << i->Id().toStdString();
    EXPECT_FALSE(i->Over);
  }
  EXPECT_FALSE(libre->Over) << "leaving the free input took its highlight away";
  // The switch for the whole viewer outweighs the state of the input: the free input, highlighted
  // a moment ago, now behaves like the read-only one.
  viewer.SetEditable(false);
  survoler(libre);
  EXPECT_EQ(viewer.Zone()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(libre->Over);

  // Text takes the I-beam, unless text is not selectable: then it keeps the cursor set last.
  const THtmlContent* mot = Noeud(viewer, [](THtmlContent* c) { return c->CommeInline() && c->CommeInline()->ClearText().trimmed() == u"mot";
  });
  ASSERT_TRUE(mot);
  survoler(mot);
  EXPECT_EQ(viewer.Zone()->cursor().shape(), Qt::IBeamCursor);
  // Puts the arrow in place first, since the viewer is still not editable. The text visited after
  // SetSelectText(false) then leaves that arrow instead of setting the I-beam.
  survoler(libre);
  viewer.SetSelectText(false);
  survoler(mot);
  EXPECT_EQ(viewer.Zone()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HtmlViewer, PrepareEditChoosesHowTheEditorStarts) {
  // Each case gives the preparation chosen by the handler, then the text and the selection
  // expected in the editor. Selecting and erasing act on the editor as it opens, before anything
  // is typed.
  const struct {
    TypePrepareEdit Preparation;
    const char16_t* Texte;
    const char16_t* Selection;
  } cas[] = {{TypePrepareEdit::peSelectEnd, u"abc", u""},
             {TypePrepareEdit::peSelectAll, u"abc", u"abc"},
             {TypePrepareEdit::peEraseAll, u"", u""}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Preparation));
    TQzHTMLViewer viewer;
    Montrer(viewer, 400, 100, QStringLiteral("<input type=\"text\" id=\"t\" value=\"abc\">"));
    THtmlInLine* t = Saisie(viewer, QStringLiteral("t"));
    ASSERT_TRUE(t);
    QString propose;
    viewer.OnPrepareEdit = [&](TQzCustomHTMLViewer*, THtmlInLine* AInline, const QString& ATexte,
                               TypePrepareEdit& APreparation) {
      // Keeps the proposed text only when the event is about the clicked input; otherwise it stays
      // empty and the check below fails.
      propose = AInline == t ? ATexte : QString();
      // The handler is offered peSelectEnd as the default, so one that leaves the argument alone
      // gets the caret at the end with nothing selected.
      EXPECT_EQ(APreparation, TypePrepareEdit::peSelectEnd);
      APreparation = c.Preparation;
    };
    Cliquer(viewer, t->ZoneRect());
    ASSERT_EQ(viewer.EditeurOuvert(), viewer.Edit());
    EXPECT_EQ(propose, u"abc");
    EXPECT_EQ(viewer.Edit()->text(), QString::fromUtf16(c.Texte));
    EXPECT_EQ(viewer.Edit()->selectedText(), QString::fromUtf16(c.Selection));
    // The caret ends up after the last character in the three cases: position 3 for the two that
    // keep "abc", 0 for the erased text.
    EXPECT_EQ(viewer.Edit()->cursorPosition(), viewer.Edit()->text().size());
  }
}

// The memo of a text area: Enter adds no line, typing stops at the maximum length, Escape writes the text back.
TEST_F(HtmlViewer, TextAreaMemoKeepsToItsMaximumLength) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 200,
          QStringLiteral("<textarea id=\"a\" maxlength=\"10\" rows=\"3\" cols=\"20\">abc</textarea>"
                         "<textarea id=\"b\" maxlength=\"4\" rows=\"3\" cols=\"20\">longtemps</textarea>"));
  THtmlInLine* a = Saisie(viewer, QStringLiteral("a"));
  THtmlInLine* b = Saisie(viewer, QStringLiteral("b"));
  ASSERT_TRUE(a && b);
  Cliquer(viewer, a->ZoneRect());
  ASSERT_EQ(viewer.EditeurOuvert(), viewer.Memo());
  QPlainTextEdit* memo = viewer.Memo();
  EXPECT_EQ(memo->toPlainText(), u"abc");
  // Traced against the limit of 10: "abc" and "de" make 5, Enter adds nothing, and of the eleven
  // letters that follow only "fghij" fits.
  QTest::keyClicks(memo, QStringLiteral("de"));
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, QStringLiteral("fghijklmnop"));
  EXPECT_EQ(memo->toPlainText(), u"abcdefghij");
  memo->moveCursor(QTextCursor::Start);
  QTest::keyClicks(memo, QStringLiteral("x"));
  EXPECT_EQ(memo->toPlainText(), u"abcdefghij") << "full: nothing more goes in, wherever the caret is";
  // For this memo Escape is not a cancel: the editor closes and the node takes the text as typed.
  QTest::keyClick(memo, Qt::Key_Escape);
  EXPECT_EQ(viewer.EditeurOuvert(), nullptr);
  EXPECT_EQ(a->ClearText(), u"abcdefghij");

  // A longer text given by the document stays whole; only what is typed is held back.
  Cliquer(viewer, b->ZoneRect());
  // The second area is edited in the same memo widget, so the pointer taken earlier is still the
  // right one and the limit has to follow the area being edited.
  ASSERT_EQ(viewer.EditeurOuvert(), viewer.Memo());
  EXPECT_EQ(memo->toPlainText(), u"longtemps");
  // The given text has 9 characters for a limit of 4. Typing is refused while it is over the
  // limit, but deleting still works and brings it to 8.
  QTest::keyClicks(memo, QStringLiteral("!"));
  EXPECT_EQ(memo->toPlainText(), u"longtemps");
  QTest::keyClick(memo, Qt::Key_Backspace);
  EXPECT_EQ(memo->toPlainText(), u"longtemp");
}

TEST_F(HtmlViewer, RefusedEditLeavesTheValue) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100, QStringLiteral("<input type=\"text\" id=\"t\" value=\"abc\">"));
  THtmlInLine* t = Saisie(viewer, QStringLiteral("t"));
  ASSERT_TRUE(t);
  // The refusal is given when the editor closes, not when it opens: the editor still appears and
  // takes the new text.
  viewer.OnCanEdit = [](TQzCustomHTMLViewer*, THtmlInLine*, bool& AAccept, const QString&) { AAccept = false; };
  Cliquer(viewer, t->ZoneRect());
  ASSERT_TRUE(viewer.Edit());
  // The text must differ from "abc": an unchanged one is written back without asking, and the
  // refusal would not be put to the test.
  viewer.Edit()->setText(QStringLiteral("xyz"));
  QTest::keyClick(viewer.Edit(), Qt::Key_Escape);
  EXPECT_EQ(t->Value(), u"abc");
  EXPECT_FALSE(viewer.Edit()->isVisible());
}

TEST_F(HtmlViewer, HintIsTheTitleOfTheLastNodeUnderThePoint) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<div title=\"bloc\"><span title=\"mot\">un</span> deux</div>"));
  THtmlContent* span = Noeud(viewer, [](THtmlContent* c) { return c->Title() == u"mot"; });
  ASSERT_TRUE(span);
  const QPoint p = Centre(span->ZoneRect());
  // Both the div and the span have a title at this point; the inner one wins because it comes last
  // among the nodes there.
  EXPECT_EQ(viewer.HintZone(p.x(), p.y()), u"mot");
  size_t vus = 0;
  // The handler gets the nodes under the point and may replace the text. The count is at least 2
  // since both titled nodes cover the point.
  viewer.OnHint = [&](TQzCustomHTMLViewer*, const std::vector<THtmlContent*>& AHCs, QString& AHint) {
    vus = AHCs.size();
    AHint = QStringLiteral("autre");
  };
  EXPECT_EQ(viewer.HintZone(p.x(), p.y()), u"autre");
  EXPECT_GE(vus, 2u);
}

// The title is kept escaped in the node; the hint shows its characters, each entity turned back once.
TEST_F(HtmlViewer, HintShowsTheTitleUnescaped) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<span title=\"a &lt;b&gt; &amp;amp; &quot;c&quot;\">un</span>"));
  THtmlContent* span = Noeud(viewer, [](THtmlContent* c) { return !c->Title().isEmpty(); });
  ASSERT_TRUE(span);
  const QPoint p = Centre(span->ZoneRect());
  // "&lt;b&gt;" becomes "<b>" and "&amp;amp;" becomes "&amp;". A second pass would turn the latter
  // into a lone "&", which this text would catch.
  EXPECT_EQ(viewer.HintZone(p.x(), p.y()), u"a <b> &amp; \"c\"");
}

// ---------------------------------------------------------------------------------------------------------------
// Selection, copy, plain text

TEST_F(HtmlViewer, DraggingSelectsWordsAndPaintsOneRunPerLine) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 200, QStringLiteral("<div style=\"background-color: #FFFFFF\">un deux trois quatre cinq<br>"
                                           "six sept huit<br>neuf dix onze</div>"));
  const std::vector<TRect> mots = Mots(viewer);
  // Five, three and three words over the lines; the indexes used below depend on it, with mots[1]
  // being "deux", mots[3] "quatre" and mots[8] the first word of the last line.
  ASSERT_EQ(mots.size(), 11u);
  QTest::mousePress(viewer.Zone(), Qt::LeftButton, {}, Centre(mots[1]));
  QTest::mouseMove(viewer.Zone(), Centre(mots[3]));
  // The selection is already complete during the drag, before the button is released, with one
  // entry per word. The release must leave it as it is.
  ASSERT_EQ(viewer.Selection().size(), 3u);
  EXPECT_EQ(viewer.GetTexteSelection().simplified(), u"deux trois quatre");
  QTest::mouseRelease(viewer.Zone(), Qt::LeftButton, {}, Centre(mots[3]));
  EXPECT_EQ(viewer.Selection().size(), 3u);

  const std::vector<TRect> runs = viewer.RunsSelection();
  ASSERT_EQ(runs.size(), 1u);
  // The run is a single rectangle around the three words, one pixel larger on each side, so the
  // gaps between the words are covered too.
  EXPECT_EQ(runs[0].Left, mots[1].Left - 1);
  EXPECT_EQ(runs[0].Top, mots[1].Top - 1);
  EXPECT_EQ(runs[0].Right, mots[3].Right + 1);
  EXPECT_EQ(runs[0].Bottom, mots[1].Bottom + 1);
  QImage ecran(viewer.Zone()->size(), QImage::Format_RGB32);
  viewer.Zone()->render(&ecran);
  // #0175E4 at 48/255 over white; a blank column of the run (just left of the word) shows it.
  const QColor attendu(0xFF + (0x01 - 0xFF) * 48 / 255, 0xFF + (0x75 - 0xFF) * 48 / 255,
                       0xFF + (0xE4 - 0xFF) * 48 / 255);
  const QColor vu = ecran.pixelColor(runs[0].Left, (runs[0].Top + runs[0].Bottom) / 2);
  EXPECT_NEAR(vu.red(), attendu.red(), 2);
  EXPECT_NEAR(vu.green(), attendu.green(), 2);
  EXPECT_NEAR(vu.blue(), attendu.blue(), 2);
  // Two pixels left of the run the background is still pure white, so the tint stops at the run's
  // edge.
  EXPECT_EQ(ecran.pixelColor(runs[0].Left - 2, (runs[0].Top + runs[0].Bottom) / 2), QColor(Qt::white));

  // A click without moving empties it.
  QTest::mouseClick(viewer.Zone(), Qt::LeftButton, {}, Centre(mots[8]));
  EXPECT_TRUE(viewer.Selection().empty());
}

TEST_F(HtmlViewer, DraggingOverThreeLinesCopiesThreeLines) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 200, QStringLiteral("un deux trois<br>quatre cinq<br>six sept huit<br>neuf"));
  const std::vector<TRect> mots = Mots(viewer);
  ASSERT_EQ(mots.size(), 9u);
  // The drag is made in both directions: the text must come out in document order whichever end
  // was pressed first. The second press also replaces the selection left by the first turn.
  for (bool versLeHaut : {false, true}) {
    SCOPED_TRACE(versLeHaut);
    const QPoint a = Centre(mots[1]), b = Centre(mots[6]);
    QTest::mousePress(viewer.Zone(), Qt::LeftButton, {}, versLeHaut ? b : a);
    QTest::mouseMove(viewer.Zone(), versLeHaut ? a : b);
    QTest::mouseRelease(viewer.Zone(), Qt::LeftButton, {}, versLeHaut ? a : b);
    QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
    // Copied lines are separated by a carriage return and a line feed on this platform as well, so
    // the split uses the pair.
    const QStringList lignes = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3);
    // The first and last lines are cut at the words under the two ends, while the middle one is
    // taken whole. The drag starts at "deux" and stops at "sept".
    EXPECT_EQ(lignes[0].simplified(), u"deux trois");
    EXPECT_EQ(lignes[1].simplified(), u"quatre cinq");
    EXPECT_EQ(lignes[2].simplified(), u"six sept");
    EXPECT_EQ(viewer.RunsSelection().size(), 3u);
  }
}

TEST_F(HtmlViewer, SelectAllOnlyOnAReadyDocument) {
  TQzHTMLViewer viewer;
  viewer.resize(300, 100);
  viewer.show();
  // Called before any text was given: it must do nothing, neither fail nor leave a selection
  // behind.
  viewer.SelectionnerTout();
  EXPECT_TRUE(viewer.Selection().empty());
  viewer.SetHTMLString(QStringLiteral("un deux<br>trois"));
  QTest::keyClick(&viewer, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(viewer.GetTexteSelection().simplified(), u"un deux trois");
  // simplified above turns the line break into a space, so the break is counted on the raw text:
  // one br gives one pair.
  EXPECT_EQ(viewer.GetTexteSelection().count(QStringLiteral("\r\n")), 1);
}

// Works on a bare document without viewer or fixture, so the conversion to plain text needs no
// widget.
TEST(HtmlTexteBrut, BlocksListsAndTables) {
  // The two corners and 49 strokes make a frame 51 characters wide, the same width as the line
  // drawn for hr in the last case.
  const QString cadreHaut = QStringLiteral("┌") + QString(49, QChar(0x2500)) + QStringLiteral("┐");
  const QString cadreBas = QStringLiteral("└") + QString(49, QChar(0x2500)) + QStringLiteral("┘");
  const struct {
    const char* Html;
    QString Attendu;
  } cas[] = {
      {"<p>a<br>b</p>", QStringLiteral(" a\r\n b")},
      {"<ul><li>x</li></ul>", QStringLiteral("●  x")},
      {"<table><tr><td>x</td><td>y</td></tr></table>",
       cadreHaut + QStringLiteral("\r\n│  x│  y│ \r\n") + cadreBas + QStringLiteral("\r\n")},
      {"<table><tr><td> </td></tr></table>", QString()},
      {"<hr>", QString(51, QChar(0x2500)) + QStringLiteral("\r\n")},
  };
  // The cases fix the spacing as well: a space before each line of a paragraph, two before a list
  // item's or a cell's text. A table holding only blanks gives nothing, not even its frame.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Html);
    THtmlDocument document;
    document.SetHTMLString(QString::fromUtf8(c.Html));
    EXPECT_EQ(TexteBrutDocument(document), c.Attendu);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Menu and debug commands

TEST_F(HtmlViewer, MenuShowsTheDeveloperItemsOnlyInDebug) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("un deux"));
  // Lists the texts of the visible items in menu order. Separators are items too and appear as
  // "-".
  auto visibles = [&viewer] {
    QStringList l;
    for (QAction* a : viewer.Menu()->actions())
      if (a->isVisible()) l << a->text();
    return l;
  };
  // PreparerMenu sets what is visible and enabled from the state at that moment. It has to be
  // called again after each change, before the items are read.
  viewer.PreparerMenu();
  EXPECT_EQ(visibles(), (QStringList{QStringLiteral("-"), QStringLiteral("Copier la sélection")}));
  EXPECT_FALSE(viewer.ItemMenu(TQzCustomHTMLViewer::imCopier)->isEnabled());
  viewer.SelectionnerTout();
  viewer.PreparerMenu();
  EXPECT_TRUE(viewer.ItemMenu(TQzCustomHTMLViewer::imCopier)->isEnabled());
  // With selection switched off the copy item disappears altogether, whereas an empty selection
  // only greyed it.
  viewer.SetSelectText(false);
  viewer.PreparerMenu();
  EXPECT_EQ(visibles(), QStringList{QStringLiteral("-")});
  Debug(true);
  viewer.PreparerMenu();
  EXPECT_EQ(visibles().size(), 11);
}

// "Afficher les parents" frames in maroon every ancestor of the node under the menu, up to the document, and
// labels them by level; the drawing stays until the document is drawn again.
TEST_F(HtmlViewer, ShowParentsFramesTheAncestorsOfTheNodeUnderTheMenu) {
  TQzHTMLViewer viewer;
  // The margins keep the edges of the paragraph and of the division apart, so that each frame and
  // label can be found at a place of its own.
  Montrer(viewer, 400, 200,
          QStringLiteral("<div id=\"bloc\" style=\"margin: 20px\"><p style=\"margin: 12px\">un <span id=\"s\">mot</span>"
                         " fin</p></div><p>hors</p>"));
  THtmlContent* span = NoeudParId(viewer, QStringLiteral("s"));
  THtmlContent* bloc = NoeudParId(viewer, QStringLiteral("bloc"));
  ASSERT_TRUE(span && bloc);
  THtmlContent* p = span->Parent();
  auto ouvrirMenuSur = [&](const QPoint& APoint) {
    const QPoint g = viewer.Zone()->mapToGlobal(APoint);
    // The closing is queued before the menu opens, so that it goes away without a user. Tying the
    // timer to the menu drops it if the menu is destroyed first.
    QTimer::singleShot(0, viewer.Menu(), [menu = viewer.Menu()] { menu->close(); });
    // Popup takes screen coordinates, hence the conversion. The point where the menu opened is the
    // one whose node the item works on when it is triggered afterwards.
    viewer.Menu()->Popup(g.x(), g.y());
  };
  auto ecran = [&] {
    QImage image(viewer.Zone()->size(), QImage::Format_RGB32);
    viewer.Zone()->render(&image);
    return image;
  };
  const QColor marron(0x80, 0, 0);
  // The picture before the command is the reference, both for telling the label from what was
  // already there and for showing that the frames go away.
  const QImage avant = ecran();
  ouvrirMenuSur(Centre(span->ZoneRect()));
  viewer.ItemMenu(TQzCustomHTMLViewer::imParents)->trigger();
  const QImage apres = ecran();
  for (const THtmlContent* a : {p, bloc}) {
    const TRect r = a->ZoneRect();
    // The last pixel inside the bottom right corner belongs to the frame, so the frame is drawn
    // within the node's zone.
    EXPECT_EQ(apres.pixelColor(r.Right - 1, r.Bottom - 1), marron) << a->TypeToString().toStdString();
  }
  // Levels from the text under the point upwards (1 the text, 2 the span, 3 the paragraph, 4 the division), each
  // label in white on maroon: 3 at the middle of the paragraph's right edge, 4 at the middle of the division's left.
  // White text smoothed on maroon: pinkish pixels that were not there before, beside pure maroon.
  auto etiquette = [&](int32_t AX0, int32_t AX1, const TRect& R) {
    bool blanc = false, fond = false;
    const int32_t milieu = (R.Top + R.Bottom) / 2;
    for (int32_t x = AX0; x < AX1; ++x)
      for (int32_t y = milieu - 6; y < milieu + 6; ++y) {
        const QColor c = apres.pixelColor(x, y);
        blanc = blanc || (c != avant.pixelColor(x, y) && c.green() > 0x90 && c.red() > c.green() + 8);
        fond = fond || c == marron;
      }
    return blanc && fond;
  };
  const TRect rp = p->ZoneRect(), rb = bloc->ZoneRect();
  // Strips 8 pixels wide on opposite edges: the labels change side from one level to the next, so
  // they do not cover each other when the edges are close.
  EXPECT_TRUE(etiquette(rp.Right - 8, rp.Right, rp));
  EXPECT_TRUE(etiquette(rb.Left, rb.Left + 8, rb));
  const TRect hors = viewer.Document()->FlatChildNodes().back()->ZoneRect();
  EXPECT_EQ(apres.pixelColor(hors.Right - 1, hors.Bottom - 1), avant.pixelColor(hors.Right - 1, hors.Bottom - 1))
      << "the document itself is not framed";

  // A reload redraws the document without any frame; comparing whole pictures also shows that
  // nothing else moved.
  viewer.Recharger();
  EXPECT_EQ(ecran(), avant) << "a new drawing takes the frames away";
  // Nothing under the menu point: nothing drawn.
  ouvrirMenuSur(QPoint(viewer.Zone()->width() - 2, viewer.Zone()->height() - 2));
  viewer.ItemMenu(TQzCustomHTMLViewer::imParents)->trigger();
  EXPECT_EQ(ecran(), avant);
}

TEST_F(HtmlViewer, DebugCommandsClickTheMenuItemsAndSourceNeedsAFactory) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("un deux"));
  std::unique_ptr<TDbgCommandList> commandes = viewer.GetCommandesDebug();
  QStringList noms;
  for (const TDbgCommand& c : commandes->Commandes()) noms << c.Name;
  // The order matters as much as the names, since the commands are run by index below: 0 for the
  // block outlines, 3 for the debugger, 4 for the source, 9 for the plain text.
  EXPECT_EQ(noms, (QStringList{QStringLiteral("Afficher les contours des blocs"),
                               QStringLiteral("Afficher les contours des inlines"),
                               QStringLiteral("Afficher les parents"), QStringLiteral("Voir debugger"),
                               QStringLiteral("Voir le source"), QStringLiteral("SaveToFile"),
                               QStringLiteral("Extraire le texte"), QStringLiteral("Recharger"),
                               QStringLiteral("Copier la sélection"), QStringLiteral("Transformer en texte brut")}));
  // A command receives itself as its argument. Running it acts on the matching menu item, seen
  // here by the item becoming checked.
  commandes->Commandes()[0].Execute(commandes->Commandes()[0]);
  EXPECT_TRUE(viewer.ItemMenu(TQzCustomHTMLViewer::imContoursBlocs)->isChecked());
  // Without registered factories the source and debugger commands do nothing.
  commandes->Commandes()[4].Execute(commandes->Commandes()[4]);
  commandes->Commandes()[3].Execute(commandes->Commandes()[3]);
  EXPECT_FALSE(viewer.ItemMenu(TQzCustomHTMLViewer::imNavigationAuto)->isEnabled());
  commandes->Commandes()[9].Execute(commandes->Commandes()[9]);
  // The last command puts the plain text on the clipboard; the leading space is the one the
  // conversion puts before the text of a block.
  EXPECT_EQ(QApplication::clipboard()->text(), u" un deux");
}

TEST_F(HtmlViewer, SaveToFileWritesUtf8AndOpensThatFile) {
  TQzHTMLViewer viewer;
  // Accents, a dash and a check mark take several bytes each in UTF-8, so a file written in
  // another encoding would not read back the same.
  Montrer(viewer, 300, 100, QStringLiteral("<p>Déjà vu — ✓</p>"));
  const QString chemin = viewer.EnregistrerDansFichier();
  ASSERT_FALSE(chemin.isEmpty());
  EXPECT_TRUE(QFileInfo(chemin).fileName().startsWith(u"Html "));
  EXPECT_TRUE(chemin.endsWith(u".html"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), u"<p>Déjà vu — ✓</p>");
  f.close();
  // The path given to the shell is the very one returned to the caller, so what opens is the file
  // just written.
  EXPECT_EQ(FShell.Elements, QStringList{chemin});
  QFile::remove(chemin);
}

// The menu's "SaveToFile" writes where no other user reaches: a link planted under the name the shared temporary
// folder would have given it (known to the second) is not followed, and the file is a new one of the user's alone,
// in a folder of the user's own.
TEST_F(HtmlViewer, SaveToFileNeSuitPasUnLienPoseEtResteAuSeulUtilisateur) {
  QTemporaryDir execution;
  QTemporaryDir autre;
  ASSERT_TRUE(execution.isValid() && autre.isValid());
  // The variable belongs to the whole process, so its old value is kept. A null value means it was
  // not set, which is not the same as set but empty, and decides how it is put back.
  const QByteArray executionAvant = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", execution.path().toLocal8Bit());
  // The file name holds the time to the second. The test clock makes it known in advance, so that
  // the links can be planted under the exact name.
  THorlogeFactice horloge;
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, QStringLiteral("<p>secret</p>"));
  QString application = QCoreApplication::applicationName();
  // A slash in the application's name would be read as a folder in the path, so it becomes an
  // underscore here as in the expected file name.
  application.replace(u'/', u'_');
  const QString nom =
      Format(u"Html %s - %s.html", {application, FormatDateTime(u"ddd dd mmm hh\"h\"nn ss", horloge.Maintenant())});
  // The target is not created: both links point at nothing. Writing through one of them would
  // create it, and its absence at the end is the proof that neither was followed.
  const QString cible = autre.filePath(QStringLiteral("cible"));
  const QString ancien = QDir(QDir::tempPath()).filePath(nom);
  ASSERT_TRUE(QFile::link(cible, ancien));
  const QString prive = execution.filePath(QStringLiteral("html"));
  ASSERT_TRUE(QDir().mkpath(prive));
  // The folder is given mode 0700 explicitly, since the mode that mkpath leaves depends on the
  // process's mask.
  ASSERT_EQ(::chmod(QFile::encodeName(prive).constData(), 0700), 0);
  // A second link sits in the private folder itself, under the final name, so the save has to
  // replace an entry that already exists and not merely pick another folder.
  ASSERT_TRUE(QFile::link(cible, prive + u'/' + nom));
  viewer.ItemMenu(TQzCustomHTMLViewer::imSaveToFile)->trigger();
  // The link in the shared temporary folder and the variable are put back before the checks,
  // because a failed ASSERT would leave the test without cleaning up.
  QFile::remove(ancien);
  executionAvant.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", executionAvant);
  EXPECT_FALSE(QFileInfo::exists(cible));
  // The save keeps the expected name in spite of the link that held it. The check after it shows
  // that the name now belongs to a real file.
  ASSERT_EQ(FShell.Elements, QStringList{prive + u'/' + nom});
  const QString chemin = FShell.Elements.first();
  EXPECT_FALSE(QFileInfo(chemin).isSymLink());
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &etat), 0);
  // The mask keeps the nine permission bits and the three special ones. 0600 lets the owner read
  // and write and nobody else, whatever the process's mask.
  EXPECT_EQ(etat.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(QFile::encodeName(prive).constData(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0700u);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("<p>secret</p>"));
}

}  // namespace

namespace {

// A new text while an input is edited: the editor writes back into the old node and closes first.
TEST_F(HtmlViewer, NewTextClosesTheEditorFirst) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100, QStringLiteral("<input type=\"text\" id=\"t\" value=\"abc\">"));
  THtmlInLine* t = Saisie(viewer, QStringLiteral("t"));
  ASSERT_TRUE(t);
  QString ecrit;
  // The value is copied while the event runs, because the node belongs to the document being
  // replaced; t must not be read once the new text is in.
  viewer.OnInlineChanged = [&](TQzCustomHTMLViewer*, THtmlInLine* AInline) { ecrit = AInline->Value(); };
  Cliquer(viewer, t->ZoneRect());
  ASSERT_EQ(viewer.EditeurOuvert(), viewer.Edit());
  // The text is changed without Enter or Escape, so the write-back can only come from the arrival
  // of the new text.
  viewer.Edit()->setText(QStringLiteral("abd"));
  viewer.SetHTMLString(QStringLiteral("autre texte"));
  EXPECT_EQ(ecrit, u"abd");
  EXPECT_EQ(viewer.EditeurOuvert(), nullptr);
  EXPECT_FALSE(viewer.Edit()->isVisible());
}

// A roll-over link is underlined only while the pointer is over it.
TEST_F(HtmlViewer, RollOverLinkIsUnderlinedOnlyUnderThePointer) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100,
          QStringLiteral("<div style=\"background-color: #FFFFFF\"><a class=\"over\" href=\"http://exemple.fr\">"
                         "un lien</a> et du texte</div>"));
  THtmlContent* texte = Noeud(viewer, [](THtmlContent* c) {
    auto* i = c->CommeInline();
    // Selects the text inside the link rather than the link node: the underline is drawn under the
    // words, and their rectangle is what gets compared.
    return i && i->InLineType() == TypeHtmlInLine::hiText && i->ClearText().startsWith(u"un");
  });
  ASSERT_TRUE(texte);
  ASSERT_FALSE(texte->Rects().empty());
  const TRect r = texte->Rects().front();
  QImage ecran(viewer.Zone()->size(), QImage::Format_RGB32);
  // The bottom row of the word's rectangle, where the underline goes.
  const auto rangeeSousLeMot = [&] {
    viewer.Zone()->render(&ecran);
    QList<QColor> rangee;
    // Right and Bottom lie just outside the rectangle: the columns stop before Right and the last
    // row is Bottom - 1.
    for (int32_t x = r.Left; x < r.Right; ++x) rangee << ecran.pixelColor(x, r.Bottom - 1);
    return rangee;
  };
  const QList<QColor> auRepos = rangeeSousLeMot();
  QTest::mouseMove(viewer.Zone(), Centre(r));
  const QList<QColor> survole = rangeeSousLeMot();
  EXPECT_NE(survole, auRepos);
  // One colour from end to end: a line.
  EXPECT_EQ(survole.count(survole.front()), survole.size());
  QEvent sortie(QEvent::Leave);
  // The leave event is sent to the viewer, not to the zone that received the move, so the viewer
  // has to pass the end of the hover on to its nodes.
  QApplication::sendEvent(&viewer, &sortie);
  EXPECT_EQ(rangeeSousLeMot(), auRepos);
}

TEST_F(HtmlViewer, MouseOverEffectAndOutEvents) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100,
          QStringLiteral("<div style=\"background-color: #FFFFFF\"><span onmouseover=\"sur\" onmouseout=\"hors\">"
                         "zone active</span> et le reste du texte</div>"));
  THtmlContent* span = Noeud(viewer, [](THtmlContent* c) { return c->OnMouseOver() == u"sur"; });
  ASSERT_TRUE(span);
  QStringList vus;
  viewer.NodeOnMouseOver = [&](TQzCustomHTMLViewer*, TShiftState, const QString& AProc, THtmlContent*,
                               TypeNodeOverEffect& AEffet) {
    vus << AProc;
    // The handler chooses the effect by adding to the set it is given; the viewer then paints it
    // over the node and keeps it until the pointer goes out.
    AEffet.Inclure(TypeNodeOverEffectItem::noeSelection);
  };
  viewer.NodeOnMouseOut = [&](TQzCustomHTMLViewer*, TShiftState, const QString& AProc, THtmlContent*) {
    vus << AProc;
  };
  const TRect zone = span->ZoneRect();
  QTest::mouseMove(viewer.Zone(), Centre(zone));
  EXPECT_EQ(vus, QStringList{QStringLiteral("sur")});
  // The hover watch runs as long as an effect is shown; it is what notices a pointer that left
  // without a move being received.
  EXPECT_NE(viewer.IdTimer(TQzCustomHTMLViewer::tmSurvol), 0);
  QImage ecran(viewer.Zone()->size(), QImage::Format_RGB32);
  viewer.Zone()->render(&ecran);
  // The effect blends the focus colour over the node's zone.
  EXPECT_NE(ecran.pixelColor(zone.Left, zone.Top), QColor(Qt::white));
  const std::vector<TRect> mots = Mots(viewer);
  QTest::mouseMove(viewer.Zone(), Centre(mots.back()));
  // Moving to the last word is enough to fire the out event and remove the effect, with no help
  // from the timer.
  EXPECT_EQ(vus, (QStringList{QStringLiteral("sur"), QStringLiteral("hors")}));
  viewer.Zone()->render(&ecran);
  EXPECT_EQ(ecran.pixelColor(zone.Left, zone.Top), QColor(Qt::white));
}


// A highlighted input loses its highlight within the hover watch once the pointer has left the window.
TEST_F(HtmlViewer, HighlightedInputLosesItsHighlightWhenThePointerLeavesTheWindow) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100, QStringLiteral("<input type=\"text\" id=\"t\" value=\"abc\"> texte"));
  THtmlInLine* t = Saisie(viewer, QStringLiteral("t"));
  ASSERT_TRUE(t);
  const QPoint p = Centre(t->ZoneRect());
  // The watch looks at the position of the real pointer while the highlight follows mouse events,
  // so both have to be put at the same place.
  QCursor::setPos(viewer.Zone()->mapToGlobal(p));
  // A first move one pixel away makes the second a real change of position, in case the pointer
  // was already at p.
  QTest::mouseMove(viewer.Zone(), p + QPoint(1, 0));
  QTest::mouseMove(viewer.Zone(), p);
  ASSERT_TRUE(t->Over);
  ASSERT_NE(viewer.IdTimer(TQzCustomHTMLViewer::tmSurvol), 0);
  // The first expiry changes nothing and leaves the watch running, as the second call to Expirer
  // needs.
  Expirer(viewer, TQzCustomHTMLViewer::tmSurvol);
  EXPECT_TRUE(t->Over) << "still under the pointer";
  QCursor::setPos(viewer.mapToGlobal(QPoint(viewer.width() + 50, viewer.height() + 50)));
  // Some platforms ignore setPos. The pointer would then still count as inside and the last check
  // could not hold, so the test is skipped instead of failing.
  if (viewer.rect().contains(viewer.mapFromGlobal(QCursor::pos()))) GTEST_SKIP() << "the platform has no pointer";
  Expirer(viewer, TQzCustomHTMLViewer::tmSurvol);
  EXPECT_FALSE(t->Over);
}

// The skin effect framed: the zone enlarged and framed in the colour set's dark shade; the pointer leaving the
// window erases it within the hover watch and fires the pending out event with no key state.
TEST_F(HtmlViewer, FramedSkinEffectGoesWhenThePointerLeavesTheWindow) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 400, 100,
          QStringLiteral("<div style=\"background-color: #FFFFFF\"><span onmouseover=\"sur\" onmouseout=\"hors\">"
                         "zone active</span> et le reste du texte</div>"));
  THtmlContent* span = Noeud(viewer, [](THtmlContent* c) { return c->OnMouseOver() == u"sur"; });
  ASSERT_TRUE(span);
  QStringList sorties;
  viewer.NodeOnMouseOver = [&](TQzCustomHTMLViewer*, TShiftState, const QString&, THtmlContent*,
                               TypeNodeOverEffect& AEffet) {
    AEffet.Inclure(TypeNodeOverEffectItem::noeSelectionSkin);
    AEffet.Inclure(TypeNodeOverEffectItem::noeEncadre);
  };
  viewer.NodeOnMouseOut = [&](TQzCustomHTMLViewer*, TShiftState AShift, const QString& AProc, THtmlContent*) {
    // A key state that is not empty adds "+touches" to the name, so the plain "hors" expected
    // later also proves that no key was passed.
    sorties << AProc + (AShift.EstVide() ? u""_s : u"+touches"_s);
  };
  const TRect zone = span->ZoneRect();
  QImage ecran(viewer.Zone()->size(), QImage::Format_RGB32);
  viewer.Zone()->render(&ecran);
  // The pixel three out from the corner is read before the hover. It serves later to show that the
  // frame was erased back to what was there, whatever that colour is.
  const QColor dehors = ecran.pixelColor(zone.Left - 3, zone.Top - 3);
  QCursor::setPos(viewer.Zone()->mapToGlobal(Centre(zone)));
  QTest::mouseMove(viewer.Zone(), Centre(zone));
  viewer.Zone()->render(&ecran);
  // The frame colour is taken from the document's colour set and converted, so the test does not
  // depend on a given set of colours.
  const QColor fonce = TColorVersQColor(viewer.Document()->JeuCouleur().CouleurFoncee);
  EXPECT_EQ(ecran.pixelColor(zone.Left - 3, zone.Top - 3), fonce) << "the frame, 3 pixels out";
  EXPECT_EQ(ecran.pixelColor(zone.Right + 1, zone.Bottom + 1), fonce);
  EXPECT_NE(ecran.pixelColor(zone.Left + 1, zone.Top + 1), QColor(Qt::white)) << "the blended inside";
  ASSERT_NE(viewer.IdTimer(TQzCustomHTMLViewer::tmSurvol), 0);

  // Still inside: the watch leaves everything as it is.
  Expirer(viewer, TQzCustomHTMLViewer::tmSurvol);
  EXPECT_TRUE(sorties.isEmpty());
  QCursor::setPos(viewer.mapToGlobal(QPoint(viewer.width() + 50, viewer.height() + 50)));
  if (viewer.rect().contains(viewer.mapFromGlobal(QCursor::pos()))) GTEST_SKIP() << "the platform has no pointer";
  Expirer(viewer, TQzCustomHTMLViewer::tmSurvol);
  // Exactly one out event, fired by the watch and not by the first expiry, when the pointer was
  // still inside.
  EXPECT_EQ(sorties, QStringList{u"hors"_s});
  viewer.Zone()->render(&ecran);
  EXPECT_EQ(ecran.pixelColor(zone.Left - 3, zone.Top - 3), dehors);
  EXPECT_EQ(ecran.pixelColor(zone.Left + 1, zone.Top + 1), QColor(Qt::white));

  // Back over the node, then a reload: the new drawing shows no effect either.
  QTest::mouseMove(viewer.Zone(), Centre(Mots(viewer).back()));
  // The pointer was first moved to another word, so that this one enters the node afresh and
  // brings the effect back; the frame is checked before the reload, or its absence afterwards
  // would prove nothing.
  QCursor::setPos(viewer.Zone()->mapToGlobal(Centre(zone)));
  QTest::mouseMove(viewer.Zone(), Centre(zone));
  viewer.Zone()->render(&ecran);
  ASSERT_EQ(ecran.pixelColor(zone.Left - 3, zone.Top - 3), fonce);
  viewer.Recharger();
  viewer.Zone()->render(&ecran);
  EXPECT_EQ(ecran.pixelColor(zone.Left - 3, zone.Top - 3), dehors);
}
}  // namespace

namespace {

TEST_F(HtmlViewer, F3GoesFromSearchHitToSearchHitAndWraps) {
  TQzHTMLViewer viewer;
  Montrer(viewer, 300, 100, Lignes(60));
  ASSERT_TRUE(viewer.AscenseurVisible());
  QTest::keyClick(&viewer, Qt::Key_F3);  // no hits: nothing
  EXPECT_EQ(viewer.PositionDefilement(), 0);
  std::vector<THtmlContent*> hits;
  // The texts are compared whole, so "ligne 20" cannot match a longer number. The flat list gives
  // the two hits in document order, the order in which F3 goes through them.
  for (THtmlContent* c : viewer.Document()->FlatChildNodes())
    if (auto* i = c->CommeInline(); i && (i->ClearText() == u"ligne 20" || i->ClearText() == u"ligne 40")) hits.push_back(c);
  ASSERT_EQ(hits.size(), 2u);
  viewer.SetSearchHits(hits);
  QTest::keyClick(&viewer, Qt::Key_F3);
  // The first press goes to the first hit, not past it, and puts its top at the top of the view.
  EXPECT_EQ(viewer.PositionDefilement(), hits[0]->Rects().front().Top);
  QTest::keyClick(&viewer, Qt::Key_F3);
  // A hit near the end cannot always reach the top of the view; the position then stops at the end
  // of the bar, hence the smaller of the two values.
  EXPECT_EQ(viewer.PositionDefilement(),
            std::min(hits[1]->Rects().front().Top, viewer.verticalScrollBar()->maximum()));
  // After the last hit the next press starts again from the first, so two hits alternate for as
  // long as the key is pressed.
  QTest::keyClick(&viewer, Qt::Key_F3);
  EXPECT_EQ(viewer.PositionDefilement(), hits[0]->Rects().front().Top);
}

}  // namespace
