// The display-collection tab strip: layout and caption variants, separators, clicks, the address walk, the
// hover menu of sub-displays on a fake clock, and the disabled strip.

#include "CommunProduits/Affichage/Onglets/QzControleCollectionAffichage.h"
#include "OutilsFiches.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

namespace {

// Text tabs that want 100 pixels with full captions and 60 with short ones.
class OngletLargeurFixe : public TGraphicTab {
 public:
  using TGraphicTab::TGraphicTab;
  // Fixed wants keep the expected layouts free of font metrics: variant 0 is the full caption, and
  // every other variant is the short one.
  int32_t LargeurSouhaitee(uint8_t AVariante) const override { return AVariante == 0 ? 100 : 60; }
};

// Strip with group handling off, used over one flat collection. The tests over a whole tree of
// work groups use the base class.
class ControleSansGroupes : public TQzControleCollectionAffichage {
 public:
  using TQzControleCollectionAffichage::TQzControleCollectionAffichage;
  bool GestionGroupes() const override { return false; }
};

// Fixture for a strip over FCollection, with the hover timer's surroundings replaced. TUTabTimer
// is one shared object that reads the time and the cursor through functions. Here they return
// FMaintenant and FCurseur, so a test makes time pass by adding to the first, moves the mouse by
// setting the second, then calls SurvolTimer() itself as the tick.
class QzControleCollectionAffichage : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    // Kept before it is replaced: the environment is shared, and TearDown has to give it back to
    // the tests that follow.
    FEnvironnement = TUTabTimer::Environnement();
    // The functions capture this fixture and read its members at each call, so a later change to
    // the time or the cursor is seen at once. They must not outlive the fixture.
    TUTabTimer::Environnement() = {[this] { return FMaintenant; }, [this] { return FCurseur; }, [] { return true; }};
  }
  void TearDown() override {
    // A test that stops on a failed assertion can leave its menu open, and an open popup would
    // take the input of the next test.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Instance(false) may return null, hence the check. The timer is stopped before the
    // environment is restored, so that no tick falls between the two.
    if (TUTabTimer* t = TUTabTimer::Instance(false)) t->Minuterie().Arreter();
    TUTabTimer::Environnement() = FEnvironnement;
    FixtureEcrans::TearDown();
  }

  // Without a caption the display gets "Libellé " and its identifier, for instance "Libellé 1". An
  // empty argument therefore cannot make a display without caption.
  TObjetAffichage* Ajouter(const QString& AID, const QString& ALibelle = {}) {
    auto* o = Creer<TObjetAffichage>(&FCollection, AID);
    o->Libelle = ALibelle.isEmpty() ? QStringLiteral("Libellé ") + AID : ALibelle;
    return o;
  }
  // A 300-pixel strip of tabs of fixed wants over n displays, the second current.
  void StripDe(ControleSansGroupes& AControle, int ANombre) {
    for (int i = 0; i < ANombre; ++i) Ajouter(QString::number(i));
    FCollection.SetObjetAffichageCourant(FCollection.GetItemFromIndex(1));
    AControle.SetClasseOnglet([](TQzControleCollectionAffichage* AOwner, TObjetAffichage* AObjet) {
      return new OngletLargeurFixe(AOwner, AObjet);
    });
    AControle.resize(300, 30);
    AControle.SetCollection(&FCollection);
  }
  // Widths in tab order, to compare a whole layout in one expectation.
  static QList<int> Largeurs(const TQzControleCollectionAffichage& AControle) {
    QList<int> largeurs;
    for (const TGraphicTab* onglet : AControle.Onglets()) largeurs << onglet->width();
    return largeurs;
  }
  // Puts the fake cursor 5 pixels inside the tab and sends the enter event for the same point.
  // Both are needed: the event starts the hover, and the timer later reads the cursor to see
  // whether it is still there.
  void Survoler(TGraphicTab* AOnglet) {
    FCurseur = AOnglet->mapToGlobal(QPoint(5, 5));
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(FCurseur));
    QApplication::sendEvent(AOnglet, &entree);
  }
  // Null when no popup is open, and also when the open popup is not a menu.
  static QMenu* MenuOuvert() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  TCollectionAffichage FCollection;
  int64_t FMaintenant = 1'000'000;
  QPoint FCurseur{2000, 2000};

 private:
  TUTabTimer::TEnvironnement FEnvironnement;
};

TEST_F(QzControleCollectionAffichage, QuatreOngletsTropLargesPrennentLeurLibelleCourt) {
  ControleSansGroupes controle;
  StripDe(controle, 4);
  // Four full captions want 400 of the 300 pixels. The short ones want 4 x 60 = 240, which fits,
  // so no tab shrinks and the fourth starts at 180.
  EXPECT_EQ(controle.VarianteLibelle(), 1);
  EXPECT_EQ(Largeurs(controle), (QList<int>{60, 60, 60, 60}));
  EXPECT_EQ(controle.Onglets()[3]->x(), 180);
  EXPECT_EQ(controle.LargeurOnglets(), 240);
}

TEST_F(QzControleCollectionAffichage, LaPoliceDesOngletsSuitLEcran) {
  ControleSansGroupes controle;
  StripDe(controle, 2);
  EXPECT_EQ(controle.Onglets()[0]->font().pixelSize(), 13);
  controle.ChangerPPIEcran(144, 96);
  // The first argument is the new resolution and the second the old one: 13 x 144 / 96 = 19.5,
  // rounded to 20.
  EXPECT_EQ(controle.Onglets()[0]->font().pixelSize(), 20);
  EXPECT_EQ(controle.Onglets()[0]->font().family(), QStringLiteral("Tahoma"));
}

TEST_F(QzControleCollectionAffichage, SixOngletsRetrecissentSaufLeCourant) {
  ControleSansGroupes controle;
  StripDe(controle, 6);
  // Even short, six tabs want 360 pixels. The current one keeps its 60 and the five others share
  // the remaining 240, 48 each. The third then starts at 48 + 60 = 108.
  EXPECT_EQ(Largeurs(controle), (QList<int>{48, 60, 48, 48, 48, 48}));
  EXPECT_EQ(controle.Onglets()[2]->x(), 108);
}

TEST_F(QzControleCollectionAffichage, UnOngletTexteFaitAuMoins40PixelsAvantRetrecissement) {
  ControleSansGroupes controle;
  // Wide enough for both tabs, so the widths seen are the wants of real text tabs and not the
  // result of shrinking.
  controle.resize(600, 30);
  Ajouter("A", QStringLiteral("A"));
  Ajouter("B", QStringLiteral("Configuration de la messagerie"));
  controle.SetCollection(&FCollection);
  ASSERT_EQ(controle.Onglets().size(), 2);
  // The single letter gets the minimum of 40. The long caption is only given a lower bound, as its
  // width depends on the font.
  EXPECT_EQ(controle.Onglets()[0]->width(), 40);
  EXPECT_GT(controle.Onglets()[1]->width(), 100);
  EXPECT_EQ(controle.Onglets()[1]->x(), 40);
}

TEST_F(QzControleCollectionAffichage, PasDeSeparateurPourLePremierNiApresLeCourant) {
  ControleSansGroupes controle;
  StripDe(controle, 4);
  QStringList separateurs;
  for (TGraphicTab* onglet : controle.Onglets()) {
    TCanvasCapture capture;
    // The tab is painted on a canvas that records its calls, where a line can only be the
    // separator.
    onglet->Peindre(capture);
    bool ligne = false;
    for (const TTraceCanevas& trace : capture.Traces())
      if (trace.Genre == TGenreTrace::gtLigne) {
        ligne = true;
        EXPECT_EQ(trace.Couleur, CouleurRGB(0xC5C5C5));
        // A vertical line on the tab's own left edge, from 7 to 22 in a strip 30 pixels high.
        EXPECT_EQ(trace.Rect, (TRect{0, 7, 0, 22}));
      }
    separateurs << (ligne ? QStringLiteral("|") : QStringLiteral("-"));
  }
  // Tab 1 is current (no separator drawn on a current tab), tab 2 follows it.
  EXPECT_EQ(separateurs, (QStringList{"-", "-", "-", "|"}));
}

TEST_F(QzControleCollectionAffichage, LeCourantSePeintDansSaCouleurEnGrasBlanc) {
  ControleSansGroupes controle;
  StripDe(controle, 2);
  TCanvasCapture capture;
  controle.Onglets()[1]->Peindre(capture);
  ASSERT_FALSE(capture.Traces().empty());
  // The fill has to be the first call recorded, as a later one would cover the caption. The
  // display was given no colour, so this is the one used when none is set.
  EXPECT_EQ(capture.Traces().front().Genre, TGenreTrace::gtRemplissage);
  EXPECT_EQ(capture.Traces().front().Couleur, CouleurRGB(0xFF0000));
  const auto texte = std::find_if(capture.Traces().begin(), capture.Traces().end(),
                                  [](const TTraceCanevas& t) { return t.Genre == TGenreTrace::gtTexte; });
  ASSERT_NE(texte, capture.Traces().end());
  EXPECT_EQ(texte->Couleur, clWhite);
}

// As a tab bar, the strip that takes the keyboard gives it to its current tab for a screen reader: its focused child,
// named by its caption.
TEST_F(QzControleCollectionAffichage, AuClavierLeLecteurLitLOngletCourant) {
  ControleSansGroupes controle;
  StripDe(controle, 3);
  controle.setFocusPolicy(Qt::StrongFocus);
  controle.show();
  // A widget has the focus only in the active window, so the window is activated and waited for
  // before the focus is given.
  QApplication::setActiveWindow(&controle);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&controle));
  controle.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(controle.hasFocus());
  QAccessibleInterface* lecture = QAccessible::queryAccessibleInterface(&controle);
  ASSERT_NE(lecture, nullptr);
  EXPECT_EQ(lecture->role(), QAccessible::PageTabList);
  QAccessibleInterface* courant = lecture->focusChild();
  ASSERT_NE(courant, nullptr);
  // The keyboard focus stays on the strip. Only the accessible tree presents the current tab,
  // index 1, as the focused child.
  EXPECT_EQ(courant->object(), controle.Onglets()[1]);
  EXPECT_EQ(courant->role(), QAccessible::PageTab);
  EXPECT_EQ(courant->text(QAccessible::Name), u"Libellé 1");
  EXPECT_TRUE(courant->state().focused);
  EXPECT_TRUE(courant->state().selected);
}

TEST_F(QzControleCollectionAffichage, UnClicActiveLAffichageEtPrevientLaFiche) {
  ControleSansGroupes controle;
  StripDe(controle, 3);
  controle.show();
  QStringList activees;
  controle.OnPageActivate = [&](TQzControleCollectionAffichage*, TObjetAffichage* o) { activees << o->ID; };
  TGraphicTab* troisieme = controle.Onglets()[2];
  QTest::mousePress(troisieme, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(troisieme, Qt::LeftButton, {}, QPoint(30, 5));
  EXPECT_TRUE(activees.isEmpty()) << "appui et relâchement trop éloignés";
  QTest::mouseClick(troisieme, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(activees, QStringList{"2"});
  // The click changes the collection itself, not only what the handler is told.
  EXPECT_EQ(FCollection.ObjetAffichageCourant()->ID, QStringLiteral("2"));

  // A refusing form keeps the current display.
  controle.OnQueryPageActivate = [](TQzControleCollectionAffichage*, TObjetAffichage*, bool& AActiver) {
    AActiver = false;
  };
  QTest::mouseClick(controle.Onglets()[0], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(FCollection.ObjetAffichageCourant()->ID, QStringLiteral("2"));
}

// The strip scrolls under a pressed tab (a list of pages longer than its window): the click is where the user
// pressed and released on the screen, not where the tab has gone. A press taken by an edit in progress (it ended the
// edit) leaves the release alone as the click.
TEST_F(QzControleCollectionAffichage, UnClicCompteOuLUtilisateurAppuieEtRelacheALEcran) {
  QWidget fenetre;
  fenetre.resize(300, 300);
  ControleSansGroupes controle;
  // The strip now has a parent that would delete it. Declared after the window, it is destroyed
  // first and leaves its parent, so it is not deleted twice.
  controle.setParent(&fenetre);
  StripDe(controle, 3);
  fenetre.show();
  QStringList activees;
  controle.OnPageActivate = [&](TQzControleCollectionAffichage*, TObjetAffichage* o) { activees << o->ID; };
  TGraphicTab* troisieme = controle.Onglets()[2];
  QTest::mousePress(troisieme, Qt::LeftButton, {}, QPoint(5, 5));
  controle.move(controle.x(), controle.y() + 20);
  // The strip went down 20 pixels, so y = 5 - 20 = -15 in the tab is the same point of the screen
  // as the press at y = 5, although it lies outside the tab.
  QTest::mouseRelease(troisieme, Qt::LeftButton, {}, QPoint(5, -15));
  EXPECT_EQ(activees, QStringList{"2"});
  QTest::mouseRelease(controle.Onglets()[1], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(activees, (QStringList{"2", "1"}));
}

// The window disabled for a while (a remote call) gives the strip back with its current tab; the strip disabled
// itself forgets it.
TEST_F(QzControleCollectionAffichage, UneFenetreDesactiveeUnInstantGardeLOngletCourant) {
  QWidget fenetre;
  ControleSansGroupes controle;
  controle.setParent(&fenetre);
  StripDe(controle, 3);
  fenetre.show();
  QTest::mouseClick(controle.Onglets()[1], Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(FCollection.ObjetAffichageCourant()->ID, QStringLiteral("1"));
  // Disabling the window also disables its children, so the strip receives the same state change
  // as when it is disabled itself and has to tell the two apart.
  fenetre.setEnabled(false);
  fenetre.setEnabled(true);
  ASSERT_NE(FCollection.ObjetAffichageCourant(), nullptr);
  EXPECT_EQ(FCollection.ObjetAffichageCourant()->ID, QStringLiteral("1"));
  controle.SetActif(false);
  EXPECT_EQ(FCollection.ObjetAffichageCourant(), nullptr);
}

TEST_F(QzControleCollectionAffichage, ActualiserSuitLesAffichagesApparusEtDisparus) {
  ControleSansGroupes controle;
  StripDe(controle, 3);
  TObjetAffichage* nouveau = Ajouter("3");
  // Unchecked before the refresh, the new display gets no tab and the count stays at 3.
  nouveau->Checked = false;
  controle.Actualiser(false);
  EXPECT_EQ(controle.Onglets().size(), 3);
  nouveau->Checked = true;
  const QPointer<TGraphicTab> ancien = controle.Onglets()[0];
  // One display loses its access right while another is checked: the count is still 3, so the
  // identity of the last tab is what proves the exchange.
  FCollection.GetItemFromIndex(0)->DroitAcces = false;
  controle.Actualiser(false);
  ASSERT_EQ(controle.Onglets().size(), 3);
  EXPECT_EQ(controle.Onglets()[2]->ObjetAffichage(), nouveau);
  // A removed tab is deleted later, not on the spot. No event loop runs here, so the pending
  // deletions are carried out by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ancien.isNull());
}

TEST_F(QzControleCollectionAffichage, SansCourantAffichableLeDernierAfficheDevientCourantSiActif) {
  Ajouter("A");
  Ajouter("B");
  Ajouter("C")->Checked = false;
  {
    ControleSansGroupes controle;
    controle.SetCollection(&FCollection);
    // C is unchecked and has no tab, so B is the last display shown and becomes the current one.
    EXPECT_EQ(FCollection.ObjetAffichageCourant()->ID, QStringLiteral("B"));
  }
  FCollection.SetObjetAffichageCourant(nullptr);
  ControleSansGroupes inactif;
  // Disabled before it receives the collection, since SetCollection is where a current display
  // would be chosen.
  inactif.setEnabled(false);
  inactif.SetCollection(&FCollection);
  EXPECT_EQ(FCollection.ObjetAffichageCourant(), nullptr);
}

TEST_F(QzControleCollectionAffichage, UnControleDesactiveNAPasDeCourantNiDOngletActif) {
  ControleSansGroupes controle;
  StripDe(controle, 3);
  controle.show();
  controle.SetActif(false);
  EXPECT_EQ(FCollection.ObjetAffichageCourant(), nullptr);
  for (const TGraphicTab* onglet : controle.Onglets()) EXPECT_FALSE(onglet->isEnabled());
  controle.SetActif(true);
  // With the strip active again, a display's own state disables its tab alone, once Actualiser has
  // run.
  FCollection.GetItemFromIndex(2)->Actif = false;
  controle.Actualiser(false);
  EXPECT_TRUE(controle.Onglets()[0]->isEnabled());
  EXPECT_FALSE(controle.Onglets()[2]->isEnabled());
}

// Work groups A and B, each with tabs X and Y; B and its tab Y are current.
struct ArbreAdresses {
  // Must stay declared before A and B, whose initialisers create them in it.
  TGroupesDeTravail Groupes;
  TGroupeDeTravail* A = Creer<TGroupeDeTravail>(&Groupes, QStringLiteral("A"));
  TGroupeDeTravail* B = Creer<TGroupeDeTravail>(&Groupes, QStringLiteral("B"));
  QStringList Activations;
  ArbreAdresses() {
    for (TGroupeDeTravail* g : {A, B}) {
      g->Libelle = g->ID;
      auto* onglets = Creer<TOnglets>(g);
      g->SetSousCollection(onglets);
      for (const char* id : {"X", "Y"})
        Creer<TOnglet>(onglets, QString::fromLatin1(id))->Libelle = QStringLiteral("Onglet");
      // Both groups start on X; B alone is then moved to Y, so that the two levels have different
      // current positions.
      onglets->SetObjetAffichageCourant(onglets->GetItemFromIndex(0));
    }
    B->Onglets()->SetObjetAffichageCourant(B->Onglets()->GetItemFromID("Y"));
    Groupes.SetObjetAffichageCourant(B);
    for (TGroupeDeTravail* g : {A, B}) {
      // Handlers are attached once the current displays are set, so that building the tree leaves
      // Activations empty.
      Suivre(g);
      for (TObjetAffichage* o : g->SousCollection()->Elements()) Suivre(o);
    }
  }
  // Logs each activation as an address, with "!" when the display is the target. "A" then "A.X!"
  // reads: A activated on the way, A.X as the one asked for.
  void Suivre(TObjetAffichage* AObjet) {
    AObjet->OnActivation = [this](TObjetAffichage* o, bool, bool ACible) {
      Activations << o->Adresse() + (ACible ? QStringLiteral("!") : QString());
    };
  }
};

TEST_F(QzControleCollectionAffichage, AfficherAdresseDuCourantSansForcerNeFaitRien) {
  ArbreAdresses arbre;
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  EXPECT_EQ(controle.AfficherAdresse(QStringLiteral("b"), false), nullptr);
  // B's current tab is Y, yet nothing happens: without forcing, a first level that is already
  // current ends the walk before X is looked at.
  EXPECT_EQ(controle.AfficherAdresse(QStringLiteral("B.X"), false), nullptr);
  // An empty address gives null even when forced.
  EXPECT_EQ(controle.AfficherAdresse(QString(), true), nullptr);
  EXPECT_TRUE(arbre.Activations.isEmpty());
  // Forcing makes the current display count as a result again.
  EXPECT_EQ(controle.AfficherAdresseObjet(QStringLiteral("B"), true), arbre.B);
}

TEST_F(QzControleCollectionAffichage, UnIdentifiantProfondInconnuActiveLeCourantDeCeNiveau) {
  ArbreAdresses arbre;
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  TGraphicTab* onglet = controle.AfficherAdresse(QStringLiteral("A.INCONNU"), false);
  ASSERT_NE(onglet, nullptr);
  EXPECT_EQ(onglet->ObjetAffichage(), arbre.A);
  // A is activated as the ancestor, then X, its current tab, stands in as the target for the
  // unknown identifier.
  EXPECT_EQ(arbre.Activations, (QStringList{"A", "A.X!"}));
  EXPECT_EQ(arbre.Groupes.ObjetAffichageCourant(), arbre.A);

  // Deeper than the tree: the first-level display itself.
  arbre.Activations.clear();
  ASSERT_NE(controle.AfficherAdresse(QStringLiteral("B.Y.Z"), false), nullptr);
  // Three parts for a tree of two levels: B is the target, and its current tab Y follows without
  // the mark.
  EXPECT_EQ(arbre.Activations, (QStringList{"B!", "B.Y"}));
}

TEST_F(QzControleCollectionAffichage, UnSurvolDePlusDe1s5OuvreLeMenuDesSousAffichages) {
  ArbreAdresses arbre;
  // Left without caption to check the replacement text of the menu, further down.
  arbre.B->Onglets()->GetItemFromID("Y")->Libelle.clear();
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  controle.show();
  TGraphicTab* onglet = controle.OngletDe(arbre.A);
  Survoler(onglet);
  TUTabTimer* minuterie = TUTabTimer::Instance(false);
  ASSERT_NE(minuterie, nullptr);
  EXPECT_EQ(minuterie->Onglet(), onglet);
  // The limit is strict: a tick at exactly 1500 ms opens nothing, and one at 1501 does.
  FMaintenant += 1500;
  minuterie->SurvolTimer();
  EXPECT_EQ(MenuOuvert(), nullptr);
  FMaintenant += 1;
  minuterie->SurvolTimer();
  QMenu* menu = MenuOuvert();
  ASSERT_NE(menu, nullptr);
  // The menu hangs from the tab's bottom left corner.
  EXPECT_EQ(menu->pos(), onglet->mapToGlobal(QPoint(0, onglet->height())));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Onglet"));

  // The cursor on the tab keeps the menu; elsewhere, the menu closes and the hover ends.
  minuterie->SurvolTimer();
  EXPECT_EQ(MenuOuvert(), menu);
  FCurseur = QPoint(3000, 3000);
  minuterie->SurvolTimer();
  EXPECT_EQ(MenuOuvert(), nullptr);
  EXPECT_EQ(minuterie->Onglet(), nullptr);
  // The closed menu is really disposed of before the next hover, so that the second menu starts
  // from a clean state.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // An item without caption names its identifier.
  Survoler(controle.OngletDe(arbre.B));
  FMaintenant += 2000;
  minuterie->SurvolTimer();
  ASSERT_NE(MenuOuvert(), nullptr);
  EXPECT_EQ(MenuOuvert()->actions()[1]->text(), QStringLiteral("Y Oubli de la description !"));

  // Choosing an item activates it with its ancestors.
  arbre.Activations.clear();
  MenuOuvert()->actions()[0]->trigger();
  // B is activated first, then X as the target, as for an address.
  EXPECT_EQ(arbre.Activations, (QStringList{"B", "B.X!"}));
}

TEST_F(QzControleCollectionAffichage, UnOngletGlypheNOuvreJamaisDeMenu) {
  ArbreAdresses arbre;
  // Set before the strip receives the collection, so that the tab is built with its glyph. Such a
  // tab is square.
  arbre.A->Glyphe =
      TypeInfoChar::CreateBasic(0xE001, clBlack, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  controle.show();
  TGraphicTab* onglet = controle.OngletDe(arbre.A);
  EXPECT_EQ(onglet->width(), onglet->height());
  Survoler(onglet);
  FMaintenant += 5000;
  TUTabTimer::Instance(false)->SurvolTimer();
  EXPECT_EQ(MenuOuvert(), nullptr);
  // Hovering a glyph tab leaves the timer stopped, and the context menu request below answers
  // false as well.
  EXPECT_FALSE(TUTabTimer::Instance(false)->Actif());
  EXPECT_FALSE(onglet->OuvrirMenuContextuel(QPoint(2, 2)));
}

TEST_F(QzControleCollectionAffichage, LaMinuterieOublieUnOngletLibere) {
  ArbreAdresses arbre;
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  controle.show();
  Survoler(controle.OngletDe(arbre.A));
  // Without its access right the display loses its tab at the refresh, and the deferred deletion
  // then frees it while it is the hovered one.
  arbre.A->DroitAcces = false;
  controle.Actualiser(false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TUTabTimer* minuterie = TUTabTimer::Instance(false);
  EXPECT_EQ(minuterie->Onglet(), nullptr);
  FMaintenant += 5000;
  // A tick well past the limit must find no tab: a pointer kept to the freed one would be used
  // here.
  minuterie->SurvolTimer();
  EXPECT_EQ(MenuOuvert(), nullptr);
}

TEST_F(QzControleCollectionAffichage, LaCocheDuModeParametrageBasculeEnfantsEtParent) {
  ArbreAdresses arbre;
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  QList<TypeTreeMode> notes;
  controle.OnNotifyTreeSettings = [&](TQzControleCollectionAffichage*, TypeTreeMode AMode) { notes << AMode; };
  controle.SetModeParametrage(TypeTreeMode::tmChangeSettings);
  EXPECT_EQ(notes, QList<TypeTreeMode>{TypeTreeMode::tmChangeSettings});
  // The strip was 30 pixels high and doubles while customising.
  EXPECT_EQ(controle.height(), 60);
  // The mode set on the strip reaches the tabs inside the groups, not just the groups it shows.
  EXPECT_EQ(arbre.A->Onglets()->GetItemFromIndex(0)->ModeParametrage(), TypeTreeMode::tmChangeSettings);
  TGraphicTab* onglet = controle.OngletDe(arbre.A);
  ASSERT_TRUE(onglet->AvecCoche());
  onglet->BasculerCoche();
  EXPECT_FALSE(arbre.A->Checked);
  // Unchecking a group unchecks all its tabs.
  for (TObjetAffichage* o : arbre.A->SousCollection()->Elements()) EXPECT_FALSE(o->Checked);
  // Shown while customising, gone once the settings apply.
  controle.SetModeParametrage(TypeTreeMode::tmApplySettings);
  EXPECT_EQ(controle.OngletDe(arbre.A), nullptr);
}

TEST_F(QzControleCollectionAffichage, DecocherUnOngletNeDecocheLeGroupeQuAvecSonDernierFrere) {
  ArbreAdresses arbre;
  ControleSansGroupes controle;
  controle.resize(400, 30);
  // The strip shows the tabs of group A. A itself has no tab here, so its state is read from the
  // tree.
  controle.SetCollection(arbre.A->SousCollection());
  controle.SetModeParametrage(TypeTreeMode::tmChangeSettings);
  // The lookup ignores case: "x" finds X.
  TGraphicTab* x = controle.OngletParID("x");
  TGraphicTab* y = controle.OngletParID("Y");
  ASSERT_TRUE(x && y);
  x->BasculerCoche();
  EXPECT_FALSE(x->ObjetAffichage()->Checked);
  EXPECT_TRUE(arbre.A->Checked) << "Y reste coché";
  y->BasculerCoche();
  EXPECT_FALSE(arbre.A->Checked);
  // One checked tab is enough to check the group again, even with Y still unchecked.
  x->BasculerCoche();
  EXPECT_TRUE(arbre.A->Checked);
}

TEST_F(QzControleCollectionAffichage, LeMenuContextuelDUnOngletTexteOuvreSesSousAffichages) {
  ArbreAdresses arbre;
  TQzControleCollectionAffichage controle;
  controle.resize(400, 30);
  controle.SetCollection(&arbre.Groupes);
  controle.show();
  TGraphicTab* onglet = controle.OngletDe(arbre.A);
  QContextMenuEvent dedans(QContextMenuEvent::Mouse, QPoint(3, 3), onglet->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(onglet, &dedans);
  // Accepted, the event does not go on to the tab's parent.
  EXPECT_TRUE(dedans.isAccepted());
  ASSERT_NE(MenuOuvert(), nullptr);
  EXPECT_EQ(MenuOuvert()->actions().size(), 2);
  MenuOuvert()->close();
  // Posted events first, then the deferred deletions: closing the menu only schedules its end. A
  // menu that stayed a child of the tab would add up at each opening.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(onglet->findChildren<QMenu*>().isEmpty()) << "menu libéré après fermeture";
}

}  // namespace
