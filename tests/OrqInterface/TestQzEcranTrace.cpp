// The trace window: one window per new trace, the comparison offered only against a previous, different trace
// when a comparison tool is there, and the tool started on two UTF-8 files with the arguments it takes.

#include "Application/Systeme/MagasinRegistre.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Orthographe/QzSpellRichEdit.h"
#include "Dialogues/Debogage/QzEcranTrace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stand-in for the comparison tool: it writes its arguments, one a line, to the file next to it.
QString CreerOutilFactice(const QTemporaryDir& ADossier, const QString& ANom) {
  const QString script = ADossier.filePath(ANom);
  QFile f(script);
  if (!f.open(QIODevice::WriteOnly)) return {};
  // The arguments go first to a temporary name, then a rename puts them in place: a test that
  // waits for the .args file to exist thus never reads it half written. The move is called as
  // /bin/mv because SetUp leaves just the test's folder in PATH, where a bare mv would not be
  // found.
  f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n/bin/mv \"$0.args.tmp\" \"$0.args\"\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return script;
}

// Goes through Qt's top-level windows and keeps the trace windows that are visible. Qt promises no
// order for them, so first() picks a known window only when the list holds one.
QList<TFicheTrace*> FichesTrace() {
  QList<TFicheTrace*> fiches;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TFicheTrace*>(w); f && f->isVisible()) fiches << f;
  return fiches;
}

// Puts the registry store's files and the PATH under a temporary folder of the test's own.
// GoogleTest builds a new fixture for each test, so a tool or a key written by one is not found by
// the next.
class EcranTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    TMagasinRegistre::DefinirFichiers(FDossier.filePath("machine.json"), FDossier.filePath("utilisateur.json"));
    // Read before the PATH is replaced, since TearDown puts this value back.
    FChemin = qgetenv("PATH");
    // No meld of the machine's: the tests say which tool there is.
    qputenv("PATH", FDossier.path().toUtf8());
  }
  void TearDown() override {
    for (TFicheTrace* f : FichesTrace()) delete f;
    qputenv("PATH", FChemin);
    TMagasinRegistre::DefinirFichiers(QString(), QString());
  }
  QTemporaryDir FDossier;
  QByteArray FChemin;
};

TEST_F(EcranTrace, LaMemeTraceDeuxFoisNOuvreQuUneFenetreEtLaPremiereNeCompareRien) {
  // SetUp makes this folder the whole PATH, so a script named meld is the tool found. With a tool
  // present, the button hidden on the first window can be put down to the lack of a previous
  // trace.
  CreerOutilFactice(FDossier, QStringLiteral("meld"));
  const IPtr<TAfficheurTraceFicheTrace> afficheur(CreerInterface<TAfficheurTraceFicheTrace>(QStringLiteral("Console")));
  ASSERT_FALSE(afficheur->Outil().EstVide());
  afficheur->AfficherTrace(QStringLiteral("ERREURS LECTURE BASE"), QStringLiteral("a"), QStringLiteral("cle"), true, 1);
  afficheur->AfficherTrace(QStringLiteral("ERREURS LECTURE BASE"), QStringLiteral("a"), QStringLiteral("cle"), true, 1);
  ASSERT_EQ(FichesTrace().size(), 1);
  TFicheTrace* premiere = FichesTrace().first();
  EXPECT_EQ(premiere->windowTitle(), u"Console");
  EXPECT_EQ(premiere->MemoTrace->GetTexte(), u"ERREURS LECTURE BASE\r\na");
  EXPECT_FALSE(premiere->BtnComparaisonTraces->isVisibleTo(premiere));
  afficheur->AfficherTrace(QStringLiteral("ERREURS LECTURE BASE"), QStringLiteral("b"), QStringLiteral("cle"), true, 1);
  ASSERT_EQ(FichesTrace().size(), 2);
  // Asked of the displayer, as the list of windows does not tell which one is newer.
  TFicheTrace* seconde = afficheur->DerniereFiche();
  ASSERT_NE(seconde, nullptr);
  EXPECT_TRUE(seconde->LabelTracesDifferentes->isVisibleTo(seconde));
  EXPECT_TRUE(seconde->BtnComparaisonTraces->isVisibleTo(seconde));
}

TEST_F(EcranTrace, LeModeZeroEnregistreSansRienMontrer) {
  const IPtr<TAfficheurTraceFicheTrace> afficheur(CreerInterface<TAfficheurTraceFicheTrace>(QStringLiteral("Console")));
  afficheur->AfficherTrace(QStringLiteral("E"), QStringLiteral("a"), QStringLiteral("cle"), true, 0);
  EXPECT_TRUE(FichesTrace().isEmpty());
  // Same trace as the call in mode 0: it stays hidden because that call already counted as the
  // previous one. Had mode 0 recorded nothing, a window would open here.
  afficheur->AfficherTrace(QStringLiteral("E"), QStringLiteral("a"), QStringLiteral("cle"), true, 1);
  EXPECT_TRUE(FichesTrace().isEmpty()) << "the trace was recorded";
  // Without a tool a different trace shows, with nothing to compare.
  afficheur->AfficherTrace(QStringLiteral("E"), QStringLiteral("b"), QStringLiteral("cle"), true, 1);
  ASSERT_EQ(FichesTrace().size(), 1);
  EXPECT_FALSE(FichesTrace().first()->LabelTracesDifferentes->isVisibleTo(FichesTrace().first()));
}

TEST_F(EcranTrace, LOutilDeLaCleUtilisateurRecoitSesArgumentsEtDeuxFichiersUtf8) {
  const QString outil = CreerOutilFactice(FDossier, QStringLiteral("comparateur"));
  // A meld is on the PATH as well, so the .args file found beside comparateur shows that the
  // user's key is preferred.
  CreerOutilFactice(FDossier, QStringLiteral("meld"));
  ASSERT_TRUE(TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Utilisateur,
                                             QStringLiteral("Software\\Thingamahoochie\\WinMerge"),
                                             QStringLiteral("Executable"), outil));
  TFicheTrace fiche(nullptr);
  fiche.MemoTrace->SetTexte(QStringLiteral("nouvelle é"));
  fiche.SetComparaison(QStringLiteral("ancienne"), TrouverOutilComparaison());
  const QStringList fichiers = fiche.BtnComparaisonTracesClick();
  ASSERT_EQ(fichiers.size(), 2);
  // A GUID between braces: 32 hexadecimal digits and 4 hyphens make the 36 characters, in upper
  // case.
  const QRegularExpression nom(QStringLiteral("^Verificateur_\\{[0-9A-F-]{36}\\}\\.log$"));
  for (const QString& f : fichiers) EXPECT_TRUE(nom.match(QFileInfo(f).fileName()).hasMatch()) << f.toStdString();
  QFile ancien(fichiers.at(0)), nouveau(fichiers.at(1));
  ASSERT_TRUE(ancien.open(QIODevice::ReadOnly) && nouveau.open(QIODevice::ReadOnly));
  // The expected bytes open with the UTF-8 byte order mark. The literal is cut in two because a
  // hexadecimal escape takes every hex digit that follows: joined, the a of ancienne would be read
  // as part of the last escape.
  EXPECT_EQ(ancien.readAll(), QByteArray("\xEF\xBB\xBF" "ancienne"));
  EXPECT_EQ(nouveau.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("nouvelle é").toUtf8());
  const QString sortie = outil + QStringLiteral(".args");
  // The tool runs as a process of its own, so its output appears some time after the click; the
  // wait ends once the file exists and fails after 30 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(sortie); }, 30000));
  QFile args(sortie);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"/e", "/wl", "/wr", "/dl", "Ancienne trace", "/dr", "Nouvelle trace", fichiers.at(0),
                         fichiers.at(1)}));
}

// The two traces may hold the school's data: they are written in a new folder of the user's alone (0700, in the
// user's cache folder, never the shared temporary folder), each file 0600 from its creation whatever the umask,
// and the folder goes with the window.
TEST_F(EcranTrace, LesFichiersDeLaComparaisonSontAuSeulUtilisateur) {
  const QString outil = CreerOutilFactice(FDossier, QStringLiteral("comparateur"));
  const QString cache = FDossier.filePath(QStringLiteral("cache"));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
  // With a umask of 0 the system takes no permission away, so a mode left at the usual 666 or 777
  // would show up as such below.
  const mode_t umaskAvant = ::umask(0);
  // Gives the permission bits in octal, as 700, with a suffix when the owner is another user, or
  // "absent" when the path cannot be read. lstat does not follow a symbolic link, so a link would
  // show its own mode.
  const auto mode = [](const QString& AChemin) {
    struct stat etat {};
    if (::lstat(QFile::encodeName(AChemin).constData(), &etat) != 0) return QStringLiteral("absent");
    return QString::number(etat.st_mode & 07777, 8) + (etat.st_uid == ::geteuid() ? QString() : QStringLiteral(" autre"));
  };
  QStringList fichiers;
  QStringList modes;
  {
    TFicheTrace fiche(nullptr);
    fiche.MemoTrace->SetTexte(QStringLiteral("nouvelle"));
    fiche.SetComparaison(QStringLiteral("ancienne"), TOutilComparaison{outil, {}});
    fichiers = fiche.BtnComparaisonTracesClick();
    ASSERT_EQ(fichiers.size(), 2);
    const QString dossier = QFileInfo(fichiers.at(0)).absolutePath();
    // Taken while the window lives, since its destruction removes the folder: the common parent,
    // the comparison's folder, then the old and the new trace.
    modes = {mode(QFileInfo(dossier).absolutePath()), mode(dossier), mode(fichiers.at(0)), mode(fichiers.at(1))};
    EXPECT_TRUE(dossier.startsWith(cache + QStringLiteral("/orq-temporaire/Verificateur-"))) << dossier.toStdString();
    EXPECT_EQ(QFileInfo(fichiers.at(1)).absolutePath(), dossier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(outil + QStringLiteral(".args")); }, 30000));
  }
  ::umask(umaskAvant);
  qunsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(modes, (QStringList{QStringLiteral("700"), QStringLiteral("700"), QStringLiteral("600"),
                                QStringLiteral("600")}));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(fichiers.at(0)).absolutePath()));
}

TEST_F(EcranTrace, SansCleMeldSurLeCheminAvecSesEtiquettes) {
  EXPECT_TRUE(TrouverOutilComparaison().EstVide());
  const QString meld = CreerOutilFactice(FDossier, QStringLiteral("meld"));
  // The same lookup gave nothing before the script existed, so the answer cannot be one remembered
  // from the first call.
  const TOutilComparaison outil = TrouverOutilComparaison();
  EXPECT_EQ(outil.Programme, meld);
  EXPECT_EQ(ArgumentsComparaison(outil, QStringLiteral("a.log"), QStringLiteral("b.log")),
            (QStringList{"--label", "Ancienne trace", "--label", "Nouvelle trace", "a.log", "b.log"}));
}

}  // namespace
