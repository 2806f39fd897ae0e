// Cost of taking and dropping an interface reference, beside std::shared_ptr's atomic count.

#include "Objets/ObjetInterfacable.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct IMesure : IInterface {
  ORQ_INTERFACE(IMesure, IInterface, "{5C1E2B4A-3D6F-4E8A-9B0C-1D2E3F405162}")
  virtual int Valeur() = 0;
};

class TMesure : public TObjetInterfacable, public IMesure {
  ORQ_INTERFACES(TMesure, TObjetInterfacable, IMesure)
 public:
  TMesure() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int Valeur() override { return 1; }
};

void BM_CopieIPtr(benchmark::State& etat) {
  const IPtr<IMesure> source(CreerInterface<TMesure>());
  for (auto _ : etat) {
    IPtr<IMesure> copie = source;
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_CopieIPtr);

void BM_CopieSharedPtr(benchmark::State& etat) {
  const auto source = std::make_shared<int>(1);
  for (auto _ : etat) {
    std::shared_ptr<int> copie = source;
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_CopieSharedPtr);

void BM_QueryInterface(benchmark::State& etat) {
  const IPtr<IMesure> source(CreerInterface<TMesure>());
  for (auto _ : etat) benchmark::DoNotOptimize(Supports<IAvecConteneur>(source));
}
BENCHMARK(BM_QueryInterface);

}  // namespace
