/*
 * Keeps a tree of sectors and a flat list of elements, then turns them into the actions of a
 * QMenu. A sector or element is known by its index in FSecteurs or FElements, while FRangSects and
 * FRangElems hold those numbers in display order, so an insertion in the middle renumbers nothing.
 * Sectors must be added before their actions, since AjouterActionMenu refuses an unknown name.
 * MettreAJourMenu then walks FRangElems to bring the sub-menu in line, and gives the top item a
 * new TAction_RethinkLines, whose Update decides which separators show.
 */
#include "Console/Menus/GestionStructureMenu.h"

TAction_RethinkLines::TAction_RethinkLines(TItemMenu* AItem) : TActionMenu(AItem, AItem->text()), FItem(AItem) {
  // Does nothing, but keeps the item enabled.
  OnExecute = [](TActionMenu*) {};
}

bool TAction_RethinkLines::Update() {
  if (!FItem) return false;
  setText(FItem->text());
  const QList<QAction*> items = FItem->Enfants();
  // Must run before the pass below, which reads the visibility that these updates can change.
  for (QAction* item : items)
    if (auto* itemMenu = dynamic_cast<TItemMenu*>(item)) itemMenu->MettreAJourAction();
  // A separator shows only between two visible items.
  QAction* separateurEnAttente = nullptr;
  // With separator, A, separator, hidden B, separator, C: the first is hidden as nothing visible
  // precedes it, the second waits after A and is hidden when the third replaces it, and C shows
  // the third.
  bool avantVisible = false;
  for (QAction* item : items) {
    if (EstSeparateur(item)) {
      if (separateurEnAttente) separateurEnAttente->setVisible(false);
      separateurEnAttente = avantVisible ? item : nullptr;
      if (!avantVisible) item->setVisible(false);
      continue;
    }
    if (!item->isVisible()) continue;
    if (separateurEnAttente) separateurEnAttente->setVisible(true);
    separateurEnAttente = nullptr;
    avantVisible = true;
  }
  if (separateurEnAttente) separateurEnAttente->setVisible(false);
  return true;
}

QStringList TStructureMenu::OrdreSecteurs() const {
  QStringList noms;
  for (int32_t secteur : FRangSects) noms << FSecteurs[secteur].libelle;
  return noms;
}

int32_t TStructureMenu::TrouverSecteur(const QString& ALibelle) const {
  return FLibelles.value(ALibelle.toLower(), -1);
}

bool TStructureMenu::EstDansSecteur(int32_t ASecteur, int32_t ANumero) const {
  // -1 stands for the whole menu and so contains every sector. Otherwise a sector counts as inside
  // itself.
  if (ASecteur == -1) return true;
  // The walk up is bounded: a parent set afterwards must not loop.
  for (qsizetype pas = 0; ANumero != -1 && pas <= FSecteurs.size(); ++pas) {
    if (ANumero == ASecteur) return true;
    ANumero = FSecteurs[ANumero].pere;
  }
  return false;
}

int32_t TStructureMenu::RangSecteur(int32_t ASecteur) const {
  return static_cast<int32_t>(FRangSects.lastIndexOf(ASecteur));
}

void TStructureMenu::InsererRangSecteur(int32_t ASecteur, int32_t APere) {
  if (APere == -1) {
    FRangSects << ASecteur;
    return;
  }
  // The new sector goes after its parent and the descendants already there. With ranks [0, 1],
  // adding 2 under 0 gives [0, 2, 1], then 3 under 0 gives [0, 2, 3, 1].
  qsizetype rang = RangSecteur(APere) + 1;
  while (rang < FRangSects.size() && EstDansSecteur(APere, FRangSects[rang])) ++rang;
  FRangSects.insert(rang, ASecteur);
}

int32_t TStructureMenu::AjouterSecteur(int32_t APere, const QString& ALibelle) {
  if (!ALibelle.isEmpty()) {
    const int32_t existant = TrouverSecteur(ALibelle);
    if (existant >= 0) {
      // A known name is not added twice. It takes the given parent only if it has none yet, and
      // not when that parent is itself or one of its descendants, which would close a loop in the
      // tree.
      if (FSecteurs[existant].pere == -1 && APere != existant && !EstDansSecteur(existant, APere))
        FSecteurs[existant].pere = APere;
      return existant;
    }
  }
  FSecteurs << TypeSecteur{ALibelle, APere, !ALibelle.isEmpty()};
  const auto numero = static_cast<int32_t>(FSecteurs.size() - 1);
  if (!ALibelle.isEmpty()) FLibelles.insert(ALibelle.toLower(), numero);
  InsererRangSecteur(numero, APere);
  return numero;
}

int32_t TStructureMenu::AjouterSecteurDans(const QString& AConteneur, const QString& ASecteur) {
  int32_t pere = -1;
  // A sector without a name is absent from FLibelles, so it can be found as a container only while
  // it is the last one added.
  if (!FSecteurs.isEmpty() && FSecteurs.last().libelle == AConteneur)
    pere = static_cast<int32_t>(FSecteurs.size() - 1);
  else
    pere = TrouverSecteur(AConteneur);
  if (pere < 0) pere = AjouterSecteur(-1, AConteneur);
  return AjouterSecteur(pere, ASecteur);
}

void TStructureMenu::AjouterSecteurs(const QString& AConteneur, const QStringList& ASecteurs) {
  for (const QString& secteur : ASecteurs) AjouterSecteurDans(AConteneur, secteur);
}

int32_t TStructureMenu::AjouterActionMenu(const QString& AConteneur, TActionMenu* AAction,
                                          TypePositionDansSecteur APosition) {
  const int32_t secteur = TrouverSecteur(AConteneur);
  if (secteur < 0) return -1;
  return AjouterElement(QString(), nullptr, AAction, secteur, APosition);
}

int32_t TStructureMenu::AjouterElement(const QString& ALibelle, QAction* AItem, TActionMenu* AAction, int32_t ASecteur,
                                       TypePositionDansSecteur APosition) {
  qsizetype place = FRangElems.size();
  const int32_t rangSecteur = RangSecteur(ASecteur);
  // Before the elements of the sectors shown after this one that are not its descendants.
  while (place > 0) {
    const int32_t secteur = FElements[FRangElems[place - 1]].secteur;
    if (RangSecteur(secteur) > rangSecteur && !EstDansSecteur(ASecteur, secteur))
      --place;
    else
      break;
  }
  // Then among the sector's own elements by position.
  while (place > 0) {
    const TypeElement& element = FElements[FRangElems[place - 1]];
    if (element.secteur != ASecteur) break;
    // With B placed aLaSuite and C aLaFin, a new aLaSuite element stops between them and a new
    // aLaFin one goes after C. A new auDebut element passes all the sector's own elements it
    // meets, so the latest one added comes first.
    if (APosition == TypePositionDansSecteur::auDebut ||
        (APosition == TypePositionDansSecteur::aLaSuite && element.position == TypePositionDansSecteur::aLaFin))
      --place;
    else
      break;
  }
  // The number is an index into FElements: it shifts down when ViderSecteur removes an element
  // with a lower number.
  const auto numero = static_cast<int32_t>(FElements.size());
  FRangElems.insert(place, numero);
  FElements << TypeElement{ALibelle, AItem, AAction, ASecteur, APosition};
  return numero;
}

void TStructureMenu::ViderContenu(const QString& AConteneur) {
  const int32_t secteur = TrouverSecteur(AConteneur);
  if (secteur >= 0) ViderSecteur(secteur);
}

void TStructureMenu::ViderSecteur(int32_t ASecteur) {
  // Going backwards keeps the indexes still to be visited valid after each removal.
  for (qsizetype numero = FElements.size() - 1; numero >= 0; --numero) {
    if (FElements[numero].secteur != ASecteur) continue;
    // Only the menu item is freed; the element's action is left to its owner.
    delete FElements[numero].item.data();
    FElements.removeAt(numero);
    // The display order must follow the shift in FElements: removing element 0 from [2, 0, 1]
    // leaves [2, 1], renumbered to [1, 0].
    FRangElems.removeOne(static_cast<int32_t>(numero));
    for (int32_t& rang : FRangElems)
      if (rang > numero) --rang;
  }
  for (qsizetype secteur = ASecteur + 1; secteur < FSecteurs.size(); ++secteur)
    if (FSecteurs[secteur].pere == ASecteur) ViderSecteur(static_cast<int32_t>(secteur));
}

void TStructureMenu::SetSeparateur(const QString& ASecteur, bool AAvecSeparateur) {
  const int32_t secteur = TrouverSecteur(ASecteur);
  if (secteur >= 0) FSecteurs[secteur].separat = AAvecSeparateur;
}

void TStructureMenu::MettreAJourMenu(TItemMenu* ATopMenu, const QString& ASecteur) {
  if (!ATopMenu) return;
  const int32_t secteur = TrouverSecteur(ASecteur);
  // If no element is found, place stays at -1 and ConstruireMenu simply empties the sub-menu.
  qsizetype place = -1;
  for (qsizetype position = 0; position < FRangElems.size(); ++position)
    if (FElements[FRangElems[position]].secteur >= secteur) {
      place = position;
      break;
    }
  ConstruireMenu(ATopMenu->SousMenu(), secteur, place);
  // The previous layout's action goes with the new one.
  if (auto* ancienne = dynamic_cast<TAction_RethinkLines*>(ATopMenu->Action())) ancienne->deleteLater();
  ATopMenu->SetAction(new TAction_RethinkLines(ATopMenu));
}

// Edits the menu in place rather than clearing it. i is the slot after the last element placed, j
// the slot meant for the current one, and APos moves along FRangElems until an element falls
// outside ASecteur.
void TStructureMenu::ConstruireMenu(QMenu* AMenu, int32_t ASecteur, qsizetype& APos) {
  const auto dansListe = [this](qsizetype APosition) { return APosition >= 0 && APosition < FRangElems.size(); };
  qsizetype i = 0;
  // Starting from the first element's own sector means no separator is put at the top of the menu.
  int32_t courant = dansListe(APos) ? FElements[FRangElems[APos]].secteur : -1;
  while (dansListe(APos) && EstDansSecteur(ASecteur, FElements[FRangElems[APos]].secteur)) {
    TypeElement& element = FElements[FRangElems[APos]];
    const int32_t secteur = element.secteur;
    qsizetype j = i;
    // Going back from a descendant to its ancestor opens no group. For a new group at i = 1 with a
    // separator, the separator takes slot 1, the element slot 2, and i becomes 3.
    if (secteur != courant && !EstDansSecteur(secteur, courant)) {
      // A new group: its slot holds a separator exactly when the sector wants one.
      j = i + 1;
      const QList<QAction*> items = AMenu->actions();
      QAction* itemI = i < items.size() ? items[i] : nullptr;
      if (!itemI || !EstSeparateur(itemI)) {
        if (FSecteurs[secteur].separat) {
          auto* separateur = TItemMenu::CreerSeparateur(AMenu);
          if (itemI)
            AMenu->insertAction(itemI, separateur);
          else
            AMenu->addAction(separateur);
        } else {
          j = i;
        }
      } else if (!FSecteurs[secteur].separat) {
        AMenu->removeAction(itemI);
        j = i;
      }
      courant = secteur;
    }
    i = j + 1;
    const QList<QAction*> items = AMenu->actions();
    const qsizetype trouve = element.item ? items.indexOf(element.item.data()) : -1;
    if (trouve >= j) {
      // The item made by an earlier layout moves to its place: what sits before it goes.
      for (qsizetype k = j; k < trouve; ++k) AMenu->removeAction(items[k]);
    } else {
      // An item already made but not found from slot j on is inserted again; a new one is created
      // only when the element has none.
      if (!element.item) element.item = new TItemMenu(AMenu);
      const QList<QAction*> presents = AMenu->actions();
      if (j < presents.size())
        AMenu->insertAction(presents[j], element.item);
      else
        AMenu->addAction(element.item);
    }
    if (auto* item = dynamic_cast<TItemMenu*>(element.item.data())) item->SetAction(element.action);
    ++APos;
  }
  const QList<QAction*> restants = AMenu->actions();
  // removeAction detaches without deleting, so an item whose element still exists can serve in a
  // later layout.
  for (qsizetype k = i; k < restants.size(); ++k) AMenu->removeAction(restants[k]);
}
