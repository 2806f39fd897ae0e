// The small input dialogs: one value of a simple kind, a memo, and the HTML error display.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Internet/FrameAfficHtml.h"
#include "Dialogues/Saisies/FrameSaisieDiverse.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"
#include "Dialogues/Saisies/SaisirMemo.h"
#include "OutilsFiches.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <limits>

namespace {

using enum TQzBDBouton;

// Opens the real input dialogs and operates them from inside their own event loop. The opening
// calls block, so a zero-delay timer is queued first; it fires once the dialog runs, finds it
// among the visible top-level windows, acts on its controls and closes it. The value, passed by
// reference, and the returned boolean are then checked. The two helpers, one for values and one
// for the memo, also cancel a dialog that the action left open, so that the blocking call returns.
template <class T>
T* FenetreVisibleSaisie() {
  // The visibility check matters because a closed window waiting for its deletion is still listed
  // by Qt.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* fenetre = dynamic_cast<T*>(w); fenetre && fenetre->isVisible()) return fenetre;
  // Null means that no such window is shown; some tests use it to check that a dialog was not
  // opened or has closed.
  return nullptr;
}

// Runs AAction on the input dialog once it is shown, then calls SaisirValeur.
bool SaisirValeurAvec(TypeValeurSaisie& AValeur, uint8_t AGenre, const TypeListe<QString>& AChoix, int32_t ADecalage,
                      int32_t ATaille,
                      const std::function<void(TFrameDeSaisieDiverse*, TQzCustomBoiteDeDialogue*)>& AAction,
                      QWidget* AControle = nullptr) {
  // Set once the dialog was found. Without it, a call that returned without showing anything would
  // skip the action and its checks unnoticed.
  bool vue = false;
  // The timer has to be queued before SaisirValeur, which does not return until the dialog is
  // closed.
  QTimer::singleShot(0, [&] {
    auto* boite = FenetreVisibleSaisie<TQzCustomBoiteDeDialogue>();
    if (!boite) return;
    vue = true;
    auto* frame = dynamic_cast<TFrameDeSaisieDiverse*>(boite->Contenu());
    // An EXPECT and not an ASSERT: a failure must not leave the lambda before the dialog is closed
    // below.
    EXPECT_TRUE(frame);
    if (frame) AAction(frame, boite);
    // An action that presses no button ends in a cancel, so the helper then returns what
    // SaisirValeur gives for a cancel.
    if (boite->isVisible()) boite->PresserBouton(QzBCancel);
  });
  const bool resultat = SaisirValeur(AValeur, QStringLiteral("Saisie"), AControle, AGenre, AChoix, ADecalage, ATaille);
  EXPECT_TRUE(vue);
  return resultat;
}

const TypeListe<QString> ChoixABC{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

class SaisiesDiverses : public FixtureEcrans {
 protected:
  void TearDown() override {
    // Deletions asked for with deleteLater wait for an event loop, and none runs between tests.
    // They are carried out here, before the base fixture is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FixtureEcrans::TearDown();
  }
};

// For kind 0 the value is the index plus the offset: with an offset of 1, the value 2 shows index
// 1, "b", and choosing index 2 gives 3. For kind 1 the offset is ignored, so the value 2 shows
// index 2, "c".
TEST_F(SaisiesDiverses, LesChoixDonnentIndicePlusDecalageSaufPourLesCardinaux) {
  TypeValeurSaisie valeur = int32_t{2};
  EXPECT_TRUE(SaisirValeurAvec(valeur, 0, ChoixABC, 1, 0, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    EXPECT_FALSE(f->ComboSaisie->isHidden());
    EXPECT_EQ(f->ComboSaisie->currentText(), "b");
    EXPECT_EQ(f->ControleSaisie(), f->ComboSaisie);
    EXPECT_EQ(b->Boutons(), (TQzBDBoutons{QzBCancel, QzBOK}));
    f->ComboSaisie->setCurrentIndex(2);
    b->PresserBouton(QzBOK);
  }));
  EXPECT_EQ(valeur, TypeValeurSaisie(int32_t{3}));

  TypeValeurSaisie cardinal = uint32_t{2};
  // The action presses nothing, so the helper cancels and the value must stay at 2.
  EXPECT_FALSE(SaisirValeurAvec(cardinal, 1, ChoixABC, 1, 0, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue*) {
    EXPECT_EQ(f->ComboSaisie->currentText(), "c");
  }));
  EXPECT_EQ(cardinal, TypeValeurSaisie(uint32_t{2}));
  // A value whose kind is not the one asked shows nothing.
  TypeValeurSaisie autre = QStringLiteral("x");
  // Calls SaisirValeur directly because no dialog is expected, and the helper would report a
  // dialog it did not see as a failure.
  EXPECT_FALSE(SaisirValeur(autre, QStringLiteral("Saisie"), nullptr, 0, {}, 0, 0));
}

TEST_F(SaisiesDiverses, UnTexteQuiNEstPasUnEntier64LaisseLaValeur) {
  TypeValeurSaisie valeur = int64_t{5};
  EXPECT_FALSE(SaisirValeurAvec(valeur, 2, {}, 0, 0, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    EXPECT_EQ(f->EditChaine->text(), "5");
    // Text that is not entirely a number is refused as a whole: OK returns false and the value
    // stays 5, not 12.
    f->EditChaine->setText(QStringLiteral("12x"));
    b->PresserBouton(QzBOK);
  }));
  EXPECT_EQ(valeur, TypeValeurSaisie(int64_t{5}));
  EXPECT_TRUE(SaisirValeurAvec(valeur, 2, {}, 0, 0, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    // Below the 32-bit minimum, so it shows that the value keeps its 64 bits from the text to the
    // result.
    f->EditChaine->setText(QStringLiteral("-9000000000"));
    b->PresserBouton(QzBOK);
  }));
  EXPECT_EQ(valeur, TypeValeurSaisie(int64_t{-9000000000}));
}

TEST_F(SaisiesDiverses, LesEntiersSontBornesASonTypeSansJamaisBoucler) {
  struct Cas {
    TypeValeurSaisie Depart;
    uint8_t Genre;
    const char* Texte;
    TypeValeurSaisie Attendu;
  };
  // 9999999999 exceeds both 32-bit types and is brought down to the maximum of each. 4294967295 is
  // exactly the unsigned maximum and must pass unchanged. For the unsigned kind the sign of "-3"
  // is lost and 3 remains. The real is typed with a decimal comma.
  const Cas cas[] = {{int32_t{0}, 0, "9999999999", std::numeric_limits<int32_t>::max()},
                     {uint32_t{0}, 1, "9999999999", std::numeric_limits<uint32_t>::max()},
                     {uint32_t{0}, 1, "4294967295", uint32_t{4294967295u}},
                     {uint32_t{5}, 1, "-3", uint32_t{3}},
                     {0.0, 3, "12,5", 12.5}};
  for (const Cas& c : cas) {
    TypeValeurSaisie valeur = c.Depart;
    EXPECT_TRUE(SaisirValeurAvec(valeur, c.Genre, {}, 0, 0, [&](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
      EXPECT_EQ(f->ControleSaisie(), f->EditNumerique);
      // The starting value is selected and deleted first, otherwise the typed digits would mix
      // with the ones already shown.
      f->EditNumerique->setFocus();
      f->EditNumerique->selectAll();
      QTest::keyClick(f->EditNumerique, Qt::Key_Delete);
      QTest::keyClicks(f->EditNumerique, QString::fromLatin1(c.Texte));
      b->PresserBouton(QzBOK);
    })) << c.Texte;
    EXPECT_EQ(valeur, c.Attendu) << c.Texte;
  }
  TypeValeurSaisie valeur = int32_t{1};
  EXPECT_TRUE(SaisirValeurAvec(valeur, 0, {}, 0, 0, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    // Sets the field's value without typing, to reach the lower bound: -1e12 is brought up to
    // -2147483648.
    f->EditNumerique->SetValue(-1e12);
    b->PresserBouton(QzBOK);
  }));
  EXPECT_EQ(valeur, TypeValeurSaisie(std::numeric_limits<int32_t>::min()));
}

// A real is shown with every decimal it has; one the number field cannot hold exactly is edited as its text.
TEST_F(SaisiesDiverses, UnReelGardeToutesSesDecimales) {
  // The first two values go through the number field. One third has no finite decimal form and
  // 3.5e12 is very large; both are edited as text instead.
  for (const double depart : {0.125, 1234567.654321, 1.0 / 3.0, 3.5e12}) {
    TypeValeurSaisie valeur = depart;
    EXPECT_TRUE(SaisirValeurAvec(valeur, 3, {}, 0, 0, [&](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
      const bool exact = depart == 0.125 || depart == 1234567.654321;
      EXPECT_EQ(f->ControleSaisie(), exact ? static_cast<QWidget*>(f->EditNumerique) : f->EditChaine) << depart;
      b->PresserBouton(QzBOK);
    }));
    // Compared exactly, without a tolerance: opening the dialog and pressing OK must give back the
    // same double.
    EXPECT_EQ(valeur, TypeValeurSaisie(depart)) << depart;
  }
}

TEST_F(SaisiesDiverses, EntreeDansUnChampDonneLeFocusAValider) {
  TypeValeurSaisie valeur = QStringLiteral("texte");
  SaisirValeurAvec(valeur, 4, {}, 0, 0, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    EXPECT_EQ(f->EditChaine->text(), "texte");
    // Sending the release alone shows that the focus moves on key release. The dialog stays open
    // with the focus on its OK button, and the helper then cancels it.
    QTest::keyRelease(f->EditChaine, Qt::Key_Return);
    EXPECT_EQ(b->focusWidget(), b->Bouton(QzBOK));
    EXPECT_EQ(b->Bouton(QzBOK)->text(), "&Valider");
  });
}

TEST_F(SaisiesDiverses, UnEnsembleAChoixNeCreeQueLesCasesDeSesMembresEtDefile) {
  TypeListe<QString> choix;
  // More choices than the 256 members a set can hold, to reach the limit on the number of boxes.
  for (int32_t i = 0; i < 300; ++i) choix.Ajouter(QStringLiteral("Choix %1").arg(i));
  TypeEnsembleSaisi ensemble{};
  // Member n is bit n % 8 of byte n / 8: member 3 is bit 3 of byte 0, and member 255 is bit 7 of
  // byte 31.
  ensemble[0] = 0x08;    // member 3
  ensemble[31] = 0x80;   // member 255
  TypeValeurSaisie valeur = ensemble;
  EXPECT_TRUE(SaisirValeurAvec(valeur, 5, choix, 0, 40, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    // Members above 255 have no box; the size is cut to 32 bytes.
    ASSERT_EQ(f->CasesACocher().size(), 256);
    EXPECT_LE(f->height(), HauteurMaxSaisieDiverse);
    // The height is capped, so the boxes that do not fit must be reachable by scrolling.
    EXPECT_GT(f->ScrollBoxSaisie->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(f->CasesACocher()[3]->Checked());
    EXPECT_TRUE(f->CasesACocher()[255]->Checked());
    EXPECT_FALSE(f->CasesACocher()[4]->Checked());
    // Clearing 3 empties byte 0, setting 9 turns on bit 1 of byte 1, and 255 is left alone to show
    // that untouched members survive.
    f->CasesACocher()[3]->SetChecked(false);
    f->CasesACocher()[9]->SetChecked(true);
    b->PresserBouton(QzBOK);
  }));
  TypeEnsembleSaisi attendu{};
  attendu[1] = 0x02;  // member 9
  attendu[31] = 0x80;
  EXPECT_EQ(valeur, TypeValeurSaisie(attendu));

  // With a negative offset the first choices fall outside the set.
  TypeValeurSaisie decale = TypeEnsembleSaisi{};
  // A choice's member is its index plus the offset: with -2, "a" and "b" would be -2 and -1 and
  // get no box, while "c" is member 0.
  SaisirValeurAvec(decale, 5, ChoixABC, -2, 1, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue*) {
    ASSERT_EQ(f->CasesACocher().size(), 1);
    EXPECT_EQ(f->CasesACocher()[0]->Caption(), "c");
  });
}

// Without choices, the set is edited as text in brackets, where consecutive members are written as
// a range.
TEST_F(SaisiesDiverses, UnEnsembleLibreSeLitEnTexteSurSaTaille) {
  TypeEnsembleSaisi ensemble{};
  ensemble[0] = 0x0E;  // 1..3
  TypeValeurSaisie valeur = ensemble;
  EXPECT_TRUE(SaisirValeurAvec(valeur, 5, {}, 0, 1, [](TFrameDeSaisieDiverse* f, TQzCustomBoiteDeDialogue* b) {
    EXPECT_EQ(f->EditChaine->text(), "[1..3]");
    // Members 0 and 7 give 0x01 + 0x80 = 0x81. Member 9 belongs to the second byte, outside the
    // size of 1, and is dropped without making the entry fail.
    f->EditChaine->setText(QStringLiteral("[0,7,9]"));
    b->PresserBouton(QzBOK);
  }));
  // Only the set's one byte is written.
  TypeEnsembleSaisi attendu{};
  attendu[0] = 0x81;
  EXPECT_EQ(valeur, TypeValeurSaisie(attendu));
  TypeEnsembleSaisi lu{};
  // An unclosed bracket is refused, and so is a well-formed set when the size is 0. Member 255 is
  // accepted at the full size of 32 bytes.
  EXPECT_FALSE(LireEnsembleSaisi(QStringLiteral("[1"), 4, lu));
  EXPECT_FALSE(LireEnsembleSaisi(QStringLiteral("[1]"), 0, lu));
  EXPECT_TRUE(LireEnsembleSaisi(QStringLiteral("[255]"), 32, lu));
  EXPECT_EQ(lu[31], 0x80);
}

TEST_F(SaisiesDiverses, LesValeursDesProprietesGardentLeurEtiquette) {
  using TP = TProprietes;
  TP::TypeValeurProp booleen = TP::TypeValeurProp::DeBoolean(true);
  // A boolean property is not handled: the call returns false and no dialog stays visible.
  EXPECT_FALSE(SaisirValeurPropriete(booleen, QStringLiteral("B"), nullptr, {}, 0));
  EXPECT_EQ(FenetreVisibleSaisie<TQzCustomBoiteDeDialogue>(), nullptr);

  TP::TypeValeurProp ensemble;
  ensemble.TypeProp = TP::tvSet;
  // Member 254 is bit 6 of byte 31, hence 0x40.
  ensemble.VSet[31] = 0x40;  // 254
  // SaisirValeurAvec takes a TypeValeurSaisie, so the property version needs its own timer, queued
  // before the blocking call.
  QTimer::singleShot(0, [] {
    auto* boite = FenetreVisibleSaisie<TQzCustomBoiteDeDialogue>();
    ASSERT_TRUE(boite);
    auto* f = dynamic_cast<TFrameDeSaisieDiverse*>(boite->Contenu());
    EXPECT_EQ(f->EditChaine->text(), "[254]");
    f->EditChaine->setText(QStringLiteral("[1,255]"));
    boite->PresserBouton(QzBOK);
  });
  EXPECT_TRUE(SaisirValeurPropriete(ensemble, QStringLiteral("E"), nullptr, {}, 0));
  // The value passes through the dialog's own type and must come back still tagged as a set, with
  // members 1 and 255 at the two ends of the 32 bytes.
  EXPECT_EQ(ensemble.TypeProp, TP::tvSet);
  TP::TypeByteSet attendu{};
  attendu[0] = 0x02;
  attendu[31] = 0x80;
  EXPECT_EQ(ensemble.VSet, attendu);

  TP::TypeValeurProp entier = TP::TypeValeurProp::DeInteger(2);
  QTimer::singleShot(0, [] {
    auto* boite = FenetreVisibleSaisie<TQzCustomBoiteDeDialogue>();
    ASSERT_TRUE(boite);
    dynamic_cast<TFrameDeSaisieDiverse*>(boite->Contenu())->ComboSaisie->setCurrentIndex(0);
    boite->PresserBouton(QzBOK);
  });
  EXPECT_TRUE(SaisirValeurPropriete(entier, QStringLiteral("I"), nullptr, ChoixABC, 1));
  // Index 0 plus the offset of 1.
  EXPECT_EQ(entier.EnInteger(), 1);
}

TEST_F(SaisiesDiverses, LeDialogueSeCentreSurLeControleALEcran) {
  QWidget fenetre;
  // The window is away from the screen's origin, so a dialog placed with the control's coordinates
  // inside its parent would be far off.
  fenetre.setGeometry(300, 200, 400, 300);
  QWidget controle(&fenetre);
  controle.setGeometry(10, 20, 100, 30);
  QPoint centreBoite;
  TypeValeurSaisie valeur = QStringLiteral("x");
  SaisirValeurAvec(valeur, 4, {}, 0, 0, [&](TFrameDeSaisieDiverse*, TQzCustomBoiteDeDialogue* b) {
    // Read while the dialog is open; the helper cancels it right after.
    centreBoite = b->geometry().center();
  }, &controle);
  // The middle of the 100 by 30 control. On screen this is 300 + 10 + 50 = 360 across and 200 + 20
  // + 15 = 235 down.
  const QPoint centreControle = controle.mapToGlobal(QPoint(50, 15));
  // One pixel of tolerance, because the centre of a rectangle with an even side is rounded to a
  // whole pixel.
  EXPECT_LE(std::abs(centreBoite.x() - centreControle.x()), 1);
  EXPECT_LE(std::abs(centreBoite.y() - centreControle.y()), 1);
}

TEST_F(SaisiesDiverses, LErreurHtmlMontreLExplicationLeMessageEtUnSeulBouton) {
  bool vue = false;
  QTimer::singleShot(0, [&] {
    auto* boite = FenetreVisibleSaisie<TQzCustomBoiteDeDialogue>();
    ASSERT_TRUE(boite);
    vue = true;
    auto* frame = dynamic_cast<TFrameAfficHtml*>(boite->Contenu());
    ASSERT_TRUE(frame);
    EXPECT_EQ(boite->windowTitle(), "Mise à jour");
    EXPECT_EQ(boite->Boutons(), TQzBDBoutons{QzBFermer});
    EXPECT_EQ(boite->Bouton(QzBFermer)->text(), "&Fermer");
    EXPECT_TRUE(boite->Resizeable());
    EXPECT_EQ(frame->ExplicationErreurComp->text(), "Pourquoi");
    // The dialog adds the "Erreur : " prefix itself; the caller passes the bare message.
    EXPECT_EQ(frame->MessageErreurComp->text(), "Erreur : disque plein");
    // Searches the viewer's plain text, so the paragraph tags play no part.
    EXPECT_TRUE(frame->HTMLViewer->TexteBrut().contains("Détail"));
    // The frame follows the dialog when it is resized.
    const int32_t largeur = frame->width();
    boite->resize(boite->width() + 100, boite->height() + 50);
    // The frame must gain exactly the 100 pixels given to the dialog.
    EXPECT_EQ(frame->width(), largeur + 100);
    boite->PresserBouton(QzBFermer);
  });
  AfficherErreurHtml(QStringLiteral("Mise à jour"), QStringLiteral("Pourquoi"), QStringLiteral("disque plein"),
                     QStringLiteral("<p>Détail</p>"));
  EXPECT_TRUE(vue);
  EXPECT_EQ(FenetreVisibleSaisie<TQzCustomBoiteDeDialogue>(), nullptr);
}

// Runs AAction on the memo form once it is shown, then calls SaisirMemo.
bool SaisirMemoAvec(QString& ATexte, bool& AModifie, bool AModifiable, const QString& AIndication,
                    bool AEntreeRetourLigne, const std::function<void(TFicheMemo*)>& AAction) {
  // Same role as in SaisirValeurAvec: proves that the form was shown and the action ran.
  bool vue = false;
  QTimer::singleShot(0, [&] {
    auto* fiche = FenetreVisibleSaisie<TFicheMemo>();
    if (!fiche) return;
    vue = true;
    AAction(fiche);
    // Clicks Cancel if the action left the form open, since SaisirMemo returns only when the form
    // closes.
    if (fiche->isVisible()) fiche->BtnAnnule->click();
  });
  const bool resultat = SaisirMemo(QStringLiteral("Mémo"), QStringLiteral("Libellé"), 0, ATexte, AModifie,
                                   AModifiable, AIndication, AEntreeRetourLigne);
  EXPECT_TRUE(vue);
  return resultat;
}

TEST_F(SaisiesDiverses, UnMemoNonModifiableSeLitSeulementEtLeFocusVaAAnnuler) {
  QString texte = QStringLiteral("Lecture");
  // Starts at true, so the false expected at the end must have been written by the call.
  bool modifie = true;
  EXPECT_FALSE(SaisirMemoAvec(texte, modifie, false, QString(), false, [](TFicheMemo* f) {
    EXPECT_TRUE(f->MemoTexte->ReadOnly());
    EXPECT_FALSE(f->BtnValider->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->BtnAnnule);
    EXPECT_EQ(f->BtnValider->text(), "Valider");
    EXPECT_EQ(f->BtnAnnule->text(), "Annuler");
    // Enter does not validate a read-only memo.
    QTest::keyClick(f->MemoTexte->Edit(), Qt::Key_Return);
    // The form is still open, so the helper cancels it, which gives the false result.
    EXPECT_TRUE(f->isVisible());
  }));
  EXPECT_FALSE(modifie);
  EXPECT_EQ(texte, "Lecture");
}

TEST_F(SaisiesDiverses, EntreeValideEtMajEntreeCoupeLaLigne) {
  QString texte = QStringLiteral("ab");
  bool modifie = false;
  EXPECT_TRUE(SaisirMemoAvec(texte, modifie, true, QStringLiteral("Info"), false, [](TFicheMemo* f) {
    // The caller's indication comes first, and the hint on line breaks follows on its own line.
    EXPECT_EQ(f->LabelRetourALaLigne->text(), "Info\nPour insérer un retour à la ligne taper Maj. + Entrée");
    EXPECT_EQ(f->focusWidget(), f->MemoTexte->Edit());
    EXPECT_FALSE(f->PanelTitre->isHidden());
    // Shift+Return breaks the line and leaves the form open, the "c" goes to the new line, and
    // plain Return validates.
    QTest::keyClick(f->MemoTexte->Edit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(f->MemoTexte->Edit(), QStringLiteral("c"));
    QTest::keyClick(f->MemoTexte->Edit(), Qt::Key_Return);
  }));
  EXPECT_TRUE(modifie);
  // The break comes back as CR LF, whatever key inserted it.
  EXPECT_EQ(texte, "ab\r\nc");

  // Validated unchanged: not modified, whatever its breaks.
  texte = QStringLiteral("x\ny");
  EXPECT_TRUE(SaisirMemoAvec(texte, modifie, true, QString(), false, [](TFicheMemo* f) {
    // With an empty indication the hint stands alone, without a leading line break.
    EXPECT_EQ(f->LabelRetourALaLigne->text(), "Pour insérer un retour à la ligne taper Maj. + Entrée");
    f->BtnValider->click();
  }));
  // The text was given with a bare LF, so a plain comparison with a CR LF result would report a
  // change that the user did not make.
  EXPECT_FALSE(modifie);
}

TEST_F(SaisiesDiverses, AvecEntreeRetourLigneEntreeCoupeLaLigne) {
  QString texte;
  bool modifie = false;
  EXPECT_TRUE(SaisirMemoAvec(texte, modifie, true, QString(), true, [](TFicheMemo* f) {
    // Return breaks lines in this mode, so the hint about Shift+Return is not shown.
    EXPECT_TRUE(f->LabelRetourALaLigne->text().isEmpty());
    QTest::keyClicks(f->MemoTexte->Edit(), QStringLiteral("a"));
    QTest::keyClick(f->MemoTexte->Edit(), Qt::Key_Return);
    QTest::keyClicks(f->MemoTexte->Edit(), QStringLiteral("b"));
    // Return did not close the form, so the validation has to come from the button.
    EXPECT_TRUE(f->isVisible());
    f->BtnValider->click();
  }));
  EXPECT_TRUE(modifie);
  EXPECT_EQ(texte, "a\r\nb");
}

}  // namespace
