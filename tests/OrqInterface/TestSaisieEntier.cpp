// The whole-number field and its in-place editor: refused keystrokes and their beep, the bounds' alert that
// keeps the edit running, the marker of an undefined value, pastes that put the last good number back, the
// 32-bit limit; and the suggestion list that takes its line only after the event that chose it.

#include "CommunProduits/Affichage/Saisies/QzEditEntier.h"
#include "OutilsSaisieEnPlace.h"

#include <QClipboard>
#include <QTest>

namespace saisie_en_place {
namespace {

using enum TypeToucheDeValidation;

// Types into the real whole-number editor and checks three separate guards: the filter that
// refuses a key with a beep, the check of the bounds when the edit ends, and the repair of text
// that came in by another way than the keys. The beep is replaced by a counter, so a refused key
// can be told from an accepted one. Steps are planned before the editing call, which returns only
// once the edit is over. The suggestion list is tested apart, by letting the event loop run at
// chosen moments.
class ChampsSaisieEntier : public FixtureSaisieEnPlace {
 protected:
  void SetUp() override {
    FixtureSaisieEnPlace::SetUp();
    // Keeps the signal that was in place; the new one captures this fixture and must not outlive
    // it.
    FSignalPrecedent = DefinirSignalSonore([this] { ++FBips; });
  }
  void TearDown() override {
    // Put back before the base fixture is torn down, so that no beep can reach a counter that no
    // longer exists.
    DefinirSignalSonore(FSignalPrecedent);
    FixtureSaisieEnPlace::TearDown();
  }
  bool Editer(int32_t& AValeur, int32_t AMin, int32_t AMax, bool ANegatif = false, bool AIndefini = false,
              bool AAnnulerSiInchange = false) {
    // Bounds of 0 and 0 mean no bounds at all, not a field that takes only zero.
    const bool resultat = EditerEntierDansRect(FHote, Cellule(), ANegatif, AMin, AMax, true, false,
                                               FiltreToucheRetourOuTabulation, FTouche, AValeur, AIndefini,
                                               QString(), AAnnulerSiInchange);
    QApplication::processEvents();
    return resultat;
  }
  // Types each character, and expects the bips it gave.
  void Taper(QLineEdit* AEditeur, const QString& ATexte, int ABipsAttendus) {
    // Only the beeps given from here on count, so earlier refusals don't disturb the comparison.
    const int avant = FBips;
    QTest::keyClicks(AEditeur, ATexte);
    EXPECT_EQ(FBips - avant, ABipsAttendus) << ATexte.toStdString();
  }
  int FBips = 0;
  TSignalSonore FSignalPrecedent;
  TypeToucheDeValidation FTouche = tvAucune;
};

TEST_F(ChampsSaisieEntier, UnPortHorsBornesAlerteEtRemetLaValeurInitialeSelectionnee) {
  int32_t port = 8080;
  Planifier({[&](QLineEdit* e) {
               EXPECT_EQ(e->selectedText(), QStringLiteral("8080"));
               // 65535 has five digits, so the sixth one typed is refused with one beep and 12345
               // stays.
               Taper(e, QStringLiteral("123456"), 1);
               EXPECT_EQ(e->text(), QStringLiteral("12345"));
               e->selectAll();
               // Below the minimum of 1 yet typed without a beep: keys are filtered on length, and
               // the bounds wait for Return.
               Taper(e, QStringLiteral("0"), 0);
               QTest::keyClick(e, Qt::Key_Return);
             },
             [&](QLineEdit* e) {
               ASSERT_EQ(FBoites->Boites.size(), 1u);
               EXPECT_EQ(FBoites->Boites[0].Message, QStringLiteral("Le nombre saisi doit être compris entre 1 et 65535."));
               EXPECT_EQ(FBoites->Boites[0].Titre, QStringLiteral("Saisie incorrecte"));
               EXPECT_EQ(FBoites->Boites[0].Genre, TypeGenreMessageSimple::gmsAlerte);
               EXPECT_EQ(e->text(), QStringLiteral("8080"));
               EXPECT_EQ(e->selectedText(), QStringLiteral("8080"));
               // The clipboard keys are refused like any other character.
               Taper(e, QStringLiteral("443"), 0);
               const int avant = FBips;
               // Ctrl+V beeps and pastes nothing, so the 443 just typed is what Tab accepts.
               QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
               EXPECT_EQ(FBips, avant + 1);
               QTest::keyClick(e, Qt::Key_Tab);
             }});
  EXPECT_TRUE(Editer(port, 1, 65535));
  EXPECT_EQ(port, 443);
  EXPECT_EQ(FTouche, tvTabulationAvant);
}

TEST_F(ChampsSaisieEntier, LeSigneSeulementEnTeteEtLaLongueurDeLaBorneDeSonCote) {
  int32_t valeur = 0;
  Planifier({[&](QLineEdit* e) {
    e->clear();
    // The 5 goes in, but a sign after a digit is refused.
    Taper(e, QStringLiteral("5-"), 1);
    e->setCursorPosition(0);
    // With the caret back in front, the same sign is accepted and gives -5.
    Taper(e, QStringLiteral("-"), 0);
    e->end(false);
    // The first 0 gives -50, as long as the lower bound; the second would be one digit too many.
    Taper(e, QStringLiteral("00"), 1);
    EXPECT_EQ(e->text(), QStringLiteral("-50"));
    e->selectAll();
    // Without a sign the upper bound sets the length: 100 has three digits, so the fourth is
    // refused.
    Taper(e, QStringLiteral("1000"), 1);
    EXPECT_EQ(e->text(), QStringLiteral("100"));
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(Editer(valeur, -50, 100, true));
  EXPECT_EQ(valeur, 100);

  // Without bounds every 32-bit number, none beyond; the sign only when asked for.
  Planifier({[&](QLineEdit* e) {
    e->clear();
    Taper(e, QStringLiteral("-"), 1);
    // One more than the largest 32-bit number: its last digit is refused and nine digits stay. The
    // 7 typed next gives 2147483647, the maximum, and the 0 after it is refused.
    Taper(e, QStringLiteral("2147483648"), 1);
    EXPECT_EQ(e->text(), QStringLiteral("214748364"));
    Taper(e, QStringLiteral("70"), 1);
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(Editer(valeur, 0, 0));
  EXPECT_EQ(valeur, 2147483647);
}

TEST_F(ChampsSaisieEntier, LeMarqueurAnnuleAuRetourEtSEffaceQuandOnTape) {
  int32_t valeur = 12;
  Planifier({[](QLineEdit* e) {
    // The marker is shown instead of the 12 held in valeur; Return on it, untouched, cancels and
    // leaves the 12 alone.
    EXPECT_EQ(e->text(), QStringLiteral("XXX"));
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_FALSE(Editer(valeur, 0, 100, false, true));
  EXPECT_EQ(valeur, 12);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);

  Planifier({[&](QLineEdit* e) {
    // Takes the caret to the end with nothing selected: the 7 must still wipe the whole marker
    // rather than give XXX7.
    e->end(false);
    Taper(e, QStringLiteral("7"), 0);
    EXPECT_EQ(e->text(), QStringLiteral("7"));
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(Editer(valeur, 0, 100, false, true));
  EXPECT_EQ(valeur, 7);
}

TEST_F(ChampsSaisieEntier, UnCollageParLeMenuRemetLeDernierNombreValable) {
  int32_t valeur = 42;
  Planifier({[&](QLineEdit* e) {
    e->end(false);
    // Makes 427 the last good number, so the pastes below must come back to it and not to the
    // initial 42.
    Taper(e, QStringLiteral("7"), 0);
    QApplication::clipboard()->setText(QStringLiteral("a"));
    // Calls the paste directly, as the menu does, and so gets past the key filter that refuses
    // Ctrl+V.
    e->paste();
    EXPECT_EQ(e->text(), QStringLiteral("427"));
    // A number beyond 32 bits is not one the field may show either.
    e->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("99999999999"));
    e->paste();
    EXPECT_EQ(e->text(), QStringLiteral("427"));
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(Editer(valeur, 0, 0));
  EXPECT_EQ(valeur, 427);
}

TEST_F(ChampsSaisieEntier, InchangeAnnuleParClicMaisPasParRetourEtHorsBornesAnnuleDeLExterieur) {
  int32_t valeur = 5;
  // A click on another control ends the edit too; as the caller asked for an unchanged value to
  // cancel, the result is false.
  Planifier({[&](QLineEdit*) { QTest::mouseClick(FAutre, Qt::LeftButton); }});
  EXPECT_FALSE(Editer(valeur, 1, 10, false, false, true));
  // Return is an explicit acceptance, so the same unchanged 5 now gives true.
  Planifier({[&](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }});
  EXPECT_TRUE(Editer(valeur, 1, 10, false, false, true));
  EXPECT_EQ(valeur, 5);

  // Out of bounds, ended from outside: cancelled without an alert.
  Planifier({[&](QLineEdit* e) {
    e->selectAll();
    Taper(e, QStringLiteral("0"), 0);
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  }});
  EXPECT_FALSE(Editer(valeur, 1, 10));
  EXPECT_TRUE(FBoites->Boites.empty());
  EXPECT_EQ(valeur, 5);
}

class TListeSuggestionsTest : public TSuggestListBox {
 public:
  using TSuggestListBox::TSuggestListBox;
  // Records the line instead of using it, so the test sees both which line was taken and how many
  // times.
  void ValiderSuggestion() override { Prises << (currentItem() ? currentItem()->text() : QString()); }
  QStringList Prises;
};

TEST_F(ChampsSaisieEntier, UneSuggestionEstPriseApresLEvenementQuiLaChoisit) {
  auto* liste = new TListeSuggestionsTest(FHote);
  liste->addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
  liste->setGeometry(100, 100, 120, 60);
  liste->AfficherSansActiver();
  QApplication::processEvents();
  // A tool window above its owner's, that never takes the activation.
  EXPECT_TRUE(liste->isWindow());
  EXPECT_EQ(liste->parentWidget(), FHote);
  EXPECT_TRUE(liste->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(liste->testAttribute(Qt::WA_ShowWithoutActivating));
  liste->setCurrentRow(1);
  QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(1)).center());
  // Nothing is taken while the double click is still being handled; it needs the next pass of the
  // event loop.
  EXPECT_TRUE(liste->Prises.isEmpty());
  QApplication::processEvents();
  EXPECT_EQ(liste->Prises, QStringList{QStringLiteral("beta")});
  liste->setCurrentRow(0);
  QTest::keyClick(liste, Qt::Key_Return);
  // Return is put off in the same way: the list still holds only the first choice until events are
  // processed.
  EXPECT_EQ(liste->Prises.size(), 1);
  QApplication::processEvents();
  EXPECT_EQ(liste->Prises.last(), QStringLiteral("alpha"));
  // The owner's window going away takes the list with it.
  FFiche->hide();
  EXPECT_FALSE(liste->isVisible());
  liste->AfficherSansActiver();
  liste->MasquerSiVisible();
  EXPECT_FALSE(liste->isVisible());
  // FHote is the parent; deleting the list here takes it off its parent's children, so it is not
  // deleted a second time.
  delete liste;
}

}  // namespace
}  // namespace saisie_en_place
