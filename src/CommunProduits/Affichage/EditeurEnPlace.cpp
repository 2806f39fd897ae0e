/*
 * Readies a line edit for typing inside a control, marks the entry for validation when focus
 * leaves it, and ties the editor's lifetime to an object that registers the control.
 */
#include "CommunProduits/Affichage/EditeurEnPlace.h"

#include "CommunProduits/Affichage/QzStyleElements.h"
#include "Dessin/Canevas.h"
#include "Dessin/JeuxCouleurs.h"

void PreparerEditeurEnPlace(QLineEdit* AEditeur) {
  AEditeur->setVisible(false);
  AEditeur->setFrame(false);
  TPoliceCanevas police;
  InitialiserPoliceDefaut(&police);
  InitialiserPolice(&police, {}, TaillePoliceSaisieControle(AEditeur->parent(), police.Size()), police.Color);
  police.PixelsPerInch = PPIControle(AEditeur);
  AEditeur->setFont(police.VersQFont());
  // Lifts earlier height limits, so the editor can be made as low as the place it must fill.
  AEditeur->setMinimumHeight(0);
  AEditeur->setMaximumHeight(QWIDGETSIZE_MAX);
}

void ValiderSiSortieVersControle(const QFocusEvent& AEvenement) {
  // Switching windows or opening a popup, such as the context menu, does not end the entry.
  if (AEvenement.reason() == Qt::ActiveWindowFocusReason || AEvenement.reason() == Qt::PopupFocusReason) return;
  // A state other than esInit is kept, not overwritten.
  if (TSingletonGestionSaisies::EtatSaisie() == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

// Owns AEditeur, deleted by the destructor; AControle is not deleted here.
TVieEditeurEnPlace::TVieEditeurEnPlace(QWidget* AEditeur, IControleDynamiqueSaisie* AControle) : FEditeur(AEditeur) {
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(AControle);
}

TVieEditeurEnPlace::~TVieEditeurEnPlace() {
  // Freeing the editor unregisters it.
  delete FEditeur.data();
}
