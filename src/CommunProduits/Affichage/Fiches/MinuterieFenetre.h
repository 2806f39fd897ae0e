#pragma once
// A numbered timer of a window (settling of resizes, time-out of a toast): a QBasicTimer whose expiry reaches
// the window's timerEvent. "Demarrer" restarts it. Tests put the timers in manual mode: they then never run on
// their own, and the test makes one expire with Echoir, whatever time it was started for.

#include <QBasicTimer>
#include <QPointer>
#include <cstdint>

class QObject;
class QTimerEvent;

class TMinuterieFenetre {
 public:
  explicit TMinuterieFenetre(QObject* ACible) : FCible(ACible) {}
  TMinuterieFenetre(const TMinuterieFenetre&) = delete;
  TMinuterieFenetre& operator=(const TMinuterieFenetre&) = delete;

  void Demarrer(int32_t ADelaiMs);
  void Arreter();
  bool Active() const { return FActive; }
  int32_t Delai() const { return FDelai; }
  // Whether the timer event is this timer's expiry (always false while it is stopped).
  bool EstMienne(const QTimerEvent* AEvenement) const;
  // Manual mode: sends the target the expiry of a running timer; false when it is stopped.
  bool Echoir();

  static void DefinirManuelles(bool AManuelles);
  static bool Manuelles();

 private:
  QPointer<QObject> FCible;
  QBasicTimer FMinuterie;
  bool FActive = false;
  int32_t FDelai = 0;
  int FIdManuel = 0;
};
