/*
 * Drives the console's main window, its bar of server tiles and its menus with fake servers that
 * have no connection, by sending mouse, key and context-menu events to the widgets and reading
 * back what they show. The window and bar tests share a fixture whose deferred-treatment queue is
 * registered in the extension dictionary; what the window postpones waits until a test calls
 * Traiter, which separates immediate effects from queued ones. Servers are put in the set with
 * Preparer before the bar or window is built, and with Ajouter or Retirer while it runs. Tests
 * that change process-wide state, such as published options, the pointer position, the lock folder
 * or the current editor, put it back.
 */
#include "Application/ImplInformationApplication.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/ServicesApplication.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Onglets/GroupesOngletsAffichages.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/EcransBureau.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "Console/ActionsAssistance/BoutonAssistance.h"
#include "Console/ControleServeurAdministrable.h"
#include "Console/Pages/BandeauListeServeursADistance.h"
#include "Console/Pages/EntiteListeServeursADistance.h"
#include "Console/Pages/FrameASListeServeursADistance.h"
#include "Plateforme/VerrouFichier.h"
#include "ServeursAdministres/ListeServeursAdministresADistance.h"
#include "Console/FormePrincipaleAdminServeur.h"
#include "Console/Menus/GestionStructureMenu.h"
#include "Console/Menus/MenuTalmeo.h"
#include "Console/ActionsAssistance/UtilAffichageListeActions.h"
#include "Dessin/QzHTMLViewer.h"
#include "ServeursAdministres/Sessions/Fiche_SaisieConnexionClient.h"
#include "Dialogues/FermetureFenetres.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/DictionnaireExtensions.h"
#include "Texte/Options/OptionsAdminServeur.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "ServeursAdministres/ServeursAffichesModele.h"
#include "ServeursEssai.h"

#include <gtest/gtest.h>

#include <functional>

#include <QScopeGuard>
#include <QApplication>
#include <QLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QFileInfo>
#include <QFile>
#include <QDir>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>

namespace essai_fenetre {

// ---- Fakes ------------------------------------------------------------------------------------------------------

IPtr<IInformationApplication> InformationEssai() {
  // A new object is made at each call, so fake servers built with it do not share their
  // application information.
  return IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, sedAucune));
}

// A server whose answers come from public fields that the test sets. Writing a field directly
// tells nobody and is seen at the next reading, while ChangerEtat also notifies the subscribers;
// tests use the one or the other depending on whether the window must react by itself.
class TServeurFactice : public TGestionServeurAdministre {
 public:
  // The name also serves as unique identifier, so a test can look a server up by the name it gave,
  // as DemanderSelectionServeur and InfoBulleErreurConnexion do. Two servers prepared with one
  // name would share an identifier; the tests on equal names use TServeurSignaleFactice instead.
  TServeurFactice(const QString& ANom, bool ALocal)
      : TGestionServeurAdministre(nullptr, nullptr, InformationEssai(), false, QStringLiteral("IconeServeur"),
                                  QStringLiteral("IconeServeur64"), GAT_ServeurDonnees) {
    MettreAJourLibelles(ANom, QString());
    SetIdentifiantUnique(ANom);
    FEstLocal = ALocal;
  }
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(); }
  uint8_t GetGenre() override { return EstLocal() ? geServeurLocal : geServeurDistant; }
  bool EstAccessible() override { return Accessible; }
  // Counts the login request and answers false without touching the lock. A test that needs an
  // unlocked server has to call SetVerrouille(false) itself.
  bool Deverrouiller() override {
    ++Deverrouillages;
    return false;
  }
  void GetEtatBase(bool& A1, bool& A2, bool& A3) override { A1 = A2 = A3 = false; }
  // The kind of problem follows Accessible alone, in step with EstAccessible, so the window cannot
  // be told two different things about one server.
  uint8_t GetGenreProbleme() override { return Accessible ? gpAucun : gpInaccessible; }
  uint8_t GetEtatProduit() override { return 0; }
  void MettreAJourActionProduit() override {}
  void ExecuterActionProduit() override {}
  QString GetTexteProbleme() override { return {}; }
  QString GetTexteProblemeLocal() override { return {}; }
  // The values are positional: reachability comes first and the Windows service state second.
  // Swapping them would make an unreachable server look reachable to whoever reads the structure.
  TypeEtatServeur GetEtat() override { return {static_cast<uint8_t>(Accessible), ServiceWindows, 0, 0, 0, 0, 0}; }
  void GetLibelleEtat(QString& AImage, QString& ALibelle) override {
    AImage.clear();
    ALibelle = Etat;
  }
  // Both fields are stored before the notification, because the subscribers read the server back
  // through EstAccessible and GetLibelleEtat while they are being told.
  void ChangerEtat(const QString& AEtat, bool AAccessible) {
    Etat = AEtat;
    Accessible = AAccessible;
    NotifierChangementEtat();
  }

  // A fake server starts out of reach, so a window that shows it displays the explanation page and
  // neither padlock nor lock screen until the test changes this.
  bool Accessible = false;
  // Number of login requests received; a test may set it back to zero to start counting from a
  // known moment.
  int Deverrouillages = 0;
  // Handed out as the second value of GetEtat. The tile menu test sets it to 2 for a running
  // service, which must block the removal of a local server.
  uint8_t ServiceWindows = 0;
  QString Etat = QStringLiteral("Eteint");
};

using TServeursEssaiFenetre = TServeursEssai<TServeurFactice>;

// Set of fake servers that can also hold an entity apart from the servers, like the list of remote
// servers. The entity belongs to the set through FEntite.
class TServeursFactices : public TServeursEssaiFenetre {
  ORQ_CLASSE(TServeursFactices, TServeursEssaiFenetre)

 public:
  // The servers go while this class is still whole, so a call to EntiteAPart made during their
  // removal still lands here. FEntite is destroyed after this body, and the base class last.
  ~TServeursFactices() override { FServeurs.clear(); }
  // Lends the pointer and keeps ownership; null when the test gave no entity. The tests fill
  // FEntite before they build the bar or the window.
  TEntiteAdministrable* EntiteAPart() override { return FEntite.get(); }
  std::unique_ptr<TEntiteAdministrable> FEntite;
};

// Hidden items are listed too and a separator reads as "-", so one string list checks content,
// order and separators together. LibellesVisibles is the variant for what the user sees.
QStringList Libelles(const QList<QAction*>& AItems) {
  QStringList libelles;
  for (QAction* item : AItems) libelles << (EstSeparateur(item) ? QStringLiteral("-") : item->text());
  return libelles;
}

// Same notation as Libelles, limited to items whose own visibility flag is set. That flag can be
// read without the menu being open.
QStringList LibellesVisibles(const QList<QAction*>& AItems) {
  QStringList libelles;
  for (QAction* item : AItems)
    if (item->isVisible()) libelles << (EstSeparateur(item) ? QStringLiteral("-") : item->text());
  return libelles;
}

// Common ground of the window and bar tests. The objects local to a test body are destroyed before
// TearDown, so a window created there still finds the queue and the dictionary while it closes.
class Fenetre : public ::testing::Test {
 protected:
  // The queue is registered under its interface identifier, so that code which asks the dictionary
  // for it, such as TServeurSignaleFactice, gets the same object as the one that the test drives
  // through FGestion.
  void SetUp() override {
    FGestion = CreerInterface<TGestionTraitementDiffere>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       IPtr<IInterface>(FGestion->CommeIInterface()));
  }
  // The queue is stopped first, then the dictionary gives up its extensions, and the application's
  // services end last. Extensions that a test registered and did not withdraw, such as the
  // information sheets, leave with the dictionary here.
  void TearDown() override {
    FGestion->Arreter();
    TSingletonDictionnaireExtensions::Finaliser();
    TServicesApplication::Finaliser();
  }
  IPtr<TGestionTraitementDiffere> FGestion;
  // Created with the fixture, before SetUp runs. As it is declared after FGestion, it is released
  // before it.
  IPtr<TServeursFactices> FServeurs = CreerInterface<TServeursFactices>();
};

// ---- Menus from actions -----------------------------------------------------------------------------------------

struct CasInsertion {
  // Becomes the suffix of the generated test's name, so GoogleTest needs it unique within the
  // suite and made of letters, digits and underscores.
  const char* Nom;
  // Caption, group, with a handler; inserted in this order.
  QList<std::tuple<QString, int32_t, bool>> Items;
  // Expected captions once everything is inserted, with "-" for a separator.
  QStringList Ordre;
};

class InsertionMenu : public ::testing::TestWithParam<CasInsertion> {};

// An item's place is decided by four criteria taken in turn: the group number, then a separator
// ahead of the others, then an item without handler, then the caption. A later criterion counts
// only when the earlier ones are equal, so the result does not depend on the insertion order of
// these cases.
TEST_P(InsertionMenu, LeGroupePuisLeSeparateurPuisLItemSansGestionnairePuisLeLibelle) {
  QMenu menu;
  for (const auto& [caption, groupe, gestionnaire] : GetParam().Items) {
    // An item whose case has no handler receives no action at all; that is how the insertion comes
    // to see it as an item without handler.
    auto* item = new TItemMenu(&menu, caption);
    if (gestionnaire) {
      auto* action = new TActionMenu(&menu, caption);
      action->OnExecute = [](TActionMenu*) {};
      item->SetAction(action);
    }
    InsererItemMenu(&menu, item, groupe);
  }
  EXPECT_EQ(Libelles(menu.actions()), GetParam().Ordre);
}

// The cases isolate one criterion at a time. In "SansGestionnaire", Y is inserted after X in the
// same group 1, yet lands first because it has no handler. In "ApresSansGestionnaire", B stays
// ahead of A although A comes first in the alphabet, which shows that the missing handler outranks
// the caption.
INSTANTIATE_TEST_SUITE_P(
    Cas, InsertionMenu,
    ::testing::Values(CasInsertion{"Groupe", {{"B", 5, true}, {"A", 1, true}, {"C", 9, true}}, {"A", "B", "C"}},
                      CasInsertion{"Separateur", {{"X", 1, true}, {"-", 1, false}}, {"-", "X"}},
                      CasInsertion{"SansGestionnaire", {{"X", 1, true}, {"Y", 1, false}}, {"Y", "X"}},
                      CasInsertion{"Libelles", {{"b", 1, true}, {"a", 1, true}, {"c", 1, true}}, {"a", "b", "c"}},
                      CasInsertion{"ApresSansGestionnaire", {{"B", 1, false}, {"A", 1, true}}, {"B", "A"}},
                      CasInsertion{"SeparateurPuisItem", {{"-", 1, false}, {"A", 1, true}}, {"-", "A"}}),
    [](const auto& parametre) { return std::string(parametre.param.Nom); });

// Menus are merged in numbered rows. A described parent that already exists is found by its
// caption without the "&" mark, so "Fichier" adds to "&Fichier" and makes no second menu. Removing
// a row must take away what that row added and leave the items of the other rows and of the bar
// itself.
TEST(MenusFusionnes, UnParentDecritEstReutiliseEtLaRangeeRetireeExactement) {
  QMenuBar barre;
  auto* fichier = new TItemMenu(&barre, QStringLiteral("&Fichier"));
  fichier->SousMenu();
  InsererItemMenu(&barre, fichier, 1);
  auto* quitter = new TActionMenu(&barre, QStringLiteral("Quitter"));
  quitter->OnExecute = [](TActionMenu*) {};
  auto* itemQuitter = new TItemMenu(&barre);
  itemQuitter->SetAction(quitter);
  // Quitter sits in group 200. The merged command Ouvrir, in group 100, is therefore expected
  // above it whatever the order of insertion.
  InsererItemMenu(fichier->SousMenu(), itemQuitter, 200);

  TMenusFusionnes menus(&barre, QIcon());
  auto* ouvrir = new TActionMenu(&barre, QStringLiteral("Ouvrir"));
  ouvrir->GroupIndex = 100;
  ouvrir->OnExecute = [](TActionMenu*) {};
  auto* cachee = new TActionMenu(&barre, QStringLiteral("Cachée"));
  cachee->OnUpdate = [](TActionMenu* action) { action->setVisible(false); };
  // The lists describe the parents' captions, their separator flags, their groups, the actions and
  // the options of each action. The true flag gives the "-" before "Outils" in the bar, and
  // OFM_Break gives the "-" before "Ouvrir" in the File menu.
  menus.FusionnerMenus(0, {ConstruireInfosMenus({QStringLiteral("Fichier")}, {false}, {1}, {ouvrir},
                                                {{TypeOptionFabricationMenus::OFM_Break}}),
                           ConstruireInfosMenus({QStringLiteral("Outils")}, {true}, {50}, {cachee}, {{}})});
  EXPECT_EQ(Libelles(barre.actions()), (QStringList{"&Fichier", "-", "Outils"}));
  EXPECT_EQ(Libelles(fichier->Enfants()), (QStringList{"-", "Ouvrir", "Quitter"}));
  // A parent whose children are all hidden is hidden.
  EXPECT_FALSE(barre.actions().last()->isVisible());
  // Replacing OnUpdate shows nothing by itself. The update pass that follows runs the new handler,
  // makes the child visible, and the parent then shows itself again.
  cachee->OnUpdate = [](TActionMenu* action) { action->setVisible(true); };
  MettreAJourActionsMenu(&barre);
  EXPECT_TRUE(barre.actions().last()->isVisible());

  auto* autre = new TActionMenu(&barre, QStringLiteral("Autre"));
  autre->OnExecute = [](TActionMenu*) {};
  // Row 1 adds to the same File menu as row 0. Once row 0 is removed, "Ouvrir", its separator,
  // "Outils" and the separator before it are gone, while "Autre" stays although it was added after
  // them and shares their parent.
  menus.FusionnerMenus(1, {ConstruireInfosMenus({QStringLiteral("Fichier")}, {false}, {1}, {autre}, {{}})});
  menus.RetirerMenus(0);
  EXPECT_EQ(Libelles(barre.actions()), (QStringList{"&Fichier"}));
  EXPECT_EQ(Libelles(fichier->Enfants()), (QStringList{"Autre", "Quitter"}));
  EXPECT_TRUE(menus.Items(0).isEmpty());
}

// The icon given to the constructor is the shield put on commands marked OFM_Elevation. An
// administrator's window passes an empty icon, so the same command then shows none; an unmarked
// command has none in either case.
TEST(MenusFusionnes, LeBouclierSeulementHorsAdministrateur) {
  QPixmap image(16, 16);
  image.fill(Qt::blue);
  for (const bool administrateur : {false, true}) {
    QMenuBar barre;
    TMenusFusionnes menus(&barre, administrateur ? QIcon() : QIcon(image));
    auto* action = new TActionMenu(&barre, QStringLiteral("Installer"));
    auto* simple = new TActionMenu(&barre, QStringLiteral("Voir"));
    for (auto* a : {action, simple}) a->OnExecute = [](TActionMenu*) {};
    menus.FusionnerMenus(0, {ConstruireInfosMenus({QStringLiteral("Outils")}, {false}, {5}, {action, simple},
                                                  {{TypeOptionFabricationMenus::OFM_Elevation}, {}})});
    const auto enfants = static_cast<TItemMenu*>(barre.actions().first())->Enfants();
    ASSERT_EQ(enfants.size(), 2);
    // One comparison covers both turns of the loop: the shield must be absent exactly when the
    // user is an administrator.
    EXPECT_EQ(enfants[0]->icon().isNull(), administrateur);
    EXPECT_TRUE(enfants[1]->icon().isNull());
  }
}

// An idle pass runs often, so it must call the update handlers without touching items that do not
// change. The handlers here set an enabled action to enabled again, which Qt does not report as a
// change; a change signal would therefore come from the pass itself.
TEST(MenusFusionnes, LePassageAuReposAppelleChaqueMiseAJourSansRienReconstruire) {
  TBarreMenusModele barre;
  TMenusFusionnes menus(&barre, QIcon());
  int appels = 0;
  QList<TActionMenu*> actions;
  for (int i = 0; i < 6; ++i) {
    auto* action = new TActionMenu(&barre, QStringLiteral("Action %1").arg(i));
    action->OnUpdate = [&appels](TActionMenu* a) {
      ++appels;
      a->setEnabled(true);
    };
    actions << action;
  }
  menus.FusionnerMenus(0, {ConstruireInfosMenus({QStringLiteral("Outils")}, {false}, {5}, actions, {})});
  auto* outils = static_cast<TItemMenu*>(barre.actions().first());
  const auto avant = outils->Enfants();
  int changements = 0;
  for (QAction* item : avant) QObject::connect(item, &QAction::changed, [&changements] { ++changements; });
  // Merging runs the handlers as well, so the count starts again here and measures the next pass
  // alone.
  appels = 0;
  MettreAJourActionsMenu(&barre);
  // A lower bound, because a handler may run more than once in a pass. What matters is that none
  // of the six is skipped.
  EXPECT_GE(appels, 6);
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(outils->Enfants(), avant);
  // An action gone leaves its item inert; one added later is updated.
  delete actions.takeFirst();
  // The deleted action's item stays in the menu and the next pass must get over it. The new action
  // joins the same "Outils" menu through row 1, after the pass has already been prepared for the
  // first row.
  auto* nouvelle = new TActionMenu(&barre, QStringLiteral("Nouvelle"));
  nouvelle->OnUpdate = [](TActionMenu* a) { a->setEnabled(false); };
  menus.FusionnerMenus(1, {ConstruireInfosMenus({QStringLiteral("Outils")}, {false}, {5}, {nouvelle}, {})});
  // Enabled by hand so that the final check means something: only a handler run by the next pass
  // can disable it again. The count expected there is 5, the six first actions less the deleted
  // one, as the new handler does not count itself.
  nouvelle->setEnabled(true);
  appels = 0;
  MettreAJourActionsMenu(&barre);
  EXPECT_GE(appels, 5);
  EXPECT_FALSE(nouvelle->isEnabled());
}

// A parent item hides itself when none of its children is visible. Between passes it looks again only after a
// change: each change below, made after a first pass, is seen by the next one.
struct CasParentRevu {
  const char* Nom;
  // Applies the change under test. The last argument is the flag that the child's OnUpdate copies
  // into its visibility, so a case can act through the action as well as directly on the items.
  std::function<void(TItemMenu* AParent, TItemMenu* AFils, bool& AFilsVisible)> Changer;
  // Visibility expected of the parent after one single pass following the change.
  bool ParentVisible;
  const char* TexteParent;
};

class ParentRevuApresChangement : public ::testing::TestWithParam<CasParentRevu> {};

// Two passes run before the change, so that the second finds nothing new and the parent's state is
// settled. Without them the change could be seen merely because the first look had not taken place
// yet.
TEST_P(ParentRevuApresChangement, LePassageSuivantLeVoit) {
  TBarreMenusModele barre;
  TMenusFusionnes menus(&barre, QIcon());
  bool filsVisible = true;
  auto* action = new TActionMenu(&barre, QStringLiteral("Action"));
  action->OnExecute = [](TActionMenu*) {};
  // The handler reads the local flag by reference: setting filsVisible has no effect until the
  // next pass.
  action->OnUpdate = [&filsVisible](TActionMenu* a) { a->setVisible(filsVisible); };
  menus.FusionnerMenus(0, {ConstruireInfosMenus({QStringLiteral("Outils")}, {false}, {5}, {action}, {})});
  auto* parent = static_cast<TItemMenu*>(barre.actions().first());
  auto* fils = static_cast<TItemMenu*>(parent->Enfants().first());
  MettreAJourActionsMenu(&barre);
  MettreAJourActionsMenu(&barre);
  ASSERT_TRUE(parent->isVisible());

  GetParam().Changer(parent, fils, filsVisible);
  MettreAJourActionsMenu(&barre);
  EXPECT_EQ(parent->isVisible(), GetParam().ParentVisible);
  EXPECT_EQ(parent->text(), QString::fromUtf8(GetParam().TexteParent));
  // A child shown again by its action shows the parent again.
  filsVisible = true;
  MettreAJourActionsMenu(&barre);
  // The return of the parent is checked for one case only, the one whose child was hidden through
  // its own action. The other cases altered the item, its menu or the parent by other means, and
  // nothing is asserted about them here.
  if (std::string(GetParam().Nom) == "FilsCacheParSonAction") {
    EXPECT_TRUE(parent->isVisible());
  }
}

// A child that is hidden, turned into a separator or removed leaves the parent with nothing to
// show, so it hides. The last two cases act on the parent's own action from outside: with a
// visible child the pass shows the parent again, and a text changed to "Autre" goes back to
// "Outils".
INSTANTIATE_TEST_SUITE_P(
    Cas, ParentRevuApresChangement,
    ::testing::Values(
        CasParentRevu{"FilsCacheParSonAction", [](TItemMenu*, TItemMenu*, bool& visible) { visible = false; }, false,
                      "Outils"},
        CasParentRevu{"ItemDuFilsCacheDirectement", [](TItemMenu*, TItemMenu* fils, bool&) { fils->setVisible(false); },
                      false, "Outils"},
        CasParentRevu{"FilsDevenuSeparateur", [](TItemMenu*, TItemMenu* fils, bool&) { fils->setSeparator(true); },
                      false, "Outils"},
        CasParentRevu{"FilsRetire",
                      [](TItemMenu* parent, TItemMenu* fils, bool&) { parent->SousMenu()->removeAction(fils); }, false,
                      "Outils"},
        CasParentRevu{"ParentCacheDeDehors",
                      [](TItemMenu* parent, TItemMenu*, bool&) { parent->Action()->setVisible(false); }, true,
                      "Outils"},
        CasParentRevu{"TexteDuParentChangeDeDehors",
                      [](TItemMenu* parent, TItemMenu*, bool&) { parent->Action()->setText(QStringLiteral("Autre")); },
                      true, "Outils"}),
    [](const auto& parametre) { return std::string(parametre.param.Nom); });

// The menu refreshes its own actions just before it opens, so a state that changed since the last
// idle pass is right when the user sees it.
TEST(MenusFusionnes, UnMenuMetSesActionsAJourAvantDeSOuvrir) {
  TBarreMenusModele barre;
  TMenusFusionnes menus(&barre, QIcon());
  bool active = false;
  auto* action = new TActionMenu(&barre, QStringLiteral("Action"));
  action->OnUpdate = [&active](TActionMenu* a) { a->setEnabled(active); };
  menus.FusionnerMenus(0, {ConstruireInfosMenus({QStringLiteral("Outils")}, {false}, {5}, {action}, {})});
  auto* outils = static_cast<TItemMenu*>(barre.actions().first());
  EXPECT_FALSE(outils->Enfants().first()->isEnabled());
  active = true;
  // Emitting the signal stands for the opening: QMenu sends it before it displays itself. No
  // update pass is called here, so the enabled state can come only from the menu's reaction.
  emit outils->SousMenu()->aboutToShow();
  EXPECT_TRUE(outils->Enfants().first()->isEnabled());
}

// ---- Menu structure -------------------------------------------------------------------------------------------

TEST(StructureMenu, LesSousSecteursSuiventLeurPereDansLOrdreDAjout) {
  TStructureMenu structure;
  structure.AjouterSecteurs(QStringLiteral("A"), {QStringLiteral("B"), QStringLiteral("C")});
  structure.AjouterSecteurs(QStringLiteral("B"), {QStringLiteral("D")});
  // The order is depth first. A holds B and C, and D is added under B later; D still comes right
  // after its parent and before C, giving A, B, D, C.
  EXPECT_EQ(structure.OrdreSecteurs(), (QStringList{"A", "B", "D", "C"}));
}

class StructureMenuConstruite : public ::testing::Test {
 protected:
  // The action belongs to FProprietaire and not to the menu, so emptying a sector or rebuilding
  // the menu does not have to decide on its deletion.
  TActionMenu* Action(const QString& ACaption) {
    auto* action = new TActionMenu(&FProprietaire, ACaption);
    action->OnExecute = [](TActionMenu*) {};
    return action;
  }
  // Declared first and so destroyed last: the structure goes, then the menu, and the actions that
  // both refer to are still there until then.
  QObject FProprietaire;
  TItemMenu FMenu{nullptr, QStringLiteral("Configuration")};
  TStructureMenu FStructure;
};

// The three positions are worked through in one sector. X at the end gives X; Y at the beginning
// gives Y, X; Z "aLaSuite" goes right after Y, the one added just before, which gives Y, Z, X. An
// unknown sector returns -1 and its action W appears nowhere.
TEST_F(StructureMenuConstruite, LesPositionsDansUnSecteur) {
  FStructure.AjouterSecteurs(QStringLiteral("Racine"), {QStringLiteral("S")});
  FStructure.AjouterActionMenu(QStringLiteral("S"), Action("X"), TypePositionDansSecteur::aLaFin);
  FStructure.AjouterActionMenu(QStringLiteral("S"), Action("Y"), TypePositionDansSecteur::auDebut);
  FStructure.AjouterActionMenu(QStringLiteral("S"), Action("Z"), TypePositionDansSecteur::aLaSuite);
  EXPECT_EQ(FStructure.AjouterActionMenu(QStringLiteral("Inconnu"), Action("W"), TypePositionDansSecteur::aLaFin), -1);
  FStructure.MettreAJourMenu(&FMenu, QString());
  EXPECT_EQ(Libelles(FMenu.Enfants()), (QStringList{"Y", "Z", "X"}));
}

// A separator stands between two sectors that have content, and can be switched off for one
// sector. Rebuilding the menu must reuse the items that did not change, so that whatever holds a
// pointer to them stays valid.
TEST_F(StructureMenuConstruite, UnSeparateurEntreDeuxSecteursNommesEtLesItemsGardes) {
  FStructure.AjouterSecteurs(QStringLiteral("Racine"), {QStringLiteral("S1"), QStringLiteral("S2")});
  FStructure.AjouterActionMenu(QStringLiteral("S1"), Action("A"), TypePositionDansSecteur::aLaFin);
  FStructure.AjouterActionMenu(QStringLiteral("S1"), Action("B"), TypePositionDansSecteur::aLaFin);
  FStructure.AjouterActionMenu(QStringLiteral("S2"), Action("C"), TypePositionDansSecteur::aLaFin);
  FStructure.MettreAJourMenu(&FMenu, QString());
  EXPECT_EQ(Libelles(FMenu.Enfants()), (QStringList{"A", "B", "-", "C"}));
  // Kept to compare objects and not captions: after the rebuild, the item of C must be this very
  // one.
  const auto items = FMenu.Enfants();

  // An unwanted separator goes.
  FStructure.SetSeparateur(QStringLiteral("S2"), false);
  FStructure.MettreAJourMenu(&FMenu, QString());
  EXPECT_EQ(Libelles(FMenu.Enfants()), (QStringList{"A", "B", "C"}));

  // Emptying a sector takes exactly its items; the others are the same objects.
  FStructure.SetSeparateur(QStringLiteral("S2"), true);
  // A and B go with the content of S1, and N takes their place in the same sector. S2 is not
  // touched, so its separator and C are expected unchanged after N.
  FStructure.ViderContenu(QStringLiteral("S1"));
  FStructure.AjouterActionMenu(QStringLiteral("S1"), Action("N"), TypePositionDansSecteur::aLaFin);
  FStructure.MettreAJourMenu(&FMenu, QString());
  EXPECT_EQ(Libelles(FMenu.Enfants()), (QStringList{"N", "-", "C"}));
  EXPECT_EQ(FMenu.Enfants().last(), items.last());

  // The separators around nothing visible are hidden by the menu's own action.
  FMenu.Enfants().last()->setVisible(false);
  // With C hidden, the separator has nothing visible after it. The menu's own update hides it and
  // N alone remains in view.
  FMenu.MettreAJourAction();
  EXPECT_EQ(LibellesVisibles(FMenu.Enfants()), (QStringList{"N"}));
}

// ---- Menus of an action list ------------------------------------------------------------------------------------

TEST(ListeActions, LesCategoriesDonnentLesSousMenusEtLeursImages) {
  QPixmap rouge(8, 8);
  rouge.fill(Qt::red);
  QPixmap vert(8, 8);
  vert.fill(Qt::green);
  TListeActions liste;
  // Image 4 alone is green, so a wrong number shows up as red. The menu already owns one image;
  // with the list's appended after it, number 4 of the list has to be read as 5.
  for (int i = 0; i < 5; ++i) liste.Images << QIcon(i == 4 ? vert : rouge);
  auto* profonde = liste.Ajouter(QStringLiteral("Profonde"), QStringLiteral("x/Titre<4>/Sous"));
  profonde->OnExecute = [](TActionMenu*) {};
  auto* directe = liste.Ajouter(QStringLiteral("Directe"), QStringLiteral("Divers"));
  directe->OnExecute = [](TActionMenu*) {};
  auto* cachee = liste.Ajouter(QStringLiteral("Cachée"), QStringLiteral("x/Cache"));
  bool visible = false;
  cachee->OnUpdate = [&visible](TActionMenu* action) { action->setVisible(visible); };

  QMenu menu;
  // The menu already has images: the list's are appended, their numbers mapped.
  menu.setProperty("ImagesMenu", QVariant::fromValue(QList<QIcon>{QIcon(rouge)}));
  menu.addAction(QStringLiteral("Existant"));
  // The result counts the entries added to the menu itself: the separator, Titre, Directe and
  // Cache make 4. What lies inside the submenus is not counted.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(&liste, &menu, true), 4);
  EXPECT_EQ(Libelles(menu.actions()), (QStringList{"Existant", "-", "Titre", "Directe", "Cache"}));
  QAction* titre = menu.actions()[2];
  ASSERT_NE(titre->menu(), nullptr);
  // Reads a pixel in the middle of the 8 by 8 image, which is enough to tell the green image from
  // the red ones.
  EXPECT_EQ(titre->icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::green));
  ASSERT_EQ(titre->menu()->actions().size(), 1);
  QAction* sous = titre->menu()->actions().first();
  EXPECT_EQ(sous->text(), QStringLiteral("Sous"));
  EXPECT_EQ(Libelles(sous->menu()->actions()), (QStringList{"Profonde"}));
  // A category whose actions are all hidden is hidden, after the build and after each update.
  QAction* cache = menu.actions().last();
  EXPECT_FALSE(cache->isVisible());
  visible = true;
  MettreAJourActionsMenu(&menu);
  EXPECT_TRUE(cache->isVisible());
  visible = false;
  MettreAJourActionsMenu(&menu);
  EXPECT_FALSE(cache->isVisible());
}

// The separator divides what the menu already had from what is added, so an empty menu gets none
// and the count is 1. An empty list adds nothing and returns 0, even though the menu is no longer
// empty by then.
TEST(ListeActions, UnParentVideNeRecoitPasDeSeparateur) {
  TListeActions liste;
  liste.Ajouter(QStringLiteral("Seule"));
  QMenu menu;
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(&liste, &menu, true), 1);
  EXPECT_EQ(Libelles(menu.actions()), (QStringList{"Seule"}));
  TListeActions vide;
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(&vide, &menu, true), 0);
}

// ---- The server bar ---------------------------------------------------------------------------------------------

class BarreServeurs : public Fenetre {
 protected:
  // Servers are prepared before this call so that they have their tiles from the start. The width
  // of 105 is the one by which the window grows when it shows the bar, and 30 is the height of the
  // tool strip, at which the entity held apart is placed. AOcculter hides the command that renames
  // a server.
  void Initialiser(int32_t AHauteur, bool AOcculter = false) {
    FBarre.resize(105, AHauteur);
    FBarre.show();
    FBarre.Initialiser(TJeuxCouleurs(), clWhite, IPtr<IGestionServeursAdministres>(FServeurs), FGestion, AOcculter, 30);
  }
  QStringList Noms() {
    QStringList noms;
    for (auto* tuile : FBarre.TuilesTriees()) noms << tuile->Libelle();
    return noms;
  }
  // As a member of the derived fixture, the bar outlives TearDown and is destroyed before the set
  // of servers and the queue that it was given.
  TBarreServeursAdministrables FBarre{nullptr};
};

// Names that differ only by case are equal to the sort and keep the order in which they were
// added. Alpha was added before alpha, and beta before Beta, hence the mixed order expected.
TEST_F(BarreServeurs, LesTuilesSeTrientSansEgardALaCasseEtDeFaconStable) {
  for (const char* nom : {"beta", "Alpha", "gamma", "alpha", "Beta"}) FServeurs->Preparer(QString::fromLatin1(nom));
  Initialiser(600);
  EXPECT_EQ(Noms(), (QStringList{"Alpha", "alpha", "beta", "Beta", "gamma"}));
  // The first in name order is selected when none was.
  EXPECT_EQ(FBarre.TuileSelectionnee(), FBarre.TuilesTriees().first());
}

TEST_F(BarreServeurs, PlacementSousLEntiteOuAuCinquiemeEtSelectionVisible) {
  FServeurs->Preparer(QStringLiteral("S1"));
  FServeurs->Preparer(QStringLiteral("S2"));
  Initialiser(500);
  auto tuiles = FBarre.TuilesTriees();
  // Without an entity held apart, the first tile starts at a fifth of the bar's height: 500 / 5 =
  // 100.
  EXPECT_EQ(tuiles[0]->y(), 100);
  // For a QRect, bottom() is the last row inside the rectangle, so + 1 gives the first free row
  // and + 5 the gap between two tiles.
  EXPECT_EQ(tuiles[1]->y(), tuiles[0]->geometry().bottom() + 1 + 5);
  EXPECT_FALSE(FBarre.FlecheHaut()->isVisibleTo(&FBarre));
  // Selected: black bold; the others white regular.
  auto* selectionnee = FBarre.TuileSelectionnee();
  ASSERT_EQ(selectionnee, tuiles[0]);
  // Takes the second label of the tile, the one that carries the name. It depends on the order in
  // which the tile creates its labels.
  const auto libelle = [](QWidget* tuile) { return tuile->findChildren<QLabel*>()[1]; };
  EXPECT_TRUE(libelle(tuiles[0])->font().bold());
  EXPECT_EQ(libelle(tuiles[0])->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_FALSE(libelle(tuiles[1])->font().bold());
  EXPECT_EQ(libelle(tuiles[1])->palette().color(QPalette::WindowText), QColor(Qt::white));
  // Hovered, a tile not selected takes the selected text look, and gives it back when left.
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // The enter event is sent straight to the tile, so the test does not depend on where the real
  // pointer is. Hovering changes the look only; the selection must stay where it was.
  QApplication::sendEvent(tuiles[1], &entree);
  EXPECT_TRUE(libelle(tuiles[1])->font().bold());
  EXPECT_FALSE(tuiles[1]->Selectionne());
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(tuiles[1], &sortie);
  EXPECT_FALSE(libelle(tuiles[1])->font().bold());

  // A new server's tile is selected and made the active entity.
  QList<TEntiteAdministrable*> actives;
  // Subscriber that notes the new active entity at each change, in order. The list expected after
  // the addition holds one element, so adding a server must announce a single change.
  struct TEspion : TObjetInterfacable, IAbonneGestionServeursAdministres {
    ORQ_INTERFACES(TEspion, TObjetInterfacable, IAbonneGestionServeursAdministres)
   public:
    explicit TEspion(QList<TEntiteAdministrable*>& A) : TObjetInterfacable(TLiberation::AuDernierRelease), F(A) {}
    void SurAjoutServeur(TGestionServeurAdministre*) override {}
    void SurSuppressionServeur(TGestionServeurAdministre*) override {}
    void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* ANouvelle, bool) override {
      F << ANouvelle;
    }
    QList<TEntiteAdministrable*>& F;
  };
  FServeurs->Abonner(IPtr<IAbonneGestionServeursAdministres>(CreerInterface<TEspion>(actives)));
  auto* nouveau = FServeurs->Ajouter(QStringLiteral("S0"));
  EXPECT_EQ(FBarre.TuileSelectionnee()->Entite(), nouveau);
  EXPECT_EQ(actives, (QList<TEntiteAdministrable*>{nouveau}));
  // A click on another tile makes it the active one.
  QTest::mouseClick(FBarre.Tuile(tuiles[1]->Serveur()), Qt::LeftButton);
  EXPECT_EQ(actives.last(), tuiles[1]->Serveur());
}

// The entity held apart goes to the top, level with the tool strip, and is selected as there is no
// server. The first server's tile then follows it by the usual gap of 5 pixels, instead of
// starting at a fifth of the height.
TEST_F(BarreServeurs, LEntiteEnHautALaHauteurDeLaBarreDOutils) {
  FServeurs->FEntite = CreerUnique<TServeurFactice>(QStringLiteral("Liste"), false);
  Initialiser(500);
  ASSERT_NE(FBarre.TuileEntite(), nullptr);
  EXPECT_EQ(FBarre.TuileEntite()->y(), 30);
  EXPECT_TRUE(FBarre.TuileEntite()->Selectionne());
  FServeurs->Ajouter(QStringLiteral("S1"));
  EXPECT_EQ(FBarre.TuilesTriees()[0]->y(), FBarre.TuileEntite()->geometry().bottom() + 1 + 5);
}

TEST_F(BarreServeurs, LesFlechesSeulementEnDebordementEtLaSelectionCacheeResteSelectionnee) {
  // The numbers are padded to two digits, S00 to S11, so that the order of names is also the order
  // of creation.
  for (int i = 0; i < 12; ++i) FServeurs->Preparer(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
  Initialiser(300);
  EXPECT_TRUE(FBarre.FlecheHaut()->isVisibleTo(&FBarre));
  EXPECT_TRUE(FBarre.FlecheBas()->isVisibleTo(&FBarre));
  EXPECT_FALSE(FBarre.FlecheHaut()->isEnabled());
  EXPECT_TRUE(FBarre.FlecheBas()->isEnabled());
  auto* premiere = FBarre.TuilesTriees().first();
  ASSERT_TRUE(premiere->Selectionne());
  QTest::mouseClick(FBarre.FlecheBas(), Qt::LeftButton);
  // The offset counts tiles and not pixels: one click moves the list by one tile, which takes the
  // first one out of view and makes the upward arrow usable.
  EXPECT_EQ(FBarre.Decalage(), 1);
  EXPECT_TRUE(FBarre.FlecheHaut()->isEnabled());
  EXPECT_FALSE(premiere->isVisibleTo(&FBarre));
  // Scrolled out of view, the selected tile keeps the selection.
  EXPECT_TRUE(premiere->Selectionne());
  EXPECT_EQ(FBarre.TuileSelectionnee(), premiere);
  // Tall enough: no arrows, no offset.
  FBarre.resize(105, 2000);
  EXPECT_FALSE(FBarre.FlecheHaut()->isVisibleTo(&FBarre));
  EXPECT_EQ(FBarre.Decalage(), 0);
}

// A tile lit under the pointer, its menu opened by a right click, then closed with the pointer elsewhere: the tile
// is at rest again, not left lit.
TEST_F(BarreServeurs, UneTuileNeResteEclaireeApresSonMenuQuandLePointeurEstParti) {
  FServeurs->Preparer(QStringLiteral("S1"));
  FServeurs->Preparer(QStringLiteral("S2"));
  Initialiser(500);
  // The last tile is used because the first one is selected, and a selected tile has a bold name
  // even when the pointer is not on it.
  auto* tuile = FBarre.TuilesTriees().last();
  ASSERT_FALSE(tuile->Selectionne());
  // The name's label: bold while lit.
  const auto enGras = [tuile] {
    // Gives false when no label carries the tile's name, so the check made after the enter event
    // also proves that the right label was found.
    for (const TQzLabel* libelle : tuile->findChildren<TQzLabel*>())
      if (libelle->text() == tuile->Libelle()) return libelle->font().bold();
    return false;
  };
  const QPoint centre = tuile->rect().center();
  // The position is imposed on the program and not on the real pointer. The guard on the next line
  // restores it when the test leaves, even through a failed ASSERT, which returns at once.
  DefinirPositionCurseur(tuile->mapToGlobal(centre));
  const auto remettre = qScopeGuard([] { ReinitialiserPositionCurseur(); });
  QEnterEvent entree(centre, centre, tuile->mapToGlobal(QPointF(centre)));
  QApplication::sendEvent(tuile, &entree);
  ASSERT_TRUE(enGras());
  // The menu runs its own loop: the pointer goes away, then the menu closes.
  bool menuVu = false;
  // Queued before the right click because the menu holds the call that opens it until it closes.
  // The timer fires inside the menu's own loop, the only moment when the menu can be seen open.
  QTimer::singleShot(0, tuile, [&] {
    menuVu = tuile->Menu()->isVisible();
    // The bar is 105 pixels wide, so 400 pixels to the right is outside the tile and outside the
    // bar.
    DefinirPositionCurseur(tuile->mapToGlobal(centre) + QPoint(400, 0));
    tuile->Menu()->hide();
  });
  QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, centre, tuile->mapToGlobal(centre));
  QApplication::sendEvent(tuile, &clicDroit);
  // Runs what may have been posted while the menu closed, before the look of the tile is read.
  QApplication::processEvents();
  EXPECT_TRUE(menuVu);
  EXPECT_FALSE(enGras());
}

TEST_F(BarreServeurs, LesActionsDuMenuDeLaTuileSuiventLeServeur) {
  auto* local = FServeurs->Preparer(QStringLiteral("Local"), true);
  auto* distant = FServeurs->Preparer(QStringLiteral("Distant"), false);
  Initialiser(500);
  auto* tuileLocale = FBarre.Tuile(local);
  // The menu is built without being opened, so its entries and actions can be read without a loop
  // to close it.
  tuileLocale->ConstruireMenu();
  EXPECT_EQ(Libelles(tuileLocale->Menu()->actions()), (QStringList{"Modifier les libellés ...", "Supprimer"}));
  auto* modifier = tuileLocale->ActionModifierLibelles();
  auto* supprimer = tuileLocale->ActionSupprimer();
  // Renaming needs a reachable server, whereas removal depends on the service state. The local
  // server is first out of reach with its service at 0, so it may be removed but not renamed; once
  // reachable and running, the two answers are reversed.
  EXPECT_FALSE(modifier->isEnabled());  // not reachable
  EXPECT_TRUE(supprimer->isEnabled());
  local->ChangerEtat(QStringLiteral("En service"), true);
  local->ServiceWindows = 2;
  // No idle pass runs in this test, so each action is brought up to date by hand after the
  // server's fields have changed.
  modifier->Update();
  supprimer->Update();
  EXPECT_TRUE(modifier->isEnabled());
  EXPECT_FALSE(supprimer->isEnabled());  // a running local server stays
  // Whether there is a shield depends on the rights of the account that runs the tests. The
  // comparison asks that the command follow the bar in both situations.
  EXPECT_EQ(supprimer->icon().isNull(), FBarre.Bouclier().isNull());
  EXPECT_EQ(tuileLocale->LibelleEtat(), QStringLiteral("En service"));
  auto* actionDistante = FBarre.Tuile(distant)->ActionSupprimer();
  actionDistante->Update();
  EXPECT_TRUE(actionDistante->isEnabled());
  // The removal waits in the main-loop queue.
  actionDistante->Execute();
  EXPECT_TRUE(FGestion->ContientTraitements());
}

TEST_F(BarreServeurs, ModifierLesLibellesCacheSelonLaPersonnalisation) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S"));
  Initialiser(500, true);
  auto* modifier = FBarre.Tuile(serveur)->ActionModifierLibelles();
  modifier->Update();
  EXPECT_FALSE(modifier->isVisible());
}

// ---- The main window --------------------------------------------------------------------------------------------

// A banner with one menu.
class TInstanciateurBandeauEssai : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
  ORQ_INTERFACES(TInstanciateurBandeauEssai, TObjetInterfacable, IInstanciateurFrameAdminServeur)

 public:
  TInstanciateurBandeauEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The frame belongs to the owner and the action to the frame, so deleting the banner also
  // deletes its command. The description goes into the window's list with group 20, which places
  // "Serveur" between Configuration, in group 10, and MenuTalmeo, in group 240.
  QWidget* CreerFrameBandeau(QWidget* AOwner, QMenuBar*, TEntiteAdministrable*, TColor,
                             QList<TypeInfosMenus>& AMenus, TGestionMenuConfiguration*, const QString&) override {
    auto* frame = new QWidget(AOwner);
    auto* action = new TActionMenu(frame, QStringLiteral("Démarrer"));
    action->OnExecute = [](TActionMenu*) {};
    AMenus << ConstruireInfosMenus({QStringLiteral("Serveur")}, {false}, {20}, {action}, {{}});
    return frame;
  }
};

// A window whose servers give that banner.
class TFormeAvecBandeau : public TFormePrincipaleAdminServeur {
 public:
  // The personalisation is applied in the constructor, so the banner is in place before the test
  // shows the window or adds a server.
  TFormeAvecBandeau(const IPtr<IGestionServeursAdministres>& AServeurs, const QString& ATitre)
      : TFormePrincipaleAdminServeur(AServeurs, ATitre) {
    TypePersonnalisationFormePrincipale personnalisation;
    personnalisation.InstanciateurServeurs =
        IPtr<IInstanciateurFrameAdminServeur>(CreerInterface<TInstanciateurBandeauEssai>());
    Personnaliser(personnalisation);
  }
};

// One local server alone needs no bar. The second one brings it in, and the window grows by the
// bar's 105 pixels, to 1129, so that the page area keeps its width. The server just added also
// becomes the active one.
TEST_F(Fenetre, TailleDeConceptionEtBarreSelonLeNombreDeServeurs) {
  FServeurs->Preparer(QStringLiteral("Local"), true);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  EXPECT_EQ(forme.size(), QSize(1024, 650));
  EXPECT_EQ(forme.minimumSize(), QSize(1024, 650));
  forme.show();
  EXPECT_TRUE(forme.PanelListeServeurs()->isHidden());
  FServeurs->Ajouter(QStringLiteral("Second"));
  EXPECT_FALSE(forme.PanelListeServeurs()->isHidden());
  EXPECT_EQ(forme.width(), 1024 + 105);
  EXPECT_EQ(forme.EntiteActive()->Nom(), QStringLiteral("Second"));
}

TEST_F(Fenetre, LOptionInterneForceLaBarre) {
  FServeurs->Preparer(QStringLiteral("Local"), true);
  TypeOptionsAdminServeur options;
  options.ForcerVisibiliteBarre = true;
  // Published before the window is built and withdrawn once it is shown, so that the next tests do
  // not see it. With a single local server the bar would otherwise stay hidden.
  PublicationOptionsAdminServeur().Publier(options);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  PublicationOptionsAdminServeur().Reinitialiser();
  EXPECT_FALSE(forme.PanelListeServeurs()->isHidden());
}

TEST_F(Fenetre, LaBarreDeMenusEtSesGroupes) {
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  QStringList haut;
  // Joins the caption and the group, because the group decides where the menus of a banner are
  // inserted between those of the window.
  for (QAction* item : forme.MainMenu()->actions()) haut << item->text() + "/" + QString::number(GroupIndexItem(item));
  EXPECT_EQ(haut, (QStringList{"&Fichier/1", "&Configuration/10", "MenuTalmeo/240"}));
  QStringList fichier;
  for (QAction* item : forme.MenuFichier()->Enfants())
    fichier << (EstSeparateur(item) ? QStringLiteral("-") : item->text()) + "/" + QString::number(GroupIndexItem(item));
  // A separator carries the group of the command that it precedes, so that the two keep together
  // when other commands are merged into the menu.
  EXPECT_EQ(fichier, (QStringList{"-/190", "Ajouter un serveur .../190", "-/200", "Quitter/200"}));
  // The set cannot add a server: the command and its separator are hidden.
  forme.MettreAJourMenus();
  EXPECT_EQ(LibellesVisibles(forme.MenuFichier()->Enfants()), (QStringList{"-", "Quitter"}));
  // The tool strip shows the visible menus, and is not remade by an idle pass that changes nothing.
  QList<QToolButton*> boutons;
  QStringList textes;
  for (auto* bouton : forme.BarreOutils()->findChildren<QToolButton*>())
    if (!bouton->text().isEmpty()) {
      boutons << bouton;
      textes << bouton->text();
    }
  EXPECT_EQ(textes, (QStringList{"Fichier", "Configuration"}));
  forme.MettreAJourMenus();
  // Compares the buttons as objects: a strip that was remade would have the same texts on new
  // buttons, and a menu opened from an old one would lose its button.
  for (auto* bouton : boutons) EXPECT_TRUE(forme.BarreOutils()->findChildren<QToolButton*>().contains(bouton));

  try {
    // The command throws on purpose, to try the error report. FAIL is reached only if nothing was
    // thrown, and the text is compared so that another exception does not pass for this one.
    forme.ActionDeclencherException()->Execute();
    FAIL() << "aucune exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Exception de test du rapport d'erreur (MenuTalmeo)"));
  }
}

// An editor that says it is visible and not empty, which is enough for an input to count as being
// in progress. The current editor is held outside the test, so a test that registers one has to
// set it back to null before this object goes.
class TEditeurFactice : public IControleDynamiqueSaisie {
 public:
  bool EstVisible() const override { return true; }
  QWidget* GetHandleSaisie() override { return &FWidget; }
  bool EstVide() const override { return false; }
  QWidget FWidget;
};

// A window asked to close during an input refuses and does not ask the program to stop. Once the
// editor is withdrawn, the next close is accepted and the stop is asked once.
TEST_F(Fenetre, UneFermetureEnCoursDeSaisieTermineLaSaisie) {
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  int arrets = 0;
  forme.SetSurArretDemande([&arrets] { ++arrets; });
  forme.show();
  TEditeurFactice editeur;
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  EXPECT_FALSE(forme.close());
  EXPECT_EQ(arrets, 0);
  EXPECT_NE(TSingletonGestionSaisies::EtatSaisie(), esInit);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  EXPECT_TRUE(forme.close());
  EXPECT_EQ(arrets, 1);
}

TEST_F(Fenetre, UneSeuleActualisationDeBarreEnAttenteEtLInfoBulleDErreur) {
  auto* s1 = FServeurs->Preparer(QStringLiteral("S1"));
  FServeurs->Preparer(QStringLiteral("S2"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.Actualiser();
  // The refresh of the bar is queued under a known identifier, by which the test can see that it
  // waits and, after Traiter, that it is done.
  EXPECT_TRUE(FGestion->ContientTraitement(QString::fromLatin1(IdTraitementDiffActualisationBarre)));
  EXPECT_FALSE(forme.LabelErreur()->isVisibleTo(&forme));
  FGestion->Traiter(true);
  EXPECT_FALSE(FGestion->ContientTraitement(QString::fromLatin1(IdTraitementDiffActualisationBarre)));

  // A server that has had no error gives a ready-made sentence, so the hint is not empty.
  EXPECT_EQ(forme.InfoBulleErreurConnexion(QStringLiteral("s1")),
            QStringLiteral("Aucun message n'est actuellement disponible"));
  s1->SetDerniereErreur(QStringLiteral("Connexion refusée"));
  EXPECT_EQ(forme.InfoBulleErreurConnexion(QStringLiteral("S1")), QStringLiteral("Connexion refusée"));

  // The active server cannot be reached: the page area says why, and the hint over its last line is its message.
  forme.show();
  ASSERT_EQ(forme.EntiteActive(), s1);
  ASSERT_TRUE(forme.HtmlViewer()->isVisibleTo(&forme));
  // The position of the message on the page depends on fonts and layout, so the area is scanned in
  // steps of 5 by 3 pixels until the hint turns up. The flag stands in both loop conditions and
  // ends the two loops together.
  bool trouve = false;
  for (int y = 0; y < 400 && !trouve; y += 3)
    for (int x = 0; x < 500 && !trouve; x += 5) trouve = forme.HtmlViewer()->HintZone(x, y) == "Connexion refusée";
  EXPECT_TRUE(trouve);
}

// Without a server and without the right to add one, the window takes the installation for a
// failed one. The test checks the beginning of the message only.
TEST_F(Fenetre, SansServeurLeMessageDInstallation) {
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("ORQ"));
  forme.Actualiser();
  EXPECT_TRUE(forme.LabelErreur()->isVisibleTo(&forme));
  EXPECT_TRUE(
      forme.LabelErreur()->text().startsWith(QStringLiteral("Un problème est survenu lors de l'installation.")));
}

// A healthy console never tells of a failed installation: not once a server came (the login of a server that
// declares itself after the first refresh shows over the window), nor while it offers to add a server.
TEST_F(Fenetre, LeMessageDInstallationNeResteQuAUneInstallationEchouee) {
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("ORQ"));
  forme.Actualiser();
  ASSERT_TRUE(forme.LabelErreur()->isVisibleTo(&forme));
  FServeurs->Ajouter(QStringLiteral("S1"));
  EXPECT_FALSE(forme.LabelErreur()->isVisibleTo(&forme));

  class TServeursAjoutables : public TServeursFactices {
   public:
    // This answer alone changes what an empty set means. With the base set, a window without
    // server reports a failed installation; with this one, it invites the user to create the first
    // server.
    bool PeutAjouterServeur() override { return true; }
  };
  const auto ajoutables = CreerInterface<TServeursAjoutables>();
  TFormePrincipaleAdminServeur neuve(IPtr<IGestionServeursAdministres>(ajoutables), QStringLiteral("ORQ"));
  // Shown, it says so before its first refresh.
  neuve.show();
  EXPECT_TRUE(neuve.LabelAucunServeur()->isVisible());
  neuve.Actualiser();
  EXPECT_FALSE(neuve.LabelErreur()->isVisibleTo(&neuve));
  // Instead of an empty window, the fresh console says how to create its first server: the menu's command.
  EXPECT_TRUE(neuve.LabelAucunServeur()->isVisibleTo(&neuve));
  EXPECT_EQ(neuve.LabelAucunServeur()->text(),
            QStringLiteral("Aucun serveur n'est encore installé sur ce poste : pour en créer un, choisissez « Ajouter "
                           "un serveur » dans le menu « Fichier »."));
  EXPECT_FALSE(forme.LabelAucunServeur()->isVisibleTo(&forme));
  ajoutables->Ajouter(QStringLiteral("S1"));
  EXPECT_FALSE(neuve.LabelAucunServeur()->isVisibleTo(&neuve));
}

// Follows the active entity through a change of server and two removals. At each step the banner,
// the page and the merged menus must belong to the entity shown, and to nothing once no server is
// left.
TEST_F(Fenetre, RetirerLeServeurActifNeLaisseNiBandeauNiPageNiMenu) {
  FServeurs->Preparer(QStringLiteral("S1"));
  TFormeAvecBandeau forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  auto* s2 = FServeurs->Ajouter(QStringLiteral("S2"));
  ASSERT_EQ(forme.EntiteActive(), s2);
  EXPECT_NE(forme.FrameBandeau(), nullptr);
  // The banner describes one menu with one command, which makes two items in row 0. The same count
  // is expected after the change of server: 4 would mean that the former banner's menus had
  // stayed.
  EXPECT_EQ(forme.MenusFusionnes().Items(0).size(), 2);
  QStringList haut;
  for (QAction* item : forme.MainMenu()->actions()) haut << item->text();
  EXPECT_EQ(haut, (QStringList{"&Fichier", "&Configuration", "Serveur", "MenuTalmeo"}));

  // Another server: the banner's menus are those of the new one only.
  QTest::mouseClick(forme.BarreServeurs()->TuilesTriees().first(), Qt::LeftButton);
  EXPECT_EQ(forme.EntiteActive()->Nom(), QStringLiteral("S1"));
  EXPECT_EQ(forme.MenusFusionnes().Items(0).size(), 2);

  // The cast holds because this set creates its servers as TServeurFactice and has no entity held
  // apart here. The pointer is not used again after the removal.
  auto* actif = static_cast<TServeurFactice*>(forme.EntiteActive());
  FServeurs->Retirer(actif);
  // The bar re-selects the remaining server; the removed one left nothing behind.
  EXPECT_EQ(forme.EntiteActive(), s2);
  FServeurs->Retirer(s2);
  EXPECT_EQ(forme.EntiteActive(), nullptr);
  EXPECT_EQ(forme.FrameBandeau(), nullptr);
  EXPECT_EQ(forme.FramePage(), nullptr);
  EXPECT_TRUE(forme.MenusFusionnes().Items(0).isEmpty());
  haut.clear();
  for (QAction* item : forme.MainMenu()->actions()) haut << item->text();
  EXPECT_EQ(haut, (QStringList{"&Fichier", "&Configuration", "MenuTalmeo"}));
}

TEST_F(Fenetre, LeCadenasEtLEcranDeVerrouillageSuiventLEntiteActive) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.NomImageProduit = QStringLiteral("IconeLogoORQ");
  forme.Personnaliser(personnalisation);
  EXPECT_EQ(forme.ImageProduit()->pixmap().size(), QSize(210, 104));
  EXPECT_TRUE(forme.ImageDrapeau()->isHidden());  // France
  for (const auto& [pays, visible] :
       {std::pair{TypePaysDistribution::ITALIE, true}, std::pair{TypePaysDistribution::USA, true}}) {
    personnalisation.Pays = pays;
    forme.Personnaliser(personnalisation);
    EXPECT_EQ(forme.ImageDrapeau()->isHidden(), !visible);
  }
  forme.show();
  ASSERT_EQ(forme.EntiteActive(), serveur);
  // Unreachable: no padlock, no lock screen.
  EXPECT_TRUE(forme.BoutonVerrou()->isHidden());
  EXPECT_FALSE(forme.EcranVerrouillageAffiche());
  // Reached, and locked as every server at its creation.
  serveur->ChangerEtat(QStringLiteral("En service"), true);
  EXPECT_FALSE(forme.BoutonVerrou()->isHidden());
  EXPECT_TRUE(forme.EcranVerrouillageAffiche());
  // Gone: the window follows once the input in progress and the dialogs are done with.
  serveur->ChangerEtat(QStringLiteral("Eteint"), false);
  EXPECT_TRUE(forme.EcranVerrouillageAffiche());
  // Coming within reach took effect at once, without the queue, while losing it is deferred. Until
  // this call the lock screen is still shown for a server that no longer answers.
  FGestion->Traiter(false);
  EXPECT_FALSE(forme.EcranVerrouillageAffiche());
  EXPECT_TRUE(forme.BoutonVerrou()->isHidden());
}

// The entity held apart asks for a server: the change waits in the main-loop queue while an edit runs.
TEST_F(Fenetre, UneSelectionDemandeeAttendLaFinDeLaSaisie) {
  FServeurs->FEntite = CreerUnique<TServeurFactice>(QStringLiteral("Liste"), false);
  FServeurs->Preparer(QStringLiteral("S1"));
  auto* s2 = FServeurs->Preparer(QStringLiteral("S2"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  // With an entity held apart and servers in the set, the window opens on the first server and not
  // on the entity.
  ASSERT_EQ(forme.EntiteActive(), FServeurs->Serveurs().first());
  EXPECT_FALSE(forme.PanelListeServeurs()->isHidden());
  TEditeurFactice editeur;
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  // The identifier is looked up without regard to case: "s2" finds the server S2.
  forme.DemanderSelectionServeur(QStringLiteral("s2"));
  // The queue is run while the input is in progress. The request stays in it instead of being
  // lost, since the second run below carries it out without a new request.
  FGestion->Traiter(true);
  EXPECT_NE(forme.EntiteActive(), s2);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  FGestion->Traiter(true);
  EXPECT_EQ(forme.EntiteActive(), s2);
  EXPECT_TRUE(forme.BarreServeurs()->Tuile(s2)->Selectionne());
  // Then, shown and locked, the server asks its login.
  EXPECT_EQ(s2->Deverrouillages, 0);
  // The login is a second treatment, queued by the change of server itself. It is still at 0 after
  // the run that changed the entity, and reaches 1 with the next run.
  FGestion->Traiter(true);
  EXPECT_EQ(s2->Deverrouillages, 1);
  // An unknown server queues nothing.
  forme.DemanderSelectionServeur(QStringLiteral("S9"));
  EXPECT_FALSE(FGestion->ContientTraitements());
}

// The page of the list of remote servers that the main window shows (the frame declares no meta-object of its own).
TFrameASListeServeursADistance* PageListeServeurs(QWidget& AForme) {
  for (QWidget* enfant : AForme.findChildren<QWidget*>())
    if (auto* page = dynamic_cast<TFrameASListeServeursADistance*>(enfant)) return page;
  return nullptr;
}

// "Administrer" in the list of remote servers: the main window changes to that server and, once it shows it locked,
// asks its login, as a click on its tile does; an unlocked server is not asked again.
TEST_F(Fenetre, AdministrerUnServeurDistantDemandeSonLoginUneFoisAffiche) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  QDir().mkpath(dossier.filePath(QStringLiteral("verrous")));
  // Named locks go to the temporary folder during the test, so it cannot meet those of a console
  // in use on the machine. The last line of the test gives the default folder back.
  TVerrouNomme::DefinirDossier(dossier.filePath(QStringLiteral("verrous")));
  const auto liste = CreerInterface<TListeServeursAdministresADistance>(
      IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Creer(
          dossier.filePath(QStringLiteral("AdminServeurOrq.xcfg")), {}, QStringLiteral("1.0"))),
      IPtr<IGestionTraitementDiffere>(FGestion), QList<uint16_t>({49300}));
  TypeServeurAdministreADistance distant;
  distant.Nom = QStringLiteral("Alpha");
  distant.AdresseServeur = QStringLiteral("srv-alpha.lycee.fr");
  distant.PortServeur = 8191;
  // The key returned by the list becomes the name, and so the identifier, of the fake server
  // below. That is what lets the "Administrer" button find it in the set from the line of the
  // list.
  const QString cle = liste->AjouterServeur(distant);
  auto* entite = ::Creer<TEntiteAdministrableListeServeursADistance>(
      nullptr, IPtr<IGestionTraitementDiffere>(FGestion), EntiteListeServeursADistance_RS_GestionServeursDistants.Texte(),
      QString(), QStringLiteral("IconeAjouterServeur"), QStringLiteral("IconeServeur64"),
      IPtr<IListeServeursAdministresADistance>(liste.get()), PortParDefautServeurADistance, QString(), QString());
  // The list of remote servers is unlocked with the console, as after its login.
  entite->SetVerrouille(false);
  // The set takes ownership here; until then the entity is held by a plain pointer.
  FServeurs->FEntite.reset(entite);
  FServeurs->Preparer(QStringLiteral("Local"), true);
  auto* serveur = FServeurs->Preparer(cle);
  serveur->ChangerEtat(QStringLiteral("En service"), true);
  ASSERT_TRUE(serveur->Verrouille());
  {
    // The window lives in an inner block, so it is gone before the entity that it shows is
    // released at the end of the test.
    TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
    forme.show();
    forme.ChangerEntiteActive(forme.EntiteActive(), entite, false);
    // The page is built through the queue and may take several rounds. Five at most are allowed,
    // so a page that does not come makes the check below fail instead of blocking the tests.
    for (int i = 0; i < 5 && !PageListeServeurs(forme); ++i) {
      FGestion->Traiter(true);
      QApplication::processEvents();
    }
    auto* page = PageListeServeurs(forme);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Liste(), nullptr);
    // Chooses the first line, the only server of the list, then reports the choice so that the
    // button is enabled as after a user's click.
    page->Liste()->SetLignesSelectionnees(std::vector<int32_t>{0});
    page->Liste()->ListeChoixSurSelection();
    ASSERT_TRUE(page->BtnAdministrer->isEnabled());
    // Whatever the window selected when it showed, the count starts with the list shown.
    serveur->Deverrouillages = 0;
    QTest::mouseClick(page->BtnAdministrer, Qt::LeftButton);
    // One run can queue the next treatment: changing the entity leads to the login. The loop goes
    // on until the queue is empty, with five rounds at most.
    for (int i = 0; i < 5 && FGestion->ContientTraitements(); ++i) FGestion->Traiter(true);
    EXPECT_EQ(forme.EntiteActive(), serveur);
    EXPECT_EQ(serveur->Deverrouillages, 1);

    // Back to the list, and "Administrer" again on a server that is no longer locked: no login.
    serveur->SetVerrouille(false);
    forme.ChangerEntiteActive(forme.EntiteActive(), entite, false);
    for (int i = 0; i < 5 && !PageListeServeurs(forme); ++i) {
      FGestion->Traiter(true);
      QApplication::processEvents();
    }
    // The page is looked up again because leaving the list may have replaced it; the pointer
    // obtained before must not be reused.
    page = PageListeServeurs(forme);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Liste(), nullptr);
    page->Liste()->SetLignesSelectionnees(std::vector<int32_t>{0});
    page->Liste()->ListeChoixSurSelection();
    QTest::mouseClick(page->BtnAdministrer, Qt::LeftButton);
    for (int i = 0; i < 5 && FGestion->ContientTraitements(); ++i) FGestion->Traiter(true);
    EXPECT_EQ(forme.EntiteActive(), serveur);
    EXPECT_EQ(serveur->Deverrouillages, 1);
  }
  // The entity is released while the list and the temporary folder are still there, since it was
  // built on that list.
  FServeurs->FEntite.reset();
  TVerrouNomme::DefinirDossier({});
}

// Receives the requests to show an information sheet and keeps their identifiers, so no dialog
// opens during the test.
class TFichesEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TFichesEssai, TObjetInterfacable, IMonsieurFiche)

 public:
  TFichesEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t AfficherFiche(const QString& AIdentifiant) override {
    Affichees << AIdentifiant;
    return 1;
  }
  QString GetTitreFiche(const QString&) override { return {}; }
  QStringList Affichees;
};

// The start button shows with the lock screen only, 20 pixels from the corner, and opens its information sheet.
TEST_F(Fenetre, LeBoutonDemarrerDeLEcranDeVerrouillage) {
  auto fiches = CreerInterface<TFichesEssai>();
  // Registered before the window exists. Nothing withdraws it in the test: the fixture's TearDown
  // empties the dictionary.
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID, IPtr<IInterface>(fiches->CommeIInterface()));
  auto* serveur = FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.NomImageBoutonDemarrer = QStringLiteral("BoutonVerrou");
  personnalisation.IdentifiantFicheDemarrer = QStringLiteral("FICHE_DEMARRER");
  forme.Personnaliser(personnalisation);
  forme.show();
  EXPECT_FALSE(forme.BoutonDemarrer()->isVisibleTo(&forme));
  serveur->ChangerEtat(QStringLiteral("En service"), true);
  ASSERT_TRUE(forme.EcranVerrouillageAffiche());
  QApplication::processEvents();
  auto* bouton = forme.BoutonDemarrer();
  EXPECT_TRUE(bouton->isVisibleTo(&forme));
  const QWidget* page = bouton->parentWidget();
  // right() is the last column inside the button, hence the - 1. In a page 400 pixels wide, a
  // button whose last column is 379 leaves 400 - 379 - 1 = 20 pixels. The height follows the same
  // calculation.
  EXPECT_EQ(page->width() - bouton->geometry().right() - 1, 20);
  EXPECT_EQ(page->height() - bouton->geometry().bottom() - 1, 20);
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_EQ(fiches->Affichees, QStringList{"FICHE_DEMARRER"});
}

// The internal menu shows on a machine whose store opens it, or when the store is not checked; its server options
// command waits for a server of this console's own stack, reachable and unlocked.
TEST_F(Fenetre, LeMenuInterneSelonLeMagasinEtLesOptionsDuServeurSelonLEntite) {
  FServeurs->Preparer(QStringLiteral("Local"), true);
  QTemporaryDir registre;
  // Points the store at two files that do not exist in an empty folder, so nothing opens the
  // internal menu whatever the machine that runs the tests.
  TMagasinRegistre::DefinirFichiers(registre.filePath("machine.json"), registre.filePath("utilisateur.json"));
  // The result of the check is remembered, so it has to be forgotten each time the store changes;
  // otherwise the next window would answer from the former one.
  TMenuTalmeo::OublierVerification();
  {
    TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
    EXPECT_FALSE(forme.MenuInterne()->isVisible());
  }
  TMagasinRegistre::DefinirFichiers(QString(), QString());
  TMenuTalmeo::OublierVerification();
  // The option is turned off just long enough to build the window, then turned back on for the
  // other tests. The menu is still visible after show(), so the decision is made while the window
  // is built and kept.
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = false; });
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = true; });
  // One separator above the window's own items.
  ASSERT_FALSE(forme.MenuInterne()->Enfants().isEmpty());
  EXPECT_TRUE(EstSeparateur(forme.MenuInterne()->Enfants().first()));
  forme.show();
  EXPECT_TRUE(forme.MenuInterne()->isVisible());
  TItemMenu* options = nullptr;
  for (QAction* item : forme.MenuInterne()->Enfants())
    if (item->objectName() == QLatin1String("CmdOptionsDebugServeur")) options = dynamic_cast<TItemMenu*>(item);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(options->Action(), nullptr);
  EXPECT_EQ(options->text(), QStringLiteral("Options debug Serveur"));
  ASSERT_NE(forme.EntiteActive(), nullptr);
  forme.MettreAJourMenus();
  EXPECT_FALSE(options->isEnabled());
  // Not a server the console reaches itself: nothing is asked.
  forme.CmdOptionsDebugServeurClick();

  // The console's own options open without waiting, on its three option records.
  TItemMenu* console = nullptr;
  for (QAction* item : forme.MenuInterne()->Enfants())
    if (item->objectName() == QLatin1String("CmdOptionsdebug")) console = dynamic_cast<TItemMenu*>(item);
  ASSERT_TRUE(console && console->Action());
  // The call returns the form while it is still open, which is what "without waiting" means here.
  // The unique pointer takes charge of deleting it.
  std::unique_ptr<QWidget> fiche(TFormePrincipaleAdminServeur::CmdOptionsdebugClick());
  ASSERT_NE(fiche, nullptr);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(fiche->windowTitle(), QStringLiteral("Options dynamiques"));
}

// The internal commands on the active server have their command: the exception is asked of the server's service (a
// server without services refuses the call before anything is sent), only while the server is reached and unlocked;
// the internal files folder only for a server of this machine whose program is known.
// A server of this machine that no channel reaches: reachable or not as the test says.
class TServeurLocalJoignable : public TGestionServeurAdministreProduit {
 public:
  // Declared local but given no connector and no queue. That combination lets a test make it
  // reachable and unlocked while a command sent to its service still has nothing to go through.
  TServeurLocalJoignable()
      : TGestionServeurAdministreProduit(nullptr, true, nullptr, nullptr, InformationEssai(), nullptr, false,
                                         QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"),
                                         GAT_ServeurDonnees) {}
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(); }
  bool EstAccessible() override { return Accessible; }
  TypeEtatServeur GetEtat() override { return {static_cast<uint8_t>(Accessible), 0, 0, 0, 0, 0, 0}; }
  bool Accessible = false;
};

// The internal menu lists the window's own commands in the order they are declared, under the menu's separator.
TEST_F(Fenetre, LeMenuInterneGardeLOrdreDeSesCommandes) {
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = false; });
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = true; });
  QStringList noms;
  for (QAction* enfant : forme.MenuInterne()->Enfants()) noms << (enfant->isSeparator() ? u"-"_s : enfant->objectName());
  // The order is the one in which the window declares its commands, and not the alphabetical order
  // that merged items of one group would take: ExplorerOptionsdebugServeur comes before
  // CmdDeclencherException.
  EXPECT_EQ(noms, (QStringList{u"-"_s, u"CmdOptionsdebug"_s, u"CmdOptionsDebugServeur"_s, u"ExplorerOptionsdebugServeur"_s,
                               u"-"_s, u"CmdDeclencherException"_s, u"CmdDeclencherExceptionServeur"_s}));
  EXPECT_EQ(forme.MenuInterne()->text(), u"MenuTalmeo"_s);
}

TEST_F(Fenetre, LesCommandesInternesSurLeServeurFontChacuneLeurPart) {
  FServeurs->Preparer(QStringLiteral("Autre"));
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = false; });
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  PublicationOptionsCommunProduits().Modifier([](TypeOptionsCommunProduits& o) { o.VerifRegistreMenuTalmeo = true; });
  forme.show();
  const auto item = [&forme](const char* ANom) -> TItemMenu* {
    for (QAction* enfant : forme.MenuInterne()->Enfants())
      if (enfant->objectName() == QLatin1String(ANom)) return dynamic_cast<TItemMenu*>(enfant);
    return nullptr;
  };
  TItemMenu* exception = item("CmdDeclencherExceptionServeur");
  TItemMenu* explorer = item("ExplorerOptionsdebugServeur");
  ASSERT_TRUE(exception && exception->Action() && explorer && explorer->Action());
  auto serveur = CreerUnique<TServeurLocalJoignable>();
  serveur->Accessible = true;
  serveur->SetVerrouille(false);
  // This server is not in the set; it is given directly to the window, which shows it without a
  // tile of its own.
  forme.ChangerEntiteActive(forme.EntiteActive(), serveur.get(), false);
  forme.MettreAJourMenus();
  EXPECT_TRUE(exception->isEnabled());
  // Whatever the type of the exception, it must come out of the command. With a reachable,
  // unlocked server the command is offered, and the refusal then comes from the server without
  // services.
  EXPECT_ANY_THROW(exception->Action()->Execute());
  // A server without a channel is not one of this machine's to the console: its folder is not offered.
  serveur->SetCheminCompletExe(QStringLiteral("/opt/orq/bin/orq-serveur"));
  explorer->Action()->Update();
  EXPECT_FALSE(explorer->Action()->isEnabled());
  // Out of reach: no exception asked.
  serveur->Accessible = false;
  exception->Action()->Update();
  EXPECT_FALSE(exception->Action()->isEnabled());
  // The server was declared after the window and is destroyed before it, so the window has to let
  // go of it first.
  forme.ChangerEntiteActive(serveur.get(), nullptr, false);
}

// ---- Keyboard, lock screen, tiles ---------------------------------------------------------------------------------

// The active server going out of reach closes the secondary windows at the treatment's first examination, not when
// it goes (a login dialog open then keeps what the user typed), and the page area follows once they are closed.
TEST_F(Fenetre, LePassageALEtatEteintFermeLesFenetresALExamen) {
  // Installed for the duration of the test and withdrawn by the guard below, even when an ASSERT
  // returns early.
  InstallerReponsesFenetresSecondaires();
  const auto retrait = qScopeGuard([] { RetirerReponsesFenetresSecondaires(); });
  auto* serveur = FServeurs->Preparer(QStringLiteral("S1"));
  serveur->Accessible = true;
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  // Runs what showing the window may have queued, so that the checks below deal with the change of
  // state alone.
  FGestion->Traiter(true);
  ASSERT_EQ(forme.EntiteActive(), serveur);
  QWidget secondaire;
  secondaire.show();
  ASSERT_TRUE(secondaire.isVisible());
  // The field is set without notification and the window is told directly, so the queued treatment
  // comes from the window's own reaction.
  serveur->Accessible = false;
  forme.SurChangementEtat(serveur);
  EXPECT_TRUE(secondaire.isVisible());
  EXPECT_TRUE(FGestion->ContientTraitements());
  FGestion->Traiter(false);
  EXPECT_FALSE(secondaire.isVisible());
  // The first run closed the secondary window and left the treatment in the queue; this one finds
  // nothing open any more and finishes it. Hence the two calls before the queue is expected to be
  // empty.
  FGestion->Traiter(false);
  EXPECT_FALSE(FGestion->ContientTraitements());
}

// A server whose login the lock screen asks again.
class TServeurAConnexion : public TServeurFactice {
 public:
  using TServeurFactice::TServeurFactice;
  // Counts in a field of its own, so the click on "Se connecter" is measured apart from the
  // counter of the parent class.
  bool Deverrouiller() override {
    ++Connexions;
    return false;
  }
  int32_t Connexions = 0;
};

// After the login was cancelled the pages stay locked: the lock screen says why and "Se connecter" asks the login.
TEST_F(Fenetre, LEcranDeVerrouillageDitPourquoiEtProposeDeSeConnecter) {
  FServeurs->Preparer(QStringLiteral("Autre"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  auto serveur = CreerUnique<TServeurAConnexion>(QStringLiteral("S1"), false);
  serveur->Accessible = true;
  serveur->SetVerrouille(true);
  forme.ChangerEntiteActive(forme.EntiteActive(), serveur.get(), false);
  forme.SurChangementEtat(serveur.get());
  ASSERT_TRUE(forme.EcranVerrouillageAffiche());
  EXPECT_TRUE(forme.LabelVerrouillage()->isVisibleTo(&forme));
  EXPECT_EQ(forme.LabelVerrouillage()->text(),
            QStringLiteral("Vous n'êtes pas connecté à ce serveur : ses pages restent verrouillées jusqu'à votre "
                           "identification."));
  ASSERT_TRUE(forme.BoutonSeConnecter()->isVisibleTo(&forme));
  EXPECT_EQ(forme.BoutonSeConnecter()->text(), QStringLiteral("Se connecter"));
  // The padlock stays above the text and the button, at any size of the window.
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.NomImageVerrouillage = QStringLiteral("back_ORQ");
  forme.Personnaliser(personnalisation);
  // Three shapes of window, starting with the design size. The position of the picture is compared
  // with the text and the button at each of them, because it is worked out from the space
  // available.
  for (const QSize taille : {QSize(1024, 650), QSize(700, 450), QSize(1600, 1000)}) {
    forme.resize(taille);
    QApplication::sendPostedEvents();
    // Makes the layout compute its positions at once; the geometries read below would otherwise
    // still be those of the former size.
    forme.LabelVerrouillage()->parentWidget()->layout()->activate();
    const QRect image = forme.RectangleImageVerrouillage();
    ASSERT_FALSE(image.isEmpty()) << taille.width();
    EXPECT_LE(image.bottom(), forme.LabelVerrouillage()->geometry().top()) << taille.width();
    EXPECT_LE(image.bottom(), forme.BoutonSeConnecter()->geometry().top()) << taille.width();
  }
  QTest::mouseClick(forme.BoutonSeConnecter(), Qt::LeftButton);
  EXPECT_EQ(serveur->Connexions, 1);
  // The server dies before the window, as it was declared after it, so it is taken off first.
  forme.ChangerEntiteActive(serveur.get(), nullptr, false);
}

// Alt and a menu's letter, and F10, open the tool strip's menus; every item of an opened menu has its letter.
TEST_F(Fenetre, LesMenusSOuvrentAuClavier) {
  FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  QApplication::setActiveWindow(&forme);
  QStringList raccourcis;
  for (QShortcut* raccourci : forme.findChildren<QShortcut*>())
    if (raccourci->objectName().startsWith(QStringLiteral("RaccourciMenu")))
      raccourcis << raccourci->key().toString(QKeySequence::PortableText);
  raccourcis.sort();
  // One shortcut for the letter of each visible menu and F10 for the first one. The internal menu
  // has no letter and gives none.
  EXPECT_EQ(raccourcis, (QStringList{"Alt+C", "Alt+F", "F10"}));
  for (const auto& [touche, modificateur, titre] :
       {std::tuple{Qt::Key_F, Qt::AltModifier, "&Fichier"}, std::tuple{Qt::Key_C, Qt::AltModifier, "&Configuration"},
        std::tuple{Qt::Key_F10, Qt::NoModifier, "&Fichier"}}) {
    QString ouvert;
    QStringList items;
    // Closes the menu as soon as it runs its own loop.
    QTimer fermeur;
    // With an interval of 0 the timer fires at each turn of a loop, including the loop that the
    // menu runs for itself and that holds this function until the menu closes.
    fermeur.setInterval(0);
    QObject::connect(&fermeur, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        ouvert = menu->title();
        for (QAction* item : menu->actions())
          if (!item->isSeparator() && item->isVisible()) items << item->text();
        menu->close();
      }
    });
    fermeur.start();
    // The signal is emitted directly, so the test does not depend on the focus or on the way the
    // platform delivers Alt and F10.
    for (QShortcut* raccourci : forme.findChildren<QShortcut*>())
      if (raccourci->key() == QKeySequence(touche | modificateur)) emit raccourci->activated();
    // The opening may be postponed, so the events are run until the title has been noted, with a
    // limit of 50 turns.
    for (int i = 0; i < 50 && ouvert.isEmpty(); ++i) QApplication::processEvents();
    fermeur.stop();
    EXPECT_EQ(ouvert, QString::fromUtf8(titre));
    for (const QString& item : items) EXPECT_TRUE(item.contains(u'&')) << item.toStdString();
  }
}

// Tab goes round the window's controls without stopping on the areas that scroll the page list and the page, which
// show no focus: a keyboard user met two stops where nothing lit up.
TEST_F(Fenetre, TabNeSArretePasSurLesZonesDeDefilement) {
  FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  QApplication::setActiveWindow(&forme);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&forme));
  QStringList arrets;
  for (int i = 0; i < 30; ++i) {
    // When no control has the focus, the key goes to the window, which starts the round of the
    // controls.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&forme);
    QTest::keyClick(focus, Qt::Key_Tab);
    if (auto* zone = qobject_cast<QScrollArea*>(QApplication::focusWidget())) arrets << zone->objectName();
  }
  // The names are compared as one string, so a failure prints the areas on which Tab stopped, each
  // named once.
  arrets.removeDuplicates();
  EXPECT_EQ(arrets.join(u", "_s).toStdString(), "");
}

// In an edit the keys are the edit's: a shortcut of the window does not take them, except the menus' letters.
TEST_F(Fenetre, LesRaccourcisNeVolentPasLesTouchesDesSaisies) {
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  forme.show();
  auto* edit = new QLineEdit(&forme);
  auto* bouton = new QPushButton(&forme);
  EXPECT_TRUE(forme.EstControleSaisie(edit));
  EXPECT_FALSE(forme.EstControleSaisie(bouton));
  EXPECT_FALSE(forme.RaccourciAccepte(QKeyCombination(Qt::ControlModifier, Qt::Key_Q), edit));
  EXPECT_FALSE(forme.RaccourciAccepte(QKeyCombination(Qt::NoModifier, Qt::Key_Delete), edit));
  EXPECT_TRUE(forme.RaccourciAccepte(QKeyCombination(Qt::AltModifier, Qt::Key_F), edit));
  EXPECT_TRUE(forme.RaccourciAccepte(QKeyCombination(Qt::NoModifier, Qt::Key_F10), edit));
  EXPECT_TRUE(forme.RaccourciAccepte(QKeyCombination(Qt::ControlModifier, Qt::Key_Q), bouton));
  // While an in-place edit runs, no shortcut.
  TEditeurFactice editeur;
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  EXPECT_FALSE(forme.RaccourciAccepte(QKeyCombination(Qt::ControlModifier, Qt::Key_Q), bouton));
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  // The filter gives the edit the key a shortcut would have taken.
  QKeyEvent surcharge(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
  // A Qt event is accepted when it is created, so it is first marked as ignored: acceptance found
  // afterwards then comes from the handling. An accepted ShortcutOverride makes Qt deliver the key
  // to the control and not to the shortcut.
  surcharge.ignore();
  QApplication::sendEvent(edit, &surcharge);
  EXPECT_TRUE(surcharge.isAccepted());
}

// The desktop session ends: the program is told to stop once, after the session's call, asking nothing.
TEST_F(Fenetre, LaFinDeSessionArreteSansRienDemander) {
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  int arrets = 0;
  forme.SetSurArretDemande([&arrets] { ++arrets; });
  forme.FinSessionBureau();
  // The session may announce its end more than once. The second call must not lead to a second
  // stop, and the count stays at 0 until the event loop runs, so the stop is not made inside the
  // session's own call.
  forme.FinSessionBureau();
  EXPECT_EQ(arrets, 0);
  QApplication::processEvents();
  EXPECT_EQ(arrets, 1);
  EXPECT_TRUE(forme.FinSessionEnCours());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// An unreachable server's tile has no state light: the state text alone, centred under the name.
TEST_F(BarreServeurs, UnServeurInaccessibleNAQueSonTexteDEtatCentre) {
  FServeurs->Preparer(QStringLiteral("Serveur ORQ"));
  FServeurs->Preparer(QStringLiteral("Autre"));
  Initialiser(600);
  for (auto* tuile : FBarre.TuilesTriees()) {
    EXPECT_FALSE(tuile->ImageEtatVisible());
    ASSERT_FALSE(tuile->LibelleEtat().isEmpty());
    const auto etats = tuile->findChildren<TQzLabel*>();
    // Finds the label by its text, as the tile does not give access to it; the ASSERT below makes
    // sure it exists before its position is read.
    const auto etat = std::find_if(etats.begin(), etats.end(),
                                   [tuile](TQzLabel* ALibelle) { return ALibelle->Caption() == tuile->LibelleEtat(); });
    ASSERT_NE(etat, etats.end());
    // One pixel of difference is allowed, because a label and a tile of different parities cannot
    // share an exact centre.
    EXPECT_LE(std::abs((*etat)->geometry().center().x() - tuile->width() / 2), 1);
  }
}

// A server of the set as the console makes them, without a connection: a remote one at its address and port, one of
// this machine under its service.
class TServeurSignaleFactice : public TGestionServeurAdministreProduit {
 public:
  // The queue is taken from the dictionary, so such a server can be created only after the
  // fixture's SetUp has registered it.
  TServeurSignaleFactice(const QString& ANom, bool ALocal)
      : TGestionServeurAdministreProduit(nullptr, ALocal, nullptr,
                                         TSingletonDictionnaireExtensions::Get<IGestionTraitementDiffere>(true),
                                         InformationEssai(), nullptr, false,
                                         QStringLiteral("IconeServeur"), QStringLiteral("IconeServeur64"),
                                         GAT_ServeurDonnees) {
    MettreAJourLibelles(ANom, QString());
    // The object's address is added to the name: servers of the same name then have different
    // identifiers, which the tests on equal names need.
    SetIdentifiantUnique(ANom + QString::number(reinterpret_cast<quintptr>(this)));
  }
};

class TServeursSignales : public TServeursEssai<TServeurSignaleFactice> {
  ORQ_CLASSE(TServeursSignales, TServeursEssai<TServeurSignaleFactice>)

 public:
  // Empties the servers before the base class is destroyed, like TServeursFactices.
  ~TServeursSignales() override { FServeurs.clear(); }
};

// Two servers of one name never show as two identical tiles: a second line under the name gives the remote one's
// address and port, or the service of one of this machine; none for a name of its own. A rename that makes two
// names meet, or parts them, lays the tiles out again.
TEST_F(Fenetre, DeuxServeursDeMemeNomNeFontJamaisDeuxTuilesIdentiques) {
  const auto serveurs = CreerInterface<TServeursSignales>();
  auto* premier = serveurs->Preparer(QStringLiteral("Serveur ORQ"));
  premier->SetAdresseServeur(QStringLiteral("127.0.0.1"));
  premier->SetPortServeur(49700);
  // Differs from the first name by case alone. It still counts as the same name, so both tiles
  // need their second line.
  auto* second = serveurs->Preparer(QStringLiteral("serveur orq"));
  second->SetAdresseServeur(QStringLiteral("127.0.0.1"));
  second->SetPortServeur(49800);
  auto* local = serveurs->Preparer(QStringLiteral("Serveur ORQ"), true);
  local->SetIdentifiantServiceWindows(QStringLiteral("orq-serveur-lycee"));
  auto* seul = serveurs->Preparer(QStringLiteral("Autre"));
  seul->SetAdresseServeur(QStringLiteral("10.0.0.2"));
  seul->SetPortServeur(49700);
  TBarreServeursAdministrables barre(nullptr);
  barre.resize(105, 800);
  barre.show();
  barre.Initialiser(TJeuxCouleurs(), clWhite, IPtr<IGestionServeursAdministres>(serveurs), FGestion, false, 30);
  EXPECT_EQ(barre.Tuile(premier)->Distinction(), QStringLiteral("127.0.0.1:49700"));
  EXPECT_EQ(barre.Tuile(second)->Distinction(), QStringLiteral("127.0.0.1:49800"));
  EXPECT_EQ(barre.Tuile(local)->Distinction(), QStringLiteral("orq-serveur-lycee"));
  EXPECT_TRUE(barre.Tuile(premier)->DistinctionVisible());
  EXPECT_FALSE(barre.Tuile(seul)->DistinctionVisible());
  // What a user sees: no two tiles show the same two lines, and the second line sits under the name, inside its tile.
  QSet<QString> vus;
  for (auto* tuile : barre.TuilesTriees()) {
    QStringList textes;
    for (auto* libelle : tuile->findChildren<QLabel*>())
      if (libelle->isVisibleTo(tuile) && !libelle->text().isEmpty()) textes << libelle->text();
    // Joins the texts a user can see on a tile into one key; finding it already in the set means
    // that two tiles look the same.
    EXPECT_FALSE(vus.contains(textes.join(u'|'))) << textes.join(u'|').toStdString();
    vus << textes.join(u'|');
  }
  auto* tuile = barre.Tuile(premier);
  const auto labels = tuile->findChildren<TQzLabel*>();
  QRect nom, distinction;
  for (auto* libelle : labels) {
    if (libelle->Caption() == QStringLiteral("Serveur ORQ")) nom = libelle->geometry();
    if (libelle->Caption() == QStringLiteral("127.0.0.1:49700")) distinction = libelle->geometry();
  }
  ASSERT_FALSE(distinction.isNull());
  EXPECT_GE(distinction.top(), nom.bottom());
  EXPECT_TRUE(tuile->rect().contains(distinction));
  // Two tiles of the same address and port are told apart by their rank.
  second->SetPortServeur(49700);
  // Changing a port does not refresh the tiles here, so the update is asked for. The renames
  // further down need no such call, as they reach the bar by themselves.
  barre.MettreAJourTextesTuiles();
  EXPECT_NE(barre.Tuile(premier)->Distinction(), barre.Tuile(second)->Distinction());
  EXPECT_TRUE(barre.Tuile(premier)->Distinction().startsWith(QStringLiteral("127.0.0.1:49700 (")));
  // Renamed apart, the second line goes and the tile is shorter; the tiles below move up.
  const int32_t hauteur = barre.Tuile(second)->height();
  second->MettreAJourLibelles(QStringLiteral("Zèbre"), QString());
  // The local server shares the name too. Both have to be renamed before the first tile is alone
  // with its name and can lose its second line.
  local->MettreAJourLibelles(QStringLiteral("Zorro"), QString());
  EXPECT_FALSE(barre.Tuile(premier)->DistinctionVisible());
  EXPECT_FALSE(barre.Tuile(second)->DistinctionVisible());
  EXPECT_LT(barre.Tuile(second)->height(), hauteur);
  const auto tuiles = barre.TuilesTriees();
  // Each tile must start below the last row of the one before it, so a tile that grew shorter or
  // taller leaves no overlap.
  for (qsizetype i = 1; i < tuiles.size(); ++i) EXPECT_GT(tuiles[i]->y(), tuiles[i - 1]->geometry().bottom());
}

// "les paramètres de connexion" of an unreachable server opens the connection settings, also for the server that the
// command line names (no list holds it): the address and port entered there are the server's at once, and a name that
// was the address follows it.
TEST_F(Fenetre, LesParametresDeConnexionDuServeurDeLaLigneDeCommande) {
  const auto serveurs = CreerInterface<TServeursSignales>();
  auto* serveur = serveurs->Preparer(QStringLiteral("127.0.0.1:49700"));
  serveur->SetIdentifiantUnique(QStringLiteral("127.0.0.1:49700"));
  serveur->SetAdresseServeur(QStringLiteral("127.0.0.1"));
  serveur->SetPortServeur(49700);
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(serveurs), QStringLiteral("Console"));
  forme.show();
  ASSERT_EQ(forme.EntiteActive(), serveur);
  ASSERT_TRUE(forme.HtmlViewer()->isVisibleTo(&forme));
  // The viewer's drawing zone, which the mouse reaches.
  const auto zones = forme.HtmlViewer()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(zones.isEmpty());
  QWidget* zone = zones.first();
  // The link is where the pointer becomes a hand.
  QPoint lien(-1, -1);
  // The place of the link depends on the text's layout, so mouse moves without a button are sent
  // over the zone until the cursor changes shape. Both loops stop at the first hit, and lien keeps
  // -1 when there is none.
  for (int y = 0; y < zone->height() && lien.x() < 0; y += 2)
    for (int x = 0; x < zone->width() && lien.x() < 0; x += 4) {
      QMouseEvent deplacement(QEvent::MouseMove, QPointF(x, y), zone->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(zone, &deplacement);
      if (zone->cursor().shape() == Qt::PointingHandCursor) lien = QPoint(x, y);
    }
  ASSERT_GE(lien.x(), 0) << "pas de lien dans l'explication";
  bool ouvert = false;
  QTimer sonde;
  // Started before the click, since the dialog may hold the call that opens it. The probe looks
  // for the form among the top-level windows, fills it in and confirms it; it stops itself first
  // so as not to act twice.
  QObject::connect(&sonde, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheSaisieConnexionClient*>(w); fiche && fiche->isVisible()) {
        sonde.stop();
        ouvert = true;
        EXPECT_EQ(fiche->EditNomDHote->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(fiche->EditPort->text(), QStringLiteral("49700"));
        fiche->EditNomDHote->setText(QStringLiteral("127.0.0.2"));
        fiche->EditPort->setText(QStringLiteral("49900"));
        // Brings the confirm button up to date with the new texts, because a click on a disabled
        // button does nothing.
        fiche->MettreAJourValider();
        fiche->BtnValider->click();
        return;
      }
  });
  sonde.start(0);
  QTest::mouseClick(zone, Qt::LeftButton, Qt::NoModifier, lien);
  // Leaves the dialog a few turns to open in case the click merely queued it.
  for (int i = 0; i < 10 && !ouvert; ++i) QApplication::processEvents();
  sonde.stop();
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(serveur->AdresseServeur(), QStringLiteral("127.0.0.2"));
  EXPECT_EQ(serveur->PortServeur(), 49900);
  EXPECT_EQ(serveur->Nom(), QStringLiteral("127.0.0.2:49900"));
  // The name followed the address but the identifier did not: it still names the server for
  // whoever knew it before the change.
  EXPECT_EQ(serveur->IdentifiantUnique(), QStringLiteral("127.0.0.1:49700"));
}

// The banner of the entity held apart offers assistance; the servers' banners do not.
class TBandeauAvecAssistance : public QWidget, public IPorteurActionsAssistance {
 public:
  TBandeauAvecAssistance(QWidget* AOwner, IPtr<IFournisseurActionsAssistance> AFournisseur)
      : QWidget(AOwner), FFournisseur(std::move(AFournisseur)) {}
  IPtr<IFournisseurActionsAssistance> FournisseurActionsAssistance() const override { return FFournisseur; }

 private:
  IPtr<IFournisseurActionsAssistance> FFournisseur;
};

class TInstanciateurAvecAssistance : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
  ORQ_INTERFACES(TInstanciateurAvecAssistance, TObjetInterfacable, IInstanciateurFrameAdminServeur)
 public:
  TInstanciateurAvecAssistance() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Adds no menu, keeps the support context it was given, and hands the banner whatever
  // Fournisseur holds. That is null when a test sets none, which makes a banner without
  // assistance.
  QWidget* CreerFrameBandeau(QWidget* AOwner, QMenuBar*, TEntiteAdministrable*, TColor, QList<TypeInfosMenus>&,
                             TGestionMenuConfiguration*, const QString& AContexteAssistance) override {
    Contextes << AContexteAssistance;
    return new TBandeauAvecAssistance(AOwner, Fournisseur);
  }
  IPtr<IFournisseurActionsAssistance> Fournisseur;
  QStringList Contextes;
};

class TOuvertureFicheEssai : public TObjetInterfacable, public IOuvertureFicheAssistance {
  ORQ_INTERFACES(TOuvertureFicheEssai, TObjetInterfacable, IOuvertureFicheAssistance)
 public:
  TOuvertureFicheEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Keeps who asked and with which supplier, and opens nothing. The supplier is noted as a plain
  // pointer, for comparison only.
  void Ouvrir(QWidget* AOwner, const IPtr<IFournisseurActionsAssistance>& AFournisseur) override {
    Proprietaire = AOwner;
    Fournisseurs << AFournisseur.get();
  }
  QWidget* Proprietaire = nullptr;
  QList<IFournisseurActionsAssistance*> Fournisseurs;
};

TEST_F(Fenetre, LeBoutonAssistanceSuitLEntiteActive) {
  FServeurs->FEntite = CreerUnique<TServeurFactice>(QStringLiteral("Liste"), false);
  auto* serveur = FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  const auto instanciateur = CreerInterface<TInstanciateurAvecAssistance>();
  instanciateur->Fournisseur = IPtr<IFournisseurActionsAssistance>(
      CreerInterface<TFournisseurActionsAssistanceListeServeursADistance>(nullptr, QString()).get());
  TypePersonnalisationFormePrincipale personnalisation;
  // The instantiator serves the entity held apart alone. Servers get no assistance from it, which
  // is why the button has to go when the active entity changes to one of them.
  personnalisation.InstanciateurEntiteAPart = IPtr<IInstanciateurFrameAdminServeur>(instanciateur.get());
  forme.Personnaliser(personnalisation);
  forme.show();
  ASSERT_NE(forme.BoutonAssistance(), nullptr);
  EXPECT_EQ(forme.BoutonAssistance()->objectName(), QStringLiteral("BtnAssistanceAdminConnexionSrvEcranPri"));
  EXPECT_EQ(forme.BoutonAssistance()->Caption(), QStringLiteral("Assistance"));
  forme.ChangerEntiteActive(forme.EntiteActive(), FServeurs->FEntite.get(), false);
  EXPECT_TRUE(forme.BoutonAssistance()->isVisibleTo(&forme));
  const auto ouverture = CreerInterface<TOuvertureFicheEssai>();
  // Registered for the time of one click and removed right after, so the rest of the test runs
  // without it.
  TSingletonDictionnaireExtensions::AjouterExtension(IOuvertureFicheAssistance::IID,
                                                     IPtr<IInterface>(ouverture->CommeIInterface()));
  QTest::mouseClick(forme.BoutonAssistance(), Qt::LeftButton);
  TSingletonDictionnaireExtensions::SupprimerExtension(IOuvertureFicheAssistance::IID);
  EXPECT_EQ(ouverture->Fournisseurs, QList<IFournisseurActionsAssistance*>{instanciateur->Fournisseur.get()});
  EXPECT_EQ(ouverture->Proprietaire, &forme);
  // A server's banner offers none: the button goes.
  forme.ChangerEntiteActive(forme.EntiteActive(), serveur, false);
  EXPECT_FALSE(forme.BoutonAssistance()->isVisibleTo(&forme));
  forme.ChangerEntiteActive(serveur, nullptr, false);
  EXPECT_FALSE(forme.BoutonAssistance()->isVisibleTo(&forme));
}

// The support context of the personalisation reaches each banner the window makes.
TEST_F(Fenetre, LeContexteDAssistanceVaAuxBandeaux) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  const auto instanciateur = CreerInterface<TInstanciateurAvecAssistance>();
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.InstanciateurServeurs = IPtr<IInstanciateurFrameAdminServeur>(instanciateur.get());
  personnalisation.LogoEnteteFicheAssistance = QStringLiteral("AssistanceLogoOrq");
  forme.Personnaliser(personnalisation);
  forme.show();
  forme.ChangerEntiteActive(forme.EntiteActive(), serveur, false);
  // Checked first because the comparison that follows would also hold for an empty list, with 0
  // equal to 0.
  ASSERT_FALSE(instanciateur->Contextes.isEmpty());
  EXPECT_EQ(instanciateur->Contextes.count(QStringLiteral("AssistanceLogoOrq")), instanciateur->Contextes.size());
  forme.ChangerEntiteActive(serveur, nullptr, false);
}

}  // namespace essai_fenetre

namespace essai_fenetre {

// The padlock shows once the server is reached, after the banner and its "Assistance" were laid out: it takes a
// place of its own in the strip, on the screen, beside "Assistance" and not under it.
TEST_F(Fenetre, LeCadenasQuiApparaitALaPlaceALEcranACoteDeLAssistance) {
  auto* serveur = FServeurs->Preparer(QStringLiteral("S1"));
  TFormePrincipaleAdminServeur forme(IPtr<IGestionServeursAdministres>(FServeurs), QStringLiteral("Console"));
  const auto instanciateur = CreerInterface<TInstanciateurAvecAssistance>();
  instanciateur->Fournisseur = IPtr<IFournisseurActionsAssistance>(
      CreerInterface<TFournisseurActionsAssistanceListeServeursADistance>(nullptr, QString()).get());
  TypePersonnalisationFormePrincipale personnalisation;
  personnalisation.InstanciateurServeurs = IPtr<IInstanciateurFrameAdminServeur>(instanciateur.get());
  forme.Personnaliser(personnalisation);
  forme.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&forme));
  ASSERT_EQ(forme.EntiteActive(), serveur);
  ASSERT_TRUE(forme.BoutonAssistance()->isVisible());
  ASSERT_TRUE(forme.BoutonVerrou()->isHidden());
  serveur->ChangerEtat(QStringLiteral("En service"), true);
  // The padlock has just been shown: pending layout requests are handled here, so that the
  // positions read below are the final ones.
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  QWidget* cadenas = forme.BoutonVerrou();
  ASSERT_TRUE(cadenas->isVisible());
  // Both rectangles are expressed in the window's coordinates, as positions relative to different
  // parents cannot be compared.
  const QRect place(cadenas->mapTo(&forme, QPoint(0, 0)), cadenas->size());
  const QRect assistance(forme.BoutonAssistance()->mapTo(&forme, QPoint(0, 0)), forme.BoutonAssistance()->size());
  EXPECT_TRUE(forme.rect().contains(place)) << place.x() << " " << place.width();
  // Being inside the window is not enough: a child is cut off at the edges of its parent, so a
  // padlock beyond the strip would not be seen.
  EXPECT_TRUE(QRect(QPoint(0, 0), cadenas->parentWidget()->size()).contains(cadenas->geometry()))
      << cadenas->geometry().x() << " dans " << cadenas->parentWidget()->width();
  EXPECT_FALSE(place.intersects(assistance)) << place.x() << " " << assistance.x();
  // It goes with the server's reach, and the "Assistance" keeps its place.
  serveur->ChangerEtat(QStringLiteral("Eteint"), false);
  // Hiding the padlock is deferred, unlike showing it, so the queue has to run before the check.
  FGestion->Traiter(false);
  QApplication::processEvents();
  EXPECT_TRUE(cadenas->isHidden());
  EXPECT_TRUE(forme.rect().contains(QRect(forme.BoutonAssistance()->mapTo(&forme, QPoint(0, 0)),
                                          forme.BoutonAssistance()->size())));
  forme.ChangerEntiteActive(serveur, nullptr, false);
}

}  // namespace essai_fenetre
