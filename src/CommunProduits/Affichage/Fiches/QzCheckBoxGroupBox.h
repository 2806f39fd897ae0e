#pragma once
// A group box whose title is a check box, for a group of options that the box switches on or off as a whole.
// The check box lies over the frame's title; the group box's own caption is made of spaces so that the frame
// line leaves room for it. The box does not enable or disable the controls inside: screens do that in OnCBClick.

#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"

class TQzCustomCheckBoxGroupBox : public TQzCustomGroupBox {
 public:
  explicit TQzCustomCheckBoxGroupBox(QWidget* AParent = nullptr);

  TQzCheckBox* CheckBox() const { return FCheckBox; }
  // The check box's caption; the group box takes as many spaces as the check box's width holds.
  QString Caption() const { return FCheckBox->Caption(); }
  void SetCaption(const QString& ACaption);
  bool CBChecked() const { return FCheckBox->Checked(); }
  // Fires OnCBClick, as any change of the check box does.
  void SetCBChecked(bool AValeur) { FCheckBox->SetChecked(AValeur); }
  void SetCBCheckedSansEvenement(bool AValeur);
  TCheckBoxState CBState() const { return FCheckBox->State(); }
  void SetCBState(TCheckBoxState AValeur) { FCheckBox->SetState(AValeur); }
  bool CBAllowGrayed() const { return FCheckBox->AllowGrayed(); }
  void SetCBAllowGrayed(bool AValeur) { FCheckBox->SetAllowGrayed(AValeur); }
  TNotifyEvent GetOnCBClick() const { return FCheckBox->OnClick; }
  void SetOnCBClick(TNotifyEvent AEvenement) { FCheckBox->OnClick = std::move(AEvenement); }
  int32_t Tag() const { return FTag; }
  // The group box and its check box both take the value.
  void SetTag(int32_t AValeur);

 private:
  TQzCheckBox* FCheckBox;
  int32_t FTag = 0;
};

using TQzCheckBoxGroupBox = TQzCustomCheckBoxGroupBox;
