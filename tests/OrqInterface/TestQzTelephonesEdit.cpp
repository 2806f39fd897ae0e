// The telephone-list editor: stored digits, the visible lines and the editor's height, the SMS box and the
// events of typing and ticking.

#include "CommunProduits/Affichage/Saisies/QzTelephonesEdit.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Every test starts with an editor on a shown form at 96 PPI. The form owns the editor as its Qt
// parent, so FEditeur is a plain pointer that dies with FFiche and must not be deleted apart.
class QzTelephonesEdit : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(500, 300)));
    FEditeur = new TQzTelephonesEdit(FFiche.get());
    FFiche->show();
    // The window is made active so that a field can take the focus for typed keys. The events are
    // then run because the editor defers its layout, and the tests must start from a settled one.
    QApplication::setActiveWindow(FFiche.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    FixtureDessin::TearDown();
  }
  std::unique_ptr<QWidget> FFiche;
  TQzTelephonesEdit* FEditeur = nullptr;
};

TEST_F(QzTelephonesEdit, LesChiffresSeulsSontGardesEtLesMemesNInvalidentPas) {
  EXPECT_FALSE(FEditeur->AMettreAJour());
  // A change of digits marks the editor for an update that is carried out with the pending events;
  // until then the line's field may still show the former text. The separators are dropped on
  // storing and the display puts its own spaces back.
  FEditeur->SetNumero(TGTFixe, QStringLiteral("01-23 45.67 89"));
  EXPECT_EQ(FEditeur->GetNumero(TGTFixe), "0123456789");
  EXPECT_TRUE(FEditeur->AMettreAJour());
  QApplication::processEvents();
  EXPECT_FALSE(FEditeur->AMettreAJour());
  EXPECT_EQ(FEditeur->Ligne(TGTFixe)->EditNumero()->text(), "01 23 45 67 89");
  // The stored digits are compared, not the text given, so the same number written without
  // separators asks for no update.
  FEditeur->SetNumero(TGTFixe, QStringLiteral("0123456789"));
  EXPECT_FALSE(FEditeur->AMettreAJour());
  FEditeur->SetNumero(TGTFixe, QStringLiteral("00 11 22 33 44 55 66"));
  // The fourteen digits lose their leading 00, which leaves the twelve that are stored.
  EXPECT_EQ(FEditeur->GetNumero(TGTFixe), "112233445566");
}

TEST_F(QzTelephonesEdit, DeuxLignesSousLeTitreEtLaHauteurSuit) {
  const int32_t hauteurTrois = FEditeur->height();
  FEditeur->SetGenreTelephones({TGTFixe, TGTMobile});
  QApplication::processEvents();
  EXPECT_FALSE(FEditeur->Ligne(TGTFixe)->isHidden());
  EXPECT_FALSE(FEditeur->Ligne(TGTMobile)->isHidden());
  EXPECT_TRUE(FEditeur->Ligne(TGTBureau)->isHidden());
  EXPECT_TRUE(FEditeur->Ligne(TGTFax)->isHidden());
  const int32_t titre = FEditeur->LabelTitre()->height();
  EXPECT_EQ(FEditeur->Ligne(TGTFixe)->y(), titre);
  EXPECT_GT(FEditeur->Ligne(TGTMobile)->y(), FEditeur->Ligne(TGTFixe)->y());
  // Every visible line counts for its height plus one pixel below the title, so with lines of 20
  // the editor is 42 higher than its title. Hidden lines take no room.
  EXPECT_EQ(FEditeur->height(), titre + 2 * (FEditeur->Ligne(TGTFixe)->height() + 1));
  EXPECT_LT(FEditeur->height(), hauteurTrois);
}

TEST_F(QzTelephonesEdit, LaCaseSMSEtLesEvenements) {
  TQzCheckBox* sms = FEditeur->Ligne(TGTMobile)->CheckSMS();
  EXPECT_TRUE(sms->isHidden());
  FEditeur->SetGestionSMS(true);
  QApplication::processEvents();
  EXPECT_FALSE(sms->isHidden());
  EXPECT_TRUE(FEditeur->Ligne(TGTFixe)->CheckSMS()->isHidden());
  // The box is shown once SMS handling is on, but stays disabled while the mobile number is empty.
  // Typing the first digits below enables it.
  EXPECT_FALSE(sms->isEnabled());

  std::vector<std::pair<TypeGenreTelephone, QString>> numeros;
  std::vector<bool> acceptes;
  FEditeur->NumeroDuGenreChanged = [&numeros](TypeGenreTelephone AGenre, const QString& AValeur) {
    numeros.emplace_back(AGenre, AValeur);
  };
  FEditeur->AccepteSMSChanged = [&acceptes](bool AAccepte) { acceptes.push_back(AAccepte); };
  TQzNumTelephoneEdit* numero = FEditeur->Ligne(TGTMobile)->EditNumero();
  numero->setFocus();
  QTest::keyClicks(numero, QStringLiteral("06"));
  // This stops the test when no event came, since back() on an empty vector is undefined.
  ASSERT_FALSE(numeros.empty());
  EXPECT_EQ(numeros.back(), std::make_pair(TGTMobile, QStringLiteral("06")));
  EXPECT_EQ(FEditeur->GetNumero(TGTMobile), "06");
  EXPECT_TRUE(sms->isEnabled());
  sms->SetChecked(true);
  EXPECT_EQ(acceptes, std::vector<bool>{true});
  // A refresh by code raises nothing.
  FEditeur->SetGestionSMS(false);
  FEditeur->SetGestionSMS(true);
  FEditeur->Disposer();
  EXPECT_EQ(acceptes, std::vector<bool>{true});
}

// On a screen of twice the resolution every line is twice as high and the editor grows with them; back on the
// first screen it is as it was.
TEST_F(QzTelephonesEdit, UnChangementDEcranRedisposeLesLignesALaNouvelleEchelle) {
  ASSERT_NE(EcranDe(192), nullptr);
  QApplication::processEvents();
  const int32_t hauteur96 = FEditeur->height();
  const int32_t largeur96 = FEditeur->width();
  EXPECT_EQ(FEditeur->Ligne(TGTFixe)->height(), 20);

  FFiche->setScreen(EcranDe(192));
  QApplication::processEvents();
  for (const TypeGenreTelephone genre : {TGTFixe, TGTMobile, TGTBureau})
    EXPECT_EQ(FEditeur->Ligne(genre)->height(), 40);
  const int32_t titre = FEditeur->LabelTitre()->height();
  EXPECT_EQ(FEditeur->Ligne(TGTFixe)->y(), titre);
  // A line of 20 becomes 40 at 192 PPI, but the pixel between lines is not scaled: the three lines
  // add 3 x 41 = 123 to the title's height.
  EXPECT_EQ(FEditeur->height(), titre + 3 * (40 + 1));
  EXPECT_GT(FEditeur->width(), largeur96);

  FFiche->setScreen(EcranDe(96));
  QApplication::processEvents();
  EXPECT_EQ(FEditeur->Ligne(TGTFixe)->height(), 20);
  EXPECT_EQ(FEditeur->height(), hauteur96);
}


}  // namespace
