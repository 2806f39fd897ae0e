/*
 * Exercises the zip reader against archives that TQzZipper builds in memory or on disk. Masks
 * choose entries, a destination folder and options decide where they land, and a progress event
 * reports percentages while blocks are written. A reader is opened on a device or on a file, and
 * extraction needs both that and a destination set beforehand. The last test hands an archive to
 * the system's own zip tools, so that writer and reader are not checked only against each other.
 */
#include "Assistance/QzUnZipper.h"
#include "Assistance/QzZipper.h"

#include <QBuffer>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qz_unzipper_essai {

// One row of the mask table: the masks, the archive entry, whether that entry is a folder, and the
// expected answer.
struct CasMasque {
  const char16_t* Masques;
  const char16_t* Entree;
  bool Dossier;
  bool Attendu;
};

class MasquesZip : public ::testing::TestWithParam<CasMasque> {};

TEST_P(MasquesZip, Correspondance) {
  const CasMasque& c = GetParam();
  EXPECT_EQ(CorrespondMasquesZip(QString::fromUtf16(c.Masques), QString::fromUtf16(c.Entree), c.Dossier), c.Attendu)
      << QString::fromUtf16(c.Masques).toStdString() << " / " << QString::fromUtf16(c.Entree).toStdString();
}

// A mask without a folder matches the name at any depth, while docs\*.txt matches only in docs,
// after any drive or \\server\share prefix is dropped. Masks are separated by semicolons, blanks
// around them are ignored, and an empty list matches nothing. Case is ignored, and *.* also takes
// names without a dot. A star inside a mask may stand for nothing, so A*B matches AB, but a final
// star needs at least one character: A* matches AB and not A. A question mark is exactly one
// character.
INSTANTIATE_TEST_SUITE_P(
    Table, MasquesZip,
    ::testing::Values(CasMasque{u"*.txt", u"docs/sous/A.TXT", false, true}, CasMasque{u"*.txt", u"a.txt", false, true},
                      CasMasque{u"docs\\*.txt", u"docs/a.txt", false, true},
                      CasMasque{u"docs\\*.txt", u"autre/a.txt", false, false},
                      CasMasque{u"docs\\*.txt", u"a.txt", false, false},
                      CasMasque{u"C:\\docs\\*.txt", u"docs/a.txt", false, true},
                      CasMasque{u"\\\\serveur\\partage\\docs\\*.txt", u"docs/a.txt", false, true},
                      CasMasque{u"*.txt; *.xml", u"b.xml", false, true}, CasMasque{u"*.txt; *.xml", u"b.csv", false, false},
                      CasMasque{u"*.*", u"LISEZMOI", false, true}, CasMasque{u"*", u"x.y", false, true},
                      CasMasque{u"A*B", u"AB", false, true}, CasMasque{u"a*b", u"axxb", false, true},
                      CasMasque{u"A*", u"A", false, false}, CasMasque{u"A*", u"AB", false, true},
                      CasMasque{u"?.txt", u"a.txt", false, true}, CasMasque{u"?.txt", u"ab.txt", false, false},
                      CasMasque{u"", u"a.txt", false, false}, CasMasque{u" ; ", u"a.txt", false, false},
                      CasMasque{u"docs", u"docs/", true, true}, CasMasque{u"docs", u"docs/a.txt", false, false},
                      CasMasque{u"A**", u"A", false, false}, CasMasque{u"A**", u"AB", false, true},
                      CasMasque{u"*B*", u"AB", false, false}, CasMasque{u"*B*", u"ABC", false, true},
                      CasMasque{u"a*?c", u"abc", false, true}, CasMasque{u"a*?c", u"ac", false, false},
                      // Many stars before a letter the name lacks: answered at once, not after an exponential search.
                      CasMasque{u"******************************x", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false,
                                false}));

class UnZipper : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FDossier.isValid()); }
  QString Chemin(const QString& ANom) const { return FDossier.filePath(ANom); }

  // An archive with a folder entry, two files in it and one at the root.
  QByteArray Archive() {
    QBuffer tampon;
    tampon.open(QIODevice::ReadWrite);
    const auto zipper = CreerInterface<TQzZipper>();
    zipper->OuvrirFlux(&tampon);
    // A name ending in a slash, with no content, is how a zip records a folder.
    zipper->AjouterOctets(u"docs/"_s, {});
    zipper->AjouterOctets(u"docs/a.txt"_s, "alpha");
    zipper->AjouterOctets(u"docs/b.XML"_s, "<b/>");
    zipper->AjouterOctets(u"racine.txt"_s, QByteArray(100000, 'r'));
    zipper->Fermer();
    // The writer does close when it works on a device, unlike the reader in the next test.
    EXPECT_FALSE(zipper->EstOuvert());
    EXPECT_TRUE(tampon.data().startsWith("PK\x03\x04")) << tampon.data().size() << " " << tampon.data().left(8).toHex().toStdString();
    return tampon.data();
  }

  QTemporaryDir FDossier;
};

TEST_F(UnZipper, ExtraireToutSansDossierOuvertRefuseEtUneEntreeDossierNeFaitPasDeFichier) {
  const auto unzipper = CreerInterface<TQzUnZipper>();
  // A try block rather than EXPECT_THROW, because the text of the message is checked as well as
  // its type.
  try {
    unzipper->ExtraireTout();
    ADD_FAILURE() << "aucune exception";
  } catch (const EZipException& e) {
    EXPECT_EQ(e.Message(), u"Le fichier doit être ouvert en lecture"_s);
  }

  QBuffer flux;
  // The data is set before opening, since QBuffer ignores setData once it is open.
  flux.setData(Archive());
  flux.open(QIODevice::ReadOnly);
  unzipper->OuvrirFlux(&flux);
  unzipper->Fermer();
  EXPECT_TRUE(unzipper->EstOuvert());  // an archive read from a device stays open
  unzipper->SetRepertoireDestination(Chemin(u"plat"_s));
  QList<int32_t> pourcentages;
  unzipper->SetOnProgression([&](void*, int32_t p) { pourcentages << p; });
  unzipper->ExtraireTout();
  // Without OptionAvecChemins the paths are dropped and the files land side by side. AllEntries
  // lists folders too, so a docs folder created by mistake would show here.
  EXPECT_EQ(QDir(Chemin(u"plat"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{u"a.txt"_s, u"b.XML"_s, u"racine.txt"_s}));
  // Each entry fits in one block: told before it and once it is written.
  EXPECT_EQ(pourcentages, (QList<int32_t>{0, 100, 0, 100, 0, 100}));

  unzipper->SetOnProgression({});
  unzipper->SetOptions(IUnZipper::OptionAvecChemins);
  unzipper->SetRepertoireDestination(Chemin(u"chemins"_s));
  // The mask has no folder and ignores case, so it finds docs/b.XML; with the paths kept, the file
  // goes back under docs.
  unzipper->ExtraireFichiers(u"*.xml"_s);
  QFile b(Chemin(u"chemins/docs/b.XML"_s));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), QByteArray("<b/>"));
  EXPECT_FALSE(QFile::exists(Chemin(u"chemins/racine.txt"_s)));
  // Still the six values of the first extraction, two for each of its three files: the event was
  // removed before the second one.
  EXPECT_EQ(pourcentages.size(), 6);
}

// An entry larger than a block is told after each block written, by the zip file, until it reaches 100.
TEST_F(UnZipper, UneGrandeEntreeEstSuivieBlocParBloc) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  const auto zipper = CreerInterface<TQzZipper>();
  zipper->OuvrirFlux(&tampon);
  // Two and a half blocks, so that the last one is partial.
  const int64_t taille = TQzZipFile::TailleBloc * 5 / 2;
  zipper->AjouterOctets(u"grand.bin"_s, QByteArray(static_cast<qsizetype>(taille), 'g'));
  zipper->Fermer();
  QBuffer flux;
  flux.setData(tampon.data());
  flux.open(QIODevice::ReadOnly);
  const auto unzipper = CreerInterface<TQzUnZipper>();
  unzipper->OuvrirFlux(&flux);
  QList<int32_t> pourcentages;
  QList<void*> emetteurs;
  unzipper->SetOnProgression([&](void* AEmetteur, int32_t p) {
    pourcentages << p;
    emetteurs << AEmetteur;
  });
  unzipper->SetRepertoireDestination(Chemin(u"grand"_s));
  unzipper->ExtraireTout();
  // 0 comes before the first block, then 1 / 2.5 = 40, 2 / 2.5 = 80, and 100 once the remaining
  // half block is written.
  EXPECT_EQ(pourcentages, (QList<int32_t>{0, 40, 80, 100}));
  // Guards the calls to first() below, which are invalid on an empty list.
  ASSERT_FALSE(emetteurs.isEmpty());
  EXPECT_NE(emetteurs.first(), nullptr);
  EXPECT_EQ(emetteurs.count(emetteurs.first()), emetteurs.size());  // always the zip file
  EXPECT_EQ(QFileInfo(Chemin(u"grand/grand.bin"_s)).size(), taille);

  // The imposed name goes through the same blocks.
  pourcentages.clear();
  unzipper->ExtraireIndex(0, u"impose.bin"_s);
  EXPECT_EQ(pourcentages, (QList<int32_t>{0, 40, 80, 100}));

  // An empty event takes the hook away: nothing more is told.
  unzipper->SetOnProgression({});
  pourcentages.clear();
  unzipper->ExtraireTout();
  EXPECT_TRUE(pourcentages.isEmpty());
}

TEST_F(UnZipper, SelectionNomsEtLecture) {
  QBuffer flux;
  flux.setData(Archive());
  flux.open(QIODevice::ReadOnly);
  const auto unzipper = CreerInterface<TQzUnZipper>();
  unzipper->OuvrirFlux(&flux);
  ASSERT_EQ(unzipper->NombreFichiers(), 4);
  // Names are given with backslashes although the archive stores docs/a.txt.
  EXPECT_EQ(unzipper->NomFichier(1), u"docs\\a.txt"_s);
  unzipper->Selectionner(u"*.txt"_s, true);
  unzipper->Selectionner(u"*.txt"_s, true);
  // Each call to Selectionner adds to the selection without removing duplicates, so the same mask
  // twice gives 1, 3, 1, 3. Code that walks this list meets an entry as often as it was selected.
  EXPECT_EQ(unzipper->IndexSelectionnes(), (QList<int32_t>{1, 3, 1, 3}));
  EXPECT_TRUE(unzipper->EstSelectionne(3));
  EXPECT_FALSE(unzipper->EstSelectionne(2));
  unzipper->ViderSelection();
  EXPECT_TRUE(unzipper->IndexSelectionnes().isEmpty());
  // An empty mask selects nothing; it does not mean everything.
  unzipper->Selectionner(u""_s, false);
  EXPECT_TRUE(unzipper->IndexSelectionnes().isEmpty());

  QBuffer sortie;
  sortie.open(QIODevice::WriteOnly);
  // The character written first shows that reading appends at the current position and does not
  // clear the device.
  sortie.write(">");
  // The entry is found whatever the case, and with backslashes in place of the stored slash.
  unzipper->LireVersFlux(u"DOCS\\A.TXT"_s, &sortie);
  EXPECT_EQ(sortie.data(), QByteArray(">alpha"));
  EXPECT_THROW(unzipper->LireVersFlux(u"absent"_s, &sortie), EZipException);
  // An imposed name never leaves the destination folder.
  unzipper->SetRepertoireDestination(Chemin(u"dest"_s));
  EXPECT_THROW(unzipper->ExtraireIndex(1, u"..\\..\\dehors.txt"_s), EZipException);
  // A subfolder in the imposed name is allowed and created, as long as the result stays under the
  // destination.
  unzipper->ExtraireIndex(1, u"sous\\impose.txt"_s);
  EXPECT_TRUE(QFile::exists(Chemin(u"dest/sous/impose.txt"_s)));
}

// An entry extracted by name gets its date back.
TEST_F(UnZipper, ExtraireFichierRendSaDate) {
  const QString fichier = Chemin(u"date.zip"_s);
  {
    // The inner scope closes the file and flushes it before the zipper opens it by name.
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Archive());
  }
  const auto zipper = CreerInterface<TQzZipper>();
  zipper->Ouvrir(fichier);
  // 2020-01-02 03:04:06, the date in the high word.
  const uint32_t dos = ((2020u - 1980u) << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5) | 3u;
  // The date is in DOS format: 2020 is stored as 40 years after 1980, and seconds are halved, so 3
  // means 6 seconds. An odd number of seconds could not be stored and would not compare equal
  // later. The value stays below 2^31, so the cast to a signed integer keeps it intact.
  zipper->ChangerDateDerniereModification(zipper->IndexDe(u"racine.txt"_s), static_cast<int32_t>(dos));
  zipper->Fermer();
  const auto unzipper = CreerInterface<TQzUnZipper>();
  unzipper->Ouvrir(fichier);
  unzipper->SetRepertoireDestination(Chemin(u"date"_s));
  unzipper->ExtraireFichier(u"RACINE.TXT"_s);
  // The entry was asked for in capitals, but the file on disk takes the name stored in the
  // archive.
  EXPECT_EQ(QFileInfo(Chemin(u"date/racine.txt"_s)).lastModified(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 6)));
  EXPECT_THROW(unzipper->ExtraireFichier(u"absent.txt"_s), EZipException);
  unzipper->Fermer();
  // An archive opened by file name does close, whereas one read from a device stays open after the
  // same call.
  EXPECT_FALSE(unzipper->EstOuvert());
}

TEST(PourcentageExtraction, BornesDeLaProgression) {
  EXPECT_EQ(TQzUnZipper::Pourcentage(0, 10), 0);
  // A total of zero, as for an empty entry, gives 0 instead of dividing by it.
  EXPECT_EQ(TQzUnZipper::Pourcentage(5, 0), 0);
  // The result is cut to a whole number: 33.3 becomes 33.
  EXPECT_EQ(TQzUnZipper::Pourcentage(1, 3), 33);
  // More bytes than announced would give 120; the result is capped at 100.
  EXPECT_EQ(TQzUnZipper::Pourcentage(12, 10), 100);
}

// The archives written pass the tools of the system.
TEST_F(UnZipper, LesArchivesPassentUnzipEtZipinfo) {
  const QString fichier = Chemin(u"outils.zip"_s);
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Archive());
  }
  const auto zipper = CreerInterface<TQzZipper>();
  zipper->Ouvrir(fichier);  // an existing archive grows
  zipper->AjouterFichier(fichier, u"copie/interne.zip"_s);
  zipper->Fermer();
  QProcess unzip;
  // With -t, unzip reads the entries and checks their CRC without writing files; exit code 0 means
  // no error was found.
  unzip.start(u"unzip"_s, {u"-t"_s, fichier});
  // A missing tool fails the test instead of skipping it, so the check cannot silently stop
  // running.
  if (!unzip.waitForStarted(5000)) GTEST_FAIL() << "unzip absent (scripts/dependances.sh l'installe)";
  ASSERT_TRUE(unzip.waitForFinished(30000));
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
  QProcess zipinfo;
  // With -1, zipinfo prints bare names, one per line, which the split below relies on.
  zipinfo.start(u"zipinfo"_s, {u"-1"_s, fichier});
  ASSERT_TRUE(zipinfo.waitForFinished(30000));
  EXPECT_EQ(zipinfo.exitCode(), 0);
  const QStringList noms = QString::fromUtf8(zipinfo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  // The four first entries are still there, in order, with the new one after them, so reopening
  // the archive did not rewrite it from nothing. The stored names use forward slashes.
  EXPECT_EQ(noms, (QStringList{u"docs/"_s, u"docs/a.txt"_s, u"docs/b.XML"_s, u"racine.txt"_s, u"copie/interne.zip"_s}));
}

}  // namespace qz_unzipper_essai
