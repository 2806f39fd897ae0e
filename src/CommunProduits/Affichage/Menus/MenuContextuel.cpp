/*
 * Rebuilds a popup menu from contributed items just before it opens. The constructor hooks
 * Construire to the popup's OnInitBeforePopup; Construire empties the menu, sorts the
 * contributions, lets its own OnInitBeforePopup adjust them, then adds copies. The contributed
 * actions stay with their owners: a copy forwards its click to its source and is discarded at the
 * next rebuild.
 */
#include "CommunProduits/Affichage/Menus/MenuContextuel.h"

#include "Plateforme/ComparaisonTextes.h"

#include <algorithm>

QString TMenuContextuelItem::Libelle() const {
  if (!FCaption.isEmpty()) return FCaption;
  return FMenuItem ? FMenuItem->text() : QString();
}

// The returned pointer stays valid when the list grows or is sorted, because the vector moves the
// unique_ptr and not the element itself.
TMenuContextuelItem* TListeMenuContextuelItem::Ajouter(QAction* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                                                       const QString& ACaption, int32_t AImageInd,
                                                       int32_t AImageEna) {
  auto element = std::make_unique<TMenuContextuelItem>();
  element->FMenuItem = AMenuItem;
  element->FGroupe = AGroupe;
  element->FRang = ARang;
  element->FCaption = ACaption;
  element->FImageInd = AImageInd;
  element->FImageEna = AImageEna;
  FElements.push_back(std::move(element));
  return FElements.back().get();
}

// Group 1 rank 2 comes before group 2 rank 1; the caption only decides between equal groups and
// ranks, and it is the one displayed, through Libelle.
void TListeMenuContextuelItem::Trier() {
  std::stable_sort(FElements.begin(), FElements.end(), [](const auto& a, const auto& b) {
    if (a->FGroupe != b->FGroupe) return a->FGroupe < b->FGroupe;
    if (a->FRang != b->FRang) return a->FRang < b->FRang;
    return AnsiCompareText(a->Libelle(), b->Libelle()) < 0;
  });
}

TMenuContextuel::TMenuContextuel(TQzPopupMenu* AMenu) : TObjetInterfacable(TLiberation::ParProprietaire), FMenu(AMenu) {
  if (AMenu) AMenu->OnInitBeforePopup = [this](QObject* ASender) { Construire(ASender); };
}

// The menu can outlive this object, and its handler holds a pointer to it.
TMenuContextuel::~TMenuContextuel() {
  if (FMenu) FMenu->OnInitBeforePopup = nullptr;
}

TMenuContextuelItem* TMenuContextuel::Ajouter(QAction* AMenuItem, uint32_t AGroupe, uint32_t ARang) {
  return FListe.Ajouter(AMenuItem, AGroupe, ARang == 0 ? static_cast<uint32_t>(FListe.Count()) : ARang, {}, -1, -1);
}

namespace {

// Empties the menu: the toolkit frees the copies the menu owns; their sub-menus go with them.
void ViderMenu(QMenu* AMenu) {
  // Gathered before clear(), which deletes the actions leading to these menus. An action does not
  // own the menu set on it, so they need a delete of their own. Actions that belong to someone
  // else are merely removed, and their menus are left alone.
  QList<QMenu*> sousMenus;
  for (QAction* item : AMenu->actions())
    if (item->parent() == AMenu && item->menu() && item->menu()->parent() == AMenu) sousMenus << item->menu();
  AMenu->clear();
  qDeleteAll(sousMenus);
}

}  // namespace

void TMenuContextuel::Construire(QObject*) {
  if (!FMenu) return;
  // No private window message goes to the main form first: Qt windows have no message loop of their own to send
  // it to, and no window of the console would react to it.
  ViderMenu(FMenu);
  FListe.Trier();
  if (OnInitBeforePopup) OnInitBeforePopup(this);
  const QList<QIcon>* images = FListe.ImageList;
  for (int32_t i = 0; i < FListe.Count(); ++i) {
    const TMenuContextuelItem* element = FListe.Elements(i);
    // A contributor may have destroyed its action since it was added.
    if (!element->FMenuItem) continue;
    if (i > 0 && element->FGroupe != FListe.Elements(i - 1)->FGroupe) FMenu->addSeparator();
    // Owned by the popup, which is what lets ViderMenu free it at the next opening.
    QAction* copie = CreerMenuItem(nullptr);
    CopierMenuItem(element->FMenuItem, copie);
    if (!element->FCaption.isEmpty()) copie->setText(element->FCaption);
    const QVariant indexItem = element->FMenuItem->property(ProprieteIndexImage);
    // The contribution's index wins over the item's property. With FImageInd 4 and FImageEna 7, an
    // enabled item shows image 4 and a disabled one image 7. An index of -1 or beyond the list
    // leaves the icon copied from the source.
    int32_t image = element->FImageInd != -1 ? element->FImageInd : indexItem.isValid() ? indexItem.toInt() : -1;
    if (image != -1 && !element->FMenuItem->isEnabled()) image = element->FImageEna;
    if (images && image >= 0 && image < images->size()) copie->setIcon(images->at(image));
    copie->setProperty(ProprieteIndexImage, image);
    FMenu->addAction(copie);
  }
  if (OnMenuConstruit) OnMenuConstruit(FMenu);
}

void TMenuContextuel::CopierMenuItem(const QAction* ASource, QAction*& ADest) {
  ADest->setText(ASource->text());
  ADest->setSeparator(ASource->isSeparator());
  // Only a source with a click is connected. AUnClic counts connections, so connecting the others
  // would make titles and inert items pass for active ones in the search threshold and the HTML
  // export.
  if (AUnClic(ASource)) {
    QPointer<QAction> source = const_cast<QAction*>(ASource);
    QObject::connect(ADest, &QAction::triggered, ADest, [source] {
      if (source) source->trigger();
    });
  }
  // The copy stands outside the source's own menu, so the state of the source's ancestors is
  // folded into its visibility here.
  ADest->setVisible(EstVisible(ASource));
  ADest->setEnabled(ASource->isEnabled());
  ADest->setShortcut(ASource->shortcut());
  ADest->setIcon(ASource->icon());
  ADest->setProperty(ProprieteIndexImage, ASource->property(ProprieteIndexImage));
  auto* sourceItem = dynamic_cast<const TMenuItem*>(ASource);
  if (auto* destItem = dynamic_cast<TMenuItem*>(ADest); destItem && sourceItem) destItem->Tag = sourceItem->Tag;
  if (ASource->menu()) {
    // Sub-menus are copied recursively; their items belong to the new sub-menu and are freed with
    // it.
    auto* sousMenu = new QMenu(FMenu);
    for (const QAction* sousItem : ASource->menu()->actions()) {
      QAction* copie = CreerMenuItem(sousMenu);
      CopierMenuItem(sousItem, copie);
      sousMenu->addAction(copie);
    }
    ADest->setMenu(sousMenu);
  }
}

// The item's own disabled state does not hide it: it is shown greyed, whereas a disabled ancestor
// hides it.
bool TMenuContextuel::EstVisible(const QAction* AItem) const {
  if (!AItem->isVisible()) return false;
  for (const QAction* parent = ItemParent(AItem); parent; parent = ItemParent(parent))
    if (!parent->isVisible() || !parent->isEnabled()) return false;
  return true;
}

QAction* TMenuContextuel::CreerMenuItem(QObject* AOwner) {
  return new TMenuItem(AOwner ? AOwner : static_cast<QObject*>(FMenu.data()));
}
