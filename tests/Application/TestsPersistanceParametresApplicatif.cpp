/*
 * Tests the XML settings store on real files in a temporary folder. Creating a store reads its
 * file at once, the sections are changed in memory, and EcrireFichier saves them under a named
 * lock, unless another writer has changed the file since. The tests cover what each kind of bad
 * file leads to, competing writers and the watching of changes. The last ones cover where the
 * console puts its files. Locks, clock, registry and command line are set for the whole process,
 * so the fixtures redirect them and put them back.
 */
#include "Application/AvertissementsDemarrage.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/Parametres/ListePersistanceParametresApplicatif.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Parametres/PersistanceParametresApplicatif.h"
#include "Application/Fichiers/QzPath.h"

#include "support/HorlogeFactice.h"
#include "Texte/Balisage/XMLUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a test that needs
// the difference must check that the file exists.
QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed, and its bytes written out, when f goes out of scope: a store created on the
// next line sees them all.
void Ecrire(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
}

class TTraitementNote : public TObjetInterfacable, public ITraitementModifExternePersistanceApplicatif {
  ORQ_INTERFACES(TTraitementNote, TObjetInterfacable, ITraitementModifExternePersistanceApplicatif)

 public:
  TTraitementNote() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Keeps the flag of each call in order. It is true when the change was found while the store was
  // about to write, and false when it was found by a check.
  void SurModificationExterne(const IPtr<IPersistanceParametresApplicatif>&, bool ecritureEnCours) override {
    Appels.append(ecritureEnCours);
  }
  QList<bool> Appels;
};

class PersistanceParametres : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    // The locks get a folder inside the test's own, so that tests run at the same time, or a
    // program in use, do not block one another.
    QDir().mkpath(FDossier.filePath(u"verrous"_s));
    TVerrouNomme::DefinirDossier(FDossier.filePath(u"verrous"_s));
  }
  void TearDown() override {
    TVerrouNomme::DefinirDossier({});
    // One test shortens the wait for the lock to 5000 ms, and the setting is shared by all stores.
    TPersistanceParametresApplicatif::DefinirDelaiVerrouMs(30000);
  }
  QString Chemin(const QString& nom = u"config.xcfg"_s) { return FDossier.filePath(nom); }
  // The file is read during this call, so a test has to put its content in place first. The text
  // given last is the version written on the root at the next save.
  IPtr<IPersistanceParametresApplicatifPartages> Store(const QString& chemin) {
    return TPersistanceParametresApplicatif::Creer(chemin, {}, u"2026.0.2.1"_s);
  }
  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(PersistanceParametres, FichierAbsentDonneUneRacineVideSansRienEcrire) {
  auto p = Store(Chemin(u"sous/config.xcfg"_s));
  EXPECT_EQ(p->GetNodeRoot().Nom(), u"ROOT"_s);
  EXPECT_FALSE(p->GetCorrompu());
  EXPECT_TRUE(p->GetVersion().EstVide());
  EXPECT_FALSE(QFileInfo::exists(Chemin(u"sous/config.xcfg"_s)));
  TNoeudXml n;
  // Both variables start from values that are not defaults, to show what a failed search does to
  // them: the flag is cleared, the version is left alone.
  bool modele = true;
  int32_t version = 42;
  EXPECT_FALSE(p->AtteindreNoeud(u"A", n, modele, version));
  EXPECT_EQ(version, 42);
  EXPECT_FALSE(modele);
}

TEST_F(PersistanceParametres, FichierEcritEnUtf8AvecBomTabulationsEtCrLf) {
  auto p = Store(Chemin(u"sous/config.xcfg"_s));
  TNoeudXml section = p->AjouterNoeud(u"RechercheFichiers", 1, true);
  TXMLUtils::AjouterNoeudTexte(section, u"HistoRepertoires", u"/srv/bases"_s);
  // The folder "sous" does not exist yet: saving creates it, while merely opening the store did
  // not.
  EXPECT_TRUE(p->EcrireFichier());
  const QByteArray octets = Lire(Chemin(u"sous/config.xcfg"_s));
  // Compared byte for byte, as the layout is part of the format: byte order mark, CR LF between
  // lines, one tab per level, and no end of line after the root.
  EXPECT_EQ(octets, QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<ROOT VERSION=\"2026.0.2.1\">\r\n"
                               "\t<RechercheFichiers VERSION=\"1\">\r\n"
                               "\t\t<HistoRepertoires>/srv/bases</HistoRepertoires>\r\n"
                               "\t</RechercheFichiers>\r\n"
                               "</ROOT>"));
  // A second store, so that the values come from the disk and not from the first one's document.
  auto relu = Store(Chemin(u"sous/config.xcfg"_s));
  EXPECT_EQ(relu->GetVersion().EnChaine(), u"2026.0.2.1"_s);
  TNoeudXml n;
  bool modele;
  int32_t version = 0;
  ASSERT_TRUE(relu->AtteindreNoeud(u"RechercheFichiers", n, modele, version));
  EXPECT_EQ(version, 1);
  EXPECT_EQ(TXMLUtils::ValeurTexte(n, u"HistoRepertoires", {}), u"/srv/bases"_s);
}

TEST_F(PersistanceParametres, FichierIllisibleMisDeCoteAvecSonErreur) {
  struct Cas { QByteArray contenu; const char* erreur; };
  const Cas cas[] = {
      {"<?xml version=\"1.0\"?><CONFIG/>", "root invalide"},
      // Sections written under a root in a namespace would be lost at the next reading.
      {"<ROOT xmlns=\"urn:x\"><A/></ROOT>", "root invalide"},
      {"", "Erreur lecture fichier XML"},
      {"<ROOT><A>", "Erreur lecture fichier XML"},
  };
  for (const Cas& c : cas) {
    // Each turn writes the file anew, since the previous store moved it away. The copy kept beside
    // is replaced in turn and must match the latest content.
    Ecrire(Chemin(), c.contenu);
    auto p = Store(Chemin());
    EXPECT_TRUE(p->GetCorrompu()) << c.erreur;
    // The file is moved as soon as the store is created, so the next save starts from a free
    // place.
    EXPECT_FALSE(QFileInfo::exists(Chemin()));
    // Nothing is lost: the bad file is kept whole beside, with the reason.
    EXPECT_EQ(Lire(Chemin(u"config.corrompu.xcfg"_s)), c.contenu);
    const QByteArray texte = Lire(Chemin(u"config.corrompu.xcfg.txt"_s));
    EXPECT_TRUE(texte.startsWith(QByteArray("\xEF\xBB\xBF") + c.erreur)) << texte.constData();
    EXPECT_EQ(p->GetNodeRoot().Nom(), u"ROOT"_s);
  }
  // No file is left to read at this point, and the store still reports corruption: the state comes
  // from the copy kept on the disk, so it lasts over restarts until it is cleared.
  auto p = Store(Chemin());
  EXPECT_TRUE(p->GetCorrompu());
  p->EffacerCorruption();
  EXPECT_FALSE(p->GetCorrompu());
  EXPECT_FALSE(QFileInfo::exists(Chemin(u"config.corrompu.xcfg"_s)));
}

TEST_F(PersistanceParametres, FichierQuiNeSOuvrePasEssayeCinqFoisPuisLaisseEnPlace) {
  // Created before the store, because the waits take place while the store is being created. The
  // clock notes each one so that the test can compare them.
  THorlogeFactice horloge;
  // A folder under the file's name: it exists but cannot be opened as a file.
  ASSERT_TRUE(QDir().mkpath(Chemin()));
  auto p = Store(Chemin());
  // Five tries, each failure given its 100 ms: half a second for another process to let the file go.
  EXPECT_EQ(horloge.Sommeils(), (QList<uint32_t>{100, 100, 100, 100, 100}));
  EXPECT_TRUE(QFileInfo(Chemin()).isDir());
  // Content that was never read cannot be called bad, so nothing is moved aside. The save is
  // refused as well, and the entry stays in place.
  EXPECT_FALSE(p->GetCorrompu());
  EXPECT_FALSE(p->EcrireFichier());
}

// A device or a pipe in the file's place (a link to /dev/zero, a FIFO): never read to no end nor waited on; the
// defaults stand in, the user is told what is wrong with which file, and the entry stays as it is, never written.
TEST_F(PersistanceParametres, UnPeripheriqueOuUnTubeALaPlaceDuFichierEstLaisseEtSignale) {
  THorlogeFactice horloge;
  for (const bool tube : {false, true}) {
    // At the second turn this removes the link itself and not the device it leads to, which makes
    // room for the pipe.
    QFile::remove(Chemin());
    if (tube)
      ASSERT_EQ(::mkfifo(QFile::encodeName(Chemin()).constData(), 0600), 0);
    else
      ASSERT_TRUE(QFile::link(u"/dev/zero"_s, Chemin()));
    // Taking the warnings also empties their list, so the single one expected below belongs to
    // this store.
    PrendreAvertissementsDemarrage();
    auto p = Store(Chemin());
    EXPECT_FALSE(p->GetCorrompu());
    EXPECT_EQ(p->GetNodeRoot().Nom(), u"ROOT"_s);
    EXPECT_FALSE(p->EcrireFichier());
    const QStringList avertissements = PrendreAvertissementsDemarrage();
    ASSERT_EQ(avertissements.size(), 1);
    EXPECT_TRUE(avertissements[0].contains(u"« "_s + Chemin() + u" » ne peut pas être ouvert (ce n'est pas un fichier "
                                                                 u"ordinaire mais un périphérique ou un tube)"_s))
        << avertissements[0].toStdString();
    EXPECT_EQ(QFileInfo(Chemin()).isSymLink(), !tube);
    EXPECT_FALSE(QFileInfo::exists(Chemin(u"config.corrompu.xcfg"_s)));
  }
}

// A save cut by a kill leaves its temporary copy: the next start removes it, and only the copies of writers that no
// longer run; the file itself is the one saved before.
TEST_F(PersistanceParametres, LesCopiesDUneSauvegardeInterrompueSontSupprimeesAuDemarrageSuivant) {
  // The child ends at once and is waited for, which gives the number of a process that no longer
  // runs. It leaves by _exit so as not to run the exit handlers inherited from the test program.
  const pid_t enfant = ::fork();
  if (enfant == 0) ::_exit(0);
  ::waitpid(enfant, nullptr, 0);
  Ecrire(Chemin(), "\xEF\xBB\xBF<ROOT><A/></ROOT>");
  // A temporary copy is named after the file, then the number of the process that writes it, then
  // a random part. The number is what tells an abandoned copy from one still being written, such
  // as the next one, which carries this process's own.
  const QString orpheline = Chemin() + u'.' + QString::number(enfant) + u".Ab12Cd"_s;
  const QString enCours = Chemin() + u'.' + QString::number(::getpid()) + u".Ef34Gh"_s;
  Ecrire(orpheline, "<ROOT><B/></ROOT>");
  Ecrire(enCours, "<ROOT><C/></ROOT>");
  auto p = Store(Chemin());
  EXPECT_FALSE(QFileInfo::exists(orpheline));
  EXPECT_TRUE(QFileInfo::exists(enCours));
  EXPECT_TRUE(p->GetNodeRoot().SelectionnerNoeud(u"A"_s));
  // The settings' own save leaves no copy of its own.
  QFile::remove(enCours);
  ASSERT_TRUE(p->EcrireFichier());
  // Only files are listed, so the folder of the locks does not appear.
  EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::Files), QStringList{u"config.xcfg"_s});
}

TEST_F(PersistanceParametres, RacineEnMinusculesAcceptee) {
  // Three versions that are hard to read: the root's is not a number, so asking for it throws
  // without the file being called corrupt; that of A is not one either and counts as 1; that of B
  // is correct.
  Ecrire(Chemin(), "<root VERSION=\"1.x\"><A VERSION=\"abc\"/><B VERSION=\"3\"><C/></B></root>");
  auto p = Store(Chemin());
  EXPECT_FALSE(p->GetCorrompu());
  EXPECT_THROW(p->GetVersion(), EConvertError);
  TNoeudXml n;
  bool modele;
  int32_t version = 0;
  ASSERT_TRUE(p->AtteindreNoeud(u"A", n, modele, version));
  EXPECT_EQ(version, 1);
  // Version 0 without clearing leaves the section as it is, so 3 stays. A version other than 0
  // replaces the old one even when it is lower, here 2. Version 0 with clearing empties the
  // section and takes its version away.
  EXPECT_EQ(p->AjouterNoeud(u"B", 0, false).Attribut(u"VERSION"), u"3"_s);
  EXPECT_EQ(p->AjouterNoeud(u"B", 2, false).Attribut(u"VERSION"), u"2"_s);
  TNoeudXml b = p->AjouterNoeud(u"B", 0, true);
  EXPECT_TRUE(b.Fils().isEmpty());
  EXPECT_FALSE(b.AAttribut(u"VERSION"));
}

TEST_F(PersistanceParametres, NomDuVerrouIndependantDeLaCasse) {
  const QString a = TPersistanceParametresApplicatif::NomVerrou(u"/Données/Config.xcfg"_s);
  // The accented letter differs in case as well, so folding the ASCII letters alone would give two
  // locks for one file.
  EXPECT_EQ(a, TPersistanceParametresApplicatif::NomVerrou(u"/DONNÉES/config.XCFG"_s));
  // 7 characters for the prefix and 32 for the rest, whatever the length of the path.
  EXPECT_EQ(a.size(), 39);
  EXPECT_TRUE(a.startsWith(u"Global\\"_s));
  EXPECT_EQ(TPersistanceParametresApplicatif::NomFichierCorrompu(u"/a/config.xcfg"_s), u"/a/config.corrompu.xcfg"_s);
}

TEST_F(PersistanceParametres, DeuxiemeEcrivainRefuseEtPrevenu) {
  // Both stores are created while the file is absent, so each one's idea of the disk is out of
  // date as soon as the other writes.
  auto premier = Store(Chemin());
  auto second = Store(Chemin());
  auto traitement = CreerInterface<TTraitementNote>();
  second->SetTraitementModifExterne(IPtr<ITraitementModifExternePersistanceApplicatif>(traitement));
  premier->AjouterNoeud(u"A", 1, true);
  EXPECT_TRUE(premier->EcrireFichier());
  second->AjouterNoeud(u"B", 1, true);
  // The first store has written since, so this save is given up and the treatment is told, with
  // true because a write was under way.
  EXPECT_FALSE(second->EcrireFichier());
  EXPECT_EQ(traitement->Appels, (QList<bool>{true}));
  // The change is seen once: the next write goes through.
  EXPECT_TRUE(second->EcrireFichier());
  // The store's own save must not be taken for somebody else's, so the count stays at 1.
  second->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels.size(), 1);
  // Without a treatment the last writer wins.
  EXPECT_TRUE(premier->EcrireFichier());
  premier->LireFichier();
  EXPECT_TRUE(premier->GetDocument().SelectionnerNoeud(u"/ROOT/A"));
  // The first store has overwritten the file since the second one's save. This time it is found by
  // a plain check, hence false.
  second->VerifierModifExterne();
  EXPECT_EQ(traitement->Appels, (QList<bool>{true, false}));
}

TEST_F(PersistanceParametres, VerrouTenuAilleursDonneUneErreurClaireSansRienDeplacer) {
  THorlogeFactice horloge;
  // The figure appears in the message: 5000 ms become the 5 seconds looked for below.
  TPersistanceParametresApplicatif::DefinirDelaiVerrouMs(5000);
  Ecrire(Chemin(), "<ROOT><A/></ROOT>");
  // Created before the lock is taken, because creating a store needs the lock too, as the second
  // failure expected below shows.
  auto p = Store(Chemin());
  // Another holder (another process would do the same through its own open file).
  TVerrouNomme autre(TPersistanceParametresApplicatif::NomVerrou(QFileInfo(Chemin()).absoluteFilePath()).mid(7),
                     Chemin());
  // The lock is built from the same name as the store's, less the 7 characters of its prefix. With
  // a wait of 0 it must be free at once.
  ASSERT_TRUE(autre.Acquerir(0));
  // Written with try and not EXPECT_THROW so that the message can be read.
  try {
    p->EcrireFichier();
    FAIL() << "pas d'erreur";
  } catch (const EPersistanceParametres& e) {
    EXPECT_TRUE(e.Message().contains(u"est utilisé par un autre programme depuis plus de 5 secondes"_s))
        << e.Message().toStdString();
  }
  EXPECT_THROW(Store(Chemin()), EPersistanceParametres);
  EXPECT_EQ(Lire(Chemin()), QByteArray("<ROOT><A/></ROOT>"));
  EXPECT_FALSE(QFileInfo::exists(Chemin(u"config.corrompu.xcfg"_s)));
  autre.Liberer();
  // The failure has not spoiled the store: it saves as soon as the lock is free.
  EXPECT_TRUE(p->EcrireFichier());
}

TEST_F(PersistanceParametres, ReinitialiserGardeUneCopieDatee) {
  // The date is fixed because it makes up the name of the copy: 5 March 2026 at 14:30 gives
  // _2026_03_05_14_30 before the extension.
  THorlogeFactice horloge(1000, EncodeDateTime(2026, 3, 5, 14, 30, 0, 0));
  Ecrire(Chemin(), "<ROOT><A/></ROOT>");
  auto p = Store(Chemin());
  p->ReInitialiserDocument(true);
  EXPECT_EQ(Lire(Chemin(u"config_2026_03_05_14_30.xcfg"_s)), QByteArray("<ROOT><A/></ROOT>"));
  // The file was written again with an empty document, so the section is now found in the dated
  // copy alone.
  EXPECT_FALSE(Lire(Chemin()).contains("<A"));
}

TEST_F(PersistanceParametres, ListeParNiveau) {
  auto liste = CreerInterface<TListePersistanceParametresApplicatif>();
  EXPECT_FALSE(liste->GetPersistance(NDS_AppliVersionnee));
  IPtr<IPersistanceParametresApplicatif> config(
      TPersistanceParametresApplicatif::Creer(Chemin(), {}, u"1"_s, NDS_AppliVersionnee));
  liste->AjouterPersistance(config);
  EXPECT_EQ(liste->GetPersistance(NDS_AppliVersionnee).get(), config.get());
  IPtr<IPersistanceParametresApplicatif> autre(
      TPersistanceParametresApplicatif::Creer(Chemin(u"autre.xcfg"_s), {}, u"1"_s, NDS_AppliVersionnee));
  // A level holds one store. The second is refused with an error, and the check that follows makes
  // sure that the first was not replaced.
  EXPECT_THROW(liste->AjouterPersistance(autre), EListError);
  EXPECT_EQ(liste->GetPersistance(NDS_AppliVersionnee).get(), config.get());
  EXPECT_FALSE(liste->GetPersistance(NDS_Application));
}

TEST_F(PersistanceParametres, SurveillanceSignaleUneEcritureDUnAutre) {
  // The hook may be called from another thread than the test's, so the counter it shares is
  // touched under this mutex only.
  std::mutex verrou;
  std::condition_variable cv;
  int reveils = 0;
  TCrochetReveil precedent = DefinirCrochetReveil([&] {
    std::lock_guard v(verrou);
    ++reveils;
    cv.notify_all();
  });
  // The file exists before the watching starts, so what is reported is a change to it.
  Ecrire(Chemin(), "<ROOT/>");
  {
    auto surveille = Store(Chemin());
    auto traitement = CreerInterface<TTraitementNote>();
    surveille->SetTraitementModifExterne(IPtr<ITraitementModifExternePersistanceApplicatif>(traitement));
    surveille->SetAvecServiceTalmeoSurveillance(true);
    EXPECT_TRUE(surveille->GetAvecServiceTalmeoSurveillance());
    auto autre = Store(Chemin());
    autre->AjouterNoeud(u"A", 1, true);
    ASSERT_TRUE(autre->EcrireFichier());
    {
      std::unique_lock v(verrou);
      // The condition looks at the counter, so a wake-up that came before the wait is not missed.
      // The 20 seconds are only a limit for a failing run.
      ASSERT_TRUE(cv.wait_for(v, std::chrono::seconds(20), [&] { return reveils > 0; }));
    }
    // The wake-up only says that there is something to do. The idle services are then run here, in
    // the test's thread, and exactly one call is expected, with false since the watched store was
    // not writing.
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(traitement->Appels, (QList<bool>{false}));
    surveille->SetAvecServiceTalmeoSurveillance(false);
    EXPECT_FALSE(surveille->GetAvecServiceTalmeoSurveillance());
  }
  // Put back once the stores of the inner block are gone, as the hook refers to local variables of
  // this test.
  DefinirCrochetReveil(precedent);
}

namespace {

// The stores that the console builds from its identity and its special folders.
class PersistanceParametresConsole : public PersistanceParametres {
 protected:
  void SetUp() override {
    PersistanceParametres::SetUp();
    // The registry is replaced by files of the test's folder, so that the override of the common
    // data folder below does not touch the machine's settings.
    TMagasinRegistre::DefinirFichiers(Chemin(u"registre/machine.json"_s), Chemin(u"registre/user.json"_s));
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, CleSurchargesRepertoires(),
                                               u"CSIDL_COMMON_APPDATA"_s, Chemin(u"D"_s)));
    DefinirCheminExecutable(Chemin(u"bin/AdminServeurOrq"_s));
    TLigneDeCommande::DefinirArguments({Chemin(u"bin/AdminServeurOrq"_s)});
    // The identity supplies parts of the paths checked below: product, application, version and
    // country.
    FInfo = IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
        CodeProduitTalmeo(ZKV_ORQ), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3},
        TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune));
    FDossiers = IPtr<IDossierSpecial>(CreerInterface<TDossierSpecial>(FInfo, IPtr<IContexteExecution>(),
                                                                      IPtr<ISurchargeRepertoiresWindows>()));
  }
  void TearDown() override {
    // The base class goes last, as its SetUp went first.
    TLigneDeCommande::OublierArguments();
    DefinirCheminExecutable({});
    TMagasinRegistre::DefinirFichiers({}, {});
    PersistanceParametres::TearDown();
  }
  IPtr<IInformationApplication> FInfo;
  IPtr<IDossierSpecial> FDossiers;
};

}  // namespace

TEST_F(PersistanceParametresConsole, ConfigurationEtModuleDansLesDossiersDeLApplication) {
  const QString application = Chemin(u"D/Talmeo/ORQ/ADMINSERVEUR/"_s);
  const struct {
    std::function<IPtr<IPersistanceParametresApplicatifPartages>()> creer;
    QString fichier;
    TypeNiveauDossierSpecial niveau;
  } cas[] = {
      {[&] { return TPersistanceParametresApplicatif::CreateConfig(FInfo, FDossiers, NDS_AppliVersionnee, {}, {}); },
       application + u"VERSION 2025-0/FR/config.xcfg"_s, NDS_AppliVersionnee},
      {[&] { return TPersistanceParametresApplicatif::CreateConfig(FInfo, FDossiers, NDS_Produit, u"Listes"_s, {}); },
       Chemin(u"D/Talmeo/ORQ/FR/Listes/config.xcfg"_s), NDS_Produit},
      {[&] { return TPersistanceParametresApplicatif::CreateModule(FInfo, FDossiers, {}); },
       application + u"VERSION 2025-0/FR/AdminServeurOrq.xcfg"_s, NDS_Application},
      {[&] { return TPersistanceParametresApplicatif::CreateFichier(FInfo, Chemin(u"a/b.xcfg"_s), {}); },
       Chemin(u"a/b.xcfg"_s), NDS_Societe},
  };
  for (const auto& c : cas) {
    const auto p = c.creer();
    // The path is known to the class and not to the interface that the creators return.
    const auto* objet = dynamic_cast<TPersistanceParametresApplicatif*>(p.get());
    ASSERT_TRUE(objet);
    EXPECT_EQ(objet->Fichier(), c.fichier);
    EXPECT_EQ(p->GetNiveauDossierSpecial(), c.niveau) << c.fichier.toStdString();
    ASSERT_TRUE(p->EcrireFichier());
    // The version written is the application's, all its numbers.
    EXPECT_TRUE(Lire(c.fichier).contains("<ROOT VERSION=\"2025.0.1.3\"")) << c.fichier.toStdString();
    // Opened again with another version, 1: what is returned is the version found in the file, not
    // the one meant for the next save.
    EXPECT_EQ(TPersistanceParametresApplicatif::Creer(c.fichier, {}, u"1"_s)->GetVersion(), (TypeVersion{2025, 0, 1, 3}));
  }
}

TEST_F(PersistanceParametresConsole, SuffixeDuModuleDonneParLaLigneDeCommande) {
  const QString exe = Chemin(u"bin/AdminServeurOrq"_s);
  // The next argument is taken as the suffix unless it is missing or looks like an option itself,
  // in which case the plain name is kept. Two dots inside a name are accepted, as in x..y; a
  // slash, a backslash or a line break is refused.
  const struct {
    QStringList arguments;
    const char* nom;  // null: refused
  } cas[] = {{{u"-ForcerSuffixeXFCGApp"_s, u"essai"_s}, "AdminServeurOrq_essai.xcfg"},
             {{u"-ForcerSuffixeXFCGApp"_s}, "AdminServeurOrq.xcfg"},
             {{u"-ForcerSuffixeXFCGApp"_s, u"-autre"_s}, "AdminServeurOrq.xcfg"},
             {{u"/ForcerSuffixeXFCGApp"_s, u"x..y"_s}, "AdminServeurOrq_x..y.xcfg"},
             {{u"-ForcerSuffixeXFCGApp"_s, u"../../etc/passwd"_s}, nullptr},
             {{u"-ForcerSuffixeXFCGApp"_s, u"a\\b"_s}, nullptr},
             {{u"-ForcerSuffixeXFCGApp"_s, u"a\nb"_s}, nullptr}};
  for (const auto& c : cas) {
    // The first argument is the program's path, as on a real command line, so the option under
    // test starts at the second.
    TLigneDeCommande::DefinirArguments(QStringList{exe} + c.arguments);
    if (c.nom) {
      EXPECT_EQ(TPersistanceParametresApplicatif::NomFichierModule(), QString::fromUtf8(c.nom));
      continue;
    }
    try {
      TPersistanceParametresApplicatif::CreateModule(FInfo, FDossiers, {});
      // Notes the failure without leaving the loop, so the remaining cases are still tried.
      ADD_FAILURE() << c.arguments.last().toStdString();
    } catch (const EPersistanceParametres& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8("Le suffixe du fichier de paramètres donné par -ForcerSuffixeXFCGApp "
                                               "n'est pas un nom de fichier : « %1 ».").arg(c.arguments.last()));
    }
  }
}
