/*
 * Shows dialogs modally in the shared modal loop instead of the toolkit's own. Both entry points
 * show the window, run the loop until it is hidden or freed, then read the result; hiding a
 * skinned form also ends its loop through hideEvent.
 */
#include "Dialogues/FicheModaleSkin.h"

#include "Application/BoucleModale.h"
#include "Dialogues/Messages/MessageSimple.h"

#include <QDialog>
#include <QEventLoop>

int ExecuterDialogue(QDialog& ADialogue) {
  const QPointer<QDialog> dialogue(&ADialogue);
  ADialogue.setResult(QDialog::Rejected);
  if (!ADialogue.testAttribute(Qt::WA_SetWindowModality)) ADialogue.setWindowModality(Qt::ApplicationModal);
  ADialogue.show();
  QEventLoop boucle;
  ExecuterBoucleModale(boucle, [&dialogue] { return !dialogue || !dialogue->isVisible(); });
  if (!dialogue) return QDialog::Rejected;
  // Still open: the program's end was asked.
  if (dialogue->isVisible()) dialogue->reject();
  return dialogue->result();
}

TFicheModaleSkin::TFicheModaleSkin(QWidget* AOwner, int32_t ASkin) : TQzSkinForm(AOwner, ASkin) {}

void TFicheModaleSkin::Fermer(int32_t AResultat) {
  FModalResult = AResultat;
  hide();
}

int32_t TFicheModaleSkin::ShowModal() {
  // The form can be freed while the loop runs, so members are touched afterwards only if this
  // pointer still holds.
  const QPointer<TFicheModaleSkin> moi(this);
  // Stays the answer when the form closes without Fermer.
  FModalResult = mrCancel;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  FBoucle = &boucle;
  show();
  // Until the window is hidden (its hideEvent) or freed; the peers' calls are served meanwhile.
  if (moi && isVisible()) ExecuterBoucleModale(boucle, [&moi] { return !moi || !moi->isVisible(); });
  if (!moi) return mrCancel;
  FBoucle = nullptr;
  setWindowModality(Qt::NonModal);
  if (isVisible()) hide();
  return FModalResult;
}

void TFicheModaleSkin::hideEvent(QHideEvent* AEvenement) {
  TQzSkinForm::hideEvent(AEvenement);
  if (FBoucle) FBoucle->exit();
}
