/*
 * Tests the cipher built on a certificate's key pair, then the startup check of those keys.
 * JeuCommun supplies the certificates and their keys. The key-access mode outlives a test, so one
 * that changes it has to put it back.
 */
#include "Reseau/Chiffrement/ChiffreurCertificat.h"

#include "GenerateurCertificats.h"

#include <gtest/gtest.h>

TEST(ChiffreurCertificat, AllerRetourOaepEtRefus) {
  const Jeu& j = JeuCommun();
  IPtr<ICertificat> prive = OuvrirPfx(j.Serveur.Pfx("x"), MotDePasse("x"), TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                                ->Certificats().first();
  IPtr<IChiffreur> chiffreur = CreerChiffreurCertificatOaep(prive);
  const QByteArray texte("Un texte confidentiel");
  const QByteArray chiffre = chiffreur->Chiffrer(texte);
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), texte);
  EXPECT_TRUE(chiffreur->VerifierChiffrementDe(texte, chiffre));
  QByteArray abime = chiffre;
  // Writing through abime detaches it from chiffre, which keeps its bytes for the checks further
  // down.
  abime[0] = static_cast<char>(abime[0] ^ 0x40);
  EXPECT_EQ(MessageDe([&] { chiffreur->Dechiffrer(abime); }), QStringLiteral("Échec de l'opération de chiffrement"));

  // The DER form carries no private key: this cipher can encrypt for the holder of the key but has
  // nothing to decrypt with.
  IPtr<IChiffreur> publicSeul = CreerChiffreurCertificatOaep(ChargerCertificatDer(j.Serveur.Der()));
  EXPECT_FALSE(publicSeul->SaitDechiffrer());
  EXPECT_EQ(chiffreur->Dechiffrer(publicSeul->Chiffrer(texte)), texte);
  EXPECT_EQ(MessageDe([&] { publicSeul->Dechiffrer(chiffre); }), QStringLiteral("Ce chiffreur ne permet pas le déchiffrement."));

  EXPECT_EQ(MessageDe([&] { CreerChiffreurCertificatOaep(ChargerCertificatDer(j.Signature.Der())); }),
            QStringLiteral("Ce certificat n'est pas un certificat de chiffrement."));
}

TEST(ChiffreurCertificat, TestDesClesAuDemarrageReussitAvecUneCleGenereeSurLePoste) {
  const int mode = ModeAccesCles();
  EXPECT_TRUE(TesterClesCertificats());
  EXPECT_EQ(ModeAccesCles(), mode);
}

// The check catches a key that is not its certificate's: the pair fails the round trip and the key-access mode
// falls back to 2; the certificate with its own key passes and leaves the mode alone.
TEST(ChiffreurCertificat, LeTestDesClesRepereUneClePriveeQuiNEstPasCelleDuCertificat) {
  const Jeu& j = JeuCommun();
  const int mode = ModeAccesCles();
  EXPECT_TRUE(TesterClesCertificats(CreerCertificat(j.Serveur.X509Cert, true, j.Serveur.Cle)));
  EXPECT_EQ(ModeAccesCles(), mode);
  EXPECT_FALSE(TesterClesCertificats(CreerCertificat(j.Serveur.X509Cert, true, j.Autorite.Cle)));
  EXPECT_EQ(ModeAccesCles(), 2);
  // The checks above use EXPECT, which goes on after a failure, so the mode is restored in that
  // case too.
  DefinirModeAccesCles(mode);
}
