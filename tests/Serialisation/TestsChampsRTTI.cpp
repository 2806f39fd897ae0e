/*
 * Checks how the description of a record type becomes a table of fields, and what can be done to a
 * record through that table. The ORQ_ macros describe the sample records, and CreerInfosChamps
 * turns a description into TInfoChamp entries found by name or by position. The tests pass a
 * record's address to those entries to read, write, check or print its fields, and build a
 * TComparateurChamps from them to order two records. Expected lists follow the order of fields in
 * the macros, so reordering a macro breaks them.
 */
#include "OutilsFlux.h"
#include "Serialisation/Tables/ChampsRTTI.h"
#include "Serialisation/Objets/TypeDomaine.h"

#include <gtest/gtest.h>
#include <array>

namespace {

enum TypeJour : uint8_t { jLundi, jMardi, jMercredi, jJeudi, jVendredi, jSamedi, jDimanche };
ORQ_ENUM(TypeJour, jLundi, jMardi, jMercredi, jJeudi, jVendredi, jSamedi, jDimanche)

// An ordinal index from 1 to 3 (Delphi's array[1..3]).
enum TypeUnATrois : uint8_t {};
// The bounds are stated twice, here as a constant expression and in DecrireType as run-time type
// information. The two must agree, and their span of 3 must match the length of the array indexed
// by this type.
constexpr TBornesOrdinal BornesOrdinal(TTypeTag<TypeUnATrois>) { return {1, 3}; }
inline PTypeInfo DecrireType(TTypeTag<TypeUnATrois>) {
  // Created on the first call and kept, so later calls return the same pointer.
  static const PTypeInfo info = typeinfo_detail::CreerEntier("TypeUnATrois", otUByte, 1, 3);
  return info;
}

struct TypeInfos {
  int32_t A;
  int16_t B;
};
ORQ_RECORD(TypeInfos, ORQ_CHAMP(A), ORQ_CHAMP(B))

struct TypeFiche {
  QString Nom;
  TDateTime Date;
  TypeInfos Infos;
};
// Date names its type information explicitly, unlike its neighbours; its kind is expected to be
// tkFloat below.
ORQ_RECORD(TypeFiche, ORQ_CHAMP(Nom), ORQ_CHAMP_TYPE(Date, &TypeInfoTDateTime), ORQ_CHAMP(Infos))

struct TypeTableaux {
  std::array<int32_t, 7> ParJour;
  QList<double> Valeurs;
  std::array<uint16_t, 3> Trois;
  QByteArray Octets;
  TypeJour Jour;
  bool Actif;
  uint32_t Compte;
  TypeDomaine Domaine;
};
// Each indexed array names its index type, whose number of ordinals equals the array's length: 7
// days for ParJour, 1 to 3 for Trois. Compte must stay at position 6, which TextesDesChamps reads
// by number.
ORQ_RECORD(TypeTableaux, ORQ_CHAMP_INDEXE(ParJour, TypeJour), ORQ_CHAMP(Valeurs),
           ORQ_CHAMP_INDEXE(Trois, TypeUnATrois), ORQ_CHAMP(Octets), ORQ_CHAMP(Jour), ORQ_CHAMP(Actif),
           ORQ_CHAMP(Compte), ORQ_CHAMP(Domaine))

// A text form that fails.
struct TypeFragile {
  int32_t X;
};
class TStringReprFragile : public TStringReprDecl {
  ORQ_CLASSE_DECLARATION(TStringReprFragile, TStringReprDecl)
 public:
  QString ToStringRepr(const void*) const override { throw Exception(QStringLiteral("échec")); }
};
// The failing text form is attached to the type itself, so it applies where a TypeFragile is a
// field of another record.
ORQ_RECORD(TypeFragile, ORQ_ATTRIBUT_TYPE(DefaultStringRepr, TStringReprFragile::Classe()), ORQ_CHAMP(X))
struct TypeAvecFragile {
  TypeFragile F;
};
ORQ_RECORD(TypeAvecFragile, ORQ_CHAMP(F))

TEST(ChampsRTTI, LesChampsImbriquesSuiventLeursParents) {
  // With detail on, a nested record keeps its own entry and its fields come after it under dotted
  // names.
  const auto champs = CreerInfosChamps(TypeInfo<TypeFiche>(), true);
  EXPECT_EQ(champs->GetNomChamps(), (QStringList{"Nom", "Date", "Infos", "Infos.A", "Infos.B"}));
  const TInfoChamp* a = champs->GetInfoChamp(QStringLiteral("infos.a"));
  ASSERT_TRUE(a);
  // An offset counts from the start of the outermost record, not of the nested one, so one base
  // address serves the whole table.
  EXPECT_EQ(a->Offset(), static_cast<int32_t>(offsetof(TypeFiche, Infos) + offsetof(TypeInfos, A)));
  EXPECT_EQ(a->Parent(), champs->GetInfoChamp(QStringLiteral("Infos")));
  EXPECT_EQ(champs->GetInfoChamp(QStringLiteral("NOM")), champs->Champ(0));
  EXPECT_EQ(champs->GetInfoChamp(QStringLiteral("Absent")), nullptr);
  EXPECT_EQ(TInfosChamps::GetInfoChamp(nullptr, QStringLiteral("Nom")), nullptr);
  EXPECT_EQ(champs->Champ(1)->ToString(), QStringLiteral("Date @%1 : tkFloat").arg(offsetof(TypeFiche, Date)));
  // Without detail the nested record is one field.
  EXPECT_EQ(CreerInfosChamps(TypeInfo<TypeFiche>(), false)->GetNomChamps(), (QStringList{"Nom", "Date", "Infos"}));
  // A type that has no fields, or no type information at all, gives an empty table and raises
  // nothing.
  EXPECT_EQ(CreerInfosChamps(TypeInfo<int32_t>(), true)->Count(), 0);
  EXPECT_EQ(CreerInfosChamps(nullptr, true)->Count(), 0);
}

TEST(ChampsRTTI, TableauxSansEtAvecDetail) {
  const auto resume = CreerInfosChamps(TypeInfo<TypeTableaux>(), false);
  // Without detail an array is one entry whose name carries its shape: the element count for a
  // fixed array, Dyn(element size in bytes) for a dynamic one, hence 8 for double and 1 for bytes.
  EXPECT_EQ(resume->GetNomChamps().mid(0, 4),
            (QStringList{"ParJour[7]", "Valeurs[Dyn(8)]", "Trois[3]", "Octets[Dyn(1)]"}));

  const auto detail = CreerInfosChamps(TypeInfo<TypeTableaux>(), true);
  const QStringList noms = detail->GetNomChamps();
  EXPECT_EQ(noms.mid(0, 3), (QStringList{"ParJour", "ParJour[jLundi]", "ParJour[jMardi]"}));
  const TInfoChamp* trois = detail->GetInfoChamp(QStringLiteral("Trois"));
  ASSERT_TRUE(trois);
  // Element names count from 0 although the index type starts at 1: Trois[0] to Trois[2] exist and
  // Trois[3] does not.
  EXPECT_EQ(trois->ValeursEnum(), (QStringList{"0", "1", "2"}));
  for (int i = 0; i < 3; ++i) {
    const TInfoChamp* element = detail->GetInfoChamp(QStringLiteral("Trois[%1]").arg(i));
    ASSERT_TRUE(element) << i;
    // Elements are 2 bytes apart, so Trois[2] lies 4 bytes after the start of Trois.
    EXPECT_EQ(element->Offset(), trois->Offset() + i * 2);
    EXPECT_EQ(element->Size(), 2);
    EXPECT_EQ(element->Parent(), trois);
  }
  EXPECT_FALSE(detail->GetInfoChamp(QStringLiteral("Trois[3]")));
}

TEST(ChampsRTTI, TextesDesChamps) {
  TypeTableaux t{};
  t.ParJour = {1, 2, 3, 4, 5, 6, 7};
  t.Trois = {7, 8, 9};
  t.Jour = jMercredi;
  t.Actif = true;
  t.Compte = 42;
  // The neighbours 1 and 2 are printed as the range 1..2, while 5 stands alone.
  t.Domaine.Inclure(1).Inclure(2).Inclure(5);
  const auto champs = CreerInfosChamps(TypeInfo<TypeTableaux>(), false);
  const QStringList textes = champs->StrContenuSimple(&t, mfRaw);
  EXPECT_EQ(textes, (QStringList{"[1,2,3,4,5,6,7]", "[]", "[7,8,9]", "[]", "jMercredi", "True", "42", "[1..2,5]"}));
  // With no record to read, each of the eight fields gives the same placeholder.
  EXPECT_EQ(champs->ContenuInexistant(mfRaw), QStringList(8, QStringLiteral("<>")));
  const QList<TValueAffichable> valeurs = champs->GetValuesAffichables(&t, mfRaw);
  EXPECT_EQ(valeurs[6].Value.toUInt(), 42u);
  EXPECT_EQ(valeurs[6].AsString, QStringLiteral("42"));

  const TypeAvecFragile fragile{};
  const auto champsFragiles = CreerInfosChamps(TypeInfo<TypeAvecFragile>(), false);
  // The exception thrown by the text form must not escape: the field's text becomes a message
  // instead.
  EXPECT_EQ(champsFragiles->Champ(0)->StrContenuChamp(&fragile),
            QStringLiteral("<Invalide, exception dans TInfoChamp.StrContenuChamp>"));
}

TEST(ChampsRTTI, FiltreStandardMontreUnRecordAvecTexteEnEntier) {
  const auto champs = CreerInfosChamps(TypeInfo<TypeTableaux>(), true);
  const QStringList noms = champs->NomsChamps(mfStd);
  EXPECT_TRUE(noms.contains(QStringLiteral("Domaine @%1 : tkRecord").arg(offsetof(TypeTableaux, Domaine))));
  for (const QString& nom : noms) EXPECT_FALSE(nom.startsWith(QStringLiteral("Domaine."))) << nom.toStdString();
  EXPECT_GT(champs->NomsChamps(mfRaw).size(), noms.size());
  // A record without a text form is shown through its fields.
  const auto fiche = CreerInfosChamps(TypeInfo<TypeFiche>(), true);
  // The detailed table has five entries; four remain because Infos gives way to Infos.A and
  // Infos.B.
  EXPECT_EQ(fiche->NomsChamps(mfStd).size(), 4);
}

TEST(ChampsRTTI, ValeursBooleennesEtCardinalesEtControleDesEnumerations) {
  TypeTableaux t{};
  const auto champs = CreerInfosChamps(TypeInfo<TypeTableaux>(), false);
  const TInfoChamp* actif = champs->GetInfoChamp(QStringLiteral("Actif"));
  const TInfoChamp* compte = champs->GetInfoChamp(QStringLiteral("Compte"));
  const TInfoChamp* jour = champs->GetInfoChamp(QStringLiteral("Jour"));
  actif->SetBoolean(&t, true);
  compte->SetCardinal(&t, 7);
  actif->SetCardinal(&t, 99);  // not a Cardinal field: nothing written
  EXPECT_TRUE(t.Actif);
  EXPECT_EQ(t.Compte, 7u);
  // Reading through the wrong kind gives zero or False, whatever the field holds: Actif is True
  // here and Compte is 7.
  EXPECT_EQ(actif->GetCardinal(&t), 0u);
  EXPECT_FALSE(compte->GetBoolean(&t));
  EXPECT_TRUE(jour->CheckValue(&t));
  // The last day is 6, so 9 is outside the enumeration. It is written through a byte reference
  // because SetCardinal ignores fields of another kind.
  reinterpret_cast<uint8_t&>(t.Jour) = 9;
  EXPECT_FALSE(jour->CheckValue(&t));
  EXPECT_TRUE(compte->CheckValue(&t));
}

TEST(ChampsRTTI, ComparateurMultiChamps) {
  const auto champs = CreerInfosChamps(TypeInfo<TypeFiche>(), true);
  // A leading ! reverses the order of that level. A trailing ^ is accepted but is not part of the
  // field's name, nor of the comparator's text.
  const auto comparateur =
      TComparateurChamps::CreerDepuisChamps({QStringLiteral("!Date"), QStringLiteral("Nom^")}, champs.get());
  EXPECT_EQ(comparateur->NbChamps(), 2);
  EXPECT_EQ(comparateur->ToString(), QStringLiteral("[!Date, Nom]"));
  const TypeFiche a{QStringLiteral("Élodie"), 2, {}}, b{QStringLiteral("elodie"), 2, {}}, c{QStringLiteral("Zoé"), 1, {}};
  EXPECT_EQ(comparateur->ComparerArticles(&a, &b), 0) << "ni la casse ni les accents ne comptent";
  EXPECT_LT(comparateur->ComparerArticles(&a, &c), 0) << "date décroissante d'abord";
  const TypeFiche d{QStringLiteral("Zoé"), 2, {}};
  // Both dates are 2, so the second level decides and Élodie comes before Zoé.
  EXPECT_LT(comparateur->ComparerArticles(&a, &d), 0);
  EXPECT_EQ(comparateur->ComparerArticles(&a, &d, 1), 0) << "le premier niveau seulement";

  const auto descendant = TComparateurChamps::CreerDepuisChamps({QStringLiteral("!Nom^"), QStringLiteral("Date^")}, champs.get());
  EXPECT_GT(descendant->ComparerArticles(&a, &d), 0);
  // The comparator refers to the table's own entries, not to copies of them.
  EXPECT_EQ(descendant->GetChamps()[1], champs->GetInfoChamp(QStringLiteral("Date")));
}

TEST(ChampsRTTI, ErreursDeCreationDuComparateur) {
  const auto champs = CreerInfosChamps(TypeInfo<TypeTableaux>(), false);
  // The message quotes the bare name, with ! and ^ removed.
  EXPECT_EQ(MessageLeve<EExceptionErreurCreationIndex>(
                [&] { TComparateurChamps::CreerDepuisChamps({QStringLiteral("!Inconnu^")}, champs.get()); }),
            QStringLiteral("Erreur lors de la création de l'index : Champ \"Inconnu\" inexistant ou infos RTTI non renseignées ! : "));
  // This field exists, but a dynamic array of double cannot be compared; an array of bytes can, as
  // TableauxDOctetsCompares shows.
  EXPECT_EQ(MessageLeve<EExceptionErreurCreationIndex>(
                [&] { TComparateurChamps::CreerDepuisChamps({QStringLiteral("Valeurs[Dyn(8)]")}, champs.get()); }),
            QStringLiteral("Erreur lors de la création de l'index : pas de comparateur pour le champ \"Valeurs[Dyn(8)]\""));
  EXPECT_THROW(TComparateurChamps::CreerDepuisChamps({QStringLiteral("Jour")}, nullptr), EExceptionErreurCreationIndex);
}

TEST(ChampsRTTI, TableauxDOctetsCompares) {
  const auto champs = CreerInfosChamps(TypeInfo<TypeTableaux>(), true);
  // Detail is on, so the name is plain Octets, without the [Dyn(1)] suffix.
  const auto comparateur = TComparateurChamps::CreerDepuisInfosChamps({champs->GetInfoChamp(QStringLiteral("Octets"))});
  TypeTableaux a{}, b{};
  a.Octets = QByteArray("ab");
  b.Octets = QByteArray("b");
  // Length outranks content: "ab" has 2 bytes against 1 and comes after "b", though a precedes b.
  EXPECT_GT(comparateur->ComparerArticles(&a, &b), 0) << "le plus court d'abord";
  b.Octets = QByteArray("ac");
  // Lengths are now equal, so the first differing byte decides: b before c.
  EXPECT_LT(comparateur->ComparerArticles(&a, &b), 0);
}

TEST(ChampsRTTI, UnDoublonDeNomEstRefuse) {
  TInfosChamps table;
  table.AjouterChamp(Creer<TInfoChamp>(nullptr, QStringLiteral("Nom"), 0, 4, TypeInfo<int32_t>()));
  // Lookup ignores case, so NOM would clash with Nom. The refusal leaves the table as it was, with
  // one entry.
  EXPECT_THROW(table.AjouterChamp(Creer<TInfoChamp>(nullptr, QStringLiteral("NOM"), 4, 4, TypeInfo<int32_t>())), Exception);
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.ToString(), QStringLiteral("Nom @0 : tkInteger; "));
}

}  // namespace
