#pragma once
// The grid's own column class: it knows the grid that holds it, leaves the screen when made fixed, and answers
// which columns of a grouping row hold the expand button and which are indents.

#include "Listes/Grille/QzDrawControls.h"
#include "Listes/Grille/TypeInfoColonne.h"

class QMenu;
class TDrawButton;
class TTalmeoListe;

class TAbstractInfoColonne : public TAbstractInfoColonneBase {
  ORQ_CLASSE(TAbstractInfoColonne, TAbstractInfoColonneBase)

 public:
  TAbstractInfoColonne() { FStatInfosCell = &FCellulesStatistiques; }
  TTalmeoListe* ORQStringList = nullptr;  // set when the grid adds the column

  // A fixed column is no longer one the user may show.
  void SetFixed(bool AValue) override;
  // The width of the content type, else of the default characters, else of the widest of the short title and the
  // initial width text, in the grid's cell font at its resolution, with the cell margins.
  int32_t GetLargeurDefaultAuDPI() const override;
  // The width of the content type's display text in the grid's canvas, in its font style; False (and 0) when the
  // column declares no content type.
  bool LargeurChaineTypeCol(int32_t& AWidth) const;
  bool EstColonneBoutonCumul(int32_t ACol, const TypeInfoCumul& AInfoCumul) override;
  bool EstColonneRetraitCumul(int32_t ACol, const TypeInfoCumul& AInfoCumul) override;
  // A grouped column's title cell shows its group's title over the whole group.
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats) override;
  // The column's own title: its buttons, its picture, glyph or shape with the texts, else the texts.
  void DessinerTitre(const TRect& ARect, const QString& ATexteLong, const QString& ATexteCourt);
  // A title with buttons: settings at the right edge, options to its left, action centred in what is left;
  // once the content is drawn the action button stands just left of it and the options button just right.
  void DessinerTitreColonne(const TRect& ARect, const QString& ATexteLong, const QString& ATexteCourt,
                            TDrawButton* ABtnPopup, TDrawButton* ABtnAction, TDrawButton* ABtnParametre,
                            bool ADessinSimple, const TCtrlColors& AColors, TFontStyles AStyle, bool APersonnalise);

  // Title buttons, made by the grid the column is in; declared again, a button keeps its glyph and event and
  // only takes the new hint (and the action button its caption).
  void DeclarerBtnTitreAction(const TypeInfoChar& AInfoChar, const QString& AHint, TEvenementDraw AOnClick,
                              const QString& ATexte);
  void DeclarerBtnTitreParametre(const QString& AHint, TEvenementDraw AOnClick);
  void DeclarerBtnTitrePopup(QMenu* APopupMenu, const QString& AHint, TEvenementDraw AOnClick);
  // Empties the statistics cells and frees the title buttons through the grid: action, options, settings.
  void LibererBoutonsTitre();
  TDrawButton* BtnTitlePopupMenu() const { return FBtnTitlePopupMenu; }
  TDrawButton* BtnTitleParametre() const { return FBtnTitleParametre; }
  TDrawButton* BtnTitleAction() const { return FBtnTitleAction; }

 private:
  QList<TypeInfosCell> FCellulesStatistiques;
  TDrawButton* FBtnTitlePopupMenu = nullptr;
  TDrawButton* FBtnTitleParametre = nullptr;
  TDrawButton* FBtnTitleAction = nullptr;
  bool CumulEnCellules(int32_t ACol, const TypeInfoCumul& AInfoCumul) const;
};

class TInfoColonne : public TAbstractInfoColonne {
  ORQ_CLASSE(TInfoColonne, TAbstractInfoColonne)

 protected:
  // For a grid without display table, whose row of rank n stands for the n-th element: the cell's information
  // from GetInfosCell painted, or a plain cell when it gives none.
  void DessinerCelluleParRang(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AEtats);
};
