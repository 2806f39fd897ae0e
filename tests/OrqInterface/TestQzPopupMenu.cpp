// Popup menus (the actionable-item count and the search item), the context-menu model that merges
// contributions, and the HTML rendering of a menu.

#include "CommunProduits/Affichage/Menus/MenuContextuel.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "OutilsDessin.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <stdexcept>

namespace {

// Records instead of showing.
class TMenuTestePopup : public TQzPopupMenu {
 public:
  // Raised before the possible throw in Afficher, so a display that fails is counted as well.
  int32_t Affichages = 0;
  int32_t Fermetures = 0;
  // When true, Afficher throws after counting, which plays a failure in the middle of the display.
  bool Lever = false;

 protected:
  void Afficher(const QPoint&) override {
    ++Affichages;
    if (Lever) throw std::runtime_error("affichage");
  }
  // Counts, then hands over to the base class, so that what it does on closing still takes place.
  void DoPopupClosed() override {
    ++Fermetures;
    TQzPopupMenu::DoPopupClosed();
  }
};

// The handler is empty but not null: an item needs one to count as actionable, whatever it does.
void AjouterItems(TQzPopupMenu& AMenu, int32_t ANombre) {
  for (int32_t i = 0; i < ANombre; ++i) AMenu.AjouterItem(QStringLiteral("Item %1").arg(i), [](QObject*) {});
}

// The limit is 15 actionable items: with 15 the menu opens as it is, with 16 a search item and a
// separator go in at the top. They are inserted once, however often the menu is opened.
TEST(QzPopupMenu, LaRechercheApparaitAuDelaDeQuinzeItemsActifsEtUneSeuleFois) {
  TMenuTestePopup menu;
  AjouterItems(menu, 15);
  // None of these counts: no click event, a separator, an invisible item.
  menu.AjouterItem(QStringLiteral("Titre"), nullptr);
  menu.addSeparator();
  // This item has a handler, so only its invisibility keeps it out of the count.
  menu.AjouterItem(QStringLiteral("Caché"), [](QObject*) {})->setVisible(false);
  menu.Popup(10, 20);
  EXPECT_EQ(menu.Affichages, 1);
  // 15 items, the title, the separator and the hidden item make 18, so this opening inserted
  // nothing.
  EXPECT_EQ(menu.actions().size(), 18);
  EXPECT_EQ(menu.ItemRecherche(), nullptr);

  menu.AjouterItem(QStringLiteral("Seizième"), [](QObject*) {});
  menu.Popup(10, 20);
  // The second opening would show a search item inserted twice.
  menu.Popup(10, 20);
  const QList<QAction*> items = menu.actions();
  // 18 earlier actions, the sixteenth item, then the search item and its separator: 21. The
  // assertion stops the test here because the first two entries are read next.
  ASSERT_EQ(items.size(), 21);
  auto* recherche = dynamic_cast<TDrawMenuItem*>(items[0]);
  ASSERT_NE(recherche, nullptr);
  EXPECT_EQ(recherche->text(), u"Chercher dans ce menu...");
  EXPECT_EQ(recherche->Tag, -2147483648LL);
  EXPECT_EQ(recherche->FInfoChar.FCodeChar, 0xF002u);
  EXPECT_TRUE(recherche->FStyle.Contient(TFontStyle::fsItalic));
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(menu.ItemRecherche(), recherche);
  EXPECT_EQ(menu.PointPopup(), QPoint(10, 20));
}

// The submenu's 20 items give 16, not 20 or 1: the count goes down into the submenu and stops one
// past the limit of 15, which is enough to decide. Once the submenu's own action is hidden, its
// items no longer count, although none of them was hidden itself.
TEST(QzPopupMenu, UnSousMenuCompteParSesItemsEtUnSousMenuCacheNeComptePas) {
  TQzPopupMenu menu;
  QMenu* sous = menu.addMenu(QStringLiteral("Sous-menu"));
  for (int i = 0; i < 20; ++i) sous->addAction(QStringLiteral("x"), [] {});
  EXPECT_EQ(TQzPopupMenu::CompterItemsActifs(menu.actions()), 16);
  sous->menuAction()->setVisible(false);
  EXPECT_EQ(TQzPopupMenu::CompterItemsActifs(menu.actions()), 0);
}

// An empty menu stops after its preparation handler, with neither display nor closing. A display
// that throws is different: the closing is still signalled and the exception reaches the caller of
// Popup.
TEST(QzPopupMenu, UnMenuVideNeMontreRienEtUneErreurFermeQuandMeme) {
  TMenuTestePopup vide;
  int32_t avant = 0;
  // This handler runs before the menu is judged empty, which leaves it the chance to fill it; the
  // context-menu model relies on the same hook.
  vide.OnInitBeforePopup = [&](QObject*) { ++avant; };
  vide.Popup(0, 0);
  EXPECT_EQ(avant, 1);
  EXPECT_EQ(vide.Affichages, 0);
  EXPECT_EQ(vide.Fermetures, 0);

  TMenuTestePopup menu;
  AjouterItems(menu, 1);
  menu.Lever = true;
  EXPECT_THROW(menu.Popup(0, 0), std::runtime_error);
  EXPECT_EQ(menu.Fermetures, 1);
}

// A handler run while the menu is shown (a chosen item's, or the search's) frees the menu.
class TMenuLibereEnAffichage : public TQzPopupMenu {
 protected:
  // The object no longer exists when this returns, so Popup may not touch a member or signal the
  // closing afterwards.
  void Afficher(const QPoint&) override { delete this; }
};

TEST(QzPopupMenu, UnMenuLibereParUnGestionnairePendantLAffichageNeSignaleRienEnsuite) {
  // Allocated with new because Afficher deletes it; a local object would be destroyed twice.
  auto* menu = new TMenuLibereEnAffichage;
  AjouterItems(*menu, 1);
  int32_t fermetures = 0;
  menu->OnPopupClosed = [&](QObject*) { ++fermetures; };
  // A QPointer turns null when its object is destroyed, so the test can check the deletion without
  // touching the freed menu.
  QPointer<TQzPopupMenu> garde(menu);
  menu->Popup(0, 0);
  EXPECT_TRUE(garde.isNull());
  EXPECT_EQ(fermetures, 0);
}

class TRechercheEnregistreuse : public TObjetInterfacable, public IInstanciateurSearchPopupMenuItem {
  ORQ_INTERFACES(TRechercheEnregistreuse, TObjetInterfacable, IInstanciateurSearchPopupMenuItem)

 public:
  explicit TRechercheEnregistreuse(QList<TQzPopupMenu*>* AMenus)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FMenus(AMenus) {}
  bool DoSearch(TQzPopupMenu* AMenu) override {
    FMenus->append(AMenu);
    return false;
  }

 private:
  // Not owned. The list belongs to the test, so the recorded menus can be read once this object is
  // gone.
  QList<TQzPopupMenu*>* FMenus;
};

// The search item looks for the instanciators when it is triggered, not when it is created: the
// same item does nothing at first, then starts the search once they are set.
TEST(QzPopupMenu, LItemDeRechercheOuvreLaRechercheDesInstanciateursQuandIlsExistent) {
  TMenuTestePopup menu;
  // 16 items are needed for the search item to exist; with fewer, ItemRecherche() is null and the
  // trigger below would dereference it.
  AjouterItems(menu, 16);
  menu.Popup(0, 0);
  menu.ItemRecherche()->trigger();  // without instanciators: nothing

  QList<TQzPopupMenu*> recherches;
  IPtr<TInstanciateursServicesComposants> i = CreerInterface<TInstanciateursServicesComposants>();
  // The lambda refers to the local list, which is declared before the instanciators and so is
  // destroyed after them.
  i->FabriqueSearchPopupMenuItem = [&] {
    return IPtr<IInstanciateurSearchPopupMenuItem>(CreerInterface<TRechercheEnregistreuse>(&recherches));
  };
  TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(i));
  menu.ItemRecherche()->trigger();
  // Reset before the assertions: a failed ASSERT leaves the test at once and would otherwise leave
  // these instanciators to the tests that follow.
  TVariableInstanciateursServicesComposants::Set(nullptr);
  ASSERT_EQ(recherches.size(), 1);
  EXPECT_EQ(recherches[0], &menu);
}

struct TContribution {
  const char* Libelle;
  uint32_t Groupe;
  uint32_t Rang;
};

// Writes a separator as "-", so that one list comparison checks the captions, their order and the
// place of the separators.
QStringList Libelles(const QMenu& AMenu) {
  QStringList libelles;
  for (const QAction* a : AMenu.actions()) libelles << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return libelles;
}

TEST(MenuContextuel, LesContributionsSontTrieesParGroupeRangEtLibelleAvecSeparateurs) {
  struct TCas {
    QList<TContribution> Contributions;
    QStringList Attendu;
  };
  // In the first case (1,2), (1,1), (2,1) become (1,1), (1,2), then a separator where the group
  // goes from 1 to 2, then (2,1). No separator comes first or last.
  const TCas cas[] = {
      {{{"(1,2)", 1, 2}, {"(1,1)", 1, 1}, {"(2,1)", 2, 1}}, {"(1,1)", "(1,2)", "-", "(2,1)"}},
      // Same group and rank: by caption, without regard to case.
      {{{"beta", 3, 1}, {"Alpha", 3, 1}, {"Gamma", 3, 1}}, {"Alpha", "beta", "Gamma"}},
      // Rank 0: order of addition.
      {{{"Z", 1, 0}, {"A", 1, 0}}, {"Z", "A"}},
  };
  for (const TCas& c : cas) {
    TQzPopupMenu menu;
    // Owns the contributed actions. Being declared before the model, it is destroyed after it, so
    // the actions outlive the model that refers to them.
    QObject contributeur;
    TMenuContextuel modele(&menu);
    for (const TContribution& contribution : c.Contributions) {
      auto* item = new QAction(QString::fromUtf8(contribution.Libelle), &contributeur);
      modele.Ajouter(item, contribution.Groupe, contribution.Rang);
    }
    int32_t construit = 0;
    modele.OnMenuConstruit = [&](QObject* ASender) {
      EXPECT_EQ(ASender, &menu);
      ++construit;
    };
    // Calls the hook that the model has placed on the menu, which builds the content without
    // showing anything.
    menu.OnInitBeforePopup(&menu);
    EXPECT_EQ(Libelles(menu), c.Attendu);
    // Rebuilt at every opening, not appended.
    menu.OnInitBeforePopup(&menu);
    EXPECT_EQ(Libelles(menu), c.Attendu);
    EXPECT_EQ(construit, 2);
  }
}

// The menu receives copies of the contributed actions. A copy takes over the caption, shortcut and
// state, and triggering it runs the original's handler.
TEST(MenuContextuel, LaCopieSuitLEtatEtLeClicDeLItemContribue) {
  TQzPopupMenu menu;
  QMenu contributeur;
  int32_t clics = 0;
  QAction* actif = contributeur.addAction(QStringLiteral("Actif"), [&] { ++clics; });
  actif->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  QAction* inerte = contributeur.addAction(QStringLiteral("Inerte"));
  inerte->setEnabled(false);
  QMenu* parent = contributeur.addMenu(QStringLiteral("Parent"));
  QAction* sousItem = parent->addAction(QStringLiteral("Sous-item"), [] {});
  // Only the parent's action is disabled; the sub-item's own state is left alone.
  parent->menuAction()->setEnabled(false);

  TMenuContextuel modele(&menu);
  modele.Ajouter(actif, 1, 1);
  modele.Ajouter(inerte, 1, 2);
  modele.Ajouter(sousItem, 1, 3);
  modele.Ajouter(parent->menuAction(), 1, 4);
  menu.OnInitBeforePopup(&menu);
  // One group and ranks 1 to 4 give no separator and keep the order of the calls, so copies[i]
  // matches the contribution of rank i + 1.
  const QList<QAction*> copies = menu.actions();
  ASSERT_EQ(copies.size(), 4);
  copies[0]->trigger();
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(copies[0]->shortcut(), actif->shortcut());
  EXPECT_FALSE(copies[1]->isEnabled());
  EXPECT_FALSE(AUnClic(copies[1]));
  // Visible itself, but under a disabled parent: copied invisible.
  EXPECT_FALSE(copies[2]->isVisible());
  ASSERT_NE(copies[3]->menu(), nullptr);
  EXPECT_EQ(Libelles(*copies[3]->menu()), QStringList{QStringLiteral("Sous-item")});
}

// A null menu and an empty one both give an empty string, without even a table. Otherwise a
// submenu gives its own row, followed by the rows of its items.
TEST(QzPopupMenu, MenuVersHTMLDonneUneLigneParItemEtDecaleLesSousItems) {
  EXPECT_EQ(TQzPopupMenu::MenuVersHTML(nullptr), u"");
  TQzPopupMenu vide;
  EXPECT_EQ(TQzPopupMenu::MenuVersHTML(&vide), u"");

  TQzPopupMenu menu;
  QMenu* fichier = menu.addMenu(QStringLiteral("&Fichier <1>"));
  fichier->addAction(QStringLiteral("&Ouvrir"), [] {})->setEnabled(false);
  const QString html = TQzPopupMenu::MenuVersHTML(&menu);
  // The first row alone has the top border. The sub-item moves from 0 to 20 pixels and is gray
  // because it is disabled. The accelerator marks are gone, and "<1>" is escaped.
  EXPECT_EQ(html,
            uR"(<table cellpadding="0"><tr><td style="padding-left: 0px;border-top: 1px;"><div style="border-color: gray; padding-left: 5px; padding-right: 5px;border-width: 0 1 1 1px;">Fichier &lt;1&gt;</div></td></tr>)"
            uR"(<tr><td style="padding-left: 20px;color: gray;"><div style="border-color: gray; padding-left: 5px; padding-right: 5px;border-width: 0 1 1 1px;">Ouvrir</div></td></tr></table>)");
}

}  // namespace

namespace {

TEST(QzPopupMenu, DessinerItemColoreLeFondSelonLaSelectionEtDecaleLeTexteDeLaGouttiere) {
  struct TCas {
    bool Actif;
    bool Selectionne;
    TColor Fond;
    TColor Texte;
  };
  // The text colour depends on the enabled state alone, while the background depends on both: a
  // selected item has a different highlight when it is disabled.
  const TCas cas[] = {{true, false, CouleurRGB(0xF9F9F9), clBlack},
                      {true, true, CouleurRGB(0x91C8F7), clBlack},
                      {false, true, CouleurRGB(0x95CBFB), clGrayText},
                      {false, false, CouleurRGB(0xF9F9F9), clGrayText}};
  for (const TCas& c : cas) {
    TQzPopupMenu menu;
    TDrawMenuItem* item = menu.AjouterItemGlyphe(
        QStringLiteral("&Copier"),
        TypeInfoChar::CreateBasic(0xF0C5, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
        [](QObject*) {});
    item->setEnabled(c.Actif);
    TCanvasCapture canevas;
    TQzPopupMenu::DessinerItem(canevas, item, {10, 20, 200, 42}, c.Selectionne);
    // Guards the reads of the first trace, the background, and of the last, the caption.
    ASSERT_GE(canevas.Traces().size(), 3u);
    EXPECT_EQ(canevas.Traces()[0].Genre, TGenreTrace::gtRemplissage);
    EXPECT_EQ(canevas.Traces()[0].Couleur, c.Fond);
    const TTraceCanevas& libelle = canevas.Traces().back();
    EXPECT_EQ(libelle.Texte, u"Copier");
    EXPECT_EQ(libelle.Couleur, c.Texte);
    // The gutter is as wide as the item is high: 10 + 2 + 22 + 2.
    EXPECT_GE(libelle.Rect.Left, 36);
  }
}

}  // namespace

namespace {

class GlypheVersBitmap : public FixtureDessin {};

// The menu image of a glyph: the check mark's side at the application's resolution, opaque, the glyph on the
// menu's background.
TEST_F(GlypheVersBitmap, CarreOpaqueDuCoteDeLaCocheAvecLeGlypheSurLeFondDuMenu) {
  const TypeInfoChar loupe =
      TypeInfoChar::CreateBasic(0xF002, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  int32_t cote96 = 0;
  for (const int32_t ppi : {96, 192}) {
    // Set before the image is made, so that the glyph and HauteurCocheMenu() are measured at the
    // same resolution.
    DefinirPPIEcran(ppi);
    const QImage image = TQzPopupMenu::GlypheVersBitmap(loupe);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), HauteurCocheMenu());
    EXPECT_EQ(image.height(), image.width());
    EXPECT_FALSE(image.hasAlphaChannel());
    if (ppi == 96) cote96 = image.width();
    int32_t encre = 0, fond = 0;
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x) {
        const TColor c = Pixel(image, x, y);
        fond += c == TQzPopupMenu::CouleurFondMenu;
        // Only dark pixels count as ink; the intermediate shades on the glyph's edges fall in
        // neither total.
        encre += c != TQzPopupMenu::CouleurFondMenu && qGray(TColorVersQColor(c).rgb()) < 128;
      }
    // The glyph is dark ink on the menu's light background, which shows around it.
    EXPECT_GT(encre, image.width()) << ppi;
    EXPECT_GT(fond, image.width()) << ppi;
  }
  // The loop ends at 192 PPI, so the current height must be twice the one kept at 96; this depends
  // on the order of the resolutions.
  EXPECT_EQ(HauteurCocheMenu(), 2 * cote96);
  EXPECT_TRUE(TQzPopupMenu::GlypheVersBitmap(TypeInfoChar::Empty()).isNull());
}

}  // namespace
