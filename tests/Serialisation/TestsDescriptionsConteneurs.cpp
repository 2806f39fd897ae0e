/*
 * Checks that sets and lists derive their text, order and binary form from those of their
 * elements. The record test reaches a set through its field description, while the other tests ask
 * for the default serialiser, comparer or text form of a container type. Bytes go through an
 * in-memory stream that is written, rewound and read again.
 */
#include "OutilsFlux.h"
#include "Serialisation/Tables/ChampsRTTI.h"
#include "Serialisation/Objets/DescriptionsConteneurs.h"
#include "Serialisation/Objets/TypeDomaine.h"

#include <gtest/gtest.h>

namespace {

struct TypeSelection {
  int32_t Numero;
  TypeEnsemble<uint32_t> Articles;
  TypeEnsemble<QString> Noms;
};
ORQ_RECORD(TypeSelection, ORQ_CHAMP(Numero), ORQ_CHAMP(Articles), ORQ_CHAMP(Noms))

TEST(DescriptionsConteneurs, UnEnsembleDansUnRecordEstCompareEcritEtMontre) {
  // Members are given out of order: the texts [1,2,3] and [a,b] expected below need sorted sets.
  TypeSelection a{1, {3, 1, 2}, {QStringLiteral("b"), QStringLiteral("a")}};
  const auto champs = CreerInfosChamps(TypeInfo<TypeSelection>(), true);
  EXPECT_EQ(champs->StrContenuSimple(&a, mfStd), (QStringList{"1", "[1,2,3]", "[a,b]"}));

  const auto comparateur = TComparateurChamps::CreerDepuisChamps({QStringLiteral("Articles")}, champs.get());
  TypeSelection b{1, {1, 2}, {}};
  EXPECT_GT(comparateur->ComparerArticles(&a, &b), 0) << "le plus court d'abord à égalité";
  // b becomes {0,1,2}, as long as a, so the first elements decide: 1 against 0.
  b.Articles.Ajouter(0);
  EXPECT_GT(comparateur->ComparerArticles(&a, &b), 0) << "élément par élément";

  const TInfoChamp* articles = champs->GetInfoChamp(QStringLiteral("Articles"));
  ASSERT_TRUE(articles->Serialiseur());
  TFluxEssai flux;
  articles->Serialiseur()(mSerialise, articles->Adresse(&a), flux.Interface());
  // A little-endian 32-bit count, then the members in ascending order.
  EXPECT_EQ(flux.Octets().toHex(), QByteArray("03000000" "01000000" "02000000" "03000000"));
  flux.Relire();
  TypeSelection lu{};
  articles->Serialiseur()(mDeserialise, articles->Adresse(&lu), flux.Interface());
  EXPECT_EQ(lu.Articles.Count(), 3);
  EXPECT_TRUE(lu.Articles.Contient(2));
}

TEST(DescriptionsConteneurs, UneLectureRateeLaisseLeConteneurIntact) {
  // Two members are announced and one follows, so the read throws midway and the 9 must survive.
  TFluxEssai flux(QByteArray::fromHex("02000000" "01000000"));
  TypeEnsemble<uint32_t> ensemble{9};
  const TSerialiseur_ serialiseur = SerialiseurParDefaut(TypeInfo<TypeEnsemble<uint32_t>>(), 0);
  EXPECT_THROW(serialiseur(mDeserialise, &ensemble, flux.Interface()), Exception);
  EXPECT_EQ(ensemble.Count(), 1);
  // As a signed count this is -1, which is refused.
  TFluxEssai negatif(QByteArray::fromHex("ffffffff"));
  EXPECT_THROW(serialiseur(mDeserialise, &ensemble, negatif.Interface()), Exception);
}

TEST(DescriptionsConteneurs, ListesAvecLeTexteDeLeursElements) {
  TypeListe<TypeDomaine> domaines;
  domaines.Ajouter(TypeDomaine{}.Inclure(1).Inclure(2));
  domaines.Ajouter(TypeDomaine{});
  const PTypeInfo info = TypeInfo<TypeListe<TypeDomaine>>();
  EXPECT_EQ(info->Nom, QStringLiteral("TypeListe<TypeDomaine>"));
  EXPECT_EQ(StringReprParDefaut(info, 0)->ToStringRepr(&domaines), QStringLiteral("[[1..2],[]]"));
  TFluxEssai flux;
  SerialiseurParDefaut(info, 0)(mSerialise, &domaines, flux.Interface());
  // The count takes 4 bytes and each domain 8, even the empty one.
  EXPECT_EQ(flux.Octets().size(), 4 + 8 + 8);
  // An item type without serialiser gives its containers none.
  EXPECT_EQ(SerialiseurParDefaut(TypeInfo<TypeListe<int64_t>>(), 0), nullptr);
  EXPECT_TRUE(ComparateurParDefaut(TypeInfo<TypeListe<int64_t>>(), 0));
}

}  // namespace
