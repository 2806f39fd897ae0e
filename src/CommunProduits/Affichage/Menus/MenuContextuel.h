#pragma once
// The model of a context menu that several parts of a screen contribute to. Each contribution names a menu
// item (owned by its contributor), a group and a rank; at every opening the popup menu is rebuilt from copies
// of those items, sorted by group, rank and caption, with a separator between two groups.
//
//   FModele = new TMenuContextuel(FMenu);                // FMenu: a TQzPopupMenu
//   FModele->Ajouter(FActionCopier, 1, 1);
//   FModele->Ajouter(FActionColler, 1, 2);

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Objets/ObjetInterfacable.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class TListeMenuContextuelItem;

// The dynamic property of a menu item that holds its index in the image list, when it has one.
inline constexpr char ProprieteIndexImage[] = "ImageIndex";

class TMenuContextuelItem {
 public:
  QPointer<QAction> FMenuItem;  // copied at each opening
  uint32_t FGroupe = 0;
  QString FCaption;  // replaces the item's caption when not empty
  int32_t FImageInd = -1;  // replaces the item's image; -1 for none
  int32_t FImageEna = -1;  // the image shown when the item is disabled and has one
  uint32_t FRang = 0;
  std::unique_ptr<TListeMenuContextuelItem> FListeSousMenusAssocies;

  void SetCaption(const QString& ACaption) { FCaption = ACaption; }
  bool Visible() const { return FMenuItem && FMenuItem->isVisible(); }
  void SetVisible(bool AValeur) {
    if (FMenuItem) FMenuItem->setVisible(AValeur);
  }
  bool Enabled() const { return FMenuItem && FMenuItem->isEnabled(); }
  void SetEnabled(bool AValeur) {
    if (FMenuItem) FMenuItem->setEnabled(AValeur);
  }
  // FCaption when not empty, else the item's caption.
  QString Libelle() const;
};

class TListeMenuContextuelItem {
 public:
  TMenuContextuelItem* Ajouter(QAction* AMenuItem, uint32_t AGroupe, uint32_t ARang, const QString& ACaption,
                               int32_t AImageInd, int32_t AImageEna);
  int32_t Count() const { return static_cast<int32_t>(FElements.size()); }
  TMenuContextuelItem* Elements(int32_t AIndex) const { return FElements[AIndex].get(); }
  // Sorts by group, rank, then caption without regard to case; equal elements keep their order.
  void Trier();

  // The images the items' indexes point into; not owned.
  const QList<QIcon>* ImageList = nullptr;

 private:
  std::vector<std::unique_ptr<TMenuContextuelItem>> FElements;
};

class TMenuContextuel : public TObjetInterfacable {
  ORQ_CLASSE(TMenuContextuel, TObjetInterfacable)

 public:
  // Becomes AMenu's OnInitBeforePopup.
  explicit TMenuContextuel(TQzPopupMenu* AMenu);
  ~TMenuContextuel() override;

  // A rank of 0 becomes the number of elements already there, so that such elements keep their order.
  TMenuContextuelItem* Ajouter(QAction* AMenuItem, uint32_t AGroupe, uint32_t ARang);
  // Rebuilds the menu's items from the contributions.
  void Construire(QObject* ASender);

  TListeMenuContextuelItem& Liste() { return FListe; }
  TQzPopupMenu* Menu() const { return FMenu; }

  std::function<void(TMenuContextuel* ASender)> OnInitBeforePopup;
  TNotifyEvent OnMenuConstruit;    // sender: the popup menu

 protected:
  virtual void CopierMenuItem(const QAction* ASource, QAction*& ADest);
  // The item is visible, and every item above it is visible and enabled.
  virtual bool EstVisible(const QAction* AItem) const;
  // A new item owned by AOwner, or by the menu when AOwner is none.
  virtual QAction* CreerMenuItem(QObject* AOwner);

 private:
  QPointer<TQzPopupMenu> FMenu;
  TListeMenuContextuelItem FListe;
};
