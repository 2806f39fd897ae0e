/*
 * Checks the run-time type descriptions that the ORQ_ macros give to enums, sets, records, classes
 * and interfaces, then the memory layout and operations of EnumSet. The types declared first are
 * the samples: TypeInfo<T>() returns their description, and the tests compare it with the C++
 * declaration. TypeFiche mixes nested record, list, indexed array, set and class fields, so that
 * one record exercises them together. Descriptions are compared by pointer, so a type must give
 * the same one on each request. The tests share no mutable state and can run in any order.
 */
#include "Plateforme/DateHeure.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

enum TypeSaison : uint8_t { sPrintemps, sEte, sAutomne, sHiver };
ORQ_ENUM(TypeSaison, sPrintemps, sEte, sAutomne, sHiver)
using TypeSaisons = EnumSet<TypeSaison>;
ORQ_ENSEMBLE(TypeSaisons)

// Values from 10 to 20: the span starts at 8.
enum class TypeDizaine : uint16_t { d10 = 10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20 };
ORQ_ENUM(TypeDizaine, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20)

enum TypeNeuf : uint8_t { n0, n1, n2, n3, n4, n5, n6, n7, n8 };
// Nine values, 0 to 8: one more than the bits of a byte, so a set of them takes two bytes.
ORQ_ENUM(TypeNeuf, n0, n1, n2, n3, n4, n5, n6, n7, n8)

namespace {

class DeclTexte : public TCustomAttribute {
  ORQ_CLASSE(DeclTexte, TCustomAttribute)
 public:
  explicit DeclTexte(const char16_t* texte) : FTexte(QString::fromUtf16(texte)) {}
  QString FTexte;
};

// Derives from DeclTexte so that the tests can tell the two directions of a lookup apart: asking
// for DeclTexte finds a DeclNomType, but asking for DeclNomType does not find a plain DeclTexte.
class DeclNomType : public DeclTexte {
  ORQ_CLASSE(DeclNomType, DeclTexte)
 public:
  using DeclTexte::DeclTexte;
};

struct TypeInfos {
  int32_t A;
  double B;
};
ORQ_RECORD(TypeInfos, ORQ_CHAMP(A), ORQ_CHAMP(B))

class TChose : public TObject {
  ORQ_CLASSE(TChose, TObject)
};

struct TypeFiche {
  QString Nom;
  TDateTime Date;
  TypeInfos Infos;
  QList<int32_t> Valeurs;
  std::array<uint8_t, 4> ParSaison;
  TypeSaisons Saisons;
  TChose* Chose;
  bool Actif;
};
// The order of this list is the order in which the test expects to read the fields back. ParSaison
// names TypeSaison as its index type, because the std::array itself carries only a length of 4.
ORQ_RECORD(TypeFiche,
           ORQ_ATTRIBUT_TYPE(DeclNomType, u"Fiche d'essai"),
           ORQ_CHAMP(Nom, ORQ_ATTRIBUT(DeclTexte, u"nom affiché")),
           ORQ_CHAMP_TYPE(Date, &TypeInfoTDateTime),
           ORQ_CHAMP(Infos),
           ORQ_CHAMP(Valeurs),
           ORQ_CHAMP_INDEXE(ParSaison, TypeSaison),
           ORQ_CHAMP(Saisons),
           ORQ_CHAMP(Chose),
           ORQ_CHAMP(Actif))

struct IEssai : IInterface {
  ORQ_INTERFACE(IEssai, IInterface, "{0B4F6A2E-1C3D-4E5F-8A9B-0C1D2E3F4A5B}")
  virtual int32_t Calculer(int32_t a) = 0;
  // Methods are described by hand. Parameter and result types are given as functions
  // (&TypeInfo<int32_t>), which are not called while the list is built; the parameter flags form a
  // bit mask, hence 1 << pfConst.
  static std::vector<TInfoMethodeType> DeclarerMethodes() {
    return {{QStringLiteral("Calculer"), {{QStringLiteral("a"), &TypeInfo<int32_t>, 1 << pfConst}}, &TypeInfo<int32_t>}};
  }
};

}  // namespace

TEST(TypeInfo, EnumerationDonneNomsBornesEtStockage) {
  const PTypeInfo saison = TypeInfo<TypeSaison>();
  EXPECT_EQ(saison->Kind, tkEnumeration);
  EXPECT_EQ(saison->Nom, "TypeSaison");
  EXPECT_EQ(saison->Taille, 1);
  EXPECT_EQ(saison->OrdType, otUByte);
  EXPECT_EQ(saison->MinValue, 0);
  EXPECT_EQ(saison->MaxValue, 3);
  EXPECT_EQ(saison->NomValeur(2), "sAutomne");
  EXPECT_EQ(saison->NomValeur(4), "");
  // Name lookup ignores case, so "SHIVER" finds sHiver, but it needs the whole name: the prefix
  // "sHiv" gives -1.
  EXPECT_EQ(saison->ValeurNom(u"SHIVER"), 3);
  EXPECT_EQ(saison->ValeurNom(u"sHiv"), -1);

  const PTypeInfo dizaine = TypeInfo<TypeDizaine>();
  EXPECT_EQ(dizaine->OrdType, otUWord);
  EXPECT_EQ(dizaine->MinValue, 10);
  EXPECT_EQ(dizaine->NomValeur(20), "d20");

  const PTypeInfo booleen = TypeInfo<bool>();
  EXPECT_EQ(booleen->Kind, tkEnumeration);
  EXPECT_EQ(booleen->Nom, "Boolean");
  EXPECT_EQ(booleen->NomValeur(1), "True");
  static_assert(BornesOrdinal(TTypeTag<TypeDizaine>{}).Max == 20);
}

TEST(TypeInfo, TypesDeBasePortentLeursNomsEtLeursGenres) {
  struct Cas {
    PTypeInfo info;
    TTypeKind genre;
    const char* nom;
    int taille;
  };
  // int64_t and qint64 are both listed because they can be distinct C++ types of the same size
  // (long and long long on 64-bit Linux), and both must answer Int64. The size 8 of TChose*
  // assumes 64-bit pointers.
  const Cas cas[] = {
      {TypeInfo<int8_t>(), tkInteger, "ShortInt", 1},   {TypeInfo<uint8_t>(), tkInteger, "Byte", 1},
      {TypeInfo<int16_t>(), tkInteger, "SmallInt", 2},  {TypeInfo<uint16_t>(), tkInteger, "Word", 2},
      {TypeInfo<int32_t>(), tkInteger, "Integer", 4},   {TypeInfo<uint32_t>(), tkInteger, "Cardinal", 4},
      {TypeInfo<int64_t>(), tkInt64, "Int64", 8},       {TypeInfo<qint64>(), tkInt64, "Int64", 8},
      {TypeInfo<uint64_t>(), tkInt64, "UInt64", 8},     {TypeInfo<float>(), tkFloat, "Single", 4},
      {TypeInfo<double>(), tkFloat, "Double", 8},       {TypeInfoTDateTime(), tkFloat, "TDateTime", 8},
      {TypeInfo<QString>(), tkUString, "string", int(sizeof(QString))},   {TypeInfo<QByteArray>(), tkDynArray, "TBytes", int(sizeof(QByteArray))},
      {TypeInfo<char16_t>(), tkWChar, "Char", 2},       {TypeInfo<TGUID>(), tkRecord, "TGUID", 16},
      {TypeInfo<TChose*>(), tkClass, "TChose", 8},      {TypeInfo<TClass>(), tkClassRef, "class of TObject", 8},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.info->Kind, c.genre);
    EXPECT_EQ(c.info->Nom, c.nom);
    EXPECT_EQ(c.info->Taille, c.taille);
  }
  EXPECT_EQ(TypeInfo<uint64_t>()->MinValue, 0);
  EXPECT_EQ(TypeInfo<QByteArray>()->Elements(), TypeInfo<uint8_t>());
  EXPECT_EQ(TypeInfo<TChose*>()->Classe, TChose::StaticClass());
  EXPECT_EQ(NomGenreType(tkRecord), "tkRecord");
}

TEST(TypeInfo, RecordDonneSesChampsDansLOrdreAvecOffsetsTypesEtAttributs) {
  const PTypeInfo fiche = TypeInfo<TypeFiche>();
  ASSERT_EQ(fiche->Kind, tkRecord);
  EXPECT_EQ(fiche->Taille, static_cast<int>(sizeof(TypeFiche)));
  QStringList noms;
  for (const TChampInfo& c : fiche->Champs) noms << c.Nom;
  EXPECT_EQ(noms, QStringList({"Nom", "Date", "Infos", "Valeurs", "ParSaison", "Saisons", "Chose", "Actif"}));

  // Field lookup ignores case too. The ASSERT that follows ends the test on a null result, before
  // the dereferences.
  const TChampInfo* infos = fiche->Champ(u"INFOS");
  ASSERT_NE(infos, nullptr);
  EXPECT_EQ(infos->Offset, static_cast<int>(offsetof(TypeFiche, Infos)));
  EXPECT_EQ(infos->Type()->Champ(u"B")->Offset, static_cast<int>(offsetof(TypeInfos, B)));
  EXPECT_EQ(fiche->Champ(u"Date")->Type(), TypeInfoTDateTime());
  EXPECT_EQ(fiche->Champ(u"Valeurs")->Type()->Elements(), TypeInfo<int32_t>());
  EXPECT_EQ(fiche->Champ(u"Saisons")->Type()->Nom, "TypeSaisons");
  EXPECT_EQ(fiche->Champ(u"Actif")->Type(), TypeInfo<bool>());

  const PTypeInfo parSaison = fiche->Champ(u"ParSaison")->Type();
  EXPECT_EQ(parSaison->Kind, tkArray);
  EXPECT_EQ(parSaison->NombreElements, 4);
  EXPECT_EQ(parSaison->Index(), TypeInfo<TypeSaison>());

  ASSERT_NE(fiche->Attribut<DeclNomType>(), nullptr);
  EXPECT_EQ(fiche->Attribut<DeclNomType>()->FTexte, "Fiche d'essai");
  EXPECT_EQ(fiche->Attribut<DeclTexte>(), fiche->Attribut<DeclNomType>());  // a derived attribute answers too
  EXPECT_EQ(fiche->Champ(u"Nom")->Attribut<DeclTexte>()->FTexte, "nom affiché");
  EXPECT_EQ(fiche->Champ(u"Nom")->Attribut<DeclNomType>(), nullptr);
  EXPECT_EQ(fiche->Champ(u"Inconnu"), nullptr);
}

TEST(TypeInfo, LecteurParcourtUnRecordParSesDescriptions) {
  TypeFiche fiche{};
  fiche.Infos.A = 42;
  fiche.Valeurs = {5, 6, 7};
  const PTypeInfo info = TypeInfo<TypeFiche>();
  const TChampInfo* infos = info->Champ(u"Infos");
  const TChampInfo* a = infos->Type()->Champ(u"A");
  // Addresses chain: infos->Adresse(&fiche) gives the nested record, which is then the base for A,
  // because A's offset counts from the start of TypeInfos and not of TypeFiche.
  EXPECT_EQ(LireOrdinal(a->Adresse(infos->Adresse(&fiche)), a->Type()), 42);

  const TChampInfo* valeurs = info->Champ(u"Valeurs");
  const TTypeInfo& tableau = *valeurs->Type();
  EXPECT_EQ(tableau.Operations->Longueur(valeurs->Adresse(&fiche)), 3);
  // Growing from 3 to 4 elements makes index 3 valid before it is written. The element's address
  // is asked for after the resize, because growing a QList may move its storage.
  tableau.Operations->Redimensionner(valeurs->Adresse(&fiche), 4);
  EcrireOrdinal(tableau.Operations->Element(valeurs->Adresse(&fiche), 3), -9, tableau.Elements());
  EXPECT_EQ(fiche.Valeurs, QList<int32_t>({5, 6, 7, -9}));
}

TEST(TypeInfo, InterfaceDonneGuidParentEtMethodesDeclarees) {
  const PTypeInfo info = TypeInfo<IPtr<IEssai>>();
  EXPECT_EQ(info->Kind, tkInterface);
  EXPECT_EQ(info->Nom, "IEssai");
  EXPECT_EQ(info->Guid, IEssai::IID);
  EXPECT_EQ(info->Parent()->Guid, IInterface::IID);
  ASSERT_EQ(info->Methodes.size(), 1u);
  EXPECT_EQ(info->Methodes[0].Parametres[0].Type(), TypeInfo<int32_t>());
}

TEST(EnumSet, DispositionDesOctetsSelonLEtendue) {
  // The size follows the bits needed: 4 seasons fit in 1 byte, bit 8 of TypeNeuf needs a second
  // one, and the 256 values of a uint8_t take 256 / 8 = 32.
  static_assert(sizeof(TypeSaisons) == 1);
  static_assert(sizeof(EnumSet<TypeNeuf>) == 2);
  static_assert(sizeof(EnumSet<TypeDizaine>) == 2);  // span 8..20
  static_assert(sizeof(EnumSet<uint8_t>) == 32);

  TypeSaisons s{sEte, sHiver};
  // sEte is 1 and sHiver is 3, so bits 1 and 3 are set: 0x02 + 0x08 = 0x0A.
  EXPECT_EQ(s.Octets()[0], 0x0A);
  EnumSet<TypeDizaine> d{TypeDizaine::d10, TypeDizaine::d20};
  EXPECT_EQ(d.Octets()[0], 0x04);  // 10 − 8 = bit 2
  EXPECT_EQ(d.Octets()[1], 0x10);  // 20 − 8 = 12 = bit 4 of byte 1

  struct Cas {
    int span, taille;
  };
  // The small spans round up to a power of two, so 3 gives 4 and 5 gives 8; above 8 bytes, 9 and
  // 32 are kept as they are.
  for (const Cas c : {Cas{1, 1}, Cas{2, 2}, Cas{3, 4}, Cas{4, 4}, Cas{5, 8}, Cas{7, 8}, Cas{8, 8}, Cas{9, 9}, Cas{32, 32}})
    EXPECT_EQ(ArrondirTailleEnsemble(c.span), c.taille) << c.span;
  EXPECT_EQ(TailleEnsemble(TypeInfo<EnumSet<TypeDizaine>>(), false), 2);
  EXPECT_EQ(TailleEnsemble(TypeInfo<EnumSet<TypeNeuf>>(), false), 2);
  EXPECT_EQ(TypeElementsEnsemble(TypeInfo<TypeSaisons>()), TypeInfo<TypeSaison>());
}

TEST(EnumSet, OperationsEnsemblistesEtParcours) {
  TypeSaisons a{sPrintemps, sEte};
  const TypeSaisons b{sEte, sHiver};
  EXPECT_EQ(a + b, (TypeSaisons{sPrintemps, sEte, sHiver}));
  EXPECT_EQ(a * b, TypeSaisons{sEte});
  EXPECT_EQ(a - b, TypeSaisons{sPrintemps});
  EXPECT_TRUE(TypeSaisons{sEte}.EstInclusDans(a));
  EXPECT_FALSE(a.Contient(sHiver));
  // 9 lies outside the enum: asking about it answers false, whereas adding the value 4 further
  // down throws ERangeError, even though a one-byte set does have a bit 4.
  EXPECT_FALSE(a.Contient(static_cast<TypeSaison>(9)));
  a -= sPrintemps;
  a += sAutomne;
  std::vector<TypeSaison> membres(a.begin(), a.end());
  EXPECT_EQ(membres, (std::vector<TypeSaison>{sEte, sAutomne}));
  EXPECT_EQ(a.Nombre(), 2);
  EXPECT_THROW(a.Inclure(static_cast<TypeSaison>(4)), ERangeError);
  a.Vider();
  EXPECT_TRUE(a.EstVide());
}
