#pragma once
// The wait of the graphical console while its remote calls are pending. From the first exchange on, the busy
// cursor shows and the other windows are disabled; an exchange that lasts more than 3 seconds brings up a wait
// form at the next idle turn, whose "&Interrompre" button, when allowed, ends every pending call.
//
// The wait forms and the cursor belong to the dialogs, a later library: they are reached through
// IServicesPatienceInterlocuteur, which the dialogs register in the extension dictionary. Without it (a program
// without windows) the wait shows nothing. Main thread only.

#include "Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "Communication/FabriqueProgression.h"

ORQ_TEXTE(PatienceInterlocuteur_RS_AppelInterrompu, "Appel interrompu sur demande de l'utilisateur")

struct IServicesPatienceInterlocuteur : IInterface {
  ORQ_INTERFACE(IServicesPatienceInterlocuteur, IInterface, "{542AA016-E2AB-4322-9418-63925E0899FE}")
  // A wait-form factory; with deferred creation an indicator disables the other windows at once and makes its
  // form at its first Afficher.
  virtual IPtr<IFabriqueProgression> CreerFabriquePatience(bool ACreationDifferee) = 0;
  // The busy cursor: shown by Afficher, and by Masquer or the last release taken off the cursors' stack, leaving
  // the cursors that others set.
  virtual IPtr<IProgression> CreerCurseurOccupe() = 0;
};

class TPatienceInterlocuteur : public TGestionAttenteMaxInterlocuteur {
  ORQ_CLASSE(TPatienceInterlocuteur, TGestionAttenteMaxInterlocuteur)

 public:
  // How long an exchange runs before the wait form may show.
  static constexpr int64_t DelaiAvantFicheMs = 3000;

  explicit TPatienceInterlocuteur(bool AAvecInterruption);
  ~TPatienceInterlocuteur() override;

  // A click on "&Interrompre" interrupts every pending exchange; otherwise, past the deadline and when
  // PeutAfficher allows it, the wait form shows.
  void VerifierEchanges() override;
  // Whether the wait form may show now (a server in some states refuses).
  virtual bool PeutAfficher() { return true; }

  // The indicator of the wait in progress, none between waits.
  const IPtr<IProgression>& Progression() const { return FProgression; }

 protected:
  void DemarrerSurveillance() override;
  void ArreterSurveillance() override;

 private:
  void TerminerAttente();

  int64_t FEcheance = 0;
  IPtr<IFabriqueProgression> FFabrique;
  IPtr<IProgression> FProgression;
  IPtr<IProgression> FCurseur;
  bool FAvecInterruption;
};
