/*
 * Links menu items to actions, keeps their states current and merges contributed menus into a menu
 * bar. An action's change is copied to its item, and a click on the item runs the action. Each
 * model menu caches its items in a list that is dropped when an item is added, removed or
 * relinked, and carries a state number that also moves when an item changes. The update pass walks
 * those lists children first, so that a parent's action can then hide a parent with nothing
 * visible under it. Merged items are remembered by row, so that a row can be removed alone.
 */
#include "Console/Menus/MenusActions.h"

#include "Application/ExceptionApplication.h"

#include <QActionEvent>
#include <QHelpEvent>
#include <QMenuBar>
#include <QToolTip>

#include <typeinfo>
#include <utility>

TActionMenu::TActionMenu(QObject* AOwner, const QString& ACaption) : QAction(ACaption, AOwner) {}

bool TActionMenu::Update() { return LancerOnUpdate(); }

bool TActionMenu::Execute() {
  // Tests the enabled state left by the last update; OnUpdate is not run again here.
  if (!OnExecute || !isEnabled()) return false;
  OnExecute(this);
  return true;
}

const QList<TSuiviItemsMenu::TypeItemSuivi>& TSuiviItemsMenu::ItemsSuivis() const {
  if (!FAJour) {
    // A walk in progress keeps reading the list it started with.
    if (FParcours > 0)
      FListesParcourues << std::exchange(FItems, QList<TypeItemSuivi>());
    else
      FItems.clear();
    // An item that is not a TItemMenu still gets an entry, with null pointers, because its
    // visibility counts for the parent. The pointers are raw: they stay valid only because each
    // addition, removal, relinking or action destruction invalidates the list.
    for (QAction* item : FWidget->actions()) {
      auto* itemMenu = dynamic_cast<TItemMenu*>(item);
      TActionMenu* action = itemMenu ? itemMenu->Action() : nullptr;
      // The exact class is compared because a derived action may override Update and must then go
      // through the virtual call.
      FItems << TypeItemSuivi{item, itemMenu, action, itemMenu ? itemMenu->SousMenuExistant() : nullptr,
                              action && typeid(*action) == typeid(TActionMenu)};
    }
    FAJour = true;
  }
  return FItems;
}

namespace {

// The source of the menus' item states: each value is given once.
uint64_t NouvelEtatItems() {
  static uint64_t dernier = 0;
  // The first value given is 1, which leaves 0 free to mean "no sub-menu" in
  // TActionVerifierFilsVisible.
  return ++dernier;
}

}  // namespace

TSuiviItemsMenu::TSuiviItemsMenu(QWidget* AWidget) : FWidget(AWidget), FEtatItems(NouvelEtatItems()) {}

// Only marks the list as stale; the next ItemsSuivis rebuilds it. The new state number makes a
// parent's action look at its children again.
void TSuiviItemsMenu::Invalider() {
  FAJour = false;
  FEtatItems = NouvelEtatItems();
}

void TSuiviItemsMenu::SuivreEvenement(const QEvent* AEvenement) {
  switch (AEvenement->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved: Invalider(); break;
    // A changed text or state leaves the pointers in the list valid, so only the state number
    // moves and nothing is rebuilt.
    case QEvent::ActionChanged: FEtatItems = NouvelEtatItems(); break;
    default: break;
  }
}

bool TMenuModele::event(QEvent* AEvenement) {
  SuivreEvenement(AEvenement);
  // A greyed item that knows why says so under the pointer; the other items keep no hint, as before.
  if (AEvenement->type() == QEvent::ToolTip) {
    const auto* aide = static_cast<const QHelpEvent*>(AEvenement);
    auto* item = dynamic_cast<TItemMenu*>(actionAt(aide->pos()));
    const TActionMenu* action = item ? item->Action() : nullptr;
    if (action && !item->isEnabled() && !action->RaisonIndisponible.isEmpty()) {
      // Given the item's rectangle, the hint goes away once the pointer leaves that item.
      QToolTip::showText(aide->globalPos(), action->RaisonIndisponible, this, actionGeometry(item));
    } else {
      QToolTip::hideText();
    }
    // The event stops here, so QMenu never shows a hint of its own.
    return true;
  }
  return QMenu::event(AEvenement);
}

bool TBarreMenusModele::event(QEvent* AEvenement) {
  SuivreEvenement(AEvenement);
  return QMenuBar::event(AEvenement);
}

TItemMenu::TItemMenu(QObject* AOwner, const QString& ACaption) : TMenuItem(AOwner) {
  // A separator keeps no text: the menus would draw it as a section title, and never collapse it.
  if (ACaption == QLatin1String("-"))
    setSeparator(true);
  else
    setText(ACaption);
  // What the action raises goes to the application's exception event from here: an exception must not cross the
  // toolkit's frames (built without exceptions, they would leave their own guards behind).
  connect(this, &QAction::triggered, this, [this] {
    try {
      if (FAction) FAction->Execute();
    } catch (...) {
      TraiterExceptionApplication(this, std::current_exception());
    }
  });
}

TItemMenu::~TItemMenu() {
  // The sub-menu is freed after this body, with the members, so the toolkit must let go of it
  // first.
  if (FSousMenu) setMenu(static_cast<QMenu*>(nullptr));
}

TItemMenu* TItemMenu::CreerSeparateur(QObject* AOwner, int32_t AGroupIndex) {
  auto* item = new TItemMenu(AOwner, QStringLiteral("-"));
  item->GroupIndex = AGroupIndex;
  return item;
}

// Follows AAction without owning it. The old links are cut first, or the former action would go on
// writing its state into the item. With null the item keeps the last text and states it copied.
void TItemMenu::SetAction(TActionMenu* AAction) {
  if (FLien) disconnect(FLien);
  if (FLienDestruction) disconnect(FLienDestruction);
  FAction = AAction;
  InvaliderSuivis();
  if (!AAction) return;
  FLien = connect(AAction, &QAction::changed, this, [this] { CopierAction(); });
  // The menus' lists hold the raw action pointer. Qt clears FAction before sending destroyed, so
  // the rebuilt list finds no action.
  FLienDestruction = connect(AAction, &QObject::destroyed, this, [this] { InvaliderSuivis(); });
  CopierAction();
}

void TItemMenu::InvaliderSuivis() {
  // TSuiviItemsMenu is not a QObject, hence the cast across; other objects holding the item are
  // skipped.
  for (QObject* objet : associatedObjects())
    if (auto* suivi = dynamic_cast<TSuiviItemsMenu*>(objet)) suivi->Invalider();
}

void TItemMenu::SetIconePropre(const QIcon& AIcone) {
  // From here on CopierAction leaves the icon alone; nothing resets the flag.
  FIconePropre = true;
  setIcon(AIcone);
}

void TItemMenu::CopierAction() {
  if (!FAction) return;
  setText(FAction->text());
  setEnabled(FAction->isEnabled());
  setVisible(FAction->isVisible());
  setToolTip(FAction->toolTip());
  // A check mark follows its action's; an item checked by its own code keeps its state.
  if (FAction->isCheckable()) {
    setCheckable(true);
    setChecked(FAction->isChecked());
  }
  if (!FIconePropre) setIcon(FAction->icon());
  ImageIndex = FAction->ImageIndex;
}

// Making the sub-menu also connects its update before opening and invalidates the menus holding
// this item, whose entries still say it has none.
TMenuModele* TItemMenu::SousMenu() {
  if (!FSousMenu) {
    FSousMenu = std::make_unique<TMenuModele>();
    FSousMenu->setTitle(text());
    MettreAJourAvantOuverture(FSousMenu.get());
    setMenu(FSousMenu.get());
    InvaliderSuivis();
  }
  return FSousMenu.get();
}

QList<QAction*> TItemMenu::Enfants() const { return FSousMenu ? FSousMenu->actions() : QList<QAction*>(); }

bool TItemMenu::MettreAJourAction() { return FAction && FAction->Update(); }

bool EstSeparateur(const QAction* AItem) {
  return AItem && (AItem->isSeparator() || AItem->text() == QLatin1String("-"));
}

bool AUnGestionnaire(const QAction* AItem) {
  // An item listens to itself for its action: only its click event and its action's handler count.
  if (const auto* item = dynamic_cast<const TItemMenu*>(AItem))
    return !item->isSeparator() &&
           (static_cast<bool>(item->OnClick) || (item->Action() && static_cast<bool>(item->Action()->OnExecute)));
  return AUnClic(AItem);
}

int32_t GroupIndexItem(const QAction* AItem) {
  const auto* item = dynamic_cast<const TItemMenu*>(AItem);
  // An action from outside the model counts as group 0.
  return item ? item->GroupIndex : 0;
}

QList<QAction*> ItemsDe(QWidget* AConteneur) { return AConteneur ? AConteneur->actions() : QList<QAction*>(); }

namespace {

bool AEnfantsItemMenu(const QAction* AItem) { return AItem->menu() && !AItem->menu()->actions().isEmpty(); }

// AItem (new) comes before AExistant.
bool ItemMenuVientAvant(const TItemMenu* AItem, const QAction* AExistant) {
  // The group decides first: group 1 comes before group 2 whatever the captions.
  const int32_t groupeA = AItem->GroupIndex;
  const int32_t groupeB = GroupIndexItem(AExistant);
  if (groupeA != groupeB) return groupeA < groupeB;
  // Within a group, a new separator stops at the first item, and a new item passes an existing
  // separator. A parent created right after its separator therefore lands just below it.
  if (EstSeparateur(AItem)) return true;
  if (EstSeparateur(AExistant)) return false;
  if (!AUnGestionnaire(AItem) && !AEnfantsItemMenu(AItem)) return true;
  // Between two items that do something the caption decides: "Fermer" goes between "Copier" and
  // "Ouvrir". The strict comparison puts a new item after one with the same caption.
  if (AUnGestionnaire(AExistant) || AEnfantsItemMenu(AExistant))
    return QString::compare(LibelleSansAccelerateur(AItem->text()), LibelleSansAccelerateur(AExistant->text()),
                            Qt::CaseInsensitive) < 0;
  return false;
}

}  // namespace

void InsererItemMenu(QWidget* AParent, TItemMenu* AItem, int32_t AGroupe) {
  // Set before the loop, because the comparison reads it.
  AItem->GroupIndex = AGroupe;
  for (QAction* existant : ItemsDe(AParent))
    if (existant != AItem && ItemMenuVientAvant(AItem, existant)) {
      AParent->insertAction(existant, AItem);
      return;
    }
  AParent->addAction(AItem);
}

namespace {

void MettreAJourItemsSuivis(const TSuiviItemsMenu* AMenu) {
  AMenu->PourChaqueItem([](const TSuiviItemsMenu::TypeItemSuivi& suivi) {
    if (suivi.SousMenu) {
      // Children come first: UpdateApresEnfants then relies on visibilities that are already
      // current.
      MettreAJourItemsSuivis(suivi.SousMenu);
      if (suivi.Action) suivi.Action->UpdateApresEnfants();
    } else if (suivi.UpdateDeBase) {
      suivi.Action->LancerOnUpdate();
    } else if (suivi.Action) {
      suivi.Action->Update();
    }
    return true;
  });
}

// The menus of the model as their item lists; the two classes of the model are recognised by their type before
// the general cast, which walks the toolkit's class tree.
const TSuiviItemsMenu* SuiviDe(QWidget* AConteneur) {
  // Must come first, since typeid on a dereferenced null pointer throws.
  if (!AConteneur) return nullptr;
  const std::type_info& type = typeid(*AConteneur);
  if (type == typeid(TBarreMenusModele)) return static_cast<const TBarreMenusModele*>(AConteneur);
  if (type == typeid(TMenuModele)) return static_cast<const TMenuModele*>(AConteneur);
  return dynamic_cast<const TSuiviItemsMenu*>(AConteneur);
}

}  // namespace

void MettreAJourActionsMenu(QWidget* AConteneur) {
  if (const TSuiviItemsMenu* suivi = SuiviDe(AConteneur)) {
    MettreAJourItemsSuivis(suivi);
    return;
  }
  // Path for plain toolkit menus, which keep no list: the toolkit's own is copied and each item
  // cast.
  for (QAction* action : ItemsDe(AConteneur)) {
    auto* item = dynamic_cast<TItemMenu*>(action);
    if (!item) continue;
    if (QMenu* sousMenu = item->menu()) MettreAJourActionsMenu(sousMenu);
    item->MettreAJourAction();
  }
}

void MettreAJourAvantOuverture(QMenu* AMenu) {
  // AMenu is also the connection's context, so the connection ends with the menu.
  QObject::connect(AMenu, &QMenu::aboutToShow, AMenu, [AMenu] { MettreAJourActionsMenu(AMenu); });
}

TActionVerifierFilsVisible::TActionVerifierFilsVisible(TItemMenu* AItem, const QString& ACaption)
    : TActionMenu(AItem, ACaption), FCaption(ACaption), FItem(AItem) {
  // Its text or visibility set from outside is put right at the next check.
  connect(this, &QAction::changed, this, [this] { FVu = false; });
}

// Shows the parent item when at least one child other than a separator is visible. With
// AMettreAJourEnfants it updates the children as it goes; without, it trusts the pass that has
// just updated them and may skip the walk.
bool TActionVerifierFilsVisible::Verifier(bool AMettreAJourEnfants) {
  const TMenuModele* sousMenu = FItem ? FItem->SousMenuExistant() : nullptr;
  // Skips only if the action is unchanged since the last check and the sub-menu is the same with
  // the same state number. A child that was hidden meanwhile has moved that number.
  if (!AMettreAJourEnfants && FVu && sousMenu == FSousMenuVu && (!sousMenu || sousMenu->EtatItems() == FEtatItemsVu))
    return true;
  setText(FCaption);
  bool filsVisible = false;
  if (sousMenu)
    sousMenu->PourChaqueItem([&](const TSuiviItemsMenu::TypeItemSuivi& enfant) {
      if (AMettreAJourEnfants && enfant.Action) {
        if (enfant.UpdateDeBase)
          enfant.Action->LancerOnUpdate();
        else
          enfant.Action->Update();
      }
      filsVisible = enfant.Item->isVisible() && !enfant.Item->isSeparator();
      // Stops at the first visible child, so the children after it are not updated by this walk.
      return !filsVisible;
    });
  // The item follows through the action's change; a visibility written twice the same changes nothing.
  setVisible(filsVisible);
  FSousMenuVu = sousMenu;
  // Read after the walk, so that changes made by the children's own updates are included.
  FEtatItemsVu = sousMenu ? sousMenu->EtatItems() : 0;
  // Must come last: setText and setVisible above can send changed, whose handler puts FVu back to
  // false.
  FVu = true;
  return true;
}

TypeInfosMenus ConstruireInfosMenus(const QStringList& ACaptions, const QList<bool>& ABreaks,
                                    const QList<int32_t>& AGroupes, const QList<TActionMenu*>& AActions,
                                    const QList<QList<TypeOptionFabricationMenus>>& AOptions) {
  TypeInfosMenus infos;
  // The captions set the number of parents, and shorter lists are filled in: with two captions and
  // one break, the second parent gets no separator and, without a group, group 0.
  for (qsizetype i = 0; i < ACaptions.size(); ++i)
    infos.MenusPeres << TypeInfosMenuPere{ACaptions[i], i < ABreaks.size() && ABreaks[i],
                                          i < AGroupes.size() ? AGroupes[i] : 0};
  for (qsizetype i = 0; i < AActions.size(); ++i)
    infos.Actions << TypeAction{AActions[i], i < AOptions.size() ? AOptions[i] : QList<TypeOptionFabricationMenus>()};
  return infos;
}

TMenusFusionnes::~TMenusFusionnes() {
  // Row 1 goes first, as its items may sit in sub-menus created for row 0.
  RetirerMenus(1);
  RetirerMenus(0);
}

TItemMenu* TMenusFusionnes::Creer(QWidget* AParent, int32_t ARangee, const QString& ACaption, int32_t AGroupe) {
  // The item's owner is the menu bar, whichever menu shows it; the row's list is what finds it
  // again.
  auto* item = new TItemMenu(FMenuBar, ACaption);
  InsererItemMenu(AParent, item, AGroupe);
  FItems[ARangee] << item;
  return item;
}

// Walks each path down from the bar, reusing parents that exist and creating the others, then
// inserts the actions under the last one. ARangee indexes a two-entry array, so it must be 0 or 1.
void TMenusFusionnes::FusionnerMenus(int32_t ARangee, const QList<TypeInfosMenus>& AMenus) {
  for (const TypeInfosMenus& infos : AMenus) {
    QWidget* parent = FMenuBar;
    for (const TypeInfosMenuPere& pere : infos.MenusPeres) {
      TItemMenu* trouve = nullptr;
      for (QAction* enfant : ItemsDe(parent))
        if (LibelleSansAccelerateur(enfant->text()) == LibelleSansAccelerateur(pere.Caption))
          if ((trouve = dynamic_cast<TItemMenu*>(enfant))) break;
      // Only a parent created here is recorded in the row. One found in place stays when this row
      // is removed.
      if (!trouve) {
        if (pere.BREAK) Creer(parent, ARangee, QStringLiteral("-"), pere.GroupIndex);
        trouve = Creer(parent, ARangee, pere.Caption, pere.GroupIndex);
        trouve->SetAction(new TActionVerifierFilsVisible(trouve, pere.Caption));
      }
      parent = trouve->SousMenu();
    }
    for (const TypeAction& action : infos.Actions) {
      if (!action.Action) continue;
      if (action.A(TypeOptionFabricationMenus::OFM_Break))
        Creer(parent, ARangee, QStringLiteral("-"), action.Action->GroupIndex);
      auto* item = new TItemMenu(FMenuBar);
      // Linked before the insertion, because the position depends on the caption and handler the
      // action brings.
      item->SetAction(action.Action);
      if (action.A(TypeOptionFabricationMenus::OFM_Elevation) && !FBouclier.isNull()) item->SetIconePropre(FBouclier);
      InsererItemMenu(parent, item, action.Action->GroupIndex);
      FItems[ARangee] << item;
    }
  }
  // A first update of the top two levels, children before their parent, so that the bar is right
  // before the next pass.
  for (QAction* haut : ItemsDe(FMenuBar))
    if (auto* item = dynamic_cast<TItemMenu*>(haut)) {
      for (QAction* enfant : item->Enfants())
        if (auto* fils = dynamic_cast<TItemMenu*>(enfant)) fils->MettreAJourAction();
      item->MettreAJourAction();
    }
}

void TMenusFusionnes::RetirerMenus(int32_t ARangee) {
  auto& items = FItems[ARangee];
  while (!items.isEmpty()) {
    // Parents are recorded before their children, so taking from the end frees children first. An
    // item already destroyed reads as null, and deleting null does nothing.
    QPointer<TItemMenu> item = items.takeLast();
    delete item.data();
  }
}
