#pragma once
// Two sides of a comparison measured in turn in the same iterations, the one first that went second last time,
// so that the machine's drift (load, frequency, caches) touches both: the ratio of their summed times is then the
// figure a benchmark reports as "rapport".

#include <chrono>

class TAlternanceMesures {
 public:
  // Times ANous and APair once each, in the order of this turn.
  template <typename MesureNous, typename MesurePair>
  void Mesurer(MesureNous&& ANous, MesurePair&& APair) {
    if (FNousDabord) {
      FNous += Chronometrer(ANous);
      FPair += Chronometrer(APair);
    } else {
      FPair += Chronometrer(APair);
      FNous += Chronometrer(ANous);
    }
    FNousDabord = !FNousDabord;
  }

  // Our summed time over the peer's; 0 before any measure.
  double Rapport() const { return FPair > 0 ? FNous / FPair : 0; }
  double SecondesNous() const { return FNous; }
  double SecondesPair() const { return FPair; }

 private:
  template <typename F>
  static double Chronometrer(F&& AMesure) {
    const auto debut = std::chrono::steady_clock::now();
    AMesure();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }

  double FNous = 0, FPair = 0;
  bool FNousDabord = true;
};
