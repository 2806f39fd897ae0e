#pragma once
// A signal that a connection's thread raises once and that runs on the main thread, unless its owner let go of it
// first. The call is queued on the application object, which outlives every connection: an object that the owner
// frees on the main thread (a QObject of the connection behind a QPointer) would be read and posted to from the other
// thread while the main thread destroys it. The owner lets go on the main thread (Oublier), typically when it frees
// the connection; a signal already queued then runs nothing.

#include <QCoreApplication>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

template <class T>
class TSignalFilPrincipal {
 public:
  explicit TSignalFilPrincipal(std::function<void(const T&)> AAction)
      : FEtat(std::make_shared<TEtat>()) {
    FEtat->Action = std::move(AAction);
  }
  ~TSignalFilPrincipal() { Oublier(); }
  TSignalFilPrincipal(const TSignalFilPrincipal&) = delete;
  TSignalFilPrincipal& operator=(const TSignalFilPrincipal&) = delete;

  // From any thread; only the first call counts. False when nothing was queued (a signal given already, an owner
  // gone, no application object).
  bool Signaler(const T& AValeur) {
    {
      std::lock_guard verrou(FEtat->Verrou);
      if (FEtat->Signale || !FEtat->Action) return false;
      FEtat->Signale = true;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return false;
    QMetaObject::invokeMethod(
        application,
        [etat = FEtat, AValeur] {
          std::function<void(const T&)> action;
          {
            std::lock_guard verrou(etat->Verrou);
            action = etat->Action;
          }
          // A copy: the action may free the owner, who lets go of the signal meanwhile.
          if (action) action(AValeur);
        },
        Qt::QueuedConnection);
    return true;
  }
  // On the main thread: a signal queued and not yet run will not run, and none will be queued any more.
  void Oublier() {
    std::lock_guard verrou(FEtat->Verrou);
    FEtat->Action = nullptr;
  }
  bool Signale() const {
    std::lock_guard verrou(FEtat->Verrou);
    return FEtat->Signale;
  }

 private:
  // Shared with the calls queued: it lives as long as the last of them.
  struct TEtat {
    mutable std::mutex Verrou;
    std::function<void(const T&)> Action;
    bool Signale = false;
  };
  std::shared_ptr<TEtat> FEtat;
};
