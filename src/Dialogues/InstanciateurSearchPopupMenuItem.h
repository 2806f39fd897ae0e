#pragma once
// The search box over the items of a long popup menu: a small borderless box at the point where the menu
// opened, with a search field over the menu's clickable items ("Sub > Item" for the items of sub-menus) and a
// close button. The item chosen is clicked once the box is gone, so that its handler may open dialogs or free
// the menu without the box under it.

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

ORQ_TEXTE(I_SearchPopupMenuItem_RS_FindMenuItem, "Chercher dans ce menu")
ORQ_TEXTE(I_SearchPopupMenuItem_RS_Validate, "Validez avec la touche \"Entrée\"")

class TQzFlatBoutonImage;
class TQzSkinPanel;
class TQzSmartSearch;

// The search box, shown modally for one search.
class TFicheRechercheMenu : public TFicheModaleSkin {
 public:
  explicit TFicheRechercheMenu(TQzPopupMenu* AMenu);
  ~TFicheRechercheMenu() override;

  TQzSkinPanel* Panel = nullptr;
  TQzSmartSearch* Recherche = nullptr;
  TQzFlatBoutonImage* BoutonFermer = nullptr;

  // The item chosen by the last validation; none when the box was closed otherwise or the item has gone.
  QAction* ItemChoisi() const { return FItemChoisi.data(); }
  // mrOk once an item was chosen, mrCancel otherwise.
  int32_t Resultat() const { return FResultat; }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  class TEntreeMenu;
  // Lists the clickable items under AItems, their captions prefixed with the path of their sub-menus.
  void AjouterEntrees(const QString& APrefixe, const QList<QAction*>& AItems);
  void Valider();
  void Annuler();
  void Disposer();

  std::vector<std::unique_ptr<TEntreeMenu>> FEntrees;
  QPointer<QAction> FItemChoisi;
  int32_t FResultat = mrCancel;
};

class TInstanciateurSearchPopupMenuItem : public TObjetInterfacable, public IInstanciateurSearchPopupMenuItem {
  ORQ_INTERFACES(TInstanciateurSearchPopupMenuItem, TObjetInterfacable, IInstanciateurSearchPopupMenuItem)

 public:
  TInstanciateurSearchPopupMenuItem() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // True when an item was chosen and clicked; none for no menu.
  bool DoSearch(TQzPopupMenu* AMenu) override;
};
