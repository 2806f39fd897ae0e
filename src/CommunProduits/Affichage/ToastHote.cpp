/*
 * Creates a toast on demand and forwards show and hide requests to it. FToastObjet tracks the
 * toast's lifetime beside the raw FToast: once the object is destroyed, the QPointer turns null
 * and the next Toast() asks the factory again.
 */
#include "CommunProduits/Affichage/ToastHote.h"

IToast* TToastHote::Toast() {
  if (!FToastObjet && FInstanciateur && FHote) {
    FToast = FInstanciateur->CreerToast(FHote);
    // A toast that is not a QObject leaves this null, and Toast() then answers nullptr.
    FToastObjet = dynamic_cast<QObject*>(FToast);
  }
  return FToastObjet ? FToast : nullptr;
}

void TToastHote::Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) {
  if (IToast* toast = Toast()) toast->Afficher(AGenre, ATexte, APosition);
}

void TToastHote::AfficherTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                                    int32_t ADuree) {
  Afficher(AGenre, ATexte, APosition);
  // Starts the timer only if a toast exists to be hidden.
  if (FToastObjet) FMinuterie.Demarrer(ADuree);
}

void TToastHote::AfficherDansZone(TypeGenreToast AGenre, const QString& ATexte, const TRect& AZone,
                                  int32_t ADuree) {
  IToast* toast = Toast();
  if (!toast) return;
  toast->Placer(AZone);
  toast->Afficher(AGenre, ATexte, TypePositionToast::ptAucune);
  FMinuterie.Demarrer(ADuree);
}

void TToastHote::Masquer() {
  if (Visible()) FToast->Masquer();
  FMinuterie.Arreter();
}

bool TToastHote::Visible() const { return FToastObjet && FToast && FToast->EstVisible(); }
