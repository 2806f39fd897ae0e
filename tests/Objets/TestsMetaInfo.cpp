/*
 * Checks the registry that gives one shared entry per GUID or class and finds entries again by
 * name. Most tests of the entries use a fresh local registry; the others go through the
 * process-wide one, which several threads share under a lock and which the early finalisation
 * empties. The last tests cover declarations that fill the process-wide registry once, and again
 * after it has been finalised. Those tests finalise it themselves where they depend on its
 * starting or final state.
 */
#include "Objets/MetaInfo.h"
#include "Objets/DeclarationMetaInfo.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr TGUID GuidA = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
constexpr TGUID GuidB = TGUID::Litteral("{66666666-7777-8888-9999-AAAAAAAAAAAA}");

class TAncetre : public TObject {
  ORQ_CLASSE(TAncetre, TObject)
};
// Gives a chain of three classes, TDescendant, TAncetre and TObject, for the parent walk.
class TDescendant : public TAncetre {
  ORQ_CLASSE(TDescendant, TAncetre)
};

// Each test works on a registry of its own; the process-wide one is tested through its lock only.
class ListeMetaInfo : public ::testing::Test {
 protected:
  std::unique_ptr<TListeMetaInfo> FListe = CreerUnique<TListeMetaInfo>();
};

TEST_F(ListeMetaInfo, UnGuidSeTrouveParChacunDeSesNomsEnToutesCasses) {
  const IPtr<IMetaInfo> entree = FListe->GetMetaInfo(GuidA, "TypeMixte", {"Autre", "Encore"});
  EXPECT_EQ(entree->GetNom(), "TypeMixte");
  for (const char* nom : {"typemixte", "TYPEMIXTE", "autre", "ENCORE"}) EXPECT_EQ(FListe->GetMetaInfoParNom(nom), entree) << nom;

  // The GUID is already known, so the existing entry comes back and the new names are ignored:
  // neither can be found afterwards.
  const IPtr<IMetaInfo> encore = FListe->GetMetaInfo(GuidA, "NouveauNom", {"Plus"});
  EXPECT_EQ(encore, entree);
  EXPECT_EQ(FListe->GetMetaInfoParNom("NouveauNom"), nullptr);
  EXPECT_EQ(FListe->GetMetaInfoParNom("plus"), nullptr);

  const auto cache = Supports<ICacheGuid>(entree);
  EXPECT_EQ(cache->GetGuid(), GuidA);
  EXPECT_EQ(cache->GetEntier(), 1);
}

TEST_F(ListeMetaInfo, DeuxGuidsDeMemeNomNeSeTrouventQueParGuid) {
  const IPtr<IMetaInfo> a = FListe->GetMetaInfo(GuidA, "Partage");
  // The two names differ only in case, so they count as the same name. A name with two owners
  // answers null rather than choosing one, while each GUID still leads to its own entry.
  const IPtr<IMetaInfo> b = FListe->GetMetaInfo(GuidB, "PARTAGE");
  EXPECT_NE(a, b);
  EXPECT_EQ(FListe->GetMetaInfo(GuidA, ""), a);
  EXPECT_EQ(FListe->GetMetaInfo(GuidB, ""), b);
  EXPECT_EQ(FListe->GetMetaInfoParNom("partage"), nullptr);
}

TEST_F(ListeMetaInfo, UneClasseDeclareSaChaineDAncetresEnMajuscules) {
  const IPtr<IMetaInfoClasse> descendant = FListe->GetMetaInfoClasse(TDescendant::StaticClass());
  EXPECT_EQ(descendant->GetNom(), "TDESCENDANT");
  EXPECT_EQ(descendant->GetClasse(), TDescendant::StaticClass());
  // A class entry has no GUID of its own: it answers the empty one and the integer 0, where the
  // first GUID entry of a fresh registry answered 1.
  EXPECT_EQ(Supports<ICacheGuid>(descendant)->GetGuid(), TGUID::Vide());
  EXPECT_EQ(Supports<ICacheGuid>(descendant)->GetEntier(), 0);

  const IPtr<IMetaInfoClasse> ancetre = descendant->GetParent();
  EXPECT_EQ(ancetre->GetNom(), "TANCETRE");
  EXPECT_EQ(ancetre, FListe->GetMetaInfoClasse(TAncetre::StaticClass()));
  const IPtr<IMetaInfoClasse> racine = ancetre->GetParent();
  EXPECT_EQ(racine->GetNom(), "TOBJECT");
  // The root class has a null parent, which ends a walk up the chain.
  EXPECT_EQ(racine->GetParent(), nullptr);

  EXPECT_EQ(FListe->GetMetaInfoClasse(TDescendant::StaticClass()), descendant);
  EXPECT_EQ(FListe->GetMetaInfoParNom("tdescendant"), IPtr<IMetaInfo>(descendant));
  EXPECT_EQ(FListe->GetMetaInfoClasse(nullptr), nullptr);
}

TEST_F(ListeMetaInfo, UneClasseHomonymeDUnTypeARaSonEntreeEtLeNomNeTrouvePlusRien) {
  // The class name in capitals collides with this type name, because names ignore case. The class
  // still gets its own entry, found through its class reference, but the shared name now finds
  // neither.
  const IPtr<IMetaInfo> type = FListe->GetMetaInfo(GuidA, "TAncetre");
  const IPtr<IMetaInfoClasse> classe = FListe->GetMetaInfoClasse(TAncetre::StaticClass());
  EXPECT_NE(IPtr<IMetaInfo>(classe), type);
  EXPECT_EQ(FListe->GetMetaInfoClasse(TAncetre::StaticClass()), classe);
  EXPECT_EQ(FListe->GetMetaInfoParNom("TANCETRE"), nullptr);
}

TEST(MetaInfo, UneEntreeDonneLEntreeDeSaPropreClasse) {
  const IPtr<IMetaInfo> entree = TSingletonMetaInfo::GetMetaInfo(TGUID::Litteral("{21F3C0D5-4B6A-4C7E-9D8F-A0B1C2D3E4F5}"), "TestEntree");
  EXPECT_EQ(Supports<IAvecMetaInfoClasse>(entree)->GetMetaInfoClasse()->GetNom(), "TMETAINFO");
  const IPtr<IMetaInfoClasse> classe = TSingletonMetaInfo::GetMetaInfoClasse(TAncetre::StaticClass());
  EXPECT_EQ(Supports<IAvecMetaInfoClasse>(classe)->GetMetaInfoClasse()->GetNom(), "TMETAINFOCLASSE");
}

class TInstanciateurVide : public TCustomInstanciateur {
  ORQ_CLASSE(TInstanciateurVide, TCustomInstanciateur)
 public:
  TInstanciateurVide() : TCustomInstanciateur(TObject::StaticClass()) {}
  // Returns no object, so that the test can check that CreerInterface passes null on instead of
  // asking it for an interface.
  TObject* CreerInstance() override { return nullptr; }
};

TEST(SingletonMetaInfo, LesThreadsDeCommunicationLePartagentSousSonVerrou) {
  // The first use may come from any of them, and the finalisation may come while the lock is known.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (uint32_t i = 0; i < 200; ++i) {
        // The lock covers one registration and is released at the end of each turn, so the four
        // threads can alternate.
        TVerrouMetaInfo verrou;
        TGUID guid;
        // Each thread has its own range, since i stays below 200: thread 0 uses offsets 0 to 199,
        // thread 1 uses 1000 to 1199. No two registrations share a GUID.
        guid.D1 = 0x5EED0000u + t * 1000 + i;
        TSingletonMetaInfo::GetMetaInfo(guid, QStringLiteral("TYPETHREAD%1_%2").arg(t).arg(i));
      }
    });
  for (std::thread& t : threads) t.join();
  // Read after all the joins, so no other thread of this test is writing any more. The lower-case
  // name also goes through the case-insensitive search.
  for (uint32_t t = 0; t < 4; ++t)
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("typethread%1_199").arg(t)));
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

TEST(MetaInfo, InstanciateurSansInstanceNeDonneAucuneInterface) {
  const IPtr<IInstanciateur> instanciateur(CreerInterface<TInstanciateurVide>());
  EXPECT_EQ(instanciateur->CreerInterface(), nullptr);
}

TEST(MetaInfo, SectionCritiqueSeReprendDansLeMemeThread) {
  const TVerrouMetaInfo verrou;
  // Taken while the same thread already holds the lock: a lock that could not be re-entered would
  // block here.
  const TVerrouMetaInfo imbrique;
  EXPECT_NE(TSingletonMetaInfo::GetMetaInfoClasse(TDescendant::StaticClass()), nullptr);
}

// A declaration is made once for the registry of now, and made again for the registry that follows its
// finalisation: a second application object in the process finds the entries the first one's start-up declared.
TEST(DeclarationMetaInfo, SeFaitUneFoisParRegistreEtDeNouveauApresSaFinalisation) {
  static int faites = 0;
  // Reset because the variable is static and would keep its count if the test ran again in the
  // same process. Being static also lets the lambda use it without a capture.
  faites = 0;
  const auto declarer = [] {
    ++faites;
    TSingletonMetaInfo::GetMetaInfo(GuidA, QStringLiteral("TypeDeclareUneFois"));
  };
  TDeclarationMetaInfo declaration;
  declaration.FaireUneFois(declarer);
  declaration.FaireUneFois(declarer);
  EXPECT_EQ(faites, 1);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // This lookup already uses the registry after finalisation, and the declaration must still count
  // as not made there: the next call raises faites from 1 to 2, and the one after it does nothing.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TypeDeclareUneFois")));
  declaration.FaireUneFois(declarer);
  declaration.FaireUneFois(declarer);
  EXPECT_EQ(faites, 2);
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TypeDeclareUneFois")));
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

// A declaration that raises has not been made: the next call makes it.
TEST(DeclarationMetaInfo, UneDeclarationInterrompueSeRefaitALAppelSuivant) {
  static int essais = 0;
  essais = 0;
  TDeclarationMetaInfo declaration;
  // The first call counts and then raises, the second counts and completes, and the third is
  // skipped, hence 2.
  EXPECT_THROW(declaration.FaireUneFois([] {
    ++essais;
    throw Exception(QStringLiteral("interrompue"));
  }),
               Exception);
  declaration.FaireUneFois([] { ++essais; });
  declaration.FaireUneFois([] { ++essais; });
  EXPECT_EQ(essais, 2);
}

}  // namespace
