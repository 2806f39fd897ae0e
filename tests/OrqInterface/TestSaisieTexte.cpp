// The input state and the in-place text editor: the validation keys, the clicks that end an edit or pass,
// the unchanged text that counts as a cancel, leaving an edit from outside, the character filter, a host freed
// during the edit and an exception of the editor's handlers.

#include "CommunProduits/Affichage/Saisies/ChampsSaisie.h"
#include "OutilsSaisieEnPlace.h"

#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QTest>

namespace saisie_en_place {
namespace {

using enum TypeToucheDeValidation;

// Drives the in-place text editor with real Qt key and mouse events. The editing call blocks until
// the edit ends, so the steps must be queued with Planifier beforehand; they then run one after
// the other against the live QLineEdit. Once the call returns, the assertions compare its result,
// the text passed by reference, the validating key and the state kept by TSingletonGestionSaisies.
// That state is shared by the whole process and outlives an edit, which is why it can still be
// read after the editor is gone.
class ChampsSaisieTexte : public FixtureSaisieEnPlace {
 protected:
  // ATexte is both the starting text and the result: the tests expect it to change on a validated
  // edit and to keep its old content on a cancelled or failed one. A null AFiltre selects the
  // default key filter, which accepts Return but not Tab.
  bool Editer(QString& ATexte, bool AObligatoire = false, TypeFonctionToucheValidation AFiltre = nullptr,
              const TypeProcKeyOverride& AFiltreCaracteres = {}) {
    const bool resultat = EditerTexteDansRect(FHote, Cellule(), 0, false, AObligatoire, AFiltre, FTouche, ATexte,
                                              AFiltreCaracteres);
    // Runs the events still pending when the edit returns, so that the assertions see the form
    // after its cleanup.
    QApplication::processEvents();
    return resultat;
  }
  // Key that ended the last edit made through Editer. It stays tvAucune when a click ended the
  // edit, and it is overwritten by the next edit of the same test.
  TypeToucheDeValidation FTouche = tvAucune;
};

// Each row gives a key, the modifiers and whether the cursor is at the start or the end of the
// text, then the expected validation key.
TEST(FiltresToucheValidation, ChaqueToucheSelonSesConditions) {
  const TShiftState aucun, shift{TShiftStateFlag::ssShift}, ctrl{TShiftStateFlag::ssCtrl};
  struct Cas {
    uint16_t Touche;
    TShiftState Etat;
    bool Debut, Fin;
    TypeToucheDeValidation Attendu;  // tvAucune: refused
  };
  // The rows pair an accepted case with a refused one where a condition matters. Left without a
  // modifier is refused inside the text and accepted when Debut is true, while Ctrl+Left is
  // accepted anywhere. Right needs Fin in the same way. End without Ctrl stays refused even with
  // the cursor at the end.
  const Cas cas[] = {
      {VK_TAB, aucun, false, false, tvTabulationAvant},   {VK_TAB, shift, false, false, tvTabulationArriere},
      {VK_RETURN, aucun, false, false, tvRetour},         {VK_RETURN, shift, false, false, tvAucune},
      {VK_PRIOR, shift, false, false, tvPageHaut},        {VK_NEXT, aucun, false, false, tvPageBas},
      {VK_END, aucun, false, true, tvAucune},             {VK_END, ctrl, false, false, tvFin},
      {VK_HOME, ctrl, false, false, tvDebut},             {VK_LEFT, aucun, false, false, tvAucune},
      {VK_LEFT, aucun, true, false, tvFlecheGauche},      {VK_LEFT, ctrl, false, false, tvFlecheGauche},
      {VK_RIGHT, aucun, false, true, tvFlecheDroite},     {VK_RIGHT, aucun, true, false, tvAucune},
      {VK_UP, shift, false, false, tvAucune},             {VK_DOWN, aucun, false, false, tvFlecheBas},
      {VK_ESCAPE, aucun, false, false, tvAucune},
  };
  // All the keys of the table are offered to the function, so a refusal comes from the modifiers
  // or the cursor position and not from a key missing in this list. Escape is listed too and must
  // still be refused.
  const std::initializer_list<uint16_t> toutes{VK_TAB, VK_RETURN, VK_PRIOR, VK_NEXT, VK_END,
                                               VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_ESCAPE};
  for (const Cas& c : cas) {
    // Reset for each row: a refused key must leave it at tvAucune, and a value kept from the
    // previous row would hide that.
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_EQ(EstToucheDeValidation(toutes, c.Touche, c.Etat, c.Debut, c.Fin, touche), c.Attendu != tvAucune)
        << c.Touche;
    EXPECT_EQ(touche, c.Attendu) << c.Touche;
  }
  TypeToucheDeValidation touche = tvAucune;
  // Both cursor flags are true here, so the refusal of Tab depends on the filter alone. The second
  // filter takes the same key and uses Shift to tell backward from forward.
  EXPECT_FALSE(FiltreToucheRetour(VK_TAB, aucun, true, true, touche));
  EXPECT_TRUE(FiltreToucheRetourOuTabulation(VK_TAB, shift, true, true, touche));
  EXPECT_EQ(touche, tvTabulationArriere);
}

TEST_F(ChampsSaisieTexte, RetourDansUnChampObligatoireVideNeFaitRienEtEchapAnnule) {
  QString texte = QStringLiteral("abc");
  bool encoreEnSaisie = false;
  // The second step can run only if Return on the emptied mandatory field left the edit open.
  Planifier({[](QLineEdit* e) {
               e->clear();
               QTest::keyClick(e, Qt::Key_Return);
             },
             [&](QLineEdit* e) {
               // Read during the edit and checked after it. The flag starts at false, so the check
               // also proves that this step ran.
               encoreEnSaisie = TSingletonGestionSaisies::EstEnSaisie();
               // The form's key preview is off while the editor is open; the end of the test
               // expects it back at true.
               EXPECT_EQ(FFiche->property("KeyPreview"), QVariant(false));
               QTest::keyClick(e, Qt::Key_Escape);
             }});
  EXPECT_FALSE(Editer(texte, true));
  EXPECT_TRUE(encoreEnSaisie);
  EXPECT_EQ(texte, QStringLiteral("abc"));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);
  // Everything put back: the preview, the mouse watch, the editor.
  EXPECT_EQ(FFiche->property("KeyPreview"), QVariant(true));
  // No registered editor and no TChampsSaisieSimple left under the host: a leftover would make the
  // next edit look like one already running.
  EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie(), nullptr);
  EXPECT_EQ(FHote->findChild<TChampsSaisieSimple*>(), nullptr);
}

TEST_F(ChampsSaisieTexte, LesTouchesQuiValidentSelonLeFiltre) {
  // The default filter: Shift+Return and Tab type nothing and validate nothing; Return does.
  QString texte = QStringLiteral("abc");
  Planifier({[](QLineEdit* e) {
               QTest::keyClick(e, Qt::Key_Return, Qt::ShiftModifier);
               QTest::keyClick(e, Qt::Key_Tab);
             },
             [](QLineEdit* e) {
               // Tab must not move the focus away either, otherwise the "d" typed next would go to
               // another control.
               EXPECT_TRUE(e->hasFocus());
               // The expected "abcd" shows that the cursor stood after the text with nothing
               // selected, and that Shift+Return inserted nothing.
               QTest::keyClicks(e, QStringLiteral("d"));
               QTest::keyClick(e, Qt::Key_Return);
             }});
  EXPECT_TRUE(Editer(texte));
  EXPECT_EQ(texte, QStringLiteral("abcd"));
  EXPECT_EQ(FTouche, tvRetour);

  Planifier({[](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }});
  EXPECT_TRUE(Editer(texte, false, FiltreToucheRetourOuTabulation));
  EXPECT_EQ(FTouche, tvTabulationAvant);
  // Qt reports Shift+Tab as Key_Backtab, so this covers the translation of that key into a
  // backward tabulation.
  Planifier({[](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier); }});
  EXPECT_TRUE(Editer(texte, false, FiltreToucheRetourOuTabulation));
  EXPECT_EQ(FTouche, tvTabulationArriere);
}

// The click that ends the edit must not also press the button it lands on, or leaving a field
// could start an action by accident.
TEST_F(ChampsSaisieTexte, UnClicSurUnAutreControleValideEtEstConsomme) {
  QString texte = QStringLiteral("abc");
  Planifier({[](QLineEdit* e) {
               QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
               QTest::keyClicks(e, QStringLiteral("z"));
             },
             [&](QLineEdit*) {
               // Checked one step after the inner click and the typed letter: the state is still
               // esInit, so a click inside the editor ends nothing.
               EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit) << "un clic dans l'éditeur";
               QTest::mouseClick(FAutre, Qt::LeftButton);
             }});
  EXPECT_TRUE(Editer(texte));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
  // The press was consumed by the mouse watch, so the button counted no click, and no key was
  // recorded as the validating one.
  EXPECT_EQ(FClicsAutre, 0);
  EXPECT_EQ(FTouche, tvAucune);
  // No edit: the button is clicked again.
  QTest::mouseClick(FAutre, Qt::LeftButton);
  // The same click now counts, which shows that the watch ended with the edit and that the zero
  // above was not due to a button unable to react.
  EXPECT_EQ(FClicsAutre, 1);
}

TEST_F(ChampsSaisieTexte, UnMenuOuvertOuUneFenetreModaleLaissentPasserLeClic) {
  QString texte = QStringLiteral("abc");
  int actions = 0, clicsDialogue = 0;
  auto* menu = new QMenu(FFiche.get());
  QObject::connect(menu->addAction(QStringLiteral("Action")), &QAction::triggered, [&] { ++actions; });
  auto* dialogue = new QDialog(FFiche.get());
  dialogue->setWindowModality(Qt::ApplicationModal);
  dialogue->setGeometry(500, 300, 200, 100);
  auto* bouton = new QPushButton(QStringLiteral("OK"), dialogue);
  QObject::connect(bouton, &QPushButton::clicked, [&] { ++clicsDialogue; });
  // Opening the menu and clicking in it are separate steps, so the event loop can show the popup
  // in between.
  Planifier({[&](QLineEdit* e) { menu->popup(e->mapToGlobal(QPoint(0, e->height()))); },
             [&](QLineEdit*) {
               ASSERT_TRUE(menu->isVisible());
               // The click position is relative to the menu, hence the centre of the action's own
               // rectangle.
               QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
             },
             [&](QLineEdit*) {
               EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit) << "un clic dans un menu";
               dialogue->show();
             },
             [&](QLineEdit*) {
               QTest::mouseClick(bouton, Qt::LeftButton);
               EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit) << "un clic dans une fenêtre modale";
               // The modal dialog is hidden before the last step sends Escape to the editor.
               dialogue->hide();
             },
             [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }});
  // The result is false because Escape ended the edit; a click wrongly taken as one outside the
  // editor would have validated it earlier.
  EXPECT_FALSE(Editer(texte));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(clicsDialogue, 1);
}

TEST_F(ChampsSaisieTexte, SurPlaceUnTexteInchangeAnnuleParClicMaisPasParRetour) {
  QString texte = QStringLiteral("abc");
  TypeToucheDeValidation touche = tvAucune;
  Planifier({[&](QLineEdit* e) {
    // Over the rectangle the panel lends.
    const TRect r = FHote->RectangleEdition(0);
    EXPECT_EQ(e->geometry(), QRect(r.Left, r.Top, r.Width(), r.Height()));
    QTest::mouseClick(FAutre, Qt::LeftButton);
  }});
  // The text is unchanged and a click elsewhere ends the edit, so the outcome is esAnnulation and
  // false. With EditerTexteDansRect, the same kind of click validates.
  EXPECT_FALSE(EditerTexteSurPlace(FHote, 0, true, false, nullptr, touche, texte));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);

  Planifier({[](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }});
  // Return is an explicit validation, so it gives true even though the text is the same.
  EXPECT_TRUE(EditerTexteSurPlace(FHote, 0, true, false, nullptr, touche, texte));
  EXPECT_EQ(texte, QStringLiteral("abc"));

  // Not a panel that lends its area.
  EXPECT_THROW(EditerTexteSurPlace(FAutre, 0, true, false, nullptr, touche, texte), EInvalidCast);
}

TEST_F(ChampsSaisieTexte, SortirSiEnSaisieTermineLaSaisieQuandLEvenementCourantRend) {
  // An earlier edit may have left any state behind, so the test compares with a snapshot instead
  // of a fixed value.
  const TEtatSaisie avant = TSingletonGestionSaisies::EtatSaisie();
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), avant) << "rien ne change sans saisie";

  QString texte = QStringLiteral("abc");
  bool visibleApres = false, autreOuvert = true;
  TypeToucheDeValidation touche = tvAucune;
  // SortirSiEnSaisie only asks for the end of the edit. The editor stays visible and registered
  // until this step returns to the event loop, and the calls below are made in that interval.
  Planifier({[&](QLineEdit* e) {
    QTest::keyClicks(e, QStringLiteral("d"));
    EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
    // Captured at once, before the nested calls below can change anything.
    visibleApres = e->isVisible() && TSingletonGestionSaisies::EstEnSaisie();
    // A second entry while the editor is registered is refused.
    QString autre;
    EXPECT_FALSE(EditerTexteDansRect(FHote, Cellule(), 0, false, false, nullptr, touche, autre));
    // The on-place entry validates the running edit and opens nothing.
    autreOuvert = EditerTexteSurPlace(FHote, 0, true, false, nullptr, touche, autre);
  }});
  EXPECT_TRUE(Editer(texte));
  EXPECT_TRUE(visibleApres);
  EXPECT_FALSE(autreOuvert);
  EXPECT_EQ(texte, QStringLiteral("abcd"));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);

  Planifier({[](QLineEdit* e) {
    QTest::keyClicks(e, QStringLiteral("e"));
    // With true the running edit is cancelled: the typed "e" is lost and the text stays "abcd".
    TSingletonGestionSaisies::SortirSiEnSaisie(true);
  }});
  EXPECT_FALSE(Editer(texte));
  EXPECT_EQ(texte, QStringLiteral("abcd"));
}

TEST_F(ChampsSaisieTexte, UnFiltreDeCaracteresRetireLesXTapesOuCollesEtRemetLeCurseur) {
  // The filter works on one character at a time: a null QChar removes it, and any other value
  // replaces it.
  const TypeProcKeyOverride sansX = [](QChar& c) {
    if (c == u'x') c = QChar();
    if (c == u'y') c = u'Y';
  };
  QString texte;
  Planifier({[](QLineEdit* e) {
               QTest::keyClicks(e, QStringLiteral("axbyx"));
               EXPECT_EQ(e->text(), QStringLiteral("abY"));
               e->setCursorPosition(1);
               QApplication::clipboard()->setText(QStringLiteral("xcx"));
               QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
               EXPECT_EQ(e->text(), QStringLiteral("acbY"));
               // Pasting three characters at position 1 moves the cursor to 4 in "axcxbY".
               // Removing both x leaves "acbY", four characters long, so 4 is still within the
               // text and is kept.
               EXPECT_EQ(e->cursorPosition(), 4) << "à sa place après le collage, bornée au texte";
               e->setCursorPosition(1);
               e->insert(QStringLiteral("x"));
               // The inserted x moves the cursor from 1 to 2 before being removed, and the cursor
               // stays at 2 once the text is "acbY" again.
               EXPECT_EQ(e->cursorPosition(), 2);
             },
             [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }});
  EXPECT_TRUE(Editer(texte, false, nullptr, sansX));
  EXPECT_EQ(texte, QStringLiteral("acbY"));
}

TEST_F(ChampsSaisieTexte, UnHoteLibereTermineLaSaisieSansRienToucherDApres) {
  QString texte = QStringLiteral("abc");
  // The host is destroyed while the editing call is still on the stack, so that call must finish
  // without using the host or its editor.
  Planifier({[&](QLineEdit*) { delete FHote; }});
  EXPECT_FALSE(EditerTexteDansRect(FHote, Cellule(), 0, false, false, nullptr, FTouche, texte));
  // The member still holds the address of the freed host, so it is cleared before anything can
  // read it.
  FHote = nullptr;
  EXPECT_EQ(texte, QStringLiteral("abc"));
  EXPECT_EQ(FFiche->property("KeyPreview"), QVariant(true));
  EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie(), nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  // The mouse watch is gone: the button takes its clicks.
  QTest::mouseClick(FAutre, Qt::LeftButton);
  EXPECT_EQ(FClicsAutre, 1);
}

TEST_F(ChampsSaisieTexte, UneExceptionDUnGestionnaireTermineLaSaisieEnErreurEtSAffiche) {
  const TypeProcKeyOverride defaillant = [](QChar& c) {
    if (c == u'!') throw EConvertError(QStringLiteral("caractère impossible"));
  };
  QString texte = QStringLiteral("abc");
  Planifier({[](QLineEdit* e) { QTest::keyClicks(e, QStringLiteral("!")); }});
  // The exception does not reach the caller: the edit ends with false and esError, the original
  // text is kept, and the message goes to a box.
  EXPECT_FALSE(Editer(texte, false, nullptr, defaillant));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esError);
  EXPECT_EQ(texte, QStringLiteral("abc"));
  // An ASSERT, because the lines below index the first box.
  ASSERT_EQ(FBoites->Boites.size(), 1u);
  EXPECT_EQ(FBoites->Boites[0].Message, QStringLiteral("caractère impossible"));
  EXPECT_EQ(FBoites->Boites[0].Genre, TypeGenreMessageSimple::gmsAlerte);
}

// A host that places its editors one pixel inside the cell, in a 12-point font.
class THoteSaisieCustom : public QWidget, public ISaisieCustomEdition {
 public:
  using QWidget::QWidget;
  // The widget's parent owns it: no counting.
  HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  // One pixel less on each side, so the width and the height each lose two.
  TRect RectangleSaisie(const TRect& ARect) override { return TRect{ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1}; }
  // In points: at 96 dots per inch, 12 points make 12 * 96 / 72 = 16 pixels, the size the test
  // expects.
  int32_t TaillePoliceSaisie() override { return 12; }
};

TEST_F(ChampsSaisieTexte, UnHotePeutDonnerLaPlaceEtLaTailleDePoliceDeSesEditeurs) {
  auto* hote = new THoteSaisieCustom(FFiche.get());
  hote->setGeometry(10, 40, 200, 30);
  hote->show();
  QString texte = QStringLiteral("abc");
  Planifier({[](QLineEdit* e) {
    // One pixel inside on each side: a cell of 148 by 20 at (2, 2) gives 146 by 18 at (3, 3).
    EXPECT_EQ(e->geometry(), QRect(3, 3, 146, 18));
    EXPECT_EQ(e->font().pixelSize(), 16);
    EXPECT_FALSE(e->font().bold());
    // A font given later keeps no style and the host's size.
    QFont grasse = e->font();
    grasse.setBold(true);
    // Far from 16, so a size that slipped through would be noticed.
    grasse.setPixelSize(30);
    e->setFont(grasse);
    EXPECT_FALSE(e->font().bold());
    EXPECT_EQ(e->font().pixelSize(), 16);
    QTest::keyClick(e, Qt::Key_Return);
  }});
  EXPECT_TRUE(EditerTexteDansRect(hote, Cellule(), 0, false, false, nullptr, FTouche, texte));
}

}  // namespace
}  // namespace saisie_en_place
