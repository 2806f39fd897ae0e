#pragma once
// The entries of the "Rouvrir une base" menus: the bases recently opened on a server, most recent first, each with
// the date of its file, then a separator and the item that sets how many of them to list. The menus belong to
// their owner; this object only fills them and tells which base a clicked entry stands for.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;

ORQ_TEXTE(MenuDernieresBasesOuvertes_RS_Parametrage, "Paramétrage")

enum TypeOptionMenuDernieresBasesOuvertes : uint8_t {
  // Lists the bases whose file is missing (their file cannot be checked from here).
  ODB_SansVerifierExistanceFichier
};
ORQ_ENUM(TypeOptionMenuDernieresBasesOuvertes, ODB_SansVerifierExistanceFichier)
using TypeOptionsMenuDernieresBasesOuvertes = EnumSet<TypeOptionMenuDernieresBasesOuvertes>;

class TGestionMenuDernieresBasesOuvertes {
 public:
  using TypeSurClic = std::function<void(QAction* AEntree)>;

  // AMenusReouvrir are the sub-menus of the "Rouvrir" items, AMenusContextuels the popups: both get the same
  // entries. The file's date is read on this machine.
  TGestionMenuDernieresBasesOuvertes(const IPtr<IGestionDernieresBasesOuvertes>& AGestion,
                                     const QList<QMenu*>& AMenusReouvrir, const QList<QMenu*>& AMenusContextuels,
                                     TypeOptionsMenuDernieresBasesOuvertes AOptions, TypeSurClic ASurClicReouvrir);

  // Rebuilds every entry; nothing while blocked.
  void ActualiserMenus();
  // The path of the recent base whose index is the entry's tag.
  QString GetBaseDuMenuReouvrir(const QAction* AEntree) const;
  void BloquerActualisation(bool ABloquer) { FBloquerActualisation = ABloquer; }
  bool ActualisationBloquee() const { return FBloquerActualisation; }
  void SetOptions(TypeOptionsMenuDernieresBasesOuvertes AOptions) { FOptions = AOptions; }
  // Adds a menu that a later merge made; a menu already known is kept once.
  void AjouterMenuReouvrir(QMenu* AMenu);

  // The number-of-bases dialog; a new count is sent to the server, the next refresh shows it.
  void OuvrirParametrage();
  // The dialog, replaceable by the tests: answers true with the chosen count.
  std::function<bool(int32_t& ANombre, int32_t AMax)> ChoisirNombre;
  // Asked before the dialog opens: the count goes to the server, which takes it only from a logged-in user (false:
  // the login was not given, nothing opens). Unset, nothing is asked.
  std::function<bool()> Authentifier;

 private:
  struct TypeEntree {
    QString Caption;
    bool Visible;
  };
  void Remplir(QMenu* AMenu, const QList<TypeEntree>& AEntrees, bool AFichierPresent);

  IPtr<IGestionDernieresBasesOuvertes> FGestion;
  QList<QPointer<QMenu>> FMenusReouvrir;
  QList<QPointer<QMenu>> FMenusContextuels;
  TypeOptionsMenuDernieresBasesOuvertes FOptions;
  TypeSurClic FSurClicReouvrir;
  bool FBloquerActualisation = false;
};
