/*
 * Queues a lazy control's requests to its host and stores what the host hands back through Placer.
 * Both requests return before the host is called.
 */
#include "Listes/ControleParesseux.h"

void TControleParesseuxBase::DemanderPlacement(IHoteControlesParesseux* AHote, QObject* AContexte,
                                               intptr_t AParametre) {
  QPointer<TControleParesseuxBase> controle(this);
  QMetaObject::invokeMethod(
      AContexte,
      [AHote, controle, AParametre] {
        // The control may be destroyed while the call waits in the queue; AHote is a plain pointer
        // and must live as long as AContexte.
        if (controle) AHote->PlacerControleDiffere(controle, AParametre);
      },
      Qt::QueuedConnection);
}

void TControleParesseuxBase::DemanderDefilement(IHoteControlesParesseux* AHote, QObject* AContexte) {
  QPointer<TControleParesseuxBase> controle(this);
  QMetaObject::invokeMethod(
      AContexte,
      [AHote, controle] {
        if (controle) AHote->InformerDefilement(controle);
      },
      Qt::QueuedConnection);
}

void TControleParesseuxBase::Placer(TTalmeoListe* AGrille, intptr_t AParametre, bool ADefilement) {
  FGrille = AGrille;
  FParametre = AParametre;
  FDefilement = ADefilement;
}
