#pragma once
// TypeVersion: the one version type of the program (the console, the administered servers, database files,
// updates). A value: a list of 32-bit unsigned numbers, most significant first, any count including none.
// Copies share the numbers; every change works on a copy of its own (QList's copy on write).
//
// Versions compare number by number as unsigned values; when the common numbers are equal, the version with fewer
// numbers is lower (1.2 < 1.2.0; the empty version is below every other).
//
// The compact byte form, carried on the update service's wire:
// - the empty version: no byte;
// - short form, when the first number is at most 254 and the others at most 255: one byte per number;
// - long form otherwise: the byte 255, then each number on 4 bytes, big-endian.
// Decoding a long form whose length after the marker is not a multiple of 4 raises Version_RS_NumerosInvalides.

#include "Objets/ComparateursParDefaut.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>

struct IFormatter;

ORQ_TEXTE(Version_RS_NumerosInvalides, "Numéros de version invalides.")
ORQ_TEXTE(Version_RS_NombreNumerosInvalide_D, "Nombre de numéros de version invalide : %d.")

enum class TypePlateforme : uint8_t { win32, win64, osx64 };

struct TypeVersion {
  QList<uint32_t> Numeros;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint32_t> ANumeros) : Numeros(ANumeros) {}
  explicit TypeVersion(const QList<uint32_t>& ANumeros) : Numeros(ANumeros) {}
  // The first ANombreNumeros numbers; with AAgrandirSiNecessaire, exactly that many, the missing ones 0.
  TypeVersion(const TypeVersion& AVersion, int ANombreNumeros, bool AAgrandirSiNecessaire);
  TypeVersion(const TypeVersion&) = default;
  TypeVersion& operator=(const TypeVersion&) = default;

  // The compact byte form and back (see above).
  static TypeVersion DepuisOctets(const QByteArray& AOctets);
  QByteArray EnOctets() const;

  // The numbers from index ACommencerA on, in decimal, joined by the separator; empty from beyond the end.
  QString EnChaine(const QString& ASeparateur = QStringLiteral("."), int ACommencerA = 0) const;
  // Every run of the digits 0 to 9 is one number; any other character separates. A run of more than 9 digits
  // answers false with the empty version. Never raises.
  static bool TryDepuisChaine(const QString& AChaine, TypeVersion& AVersion);
  static int32_t Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite);

  uint32_t VersionMajeure() const { return Numeros.isEmpty() ? 0 : Numeros.first(); }
  uint32_t GetNumeroOuZero(int AIndice) const {
    return AIndice >= 0 && AIndice < Numeros.size() ? Numeros.at(AIndice) : 0;
  }
  // Removes every trailing 0: 2.0.0 becomes 2, 0.0 the empty version.
  void EnleverZerosALaFin();
  bool EstVide() const { return Numeros.isEmpty(); }

  // The count (32-bit signed), then each number (32-bit unsigned), through the formatter's typed writes. Reading
  // a negative count raises Version_RS_NombreNumerosInvalide_D.
  void Serialiser(IFormatter* AFormateur) const;
  void Deserialiser(IFormatter* AFormateur);

  friend bool operator==(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) == 0; }
  friend bool operator!=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) != 0; }
  friend bool operator<(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) < 0; }
  friend bool operator>(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) > 0; }
  friend bool operator<=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) <= 0; }
  friend bool operator>=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) >= 0; }
};

// Two versions given by address, for the comparers of field tables.
int32_t ComparerVersion(const void* AGauche, const void* ADroite);
// The comparer of TypeVersion fields.
IPtr<IComparateurNonType> ComparateurVersion();

// Exactly four numbers, the fourth above 127 (a copy built for a particular site).
bool AvecQuatriemeNumeroHaut(const TypeVersion& AVersion);
// The first two numbers (padded with 0), the second shifted right by 8 bits: two versions with the same main
// version belong to the same release.
TypeVersion VersionPrincipale(const TypeVersion& AVersion);

// The version of the running program: the one the build gives, unless a test put another in place (the empty
// version gives the build's back).
TypeVersion VersionExecutable();
void DefinirVersionExecutable(const TypeVersion& AVersion);
// The platform of the running program, and the one that qualifies the component identifiers: win64 here.
TypePlateforme PlateformeExecutable();
TypePlateforme PlateformeComposant();
