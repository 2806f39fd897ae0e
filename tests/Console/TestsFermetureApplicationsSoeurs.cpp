// The mode that closes the other running copies, against real processes: copies of this test program started from
// a folder of the test's own (one obeys the stop request, one ignores it) and one copy started from another path.
// The same program, told so by its environment, plays those copies, and the mode itself failing in each phase.

#include "AdminServeurOrq/ApplicationFermetureApplicationSoeurs.h"
#include "AdminServeurOrq/FabriqueApplication.h"
#include "Application/LigneDeCommande.h"
#include "Reseau/Systeme/GestionMessagesInterProcessus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr char VariableCopieEssai[] = "ORQ_COPIE_SOEUR_ESSAI";

// The mode failing in one phase.
class TFermetureEnEchec : public TApplicationFermetureApplicationSoeurs {
 public:
  explicit TFermetureEnEchec(int APhase) : FPhase(APhase) {}

 protected:
  void Initialiser() override {
    TApplicationFermetureApplicationSoeurs::Initialiser();
    if (FPhase == 0) throw Exception(QStringLiteral("échec"));
  }
  void Executer() override {
    if (FPhase == 1) throw Exception(QStringLiteral("échec"));
    TApplicationFermetureApplicationSoeurs::Executer();
  }
  void Terminer() override {
    TApplicationFermetureApplicationSoeurs::Terminer();
    if (FPhase == 2) throw Exception(QStringLiteral("échec"));
  }

 private:
  int FPhase;
};

// This program as one of the test's copies, when its environment says so (otherwise skipped): it never comes back.
TEST(CopieSoeurEssai, Jouer) {
  const QByteArray mode = qgetenv(VariableCopieEssai);
  if (mode.isEmpty()) GTEST_SKIP() << "seulement comme copie d'un essai";
  if (mode.startsWith("echec-")) {
    TLigneDeCommande::DefinirArguments({QStringLiteral("copie"), QStringLiteral("FERMETUREAPPSOEURS"),
                                        QStringLiteral("-RechercherUniquement")});
    TFermetureEnEchec fermeture(mode.mid(6).toInt());
    fermeture.Execute();
    std::fflush(stdout);
    std::_Exit(fermeture.CodeSortie());
  }
  if (mode == "recherche") {
    TLigneDeCommande::DefinirArguments({QStringLiteral("copie"), QStringLiteral("FERMETUREAPPSOEURS"),
                                        QStringLiteral("-RechercherUniquement")});
    TApplicationFermetureApplicationSoeurs recherche(qEnvironmentVariable("ORQ_CHEMIN_RECHERCHE_ESSAI"));
    recherche.Execute();
    std::fflush(stdout);
    std::_Exit(recherche.CodeSortie());
  }
  std::unique_ptr<TRecepteurMessagesInterProcessus> recepteur;
  if (mode == "obeit") {
    recepteur = std::make_unique<TRecepteurMessagesInterProcessus>([](uint32_t, uint64_t) { std::_Exit(0); });
    AutoriserMessages(recepteur.get(), {EnregistrerMessageInterProcessus(QCoreApplication::applicationFilePath(),
                                                                         OIP_ArretDemande)});
  }
  std::printf("pret\n");
  std::fflush(stdout);
  QEventLoop().exec();
  std::_Exit(0);
}

// The wait of the closing, recorded; it waits for real at most 2 s.
class TFermetureEssai : public TFermetureApplicationsSoeurs {
 public:
  QList<int32_t> Delais;

 protected:
  bool AttendreFin(int APidfd, int32_t ADelaiMs) override {
    Delais << ADelaiMs;
    return TFermetureApplicationsSoeurs::AttendreFin(APidfd, 2000);
  }
};

struct FermetureApplicationsSoeurs : ::testing::Test {
  // Beside the test program: the hard links must be on its file system.
  QTemporaryDir Dossier{QCoreApplication::applicationDirPath() + QStringLiteral("/copies-XXXXXX")};
  QString Copie = Dossier.filePath(QStringLiteral("CopieEssai"));
  QString AutreCopie = Dossier.filePath(QStringLiteral("autre/CopieEssai"));
  std::vector<std::unique_ptr<QProcess>> Processus;

  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(AutreCopie).path()));
    const QByteArray moi = QCoreApplication::applicationFilePath().toLocal8Bit();
    ASSERT_EQ(::link(moi.constData(), Copie.toLocal8Bit().constData()), 0);
    ASSERT_EQ(::link(moi.constData(), AutreCopie.toLocal8Bit().constData()), 0);
  }
  ~FermetureApplicationsSoeurs() override {
    for (const auto& p : Processus) {
      p->kill();
      p->waitForFinished(5000);
    }
    TLigneDeCommande::OublierArguments();
  }
  QProcess* Lancer(const QString& AProgramme, const char* AMode) {
    auto processus = std::make_unique<QProcess>();
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QString::fromLatin1(VariableCopieEssai), QString::fromLatin1(AMode));
    processus->setProcessEnvironment(environnement);
    processus->start(AProgramme, {QStringLiteral("--gtest_filter=CopieSoeurEssai.Jouer")});
    EXPECT_TRUE(processus->waitForStarted(10000));
    Processus.push_back(std::move(processus));
    return Processus.back().get();
  }
  void AttendrePret(QProcess* AProcessus) {
    // After the lines of the test framework.
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 20000) {
      while (AProcessus->canReadLine())
        if (AProcessus->readLine().trimmed() == "pret") return;
      AProcessus->waitForReadyRead(200);
    }
    ADD_FAILURE() << "copie pas prête";
  }
  void LancerLesCopies(QProcess*& AObeissante, QProcess*& ASourde, QProcess*& AAutre) {
    AObeissante = Lancer(Copie, "obeit");
    ASourde = Lancer(Copie, "sourd");
    AAutre = Lancer(AutreCopie, "obeit");
    for (QProcess* p : {AObeissante, ASourde, AAutre}) AttendrePret(p);
  }
};

TEST_F(FermetureApplicationsSoeurs, RechercheSeuleCompteSansRienEnvoyer) {
  QProcess *obeissante, *sourde, *autre;
  LancerLesCopies(obeissante, sourde, autre);
  // The mode itself, in a process of its own: 2 with copies of the path, 1 without.
  for (const auto& [chemin, code] : {std::pair{Copie, 2}, std::pair{Dossier.filePath(QStringLiteral("Absente")), 1}}) {
    qputenv("ORQ_CHEMIN_RECHERCHE_ESSAI", chemin.toLocal8Bit());
    QProcess* recherche = Lancer(QCoreApplication::applicationFilePath(), "recherche");
    qunsetenv("ORQ_CHEMIN_RECHERCHE_ESSAI");
    ASSERT_TRUE(recherche->waitForFinished(20000));
    EXPECT_EQ(recherche->exitCode(), code) << chemin.toStdString();
  }
  // Nothing was asked: the obedient copy runs on.
  EXPECT_FALSE(obeissante->waitForFinished(500));
  EXPECT_EQ(obeissante->state(), QProcess::Running);
  TFermetureEssai fermeture;
  EXPECT_EQ(fermeture.FermerApplicationsSoeurs(Copie, true), 2);
  EXPECT_TRUE(fermeture.Delais.isEmpty());
}

TEST_F(FermetureApplicationsSoeurs, FermetureDemandeLArretPuisTueLaCopieSourde) {
  QProcess *obeissante, *sourde, *autre;
  LancerLesCopies(obeissante, sourde, autre);
  TFermetureEssai fermeture;
  // Paths that differ only in case match.
  const QString chemin = Dossier.filePath(QStringLiteral("copieessai"));
  EXPECT_EQ(fermeture.FermerApplicationsSoeurs(chemin, false), 2);
  EXPECT_EQ(fermeture.Delais, (QList<int32_t>{10000, 10000}));
  ASSERT_TRUE(obeissante->waitForFinished(5000));
  EXPECT_EQ(obeissante->exitStatus(), QProcess::NormalExit);
  ASSERT_TRUE(sourde->waitForFinished(5000));
  EXPECT_EQ(sourde->exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(sourde->exitCode(), SIGKILL);
  // The copy of another path is neither counted nor closed.
  EXPECT_FALSE(autre->waitForFinished(500));
  EXPECT_EQ(autre->state(), QProcess::Running);
}

TEST_F(FermetureApplicationsSoeurs, LaFabriqueChoisitLeModeSurSonPremierMot) {
  TLigneDeCommande::DefinirArguments({Copie, QStringLiteral("FERMETUREAPPSOEURS")});
  const auto application = CreerApplication();
  EXPECT_TRUE(dynamic_cast<TApplicationFermetureApplicationSoeurs*>(application.get()));
}

TEST_F(FermetureApplicationsSoeurs, UnParentLitLeCodeDeChaquePhase) {
  const std::pair<const char*, int> cas[] = {{"echec-0", 12}, {"echec-1", 11}, {"echec-2", 10}};
  for (const auto& [mode, code] : cas) {
    QProcess* processus = Lancer(QCoreApplication::applicationFilePath(), mode);
    ASSERT_TRUE(processus->waitForFinished(20000)) << mode;
    EXPECT_EQ(processus->exitStatus(), QProcess::NormalExit) << mode;
    EXPECT_EQ(processus->exitCode(), code) << mode;
  }
}

}  // namespace
