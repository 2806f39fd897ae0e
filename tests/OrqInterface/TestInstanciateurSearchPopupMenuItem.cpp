// The search box of long popup menus: the entries it lists, its look, and the item it clicks (only once the
// box is gone).

#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dialogues/InstanciateurSearchPopupMenuItem.h"
#include "Listes/QzSmartSearch.h"
#include "OutilsMinuteries.h"
#include "support/FicheModaleEnCours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

namespace {

// Records the popup point instead of showing.
class TMenuSansAffichage : public TQzPopupMenu {
 protected:
  // The empty body keeps a menu window from opening. The tests still call Popup because they need
  // what it sets up: the search item and the point the box later reports.
  void Afficher(const QPoint&) override {}
};

// Runs the real search on a menu of its own and keeps in Cliques the captions of the entries whose
// handler ran. The search timer is fired by hand, so a test decides when typing turns into
// results.
class RechercheMenu : public FixtureMinuteriesManuelles {
 protected:
  void SetUp() override {
    FixtureMinuteriesManuelles::SetUp();
    // A fixed screen keeps the box's geometry independent of the machine that runs the tests.
    DefinirMoniteurs({TMoniteur{TRect{0, 0, 1200, 900}, TRect{0, 0, 1200, 860}, 96}});
    FMenu = new TMenuSansAffichage;
  }
  void TearDown() override {
    // A test may already have deleted the menu. The QPointer then gives null, and deleting null
    // does nothing.
    delete FMenu.data();
    DefinirMoniteurs({});
    FixtureMinuteriesManuelles::TearDown();
  }
  // The item is built on AMenu as well as added to it, because addAction alone takes no ownership.
  // With AAvecClic false it gets no handler, which makes it an entry the search must leave out.
  TMenuItem* Item(QMenu* AMenu, const QString& ACaption, bool AAvecClic = true) {
    auto* item = new TMenuItem(AMenu);
    item->setText(ACaption);
    // The caption is read when the click comes, so Cliques receives the raw text, ampersand
    // included.
    if (AAvecClic) item->OnClick = [this, item](QObject*) { Cliques.append(item->text()); };
    AMenu->addAction(item);
    return item;
  }
  // Runs the search; AAction acts on the open box from its modal loop.
  bool Chercher(const std::function<void(TFicheRechercheMenu&)>& AAction) {
    // Registered before DoSearch, which returns once the modal loop has ended and would leave no
    // later moment to act.
    AgirSurFicheModale<TFicheRechercheMenu>(AAction);
    IPtr<IInstanciateurSearchPopupMenuItem> recherche(CreerInterface<TInstanciateurSearchPopupMenuItem>());
    return recherche->DoSearch(FMenu);
  }
  // Types the text, lets the search run, takes the first result with Down and validates with Enter.
  static void Choisir(TFicheRechercheMenu& AFiche, const QString& ATexte) {
    AFiche.Recherche->setText(ATexte);
    // Echoir must return true, which shows that setting the text armed the search timer.
    ASSERT_TRUE(AFiche.Recherche->MinuterieRecherche().Echoir());
    // The results have to be on screen before Down can move into them, and likewise the selection
    // before Enter.
    QApplication::processEvents();
    QTest::keyClick(AFiche.Recherche, Qt::Key_Down);
    QApplication::processEvents();
    QTest::keyClick(AFiche.Recherche, Qt::Key_Return);
    QApplication::processEvents();
  }
  // Hidden top-level widgets are scanned too, so this tells whether the box still exists, not
  // whether it is visible.
  static bool BoiteOuverte() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TFicheRechercheMenu*>(w)) return true;
    return false;
  }

  // Turns null when the menu is destroyed, whoever deletes it; TearDown and the tests that free
  // the menu early rely on that.
  QPointer<TQzPopupMenu> FMenu;
  QStringList Cliques;
};

TEST_F(RechercheMenu, ListeLesItemsCliquablesAvecLeCheminDesSousMenusSansAccelerateur) {
  for (int32_t i = 0; i < 16; ++i) Item(FMenu, QStringLiteral("Item %1").arg(i));
  // Disabled, invisible and without a handler: three entries that must be missing from the list.
  Item(FMenu, QStringLiteral("Désactivé"))->setEnabled(false);
  Item(FMenu, QStringLiteral("Invisible"))->setVisible(false);
  Item(FMenu, QStringLiteral("Titre"), false);
  FMenu->addSeparator();
  QMenu* sous = FMenu->addMenu(QStringLiteral("&Fichier"));
  Item(sous, QStringLiteral("&Ouvrir"));
  QMenu* cache = FMenu->addMenu(QStringLiteral("Caché"));
  Item(cache, QStringLiteral("Perdu"));
  // "Perdu" is itself enabled and clickable. It must drop out because the action that opens its
  // submenu is hidden.
  cache->menuAction()->setVisible(false);
  FMenu->Popup(300, 200);
  ASSERT_NE(FMenu->ItemRecherche(), nullptr);

  QStringList entrees;
  const bool clique = Chercher([&](TFicheRechercheMenu& AFiche) {
    // Copied while the box is open, since it no longer exists when Chercher returns.
    entrees = AFiche.Recherche->GetListeItems().Textes();
    EXPECT_EQ(AFiche.ShowCaption(), u"Chercher dans ce menu");
    EXPECT_EQ(AFiche.Recherche->TexteInvite(), u"Validez avec la touche \"Entrée\"");
    EXPECT_EQ(AFiche.Recherche->MaxResults(), 10);
    EXPECT_EQ(AFiche.Recherche->MinSearchLength(), 1);
    EXPECT_EQ(AFiche.PointDemande(), QPoint(300, 200));
    // The layout follows from the field's height. With h = 21 the box is 420 by 54, the panel
    // starts at y = 54 - 6 - 21 = 27 and the close button at x = 420 - 20 = 400.
    const int32_t h = AFiche.Recherche->height();
    EXPECT_EQ(AFiche.width(), 20 * h);
    EXPECT_EQ(AFiche.height(), 2 * h + 12);
    EXPECT_EQ(AFiche.Panel->geometry(), QRect(6, AFiche.height() - 6 - h, AFiche.width() - 12, h));
    EXPECT_EQ(AFiche.BoutonFermer->geometry(), QRect(AFiche.width() - 14 - 6, 6, 14, 14));
    EXPECT_EQ(AFiche.BoutonFermer->InfoChar.FCodeChar, 0xE98Au);
    EXPECT_FALSE(AFiche.BoutonFermer->DrawButtonFace());
    // The close button chooses nothing.
    QTest::mouseClick(AFiche.BoutonFermer, Qt::LeftButton);
  });
  EXPECT_FALSE(clique);
  EXPECT_TRUE(Cliques.isEmpty());
  QStringList attendu;
  for (int32_t i = 0; i < 16; ++i) attendu << QStringLiteral("Item %1").arg(i);
  attendu << QStringLiteral("Fichier > Ouvrir");
  EXPECT_EQ(entrees, attendu);
  EXPECT_FALSE(BoiteOuverte()) << "the box is freed";
}

TEST_F(RechercheMenu, LeResultatChoisiEstCliqueSeulUneFoisLaBoiteDisparue) {
  for (int32_t i = 0; i < 16; ++i) Item(FMenu, QStringLiteral("Item %1").arg(i));
  QMenu* sous = FMenu->addMenu(QStringLiteral("&Fichier"));
  TMenuItem* ouvrir = Item(sous, QStringLiteral("&Ouvrir"));
  // Both start true so that the expectations below fail if the handler does not run.
  bool boitePresente = true, modale = true;
  // Replaces the recorder installed by Item. The caption is read before the menu is deleted,
  // because the item may go with it.
  ouvrir->OnClick = [&](QObject*) {
    Cliques.append(ouvrir->text());
    boitePresente = BoiteOuverte();
    modale = QApplication::activeModalWidget() != nullptr;
    // The handler may free the menu.
    delete FMenu.data();
  };
  FMenu->Popup(10, 10);
  // The lower-case text must find "Fichier > Ouvrir", so the search ignores case.
  EXPECT_TRUE(Chercher([](TFicheRechercheMenu& AFiche) { Choisir(AFiche, QStringLiteral("ouvr")); }));
  EXPECT_EQ(Cliques, QStringList{QStringLiteral("&Ouvrir")}) << "exactly that item, once";
  EXPECT_FALSE(boitePresente);
  EXPECT_FALSE(modale);
  EXPECT_TRUE(FMenu.isNull());
}

TEST_F(RechercheMenu, RienNEstCliqueQuandLeMenuOuLItemDisparaissentPendantLaRecherche) {
  for (int32_t i = 0; i < 16; ++i) Item(FMenu, QStringLiteral("Item %1").arg(i));
  TMenuItem* cible = Item(FMenu, QStringLiteral("Cible"));
  FMenu->Popup(10, 10);
  // The entries were listed when the box opened, so the choice falls on one whose item has since
  // been deleted. DoSearch must then report false.
  EXPECT_FALSE(Chercher([&](TFicheRechercheMenu& AFiche) {
    delete cible;
    Choisir(AFiche, QStringLiteral("cible"));
  }));
  EXPECT_TRUE(Cliques.isEmpty());

  Item(FMenu, QStringLiteral("Autre"));
  EXPECT_FALSE(Chercher([&](TFicheRechercheMenu& AFiche) {
    Choisir(AFiche, QStringLiteral("autre"));
    // Already chosen, then the menu goes before the search returns.
    delete FMenu.data();
  }));
  EXPECT_TRUE(Cliques.isEmpty());
  EXPECT_FALSE(BoiteOuverte());
}

TEST_F(RechercheMenu, EchapFermeDAbordLaListeDeroulantePuisLaBoite) {
  for (int32_t i = 0; i < 16; ++i) Item(FMenu, QStringLiteral("Item %1").arg(i));
  FMenu->Popup(10, 10);
  bool ouverteApresPremierEchap = false, fermeeParEchap = false;
  EXPECT_FALSE(Chercher([&](TFicheRechercheMenu& AFiche) {
    AFiche.Recherche->setText(QStringLiteral("item"));
    ASSERT_TRUE(AFiche.Recherche->MinuterieRecherche().Echoir());
    QApplication::processEvents();
    // Without an open drop-down the first Escape would act on the box and the test would prove
    // nothing.
    ASSERT_TRUE(AFiche.Recherche->DroppedDown());
    QTest::keyClick(AFiche.Recherche, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(AFiche.Recherche->DroppedDown());
    ouverteApresPremierEchap = AFiche.isVisible();
    QTest::keyClick(AFiche.Recherche, Qt::Key_Escape);
    QApplication::processEvents();
    fermeeParEchap = !AFiche.isVisible();
    // Ends the loop all the same when Escape did not.
    if (!fermeeParEchap) QTest::mouseClick(AFiche.BoutonFermer, Qt::LeftButton);
  }));
  EXPECT_TRUE(ouverteApresPremierEchap) << "the first Escape closes only the drop-down";
  EXPECT_TRUE(fermeeParEchap) << "the second one closes the box";
  EXPECT_TRUE(Cliques.isEmpty());
  EXPECT_FALSE(BoiteOuverte());
}

TEST_F(RechercheMenu, LItemDeRechercheDuMenuOuvreLaBoiteParLesInstanciateurs) {
  for (int32_t i = 0; i < 16; ++i) Item(FMenu, QStringLiteral("Item %1").arg(i));
  FMenu->Popup(10, 10);
  IPtr<TInstanciateursServicesComposants> services = CreerInterface<TInstanciateursServicesComposants>();
  services->FabriqueSearchPopupMenuItem = [] {
    return IPtr<IInstanciateurSearchPopupMenuItem>(CreerInterface<TInstanciateurSearchPopupMenuItem>());
  };
  // Set before the trigger, since the menu's search item gets its search object through this
  // variable.
  TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(services));
  AgirSurFicheModale<TFicheRechercheMenu>(
      [](TFicheRechercheMenu& AFiche) { Choisir(AFiche, QStringLiteral("item 7")); });
  FMenu->ItemRecherche()->trigger();
  // The variable outlives the test, so it is emptied before the local services go.
  TVariableInstanciateursServicesComposants::Set(nullptr);
  EXPECT_EQ(Cliques, QStringList{QStringLiteral("Item 7")});
}

}  // namespace
