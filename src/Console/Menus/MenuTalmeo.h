#pragma once
// The developers' menu: whether the main window shows it, and the internal-use actions added to it. The menu shows
// on a machine whose machine-wide store holds, under "Software\Talmeo\UsageInterne\", the obfuscated value
// "ConfigMenuTalmeo" (written by the tool orq-config-menu-talmeo), unless the common-products option
// VerifRegistreMenuTalmeo is off. The store is read once per process.

#include "Application/InformationApplication.h"
#include "Console/Menus/MenusActions.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Interface.h"

#include <QByteArray>
#include <vector>

// An internal-use action, owned by the menu item it goes into.
class TActionMenuTalmeo : public TActionMenu {
 public:
  TActionMenuTalmeo(TItemMenu* AOwner, const QString& ACaption);
};

// Switches the application's deployment environment; checked while it is the current one.
class TActionMenuTalmeoEnvironnement : public TActionMenuTalmeo {
 public:
  TActionMenuTalmeoEnvironnement(TItemMenu* AOwner, TypeEnvironnementDeploiement AEnvironnement,
                                 const IPtr<IInformationApplication>& AInformationApplication);

  TypeEnvironnementDeploiement Environnement() const { return FEnvironnement; }

 private:
  TypeEnvironnementDeploiement FEnvironnement;
  IPtr<IInformationApplication> FInformationApplication;
};

// A menu item that owns its action: it frees it when it goes.
class TMenuItemTalmeo : public TItemMenu {
 public:
  using TItemMenu::TItemMenu;
  ~TMenuItemTalmeo() override;
};

class TMenuTalmeo : public TClasseNonInstanciable {
 public:
  // The store's key and value, and the marker that starts the de-obfuscated value.
  static QString CleRegistre();
  static QString NomValeur();
  static QByteArray Marqueur();

  static bool EstVisible();
  // Fills the menu when it is to be shown (see EstVisible), every insertion at the top: the environments of an
  // identity whose environment the user may choose, a separator and the actions in their order, a separator and the
  // menu's former items. The items take the actions.
  static bool Configurer(TItemMenu* AMenuTalmeo, const IPtr<IInformationApplication>& AInformationApplication,
                         const std::vector<TActionMenuTalmeo*>& AActions);
  static void AjouterSeparateur(TItemMenu* AMenuTalmeo);
  static void AjouterMenuAction(TItemMenu* AMenuTalmeo, TActionMenuTalmeo* AAction);

  // Whether the store's value (its text form) opens the menu: base 64 of an obfuscated array whose clear bytes are
  // more than the marker and start with it. Any other text, malformed included, says no.
  static bool ValeurAutorise(const QString& AValeur);
  // The text form of a value that opens the menu, as the tool writes it.
  static QString ValeurPourAutoriser();

  // Tests: the next EstVisible reads the store again.
  static void OublierVerification();
};
