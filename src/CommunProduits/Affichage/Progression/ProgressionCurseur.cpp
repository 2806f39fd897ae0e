/*
 * Keeps at most one entry of its own on Qt's override cursor stack: FCurseurPose decides whether
 * Demarrer pushes or changes a cursor, and lets Arreter pop once.
 */
#include "CommunProduits/Affichage/Progression/ProgressionCurseur.h"

#include <QCursor>
#include <QGuiApplication>

TProgressionCurseurVcl::~TProgressionCurseurVcl() { Arreter(); }

void TProgressionCurseurVcl::Demarrer() {
  FActif = true;
  if (FCurseurPose) {
    QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    return;
  }
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  FCurseurPose = true;
}

void TProgressionCurseurVcl::Avancer(int32_t) {
  // A step received after the stop must not bring the cursor back.
  if (FActif) Demarrer();
}

void TProgressionCurseurVcl::Arreter() {
  if (!FActif) return;
  FActif = false;
  if (!FCurseurPose) return;
  FCurseurPose = false;
  QGuiApplication::restoreOverrideCursor();
}

IPtr<IProgression> CreerProgressionCurseur() { return IPtr<IProgression>(CreerInterface<TProgressionCurseurVcl>()); }
