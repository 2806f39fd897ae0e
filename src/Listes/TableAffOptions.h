#pragma once
// The rows of the internal options dialog: a hidden root row, one row per option record, then one row per option
// of that record. In tree mode the options sit under their record's row, which expands and collapses; in flat mode
// every option sits under the hidden root row, so that all of them show in one list without the record rows.
//
// Record rows keep their names' order whatever the sort; options are sorted by the chosen column under their parent.

#include "Application/Parametres/OptionsWrapper.h"
#include "Listes/TableAffListe.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The dialog's columns, in their order.
enum class TypeColonneListe : int32_t { colId, colProp, colDesc, colType, colVal, colDefault };
inline constexpr int32_t NombreColonnesOptions = 6;

struct TypeOption {
  int32_t FChampTri = 0;
  bool FVisible = false;
  // Only the hidden root row.
  bool FRootCumul = false;
  // The option's record row, kept while the list is flat.
  uint32_t FPereBackup = 0;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  // The texts of colProp, colDesc, colType and colVal; a record row has its record's name in colDesc.
  std::array<QString, NombreColonnesOptions> FInfos;
  // The option's position in its wrapper, from 0.
  int32_t FIdxWrapper = 0;
  TOptionsWrapper* FWrapper = nullptr;
  // Whether the current value equals the default.
  bool FDefault = false;

  const QString& Info(TypeColonneListe AColonne) const { return FInfos[static_cast<size_t>(AColonne)]; }
  QString& Info(TypeColonneListe AColonne) { return FInfos[static_cast<size_t>(AColonne)]; }
  // A record row: neither the root nor an option.
  bool EstRecord() const { return !FRootCumul && FPereBackup == 0 && FNumeroPere == 0; }
  bool EstOption() const { return !FRootCumul && FPereBackup != 0; }
};
ORQ_RECORD(TypeOption, ORQ_CHAMP(FChampTri), ORQ_CHAMP(FVisible), ORQ_CHAMP(FRootCumul), ORQ_CHAMP(FPereBackup),
           ORQ_CHAMP(FNumeroPere), ORQ_CHAMP(FEstDeploye), ORQ_CHAMP(FIdxWrapper), ORQ_CHAMP(FDefault))

class TTableAffOptions : public TXiTableAffListe<TypeOption> {
  ORQ_CLASSE(TTableAffOptions, TXiTableAffListe<TypeOption>)

 public:
  TTableAffOptions();

  // The root row, then per wrapper (each reloaded from its live record) its record row and its options.
  void Remplir(const std::vector<TOptionsWrapper*>& AWrappers);
  uint32_t NumeroRacine() const { return FNumeroRacine; }

  // The texts and the default mark of an option row, read again from its wrapper.
  void RafraichirLigne(uint32_t ANumero);
  // The option of the row takes its default; false for a row that is not an option.
  bool RemettreParDefaut(uint32_t ANumero);
  // Every option row, in the rows' creation order.
  std::vector<uint32_t> NumerosOptions();
  // The record row of an option row; raises the missing-article error when that row is gone.
  uint32_t NumeroRecord(uint32_t ANumero);

  bool ModeArbre() const { return FModeArbre; }
  // Flat: record rows hidden and expanded, options under the root row. Tree: record rows shown, expanded as
  // ADeploye says, options back under their record rows.
  void SetModeArbre(bool AArbre, bool ADeploye);
  TypeColonneListe ColonneTri() const { return FColonneTri; }
  void SetColonneTri(TypeColonneListe AColonne);
  void Recalculer();

  int32_t ComparerType(const TypeOption& A, const TypeOption& B) override;
  bool EstLigneAffichable(uint32_t ANumero) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override;
  void RemplirInfosCumulType(TypeInfoCumul& AInfo, uint32_t ANumero, const TypeOption& ALigne) override;
  bool ToutEstDeploye() override;

 private:
  void LireDepuisWrapper(TypeOption& ALigne) const;

  uint32_t FNumeroRacine = 0;
  bool FModeArbre = true;
  TypeColonneListe FColonneTri = TypeColonneListe::colProp;
};
