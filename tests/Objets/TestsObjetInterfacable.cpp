/*
 * Checks how reference-counted objects answer for their interfaces, when they are freed, and how a
 * container takes over their references. Two modes run through the tests: one frees the object at
 * its last release, the other waits for its owner to call Liberer. Witness objects report their
 * destruction through a flag, and a recorder collects the faults signalled by wrong destructions.
 * The later tests enter the delicate moments: a destructor at work, a failure just after
 * construction, and a copy.
 */
#include "Objets/ObjetInterfacable.h"
#include "support/Fautes.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

struct ITemoin : IInterface {
  ORQ_INTERFACE(ITemoin, IInterface, "{6A1D4C0E-2B3F-4A5D-8E9F-0A1B2C3D4E5F}")
  virtual int Valeur() = 0;
};

struct ITemoinEtendu : ITemoin {
  ORQ_INTERFACE(ITemoinEtendu, ITemoin, "{7B2E5D1F-3C40-4B6E-9FA0-1B2C3D4E5F60}")
};

struct IAutre : IInterface {
  ORQ_INTERFACE(IAutre, IInterface, "{8C3F6E20-4D51-4C7F-A0B1-2C3D4E5F6071}")
};

// Counts its destructions in a flag that outlives it.
class TTemoin : public TObjetInterfacable, public ITemoinEtendu {
  // Only ITemoinEtendu is listed, so a successful request for ITemoin shows that parent interfaces
  // are found too.
  ORQ_INTERFACES(TTemoin, TObjetInterfacable, ITemoinEtendu)

 public:
  TTemoin(TLiberation liberation, bool* detruit = nullptr) : TObjetInterfacable(liberation), FDetruit(detruit) {}
  // A constructor that hands the object out as an interface must not free it.
  TTemoin(bool* detruit, int) : TObjetInterfacable(TLiberation::AuDernierRelease), FDetruit(detruit) {
    // The count goes from 0 to 1 and back to 0 while the object is still being built, although its
    // mode frees it at the last release.
    IPtr<ITemoin> passage(this);
  }
  int Valeur() override { return 7; }

 public:
  ~TTemoin() override {
    if (FDetruit) *FDetruit = true;
  }

 private:
  bool* FDetruit;
};

// Does not implement ITemoin, so a test can tell whether the object or its container answered. Its
// mode keeps it alive at a count of 0, so RefCount can still be read then.
class TConteneur : public TObjetInterfacable, public IAutre {
  ORQ_INTERFACES(TConteneur, TObjetInterfacable, IAutre)
 public:
  TConteneur() : TObjetInterfacable(TLiberation::ParProprietaire) {}
};

TEST(ObjetInterfacable, QueryInterfaceEchoueSansToucherLaSortie) {
  IPtr<ITemoin> temoin(CreerInterface<TTemoin>(TLiberation::AuDernierRelease));
  // A marker that is never dereferenced: if a failed request wrote to the output, even null, the
  // comparison below would show it.
  void* sortie = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(temoin->QueryInterface(IAutre::IID, &sortie), E_NOINTERFACE);
  EXPECT_EQ(E_NOINTERFACE, static_cast<int32_t>(0x80004002u));
  EXPECT_EQ(sortie, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(temoin->QueryInterface(ITemoin::IID, &sortie), S_OK);
  // A successful request hands over a counted reference in a bare pointer, so it has to be
  // released by hand.
  static_cast<ITemoin*>(sortie)->_Release();
}

TEST(ObjetInterfacable, TrouveLesInterfacesParentesEtGardeUneIdentite) {
  IPtr<ITemoin> temoin(CreerInterface<TTemoin>(TLiberation::AuDernierRelease));
  EXPECT_TRUE(Supports<ITemoinEtendu>(temoin));
  EXPECT_TRUE(Supports<IAvecConteneur>(temoin));
  // Whatever interface one starts from, asking for IInterface gives the same pointer, which is how
  // two references are known to be the same object.
  EXPECT_EQ(Supports<IInterface>(temoin), Supports<IInterface>(Supports<IAvecConteneur>(temoin)));
}

TEST(ObjetInterfacable, VitSelonSesReferencesOuSonProprietaire) {
  bool detruit = false;
  {
    IPtr<ITemoin> ref(CreerInterface<TTemoin>(TLiberation::AuDernierRelease, &detruit));
  }
  EXPECT_TRUE(detruit);

  detruit = false;
  TTemoin* possede = Creer<TTemoin>(TLiberation::ParProprietaire, &detruit);
  {
    // The count falls back to 0 at the end of this block, but an object left to its owner survives
    // that.
    IPtr<ITemoin> ref(possede);
  }
  EXPECT_FALSE(detruit);
  possede->Liberer();  // nobody references it: freed at once
  EXPECT_TRUE(detruit);

  detruit = false;
  // The int argument only selects the constructor that takes and drops a reference to itself.
  Creer<TTemoin>(&detruit, 0)->Liberer();
  EXPECT_TRUE(detruit) << "a reference taken and dropped by the constructor must not free it early";
}

TEST(ObjetInterfacable, LibererAvecDesReferencesArmeLaLiberationAuDernierRelease) {
  bool detruit = false;
  TTemoin* objet = Creer<TTemoin>(TLiberation::ParProprietaire, &detruit);
  IPtr<ITemoin> ref(objet);
  // One reference remains, so nothing is freed yet, but the next fall to 0 will free the object.
  // From here objet is valid only as long as ref holds it.
  objet->Liberer();
  EXPECT_FALSE(detruit);
  ref = nullptr;
  EXPECT_TRUE(detruit);
}

TEST(ObjetInterfacable, SetConteneurDeplaceExactementLesReferencesComptees) {
  TConteneur* ancien = Creer<TConteneur>();
  TConteneur* nouveau = Creer<TConteneur>();
  TTemoin* objet = Creer<TTemoin>(TLiberation::ParProprietaire);
  IPtr<ITemoin> r1(objet), r2(objet);  // count 2

  // The two references already counted are carried over to the container, which goes from 0 to 2.
  // The second argument says whether requests for interfaces are passed on to the container.
  objet->SetConteneur(ancien->CommeIInterface(), false);
  EXPECT_EQ(ancien->RefCount(), 2);
  // This call and the next balance each other, so the container is back at 2 before the move.
  EXPECT_EQ(r1->_AddRef(), 3) << "with a container, _AddRef answers the container's count";
  EXPECT_EQ(r1->_Release(), 2) << "with a container, _Release answers the container's count";

  // The move takes exactly 2 from the old container and gives 2 to the new one, while the object
  // keeps its own count of 2.
  objet->SetConteneur(nouveau->CommeIInterface(), true);
  EXPECT_EQ(ancien->RefCount(), 0);
  EXPECT_EQ(nouveau->RefCount(), 2);
  EXPECT_EQ(objet->RefCount(), 2);

  // Same container: only the delegate flag changes.
  objet->SetConteneur(nouveau->CommeIInterface(), false);
  EXPECT_EQ(nouveau->RefCount(), 2);
  EXPECT_TRUE(Supports<ITemoin>(r1)) << "without delegation the object answers for itself";
  objet->SetConteneur(nouveau->CommeIInterface(), true);
  EXPECT_FALSE(Supports<ITemoin>(r1)) << "with delegation only the container answers";
  EXPECT_TRUE(Supports<IAutre>(r1));

  // Detaching gives back the container's 2 references. With r1 and r2 then dropped, nothing is
  // referenced any more and each Liberer below frees its object at once.
  objet->SetConteneur(nullptr, false);
  EXPECT_EQ(nouveau->RefCount(), 0);
  r1 = nullptr;
  r2 = nullptr;
  objet->Liberer();
  ancien->Liberer();
  nouveau->Liberer();
}

TEST(ObjetInterfacable, SignaleLaDestructionDUnObjetReferenceEtGardeSaMemoire) {
  TEnregistreurFautes fautes;
  TTemoin* objet = Creer<TTemoin>(TLiberation::ParProprietaire);
  IPtr<ITemoin> ref(objet);
  // Destroyed while ref still counts: the fault goes to the recorder and no exception leaves the
  // delete.
  delete objet;
  ASSERT_EQ(fautes.Messages().size(), 1);
  EXPECT_EQ(fautes.Messages()[0], QStringLiteral("Erreur interne : tentative de destruction d'un objet de classe "
                                                  "TTemoin référencé comme interface."));
  // The memory is kept: the reference left reaches allocated memory (AddressSanitizer checks it), and is
  // dropped without a release, since the object is gone.
  EXPECT_NE(ref.Detacher(), nullptr);
}

// The second destruction, started by the destructor itself, is the fault under test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
TEST(ObjetInterfacable, UneDestructionRelanceeParUnDestructeurEstSignalee) {
  struct TSeDetruit : TObjetInterfacable {
    TSeDetruit() : TObjetInterfacable(TLiberation::ParProprietaire) {}
    // Starts a second destruction from within the first. Exactly one message is expected, so the
    // repeat must be reported and stopped rather than recurse.
    ~TSeDetruit() override { delete this; }
  };
  TEnregistreurFautes fautes;
  Creer<TSeDetruit>()->Liberer();
  ASSERT_EQ(fautes.Messages().size(), 1);
  EXPECT_TRUE(fautes.Messages()[0].startsWith(QStringLiteral("Erreur interne : double destruction d'un objet de classe")));
}
#pragma GCC diagnostic pop

TEST(ObjetInterfacable, UneReferenceDonneeEtRepriseParUnDestructeurNeRelancePasLaDestruction) {
  // Static because a local struct cannot use the automatic variables of the function around it.
  static int destructions = 0;
  struct TPrete : TObjetInterfacable {
    TPrete() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
    ~TPrete() override {
      ++destructions;
      IPtr<IAvecConteneur> passage(this);  // count 0, 1, 0 while the object goes
    }
  };
  TEnregistreurFautes fautes;
  destructions = 0;
  {
    IPtr<TPrete> objet = CreerInterface<TPrete>();
  }
  // Were the return to 0 inside the destructor treated as a last release, the destructor would run
  // again and the count would exceed 1.
  EXPECT_EQ(destructions, 1);
  EXPECT_TRUE(fautes.Messages().isEmpty());
}

TEST(ObjetInterfacable, UneExceptionApresLaConstructionLibereLObjet) {
  static bool detruit = false;
  struct TRefuse : TObjetInterfacable {
    TRefuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
    ~TRefuse() override { detruit = true; }
    void AfterConstruction() override {
      TObjetInterfacable::AfterConstruction();
      // The constructor has already finished here, so the language does not destroy the object by
      // itself: the creating function has to do it before letting the exception go on.
      throw Exception(QStringLiteral("refusé"));
    }
  };
  detruit = false;
  EXPECT_THROW(CreerInterface<TRefuse>(), Exception);
  EXPECT_TRUE(detruit);
}

TEST(ObjetInterfacable, UneCopieNeReprendNiLesReferencesNiLeConteneur) {
  struct TCopiable : TObjetInterfacable {
    TCopiable() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
    TCopiable(const TCopiable&) = default;
    int Valeur = 0;
  };
  TConteneur* conteneur = Creer<TConteneur>();
  const IPtr<TCopiable> original = CreerInterface<TCopiable>();
  original->Valeur = 5;
  original->SetConteneur(conteneur->CommeIInterface(), true);
  // The copy takes over Valeur but starts with its own count and no container. The container
  // therefore stays at 1, the single reference held by original.
  const IPtr<TCopiable> copie = CreerInterface<TCopiable>(*original);
  EXPECT_EQ(copie->Valeur, 5);
  EXPECT_EQ(copie->RefCount(), 1);
  EXPECT_EQ(copie->GetConteneur(), nullptr);
  EXPECT_EQ(conteneur->RefCount(), 1) << "the copy's reference does not go to the original's container";
  // Gives back the container's last reference, so that the Liberer below frees it at once.
  original->SetConteneur(nullptr, false);
  conteneur->Liberer();
}

TEST(ObjetInterfacable, LibererPendantLaDestructionNeFaitRien) {
  struct TSeLibere : TObjetInterfacable {
    TSeLibere() : TObjetInterfacable(TLiberation::ParProprietaire) {}
    // The count is 0 here, which would normally mean freeing at once. During destruction the call
    // must do nothing, or a double destruction would be reported.
    ~TSeLibere() override { Liberer(); }
  };
  TEnregistreurFautes fautes;
  Creer<TSeLibere>()->Liberer();  // nothing references it: destroyed at once
  EXPECT_TRUE(fautes.Messages().isEmpty());
}

TEST(ObjetInterfacable, TranstypagesDIdentite) {
  // An integer carried in a pointer keeps its sign at full pointer width, so -2 comes back as -2.
  EXPECT_EQ(EntierVersObjet(-2), static_cast<intptr_t>(-2));
  EXPECT_EQ(ObjetVersEntier(EntierVersObjet(-2)), -2);
  int valeur = 3;
  EXPECT_EQ(TranstyperPointeur<int>(&valeur), &valeur);
}

}  // namespace
