#include "ServeursAdministres/ImplGestionTraitementDiffere.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace essai_traitements {

// A treatment that answers as told and counts what it is asked.
class TTraitementEssai : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementEssai, TTraitementDiffere)

 public:
  TTraitementEssai(QStringList& journal, QString nom, uint8_t reponse = tdExecuterMaintenant)
      : FJournal(journal), FNom(std::move(nom)), FReponse(reponse) {
    FIdentifiant = FNom;
  }
  ~TTraitementEssai() override { FJournal << "libéré " + FNom; }
  bool Executer() override {
    FJournal << "exécuté " + FNom;
    if (Pendant) Pendant();
    return true;
  }
  uint8_t PeutEtreExecute(bool terminaison) override {
    return terminaison ? TTraitementDiffere::PeutEtreExecute(true) : FReponse;
  }
  bool GererErreur(bool enExecution, const Exception& erreur) override {
    FJournal << QStringLiteral("erreur %1 %2 %3").arg(FNom).arg(enExecution).arg(erreur.Message());
    return false;
  }
  bool AutoriserReentrance() override { return Reentrance; }
  std::function<void()> Pendant;
  bool Reentrance = false;

 private:
  QStringList& FJournal;
  QString FNom;
  uint8_t FReponse;
};

class TraitementDiffere : public ::testing::Test {
 protected:
  IPtr<TTraitementEssai> Traitement(const QString& nom, uint8_t reponse = tdExecuterMaintenant) {
    return CreerInterface<TTraitementEssai>(FJournal, nom, reponse);
  }
  void Ajouter(const IPtr<TTraitementEssai>& t, bool boucle = false) {
    ASSERT_TRUE(FGestion->Ajouter(IPtr<ITraitementDiffere>(t), boucle));
  }
  QStringList FJournal;
  bool FTerminaison = false;
  IPtr<TGestionTraitementDiffere> FGestion = CreerInterface<TGestionTraitementDiffere>([this] { return FTerminaison; });
};

TEST_F(TraitementDiffere, UnExamenLancePremierPretEtGardeLesAutresALeurPlace) {
  Ajouter(Traitement("A", tdPasEncore));
  Ajouter(Traitement("B"));
  Ajouter(Traitement("C"));
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal, (QStringList{"exécuté B", "libéré B"}));
  EXPECT_TRUE(FGestion->ContientTraitement("A"));
  EXPECT_TRUE(FGestion->ContientTraitement("C"));
  EXPECT_TRUE(FGestion->TimerActif());
  FJournal.clear();
  // C runs next, A still waits in the queue; then nothing more is to be done for now.
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal, (QStringList{"exécuté C", "libéré C"}));
  EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_TRUE(FGestion->ContientTraitement("A"));
}

TEST_F(TraitementDiffere, AbandonLibereSansExecuterEtFileVideEteintLeTimer) {
  Ajouter(Traitement("A", tdAbandonner));
  Ajouter(Traitement("B"));
  EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal, (QStringList{"libéré A", "exécuté B", "libéré B"}));
  EXPECT_FALSE(FGestion->TimerActif());
  EXPECT_TRUE(FGestion->Traiter(true));
  // During termination the base rule drops what waits.
  Ajouter(Traitement("C", tdExecuterMaintenant), true);
  FTerminaison = true;
  FJournal.clear();
  EXPECT_TRUE(FGestion->Traiter(true));
  EXPECT_EQ(FJournal, QStringList{"libéré C"});
  EXPECT_FALSE(FGestion->ContientTraitements());
}

TEST_F(TraitementDiffere, AbandonSilencieuxEtAutreErreurSignaleeUneFois) {
  auto avorte = Traitement("A");
  avorte->Pendant = [] { throw EAbort(QString()); };
  auto echoue = Traitement("B");
  echoue->Pendant = [] { throw Exception(QStringLiteral("panne")); };
  Ajouter(avorte);
  Ajouter(echoue);
  avorte = nullptr;
  echoue = nullptr;
  FGestion->Traiter(false);
  FGestion->Traiter(false);
  FGestion->Traiter(false);
  EXPECT_EQ(FJournal, (QStringList{"exécuté A", "libéré A", "exécuté B", "erreur B 1 panne", "libéré B"}));
}

TEST_F(TraitementDiffere, ContientTraitementRespecteLaCasseEtNeRetireRien) {
  Ajouter(Traitement("IdTraitementDiffActualisationBarre", tdPasEncore), true);
  EXPECT_TRUE(FGestion->ContientTraitement("IdTraitementDiffActualisationBarre"));
  EXPECT_FALSE(FGestion->ContientTraitement("idtraitementdiffactualisationbarre"));
  EXPECT_TRUE(FGestion->ContientTraitement("IdTraitementDiffActualisationBarre"));
}

TEST_F(TraitementDiffere, ApresArreterRienNEstGardeNiExecute) {
  Ajouter(Traitement("A"));
  FGestion->Arreter();
  EXPECT_EQ(FJournal, QStringList{"libéré A"});
  EXPECT_FALSE(FGestion->Ajouter(IPtr<ITraitementDiffere>(Traitement("B")), false));
  EXPECT_FALSE(FGestion->ContientTraitements());
  EXPECT_FALSE(FGestion->TimerActif());
  EXPECT_EQ(FJournal, (QStringList{"libéré A", "libéré B"}));
}

TEST_F(TraitementDiffere, UnTraitementModalBloqueLesAutresSaufReentrance) {
  for (const bool reentrance : {false, true}) {
    FJournal.clear();
    auto modal = Traitement("modal");
    modal->Reentrance = reentrance;
    // The nested loop of a modal dialog runs the idle services again.
    modal->Pendant = [] { TServicesApplication::Invoquer(dsiIdle); };
    Ajouter(modal);
    modal = nullptr;
    Ajouter(Traitement("autre"));
    TServicesApplication::Invoquer(dsiIdle);
    const QStringList attendu = reentrance
                                    ? QStringList{"exécuté modal", "exécuté autre", "libéré autre", "libéré modal"}
                                    : QStringList{"exécuté modal", "libéré modal"};
    EXPECT_EQ(FJournal, attendu) << reentrance;
    EXPECT_EQ(FGestion->NiveauTraitement(), 0);
    FGestion->Traiter(false);
  }
}

TEST_F(TraitementDiffere, MenusEtEvenements) {
  QMenu menu;
  QMenu sousMenu;
  auto* actif = menu.addAction("Actif");
  actif->setObjectName("Actif");
  auto* inactif = menu.addAction("Inactif");
  inactif->setObjectName("Inactif");
  inactif->setEnabled(false);
  menu.addMenu(&sousMenu);
  auto* double1 = sousMenu.addAction("X");
  double1->setObjectName("Actif");
  int clics = 0;
  QObject::connect(actif, &QAction::triggered, [&] { ++clics; });
  FGestion->EnregistrerMenu(&menu);
  EXPECT_FALSE(FGestion->ExecuterMenu("Inactif", nullptr, false, false));
  EXPECT_FALSE(FGestion->ExecuterMenu("Inconnu", nullptr, true, false));
  EXPECT_FALSE(FGestion->ContientTraitements());
  EXPECT_TRUE(FGestion->ExecuterMenu("Actif", nullptr, true, false));
  EXPECT_EQ(clics, 1);
  // Queued, then disabled before its turn: it does not run.
  EXPECT_TRUE(FGestion->ExecuterMenu("Actif", nullptr, false, false));
  actif->setEnabled(false);
  FGestion->Traiter(false);
  EXPECT_EQ(clics, 1);

  // A notify event that frees its sender frees it even when it raised.
  QPointer<QObject> expediteur = new QObject;
  QObject* recu = nullptr;
  FGestion->AjouterNotifyEvent(
      [&](QObject* sender) {
        recu = sender;
        throw Exception(QStringLiteral("panne"));
      },
      expediteur.data(), true, true);
  FGestion->Traiter(true);
  EXPECT_NE(recu, nullptr);
  EXPECT_TRUE(expediteur.isNull());
}

}  // namespace essai_traitements
