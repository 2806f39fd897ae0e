// The number field and the spin control, typed into with the keys in a French locale: the text rewritten as
// digits come, the tip of refused input, the values brought to the bounds, the steps of the arrow and page keys,
// OnChange left out and put back, and the spin control's look and buttons.

#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "Dessin/Couleur.h"
#include "OutilsChamps.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Types real key events into fields and spin controls, then compares the resulting text, value,
// tip and event counts. SetUp prepares a form under a French default locale, ChampNum puts a
// focused field in that form, and Retaper replaces the field's text key by key, so input takes the
// same path as a user's. Refusals pile up in FErreurs until a test clears it. The spin tests build
// their own control outside the form but still depend on the locale for the decimal comma.
// TearDown puts back the process-wide locale and timer mode that SetUp changed.
class QzNumericEdit : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    // Must be read before the next line replaces the default, which the whole process shares;
    // TearDown puts this copy back.
    FLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TMinuterieFenetre::DefinirManuelles(true);
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(EcranDe(96)->geometry().topLeft() + QPoint(10, 10), QSize(400, 200)));
  }
  void TearDown() override {
    // The active window is cleared while the form still exists; the reset then destroys the form
    // together with the fields parented to it.
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    TMinuterieFenetre::DefinirManuelles(false);
    QLocale::setDefault(FLocale);
    FixtureDessin::TearDown();
  }
  // A field shown in the active form, with the focus; its refused input is recorded.
  TQzNumericEdit* ChampNum(TypeValueType AType) {
    // The form owns the field, so a test may create a second one and the first stays alive until
    // TearDown.
    auto* champ = new TQzNumericEdit(FFiche.get());
    champ->SetValueType(AType);
    // The errors are added to those already recorded, so a test that checks one keystroke must
    // empty FErreurs first. The text passed by reference is left as it is.
    champ->OnInputErrors = [this](TQzNumericEdit*, TInputErrors AErreurs, QString&) { FErreurs += AErreurs; };
    MontrerChampActif(FFiche.get(), champ);
    return champ;
  }
  // The selection makes the first key replace the old text. Each later key acts on the text
  // already rewritten by the one before, so the intermediate states count.
  static void Retaper(TQzNumericEdit* AChamp, const QString& ATexte) {
    AChamp->selectAll();
    QTest::keyClicks(AChamp, ATexte);
  }
  std::unique_ptr<QWidget> FFiche;
  TInputErrors FErreurs;
  QLocale FLocale;
};

TEST_F(QzNumericEdit, UnDecimalADeuxChiffresEntiersSeTapeAvecLaVirgule) {
  TQzNumericEdit* champ = ChampNum(TypeValueType::vtFloat);
  // A maximum of 99 leaves room for two integer digits. Typing 125 therefore gives 1, then 12, and
  // the 5 goes after an inserted comma: 12,5 with the caret at the end.
  champ->SetMaxValue(99);
  Retaper(champ, QStringLiteral("125"));
  EXPECT_EQ(champ->text(), QStringLiteral("12,5"));
  EXPECT_EQ(champ->cursorPosition(), 4);
  EXPECT_DOUBLE_EQ(champ->Value(), 12.5);

  FErreurs = {};
  champ->setCursorPosition(1);
  // The caret is between 1 and 2. Inserting the 3 would give 132,5, above 99, so it replaces the 2
  // instead, and the range error is still reported.
  QTest::keyClick(champ, Qt::Key_3);
  EXPECT_EQ(champ->text(), QStringLiteral("13,5"));
  EXPECT_TRUE(FErreurs.Contient(TInputError::ieBadRange));

  // The comma brings a 0 that is left selected, so the next digit replaces it. That is how 12,345
  // below passes through 12,0 and 12,3 to 12,34 before the last 5 is refused.
  Retaper(champ, QStringLiteral("12,"));
  EXPECT_EQ(champ->text(), QStringLiteral("12,0"));
  EXPECT_EQ(champ->selectedText(), QStringLiteral("0"));

  Retaper(champ, QStringLiteral("12,345"));
  EXPECT_EQ(champ->text(), QStringLiteral("12,34"));
  EXPECT_EQ(TexteInfoBulle(champ), QStringLiteral("La partie fractionnaire est limitée à 2 chiffres"));
  QTest::keyClick(champ, Qt::Key_Backspace);
  EXPECT_EQ(champ->text(), QStringLiteral("12,3"));
  EXPECT_EQ(champ->InfoBulle(), nullptr) << "a change without error closes the tip";
}

TEST_F(QzNumericEdit, LesHeuresEtLHeureDuJour) {
  TQzNumericEdit* heures = ChampNum(TypeValueType::vtHours);
  EXPECT_EQ(heures->text(), QStringLiteral("0:00"));
  // The typed comma serves as the colon. Typing leaves 75 minutes in the text and only shows the
  // tip, whereas SetValue below brings them to 59.
  Retaper(heures, QStringLiteral("1,75"));
  EXPECT_EQ(heures->text(), QStringLiteral("1:75"));
  EXPECT_EQ(TexteInfoBulle(heures), QStringLiteral("Le nombre de minutes est limité à 59"));
  // The two decimals are minutes, not a fraction of an hour: 1.75 means 1 hour and 75 minutes,
  // which is cut to 1:59 and reads back as 1.59.
  heures->SetValue(1.75);
  EXPECT_EQ(heures->text(), QStringLiteral("1:59"));
  EXPECT_DOUBLE_EQ(heures->Value(), 1.59);
  EXPECT_EQ(heures->Hours(), 1);
  EXPECT_EQ(heures->Minutes(), 59);

  TQzNumericEdit* heure = ChampNum(TypeValueType::vtTime);
  // Hours and minutes are bounded separately: 24 becomes 23 and the 30 minutes are kept.
  heure->SetValue(24.30);
  EXPECT_EQ(heure->text(), QStringLiteral("23:30"));
  // A time field cannot be left empty: clearing it writes midnight, unlike the integer field
  // further down, which accepts an empty text.
  heure->setText(QString());
  EXPECT_EQ(heure->text(), QStringLiteral("00:00"));
  // Excess minutes are not carried into the hour: 75 gives 00:59, not 01:15.
  heure->SetMinutes(75);
  EXPECT_EQ(heure->text(), QStringLiteral("00:59"));
}

TEST_F(QzNumericEdit, LesFlechesEtLesPagesFontMonterLaValeur) {
  TQzNumericEdit* champ = ChampNum(TypeValueType::vtHours);
  int32_t montees = 0;
  champ->OnValueUp = [&](QObject*) { ++montees; };
  struct Cas {
    const char16_t* Avant;
    int32_t Curseur;
    Qt::Key Touche;
    const char16_t* Apres;
  };
  // The caret chooses what moves: before the colon the hour, after it the minutes. Arrows step by
  // 1 and page keys by 10, so 2:30 becomes 2:40 with the caret at 3 but 12:30 with it at 0.
  // Minutes carry and borrow: 2:59 goes up to 3:00, and 3:00 goes down to 2:59.
  const Cas cas[] = {{u"2:50", 2, Qt::Key_Up, u"2:51"},      {u"2:59", 2, Qt::Key_Up, u"3:00"},
                     {u"2:50", 1, Qt::Key_Up, u"3:50"},      {u"3:00", 4, Qt::Key_Down, u"2:59"},
                     {u"2:30", 3, Qt::Key_PageUp, u"2:40"},  {u"2:30", 0, Qt::Key_PageUp, u"12:30"}};
  champ->SetLargeIncrement(50);  // no key uses it
  for (const Cas& c : cas) {
    champ->setText(QString::fromUtf16(c.Avant));
    champ->setCursorPosition(c.Curseur);
    QTest::keyClick(champ, c.Touche);
    EXPECT_EQ(champ->text(), QString::fromUtf16(c.Apres)) << QString::fromUtf16(c.Avant).toStdString();
    EXPECT_EQ(champ->cursorPosition(), c.Curseur) << "the caret stays";
  }
  // Six cases run, but the one with the down key does not raise OnValueUp.
  EXPECT_EQ(montees, 5);
}

// Moving with the arrows selects the character after the caret, so that a digit typed replaces it; in an hours
// field End and Home select the last and the first character.
TEST_F(QzNumericEdit, LesFlechesHorizontalesPreparentLaSurfrappe) {
  TQzNumericEdit* champ = ChampNum(TypeValueType::vtTime);
  champ->SetValue(12.30);
  champ->setCursorPosition(0);
  QTest::keyClick(champ, Qt::Key_Right);
  EXPECT_EQ(champ->selectedText(), QStringLiteral("2"));
  // The 5 overwrites the selected 2 of 12:30 instead of being inserted, so the text keeps its
  // length.
  QTest::keyClick(champ, Qt::Key_5);
  EXPECT_EQ(champ->text(), QStringLiteral("15:30"));
  QTest::keyClick(champ, Qt::Key_Left);
  EXPECT_EQ(champ->selectedText(), QStringLiteral("5"));
  QTest::keyClick(champ, Qt::Key_End);
  EXPECT_EQ(champ->selectedText(), QStringLiteral("0"));
  QTest::keyClick(champ, Qt::Key_Home);
  EXPECT_EQ(champ->selectedText(), QStringLiteral("1"));
}

TEST_F(QzNumericEdit, LUniteSAfficheADroiteEtLaLargeurSuitLeModele) {
  TQzNumericEdit* champ = ChampNum(TypeValueType::vtInteger);
  champ->SetMaxValue(999);
  champ->SetAutoSize(true);
  // Taken before the unit is set: the width must grow with the unit and come back to exactly this
  // figure once the unit is emptied.
  const int32_t sansUnite = champ->width();
  champ->SetUnitText(QStringLiteral("min"));
  EXPECT_TRUE(champ->EstBoutonPresent());
  EXPECT_TRUE(champ->alignment() & Qt::AlignRight);
  EXPECT_GT(champ->width(), sansUnite);
  EXPECT_EQ(champ->height(), 20);
  champ->SetUnitText(QString());
  EXPECT_FALSE(champ->EstBoutonPresent());
  EXPECT_EQ(champ->width(), sansUnite);
}

TEST_F(QzNumericEdit, LesBornesRefusentLeSigneEtRamenentLaValeur) {
  TQzNumericEdit* champ = ChampNum(TypeValueType::vtInteger);
  // Setting only the maximum gives the range 0 to 100, as the tip below states. No negative value
  // fits in it, so the minus sign is refused.
  champ->SetMaxValue(100);
  champ->setText(QStringLiteral("12"));
  QTest::keyClick(champ, Qt::Key_Minus);
  EXPECT_EQ(champ->text(), QStringLiteral("12"));
  EXPECT_EQ(TexteInfoBulle(champ), QStringLiteral("Les valeurs saisies doivent être comprises entre 0 et 100"));
  // The tip for a letter depends on the bounds: here it leaves out the sign, while the unbounded
  // field below mentions it.
  QTest::keyClick(champ, Qt::Key_A);
  EXPECT_EQ(TexteInfoBulle(champ), QStringLiteral("Seuls les chiffres sont autorisés"));
  champ->SetValue(-5);
  EXPECT_EQ(champ->text(), QStringLiteral("0"));
  EXPECT_EQ(champ->Value(), 0);
  QTest::keyClick(champ, Qt::Key_Down);
  EXPECT_EQ(champ->text(), QStringLiteral("0"));

  TQzNumericEdit* libre = ChampNum(TypeValueType::vtInteger);
  libre->setText(QStringLiteral("7"));
  QTest::keyClick(libre, Qt::Key_A);
  EXPECT_EQ(TexteInfoBulle(libre), QStringLiteral("Seuls les chiffres et le signe - sont autorisés"));
  // Without bounds the sign is accepted and placed in front of the digit.
  QTest::keyClick(libre, Qt::Key_Minus);
  EXPECT_EQ(libre->text(), QStringLiteral("-7"));
  // Leaving the field reads its text back.
  libre->setText(QStringLiteral("-"));
  // A sign with no digit is dropped as soon as it is set, and losing the focus afterwards does not
  // turn the empty text into 0.
  EXPECT_EQ(libre->text(), QString());
  FFiche->setFocus();
  EXPECT_EQ(libre->text(), QString());
}

TEST_F(QzNumericEdit, SetValueSansEvenementRemetOnChangeMemeApresUneException) {
  TQzNumericEdit* champ = ChampNum(TypeValueType::vtInteger);
  int32_t changements = 0;
  champ->OnChange = [&](QObject*) { ++changements; };
  champ->SetValueSansEvenement(5);
  EXPECT_EQ(champ->text(), QStringLiteral("5"));
  EXPECT_EQ(changements, 0);
  champ->SetValue(6);
  EXPECT_EQ(changements, 1);
  champ->OnInputErrors = [](TQzNumericEdit*, TInputErrors, QString&) { throw std::runtime_error("refus"); };
  // Changing the type rewrites the text and counts as a change, which makes two with SetValue(6).
  champ->SetValueType(TypeValueType::vtTime);
  EXPECT_EQ(changements, 2);
  // A time has no sign: the refused sign is reported, and the report throws.
  EXPECT_THROW(champ->SetValueSansEvenement(-5), std::runtime_error);
  // Checks that the handler came back although the call was left by an exception. The count of 3
  // at the end shows that it is the same handler and that the failed call added nothing.
  ASSERT_TRUE(champ->OnChange);
  champ->OnInputErrors = nullptr;
  champ->SetValue(8);
  EXPECT_EQ(champ->text(), QStringLiteral("08:00"));
  EXPECT_EQ(changements, 3);
}

TEST_F(QzNumericEdit, LeSpinEstSombreEtSesBoutonsFontDesPas) {
  TQzSpinEdit spin;
  spin.resize(100, 20);
  spin.show();
  spin.Edit()->SetValueType(TypeValueType::vtFloat);
  spin.Edit()->SetMaxValue(10);
  spin.SetIncrement(0.1);
  spin.SetValue(0.2);
  // In a control of 100 by 20, a margin of 1 pixel is kept at the top, right and bottom. The two
  // buttons share the remaining 18 rows, 9 each, and the field takes the 85 columns on their left.
  EXPECT_EQ(spin.BoutonHaut()->geometry(), QRect(85, 1, 14, 9));
  EXPECT_EQ(spin.BoutonBas()->geometry(), QRect(85, 10, 14, 9));
  EXPECT_EQ(spin.Edit()->geometry().width(), 85);
  EXPECT_EQ(spin.BoutonHaut()->InfoChar.FCodeChar, 0xF077);
  EXPECT_EQ(spin.BoutonBas()->InfoChar.FCodeChar, 0xF078);
  const QImage image = spin.grab().toImage();
  // The top right corner lies outside both buttons, so it shows the control's own colour.
  EXPECT_EQ(Pixel(image, 99, 0), CouleurRGB(0x4B4B4B));

  int32_t hauts = 0, bas = 0;
  spin.OnUpButtonClick = [&](QObject* ASender) {
    EXPECT_EQ(ASender, spin.BoutonHaut());
    ++hauts;
  };
  spin.OnDownButtonClick = [&](QObject*) { ++bas; };
  // 0.2 + 0.1 is not 0.3 in binary: the events still come.
  spin.CliquerBouton(spin.BoutonHaut());
  EXPECT_EQ(spin.Edit()->text(), QStringLiteral("0,3"));
  EXPECT_EQ(hauts, 1);
  spin.CliquerBouton(spin.BoutonBas());
  EXPECT_EQ(spin.Edit()->text(), QStringLiteral("0,2"));
  EXPECT_EQ(bas, 1);
  // At the bound the step changes nothing and tells nothing.
  spin.SetValue(10);
  spin.CliquerBouton(spin.BoutonHaut());
  EXPECT_EQ(hauts, 1);

  // A double click steps twice: press, release, double click, release.
  spin.SetValue(1);
  QTest::mouseClick(spin.BoutonHaut(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The double click event stands in for the second press. The first click gives 1,1 and this one
  // must give 1,2; if it were ignored the text would stay at 1,1.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), spin.BoutonHaut()->mapToGlobal(QPointF(5, 5)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(spin.BoutonHaut(), &dbl);
  QTest::mouseRelease(spin.BoutonHaut(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(spin.Edit()->text(), QStringLiteral("1,2"));
}

// Escape, Enter and Tab in the inner field reach the spin control's hook first.
class TSpinToucheNum : public TQzSpinEdit {
 public:
  // Records the key without calling the base class, so the base handling does not run in this
  // test.
  void ToucheValidation(int AKey) override { Touches.push_back(AKey); }
  std::vector<int> Touches;
};

TEST_F(QzNumericEdit, LesTouchesDeValidationPassentParLeSpin) {
  TSpinToucheNum spin;
  int32_t entrees = 0;
  spin.OnEditEnter = [&](QObject* ASender) {
    EXPECT_EQ(ASender, spin.Edit());
    ++entrees;
  };
  spin.show();
  // Focus is only granted inside the active window. Giving it to the spin control must then pass
  // it on to the inner field, which raises OnEditEnter once.
  QApplication::setActiveWindow(&spin);
  spin.setFocus();
  EXPECT_TRUE(spin.Edit()->hasFocus());
  EXPECT_EQ(entrees, 1);
  QTest::keyClick(spin.Edit(), Qt::Key_Escape);
  QTest::keyClick(spin.Edit(), Qt::Key_Return);
  QTest::keyClick(spin.Edit(), Qt::Key_5);
  // The digit 5 is absent from the list: ordinary keys do not go through this hook.
  EXPECT_EQ(spin.Touches, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return}));
}

// The inner field's keys reach the spin control's key events; a key or a character a handler clears is not typed.
TEST_F(QzNumericEdit, LesTouchesDuChampInterieurArriventAuSpin) {
  TQzSpinEdit spin;
  QStringList journal;
  spin.OnEditKeyDown = [&](QObject* ASender, int& AKey, Qt::KeyboardModifiers) {
    EXPECT_EQ(ASender, spin.Edit());
    journal << u"bas %1"_s.arg(AKey);
    // The key is logged before it is zeroed. Zeroing it stops the character event, so the journal
    // has no "car 7", but the release is still reported.
    if (AKey == Qt::Key_7) AKey = 0;
  };
  spin.OnEditKeyPress = [&](QObject* ASender, QChar& AKey) {
    EXPECT_EQ(ASender, spin.Edit());
    journal << u"car %1"_s.arg(AKey);
    // Clearing the character comes one stage later: all three events for 8 are logged, yet nothing
    // is typed.
    if (AKey == u'8') AKey = QChar();
  };
  spin.OnEditKeyUp = [&](QObject* ASender, int& AKey, Qt::KeyboardModifiers) {
    EXPECT_EQ(ASender, spin.Edit());
    journal << u"haut %1"_s.arg(AKey);
  };
  spin.show();
  QApplication::setActiveWindow(&spin);
  spin.setFocus();
  spin.Edit()->setText(QString());
  QTest::keyClick(spin.Edit(), Qt::Key_5);
  QTest::keyClick(spin.Edit(), Qt::Key_7);
  QTest::keyClick(spin.Edit(), Qt::Key_8);
  EXPECT_EQ(journal, (QStringList{u"bas %1"_s.arg(Qt::Key_5), u"car 5"_s, u"haut %1"_s.arg(Qt::Key_5),
                                  u"bas %1"_s.arg(Qt::Key_7), u"haut %1"_s.arg(Qt::Key_7),
                                  u"bas %1"_s.arg(Qt::Key_8), u"car 8"_s, u"haut %1"_s.arg(Qt::Key_8)}));
  EXPECT_EQ(spin.Edit()->text(), u"5"_s) << "the cleared key and character are not typed";
}

}  // namespace
