// The self-closing drop-down list driven through its abstract interface: its size by the number of lines, its
// opening upward near the bottom of the work area, what closes it (a click elsewhere, Return, Escape, another
// application) and what keeps it open (a press on its combo), and the frame of the line under the mouse.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "Dessin/Couleur.h"
#include "Dessin/EchelleEcran.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// Each test gets a shown, active form, a linker built on it and a journal in which the hide and
// accept callbacks write in the order they arrive. The tests act through FLien and look at the
// real list through Liste().
class QzListBox : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FEcran = EcranDe(96)->geometry();
    FFiche = std::make_unique<QWidget>();
    // The form sits 250 pixels below the top of the screen, which leaves room above the combo for
    // the upward opening.
    FFiche->setGeometry(QRect(FEcran.topLeft() + QPoint(100, 250), QSize(400, 200)));
    // Without a focus policy the form could not take the focus by click or Tab; the closing tests
    // move the focus between it and the list.
    FFiche->setFocusPolicy(Qt::StrongFocus);
    FFiche->show();
    // The form's own activation is over before a list opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FFiche.get()));
    FLien = std::make_unique<TAutoCloseListBoxAbstractLinker>(FFiche.get());
    FLien->SetOnHide([this](TAbstractAutoCloseListBox*) { FJournal << QStringLiteral("hide"); });
    FLien->SetOnCloseAccept([this](TAbstractAutoCloseListBox* ASender) {
      FJournal << QStringLiteral("accept %1").arg(ASender->GetItemIndex());
    });
  }
  void TearDown() override {
    // The monitors and the cursor position set by a test are global, so they are reset here to
    // keep them out of the next one.
    DefinirMoniteurs({});
    ReinitialiserPositionCurseur();
    QApplication::setActiveWindow(nullptr);
    // The linker goes before the form it was built on, and its callbacks, which capture the
    // fixture, go with it.
    FLien.reset();
    FFiche.reset();
    FixtureDessin::TearDown();
  }
  TAutoCloseListBox* Liste() const { return FLien->ListBox(); }
  static QStringList LignesListe(int ANombre) {
    QStringList lignes;
    // The texts count from 1 and the indexes from 0, so index 1 is "Ligne 2".
    for (int i = 0; i < ANombre; ++i) lignes << QStringLiteral("Ligne %1").arg(i + 1);
    return lignes;
  }
  int32_t HauteurZero() const { return QFontMetrics(Liste()->font()).height(); }
  // The list open under a combo of 50 × 20 at (10, 10) of the form, as the active window.
  void OuvrirListe(int ANombre) {
    // The rectangle gives right and bottom edges, 10 + 50 = 60 and 10 + 20 = 30, in the form's
    // coordinates. It must match the position and size passed to DropDown, as a press inside it
    // keeps the list open.
    FLien->SetComboRect(TRect{10, 10, 60, 30});
    FLien->DropDown(QPoint(10, 10), LignesListe(ANombre), 50, 20, 0);
    // The list reacts to losing activation and focus, so it must first have both. Processing the
    // events here keeps late ones from the opening out of the test's own steps.
    QApplication::setActiveWindow(Liste());
    Liste()->setFocus();
    QApplication::processEvents();
  }
  // A move or a release is sent with no button held and a press with the left one down, because
  // Qt's buttons() describes the state after the event.
  void SourisListe(QEvent::Type AType, QPoint APoint) {
    QWidget* vue = Liste()->viewport();
    QMouseEvent e(AType, APoint, vue->mapToGlobal(APoint), Qt::LeftButton,
                  AType == QEvent::MouseButtonRelease || AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(vue, &e);
  }
  QRect FEcran;
  std::unique_ptr<QWidget> FFiche;
  std::unique_ptr<TAutoCloseListBoxAbstractLinker> FLien;
  QStringList FJournal;
};

TEST_F(QzListBox, LaHauteurSuitLeNombreDeLignes) {
  const QPoint origine = FFiche->mapToGlobal(QPoint(10, 10));
  OuvrirListe(20);
  ASSERT_TRUE(FLien->DroppedDown());
  const int32_t h = HauteurZero();
  const QFontMetrics mesures(Liste()->font());
  // The width is that of the longest line, plus the vertical scroll bar, plus one text height; the
  // combo's 50 pixels are the minimum.
  const int32_t largeur = mesures.horizontalAdvance(QStringLiteral("Ligne 20")) + LargeurBarreVerticale(96) + h;
  // The 20 lines are cut to 8 visible ones of 4 + h pixels each, plus 4 for the whole. With h = 13
  // that is 4 + 8 * 17 = 140 pixels. The top is one pixel under the combo: 20 + 1 = 21.
  EXPECT_EQ(Liste()->geometry(), QRect(origine.x(), origine.y() + 21, std::max(largeur, 50), 4 + 8 * (4 + h)));
  EXPECT_TRUE(Liste()->verticalScrollBar()->isVisible());
  EXPECT_EQ(Liste()->HauteurLigne(), 4 + h);

  OuvrirListe(3);
  // With h = 13, three lines take 4 + 3 * 17 = 55 pixels. They all fit, so the scroll bar goes
  // away although the previous opening needed it.
  EXPECT_EQ(Liste()->height(), 4 + 3 * (4 + h));
  EXPECT_FALSE(Liste()->verticalScrollBar()->isVisible());

  // With no line the height falls to the fixed 4 pixels, and the requested width of 10 gives way
  // to a minimum of five text heights, 65 pixels for h = 13.
  FLien->DropDown(QPoint(10, 10), {}, 10, 20, -1);
  EXPECT_EQ(Liste()->geometry().size(), QSize(5 * h, 4));
}

TEST_F(QzListBox, PresDuBasElleSOuvreVersLeHaut) {
  const QPoint origine = FFiche->mapToGlobal(QPoint(10, 10));
  const int32_t h = HauteurZero();
  const int32_t dessous = origine.y() + 21;
  // 30 pixels below the combo, plenty above: the whole list above it.
  DefinirMoniteurs({TMoniteur{TRectDe(FEcran), TRect{FEcran.left(), FEcran.top(), FEcran.right() + 1, dessous + 30}, 96}});
  OuvrirListe(20);
  // Opened upward, the list ends exactly at the combo's top edge, without the one-pixel gap used
  // below it. Only the vertical placement is checked, since x and width are read back from the
  // list itself.
  EXPECT_EQ(Liste()->geometry(), QRect(Liste()->x(), origine.y() - (4 + 8 * (4 + h)), Liste()->width(), 4 + 8 * (4 + h)));
  // 50 pixels above the combo only: shortened to the room above, the work area's top kept.
  DefinirMoniteurs({TMoniteur{TRectDe(FEcran), TRect{FEcran.left(), origine.y() - 50, FEcran.right() + 1, dessous + 30}, 96}});
  OuvrirListe(20);
  EXPECT_EQ(Liste()->y(), origine.y() - 50);
  // The top is 50 pixels above the combo and the height is 50, so the bottom still meets the
  // combo's edge: the list is shortened at its far end and does not cover the combo.
  EXPECT_EQ(Liste()->height(), 50);
}

TEST_F(QzListBox, UnClicSurLeComboLaGardeOuverteAilleursLaFerme) {
  OuvrirListe(5);
  // The point (20, 20) lies in the combo's rectangle, which runs from 10 to 60 across and from 10
  // to 30 down. When the focus leaves, it is this cursor position that keeps the list open.
  DefinirPositionCurseur(FFiche->mapToGlobal(QPoint(20, 20)));
  QApplication::setActiveWindow(FFiche.get());
  FFiche->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(FLien->DroppedDown());

  OuvrirListe(5);
  DefinirPositionCurseur(FFiche->mapToGlobal(QPoint(300, 200)));
  QApplication::setActiveWindow(FFiche.get());
  FFiche->setFocus();
  // The closing is deferred: right after the focus change the list is still open, and it closes
  // when the events are processed. Code that tests DroppedDown() in between still gets true.
  EXPECT_TRUE(FLien->DroppedDown()) << "closed once the focus has moved";
  QApplication::processEvents();
  EXPECT_FALSE(FLien->DroppedDown());
  EXPECT_EQ(FJournal, QStringList{QStringLiteral("hide")});
}

TEST_F(QzListBox, EntreeAccepteEchapEtUneAutreApplicationFerment) {
  OuvrirListe(5);
  FLien->SetItemIndex(2);
  QTest::keyClick(Liste(), Qt::Key_Return);
  EXPECT_FALSE(FLien->DroppedDown());
  // The hide is reported before the accept, so the accept handler runs when the list has already
  // announced its closing, yet it can still read the chosen index.
  EXPECT_EQ(FJournal, (QStringList{QStringLiteral("hide"), QStringLiteral("accept 2")}));

  FJournal.clear();
  OuvrirListe(5);
  QTest::keyClick(Liste(), Qt::Key_Down);
  EXPECT_EQ(FLien->GetItemIndex(), 1);
  QTest::keyClick(Liste(), Qt::Key_Escape);
  EXPECT_FALSE(FLien->DroppedDown());
  EXPECT_EQ(FJournal, QStringList{QStringLiteral("hide")});

  FJournal.clear();
  OuvrirListe(5);
  // Leaving for another application and coming back is imitated by emitting Qt's signals. The
  // return must neither reopen the list nor report a second hide.
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(FLien->DroppedDown());
  EXPECT_EQ(FJournal, QStringList{QStringLiteral("hide")});
}

TEST_F(QzListBox, LaLigneSousLaSourisEstEncadreeEtUnClicLAccepte) {
  OuvrirListe(5);
  const QRect ligne = Liste()->visualRect(Liste()->model()->index(1, 0));
  SourisListe(QEvent::MouseMove, ligne.center());
  EXPECT_EQ(Liste()->LigneSurvolee(), 1);
  QImage image = Liste()->viewport()->grab().toImage();
  // The pixel is taken on the left edge at mid-height, where the frame passes and the text does
  // not.
  EXPECT_EQ(Pixel(image, ligne.left(), ligne.center().y()), CouleurRGB(0x0175E4));
  const QRect autre = Liste()->visualRect(Liste()->model()->index(3, 0));
  // Moving to another line must also repaint the old one, or two frames would stay on screen.
  SourisListe(QEvent::MouseMove, autre.center());
  image = Liste()->viewport()->grab().toImage();
  EXPECT_NE(Pixel(image, ligne.left(), ligne.center().y()), CouleurRGB(0x0175E4));
  EXPECT_EQ(Pixel(image, autre.left(), autre.center().y()), CouleurRGB(0x0175E4));

  // A press on the scroll bar never accepts.
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(1, 1), Liste()->verticalScrollBar()->mapToGlobal(QPointF(1, 1)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Liste()->verticalScrollBar(), &appui);
  // This release falls on a line, but its press went to the scroll bar; a line is accepted only
  // when the press was made on the lines too.
  SourisListe(QEvent::MouseButtonRelease, autre.center());
  EXPECT_TRUE(FLien->DroppedDown());

  SourisListe(QEvent::MouseButtonPress, autre.center());
  SourisListe(QEvent::MouseButtonRelease, autre.center());
  EXPECT_FALSE(FLien->DroppedDown());
  // A click reports hide on both sides of the accept, where Return gave one hide and then the
  // accept. A hide handler must therefore bear being called twice for one closing.
  EXPECT_EQ(FJournal, (QStringList{QStringLiteral("hide"), QStringLiteral("accept 3"), QStringLiteral("hide")}));
}

// The owner's drawing of the lines, on the canvas the list hands it.
TEST_F(QzListBox, LeProprietaireDessineLesLignes) {
  std::vector<int32_t> dessinees;
  FLien->SetOnDrawItem([&](TAbstractAutoCloseListBox* ASender, int32_t AIndex, const TRect& ARect, TOwnerDrawState) {
    // The sender is the linker the program holds, not the list widget behind it, so a handler can
    // compare it with its own pointer.
    EXPECT_EQ(ASender, FLien.get());
    dessinees.push_back(AIndex);
    ICanvas* canevas = ASender->GetCanvas();
    canevas->Brush.Color = AIndex == 1 ? CouleurRGB(0x00FF00) : CouleurRGB(0x0000FF);
    canevas->FillRect(ARect);
  });
  OuvrirListe(3);
  const QImage image = Liste()->viewport()->grab().toImage();
  const QRect ligne = Liste()->visualRect(Liste()->model()->index(1, 0));
  EXPECT_EQ(Pixel(image, ligne.center().x(), ligne.center().y()), CouleurRGB(0x00FF00));
  EXPECT_FALSE(dessinees.empty());
  ASSERT_NE(FLien->GetCanvas(), nullptr) << "a canvas to measure with outside the drawing";
  // Outside the drawing the canvas must already carry the list's font, or text measured with it
  // would not match the lines drawn later.
  EXPECT_EQ(FLien->GetCanvas()->Font.Name, FLien->GetFont().Name);
}

}  // namespace
