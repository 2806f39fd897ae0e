#pragma once
// The data of the developers' Xi table viewer: every article of an article table as a row of texts and typed
// values, one per field, formatted by the field's type; rows sorted on any column, grouped under group rows by the
// values of one or more columns, and marked as filtered out. The window that shows them is TXiOverview.

#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/TableAffListe.h"
#include "Serialisation/Tables/ChampsRTTI.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

ORQ_TEXTE(QzXiTableOverview_RS_Serialisation, "Sérialisation table...")
ORQ_TEXTE(QzXiTableOverview_RS_Decoupage, "Découpage des données...")
ORQ_TEXTE(QzXiTableOverview_RS_ReferenceInvalide, "Référence invalide")

// How a field's value is shown.
enum class TypeAffichable : uint8_t { sDate, sTime, sDuree, sColor, sFloat, sInt, sInt64, sUInt, sUInt64, sPointer,
                                      sString, sDynArray, sOther };
// The kind of a field's value; the number column (no field) is sUInt.
TypeAffichable TypeAffichableDe(const TInfoChamp* AChamp);

// One value of one row (TChampInfo of the viewer: the name is the type descriptions' own here).
struct TChampInfoXi {
  QString Champ;
  // Shown in italics instead of the value when not empty.
  QString Vue{};
  bool RefInvalide = false;
  TypeAffichable TypeAff = TypeAffichable::sOther;
  double Value = 0;
  int32_t IntValue = 0;
  uint32_t UIntValue = 0;
  int64_t Int64Value = 0;
  uint64_t UInt64Value = 0;
};

// One row of the viewer: an article of the source table, or a group row.
struct TypeLigneTable {
  int32_t FChampTri = 0;
  bool FVisible = false;
  TInfoChamp* FGroupByChamp = nullptr;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  bool FFiltre = false;
  TChampInfoXi FTitle;
  int32_t FCntFils = 0;
  bool FEstUnPere = false;
  uint32_t FNumeroDistant = 0;
  bool FReference = false;
  // Position 0 the article number, then one value per field in declaration order.
  QList<TChampInfoXi> Champs;

  // "#ErrField" past the last value.
  QString GetStrChamp(int32_t ACol) const;
  bool GetRefInvalide(int32_t ACol) const;
  // The alternative text of a value; empty past the last value, as a value without one.
  QString GetStrVue(int32_t ACol) const;
  // Inserts the value at APos, appended when APos is outside the values.
  void AddChamp(const TChampInfoXi& AChamp, int32_t APos);
  // The setters and the removal do nothing for a position outside the values.
  void RemoveChamp(int32_t APos);
  void SetRefInvalide(int32_t ACol);
  void SetStrChamp(int32_t ACol, const QString& ANew);
  void SetStrVue(int32_t ACol, const QString& ANew);

 private:
  bool EstPosition(int32_t ACol) const { return ACol >= 0 && ACol < Champs.size(); }
};
ORQ_RECORD(TypeLigneTable, ORQ_CHAMP(FChampTri), ORQ_CHAMP(FVisible), ORQ_CHAMP(FNumeroPere), ORQ_CHAMP(FEstDeploye),
           ORQ_CHAMP(FFiltre), ORQ_CHAMP(FCntFils), ORQ_CHAMP(FEstUnPere), ORQ_CHAMP(FNumeroDistant),
           ORQ_CHAMP(FReference))

using TOnProgressProc = std::function<void(const QString& ATexte, int32_t APosition, int32_t ATotal)>;

// "Numero" then the field names of the table, in declaration order.
QStringList NomsChampsTableXi(TCustomXi* ATable);
// Two floating values equal within 1e-12, relative to the smaller when it is larger than 1.
bool ValeursXiEgales(double A, double B);

class TTableXiData : public TXiTableAffListe<TypeLigneTable> {
  ORQ_CLASSE(TTableXiData, TXiTableAffListe<TypeLigneTable>)
 public:
  explicit TTableXiData(TOnProgressProc AOnProgress = nullptr);

  // Loads every article of the table; a failure ends the load with the rows made so far.
  virtual void Remplir(TCustomXi* ATable);
  TCustomXi* TableSource() const { return FTable; }
  // The cell of a value; false for the kinds shown as plain text.
  static bool FormaterValeur(const TChampInfoXi& AValeur, TypeInfosCell& AInfosCell);

  bool EstLigneAffichable(uint32_t ANumero) override;
  // The row of a data row; false for none and for a group row.
  bool LireLigneDonnees(uint32_t ANumero, TypeLigneTable& ALigne) const;
  void MarquerFiltre(uint32_t ANumero, bool AFiltre);
  void AnnulerFiltres();

 protected:
  TOnProgressProc FOnProgress;
  TCustomXi* FTable = nullptr;

 private:
  void Progresser(const QString& ATexte, int32_t APosition);
};

class TAffichageTableXi : public TTableXiData {
  ORQ_CLASSE(TAffichageTableXi, TTableXiData)
 public:
  using TTableXiData::TTableXiData;

  void Remplir(TCustomXi* ATable) override;
  int32_t ComparerType(const TypeLigneTable& A, const TypeLigneTable& B) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override;
  void RemplirInfosCumulType(TypeInfoCumul& AInfo, uint32_t ANumero, const TypeLigneTable& ALigne) override;
  // Groups the rows by the column's values, or ungroups them when they are grouped by it.
  void Grouper(TInfoChamp* AChamp, int32_t AIndexChamp);
  bool EstGroupePar(const TInfoChamp* AChamp) const;
  int32_t NombreNiveaux() const { return static_cast<int32_t>(FGroupements.size()) + 1; }
  int32_t ColonneTri() const { return FColonneTri; }
  void SetColonneTri(int32_t AIndexChamp);
  // Values of two rows compared by the first one's kind.
  static int32_t ComparerValeurs(const TChampInfoXi& A, const TChampInfoXi& B);

 private:
  void GrouperFils(uint32_t APere, TInfoChamp* AChamp, int32_t AIndexChamp);

  int32_t FColonneTri = 0;
  std::vector<TInfoChamp*> FGroupements;
};

// A column of the viewer: the values at one position of the rows.
class TInfoColXi : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColXi, TQzInfoColonneClientGraphique)
 public:
  TInfoColXi& CreateCol(TQzCustomSkinListe* AListe, TAffichageTableXi* AAffichageXi, int32_t AIndex,
                        const QString& ALong, TInfoChamp* AChamp, TCustomXi* ATable, TInfoChamp* AParent);
  bool GetInfosCell(uint32_t ANumero, TListOrqDrawState& AEtat, TypeInfosCell& AInfosCell) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;

  TInfoChamp* FChamp = nullptr;
  TCustomXi* FTable = nullptr;
  TInfoChamp* FParent = nullptr;
  TypeAffichable FTypeAff = TypeAffichable::sUInt;
  int32_t FIndexChamp = 0;
  TAffichageTableXi* FAffichageXi = nullptr;
};
