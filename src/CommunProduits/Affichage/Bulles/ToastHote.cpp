/*
 * Creates the toast of a host widget on demand and passes display requests on to it. FToastObjet,
 * the toast seen as a QObject, becomes null when the toast is destroyed, so it is tested before
 * FToast is used.
 */
#include "CommunProduits/Affichage/Bulles/ToastHote.h"

IToast* TToastHote::Toast() {
  // Must come first: assigning FToast below would otherwise release a toast that is already
  // destroyed.
  OublierToastDetruit();
  if (!FToastObjet && FHote)
    if (const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants())
      if (const IPtr<IInstanciateurToast> fabrique = services->InstanciateurToast()) {
        FToast = fabrique->CreerToast(FHote);
        FToastObjet = dynamic_cast<QObject*>(FToast.get());
      }
  // A toast that is no QObject leaves FToastObjet null and counts as no toast.
  return FToastObjet ? FToast.get() : nullptr;
}

void TToastHote::Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) {
  if (IToast* toast = Toast()) toast->Afficher(AGenre, ATexte, APosition);
}

void TToastHote::AfficherTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                                    int32_t ADuree) {
  Afficher(AGenre, ATexte, APosition);
  // Without a toast there is nothing to hide, so the timer stays idle.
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
