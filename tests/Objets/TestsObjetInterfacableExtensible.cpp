/*
 * Checks how an extension attaches to a host so that the two answer as one object, and what
 * becomes of each when the host is destroyed. The fixture owns the host through a raw pointer and
 * deletes it itself, while extensions go at their last release. Each extension reports its
 * destructor through a caller's bool, so that flag must outlive it.
 */
#include "Objets/ObjetInterfacableExtensible.h"
#include "support/Fautes.h"

#include <gtest/gtest.h>

namespace {

struct IHote : IInterface {
  ORQ_INTERFACE(IHote, IInterface, "{A1000000-0000-4000-8000-000000000001}")
};
struct IExtension : IInterface {
  ORQ_INTERFACE(IExtension, IInterface, "{A1000000-0000-4000-8000-000000000002}")
};
struct IAbsente : IInterface {
  ORQ_INTERFACE(IAbsente, IInterface, "{A1000000-0000-4000-8000-000000000003}")
};

class THote : public TObjetInterfacableExtensible, public IHote {
  ORQ_INTERFACES(THote, TObjetInterfacableExtensible, IHote)
 public:
  THote() : TObjetInterfacableExtensible(TLiberation::ParProprietaire) {}
};

// It also offers IHote, which the host has too, so a query for IHote shows which of the two
// answers.
class TExtension : public TObjetInterfacable, public IExtension, public IHote {
  ORQ_INTERFACES(TExtension, TObjetInterfacable, IExtension, IHote)
 public:
  explicit TExtension(bool* detruit) : TObjetInterfacable(TLiberation::AuDernierRelease), FDetruit(detruit) {}
  ~TExtension() override { *FDetruit = true; }

 private:
  bool* FDetruit;
};

class ObjetInterfacableExtensible : public ::testing::Test {
 protected:
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so FDetruite still exists when an
    // extension freed with the host writes to it. A test that deletes the host itself must null
    // FHote first.
    if (FHote) delete FHote;
  }
  THote* FHote = Creer<THote>();
  bool FDetruite = false;
};

TEST_F(ObjetInterfacableExtensible, RefuseUneExtensionQuiNeLImplementePas) {
  const IPtr<IAvecConteneur> extension(CreerInterface<TExtension>(&FDetruite));
  EXPECT_FALSE(FHote->AjouterExtension(IAbsente::IID, extension.get()));
  EXPECT_FALSE(extension->GetConteneur());
}

TEST_F(ObjetInterfacableExtensible, LaPremiereExtensionResteSousSonGuid) {
  bool autreDetruite = false;
  TExtension* premiere = Creer<TExtension>(&FDetruite);
  TExtension* seconde = Creer<TExtension>(&autreDetruite);
  EXPECT_TRUE(FHote->AjouterExtension(IExtension::IID, premiere));
  // The host does not keep the refused extension; this pointer releases it at the end of the test,
  // before autreDetruite goes out of scope.
  const IPtr<IAvecConteneur> garde(seconde);
  EXPECT_FALSE(FHote->AjouterExtension(IExtension::IID, seconde));
  EXPECT_EQ(Supports<IExtension>(FHote->CommeIInterface()).get(), static_cast<IExtension*>(premiere));
}

TEST_F(ObjetInterfacableExtensible, HoteEtExtensionNeFontQuUnObjet) {
  TExtension* extension = Creer<TExtension>(&FDetruite);
  ASSERT_TRUE(FHote->AjouterExtension(IExtension::IID, extension));

  // The host's own interface wins over the one the extension also offers.
  EXPECT_EQ(Supports<IHote>(FHote->CommeIInterface()).get(), static_cast<IHote*>(FHote));
  const IPtr<IExtension> viaHote = Supports<IExtension>(FHote->CommeIInterface());
  ASSERT_TRUE(viaHote);
  EXPECT_EQ(Supports<IHote>(viaHote).get(), static_cast<IHote*>(FHote)) << "the extension answers as the host";

  // While attached, a reference taken through IExtension is counted on the host: the copy adds one
  // to FHote's count and clearing it takes one off.
  const int32_t avant = FHote->RefCount();
  IPtr<IExtension> copie = viaHote;
  EXPECT_EQ(FHote->RefCount(), avant + 1);
  copie = nullptr;
  EXPECT_EQ(FHote->RefCount(), avant);
}

TEST_F(ObjetInterfacableExtensible, LaDestructionDeLHoteLibereLesExtensionsQuePersonneNeTient) {
  ASSERT_TRUE(FHote->AjouterExtension(IExtension::IID, Creer<TExtension>(&FDetruite)));
  delete std::exchange(FHote, nullptr);
  EXPECT_TRUE(FDetruite);
}

TEST_F(ObjetInterfacableExtensible, UneExtensionEncoreTenueSurvitALHote) {
  TEnregistreurFautes fautes;
  TExtension* extension = Creer<TExtension>(&FDetruite);
  ASSERT_TRUE(FHote->AjouterExtension(IExtension::IID, extension));
  IPtr<IExtension> gardee = Supports<IExtension>(FHote->CommeIInterface());
  // Detaching hands the extension's references back from the host, so the host is not referenced any more.
  delete std::exchange(FHote, nullptr);
  EXPECT_TRUE(fautes.Messages().isEmpty()) << fautes.Messages().join(u'\n').toStdString();
  EXPECT_FALSE(FDetruite);
  // Only gardee still holds the extension, which counts for itself again, so clearing gardee
  // destroys it.
  EXPECT_EQ(extension->RefCount(), 1);
  EXPECT_FALSE(extension->GetConteneur());
  gardee = nullptr;
  EXPECT_TRUE(FDetruite);
}

}  // namespace
