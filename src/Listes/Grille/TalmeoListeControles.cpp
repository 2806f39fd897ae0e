/*
 * Builds the controls drawn inside a grid's cells, keeps them in three lists and finds them again
 * by identifier, class or mouse position. Each creation method goes through Nouveau, which makes a
 * hidden control, and ends in Enregistrer, which hands it to the grid with the list index of its
 * kind. At the start of a paint the ordinary controls are hidden again, and the searches under the
 * mouse skip whatever is hidden, so only placed controls and visible overlays react. Those
 * searches pick the list and the accepted kinds from the quadrant. The hover code at the end
 * passes the mouse to the control found that way.
 */
#include "Listes/Grille/TalmeoListeControles.h"

#include "CommunProduits/Affichage/ListesDeroulantes/QzListBox.h"
#include "Listes/CellulesListe.h"
#include "Listes/Grille/TalmeoListe.h"

#include <QMouseEvent>
#include <algorithm>

// Both inner kinds, plain and overlay, fall to the default and share list 0. Fixed overlays share
// list 2 with the bottom rows.
int32_t IndiceListeControles(TypeDrawCtrlKind AGenre) {
  switch (AGenre) {
    case TypeDrawCtrlKind::dckFixedRightCells: return 1;
    case TypeDrawCtrlKind::dckFixedBottomCells:
    case TypeDrawCtrlKind::dckFixedCellsOverlay: return 2;
    default: return 0;
  }
}

// The kind is not stored on the control: it is worked out from the overlay flag and the quadrant
// being searched. The pairs returned here must match those of ListeEtGenresDuCadran, or
// ControleSousPoint would reject controls of the right list.
TypeDrawCtrlKind GenreControle(const TDrawControl& AControle, TypeCadran ACadran) {
  const bool surcouche = AControle.ModeAlterne();
  switch (ACadran) {
    case TypeCadran::cBottom:
      return surcouche ? TypeDrawCtrlKind::dckFixedCellsOverlay : TypeDrawCtrlKind::dckFixedBottomCells;
    case TypeCadran::cRight:
    case TypeCadran::cFooter:
      return surcouche ? TypeDrawCtrlKind::dckFixedCellsOverlay : TypeDrawCtrlKind::dckFixedRightCells;
    default: return surcouche ? TypeDrawCtrlKind::dckInnerCellsOverlay : TypeDrawCtrlKind::dckInnerCells;
  }
}

bool ListeEtGenresDuCadran(TypeCadran ACadran, int32_t ACategorie, int32_t& AListe, TypeDrawCtrlKinds& AGenres) {
  using enum TypeDrawCtrlKind;
  // The fixed overlay kind is the starting value because the bottom, right and footer quadrants
  // all use it; only the central one replaces it.
  TypeDrawCtrlKind simple = dckInnerCells, surcouche = dckFixedCellsOverlay;
  switch (ACadran) {
    case TypeCadran::cCentral:
      AListe = 0;
      surcouche = dckInnerCellsOverlay;
      break;
    case TypeCadran::cBottom:
      AListe = 2;
      simple = dckFixedBottomCells;
      break;
    case TypeCadran::cRight:
    case TypeCadran::cFooter:
      AListe = 1;
      simple = dckFixedRightCells;
      break;
    default:
      // The outputs are written on failure too, and -1 is no valid index, so the caller has to
      // test the result before using AListe.
      AListe = -1;
      AGenres = 0;
      return false;
  }
  // For cBottom, category 0 gives the dckFixedBottomCells bit, category 2 the dckFixedCellsOverlay
  // bit, and category 1 starts from the plain bit and gains the overlay bit on the next line. A
  // category other than 1 or 2 acts as 0.
  AGenres = ACategorie == 2 ? BitGenreControle(surcouche) : BitGenreControle(simple);
  if (ACategorie == 1) AGenres |= BitGenreControle(surcouche);
  return true;
}

// The grid is held by reference and called by the creation methods, so it must outlive this
// object.
TGestionControlesListe::TGestionControlesListe(TTalmeoListe& AGrille)
    : TObjetInterfacable(TLiberation::ParProprietaire), FGrille(AGrille) {}

// Defined here and not in the header, where the type of FListeDeroulante is only forward-declared:
// unique_ptr needs the complete type to delete it.
TGestionControlesListe::~TGestionControlesListe() = default;

template <class T>
std::unique_ptr<T> TGestionControlesListe::Nouveau(TypeDrawCtrlKind AGenre) {
  // The overlay flag is fixed from the requested kind at construction. GenreControle and
  // MasquerHorsSurcouches later read it back through ModeAlterne.
  const bool surcouche =
      AGenre == TypeDrawCtrlKind::dckInnerCellsOverlay || AGenre == TypeDrawCtrlKind::dckFixedCellsOverlay;
  // Between paints a control draws on the grid's measures, which outlive any paint.
  ICanvas* canvas = &FGrille.CanvasDeMesure();
  auto controle = CreerUnique<T>(&FGrille, canvas, canvas, surcouche, CurseurControle);
  // Hidden from the start, so a control made between two paints cannot be hit by the mouse before
  // a cell has placed it.
  controle->SetVisible(false);
  return controle;
}

// Builds on the short form above, then sets the identifier that ChercherControle compares, the
// hint and the click handler. An empty handler is accepted, as the combo box and the images show.
template <class T>
std::unique_ptr<T> TGestionControlesListe::Nouveau(TypeDrawCtrlKind AGenre, const QString& AId, const QString& AHint,
                                                   TEvenementDrawControl AOnClick) {
  auto controle = Nouveau<T>(AGenre);
  controle->Nom = AId;
  controle->SetHint(AHint);
  controle->OnClick = std::move(AOnClick);
  return controle;
}

template <class T>
T* TGestionControlesListe::Enregistrer(std::unique_ptr<T> AControle, TypeDrawCtrlKind AGenre) {
  // The pointer is taken before the move, which leaves AControle null. The caller gets it without
  // ownership and must drop it once the control is removed.
  T* resultat = AControle.get();
  FGrille.EnregistrerControle(std::move(AControle), IndiceListeControles(AGenre));
  return resultat;
}

void TGestionControlesListe::Ajouter(TDrawControlPossede AControle, int32_t AIndice) {
  // An index out of range is brought to the nearest list: -1 goes to 0 and 7 goes to 2. Adding at
  // the end matters, since searches return the first match in list order.
  FListes[static_cast<size_t>(std::clamp(AIndice, 0, NombreListes - 1))].push_back(std::move(AControle));
}

TDrawButton* TGestionControlesListe::CreerBoutonCellule(const QString& AId, const QString& ANomImage,
                                                        const QString& AHint, TEvenementDrawControl AOnClick,
                                                        TypeDrawCtrlKind AGenre) {
  auto bouton = Nouveau<TCellButton>(AGenre, AId, AHint, std::move(AOnClick));
  bouton->ChargerPng(ANomImage);
  return Enregistrer(std::move(bouton), AGenre);
}

TDrawGroupButtons* TGestionControlesListe::CreerBoutonGroupe(const QString& AId, TEvenementDrawControl AOnClick,
                                                             TypeDrawCtrlKind AGenre) {
  // The short form of Nouveau is used because a group takes no hint, and its clicks arrive through
  // OnBoutonClic instead of OnClick.
  auto groupe = Nouveau<TCellGroupedButton>(AGenre);
  groupe->Nom = AId;
  // The adapter passes on the group alone: the button index is dropped and the bool reference is
  // left untouched. With an empty handler OnBoutonClic stays unset, so the lambda never calls an
  // empty function.
  if (AOnClick)
    groupe->OnBoutonClic = [AOnClick](TDrawGroupButtons* ASender, int32_t, bool&) { AOnClick(ASender); };
  groupe->SetHauteur(FGrille.TaillePicto(0));
  return Enregistrer(std::move(groupe), AGenre);
}

TDrawZoneRects* TGestionControlesListe::CreerZoneRects(TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) {
  auto zones = Nouveau<TDrawZoneRects>(AGenre);
  // Same adaptation as for the button group: the handler learns which control was clicked, not
  // which zone.
  if (AOnClick) zones->OnZoneClic = [AOnClick](TDrawZoneRects* ASender, int32_t) { AOnClick(ASender); };
  zones->SetHauteur(FGrille.TaillePicto(0));
  return Enregistrer(std::move(zones), AGenre);
}

TDrawCombobox* TGestionControlesListe::CreerComboCellule(const QString& AId, const QString& AHint,
                                                         TEvenementDrawControl AOnChange, TypeDrawCtrlKind AGenre) {
  // The main event is left empty because the caller's handler is wired to OnChange, without the
  // int32_t argument.
  auto combo = Nouveau<TCellComboBox>(AGenre, AId, AHint, {});
  if (AOnChange) combo->OnChange = [AOnChange](TDrawCombobox* ASender, int32_t) { AOnChange(ASender); };
  // Made on the first combo box and reused by the later ones. The combo box receives a plain
  // pointer and this object keeps ownership, so FListeDeroulante must not be replaced while combo
  // boxes exist.
  if (!FListeDeroulante) FListeDeroulante = std::make_unique<TAutoCloseListBoxAbstractLinker>(&FGrille);
  combo->ListeDeroulante = FListeDeroulante.get();
  return Enregistrer(std::move(combo), AGenre);
}

// A picto button with code 0, switched to its three-dots form after registration, which works
// because the returned pointer still designates the registered control. The unnamed int32_t is
// ignored, and both sizes of 0 select the default side.
TDrawButton* TGestionControlesListe::CreerBoutonPoints(const QString& AId, const QString& AHint,
                                                       TEvenementDrawControl AOnClick, int32_t,
                                                       TypeDrawCtrlKind AGenre) {
  TDrawButton* bouton = CreerBoutonPicto(AId, 0, AHint, std::move(AOnClick), 0, 0, AGenre);
  bouton->SetTroisPoints(true);
  return bouton;
}

namespace {

// The ratio chosen here also sets the default size: CreerBoutonPictoInfo derives its side from
// FRatio.
TypeInfoChar GlypheControleListe(TypeCodeChar ACode) {
  return TypeInfoChar::CreateBasic(ACode, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
}

}  // namespace

// The default TypeInfoChar stands in the place of the alternate glyph.
TDrawButton* TGestionControlesListe::CreerBoutonPicto(const QString& AId, TypeCodeChar ACode, const QString& AHint,
                                                      TEvenementDrawControl AOnClick, int32_t AHauteur,
                                                      int32_t ALargeur, TypeDrawCtrlKind AGenre) {
  return CreerBoutonPictoInfo(AId, GlypheControleListe(ACode), TypeInfoChar(), AHint, std::move(AOnClick), AHauteur,
                              ALargeur, AGenre);
}

TDrawButton* TGestionControlesListe::CreerBoutonPictoDouble(const QString& AId, TypeCodeChar ACode,
                                                            TypeCodeChar ACodeAlt, const QString& AHint,
                                                            TEvenementDrawControl AOnClick, int32_t AHauteur,
                                                            int32_t ALargeur, TypeDrawCtrlKind AGenre) {
  return CreerBoutonPictoInfo(AId, GlypheControleListe(ACode), GlypheControleListe(ACodeAlt), AHint,
                              std::move(AOnClick), AHauteur, ALargeur, AGenre);
}

// The other picto creation methods all end here, so the size rule is kept in one place.
TDrawButton* TGestionControlesListe::CreerBoutonPictoInfo(const QString& AId, const TypeInfoChar& AInfoChar,
                                                          const TypeInfoChar& AInfoCharAlt, const QString& AHint,
                                                          TEvenementDrawControl AOnClick, int32_t AHauteur,
                                                          int32_t ALargeur, TypeDrawCtrlKind AGenre) {
  auto bouton = Nouveau<TCellButton>(AGenre, AId, AHint, std::move(AOnClick));
  // A size of 0 takes the side of the glyph's ratio.
  const int32_t cote = FGrille.TaillePicto(static_cast<int32_t>(AInfoChar.FRatio));
  // Height and width are resolved separately: AHauteur 24 with ALargeur 0 gives 24 high and the
  // default side wide. Negative sizes count as 0. Only the main glyph's ratio is used, never that
  // of the alternate.
  bouton->DefinirInfoChars(AInfoChar, AInfoCharAlt, AHauteur > 0 ? AHauteur : cote, ALargeur > 0 ? ALargeur : cote);
  return Enregistrer(std::move(bouton), AGenre);
}

TDrawButton* TGestionControlesListe::CreerBoutonPictoDepuisInfo(const QString& AId, const TypeInfoChar& AInfoChar,
                                                                const QString& AHint, TEvenementDrawControl AOnClick,
                                                                int32_t AHauteur, int32_t ALargeur,
                                                                TypeDrawCtrlKind AGenre) {
  return CreerBoutonPictoInfo(AId, AInfoChar, TypeInfoChar(), AHint, std::move(AOnClick), AHauteur, ALargeur, AGenre);
}

TDrawCheckbox* TGestionControlesListe::CreerCaseACocher(const QString& AId, const QString& ACaption,
                                                        const QString& AHint, TEvenementDrawControl AOnClick,
                                                        TypeDrawCtrlKind AGenre) {
  auto coche = Nouveau<TCellCheckbox>(AGenre, AId, AHint, std::move(AOnClick));
  coche->SetCaption(ACaption);
  return Enregistrer(std::move(coche), AGenre);
}

TDrawRadioButton* TGestionControlesListe::CreerBoutonRadio(const QString& AId, const QString& ACaption,
                                                           const QString& AHint, int32_t AGroupe,
                                                           TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) {
  auto radio = Nouveau<TCellRadioButton>(AGenre, AId, AHint, std::move(AOnClick));
  radio->SetCaption(ACaption);
  // The group first: setting it calls no group handler yet.
  radio->SetGroupe(AGroupe);
  // The group handler is separate from OnClick, which stays with the caller. It captures this
  // object, so the button must not outlive it.
  radio->OnGroupe = [this](TDrawControl* ASender) { SurCocheRadio(ASender); };
  return Enregistrer(std::move(radio), AGenre);
}

// Called with the button whose state changed. If that button is now checked, the other checked
// buttons with the same group number are unchecked, whichever list holds them; if it is unchecked,
// only the repaint at the end happens.
void TGestionControlesListe::SurCocheRadio(TDrawControl* ASender) {
  auto* coche = dynamic_cast<TDrawRadioButton*>(ASender);
  if (coche && coche->Checked())
    for (const auto& liste : FListes)
      for (const TDrawControlPossede& controle : liste) {
        auto* radio = dynamic_cast<TDrawRadioButton*>(controle.get());
        // Leaves out controls that are not radio buttons, the sender itself, other groups and
        // buttons already unchecked. With A checked in group 3, checking B in group 3 changes A
        // alone.
        if (!radio || radio == coche || radio->Groupe() != coche->Groupe() || !radio->Checked()) continue;
        // Unchecked without its handler: the group is settled here.
        const TEvenementDraw garde = std::move(radio->OnGroupe);
        // Cleared explicitly, since a move does not promise to leave the source handler empty.
        radio->OnGroupe = nullptr;
        radio->SetChecked(false);
        // Put back once the state has changed, otherwise this button could no longer uncheck its
        // group the next time it is checked.
        radio->OnGroupe = garde;
      }
  FGrille.Invalider();
}

TDrawToggleSwitch* TGestionControlesListe::CreerInterrupteur(const QString& AId, const QString& ALibelleGauche,
                                                             const QString& ALibelleDroite, const QString& AHint,
                                                             TEvenementDrawControl AOnClick,
                                                             TypeDrawCtrlKind AGenre) {
  auto interrupteur = Nouveau<TCellToggleSwitch>(AGenre, AId, AHint, std::move(AOnClick));
  interrupteur->Texte1 = ALibelleGauche;
  interrupteur->Texte2 = ALibelleDroite;
  return Enregistrer(std::move(interrupteur), AGenre);
}

TDrawImage* TGestionControlesListe::CreerImageCellule(const QString& AId, const QString& ANomImage,
                                                      const QString& AHint, TypeDrawCtrlKind AGenre) {
  auto image = Nouveau<TCellImage>(AGenre, AId, AHint, {});
  image->ChargerPng(ANomImage);
  return Enregistrer(std::move(image), AGenre);
}

TDrawImage* TGestionControlesListe::CreerImageGlypheCellule(const QString& AId, const TypeInfoChar& AInfoChar,
                                                            const QString& AHint, int32_t ATaille,
                                                            TypeDrawCtrlKind AGenre) {
  auto image = Nouveau<TCellImage>(AGenre, AId, AHint, {});
  // Without a positive size the side is TaillePicto(1), whatever the glyph's ratio, unlike the
  // picto buttons. The image is square in both cases.
  const int32_t cote = ATaille > 0 ? ATaille : FGrille.TaillePicto(1);
  image->DefinirInfoChar(AInfoChar, cote, cote);
  return Enregistrer(std::move(image), AGenre);
}

TTransparentZoneClick* TGestionControlesListe::CreerZoneClicCellule(const QString& AId, const QString& AHint,
                                                                    TEvenementDrawControl AOnClick,
                                                                    TypeDrawCtrlKind AGenre) {
  return Enregistrer(Nouveau<TCellZoneClick>(AGenre, AId, AHint, std::move(AOnClick)), AGenre);
}

// The caller's event is stored in OnClick, like that of a button.
TDrawEdit* TGestionControlesListe::CreerSaisieCellule(const QString& AId, const QString& AHint,
                                                      TEvenementDrawControl AEvenement, TypeDrawCtrlKind AGenre) {
  auto saisie = Nouveau<TDrawEdit>(AGenre, AId, AHint, std::move(AEvenement));
  saisie->SetHauteur(FGrille.TaillePicto(0));
  return Enregistrer(std::move(saisie), AGenre);
}

// Pointers returned earlier by the creation methods are no longer usable after this. The shared
// drop-down list is kept for combo boxes made later.
void TGestionControlesListe::SupprimerTousControles() {
  for (auto& liste : FListes) liste.clear();
}

// Compares addresses, so a pointer found in no list changes nothing. The search stops after the
// first removal because a control has a single owner.
void TGestionControlesListe::SupprimerControle(TDrawControl* AControle) {
  for (auto& liste : FListes) {
    const auto trouve = std::find_if(liste.begin(), liste.end(),
                                     [AControle](const TDrawControlPossede& AEntree) { return AEntree.get() == AControle; });
    if (trouve == liste.end()) continue;
    liste.erase(trouve);
    return;
  }
}

void TGestionControlesListe::SupprimerControlesDeClasse(const TClasseInfo* AClasse) {
  // Each list is walked from its end by index: erasing shifts only the entries after i, which have
  // already been tested. For three entries i takes 2, 1, 0, and an empty list never enters the
  // loop, so the unsigned index does not wrap.
  for (auto& liste : FListes)
    for (size_t i = liste.size(); i-- > 0;)
      if (liste[i]->InheritsFrom(AClasse)) liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(i));
}

// Both tests must hold: a control with the right identifier but another class is passed over and
// the search goes on. With duplicates the earliest one wins; null when none matches.
TDrawControl* TGestionControlesListe::ChercherControle(const QString& AId, const TClasseInfo* AClasse) const {
  for (const auto& liste : FListes)
    for (const TDrawControlPossede& controle : liste)
      if (controle->InheritsFrom(AClasse) && controle->Nom == AId) return controle.get();
  return nullptr;
}

TDrawButton* TGestionControlesListe::ChercherBouton(const QString& AId) const {
  // The static cast holds because the search only returns controls that inherit from TDrawButton;
  // null stays null.
  return static_cast<TDrawButton*>(ChercherControle(AId, TDrawButton::StaticClass()));
}

// Has to run before the cells place their controls, or it would hide those just placed. Overlays
// keep the visibility they had.
void TGestionControlesListe::MasquerHorsSurcouches() {
  for (const auto& liste : FListes)
    for (auto controle = liste.rbegin(); controle != liste.rend(); ++controle)
      if (!(*controle)->ModeAlterne()) (*controle)->SetVisible(false);
}

void TGestionControlesListe::DefinirCanvas(ICanvas* ACanvas) {
  // The same canvas serves for both arguments, as at construction. Only controls already in the
  // lists are changed; one made later starts on the grid's measuring canvas.
  for (const auto& liste : FListes)
    for (const TDrawControlPossede& controle : liste) controle->SetCanvas(ACanvas, ACanvas);
}

TDrawControl* TGestionControlesListe::ControleSousPoint(const QPoint& APoint, TypeCadran ACadran, int32_t ACategorie,
                                                       bool AInactifsAussi) const {
  int32_t indice = -1;
  TypeDrawCtrlKinds genres = 0;
  // The result is tested before the list is indexed, since a quadrant without a list leaves indice
  // at -1.
  if (!ListeEtGenresDuCadran(ACadran, ACategorie, indice, genres)) return nullptr;
  // Where two controls overlap, the one added first is returned. With category 1 the kind test
  // lets through both plain and overlay controls; with 0 or 2 it keeps one of the two.
  for (const TDrawControlPossede& controle : FListes[static_cast<size_t>(indice)])
    if ((genres & BitGenreControle(GenreControle(*controle, ACadran))) && controle->GetVisible() &&
        (AInactifsAussi || controle->GetEnabled()) && controle->ContientPoint(APoint))
      return controle.get();
  return nullptr;
}

// ---- The grid's mouse over its drawn controls

void TTalmeoListe::SurvolerControle(const QPoint& APoint, QMouseEvent* AEvent) {
  // A null event means no control is under the mouse, which ends the current hover. Disabled
  // controls are found too, so they also receive the enter, move and leave calls.
  TDrawControl* controle = AEvent ? FControles->ControleAuPoint(APoint, CadranDuPoint(APoint)) : nullptr;
  if (controle != FControleSurvole.get()) {
    // The old control is told of the leave before the new one is told of the entry, so two
    // controls are not hovered at once.
    if (TDrawControl* ancien = FControleSurvole.get()) ancien->SourisSortie();
    FControleSurvole = controle;
    if (controle) controle->SourisEntree();
    // Repaints only when the hovered control changes; moving within one control asks for nothing
    // here.
    update();
  }
  // Sent on every move, including the one that has just entered the control, so SourisEntree comes
  // before the first SourisDeplacee.
  if (controle && AEvent) controle->SourisDeplacee(EtatsSourisDe(AEvent), APoint.x(), APoint.y());
}
