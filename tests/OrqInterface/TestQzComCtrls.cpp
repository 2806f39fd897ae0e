// The input fields: the tip of refused input and its time limit, the Enter key and its modal result, the triple
// click, the focus frame, the refused value that keeps the focus, the masked field, the password eye and the
// telephone fields.

#include "CommunProduits/Affichage/Fiches/DesactivateurFenetres.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dessin/Couleur.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "OutilsChamps.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <memory>
#include <QStyle>
#include <QTest>

namespace {

class QzComCtrls : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    TMinuterieFenetre::DefinirManuelles(true);
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(400, 200)));
  }
  void TearDown() override {
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    TMinuterieFenetre::DefinirManuelles(false);
    FixtureDessin::TearDown();
  }
  // The field shown in the active form, with the focus.
  template <typename T>
  T* Champ() {
    auto* champ = new T(FFiche.get());
    MontrerChampActif(FFiche.get(), champ);
    return champ;
  }
  static QString TexteBulle(const TQzCustomEdit* AChamp) { return TexteInfoBulle(AChamp); }
  static void Cliquer(QWidget* AWidget, QEvent::Type AType, QPoint APoint) {
    QMouseEvent e(AType, APoint, AWidget->mapToGlobal(APoint), Qt::LeftButton,
                  AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &e);
  }
  std::unique_ptr<QWidget> FFiche;
};

TEST_F(QzComCtrls, UnChampEnLectureSeuleExpliqueLesTouchesImprimablesEtLaBulleSeFermeApresCinqSecondes) {
  auto* champ = Champ<TQzEdit>();
  EXPECT_EQ(champ->height(), ScaleSelonPPI(20, 96));
  champ->SetReadOnly(true);
  for (auto [touche, modificateurs] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
                                       {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_C, Qt::ControlModifier},
                                       {Qt::Key_A, Qt::AltModifier}}) {
    QTest::keyClick(champ, touche, modificateurs);
    EXPECT_EQ(TexteBulle(champ), QString()) << touche;
  }
  // A capital is a character typed like any other.
  QTest::keyClick(champ, Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(TexteBulle(champ), "Ce champ ne peut pas être modifié");
  for (int i = 0; i < 50; ++i) champ->MinuterieSuivi().Echoir();
  ASSERT_EQ(champ->InfoBulle(), nullptr);
  QTest::keyClick(champ, Qt::Key_A);
  EXPECT_EQ(TexteBulle(champ), "Ce champ ne peut pas être modifié");
  // 49 ticks of 100 ms keep it, the 50th closes it.
  for (int i = 0; i < 49; ++i) ASSERT_TRUE(champ->MinuterieSuivi().Echoir());
  EXPECT_NE(champ->InfoBulle(), nullptr);
  ASSERT_TRUE(champ->MinuterieSuivi().Echoir());
  EXPECT_EQ(champ->InfoBulle(), nullptr);
  EXPECT_FALSE(champ->MinuterieSuivi().Active());
}

TEST_F(QzComCtrls, CollerAuDelaDeLaLimiteLeDit) {
  auto* champ = Champ<TQzEdit>();
  champ->setMaxLength(10);
  QApplication::clipboard()->setText(QString(30, u'x'));
  QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(champ->text(), QString(10, u'x'));
  EXPECT_EQ(TexteBulle(champ), "Le nombre de caractères étant limité, seuls les 10 premiers ont été pris en compte");
}

TEST_F(QzComCtrls, EntreeSelonLeResultatModalEtTripleClic) {
  auto* champ = Champ<TQzEdit>();
  int32_t reponse = mrNone;
  int sorties = 0;
  champ->OnModalResult = [&reponse](QObject*, int32_t& AResultat) { AResultat = reponse; };
  champ->OnExit = [&sorties](QObject*) { ++sorties; };
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(sorties, 0);
  reponse = mrOk;
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(sorties, 1);
  EXPECT_TRUE(champ->hasFocus());

  champ->setText(QStringLiteral("un deux trois"));
  const QPoint p(20, champ->height() / 2);
  Cliquer(champ, QEvent::MouseButtonPress, p);
  Cliquer(champ, QEvent::MouseButtonRelease, p);
  Cliquer(champ, QEvent::MouseButtonDblClick, p);
  Cliquer(champ, QEvent::MouseButtonRelease, p);
  EXPECT_NE(champ->selectedText(), champ->text());
  Cliquer(champ, QEvent::MouseButtonPress, p);
  EXPECT_EQ(champ->selectedText(), champ->text());
}

TEST_F(QzComCtrls, SeulLePassageAUnAutreControleEstUneSortie) {
  auto* champ = Champ<TQzEdit>();
  auto* autre = new TQzEdit(FFiche.get());
  autre->setGeometry(10, 50, 150, autre->height());
  autre->show();
  // Shared with the handlers: they may outlive this test's frame.
  const auto sorties = std::make_shared<int>(0);
  champ->OnExit = [sorties](QObject*) { ++*sorties; };
  champ->OnValidate = [sorties](QObject*, bool&, QString&) { *sorties += 100; };
  for (const Qt::FocusReason raison : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent perte(QEvent::FocusOut, raison);
    QApplication::sendEvent(champ, &perte);
  }
  EXPECT_EQ(*sorties, 0);
  autre->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(*sorties, 101);
  champ->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // The windows disabled while a call runs, then enabled again: the field had the focus and has it back, unleft.
  const IPtr<IDesactivateurFenetres> desactivateur = CreerDesactivateurFenetres();
  desactivateur->Desactiver();
  QApplication::processEvents();
  ASSERT_FALSE(champ->hasFocus());
  desactivateur->Reactiver();
  QApplication::processEvents();
  EXPECT_TRUE(champ->hasFocus());
  EXPECT_EQ(*sorties, 101);
  FFiche->hide();
  QApplication::processEvents();
  EXPECT_EQ(*sorties, 101);
}

TEST_F(QzComCtrls, LeCadreDeFocusEstBleuDUnPixelEtDeDeuxPourLeChampMasque) {
  auto* champ = Champ<TQzEdit>();
  const TColor bleu = 0xE47501;  // #0175E4
  QImage image = champ->grab().toImage();
  EXPECT_EQ(Pixel(image, 20, 0), bleu);
  EXPECT_NE(Pixel(image, 20, 1), bleu);
  auto* masque = new TQzEditMask(FFiche.get());
  masque->setGeometry(10, 50, 150, masque->height());
  masque->show();
  masque->setFocus();
  QApplication::processEvents();
  image = masque->grab().toImage();
  EXPECT_EQ(Pixel(image, 20, 0), bleu);
  EXPECT_EQ(Pixel(image, 20, 1), bleu);
}

TEST_F(QzComCtrls, UneValeurRefuseeGardeLeFocusEtMontreLaRaison) {
  auto* champ = Champ<TQzEdit>();
  auto* autre = new TQzEdit(FFiche.get());
  autre->setGeometry(10, 50, 150, autre->height());
  autre->show();
  champ->OnValidate = [](QObject*, bool& AValide, QString& AErreur) {
    AValide = false;
    AErreur = QStringLiteral("Valeur incorrecte");
  };
  autre->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(champ->hasFocus());
  EXPECT_EQ(TexteBulle(champ), "Valeur incorrecte");
}

TEST_F(QzComCtrls, LeChampMasqueSauteLesLitterauxEtRendSaValeur) {
  auto* champ = Champ<TQzEditMask>();
  champ->SetEditMask(QStringLiteral("!90\\/90\\/0000;0;_"));
  EXPECT_EQ(champ->text(), "__/__/____");
  QTest::keyClicks(champ, QStringLiteral("1205"));
  EXPECT_EQ(champ->text(), "12/05/____");
  EXPECT_EQ(champ->cursorPosition(), 6);
  QTest::keyClicks(champ, QStringLiteral("2024"));
  EXPECT_EQ(champ->Valeur(), "12052024");
  QTest::keyClick(champ, Qt::Key_Backspace);
  EXPECT_EQ(champ->text(), "12/05/202_");
}

// The mask's own check when the field is left: an incomplete text typed since the focus came keeps the field,
// unless the field's handler takes the check over.
TEST_F(QzComCtrls, LeChampMasqueIncompletGardeLeFocusSaufSiSonGestionnaireLAccepte) {
  auto* champ = Champ<TQzEditMask>();
  champ->setGeometry(10, 10, 150, champ->height());
  auto* autre = new TQzEdit(FFiche.get());
  autre->setGeometry(10, 50, 150, autre->height());
  autre->show();
  int sorties = 0;
  champ->OnExit = [&sorties](QObject*) { ++sorties; };
  champ->SetEditMask(QStringLiteral("!90\\/90\\/0000;0;_"));
  auto quitter = [&] {
    autre->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  };
  quitter();
  EXPECT_TRUE(autre->hasFocus()) << "an untouched field is not checked";
  EXPECT_EQ(sorties, 1);

  champ->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(champ, QStringLiteral("1205"));
  quitter();
  EXPECT_TRUE(champ->hasFocus());
  EXPECT_EQ(sorties, 1);
  EXPECT_EQ(champ->cursorPosition(), 6) << "the first blank required place";
  EXPECT_EQ(TexteBulle(champ), "La valeur saisie est incomplète. Appuyez sur Échap pour abandonner les modifications");
  // Beside the field, 20 pixels past its right edge.
  ASSERT_NE(champ->InfoBulle(), nullptr);
  EXPECT_EQ(champ->InfoBulle()->geometry().left(), champ->mapToGlobal(QPoint(0, 0)).x() + champ->width() + 20);

  bool accepter = false;
  int appels = 0;
  champ->OnValidationMasque = [&](QObject* AChamp, bool& AHandled) {
    EXPECT_EQ(AChamp, champ);
    EXPECT_FALSE(AHandled);
    ++appels;
    AHandled = accepter;
  };
  quitter();
  EXPECT_TRUE(champ->hasFocus()) << "a handler that does not accept refuses";
  accepter = true;
  quitter();
  EXPECT_TRUE(autre->hasFocus());
  EXPECT_EQ(appels, 2);
  EXPECT_EQ(sorties, 2);
  EXPECT_EQ(champ->text(), "12/05/____") << "the handler's answer is the whole check";
}

// Enter answered mrOk leaves the masked field as a move to another control does, the focus kept: OnExit, then
// OnValidate, whose refusal shows beside the field; the plain field only runs OnExit.
TEST_F(QzComCtrls, EntreeDansLeChampMasqueEnFaitToutLaSortie) {
  int sorties = 0, validations = 0;
  const auto refuser = [&validations](QObject*, bool& AValide, QString& AErreur) {
    ++validations;
    AValide = false;
    AErreur = QStringLiteral("Date hors de l'année scolaire");
  };
  auto* simple = Champ<TQzEdit>();
  simple->OnExit = [&sorties](QObject*) { ++sorties; };
  simple->OnValidate = refuser;
  QTest::keyClick(simple, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(sorties, 1);
  EXPECT_EQ(validations, 0);
  // The focus now goes to the masked field: its move out of this one is not under test.
  simple->OnExit = nullptr;
  simple->OnValidate = nullptr;

  auto* masque = Champ<TQzEditMask>();
  masque->SetEditMask(QStringLiteral("!90\\/90\\/0000;0;_"));
  masque->OnExit = [&sorties](QObject*) { ++sorties; };
  masque->OnValidate = refuser;
  QTest::keyClick(masque, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(sorties, 2);
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(masque->hasFocus());
  EXPECT_EQ(TexteBulle(masque), "Date hors de l'année scolaire");
}

// The cue text shows in an empty field only; the label look is read-only, frameless, on the panel's colour.
TEST_F(QzComCtrls, TexteDInviteEtAspectDeLibelle) {
  auto* champ = Champ<TQzEdit>();
  champ->setGeometry(10, 10, 150, champ->height());
  const QImage vide = champ->grab().toImage();
  champ->SetTexteInvite(QStringLiteral("Rechercher"));
  const QImage invite = champ->grab().toImage();
  EXPECT_NE(invite, vide);
  champ->setText(QStringLiteral("x"));
  champ->setText(QString());
  EXPECT_EQ(champ->grab().toImage(), invite);
  champ->setText(QStringLiteral("Rechercher"));
  EXPECT_NE(champ->grab().toImage(), invite) << "a typed text is upright, the cue text italic";

  auto* libelle = new TQzEdit(FFiche.get());
  libelle->setGeometry(10, 40, 150, libelle->height());
  libelle->setText(QStringLiteral("Libellé"));
  libelle->AfficherCommeLibelle();
  libelle->AfficherCommeLibelle();
  EXPECT_TRUE(libelle->ReadOnly());
  EXPECT_FALSE(libelle->hasFrame());
  EXPECT_EQ(libelle->y(), 43) << "3 pixels lower, once";
  EXPECT_EQ(libelle->palette().color(QPalette::Base), TColorVersQColor(CouleurFondPanneau()));
  libelle->setEnabled(false);
  libelle->setEnabled(true);
  EXPECT_EQ(libelle->palette().color(QPalette::Base), TColorVersQColor(CouleurFondPanneau()))
      << "the enabled state no longer recolours it";
}

// The eye's zone is the glyph's own width at the height of "0", inside the frame: the text keeps the rest.
TEST_F(QzComCtrls, LaZoneDeLOeilALaLargeurDuGlyphe) {
  auto* champ = Champ<TQzEditPassword>();
  const int32_t h = QFontMetrics(PoliceChamp(96)).height();
  ChargerPoliceVornFont();
  QFont glyphe(QString::fromUtf16(NomPoliceVornFont));
  glyphe.setPixelSize(h);
  const int32_t largeur = QFontMetrics(glyphe).horizontalAdvance(QChar(0xF06E));
  ASSERT_LT(largeur, 2 * h);
  EXPECT_EQ(champ->RectBouton(), QRect(champ->width() - 2 - (largeur + 4), 2, largeur + 4, champ->height() - 4));
  EXPECT_EQ(champ->textMargins().right(), largeur + 4);
}

TEST_F(QzComCtrls, LOeilDuMotDePasse) {
  auto* champ = Champ<TQzEditPassword>();
  EXPECT_FALSE(champ->BoutonVisible());
  QTest::keyClick(champ, Qt::Key_S);
  EXPECT_TRUE(champ->BoutonVisible());
  EXPECT_EQ(champ->TexteBouton(), QString(QChar(0xF06E)));
  QTest::keyClicks(champ, QStringLiteral("ecret"));
  champ->setCursorPosition(2);
  const QPoint oeil = champ->RectBouton().center();
  DefinirPositionCurseur(champ->mapToGlobal(oeil));
  Cliquer(champ, QEvent::MouseButtonPress, oeil);
  EXPECT_FALSE(champ->EstMasque());
  // The mouse leaves the press point: masked again, the caret at the end.
  DefinirPositionCurseur(champ->mapToGlobal(oeil) + QPoint(40, 0));
  ASSERT_TRUE(champ->MinuterieSuivi().Echoir());
  EXPECT_TRUE(champ->EstMasque());
  EXPECT_EQ(champ->cursorPosition(), 6);
  Cliquer(champ, QEvent::MouseButtonRelease, oeil);
  // The clear button empties the field.
  champ->SetModeBouton(1);
  EXPECT_EQ(champ->TexteBouton(), QString(QChar(0xF00D)));
  DefinirPositionCurseur(champ->mapToGlobal(oeil));
  Cliquer(champ, QEvent::MouseButtonPress, oeil);
  Cliquer(champ, QEvent::MouseButtonRelease, oeil);
  EXPECT_EQ(champ->text(), QString());
  DefinirPositionCurseur(std::nullopt);
  champ->clearFocus();
  EXPECT_FALSE(champ->BoutonVisible());
  champ->SetCaractereMasque(u'#');
  EXPECT_EQ(champ->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, champ), u'#');
}

TEST_F(QzComCtrls, LeNumeroDeTelephoneSeDisposeEtExpliqueLesRefus) {
  auto* champ = Champ<TQzNumTelephoneEdit>();
  QTest::keyClicks(champ, QStringLiteral("0123456789"));
  EXPECT_EQ(champ->text(), "01 23 45 67 89");
  EXPECT_EQ(champ->cursorPosition(), champ->text().size());
  QTest::keyClick(champ, Qt::Key_A);
  EXPECT_EQ(TexteBulle(champ), "Caractère non autorisé pour la saisie d'un numéro de téléphone");
  QTest::keyClick(champ, Qt::Key_Space);
  EXPECT_EQ(champ->InfoBulle(), nullptr);
  QTest::keyClicks(champ, QStringLiteral("012"));
  EXPECT_EQ(TexteBulle(champ), "Nombre maximal de chiffres saisissables est de 12 pour un numéro de téléphone");
  champ->setText(QStringLiteral("01 23"));
  champ->end(false);
  QTest::keyClick(champ, Qt::Key_Backspace);
  EXPECT_EQ(champ->text(), "0 12");
  champ->setText(QStringLiteral("01 23"));
  champ->end(false);
  QTest::keyClick(champ, Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(champ->text(), "01");
  // A paste is filtered in the field; the clipboard keeps its text.
  champ->clear();
  QApplication::clipboard()->setText(QStringLiteral("+33 (0)1 23"));
  QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(champ->text(), "33 01 23");
  EXPECT_EQ(QApplication::clipboard()->text(), "+33 (0)1 23");

  auto* indice = Champ<TQzIndiceTelephoniqueEdit>();
  QTest::keyClicks(indice, QStringLiteral("3312"));
  EXPECT_EQ(indice->text(), "331");
  EXPECT_EQ(TexteBulle(indice), "Nombre maximal de chiffres saisissables est de 3 pour un indice téléphonique");
  EXPECT_EQ(indice->LargeurPrefixe(), 2 * indice->fontMetrics().horizontalAdvance(u'+'));
}

// The line closing the "+" zone: one pixel after the zone in the frame's colour, in the focus colour while the
// field has the focus, two pixels over the zone's last column with a thick border; black without a frame.
TEST_F(QzComCtrls, LeTraitDuPlusSuitLeCadreEtLeFocus) {
  auto* indice = Champ<TQzIndiceTelephoniqueEdit>();
  ASSERT_TRUE(indice->hasFocus());
  indice->CouleurBordure = CouleurRGB(0xFF0000);
  const int32_t x = indice->LargeurPrefixe();
  const int32_t y = indice->height() / 2;
  const auto pixel = [&](int32_t AX) { return Pixel(indice->grab().toImage(), AX, y); };
  EXPECT_EQ(pixel(x), CouleurRGB(0xFF0000)) << "focused";
  EXPECT_NE(pixel(x - 1), CouleurRGB(0xFF0000));
  indice->BordureEpaisseSiFocus = true;
  EXPECT_EQ(pixel(x - 1), CouleurRGB(0xFF0000)) << "thick while focused";
  EXPECT_EQ(pixel(x), CouleurRGB(0xFF0000));
  indice->setFrame(false);
  EXPECT_EQ(pixel(x), clBlack) << "no frame";
}

}  // namespace
