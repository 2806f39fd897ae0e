#pragma once
// The layer of the programs without windows: its wait service runs the idle services and the calls queued for the
// main thread without an event loop, and each failed step writes one line on standard output and sets the exit
// code: "Échec à l'initialisation - [Classe] message" (1), "Échec - [Classe] message" (2),
// "Échec à la finalisation - [Classe] message" (3).

#include "Application/ApplicationTalmeo.h"

class TApplicationTalmeoConsole : public TApplicationTalmeo {
  ORQ_CLASSE(TApplicationTalmeoConsole, TApplicationTalmeo)

 public:
  using TApplicationTalmeo::TApplicationTalmeo;

 protected:
  void Initialiser() override;
  void Terminer() override;
  void ErreurInitialisation(const QString& classe, const QString& message) override;
  void ErreurExecution(const QString& classe, const QString& message) override;
  void ErreurTerminaison(const QString& classe, const QString& message) override;
  // Writes one line on standard output.
  virtual void EcrireLigne(const QString& ligne);
};
