#pragma once
// Menus built from actions. An action (TActionMenu) carries a caption, a category, an image number, its enabled
// and visible states and two handlers: OnUpdate, which sets those states, and OnExecute. A menu item
// (TItemMenu) follows one action, as the toolkit's action link does, and carries what the toolkit's menus do not:
// its group index, which orders the items of a menu. An item made with the caption "-" is a separator. Menus are
// QMenuBar and QMenu, their items QActions; an item with children carries a QMenu.
//
// The update handlers run in one pass (MettreAJourActionsMenu: at idle time, and for a menu's items before it
// opens); a pass over unchanged actions changes nothing and rebuilds no menu.

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"

#include <QIcon>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TActionMenu : public QAction {
 public:
  explicit TActionMenu(QObject* AOwner, const QString& ACaption = {});

  // Sub-menus of the category path ("x/Titre<4>/Sous"); see TUtilAffichageListeActions.
  QString Categorie;
  // Number of the action's image in its list; -1 for none.
  int32_t ImageIndex = -1;
  // Orders the items made for the action among their siblings.
  int32_t GroupIndex = 0;
  int32_t Tag = 0;
  // Why the action is disabled, shown as the hint of its items while they are greyed; empty: no hint.
  QString RaisonIndisponible;
  std::function<void(TActionMenu* ASender)> OnUpdate;
  std::function<void(TActionMenu* ASender)> OnExecute;

  // Runs OnUpdate; false when there is none.
  virtual bool Update();
  // What Update does in this class, without the virtual call: the update pass calls it directly for the actions
  // whose class is this one.
  bool LancerOnUpdate() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
  }
  // The update of a parent's action once its children's actions were updated (the update pass).
  virtual bool UpdateApresEnfants() { return Update(); }
  // Runs OnExecute while enabled; false when nothing ran.
  virtual bool Execute();
};

class TItemMenu;
class TMenuModele;

// A menu of the model keeps its items in order, read again only after an item was added or removed, so that the
// update pass walks them without copying the toolkit's list or asking each item's class.
class TSuiviItemsMenu {
 public:
  struct TypeItemSuivi {
    QAction* Item;
    // The same item when it is one of the model's, with its action and its sub-menu.
    TItemMenu* ItemMenu;
    TActionMenu* Action;
    TMenuModele* SousMenu;
    // The action is of this very class: its update is OnUpdate alone (TActionMenu::LancerOnUpdate).
    bool UpdateDeBase;
  };
  const QList<TypeItemSuivi>& ItemsSuivis() const;
  // Calls AFaire(item) for each item in order while it answers true. An item added or removed meanwhile (by an
  // update) leaves the walk on the list it started with, which lives until the last walk of the menu ends.
  template <class F>
  void PourChaqueItem(F&& AFaire) const {
    const QList<TypeItemSuivi>& items = ItemsSuivis();
    const TypeItemSuivi* item = items.constData();
    const TypeItemSuivi* const fin = item + items.size();
    const TParcoursEnCours parcours(this);
    for (; item != fin; ++item)
      if (!AFaire(*item)) break;
  }
  // An item changed its action or got its sub-menu.
  void Invalider();
  // Changes each time an item is added, removed or changed (text, states, separator…), or invalidated; never the
  // same for two menus, so that a value read from a menu since destroyed matches no other.
  uint64_t EtatItems() const { return FEtatItems; }

 protected:
  explicit TSuiviItemsMenu(QWidget* AWidget);
  ~TSuiviItemsMenu() = default;
  // From the widget's event handler.
  void SuivreEvenement(const QEvent* AEvenement);

 private:
  // Counts the walks of the menu in progress; the last to end releases the lists replaced during them.
  class TParcoursEnCours {
   public:
    explicit TParcoursEnCours(const TSuiviItemsMenu* AMenu) : FMenu(AMenu) { ++FMenu->FParcours; }
    ~TParcoursEnCours() {
      if (--FMenu->FParcours == 0 && !FMenu->FListesParcourues.isEmpty()) FMenu->FListesParcourues.clear();
    }
    TParcoursEnCours(const TParcoursEnCours&) = delete;
    TParcoursEnCours& operator=(const TParcoursEnCours&) = delete;

   private:
    const TSuiviItemsMenu* FMenu;
  };

  QWidget* FWidget;
  mutable QList<TypeItemSuivi> FItems;
  mutable bool FAJour = false;
  mutable int32_t FParcours = 0;
  uint64_t FEtatItems;
  mutable QList<QList<TypeItemSuivi>> FListesParcourues;
};

class TMenuModele : public QMenu, public TSuiviItemsMenu {
 public:
  explicit TMenuModele(QWidget* AParent = nullptr) : QMenu(AParent), TSuiviItemsMenu(this) {}

 protected:
  bool event(QEvent* AEvenement) override;
};

class TBarreMenusModele : public QMenuBar, public TSuiviItemsMenu {
 public:
  explicit TBarreMenusModele(QWidget* AParent = nullptr) : QMenuBar(AParent), TSuiviItemsMenu(this) {}

 protected:
  bool event(QEvent* AEvenement) override;
};

class TItemMenu : public TMenuItem {
 public:
  explicit TItemMenu(QObject* AOwner, const QString& ACaption = {});
  ~TItemMenu() override;

  // A separator item: caption "-".
  static TItemMenu* CreerSeparateur(QObject* AOwner, int32_t AGroupIndex = 0);

  int32_t GroupIndex = 0;
  // Number of the item's image in its menu's image list; -1 for none.
  int32_t ImageIndex = -1;

  // The item takes the action's caption, states and image and runs it when clicked.
  void SetAction(TActionMenu* AAction);
  TActionMenu* Action() const { return FAction; }
  // An image of the item's own (the shield), kept whatever its action shows.
  void SetIconePropre(const QIcon& AIcone);
  // The item's sub-menu, made on first use.
  TMenuModele* SousMenu();
  // None until made.
  TMenuModele* SousMenuExistant() const { return FSousMenu.get(); }
  QList<QAction*> Enfants() const;
  // Runs the action's update; false without action.
  bool MettreAJourAction();
  bool MettreAJourActionApresEnfants() { return FAction && FAction->UpdateApresEnfants(); }

 private:
  void CopierAction();
  // The menus holding the item read their items again.
  void InvaliderSuivis();

  QPointer<TActionMenu> FAction;
  QMetaObject::Connection FLien;
  QMetaObject::Connection FLienDestruction;
  bool FIconePropre = false;
  std::unique_ptr<TMenuModele> FSousMenu;
};

// The item is a separator: the toolkit's, or one captioned "-".
bool EstSeparateur(const QAction* AItem);
// The item does something when clicked: its own click event, or its action's execute handler.
bool AUnGestionnaire(const QAction* AItem);
int32_t GroupIndexItem(const QAction* AItem);
// The items of a menu bar or of an item's sub-menu.
QList<QAction*> ItemsDe(QWidget* AConteneur);

// Inserts AItem among AParent's items (a menu bar or a menu): before the first item that comes after it by group
// index (smaller first); on equal group indexes a separator comes first, then an item without handler and
// children, then the captions decide. Sets the item's group index.
void InsererItemMenu(QWidget* AParent, TItemMenu* AItem, int32_t AGroupe);

// The update of every item under AConteneur (depth first), then of the parents' visibility.
void MettreAJourActionsMenu(QWidget* AConteneur);
// Updates a menu's items each time it is about to open.
void MettreAJourAvantOuverture(QMenu* AMenu);

// The action of a parent menu item: it hides the item when none of its children is visible. After its children's
// update (the update pass) it looks at them again only when one of them, their list or the action itself changed
// since it last did: the answer would be the same.
class TActionVerifierFilsVisible : public TActionMenu {
 public:
  TActionVerifierFilsVisible(TItemMenu* AItem, const QString& ACaption);
  bool Update() override { return Verifier(true); }
  bool UpdateApresEnfants() override { return Verifier(false); }

 private:
  bool Verifier(bool AMettreAJourEnfants);

  QString FCaption;
  QPointer<TItemMenu> FItem;
  // What the last check saw: the sub-menu and its items' state; FVu is false when the action changed since.
  const TMenuModele* FSousMenuVu = nullptr;
  uint64_t FEtatItemsVu = 0;
  bool FVu = false;
};

// ---- Menus contributed by a banner ----------------------------------------------------------------------------

enum class TypeOptionFabricationMenus : uint8_t { OFM_Break, OFM_Elevation };

struct TypeInfosMenuPere {
  QString Caption;
  // A separator before the item when it is created.
  bool BREAK = false;
  int32_t GroupIndex = 0;
};

struct TypeAction {
  TActionMenu* Action = nullptr;
  QList<TypeOptionFabricationMenus> Options;
  bool A(TypeOptionFabricationMenus AOption) const { return Options.contains(AOption); }
};

struct TypeInfosMenus {
  // The path of parent menus from the menu bar down.
  QList<TypeInfosMenuPere> MenusPeres;
  // The actions under the last parent.
  QList<TypeAction> Actions;
};

// One TypeInfosMenus from parallel lists.
TypeInfosMenus ConstruireInfosMenus(const QStringList& ACaptions, const QList<bool>& ABreaks,
                                    const QList<int32_t>& AGroupes, const QList<TActionMenu*>& AActions,
                                    const QList<QList<TypeOptionFabricationMenus>>& AOptions);

// The items merged into a menu bar, by row, so that a row can be taken out again.
class TMenusFusionnes {
 public:
  // ABouclier: the shield for commands that need elevation; empty for an administrator.
  TMenusFusionnes(QMenuBar* AMenuBar, QIcon ABouclier) : FMenuBar(AMenuBar), FBouclier(std::move(ABouclier)) {}
  ~TMenusFusionnes();

  void FusionnerMenus(int32_t ARangee, const QList<TypeInfosMenus>& AMenus);
  // Removes the row's items from their parents, last remembered first, and frees them.
  void RetirerMenus(int32_t ARangee);
  const QList<QPointer<TItemMenu>>& Items(int32_t ARangee) const { return FItems[ARangee]; }

 private:
  TItemMenu* Creer(QWidget* AParent, int32_t ARangee, const QString& ACaption, int32_t AGroupe);

  QMenuBar* FMenuBar;
  QIcon FBouclier;
  QList<QPointer<TItemMenu>> FItems[2];
};
