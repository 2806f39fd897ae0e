/*
 * Keeps one calculator in a process-wide state behind a mutex: installing swaps it in, reading
 * hands out a counted reference, and finalisation empties the state. The first installation, or
 * the first after a finalisation, also registers the class to be finalised.
 */
#include "ServeursAdministres/Messagerie/StrategieMethodeEnvoiCA.h"

#include <QMutex>
#include <utility>

namespace {
struct TEtatCalculateurStrategieCA {
  QMutex Verrou;
  IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> Calculateur;
  bool Enregistre = false;
};
TEtatCalculateurStrategieCA& EtatCalculateurStrategieCA() {
  static auto* etat = new TEtatCalculateurStrategieCA;  // the finalisation empties it; the lock stays to the end
  return *etat;
}
}  // namespace

void TCalculateurStrategieMethodeEnvoiCAProgramme::Finaliser() {
  // Declared before the locker, so destroyed after it: a calculator whose destructor came back to
  // these functions would otherwise block on the mutex.
  IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> ancien;  // released once the lock is
  auto& e = EtatCalculateurStrategieCA();
  QMutexLocker verrou(&e.Verrou);
  ancien = std::move(e.Calculateur);
  e.Calculateur = nullptr;
  e.Enregistre = false;
}

void DefinirCalculateurStrategieMethodeEnvoiCA(const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>& ACalculateur) {
  IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> ancien;  // released once the lock is
  auto& e = EtatCalculateurStrategieCA();
  QMutexLocker verrou(&e.Verrou);
  ancien = std::exchange(e.Calculateur, ACalculateur);
  if (!std::exchange(e.Enregistre, true))
    TClasseFinalisable::Enregistrer(TCalculateurStrategieMethodeEnvoiCAProgramme::Classe(), cfFinalisationTardive);
}

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurStrategieMethodeEnvoiCA() {
  auto& e = EtatCalculateurStrategieCA();
  QMutexLocker verrou(&e.Verrou);
  // The reference is copied under the lock, so it stays valid if another thread replaces the
  // calculator straight afterwards.
  return e.Calculateur;
}
