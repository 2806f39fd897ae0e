#pragma once
// The drawn controls of a grid's cells: made by kind, kept by the grid in three lists (scrolling cells, fixed
// right columns and footer, fixed bottom rows) that own them, and placed in a cell each time its paint shows
// them. A control a paint does not place stays hidden. The display tables and the list panel reach this
// factory through IDrawControlManager.

#include "Listes/Grille/QzDrawControls.h"
#include "Listes/I_InterfaceurListe.h"
#include "Objets/ObjetInterfacable.h"

#include <array>
#include <memory>
#include <vector>

class TAutoCloseListBoxAbstractLinker;
class TTalmeoListe;

// A set of kinds: bit n for the kind of ordinal n.
using TypeDrawCtrlKinds = uint8_t;
constexpr TypeDrawCtrlKinds BitGenreControle(TypeDrawCtrlKind AGenre) { return uint8_t(1u << static_cast<uint8_t>(AGenre)); }

// The list of a kind: 1 fixed right columns, 2 fixed bottom rows and fixed overlays, 0 the others.
int32_t IndiceListeControles(TypeDrawCtrlKind AGenre);
// The kind a control has in a quadrant, from its overlay flag.
TypeDrawCtrlKind GenreControle(const TDrawControl& AControle, TypeCadran ACadran);
// The list and the kinds the search under the mouse accepts in a quadrant: ACategorie 0 the plain kind, 1 with
// the overlay kind, 2 the overlay kind alone. False for no quadrant.
bool ListeEtGenresDuCadran(TypeCadran ACadran, int32_t ACategorie, int32_t& AListe, TypeDrawCtrlKinds& AGenres);

class TGestionControlesListe : public TObjetInterfacable, public IDrawControlManager {
  ORQ_INTERFACES(TGestionControlesListe, TObjetInterfacable, IDrawControlManager)

 public:
  static constexpr int32_t NombreListes = 3;
  // The cursor of the grid's drawn controls.
  static constexpr TCursor CurseurControle = 25;

  explicit TGestionControlesListe(TTalmeoListe& AGrille);
  ~TGestionControlesListe() override;

  TDrawButton* CreerBoutonCellule(const QString& AId, const QString& ANomImage, const QString& AHint,
                                  TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) override;
  TDrawGroupButtons* CreerBoutonGroupe(const QString& AId, TEvenementDrawControl AOnClick,
                                       TypeDrawCtrlKind AGenre) override;
  TDrawZoneRects* CreerZoneRects(TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) override;
  TDrawCombobox* CreerComboCellule(const QString& AId, const QString& AHint, TEvenementDrawControl AOnChange,
                                   TypeDrawCtrlKind AGenre) override;
  TDrawButton* CreerBoutonPoints(const QString& AId, const QString& AHint, TEvenementDrawControl AOnClick,
                                 int32_t AReserve, TypeDrawCtrlKind AGenre) override;
  TDrawButton* CreerBoutonPicto(const QString& AId, TypeCodeChar ACode, const QString& AHint,
                                TEvenementDrawControl AOnClick, int32_t AHauteur, int32_t ALargeur,
                                TypeDrawCtrlKind AGenre) override;
  TDrawButton* CreerBoutonPictoDouble(const QString& AId, TypeCodeChar ACode, TypeCodeChar ACodeAlt,
                                      const QString& AHint, TEvenementDrawControl AOnClick, int32_t AHauteur,
                                      int32_t ALargeur, TypeDrawCtrlKind AGenre) override;
  TDrawButton* CreerBoutonPictoInfo(const QString& AId, const TypeInfoChar& AInfoChar,
                                    const TypeInfoChar& AInfoCharAlt, const QString& AHint,
                                    TEvenementDrawControl AOnClick, int32_t AHauteur, int32_t ALargeur,
                                    TypeDrawCtrlKind AGenre) override;
  TDrawButton* CreerBoutonPictoDepuisInfo(const QString& AId, const TypeInfoChar& AInfoChar, const QString& AHint,
                                          TEvenementDrawControl AOnClick, int32_t AHauteur, int32_t ALargeur,
                                          TypeDrawCtrlKind AGenre) override;
  TDrawCheckbox* CreerCaseACocher(const QString& AId, const QString& ACaption, const QString& AHint,
                                  TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) override;
  TDrawRadioButton* CreerBoutonRadio(const QString& AId, const QString& ACaption, const QString& AHint,
                                     int32_t AGroupe, TEvenementDrawControl AOnClick,
                                     TypeDrawCtrlKind AGenre) override;
  TDrawToggleSwitch* CreerInterrupteur(const QString& AId, const QString& ALibelleGauche,
                                       const QString& ALibelleDroite, const QString& AHint,
                                       TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) override;
  TDrawImage* CreerImageCellule(const QString& AId, const QString& ANomImage, const QString& AHint,
                                TypeDrawCtrlKind AGenre) override;
  TDrawImage* CreerImageGlypheCellule(const QString& AId, const TypeInfoChar& AInfoChar, const QString& AHint,
                                      int32_t ATaille, TypeDrawCtrlKind AGenre) override;
  TTransparentZoneClick* CreerZoneClicCellule(const QString& AId, const QString& AHint,
                                              TEvenementDrawControl AOnClick, TypeDrawCtrlKind AGenre) override;
  TDrawEdit* CreerSaisieCellule(const QString& AId, const QString& AHint, TEvenementDrawControl AEvenement,
                                TypeDrawCtrlKind AGenre) override;
  void SupprimerTousControles() override;
  void SupprimerControle(TDrawControl* AControle) override;
  void SupprimerControlesDeClasse(const TClasseInfo* AClasse) override;

  // The first control of that class (or a derived one) with that identifier, list 0 then 1 then 2.
  TDrawControl* ChercherControle(const QString& AId, const TClasseInfo* AClasse) const;
  TDrawButton* ChercherBouton(const QString& AId) const;
  const std::vector<TDrawControlPossede>& Liste(int32_t AIndice) const { return FListes[static_cast<size_t>(AIndice)]; }
  // At the start of a paint: every control that is not an overlay is hidden until a cell places it.
  void MasquerHorsSurcouches();
  // Between paints the controls draw on ACanvas.
  void DefinirCanvas(ICanvas* ACanvas);
  // The first control of the quadrant's list, in list order, of a kind the category accepts (0 the plain
  // kind, 1 with the overlay kind, 2 the overlay kind alone), shown, enabled unless AInactifsAussi, under the
  // point; none when the quadrant has no list.
  TDrawControl* ControleSousPoint(const QPoint& APoint, TypeCadran ACadran, int32_t ACategorie,
                                  bool AInactifsAussi) const;
  // Any shown control of the quadrant under the point, disabled ones too (the hints).
  TDrawControl* ControleAuPoint(const QPoint& APoint, TypeCadran ACadran) const {
    return ControleSousPoint(APoint, ACadran, 1, true);
  }
  // The drop-down list every combo box of the grid shares, made with the first of them; none before.
  TAutoCloseListBoxAbstractLinker* ListeDeroulante() const { return FListeDeroulante.get(); }
  // Appends a control whose host callbacks are set to list AIndice (0 to 2), which owns it from then on.
  void Ajouter(TDrawControlPossede AControle, int32_t AIndice);
  // Every control of the three lists, in list order.
  template <class F>
  void PourChaque(F&& AAction) const {
    for (const auto& liste : FListes)
      for (const TDrawControlPossede& controle : liste) AAction(*controle);
  }

 private:
  template <class T>
  T* Enregistrer(std::unique_ptr<T> AControle, TypeDrawCtrlKind AGenre);
  template <class T>
  std::unique_ptr<T> Nouveau(TypeDrawCtrlKind AGenre);
  // With its identifier, hint and main event.
  template <class T>
  std::unique_ptr<T> Nouveau(TypeDrawCtrlKind AGenre, const QString& AId, const QString& AHint,
                             TEvenementDrawControl AOnClick);
  // The radio buttons of a group across the three lists: checking one unchecks the others.
  void SurCocheRadio(TDrawControl* ASender);

  TTalmeoListe& FGrille;
  std::array<std::vector<TDrawControlPossede>, NombreListes> FListes;
  std::unique_ptr<TAutoCloseListBoxAbstractLinker> FListeDeroulante;
};
