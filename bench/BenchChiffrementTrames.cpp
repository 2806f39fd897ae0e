// The frame cipher of the remote-call protocol (AES-256-CBC keyed from a session secret, one context kept per
// cipher) at 256 B, 4 KiB and 16 KiB, beside the cryptographic library's cipher context called directly with
// the same key and vector, reused the same way: the limit.

#include "Reseau/Hachage.h"
#include "Reseau/InstanciateurChiffreur.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

const QByteArray kSecret("secret de session du serveur");

QByteArray Trame(int64_t taille) {
  QByteArray trame(static_cast<qsizetype>(taille), '\0');
  for (qsizetype i = 0; i < trame.size(); ++i) trame[i] = static_cast<char>(i * 31);
  return trame;
}

void BM_ChiffreurTrames_Chiffrer(benchmark::State& etat) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisSecret(kSecret);
  const QByteArray trame = Trame(etat.range(0));
  for (auto _ : etat) benchmark::DoNotOptimize(chiffreur->Chiffrer(trame));
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(BM_ChiffreurTrames_Chiffrer)->Arg(256)->Arg(4096)->Arg(16384);

void BM_ChiffreurTrames_Dechiffrer(benchmark::State& etat) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisSecret(kSecret);
  const QByteArray chiffre = chiffreur->Chiffrer(Trame(etat.range(0)));
  for (auto _ : etat) benchmark::DoNotOptimize(chiffreur->Dechiffrer(chiffre));
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(BM_ChiffreurTrames_Dechiffrer)->Arg(256)->Arg(4096)->Arg(16384);

// The limit: one EVP context, the vector reset before each frame, output into a buffer allocated once.
void LimiteEvp(benchmark::State& etat, bool chiffrement) {
  const QByteArray d = Hacher(phSha384, kSecret);
  const auto* cle = reinterpret_cast<const unsigned char*>(d.constData());
  const unsigned char* iv = cle + 32;
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  QByteArray entree = Trame(etat.range(0));
  if (!chiffrement) entree = CreerChiffreurAesDepuisSecret(kSecret)->Chiffrer(entree);
  EVP_CipherInit_ex2(contexte, aes, cle, iv, chiffrement ? 1 : 0, nullptr);
  QByteArray sortie(entree.size() + 16, '\0');
  auto* s = reinterpret_cast<unsigned char*>(sortie.data());
  const auto* e = reinterpret_cast<const unsigned char*>(entree.constData());
  for (auto _ : etat) {
    int n = 0, fin = 0;
    EVP_CipherInit_ex2(contexte, nullptr, nullptr, iv, -1, nullptr);
    EVP_CipherUpdate(contexte, s, &n, e, static_cast<int>(entree.size()));
    EVP_CipherFinal_ex(contexte, s + n, &fin);
    benchmark::DoNotOptimize(fin);
  }
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
  EVP_CIPHER_CTX_free(contexte);
  EVP_CIPHER_free(aes);
}

void BM_LimiteEvp_Chiffrer(benchmark::State& etat) { LimiteEvp(etat, true); }
BENCHMARK(BM_LimiteEvp_Chiffrer)->Arg(256)->Arg(4096)->Arg(16384);
void BM_LimiteEvp_Dechiffrer(benchmark::State& etat) { LimiteEvp(etat, false); }
BENCHMARK(BM_LimiteEvp_Dechiffrer)->Arg(256)->Arg(4096)->Arg(16384);

}  // namespace
