#pragma once
// What a list panel shows besides its scrolling rows: rows fixed at the grid's bottom (totals, say), columns fixed
// at its right edge and a free caption zone under the grid. The panel owns them and gives their sizes to the grid.

#include <QString>
#include <cstdint>

class TQzCustomSkinListe;
class TTalmeoListe;
class TAbstractInfoColonneBase;

// One fixed bottom row: the list's default height until the screen gives one (at 96 dpi, zoom 1).
class TypeFixedBottomRow {
 public:
  explicit TypeFixedBottomRow(TQzCustomSkinListe* ASkinListe);
  int32_t RowHeight() const;
  void SetRowHeight(int32_t AValeur);
  bool DefaultRowHeight() const { return FDefaultRowHeight; }
  // The panel's rescaling: a height given by the screen follows the new resolution.
  void Echelonner(int32_t AMultiplicateur, int32_t ADiviseur);

 private:
  TQzCustomSkinListe* FSkinListe;
  TTalmeoListe* FTalmeoListe;
  int32_t FRowHeight = 0;
  bool FDefaultRowHeight = true;
};

// One fixed right column: the grid's default width until the screen gives one.
class TypeFixedRightCol {
 public:
  TypeFixedRightCol(TAbstractInfoColonneBase* AInfoColonne, TQzCustomSkinListe* ASkinListe, int32_t AFooterCellCnt);
  int32_t ColWidth() const;
  void SetColWidth(int32_t AValeur);
  TAbstractInfoColonneBase* InfoColonne() const { return FInfoColonne; }
  int32_t FooterCellCnt() const { return FFooterCellCnt; }
  // The panel's rescaling: a width of the screen's follows the new resolution.
  void Echelonner(int32_t AMultiplicateur, int32_t ADiviseur);

 private:
  TQzCustomSkinListe* FSkinListe;
  TTalmeoListe* FTalmeoListe;
  TAbstractInfoColonneBase* FInfoColonne;
  int32_t FColWidth = 0;
  int32_t FFooterCellCnt = 0;
  bool FDefaultColWidth = true;
};

// The free caption zone under the grid.
class TInfosZoneLibre {
 public:
  explicit TInfosZoneLibre(TQzCustomSkinListe* AListe) : FSkinListe(AListe) {}
  const QString& Caption() const { return FCaption; }
  // Stored without leading and trailing blanks and control characters.
  void SetCaption(const QString& AValeur);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValeur);

 private:
  void Realigner();

  TQzCustomSkinListe* FSkinListe;
  bool FVisible = false;
  QString FCaption;
};
