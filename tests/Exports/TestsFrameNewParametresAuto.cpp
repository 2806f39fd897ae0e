// The trigger frame: its captions and tables, the interval rows (an interval the table does not hold keeps its
// own row), the activation handler that may refuse, the states of the controls, and the services combo.

#include "Exports/FrameNewParametresAutomatique.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/GestionCacheImages.h"
#include "Dessin/ImagePng.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Clicks 6 pixels from the left edge at mid-height, near where a check box or radio button draws
// its mark. QTest would otherwise aim at the centre of the control.
void Cliquer(QWidget* AControle) {
  QTest::mouseClick(AControle, Qt::LeftButton, {}, QPoint(6, AControle->height() / 2));
}

QStringList Libelles(const TQzComboBox* ACombo) {
  QStringList libelles;
  for (int i = 0; i < ACombo->count(); ++i) libelles << ACombo->itemText(i);
  return libelles;
}

class TServicesEssai : public TObjetInterfacable, public IGestionListeServiceEchangeData {
  ORQ_INTERFACES(TServicesEssai, TObjetInterfacable, IGestionListeServiceEchangeData)

 public:
  TServicesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The order matters: the tests address the combo rows by index, 0 for SERVEUR_HQ and 1 for SVC2.
  QStringList IdsServices() override { return {u"SERVEUR_HQ"_s, u"SVC2"_s}; }
  QString NomAffiche(const QString& AId) override { return AId == u"SVC2"_s ? u"Service annexe"_s : u"Serveur"_s; }
  QString NomImage(const QString& AId) override { return AId == u"SVC2"_s ? u"DiodeRouge"_s : u"DiodeVerte"_s; }
  bool EstDisponible(const QString& AId) override { return AId != u"SVC2"_s; }
  QString IdSelectionne() override { return Selection; }
  void SetIdSelectionne(const QString& AId) override { Selection = AId; }
  void Abonner(const IPtr<INotifListeServiceEchangeData>& ANotif) override { Abonnes << ANotif; }
  // Removes every entry equal to the subscriber, so an empty list afterwards proves that nothing
  // is still registered.
  void Desabonner(const IPtr<INotifListeServiceEchangeData>& ANotif) override { Abonnes.removeAll(ANotif); }
  QString Selection = u"SERVEUR_HQ"_s;
  QList<IPtr<INotifListeServiceEchangeData>> Abonnes;
};

struct FrameNewParametresAuto : ::testing::Test {
  TFrameNewParametresAuto Frame;
  // Number of times the frame has called its change callback. The tests compare it exactly, so a
  // setter that started to notify would show up here.
  int Changements = 0;
  // Time-based mode with no service list. ACourte picks the interval table that starts at 5
  // minutes, AAvecChoix shows the button for choosing the data, and an empty ATester leaves the
  // test button hidden.
  void Initialiser(bool ACourte, bool AAvecChoix = true, TFrameNewParametresAuto::TSurActivation AActivation = {},
                   TNotifyEvent ATester = {}) {
    Frame.resize(600, 200);
    Frame.Initialiser(false, [this] { ++Changements; }, std::move(AActivation), {}, nullptr, std::move(ATester),
                      ACourte, false, AAvecChoix);
  }
};

TEST_F(FrameNewParametresAuto, LesLibellesEtLesTablesDIntervalles) {
  Initialiser(true);
  EXPECT_EQ(Frame.LblDeclencherA->Caption(), "Premier déclenchement à");
  EXPECT_EQ(Frame.LblRepetitionToutesLes->Caption(), "Export toutes les");
  EXPECT_EQ(Frame.LblChoixDonneesExport->Caption(), "Choix des données à exporter");
  EXPECT_EQ(Frame.RadioFermeture->Caption(), "A chaque fermeture");
  EXPECT_EQ(Frame.RadioSave->Caption(), "A chaque enregistrement");
  EXPECT_EQ(Frame.CheckBoxActiver->Caption(), "Activer l'export automatique");
  EXPECT_EQ(Frame.ButtonTester->Caption(), "Tester maintenant");
  // Without a test handler, no test button.
  EXPECT_FALSE(Frame.ButtonTester->isVisibleTo(&Frame));
  // The frame is never shown, so isVisible would be false for every child. isVisibleTo tells
  // whether the control would appear if the frame did.
  EXPECT_FALSE(Frame.RadioFermeture->isVisibleTo(&Frame));
  EXPECT_TRUE(Frame.CBFrequence->isVisibleTo(&Frame));
  EXPECT_FALSE(Frame.CBServicesData->isVisibleTo(&Frame));
  EXPECT_EQ(Libelles(Frame.CBFrequence),
            (QStringList{u"5 minutes"_s, u"1/4 d'heure"_s, u"1/2 heure"_s, u"1 heure"_s, u"2 heures"_s,
                         u"3 heures"_s, u"4 heures"_s, u"5 heures"_s, u"6 heures"_s, u"7 heures"_s, u"8 heures"_s,
                         u"9 heures"_s, u"10 heures"_s, u"11 heures"_s, u"12 heures"_s, u"24 heures"_s}));
  // No interval has been set yet: the last row is the one selected after initialisation.
  EXPECT_EQ(Frame.CBFrequence->currentText(), "24 heures");
  // The other table begins at 2 hours. Its 12 rows fit the hours 2 to 12, which make 11, plus 24
  // hours.
  const auto longue = TFrameNewParametresAuto::TableIntervalles(false);
  ASSERT_EQ(longue.size(), 12);
  EXPECT_EQ(longue.first().Minutes, 120);
  EXPECT_EQ(longue.first().Libelle, "2 heures");
  EXPECT_EQ(longue.last().Minutes, 1440);
}

TEST_F(FrameNewParametresAuto, UnIntervalleDeLaTableSeRelitTelQuel) {
  Initialiser(true);
  Frame.SetIntervalle(15);
  EXPECT_EQ(Frame.CBFrequence->currentText(), "1/4 d'heure");
  EXPECT_EQ(Frame.GetIntervalle(), 15);
  // 720 minutes is 12 x 60, the row "12 heures".
  Frame.SetIntervalle(720);
  EXPECT_EQ(Frame.GetIntervalle(), 720);
}

// 45 minutes is in neither table: it used to show "24 heures" and be saved back as 1440.
TEST_F(FrameNewParametresAuto, UnIntervalleHorsTableGardeSaLigneEtSaValeur) {
  // 45 falls between 30 and 60 minutes in one table and before the first row, 120, in the other,
  // so the added row is tried both inside the list and at its head.
  for (const bool courte : {true, false}) {
    SCOPED_TRACE(courte);
    TFrameNewParametresAuto frame;
    frame.Initialiser(false, {}, {}, {}, nullptr, {}, courte, false, false);
    // Counted before any unknown interval is set, so that the added row can be told from those of
    // the table.
    const qsizetype lignes = frame.CBFrequence->count();
    frame.SetIntervalle(45);
    EXPECT_EQ(frame.CBFrequence->currentText(), "45 minutes");
    EXPECT_EQ(frame.GetIntervalle(), 45);
    EXPECT_EQ(frame.CBFrequence->count(), lignes + 1);
    // Placed by its length.
    EXPECT_LT(frame.CBFrequence->currentIndex(), frame.CBFrequence->findText(u"2 heures"_s));
    // Calls the click handler directly, without the mouse: refreshing the controls must not bring
    // the interval back to a row of the table.
    frame.ParamsAutomatiqueClick(frame.CheckBoxActiver);
    EXPECT_EQ(frame.GetIntervalle(), 45);
    // The same value again takes the same row.
    frame.SetIntervalle(45);
    EXPECT_EQ(frame.CBFrequence->count(), lignes + 1);
    // 150 lies between the rows of 120 and 180 minutes and is labelled in minutes, not as two and
    // a half hours.
    frame.SetIntervalle(150);
    EXPECT_EQ(frame.CBFrequence->currentText(), "150 minutes");
    // A value the table holds takes the table's own caption, not "180 minutes", even after rows
    // have been added.
    frame.SetIntervalle(180);
    EXPECT_EQ(frame.CBFrequence->currentText(), "3 heures");
  }
  // No interval at all keeps the last row.
  TFrameNewParametresAuto frame;
  frame.Initialiser(false, {}, {}, {}, nullptr, {}, true, false, false);
  // Zero gets no row of its own, so reading the interval back gives 1440, the value of the row
  // left selected, and not 0.
  frame.SetIntervalle(0);
  EXPECT_EQ(frame.CBFrequence->currentText(), "24 heures");
  EXPECT_EQ(frame.GetIntervalle(), 1440);
}

TEST_F(FrameNewParametresAuto, UneActivationRefuseeRemetLaCaseSansChangement) {
  // Captured by reference, so the same handler refuses the first click and accepts the second.
  bool accepter = false;
  QList<bool> demandes;
  Initialiser(true, true, [&](bool ACoche) {
    demandes << ACoche;
    return accepter;
  });
  Frame.SetActif(false);
  Cliquer(Frame.CheckBoxActiver);
  // Asked once, with the state the box is about to take. The single entry also shows that
  // SetActif(false) does not consult the handler.
  EXPECT_EQ(demandes, QList<bool>{true});
  EXPECT_FALSE(EstCoche(Frame.CheckBoxActiver));
  EXPECT_FALSE(Frame.Actif());
  // A refused click must not count as a change, or the owner would be told of a setting that has
  // not moved.
  EXPECT_EQ(Changements, 0);
  EXPECT_FALSE(Frame.CBFrequence->isEnabled());
  accepter = true;
  Cliquer(Frame.CheckBoxActiver);
  EXPECT_TRUE(EstCoche(Frame.CheckBoxActiver));
  EXPECT_TRUE(Frame.Actif());
  EXPECT_EQ(Changements, 1);
  EXPECT_TRUE(Frame.CBFrequence->isEnabled());
}

TEST_F(FrameNewParametresAuto, DecocherDesactiveSansPerdreLesValeurs) {
  Initialiser(true);
  Frame.SetActif(true);
  // The time is a fraction of a day: 8.5 / 24 is half past eight, shown as "08h30".
  Frame.SetHeure(8.5 / 24);
  Frame.SetIntervalle(30);
  Frame.SetFiltres(TypeFiltresImportExport{ExpStd_Matieres});
  EXPECT_TRUE(Frame.PanelHeureExport->isEnabled());
  EXPECT_EQ(Frame.PanelHeureExport->Caption(), "08h30");
  // The box is ticked, so this click unticks it. No activation handler was given, and an empty one
  // does not block the change.
  Cliquer(Frame.CheckBoxActiver);
  EXPECT_FALSE(Frame.Actif());
  // The casts give the braced list a single element type; the controls are of different classes
  // and the loop could not deduce one.
  for (QWidget* w : {static_cast<QWidget*>(Frame.PanelHeureExport), static_cast<QWidget*>(Frame.CBFrequence),
                     static_cast<QWidget*>(Frame.BtnChoixDonneesExport),
                     static_cast<QWidget*>(Frame.LblChoixDonneesExport)})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(Frame.GetIntervalle(), 30);
  EXPECT_DOUBLE_EQ(Frame.Heure(), 8.5 / 24);
  EXPECT_EQ(Frame.GetFiltres(), TypeFiltresImportExport{ExpStd_Matieres});
  EXPECT_EQ(Frame.PanelHeureExport->Caption(), "08h30");
  // A box that cannot be ticked leaves everything disabled.
  Frame.SetActif(true);
  // The box is ticked again first, so that only SetActivable(false) can explain the disabled
  // combo.
  Frame.SetActivable(false);
  EXPECT_FALSE(Frame.CBFrequence->isEnabled());
}

TEST_F(FrameNewParametresAuto, ChoisirUnIntervalleLeRetientEtPrevient) {
  Initialiser(true);
  Frame.SetActif(true);
  Frame.CBFrequence->setFocus();
  Frame.CBFrequence->setCurrentIndex(2);
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
  // emits it. Row 2 is "1/2 heure", hence 30 minutes and a single notification.
  emit Frame.CBFrequence->activated(2);
  EXPECT_EQ(Frame.GetIntervalle(), 30);
  EXPECT_EQ(Changements, 1);
}

TEST_F(FrameNewParametresAuto, SansChoixDesDonneesLesControlesRemontent) {
  // The two frames differ only in the last argument, so any difference in position comes from the
  // missing data choice.
  TFrameNewParametresAuto avec;
  avec.Initialiser(false, {}, {}, {}, nullptr, {}, true, false, true);
  TFrameNewParametresAuto sans;
  sans.Initialiser(false, {}, {}, {}, nullptr, {}, true, false, false);
  EXPECT_TRUE(avec.BtnChoixDonneesExport->isVisibleTo(&avec));
  EXPECT_FALSE(sans.BtnChoixDonneesExport->isVisibleTo(&sans));
  EXPECT_LT(sans.LblDeclencherA->y(), avec.LblDeclencherA->y());
  EXPECT_EQ(avec.PanelHeureExport->x(), avec.CBFrequence->x());
  // Both input controls share a column that starts at least 5 pixels after the wider of the two
  // captions, so neither caption is overlapped.
  EXPECT_GE(avec.PanelHeureExport->x(),
            qMax(avec.LblDeclencherA->width(), avec.LblRepetitionToutesLes->width()) + avec.LblDeclencherA->x() + 5);
}

TEST_F(FrameNewParametresAuto, LeModeEvenementMontreLesBoutonsRadio) {
  Frame.Initialiser(true, [this] { ++Changements; }, {}, {}, nullptr, {}, true, false, false);
  EXPECT_TRUE(Frame.RadioFermeture->isVisibleTo(&Frame));
  EXPECT_FALSE(Frame.PanelHeureExport->isVisibleTo(&Frame));
  EXPECT_FALSE(Frame.CBFrequence->isVisibleTo(&Frame));
  Frame.SetActif(true);
  Frame.SetSurFermeture(true);
  EXPECT_TRUE(Frame.SurFermeture());
  Cliquer(Frame.RadioSave);
  EXPECT_FALSE(Frame.SurFermeture());
  // Only the click is counted: SetActif and SetSurFermeture, called from code, do not notify.
  EXPECT_EQ(Changements, 1);
}

TEST_F(FrameNewParametresAuto, LeServiceDuServeurArriveCommeUnIdentifiantVide) {
  // Declared outside the inner block so that it outlives the frame and its subscriber list can
  // still be read afterwards.
  const auto services = CreerInterface<TServicesEssai>();
  QStringList recus;
  int tests = 0;
  {
    TFrameNewParametresAuto frame;
    frame.resize(600, 200);
    frame.Initialiser(false, {}, {}, [&](const QString& AId) { recus << AId; },
                      IPtr<IGestionListeServiceEchangeData>(services.get()), [&](QObject*) { ++tests; }, true, false,
                      false);
    EXPECT_EQ(frame.CheckBoxActiver->Caption(), "Activer l'export automatique de données au travers de");
    EXPECT_TRUE(frame.CBServicesData->isVisibleTo(&frame));
    EXPECT_EQ(Libelles(frame.CBServicesData), (QStringList{u"Serveur"_s, u"Service annexe"_s}));
    // Initialisation already reports the selection once, and SERVEUR_HQ is passed on as an empty
    // string. Other identifiers, such as SVC2 below, arrive unchanged.
    EXPECT_EQ(recus, QStringList{QString()});
    // Stops the test here if there is no subscriber, since first() on an empty list is invalid.
    ASSERT_EQ(services->Abonnes.size(), 1);
    services->Selection = u"SVC2"_s;
    // Plays the part of the list announcing a change: the frame must read the selection again,
    // report it and move the combo to it.
    services->Abonnes.first()->RafraichirServices();
    EXPECT_EQ(recus.last(), "SVC2");
    EXPECT_EQ(frame.CBServicesData->currentText(), "Service annexe");
    // Choosing a service in the combo makes it the list's selection.
    frame.SetActif(true);
    frame.CBServicesData->setCurrentIndex(0);
    emit frame.CBServicesData->activated(0);
    EXPECT_EQ(services->Selection, "SERVEUR_HQ");
    EXPECT_TRUE(frame.ButtonTester->isVisibleTo(&frame));
    // The button is aligned on the right edge of the frame, which was resized to 600.
    EXPECT_EQ(frame.ButtonTester->x() + frame.ButtonTester->width(), 600);
    QTest::mouseClick(frame.ButtonTester, Qt::LeftButton);
    EXPECT_EQ(tests, 1);
  }
  // The frame gone, its subscription goes with it.
  EXPECT_TRUE(services->Abonnes.isEmpty());
}

// The darkest pixel of the painted box between two columns.
int PlusSombre(const QImage& AImage, int ADe, int AA) {
  // Starts at white, so a range holding no column returns 255. The right end is also limited to
  // the width of the image.
  int sombre = 255;
  for (int x = ADe; x < AA && x < AImage.width(); ++x)
    for (int y = 0; y < AImage.height(); ++y) sombre = std::min(sombre, qGray(AImage.pixel(x, y)));
  return sombre;
}

// Each row of the services combo is painted with the service's image from the image cache, then its display name,
// in silver for a service the list reports unavailable.
TEST(ServicesDuDeclencheur, ChaqueLigneMontreLImageDuServiceEtSonNom) {
  EnregistrerGestionCacheImages();
  const auto services = CreerInterface<TServicesEssai>();
  TFrameNewParametresAuto frame;
  frame.resize(600, 200);
  frame.Initialiser(false, {}, {}, {}, IPtr<IGestionListeServiceEchangeData>(services.get()), {}, true, false, false);
  TQzComboBox* combo = frame.CBServicesData;
  // A fixed width gives known columns: the text is searched up to 240 - 30 = 210, which leaves out
  // the right end of the combo.
  combo->resize(240, combo->height());
  const TQzPngImage* verte = ImageDepuisCache(u"DiodeVerte"_s);
  const TQzPngImage* rouge = ImageDepuisCache(u"DiodeRouge"_s);
  ASSERT_TRUE(verte && rouge);
  // The centre pixel serves as the signature of each image; the two must differ or the searches
  // below would prove nothing.
  const QRgb centreVert = verte->Image().pixel(verte->Width() / 2, verte->Height() / 2);
  const QRgb centreRouge = rouge->Image().pixel(rouge->Width() / 2, rouge->Height() / 2);
  ASSERT_NE(centreVert, centreRouge);

  // Looks for an exact colour anywhere in the picture. Alpha is forced to opaque on both sides, so
  // only red, green and blue are compared.
  const auto contient = [](const QImage& AImage, QRgb ACouleur) {
    for (int y = 0; y < AImage.height(); ++y)
      for (int x = 0; x < AImage.width(); ++x)
        if ((AImage.pixel(x, y) | 0xFF000000u) == (ACouleur | 0xFF000000u)) return true;
    return false;
  };
  const QImage serveur = combo->grab().toImage();
  EXPECT_TRUE(contient(serveur, centreVert));
  EXPECT_FALSE(contient(serveur, centreRouge));
  // Its name is written in the text colour, right of the image.
  const int debutTexte = 2 + verte->Width() + 4;
  EXPECT_LT(PlusSombre(serveur, debutTexte, combo->width() - 30), 0x80);

  combo->setCurrentIndex(1);
  const QImage annexe = combo->grab().toImage();
  EXPECT_TRUE(contient(annexe, centreRouge));
  // Unavailable: its name in silver, nothing darker.
  EXPECT_GE(PlusSombre(annexe, 2 + rouge->Width() + 4, combo->width() - 30), 0xB0);
  EXPECT_LT(PlusSombre(annexe, 2 + rouge->Width() + 4, combo->width() - 30), 0xD0);
}

}  // namespace
