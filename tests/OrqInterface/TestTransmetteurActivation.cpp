// The activation relay of skinned containers and the window disabler, on real widgets (offscreen).

#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"
#include "CommunProduits/Affichage/Fiches/QzTransmetteurActivation.h"
#include "Dessin/Couleur.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// A container with its relay, as the group boxes and skinned panels are built.
class TConteneur : public QWidget, public ITransmetteurActivable {
 public:
  explicit TConteneur(QWidget* AParent = nullptr) : QWidget(AParent), Relais(new TQzTransmetteurActivation(this)) {
    Relais->SetSurActivationB([this](QObject* ASender) { Expediteurs.append(ASender); });
  }
  TNotifyEvent GetSurActivation() const override { return Relais->GetSurActivationB(); }
  void SetSurActivation(TNotifyEvent AEvent) override { Relais->SetSurActivationB(std::move(AEvent)); }
  void MAJActivationDesDescandants(bool AActivation) override { Relais->MAJActivationDesDescandants(AActivation); }

  TQzTransmetteurActivation* Relais;
  QList<QObject*> Expediteurs;
};

TEST(TransmetteurActivation, DesactiverUnGroupeDesactiveToutEtLeReactiverPreviensUneFois) {
  TConteneur groupe;
  auto* saisie = new QLineEdit(&groupe);
  auto* panneau = new TConteneur(&groupe);
  auto* coche = new QCheckBox(panneau);

  groupe.setEnabled(false);
  EXPECT_FALSE(saisie->isEnabled());
  EXPECT_FALSE(panneau->isEnabled());
  EXPECT_FALSE(coche->isEnabled());
  EXPECT_TRUE(groupe.Expediteurs.isEmpty());
  EXPECT_TRUE(panneau->Expediteurs.isEmpty());

  groupe.setEnabled(true);
  EXPECT_TRUE(saisie->isEnabled());
  EXPECT_TRUE(coche->isEnabled());
  ASSERT_EQ(groupe.Expediteurs.size(), 1);
  EXPECT_EQ(groupe.Expediteurs[0], &groupe);
  // The nested panel becomes usable again through its own relay, once.
  ASSERT_EQ(panneau->Expediteurs.size(), 1);
  EXPECT_EQ(panneau->Expediteurs[0], panneau);
}

TEST(TransmetteurActivation, UnControleDesactiveExpresResteDesactiveQuandLeGroupeRevient) {
  TConteneur groupe;
  auto* droitManquant = new QLineEdit(&groupe);
  auto* panneau = new TConteneur(&groupe);
  auto* sousDroitManquant = new QCheckBox(panneau);
  droitManquant->setEnabled(false);
  sousDroitManquant->setEnabled(false);
  panneau->setEnabled(false);

  groupe.setEnabled(false);
  groupe.setEnabled(true);
  EXPECT_FALSE(droitManquant->isEnabled());
  EXPECT_FALSE(panneau->isEnabled());
  EXPECT_FALSE(sousDroitManquant->isEnabled());
  EXPECT_TRUE(panneau->Expediteurs.isEmpty());

  panneau->setEnabled(true);
  EXPECT_FALSE(sousDroitManquant->isEnabled());
  EXPECT_EQ(panneau->Expediteurs.size(), 1);
}

TEST(TransmetteurActivation, SansSuiviLeGroupeNePrevientPas) {
  TConteneur groupe;
  groupe.Relais->SetSuivi(false);
  groupe.setEnabled(false);
  groupe.setEnabled(true);
  EXPECT_TRUE(groupe.Expediteurs.isEmpty());
}

class TFormeAttente : public QWidget, public IRequeteFenetreDesactivable {
 public:
  bool ResterActive() override { return true; }
};

class DesactivateurFenetres : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& f : Formes) {
      f = std::make_unique<QWidget>();
      f->show();
    }
    Attente.show();
    Formes[1]->activateWindow();
    QApplication::setActiveWindow(Formes[1].get());
  }
  std::unique_ptr<QWidget> Formes[3];
  TFormeAttente Attente;
};

TEST_F(DesactivateurFenetres, DesactiveLesFormesSaufLAttenteEtRendLaMainALaFormeActive) {
  ASSERT_EQ(QApplication::activeWindow(), Formes[1].get());
  IPtr<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  for (auto& f : Formes) EXPECT_FALSE(f->isEnabled());
  EXPECT_TRUE(Attente.isEnabled());

  QApplication::setActiveWindow(&Attente);
  d->Reactiver();
  for (auto& f : Formes) EXPECT_TRUE(f->isEnabled());
  EXPECT_TRUE(QTest::qWaitForWindowActive(Formes[1].get(), 1000));
  d->Reactiver();
  for (auto& f : Formes) EXPECT_TRUE(f->isEnabled());
}

// A disabled window drops the focus of its control; the user types on in it once the wait is over.
TEST_F(DesactivateurFenetres, ChaqueFormeRetrouveLeControleQuiAvaitLeFocus) {
  // The focused controls are not the first of their windows: activation alone would focus the first one.
  auto* premier = new QLineEdit(Formes[1].get());
  auto* champ = new QLineEdit(Formes[1].get());
  auto* premierFormeInactive = new QLineEdit(Formes[2].get());
  auto* champFormeInactive = new QLineEdit(Formes[2].get());
  for (QLineEdit* edit : {premier, champ, premierFormeInactive, champFormeInactive}) edit->show();
  champFormeInactive->setFocus();
  champ->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), champ);
  IPtr<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  EXPECT_NE(Formes[1]->focusWidget(), champ);
  d->Reactiver();
  EXPECT_TRUE(QTest::qWaitForWindowActive(Formes[1].get(), 1000));
  EXPECT_EQ(Formes[1]->focusWidget(), champ);
  EXPECT_EQ(Formes[2]->focusWidget(), champFormeInactive);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == champ; }, 1000));
}

TEST_F(DesactivateurFenetres, UneFormeFermeeOuDejaDesactiveeEstLaisseeEtLaLiberationReactive) {
  Formes[0]->setEnabled(false);
  IPtr<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  Formes[2].reset();
  // A window made after the closing may take the freed memory: it must not be touched.
  auto remplacante = std::make_unique<QWidget>();
  remplacante->setEnabled(false);
  d = nullptr;
  EXPECT_FALSE(Formes[0]->isEnabled());
  EXPECT_TRUE(Formes[1]->isEnabled());
  EXPECT_FALSE(remplacante->isEnabled());
}

// A click made during a short wait, on a window it disabled, is not lost: the button gets it once the wait is
// over, once; a button no longer under the pointer, or a window left disabled, gets nothing.
TEST_F(DesactivateurFenetres, LesTouchesFrappeesPendantLAttenteArriventApresElleDansLeChamp) {
  auto* champ = new QLineEdit(Formes[1].get());
  champ->show();
  champ->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Formes[1].get()));
  QTest::keyClicks(champ, QStringLiteral("ab"));
  IPtr<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  QTest::keyClicks(champ, QStringLiteral("cd"));
  EXPECT_EQ(champ->text(), QStringLiteral("ab"));
  d->Reactiver();
  EXPECT_TRUE(QTest::qWaitFor([champ] { return champ->text() == QStringLiteral("abcd"); }, 1000))
      << champ->text().toStdString();
  QTest::keyClicks(champ, QStringLiteral("e"));
  EXPECT_EQ(champ->text(), QStringLiteral("abcde"));
}

TEST_F(DesactivateurFenetres, UnClicPendantLAttenteArriveApresElle) {
  Formes[1]->resize(200, 100);
  auto* bouton = new QPushButton(QStringLiteral("Ouvrir"), Formes[1].get());
  bouton->setGeometry(10, 10, 100, 30);
  bouton->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Formes[1].get()));
  int32_t clics = 0;
  QObject::connect(bouton, &QPushButton::clicked, [&clics] { ++clics; });
  IPtr<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(clics, 0);
  d->Reactiver();
  EXPECT_TRUE(QTest::qWaitFor([&clics] { return clics == 1; }, 1000));
  QApplication::processEvents();
  EXPECT_EQ(clics, 1);
  // Moved away meanwhile: the click is for what is there now, not for it.
  d->Desactiver();
  QTest::mouseClick(bouton, Qt::LeftButton);
  bouton->move(110, 60);
  d->Reactiver();
  QTest::qWait(50);
  EXPECT_EQ(clics, 1);
}

// The design outline: a dotted grey frame, the name and class, then the place and size; a control with children
// gets no text under option 4.
TEST(ContourConception, CadrePointilleGrisEtTexteDuControle) {
  QWidget controle;
  controle.setObjectName(QStringLiteral("PanneauEssai"));
  controle.setGeometry(5, 6, 320, 60);
  const QRgb gris = QColor(TColorVersQColor(clGrayText)).rgb();
  const auto peindre = [&](uint8_t AOptions) {
    QImage image(controle.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    DessinerContourConception(peintre, controle, AOptions, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter);
    return image;
  };
  const auto grisDedans = [&](const QImage& AImage) {
    int n = 0;
    for (int y = 3; y < AImage.height() - 3; ++y)
      for (int x = 3; x < AImage.width() - 3; ++x) n += AImage.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  const QImage seul = peindre(ContourNomEtClasse | ContourPositionEtTaille | ContourSansTexteSiEnfants);
  int grisHaut = 0;
  for (int x = 0; x < seul.width(); ++x) grisHaut += seul.pixel(x, 0) == gris;
  EXPECT_GT(grisHaut, seul.width() / 4) << "the frame along the top";
  EXPECT_LT(grisHaut, seul.width()) << "dotted";
  EXPECT_GT(grisDedans(seul), 0) << "the text";
  EXPECT_EQ(grisDedans(peindre(0)), 0) << "no option, no text";
  new QWidget(&controle);
  EXPECT_EQ(grisDedans(peindre(ContourNomEtClasse | ContourSansTexteSiEnfants)), 0) << "children: no text";
  EXPECT_GT(grisDedans(peindre(ContourNomEtClasse)), 0);
}

}  // namespace
