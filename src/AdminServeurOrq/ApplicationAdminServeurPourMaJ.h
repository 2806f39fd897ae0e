#pragma once
// The update mode (switch "maj"): no window; it connects to every remote server of the console's list, learns the
// version of each that this console may use and, when the best is above the console's own, has the local update
// service install it through the non-graphical update client; then it ends. With the switch "traces" its progress
// is written to "MisesAJour.traces" (folder "Journaux/TracesMaj" of the data folder).

#include "Application/ApplicationTalmeoVcl.h"
#include "ServeursAdministres/MisesAJour/CollecteVersionsServeurs.h"

#include <QTimer>
#include <memory>

class TTraceSimple;

class TApplicationAdminServeurPourMaJ : public TApplicationTalmeoVcl {
  ORQ_CLASSE(TApplicationAdminServeurPourMaJ, TApplicationTalmeoVcl)

 public:
  TApplicationAdminServeurPourMaJ(const IPtr<IInformationApplication>& AInformationApplication,
                                  TypeGenreApplicationTalmeo AApplicationCompatible);
  ~TApplicationAdminServeurPourMaJ() override;

  // The connections' maker; by default over TCP to each server.
  void SetFabriqueConnexions(TFabriqueConnexionVersionServeur AFabrique) { FFabrique = std::move(AFabrique); }
  TCollecteVersionsServeurs* Collecte() const { return FCollecte.get(); }

 protected:
  void Initialiser() override;
  void Terminer() override;
  void AvantBouclePrincipale() override;
  void ApresBouclePrincipale() override;

 private:
  void Tracer(const QString& ALigne);

  TypeGenreApplicationTalmeo FApplicationCompatible;
  TypeVersion FVersionActuelle;
  std::unique_ptr<TTraceSimple> FTrace;
  std::unique_ptr<TCollecteVersionsServeurs> FCollecte;
  TFabriqueConnexionVersionServeur FFabrique;
  // Counts the silent servers' waits.
  QTimer FMinuterieDelais;
};
