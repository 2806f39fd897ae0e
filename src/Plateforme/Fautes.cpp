/*
 * Keeps one process-wide fault handler behind a mutex and hands faults to it, or to qCritical when
 * none is installed.
 */
#include "Plateforme/Fautes.h"

#include <QMutex>
#include <QtGlobal>

namespace {

QMutex& VerrouGestionnaire() {
  // Never freed, so that objects destroyed at program exit can still report a fault.
  static QMutex* verrou = new QMutex;
  return *verrou;
}

TGestionnaireFautes& Gestionnaire() {
  static TGestionnaireFautes* gestionnaire = new TGestionnaireFautes;
  return *gestionnaire;
}

}  // namespace

void SignalerFaute(const Exception& faute) noexcept {
  TGestionnaireFautes gestionnaire;
  {
    // Copied under the lock but called outside it: a handler may itself call
    // DefinirGestionnaireFautes without deadlock.
    QMutexLocker verrou(&VerrouGestionnaire());
    gestionnaire = Gestionnaire();
  }
  try {
    if (gestionnaire)
      gestionnaire(faute);
    else
      qCritical("%s: %s", faute.ClassName(), qUtf8Printable(faute.Message()));
  } catch (...) {
    // A handler that fails has nowhere to report to.
  }
}

TGestionnaireFautes DefinirGestionnaireFautes(TGestionnaireFautes gestionnaire) {
  QMutexLocker verrou(&VerrouGestionnaire());
  TGestionnaireFautes precedent = std::move(Gestionnaire());
  Gestionnaire() = std::move(gestionnaire);
  return precedent;
}
