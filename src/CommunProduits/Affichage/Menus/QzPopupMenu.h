#pragma once
// The console's popup menu: the toolkit's menu with an event before it opens and one after it closed, items
// that may carry an icon-font glyph and, when a menu holds more than 15 items that do something, a first item
// "Chercher dans ce menu..." that opens a search box over the menu's items (through the component-service
// instanciators; nothing happens without them).
//
// Menu items are QActions; an item's click event is either a TMenuItem's OnClick or a connection to its
// triggered signal. An item with sub-items carries a QMenu (QAction::menu).

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/Canevas.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <limits>

ORQ_TEXTE(I_SearchPopupMenuItem_RS_SearchItem, "Chercher dans ce menu...")

// The tag of the search item.
inline constexpr int32_t TagItemRecherche = std::numeric_limits<int32_t>::min();
// More actionable items than this make a menu offer its search.
inline constexpr int32_t SeuilRechercheMenu = 15;

// A menu item with a tag and a click event of its own (called with the item as sender when it is triggered).
class TMenuItem : public QAction {
 public:
  explicit TMenuItem(QObject* AOwner);

  int32_t Tag = 0;
  TNotifyEvent OnClick;
};

// An item that draws its glyph beside its caption, in its own font styles.
class TDrawMenuItem : public TMenuItem {
 public:
  explicit TDrawMenuItem(QObject* AOwner) : TMenuItem(AOwner) {}

  TypeInfoChar FInfoChar;
  TFontStyles FStyle;
  QString FLibelle;  // the caption given at creation
};

// Whether the item has a click event: an OnClick, or a connection to its triggered signal.
bool AUnClic(const QAction* AItem);
// The item and every item above it are visible.
bool EstVisibleAvecParents(const QAction* AItem);
// The item whose sub-menu holds AItem, or none for a top-level item.
QAction* ItemParent(const QAction* AItem);
// The caption without its first "&".
QString LibelleSansAccelerateur(const QString& ACaption);
// Shows the menu at the screen point and returns when it closed, with the item chosen (none when closed
// otherwise). Its loop is the modal windows' own: the idle services run meanwhile, and the program's end asked
// while it is open (a stop signal) closes it, as nothing chosen.
QAction* ExecuterMenu(QMenu& AMenu, const QPoint& APoint);
// Closes the menus open now, the sub-menus first, as nothing chosen: those a tool button runs in the toolkit's own
// loop too. On the main thread, later when asked from another.
void FermerMenusOuverts();

class TQzPopupMenu : public QMenu {
 public:
  explicit TQzPopupMenu(QWidget* AOwner = nullptr);

  TNotifyEvent OnInitBeforePopup;
  TNotifyEvent OnPopupClosed;
  // Off, a list shows it at no right click nor context-menu key; Popup still shows it.
  bool AutoPopup = true;

  // A new item owned by the menu, appended when APosition is -1, else inserted at APosition.
  TDrawMenuItem* AjouterItem(const QString& ACaption, TNotifyEvent AOnClick, int32_t APosition = -1);
  TDrawMenuItem* AjouterItemGlyphe(const QString& ACaption, const TypeInfoChar& AInfoChar, TNotifyEvent AOnClick,
                                   int32_t APosition = -1);

  // Prepares the menu (OnInitBeforePopup, the search item) and shows it at the screen point; OnPopupClosed
  // follows, also when showing fails. A menu without items shows nothing and tells nothing.
  void Popup(int32_t X, int32_t Y);
  // The point where the menu last opened.
  QPoint PointPopup() const { return FPointPopup; }
  TDrawMenuItem* ItemRecherche() const { return FItemRecherche; }

  // Draws one item in its rectangle: background by selection, glyph (else its icon) in the gutter, caption.
  static void DessinerItem(ICanvas& ACanvas, const QAction* AItem, const TRect& ARect, bool ASelectionne);
  // The background of the menu and of its items when not selected.
  static constexpr TColor CouleurFondMenu = CouleurRGB(0xF9F9F9);

  // Counts the actionable items (visible, with a click event, sub-menus walked), stopping above the threshold.
  static int32_t CompterItemsActifs(const QList<QAction*>& AItems, int32_t ADejaCompte = 0);
  // The rows of an HTML table of the menu's items and sub-items (debug reports); empty for an empty menu.
  static QString MenuVersHTML(const QMenu* AMenu);
  // The glyph as a menu image: a square the side of a menu check mark at the application's resolution, the glyph
  // centred on the menu's background, every pixel opaque. Empty for an undefined glyph.
  static QImage GlypheVersBitmap(const TypeInfoChar& AInfoChar);

 protected:
  virtual void DoPopupClosed();
  // Shows the menu and returns when it is closed.
  virtual void Afficher(const QPoint& APoint);
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  void PreparerRecherche();
  void OuvrirRecherche();

  TDrawMenuItem* FItemRecherche = nullptr;
  QPoint FPointPopup;
};
