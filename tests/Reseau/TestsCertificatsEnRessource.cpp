// Certificates read from PKCS#12 resources and kept per thread: what is kept, what is opened again.
#include "Reseau/Certificats/CertificatsEnRessource.h"
#include "Reseau/Chiffrement/ChiffreurCertificat.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace essai_certificats_en_ressource {

// Replaces the resource reader with one that records the names asked for, so that a test can count
// the real reads. The PKCS#12 data and its fingerprint are built once for the suite, while the
// list of names belongs to the fixture object, which GoogleTest creates afresh for each test.
class CertificatsEnRessource : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Pfx = new QByteArray(GenererPfxChiffrement(QStringLiteral("Ressource"), MotDePasse()));
    Empreinte = new QByteArray(OuvrirPfx(*Pfx, MotDePasse(), TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                                   ->Certificats()
                                   .first()
                                   ->Empreinte(phSha1));
  }
  static void TearDownTestSuite() {
    delete Pfx;
    delete Empreinte;
  }
  void SetUp() override {
    // The resource name is C followed by the SHA-1 fingerprint in upper-case hexadecimal. Any
    // other name goes to the ordinary reader, which lets the missing resource test see the genuine
    // error.
    TSingletonCacheChargementCertificatsEnRessource::DefinirLecteur([this](const QString& nom) {
      Lus << nom;
      if (nom != QLatin1Char('C') + QString::fromLatin1(Empreinte->toHex().toUpper()))
        return LireRessourceCertificat(nom);
      return *Pfx;
    });
  }
  void TearDown() override {
    // Empties the cache so that the next test starts without certificates, and removes the reader,
    // which captured this fixture and must not outlive it.
    TSingletonCacheChargementCertificatsEnRessource::Finaliser();
    TSingletonCacheChargementCertificatsEnRessource::DefinirLecteur(nullptr);
  }
  static TypeMotDePasseOffusque MotDePasse() { return TypeMotDePasseOffusque::Create(QStringLiteral("essai")); }
  static IPtr<ICertificat> Charger(bool exportable) {
    return TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
        *Empreinte, MotDePasse(), TypeOptionStockageClesPriveesPfx::oscProcessus, exportable);
  }

  static inline QByteArray* Pfx = nullptr;
  static inline QByteArray* Empreinte = nullptr;
  QStringList Lus;
};

TEST_F(CertificatsEnRessource, UneCleGardeeDansLeProcessusNEstLueQuUneFois) {
  const IPtr<ICertificat> premier = Charger(false);
  ASSERT_TRUE(premier);
  EXPECT_TRUE(premier->AClePrivee());
  // The same pointer, and not merely an equal certificate, shows that the second call was served
  // from the cache.
  EXPECT_EQ(Charger(false).get(), premier.get());
  EXPECT_EQ(Lus, QStringList{QLatin1Char('C') + QString::fromLatin1(Empreinte->toHex().toUpper())});
  // The certificate serves the cipher of the start-up check.
  const IPtr<IChiffreur> chiffreur = CreerChiffreurCertificatOaep(premier);
  EXPECT_NO_THROW(chiffreur->VerifierChiffrementDe(QByteArray("essai"), chiffreur->Chiffrer(QByteArray("essai"))));

  TSingletonCacheChargementCertificatsEnRessource::ViderCache();
  // The first certificate is still held here, so its address cannot be reused and a different
  // pointer proves a new object.
  EXPECT_NE(Charger(false).get(), premier.get());
  EXPECT_EQ(Lus.size(), 2);
}

TEST_F(CertificatsEnRessource, UneCleExportableEstRelueAChaqueFois) {
  const IPtr<ICertificat> premier = Charger(true);
  // An exportable key is not kept: two loads make two reads.
  EXPECT_NE(Charger(true).get(), premier.get());
  EXPECT_EQ(Lus.size(), 2);
}

TEST_F(CertificatsEnRessource, ChaqueThreadASaCopie) {
  const IPtr<ICertificat> ici = Charger(false);
  // Kept only for comparing addresses, and never dereferenced: the thread's copy may be gone once
  // its cache is finalised.
  ICertificat* autre = nullptr;
  std::thread fil([&] {
    autre = Charger(false).get();
    // Releases the cache of this thread before it ends. The join that follows makes it safe to
    // read the pointer and the list of names, which the thread wrote without a lock.
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  });
  fil.join();
  EXPECT_NE(autre, ici.get());
  EXPECT_EQ(Lus.size(), 2);
}

TEST_F(CertificatsEnRessource, UneRessourceAbsenteEstNommeeDansLErreur) {
  try {
    // Twenty bytes of 0x0a give C followed by 0A twenty times, the name that the error must quote.
    TSingletonCacheChargementCertificatsEnRessource::ChargerCertificatPrive(
        QByteArray(20, '\x0a'), MotDePasse(), TypeOptionStockageClesPriveesPfx::oscProcessus, false);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("La ressource C0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A est introuvable."));
  }
}

}  // namespace essai_certificats_en_ressource
