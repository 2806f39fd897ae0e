/*
 * Checks how a progress indicator turns the calls made on it into calls on an asynchronous
 * factory, and which of them it holds back or drops. The fixture's tests drive it through a
 * factory that records each command it receives, and compare that record with the expected
 * sequence. Time comes from a counter that the tests move forward by hand, so the 250 ms spacing
 * between sent values is exact and nobody waits. The last test uses a factory without the local
 * interface, where interruption and screen position are not available.
 */
#include "Communication/FabriqueProgression.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records every call of the indicators; with the local interface, answers the interruption asked by the test.
class TFabriqueEnregistreuse : public TObjetInterfacable, public IFabriqueProgressionAsyncLocale {
  ORQ_INTERFACES(TFabriqueEnregistreuse, TObjetInterfacable, IFabriqueProgressionAsyncLocale)
 public:
  // The object is freed at its last release. The fixture keeps its own reference, so the record
  // can still be read after the indicator is gone.
  TFabriqueEnregistreuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Entries are in the order of the calls, so tests can compare whole sequences; the Instancier
  // entry comes first, which is why many of them start at mid(1).
  QStringList Appels;
  bool Interrompre = false;
  TQzPatienceOptions OptionsInstanciees;

  void Instancier(const TGUID&, TQzPatienceOptions o, const QString& c) override {
    OptionsInstanciees = o;
    Appels << QStringLiteral("Instancier ") + c;
  }
  void Liberer(const TGUID&) override { Appels << QStringLiteral("Liberer"); }
  void Afficher(const TGUID&) override { Appels << QStringLiteral("Afficher"); }
  void Masquer(const TGUID&) override { Appels << QStringLiteral("Masquer"); }
  void SetChangeTitre(const TGUID&, const QString& t) override { Appels << QStringLiteral("Titre ") + t; }
  void SetTexteInfo(const TGUID&, const QString& t) override { Appels << QStringLiteral("Info ") + t; }
  void SetValeur(const TGUID&, int32_t v) override { Appels << QStringLiteral("Valeur %1").arg(v); }
  void SetValeurMin(const TGUID&, int32_t v) override { Appels << QStringLiteral("Min %1").arg(v); }
  void SetValeurMax(const TGUID&, int32_t v) override { Appels << QStringLiteral("Max %1").arg(v); }
  void SetOptions(const TGUID&, TQzPatienceOptions) override { Appels << QStringLiteral("Options"); }
  // The two queries, this one and GetScreenRect, leave no entry: asking them does not disturb the
  // sequences compared by the tests.
  bool Interruption(const TGUID&) override { return Interrompre; }
  void NettoyerInterruption(const TGUID&) override { Appels << QStringLiteral("Nettoyer"); }
  QRect GetScreenRect(const TGUID&) override { return QRect(1, 2, 3, 4); }
};

// The same factory without the local interface (a factory in another process).
class TFabriqueDistante : public TObjetInterfacable, public IFabriqueProgressionAsync {
  ORQ_INTERFACES(TFabriqueDistante, TObjetInterfacable, IFabriqueProgressionAsync)
 public:
  TFabriqueDistante() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Only the options are kept, since what the indicator asks of a factory in another process is
  // all that its test looks at.
  TQzPatienceOptions OptionsInstanciees;
  void Instancier(const TGUID&, TQzPatienceOptions o, const QString&) override { OptionsInstanciees = o; }
  void Liberer(const TGUID&) override {}
  void Afficher(const TGUID&) override {}
  void Masquer(const TGUID&) override {}
  void SetChangeTitre(const TGUID&, const QString&) override {}
  void SetTexteInfo(const TGUID&, const QString&) override {}
  void SetValeur(const TGUID&, int32_t) override {}
  void SetValeurMin(const TGUID&, int32_t) override {}
  void SetValeurMax(const TGUID&, int32_t) override {}
  void SetOptions(const TGUID&, TQzPatienceOptions) override {}
};

class Progression : public ::testing::Test {
 protected:
  IPtr<IProgression> Nouvelle(TQzPatienceOptions options = {}) {
    // The clock is a function reading FMaintenant through the fixture, so a test that adds to the
    // counter changes the time the indicator sees at its next call.
    IPtr<IFabriqueProgression> f =
        CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(FFabrique), [this] { return FMaintenant; });
    return f->NouvelleProgression(options, QStringLiteral("Export"));
  }
  IPtr<TFabriqueEnregistreuse> FFabrique = CreerInterface<TFabriqueEnregistreuse>();
  int64_t FMaintenant = 1000;
};

TEST_F(Progression, UneValeurAuDelaDuMaximumEstBorneeEtEnvoyeeAussitot) {
  IPtr<IProgression> p = Nouvelle();
  p->SetValeur(10);
  FMaintenant += 10;
  // 150 is brought back to the maximum of 100. It comes only 10 ms after the previous value, yet
  // it is sent at once: reaching the maximum does not wait for the interval.
  p->SetValeur(150);
  EXPECT_EQ(p->GetValeur(), 100);
  EXPECT_EQ(FFabrique->Appels, (QStringList{QStringLiteral("Instancier Export"), QStringLiteral("Valeur 10"),
                                            QStringLiteral("Valeur 100")}));
}

TEST_F(Progression, DeuxValeursEn250MsNEnEnvoientQuUne) {
  IPtr<IProgression> p = Nouvelle();
  p->SetValeur(10);
  // One millisecond short of the interval: 20 is held by the indicator, which already returns it,
  // but the factory does not receive it. At 250 ms, 30 takes its place and 20 is never sent.
  FMaintenant += 249;
  p->SetValeur(20);
  EXPECT_EQ(p->GetValeur(), 20);
  EXPECT_EQ(FFabrique->Appels.count(QStringLiteral("Valeur 20")), 0);
  FMaintenant += 1;
  p->SetValeur(30);
  EXPECT_EQ(FFabrique->Appels.mid(1), (QStringList{QStringLiteral("Valeur 10"), QStringLiteral("Valeur 30")}));
  p->SetValeur(30);  // the value already sent: nothing
  EXPECT_EQ(FFabrique->Appels.size(), 3);
}

TEST_F(Progression, UneValeurRetenueEstEnvoyeeASonHeureOuAvantDeMasquer) {
  IPtr<IProgression> p = Nouvelle();
  // EnvoyerValeurRetenue is reached through the concrete class; calling it by hand replaces
  // waiting for the held value's time to come.
  auto* indicateur = dynamic_cast<TProgressionFabriqueAsync*>(p.get());
  ASSERT_TRUE(indicateur);
  p->Afficher();
  p->SetValeur(10);
  FMaintenant += 100;
  p->SetValeur(20);
  indicateur->EnvoyerValeurRetenue();
  EXPECT_EQ(FFabrique->Appels.count(QStringLiteral("Valeur 20")), 0);
  // 100 + 150 ms makes the full interval, so the first call sends 20. The second finds nothing
  // held and sends nothing.
  FMaintenant += 150;
  indicateur->EnvoyerValeurRetenue();
  indicateur->EnvoyerValeurRetenue();
  EXPECT_EQ(FFabrique->Appels.count(QStringLiteral("Valeur 20")), 1);
  FMaintenant += 10;
  p->SetValeur(30);
  // 30 was set 10 ms after the last sending and is still held. Hiding has to send it first, or the
  // indicator would disappear without having shown its last value.
  p->Masquer();
  EXPECT_EQ(FFabrique->Appels.mid(FFabrique->Appels.size() - 2),
            (QStringList{QStringLiteral("Valeur 30"), QStringLiteral("Masquer")}));
}

TEST_F(Progression, BornesEtAvancer) {
  IPtr<IProgression> p = Nouvelle(TQzPatienceOptions{QzPODecroissant});
  p->SetValeur(80);
  // Lowering the maximum below the current value pulls the value down with it, from 80 to 50.
  // Setting the same maximum again sends nothing more, as the count of "Max 50" checks.
  p->SetValeurMax(50);
  EXPECT_EQ(p->GetValeur(), 50);
  EXPECT_EQ(p->GetValeurMax(), 50);
  p->SetValeurMax(50);
  p->SetValeur(20);
  FMaintenant += 1000;
  // With QzPODecroissant, advancing goes down: 20 becomes 15. Raising the minimum to 18 then lifts
  // the value to 18.
  p->Avancer(5);
  EXPECT_EQ(p->GetValeur(), 15);
  p->SetValeurMin(18);
  EXPECT_EQ(p->GetValeur(), 18);
  EXPECT_EQ(FFabrique->Appels.count(QStringLiteral("Max 50")), 1);
  EXPECT_EQ(FFabrique->Appels.count(QStringLiteral("Min 18")), 1);
}

TEST_F(Progression, SansBornesAvecInfinie) {
  IPtr<IProgression> p = Nouvelle(TQzPatienceOptions{QzPOInfinie});
  EXPECT_EQ(p->GetValeurMax(), 2147483647);
  EXPECT_EQ(p->GetValeurMin(), 0);
  // With QzPOInfinie the bounds given here are ignored: they are not sent to the factory, and 1000
  // passes although it is above 7.
  p->SetValeurMin(5);
  p->SetValeurMax(7);
  p->SetValeur(1000);
  EXPECT_EQ(p->GetValeur(), 1000);
  EXPECT_EQ(FFabrique->Appels.mid(1), QStringList{QStringLiteral("Valeur 1000")});
}

TEST_F(Progression, AffichageInterruptionEtLiberation) {
  IPtr<IProgression> p = Nouvelle(TQzPatienceOptions{QzPOAvecInterruption});
  EXPECT_TRUE(FFabrique->OptionsInstanciees.Contient(QzPOAvecInterruption));
  // The factory answers yes from here on, but the indicator reports an interruption only while it
  // is shown.
  FFabrique->Interrompre = true;
  EXPECT_FALSE(p->EstInterrompu());  // not shown
  p->Afficher();
  // Showing twice, like hiding twice below, reaches the factory only once.
  p->Afficher();
  EXPECT_TRUE(p->EstAffiche());
  EXPECT_TRUE(p->EstInterrompu());
  p->NettoyerInterruption();
  p->SetTitre(QStringLiteral("T"));
  p->SetTexteInfo(QStringLiteral("I"));
  EXPECT_EQ(p->GetScreenRect(), QRect(1, 2, 3, 4));
  p->Masquer();
  p->Masquer();
  // Dropping the last reference to the indicator is what makes it call Liberer on the factory.
  p = nullptr;
  EXPECT_EQ(FFabrique->Appels.mid(1), (QStringList{QStringLiteral("Afficher"), QStringLiteral("Nettoyer"), QStringLiteral("Titre T"),
                                                   QStringLiteral("Info I"), QStringLiteral("Masquer"), QStringLiteral("Liberer")}));
}

// Without the local interface, the interruption option is removed both at creation and in
// SetOptions, while the other options pass through. The indicator then never reports an
// interruption, even when shown, and its screen rectangle is empty.
TEST(ProgressionDistante, SansInterfaceLocaleJamaisInterrompuEtSansOptionDInterruption) {
  IPtr<TFabriqueDistante> f = CreerInterface<TFabriqueDistante>();
  IPtr<IProgression> p = CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(f))
                             ->NouvelleProgression(TQzPatienceOptions{QzPOAvecInterruption, QzPOChiffreProgression}, QString());
  EXPECT_FALSE(f->OptionsInstanciees.Contient(QzPOAvecInterruption));
  EXPECT_TRUE(f->OptionsInstanciees.Contient(QzPOChiffreProgression));
  p->Afficher();
  EXPECT_FALSE(p->EstInterrompu());
  EXPECT_EQ(p->GetScreenRect(), QRect());
  p->SetOptions(TQzPatienceOptions{QzPOAvecInterruption, QzPOChiffreProgression});
  EXPECT_FALSE(p->GetOptions().Contient(QzPOAvecInterruption));
}

}  // namespace
