/*
 * Checks a registry that maps interface GUIDs to shared service references, first as a local
 * TDictionnaireExtensions and then through the static singleton. The services die with their last
 * reference, so a destruction flag shows whether the registry still holds one. The singleton
 * belongs to the thread that first uses it and is freed by the early finalisation, which its test
 * runs before it ends.
 */
#include "Objets/DictionnaireExtensions.h"
#include "Objets/ObjetInterfacable.h"
#include "support/Impression.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

struct IServiceA : IInterface {
  ORQ_INTERFACE(IServiceA, IInterface, "{11111111-2222-4333-8444-555555555555}")
};
struct IServiceB : IInterface {
  ORQ_INTERFACE(IServiceB, IInterface, "{21111111-2222-4333-8444-555555555555}")
};
// TService does not implement this GUID, so it serves both as a key nobody registered and as a key
// whose service cannot answer for it.
constexpr TGUID GuidInconnu = TGUID::Litteral("{31111111-2222-4333-8444-555555555555}");

class TService : public TObjetInterfacable, public IServiceA, public IServiceB {
  ORQ_INTERFACES(TService, TObjetInterfacable, IServiceA, IServiceB)
 public:
  explicit TService(bool* detruit = nullptr) : TObjetInterfacable(TLiberation::AuDernierRelease), FDetruit(detruit) {}
  ~TService() override {
    if (FDetruit) *FDetruit = true;
  }

 private:
  bool* FDetruit;
};

TEST(DictionnaireExtensions, RefuseUnDoublonEtGardeLaPremiereInscription) {
  TDictionnaireExtensions dictionnaire;
  // Two separate objects, so the pointer comparison at the end tells which registration was kept.
  const IPtr<IServiceA> premier(CreerInterface<TService>()), second(CreerInterface<TService>());
  dictionnaire.AjouterExtension(IServiceA::IID, premier);
  try {
    dictionnaire.AjouterExtension(IServiceA::IID, second);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Doublons non autorisés"));
  }
  EXPECT_EQ(dictionnaire.Get<IServiceA>(), premier);
}

TEST(DictionnaireExtensions, IgnoreUneInscriptionVide) {
  TDictionnaireExtensions dictionnaire;
  dictionnaire.AjouterExtension(IServiceA::IID, nullptr);
  EXPECT_FALSE(dictionnaire.Connait(IServiceA::IID));
  EXPECT_TRUE(dictionnaire.EstVide());
}

TEST(DictionnaireExtensions, UnServiceManquantEstUneErreurGraveSaufSiPermis) {
  TDictionnaireExtensions dictionnaire;
  // With true, absence is an accepted answer and gives an empty reference; with false the same
  // lookup raises.
  EXPECT_FALSE(dictionnaire.GetNonType(GuidInconnu, true));
  try {
    dictionnaire.GetNonType(GuidInconnu, false);
    FAIL();
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Extension non recensée {31111111-2222-4333-8444-555555555555}"));
  }
}

TEST(DictionnaireExtensions, NeRendQuUneInterfaceDuGuidDemande) {
  TDictionnaireExtensions dictionnaire;
  // Registration does not check that the service implements the GUID: the key becomes known, and
  // only the lookup finds that the interface is lacking. It then fails as for a missing key.
  dictionnaire.AjouterExtension(GuidInconnu, IPtr<IServiceA>(CreerInterface<TService>()));
  EXPECT_TRUE(dictionnaire.Connait(GuidInconnu));
  IPtr<IInterface> extension;
  EXPECT_FALSE(dictionnaire.TryGetNonType(GuidInconnu, extension));
  EXPECT_THROW(dictionnaire.GetNonType(GuidInconnu, false), EExtensionNonSupportee_GraveNePasIgnorer);
}

TEST(DictionnaireExtensions, SupprimeParIdentiteDeLaReference) {
  TDictionnaireExtensions dictionnaire;
  bool detruit = false;
  TService* service = Creer<TService>(&detruit);
  // The cast picks one IInterface base: TService inherits one through each service interface, so a
  // direct conversion would be ambiguous.
  const IPtr<IInterface> commeA(static_cast<IServiceA*>(service));
  dictionnaire.AjouterExtensions({IServiceA::IID, GuidInconnu}, commeA);
  dictionnaire.AjouterExtension(IServiceB::IID, IPtr<IServiceB>(service));

  // GuidInconnu leads to the reference commeA, and both entries holding that reference go. The
  // IServiceB entry holds another pointer into the same object, so it stays.
  dictionnaire.SupprimerExtension(GuidInconnu);
  EXPECT_FALSE(dictionnaire.Connait(IServiceA::IID)) << "one reference registered twice goes with both GUIDs";
  EXPECT_FALSE(dictionnaire.Connait(GuidInconnu));
  EXPECT_TRUE(dictionnaire.Connait(IServiceB::IID)) << "the same object through another interface stays";

  dictionnaire.SupprimerExtension(GuidInconnu);  // absent: nothing happens
  // This drops the IServiceB reference while detruit still exists: dictionnaire is declared before
  // the flag and so outlives it.
  dictionnaire.Vider();
  EXPECT_FALSE(detruit) << "the test still holds a reference";
}

TEST(DictionnaireExtensions, LiberationDuDictionnaireRelacheLesServices) {
  bool detruit = false;
  {
    TDictionnaireExtensions dictionnaire;
    dictionnaire.AjouterExtension(IServiceA::IID, IPtr<IServiceA>(CreerInterface<TService>(&detruit)));
  }
  EXPECT_TRUE(detruit);
}

TEST(SingletonDictionnaireExtensions, EstLieAuPremierThreadQuiLeDemande) {
  TSingletonDictionnaireExtensions::AjouterExtension(IServiceA::IID, IPtr<IServiceA>(CreerInterface<TService>()));
  EXPECT_TRUE(TSingletonDictionnaireExtensions::Connait(IServiceA::IID));
  EXPECT_TRUE(TSingletonDictionnaireExtensions::Get<IServiceA>());

  // The exception is caught inside the thread, since one leaving its function would end the
  // process. The join comes before the read of message.
  QString message;
  std::thread autre([&] {
    try {
      TSingletonDictionnaireExtensions::Connait(IServiceA::IID);
    } catch (const Exception& e) {
      message = e.Message();
    }
  });
  autre.join();
  EXPECT_EQ(message, QStringLiteral("On ne doit pas accéder aux extensions plusieurs threads."));

  // The early finalisation frees it; a later call makes a new one for the same thread.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(IServiceA::IID));
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

}  // namespace
