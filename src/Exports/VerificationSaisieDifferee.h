#pragma once
// The check of a field whose judge is the server (a folder of the server's machine): asked once the typing pauses
// or the field is left, never at each key. A check waits for the server's answer in a nested loop, and the keys
// that loop handled inside the field's own handling of the previous key were lost ("/srv" typed, "/sv" kept).
// A text the program puts in the field (not typed) is checked at once.

#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"

#include <QObject>
#include <cstdint>
#include <functional>

class QLineEdit;

class TVerificationSaisieDifferee : public QObject {
 public:
  // The pause in the typing after which the text typed is checked, in milliseconds.
  static constexpr int32_t PauseFrappeMs = 700;

  // AVerifier checks the field's text; ASurFrappe (may be empty) runs at each key, the check still to come.
  // Owned by the field.
  TVerificationSaisieDifferee(QLineEdit* AEdit, std::function<void()> AVerifier, std::function<void()> ASurFrappe);

  // Runs the check now; during a check (its wait lets the keys and timers run), once that one is over.
  void VerifierMaintenant();
  // A key typed whose check has not run yet, or a check running.
  bool EnAttente() const { return FMinuterie.Active() || FEnCours; }
  TMinuterieFenetre& Minuterie() { return FMinuterie; }

 protected:
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  TMinuterieFenetre FMinuterie{this};
  std::function<void()> FVerifier;
  std::function<void()> FSurFrappe;
  bool FFrappe = false;
  bool FEnCours = false;
  bool FARefaire = false;
};
