#include "ServeursAdministres/ImplGestionTraitementDiffere.h"
#include "support/HorlogeFactice.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <utility>

namespace essai_traitements {

// A treatment that answers as told and counts what it is asked.
class TTraitementEssai : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementEssai, TTraitementDiffere)

 public:
  TTraitementEssai(QStringList& journal, QString nom, uint8_t reponse = tdExecuterMaintenant)
      : Reponse(reponse), FJournal(journal), FNom(std::move(nom)) {
    FIdentifiant = FNom;
  }
  ~TTraitementEssai() override { FJournal << "libéré " + FNom; }
  bool Executer() override {
    FJournal << "exécuté " + FNom;
    if (Pendant) Pendant();
    return true;
  }
  uint8_t PeutEtreExecute(bool terminaison) override {
    if (AuQuestionnement) AuQuestionnement();
    return terminaison ? TTraitementDiffere::PeutEtreExecute(true) : Reponse;
  }
  bool GererErreur(bool enExecution, const Exception& erreur) override {
    FJournal << QStringLiteral("erreur %1 %2 %3").arg(FNom).arg(enExecution).arg(erreur.Message());
    return AvalerErreurs;
  }
  bool AutoriserReentrance() override { return Reentrance; }
  std::function<void()> Pendant;
  std::function<void()> AuQuestionnement;
  bool Reentrance = false;
  bool AvalerErreurs = false;
  uint8_t Reponse;

 private:
  QStringList& FJournal;
  QString FNom;
};

// A treatment that waits for a time and tells it; it counts the readiness questions.
class TTraitementEcheanceEssai : public TTraitementEssai, public ITraitementDiffereEcheance {
  ORQ_INTERFACES(TTraitementEcheanceEssai, TTraitementEssai, ITraitementDiffereEcheance)

 public:
  TTraitementEcheanceEssai(QStringList& journal, QString nom, int64_t pret)
      : TTraitementEssai(journal, std::move(nom)), Pret(pret), Echeance(pret) {}
  uint8_t PeutEtreExecute(bool terminaison) override {
    ++Questions;
    if (AuQuestionnement) AuQuestionnement();
    if (terminaison) return tdAbandonner;
    return Horloge().TickCount() < Pret ? tdPasEncore : tdExecuterMaintenant;
  }
  int64_t PasPretAvant() override {
    if (AuCalculEcheance) AuCalculEcheance();
    if (EcheanceEnPanne) throw Exception(QStringLiteral("échéance"));
    return Echeance;
  }
  std::function<void()> AuCalculEcheance;
  bool EcheanceEnPanne = false;
  int64_t Pret;      // ready from this tick on
  int64_t Echeance;  // what it tells
  int Questions = 0;
};

class TraitementDiffere : public ::testing::Test {
 protected:
  IPtr<TTraitementEssai> Traitement(const QString& nom, uint8_t reponse = tdExecuterMaintenant) {
    return CreerInterface<TTraitementEssai>(FJournal, nom, reponse);
  }
  void Ajouter(const IPtr<TTraitementEssai>& t, bool boucle = false) {
    ASSERT_TRUE(FGestion->Ajouter(IPtr<ITraitementDiffere>(t), boucle));
  }
  IPtr<TTraitementEcheanceEssai> AttendJusqua(const QString& nom, int64_t pret) {
    auto t = CreerInterface<TTraitementEcheanceEssai>(FJournal, nom, pret);
    EXPECT_TRUE(FGestion->Ajouter(IPtr<ITraitementDiffere>(t.get()), false));
    return t;
  }
  QStringList FJournal;
  bool FTerminaison = false;
  THorlogeFactice FHorloge;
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

// Whether the one that runs sits in the front or the back of the queue, with given-up ones before it and the
// queue growing while it is walked, the ready ones run in arrival order and the waiting ones keep theirs.
TEST_F(TraitementDiffere, LOrdreDArriveeTientQuelleQueSoitLaPlaceDuPret) {
  struct TCas {
    const char* Nom;
    QString File;  // in arrival order: a = waits, x = gives up, r = ready
  };
  const TCas cas[] = {{"prêt en tête", "rrrrra"},
                      {"prêt dans la première moitié", "arxrrrrrr"},
                      {"prêt dans la seconde moitié", "aaxaaar"},
                      {"abandons autour des prêts", "xarxaraxr"}};
  for (const auto& c : cas) {
    FJournal.clear();
    QList<IPtr<TTraitementEssai>> enAttente;
    QStringList prets;
    for (qsizetype i = 0; i < c.File.size(); ++i) {
      const QChar genre = c.File[i];
      const QString nom = genre + QString::number(i);
      auto t = Traitement(nom, genre == 'a' ? tdPasEncore : genre == 'x' ? tdAbandonner : tdExecuterMaintenant);
      if (genre == 'a') enAttente << t;
      if (genre == 'r') prets << "exécuté " + nom;
      Ajouter(t);
    }
    // The first walk sees one more ready treatment arrive at the back.
    bool ajoute = false;
    enAttente.first()->AuQuestionnement = [&] {
      if (!std::exchange(ajoute, true)) Ajouter(Traitement("tard"));
    };
    prets << "exécuté tard";
    // More examinations than treatments: one that adds to the queue does not see the addition in its own walk.
    for (int i = 0; i < 20; ++i) FGestion->Traiter(false);
    QStringList executes = FJournal.filter("exécuté");
    EXPECT_EQ(executes, prets) << c.Nom;
    QStringList attendus;
    for (const auto& t : enAttente) {
      attendus << "exécuté " + t->GetIdentifiant();
      t->Reponse = tdExecuterMaintenant;
      t->AuQuestionnement = nullptr;
    }
    enAttente.clear();
    FJournal.clear();
    for (int i = 0; i < 20; ++i) FGestion->Traiter(false);
    EXPECT_EQ(FJournal.filter("exécuté"), attendus) << c.Nom;
    EXPECT_FALSE(FGestion->ContientTraitements()) << c.Nom;
  }
}

TEST_F(TraitementDiffere, UnMemeTraitementEnFileDeuxFoisSExecuteDeuxFois) {
  auto t = Traitement("A");
  Ajouter(Traitement("B", tdPasEncore));
  Ajouter(t);
  Ajouter(t);
  t = nullptr;
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal, (QStringList{"exécuté A", "exécuté A", "libéré A"}));
  EXPECT_TRUE(FGestion->ContientTraitement("B"));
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

// One that tells its time is asked once, then not before that time; it then runs in its arrival place, after
// the earlier ones ready by then and before the later ones.
TEST_F(TraitementDiffere, UnTraitementQuiDitSonHeureNEstPlusInterrogeAvantEtGardeSaPlace) {
  const int64_t t0 = Horloge().TickCount();
  auto attente = Traitement("attente", tdPasEncore);
  Ajouter(attente);
  auto tard = AttendJusqua("tard", t0 + 1000);
  auto tot = AttendJusqua("tôt", t0 + 500);
  Ajouter(Traitement("prêt"));
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal, (QStringList{"exécuté prêt", "libéré prêt"}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_EQ(tard->Questions, 1);
  EXPECT_EQ(tot->Questions, 1);
  // Set aside, they are still queued.
  EXPECT_TRUE(FGestion->ContientTraitement("tard"));
  EXPECT_TRUE(FGestion->ContientTraitement("tôt"));
  EXPECT_TRUE(FGestion->TimerActif());

  FJournal.clear();
  Ajouter(Traitement("après"));
  FHorloge.Avancer(499);
  attente->Reponse = tdExecuterMaintenant;
  attente = nullptr;
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_EQ(tot->Questions, 1);
  FHorloge.Avancer(1);
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_FALSE(FGestion->Traiter(false));
  EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal.filter("exécuté"), (QStringList{"exécuté attente", "exécuté tôt", "exécuté après"}));
  EXPECT_EQ(tard->Questions, 1);
  FHorloge.Avancer(500);
  tot = nullptr;
  EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal.filter("exécuté").last(), "exécuté tard");
  EXPECT_EQ(tard->Questions, 2);
  EXPECT_FALSE(FGestion->ContientTraitements());
  EXPECT_FALSE(FGestion->TimerActif());
}

// A time already past, or none (0), keeps the treatment asked at every examination.
TEST_F(TraitementDiffere, UneEcheancePasseeOuInconnueLaisseLeTraitementInterroge) {
  for (const int64_t echeance : {int64_t{0}, Horloge().TickCount(), Horloge().TickCount() - 10}) {
    auto t = AttendJusqua("t", Horloge().TickCount() + 100);
    t->Echeance = echeance;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(FGestion->Traiter(false));
    EXPECT_EQ(t->Questions, 3) << echeance;
    FGestion->Arreter();
    FGestion = CreerInterface<TGestionTraitementDiffere>([this] { return FTerminaison; });
  }
}

// Termination asks the set-aside ones at once, which give up; Arreter releases them unrun.
TEST_F(TraitementDiffere, TerminaisonEtArretNAttendentPasLEcheance) {
  auto t = AttendJusqua("t", Horloge().TickCount() + 1000);
  EXPECT_TRUE(FGestion->Traiter(false));
  FTerminaison = true;
  t = nullptr;
  EXPECT_TRUE(FGestion->Traiter(false));
  EXPECT_EQ(FJournal, QStringList{"libéré t"});
  EXPECT_FALSE(FGestion->ContientTraitements());

  FJournal.clear();
  FTerminaison = false;
  AttendJusqua("u", Horloge().TickCount() + 1000);
  EXPECT_TRUE(FGestion->Traiter(false));
  FGestion->Arreter();
  EXPECT_EQ(FJournal, QStringList{"libéré u"});
  EXPECT_FALSE(FGestion->TimerActif());
}

// A readiness question that raised takes the treatment out; the walk goes on only when it swallows the exception.
TEST_F(TraitementDiffere, UneQuestionEnEchecRetireLeTraitement) {
  for (const bool avale : {true, false}) {
    FJournal.clear();
    auto panne = Traitement("P", tdPasEncore);
    panne->AuQuestionnement = [] { throw Exception(QStringLiteral("question")); };
    panne->AvalerErreurs = avale;
    Ajouter(panne);
    panne = nullptr;
    Ajouter(Traitement("R"));
    if (avale) {
      FGestion->Traiter(false);
      EXPECT_EQ(FJournal, (QStringList{"erreur P 0 question", "libéré P", "exécuté R", "libéré R"}));
    } else {
      EXPECT_THROW(FGestion->Traiter(false), Exception);
      EXPECT_EQ(FJournal, (QStringList{"erreur P 0 question", "libéré P"}));
      EXPECT_TRUE(FGestion->Traiter(false));
    }
  }
  // The same when the question of its time raised.
  FJournal.clear();
  auto t = AttendJusqua("E", Horloge().TickCount() + 1000);
  t->EcheanceEnPanne = true;
  EXPECT_THROW(FGestion->Traiter(false), Exception);
  t = nullptr;
  EXPECT_EQ(FJournal, (QStringList{"erreur E 0 échéance", "libéré E"}));
  EXPECT_FALSE(FGestion->ContientTraitements());
}

// A readiness question (or the question of its time) that stops the manager: what it says is not acted on, nothing
// after it is asked or run, and nothing is kept.
TEST_F(TraitementDiffere, UnArretPendantLesQuestionsNeGardeNiNExecuteRien) {
  enum TQuestionArretant { Disponibilite, DisponibiliteEnEchecAvalee, DisponibiliteDUnTraitementDatable, Echeance };
  for (const TQuestionArretant cas :
       {Disponibilite, DisponibiliteEnEchecAvalee, DisponibiliteDUnTraitementDatable, Echeance}) {
    FJournal.clear();
    FGestion = CreerInterface<TGestionTraitementDiffere>([this] { return FTerminaison; });
    const auto arreter = [this] { FGestion->Arreter(); };
    if (cas == Disponibilite || cas == DisponibiliteEnEchecAvalee) {
      auto t = Traitement("A", tdPasEncore);
      t->AvalerErreurs = cas == DisponibiliteEnEchecAvalee;
      t->AuQuestionnement = [arreter, cas] {
        arreter();
        if (cas == DisponibiliteEnEchecAvalee) throw Exception(QStringLiteral("question"));
      };
      Ajouter(t);
    } else {
      auto t = AttendJusqua("A", Horloge().TickCount() + 1000);
      (cas == Echeance ? t->AuCalculEcheance : t->AuQuestionnement) = arreter;
    }
    int questionsSuivant = 0;
    auto suivant = Traitement("B");
    suivant->AuQuestionnement = [&questionsSuivant] { ++questionsSuivant; };
    Ajouter(suivant);
    suivant = nullptr;
    EXPECT_TRUE(FGestion->Traiter(false)) << cas;
    EXPECT_EQ(questionsSuivant, 0) << cas;
    EXPECT_EQ(FJournal.filter("exécuté"), QStringList()) << cas;
    EXPECT_FALSE(FGestion->ContientTraitements()) << cas;
    EXPECT_FALSE(FGestion->TimerActif()) << cas;
    EXPECT_EQ(FJournal.filter("libéré").size(), 2) << cas;
  }
}

}  // namespace essai_traitements
