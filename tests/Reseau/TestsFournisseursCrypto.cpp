#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <set>
#include <thread>

namespace {

TEST(ErreursCrypto, CodeEnHuitChiffresHexadecimauxMajusculesApresLeNomDeLAppel) {
  const std::unique_ptr<Exception> interne(CreerExceptionCrypto(ExceptionSysteme_RS_ErreurInterne_DSS, 0xC000000Du,
                                                                QStringLiteral("paramètre incorrect"),
                                                                QStringLiteral("EVP_CIPHER_fetch"),
                                                                TypeClasseEchecCrypto::Generale));
  EXPECT_EQ(interne->Message(), QStringLiteral("Erreur interne (EVP_CIPHER_fetch, 0xC000000D) : paramètre incorrect"));
  EXPECT_STREQ(interne->ClassName(), "Exception");

  const std::unique_ptr<Exception> chiffrement(CreerExceptionCrypto(
      QzBCryptExcept_RS_EchecChiffrement_DSS, 0x1A, QString(), QStringLiteral("EVP_EncryptUpdate"),
      TypeClasseEchecCrypto::Chiffrement));
  EXPECT_EQ(chiffrement->Message(), QStringLiteral("Chiffrement impossible (EVP_EncryptUpdate, 0x0000001A) : "));
  EXPECT_NE(dynamic_cast<EExceptionChiffrement*>(chiffrement.get()), nullptr);
  EXPECT_EQ(EExceptionChiffrement().Message(), QStringLiteral("Échec de l'opération de chiffrement"));
}

TEST(ErreursCrypto, UnAppelEchoueRapporteLErreurDeLaBibliothequePuisLEfface) {
  ASSERT_EQ(EVP_MD_fetch(nullptr, "ALGORITHME-INCONNU", nullptr), nullptr);
  const unsigned long attendu = ERR_peek_error();
  ASSERT_NE(attendu, 0u);
  try {
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_MD_fetch");
    FAIL() << "aucune exception";
  } catch (const EExceptionChiffrement&) {
    FAIL() << "une erreur de hachage est de la classe générale";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Format(u"Échec de l'opération de hachage (EVP_MD_fetch, 0x%.8x) : %s",
                                  {static_cast<int>(attendu), QString::fromUtf8(ERR_reason_error_string(attendu))}));
  }
  EXPECT_EQ(ERR_peek_error(), 0u);
}

TEST(FournisseursCrypto, UnFournisseurParAlgorithmeEtParThread) {
  TSingletonCacheHandlesBCrypt::Finaliser();
  void* aes = SubstituerPseudoHandle(phAesCbc, 32);
  EXPECT_EQ(SubstituerPseudoHandle(phAesCbc, 32), aes);
  EXPECT_NE(SubstituerPseudoHandle(phAesCbc, 16), aes);  // another key length is another variant
  EXPECT_NE(SubstituerPseudoHandle(phSha256), nullptr);
  EXPECT_EQ(TSingletonCacheHandlesBCrypt::NombreFournisseurs(), 3);

  int dansLeThread = -1;
  int apresFinalisation = -1;
  int enregistres = -1;
  std::thread autre([&] {
    SubstituerPseudoHandle(phAesCbc, 32);
    dansLeThread = TSingletonCacheHandlesBCrypt::NombreFournisseurs();
    enregistres = TClasseFinalisable::NombreEnregistres(cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
    apresFinalisation = TSingletonCacheHandlesBCrypt::NombreFournisseurs();
  });
  autre.join();
  EXPECT_EQ(dansLeThread, 1);
  EXPECT_EQ(enregistres, 1);
  EXPECT_EQ(apresFinalisation, 0);
  EXPECT_EQ(TSingletonCacheHandlesBCrypt::NombreFournisseurs(), 3);  // this thread's are its own

  TSingletonCacheHandlesBCrypt::Finaliser();
  EXPECT_EQ(TSingletonCacheHandlesBCrypt::NombreFournisseurs(), 0);
}

TEST(FournisseursCrypto, ValeursEtLongueursRefusees) {
  EXPECT_EQ(MessageLeve<Exception>([] { SubstituerPseudoHandle(static_cast<TypePseudoHandleCrypto>(0x42)); }),
            QStringLiteral("Le pseudo-handle cryptographique 42 n'est pas géré sur ce système"));
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([] { SubstituerPseudoHandle(phAesCbc, 20); }),
            QStringLiteral("Échec de l'opération de chiffrement"));
  EXPECT_EQ(MessageLeve<EExceptionChiffrement>([] { SubstituerPseudoHandle(ph3DesCbc, 16); }),
            QStringLiteral("Échec de l'opération de chiffrement"));
}

TEST(FournisseursCrypto, TirageAleatoireUniformeDansSesBornes) {
  QByteArray a(32, '\0'), b(32, '\0');
  GenererOctetsAleatoires(a.data(), 32);
  GenererOctetsAleatoires(b.data(), 32);
  EXPECT_NE(a, b);
  std::set<uint32_t> vus;
  for (int i = 0; i < 2000; ++i) {
    const uint32_t v = EntierAleatoire(10);
    ASSERT_LT(v, 10u);
    vus.insert(v);
  }
  EXPECT_EQ(vus.size(), 10u);
  EXPECT_EQ(EntierAleatoire(1), 0u);
}

}  // namespace
