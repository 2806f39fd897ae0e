#pragma once
// A skinned form shown modally by the small settings forms: ShowModal runs until the form closes and answers
// the result its buttons gave (mrCancel when it was closed otherwise or freed meanwhile).

#include "CommunProduits/Affichage/Fiches/QzForm.h"

#include <QPointer>

class QDialog;
class QEventLoop;

// Shows the toolkit's dialog modally and answers its result, as its exec does, in the modal windows' loop: the idle
// services run meanwhile, and the program's end asked while it is open (a stop signal) rejects it.
int ExecuterDialogue(QDialog& ADialogue);

class TFicheModaleSkin : public TQzSkinForm {
 public:
  explicit TFicheModaleSkin(QWidget* AOwner = nullptr, int32_t ASkin = 1);

  int32_t ShowModal();
  int32_t ModalResult() const { return FModalResult; }
  // Records the result and closes the form.
  void Fermer(int32_t AResultat);

 protected:
  void hideEvent(QHideEvent* AEvenement) override;

 private:
  int32_t FModalResult = 0;
  QPointer<QEventLoop> FBoucle;
};
