#pragma once
// The plain skinned form that hosts an export frame as its only content; a child aligned alClient fills it
// whenever it is resized. Shown modally, it answers the modal
// result its frame set (1 OK, 2 Cancel), or Cancel when the user closed it; a frame sets it through
// FermerFicheExport, which does nothing when the frame has another parent.

#include "CommunProduits/Affichage/Fiches/QzForm.h"

#include <QPointer>

class QEventLoop;

class TFicheDialogueExport : public TQzSkinForm {
 public:
  explicit TFicheDialogueExport(QWidget* AOwner = nullptr);

  // Until the form is hidden; Cancel (2) when it was closed without a result.
  int32_t ShowModal();
  int32_t ModalResult() const { return FModalResult; }
  // A result other than 0 hides the form, which ends ShowModal.
  void SetModalResult(int32_t AResultat);

 protected:
  void hideEvent(QHideEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  int32_t FModalResult = 0;
  QPointer<QEventLoop> FBoucle;
};

// The frame's parent, when it is that form, takes the result; true then.
bool FermerFicheExport(QWidget* AFrame, int32_t AResultat);
