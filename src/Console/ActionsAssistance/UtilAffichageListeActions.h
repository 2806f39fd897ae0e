#pragma once
// A menu built once from a whole action list: the actions go under a parent menu, grouped into sub-menus by
// their category path, and the list's images join the menu's images.
//
// Category path: split at "/"; without "/" the action goes under the parent; otherwise the first segment is
// ignored and each following one is a sub-menu level, outermost first. A level "Titre<4>" is captioned "Titre"
// and shows image 4 of the list. A category sub-menu shows itself only while one of its items is visible.

#include "Console/Menus/MenusActions.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>

// Actions with their images (an action's ImageIndex points into Images).
class TListeActions : public QObject {
 public:
  explicit TListeActions(QObject* AOwner = nullptr) : QObject(AOwner) {}
  TActionMenu* Ajouter(const QString& ACaption, const QString& ACategorie = {});
  QList<TActionMenu*> Actions;
  QList<QIcon> Images;
};

// The images of a menu built from action lists (kept on the menu, under its "ImagesMenu" property).
QList<QIcon> ImagesMenu(const QMenu* AMenu);

// The action of a category sub-menu: visible while one of its items is.
class THackedAction : public TActionMenu {
 public:
  THackedAction(QObject* AOwner, const QString& ACaption, QMenu* AMenu) : TActionMenu(AOwner, ACaption), FMenu(AMenu) {}
  bool Update() override;
  void RecalculerVisibilite();

 private:
  QPointer<QMenu> FMenu;
};

class TUtilAffichageListeActions {
 public:
  // Adds the actions under AMenuPere; returns the number of top-level entries added (0 without action).
  static int32_t ConstruireMenu(TListeActions* AListeActions, QMenu* AMenuPere, bool AAvecSeparateur);
  // Gives AMenuPere the images when it has none.
  static void AjouterListeImage(const QList<QIcon>& AListeImages, QMenu* AMenuPere);
};
