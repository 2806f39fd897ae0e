/*
 * Checks, byte for byte, the default serialisers chosen from a type description and a size. Ecrire
 * runs one in writing mode on a stream in memory and returns the bytes. Lire runs one in reading
 * mode into a value followed by guard bytes, and requires the stream to be read to its end.
 * Expected bytes are in hex, low byte first.
 */
#include "OutilsFlux.h"
#include "Serialisation/Parametres/SerialiseursParDefaut.h"

#include <gtest/gtest.h>

namespace {

// A value of T followed by a guard that no serialiser of T may touch.
template <class T>
struct AvecGarde {
  T Valeur;
  // Bytes need no alignment, so the guard starts right after Valeur and a single byte written too
  // far shows.
  uint8_t Garde[8] = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
  bool GardeIntacte() const {
    for (uint8_t o : Garde)
      if (o != 0xA5) return false;
    return true;
  }
};

template <class T>
QByteArray Ecrire(T valeur) {
  const TSerialiseur_ serialiseur = SerialiseurParDefaut(TypeInfo<T>(), sizeof(T));
  EXPECT_TRUE(serialiseur);
  TFluxEssai flux;
  serialiseur(mSerialise, &valeur, flux.Interface());
  return flux.Octets();
}

template <class T>
AvecGarde<T> Lire(const QByteArray& octets) {
  AvecGarde<T> lu{};
  for (uint8_t& o : lu.Garde) o = 0xA5;
  TFluxEssai flux(octets);
  SerialiseurParDefaut(TypeInfo<T>(), sizeof(T))(mDeserialise, &lu.Valeur, flux.Interface());
  // Even a one-byte value must consume its whole wire form, or the next value in a stream would be
  // read from the wrong place.
  EXPECT_EQ(flux.Position(), octets.size());
  return lu;
}

TEST(SerialiseursParDefaut, TypesPrechargesEtGenres) {
  EXPECT_EQ(Ecrire<int32_t>(-2).toHex(), QByteArray("feffffff"));
  EXPECT_EQ(Ecrire<uint32_t>(7).toHex(), QByteArray("07000000"));
  // Takes 2 bytes, whereas int16_t below takes 4.
  EXPECT_EQ(Ecrire<uint16_t>(0x1234).toHex(), QByteArray("3412"));
  EXPECT_EQ(Ecrire<bool>(true).toHex(), QByteArray("01"));
  EXPECT_EQ(Ecrire<double>(1.5).toHex(), QByteArray("000000000000f83f"));
  EXPECT_EQ(Ecrire<char16_t>(u'é').toHex(), QByteArray("e900"));
  // A 4-byte length, 2, comes before the text.
  EXPECT_EQ(Ecrire<QString>(QStringLiteral("ab")).toHex(), QByteArray("020000006162"));
  double date = 45000.5;
  TFluxEssai flux;
  SerialiseurParDefaut(TypeInfoTDateTime(), 8)(mSerialise, &date, flux.Interface());
  EXPECT_EQ(flux.Octets().size(), 8);
}

TEST(SerialiseursParDefaut, PetitsEntiersSurQuatreOctetsLusDansLeurLargeur) {
  // The wire keeps 4 bytes; memory is read and written in the value's own width, with its sign.
  EXPECT_EQ(Ecrire<int8_t>(-1).toHex(), QByteArray("ffffffff"));
  // Widened with zeros, so 200 gives c8000000, while -1 as int8_t repeats its sign and gives
  // ffffffff.
  EXPECT_EQ(Ecrire<uint8_t>(200).toHex(), QByteArray("c8000000"));
  EXPECT_EQ(Ecrire<int16_t>(-2).toHex(), QByteArray("feffffff"));
  const auto octet = Lire<int8_t>(QByteArray::fromHex("ffffffff"));
  EXPECT_EQ(octet.Valeur, -1);
  EXPECT_TRUE(octet.GardeIntacte());
  const auto court = Lire<int16_t>(QByteArray::fromHex("feffffff"));
  EXPECT_EQ(court.Valeur, -2);
  EXPECT_TRUE(court.GardeIntacte());
  const auto byte = Lire<uint8_t>(QByteArray::fromHex("2c010000"));  // 300 keeps its low 8 bits
  EXPECT_EQ(byte.Valeur, 44);
  EXPECT_TRUE(byte.GardeIntacte());
}

TEST(SerialiseursParDefaut, CaractereSimpleEtFlottantSimpleNeDebordentPas) {
  // A char travels as two bytes, and reading must store only one of them.
  EXPECT_EQ(Ecrire<char>('A').toHex(), QByteArray("4100"));
  const auto caractere = Lire<char>(QByteArray::fromHex("4200"));
  EXPECT_EQ(caractere.Valeur, 'B');
  EXPECT_TRUE(caractere.GardeIntacte());
  // A float travels as an 8-byte double, then is narrowed back into 4 bytes.
  EXPECT_EQ(Ecrire<float>(1.5f).toHex(), QByteArray("000000000000f83f"));
  const auto simple = Lire<float>(QByteArray::fromHex("000000000000f83f"));
  EXPECT_EQ(simple.Valeur, 1.5f);
  EXPECT_TRUE(simple.GardeIntacte());
}

TEST(SerialiseursParDefaut, GenresSansRegle) {
  // A type with no rule gives a null serialiser instead of an exception, so callers must test the
  // result. A null description gives the same.
  EXPECT_EQ(SerialiseurParDefaut(TypeInfo<int64_t>(), 8), nullptr);
  EXPECT_EQ(SerialiseurParDefaut(TypeInfo<QByteArray>(), sizeof(QByteArray)), nullptr);
  EXPECT_EQ(SerialiseurParDefaut(TypeInfo<TGUID>(), 16), nullptr);
  EXPECT_EQ(SerialiseurParDefaut(nullptr, 4), nullptr);
}

}  // namespace
