/*
 * Covers certificates from loading to storage: reading their fields, validity, fingerprints,
 * matching by issuer and serial number, signing and encryption, PKCS#12 data, stores kept in
 * folders, and the access rights of private key files. The certificates come from a generated set,
 * either as bare DER, which has no private key, or as PKCS#12 data, which brings one. Tests that
 * write stores use a fixture with a temporary folder and often open the store a second time, to
 * read what was really written. Errors are compared by their text, captured by a helper that runs
 * a lambda.
 */
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Chiffrement/Hachage.h"

#include "GenerateurCertificats.h"
#include "OutilsReseau.h"
#include "Texte/Hexa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives the tests that write to disk a suite name of their own: GoogleTest refuses to mix TEST and
// TEST_F in one suite.
class MagasinsCertificats : public AvecMagasinsTemporaires {};

}  // namespace

TEST(Certificat, LitNomsUsagesExtensionsEtDates) {
  const Jeu& j = JeuCommun();
  IPtr<ICertificat> c = ChargerCertificatDer(j.Serveur.Der());
  EXPECT_EQ(c->NomSujet(CERT_SIMPLE_NAME_STR), QStringLiteral("serveur.test"));
  EXPECT_EQ(c->NomSujet(CERT_X500_NAME_STR), QStringLiteral("CN=serveur.test, O=Orq Test"));
  EXPECT_EQ(c->NomEmetteur(CERT_SIMPLE_NAME_STR), QStringLiteral("Autorité de test"));
  EXPECT_EQ(c->NomSujet(CERT_OID_NAME_STR), QStringLiteral("2.5.4.3=serveur.test, 2.5.4.10=Orq Test"));
  EXPECT_EQ(c->UsagesEtendus(), ueAuthentificationServeur);
  EXPECT_EQ(c->UsagesCle(), ucSignatureNumerique | ucChiffrementCle);
  EXPECT_EQ(c->NomsDns(), (QStringList{QStringLiteral("serveur.test"), QStringLiteral("localhost")}));
  EXPECT_EQ(c->UrlEmetteur(), QStringLiteral("http://ca.test/autorite.crt"));
  EXPECT_EQ(c->IdentifiantCleSujet().size(), 20);
  IPtr<ICertificat> autorite = ChargerCertificatDer(j.Autorite.Der());
  // The authority's key identifier in a certificate repeats the subject key identifier of its
  // issuer, which links the two in a chain.
  EXPECT_EQ(c->IdentifiantCleAutorite(), autorite->IdentifiantCleSujet());
  EXPECT_FALSE(c->AClePrivee());
  // Dates are in milliseconds: a day and an hour make 90,000,000.
  EXPECT_EQ(c->FinValidite() - c->DebutValidite(), (86400 + 3600) * 1000LL);

  // A certificate without these extensions gives zero or empty values, not an error.
  IPtr<ICertificat> s = ChargerCertificatDer(j.Signature.Der());
  EXPECT_EQ(s->UsagesEtendus(), 0) << "sans extension, aucun usage étendu";
  EXPECT_TRUE(s->NomsDns().isEmpty());
  EXPECT_TRUE(s->UrlEmetteur().isEmpty());
}

// The period is half-open, to the millisecond: the start is valid, the end is already too late.
TEST(Certificat, ValiditeBornesIncluseAuDebutExclueALaFin) {
  IPtr<ICertificat> c = ChargerCertificatDer(JeuCommun().Serveur.Der());
  EXPECT_TRUE(c->EstValideA(c->DebutValidite()));
  EXPECT_FALSE(c->EstValideA(c->DebutValidite() - 1));
  EXPECT_TRUE(c->EstValideA(c->FinValidite() - 1));
  EXPECT_FALSE(c->EstValideA(c->FinValidite()));
  EXPECT_TRUE(c->VerifierValidite());

  TypeParametresCertificatTest p;
  // The period began two hours ago and ended one hour ago, so the check against the current time
  // must throw.
  p.DebutSecondes = -7200;
  p.FinSecondes = -3600;
  p.Bits = 1024;
  TypeCertificatTest expire = CreerCertificatTest(p);
  EXPECT_EQ(MessageDe([&] { ChargerCertificatDer(expire.Der())->VerifierValidite(); }),
            QStringLiteral("Le certificat ne peut pas être utilisé hors de sa période de validité."));
}

TEST(Certificat, EmpreintesSontCellesDuDer) {
  const QByteArray der = JeuCommun().Serveur.Der();
  IPtr<ICertificat> c = ChargerCertificatDer(der);
  // Fingerprints are digests of the whole DER encoding, so they can be recomputed from the bytes
  // that were loaded. An algorithm that is not handled throws instead of returning an empty value.
  EXPECT_EQ(c->Empreinte(phSha256), Hacher(phSha256, der));
  EXPECT_EQ(c->Empreinte(phSha1), Hacher(phSha1, der));
  EXPECT_EQ(c->Empreinte(phMd5), Hacher(phMd5, der));
  EXPECT_EQ(MessageDe([&] { c->Empreinte(phSha384); }), QStringLiteral("Fonctionnalité non implémentée"));
}

TEST(Certificat, DonneesIncorrectesDonnentUnMessageFrancais) {
  const QByteArray der = JeuCommun().Serveur.Der();
  const QString illisibles = QStringLiteral("Impossible de charger le certificat : données illisibles ou d'un format non reconnu");
  // Empty, foreign and truncated data share one message, while a complete certificate followed by
  // one more byte has its own. That zero byte is built with an explicit length, since a plain
  // literal would end at the null and add nothing.
  const struct {
    QByteArray Donnees;
    QString Attendu;
  } cas[] = {{QByteArray(), illisibles},
             {QByteArray("pas un certificat"), illisibles},
             {der.left(der.size() / 2), illisibles},
             {der + QByteArray("\x00", 1), QStringLiteral("Impossible de charger le certificat : données en trop")}};
  for (const auto& c : cas) EXPECT_EQ(MessageDe([&] { ChargerCertificatDer(c.Donnees); }), c.Attendu) << c.Donnees.size();
  // The PEM frame is right, but AAAA decodes to three zero bytes, which are no certificate.
  EXPECT_TRUE(MessageDe([&] { ChargerCertificatPem("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"); })
                  .startsWith(QStringLiteral("Impossible de charger le certificat")));
}

TEST(Certificat, CorrespondAuNumeroDeSerieSansZerosFinauxEtALEmetteur) {
  IPtr<ICertificat> c = ChargerCertificatDer(JeuCommun().Serveur.Der());
  const QString emetteur = c->NomEmetteur(CERT_X500_NAME_STR);
  EXPECT_EQ(emetteur, QStringLiteral("CN=Autorité de test, O=Orq Test"));
  // Serial bytes are compared in a fixed order: 34 80 matches and 80 34 does not. One extra zero
  // at the end is accepted, two are not. A DER integer whose top bit is set carries such a zero in
  // front, and it comes last when the bytes run from the least significant.
  EXPECT_TRUE(c->CorrespondA(emetteur, Hex("3480")));
  EXPECT_TRUE(c->CorrespondA(emetteur, Hex("348000")));
  EXPECT_FALSE(c->CorrespondA(emetteur, Hex("34800000")));
  EXPECT_FALSE(c->CorrespondA(emetteur, Hex("348001")));
  EXPECT_FALSE(c->CorrespondA(emetteur, Hex("8034")));
  EXPECT_FALSE(c->CorrespondA(QStringLiteral("CN=Autre, O=Orq Test"), Hex("3480")));
  // A name that does not parse is refused with its own error, not taken for another issuer.
  for (const QString& malForme : {QStringLiteral("n'importe quoi"), QStringLiteral("CN=\"a, O=b"), QStringLiteral("=x")})
    EXPECT_EQ(MessageDe([&] { c->CorrespondA(malForme, Hex("3480")); }),
              QStringLiteral("Impossible d'obtenir le nom du certificat : le nom distinctif \"%1\" est incorrect.").arg(malForme));
  // The serial number is compared before the name is parsed: with another serial, the malformed
  // name gives a plain false instead of an error.
  EXPECT_FALSE(c->CorrespondA(QStringLiteral("n'importe quoi"), Hex("3481")));
}

TEST(Certificat, SignatureEtChiffrementAvecLesCles) {
  const Jeu& j = JeuCommun();
  // The private key comes only from the PKCS#12 data. The same certificate is then found by the
  // fingerprint of its DER form, which does not depend on how it was loaded.
  IPtr<IMagasinCertificats> pfx = OuvrirPfx(j.Serveur.Pfx("secret"), MotDePasse("secret"),
                                            TypeOptionStockageClesPriveesPfx::oscProcessus, false);
  IPtr<ICertificat> prive = pfx->ChercherParEmpreinte(ChargerCertificatDer(j.Serveur.Der())->Empreinte(phSha1));
  ASSERT_TRUE(prive);
  ASSERT_TRUE(prive->AClePrivee());
  IPtr<ICertificat> publicSeul = ChargerCertificatDer(j.Serveur.Der());
  const QByteArray donnees("données à signer");
  const QByteArray signature = prive->Signer(donnees, phSha256);
  // An RSA signature is as long as the modulus: 256 bytes for 2048 bits.
  EXPECT_EQ(signature.size(), 256);
  // A bad signature is reported by an exception, so a call that simply returns is the success, and
  // needs no macro.
  publicSeul->VerifierSignature(donnees, signature, phSha256);
  EXPECT_THROW(publicSeul->VerifierSignature(donnees + "!", signature, phSha256), EExceptionChiffrement);
  EXPECT_THROW(publicSeul->Signer(donnees, phSha256), EExceptionChiffrement);
  EXPECT_EQ(MessageDe([&] { publicSeul->VerifierClePrivee(); }),
            QStringLiteral("Impossible d'accéder à la clé privée du certificat."));

  // The same padding and digest must be given on both sides, or the decryption fails.
  const TypeBourrageRsa oaep{true, QStringLiteral("SHA1")};
  const QByteArray chiffre = publicSeul->ChiffrerAvecClePublique(donnees.constData(), donnees.size(), oaep);
  QByteArray clair;
  ASSERT_TRUE(prive->DechiffrerAvecClePrivee(chiffre.constData(), chiffre.size(), oaep, clair));
  EXPECT_EQ(clair, donnees);
  QByteArray abime = chiffre;
  // Flipping one bit breaks the OAEP check. This is reported by false, not by an exception, and
  // the output, which still held the earlier text, must come back empty so that nobody uses it by
  // mistake.
  abime[10] = static_cast<char>(abime[10] ^ 1);
  EXPECT_FALSE(prive->DechiffrerAvecClePrivee(abime.constData(), abime.size(), oaep, clair));
  EXPECT_TRUE(clair.isEmpty());
}

TEST(Certificat, PfxMauvaisMotDePasseOuDonneesIncorrectes) {
  // The authority is packed along with the certificate, which gives two entries; the certificate
  // with the friendly name comes first.
  const QByteArray pfx = JeuCommun().Serveur.Pfx("secret", &JeuCommun().Autorite);
  IPtr<IMagasinCertificats> m = OuvrirPfx(pfx, MotDePasse("secret"), TypeOptionStockageClesPriveesPfx::oscProcessus, false);
  EXPECT_EQ(m->Certificats().size(), 2);
  EXPECT_EQ(m->Certificats().first()->NomConvivial(), QStringLiteral("Certificat de test"));
  // Sound data with a wrong password, bytes that are not PKCS#12, and data cut after 100 bytes.
  // Either message is accepted for each, because the test does not fix which of the two a given
  // failure produces.
  for (const QByteArray& donnees : {pfx, QByteArray("zz"), pfx.left(100)}) {
    const QString message = MessageDe([&] {
      OuvrirPfx(donnees, MotDePasse("mauvais"), TypeOptionStockageClesPriveesPfx::oscProcessus, false);
    });
    EXPECT_TRUE(message == QStringLiteral("Impossible d'ouvrir le magasin de certificats : mot de passe incorrect ou fichier altéré") ||
                message == QStringLiteral("Impossible d'ouvrir le magasin de certificats : données illisibles ou d'un format non reconnu"))
        << qPrintable(message);
  }
}

TEST_F(MagasinsCertificats, UneCleGardeeDansLeProcessusNEstJamaisEcrite) {
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  // The key is imported for the process only, yet as exportable: being exportable must not be
  // enough to have it written.
  const IPtr<ICertificat> importe =
      OuvrirPfx(JeuCommun().Serveur.Pfx("x"), MotDePasse("x"), TypeOptionStockageClesPriveesPfx::oscProcessus, true)
          ->Certificats()
          .first();
  const IPtr<ICertificat> stocke = my->Ajouter(importe.get());
  // The copy handed back keeps its key for the process; the store holds the certificate alone.
  EXPECT_TRUE(stocke->AClePrivee());
  // The whole folder listing is compared, so a .key file beside the .pem would make this fail.
  EXPECT_EQ(QDir(my->Dossier()).entryList(QDir::Files), QStringList{TBytesEnHexa(importe->Empreinte(phSha1), true) + ".pem"});
  ASSERT_EQ(my->Certificats().size(), 1);
  // Reading the store again yields a certificate without its key, as the key was never part of the
  // folder.
  EXPECT_FALSE(my->Certificats().first()->AClePrivee());
}

TEST_F(MagasinsCertificats, AjouterChercherSupprimer) {
  const Jeu& j = JeuCommun();
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  // With false the store lies under the user's folder; true selects the machine's.
  EXPECT_EQ(my->Dossier(), FDossier.filePath(QStringLiteral("utilisateur/MY")));
  EXPECT_TRUE(my->Certificats().isEmpty());
  // This storage option lets the key be written, so adding the certificate creates a .key file as
  // well as the .pem.
  IPtr<IMagasinCertificats> pfx = OuvrirPfx(j.Serveur.Pfx("x"), MotDePasse("x"), TypeOptionStockageClesPriveesPfx::oscUtilisateur, false);
  IPtr<ICertificat> stocke = my->Ajouter(pfx->Certificats().first().get());
  my->Ajouter(ChargerCertificatDer(j.Signature.Der()).get());
  my->Ajouter(stocke.get());  // the same one again replaces it
  ASSERT_EQ(my->Certificats().size(), 2);

  // Both files take their name from the SHA-1 fingerprint in hexadecimal, which is why adding the
  // same certificate twice leaves a single entry.
  const QString fichierCle = my->Dossier() + u'/' + TBytesEnHexa(stocke->Empreinte(phSha1), true) + QStringLiteral(".key");
  // Neither the group nor the others may read the key by default.
  EXPECT_EQ(QFile::permissions(fichierCle) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

  // A second opening of the same store, to check what was written to disk rather than what the
  // first object remembers.
  IPtr<IMagasinCertificats> relu = OuvrirMagasinCertificats(QStringLiteral("MY"), false);
  // The length of the value selects the digest: 32 bytes for SHA-256, 20 for SHA-1, 16 for MD5. A
  // 20-byte value that matches nothing gives null, whereas 19 bytes fit none of them and throw.
  IPtr<ICertificat> trouve = relu->ChercherParEmpreinte(stocke->Empreinte(phSha256));
  ASSERT_TRUE(trouve);
  EXPECT_TRUE(trouve->AClePrivee());
  EXPECT_TRUE(relu->ChercherParEmpreinte(stocke->Empreinte(phMd5)));
  EXPECT_FALSE(relu->ChercherParEmpreinte(QByteArray(20, '\x01')));
  EXPECT_EQ(MessageDe([&] { relu->ChercherParEmpreinte(QByteArray(19, '\x01')); }),
            QStringLiteral("La valeur de hachage n'a pas la taille attendue"));
  // The subject is searched as a fragment and without regard to case: SIGNATURE finds
  // signature.test.
  EXPECT_EQ(relu->ChercherParSujet(QStringLiteral("SIGNATURE"))->NomSujet(CERT_SIMPLE_NAME_STR), QStringLiteral("signature.test"));
  EXPECT_FALSE(relu->ChercherParSujet(QStringLiteral("absent")));
  IPtr<ICertificat> parSerie = relu->ChercherParEmetteurEtNumeroSerie(QStringLiteral("CN=Autorité de test, O=Orq Test"), Hex("3480"));
  ASSERT_TRUE(parSerie);
  EXPECT_EQ(parSerie->NomSujet(CERT_SIMPLE_NAME_STR), QStringLiteral("serveur.test"));
  // The issuer still matches with its components in another order.
  EXPECT_TRUE(relu->ChercherParEmetteurEtNumeroSerie(QStringLiteral("O=Orq Test, CN=Autorité de test"), Hex("3480")));
  // Here the name is parsed before the search, so it is refused even though no certificate has
  // serial 99. CorrespondA, on the contrary, returns false on another serial without looking at
  // the name.
  EXPECT_EQ(MessageDe([&] { relu->ChercherParEmetteurEtNumeroSerie(QStringLiteral("CN"), Hex("99")); }),
            QStringLiteral("Impossible d'obtenir le nom du certificat : le nom distinctif \"CN\" est incorrect."));

  // An empty fingerprint finds nothing, even with no usage required.
  EXPECT_FALSE(ChercherCertificatAvecUsages(QStringLiteral("MY"), QByteArray(), 0, false));
  // The usages asked for must be among the certificate's own: it has key encipherment but not
  // certificate signing.
  EXPECT_TRUE(ChercherCertificatAvecUsages(QStringLiteral("MY"), stocke->Empreinte(phSha1), ucChiffrementCle, false));
  EXPECT_FALSE(ChercherCertificatAvecUsages(QStringLiteral("MY"), stocke->Empreinte(phSha1), ucSignatureCertificat, false));

  // Deleting removes the key file too and empties the object passed in, whose context becomes
  // null: it must not be used as a certificate afterwards. Only the signature certificate remains.
  relu->Supprimer(trouve.get());
  EXPECT_EQ(trouve->Contexte(false), nullptr);
  EXPECT_FALSE(QFile::exists(fichierCle));
  EXPECT_EQ(relu->Certificats().size(), 1);
}

TEST_F(MagasinsCertificats, FichiersIllisiblesEtNomsIncorrects) {
  IPtr<IMagasinCertificats> ca = OuvrirMagasinCertificats(QStringLiteral("CA"), true);
  EXPECT_TRUE(ca->Dossier().startsWith(FDossier.filePath(QStringLiteral("machine"))));
  // A damaged file placed in the folder must be skipped when the store is listed, without hiding
  // the valid certificate added next.
  QFile f(ca->Dossier() + QStringLiteral("/abime.pem"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
  f.close();
  ca->Ajouter(ChargerCertificatDer(JeuCommun().Autorite.Der()).get());
  EXPECT_EQ(ca->Certificats().size(), 1);
  // A store name becomes a folder name, so an empty name, a parent reference or a separator is
  // refused: it could lead out of the folder meant for the stores.
  for (const QString& nom : {QString(), QStringLiteral(".."), QStringLiteral("../MY"), QStringLiteral("a/b")}) {
    EXPECT_TRUE(MessageDe([&] { OuvrirMagasinCertificats(nom, false); })
                    .startsWith(QStringLiteral("Impossible d'ouvrir le magasin de certificats \"")))
        << qPrintable(nom);
  }
}

TEST(Certificat, ProprietesParNumero) {
  const Jeu& j = JeuCommun();
  IPtr<ICertificat> c = CertificatAvecCle(j.Serveur);
  // The numbered properties must agree with the dedicated methods, for callers that use either.
  EXPECT_EQ(c->Propriete(CERT_SHA1_HASH_PROP_ID), c->Empreinte(phSha1));
  EXPECT_EQ(c->Propriete(CERT_MD5_HASH_PROP_ID), c->Empreinte(phMd5));
  EXPECT_EQ(c->Propriete(CERT_SHA256_HASH_PROP_ID), c->Empreinte(phSha256));
  EXPECT_EQ(c->Propriete(CERT_KEY_IDENTIFIER_PROP_ID), c->IdentifiantCleSujet());
  EXPECT_EQ(c->Propriete(CERT_SUBJECT_PUBLIC_KEY_MD5_HASH_PROP_ID).size(), 16);
  // The friendly name the PKCS#12 data gave, in UTF-16LE with its terminating null.
  const QString nom = QStringLiteral("Certificat de test");
  // The 18 characters take 36 bytes, plus 2 for the null. The expected bytes are taken from memory
  // as they lie, which gives UTF-16LE on a little-endian machine.
  EXPECT_EQ(c->Propriete(CERT_FRIENDLY_NAME_PROP_ID),
            QByteArray(reinterpret_cast<const char*>(nom.utf16()), nom.size() * 2) + QByteArray(2, '\0'));
  IPtr<ICertificat> sansNom = ChargerCertificatDer(j.Serveur.Der());
  // A missing property and an unknown number both give an empty value, never an error.
  EXPECT_TRUE(sansNom->Propriete(CERT_FRIENDLY_NAME_PROP_ID).isEmpty());
  EXPECT_TRUE(sansNom->Propriete(2).isEmpty()) << "propriété absente";
  EXPECT_TRUE(sansNom->Propriete(0xFFFF).isEmpty());
}

TEST_F(MagasinsCertificats, DroitsDeLaClePriveeSurSonFichier) {
  const Jeu& j = JeuCommun();
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(QStringLiteral("MY"), true);
  // Windows security descriptors and the file permissions they become. The owner keeps read and
  // write in every row; a read right for another account (NS) turns into read for the group;
  // nothing is ever given to the others.
  const struct {
    const char* Sddl;
    QFileDevice::Permissions Attendues;
  } cas[] = {
      {"D:(A;;GA;;;SY)(A;;GR;;;NS)", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup},
      {"D:(A;;GA;;;OW)", QFileDevice::ReadOwner | QFileDevice::WriteOwner},
      // Everybody's rights asked: a private key stays out of reach of the others.
      {"D:NO_ACCESS_CONTROL", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup},
  };
  // Qt also reports the current user's rights as separate flags. The mask drops them, leaving the
  // owner, group and other bits that the table describes.
  const QFileDevice::Permissions masque = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  // Each turn ends with the rights reduced to the owner, so the next one shows that adding the
  // certificate again applies its own descriptor to the existing key.
  for (const auto& c : cas) {
    IPtr<ICertificat> stocke = my->Ajouter(CertificatAvecCle(j.Serveur).get(), QString::fromLatin1(c.Sddl));
    const QString fichierCle = my->Dossier() + u'/' + TBytesEnHexa(stocke->Empreinte(phSha1), true) + QStringLiteral(".key");
    EXPECT_EQ(QFile::permissions(fichierCle) & masque, c.Attendues) << c.Sddl;
    // Read again from its store, the certificate knows its key's file.
    my->ChercherParEmpreinte(stocke->Empreinte(phSha1))->DefinirDroitsClePrivee(QStringLiteral("D:(A;;GA;;;OW)"));
    EXPECT_EQ(QFile::permissions(fichierCle) & masque, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << c.Sddl;
  }
  IPtr<ICertificat> enMemoire = CertificatAvecCle(j.Serveur);
  enMemoire->DefinirDroitsClePrivee(QStringLiteral("D:(A;;GA;;;OW)"));  // no file: nothing to change
  // The descriptor is parsed even for a key held in memory, so a bad one is reported although no
  // file would change.
  EXPECT_TRUE(MessageDe([&] { enMemoire->DefinirDroitsClePrivee(QStringLiteral("pas du SDDL")); })
                  .startsWith(QStringLiteral("Le descripteur de sécurité n'a pas pu être créé")));
  // Without a private key the call fails, unlike the case of a key that merely has no file.
  EXPECT_TRUE(MessageDe([&] { ChargerCertificatDer(j.Serveur.Der())->DefinirDroitsClePrivee(QStringLiteral("D:")); })
                  .startsWith(QStringLiteral("Impossible d'accéder à la clé privée du certificat.")));
}
