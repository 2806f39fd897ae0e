#include "CommunProduits/Affichage/Themes/QzSkinnable.h"

void TQzCustomSkinnable::SetQzSkinData(TQzSkinData* ASkinData) {
  if (ASkinData == FQzSkinData) return;
  FQzSkinData = ASkinData;
  TOutilSkinnable::TransmettreSkinData(FControl, ASkinData);
  if (ASkinData && FOnInitialiseSkinData) FOnInitialiseSkinData(ASkinData);
}

void TQzCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
  if (ATraiteControleFils)
    SetQzSkinData(nullptr);
  else
    FQzSkinData = nullptr;
}

bool TQzCustomSkinnable::Init() {
  TQzSkinData* skin = nullptr;
  if (!TOutilSkinnable::ChercherSkinDataParent(FControl, skin)) return false;
  SetQzSkinData(skin);
  return true;
}

void TOutilSkinnable::TransmettreSkinData(QWidget* AControl, TQzSkinData* ASkinData) {
  if (!AControl) return;
  // The children of the moment: a handler told of the skin may add or remove widgets.
  const QList<QPointer<QWidget>> enfants = [AControl] {
    QList<QPointer<QWidget>> liste;
    // Windows parented to the control (its dialogs) are not part of its tree: they get their own skin.
    for (QWidget* w : AControl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->isWindow()) liste.append(w);
    return liste;
  }();
  for (const QPointer<QWidget>& enfant : enfants) {
    if (!enfant) continue;
    // A widget whose own destructor has begun no longer answers ISkinnable: its children are walked.
    if (auto* skinnable = dynamic_cast<ISkinnable*>(enfant.data()))
      skinnable->SetQzSkinData(ASkinData);
    else
      TransmettreSkinData(enfant, ASkinData);
  }
}

bool TOutilSkinnable::ChercherSkinDataParent(const QWidget* AControl, TQzSkinData*& ASkinData) {
  ASkinData = nullptr;
  for (const QWidget* parent = AControl ? AControl->parentWidget() : nullptr; parent; parent = parent->parentWidget())
    if (auto* skinnable = dynamic_cast<const ISkinnable*>(parent); skinnable && skinnable->IsInitialized()) {
      ASkinData = skinnable->GetQzSkinData();
      return true;
    }
  return false;
}
