/*
 * Fills a QMenu from a list of actions, sorting them into sub-menus named by each action's
 * category path. ConstruireMenu makes one item per action and creates the missing sub-menus on the
 * way. The images are kept as a property of the root menu, so several lists can be added to it one
 * after the other. A THackedAction stands behind each created sub-menu and shows it only while it
 * holds a visible item, which is why its state is recalculated once the filling is over.
 */
#include "Console/ActionsAssistance/UtilAffichageListeActions.h"

#include <QVariant>

namespace {

constexpr char ProprieteImagesMenuListeActions[] = "ImagesMenu";

struct TypeInfoCategorieListeActions {
  QString FTitre;
  int32_t FIndiceImage = -1;
};

// "Titre<4>": the title and image 4; a level without "<" is all title.
TypeInfoCategorieListeActions LireNiveauCategorieListeActions(const QString& ANiveau) {
  const qsizetype chevron = ANiveau.indexOf(QLatin1Char('<'));
  if (chevron < 0) return {ANiveau, -1};
  bool ok = false;
  // For "Titre<4>", mid gives "4>" and chopped leaves "4". Text that is not a number gives -1,
  // with the title still cut at the "<".
  const int32_t indice = ANiveau.mid(chevron + 1).chopped(1).toInt(&ok);
  return {ANiveau.left(chevron), ok ? indice : -1};
}

void DefinirImagesMenuListeActions(QMenu* AMenu, const QList<QIcon>& AImages) {
  AMenu->setProperty(ProprieteImagesMenuListeActions, QVariant::fromValue(AImages));
}

QIcon ImageDeMenuListeActions(const QMenu* AMenu, int32_t AIndice) {
  const QList<QIcon> images = ImagesMenu(AMenu);
  return AIndice >= 0 && AIndice < images.size() ? images[AIndice] : QIcon();
}

// An empty map means that nothing was renumbered, so the index passes unchanged. With a filled
// map, an index it lacks becomes -1, that is, no image.
int32_t ImageCorrespondanteListeActions(const QMap<int32_t, int32_t>& ACorrespondance, int32_t AIndice) {
  if (ACorrespondance.isEmpty()) return AIndice;
  return ACorrespondance.value(AIndice, -1);
}

}  // namespace

TActionMenu* TListeActions::Ajouter(const QString& ACaption, const QString& ACategorie) {
  auto* action = new TActionMenu(this, ACaption);
  action->Categorie = ACategorie;
  Actions << action;
  return action;
}

QList<QIcon> ImagesMenu(const QMenu* AMenu) {
  return AMenu ? AMenu->property(ProprieteImagesMenuListeActions).value<QList<QIcon>>() : QList<QIcon>();
}

bool THackedAction::Update() {
  TActionMenu::Update();
  RecalculerVisibilite();
  return true;
}

// Separators do not count: a sub-menu left with only separators and hidden items is hidden, and so
// is the action when FMenu is null. The scan stops at the first visible item.
void THackedAction::RecalculerVisibilite() {
  bool visible = false;
  if (FMenu)
    for (QAction* item : FMenu->actions()) {
      if (auto* itemMenu = dynamic_cast<TItemMenu*>(item)) itemMenu->MettreAJourAction();
      if (!EstSeparateur(item) && item->isVisible()) {
        visible = true;
        break;
      }
    }
  if (isVisible() != visible) setVisible(visible);
}

void TUtilAffichageListeActions::AjouterListeImage(const QList<QIcon>& AListeImages, QMenu* AMenuPere) {
  if (!AListeImages.isEmpty() && AMenuPere && ImagesMenu(AMenuPere).isEmpty())
    DefinirImagesMenuListeActions(AMenuPere, AListeImages);
}

// Returns the number of entries counted as added, the separator included. The position q starts
// after the items already present and advances with that count.
int32_t TUtilAffichageListeActions::ConstruireMenu(TListeActions* AListeActions, QMenu* AMenuPere,
                                                   bool AAvecSeparateur) {
  if (!AListeActions || !AMenuPere || AListeActions->Actions.isEmpty()) return 0;
  int32_t resultat = 0;
  qsizetype q = AMenuPere->actions().size();
  QMap<int32_t, int32_t> correspondance;
  if (AMenuPere->actions().isEmpty()) DefinirImagesMenuListeActions(AMenuPere, {});
  if (!AListeActions->Images.isEmpty()) {
    QList<QIcon> images = ImagesMenu(AMenuPere);
    if (images.isEmpty()) {
      images = AListeActions->Images;
    } else {
      for (qsizetype n = 0; n < AListeActions->Images.size(); ++n) {
        images << AListeActions->Images[n];
        // With 5 images already in the menu and 3 in the list, indices 0, 1 and 2 become 5, 6 and
        // 7, so the indices of earlier lists stay valid.
        correspondance.insert(static_cast<int32_t>(n), static_cast<int32_t>(images.size() - 1));
      }
    }
    DefinirImagesMenuListeActions(AMenuPere, images);
  }
  const auto inserer = [](QMenu* AConteneur, QAction* AItem, qsizetype APosition) {
    const QList<QAction*> items = AConteneur->actions();
    if (APosition >= items.size())
      AConteneur->addAction(AItem);
    else
      AConteneur->insertAction(items[APosition], AItem);
  };
  // No separator goes at the top of an empty menu or straight after another one.
  if (AAvecSeparateur && q > 0 && !EstSeparateur(AMenuPere->actions().at(q - 1))) {
    inserer(AMenuPere, TItemMenu::CreerSeparateur(AMenuPere), q);
    ++q;
    ++resultat;
  }
  QList<THackedAction*> categories;
  QMenu* precedent = nullptr;
  for (TActionMenu* action : AListeActions->Actions) {
    auto* item = new TItemMenu(AMenuPere);
    item->SetAction(action);
    item->Tag = action->Tag;
    const int32_t image = ImageCorrespondanteListeActions(correspondance, action->ImageIndex);
    // An icon the action already carries wins over the list's image.
    if (image >= 0 && action->icon().isNull()) item->setIcon(ImageDeMenuListeActions(AMenuPere, image));
    action->Update();
    // The container: the sub-menu of each level of the category path.
    QMenu* conteneur = AMenuPere;
    qsizetype pointInsertion = q;
    const QStringList niveaux = action->Categorie.split(QLatin1Char('/'));
    // Level 0 is skipped: "A/B<4>/C" puts the action in C inside B, while a path without "/"
    // leaves it directly in AMenuPere.
    for (qsizetype n = 1; n < niveaux.size(); ++n) {
      const TypeInfoCategorieListeActions info = LireNiveauCategorieListeActions(niveaux[n]);
      QMenu* sousMenu = nullptr;
      for (QAction* existant : conteneur->actions())
        if (existant->menu() && existant->text() == info.FTitre) sousMenu = existant->menu();
      if (!sousMenu) {
        auto* itemCategorie = new TItemMenu(AMenuPere, info.FTitre);
        sousMenu = itemCategorie->SousMenu();
        auto* hacked = new THackedAction(AListeActions, info.FTitre, sousMenu);
        const int32_t imageCategorie = ImageCorrespondanteListeActions(correspondance, info.FIndiceImage);
        hacked->ImageIndex = imageCategorie;
        if (imageCategorie >= 0) hacked->setIcon(ImageDeMenuListeActions(AMenuPere, imageCategorie));
        itemCategorie->SetAction(hacked);
        hacked->RecalculerVisibilite();
        categories << hacked;
        inserer(conteneur, itemCategorie,
                conteneur->actions().size() <= pointInsertion + 1 ? conteneur->actions().size() : pointInsertion);
      }
      pointInsertion = sousMenu->actions().size();
      conteneur = sousMenu;
    }
    // A run of consecutive actions in the same sub-menu counts once.
    if (conteneur != precedent && conteneur != AMenuPere) {
      ++q;
      ++resultat;
    }
    precedent = conteneur;
    conteneur->addAction(item);
    if (conteneur == AMenuPere) {
      ++q;
      ++resultat;
    }
  }
  // Outer sub-menus were appended before the inner ones, so going backwards settles the inner ones
  // first; an outer one's visibility depends on the items it holds.
  for (qsizetype n = categories.size() - 1; n >= 0; --n) categories[n]->Update();
  return resultat;
}
