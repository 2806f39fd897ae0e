/*
 * Checks how a failed OpenSSL call becomes an exception with a French message, how algorithm
 * providers are cached, and how random values are drawn. The error tests first provoke a real
 * library failure by fetching an unknown digest, so that an entry is pending when LeverEchecCrypto
 * raises. The cache tests count providers for the calling thread, which is why they empty the
 * cache before counting and compare with a second thread.
 */
#include "Reseau/Chiffrement/ExceptionChiffrement.h"
#include "Reseau/Chiffrement/FournisseursCrypto.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <set>
#include <thread>

namespace {

// A user reads what failed in French; the call's name, the library's code and its English text stay in the trace.
TEST(ErreursCrypto, LeMessageDitLeSensSansNomDAppelNiCode) {
  const struct {
    const TTexteUtilisateur* Modele;
    TypeClasseEchecCrypto Classe;
    const char* Attendu;
  } cas[] = {
      {&ExceptionSysteme_RS_ErreurInterne_DSS, TypeClasseEchecCrypto::Generale,
       "Erreur interne : échec d'une opération cryptographique."},
      {&QzBCryptExcept_RS_EchecChiffrement_DSS, TypeClasseEchecCrypto::Chiffrement, "Chiffrement impossible."},
      {&QzBCryptExcept_RS_EchecVerificationSignature_DSS, TypeClasseEchecCrypto::Generale,
       "La vérification de la signature a échoué."},
      {&QzBCryptExcept_RS_EchecHachage_DSS, TypeClasseEchecCrypto::Generale, "Échec de l'opération de hachage."},
      {&QzNCryptExcept_RS_EchecSignature_DSS, TypeClasseEchecCrypto::Chiffrement, "Signature impossible."},
      {&QzWinCryptExcept_RS_NomCertificatInaccessible_DSS, TypeClasseEchecCrypto::Generale,
       "Impossible d'obtenir le nom du certificat."},
  };
  for (const auto& c : cas) {
    // A failed call leaves the library's error pending: its code and text stay out of the message.
    ASSERT_EQ(EVP_MD_fetch(nullptr, "ALGORITHME-INCONNU", nullptr), nullptr);
    // Peeking leaves the entry in OpenSSL's queue, so the same error is still pending when
    // LeverEchecCrypto runs.
    const QString texteBibliotheque = QString::fromUtf8(ERR_reason_error_string(ERR_peek_error()));
    try {
      LeverEchecCrypto(*c.Modele, "EVP_EncryptUpdate", c.Classe);
      FAIL() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Attendu));
      EXPECT_FALSE(e.Message().contains(u"EVP_"));
      EXPECT_FALSE(e.Message().contains(u"0x", Qt::CaseInsensitive));
      // The library may have no text for the code, and an empty text is contained in any string,
      // so without the first condition the check would fail for no reason.
      EXPECT_FALSE(!texteBibliotheque.isEmpty() && e.Message().contains(texteBibliotheque));
      // The class passed in decides the exception's type: Chiffrement gives an
      // EExceptionChiffrement, Generale an exception that is not one.
      EXPECT_EQ(dynamic_cast<const EExceptionChiffrement*>(&e) != nullptr,
                c.Classe == TypeClasseEchecCrypto::Chiffrement)
          << c.Attendu;
    }
  }
  EXPECT_EQ(EExceptionChiffrement().Message(), QStringLiteral("Échec de l'opération de chiffrement"));
}

TEST(ErreursCrypto, UnAppelEchoueRapporteLErreurDeLaBibliothequePuisLEfface) {
  ASSERT_EQ(EVP_MD_fetch(nullptr, "ALGORITHME-INCONNU", nullptr), nullptr);
  ASSERT_NE(ERR_peek_error(), 0u);
  try {
    // With no class given, the general one applies, as the two handlers below check.
    LeverEchecCrypto(QzBCryptExcept_RS_EchecHachage_DSS, "EVP_MD_fetch");
    FAIL() << "aucune exception";
  } catch (const EExceptionChiffrement&) {
    // This handler stands before the one for Exception, which would otherwise catch the derived
    // type too.
    FAIL() << "une erreur de hachage est de la classe générale";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Échec de l'opération de hachage."));
  }
  // Raising also empties the queue, so a later failure cannot be reported with this call's error.
  EXPECT_EQ(ERR_peek_error(), 0u);
}

TEST(FournisseursCrypto, UnFournisseurParAlgorithmeEtParThread) {
  // Drops what earlier tests cached in this thread, without which the exact counts below would
  // depend on test order.
  TSingletonCacheHandlesBCrypt::Finaliser();
  void* aes = SubstituerPseudoHandle(phAesCbc, 32);
  EXPECT_EQ(SubstituerPseudoHandle(phAesCbc, 32), aes);
  EXPECT_NE(SubstituerPseudoHandle(phAesCbc, 16), aes);  // another key length is another variant
  EXPECT_NE(SubstituerPseudoHandle(phSha256), nullptr);
  // Two AES variants and SHA-256 make 3; the repeated 32-byte request added nothing.
  EXPECT_EQ(TSingletonCacheHandlesBCrypt::NombreFournisseurs(), 3);

  int dansLeThread = -1;
  int apresFinalisation = -1;
  int enregistres = -1;
  std::thread autre([&] {
    SubstituerPseudoHandle(phAesCbc, 32);
    dansLeThread = TSingletonCacheHandlesBCrypt::NombreFournisseurs();
    // One object is registered for this thread's end, and finalising it is what brings the count
    // back to 0.
    enregistres = TClasseFinalisable::NombreEnregistres(cfFinalisationThread);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
    apresFinalisation = TSingletonCacheHandlesBCrypt::NombreFournisseurs();
  });
  // The three counts are read only after the join, which orders the other thread's writes before
  // these reads.
  autre.join();
  EXPECT_EQ(dansLeThread, 1);
  EXPECT_EQ(enregistres, 1);
  EXPECT_EQ(apresFinalisation, 0);
  EXPECT_EQ(TSingletonCacheHandlesBCrypt::NombreFournisseurs(), 3);  // this thread's are its own

  TSingletonCacheHandlesBCrypt::Finaliser();
  EXPECT_EQ(TSingletonCacheHandlesBCrypt::NombreFournisseurs(), 0);
}

TEST(FournisseursCrypto, ValeursEtLongueursRefusees) {
  // The message shows the refused value in hexadecimal without a prefix, 0x42 as 42.
  EXPECT_EQ(MessageLeve<Exception>([] { SubstituerPseudoHandle(static_cast<TypePseudoHandleCrypto>(0x42)); }),
            QStringLiteral("Le pseudo-handle cryptographique 42 n'est pas géré sur ce système"));
  // AES keys have 16, 24 or 32 bytes, so 20 is refused; 3DES likewise refuses 16 below.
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
  // One given value is missed by 2000 draws with probability 0.9^2000, under 1 in 10^90, so seeing
  // fewer than ten values means a broken draw.
  for (int i = 0; i < 2000; ++i) {
    const uint32_t v = EntierAleatoire(10);
    ASSERT_LT(v, 10u);
    vus.insert(v);
  }
  EXPECT_EQ(vus.size(), 10u);
  // The bound is exclusive, so 1 leaves 0 as the only result.
  EXPECT_EQ(EntierAleatoire(1), 0u);
}

}  // namespace
