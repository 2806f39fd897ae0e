/*
 * Checks the calculator that answers which sending strategy applies, first alone, then as the
 * single one held for the whole program. A subclass sets a caller's flag in its destructor, so the
 * tests can see the moment an instance is freed.
 */
#include "ServeursAdministres/Messagerie/StrategieMethodeEnvoiCA.h"

#include <gtest/gtest.h>

namespace {
// Says when it is freed.
class TCalculateurStrategieSuivi : public TCalculateurStrategieApplicativeMethodeEnvoiCAStatique {
 public:
  TCalculateurStrategieSuivi(TypeStrategieMethodeEnvoiCA AStrategie, bool& ALibere)
      : TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(AStrategie), FLibere(ALibere) {}
  ~TCalculateurStrategieSuivi() override { FLibere = true; }

 private:
  // A reference, so the flag must outlive the calculator that will write to it.
  bool& FLibere;
};

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurSuivi(TypeStrategieMethodeEnvoiCA AStrategie,
                                                                     bool& ALibere) {
  return IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>(CreerInterface<TCalculateurStrategieSuivi>(AStrategie, ALibere));
}
}  // namespace

TEST(StrategieMethodeEnvoiCA, LeCalculateurStatiqueRepondCeQuIlARecuASaCreation) {
  for (const TypeStrategieMethodeEnvoiCA strategie : {SME_Applicative, SME_ForcerEnvoiHttp, SME_PermettreChoix})
    EXPECT_EQ(CreerInterface<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(strategie)->GetStrategie(),
              strategie);
}

TEST(StrategieMethodeEnvoiCA, LeCalculateurDuProgrammeEstRemplaceEtLibereALaFinalisation) {
  bool premierLibere = false, secondLibere = false;
  DefinirCalculateurStrategieMethodeEnvoiCA(CalculateurSuivi(SME_PermettreChoix, premierLibere));
  ASSERT_TRUE(CalculateurStrategieMethodeEnvoiCA());
  EXPECT_EQ(CalculateurStrategieMethodeEnvoiCA()->GetStrategie(), SME_PermettreChoix);

  // The program held the only remaining reference to the first calculator, so replacing it frees
  // it at once.
  DefinirCalculateurStrategieMethodeEnvoiCA(CalculateurSuivi(SME_ForcerEnvoiHttp, secondLibere));
  EXPECT_TRUE(premierLibere);
  EXPECT_EQ(CalculateurStrategieMethodeEnvoiCA()->GetStrategie(), SME_ForcerEnvoiHttp);

  // Must run before the two flags go out of scope, since the held calculator writes to one when
  // freed; afterwards the getter gives an empty pointer.
  TCalculateurStrategieMethodeEnvoiCAProgramme::Finaliser();
  EXPECT_TRUE(secondLibere);
  EXPECT_FALSE(CalculateurStrategieMethodeEnvoiCA());
}
