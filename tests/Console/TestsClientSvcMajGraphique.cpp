// The console's update-service client when the service asks whether the console may stop: refused at once during
// an in-place edit; otherwise the question with its 20-second countdown, whose Cancel refuses and whose OK or end
// accepts.

#include "AdminServeurOrq/ClientBasNiveauSvcMajGraphique.h"
#include "Application/ImplInformationApplication.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "support/HorlogeFactice.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An in-place editor that stays open.
class TSaisieEssai : public IControleDynamiqueSaisie {
 public:
  bool EstVisible() const override { return true; }
  QWidget* GetHandleSaisie() override { return &FEditeur; }
  bool EstVide() const override { return false; }

 private:
  QWidget FEditeur;
};

// Finds the question by object name among the visible top-level windows. The first match ends the
// search, and one of another class gives null through the dynamic_cast, as if no question were
// shown.
TQzConfirmationNCheckBoxAvecDelai* QuestionAffichee() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->objectName() == QStringLiteral("ConfirmationArretPourMaj") && fenetre->isVisible())
      return dynamic_cast<TQzConfirmationNCheckBoxAvecDelai*>(fenetre);
  return nullptr;
}

// Holds one client per test. The tests call its methods directly, as the service's request would,
// and Repondre plays the user.
struct ClientSvcMajGraphique : ::testing::Test {
  IPtr<IAttente> Attente = CreerInterface<TAttenteApplicationConsole>();
  IPtr<TClientBasNiveauSvcMajGraphique> Client;
  QString TexteQuestion;
  int32_t DelaiQuestion = 0;

  ClientSvcMajGraphique() {
    const auto information = CreerInterface<TInformationApplication>(
        QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 1, 0, 3}, TypePlateforme::win64,
        TypePaysDistribution::FRANCE, sedAucune);
    TReglagesClientSvcMaj reglages;
    reglages.NomTube = QStringLiteral("\\\\.\\pipe\\OrqEssai\\SansServiceMaj");
    Client = CreerInterface<TClientBasNiveauSvcMajGraphique>(IPtr<IInformationApplication>(information.get()),
                                                             Attente,
                                                             nullptr, nullptr, TypeParamClientSvcMaj(),
                                                             nullptr, reglages);
  }
  ~ClientSvcMajGraphique() override {
    // The order matters: the client is stopped, then released, before the wait it was given goes,
    // and the application services are finalised last.
    Client->Arreter();
    Client = nullptr;
    // The wait stops the idle services as it goes: the next test starts them again.
    Attente = nullptr;
    TServicesApplication::Finaliser();
  }
  // Once the question shows, notes it and answers it.
  void Repondre(std::function<void(TQzConfirmationNCheckBoxAvecDelai*)> AReponse) {
    // Must be armed before the call under test, which returns only once the question is answered:
    // the zero timer fires from the event loop that runs meanwhile. AReponse is copied because
    // Repondre has returned by then.
    QTimer::singleShot(0, [this, AReponse] {
      TQzConfirmationNCheckBoxAvecDelai* question = QuestionAffichee();
      if (!question) {
        ADD_FAILURE() << "pas de question";
        return;
      }
      // Text and delay are noted before the answer, which may close the question; the tests read
      // these copies afterwards.
      TexteQuestion = question->GetTexteMessage();
      DelaiQuestion = question->GetDelai();
      AReponse(question);
    });
  }
};

TEST_F(ClientSvcMajGraphique, PendantUneSaisieRefuseSansRienAfficher) {
  TSaisieEssai saisie;
  // Registers the address of a local, so it has to be cleared again before saisie goes out of
  // scope.
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&saisie);
  bool affichee = false;
  QTimer::singleShot(0, [&] { affichee = QuestionAffichee() != nullptr; });
  QString raison;
  const bool possible = Client->SurArretPossiblePourMaj(raison);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  // Runs the probe timer if the call did not. It captures locals by reference, so it must fire
  // before the test ends.
  QCoreApplication::processEvents();
  EXPECT_FALSE(possible);
  EXPECT_EQ(raison, QStringLiteral("Une saisie est en cours."));
  EXPECT_FALSE(affichee);
  EXPECT_FALSE(QuestionAffichee());
}

TEST_F(ClientSvcMajGraphique, AnnulerRefuseLInstallation) {
  Repondre([](TQzConfirmationNCheckBoxAvecDelai* AQuestion) { AQuestion->PresserBouton(TQzBDBouton::QzBCancel); });
  QString raison;
  EXPECT_FALSE(Client->SurArretPossiblePourMaj(raison));
  EXPECT_EQ(raison, QStringLiteral("L'installation a été annulée par l'utilisateur."));
  EXPECT_EQ(TexteQuestion,
            QStringLiteral("Le service de mise à jour demande l'arrêt de l'application pour installer une version plus "
                           "récente. Cliquez sur \"Annuler\" si vous souhaitez annuler cette installation."));
  // In milliseconds: the 20000 here is the "20 s" that the question's label shows.
  EXPECT_EQ(DelaiQuestion, 20000);
}

TEST_F(ClientSvcMajGraphique, OKOuLaFinDuDelaiAcceptent) {
  Repondre([](TQzConfirmationNCheckBoxAvecDelai* AQuestion) { AQuestion->PresserBouton(TQzBDBouton::QzBOK); });
  // Starts non-empty so that the check below proves an acceptance clears the reason.
  QString raison = QStringLiteral("x");
  EXPECT_TRUE(Client->SurArretPossiblePourMaj(raison));
  EXPECT_TRUE(raison.isEmpty());
  Repondre([](TQzConfirmationNCheckBoxAvecDelai* AQuestion) { AQuestion->Expirer(); });
  EXPECT_TRUE(Client->SurArretPossiblePourMaj(raison));
  EXPECT_FALSE(QuestionAffichee());
}

// The user who presses Return on the question, as it comes up active, accepts at once; the question tells how long
// it waits before accepting by itself.
TEST_F(ClientSvcMajGraphique, EntreeAccepteEtLaQuestionDitLeDelaiRestant) {
  THorlogeFactice horloge;
  QString restant;
  bool fermeeParEntree = false;
  Repondre([&](TQzConfirmationNCheckBoxAvecDelai* AQuestion) {
    // A missing or hidden label leaves restant empty, which the last check of the test then
    // reports.
    if (QLabel* libelle = AQuestion->Delai()->Libelle(); libelle && libelle->isVisible())
      restant = libelle->text();
    AQuestion->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(AQuestion));
    // The key goes to the widget that has the focus, as a real one would, hence the wait for
    // activation first; without a focus widget the question itself gets it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : AQuestion, Qt::Key_Return);
    fermeeParEntree = !AQuestion->isVisible();
    // Read after fermeeParEntree is noted: if Return did not close the question, Cancel ends it,
    // so the test fails on its checks instead of waiting out the countdown.
    if (AQuestion->isVisible()) AQuestion->PresserBouton(TQzBDBouton::QzBCancel);
  });
  QString raison;
  EXPECT_TRUE(Client->SurArretPossiblePourMaj(raison)) << raison.toStdString();
  EXPECT_TRUE(fermeeParEntree);
  EXPECT_EQ(restant, QStringLiteral("Validation automatique dans 20 s"));
}

TEST_F(ClientSvcMajGraphique, SansConfirmationRienNEstDemande) {
  QString raison;
  // No answer is armed here: unlike SurArretPossiblePourMaj, this call has to accept without
  // opening a question.
  EXPECT_TRUE(Client->ArretPossiblePourMaj(raison));
  EXPECT_FALSE(QuestionAffichee());
}

}  // namespace
