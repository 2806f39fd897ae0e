/*
 * Lets the user find an item of a popup menu by typing, then triggers it. DoSearch builds the box,
 * whose constructor walks the menu and its sub-menus into the search field's list, and runs it
 * modally. Valider or Annuler records the outcome in FItemChoisi and FResultat, which DoSearch
 * reads before destroying the box. The trigger comes last, so what the item's handler does cannot
 * touch a box still running its loop.
 */
#include "Dialogues/InstanciateurSearchPopupMenuItem.h"

#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzSmartSearch.h"

namespace {

constexpr int32_t MargeRechercheMenu = 6;
constexpr int32_t CoteBoutonFermerRecherche = 14;
constexpr int32_t MaxResultatsRechercheMenu = 10;
constexpr TypeCodeChar GlypheFermerRecherche = 0xE98A;

}  // namespace

// The object of one entry of the field: the menu item it stands for, watched since the list outlives no item.
class TFicheRechercheMenu::TEntreeMenu : public TObject {
 public:
  explicit TEntreeMenu(QAction* AItem) : Item(AItem) {}
  QPointer<QAction> Item;
};

TFicheRechercheMenu::TFicheRechercheMenu(TQzPopupMenu* AMenu) : TFicheModaleSkin(FichePrincipale(), 1) {
  SetSansBordure(true);
  // The box is lower than the usual minimum height of the forms, which would otherwise stretch it.
  setMinimumHeight(0);
  SetAvecCadre(true);
  setFocusPolicy(Qt::NoFocus);
  PlacerA(AMenu->PointPopup());
  SetShowCaption(I_SearchPopupMenuItem_RS_FindMenuItem.Texte());
  SetShowCaptionHAlign(TAlignment::taLeftJustify);
  SetShowCaptionVAlign(TVerticalAlignment::taAlignTop);
  SetShowCaptionFormat(TypePCaptionFormat::pcfMainInformation);
  SetPadding(QMargins(MargeRechercheMenu, MargeRechercheMenu, MargeRechercheMenu, MargeRechercheMenu));

  Panel = new TQzSkinPanel(this);
  Recherche = new TQzSmartSearch(Panel);
  Recherche->SetMaxResults(MaxResultatsRechercheMenu);
  Recherche->SetMinSearchLength(1);
  Recherche->SetTexteInvite(I_SearchPopupMenuItem_RS_Validate.Texte());
  Recherche->SetAlwaysShowButton(false);
  Recherche->OnItemSelected = [this](QObject*) { Valider(); };

  const int32_t h = Recherche->height();
  const QMargins& p = Padding();
  // The height leaves one field height for the caption above the field. With a field 22 high and a
  // padding of 6 on each side, the box is 440 wide and 56 high.
  resize(20 * h, 2 * h + p.top() + p.bottom());

  BoutonFermer = new TQzFlatBoutonImage(this);
  BoutonFermer->SetInfoChar(TypeInfoChar::CreateBasic(GlypheFermerRecherche, clNone, TypeVornFontState::efsNormal,
                                                      TypeVornFontRatio::rNormal));
  BoutonFermer->SetDrawButtonFace(false);
  // Its bounds are the box's, smaller than a button's own size.
  BoutonFermer->SetAutoSize(false);
  BoutonFermer->raise();
  BoutonFermer->OnClick = [this](QObject*) { Annuler(); };

  // The entries are read once, here: items added to the menu later are not found by this box.
  AjouterEntrees(QString(), AMenu->actions());
  Recherche->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(Recherche);
  Disposer();
}

// Defined here because TEntreeMenu is only declared in the header, and destroying the unique_ptr
// entries needs the complete class.
TFicheRechercheMenu::~TFicheRechercheMenu() = default;

void TFicheRechercheMenu::AjouterEntrees(const QString& APrefixe, const QList<QAction*>& AItems) {
  for (QAction* item : AItems) {
    // A hidden or disabled sub-menu is skipped with all it contains, since the walk goes down only
    // after this test.
    if (!item->isVisible() || !item->isEnabled() || item->isSeparator()) continue;
    const QString libelle = LibelleSansAccelerateur(item->text());
    // An item "Ouvrir" in a sub-menu "Fichier" is listed as "Fichier > Ouvrir", and the path grows
    // by one part at each deeper level.
    const QString chemin = APrefixe.isEmpty() ? libelle : APrefixe + QStringLiteral(" > ") + libelle;
    if (QMenu* sousMenu = item->menu()) {
      AjouterEntrees(chemin, sousMenu->actions());
      // The entry that opens a sub-menu only lends its caption to the path; it is not listed
      // itself.
      continue;
    }
    const auto* menuItem = dynamic_cast<const TMenuItem*>(item);
    // A plain QAction that is no TMenuItem has no Tag to compare and depends on AUnClic alone.
    if ((menuItem && menuItem->Tag == TagItemRecherche) || !AUnClic(item)) continue;
    // FEntrees owns the entry and the list gets its bare pointer, so entries must live as long as
    // the list can return them through SelectedObject.
    FEntrees.push_back(CreerUnique<TEntreeMenu>(item));
    Recherche->GetListeItems().Add(chemin, FEntrees.back().get());
  }
}

void TFicheRechercheMenu::Valider() {
  // The item is only recorded here: it is clicked once the box is gone.
  auto* entree = dynamic_cast<TEntreeMenu*>(Recherche->SelectedObject);
  // Validating with no entry selected, or with one whose item has since been destroyed, leaves
  // this null and counts as a cancel.
  FItemChoisi = entree ? entree->Item : nullptr;
  FResultat = FItemChoisi ? mrOk : mrCancel;
  // The modal loop ends when the fade has hidden the box.
  MasquerEnFondu();
}

void TFicheRechercheMenu::Annuler() {
  FItemChoisi = nullptr;
  FResultat = mrCancel;
  Fermer(mrCancel);
}

void TFicheRechercheMenu::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  Disposer();
}

void TFicheRechercheMenu::Disposer() {
  // The constructor resizes the box before BoutonFermer exists, so a layout asked for too early
  // must do nothing. The constructor calls this again once the controls are there.
  if (!Panel || !Recherche || !BoutonFermer) return;
  const QMargins& p = Padding();
  const int32_t h = Recherche->height();
  const int32_t largeur = width() - p.left() - p.right();
  // The field sits against the bottom padding and leaves the top to the caption: in a box 56 high
  // with a padding of 6 and a field of 22, it starts at 28.
  Panel->setGeometry(p.left(), height() - p.bottom() - h, largeur, h);
  Recherche->setGeometry(0, 0, largeur, h);
  const int32_t cote = ScaleSelonPPI(CoteBoutonFermerRecherche, CurrentPPI());
  BoutonFermer->setGeometry(width() - cote - p.left(), p.top(), cote, cote);
}

bool TInstanciateurSearchPopupMenuItem::DoSearch(TQzPopupMenu* AMenu) {
  if (!AMenu) return false;
  // The modal loop and the item's handler can destroy the menu or the item, so both are watched
  // rather than held as bare pointers.
  const QPointer<TQzPopupMenu> menu(AMenu);
  QPointer<QAction> choisi;
  {
    // The box has two possible destroyers, this unique_ptr and its owner, the main form. The
    // watcher below tells whether the owner came first, in which case the pointer is released to
    // avoid a second delete.
    std::unique_ptr<TFicheRechercheMenu> fiche(new TFicheRechercheMenu(AMenu));
    const QPointer<TFicheRechercheMenu> garde(fiche.get());
    fiche->ShowModal();
    // A box freed during its loop (its owner closed) chose nothing.
    if (!garde) {
      (void)fiche.release();
      return false;
    }
    // The item is copied out before the closing brace destroys the box and its FItemChoisi.
    if (fiche->Resultat() == mrOk) choisi = fiche->ItemChoisi();
  }
  // The box is gone: the item's handler runs alone, and only while the menu and the item still exist.
  if (!menu || !choisi) return false;
  choisi->trigger();
  return true;
}
