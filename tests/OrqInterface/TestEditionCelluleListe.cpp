/*
 * Checks how a list cell is edited as text: EditerCelluleListe asks a host for its rectangle, its
 * widget and whether the row is the creation row, then passes a request to a text editor. The
 * first fixture installs a replacement editor that records the request and decides how the edit
 * ends, while the second lets the real in-place editor open and drives it with planned key
 * strokes. On the creation row the caller's key filter gives way to FiltreToucheLigneCreation, and
 * unchanged text no longer cancels. The replacement editor is shared by the whole program, so it
 * has to be removed after a test that installs it.
 */
#include "Listes/EditionCelluleListe.h"

#include "OutilsSaisieEnPlace.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TestEditionCelluleListeNs {

// The key filter works with Windows virtual key codes, not with the values of Qt::Key.
constexpr uint16_t VkTab = 9, VkRetour = 13, VkEchap = 27, VkGauche = 37, VkDroite = 39;

// A host with a fixed rectangle; tests switch Creation to move the same host from an ordinary row
// to the creation row.
class THoteEditionTest : public IHoteEditionCellule {
 public:
  TRect RectEdition() const override { return TRect{10, 20, 110, 40}; }
  bool EditionLigneCreation() const override { return Creation; }
  // The method is const but must hand out a modifiable widget, hence the cast on the member.
  QWidget* ControleHote() const override { return const_cast<QWidget*>(&Widget); }
  bool Creation = false;
  QWidget Widget;
};

// Stands in for the text editor: remembers the request; the edit ends by a click elsewhere, the text unchanged,
// as the editor's unchanged-text rule decides.
class EditionCelluleListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The function captures the fixture and writes into it, so it must not outlive it; TearDown
    // removes it.
    DefinirEditeurTexteCellule([this](const TDemandeEditionTexte& d, TypeToucheDeValidation& t, QString&) {
      Demande = d;
      ++Appels;
      t = TypeToucheDeValidation::tvAucune;
      // The text is left alone and the edit is accepted exactly when unchanged text does not
      // cancel. The return value thus reveals which rule EditerCelluleListe requested.
      return !d.TexteInchangeAnnule;
    });
  }
  void TearDown() override { DefinirEditeurTexteCellule(nullptr); }
  TDemandeEditionTexte Demande;
  int Appels = 0;
};

// Refuses all keys; it serves by its address, which the tests compare with the filter found in the
// request.
bool FiltreAppelant(uint16_t, TShiftState, bool, bool, TypeToucheDeValidation&) { return false; }

TEST(EditionCelluleListe, FiltreDeLaLigneDeCreation) {
  const TShiftState aucun;
  const TShiftState shift{TShiftStateFlag::ssShift};
  const TShiftState ctrl{TShiftStateFlag::ssCtrl};
  const struct {
    uint16_t Touche;
    TShiftState Etat;
    bool AFin;
    bool Valide;
  } cas[] = {
      {VkRetour, aucun, false, true},  {VkRetour, shift, true, false}, {VkTab, aucun, false, true},
      {VkTab, shift, false, true},     {VkDroite, ctrl, false, true},  {VkDroite, aucun, true, true},
      {VkDroite, aucun, false, false}, {VkGauche, ctrl, false, false}, {VkEchap, aucun, true, false},
  };
  for (const auto& c : cas) {
    // The key starts as tvFin so that an untouched value can be recognised: a refused key must
    // leave it alone, and an accepted one turns it into tvRetour.
    TypeToucheDeValidation touche = TypeToucheDeValidation::tvFin;
    EXPECT_EQ(FiltreToucheLigneCreation(c.Touche, c.Etat, false, c.AFin, touche), c.Valide) << c.Touche;
    EXPECT_EQ(touche, c.Valide ? TypeToucheDeValidation::tvRetour : TypeToucheDeValidation::tvFin) << c.Touche;
  }
}

TEST_F(EditionCelluleListeTest, TexteInchangeHorsEtDansLaLigneDeCreation) {
  THoteEditionTest hote;
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvFin;
  QString texte = u"abc"_s;
  // Outside the creation row, unchanged text cancels: the call returns false and the caller's own
  // filter is passed on as given.
  EXPECT_FALSE(EditerCelluleListe(&hote, 255, true, true, &FiltreAppelant, touche, texte));
  EXPECT_EQ(Demande.FiltreTouches, &FiltreAppelant);
  EXPECT_EQ(Demande.Controle, &hote.Widget);
  EXPECT_EQ(Demande.Rect, hote.RectEdition());
  EXPECT_EQ(Demande.LongueurMax, 255);
  EXPECT_TRUE(Demande.AutoSelect && Demande.VideAnnule);
  EXPECT_EQ(touche, TypeToucheDeValidation::tvAucune);

  hote.Creation = true;
  // On the creation row the same unchanged text is accepted, and the caller's filter is replaced
  // by the one for that row.
  EXPECT_TRUE(EditerCelluleListe(&hote, 255, false, false, &FiltreAppelant, touche, texte));
  EXPECT_EQ(Demande.FiltreTouches, &FiltreToucheLigneCreation);
  EXPECT_FALSE(Demande.TexteInchangeAnnule);
  EXPECT_EQ(Appels, 2);
}

TEST(EditionCelluleListe, SansHoteRienNEstEdite) {
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvFin;
  QString texte = u"abc"_s;
  // Without a host the call fails before any editing: the text stays as it was, but the key is
  // still reset to tvAucune.
  EXPECT_FALSE(EditerCelluleListe(nullptr, 10, false, false, nullptr, touche, texte));
  EXPECT_EQ(texte, u"abc"_s);
  EXPECT_EQ(touche, TypeToucheDeValidation::tvAucune);
}

// Without a stand-in, a cell is edited by the controls' own in-place editor over the host's rectangle.
class EditionCelluleListeReelle : public saisie_en_place::FixtureSaisieEnPlace {};

TEST_F(EditionCelluleListeReelle, LEditeurEnPlaceDesControlesEditeLaCellule) {
  class THote : public IHoteEditionCellule {
   public:
    explicit THote(QWidget* AWidget) : FWidget(AWidget) {}
    TRect RectEdition() const override { return TRect{2, 2, 150, 22}; }
    bool EditionLigneCreation() const override { return true; }
    QWidget* ControleHote() const override { return FWidget; }

   private:
    QWidget* FWidget;
  } hote(FHote);
  QRect place;
  // The step is planned beforehand because EditerCelluleListe returns only once the edit has
  // ended. The geometry is copied inside the step, while the editor exists.
  Planifier({[&](QLineEdit* e) {
    place = e->geometry();
    e->setText(u"nouveau"_s);
    QTest::keyClick(e, Qt::Key_Tab);
  }});
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  QString texte = u"ancien"_s;
  // No filter is given, yet Tab validates, because the host says that this is the creation row.
  EXPECT_TRUE(EditerCelluleListe(&hote, 20, true, false, nullptr, touche, texte));
  EXPECT_EQ(texte, u"nouveau"_s);
  // The creation row's filter took Tab as validation.
  EXPECT_EQ(touche, TypeToucheDeValidation::tvRetour);
  EXPECT_EQ(place.topLeft(), QPoint(2, 2));
}

// The character filter given for a cell reaches the in-place editor: what the user types goes through it.
TEST_F(EditionCelluleListeReelle, LeFiltreDeCaracteresDeLaCelluleSAppliqueALaFrappe) {
  class THote : public IHoteEditionCellule {
   public:
    explicit THote(QWidget* AWidget) : FWidget(AWidget) {}
    TRect RectEdition() const override { return TRect{2, 2, 150, 22}; }
    bool EditionLigneCreation() const override { return false; }
    QWidget* ControleHote() const override { return FWidget; }

   private:
    QWidget* FWidget;
  } hote(FHote);
  // A filter rejects a character by replacing it with a null QChar; the editor then drops it, so
  // "a1b2" leaves "12".
  const TFiltreCaracteresCellule chiffres = [](QChar& c) {
    if (!c.isDigit()) c = QChar();
  };
  // Two steps on the same edit: the first types and checks the filtered text while the editor is
  // open, the second validates with Enter.
  Planifier({[](QLineEdit* e) {
               QTest::keyClicks(e, u"a1b2"_s);
               EXPECT_EQ(e->text(), u"12"_s);
             },
             [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }});
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  QString texte;
  EXPECT_TRUE(EditerCelluleListe(&hote, 20, false, false, nullptr, touche, texte, chiffres));
  EXPECT_EQ(texte, u"12"_s);
}

}  // namespace TestEditionCelluleListeNs
