/*
 * Runs a form modally through a nested event loop: showing it enters the loop, and hiding it,
 * whether by a result other than 0 or by the user, quits the loop so that the result can be read
 * back.
 */
#include "Exports/FicheDialogueExport.h"

#include "Application/BoucleModale.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"

#include <QEventLoop>

namespace {
constexpr int32_t ResultatAnnuler = 2;
}  // namespace

TFicheDialogueExport::TFicheDialogueExport(QWidget* AOwner) : TQzSkinForm(AOwner, 1) {
  setWindowFlag(Qt::Dialog);
}

int32_t TFicheDialogueExport::ShowModal() {
  const QPointer<TFicheDialogueExport> moi(this);
  FModalResult = 0;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  FBoucle = &boucle;
  show();
  // Until it hides; the peers' calls are served meanwhile, and the program's end asked leaves it as cancelled.
  ExecuterBoucleModale(boucle, [&moi] { return !moi || !moi->isVisible(); });
  // The form can be destroyed while the loop runs, so no member may be touched before this test;
  // Cancel is answered without the object.
  if (!moi) return ResultatAnnuler;
  FBoucle = nullptr;
  setWindowModality(Qt::NonModal);
  if (isVisible()) hide();
  return FModalResult == 0 ? ResultatAnnuler : FModalResult;
}

void TFicheDialogueExport::SetModalResult(int32_t AResultat) {
  FModalResult = AResultat;
  if (AResultat != 0 && isVisible()) hide();
}

void TFicheDialogueExport::hideEvent(QHideEvent* AEvenement) {
  TQzSkinForm::hideEvent(AEvenement);
  if (FBoucle) FBoucle->quit();
}

void TFicheDialogueExport::resizeEvent(QResizeEvent* AEvenement) {
  TQzSkinForm::resizeEvent(AEvenement);
  // Direct children only: a nested widget belongs to its own parent's layout. Child windows keep
  // their own geometry.
  for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!enfant->isWindow() && Alignement(enfant) == TAlign::alClient) enfant->setGeometry(rect());
}

bool FermerFicheExport(QWidget* AFrame, int32_t AResultat) {
  auto* fiche = AFrame ? dynamic_cast<TFicheDialogueExport*>(AFrame->parentWidget()) : nullptr;
  if (!fiche) return false;
  fiche->SetModalResult(AResultat);
  return true;
}
