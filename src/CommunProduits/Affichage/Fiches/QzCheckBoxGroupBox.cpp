/*
 * Keeps two captions in step: the check box takes the real text, and its width, read afterwards,
 * sets how many spaces the frame gets.
 */
#include "CommunProduits/Affichage/Fiches/QzCheckBoxGroupBox.h"

#include <QFontMetrics>

TQzCustomCheckBoxGroupBox::TQzCustomCheckBoxGroupBox(QWidget* AParent)
    : TQzCustomGroupBox(AParent), FCheckBox(new TQzCheckBox(this)) {
  TQzCustomGroupBox::SetCaption(QString());
  FCheckBox->SetCaption(objectName());
  FCheckBox->move(0, 0);
}

void TQzCustomCheckBoxGroupBox::SetCaption(const QString& ACaption) {
  FCheckBox->SetCaption(ACaption);
  const int32_t espace = std::max(1, QFontMetrics(Font().VersQFont()).horizontalAdvance(u' '));
  // A check box 50 wide with spaces of 4 gives 12 spaces; the minimum of 1 above prevents a
  // division by zero.
  TQzCustomGroupBox::SetCaption(QString(FCheckBox->width() / espace, u' '));
  FCheckBox->raise();
}

void TQzCustomCheckBoxGroupBox::SetCBCheckedSansEvenement(bool AValeur) {
  FCheckBox->SetCheckedSansEvenement(AValeur);
  update();
}

void TQzCustomCheckBoxGroupBox::SetTag(int32_t AValeur) {
  FTag = AValeur;
  FCheckBox->Tag = AValeur;
}
