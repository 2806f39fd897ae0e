#include "Application/ServicesApplication.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

class TServiceNomme : public TServiceTalmeoNonReentrant {
 public:
  TServiceNomme(QStringList& journal, QString nom, int etapes = 1)
      : FJournal(journal), FNom(std::move(nom)), FEtapes(etapes) {}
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
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(FJournal, (QStringList{"premier", "dernier", "premier", "dernier"}));
}

TEST_F(ServicesApplication, SansBouclePrincipaleLesServicesDeLaBouclePassentALInactivite) {
  const auto service = Service("s");
  Ajouter(service, dsiBouclePrincApp, psiIndifferent);
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_TRUE(FJournal.isEmpty());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, QStringList{"s"});
  DefinirBouclePrincipaleActive(true);
  Ajouter(service, dsiBouclePrincApp, psiIndifferent);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, QStringList{"s"});
  // The main loop's condition runs them in its check before sleeping only.
  const auto condition = CreerInterface<TConditionAttenteBouclePrincipale>();
  EXPECT_FALSE(condition->AttenteTerminee(false, false));
  EXPECT_EQ(FJournal, QStringList{"s"});
  EXPECT_FALSE(condition->AttenteTerminee(false, true));
  EXPECT_EQ(FJournal, (QStringList{"s", "s"}));
}

TEST_F(ServicesApplication, LaConditionDeLaBouclePrincipaleEmpecheDeDormirTantQuIlResteDuTravail) {
  DefinirBouclePrincipaleActive(true);
  Ajouter(Service("long", 2), dsiBouclePrincApp, psiIndifferent);
  const auto condition = CreerInterface<TConditionAttenteBouclePrincipale>();
  EXPECT_TRUE(condition->AttenteTerminee(false, true));
  EXPECT_FALSE(condition->AttenteTerminee(false, true));
}

TEST_F(ServicesApplication, UneErreurDUnServiceNArretePasLesAutres) {
  const auto fautif = Service("fautif");
  fautif->Leve = true;
  Ajouter(fautif, dsiIdle, psiEnPremier);
  Ajouter(Service("suivant"), dsiIdle, psiEnPremier);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (QStringList{"fautif", "suivant"}));
  // Left as it was: it may enter again.
  fautif->Leve = false;
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal.count("fautif"), 2);
}

TEST_F(ServicesApplication, UnServiceNonReentrantNEstPasReexecutePendantSonEtape) {
  const auto service = Service("s");
  service->Reentrer = true;
  Ajouter(service, dsiIdle, psiIndifferent);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, QStringList{"s"});
}

TEST_F(ServicesApplication, UnDeclenchementArreteVideSesListesEtRefuseLesAjouts) {
  const auto service = Service("s");
  Ajouter(service, dsiIdle, psiIndifferent);
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_FALSE(service->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  EXPECT_EQ(MessageLeve<Exception>([&] { Ajouter(service, dsiIdle, psiIndifferent); }),
            "Les services de l'application sont arrêtés.");
  // Another trigger goes on.
  DefinirBouclePrincipaleActive(true);
  Ajouter(service, dsiBouclePrincApp, psiIndifferent);
  EXPECT_TRUE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
}

}  // namespace
