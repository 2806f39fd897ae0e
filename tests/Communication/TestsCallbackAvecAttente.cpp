// The callback of asynchronous operations with its wait: end codes and texts, the progress window from two
// seconds and closed on every way out, on a fake clock and a wait that checks the condition every 100 ms.

#include "Communication/Services/CallbackAvecAttente.h"

#include "support/HorlogeFactice.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the condition, then lets the fake clock run by the check period; a step hook plays the other side.
class TAttenteEssai : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteEssai, TObjetInterfacable, IAttente)

 public:
  TAttenteEssai(THorlogeFactice& horloge, std::function<void(int64_t)> pas)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FHorloge(horloge), FPas(std::move(pas)) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}
  // Time passes only here. With a period of 100 the condition is checked at 0, 100, 200 and so on,
  // and the hook runs after each check that did not end the wait. A signal given by the hook at
  // 1500 is therefore seen by the check at 1600.
  void Attendre(const IPtr<IConditionFinDAttente>& condition, int64_t delaiMaxAvantVerif) override {
    for (int64_t ecoule = 0;; ecoule += delaiMaxAvantVerif) {
      ++Verifications;
      if (condition->AttenteTerminee(ArretApplication, false)) return;
      if (FPas) FPas(ecoule);
      FHorloge.Avancer(delaiMaxAvantVerif);
    }
  }
  bool AttenteEnCours() override { return false; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}

  // Handed to the condition at each check as the sign that the application is stopping; set it
  // before the wait starts.
  bool ArretApplication = false;
  int Verifications = 0;

 private:
  THorlogeFactice& FHorloge;
  std::function<void(int64_t)> FPas;
};

// Records in the journal only the calls the tests care about: showing, hiding and clearing an
// interruption. The order of the entries is part of what is checked.
class TProgressionEssai : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionEssai, TObjetInterfacable, IProgression)

 public:
  TProgressionEssai(THorlogeFactice& horloge, QStringList& journal)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FHorloge(horloge), FJournal(journal) {}
  bool EstInterrompu() override { return Interrompu; }
  void NettoyerInterruption() override {
    Interrompu = false;
    FJournal << u"nettoyée"_s;
  }
  void SetTitre(const QString&) override {}
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return 0; }
  void SetValeur(int32_t) override {}
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return 0; }
  void SetValeurMax(int32_t) override {}
  void Avancer(int32_t) override {}
  TQzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TQzPatienceOptions) override {}
  bool EstAffiche() override { return FAffiche; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {
    FAffiche = true;
    // The fixture's clock starts at 1000000, so subtracting it gives the milliseconds since the
    // start: 1002000 is recorded as 2000.
    FJournal << u"affichée à %1"_s.arg(FHorloge.TickCount() - 1000000);
  }
  void Masquer() override {
    FAffiche = false;
    FJournal << u"masquée"_s;
  }
  bool Interrompu = false;

 private:
  THorlogeFactice& FHorloge;
  QStringList& FJournal;
  bool FAffiche = false;
};

// What a wait leaves behind: the text of the exception it threw, if any, and the callback's end
// code.
struct Issue {
  QString Message;  // empty: no exception
  uint32_t Code;
};

struct CallbackAvecAttente : ::testing::Test {
  THorlogeFactice horloge{1000000};
  QStringList journal;
  IPtr<ICallbackStatutOperationResult> callback = CreerCallbackAvecAttente();
  // Declared after the clock and the journal because it keeps references to both.
  IPtr<TProgressionEssai> progression = CreerInterface<TProgressionEssai>(horloge, journal);

  // Waits with a 5000 ms time-out; pas is called with the time elapsed at each check that did not end the wait.
  Issue Attendre(std::function<void(int64_t)> pas, bool arret = false, bool avecProgression = true) {
    const auto attente = CreerInterface<TAttenteEssai>(horloge, std::move(pas));
    attente->ArretApplication = arret;
    QString message;
    // A wait that does not end in success throws, so the text is caught here and the code is read
    // from the callback afterwards.
    try {
      callback->Attendre(IPtr<IAttente>(attente), avecProgression ? IPtr<IProgression>(progression) : nullptr, 5000);
    } catch (const Exception& e) {
      message = e.Message();
    }
    // Copied out because the wait object is local to this method.
    Verifications = attente->Verifications;
    return {message, callback->CodeErreur()};
  }
  int Verifications = 0;
};

TEST_F(CallbackAvecAttente, SuccesAvantDeuxSecondesSansFenetre) {
  const Issue issue = Attendre([&](int64_t ecoule) {
    // The signal is seen at 1600, before the two seconds after which the window would show.
    if (ecoule == 1500) callback->SignalerSucces();
  });
  EXPECT_EQ(issue.Message, QString());
  EXPECT_TRUE(callback->EstUnSucces());
  EXPECT_FALSE(callback->EstUnEchec());
  EXPECT_EQ(journal, QStringList{u"masquée"_s});  // closed, never shown
}

TEST_F(CallbackAvecAttente, FenetreAffecheeADeuxSecondesEtFermee) {
  const Issue issue = Attendre([&](int64_t ecoule) {
    // The window appears at the check of 2000 and the failure is seen at 2600, so both journal
    // entries are expected. A failure signalled without a code gives code 1.
    if (ecoule == 2500) callback->SignalerEchec(u"refusé par le serveur"_s);
  });
  EXPECT_EQ(issue.Message, u"refusé par le serveur"_s);
  EXPECT_EQ(issue.Code, 1u);
  EXPECT_EQ(journal, QStringList({u"affichée à 2000"_s, u"masquée"_s}));
}

TEST_F(CallbackAvecAttente, CodesDeFin) {
  // The deadline is 5000 ms: still waiting at 5000, over at 5100.
  Issue issue = Attendre(nullptr);
  EXPECT_EQ(issue.Message, u"Délai d'attente dépassé"_s);
  EXPECT_EQ(issue.Code, 5u);
  // The checks run from 0 to 5100 in steps of 100: 5100 / 100 + 1 = 52.
  EXPECT_EQ(Verifications, 52);
  EXPECT_EQ(journal.last(), u"masquée"_s);

  // A callback keeps its outcome, so each way of ending starts with a new one.
  callback = CreerCallbackAvecAttente();
  issue = Attendre(nullptr, true);
  EXPECT_EQ(issue.Message, u"Arrêt de l'application en cours..."_s);
  EXPECT_EQ(issue.Code, 3u);

  callback = CreerCallbackAvecAttente();
  // The two waits above left their entries in the journal, and the comparison below is exact.
  journal.clear();
  // The flag is raised only in the step at 300 and found by the check at 400. It must be cleared
  // before the window closes, so that it does not interrupt a later use of the same window.
  issue = Attendre([&](int64_t ecoule) { progression->Interrompu = ecoule == 300; });
  EXPECT_EQ(issue.Message, u"Interrompu par l'utilisateur"_s);
  EXPECT_EQ(issue.Code, 4u);
  EXPECT_EQ(journal, QStringList({u"nettoyée"_s, u"masquée"_s}));

  callback = CreerCallbackAvecAttente();
  // This wait has no progress window at all, and the code given by the caller comes through
  // unchanged.
  issue = Attendre([&](int64_t) { callback->SignalerCodeEchec(17, u"quota atteint"_s); }, false, false);
  EXPECT_EQ(issue.Message, u"quota atteint"_s);
  EXPECT_EQ(issue.Code, 17u);
}

TEST_F(CallbackAvecAttente, SignalAvantAttendreFinitALaPremiereVerification) {
  callback->SignalerSucces();
  EXPECT_EQ(Attendre(nullptr).Message, QString());
  // The outcome is kept from before the wait, so the first check ends it and no time passes.
  EXPECT_EQ(Verifications, 1);
}

TEST_F(CallbackAvecAttente, FinDeServiceSeulementAvantToutSignal) {
  // The end of the service is signalled through another interface of the same object, so its
  // effect can be read from the callback without any wait.
  const auto service = Supports<ICallbackServiceAsynchrone>(callback);
  ASSERT_TRUE(service);
  service->SignalerFinService(u"service terminé"_s);
  EXPECT_TRUE(callback->EstUnEchec());
  EXPECT_EQ(callback->CodeErreur(), 2u);
  EXPECT_EQ(callback->Erreur(), u"service terminé"_s);

  const auto autre = CreerCallbackAvecAttente();
  autre->SignalerSucces();
  // Once a success is recorded, the end of the service changes neither the code nor the text.
  Supports<ICallbackServiceAsynchrone>(autre)->SignalerFinService(u"ignoré"_s);
  EXPECT_TRUE(autre->EstUnSucces());
  EXPECT_EQ(autre->CodeErreur(), 0u);
  EXPECT_EQ(autre->Erreur(), QString());
}

TEST(CallbackAvecAttenteInterfaces, IdentifiantsEtDescriptionInvocable) {
  EXPECT_EQ(ICallbackStatutOperation::IID, TGUID::Litteral("{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}"));
  EXPECT_EQ(ICallbackStatutOperationResult::IID, TGUID::Litteral("{12E140B1-F832-48E4-B7B7-680E1874052A}"));
  EXPECT_EQ(ICallbackServiceAsynchrone::IID, TGUID::Litteral("{76E94CC4-7B56-4BDF-B658-983786818A35}"));
  const auto description = DescriptionLocale<ICallbackStatutOperation>();
  // Numbers 0 to 2 come before the interface's own methods, so its three methods have numbers 3 to
  // 5.
  EXPECT_EQ(description->GetNombreMethodes(), 6);
  EXPECT_EQ(description->GetMethodes(3)->Nom, u"SignalerSucces"_s);
  EXPECT_EQ(description->GetMethodes(5)->Nom, u"SignalerCodeEchec"_s);
  // A call served from bytes reaches the callback.
  const auto callback = CreerCallbackAvecAttente();
  // The proxy turns the call into a number and bytes, the lambda passes them on, and the servant
  // makes the call on the callback. The lambda holds the servant by reference, so the servant must
  // outlive the proxy's calls.
  TServiteurInvocable serviteur = ServiteurDe<ICallbackStatutOperation>(IPtr<ICallbackStatutOperation>(callback));
  const auto proxy = CreerProxy<ICallbackStatutOperation>(
      [&](const TGUID&, int32_t numero, const QByteArray& requete) { return serviteur.Servir(numero, requete); });
  proxy->SignalerCodeEchec(9, u"disque plein"_s);
  EXPECT_EQ(callback->CodeErreur(), 9u);
  EXPECT_EQ(callback->Erreur(), u"disque plein"_s);
}

}  // namespace
