#pragma once
// The information-sheet service: shows a sheet by name in its box and gives its title (the sheets' format is
// described in QzCadreTraductionEditeur.h). The console registers one at start; forms and message boxes with a
// help identifier find it in the service registry.

#include "Dialogues/InstanciateursServicesComposants.h"

class TMonsieurFiche : public TObjetInterfacable, public IMonsieurFiche {
  ORQ_INTERFACES(TMonsieurFiche, TObjetInterfacable, IMonsieurFiche)

 public:
  TMonsieurFiche() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  // Waits until the box was shown and closed (a queued box included); 0 for an empty name, a missing sheet, a
  // kind without box or any failure.
  int32_t AfficherFiche(const QString& AFiche) override;
  // Empty for a missing or empty sheet; a missing one is traced, never raised, since every message box with a
  // help identifier asks it.
  QString GetTitreFiche(const QString& AFiche) override;
};
