/*
 * Checks digests of bytes, text and streams, and the values built on them: login and password
 * digests, byte comparison, ANSI Base64 and request signatures. The published answers come first,
 * and later tests rely on them by recomputing their expected values with HacherSha256 over the
 * joined bytes written out. The stream tests compare with the digest of the same bytes in memory
 * and also check the stream's position afterwards. The signature tests share one secret held by
 * TReglagesProtocole, which their fixture clears after each test.
 */
#include "OutilsReseau.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Texte/Hexa.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Known answers of RFC 1321 (MD5) and FIPS 180-4 (SHA-1, SHA-256, SHA-384).
TEST(Hachage, ReponsesConnuesDesNormes) {
  // Taille is in bytes, half the number of hexadecimal digits in Empreinte.
  struct Cas {
    TypePseudoHandleCrypto Algorithme;
    const char* Message;
    int Taille;
    const char* Empreinte;
  };
  const Cas cas[] = {
      {phMd5, "", 16, "d41d8cd98f00b204e9800998ecf8427e"},
      {phMd5, "abc", 16, "900150983cd24fb0d6963f7d28e17f72"},
      {phSha1, "abc", 20, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {phSha256, "", 32, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {phSha256, "abc", 32, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {phSha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 32,
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {phSha384, "abc", 48,
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(TailleEmpreinte(c.Algorithme), c.Taille);
    EXPECT_EQ(Hacher(c.Algorithme, QByteArray(c.Message)), Hex(c.Empreinte));
    // The messages are plain ASCII, so the text and byte forms must hash the same bytes.
    EXPECT_EQ(HacherChaine(c.Algorithme, QString::fromLatin1(c.Message)), Hex(c.Empreinte));
  }
  // Empty or null input is no error: it gives the digest of zero bytes.
  EXPECT_EQ(HacherSha256(QByteArray()), Hex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  EXPECT_EQ(HacherMd5Chaine(QString()), Hex("d41d8cd98f00b204e9800998ecf8427e"));
  // Text is hashed as UTF-8: "é" becomes the two bytes C3 A9.
  EXPECT_EQ(HacherChaine(phSha256, QStringLiteral("é")), Hacher(phSha256, Hex("c3a9")));
}

TEST(Hachage, EmpreinteLoginIgnoreCasseEtAccentsMaisPasLesBlancs) {
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("Dupont")), EmpreinteLogin(QStringLiteral("dupont")));
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("Hélène")), EmpreinteLogin(QStringLiteral("helene")));
  // A trailing space is kept, so it makes another login.
  EXPECT_NE(EmpreinteLogin(QStringLiteral("dupont ")), EmpreinteLogin(QStringLiteral("dupont")));
  // What is hashed is the folded login between two dollar signs: "Dupont" becomes "$dupont$".
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("Dupont")), HacherSha256(QByteArray("$dupont$")));

  const TypeLoginOffusque login = TypeLoginOffusque::Create(QStringLiteral("Hélène"));
  const QByteArray offusquee = EmpreinteLoginOffusquee(login);
  EXPECT_NE(offusquee, EmpreinteLogin(QStringLiteral("helene")));
  EXPECT_EQ(DesoffusquerOctets(offusquee), EmpreinteLogin(QStringLiteral("helene")));
  // A default-constructed login raises instead of yielding the digest of an empty name, which
  // would look valid.
  EXPECT_EQ(MessageLeve<Exception>([] { EmpreinteLoginOffusquee(TypeLoginOffusque()); }),
            QStringLiteral("Erreur de déssoffuscation."));
}

TEST(Hachage, EmpreinteMotDePasseSaleeSelDAbord) {
  const auto sel = TypeMotDePasseOffusque::Create(QStringLiteral("sel42"));
  const auto majuscule = TypeMotDePasseOffusque::Create(QStringLiteral("Secret"));
  const auto minuscule = TypeMotDePasseOffusque::Create(QStringLiteral("secret"));
  // The last argument tells whether case is ignored; here "Secret" and "secret" must stay
  // distinct.
  const TypeMotDePasseOffusque exacte = EmpreinteMotDePasseSalee(majuscule, sel, false);
  // The salt comes first and nothing separates it from the password: "sel42" and "Secret" are
  // hashed as "sel42Secret". The digest is kept as hexadecimal text.
  EXPECT_EQ(exacte.EnClair(), TBytesEnHexa(HacherSha256(QByteArray("sel42Secret")), true));
  EXPECT_EQ(exacte.ModeComparaison, 0);
  EXPECT_NE(EmpreinteMotDePasseSalee(minuscule, sel, false).EnClair(), exacte.EnClair());
  EXPECT_EQ(EmpreinteMotDePasseSalee(minuscule, sel, true).EnClair(),
            EmpreinteMotDePasseSalee(majuscule, sel, true).EnClair());
}

// Fills an array with a pattern that shifts along its length. i * 7 alone repeats every 256 bytes,
// so all blocks of 16384 would be alike; i / 251 adds about 65 from one such block to the next, so
// a block skipped, repeated or swapped changes the digest.
QByteArray OctetsNumerotes(int taille) {
  QByteArray octets(taille, Qt::Uninitialized);
  for (int i = 0; i < taille; ++i) octets[i] = static_cast<char>(i * 7 + i / 251);
  return octets;
}

// A file is hashed whole from wherever it stands, across several blocks, and left where it was.
TEST(Hachage, UnFluxEstHacheEntierEtGardeSaPosition) {
  // The sizes cover nothing, one byte, exactly 16384, one byte more, and over twice that, where a
  // loop reading by blocks is likeliest to slip.
  for (const int taille : {0, 1, 16384, 16385, 40000}) {
    SCOPED_TRACE(taille);
    const QByteArray contenu = OctetsNumerotes(taille);
    QTemporaryFile fichier;
    ASSERT_TRUE(fichier.open());
    ASSERT_EQ(fichier.write(contenu), taille);
    // Starting midway, at 20000 for 40000 bytes, shows that the hash goes back to the beginning by
    // itself and then returns.
    const qint64 milieu = taille / 2;
    ASSERT_TRUE(fichier.seek(milieu));
    EXPECT_EQ(HacherFlux(phSha256, fichier), HacherSha256(contenu));
    EXPECT_EQ(fichier.pos(), milieu);
    // The second digest starts from the position the first one restored, so it also shows the file
    // can still be read.
    EXPECT_EQ(HacherMd5Flux(fichier), Hacher(phMd5, contenu));
    EXPECT_EQ(fichier.pos(), milieu);
  }
  QTemporaryFile fichier;
  ASSERT_TRUE(fichier.open());
  // The file is neither flushed nor rewound: it stands at 3, its end, and the bytes just written
  // must still be hashed.
  fichier.write("abc");
  EXPECT_EQ(HacherMd5Flux(fichier), Hex("900150983cd24fb0d6963f7d28e17f72"));
}

// A memory stream is hashed in its memory: neither opened nor moved.
TEST(Hachage, UnFluxEnMemoireEstHacheSansBougerSaPosition) {
  QByteArray contenu = OctetsNumerotes(20000);
  QBuffer memoire(&contenu);
  // The buffer is still closed here, which reading through the device would not allow.
  EXPECT_EQ(HacherFlux(phSha1, memoire), Hacher(phSha1, contenu));
  EXPECT_FALSE(memoire.isOpen());
  ASSERT_TRUE(memoire.open(QIODevice::ReadOnly));
  ASSERT_TRUE(memoire.seek(123));
  // All 20000 bytes count, not only those from position 123 on.
  EXPECT_EQ(HacherMd5Flux(memoire), Hacher(phMd5, contenu));
  EXPECT_EQ(memoire.pos(), 123);
}

// A stream that fails once its first block is read.
class TFluxDefaillant : public QIODevice {
 public:
  // Opened at once and left random access, the QIODevice default, so that seek and pos work on it
  // as on a file.
  explicit TFluxDefaillant(qint64 taille) : FTaille(taille) { open(QIODevice::ReadOnly); }
  qint64 size() const override { return FTaille; }

 protected:
  qint64 readData(char* donnees, qint64 maximum) override {
    // Data is delivered at the start only, so the failure comes when a digest is already under way
    // and not at the first read.
    if (pos() > 0) return -1;
    const qint64 lus = std::min(maximum, FTaille);
    std::fill_n(donnees, lus, 'x');
    return lus;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  qint64 FTaille;
};

TEST(Hachage, UnFluxIlliblePorteUneErreurEtRevientASaPosition) {
  const QString illisible = QStringLiteral("Le contenu à hacher n'a pas pu être lu.");
  TFluxDefaillant defaillant(50000);
  // 30000 is neither the start nor the end, so finding it again shows that the position was
  // restored despite the exception.
  ASSERT_TRUE(defaillant.seek(30000));
  EXPECT_EQ(MessageLeve<Exception>([&] { HacherFlux(phSha256, defaillant); }), illisible);
  EXPECT_EQ(defaillant.pos(), 30000);

  QTemporaryFile fichier;
  ASSERT_TRUE(fichier.open());
  // Closing a QTemporaryFile leaves it on disk until the object is destroyed, so the path serves
  // both QFile objects below.
  const QString chemin = fichier.fileName();
  fichier.close();
  QFile ecriture(chemin);
  ASSERT_TRUE(ecriture.open(QIODevice::WriteOnly));
  ecriture.write("contenu");
  EXPECT_EQ(MessageLeve<Exception>([&] { HacherFlux(phSha256, ecriture); }), illisible);
  // The seven bytes of "contenu" put the position at 7, and the refusal must leave it there.
  EXPECT_EQ(ecriture.pos(), 7);
  // Never opened: unlike a closed memory buffer, a closed file is refused.
  QFile ferme(chemin);
  EXPECT_EQ(MessageLeve<Exception>([&] { HacherMd5Flux(ferme); }), illisible);
}

TEST(Hachage, MemesOctetsDemandeLaMemeLongueurEtLesMemesOctets) {
  struct Cas {
    QByteArray A, B;
    bool Memes;
  };
  // Null and empty arrays count as equal. The others differ at the last byte, at the first, in
  // length with a common prefix, and after a zero byte, where a comparison of C strings would
  // stop.
  const Cas cas[] = {
      {QByteArray(), QByteArray(), true},
      {QByteArray(""), QByteArray(), true},
      {QByteArray("abc"), QByteArray("abc"), true},
      {QByteArray("abc"), QByteArray("abd"), false},
      {QByteArray("xbc"), QByteArray("abc"), false},
      {QByteArray("ab"), QByteArray("abc"), false},
      {QByteArray(), QByteArray("a"), false},
      {QByteArray("a\0b", 3), QByteArray("a\0c", 3), false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MemesOctets(c.A, c.B), c.Memes) << c.A.toHex().constData() << " / " << c.B.toHex().constData();
    // Swapping the arguments must not change the answer, which matters most when one is a prefix
    // of the other.
    EXPECT_EQ(MemesOctets(c.B, c.A), c.Memes);
  }
}

// The text's bytes in the ANSI code page, one line of standard Base64.
TEST(Hachage, EncoderBase64AnsiPrendLaPageDeCodeAnsi) {
  struct Cas {
    const char* Texte;
    const char* Base64;
  };
  // For "é", E9 is 111010 01; padded to 111010 010000 it gives 58 and 16, the characters "6Q",
  // then "==" for the two missing bytes.
  const Cas cas[] = {
      {"", ""},
      {"a:b", "YTpi"},
      {"é", "6Q=="},          // E9, not the two UTF-8 bytes
      {"€", "gA=="},          // 80 in Windows-1252
      {"?>?", "Pz4/"},        // "+" and "/" of the standard alphabet
      {"Ω", "Pw=="},          // outside the code page: its replacement character
  };
  for (const Cas& c : cas) EXPECT_EQ(EncoderBase64Ansi(QString::fromUtf8(c.Texte)), QString::fromLatin1(c.Base64)) << c.Texte;
  // 200 bytes give 67 groups of four, 268 characters, well past the 76 at which MIME encoders
  // break lines.
  const QString texteLong = QString(200, QLatin1Char('x'));
  const QString encode = EncoderBase64Ansi(texteLong);
  EXPECT_FALSE(encode.contains(QLatin1Char('\n')));
  EXPECT_EQ(QByteArray::fromBase64(encode.toLatin1()), texteLong.toLatin1());
}

// The secret outlives a test, so it is removed after each one; otherwise AucunSecretSansReglage
// would depend on the order of execution.
class SignatureRelais : public ::testing::Test {
 protected:
  void TearDown() override { TReglagesProtocole::DefinirSecretRelais(QString()); }
};

TEST_F(SignatureRelais, EmpreinteDesDeuxTextesEtDuSecretEnForce) {
  // The setting takes the stored form of the secret, not its plain text.
  TReglagesProtocole::DefinirSecretRelais(TypeMotDePasseOffusque::Create(QStringLiteral("autre")).VersChaineStockage());
  // The texts are joined by "|" and the secret follows directly: "a", "b" and "autre" are hashed
  // as "a|bautre".
  EXPECT_EQ(SignatureRequete(QStringLiteral("a"), QStringLiteral("b")),
            TBytesEnHexa(HacherSha256(QByteArray("a|bautre")), true));
  // A secret passed as third argument is used instead of the one in force, which is still "autre"
  // here.
  EXPECT_EQ(SignatureRequete(QStringLiteral("a"), QStringLiteral("b"), TypeMotDePasseOffusque::Create(QStringLiteral("cle"))),
            TBytesEnHexa(HacherSha256(QByteArray("a|bcle")), true));
}

// The program holds no relay secret: none is in force until a setting gives one, and an empty setting removes it.
TEST_F(SignatureRelais, AucunSecretSansReglage) {
  const QString absent = QStringLiteral("La clé du service relais d'authentification n'est pas configurée sur ce poste.");
  EXPECT_TRUE(TReglagesProtocole::SecretRelais().EstVide());
  EXPECT_EQ(MessageLeve<Exception>([] { SignatureRequete(QStringLiteral("a"), QStringLiteral("b")); }), absent);
  TReglagesProtocole::DefinirSecretRelais(TypeMotDePasseOffusque::Create(QStringLiteral("autre")).VersChaineStockage());
  EXPECT_FALSE(TReglagesProtocole::SecretRelais().EstVide());
  TReglagesProtocole::DefinirSecretRelais(QString());
  EXPECT_TRUE(TReglagesProtocole::SecretRelais().EstVide());
  EXPECT_EQ(MessageLeve<Exception>([] { SignatureRequete(QStringLiteral("a"), QStringLiteral("b")); }), absent);
}

TEST_F(SignatureRelais, UnReglageIllisibleEstRefuseEtLeSecretEnForceGarde) {
  TReglagesProtocole::DefinirSecretRelais(TypeMotDePasseOffusque::Create(QStringLiteral("en force")).VersChaineStockage());
  const QString avant = SignatureRequete(QStringLiteral("x"), QStringLiteral("y"));
  // Three refused forms: one with a character that is no hexadecimal digit, one that is
  // hexadecimal throughout, and one of two digits only.
  for (const QString& illisible : {QStringLiteral("G1000000"), QStringLiteral("0011223301000000"), QStringLiteral("12")}) {
    EXPECT_EQ(MessageLeve<Exception>([&] { TReglagesProtocole::DefinirSecretRelais(illisible); }),
              QStringLiteral("Le réglage \"SecretRelais\" n'est pas une valeur chiffrée lisible."))
        << illisible.toStdString();
  }
  // The same signature as before shows that a refused setting is rejected before the secret in
  // force is touched.
  EXPECT_EQ(SignatureRequete(QStringLiteral("x"), QStringLiteral("y")), avant);
}

}  // namespace
