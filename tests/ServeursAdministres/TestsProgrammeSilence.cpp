// A server that stops answering, as the test server program stopped by SIGSTOP while a call waits. On a clock of
// the silence watch's own, the server shows as not answering past the delay and stays connected; resumed by
// SIGCONT, its answer ends the call and its state comes back by itself, without a new login. Dropped from the wait
// window, its connection ends the call with the loss's text, and the server connects again once resumed.

#include "LoginEssai.h"
#include "Dialogues/Messages/QzMerePatience.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "support/MessageLeve.h"

#include <QApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <signal.h>
#include <thread>

using namespace login_essai;

namespace {

// Once started, each reading moves 5 s on: the watch finds the silence after a few idle turns of the wait.
class THorlogeFilanteEssai final : public IHorloge {
 public:
  int64_t TickCount() override { return Tick += Pas; }
  TDateTime Maintenant() override { return 0; }
  bool Attendre(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t,
                const std::function<bool()>& pret) override {
    return pret();
  }
  int64_t Tick = 1000000;
  int64_t Pas = 0;
};

// Runs SurSilence once, the first time the server is seen not answering.
class TAbonneSilenceProgrammeEssai : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORQ_INTERFACES(TAbonneSilenceProgrammeEssai, TObjetInterfacable, IAbonneGestionServeurAdministre)

 public:
  TAbonneSilenceProgrammeEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* AServeur) override {
    Etats << (AServeur->NeRepondPas() ? QStringLiteral("ne répond pas") : QStringLiteral("répond"));
    if (!AServeur->NeRepondPas() || Vu) return;
    Vu = true;
    ConnecteQuandMuet = AServeur->EstAccessible();
    if (SurSilence) SurSilence();
  }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}
  std::function<void()> SurSilence;
  QStringList Etats;
  bool Vu = false;
  bool ConnecteQuandMuet = false;
};

QString FluxOptions(TConsoleLoginEssai& AConsole) {
  IPtr<IInterface> service;
  if (!AConsole.Serveur->TryGetServiceDeGuid(IServiceASOptionsDynamiquesServeur::IID, service) || !service)
    throw Exception(QStringLiteral("service des options absent"));
  return static_cast<IServiceASOptionsDynamiquesServeur*>(service.get())->GetFluxXML();
}

// Run at each idle turn of the waits, while registered.
class TServiceInactiviteEssai : public TServiceTalmeoNonReentrant {
 public:
  explicit TServiceInactiviteEssai(std::function<void()> AAction) : FAction(std::move(AAction)) {}
  bool Executer() override {
    FAction();
    return true;
  }

 private:
  std::function<void()> FAction;
};

struct TProgrammeSilenceEssai {
  communication_essai::TFinServices Fin;
  QProcess Processus;
  uint16_t Port = LancerProgrammeServeurEssai(Processus, QStringLiteral(ORQ_SERVEUR_ESSAI), QString());
  std::unique_ptr<TConsoleLoginEssai> Console;
  THorlogeFilanteEssai Horloge;
  IPtr<TAbonneSilenceProgrammeEssai> Abonne = CreerInterface<TAbonneSilenceProgrammeEssai>();
  // Whatever happens, a stopped server is resumed after two minutes: no test waits for ever.
  std::mutex Verrou;
  std::condition_variable FinGarde;
  bool Termine = false;
  std::thread Garde;

  bool Demarrer() {
    if (Port == 0) return false;
    Console = std::make_unique<TConsoleLoginEssai>(nullptr, true, false, Port, false,
                                                   std::function<void(serveur_essai::TServeurOrqEssai&)>(), true);
    if (!ConnecterEtDeverrouillerEssai(*Console, QStringLiteral("admin"), QStringLiteral("admin"))) return false;
    Console->Serveur->Surveillance()->SetHorloge(&Horloge);
    Console->Serveur->Abonner(IPtr<IAbonneGestionServeurAdministre>(Abonne.get()));
    const auto pid = static_cast<pid_t>(Processus.processId());
    Garde = std::thread([this, pid] {
      std::unique_lock verrou(Verrou);
      if (!FinGarde.wait_for(verrou, std::chrono::minutes(2), [this] { return Termine; })) ::kill(pid, SIGCONT);
    });
    return true;
  }
  void Arreter() {
    ::kill(static_cast<pid_t>(Processus.processId()), SIGSTOP);
    Horloge.Pas = 5000;
  }
  void Reprendre() {
    Horloge.Pas = 0;
    ::kill(static_cast<pid_t>(Processus.processId()), SIGCONT);
  }
  ~TProgrammeSilenceEssai() {
    if (Garde.joinable()) {
      {
        std::lock_guard verrou(Verrou);
        Termine = true;
      }
      FinGarde.notify_all();
      Garde.join();
    }
    if (Console) {
      Console->Serveur->Desabonner(IPtr<IAbonneGestionServeurAdministre>(Abonne.get()));
      Console->Serveur->Surveillance()->SetHorloge(nullptr);
    }
    ::kill(static_cast<pid_t>(Processus.processId()), SIGCONT);
    Processus.kill();
    Processus.waitForFinished(30000);
    Console.reset();
  }
};

TEST(ProgrammeSilence, UnServeurArreteNeRepondPasPuisRevientSansNouveauLogin) {
  TProgrammeSilenceEssai essai;
  ASSERT_TRUE(essai.Demarrer());
  TConsoleLoginEssai& console = *essai.Console;
  ASSERT_NO_THROW(FluxOptions(console));
  essai.Abonne->SurSilence = [&] { essai.Reprendre(); };
  essai.Arreter();
  // The call waits for the stopped server; its silence is seen, then the server resumes and answers.
  EXPECT_NO_THROW(EXPECT_TRUE(FluxOptions(console).isEmpty()));
  EXPECT_TRUE(essai.Abonne->Vu);
  EXPECT_TRUE(essai.Abonne->ConnecteQuandMuet) << "a silent server is still connected";
  EXPECT_EQ(essai.Abonne->Etats, (QStringList{QStringLiteral("ne répond pas"), QStringLiteral("répond")}));
  EXPECT_FALSE(console.Serveur->NeRepondPas());
  EXPECT_TRUE(console.Serveur->EstConnecte());
  EXPECT_FALSE(console.Serveur->Verrouille());
  EXPECT_EQ(console.Fenetres.Dialogues->Demandes, 1) << "no new login";
}

TEST(ProgrammeSilence, LaFenetreDAttenteAbandonneLaConnexionDUnServeurQuiNeRepondPas) {
  TProgrammeSilenceEssai essai;
  ASSERT_TRUE(essai.Demarrer());
  TConsoleLoginEssai& console = *essai.Console;
  EnregistrerServicesPatience();
  // As the user: once the wait window offers it, the connection is dropped.
  QString proposition;
  bool interruptionVisible = false;
  const auto clic = CreerInterface<TServiceInactiviteEssai>([&] {
    if (!proposition.isEmpty()) return;
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<TQzMerePatience*>(fenetre);
      if (!fiche || !fiche->isVisible() || !fiche->BoutonAbandon() || fiche->BoutonAbandon()->isHidden()) continue;
      proposition = fiche->BoutonAbandon()->text();
      interruptionVisible = !fiche->BoutonInterrompre()->isHidden();
      fiche->BoutonAbandon()->click();
      return;
    }
  });
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(clic.get()), dsiIdle, psiIndifferent, true);
  essai.Arreter();
  EXPECT_EQ(MessageLeve<Exception>([&] { FluxOptions(console); }),
            QStringLiteral("La connexion au serveur a été perdue."));
  TServicesApplication::Enlever(IPtr<IServiceTalmeo>(clic.get()));
  EXPECT_EQ(proposition, QStringLiteral("Abandonner la connexion"));
  EXPECT_TRUE(interruptionVisible) << "beside the interruption";
  essai.Reprendre();
  RetirerServicesPatience();
  // As after a lost server: it connects again, and its user logs in again.
  QElapsedTimer chrono;
  chrono.start();
  communication_essai::AttendreQue(console.Attente,
                                   [&] { return !console.Serveur->EstConnecte() || chrono.elapsed() > 15000; });
  ASSERT_TRUE(console.Connecter()) << console.Serveur->DerniereErreur().toStdString();
  EXPECT_FALSE(console.Serveur->NeRepondPas());
  EXPECT_TRUE(console.Serveur->Verrouille());
  console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("admin"));
  EXPECT_TRUE(console.Serveur->Deverrouiller());
  EXPECT_NO_THROW(FluxOptions(console));
}

}  // namespace
