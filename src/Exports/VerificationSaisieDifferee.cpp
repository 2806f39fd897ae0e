#include "Exports/VerificationSaisieDifferee.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimerEvent>

TVerificationSaisieDifferee::TVerificationSaisieDifferee(QLineEdit* AEdit, std::function<void()> AVerifier,
                                                         std::function<void()> ASurFrappe)
    : QObject(AEdit), FVerifier(std::move(AVerifier)), FSurFrappe(std::move(ASurFrappe)) {
  // A key typed gives "textEdited" first, then "textChanged"; a text the program puts gives "textChanged" only.
  connect(AEdit, &QLineEdit::textEdited, this, [this] {
    FFrappe = true;
    FMinuterie.Demarrer(PauseFrappeMs);
  });
  connect(AEdit, &QLineEdit::textChanged, this, [this] {
    if (!FFrappe) {
      VerifierMaintenant();
      return;
    }
    FFrappe = false;
    if (FSurFrappe) FSurFrappe();
  });
  // Left (or Return): what was typed is checked without waiting for the pause.
  connect(AEdit, &QLineEdit::editingFinished, this, [this] {
    if (FMinuterie.Active()) VerifierMaintenant();
  });
}

void TVerificationSaisieDifferee::VerifierMaintenant() {
  FMinuterie.Arreter();
  if (FEnCours) {
    FARefaire = true;
    return;
  }
  // The field, and this with it, may go while the check waits (its window closed).
  const QPointer<TVerificationSaisieDifferee> vivant(this);
  struct TFin {
    const QPointer<TVerificationSaisieDifferee>& Vivant;
    ~TFin() {
      if (Vivant) Vivant->FEnCours = false;
    }
  } fin{vivant};
  FEnCours = true;
  do {
    FARefaire = false;
    FVerifier();
  } while (vivant && FARefaire);
}

void TVerificationSaisieDifferee::timerEvent(QTimerEvent* AEvenement) {
  if (!FMinuterie.EstMienne(AEvenement)) {
    QObject::timerEvent(AEvenement);
    return;
  }
  VerifierMaintenant();
}
