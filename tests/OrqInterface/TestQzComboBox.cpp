// The drop-down list: the width of the open list, the marked item, the default text and the text lookup.

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "Dessin/Couleur.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Checks the drop-down list by setting up items, handlers and the current choice, then calling the
// control's own sizing, drawing and lookup methods or sending it real wheel and help events. The
// fixture declares one monitor and puts a 120-pixel box in a 400-pixel form. The form stays hidden
// until a test needs a popup, an event or a hint. Results are read from return values, from the
// pixels of an image, or from a counter that the drawing handlers increase.
class QzComboBox : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    DefinirMoniteurs({TMoniteur{TRect{0, 0, 1200, 900}, TRect{0, 0, 1200, 860}, 96}});
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(100, 100, 400, 200));
    FCombo = new TQzComboBox(FFiche.get());
    FCombo->setGeometry(10, 10, 120, FCombo->height());
  }
  void TearDown() override {
    // The form owns the box, so this deletes both, while the declared monitor is still in place.
    // FCombo dangles from here on, and the next SetUp assigns a new one.
    FFiche.reset();
    DefinirMoniteurs({});
    FixtureDessin::TearDown();
  }
  // Asked of the style, so the expected widths hold whatever scroll bar the platform draws.
  int32_t Barre() const { return FCombo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FCombo); }
  std::unique_ptr<QWidget> FFiche;
  TQzComboBox* FCombo = nullptr;
};

TEST_F(QzComboBox, LargeurDeLaListe) {
  FCombo->addItem(QStringLiteral("court"));
  FCombo->addItem(QString(2000, u'M'));
  // 2000 letters M want far more than 800 pixels, so 800 is the cap here. The scroll bar and the
  // 10 pixels are added after it.
  EXPECT_EQ(FCombo->CalculerLargeurListe(), 800 + Barre() + 10);
  // Widths given by the event are not capped.
  FCombo->OnCalcItemWidth = [](QWidget*, ICanvas&, int32_t AIndex) { return AIndex == 1 ? 1500 : 30; };
  // The widest answer counts: 1500 for item 1 against 30 for item 0.
  EXPECT_EQ(FCombo->CalculerLargeurListe(), 1500 + Barre() + 10);
  // Never narrower than the control.
  FCombo->OnCalcItemWidth = [](QWidget*, ICanvas&, int32_t) { return 5; };
  FCombo->addItem(QStringLiteral("x"));
  FFiche->show();
  // The floor is read on the view of the open list. The handler's 5 pixels, plus the bar and 10,
  // would otherwise leave the list narrower than the box.
  FCombo->showPopup();
  EXPECT_GE(FCombo->view()->minimumWidth(), FCombo->width());
  FCombo->hidePopup();
}

TEST_F(QzComboBox, LElementMarqueSeDessineSurGrisEtIgnoreLesEvenements) {
  for (const char* t : {"un", "deux", "trois"}) FCombo->addItem(QString::fromUtf8(t));
  FCombo->ElementMarque = 2;
  int appels = 0;
  FCombo->OnComboBoxDrawItem = [&appels](QWidget*, ICanvas&, int32_t, int32_t, int32_t, const TRect&,
                                         TOwnerDrawState) { ++appels; };
  // Both events share one counter, so a call to either for the marked item would be seen.
  FCombo->OnClosedBoxDrawItem = FCombo->OnComboBoxDrawItem;
  FCombo->setCurrentIndex(2);
  QImage image = ImageBlanche(120, 18);
  {
    TCanvasPeintre canevas(image);
    FCombo->DessinerElement(canevas, 2, TRect{0, 0, 120, 18}, TOwnerDrawState{TOwnerDrawStateFlag::odComboBoxEdit});
  }
  EXPECT_EQ(appels, 0);
  // A point near the right edge on row 1, clear of the text. The system colour goes through QColor
  // and back to become the plain colour a pixel holds.
  EXPECT_EQ(Pixel(image, 110, 1), QColorVersTColor(TColorVersQColor(clGrayText)));
  bool blanc = false;
  // One pure white pixel is enough as proof of white text, since the shape of the letters depends
  // on the font.
  for (int x = 20; x < 110; ++x)
    for (int y = 0; y < 18; ++y) blanc |= Pixel(image, x, y) == clWhite;
  EXPECT_TRUE(blanc);
  // Another item goes to the event.
  {
    TCanvasPeintre canevas(image);
    FCombo->DessinerElement(canevas, 1, TRect{0, 0, 120, 18}, TOwnerDrawState());
  }
  EXPECT_EQ(appels, 1);
}

TEST_F(QzComboBox, TexteParDefautEtSelectionDUnTexte) {
  FCombo->SetDefaultText(QStringLiteral("Choisir"));
  FCombo->addItem(QStringLiteral("un"));
  FCombo->addItem(QStringLiteral("deux"));
  // Qt selects the first item added to an empty box, so the choice has to be cleared for the
  // default text to apply.
  FCombo->setCurrentIndex(-1);
  EXPECT_TRUE(FCombo->AfficherTexteParDefaut());
  // Not while the list is open.
  FFiche->show();
  FCombo->showPopup();
  EXPECT_FALSE(FCombo->AfficherTexteParDefaut());
  FCombo->hidePopup();
  EXPECT_TRUE(FCombo->AfficherTexteParDefaut());
  EXPECT_EQ(FCombo->SelectionnerTexte(QStringLiteral("deux")), 1);
  EXPECT_FALSE(FCombo->AfficherTexteParDefaut());
  // An unknown text returns -1 and leaves the choice on index 1 instead of clearing it.
  EXPECT_EQ(FCombo->SelectionnerTexte(QStringLiteral("trois")), -1);
  EXPECT_EQ(FCombo->currentIndex(), 1);
  FCombo->setCurrentIndex(-1);
  FCombo->setEditable(true);
  EXPECT_FALSE(FCombo->AfficherTexteParDefaut());
}

// The wheel over the closed box changes the choice, unless the control is told to ignore it.
TEST_F(QzComboBox, LaMoletteChangeLeChoixSaufSiElleEstIgnoree) {
  for (const char* texte : {"un", "deux", "trois"}) FCombo->addItem(QString::fromLatin1(texte));
  FCombo->setCurrentIndex(0);
  FFiche->show();
  const auto tourner = [this] {
    const QPointF centre(FCombo->width() / 2.0, FCombo->height() / 2.0);
    // An angle of -120 is one notch towards the user, which moves the choice one item down: 0
    // becomes 1.
    QWheelEvent molette(centre, FCombo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(FCombo, &molette);
  };
  tourner();
  ASSERT_EQ(FCombo->currentIndex(), 1);
  FCombo->IgnorerMolette = true;
  tourner();
  EXPECT_EQ(FCombo->currentIndex(), 1);
}

TEST_F(QzComboBox, UnTexteCoupeSeLitEntierDansLaBulle) {
  FCombo->addItem(QStringLiteral("court"));
  FCombo->addItem(QStringLiteral("un choix bien trop long pour tenir dans la boîte"));
  FFiche->show();
  // grab() paints the box at once, so the hint is read after a painting of the current choice. The
  // tool tip set further down needs no new painting.
  FCombo->grab();
  EXPECT_EQ(FCombo->BulleTexteCoupe(), QString()) << "the text fits";
  FCombo->setCurrentIndex(1);
  FCombo->grab();
  EXPECT_EQ(FCombo->BulleTexteCoupe(), "un choix bien trop long pour tenir dans la boîte");
  FCombo->setToolTip(QStringLiteral("Aide"));
  EXPECT_EQ(FCombo->BulleTexteCoupe(), "un choix bien trop long pour tenir dans la boîte\r\nAide");
  // With no choice, the default text is the one measured.
  FCombo->SetDefaultText(QStringLiteral("Choisissez un élément de la liste déroulante"));
  FCombo->setCurrentIndex(-1);
  FCombo->grab();
  EXPECT_EQ(FCombo->BulleTexteCoupe(), "Choisissez un élément de la liste déroulante\r\nAide");
}

// The cut text's hint shows in the application's hint window, as every other control's, not in the platform's.
TEST_F(QzComboBox, LaBulleDuTexteCoupeSAfficheDansLaFenetreDeHintCommune) {
  FCombo->addItem(QStringLiteral("un choix bien trop long pour tenir dans la boîte"));
  FCombo->setCurrentIndex(0);
  FFiche->show();
  FCombo->grab();
  // A hint shows over the active form.
  QApplication::setActiveWindow(FFiche.get());
  // The hint manager is shared by the whole application, so a hint left from before must not pass
  // for this one.
  THintManager::Application().CacherHint();
  QHelpEvent aide(QEvent::ToolTip, QPoint(2, 2), FCombo->mapToGlobal(QPoint(2, 2)));
  // Sent directly, the help event spares the test the tool tip delay.
  QApplication::sendEvent(FCombo, &aide);
  TQzHintCommun* fenetre = THintManager::Application().FenetreHint();
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->isVisible());
  EXPECT_FALSE(QToolTip::isVisible());
  THintManager::Application().CacherHint();
  QApplication::setActiveWindow(nullptr);
}

}  // namespace
