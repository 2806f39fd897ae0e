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
//
// The XML form: an element "TypeVersion" holding one element "Numero" per number, in decimal.
//
// A file's version: Linux files carry no version resource. A file's version is written beside it, in a small text
// file of its own named after it with ".version" added (AdminServeurOrq.version holds "2025.0.1.0"), which the
// installation lays down; a file without one has no version and raises Version_RS_ErreurLectureVersion_SDS.

#include "Objets/ComparateursParDefaut.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <initializer_list>

struct IFormatter;

ORQ_TEXTE(Version_RS_NumerosInvalides, "Numéros de version invalides.")
ORQ_TEXTE(Version_RS_NombreNumerosInvalide_D, "Nombre de numéros de version invalide : %d.")
ORQ_TEXTE(Version_RS_ErreurLectureVersion_SDS, "Impossible de lire les informations de version du fichier %s\r\n%s (%d)")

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

  // Under the node, in place of any "TypeVersion" child there: a new element "TypeVersion" holding one "Numero" per
  // number; answers that element.
  TNoeudXml SerialiserDansXml(TNoeudXml ANoeud) const;
  // From the node's child "TypeVersion" (none: the empty version); each "Numero" text is read with
  // NumeroDepuisTexte.
  void DeserialiserDepuisXml(TNoeudXml ANoeud);
  // One number written in decimal; raises EConvertError for a text that is not a whole number from 0 to 4294967295.
  static uint32_t NumeroDepuisTexte(QStringView ATexte);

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

// The fixed information of a file's version, in the layout of the thirteen 32-bit words the servers' tools know:
// signature, structure version, file version (high and low words), product version (high and low), flag mask,
// flags, system, file type, sub-type, file date (high and low). Only the file version words are filled here.
struct TypeInfosVersionFichier {
  uint32_t Signature = 0, VersionStructure = 0;
  uint32_t VersionFichierHaut = 0, VersionFichierBas = 0;
  uint32_t VersionProduitHaut = 0, VersionProduitBas = 0;
  uint32_t MasqueDrapeaux = 0, Drapeaux = 0, Systeme = 0, TypeFichier = 0, SousTypeFichier = 0;
  uint32_t DateFichierHaute = 0, DateFichierBasse = 0;
};

// The file that holds a file's version: its path with ".version" added.
QString FichierVersionDe(const QString& AFichier);
// Reads the version written for the file: one to four numbers of at most 65535 (as a file version resource holds
// them). True on success; raises Version_RS_ErreurLectureVersion_SDS (with the system's text and code) when there
// is none, when it cannot be read, or when it does not hold such a version.
bool LireInfosVersionFichier(const QString& AFichier, TypeInfosVersionFichier& AInfos);
// The four 16-bit numbers of the file version, trailing zeros removed (7.0.2.0 gives 7.0.2); raises as above.
TypeVersion VersionFichier(const QString& AFichier);

// The version of the running program: the one the build gives, unless a test put another in place (the empty
// version gives the build's back).
TypeVersion VersionExecutable();
void DefinirVersionExecutable(const TypeVersion& AVersion);
// The platform of the running program, and the one that qualifies the component identifiers: win64 here.
TypePlateforme PlateformeExecutable();
TypePlateforme PlateformeComposant();
