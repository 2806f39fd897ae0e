// Cost of taking and dropping an interface reference (atomic count) beside std::shared_ptr's atomic count and
// beside the plain, non-atomic count that interfaced objects had before; the same operations on one object shared
// by four threads show the cost of contention. The ratio to report is BM_CopieIPtr / BM_CopieCompteSimple.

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

// The previous counting: a plain 32-bit count and the test of a container, behind the same virtual calls.
class TMesureCompteSimple final : public IMesure {
 public:
  HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
  int32_t _AddRef() override {
    ++FCompteur;
    if (FConteneur) return FConteneur->_AddRef();
    return FCompteur;
  }
  int32_t _Release() override {
    --FCompteur;
    if (FConteneur) return FConteneur->_Release();
    const int32_t compteur = FCompteur;
    if (compteur == 0 && FLiberer) delete this;
    return compteur;
  }
  int Valeur() override { return 1; }

 private:
  int32_t FCompteur = 0;
  IInterface* FConteneur = nullptr;
  bool FLiberer = true;
};

IPtr<IMesure>& SourcePartagee() {
  static IPtr<IMesure> source(CreerInterface<TMesure>());
  return source;
}

std::shared_ptr<int>& SharedPartage() {
  static auto source = std::make_shared<int>(1);
  return source;
}

void BM_CopieIPtr(benchmark::State& etat) {
  const IPtr<IMesure>& source = SourcePartagee();
  for (auto _ : etat) {
    IPtr<IMesure> copie = source;
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_CopieIPtr)->Threads(1)->Threads(4);

void BM_CopieSharedPtr(benchmark::State& etat) {
  const std::shared_ptr<int>& source = SharedPartage();
  for (auto _ : etat) {
    std::shared_ptr<int> copie = source;
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_CopieSharedPtr)->Threads(1)->Threads(4);

void BM_CopieCompteSimple(benchmark::State& etat) {
  const IPtr<IMesure> source(new TMesureCompteSimple);
  for (auto _ : etat) {
    IPtr<IMesure> copie = source;
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_CopieCompteSimple);

void BM_QueryInterface(benchmark::State& etat) {
  const IPtr<IMesure>& source = SourcePartagee();
  for (auto _ : etat) benchmark::DoNotOptimize(Supports<IAvecConteneur>(source));
}
BENCHMARK(BM_QueryInterface);

}  // namespace
