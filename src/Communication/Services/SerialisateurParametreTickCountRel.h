#pragma once
// A parameter serialiser for a tick count (milliseconds of the local machine's uptime clock) that keeps its
// meaning on a machine whose clock started at another moment: it sends the wall-clock instant (milliseconds
// since 1601-01-01 UTC) or the time left from now, and converts back on reading. A received value that the
// local clocks cannot hold is saturated, never wrapped.

#include "Serialisation/Parametres/SerialisateursParametres.h"

enum TypeGenreConversionTickCountRel : uint8_t { gctTickCountAbsolu, gctRelatifAMaintenant };
ORQ_ENUM(TypeGenreConversionTickCountRel, gctTickCountAbsolu, gctRelatifAMaintenant)

class TSerialisateurParametreTickCountRel : public TSerialisateurParametreRaw {
  ORQ_CLASSE(TSerialisateurParametreTickCountRel, TSerialisateurParametreRaw)
  ORQ_SERIALISABLE(TSerialisateurParametreTickCountRel)

 public:
  // The two clocks read; tests give their own (none restores the system's: the clock in force for the tick
  // count, the system time for the wall clock).
  using THorlogeMs = int64_t (*)();
  static void DefinirHorloges(THorlogeMs tickCount, THorlogeMs heureSysteme);

  explicit TSerialisateurParametreTickCountRel(bool libererAuDernierRelease = true);
  // precision: 0 for none, otherwise the values read are rounded to its nearest multiple.
  TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel genre, int64_t precision);

  TypeGenreConversionTickCountRel Genre() const { return FGenre; }
  int64_t Precision() const { return FPrecision; }

  void EcrireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                       bool entreeSortie) override;
  void LireConteneur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                     bool entreeSortie) override;
  // The value to send for the local tick count, and the local tick count of a received one.
  int64_t ValeurEnvoyee(int64_t tickCount) const;
  int64_t ValeurRecue(int64_t recue) const;

  // The raw serialiser's content, the conversion kind, then the precision.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The raw serialiser's trace, then "Genre" and "Precision".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TypeGenreConversionTickCountRel FGenre = gctTickCountAbsolu;
  int64_t FPrecision = 0;
};
