#pragma once
// The communication service: the main thread's handle on one communication end point. It starts and stops the
// thread that drives the end point (ServiceCommPointDAttache.h), hands it the main thread's requests (send, close
// a channel, stop), and brings the thread's events back to the main thread, where its processing step (it is an
// application service, run at idle time) multicasts them to the subscribers that its connector gave it.
//
// Activation and deactivation are synchronous: they wait in the wait service, whose checks run this service's
// own processing step, until the thread reports the new state. A deactivation is bounded: a transport that does
// not report its end in time is given up, and the channels it had opened are reported closed (ending the calls
// that wait on them). Only channels reported open are ever reported closed.

#include "Application/Attente.h"
#include "Application/ServicesApplication.h"
#include "Communication/AbonneCommunication.h"
#include "Communication/PileActionsAbonneCommunication.h"
#include "Objets/ObjetInterfacable.h"
#include "Serialisation/Services/InvocateurMultiple.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>

ORQ_TEXTE(ServiceCommunication_RS_EchecOuverture, "Échec de l'ouverture du canal de communication.")
ORQ_TEXTE(ServiceCommunication_RS_DelaiOuvertureDepasse,
          "Le délai maximal pour l'ouverture du canal de communication est dépassé.")

// How long a deactivation waits for the thread before it forces the channels closed.
inline constexpr int64_t DelaiArretServiceCommunication = 3000;

struct IServiceCommunication : IServiceTalmeo {
  ORQ_INTERFACE(IServiceCommunication, IServiceTalmeo, "{C1889DB8-5827-4BF3-9903-218C72D56BB0}")
  // The three plugs, given by the connector (not owned here).
  virtual TPileInvocationsMultiples* GetPileInvocationsMultiples() = 0;
  virtual void SetPileInvocationsMultiples(TPileInvocationsMultiples* APile) = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() = 0;
  virtual void SetInvocateurAbonnes(const IPtr<IInvocateurMultipleInterface>& AInvocateur) = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateurDemandesDifferees() = 0;
  virtual void SetInvocateurDemandesDifferees(const IPtr<IInvocateurMultipleInterface>& AInvocateur) = 0;
  virtual bool EstActif() = 0;
  // Waits until the transport reports the state asked; an activation that fails raises the transport's messages.
  virtual void ChangerActivation(bool AActiver) = 0;
  // Starts the thread without waiting.
  virtual void Demarrer() = 0;
  virtual void DemanderArret(bool AForcerFermeture) = 0;
  // Takes the bytes over: the caller's array is left empty.
  virtual void DemanderEnvoiDonnees(uint64_t ACanal, QByteArray& ADonnees, int32_t AIdEchange) = 0;
  // The subscribers' deferred requests of that option run at the next processing step.
  virtual void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison,
                                      TypeGraviteErreurCommunication AGravite) = 0;
  // 1 to 2147483647, then 1 again.
  virtual int32_t NouvelIdEchange() = 0;
  // The longest message the channel accepts from now on (larger once the channel's session key is set).
  virtual void DemanderTailleMaxMessages(uint64_t ACanal, int32_t ATailleMax) = 0;
};

class TServiceCommunication : public TObjetInterfacable, public IServiceCommunication {
  ORQ_INTERFACES(TServiceCommunication, TObjetInterfacable, IServiceCommunication)

 public:
  // reveilSurInactiviteLongue: the wait service must wake now and then while the service is active, so that
  // idle channels are checked (a TCP client).
  TServiceCommunication(const IPtr<IAttente>& AAttente, bool AReveilSurInactiviteLongue);
  ~TServiceCommunication() override;

  // IServiceTalmeo
  bool GetActif() override { return FActif || TravailEnAttente(); }
  void SetActif(bool AActiver) override;
  bool Executer() override;
  bool Entrer() override {
    ++FCompteurEntrees;
    return true;
  }
  void Sortir() override { --FCompteurEntrees; }

  // IServiceCommunication
  TPileInvocationsMultiples* GetPileInvocationsMultiples() override { return FPileInvocationsMultiples; }
  void SetPileInvocationsMultiples(TPileInvocationsMultiples* APile) override { FPileInvocationsMultiples = APile; }
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FInvocateurAbonnes; }
  void SetInvocateurAbonnes(const IPtr<IInvocateurMultipleInterface>& AInvocateur) override {
    FInvocateurAbonnes = AInvocateur;
  }
  IPtr<IInvocateurMultipleInterface> GetInvocateurDemandesDifferees() override { return FInvocateurDemandesDifferees; }
  void SetInvocateurDemandesDifferees(const IPtr<IInvocateurMultipleInterface>& AInvocateur) override {
    FInvocateurDemandesDifferees = AInvocateur;
  }
  bool EstActif() override { return FActif; }
  void ChangerActivation(bool AActiver) override;
  // Only checks that the application is not stopping; the transport starts its thread after it.
  void Demarrer() override;
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    FDemandesDifferees[AOption] = true;
  }
  int32_t NouvelIdEchange() override;

  // The events, on the main thread (the queued actions run on the delegate, which calls these).
  void TraiterActivation();
  void TraiterOuvertureCanal(uint64_t ACanal, const QString& ANomCanal);
  void TraiterFermetureCanal(uint64_t ACanal);
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange);
  void TraiterReceptionDonnees(uint64_t ACanal, QByteArray& ADonnees);
  void TraiterErreur(uint64_t ACanal, const QString& AMessage, TypeGraviteErreurCommunication AGravite);
  void TraiterTrace(const QString& ATrace);
  // Through the delegate too; the transport subclass first ends its thread.
  virtual void TraiterDesactivation();

  // Where the transport queues its events for the main thread; any thread.
  virtual void EmpilerAction(TActionAbonneCommunication* AAction) = 0;

  // What a thread's events reach the service through: cut when the service goes or gives up a thread, so that
  // a thread left running never reaches a freed service.
  struct TLienThread {
    std::mutex Verrou;
    TServiceCommunication* Service = nullptr;
  };

 protected:
  virtual void TraiterActions() = 0;
  virtual bool TravailEnAttente() { return FDemandesDifferees[0] || FDemandesDifferees[1]; }
  // A stop that does not end in time: the transport is given up (the subclass lets its thread go), the channels
  // still open are reported closed and the service is inactive.
  virtual void AbandonnerTransport();
  // Work left after a bounded stop: dropped, and the channels still open reported closed.
  virtual void AbandonnerTravail();
  // The channels reported open and not yet closed are reported closed.
  void SignalerCanauxFermes();

  IAbonneCommunication* DelegueAbonne() const { return FDelegueAbonne.get(); }
  const IPtr<IAvecPileActionsAbonneCommunication>& DelegueAvecPileActions() const { return FDelegueAvecPileActions; }
  const IPtr<IAttente>& Attente() const { return FAttente; }
  void SetDernierIdEchange(int32_t AIdEchange) { FDernierIdEchange = AIdEchange; }
  // Cuts the link of the current thread (its later events are dropped); a new thread needs a new link.
  void OublierLienThread();
  void NouveauLienThread();
  // The subscribers' face of the multicast; none while the connector gave no invoker.
  IPtr<IAbonneCommunication> Abonnes();

 private:
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption);
  // Waits for the end of an activation change or of the work left. Once the idle services have stopped, nothing
  // runs this service's step any more: the wait runs it, so that its thread's events (its end) still arrive.
  void AttendreEvenements(const IPtr<IConditionFinDAttente>& AFin, int64_t ADelaiMaxAvantVerif);

  IPtr<IAttente> FAttente;
  bool FActif = false;
  bool FReveilSurInactiviteLongue;
  TPileInvocationsMultiples* FPileInvocationsMultiples = nullptr;
  IPtr<IInvocateurMultipleInterface> FInvocateurAbonnes;
  IPtr<IInvocateurMultipleInterface> FInvocateurDemandesDifferees;
  int32_t FDernierIdEchange = 0;
  int32_t FCompteurEntrees = 0;
  bool FDemandesDifferees[2] = {false, false};
  IPtr<IAbonneCommunication> FDelegueAbonne;
  IPtr<IAvecPileActionsAbonneCommunication> FDelegueAvecPileActions;
  std::shared_ptr<TLienThread> FLienThread;
  QList<uint64_t> FCanauxOuverts;  // reported open and not yet closed
};

// The end of a synchronous activation or deactivation, as a subscriber of the service's events.
struct IConditionAttenteActivationServiceCommunication : IConditionFinDAttente {
  ORQ_INTERFACE(IConditionAttenteActivationServiceCommunication, IConditionFinDAttente,
                "{4E0B7C55-2F6A-4D1B-9C38-7A15E2D9B640}")
  // Waits again, at most delaiMs on the tick count (0: without limit).
  virtual void FixerDelai(int64_t ADelaiMs) = 0;
  // Raises the messages recorded, one per line, when there are some.
  virtual void LeverSiEchec() = 0;
};

class TConditionAttenteActivationServiceCommunication : public TObjetInterfacable,
                                                        public IAbonneCommunication,
                                                        public IConditionAttenteActivationServiceCommunication {
  ORQ_INTERFACES(TConditionAttenteActivationServiceCommunication, TObjetInterfacable, IAbonneCommunication,
                 IConditionAttenteActivationServiceCommunication)

 public:
  explicit TConditionAttenteActivationServiceCommunication(bool AActivation)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FActivation(AActivation) {}

  void TraiterActivation() override;
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(uint64_t, const QString&) override {}
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, QByteArray&) override {}
  void TraiterErreur(uint64_t ACanal, const QString& AMessage, TypeGraviteErreurCommunication AGravite) override;
  void TraiterTrace(const QString&) override {}

  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override;
  void FixerDelai(int64_t ADelaiMs) override;
  void LeverSiEchec() override;

  bool Echec() const { return FEchec; }
  const QString& Message() const { return FMessage; }

 private:
  void Noter(const QString& AMessage);

  bool FTerminee = false;
  bool FActivation;
  bool FEchec = false;
  int64_t FEcheance = INT64_MAX;
  QString FMessage;
};

// Ends once the service is active again or has nothing left to process.
class TConditionAttenteArretServiceCommunication : public TObjetInterfacable, public IConditionFinDAttente {
  ORQ_INTERFACES(TConditionAttenteArretServiceCommunication, TObjetInterfacable, IConditionFinDAttente)

 public:
  // delaiMs: ends anyway once that many milliseconds have passed on the tick count (0: no limit).
  explicit TConditionAttenteArretServiceCommunication(const IPtr<IServiceCommunication>& AService, int64_t ADelaiMs = 0);
  bool AttenteTerminee(bool AArretApplication, bool AAvantSommeil) override;

 private:
  IPtr<IServiceCommunication> FService;
  bool FTerminee = false;
  int64_t FEcheance;
};
