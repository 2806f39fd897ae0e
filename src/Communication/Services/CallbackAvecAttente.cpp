/*
 * Holds the outcome of one operation and blocks the caller until it is known. Attendre passes this
 * object to the wait service as its end condition; AttenteTerminee ends the wait once a signal has
 * recorded an outcome, or records a failure itself on a stop, an interruption or a time-out.
 * Attendre then turns a failure into an exception.
 */
#include "Communication/Services/CallbackAvecAttente.h"

#include "Plateforme/Exceptions.h"
#include "Plateforme/Horloge.h"

void TCallbackAvecAttente::SignalerSucces() {
  FSucces = true;
  FEchec = false;
  FFait = true;
  FErreur.clear();
}

void TCallbackAvecAttente::SignalerEchec(const QString& AErreur) { SignalerCodeEchec(CodeEchecSansCode, AErreur); }

void TCallbackAvecAttente::SignalerCodeEchec(uint32_t ACode, const QString& AErreur) {
  FSucces = false;
  FEchec = true;
  FFait = true;
  FErreur = AErreur;
  FCodeErreur = ACode;
}

void TCallbackAvecAttente::SignalerFinService(const QString& AMessage) {
  // An outcome already signalled is kept, so the end of the service cannot turn a success into a
  // failure.
  if (!FFait) SignalerCodeEchec(CodeFinService, AMessage);
}

void TCallbackAvecAttente::Attendre(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression,
                                    int32_t ATimeOutMsec) {
  const int64_t maintenant = Horloge().TickCount();
  // With a tick count of 10000 and a time-out of 5000, the window is due at 12000 and the wait
  // fails from 15001, as the deadline test is strict.
  FEcheance = maintenant + ATimeOutMsec;
  FMomentProgression = maintenant + DelaiAffichageProgression;
  FProgression = AProgression;
  struct TFermeture {
    IPtr<IProgression>& Progression;
    ~TFermeture() {
      if (!Progression) return;
      try {
        Progression->Masquer();
      } catch (...) {
        // the outcome of the wait matters more than the window
      }
      Progression = nullptr;
    }
  };
  {
    // The inner block closes the window before the failure below is raised, and also when the wait
    // itself throws.
    const TFermeture fermeture{FProgression};
    AAttente->Attendre(IPtr<IConditionFinDAttente>(static_cast<IConditionFinDAttente*>(this)), PeriodeVerification);
  }
  if (FEchec) throw Exception(FErreur);
}

bool TCallbackAvecAttente::AttenteTerminee(bool arretApplication, bool avantSommeil) {
  (void)avantSommeil;
  // Tested first, so a signalled outcome wins over a stop or a passed deadline.
  if (FFait) return true;
  if (arretApplication) {
    SignalerCodeEchec(CodeArretApplication, I_Attente_RS_ArretApplication.Texte());
  } else if (FProgression && FProgression->EstInterrompu()) {
    FProgression->NettoyerInterruption();
    SignalerCodeEchec(CodeInterruptionUtilisateur, CallbackAvecAttente_RS_InterrompuParUtilisateur.Texte());
  } else {
    const int64_t maintenant = Horloge().TickCount();
    if (maintenant > FEcheance)
      SignalerCodeEchec(CodeDelaiDepasse, CallbackAvecAttente_RS_DelaiAttenteDepasse.Texte());
    else if (FProgression && !FProgression->EstAffiche() && maintenant >= FMomentProgression)
      FProgression->Afficher();
  }
  return FFait;
}

IPtr<ICallbackStatutOperationResult> CreerCallbackAvecAttente() {
  return IPtr<ICallbackStatutOperationResult>(Creer<TCallbackAvecAttente>());
}
