// The end of worker threads seen from the main thread while they end: a long treatment's service polled at idle
// time, as the token refresh polls its request, and the finished flag, the fatal exception and the waking at the end
// read while the thread writes them. ThreadSanitizer runs these tests (scripts/tester-tsan.sh).

#include "Application/Fichiers/SurveillantModificationFichier.h"
#include "Application/ServicesApplication.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

class TThreadCourt : public TQzThread {
 public:
  TThreadCourt(int ANumero, bool AEchouer) : TQzThread(nullptr, false), FNumero(ANumero), FEchouer(AEchouer) {}
  ~TThreadCourt() override { Arreter(); }
  int Resultat = 0;

 protected:
  void Execute() override {
    if (FEchouer) throw Exception(QStringLiteral("échec %1").arg(FNumero));
    Resultat = FNumero * 2;
  }

 private:
  int FNumero;
  bool FEchouer;
};

class TServiceCourt : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  TServiceCourt(int ANumero, bool AEchouer) {
    FThread = CreerUnique<TThreadCourt>(ANumero, AEchouer);
    FThread->Start();
  }
  QString Fin;

 protected:
  void TraiterFinThread() override {
    auto* t = static_cast<TThreadCourt*>(FThread.get());
    const std::unique_ptr<Exception> e = t->PrendreExceptionNonGeree(false);
    Fin = e ? e->Message() : QString::number(t->Resultat);
  }
};

}  // namespace

TEST(Concurrence, UnTraitementLongSeTermineSousLesYeuxDuThreadPrincipal) {
  THorlogeFactice horloge{1000000, 46000.5};
  horloge.AvancerPendantLesAttentes(false);
  std::atomic<int> reveils{0};
  const TCrochetReveil precedent = DefinirCrochetReveil([&reveils] { ++reveils; });
  constexpr int Tours = 300;
  for (int i = 0; i < Tours; ++i) {
    const bool echouer = i % 3 == 0;
    auto service = CreerInterface<TServiceCourt>(i, echouer);
    service->Lancer();
    // Polled as the idle loop polls it, while the thread ends.
    while (service->GetActif()) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::yield();
    }
    ASSERT_EQ(service->Fin, echouer ? QStringLiteral("échec %1").arg(i) : QString::number(2 * i));
  }
  DefinirCrochetReveil(precedent);
  EXPECT_GE(reveils.load(), Tours);
}

TEST(Concurrence, LesEtatsDUnThreadSeLisentPendantQuIlSAcheve) {
  for (int i = 0; i < 300; ++i) {
    TThreadCourt thread(i, i % 2 == 0);
    thread.Start();
    // Every state the thread writes at its end, read while it writes them.
    while (!thread.Finished()) {
      (void)thread.GetExceptionNonGeree();
      (void)thread.ThreadID();
      (void)thread.Terminated();
    }
    EXPECT_EQ(thread.GetExceptionNonGeree() != nullptr, i % 2 == 0);
    EXPECT_TRUE(thread.AttendreFin(1000));
  }
}
