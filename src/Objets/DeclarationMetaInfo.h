#pragma once
// A module's declarations in the meta-information registry, made once for each registry. The registry goes with
// the early finalisation, when the application object is destroyed; a later application object in the same process
// creates a new one, and a declaration made once per process would leave it without the module's entries. The
// declaration is made again, once, for each new registry:
//
//   void DeclarerMetaInfoX() {
//     static TDeclarationMetaInfo faite;
//     faite.FaireUneFois([] { TX::DeclarerMetaInfoClasse(); });
//   }

#include <atomic>
#include <cstdint>
#include <mutex>

class TDeclarationMetaInfo {
 public:
  // Runs ADeclarer unless it already ran to its end for the registry of now; a second caller waits for the first.
  // A declaration that raises is made again at the next call.
  void FaireUneFois(void (*ADeclarer)());

 private:
  std::mutex FVerrou;
  // The registry the declaration was made for (see TSingletonMetaInfo::Finaliser); none at first.
  std::atomic<uint64_t> FRegistre{0};
};
