#pragma once
// The refresh service of an administered entity: an idle service that, every period, asks its objects to
// refresh themselves, the priority ones first. A forced refresh runs the same pass at once, through the service's
// re-entrance guard so that a refresh never runs inside another one (a refresh that waits pumps the main loop).

#include "Application/ServicesApplication.h"

#include <QList>
#include <cstdint>

struct IActualisable : IInterface {
  ORQ_INTERFACE(IActualisable, IInterface, "{4A9C3747-3532-4017-B1C4-A976183B9E78}")
  virtual void Actualiser() = 0;
};

class TServiceTalmeoActualisation : public TServiceTalmeoNonReentrant {
  ORQ_CLASSE(TServiceTalmeoActualisation, TServiceTalmeoNonReentrant)

 public:
  explicit TServiceTalmeoActualisation(int32_t periodeSecondes);

  // A change makes the next pass due at once: switched on, the service refreshes at the next idle turn.
  void SetActif(bool actif) override;
  // Once per list.
  void Abonner(const IPtr<IActualisable>& objet, bool prioritaire);
  void Desabonner(const IPtr<IActualisable>& objet, bool prioritaire);
  // Empties both lists, switches off and leaves the application services.
  void Liberer();

  // One pass: with tout, the priority list then the ordinary one; each call only while the service is active. An
  // abort ends the walk of its list, other exceptions are skipped. Nothing while a combo box's list is dropped down
  // (the windows' answer, ListeDeroulanteOuverte): refreshing would close or disturb it, and the pass that fell due
  // then waits a whole period.
  void Actualiser(bool tout);
  // The idle step: a pass when one is due, the next one a period later.
  bool Executer() override;

  int32_t NombreAbonnes(bool prioritaire) const { return static_cast<int32_t>(Liste(prioritaire).size()); }

 private:
  QList<IPtr<IActualisable>>& Liste(bool prioritaire) { return prioritaire ? FPrioritaires : FOrdinaires; }
  const QList<IPtr<IActualisable>>& Liste(bool prioritaire) const { return prioritaire ? FPrioritaires : FOrdinaires; }
  void ActualiserListe(bool prioritaire);

  int64_t FPeriodeMs;
  // Tick count from which the next pass is due; 0: due now.
  int64_t FProchainPassage = 0;
  QList<IPtr<IActualisable>> FPrioritaires;
  QList<IPtr<IActualisable>> FOrdinaires;
};
