#include "CommunProduits/Affichage/Fiches/QzTransmetteurActivation.h"

#include <QEvent>

TQzTransmetteurActivation::TQzTransmetteurActivation(QWidget* AParent) : QObject(AParent), FParent(AParent) {
  if (AParent) AParent->installEventFilter(this);
}

void TQzTransmetteurActivation::MAJActivationDesDescandants(bool AActivation) {
  // A container enabled under a disabled one is not usable yet: its event comes when it becomes so.
  if (AActivation && FParent && FParent->isEnabled() && FSurActivation) FSurActivation(FParent);
}

bool TQzTransmetteurActivation::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  if (FSuivi && AObjet == FParent && AEvenement->type() == QEvent::EnabledChange)
    MAJActivationDesDescandants(FParent->isEnabled());
  return false;
}
