/*
 * Tests the symmetric ciphers: AES and triple DES in CBC mode, ChaCha20-Poly1305, and the ciphers
 * derived from a text, from credentials or from the transport setting. Expected results come from
 * published vectors, from a second cipher built on the same key and vector, or from the openssl
 * tool when it can be run. A large part concerns memory: where the clear text is written, when an
 * array is used again, and what remains in it after a shorter message or a refusal.
 */
#include "OutilsReseau.h"
#include "Reseau/Chiffrement/ChiffreurSymetriqueCng.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Plateforme/TickCount.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kIvNist = Hex("000102030405060708090a0b0c0d0e0f");
const QByteArray kClairNist = Hex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

// NIST SP 800-38A, F.2.1, F.2.3 and F.2.5: the four blocks are followed by one block of padding.
TEST(ChiffreurAesCbc, ReponsesConnuesNist) {
  struct Cas {
    const char* Cle;
    const char* Chiffre;
  };
  // The length of the key alone selects the variant: 32, 48 and 64 hexadecimal digits give
  // AES-128, AES-192 and AES-256.
  const Cas cas[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c",
       "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
       "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Cle);
    const IPtr<IChiffreur> chiffreur = CreerChiffreurAesCbc(Hex(c.Cle), kIvNist);
    const QByteArray chiffre = chiffreur->Chiffrer(kClairNist);
    // The clear text is 64 bytes, an exact multiple of 16, so a whole block of padding follows: 64
    // + 16 = 80. The published results stop before that block, hence the comparison of the first
    // 64 bytes.
    ASSERT_EQ(chiffre.size(), 80);
    EXPECT_EQ(chiffre.left(64), Hex(c.Chiffre));
    EXPECT_EQ(chiffreur->Dechiffrer(chiffre), kClairNist);
  }
}

TEST(ChiffreurAesCbc, LeRembourrageAjouteToujoursDeUnASeizeOctets) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesCbc(QByteArray(32, '\x07'), QByteArray());
  // The encrypted size is the next multiple of 16 strictly above the clear size: 15 gives 16 with
  // one byte of padding, while 16 gives 32 with sixteen. An empty message still makes one block.
  for (const auto& [clair, attendu] : {std::pair{0, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}}) {
    const QByteArray donnees(clair, 'x');
    const QByteArray chiffre = chiffreur->Chiffrer(donnees);
    EXPECT_EQ(chiffre.size(), attendu) << clair;
    // Each call starts again from the initial vector; if the last block were carried over to the
    // next call, the second result would differ.
    EXPECT_EQ(chiffreur->Chiffrer(donnees), chiffre) << "le vecteur repart du même point";
    EXPECT_EQ(chiffreur->Dechiffrer(chiffre), donnees);
  }
  // A missing vector is the zero vector.
  EXPECT_EQ(CreerChiffreurAesCbc(QByteArray(32, '\x07'), QByteArray(16, '\0'))->Chiffrer(QByteArray("abc")),
            chiffreur->Chiffrer(QByteArray("abc")));
}

TEST(ChiffreurAesCbc, DepuisTexteCleEtVecteurDuSha384) {
  // SHA-384 yields 48 bytes, just what is needed: the first 32 become the key and the last 16 the
  // vector.
  const QByteArray d = Hacher(phSha384, QByteArray("abc"));
  const QByteArray message("Trame d'essai du protocole, sur plusieurs blocs de seize octets.");
  const QByteArray chiffre = CreerChiffreurAesDepuisTexte(QStringLiteral("abc"))->Chiffrer(message);
  EXPECT_EQ(chiffre, CreerChiffreurAesCbc(d.left(32), d.mid(32, 16))->Chiffrer(message));
  EXPECT_EQ(CreerChiffreurAesDepuisSecret(QByteArray("abc"))->Chiffrer(message), chiffre);

  // The same derivation is redone by the openssl tool. With -r the digest comes first on the line,
  // as 96 hexadecimal digits. The checks that need no tool stand above, so they run even where it
  // is missing.
  const auto empreinte = ExecuterOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha384"), QStringLiteral("-r")},
                                         QByteArray("abc"));
  SAUTER_SANS_OPENSSL(empreinte);
  const QByteArray hexa = empreinte->left(96);
  // Two digits stand for one byte: 64 digits make the 32-byte key and the next 32 make the 16-byte
  // vector.
  const auto oracle = ExecuterOpenssl({QStringLiteral("enc"), QStringLiteral("-aes-256-cbc"), QStringLiteral("-K"),
                                       QString::fromLatin1(hexa.left(64)), QStringLiteral("-iv"),
                                       QString::fromLatin1(hexa.mid(64, 32))},
                                      message);
  SAUTER_SANS_OPENSSL(oracle);
  EXPECT_EQ(*oracle, chiffre);
}

TEST(ChiffreurAesCbc, TripleDesCommeLOutilOpenssl) {
  const QByteArray cle = Hex("0123456789abcdef23456789abcdef01456789abcdef0123");
  const QByteArray iv = Hex("1234567890abcdef");
  // Triple DES takes a 24-byte key and works on blocks of 8 bytes, so the vector is 8 bytes too.
  // The two zeros are the nonce and tag lengths, which CBC does not use.
  const IPtr<IChiffreur> chiffreur = CreerChiffreurSymetrique(ph3DesCbc, cle, iv, 8, 0, 0);
  const QByteArray message("Vingt-trois octets ici.");
  const QByteArray chiffre = chiffreur->Chiffrer(message);
  // 23 bytes plus one byte of padding fill three blocks of 8.
  EXPECT_EQ(chiffre.size(), 24);
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), message);
  const auto oracle = ExecuterOpenssl({QStringLiteral("enc"), QStringLiteral("-des-ede3-cbc"), QStringLiteral("-K"),
                                       QString::fromLatin1(cle.toHex()), QStringLiteral("-iv"),
                                       QString::fromLatin1(iv.toHex())},
                                      message);
  SAUTER_SANS_OPENSSL(oracle);
  EXPECT_EQ(*oracle, chiffre);
}

TEST(ChiffreurAesCbc, DechiffrementsRefuses) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisTexte(QStringLiteral("secret de session"));
  const QByteArray message("message de trente-deux octets...");
  const QByteArray chiffre = chiffreur->Chiffrer(message);
  EXPECT_TRUE(chiffreur->EstChiffrementDe(message, chiffre));
  EXPECT_TRUE(chiffreur->VerifierChiffrementDe(message, chiffre));

  QByteArray altere = chiffre;
  // The change falls in the first of three blocks. In CBC it garbles the first clear block and
  // flips one bit of the second, but the padding in the third stays valid. Decryption alone would
  // thus succeed with a wrong text, and the mismatch shows only against the expected message.
  altere[5] = static_cast<char>(altere[5] ^ 0x01);
  EXPECT_FALSE(chiffreur->EstChiffrementDe(message, altere));
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([&] { chiffreur->VerifierChiffrementDe(message, altere); }),
            QStringLiteral("Échec de l'opération de chiffrement"));
  EXPECT_FALSE(CreerChiffreurAesDepuisTexte(QStringLiteral("autre secret"))->EstChiffrementDe(message, chiffre));

  // 17 and 31 are not multiples of 16, 15 is less than a block, and zero bytes lack even the block
  // of padding that an empty message has. EssayerDechiffrer answers false and empties the
  // variable, so its former content cannot pass for a result; Dechiffrer raises an error on the
  // same input.
  for (const QByteArray& mauvais : {QByteArray(17, 'a'), chiffre.left(31), QByteArray(), chiffre.left(15)}) {
    QByteArray clair("reste");
    EXPECT_FALSE(chiffreur->EssayerDechiffrer(mauvais, clair)) << mauvais.size();
    EXPECT_TRUE(clair.isEmpty());
    EXPECT_EQ(MessageLeve<EExceptionChiffrement>([&] { chiffreur->Dechiffrer(mauvais); }),
              QStringLiteral("Échec de l'opération de chiffrement"));
  }
  // The cipher still works after failures.
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), message);
  // Decrypting a variable into itself.
  QByteArray meme = chiffre;
  EXPECT_TRUE(chiffreur->EssayerDechiffrer(meme, meme));
  EXPECT_EQ(meme, message);
}

// A kept buffer grows back within its room without moving, and the same message again leaves it as it was.
TEST(ChiffreurAesCbc, UnTamponGardeRegranditDansSaPlace) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisTexte(QStringLiteral("secret de session"));
  const QByteArray long_(300, 'L');
  const QByteArray chiffreLong = chiffreur->Chiffrer(long_);
  const QByteArray chiffreCourt = chiffreur->Chiffrer(QByteArray("court"));
  QByteArray clair;
  // The longest message comes first and gives the array its room; 300 bytes are then enough for
  // the calls in the loop.
  ASSERT_TRUE(chiffreur->EssayerDechiffrer(chiffreLong, clair));
  const char* tampon = clair.constData();
  // The order covers growing back, the same long message twice, shrinking, and the same short
  // message twice.
  for (const QByteArray* chiffre : {&chiffreCourt, &chiffreLong, &chiffreLong, &chiffreCourt, &chiffreCourt}) {
    ASSERT_TRUE(chiffreur->EssayerDechiffrer(*chiffre, clair));
    EXPECT_EQ(clair, chiffre == &chiffreLong ? long_ : QByteArray("court"));
    EXPECT_EQ(clair.constData()[clair.size()], '\0') << "the array still ends with its terminator";
    // An unchanged address proves that the array was neither reallocated nor replaced.
    ASSERT_EQ(clair.constData(), tampon);
  }
}

// A buffer kept by the caller is written over in place: what the new clear text does not cover is wiped, a buffer
// shared with someone else is left to them, and a cipher text held in the buffer itself is read whole.
TEST(ChiffreurAesCbc, DechiffrementDansUnTamponGarde) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisTexte(QStringLiteral("secret de session"));
  const QByteArray long_(200, 'L');
  const QByteArray court("court");
  const QByteArray chiffreLong = chiffreur->Chiffrer(long_);
  const QByteArray chiffreCourt = chiffreur->Chiffrer(court);

  QByteArray clair;
  ASSERT_TRUE(chiffreur->EssayerDechiffrer(chiffreLong, clair));
  EXPECT_EQ(clair, long_);
  const char* tampon = clair.constData();
  ASSERT_TRUE(chiffreur->EssayerDechiffrer(chiffreCourt, clair));
  EXPECT_EQ(clair, court);
  // This has to be an ASSERT: the loop below reads through the old pointer, which would dangle if
  // the array had moved. The loop starts after the terminator of the short text, at index 6, and
  // runs to index 199, the last byte of the former text.
  ASSERT_EQ(clair.constData(), tampon) << "la capacité sert de nouveau";
  // The old clear text beyond the new one is wiped, up to its former end.
  for (qsizetype i = court.size() + 1; i < long_.size(); ++i) ASSERT_EQ(tampon[i], '\0') << i;

  // Growing past the capacity, then a refusal: the variable ends empty.
  ASSERT_TRUE(chiffreur->EssayerDechiffrer(chiffreur->Chiffrer(QByteArray(5000, 'G')), clair));
  EXPECT_EQ(clair, QByteArray(5000, 'G'));
  // The array is full of the previous message at this point, so an empty result shows that the
  // refusal cleared it.
  EXPECT_FALSE(chiffreur->EssayerDechiffrer(chiffreCourt.left(15), clair));
  EXPECT_TRUE(clair.isEmpty());

  // A shared buffer keeps its bytes for its other holder.
  QByteArray partage = long_;
  // Qt copies a QByteArray by sharing its bytes until one holder writes. The decryption writes
  // through memory, so it has to detach first, or it would change the text of this second holder.
  const QByteArray autreDetenteur = partage;
  ASSERT_TRUE(chiffreur->EssayerDechiffrer(chiffreCourt, partage));
  EXPECT_EQ(partage, court);
  EXPECT_EQ(autreDetenteur, long_);

  // The cipher text read from the very buffer that receives the clear text, refused or not.
  QByteArray memeTampon = chiffreLong;
  // Input and output are one array here. Resizing or wiping the output before the input has been
  // read through would destroy the cipher text.
  ASSERT_TRUE(chiffreur->EssayerDechiffrerTampon(memeTampon.constData(), static_cast<int32_t>(memeTampon.size()),
                                                 memeTampon));
  EXPECT_EQ(memeTampon, long_);
  // The short message fits in a single block, so one changed bit garbles that whole block, padding
  // included, and the decryption is refused; the changed bit in DechiffrementsRefuses leaves the
  // padding intact.
  QByteArray altere = chiffreCourt;
  altere[3] = static_cast<char>(altere[3] ^ 0x40);
  EXPECT_FALSE(chiffreur->EssayerDechiffrerTampon(altere.constData(), static_cast<int32_t>(altere.size()), altere));
  EXPECT_TRUE(altere.isEmpty());
}

// Small clear texts come back in one array the cipher reuses once its caller has let go of it; an array still
// held, changed by its holder, or too large to keep is never written over.
TEST(ChiffreurAesCbc, DechiffrerReutiliseLeClairRelache) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisTexte(QStringLiteral("secret de session"));
  const QByteArray un(100, '1');
  const QByteArray deux(60, '2');
  const QByteArray chiffreUn = chiffreur->Chiffrer(un);
  const QByteArray chiffreDeux = chiffreur->Chiffrer(deux);

  const char* adresse = nullptr;
  {
    const QByteArray premier = chiffreur->Dechiffrer(chiffreUn);
    adresse = premier.constData();
    // The first result is still held, so the cipher must use another array here. Both live at the
    // same time, which makes the comparison of their addresses meaningful.
    const QByteArray second = chiffreur->Dechiffrer(chiffreDeux);
    EXPECT_EQ(premier, un) << "un clair encore détenu n'est pas réécrit";
    EXPECT_EQ(second, deux);
    EXPECT_NE(second.constData(), adresse);
  }
  // Both results of the block above have been released, so the cipher is free to use its array
  // again; the content must be right whether it does or not.
  QByteArray troisieme = chiffreur->DechiffrerTampon(chiffreUn.constData(), static_cast<int32_t>(chiffreUn.size()));
  EXPECT_EQ(troisieme, un);
  troisieme[0] = 'X';  // the holder's change is its own
  // Decrypts while troisieme is held and changed: the 'X' has to survive, so the cipher may not
  // write into that array.
  EXPECT_EQ(chiffreur->Dechiffrer(chiffreDeux), deux);
  EXPECT_EQ(troisieme, QByteArray("X") + un.mid(1));

  const QByteArray grand(64 * 1024, 'G');
  const QByteArray chiffreGrand = chiffreur->Chiffrer(grand);
  const QByteArray clairGrand = chiffreur->Dechiffrer(chiffreGrand);
  // The large result is still held while smaller messages are decrypted, and it must keep its
  // bytes.
  EXPECT_EQ(chiffreur->Dechiffrer(chiffreUn), un);
  EXPECT_EQ(clairGrand, grand);
  // A refusal in between must not spoil the array kept for the next small message.
  EXPECT_THROW(chiffreur->Dechiffrer(chiffreDeux.left(15)), EExceptionChiffrement);
  EXPECT_EQ(chiffreur->Dechiffrer(chiffreDeux), deux);
}

TEST(ChiffreurAesCbc, CreationsRefusees) {
  const auto echec = QStringLiteral("Échec de l'opération de chiffrement");
  // A vector is either absent, which means sixteen zero bytes, or exactly one block long; 15 bytes
  // are refused when the cipher is created.
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([] { CreerChiffreurAesCbc(QByteArray(32, 'k'), QByteArray(15, 'v')); }),
            echec);
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([] { CreerChiffreurAesCbc(QByteArray(20, 'k'), QByteArray()); }), echec);
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([] { CreerChiffreurAesCbc(QByteArray(), QByteArray()); }), echec);
  // CBC has no nonce nor tag.
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>(
                [] { CreerChiffreurSymetrique(phAesCbc, QByteArray(32, 'k'), QByteArray(), 16, 12, 16); }),
            echec);
  // The creation succeeds here; it is the negative length given to ChiffrerTampon that is refused.
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([] {
              CreerChiffreurAesCbc(QByteArray(32, 'k'), QByteArray())->ChiffrerTampon("a", -1);
            }),
            echec);
}

TEST(ChiffreurAuthentifie, NonceEnTeteEtTagEnFin) {
  const QByteArray cle(32, '\x2a');
  // The last three arguments are the block, nonce and tag lengths: no block size for this cipher,
  // 12 bytes of nonce and 16 of tag.
  const IPtr<IChiffreur> chiffreur = CreerChiffreurSymetrique(phChacha20Poly1305, cle, QByteArray(), 0, 12, 16);
  const QByteArray message("données authentifiées");
  const int64_t avant = HeureSystemeMs();
  const QByteArray chiffre = chiffreur->Chiffrer(message);
  const int64_t apres = HeureSystemeMs();
  ASSERT_EQ(chiffre.size(), 12 + message.size() + 16);
  int64_t heure = 0;
  // The first eight bytes of the nonce hold the system time in milliseconds, lowest byte first, so
  // the loop goes from byte 7 down to 0. Bytes 01 02 followed by six zeros would read as 0x0201,
  // or 513.
  for (int i = 7; i >= 0; --i) heure = (heure << 8) | static_cast<uint8_t>(chiffre[i]);
  EXPECT_GE(heure, avant);
  EXPECT_LE(heure, apres);
  // Two calls may fall in the same millisecond, so the clock alone does not ensure this
  // difference.
  EXPECT_NE(chiffreur->Chiffrer(message), chiffre);  // a new nonce each time
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), message);

  // One position in each part: 0 is in the nonce, 13 in the encrypted text, which starts at 12,
  // and the last byte is in the tag.
  for (int position : {0, 13, static_cast<int>(chiffre.size()) - 1}) {
    QByteArray altere = chiffre;
    altere[position] = static_cast<char>(altere[position] ^ 0x80);
    EXPECT_FALSE(chiffreur->EstChiffrementDe(message, altere)) << position;
  }
  QByteArray clair;
  // Nonce and tag take 28 bytes, so 27 cannot hold even an empty message.
  EXPECT_FALSE(chiffreur->EssayerDechiffrer(chiffre.left(27), clair));  // shorter than nonce and tag
}

TEST(ChiffreurAesCbc, IdentifiantsEtTransportParDefaut) {
  const auto login = TypeLoginOffusque::Create(QStringLiteral(" Dupont "));
  const auto motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("Mot De Passe"));
  const QByteArray message("preuve d'identité");
  // The secret has the form "$login-password$". The spaces around the login are dropped in both
  // cases, its capitals are lowered only with coIgnoreCase, and the password keeps its spaces and
  // capitals.
  EXPECT_EQ(CreerChiffreurIdentifiants(login, EnsembleOption(coIgnoreCase), motDePasse)->Chiffrer(message),
            CreerChiffreurAesDepuisTexte(QStringLiteral("$dupont-Mot De Passe$"))->Chiffrer(message));
  EXPECT_EQ(CreerChiffreurIdentifiants(login, 0, motDePasse)->Chiffrer(message),
            CreerChiffreurAesDepuisTexte(QStringLiteral("$Dupont-Mot De Passe$"))->Chiffrer(message));

  const IPtr<IChiffreur> transport = CreerChiffreurTransportParDefaut();
  const QByteArray cle = DesoffusquerOctets(TReglagesProtocole::CleTransportOffusquee());
  EXPECT_EQ(cle.size(), 32);
  EXPECT_EQ(transport->Chiffrer(message), CreerChiffreurAesCbc(cle, QByteArray())->Chiffrer(message));
  EXPECT_TRUE(TesterChiffrementSymetrique());
  EXPECT_FALSE(ChiffrementSymetriqueDefaillant());
}

// The transport key is a static setting shared by the process, so it is cleared after the test,
// even a failed one, or later transport ciphers would use it.
class CleTransport : public ::testing::Test {
 protected:
  void TearDown() override { TReglagesProtocole::DefinirCleTransport(QString()); }
};

TEST_F(CleTransport, UnReglageRemplaceLaCleParDefaut) {
  const QByteArray message("trame");
  const QByteArray cle(16, '\x11');
  TReglagesProtocole::DefinirCleTransport(QString::fromLatin1(OffusquerOctets(cle).toHex()));
  EXPECT_EQ(CreerChiffreurTransportParDefaut()->Chiffrer(message), CreerChiffreurAesCbc(cle, QByteArray())->Chiffrer(message));
  const auto illisible = QStringLiteral("Le réglage \"CleTransport\" n'est pas une valeur chiffrée lisible.");
  EXPECT_EQ(MessageLeve<Exception>([] { TReglagesProtocole::DefinirCleTransport(QStringLiteral("zz")); }), illisible);
  // A key of a length AES does not take.
  EXPECT_EQ(MessageLeve<Exception>([] {
              // The text is readable but holds 20 bytes. The length is checked when the setting is
              // made, not at the first encryption.
              TReglagesProtocole::DefinirCleTransport(QString::fromLatin1(OffusquerOctets(QByteArray(20, 'k')).toHex()));
            }),
            illisible);
  // Both refused values have left the earlier setting in force.
  EXPECT_EQ(CreerChiffreurTransportParDefaut()->Chiffrer(message), CreerChiffreurAesCbc(cle, QByteArray())->Chiffrer(message));
}

}  // namespace
