#pragma once
// The stop signals of a program with windows: SIGTERM (the end of the user's session, the service manager, kill),
// SIGINT (Ctrl+C in the terminal that started it) and SIGHUP (that terminal closed) end it as its own stop does,
// through its event loop, so that it saves its settings, lets its copy name go and removes its sockets instead of
// dying where it stands. The handler only writes the signal's number into a socket pair; the event loop reads it
// and calls the action there. One object at a time; its end gives the signals back their previous handling.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

class TArretParSignal : public QObject {
 public:
  // action: called on the main thread, from its event loop, with the number of each signal received.
  explicit TArretParSignal(std::function<void(int signal)> action, QObject* parent = nullptr);
  ~TArretParSignal() override;

  // False when the socket pair could not be made: the signals keep their previous handling.
  bool Actif() const { return FLecture >= 0; }

 private:
  void Lire();

  std::function<void(int)> FAction;
  int FLecture = -1;
  int FEcriture = -1;
  QSocketNotifier* FNotificateur = nullptr;
  struct sigaction FPrecedents[3] = {};
};
