/*
 * Supplies the work that server events defer, and a wait that watches for such work. A treatment
 * tied to an entity subscribes to its destruction when made; AvantDestruction undoes that link,
 * whether the entity calls it or the treatment does so itself once abandoned or done. For a
 * refresh, PeutEtreExecute must come before Executer, which uses the service tested there. A
 * repeated refresh is a new object in the queue, not a second run of the same one.
 */
#include "ServeursAdministres/TraitementsDiffereServeur.h"

#include "Plateforme/Horloge.h"

TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite)
    : FEntite(AEntite) {
  if (FEntite) FEntite->AbonnerAvantDestruction(IPtr<IAbonneAvantDestructionEntiteAdministrable>(this));
}

TTraitementDiffereAbonneEntiteAdministrable::~TTraitementDiffereAbonneEntiteAdministrable() {
  // The entity holds its subscribers: while it is set, it holds this one too, so this runs only once it let go.
  FEntite = nullptr;
}

void TTraitementDiffereAbonneEntiteAdministrable::AvantDestruction() {
  TEntiteAdministrable* entite = FEntite;
  // Cleared before unsubscribing, so that a second call finds null and does nothing; the local
  // copy still reaches the entity.
  FEntite = nullptr;
  if (entite) entite->DesabonnerAvantDestruction(IPtr<IAbonneAvantDestructionEntiteAdministrable>(this));
}

TTraitementDiffereForcerActualisation::TTraitementDiffereForcerActualisation(
    TEntiteAdministrable* AEntite, const IPtr<TServiceTalmeoActualisation>& AServiceActualisation, bool ATout,
    int64_t AEcheance, int64_t ADelai)
    : TTraitementDiffereAbonneEntiteAdministrable(AEntite),
      FServiceActualisation(AServiceActualisation),
      FTout(ATout),
      FEcheance(AEcheance),
      FDelai(ADelai) {
  // With no delay FInstant stays 0 and the first examination may accept it; a delay of 500 given
  // at tick 10000 makes it wait until 10500.
  if (ADelai != 0) FInstant = Horloge().TickCount() + ADelai;
}

uint8_t TTraitementDiffereForcerActualisation::PeutEtreExecute(bool terminaison) {
  if (terminaison || !Entite() || !FServiceActualisation || !FServiceActualisation->GetActif()) {
    AvantDestruction();
    return tdAbandonner;
  }
  if (FInstant != 0 && Horloge().TickCount() < FInstant) return tdPasEncore;
  return tdExecuterMaintenant;
}

bool TTraitementDiffereForcerActualisation::Executer() {
  TEntiteAdministrable* entite = Entite();
  if (!entite) return true;
  if (FServiceActualisation->Entrer()) {
    // An exception stops here so that Sortir still answers Entrer and the repeat below is still
    // queued.
    try {
      FServiceActualisation->Actualiser(FTout);
    } catch (...) {
    }
    FServiceActualisation->Sortir();
  }
  // The deadline is compared after the run, so the last run may fall past it: with FEcheance 12500
  // and FDelai 1000, a run at 12000 queues one for 13000, which queues none.
  if (FEcheance != 0 && Horloge().TickCount() < FEcheance && entite->GestionTraitementDiffere())
    entite->GestionTraitementDiffere()->Ajouter(
        CreerInterface<TTraitementDiffereForcerActualisation>(entite, FServiceActualisation, FTout, FEcheance, FDelai),
        true);
  // Done: the entity need not keep this one any longer.
  AvantDestruction();
  return true;
}

TTraitementDiffereMiseAJour::TTraitementDiffereMiseAJour(const TypeVersion& AVersion,
                                                         const IPtr<IClientSvcMajSecondaire>& AClientSvcMaj,
                                                         bool ACompatible, std::function<bool()> terminaison)
    : FVersion(AVersion), FClientSvcMaj(AClientSvcMaj), FCompatible(ACompatible), FTerminaison(std::move(terminaison)) {}

bool TTraitementDiffereMiseAJour::Executer() {
  if (!FClientSvcMaj || (FTerminaison && FTerminaison())) return true;
  // An equal best version still makes the call; only a strictly higher one prevents it.
  if (!(FClientSvcMaj->GetMeilleureVersion() > FVersion)) FClientSvcMaj->MettreAJourVersVersion(FVersion, FCompatible, true);
  return true;
}

TConditionAttenteTraitementDiffere::TConditionAttenteTraitementDiffere(
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FEcheance(Horloge().TickCount() + 2000) {}

bool TConditionAttenteTraitementDiffere::AttenteTerminee(bool arretApplication, bool) {
  // The answer is kept once true, so a queue emptied later does not reopen the wait. Without a
  // manager, only the application's stop or the deadline, counted from construction, ends it.
  if (!FTerminee)
    FTerminee = arretApplication || (FGestionTraitementDiffere && FGestionTraitementDiffere->ContientTraitements()) ||
                Horloge().TickCount() >= FEcheance;
  return FTerminee;
}
