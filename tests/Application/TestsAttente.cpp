/*
 * Checks the waiting services, in their blocking, console and Qt forms. A wait is given a
 * condition and a period in milliseconds: it calls the condition, sleeps until the period is over
 * or a wake-up comes, and starts again until the condition answers true. The first tests replace
 * the clock by a fake one that records the sleeps, so the list of sleeps shows which period was in
 * force. The later ones use real threads, timers and events to show what can end a wait or run
 * during it. Idle services and the stop request outlive a test, so the fixtures reset them.
 */
#include "Application/Attente.h"
#include "Application/ServicesApplication.h"
#include "support/HorlogeFactice.h"
#include "OutilsTestsApplication.h"
#include "Plateforme/ClasseThread.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

using Sommeils = QList<uint32_t>;

class AttenteSurHorlogeFactice : public ::testing::Test {
 protected:
  THorlogeFactice FHorloge;
  IPtr<TAttenteBloquante> FAttente = CreerInterface<TAttenteBloquante>();
};

TEST_F(AttenteSurHorlogeFactice, UnDelaiNulNeTouchePasAuServiceDAttente) {
  AttendreDelai(IPtr<IAttente>(FAttente), 0, 0);
  EXPECT_TRUE(FHorloge.Sommeils().isEmpty());
}

TEST_F(AttenteSurHorlogeFactice, UnDelaiEstVerifieAChaquePeriode) {
  AttendreDelai(IPtr<IAttente>(FAttente), 2500, 1000);
  // The last sleep is not shortened: the checks after 1000 and 2000 ms find the 2500 ms still
  // running, and the one at 3000 ends the wait.
  EXPECT_EQ(FHorloge.Sommeils(), (Sommeils{1000, 1000, 1000}));
  // Without a period the delay itself is the period.
  AttendreDelai(IPtr<IAttente>(FAttente), 2500, 0);
  // mid(3) skips the sleeps of the first call. There are two sleeps because a delay must be
  // exceeded: at exactly 2500 ms it still runs, and the next check comes at 5000.
  EXPECT_EQ(FHorloge.Sommeils().mid(3), (Sommeils{2500, 2500}));
}

TEST_F(AttenteSurHorlogeFactice, UneConditionDeDelaiArreteeResteTerminee) {
  const auto condition = CreerInterface<TConditionAttenteDelai>(2000);
  EXPECT_FALSE(condition->AttenteTerminee(false, false));
  EXPECT_TRUE(condition->AttenteTerminee(true, false));
  // No stop is passed this time and the clock has not moved: the answer comes from the previous
  // call, which the condition remembers.
  EXPECT_TRUE(condition->AttenteTerminee(false, false));
  // Latched once reached, even if the clock were read again.
  const auto echue = CreerInterface<TConditionAttenteDelai>(10);
  FHorloge.Avancer(11);
  EXPECT_TRUE(echue->AttenteTerminee(false, false));
}

TEST_F(AttenteSurHorlogeFactice, LesAttentesImbriqueesGardentLaPlusPetitePeriodeLeTempsDeLAttenteInterieure) {
  int verificationsExterieures = 0;
  int64_t periodeDansInterieure = 0;
  int64_t periodeApresInterieure = 0;
  bool enCoursDansInterieure = false;
  const auto interieure = ConditionApres(3);
  // Of the outer condition's four checks, the second starts the inner wait. The sleeps are then
  // 5000 after check 1, two of 1000 inside the inner wait, which ends at its third check, and 5000
  // after checks 2 and 3; check 4 ends it all.
  const auto exterieure = Condition([&](bool, bool avantSommeil) {
    if (avantSommeil) return false;
    ++verificationsExterieures;
    if (verificationsExterieures == 2) {
      FAttente->Attendre(Condition([&](bool a, bool s) {
                           periodeDansInterieure = FAttente->DelaiMaxAvantVerif();
                           enCoursDansInterieure = FAttente->AttenteEnCours();
                           return interieure->AttenteTerminee(a, s);
                         }),
                         1000);
      periodeApresInterieure = FAttente->DelaiMaxAvantVerif();
    }
    return verificationsExterieures == 4;
  });
  FAttente->Attendre(exterieure, 5000);
  EXPECT_EQ(FHorloge.Sommeils(), (Sommeils{5000, 1000, 1000, 5000, 5000}));
  EXPECT_EQ(periodeDansInterieure, 1000);
  EXPECT_TRUE(enCoursDansInterieure);
  EXPECT_EQ(periodeApresInterieure, 5000);
  EXPECT_EQ(FAttente->DelaiMaxAvantVerif(), 0);
  EXPECT_FALSE(FAttente->AttenteEnCours());
}

TEST_F(AttenteSurHorlogeFactice, UneAttenteInterieurePlusLongueNeRallongePasLaPeriode) {
  // The first call runs an inner wait asking for 9000, whose one sleep lasts 2000 because the
  // outer period still holds. The outer wait then sleeps its own 2000, and the second call ends
  // it.
  FAttente->Attendre(Condition([&, n = 0](bool, bool) mutable {
                       if (++n == 1) FAttente->Attendre(ConditionApres(2), 9000);
                       return n >= 2;
                     }),
                     2000);
  EXPECT_EQ(FHorloge.Sommeils(), (Sommeils{2000, 2000}));
}

TEST_F(AttenteSurHorlogeFactice, LeReveilSurInactiviteLongueVerifieToutesLesMinutes) {
  FAttente->ActiverReveilInactiviteLongue();
  // A period of 0 asks for no regular check, so the minute seen in the sleeps comes from the
  // long-inactivity wake-up alone.
  FAttente->Attendre(ConditionApres(3), 0);
  EXPECT_EQ(FHorloge.Sommeils(), (Sommeils{60000, 60000}));
  // A shorter period holds; a longer one is cut to a minute.
  FAttente->Attendre(ConditionApres(2), 1500);
  FAttente->Attendre(ConditionApres(2), 90000);
  EXPECT_EQ(FHorloge.Sommeils().mid(2), (Sommeils{1500, 60000}));
  FAttente->DesactiverReveilInactiviteLongue();
  FAttente->Attendre(ConditionApres(2), 90000);
  EXPECT_EQ(FHorloge.Sommeils().last(), 90000u);
}

TEST_F(AttenteSurHorlogeFactice, UneConditionQuiLeveSortDeLAttenteEnRestaurantLesCompteurs) {
  const auto leve = Condition([](bool, bool) -> bool { throw Exception(QStringLiteral("condition en échec")); });
  // The condition throws at its first call. The wait must undo its nesting and its period of 3000
  // while the exception passes, as the two checks below show.
  EXPECT_THROW(FAttente->Attendre(leve, 3000), Exception);
  EXPECT_FALSE(FAttente->AttenteEnCours());
  EXPECT_EQ(FAttente->DelaiMaxAvantVerif(), 0);
}

TEST(Attente, LExceptionDArretEstSilencieuse) {
  const EAbort e = ExceptionArretApplication();
  EXPECT_EQ(e.Message(), "Arrêt de l'application en cours...");
}

TEST(Attente, UnAutreThreadReveilleUneAttenteBloquante) {
  const auto attente = CreerInterface<TAttenteBloquante>();
  std::atomic<bool> fait{false};
  std::thread travailleur([&] {
    fait = true;
    // The flag is set before the wake-up, so the check that follows the wake-up sees it. If the
    // thread is done before the wait begins, the first check ends it.
    attente->Reveiller(nullptr);
  });
  // No period: only the wake-up ends the sleep.
  attente->Attendre(Condition([&](bool, bool) { return fait.load(); }), 0);
  travailleur.join();
  EXPECT_TRUE(fait);
}

class AttenteConsole : public ::testing::Test {
 protected:
  void TearDown() override { TServicesApplication::Finaliser(); }
};

TEST_F(AttenteConsole, UnAppelMisEnFileParUnThreadReveilleLeThreadPrincipal) {
  const auto attente = CreerInterface<TAttenteApplicationConsole>();
  const std::thread::id principal = std::this_thread::get_id();
  // Plain bools are enough: the queued call that writes them runs on the main thread, which also
  // reads them.
  bool executeSurLePrincipal = false;
  bool fait = false;
  std::thread travailleur([&] {
    TThread::Queue([&] {
      executeSurLePrincipal = std::this_thread::get_id() == principal;
      fait = true;
    });
  });
  attente->Attendre(Condition([&](bool, bool) { return fait; }), 0);
  travailleur.join();
  EXPECT_TRUE(executeSurLePrincipal);
}

class TServiceCompteur : public TServiceTalmeoNonReentrant {
 public:
  int Executions = 0;
  int EtapesAvantFin = 0;
  // Answers true once the work is done. With EtapesAvantFin at 3, runs 1 and 2 answer false and
  // ask for another turn, and run 3 ends it.
  bool Executer() override {
    ++Executions;
    return Executions >= EtapesAvantFin;
  }
};

TEST_F(AttenteConsole, LesServicesInactifsTournentAvantDeDormir) {
  const auto service = CreerInterface<TServiceCompteur>();
  service->EtapesAvantFin = 3;
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiIndifferent, true);
  {
    const auto attente = CreerInterface<TAttenteApplicationConsole>();
    // The condition ends once the idle work is done: the last check before sleeping.
    attente->Attendre(Condition([&](bool, bool avantSommeil) { return avantSommeil; }), 0);
    EXPECT_EQ(service->Executions, 3);
  }
  // Its end stops the idle trigger.
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
  EXPECT_FALSE(service->GetActif());
}

class AttenteQt : public ::testing::Test {
 protected:
  void TearDown() override {
    TServicesApplication::Finaliser();
    // The stop request is global too: left set, it would be passed to the conditions of the next
    // test.
    DemanderArretApplication(false);
  }
  IPtr<TAttenteApplicationQt> FAttente = CreerInterface<TAttenteApplicationQt>();
};

TEST_F(AttenteQt, LaMinuterieSuitLaPlusPetitePeriodeDesAttentesImbriquees) {
  int intervalleInterieur = -1;
  int intervalleApres = -1;
  FAttente->Attendre(Condition([&](bool, bool avantSommeil) {
                       if (avantSommeil) return false;
                       FAttente->Attendre(Condition([&](bool, bool) {
                                            intervalleInterieur = FAttente->IntervalleMinuterie();
                                            return true;
                                          }),
                                          1000);
                       intervalleApres = FAttente->IntervalleMinuterie();
                       return true;
                     }),
                     5000);
  // The timer takes the smaller period, 1000, while the inner wait runs, goes back to 5000 after
  // it, and is at 0, that is off, once no wait is left.
  EXPECT_EQ(intervalleInterieur, 1000);
  EXPECT_EQ(intervalleApres, 5000);
  EXPECT_EQ(FAttente->IntervalleMinuterie(), 0);
}

TEST_F(AttenteQt, LaMinuterieDInactiviteLongue) {
  FAttente->ActiverReveilInactiviteLongue();
  // The timer runs with no wait in progress: the activation alone starts it, and a wait of 90000
  // then leaves it at the smaller 60000.
  EXPECT_EQ(FAttente->IntervalleMinuterie(), 60000);
  int intervalle = -1;
  FAttente->Attendre(Condition([&](bool, bool) {
                       intervalle = FAttente->IntervalleMinuterie();
                       return true;
                     }),
                     90000);
  EXPECT_EQ(intervalle, 60000);
  FAttente->DesactiverReveilInactiviteLongue();
  EXPECT_EQ(FAttente->IntervalleMinuterie(), 0);
  // Stopping the application stops the timer.
  DemanderArretApplication(true);
  FAttente->ActiverReveilInactiviteLongue();
  EXPECT_EQ(FAttente->IntervalleMinuterie(), 0);
  FAttente->DesactiverReveilInactiviteLongue();
}

TEST_F(AttenteQt, LesEvenementsQtSontTraitesPendantLAttente) {
  bool fait = false;
  // Posted, not run: the callback needs the event loop, which here turns only inside Attendre.
  QTimer::singleShot(0, [&] { fait = true; });
  FAttente->Attendre(Condition([&](bool, bool) { return fait; }), 0);
  EXPECT_TRUE(fait);
}

TEST_F(AttenteQt, UnThreadQuiReveilleTermineLAttente) {
  std::atomic<bool> fait{false};
  std::thread travailleur([&] {
    fait = true;
    FAttente->Reveiller(nullptr);
  });
  FAttente->Attendre(Condition([&](bool, bool) { return fait.load(); }), 0);
  travailleur.join();
  EXPECT_TRUE(fait);
}

TEST_F(AttenteQt, LesAppelsMisEnFileEtLesServicesInactifsTournentPendantLAttente) {
  const auto service = CreerInterface<TServiceCompteur>();
  service->EtapesAvantFin = 2;
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiIndifferent, true);
  bool appele = false;
  std::thread travailleur([&] { TThread::Queue([&] { appele = true; }); });
  FAttente->Attendre(Condition([&](bool, bool) { return appele && service->Executions >= 2; }), 0);
  travailleur.join();
  EXPECT_TRUE(appele);
}

TEST_F(AttenteQt, LArretDemandeParUnThreadReveilleLAttenteSansPeriode) {
  std::thread travailleur([] { DemanderArretApplication(true); });
  // Only the stop ends it: a delay condition of a day.
  FAttente->Attendre(CreerInterface<TConditionAttenteDelai>(86400000), 0);
  travailleur.join();
  EXPECT_TRUE(ArretApplicationDemande());
}

TEST_F(AttenteQt, LArretDeLApplicationEstDonneALaCondition) {
  DemanderArretApplication(true);
  bool arretVu = false;
  // An assignment, not a comparison: the stop flag is noted and, being the answer too, ends the
  // wait.
  FAttente->Attendre(Condition([&](bool arret, bool) { return arretVu = arret; }), 0);
  EXPECT_TRUE(arretVu);
}

}  // namespace
