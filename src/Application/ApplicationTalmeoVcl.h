#pragma once
// The layer of the programs with windows, over the Qt event loop: the wait service that runs the event loop
// (registered as IAttente), the main loop and its hooks, and the short date format that always shows four digits.
//
// Executer runs AvantBouclePrincipale, then the main loop until Terminate, then ApresBouclePrincipale. A failure
// of AvantBouclePrincipale shows its message as an alert (nothing for EAbort) and skips the loop. The failures of
// Initialiser and Executer show their message as an alert too, since they are failures (nothing for an empty
// message), and leave the exit code alone; a failure of Terminer is dropped. How a message shows is the graphic layers' business
// (AfficherInformation, AfficherAlerte): this layer only writes it on the error output.
//
// SIGTERM, SIGINT and SIGHUP, from Initialiser to Terminer, ask the termination as Terminate does (TArretParSignal).
// Terminate also tells the waits in progress that the application stops (DemanderArretApplication), until the main
// loop has ended.
//
// The application object's events reach TraiterMessageApplication: a change of the system's locale updates the
// short date format at once.

#include "Application/ApplicationTalmeo.h"

#include <memory>

class QEvent;
class TArretParSignal;

class TApplicationTalmeoVcl : public TApplicationTalmeo {
  ORQ_CLASSE(TApplicationTalmeoVcl, TApplicationTalmeo)

 public:
  TApplicationTalmeoVcl(const IPtr<IInformationApplication>& informationApplication,
                        const IPtr<IContexteExecution>& contexteExecution, bool ordreStrictSuppressions);
  ~TApplicationTalmeoVcl() override;

  // Ends the main loop after its current turn; SurQuitter is called once, when the loop takes the request.
  void Terminate();
  bool TerminaisonDemandee() const { return FTerminaisonDemandee; }

 protected:
  void Initialiser() override;
  void Executer() override;
  void Terminer() override;
  void ErreurInitialisation(const QString& classe, const QString& message) override;
  void ErreurExecution(const QString& classe, const QString& message) override;
  void ErreurTerminaison(const QString& classe, const QString& message) override;

  virtual void MettreAJourFormatDate();
  // An event sent to the application object; gere stops it there.
  virtual void TraiterMessageApplication(QEvent* evenement, bool& gere);
  virtual void AvantBouclePrincipale() {}
  virtual void ApresBouclePrincipale() {}
  virtual void SurQuitter() {}

  // The wait registered as IAttente: it turns the event loop (a program with windows also disables them).
  virtual IPtr<IInterface> CreerAttente();
  virtual void AfficherInformation(const QString& message);
  virtual void AfficherAlerte(const QString& message);

 private:
  class TFiltreApplication;
  class TConditionBouclePrincipale;
  friend class TConditionBouclePrincipale;
  std::unique_ptr<TFiltreApplication> FFiltreApplication;
  std::unique_ptr<TArretParSignal> FArretParSignal;
  bool FTerminaisonDemandee = false;
  bool FQuitterAppele = false;
};
