/*
 * Prepares the edit widgets placed over a host and bounds their life. The font is rebuilt from the
 * default one at a size in points, and an unwanted focus loss becomes a state change that ends the
 * running edit. The guard registers an editor on construction and frees it on destruction.
 */
#include "CommunProduits/Affichage/Saisies/EditeurEnPlace.h"

#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"

void PreparerEditeurEnPlace(QLineEdit* AEditeur) {
  AEditeur->setVisible(false);
  AEditeur->setFrame(false);
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  AppliquerPoliceEditeurEnPlace(AEditeur, police.Size());
  AEditeur->setMinimumHeight(0);
  AEditeur->setMaximumHeight(QWIDGETSIZE_MAX);
}

void AppliquerPoliceEditeurEnPlace(QLineEdit* AEditeur, int32_t ATaille) {
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  InitialiserPolice(&police, {}, TaillePoliceSaisieControle(AEditeur->parent(), ATaille), police.Color);
  police.PixelsPerInch = PPIControle(AEditeur);
  AEditeur->setFont(police.VersQFont());
}

void ReappliquerPoliceEditeurEnPlace(QLineEdit* AEditeur) {
  const int32_t ppi = PPIControle(AEditeur);
  const int32_t pixels = AEditeur->font().pixelSize();
  // Pixels go back to points, rounded to nearest: 13 pixels at 96 ppi give (936 + 48) / 96 = 10. A
  // font set in points has no positive pixel size and is read directly.
  AppliquerPoliceEditeurEnPlace(AEditeur, pixels > 0 ? (pixels * 72 + ppi / 2) / ppi : AEditeur->font().pointSize());
}

void ValiderSiSortieVersControle(const QFocusEvent& AEvenement) {
  if (AEvenement.reason() == Qt::ActiveWindowFocusReason || AEvenement.reason() == Qt::PopupFocusReason) return;
  // An outcome already recorded, such as a cancel, is not overwritten by the focus loss that
  // follows.
  if (TSingletonGestionSaisies::EtatSaisie() == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

TVieEditeurEnPlace::TVieEditeurEnPlace(QWidget* AEditeur, IControleDynamiqueSaisie* AControle) : FEditeur(AEditeur) {
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(AControle);
}

TVieEditeurEnPlace::~TVieEditeurEnPlace() {
  // Freeing the editor unregisters it.
  delete FEditeur.data();
}
