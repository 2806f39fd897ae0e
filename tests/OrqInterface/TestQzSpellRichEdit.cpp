// The spell-checking text field and its spelling dialog, over the system's French Hunspell dictionary (linked
// into a temporary folder, as the checker's own tests do).

#include "Application/Systeme/RestrictionsApiWindows.h"
#include "CommunProduits/Affichage/Saisies/LimiteSaisieTexte.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Bulles/QzHint.h"
#include "CommunProduits/Affichage/Orthographe/QzMSTalmeoSpellChecker.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dialogues/Saisies/FicheCP_SpellRichEdit.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/SaisirMemo.h"
#include "OrqInterface/AlertesEnregistrees.h"
#include "OutilsMinuteries.h"
#include "Plateforme/LanguesInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace spell_rich_edit_tests {

// The real checker, counted, with an activation state of its own.
class TCorrecteurCompte : public TObjetInterfacable, public ITalmeoSpellChecker {
  ORQ_INTERFACES(TCorrecteurCompte, TObjetInterfacable, ITalmeoSpellChecker)
 public:
  // AReel is moved into Reel, and nearly every call is passed on to it, so the words, languages
  // and errors seen by a test come from the real checker. Only the activation state, the count and
  // the persistence setter are handled here.
  explicit TCorrecteurCompte(IPtr<ITalmeoSpellChecker> AReel)
      : TObjetInterfacable(TLiberation::AuDernierRelease), Reel(std::move(AReel)) {}
  // The state stays in this wrapper and is not passed on to Reel. A test can therefore switch the
  // checker off by writing Etat directly, and the wrapped checker keeps the state it had.
  void SetEtatActivation(int32_t AEtat) override { Etat = AEtat; }
  int32_t GetEtatActivation() override { return Etat; }
  QString GetNomLangueAffiche() override { return Reel->GetNomLangueAffiche(); }
  void ChoisirLangue(const QString& ANom) override { Reel->ChoisirLangue(ANom); }
  QString GetNomLangue() override { return Reel->GetNomLangue(); }
  bool EstPret() override { return Reel->EstPret(); }
  bool GetDictionnaires(TListeFileDicObj*& AListe) override { return Reel->GetDictionnaires(AListe); }
  void AjouterMot(const QString& AMot) override { Reel->AjouterMot(AMot); }
  bool Suggerer(const QString& AMot, QStringList& ASuggestions) override { return Reel->Suggerer(AMot, ASuggestions); }
  // The count goes up before the call is passed on, so a check that returns false is counted as
  // well. Tests set Verifications back to 0 just before the action they measure.
  bool Verifier(const QString& ATexte, QList<TSpellingErrorRec>& AErreurs) override {
    ++Verifications;
    return Reel->Verifier(ATexte, AErreurs);
  }
  void IgnorerMots(const QStringList& AMots) override { Reel->IgnorerMots(AMots); }
  void Actualiser(uint8_t AMode) override { Reel->Actualiser(AMode); }
  // The persistence object is dropped and Reel does not receive it, so a change of state made by a
  // test is not stored through this call.
  void SetPersistanceEtatActivation(const IPtr<IPersistanceEtatActivationCorrecteur>&) override {}
  IPtr<ITalmeoSpellChecker> Reel;
  // The checker starts switched on. With 0 the field schedules no check, and its button asks
  // whether to switch the checker on again.
  int32_t Etat = 1;
  int32_t Verifications = 0;
};

// Shared setting for the field's tests: a form, a French checker that counts its calls, and
// recorded message boxes that answer from a list. The timers are fired by hand through Echoir, so
// no test here waits for a real delay.
class SpellRichEdit : public FixtureMinuteriesManuelles {
 protected:
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    // GTEST_SKIP returns from this function at once, leaving Correcteur, Messages and FFiche
    // empty. GoogleTest still calls TearDown afterwards, so TearDown has to work on members that
    // were not set.
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/fr_FR.aff"))) GTEST_SKIP() << "hunspell-fr absent";
    DefinirLanguesInterfaceEnvironnement({QStringLiteral("fr-FR")}, {QStringLiteral("fr-FR")});
    OublierRestrictionsApiWindows();
    DefinirRestrictionsApiWindows();
    const QString hunspell = FDossier.filePath(QStringLiteral("hunspell"));
    QDir().mkpath(hunspell);
    // Both files are needed: Hunspell reads the affix rules from .aff and the words from .dic. The
    // folder holds this one dictionary, which is why the menu test can expect exactly one entry
    // under the active dictionary.
    for (const char* ext : {".aff", ".dic"})
      QFile::link(QStringLiteral("/usr/share/hunspell/fr_FR") + QLatin1StringView(ext),
                  hunspell + QStringLiteral("/fr_FR") + QLatin1StringView(ext));
    // Both paths given to the checker lie in FDossier, a folder made anew for each test and
    // deleted with the fixture, so what one test leaves there does not reach the next.
    const IPtr<ITalmeoSpellChecker> reel =
        CreerInterface<TMSTalmeoSpellChecker>(FDossier.filePath(QStringLiteral("Spelling")), QStringList{hunspell});
    Correcteur = CreerInterface<TCorrecteurCompte>(reel);
    // The fixture keeps the concrete type and hands the same object over as the interface. What a
    // test writes to Correcteur->Etat is therefore what the field reads, and the checks the field
    // asks for show up in Verifications.
    TSpellTalmeo::Init(IPtr<ITalmeoSpellChecker>(Correcteur.get()));
    FEnregistrement = std::make_unique<alertes_enregistrees::TEnregistrementAlertes>();
    // Messages shares the recorder's alerts. A test fills Reponses before the action that asks a
    // question, then compares Messages->Messages with the texts that were asked.
    Messages = FEnregistrement->Alertes;
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(QPoint(10, 10), QSize(500, 300)));
  }
  // The form goes first, taking its child fields with it while the checker, the recorder and the
  // languages are still in place. The base fixture is undone last, in the reverse order of SetUp.
  // Each reset also works on an empty pointer, as after a skipped SetUp.
  void TearDown() override {
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    FEnregistrement.reset();
    // Clears the registered services. The test that expects AfficherCorrecteurAvance to fail
    // before registration depends on starting without any.
    TVariableInstanciateursServicesComposants::Set(nullptr);
    TSpellTalmeo::SetNil();
    OublierLanguesInterface();
    OublierRestrictionsApiWindows();
    FixtureMinuteriesManuelles::TearDown();
  }
  // A field shown in the active form, with the focus.
  TQzSpellRichEdit* Champ(int32_t ALargeur = 300, int32_t AHauteur = 80) {
    // The form owns the field, so the returned pointer is valid until TearDown and must not be
    // deleted by the test.
    auto* champ = new TQzSpellRichEdit(FFiche.get());
    champ->setGeometry(10, 10, ALargeur, AHauteur);
    champ->show();
    FFiche->show();
    // Qt gives the keyboard focus to a widget of the active window, so the form is shown and
    // activated before setFocus. Handling the pending events then lets the showing and the focus
    // change finish before the test types.
    QApplication::setActiveWindow(FFiche.get());
    champ->Edit()->setFocus();
    QApplication::processEvents();
    return champ;
  }
  // Gives an empty string when no tip is open, so a comparison with the expected text fails
  // cleanly instead of reading a null pointer.
  static QString TexteBulle(const TQzSpellRichEdit* AChamp) {
    return AChamp->InfoBulle() ? AChamp->InfoBulle()->Texte() : QString();
  }
  // Gives a screen position, as PreparerMenuContextuel takes. The caret rectangle at APosition
  // lies just before that character, and the two added pixels move the point onto the character
  // itself. APosition counts a paragraph end as one position.
  static QPoint PointDuCaractere(TQzSpellRichEdit* AChamp, int32_t APosition) {
    QTextCursor c(AChamp->Edit()->document());
    c.setPosition(APosition);
    return AChamp->Edit()->viewport()->mapToGlobal(AChamp->Edit()->cursorRect(c).center() + QPoint(2, 0));
  }
  // The captions of the context menu's visible items, separators as "-".
  static QStringList ItemsVisibles(const TQzSpellRichEdit* AChamp) {
    QStringList items;
    for (const QAction* a : AChamp->MenuContextuel()->actions())
      if (a->isVisible()) items.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
  }
  // Declared first, so destroyed last: the folder outlives the references to the checker that
  // reads its dictionary from it.
  QTemporaryDir FDossier;
  IPtr<TCorrecteurCompte> Correcteur;
  std::unique_ptr<alertes_enregistrees::TEnregistrementAlertes> FEnregistrement;
  IPtr<alertes_enregistrees::TAlertesEnregistrees> Messages;
  std::unique_ptr<QWidget> FFiche;
};

// --- Limits ---

TEST(LimiteSaisieTexte, CollageEtCoupeRestentDansLaLimiteSansScinderDePaire) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one pair
  // Lengths are in UTF-16 units, and the emoji takes two of them. The whole text is 5 units: a
  // limit of 4 would fall inside the pair, so the cut moves back to 3, while a limit of 5 keeps
  // everything. A limit of 0 means no limit.
  EXPECT_EQ(CouperALaLimite(QStringLiteral("abc") + emoji, 4), QStringLiteral("abc"));
  EXPECT_EQ(CouperALaLimite(QStringLiteral("abc") + emoji, 5), QStringLiteral("abc") + emoji);
  EXPECT_EQ(CouperALaLimite(QStringLiteral("abc"), 0), QStringLiteral("abc"));
  // Compte is the length already in the field and Selection the part the paste replaces. The room
  // left is Limite - (Compte - Selection), with a Limite of 0 lifting the limit.
  struct Cas {
    QString PressePapier;
    int32_t Compte, Selection, Limite;
    QString Attendu;
    bool Tronque;
  };
  // First case: 10 - (10 - 2) leaves 2 units, so "xy". Second: nothing is selected, no room is
  // left, and the empty result still counts as truncated. Fourth: 3 units are left, and the 4 raw
  // characters fit because CR LF becomes a single line feed before measuring. Last: 2 units are
  // left, but the second would split the pair, so "a" alone remains.
  for (const Cas& c : {Cas{QStringLiteral("xyz"), 10, 2, 10, QStringLiteral("xy"), true},
                       Cas{QStringLiteral("xyz"), 10, 0, 10, QString(), true},
                       Cas{QStringLiteral("a\r\nb\rc"), 0, 0, 0, QStringLiteral("a\nb\nc"), false},
                       Cas{QStringLiteral("a\r\nb"), 7, 0, 10, QStringLiteral("a\nb"), false},
                       Cas{QStringLiteral("a") + emoji, 8, 0, 10, QStringLiteral("a"), true}}) {
    const TCollageLimite collage = TexteAColler(c.PressePapier, c.Compte, c.Selection, c.Limite);
    EXPECT_EQ(collage.Texte, c.Attendu) << c.PressePapier.toStdString();
    EXPECT_EQ(collage.Tronque, c.Tronque) << c.PressePapier.toStdString();
  }
}

TEST_F(SpellRichEdit, PleinUneLettreEstRefuseeLesRaccourcisPassentEtLeCollageEstCoupe) {
  TQzSpellRichEdit* champ = Champ();
  champ->SetMaxLength(10);
  // Brings the field exactly to its limit. The next plain letter is refused with a tip, while the
  // shortcuts below must still work at that same length.
  QTest::keyClicks(champ->Edit(), QStringLiteral("abcdefghij"));
  ASSERT_EQ(champ->GetTexte(), "abcdefghij");
  QTest::keyClick(champ->Edit(), Qt::Key_K);
  EXPECT_EQ(champ->GetTexte(), "abcdefghij");
  EXPECT_EQ(TexteBulle(champ), "Le nombre de caractères est limité à 10");
  // Select all, copy, cut, undo and paste still reach the field.
  QTest::keyClick(champ->Edit(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(champ->SelLength(), 10);
  QTest::keyClick(champ->Edit(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "abcdefghij");
  QTest::keyClick(champ->Edit(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(champ->GetTexte(), "");
  QTest::keyClick(champ->Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(champ->GetTexte(), "abcdefghij");
  QTest::keyClick(champ->Edit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(champ->Edit(), Qt::Key_Delete);
  // The clipboard still holds the ten letters from the cut. The field was just emptied, so all ten
  // fit and nothing is truncated.
  QTest::keyClick(champ->Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(champ->GetTexte(), "abcdefghij");
  // Three letters over a two-character selection: the first two go in.
  QApplication::clipboard()->setText(QStringLiteral("XYZ"));
  // Selects "de". The room is 10 - (10 - 2) = 2, so "XY" replaces those two letters and "Z" is
  // dropped, leaving the length at 10.
  champ->SetSelection(3, 2);
  QTest::keyClick(champ->Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(champ->GetTexte(), "abcXYfghij");
  EXPECT_EQ(TexteBulle(champ), "Le nombre de caractères est limité à 10");
  // The tip closes after 3000 ms.
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(champ->MinuterieInfoBulle().Echoir());
  EXPECT_NE(champ->InfoBulle(), nullptr);
  ASSERT_TRUE(champ->MinuterieInfoBulle().Echoir());
  EXPECT_EQ(champ->InfoBulle(), nullptr);
}

TEST_F(SpellRichEdit, UnTexteDonneParCodeNEstPasCoupeMaisSignaleSonDepassement) {
  TQzSpellRichEdit* champ = Champ();
  champ->SetMaxLength(5);
  // The limit holds back typing and pasting, not text set by code: all 8 characters stay, and the
  // counter shows the excess as 8/5 in red.
  champ->SetTexteInitial(QStringLiteral("abcdefgh"));
  EXPECT_EQ(champ->GetTexte(), "abcdefgh");
  EXPECT_TRUE(champ->DepasseLongueurLimite());
  EXPECT_EQ(champ->Compteur().FCaption, "8/5");
  EXPECT_EQ(champ->CouleurCompteur(), CouleurRouge(false));
  // CR LF counts as one paragraph end.
  champ->SetMaxLength(0);
  champ->SetTexte(QStringLiteral("a\r\nb"));
  // The count is 3 although GetTexte returns 4 characters, since it gives the paragraph end back
  // as CR LF. The length of the returned text is therefore not the number the counter works with.
  EXPECT_EQ(champ->NombreCaracteres(), 3);
  EXPECT_EQ(champ->GetTexte(), "a\r\nb");
}

TEST_F(SpellRichEdit, CompteurRougeAuDelaDeNeufDixiemes) {
  TQzSpellRichEdit* champ = Champ();
  champ->SetMaxLength(100);
  // The threshold is strict: with a limit of 100, 91 is above nine tenths and turns red, while
  // exactly 90 keeps the text colour. Both are within the limit, so red does not by itself mean
  // that the text is too long.
  champ->SetTexte(QString(91, u'a'));
  EXPECT_EQ(champ->Compteur().FCaption, "91/100");
  EXPECT_EQ(champ->CouleurCompteur(), CouleurRouge(false));
  champ->SetTexte(QString(90, u'a'));
  EXPECT_EQ(champ->Compteur().FCaption, "90/100");
  EXPECT_EQ(champ->CouleurCompteur(), CouleurTexte(false));
}

TEST_F(SpellRichEdit, SansWantReturnsEntreeNInsereRienEtMajEntreeCoupeLaLigne) {
  TQzSpellRichEdit* champ = Champ();
  champ->SetWantReturns(false);
  QTest::keyClicks(champ->Edit(), QStringLiteral("ab"));
  QTest::keyClick(champ->Edit(), Qt::Key_Return);
  EXPECT_EQ(champ->GetTexte(), "ab");
  // With WantReturns off, plain Enter adds nothing but Shift+Enter still breaks the line, and
  // GetTexte returns that break as CR LF like any paragraph end.
  QTest::keyClick(champ->Edit(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(champ->Edit(), QStringLiteral("c"));
  EXPECT_EQ(champ->GetTexte(), "ab\r\nc");
  // Paints the decorations on a capturing canvas and joins the texts drawn, so the hint can be
  // looked for without comparing pixels. It repaints at each call and so follows the resize below.
  const auto textes = [champ] {
    TCanvasCapture capture;
    champ->DessinerDecorations(capture);
    return capture.Lignes().join(u'\n');
  };
  EXPECT_TRUE(textes().contains("Saut de ligne : Maj+Entrée"));
  // No room for it beside the counter.
  champ->resize(60, 80);
  EXPECT_FALSE(textes().contains("Saut de ligne : Maj+Entrée"));
}

TEST_F(SpellRichEdit, HauteurAutomatiqueEtBandeDuCompteur) {
  // The expected values fit a minimum of three lines: 3 * 16 + 4 + 15 = 67 for one line, and 3 *
  // 16 = 48 for two lines with the flags off. Five lines are above that minimum, and the last flag
  // adds a second band of 15.
  EXPECT_EQ(TQzSpellRichEdit::HauteurAutomatique(1, 16, true, true, false, 15), 67);
  EXPECT_EQ(TQzSpellRichEdit::HauteurAutomatique(5, 16, true, true, true, 15), 5 * 16 + 4 + 30);
  EXPECT_EQ(TQzSpellRichEdit::HauteurAutomatique(2, 16, false, false, false, 15), 48);
  // Three lines of 16 need 48 pixels, so a height of 40 has no room for the counter and 60 has.
  EXPECT_FALSE(TQzSpellRichEdit::CompteurAffichable(40, 16, true));
  EXPECT_TRUE(TQzSpellRichEdit::CompteurAffichable(60, 16, true));
  TQzSpellRichEdit* champ = Champ();
  EXPECT_EQ(champ->HauteurBande(), 15);
  champ->SetAutoSize(true);
  EXPECT_EQ(champ->height(), TQzSpellRichEdit::HauteurAutomatique(1, champ->HauteurLigne(), true, true, false, 15));
  champ->SetMaxVisibleLines(4);
  QTest::keyClick(champ->Edit(), Qt::Key_A);
  // The letter and five Enters make six lines, but MaxVisibleLines stops the growth at four. The
  // expected height is computed from the field's own line height, so it does not depend on the
  // font.
  for (int i = 0; i < 5; ++i) QTest::keyClick(champ->Edit(), Qt::Key_Return);
  EXPECT_EQ(champ->height(), TQzSpellRichEdit::HauteurAutomatique(4, champ->HauteurLigne(), true, true, false, 15));
  // A field too low for three lines has no counter band.
  champ->SetAutoSize(false);
  champ->resize(300, 3 * champ->HauteurLigne() - 2);
  EXPECT_TRUE(champ->RectBandeCompteur().isEmpty());
  champ->resize(300, 3 * champ->HauteurLigne() + 10);
  EXPECT_EQ(champ->RectBandeCompteur().height(), 15);
}

TEST_F(SpellRichEdit, TexteInitialSansChangementEtFinDEditionUneFois) {
  TQzSpellRichEdit* champ = Champ();
  auto* autre = new TQzEdit(FFiche.get());
  autre->setGeometry(10, 200, 100, 20);
  autre->show();
  int changements = 0;
  int finsEdition = 0;
  champ->OnChange = [&](QObject*) { ++changements; };
  champ->OnEndEdit = [&](QObject*) { ++finsEdition; };
  // Loading the initial text strips the blanks at both ends and keeps the two inside. It neither
  // calls OnChange nor marks the field as modified, so a form can fill its fields without
  // appearing edited.
  champ->SetTexteInitial(QStringLiteral("  deux  blancs  "));
  EXPECT_EQ(changements, 0);
  EXPECT_FALSE(champ->EstModifie());
  EXPECT_EQ(champ->GetTexte(), "deux  blancs");
  champ->Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(champ->Edit(), QStringLiteral("x"));
  EXPECT_TRUE(champ->EstModifie());
  EXPECT_EQ(changements, 1);
  // The field loses the focus twice, with a single edit before the first loss. OnEndEdit must be
  // called once in all, so coming back and leaving without typing does not report an edit again.
  autre->setFocus();
  champ->Edit()->setFocus();
  autre->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(finsEdition, 1);
}

// The field comes on screen with its caret at the start, at its first showing and after it was itself hidden; its
// window hidden and shown again leaves the caret where the user put it.
TEST_F(SpellRichEdit, LeChampArriveALEcranLeCurseurAuDebut) {
  // Built here rather than with Champ, which would show the field at once: the text and the
  // selection have to be set before the first showing. That showing must then drop the selection
  // of 3 characters at 7.
  auto* champ = new TQzSpellRichEdit(FFiche.get());
  champ->setGeometry(10, 10, 300, 80);
  champ->SetTexteInitial(QStringLiteral("bonjour madame"));
  champ->SetSelection(7, 3);
  FFiche->show();
  QApplication::processEvents();
  EXPECT_EQ(champ->SelStart(), 0);
  EXPECT_EQ(champ->SelLength(), 0);

  champ->SetSelection(4, 0);
  // Hiding the form also hides the field on screen, but the field itself was not told to hide.
  // This is the case in which the caret must stay at 4; the explicit hide and show further down
  // must bring it back to 0.
  FFiche->hide();
  FFiche->show();
  EXPECT_EQ(champ->SelStart(), 4) << "la fenêtre seule cachée puis montrée";

  champ->hide();
  champ->show();
  EXPECT_EQ(champ->SelStart(), 0);
}

// --- Spelling ---

TEST_F(SpellRichEdit, CinqFrappesRapidesUneSeuleVerification) {
  TQzSpellRichEdit* champ = Champ();
  Correcteur->Verifications = 0;
  // Stops a check that may already be pending, so that the timer found active in the loop was
  // started by the keystroke just sent.
  champ->MinuterieOrthographe().Arreter();
  for (const QChar c : QStringLiteral("salut")) {
    QTest::keyClicks(champ->Edit(), QString(c));
    ASSERT_TRUE(champ->MinuterieOrthographe().Active());
    EXPECT_EQ(champ->MinuterieOrthographe().Delai(), 500);
  }
  EXPECT_EQ(Correcteur->Verifications, 0);
  // Each letter leaves one pending check with a delay of 500 ms. Firing the timer once makes a
  // single call to the checker for all five letters, and the timer does not start again by itself.
  ASSERT_TRUE(champ->MinuterieOrthographe().Echoir());
  EXPECT_EQ(Correcteur->Verifications, 1);
  EXPECT_FALSE(champ->MinuterieOrthographe().Active());
}

TEST_F(SpellRichEdit, UneFrappeNeFaitVerifierQueSonParagraphe) {
  TQzSpellRichEdit* champ = Champ(400);
  champ->SetTexte(QStringLiteral("Un mesage\r\nle chat dort\r\nbonjuor www.exemple.fr"));
  // This first pass checks the three paragraphs, so the count taken after the insertion shows
  // which results were kept.
  ASSERT_TRUE(champ->VerifierOrthographe());
  Correcteur->Verifications = 0;
  champ->SetSelection(0, 0);
  QTest::keyClicks(champ->Edit(), QStringLiteral("Oh "));
  ASSERT_TRUE(champ->VerifierOrthographe());
  EXPECT_EQ(Correcteur->Verifications, 1);
  QStringList fautes;
  // The errors are read back through their positions in the whole text. "bonjuor" was not checked
  // again, so finding it here proves that its stored position moved with the three inserted
  // characters.
  for (const TSpellingErrorRec& e : champ->Erreurs()) fautes.append(champ->Edit()->toPlainText().mid(e.Start, e.Length));
  EXPECT_EQ(fautes, (QStringList{"mesage", "bonjuor"}));
  QStringList marques;
  for (const QTextEdit::ExtraSelection& m : champ->Marques()) marques.append(m.cursor.selectedText());
  // Links are marked too, after the spelling errors in this list, but they do not appear in
  // Erreurs.
  EXPECT_EQ(marques, (QStringList{"mesage", "bonjuor", "www.exemple.fr"}));
  ASSERT_EQ(champ->Liens().size(), 1);
  // Before the insertion the link starts at 31: 9 characters and a break, 12 and a break, then
  // "bonjuor" and a space. Typing "Oh " moves it to 34.
  EXPECT_EQ(champ->Liens()[0].first, 34);
  // A new dictionary word: every paragraph is asked again.
  champ->OublierVerifications();
  Correcteur->Verifications = 0;
  ASSERT_TRUE(champ->VerifierOrthographe());
  EXPECT_EQ(Correcteur->Verifications, 3);
}

// A link shows its target as a hint, through the application's hint window; plain text shows none.
TEST_F(SpellRichEdit, UnLienMontreSaCibleEnBulle) {
  TQzSpellRichEdit* champ = Champ(400);
  champ->SetTexte(QStringLiteral("voir www.exemple.fr ici"));
  ASSERT_TRUE(champ->VerifierOrthographe());
  ASSERT_EQ(champ->Liens().size(), 1);
  QPlainTextEdit* edit = champ->Edit();
  // Gives a point in the viewport's own coordinates, as the help event needs, unlike
  // PointDuCaractere, which gives a screen position. The link covers positions 5 to 18, so 8 is on
  // it and 1 is in "voir".
  const auto pointA = [edit](int32_t APosition) {
    QTextCursor curseur(edit->document());
    curseur.setPosition(APosition);
    return edit->cursorRect(curseur).center() + QPoint(2, 0);
  };
  // Sends the tooltip event directly instead of resting the mouse, then tells whether the
  // application's hint window is visible. That window is shared between calls, so a false after a
  // true also means the earlier hint was closed.
  const auto survoler = [edit](const QPoint& APoint) {
    QHelpEvent aide(QEvent::ToolTip, APoint, edit->viewport()->mapToGlobal(APoint));
    QCoreApplication::sendEvent(edit->viewport(), &aide);
    const TQzHintCommun* fenetre = THintManager::Application().FenetreHint();
    return fenetre && fenetre->isVisible();
  };
  EXPECT_TRUE(survoler(pointA(8)));
  EXPECT_FALSE(survoler(pointA(1)));
  champ->SetShowURLHint(false);
  EXPECT_FALSE(survoler(pointA(8)));
}

// The edit is given only the marks of the paragraphs in view; scrolling gives it those of the new view.
TEST_F(SpellRichEdit, LaZoneNeRecoitQueLesMarquesDesParagraphesVisibles) {
  TQzSpellRichEdit* champ = Champ(300, 80);
  QStringList lignes;
  // Each of the 60 lines holds one misspelt word, so the number of marks equals the number of
  // paragraphs checked, and the block number of a mark tells which line it belongs to.
  for (int i = 0; i < 60; ++i) lignes << QStringLiteral("ligne bonjuor %1").arg(i);
  champ->SetTexte(lignes.join(QStringLiteral("\r\n")));
  ASSERT_TRUE(champ->VerifierOrthographe());
  ASSERT_EQ(champ->Marques().size(), 60);
  // Takes the first selection given to the edit as the topmost one and reads its line. It is
  // called again after scrolling and needs a list that is not empty.
  const auto premiere = [&] { return champ->Edit()->extraSelections().front().cursor.block().blockNumber(); };
  const qsizetype visibles = champ->Edit()->extraSelections().size();
  EXPECT_GT(visibles, 0);
  EXPECT_LT(visibles, 20);
  EXPECT_EQ(premiere(), 0);
  QScrollBar* barre = champ->Edit()->verticalScrollBar();
  barre->setValue(barre->maximum());
  ASSERT_FALSE(champ->Edit()->extraSelections().isEmpty());
  EXPECT_EQ(champ->Edit()->extraSelections().back().cursor.block().blockNumber(), 59);
  EXPECT_GT(premiere(), 40);
}

TEST_F(SpellRichEdit, MarquesMenusEtErreurSuivante) {
  TQzSpellRichEdit* champ = Champ(400);
  QTest::keyClicks(champ->Edit(), QStringLiteral("Voici le le chat bonjuor a"));
  champ->SetSelection(2, 3);
  // The marks are extra selections laid over the document, not formats written into it. Were they
  // written as formats, each check would add undo steps and Ctrl+Z would undo marks before text.
  const int pasAnnulation = champ->Edit()->document()->availableUndoSteps();
  ASSERT_TRUE(champ->VerifierOrthographe());
  // The selection and the undo history are as they were.
  EXPECT_EQ(champ->SelStart(), 2);
  EXPECT_EQ(champ->SelLength(), 3);
  EXPECT_EQ(champ->Edit()->document()->availableUndoSteps(), pasAnnulation);
  ASSERT_EQ(champ->Marques().size(), 2);
  EXPECT_EQ(champ->Marques()[0].cursor.selectedText(), "le");
  // It is the second "le" that is marked, at 9, not the first at 6: deleting the marked word is
  // what removes the repetition.
  EXPECT_EQ(champ->Marques()[0].cursor.selectionStart(), 9);
  EXPECT_EQ(champ->Marques()[0].format.underlineStyle(), QTextCharFormat::DotLine);
  EXPECT_EQ(champ->Marques()[0].format.underlineColor(), QColor(Qt::magenta));
  EXPECT_EQ(champ->Marques()[1].cursor.selectedText(), "bonjuor");
  EXPECT_EQ(champ->Marques()[1].format.underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_EQ(champ->Marques()[1].format.underlineColor(), QColor(Qt::red));

  // The repeated word.
  ASSERT_TRUE(champ->PreparerMenuContextuel(PointDuCaractere(champ, 10), false));
  EXPECT_EQ(champ->MotMenu(), "le");
  QStringList items = ItemsVisibles(champ);
  EXPECT_TRUE(items.contains("Effacer mot dupliqué"));
  EXPECT_FALSE(items.contains("Ajouter au dictionnaire"));
  // The unknown word: add it, and suggestions after the dialog's item.
  ASSERT_TRUE(champ->PreparerMenuContextuel(PointDuCaractere(champ, 19), false));
  EXPECT_EQ(champ->MotMenu(), "bonjuor");
  items = ItemsVisibles(champ);
  EXPECT_TRUE(items.contains("Ajouter au dictionnaire"));
  EXPECT_FALSE(items.contains("Effacer mot dupliqué"));
  const qsizetype avance = items.indexOf("Afficher le correcteur avancé");
  ASSERT_GE(avance, 0);
  // Checked as a precondition, since the two items after the advanced checker's are read by index
  // just below.
  ASSERT_GT(items.size(), avance + 2);
  EXPECT_EQ(items[avance + 1], "-");
  EXPECT_EQ(items[avance + 2], "bonjour");
  // Choosing the suggestion replaces the word.
  for (QAction* a : champ->MenuContextuel()->actions())
    if (a->text() == "bonjour") a->trigger();
  EXPECT_EQ(champ->GetTexte(), "Voici le le chat bonjour a");
  // A one-letter word offers no spelling item.
  ASSERT_TRUE(champ->PreparerMenuContextuel(PointDuCaractere(champ, 25), false));
  EXPECT_TRUE(champ->MotMenu().isEmpty());
  items = ItemsVisibles(champ);
  EXPECT_FALSE(items.contains("Ajouter au dictionnaire"));
  EXPECT_FALSE(items.contains("Effacer mot dupliqué"));
  // The advanced checker's item comes last here: with no word to correct, no separator or
  // suggestions follow it.
  EXPECT_EQ(items.last(), "Afficher le correcteur avancé");

  // After the last error, the next one is the first.
  champ->SetSelection(20, 0);
  TSpellingErrorRec erreur;
  ASSERT_TRUE(champ->ErreurSuivante(erreur));
  EXPECT_EQ(erreur.Start, 9u);
  EXPECT_EQ(erreur.CorrectiveAction, CORRECTIVE_ACTION_DELETE);
}

TEST_F(SpellRichEdit, BoutonDuCorrecteurDesactiveProposeDeLeReactiver) {
  TQzSpellRichEdit* champ = Champ();
  Correcteur->Etat = 0;
  // The answer is set before the click because the question is asked while the click is handled.
  // With No, the state must stay at 0.
  Messages->Reponses = {mrNo};
  ASSERT_FALSE(champ->RectBouton().isEmpty());
  QTest::mouseClick(champ, Qt::LeftButton, Qt::NoModifier, champ->RectBouton().center());
  EXPECT_EQ(Messages->Messages, QStringList{"Le correcteur orthographique a été désactivé.<br />"
                                            "Souhaitez-vous le réactiver ?"});
  EXPECT_EQ(Correcteur->Etat, 0);
  // Switched off, no check is scheduled.
  QTest::keyClicks(champ->Edit(), QStringLiteral("x"));
  EXPECT_FALSE(champ->MinuterieOrthographe().Active());
}

TEST_F(SpellRichEdit, LesDictionnairesPassentDuBoutonAuMenuContextuel) {
  TQzSpellRichEdit* champ = Champ();
  // The options menu is rebuilt on demand, so it is filled here before its items are read.
  champ->ReconstruireMenuOptions();
  const auto libelles = [](const QMenu* AMenu) {
    QStringList items;
    for (const QAction* a : AMenu->actions()) items.append(a->text());
    return items;
  };
  EXPECT_EQ(libelles(champ->MenuOptions()),
            (QStringList{"Dictionnaires personnalisés", "Ajout/Suppression de Langues", "Dictionnaire actif"}));
  const QMenu* actif = champ->MenuOptions()->actions().value(2)->menu();
  ASSERT_NE(actif, nullptr);
  ASSERT_EQ(actif->actions().size(), 1);
  EXPECT_TRUE(actif->actions()[0]->text().startsWith("français (France)"));
  EXPECT_TRUE(actif->actions()[0]->isChecked());
  // The languages item rescans the dictionaries and checks at once.
  Correcteur->Verifications = 0;
  // The field is empty, yet the checker is still asked once: the check runs straight away instead
  // of waiting for the timer.
  champ->MenuOptions()->actions()[1]->trigger();
  EXPECT_EQ(Correcteur->Verifications, 1);
  // Without the counter band the same items sit under "Paramètres des dictionnaires".
  champ->SetShowCharCount(false);
  // Preparing the context menu rebuilds it with the counter band hidden. The items must then be in
  // its submenu and gone from the options menu, so that they are offered in one place at a time.
  ASSERT_TRUE(champ->PreparerMenuContextuel(PointDuCaractere(champ, 0), false));
  EXPECT_TRUE(ItemsVisibles(champ).contains("Paramètres des dictionnaires"));
  EXPECT_TRUE(champ->MenuOptions()->actions().isEmpty());
  for (const QAction* a : champ->MenuContextuel()->actions())
    if (a->text() == "Paramètres des dictionnaires") {
      EXPECT_EQ(libelles(a->menu()),
                (QStringList{"Dictionnaires personnalisés", "Ajout/Suppression de Langues", "Dictionnaire actif"}));
    }
}

// --- Dialog ---

class SpellRichEditDialogue : public SpellRichEdit {
 protected:
  void SetUp() override {
    SpellRichEdit::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be tested here, or
    // the dialog would be set up without a checker.
    if (IsSkipped()) return;
    // The walk runs on its own timers here.
    TMinuterieFenetre::DefinirManuelles(false);
    Fabrique = CreerInterface<TInstanciateurRichEditDialog>();
  }
  // Executer with AAction run on the form once the dialog is running.
  bool Executer(const QString& ATexte, int32_t ALongueurMax, bool ADirect, QString& ACorrige,
                const std::function<void(TFormSpellRichEdit*)>& AAction) {
    // Fabrique->Executer returns once the dialog is over, so the action is queued first and runs
    // inside the dialog's loop. The lambda holds references to this function's parameters, which
    // stay valid because the call below is still running at that moment.
    QTimer::singleShot(0, [&] {
      // The form may be destroyed while AAction or the wait handles events. QPointer then becomes
      // null, and the tests below stop there instead of using a dead form.
      QPointer<TFormSpellRichEdit> fiche = Fabrique->FicheCourante();
      if (fiche && AAction) AAction(fiche);
      // The walk may end the dialog on its own; a failed step must not leave the test in its loop.
      static_cast<void>(QTest::qWaitFor([&fiche] { return !fiche || fiche->Terminee(); }, 2000));
      if (fiche && !fiche->Terminee()) fiche->close();
    });
    return Fabrique->Executer(nullptr, ALongueurMax, TRect{100, 100, 300, 200}, 0, 2, ATexte, ACorrige, {}, {},
                              [this](QObject*) { ++ErreursAffichees; }, ADirect);
  }
  IPtr<TInstanciateurRichEditDialog> Fabrique;
  int32_t ErreursAffichees = 0;
};

TEST_F(SpellRichEditDialogue, UnTexteSansErreurRevientSansQueLeDialogueSeMontre) {
  QString corrige;
  bool vue = false;
  EXPECT_TRUE(Executer(QStringLiteral("Le chat dort."), 0, false, corrige, [&](TFormSpellRichEdit* f) {
    // Leaves the walk time to go through the text and finish before asking whether the form was
    // ever shown.
    QTest::qWait(20);
    vue = f->AEteAffichee();
  }));
  EXPECT_FALSE(vue);
  EXPECT_EQ(corrige, "Le chat dort.");
  EXPECT_EQ(ErreursAffichees, 0);
  // Filled beforehand so that the result shows something: with no dialog running, EchangerTexte
  // returns false and also empties the text it was given.
  QString actuel = QStringLiteral("x");
  EXPECT_FALSE(Fabrique->EchangerTexte(QStringLiteral("y"), actuel));
  EXPECT_EQ(actuel, "");
}

TEST_F(SpellRichEditDialogue, UnMotEnDoublonSeSupprimeParDoubleClic) {
  QString corrige;
  EXPECT_TRUE(Executer(QStringLiteral("Voici le le chat"), 0, false, corrige, [&](TFormSpellRichEdit* f) {
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->isVisible() && f->ListboxSuggestions->count() > 0; }));
    // For a repeated word the list holds a deletion entry instead of suggestions, and the Apply
    // and Ignore All buttons are disabled. The double click on the entry is thus the way used here
    // to correct it.
    EXPECT_EQ(f->ListboxSuggestions->item(0)->text(), "Supprimer le mot en doublon");
    EXPECT_FALSE(f->BtnAppliquerCorrection->isEnabled());
    EXPECT_FALSE(f->BtnIgnoreAll->isEnabled());
    EXPECT_EQ(f->RichEditCorrecteurSaisie->SelText(), "le");
    QString actuel;
    EXPECT_TRUE(Fabrique->EchangerTexte(f->RichEditCorrecteurSaisie->GetTexte(), actuel));
    EXPECT_EQ(actuel, "Voici le le chat");
    f->RichEditCorrecteurSaisie->SetSelection(9, 2);
    const QRect r = f->ListboxSuggestions->visualItemRect(f->ListboxSuggestions->item(0));
    QTest::mouseClick(f->ListboxSuggestions->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(f->ListboxSuggestions->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }));
  // Only the two letters are removed, not a space beside them, so the blanks that stood on either
  // side now follow each other.
  EXPECT_EQ(corrige, "Voici le  chat");
  EXPECT_GE(ErreursAffichees, 1);
}

TEST_F(SpellRichEditDialogue, UnTexteTropLongDemandeConfirmationAvantDEtreTronque) {
  QString corrige;
  // The text has 12 characters for a limit of 10, so closing must first ask. The first answer
  // keeps the dialog open with "ir", positions 10 and 11, selected; the second accepts the cut to
  // "le chat no".
  Messages->Reponses = {mrNo};
  EXPECT_TRUE(Executer(QStringLiteral("le chat noir"), 10, true, corrige, [&](TFormSpellRichEdit* f) {
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->isVisible(); }));
    f->BtnFermer->click();
    EXPECT_EQ(Messages->Messages,
              QStringList{"Le texte corrigé est plus long que le maximum autorisé, il va être tronqué"});
    // No: the dialog stays, the two extra characters selected.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->RichEditCorrecteurSaisie->SelStart(), 10);
    EXPECT_EQ(f->RichEditCorrecteurSaisie->SelText(), "ir");
    Messages->Reponses = {mrYes};
    f->BtnFermer->click();
  }));
  EXPECT_EQ(corrige, "le chat no");
}

TEST_F(SpellRichEditDialogue, UneValidationRefuseeRelanceLeParcours) {
  QString corrige;
  int validations = 0;
  // Arranged by hand instead of through the Executer helper, which passes no validation callback
  // to the dialog.
  QTimer::singleShot(0, [&] {
    TFormSpellRichEdit* f = Fabrique->FicheCourante();
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->isVisible(); }));
    // Moves the caret away and leaves nothing selected. Finding "bonjuor" selected afterwards
    // therefore comes from a new walk, not from the first one.
    f->RichEditCorrecteurSaisie->SetSelection(5, 0);
    f->BtnFermer->click();
    // Walked again from the start.
    EXPECT_TRUE(QTest::qWaitFor([f] { return f->RichEditCorrecteurSaisie->SelText() == "bonjuor"; }));
    f->BtnFermer->click();
  });
  EXPECT_TRUE(Fabrique->Executer(nullptr, 0, TRect{0, 0, 10, 10}, 0, 0, QStringLiteral("bonjuor le monde"), corrige,
                                 {},
                                 [&](ISpellRichEditDialog* ADialogue) {
                                   // Moving the caret and closing do not change the text, so the
                                   // dialog must report it as unmodified at both validations. The
                                   // first call returns false and the second true, which is what
                                   // lets the dialog end.
                                   EXPECT_FALSE(ADialogue->EstModifie());
                                   return ++validations == 2;
                                 },
                                 {}, true));
  EXPECT_EQ(validations, 2);
  EXPECT_EQ(corrige, "bonjuor le monde");
}

TEST_F(SpellRichEditDialogue, LeMenuDuChampOuvreLeDialogueParLesInstanciateurs) {
  TQzSpellRichEdit* champ = Champ();
  champ->SetTexte(QStringLiteral("Un mesage"));
  // No dialog service is registered yet, so the call returns false without opening anything. The
  // same call succeeds after the registration below.
  EXPECT_FALSE(champ->AfficherCorrecteurAvance(TRect{}, 0, 2, {}));
  EnregistrerInstanciateurDialogueRichEdit();
  QTimer::singleShot(0, [] {
    TFormSpellRichEdit* f = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&f] {
      // The dialog is created by the registered service, not by Fabrique, so FicheCourante cannot
      // be used to reach it. It is looked for among the visible top-level windows instead.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<TFormSpellRichEdit*>(w); fiche && fiche->isVisible()) f = fiche;
      return f && f->ListboxSuggestions->count() > 0;
    }));
    EXPECT_EQ(f->RichEditCorrecteurSaisie->SelText(), "mesage");
    EXPECT_EQ(f->ListboxSuggestions->item(0)->text(), "message");
    // Applies the one correction there is. Nothing else closes the form, so the call below returns
    // because the walk ends by itself after the last error.
    f->BtnAppliquerCorrection->click();
  });
  EXPECT_TRUE(champ->AfficherCorrecteurAvance(TRect{0, 0, 10, 10}, 0, 2, {}));
  EXPECT_EQ(champ->GetTexte(), "Un message");
}

TEST_F(SpellRichEditDialogue, LItemDuMenuPlaceLeDialogueContreLeChampEtCentreSurLui) {
  TQzSpellRichEdit* champ = Champ(150, 80);
  // Moved down to leave room above. A form 242 pixels high centred on a field 80 high starts 81
  // pixels above it: with the field at 180 in a form at 10, that is 109, while at Champ's usual
  // height it would be -61.
  champ->move(10, 180);
  champ->SetTexte(QStringLiteral("Un mesage"));
  EnregistrerInstanciateurDialogueRichEdit();
  ASSERT_TRUE(champ->PreparerMenuContextuel(PointDuCaractere(champ, 5), false));
  QAction* avance = nullptr;
  for (QAction* a : champ->MenuContextuel()->actions())
    if (a->text() == "Afficher le correcteur avancé") avance = a;
  ASSERT_NE(avance, nullptr);
  ASSERT_TRUE(avance->isVisible());
  const QPoint origine = champ->mapToGlobal(QPoint(0, 0));
  QRect place, zoneTexte, boutons;
  QSize client;
  QTimer::singleShot(0, [&] {
    TFormSpellRichEdit* f = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&f] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<TFormSpellRichEdit*>(w); fiche && fiche->isVisible()) f = fiche;
      return f && f->ListboxSuggestions->count() > 0;
    }));
    // The measures are copied into locals of the test while the form is open, since they are
    // compared after the menu item returns and the dialog has closed.
    place = f->frameGeometry();
    client = f->size();
    zoneTexte = QRect(f->PanelAlClient->mapTo(f, QPoint(0, 0)), f->PanelAlClient->size());
    boutons = QRect(f->PanelButtons->mapTo(f, QPoint(0, 0)), f->PanelButtons->size());
    f->BtnFermer->click();
  });
  // Returns when the dialog closes, so the timer that inspects and closes it has to be armed
  // first.
  avance->trigger();
  // Left edge on the field's right side, centred vertically on the field.
  EXPECT_EQ(place.left(), origine.x() + champ->width());
  EXPECT_EQ(place.top(), origine.y() + (champ->height() - client.height()) / 2);
  // The inner margin is 3 pixels left and right only.
  EXPECT_EQ(zoneTexte.topLeft(), QPoint(3, 0));
  // QRect's bottom and right are the last pixels inside the rectangle, hence the - 1: the buttons
  // touch the lower edge and stop 3 pixels before the right one.
  EXPECT_EQ(boutons.bottom(), client.height() - 1);
  EXPECT_EQ(client.width() - 1 - boutons.right(), 3);
}

// Pictures of the field and of the dialog, written where ORQ_CAPTURES_RICHEDIT names (to look at them).
TEST_F(SpellRichEditDialogue, Captures) {
  // Without the variable no picture is written, but the tests on sizes and colours still run. The
  // folder must already exist, because QImage::save does not create it.
  const QString dossier = qEnvironmentVariable("ORQ_CAPTURES_RICHEDIT");
  TQzSpellRichEdit* champ = Champ(360, 90);
  champ->SetMaxLength(100);
  champ->SetTexte(QStringLiteral("Voici le le chat qui dort sur le mesage du jardinier.\r\nUne secone ligne."));
  ASSERT_TRUE(champ->VerifierOrthographe());
  const QImage image = champ->grab().toImage();
  ASSERT_FALSE(image.isNull());
  if (!dossier.isEmpty()) image.save(dossier + QStringLiteral("/champ.png"));
  // Empty, with its placeholder, a caption band and the line-break hint.
  auto* vide = new TQzSpellRichEdit(FFiche.get());
  vide->setGeometry(10, 120, 360, 90);
  vide->SetCaption(QStringLiteral("Commentaire"));
  vide->SetShowCaption(true);
  vide->SetWantReturns(false);
  vide->SetTexteIndicatif(QStringLiteral("Saisissez un commentaire"));
  vide->show();
  const QImage imageVide = vide->grab().toImage();
  // The caption band is painted in the panels' colour, the text area in the input colour.
  EXPECT_EQ(Pixel(imageVide, 300, 3), CouleurFondPanneau());
  EXPECT_EQ(Pixel(imageVide, 300, vide->RectTexte().top() + 20), CouleurFondSaisie(false));
  if (!dossier.isEmpty()) imageVide.save(dossier + QStringLiteral("/vide.png"));
  QString corrige;
  Executer(QStringLiteral("Voici le mesage du jardinier."), 0, true, corrige, [&](TFormSpellRichEdit* f) {
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->ListboxSuggestions->count() > 0; }));
    const QImage dialogue = f->grab().toImage();
    // The size is fixed in this test, so a change in the form's layout has to be carried over
    // here.
    EXPECT_EQ(dialogue.size(), QSize(585, 242));
    if (!dossier.isEmpty()) dialogue.save(dossier + QStringLiteral("/dialogue.png"));
    f->close();
  });
}

}  // namespace spell_rich_edit_tests
