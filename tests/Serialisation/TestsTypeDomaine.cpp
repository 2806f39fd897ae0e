/*
 * Checks a set of cycles numbered 1 to 208, held as bits in the 64-bit words of Valeur, with bit 0
 * of the first word as the extended flag. The flag decides the stored form: 8 bytes without it, 32
 * with it. The tests cover text, inclusion, order and the stream round trip, then the comparer,
 * serialiser and text form found through type information, and the method class built on the type.
 */
#include "OutilsFlux.h"
#include "Serialisation/Parametres/MethodesDomaine.h"
#include "Serialisation/Objets/TypeDomaine.h"

#include <gtest/gtest.h>

namespace {

TypeDomaine Domaine(std::initializer_list<int> cycles) {
  TypeDomaine d;
  for (int c : cycles) d.Inclure(c);
  return d;
}

TEST(TypeDomaine, TexteDesSuitesDeCycles) {
  EXPECT_EQ(Domaine({1, 2, 3, 5}).ToString(), QStringLiteral("[1..3,5]"));
  EXPECT_EQ(Domaine({}).ToString(), QStringLiteral("[]"));
  EXPECT_EQ(Domaine({207, 208}).ToString(), QStringLiteral("[207..208]"));
  // These runs cross word boundaries: 63 is the last bit of the first word, 64 opens the second
  // and 128 the third.
  EXPECT_EQ(Domaine({63, 64, 65, 128}).ToString(), QStringLiteral("[63..65,128]"));
  // Bits above 208 are not shown; bit 0 is the extended flag, not a cycle.
  TypeDomaine d;
  // This is bit 3 * 64 + 63 = 255, past the last cycle.
  d.Valeur[3] = uint64_t{1} << 63;
  d.Valeur[0] = 1;
  EXPECT_EQ(d.ToString(), QStringLiteral("[]"));
}

TEST(TypeDomaine, InclureUnCycleAuDelaDe63RendLeDomaineEtendu) {
  EXPECT_FALSE(Domaine({1, 63}).EstEtendu());
  const TypeDomaine d = Domaine({64});
  EXPECT_TRUE(d.EstEtendu());
  EXPECT_TRUE(d.Contient(64));
  EXPECT_FALSE(d.Contient(0));
  EXPECT_FALSE(d.Contient(209));
  // Values outside 1 to 208 are ignored; including 0 must not set the extended flag.
  EXPECT_EQ(Domaine({0, 209, -1}).ToString(), QStringLiteral("[]"));
}

TEST(TypeDomaine, OrdreDesMotsDeFortsAFaibles) {
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({2}), Domaine({1})), 1);
  // Cycle 200 lies in the highest word, which is compared first, so it outweighs cycle 1.
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({1}), Domaine({200})), -1);
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({5}), Domaine({5})), 0);
  // The extended flag plays no part.
  TypeDomaine etendu = Domaine({5});
  etendu.SetEtendu(true);
  EXPECT_EQ(TypeDomaine::Comparer(etendu, Domaine({5})), 0);
}

TEST(TypeDomaine, SerialiseSurHuitOuTrenteDeuxOctets) {
  TFluxEssai court;
  Domaine({1, 2, 3}).Serialiser(court.Interface());
  // Cycles 1, 2 and 3 give 2 + 4 + 8 = 14, or 0e, lowest byte first. Setting the flag below adds 1
  // and gives 0f.
  EXPECT_EQ(court.Octets().toHex(), QByteArray("0e00000000000000"));

  TypeDomaine etendu = Domaine({1, 2, 3});
  etendu.SetEtendu(true);
  TFluxEssai long_;
  etendu.Serialiser(long_.Interface());
  EXPECT_EQ(long_.Octets().size(), 32);
  EXPECT_EQ(long_.Octets().left(8).toHex(), QByteArray("0f00000000000000"));

  TFluxEssai tres;
  Domaine({1, 208}).Serialiser(tres.Interface());
  tres.Relire();
  TypeDomaine relu;
  relu.Deserialiser(tres.Interface());
  EXPECT_EQ(relu.ToString(), QStringLiteral("[1,208]"));
  EXPECT_TRUE(relu.EstEtendu());
}

TEST(TypeDomaine, LireUnDomaineNonEtenduEffaceLesMotsHauts) {
  TFluxEssai flux;
  Domaine({4}).Serialiser(flux.Interface());
  flux.Relire();
  // Cycles 100 and 150 fill the second and third words, so any that the short read failed to clear
  // would show.
  TypeDomaine d = Domaine({100, 150});
  d.Deserialiser(flux.Interface());
  EXPECT_EQ(d.Valeur[1], 0u);
  EXPECT_EQ(d.Valeur[2], 0u);
  EXPECT_EQ(d.ToString(), QStringLiteral("[4]"));
}

TEST(TypeDomaine, UnFluxTronqueLeveSansToucherLeDomaine) {
  // The first word has the extended flag, which calls for 24 more bytes, but only 4 follow. The
  // read must fail before it changes the domain.
  TFluxEssai flux(QByteArray::fromHex("0100000000000000" "02000000"));
  TypeDomaine d = Domaine({7});
  EXPECT_THROW(d.Deserialiser(flux.Interface()), Exception);
  EXPECT_EQ(d.ToString(), QStringLiteral("[7]"));
}

TEST(TypeDomaine, SesAttributsDonnentComparateurSerialiseurEtTexte) {
  const PTypeInfo info = TypeInfo<TypeDomaine>();
  const IPtr<IComparateurNonType> comparateur = ComparateurParDefaut(info, sizeof(TypeDomaine));
  ASSERT_TRUE(comparateur);
  const TypeDomaine a = Domaine({3}), b = Domaine({2});
  EXPECT_EQ(comparateur->Comparer(&a, &b), 1);
  const TSerialiseur_ serialiseur = SerialiseurParDefaut(info, sizeof(TypeDomaine));
  EXPECT_EQ(serialiseur, &SerialiserDomaine);
  const TClassStringReprDecl repr = StringReprParDefaut(info, sizeof(TypeDomaine));
  ASSERT_TRUE(repr);
  EXPECT_EQ(repr->ToStringRepr(&a), QStringLiteral("[3]"));
}

TEST(MethodesDomaine, ValeurVideSerialisationEtMetaInfo) {
  TypeDomaine d = Domaine({9});
  TMethodesDomaine_::Vider(d, true);
  EXPECT_TRUE(d.EstVide());
  TFluxEssai flux;
  TMethodesDomaine_::Serialiser(Domaine({1, 70}), flux.Interface(), nullptr);
  EXPECT_EQ(flux.Octets().size(), 32);
  flux.Relire();
  EXPECT_EQ(TMethodesDomaine_::Deserialiser(flux.Interface(), nullptr).ToString(), QStringLiteral("[1,70]"));
  const IPtr<IMetaInfo> metaInfo = TMethodesDomaine_::DeclarerMetaInfo();
  // Repeated declarations return the same object, and the lookup by name below ignores case.
  EXPECT_EQ(metaInfo, TMethodesDomaine_::DeclarerMetaInfo());
  EXPECT_EQ(metaInfo->GetNom(), QStringLiteral("TypeDomaineCycle"));
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("typedomainecycle")), metaInfo);
}

}  // namespace
