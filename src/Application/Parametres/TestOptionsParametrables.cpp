/*
 * Fills an example record with defaults and declares its fields to the base wrapper under dotted
 * names. The wrapper keeps two records built the same way: the values that can change and the
 * reference defaults. Each declaration passes the address of a field in both, so the two must keep
 * the same layout.
 */
#include "Application/Parametres/TestOptionsParametrables.h"

namespace {

// Sets one bit: the byte is membre / 8 and the bit membre % 8, so member 9 is bit 1 of byte 1.
// Nothing checks the bound; membre must stay below eight times the array's size.
void Inclure(uint8_t* octets, int membre) { octets[membre / 8] |= static_cast<uint8_t>(1u << (membre % 8)); }

}  // namespace

TypeTestOptionsParametrables TestOptionsParametrablesParDefaut() {
  TypeTestOptionsParametrables options;
  for (int semaine = 1; semaine <= 52; ++semaine) Inclure(options.MesOptions.MesSemaines.data(), semaine);
  // Members 1, 2 and 3 make the first byte 0x0E, and 8 and 9 make the second 0x03; four bytes have
  // room for members 0 to 31.
  for (int membre : {1, 2, 3, 8, 9}) Inclure(options.TesOptions.TonSetOfNonType.data(), membre);
  options.TesOptions.UneDate = EncodeDate(2001, 11, 5);
  return options;
}

TOptionsWrapperTest::TOptionsWrapperTest(const QString& nom)
    : FOptions(TestOptionsParametrablesParDefaut()), FDefaut(TestOptionsParametrablesParDefaut()) {
  FNom = nom;
}

void TOptionsWrapperTest::Declarer(bool lecture) {
  auto& o = FOptions;
  const auto& d = FDefaut;
  DeclarerBoolean(QStringLiteral("NotreBool"), &o.NotreBool, &d.NotreBool, QStringLiteral("ce que fait ce booleen"),
                  lecture);
  DeclarerInteger(QStringLiteral("NotreInt"), &o.NotreInt, &d.NotreInt, QStringLiteral("une valeur entière"), lecture);
  // Sections are declared only when not reading; the fields' names carry the "MesOptions." prefix
  // in both cases.
  if (!lecture) DeclarerSection(QStringLiteral("MesOptions"));
  DeclarerString(QStringLiteral("MesOptions.MaChaine"), &o.MesOptions.MaChaine, &d.MesOptions.MaChaine,
                 QStringLiteral("chaine pour test"), lecture);
  DeclarerEnum(QStringLiteral("MesOptions.MonEnum"), &o.MesOptions.MonEnum, &d.MesOptions.MonEnum,
               QStringLiteral("enum pour test"), TypeInfo<TypeEnumPourTest>(), lecture);
  // The set is passed as a bare byte pointer, so 27 has to follow the length of the MesSemaines
  // array.
  DeclarerSetNonType(QStringLiteral("MesOptions.MesSemaines"), o.MesOptions.MesSemaines.data(),
                     d.MesOptions.MesSemaines.data(), QStringLiteral("des semaines"), 27, lecture);
  DeclarerCardinal(QStringLiteral("MesOptions.UnCardinal"), &o.MesOptions.UnCardinal, &d.MesOptions.UnCardinal,
                   QStringLiteral("un cardinal"), lecture);
  DeclarerInt64(QStringLiteral("MesOptions.UnInt64"), &o.MesOptions.UnInt64, &d.MesOptions.UnInt64,
                QStringLiteral("un Int64"), lecture);
  DeclarerDouble(QStringLiteral("MesOptions.UnDouble"), &o.MesOptions.UnDouble, &d.MesOptions.UnDouble,
                 QStringLiteral("un Double"), lecture);
  if (!lecture) DeclarerSection(QStringLiteral("TesOptions"));
  DeclarerSet(QStringLiteral("TesOptions.TonSetOfType"), o.TesOptions.TonSetOfType.Octets(),
              d.TesOptions.TonSetOfType.Octets(), QStringLiteral("set of typé"), 1, TypeInfo<TypeSetOfPourTest>(),
              lecture);
  DeclarerSetNonType(QStringLiteral("TesOptions.TonSetOfNonType"), o.TesOptions.TonSetOfNonType.data(),
                     d.TesOptions.TonSetOfNonType.data(), QStringLiteral("set of non typé"), 4, lecture);
  DeclarerDateTime(QStringLiteral("TesOptions.UneDate"), &o.TesOptions.UneDate, &d.TesOptions.UneDate,
                   QStringLiteral("une date"), lecture);
}
