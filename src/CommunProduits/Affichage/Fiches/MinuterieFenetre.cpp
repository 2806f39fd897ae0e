/*
 * Runs a window's timer either on Qt's clock or by hand. Demarrer gives the run an identifier,
 * Echoir sends an event carrying it straight to the target, and EstMienne recognises it there.
 */
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <atomic>

namespace {
std::atomic<bool> MinuteriesManuelles{false};
// Identifiers of manual timers, away from those Qt hands out.
std::atomic<int> ProchainIdManuel{0x40000000};
}  // namespace

void TMinuterieFenetre::DefinirManuelles(bool AManuelles) { MinuteriesManuelles = AManuelles; }
bool TMinuterieFenetre::Manuelles() { return MinuteriesManuelles; }

void TMinuterieFenetre::Demarrer(int32_t ADelaiMs) {
  Arreter();
  FDelai = ADelaiMs;
  FActive = true;
  // The mode is settled at the start: a later DefinirManuelles leaves a running timer as it is. A
  // non-zero FIdManuel marks the manual kind.
  if (MinuteriesManuelles || !FCible)
    FIdManuel = ProchainIdManuel++;
  else
    FMinuterie.start(ADelaiMs, Qt::PreciseTimer, FCible);
}

void TMinuterieFenetre::Arreter() {
  FMinuterie.stop();
  FActive = false;
  FIdManuel = 0;
}

bool TMinuterieFenetre::EstMienne(const QTimerEvent* AEvenement) const {
  if (!FActive || !AEvenement) return false;
  return FIdManuel != 0 ? AEvenement->timerId() == FIdManuel : AEvenement->timerId() == FMinuterie.timerId();
}

bool TMinuterieFenetre::Echoir() {
  if (!FActive || !FCible) return false;
  QTimerEvent evenement(FIdManuel != 0 ? FIdManuel : FMinuterie.timerId());
  QCoreApplication::sendEvent(FCible, &evenement);
  return true;
}
