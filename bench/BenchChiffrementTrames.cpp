// The frame cipher of the remote-call protocol (AES-256-CBC keyed from a session secret, one context kept per
// cipher) at 256 B, 4 KiB and 16 KiB, beside the cryptographic library's cipher context called directly with
// the same key and vector, reused the same way: the limit. Then whole frame parts of 1 KiB, 1 MiB and 64 MiB
// coded (compressed and ciphered) and decoded, beside zlib's one-call routines and the same EVP pass on the same
// bytes, with the heap peak each reaches over the payload size (counter pic/charge).

#include "Communication/TramesCommunication.h"
#include "Reseau/Chiffrement/Hachage.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "EssaiBancs.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cerrno>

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

// Into a buffer the caller keeps from message to message, as the limit's output is.
void BM_ChiffreurTrames_DechiffrerDansTampon(benchmark::State& etat) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisSecret(kSecret);
  const QByteArray chiffre = chiffreur->Chiffrer(Trame(etat.range(0)));
  QByteArray clair;
  for (auto _ : etat) benchmark::DoNotOptimize(chiffreur->EssayerDechiffrer(chiffre, clair));
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(BM_ChiffreurTrames_DechiffrerDansTampon)->Arg(256)->Arg(4096)->Arg(16384);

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

// Our decrypt into a kept buffer and the limit's, by batches taken in turn in the same iterations (which one
// starts changes each time), so that the machine's drift touches both: "rapport" is our time over the limit's.
void BM_RapportDechiffrer(benchmark::State& etat) {
  using Horloge = std::chrono::steady_clock;
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAesDepuisSecret(kSecret);
  const QByteArray chiffre = chiffreur->Chiffrer(Trame(etat.range(0)));
  QByteArray clair;
  const QByteArray d = Hacher(phSha384, kSecret);
  const auto* cle = reinterpret_cast<const unsigned char*>(d.constData());
  const unsigned char* iv = cle + 32;
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex2(contexte, aes, cle, iv, 0, nullptr);
  QByteArray sortie(chiffre.size() + 16, '\0');
  auto* s = reinterpret_cast<unsigned char*>(sortie.data());
  const auto* e = reinterpret_cast<const unsigned char*>(chiffre.constData());
  constexpr int Lot = 2000;
  double nous = 0, limite = 0;
  bool nousDabord = true;
  for (auto _ : etat) {
    const auto mesurerNous = [&] {
      const auto t0 = Horloge::now();
      for (int i = 0; i < Lot; ++i) benchmark::DoNotOptimize(chiffreur->EssayerDechiffrer(chiffre, clair));
      nous += std::chrono::duration<double>(Horloge::now() - t0).count();
    };
    const auto mesurerLimite = [&] {
      const auto t0 = Horloge::now();
      for (int i = 0; i < Lot; ++i) {
        int n = 0, fin = 0;
        EVP_CipherInit_ex2(contexte, nullptr, nullptr, iv, -1, nullptr);
        EVP_CipherUpdate(contexte, s, &n, e, static_cast<int>(chiffre.size()));
        EVP_CipherFinal_ex(contexte, s + n, &fin);
        benchmark::DoNotOptimize(fin);
      }
      limite += std::chrono::duration<double>(Horloge::now() - t0).count();
    };
    if (nousDabord) {
      mesurerNous();
      mesurerLimite();
    } else {
      mesurerLimite();
      mesurerNous();
    }
    nousDabord = !nousDabord;
  }
  etat.counters["rapport"] = limite > 0 ? nous / limite : 0;
  EVP_CIPHER_CTX_free(contexte);
  EVP_CIPHER_free(aes);
}
BENCHMARK(BM_RapportDechiffrer)->Arg(256)->Arg(4096)->Iterations(TailleBanc(200, 1));

}  // namespace

// --- Whole frame parts ---

// Every heap byte of the program, counted to report the peak a coding or decoding reaches above its start.
namespace {
std::atomic<int64_t> gOctetsTas{0};
std::atomic<int64_t> gPicTas{0};
// Counted only while a frame benchmark measures its peak: elsewhere the hook's atomics would weigh on every
// allocation of the cipher's side and on none of the limit's.
std::atomic<bool> gCompterTas{false};

void Compter(void* p, int64_t signe) {
  if (!p || !gCompterTas.load(std::memory_order_relaxed)) return;
  const int64_t courant = gOctetsTas.fetch_add(signe * static_cast<int64_t>(malloc_usable_size(p))) +
                          signe * static_cast<int64_t>(malloc_usable_size(p));
  int64_t pic = gPicTas.load(std::memory_order_relaxed);
  while (courant > pic && !gPicTas.compare_exchange_weak(pic, courant)) {
  }
}
}  // namespace

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t taille) {
  void* p = __libc_malloc(taille);
  Compter(p, 1);
  return p;
}
void* calloc(size_t n, size_t taille) {
  void* p = __libc_calloc(n, taille);
  Compter(p, 1);
  return p;
}
void* realloc(void* ancien, size_t taille) {
  Compter(ancien, -1);
  void* p = __libc_realloc(ancien, taille);
  Compter(p ? p : (taille ? ancien : nullptr), 1);
  return p;
}
void free(void* p) {
  Compter(p, -1);
  __libc_free(p);
}
void* memalign(size_t alignement, size_t taille) {
  void* p = __libc_memalign(alignement, taille);
  Compter(p, 1);
  return p;
}
void* aligned_alloc(size_t alignement, size_t taille) { return memalign(alignement, taille); }
int posix_memalign(void** resultat, size_t alignement, size_t taille) {
  *resultat = memalign(alignement, taille);
  return *resultat ? 0 : ENOMEM;
}
}

namespace {

// Text-like bytes: words of a small vocabulary in a pseudo-random order, as serialised requests look.
QByteArray Charge(int64_t taille) {
  static const char* const mots[] = {"Emploi", "du", "temps", "salle", "cours", "professeur", "classe", "groupe",
                                     "\x01\x00\x00\x00", "0042", "lundi", "matière", "{A0A1-B2}", "\xff\xfe"};
  QByteArray charge;
  charge.reserve(taille + 16);
  uint32_t x = 12345;
  while (charge.size() < taille) {
    x = x * 1103515245u + 12345u;
    charge.append(mots[(x >> 16) % std::size(mots)]);
  }
  charge.truncate(taille);
  return charge;
}

TypeParamEchangeARenvoyer MessageBanc(int64_t taille) {
  TypeParamEchangeARenvoyer m;
  m.IdSource = TGUID::Litteral("{11111111-2222-3333-4444-555555555555}");
  m.IdCible = TGUID::Litteral("{A0A1A2A3-B0B1-C0C1-D0D1-E0E1E2E3E4E5}");
  m.IdEchange = 7;
  m.Autorisations = FlagRequete | FlagCompresse;
  m.Donnees = Charge(taille);
  return m;
}

// The peak of heap bytes above the start of each iteration, over the payload size.
struct TMesurePic {
  int64_t Depart = 0;
  int64_t PicMax = 0;
  TMesurePic() { gCompterTas.store(true); }
  ~TMesurePic() { gCompterTas.store(false); }
  void Debut() {
    Depart = gOctetsTas.load();
    gPicTas.store(Depart);
  }
  void Fin() { PicMax = std::max(PicMax, gPicTas.load() - Depart); }
  void Rapporter(benchmark::State& etat) const {
    etat.counters["pic/charge"] = static_cast<double>(PicMax) / static_cast<double>(etat.range(0));
  }
};

void BM_Trames_Coder(benchmark::State& etat) {
  TCodeurTrames codeur;
  codeur.DefinirSecretSession(kSecret);
  const TypeParamEchangeARenvoyer message = MessageBanc(etat.range(0));
  TMesurePic pic;
  for (auto _ : etat) {
    pic.Debut();
    benchmark::DoNotOptimize(AssemblerParties(VersionProtocoleTrames, {codeur.CoderMessage(message)}));
    pic.Fin();
  }
  pic.Rapporter(etat);
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(BM_Trames_Coder)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(TailleBanc(64 << 20, 1 << 16))
    ->Unit(benchmark::kMicrosecond);

void BM_Trames_Decoder(benchmark::State& etat) {
  TCodeurTrames codeur;
  codeur.DefinirSecretSession(kSecret);
  // Coded once per size: the benchmark library runs this function several times.
  static QHash<int64_t, QByteArray> trames;
  if (!trames.contains(etat.range(0)))
    trames.insert(etat.range(0),
                  AssemblerParties(VersionProtocoleTrames, {codeur.CoderMessage(MessageBanc(etat.range(0)))}));
  const QByteArray trame = trames.value(etat.range(0));
  // One decode before the clock runs, as the limit sizes its buffers once: the coder's first decode makes its own.
  codeur.LireTrame(trame, [](TypeParamEchangeARenvoyer& m) { benchmark::DoNotOptimize(m.Donnees.data()); });
  TMesurePic pic;
  for (auto _ : etat) {
    pic.Debut();
    codeur.LireTrame(trame, [](TypeParamEchangeARenvoyer& m) { benchmark::DoNotOptimize(m.Donnees.data()); });
    pic.Fin();
  }
  pic.Rapporter(etat);
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(BM_Trames_Decoder)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(TailleBanc(64 << 20, 1 << 16))
    ->Unit(benchmark::kMicrosecond);

// The limit: zlib's one-call compression of the payload, then one EVP pass into buffers sized once.
void LimiteZlibEvp(benchmark::State& etat, bool coder) {
  const QByteArray d = Hacher(phSha384, kSecret);
  const auto* cle = reinterpret_cast<const unsigned char*>(d.constData());
  const unsigned char* iv = cle + 32;
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  const QByteArray charge = Charge(etat.range(0));
  QByteArray compresse(static_cast<qsizetype>(compressBound(static_cast<uLong>(charge.size()))), '\0');
  uLongf tailleCompresse = static_cast<uLongf>(compresse.size());
  compress2(reinterpret_cast<Bytef*>(compresse.data()), &tailleCompresse,
            reinterpret_cast<const Bytef*>(charge.constData()), static_cast<uLong>(charge.size()),
            Z_DEFAULT_COMPRESSION);
  QByteArray chiffre(compresse.size() + 16, '\0');
  QByteArray clair(charge.size(), '\0');
  auto* c = reinterpret_cast<unsigned char*>(chiffre.data());
  int n = 0, fin = 0;
  EVP_CipherInit_ex2(contexte, aes, cle, iv, 1, nullptr);
  EVP_CipherUpdate(contexte, c, &n, reinterpret_cast<const unsigned char*>(compresse.constData()),
                   static_cast<int>(tailleCompresse));
  EVP_CipherFinal_ex(contexte, c + n, &fin);
  const int tailleChiffre = n + fin;
  for (auto _ : etat) {
    if (coder) {
      uLongf t = static_cast<uLongf>(compresse.size());
      compress2(reinterpret_cast<Bytef*>(compresse.data()), &t, reinterpret_cast<const Bytef*>(charge.constData()),
                static_cast<uLong>(charge.size()), Z_DEFAULT_COMPRESSION);
      EVP_CipherInit_ex2(contexte, aes, cle, iv, 1, nullptr);
      EVP_CipherUpdate(contexte, c, &n, reinterpret_cast<const unsigned char*>(compresse.constData()),
                       static_cast<int>(t));
      EVP_CipherFinal_ex(contexte, c + n, &fin);
    } else {
      auto* z = reinterpret_cast<unsigned char*>(compresse.data());
      EVP_CipherInit_ex2(contexte, aes, cle, iv, 0, nullptr);
      EVP_CipherUpdate(contexte, z, &n, c, tailleChiffre);
      EVP_CipherFinal_ex(contexte, z + n, &fin);
      uLongf t = static_cast<uLongf>(clair.size());
      if (uncompress(reinterpret_cast<Bytef*>(clair.data()), &t, z, static_cast<uLong>(n + fin)) != Z_OK ||
          t != static_cast<uLongf>(charge.size())) {
        etat.SkipWithError("décompression incomplète");
        break;
      }
    }
    benchmark::DoNotOptimize(fin);
  }
  etat.SetBytesProcessed(etat.iterations() * etat.range(0));
  EVP_CIPHER_CTX_free(contexte);
  EVP_CIPHER_free(aes);
}

void BM_LimiteZlibEvp_Coder(benchmark::State& etat) { LimiteZlibEvp(etat, true); }
BENCHMARK(BM_LimiteZlibEvp_Coder)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(TailleBanc(64 << 20, 1 << 16))
    ->Unit(benchmark::kMicrosecond);
void BM_LimiteZlibEvp_Decoder(benchmark::State& etat) { LimiteZlibEvp(etat, false); }
BENCHMARK(BM_LimiteZlibEvp_Decoder)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(TailleBanc(64 << 20, 1 << 16))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
