// The component-service instanciators: factories given by the graphic layer, a new object per request, and the
// process-wide variable that holds them.

#include "Dialogues/InstanciateursServicesComposants.h"

#include <gtest/gtest.h>

namespace {

class TRechercheFactice : public TObjetInterfacable, public IInstanciateurSearchPopupMenuItem {
  ORQ_INTERFACES(TRechercheFactice, TObjetInterfacable, IInstanciateurSearchPopupMenuItem)

 public:
  TRechercheFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool DoSearch(TQzPopupMenu*) override { return true; }
};

class VariableInstanciateurs : public ::testing::Test {
 protected:
  void TearDown() override { TVariableInstanciateursServicesComposants::Set(nullptr); }
};

TEST_F(VariableInstanciateurs, ChaqueDemandeDonneUnNouvelObjetEtRienSansFabrique) {
  IPtr<TInstanciateursServicesComposants> i = CreerInterface<TInstanciateursServicesComposants>();
  EXPECT_FALSE(i->InstanciateurToast());
  EXPECT_FALSE(i->InstanciateurSearchPopupMenuItem());
  EXPECT_FALSE(i->InstanciateurDebuggerMemo());
  i->FabriqueSearchPopupMenuItem = [] {
    return IPtr<IInstanciateurSearchPopupMenuItem>(CreerInterface<TRechercheFactice>());
  };
  IPtr<IInstanciateurSearchPopupMenuItem> a = i->InstanciateurSearchPopupMenuItem();
  IPtr<IInstanciateurSearchPopupMenuItem> b = i->InstanciateurSearchPopupMenuItem();
  ASSERT_TRUE(a && b);
  // Two live references are compared, so the second request cannot have reused the first object.
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a->DoSearch(nullptr));
}

TEST_F(VariableInstanciateurs, LaVariableGardeUneReferenceJusquaCeQuOnLaVide) {
  EXPECT_FALSE(InstanciateursServicesComposants());
  IPtr<TInstanciateursServicesComposants> i = CreerInterface<TInstanciateursServicesComposants>();
  const int32_t avant = i->RefCount();
  TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(i));
  EXPECT_EQ(i->RefCount(), avant + 1);
  // Setting the same object again must release the old reference as it takes the new one, so the
  // count stays at avant + 1.
  TVariableInstanciateursServicesComposants::Set(IPtr<IInstanciateursServicesComposants>(i));
  EXPECT_EQ(i->RefCount(), avant + 1);
  EXPECT_TRUE(MemeReference(InstanciateursServicesComposants(), IPtr<IInstanciateursServicesComposants>(i)));
  TVariableInstanciateursServicesComposants::Finaliser();
  EXPECT_FALSE(InstanciateursServicesComposants());
  EXPECT_EQ(i->RefCount(), avant);
}

}  // namespace
