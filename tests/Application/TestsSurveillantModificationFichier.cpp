/*
 * Checks the watching of a file and the base for long work done on a second thread. A watcher
 * notices changes on its own thread and wakes the main one, and its Executer, called here by hand,
 * passes on the changes and errors. The fixture counts these wakings through a hook, so each test
 * reads the count, makes its change, waits for a higher count and then calls Executer. Restart
 * delays run on a fake clock, so no test waits a real minute.
 */
#include "Application/Fichiers/SurveillantModificationFichier.h"

#include "support/HorlogeFactice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class TTraitementNoteSurveillant : public TObjetInterfacable, public ITraitementSurModificationFichier {
  ORQ_INTERFACES(TTraitementNoteSurveillant, TObjetInterfacable, ITraitementSurModificationFichier)

 public:
  TTraitementNoteSurveillant() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void SurModification(const QString& nom) override { Modifications.append(nom); }
  void SurErreur(const QString& nom, const Exception& e) override { Erreurs.append(nom + u" : "_s + e.Message()); }
  QStringList Modifications, Erreurs;
};

// Counts the wakings of the main thread, and waits for them (a wait on an event, bounded only as a safety net).
class SurveillantFichier : public ::testing::Test {
 protected:
  // The earlier hook is kept and put back in TearDown: this one captures the fixture and must not
  // be called once it is destroyed.
  void SetUp() override {
    FPrecedent = DefinirCrochetReveil([this] {
      std::lock_guard verrou(FVerrou);
      ++FReveils;
      FCv.notify_all();
    });
  }
  void TearDown() override { DefinirCrochetReveil(FPrecedent); }
  // The caller reads the count before making its change. A waking that comes before this wait has
  // then already raised the count, and the wait returns at once.
  bool AttendreReveil(int apres) {
    std::unique_lock verrou(FVerrou);
    return FCv.wait_for(verrou, std::chrono::seconds(20), [&] { return FReveils > apres; });
  }
  int Reveils() {
    std::lock_guard verrou(FVerrou);
    return FReveils;
  }
  // Appending creates the file if it is missing, and closing it at the end of the scope writes the
  // bytes out. The assertion leaves this helper, not the calling test.
  void Ecrire(const QByteArray& octets) {
    QFile f(Fichier());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(octets);
  }
  QString Fichier() { return FDossier.filePath(u"config.xcfg"_s); }

  QTemporaryDir FDossier;
  TCrochetReveil FPrecedent;
  std::mutex FVerrou;
  std::condition_variable FCv;
  int FReveils = 0;
};

}  // namespace

TEST_F(SurveillantFichier, UneEcritureDonneUneModificationAuTourSuivant) {
  Ecrire("a");
  auto traitement = CreerInterface<TTraitementNoteSurveillant>();
  auto surveillant = CreerInterface<TSurveillantModificationFichier>(
      Fichier(), IPtr<ITraitementSurModificationFichier>(traitement), FILE_NOTIFY_CHANGE_LAST_WRITE);
  // Nothing has changed since the watcher was created, so this pass must report nothing.
  surveillant->Executer();
  EXPECT_TRUE(traitement->Modifications.isEmpty());
  const int avant = Reveils();
  Ecrire("b");
  ASSERT_TRUE(AttendreReveil(avant));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, QStringList{Fichier()});
  // The change was used up by the pass before; a pass without a new one does not repeat it.
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications.size(), 1);
  // Once detached, a change calls nothing.
  surveillant->Detacher();
  const int ensuite = Reveils();
  Ecrire("c");
  ASSERT_TRUE(AttendreReveil(ensuite));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications.size(), 1);
}

TEST_F(SurveillantFichier, FichierDisparuDonneUneErreurPuisUnRedemarrageApresSoixanteSecondes) {
  // Stands before the watcher so that the delays are counted on the fake clock from the start.
  THorlogeFactice horloge;
  Ecrire("a");
  auto traitement = CreerInterface<TTraitementNoteSurveillant>();
  auto surveillant = CreerInterface<TSurveillantModificationFichier>(
      Fichier(), IPtr<ITraitementSurModificationFichier>(traitement), FILE_NOTIFY_CHANGE_LAST_WRITE);
  ASSERT_TRUE(QFile::remove(Fichier()));
  // A change in the folder after the file is gone: the thread ends on the missing file, and its end wakes the main
  // thread.
  int n = Reveils();
  {
    QFile autre(FDossier.filePath(u"autre.txt"_s));
    ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
    autre.write("x");
  }
  ASSERT_TRUE(AttendreReveil(n));
  // The waking may come just before the thread's finished flag: look again for a while without sleeping.
  for (int i = 0; i < 10000000 && traitement->Erreurs.isEmpty(); ++i) {
    surveillant->Executer();
    std::this_thread::yield();
  }
  ASSERT_EQ(traitement->Erreurs.size(), 1);
  EXPECT_TRUE(traitement->Erreurs[0].startsWith(Fichier() + u" : "_s));
  EXPECT_FALSE(surveillant->Surveille());
  surveillant->Executer();  // plans the restart
  // The delay starts at the pass that planned the restart. At 59999 ms nothing happens yet; the 1
  // ms added below reaches 60000 and the next pass restarts.
  horloge.Avancer(59999);
  surveillant->Executer();
  EXPECT_FALSE(surveillant->Surveille());
  horloge.Avancer(1);
  surveillant->Executer();
  // Watching resumes although the file is still missing, since its folder is there.
  EXPECT_TRUE(surveillant->Surveille());
}

TEST_F(SurveillantFichier, UnDossierAbsentDonneUneErreurPuisLaSurveillanceReprendQuandIlApparait) {
  THorlogeFactice horloge;
  const QString dossier = FDossier.filePath(u"plus-tard"_s);
  const QString fichier = dossier + u"/config.xcfg"_s;
  auto traitement = CreerInterface<TTraitementNoteSurveillant>();
  auto surveillant = CreerInterface<TSurveillantModificationFichier>(
      fichier, IPtr<ITraitementSurModificationFichier>(traitement), FILE_NOTIFY_CHANGE_LAST_WRITE);
  // A missing folder does not make the creation fail: the error is handed over by the first pass.
  surveillant->Executer();
  ASSERT_EQ(traitement->Erreurs.size(), 1);
  EXPECT_TRUE(traitement->Erreurs[0].startsWith(fichier + u" : "_s));
  EXPECT_FALSE(surveillant->Surveille());
  surveillant->Executer();  // plans the restart
  // Created before the clock moves, so the folder is there when the restart falls due. The file
  // itself comes later.
  ASSERT_TRUE(QDir().mkpath(dossier));
  horloge.Avancer(TSurveillantModificationFichier::DelaiRedemarrageMs);
  surveillant->Executer();
  ASSERT_TRUE(surveillant->Surveille());
  // One more pass after the restart: the count of errors must stay at 1.
  surveillant->Executer();
  EXPECT_EQ(traitement->Erreurs.size(), 1);

  const int avant = Reveils();
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  ASSERT_TRUE(AttendreReveil(avant));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, QStringList{fichier});
}

namespace {

class TThreadCalcul : public TQzThread {
 public:
  explicit TThreadCalcul(bool echouer) : TQzThread(nullptr, false), FEchouer(echouer) {}
  // Stops the thread here, because Execute uses the fields of this class, which are gone by the
  // time the base destructor runs.
  ~TThreadCalcul() override { Arreter(); }
  int Resultat = 0;

 protected:
  void Execute() override {
    if (FEchouer) throw Exception(u"échec du calcul"_s);
    Resultat = 42;
  }

 private:
  bool FEchouer;
};

class TServiceCalcul : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  explicit TServiceCalcul(bool echouer) {
    FThread = CreerUnique<TThreadCalcul>(echouer);
    FThread->Start();
  }
  QString Fin;
  bool Apres = false;
  // Called before the idle pass, so that the pass is sure to find the thread finished.
  void AttendreThread() { FThread->WaitFor(); }

 protected:
  // The thread object still exists at this point, so its result or its unhandled error can be
  // read. It is released before ApresFinThread, which checks this.
  void TraiterFinThread() override {
    auto* t = static_cast<TThreadCalcul*>(FThread.get());
    Fin = t->GetExceptionNonGeree() ? t->GetExceptionNonGeree()->Message() : QString::number(t->Resultat);
  }
  void ApresFinThread() override { Apres = FThread == nullptr; }
};

}  // namespace

TEST(TraitementLongBloquant, LaFinEstTraiteeSurLeThreadPrincipalMemeApresUneErreur) {
  for (bool echouer : {false, true}) {
    auto service = CreerInterface<TServiceCalcul>(echouer);
    service->Lancer();
    service->AttendreThread();
    // The thread is over but the service is still active: its end is handled by the idle pass
    // below, on the thread that calls Invoquer.
    EXPECT_TRUE(service->GetActif());
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(service->Fin, echouer ? u"échec du calcul"_s : u"42"_s);
    EXPECT_TRUE(service->Apres);
    EXPECT_FALSE(service->GetActif());
    // False shows that the service left the register by itself, in the failed case as well.
    EXPECT_FALSE(TServicesApplication::Enlever(IPtr<IServiceTalmeo>(service)));
  }
}
