/*
 * Exercises reading and writing whole texts through three kinds of stream: a file, a memory buffer
 * and a program resource. The reading tests check that a leading byte-order mark selects the
 * encoding and that the caller's default applies when there is none. The writing tests check the
 * exact bytes produced and what stays on disk when a write fails. File tests share a fixture that
 * owns a temporary directory and goes through plain QFile, so the expected bytes do not depend on
 * the classes under test.
 */
#include "Texte/FluxTexte.h"
#include "support/Impression.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

// Bytes are appended one by one, so a zero such as the last one in FF FE E9 00 stays in the array
// instead of ending it as in a C string.
QByteArray Octets(std::initializer_list<uint8_t> octets) {
  QByteArray b;
  for (uint8_t o : octets) b.append(static_cast<char>(o));
  return b;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory, and
// the tests that list its files see only their own.
class FichiersTexte : public ::testing::Test {
 protected:
  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
  // WriteOnly truncates, so an existing file of that name is replaced. The local QFile closes on
  // return, which flushes the bytes before the caller opens the path.
  QString Ecrire(const QString& nom, const QByteArray& octets) const {
    QFile fichier(Chemin(nom));
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    return fichier.fileName();
  }
  QByteArray Lire(const QString& nom) const {
    QFile fichier(Chemin(nom));
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
    return fichier.readAll();
  }

  QTemporaryDir FDossier;
};

struct CasLecture {
  QByteArray Octets;
  TEncoding* ParDefaut;
  const char16_t* Texte;
  // Bytes consumed, not characters: EF BB BF C3 A9 counts 5 for a one-letter text, because the
  // mark is included.
  int Taille;
};

// The second row gives ANSI as the default for bytes that carry a UTF-8 mark and still expects é:
// the mark wins. The third row has no mark, so there the default decides.
std::vector<CasLecture> CasDeLecture() {
  return {
      {Octets({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), TEncoding::UTF8(), u"é", 5},
      {Octets({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), TEncoding::ANSI(), u"é", 5},
      {Octets({0xE9}), TEncoding::ANSI(), u"é", 1},
      {Octets({0xEF, 0xBB, 0xBF}), TEncoding::UTF8(), u"", 3},
      {Octets({0xFF, 0xFE, 0xE9, 0x00}), TEncoding::UTF8(), u"é", 4},
      {Octets({0xFE, 0xFF, 0x00, 0xE9}), TEncoding::ANSI(), u"é", 4},
      {QByteArray("a\r\nb\n"), TEncoding::UTF8(), u"a\r\nb\n", 5},
      {QByteArray(), TEncoding::UTF8(), u"", 0},
  };
}

TEST_F(FichiersTexte, LireContenuPrendLEncodageDeLaMarqueOuLeDefaut) {
  for (const CasLecture& c : CasDeLecture()) {
    Ecrire(QStringLiteral("lu.txt"), c.Octets);
    TFichierTexte fichier(Chemin(QStringLiteral("lu.txt")), TModeFichierTexte::Lecture);
    // Starts non-empty so that the rows expecting "" prove the old value is replaced.
    QString texte = QStringLiteral("ancien");
    EXPECT_EQ(fichier.LireContenu(texte, c.ParDefaut), c.Taille) << c.Octets.toHex().constData();
    EXPECT_EQ(texte, QString::fromUtf16(c.Texte)) << c.Octets.toHex().constData();

    TFluxMemoireTexte memoire;
    memoire.write(c.Octets);
    // Nothing rewinds the stream after the write, so LireContenu has to return the whole content
    // wherever the write left the position.
    EXPECT_EQ(memoire.LireContenu(texte, c.ParDefaut), c.Taille);
    EXPECT_EQ(texte, QString::fromUtf16(c.Texte));
  }
}

TEST(FluxTexte, LUtf8InvalideEchoueSansTextePartiel) {
  TFluxMemoireTexte memoire;
  // 0x61 is a valid 'a', but E9 opens a three-byte UTF-8 sequence that never continues. The text
  // must end up empty, holding neither the decoded 'a' nor the previous value.
  memoire.write(Octets({0x61, 0xE9}));
  QString texte = QStringLiteral("ancien");
  try {
    memoire.LireContenu(texte, TEncoding::UTF8());
    // Reached only if nothing was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "octets invalides acceptés";
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible"));
  }
  EXPECT_TRUE(texte.isEmpty());
}

// The byte E9 alone, without a mark: 'é' in Windows-1252, not UTF-8.
TEST_F(FichiersTexte, UnFichierSansMarqueEnUtf8InvalideEchoue) {
  TFichierTexte fichier(Ecrire(QStringLiteral("e9.txt"), Octets({0xE9})), TModeFichierTexte::Lecture);
  QString texte;
  EXPECT_EQ(fichier.LireContenu(texte, TEncoding::ANSI()), 1);
  EXPECT_EQ(texte, QStringLiteral("é"));
  // This second read uses the same object, so it must start again at the first byte. Reading on
  // from the end would find no bytes and raise no error.
  EXPECT_THROW(fichier.LireContenu(texte, TEncoding::UTF8()), EEncodingError);
  EXPECT_TRUE(texte.isEmpty());
}

TEST(FluxTexte, LireContenuFluxEncodageDonneLEncodageUtilise) {
  TFluxMemoireTexte memoire;
  QString texte;
  // Set to a real encoding first, so the nullptr expected after reading an empty stream shows that
  // the function wrote it.
  TEncoding* utilise = TEncoding::ANSI();
  EXPECT_EQ(LireContenuFluxEncodage(memoire, texte, TEncoding::UTF8(), utilise), 0);
  EXPECT_EQ(utilise, nullptr);
  memoire.write(Octets({0xFF, 0xFE, 0x41, 0x00}));
  EXPECT_EQ(LireContenuFluxEncodage(memoire, texte, TEncoding::UTF8(), utilise), 4);
  // Compares addresses: callers can identify the encoding by pointer because Unicode() returns the
  // same object on each call.
  EXPECT_EQ(utilise, TEncoding::Unicode());
  EXPECT_EQ(texte, QStringLiteral("A"));
}

// The returned size counts the preamble: "abc" in UTF-8 gives 3 + 3 = 6. ANSI has no preamble, and
// an empty text yields a zero-length file even in UTF-8.
TEST_F(FichiersTexte, EcrireContenuMetLePreambuleSaufPourUnTexteVide) {
  struct Cas {
    const char16_t* Texte;
    TEncoding* Encodage;
    QByteArray Attendu;
  };
  const Cas cas[] = {
      {u"abc", TEncoding::UTF8(), Octets({0xEF, 0xBB, 0xBF, 0x61, 0x62, 0x63})},
      {u"é", TEncoding::Unicode(), Octets({0xFF, 0xFE, 0xE9, 0x00})},
      {u"é", TEncoding::BigEndianUnicode(), Octets({0xFE, 0xFF, 0x00, 0xE9})},
      {u"é\r\n", TEncoding::ANSI(), Octets({0xE9, 0x0D, 0x0A})},
      {u"", TEncoding::UTF8(), QByteArray()},
  };
  for (const Cas& c : cas) {
    // Longer than each new content, so a file that was overwritten without being shortened would
    // show a leftover tail.
    Ecrire(QStringLiteral("ecrit.txt"), QByteArray("un contenu plus long qui doit disparaître"));
    TFichierTexte fichier(Chemin(QStringLiteral("ecrit.txt")), TModeFichierTexte::Creation);
    EXPECT_EQ(fichier.EcrireContenu(QString::fromUtf16(c.Texte), c.Encodage), c.Attendu.size());
    // Read through a separate QFile while the writing object is still alive, so the bytes must
    // have reached the file by the time EcrireContenu returns.
    EXPECT_EQ(Lire(QStringLiteral("ecrit.txt")), c.Attendu);
    // Read back through the same object: the text comes back whatever the default.
    QString relu;
    // The ANSI row has no mark and is decoded by this default; the UTF-8 and UTF-16 rows are
    // decoded by their own marks.
    fichier.LireContenu(relu, TEncoding::ANSI());
    EXPECT_EQ(relu, QString::fromUtf16(c.Texte));
  }
  // After five writes only the target remains, so no working file may be left beside it.
  EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("ecrit.txt")});
}

TEST(FluxTexte, EcrireDansUnFluxQuiContientDejaDesDonneesLesEfface) {
  TFluxMemoireTexte memoire;
  memoire.write("0123456789");
  // Without clearing, the ten digits would become "ab23456789".
  EXPECT_EQ(EcrireContenuFlux(memoire, QStringLiteral("ab"), TEncoding::ANSI()), 2);
  EXPECT_EQ(memoire.data(), QByteArray("ab"));
  EXPECT_EQ(EcrireContenuFlux(memoire, QString(), TEncoding::UTF8()), 0);
  EXPECT_TRUE(memoire.data().isEmpty());
}

// A full disk, as the file-size limit makes it: the write fails part-way through.
class LimiteTailleFichiers {
 public:
  explicit LimiteTailleFichiers(rlim_t octets) {
    getrlimit(RLIMIT_FSIZE, &FAncienne);
    // The default action of SIGXFSZ ends the process. Once it is ignored, a write beyond the limit
    // returns an error that the code under test can report.
    FAncienGestionnaire = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = FAncienne;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    limite.rlim_cur = octets;
    setrlimit(RLIMIT_FSIZE, &limite);
  }
  // The limit goes back before the signal handler does, so the default action is never in force
  // while the limit is low.
  ~LimiteTailleFichiers() {
    setrlimit(RLIMIT_FSIZE, &FAncienne);
    std::signal(SIGXFSZ, FAncienGestionnaire);
  }

 private:
  // Both settings apply to the whole process, so an instance should live only around the write
  // being tested.
  rlimit FAncienne{};
  void (*FAncienGestionnaire)(int) = nullptr;
};

TEST_F(FichiersTexte, UneEcritureQuiEchoueLaisseLAncienFichierEntier) {
  // 27 bytes repeated 200 times, that is 5400, which is already more than the limit set below.
  const QByteArray ancien = QByteArray("ancien contenu, à garder\r\n").repeated(200);
  Ecrire(QStringLiteral("precieux.txt"), ancien);
  TFichierTexte fichier(Chemin(QStringLiteral("precieux.txt")), TModeFichierTexte::Creation);
  {
    // The inner scope lifts the limit before the checks run. The new text needs 100,003 bytes with
    // its preamble, so a limit of 1024 must interrupt it.
    const LimiteTailleFichiers limite(1024);
    EXPECT_THROW(fichier.EcrireContenu(QString(100000, u'x'), TEncoding::UTF8()), EWriteError);
  }
  EXPECT_EQ(Lire(QStringLiteral("precieux.txt")), ancien);
  EXPECT_EQ(QDir(FDossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("precieux.txt")});
}

TEST_F(FichiersTexte, UnFichierModifiableDansUnDossierEnLectureSeuleEstEcritSurPlace) {
  const QString dossier = Chemin(QStringLiteral("protege"));
  ASSERT_TRUE(QDir().mkdir(dossier));
  const QString nom = dossier + QStringLiteral("/reglages.txt");
  {
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien");
  }
  // Without the write right, no entry can be created or renamed in the folder, while the existing
  // file stays writable. Writing in place is then the only way to succeed.
  QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Probes the real effect, because an account such as root can create files in spite of the
  // folder's permissions.
  const bool dossierProtege = !QFile(dossier + QStringLiteral("/essai")).open(QIODevice::WriteOnly);
  if (dossierProtege) {
    TFichierTexte fichier(nom, TModeFichierTexte::Creation);
    EXPECT_NO_THROW(fichier.EcrireContenu(QStringLiteral("nouveau"), TEncoding::UTF8()));
  }
  // Given back before the skip and the assertions, since either may leave the test and the
  // temporary directory could not then delete its contents.
  QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (!dossierProtege) GTEST_SKIP() << "les droits des dossiers ne s'appliquent pas à ce compte";
  QFile f(nom);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("ï»¿nouveau"));
}

TEST_F(FichiersTexte, LesFichiersIntrouvablesOuImpossiblesACreerSontSignales) {
  const QString absent = Chemin(QStringLiteral("absent.txt"));
  try {
    TFichierTexte fichier(absent, TModeFichierTexte::Lecture);
    ADD_FAILURE() << "fichier absent ouvert";
  } catch (const EFOpenError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impossible d'ouvrir le fichier \"") + absent + "\". "))
        << e.what();
  }
  const QString sansDossier = Chemin(QStringLiteral("pas/de/dossier.txt"));
  // Built outside the try block: in Creation mode a missing folder is reported by EcrireContenu,
  // whereas Lecture mode reports a missing file from the constructor.
  TFichierTexte fichier(sansDossier, TModeFichierTexte::Creation);
  try {
    fichier.EcrireContenu(QStringLiteral("x"), TEncoding::UTF8());
    ADD_FAILURE() << "fichier créé sans dossier";
  } catch (const EFCreateError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impossible de créer le fichier \"") + sansDossier + "\". "))
        << e.what();
  }
  TFichierTexte lecture(Ecrire(QStringLiteral("lu.txt"), "x"), TModeFichierTexte::Lecture);
  EXPECT_THROW(lecture.EcrireContenu(QStringLiteral("y"), TEncoding::UTF8()), EWriteError);
  EXPECT_EQ(Lire(QStringLiteral("lu.txt")), QByteArray("x"));
}

TEST_F(FichiersTexte, UnFluxDe2GioOuPlusEstRefuseAuLieuDEtreTronque) {
  QFile creux(Chemin(QStringLiteral("creux.bin")));
  ASSERT_TRUE(creux.open(QIODevice::WriteOnly));
  // 2^31 is one more than the largest 32-bit signed size, 2147483647. The cast comes before the
  // shift so that the shift is done in 64 bits. Resizing sets the length without writing the data.
  if (!creux.resize(qint64(1) << 31)) GTEST_SKIP() << "pas de fichier creux ici";
  creux.close();
  TFichierTexte fichier(creux.fileName(), TModeFichierTexte::Lecture);
  QString texte;
  try {
    fichier.LireContenu(texte, TEncoding::UTF8());
    ADD_FAILURE() << "flux trop grand accepté";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Flux de 2147483648 octets trop volumineux pour être lu comme un texte."));
  }
}

TEST(RessourceTexte, LitUneRessourceDuProgramme) {
  TRessourceTexte ressource(QStringLiteral("modele.html"), QStringLiteral("HTML"));
  QString texte;
  // The text has 24 characters, two of them accented, so 26 bytes in UTF-8, and a 3-byte mark
  // makes 29. That mark is why the accents survive the ANSI default.
  EXPECT_EQ(ressource.LireContenu(texte, TEncoding::ANSI()), 29);
  EXPECT_EQ(texte, QStringLiteral("<p>Bonjour, élève !</p>\n"));
  try {
    TRessourceTexte absente(QStringLiteral("absente.html"), QStringLiteral("HTML"));
    ADD_FAILURE() << "ressource absente trouvée";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Ressource absente.html introuvable"));
  }
}

}  // namespace
