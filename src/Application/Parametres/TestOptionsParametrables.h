#pragma once
// The example option set of the developer options dialog ("Exemple"): one option of each kind, declared by
// hand rather than through the record's description, so that the dialog's editors can be tried on every kind.
// Not read at start-up.

#include "Application/Parametres/OptionsWrapper.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QString>
#include <array>
#include <cstdint>

enum TypeEnumPourTest : uint8_t { Un, Deux, Trois, Quatre, Cinq, Six, Sept };
ORQ_ENUM(TypeEnumPourTest, Un, Deux, Trois, Quatre, Cinq, Six, Sept)
using TypeSetOfPourTest = EnumSet<TypeEnumPourTest>;
ORQ_ENSEMBLE(TypeSetOfPourTest)

struct TypeTestOptionsParametrables {
  bool NotreBool = false;
  int32_t NotreInt = 3;
  struct {
    QString MaChaine = QStringLiteral("Yep");
    TypeEnumPourTest MonEnum = Deux;
    std::array<uint8_t, 27> MesSemaines{};  // members 1 to 52
    uint32_t UnCardinal = 1500u;
    int64_t UnInt64 = 99999999999;
    double UnDouble = 3.141592653589793;
  } MesOptions;
  struct {
    TypeSetOfPourTest TonSetOfType{Un, Quatre};
    std::array<uint8_t, 4> TonSetOfNonType{};  // members 1, 2, 3, 8, 9
    TDateTime UneDate = 0;                      // 5 November 2001
  } TesOptions;
};

// The example record with its defaults.
TypeTestOptionsParametrables TestOptionsParametrablesParDefaut();

class TOptionsWrapperTest : public TOptionsWrapper {
  ORQ_CLASSE(TOptionsWrapperTest, TOptionsWrapper)

 public:
  explicit TOptionsWrapperTest(const QString& nom);
  void Declarer(bool lecture) override;
  const TypeTestOptionsParametrables& Options() const { return FOptions; }

 private:
  TypeTestOptionsParametrables FOptions;
  TypeTestOptionsParametrables FDefaut;
};
