#pragma once
// A multicast invoker: subscribers of one callable type, told in the order they subscribed. A subscriber may
// unsubscribe (itself or another) while the subscribers are being told; those who left are not told.
//
//   TInvocateurMultiple<void(TObject*)> surSuppression;
//   const auto jeton = surSuppression.Abonner([](TObject* o) { … });
//   surSuppression.Invoquer(this);
//   surSuppression.Desabonner(jeton);

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

template <class TSignature>
class TInvocateurMultiple {
 public:
  using TAbonne = std::function<TSignature>;

  // A token to unsubscribe with; an empty subscriber is not kept and gives 0.
  int32_t Abonner(TAbonne AAbonne) {
    if (!AAbonne) return 0;
    FAbonnes.push_back({++FDernierJeton, std::move(AAbonne)});
    return FDernierJeton;
  }
  void Desabonner(int32_t AJeton) {
    for (auto it = FAbonnes.begin(); it != FAbonnes.end(); ++it)
      if (it->first == AJeton) {
        FAbonnes.erase(it);
        return;
      }
  }
  int32_t NbAbonnes() const { return static_cast<int32_t>(FAbonnes.size()); }

  // A subscriber that raises stops the telling.
  template <class... TArgs>
  void Invoquer(TArgs&&... AArgs) {
    const auto abonnes = FAbonnes;
    for (const auto& [jeton, abonne] : abonnes)
      if (EstAbonne(jeton)) abonne(AArgs...);
  }
  // Every subscriber is told; the failure of one goes to ASurEchec and the others are still told.
  template <class TSurEchec, class... TArgs>
  void InvoquerChacun(const TSurEchec& ASurEchec, TArgs&&... AArgs) noexcept {
    const auto abonnes = FAbonnes;
    for (const auto& [jeton, abonne] : abonnes) {
      if (!EstAbonne(jeton)) continue;
      try {
        abonne(AArgs...);
      } catch (const std::exception& e) {
        ASurEchec(e);
      }
    }
  }

 private:
  bool EstAbonne(int32_t AJeton) const {
    for (const auto& a : FAbonnes)
      if (a.first == AJeton) return true;
    return false;
  }
  std::vector<std::pair<int32_t, TAbonne>> FAbonnes;
  int32_t FDernierJeton = 0;
};
