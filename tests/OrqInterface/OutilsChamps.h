#pragma once
// Shared by the tests of the input fields: a field shown in its active form with the focus, and the text of its
// tip.

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"

#include <QApplication>

inline void MontrerChampActif(QWidget* AFiche, QWidget* AChamp) {
  AChamp->setGeometry(10, 10, 150, AChamp->height());
  AChamp->show();
  AFiche->show();
  QApplication::setActiveWindow(AFiche);
  AChamp->setFocus();
  QApplication::processEvents();
}

inline QString TexteInfoBulle(const TQzCustomEdit* AChamp) {
  return AChamp->InfoBulle() ? AChamp->InfoBulle()->Texte() : QString();
}
