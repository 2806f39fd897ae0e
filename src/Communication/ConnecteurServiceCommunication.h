#pragma once
// The connector: what an interlocutor and its intermediaries hold instead of a communication service. It owns
// the subscriber lists of the communication events and forwards the requests to whatever service is attached at
// the moment, so that the service can be replaced (a new address) without the subscribers noticing. Main thread
// only.

#include "Communication/Interlocuteurs/I_Interlocuteur.h"
#include "Communication/ServiceCommunication.h"

#include <memory>

struct IConnecteurServiceCommunication : IConnecteurInterlocuteur {
  ORQ_INTERFACE(IConnecteurServiceCommunication, IConnecteurInterlocuteur, "{0E55A671-575B-4BA6-82D0-55FEBD9D580E}")
  virtual uint32_t GetVersionProtocole() = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateurDemandesDifferees() = 0;
  virtual void Demarrer() = 0;
  virtual void DemanderEnvoiDonnees(uint64_t ACanal, QByteArray& ADonnees, int32_t AIdEchange) = 0;
  virtual void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison,
                                      TypeGraviteErreurCommunication AGravite) = 0;
  // Stops the attached service, waits until it has nothing left to process, and lets it go.
  virtual void Detacher() = 0;
  virtual void DemanderTailleMaxMessages(uint64_t ACanal, int32_t ATailleMax) = 0;
};

class TConnecteurServiceCommunication : public TObjetInterfacable, public IConnecteurServiceCommunication {
  ORQ_INTERFACES(TConnecteurServiceCommunication, TObjetInterfacable, IConnecteurServiceCommunication)

 public:
  TConnecteurServiceCommunication(const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                                  uint32_t AVersionProtocole);
  ~TConnecteurServiceCommunication() override;

  // IConnecteurInterlocuteur
  bool GetActif() override { return FService && FService->EstActif(); }
  void ChangerActivation(bool AActiver) override {
    if (FService) FService->ChangerActivation(AActiver);
  }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return FFabriqueInvocateurs; }
  // For a connector made before the owner of its calls: the factory is read when an interlocutor connects.
  void SetFabriqueInvocateurs(const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) {
    FFabriqueInvocateurs = AFabriqueInvocateurs;
  }

  // IConnecteurServiceCommunication
  uint32_t GetVersionProtocole() override { return FVersionProtocole; }
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  IPtr<IInvocateurMultipleInterface> GetInvocateurDemandesDifferees() override { return FAbonnesDemandesDifferees; }
  void Demarrer() override {
    if (FService) FService->Demarrer();
  }
  void DemanderEnvoiDonnees(uint64_t ACanal, QByteArray& ADonnees, int32_t AIdEchange) override {
    if (FService) FService->DemanderEnvoiDonnees(ACanal, ADonnees, AIdEchange);
  }
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    if (FService) FService->DemanderExecutionDemandesDifferees(AOption);
  }
  void DemanderFermetureCanal(uint64_t ACanal, const QString& ARaison,
                              TypeGraviteErreurCommunication AGravite) override {
    if (FService) FService->DemanderFermetureCanal(ACanal, ARaison, AGravite);
  }
  void Detacher() override { SetService(nullptr); }
  void DemanderTailleMaxMessages(uint64_t ACanal, int32_t ATailleMax) override {
    if (FService) FService->DemanderTailleMaxMessages(ACanal, ATailleMax);
  }

  const IPtr<IServiceCommunication>& Service() const { return FService; }

 protected:
  // The old service is stopped and unregistered first; the new one gets the subscribers and is registered as an
  // idle-time application service, not started.
  void SetService(const IPtr<IServiceCommunication>& AService);

 private:
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  uint32_t FVersionProtocole;
  std::unique_ptr<TPileInvocationsMultiples> FPile;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  IPtr<IInvocateurMultipleInterface> FAbonnesDemandesDifferees;
  IPtr<IServiceCommunication> FService;
};
