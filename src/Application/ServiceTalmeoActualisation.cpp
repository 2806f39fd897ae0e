/*
 * Refreshes the subscribed objects in timed passes. Executer, called by the application services,
 * compares the tick count with FProchainPassage and gives a due pass to Actualiser. The active
 * flag is read again before each object, so switching off stops a pass midway.
 */
#include "Application/ServiceTalmeoActualisation.h"

#include "Application/FenetresSecondaires.h"
#include "Plateforme/Horloge.h"

#include <exception>

TServiceTalmeoActualisation::TServiceTalmeoActualisation(int32_t periodeSecondes)
    : FPeriodeMs(int64_t{periodeSecondes} * 1000) {}

void TServiceTalmeoActualisation::SetActif(bool actif) {
  // Due at once: switched on, the service refreshes at the next idle turn.
  if (actif != GetActif()) FProchainPassage = 0;
  TServiceTalmeoNonReentrant::SetActif(actif);
}

void TServiceTalmeoActualisation::Abonner(const IPtr<IActualisable>& objet, bool prioritaire) {
  if (objet && !Liste(prioritaire).contains(objet)) Liste(prioritaire).append(objet);
}

void TServiceTalmeoActualisation::Desabonner(const IPtr<IActualisable>& objet, bool prioritaire) {
  Liste(prioritaire).removeAll(objet);
}

void TServiceTalmeoActualisation::Liberer() {
  FPrioritaires.clear();
  FOrdinaires.clear();
  SetActif(false);
  // Last, because the application services may hold the last reference to this object.
  TServicesApplication::Enlever(IPtr<IServiceTalmeo>(this));
}

void TServiceTalmeoActualisation::ActualiserListe(bool prioritaire) {
  // A copy: a refresh may subscribe or unsubscribe.
  const QList<IPtr<IActualisable>> objets = Liste(prioritaire);
  for (const auto& objet : objets) {
    if (!GetActif()) return;
    try {
      objet->Actualiser();
    } catch (const EAbort&) {
      // Ends this list only: after an abort among the priority objects, Actualiser(true) still
      // goes on to the ordinary ones.
      return;
    } catch (const Exception&) {
    } catch (const std::exception&) {
    }
  }
}

void TServiceTalmeoActualisation::Actualiser(bool tout) {
  if (ListeDeroulanteOuverte()) return;
  if (tout) ActualiserListe(true);
  ActualiserListe(false);
}

bool TServiceTalmeoActualisation::Executer() {
  const int64_t maintenant = Horloge().TickCount();
  if (FProchainPassage != 0 && maintenant < FProchainPassage) return true;
  // Set before the pass, so that a change of SetActif during it can put 0 back. With a period of
  // 60 s, a pass at tick 5000 makes 65000 the next.
  FProchainPassage = maintenant + FPeriodeMs;
  Actualiser(true);
  return true;
}
