/*
 * Runs and paints the console's popup menus. Popup lets OnInitBeforePopup fill the menu, adds a
 * search item when there are many active entries, then blocks in ExecuterMenu's modal loop until
 * the menu closes, and finally tells OnPopupClosed. AUnClic and ItemParent answer whether an item
 * does something and what stands above it; counting and the HTML export rely on them. QMenu keeps
 * the layout and the input, while paintEvent replaces its drawing.
 */
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"

#include "Application/BoucleModale.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "CommunProduits/Affichage/Themes/VornFontCodes.h"
#include "Dessin/HtmlUtils.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Plateforme/Format.h"

#include "Dessin/DessinCanevas.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/TexteCanevas.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeySequence>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QThread>

namespace {

// The toolkit keeps the count of a signal's connections protected; a member pointer taken through a derived
// class reaches it on any object.
struct TAccesReceveurs : QObject {
  // Naming the member through the derived class satisfies the protected access, yet the pointer
  // obtained has the type of a QObject member, so it can be applied to an object of another class.
  static int Receveurs(const QObject* AObjet, const char* ASignal) {
    return (AObjet->*(&TAccesReceveurs::receivers))(ASignal);
  }
};

}  // namespace

// OnClick is read when the item is triggered, so it can be set or replaced after construction.
// This connection to itself is the one AUnClic subtracts.
TMenuItem::TMenuItem(QObject* AOwner) : QAction(AOwner) {
  connect(this, &QAction::triggered, this, [this] {
    if (OnClick) OnClick(this);
  });
}

// Compares the number of connections with those the toolkit and the item make for themselves. A
// TMenuItem in one menu without OnClick has 2 internal ones: 2 receivers mean no click, 3 mean
// that someone listens. Separators and null give false.
bool AUnClic(const QAction* AItem) {
  if (!AItem || AItem->isSeparator()) return false;
  // Every menu that holds the item listens to it, and a TMenuItem to itself: those are no click event.
  qsizetype internes = 0;
  for (QObject* objet : AItem->associatedObjects())
    if (qobject_cast<QMenu*>(objet)) ++internes;
  auto* item = dynamic_cast<const TMenuItem*>(AItem);
  if (item) {
    if (item->OnClick) return true;
    ++internes;
  }
  return TAccesReceveurs::Receveurs(AItem, SIGNAL(triggered(bool))) > internes;
}

// Climbs one level: from the item to the first menu holding it, then to the action that opens that
// menu. Null ends the climb for callers that loop on it.
QAction* ItemParent(const QAction* AItem) {
  if (!AItem) return nullptr;
  for (QObject* objet : AItem->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(objet)) {
      QAction* parent = menu->menuAction();
      // A menu's own action stands in no other menu when the menu is a top-level one.
      return parent->associatedObjects().isEmpty() ? nullptr : parent;
    }
  return nullptr;
}

// Looks at visibility alone: a disabled ancestor does not count as hiding the item.
bool EstVisibleAvecParents(const QAction* AItem) {
  for (const QAction* item = AItem; item; item = ItemParent(item))
    if (!item->isVisible()) return false;
  return true;
}

// Removes the first ampersand only: "&Copier" becomes "Copier", and "R&&D" becomes "R&D".
QString LibelleSansAccelerateur(const QString& ACaption) {
  QString libelle = ACaption;
  const qsizetype i = libelle.indexOf(u'&');
  if (i >= 0) libelle.remove(i, 1);
  return libelle;
}

TQzPopupMenu::TQzPopupMenu(QWidget* AOwner) : QMenu(AOwner) {}

// The item belongs to this menu, so clearing the menu frees it. -1 or a position past the end
// appends; otherwise the item goes before the one now at that position.
TDrawMenuItem* TQzPopupMenu::AjouterItem(const QString& ACaption, TNotifyEvent AOnClick, int32_t APosition) {
  auto* item = new TDrawMenuItem(this);
  item->setText(ACaption);
  item->OnClick = std::move(AOnClick);
  item->FLibelle = ACaption;
  const QList<QAction*> items = actions();
  if (APosition == -1 || APosition >= items.size())
    addAction(item);
  else
    insertAction(items[APosition], item);
  return item;
}

TDrawMenuItem* TQzPopupMenu::AjouterItemGlyphe(const QString& ACaption, const TypeInfoChar& AInfoChar,
                                               TNotifyEvent AOnClick, int32_t APosition) {
  TDrawMenuItem* item = AjouterItem(ACaption, std::move(AOnClick), APosition);
  item->FInfoChar = AInfoChar;
  return item;
}

// Counts the visible items with a click, through the sub-menus; an item opening a sub-menu is not
// counted itself, a disabled one is. ADejaCompte carries the total into the recursion so that
// counting stops everywhere once the threshold is passed: the result serves for that comparison,
// not as an exact total.
int32_t TQzPopupMenu::CompterItemsActifs(const QList<QAction*>& AItems, int32_t ADejaCompte) {
  int32_t compte = ADejaCompte;
  for (const QAction* item : AItems) {
    if (compte > SeuilRechercheMenu) break;
    if (!item->isVisible()) continue;
    if (item->menu())
      compte = CompterItemsActifs(item->menu()->actions(), compte);
    else if (AUnClic(item))
      ++compte;
  }
  return compte;
}

namespace {

// The cast of a null item gives null, so an empty menu can be tested through value(0).
bool EstItemRecherche(const QAction* AItem) {
  auto* item = dynamic_cast<const TMenuItem*>(AItem);
  return item && item->Tag == TagItemRecherche;
}

}  // namespace

void TQzPopupMenu::PreparerRecherche() {
  QList<QAction*> items = actions();
  // A menu that keeps its items between two openings still has its search item in front; it must
  // not get a second one.
  if (!EstItemRecherche(items.value(0))) {
    FItemRecherche = AjouterItemGlyphe(
        I_SearchPopupMenuItem_RS_SearchItem,
        TypeInfoChar::CreateBasic(0xF002, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal),
        [this](QObject*) { OuvrirRecherche(); }, 0);
    FItemRecherche->Tag = TagItemRecherche;
    FItemRecherche->FStyle = TFontStyles{TFontStyle::fsItalic};
    QFont police = FItemRecherche->font();
    police.setItalic(true);
    FItemRecherche->setFont(police);
    items = actions();
    // The search item is now at 0, so value(1) is the former first item and the separator falls
    // between them.
    insertSeparator(items.value(1));
    items = actions();
  }
  // A search item left further down (items moved by their owner) goes, with its separator.
  for (qsizetype i = 2; i < items.size(); ++i)
    if (EstItemRecherche(items[i])) {
      // When the owner has put X before an old search item S, the menu now reads: new search,
      // separator, X, S, separator. S is found at index 3 and leaves with the separator at 4. Only
      // items owned by this menu are deleted.
      QAction* perime = items[i];
      if (i + 1 < items.size() && items[i + 1]->isSeparator()) {
        removeAction(items[i + 1]);
        if (items[i + 1]->parent() == this) delete items[i + 1];
      }
      removeAction(perime);
      if (perime == FItemRecherche) FItemRecherche = nullptr;
      if (perime->parent() == this) delete perime;
      break;
    }
}

void TQzPopupMenu::OuvrirRecherche() {
  if (IPtr<IInstanciateursServicesComposants> instanciateurs = InstanciateursServicesComposants())
    if (IPtr<IInstanciateurSearchPopupMenuItem> recherche = instanciateurs->InstanciateurSearchPopupMenuItem())
      recherche->DoSearch(this);
}

// Returns once the menu has closed. The handler runs first because it may fill the menu, so the
// empty test and the count must follow it. A menu left empty is not shown, and OnPopupClosed is
// not called.
void TQzPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnInitBeforePopup) OnInitBeforePopup(this);
  if (actions().isEmpty()) return;
  if (CompterItemsActifs(actions()) > SeuilRechercheMenu) PreparerRecherche();
  FPointPopup = QPoint(X, Y);
  // An item's handler may free the menu while it is shown: then nothing more is told.
  struct TFin {
    // The destructor tells the closing on every way out of Afficher, and the guarded pointer turns
    // null if the menu was freed.
    QPointer<TQzPopupMenu> Menu;
    ~TFin() {
      if (Menu) Menu->DoPopupClosed();
    }
  } fin{this};
  Afficher(FPointPopup);
}

void TQzPopupMenu::DoPopupClosed() {
  if (OnPopupClosed) OnPopupClosed(this);
}

void TQzPopupMenu::Afficher(const QPoint& APoint) { ExecuterMenu(*this, APoint); }

// May be called from another thread: widgets belong to the application's thread, so the call is
// then posted there and returns before anything is closed.
void FermerMenusOuverts() {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  if (QThread::currentThread() != application->thread()) {
    QMetaObject::invokeMethod(application, [] { FermerMenusOuverts(); }, Qt::QueuedConnection);
    return;
  }
  // Closing the top popup uncovers the one below. The bound keeps a popup that refuses to close
  // from looping forever.
  for (int i = 0; i < 32; ++i) {
    QWidget* dessus = QApplication::activePopupWidget();
    if (!dessus) return;
    dessus->close();
  }
}

// Shows the menu and waits in a local event loop until it is hidden or destroyed. Returns the
// chosen action, or null when nothing was chosen or when the action or the menu no longer exists.
QAction* ExecuterMenu(QMenu& AMenu, const QPoint& APoint) {
  QPointer<QMenu> menu(&AMenu);
  QPointer<QAction> choisie;
  // An item of a sub-menu is told to each menu above it too.
  const QMetaObject::Connection connexion =
      QObject::connect(&AMenu, &QMenu::triggered, &AMenu, [&choisie](QAction* AItem) { choisie = AItem; });
  QEventLoop boucle;
  AMenu.popup(APoint);
  ExecuterBoucleModale(boucle, [&menu] { return !menu || !menu->isVisible(); });
  if (!menu) return nullptr;
  // The slot writes to a local variable, so it must not outlive this call. When the menu was
  // destroyed the connection went with it.
  QObject::disconnect(connexion);
  // Still open: the program's end was asked. It closes as nothing chosen, with the sub-menus open above it.
  if (menu->isVisible()) {
    for (int i = 0; i < 32 && menu && menu->isVisible(); ++i) {
      QWidget* dessus = QApplication::activePopupWidget();
      (dessus ? dessus : menu.data())->close();
    }
    return nullptr;
  }
  return choisie;
}

// The background is filled first, then come the gutter, the text, the shortcut and the arrow. The
// gutter is as wide as the item is high: for a height of 22 at left 0, the text starts at 2 + 22 +
// 2 = 26. A glyph takes precedence over an icon.
void TQzPopupMenu::DessinerItem(ICanvas& ACanvas, const QAction* AItem, const TRect& ARect, bool ASelectionne) {
  // The margins of the check-mark area of an item.
  constexpr int32_t margeGauche = 2, margeDroite = 2, margeHaut = 1, margeBas = 1;
  const bool grise = !AItem->isEnabled();
  ACanvas.Font.Color = grise ? clGrayText : clBlack;
  ACanvas.Brush.Style = TBrushStyle::bsSolid;
  ACanvas.Brush.Color = !ASelectionne ? CouleurFondMenu : grise ? CouleurRGB(0x95CBFB) : CouleurRGB(0x91C8F7);
  ACanvas.FillRect(ARect);
  const int32_t gouttiere = ARect.Height() + margeBas - margeHaut;
  TRect rectTexte = ARect;
  rectTexte.Left = ARect.Left + margeGauche + gouttiere + margeDroite;
  if (auto* item = dynamic_cast<const TDrawMenuItem*>(AItem); item && item->FInfoChar.Initialized()) {
    TRect rectGlyphe{ARect.Left + margeGauche, ARect.Top + margeHaut, ARect.Left + margeGauche + gouttiere + margeDroite,
                     ARect.Bottom - margeBas};
    {
      TGardeCanevas garde(ACanvas);
      ACanvas.Brush.Style = TBrushStyle::bsClear;
      DessinerCaractereVornFont(ACanvas, rectGlyphe, item->FInfoChar, TAlignment::taCenter,
                                TVerticalAlignment::taVerticalCenter, clNone);
    }
    ACanvas.Font.Style = item->FStyle;
  } else if (!AItem->icon().isNull()) {
    // An item's picture (an icon of its own), centred in the gutter at most as high as the item.
    const int32_t cote = std::max(1, std::min(gouttiere, ARect.Height() - margeHaut - margeBas));
    // The icon may provide a smaller picture than asked, so the centring uses the size obtained.
    // With a height of 22, cote is 20 and a full-size picture lands at x 2 + (22 - 20) / 2 = 3, y
    // 1.
    const QImage image = AItem->icon().pixmap(QSize(cote, cote)).toImage();
    ACanvas.Draw(ARect.Left + margeGauche + (gouttiere - image.width()) / 2,
                 ARect.Top + (ARect.Height() - image.height()) / 2, image);
  }
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(ACanvas, rectTexte, LibelleSansAccelerateur(AItem->text()), AlignGauche, OptionTexteUneLigne,
                      clNone);
  if (!AItem->shortcut().isEmpty()) {
    TRect rectRaccourci = rectTexte;
    // Keeps the shortcut off the right edge: 2 + 22 / 2 = 13 pixels for a height of 22.
    rectRaccourci.Right -= margeDroite + gouttiere / 2;
    DessinerTexteAligne(ACanvas, rectRaccourci, AItem->shortcut().toString(QKeySequence::NativeText), AlignDroite,
                        OptionTexteUneLigne, clNone);
  }
  if (AItem->menu()) {
    TRect rectFleche = ARect;
    rectFleche.Left = rectFleche.Right - gouttiere;
    DessinerFlecheAlignee(ACanvas, rectFleche, std::max(3, gouttiere / 4), FlecheDroite, TAlignment::taCenter,
                          TVerticalAlignment::taVerticalCenter, ACanvas.Font.Color, ACanvas.Font.Color);
  }
}

void TQzPopupMenu::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvasPeintre canevas(peintre);
  canevas.Brush.Color = CouleurFondMenu;
  canevas.FillRect({0, 0, width(), height()});
  InitialiserPoliceDefaut(&canevas.Font);
  // DessinerItem changes the font's colour and style; each item starts again from this copy, or an
  // italic search item would slant the following ones.
  const TPoliceCanevas police = canevas.Font;
  for (const QAction* item : actions()) {
    const QRect g = actionGeometry(const_cast<QAction*>(item));
    if (!item->isVisible() || g.isEmpty()) continue;
    // QRect's right and bottom are the last pixels inside, while the drawing here takes exclusive
    // edges: left 0 and width 100 give right 99, hence 100.
    const TRect r{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
    if (item->isSeparator()) {
      canevas.Pen.Color = CouleurCadre();
      const int32_t y = (r.Top + r.Bottom) / 2;
      canevas.MoveTo(r.Left + 2, y);
      canevas.LineTo(r.Right - 2, y);
      continue;
    }
    canevas.Font = police;
    DessinerItem(canevas, item, r, item == activeAction());
  }
}

namespace {

// Adds one table row per item, then the rows of its sub-menu, one level deeper. ALignes is shared
// by the whole recursion, so its emptiness marks the first row of the table and not of each
// sub-menu.
void AjouterLignesHTML(const QList<QAction*>& AItems, int32_t AProfondeur, QString& ALignes) {
  for (qsizetype i = 0; i < AItems.size(); ++i) {
    const QAction* item = AItems[i];
    const bool sousItems = item->menu() && !item->menu()->actions().isEmpty();
    QString styleCellule = Format(u"padding-left: %dpx;", {20 * AProfondeur});
    // Lines that neither act nor lead anywhere, such as titles and separators, are centred in
    // bold.
    if (!AUnClic(item) && !sousItems) styleCellule += u"text-align: center; font-weight: bold;";
    // Hidden items are listed too, in red, which takes precedence over the grey of disabled ones;
    // an item under a hidden parent counts as hidden.
    if (!EstVisibleAvecParents(item))
      styleCellule += u"color: red;";
    else if (!item->isEnabled())
      styleCellule += u"color: gray;";
    if (ALignes.isEmpty()) styleCellule += u"border-top: 1px;";
    QString styleBoite = QStringLiteral("border-color: gray; padding-left: 5px; padding-right: 5px;");
    // The bottom border closes a level at its last item, and also precedes the rows of a sub-menu.
    styleBoite += (i == AItems.size() - 1 || sousItems) ? u"border-width: 0 1 1 1px;" : u"border-width: 0 1 0 1px;";
    const QString texte =
        item->isSeparator() ? QStringLiteral("-----------------") : EchapperHtml(LibelleSansAccelerateur(item->text()));
    QString ligne = Format(uR"(<td style="%s"><div style="%s">%s</div></td>)", {styleCellule, styleBoite, texte});
    if (!item->shortcut().isEmpty())
      ligne += Format(u"<td>%s</td>", {EchapperHtml(item->shortcut().toString(QKeySequence::NativeText))});
    ALignes += Format(u"<tr>%s</tr>", {ligne});
    if (sousItems) AjouterLignesHTML(item->menu()->actions(), AProfondeur + 1, ALignes);
  }
}

}  // namespace

// Gives a null image for a glyph that is not initialised. The format has no transparency, so the
// menu's background is painted in. The inner block ends the canvas before the image is returned.
QImage TQzPopupMenu::GlypheVersBitmap(const TypeInfoChar& AInfoChar) {
  if (!AInfoChar.Initialized()) return {};
  const int32_t cote = HauteurCocheMenu();
  QImage image(cote, cote, QImage::Format_RGB32);
  image.fill(TColorVersQColor(CouleurFondMenu));
  {
    TCanvasPeintre canevas(image);
    canevas.Brush.Color = CouleurFondMenu;
    DessinerCaractereVornFont(canevas, TRect{0, 0, cote, cote}, AInfoChar, TAlignment::taCenter,
                              TVerticalAlignment::taVerticalCenter, CouleurFondMenu);
  }
  return image;
}

// A null or empty menu gives an empty string rather than an empty table.
QString TQzPopupMenu::MenuVersHTML(const QMenu* AMenu) {
  if (!AMenu || AMenu->actions().isEmpty()) return {};
  QString lignes;
  AjouterLignesHTML(AMenu->actions(), 0, lignes);
  return QStringLiteral(R"(<table cellpadding="0">)") + lignes + QStringLiteral("</table>");
}
