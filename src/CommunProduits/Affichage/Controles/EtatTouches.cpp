/*
 * Translates the toolkit's modifier and button flags into a TShiftState, testing them one by one
 * so that several can be held together; ssDouble is not set here.
 */
#include "CommunProduits/Affichage/Controles/EtatTouches.h"

TShiftState EtatTouches(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons) {
  TShiftState etat;
  if (AModificateurs & Qt::ShiftModifier) etat.Inclure(TShiftStateFlag::ssShift);
  if (AModificateurs & Qt::AltModifier) etat.Inclure(TShiftStateFlag::ssAlt);
  if (AModificateurs & Qt::ControlModifier) etat.Inclure(TShiftStateFlag::ssCtrl);
  if (ABoutons & Qt::LeftButton) etat.Inclure(TShiftStateFlag::ssLeft);
  if (ABoutons & Qt::RightButton) etat.Inclure(TShiftStateFlag::ssRight);
  if (ABoutons & Qt::MiddleButton) etat.Inclure(TShiftStateFlag::ssMiddle);
  return etat;
}
