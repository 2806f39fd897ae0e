#pragma once
// The communication service over one end point: one communication thread while it is started. The thread's
// events arrive as actions in a locked queue, and the first one of a batch wakes the main thread; the processing
// step takes the whole batch and replays it on the subscribers. The requests that the subscribers make meanwhile
// are held and handed to the thread together once the batch is replayed (or as soon as a subscriber waits inside
// an event, when the wait runs the step again): one wake-up of the thread per batch, not one per request.

#include "Communication/PileActionsSequenceurCommunication.h"
#include "Communication/ServiceCommunication.h"
#include "Objets/ObjetsEmpilables.h"
#include "Reseau/Sockets/PointDAttacheCanauxCommunication.h"

#include <atomic>
#include <memory>
#include <mutex>

class TThreadCommunication;

ORQ_TEXTE(ServiceCommPointDAttache_RS_ThreadAbandonne_D,
          "Le thread de communication ne s'est pas arrêté dans les %d ms prévues : il est abandonné.")

class TServiceCommPointDAttache : public TServiceCommunication {
  ORQ_CLASSE(TServiceCommPointDAttache, TServiceCommunication)

 public:
  TServiceCommPointDAttache(const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                            const IPtr<IAttente>& AAttente, bool AEncapsulerMessagesEnModeFlux);
  // Stops a running thread and waits for it.
  ~TServiceCommPointDAttache() override;

  void Demarrer() override;
  void DemanderArret(bool AForcerFermeture) override;
  void DemanderEnvoiDonnees(uint64_t ACanal, QByteArray& ADonnees, int32_t AIdEchange) override;
  void DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison,
                              TypeGraviteErreurCommunication AGravite) override;
  void DemanderTailleMaxMessages(uint64_t ACanal, int32_t ATailleMax) override;
  void TraiterDesactivation() override;
  void EmpilerAction(TActionAbonneCommunication* AAction) override;

  // How long the end of a stopped thread is awaited before it is abandoned.
  static constexpr uint32_t DelaiMaxFinThread = 30000;

 protected:
  void TraiterActions() override;
  bool TravailEnAttente() override;

 private:
  // Queues the request for the thread, or holds it while a batch of events is replayed; dropped without a thread.
  void Demander(TActionSequenceurCommunication* AAction);
  // Hands the requests held to the thread.
  void LibererDemandes();

  IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEncapsulerMessagesEnModeFlux;
  std::unique_ptr<TThreadCommunication> FThread;
  IPtr<IReveilThread> FReveilThread;
  TPileObjetsEmpilables FPileInterne;  // main thread only
  TPileObjetsEmpilables FDemandesRetenues;  // main thread only
  bool FRetenirDemandes = false;
  TPileObjetsEmpilables FPileExterne;  // under FSectionCritique
  std::mutex FSectionCritique;
  // 0 after a push, -1 after each transfer: read without the lock by the main thread's checks.
  std::atomic<int32_t> FEtatPileExterne{-1};
};

// A service over the end point, not started.
IPtr<IServiceCommunication> CreerServiceCommPointDAttache(const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                                                          const IPtr<IAttente>& AAttente,
                                                          bool AEncapsulerMessagesEnModeFlux);
