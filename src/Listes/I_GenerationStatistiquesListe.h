#pragma once
// The statistics window of a list and its factory, as the list panel sees them.

#include "Plateforme/Interface.h"

class QWidget;

struct IFicheStats : IInterface {
  ORQ_INTERFACE(IFicheStats, IInterface, "{D9B48DDB-5A05-4AEC-B21E-E0C05AB43D6F}")
  // Rebuilds the window from the statistics object.
  virtual void Actualiser() = 0;
  virtual void Vider() = 0;
  // The user is selecting cells.
  virtual void SignalerSelection() = 0;
  virtual bool AvecDonnees() = 0;
  // The window itself (its IWindowForm and IQzForm), for the list that places it; none when it is gone.
  virtual QWidget* Fenetre() { return nullptr; }
};

struct IInstanciateurStatistiquesListe : IInterface {
  ORQ_INTERFACE(IInstanciateurStatistiquesListe, IInterface, "{372E50A6-B275-4D43-A2F3-AE7CBA8C337E}")
  // The window for the list control AControle over the statistics source ASource; not shown.
  virtual IPtr<IFicheStats> CreerFicheStats(QWidget* AControle, IPtr<IInterface> ASource) = 0;
};

class TGenStatsObject;

// What a list hands its statistics window: the statistics object of its grid, alive while the window is open.
struct ISourceStatistiquesListe : IInterface {
  ORQ_INTERFACE(ISourceStatistiquesListe, IInterface, "{36A958C4-8D56-492B-8B1B-1994649F9D7C}")
  virtual TGenStatsObject* Statistiques() = 0;
};
