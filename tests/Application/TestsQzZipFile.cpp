/*
 * Checks the zip archive class by writing archives into a temporary folder and reading them back,
 * with zlib, unzip, zip and Python as outside references. Much of it concerns the exchange stream,
 * a header followed by an entry's still compressed data, which RecupererFluxCompresse produces and
 * AjouterFluxCompresse adds to another archive without recompressing. The other tests cover name
 * lookup, changes to dates and attributes, extraction confined to its folder, and damaged input.
 * An object can be reopened after Close, and the mode given to Open decides whether changes are
 * accepted.
 */
#include "Application/Fichiers/QzZipFile.h"

#include "support/BibliothequeChargee.h"
#include "support/MessageLeve.h"
#include "support/OraclePython.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one, so compare
// the result with known content.
QByteArray LireFichier(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EcrireFichierZip(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

// Same argument, same bytes: the tests call it again to get the expected content instead of
// keeping a copy. The repeated words make it compress well.
QByteArray Texte(int n) {
  QByteArray t;
  for (int i = 0; i < n; ++i) t += "ligne " + QByteArray::number(i % 97) + " de texte qui se comprime bien\n";
  return t;
}

// Computed directly with zlib, so the expected checksum does not come from the class under test.
uint32_t Crc(const QByteArray& octets) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(octets.constData()), static_cast<uInt>(octets.size())));
}

// Low byte first, as zip stores its numbers: 0x7075 is written as 75 then 70.
void Ecrire16(QByteArray& cible, uint16_t valeur) {
  cible.append(static_cast<char>(valeur & 0xFF)).append(static_cast<char>(valeur >> 8));
}
void Ecrire32(QByteArray& cible, uint32_t valeur) {
  Ecrire16(cible, static_cast<uint16_t>(valeur & 0xFFFF));
  Ecrire16(cible, static_cast<uint16_t>(valeur >> 16));
}

// A Unicode Path item (0x7075) naming the entry, whose checksum is the CRC-32 of the name it goes with.
QByteArray ItemCheminUnicode(const QByteArray& nomStocke, const QString& nomUnicode, uint8_t version = 1) {
  // The data is one version byte, four checksum bytes and the name in UTF-8; the size written
  // before it counts all three. For "brut.bin" that is 1 + 4 + 8 = 13.
  QByteArray donnees;
  donnees.append(static_cast<char>(version));
  Ecrire32(donnees, Crc(nomStocke));
  donnees.append(nomUnicode.toUtf8());
  QByteArray item;
  Ecrire16(item, 0x7075);
  Ecrire16(item, static_cast<uint16_t>(donnees.size()));
  return item + donnees;
}

// Replaces the extra field of an exchange stream.
QByteArray AvecExtra(const QByteArray& flux, const QByteArray& extra) {
  int64_t offset = 0;
  // Also sets offset to the first byte of the compressed data, which is copied unchanged below.
  const TZipHeader e = TQzZipFile::LireEnteteFluxCompresse(flux, offset);
  // The first 42 bytes have a fixed layout, with the length of the extra field at 30 and 31, low
  // byte first. It must match the new field, or the comment and data after it would be read from
  // the wrong place.
  QByteArray resultat = flux.left(42);
  resultat[30] = static_cast<char>(extra.size() & 0xFF);
  resultat[31] = static_cast<char>(extra.size() >> 8);
  return resultat + e.FileName + extra + e.FileComment + flux.mid(offset);
}

class ZipFile : public ::testing::Test {
 protected:
  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }

  // An archive of three entries written by us.
  QString ArchiveExemple(const QString& nom = QStringLiteral("exemple.zip")) {
    const QString chemin = Chemin(nom);
    TQzZipFile zip;
    zip.Open(chemin, TZipMode::zmWrite);
    // Tests refer to these entries by index: 0 is compressed, 1 is stored as is, 2 has a name
    // outside ASCII.
    zip.AddDonnees(Texte(500), "dossier/texte.txt");
    zip.AddDonnees("brut", "brut.bin", TZipCompression::zcStored);
    zip.AddDonnees(QString("accentué é").toUtf8(), QString("Été/Résumé.txt"));
    zip.Close();
    return chemin;
  }

  QTemporaryDir FDossier;
};

// The program starts without the archive library (nor the compression it needs): an archive object alone does not
// open it, the first archive opened does.
TEST_F(ZipFile, BibliothequeOuverteALaPremiereArchive) {
  // A library loaded by an earlier test may still be in this process, so the check only means
  // something in a new one.
  if (RejoueDansUnProcessusNeuf()) return;
  ASSERT_FALSE(BibliothequeChargee("libzip.so.4"));
  TQzZipFile zip;
  EXPECT_FALSE(BibliothequeChargee("libzip.so.4"));
  zip.Open(Chemin(QStringLiteral("premiere.zip")), TZipMode::zmWrite);
  EXPECT_TRUE(BibliothequeChargee("libzip.so.4"));
  zip.AddDonnees("contenu", "entree.txt");
  zip.Close();
  zip.Open(Chemin(QStringLiteral("premiere.zip")), TZipMode::zmRead);
  EXPECT_EQ(zip.Read("entree.txt"), "contenu");
}

TEST_F(ZipFile, EcritPuisRelitLesEntreesDansLeurOrdre) {
  const QString chemin = ArchiveExemple();
  TQzZipFile zip;
  zip.Open(chemin, TZipMode::zmRead);
  EXPECT_EQ(zip.FileNames(), QStringList({"dossier/texte.txt", "brut.bin", QString("Été/Résumé.txt")}));
  EXPECT_EQ(zip.Read(0), Texte(500));
  EXPECT_EQ(zip.Read("BRUT.BIN"), "brut");
  // In the zip format method 8 is deflate and 0 is stored.
  EXPECT_EQ(zip.FileInfo(0).CompressionMethod, 8);
  EXPECT_EQ(zip.FileInfo(1).CompressionMethod, 0);
  EXPECT_EQ(zip.FileInfo(0).CRC32, Crc(Texte(500)));
  // Bit 11 of the flags tells readers that the name is in UTF-8.
  EXPECT_NE(zip.FileInfo(2).Flag & 0x0800, 0) << "nom non ASCII en UTF-8";
  // Size is the position just past the last entry's data: its header offset, 30 fixed header
  // bytes, the name, the extra field and the compressed data.
  EXPECT_EQ(zip.Size(), zip.FileInfo(2).LocalHeaderOffset + 30 + zip.FileInfo(2).FileName.size() +
                            zip.FileInfo(2).ExtraField.size() + zip.FileInfo(2).CompressedSize);
}

TEST_F(ZipFile, IndexOfIgnoreLaCasseAsciiEtLesSeparateurs) {
  TQzZipFile zip;
  zip.Open(Chemin("index.zip"), TZipMode::zmWrite);
  zip.AddDonnees("1", "a/b.txt");
  zip.AddDonnees("2", QString("dossier/Élève.txt"));
  // The lookup already works while the archive is being written, before Close.
  EXPECT_EQ(zip.IndexOf("A\\B.TXT"), 0);
  EXPECT_EQ(zip.IndexOf("a/b.txt"), 0);
  EXPECT_EQ(zip.IndexOf("DOSSIER\\Élève.TXT"), 1);
  EXPECT_EQ(zip.IndexOf(QString("dossier/élève.txt")), -1) << "la casse des lettres accentuées compte";
  EXPECT_EQ(zip.IndexOf("a/b.tx"), -1);
  // The newest entry of a name is found first.
  zip.AddDonnees("3", "A/B.TXT");
  EXPECT_EQ(zip.IndexOf("a\\b.txt"), 2);
  zip.Close();

  // Many entries: each is found through its own bucket.
  TQzZipFile grand;
  grand.Open(Chemin("grand.zip"), TZipMode::zmWrite);
  for (int i = 0; i < 3000; ++i) grand.AddDonnees(QByteArray::number(i), QString("f/%1.txt").arg(i), TZipCompression::zcStored);
  grand.Close();
  grand.Open(Chemin("grand.zip"), TZipMode::zmRead);
  for (int i = 0; i < 3000; i += 7) ASSERT_EQ(grand.IndexOf(QString("F\\%1.TXT").arg(i)), i);
}

TEST_F(ZipFile, ArchiveOuverteEnEcritureSansChangementResteIdentique) {
  const QString chemin = ArchiveExemple();
  const QByteArray avant = LireFichier(chemin);
  // The date catches what comparing bytes cannot: an archive written again with the same content.
  const QDateTime date = QFileInfo(chemin).lastModified();
  TQzZipFile zip;
  zip.Open(chemin, TZipMode::zmReadWrite);
  EXPECT_EQ(zip.Read(0), Texte(500));
  EXPECT_FALSE(zip.RecupererFluxCompresse(1).isEmpty());
  zip.Close();
  EXPECT_EQ(LireFichier(chemin), avant);
  EXPECT_EQ(QFileInfo(chemin).lastModified(), date);
}

TEST_F(ZipFile, CopieBruteGardeDonneesCrcEtTailles) {
  const QString source = ArchiveExemple();
  TQzZipFile lecture;
  lecture.Open(source, TZipMode::zmRead);
  const QString cible = Chemin("cible.zip");
  TQzZipFile ecriture;
  ecriture.Open(cible, TZipMode::zmWrite);
  // This extra first entry shifts the copies by one, so entry i of the source is entry i + 1 here.
  ecriture.AddDonnees("déjà là", "premier.txt");
  // An empty name keeps the one held in the stream, as the comparison of FileNames below confirms.
  for (int i = 0; i < lecture.FileCount(); ++i) ecriture.AjouterFluxCompresse(QString(), lecture.RecupererFluxCompresse(i));
  QBuffer flux;
  flux.setData(lecture.RecupererFluxCompresse(0));
  flux.open(QIODevice::ReadOnly);
  // Leaves the device in the middle of the header: the stream must be read whole wherever the
  // device stands.
  flux.seek(10);
  ecriture.AjouterFluxCompresse("renomme/texte.txt", flux);
  EXPECT_EQ(ecriture.IndexOf("RENOMME\\TEXTE.TXT"), 4);
  ecriture.Close();

  TQzZipFile copie;
  copie.Open(cible, TZipMode::zmRead);
  ASSERT_EQ(copie.FileCount(), 5);
  EXPECT_EQ(copie.FileNames().mid(1, 3), lecture.FileNames());
  for (int i = 0; i < lecture.FileCount(); ++i) {
    const TZipHeader& a = lecture.FileInfo(i);
    const TZipHeader& b = copie.FileInfo(i + 1);
    EXPECT_EQ(b.CRC32, a.CRC32);
    EXPECT_EQ(b.CompressedSize, a.CompressedSize);
    EXPECT_EQ(b.UncompressedSize, a.UncompressedSize);
    EXPECT_EQ(b.CompressionMethod, a.CompressionMethod);
    EXPECT_EQ(b.ModifiedDateTime, a.ModifiedDateTime);
    EXPECT_EQ(b.ExternalAttributes, a.ExternalAttributes);
    // The stored bytes are those of the source, byte for byte.
    int64_t oa = 0, ob = 0;
    const QByteArray fa = lecture.RecupererFluxCompresse(i), fb = copie.RecupererFluxCompresse(i + 1);
    // The headers are skipped on each side by their own length, so that only the compressed data
    // is compared.
    TQzZipFile::LireEnteteFluxCompresse(fa, oa);
    TQzZipFile::LireEnteteFluxCompresse(fb, ob);
    EXPECT_EQ(fb.mid(ob), fa.mid(oa));
    EXPECT_EQ(copie.Read(i + 1), lecture.Read(i));
  }
  EXPECT_EQ(copie.Read("renomme/texte.txt"), Texte(500));
}

TEST_F(ZipFile, FluxDEchangeAuFormatAttendu) {
  const QString chemin = ArchiveExemple();
  TQzZipFile zip;
  zip.Open(chemin, TZipMode::zmRead);
  const QByteArray flux = zip.RecupererFluxCompresse(1);
  ASSERT_GE(flux.size(), 42);
  // The stream starts with the signature of a zip local header, but its fixed part is 42 bytes
  // long instead of 30, so the name begins at 42.
  EXPECT_EQ(flux.left(4), QByteArray("PK\x03\x04", 4));
  EXPECT_EQ(static_cast<uint8_t>(flux[28]), 8) << "longueur du nom";
  EXPECT_EQ(flux.mid(42, 8), "brut.bin");
  EXPECT_TRUE(flux.endsWith("brut"));
}

TEST_F(ZipFile, CheminUnicodeObsoleteRetireALaCopie) {
  const QString source = ArchiveExemple();
  TQzZipFile lecture;
  lecture.Open(source, TZipMode::zmRead);
  const QByteArray flux = lecture.RecupererFluxCompresse(1);
  int64_t offset = 0;
  TZipHeader e = TQzZipFile::LireEnteteFluxCompresse(flux, offset);
  // An item whose checksum matches the stored name is valid; under a new name it is stale.
  QByteArray autre;
  // A well-formed item with another identifier, three bytes long, to show that only the stale item
  // is removed.
  Ecrire16(autre, 0xCAFE);
  Ecrire16(autre, 3);
  autre += "abc";
  e.ExtraField = ItemCheminUnicode(e.FileName, "brut.bin") + autre;
  EXPECT_TRUE(TQzZipFile::TesterExtraFields(e));
  TZipHeader renomme = e;
  // The extra field is unchanged, but its checksum is that of "brut.bin" and no longer fits the
  // name.
  renomme.FileName = "nouveau.bin";
  EXPECT_FALSE(TQzZipFile::TesterExtraFields(renomme));
  TZipHeader mauvaiseVersion = e;
  mauvaiseVersion.ExtraField = ItemCheminUnicode(e.FileName, "brut.bin", 2);
  EXPECT_FALSE(TQzZipFile::TesterExtraFields(mauvaiseVersion));
  TZipHeader pasUtf8 = e;
  pasUtf8.ExtraField = ItemCheminUnicode(e.FileName, "x");
  // The byte FF never occurs in UTF-8. The item's size goes from 6 to 7 to include it, so the
  // refusal comes from the text and not from a wrong length.
  pasUtf8.ExtraField.append('\xFF');
  pasUtf8.ExtraField[2] = static_cast<char>(pasUtf8.ExtraField[2] + 1);
  EXPECT_FALSE(TQzZipFile::TesterExtraFields(pasUtf8));

  TQzZipFile ecriture;
  ecriture.Open(Chemin("cible.zip"), TZipMode::zmWrite);
  ecriture.AjouterFluxCompresse("nouveau.bin", AvecExtra(flux, e.ExtraField));
  ecriture.Close();
  TQzZipFile copie;
  copie.Open(Chemin("cible.zip"), TZipMode::zmRead);
  const QByteArray extra = copie.FileInfo(0).ExtraField;
  EXPECT_FALSE(extra.contains(QByteArray("\x75\x70", 2))) << "item 0x7075 retiré";
  EXPECT_TRUE(extra.contains(autre)) << "les autres items restent";
  EXPECT_EQ(copie.Read("nouveau.bin"), "brut");
}

TEST_F(ZipFile, ChangerDateEtAttributs) {
  const QString chemin = ArchiveExemple();
  TQzZipFile lecture;
  lecture.Open(chemin, TZipMode::zmRead);
  EXPECT_EQ(MessageLeve<EZipException>([&] { lecture.ChangerDateDerniereModification(0, 0); }),
            "Le fichier doit être ouvert en écriture");
  EXPECT_EQ(MessageLeve<EZipException>([&] { lecture.ChangerExternalAttributes(0, 0); }),
            "Le fichier doit être ouvert en écriture");
  EXPECT_EQ(MessageLeve<EZipException>([&] { lecture.AjouterFluxCompresse("x", lecture.RecupererFluxCompresse(0)); }),
            "Le fichier doit être ouvert en écriture");
  lecture.Close();

  // Zip packs the date in the high half (years since 1980, month, day) and the time in the low
  // half (hours, minutes, seconds). Seconds count in steps of two, so 12 means 24.
  const uint32_t date = (((2024 - 1980) << 9 | 3 << 5 | 15) << 16) | (10 << 11 | 30 << 5 | 12);
  TQzZipFile zip;
  zip.Open(chemin, TZipMode::zmReadWrite);
  zip.ChangerDateDerniereModification(1, date);
  zip.ChangerExternalAttributes(1, 0x81A40000);
  zip.Close();
  zip.Open(chemin, TZipMode::zmRead);
  EXPECT_EQ(zip.FileInfo(1).ModifiedDateTime, date);
  EXPECT_EQ(zip.FileInfo(1).ExternalAttributes, 0x81A40000u);
  EXPECT_EQ(zip.Read(0), Texte(500));
}

TEST_F(ZipFile, OutilsExternesAcceptentLArchive) {
  const QString chemin = ArchiveExemple();
  // The raw copies too.
  TQzZipFile lecture;
  lecture.Open(chemin, TZipMode::zmRead);
  TQzZipFile copie;
  const QString cheminCopie = Chemin("copie.zip");
  copie.Open(cheminCopie, TZipMode::zmWrite);
  for (int i = 0; i < lecture.FileCount(); ++i) copie.AjouterFluxCompresse(QString(), lecture.RecupererFluxCompresse(i));
  copie.Close();

  const QString unzip = QStandardPaths::findExecutable("unzip");
  // unzip is optional and skipped when absent, whereas a missing Python makes the test fail
  // further down.
  if (!unzip.isEmpty()) {
    for (const QString& archive : {chemin, cheminCopie}) {
      QProcess p;
      p.start(unzip, {"-t", archive});
      ASSERT_TRUE(p.waitForFinished(30000));
      EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }
  }
  // testzip reads every entry and returns None when all checksums match. The script prints one
  // line per archive, with the names in order and the length of the first text.
  const auto sortie = ExecuterOraclePython(
      "zipfile",
      "import sys, zipfile\n"
      "for chemin in sys.stdin.read().split('\\n'):\n"
      "    z = zipfile.ZipFile(chemin)\n"
      "    assert z.testzip() is None\n"
      "    print('|'.join(i.filename for i in z.infolist()), len(z.read('dossier/texte.txt')))\n",
      (chemin + "\n" + cheminCopie).toUtf8());
  if (!sortie) GTEST_FAIL() << "python3 absent (scripts/dependances.sh l'installe)";
  const QByteArray attendu = QString("dossier/texte.txt|brut.bin|Été/Résumé.txt %1\n").arg(Texte(500).size()).toUtf8();
  // The raw copy must give the same line as the original, hence the expected line twice.
  EXPECT_EQ(*sortie, attendu + attendu);
}

TEST_F(ZipFile, LitUneArchiveFaiteParZip) {
  const QString zipExe = QStandardPaths::findExecutable("zip");
  if (zipExe.isEmpty()) GTEST_SKIP() << "zip absent";
  QDir(FDossier.path()).mkpath("src/sous");
  EcrireFichierZip(Chemin("src/sous/Fichier.TXT"), Texte(50));
  QProcess p;
  p.setWorkingDirectory(Chemin("src"));
  p.start(zipExe, {"-r", "-q", Chemin("par-zip.zip"), "."});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0);
  TQzZipFile zip;
  zip.Open(Chemin("par-zip.zip"), TZipMode::zmRead);
  // The position depends on how zip walks the folder, so the entry is looked up by name, with
  // another case and separator.
  const int i = zip.IndexOf("SOUS\\fichier.txt");
  ASSERT_GE(i, 0);
  EXPECT_EQ(zip.Read(i), Texte(50));
  // Copied raw into an archive of ours, its zip extra items come along.
  TQzZipFile copie;
  copie.Open(Chemin("copie.zip"), TZipMode::zmWrite);
  copie.AjouterFluxCompresse(QString(), zip.RecupererFluxCompresse(i));
  copie.Close();
  copie.Open(Chemin("copie.zip"), TZipMode::zmRead);
  EXPECT_EQ(copie.Read(0), Texte(50));
  EXPECT_EQ(copie.FileInfo(0).ModifiedDateTime, zip.FileInfo(i).ModifiedDateTime);
}

TEST_F(ZipFile, ExtractionResteDansSonDossier) {
  const QString chemin = Chemin("piege.zip");
  TQzZipFile zip;
  zip.Open(chemin, TZipMode::zmWrite);
  zip.AddDonnees("bon", "a/bon.txt");
  zip.AddDonnees("mauvais", "../dehors.txt");
  zip.AddDonnees("mauvais", "/tmp/absolu.txt");
  // Backslashes count as separators here, and the drive letter of the next entry is refused too,
  // although neither has that meaning on Linux. Writing such names is allowed; the refusal comes
  // at extraction.
  zip.AddDonnees("mauvais", "a\\..\\..\\dehors2.txt");
  zip.AddDonnees("mauvais", "C:/windows.txt");
  zip.Close();

  zip.Open(chemin, TZipMode::zmRead);
  const QString cible = Chemin("sortie");
  // Extract creates the missing folders and returns the full path of the file it wrote.
  EXPECT_EQ(zip.Extract(0, cible), QDir::cleanPath(cible + "/a/bon.txt"));
  EXPECT_EQ(LireFichier(cible + "/a/bon.txt"), "bon");
  for (int i = 1; i < zip.FileCount(); ++i) {
    EXPECT_EQ(MessageLeve<EZipException>([&] { zip.Extract(i, cible); }),
              QString("Le fichier « %1 » de l'archive zip ne peut pas être extrait hors de son dossier")
                  .arg(zip.FileName(i)));
  }
  EXPECT_FALSE(QFile::exists(Chemin("dehors.txt")));
  EXPECT_FALSE(QFile::exists(Chemin("dehors2.txt")));
  // A link in the folder does not carry an entry outside.
  QDir().mkpath(Chemin("lien"));
  QDir().mkpath(Chemin("ailleurs"));
  ASSERT_TRUE(QFile::link(Chemin("ailleurs"), Chemin("lien/a")));
  EXPECT_THROW(zip.Extract(0, Chemin("lien")), EZipException);
  EXPECT_FALSE(QFile::exists(Chemin("ailleurs/bon.txt")));
  // The link's target does not exist yet: opening the link for writing would create it in the
  // other folder, so the last part of the path has to be checked as well.
  ASSERT_TRUE(QFile::link(Chemin("ailleurs/cible.txt"), Chemin("sortie/a/lien.txt")));
  TQzZipFile autreZip;
  autreZip.Open(Chemin("lien.zip"), TZipMode::zmWrite);
  autreZip.AddDonnees("x", "a/lien.txt");
  autreZip.AddDonnees("x", "a/b/c/d.txt");
  autreZip.Close();
  autreZip.Open(Chemin("lien.zip"), TZipMode::zmRead);
  EXPECT_THROW(autreZip.Extract(0, cible), EZipException);
  EXPECT_FALSE(QFile::exists(Chemin("ailleurs/cible.txt")));
  // "lien/a" points to "ailleurs", so the check must come before the folders "b" and "c" are made,
  // or they would appear there. The same entry extracts normally below, where "a" is a real
  // folder.
  EXPECT_THROW(autreZip.Extract(1, Chemin("lien")), EZipException);
  EXPECT_FALSE(QFileInfo::exists(Chemin("ailleurs/b"))) << "aucun dossier créé hors du dossier";
  EXPECT_EQ(autreZip.Extract(1, cible), QDir::cleanPath(cible + "/a/b/c/d.txt"));
}

TEST_F(ZipFile, ArchivesCorrompuesLevantLErreurZip) {
  const QByteArray bonne = LireFichier(ArchiveExemple());
  const QString lecture = "Erreur de lecture du fichier zip";
  TQzZipFile zip;
  // Truncated, without end record, with a lying directory.
  EXPECT_EQ(MessageLeve<EZipException>([&] { zip.OpenDepuisOctets(bonne.left(bonne.size() - 5)); }), lecture);
  EXPECT_EQ(MessageLeve<EZipException>([&] { zip.OpenDepuisOctets("PK\x05\x06"); }), lecture);
  QByteArray menteuse = bonne;
  menteuse[menteuse.size() - 12] = '\x7F';  // directory size
  EXPECT_EQ(MessageLeve<EZipException>([&] { zip.OpenDepuisOctets(menteuse); }), lecture);
  // Damaged data: its CRC no longer matches.
  zip.OpenDepuisOctets(bonne);
  const int64_t debut = 30 + zip.FileInfo(1).FileName.size() + zip.FileInfo(1).LocalHeaderOffset;
  QByteArray abimee = bonne;
  abimee[static_cast<qsizetype>(debut)] = 'X';
  // Opening succeeds because the directory is intact; the damage only shows when the entry is
  // read.
  zip.OpenDepuisOctets(abimee);
  EXPECT_EQ(MessageLeve<EZipException>([&] { zip.Read(1); }), lecture);
  // Exchange streams cut short.
  TQzZipFile ecriture;
  ecriture.Open(Chemin("cible.zip"), TZipMode::zmWrite);
  zip.OpenDepuisOctets(bonne);
  const QByteArray flux = zip.RecupererFluxCompresse(0);
  // The cuts fall on nothing at all, inside the signature, one byte short of the 42 fixed bytes,
  // inside the name, and one byte before the end of the data.
  for (int n : {0, 3, 41, 45, static_cast<int>(flux.size()) - 1})
    EXPECT_EQ(MessageLeve<EZipException>([&] { ecriture.AjouterFluxCompresse("x", flux.left(n)); }), lecture) << n;
  // A refused stream must leave no half-added entry behind.
  EXPECT_EQ(ecriture.FileCount(), 0);
  ecriture.Close();
  EXPECT_EQ(MessageLeve<EZipException>([&] { zip.Open(Chemin("absente.zip"), TZipMode::zmRead); }).left(30),
            "Impossible d'ouvrir l'archive ");
}

TEST_F(ZipFile, AjouteUnFichierDuDisque) {
  EcrireFichierZip(Chemin("donnees.txt"), Texte(2000));
  TQzZipFile zip;
  zip.Open(Chemin("fichiers.zip"), TZipMode::zmWrite);
  // Without a second argument the entry takes the file's name alone, not its folder.
  zip.Add(Chemin("donnees.txt"));
  zip.Add(Chemin("donnees.txt"), "copie/brute.txt", TZipCompression::zcStored);
  // The failed addition does not spoil the archive: it is closed normally and holds just the two
  // entries added before.
  EXPECT_TRUE(MessageLeve<EZipException>([&] { zip.Add(Chemin("absent.txt")); })
                  .startsWith("Impossible d'ouvrir le fichier \"" + Chemin("absent.txt") + "\""));
  zip.Close();
  zip.Open(Chemin("fichiers.zip"), TZipMode::zmRead);
  EXPECT_EQ(zip.FileNames(), QStringList({"donnees.txt", "copie/brute.txt"}));
  EXPECT_EQ(zip.Read("donnees.txt"), Texte(2000));
  // A stored entry takes as many bytes in the archive as the original file.
  EXPECT_EQ(zip.FileInfo(1).CompressedSize, static_cast<uint32_t>(Texte(2000).size()));
}

TEST_F(ZipFile, ArchiveNeuveVideEstValide) {
  TQzZipFile zip;
  zip.Open(Chemin("vide.zip"), TZipMode::zmWrite);
  zip.Close();
  // An empty archive is nothing but the end record, which takes 22 bytes without a comment.
  EXPECT_EQ(LireFichier(Chemin("vide.zip")).size(), 22);
  zip.Open(Chemin("vide.zip"), TZipMode::zmRead);
  EXPECT_EQ(zip.FileCount(), 0);
}

}  // namespace
