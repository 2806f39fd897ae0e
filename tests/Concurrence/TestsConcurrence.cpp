// Objects handed out process-wide, used from eight threads at once: a local service description, the
// meta-information registry and its entries, the concentrators' method tables and the finalisation lists.
// ThreadSanitizer runs these tests (scripts/tester-tsan.sh); without it they still check the counts.

#include "Serialisation/Services/ConcentrateurDInterface.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

ORQ_INTERFACE_INVOCABLE(IPartage, IInterface, "{5D2F8E41-0B6C-4A37-9E15-7C3A2D9B8F60}",
                        (int32_t, Doubler, (int32_t, A)),
                        (QString, Nommer, (const QString&, Prefixe), (int32_t, Numero)))

class TFichePartagee : public TObjetSerialisable {
  ORQ_CLASSE(TFichePartagee, TObjetSerialisable)
  ORQ_SERIALISABLE(TFichePartagee)

 public:
  explicit TFichePartagee(bool liberer = true) : TObjetSerialisable(liberer) {}
};

constexpr int NombreFils = 8;
constexpr int Tours = 2000;

// Runs corps(numero) on eight threads released together.
template <class F>
void SurHuitFils(F corps) {
  std::atomic<bool> depart{false};
  std::vector<std::thread> fils;
  for (int i = 0; i < NombreFils; ++i)
    fils.emplace_back([&, i] {
      while (!depart.load(std::memory_order_acquire)) std::this_thread::yield();
      corps(i);
    });
  depart.store(true, std::memory_order_release);
  for (std::thread& f : fils) f.join();
}

TEST(Concurrence, UneDescriptionPartageeGardeUnCompteJuste) {
  const IPtr<IInfoServiceInvocable> description = DescriptionLocale<IPartage>();
  auto* objet = dynamic_cast<TObjetInterfacable*>(description.get());
  ASSERT_NE(objet, nullptr);
  const int32_t avant = objet->RefCount();
  std::atomic<int32_t> lus{0};
  SurHuitFils([&](int) {
    for (int t = 0; t < Tours; ++t) {
      IPtr<IInfoServiceInvocable> copie(description);
      if (copie->GetNombreMethodes() == 5 && copie->GetMethodes(3)->Nom == QStringLiteral("Doubler"))
        lus.fetch_add(1, std::memory_order_relaxed);
      const IPtr<IInterface> identite = Supports<IInterface>(copie);
      EXPECT_TRUE(identite);
    }
  });
  EXPECT_EQ(lus.load(), NombreFils * Tours);
  EXPECT_EQ(objet->RefCount(), avant) << "every reference taken by the threads was released exactly once";
}

TEST(Concurrence, LesFilsLisentLeRegistreQuandLePrincipalRelacheSesEntrees) {
  // The entry is declared first; the threads then look it up, create instances through its factory and drop
  // them, while this thread takes and drops references to the same entry.
  const IPtr<IMetaInfoClasse> declaree = TFichePartagee::DeclarerMetaInfoClasse();
  std::atomic<int32_t> creees{0};
  std::atomic<bool> fini{false};
  std::thread principal([&] {
    while (!fini.load(std::memory_order_acquire)) {
      IPtr<IMetaInfoClasse> relachee = TSingletonMetaInfo::GetMetaInfoClasse(TFichePartagee::StaticClass());
      relachee = nullptr;
    }
  });
  SurHuitFils([&](int numero) {
    for (int t = 0; t < Tours / 4; ++t) {
      const IPtr<IMetaInfo> parNom = TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("TFICHEPARTAGEE"));
      EXPECT_TRUE(MemeReference(parNom, Supports<IMetaInfo>(declaree)));
      // Each thread also declares entries of its own while the others read.
      TSingletonMetaInfo::GetMetaInfo(TGUID::Litteral("{0D3E9A52-1C7B-4B48-AF26-8D4B3E0C9A71}"),
                                      QStringLiteral("PARTAGE%1").arg(numero));
      const IPtr<IInstanciateur> instanciateur = Supports<IInstanciateur>(parNom);
      ASSERT_TRUE(instanciateur);
      if (IPtr<IInterface> instance = instanciateur->CreerInterface()) {
        // Made for an owner (free-on-last-release False): the owner frees it.
        auto* fiche = dynamic_cast<TObjetInterfacable*>(Supports<IAvecConteneur>(instance).get());
        instance = nullptr;
        fiche->Liberer();
        creees.fetch_add(1, std::memory_order_relaxed);
      }
    }
  });
  fini.store(true, std::memory_order_release);
  principal.join();
  EXPECT_EQ(creees.load(), NombreFils * (Tours / 4));
}

TEST(Concurrence, DesConcentrateursNaissentEtMeurentSurPlusieursFils) {
  const IPtr<IInfoServiceInvocable> description = DescriptionLocale<IPartage>();
  SurHuitFils([&](int) {
    for (int t = 0; t < Tours / 10; ++t) {
      const IPtr<TConcentrateurDInterface> c = CreerInterface<TConcentrateurDInterface>(TLiberation::AuDernierRelease);
      c->ConstruireTable(description.get());
      const IPtr<IPartage> facade = Supports<IPartage>(c->GetInterfaceConcentree());
      EXPECT_TRUE(facade);
    }
  });
  SUCCEED();
}

}  // namespace
