/*
 * Checks the register of background services: which list a service joins, in what order a pass
 * runs it, and what errors, nested passes and stops do to it. Small services write their name in
 * the fixture's journal at each step, so the journal shows the exact sequence of runs. The
 * register and the main-loop flag are shared by the process, and TearDown resets both. The list is
 * chosen when a service is added, so the main-loop flag must be set before Ajouter.
 */
#include "Application/ServicesApplication.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <stdexcept>

namespace {

class TServiceNomme : public TServiceTalmeoNonReentrant {
 public:
  // The journal is held by reference, so it must outlive the service; here it belongs to the
  // fixture.
  TServiceNomme(QStringList& journal, QString nom, int etapes = 1)
      : FJournal(journal), FNom(std::move(nom)), FEtapes(etapes) {}
  // The name is written first, so a step that throws still shows in the journal. The result is
  // true once the steps are used up: with 2 steps, false then true, and true from then on.
  bool Executer() override {
    FJournal << FNom;
    if (Leve) throw Exception(QStringLiteral("échec"));
    if (Reentrer) TServicesApplication::Invoquer(dsiIdle);
    return --FEtapes <= 0;
  }
  bool Leve = false;
  bool Reentrer = false;

 private:
  QStringList& FJournal;
  QString FNom;
  int FEtapes;
};

class ServicesApplication : public ::testing::Test {
 protected:
  void TearDown() override {
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
  }
  IPtr<TServiceNomme> Service(const QString& nom, int etapes = 1) {
    return CreerInterface<TServiceNomme>(FJournal, nom, etapes);
  }
  // Drops the answer of Ajouter; tests that check whether the service was new call the register
  // directly.
  static void Ajouter(const IPtr<TServiceNomme>& s, TypeDeclenchementServiceInterne d, TypePrioriteServiceInterne p,
                      bool activer = true) {
    TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(s), d, p, activer);
  }
  QStringList FJournal;
};

TEST_F(ServicesApplication, LesServicesTournentParPrioriteEtDisentSIlsOntFini) {
  const auto dernier = Service("dernier");
  const auto premier = Service("premier", 2);
  const auto inactif = Service("inactif");
  Ajouter(dernier, dsiIdle, psiEnDernier);
  Ajouter(premier, dsiIdle, psiEnPremier);
  Ajouter(inactif, dsiIdle, psiIndifferent, false);
  // False because "premier" has a step left, although "dernier" has finished. The next pass uses
  // up that step and gives true.
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  // Priority wins over the order of adding, since "dernier" was added first. It also runs again
  // after saying it had finished: that answer does not take a service out of the list. The
  // disabled service never appears.
  EXPECT_EQ(FJournal, (QStringList{"premier", "dernier", "premier", "dernier"}));
}

TEST_F(ServicesApplication, SansBouclePrincipaleLesServicesDeLaBouclePassentALInactivite) {
  const auto service = Service("s");
  Ajouter(service, dsiBouclePrincApp, psiIndifferent);
  // Without a main loop, invoking its trigger runs the idle lists.
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(FJournal, QStringList{"s"});
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (QStringList{"s", "s"}));
  DefinirBouclePrincipaleActive(true);
  // Adding again after the flag has changed moves the service out of the idle list, so the idle
  // pass below no longer runs it.
  Ajouter(service, dsiBouclePrincApp, psiIndifferent);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (QStringList{"s", "s"}));
  // The main loop's condition runs them in its check before sleeping only.
  const auto condition = CreerInterface<TConditionAttenteBouclePrincipale>();
  EXPECT_FALSE(condition->AttenteTerminee(false, false));
  EXPECT_EQ(FJournal, (QStringList{"s", "s"}));
  // The second argument marks the check before sleeping: it runs the service, and false means that
  // nothing keeps the loop awake.
  EXPECT_FALSE(condition->AttenteTerminee(false, true));
  EXPECT_EQ(FJournal, (QStringList{"s", "s", "s"}));
}

TEST_F(ServicesApplication, AjouterDeplaceLeServiceEtDitSIlEtaitNouveau) {
  const auto service = Service("s", 100);
  const auto autre = Service("autre", 100);
  EXPECT_TRUE(TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiEnDernier, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(autre), dsiIdle, psiIndifferent, true));
  // False means already known: the service changes priority and keeps a single entry, so it now
  // runs before "autre", once per pass.
  EXPECT_FALSE(TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiEnPremier, true));
  TServicesApplication::Invoquer(dsiIdle);
  // One registration, under the new priority.
  EXPECT_EQ(FJournal, (QStringList{"s", "autre"}));
  EXPECT_TRUE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (QStringList{"s", "autre", "autre"}));
}

TEST_F(ServicesApplication, LaConditionDeLaBouclePrincipaleEmpecheDeDormirTantQuIlResteDuTravail) {
  DefinirBouclePrincipaleActive(true);
  Ajouter(Service("long", 2), dsiBouclePrincApp, psiIndifferent);
  const auto condition = CreerInterface<TConditionAttenteBouclePrincipale>();
  // The service has 2 steps. After the first, work remains and the wait counts as ended, so the
  // loop does not sleep; after the second it may.
  EXPECT_TRUE(condition->AttenteTerminee(false, true));
  EXPECT_FALSE(condition->AttenteTerminee(false, true));
}

TEST_F(ServicesApplication, UneErreurDUnServiceNArretePasLesAutres) {
  const auto fautif = Service("fautif");
  fautif->Leve = true;
  // Both have the same priority and run in the order of adding, so "suivant" comes after the error
  // and shows that the pass went on.
  Ajouter(fautif, dsiIdle, psiEnPremier);
  Ajouter(Service("suivant"), dsiIdle, psiEnPremier);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (QStringList{"fautif", "suivant"}));
  // Left as it was: it may enter again.
  fautif->Leve = false;
  TServicesApplication::Invoquer(dsiIdle);
  // The second run shows that the failed step did not leave the service marked as entered, which
  // would have kept it out.
  EXPECT_EQ(FJournal.count("fautif"), 2);
}

TEST_F(ServicesApplication, UnServiceNonReentrantNEstPasReexecutePendantSonEtape) {
  const auto service = Service("s");
  // The step starts a pass that meets its own service again. Without the guard against re-entry,
  // it would call itself without end.
  service->Reentrer = true;
  Ajouter(service, dsiIdle, psiIndifferent);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, QStringList{"s"});
}

TEST_F(ServicesApplication, UneErreurQuiNEstPasUneExceptionRemonteApresAvoirLibereLeService) {
  // std::runtime_error is not an Exception, so unlike the error of "fautif" it goes through
  // Invoquer to the caller.
  class TServiceQuiCasse : public TServiceTalmeoNonReentrant {
   public:
    bool Executer() override { throw std::runtime_error("cassé"); }
  };
  const auto service = CreerInterface<TServiceQuiCasse>();
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiIndifferent, true);
  EXPECT_THROW(TServicesApplication::Invoquer(dsiIdle), std::runtime_error);
  // Entrer succeeds if the service is free, so the mark was taken off while the error passed
  // through.
  EXPECT_TRUE(service->Entrer());
}

TEST_F(ServicesApplication, UnDeclenchementArreteVideSesListesEtRefuseLesAjouts) {
  const auto service = Service("s");
  Ajouter(service, dsiIdle, psiIndifferent);
  EXPECT_FALSE(TServicesApplication::GetArretEnCours(dsiIdle));
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
  EXPECT_FALSE(TServicesApplication::GetArretEnCours(dsiBouclePrincApp));
  // Stopping a trigger also deactivates the services it held, besides removing them.
  EXPECT_FALSE(service->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  EXPECT_EQ(MessageLeve<Exception>([&] { Ajouter(service, dsiIdle, psiIndifferent); }),
            "Arrêt de l'application en cours...");
  // The stop is checked for the trigger as given: without a main loop, a main-loop service still lands in the
  // idle lists.
  EXPECT_EQ(MessageLeve<Exception>([&] { Ajouter(service, dsiBouclePrincApp, psiIndifferent); }), "<rien>");
  // The idle trigger still runs what its lists hold after a stop; what it refuses is an addition
  // made under its own name.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, QStringList{"s"});
  // Another trigger goes on.
  DefinirBouclePrincipaleActive(true);
  Ajouter(service, dsiBouclePrincApp, psiIndifferent);
  EXPECT_TRUE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  // Stopping the main-loop trigger refuses it also once it would stand for the idle one.
  TServicesApplication::Arreter(dsiBouclePrincApp);
  DefinirBouclePrincipaleActive(false);
  EXPECT_EQ(MessageLeve<Exception>([&] { Ajouter(service, dsiBouclePrincApp, psiIndifferent); }),
            "Arrêt de l'application en cours...");
}

// A service whose stop ends only once its own step has run again, as a communication service waits for its
// thread's end, delivered by its step, while the wait runs the idle passes.
class TServiceArretParSonEtape : public TServiceTalmeoNonReentrant {
 public:
  bool Executer() override {
    if (FArretDemande) FArrete = true;
    return true;
  }
  // A real stop alone waits; activating, or stopping an inactive service, goes straight to the
  // base class.
  void SetActif(bool actif) override {
    if (actif || !GetActif()) return TServiceTalmeoNonReentrant::SetActif(actif);
    // Must be set before the passes, since the step ends the stop only if it sees this request.
    FArretDemande = true;
    // Ten passes at most: if the register dropped the service before stopping it, FArrete would
    // stay false and the test would fail instead of looping.
    for (int passe = 0; passe < 10 && !FArrete; ++passe) TServicesApplication::Invoquer(dsiIdle);
    // Comes last so that the service is still active, and thus still run, during its own wait.
    TServiceTalmeoNonReentrant::SetActif(false);
  }
  bool FArretDemande = false;
  bool FArrete = false;
};

TEST_F(ServicesApplication, UnServiceQuiSArreteEstEncoreServiParLesPassesDeSonAttente) {
  const auto service = CreerInterface<TServiceArretParSonEtape>();
  const auto autre = Service("autre");
  TServicesApplication::Ajouter(IPtr<IServiceTalmeo>(service), dsiIdle, psiIndifferent, true);
  Ajouter(autre, dsiIdle, psiIndifferent);
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_TRUE(service->FArrete);
  EXPECT_FALSE(service->GetActif());
  EXPECT_FALSE(autre->GetActif());
  // Emptied afterwards all the same.
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  // "autre" may have run during the passes of the stop, so the journal is cleared to show the last
  // pass alone.
  FJournal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FJournal.isEmpty());
}

}  // namespace
