#include "Communication/ServiceCommPointDAttache.h"

#include "Communication/ThreadCommunication.h"
#include "Plateforme/Format.h"

#include <QScopeGuard>

#include <utility>

TServiceCommPointDAttache::TServiceCommPointDAttache(const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                                                     const IPtr<IAttente>& AAttente,
                                                     bool AEncapsulerMessagesEnModeFlux)
    : TServiceCommunication(AAttente, APointDAttache->NecessiteAttente()),
      FPointDAttache(APointDAttache),
      FEncapsulerMessagesEnModeFlux(AEncapsulerMessagesEnModeFlux),
      FReveilThread(AAttente) {}

TServiceCommPointDAttache::~TServiceCommPointDAttache() {
  // The connector stops the service before it lets it go; a thread still there gets no event delivered any more:
  // it is only closed and awaited, like the other threads, at most DelaiMaxFinThread.
  OublierLienThread();
  LibererDemandes();
  if (FThread) {
    FThread->ProxySequenceur().DemanderArret(true);
    if (FThread->AttendreFin(DelaiMaxFinThread)) {
      FThread.reset();
    } else {
      (void)FThread.release();  // abandoned: its members must outlive it
    }
  }
  FPileInterne.Vider(true);
  FPileExterne.Vider(true);
  FDemandesRetenues.Vider(true);
}

void TServiceCommPointDAttache::Demarrer() {
  TServiceCommunication::Demarrer();
  if (FThread) return;
  const IPtr<IAbonneCommunication> proxy = CreerProxyAbonneCommunication(DelegueAvecPileActions());
  FThread = CreerUnique<TThreadCommunication>(FReveilThread, FPointDAttache, proxy, FEncapsulerMessagesEnModeFlux);
  FThread->Start();
}

void TServiceCommPointDAttache::Demander(TActionSequenceurCommunication* AAction) {
  std::unique_ptr<TActionSequenceurCommunication> action(AAction);
  if (!FThread) return;
  FDemandesRetenues.Empiler(action.release());
  if (!FRetenirDemandes) LibererDemandes();
}

void TServiceCommPointDAttache::LibererDemandes() {
  if (FThread)
    FThread->EmpilerActions(FDemandesRetenues);
  else
    FDemandesRetenues.Vider(true);
}

void TServiceCommPointDAttache::DemanderArret(bool AForcerFermeture) {
  Demander(Creer<TActionDemanderArret>(AForcerFermeture));
}

void TServiceCommPointDAttache::DemanderEnvoiDonnees(uint64_t ACanal, QByteArray& ADonnees, int32_t AIdEchange) {
  // Taken over: held here alone, the bytes reach the communication thread without a copy.
  QByteArray donnees = std::exchange(ADonnees, QByteArray());
  if (FThread) Demander(Creer<TActionDemanderEnvoiDonnees>(ACanal, std::move(donnees), AIdEchange));
}

void TServiceCommPointDAttache::DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison,
                                                       TypeGraviteErreurCommunication AGravite) {
  if (FThread) Demander(Creer<TActionDemanderFermetureCanal>(ACanal, ARaison, AGravite));
}

void TServiceCommPointDAttache::DemanderTailleMaxMessages(uint64_t ACanal, int32_t ATailleMax) {
  if (FThread) Demander(Creer<TActionDemanderTailleMaxMessages>(ACanal, ATailleMax));
}

void TServiceCommPointDAttache::EmpilerAction(TActionAbonneCommunication* AAction) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(AAction);
    FEtatPileExterne.store(0);
  }
  if (etaitVide && FReveilThread) FReveilThread->Reveiller(this);
}

void TServiceCommPointDAttache::TraiterActions() {
  // Run again from a wait inside an event of the batch being replayed: what that event asked leaves now, and
  // nothing more is held until the outer batch ends.
  const bool imbrique = FRetenirDemandes;
  LibererDemandes();
  {
    std::lock_guard verrou(FSectionCritique);
    FPileInterne.TransfererDepuis(FPileExterne);
    FEtatPileExterne.store(-1);
  }
  {
    FRetenirDemandes = !imbrique;
    const auto liberer = qScopeGuard([this] {
      FRetenirDemandes = false;
      LibererDemandes();
    });
    TObjetEmpilable* objet = nullptr;
    while (FPileInterne.TryDepiler(objet)) {
      const std::unique_ptr<TActionAbonneCommunication> action(static_cast<TActionAbonneCommunication*>(objet));
      action->Executer(DelegueAbonne());
    }
  }
  // A thread that ended without reporting it (nothing pushed since the transfer).
  if (FThread && FThread->Finished() && FEtatPileExterne.load() == -1) TraiterDesactivation();
}

bool TServiceCommPointDAttache::TravailEnAttente() {
  return TServiceCommunication::TravailEnAttente() || !FPileInterne.EstVide() || !FDemandesRetenues.EstVide() ||
         FEtatPileExterne.load() == 0;
}

void TServiceCommPointDAttache::TraiterDesactivation() {
  // The requests held reach the ended thread, which reports those someone waits for as interrupted.
  LibererDemandes();
  if (std::unique_ptr<TThreadCommunication> thread = std::move(FThread)) {
    // The thread has reported its end; it only has to return. One that does not is abandoned, not awaited
    // forever: the main thread must stay responsive.
    if (!thread->AttendreFin(DelaiMaxFinThread)) {
      OublierLienThread();
      NouveauLienThread();
      (void)thread.release();
      TServiceCommunication::TraiterErreur(
          CanalInvalide, Format(ServiceCommPointDAttache_RS_ThreadAbandonne_D.Texte(), {int32_t(DelaiMaxFinThread)}),
          gecPonctuelle);
    } else {
      if (const Exception* erreur = thread->GetExceptionNonGeree())
        TServiceCommunication::TraiterErreur(CanalInvalide, erreur->Message(), gecPonctuelle);
      thread.reset();
    }
  }
  TServiceCommunication::TraiterDesactivation();
}

void TServiceCommPointDAttache::ViderPiles() {
  FPileInterne.Vider(true);
  FDemandesRetenues.Vider(true);
  std::lock_guard verrou(FSectionCritique);
  FPileExterne.Vider(true);
  FEtatPileExterne.store(-1);
}

void TServiceCommPointDAttache::AbandonnerTransport() {
  if (std::unique_ptr<TThreadCommunication> thread = std::move(FThread)) {
    // Its later events reach nobody; it is told to close everything and left to end on its own.
    OublierLienThread();
    NouveauLienThread();
    thread->ProxySequenceur().DemanderArret(true);
    (void)thread.release();  // abandoned: its members must outlive it
  }
  ViderPiles();
  TServiceCommunication::AbandonnerTransport();
}

void TServiceCommPointDAttache::AbandonnerTravail() {
  ViderPiles();
  TServiceCommunication::AbandonnerTravail();
}

IPtr<IServiceCommunication> CreerServiceCommPointDAttache(const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                                                          const IPtr<IAttente>& AAttente,
                                                          bool AEncapsulerMessagesEnModeFlux) {
  return IPtr<IServiceCommunication>(
      CreerInterface<TServiceCommPointDAttache>(APointDAttache, AAttente, AEncapsulerMessagesEnModeFlux).get());
}
