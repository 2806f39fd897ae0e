#pragma once
// The end of a widget's creation, run once after its most-derived constructor: a C++ constructor only reaches its
// own class's version of a virtual, so the step a form or frame class runs "after creation" cannot be called
// from the base constructor. The base constructor arms it; it runs on the first of:
// - the event loop's next turn (a queued call, dropped when the widget is destroyed before);
// - the widget about to be shown (the base class's show handling calls Terminer);
// - an explicit Terminer, which CreerTermine does right after the construction for code that needs the step at
//   once.

#include <QObject>
#include <functional>
#include <utility>

class TFinCreation {
 public:
  TFinCreation(QObject* AObjet, std::function<void()> AEtape) : FEtape(std::move(AEtape)) {
    QMetaObject::invokeMethod(AObjet, [this] { Terminer(); }, Qt::QueuedConnection);
  }
  TFinCreation(const TFinCreation&) = delete;
  TFinCreation& operator=(const TFinCreation&) = delete;

  void Terminer() {
    if (FTerminee) return;
    FTerminee = true;
    FEtape();
  }
  bool Terminee() const { return FTerminee; }

 private:
  std::function<void()> FEtape;
  bool FTerminee = false;
};

// Builds a form or frame and ends its creation at once: its after-creation step and events have run on return.
template <class T, class... A>
T* CreerTermine(A&&... AArguments) {
  T* objet = new T(std::forward<A>(AArguments)...);
  objet->TerminerCreation();
  return objet;
}
