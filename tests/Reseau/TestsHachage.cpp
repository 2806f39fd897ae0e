#include "OutilsReseau.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Echanges/ValeursParDefaut.h"
#include "Texte/Hexa.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// Known answers of RFC 1321 (MD5) and FIPS 180-4 (SHA-1, SHA-256, SHA-384).
TEST(Hachage, ReponsesConnuesDesNormes) {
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
    EXPECT_EQ(HacherChaine(c.Algorithme, QString::fromLatin1(c.Message)), Hex(c.Empreinte));
  }
  EXPECT_EQ(HacherSha256(QByteArray()), Hex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  EXPECT_EQ(HacherMd5Chaine(QString()), Hex("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(HacherChaine(phSha256, QStringLiteral("é")), Hacher(phSha256, Hex("c3a9")));
}

TEST(Hachage, EmpreinteLoginIgnoreCasseEtAccentsMaisPasLesBlancs) {
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("Dupont")), EmpreinteLogin(QStringLiteral("dupont")));
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("Hélène")), EmpreinteLogin(QStringLiteral("helene")));
  EXPECT_NE(EmpreinteLogin(QStringLiteral("dupont ")), EmpreinteLogin(QStringLiteral("dupont")));
  EXPECT_EQ(EmpreinteLogin(QStringLiteral("Dupont")), HacherSha256(QByteArray("$dupont$")));

  const TypeLoginOffusque login = TypeLoginOffusque::Create(QStringLiteral("Hélène"));
  const QByteArray offusquee = EmpreinteLoginOffusquee(login);
  EXPECT_NE(offusquee, EmpreinteLogin(QStringLiteral("helene")));
  EXPECT_EQ(DesoffusquerOctets(offusquee), EmpreinteLogin(QStringLiteral("helene")));
  EXPECT_EQ(MessageLeve<Exception>([] { EmpreinteLoginOffusquee(TypeLoginOffusque()); }),
            QStringLiteral("Erreur de déssoffuscation."));
}

TEST(Hachage, EmpreinteMotDePasseSaleeSelDAbord) {
  const auto sel = TypeMotDePasseOffusque::Create(QStringLiteral("sel42"));
  const auto majuscule = TypeMotDePasseOffusque::Create(QStringLiteral("Secret"));
  const auto minuscule = TypeMotDePasseOffusque::Create(QStringLiteral("secret"));
  const TypeMotDePasseOffusque exacte = EmpreinteMotDePasseSalee(majuscule, sel, false);
  EXPECT_EQ(exacte.EnClair(), TBytesEnHexa(HacherSha256(QByteArray("sel42Secret")), true));
  EXPECT_EQ(exacte.ModeComparaison, 0);
  EXPECT_NE(EmpreinteMotDePasseSalee(minuscule, sel, false).EnClair(), exacte.EnClair());
  EXPECT_EQ(EmpreinteMotDePasseSalee(minuscule, sel, true).EnClair(),
            EmpreinteMotDePasseSalee(majuscule, sel, true).EnClair());
}

class SignatureRelais : public ::testing::Test {
 protected:
  void TearDown() override { TReglagesProtocole::DefinirSecretRelais(QString()); }
};

TEST_F(SignatureRelais, EmpreinteDesDeuxTextesEtDuSecretEnForce) {
  TReglagesProtocole::DefinirSecretRelais(TypeMotDePasseOffusque::Create(QStringLiteral("autre")).VersChaineStockage());
  EXPECT_EQ(SignatureRequete(QStringLiteral("a"), QStringLiteral("b")),
            TBytesEnHexa(HacherSha256(QByteArray("a|bautre")), true));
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
  for (const QString& illisible : {QStringLiteral("G1000000"), QStringLiteral("0011223301000000"), QStringLiteral("12")}) {
    EXPECT_EQ(MessageLeve<Exception>([&] { TReglagesProtocole::DefinirSecretRelais(illisible); }),
              QStringLiteral("Le réglage \"SecretRelais\" n'est pas une valeur chiffrée lisible."))
        << illisible.toStdString();
  }
  EXPECT_EQ(SignatureRequete(QStringLiteral("x"), QStringLiteral("y")), avant);
}

}  // namespace
