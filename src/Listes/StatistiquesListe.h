#pragma once
// The figures of the cells selected in a list: the table of the statistical cells, the five statistics of one
// kind of cell (minimum, maximum, sum, mean, count) and the grouping of the cells into named groups with a value
// and a colour, which the statistics windows show as tables and charts.

#include "Listes/Grille/TypesListeTalmeo.h"
#include "Listes/TableAffListe.h"
#include "Objets/ObjetInterfacable.h"
#include "Objets/TypeEnsemble.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

class TAbstractInfoColonneBase;

enum class TFuncType : uint8_t { ftMin, ftMax, ftSum, ftAvg, ftCnt };
constexpr size_t NombreFonctionsStats = 5;
using TFuncResult = std::array<TypeInfosCell, NombreFonctionsStats>;
inline TypeInfosCell& Resultat(TFuncResult& AResultat, TFuncType AFonction) {
  return AResultat[static_cast<size_t>(AFonction)];
}

// The kinds of cell whose values enter the statistics, those that count as texts, and those whose sums are
// kept as whole days plus hours and minutes.
bool EstGenreStatistique(TypeDrawCell AGenre);
bool EstGenreTextuel(TypeDrawCell AGenre);
bool EstGenreHoraire(TypeDrawCell AGenre);

// The text a cell stands for in the groups and charts, as the list shows it; of a picture (an image, a glyph, a
// shape), the text the list gives for it (its hint, beside the cell's own text), not the name of its resource.
QString TexteStatistique(const TypeInfosCell& ACellule);

// What the figures read of a cell: its number (GetStatDouble), kind, level and column, kept side by side with the
// other cells'. The list writes it as it makes each cell of a selection, while the cell is at hand: the passes of
// the statistics then read 24 bytes per cell, not a whole cell record (close to a kilobyte).
struct TValeurCellule {
  double Valeur = 0;
  int32_t Niveau = 0;
  int32_t Colonne = 0;
  TypeDrawCell Genre = TypeDrawCell::dwDefault;
};
TValeurCellule ValeurCellule(const TypeInfosCell& ACellule);

// A row of the statistics table. Its cell is the statistics object's, which the table shares (FValue indexes it;
// TXiStatsData::Valeur gives it): a row stays a plain record, and no cell is copied for the table. A cell taken out
// as a result is prepared for the statistics (ConvertToStat), which changes its look only. FValeurStat is the
// cell's GetStatDouble, read once.
struct TLigneData {
  int32_t FChampTri = 0;
  int32_t FColonne = 0;
  int32_t FLevel = 0;
  TypeDrawCell FType = TypeDrawCell::dwDefault;
  int32_t FValue = -1;
  double FValeurStat = 0;
};
ORQ_RECORD(TLigneData, ORQ_CHAMP(FChampTri), ORQ_CHAMP(FColonne), ORQ_CHAMP(FLevel))

constexpr size_t NombreGenresCellule = 25;

// The statistical cells, ordered by kind, then column, then level, with the number of rows of each kind.
//
// The table keeps what the figures read of each cell (ValeurCellule), which the statistics read as they are; the
// rows are made from them only when read (Lignes), sorted into the table's order only when read in it, and become
// articles of the display table only when the table is read as one (NombreLignesAffichees, AssurerArticles): a
// selection of 100 000 cells then costs no 100 000 rows nor insertions into a table that no list shows.
class TXiStatsData : public TXiTableAffListe<TLigneData> {
 public:
  TXiStatsData();
  int32_t Compteur(TypeDrawCell AGenre) const { return FCompteurs[static_cast<size_t>(AGenre)]; }
  // Empties the table and shares the cells with the statistics object. The answer is the buffer of the cells'
  // values (ValeurCellule of each, in the cells' order), sized to the cells, for the caller to write before it
  // gives the number of cells of each kind (DefinirCompteurs): the table is read only after that.
  std::vector<TValeurCellule>& DefinirCellules(const QList<TypeInfosCell>& ACellules);
  void DefinirCompteurs(const std::array<int32_t, NombreGenresCellule>& ACompteurs);
  // The row of the cell AIndex.
  static TLigneData LigneDe(const TValeurCellule& AValeur, int32_t AIndex);
  const TypeInfosCell& Valeur(const TLigneData& ALigne) const { return FValeurs[ALigne.FValue]; }
  // What the figures read of each cell, in the cells' order (the order the rows are added in, which the table's
  // order keeps among rows of one key: kind, column, level), and the cell of an index of it.
  const std::vector<TValeurCellule>& ValeursCellules() const { return FValeursCellules; }
  const TypeInfosCell& Cellule(size_t AIndex) const { return FValeurs[static_cast<qsizetype>(AIndex)]; }
  void Vider() override;
  int32_t ComparerType(const TLigneData& A1, const TLigneData& A2) override;
  // The rows in the table's order.
  const std::vector<TLigneData>& Lignes();
  // The rows written as the display table's articles, sorted.
  void AssurerArticles();
  int32_t NombreLignesAffichees() {
    AssurerArticles();
    return TXiTableAffListe<TLigneData>::NombreLignesAffichees();
  }

 private:
  // Makes the rows of the statistical cells from their values, once per selection.
  void AssurerLignes();
  // Sorts the rows into FTriees; false when they are in order already (FTriees then unused).
  bool TrierLignes();
  std::array<int32_t, NombreGenresCellule> FCompteurs{};
  QList<TypeInfosCell> FValeurs;
  std::vector<TValeurCellule> FValeursCellules;
  // The rows as added (made on demand); the sorted rows (made on demand, left empty while the rows added are in
  // order).
  std::vector<TLigneData> FLignes;
  std::vector<TLigneData> FTriees;
  // The buffer of the sort, kept from one selection to the next (a fresh one costs its pages each time).
  std::vector<uint16_t> FSeaux;
  bool FLignesFaites = true;
  bool FLignesTriees = true;
  // The sorted rows are FTriees, not FLignes.
  bool FVueTriee = false;
  bool FArticlesAJour = true;
};

// One group of the selected cells.
struct TGroupedValues {
  QString FCaption;
  double FValue = 0;
  TColor FColor = 0;
  TypeDrawCell FType = TypeDrawCell::dwDefault;
};

// The colours of the groups and chart series by rank, modulo ten.
extern const std::array<TColor, 10> CouleursGroupes;

using TCellulesGroupes = QHash<QString, TypeEnsemble<int32_t>>;

// The five statistics of the cells of kind AGenre in the table, of column AColonne (every column when it is 0 or
// less) and level ANiveau (every level when below 0). False when no cell was counted.
bool CalculerStatistiques(TXiStatsData& ATable, TypeDrawCell AGenre, int32_t AColonne, int32_t ANiveau,
                          TFuncResult& AResultat);

// What the statistics windows read of the statistics object; the containers stay the object's.
struct IDataAccess : IInterface {
  ORQ_INTERFACE(IDataAccess, IInterface, "{3A2BB027-14CC-46B1-BC3B-3711F0AA1AEE}")
  virtual TXiStatsData* GetStatsData() = 0;
  virtual QList<TGroupedValues>* GetGroupedValues() = 0;
  virtual QList<TypeInfosCell>* GetCells() = 0;
  virtual TCellulesGroupes* GetGroupCells() = 0;
};

// The list side of the statistics object: what the windows ask of the list's columns, levels and cells, and the
// cells the list hands over.
struct IDataSourceListe : IInterface {
  ORQ_INTERFACE(IDataSourceListe, IInterface, "{24D2F7A6-5561-45EC-B997-638061354ECD}")
  virtual bool PreparerColonne(TAbstractInfoColonneBase* AColonne) = 0;
  virtual void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, QString& ANomTri1,
                           QString& ANomTri2) = 0;
  virtual QString LibelleCellule(const TListCoord& ACell) = 0;
  virtual TAbstractInfoColonneBase* GetColonne(int32_t AIndex) = 0;
  virtual QStringList GetNomsNiveaux() = 0;
  virtual void MettreEnEvidence(TAbstractInfoColonneBase* AColonneChoisie,
                                TAbstractInfoColonneBase* AColonneSurlignee) = 0;
  virtual void MontrerCellules(const std::vector<TListCoord>& ACells) = 0;
  virtual void SetCells(int32_t ANiveau, const QList<TypeInfosCell>* ACellules) = 0;
  virtual void ClearData() = 0;
};

// The statistics object of a list: the cells the list hands over, their statistics table and their groups. The
// list half (columns, levels, cell names, highlighting) is the grid's (TGenStatsObjectListe).
class TGenStatsObject : public TObjetInterfacable, public IDataAccess, public IDataSourceListe {
  ORQ_INTERFACES(TGenStatsObject, TObjetInterfacable, IDataAccess, IDataSourceListe)
 public:
  // Owned by whoever creates it (the list panel while its spreadsheet mode lasts), not by its references.
  TGenStatsObject();
  ~TGenStatsObject() override;

  // IDataAccess
  TXiStatsData* GetStatsData() override { return FStatsData.get(); }
  QList<TGroupedValues>* GetGroupedValues() override { return &FGroupedValues; }
  QList<TypeInfosCell>* GetCells() override { return &FCellules; }
  // The cells of each group are written from the group of each cell when first asked for after a selection.
  TCellulesGroupes* GetGroupCells() override;

  // IDataSourceListe: the level is kept; given cells replace the former ones and everything is computed again.
  void SetCells(int32_t ANiveau, const QList<TypeInfosCell>* ACellules) override;
  // The same, with what the figures read of each cell given beside the cells (AValeurs[i] is ValeurCellule of the
  // cell i), as the list hands a selection over: the cells themselves are then read only for the groups that
  // name a cell by its text, date or check mark. Values that do not match the cells in number are made again
  // from the cells.
  void SetCellsValeurs(int32_t ANiveau, const QList<TypeInfosCell>* ACellules,
                       std::span<const TValeurCellule> AValeurs);
  void ClearData() override;
  int32_t Niveau() const { return FNiveau; }

 protected:
  // The figures of the cells held, their values made from the cells.
  void GenerateStats();

 private:
  // The figures of the cells held, with ALire(i) what the figures read of the cell i (ValeurCellule), asked once
  // per cell in increasing order.
  template <class TLecture>
  void GenererStatistiques(TLecture ALire);
  // Writes FCellulesGroupes from the group of each cell that the last figures kept, once per selection.
  void AssurerCellulesGroupes();
  struct TTampons;
  QList<TypeInfosCell> FCellules;
  // What the computation of the figures reuses from one selection to the next.
  std::unique_ptr<TTampons> FTampons;
  TCellulesGroupes FCellulesGroupes;
  bool FCellulesGroupesAJour = true;
  std::unique_ptr<TXiStatsData> FStatsData;
  QList<TGroupedValues> FGroupedValues;
  int32_t FNiveau = -1;
};

// A statistics object with no list behind it: the figures of cells given by hand.
class TGenStatsObjectSansListe : public TGenStatsObject {
 public:
  bool PreparerColonne(TAbstractInfoColonneBase*) override { return false; }
  void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, QString& ANomTri1, QString& ANomTri2) override {
    AColonnes.clear();
    ANomTri1.clear();
    ANomTri2.clear();
  }
  QString LibelleCellule(const TListCoord&) override { return {}; }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  QStringList GetNomsNiveaux() override { return {}; }
  void MettreEnEvidence(TAbstractInfoColonneBase*, TAbstractInfoColonneBase*) override {}
  void MontrerCellules(const std::vector<TListCoord>&) override {}
};
