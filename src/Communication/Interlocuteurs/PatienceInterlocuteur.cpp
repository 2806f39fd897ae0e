#include "Communication/Interlocuteurs/PatienceInterlocuteur.h"

#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Horloge.h"

namespace {

IPtr<IServicesPatienceInterlocuteur> ServicesPatienceEnregistres() {
  if (!TSingletonDictionnaireExtensions::Connait(IServicesPatienceInterlocuteur::IID)) return nullptr;
  return TSingletonDictionnaireExtensions::Get<IServicesPatienceInterlocuteur>(true);
}

}  // namespace

TPatienceInterlocuteur::TPatienceInterlocuteur(bool AAvecInterruption) : FAvecInterruption(AAvecInterruption) {
  if (const auto services = ServicesPatienceEnregistres()) FFabrique = services->CreerFabriquePatience(true);
}

TPatienceInterlocuteur::~TPatienceInterlocuteur() { TerminerAttente(); }

void TPatienceInterlocuteur::DemarrerSurveillance() {
  TGestionAttenteMaxInterlocuteur::DemarrerSurveillance();
  FEcheance = Horloge().TickCount() + DelaiAvantFicheMs;
  const auto services = ServicesPatienceEnregistres();
  // A manager made before the dialogs registered their services still gets its forms.
  if (!FFabrique && services) FFabrique = services->CreerFabriquePatience(true);
  if (FFabrique) {
    const TQzPatienceOptions options =
        FAvecInterruption ? TQzPatienceOptions{QzPOAvecInterruption, QzPOInfinie} : TQzPatienceOptions{QzPOInfinie};
    // The creation is deferred: the other windows are disabled now, the form comes only if the wait lasts.
    FProgression = FFabrique->NouvelleProgression(options, QString());
  }
  if (services) {
    FCurseur = services->CreerCurseurOccupe();
    FCurseur->Afficher();
  }
}

void TPatienceInterlocuteur::ArreterSurveillance() {
  TGestionAttenteMaxInterlocuteur::ArreterSurveillance();
  TerminerAttente();
}

void TPatienceInterlocuteur::TerminerAttente() {
  // Only the cursor this wait pushed goes; the form, when it was made, is freed with its indicator.
  FCurseur = nullptr;
  FProgression = nullptr;
}

void TPatienceInterlocuteur::VerifierEchanges() {
  const IPtr<IProgression> progression = FProgression;
  if (!progression) return;
  if (progression->EstInterrompu()) {
    InterrompreEchanges(PatienceInterlocuteur_RS_AppelInterrompu.Texte());
    return;
  }
  if (!progression->EstAffiche() && Horloge().TickCount() > FEcheance && PeutAfficher()) progression->Afficher();
}
