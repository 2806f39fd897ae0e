/*
 * Runs the installation and uninstallation inside the test process and checks the exit code, the
 * files, the registry values and the firewall rules they leave. The registry and the common data
 * folder are redirected to a temporary folder, and the firewall is a map in memory. Each run
 * builds a new application, which offers that firewall as an extension between its initialisation
 * and its end. The firewall belongs to the fixture and so outlives the runs: a test can install
 * twice, then uninstall, and see what each run changed.
 */
#include "Application/ApplicationInstallation.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/GestionGlobaleEvenements.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Application/ServicesApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "Application/Fichiers/QzPath.h"
#include "Plateforme/InitialisationDifferee.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The language records: one value per executable under the maker's key.
const QString CleLocales = QStringLiteral("\\Software\\Talmeo\\Locales");

// A firewall in memory. Its log notes the requests to add or remove but not the queries, so its
// length shows whether a run tried to change anything.
class TParefeuEssai : public TObjetInterfacable, public IParefeuSysteme {
  ORQ_INTERFACES(TParefeuEssai, TObjetInterfacable, IParefeuSysteme)

 public:
  TParefeuEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool RegleExiste(const QString& ANom) override { return Regles.contains(ANom); }
  bool AjouterRegle(const QString& ANom, const QString& AApplication) override {
    Journal << QStringLiteral("ajout ") + ANom;
    Regles.insert(ANom, AApplication);
    return true;
  }
  // The request is logged even when no rule has that name; the result tells whether one was really
  // removed.
  bool SupprimerRegle(const QString& ANom) override {
    Journal << QStringLiteral("suppression ") + ANom;
    return Regles.remove(ANom) > 0;
  }
  // The rule's name gives the path of the application it lets through.
  QMap<QString, QString> Regles;
  QStringList Journal;
};

// The real installation with two changes: it uses the test's firewall, and its final hooks only
// note that they were reached, with the kind of installation as a number.
class TInstallationEssai : public TApplicationInstallation {
 public:
  TInstallationEssai(const IPtr<IInformationApplication>& information, const IPtr<TParefeuEssai>& parefeu)
      : TApplicationInstallation(information), FParefeu(parefeu) {}
  QStringList Etapes;

 protected:
  // The base goes first here and last in Terminer, so the firewall is registered and withdrawn
  // while the base's own set-up is in place.
  void Initialiser() override {
    TApplicationInstallation::Initialiser();
    AjouterExtension(IParefeuSysteme::IID, IPtr<IInterface>(FParefeu->CommeIInterface()));
  }
  void Terminer() override {
    SupprimerExtension(IParefeuSysteme::IID);
    TApplicationInstallation::Terminer();
  }
  void ApresInstallation(const IPtr<IDossierSpecial>&, const IPtr<IInformationApplication>&,
                         TypeGenreInstallation genre) override {
    Etapes << QStringLiteral("après installation %1").arg(genre);
  }
  void ApresDesinstallation(const IPtr<IDossierSpecial>&, const IPtr<IInformationApplication>&,
                            TypeGenreInstallation genre) override {
    Etapes << QStringLiteral("après désinstallation %1").arg(genre);
  }

 private:
  IPtr<TParefeuEssai> FParefeu;
};

class Installation : public ::testing::Test {
 protected:
  // The registry files are redirected before the first write. The override then moves the common
  // data folder to D, which is where DossierSociete looks.
  void SetUp() override {
    ASSERT_TRUE(FTmp.isValid());
    TMagasinRegistre::DefinirFichiers(FTmp.path() + "/registre/machine.json", FTmp.path() + "/registre/user.json");
    ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, CleSurchargesRepertoires(),
                                               QStringLiteral("CSIDL_COMMON_APPDATA"), FTmp.path() + "/D"));
    DefinirCheminExecutable(Executable());
  }
  // All of this is state of the whole process, which would otherwise reach the next test; it is
  // undone even when the test fails.
  void TearDown() override {
    TSingletonDictionnaireExtensions::Finaliser();
    OublierRestrictionsApiWindows();
    TServicesApplication::Finaliser();
    OublierInitialisationsDifferees();
    TLigneDeCommande::OublierArguments();
    TMagasinRegistre::DefinirFichiers(QString(), QString());
    DefinirCheminExecutable(QString());
  }
  QString Executable() const { return FTmp.path() + "/bin/AdminServeurOrq.exe"; }
  QString DossierSociete() const { return FTmp.path() + "/D/Talmeo/"; }

  // Puts the executable's path before the arguments, as on a real command line. The steps replace
  // the content of the list received rather than adding to it, so one list can serve several runs.
  int Lancer(const QStringList& arguments, QStringList* etapes = nullptr) {
    TLigneDeCommande::DefinirArguments(QStringList{Executable()} + arguments);
    TInstallationEssai application(
        IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
            QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1}, TypePlateforme::win64,
            TypePaysDistribution::FRANCE, sedAucune)),
        FParefeu);
    application.Execute();
    if (etapes) *etapes = application.Etapes;
    return application.CodeSortie();
  }

  QTemporaryDir FTmp;
  IPtr<TParefeuEssai> FParefeu = CreerInterface<TParefeuEssai>();
};

TEST(ApplicationInstallation, PremierParametreEtNomDeRegle) {
  // The case is ignored, but the word must be whole and without a dash: "installer" and "-install"
  // are refused.
  for (const char* mot : {"install", "INSTALL", "Install", "uninstall", "UnInstall"})
    EXPECT_TRUE(TApplicationInstallation::GereCePremierParametre(QString::fromLatin1(mot))) << mot;
  for (const char* mot : {"", "installer", "-install", "desinstall"})
    EXPECT_FALSE(TApplicationInstallation::GereCePremierParametre(QString::fromLatin1(mot))) << mot;
  // Two copies in two folders: two rules, which differ only by the path's checksum.
  const QString a = TApplicationInstallation::NomRegleParefeu(QStringLiteral("/opt/a/AdminServeurOrq.exe"));
  const QString b = TApplicationInstallation::NomRegleParefeu(QStringLiteral("/opt/b/AdminServeurOrq.exe"));
  EXPECT_TRUE(a.startsWith(QStringLiteral("AdminServeurOrq (")));
  EXPECT_TRUE(b.startsWith(QStringLiteral("AdminServeurOrq (")));
  EXPECT_NE(a, b);
  // Pins the form of the name: the file's name without folder or extension, then eight hexadecimal
  // digits computed from the path. Uninstalling finds the rule by this name, so a change in the
  // computation would leave older rules behind.
  EXPECT_EQ(TApplicationInstallation::NomRegleParefeu(QStringLiteral("123456789")), QStringLiteral("123456789 (C58B273A)"));
}

TEST_F(Installation, InstallationStandard) {
  QStringList etapes;
  EXPECT_EQ(Lancer({QStringLiteral("INSTALL"), QStringLiteral("--lang"), QStringLiteral("1036")}, &etapes), 0);
  EXPECT_TRUE(QFileInfo(DossierSociete() + "install.txt").isFile());
  EXPECT_EQ(FParefeu->Regles.value(TApplicationInstallation::NomRegleParefeu(Executable())), Executable());
  EXPECT_EQ(etapes, QStringList{QStringLiteral("après installation 0")});
  QString valeur;
  // The language is stored under the executable's full path, so copies in different folders each
  // keep their own.
  EXPECT_TRUE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, CleLocales,
                                           Executable(), valeur));
  EXPECT_EQ(valeur, QStringLiteral("1036"));
  const QString cle = TApplicationInstallation::CleSourceJournal(Executable(), QStringLiteral("2025"));
  EXPECT_EQ(cle, QStringLiteral("\\SYSTEM\\CurrentControlSet\\Services\\Eventlog\\Application\\AdminServeurOrq 2025"));

  // A second installation leaves the existing rule alone.
  EXPECT_EQ(Lancer({QStringLiteral("install")}), 0);
  // Still the one addition made by the first run: the second found the rule and requested no
  // change.
  EXPECT_EQ(FParefeu->Journal.size(), 1);

  EXPECT_EQ(Lancer({QStringLiteral("uninstall")}, &etapes), 0);
  EXPECT_TRUE(FParefeu->Regles.isEmpty());
  EXPECT_FALSE(TMagasinRegistre::LireValeur(TypeRucheRegistre::Machine, CleLocales,
                                            Executable(), valeur));
  EXPECT_EQ(etapes, QStringList{QStringLiteral("après désinstallation 0")});
}

// Creates a real system group, hence the need for root. The process number in its name keeps
// parallel runs apart.
TEST_F(Installation, EnAdministrateurLeGroupeDuServiceEstCreeEtPartageLeDossier) {
  if (::geteuid() != 0) GTEST_SKIP() << "un groupe ne peut être créé qu'en administrateur";
  const QString nom = QStringLiteral("orq-essai-%1").arg(::getpid());
  TApplicationInstallation::DefinirNomGroupeService(nom);
  const gid_t avant = GroupeService();
  const int code = Lancer({QStringLiteral("install")});
  const group* groupe = getgrnam(nom.toLatin1().constData());
  // The number is copied at once, because getgrnam returns a pointer to storage that later calls
  // may reuse.
  const gid_t gid = groupe ? groupe->gr_gid : static_cast<gid_t>(-1);
  const gid_t service = GroupeService();
  // The settings are reset and the group deleted before the first expectation, so a failed one
  // cannot leave the group on the machine.
  DefinirGroupeService(static_cast<gid_t>(-1));
  TApplicationInstallation::DefinirNomGroupeService(QString());
  if (groupe) QProcess::execute(QStringLiteral("/usr/sbin/groupdel"), {nom});
  EXPECT_EQ(code, 0);
  ASSERT_NE(groupe, nullptr);
  EXPECT_NE(gid, avant);
  EXPECT_EQ(service, gid);
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(DossierSociete()).constData(), &etat), 0);
  EXPECT_EQ(etat.st_gid, gid);
  // The bits wanted are the group's read, write and search rights and the set-group-ID bit, which
  // makes new entries in the folder take its group.
  EXPECT_EQ(etat.st_mode & 02070, 02070u);
}

// The two options share the work: --serveur adds the rule and leaves the data folder's file out,
// --admin does the reverse. The rules are cleared in between so that the second run is judged on
// its own.
TEST_F(Installation, ServeurEtAdministration) {
  EXPECT_EQ(Lancer({QStringLiteral("install"), QStringLiteral("--serveur")}), 0);
  EXPECT_FALSE(QFileInfo::exists(DossierSociete() + "install.txt"));
  EXPECT_EQ(FParefeu->Regles.size(), 1);
  FParefeu->Regles.clear();
  EXPECT_EQ(Lancer({QStringLiteral("install"), QStringLiteral("--admin")}), 0);
  EXPECT_TRUE(QFileInfo(DossierSociete() + "install.txt").isFile());
  EXPECT_TRUE(FParefeu->Regles.isEmpty());
}

TEST_F(Installation, CodesDeSortie) {
  QStringList etapes;
  // An invalid language fails the initialisation: nothing is done.
  EXPECT_EQ(Lancer({QStringLiteral("install"), QStringLiteral("--lang"), QStringLiteral("x")}, &etapes), 64);
  EXPECT_TRUE(etapes.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(DossierSociete()));
  EXPECT_TRUE(FParefeu->Regles.isEmpty());
  // --service: every step runs, then the run fails.
  EXPECT_EQ(Lancer({QStringLiteral("install"), QStringLiteral("--service")}, &etapes), 70);
  EXPECT_EQ(etapes, QStringList{QStringLiteral("après installation 0")});
  EXPECT_TRUE(QFileInfo(DossierSociete() + "install.txt").isFile());
  // A data folder that cannot be made stops the installation with 70.
  QFile::remove(DossierSociete() + "install.txt");
  QDir(DossierSociete()).removeRecursively();
  // A plain file now has the name of the data folder, so the folder cannot be created, even by
  // root.
  QFile bloque(FTmp.path() + "/D/Talmeo");
  ASSERT_TRUE(bloque.open(QIODevice::WriteOnly));
  bloque.close();
  // Removes the rule left by the --service run; the last check can then show that the failed run
  // stopped before it reached the firewall.
  FParefeu->Regles.clear();
  EXPECT_EQ(Lancer({QStringLiteral("install")}, &etapes), 70);
  EXPECT_TRUE(etapes.isEmpty());
  EXPECT_TRUE(FParefeu->Regles.isEmpty());
}

}  // namespace
