#pragma once
// The test of one configuration on every test address of the master copy (the built-in address first), each
// address on a job of the treatment's own pool of workers. Done when every address was tested; addresses added
// meanwhile are tested too.

#include "Reseau/Http/GroupesTraitementsConfigClientsHttp.h"
#include "Reseau/Http/PoolTravauxConfigClientsHttp.h"

struct ITraitementTestConfigClientsHttp : ITraitementConfigClientsHttp {
  ORQ_INTERFACE(ITraitementTestConfigClientsHttp, ITraitementConfigClientsHttp,
                "{5A8777BF-6B94-48BE-B57E-3D647C8B4DE6}")
  virtual TypeTabResultatsTestsConfigClientsHttp GetTabResultats() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

class TTraitementTestConfigClientsHttp : public TTraitementConfigClientsHttp, public ITraitementTestConfigClientsHttp {
  ORQ_INTERFACES(TTraitementTestConfigClientsHttp, TTraitementConfigClientsHttp, ITraitementTestConfigClientsHttp)

 public:
  TTraitementTestConfigClientsHttp(const IPtr<IReveilThread>& reveil, TThreadConfigClientsHttp* threadConfig,
                                   const TypeConfigClientsHttp& config)
      : TTraitementConfigClientsHttp(reveil), FPool(threadConfig), FTraitements(threadConfig, config, FPool) {}

  void Traiter(TypeConfigClientsHttp& config) override;
  bool EstAcheve() override { return TTraitementConfigClientsHttp::EstAcheve(); }
  void Annuler() override { FPool.Annuler(); }
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() override {
    return CopierTabResultatsTestsConfigClientsHttp(FTabResultats);
  }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return CopierTabDemandesAuthProxy(FTabDemandesAuthProxy); }
  const TPoolTravauxConfigClientsHttp& Pool() const { return FPool; }

 private:
  TPoolTravauxConfigClientsHttp FPool;
  TTraitementsTestsElemConfigClientsHttp FTraitements;
  TypeTabResultatsTestsConfigClientsHttp FTabResultats;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};
